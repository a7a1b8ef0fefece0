// Speech for the dictation tests: a phrase spoken by espeak-ng (US English) and converted
// by sox to what the recogniser reads (16 kHz, mono, 16-bit WAVE).
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStandardPaths>

// Writes the phrase to `destino`; false (with the reason in `erro`) when a tool is
// missing or fails.
inline bool sintetizarFala(const QString& frase, const QString& destino, QString* erro = nullptr)
{
    auto falhar = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    for (const char* programa : {"espeak-ng", "sox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
            return falhar(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(programa)));
    const QString cru = destino + QStringLiteral(".espeak.wav");
    auto rodar = [](const QString& programa, const QStringList& argumentos) {
        QProcess p;
        p.start(programa, argumentos);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!rodar(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"),
                                             QStringLiteral("140"), QStringLiteral("-w"), cru, frase}))
        return falhar(QStringLiteral("espeak-ng failed"));
    const bool ok = rodar(QStringLiteral("sox"), {cru, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                                                   QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), destino});
    QFile::remove(cru);
    return ok ? true : falhar(QStringLiteral("sox failed"));
}
