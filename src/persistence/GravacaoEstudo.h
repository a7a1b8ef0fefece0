#pragma once
// GravacaoEstudo: a study's project folder saved as one unit. The writers of one save write
// their files into the folder's ".gravando" folder; `concluir` then writes the list of those
// files (".gravando/.pronto", through a temporary file and a rename) and moves each over its
// old copy. A save interrupted at any moment leaves either the old files (no list: the
// next open removes what was written) or the new ones (a list: the next open, through
// `recuperar`, finishes the moves). Saves and recoveries of one folder are serialised by a
// lock file (".gravando.lock") that a process which ended without releasing it no longer
// holds.
//
// `impressao` is a fingerprint of the study's files (name, size, modification time): taken
// when a study is opened and compared before it is saved, it tells that another window or
// program saved the study in between.
#include "ArquivoRegular.h"

#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

class GravacaoEstudo
{
public:
    explicit GravacaoEstudo(const QString& pastaProjeto);
    // A save not concluded is discarded: its files are removed, the old ones stay.
    ~GravacaoEstudo();
    GravacaoEstudo(const GravacaoEstudo&) = delete;
    GravacaoEstudo& operator=(const GravacaoEstudo&) = delete;

    // Takes the folder's lock and prepares an empty ".gravando" folder; false, with the
    // reason in `erro`, when it cannot. While another process saves the study (it holds the
    // lock) the call waits at most `esperaMs` and then fails with `ocupada()` true: the
    // caller, on the GUI thread, waits in its own way (showing who saves) and calls again.
    bool iniciar(QString* erro, int esperaMs = 0);
    // The last `iniciar` failed because another process holds the lock.
    bool ocupada() const { return m_ocupada; }
    // Who holds the lock while `ocupada()`: the program, its process id and its machine, as
    // the lock file names them; empty when it names nobody.
    QString dono() const;
    // Where a writer of this save writes the file `nome` of the project folder.
    QString caminho(const QString& nome) const;
    QString pastaTemporaria() const;
    // Switches every file written into place; false, with the reason in `erro`, when the
    // list could not be written (the old study stays) or a move failed (the next open
    // finishes it).
    // `arquivos` are the names the save wrote (its writers' table): a file in the save's
    // folder that is not among them, or not among arquivosEstudo, fails the call and nothing
    // is switched in. Without it, every file of arquivosEstudo that was written.
    bool concluir(QString* erro);
    bool concluir(QString* erro, const QStringList& arquivos);

    // At the opening of a study: finishes a save whose list was written, removes the files
    // of one that was not. Nothing happens while another process holds the lock (it is
    // saving). Returns what was done, for the log (empty when nothing was to be done).
    static QString recuperar(const QString& pastaProjeto);
    // The study's files in `pastaProjeto` that are links (to anything): named at the open
    // among the files it could not trust; the save replaces each link itself.
    static QList<ProblemaArquivo> links(const QString& pastaProjeto);
    // The fingerprint of the study's files as they are on disk.
    static QString impressao(const QString& pastaProjeto);
    // The files a save of the project folder writes.
    static const QStringList& arquivosEstudo();
    // Why a writer could not write into the folder `pasta`: the cause the writer itself
    // recorded (`causaGravador`, e.g. CGravadorRegistro::ultimaFalha) when there is one;
    // otherwise the system's error of a trial write of one block there (a folder that is
    // gone, a full disk named as such, a file-size limit, a read-only medium); empty when
    // the trial write succeeds (the writer failed for a reason the trial cannot see).
    static QString causaFalha(const QString& pasta, const QString& causaGravador = QString());

private:
    static QString nomePastaTemporaria(const QString& pasta);
    static bool moverLista(const QString& pasta, QString* erro);

    QString m_pasta;
    std::unique_ptr<QLockFile> m_trava;
    bool m_iniciada = false;
    bool m_ocupada = false;
    bool m_concluida = false;
};
