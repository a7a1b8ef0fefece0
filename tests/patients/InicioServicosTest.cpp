// The start window's network side as the main window shows it: the message poll (over
// HTTPS to a local server), the language switch, and the example and course downloads
// from the data service, down to opening a downloaded example in the panes.
#include "JanelaInicioTeste.h"
#include "support/LimiteTravamento.h"

#include "EsperaTeste.h"

#include "CAmbienteAtualizacao.h"
#include "CListaTraducoes.h"
#include "CServidores.h"
#include "CTarefaFundo.h"
#include "Http.h"
#include "SerieDicomTeste.h"
#include "TabelaTraducao.h"
#include "support/ProxyTlsTeste.h"
#include "support/TestHttpServer.h"
#include "ui_CfrmInicio.h"
#include "CFases.h"
#include "Ui_VUXQuilm.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QTextEdit>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The main window's "Save project?" in either language.
bool perguntaSalvar(const QString& texto)
{
    return texto.startsWith("Salvar dados?") || texto.startsWith("Save project?");
}

bool mensagensNoTopo(QListWidget* l)
{
    return l->count() > 0 && l->item(0)->data(Qt::StatusTipRole).toString() == QLatin1String("Ler Mensagens");
}

} // namespace

class InicioServicos : public JanelaInicioTeste
{
protected:
    TestHttpServer servidor;
    QTemporaryDir origem;   // the files the data service hands out
    QList<int> encerramentos;
    QString idiomaAnterior;

    void SetUp() override
    {
        JanelaInicioTeste::SetUp();
        CParametros* p = CParametros::getInstancia();
        idiomaAnterior = p->idioma;
        for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
            p->gravarValor(QString::fromLatin1(chave), servidor.base(), false);
        p->gravarValor("maquinaSerial", "MAQ-43", false);
        p->gravarValor("tryDownload", "N", false);
        CAmbienteAtualizacao::definirEncerramento([this](int c) { encerramentos << c; });
        // The data service: file lists by folder word, files from `origem` by listed path.
        servidor.tratador([this](const TestHttpServer::Pedido& pedido) {
            TestHttpServer::Resposta r;
            r.status = 0;
            if (pedido.caminho == "/install/getfile.aspx") {
                QString f = pedido.consulta.queryItemValue("f", QUrl::FullyDecoded);
                if (falhar.contains(f)) {
                    r.status = 500;
                    return r;
                }
                QFile arquivo(origem.path() + "/" + pedido.consulta.queryItemValue("app") + "/" + f);
                r.status = arquivo.open(QIODevice::ReadOnly) ? 200 : 404;
                r.corpo = arquivo.readAll();
                r.tipo = "application/octet-stream";
            }
            return r;
        });
    }
    void TearDown() override
    {
        CParametros* p = CParametros::getInstancia();
        p->idioma = idiomaAnterior;
        for (const char* chave : {"hostDados", "hostWeb", "hostApi", "maquinaSerial"})
            p->valores.remove(QString::fromLatin1(chave));
        CAmbienteAtualizacao::restaurar();
        definirTempoLimiteHttp(30000);
        JanelaInicioTeste::TearDown();
    }

    // Publishes every file below origem/<app>/<raiz> and serves their list for the app.
    void publicar(const QString& app, const QString& raiz = QString())
    {
        QList<TestHttpServer::EntradaLista> entradas;
        const QString base = origem.path() + "/" + app + (raiz.isEmpty() ? QString() : "/" + raiz);
        QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            TestHttpServer::EntradaLista e;
            e.name = QDir(base).relativeFilePath(arquivo);
            e.size = int(QFileInfo(arquivo).size());
            e.date = "01/02/2024 10:00";
            entradas << e;
        }
        servidor.responder("/cli/p/getdados.aspx", TestHttpServer::listaArquivos(entradas));
    }

    // The poll's requests so far.
    QList<TestHttpServer::Pedido> polls() const { return servidor.pedidos("/cli/p/Mensagens.aspx"); }

    QSet<QString> falhar;   // listed paths (as requested) answered with an error
};

