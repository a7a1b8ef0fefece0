// The nine view windows inside the main window, pinning one out and back, the schema on
// their bars, and what a screenshot of the whole window shows.
#include "JanelaPrincipalTeste.h"
#include "support/EsperaTela.h"

#include "CFormBuilder.h"
#include "Ui_VUXQuilm.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QFrame>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <QVTKOpenGLNativeWidget.h>

#include <algorithm>

namespace {

TEST_F(JanelaPrincipalTeste, NoveJanelasDeVistaEmSeusContainers)
{
    const struct
    {
        int tipo;
        QWidget* container;
    } esperadas[] = {{0, janela->ui->wid3d},        {1, janela->ui->widCoro},    {2, janela->ui->widSagi},
                     {3, janela->ui->widAxi},       {4, janela->ui->widPan},     {8, janela->ui->widCortes},
                     {103, janela->ui->widAxi2},    {203, janela->ui->widOclusao}, {101, janela->ui->widCoro2}};
    for (const auto& e : esperadas) {
        ASSERT_TRUE(janela->janelaDoTipo(e.tipo)) << e.tipo;
        const QString nome = QStringLiteral("janelaVTK_%1").arg(e.tipo);
        EXPECT_TRUE(e.container->findChild<QVTKOpenGLNativeWidget*>(nome)) << qPrintable(nome);
    }
    EXPECT_TRUE(janela->findChild<QVTKOpenGLNativeWidget*>("janelaVTK_103"));

    // The sagittal window's tool column: buttons every 28 pixels from the top.
    QList<int> ys;
    for (QToolButton* b : janela->janelaSagital->wgToolBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        ys << b->y();
    std::sort(ys.begin(), ys.end());
    ASSERT_GE(ys.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ys[i], 28 * i);
}

TEST_F(JanelaPrincipalTeste, FixarJanelaGravaOGrupoDoPinoEDevolveOContainer)
{
    abrirEstudo();
    CFormBuilder* coronal = janela->janelaCoronal;
    coronal->modoPin();
    ASSERT_TRUE(coronal->fixado);
    EXPECT_NE(janela->ui->widCoro->window(), janela);
    coronal->modoPin();   // back: the pin window closes and saves its geometry
    QApplication::processEvents();
    EXPECT_FALSE(coronal->fixado);
    EXPECT_EQ(janela->ui->widCoro->window(), janela);
    EXPECT_EQ(janela->ui->widCoro->parentWidget(), janela->splitterInferior);
    QSettings s(CParametros::getInstancia()->caminhoJanelas(), QSettings::IniFormat);
    EXPECT_TRUE(s.childGroups().contains("Janela_pin-%01")) << qPrintable(s.childGroups().join(","));
}

TEST_F(JanelaPrincipalTeste, EsquemaOcultaOsBotoesDePosicao3d)
{
    CParametros* p = CParametros::getInstancia();
    p->gravarValor("Schema", "", false);
    p->gravarValor("VW", "1,0;6,1;;28,0", false);
    janela->atualizaEstadoToolbar();
    for (QToolButton* b : {janela->janela3d->btn3dFrente, janela->janela3d->btn3dAtras, janela->janela3d->btn3dCima,
                           janela->janela3d->btn3dAbaixo, janela->janela3d->btn3dEsquerda, janela->janela3d->btn3dDireita})
        EXPECT_TRUE(b->isHidden()) << qPrintable(b->objectName());
    EXPECT_FALSE(janela->janela3d->btn3dDireita45->isHidden());
    p->gravarValor("VW", "28,1;1,1", false);
    janela->atualizaEstadoToolbar();
    EXPECT_FALSE(janela->janela3d->btn3dFrente->isHidden());
    p->gravarValor("VW", "", false);
}

// Share of pixels of a region that differ from its most frequent colour.
double variedade(const QImage& img, const QRect& r)
{
    QHash<QRgb, int> contagem;
    int total = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) {
            ++contagem[img.pixel(x, y)];
            ++total;
        }
    int maior = 0;
    for (int n : contagem)
        maior = std::max(maior, n);
    return total ? 1.0 - double(maior) / total : 0;
}

TEST_F(JanelaPrincipalTeste, CapturaMostraMenusFaixasEPaineis)
{
    janela->resize(1600, 1000);
    janela->showNormal();
    ASSERT_TRUE(aguardarTela(janela));
    const QImage img = janela->grab().toImage();
    const QString destino = qEnvironmentVariable("TAVUKO_CAPTURA_JANELA");
    if (!destino.isEmpty())
        img.save(destino);
    ASSERT_FALSE(img.isNull());

    auto regiao = [&](QWidget* w) { return QRect(w->mapTo(janela, QPoint(0, 0)), w->size()) & img.rect(); };
    // Menu bar with its nine titles, the two tool strips with their icons, the right panel.
    EXPECT_GT(variedade(img, regiao(janela->menuBar())), 0.02);
    EXPECT_GT(variedade(img, regiao(janela->ui->swBarraFerramentas)), 0.02);
    EXPECT_GT(variedade(img, regiao(janela->ui->swFerramentas)), 0.02);
    EXPECT_GT(variedade(img, regiao(janela->ui->widRightframe)), 0.02);
    // The panes: four view windows on screen, each with its bar and column.
    for (QWidget* c : {janela->ui->wid3d, janela->ui->widAxi, janela->ui->widSagi, janela->ui->widCoro}) {
        EXPECT_TRUE(c->isVisible()) << qPrintable(c->objectName());
        EXPECT_GT(c->width(), 100) << qPrintable(c->objectName());
        EXPECT_GT(c->height(), 100) << qPrintable(c->objectName());
    }
    // Nothing overlaps: the tool strips, the pane area and the right panel are side by side.
    const QRect esquerda = regiao(janela->ui->swFerramentas);
    const QRect paineis = regiao(janela->ui->widJanelasVtk);
    const QRect direita = regiao(janela->ui->widRightframe);
    const QRect topo = regiao(janela->ui->swBarraFerramentas);
    EXPECT_FALSE(esquerda.intersects(paineis));
    EXPECT_FALSE(paineis.intersects(direita));
    EXPECT_FALSE(topo.intersects(paineis));
}

} // namespace
