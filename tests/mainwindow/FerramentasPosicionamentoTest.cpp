// The volume-positioning panel and the windows it opens (registration view, manual-move
// windows), the slab window, the mean-density dialog, the duplicate-curves dialog and the
// small commands, through the real main window on a study it opened: where each window
// stands, what it shows, and what its buttons do to the study.
#include "EstudoNaJanela.h"
#include "support/EsperaTela.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CFases.h"
#include "CFiltro3d.h"
#include "CGUIGrid.h"
#include "CListaAtores.h"
#include "CMovimentar.h"
#include "CPlanejamento.h"
#include "CTemplate.h"
#include "CViewDicom.h"
#include "CfrmDuplicaArco.h"
#include "JanelasAjuste.h"
#include "MenusContexto.h"
#include "PaineisCranio.h"
#include "Ui_VUXQuilm.h"
#include "panes/CCranio.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include "ui_CfrmDuplicaArco.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGestureEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>

#include <cmath>
#include <functional>

namespace {

QList<CGUIGrid*> ferramentas()
{
    QList<CGUIGrid*> lista;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<CGUIGrid*>(w))
            if (g->getDialogo())
                lista << g;
    return lista;
}

// The tool dialog whose object (or whose dialog) carries the name.
CGUIGrid* ferramenta(const QString& nome)
{
    for (CGUIGrid* g : ferramentas())
        if (g->objectName() == nome || g->getDialogo()->objectName() == nome)
            return g;
    return nullptr;
}

CGUIGrid* ferramentaComTitulo(const QString& titulo)
{
    for (CGUIGrid* g : ferramentas())
        if (g->getDialogo()->windowTitle() == titulo)
            return g;
    return nullptr;
}

