#pragma once
// Builds the bytes of one fixed-size binary record field by field, little-endian, at the
// given offsets. Padding, reserved ranges and in-memory pointer slots stay zero unless a
// caller writes them. Also the one place where persistence writes a whole file: through a
// temporary file in the same folder that replaces the target only after success.
#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QString>

#include <memory>
#include <vector>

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
    // Every write, the flush and the sync are checked (ArquivoGravacao): a full disk fails
    // the call and the log names the system's cause.
    static bool gravarArquivo(const QString& caminho, const QByteArray& conteudo);
    // Why this thread's last gravarArquivo failed ("No space left on device"); empty after
    // a success. For the message that names the file.
    static QString ultimaFalha();
    // The same as a sentence to put after a message (" No space left on device."), or empty.
    static QString fraseUltimaFalha();

    // Many new files written at once (the defaults a fresh data folder gets). While a batch
    // lives on a thread, gravarArquivo there writes a file that does not exist yet under a
    // temporary name beside it and leaves it pending; `concluir` then puts the data of all
    // the pending files on the disk together (their flushes issued at once, which a
    // journaling file system commits in a few transactions instead of one a file) and only
    // then renames each to its name. A file that replaces an existing one is written whole
    // at once, as outside a batch. A new file stays invisible until its batch concludes.
    // The data goes to the disk through sincronizarDados (SincronizacaoDados.h): where the
    // window shows that it waits, it repaints meanwhile.
    class Lote
    {
    public:
        Lote();
        // Only the new files directly in the folder `pasta` join the batch; the others are
        // written whole at once, as outside a batch.
        explicit Lote(const QString& pasta);
        ~Lote();   // concludes what is still pending
        Lote(const Lote&) = delete;
        Lote& operator=(const Lote&) = delete;
        // False when a file of the batch, pending or already concluded, failed.
        bool concluir();

    private:
        friend class CGravadorRegistro;
        bool adicionar(const QString& caminho, const QByteArray& conteudo);

        struct Pendente;
        std::vector<std::unique_ptr<Pendente>> m_pendentes;
        Lote* m_anterior;
        QString m_pasta;   // empty: every folder
        bool m_ok = true;
    };

private:
    QByteArray m_dados;
};
