#include "CUrlDownload.h"
#include "ArquivoMantido.h"

#include "ArquivoGravacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace
{
std::atomic<int> gTempoInatividade{30000};
std::atomic<qint64> gLimiteArquivo{16LL * 1024 * 1024 * 1024};
std::atomic<qint64> gLimiteMemoria{64LL * 1024 * 1024};
std::atomic<qint64> gTaxaMinima{4096};
std::atomic<qint64> gPrazoSemTamanho{30LL * 60 * 1000};

using Relogio = std::chrono::steady_clock;

qint64 agoraMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now().time_since_epoch()).count();
}

// Why the target was not written: the system's cause ("File name too long", "No space left
// on device"), for the message that names the download its own way.
QString causaGravacao(const ArquivoGravacao& arquivo)
{
    return arquivo.causaFalha().isEmpty() ? arquivo.errorString() : arquivo.causaFalha();
}

// The end of the PrazoConjunto now living (GUI thread), 0 when none.
qint64 gFimConjunto = 0;

// One exchange, shared by the thread that runs it and the thread that waits for it.
struct Transferencia
{
    // What to do (set before the thread starts, read only afterwards).
    CUrlDownload::Pedido pedido;
    std::unique_ptr<ArquivoGravacao> arquivo;
    QByteArray memoria;          // the body kept in memory
    bool comMemoria = false;
    qint64 limite = 0;
    bool limiteInformado = false;// the caller gave the limit (no quarter rule)
    int inatividade = 0;
    qint64 taxa = 0;
    qint64 prazoFixo = 0;        // > 0: the whole deadline, whatever is announced
    qint64 fimConjunto = 0;      // > 0: the absolute end of the PrazoConjunto
    QByteArray autoridades;      // PEM of the trusted authorities (https only)

    // What happened (written by the transfer thread).
    std::atomic<bool> cancelar{false};
    std::atomic<bool> terminada{false};
    CUrlDownload::Relatorio r;
    CUrlDownload::Falha propria = CUrlDownload::Nenhuma;
    bool escritaFalhou = false;
    bool comprimido = false;
    // The reply marks its body's end itself (a length, chunked framing, or HTTP/2's own
    // frames), not only by closing the connection.
    bool fimMarcado = false;
    int linhasCabecalho = 0;
    qint64 bytesCabecalho = 0;
    bool cabecalhoCompleto = false;
    qint64 inicio = 0;
    qint64 ultimoDado = 0;
    qint64 pedidoEnviado = 0;    // when the request was on its way whole (connected, body sent)
    qint64 prazo = 0;            // the whole deadline now in force (ms from inicio)
    CURL* curl = nullptr;        // the handle, while the exchange runs
    std::function<void()> aoTerminar;  // called on the transfer thread at the very end

    void abortar(CUrlDownload::Falha f)
    {
        if (propria == CUrlDownload::Nenhuma)
            propria = f;
    }

    // The deadline by the size the body is expected to have. A body whose size nobody
    // gives (neither the caller nor the server) has the whole deadline of an unsized file.
    void calcularPrazo()
    {
        if (prazoFixo > 0) {
            prazo = prazoFixo;
        } else {
            const bool conhecido = pedido.tamanhoEsperado > 0 || r.anunciado >= 0;
            qint64 tamanho = pedido.tamanhoEsperado > 0 ? pedido.tamanhoEsperado
                             : r.anunciado >= 0         ? r.anunciado
                                                        : limite;
            tamanho = qMin(tamanho, limite);
            prazo = inatividade + (taxa > 0 ? tamanho / taxa * 1000 + (tamanho % taxa) * 1000 / taxa : 0);
            if (!conhecido)
                prazo = qMin(prazo, gPrazoSemTamanho.load());
        }
        if (fimConjunto > 0)
            prazo = qMin(prazo, qMax<qint64>(fimConjunto - inicio, 0));
        r.prazoMs = prazo;
    }

