// The nine view windows of the main window built under the X server as the main window builds
// them, then attached to a study opened through the real exam controller: their controls,
// places, scroll bars, what the grabbed windows show, pinned and floating windows.
#include "CFormBuilder.h"
#include "support/LimiteTamanhoArquivo.h"
#include "AnotacoesSaida.h"
#include "CConjuntoJanelas.h"
#include "CFatias.h"
#include "CPerfilExibicao.h"
#include "IconesJanelaVista.h"
#include "myWidget.h"

#include "CContexto.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "GravacaoVolume.h"
#include "support/FakeJanelaPrincipal.h"
#include "support/FakePerguntador.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The main window as the view windows see it: it records what they ask of it.
class OuvinteJanelas : public FakeJanelaPrincipal
{
public:
    void setContainer(int lado) override { chamadas << QString("setContainer(%1)").arg(lado); }
    void contextMenuVTK(int lado) override { chamadas << QString("contextMenuVTK(%1)").arg(lado); }
};

// A 48 x 40 x 32 volume of spacing 1 with a bright ball in the middle.
vtkSmartPointer<vtkImageData> volumeBola()
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(48, 40, 32);
    img->SetSpacing(1, 1, 1);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int z = 0; z < 32; ++z)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                const int dx = x - 24, dy = y - 20, dz = z - 16;
                *p++ = short(dx * dx + dy * dy + dz * dz < 12 * 12 ? 3000 : -500);
            }
    return img;
}

// Pixels clearly brighter than the black bars and backgrounds.
int claros(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) > 60)
                ++n;
    return n;
}

} // namespace

