// The sample study of `make run` for the tests that drive the real main window on it.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The sample study of `make run`, made once under the build folder; empty when Debian's
// invesalius-examples is not installed.
inline QString amostra()
{
#ifdef TAVUKO_MAKE_SAMPLE
    if (!QFileInfo::exists(QStringLiteral("/usr/share/doc/invesalius-examples/examples/Cranium.inv3")))
        return {};
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("TAVUKO_BASE"), QStringLiteral(TAVUKO_BASE_AMOSTRA));
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral("bash"), {QStringLiteral(TAVUKO_SOURCE_DIR "/tools/make-sample.sh"),
                                     QStringLiteral(TAVUKO_MAKE_SAMPLE)});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
#else
    return {};
#endif
}