    // Why a transfer that ran out of time ended: nothing of the reply came (no answer); the
    // reply stopped coming for most of the time (the server stopped sending); or it kept
    // coming, too slowly to end in time.
    CUrlDownload::Falha causaEspera(qint64 agora) const
    {
        if (linhasCabecalho == 0 && r.bytes == 0)
            return CUrlDownload::TempoEsgotado;
        const qint64 calado = agora - ultimoDado;
        const qint64 referencia = prazo > 0 ? qMin<qint64>(prazo, inatividade > 0 ? inatividade : prazo) : inatividade;
        return calado * 2 >= referencia ? CUrlDownload::Interrompido : CUrlDownload::Lento;
    }

    // True when the transfer is to end now (cancel, deadline, silence, trickle).
    bool devePararAgora()
    {
        if (cancelar) {
            abortar(CUrlDownload::Cancelada);
            return true;
        }
        if (propria != CUrlDownload::Nenhuma)
            return true;
        const qint64 agora = agoraMs();
        const qint64 decorrido = agora - inicio;
        if (prazo > 0 && decorrido > prazo) {
            abortar(causaEspera(agora));
            return true;
        }
        if (inatividade > 0 && agora - ultimoDado > inatividade) {
            abortar(linhasCabecalho == 0 && r.bytes == 0 ? CUrlDownload::TempoEsgotado : CUrlDownload::Interrompido);
            return true;
        }
        if (inatividade > 0 && pedidoEnviado > 0) {
            const qint64 esperando = agora - pedidoEnviado;
            // The header section is whole within the silence limit from the request.
            if (!cabecalhoCompleto && esperando > inatividade) {
                r.detalhe = QStringLiteral("header section not complete within %1 s").arg(inatividade / 1000.0);
                abortar(linhasCabecalho == 0 ? CUrlDownload::TempoEsgotado : CUrlDownload::Lento);
                return true;
            }
            // Past the grace, fewer bytes (header section and body) than the minimum rate
            // asks for the time spent waiting on the reply.
            if (taxa > 0 && esperando > inatividade + (bytesCabecalho + r.bytes) * 1000 / taxa) {
                abortar(CUrlDownload::Lento);
                return true;
            }
        }
        return false;
    }
};

