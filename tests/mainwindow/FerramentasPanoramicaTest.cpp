// Tools, measurements, the oblique panel and the panoramic through the real main window:
// the tool of each button and menu entry, clearing the measurements of the current phase,
// the panoramic settings of each protocol, the oblique panel's mirror flags and legends,
// and a study worked as a user works it (a landmark, a distance and an arch drawn with the
// mouse, the panoramic shown, saved and reopened).
#include "AberturaEstudo.h"
#include "CFiltro2d.h"
#include "ResolvedorCaminho.h"
#include "JanelaPrincipalTeste.h"

#include "EstudoNaJanela.h"
#include "MouseNoPainel.h"
#include "TextosDesenhados.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CConjuntoJanelas.h"
#include "CDesenho.h"
#include "CDesenho2d.h"
#include "CDadosAtor.h"
#include "CFases.h"
#include "CFatias.h"
#include "CFormBuilder.h"
#include "CImpressaoPST.h"
#include "CListaAtores.h"
#include "CListaTraducoes.h"
#include "CListaDesenhos.h"
#include "CObliquoWidget.h"
#include "CProjeto.h"
#include "CPlanejamento.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CItemTemplate.h"
#include "CTemplate.h"
#include "EventosAtores.h"
#include "MenusContexto.h"
#include "RegistroJanelas.h"
#include "Ui_VUXQuilm.h"
#include "panes/RelogioCliques.h"
#include "persistence/CMedidaProp.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/CObliquo.h"
#include "support/CapturaJanela.h"
#include "support/EsperaTela.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVolume3d.h"

#include <QAction>
#include <QImage>
#include <QColor>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QAbstractSpinBox>
#include <QStyleOption>
#include <QStyle>
#include <QDir>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QVector>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkWindowToImageFilter.h>

#include <vtkImageData.h>
#include <vtkImageSliceMapper.h>
#include <vtkPolyData.h>
#include <vtkPointData.h>
#include <vtkDataArray.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkCamera.h>
#include <vtkAssembly.h>
#include <vtkImageSlice.h>
#include <vtkProp3DCollection.h>
#include <vtkProperty.h>
#include <vtkActor.h>
#include <vtkContext2D.h>
#include <vtkContextActor.h>
#include <vtkOpenGLContextDevice2D.h>
#include <vtkPropCollection.h>
#include <vtkRendererCollection.h>

#include <QRegularExpression>
#include <cmath>
#include <tuple>

namespace {

// With TAVUKO_FOTOS set to a folder, a picture of the main window as the display shows it
// (render panes included) for a look by eye: <folder>/<nome>.png.
void foto(QWidget* janela, const char* nome)
{
    const QString pasta = qEnvironmentVariable("TAVUKO_FOTOS");
    if (pasta.isEmpty())
        return;
    for (QVTKOpenGLNativeWidget* w : janela->findChildren<QVTKOpenGLNativeWidget*>())
        if (w->isVisible())
            w->renderWindow()->Render();
    EXPECT_TRUE(aguardarTela(janela));
    janela->grab().save(pasta + "/" + QLatin1String(nome) + ".png");
}

// The volume of the arch test: 64 x 64 voxels of 0.5 mm, 60 slices 1 mm apart, placed at
// (10, 20, 30); a bone-bright horseshoe (radius 11 mm, 2 mm thick, the half towards -y in view
// coordinates) about the centre of the slices 10 to 26 only, soft tissue elsewhere: the
// anatomy differs by height, and the arch is drawn on slice 18, well below the middle of the
// volume (29.5), so that a panoramic centred on the middle instead of on the arch's height
// shows no bone in its middle row.
// The slice views place the first voxel at the origin and run y against the rows: the
// horseshoe's centre is (16, 16) and its half lies towards -y.
constexpr double X0 = 10, Y0 = 20, Z0 = 30, CX = 16, CY = 16, RAIO = 11;
// (The series is written with its first file at the top: the file k lies at the views'
// height FATIAS - 1 - k.)
constexpr int FATIAS = 60, OSSO_DE = 10, OSSO_ATE = 26, FATIA_ARCO = 18;
int arco(int x, int y, int k)
{
    const double px = 0.5 * x, py = 0.5 * y;
    const double r = std::hypot(px - CX, py - CY);
    const int altura = FATIAS - 1 - k;
    return (altura >= OSSO_DE && altura <= OSSO_ATE && py >= CY - 2 && std::fabs(r - RAIO) <= 1.0) ? 2000 : 100;
}

// The mean of each row of the panoramic's image, from its top (the highest height) down.
QVector<double> mediasDasLinhas(vtkImageData* img)
{
    QVector<double> medias;
    if (!img)
        return medias;
    int e[6];
    img->GetExtent(e);
    for (int y = e[3]; y >= e[2]; --y) {
        double s = 0;
        int n = 0;
        for (int z = e[4]; z <= e[5]; ++z)
            for (int x = e[0]; x <= e[1]; ++x, ++n)
                s += img->GetScalarComponentAsDouble(x, y, z, 0);
        medias << (n ? s / n : 0.0);
    }
    return medias;
}

// Writes the arch test's series into `pasta`.
void escreverSerieArco(const QString& pasta)
{
    SerieDicomTeste s;
    s.colunas = s.linhas = 64;
    s.fatias = FATIAS;
    s.espacamentoLinha = s.espacamentoColuna = 0.5;
    s.z0 = Z0;
    s.dz = 1.0;
    s.posicao = [](int z) { return QStringLiteral("%1\\%2\\%3").arg(X0).arg(Y0).arg(Z0 + z); };
    s.gerador = arco;
    s.escrever(pasta);
}

void tecla(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// A right click on a row of a list, and the entry of the context menu it opens whose text
// starts with one of `entradas` (either language); false when the menu had none.
bool escolherNoMenuDaLinha(QListWidget* lista, int linha, const QStringList& entradas)
{
    lista->scrollToItem(lista->item(linha));
    const QPoint ponto = lista->visualItemRect(lista->item(linha)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
    bool achou = false;
    exibidorMenuContexto() = [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            for (const QString& e : entradas)
                if (!achou && a->text().startsWith(e)) {
                    achou = true;
                    a->trigger();
                }
    };
    QContextMenuEvent menu(QContextMenuEvent::Mouse, ponto, lista->viewport()->mapToGlobal(ponto));
    QCoreApplication::sendEvent(lista->viewport(), &menu);
    exibidorMenuContexto() = nullptr;
    return achou;
}

// File > Exit with the study open, answered Cancel: whether "Save project?" was asked.
bool saidaPerguntaSalvar(VUXQuilm* janela, FakePerguntador* perguntador)
{
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::Cancel));
    QCloseEvent fechar;
    QCoreApplication::sendEvent(janela, &fechar);
    const bool perguntou = perguntador->perguntas.size() == 1 && perguntador->perguntas[0].texto == "Save project?\n";
    perguntador->perguntas.clear();
    return perguntou && !fechar.isAccepted();
}

} // namespace

class FerramentasPanoramica : public EstudoNaJanela
{
protected:
    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        perguntador->esquecerRespostas();
    }
    void TearDown() override
    {
        EstudoNaJanela::TearDown();
        RelogioCliques::definir({});
        registrarJanela("frmSelMedida", {});
    }
    int ferramenta() { return janela->controleExame->conjuntoCortes->getFerramenta(); }
    // An arch of a protocol drawn on an axial slice of the arch test's study, shown in the
    // axial pane's widget `tela`: the scroll bar to the slice, the protocol chosen, clicks
    // along the horseshoe ended by a double click.
    void desenharArco(QVTKOpenGLNativeWidget* tela, int protocolo, int fatia, double raio)
    {
        CCorte2d* axial = janela->controleExame->conjuntoCortes->getCorteAxial();
        QScrollBar* barra = janela->janelaAxial->sb;
        barra->setSliderDown(true);
        barra->setSliderPosition(fatia);
        barra->setSliderDown(false);
        tela->renderWindow()->Render();
        janela->ui->cmbObliquos->setCurrentIndex(janela->ui->cmbObliquos->findData(protocolo));
        ASSERT_EQ(ferramenta(), 4);
        ASSERT_TRUE(aguardarTela(tela));
        const double z = axial->getPosicao();
        QList<QPoint> pontos;
        for (int grau = 10; grau <= 170; grau += 32) {
            const double r = grau * M_PI / 180.0;
            pontos << pontoTela(axial, tela, CX + raio * std::cos(r), CY - raio * std::sin(r), z);
        }
        for (const QPoint& ponto : pontos)
            clique(tela, ponto);
        evento(tela, QEvent::MouseButtonDblClick, pontos.last());
        evento(tela, QEvent::MouseButtonRelease, pontos.last());
        ASSERT_TRUE(aguardarTela(janela));
    }
    // The widget point of the panoramic pane's picture at a fraction of its length along the
    // arch and of its height (0 the bottom).
    static QPoint pontoNaPanoramica(CConjuntoJanelas* janelas, QWidget* pan, double aoLongo, double altura)
    {
        double b[6];
        CFatias* P = janelas->getPainelPanoramico();
        P->getImagemSlice()->GetBounds(b);
        vtkRenderer* ren = P->getRenderer();
        ren->SetWorldPoint((b[0] + b[1]) / 2, b[2] + (b[3] - b[2]) * altura, b[4] + (b[5] - b[4]) * aoLongo, 1);
        ren->WorldToDisplay();
        double d[3];
        ren->GetDisplayPoint(d);
        const double f = pan->devicePixelRatioF();
        return QPoint(int(std::lround(d[0] / f)), int(std::lround((ren->GetSize()[1] - d[1]) / f)));
    }
    // The panoramic pane at 30 mm high (chosen in its window's height box): its middle row
    // through the bone of the arch's height, its top and bottom rows through soft tissue.
    void verificarPanoramicaNaAltura(const char* quando)
    {
        SCOPED_TRACE(quando);
        CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(janela->controleExame);
        ASSERT_NE(janelas, nullptr);
        QComboBox* alturas = janela->janelaPan->cmbAlturaPan;
        ASSERT_NE(alturas, nullptr);
        alturas->setCurrentIndex(0);
        alturas->setCurrentIndex(alturas->findText("30"));
        ASSERT_EQ(janelas->getPainelPanoramico()->altura, 30.0);
        janelas->renderizar();
        vtkImageSliceMapper* mapper = janelas->getPainelPanoramico()->getMapper();
        const QVector<double> linhas =
            mediasDasLinhas(mapper ? vtkImageData::SafeDownCast(mapper->GetInput()) : nullptr);
        ASSERT_GE(linhas.size(), 20);
        EXPECT_GT(linhas[linhas.size() / 2], 300.0) << "the panoramic's middle row is not at the arch's height";
        EXPECT_LT(linhas.first(), 150.0) << "bone at the top of the panoramic";
        EXPECT_LT(linhas.last(), 150.0) << "bone at the bottom of the panoramic";
    }
    void marcarMedirDesenharArcoSalvarEReabrir(const char* idioma);
    // The oblique panel's row of a protocol number.
    QTreeWidgetItem* linhaDoProtocolo(int numero)
    {
        QTreeWidgetItemIterator it(janela->ui->widObliquo->grdObliquo);
        for (; *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == numero)
                return *it;
        static QTreeWidgetItem nenhuma;
        ADD_FAILURE() << "no row of protocol " << numero;
        return &nenhuma;
    }
};