class JanelasVista : public ::testing::Test
{
protected:
    struct Janela
    {
        int tipo;
        const char* nome;
        bool lados;
    };
    // The main window's nine windows, in the order it builds them.
    static constexpr Janela nove[9] = {{0, "3d", true},     {1, "Coro", false},  {2, "Sagi", false},
                                       {3, "Axi", false},   {4, "Pan", false},   {8, "Cortes", false},
                                       {103, "Axi2", false}, {203, "Axi3", false}, {101, "Sorriso", false}};

    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        ASSERT_TRUE(pasta.isValid());
        CParametros* p = CParametros::getInstancia();
        antigos = QStringList{p->pastaDados, p->pastaBase, p->arquivoIni, p->idioma};
        p->pastaDados = pasta.path() + "/dados/";
        p->pastaBase = pasta.path();
        p->arquivoIni = pasta.path() + "/Tavuko.ini";
        p->idioma = "pt-BR";
        p->valores.clear();
        QDir().mkpath(p->pastaDados);
        gContexto.setJanelaPrincipal(&ouvinte);
    }

    void TearDown() override
    {
        if (QGuiApplication::platformName() != "xcb")
            return;
        // The study goes first: its views hold the windows' render windows.
        controle.reset();
        CParametros* p = CParametros::getInstancia();
        ExameAberto::definir(nullptr);
        for (CFormBuilder* b : builders)
            if (b->janelaSolta && !b->janelaSolta->parent())
                delete b->janelaSolta;
        principal.reset();
        qDeleteAll(builders);
        builders.clear();
        p->pastaDados = antigos[0];
        p->pastaBase = antigos[1];
        p->arquivoIni = antigos[2];
        p->idioma = antigos[3];
        p->valores.clear();
        gContexto.setJanelaPrincipal(nullptr);
    }

    // The nine windows in nine containers of one shown window, like the main window's panes.
    void construir()
    {
        principal = std::make_unique<QWidget>();
        principal->resize(1500, 900);
        auto* grade = new QGridLayout(principal.get());
        grade->setSpacing(2);
        for (int i = 0; i < 9; ++i) {
            auto* c = new QWidget();
            c->setObjectName(QString("wid%1").arg(nove[i].nome));
            grade->addWidget(c, i / 3, i % 3);
            containers[nove[i].tipo] = c;
            auto* b = new CFormBuilder();
            builders << b;
            janelas[nove[i].tipo] = b;
            b->criarJanela(nove[i].tipo, nove[i].nome, c, nove[i].lados);
        }
        principal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    }

    // A generated study opened through the exam controller, then attached to every window.
    void abrirEstudo(vtkImageData* volume = nullptr)
    {
        controle = std::make_unique<CControleExame>();
        ExameAberto::definir(controle.get());
        const QString arquivo = pasta.path() + "/vol.dvux";
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(),
                                            volume ? vtkSmartPointer<vtkImageData>(volume) : volumeBola(), 0));
        ASSERT_TRUE(controle->abrirExame(QFile::encodeName(arquivo).constData(), 0))
            << controle->erroLeitura.toStdString();
        ASSERT_NE(controle->conjuntoCortes, nullptr);
        controle->ouvinte = &ouvinte;
        if (controle->listaAtores)
            controle->listaAtores->ouvinte = &ouvinte;
        for (CFormBuilder* b : builders)
            b->conectarExame();
        for (CFormBuilder* b : builders)
            b->renderizar();
        QApplication::processEvents();
    }

    // The controls of a top bar, left to right: (x, object name or class).
    static QList<QPair<int, QString>> topo(CFormBuilder* b)
    {
        QList<QPair<int, QString>> r;
        for (QWidget* w : b->wgBarraTopo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            r << qMakePair(w->x(), w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                                             : w->objectName());
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return r;
    }

    static QList<QPair<int, QString>> coluna(CFormBuilder* b)
    {
        QList<QPair<int, QString>> r;
        for (QToolButton* w : b->wgToolBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            r << qMakePair(w->y(), w->objectName());
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return r;
    }

    QTemporaryDir pasta;
    FakePerguntador perguntador;
    OuvinteJanelas ouvinte;
    QStringList antigos;
    std::unique_ptr<QWidget> principal;
    QList<CFormBuilder*> builders;
    std::map<int, CFormBuilder*> janelas;
    std::map<int, QWidget*> containers;
    std::unique_ptr<CControleExame> controle;
};

constexpr JanelasVista::Janela JanelasVista::nove[9];

TEST_F(JanelasVista, NoveJanelasComSuasBarras)
{
    construir();
    for (const Janela& j : nove) {
        CFormBuilder* b = janelas[j.tipo];
        const QString nome = QString("janelaVTK_%1").arg(j.tipo);
        auto* vtk = containers[j.tipo]->findChild<QVTKOpenGLNativeWidget*>(nome);
        ASSERT_NE(vtk, nullptr) << nome.toStdString();
        EXPECT_EQ(vtk, b->janelaVTK);
        EXPECT_TRUE(vtk->acceptDrops());
        EXPECT_EQ(b->janelaRender, vtk->renderWindow());
        EXPECT_EQ(b->tipo, j.tipo);
        EXPECT_EQ(b->nome, j.nome);
        EXPECT_EQ(b->container, containers[j.tipo]);
        EXPECT_EQ(b->tamIcone, 24);
        ASSERT_NE(b->sb, nullptr);
        EXPECT_EQ(b->sb->objectName(), "sb");
        EXPECT_EQ(b->sb->value(), 50);
        EXPECT_EQ(b->sb->orientation(), Qt::Vertical);
        EXPECT_EQ(b->wgBarraTopo->height(), 21);
        EXPECT_EQ(b->wgToolBar->width(), 24);
        // Before a study the top bar holds only the pin button and the prefix combo.
        const auto t = topo(b);
        ASSERT_EQ(t.size(), 2) << j.nome;
        EXPECT_EQ(t[0], qMakePair(0, QString("btnPin")));
        EXPECT_EQ(t[1], qMakePair(24, QString("cmbPrefixo")));
        EXPECT_EQ(b->cmbPrefixo->count(), 19);
        EXPECT_EQ(b->cmbPrefixo->currentText(), j.nome);
        // Every column button shows an icon.
        for (QToolButton* botao : b->wgToolBar->findChildren<QToolButton*>())
            EXPECT_FALSE(botao->icon().isNull()) << botao->objectName().toStdString();
    }
    // The 3-D window alone has a renderer of its own and the hidden side panels.
    EXPECT_EQ(janelas[0]->janelaRender->GetRenderers()->GetNumberOfItems(), 1);
    EXPECT_EQ(janelas[1]->janelaRender->GetRenderers()->GetNumberOfItems(), 0);
    EXPECT_EQ(janelas[0]->wEsquerda->parentWidget(), containers[0]);
    EXPECT_FALSE(janelas[0]->wEsquerda->isVisible());
    EXPECT_EQ(janelas[1]->wEsquerda->parentWidget(), nullptr);

    // The sagittal column, top to bottom, 28 pixels apart.
    const QList<QPair<int, QString>> sagital{{0, "btnSalvar"},     {28, "btnSalvarHD"}, {56, "btnPrintScreen"},
                                             {84, "btnExpandir"},  {112, "btnEspelhar"}, {140, "btnFatiar3d"},
                                             {168, "btnContexto"}};
    EXPECT_EQ(coluna(janelas[2]), sagital);
    // The 3-D column: four buttons, then the ten position buttons from 112 on, 26 apart.
    const auto c3d = coluna(janelas[0]);
    ASSERT_EQ(c3d.size(), 14);
    EXPECT_EQ(c3d[3], qMakePair(84, QString("btnExpandir")));
    EXPECT_EQ(c3d[4], qMakePair(112, QString("btn3dFrente")));
    EXPECT_EQ(c3d[13], qMakePair(112 + 9 * 26, QString("btnPan3d")));
    // Cross-sections: a video button and no window capture; panoramic: neither.
    EXPECT_NE(janelas[8]->btnSalvaVideo, nullptr);
    EXPECT_EQ(janelas[8]->btnPrintScreen, nullptr);
    EXPECT_EQ(janelas[4]->btnSalvaVideo, nullptr);
    EXPECT_EQ(janelas[4]->btnPrintScreen, nullptr);
    EXPECT_EQ(janelas[4]->btnEspelhar, nullptr);
}

TEST_F(JanelasVista, SemEstudoNadaAcontece)
{
    construir();
    CFormBuilder* sag = janelas[2];
    const int antes = sag->sb->value();
    emit sag->sb->sliderMoved(10);
    for (QToolButton* b : principal->findChildren<QToolButton*>())
        if (b->objectName() != "btnPin")
            emit b->pressed();
    emit sag->btnPin->pressed();
    QApplication::processEvents();
    EXPECT_EQ(sag->sb->value(), antes);
    EXPECT_FALSE(sag->fixado);
    EXPECT_EQ(sag->janelaSolta, nullptr);
    EXPECT_TRUE(ouvinte.chamadas.isEmpty()) << ouvinte.chamadas.join("; ").toStdString();
    // Attaching without a study does nothing either.
    sag->conectarExame();
    EXPECT_EQ(sag->exame, nullptr);
    EXPECT_EQ(sag->corte, nullptr);
}

TEST_F(JanelasVista, EstudoAnexadoMostraOsControles)
{
    construir();
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());

    // Every window joined the study; the slices got their views, the 3-D window the 3-D view.
    EXPECT_EQ(controle->janelasConectadas.size(), 9);
    EXPECT_EQ(controle->volume3d->janela.GetPointer(), janelas[0]->janelaRender);
    EXPECT_TRUE(janelas[0]->janelaRender->GetRenderers()->IsItemPresent(controle->volume3d->renderer));
    EXPECT_EQ(janelas[0]->janelaRender->GetStereoType(), VTK_STEREO_ANAGLYPH);
    for (int t : {1, 2, 3, 8, 101, 103, 203}) {
        ASSERT_NE(janelas[t]->corte, nullptr) << t;
        EXPECT_EQ(janelas[t]->corte->getCodigo(), t);
        EXPECT_EQ(janelas[t]->corte, controle->conjuntoCortes->getCorte(t));
    }

    // The coronal top bar, left to right.
    const QList<QPair<int, QString>> coronal{
        {0, "btnPin"},   {24, "cmbPrefixo"}, {93, "QLabel"},       {152, "spnThickness"}, {207, "chkThicknessTodos"},
        {237, "QLabel"}, {296, "cmbTamanhos"}, {365, "QLabel"}, {414, "cmbPan"},        {463, "cmbMapCor"}};
    EXPECT_EQ(topo(janelas[1]), coronal);
    EXPECT_EQ(janelas[1]->spnThickness->value(), 1.0);   // the first spacing component
    EXPECT_TRUE(janelas[1]->spnThickness->isEnabled());
    EXPECT_EQ(janelas[0]->spnThickness->value(), 1.0);
    EXPECT_EQ(janelas[4]->spnThickness->value(), 12.0);
    EXPECT_EQ(janelas[1]->cmbTamanhos->count(), 20);
    EXPECT_EQ(janelas[8]->cmbTamanhos->count(), 11);
    EXPECT_EQ(janelas[8]->cmbCortesRelacao->count(), 208);
    EXPECT_EQ(janelas[8]->cmbCortesRelacao->currentText(), "1x1");
    EXPECT_NE(janelas[8]->cmbPasso, nullptr);
    EXPECT_FALSE(janelas[8]->spnQtdPularNaPrimeira->isVisible());
    EXPECT_NE(janelas[4]->wgBarraTopo->findChild<QComboBox*>("cmbTravarPan "), nullptr);
    EXPECT_EQ(janelas[4]->cmbPan->count(), 3);
    // The volume reaches z = 31: the panoramic keeps its normal height.
    EXPECT_EQ(janelas[4]->cmbAlturaPan->currentText(), "Normal");
    EXPECT_NE(janelas[0]->wgBarraTopo->findChild<QToolButton*>("btnCursor3d"), nullptr);
    // Second and third axial and smile windows: only the pin button and the prefix.
    for (int t : {101, 103, 203})
        EXPECT_EQ(topo(janelas[t]).size(), 2) << t;

    // Scroll bars: the axial-like windows along z (32 slices), the coronal along y (its
    // normal), the sagittal along x.
    EXPECT_EQ(janelas[103]->sb->maximum(), 32);
    EXPECT_EQ(janelas[3]->sb->maximum(), 32);
    EXPECT_EQ(janelas[1]->sb->maximum(), 40);
    EXPECT_EQ(janelas[2]->sb->maximum(), 48);
    EXPECT_EQ(janelas[103]->sb->value(), int(controle->getPosicaoCorte('Z')));
    EXPECT_EQ(janelas[0]->sb->maximum(), 99);   // never configured

    // A second study attaches again without a second copy of any control.
    const int controles = janelas[1]->wgBarraTopo->children().size();
    controle->janelasConectadas.clear();
    for (CFormBuilder* b : builders)
        b->conectarExame();
    EXPECT_EQ(janelas[1]->wgBarraTopo->children().size(), controles);
    EXPECT_EQ(controle->janelasConectadas.size(), 9);
}

