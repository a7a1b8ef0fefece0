// Version check, start-up update question, updater, direct update, server commands and the
// message poll, against the local test server and the stand-in updater program.
#include "CaminhosTeste.h"
#include "AmbienteRede.h"
#include "support/LimiteTravamento.h"

#include "Atualizacao.h"
#include "CAmbienteAtualizacao.h"
#include "IPerguntaComMarcacao.h"
#include "support/FakePerguntador.h"

#include "support/QuandoModal.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>
#include <QElapsedTimer>
#include <QThread>

namespace
{
// Answers the start-up question (button and check box) and records it.
class PerguntadorAtualizacao : public FakePerguntador, public IPerguntaComMarcacao
{
public:
    // A value other than -1 is an index into the button list the question passes: 0 is Sim, 1 is
    // Não, 2 is Lembrar amanhã.
    int botao = -1;      // index answered; -1 closes the box
    // With Sim it picks the way of updating: true starts the updater program, false replaces the
    // executable directly.
    bool marcar = true;  // state of the check box when answered
    // Counts the questions with a check box only; plain questions go to perguntas of the base
    // class.
    int vezes = 0;
    QString texto;
    QStringList botoes;
    QString marcacao;
    bool marcadaInicial = false;

    // Copies what the question would show and answers at once, so no window opens and the test can
    // compare the copy afterwards.
    int escolhaComMarcacao(QMessageBox::Icon, QWidget*, const QString&, const QString& t, const QStringList& b,
                           const QString& m, const QString&, bool* marcada) override
    {
        ++vezes;
        texto = t;
        botoes = b;
        marcacao = m;
        // Read before the next line overwrites it: the same pointer brings in the default state
        // and takes out the answer.
        marcadaInicial = *marcada;
        *marcada = marcar;
        return botao;
    }

    // Looks for a part of the text in all plain questions recorded so far, so the order in which
    // they came does not matter.
    bool mostrou(const QString& trecho) const
    {
        for (const Pergunta& q : perguntas)
            if (q.texto.contains(trecho))
                return true;
        return false;
    }
};

// Gives an empty array both for an empty file and for one that cannot be opened. A comparison with
// an empty array therefore proves nothing unless the file is known to exist.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits for a file that a started program writes (whole when it appears).
bool esperarArquivo(const QString& caminho, int ms = LIMITE_TRAVAMENTO_MS)
{
    // The writer is another process, so the folder is polled every 20 ms until the file appears or
    // the limit passes.
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(caminho) && t.elapsed() < ms)
        QThread::msleep(20);
    // Looked up once more, so a file that appears just as the time runs out still counts.
    return QFileInfo::exists(caminho);
}
}

