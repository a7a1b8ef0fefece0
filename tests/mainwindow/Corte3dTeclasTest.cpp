// Slicing the 3-D view and its clipping planes on a small volume, the main window's keys and
// typed text, and drops onto the window.
#include "JanelaPrincipalTeste.h"

#include "ArrastarSoltar.h"
#include "CBuildPST.h"
#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "CFormBuilder.h"
#include "CRegiaoPST.h"
#include "CDescricaoPST.h"
#include "CodecNomesArquivo.h"
#include "ComandosCorte3d.h"
#include "ComandosTeclas.h"
#include "GravacaoVolume.h"
#include "Ui_VUXQuilm.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkImageData.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderWindow.h>
#include <vtkSmartVolumeMapper.h>

namespace {

// A study with a 24-voxel cube and its three slice views in off-screen windows.
class EstudoComVolume : public JanelaPrincipalTeste
{
protected:
    // The volume goes through a file and the exam controller, so conjuntoCortes and mapperVolume
    // come from a real opening. A fatal failure here makes GoogleTest skip the test body, which
    // can therefore use the slice views without checking them again.
    void SetUp() override
    {
        CControleExame* c = abrirEstudo();
        vtkNew<vtkImageData> v;
        v->SetDimensions(24, 24, 24);
        v->SetSpacing(0.5, 0.5, 0.5);
        v->AllocateScalars(VTK_SHORT, 1);
        auto* p = static_cast<short*>(v->GetScalarPointer());
        // The voxels hold a ramp that restarts at every 1000: index 999 holds 999, index 1000
        // holds 0 and the last one, 13823, holds 823.
        for (vtkIdType i = 0; i < 24 * 24 * 24; ++i)
            p[i] = short(i % 1000);
        const QString arquivo = pastaProjeto->path() + "/cubo.dvux";
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), v, 0));
        ASSERT_TRUE(c->abrirExame(QFile::encodeName(arquivo).constData(), 0)) << c->erroLeitura.toStdString();
        ASSERT_NE(c->conjuntoCortes, nullptr);
        for (int i = 0; i < 3; ++i) {
            janelas[i] = vtkSmartPointer<vtkRenderWindow>::New();
            janelas[i]->SetOffScreenRendering(1);
            janelas[i]->SetSize(64, 64);
            // The views take the sides 1 to 3 while the array counts from 0.
            ASSERT_NE(c->conjuntoCortes->criarCorte(janelas[i], i + 1), nullptr);
        }
    }
    // Held by the fixture, so the off-screen windows stay alive through the whole test body.
    vtkSmartPointer<vtkRenderWindow> janelas[3];
};

// The two commands must cut at the axial slice's own plane, one along its normal and one against
// it. VTK keeps the side a clipping plane's normal points to, so the two planes keep opposite
// halves of the volume.
TEST_F(EstudoComVolume, RecorteSuperiorEInferiorDaoPlanosOpostosNaFatiaAxial)
{
    vtkSmartVolumeMapper* mapper = controle->mapperVolume;
    // Starting with no planes makes the count of 2 and the indices 0 and 1 below belong to the two
    // commands alone.
    mapper->RemoveAllClippingPlanes();
    janela->menuController("mnuRecorteBB", QString());
    janela->menuController("mnuRecorteCC", QString());
    vtkPlaneCollection* planos = mapper->GetClippingPlanes();
    ASSERT_NE(planos, nullptr);
    ASSERT_EQ(planos->GetNumberOfItems(), 2);
    vtkPlane* axial = controle->conjuntoCortes->getCorteAxial()->getPlano();
    double o[3], n[3], o1[3], n1[3], o2[3], n2[3];
    axial->GetOrigin(o);
    axial->GetNormal(n);
    planos->GetItem(0)->GetOrigin(o1);
    planos->GetItem(0)->GetNormal(n1);
    planos->GetItem(1)->GetOrigin(o2);
    planos->GetItem(1)->GetNormal(n2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(o1[i], o[i]);
        EXPECT_DOUBLE_EQ(o2[i], o[i]);
        EXPECT_DOUBLE_EQ(n1[i], n[i]);
        EXPECT_DOUBLE_EQ(n2[i], -n[i]);
    }
    // The coronal and sagittal ones cut at their own slices; "Desfazer Recorte" removes all.
    janela->menuController("mnuRecorteEE", QString());
    double nc[3], ne[3];
    controle->conjuntoCortes->getCorteCoronal()->getPlano()->GetNormal(nc);
    // This reads the collection fetched before the third command, so the command has to append to
    // the mapper's existing collection. Its plane is then the third, at index 2, with the coronal
    // normal reversed.
    planos->GetItem(2)->GetNormal(ne);
    EXPECT_DOUBLE_EQ(ne[0], -nc[0]);
    EXPECT_DOUBLE_EQ(ne[1], -nc[1]);
    EXPECT_DOUBLE_EQ(ne[2], -nc[2]);
    janela->menuController("mnuRecorteAA", QString());
    // A mapper without a collection and one with an empty collection both count as no clipping.
    EXPECT_EQ(mapper->GetClippingPlanes() ? mapper->GetClippingPlanes()->GetNumberOfItems() : 0, 0);
}

