/*
 * Turns the program's web requests into CUrlDownload transfers, and the reports that come back
 * into texts, files or messages for the user. The blocking functions fill a Pedido, call
 * transferir and read the Relatorio it returns; requisicaoAssincrona hands its Pedido to iniciar
 * and gets the report in a callback. baixarParaArquivo and baixarArquivo first ask arquivoRecente
 * whether the copy on disk will do. textoFalhaHttp words the failures, and gTempoLimite, the time
 * limit shared by the requests, is read while a request is being built.
 */
#include "Http.h"
#include "ArquivoMantido.h"

#include "CParametros.h"
#include "CServidores.h"
#include "CUrlDownload.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>

#include <atomic>
#include <memory>
#include <utime.h>

// Given back in place of a reply when the secure connection fails, so callers must test a reply
// with respostaHttpUtil before they parse it: the marker is not empty.
const char* const kRespostaErroSsl = "Erro: Arquivo SSL nao encontrado!";

namespace
{
// In milliseconds and above zero: definirTempoLimiteHttp puts the default back for zero or a
// negative value. Atomic, so that it can be read while another thread sets it.
std::atomic<int> gTempoLimite{30000};

// A request the network layer may send: http or https with a host.
bool enderecoUtil(const QUrl& url)
{
    // A relative path such as "lista.xml" has neither scheme nor host and fails here, as does a
    // "file:" or "ftp:" address.
    const QString esquema = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

}

void definirTempoLimiteHttp(int ms)
{
    gTempoLimite = ms > 0 ? ms : 30000;
    // The same limit also becomes the transfer layer's inactivity time, so both must be set
    // through this function to stay equal.
    CUrlDownload::definirTempoInatividade(gTempoLimite);
}

int tempoLimiteHttp()
{
    return gTempoLimite;
}

void cancelarRequisicoesHttp()
{
    CUrlDownload::cancelarTodas();
}

int requisicoesHttpPendentes()
{
    return CUrlDownload::pendentes();
}

QString requisicaoHttp(const QString& url, const QString& tipoConteudo, const QByteArray* corpo,
                       bool comTempoLimite)
{
    return requisicaoHttp(url, tipoConteudo, corpo, comTempoLimite, nullptr);
}

QString requisicaoHttp(const QString& url, const QString& tipoConteudo, const QByteArray* corpo,
                       bool comTempoLimite, QString* erro)
{
    // Cleared first, so that a text left by an earlier call is not taken for a failure of this
    // one.
    if (erro)
        erro->clear();
    const QUrl endereco(url, QUrl::TolerantMode);
    if (!enderecoUtil(endereco)) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("Endereço de servidor inválido: %1"),
                                QStringLiteral("Invalid server address: %1")).arg(url);
        return QString();
    }

    // The request holds only a pointer to this buffer, as it does to the caller's corpo; both must
    // live until transferir returns.
    QByteArray corpoResposta;
    CUrlDownload::Pedido pedido;
    pedido.url = endereco;
    pedido.memoria = &corpoResposta;
    pedido.corpoPost = corpo;
    pedido.tipoConteudo = tipoConteudo.toLatin1();
    // Redirects are not followed: a redirect reply ends the wait as a failure. With the
    // time-out the whole exchange gets that time; without it, the deadline of a small reply.
    pedido.pequeno = true;
    pedido.prazoTotalMs = comTempoLimite ? gTempoLimite.load() : 0;
    const CUrlDownload::Relatorio r = CUrlDownload::transferir(pedido);
    // A success with no body would give the same empty text as a failure, and respostaHttpUtil
    // treats the two alike.
    if (r.resultado == CUrlDownload::Sucesso)
        return QString::fromUtf8(corpoResposta);
    if (erro)
        *erro = textoFalhaHttp(r);
    // Failures not classed as Tls still count as a secure connection failure when their detail
    // names SSL and no HTTP status came. With a status the server did answer, so the result is the
    // empty text.
    if (r.falha == CUrlDownload::Tls || (r.detalhe.contains(QLatin1String("SSL")) && r.status == 0))
        return QString::fromLatin1(kRespostaErroSsl);
    return QString();
}

bool respostaHttpUtil(const QString& texto)
{
    return !texto.isEmpty() && texto != QLatin1String(kRespostaErroSsl);
}

QString requisicaoGet(const QString& url)
{
    return requisicaoHttp(url, QString(), nullptr, true);
}