// Gives each test a throwaway application folder with a made-up old executable, and points
// CAmbienteAtualizacao at both. A test sets the server's replies and the answer of perguntador,
// runs the update code, then checks the files, the requests the server recorded and the exit
// codes.
class AtualizacaoTest : public AmbienteRede
{
protected:
    PerguntadorAtualizacao perguntador;
    QTemporaryDir app;
    QString executavel;
    // Exit codes in the order received. Comparing the whole list with {0} also catches a program
    // end asked for twice.
    QList<int> encerramentos;
    // The literal is split after \x7f because a hex escape takes in all hex digits that follow,
    // and the E would be one. With the padding it is 2011 bytes.
    const QByteArray programaAntigo = QByteArray("\x7f" "ELF-antigo") + QByteArray(2000, 'a');

    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the settings made here always
        // lie on top of its own.
        AmbienteRede::SetUp();
        // The texts compared below are the Portuguese ones; a test that wants English changes this
        // itself.
        p->idioma = QStringLiteral("pt-BR");
        QCoreApplication::setApplicationVersion(QStringLiteral("6.0.3.63"));
        executavel = app.path() + QStringLiteral("/tavuko");
        escrever(executavel, programaAntigo);
        CAmbienteAtualizacao::definirPastaAplicacao(app.path());
        CAmbienteAtualizacao::definirExecutavel(executavel);
        // With a minimum of 1024 bytes the 4105-byte programaNovo is accepted, while a body of
        // four bytes is too short.
        CAmbienteAtualizacao::definirTamanhoMinimoPrograma(1024);
        // Records the code where the program would end. The callback holds this, so it must not be
        // called once the fixture is gone.
        CAmbienteAtualizacao::definirEncerramento([this](int codigo) { encerramentos << codigo; });
    }

    void TearDown() override
    {
        CAmbienteAtualizacao::restaurar();
        AmbienteRede::TearDown();
    }

    // The path must match the request exactly; MAQ-1 and 7 are the values the message poll sends
    // as maquinaSerial and s. The default beta equals the running version, so only the release
    // decides.
    void servirVersao(const QString& release, const QString& beta = QStringLiteral("6.0.3.63"))
    {
        servidor.responder("/cli/api/mobile/clientes/VerificaAtualizacao/MAQ-1/7/1",
                           TestHttpServer::versaoJson(release, beta, QStringLiteral("10/10/2024")));
    }

    static QByteArray programaNovo() { return QByteArray("\x7f" "ELF-novo") + QByteArray(4096, 'n'); }

    // Empty when the build did not define the program's path or the file cannot be read. Callers
    // test for that and leave out the part that would start it.
    static QByteArray atualizadorSubstituto()
    {
#ifdef TAVUKO_UPDATER_STANDIN
        return lerArquivo(QStringLiteral(TAVUKO_UPDATER_STANDIN));
#else
        return QByteArray();
#endif
    }

    // The updater must really run, so its true bytes are served; of the library only the copied
    // content is compared, so any text will do.
    void servirAtualizador()
    {
        servidor.responder("/install/diversos/VUXCoreUpdate.exe.deploy", atualizadorSubstituto());
        servidor.responder("/install/diversos/VUXFxUpdate.dll.deploy", "biblioteca");
    }

    // Written by Lembrar amanhã; while it is less than a day old the start-up question is not
    // asked.
    QString marcador() const { return p->caminhoDados("atz_Tavuko.txt"); }
    QString atualizador() const { return app.path() + "/VUXCoreUpdate.exe"; }
};

TEST_F(AtualizacaoTest, VersionCheckStoresVersionsAndFlags)
{
    struct Caso { const char* release; const char* beta; bool nova; const char* existe; const char* existeBeta; };
    // The return value follows the release alone: in the second case only the beta is newer and
    // the result is false. The third shows that parts compare as numbers, since 9 is below 63
    // although the text "9" sorts after "63".
    const Caso casos[] = {
        {"6.0.3.64", "6.0.3.63", true, "S", "N"},
        {"6.0.3.63", "6.1.0.0", false, "N", "S"},
        {"6.0.3.9", "5.9.9.99", false, "N", "N"},
    };
    for (const Caso& c : casos) {
        servirVersao(c.release, c.beta);
        EXPECT_EQ(verificarAtualizacao("6.0.3.63"), c.nova) << c.release;
        EXPECT_EQ(p->lerValor("VersaoRelease"), QString(c.release));
        EXPECT_EQ(p->lerValor("VersaoBeta"), QString(c.beta));
        EXPECT_EQ(p->lerValor("ExisteAtualizacao"), QString(c.existe));
        EXPECT_EQ(p->lerValor("ExisteAtualizacaoBeta"), QString(c.existeBeta));
    }

    servidor.responder("/cli/api/mobile/clientes/VerificaAtualizacao/MAQ-1/7/1", "isto nao e json");
    EXPECT_FALSE(verificarAtualizacao("6.0.3.63"));
    EXPECT_EQ(p->lerValor("VersaoRelease"), QString());
    EXPECT_EQ(p->lerValor("ExisteAtualizacao"), QString("N"));
    EXPECT_EQ(p->lerValor("ExisteAtualizacaoBeta"), QString("N"));
}

TEST_F(AtualizacaoTest, VersionCheckMessageNormalisesFourPartReleases)
{
    servirVersao("06.0.3.64");
    // The text is appended to what the caller passes, so the X: must still stand in front.
    QString mensagem = "X:";
    EXPECT_TRUE(verificarAtualizacao("6.0.3.63", &mensagem));
    EXPECT_EQ(mensagem, QString("X:6.0.3.64\nPublicada em 10/10/2024\nConsulte o menu Ajuda->Novidades para saber o que mudou!"));

    p->idioma = "en-US";
    // Emptied by hand, because the call would append to the Portuguese text.
    mensagem.clear();
    verificarAtualizacao("6.0.3.63", &mensagem);
    EXPECT_EQ(mensagem, QString("6.0.3.64Published 10/10/2024"));

    // A release of two parts still counts as newer, but adds nothing to the message.
    servirVersao("6.1");
    mensagem = "igual";
    EXPECT_TRUE(verificarAtualizacao("6.0.3.63", &mensagem));
    EXPECT_EQ(mensagem, QString("igual"));
}

