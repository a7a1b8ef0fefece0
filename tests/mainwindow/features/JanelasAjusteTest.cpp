// The display settings window and the scanner setting window on an open study under the X
// server, with the maker's message service on a local test server.
#include "exam/EstudoExameTeste.h"

#include "CPerfilExibicao.h"
#include "CProjeto.h"
#include "frmAparelho.h"
#include "frmDisplay.h"
#include "support/TestHttpServer.h"
#include "ui_frmAparelho.h"
#include "ui_frmDisplay.h"

#include <QSettings>
#include <QTest>

#include <vtkRenderer.h>

namespace {

// Saves a picture of the window when TAVUKO_CAPTURAS names a folder (for a look by eye).
void capturar(QWidget* janela, const char* nome)
{
    const QByteArray pasta = qgetenv("TAVUKO_CAPTURAS");
    if (!pasta.isEmpty())
        janela->grab().save(QString::fromLocal8Bit(pasta) + '/' + nome + ".png");
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A main window with the slot the scanner window calls.
class PrincipalComShift : public QWidget
{
    Q_OBJECT
public:
    QList<int> valores;
public slots:
    void setShiftFiltroGUI(int n) { valores << n; }
};

// Extends the study fixture with a local server that receives the program's messages. The settings
// object is a singleton that outlives the test, so TearDown clears its pointer to `ouvinte` and
// restores the language before the base class takes its own part down.
class JanelasAjusteTest : public EstudoExameTeste
{
protected:
    TestHttpServer servidor;
    QWidget principal;
    CParametros* p = CParametros::getInstancia();
    QString idiomaAnterior;

    void SetUp() override
    {
        EstudoExameTeste::SetUp();
        idiomaAnterior = p->idioma;
        p->idioma = "pt-br";
        // hostDados points at the local server, so what the program sends there can be read back
        // from `servidor`; hostParceiro and dw are emptied.
        p->gravarValor("hostDados", servidor.base(), false);
        p->gravarValor("hostParceiro", QString(), false);
        p->gravarValor("dw", QString(), false);
        p->gravarValor("maquinaSerial", "MAQ-1", false);
        p->janelaPrincipal = &ouvinte;
        principal.resize(1000, 700);
    }
    void TearDown() override
    {
        p->janelaPrincipal = nullptr;
        p->idioma = idiomaAnterior;
        EstudoExameTeste::TearDown();
    }

    // Lists the r parameter of each request whose path ends in Mensagens.aspx, in the order the
    // server holds them, and passes over other requests. Full decoding undoes the percent escapes,
    // so tests can compare plain text such as "shift Aparelho abcde=320".
    QStringList eventos()
    {
        QStringList r;
        for (const auto& pedido : servidor.pedidos())
            if (pedido.caminho.endsWith("Mensagens.aspx"))
                r << pedido.consulta.queryItemValue("r", QUrl::FullyDecoded);
        return r;
    }
};

} // namespace

TEST_F(JanelasAjusteTest, ScannerWindowMovesTheViewLiveAndStoresTheShiftOnYes)
{
    abrirEstudo();
    // A failed ASSERT inside abrirEstudo leaves only that helper, so the test has to stop here
    // itself before it uses `controle`.
    ASSERT_FALSE(HasFatalFailure());
    controle->projeto->aparelho = "abcde";
    controle->volume3d->shiftFiltro = 40;
    FakePerguntador perguntador;   // answers Yes

    // `principal` is a plain widget without the setShiftFiltroGUI slot, so here the volume's shift
    // must change without its help; the next test covers a main window that has the slot.
    frmAparelho* janela = abrirAparelho(&principal);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    Ui::frmAparelho* ui = janela->form();
    EXPECT_EQ(janela->windowTitle(), QString::fromUtf8("Configuração do aparelho"));
    EXPECT_EQ(ui->sldShift->value(), 40);
    EXPECT_EQ(ui->lblDensidade->text(), QString("Valor = 0"));   // until the slider moves
    EXPECT_EQ(ui->lblImg1->pixmap(Qt::ReturnByValue).size(), QSize(151, 101));
    EXPECT_FALSE(ui->lblImg2->pixmap(Qt::ReturnByValue).isNull());

    ui->sldShift->setValue(400);
    EXPECT_EQ(ui->lblDensidade->text(), QString("Valor = 400"));
    EXPECT_EQ(controle->volume3d->shiftFiltro, 400);
    // Fine adjustment narrows the range to 150 on either side of the current value: 400 gives 250
    // to 550. Switching it off brings back -1500 to 3000 and must keep the 320 chosen in between.
    ui->chkAjusteFino->click();
    EXPECT_EQ(ui->sldShift->minimum(), 250);
    EXPECT_EQ(ui->sldShift->maximum(), 550);
    ui->sldShift->setValue(320);
    ui->chkAjusteFino->click();
    EXPECT_EQ(ui->sldShift->minimum(), -1500);
    EXPECT_EQ(ui->sldShift->maximum(), 3000);
    EXPECT_EQ(ui->sldShift->value(), 320);
    ui->chkFlipH->click();   // shown, used by nothing
    capturar(janela, "frmAparelho");

    // The window is read again after Ok, so saving must hide it and not delete it.
    QTest::mousePress(ui->btnOk, Qt::LeftButton);
    QTest::mouseRelease(ui->btnOk, Qt::LeftButton);
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.contains("Definir todos os filtros do aparelho abcde"));
    EXPECT_FALSE(janela->isVisible());