QString requisicaoPostJson(const QString& url, const QJsonDocument& documento)
{
    return requisicaoPostJson(url, documento, nullptr);
}

QString requisicaoPostJson(const QString& url, const QJsonDocument& documento, QString* erro)
{
    const QByteArray corpo = documento.toJson(QJsonDocument::Indented);
    // corpo is passed by address, which works because the request blocks until the transfer has
    // ended.
    return requisicaoHttp(url, QStringLiteral("application/json"), &corpo, true, erro);
}

bool requisicaoMultipart(const QString& url, const QList<ParteFormulario>& partes, QString* resposta, QString* erro)
{
    // Each early exit goes through this, so false comes with a reason whenever the caller gave an
    // erro.
    const auto falhar = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    const QUrl endereco(url, QUrl::TolerantMode);
    if (!enderecoUtil(endereco))
        return falhar(QStringLiteral("no server address"));

    CUrlDownload::Pedido pedido;
    pedido.url = endereco;
    qint64 tamanho = 0;
    for (const ParteFormulario& parte : partes) {
        // The file is opened only to check that it can be read and to learn its size; it closes at
        // the end of this block. The request carries its path, not its contents, so the file must
        // stay in place until the transfer ends.
        if (!parte.arquivo.isEmpty()) {
            QFile arquivo(parte.arquivo);
            if (!QFileInfo(parte.arquivo).isFile() || !abrirLeituraRegular(arquivo))
                return falhar(QStringLiteral("%1: %2").arg(parte.arquivo, arquivo.errorString()));
            tamanho += arquivo.size();
        }
        // Both the in-memory body and the file count towards the size, as a part may carry either
        // one.
        tamanho += parte.corpo.size();
        pedido.partes.append(CUrlDownload::Parte{parte.disposicao, parte.corpo, parte.arquivo});
    }
    // The upload gets the time its size needs at the minimum rate, past the silence limit;
    // the answer is kept in memory within the memory limit.
    QByteArray corpo;
    pedido.memoria = &corpo;
    // With a limit of 30000 ms, a minimum rate of 1000 bytes per second and 5000000 bytes to send,
    // this gives 30000 + 5000 * 1000 = 5030000 ms. The rate is raised to at least 1 to avoid a
    // division by zero, and the sum is done in 64 bits and capped before it is narrowed to int.
    pedido.prazoTotalMs = static_cast<int>(qMin<qint64>(
        gTempoLimite.load() + tamanho / qMax<qint64>(CUrlDownload::taxaMinima(), 1) * 1000, 0x7fffffff));
    const CUrlDownload::Relatorio r = CUrlDownload::transferir(pedido);
    if (r.resultado != CUrlDownload::Sucesso)
        return falhar(textoFalhaHttp(r));
    // Written only on success; after a failure the caller's text is as it was.
    if (resposta)
        *resposta = QString::fromUtf8(corpo);
    return true;
}

bool arquivoRecente(const QString& caminho, double limiteDias)
{
    // A limit of zero or less therefore forces a download in the functions that ask here.
    if (limiteDias <= 0 || caminho.isEmpty())
        return false;
    // Only a regular file is a download kept: a FIFO or a device in its place is no copy.
    const QFileInfo info(caminho);
    if (!info.isFile())
        return false;
    // Age is counted in calendar days, not in spans of 24 hours: a file changed yesterday at 23:50
    // is 1 day old at 00:10, so a limit of 1 keeps it and 0.5 does not. A date in the future gives
    // a negative age and counts as recent. The time read is the one definirDataArquivo may have
    // set after a download.
    const qint64 idade = QDate::currentDate().toJulianDay() - info.lastModified().date().toJulianDay();
    return limiteDias >= static_cast<double>(idade);
}