void pressionar(CGUIGrid* g, const QString& nome)
{
    auto* b = g->getDialogo()->findChild<QPushButton*>(nome);
    ASSERT_NE(b, nullptr) << nome.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

bool habilitado(CGUIGrid* g, const char* nome)
{
    auto* b = g->getDialogo()->findChild<QPushButton*>(nome);
    return b && b->isEnabled();
}

// Closes every tool dialog and lets the deferred deletions run.
void fecharFerramentas()
{
    for (CGUIGrid* g : ferramentas()) {
        delete g->getDialogo();
        delete g;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Which side of the focal point the camera stands on, as a letter of CJanela::posicionarCamera.
char vistaDaCamera(CCranio* painel)
{
    vtkCamera* c = painel->getRenderer()->GetActiveCamera();
    double p[3], f[3];
    c->GetPosition(p);
    c->GetFocalPoint(f);
    const double d[3] = {p[0] - f[0], p[1] - f[1], p[2] - f[2]};
    if (std::abs(d[0]) > std::abs(d[1]) && std::abs(d[0]) > std::abs(d[2]))
        return d[0] > 0 ? 'L' : 'R';
    if (std::abs(d[1]) > std::abs(d[2]))
        return d[1] > 0 ? 'A' : 'P';
    return d[2] > 0 ? 'I' : 'S';
}

// Axis (1 x, 2 y, 3 z) of the slab planes of a pane; 0 without slab.
int eixoDaPlaca(CCranio* painel)
{
    vtkPlaneCollection* planos = painel->getMapper()->GetClippingPlanes();
    if (!planos || planos->GetNumberOfItems() != 2)
        return 0;
    const double* n = planos->GetItem(0)->GetNormal();
    for (int i = 0; i < 3; ++i)
        if (std::abs(n[i]) == 1.0)
            return i + 1;
    return 0;
}

// The panel of the routine "Fatira3d" (one button "btnSlice3d", "Run"), shown and pressed.
void executarFatias(CGUIGrid* rotina)
{
    auto* executar = new QPushButton(QStringLiteral("Run"));
    executar->setObjectName(QStringLiteral("btnSlice3d"));
    QObject::connect(executar, SIGNAL(pressed()), rotina, SLOT(processarAcoes()));
    rotina->adicionarLinha(QStringLiteral("Slice 3d"), executar);
    rotina->mostrar();
    QTest::mouseClick(executar, Qt::LeftButton);
}

} // namespace

class FerramentasPosicionamento : public EstudoNaJanela
{
protected:
    void TearDown() override
    {
        fecharFerramentas();
        exibidorMenuContexto() = nullptr;
        EstudoNaJanela::TearDown();
    }

    // Chooses an entry (by object name, or "#text") of the element list's context menu.
    void escolherNoMenuElementos(const QString& entrada)
    {
        bool achou = false;
        exibidorMenuContexto() = [&](QMenu* menu) {
            for (QAction* a : menu->findChildren<QAction*>())
                if (a->objectName() == entrada || (entrada.startsWith('#') && a->text().startsWith(entrada.mid(1)))) {
                    achou = true;
                    a->trigger();
                    return;
                }
        };
        janela->contextMenuAtores(QPoint(2, 2));
        exibidorMenuContexto() = nullptr;
        EXPECT_TRUE(achou) << entrada.toStdString();
    }

    // A mesh element (a 10 mm cube) in the study, selected in the element list.
    CAtor* malhaSelecionada(CControleExame* e)
    {
        vtkNew<vtkCubeSource> cubo;
        cubo->SetXLength(10);
        cubo->SetYLength(10);
        cubo->SetZLength(10);
        vtkNew<vtkPolyDataMapper> mapper;
        mapper->SetInputConnection(cubo->GetOutputPort());
        auto ator = vtkSmartPointer<vtkActor>::New();
        ator->SetMapper(mapper);
        CAtor* a = e->listaAtores->adicionarAtor(ator, QStringLiteral("modelo.stl"), 0, 0, 0, true);
        const int linha = e->listaAtores->indexOf(a);
        QListWidgetItem* item = janela->ui->lstAtores->item(linha);
        janela->ui->lstAtores->setCurrentItem(item);
        janela->selecionaAtor(item);
        return a;
    }
};

// The panel at the right edge of the main window, its rows, and the buttons the open
// commands disable.
TEST_F(FerramentasPosicionamento, PainelDeRegistroPelaListaDeElementos)
{
    CControleExame* e = abrirSerie("P");
    ASSERT_NE(e, nullptr);
    janela->setGeometry(100, 50, 1600, 900);
    QCoreApplication::processEvents();
    escolherNoMenuElementos("pWizardRegistro");
    CGUIGrid* painel = ferramenta("frmPosicionarVolume");
    ASSERT_NE(painel, nullptr);
    QDialog* d = painel->getDialogo();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Position Volume");
    // At the main window's right edge, at least 300 x 320 and large enough for its rows.
    EXPECT_EQ(d->pos(), QPoint(janela->x() + janela->width() - 310, janela->y() + 130));
    EXPECT_GE(d->width(), 300);
    EXPECT_GE(d->height(), 320);
    EXPECT_GE(d->height(), d->sizeHint().height());
    if (janela->geometry() == QRect(100, 50, 1600, 900))
        EXPECT_EQ(d->pos(), QPoint(1390, 180));

    // Label, button name, button text of every row; "Refinar" is disabled.
    const QStringList esperadas = {"Photos|btnDesligarFoto|Hide Photos", "Open 2nd volume|btnAbreSegundo|Open",
                                   "Open STL/OBJ/PLY|btnAbreSTL|Open",  "Mark Landmarks|btnMarcarPontos|Mark",
                                   "Landmarks|btnVoltarPonto|Previous Landmark",  "Position Object|btnPosicionarObj|Position",
                                   "Refine / automatic|btnRefinarPos|Refine", "Manual Adjust|btnAjusteManualPos|Manual Adjust",
                                   "Stitch Object|btnSoldarPos|Stitch",   "Save as|btnSalvarDVUX|Save DVUX",
                                   ".||",                                  "Switch Volume|btnAlterarVolume|Switch",
                                   "Close tools|btnFinalizar|Finish"};
    QStringList linhas;
    for (int i = 0; i < painel->getLinhas(); ++i) {
        auto* rotulo = painel->celulaComo<QLabel>(i, 1);
        auto* botao = painel->celulaComo<QPushButton>(i, 2);
        linhas << (rotulo ? rotulo->text() : QString()) + "|" + (botao ? botao->objectName() : QString()) + "|"
                      + (botao ? botao->text() : QString());
    }
    EXPECT_EQ(linhas, esperadas);
    EXPECT_FALSE(habilitado(painel, "btnRefinarPos"));

    // Each open command disables what no longer applies; the model row also the
    // second-volume commands. Both run without a file chosen.
    const struct
    {
        const char* botao;
        bool segundo, stl, soldar, salvar;
    } casos[] = {{"btnAbreSegundo", false, false, true, true}, {"btnAbreSTL", false, false, false, false}};
    for (const auto& caso : casos) {
        fecharFerramentas();
        janela->menuController("pWizardRegistro", QString());
        CGUIGrid* p = ferramenta("frmPosicionarVolume");
        ASSERT_NE(p, nullptr);
        pressionar(p, caso.botao);
        EXPECT_EQ(habilitado(p, "btnAbreSegundo"), caso.segundo) << caso.botao;
        EXPECT_EQ(habilitado(p, "btnAbreSTL"), caso.stl) << caso.botao;
        EXPECT_EQ(habilitado(p, "btnSoldarPos"), caso.soldar) << caso.botao;
        EXPECT_EQ(habilitado(p, "btnSalvarDVUX"), caso.salvar) << caso.botao;
        EXPECT_TRUE(habilitado(p, "btnMarcarPontos")) << caso.botao;
    }
}

// Marking opens the registration view; the manual adjustment opens the four move windows
// bound to the selected element, whose buttons move it by the shared steps; "Finalizar"
// closes all of them and the study no longer renders their panes.
TEST_F(FerramentasPosicionamento, MarcarAjusteManualEFinalizar)
{
    CControleExame* e = abrirSerie("M");
    ASSERT_NE(e, nullptr);
    CAtor* malha = malhaSelecionada(e);
    const int extrasAntes = e->renderizadoresExtras.size();
    janela->menuController("pWizardRegistro", QString());
    CGUIGrid* painel = ferramenta("frmPosicionarVolume");
    ASSERT_NE(painel, nullptr);

    pressionar(painel, "btnMarcarPontos");
    CGUIGrid* registro = ferramenta("dicomview");
    ASSERT_NE(registro, nullptr);
    auto* vista = dynamic_cast<CViewDicom*>(registro);
    ASSERT_NE(vista, nullptr);
    QDialog* rd = registro->getDialogo();
    EXPECT_TRUE(rd->isVisible());
    // Its two 3-D panes on the display (read from the X server) as the program drew them.
    EXPECT_TRUE(aguardarTela(rd));
    EXPECT_EQ(rd->windowTitle(), "Registro");
    EXPECT_EQ(rd->minimumSize(), QSize(900, 900));
    EXPECT_EQ(rd->pos(), QPoint(janela->x() + 450, janela->y() + 70));
    EXPECT_FALSE(habilitado(painel, "btnMarcarPontos"));
    // The slice views mark the registration landmarks.
    EXPECT_EQ(e->conjuntoCortes->getFerramenta(), 6);
    // Volume left; the selected mesh alone on the right.
    EXPECT_NE(registro->celulaComo<QVTKOpenGLNativeWidget>(0, 0), nullptr);
    EXPECT_NE(registro->celulaComo<QVTKOpenGLNativeWidget>(0, 2), nullptr);
    ASSERT_NE(vista->getPainel1(), nullptr);
    ASSERT_NE(vista->getPainel2(), nullptr);
    EXPECT_TRUE(vista->getPainel1()->getVolume()->GetVisibility());
    EXPECT_FALSE(vista->getPainel2()->getVolume()->GetVisibility());
    // The mesh through an actor of its own (a mapper of its own on the same mesh): the 3-D
    // view's mapper drawn in this window too would leave panes black.
    vtkActor* naVista = nullptr;
    vtkPropCollection* props = vista->getPainel2()->getRenderer()->GetViewProps();
    props->InitTraversal();
    while (vtkProp* prop = props->GetNextProp())
        if (auto* a = vtkActor::SafeDownCast(prop); a && a->GetMapper())
            naVista = a;
    ASSERT_NE(naVista, nullptr);
    EXPECT_FALSE(vista->getPainel2()->getRenderer()->HasViewProp(malha->ator));
    EXPECT_NE(naVista->GetMapper(), malha->ator->GetMapper());
    EXPECT_EQ(naVista->GetMapper()->GetInputConnection(0, 0), malha->ator->GetMapper()->GetInputConnection(0, 0));
    QStringList botoes;
    for (QPushButton* b : registro->celula(0, 1)->findChildren<QPushButton*>())
        botoes << b->objectName() + "=" + b->text();
    EXPECT_EQ(botoes, QStringList({"pbDir=R", "pbAnt=A", "pbEsq=L"}));
    for (const auto& [botao, letra] : {std::pair{"pbDir", 'R'}, {"pbAnt", 'A'}, {"pbDir", 'R'}, {"pbEsq", 'L'}}) {
        pressionar(registro, botao);
        EXPECT_EQ(vistaDaCamera(vista->getPainel1()), letra) << botao;
        EXPECT_EQ(vistaDaCamera(vista->getPainel2()), letra) << botao;
    }

    pressionar(painel, "btnAjusteManualPos");
    EXPECT_FALSE(rd->isVisible());
    const int w = e->conjuntoCortes->getCorteSagital()->getLarguraJanela();
    const int h = e->conjuntoCortes->getCorteAxial()->getAlturaJanela();
    const QPoint o = janela->pos();
    const struct
    {
        const char* titulo;
        QPoint pos;
    } janelas[4] = {{"Prop", o + QPoint(w - 70, h - 70)},
                    {"Coronal", o + QPoint(w + 80, h + 120)},
                    {"Sagital", o + QPoint(w - 70, h + 120)},
                    {"Axial", o + QPoint(w + 80, h - 70)}};
    CMovimentar* mover[4] = {};
    for (int k = 0; k < 4; ++k) {
        mover[k] = dynamic_cast<CMovimentar*>(ferramenta("frmMovimentar" + QString::number(k)));
        ASSERT_NE(mover[k], nullptr) << k;
        EXPECT_EQ(mover[k]->getDialogo()->windowTitle(), janelas[k].titulo);
        // Beside the views, kept on the screen.
        const QRect tela = janela->screen()->availableGeometry();
        const QPoint esperado(qBound(tela.left(), janelas[k].pos.x(), tela.right() - 100),
                              qBound(tela.top(), janelas[k].pos.y(), tela.bottom() - 150));
        EXPECT_EQ(mover[k]->getDialogo()->pos(), esperado) << janelas[k].titulo;
        EXPECT_TRUE(tela.contains(mover[k]->getDialogo()->geometry())) << janelas[k].titulo;
        EXPECT_EQ(mover[k]->getAtor(), malha);
        EXPECT_TRUE(mover[k]->getDialogo()->isVisible());
    }
    // The step sliders start at 0.5 and set the shared steps.
    auto* graus = mover[0]->getDialogo()->findChild<QSlider*>("sldGraus");
    auto* mm = mover[0]->getDialogo()->findChild<QSlider*>("sldMM");
    ASSERT_TRUE(graus && mm);
    auto rotulo = [&](int coluna) { return mover[0]->celulaComo<QLabel>(1, coluna)->text(); };
    EXPECT_EQ(rotulo(0), QString::fromUtf8("0.5 °"));
    EXPECT_EQ(rotulo(2), "0.5 mm");
    mm->setValue(200);
    graus->setValue(1);
    EXPECT_EQ(e->conjuntoCortes->passoMover, 200);
    EXPECT_EQ(e->conjuntoCortes->passoGiro, 1);
    EXPECT_EQ(rotulo(2), "2 mm");
    EXPECT_EQ(rotulo(0), QString::fromUtf8("0.01 °"));
    // Right in the sagittal window: +2 mm along Y; down in the axial window: -2 mm along Y.
    auto y = [&] { return malha->ator->GetUserTransform() ? malha->ator->GetUserTransform()->GetMatrix()->GetElement(1, 3) : 0.0; };
    pressionar(mover[2], "btnDireita_2");
    EXPECT_NEAR(y(), 2.0, 1e-9);
    pressionar(mover[3], "btnDesce_3");
    EXPECT_NEAR(y(), 0.0, 1e-9);
    // Each button window has the six buttons of its kind.
    QStringList nomes;
    for (QPushButton* b : mover[1]->getDialogo()->findChildren<QPushButton*>())
        nomes << b->objectName();
    nomes.sort();
    EXPECT_EQ(nomes, QStringList({"btnDesce_1", "btnDireita_1", "btnEsquerda_1", "btnGirarD_1", "btnGirarE_1",
                                  "btnSobe_1"}));
    EXPECT_GT(e->renderizadoresExtras.size(), extrasAntes);

    pressionar(painel, "btnFinalizar");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ferramentas().isEmpty());
    EXPECT_EQ(e->renderizadoresExtras.size(), extrasAntes);
    e->renderizar3d();
}

// The manual adjustment opens no arrows that would move nothing: with no element, or with
// the study's only volume selected, it says what to select instead.
TEST_F(FerramentasPosicionamento, AjusteManualSemElementoNaoAbre)
{
    CControleExame* e = abrirSerie("S");
    ASSERT_NE(e, nullptr);
    janela->menuController("pWizardRegistro", QString());
    CGUIGrid* painel = ferramenta("frmPosicionarVolume");
    ASSERT_NE(painel, nullptr);
    for (int selecionado : {-1, 0}) {
        e->elementoSelecionado = selecionado;
        ASSERT_TRUE(selecionado < 0 || e->listaAtores->at(0)->volume);
        perguntador->perguntas.clear();
        pressionar(painel, "btnAjusteManualPos");
        EXPECT_EQ(ferramenta("frmMovimentar0"), nullptr) << selecionado;
        EXPECT_TRUE(disse("Select the mesh or the second volume")) << textos().join(" | ").toStdString();
    }
}

// The slab window, as the routine "Fatira3d" opens it: three slabs seen from the left, the
// front and below, across X, Y and Z.
TEST_F(FerramentasPosicionamento, JanelaDeFatiasMostraTresPlacas)
{
    CControleExame* e = abrirSerie("F");
    ASSERT_NE(e, nullptr);
    executarFatias(new CGUIGrid(QStringLiteral("Fatira3d")));
    CGUIGrid* fatias = ferramenta("sliceview");
    ASSERT_NE(fatias, nullptr);
    QDialog* d = fatias->getDialogo();
    EXPECT_EQ(d->windowTitle(), "Slice View");
    EXPECT_EQ(d->minimumSize(), QSize(900, 900));
    EXPECT_EQ(d->pos(), QPoint(janela->x() + 450, janela->y() + 70));
    PaineisCranio* paineis = nullptr;
    for (QObject* filho : d->children())
        if (auto* p = dynamic_cast<PaineisCranio*>(filho))
            paineis = p;
    ASSERT_NE(paineis, nullptr);
    ASSERT_EQ(paineis->paineis().size(), 3u);
    const char vistas[3] = {'L', 'A', 'I'};
    for (int i = 0; i < 3; ++i) {
        auto* widget = fatias->celulaComo<QVTKOpenGLNativeWidget>(0, i);
        ASSERT_NE(widget, nullptr);
        CCranio* painel = paineis->paineis()[i].get();
        EXPECT_EQ(painel->getRenderWindow(), widget->renderWindow());
        EXPECT_EQ(vistaDaCamera(painel), vistas[i]) << i;
        EXPECT_EQ(eixoDaPlaca(painel), i + 1) << i;
    }
}

// The density dialog of the menu opens with the 5 mm statistics; "Atualizar" replaces the
// text; the size stops at 300; "Ok" closes it for good.
TEST_F(FerramentasPosicionamento, DensidadeMediaPeloMenu)
{
    registrarJanelasAjuste();
    CControleExame* e = abrirSerie("D");
    ASSERT_NE(e, nullptr);
    janela->ui->actionDensidade_Media->trigger();
    CGUIGrid* dens = ferramentaComTitulo(QStringLiteral("Mean Density"));
    ASSERT_NE(dens, nullptr);
    EXPECT_TRUE(dens->getDialogo()->isVisible());
    EXPECT_GE(dens->getDialogo()->minimumHeight(), 180);
    // Large enough for its figures, and wholly on the screen.
    QDialog* dd = dens->getDialogo();
    EXPECT_GE(dd->width(), dd->sizeHint().width());
    EXPECT_GE(dd->height(), dd->sizeHint().height());
    EXPECT_TRUE(dd->screen()->availableGeometry().contains(dd->frameGeometry())) << dd->frameGeometry().x() << ","
                                                                                 << dd->frameGeometry().y();
    auto* tamanho = dens->celulaComo<QSpinBox>(0, 2);
    auto* saida = dens->celulaComo<QLabel>(2, 1);
    ASSERT_TRUE(tamanho && saida);
    EXPECT_EQ(saida->objectName(), "lblsaida");
    EXPECT_EQ(dens->celulaComo<QLabel>(0, 1)->text(), "Dimension");
    auto estatisticas = [&](int aresta) {
        QString t;
        e->volume3d->calcularDensidades(aresta, &t);
        return t;
    };
    const QString cinco = saida->text();
    EXPECT_FALSE(cinco.isEmpty());
    EXPECT_EQ(cinco, estatisticas(5));
    tamanho->setValue(1000);
    EXPECT_EQ(tamanho->value(), 300);
    tamanho->setValue(20);
    pressionar(dens, "btnRun");
    pressionar(dens, "btnRun");
    EXPECT_EQ(saida->text(), estatisticas(20));
    EXPECT_NE(saida->text(), cinco);
    QPushButton* ok = nullptr;
    for (QPushButton* b : dens->getDialogo()->findChildren<QPushButton*>())
        if (b->text() == "Ok")
            ok = b;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ferramentaComTitulo(QStringLiteral("Mean Density")), nullptr);
}