// Header lines: counted and bounded; the status, the lengths and the encoding read.
size_t aoCabecalho(char* dados, size_t tamanho, size_t n, void* usuario)
{
    auto* t = static_cast<Transferencia*>(usuario);
    const size_t total = tamanho * n;
    t->ultimoDado = agoraMs();
    if (t->pedidoEnviado == 0)
        t->pedidoEnviado = t->ultimoDado;
    ++t->linhasCabecalho;
    t->bytesCabecalho += static_cast<qint64>(total);
    if (t->linhasCabecalho > CUrlDownload::kMaxLinhasCabecalho || t->bytesCabecalho > CUrlDownload::kMaxBytesCabecalho) {
        t->r.detalhe = QStringLiteral("header section over %1 lines or %2 bytes")
                           .arg(CUrlDownload::kMaxLinhasCabecalho)
                           .arg(CUrlDownload::kMaxBytesCabecalho);
        t->abortar(CUrlDownload::RespostaInvalida);
        return 0;
    }
    if (t->devePararAgora())
        return 0;
    const QByteArray linha = QByteArray(dados, static_cast<int>(total)).trimmed();
    if (linha.startsWith("HTTP/")) {
        // A new response (after an interim 1xx): its own headers follow.
        const QList<QByteArray> partes = linha.split(' ');
        t->r.status = partes.size() > 1 ? partes[1].toInt() : 0;
        t->r.anunciado = -1;
        t->comprimido = false;
        t->fimMarcado = !linha.startsWith("HTTP/1.");
        t->r.dataModif.clear();
        return total;
    }
    if (linha.isEmpty()) {
        // The end of a header section: the reply is judged before any of its body is kept.
        if (t->r.status >= 100 && t->r.status < 200)
            return total;
        t->cabecalhoCompleto = true;
        if (t->r.status < 200 || t->r.status > 299) {
            t->abortar(CUrlDownload::StatusHttp);
            return 0;
        }
        if (t->comprimido) {
            t->abortar(CUrlDownload::Compressao);
            return 0;
        }
        if (t->r.anunciado > t->limite) {
            t->abortar(CUrlDownload::GrandeDemais);
            return 0;
        }
        // A file body of no announced length, for which the caller knows no size (a study
        // file or a course its server sends in chunks), may fill a quarter of the file limit
        // at most: an endless body never fills the disk, and a large volume sent unsized
        // still arrives. Callers that know what a file can be (a listed size, a small table)
        // give their own limit.
        if (t->arquivo && t->r.anunciado < 0 && !t->limiteInformado)
            t->r.limite = t->limite = qMax<qint64>(t->limite / 4, 1);
        t->calcularPrazo();
        return total;
    }
    const int doisPontos = linha.indexOf(':');
    if (doisPontos <= 0)
        return total;
    const QByteArray nome = linha.left(doisPontos).trimmed().toLower();
    const QByteArray valor = linha.mid(doisPontos + 1).trimmed();
    if (nome == "content-length") {
        bool ok = false;
        const qint64 v = valor.toLongLong(&ok);
        if (!ok || v < 0 || (t->r.anunciado >= 0 && t->r.anunciado != v)) {
            t->r.detalhe = QStringLiteral("Content-Length: %1").arg(QString::fromLatin1(valor.left(40)));
            t->abortar(CUrlDownload::RespostaInvalida);
            return 0;
        }
        t->r.anunciado = v;
        t->fimMarcado = true;
    } else if (nome == "content-encoding") {
        if (!valor.isEmpty() && valor.toLower() != "identity")
            t->comprimido = true;
    } else if (nome == "transfer-encoding") {
        // Only chunked framing is taken; a compressed transfer coding is refused.
        for (const QByteArray& c : valor.toLower().split(',')) {
            if (c.trimmed() != "chunked" && c.trimmed() != "identity")
                t->comprimido = true;
            if (c.trimmed() == "chunked")
                t->fimMarcado = true;
        }
    } else if (nome == "datamodif") {
        t->r.dataModif = valor;
    }
    return total;
}

// The body, as it arrives: counted against the limit, written, kept.
size_t aoCorpo(char* dados, size_t tamanho, size_t n, void* usuario)
{
    auto* t = static_cast<Transferencia*>(usuario);
    const size_t total = tamanho * n;
    t->ultimoDado = agoraMs();
    if (t->devePararAgora())
        return 0;
    t->r.bytes += static_cast<qint64>(total);
    if (t->r.bytes > t->limite) {
        t->abortar(CUrlDownload::GrandeDemais);
        return 0;
    }
    if (t->arquivo && t->arquivo->write(dados, static_cast<qint64>(total)) != static_cast<qint64>(total)) {
        t->escritaFalhou = true;
        t->r.detalhe = causaGravacao(*t->arquivo);
        t->abortar(CUrlDownload::ArquivoNaoGravado);
        return 0;
    }
    if (t->comMemoria) {
        try {
            t->memoria.append(dados, static_cast<int>(total));
        } catch (const std::bad_alloc&) {
            t->abortar(CUrlDownload::Outra);
            return 0;
        }
    }
    return total;
}

