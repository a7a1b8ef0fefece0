#include "PacoteEstudo.h"

#include "ArquivosVolume.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString caminhoPacoteTzip(const QString& pastaProjeto, const QString& paciente)
{
    QString pasta = QDir::cleanPath(pastaProjeto);
    const QFileInfo info(pasta);
    QString nomePaciente = paciente.trimmed();
    nomePaciente.replace(QLatin1Char(' '), QLatin1Char('_'));
    return info.absolutePath() + QLatin1Char('/') + info.fileName() + QLatin1Char('_')
           + nomeArquivoSeguro(nomePaciente) + QStringLiteral(".tzip");
}

QStringList argumentosTzip(const QString& pastaProjeto, const QString& pacote)
{
    const QFileInfo info(QDir::cleanPath(pastaProjeto));
    // "--" ends the options, so a folder name beginning with '-' is still a name.
    return {QStringLiteral("-cf"), pacote, QStringLiteral("-C"), info.absolutePath(), QStringLiteral("--"),
            info.fileName()};
}

QString& programaArquivador()
{
    static QString programa = QStringLiteral("tar");
    return programa;
}

QProcess* gerarTzip(QObject* pai, const QString& pastaProjeto, const QString& paciente)
{
    auto* processo = new QProcess(pai);
    processo->setProgram(programaArquivador());
    processo->setArguments(argumentosTzip(pastaProjeto, caminhoPacoteTzip(pastaProjeto, paciente)));
    processo->start();
    return processo;
}