// The duplicate dialog's phase tree and options, and "Duplicar..." of the element list:
// copies of the selected curve in the chosen phase, on the lower axial view, widened.
TEST_F(FerramentasPosicionamento, DuplicarCurvaPeloDialogo)
{
    CControleExame* e = abrirSerie("A");
    ASSERT_NE(e, nullptr);
    CPlanejamento* plano = janela->build->getPlanejamento();
    auto fase = [](int numero, const char* texto, CFases* pai) {
        auto* f = new CFases();
        f->numero = numero;
        f->descricao = texto;
        f->pai = pai;
        return f;
    };
    CFases* f1 = fase(1, "Planejamento", nullptr);
    plano->fases.clear();
    plano->fasesArquivo.clear();
    plano->adicionarFase(f1);
    plano->adicionarFase(fase(2, "Arco", f1));
    plano->adicionarFase(fase(3, "Cirurgia", nullptr));
    plano->adicionarFase(fase(4, "Implantes", f1));

    {
        CfrmDuplicaArco d(janela);
        QTreeWidget* arvore = d.ui->tvwFases;
        QStringList linhas;
        std::function<void(QTreeWidgetItem*, const QString&)> visitar = [&](QTreeWidgetItem* item, const QString& pai) {
            for (int i = 0; i < item->childCount(); ++i) {
                QTreeWidgetItem* f = item->child(i);
                const QString n = f->data(0, Qt::StatusTipRole).toString() + " " + f->text(0);
                linhas << (pai.isEmpty() ? n : pai + " > " + n);
                visitar(f, n);
            }
        };
        visitar(arvore->invisibleRootItem(), QString());
        EXPECT_EQ(linhas, QStringList({"1 Planejamento", "1 Planejamento > 2 Arco", "1 Planejamento > 4 Implantes",
                                       "3 Cirurgia"}));
        EXPECT_EQ(arvore->headerItem()->text(0), "Phases");
        EXPECT_EQ(d.windowTitle(), "Duplicate Element");
        EXPECT_FALSE(d.ui->spinMaisMenos->isEnabled());
        // Name, side and offset follow the name chosen.
        const struct
        {
            int nome;
            QString retorno;
            int lado;
            double valor;
            bool offset;
        } casos[] = {{2, "Lower Arch", 103, -2.5, true},
                     {0, "", 103, 0.0, false},
                     {1, "Upper Arch", 3, 2.5, true}};
        for (const auto& c : casos) {
            d.ui->cmbNome->setCurrentIndex(c.nome);
            EXPECT_EQ(d.getNome(), c.retorno) << c.nome;
            EXPECT_EQ(d.getLado(), c.lado) << c.nome;
            EXPECT_DOUBLE_EQ(d.getValor(), c.valor) << c.nome;
            EXPECT_EQ(d.ui->spinMaisMenos->isEnabled(), c.offset) << c.nome;
        }
        d.ui->spinMaisMenos->setValue(200);
        EXPECT_DOUBLE_EQ(d.getValor(), 99.99);
        d.ui->spinMaisMenos->setValue(0);
        d.ui->spinMaisMenos->stepDown();
        EXPECT_DOUBLE_EQ(d.getValor(), -0.5);
    }

    // A curve in the axial view, selected; the dialog is driven while it runs modally.
    CAtor* curva = e->listaAtores->novaCurva(QStringLiteral("Arco original"));
    for (double x : {10.0, 20.0, 30.0, 40.0, 50.0})
        curva->adicionarPonto(0, x, 20.0 + (x - 30) * (x - 30) / 50.0, 3.0);
    curva->lado = 3;
    const int linha = e->listaAtores->indexOf(curva);
    ASSERT_EQ(janela->ui->lstAtores->count(), e->listaAtores->size());
    janela->ui->lstAtores->clearSelection();
    janela->ui->lstAtores->setCurrentRow(linha);
    janela->ui->lstAtores->item(linha)->setSelected(true);

    CFases* anterior = e->faseAtual;
    auto duplicar = [&](std::function<void(CfrmDuplicaArco*)> escolha) {
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* d = janela->findChild<CfrmDuplicaArco*>();
            ASSERT_NE(d, nullptr);
            visto = d->isVisible();
            escolha(d);
        });
        escolherNoMenuElementos("#Dupl");
        EXPECT_TRUE(visto);
    };
    const int antes = e->listaAtores->size();
    duplicar([](CfrmDuplicaArco* d) { QTest::mouseClick(d->ui->btnCancelar, Qt::LeftButton); });
    EXPECT_EQ(e->listaAtores->size(), antes);

    duplicar([](CfrmDuplicaArco* d) {
        d->ui->cmbNome->setCurrentIndex(2);
        QTreeWidgetItem* quatro = d->ui->tvwFases->topLevelItem(0)->child(1);
        d->selecionaFase(quatro, 1);
    });
    ASSERT_EQ(e->listaAtores->size(), antes + 1);
    CAtor* copia = e->listaAtores->at(antes);
    EXPECT_EQ(*copia->nome, "Lower Arch");
    EXPECT_EQ(copia->fase, 4);
    if (e->conjuntoCortes->getCorte(103))
        EXPECT_EQ(copia->lado, 103);
    ASSERT_EQ(copia->curva->itens->size(), curva->curva->itens->size());
    // The ends move out by the offset (2.5 mm), the middle stays.
    EXPECT_DOUBLE_EQ(copia->curva->itens->first()->x, 10.0 + 2.5);
    EXPECT_DOUBLE_EQ(copia->curva->itens->at(2)->x, 30.0);
    EXPECT_EQ(janela->ui->lstAtores->count(), e->listaAtores->size());
    EXPECT_EQ(e->faseAtual, anterior);
}