TEST_F(FerramentasPanoramica, CadaBotaoEEntradaEscolheSuaFerramenta)
{
    CControleExame* e = abrirSerie("T");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->conjuntoCortes, nullptr);
    Ui_VUXQuilm* ui = janela->ui;
    int picker = 0;
    registrarJanela("frmSelMedida", [&picker](QWidget*, const QVariant&) { ++picker; });

    // Buttons and menu entries without a question, from navigation.
    const struct
    {
        QObject* controle;
        int antes;
        int depois;
    } casos[] = {
        {ui->btnMedida, 2, 1},          {ui->actionMedidas, 2, 1},      {ui->btnPontos, 2, 6},
        {ui->actionMarcar_Pontos, 2, 6}, {ui->btnLinha, 2, 8},          {ui->actionLinhas, 2, 8},
        {ui->actionFerramentaQuadro, 2, 14}, {ui->btnNavegar, 6, 2},   {ui->actionNavegarMPR, 1, 2},
        {ui->btnBrilhoContraste, 2, 0}, {ui->btnBrilhoContraste, 0, 2}, {ui->actionCor, 8, 0},
        {ui->btnDesenhar, 2, 4},
    };
    for (const auto& c : casos) {
        e->conjuntoCortes->setFerramenta(c.antes);
        if (auto* b = qobject_cast<QAbstractButton*>(c.controle))
            b->click();
        else
            qobject_cast<QAction*>(c.controle)->trigger();
        EXPECT_EQ(ferramenta(), c.depois) << c.controle->objectName().toStdString() << " from " << c.antes;
    }
    // The measurement picker was asked for by both measurement entries; landmarks show the
    // landmark section.
    EXPECT_EQ(picker, 2);
    ui->btnPontos->click();
    EXPECT_EQ(ui->tabWidget->currentWidget(), ui->tabFiltros3d);
    EXPECT_FALSE(ui->fmACPontos->isHidden());
    EXPECT_TRUE(ui->wgACLuzes->isHidden());

    // Text: a typed text becomes the stamp; a cancelled one keeps tool and text.
    e->conjuntoCortes->setFerramenta(2);
    perguntador->responder(QStringLiteral("Caries"));
    ui->btnTexto->click();
    EXPECT_EQ(ferramenta(), 15);
    EXPECT_EQ(e->conjuntoCortes->textoDescricao, "Caries");
    ui->btnLinha->click();
    EXPECT_EQ(e->conjuntoCortes->textoDescricao, "");
    perguntador->responder(QStringLiteral("Caries"));
    ui->btnTexto->click();
    ui->btnTexto->click();   // cancelled
    EXPECT_EQ(ferramenta(), 15);
    EXPECT_EQ(e->conjuntoCortes->textoDescricao, "Caries");
    // Arrow: the tool in every case; a cancelled text leaves it without label.
    ui->btnSeta->click();
    EXPECT_EQ(ferramenta(), 5);
    EXPECT_EQ(e->conjuntoCortes->textoDescricao, "");

    // Navigation pressed again leaves the MPR angulation without changing the tool.
    e->conjuntoCortes->setFerramenta(2);
    e->angulacaoAtiva = true;
    e->tipoAngulacao = 1;
    ui->actionAngulo_MPR->setChecked(true);
    ui->btnNavegar->click();
    EXPECT_EQ(ferramenta(), 2);
    EXPECT_FALSE(e->angulacaoAtiva);
    EXPECT_FALSE(ui->actionAngulo_MPR->isChecked());
}

TEST_F(FerramentasPanoramica, LimparMedidasTiraSoAsDaFaseAtual)
{
    CControleExame* e = abrirSerie("L");
    ASSERT_NE(e, nullptr);
    CFases atual, outra;
    atual.numero = 7;
    outra.numero = 9;
    e->faseAtual = &atual;
    CMedidas* m = e->conjuntoCortes->medidas;
    qDeleteAll(m->medidas);
    m->medidas.clear();
    // Dimension, arrow, line and text of the current phase; a dimension of another.
    auto item = [m](int tipo, int fase) {
        CDesenho2d* d = m->novaMedida(tipo);
        d->tipo = tipo;
        d->fase = fase;
    };
    for (int tipo : {3, 4, 2, 7})
        item(tipo, 7);
    item(3, 9);

    perguntador->responder(int(QMessageBox::No));
    janela->ui->actionLimpar_medidas_e_linhas->trigger();
    EXPECT_EQ(m->medidas.size(), 5);
    perguntador->responder(int(QMessageBox::Yes));
    janela->ui->actionLimpar_medidas_e_linhas->trigger();
    ASSERT_EQ(m->medidas.size(), 2);
    EXPECT_EQ(m->medidas.at(0)->tipo, 7);
    EXPECT_EQ(m->medidas.at(1)->fase, 9);
    EXPECT_EQ(m->medidaAtual, nullptr);
    e->faseAtual = nullptr;
}

TEST_F(FerramentasPanoramica, AjustesDaPanoramicaPorProtocolo)
{
    const struct
    {
        const char* nome;
        double altura;
        int modoPan, linhas, colunas, modoCortes, direcao, matriz;
        double espessura, alturaSlab;
        const char* prefixo;
    } casos[] = {
        {"Maxila", 45, 1, 0, 0, 0, 0, 6, 0, 45, "Pan"},
        {"Maxila", 80, 1, 0, 0, 0, 0, 6, 0, 50, "Pan"},
        {"ATM", 45, 2, 3, 8, 2, 2, 7, 3, 100, "ATM"},
        {"ATM lateral", 80, 2, 3, 8, 2, 2, 7, 3, 100, "ATM"},
        {"ATM direita", 80, 1, 3, 4, 0, -1, 43, 3, 100, "ATM"},
        // The test for "ATM" is case-sensitive: a lower-case name is a plain arch.
        {"atm", 45, 1, 0, 0, 0, 0, 6, 0, 45, "Pan"},
    };
    for (const auto& c : casos) {
        const VUXQuilm::AjustesPanoramica a = VUXQuilm::ajustesPanoramica(c.nome, c.altura);
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(a.modoPanoramica, c.modoPan);
        EXPECT_EQ(a.linhas, c.linhas);
        EXPECT_EQ(a.colunas, c.colunas);
        EXPECT_EQ(a.modoCortes, c.modoCortes);
        EXPECT_EQ(a.direcao, c.direcao);
        EXPECT_EQ(a.matriz, c.matriz);
        EXPECT_DOUBLE_EQ(a.espessura, c.espessura);
        EXPECT_DOUBLE_EQ(a.alturaSlab, c.alturaSlab);
        EXPECT_EQ(a.prefixo, c.prefixo);
    }
    // Without an arch the panoramic entry shows the orthogonal planes and changes nothing.
    CControleExame* e = abrirSerie("P");
    ASSERT_NE(e, nullptr);
    janela->ui->actionPanoramica->trigger();
    EXPECT_TRUE(janela->ui->widPan->isHidden());
}

TEST_F(FerramentasPanoramica, PainelObliquoEspelhaELegendaPorProtocolo)
{
    // The mirror table.
    CFases fase;
    fase.setAnotacao("espelharantes=S");
    const struct
    {
        int protocolo;
        bool antes, depois;
    } casos[] = {{1, true, false}, {2, true, false}, {6, true, false}, {8, true, false},
                 {7, true, false}, {16, true, false}, {3, false, false}, {0, false, false}};
    for (const auto& c : casos) {
        bool antes = !c.antes, depois = !c.depois;
        CObliquoWidget::espelhamentoDoProtocolo(c.protocolo, &fase, &antes, &depois);
        EXPECT_EQ(antes, c.antes) << c.protocolo;
        EXPECT_EQ(depois, c.depois) << c.protocolo;
    }
    EXPECT_EQ(CObliquoWidget::legendas(false).mid(0, 6),
              QStringList({"Right", "Left", "Superior", "Inferior", " - Blank", "Buccal"}));
    EXPECT_EQ(CObliquoWidget::legendas(true).at(4), " - Branco");

    // Through the window: the protocols of a new study, the upper arch chosen from the
    // protocol combo with an English interface, and deleting the arch of a protocol that
    // has none.
    CControleExame* e = abrirSerie("O");
    ASSERT_NE(e, nullptr);
    CObliquoWidget* painel = janela->ui->widObliquo;
    ASSERT_EQ(e->obliquos.size(), 4);
    EXPECT_EQ(painel->grdObliquo->topLevelItem(0)->text(0), "MPR - Multiplanar");
    janela->ui->cmbObliquos->setCurrentIndex(janela->ui->cmbObliquos->findData(1));
    CObliquo* o = e->conjuntoCortes->getObliquoAtual();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->idobq, 1);
    EXPECT_EQ(o->legenda2, 'R');
    EXPECT_EQ(o->legenda3, 'L');
    EXPECT_TRUE(o->espelharAntes);
    EXPECT_TRUE(painel->chkEspelharAntes->isChecked());
    // The legend boxes show the phase's legends (named in Portuguese) whatever the
    // language: buccal, right, left, buccal.
    EXPECT_EQ(painel->cmbLegenda1->currentIndex(), 5);
    EXPECT_EQ(painel->cmbLegenda2->currentIndex(), 0);
    EXPECT_EQ(painel->cmbLegenda3->currentIndex(), 1);
    EXPECT_EQ(painel->cmbLegenda4->currentIndex(), 5);
    // No arch yet: the drawing steps are shown and the curve tool is on.
    EXPECT_FALSE(painel->fmePan->isHidden());
    EXPECT_EQ(ferramenta(), 4);
    painel->chkEspelharDepois->setChecked(true);
    EXPECT_TRUE(o->espelharDepois);
    // The panel keeps the legend entries of the language it was built with.
    painel->cmbLegenda1->setCurrentIndex(4);
    EXPECT_EQ(o->legenda1, ' ');

    // An element selected in the list stays when the protocol has no arch.
    e->listaAtores->adicionarImagem(nullptr, QStringLiteral("x"), 3, 0);
    const int elementos = e->listaAtores->size();
    janela->ui->lstAtores->addItem("x");
    janela->ui->lstAtores->setCurrentRow(janela->ui->lstAtores->count() - 1);
    painel->excluirObliquo();
    EXPECT_EQ(e->listaAtores->size(), elementos);
    EXPECT_EQ(janela->ui->lstAtores->currentRow(), janela->ui->lstAtores->count() - 1);

    // Saving a study whose head was turned by angles takes the panel back to protocol 0
    // and hides the arch-drawing steps.
    ASSERT_NE(e->projeto, nullptr);
    e->projeto->angx = 5.0;
    ASSERT_TRUE(janela->salvar());
    EXPECT_TRUE(painel->fmePan->isHidden());
    const QTreeWidgetItem* atual = painel->grdObliquo->currentItem();
    ASSERT_NE(atual, nullptr);
    bool temZero = atual->data(0, Qt::UserRole).toInt() == 0;
    for (int j = 0; !temZero && j < atual->childCount(); ++j)
        temZero = atual->child(j)->data(0, Qt::UserRole).toInt() == 0;
    EXPECT_TRUE(temZero) << atual->text(0).toStdString();
    EXPECT_EQ(e->conjuntoCortes->getObliquoAtual() ? e->conjuntoCortes->getObliquoAtual()->idobq : -1, 0);
}

// The arch of a protocol: one curve element with that many points.
static int curvasComPontos(CControleExame* e, int n)
{
    int quantas = 0;
    for (const CAtor* x : *e->listaAtores)
        quantas += x->curva && x->curva->itens->size() == n;
    return quantas;
}