TEST_F(JanelasVista, JanelasMostramOEstudo)
{
    // The application's dark style sheet, as the main window installs it.
    QFile estilo(CParametros::getInstancia()->getEstilo());
    ASSERT_TRUE(estilo.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(estilo.readAll()));
    construir();
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    for (int t : {1, 2, 3})
        janelas[t]->corte->ajustarZoom();
    for (CFormBuilder* b : builders)
        b->renderizar();
    QApplication::processEvents();

    const QImage tela = principal->grab().toImage();
    if (qEnvironmentVariableIsSet("TAVUKO_CAPTURA"))
        tela.save(qEnvironmentVariable("TAVUKO_CAPTURA")),
            tela.copy(0, 0, 1000, 60).scaled(2000, 120).save(qEnvironmentVariable("TAVUKO_CAPTURA") + ".topo.png");
    for (int t : {1, 2, 3}) {
        CFormBuilder* b = janelas[t];
        const QPoint origem = b->container->mapTo(principal.get(), QPoint(0, 0));
        // The top bar: black with the light texts of its controls; the render area shows
        // the ball.
        const QRect barra(origem.x(), origem.y(), b->container->width() - 30, 21);
        const int texto = claros(tela, barra);
        EXPECT_GT(texto, 20) << t;
        EXPECT_LT(texto, barra.width() * barra.height() / 3) << t;
        const QRect vista(b->janelaVTK->mapTo(principal.get(), QPoint(0, 0)), b->janelaVTK->size());
        EXPECT_GT(claros(tela, vista), vista.width() * vista.height() / 50) << t;
        // The tool column: black with light icons.
        const QRect col(b->wgToolBar->mapTo(principal.get(), QPoint(0, 0)), QSize(24, 190));
        const int n = claros(tela, col);
        EXPECT_GT(n, 40) << t;
        EXPECT_LT(n, col.width() * col.height() / 2) << t;
    }
    qApp->setStyleSheet(QString());
}

