#pragma once
// Downloads a URL straight into a file, in place of the operating system's URL download
// service that the program was written against. It keeps that service's contract:
// the call blocks its caller and answers with one of four result codes.
//
// The same transfer serves every HTTP exchange of the program (transferir): a GET or a POST
// whose body goes to a file, to memory, or both, as it arrives. A server cannot make it
// hold or write more than its limit, nor keep it waiting for ever:
//  - the body goes to a temporary file beside the target and replaces the target only
//    after the whole body arrived (the announced Content-Length, when there is one) with a
//    success status; a failed transfer keeps the previous file and leaves no new one;
//  - a file body is written as it streams and may not exceed limiteArquivo() (nor an
//    announced length above it; a quarter of it when no length is announced); a body kept
//    in memory may not exceed limiteMemoria(); the network layer reads at most 4 MiB ahead;
//  - a transfer that stays silent longer than the inactivity limit is abandoned, and so is
//    one that, past that limit, has averaged less than taxaMinima() bytes per second (its
//    deadline grows with what arrived: a large file at a fair rate goes on, a trickle ends);
//  - a status outside 2xx is a failure (redirects are followed only where asked, to the
//    same scheme, host and port), and so is a compressed body that does not inflate;
//  - cancelarTodas ends every transfer now waiting.
// Events (paint and input included) are processed while waiting, so a Cancel button works.
#include <QByteArray>
#include <QString>
#include <QUrl>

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
        Lento,              // below the minimum average rate
        Tls,                // the TLS handshake or the certificate failed
        StatusHttp,         // a status outside 2xx (status says which)
        GrandeDemais,       // announced or sent more than the limit
        Incompleto,         // fewer bytes than announced
        Vazio,              // a file with no content
        Compressao,         // a compressed body that does not inflate
        Cancelada,
        Outra
    };

    // One exchange: what to send and where the body goes.
    struct Pedido
    {
        QUrl url;
        QString caminho;                      // the file to write; empty: none
        QByteArray* memoria = nullptr;        // the body in memory too (may be null)
        const QByteArray* corpoPost = nullptr;// null: GET
        QByteArray tipoConteudo;              // Content-Type of the POST body
        bool seguirRedirecionamento = true;   // same scheme, host and port only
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
        qint64 limite = 0;         // the most this transfer could take
        QString detalhe;           // the network layer's own words, when it failed
        QByteArray dataModif;      // the reply header "DataModif"
    };

    // Downloads url into caminho; returns a Resultado.
    static int baixar(const QUrl& url, const QString& caminho);
    // Runs one exchange; returns relatorio.resultado.
    static Relatorio transferir(const Pedido& pedido);

    // Ends every transfer now waiting: each returns as cancelled and writes nothing.
    static void cancelarTodas();
    // The number of transfers now waiting.
    static int pendentes();

    // Milliseconds without any data after which a transfer is abandoned (default 30000).
    static void definirTempoInatividade(int ms);
    static int tempoInatividade();
    // Limits (tests shorten them): the largest file body (default 16 GiB), the largest
    // body kept in memory (default 64 MiB) and the lowest average rate in bytes per second
    // (default 4096).
    static void definirLimites(qint64 arquivo, qint64 memoria, qint64 taxaMinima);
    static qint64 limiteArquivo();
    static qint64 limiteMemoria();
    static qint64 taxaMinima();
};
