// HTTP requests and URL downloads against the local test server.
#include "AmbienteRede.h"
#include "support/LimiteTravamento.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace
{
// A port on which nothing listens.
quint16 portaFechada()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = s.serverPort();
    s.close();
    return porta;
}
}

class HttpTest : public AmbienteRede
{
};

TEST_F(HttpTest, GetReturnsBodyAsUtf8AndPostSendsIndentedJson)
{
    servidor.responder("/a", QString::fromUtf8("ação ✓").toUtf8());
    EXPECT_EQ(requisicaoGet(servidor.base() + "/a?x=1"), QString::fromUtf8("ação ✓"));
    EXPECT_EQ(servidor.pedidos("/a").value(0).metodo, QByteArray("GET"));
    EXPECT_EQ(servidor.pedidos("/a").value(0).alvo, QByteArray("/a?x=1"));

    servidor.responder("/post", "ok");
    QJsonObject o;
    o.insert("nome", "Ana");
    o.insert("idade", 30);
    const QJsonDocument doc(o);
    EXPECT_EQ(requisicaoPostJson(servidor.base() + "/post", doc), QString("ok"));
    const auto pedido = servidor.pedidos("/post").value(0);
    EXPECT_EQ(pedido.metodo, QByteArray("POST"));
    EXPECT_EQ(pedido.corpo, doc.toJson(QJsonDocument::Indented));
    EXPECT_EQ(pedido.cabecalhos.value("content-type"), QByteArray("application/json"));
}

TEST_F(HttpTest, FailuresGiveAnEmptyText)
{
    servidor.responder("/erro", "pagina de erro", 404);
    EXPECT_TRUE(requisicaoGet(servidor.base() + "/erro").isEmpty());
    servidor.responder("/erro500", "falhou", 500);
    EXPECT_TRUE(requisicaoGet(servidor.base() + "/erro500").isEmpty());
    EXPECT_TRUE(requisicaoGet(QStringLiteral("http://127.0.0.1:%1/x").arg(portaFechada())).isEmpty());

    // No host (an unset server) fails at once, without a request.
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(requisicaoGet(QStringLiteral("/cli/api/x")).isEmpty());
    EXPECT_TRUE(requisicaoHttp(QString(), QString(), nullptr, false).isEmpty());
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
}

TEST_F(HttpTest, SilentOrSlowServerEndsAtTheTimeOut)
{
    definirTempoLimiteHttp(300);
    servidor.responder("/mudo", silencio());
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(requisicaoGet(servidor.base() + "/mudo").isEmpty());
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);

    TestHttpServer::Resposta lento = resposta("tarde");
    lento.atrasoMs = 1500;
    servidor.responder("/lento", lento);
    EXPECT_TRUE(requisicaoGet(servidor.base() + "/lento").isEmpty());

    // Within the limit the slow reply arrives.
    definirTempoLimiteHttp(5000);
    EXPECT_EQ(requisicaoGet(servidor.base() + "/lento"), QString("tarde"));
}

TEST_F(HttpTest, SslFailureGivesTheFixedText)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no SSL support in this Qt";
    servidor.responder("/x", "texto");
    const QString url = QStringLiteral("https://127.0.0.1:%1/x").arg(servidor.porta());
    definirTempoLimiteHttp(5000);
    EXPECT_EQ(requisicaoGet(url), QString::fromLatin1(kRespostaErroSsl));
}