void FerramentasPanoramica::marcarMedirDesenharArcoSalvarEReabrir(const char* idioma)
{
    SCOPED_TRACE(idioma);
    p->idioma = idioma;
    const QString pasta = t.path() + "/A-" + idioma;
    // A wait cursor that an earlier test left is not this one's.
    QCursor* const cursorAntes = QApplication::overrideCursor();
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    escreverSerieArco(pasta);
    janela->abrirG(pasta);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->conjuntoCortes, nullptr);
    ASSERT_TRUE(aguardarTela(janela));
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    QVTKOpenGLNativeWidget* tela = janela->janelaAxial->janelaVTK;
    ASSERT_TRUE(axial && tela);
    tela->renderWindow()->Render();
    // The axial window's scroll bar dragged down to the arch's slice, off the middle.
    {
        QScrollBar* barra = janela->janelaAxial->sb;
        ASSERT_NE(barra, nullptr);
        barra->setSliderDown(true);
        barra->setSliderPosition(FATIA_ARCO);
        barra->setSliderDown(false);
    }
    tela->renderWindow()->Render();
    const double z = axial->getPosicao();
    ASSERT_DOUBLE_EQ(z, FATIA_ARCO);

    // A landmark of the grid, marked with the landmark button and a click.
    CPontosPST* grade = janela->build->getGradePontos();
    if (grade->registros.isEmpty())
        grade->adicionarPontosRegistro(1);
    const int idPonto = grade->registros.first()->id;
    e->conjuntoCortes->indicePontoAtual = 0;
    const int marcadosAntes = e->pontosMarcados->desenhos.size();
    janela->ui->btnPontos->click();
    ASSERT_EQ(ferramenta(), 6);
    clique(tela, pontoTela(axial, tela, CX, CY, z));
    ASSERT_EQ(e->pontosMarcados->desenhos.size(), marcadosAntes + 1);
    const CDesenho* marcado = e->pontosMarcados->desenhos.last();
    EXPECT_EQ(marcado->tipo, 6);
    EXPECT_EQ(marcado->id, idPonto);
    EXPECT_NEAR(marcado->x1, CX, 0.6);
    EXPECT_NEAR(marcado->y1, CY, 0.6);
    foto(janela, "1-marco");

    // A distance with the measurement button: 12 mm across the pane.
    const int medidasAntes = e->conjuntoCortes->medidas->medidas.size();
    janela->ui->btnMedida->click();
    ASSERT_EQ(ferramenta(), 1);
    const QPoint a = pontoTela(axial, tela, CX - 6, CY - 8, z), b = pontoTela(axial, tela, CX + 6, CY - 8, z);
    arrastar(tela, a, b);
    ASSERT_EQ(e->conjuntoCortes->medidas->medidas.size(), medidasAntes + 1);
    const CDesenho2d* d = e->conjuntoCortes->medidas->medidas.last();
    const double distancia = std::sqrt(std::pow(d->x2 - d->x, 2) + std::pow(d->y2 - d->y, 2) + std::pow(d->z2 - d->z, 2));
    EXPECT_NEAR(distancia, 12.0, 0.6);
    EXPECT_EQ(d->tipo, 3);
    foto(janela, "2-medida");

    // The upper-arch protocol, its arch drawn along the horseshoe, ended by a double click.
    janela->ui->cmbObliquos->setCurrentIndex(janela->ui->cmbObliquos->findData(1));
    ASSERT_EQ(ferramenta(), 4);
    EXPECT_EQ(QApplication::overrideCursor(), cursorAntes) << "after choosing the protocol";
    // The protocol's choice reset the slice cameras: the points are taken from the new frame.
    ASSERT_TRUE(aguardarTela(tela));
    QList<QPoint> pontos;
    for (int grau = 10; grau <= 170; grau += 32) {
        const double r = grau * M_PI / 180.0;
        pontos << pontoTela(axial, tela, CX + RAIO * std::cos(r), CY - RAIO * std::sin(r), z);
    }
    for (const QPoint& ponto : pontos)
        clique(tela, ponto);
    foto(janela, "3-arco");
    evento(tela, QEvent::MouseButtonDblClick, pontos.last());
    evento(tela, QEvent::MouseButtonRelease, pontos.last());
    ASSERT_TRUE(aguardarTela(janela));
    EXPECT_EQ(QApplication::overrideCursor(), cursorAntes) << "after the panoramic";
    CObliquo* o = e->conjuntoCortes->getObliquoAtual();
    ASSERT_NE(o, nullptr);
    const int indiceArco = e->listaAtores->procurarElemento(o->getNome());
    ASSERT_GE(indiceArco, 0);
    EXPECT_GE(e->listaAtores->at(indiceArco)->curva ? 1 : 0, 1);
    EXPECT_FALSE(janela->ui->widPan->isHidden());
    EXPECT_FALSE(janela->ui->widCortes->isHidden());
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(e);
    ASSERT_NE(janelas, nullptr);
    ASSERT_NE(janelas->getCurva(), nullptr);
    EXPECT_GE(janelas->getCurva()->GetNumberOfPoints(), 2000);
    // The panoramic follows the bone at the arch's height: with the pane's height set to 30 mm
    // in its window, the middle row of its picture runs through the bone (a 12 mm mean slab
    // over soft tissue, 100, with 2 mm of bone, 2000: about 400), its top row, 15 mm above
    // the arch, through soft tissue only.
    verificarPanoramicaNaAltura("after the arch");
    // The panoramic and its cross-sections are centred on the height the arch was drawn at;
    // a cross-section cuts the bone: bright and dark in one tile, not one flat grey.
    EXPECT_NEAR(janelas->getPainelPanoramico()->centroVertical, z, 1e-6);
    EXPECT_NEAR(janelas->getPainelCortes()->centroVertical, z, 1e-6);
    EXPECT_NEAR(o->alturaCorte, z, 1e-6);
    {
        vtkImageData* tile = nullptr;
        if (vtkAssembly* m = janelas->getPainelCortes()->getMontagem()) {
            m->GetParts()->InitTraversal();
            if (auto* f = vtkImageSlice::SafeDownCast(m->GetParts()->GetNextProp3D()))
                tile = vtkImageData::SafeDownCast(f->GetMapper()->GetInputDataObject(0, 0));
        }
        ASSERT_NE(tile, nullptr);
        double faixa[2];
        tile->GetScalarRange(faixa);
        EXPECT_GT(faixa[1] - faixa[0], 1000.0) << "a flat cross-section";
    }
    foto(janela, "4-panoramica");
    // The panoramic's and the cross-sections' bars show their boxes' texts whole (a combo
    // box's entry beside its arrow, a spin box's value beside its buttons).
    for (CFormBuilder* barra : {janela->janelaPan, janela->janelaCortes}) {
        ASSERT_TRUE(barra && barra->wgBarraTopo);
        for (QWidget* w : barra->wgBarraTopo->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            QString texto;
            int tem = 0;
            if (auto* cb = qobject_cast<QComboBox*>(w)) {
                QStyleOptionComboBox opcao;
                opcao.initFrom(cb);
                texto = cb->currentText();
                tem = cb->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, cb).width();
            } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) {
                QStyleOptionSpinBox opcao;
                opcao.initFrom(sb);
                opcao.buttonSymbols = sb->buttonSymbols();
                texto = sb->text();
                tem = sb->style()->subControlRect(QStyle::CC_SpinBox, &opcao, QStyle::SC_SpinBoxEditField, sb).width() - 2;
            } else {
                continue;
            }
            EXPECT_LE(w->fontMetrics().horizontalAdvance(texto), tem)
                << w->objectName().toStdString() << ": \"" << texto.toStdString() << "\" is cut";
        }
    }
    // The arch itself is not drawn over its own panoramic: the pane's row at the arch's
    // height shows the image, not the arch's colour.
    {
        CAtor* arco = e->listaAtores->at(indiceArco);
        vtkRenderWindow* rw = janelas->getPainelPanoramico()->getRenderWindow();
        ASSERT_NE(rw, nullptr);
        // Drawn here by the test and read from VTK's buffer: this judges the scene only.
        rw->Render();
        vtkNew<vtkWindowToImageFilter> captura;
        captura->SetInput(rw);
        captura->SetInputBufferTypeToRGB();
        captura->ReadFrontBufferOff();
        captura->Update();
        vtkImageData* figura = captura->GetOutput();
        int d[3];
        figura->GetDimensions(d);
        ASSERT_GT(d[0], 50);
        const int r = (arco->cor >> 16) & 0xff, g = (arco->cor >> 8) & 0xff, b = arco->cor & 0xff;
        int daCor = 0;
        const int y = d[1] / 2;
        for (int x = 0; x < d[0]; ++x) {
            const auto* px = static_cast<unsigned char*>(figura->GetScalarPointer(x, y, 0));
            daCor += std::abs(px[0] - r) <= 3 && std::abs(px[1] - g) <= 3 && std::abs(px[2] - b) <= 3;
        }
        EXPECT_LT(daCor, d[0] / 10) << "the arch is drawn over the panoramic at its own height";
    }
    // The protocol's row, shown in the interface's language, is marked as having its arch;
    // the arch is one element, named after the protocol's record.
    const QString nomeArco = o->getNome();
    EXPECT_EQ(nomeArco, "Maxila");
    CFases* faseArco = buscarFase(*janela->build->getFases(), 284);
    ASSERT_NE(faseArco, nullptr);
    EXPECT_EQ(linhaDoProtocolo(1)->text(0), faseArco->getDescricao());
    EXPECT_EQ(linhaDoProtocolo(1)->text(1), "*");
    EXPECT_EQ(curvasComPontos(e, pontos.size()), 1);

    // Saved, closed and reopened: the landmark, the distance and the arch are back.
    ASSERT_TRUE(janela->salvar());
    EXPECT_EQ(QApplication::overrideCursor(), cursorAntes) << "after saving";
    // The arch is written with the plan, under its protocol's name.
    {
        QFile plano(e->pastaProjeto + "/paciente.plan");
        ASSERT_TRUE(plano.open(QIODevice::ReadOnly));
        const QByteArray x = plano.readAll();
        EXPECT_GE(x.indexOf("<Nome>" + o->getNome().toLatin1()), 0) << x.constData();
    }
    e->modificado = false;
    liberarEstudo(janela);
    janela->abrirG(pasta);
    e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    bool temPonto = false;
    for (const CDesenho* x : e->pontosMarcados->desenhos)
        temPonto = temPonto || (x->tipo == 6 && x->id == idPonto && std::fabs(x->x1 - CX) < 0.6);
    EXPECT_TRUE(temPonto);
    bool temMedida = false;
    for (const CDesenho2d* x : e->conjuntoCortes->medidas->medidas)
        temMedida = temMedida || (x->tipo == 3 && std::fabs(x->x2 - x->x - 12.0) < 0.6);
    EXPECT_TRUE(temMedida);
    // The arch is drawn again from the plan: a curve with as many points, in its protocol's
    // phase.
    const CAtor* reaberto = nullptr;
    for (const CAtor* x : *e->listaAtores)
        if (x->curva && x->curva->itens->size() == pontos.size() && x->fase == 284)
            reaberto = x;
    ASSERT_NE(reaberto, nullptr) << "the arch did not come back";
    EXPECT_EQ(*reaberto->nome, nomeArco);
    EXPECT_EQ(curvasComPontos(e, pontos.size()), 1) << "one arch";
    EXPECT_EQ(e->listaAtores->procurarElemento(nomeArco), e->listaAtores->indexOf(const_cast<CAtor*>(reaberto)));
    // The protocol's mark is back.
    EXPECT_EQ(linhaDoProtocolo(1)->text(1), "*");
    // Its row in the element list, named in the interface's language.
    const QString nomeMostrado = QString(idioma).startsWith("pt") ? QStringLiteral("Maxila - Curva")
                                                                  : QStringLiteral("Maxilla - Curve");
    EXPECT_FALSE(janela->ui->lstAtores->findItems(nomeMostrado, Qt::MatchStartsWith).isEmpty());
    // Drawn as it was drawn, not black.
    ASSERT_TRUE(reaberto->ator);
    double cor[3];
    reaberto->ator->GetProperty()->GetColor(cor);
    EXPECT_GT(cor[0] + cor[1] + cor[2], 0.3) << "the reopened arch is drawn black";
    foto(janela, "5-reaberto");
    // The legend boxes as a window built afresh shows them (the reopen runs in the window
    // that drew the arch, whose boxes still show what they showed then).
    for (QComboBox* caixa : {janela->ui->widObliquo->cmbLegenda1, janela->ui->widObliquo->cmbLegenda2,
                             janela->ui->widObliquo->cmbLegenda3, janela->ui->widObliquo->cmbLegenda4}) {
        const QSignalBlocker bloqueio(caixa);
        caixa->setCurrentIndex(caixa->count() - 1);
    }
    // View > Panoramic shows the panoramic of the saved arch again, at its height.
    janela->ui->actionPanoramica->trigger();
    ASSERT_TRUE(aguardarTela(janela));
    EXPECT_FALSE(janela->ui->widPan->isHidden()) << "the panoramic did not come back";
    janelas = CConjuntoJanelas::doExame(e);
    ASSERT_NE(janelas, nullptr);
    ASSERT_NE(janelas->getCurva(), nullptr);
    verificarPanoramicaNaAltura("after reopening");
    EXPECT_NEAR(janelas->getPainelPanoramico()->centroVertical, z, 1e-6);
    EXPECT_EQ(e->conjuntoCortes->getObliquoAtual()->getNome(), nomeArco);
    // The legend boxes show the letters the arch's sections carry.
    {
        const CObliquo* ob = e->conjuntoCortes->getObliquoAtual();
        CObliquoWidget* painel = janela->ui->widObliquo;
        const auto mostra = [](const QComboBox* caixa, char letra) {
            const int i = caixa->currentIndex();
            return CObliquoWidget::legendas(true).value(i).startsWith(QChar::fromLatin1(letra))
                   || CObliquoWidget::legendas(false).value(i).startsWith(QChar::fromLatin1(letra));
        };
        EXPECT_TRUE(mostra(painel->cmbLegenda1, ob->legenda1)) << painel->cmbLegenda1->currentText().toStdString() << " for " << ob->legenda1;
        EXPECT_TRUE(mostra(painel->cmbLegenda2, ob->legenda2)) << painel->cmbLegenda2->currentText().toStdString() << " for " << ob->legenda2;
        EXPECT_TRUE(mostra(painel->cmbLegenda3, ob->legenda3)) << painel->cmbLegenda3->currentText().toStdString() << " for " << ob->legenda3;
        EXPECT_TRUE(mostra(painel->cmbLegenda4, ob->legenda4)) << painel->cmbLegenda4->currentText().toStdString() << " for " << ob->legenda4;
    }
    foto(janela, "6-panoramica-reaberta");
    e->modificado = false;
    liberarEstudo(janela);
}

// In both languages: the protocol's row is translated, the arch keeps one stored name.
TEST_F(FerramentasPanoramica, MarcarMedirDesenharArcoSalvarEReabrir)
{
    registrarEstilosPaineis();
    janela->resize(1600, 1000);
    janela->show();
    // The translation table is loaded at its first use, for the language of that moment:
    // each language starts from none, and the tests after this one too.
    auto esquecerTabela = [this] {
        delete p->traducoes;
        p->traducoes = nullptr;
    };
    for (const char* idioma : {"pt-BR", "en"}) {
        esquecerTabela();
        marcarMedirDesenharArcoSalvarEReabrir(idioma);
        if (HasFatalFailure())
            break;
    }
    esquecerTabela();
    janela->hide();
}

