/*
 * Builds two render panes with a column of view buttons between them and fills them from the
 * current study when the window is constructed. The selected element decides the right pane: a
 * volume element shows the second volume, a surface element is drawn alone, and otherwise the
 * current image appears on both sides. The buttons share one slot, which tells them apart by
 * object name and moves both cameras together.
 */
#include "CViewDicom.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "PaineisCranio.h"
#include "panes/CCranio.h"
#include "scene/AtorOutraJanela.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkProp.h>

CViewDicom::CViewDicom(const QString& titulo, QWidget* pai, int) : CGUIGrid(titulo, pai)
{
    prepararDialogoPaineis(dialogo, QStringLiteral("Registro"), QStringLiteral("dicomview"));

    auto* esquerda = new QVTKOpenGLNativeWidget();
    auto* meio = new QWidget();
    auto* botoes = new QVBoxLayout(meio);
    const struct
    {
        const char* texto;
        const char* nome;
    } vistas[3] = {{"R", "pbDir"}, {"A", "pbAnt"}, {"L", "pbEsq"}};
    for (const auto& v : vistas) {
        auto* botao = new QPushButton(QString::fromLatin1(v.texto));
        botao->setObjectName(QString::fromLatin1(v.nome));
        connect(botao, SIGNAL(pressed()), this, SLOT(girarE()));
        botoes->addWidget(botao);
    }
    auto* direita = new QVTKOpenGLNativeWidget();
    adicionarLinha3(esquerda, meio, direita);

    CControleExame* exame = CControleExame::atual();
    vtkImageData* atual = exame ? exame->getImagemAtual() : nullptr;
    // Without an image the window still opens with its buttons, but both pane pointers stay null,
    // which girarE allows for.
    if (!atual)
        return;
    CAtor* elemento = nullptr;
    // The selection index may be negative or out of date, so it is checked against both ends of
    // the list.
    if (exame->listaAtores && exame->elementoSelecionado >= 0 && exame->elementoSelecionado < exame->listaAtores->size())
        elemento = exame->listaAtores->at(exame->elementoSelecionado);
    auto* paineis = new PaineisCranio(dialogo);
    painel1 = paineis->criar(esquerda, atual);
    const bool volume = elemento && elemento->volume;
    vtkImageData* segundo = volume ? exame->getImagemVolume() : nullptr;
    painel2 = paineis->criar(direita, segundo ? segundo : atual);
    // Any other element is shown alone on the right, through an actor of its own that follows
    // the element's (the 3-D view's mapper drawn in this window too would leave panes black).
    if (elemento && !volume && elemento->ator) {
        painel2->adicionarAtor(atorParaOutraJanela(elemento->ator));
        // For a surface, segundo is null and this pane was created on the current image, which
        // must be hidden to leave the element alone.
        painel2->ocultarVolume();
        // Framed on the element, not on the hidden volume.
        painel2->posicionarCamera('A');
    }
}

void CViewDicom::girarE()
{
    const QString nome = sender() ? sender()->objectName() : QString();
    // Zero means that the sender is none of the three buttons; the cameras then stay put and the
    // panes are just redrawn.
    char vista = 0;
    if (nome == QLatin1String("pbDir"))
        vista = 'R';
    else if (nome == QLatin1String("pbAnt"))
        vista = 'A';
    else if (nome == QLatin1String("pbEsq"))
        vista = 'L';
    for (CCranio* painel : {painel1, painel2}) {
        if (!painel)
            continue;
        if (vista)
            painel->posicionarCamera(vista);
        painel->renderizar();
    }
}