    const QString arquivo = p->caminhoDados("filtros/abcde.ini");
    // A second QSettings on the same file shows what was really stored: one group with one key.
    // The slider moves sent no message of their own; the single event carries the final 320.
    QSettings ini(arquivo, QSettings::IniFormat);
    EXPECT_EQ(ini.childGroups(), QStringList({"Config"}));
    EXPECT_EQ(ini.value("Config/shift").toString(), QString("320"));
    EXPECT_EQ(ini.allKeys(), QStringList({"Config/shift"}));
    EXPECT_EQ(eventos(), QStringList({"shift Aparelho abcde=320"}));
}

TEST_F(JanelasAjusteTest, ScannerWindowAnsweredNoKeepsTheLiveShiftAndWritesNothing)
{
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    controle->projeto->aparelho = "abcde";
    FakePerguntador perguntador;
    perguntador.responder(int(QMessageBox::No));
    PrincipalComShift comSlot;
    frmAparelho janela(&comSlot);
    janela.form()->sldShift->setValue(250);
    EXPECT_EQ(comSlot.valores, QList<int>({250}));   // the main window moves the view
    janela.Salvar();
    EXPECT_FALSE(QFile::exists(p->caminhoDados("filtros/abcde.ini")));
    EXPECT_TRUE(eventos().isEmpty());
    std::unique_ptr<frmAparelho> semPai(abrirAparelho(nullptr));
    EXPECT_NE(semPai, nullptr);
    // The open study is detached to test the refusal, then put back so that the fixture is torn
    // down with its study registered again.
    ExameAberto::definir(nullptr);
    EXPECT_EQ(abrirAparelho(&principal), nullptr);   // no study, no window
    ExameAberto::definir(controle.get());
}

TEST_F(JanelasAjusteTest, ScannerFileNameIsOneSafeComponent)
{
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    // The device name becomes part of a file name. Here the first three characters, two dots and
    // the slash, turn into underscores and the last two dots stay: "../.." gives "___..", and with
    // .ini the file is "___...ini" inside filtros. The message carries the rewritten name too.
    controle->projeto->aparelho = "../..";
    FakePerguntador perguntador;
    frmAparelho janela(&principal);
    janela.form()->sldShift->setValue(7);
    janela.Salvar();
    const QStringList filtros = QDir(p->caminhoDados("filtros")).entryList(QDir::Files);
    EXPECT_EQ(filtros, QStringList({"___...ini"}));
    EXPECT_FALSE(QFile::exists(QDir(p->pastaDados).absoluteFilePath("../filtros/.ini")));
    EXPECT_EQ(eventos(), QStringList({"shift Aparelho ___..=7"}));
}

