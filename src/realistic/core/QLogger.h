// Log notifier of the path tracer: carries log lines to the window's log panel. A line has
// either a numeric type (0 plain, 2 error) or the name of an icon shown beside it. The one
// global instance is gLogger; the free functions Log emit on it from any thread.
#pragma once

#include <QObject>
#include <QString>

class QLogger : public QObject
{
    Q_OBJECT

public:
    QLogger() = default;

signals:
    void Log(const QString& Message, const int& Type);
    void Log(const QString& Message, const QString& Icon);
    void LogProgress(const QString& Event, const float& Progress);
};

extern QLogger gLogger;

void Log(const QString& Message, const QString& Icon);
void Log(const QString& Message, const int& Type);
// Spelled-out overload so that a string literal picks the icon form, not the type form.
void Log(const QString& Message, const char* Icon);