// ---- message poll ----

TEST_F(InicioServicos, PollOverHttpsMarksMessagesAndNotifiesTheTray)
{
    ProxyTlsTeste tls(servidor.porta());
    if (!tls.pronto())
        GTEST_SKIP() << tls.motivo().toStdString();
    CParametros* p = CParametros::getInstancia();
    p->gravarValor("hostDados", tls.base(), false);
    servidor.responder("/cli/p/Mensagens.aspx", "ok\r\nYou Got MAIL!\r\n");
    janela->build->getRecentes()->adicionar("/um");
    // The poll as the program makes it: the start window, built now by the home button,
    // asks by itself a moment later.
    delete buscarInicio();
    pollDaJanela = true;
    CfrmInicio* j = inicio();
    pollDaJanela = false;
    ASSERT_NE(j, nullptr);
    QListWidget* l = j->ui->lstRecentes;
    const int antes = l->count();
    ASSERT_TRUE(polls().isEmpty());
    ASSERT_TRUE(esperar([l] { return mensagensNoTopo(l); }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(l->count(), antes + 1);
    EXPECT_EQ(polls().size(), 1);
    const auto pedido = polls().value(0);
    EXPECT_EQ(pedido.consulta.queryItemValue("maquinaSerial"), "MAQ-43");
    EXPECT_EQ(pedido.consulta.queryItemValue("s"), QString::number(CServidores::codigoProduto()));
    EXPECT_EQ(pedido.consulta.queryItemValue("vs"), QCoreApplication::applicationVersion());
    EXPECT_EQ(pedido.consulta.queryItemValue("pk", QUrl::FullyDecoded).count(':'), 3);
    // The tile, in the window's language; its marker is what opens the message page.
    EXPECT_EQ(l->item(0)->text(), QString::fromUtf8("Você possui mensagens não lidas!\nDuplo clique aqui para abrir"));
    EXPECT_EQ(l->item(0)->toolTip(), "Ler Mensagens");
    EXPECT_FALSE(l->item(0)->icon().isNull());
    // No tray on this desktop: the notice goes to the log.
    EXPECT_TRUE(lerArquivo(p->caminhoLog()).contains("VUX Software: Voce tem mensagens nao lidas!"));
    // The user's double click on the tile.
    l->scrollToItem(l->item(0));
    const QPoint centro = l->visualItemRect(l->item(0)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, centro);
    ASSERT_EQ(enderecos.size(), 1);
    EXPECT_TRUE(enderecos[0].toString().startsWith(tls.base() + "/cli/p/CentralMsg.aspx"));
    EXPECT_TRUE(j->isVisible());
}

TEST_F(InicioServicos, PollReplyOverPlainHttpStartsNoUpdate)
{
    CParametros* p = CParametros::getInstancia();
    servidor.responder("/cli/p/Mensagens.aspx", "you got mail! atualizar_versao_obrigatorio");
    CfrmInicio* j = inicio();
    QListWidget* l = j->ui->lstRecentes;
    j->procurarMensagens();
    ASSERT_TRUE(esperar([l] { return mensagensNoTopo(l); }, LIMITE_TRAVAMENTO_MS));
    // The messages are shown; the update command is ignored and logged (an update it had
    // started would be a request still on its way, or one the server got).
    ASSERT_TRUE(esperar([] { return CUrlDownload::pendentesAssincronas() == 0; }, LIMITE_TRAVAMENTO_MS));
    EXPECT_TRUE(servidor.pedidos("/install/getupdate.aspx").isEmpty());
    EXPECT_TRUE(lerArquivo(p->caminhoLog()).contains("Comando de atualizacao ignorado"));
    EXPECT_TRUE(encerramentos.isEmpty());
    EXPECT_TRUE(perguntador->perguntas.isEmpty());
}

TEST_F(InicioServicos, PollWithoutAnswerNeitherBlocksNorChangesAnything)
{
    TestHttpServer::Resposta silencio;
    silencio.silencio = true;
    servidor.responder("/cli/p/Mensagens.aspx", silencio);
    definirTempoLimiteHttp(400);
    CfrmInicio* j = inicio();
    const int antes = j->ui->lstRecentes->count();
    j->procurarMensagens();
    // The slot is back while the request still waits for its answer.
    EXPECT_EQ(CUrlDownload::pendentesAssincronas(), 1);
    // After the time-out the request is dropped: no entry, no question, no notice.
    ASSERT_TRUE(esperar([&] { return CUrlDownload::pendentesAssincronas() == 0; }, LIMITE_TRAVAMENTO_MS));
    QCoreApplication::processEvents();
    EXPECT_EQ(j->ui->lstRecentes->count(), antes);
    EXPECT_TRUE(perguntador->perguntas.isEmpty());
}

// Replies a network layer processes before the program sees them (a compressed body that
// inflates far beyond the memory limit, a header section of 200 000 lines, one chunk of
// 2^63 bytes): the poll ends with nothing, refused by the cap the reply meets (named in the
// log, the only place a failed poll is told), and the window goes on painting and taking
// input all along.
TEST_F(InicioServicos, PollAgainstBombsEndsAtOnceWhileTheWindowGoesOn)
{
    CParametros::getInstancia()->idioma = "en-US";
    const QByteArray correio = "you got mail!";
    TestHttpServer::Resposta gzip;
    {
        // The message inflates from the front of a gzip body of 16 MiB of zeros.
        gzip.corpo = TestHttpServer::gzipDeZeros(16 << 20, correio);
        gzip.cabecalhos.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    }
    TestHttpServer::Resposta linhas;
    linhas.corpo = correio;
    linhas.linhasCabecalho = 200000;
    TestHttpServer::Resposta pedaco;
    pedaco.pedaco = "7fffffffffffffff";
    const struct
    {
        const char* nome;
        TestHttpServer::Resposta resposta;
        const char* falha;   // as the log names it
    } casos[] = {
        {"gzip bomb", gzip, "Mensagens: The server sent a compressed reply, which was not asked for"},
        {"200 000 header lines", linhas, "Mensagens: The server's reply is malformed (header section over 200 lines"},
        {"chunk of 2^63 bytes", pedaco, "Mensagens: The server's reply is too large (over 64.0 MB)"}};
    const QString log = CParametros::getInstancia()->caminhoLog();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int logAntes = lerArquivo(log).size();
        servidor.responder("/cli/p/Mensagens.aspx", caso.resposta);
        const int pollsAntes = polls().size();
        // The window goes on: the poll is back before its reply came, and the event loop
        // keeps turning while the reply is refused (a stall of seconds is the reply read
        // whole on the window's thread; a busy machine stalls it for a fraction of that).
        QElapsedTimer desdeUltimo;
        qint64 maiorIntervalo = 0;
        QTimer tique;
        tique.setInterval(20);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            maiorIntervalo = qMax(maiorIntervalo, desdeUltimo.restart());
        });
        // The poll as the program makes it: the start window, built by the home button,
        // asks by itself a moment later.
        delete buscarInicio();
        pollDaJanela = true;
        CfrmInicio* j = inicio();
        pollDaJanela = false;
        ASSERT_NE(j, nullptr);
        QListWidget* l = j->ui->lstRecentes;
        const int antes = l->count();
        desdeUltimo.start();
        tique.start();
        ASSERT_TRUE(esperar([&] { return polls().size() > pollsAntes; }, LIMITE_TRAVAMENTO_MS));
        ASSERT_TRUE(esperar([&] { return CUrlDownload::pendentesAssincronas() == 0; }, LIMITE_TRAVAMENTO_MS));
        QCoreApplication::processEvents();
        tique.stop();
        EXPECT_LT(maiorIntervalo, LIMITE_TRAVAMENTO_MS / 3);
        EXPECT_EQ(l->count(), antes);
        EXPECT_FALSE(mensagensNoTopo(l));
        EXPECT_TRUE(perguntador->perguntas.isEmpty());
        const QByteArray novo = lerArquivo(log).mid(logAntes);
        EXPECT_TRUE(novo.contains(caso.falha)) << novo.toStdString();
    }
}