// The arch test's study opened in the shown window; the axial pane's widget in `tela`.
static CControleExame* abrirArcoNaJanela(VUXQuilm* janela, const QString& pasta, QVTKOpenGLNativeWidget** tela)
{
    registrarEstilosPaineis();
    janela->resize(1600, 1000);
    janela->show();
    escreverSerieArco(pasta);
    janela->abrirG(pasta);
    CControleExame* e = janela->controleExame;
    if (!e || !e->conjuntoCortes || !aguardarTela(janela))
        return nullptr;
    *tela = janela->janelaAxial->janelaVTK;
    (*tela)->renderWindow()->Render();
    return e;
}

// Every change a user makes to the study marks it changed, so that Exit asks: a text stamped
// with one click, a drawing deleted with the Delete key, an element deleted from its list.
TEST_F(FerramentasPanoramica, CadaAlteracaoFazASaidaPerguntar)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    QVTKOpenGLNativeWidget* tela = nullptr;
    CControleExame* e = abrirArcoNaJanela(janela, t.path() + "/texto", &tela);
    ASSERT_NE(e, nullptr);
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double z = axial->getPosicao();
    CMedidas* m = e->conjuntoCortes->medidas;
    const int antes = m->medidas.size();

    // A text stamped with one click, then File > Exit: "Save project?" (Cancel keeps the
    // window and the study).
    e->modificado = false;
    perguntador->responder(QStringLiteral("Caries"));
    janela->ui->btnTexto->click();
    ASSERT_EQ(ferramenta(), 15);
    clique(tela, pontoTela(axial, tela, CX, CY, z));
    ASSERT_EQ(m->medidas.size(), antes + 1);
    EXPECT_EQ(m->medidas.last()->tipo, 7);
    EXPECT_EQ(m->medidas.last()->texto, "Caries");
    EXPECT_TRUE(e->modificado) << "a stamped text leaves the study unchanged";
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::Cancel));
    {
        QCloseEvent fechar;
        QCoreApplication::sendEvent(janela, &fechar);
        EXPECT_FALSE(fechar.isAccepted());
    }
    ASSERT_EQ(perguntador->perguntas.size(), 1) << textos().join(" | ").toStdString();
    EXPECT_EQ(perguntador->perguntas[0].texto, "Save project?\n");

    // The Delete key on the pane deletes the current drawing: a change.
    e->modificado = false;
    m->medidaAtual = m->medidas.last();
    e->conjuntoCortes->corteAtivo = axial;
    tecla(tela, Qt::Key_Delete);
    EXPECT_EQ(m->medidas.size(), antes);
    EXPECT_TRUE(e->modificado) << "a deleted drawing leaves the study unchanged";

    // An element deleted from the element list: its row's menu, "Delete"; the row goes and
    // Exit asks.
    e->listaAtores->adicionarImagem(nullptr, QStringLiteral("x"), 3, 0);
    while (janela->ui->lstAtores->count() < e->listaAtores->size())
        janela->ui->lstAtores->addItem("x");
    const int linhas = janela->ui->lstAtores->count();
    const int elementos = e->listaAtores->size();
    e->modificado = false;
    ASSERT_FALSE(saidaPerguntaSalvar(janela, perguntador));
    ASSERT_TRUE(escolherNoMenuDaLinha(janela->ui->lstAtores, elementos - 1, {"Excluir", "Delete"}));
    EXPECT_EQ(janela->ui->lstAtores->count(), linhas - 1);
    EXPECT_EQ(e->listaAtores->size(), elementos - 1);
    EXPECT_TRUE(saidaPerguntaSalvar(janela, perguntador)) << "a deleted element leaves the study unchanged";
    e->modificado = false;
}

// A landmark click shows the landmark in the slice pane before the 3-D window draws (a slow
// frame: a second click made while waiting for it must not find an empty pane), and the 3-D
// window draws once for the click, not once for the press and again for the release; with
// "apply the plane automatically" on and off.
TEST_F(FerramentasPanoramica, MarcoAparecePrimeiroEOQuadro3dEUmSoPorClique)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    QVTKOpenGLNativeWidget* tela = nullptr;
    CControleExame* e = abrirArcoNaJanela(janela, t.path() + "/marco", &tela);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    vtkRenderWindow* janela3d = janela->janela3d->janelaRender;
    ASSERT_NE(janela3d, nullptr);
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double z = axial->getPosicao();
    CPontosPST* grade = janela->build->getGradePontos();
    while (grade->registros.size() < 2)
        grade->adicionarPontosRegistro(1);
    janela->ui->btnPontos->click();
    ASSERT_EQ(ferramenta(), 6);

    // What happens after the click, in order: "2d" for a paint of the axial pane's widget,
    // "3d" for the start of a frame of the 3-D window.
    struct Ordem : QObject {
        QStringList passos;
        bool eventFilter(QObject*, QEvent* ev) override
        {
            if (ev->type() == QEvent::Paint)
                passos << "2d";
            return false;
        }
    } ordem;
    vtkNew<vtkCallbackCommand> inicio3d;
    inicio3d->SetClientData(&ordem.passos);
    inicio3d->SetCallback([](vtkObject*, unsigned long, void* dados, void*) {
        *static_cast<QStringList*>(dados) << "3d";
    });

    const struct {
        bool aplicarPlano;
        double x, y;
    } casos[] = {{false, CX - 5, CY + 3}, {true, CX + 4, CY - 6}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(casos[i].aplicarPlano ? "plane applied" : "plane not applied");
        janela->ui->actionAplicar_Plano_automaticamente->setChecked(casos[i].aplicarPlano);
        e->conjuntoCortes->indicePontoAtual = i;
        const int marcadosAntes = e->pontosMarcados->desenhos.size();
        QCoreApplication::processEvents();
        ordem.passos.clear();
        tela->installEventFilter(&ordem);
        const unsigned long observador = janela3d->AddObserver(vtkCommand::StartEvent, inicio3d);

        clique(tela, pontoTela(axial, tela, casos[i].x, casos[i].y, z));
        // The landmark is placed by the click itself.
        ASSERT_EQ(e->pontosMarcados->desenhos.size(), marcadosAntes + 1);
        EXPECT_NEAR(e->pontosMarcados->desenhos.last()->x1, casos[i].x, 0.6);
        EXPECT_NEAR(e->pontosMarcados->desenhos.last()->y1, casos[i].y, 0.6);
        // Until the 3-D frame comes (a deadline only for a hang), then whatever was left queued.
        QElapsedTimer prazo;
        prazo.start();
        while (!ordem.passos.contains("3d") && prazo.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        tela->removeEventFilter(&ordem);
        janela3d->RemoveObserver(observador);

        const QString passos = ordem.passos.join(' ');
        EXPECT_EQ(ordem.passos.count("3d"), 1) << passos.toStdString();
        const int primeiro2d = ordem.passos.indexOf("2d");
        ASSERT_GE(primeiro2d, 0) << "the axial pane was not painted: " << passos.toStdString();
        EXPECT_LT(primeiro2d, ordem.passos.indexOf("3d")) << passos.toStdString();
    }
    janela->ui->actionAplicar_Plano_automaticamente->setChecked(false);
}

// The area of a closed curve is the area of the outline drawn through the clicked points:
// eight clicks on a circle of 10 mm give a round outline of about pi r^2 (the polygon of the
// clicks would be 10 % less). Closing the curve is a change to the study.
TEST_F(FerramentasPanoramica, AreaDaCurvaFechadaEADoContornoDesenhado)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    QVTKOpenGLNativeWidget* tela = nullptr;
    CControleExame* e = abrirArcoNaJanela(janela, t.path() + "/area", &tela);
    ASSERT_NE(e, nullptr);
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double z = axial->getPosicao();
    janela->ui->btnDesenhar->click();
    ASSERT_EQ(ferramenta(), 4);
    const double r = 10.0;
    const int n = 8;
    // Off the slice lines through the centre (a press near them moves the slices).
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * (k + 0.5) / n;
        clique(tela, pontoTela(axial, tela, CX + r * std::cos(a), CY + r * std::sin(a), z));
    }
    int indice = -1;
    for (int i = 0; i < e->listaAtores->size(); ++i)
        if (e->listaAtores->at(i)->curva && e->listaAtores->at(i)->curva->itens->size() == n)
            indice = i;
    ASSERT_GE(indice, 0) << "no curve of the clicks";
    ASSERT_LT(indice, janela->ui->lstAtores->count());
    e->modificado = false;
    ASSERT_FALSE(saidaPerguntaSalvar(janela, perguntador));
    // The element menu's "Close Curve", from a right click on the curve's row.
    ASSERT_TRUE(escolherNoMenuDaLinha(janela->ui->lstAtores, indice, {"Fechar Curva", "Close Curve", "Close curve"}));
    EXPECT_TRUE(saidaPerguntaSalvar(janela, perguntador)) << "closing a curve leaves the study unchanged";
    foto(janela, "area-curva");
    // Saved and opened again: the curve is closed and its area is that of the outline.
    ASSERT_TRUE(janela->salvar());
    liberarEstudo(janela);
    janela->abrirG(t.path() + "/area");
    e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    indice = -1;
    for (int i = 0; i < e->listaAtores->size(); ++i)
        if (e->listaAtores->at(i)->curva && e->listaAtores->at(i)->curva->itens->size() == n)
            indice = i;
    ASSERT_GE(indice, 0) << "no curve after reopening";
    EXPECT_TRUE(e->listaAtores->at(indice)->curva->fechado);
    const double area = e->listaAtores->calcularAreaCurva(indice);
    EXPECT_NEAR(area, M_PI * r * r, 0.01 * M_PI * r * r);

    // What the user reads: the element menu's "Show Measurements" puts the area beside the
    // curve on the axial pane, in mm2. It is the outline's area (pi r^2 within 1 %), well
    // above the area of the polygon of the clicks as reopened (shoelace formula), and the
    // same figure as the study's own.
    tela = janela->janelaAxial->janelaVTK;
    ASSERT_TRUE(escolherNoMenuDaLinha(janela->ui->lstAtores, indice, {"Mostrar Medida", "Show Measurements"}));
    vtkNew<DispositivoComTextos> dispositivo;
    desenharCom(tela, dispositivo);
    tela->renderWindow()->Render();
    double rotulo = -1;
    const QRegularExpression emMm2(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)mm2$"));
    for (const QString& texto : dispositivo->textos) {
        const QRegularExpressionMatch achado = emMm2.match(texto);
        if (achado.hasMatch())
            rotulo = achado.captured(1).toDouble();
    }
    ASSERT_GE(rotulo, 0) << "no area on the pane: " << dispositivo->textos.join(" | ").toStdString();
    EXPECT_NEAR(rotulo, M_PI * r * r, 0.01 * M_PI * r * r);
    const QList<CItemTemplate*>& cliques = *e->listaAtores->at(indice)->curva->itens;
    double dobro = 0;
    for (int k = 0; k < cliques.size(); ++k) {
        const CItemTemplate* a = cliques[k];
        const CItemTemplate* b = cliques[(k + 1) % cliques.size()];
        dobro += a->x * b->y - b->x * a->y;
    }
    const double poligono = std::fabs(dobro) / 2;
    EXPECT_NEAR(poligono, 0.5 * n * r * r * std::sin(2 * M_PI / n), 0.05 * poligono) << "the clicks moved";
    EXPECT_GT(rotulo, 1.05 * poligono) << "the pane shows the polygon of the clicks";
    const int casas = std::clamp(p->casasMedida, 0, 6);
    EXPECT_NEAR(rotulo, area, 0.5 * std::pow(10.0, -casas) + 1e-9);
    e->modificado = false;
}

