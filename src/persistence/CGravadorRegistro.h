#pragma once
// Builds the bytes of one fixed-size binary record field by field, little-endian, at the
// given offsets. Padding, reserved ranges and in-memory pointer slots stay zero unless a
// caller writes them. Also the one place where persistence writes a whole file: through a
// temporary file in the same folder that replaces the target only after success.
#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QString>

class CPonto3d;

class CGravadorRegistro
{
public:
    explicit CGravadorRegistro(int tamanho);

    void int32(int offset, qint32 valor);
    void uint32(int offset, quint32 valor);
    void int16(int offset, qint16 valor);
    void uint16(int offset, quint16 valor);
    void int64(int offset, qint64 valor);
    void real(int offset, double valor);
    void booleano(int offset, bool valor);
    void caractere(int offset, char valor);
    // Zero-terminated text in a fixed array; a text that does not fit is cut to the width
    // less one byte; the rest of the array is zero.
    void texto(int offset, int largura, const QByteArray& valor);
    void cor(int offset, const QColor& valor);
    void data(int offset, const QDate& valor);
    void ponto(int offset, const CPonto3d& valor);
    // Raw bytes (reserved ranges kept as read); cut to `largura` when given.
    void bytes(int offset, const QByteArray& valor, int largura = -1);

    const QByteArray& dados() const { return m_dados; }

    // Writes `conteudo` to `caminho` atomically: a temporary file in the same folder is
    // renamed over the target only when everything was written. Returns false (and keeps
    // any old file) on failure.
    static bool gravarArquivo(const QString& caminho, const QByteArray& conteudo);

private:
    QByteArray m_dados;
};
