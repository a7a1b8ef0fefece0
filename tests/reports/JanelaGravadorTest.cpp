// The publishing window over a study the real main window opened from a DICOM series: what
// it shows, "Gerar" with its volume and side files, the study package and its reopening,
// "Criar", "Publicar" and "Reverter DCM".
#include "JanelaPrincipalTeste.h"

#include "CProjeto.h"
#include "CfrmGravador.h"
#include "GravacaoVolume.h"
#include "JanelasRelatorios.h"
#include "SerieDicomTeste.h"
#include "ui_CfrmGravador.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QSettings>

#include <vtkImageData.h>

namespace {

// With TAVUKO_SHOTS set, the window's picture is kept in that folder for a look.
void guardarFigura(QWidget* w, const char* nome)
{
    const QString pasta = QString::fromLocal8Bit(qgetenv("TAVUKO_SHOTS"));
    if (!pasta.isEmpty())
        w->grab().save(pasta + "/" + nome + ".png");
}

// A file that can't be opened reads as "<missing>" and one with no bytes as an empty array, so a
// comparison tells the two apart and a failure prints which it was.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces whatever the file held. The folder must exist already, since QFile creates none. The
// ASSERT leaves only this helper: the calling test records the failure and goes on.
void escrever(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// The member names of a package, sorted so their order in the archive doesn't matter. It serves
// the .tzip and the .zip alike, because bsdtar recognises the format by itself. When bsdtar can't
// be started or can't read the file the list is empty, so a caller needs a check on content or
// count besides a loop over the names.
QStringList membros(const QString& arquivo)
{
    QProcess p;
    p.start("bsdtar", {"-tf", arquivo});
    p.waitForFinished(30000);
    QStringList r = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    r.sort();
    return r;
}

} // namespace

// Each test gets a fresh study in the suite's one main window: SetUp writes a small DICOM series
// to a temporary folder, opens it and gives it fixed patient data, and TearDown removes the
// publishing windows and then the study. Message boxes go to the shared perguntador, which records
// their texts and gives the answers queued with responder(), so an answer has to be queued before
// the click that raises its question.
class JanelaGravador : public JanelaPrincipalTeste
{
public:
    static void SetUpTestSuite()
    {
        registrarJanelasRelatorios();
        JanelaPrincipalTeste::SetUpTestSuite();
        // The tests go on using a window after clicking its btnGerar or btnCriar, so it has to
        // outlive the click.
        CParametros::getInstancia()->gravarValor("NaoFechar", "S", false);
    }

protected:
    void SetUp() override
    {
        // The perguntador outlives a test, so texts recorded and answers left unused by the one
        // before would otherwise count in this one.
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        // Removed so that nothing an earlier test left in it reaches this one; the first test
        // expects the default folder and level.
        QFile::remove(pastaBase->path() + "/Tavuko.ini");
        ASSERT_TRUE(t.isValid());
        // Three different sizes, so that swapped axes show. All are even, so half of 8 x 6 x 4 is
        // exactly 4 x 3 x 2. The four slices are also the 4 files that the copy, the zip and the
        // reverted series are checked for.
        SerieDicomTeste serie;
        serie.colunas = 8;
        serie.linhas = 6;
        serie.fatias = 4;
        serie.escrever(t.path() + "/Estudo");
        janela->abrirG(t.path() + "/Estudo");
        c = janela->controleExame;
        ASSERT_NE(c, nullptr);
        // The two spaces here and the dot in "Clin. Orto" are there for the name rules: folders
        // keep both spaces and drop the dot, while the package name turns each space into an
        // underscore.
        c->projeto->setPaciente("Zav  Rozav");
        c->projeto->indicacao = "Clin. Orto";
        c->projeto->seqAtend = 1234;
        c->projeto->aparelho = "unit";
        // Cleared because btnPublicar refuses a modified study; the publishing test sets it again
        // to see that refusal.
        c->modificado = false;
        // The tests put files straight into this folder with escrever(), which needs it to exist.
        QDir().mkpath(c->pastaProjeto);
    }
    void TearDown() override
    {
        // The windows are children of the main window, which stays for the next test, so they
        // would pile up there. They go before the study they were opened on is released.
        for (CfrmGravador* g : janela->findChildren<CfrmGravador*>())
            delete g;
        liberarEstudo(janela);
        JanelaPrincipalTeste::TearDown();
    }