TEST_F(AtualizacaoTest, StartupQuestionRememberTomorrowPostponesForADay)
{
    servirVersao("6.0.3.64");
    // Index 2 is Lembrar amanhã, which writes the marker and lets the start go on.
    perguntador.botao = 2;
    EXPECT_TRUE(perguntarAtualizacaoInicio());
    ASSERT_EQ(perguntador.vezes, 1);
    EXPECT_TRUE(perguntador.texto.startsWith("Existe uma nova versão, deseja instalar?\nNova versao : 6.0.3.64"));
    EXPECT_EQ(perguntador.botoes, QStringList({"Sim", QString::fromUtf8("Não"), QString::fromUtf8("Lembrar amanhã")}));
    EXPECT_EQ(perguntador.marcacao, QString::fromUtf8("Usar atualizador padrão"));
    EXPECT_TRUE(perguntador.marcadaInicial);
    EXPECT_EQ(lerArquivo(marcador()), QByteArray("criado\n"));

    // Within the day: no question; a day later: asked again.
    EXPECT_TRUE(perguntarAtualizacaoInicio());
    EXPECT_EQ(perguntador.vezes, 1);
    envelhecer(marcador(), 1, 1);
    perguntador.botao = 1;  // No
    // No also returns true: only an update that was really started stops the start.
    EXPECT_TRUE(perguntarAtualizacaoInicio());
    EXPECT_EQ(perguntador.vezes, 2);
    EXPECT_TRUE(encerramentos.isEmpty());

    // No newer release: no question at all.
    QFile::remove(marcador());
    // The marker was removed just before, so the silence that follows can only come from the equal
    // version.
    servirVersao("6.0.3.63");
    EXPECT_TRUE(perguntarAtualizacaoInicio());
    EXPECT_EQ(perguntador.vezes, 2);
}

TEST_F(AtualizacaoTest, StartupGoesOnWhenTheServerIsSilentOrEmpty)
{
    // Keeps the wait for the silent server short; the elapsed time is then checked against the
    // much looser limit for a hang.
    definirTempoLimiteHttp(300);
    servidor.responder("/cli/api/mobile/clientes/VerificaAtualizacao/MAQ-1/7/1", silencio());
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(perguntarAtualizacaoInicio());
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);

    servidor.responder("/cli/api/mobile/clientes/VerificaAtualizacao/MAQ-1/7/1", "");
    EXPECT_TRUE(perguntarAtualizacaoInicio());

    // An empty host name puts the program offline, so there is no server to wait for.
    definirHost("hostApi", QString());  // offline
    t.restart();
    EXPECT_TRUE(perguntarAtualizacaoInicio());
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    // Checked once for the three failures together: silent server, empty reply and offline.
    EXPECT_EQ(perguntador.vezes, 0);
}

TEST_F(AtualizacaoTest, StartupYesStartsTheDefaultUpdaterAndEnds)
{
    if (atualizadorSubstituto().isEmpty())
        GTEST_SKIP() << "stand-in updater not built";
    // Without this the download over plain HTTP is refused, as the next test shows.
    confiarNoServidorLocal();
    servirVersao("6.0.3.64");
    servirAtualizador();
    // The definitions file as the plan document writes it.
    escrever(p->caminhoDados("tavuko.xml"), "definicoes");
    perguntador.botao = 0;
    perguntador.marcar = true;

    // False tells the caller not to go on with the start, as the program is about to end.
    EXPECT_FALSE(perguntarAtualizacaoInicio());
    EXPECT_EQ(encerramentos, QList<int>({0}));
    // The updater runs as its own process and may write its arguments after the call has returned.
    ASSERT_TRUE(esperarArquivo(atualizador() + ".args"));
    EXPECT_EQ(lerArquivo(atualizador() + ".args"), QByteArray("Tavuko\nbeta\n"));
    EXPECT_EQ(lerArquivo(app.path() + "/VUXFxUpdate.dll"), QByteArray("biblioteca"));
    EXPECT_TRUE(QFileInfo(atualizador()).isExecutable());
    // The update deletes the definitions file.
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("tavuko.xml")));
    // The server is told which way was taken: realizaAtz for the updater, realizaAtzD for the
    // direct update.
    EXPECT_EQ(servidor.pedidos("/cli/p/Mensagens.aspx").value(0).consulta.queryItemValue("r"), QString("realizaAtz"));
    EXPECT_TRUE(servidor.pedidos("/install/getupdate.aspx").isEmpty());
    // This process leaves its executable alone when it hands the work to the updater.
    EXPECT_EQ(lerArquivo(executavel), programaAntigo);
}

