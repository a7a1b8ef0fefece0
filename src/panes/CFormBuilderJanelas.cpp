// Pinned and floating view windows: the container of a view window moves into a window of
// its own and back.
#include "CFormBuilder.h"

#include "CContexto.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "IEventListener.h"
#include "IJanelaPrincipal.h"
#include "LayoutJanelaVista.h"
#include "myWidget.h"

#include <QMainWindow>
#include <QVBoxLayout>

void CFormBuilder::modoPin()
{
    if (!atualizarExame() || !container)
        return;
    // A pin window that the user closed counts as not pinned.
    const bool preso = fixado && janelaSolta && janelaSolta->isVisible();
    if (!preso) {
        QWidget* anterior = dynamic_cast<myWidget*>(janelaSolta);
        auto* janela = new myWidget(container, tipo);
        janelaSolta = janela;
        auto* layout = new QVBoxLayout(janela);
        layout->addWidget(container);
        janela->show();
        container->move(0, 0);
        fixado = true;
        // The old pin window is empty now that its container moved.
        if (anterior)
            anterior->deleteLater();
    } else {
        if (exame->ouvinte)
            exame->ouvinte->setContainer(tipo);
        fixado = false;
        janelaSolta->close();
    }
}

void CFormBuilder::criarJanelaFlutuante(QWidget* janelaPrincipal)
{
    auto* janela = new QMainWindow(janelaPrincipal);
    janela->setObjectName(QStringLiteral("widOutras"));
    janelaSolta = janela;
    auto* central = new QWidget();
    auto* layout = new QVBoxLayout(central);
    if (container)
        layout->addWidget(container);
    janela->setCentralWidget(central);
    QWidget* principal = gContexto.janelaPrincipal ? gContexto.janelaPrincipal->janela() : janelaPrincipal;
    if (principal)
        janela->setGeometry(LayoutJanelaVista::geometriaFlutuante(principal->geometry()));
    if (container)
        container->show();
    janela->show();
}

void CFormBuilder::mostrarJanelaFlutuante()
{
    if (janelaSolta)
        janelaSolta->show();
}
