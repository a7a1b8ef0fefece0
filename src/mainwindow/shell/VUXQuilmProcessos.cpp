// The main window's entry to the remote case manager (the patients part registers it as
// "frmProcessos").
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "RegistroJanelas.h"

void VUXQuilm::abreProcessos()
{
    // A study with unsaved changes would be sent as it was last saved.
    if (controleExame && controleExame->modificado) {
        CParametros::getInstancia()->mostrarMensagem(textoIdioma(QStringLiteral("Salve antes de enviar para o TavuCloud server!"),
                                                                 QStringLiteral("Saving necessary before sending to cloud!")));
        return;
    }
    abrirJanelaRegistrada(QStringLiteral("frmProcessos"), this, true);
}