// The small commands: the default 3-D appearance, the planning tab, touch gestures.
TEST_F(FerramentasPosicionamento, ComandosPequenos)
{
    QGestureEvent gesto(QList<QGesture*>{});
    EXPECT_FALSE(janela->gestureEvent(&gesto));
    janela->ui->actionMarca_D_agua->trigger(); // without a study: nothing

    CControleExame* e = abrirSerie("C");
    ASSERT_NE(e, nullptr);
    janela->ui->actionMarca_D_agua->trigger();
    ASSERT_EQ(e->volume3d->camadas.size(), 1);
    CFiltro3d embutido;
    embutido.lerArquivoTexto(CVolume3d::filtroOuEmbutido(QString()));
    ASSERT_EQ(e->volume3d->camadas.first()->color->size(), embutido.color->size());
    EXPECT_GT(embutido.color->size(), 0);
    EXPECT_EQ(e->volume3d->camadas.first()->scalarOpacity->size(), embutido.scalarOpacity->size());

    janela->ui->tabWidget->setCurrentIndex(0);
    const int inicial = janela->ui->tabWidget->currentIndex();
    janela->selecionaAba(5);
    EXPECT_EQ(janela->ui->tabWidget->currentIndex(), inicial);
    janela->selecionaAba(33);
    EXPECT_EQ(janela->ui->tabWidget->currentWidget(), janela->ui->tabPlanejamento);

    EXPECT_TRUE(janela->gestureEvent(&gesto));
}