TEST_F(HttpTest, AgeRuleComparesWholeDays)
{
    const QString arquivo = pasta.path() + "/f.txt";
    struct Caso { double limite; int idadeDias; bool existe; bool baixa; };
    const Caso casos[] = {
        {1, 1, true, false},   // modified yesterday, limit 1: young enough
        {1, 2, true, true},    // two days ago: downloads
        {0, 0, true, true},    // limit 0 always downloads
        {-1, 0, true, true},
        {30, 0, false, true},  // missing file always downloads
        {7, 3, true, false},
    };
    servidor.responder("/f", "novo");
    for (const Caso& c : casos) {
        QFile::remove(arquivo);
        if (c.existe) {
            escrever(arquivo, "velho");
            envelhecer(arquivo, c.idadeDias);
        }
        servidor.limparPedidos();
        QString texto = QStringLiteral("intacto");
        EXPECT_EQ(baixarParaArquivo(servidor.base() + "/f", arquivo, c.limite, &texto), 0);
        EXPECT_EQ(servidor.pedidos("/f").size(), c.baixa ? 1 : 0) << c.limite << " " << c.idadeDias;
        EXPECT_EQ(ler(arquivo), c.baixa ? QByteArray("novo") : QByteArray("velho"));
        EXPECT_EQ(texto, c.baixa ? QString("novo") : QString("intacto"));

        // The platform download follows the same rule.
        servidor.limparPedidos();
        if (c.existe) {
            escrever(arquivo, "velho");
            envelhecer(arquivo, c.idadeDias);
        } else {
            QFile::remove(arquivo);
        }
        EXPECT_EQ(baixarArquivo(servidor.base() + "/f", arquivo, c.limite), 0);
        EXPECT_EQ(servidor.pedidos("/f").size(), c.baixa ? 1 : 0);
    }
}

TEST_F(HttpTest, DataModifHeaderSetsTheFileTimes)
{
    struct Caso { QByteArray cabecalho; QDateTime esperado; };
    const Caso casos[] = {
        {"05/03/2024 14:30", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0))},
        {"05/03/2024 14:30:15", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"05/03/2024", QDateTime()},          // too short: the time of the download stays
        {"99/99/2024 99:99", QDateTime()},    // unreadable: stays too
        {"", QDateTime()},
    };
    const QString arquivo = pasta.path() + "/d.bin";
    for (const Caso& c : casos) {
        TestHttpServer::Resposta r = resposta("dados");
        if (!c.cabecalho.isEmpty())
            r.cabecalhos.append({"DataModif", c.cabecalho});
        servidor.responder("/d", r);
        QFile::remove(arquivo);
        ASSERT_EQ(baixarParaArquivo(servidor.base() + "/d", arquivo, 0), 0);
        const QFileInfo info(arquivo);
        if (c.esperado.isValid()) {
            EXPECT_EQ(info.lastModified(), c.esperado) << c.cabecalho.constData();
            EXPECT_EQ(info.lastRead(), c.esperado);
        } else {
            EXPECT_LT(qAbs(info.lastModified().secsTo(QDateTime::currentDateTime())), 60);
        }
    }
}

TEST_F(HttpTest, DownloadFailuresKeepTheOldFileAndReportFailure)
{
    const QString arquivo = pasta.path() + "/alvo.txt";
    escrever(arquivo, "antigo");
    servidor.responder("/falha", "erro", 500);
    EXPECT_EQ(baixarParaArquivo(servidor.base() + "/falha", arquivo, 0), 1);
    EXPECT_EQ(baixarArquivo(servidor.base() + "/falha", arquivo), 2);
    EXPECT_EQ(ler(arquivo), QByteArray("antigo"));

    // A target that cannot be written (its folder is a file) is a failure, not a success.
    servidor.responder("/ok", "conteudo");
    const QString impossivel = arquivo + "/dentro.txt";
    EXPECT_EQ(baixarParaArquivo(servidor.base() + "/ok", impossivel, 0), 1);
    EXPECT_EQ(baixarArquivo(servidor.base() + "/ok", impossivel), 3);

    // Offline (no host) and overlong addresses fail at once.
    EXPECT_EQ(baixarArquivo(QStringLiteral("/install/x"), arquivo), 3);
    EXPECT_EQ(baixarParaArquivo(QStringLiteral("/install/x"), arquivo, 0), 1);
    EXPECT_EQ(baixarArquivo(servidor.base() + "/ok?" + QString(600, 'a'), arquivo), 3);
    EXPECT_EQ(ler(arquivo), QByteArray("antigo"));

    EXPECT_EQ(baixarArquivo(servidor.base() + "/ok", arquivo), 0);
    EXPECT_EQ(ler(arquivo), QByteArray("conteudo"));
}

