// The nine view windows of the panes and the equal shares of the splitters (the layouts
// themselves are in VUXQuilmDisposicao.cpp).
#include "VUXQuilm.h"

#include "CFormBuilder.h"
#include "CParametros.h"
#include "CfrmOclusograma.h"
#include "Ui_VUXQuilm.h"
#include "persistence/TipoVista.h"

#include <QLayout>
#include <QSplitter>

// Nine form builders are allocated first, then a table gives each its view type, name and
// container, and a loop builds the windows in table order. The container widgets and the
// occlusogram panel must exist beforehand, because that panel joins a container's layout at the
// end. The splitter shares are set apart from this, on the window's first show event.
void VUXQuilm::criarJanelasVista()
{
    // The builders exist (in their members) before any window is built.
    for (CFormBuilder** b : {&janela3d, &janelaCoronal, &janelaSagital, &janelaAxial, &janelaPan, &janelaCortes,
                             &janelaAxial2, &janelaAxial3, &janelaSorriso})
        *b = new CFormBuilder();
    struct Janela
    {
        // Zero means the loading display is not updated for this window.
        int progresso;
        CFormBuilder* builder;
        int tipo;
        QString nome;
        QWidget* container;
        bool renderizar;
    };
    // The rows copy the builder pointers, so the table must come after the allocation loop; built
    // earlier, it would not hold the new objects.
    const Janela janelas[] = {
        {37, janela3d, TipoVista::Vista3d, QStringLiteral("3d"), ui->wid3d, false},
        {38, janelaCoronal, TipoVista::Coronal, QStringLiteral("Coro"), ui->widCoro, false},
        {39, janelaSagital, TipoVista::Sagital, QStringLiteral("Sagi"), ui->widSagi, false},
        {40, janelaAxial, TipoVista::Axial, QStringLiteral("Axi"), ui->widAxi, false},
        {41, janelaPan, TipoVista::Panoramica, QStringLiteral("Pan"), ui->widPan, true},
        {0, janelaCortes, TipoVista::Transversal, textoIdioma(QStringLiteral("Cortes"), QStringLiteral("Slices")),
         ui->widCortes, true},
        {0, janelaAxial2, TipoVista::Axial2, QStringLiteral("Axi2"), ui->widAxi2, false},
        {0, janelaAxial3, TipoVista::Oclusograma, QStringLiteral("Axi3"), ui->widOclusao, false},
        {0, janelaSorriso, TipoVista::Sorriso, textoIdioma(QStringLiteral("Sorriso"), QStringLiteral("Smile")),
         ui->widCoro2, false},
    };
    for (const Janela& j : janelas) {
        if (j.progresso)
            mostraLoading(j.progresso);
        j.builder->criarJanela(j.tipo, j.nome, j.container, j.tipo == TipoVista::Vista3d);
        if (j.renderizar)
            j.builder->renderizar();
    }
    ui->widOclusao->layout()->addWidget(oclusograma);
}

void VUXQuilm::igualarPaineis()
{
    for (QSplitter* s : {splitterSuperior, splitterInferior}) {
        const int largura = qMax(s->width(), 200);
        int visiveis = 0;
        for (int i = 0; i < s->count(); ++i)
            visiveis += !s->widget(i)->isHidden();
        QList<int> tamanhos;
        // A hidden pane gets 0 and the visible ones split the width: 900 with three visible gives
        // 300 each. With none visible the divisor is held at 1, avoiding a division by zero.
        for (int i = 0; i < s->count(); ++i)
            tamanhos << (s->widget(i)->isHidden() ? 0 : largura / qMax(visiveis, 1));
        s->setSizes(tamanhos);
    }
    const int altura = qMax(splitterDireito->height(), 200);
    splitterDireito->setSizes({altura / 2, altura / 2});
}

void VUXQuilm::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // Only the first show equalises the panes, so hiding and showing the window again keeps the
    // sizes the user dragged.
    if (!jaExibida) {
        jaExibida = true;
        igualarPaineis();
    }
}
