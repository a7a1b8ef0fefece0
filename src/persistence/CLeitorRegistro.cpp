/*
 * Decodes typed fields from the bytes of one record held in memory. The integer readers take a
 * field straight from the buffer when campo finds it wholly inside, and otherwise decode a
 * zero-padded copy made by bytes. The signed, real, date, point and colour readers build on those
 * integer reads, so they share the same handling at the record's edge. Nothing keeps a read
 * position, so fields can be read in any order.
 */
#include "CLeitorRegistro.h"

#include "CPonto3d.h"

#include <QtEndian>
#include <cstring>

CLeitorRegistro::CLeitorRegistro(const QByteArray& dados) : m_dados(dados) {}

QByteArray CLeitorRegistro::bytes(int offset, int n) const
{
    // Zero-filled first, so a field cut by the end keeps its leading bytes: with 10 bytes held,
    // offset 8 and n 4 give two real bytes and two zeros.
    QByteArray r(n, '\0');
    if (offset < 0 || n <= 0)
        return r;
    const int disponivel = qMax(0, qMin(n, m_dados.size() - offset));
    if (disponivel > 0)
        std::memcpy(r.data(), m_dados.constData() + offset, size_t(disponivel));
    return r;
}

// The bytes of a field that lies wholly inside the record, or null (the field then reads
// through a zero-padded copy).
static const char* campo(const QByteArray& dados, int offset, int n)
{
    return offset >= 0 && offset + n <= dados.size() ? dados.constData() + offset : nullptr;
}

quint32 CLeitorRegistro::uint32(int offset) const
{
    if (const char* p = campo(m_dados, offset, 4))
        return qFromLittleEndian<quint32>(p);
    const QByteArray b = bytes(offset, 4);
    return qFromLittleEndian<quint32>(b.constData());
}

qint32 CLeitorRegistro::int32(int offset) const { return qint32(uint32(offset)); }

quint16 CLeitorRegistro::uint16(int offset) const
{
    if (const char* p = campo(m_dados, offset, 2))
        return qFromLittleEndian<quint16>(p);
    const QByteArray b = bytes(offset, 2);
    return qFromLittleEndian<quint16>(b.constData());
}

qint16 CLeitorRegistro::int16(int offset) const { return qint16(uint16(offset)); }

qint64 CLeitorRegistro::int64(int offset) const
{
    if (const char* p = campo(m_dados, offset, 8))
        return qFromLittleEndian<qint64>(p);
    const QByteArray b = bytes(offset, 8);
    return qFromLittleEndian<qint64>(b.constData());
}

double CLeitorRegistro::real(int offset) const
{
    // The double is rebuilt from its 64-bit pattern, since a numeric cast would convert the
    // integer's value instead.
    const quint64 bits = quint64(int64(offset));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool CLeitorRegistro::booleano(int offset) const { return caractere(offset) != 0; }

char CLeitorRegistro::caractere(int offset) const
{
    if (offset < 0 || offset >= m_dados.size())
        return 0;
    return m_dados.at(offset);
}

QByteArray CLeitorRegistro::texto(int offset, int largura) const
{
    if (const char* p = campo(m_dados, offset, largura))
        return QByteArray(p, int(qstrnlen(p, uint(largura))));
    // A field cut by the end gets zero padding, which then ends the text; a field filled to its
    // full width has no terminator and is returned whole.
    const QByteArray b = bytes(offset, largura);
    const int fim = b.indexOf('\0');
    return fim < 0 ? b : b.left(fim);
}

QColor CLeitorRegistro::cor(int offset) const
{
    const qint32 modelo = int32(offset);
    const quint16 a = uint16(offset + 4);
    const quint16 c1 = uint16(offset + 6);
    const quint16 c2 = uint16(offset + 8);
    const quint16 c3 = uint16(offset + 10);
    const quint16 c4 = uint16(offset + 12);
    switch (modelo) {
    case QColor::Rgb:
        return QColor::fromRgba64(c1, c2, c3, a);
    case QColor::Hsv: {
        QColor c;
        // Hue is stored in hundredths of a degree, so 18000 becomes 0.5, or 180 degrees; 0xffff
        // marks a colour without hue, which QColor expects as -1.
        c.setHsvF(c1 == 0xffff ? -1.0 : c1 / 36000.0, c2 / 65535.0, c3 / 65535.0, a / 65535.0);
        return c;
    }
    case QColor::Cmyk: {
        QColor c;
        c.setCmykF(c1 / 65535.0, c2 / 65535.0, c3 / 65535.0, c4 / 65535.0, a / 65535.0);
        return c;
    }
    case QColor::Hsl: {
        QColor c;
        c.setHslF(c1 == 0xffff ? -1.0 : c1 / 36000.0, c2 / 65535.0, c3 / 65535.0, a / 65535.0);
        return c;
    }
    default:
        return QColor();
    }
}

QDate CLeitorRegistro::data(int offset) const { return QDate::fromJulianDay(int64(offset)); }

CPonto3d CLeitorRegistro::ponto(int offset) const
{
    return CPonto3d(real(offset), real(offset + 8), real(offset + 16));
}

QByteArray CLeitorRegistro::sobrepor(const QByteArray& atual, const QByteArray& lidos)
{
    // The result always has the size of atual: 6 bytes read over a 10-byte record replace the
    // first 6 and keep the last 4, and excess bytes in lidos are dropped.
    QByteArray r = atual;
    const int n = qMin(r.size(), lidos.size());
    if (n > 0)
        std::memcpy(r.data(), lidos.constData(), size_t(n));
    return r;
}
