#include "CUrlDownload.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include "ArquivoGravacao.h"

#include <QSaveFile>
#include <QTimer>

#include <atomic>
#include <memory>
#include <new>

namespace
{
std::atomic<int> gTempoInatividade{30000};
std::atomic<qint64> gLimiteArquivo{16LL * 1024 * 1024 * 1024};
std::atomic<qint64> gLimiteMemoria{64LL * 1024 * 1024};
std::atomic<qint64> gTaxaMinima{4096};

// A transfer now waiting, for cancelarTodas (GUI thread only).
struct Andamento
{
    QPointer<QNetworkReply> resposta;
    bool cancelado = false;
};

QList<Andamento*>& andamentos()
{
    static QList<Andamento*> lista;
    return lista;
}

bool erroTls(QNetworkReply::NetworkError e)
{
    return e == QNetworkReply::SslHandshakeFailedError;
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

void CUrlDownload::cancelarTodas()
{
    const QList<Andamento*> copia = andamentos();
    for (Andamento* a : copia) {
        a->cancelado = true;
        if (a->resposta && !a->resposta->isFinished())
            a->resposta->abort();
    }
}

int CUrlDownload::pendentes()
{
    int n = 0;
    for (const Andamento* a : andamentos())
        if (a->resposta && !a->resposta->isFinished())
            ++n;
    return n;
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
    Relatorio r;
    const auto falhar = [&r](Falha f, int resultado) {
        r.falha = f;
        r.resultado = resultado;
        return r;
    };
    // No host means offline (or a malformed address): fail at once, without touching the file.
    const QString esquema = p.url.scheme().toLower();
    if (!p.url.isValid() || p.url.host().isEmpty()
        || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return falhar(EnderecoInvalido, OutraFalha);

    try {
        std::unique_ptr<ArquivoGravacao> arquivo;
        if (!p.caminho.isEmpty()) {
            arquivo = std::make_unique<ArquivoGravacao>(p.caminho);
            if (!arquivo->open(QIODevice::WriteOnly))
                return falhar(ArquivoNaoGravado, OutraFalha);
        }
        if (p.memoria)
            p.memoria->clear();
        qint64 limite = arquivo ? gLimiteArquivo.load() : gLimiteMemoria.load();
        if (p.limiteBytes > 0)
            limite = qMin(limite, p.limiteBytes);
        if (p.memoria)
            limite = qMin(limite, gLimiteMemoria.load());
        r.limite = limite;
        const int inatividade = p.inatividadeMs > 0 ? p.inatividadeMs : gTempoInatividade.load();
        const qint64 taxa = gTaxaMinima.load();

        QNetworkAccessManager gerente;
        QNetworkRequest pedido(p.url);
        pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            p.seguirRedirecionamento ? QNetworkRequest::SameOriginRedirectPolicy
                                                     : QNetworkRequest::ManualRedirectPolicy);
        // Ask for the newest copy, never a cached one.
        pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        pedido.setRawHeader("Cache-Control", "no-cache");
        if (!p.tipoConteudo.isEmpty())
            pedido.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(p.tipoConteudo));
        if (inatividade > 0)
            pedido.setTransferTimeout(inatividade);

        QNetworkReply* resposta = p.corpoPost ? gerente.post(pedido, *p.corpoPost) : gerente.get(pedido);
        // The network thread reads no further ahead than this: a server faster than the
        // disk cannot pile its body up in memory.
        resposta->setReadBufferSize(4 << 20);
        Andamento andamento;
        andamento.resposta = resposta;
        andamentos().append(&andamento);
        struct Saida
        {
            Andamento* a;
            ~Saida() { andamentos().removeAll(a); }
        } saida{&andamento};

        Falha propria = Nenhuma;  // a failure this transfer decided itself
        // Aborted from the event loop, not from inside the reply's own signal (where the
        // network layer may still report its own error after ours).
        const auto abortar = [&](Falha f) {
            if (propria != Nenhuma)
                return;
            propria = f;
            QMetaObject::invokeMethod(resposta, "abort", Qt::QueuedConnection);
        };
        bool escritaFalhou = false;
        bool comprimido = false;

        QObject::connect(resposta, &QNetworkReply::metaDataChanged, resposta, [&]() {
            const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                r.status = status.toInt();
            comprimido = !resposta->rawHeader("Content-Encoding").isEmpty()
                         && resposta->rawHeader("Content-Encoding").toLower() != "identity";
            bool ok = false;
            const qint64 anunciado = resposta->rawHeader("Content-Length").toLongLong(&ok);
            r.anunciado = ok && anunciado >= 0 ? anunciado : -1;
            // A redirect that is followed announces itself here too: wait for its target.
            if (p.seguirRedirecionamento && r.status >= 300 && r.status < 400)
                return;
            if (r.status != 0 && (r.status < 200 || r.status > 299))
                abortar(StatusHttp);
            else if (!comprimido && r.anunciado > limite)
                abortar(GrandeDemais);
            // A body of no announced length may not fill the disk: a quarter of the limit.
            else if (arquivo && r.anunciado < 0 && p.limiteBytes <= 0)
                r.limite = limite = qMin(limite, qMax<qint64>(limite / 4, 1));
        });
        const auto consumir = [&]() {
            if (!resposta->isOpen() || propria != Nenhuma)
                return;
            while (resposta->bytesAvailable() > 0) {
                const QByteArray parte = resposta->read(qMin<qint64>(resposta->bytesAvailable(), 1 << 20));
                if (parte.isEmpty())
                    break;
                r.bytes += parte.size();
                if (r.bytes > limite) {
                    abortar(GrandeDemais);
                    return;
                }
                if (arquivo && !escritaFalhou && arquivo->write(parte) != parte.size()) {
                    escritaFalhou = true;
                    abortar(ArquivoNaoGravado);
                    return;
                }
                if (p.memoria)
                    p.memoria->append(parte);
            }
        };
        QObject::connect(resposta, &QNetworkReply::readyRead, resposta, consumir);

        // The deadline: the inactivity limit as grace, then one more second for every
        // taxaMinima bytes received; and the whole exchange's time when one is set.
        QElapsedTimer relogio;
        relogio.start();
        QTimer vigia;
        vigia.setInterval(200);
        QObject::connect(&vigia, &QTimer::timeout, resposta, [&]() {
            if (resposta->isFinished())
                return;
            const qint64 decorrido = relogio.elapsed();
            if (inatividade > 0 && taxa > 0 && decorrido > inatividade + r.bytes * 1000 / taxa)
                abortar(r.bytes > 0 ? Lento : TempoEsgotado);
            else if (p.prazoTotalMs > 0 && decorrido > p.prazoTotalMs)
                abortar(TempoEsgotado);
        });
        vigia.start();

        QEventLoop laco;
        QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!resposta->isFinished())
            laco.exec();
        vigia.stop();
        consumir();

        const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            r.status = status.toInt();
        r.dataModif = resposta->rawHeader("DataModif");
        const QNetworkReply::NetworkError erro = resposta->error();
        r.detalhe = erro != QNetworkReply::NoError ? resposta->errorString() : QString();
        resposta->disconnect();
        resposta->deleteLater();

        Falha falha = Nenhuma;
        if (andamento.cancelado)
            falha = Cancelada;
        else if (propria != Nenhuma)
            falha = propria;
        else if (erroTls(erro))
            falha = Tls;
        else if (erro == QNetworkReply::OperationCanceledError || erro == QNetworkReply::TimeoutError)
            falha = TempoEsgotado;
        else if (r.status != 0 && (r.status < 200 || r.status > 299))
            falha = StatusHttp;
        else if (erro == QNetworkReply::ProtocolFailure && r.status != 0 && comprimido)
            falha = Compressao;
        else if (erro != QNetworkReply::NoError && r.status == 0)
            falha = SemConexao;
        else if (erro != QNetworkReply::NoError)
            falha = Incompleto;
        else if (r.status == 0)
            falha = SemConexao;
        else if (!comprimido && r.anunciado >= 0 && r.bytes != r.anunciado)
            falha = Incompleto;
        else if (arquivo && r.bytes == 0)
            falha = Vazio;

        r.cancelado = falha == Cancelada;
        r.semResposta = falha == Cancelada || falha == TempoEsgotado || falha == Lento || falha == SemConexao
                        || falha == Tls;
        if (falha != Nenhuma) {
            if (arquivo)
                arquivo->cancelWriting();
            if (p.memoria)
                p.memoria->clear();
            return falhar(falha, falha == ArquivoNaoGravado ? OutraFalha : FalhaDownload);
        }
        if (arquivo && (escritaFalhou || !arquivo->commit()))
            return falhar(ArquivoNaoGravado, OutraFalha);
        r.resultado = Sucesso;
        return r;
    } catch (const std::bad_alloc&) {
        if (p.memoria)
            p.memoria->clear();
        return falhar(Outra, SemMemoria);
    }
}