int aoProgresso(void* usuario, curl_off_t, curl_off_t, curl_off_t totalEnvio, curl_off_t enviado)
{
    auto* t = static_cast<Transferencia*>(usuario);
    // The wait on the reply starts once connected and the request's body is sent.
    if (t->pedidoEnviado == 0 && t->curl && (totalEnvio <= 0 || enviado >= totalEnvio)) {
        curl_off_t conexao = 0, tls = 0;
        curl_easy_getinfo(t->curl, CURLINFO_CONNECT_TIME_T, &conexao);
        curl_easy_getinfo(t->curl, CURLINFO_APPCONNECT_TIME_T, &tls);
        const bool seguro = t->pedido.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        if (conexao > 0 && (!seguro || tls > 0))
            t->pedidoEnviado = agoraMs();
    }
    return t->devePararAgora() ? 1 : 0;
}

// A file part of a multipart body, read as it is sent.
struct LeituraParte
{
    QFile arquivo;
};

size_t lerParte(char* destino, size_t tamanho, size_t n, void* usuario)
{
    auto* l = static_cast<LeituraParte*>(usuario);
    const qint64 lido = l->arquivo.read(destino, static_cast<qint64>(tamanho * n));
    return lido < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(lido);
}

int procurarParte(void* usuario, curl_off_t posicao, int origem)
{
    auto* l = static_cast<LeituraParte*>(usuario);
    if (origem != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return l->arquivo.seek(posicao) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

void liberarParte(void* usuario)
{
    delete static_cast<LeituraParte*>(usuario);
}

void iniciarCurl()
{
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs the exchange on the calling thread (the transfer's own).
void executar(Transferencia& t)
{
    t.inicio = agoraMs();
    t.ultimoDado = t.inicio;
    t.calcularPrazo();
    CURL* curl = curl_easy_init();
    t.curl = curl;
    curl_slist* cabecalhos = nullptr;
    curl_mime* mime = nullptr;
    CURLcode codigo = CURLE_FAILED_INIT;
    char erro[CURL_ERROR_SIZE] = {0};
    if (curl) {
        const QByteArray url = t.pedido.url.toEncoded();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // The body as sent: nothing is inflated here.
        curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limite));
        if (t.inatividade > 0)
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.inatividade));
        if (t.prazo > 0)
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(qMin<qint64>(t.prazo, 0x7fffffff)));
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, aoCabecalho);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, aoCorpo);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, aoProgresso);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/5.0");
        if (!t.autoridades.isEmpty()) {
            curl_blob blob;
            blob.data = t.autoridades.data();
            blob.len = static_cast<size_t>(t.autoridades.size());
            blob.flags = CURL_BLOB_NOCOPY;
            curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
        }
        // Ask for the newest copy, never a cached or compressed one.
        cabecalhos = curl_slist_append(cabecalhos, "Cache-Control: no-cache");
        cabecalhos = curl_slist_append(cabecalhos, "Accept-Encoding: identity");
        cabecalhos = curl_slist_append(cabecalhos, "Expect:");
        if (!t.pedido.partes.isEmpty()) {
            mime = curl_mime_init(curl);
            for (const CUrlDownload::Parte& parte : t.pedido.partes) {
                curl_mimepart* mp = curl_mime_addpart(mime);
                curl_slist* h = curl_slist_append(nullptr, ("Content-Disposition: " + parte.disposicao).constData());
                curl_mime_headers(mp, h, 1);
                if (parte.arquivo.isEmpty()) {
                    curl_mime_data(mp, parte.corpo.constData(), static_cast<size_t>(parte.corpo.size()));
                } else {
                    auto* l = new LeituraParte;
                    l->arquivo.setFileName(parte.arquivo);
                    if (!abrirLeituraRegular(l->arquivo)) {
                        delete l;
                        t.abortar(CUrlDownload::Outra);
                        t.r.detalhe = parte.arquivo;
                        break;
                    }
                    curl_mime_data_cb(mp, l->arquivo.size(), lerParte, procurarParte, liberarParte, l);
                }
            }
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        } else if (t.pedido.corpoPost) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.pedido.corpoPost->size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, t.pedido.corpoPost->constData());
            const QByteArray tipo = "Content-Type: "
                                    + (t.pedido.tipoConteudo.isEmpty() ? QByteArray("application/octet-stream")
                                                                       : t.pedido.tipoConteudo);
            cabecalhos = curl_slist_append(cabecalhos, tipo.constData());
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabecalhos);
        if (t.propria == CUrlDownload::Nenhuma)
            codigo = curl_easy_perform(curl);
        else
            codigo = CURLE_ABORTED_BY_CALLBACK;
        long status = 0;
        if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status > 0)
            t.r.status = static_cast<int>(status);
        curl_mime_free(mime);
        curl_slist_free_all(cabecalhos);
        t.curl = nullptr;
        curl_easy_cleanup(curl);
    }
    if (codigo != CURLE_OK && t.r.detalhe.isEmpty())
        t.r.detalhe = QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(codigo));

    using F = CUrlDownload::Falha;
    F falha = F::Nenhuma;
    if (t.cancelar)
        falha = F::Cancelada;
    else if (t.propria != F::Nenhuma)
        falha = t.propria;
    else {
        switch (codigo) {
        case CURLE_OK:
            if (t.r.status == 0)
                falha = F::SemConexao;
            else if (t.r.status < 200 || t.r.status > 299)
                falha = F::StatusHttp;
            else if (t.r.anunciado >= 0 && t.r.bytes != t.r.anunciado)
                falha = F::Incompleto;
            else if (t.arquivo && t.r.bytes == 0)
                falha = F::Vazio;
            else if (t.pedido.tamanhoExato && t.r.anunciado < 0 && t.pedido.tamanhoEsperado > 0
                     && t.r.bytes < t.pedido.tamanhoEsperado) {
                // A body of no announced length whose connection ends short of the size the
                // caller knows: cut, not whole.
                t.r.detalhe = QStringLiteral("%1 of %2 bytes").arg(t.r.bytes).arg(t.pedido.tamanhoEsperado);
                falha = F::Incompleto;
            } else if (t.pedido.tamanhoExato && t.pedido.tamanhoEsperado <= 0 && t.arquivo && !t.fimMarcado) {
                // A file of no known size whose end only the closing connection marked: one
                // cut short cannot be told from a whole one.
                t.r.detalhe = QStringLiteral("%1 bytes, no length given").arg(t.r.bytes);
                falha = F::Incompleto;
            }
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
            falha = t.r.status == 0 ? F::SemConexao : F::Incompleto;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            falha = t.causaEspera(agoraMs());
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_USE_SSL_FAILED:
            falha = F::Tls;
            break;
        case CURLE_FILESIZE_EXCEEDED:
            falha = F::GrandeDemais;
            break;
        case CURLE_BAD_CONTENT_ENCODING:
            falha = F::Compressao;
            break;
        case CURLE_WRITE_ERROR:
            falha = F::ArquivoNaoGravado;
            break;
        case CURLE_OUT_OF_MEMORY:
            // The network layer refuses a header line longer than it holds with this code:
            // a malformed reply, not a machine out of memory.
            if (!t.cabecalhoCompleto && t.r.status != 0) {
                t.r.detalhe = QStringLiteral("a header line over %1 KB").arg(CURL_MAX_HTTP_HEADER / 1024);
                falha = F::RespostaInvalida;
            } else {
                falha = F::Outra;
            }
            break;
        case CURLE_PARTIAL_FILE:
            falha = F::Incompleto;
            break;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_HTTP2:
            falha = F::RespostaInvalida;
            break;
        case CURLE_RECV_ERROR:
            // A chunk size past any file, or the connection dropped in the body.
            falha = t.r.status == 0 ? F::SemConexao
                    : t.r.detalhe.contains(QLatin1String("chunk"), Qt::CaseInsensitive) ? F::RespostaInvalida
                                                                                          : F::Incompleto;
            break;
        default:
            falha = t.r.status == 0 ? F::SemConexao : F::Incompleto;
            break;
        }
    }
    t.r.falha = falha;
}

