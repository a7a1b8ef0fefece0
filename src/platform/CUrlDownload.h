#pragma once
// Downloads a URL straight into a file, in place of the operating system's URL download
// service that the program was written against. It keeps that service's contract:
// the call blocks its caller and answers with one of four result codes.
//
// The same transfer serves every HTTP exchange of the program (transferir, and iniciar for
// one the caller does not wait for): a GET or a POST (a body, or multipart form parts read
// as they are sent) whose reply body goes to a file, to memory, or both, as it arrives.
// The exchange runs on a thread of its own (libcurl) while the caller waits in a local
// event loop, so the caller's window keeps painting and taking input, and the deadline
// and Cancel act whatever the server sends. A server cannot make it hold or write more
// than its limit, nor keep it waiting past its deadline:
//  - the body goes to a temporary file beside the target and replaces the target only
//    after the whole body arrived (the announced Content-Length, when there is one) with a
//    success status; a failed transfer keeps the previous file and leaves no new one;
//  - the body is taken as sent: identity encoding is asked for, and a compressed reply
//    (which was not asked for) is refused before any of it is kept, so nothing is inflated;
//  - a file body is written as it streams and may not exceed limiteArquivo() (nor an
//    announced length above it); one of no announced length may not exceed the limit the
//    caller gave (limiteBytes: a listed file by its listed size), else a quarter of
//    limiteArquivo(); a body kept in memory may not exceed limiteMemoria(); chunked bodies
//    are counted as they arrive;
//  - the header section may hold at most 200 lines and 64 KiB, one Content-Length only
//    (two that differ are refused), and no redirect is ever followed: a 3xx is a failure;
//  - every exchange has a whole deadline suited to its kind: prazoTotalMs when given; a
//    small reply (one kept in memory, a list or table: Pedido::pequeno) prazoPequeno();
//    a file by its expected size (tamanhoEsperado, else the announced length) at
//    taxaMinima() plus the inactivity limit; a file of no known size prazoSemTamanho().
//    Within it, a transfer that stays silent longer than the inactivity limit is
//    abandoned; the reply's header section must be whole within the inactivity limit from
//    the request (connected, its body sent); and past that limit a reply (header section
//    and body) that has averaged less than taxaMinima() bytes per second is abandoned. A
//    PrazoConjunto bounds every transfer made while it lives by one deadline for all of
//    them;
//  - a body of no announced length that ends short of the size the caller knows exactly
//    (tamanhoExato) is incomplete, and so is, for a caller that asks for an exact file but
//    knows no size, a body whose end only the closing connection marks;
//  - cancelarTodas ends every transfer now waiting.
// Trusted authorities: those of Qt's default TLS configuration (the system's, plus any the
// program adds to it).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

class CUrlDownload
{
public:
    enum Resultado
    {
        Sucesso = 0,        // downloaded
        SemMemoria = 1,     // the service ran out of memory
        FalhaDownload = 2,  // the network or the server failed (no answer, error status, too slow, too large)
        OutraFalha = 3      // anything else: unusable URL, no host, target not writable
    };

    // Why a transfer failed.
    enum Falha
    {
        Nenhuma,
        EnderecoInvalido,   // no host, not http(s)
        ArquivoNaoGravado,  // the target cannot be written
        SemConexao,         // refused, host not found, connection dropped before an answer
        TempoEsgotado,      // silence past the inactivity limit or the whole exchange's time
        Lento,              // below the minimum average rate, or too slow to end within the deadline
        Interrompido,       // the reply started, then stopped coming for the silence limit
        Tls,                // the TLS handshake or the certificate failed
        StatusHttp,         // a status outside 2xx (status says which)
        GrandeDemais,       // announced or sent more than the limit
        Incompleto,         // fewer bytes than announced
        Vazio,              // a file with no content
        Compressao,         // a compressed body (never asked for)
        Cancelada,
        RespostaInvalida,   // a malformed reply: header section too long, conflicting lengths, bad chunk
        Outra
    };

    // One part of a multipart/form-data body: its Content-Disposition value and its bytes,
    // or, when `arquivo` is set, the content of that file, read while it is sent.
    struct Parte
    {
        QByteArray disposicao;
        QByteArray corpo;
        QString arquivo;
    };

