#include "Http.h"

#include "CServidores.h"
#include "CUrlDownload.h"

#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>
#include <utime.h>

const char* const kRespostaErroSsl = "Erro: Arquivo SSL nao encontrado!";

namespace
{
std::atomic<int> gTempoLimite{30000};

// A request the network layer may send: http or https with a host.
bool enderecoUtil(const QUrl& url)
{
    const QString esquema = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

// The requests now waiting, for cancelarRequisicoesHttp (GUI thread only).
QList<QPointer<QNetworkReply>>& pendentes()
{
    static QList<QPointer<QNetworkReply>> lista;
    return lista;
}

// Keeps a reply on the waiting list while it is in scope.
class RegistroPendente
{
public:
    explicit RegistroPendente(QNetworkReply* r) : resposta(r) { pendentes().append(resposta); }
    ~RegistroPendente() { pendentes().removeAll(resposta); }
    RegistroPendente(const RegistroPendente&) = delete;
    RegistroPendente& operator=(const RegistroPendente&) = delete;

private:
    QPointer<QNetworkReply> resposta;
};

QNetworkRequest montarPedido(const QUrl& url)
{
    QNetworkRequest pedido(url);
    // Redirects are not followed: a redirect reply ends the wait like any other.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return pedido;
}
}

void definirTempoLimiteHttp(int ms)
{
    gTempoLimite = ms > 0 ? ms : 30000;
    CUrlDownload::definirTempoInatividade(gTempoLimite);
}

int tempoLimiteHttp()
{
    return gTempoLimite;
}

void cancelarRequisicoesHttp()
{
    // Aborting finishes the reply, which ends its wait; copied first, as each wait that
    // ends removes itself from the list.
    const QList<QPointer<QNetworkReply>> copia = pendentes();
    for (const QPointer<QNetworkReply>& r : copia)
        if (r && !r->isFinished())
            r->abort();
}

int requisicoesHttpPendentes()
{
    int n = 0;
    for (const QPointer<QNetworkReply>& r : pendentes())
        if (r && !r->isFinished())
            ++n;
    return n;
}

QString requisicaoHttp(const QString& url, const QString& tipoConteudo, const QByteArray* corpo,
                       bool comTempoLimite)
{
    return requisicaoHttp(url, tipoConteudo, corpo, comTempoLimite, nullptr);
}

QString requisicaoHttp(const QString& url, const QString& tipoConteudo, const QByteArray* corpo,
                       bool comTempoLimite, QString* erro)
{
    if (erro)
        erro->clear();
    const QUrl endereco(url, QUrl::TolerantMode);
    if (!enderecoUtil(endereco)) {
        if (erro)
            *erro = QStringLiteral("endereco invalido: %1").arg(url);
        return QString();
    }

    QNetworkRequest pedido = montarPedido(endereco);
    if (!tipoConteudo.isEmpty())
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, tipoConteudo);

    auto gerente = std::make_unique<QNetworkAccessManager>();
    QEventLoop laco;
    QTimer relogio;
    QObject::connect(gerente.get(), &QNetworkAccessManager::finished, &laco, &QEventLoop::quit);
    if (comTempoLimite) {
        relogio.setSingleShot(true);
        QObject::connect(&relogio, &QTimer::timeout, &laco, &QEventLoop::quit);
        relogio.start(gTempoLimite.load());
    }
    QNetworkReply* resposta = corpo ? gerente->post(pedido, *corpo) : gerente->get(pedido);
    if (!resposta->isFinished()) {
        RegistroPendente registro(resposta);
        laco.exec();
    }

    bool esgotado = false;
    if (comTempoLimite) {
        if (relogio.isActive()) {
            relogio.stop();
        } else if (!resposta->isFinished()) {
            QObject::disconnect(gerente.get(), &QNetworkAccessManager::finished, &laco, &QEventLoop::quit);
            resposta->abort();
            esgotado = true;
        }
    }
    if (erro && resposta->error() != QNetworkReply::NoError)
        *erro = esgotado ? QStringLiteral("no answer in %1 s").arg(gTempoLimite.load() / 1000.0)
                         : resposta->errorString();

    QString resultado;
    if (resposta->errorString().contains(QLatin1String("SSL")) && resposta->error() != QNetworkReply::NoError)
        resultado = QString::fromLatin1(kRespostaErroSsl);
    else if (resposta->error() == QNetworkReply::NoError)
        resultado = QString::fromUtf8(resposta->readAll());
    return resultado;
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
    return requisicaoHttp(url, QStringLiteral("application/json"), &corpo, true, erro);
}