// The trusted authorities of Qt's default configuration, as PEM (GUI thread).
QByteArray autoridadesConfiaveis()
{
    if (!QSslSocket::supportsSsl())
        return QByteArray();
    QByteArray pem;
    for (const QSslCertificate& c : QSslConfiguration::defaultConfiguration().caCertificates())
        pem += c.toPem();
    return pem;
}

// The transfers now waiting, for cancelarTodas (GUI thread only).
QList<Transferencia*>& andamentos()
{
    static QList<Transferencia*> lista;
    return lista;
}

// The transfers started by iniciar: cancelled and awaited when the program ends.
struct Assincronas
{
    std::mutex mutex;
    bool encerrando = false;
    std::vector<std::shared_ptr<Transferencia>> ativas;
    struct Fio
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> saiu;
    };
    std::vector<Fio> threads;
};

Assincronas& assincronas()
{
    static Assincronas a;
    return a;
}

void encerrarAssincronas()
{
    Assincronas& a = assincronas();
    std::vector<Assincronas::Fio> threads;
    {
        std::lock_guard<std::mutex> trava(a.mutex);
        a.encerrando = true;
        for (auto& t : a.ativas)
            t->cancelar = true;
        threads.swap(a.threads);
    }
    for (Assincronas::Fio& f : threads)
        if (f.thread.joinable())
            f.thread.join();
}