TEST_F(AtualizacaoTest, StartupYesOverPlainHttpIsRefusedAndTheStartGoesOn)
{
    servirVersao("6.0.3.64");
    servirAtualizador();
    servidor.responder("/install/getupdate.aspx", programaNovo());
    perguntador.botao = 0;

    // A refused update does not keep the user out: the call returns true and the start goes on.
    EXPECT_TRUE(perguntarAtualizacaoInicio());
    EXPECT_TRUE(encerramentos.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(atualizador()));
    // No request at all reaches the server for either file, so the refusal comes before the
    // download and not after it.
    EXPECT_TRUE(servidor.pedidos("/install/getupdate.aspx").isEmpty());
    EXPECT_TRUE(servidor.pedidos("/install/diversos/VUXCoreUpdate.exe.deploy").isEmpty());
    EXPECT_EQ(lerArquivo(executavel), programaAntigo);
    EXPECT_TRUE(perguntador.mostrou("HTTPS"));
    EXPECT_TRUE(perguntador.mostrou(QString::fromUtf8("Não foi possível iniciar a atualização")));
    EXPECT_TRUE(lerArquivo(p->caminhoLog()).contains("Download recusado"));
}

TEST_F(AtualizacaoTest, DirectUpdateReplacesTheExecutableKeepingBackups)
{
    confiarNoServidorLocal();
    servirVersao("6.0.3.64");
    servidor.responder("/install/getupdate.aspx", programaNovo());
    // Stands for the record of an earlier data download, which the update must delete.
    escrever(p->caminhoDados("DataDownload-Tavuko-2-b.txt"), "x");
    perguntador.botao = 0;
    perguntador.marcar = false;

    EXPECT_FALSE(perguntarAtualizacaoInicio());
    EXPECT_EQ(encerramentos, QList<int>({0}));
    const auto pedido = servidor.pedidos("/install/getupdate.aspx").value(0);
    EXPECT_EQ(pedido.consulta.queryItemValue("app"), QString("Tavuko"));
    EXPECT_EQ(pedido.consulta.queryItemValue("so"), QString("windows"));
    EXPECT_EQ(lerArquivo(executavel), programaNovo());
    EXPECT_TRUE(QFileInfo(executavel).isExecutable());
    EXPECT_EQ(lerArquivo(executavel + ".bak"), programaAntigo);
    // The folder is looked up by its prefix because the rest of its name is not fixed here;
    // exactly one may be made.
    const QStringList backups = QDir(app.path()).entryList({"BK_*"}, QDir::Dirs);
    ASSERT_EQ(backups.size(), 1);
    // The old program is kept twice: beside the new one as .bak, and in this folder under the name
    // Tavuko.exe.
    EXPECT_EQ(lerArquivo(app.path() + "/" + backups[0] + "/Tavuko.exe"), programaAntigo);
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("DataDownload-Tavuko-2-b.txt")));
    EXPECT_EQ(servidor.pedidos("/cli/p/Mensagens.aspx").value(0).consulta.queryItemValue("r"), QString("realizaAtzD"));
}

TEST_F(AtualizacaoTest, DirectUpdateRefusesWhatIsNotAProgram)
{
    confiarNoServidorLocal();
    servirVersao("6.0.3.64");
    perguntador.botao = 0;
    perguntador.marcar = false;
    // Each body fails for its own reason: the first and third are over the 1024-byte minimum but
    // lack the ELF mark, the second has the mark but only four bytes.
    const QByteArray casos[] = {
        "<html><body>Erro</body></html>" + QByteArray(5000, ' '),  // an error page
        QByteArray("\x7f" "ELF"),                                    // cut short
        QByteArray(5000, 'x'),                                        // no program at all
    };
    for (const QByteArray& corpo : casos) {
        servidor.responder("/install/getupdate.aspx", corpo);
        EXPECT_TRUE(perguntarAtualizacaoInicio());
        EXPECT_EQ(lerArquivo(executavel), programaAntigo);
        // No .bak either, so the body is judged before the executable is touched.
        EXPECT_FALSE(QFileInfo::exists(executavel + ".bak"));
    }
    EXPECT_TRUE(encerramentos.isEmpty());
    EXPECT_TRUE(perguntador.mostrou(QString::fromUtf8("não é válida")));

    // A server error is refused by the same path and leaves the old program in place.
    servidor.responder("/install/getupdate.aspx", "falhou", 500);
    EXPECT_TRUE(perguntarAtualizacaoInicio());
    EXPECT_EQ(lerArquivo(executavel), programaAntigo);
}

