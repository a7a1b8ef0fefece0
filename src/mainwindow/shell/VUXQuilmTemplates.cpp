// Element templates of the phases: "Inserir Template" adds ".tpt" files of the data folder's
// "templates" to the current phase as curve elements (each point placed at its offset from
// its landmark in this study). Saving an element as a template is the registry window
// "frmSalvarTemplate"; drawing the phases' stored elements at opening is in VUXQuilmFases.cpp.
#include "VUXQuilm.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "Perguntador.h"
#include "views/CConjuntoCortes.h"

#include <QFileInfo>

#include <vtkActor.h>

void VUXQuilm::inserirTemplate()
{
    CControleExame* e = controleExame;
    if (!e || !e->listaAtores)
        return;
    const QStringList arquivos = Perguntador::atual()->arquivosAbrir(
        this, QStringLiteral("Abrir arquivo..."), CParametros::getInstancia()->caminhoDados(QStringLiteral("templates")),
        QStringLiteral("Filtro (*.tpt *.tpt);;Todos (*)"));
    QStringList falhas;
    for (const QString& arquivo : arquivos) {
        if (!e->inserirTemplate(arquivo)) {
            falhas << QFileInfo(arquivo).fileName();
            continue;
        }
        if (CAtor* novo = e->listaAtores->ultimo) {
            if (novo->ator)
                novo->ator->SetVisibility(true);
            if (novo->ator2)
                novo->ator2->SetVisibility(true);
        }
        if (e->conjuntoCortes)
            e->conjuntoCortes->renderizarTodos();
    }
    if (!falhas.isEmpty())
        showMessage(textoIdioma(QStringLiteral("Nenhum ponto lido do template: %1"),
                                QStringLiteral("No point read from the template: %1"))
                        .arg(falhas.join(QStringLiteral(", "))),
                    QString(), QString());
}