// A measurement waiting for its label point (the click after the drag) never takes an
// unrelated click: a click without a drag makes no measurement, and Escape, another tool or
// a click on another pane ends the one waiting (an angle without its third point goes; a
// distance keeps its value at its second point).
TEST_F(FerramentasPanoramica, MedidaEsperandoRotuloNaoPegaCliqueAlheio)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    registrarJanela("frmSelMedida", {});
    QVTKOpenGLNativeWidget* tela = nullptr;
    CControleExame* e = abrirArcoNaJanela(janela, t.path() + "/rotulo", &tela);
    ASSERT_NE(e, nullptr);
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double z = axial->getPosicao();
    QVTKOpenGLNativeWidget* coronal = janela->janelaCoronal->janelaVTK;
    ASSERT_NE(coronal, nullptr);
    const QPoint meioCoronal(coronal->width() / 2, coronal->height() / 2);
    CMedidas* m = e->conjuntoCortes->medidas;
    // The angle style of the catalogue: the value waits for the label click.
    e->medidaAtual->lincar = true;
    e->medidaAtual->sufixo = QString(QChar(0x00B0));
    janela->ui->btnMedida->click();
    ASSERT_EQ(ferramenta(), 1);
    const QPoint a = pontoTela(axial, tela, CX - 6, CY - 6, z), b = pontoTela(axial, tela, CX + 6, CY - 6, z),
                 c = pontoTela(axial, tela, CX + 6, CY + 4, z);
    const int antes = m->medidas.size();

    // An angle whose first two clicks coincide: nothing is left waiting.
    clique(tela, a);
    EXPECT_EQ(m->medidas.size(), antes);
    // A whole angle: drag, then the label click.
    arrastar(tela, a, b);
    ASSERT_EQ(m->medidas.size(), antes + 1);
    CDesenho2d* feita = m->medidas.last();
    clique(tela, c);
    EXPECT_NEAR(feita->lnkX, CX + 6, 0.6);
    EXPECT_NEAR(feita->lnkY, CY + 4, 0.6);
    const double lnk[3] = {feita->lnkX, feita->lnkY, feita->lnkZ};
    auto intacta = [&] {
        return m->medidas.contains(feita) && feita->lnkX == lnk[0] && feita->lnkY == lnk[1] && feita->lnkZ == lnk[2];
    };

    // An angle left waiting, then a click on another pane: it ends, the click takes nothing.
    arrastar(tela, b, a);
    ASSERT_EQ(m->medidas.size(), antes + 2);
    clique(coronal, meioCoronal);
    EXPECT_EQ(m->medidas.size(), antes + 1);
    EXPECT_TRUE(intacta());
    // Then a click back on the first pane is no label point of anything.
    clique(tela, c);
    EXPECT_EQ(m->medidas.size(), antes + 1);
    EXPECT_TRUE(intacta());

    // Escape ends the one waiting.
    arrastar(tela, b, a);
    ASSERT_EQ(m->medidas.size(), antes + 2);
    tecla(tela, Qt::Key_Escape);
    EXPECT_EQ(m->medidas.size(), antes + 1);
    clique(tela, c);
    EXPECT_EQ(m->medidas.size(), antes + 1);

    // Another tool ends it.
    arrastar(tela, b, a);
    ASSERT_EQ(m->medidas.size(), antes + 2);
    janela->ui->btnNavegar->click();
    EXPECT_EQ(m->medidas.size(), antes + 1);
    EXPECT_TRUE(intacta());

    // A distance left waiting keeps its line, its value at its second point.
    e->medidaAtual->sufixo.clear();
    janela->ui->btnMedida->click();
    arrastar(tela, b, a);
    ASSERT_EQ(m->medidas.size(), antes + 2);
    CDesenho2d* distancia = m->medidas.last();
    clique(coronal, meioCoronal);
    ASSERT_EQ(m->medidas.size(), antes + 2);
    EXPECT_EQ(distancia->lnkX, distancia->x2);
    EXPECT_EQ(distancia->lnkY, distancia->y2);
    EXPECT_TRUE(intacta());
    e->modificado = false;
}

// A distance measured on a cross-section with the measurement button is in millimetres: a
// drag across a tile reads the distance that the tile's own samples give (its number of
// samples times the pane's sampling step, against the series' spacing), not the pane's
// sample count.
// The arch test's study in the shown window with its panoramic and cross-sections: the
// upper-arch protocol chosen and the arch drawn with the mouse on the axial pane.
static CConjuntoJanelas* abrirPanoramicaNaJanela(VUXQuilm* janela, const QString& pasta, CControleExame** exame)
{
    QVTKOpenGLNativeWidget* tela = nullptr;
    CControleExame* e = abrirArcoNaJanela(janela, pasta, &tela);
    *exame = e;
    if (!e)
        return nullptr;
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double z = axial->getPosicao();
    janela->ui->cmbObliquos->setCurrentIndex(janela->ui->cmbObliquos->findData(1));
    if (!aguardarTela(tela))
        return nullptr;
    QList<QPoint> pontos;
    for (int grau = 10; grau <= 170; grau += 32) {
        const double r = grau * M_PI / 180.0;
        pontos << pontoTela(axial, tela, CX + RAIO * std::cos(r), CY - RAIO * std::sin(r), z);
    }
    for (const QPoint& ponto : pontos)
        clique(tela, ponto);
    evento(tela, QEvent::MouseButtonDblClick, pontos.last());
    evento(tela, QEvent::MouseButtonRelease, pontos.last());
    if (!aguardarTela(janela))
        return nullptr;
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(e);
    if (!janelas || janela->ui->widCortes->isHidden())
        return nullptr;
    janelas->renderizar();
    janela->janelaCortes->janelaVTK->renderWindow()->Render();
    janela->janelaPan->janelaVTK->renderWindow()->Render();
    return janelas;
}

// The widget point of a world point of a pane.
static QPoint pontoPainel(CFatias* painel, QWidget* w, double x, double y, double z)
{
    vtkRenderer* ren = painel->getRenderer();
    ren->SetWorldPoint(x, y, z, 1);
    ren->WorldToDisplay();
    double d[3];
    ren->GetDisplayPoint(d);
    const double k = w->devicePixelRatioF();
    return QPoint(int(std::lround(d[0] / k)), int(std::lround((ren->GetSize()[1] - d[1]) / k)));
}

// The world bounds of the tile `n` (in the pane's order) of the cross-section pane, and its
// picture.
static vtkImageData* tileDosCortes(CFatias* X, int n, double b[6])
{
    vtkAssembly* m = X->getMontagem();
    if (!m)
        return nullptr;
    m->GetParts()->InitTraversal();
    vtkImageSlice* fatia = nullptr;
    for (int i = 0; i <= n; ++i)
        fatia = vtkImageSlice::SafeDownCast(m->GetParts()->GetNextProp3D());
    if (!fatia)
        return nullptr;
    fatia->GetBounds(b);
    return vtkImageData::SafeDownCast(fatia->GetMapper()->GetInputDataObject(0, 0));
}

TEST_F(FerramentasPanoramica, DistanciaNoCorteEmMilimetros)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    registrarJanela("frmSelMedida", {});
    CControleExame* e = nullptr;
    CConjuntoJanelas* janelas = abrirPanoramicaNaJanela(janela, t.path() + "/cortes", &e);
    ASSERT_NE(janelas, nullptr);
    CFatias* X = janelas->getPainelCortes();
    QVTKOpenGLNativeWidget* cortes = janela->janelaCortes->janelaVTK;
    ASSERT_TRUE(X && cortes);

    // The first tile's picture: its width in samples and the pane's sampling step give its
    // width in millimetres; the pane draws it that wide.
    vtkImageData* tile = nullptr;
    vtkImageSlice* fatia = nullptr;
    if (vtkAssembly* m = X->getMontagem()) {
        m->GetParts()->InitTraversal();
        fatia = vtkImageSlice::SafeDownCast(m->GetParts()->GetNextProp3D());
        if (fatia)
            tile = vtkImageData::SafeDownCast(fatia->GetMapper()->GetInputDataObject(0, 0));
    }
    ASSERT_NE(tile, nullptr);
    int ext[6];
    tile->GetExtent(ext);
    double b[6];
    fatia->GetBounds(b);
    const double larguraMm = (ext[1] - ext[0]) * 0.25;   // the cross-sections' sampling step
    EXPECT_NEAR(b[1] - b[0], larguraMm, 0.3) << "the tile is not drawn at its size in mm";

    // A drag across the middle of that tile, 8 mm of the picture, its value placed below it
    // (the catalogue's style: the value waits for the label click).
    e->medidaAtual->lincar = true;
    janela->ui->btnMedida->click();
    ASSERT_EQ(ferramenta(), 1);
    CMedidas* medidas = janelas->getMedidas();
    const int antes = medidas->medidas.size();
    vtkRenderer* ren = X->getRenderer();
    auto noPainel = [&](double x, double y) {
        ren->SetWorldPoint(x, y, 0, 1);
        ren->WorldToDisplay();
        double d[3];
        ren->GetDisplayPoint(d);
        const double k = cortes->devicePixelRatioF();
        return QPoint(int(std::lround(d[0] / k)), int(std::lround((ren->GetSize()[1] - d[1]) / k)));
    };
    const double cy = (b[2] + b[3]) / 2, cx = (b[0] + b[1]) / 2;
    const QPoint a = noPainel(cx - 4, cy), c = noPainel(cx + 4, cy);
    arrastar(cortes, a, c);
    ASSERT_EQ(medidas->medidas.size(), antes + 1);
    const CDesenho2d* d = medidas->medidas.last();
    const double valor = std::sqrt(std::pow(d->x2 - d->x, 2) + std::pow(d->y2 - d->y, 2) + std::pow(d->z2 - d->z, 2));
    EXPECT_NEAR(valor, 8.0, 0.4);
    EXPECT_EQ(d->lado, 8);
    clique(cortes, noPainel(cx + 6, cy - 6));
    EXPECT_NEAR(d->lnkX - d->x, 10.0, 0.4);
    foto(janela, "corte-medida");
    e->modificado = false;
}

// An arch begun with a stray click after choosing a protocol and left there (one point) is
// no element of the saved study: after saving and reopening, no curve of fewer than two
// points comes back.
TEST_F(FerramentasPanoramica, ArcoAbandonadoNaoESalvo)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    QVTKOpenGLNativeWidget* tela = nullptr;
    const QString pasta = t.path() + "/abandonado";
    CControleExame* e = abrirArcoNaJanela(janela, pasta, &tela);
    ASSERT_NE(e, nullptr);
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double z = axial->getPosicao();
    janela->ui->cmbObliquos->setCurrentIndex(janela->ui->cmbObliquos->findData(2));
    ASSERT_EQ(ferramenta(), 4);
    ASSERT_TRUE(aguardarTela(tela));
    auto curtas = [](CControleExame* x) {
        int n = 0;
        for (const CAtor* a : *x->listaAtores)
            n += a->curva && a->curva->itens->size() < 2;
        return n;
    };
    const int antes = curtas(e);
    clique(tela, pontoTela(axial, tela, CX + 5, CY - 9, z));
    clique(tela, pontoTela(axial, tela, CX + 5, CY - 9, z));
    ASSERT_GT(curtas(e), antes) << "the stray click made no curve";
    ASSERT_TRUE(janela->salvar());
    e->modificado = false;
    liberarEstudo(janela);
    janela->abrirG(pasta);
    ASSERT_NE(janela->controleExame, nullptr);
    EXPECT_EQ(curtas(janela->controleExame), 0) << "an abandoned arch was saved";
    janela->controleExame->modificado = false;
}

namespace {

// The pixels of a render window in a colour (each channel within 40 of it), counted over the
// whole window as the test draws it (VTK's buffer: the scene only, not the display).
int pixelsDaCor(vtkRenderWindow* rw, int cor)
{
    rw->Render();
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(rw);
    captura->SetInputBufferTypeToRGB();
    captura->ReadFrontBufferOff();
    captura->Update();
    vtkImageData* figura = captura->GetOutput();
    int d[3];
    figura->GetDimensions(d);
    const int r = (cor >> 16) & 0xff, g = (cor >> 8) & 0xff, b = cor & 0xff;
    int n = 0;
    for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x) {
            const auto* px = static_cast<unsigned char*>(figura->GetScalarPointer(x, y, 0));
            n += std::abs(px[0] - r) <= 40 && std::abs(px[1] - g) <= 40 && std::abs(px[2] - b) <= 40;
        }
    return n;
}

} // namespace