TEST_F(JanelasVista, ControlesAgemNoEstudo)
{
    construir();
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    CFormBuilder* sag = janelas[2];
    CFormBuilder* coro = janelas[1];

    emit sag->btnContexto->pressed();
    EXPECT_TRUE(ouvinte.chamadas.contains("contextMenuVTK(2)"));
    emit sag->btnFatiar3d->pressed();
    EXPECT_TRUE(ouvinte.chamadas.contains("menuFatiar3d(2)"));
    emit sag->btnEspelhar->pressed();
    EXPECT_TRUE(sag->corte->isEspelhado());

    // The scroll bar moves the window's slice by whole spacing steps.
    emit coro->sb->sliderMoved(7);
    EXPECT_DOUBLE_EQ(coro->corte->getPosicao(), 7.0);
    coro->corte->setPosicao(12.0);
    coro->atualizarScroll();
    EXPECT_EQ(coro->sb->value(), 12);

    // Expanding hides every other window until it is pressed again.
    emit coro->btnExpandir->pressed();
    EXPECT_EQ(controle->disposicao, 501);
    EXPECT_FALSE(containers[2]->isVisible());
    EXPECT_FALSE(containers[0]->isVisible());
    EXPECT_TRUE(containers[1]->isVisible());
    emit coro->btnExpandir->pressed();
    EXPECT_EQ(controle->disposicao, 1);
    EXPECT_TRUE(containers[2]->isVisible());
    EXPECT_TRUE(coro->ocultas.isEmpty());
}

TEST_F(JanelasVista, FixarJanela)
{
    construir();
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    CFormBuilder* coro = janelas[1];
    QWidget* c = coro->container;
    const QSize tamanho = c->size();

    emit coro->btnPin->pressed();
    QApplication::processEvents();
    ASSERT_TRUE(coro->fixado);
    auto* pin = dynamic_cast<myWidget*>(coro->janelaSolta);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->tipo, 1);
    EXPECT_EQ(pin->parent(), nullptr);
    EXPECT_EQ(c->window(), pin);
    EXPECT_EQ(pin->geometry().topLeft(), QPoint(20, 20));
    EXPECT_EQ(pin->geometry().size(), tamanho);

    // Moved, then closed by the pin button: the container goes back, the geometry is saved.
    pin->setGeometry(300, 200, 420, 380);
    QApplication::processEvents();
    emit coro->btnPin->pressed();
    QApplication::processEvents();
    EXPECT_FALSE(coro->fixado);
    EXPECT_FALSE(pin->isVisible());
    EXPECT_TRUE(ouvinte.chamadas.contains("setContainer(1)"));
    {
        QSettings s(CParametros::getInstancia()->caminhoJanelas(), QSettings::IniFormat);
        EXPECT_TRUE(s.childGroups().contains("Janela_pin-%01")) << s.childGroups().join(",").toStdString();
        s.beginGroup("Janela_pin-%01");
        EXPECT_EQ(s.value("x").toInt(), 300);
        EXPECT_EQ(s.value("larg").toInt(), 420);
    }

    // Pinned again: where it was closed.
    ouvinte.chamadas.clear();
    emit coro->btnPin->pressed();
    QApplication::processEvents();
    auto* pin2 = dynamic_cast<myWidget*>(coro->janelaSolta);
    ASSERT_NE(pin2, nullptr);
    EXPECT_EQ(pin2->geometry(), QRect(300, 200, 420, 380));

    // Closed with the window frame: the container goes back and the next press pins again.
    pin2->close();
    QApplication::processEvents();
    EXPECT_EQ(ouvinte.chamadas.count("setContainer(1)"), 1);
    emit coro->btnPin->pressed();
    QApplication::processEvents();
    ASSERT_NE(coro->janelaSolta, nullptr);
    EXPECT_TRUE(coro->janelaSolta->isVisible());
    EXPECT_EQ(c->window(), coro->janelaSolta);
}