TEST_F(JanelasAjusteTest, DisplayWindowOnAnEmptyDataFolderWritesTheDesignProfile)
{
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QDir(p->pastaDados).entryList({"*.shw"}, QDir::Files).isEmpty());
    frmDisplay* janela = abrirDisplay(&principal);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    Ui::frmDisplay* ui = janela->form();
    EXPECT_EQ(janela->windowTitle(), QString("Exibir"));
    EXPECT_EQ(ui->tabWidget->tabText(0), QString("Padrao"));
    ASSERT_EQ(ui->cmbJanela->count(), 1);
    EXPECT_EQ(ui->cmbJanela->currentText(), QString("Design"));

    const QByteArray bytes = lerArquivo(p->caminhoDados("Design.shw"));
    ASSERT_EQ(bytes.size(), 112);
    CPerfilExibicao esperado;
    // A new profile with only the version set must match the file byte for byte, so what the
    // window wrote is the defaults.
    esperado.versao = '5';
    EXPECT_EQ(bytes, esperado.gravar());
    CPerfilExibicao lido;
    lido.ler(bytes);
    EXPECT_EQ(lido.versao, '5');

    // The profile's defaults on the check boxes; neither crop setting set.
    EXPECT_TRUE(ui->chkRegua->isChecked());
    EXPECT_FALSE(ui->chkGrades->isChecked());
    EXPECT_FALSE(ui->chkDegrade->isChecked());
    EXPECT_TRUE(ui->chkCortarPorCor->isChecked());
    EXPECT_FALSE(ui->chkIgnorarRecorte->isChecked());
    EXPECT_FALSE(ui->chkLinhaH->isVisible());
    // The slider works in hundredths: a stored fonteCortes of 2.5 shows as 250 in
    // DisplayProfilesListNewAndDelete, so 100 stands for 1.0.
    EXPECT_EQ(ui->sldFonte->value(), 100);
    EXPECT_EQ(ui->spnFonteEndo->value(), 6);
    EXPECT_EQ(ui->spnDistanciaEndo->value(), 35);
    EXPECT_EQ(ui->lstControles->count(), 38);
    capturar(janela, "frmDisplay");
    for (int aba : {1, 2, 3}) {
        ui->tabWidget->setCurrentIndex(aba);
        capturar(janela, QString("frmDisplay-%1").arg(aba).toLatin1().constData());
    }
    ui->tabWidget->setCurrentIndex(0);

    // A click applies at once to the study's profile; no file is written by it.
    QTest::mouseClick(ui->chkRegua, Qt::LeftButton);
    EXPECT_FALSE(controle->perfilExibicao->regua);
    QTest::mouseClick(ui->chkDegrade, Qt::LeftButton);
    EXPECT_TRUE(controle->perfilExibicao->degrade);
    EXPECT_TRUE(controle->volume3d->renderer->GetGradientBackground());
    EXPECT_EQ(lerArquivo(p->caminhoDados("Design.shw")), bytes);
    EXPECT_EQ(p->valores.value("cortarPorCor"), QString("S"));

    // Saving writes the profile; unchecking the gradient is stored as 0.
    QTest::mouseClick(ui->chkDegrade, Qt::LeftButton);
    // The second click on the gradient box has turned it off again, so the saved file must hold it
    // as false, and keep `regua` false from the earlier click.
    QTest::mouseClick(ui->btnSalvarPerfil, Qt::LeftButton);
    CPerfilExibicao salvo;
    salvo.lerArquivo(p->caminhoDados("Design.shw"));
    EXPECT_FALSE(salvo.degrade);
    EXPECT_FALSE(salvo.regua);
    EXPECT_FALSE(controle->volume3d->renderer->GetGradientBackground());

    // One instance per main window; closing hides it.
    janela->close();
    // Closing must leave the object alive, because abrirDisplay has to hand back this same pointer
    // and show it again.
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(abrirDisplay(&principal), janela);
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(JanelasAjusteTest, DisplayWindowLeftOpenActsOnTheStudyOpenNow)
{
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    frmDisplay* janela = abrirDisplay(&principal);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));

    // Another study opens while the window stays open (the first one's controller is kept
    // here, so that a window still holding it shows as acting on the wrong study).
    janela3d = nullptr;
    std::unique_ptr<CControleExame> primeiro = std::move(controle);
    novoControle();
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(janela->isVisible());
    Ui::frmDisplay* ui = janela->form();
    // The new study must start with the gradient off; otherwise the click would switch it off and
    // the checks below would prove nothing about which study was changed.
    ASSERT_FALSE(controle->volume3d->renderer->GetGradientBackground());
    QTest::mouseClick(ui->chkDegrade, Qt::LeftButton);
    EXPECT_TRUE(controle->perfilExibicao->degrade);
    EXPECT_TRUE(controle->volume3d->renderer->GetGradientBackground());
    EXPECT_FALSE(primeiro->perfilExibicao->degrade);
    janela->close();
}