TEST_F(AtualizacaoTest, MandatoryCommandIsObeyedOnlyFromATrustedReply)
{
    servidor.responder("/install/getupdate.aspx", programaNovo());
    // The command is found inside other text, but the plain HTTP address it came from makes it
    // void.
    processarComandoServidor("xx ATUALIZAR_VERSAO_OBRIGATORIO yy", QUrl(servidor.base() + "/cli/p/Mensagens.aspx"));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(lerArquivo(executavel), programaAntigo);
    EXPECT_TRUE(lerArquivo(p->caminhoLog()).contains("Comando de atualizacao ignorado"));
    // Lower case is a command too, so what stops it here is the absent address.
    processarComandoServidor("atualizar_versao_obrigatorio");  // unknown origin
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    confiarNoServidorLocal();
    // The same text from the same address is now obeyed, with no question asked: only the trust
    // has changed.
    processarComandoServidor("xx ATUALIZAR_VERSAO_OBRIGATORIO yy", QUrl(servidor.base() + "/cli/p/Mensagens.aspx"));
    EXPECT_EQ(lerArquivo(executavel), programaNovo());
    EXPECT_EQ(encerramentos, QList<int>({0}));
    EXPECT_EQ(perguntador.perguntas.size(), 0);
}

TEST_F(AtualizacaoTest, OtherServerCommands)
{
    // From a plain-HTTP reply no command asks or starts anything.
    const QUrl origem(servidor.base() + "/cli/p/Mensagens.aspx");
    for (const char* comando : {"atualizar_versao", "Atualizar_Versao_VuxCore"})
        processarComandoServidor(comando, origem);
    EXPECT_TRUE(perguntador.perguntas.isEmpty());
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // "atualizar_versao" alone asks; No leaves everything as it was.
    confiarNoServidorLocal();
    // Sets the answer in advance, as the question is asked and answered inside the next call.
    perguntador.responder(QMessageBox::No);
    processarComandoServidor("atualizar_versao", origem);
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_EQ(perguntador.perguntas[0].texto, QString::fromUtf8("Existe uma nova versão, deseja instalar?\n"));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_TRUE(encerramentos.isEmpty());

    // Text without a command does nothing, so the count of questions stays at one.
    processarComandoServidor("nada a fazer");
    EXPECT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // A plain return keeps the checks above as a passed test; a skip would hide them.
    if (atualizadorSubstituto().isEmpty())
        return;
    // "atualizar_versao_vuxcore" refreshes the updater and starts it.
    servirAtualizador();
    // An updater is already there, which shows that this command fetches a new one regardless.
    escrever(atualizador(), "velho");
    processarComandoServidor("Atualizar_Versao_VuxCore", origem);
    EXPECT_EQ(servidor.pedidos("/install/diversos/VUXCoreUpdate.exe.deploy").size(), 1);
    EXPECT_TRUE(servidor.pedidos("/install/diversos/VUXCoreUpdate.exe.deploy")[0].consulta.queryItemValue("dt").startsWith("222-"));
    // The wait must come first: the arguments are expected to be empty, and lerArquivo gives the
    // same for a missing file.
    ASSERT_TRUE(esperarArquivo(atualizador() + ".args"));
    EXPECT_EQ(lerArquivo(atualizador() + ".args"), QByteArray());
    EXPECT_TRUE(encerramentos.isEmpty());
}

