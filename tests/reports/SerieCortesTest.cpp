// The slice-series window and the report page editor on the sample study, opened from the
// real main window as the user does (menu "actionAddCorte", window name "frmEditor"):
// the default series, frame numbering that never overwrites, the "Gif" frames with their
// density shifts, the 3-D turn, profiles by their file names, and the page editor's
// picture column, placing, drops and JPEG and PDF export through the save dialog (a full
// disk keeps the earlier PDF).
#include "support/AmostraEstudo.h"
#include "support/LimiteTamanhoArquivo.h"
#include "JanelaPrincipalTeste.h"

#include "CCaixaRecorte.h"
#include "CDesenho2d.h"
#include "CImpressao.h"
#include "CListaDesenhos.h"
#include "CObliquo.h"
#include "CPerfilCortes.h"
#include "CPerfilExibicao.h"
#include "CfrmEditor.h"
#include "JanelasRelatorios.h"
#include "RegistroJanelas.h"
#include "Ui_VUXQuilm.h"
#include "frmCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkRenderer.h>

#include <cerrno>
#include <cstring>

namespace
{
// Lists plain files only, so a folder that bears a picture's name is not counted, and a missing
// folder gives an empty list just like one with no match. The name order lets tests compare whole
// lists.
QStringList arquivos(const QString& pasta, const QString& filtro)
{
    return QDir(pasta).entryList({filtro}, QDir::Files, QDir::Name);
}
} // namespace

// Fixture that opens the sample study in the main window for each test. The copy on disk is made
// once for the suite, while the project folder inside it is emptied before each test, so numbered
// pictures start from 01 again.
class CortesNaAmostra : public JanelaPrincipalTeste
{
public:
    static void SetUpTestSuite()
    {
        registrarJanelasRelatorios();
        JanelaPrincipalTeste::SetUpTestSuite();
        CParametros* p = CParametros::getInstancia();
        p->gravarValor("NaoFechar", "S", false);
        p->gravarValor("MostraCompactar", "N", false);
        // Replaces the restart action with one that does nothing, so a restart request cannot
        // affect the test process.
        VUXQuilm::reiniciarPrograma() = [] {};
        copia = new QTemporaryDir();
        // An empty result means there was no sample to copy. The pointer then goes back to null,
        // which is what SetUp reads to skip the tests.
        if (copiarAmostra(copia->path() + "/Cranium").isEmpty()) {
            delete copia;
            copia = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete copia;
        copia = nullptr;
        JanelaPrincipalTeste::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!copia)
            GTEST_SKIP() << "no sample study (invesalius-examples missing)";
        // The tests compare message texts such as "Invalid name" and "The picture was not
        // written", so the language has to be English. TearDown sets it back to pt-BR.
        p->idioma = "en";
        perguntador->perguntas.clear();
        // Drops answers left in the queue, or a path prepared by one test could answer a dialog of
        // the next.
        perguntador->esquecerRespostas();
        janela->abrirG(copia->path() + "/Cranium");
        c = janela->controleExame;
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->conjuntoCortes, nullptr);
        // New pictures continue after the highest number already in the folder, so leftovers would
        // shift the expected names.
        QDir(c->pastaProjeto).removeRecursively();
        QDir().mkpath(c->pastaProjeto);
    }
    void TearDown() override
    {
        // The windows work on the open study, so they are deleted before it is released.
        // findChildren returns a list of its own, which the deletions do not change. After a
        // skipped SetUp this still runs, hence the check for a null study below.
        for (QWidget* w : janela->findChildren<frmCortes*>())
            delete w;
        for (QWidget* w : janela->findChildren<CfrmEditor*>())
            delete w;
        if (janela->controleExame)
            janela->controleExame->modificado = false;
        liberarEstudo(janela);
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
    }
    // Triggers the menu action and returns the newest series window, the last among the children,
    // or null if the action or the window is missing. It uses EXPECT because ASSERT cannot be used
    // in a function that returns a value; callers assert on the pointer.
    frmCortes* abrirCortes()
    {
        QAction* acao = janela->findChild<QAction*>("actionAddCorte");
        EXPECT_NE(acao, nullptr);
        if (!acao)
            return nullptr;
        acao->trigger();
        const QList<frmCortes*> abertas = janela->findChildren<frmCortes*>();
        return abertas.isEmpty() ? nullptr : abertas.last();
    }
    // Reads a box limit by index, 0 to 5 in the order x1, x2, y1, y2, z1, z2, so that a test can
    // save and compare all six in a loop. The parameter hides the fixture's member of the same
    // name.
    static double caixa(const CCaixaRecorte* c, int i)
    {
        const double v[6] = {c->x1, c->x2, c->y1, c->y2, c->z1, c->z2};
        return v[i];
    }

    // Shared by the suite's tests; null means the sample is not there.
    static QTemporaryDir* copia;
    CParametros* p = CParametros::getInstancia();
    // Taken from the main window in SetUp and belongs to the current test's study; null until
    // then.
    CControleExame* c = nullptr;
};