TEST_F(JanelasAjusteTest, DisplayAnnotationSwitchSavesTheSchemeInListOrder)
{
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    frmDisplay janela(&principal);
    QListWidget* lista = janela.form()->lstControles;
    // A row's number and the code it carries in StatusTipRole are different things: row 10 carries
    // code 23. The item checks go by row, while flag() and the stored text go by code.
    ASSERT_EQ(lista->item(10)->data(Qt::StatusTipRole).toInt(), 23);
    EXPECT_EQ(lista->item(10)->text(), QString("Anotacoes"));
    // Forgets the calls made while the window was being built. Checking row 10 then checks rows 11
    // to 16 as well, and the six toolbar updates counted are as many as those rows.
    ouvinte.chamadas.clear();
    lista->item(10)->setCheckState(Qt::Checked);
    for (int linha = 11; linha <= 16; ++linha)
        EXPECT_EQ(lista->item(linha)->checkState(), Qt::Checked);
    EXPECT_EQ(ouvinte.chamadas.count("atualizaEstadoToolbar()"), 6);
    // The scheme is a run of "code,flag;" pairs in list order. Codes 1 to 10 are off, row 10 puts
    // 23 in front of 11 to 16, all on, and 17 to 38 follow off with 23 left out: 10 + 7 + 21 = 38
    // entries, one for each row.
    QString esperado;
    for (int pos = 1; pos <= 10; ++pos)
        esperado += QString("%1,0;").arg(pos);
    esperado += "23,1;11,1;12,1;13,1;14,1;15,1;16,1;";
    for (int pos = 17; pos <= 38; ++pos)
        if (pos != 23)
            esperado += QString("%1,0;").arg(pos);
    QSettings ini(p->arquivoIni, QSettings::IniFormat);
    EXPECT_EQ(ini.value("Config/VWGeral").toString(), esperado);
    EXPECT_EQ(ini.value("Config/Schema").toString(), QString("Geral"));

    // The stored scheme comes back; malformed pieces change no flag.
    p->gravarValor("VWGeral", esperado + "7;x,1;99,1;;3,1", false);
    // The stored text ends in a semicolon, so the added "7" is a piece of its own. It has no flag,
    // "x" is no number, 99 is past the 38 codes and one piece is empty, so these change nothing.
    // "3,1" is well formed and comes after the earlier "3,0", so the later pair wins.
    frmDisplay outra(&principal);
    EXPECT_EQ(outra.flag(11), 1);
    EXPECT_EQ(outra.flag(23), 1);
    EXPECT_EQ(outra.flag(3), 1);
    EXPECT_EQ(outra.flag(7), 0);
    EXPECT_EQ(outra.form()->lstControles->item(12)->checkState(), Qt::Checked);
}

TEST_F(JanelasAjusteTest, DisplayProfilesListNewAndDelete)
{
    abrirEstudo();
    ASSERT_FALSE(HasFatalFailure());
    CPerfilExibicao exibir;
    exibir.grades = true;
    ASSERT_TRUE(exibir.salvarArquivo(p->caminhoDados("exibir_padrao.shw")));
    CPerfilExibicao design;
    design.fonteCortes = 2.5;
    design.distanciaCentro = 40;
    ASSERT_TRUE(design.salvarArquivo(p->caminhoDados("Design.shw")));
    controle->perfilExibicao->indicePerfil = -1;

    FakePerguntador perguntador;
    frmDisplay janela(&principal);
    Ui::frmDisplay* ui = janela.form();
    ASSERT_EQ(ui->cmbJanela->count(), 2);
    // A name read from disk shows in lower case here, "design" for Design.shw, while the name
    // typed for a new profile below keeps its capital.
    EXPECT_EQ(ui->cmbJanela->itemText(0), QString("design"));
    EXPECT_EQ(ui->cmbJanela->itemText(1), QString("exibir_padrao"));
    EXPECT_EQ(ui->cmbJanela->currentIndex(), 0);
    // The stored sizes show and stay in the profile.
    EXPECT_EQ(ui->sldFonte->value(), 250);
    // Unlike the font size, the distance is shown unscaled.
    EXPECT_EQ(ui->sldDistancia->value(), 40);
    EXPECT_DOUBLE_EQ(controle->perfilExibicao->fonteCortes, 2.5);
    EXPECT_EQ(controle->perfilExibicao->distanciaCentro, 40);

    ui->cmbJanela->setCurrentIndex(1);
    EXPECT_TRUE(controle->perfilExibicao->grades);
    EXPECT_TRUE(ui->chkGrades->isChecked());

    // Cancelled or empty names add nothing; a name with a folder in it is refused.
    QTest::mouseClick(ui->btnSalvarComo, Qt::LeftButton);
    perguntador.responder(QString());
    QTest::mouseClick(ui->btnSalvarComo, Qt::LeftButton);
    perguntador.responder(QString("../fora"));
    QTest::mouseClick(ui->btnSalvarComo, Qt::LeftButton);
    EXPECT_EQ(ui->cmbJanela->count(), 2);
    perguntador.responder(QString("Clinica"));
    QTest::mouseClick(ui->btnSalvarComo, Qt::LeftButton);
    ASSERT_EQ(ui->cmbJanela->count(), 3);
    EXPECT_EQ(ui->cmbJanela->currentText(), QString("Clinica"));
    // A new name is only a list entry until the profile is saved: the file appears with
    // btnSalvarPerfil, and btnExcluir then removes both the file and the entry.
    EXPECT_FALSE(QFile::exists(p->caminhoDados("Clinica.shw")));
    QTest::mouseClick(ui->btnSalvarPerfil, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(p->caminhoDados("Clinica.shw")));
    QTest::mouseClick(ui->btnExcluir, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(p->caminhoDados("Clinica.shw")));
    EXPECT_EQ(ui->cmbJanela->count(), 2);
}

#include "JanelasAjusteTest.moc"
