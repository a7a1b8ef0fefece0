// A file written whole or not at all (a temporary file of the program's own kind, named as
// criarArquivoExclusivo names it, renamed over the old one at commit) that also refuses a destination a save must not write: a link to a device,
// FIFO, folder or missing target, or such a thing itself (see DestinoGravacao.h): renaming
// over a link's target would replace a device, and a dangling link would create a file
// wherever it points. Refused, open() fails and errorString() says why ("<path> is a link
// to a FIFO").
//
// A link to a regular file at the file's name is never written through (a study folder or an
// export folder comes from shares, colleagues and removable disks: its links may lead
// anywhere): the file written replaces the link itself at commit, the file the link leads
// to is left as it is, and the log names both. Only the user's own settings files in the
// data area are written through such a link (`Link::Seguir`), keeping that file's owner and
// mode (never a set-id or sticky bit); such a file the user made read-only is left as it is
// (open() fails: "<path> is read-only").
//
// Every write and the last flush are checked and the data is on the disk (fdatasync) before
// the rename: on a full disk, or any other failure, commit() fails, the file at the name is
// left byte for byte as it was, errorString() names the file and the system's cause
// ("<path>: No space left on device") and the log says it was not written.
//
// Writers that cannot write through a QIODevice (VTK, DCMTK and GDCM writers, a child
// program) write a file made by criarTemporario and hand it to confirmarTemporario, the
// same commit step: one writer for every file the program writes.
#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>

class QImage;

// Used as QSaveFile is: open, write, commit (or cancelWriting). fileName() is the name the
// file goes to; what is written goes to the temporary file until the commit, which a
// process killed before it leaves to limparTemporariosGravacao.
class ArquivoGravacao : public QFile
{
public:
    enum class Link
    {
        Substituir,   // the link itself is replaced; what it leads to is untouched
        Seguir,       // written through a link to a regular file (the user's settings)
    };

    explicit ArquivoGravacao(const QString& nome, QObject* pai = nullptr);
    ArquivoGravacao(const QString& nome, Link link, QObject* pai = nullptr);
    ~ArquivoGravacao() override;
    bool open(OpenMode modo) override;
    // The name the file goes to (as QSaveFile's), also while it is written elsewhere.
    QString fileName() const override { return m_destino; }
    // Every write, the last flush and the data on the disk checked, then the file renamed
    // into place (over a link standing at the name, the link itself). False, the old file as
    // it was and the temporary one removed, on any failure or after cancelWriting.
    bool commit();
    // What is written is dropped at the commit (which then fails).
    void cancelWriting();
    // After a failed open or commit: the system's cause alone ("No space left on device",
    // "is read-only"), for a message that names the file its own way.
    QString causaFalha() const { return m_causaFalha; }

    // A new, empty file of this process beside `destino` (named as criarArquivoExclusivo
    // names it, followed by `sufixo`; made exclusively, never through a link), for a writer that writes by name.
    // With Link::Seguir and a link at `destino`, beside the file the link leads to (where
    // confirmarTemporario renames it: a rename cannot cross file systems).
    // Its name, or empty with why in `erro`.
    static QString criarTemporario(const QString& destino, QString* erro, const QString& sufixo = QString(),
                                   Link link = Link::Substituir);
    // `conteudo` written whole to a new file made by criarTemporario and the file closed (no
    // descriptor is kept: a save may prepare many), for confirmarTemporario(s) later, which
    // puts its data on the disk. Its name, or empty with why in `erro` (nothing left).
    static QString gravarTemporario(const QString& destino, const QByteArray& conteudo, QString* erro);
    // `conteudo` written whole through the descriptor by the system's calls (retried when a
    // signal interrupts them): 0, or the system's error number (ENOSPC for a write that
    // takes nothing), so that a failure keeps the system's cause.
    static int escreverTudo(int fd, const QByteArray& conteudo);
    // The commit step for such a file once its writer succeeded: its data put on the disk,
    // no set-id or sticky bit, then renamed to `destino` (a link there replaced itself; with
    // Link::Seguir, written over the regular file the link leads to). On any failure the
    // temporary file is removed, `destino` is left as it was, `erro` (may be null) names the
    // system's cause and the log tells it.
    static bool confirmarTemporario(const QString& temporario, const QString& destino, QString* erro,
                                    Link link = Link::Substituir);
    // Several such files (temporary, destination) committed together: the data of all of
    // them put on the disk at once (one wait on a slow disk, see SincronizacaoDados.h), then
    // each renamed as confirmarTemporario does. What failed, each named with its cause, is
    // added to `erros` (may be null); true when nothing failed.
    static bool confirmarTemporarios(const QList<QPair<QString, QString>>& arquivos, QStringList* erros,
                                     Link link = Link::Substituir);
    // `origem` copied over `destino` by this writer (the old `destino` stays whole on any
    // failure, which `erro` names).
    static bool copiar(const QString& origem, const QString& destino, QString* erro = nullptr);
    // `imagem` saved at `caminho` by this writer (format from `formato`, or the name's
    // extension); false with why in `erro` (the old picture stays whole).
    static bool gravarImagem(const QImage& imagem, const QString& caminho, const char* formato = nullptr,
                             int qualidade = -1, QString* erro = nullptr);
    // A file a writer made by name and that is not to be committed (its writer failed).
    static void descartarTemporario(const QString& temporario);

protected:
    qint64 writeData(const char* dados, qint64 n) override;

private:
    bool falhar(const QString& destino, const QString& causa);
    void recusar(const QString& destino, const QString& causa);

    void descartar();

    QString m_causa;       // the first write that failed, as the system said it
    QString m_causaFalha;  // why the last open or commit failed

    Link m_modoLink;
    QString m_destino;     // the name given
    QString m_temporario;  // where the open file is written until the commit
    QString m_final;       // what the commit renames it to (a link's target with Link::Seguir)
    QString m_alvoLink;    // what a link replaced at the name led to, for the log
    bool m_cancelado = false;
};
