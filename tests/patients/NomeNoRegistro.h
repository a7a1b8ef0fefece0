// The name field of a patient record file, read from the record's byte layout (offset 4,
// 52 bytes, zero-terminated); empty when the file is missing or not a whole record.
#pragma once

#include "CPaciente.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray nomeNoRegistro(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray b = f.readAll();
    if (b.size() != CPaciente::TAMANHO)
        return QByteArray();
    const QByteArray c = b.mid(4, 52);
    return c.left(c.indexOf('\0') < 0 ? c.size() : c.indexOf('\0'));
}
