#include "ArquivoIni.h"

#include "ArquivoMantido.h"
#include "DestinoGravacao.h"

#include <QCoreApplication>
#include <QStandardPaths>

std::unique_ptr<QSettings> abrirIniLeitura(const QString& caminho, QString* problema)
{
    const QString p = problemaArquivoMantido(caminho);
    if (problema)
        *problema = p.isEmpty() ? QString() : QStringLiteral("%1 %2").arg(caminho, p);
    // QSettings never opens a missing file: an empty name reads nothing.
    return std::make_unique<QSettings>(p.isEmpty() ? caminho : QString(), QSettings::IniFormat);
}

bool gravarIni(const QString& caminho, const std::function<void(QSettings&)>& escrever, QString* erro)
{
    QString p = problemaDestinoGravacao(caminho);
    if (p.isEmpty())
        p = problemaArquivoMantido(caminho);
    if (!p.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("%1 %2").arg(caminho, p);
        return false;
    }
    const DonoArquivo dono = donoArquivo(caminho);
    QSettings::Status estado;
    {
        QSettings s(caminho, QSettings::IniFormat);
        escrever(s);
        // Through a temporary file renamed over the old one, never written in place.
        s.setAtomicSyncRequired(true);
        s.sync();
        estado = s.status();
    }
    aplicarDono(dono, -1, caminho);
    if (estado != QSettings::NoError) {
        if (erro)
            *erro = QStringLiteral("%1 could not be written").arg(caminho);
        return false;
    }
    return true;
}

QString arquivoConfiguracaoUsuario()
{
    QString organizacao = QCoreApplication::organizationName();
    if (organizacao.isEmpty())
        organizacao = QStringLiteral("Unknown Organization");
    QString aplicacao = QCoreApplication::applicationName();
    if (aplicacao.isEmpty())
        aplicacao = QStringLiteral("Unknown Application");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + organizacao
           + QLatin1Char('/') + aplicacao + QStringLiteral(".conf");
}