// Screenshots of the windows on a study, for a person to look at: run only when
// TAVUKO_CAPTURAS names a folder (and TAVUKO_AMOSTRA a study; else a small series).
TEST_F(FerramentasPosicionamento, CapturasDasJanelas)
{
    const QString pasta = qEnvironmentVariable("TAVUKO_CAPTURAS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "TAVUKO_CAPTURAS not set";
    registrarJanelasAjuste();
    const QString amostra = qEnvironmentVariable("TAVUKO_AMOSTRA");
    CControleExame* e = nullptr;
    if (amostra.isEmpty()) {
        e = abrirSerie("Capturas", 48);
    } else {
        janela->abrirG(amostra);
        e = janela->controleExame;
    }
    ASSERT_NE(e, nullptr);
    janela->setGeometry(0, 0, 1920, 1050);
    ASSERT_TRUE(aguardarTela(janela));
    QDir().mkpath(pasta);
    auto capturar = [&](QWidget* w, const QString& nome) {
        w->raise();
        ASSERT_TRUE(aguardarTela(w));
        QProcess::execute("sh", {"-c", QString("xwd -id %1 -silent > '%2/%3.xwd'").arg(w->winId()).arg(pasta, nome)});
    };
    CAtor* malha = malhaSelecionada(e);
    (void)malha;
    janela->menuController("pWizardRegistro", QString());
    CGUIGrid* painel = ferramenta("frmPosicionarVolume");
    ASSERT_NE(painel, nullptr);
    capturar(painel->getDialogo(), "painel-posicionar");
    pressionar(painel, "btnMarcarPontos");
    capturar(ferramenta("dicomview")->getDialogo(), "registro");
    pressionar(painel, "btnAjusteManualPos");
    for (int k = 0; k < 4; ++k) {
        QDialog* m = ferramenta("frmMovimentar" + QString::number(k))->getDialogo();
        capturar(m, "movimentar" + QString::number(k));
    }
    pressionar(painel, "btnFinalizar");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    executarFatias(new CGUIGrid(QStringLiteral("Fatira3d")));
    capturar(ferramenta("sliceview")->getDialogo(), "fatias");

    janela->ui->actionDensidade_Media->trigger();
    capturar(ferramentaComTitulo(QStringLiteral("Mean Density"))->getDialogo(), "densidade");

    CPlanejamento* plano = janela->build->getPlanejamento();
    if (plano->fases.isEmpty()) {
        auto* f = new CFases();
        f->numero = 1;
        f->descricao = "Planejamento";
        plano->adicionarFase(f);
    }
    CfrmDuplicaArco d(janela);
    d.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    d.show();
    capturar(&d, "duplicar");
}
