#pragma once
// A read cursor over the bytes of a record file or list file. Reads never go past the end:
// a short read gives fewer bytes, and counts read from the file are bounded by what the
// remaining bytes can hold, so a garbled count never allocates without limit.
#include <QByteArray>
#include <QString>

class CArquivoRegistros
{
public:
    CArquivoRegistros() = default;
    explicit CArquivoRegistros(const QByteArray& conteudo);

    // Opens the file and reads it whole, or only its first `limite` bytes when `limite` is
    // not negative; false when it is no regular file, is too large to be read whole or cannot
    // be opened (the cursor is then empty and `erro` says why).
    bool abrir(const QString& caminho, qint64 limite = -1);
    const QString& erro() const { return m_erro; }
    // The size of the file on disk as found by abrir (0 when it could not be opened).
    qint64 tamanhoArquivo() const { return m_tamanhoArquivo; }

    // Up to `n` bytes from the cursor (fewer at the end of the file).
    QByteArray ler(int n);
    // A signed 32-bit count (0 when fewer than 4 bytes remain; negative counts give 0),
    // bounded by the number of records of `tamanhoRegistro` bytes that the remaining bytes
    // can begin (a last record that is only partly present still counts).
    qint32 lerContagem(int tamanhoRegistro);
    qint32 lerInt32(bool* ok = nullptr);

    qint64 posicao() const { return m_pos; }
    void posicionar(qint64 pos);
    qint64 restante() const { return m_dados.size() - m_pos; }
    bool fim() const { return m_pos >= m_dados.size(); }
    qint64 tamanho() const { return m_dados.size(); }
    const QByteArray& conteudo() const { return m_dados; }

private:
    QByteArray m_dados;
    qint64 m_pos = 0;
    qint64 m_tamanhoArquivo = 0;
    QString m_erro;
};