bool requisicaoMultipart(const QString& url, const QList<ParteFormulario>& partes, QString* resposta, QString* erro)
{
    const auto falhar = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    const QUrl endereco(url, QUrl::TolerantMode);
    if (!enderecoUtil(endereco))
        return falhar(QStringLiteral("no server address"));

    auto* corpo = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    std::unique_ptr<QHttpMultiPart> dono(corpo);
    for (const ParteFormulario& parte : partes) {
        QHttpPart p;
        p.setRawHeader("Content-Disposition", parte.disposicao);
        if (parte.arquivo.isEmpty()) {
            p.setBody(parte.corpo);
        } else {
            auto* arquivo = new QFile(parte.arquivo, corpo);
            if (!QFileInfo(parte.arquivo).isFile() || !arquivo->open(QIODevice::ReadOnly))
                return falhar(QStringLiteral("%1: %2").arg(parte.arquivo, arquivo->errorString()));
            p.setBodyDevice(arquivo);
        }
        corpo->append(p);
    }

    QNetworkAccessManager gerente;
    QEventLoop laco;
    QObject::connect(&gerente, &QNetworkAccessManager::finished, &laco, &QEventLoop::quit);
    QNetworkRequest pedido = montarPedido(endereco);
    // A server that stops taking the body or goes silent before its answer ends the upload.
    pedido.setTransferTimeout(gTempoLimite.load());
    QNetworkReply* reply = gerente.post(pedido, corpo);
    corpo->setParent(reply);
    dono.release();
    if (!reply->isFinished()) {
        RegistroPendente registro(reply);
        laco.exec();
    }
    if (reply->error() != QNetworkReply::NoError) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return falhar(status.isValid() ? QStringLiteral("HTTP %1").arg(status.toInt()) : reply->errorString());
    }
    if (resposta)
        *resposta = QString::fromUtf8(reply->readAll());
    return true;
}

bool arquivoRecente(const QString& caminho, double limiteDias)
{
    if (limiteDias <= 0 || caminho.isEmpty())
        return false;
    const QFileInfo info(caminho);
    if (!info.exists())
        return false;
    const qint64 idade = QDate::currentDate().toJulianDay() - info.lastModified().date().toJulianDay();
    return limiteDias >= static_cast<double>(idade);
}

int baixarParaArquivo(const QString& url, const QString& caminho, double limiteDias, QString* resposta,
                      bool* semResposta)
{
    if (semResposta)
        *semResposta = false;
    if (arquivoRecente(caminho, limiteDias))
        return 0;

    const QUrl endereco(url, QUrl::TolerantMode);
    if (!enderecoUtil(endereco))
        return 1;

    QNetworkAccessManager gerente;
    QEventLoop laco;
    QObject::connect(&gerente, &QNetworkAccessManager::finished, &laco, &QEventLoop::quit);
    QNetworkRequest pedido = montarPedido(endereco);
    // A server that goes silent (before its headers or within the body) ends the transfer.
    pedido.setTransferTimeout(gTempoLimite.load());
    QNetworkReply* reply = gerente.get(pedido);
    if (reply->error() != QNetworkReply::NoError)
        return 1;
    if (!reply->isFinished()) {
        RegistroPendente registro(reply);
        laco.exec();
    }
    if (reply->error() != QNetworkReply::NoError) {
        if (semResposta)
            *semResposta = !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        return 1;
    }

    const QByteArray corpo = reply->readAll();
    if (resposta)
        *resposta = QString::fromUtf8(corpo);

    if (!caminho.isEmpty()) {
        // Written through a temporary file: a target that cannot be written is a failure
        // and keeps its old content.
        QSaveFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(corpo) != corpo.size() || !arquivo.commit())
            return 1;
        definirDataArquivo(caminho, QString::fromLatin1(reply->rawHeader("DataModif")));
    }
    return 0;
}

int baixarArquivo(const QString& url, const QString& caminho, double limiteDias)
{
    if (arquivoRecente(caminho, limiteDias))
        return 0;
    const QString final = CServidores::reescreverParaParceiro(url);
    // The service takes at most 511 Latin-1 characters; a longer address would be cut
    // into a different one, so it is refused.
    if (final.toLatin1().size() > 511)
        return CUrlDownload::OutraFalha;
    return CUrlDownload::baixar(QUrl(QString::fromLatin1(final.toLatin1()), QUrl::TolerantMode), caminho);
}

void definirDataArquivo(const QString& caminho, const QString& data)
{
    if (data.size() < 16)
        return;
    const QString formato = data.size() == 19 ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                              : QStringLiteral("dd/MM/yyyy HH:mm");
    QDateTime quando = QDateTime::fromString(data, formato);
    if (!quando.isValid())
        return;
    quando.setTimeSpec(Qt::LocalTime);
    const qint64 segundos = quando.toSecsSinceEpoch();
    if (segundos < 0 || segundos > 0xFFFFFFFFLL)
        return;
    struct utimbuf tempos;
    tempos.actime = static_cast<time_t>(segundos);
    tempos.modtime = static_cast<time_t>(segundos);
    ::utime(QFile::encodeName(caminho).constData(), &tempos);
}
