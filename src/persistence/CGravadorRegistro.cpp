#include "CGravadorRegistro.h"

#include "CPonto3d.h"

#include <QDir>
#include <QFileInfo>
#include "ArquivoGravacao.h"
#include "SincronizacaoDados.h"

#include "DestinoGravacao.h"
#include "CParametros.h"
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
thread_local CGravadorRegistro::Lote* gLoteAtual = nullptr;
// Why the last gravarArquivo of this thread failed, as the system said it.
thread_local QString gUltimaFalha;
// Files a batch keeps open at most: each pending file holds a descriptor.
constexpr size_t kPendentesMaximo = 64;
} // namespace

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
    gUltimaFalha.clear();
    // Over a regular file or a new one only: never through a link to a device, FIFO,
    // folder or missing target (the rename would replace the device or write elsewhere).
    const QString problema = problemaDestinoGravacao(caminho);
    if (!problema.isEmpty()) {
        gUltimaFalha = QStringLiteral("%1 %2").arg(caminho, problema);
        gravarLog(QStringLiteral("Not written: %1 %2").arg(caminho, problema));
        return false;
    }
    if (gLoteAtual && !QFileInfo(caminho).exists() && !ehLink(caminho)
        && (gLoteAtual->m_pasta.isEmpty() || QDir::cleanPath(QFileInfo(caminho).path()) == gLoteAtual->m_pasta))
        return gLoteAtual->adicionar(caminho, conteudo);
    // Every write, the flush and the sync are checked before the old file is replaced; a
    // failure (a full disk) keeps it, and the writer logs it with the system's cause.
    ArquivoGravacao arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly)) {
        arquivo.write(conteudo);
        if (arquivo.commit())
            return true;
    }
    gUltimaFalha = arquivo.causaFalha();
    return false;
}

QString CGravadorRegistro::ultimaFalha()
{
    return gUltimaFalha;
}

QString CGravadorRegistro::fraseUltimaFalha()
{
    if (gUltimaFalha.isEmpty())
        return QString();
    return QLatin1Char(' ') + gUltimaFalha + (gUltimaFalha.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

struct CGravadorRegistro::Lote::Pendente
{
    QString destino;
    QFile temporario;
};

CGravadorRegistro::Lote::Lote() : m_anterior(gLoteAtual) { gLoteAtual = this; }

CGravadorRegistro::Lote::Lote(const QString& pasta) : Lote() { m_pasta = QDir::cleanPath(pasta); }

CGravadorRegistro::Lote::~Lote()
{
    concluir();
    gLoteAtual = m_anterior;
}

bool CGravadorRegistro::Lote::adicionar(const QString& caminho, const QByteArray& conteudo)
{
    QString erro;
    const QString nome = ArquivoGravacao::criarTemporario(caminho, &erro);
    if (nome.isEmpty()) {
        gUltimaFalha = erro;
        return false;
    }
    auto p = std::make_unique<Pendente>();
    p->destino = caminho;
    p->temporario.setFileName(nome);
    // Written by the system's calls, so that a failure keeps the system's cause (a full
    // disk, a file-size limit).
    int numero = 0;
    if (!p->temporario.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        gUltimaFalha = p->temporario.errorString();
    } else {
        numero = ArquivoGravacao::escreverTudo(p->temporario.handle(), conteudo);
        if (numero != 0)
            gUltimaFalha = QString::fromLocal8Bit(std::strerror(numero));
    }
    if (!p->temporario.isOpen() || numero != 0) {
        m_ok = false;
        gravarLog(QStringLiteral("Not written: %1: %2").arg(caminho, gUltimaFalha));
        p->temporario.close();
        p->temporario.remove();
        return false;
    }
    m_pendentes.push_back(std::move(p));
    if (m_pendentes.size() >= kPendentesMaximo)
        concluir();
    return true;
}

bool CGravadorRegistro::Lote::concluir()
{
    if (m_pendentes.empty())
        return m_ok;
    // The data of all the pending files goes to the disk at once (a slow disk costs one
    // wait, and the window repaints meanwhile where it asked to); a file goes to its name
    // only once its data is on the disk.
    std::vector<int> descritores;
    for (const auto& p : m_pendentes)
        descritores.push_back(p->temporario.handle());
    const std::vector<int> sincronizado = sincronizarDados(descritores);   // errno of a failed sync, else 0
    for (size_t i = 0; i < m_pendentes.size(); ++i) {
        Pendente& p = *m_pendentes[i];
        p.temporario.close();
        const QByteArray temporario = QFile::encodeName(p.temporario.fileName());
        // rename() replaces whatever came to the name meanwhile itself, never through a link.
        int erro = sincronizado[i];
        if (erro == 0 && std::rename(temporario.constData(), QFile::encodeName(p.destino).constData()) != 0)
            erro = errno;
        if (erro != 0) {
            const QString causa = QString::fromLocal8Bit(std::strerror(erro));
            gravarLog(QStringLiteral("Not written: %1: %2").arg(p.destino, causa));
            ::unlink(temporario.constData());
            if (m_ok)
                gUltimaFalha = causa;
            m_ok = false;
        }
    }
    m_pendentes.clear();
    return m_ok;
}
