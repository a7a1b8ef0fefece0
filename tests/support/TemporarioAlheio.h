// A temporary file of the program as another writer leaves it: one made here, given the
// process id of another process (a running one, or one that ran and is gone) and, if asked,
// another machine in its name.
#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

// `temporario` (named by the writer of this process) renamed to carry `pid` and, with
// `outraMaquina`, another machine; its new name.
inline QString temporarioDe(const QString& temporario, qint64 pid, bool outraMaquina = false)
{
    static const QRegularExpression marca(QStringLiteral("\\.tavuko-([0-9a-f]{8})-([0-9]+)-"));
    const QRegularExpressionMatch m = marca.match(temporario);
    EXPECT_TRUE(m.hasMatch()) << temporario.toStdString();
    QString maquina = m.captured(1);
    if (outraMaquina)
        maquina[0] = maquina[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    QString novo = temporario;
    novo.replace(m.capturedStart(0), m.capturedLength(0), QStringLiteral(".tavuko-%1-%2-").arg(maquina).arg(pid));
    EXPECT_TRUE(QFile::rename(temporario, novo)) << novo.toStdString();
    return novo;
}

// The id of a process that ran and is gone (reaped).
inline qint64 pidMorto()
{
    QProcess p;
    p.start(QStringLiteral("true"), QStringList());
    EXPECT_TRUE(p.waitForFinished(30000));
    return p.processId() > 0 ? p.processId() : qint64(999999);
}