TEST_F(JanelasVista, JanelaDeFiguraFlutuante)
{
    construir();
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    QImage figura(64, 48, QImage::Format_RGB32);
    figura.fill(QColor(200, 180, 160));
    const QString arquivo = pasta.path() + "/foto.png";
    ASSERT_TRUE(figura.save(arquivo));

    auto* conteiner = new QWidget();
    auto* outras = new CFormBuilder();
    builders << outras;
    outras->criarJanela(0, "outras", conteiner, false);
    EXPECT_EQ(outras->cmbPrefixo->itemText(0), "outras");
    EXPECT_NE(outras->btnPrintScreen, nullptr);
    outras->abrirImagem(QFile::encodeName(arquivo).constData());
    EXPECT_EQ(outras->tipo, 500);
    EXPECT_EQ(outras->nome, "Arquivo");
    ASSERT_NE(outras->corte, nullptr);
    EXPECT_EQ(outras->corte->getCodigo(), 500);
    EXPECT_EQ(outras->sb->maximum(), 99);
    // A picture that cannot be read gives no view.
    CFormBuilder semFigura;
    auto* outro = new QWidget(principal.get());
    semFigura.criarJanela(0, "outras", outro, false);
    semFigura.abrirImagem(QFile::encodeName(pasta.path() + "/falta.png").constData());
    EXPECT_EQ(semFigura.tipo, 500);
    EXPECT_EQ(semFigura.corte, nullptr);

    principal->setGeometry(100, 60, 1400, 850);
    ouvinte.widget.setGeometry(principal->geometry());
    outras->criarJanelaFlutuante(principal.get());
    auto* flutuante = qobject_cast<QMainWindow*>(outras->janelaSolta);
    ASSERT_NE(flutuante, nullptr);
    EXPECT_EQ(flutuante->objectName(), "widOutras");
    EXPECT_EQ(flutuante->geometry(), QRect(100 + 1400 - 550, 60 + 250, 500, 500));
    EXPECT_TRUE(flutuante->isVisible());
    flutuante->hide();
    outras->mostrarJanelaFlutuante();
    EXPECT_TRUE(flutuante->isVisible());
    // A picture window does not expand.
    emit outras->btnExpandir->pressed();
    EXPECT_TRUE(outras->ocultas.isEmpty());
}

TEST(IconesJanelaVista, DesenhadosParaCadaRecurso)
{
    for (const char* r : {":/img/img/pin.png", ":/img/img/foto.png", ":/img/img/ultraHD.png",
                          ":/img/img/media-button-2x.png", ":/img/img/expandir.png", ":/img/img/restaurar.png",
                          ":/img/img/espelhar.png", ":/img/img/razor.png", ":/img/img/ajustes.png",
                          ":/img/img/3d frente.png", ":/img/img/3d direita 45.png", ":/img/img/recorte.png",
                          ":/img/img/pan.png", ":/img/img/setaesqb.png", ":/img/img/setadirb.png"}) {
        const QIcon icone = iconeJanelaVista(r);
        ASSERT_FALSE(icone.isNull()) << r;
        const QImage img = icone.pixmap(24, 24).toImage();
        int tinta = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 100)
                    ++tinta;
        EXPECT_GT(tinta, 15) << r;
        EXPECT_LT(tinta, 24 * 24 * 3 / 4) << r;
    }
    EXPECT_TRUE(iconeJanelaVista(":/img/img/nao-existe.png").isNull());
}

namespace {

// A picture file: its size, and whether it shows more than one grey level.
struct Figura
{
    QSize tamanho;
    bool variada = false;
};

Figura lerFigura(const QString& arquivo)
{
    QImage img(arquivo);
    Figura f{img.size(), false};
    int minimo = 255, maximo = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) {
            const int g = qGray(img.pixel(x, y));
            minimo = std::min(minimo, g);
            maximo = std::max(maximo, g);
        }
    f.variada = maximo - minimo > 40;
    return f;
}

