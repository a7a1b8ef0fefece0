#include "CArquivoRegistros.h"

#include <QFile>
#include <QtEndian>

CArquivoRegistros::CArquivoRegistros(const QByteArray& conteudo) : m_dados(conteudo) {}

bool CArquivoRegistros::abrir(const QString& caminho, qint64 limite)
{
    m_dados.clear();
    m_pos = 0;
    m_tamanhoArquivo = 0;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    m_tamanhoArquivo = arquivo.size();
    m_dados = limite < 0 ? arquivo.readAll() : arquivo.read(limite);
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
    const qint64 cabem = (restante() + tamanhoRegistro - 1) / tamanhoRegistro;
    return qint32(qMin<qint64>(n, cabem));
}

void CArquivoRegistros::posicionar(qint64 pos)
{
    m_pos = qBound<qint64>(0, pos, m_dados.size());
}