// A canal traced with the canal button and clicks on the panoramic pane is drawn at once, in
// its colour, on the panoramic and on the cross-section through it; saved and reopened, it is
// drawn on its own arch's panoramic and not across the panoramic of the other arch, drawn at
// another height.
TEST_F(FerramentasPanoramica, CanalTracadoNaPanoramica)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    registrarJanela("frmSelMedida", {});
    QVTKOpenGLNativeWidget* tela = nullptr;
    const QString pasta = t.path() + "/canal";
    CControleExame* e = abrirArcoNaJanela(janela, pasta, &tela);
    ASSERT_NE(e, nullptr);
    // The upper arch high in the bone, the lower arch 12 mm below it and 7 mm further in,
    // beyond the half thickness of the upper arch's panoramic (6 mm).
    desenharArco(tela, 1, 24, RAIO);
    ASSERT_FALSE(HasFatalFailure());
    desenharArco(tela, 2, 12, RAIO - 7);
    ASSERT_FALSE(HasFatalFailure());
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(e);
    ASSERT_NE(janelas, nullptr);
    ASSERT_FALSE(janela->ui->widPan->isHidden());
    QVTKOpenGLNativeWidget* pan = janela->janelaPan->janelaVTK;
    QVTKOpenGLNativeWidget* cortes = janela->janelaCortes->janelaVTK;
    ASSERT_TRUE(pan && cortes);
    janelas->renderizar();

    // The canal button, then four clicks across the middle of the panoramic pane.
    const int cor = e->estiloCanal->cor & 0xFFFFFF;
    ASSERT_EQ(cor, 0xFF0000);
    const int elementos = e->listaAtores->size();
    const int antesPan = pixelsDaCor(pan->renderWindow(), cor);
    janela->ui->btnCanal->click();
    ASSERT_EQ(ferramenta(), 4);
    // Across the middle of the panoramic's picture (the arch runs along world z), from a fifth
    // to four fifths of its length.
    ASSERT_NE(janelas->getPainelPanoramico()->getImagemSlice(), nullptr);
    for (int k = 0; k < 4; ++k)
        clique(pan, pontoNaPanoramica(janelas, pan, 0.2 + 0.2 * k, 0.5));
    ASSERT_EQ(e->listaAtores->size(), elementos + 1) << "no canal element";
    CAtor* canal = e->listaAtores->at(elementos);
    ASSERT_TRUE(canal->curva);
    EXPECT_EQ(canal->curva->itens->size(), 4);
    EXPECT_EQ(canal->cor & 0xFFFFFF, cor) << "the canal is not in its colour";
    EXPECT_TRUE(e->modificado);
    janelas->renderizar();
    foto(janela, "canal-tracado");
    const int naPan = pixelsDaCor(pan->renderWindow(), cor);
    EXPECT_GT(naPan, antesPan + 200) << "the canal is not drawn on the panoramic";
    EXPECT_GT(pixelsDaCor(cortes->renderWindow(), cor), 20) << "the canal is not drawn on the cross-section";

    // The canal button pressed again: the next click starts another canal.
    janela->ui->btnCanal->click();
    clique(pan, QPoint(pan->width() / 2, pan->height() / 3));
    EXPECT_EQ(e->listaAtores->size(), elementos + 2) << "the second canal went on the first";
    EXPECT_EQ(canal->curva->itens->size(), 4);

    // Saved and reopened: on its own arch's panoramic, not on the other's.
    ASSERT_TRUE(janela->salvar());
    e->modificado = false;
    liberarEstudo(janela);
    janela->abrirG(pasta);
    e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    auto mostrarArco = [&](int protocolo) {
        janela->ui->cmbObliquos->setCurrentIndex(0);
        janela->ui->cmbObliquos->setCurrentIndex(janela->ui->cmbObliquos->findData(protocolo));
        if (!aguardarTela(janela))
            return false;
        janelas = CConjuntoJanelas::doExame(e);
        if (janelas)
            janelas->renderizar();
        return janelas && !janela->ui->widPan->isHidden();
    };
    ASSERT_TRUE(mostrarArco(2));
    pan = janela->janelaPan->janelaVTK;
    foto(janela, "canal-reaberto-seu-arco");
    EXPECT_GT(pixelsDaCor(pan->renderWindow(), cor), 200) << "the canal is not drawn on its arch's panoramic";
    ASSERT_TRUE(mostrarArco(1));
    pan = janela->janelaPan->janelaVTK;
    foto(janela, "canal-reaberto-outro-arco");
    EXPECT_LT(pixelsDaCor(pan->renderWindow(), cor), 50) << "the canal is drawn across the other arch's panoramic";
    e->modificado = false;
}

namespace {

// The items of a saved panoramic drawing list, as the program reads them back.
QList<CDesenho2d*> desenhosSalvos(const QString& arquivo)
{
    QList<CDesenho2d*> lidos;
    CImpressaoPST().lerDesenhos(QFile::encodeName(arquivo), lidos);
    return lidos;
}

// Items whose two points coincide: nothing to see, nothing to measure.
int deTamanhoZero(const QList<CDesenho2d*>& lista)
{
    int n = 0;
    for (const CDesenho2d* d : lista)
        n += d->x == d->x2 && d->y == d->y2 && d->z == d->z2;
    return n;
}

} // namespace

// The curve tool on the panoramic pane: with the toolbar's curve button a click is no
// drawing and a drag is a two-point item; with the canal button a click adds the canal's
// point. Saved and reopened, the panoramic's drawing list holds no item of zero size.
TEST_F(FerramentasPanoramica, CurvaNaPanoramicaNaoDeixaDesenhoDeTamanhoZero)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    registrarJanela("frmSelMedida", {});
    QVTKOpenGLNativeWidget* tela = nullptr;
    const QString pasta = t.path() + "/curva-pan";
    CControleExame* e = abrirArcoNaJanela(janela, pasta, &tela);
    ASSERT_NE(e, nullptr);
    desenharArco(tela, 1, FATIA_ARCO, RAIO);
    ASSERT_FALSE(HasFatalFailure());
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(e);
    ASSERT_NE(janelas, nullptr);
    ASSERT_FALSE(janela->ui->widPan->isHidden());
    QVTKOpenGLNativeWidget* pan = janela->janelaPan->janelaVTK;
    ASSERT_NE(pan, nullptr);
    janelas->renderizar();
    ASSERT_NE(janelas->getPainelPanoramico()->getImagemSlice(), nullptr);
    CMedidas* medidas = janelas->getMedidas();
    const int antes = medidas->medidas.size();

    // The toolbar's curve button, then eight clicks along the panoramic: no drawing.
    janela->ui->btnDesenhar->click();
    ASSERT_EQ(ferramenta(), 4);
    for (int k = 0; k < 8; ++k)
        clique(pan, pontoNaPanoramica(janelas, pan, 0.1 + 0.1 * k, 0.5));
    EXPECT_EQ(medidas->medidas.size(), antes) << "a click on the panoramic left a drawing";
    // Each click put the cross-sections there: a click in their range grabs the range.
    clique(pan, pontoNaPanoramica(janelas, pan, 0.8, 0.5));
    EXPECT_EQ(medidas->medidas.size(), antes) << "a click in the cross-sections' range left a drawing";
    // A drag away from the cross-sections' range: one item of two points.
    arrastar(pan, pontoNaPanoramica(janelas, pan, 0.15, 0.4), pontoNaPanoramica(janelas, pan, 0.35, 0.6));
    ASSERT_EQ(medidas->medidas.size(), antes + 1) << "the drag made no item";
    EXPECT_EQ(medidas->medidas.last()->tipo, 12);
    EXPECT_EQ(deTamanhoZero(medidas->medidas), 0);

    // The canal button: each click adds the canal's point and leaves no drawing.
    const int elementos = e->listaAtores->size();
    janela->ui->btnCanal->click();
    for (int k = 0; k < 3; ++k)
        clique(pan, pontoNaPanoramica(janelas, pan, 0.3 + 0.2 * k, 0.5));
    ASSERT_EQ(e->listaAtores->size(), elementos + 1) << "no canal element";
    ASSERT_TRUE(e->listaAtores->at(elementos)->curva);
    EXPECT_EQ(e->listaAtores->at(elementos)->curva->itens->size(), 3);
    EXPECT_EQ(medidas->medidas.size(), antes + 1) << "a canal click left a drawing";

    // Saved: the file holds the dragged item and nothing of zero size.
    ASSERT_TRUE(janela->salvar());
    const QString arquivo = e->pastaProjeto + "/desenhos_pan.dat";
    QList<CDesenho2d*> salvos = desenhosSalvos(arquivo);
    EXPECT_EQ(salvos.size(), antes + 1);
    EXPECT_EQ(deTamanhoZero(salvos), 0) << "zero-size drawings in desenhos_pan.dat";
    qDeleteAll(salvos);

    // Reopened and the panoramic shown: the same.
    e->modificado = false;
    liberarEstudo(janela);
    janela->abrirG(pasta);
    e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    janela->ui->actionPanoramica->trigger();
    ASSERT_TRUE(aguardarTela(janela));
    janelas = CConjuntoJanelas::doExame(e);
    ASSERT_NE(janelas, nullptr);
    EXPECT_EQ(janelas->getMedidas()->medidas.size(), antes + 1);
    EXPECT_EQ(deTamanhoZero(janelas->getMedidas()->medidas), 0);
    foto(janela, "curva-pan-reaberta");
    e->modificado = false;
}

// The cross-sections' thickness set in their window's box is kept by a position recorded on
// the panoramic: saved, closed and reopened, the panoramic shown, a click on the position
// gives the cross-sections that thickness back and the box shows it, so that the next change
// of the bar (the spacing here) keeps it.
TEST_F(FerramentasPanoramica, EspessuraDosCortesVoltaComAPosicao)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    QVTKOpenGLNativeWidget* tela = nullptr;
    const QString pasta = t.path() + "/espessura-cortes";
    CControleExame* e = abrirArcoNaJanela(janela, pasta, &tela);
    ASSERT_NE(e, nullptr);
    desenharArco(tela, 1, FATIA_ARCO, RAIO);
    ASSERT_FALSE(HasFatalFailure());
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(e);
    ASSERT_NE(janelas, nullptr);
    ASSERT_FALSE(janela->ui->widCortes->isHidden());
    // Typed into the boxes of the cross-sections' bar, each ended with Return.
    auto digitar = [](QDoubleSpinBox* caixa, const char* valor) {
        ASSERT_NE(caixa, nullptr);
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, valor);
        QTest::keyClick(caixa, Qt::Key_Return);
    };
    digitar(janela->janelaCortes->cmbCortesEspessura, "3");
    ASSERT_EQ(janelas->getPainelCortes()->getEspessura(), 3.0);
    digitar(janela->janelaCortes->cmbPasso, "2");
    ASSERT_EQ(janelas->getPainelCortes()->espacamento, 2.0);
    ASSERT_EQ(janelas->getPainelCortes()->getEspessura(), 3.0);

    // Edit > Add position, its description dialog closed as it opened.
    naProximaJanelaModal([](QDialog* d) { QMetaObject::invokeMethod(d, "accept"); },
                         [&] { janela->ui->actionAddPosicao->trigger(); });
    CFases* posicao = e->faseAtual;
    ASSERT_TRUE(posicao && posicao->posicao && posicao->tipoElemento == 12);
    const int numero = posicao->numero;

    // The scanner's 2-D filter preset of the study gives the cross-sections no slab (as the
    // presets written for scanners do): showing the panoramic applies it.
    ASSERT_FALSE(e->nomeFiltro2d.isEmpty());
    const QString preset = ResolvedorCaminho::resolver(caminhoFiltroEstudo(e->nomeFiltro2d));
    {
        CFiltro2d filtro;
        if (QFileInfo::exists(preset))
            filtro.lerArquivo(preset);
        filtro.filtroPan.thickness = 12;
        filtro.filtroCortes.thickness = 0;
        QDir().mkpath(QFileInfo(preset).absolutePath());
        ASSERT_TRUE(filtro.salvarArquivo(preset));
    }

    ASSERT_TRUE(janela->salvar());
    e->modificado = false;
    liberarEstudo(janela);
    janela->abrirG(pasta);
    e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    janela->ui->actionPanoramica->trigger();
    ASSERT_TRUE(aguardarTela(janela));
    janelas = CConjuntoJanelas::doExame(e);
    ASSERT_NE(janelas, nullptr);

    QTreeWidgetItem* linha = linhaDaFase(janela->ui->tvwFases, numero);
    ASSERT_NE(linha, nullptr) << "the position's row did not come back";
    // Clicked with the mouse in the planning panel.
    {
        QTreeWidget* arvore = janela->ui->tvwFases;
        janela->ui->tabWidget->setCurrentWidget(janela->ui->tabPlanejamento);
        if (!arvore->isVisible())
            janela->ui->btnACCPlanejamento->click();
        ASSERT_TRUE(aguardarTela(janela));
        arvore->scrollToItem(linha);
        const QPoint ponto = arvore->visualItemRect(linha).center();
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
    }
    ASSERT_TRUE(aguardarTela(janela));
    EXPECT_EQ(janelas->getPainelCortes()->getEspessura(), 3.0);
    EXPECT_EQ(janela->janelaCortes->cmbCortesEspessura->value(), 3.0) << "the box does not show the thickness";
    // A change of the bar keeps the thickness the position gave.
    digitar(janela->janelaCortes->cmbPasso, "2");
    EXPECT_EQ(janelas->getPainelCortes()->espacamento, 2.0);
    EXPECT_EQ(janelas->getPainelCortes()->getEspessura(), 3.0) << "the next change of the bar lost the thickness";
    foto(janela, "espessura-cortes-posicao");
    e->modificado = false;
}

namespace {

// The grey a slice pane's last picture shows at a world point (the mean of its channels).
int cinzaNoPonto(CCorte2d* vista, QVTKOpenGLNativeWidget* tela, double x, double y, double z)
{
    vtkRenderer* r = vista->getRenderizador();
    r->SetWorldPoint(x, y, z, 1.0);
    r->WorldToDisplay();
    double d[3];
    r->GetDisplayPoint(d);
    vtkSmartPointer<vtkImageData> figura = capturarJanelaRgb(tela->renderWindow());
    int dim[3];
    figura->GetDimensions(dim);
    const int px = int(std::lround(d[0])), py = int(std::lround(d[1]));
    if (px < 0 || py < 0 || px >= dim[0] || py >= dim[1])
        return -1;
    const auto* c = static_cast<unsigned char*>(figura->GetScalarPointer(px, py, 0));
    return (c[0] + c[1] + c[2]) / 3;
}

} // namespace

