#pragma once
// Downloads a URL straight into a file, in place of the operating system's URL download
// service that the program was written against. It keeps that service's contract:
// the call blocks its caller (no user input is processed meanwhile), writes the file only
// when the whole body arrived, and answers with one of four result codes.
//
// The body goes to a temporary file beside the target and replaces the target only after
// the download succeeded, so a failed download keeps the previous file. Redirects are
// followed only to the same scheme, host and port. A transfer that stays silent longer than
// the inactivity limit is abandoned (the system service has its own receive time-out).
#include <QString>
#include <QUrl>

class CUrlDownload
{
public:
    enum Resultado
    {
        Sucesso = 0,        // downloaded
        SemMemoria = 1,     // the service ran out of memory
        FalhaDownload = 2,  // the network or the server failed (no answer, error status)
        OutraFalha = 3      // anything else: unusable URL, no host, target not writable
    };

    // Downloads url into caminho; returns a Resultado.
    static int baixar(const QUrl& url, const QString& caminho);

    // Milliseconds without any data after which a transfer is abandoned (default 30000).
    static void definirTempoInatividade(int ms);
    static int tempoInatividade();
};
