/*
 * Loads a file's bytes into memory, then answers reads from that buffer through a single position,
 * which stays between zero and the buffer's size. Opening resets buffer, position, size and error
 * together, so one object can serve file after file.
 */
#include "CArquivoRegistros.h"
#include "ArquivoMantido.h"

#include "ArquivoRegular.h"

#include <QFile>
#include <QtEndian>

#include <limits>

CArquivoRegistros::CArquivoRegistros(const QByteArray& conteudo) : m_dados(conteudo) {}

bool CArquivoRegistros::abrir(const QString& caminho, qint64 limite)
{
    m_dados.clear();
    m_pos = 0;
    m_tamanhoArquivo = 0;
    m_erro.clear();
    if (limite < 0) {
        m_erro = lerArquivoRegular(caminho, &m_dados);
        m_tamanhoArquivo = m_dados.size();
        return m_erro.isEmpty();
    }
    // Only the start of a record file: a FIFO or device is still never opened.
    m_erro = problemaArquivoRegular(caminho, std::numeric_limits<qint64>::max());
    if (!m_erro.isEmpty())
        return false;
    QFile arquivo(caminho);
    if (!abrirLeituraRegular(arquivo)) {
        m_erro = arquivo.errorString();
        return false;
    }
    // Taken apart from m_dados, which may hold only the first bytes of a larger file.
    m_tamanhoArquivo = arquivo.size();
    m_dados = arquivo.read(limite);
    return true;
}

QByteArray CArquivoRegistros::ler(int n)
{
    if (n <= 0 || fim())
        return QByteArray();
    const qint64 k = qMin<qint64>(n, restante());
    const QByteArray r = m_dados.mid(int(m_pos), int(k));
    m_pos += k;
    return r;
}

qint32 CArquivoRegistros::lerInt32(bool* ok)
{
    if (restante() < 4) {
        // A tail of one to three bytes is used up, so a loop that runs until fim() still ends.
        m_pos = m_dados.size();
        if (ok)
            *ok = false;
        return 0;
    }
    const qint32 v = qFromLittleEndian<qint32>(m_dados.constData() + m_pos);
    m_pos += 4;
    if (ok)
        *ok = true;
    return v;
}

qint32 CArquivoRegistros::lerContagem(int tamanhoRegistro)
{
    const qint32 n = lerInt32();
    if (n <= 0)
        return 0;
    if (tamanhoRegistro <= 0)
        return n;
    // Rounds up: with 10 bytes left and records of 4, (10 + 3) / 4 gives 3, so a stored count of
    // 1000 becomes 3.
    const qint64 cabem = (restante() + tamanhoRegistro - 1) / tamanhoRegistro;
    return qint32(qMin<qint64>(n, cabem));
}

void CArquivoRegistros::posicionar(qint64 pos)
{
    m_pos = qBound<qint64>(0, pos, m_dados.size());
}
