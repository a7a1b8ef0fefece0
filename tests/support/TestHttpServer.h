#pragma once
// A small HTTP/1.1 server for the tests, bound to 127.0.0.1 on a free port and served from a
// thread of its own, so that it answers while the code under test blocks or waits in a
// nested event loop. Each path gets a canned reply (status, headers, body) that can come
// late or never; every request is recorded for the test to inspect. It also writes the
// forms the program reads from its servers: file lists, the version reply and translation
// tables.
//
// Built with a certificate and its key it speaks HTTPS instead (base() then begins with
// "https://"); criarCertificado makes a self-signed one for 127.0.0.1 with openssl, and
// confiarCertificado lets the program's requests accept it.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <tuple>
#include <memory>

class TestHttpServer
{
public:
    struct Resposta
    {
        int status = 200;
        QByteArray corpo;
        QByteArray tipo = "text/plain; charset=utf-8";
        QList<QPair<QByteArray, QByteArray>> cabecalhos;  // extra headers, e.g. "DataModif"
        int atrasoMs = 0;        // answer only after this delay
        bool silencio = false;   // read the request and never answer
        // Hostile forms of the body (after the headers):
        qint64 gerado = -1;      // >= 0: this many zero bytes, made as they are sent
        bool semFim = false;     // zero bytes for as long as the client reads (no length)
        int gotejarMs = 0;       // > 0: one byte of the body every so many milliseconds
        qint64 anunciado = -1;   // >= 0: this Content-Length, whatever the body holds
        bool semTamanho = false; // no Content-Length header (the body ends with the connection)
        int linhasCabecalho = 0; // > 0: this many extra short header lines before the body
        QByteArray pedaco;       // not empty: a chunked body whose one chunk announces this
                                 // hexadecimal size, followed by zeros for as long as read
        int bytesPorSegundo = 0; // > 0: the body (corpo, or `gerado` zeros) at this rate
        int gotejarTudoMs = 0;   // > 0: the whole reply, status line and header section
                                 // included, one piece every so many milliseconds
        int bytesPorGota = 1;    // the bytes of each such piece
        int largurasCabecalho = 1; // the value's bytes of each extra header line
        qint64 linhaGigante = 0; // > 0: one header line of this many bytes before the others
        qint64 pararApos = -1;   // >= 0: this many bytes of the body, then silence (the
                                 // connection stays open)
    };

    // The table of hostile replies every network client is tried against, by route:
    // "/sem-fim" endless body, "/gotejo" one byte at a time, "/redireciona" a 302 to a
    // plain-http login page, "/301", "/404", "/500", "/503", "/curto" a Content-Length larger
    // than the body, "/longo" one smaller than the body, "/gigante" 2.2 GB of zeros,
    // "/gzip-ruim" a gzip body that does not inflate, "/json-ruim" malformed JSON, "/ok" a
    // good body of 1000 bytes; and the replies a network layer may process before the
    // program's caps act: "/gzip-bomba" 16 KB of gzip that inflate to 16 MiB,
    // "/pedaco-gigante" one chunk announced as 7fffffffffffffff bytes, "/pedaco-ffff" one
    // announced as ffffffffffffffff, "/cabecalhos" 200 000 header lines, "/lento" a 64 MiB
    // body at 5 KB/s, "/302" a redirect to "/ok" on this very server, "/comprimentos" two
    // Content-Length headers that differ; "/cabecalho-gotejo" the status line, a header
    // section of 30 KB and a body of 40 KB at 10 KB/s (3 s and 4 s), "/linha-gigante" one header line of 100 MB,
    // "/para-em-99" 99 000 of 100 000 announced bytes and then silence, "/lento-sem-tamanho"
    // a body of no length at 5 KB/s for 12 s.
    void rotasHostis();
    static QByteArray corpoBom();
    // inicio followed by n zero bytes, gzip-compressed.
    static QByteArray gzipDeZeros(qint64 n, const QByteArray& inicio = QByteArray());

    struct Pedido
    {
        QByteArray metodo;
        QByteArray alvo;         // path and query as sent
        QString caminho;         // decoded path without the query
        QUrlQuery consulta;
        QMap<QByteArray, QByteArray> cabecalhos;  // names in lower case
        QByteArray corpo;
        // When the request arrived and when its connection ended (-1 while it is open), in
        // milliseconds of a monotonic clock (std::chrono::steady_clock): what the
        // server saw of the client's waits, whatever the load of the machine delays before
        // or after them.
        qint64 chegadaMs = -1;
        qint64 fimMs = -1;
    };

    // Answers a request; a reply with status 0 falls through to the path table.
    using Tratador = std::function<Resposta(const Pedido&)>;

    // What a client may hold of the server. A test server that plays a peer keeps none (a
    // silent or endless reply must stay open for the client under test); a server that
    // faces clients of its own (`tavuko-servico-local`) sets them before it is reached.
    struct Limites
    {
        // > 0: a request line and header section longer than this (the blank line
        // included) is answered 431 and the connection closed, whatever follows.
        qint64 cabecalho = 0;
        // > 0: a connection that neither sends nor takes a byte for this long is closed.
        int ociosoMs = 0;
    };
    void limites(const Limites& l);

    TestHttpServer();
    // An HTTPS server with the PEM certificate and key at these paths.
    TestHttpServer(const QString& certificado, const QString& chave);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    quint16 porta() const;
    QString base() const;  // "http://127.0.0.1:<port>" ("https://" with TLS)

    // Writes "cert.pem" and "key.pem" into pasta with openssl; false when it failed.
    static bool criarCertificado(const QString& pasta, QString* certificado, QString* chave);
    // Adds the certificate to the default TLS configuration of this process.
    static void confiarCertificado(const QString& certificado);
    // An HTTPS server serves its connection number `conexao` (1: the next one it accepts) with
    // this certificate and key instead of its own: one node of a server pool whose
    // certificate is not the others'.
    void certificadoNaConexao(int conexao, const QString& certificado, const QString& chave);

    void responder(const QString& caminho, const Resposta& resposta);
    void responder(const QString& caminho, const QByteArray& corpo, int status = 200);
    void tratador(Tratador t);
    void padrao(const Resposta& resposta);  // for unknown paths; a 404 unless set

    QList<Pedido> pedidos() const;
    QList<Pedido> pedidos(const QString& caminho) const;
    void limparPedidos();
    // From the first request's arrival to the end of the last connection (to now for one
    // still open), in milliseconds; 0 without requests.
    qint64 periodoPedidos() const;

    // One entry of a server file list.
    struct EntradaLista
    {
        QString name;
        QString date;        // "dd/MM/yyyy HH:mm"
        int size = 0;
        bool comSize = true; // false leaves the "size" element out
        QString versao;
        int id = 0;
        QString mensagem;
    };
    static QByteArray listaArquivos(const QList<EntradaLista>& entradas, bool comArqs = true);
    static QByteArray versaoJson(const QString& release, const QString& beta, const QString& data);
    // Entries of (Id, Controle, Texto).
    static QByteArray tabelaTraducao(const QList<std::tuple<int, QString, QString>>& entradas);

private:
    void iniciar();
    struct Estado;
    std::shared_ptr<Estado> m_estado;
};