TEST_F(HttpTest, SilentServerEndsThePlatformDownload)
{
    definirTempoLimiteHttp(300);
    servidor.responder("/mudo", silencio());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(baixarArquivo(servidor.base() + "/mudo", pasta.path() + "/m.bin"), 2);
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_FALSE(QFileInfo::exists(pasta.path() + "/m.bin"));
}

TEST_F(HttpTest, SilentServerEndsTheQtDownloadAndThePostAndCancelEndsThemAtOnce)
{
    definirTempoLimiteHttp(300);
    servidor.responder("/mudo", silencio());
    const QString alvo = pasta.path() + "/m.bin";
    QElapsedTimer t;
    t.start();
    bool semResposta = false;
    EXPECT_EQ(baixarParaArquivo(servidor.base() + "/mudo", alvo, 0, nullptr, &semResposta), 1);
    EXPECT_TRUE(semResposta);
    EXPECT_EQ(requisicaoPostJson(servidor.base() + "/mudo", QJsonDocument(QJsonObject{{"a", 1}})), QString());
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_FALSE(QFileInfo::exists(alvo));

    // An error status is an answer.
    servidor.responder("/erro", "x", 500);
    EXPECT_EQ(baixarParaArquivo(servidor.base() + "/erro", alvo, 0, nullptr, &semResposta), 1);
    EXPECT_FALSE(semResposta);

    definirTempoLimiteHttp(20000);
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(150, [] {
            EXPECT_EQ(requisicoesHttpPendentes(), 1);
            cancelarRequisicoesHttp();
        });
        t.restart();
        if (i == 0)
            EXPECT_EQ(baixarParaArquivo(servidor.base() + "/mudo", alvo, 0), 1);
        else
            EXPECT_EQ(requisicaoGet(servidor.base() + "/mudo"), QString());
        EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
        EXPECT_EQ(requisicoesHttpPendentes(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(alvo));
}

TEST_F(HttpTest, PartnerHostRewriteFollowsTheDwSetting)
{
    definirHost("hostDados", "http://dados.fabricante.com.br");
    p->gravarValor("hostParceiro", "parceiro.net", false);
    const QString dados = "http://dados.fabricante.com.br/cli/p/getdados.aspx?app=x";
    const QString web = "http://www.fabricante.com.br/install/getfile.aspx";
    const QString outro = "http://outro.org/a";

    p->gravarValor("dw", "1", false);
    EXPECT_EQ(CServidores::reescreverParaParceiro(dados), dados);
    p->gravarValor("dw", "2", false);
    EXPECT_EQ(CServidores::reescreverParaParceiro(dados), QString("http://parceiro.net/cli/p/getdados.aspx?app=x"));
    EXPECT_EQ(CServidores::reescreverParaParceiro(web), QString("http://www.parceiro.net/install/getfile.aspx"));
    EXPECT_EQ(CServidores::reescreverParaParceiro(outro), outro);
}

namespace
{
// The files left in a folder (a failed download leaves neither the target nor a temporary).
QStringList arquivosEm(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Small limits for the hostile table: 1.5 s of silence, 8 MB written, 1 MB in memory,
// 4 KB/s at least, 4 s for a file of no known size.
struct LimitesCurtos
{
    LimitesCurtos()
    {
        definirTempoLimiteHttp(1500);
        CUrlDownload::definirLimites(8 << 20, 1 << 20, 4096);
        CUrlDownload::definirPrazoSemTamanho(4000);
    }
    ~LimitesCurtos()
    {
        definirTempoLimiteHttp(30000);
        CUrlDownload::definirLimites(0, 0, 0);
        CUrlDownload::definirPrazoSemTamanho(0);
    }
};
}

// Every download path (the file download of the clinic and cloud, the platform download of
// the data files, the in-memory request of lists and JSON) against the table of hostile
// replies: each ends within its deadline, writes and holds no more than its limit, leaves
// no file on a failure and says what failed.
TEST_F(HttpTest, HostileRepliesEndInTimeLeaveNoFileAndSayWhatFailed)
{
    p->idioma = QStringLiteral("en-US");
    servidor.rotasHostis();
    LimitesCurtos limites;
    using F = CUrlDownload::Falha;
    struct Caso
    {
        const char* rota;
        F falha;           // of the file download and of the in-memory request
        F falhaPlataforma; // of the platform download
        const char* palavra;
    };
    const Caso casos[] = {
        {"/ok", F::Nenhuma, F::Nenhuma, ""},
        {"/sem-fim", F::GrandeDemais, F::GrandeDemais, "too large"},
        {"/gotejo", F::Lento, F::Lento, "too slowly"},
        {"/redireciona", F::StatusHttp, F::StatusHttp, "redirected"},
        {"/301", F::StatusHttp, F::StatusHttp, "HTTP 301"},
        {"/302", F::StatusHttp, F::StatusHttp, "redirected"},  // to this very server: no more followed
        {"/404", F::StatusHttp, F::StatusHttp, "HTTP 404"},
        {"/500", F::StatusHttp, F::StatusHttp, "HTTP 500"},
        {"/503", F::StatusHttp, F::StatusHttp, "HTTP 503"},
        {"/curto", F::Incompleto, F::Incompleto, "incomplete"},
        {"/longo", F::Nenhuma, F::Nenhuma, ""},  // what the length announces is the body
        {"/gzip-ruim", F::Compressao, F::Compressao, "compressed"},
        {"/gzip-bomba", F::Compressao, F::Compressao, "compressed"},
        {"/pedaco-gigante", F::GrandeDemais, F::GrandeDemais, "too large"},
        {"/pedaco-ffff", F::RespostaInvalida, F::RespostaInvalida, "malformed"},
        {"/cabecalhos", F::RespostaInvalida, F::RespostaInvalida, "malformed"},
        {"/comprimentos", F::RespostaInvalida, F::RespostaInvalida, "malformed"},
        // The header section one byte at a time: whole within the silence limit, or too slow.
        {"/cabecalho-gotejo", F::Lento, F::Lento, "header too slowly"},
        // One header line longer than the network layer holds: malformed, not out of memory.
        {"/linha-gigante", F::RespostaInvalida, F::RespostaInvalida, "malformed"},
        // The body stops after 99 %: the server stopped, the same words on every path.
        {"/para-em-99", F::Interrompido, F::Interrompido, "stopped sending after 99000 of 100000 bytes"},
        // A body of no length above the minimum rate ends at the whole deadline of its kind
        // (4 s here; the body lasts 12 s and then ends whole, so without that deadline the
        // download succeeds after 12 s instead of hanging).
        {"/lento-sem-tamanho", F::Lento, F::Lento, "too slowly"},
    };
    const QString destino = pasta.path() + "/baixados";
    QDir().mkpath(destino);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rota);
        const QString url = servidor.base() + c.rota;
        const QString alvo = destino + "/alvo.bin";
        QElapsedTimer t;
        t.start();
        const CUrlDownload::Relatorio r = baixarParaArquivoRelatorio(url, alvo);
        EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
        EXPECT_EQ(r.falha, c.falha) << textoFalhaHttp(r).toStdString();
        if (c.falha == F::Nenhuma) {
            EXPECT_EQ(arquivosEm(destino), QStringList{"alvo.bin"});
            EXPECT_EQ(ler(alvo), TestHttpServer::corpoBom());
            EXPECT_EQ(r.bytes, 1000);
            EXPECT_EQ(r.status, 200);
        } else {
            EXPECT_TRUE(arquivosEm(destino).isEmpty()) << arquivosEm(destino).join(' ').toStdString();
            EXPECT_TRUE(textoFalhaHttp(r).contains(c.palavra)) << textoFalhaHttp(r).toStdString();
            EXPECT_LE(r.bytes, (8 << 20) + (1 << 20));  // the limit and at most one piece read
        }
        QFile::remove(alvo);

        // The same through the in-memory request.
        t.restart();
        QString erro;
        const QString texto = requisicaoHttp(url, QString(), nullptr, true, &erro);
        EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
        EXPECT_EQ(texto.isEmpty(), c.falha != F::Nenhuma) << texto.left(80).toStdString();
        EXPECT_EQ(erro.isEmpty(), c.falha == F::Nenhuma) << erro.toStdString();
        if (c.falha != F::Nenhuma && c.falha != F::GrandeDemais)
            EXPECT_TRUE(erro.contains(c.palavra)) << erro.toStdString();

        // And through the platform download of the data files.
        CUrlDownload::Relatorio rp;
        t.restart();
        baixarArquivo(url, alvo, 0, &rp);
        EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
        EXPECT_EQ(rp.falha, c.falhaPlataforma) << textoFalhaHttp(rp).toStdString();
        EXPECT_EQ(QFileInfo::exists(alvo), c.falhaPlataforma == F::Nenhuma);
        QFile::remove(alvo);
    }
    // The endless reply kept in memory stops at the memory limit.
    QByteArray corpo;
    CUrlDownload::Pedido pedido;
    pedido.url = QUrl(servidor.base() + "/sem-fim");
    pedido.memoria = &corpo;
    const CUrlDownload::Relatorio r = CUrlDownload::transferir(pedido);
    EXPECT_EQ(r.falha, F::GrandeDemais);
    EXPECT_LE(r.bytes, (1 << 20) + (1 << 20));
    EXPECT_TRUE(corpo.isEmpty());
}

