// A DICOM file written byte by byte from the standard's layout, independently of every
// DICOM library: 128-byte preamble, "DICM", the file meta information group (explicit VR
// little endian) and explicit VR little-endian data elements with 16-bit lengths, in the
// order given. No pixel data. Odd values are padded (UI with a NUL, others with a blank).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class ArquivoDicomBytes
{
public:
    ArquivoDicomBytes()
    {
        QByteArray meta;
        elemento(meta, 0x0002, 0x0010, "UI", QByteArray("1.2.840.10008.1.2.1\0", 20));
        QByteArray grupo;
        elemento(grupo, 0x0002, 0x0000, "UL", QByteArray(4, '\0'));
        const quint32 n = quint32(meta.size());
        for (int i = 0; i < 4; ++i)
            grupo[grupo.size() - 4 + i] = char((n >> (8 * i)) & 0xff);
        bytes = QByteArray(128, '\0') + "DICM" + grupo + meta;
    }
    // Appends one data element.
    ArquivoDicomBytes& operator()(quint16 g, quint16 e, const char* vr, QByteArray valor)
    {
        if (valor.size() % 2)
            valor += (QByteArray(vr) == "UI" ? '\0' : ' ');
        elemento(bytes, g, e, vr, valor);
        return *this;
    }
    bool gravar(const QString& caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    QByteArray bytes;

private:
    static void elemento(QByteArray& b, quint16 g, quint16 e, const char* vr, const QByteArray& valor)
    {
        auto u16 = [&b](quint16 v) {
            b += char(v & 0xff);
            b += char(v >> 8);
        };
        u16(g);
        u16(e);
        b += vr;
        u16(quint16(valor.size()));
        b += valor;
    }
};
