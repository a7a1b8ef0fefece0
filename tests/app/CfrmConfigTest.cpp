// The settings window and the proportion window under the X server: what they show, what
// "Salvar" writes, and that a failed write keeps the old configuration file.
#include "CContaNuvem.h"
#include "CParametros.h"
#include "CfrmConfig.h"
#include "CfrmProporcao.h"
#include "support/FakePerguntador.h"
#include "support/LimiteTamanhoArquivo.h"
#include "ui_CfrmConfig.h"
#include "ui_CfrmProporcao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that can't be opened and an empty one both come back as an empty array, so callers that
// need real content check the size too.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves a picture of the window when TAVUKO_CAPTURAS names a folder (for a look by eye).
void capturar(QWidget* janela, const char* nome)
{
    // With the variable unset nothing is grabbed. The folder must already exist, since saving a
    // pixmap creates no directories and the result is ignored. With /tmp/x, "frmConfig" goes to
    // /tmp/x/frmConfig.png.
    const QByteArray pasta = qgetenv("TAVUKO_CAPTURAS");
    if (!pasta.isEmpty())
        janela->grab().save(QString::fromLocal8Bit(pasta) + '/' + nome + ".png");
}

// CParametros is one shared object, so a value changed here would leak into later tests. SetUp
// copies the fields the window writes and points the paths at a temporary folder; TearDown puts
// them back. A test that changes a further field needs it added to the members, to SetUp and to
// TearDown.
class CfrmConfigTest : public ::testing::Test
{
protected:
    // googletest builds a new fixture for each test, so each starts in its own empty folder,
    // deleted with the fixture after TearDown has turned the paths away from it.
    QTemporaryDir pasta;
    CParametros* p = CParametros::getInstancia();
    // An answer is queued with responder() before the click that asks for it. A click on a picker
    // with nothing queued acts as a cancelled dialog.
    FakePerguntador perguntador;
    // Members the window writes, restored afterwards.
    QString pastaDados, idioma, caminhoImagens, caminhoDicom, caminhoDicom2, filmePadrao, adminUser, adminPass,
        arquivoIni, pastaBase;
    double fontMedida = 0;
    int frameVideo = 0, espessuraPlano = 0, obliquoNoArquivo = 0;
    // Matched to the parameters by position alone: the pointer lists in SetUp and TearDown must
    // keep the same order, so that cores[3], for example, is corRegua in both.
    QColor cores[6];

    void SetUp() override
    {
        pastaDados = p->pastaDados;
        idioma = p->idioma;
        caminhoImagens = p->caminhoImagens;
        caminhoDicom = p->caminhoDicom;
        caminhoDicom2 = p->caminhoDicom2;
        filmePadrao = p->filmePadrao;
        adminUser = p->adminUser;
        adminPass = p->adminPass;
        arquivoIni = p->arquivoIni;
        pastaBase = p->pastaBase;
        fontMedida = p->fontMedida;
        frameVideo = p->frameVideo;
        espessuraPlano = p->espessuraPlano;
        obliquoNoArquivo = p->obliquoNoArquivo;
        QColor* c[6] = {&p->corCoronal2, &p->corSagital2, &p->corAxial2, &p->corRegua, &p->corNumeroRegua, &p->corCurva};
        for (int i = 0; i < 6; ++i)
            cores[i] = *c[i];

        // Redirected only after the copies above; done earlier, the temporary paths would be saved
        // as the originals. No configuration file is created here, so one exists only once a test
        // saves.
        p->pastaBase = pasta.path();
        p->arquivoIni = pasta.path() + "/Tavuko.ini";
        p->pastaDados = pasta.path() + "/3d/";
        p->valores.clear();
    }
    void TearDown() override
    {
        p->pastaDados = pastaDados;
        p->idioma = idioma;
        p->caminhoImagens = caminhoImagens;
        p->caminhoDicom = caminhoDicom;
        p->caminhoDicom2 = caminhoDicom2;
        p->filmePadrao = filmePadrao;
        p->adminUser = adminUser;
        p->adminPass = adminPass;
        p->arquivoIni = arquivoIni;
        p->pastaBase = pastaBase;
        p->fontMedida = fontMedida;
        p->frameVideo = frameVideo;
        p->espessuraPlano = espessuraPlano;
        p->obliquoNoArquivo = obliquoNoArquivo;
        QColor* c[6] = {&p->corCoronal2, &p->corSagital2, &p->corAxial2, &p->corRegua, &p->corNumeroRegua, &p->corCurva};
        for (int i = 0; i < 6; ++i)
            *c[i] = cores[i];
        // Emptied rather than restored: entries held before the test do not come back.
        p->valores.clear();
    }