    // One exchange: what to send and where the body goes.
    struct Pedido
    {
        QUrl url;
        QString caminho;                      // the file to write; empty: none
        QByteArray* memoria = nullptr;        // the body in memory too (may be null)
        const QByteArray* corpoPost = nullptr;// null: GET (unless partes is not empty)
        QList<Parte> partes;                  // not empty: a multipart/form-data POST
        QByteArray tipoConteudo;              // Content-Type of the POST body
        bool pequeno = false;                 // a list or table: the small deadline
        qint64 tamanhoEsperado = 0;           // > 0: the size the deadline is reckoned by
        bool tamanhoExato = false;            // tamanhoEsperado is the file's own size (a case's
                                              // list): a body of no announced length that ends
                                              // short of it is incomplete; with no size given,
                                              // a file body whose end only the closing
                                              // connection marks (no length, no chunks) is
                                              // incomplete too
        int prazoTotalMs = 0;                 // > 0: the whole exchange within this time
        int inatividadeMs = 0;                // 0: tempoInatividade()
        qint64 limiteBytes = 0;               // > 0: at most this body (below the general limit)
    };

    // What happened, for the caller and for the user.
    struct Relatorio
    {
        int resultado = OutraFalha;
        int status = 0;            // the HTTP status, 0 when there was none
        qint64 bytes = 0;          // body bytes received
        bool semResposta = false;  // no answer of the server (silence, no connection, too slow)
        bool cancelado = false;
        Falha falha = Nenhuma;     // why it failed
        qint64 anunciado = -1;     // the announced Content-Length, -1 when none
        qint64 bytesCabecalho = 0; // bytes of the reply's header section received
        qint64 limite = 0;         // the most this transfer could take
        qint64 prazoMs = 0;        // the whole deadline it had
        QString detalhe;           // the network layer's own words, when it failed
        QByteArray dataModif;      // the reply header "DataModif"
    };

    // Downloads url into caminho; returns a Resultado.
    static int baixar(const QUrl& url, const QString& caminho);
    // Runs one exchange; returns relatorio.resultado.
    static Relatorio transferir(const Pedido& pedido);
    // Starts one exchange whose body is kept in memory and returns at once; when it ends,
    // pronto is called on the GUI thread with the report and the body (empty on a
    // failure), unless contexto was destroyed meanwhile. cancelarTodas ends it too.
    using Pronto = std::function<void(const Relatorio&, const QByteArray&)>;
    static void iniciar(const Pedido& pedido, QObject* contexto, Pronto pronto);

    // Ends every transfer now waiting: each returns as cancelled and writes nothing.
    static void cancelarTodas();
    // The number of transfers now waiting (those started by iniciar not counted).
    static int pendentes();
    // The number of those started by iniciar that have not ended yet.
    static int pendentesAssincronas();

    // One deadline for every transfer made while it lives (on the GUI thread): each ends at
    // the latest when it expires, and those made after that fail at once as timed out.
    // Nested ones keep the earlier end.
    class PrazoConjunto
    {
    public:
        explicit PrazoConjunto(qint64 ms);
        ~PrazoConjunto();
        PrazoConjunto(const PrazoConjunto&) = delete;
        PrazoConjunto& operator=(const PrazoConjunto&) = delete;

    private:
        qint64 anterior;
    };
    // While it lives (on the GUI thread), the PrazoConjunto now living is set aside: what
    // the user chose to wait for (a question, the download they asked for) is not bounded
    // by it, and its end moves by the time spent here.
    class ForaDoPrazoConjunto
    {
    public:
        ForaDoPrazoConjunto();
        ~ForaDoPrazoConjunto();
        ForaDoPrazoConjunto(const ForaDoPrazoConjunto&) = delete;
        ForaDoPrazoConjunto& operator=(const ForaDoPrazoConjunto&) = delete;

    private:
        qint64 anterior;
        qint64 inicio;
    };

    // Milliseconds without any data after which a transfer is abandoned (default 30000).
    static void definirTempoInatividade(int ms);
    static int tempoInatividade();
    // The whole deadline of a small reply: twice the inactivity limit (60 s by default).
    static int prazoPequeno();
    // The whole deadline of a file whose size neither the caller nor the server gives
    // (default 30 minutes; tests shorten it).
    static void definirPrazoSemTamanho(qint64 ms);
    static qint64 prazoSemTamanho();
    // Limits (tests shorten them): the largest file body (default 16 GiB), the largest
    // body kept in memory (default 64 MiB) and the lowest average rate in bytes per second
    // (default 4096).
    static void definirLimites(qint64 arquivo, qint64 memoria, qint64 taxaMinima);
    static qint64 limiteArquivo();
    static qint64 limiteMemoria();
    static qint64 taxaMinima();
    // The most lines and bytes of a reply's header section.
    static constexpr int kMaxLinhasCabecalho = 200;
    static constexpr int kMaxBytesCabecalho = 64 * 1024;
};
