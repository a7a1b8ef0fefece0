#pragma once
// Typed reads of JSON members: a missing member, or one of another JSON type, gives 0, 0.0,
// false or an empty text. Integers are read from JSON numbers (a fraction is cut off).
#include <QJsonObject>
#include <QString>

qint32 jsonInteiro(const QJsonObject& o, const QString& chave);
double jsonReal(const QJsonObject& o, const QString& chave);
QString jsonTexto(const QJsonObject& o, const QString& chave);
// True only for the JSON boolean true.
bool jsonBooleano(const QJsonObject& o, const QString& chave);