    // The window as the main window's "Salvar como MHD" opens it.
    CfrmGravador* abrirJanela()
    {
        // Counted before and after, since windows opened earlier in the test are still there. The
        // last child is taken as the new one. EXPECT is used because ASSERT can't stand in a
        // function that returns a value; callers test the result for null.
        const int antes = janela->findChildren<CfrmGravador*>().size();
        janela->findChild<QAction*>("actionSalvar_como_MHD")->trigger();
        const auto janelas = janela->findChildren<CfrmGravador*>();
        EXPECT_EQ(janelas.size(), antes + 1);
        return janelas.isEmpty() ? nullptr : janelas.last();
    }

    QTemporaryDir t;
    // The study open in the main window, not owned here. It is stale once the main window opens
    // another study, so a test that does that sets it to null.
    CControleExame* c = nullptr;
};

TEST_F(JanelaGravador, MostraOsPadroesEOsAjustesGuardados)
{
    CfrmGravador* g = abrirJanela();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->windowTitle(), "Publicar/Distribuir");
    EXPECT_EQ(g->ui->txtPasta->text(), "c:/temp/CD/");
    EXPECT_EQ(g->ui->sldCompactacao->value(), 0);
    // Tied to the level: disabled at 0, enabled once the slider stands at 3 further down.
    EXPECT_FALSE(g->ui->chkSomenteCompactado->isEnabled());
    EXPECT_TRUE(g->ui->chkSeparaPaciente->isChecked());
    EXPECT_FALSE(g->ui->chkSepararDentista->isChecked());
    EXPECT_FALSE(g->ui->chkAmbos->isEnabled());   // no second volume
    EXPECT_EQ(g->ui->lblLocal->text(), "c:/temp/CD/Zav  Rozav_Imagens/");
    guardarFigura(g, "publicar-padrao");
    g->ui->tabGravador->setCurrentIndex(1);
    guardarFigura(g, "publicar-avancado");
    g->ui->tabGravador->setCurrentIndex(0);
    // The path's end is seen whatever its length, and the whole path in the tip.
    EXPECT_EQ(g->ui->lblCodigo->toolTip(), CParametros::getInstancia()->caminhoImagensNumerado(1234));
    EXPECT_TRUE(g->ui->lblCodigo->text().endsWith("/001/001234"));
    EXPECT_LE(g->ui->lblCodigo->fontMetrics().horizontalAdvance(g->ui->lblCodigo->text()),
              g->ui->lblCodigo->contentsRect().width());
    // click() rather than setChecked(), because it also emits clicked(), as the user's mouse
    // would. The clinic then becomes a folder level between the base folder and the patient's.
    g->ui->chkSepararDentista->click();
    EXPECT_EQ(g->ui->lblLocal->text(), "c:/temp/CD/Clin Orto/Zav  Rozav_Imagens/");
    g->ui->sldCompactacao->setValue(3);
    EXPECT_EQ(g->ui->label_3->text(), "3");
    EXPECT_TRUE(g->ui->chkSomenteCompactado->isEnabled());
    g->ui->chkOriginal->click();
    EXPECT_TRUE(g->ui->chkCortar->isEnabled());

    // "Gerar" stores the settings; a new window reads them (the level per scanner).
    g->ui->txtPasta->setText(t.path() + "/cd/");
    g->ui->btnGerar->click();
    CfrmGravador* outra = abrirJanela();
    ASSERT_NE(outra, nullptr);
    EXPECT_NE(outra, g);
    EXPECT_EQ(outra->ui->txtPasta->text(), t.path() + "/cd/");
    EXPECT_EQ(outra->ui->sldCompactacao->value(), 3);
    EXPECT_TRUE(outra->ui->chkSepararDentista->isChecked());
    // No level was stored for this scanner, so the slider falls back to 0 although 3 is stored for
    // "unit".
    c->projeto->aparelho = "outro";
    CfrmGravador* terceira = abrirJanela();
    EXPECT_EQ(terceira->ui->sldCompactacao->value(), 0);
}