TEST_F(AtualizacaoTest, MessagePollEncodesItsValuesAndStoresErrorPages)
{
    servidor.responder("/cli/p/Mensagens.aspx", "ok");
    // Holds an ampersand, a space, accents and an equals sign, each of which would break or change
    // the query if sent raw.
    const QString evento = QString::fromUtf8("curso-A&B ção=1");
    consultarMensagens(evento);
    const auto pedido = servidor.pedidos("/cli/p/Mensagens.aspx").value(0);
    EXPECT_EQ(pedido.consulta.queryItemValue("r", QUrl::FullyDecoded), evento);
    EXPECT_EQ(pedido.consulta.queryItemValue("maquinaSerial"), QString("MAQ-1"));
    EXPECT_EQ(pedido.consulta.queryItemValue("s"), QString("7"));
    EXPECT_EQ(pedido.consulta.queryItemValue("vs"), QString("6.0.3.63"));
    EXPECT_FALSE(pedido.consulta.queryItemValue("pk").isEmpty());
    // Checks the bytes as sent, since decoding could hide a wrong form: the space goes as %20 and
    // ç as its two UTF-8 bytes.
    EXPECT_TRUE(pedido.alvo.contains("r=curso-A%26B%20%C3%A7%C3%A3o%3D1")) << pedido.alvo.constData();

    servidor.responder("/cli/p/Mensagens.aspx", "<html><body>Erro interno</body></html>");
    servidor.limparPedidos();
    consultarMensagens("evento");
    // The second poll gets the same error page but does not fetch it again: poll, fetch, poll
    // makes three requests.
    consultarMensagens("evento");
    const auto pedidos = servidor.pedidos("/cli/p/Mensagens.aspx");
    ASSERT_EQ(pedidos.size(), 3);  // two polls, one error-page fetch
    EXPECT_EQ(pedidos[1].consulta.queryItemValue("r"), QString("evento-erro"));
    EXPECT_TRUE(lerArquivo(p->caminhoDados("erro.log")).contains("Erro interno"));
    EXPECT_TRUE(encerramentos.isEmpty());
}

TEST_F(AtualizacaoTest, BetaFoldersUseTheUpdaterOneLevelUp)
{
    // Offline, so the call can only work out the path and has nothing to download.
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        definirHost(chave, QString());
    const QString beta = app.path() + "/Tavuko_BETA";
    CAmbienteAtualizacao::definirPastaAplicacao(beta);
    // The path is compared as it is built, with the /../ left in.
    EXPECT_EQ(prepararAtualizador(false, false), beta + "/../VUXCoreUpdate.exe");
    CAmbienteAtualizacao::definirPastaAplicacao(app.path());
    EXPECT_EQ(prepararAtualizador(false, false), app.path() + "/VUXCoreUpdate.exe");
}

TEST_F(AtualizacaoTest, StartupQuestionBoxShowsItsButtonsAndCheckBox)
{
    // Takes the fake out, so the question goes through the code that builds the real box.
    Perguntador::instalar(nullptr);  // the real message box
    servirVersao("6.0.3.64");
    QString texto;
    QStringList botoes;
    QString marcacao;
    QString dica;
    bool marcada = false;
    // The box comes once the version request has been answered, which on a loaded machine
    // can take well over any fixed delay: look for it until it is there.
    // The watcher stays armed until the question's call has returned.
    const bool perguntou = quandoModal(
        [&](QWidget* w) {
            auto* caixa = qobject_cast<QMessageBox*>(w);
            if (!caixa)
                return;
            // Everything is copied now, because the box no longer exists when the checks run.
            texto = caixa->text();
            for (QAbstractButton* b : caixa->buttons())
                botoes << b->text();
            marcacao = caixa->checkBox() ? caixa->checkBox()->text() : QString();
            dica = caixa->checkBox() ? caixa->checkBox()->toolTip() : QString();
            marcada = caixa->checkBox() && caixa->checkBox()->isChecked();
            // The button is found by its text, as its position depends on the platform. Clicking
            // it closes the box and lets the waiting call return.
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == QString::fromUtf8("Lembrar amanhã"))
                    b->click();
        },
        [&] { return perguntarAtualizacaoInicio(); });
    EXPECT_TRUE(perguntou);
    EXPECT_TRUE(texto.startsWith("Existe uma nova versão, deseja instalar?\nNova versao : 6.0.3.64"));
    // Sorted because the box orders its buttons by platform and not in the order they were added.
    botoes.sort();
    EXPECT_EQ(botoes, QStringList({QString::fromUtf8("Lembrar amanhã"), QString::fromUtf8("Não"), "Sim"}));
    EXPECT_EQ(marcacao, QString::fromUtf8("Usar atualizador padrão"));
    EXPECT_EQ(dica, QString("Desmarque se o atualizador principal falhar"));
    EXPECT_TRUE(marcada);
    EXPECT_TRUE(QFileInfo::exists(marcador()));
    // Puts the fake back for the teardown that follows.
    Perguntador::instalar(&perguntador);
}