// Slicing from the menu takes over the position of the matching slice window: the 3-D window's bar
// gets the range and value of that window's bar, and eixoFatia holds the side being cut, with 0
// for none.
TEST_F(EstudoComVolume, FatiarPeloMenuCopiaABarraSemSinaisEDesligar)
{
    QScrollBar* axial = janela->janelaAxial->sb;
    QScrollBar* tres = janela->janela3d->sb;
    // These numbers differ from a Qt scroll bar's defaults (0 to 99, at 0), so finding them on the
    // 3-D bar shows that they were copied.
    axial->setRange(3, 97);
    axial->setValue(42);
    // Both spies have to stay at 0 although the range and value change. A copy that emitted
    // signals would also run whatever is connected to the 3-D bar, as if the user had scrolled it.
    QSignalSpy mudou(tres, &QScrollBar::valueChanged);
    QSignalSpy faixa(tres, &QScrollBar::rangeChanged);

    janela->ui->actionFatiarAxial->trigger();
    EXPECT_EQ(controle->eixoFatia, 3);
    EXPECT_TRUE(controle->fatiado);
    EXPECT_EQ(tres->minimum(), 3);
    EXPECT_EQ(tres->maximum(), 97);
    EXPECT_EQ(tres->value(), 42);
    EXPECT_EQ(mudou.count(), 0);
    EXPECT_EQ(faixa.count(), 0);

    // Changing from one side to another needs no switching off in between: eixoFatia goes straight
    // from 3 to 1.
    janela->ui->actionFatiarCoronal->trigger();
    EXPECT_EQ(controle->eixoFatia, 1);
    janela->ui->actionFatiarDesligar->trigger();
    EXPECT_EQ(controle->eixoFatia, 0);

    // The slicing button of a view window: its own side, or off when that side is current.
    janela->janelaSagital->fatiar3d();
    EXPECT_EQ(controle->eixoFatia, 2);
    janela->janelaSagital->fatiar3d();
    EXPECT_EQ(controle->eixoFatia, 0);

    // Sides out of range change nothing.
    janela->menuFatiar3d(4);
    // Slicing is already off here, so the check shows that 4, the first number past the axial side
    // 3, does not become the axis.
    EXPECT_EQ(controle->eixoFatia, 0);
}

// The side comes from an exact, case-sensitive match of the action's name. Any other name gives 0,
// which is also the value eixoFatia has when slicing is off, so "actionFatiarDesligar" needs no
// number of its own.
TEST(Fatiar3d, LadoPeloNomeDaAcao)
{
    EXPECT_EQ(ladoFatiar3d("actionFatiarCoronal"), 1);
    EXPECT_EQ(ladoFatiar3d("actionFatiarSagital"), 2);
    EXPECT_EQ(ladoFatiar3d("actionFatiarAxial"), 3);
    for (const char* outro : {"actionFatiarDesligar", "", "actionfatiaraxial", "actionFatiar_Axial"})
        EXPECT_EQ(ladoFatiar3d(outro), 0) << outro;
}

