/*
 * Builds a CT slice file whose data set is one raw deflate stream assembled from separately
 * compressed pieces. The small helpers encode single elements, padding values and choosing the
 * length form by VR, and the writer strings them together in ascending tag order. The preamble and
 * meta group go out as plain bytes; the tags, the zero pixels and an empty closing piece follow
 * deflated. Those pieces join into one valid stream because the earlier ones end in a full flush
 * and just the last carries the final block.
 */
#include "DicomDefladoTeste.h"

#include <QByteArray>
#include <QFile>

#include <zlib.h>

namespace {

QByteArray par(QByteArray v, char enchimento)
{
    if (v.size() % 2)
        v += enchimento;
    return v;
}

// One explicit VR little-endian element with a short or a long length.
QByteArray elemento(quint16 g, quint16 e, const char* vr, const QByteArray& valor)
{
    QByteArray b;
    auto u16 = [&b](quint32 v) { b += char(v & 0xff); b += char((v >> 8) & 0xff); };
    u16(g);
    u16(e);
    b += QByteArray(vr, 2);
    // OB and OW take two reserved bytes and a 32-bit length, low half first; the other VRs used
    // here have a 16-bit length, so their values must stay below 64 KiB.
    const bool longo = QByteArray(vr, 2) == "OB" || QByteArray(vr, 2) == "OW";
    if (longo) {
        u16(0);
        u16(quint32(valor.size()) & 0xffff);
        u16(quint32(valor.size()) >> 16);
    } else {
        u16(quint32(valor.size()));
    }
    return b + valor;
}

QByteArray texto(quint16 g, quint16 e, const char* vr, const QByteArray& v)
{
    // The 25-character CT storage UID, for example, becomes 26 bytes with a NUL.
    const bool uid = QByteArray(vr) == "UI";
    return elemento(g, e, vr, par(v, uid ? '\0' : ' '));
}

QByteArray us(quint16 g, quint16 e, quint16 v)
{
    // Low byte first: 512 is stored as 00 02.
    return elemento(g, e, "US", QByteArray(1, char(v & 0xff)) + char(v >> 8));
}

// A raw deflate stream of `dados` ended with a full flush (byte-aligned, not final), or
// with the final block when `final`.
QByteArray deflacionar(const QByteArray& dados, bool final)
{
    z_stream z{};
    // Negative window bits give raw deflate without the zlib header and checksum, as the deflated
    // transfer syntax requires.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // The extra 64 bytes leave room for the flush marker, so a single deflate call can take the
    // whole input.
    QByteArray saida(int(deflateBound(&z, uLong(dados.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    deflate(&z, final ? Z_FINISH : Z_FULL_FLUSH);
    saida.resize(int(z.total_out));
    deflateEnd(&z);
    return saida;
}

} // namespace

bool DicomDefladoTeste::escrever(const QString& arquivo, int numero) const
{
    const qint64 bytes = qint64(mib) << 20;
    // For mib = 512, 16384 x 16384 x 2 = 536870912 bytes agrees with 512 << 20.
    if (qint64(linhas) * colunas * 2 != bytes || linhas <= 0 || linhas > 65535 || colunas > 65535)
        return false;
    const QByteArray sop = "1.2.826.0.1.3680043.2.1125.79.2." + QByteArray::number(numero);
    QByteArray meta;
    meta += elemento(0x0002, 0x0001, "OB", QByteArray("\0\1", 2));
    meta += texto(0x0002, 0x0002, "UI", "1.2.840.10008.5.1.4.1.1.2");
    meta += texto(0x0002, 0x0003, "UI", sop);
    meta += texto(0x0002, 0x0010, "UI", "1.2.840.10008.1.2.1.99");
    QByteArray conjunto;
    conjunto += texto(0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.2");
    conjunto += texto(0x0008, 0x0018, "UI", sop);
    conjunto += texto(0x0008, 0x0060, "CS", "CT");
    conjunto += texto(0x0010, 0x0010, "PN", "DEFLADO^OITO");
    conjunto += texto(0x0020, 0x000d, "UI", "1.2.826.0.1.3680043.2.1125.79.3");
    conjunto += texto(0x0020, 0x000e, "UI", serie.toLatin1());
    conjunto += texto(0x0020, 0x0013, "IS", QByteArray::number(numero + 1));
    conjunto += texto(0x0020, 0x0032, "DS", "0\\0\\" + QByteArray::number(z));
    conjunto += texto(0x0020, 0x0037, "DS", "1\\0\\0\\0\\1\\0");
    conjunto += us(0x0028, 0x0002, 1);
    conjunto += texto(0x0028, 0x0004, "CS", "MONOCHROME2");
    conjunto += us(0x0028, 0x0010, quint16(linhas));
    conjunto += us(0x0028, 0x0011, quint16(colunas));
    conjunto += texto(0x0028, 0x0030, "DS", "0.5\\0.5");
    conjunto += us(0x0028, 0x0100, 16);
    conjunto += us(0x0028, 0x0101, 16);
    conjunto += us(0x0028, 0x0102, 15);
    conjunto += us(0x0028, 0x0103, 1);
    // The pixel data's element header; its value follows as MiB-long runs of zeros, each
    // deflated alone (a full flush keeps every run independent of what came before).
    QByteArray cabecalhoPixels = elemento(0x7fe0, 0x0010, "OW", QByteArray());
    // The length field starts at byte 8, after tag, VR and reserved bytes; 512 MiB is written
    // there as 00 00 00 20.
    const quint32 n = quint32(bytes);
    for (int k = 0; k < 4; ++k)
        cabecalhoPixels[8 + k] = char((n >> (8 * k)) & 0xff);
    conjunto += cabecalhoPixels;

    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QByteArray(128, '\0') + "DICM" + meta);
    f.write(deflacionar(conjunto, false));
    // Compressed once and written `mib` times, which works since a run refers to nothing before
    // it.
    const QByteArray mibDeZeros = deflacionar(QByteArray(1 << 20, '\0'), false);
    for (int i = 0; i < mib; ++i)
        f.write(mibDeZeros);
    f.write(deflacionar(QByteArray(), true));
    return f.error() == QFile::NoError;
}