// The combo's item of that text made current (added when missing).
void escolher(QComboBox* combo, const QString& texto)
{
    int i = combo->findText(texto);
    if (i < 0) {
        combo->addItem(texto);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

} // namespace

TEST_F(JanelasVista, CapturasDeCadaJanelaComNomesETamanhos)
{
    construir();
    abrirEstudo();
    const QString pastaProjeto = controle->pastaProjeto;
    ASSERT_FALSE(pastaProjeto.isEmpty());
    CParametros* p = CParametros::getInstancia();
    const bool copias = p->salvarSR_DV;
    p->salvarSR_DV = false;   // one picture per capture here

    // The coronal window with a 50x80 frame: the counter never overwrites.
    escolher(janelas[1]->cmbTamanhos, "50x80");
    janelas[1]->salvar();
    janelas[1]->salvar();
    const QString coro1 = pastaProjeto + "/Coro_1x1_50x80_1_1.jpg";
    const QString coro2 = pastaProjeto + "/Coro_1x1_50x80_1_2.jpg";
    EXPECT_TRUE(QFileInfo::exists(coro1));
    EXPECT_TRUE(QFileInfo::exists(coro2));

    // Every slice-view kind and the 3-D window: the picture is the window at its size (the
    // high-resolution button doubles it) and shows the study.
    for (int t : {0, 1, 2, 3, 101, 103, 203}) {
        CFormBuilder* b = janelas[t];
        b->capturasGravadas.clear();
        b->salvar();
        ASSERT_EQ(b->capturasGravadas.size(), 1) << t;
        const QString arquivo = b->capturasGravadas.first();
        EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(b->cmbPrefixo->currentText())) << t;
        ASSERT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
        const Figura f = lerFigura(arquivo);
        const int* tamanho = b->janelaRender->GetSize();
        EXPECT_EQ(f.tamanho, QSize(tamanho[0], tamanho[1])) << t;
        if (t != 101 && t != 103 && t != 203)   // the extra views show no slice of their own
            EXPECT_TRUE(f.variada) << t;
    }
    janelas[3]->capturasGravadas.clear();
    janelas[3]->gravarCaptura("Axi", 3, 4);
    ASSERT_EQ(janelas[3]->capturasGravadas.size(), 1);
    const int* axi = janelas[3]->janelaRender->GetSize();
    EXPECT_EQ(lerFigura(janelas[3]->capturasGravadas.first()).tamanho, QSize(2 * axi[0], 2 * axi[1]));

    p->salvarSR_DV = copias;

    // The 3-D window: "3d_1.jpg" without suffixes; its window capture follows the same
    // pattern with the next free counter.
    EXPECT_TRUE(QFileInfo::exists(pastaProjeto + "/3d_1.jpg"));
    janelas[0]->printScreen(false, false);
    EXPECT_EQ(QFileInfo(janelas[0]->ultimaCaptura).fileName(), "3d_2.jpg");
    EXPECT_TRUE(lerFigura(janelas[0]->ultimaCaptura).variada);
}

// The camera button of the panoramic window saves the pane's true-size picture (one
// millimetre of the frame is two at the picture's own 192 dpi, whatever the window's size on
// the screen), not a crop of the screen. (The cross-section window's button takes the same
// path; here the study has no arch, so its pane has no cross-sections to save.)
TEST_F(JanelasVista, BotaoCameraDoPanoramicoEDosCortesGravaEmTamanhoReal)
{
    construir();
    abrirEstudo();
    CParametros* p = CParametros::getInstancia();
    const bool copias = p->salvarSR_DV;
    p->salvarSR_DV = false;   // one picture per press
    CConjuntoJanelas* conjunto = CConjuntoJanelas::doExame(controle.get());
    ASSERT_NE(conjunto, nullptr);
    // The pictures a save under `arquivo` wrote: the file itself, or its left and right halves.
    const auto figuras = [](const QString& arquivo) {
        QList<QImage> r;
        const QString base = arquivo.left(arquivo.size() - 4);
        for (const QString& f : {arquivo, base + "_L.jpg", base + "_R.jpg"})
            if (QFileInfo::exists(f))
                r << QImage(f);
        return r;
    };
    for (int t : {4}) {
        SCOPED_TRACE(t);
        CFormBuilder* b = janelas[t];
        ASSERT_NE(b->btnSalvar, nullptr);
        ASSERT_TRUE(b->btnSalvar->isVisible());
        CFatias* painel = conjunto->getPainel(t);
        ASSERT_NE(painel, nullptr);
        b->capturasGravadas.clear();
        QTest::mouseClick(b->btnSalvar, Qt::LeftButton);
        ASSERT_EQ(b->capturasGravadas.size(), 1);
        const QList<QImage> botao = figuras(b->capturasGravadas.first());
        ASSERT_FALSE(botao.isEmpty()) << b->capturasGravadas.first().toStdString();
        // The pane's true-size picture at the camera's scale, for comparison.
        const QString referencia = pasta.path() + QString("/referencia%1.jpg").arg(t);
        ASSERT_TRUE(painel->salvarImagem(referencia, 2));
        const QList<QImage> real = figuras(referencia);
        ASSERT_EQ(botao.size(), real.size());
        const int* tamanho = b->janelaRender->GetSize();
        for (int i = 0; i < real.size(); ++i) {
            EXPECT_EQ(botao[i].size(), real[i].size());
            EXPECT_EQ(botao[i].dotsPerMeterY(), int(2 * 96 / 0.0254));
            EXPECT_NE(botao[i].size(), QSize(tamanho[0], tamanho[1]));
        }
    }
    p->salvarSR_DV = copias;
}