// Prepares a transfer from a request; false (with the report's failure set) when it
// cannot start.
bool preparar(Transferencia& t, const CUrlDownload::Pedido& p)
{
    t.pedido = p;
    const QString esquema = p.url.scheme().toLower();
    if (!p.url.isValid() || p.url.host().isEmpty()
        || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        t.r.falha = CUrlDownload::EnderecoInvalido;
        return false;
    }
    if (!p.caminho.isEmpty()) {
        t.arquivo = std::make_unique<ArquivoGravacao>(p.caminho);
        if (!t.arquivo->open(QIODevice::WriteOnly)) {
            t.r.falha = CUrlDownload::ArquivoNaoGravado;
            t.r.detalhe = causaGravacao(*t.arquivo);
            t.r.resultado = CUrlDownload::OutraFalha;
            return false;
        }
    }
    t.comMemoria = p.memoria != nullptr || p.caminho.isEmpty();
    qint64 limite = t.arquivo ? gLimiteArquivo.load() : gLimiteMemoria.load();
    if (p.limiteBytes > 0)
        limite = qMin(limite, p.limiteBytes);
    if (t.comMemoria)
        limite = qMin(limite, gLimiteMemoria.load());
    t.limiteInformado = p.limiteBytes > 0;
    t.r.limite = t.limite = limite;
    t.inatividade = p.inatividadeMs > 0 ? p.inatividadeMs : gTempoInatividade.load();
    t.taxa = gTaxaMinima.load();
    // A small reply (one kept in memory only, a list, a table) has the small deadline.
    if (p.prazoTotalMs > 0)
        t.prazoFixo = p.prazoTotalMs;
    else if (p.pequeno || !t.arquivo)
        t.prazoFixo = CUrlDownload::prazoPequeno();
    t.fimConjunto = gFimConjunto;
    if (t.fimConjunto > 0 && agoraMs() >= t.fimConjunto) {
        t.r.falha = CUrlDownload::TempoEsgotado;
        t.r.semResposta = true;
        t.r.resultado = CUrlDownload::FalhaDownload;
        if (t.arquivo)
            t.arquivo->cancelWriting();
        return false;
    }
    if (esquema == QLatin1String("https"))
        t.autoridades = autoridadesConfiaveis();
    iniciarCurl();
    return true;
}

