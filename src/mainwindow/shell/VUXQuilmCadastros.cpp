// The main window's slots that open the registry windows of the analysis definitions
// (menu "Arquivo" > "Cadastros") and the save-as-template dialog ("Salvar Como..." >
// "Salvar como template..."). Those windows live in a layer above the shell: they are
// reached by their registered names.
#include "VUXQuilm.h"

#include "RegistroJanelas.h"
#include "Ui_VUXQuilm.h"

#include <QListWidget>

void VUXQuilm::novoPonto() { abrirJanelaRegistrada(QStringLiteral("frmPontos"), this); }

void VUXQuilm::novaRaca() { abrirJanelaRegistrada(QStringLiteral("frmRaca"), this); }

void VUXQuilm::novaVariavel() { abrirJanelaRegistrada(QStringLiteral("frmVariavel"), this); }

void VUXQuilm::novoFator() { abrirJanelaRegistrada(QStringLiteral("frmFatores"), this); }

void VUXQuilm::pontosCalculados() { abrirJanelaRegistrada(QStringLiteral("frmPontosCalculados"), this); }

void VUXQuilm::salvarComoTemplate()
{
    abrirJanelaRegistrada(QStringLiteral("frmSalvarTemplate"), this, ui->lstAtores ? ui->lstAtores->currentRow() : -1);
}