TEST_F(HttpTest, WrongCertificateIsToldAsACertificateFailure)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no SSL support in this Qt";
    p->idioma = QStringLiteral("en-US");
    QString certificado, chave;
    ASSERT_TRUE(TestHttpServer::criarCertificado(pasta.path(), &certificado, &chave));
    // A certificate this program does not trust.
    TestHttpServer seguro(certificado, chave);
    seguro.responder("/ok", TestHttpServer::corpoBom());
    definirTempoLimiteHttp(5000);
    const QString alvo = pasta.path() + "/tls.bin";
    const CUrlDownload::Relatorio r = baixarParaArquivoRelatorio(seguro.base() + "/ok", alvo);
    EXPECT_EQ(r.falha, CUrlDownload::Tls);
    EXPECT_TRUE(textoFalhaHttp(r).contains("certificate")) << textoFalhaHttp(r).toStdString();
    EXPECT_FALSE(QFileInfo::exists(alvo));
    QString erro;
    EXPECT_EQ(requisicaoHttp(seguro.base() + "/ok", QString(), nullptr, true, &erro), QString::fromLatin1(kRespostaErroSsl));
    EXPECT_TRUE(erro.contains("certificate")) << erro.toStdString();
}

TEST_F(HttpTest, AFileOverTwoGigabytesArrivesWholeOrIsRefusedByItsAnnouncedLength)
{
    servidor.rotasHostis();
    const QString alvo = pasta.path() + "/gigante.bin";
    // Over the file limit: refused from its announced length, before anything is written.
    CUrlDownload::definirLimites(1LL << 30, 0, 0);
    QElapsedTimer t;
    t.start();
    CUrlDownload::Relatorio r = baixarParaArquivoRelatorio(servidor.base() + "/gigante", alvo);
    EXPECT_EQ(r.falha, CUrlDownload::GrandeDemais);
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_FALSE(QFileInfo::exists(alvo));

    // Within the default limit it is written as it streams and arrives whole.
    CUrlDownload::definirLimites(0, 0, 0);
    r = baixarParaArquivoRelatorio(servidor.base() + "/gigante", alvo);
    EXPECT_EQ(r.resultado, CUrlDownload::Sucesso) << textoFalhaHttp(r).toStdString();
    EXPECT_EQ(r.bytes, 2200LL * 1000 * 1000);
    EXPECT_EQ(QFileInfo(alvo).size(), 2200LL * 1000 * 1000);
    QFile::remove(alvo);
}

