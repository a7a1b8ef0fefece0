#include "CGravadorRegistro.h"

#include "CPonto3d.h"

#include <QDir>
#include <QFileInfo>
#include "ArquivoGravacao.h"

#include <QSaveFile>
#include "DestinoGravacao.h"
#include "CParametros.h"
#include <QtEndian>
#include <cstring>

CGravadorRegistro::CGravadorRegistro(int tamanho) : m_dados(qMax(0, tamanho), '\0') {}


// Copies `n` bytes into the record where they fit; bytes outside it are dropped.
static void copiar(QByteArray& dados, int offset, const char* origem, int n)
{
    if (offset < 0 || offset >= dados.size())
        return;
    n = qMin(n, dados.size() - offset);
    if (n > 0)
        std::memcpy(dados.data() + offset, origem, size_t(n));
}

void CGravadorRegistro::uint32(int offset, quint32 valor)
{
    char b[4];
    qToLittleEndian<quint32>(valor, b);
    copiar(m_dados, offset, b, 4);
}

void CGravadorRegistro::int32(int offset, qint32 valor) { uint32(offset, quint32(valor)); }

void CGravadorRegistro::uint16(int offset, quint16 valor)
{
    char b[2];
    qToLittleEndian<quint16>(valor, b);
    copiar(m_dados, offset, b, 2);
}

void CGravadorRegistro::bytes(int offset, const QByteArray& valor, int largura)
{
    copiar(m_dados, offset, valor.constData(), largura < 0 ? valor.size() : qMin(largura, valor.size()));
}

void CGravadorRegistro::int16(int offset, qint16 valor) { uint16(offset, quint16(valor)); }

void CGravadorRegistro::int64(int offset, qint64 valor)
{
    char b[8];
    qToLittleEndian<qint64>(valor, b);
    copiar(m_dados, offset, b, 8);
}

void CGravadorRegistro::real(int offset, double valor)
{
    qint64 bits;
    std::memcpy(&bits, &valor, sizeof bits);
    int64(offset, bits);
}

void CGravadorRegistro::booleano(int offset, bool valor) { caractere(offset, valor ? 1 : 0); }

void CGravadorRegistro::caractere(int offset, char valor)
{
    if (offset >= 0 && offset < m_dados.size())
        m_dados[offset] = valor;
}

void CGravadorRegistro::texto(int offset, int largura, const QByteArray& valor)
{
    if (largura <= 0 || offset < 0 || offset >= m_dados.size())
        return;
    const int limite = qMin(largura, m_dados.size() - offset);
    std::memset(m_dados.data() + offset, 0, size_t(limite));
    copiar(m_dados, offset, valor.constData(), qMin(valor.size(), qMin(largura - 1, limite)));
}

void CGravadorRegistro::cor(int offset, const QColor& valor)
{
    // Only the invalid and RGB forms are written; any other colour model is stored as RGB.
    CGravadorRegistro c(16);
    if (!valor.isValid()) {
        c.int32(0, QColor::Invalid);
        c.uint16(4, 0xffff);
    } else {
        const QRgba64 v = valor.rgba64();
        c.int32(0, QColor::Rgb);
        c.uint16(4, v.alpha());
        c.uint16(6, v.red());
        c.uint16(8, v.green());
        c.uint16(10, v.blue());
    }
    bytes(offset, c.dados());
}

void CGravadorRegistro::data(int offset, const QDate& valor)
{
    int64(offset, valor.isValid() ? valor.toJulianDay() : QDate().toJulianDay());
}

void CGravadorRegistro::ponto(int offset, const CPonto3d& valor)
{
    real(offset, valor.x);
    real(offset + 8, valor.y);
    real(offset + 16, valor.z);
}

bool CGravadorRegistro::gravarArquivo(const QString& caminho, const QByteArray& conteudo)
{
    // Over a regular file or a new one only: never through a link to a device, FIFO,
    // folder or missing target (the rename would replace the device or write elsewhere).
    const QString problema = problemaDestinoGravacao(caminho);
    if (!problema.isEmpty()) {
        gravarLog(QStringLiteral("Not written: %1 %2").arg(caminho, problema));
        return false;
    }
    ArquivoGravacao arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    if (arquivo.write(conteudo) != conteudo.size()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}