// The panoramic's height line (the midline, movable) dragged with the mouse down past the
// picture and on beyond the pane: the height stops at the volume's edge, and the axial pane
// of the panoramic layout, which follows it, shows the volume's slice there (soft tissue away
// from the arch, the grey it showed at the arch's height; black beside the volume) instead
// of standing beyond the volume, black.
TEST_F(FerramentasPanoramica, AlturaArrastadaFicaNoVolume)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    QVTKOpenGLNativeWidget* tela = nullptr;
    CControleExame* e = abrirArcoNaJanela(janela, t.path() + "/altura-arrastada", &tela);
    ASSERT_NE(e, nullptr);
    desenharArco(tela, 1, FATIA_ARCO, RAIO);
    ASSERT_FALSE(HasFatalFailure());
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(e);
    ASSERT_NE(janelas, nullptr);
    ASSERT_FALSE(janela->ui->widPan->isHidden());
    ASSERT_FALSE(janela->ui->widAxi->isHidden()) << "no axial pane in the panoramic layout";
    ASSERT_TRUE(janelas->getTravado()) << "the midline is not movable";
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    CFatias* P = janelas->getPainelPanoramico();
    QVTKOpenGLNativeWidget* pan = janela->janelaPan->janelaVTK;
    ASSERT_TRUE(axial && P && pan && P->getImagemSlice());
    double v[6];
    e->getImagemAtual()->GetBounds(v);
    const double altura = axial->getPosicao();
    ASSERT_NEAR(altura, FATIA_ARCO, 0.5);
    ASSERT_NEAR(janelas->getCentroVertical(), altura, 1e-6);

    // Soft tissue inside the volume, away from the horseshoe and from the guide lines, and a
    // point beside the volume.
    const double dentro[][2] = {{4, 28}, {28, 28}, {4, 4}};
    ASSERT_TRUE(aguardarTela(janela));
    int tecido[3];
    for (int i = 0; i < 3; ++i) {
        tecido[i] = cinzaNoPonto(axial, tela, dentro[i][0], dentro[i][1], altura);
        ASSERT_GT(tecido[i], 30) << "the axial pane shows no soft tissue at the arch's height";
    }
    ASSERT_LT(cinzaNoPonto(axial, tela, -6, 16, altura), 10);

    // The height line, a quarter along the arch (away from the cursor line), pressed and
    // dragged down in steps to three pane heights below.
    double b[6];
    P->getImagemSlice()->GetBounds(b);
    const double ao = b[4] + 0.25 * (b[5] - b[4]);
    const QPoint inicio = pontoPainel(P, pan, 0, v[5] - janelas->getCentroVertical(), ao);
    evento(pan, QEvent::MouseMove, inicio);
    evento(pan, QEvent::MouseButtonPress, inicio);
    for (int k = 1; k <= 12; ++k)
        evento(pan, QEvent::MouseMove, inicio + QPoint(0, k * pan->height() / 4));
    evento(pan, QEvent::MouseButtonRelease, inicio + QPoint(0, 3 * pan->height()));
    ASSERT_TRUE(aguardarTela(janela));
    ASSERT_GT(janelas->getCentroVertical(), altura + 5) << "the drag did not move the height line";

    EXPECT_GE(axial->getPosicao(), v[4]);
    EXPECT_LE(axial->getPosicao(), v[5]) << "the axial slice stands beyond the volume";
    EXPECT_NEAR(axial->getPosicao(), v[5], 1e-6) << "the height did not stop at the volume's edge";
    EXPECT_EQ(janelas->getCentroVertical(), axial->getPosicao());
    ASSERT_NE(e->conjuntoCortes->getObliquoAtual(), nullptr);
    EXPECT_EQ(e->conjuntoCortes->getObliquoAtual()->alturaCorte, axial->getPosicao());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(cinzaNoPonto(axial, tela, dentro[i][0], dentro[i][1], axial->getPosicao()), tecido[i], 12)
            << "the axial pane does not show the volume at (" << dentro[i][0] << ", " << dentro[i][1] << ")";
    EXPECT_LT(cinzaNoPonto(axial, tela, -6, 16, axial->getPosicao()), 10);
    foto(janela, "altura-arrastada");
    e->modificado = false;
}

// A protocol's stored height beyond the volume (a plan saved while the midline could be
// dragged past it, or written elsewhere): reopened, the panoramic shown from the View menu,
// the axial pane stands at the volume's edge and shows it, not beyond it, black.
TEST_F(FerramentasPanoramica, AlturaGuardadaForaDoVolume)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    QVTKOpenGLNativeWidget* tela = nullptr;
    const QString pasta = t.path() + "/altura-guardada";
    CControleExame* e = abrirArcoNaJanela(janela, pasta, &tela);
    ASSERT_NE(e, nullptr);
    desenharArco(tela, 1, FATIA_ARCO, RAIO);
    ASSERT_FALSE(HasFatalFailure());
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double altura = axial->getPosicao();
    // Soft tissue away from the horseshoe, as the pane shows it at the arch's height.
    ASSERT_TRUE(aguardarTela(janela));
    const int tecido = cinzaNoPonto(axial, tela, 4, 28, altura);
    ASSERT_GT(tecido, 30);
    ASSERT_TRUE(janela->salvar());
    e->modificado = false;
    liberarEstudo(janela);

    // The protocols' heights in the saved plan set 150 mm above the 60 mm of the volume.
    const QString plano = pasta + "_imagens/paciente.plan";
    QFile arquivo(QFileInfo::exists(plano) ? plano : pasta + "/paciente.plan");
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(arquivo.readAll());
    arquivo.close();
    const int antes = xml.count("<alturaCorte>");
    xml.replace(QRegularExpression("<alturaCorte>[^<]*[1-9][^<]*</alturaCorte>"), "<alturaCorte>210</alturaCorte>");
    ASSERT_GT(antes, 0);
    ASSERT_TRUE(xml.contains("<alturaCorte>210</alturaCorte>")) << "no protocol height in the plan";
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(xml.toUtf8());
    arquivo.close();

    janela->abrirG(pasta);
    e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    janela->ui->actionPanoramica->trigger();
    ASSERT_TRUE(aguardarTela(janela));
    ASSERT_FALSE(janela->ui->widPan->isHidden());
    axial = e->conjuntoCortes->getCorteAxial();
    tela = janela->janelaAxial->janelaVTK;
    double v[6];
    e->getImagemAtual()->GetBounds(v);
    EXPECT_LE(axial->getPosicao(), v[5]) << "the axial slice stands beyond the volume";
    EXPECT_GE(axial->getPosicao(), v[4]);
    EXPECT_NEAR(cinzaNoPonto(axial, tela, 4, 28, axial->getPosicao()), tecido, 12)
        << "the axial pane does not show the volume";
    foto(janela, "altura-guardada");
    e->modificado = false;
}

// A study opened in place after another (the "don't close" setting, on in these tests): the
// first study's arch, drawn, saved and read again with that study, is no element of the
// second study, nor of the plan saved with it.
TEST_F(FerramentasPanoramica, SegundoEstudoNoLugarSemOsElementosDoPrimeiro)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    QVTKOpenGLNativeWidget* tela = nullptr;
    const QString primeiro = t.path() + "/primeiro";
    CControleExame* e = abrirArcoNaJanela(janela, primeiro, &tela);
    ASSERT_NE(e, nullptr);
    desenharArco(tela, 1, FATIA_ARCO, RAIO);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(curvasComPontos(e, 6), 1);
    ASSERT_TRUE(janela->salvar());
    e->modificado = false;
    liberarEstudo(janela);
    janela->abrirG(primeiro);
    e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(curvasComPontos(e, 6), 1) << "the first study's arch did not come back";
    e->modificado = false;

    // File > Open of the second study, the first one open.
    const QString segundo = t.path() + "/segundo";
    escreverSerieArco(segundo);
    janela->abrirG(segundo);
    CControleExame* b = janela->controleExame;
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, e);
    ASSERT_EQ(b->pastaExame, segundo);
    int curvas = 0;
    for (const CAtor* x : *b->listaAtores)
        curvas += x->curva != nullptr;
    EXPECT_EQ(curvas, 0) << "the second study shows the first study's elements";
    ASSERT_TRUE(janela->salvar());
    CPlanejamento salvo(false);
    ASSERT_TRUE(salvo.lerXml(b->pastaProjeto + "/paciente.plan").isEmpty());
    int salvos = 0;
    for (const CFases* f : salvo.fases)
        salvos += f->atores.size();
    EXPECT_EQ(salvos, 0) << "the second study's plan holds the first study's elements";
    b->modificado = false;
}

// The 3-D view's background is the black-to-dark-blue gradient at the first open of a study
// and again when it is opened a second time (the display design written at the first open
// keeps it).
TEST_F(FerramentasPanoramica, FundoDegradeNaPrimeiraENaSegundaAbertura)
{
    QFile::remove(p->caminhoDados(QStringLiteral("design.shw")));
    const QString pasta = t.path() + "/fundo";
    QVTKOpenGLNativeWidget* tela = nullptr;
    CControleExame* e = abrirArcoNaJanela(janela, pasta, &tela);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->volume3d && e->volume3d->renderer);
    auto fundo = [](vtkRenderer* r) {
        double a[3], b[3];
        r->GetBackground(a);
        r->GetBackground2(b);
        return std::make_tuple(bool(r->GetGradientBackground()), a[0] + a[1] + a[2], b[2]);
    };
    EXPECT_EQ(fundo(e->volume3d->renderer), std::make_tuple(true, 0.0, 0.5)) << "first open";
    e->modificado = false;
    liberarEstudo(janela);
    janela->abrirG(pasta);
    e = janela->controleExame;
    ASSERT_TRUE(e && e->volume3d && e->volume3d->renderer);
    EXPECT_EQ(fundo(e->volume3d->renderer), std::make_tuple(true, 0.0, 0.5)) << "second open";
    e->modificado = false;
}

// The angle at b of the points a, b, c (degrees).
static double anguloEm(const double a[3], const double b[3], const double c[3])
{
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = a[k] - b[k];
        v[k] = c[k] - b[k];
    }
    const double nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double nv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return std::acos((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (nu * nv)) * 180.0 / M_PI;
}

