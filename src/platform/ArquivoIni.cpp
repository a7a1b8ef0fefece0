#include "ArquivoIni.h"

#include "ArquivoGravacao.h"
#include "ArquivoMantido.h"
#include "DestinoGravacao.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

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
    // A file the user made read-only is left as it is (the owner's write bit decides, for
    // root too).
    if (dono.valido && !(dono.modo & S_IWUSR)) {
        if (erro)
            *erro = QStringLiteral("%1 is read-only").arg(caminho);
        return false;
    }
    // Written through the one file writer: the keys kept and the new ones go to a new file
    // beside it, whose data is on the disk before it replaces the old one; any failure (a
    // full disk) leaves the old file as it was.
    // Its folder is made when missing (as QSettings did), never through a link.
    QString motivo;
    if (!criarPastaSemLinks(QFileInfo(caminho).absolutePath(), &motivo)) {
        if (erro)
            *erro = motivo;
        return false;
    }
    const QString temporario = ArquivoGravacao::criarTemporario(caminho, &motivo);
    if (temporario.isEmpty()) {
        if (erro)
            *erro = motivo;
        return false;
    }
    // Its owner's alone while written (a settings file may hold a password); the mode of the
    // file it replaces is given at the commit.
    QFile::setPermissions(temporario, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray antigo;
    if (QFileInfo::exists(caminho)) {
        const QString leitura = lerArquivoMantido(caminho, &antigo);
        if (!leitura.isEmpty()) {
            ArquivoGravacao::descartarTemporario(temporario);
            if (erro)
                *erro = QStringLiteral("%1 %2").arg(caminho, leitura);
            return false;
        }
    }
    {
        QFile copia(temporario);
        if (!copia.open(QIODevice::WriteOnly) || copia.write(antigo) != antigo.size() || !copia.flush()) {
            const QString causa = copia.errorString();
            ArquivoGravacao::descartarTemporario(temporario);
            if (erro)
                *erro = QStringLiteral("%1: %2").arg(caminho, causa);
            return false;
        }
    }
    QSettings::Status estado;
    {
        QSettings s(temporario, QSettings::IniFormat);
        escrever(s);
        s.sync();
        estado = s.status();
    }
    if (estado != QSettings::NoError) {
        ArquivoGravacao::descartarTemporario(temporario);
        if (erro)
            *erro = QStringLiteral("%1 could not be written").arg(caminho);
        return false;
    }
    return ArquivoGravacao::confirmarTemporario(temporario, caminho, erro, ArquivoGravacao::Link::Seguir);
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