QTemporaryDir* CortesNaAmostra::copia = nullptr;

TEST(NumeracaoSerie, TwoDigitsUntilTheRunNeedsMore)
{
    // The width comes from the largest number of the run, with a minimum of two digits: 1 of 8
    // gives "01", but 1 of 121 gives "001". Names of one run therefore sort in numeric order.
    const struct
    {
        int numero, maior;
        const char* esperado;
    } casos[] = {{1, 8, "01"}, {8, 8, "08"}, {12, 99, "12"}, {1, 121, "001"}, {100, 121, "100"}, {121, 121, "121"},
                 {1000, 1000, "1000"}};
    for (const auto& caso : casos)
        EXPECT_EQ(frmCortes::numeroSerie(caso.numero, caso.maior), caso.esperado) << caso.numero;
}

TEST(QuadrosAnimacao, GifShiftsAndOpacitiesAndTurnSteps)
{
    QList<int> shifts;
    QList<double> alturas;
    for (int i = 0; i < 7; ++i) {
        const frmCortes::Quadro q = frmCortes::quadro(i, 7, -1000, 1000, 0, 200);
        shifts << q.shift;
        alturas << q.altura;
    }
    // Each shift is the start plus i sevenths of the range, cut toward zero: for i = 2, 2000 / 7 *
    // 2 - 1000 = -428.57 gives -428, where rounding would give -429. The last frame stays one step
    // short of 1000.
    EXPECT_EQ(shifts, QList<int>({-1000, -714, -428, -142, 142, 428, 714}));
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(alturas.at(i), 2.0 / 7 * i, 1e-9);
    // The turn is divided by the gaps between frames, not by the frames: 100 / 6 = 16.67, cut to
    // 16, and 360 / 6 = 60. A negative turn is also cut toward zero, so -100 gives -16.
    EXPECT_EQ(frmCortes::passoGiro(100, 7), 16);
    EXPECT_EQ(frmCortes::passoGiro(360, 7), 60);
    EXPECT_EQ(frmCortes::passoGiro(-100, 7), -16);
    EXPECT_EQ(frmCortes::passoGiro(100, 1), 0); // one frame: nothing to divide
    EXPECT_EQ(frmCortes::passoGiro(100, 0), 0);
}