namespace
{
// The file download of baixarParaArquivo: redirects are not followed (a redirect is a
// failure, never the file); the body goes to caminho and/or *memoria.
CUrlDownload::Relatorio transferirSemRedirecionar(const QString& url, const QString& caminho, QByteArray* memoria,
                                                  qint64 limiteBytes = 0, qint64 tamanhoEsperado = 0,
                                                  bool tamanhoExato = false)
{
    CUrlDownload::Pedido pedido;
    pedido.tamanhoExato = tamanhoExato;
    pedido.url = QUrl(url, QUrl::TolerantMode);
    pedido.caminho = caminho;
    pedido.memoria = memoria;
    pedido.limiteBytes = limiteBytes;
    pedido.tamanhoEsperado = tamanhoEsperado;
    CUrlDownload::Relatorio r;
    // Checked here so that an unusable address comes back as a report like other failures, and
    // textoFalhaHttp can word it.
    if (!enderecoUtil(pedido.url)) {
        r.falha = CUrlDownload::EnderecoInvalido;
        return r;
    }
    r = CUrlDownload::transferir(pedido);
    // The date can be set only once the file is in place, and a transfer kept in memory alone has
    // no file to date.
    if (r.resultado == CUrlDownload::Sucesso && !caminho.isEmpty())
        definirDataArquivo(caminho, QString::fromLatin1(r.dataModif));
    return r;
}
}

CUrlDownload::Relatorio baixarParaArquivoRelatorio(const QString& url, const QString& caminho)
{
    // No age check here: each call transfers, and the caller gets the full report instead of 0 or
    // 1.
    return transferirSemRedirecionar(url, caminho, nullptr);
}

int baixarParaArquivo(const QString& url, const QString& caminho, double limiteDias, QString* resposta,
                      bool* semResposta, QString* erro, qint64 limiteBytes, qint64 tamanhoEsperado, bool tamanhoExato)
{
    if (semResposta)
        *semResposta = false;
    if (erro)
        erro->clear();
    // A recent copy gives 0 without touching *resposta, so a caller that needs the text must pass
    // a limit of 0 or read the file itself.
    if (arquivoRecente(caminho, limiteDias))
        return 0;
    QByteArray corpo;
    // The body is also collected in memory only when the caller asked for the text; otherwise it
    // goes to the file alone.
    const CUrlDownload::Relatorio r =
        transferirSemRedirecionar(url, caminho, resposta ? &corpo : nullptr, limiteBytes, tamanhoEsperado, tamanhoExato);
    // 1 stands for every kind of failure; semResposta and erro carry what tells them apart.
    if (r.resultado != CUrlDownload::Sucesso) {
        if (semResposta)
            *semResposta = r.semResposta;
        if (erro)
            *erro = textoFalhaHttp(r);
        return 1;
    }
    if (resposta)
        *resposta = QString::fromUtf8(corpo);
    return 0;
}

