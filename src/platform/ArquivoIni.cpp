#include "ArquivoIni.h"

#include "ArquivoGravacao.h"
#include "ArquivoMantido.h"
#include "DestinoGravacao.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

#include <cstdio>
#include <sys/stat.h>

namespace
{
// The file `caminho` read as settings holds exactly the keys of `esperado`, each with its
// value (read back from text, a value compares as Qt converts it, or by its text: a number
// reads back as its digits, an empty list as nothing).
bool iniIgual(const QString& caminho, const QMap<QString, QVariant>& esperado)
{
    QSettings lido(caminho, QSettings::IniFormat);
    if (lido.status() != QSettings::NoError)
        return false;
    const QStringList chaves = lido.allKeys();
    if (chaves.size() != esperado.size())
        return false;
    for (const QString& chave : chaves) {
        const auto it = esperado.constFind(chave);
        if (it == esperado.constEnd())
            return false;
        const QVariant valor = lido.value(chave);
        if (!(valor == *it) && valor.toString() != it->toString())
            return false;
    }
    return true;
}
} // namespace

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
    // The keys kept and the new ones go to a new file beside it (made by the one file
    // writer), which QSettings then writes itself; what it wrote is read back and compared
    // with what was meant before the one file writer puts its data on the disk and renames it
    // over the old one. Any failure (a full disk) leaves the old file as it was.
    // Its folder is made when missing (as QSettings did), never through a link.
    QString motivo;
    if (!criarPastaSemLinks(QFileInfo(caminho).absolutePath(), &motivo)) {
        if (erro)
            *erro = motivo;
        return false;
    }
    // Beside the file a link leads to, where it is renamed at the end.
    const QString temporario =
        ArquivoGravacao::criarTemporario(caminho, &motivo, QString(), ArquivoGravacao::Link::Seguir);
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
    QMap<QString, QVariant> esperado;
    {
        QSettings s(temporario, QSettings::IniFormat);
        escrever(s);
        s.sync();
        estado = s.status();
        // Every key of the file, whatever group the writer left open.
        while (!s.group().isEmpty())
            s.endGroup();
        for (const QString& chave : s.allKeys())
            esperado.insert(chave, s.value(chave));
    }
    // QSettings rewrites the file through a QSaveFile of its own whose last flush it does not
    // check: on a full disk it may leave a cut or empty file and still say NoError. What it
    // wrote is read back under another name (QSettings may answer from its cache of the files
    // it opened, kept by name, which holds what it meant to write) and compared key by key.
    QString lido;
    if (estado == QSettings::NoError) {
        lido = ArquivoGravacao::criarTemporario(caminho, &motivo, QString(), ArquivoGravacao::Link::Seguir);
        if (lido.isEmpty()
            || std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(lido).constData()) != 0) {
            ArquivoGravacao::descartarTemporario(lido);
            lido.clear();
        }
    }
    if (lido.isEmpty() || !iniIgual(lido, esperado)) {
        ArquivoGravacao::descartarTemporario(temporario);
        ArquivoGravacao::descartarTemporario(lido);
        if (erro)
            *erro = QStringLiteral("%1 could not be written").arg(caminho);
        return false;
    }
    return ArquivoGravacao::confirmarTemporario(lido, caminho, erro, ArquivoGravacao::Link::Seguir);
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
