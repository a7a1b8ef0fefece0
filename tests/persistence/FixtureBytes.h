#pragma once
// Builds record fixtures byte by byte from the documented layouts, independently of the
// program's record serialiser, and gives each test a private data folder.
#include "CParametros.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

namespace fixture {

inline void u8(QByteArray& b, int off, int v) { b[off] = char(v & 0xff); }
inline void u16(QByteArray& b, int off, uint32_t v)
{
    b[off] = char(v & 0xff);
    b[off + 1] = char((v >> 8) & 0xff);
}
inline void i32(QByteArray& b, int off, int64_t v)
{
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        b[off + i] = char((u >> (8 * i)) & 0xff);
}
inline void i64(QByteArray& b, int off, int64_t v)
{
    const uint64_t u = uint64_t(v);
    for (int i = 0; i < 8; ++i)
        b[off + i] = char((u >> (8 * i)) & 0xff);
}
inline void f64(QByteArray& b, int off, double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);   // the test's own view of an IEEE double
    i64(b, off, int64_t(u));
}
inline void txt(QByteArray& b, int off, const char* s)
{
    for (int i = 0; s[i]; ++i)
        b[off + i] = s[i];
}
// The toolkit's colour value: model 1 (RGB), alpha and channels as 8-bit value x 257.
inline void corRgb(QByteArray& b, int off, int r, int g, int bl, int a = 255)
{
    i32(b, off, 1);
    u16(b, off + 4, uint32_t(a) * 257);
    u16(b, off + 6, uint32_t(r) * 257);
    u16(b, off + 8, uint32_t(g) * 257);
    u16(b, off + 10, uint32_t(bl) * 257);
}
inline void corInvalida(QByteArray& b, int off)
{
    i32(b, off, 0);
    u16(b, off + 4, 0xffff);
}
inline int32_t lerI32(const QByteArray& b, int off)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(uchar(b.at(off + i))) << (8 * i);
    return int32_t(u);
}
inline double lerF64(const QByteArray& b, int off)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= uint64_t(uchar(b.at(off + i))) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}
inline QByteArray contagem(int32_t n)
{
    QByteArray b(4, '\0');
    i32(b, 0, n);
    return b;
}

inline void gravar(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(caminho.left(caminho.lastIndexOf('/')));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}
inline QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A private data folder for one test; the configuration's data folder points there.
class PastaDados
{
public:
    PastaDados()
    {
        anterior = CParametros::getInstancia()->pastaDados;
        CParametros::getInstancia()->pastaDados = dir.path() + "/";
    }
    ~PastaDados() { CParametros::getInstancia()->pastaDados = anterior; }
    QString operator()(const QString& relativo) const { return dir.path() + "/" + relativo; }
    QString raiz() const { return dir.path() + "/"; }

    QTemporaryDir dir;
    QString anterior;
};

} // namespace fixture