// ---- keys and typed text ----

TEST_F(JanelaPrincipalTeste, AltF10DuasVezesIniciaEParaAGravacao)
{
    QAction* iniciar = janela->ui->actionIniciar;
    QAction* parar = janela->ui->actionPararTela;
    // The first press has to find the start action enabled. The two actions then swap their
    // enabled state at each press: start off and stop on after the first, the reverse after the
    // second.
    iniciar->setEnabled(true);
    QSignalSpy iniciou(iniciar, &QAction::triggered);
    QSignalSpy parou(parar, &QAction::triggered);

    QTest::keyClick(janela, Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(iniciou.count(), 1);
    EXPECT_EQ(parou.count(), 0);
    EXPECT_FALSE(iniciar->isEnabled());
    EXPECT_TRUE(parar->isEnabled());

    QTest::keyClick(janela, Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(iniciou.count(), 1);
    EXPECT_EQ(parou.count(), 1);
    EXPECT_TRUE(iniciar->isEnabled());
    EXPECT_FALSE(parar->isEnabled());

    // Only with Alt alone: neither Shift+Alt nor the bare key act.
    QTest::keyClick(janela, Qt::Key_F10, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(janela, Qt::Key_F10);
    EXPECT_EQ(iniciou.count(), 1);
    EXPECT_EQ(parou.count(), 1);
}

// The combination with Shift is sent first, while the list of questions is still empty, so a wrong
// reaction to it cannot be mistaken for the one question that Alt+F3 asks.
TEST_F(JanelaPrincipalTeste, AltF3PerguntaAPesquisaSoComAltSozinho)
{
    perguntador->perguntas.clear();
    QTest::keyClick(janela, Qt::Key_F3, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(perguntador->perguntas.isEmpty());
    QTest::keyClick(janela, Qt::Key_F3, Qt::AltModifier);
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_EQ(perguntador->perguntas[0].titulo, "Pesquisar");
    EXPECT_EQ(perguntador->perguntas[0].texto, "Pesquisar :");
}

// The word runs back from the cursor to the nearest space, tab, line break, full stop or comma.
// Text after the cursor is left out ("abcdef" at 3 gives "abc"), a separator right before the
// cursor gives an empty word ("abc " at 4), and a position past the end counts as the end ("abc"
// at 99).
TEST(TextoDigitado, PalavraAntesDoCursor)
{
    struct Caso
    {
        const char* texto;
        int posicao;
        const char* palavra;
    } casos[] = {
        {"Texto. abc", 10, "abc"},   {"Texto.abc", 9, "abc"},   {"um,dois", 7, "dois"}, {"linha\nabc", 9, "abc"},
        {"tab\tabc", 7, "abc"},      {"abc ", 4, ""},           {"abc", 0, ""},          {"abcdef", 3, "abc"},
        {"abc", 99, "abc"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(palavraAntesDoCursor(QString::fromUtf8(c.texto), c.posicao), QString::fromUtf8(c.palavra))
            << c.texto << " @" << c.posicao;
}

// The search ignores case, matches any part of a name and tries the starting row first: from row
// 2, "on" stays on "Porion". From row 3, "SELL" passes rows 3 and 4 and goes on at row 0. A start
// beyond the last row still searches the list, and -1 means that no row matches.
TEST(TextoDigitado, BuscaNaGradeDaVoltaUmaVez)
{
    const QStringList nomes = {"Sella", "Nasion", "Porion", "Orbitale", "Pogonion"};
    EXPECT_EQ(linhaBuscaGrade(nomes, 0, "on"), 1);
    EXPECT_EQ(linhaBuscaGrade(nomes, 2, "on"), 2);
    EXPECT_EQ(linhaBuscaGrade(nomes, 3, "SELL"), 0);   // only an earlier row has it: wraps
    EXPECT_EQ(linhaBuscaGrade(nomes, 3, "xyz"), -1);
    EXPECT_EQ(linhaBuscaGrade(nomes, 99, "orb"), 3);
    EXPECT_EQ(linhaBuscaGrade({}, 0, "a"), -1);
}

TEST_F(JanelaPrincipalTeste, F3NaDescricaoDaFaseExpandeAAbreviacao)
{
    CRegiaoPST* regioes = janela->build->getRegioes();
    CDescricaoPST* descricoes = janela->build->getDescricoes();
    // The tables belong to the window's build object and not to this test, so they are copied here
    // and put back at the end. The checks in between are EXPECT ones; an ASSERT that failed would
    // leave the test before the tables are restored.
    const auto regioesAntes = regioes->lista;
    const auto descricoesAntes = descricoes->lista;
    CRegiao r;
    r.nome = QString::fromUtf8("Mandíbula");
    r.abreviado = "MAND";
    regioes->lista.append(r);
    CDescricao d;
    d.nome = "Reabsorcao";
    d.referencia = "RA";
    // The text differs from nome in its accents and second word, so the cases below can tell that
    // the expansion inserts texto for a description, while a region gives its nome.
    d.texto = QString::fromUtf8("Reabsorção radicular");
    descricoes->lista.append(d);

    QTextEdit campo;
    // This editor has no parent, so F3 reaches the window only through the event filter installed
    // on it.
    campo.setObjectName("txtDialogoFase");
    campo.installEventFilter(janela);
    struct Caso
    {
        const char* antes;
        const char* depois;
    } casos[] = {
        {"Lado esquerdo. mand", "Lado esquerdo. Mandíbula"},   // a region's abbreviation in another case
        {"Vista,ra", "Vista,Reabsorção radicular"},            // a description's reference
        {"nada. xyz", "nada. xyz"},                             // neither: unchanged
        {"fim. ", "fim. "},                                     // an empty word changes nothing
    };
    for (const Caso& c : casos) {
        campo.setPlainText(QString::fromUtf8(c.antes));
        // setPlainText leaves the cursor at the start, where there is no word before it and F3
        // would expand nothing.
        campo.moveCursor(QTextCursor::End);
        QTest::keyClick(&campo, Qt::Key_F3);
        EXPECT_EQ(campo.toPlainText(), QString::fromUtf8(c.depois)) << c.antes;
    }
    // The expansion works at the cursor, not at the end of the text.
    campo.setPlainText("mand e mais");
    QTextCursor cursor = campo.textCursor();
    cursor.setPosition(4);
    // textCursor() returns a copy, so the move to position 4, right after "mand", takes effect
    // only once the cursor is set back.
    campo.setTextCursor(cursor);
    QTest::keyClick(&campo, Qt::Key_F3);
    EXPECT_EQ(campo.toPlainText(), QString::fromUtf8("Mandíbula e mais"));

    regioes->lista = regioesAntes;
    descricoes->lista = descricoesAntes;
}

TEST_F(JanelaPrincipalTeste, FocoLembraOCampoEComentarioConsomeASaida)
{
    // Sending the event directly exercises the window's handling without the fields having to gain
    // real keyboard focus, which depends on the window being active.
    QFocusEvent entrada(QEvent::FocusIn);
    QCoreApplication::sendEvent(janela->ui->txtPesquisarPonto, &entrada);
    EXPECT_EQ(janela->campoTexto.data(), static_cast<QWidget*>(janela->ui->txtPesquisarPonto));
    QCoreApplication::sendEvent(janela->ui->txtComentarios, &entrada);
    EXPECT_EQ(janela->campoTexto.data(), static_cast<QWidget*>(janela->ui->txtComentarios));

    // A field that goes away is no longer the target of dictation.
    {
        // The inner scope destroys this field before the check that follows it; campoTexto then
        // has to read as null and not keep the address of a deleted widget.
        QLineEdit efemero;
        efemero.installEventFilter(janela);
        QCoreApplication::sendEvent(&efemero, &entrada);
        EXPECT_EQ(janela->campoTexto.data(), static_cast<QWidget*>(&efemero));
    }
    EXPECT_TRUE(janela->campoTexto.isNull());

    // Leaving the comment field saves the comment (PlanoOclusograma tests what is kept); the
    // window consumes the event.
    QFocusEvent saida(QEvent::FocusOut);
    EXPECT_TRUE(QCoreApplication::sendEvent(janela->ui->txtComentarios, &saida));
}

// ---- drag and drop ----

class DestinoGravado : public DestinoSoltar
{
public:
    // The opening state that soltarCaminhos reads back through estudoAberto(). abrirEstudo() sets
    // it from abreComSucesso, so a test can simulate a study that fails to open.
    bool aberto = false;
    bool abreComSucesso = true;
    // The calls in the order they arrive, so comparing the list checks their order and that there
    // were no others.
    QStringList acoes;
    bool estudoAberto() const override { return aberto; }
    void abrirEstudo(const QString& c) override
    {
        acoes << "estudo " + c;
        aberto = abreComSucesso;
    }
    void abrirNoEstudo(const QString& c, int lado) override { acoes << QString("arquivo %1 %2").arg(c).arg(lado); }
    void fecharJanelaInicio() override { acoes << "fechar inicio"; }
};

// With no study open, the first file opens one and the side passed in is not used: the photo after
// the mesh goes to side 0, not 3. Nothing more is opened after a DICOM folder or after a failed
// opening. With a study already open, the start window is left alone and each file, DICOM
// included, goes to the given side.
TEST(SoltarArquivos, PrimeiroArquivoAbreOEstudoEDicomAbreSuaPasta)
{
    DestinoGravado d;
    soltarCaminhos({"\\exames\\Paciente\\IM0001.DCM", "/tmp/b.stl"}, 0, d);
    EXPECT_EQ(d.acoes, QStringList({"fechar inicio", "estudo /exames/Paciente"}));

    DestinoGravado malha;
    soltarCaminhos({"/tmp/modelo.stl", "/tmp/foto.jpg"}, 3, malha);
    EXPECT_EQ(malha.acoes, QStringList({"fechar inicio", "estudo /tmp/modelo.stl", "arquivo /tmp/foto.jpg 0"}));

    DestinoGravado falha;
    falha.abreComSucesso = false;
    soltarCaminhos({"/tmp/ruim.stl", "/tmp/foto.jpg"}, 0, falha);
    EXPECT_EQ(falha.acoes, QStringList({"fechar inicio", "estudo /tmp/ruim.stl"}));

    DestinoGravado aberto;
    aberto.aberto = true;
    soltarCaminhos({"/tmp/a.jpg", "/tmp/b.dcm"}, 3, aberto);
    EXPECT_EQ(aberto.acoes, QStringList({"arquivo /tmp/a.jpg 3", "arquivo /tmp/b.dcm 3"}));
}

TEST(SoltarArquivos, CaminhosComBarrasInvertidasENomesLatin1)
{
    // The codec has to be in place before the names below are converted, because the Latin-1 name
    // must survive decodeName and still open the same file.
    instalarCodecNomesArquivo();
    QTemporaryDir pasta;
    QDir().mkpath(pasta.path() + "/Paciente/Serie");
    const QString dicom = pasta.path() + "/Paciente/Serie/IM0001.DCM";
    // An empty file is enough, but it must exist: the lower-case path below is matched to the
    // names on the disk, while a path that is not found comes back unchanged.
    QFile(dicom).open(QIODevice::WriteOnly);

    // Typed or dropped with backslashes, or with another letter case.
    QString invertido = dicom;
    invertido.replace('/', '\\');
    EXPECT_EQ(caminhoLocal(invertido), dicom);
    EXPECT_EQ(caminhoLocal(pasta.path() + "\\paciente\\serie\\im0001.dcm"), dicom);
    EXPECT_EQ(caminhoLocal(QUrl::fromLocalFile(pasta.path() + "\\Paciente\\Serie\\IM0001.DCM")), dicom);
    EXPECT_EQ(caminhoLocal(QUrl::fromLocalFile(dicom)), dicom);
    EXPECT_EQ(caminhoLocal(pasta.path() + "/nao existe.dcm"), pasta.path() + "/nao existe.dcm");
    EXPECT_EQ(caminhoLocal(QUrl("https://exemplo/a.dcm")), QString());

    // A name written in Latin-1 bytes: the URL escapes those bytes, not UTF-8.
    const QByteArray bytes = QFile::encodeName(pasta.path()) + "/Jo\xe3o.stl";
    const QString latin1 = QFile::decodeName(bytes);
    QFile arquivo(latin1);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // The byte E3 is written as %E3 and the slashes are kept. QUrl::fromLocalFile would encode the
    // same letter as two UTF-8 bytes, which is not the name on the disk.
    const QUrl url(QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/")));
    EXPECT_TRUE(QFileInfo::exists(caminhoLocal(url))) << caminhoLocal(url).toStdString();

    // A UTF-8 name dropped as usual.
    const QString utf8 = pasta.path() + QString::fromUtf8("/Conceição.stl");
    QFile(utf8).open(QIODevice::WriteOnly);
    EXPECT_EQ(caminhoLocal(QUrl::fromLocalFile(utf8)), utf8);

    // Dropping the DICOM file with backslashes opens the folder that holds it.
    DestinoGravado d;
    soltarCaminhos({caminhoLocal(invertido)}, 0, d);
    EXPECT_EQ(d.acoes.last(), "estudo " + pasta.path() + "/Paciente/Serie");
}

// Files arrive as a URL list, and rows dragged from Qt's item views arrive in Qt's own model data
// format. Plain text is refused, so dragging a piece of text over the window does nothing.
TEST_F(JanelaPrincipalTeste, ArrastarAceitaArquivosEItensDasListas)
{
    struct Caso
    {
        const char* formato;
        bool aceito;
    } casos[] = {{"text/uri-list", true}, {"application/x-qabstractitemmodeldatalist", true}, {"text/plain", false}};
    for (const Caso& c : casos) {
        QMimeData dados;
        if (QByteArray(c.formato) == "text/uri-list")
            dados.setUrls({QUrl::fromLocalFile("/tmp/a.stl")});
        else
            dados.setData(c.formato, "x");
        QDragEnterEvent evento(QPoint(10, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(janela, &evento);
        EXPECT_EQ(evento.isAccepted(), c.aceito) << c.formato;
    }
}

// The side is the number that ends the pane's object name, with all its digits: "janelaVTK_203"
// gives 203, not 3. A widget without such a name, or a null pointer, gives 0.
TEST_F(JanelaPrincipalTeste, LadoDoPainelEItemArrastadoDaGaleria)
{
    EXPECT_EQ(ladoDoWidget(janela->findChild<QVTKOpenGLNativeWidget*>("janelaVTK_3")), 3);
    EXPECT_EQ(ladoDoWidget(janela->findChild<QVTKOpenGLNativeWidget*>("janelaVTK_203")), 203);
    EXPECT_EQ(ladoDoWidget(janela->ui->tabWidget), 0);
    EXPECT_EQ(ladoDoWidget(nullptr), 0);

    QListWidget* galeria = janela->ui->lstGaleria;
    EXPECT_EQ(caminhoItemArrastado(galeria), QString());   // nothing selected
    auto* item = new QListWidgetItem("foto.jpg", galeria);
    // The row's text is only the file name; the full path that the drag delivers is read from this
    // role.
    item->setData(Qt::StatusTipRole, "/fotos/foto.jpg");
    galeria->setEnabled(true);
    item->setSelected(true);
    EXPECT_EQ(caminhoItemArrastado(galeria), "/fotos/foto.jpg");
    EXPECT_EQ(caminhoItemArrastado(janela->ui->lstAtores), QString());   // another source
    galeria->clear();
    galeria->setEnabled(false);
}

}