TEST_F(CortesNaAmostra, DefaultSeriesWritesAxiA01To08AndPutsEverythingBack)
{
    CCaixaRecorte* box = c->conjuntoCortes->caixaRecorte;
    ASSERT_NE(box, nullptr);
    double antes[6];
    // Kept before the window opens, because "Cancelar" must bring back these values and not those
    // set by the series.
    for (int i = 0; i < 6; ++i)
        antes[i] = caixa(box, i);
    const bool recortadoAntes = c->fatiado;
    CCorte2d* axial = c->conjuntoCortes->getCorteAxial();
    const double p0 = axial->getPosicao();

    frmCortes* j = abrirCortes();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(c->perfilExibicao->folhaCortes);
    EXPECT_EQ(j->ui->spbQtdAcima->value(), 0);
    // None above and 7 below, together with the current slice, make the 8 slices expected further
    // down.
    EXPECT_EQ(j->ui->spbQtdAbaixo->value(), 7);
    EXPECT_EQ(j->ui->cmbLado->currentIndex(), 2);
    EXPECT_FALSE(j->ui->chkGerarPan->isChecked());

    // Emitting the signal runs directly connected slots before the next line, so the results can
    // be checked at once without an event loop.
    emit j->ui->btnOk->pressed();
    EXPECT_EQ(j->ui->lblQtdCortes->text(), "8");
    EXPECT_TRUE(c->fatiado);
    // For the axial series "below" runs toward larger z: the box starts at the current slice and
    // ends 7 further on, one unit a slice.
    EXPECT_DOUBLE_EQ(box->z1, p0);
    EXPECT_DOUBLE_EQ(box->z2, p0 + 7);
    EXPECT_NEAR(box->x2 - box->x1, 50, 1e-9);
    EXPECT_NEAR(box->y2 - box->y1, 50, 1e-9);
    CObliquo* obliquo = c->conjuntoCortes->getObliquoAtual();
    ASSERT_NE(obliquo, nullptr);
    ASSERT_NE(obliquo->listaDesenhos, nullptr);
    EXPECT_EQ(obliquo->listaDesenhos->desenhos.size(), 8);
    // Index 7 is the eighth and last slice. Its value is counted down from the upper z limit, not
    // taken as the raw position.
    EXPECT_DOUBLE_EQ(obliquo->listaDesenhos->valores[7], c->limites[5] - (p0 + 7));

    emit j->ui->btnGerar->pressed();
    EXPECT_EQ(arquivos(c->pastaProjeto, "axiA_*.jpg"),
              QStringList({"axiA_01.jpg", "axiA_02.jpg", "axiA_03.jpg", "axiA_04.jpg", "axiA_05.jpg", "axiA_06.jpg",
                           "axiA_07.jpg", "axiA_08.jpg"}));
    const QImage primeira(c->pastaProjeto + "/axiA_01.jpg");
    EXPECT_FALSE(primeira.isNull());
    EXPECT_GT(primeira.width(), 100);
    // The series moves the axial slice from picture to picture and must leave it where the user
    // had it.
    EXPECT_DOUBLE_EQ(axial->getPosicao(), p0);
    EXPECT_FALSE(QFileInfo::exists(c->pastaProjeto + "/Panc_1.jpg"));

    // "Cancelar" gives back the box and the flags of the moment the window opened.
    emit j->ui->btnCancelar->pressed();
    EXPECT_FALSE(j->isVisible());
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(caixa(box, i), antes[i]) << i;
    EXPECT_EQ(c->fatiado, recortadoAntes);
    EXPECT_FALSE(c->perfilExibicao->folhaCortes);
    // Either no list or an empty one will do; what matters is that no slice lines stay on the
    // oblique view.
    EXPECT_TRUE(!obliquo->listaDesenhos || obliquo->listaDesenhos->desenhos.isEmpty());
}