TEST_F(InicioServicos, UnfinishedDataDownloadIsOfferedAgainBeforeThePoll)
{
    CParametros* p = CParametros::getInstancia();
    servidor.responder("/cli/p/Mensagens.aspx", "nada");
    CfrmInicio* j = inicio();
    // "No" keeps the marker; "Yes" clears it in the ini file too.
    p->gravarValor("tryDownload", "S", true);
    perguntador->responder(QMessageBox::No);
    j->procurarMensagens();
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_EQ(perguntador->perguntas[0].texto,
              QString::fromUtf8("Houve um erro ao baixar os arquivos de dados! Tentar novamente?\n"));
    EXPECT_EQ(p->lerValor("tryDownload"), "S");
    perguntador->responder(QMessageBox::Yes);
    j->procurarMensagens();
    EXPECT_EQ(perguntador->perguntas.size(), 2);
    EXPECT_EQ(p->lerValor("tryDownload"), "");
    EXPECT_EQ(QSettings(p->arquivoIni, QSettings::IniFormat).value("Config/tryDownload").toString(), "");
    ASSERT_TRUE(esperar([this] { return polls().size() == 2; }, LIMITE_TRAVAMENTO_MS));
}

// ---- language switch ----

TEST_F(InicioServicos, LanguageSwitchStoresTheChoiceAndAsksToReopen)
{
    CParametros* p = CParametros::getInstancia();
    const QString app = QCoreApplication::applicationName();
    // Português.
    CfrmInicio* j = inicio();
    perguntador->responder(1);
    j->ui->btnEnglish->click();
    ASSERT_EQ(perguntador->perguntas.size(), 2);
    EXPECT_EQ(perguntador->perguntas[0].texto, "Select language/Selecione seu idioma");
    EXPECT_EQ(perguntador->perguntas[1].texto, QString::fromUtf8("Reabra %1 para aplicar a versão em português!").arg(app));
    EXPECT_EQ(QSettings(p->arquivoIni, QSettings::IniFormat).value("Config/lang2").toString(), "pt-br");
    EXPECT_EQ(encerramentos, QList<int>{0});
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // English, offline: the table built into the program serves, nothing is fetched.
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        p->gravarValor(QString::fromLatin1(chave), QString(), false);
    perguntador->perguntas.clear();
    perguntador->responder(0);
    j->ui->btnEnglish->click();
    ASSERT_EQ(perguntador->perguntas.size(), 2);
    EXPECT_EQ(perguntador->perguntas[1].texto, QString("Reopen %1 to apply English version!").arg(app));
    EXPECT_EQ(QSettings(p->arquivoIni, QSettings::IniFormat).value("Config/lang2").toString(), "en-us");
    EXPECT_EQ(encerramentos, (QList<int>{0, 0}));
    EXPECT_EQ(*buscarTraducao(p->getTraducoes(), "ltr.excluir", "nonono", QString()), "Delete");

    // English with a downloaded table: its texts come first, the built-in ones fill its gaps.
    p->gravarValor("hostWeb", servidor.base(), false);
    servidor.responder("/app/p/getAnalise.aspx",
                       TestHttpServer::tabelaTraducao({{7, "ltr.excluir", "Remove"}, {8, "ltr.outra", "Other"}}));
    QFile::remove(caminhoTabelaTraducao());
    perguntador->perguntas.clear();
    perguntador->responder(0);
    j->ui->btnEnglish->click();
    EXPECT_EQ(servidor.pedidos("/app/p/getAnalise.aspx").size(), 1);
    EXPECT_EQ(servidor.pedidos("/app/p/getAnalise.aspx").value(0).consulta.queryItemValue("lang"), "en-us");
    EXPECT_EQ(*buscarTraducao(p->getTraducoes(), "ltr.excluir", "x", QString()), "Remove");
    EXPECT_EQ(*buscarTraducao(p->getTraducoes(), "ltr.gotMail", "x", QString()), "You have unread messages!");
    EXPECT_EQ(encerramentos.size(), 3);

    // Closing the box without a choice changes nothing.
    perguntador->perguntas.clear();
    perguntador->responder(-1);
    j->ui->btnEnglish->click();
    EXPECT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_EQ(encerramentos.size(), 3);
}

