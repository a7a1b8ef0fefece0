/*
 * Creates 3-D panes for a tool dialog and keeps their ownership in one object that is a child of
 * that dialog. Destroying it takes the panes out of the open study's extra lists, so the study
 * holds no pointer to a dead pane.
 */
#include "PaineisCranio.h"

#include "CControleExame.h"
#include "FuncoesJanela.h"
#include "panes/CCranio.h"
#include "views/CVolume3d.h"

#include <QDialog>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

PaineisCranio::PaineisCranio(QObject* dialogo) : QObject(dialogo) {}

PaineisCranio::~PaineisCranio()
{
    // The study may have changed since: removing what it does not hold changes nothing.
    if (CControleExame* exame = CControleExame::atual())
        for (const auto& painel : lista) {
            // The panes are still alive here: the vector that owns them is destroyed after this
            // body has run.
            exame->volumesExtras.removeAll(painel->getVolume());
            exame->renderizadoresExtras.removeAll(painel->getRenderer());
        }
}

CCranio* PaineisCranio::criar(QVTKOpenGLNativeWidget* widget, vtkImageData* imagem)
{
    lista.push_back(std::make_unique<CCranio>());
    CCranio* painel = lista.back().get();
    painel->setImagem(imagem);
    painel->setRenderWindow(widget->renderWindow(), false);
    painel->renderizar();
    painel->usarEstiloAtor();
    CControleExame* exame = CControleExame::atual();
    // A study without a 3-D view leaves the pane with the actor style set above.
    if (exame && exame->volume3d && painel->getInteractor())
        exame->volume3d->configurarEstiloVolume(painel->getInteractor());
    return painel;
}

void prepararDialogoPaineis(QDialog* dialogo, const QString& titulo, const QString& nome)
{
    dialogo->setMinimumSize(900, 900);
    dialogo->setWindowTitle(titulo);
    QWidget* principal = buscarJanelaWidget(QStringLiteral("VUXQuilm"));
    const QPoint origem = principal ? principal->pos() : QPoint();
    // The size of 100 x 100 is raised to the minimum set above, so just the position counts here.
    dialogo->setGeometry(origem.x() + 450, origem.y() + 70, 100, 100);
    dialogo->setObjectName(nome);
}