TEST_F(CortesNaAmostra, ProfilesAreListedByTheirFileNamesAndSavedUnderATypedName)
{
    CPerfilCortes molar;
    molar.qtdAcima = 2;
    molar.qtdAbaixo = 5;
    molar.lado = 1;
    // The prefix is an index from zero: 0 is "axiA", so 3 is "axiD".
    molar.prefixo = 3;
    // The upper-case extension and the mixed-case name check that the list finds the file
    // regardless of case and shows it in lower case without the extension.
    ASSERT_TRUE(gravarPerfilCortes(molar, p->caminhoDados("Molar Superior.PRF")));

    frmCortes* j = abrirCortes();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->ui->cmbPerfil->currentText(), "molar superior");
    EXPECT_EQ(j->ui->spbQtdAcima->value(), 2);
    EXPECT_EQ(j->ui->cmbLado->currentIndex(), 1);
    EXPECT_EQ(j->ui->cmbPrefixo->currentText(), "axiD");

    // A sagittal series of 2 above and 5 below: the box spans p - 5 s to p + 2 s along x.
    const double p0 = c->conjuntoCortes->getCorteSagital()->getPosicao();
    emit j->ui->btnOk->pressed();
    // On the sagittal series "below" runs toward smaller x, the opposite of the axial one along z,
    // so the 5 slices below set x1 and the 2 above set x2.
    EXPECT_DOUBLE_EQ(c->conjuntoCortes->caixaRecorte->x1, p0 - 5);
    EXPECT_DOUBLE_EQ(c->conjuntoCortes->caixaRecorte->x2, p0 + 2);

    j->ui->cmbPerfil->setEditText("Canino");
    // Text that is not a number must not stop the save; the width is stored as 0.
    j->ui->txtLargura->setText("abc");
    emit j->ui->btnSalvar->pressed();
    ASSERT_TRUE(QFileInfo::exists(p->caminhoDados("Canino.prf")));
    CPerfilCortes lido;
    lerPerfilCortes(lido, p->caminhoDados("Canino.prf"));
    EXPECT_EQ(lido.largura, 0);
    EXPECT_EQ(lido.qtdAcima, 2);

    // The file was saved as "Canino.prf" but is picked here as "canino", so deleting has to find
    // it without regard to case.
    j->ui->cmbPerfil->setCurrentText("canino");
    emit j->ui->btnDelete->pressed();
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("Canino.prf")));
    // SetUp empties only the project folder. Left in the data folder, this profile would replace
    // the defaults of 0 and 7 that another test expects.
    QFile::remove(p->caminhoDados("Molar Superior.PRF"));
}

TEST_F(CortesNaAmostra, GifFramesAccumulateAndThe3dTurnStepsBy16)
{
    frmCortes* j = abrirCortes();
    ASSERT_NE(j, nullptr);
    j->ui->tabOpcao->setCurrentIndex(2);
    j->ui->txtLargura->setText("50");
    j->ui->txtAltura->setText("80");
    CCaixaRecorte* box = c->conjuntoCortes->caixaRecorte;
    // The box keeps its lower corner and grows from there: the width applies to both x and y, the
    // height to z.
    const double x1 = box->x1, y1 = box->y1, z1 = box->z1;
    emit j->ui->btnOk->pressed();
    EXPECT_DOUBLE_EQ(box->x2, x1 + 50);
    EXPECT_DOUBLE_EQ(box->y2, y1 + 50);
    EXPECT_DOUBLE_EQ(box->z2, z1 + 80);

    CCorte2d* axial = c->conjuntoCortes->getCorteAxial();
    const double p0 = axial->getPosicao();
    j->ui->spbQtdGif->setValue(3);
    emit j->ui->btnGerar->pressed();
    // The second run must add to the first: 3 frames twice give 6 files for each of the four
    // prefixes, ending in 3d_06.jpg.
    emit j->ui->btnGerar->pressed();
    const QString temp = c->pastaProjeto + "/temp";
    for (const char* prefixo : {"axi", "sagi", "coro", "3d"})
        EXPECT_EQ(arquivos(temp, QString(prefixo) + "_*.jpg").size(), 6) << prefixo;
    EXPECT_TRUE(QFileInfo::exists(temp + "/3d_06.jpg"));
    EXPECT_DOUBLE_EQ(axial->getPosicao(), p0);
    // The last frame of 3: (1000 - -1000) / 3 * 2 - 1000, truncated.
    EXPECT_EQ(c->volume3d->shiftFiltro, 333);

    // A turn of 100 over 7 frames: 16 degrees a frame, 96 in all; one frame divides nothing.
    j->ui->tabOpcao->setCurrentIndex(3);
    vtkCamera* camera = c->volume3d->renderer->GetActiveCamera();
    double antes[3], depois[3];
    // Values are copied because GetPosition and GetFocalPoint return pointers into the camera,
    // which change with the turn. The offset from the focal point gives the viewing direction.
    for (int i = 0; i < 3; ++i)
        antes[i] = camera->GetPosition()[i] - camera->GetFocalPoint()[i];
    j->ui->spbQtd3d->setValue(7);
    j->ui->spbGiro->setValue(100);
    emit j->ui->btnGerar->pressed();
    for (int i = 0; i < 3; ++i)
        depois[i] = camera->GetPosition()[i] - camera->GetFocalPoint()[i];
    // Seven frames have six steps between them, so 6 * 16 = 96. AngleBetweenVectors gives at most
    // 180 degrees, so a larger total turn could not be checked this way.
    EXPECT_NEAR(vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(antes, depois)), 96, 0.5);
    EXPECT_EQ(arquivos(c->pastaProjeto, "3d_*.jpg").size(), 7)
        << arquivos(c->pastaProjeto, "3d_*.jpg").join(",").toStdString() << " / "
        << perguntador->textos().join("|").toStdString();
    j->ui->spbQtd3d->setValue(1);
    emit j->ui->btnGerar->pressed();
    // The single frame takes the number after the seven already written.
    EXPECT_TRUE(QFileInfo::exists(c->pastaProjeto + "/3d_08.jpg"));
}

