#include "CUrlDownload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <atomic>
#include <new>

namespace
{
std::atomic<int> gTempoInatividade{30000};
}

void CUrlDownload::definirTempoInatividade(int ms)
{
    gTempoInatividade = ms > 0 ? ms : 0;
}

int CUrlDownload::tempoInatividade()
{
    return gTempoInatividade;
}

int CUrlDownload::baixar(const QUrl& url, const QString& caminho)
{
    // No host means offline (or a malformed address): fail at once, without touching the file.
    if (!url.isValid() || url.host().isEmpty() || caminho.isEmpty())
        return OutraFalha;
    const QString esquema = url.scheme().toLower();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return OutraFalha;

    try {
        QSaveFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly))
            return OutraFalha;

        QNetworkAccessManager gerente;
        QNetworkRequest pedido(url);
        pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::SameOriginRedirectPolicy);
        // Ask for the newest copy, never a cached one.
        pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                            QNetworkRequest::AlwaysNetwork);
        pedido.setRawHeader("Cache-Control", "no-cache");
        if (gTempoInatividade > 0)
            pedido.setTransferTimeout(gTempoInatividade);

        QNetworkReply* resposta = gerente.get(pedido);
        bool escritaFalhou = false;
        QObject::connect(resposta, &QNetworkReply::readyRead, resposta, [&]() {
            const QByteArray parte = resposta->readAll();
            if (!escritaFalhou && arquivo.write(parte) != parte.size())
                escritaFalhou = true;
        });
        QEventLoop laco;
        QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!resposta->isFinished())
            laco.exec(QEventLoop::ExcludeUserInputEvents);

        const QByteArray resto = resposta->isOpen() ? resposta->readAll() : QByteArray();
        if (!escritaFalhou && arquivo.write(resto) != resto.size())
            escritaFalhou = true;

        const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool statusBom = !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
        const bool redeFalhou = resposta->error() != QNetworkReply::NoError || !statusBom;
        resposta->deleteLater();

        if (redeFalhou) {
            arquivo.cancelWriting();
            return FalhaDownload;
        }
        if (escritaFalhou || !arquivo.commit())
            return OutraFalha;
        return Sucesso;
    } catch (const std::bad_alloc&) {
        return SemMemoria;
    }
}
