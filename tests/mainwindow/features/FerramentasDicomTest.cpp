// The code-built tool dialog (grid placement, control lookup, Ok and close results, the
// slider value label), the DICOM series chooser (rows with image counts, the preview of the
// middle file, Ok and a cancelled choice) and the DICOM information window on files
// written by GDCM, all under the X server.
#include "CDicomInfoPST.h"
#include "CDlgSeries.h"
#include "CElementoDicom.h"
#include "CFatias.h"
#include "CGUIGrid.h"
#include "CParametros.h"
#include "CfrmDicomInfo.h"
#include "ExportacaoDicom.h"
#include "FuncoesJanela.h"
#include "SeriesDicom.h"
#include "support/EsperaTela.h"
#include "support/QuandoModal.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalMapper>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace {

// Saves a picture of the window when TAVUKO_CAPTURAS names a folder (for a look by eye).
void capturar(QWidget* janela, const char* nome)
{
    const QByteArray pasta = qgetenv("TAVUKO_CAPTURAS");
    if (!pasta.isEmpty())
        janela->grab().save(QString::fromLocal8Bit(pasta) + '/' + nome + ".png");
}

// A short CT-like series written by GDCM (through the DICOM series writer): `fatias`
// slices of 64 x 48, a bright disc whose value grows with the slice.
QStringList escreverSerie(const QString& pasta, int fatias)
{
    QDir().mkpath(pasta);
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(64, 48, fatias);
    img->SetSpacing(0.4, 0.4, 0.5);
    img->AllocateScalars(VTK_SHORT, 1);
    // AllocateScalars leaves the voxels unset, so the loop has to write each one. VTK stores x
    // fastest, then y, then z; nesting the loops z, y, x lets one pointer walk the buffer without
    // index arithmetic.
    auto* v = static_cast<short*>(img->GetScalarPointer());
    for (int z = 0; z < fatias; ++z)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // The disc is centred on (32, 24) with a radius of about 17 pixels: 17 * 17 = 289
                // is inside, 18 * 18 = 324 is not. It holds 1000 on slice 0 and 1300 on slice 3;
                // outside it the value runs from -1000 at x = 0 to -370 at x = 63.
                const int dx = x - 32, dy = y - 24;
                *v++ = short(dx * dx + dy * dy < 300 ? 1000 + 100 * z : -1000 + x * 10);
            }
    // The encoded path is a temporary that lives until the call ends, long enough for its
    // constData pointer.
    const ResultadoExportacao r =
        exportarSerieDicom(img, QFile::encodeName(pasta + '/').constData(), false, false);
    return r.arquivos;
}

} // namespace

// Gives each test its own temporary folder, deleted with the fixture, and puts back the program
// language, which lives in a singleton and would otherwise carry over into the next test.
class FerramentasDicom : public ::testing::Test
{
protected:
    void SetUp() override { idiomaAntes = CParametros::getInstancia()->idioma; }
    void TearDown() override { CParametros::getInstancia()->idioma = idiomaAntes; }
    QString idiomaAntes;
    QTemporaryDir pasta;
};

TEST_F(FerramentasDicom, GradeColocaCadaLinhaNaSuaColuna)
{
    CGUIGrid g("Teste");
    EXPECT_EQ(g.getDialogo()->windowTitle(), "Teste");
    EXPECT_EQ(g.getDialogo()->minimumWidth(), 300);
    EXPECT_EQ(g.getDialogo()->minimumHeight(), 150);
    auto* a = new QSpinBox();
    a->setObjectName("dup");
    auto* b = new QLineEdit();
    b->setObjectName("dup");
    auto *esq = new QLabel("e"), *meio = new QLabel("m"), *dir = new QLabel("d");
    g.adicionarLinha("A", a, 1);
    // This row has no label text: its control is expected in column 1 with nothing in column 2,
    // whereas row 0 has the label in column 1 and the control in column 2.
    g.adicionarLinha(QString(), b, 2);
    g.adicionarLinha3(esq, meio, dir);
    EXPECT_EQ(g.getLinhas(), 3);
    auto* rotulo = g.celulaComo<QLabel>(0, 1);
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), "A");
    EXPECT_TRUE(g.getGrade()->itemAtPosition(0, 1)->alignment() & Qt::AlignRight);
    EXPECT_EQ(g.celula(0, 2), a);
    EXPECT_EQ(g.celula(1, 1), b);
    EXPECT_EQ(g.celula(1, 2), nullptr);
    EXPECT_EQ(g.celula(2, 0), esq);
    EXPECT_EQ(g.celula(2, 1), meio);
    EXPECT_EQ(g.celula(2, 2), dir);
    EXPECT_EQ(g.celulaComo<QSlider>(0, 2), nullptr);   // a cell of another kind yields none

    // A row with only a label: an empty entry that lookups pass over.
    g.adicionarLinha("so rotulo", nullptr);
    EXPECT_EQ(g.getLinhas(), 4);
    // The list holds a, b and the null entry and skips the three-widget row. Its indexes therefore
    // drift from the grid rows: entry 2 belongs to grid row 3.
    ASSERT_EQ(g.getControles().size(), 3);
    EXPECT_EQ(g.getControles()[2], nullptr);
    EXPECT_EQ(g.buscarControle("dup"), a);   // the first of two with the same name
    EXPECT_EQ(g.buscarControle("Dup"), nullptr);
    EXPECT_EQ(g.buscarControle("e"), nullptr);   // three-widget rows are not controls
    delete g.getDialogo();
}