// Chooses the wording by r.falha and fills in the figures of the report. The numbers go in after
// textoIdioma has picked the language, so both versions of a message must use the same
// placeholders.
QString textoFalhaHttp(const CUrlDownload::Relatorio& r)
{
    // One decimal place, in units of 1024 * 1024 bytes: 1572864 becomes "1.5".
    const auto mb = [](qint64 b) { return QString::number(static_cast<double>(b) / (1024.0 * 1024.0), 'f', 1); };
    switch (r.falha) {
    case CUrlDownload::Nenhuma:
        return QString();
    case CUrlDownload::EnderecoInvalido:
        return textoIdioma(QStringLiteral("Nenhum servidor configurado ou endereço inválido."),
                           QStringLiteral("No server is set or the address is invalid."));
    case CUrlDownload::ArquivoNaoGravado:
        if (!r.detalhe.isEmpty())
            return textoIdioma(QStringLiteral("Não foi possível gravar o arquivo no disco (%1)."),
                               QStringLiteral("The file could not be written to disk (%1)."))
                .arg(r.detalhe);
        return textoIdioma(QStringLiteral("Não foi possível gravar o arquivo no disco."),
                           QStringLiteral("The file could not be written to disk."));
    case CUrlDownload::SemConexao:
        return textoIdioma(QStringLiteral("Sem conexão com o servidor (%1)."),
                           QStringLiteral("No connection to the server (%1)."))
            .arg(r.detalhe);
    case CUrlDownload::TempoEsgotado:
        return textoIdioma(QStringLiteral("O servidor não respondeu a tempo."),
                           QStringLiteral("The server did not answer in time."));
    case CUrlDownload::Lento:
        // No byte of the body but some of the header means that the header itself was slow, so the
        // header's count is shown instead of a puzzling 0.
        if (r.bytes == 0 && r.bytesCabecalho > 0)
            return textoIdioma(QStringLiteral("O servidor enviou o cabeçalho da resposta lento demais (%1 bytes); a transferência foi interrompida."),
                               QStringLiteral("The server sent its reply's header too slowly (%1 bytes); the transfer was stopped."))
                .arg(r.bytesCabecalho);
        return textoIdioma(QStringLiteral("O servidor enviou os dados lento demais (%1 bytes); a transferência foi interrompida."),
                           QStringLiteral("The server sent its data too slowly (%1 bytes); the transfer was stopped."))
            .arg(r.bytes);
    case CUrlDownload::Interrompido:
        // A negative anunciado means that no total is known, so the message gives only what
        // arrived: "after 500 of 2000 bytes" against "after 500 bytes".
        return (r.anunciado >= 0 ? textoIdioma(QStringLiteral("O servidor parou de enviar após %1 de %2 bytes; a transferência foi interrompida."),
                                               QStringLiteral("The server stopped sending after %1 of %2 bytes; the transfer was stopped."))
                                       .arg(r.bytes)
                                       .arg(r.anunciado)
                                 : textoIdioma(QStringLiteral("O servidor parou de enviar após %1 bytes; a transferência foi interrompida."),
                                               QStringLiteral("The server stopped sending after %1 bytes; the transfer was stopped."))
                                       .arg(r.bytes));
    case CUrlDownload::Tls:
        return textoIdioma(QStringLiteral("Falha na conexão segura: o certificado do servidor não foi aceito (%1)."),
                           QStringLiteral("Secure connection failed: the server's certificate was not accepted (%1)."))
            .arg(r.detalhe);
    case CUrlDownload::StatusHttp:
        // Redirects are not followed, so a 3xx status ends up here as a failure; it gets its own
        // text because the server did not report an error.
        if (r.status >= 300 && r.status < 400)
            return textoIdioma(QStringLiteral("O servidor redirecionou o pedido (HTTP %1); nada foi gravado."),
                               QStringLiteral("The server redirected the request (HTTP %1); nothing was saved."))
                .arg(r.status);
        return textoIdioma(QStringLiteral("O servidor respondeu com erro (HTTP %1)."),
                           QStringLiteral("The server answered with an error (HTTP %1)."))
            .arg(r.status);
    case CUrlDownload::GrandeDemais:
        return textoIdioma(QStringLiteral("A resposta do servidor é grande demais (mais de %1 MB); a transferência foi interrompida."),
                           QStringLiteral("The server's reply is too large (over %1 MB); the transfer was stopped."))
            .arg(mb(r.limite));
    // Without an announced size there are no two figures to compare, so the detail of the report
    // explains the failure instead.
    case CUrlDownload::Incompleto:
        return r.anunciado >= 0
                   ? textoIdioma(QStringLiteral("A resposta do servidor veio incompleta (%1 de %2 bytes)."),
                                 QStringLiteral("The server's reply was incomplete (%1 of %2 bytes)."))
                         .arg(r.bytes)
                         .arg(r.anunciado)
                   : textoIdioma(QStringLiteral("A resposta do servidor veio incompleta (%1)."),
                                 QStringLiteral("The server's reply was incomplete (%1)."))
                         .arg(r.detalhe);
    case CUrlDownload::Vazio:
        return textoIdioma(QStringLiteral("O servidor enviou um arquivo vazio."),
                           QStringLiteral("The server sent an empty file."));
    case CUrlDownload::Compressao:
        return textoIdioma(QStringLiteral("O servidor enviou uma resposta comprimida, que não foi pedida; nada foi guardado."),
                           QStringLiteral("The server sent a compressed reply, which was not asked for; nothing was kept."));
    case CUrlDownload::RespostaInvalida:
        return textoIdioma(QStringLiteral("A resposta do servidor está malformada (%1)."),
                           QStringLiteral("The server's reply is malformed (%1)."))
            .arg(r.detalhe);
    case CUrlDownload::Cancelada:
        return textoIdioma(QStringLiteral("Transferência cancelada."), QStringLiteral("Transfer cancelled."));
    // Leaves the switch for the general message below, which also serves a value that has no case
    // of its own.
    case CUrlDownload::Outra:
        break;
    }
    return textoIdioma(QStringLiteral("Falha na transferência (%1)."), QStringLiteral("Transfer failed (%1)."))
        .arg(r.detalhe);
}