// Completes the report once the transfer ended: the file kept or dropped.
void concluir(Transferencia& t)
{
    using F = CUrlDownload::Falha;
    CUrlDownload::Relatorio& r = t.r;
    r.cancelado = r.falha == F::Cancelada;
    r.semResposta = r.falha == F::Cancelada || r.falha == F::TempoEsgotado || r.falha == F::Lento
                    || r.falha == F::Interrompido || r.falha == F::SemConexao || r.falha == F::Tls;
    r.bytesCabecalho = t.bytesCabecalho;
    if (r.falha != F::Nenhuma) {
        if (t.arquivo)
            t.arquivo->cancelWriting();
        t.memoria.clear();
        r.resultado = r.falha == F::ArquivoNaoGravado ? CUrlDownload::OutraFalha
                      : r.falha == F::Outra && r.status == 0 && r.detalhe.isEmpty() ? CUrlDownload::SemMemoria
                                                                                    : CUrlDownload::FalhaDownload;
        return;
    }
    if (t.arquivo && (t.escritaFalhou || !t.arquivo->commit())) {
        r.falha = F::ArquivoNaoGravado;
        if (r.detalhe.isEmpty())
            r.detalhe = causaGravacao(*t.arquivo);
        r.resultado = CUrlDownload::OutraFalha;
        return;
    }
    r.resultado = CUrlDownload::Sucesso;
}
}

void CUrlDownload::definirTempoInatividade(int ms)
{
    gTempoInatividade = ms > 0 ? ms : 0;
}

int CUrlDownload::tempoInatividade()
{
    return gTempoInatividade;
}

int CUrlDownload::prazoPequeno()
{
    const int inatividade = gTempoInatividade.load();
    return inatividade > 0 ? 2 * inatividade : 60000;
}

void CUrlDownload::definirPrazoSemTamanho(qint64 ms)
{
    gPrazoSemTamanho = ms > 0 ? ms : 30LL * 60 * 1000;
}

qint64 CUrlDownload::prazoSemTamanho()
{
    return gPrazoSemTamanho;
}

void CUrlDownload::definirLimites(qint64 arquivo, qint64 memoria, qint64 taxa)
{
    gLimiteArquivo = arquivo > 0 ? arquivo : 16LL * 1024 * 1024 * 1024;
    gLimiteMemoria = memoria > 0 ? memoria : 64LL * 1024 * 1024;
    gTaxaMinima = taxa > 0 ? taxa : 4096;
}

qint64 CUrlDownload::limiteArquivo()
{
    return gLimiteArquivo;
}

qint64 CUrlDownload::limiteMemoria()
{
    return gLimiteMemoria;
}

qint64 CUrlDownload::taxaMinima()
{
    return gTaxaMinima;
}

CUrlDownload::PrazoConjunto::PrazoConjunto(qint64 ms)
    : anterior(gFimConjunto)
{
    const qint64 fim = agoraMs() + qMax<qint64>(ms, 0);
    gFimConjunto = anterior > 0 ? qMin(anterior, fim) : fim;
}

CUrlDownload::PrazoConjunto::~PrazoConjunto()
{
    gFimConjunto = anterior;
}

CUrlDownload::ForaDoPrazoConjunto::ForaDoPrazoConjunto()
    : anterior(gFimConjunto), inicio(agoraMs())
{
    gFimConjunto = 0;
}

CUrlDownload::ForaDoPrazoConjunto::~ForaDoPrazoConjunto()
{
    gFimConjunto = anterior > 0 ? anterior + (agoraMs() - inicio) : 0;
}

void CUrlDownload::cancelarTodas()
{
    for (Transferencia* t : andamentos())
        t->cancelar = true;
    Assincronas& a = assincronas();
    std::lock_guard<std::mutex> trava(a.mutex);
    for (auto& t : a.ativas)
        t->cancelar = true;
}

int CUrlDownload::pendentes()
{
    int n = 0;
    for (const Transferencia* t : andamentos())
        if (!t->terminada)
            ++n;
    return n;
}