TEST_F(HttpTest, CancelEndsATricklingDownloadAtOnce)
{
    servidor.rotasHostis();
    definirTempoLimiteHttp(20000);
    const QString alvo = pasta.path() + "/gota.bin";
    QTimer::singleShot(400, [] { cancelarRequisicoesHttp(); });
    QElapsedTimer t;
    t.start();
    const CUrlDownload::Relatorio r = baixarParaArquivoRelatorio(servidor.base() + "/gotejo", alvo);
    EXPECT_EQ(r.falha, CUrlDownload::Cancelada);
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_FALSE(QFileInfo::exists(alvo));
}

// The reply's header section has caps of its own, below the network library's: more lines
// than the line cap, or more bytes than the byte cap, each alone and well within what the
// library takes, end the reply as malformed; a section under both arrives.
TEST_F(HttpTest, HeaderSectionCapsActEachAlone)
{
    struct Caso
    {
        const char* nome;
        int linhas;
        int largura;   // of each line's value
        bool aceito;
    } casos[] = {
        {"lines over the cap, few bytes", CUrlDownload::kMaxLinhasCabecalho + 40, 4, false},
        {"bytes over the cap, few lines", 80, 1000, false},
        {"under both caps", CUrlDownload::kMaxLinhasCabecalho - 40, 300, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestHttpServer::Resposta r;
        r.corpo = TestHttpServer::corpoBom();
        for (int i = 0; i < c.linhas; ++i)
            r.cabecalhos.append(qMakePair("X-L" + QByteArray::number(i), QByteArray(c.largura, 'a')));
        servidor.responder("/h", r);
        QByteArray corpo;
        CUrlDownload::Pedido pedido;
        pedido.url = QUrl(servidor.base() + "/h");
        pedido.memoria = &corpo;
        const CUrlDownload::Relatorio rel = CUrlDownload::transferir(pedido);
        if (c.aceito) {
            EXPECT_EQ(rel.falha, CUrlDownload::Nenhuma) << textoFalhaHttp(rel).toStdString();
            EXPECT_EQ(corpo, TestHttpServer::corpoBom());
        } else {
            EXPECT_EQ(rel.falha, CUrlDownload::RespostaInvalida) << textoFalhaHttp(rel).toStdString();
            EXPECT_TRUE(textoFalhaHttp(rel).contains("header section")) << textoFalhaHttp(rel).toStdString();
            EXPECT_TRUE(corpo.isEmpty());
        }
    }
}

// A redirect or an error status is judged on its headers: none of its body is read, and the
// place a redirect names is never asked for.
TEST_F(HttpTest, ARedirectOrAnErrorIsRefusedBeforeItsBody)
{
    servidor.responder("/ok", TestHttpServer::corpoBom());
    for (int status : {301, 302, 307, 500}) {
        SCOPED_TRACE(status);
        TestHttpServer::Resposta r;
        r.status = status;
        r.tipo = "text/html";
        r.gerado = 512 << 10;   // a page of half a megabyte, under every limit
        r.cabecalhos.append(qMakePair(QByteArray("Location"), QByteArray("/ok")));
        servidor.responder("/x", r);
        servidor.limparPedidos();
        QByteArray corpo;
        CUrlDownload::Pedido pedido;
        pedido.url = QUrl(servidor.base() + "/x");
        pedido.memoria = &corpo;
        const CUrlDownload::Relatorio rel = CUrlDownload::transferir(pedido);
        EXPECT_EQ(rel.falha, CUrlDownload::StatusHttp) << textoFalhaHttp(rel).toStdString();
        EXPECT_EQ(rel.status, status);
        EXPECT_EQ(rel.bytes, 0);
        EXPECT_TRUE(corpo.isEmpty());
        EXPECT_TRUE(servidor.pedidos("/ok").isEmpty());
    }
}