TEST_F(JanelasVista, CopiasSemDesenhoSoComSalvarSR_DV)
{
    construir();
    abrirEstudo();
    CParametros* p = CParametros::getInstancia();
    const bool antes = p->salvarSR_DV;
    escolher(janelas[3]->cmbTamanhos, "40x40");
    p->salvarSR_DV = false;
    janelas[3]->capturasGravadas.clear();
    janelas[3]->salvar();
    EXPECT_EQ(janelas[3]->capturasGravadas.size(), 1);

    p->salvarSR_DV = true;
    const bool regua = controle->perfilExibicao->regua;
    janelas[3]->capturasGravadas.clear();
    janelas[3]->salvar();
    p->salvarSR_DV = antes;
    ASSERT_EQ(janelas[3]->capturasGravadas.size(), 3);
    EXPECT_EQ(QFileInfo(janelas[3]->capturasGravadas[0]).fileName(), "Axi_1x1_40x40_1_2.jpg");
    EXPECT_EQ(QFileInfo(janelas[3]->capturasGravadas[1]).fileName(), "SD_Axi_1x1_40x40_1_0.jpg");
    EXPECT_EQ(QFileInfo(janelas[3]->capturasGravadas[2]).fileName(), "SR_Axi_1x1_40x40_1_0.jpg");
    for (const QString& f : janelas[3]->capturasGravadas)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    // The overlay flags are back as they were.
    EXPECT_EQ(controle->perfilExibicao->regua, regua);
    EXPECT_TRUE(controle->perfilExibicao->selecao);
}

TEST_F(JanelasVista, AnotacoesDaMedidaVaoAoLadoDaFigura)
{
    construir();
    abrirEstudo();
    ASSERT_TRUE(AnotacoesSaida::gravar("regua 10 mm\n"));
    escolher(janelas[2]->cmbTamanhos, "30x30");
    janelas[2]->salvar();
    const QString figura = controle->pastaProjeto + "/Sagi_1x1_30x30_1_1.jpg";
    QFile dx(figura + ".dx");
    ASSERT_TRUE(dx.open(QIODevice::ReadOnly));
    EXPECT_EQ(dx.readAll(), QByteArray("regua 10 mm\n"));
    EXPECT_FALSE(QFileInfo::exists(AnotacoesSaida::caminho()));
    // Without a new annotation file the next picture has none.
    janelas[2]->salvar();
    EXPECT_FALSE(QFileInfo::exists(controle->pastaProjeto + "/Sagi_1x1_30x30_1_2.jpg.dx"));
}

// A picture saved on a full disk (no file may grow at all): an annotation file left at the
// picture's ".dx" name stays byte for byte, and the measurement's annotations wait for the
// next save.
TEST_F(JanelasVista, AnotacoesComODiscoCheioFicamComoEstavam)
{
    construir();
    abrirEstudo();
    ASSERT_TRUE(AnotacoesSaida::gravar("regua 12 mm\n"));
    escolher(janelas[2]->cmbTamanhos, "30x30");
    const QString figura = controle->pastaProjeto + "/Sagi_1x1_30x30_1_1.jpg";
    {
        QFile antiga(figura + ".dx");
        ASSERT_TRUE(antiga.open(QIODevice::WriteOnly));
        antiga.write("antiga\n");
    }
    {
        LimiteTamanhoArquivo discoCheio(0);
        janelas[2]->salvar();
    }
    QFile dx(figura + ".dx");
    ASSERT_TRUE(dx.open(QIODevice::ReadOnly));
    EXPECT_EQ(dx.readAll(), QByteArray("antiga\n"));
    EXPECT_FALSE(QFileInfo::exists(figura));
    EXPECT_TRUE(QFileInfo::exists(AnotacoesSaida::caminho()));
}