void requisicaoAssincrona(const QString& url, QObject* contexto, const RespostaAssincrona& pronta)
{
    CUrlDownload::Pedido pedido;
    pedido.url = QUrl(url, QUrl::TolerantMode);
    pedido.pequeno = true;
    pedido.prazoTotalMs = gTempoLimite.load();
    // The callback may run after this function has returned, so it holds its own copies of pronta
    // and of the address rather than references to locals.
    CUrlDownload::iniciar(pedido, contexto,
                          [pronta, endereco = pedido.url](const CUrlDownload::Relatorio& r, const QByteArray& corpo) {
                              // On failure the body is replaced by an empty one, so pronta never
                              // gets a partial reply; the report passed last tells why.
                              if (pronta)
                                  pronta(r.resultado == CUrlDownload::Sucesso ? corpo : QByteArray(), endereco, r);
                          });
}

int baixarArquivo(const QString& url, const QString& caminho, double limiteDias)
{
    return baixarArquivo(url, caminho, limiteDias, nullptr);
}

int baixarArquivo(const QString& url, const QString& caminho, double limiteDias, CUrlDownload::Relatorio* relatorio,
                  qint64 limiteBytes, qint64 tamanhoEsperado)
{
    CUrlDownload::Relatorio r;
    // Reset before anything else, so the caller does not read the report of an earlier download.
    if (relatorio)
        *relatorio = r;
    if (arquivoRecente(caminho, limiteDias)) {
        // Nothing was transferred, but the caller must see the kept copy as a success, in line
        // with the 0 returned.
        if (relatorio)
            relatorio->resultado = CUrlDownload::Sucesso;
        return 0;
    }
    // Rewritten before the length check, because the limit applies to the address that is really
    // sent.
    const QString final = CServidores::reescreverParaParceiro(url);
    // The service takes at most 511 Latin-1 characters; a longer address would be cut
    // into a different one, so it is refused.
    if (final.toLatin1().size() > 511 || caminho.isEmpty()) {
        r.falha = CUrlDownload::EnderecoInvalido;
    } else {
        CUrlDownload::Pedido pedido;
        pedido.url = QUrl(QString::fromLatin1(final.toLatin1()), QUrl::TolerantMode);
        pedido.caminho = caminho;
        pedido.limiteBytes = limiteBytes;
        // A file of known size gets the time that size needs; one limited to what a reply
        // kept in memory may hold (a list, a table) the deadline of a small reply.
        pedido.tamanhoEsperado = tamanhoEsperado;
        // A known size rules the short deadline out, since a large file may need longer. With no
        // size and no limit it is ruled out as well, as nothing then says that the reply is small.
        pedido.pequeno = tamanhoEsperado <= 0 && limiteBytes > 0 && limiteBytes <= CUrlDownload::limiteMemoria();
        r = CUrlDownload::transferir(pedido);
    }
    if (relatorio)
        *relatorio = r;
    // This is the transfer's own result code, not the plain 0 or 1 of baixarParaArquivo.
    return r.resultado;
}

qint64 limiteArquivoListado(qint64 tamanho)
{
    // The allowance lets a file outgrow its listed size: 3000000 bytes listed allow 6000000 +
    // 1048576 = 7048576. A size of zero or less is taken as unknown and gets the memory limit.
    return tamanho > 0 ? 2 * tamanho + (1 << 20) : CUrlDownload::limiteMemoria();
}

void definirDataArquivo(const QString& caminho, const QString& data)
{
    // 16 characters is the length of the shorter format. On a text that is too short, cannot be
    // read or is out of range, the file keeps the date it has.
    if (data.size() < 16)
        return;
    // 19 characters include the seconds, as in "05/03/2020 14:07:09". Any other length is tried
    // without them, and extra characters make the parse fail.
    const QString formato = data.size() == 19 ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                              : QStringLiteral("dd/MM/yyyy HH:mm");
    QDateTime quando = QDateTime::fromString(data, formato);
    if (!quando.isValid())
        return;
    // The text names no time zone, so it is read as this computer's local time.
    quando.setTimeSpec(Qt::LocalTime);
    const qint64 segundos = quando.toSecsSinceEpoch();
    // Keeps the time within 32 unsigned bits: dates before 1970 or past early 2106 are ignored.
    if (segundos < 0 || segundos > 0xFFFFFFFFLL)
        return;
    struct utimbuf tempos;
    // utime sets both times together, so the access time gets the same value; arquivoRecente looks
    // only at the modification time.
    tempos.actime = static_cast<time_t>(segundos);
    tempos.modtime = static_cast<time_t>(segundos);
    ::utime(QFile::encodeName(caminho).constData(), &tempos);
}