TEST_F(JanelaGravador, GerarEscreveVolumesEArquivosDef)
{
    CfrmGravador* g = abrirJanela();
    ASSERT_NE(g, nullptr);
    const QString p = c->pastaProjeto;
    // Not zero, so that a .def written without the study's angle differs from the expected text,
    // where 10 comes first.
    c->projeto->angx = 10;
    g->ui->btnGerar->click();
    ASSERT_TRUE(QFileInfo::exists(p + "/Volume.dvux"));
    EXPECT_FALSE(QFileInfo::exists(p + "/VolumeComp.dvux"));
    EXPECT_EQ(ler(p + "/Volume.dvux.def"), textoArquivoDef(10, 0, 0, 0, true, false));
    EXPECT_TRUE(QFileInfo::exists(p + "/dicom.xml"));
    EXPECT_TRUE(perguntador->textos().contains("O arquivo Volume.dvux foi gerado!")) << perguntador->textos().join("|").toStdString();

    // Compressed only at level 3: the full volume stays as it is (not even asked about), the
    // reduced one is half the size on each axis.
    escrever(p + "/Volume.dvux", "VELHO");
    const QByteArray xmlAntes = ler(p + "/dicom.xml");
    // Forgets the texts of the first run, so the check that no overwrite question was asked covers
    // the next click alone.
    perguntador->perguntas.clear();
    g->ui->sldCompactacao->setValue(3);
    g->ui->chkSomenteCompactado->setChecked(true);
    g->ui->chkOriginal->click();   // the working image
    g->ui->btnGerar->click();
    EXPECT_EQ(ler(p + "/Volume.dvux"), "VELHO");
    ASSERT_TRUE(QFileInfo::exists(p + "/VolumeComp.dvux"));
    EXPECT_EQ(ler(p + "/VolumeComp.dvux.def"), textoArquivoDef(10, 0, 0, 0, false, false));
    EXPECT_EQ(ler(p + "/dicom.xml"), xmlAntes);
    int dim[3];
    // Also fills dim, which holds nothing usable before, hence ASSERT. The series of 8 x 6 x 4
    // must come out as 4 x 3 x 2.
    ASSERT_GT(tamanhoEsperadoMetaImage(p + "/VolumeComp.dvux", dim), 0);
    EXPECT_EQ(dim[0], 4);
    EXPECT_EQ(dim[1], 3);
    EXPECT_EQ(dim[2], 2);
    EXPECT_FALSE(perguntador->textos().contains("O arquivo já existe, sobrepor?"));

    // Writing the full volume over an existing one asks; "No" writes nothing at all.
    g->ui->chkSomenteCompactado->setChecked(false);
    // The level is still 3, so an accepted run would write this file too. With the old one gone,
    // its absence afterwards shows that "No" stopped both volumes.
    QFile::remove(p + "/VolumeComp.dvux");
    perguntador->responder(int(QMessageBox::No));
    g->ui->btnGerar->click();
    EXPECT_EQ(ler(p + "/Volume.dvux"), "VELHO");
    EXPECT_FALSE(QFileInfo::exists(p + "/VolumeComp.dvux"));
}

TEST_F(JanelaGravador, PacoteComecaPorPontoBarraEReabreOEstudo)
{
    CfrmGravador* g = abrirJanela();
    ASSERT_NE(g, nullptr);
    // Read now, because opening the package below replaces this study.
    const int x = c->getImagemAtual()->GetDimensions()[0];
    const int z = c->getImagemAtual()->GetDimensions()[2];
    escrever(c->pastaProjeto + "/paciente.cef", "CEF");
    g->ui->chkGeraTZIP->setChecked(true);
    g->ui->btnGerar->click();
    // The package lies beside the project folder, not inside it, and is named after that folder
    // plus the patient: "Zav  Rozav" gives "_Zav__Rozav".
    const QString pacote = QFileInfo(c->pastaProjeto).absolutePath() + "/" + QFileInfo(c->pastaProjeto).fileName()
                           + "_Zav__Rozav.tzip";
    ASSERT_TRUE(QFileInfo::exists(pacote)) << perguntador->textos().join("|").toStdString();
    const QStringList m = membros(pacote);
    for (const QString& nome : m)
        EXPECT_TRUE(nome.startsWith("./")) << nome.toStdString();
    // These names also catch an empty listing, which the loop above would let through.
    for (const char* nome : {"./Volume.dvux", "./Volume.dvux.def", "./dicom.xml", "./paciente.cef"})
        EXPECT_TRUE(m.contains(nome)) << nome << " in " << m.join(' ').toStdString();

    // The package opens in the program (as from the command line) as the same study.
    janela->podeExecutar(pacote);
    CControleExame* reaberto = janela->controleExame;
    ASSERT_NE(reaberto, nullptr);
    ASSERT_NE(reaberto, c);
    // The main window now holds the reopened study, so the old pointer must not be followed again.
    c = nullptr;
    EXPECT_TRUE(reaberto->pastaProjeto.contains("_tavu")) << reaberto->pastaProjeto.toStdString();
    EXPECT_EQ(reaberto->getImagemAtual()->GetDimensions()[0], x);
    EXPECT_EQ(reaberto->getImagemAtual()->GetDimensions()[2], z);

    // "Somente o tzip" makes the package alone.
    CfrmGravador* outra = abrirJanela();
    QFile::remove(pacote);
    outra->ui->chkSomenteTzip->setChecked(true);
    perguntador->perguntas.clear();
    outra->ui->btnGerar->click();
    EXPECT_TRUE(perguntador->textos().contains("O arquivo .tzip foi gerado!")) << perguntador->textos().join("|").toStdString();
}