TEST_F(FerramentasDicom, OkDevolve1EFecharPelaBarraDevolve0)
{
    CGUIGrid g("Ok");
    for (int i = 0; i < 3; ++i)
        g.adicionarLinha(QString::number(i), new QLineEdit());
    g.adicionarBotaoOk();
    // The Ok call adds a grid row of its own after rows 0 to 2, with a label in column 2. The
    // button itself has no place in the grid, so its index comes out as -1.
    EXPECT_EQ(g.getLinhas(), 4);
    EXPECT_NE(g.celulaComo<QLabel>(3, 2), nullptr);
    QPushButton* ok = g.getDialogo()->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "Ok");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(g.getGrade()->indexOf(ok), -1);   // under the grid, not in it

    // quandoModal takes the action to run on the open dialog and the call that opens it, and hands
    // back that call's result. Only `pressed` is emitted, so the dialog has to end on the press
    // without waiting for a full click. It is shown again below, so ending must not destroy it.
    EXPECT_EQ(quandoModal([ok](QWidget*) { emit ok->pressed(); }, [&] { return g.mostrarModal(); }), 1);
    // The title bar's close.
    EXPECT_EQ(quandoModal([](QWidget* d) { d->close(); }, [&] { return g.mostrarModal(); }), 0);
    delete g.getDialogo();

    for (const char* idioma : {"pt-BR", "en-US"}) {
        CParametros::getInstancia()->idioma = idioma;
        CGUIGrid f("Fechar");
        f.adicionarBotaoFechar();
        QPushButton* b = f.getDialogo()->findChild<QPushButton*>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString(idioma) == "pt-BR" ? "Fechar" : "Close");
        delete f.getDialogo();
    }
}

TEST_F(FerramentasDicom, SliderDeRotinaMostraOValorNoRotulo)
{
    CGUIGrid g("Rotina");
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 1000);
    slider->setValue(400);
    // The text is typed in by hand because the slider got its value before any connection existed.
    // The buddy link lets the slot get from the label back to its slider.
    auto* valor = new QLabel(" 400");
    valor->setBuddy(slider);
    auto* mapa = new QSignalMapper(&g);
    QObject::connect(slider, SIGNAL(valueChanged(int)), mapa, SLOT(map()));
    // The mapper sends the label when the slider changes: valueChanged(650) runs map(), which
    // emits mapped(valor), and onMapped writes " 650" with the leading space. Qt emits
    // valueChanged only on a real change, so the test moves from 400 to another number.
    mapa->setMapping(slider, valor);
    QObject::connect(mapa, SIGNAL(mapped(QWidget*)), &g, SLOT(onMapped(QWidget*)));
    g.adicionarLinha3(new QLabel("Level"), slider, valor);
    slider->setValue(650);
    EXPECT_EQ(valor->text(), " 650");
    g.onMapped(new QLabel("sem buddy", g.getDialogo()));   // ignored
    delete g.getDialogo();
}