// A profile name typed with a folder in it is refused: nothing is written or deleted
// outside the data folder.
TEST_F(CortesNaAmostra, ATypedProfileNameStaysInsideTheDataFolder)
{
    const QString fora = QFileInfo(p->caminhoDados("")).absolutePath();
    frmCortes* j = abrirCortes();
    ASSERT_NE(j, nullptr);
    // One level up, two levels up, a subfolder, the bare parent and an absolute path.
    for (const char* nome : {"../fora", "../../fora", "sub/fora", "..", "/tmp/fora"}) {
        SCOPED_TRACE(nome);
        // Cleared for each name, or a message about an earlier name would satisfy the check.
        perguntador->perguntas.clear();
        j->ui->cmbPerfil->setEditText(QString::fromUtf8(nome));
        emit j->ui->btnSalvar->pressed();
        EXPECT_TRUE(perguntador->textos().join(" | ").contains("Invalid name")) << perguntador->textos().join(" | ").toStdString();
        EXPECT_FALSE(QFileInfo::exists(fora + "/fora.prf"));
        EXPECT_FALSE(QFileInfo::exists("/tmp/fora.prf"));
    }
    // Delete with such a name removes nothing outside.
    QFile marcador(fora + "/fora.prf");
    ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
    marcador.close();
    j->ui->cmbPerfil->setEditText("../fora");
    emit j->ui->btnDelete->pressed();
    EXPECT_TRUE(QFileInfo::exists(fora + "/fora.prf"));
    QFile::remove(fora + "/fora.prf");
}

// A picture of a series that cannot be written is told once and ends the series, for the
// slice series, the "Gif" frames and the 3-D turn.
TEST_F(CortesNaAmostra, ASeriesStopsAtItsFirstPictureThatCannotBeWritten)
{
    const struct
    {
        const char* nome;
        int aba;
        QString bloqueio;   // a folder where the series' first picture goes
        const char* filtro;
    } casos[] = {
        {"slice series", 0, "axiA_01.jpg", "axiA_*.jpg"},
        {"Gif frames", 2, "temp/axi_01.jpg", "*_0*.jpg"},
        {"3-D turn", 3, "3d_01.jpg", "3d_*.jpg"},
    };
    frmCortes* j = abrirCortes();
    ASSERT_NE(j, nullptr);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(c->pastaProjeto).removeRecursively();
        // A folder with the picture's own name makes the write fail whatever rights the user has.
        // The call also recreates the project folder, and "temp" for the Gif case.
        ASSERT_TRUE(QDir().mkpath(c->pastaProjeto + "/" + caso.bloqueio));
        j->ui->tabOpcao->setCurrentIndex(caso.aba);
        j->ui->spbQtdGif->setValue(3);
        j->ui->spbQtd3d->setValue(3);
        perguntador->perguntas.clear();
        if (caso.aba == 2)
            emit j->ui->btnOk->pressed();
        emit j->ui->btnGerar->pressed();
        const QStringList ditos = perguntador->textos().filter("The picture was not written");
        // With three frames or more to write, reporting every failure would give several messages;
        // exactly one shows that the series stopped.
        EXPECT_EQ(ditos.size(), 1) << perguntador->textos().join(" | ").toStdString();
        EXPECT_TRUE(ditos.value(0).contains(caso.bloqueio)) << ditos.value(0).toStdString();
        const QString pasta = QFileInfo(c->pastaProjeto + "/" + caso.bloqueio).absolutePath();
        // No later picture may appear either. The blocking folder is not counted, as only files
        // are listed.
        EXPECT_TRUE(arquivos(pasta, caso.filtro).isEmpty()) << arquivos(pasta, caso.filtro).join(",").toStdString();
    }
}