// Every end the program makes itself goes through the main window's close: with a modified
// study the user is asked to save, Cancel keeps the program and the study, and the program
// ends only after Yes (saved) or No.
TEST_F(InicioServicos, LanguageSwitchWithAModifiedStudyAsksToSaveFirst)
{
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        CParametros::getInstancia()->gravarValor(QString::fromLatin1(chave), QString(), false);
    // The save question is in the language the windows show, not yet the one chosen.
    const struct
    {
        const char* nome;
        const char* emUso;   // the interface's language
        int idioma;          // the choice in the language box: 0 English, 1 Português
        const char* pergunta;
        const char* escolhido;
    } casos[] = {{"English", "pt-BR", 0, "Salvar dados?", "en-us"}, {"Portugues", "en-US", 1, "Save project?", "pt-br"}};
    CParametros* p = CParametros::getInstancia();
    const QString idiomaAntes = p->idioma;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        p->idioma = caso.emUso;
        CControleExame* c = abrirEstudo();
        janela->show();
        c->modificado = true;
        CfrmInicio* j = inicio();
        ASSERT_NE(j, nullptr);

        // Cancel at "Save project?": the program stays, the study too, still modified.
        encerramentos.clear();
        perguntador->perguntas.clear();
        perguntador->responder(caso.idioma);
        perguntador->responder(int(QMessageBox::Ok));   // the "reopen to apply" notice
        perguntador->responder(int(QMessageBox::Cancel));
        j->ui->btnEnglish->click();
        ASSERT_EQ(perguntador->perguntas.size(), 3) << perguntador->textos().join(" | ").toStdString();
        EXPECT_TRUE(perguntaSalvar(perguntador->perguntas[2].texto)) << perguntador->perguntas[2].texto.toStdString();
        EXPECT_EQ(perguntador->perguntas[2].texto.trimmed(), caso.pergunta);
        // Staying keeps the choice for whatever writes the settings next.
        EXPECT_EQ(p->idioma, caso.escolhido);
        EXPECT_TRUE(encerramentos.isEmpty());
        EXPECT_EQ(janela->controleExame, c);
        EXPECT_TRUE(c->modificado);
        EXPECT_TRUE(janela->isVisible());

        // No: the program ends without saving, as the close button would.
        perguntador->perguntas.clear();
        perguntador->responder(caso.idioma);
        perguntador->responder(int(QMessageBox::Ok));
        perguntador->responder(int(QMessageBox::No));
        p->idioma = caso.emUso;
        j->ui->btnEnglish->click();
        ASSERT_EQ(perguntador->perguntas.size(), 3);
        EXPECT_EQ(perguntador->perguntas[2].texto.trimmed(), caso.pergunta);
        EXPECT_EQ(encerramentos, QList<int>{0});
        c->modificado = false;
        fecharEstudo();
    }
    p->idioma = idiomaAntes;
    janela->show();
}