TEST_F(FerramentasDicom, EscolhedorListaSeriesComContagemEPrevisualizaOMeio)
{
    const QString dir = pasta.path() + "/duas";
    const QStringList a = escreverSerie(dir, 4);
    ASSERT_EQ(a.size(), 4);
    // The second series is written to its own folder and then moved in under a b_ prefix, so equal
    // file names cannot collide; QFile::rename does not overwrite and would return false.
    const QStringList b = escreverSerie(pasta.path() + "/b", 5);
    ASSERT_EQ(b.size(), 5);
    for (const QString& f : b)
        ASSERT_TRUE(QFile::rename(f, dir + "/b_" + QFileInfo(f).fileName()));

    std::vector<CSerieDicom> series;
    ASSERT_TRUE(seriesDaPasta(dir, series, nullptr, nullptr));
    ASSERT_EQ(series.size(), 2u);
    QList<CSerieDicom*> lista;
    // The list holds pointers into the vector, so `series` must not grow or shrink while the
    // dialog uses them.
    for (CSerieDicom& s : series)
        lista << &s;
    const int indiceCinco = series[0].arquivos.size() == 5 ? 0 : 1;

    CDlgSeries dlg("Dicom Series", nullptr, lista);
    dlg.adicionarBotaoOk();
    QListWidget* lw = dlg.getLista();
    ASSERT_EQ(lw->count(), 2);
    EXPECT_TRUE(lw->item(indiceCinco)->text().contains("(5 ")) << lw->item(indiceCinco)->text().toStdString();
    EXPECT_TRUE(lw->item(1 - indiceCinco)->text().contains("(4 "));
    EXPECT_EQ(lw->item(0)->text(), series[0].texto);
    EXPECT_EQ(dlg.getDialogo()->windowTitle(), "Dicom Series");
    EXPECT_EQ(dlg.celula(0, 0), lw);
    EXPECT_NE(qobject_cast<QVTKOpenGLNativeWidget*>(dlg.celula(0, 1)), nullptr);

    // Five files preview the third (index 2); four files too.
    dlg.getDialogo()->resize(900, 450);
    dlg.mostrar();
    lw->setCurrentRow(indiceCinco);
    EXPECT_EQ(dlg.getArquivoPreview(), series[indiceCinco].listaArquivos()[2]);
    ASSERT_NE(dlg.getPreview()->getImagem(), nullptr);
    int dims[3];
    dlg.getPreview()->getImagem()->GetDimensions(dims);
    EXPECT_EQ(dims[0], 64);
    EXPECT_EQ(dims[1], 48);
    QCoreApplication::processEvents();
    capturar(dlg.getDialogo(), "escolhedor_series");
    lw->setCurrentRow(1 - indiceCinco);
    EXPECT_EQ(dlg.getArquivoPreview(), series[1 - indiceCinco].listaArquivos()[2]);
    // -1 is what a list widget reports when no row is current, and 7 lies past the two rows. Both
    // must leave the last previewed file in place.
    dlg.lwItemClique(-1);   // no current row: nothing
    dlg.lwItemClique(7);
    EXPECT_EQ(dlg.getArquivoPreview(), series[1 - indiceCinco].listaArquivos()[2]);
    dlg.getDialogo()->hide();
}

TEST_F(FerramentasDicom, EscolherSerieComOkOuFechadaSemOk)
{
    // These series have a text and no files, so the chooser must also cope with nothing to
    // preview. The text of the chosen one is what it returns.
    std::vector<CSerieDicom> series(3);
    QList<CSerieDicom*> lista;
    for (int i = 0; i < 3; ++i) {
        series[i].texto = QString("serie %1").arg(i);
        lista << &series[i];
    }
    // "Ok" with no row current: the first series.
    const auto escolher = [&](std::function<void(QWidget*)> acao, const QList<CSerieDicom*>& series) {
        return quandoModal(acao, [&] { return escolherSerieDicom(series); });
    };
    // The preview pane on the display (read from the X server) as the program drew it.
    EXPECT_EQ(escolher(
                  [](QWidget* d) {
                      EXPECT_TRUE(aguardarTela(d));
                      d->findChild<QPushButton*>()->click();
                  },
                  lista),
              "serie 0");
    // The second row chosen.
    EXPECT_EQ(escolher(
                  [](QWidget* d) {
                      d->findChild<QListWidget*>()->setCurrentRow(1);
                      emit d->findChild<QPushButton*>()->pressed();
                  },
                  lista),
              "serie 1");
    // Closed by its title bar: a cancelled choice.
    EXPECT_EQ(escolher(
                  [](QWidget* d) {
                      // A row is made current first, to show that closing discards the selection:
                      // a highlighted row alone is not an answer.
                      d->findChild<QListWidget*>()->setCurrentRow(2);
                      d->close();
                  },
                  lista),
              QString());
    // No quandoModal stands around this call: an empty list must return at once, since a modal
    // dialog here would wait with nobody to close it.
    EXPECT_EQ(escolherSerieDicom({}), QString());
    // The wait cursor the reader set is back after the question.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    escolher(
        [](QWidget* d) {
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            emit d->findChild<QPushButton*>()->pressed();
        },
        lista);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Removes the cursor this test set, since the override stack belongs to the whole application
    // and BuscarJanelaCursorEAguarde expects it empty.
    QApplication::restoreOverrideCursor();
}

