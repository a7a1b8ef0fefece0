#pragma once
// Reads the fields of one fixed-size binary record. The record's bytes are held whole;
// every field is read at its byte offset, little-endian, never by copying memory into a
// C++ object. Offsets outside the bytes read as zero, so a caller never reads past the
// buffer.
#include <QByteArray>
#include <QColor>
#include <QDate>

class CPonto3d;

class CLeitorRegistro
{
public:
    explicit CLeitorRegistro(const QByteArray& dados);

    qint32 int32(int offset) const;
    quint32 uint32(int offset) const;
    qint16 int16(int offset) const;
    quint16 uint16(int offset) const;
    qint64 int64(int offset) const;
    double real(int offset) const;
    bool booleano(int offset) const;
    char caractere(int offset) const;
    // The zero-terminated text of a fixed array of `largura` bytes (without the terminator).
    QByteArray texto(int offset, int largura) const;
    // The toolkit's 16-byte colour value: int32 colour model, then 16-bit alpha and three
    // channels and a pad, then two unused bytes.
    QColor cor(int offset) const;
    // The toolkit's date value: a signed 64-bit Julian day number.
    QDate data(int offset) const;
    CPonto3d ponto(int offset) const;
    QByteArray bytes(int offset, int n) const;

    const QByteArray& dados() const { return m_dados; }

    // The bytes of a record after `lidos` was read over its start: what a short read leaves
    // beyond the bytes it had keeps the record's current value.
    static QByteArray sobrepor(const QByteArray& atual, const QByteArray& lidos);

private:
    QByteArray m_dados;
};