TEST_F(CortesNaAmostra, PageEditorShowsThePicturesPlacesThemAndExportsThroughTheDialog)
{
    // Pictures of the project folder: two JPEGs and a PDF.
    QImage azul(40, 30, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    azul.save(c->pastaProjeto + "/b.jpg");
    // Written after b.jpg, so the column's expected order must come from the names and not from
    // the order of creation.
    azul.save(c->pastaProjeto + "/a.jpg");
    QFile pdf(c->pastaProjeto + "/c.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    const QString pagina = c->pastaProjeto + "/laudo.rel.xml";
    QFile xml(pagina);
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // One picture item from (100, 100) to (300, 300). "[avulsas]" in its path stands for the loose
    // pictures' folder, which is checked below to be the project folder.
    xml.write("<?xml version=\"1.0\"?><Impressao><Nome>laudo</Nome><Largura>210</Largura><Altura>297</Altura>"
              "<Desenho><Tipo>10</Tipo><X>100</X><Y>100</Y><X2>300</X2><Y2>300</Y2><Texto>[avulsas]/a.jpg</Texto>"
              "<EstiloImagem>A</EstiloImagem></Desenho></Impressao>");
    xml.close();

    ASSERT_TRUE(abrirJanelaRegistrada("frmEditor", janela, pagina));
    const QList<CfrmEditor*> editores = janela->findChildren<CfrmEditor*>();
    ASSERT_FALSE(editores.isEmpty());
    CfrmEditor* e = editores.last();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), pagina);
    ASSERT_NE(e->impressao(), nullptr);
    EXPECT_EQ(e->impressao()->pastaAvulsas, c->pastaProjeto);
    QStringList nomes;
    for (const CfrmEditor::Miniatura& m : e->miniaturas())
        nomes << QFileInfo(m.caminho).fileName();
    EXPECT_EQ(nomes, QStringList({"a.jpg", "b.jpg", "c.pdf"}));
    EXPECT_FALSE(e->miniaturas().at(2).imagem.isNull()); // the PDF icon

    // Zoom by the slider; the column under the right edge, below the button strip.
    e->ui->scrZoom->setValue(10);
    EXPECT_DOUBLE_EQ(e->getZoom(), 0.1);
    // At zoom 1 a window pixel is one page unit, which the drag positions below rely on.
    e->ui->scrZoom->setValue(100);
    const int borda = e->width() - 10;
    // The answer is the picture's index in the column, or -1 outside it: 230 is below the third
    // picture and 20 is in the button strip.
    EXPECT_EQ(e->miniaturaNoPonto(QPointF(borda, 120)), 1);
    EXPECT_EQ(e->miniaturaNoPonto(QPointF(borda, 230)), -1);
    EXPECT_EQ(e->miniaturaNoPonto(QPointF(borda, 20)), -1);

    // Right-drag by (40, -20) pans the page; the column stays.
    auto mouse = [e](QEvent::Type tipo, QPoint ponto, Qt::MouseButton botao, Qt::MouseButtons botoes) {
        QMouseEvent ev(tipo, ponto, botao, botoes, Qt::NoModifier);
        QApplication::sendEvent(e, &ev);
    };
    mouse(QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseMove, {340, 280}, Qt::NoButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {340, 280}, Qt::RightButton, Qt::NoButton);
    EXPECT_DOUBLE_EQ(e->getPanX(), 40);
    EXPECT_DOUBLE_EQ(e->getPanY(), -20);
    // Panned up, a point above the column is still no picture.
    EXPECT_EQ(e->miniaturaNoPonto(QPointF(borda, 40)), -1);
    EXPECT_EQ(e->miniaturaNoPonto(QPointF(borda, 60)), 0);

    // Dragging the second picture onto the page item replaces its picture...
    const QPointF sobreItem(150 + 40, 150 - 20 + 30);
    ASSERT_EQ(e->itemNoPonto(e->pontoPagina(sobreItem)), e->impressao()->desenhos.at(0));
    mouse(QEvent::MouseButtonPress, {borda, 110}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, sobreItem.toPoint(), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, sobreItem.toPoint(), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(e->impressao()->desenhos.size(), 1);
    // The replaced item holds the full path, no longer the "[avulsas]" form.
    EXPECT_EQ(e->impressao()->desenhos.at(0)->texto, c->pastaProjeto + "/b.jpg");
    // ... and on an empty spot adds a picture item of 50 x 50 page units.
    mouse(QEvent::MouseButtonPress, {borda, 60}, Qt::LeftButton, Qt::LeftButton);
    // With the same offsets this is page point (460, 390), outside the item that ends at 300, so a
    // new item is added.
    mouse(QEvent::MouseMove, {500, 400}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {500, 400}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(e->impressao()->desenhos.size(), 2);
    const CDesenho2d* novo = e->impressao()->desenhos.at(1);
    EXPECT_EQ(novo->tipo, 10);
    EXPECT_EQ(novo->texto, c->pastaProjeto + "/a.jpg");
    EXPECT_DOUBLE_EQ(novo->x2 - novo->x, 50);
    EXPECT_DOUBLE_EQ(novo->y2 - novo->y, 50);

    // Drops: only a picture list of the program carries a path.
    QListWidget lista;
    auto* item = new QListWidgetItem("a.jpg", &lista);
    // The path travels in the StatusTipRole; the visible text is only the file name.
    item->setData(Qt::StatusTipRole, c->pastaProjeto + "/a.jpg");
    item->setSelected(true);
    QLineEdit outro;
    EXPECT_EQ(CfrmEditor::caminhoArrastado(&lista), c->pastaProjeto + "/a.jpg");
    EXPECT_TRUE(CfrmEditor::caminhoArrastado(&outro).isEmpty());
    // Qt gives a null source when the drag comes from another program.
    EXPECT_TRUE(CfrmEditor::caminhoArrastado(nullptr).isEmpty());

    // JPEG export through the save dialog: 2797 x 3956 at 320 dpi.
    const QString destino = c->pastaProjeto + "/exportada.jpg";
    // Queues the path that the next save dialog will return.
    perguntador->responder(destino);
    emit e->ui->btnJPG->pressed();
    const QImage jpg(destino);
    EXPECT_EQ(jpg.size(), QSize(2797, 3956));
    // 320 dots per inch / 0.0254 m = 12598.4, stored as a whole number.
    EXPECT_EQ(jpg.dotsPerMeterX(), 12598);
    // Cancelling the dialog writes nothing.
    emit e->ui->btnPdf->pressed();
    EXPECT_TRUE(arquivos(c->pastaProjeto, "*.pdf") == QStringList({"c.pdf"}));

    // PDF export; again on a disk too full for the whole document: the first export stays
    // byte for byte, the user is told why, and nothing is left beside it.
    const QString documento = c->pastaProjeto + "/exportada.pdf";
    perguntador->responder(documento);
    emit e->ui->btnPdf->pressed();
    // A file that cannot be opened reads as empty, so the "%PDF" check also fails when the export
    // wrote nothing.
    const auto ler = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray anterior = ler(documento);
    ASSERT_TRUE(anterior.startsWith("%PDF")) << perguntador->textos().join(" | ").toStdString();
    // The document must be well over the 1024 bytes allowed below, or the second export would fit
    // and prove nothing.
    ASSERT_GT(anterior.size(), 2048);
    perguntador->perguntas.clear();
    perguntador->responder(documento);
    {
        // The inner block keeps the limit to this one export; the reads and checks after it run
        // without it.
        LimiteTamanhoArquivo discoCheio(1024);
        emit e->ui->btnPdf->pressed();
    }
    EXPECT_EQ(ler(documento), anterior);
    const QString ditos = perguntador->textos().join(" | ");
    EXPECT_TRUE(ditos.contains("Could not write " + documento)) << ditos.toStdString();
    // Passing a file size limit is reported as EFBIG, so the message must carry that error's
    // system text.
    EXPECT_TRUE(ditos.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << ditos.toStdString();
    // The trailing star also catches a temporary file named after the document.
    EXPECT_EQ(arquivos(c->pastaProjeto, "exportada.pdf*"), QStringList({"exportada.pdf"}));
}

// The plan tree's page node: its "Memvora" entry opens the page editor on that page (found
// on disk without regard to case), as the user reaches it from the node's menu.
TEST_F(CortesNaAmostra, MemvoraOnAPageNodeOpensTheEditorOnThatPage)
{
    const QString pasta = p->caminhoDados(QStringLiteral("Impressao/Laudos/"));
    QDir().mkpath(pasta);
    const QString pagina = pasta + "Panoramica.rel.xml";
    QFile xml(pagina);
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<?xml version=\"1.0\"?><Impressao><Nome>Panoramica</Nome><Largura>210</Largura><Altura>297</Altura>"
              "<Desenhos></Desenhos></Impressao>");
    xml.close();
    // The tree is filled from the pages on disk, so it is loaded only after the page is written.
    janela->carregarFases();
    const auto achadas = janela->ui->tvwTemplates->findItems("Panoramica", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(achadas.isEmpty());
    janela->ui->tvwTemplates->setCurrentItem(achadas.last());

    QAction entrada(janela);
    // The slot is reached through an action of this name, as from the node's menu. The string form
    // of connect is checked only at run time; a wrong slot name would show up as no editor being
    // opened.
    entrada.setObjectName("Memvora");
    QObject::connect(&entrada, SIGNAL(triggered()), janela, SLOT(chamaTavuReport()));
    entrada.trigger();
    const QList<CfrmEditor*> editores = janela->findChildren<CfrmEditor*>();
    ASSERT_EQ(editores.size(), 1);
    EXPECT_TRUE(editores.first()->isVisible());
    EXPECT_EQ(editores.first()->windowTitle(), pagina);
    ASSERT_NE(editores.first()->impressao(), nullptr);
    // The data folder outlives the test, so the page is removed for the tests that follow.
    QDir(p->caminhoDados(QStringLiteral("Impressao"))).removeRecursively();
}

TEST_F(CortesNaAmostra, APageThatNestsItselfIsRefusedWithAMessage)
{
    // The nested item names the page without ".xml", while the file on disk and the messages have
    // it.
    const QString base = c->pastaProjeto + "/ciclo.rel";
    QFile xml(base + ".xml");
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(QString("<?xml version=\"1.0\"?><Impressao><Nome>ciclo</Nome><Largura>50</Largura><Altura>50</Altura>"
                      "<Desenho><Tipo>14</Tipo><X>5</X><Y>5</Y><Texto>%1</Texto></Desenho></Impressao>")
                  .arg(base)
                  .toUtf8());
    xml.close();
    ASSERT_TRUE(abrirJanelaRegistrada("frmEditor", janela, base + ".xml"));
    CfrmEditor* e = janela->findChildren<CfrmEditor*>().last();
    // Paints at once, which makes the editor draw the nested page. The rounds of events after it
    // let messages and repaints queued by the painting run.
    e->repaint();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // Further paints must not add the same problem again.
    ASSERT_EQ(e->problemas().size(), 1);
    EXPECT_TRUE(e->problemas().at(0).contains("ciclo.rel.xml"));
    bool avisado = false;
    for (const QString& texto : perguntador->textos())
        avisado = avisado || texto.contains("ciclo.rel.xml");
    EXPECT_TRUE(avisado);
}