TEST_F(FerramentasDicom, JanelaDicomInfoListaTagNomeValor)
{
    const QStringList arquivos = escreverSerie(pasta.path() + "/info", 2);
    ASSERT_FALSE(arquivos.isEmpty());
    for (const char* idioma : {"en-US", "pt-BR"}) {
        CParametros::getInstancia()->idioma = idioma;
        CfrmDicomInfo janela;
        EXPECT_EQ(janela.objectName(), "frmDicomInfo");
        EXPECT_EQ(janela.windowTitle(), "Dicom Info");
        QTableWidget* t = janela.findChild<QTableWidget*>("grdInfo");
        ASSERT_EQ(t, janela.tabela());
        const bool en = QString(idioma) == "en-US";
        EXPECT_EQ(t->horizontalHeaderItem(0)->text(), "Tag");
        EXPECT_EQ(t->horizontalHeaderItem(1)->text(), en ? "Name" : "Nome");
        EXPECT_EQ(t->horizontalHeaderItem(2)->text(), en ? "Value" : "Valor");
    }
    CfrmDicomInfo janela;
    janela.carregarArquivo(arquivos[0]);
    QTableWidget* t = janela.tabela();
    // The language is still pt-BR from the last pass, both for the window and for this direct
    // read, so the element names can be compared as they are. The rows must keep the reader's
    // order, element i in row i.
    const QList<CElementoDicom*> esperado = CDicomInfoPST::elementosDoArquivo(arquivos[0]);
    ASSERT_GT(t->rowCount(), 5);
    ASSERT_EQ(t->rowCount(), esperado.size());
    bool modalidade = false;
    for (int i = 0; i < t->rowCount(); ++i) {
        EXPECT_EQ(t->item(i, 0)->text(), esperado[i]->tag);
        EXPECT_EQ(t->item(i, 1)->text(), esperado[i]->nomeElemento);
        EXPECT_EQ(t->item(i, 2)->text(), esperado[i]->valor);
        // 0008,0060 is the DICOM Modality tag. The flag proves that the row was met; without it a
        // table lacking the tag would pass the loop unnoticed.
        if (t->item(i, 0)->text() == "0008,0060") {
            modalidade = true;
            EXPECT_EQ(t->item(i, 2)->text().trimmed(), "MR");
            EXPECT_FALSE(t->item(i, 1)->text().isEmpty());
        }
    }
    EXPECT_TRUE(modalidade);
    // The table grows with the window.
    janela.show();
    janela.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_GE(t->minimumWidth(), 690);
    capturar(&janela, "dicom_info");
    // An unreadable file empties the table.
    QFile lixo(pasta.path() + "/lixo.dcm");
    lixo.open(QIODevice::WriteOnly);
    lixo.write("not dicom");
    lixo.close();
    janela.carregarArquivo(lixo.fileName());
    EXPECT_EQ(t->rowCount(), 0);
}

TEST_F(FerramentasDicom, BuscarJanelaCursorEAguarde)
{
    EXPECT_EQ(buscarJanela("nenhuma-janela-assim"), nullptr);
    QWidget w1, w2;
    w1.setObjectName("gemea");
    w2.setObjectName("gemea");
    QObject* achada = buscarJanela("gemea");
    // Qt does not promise creation order for its top-level widgets, so the first match is looked
    // up in the same list instead of assuming w1.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "gemea") {
            EXPECT_EQ(achada, w);   // the first in Qt's order
            break;
        }
    // Code 1 puts up an override cursor and 0 takes it away; 2 with no cursor set leaves none.
    setCursorAguarde(2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    setCursorAguarde(1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    setCursorAguarde(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Without a parent and without a main window: x 250, y 60, 300 x 80.
    if (!buscarJanela("VUXQuilm")) {
        QDialog* caixa = mostrarAguarde(nullptr, "Aguarde...");
        EXPECT_EQ(caixa->geometry(), QRect(250, 60, 300, 80));
        EXPECT_EQ(caixa->findChild<QLabel*>()->text(), "Aguarde...");
        delete caixa;
    }
}

TEST_F(FerramentasDicom, ConversaoDaPastaAtrasDaCaixaDeProgresso)
{
    const QString dir = pasta.path() + "/conv";
    const QStringList arquivos = escreverSerie(dir, 3);
    ASSERT_EQ(arquivos.size(), 3);
    EXPECT_TRUE(converterPastaDicomComProgresso(dir, false));
    // The three files are expected in both places, under backup and in the folder itself.
    // QDir::Files leaves out the backup subfolder, so it does not count as a fourth entry.
    EXPECT_EQ(QDir(dir + "/backup").entryList(QDir::Files).size(), 3);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3);
    // The box is closed when the conversion returns.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible());
}
