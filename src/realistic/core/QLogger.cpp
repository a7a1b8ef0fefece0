/*
 * Forwards each free Log call as a signal of gLogger, converting a literal icon name to QString.
 */
#include "QLogger.h"

QLogger gLogger;

void Log(const QString& Message, const QString& Icon)
{
    emit gLogger.Log(Message, Icon);
}

void Log(const QString& Message, const int& Type)
{
    emit gLogger.Log(Message, Type);
}

void Log(const QString& Message, const char* Icon)
{
    emit gLogger.Log(Message, QString::fromLatin1(Icon));
}
