// The sample study of `make run` (the head CT of Debian's invesalius-examples as a DICOM
// series), made once under the build folder by the sample maker (TAVUKO_MAKE_SAMPLE, built
// with the tools).
#pragma once

#include "CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The sample's folder; empty when invesalius-examples is not installed or the maker failed.
inline QString amostraEstudo()
{
#if defined(TAVUKO_MAKE_SAMPLE) && defined(TAVUKO_SOURCE_DIR) && defined(TAVUKO_BASE_AMOSTRA)
    if (!QFileInfo::exists(QStringLiteral("/usr/share/doc/invesalius-examples/examples/Cranium.inv3")))
        return {};
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("TAVUKO_BASE"), QStringLiteral(TAVUKO_BASE_AMOSTRA));
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral("bash"), {QStringLiteral(TAVUKO_SOURCE_DIR "/tools/make-sample.sh"),
                                     QStringLiteral(TAVUKO_MAKE_SAMPLE)});
    const bool terminou = p.waitForFinished(300000);
    const QStringList linhas =
        QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString pasta = linhas.isEmpty() ? QString() : linhas.last().trimmed();
    if (!terminou || p.exitCode() != 0 || !QFileInfo::exists(pasta + QStringLiteral("/IM0108.dcm"))) {
        // Said in the test's output: a sample that cannot be made is a fault of the set-up,
        // and the tests that need it skip.
        qWarning("the sample maker failed (exit %d, folder \"%s\"): %s", p.exitCode(), qPrintable(pasta),
                 p.readAllStandardError().constData());
        return {};
    }
    return pasta;
#else
    return {};
#endif
}

// Copies the sample's DICOM files into `destino` (made when missing); returns the copies'
// paths in name order, none when there is no sample.
inline QStringList copiarAmostra(const QString& destino)
{
    const QString original = amostraEstudo();
    if (original.isEmpty())
        return {};
    QDir().mkpath(destino);
    QStringList copias;
    for (const QString& nome : QDir(original).entryList({QStringLiteral("*.dcm")}, QDir::Files, QDir::Name)) {
        if (!QFile::copy(original + QLatin1Char('/') + nome, destino + QLatin1Char('/') + nome)) {
            qWarning("the sample file %s could not be copied to %s", qPrintable(nome), qPrintable(destino));
            return {};
        }
        copias << destino + QLatin1Char('/') + nome;
    }
    return copias;
}