// ---- examples and courses ----

TEST_F(InicioServicos, ExampleDownloadedShowsItsTileAndOpensInThePanes)
{
    CParametros* p = CParametros::getInstancia();
    const QString caso = origem.path() + "/exemplos/Caso Exemplo";
    SerieDicomTeste s;
    s.colunas = 16;
    s.linhas = 16;
    s.fatias = 4;
    ASSERT_EQ(s.escrever(caso).size(), 4);
    escreverProjeto(caso, "Paciente Exemplo");
    publicar("exemplos");
    CfrmInicio* j = inicio();
    j->ui->tabInicio->setCurrentWidget(j->ui->tabExemplos);
    // The DICOM folder was showing; the download brings the examples back.
    j->btnDICOMClick();
    emit j->ui->btnDownloadExemplos->pressed();
    EXPECT_EQ(perguntador->textos().value(0), QString::fromUtf8("Download Concluído!"));
    const QString local = p->caminhoDados("exemplos/Caso Exemplo");
    EXPECT_EQ(lerArquivo(local + "/paciente.cef"), lerArquivo(caso + "/paciente.cef"));
    aguardarLeituras(j);
    QListWidget* l = j->ui->lstExemplos;
    ASSERT_EQ(l->count(), 1);
    EXPECT_EQ(l->item(0)->toolTip(), local);
    EXPECT_TRUE(l->item(0)->text().startsWith("Paciente Exemplo"));
    emit l->itemDoubleClicked(l->item(0));
    ASSERT_TRUE(esperar([] { return janela->controleExame != nullptr; }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(janela->controleExame->pastaExame, local);
    const auto lista = servidor.pedidos("/cli/p/getdados.aspx").value(0);
    EXPECT_EQ(lista.consulta.queryItemValue("app"), "exemplos");
    EXPECT_EQ(lista.consulta.queryItemValue("pasta"), "3");
}

TEST_F(InicioServicos, FailedCourseDownloadListsNoHalfCourseAndTheNextAttemptCompletesIt)
{
    CParametros* p = CParametros::getInstancia();
    const QString curso = QString::fromUtf8("Curso Implantes");
    escreverProjeto(origem.path() + "/cursos/" + curso + "/Caso 1", "Aluno Um");
    escreverArquivo(origem.path() + "/cursos/" + curso + "/Caso 1/Volume.dvux", QByteArray(4000, 'v'));
    escreverProjeto(origem.path() + "/cursos/" + curso + "/Caso 2", "Aluno Dois");
    publicar("cursos", curso);
    CfrmInicio* j = inicio();
    j->ui->tabInicio->setCurrentWidget(j->ui->tabCursos);
    aguardarLeituras(j);
    ASSERT_EQ(j->ui->cmbPastaCursos->count(), 1);
    EXPECT_EQ(j->ui->cmbPastaCursos->itemText(0), "Todos");

    // An empty name does nothing at all.
    j->ui->txtNomeCurso->clear();
    emit j->ui->btnDownloadCurso->pressed();
    EXPECT_TRUE(perguntador->perguntas.isEmpty());
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // One file fails: the course is not listed, the user is told, the name is kept.
    falhar.insert("/" + curso + "/Caso 2/paciente.cef");
    j->ui->txtNomeCurso->setText(curso);
    emit j->ui->btnDownloadCurso->pressed();
    aguardarLeituras(j);
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("cursos/") + curso));
    EXPECT_EQ(j->ui->lstCursos->count(), 0);
    EXPECT_EQ(j->ui->cmbPastaCursos->count(), 1);
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_TRUE(perguntador->perguntas[0].texto.startsWith(QString::fromUtf8("O download não terminou")));
    EXPECT_EQ(QSettings(p->arquivoIni, QSettings::IniFormat).value("Config/nomeCurso").toString(), curso);
    const auto lista = servidor.pedidos("/cli/p/getdados.aspx").value(0);
    EXPECT_EQ(lista.consulta.queryItemValue("app"), "cursos");
    EXPECT_EQ(lista.consulta.queryItemValue("subpasta", QUrl::FullyDecoded), curso);

    // The next attempt fetches only what is missing and puts the whole course in place.
    falhar.clear();
    perguntador->perguntas.clear();
    emit j->ui->btnDownloadCurso->pressed();
    aguardarLeituras(j);
    EXPECT_EQ(perguntador->textos(), QStringList{QString::fromUtf8("Download Concluído!")});
    const QString pasta = p->caminhoDados("cursos/") + curso;
    EXPECT_EQ(lerArquivo(pasta + "/Caso 1/Volume.dvux"), QByteArray(4000, 'v'));
    EXPECT_TRUE(QFileInfo::exists(pasta + "/Caso 2/paciente.cef"));
    int volumes = 0;
    for (const auto& pedido : servidor.pedidos("/install/getfile.aspx"))
        volumes += pedido.consulta.queryItemValue("f", QUrl::FullyDecoded).endsWith("Volume.dvux");
    EXPECT_EQ(volumes, 1);
    EXPECT_EQ(j->ui->lstCursos->count(), 2);
    ASSERT_EQ(j->ui->cmbPastaCursos->count(), 2);
    EXPECT_EQ(j->ui->cmbPastaCursos->itemText(1), curso);
    // The event reaches the message service.
    bool evento = false;
    for (const auto& pedido : polls())
        evento = evento || pedido.consulta.queryItemValue("r", QUrl::FullyDecoded) == "curso-" + curso;
    EXPECT_TRUE(evento);
    // Choosing the course lists its studies only.
    j->ui->cmbPastaCursos->setCurrentIndex(1);
    aguardarLeituras(j);
    EXPECT_EQ(j->ui->lstCursos->count(), 2);
    // A new start window shows the last course name.
    EXPECT_EQ(p->lerValor("nomeCurso"), curso);
}