    // Asks the configuration file instead of the object in memory, so it shows what was really
    // stored: ini("lang2") reads Config/lang2. A missing key gives an invalid QVariant, which
    // converts to an empty string or 0.
    QVariant ini(const QString& chave)
    {
        QSettings s(p->arquivoIni, QSettings::IniFormat);
        return s.value("Config/" + chave);
    }

    // A button emits clicked() on the release, so a directly connected slot has finished when this
    // returns. Any dialog answer must therefore be queued beforehand.
    static void pressionar(QAbstractButton* botao) { QTest::mousePress(botao, Qt::LeftButton); QTest::mouseRelease(botao, Qt::LeftButton); }
};

} // namespace

TEST_F(CfrmConfigTest, ShowsTheConfigurationAndRoundTripsTheIniWithTheAdminPasswordScrambled)
{
    const QString senha = "Adm!n-Segredo-9";
    p->idioma = "pt-br";
    p->adminUser = "admin";
    // The parameters hold the password encoded, while the window shows it decoded. The comparisons
    // after each save encode it again, so the same password must always give the same result.
    p->adminPass = codificarSenha(senha);
    p->filmePadrao = "14x17";
    p->fontMedida = 8.5;
    p->frameVideo = 25;
    p->obliquoNoArquivo = 1;
    p->corCoronal2 = QColor("#102030");
    p->gravarValor("PosReal", "2", true);
    p->gravarValor("Dicas", "S", true);
    ASSERT_TRUE(p->salvar());

    CfrmConfig* janela = abrirConfiguracoes(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    Ui::frmConfig* ui = janela->form();
    EXPECT_EQ(janela->windowTitle(), QString::fromUtf8("Configurações"));
    EXPECT_EQ(ui->tabWidget->tabText(2), QString::fromUtf8("Integração"));
    EXPECT_EQ(ui->tabWidget->currentIndex(), 0);
    EXPECT_EQ(ui->cmbIdioma->currentText(), QString("pt-br"));
    EXPECT_EQ(ui->txtDados->text(), p->pastaDados);
    EXPECT_EQ(ui->txtUser->text(), QString("admin"));
    EXPECT_EQ(ui->txtPass->text(), senha);
    EXPECT_EQ(ui->txtPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui->cmbFilme->currentText(), QString("14x17"));
    EXPECT_EQ(ui->txtFonte->text(), QString("8.5"));
    EXPECT_EQ(ui->txtFrame->text(), QString("25"));
    EXPECT_TRUE(ui->chkObliquoNoArquivo->isChecked());
    // Ticked because PosReal is "2". Saving it ticked stores "2" again, and unticked stores "1".
    EXPECT_TRUE(ui->chkAngulaAoVivo->isChecked());
    EXPECT_FALSE(ui->chkAngulaAoVivo->isEnabled());
    EXPECT_TRUE(ui->chkDicas->isChecked());
    EXPECT_TRUE(ui->pbCoronal->text().isEmpty());
    // The button has no caption; its style sheet carries the colour, and the text is compared
    // exactly.
    EXPECT_EQ(ui->pbCoronal->styleSheet(), QString("background-color:#102030"));
    EXPECT_EQ(ui->chkAnonimo->text(), QString::fromUtf8("Modo Anônimo/curso"));
    capturar(janela, "frmConfig");
    ui->tabWidget->setCurrentIndex(2);
    capturar(janela, "frmConfig-integracao");
    ui->tabWidget->setCurrentIndex(3);
    capturar(janela, "frmConfig-cor");
    ui->tabWidget->setCurrentIndex(0);

    // Change a few values and save.
    ui->txtFonte->setText("9,5");          // a decimal comma is not a number: 0
    ui->txtFrame->setText("x");
    ui->chkDicas->setChecked(false);
    ui->cmbFilme->setCurrentText("8x10");
    perguntador.responder(QColor("#a0b0c0"));
    pressionar(ui->pbCorCurva);
    // The folder is answered without a final slash and the window appends it: ".../novos dados"
    // becomes ".../novos dados/".
    perguntador.responder(pasta.path() + "/novos dados");
    pressionar(ui->btnDados);
    EXPECT_EQ(ui->txtDados->text(), pasta.path() + "/novos dados/");
    pressionar(ui->btnSalvar);
    // A successful save hides the window but does not destroy it, so the pointer stays valid until
    // the delete at the end.
    EXPECT_FALSE(janela->isVisible());

    EXPECT_EQ(ini("adminPass").toString(), codificarSenha(senha));
    EXPECT_EQ(ini("adminUser").toString(), QString("admin"));
    EXPECT_EQ(ini("lang2").toString(), QString("pt-br"));
    EXPECT_EQ(ini("fontMedida").toDouble(), 0.0);
    EXPECT_EQ(ini("frameVideo").toInt(), 0);
    EXPECT_EQ(ini("filmePadrao").toString(), QString("8x10"));
    EXPECT_EQ(ini("corCurva").toString(), QString("#a0b0c0"));
    // A colour nobody touched must survive the save next to the one that was changed.
    EXPECT_EQ(ini("corCoronal2").toString(), QString("#102030"));
    EXPECT_EQ(ini("dados").toString(), pasta.path() + "/novos dados/");
    EXPECT_EQ(ini("PosReal").toString(), QString("2"));
    EXPECT_EQ(ini("Dicas").toString(), QString("N"));
    // This test never sets the key, yet the save writes an explicit "N".
    EXPECT_EQ(ini("NaoFechar").toString(), QString("N"));
    // The password in the clear is in no file and no log line.
    EXPECT_FALSE(lerArquivo(p->arquivoIni).contains(senha.toUtf8()));
    EXPECT_FALSE(lerArquivo(p->caminhoLog()).contains(senha.toUtf8()));

    // Opened again, the stored password shows unscrambled and is kept by another save.
    CfrmConfig outra(nullptr);
    EXPECT_EQ(outra.form()->txtPass->text(), senha);
    EXPECT_EQ(outra.form()->pbCorCurva->styleSheet(), QString("background-color:#a0b0c0"));
    // setChecked() works from code even on a disabled box, which a mouse click could not change.
    outra.form()->chkAngulaAoVivo->setChecked(false);
    outra.salvar();
    EXPECT_EQ(ini("adminPass").toString(), codificarSenha(senha));
    EXPECT_EQ(ini("PosReal").toString(), QString("1"));
    delete janela;
}

TEST_F(CfrmConfigTest, AnotherLanguageShowsAndStoresEnglish)
{
    // Neither pt-br nor en-us, so the window falls back to en-us. Saving then changes the stored
    // language, which triggers the message checked below.
    p->idioma = "es-ES";
    CfrmConfig janela(nullptr);
    EXPECT_EQ(janela.form()->cmbIdioma->currentText(), QString("en-us"));
    EXPECT_EQ(janela.windowTitle(), QString("Settings"));
    EXPECT_EQ(janela.form()->chkAnonimo->text(), QString("Anonymous Mode/Course"));
    janela.salvar();
    EXPECT_EQ(ini("lang2").toString(), QString("en-us"));
    // A changed language says that it needs the program reopened.
    EXPECT_EQ(perguntador.textos().value(0), QString("The new language applies in full once the program is reopened."));
}

TEST_F(CfrmConfigTest, CloseAndCancelledPickersChangeNothing)
{
    const QColor antes = p->corCoronal2;
    CfrmConfig janela(nullptr);
    janela.show();
    const QString folha = janela.form()->pbAxial->styleSheet();
    pressionar(janela.form()->pbAxial);     // colour dialog cancelled
    EXPECT_EQ(janela.form()->pbAxial->styleSheet(), folha);
    const QString dados = janela.form()->txtDados->text();
    pressionar(janela.form()->btnDados);    // folder dialog cancelled
    EXPECT_EQ(janela.form()->txtDados->text(), dados);
    // This time a colour is chosen, but it stays in the window until a save. Cancelling drops it,
    // leaving the parameter as it was and no file written.
    perguntador.responder(QColor("#010203"));
    pressionar(janela.form()->pbCoronal);
    pressionar(janela.form()->btnCancelar);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(p->corCoronal2, antes);
    EXPECT_FALSE(QFile::exists(p->arquivoIni));
}

TEST_F(CfrmConfigTest, AFailedWriteTellsTheUserAndKeepsTheOldFile)
{
    ASSERT_TRUE(p->salvar());
    const QByteArray antigo = lerArquivo(p->arquivoIni);
    // Proves that the old content was really read and that the 64-byte limit lies below its size.
    ASSERT_GT(antigo.size(), 200);

    // 64 bytes: not even the old keys can be copied aside. The old file's size: the copy
    // fits, the settings rewritten with a longer user name do not (the settings library's own
    // last write fails there unchecked).
    for (const rlim_t limite : {rlim_t(64), rlim_t(antigo.size())}) {
        SCOPED_TRACE(limite);
        // Both rounds share the fake, so the old messages must go for the count of one below to
        // hold.
        perguntador.perguntas.clear();
        CfrmConfig janela(nullptr);
        janela.show();
        // The longer name makes the rewritten file outgrow the old one; otherwise the second limit
        // might not be reached.
        janela.form()->txtUser->setText("outro-usuario-de-nome-bem-mais-longo-que-o-primeiro");
        janela.form()->txtPass->setText("Nova-Senha-7");
        {
            // The limit lasts as long as this object, so the block ends right after the click and
            // the checks run without it.
            LimiteTamanhoArquivo discoCheio(limite);   // the new file cannot be written whole
            pressionar(janela.form()->btnSalvar);
        }
        EXPECT_EQ(lerArquivo(p->arquivoIni), antigo);
        // Stops the test on a wrong count, because the lines below index the first entry.
        ASSERT_EQ(perguntador.perguntas.size(), 1);
        EXPECT_EQ(perguntador.perguntas[0].tipo, QString("mensagem"));
        EXPECT_TRUE(perguntador.perguntas[0].texto.contains(p->arquivoIni)) << perguntador.perguntas[0].texto.toStdString();
        EXPECT_FALSE(perguntador.perguntas[0].texto.contains("Nova-Senha-7"));
        EXPECT_TRUE(janela.isVisible());   // nothing typed is lost
        EXPECT_FALSE(lerArquivo(p->caminhoLog()).contains("Nova-Senha-7"));
        // No stray temporary file is left beside the configuration.
        EXPECT_EQ(QDir(pasta.path()).entryList({"Tavuko.ini*"}, QDir::Files | QDir::Hidden), QStringList({"Tavuko.ini"}));
    }
}

TEST(CfrmProporcao, ShowsItsControlsAndOnlyClosingActs)
{
    QTemporaryDir pasta;
    QWidget principal;
    CfrmProporcao* a = abrirProporcao(&principal);
    CfrmProporcao* b = abrirProporcao(&principal);
    // Each call builds a new window instead of raising the open one.
    EXPECT_NE(a, b);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a));
    // The expected texts go through textoIdioma as well, so the test holds in whichever language
    // is set.
    EXPECT_EQ(a->windowTitle(), textoIdioma(QString::fromUtf8("Proporção"), QStringLiteral("Proportion")));
    EXPECT_EQ(a->size(), QSize(210, 171));
    Ui::frmProporcao* ui = a->form();
    EXPECT_EQ(ui->cmbJanela->count(), 3);
    EXPECT_EQ(ui->cmbJanela->currentText(), textoIdioma(QStringLiteral("Todas"), QStringLiteral("All")));
    EXPECT_EQ(ui->label_2->text(), textoIdioma(QString::fromUtf8("Proporção:"), QStringLiteral("Proportion:")));
    EXPECT_EQ(ui->btnCancelar->text(), textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    capturar(a, "frmProporcao");
    // Neither button nor the list selection may close the window; only btnCancelar does.
    QTest::mouseClick(ui->btnNovo, Qt::LeftButton);
    QTest::mouseClick(ui->btnSalvar, Qt::LeftButton);
    ui->cmbJanela->setCurrentIndex(2);
    EXPECT_TRUE(a->isVisible());
    QTest::mouseClick(ui->btnCancelar, Qt::LeftButton);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    // A closed window still exists as a child of principal, which deletes both windows when it
    // goes out of scope.
    EXPECT_EQ(a->parentWidget(), &principal);
}