TEST_F(JanelaGravador, CriarCopiaNumaPastaNovaACadaVez)
{
    CfrmGravador* g = abrirJanela();
    ASSERT_NE(g, nullptr);
    escrever(c->pastaProjeto + "/posicao.dat", "POS");
    g->ui->txtPasta->setText(t.path() + "/cd/");
    g->atualizar();
    g->ui->chkPastaDicom->setChecked(true);
    perguntador->responder(int(QMessageBox::No));   // do not open the copy
    g->ui->btnCriar->click();
    const QString primeira = t.path() + "/cd/Zav  Rozav_Imagens/";
    EXPECT_TRUE(QFileInfo::exists(primeira + "Volume.dvux"));
    // The copy renames posicao.dat to pos.dat.
    EXPECT_EQ(ler(primeira + "pos.dat"), "POS");
    EXPECT_EQ(QDir(primeira + "DICOM").entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(perguntador->textos().contains("Abrir a pasta gerada?"));

    // New content tells the two copies apart: the first folder must keep "POS" and only the new
    // one may hold "POS2".
    escrever(c->pastaProjeto + "/posicao.dat", "POS2");
    // Answers are used up in the order queued. This second run asks two questions, the overwrite
    // one first and then whether to open the folder, so swapping these lines would refuse the run.
    perguntador->responder(int(QMessageBox::Yes));   // the overwrite question
    perguntador->responder(int(QMessageBox::No));
    g->ui->btnCriar->click();
    EXPECT_EQ(ler(primeira + "pos.dat"), "POS");
    // The number goes between the patient's name and the suffix: "Zav  Rozav_Imagens" is taken, so
    // the next is "Zav  Rozav-1_Imagens".
    EXPECT_EQ(ler(t.path() + "/cd/Zav  Rozav-1_Imagens/pos.dat"), "POS2");
    EXPECT_EQ(g->ui->lblLocal->text(), t.path() + "/cd/Zav  Rozav-1_Imagens/");
}

TEST_F(JanelaGravador, PublicarRecusaEstudoNaoSalvoEGravaOsArquivos)
{
    CParametros* p = CParametros::getInstancia();
    p->caminhoImagens = t.path() + "/imagens";
    // Worked out after caminhoImagens is set, as it depends on it. It ends in "001234" with no
    // slash, so adding to it names files beside that folder: "001234.dvux", "001234pos.dat",
    // "001234md.zip".
    const QString n = p->caminhoImagensNumerado(1234);
    CfrmGravador* g = abrirJanela();
    ASSERT_NE(g, nullptr);
    c->modificado = true;
    g->ui->btnPublicar->click();
    EXPECT_TRUE(perguntador->textos().contains("Salve o paciente antes de publicar"));
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/imagens"));

    c->modificado = false;
    escrever(c->pastaProjeto + "/paciente.cef", "CEF");
    escrever(c->pastaProjeto + "/posicao.dat", "POS");
    escrever(c->pastaProjeto + "/dicom.xml", "XML");
    ASSERT_TRUE(QDir().mkpath(n));
    // An older published file, which must be replaced by the study's own "POS".
    escrever(n + "pos.dat", "ANTIGO");
    g->ui->chkZipDicom->setChecked(true);
    g->ui->cmbComplemento->setCurrentText("md");
    perguntador->perguntas.clear();
    // Each message of the publishing is read with no progress box left on screen over it.
    struct VendoProgresso : FakePerguntador
    {
        QStringList sobProgresso;
        QMessageBox::StandardButton mensagem(QMessageBox::Icon i, QWidget* pai, const QString& titulo,
                                             const QString& texto, QMessageBox::StandardButtons b,
                                             QMessageBox::StandardButton padrao) override
        {
            // Looks at the moment a message is raised, since a progress box could be gone by the
            // time the click returns. The base class then records the text and answers as usual.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                    sobProgresso << texto;
            return FakePerguntador::mensagem(i, pai, titulo, texto, b, padrao);
        }
    };
    {
        VendoProgresso vendo;
        g->ui->btnPublicar->click();
        EXPECT_TRUE(vendo.sobProgresso.isEmpty()) << vendo.sobProgresso.join('|').toStdString();
        // Must happen before the block ends and `vendo` is destroyed with its record; the checks
        // below read the texts from the shared perguntador.
        perguntador->perguntas += vendo.perguntas;
    }
    // `vendo` received the messages in the shared perguntador's place, and is now destroyed, so
    // the shared one is put back for whatever asks next.
    Perguntador::instalar(perguntador);
    EXPECT_TRUE(QFileInfo(n).isDir());
    EXPECT_TRUE(QFileInfo::exists(n + ".dvux"));
    EXPECT_TRUE(QFileInfo::exists(n + ".dfx"));
    EXPECT_EQ(ler(n + ".cef"), "CEF");
    EXPECT_EQ(ler(n + "pos.dat"), "POS");
    EXPECT_EQ(ler(n + "dicom.xml"), "XML");
    EXPECT_FALSE(QFileInfo::exists(n + ".plan"));   // no source, nothing copied
    // The message names the files written (they lie beside the numbered folder, which
    // stays empty of them), each of them there and not empty.
    const QString esperado = "Publicado; arquivos gravados:\n"
                             + QStringList({n + ".dvux", n + ".dfx", n + ".cef", n + "pos.dat", n + "dicom.xml"}).join('\n');
    EXPECT_TRUE(perguntador->textos().contains(esperado)) << perguntador->textos().join("|").toStdString();
    for (const QString& texto : perguntador->textos())
        if (texto.startsWith("Publicado"))
            for (const QString& arquivo : texto.split('\n').mid(1))
                EXPECT_GT(QFileInfo(arquivo).size(), 0) << arquivo.toStdString();
    QStringList zip = membros(n + "md.zip");
    // The listing holds the folder itself as a member; without it the count is one image per
    // slice.
    zip.removeAll("./");
    EXPECT_EQ(zip.size(), 4) << zip.join(' ').toStdString();
    for (const QString& nome : zip)
        EXPECT_TRUE(nome.startsWith("./im")) << nome.toStdString();
    EXPECT_TRUE(perguntador->textos().contains("Gerado " + n + "md.zip"));
}

TEST_F(JanelaGravador, ReverterDcmEscreveASerieNaPastaDoPaciente)
{
    CfrmGravador* g = abrirJanela();
    ASSERT_NE(g, nullptr);
    g->ui->txtPasta->setText(t.path() + "/cd/");
    g->ui->chkSeparaPaciente->setChecked(true);
    g->ui->btnReverter->click();
    const QString alvo = t.path() + "/cd/Zav  Rozav/";
    QStringList esperados;
    // Numbered from zero and padded to three digits: tavuko000.dcm to tavuko003.dcm. The
    // comparison below is of whole lists, so a further file in the folder fails it too.
    for (int i = 0; i < 4; ++i)
        esperados << QString("tavuko%1.dcm").arg(i, 3, 10, QChar('0'));
    EXPECT_EQ(QDir(alvo).entryList(QDir::Files, QDir::Name), esperados);
    EXPECT_TRUE(perguntador->perguntas.isEmpty()) << perguntador->textos().join("|").toStdString();
}