// A data server whose every reply is endless: the poll is dropped at the memory limit, the
// window answers clicks meanwhile, and the process holds no more than the limit.
TEST_F(InicioServicos, EndlessRepliesNeitherEndTheProgramNorFreezeTheWindow)
{
    TestHttpServer::Resposta semFim;
    semFim.semFim = true;
    servidor.tratador({});
    servidor.padrao(semFim);
    CUrlDownload::definirLimites(0, 4 << 20, 0);
    const auto residente = [] {
        QFile f("/proc/self/status");
        f.open(QIODevice::ReadOnly);
        for (const QByteArray& linha : f.readAll().split('\n'))
            if (linha.startsWith("VmRSS:"))
                return linha.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
        return 0LL;
    };
    const qint64 antes = residente();
    CfrmInicio* j = inicio();
    const int antesItens = j->ui->lstRecentes->count();
    j->procurarMensagens();
    ASSERT_EQ(CUrlDownload::pendentesAssincronas(), 1);
    // The window takes input while the reply streams.
    bool durante = false;
    QTimer::singleShot(0, j, [&] {
        durante = CUrlDownload::pendentesAssincronas() == 1;
        j->ui->txtNomePac->setText("digitado");
    });
    ASSERT_TRUE(esperar([&] { return CUrlDownload::pendentesAssincronas() == 0 && !j->ui->txtNomePac->text().isEmpty(); },
                        LIMITE_TRAVAMENTO_MS));
    QCoreApplication::processEvents();
    EXPECT_EQ(j->ui->txtNomePac->text(), QString("digitado"));
    EXPECT_TRUE(durante);
    EXPECT_EQ(j->ui->lstRecentes->count(), antesItens);
    EXPECT_LT(residente() - antes, 512);
    // The requests the window waits for end too, with what failed.
    QString erro;
    EXPECT_TRUE(requisicaoHttp(servidor.base() + "/qualquer", QString(), nullptr, false, &erro).isEmpty());
    EXPECT_FALSE(erro.isEmpty());
    CUrlDownload::definirLimites(0, 0, 0);
}