TEST_F(JanelasVista, CortesTransversaisNomesPaginasEControles)
{
    construir();
    abrirEstudo();
    CFormBuilder* b = janelas[8];
    ASSERT_NE(controle->conjuntoJanelas, nullptr);
    CFatias* painel = CConjuntoJanelas::doExame(controle.get())->getPainelCortes();

    // "ATM" switches the matrix to 3x8 and builds once, as a bilateral grid.
    const int antes = b->reconstrucoesCortes;
    b->cmbDirecao->setCurrentIndex(2);
    EXPECT_EQ(b->cmbCortesRelacao->currentText(), "3x8");
    EXPECT_EQ(b->reconstrucoesCortes, antes + 1);
    EXPECT_EQ(painel->getModoCortes(), 2);
    EXPECT_EQ(painel->linhas, 3);
    EXPECT_EQ(painel->colunas, 8);
    b->cmbDirecao->setCurrentIndex(0);

    // A size typed with an upper-case X.
    escolher(b->cmbTamanhos, "45X60");
    EXPECT_EQ(painel->largura, 45);
    EXPECT_EQ(painel->altura, 60);
    // "Personalizado" cancelled (no answer queued) changes nothing.
    const int itens = b->cmbTamanhos->count();
    escolher(b->cmbTamanhos, "Personalizado");
    EXPECT_EQ(b->cmbTamanhos->count(), itens);
    EXPECT_EQ(painel->largura, 45);

    // Pictures of two pages: Pg1 and Pg2, the grid moved back afterwards.
    escolher(b->cmbTamanhos, "30x40");
    b->cmbPasso->setValue(1);
    b->spnPaginas->setValue(2);
    const double posicao = painel->posicao;
    b->capturasGravadas.clear();
    b->gravarCaptura("Cortes", 8, 2);
    ASSERT_EQ(b->capturasGravadas.size(), 2);
    EXPECT_EQ(QFileInfo(b->capturasGravadas[0]).fileName(), "Cortes_3x8_30x40_1_Pg1_1.jpg");
    EXPECT_EQ(QFileInfo(b->capturasGravadas[1]).fileName(), "Cortes_3x8_30x40_1_Pg2_1.jpg");
    EXPECT_DOUBLE_EQ(painel->posicao, posicao);

    // The step in its shortest form.
    b->spnPaginas->setValue(1);
    for (const auto& caso : {std::make_pair(0.5, QString("Cortes_3x8_30x40_0.5_1.jpg")),
                             std::make_pair(2.0, QString("Cortes_3x8_30x40_2_1.jpg"))}) {
        b->cmbPasso->setValue(caso.first);
        b->capturasGravadas.clear();
        b->gravarCaptura("Cortes", 8, 2);
        ASSERT_EQ(b->capturasGravadas.size(), 1);
        EXPECT_EQ(QFileInfo(b->capturasGravadas[0]).fileName(), caso.second);
    }

    // The video button: "video" + the grid's suffixes, the pane left at 1 x 1.
    b->cmbPasso->setValue(1);
    b->capturasGravadas.clear();
    emit b->btnSalvaVideo->pressed();
    ASSERT_FALSE(b->capturasGravadas.isEmpty());
    EXPECT_EQ(QFileInfo(b->capturasGravadas.last()).fileName(), "video_3x8_30x40_1_1.avi");
    EXPECT_EQ(painel->linhas, 1);
    EXPECT_EQ(painel->colunas, 1);

    // A page count of 0 warns and saves nothing.
    b->spnPaginas->setValue(0);
    b->capturasGravadas.clear();
    b->gravarCaptura("Cortes", 8, 2);
    EXPECT_TRUE(b->capturasGravadas.isEmpty());
}

TEST_F(JanelasVista, EspacamentoDeCadaEixoNasBarrasDeRolagem)
{
    construir();
    // 48 x 40 x 32 voxels of 0.5 x 1 x 2 mm.
    vtkSmartPointer<vtkImageData> volume = volumeBola();
    volume->SetSpacing(0.5, 1.0, 2.0);
    abrirEstudo(volume);
    EXPECT_EQ(janelas[1]->sb->maximum(), 40);
    EXPECT_EQ(janelas[2]->sb->maximum(), 48);
    EXPECT_EQ(janelas[3]->sb->maximum(), 32);
    EXPECT_EQ(janelas[3]->sb->value(), int(controle->getPosicaoCorte('Z') / 2.0));

    // Each window's scroll steps by the spacing along its slice normal (the controller's
    // 'X' is the coronal view, 'Y' the sagittal one).
    janelas[3]->moverCorte(10);
    EXPECT_NEAR(controle->getPosicaoCorte('Z'), 20.0, 1e-9);
    janelas[2]->moverCorte(10);
    EXPECT_NEAR(controle->getPosicaoCorte('Y'), 5.0, 1e-9);
    janelas[1]->moverCorte(10);
    EXPECT_NEAR(controle->getPosicaoCorte('X'), 10.0, 1e-9);
    // And the bar follows the slice back by the same spacing.
    janelas[3]->atualizarScroll();
    EXPECT_EQ(janelas[3]->sb->value(), 10);
}