// Distances and angles measured with the measurement button on a cross-section are in the
// tile's millimetres whatever tool was in use before (navigation, the curve tool): the pane
// takes its window back from the slice view that those tools put there. The camera button's
// real-size picture then draws the measurement on the tile where it was made.
TEST_F(FerramentasPanoramica, MedidasNoCorteEmMilimetrosDepoisDeOutraFerramenta)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    registrarJanela("frmSelMedida", {});
    CControleExame* e = nullptr;
    CConjuntoJanelas* janelas = abrirPanoramicaNaJanela(janela, t.path() + "/cortes2", &e);
    ASSERT_NE(janelas, nullptr);
    CFatias* X = janelas->getPainelCortes();
    QVTKOpenGLNativeWidget* cortes = janela->janelaCortes->janelaVTK;
    // The third tile: drawn at its size in millimetres (its samples times the pane's step).
    double b[6];
    vtkImageData* tile = tileDosCortes(X, 2, b);
    ASSERT_NE(tile, nullptr);
    int ext[6];
    tile->GetExtent(ext);
    EXPECT_NEAR(b[1] - b[0], (ext[1] - ext[0]) * 0.25, 0.3);
    EXPECT_NEAR(b[3] - b[2], (ext[3] - ext[2]) * 0.25, 0.3);
    const double cx = (b[0] + b[1]) / 2, cy = (b[2] + b[3]) / 2;
    CMedidas* medidas = janelas->getMedidas();
    e->medidaAtual->lincar = true;
    e->medidaAtual->cores = {0xFF00FF};

    // A distance of 8 mm after navigation, another after the curve tool.
    for (QAbstractButton* antes : {static_cast<QAbstractButton*>(janela->ui->btnNavegar),
                                   static_cast<QAbstractButton*>(janela->ui->btnDesenhar)}) {
        SCOPED_TRACE(antes->objectName().toStdString());
        antes->click();
        janela->ui->btnMedida->click();
        ASSERT_EQ(ferramenta(), 1);
        const int n = medidas->medidas.size();
        arrastar(cortes, pontoPainel(X, cortes, cx - 4, cy, 0), pontoPainel(X, cortes, cx + 4, cy, 0));
        ASSERT_EQ(medidas->medidas.size(), n + 1) << "the measurement was not made by the pane";
        const CDesenho2d* d = medidas->medidas.last();
        EXPECT_NEAR(std::hypot(d->x2 - d->x, d->y2 - d->y), 8.0, 0.4);
        EXPECT_EQ(d->lado, 8);
        clique(cortes, pontoPainel(X, cortes, cx + 2, cy - 6, 0));
        EXPECT_NEAR(d->lnkY - d->y, -6.0, 0.4);
    }
    // The second of them is taken away; the first stays for the picture.
    medidas->medidaAtual = medidas->medidas.last();
    medidas->removerMedida(8);

    // An angle after navigation: its arms 8 mm and sqrt(45) mm, 63.4 degrees at the corner.
    janela->ui->btnNavegar->click();
    e->medidaAtual->sufixo = QString(QChar(0x00B0));
    e->medidaAtual->cores = {0x00FF00};
    janela->ui->btnMedida->click();
    const int n = medidas->medidas.size();
    arrastar(cortes, pontoPainel(X, cortes, cx - 4, cy + 8, 0), pontoPainel(X, cortes, cx + 4, cy + 8, 0));
    ASSERT_EQ(medidas->medidas.size(), n + 1);
    const CDesenho2d* g = medidas->medidas.last();
    clique(cortes, pontoPainel(X, cortes, cx + 1, cy + 14, 0));
    const double A[3] = {g->x, g->y, g->z}, B[3] = {g->x2, g->y2, g->z2}, C[3] = {g->lnkX, g->lnkY, g->lnkZ};
    EXPECT_NEAR(std::hypot(B[0] - A[0], B[1] - A[1]), 8.0, 0.4);
    EXPECT_NEAR(std::hypot(C[0] - B[0], C[1] - B[1]), std::sqrt(45.0), 0.4);
    EXPECT_NEAR(anguloEm(A, B, C), std::atan2(6.0, 3.0) * 180 / M_PI, 3.0);
    foto(janela, "corte-distancia-angulo");

    // The camera button: the tiles' picture at real size (the capture scale 2), framed on
    // the tiles; the distance's magenta lies on the third tile, 4 mm each side of its middle.
    medidas->medidaAtual = nullptr;
    e->pastaProjeto = t.path() + "/projeto";
    QDir().mkpath(e->pastaProjeto);
    double m[6];
    X->getMontagem()->GetBounds(m);
    janela->janelaCortes->btnSalvar->click();
    const QStringList fotos = QDir(e->pastaProjeto).entryList({"*.jpg"}, QDir::Files);
    ASSERT_EQ(fotos.size(), 1);
    QImage imagem(e->pastaProjeto + "/" + fotos.first());
    ASSERT_FALSE(imagem.isNull());
    const double x0 = m[0] - 0.25, x1 = m[1] + 0.25;
    auto coluna = [&](double x) { return (x - x0) / (x1 - x0) * imagem.width(); };
    // Its line: the longest run of magenta in a row, from 4 mm left to 4 mm right of the
    // tile's middle.
    int fora = 0, dentro = 0, primeira = -1, ultima = -1;
    for (int y = 0; y < imagem.height(); ++y) {
        int inicio = -1;
        for (int x = 0; x <= imagem.width(); ++x) {
            const QColor c = x < imagem.width() ? imagem.pixelColor(x, y) : QColor(Qt::black);
            const bool magenta = c.red() - c.green() > 50 && c.blue() - c.green() > 50;
            if (magenta) {
                ++((x < coluna(b[0]) || x > coluna(b[1])) ? fora : dentro);
                if (inicio < 0)
                    inicio = x;
            } else if (inicio >= 0) {
                if (x - inicio > ultima - primeira) {
                    primeira = inicio;
                    ultima = x - 1;
                }
                inicio = -1;
            }
        }
    }
    EXPECT_GT(dentro, 20) << "the distance is not drawn in the picture";
    EXPECT_EQ(fora, 0) << "the distance is drawn outside its tile";
    EXPECT_NEAR(primeira, coluna(cx - 4), 3.0);
    EXPECT_NEAR(ultima, coluna(cx + 4), 3.0);
    if (!qEnvironmentVariable("TAVUKO_FOTOS").isEmpty())
        QFile::copy(e->pastaProjeto + "/" + fotos.first(), qEnvironmentVariable("TAVUKO_FOTOS") + "/corte-captura.jpg");
    e->modificado = false;
}

// A bone height on a cross-section with the catalogue's linked style: its value stands
// where the label click put it, also when that click is over the neighbouring cross-section
// (left of the tile's own corner), and the pane shows the number there (its pixels change
// there against the same pane without measurements).
TEST_F(FerramentasPanoramica, AlturaNoCorteMostraOValorOndeORotuloFoiPosto)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    registrarJanela("frmSelMedida", {});
    CControleExame* e = nullptr;
    CConjuntoJanelas* janelas = abrirPanoramicaNaJanela(janela, t.path() + "/rotulo", &e);
    ASSERT_NE(janelas, nullptr);
    CFatias* X = janelas->getPainelCortes();
    QVTKOpenGLNativeWidget* cortes = janela->janelaCortes->janelaVTK;
    double b[6];
    ASSERT_NE(tileDosCortes(X, 2, b), nullptr);
    const double cx = (b[0] + b[1]) / 2, cy = (b[2] + b[3]) / 2;
    e->medidaAtual->lincar = true;
    e->medidaAtual->casas = 2;
    e->medidaAtual->sufixo = " mm";
    e->medidaAtual->cores = {0xFFFFFF};
    janela->ui->btnMedida->click();
    ASSERT_EQ(ferramenta(), 1);
    CMedidas* medidas = janelas->getMedidas();
    const int n = medidas->medidas.size();

    // Down the middle of the third tile, 8 mm; the label over the second tile, 4 mm left of
    // the third one's edge.
    arrastar(cortes, pontoPainel(X, cortes, cx, cy + 4, 0), pontoPainel(X, cortes, cx, cy - 4, 0));
    ASSERT_EQ(medidas->medidas.size(), n + 1);
    const CDesenho2d* d = medidas->medidas.last();
    EXPECT_EQ(d->lado, 8);
    const double rx = b[0] - 4, ry = cy;
    evento(cortes, QEvent::MouseMove, pontoPainel(X, cortes, rx + 6, ry, 0));
    const QPoint rotulo = pontoPainel(X, cortes, rx, ry, 0);
    clique(cortes, rotulo);
    EXPECT_NEAR(d->lnkX - d->x2, rx - cx, 0.4) << "the label is not where it was placed";
    EXPECT_NEAR(d->lnkY - d->y2, ry - (cy - 4), 0.4);

    vtkNew<DispositivoComTextos> dispositivo;
    desenharCom(cortes, dispositivo);
    cortes->renderWindow()->Render();
    const QString valor = QString::number(std::hypot(d->x2 - d->x, d->y2 - d->y), 'f', 2) + " mm";
    EXPECT_TRUE(dispositivo->textos.contains(valor)) << valor.toStdString() << " not in "
                                                     << dispositivo->textos.join(" | ").toStdString();

    // The pane's own picture around the label point, with and without the measurements.
    const double k = cortes->devicePixelRatioF();
    const int px = int(rotulo.x() * k), py = int((cortes->height() - rotulo.y()) * k);
    const auto trecho = [&] {
        vtkSmartPointer<vtkImageData> img = capturarJanelaRgb(cortes->renderWindow());
        std::vector<int> cinzas;
        for (int y = py - int(60 * k); y <= py + int(20 * k); ++y)
            for (int x = px - int(80 * k); x <= px + int(20 * k); ++x)
                cinzas.push_back(cinzaEm(img, x, y));
        return cinzas;
    };
    const std::vector<int> com = trecho();
    CPerfilExibicao* perfil = janelas->getPerfil();
    perfil->medidas = false;
    const std::vector<int> sem = trecho();
    perfil->medidas = true;
    int diferentes = 0;
    for (size_t i = 0; i < com.size(); ++i)
        diferentes += std::abs(com[i] - sem[i]) > 60;
    EXPECT_GT(diferentes, 40) << "no number drawn at the label point";
    foto(janela, "corte-altura-rotulo");
    e->modificado = false;
}

// On the panoramic pane a measurement is in millimetres along the arch and down the
// height: the pane shows the arch's length (the curve through the clicked arch points) and
// the window's height at their size, and a distance along the arch and an angle read in
// those millimetres.
TEST_F(FerramentasPanoramica, MedidasNaPanoramicaEmMilimetros)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    registrarJanela("frmSelMedida", {});
    CControleExame* e = nullptr;
    CConjuntoJanelas* janelas = abrirPanoramicaNaJanela(janela, t.path() + "/pan", &e);
    ASSERT_NE(janelas, nullptr);
    CFatias* P = janelas->getPainelPanoramico();
    QVTKOpenGLNativeWidget* pan = janela->janelaPan->janelaVTK;
    vtkImageSlice* fatia = P->getImagemSlice();
    ASSERT_NE(fatia, nullptr);
    double b[6];
    fatia->GetBounds(b);
    // The arch drawn: points on a circle of 11 mm from 10 to 170 degrees, the curve through
    // them a little longer than the chord polygon and shorter than the arc plus 10 %.
    const double arco = RAIO * (160.0 * M_PI / 180.0);
    EXPECT_GT(b[5] - b[4], 0.9 * arco);
    EXPECT_LT(b[5] - b[4], 1.1 * arco);
    EXPECT_NEAR(b[3] - b[2], P->altura > 0 ? P->altura : b[3] - b[2], 1.0);

    e->medidaAtual->lincar = true;
    e->medidaAtual->sufixo = QString(QChar(0x00B0));
    janela->ui->btnNavegar->click();
    janela->ui->btnMedida->click();
    CMedidas* medidas = janelas->getMedidas();
    const int n = medidas->medidas.size();
    const double zc = (b[4] + b[5]) / 2, yc = (b[2] + b[3]) / 2;
    // Corner at (zc + 6, yc), first arm 12 mm along the arch, second 4 mm along and 8 mm
    // down the height: 63.4 degrees.
    arrastar(pan, pontoPainel(P, pan, 0, yc, zc - 6), pontoPainel(P, pan, 0, yc, zc + 6));
    ASSERT_EQ(medidas->medidas.size(), n + 1);
    const CDesenho2d* g = medidas->medidas.last();
    EXPECT_EQ(g->lado, 4);
    clique(pan, pontoPainel(P, pan, 0, yc - 8, zc + 2));
    const double A[3] = {g->x, g->y, g->z}, B[3] = {g->x2, g->y2, g->z2}, C[3] = {g->lnkX, g->lnkY, g->lnkZ};
    EXPECT_NEAR(std::sqrt(std::pow(B[1] - A[1], 2) + std::pow(B[2] - A[2], 2)), 12.0, 0.4);
    EXPECT_NEAR(std::sqrt(std::pow(C[1] - B[1], 2) + std::pow(C[2] - B[2], 2)), std::sqrt(80.0), 0.4);
    EXPECT_NEAR(anguloEm(A, B, C), std::atan2(8.0, 4.0) * 180 / M_PI, 3.0);
    foto(janela, "panoramica-angulo");
    e->modificado = false;
}

// The panoramic pane's ruler keeps to the pane's edges: its ticks and labels lie along the
// left and bottom edges, none of its labels across the picture (the teeth of a panoramic lie
// along its bottom and top). What the ruler adds to the rendered pane stays within the
// longest tick of the edges.
TEST_F(FerramentasPanoramica, ReguaDaPanoramicaNaBorda)
{
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    CControleExame* e = nullptr;
    CConjuntoJanelas* janelas = abrirPanoramicaNaJanela(janela, t.path() + "/regua", &e);
    ASSERT_NE(janelas, nullptr);
    CPerfilExibicao* perfil = janelas->getPerfil();
    ASSERT_NE(perfil, nullptr);
    vtkRenderWindow* rw = janela->janelaPan->janelaVTK->renderWindow();
    // Drawn here by the test and read from VTK's buffer: the scene only.
    auto pixels = [&](bool regua) {
        perfil->regua = regua;
        rw->Render();
        vtkNew<vtkWindowToImageFilter> f;
        f->SetInput(rw);
        f->ReadFrontBufferOff();
        f->Update();
        vtkSmartPointer<vtkImageData> img = f->GetOutput();
        return img;
    };
    vtkSmartPointer<vtkImageData> sem = pixels(false), com = pixels(true);
    int d[3];
    com->GetDimensions(d);
    ASSERT_GT(d[0], 100);
    ASSERT_GT(d[1], 100);
    // The longest tick: 3 units times the capture magnification, twice on the panoramic.
    const int borda = int(3 * perfil->escala * 2 * 3) + 2;
    int maisDentro = 0, mudados = 0;
    for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x) {
            const auto* a = static_cast<unsigned char*>(sem->GetScalarPointer(x, y, 0));
            const auto* b = static_cast<unsigned char*>(com->GetScalarPointer(x, y, 0));
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
                continue;
            ++mudados;
            // The distance from the nearer of the left and bottom edges (display y up).
            maisDentro = std::max(maisDentro, std::min(x, y));
        }
    EXPECT_GT(mudados, 0) << "no ruler drawn";
    EXPECT_LE(maisDentro, borda) << "the ruler's labels lie inside the picture";
    foto(janela, "regua-panoramica");
    e->modificado = false;
}