int CUrlDownload::pendentesAssincronas()
{
    Assincronas& a = assincronas();
    std::lock_guard<std::mutex> trava(a.mutex);
    return static_cast<int>(a.ativas.size());
}

int CUrlDownload::baixar(const QUrl& url, const QString& caminho)
{
    Pedido pedido;
    pedido.url = url;
    pedido.caminho = caminho;
    if (caminho.isEmpty())
        return OutraFalha;
    return transferir(pedido).resultado;
}

CUrlDownload::Relatorio CUrlDownload::transferir(const Pedido& p)
{
    try {
        Transferencia t;
        if (p.memoria)
            p.memoria->clear();
        if (!preparar(t, p)) {
            if (t.r.resultado == Sucesso)
                t.r.resultado = OutraFalha;
            return t.r;
        }
        QEventLoop laco;
        andamentos().append(&t);
        std::thread trabalho([&t, &laco]() {
            executar(t);
            t.terminada = true;
            QMetaObject::invokeMethod(&laco, "quit", Qt::QueuedConnection);
        });
        // The caller's events (paint, input, a Cancel button) go on while the transfer runs.
        if (!t.terminada)
            laco.exec();
        trabalho.join();
        andamentos().removeAll(&t);
        concluir(t);
        if (p.memoria && t.r.resultado == Sucesso)
            *p.memoria = std::move(t.memoria);
        return t.r;
    } catch (const std::bad_alloc&) {
        if (p.memoria)
            p.memoria->clear();
        Relatorio r;
        r.falha = Outra;
        r.resultado = SemMemoria;
        return r;
    }
}

void CUrlDownload::iniciar(const Pedido& p, QObject* contexto, Pronto pronto)
{
    auto t = std::make_shared<Transferencia>();
    Pedido semArquivo = p;
    semArquivo.caminho.clear();
    semArquivo.memoria = nullptr;
    QPointer<QObject> destino(contexto);
    if (!preparar(*t, semArquivo)) {
        const Relatorio r = t->r;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [destino, pronto, r]() {
                if (destino && pronto)
                    pronto(r, QByteArray());
            },
            Qt::QueuedConnection);
        return;
    }
    Assincronas& a = assincronas();
    std::lock_guard<std::mutex> trava(a.mutex);
    if (a.encerrando)
        return;
    static std::once_flag registro;
    std::call_once(registro, [] { qAddPostRoutine(encerrarAssincronas); });
    // Threads that have left their work behind are collected here.
    for (auto it = a.threads.begin(); it != a.threads.end();) {
        if (it->saiu && *it->saiu) {
            it->thread.join();
            it = a.threads.erase(it);
        } else {
            ++it;
        }
    }
    a.ativas.push_back(t);
    auto saiu = std::make_shared<std::atomic<bool>>(false);
    a.threads.push_back(Assincronas::Fio{std::thread([t, destino, pronto, saiu]() {
                                             executar(*t);
                                             concluir(*t);
                                             t->terminada = true;
                                             {
                                                 Assincronas& as = assincronas();
                                                 std::lock_guard<std::mutex> trava(as.mutex);
                                                 for (auto it = as.ativas.begin(); it != as.ativas.end(); ++it)
                                                     if (it->get() == t.get()) {
                                                         as.ativas.erase(it);
                                                         break;
                                                     }
                                                 if (!as.encerrando && QCoreApplication::instance()) {
                                                     const Relatorio r = t->r;
                                                     const QByteArray corpo = t->memoria;
                                                     QMetaObject::invokeMethod(
                                                         QCoreApplication::instance(),
                                                         [destino, pronto, r, corpo]() {
                                                             if (destino && pronto)
                                                                 pronto(r, corpo);
                                                         },
                                                         Qt::QueuedConnection);
                                                 }
                                             }
                                             *saiu = true;
                                         }),
                                         saiu});
}
