// What the publishing window decides, apart from its widgets: the destination folder of a
// copy, the files a copy and a publication take, the copies themselves, and waiting for an
// archive tool.
//
// Names built from the project record (indication, patient) become one safe file-name
// component each, so a record can neither add a folder nor leave the base folder. Files
// are replaced through a temporary name and a rename, so a failed copy keeps the old one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;
class QWidget;

// The destination folder shown in lblLocal: `base` as typed, then (when asked) the
// indication followed by "/", then the patient followed by `subpasta` and "_Imagens/".
// Colons, full stops, commas and apostrophes are dropped from the indication and the
// patient, which then become one safe name each; an indication that is empty after that
// adds nothing.
QString pastaDestinoCopia(const QString& base, bool separarIndicacao, const QString& indicacao,
                          bool separarPaciente, const QString& paciente, const QString& subpasta);

// The first of the destinations for the suffixes "", "-1" … "-9" (`destinoCom` builds one)
// that does not exist or is an empty folder; empty when all ten hold files. When the
// suffix does not change the name (no patient folder) it is put at the end of the last
// name instead, so that a copy never goes into a folder that holds an older copy.
QString escolherPastaCopia(const std::function<QString(const QString& subpasta)>& destinoCom);

// One file of a copy: the source in the project folder and its name in the copy.
struct ArquivoCopia
{
    QString origem;
    QString nome;
};
// The project folder's files a copy takes, in order ("VolumeComp.dvux" only at a level
// above 0; "posicao.dat" becomes "pos.dat").
QList<ArquivoCopia> arquivosCopia(const QString& pastaProjeto, int nivel);
// The project files a publication copies, as (source name, suffix after the stem).
QList<ArquivoCopia> arquivosPublicacao(const QString& pastaProjeto);

// Copies a file, or a folder tree into a new folder `destino` (its parent must exist);
// false at the first failure. Never replaces an existing file or folder. Links are not
// followed.
bool copiarCaminho(const QString& origem, const QString& destino);
// Copies a file over `destino` through a temporary name and one rename: the old file
// stays when the copy fails.
bool copiarSubstituindo(const QString& origem, const QString& destino);

// The folder of the DICOM revert: the destination folder with "_imagens" removed (any case).
QString pastaReversao(const QString& destino);

// Runs a started archive process to its end while a progress box (cancellable) shows
// `texto`. True only when it ended normally with exit code 0; otherwise `erro` says why.
bool aguardarArquivador(QProcess* processo, QWidget* pai, const QString& texto, QString* erro);

// The zip of a DICOM folder: everything in `pasta` as "./name" members, written to a
// temporary name beside `zip` and renamed over it when the archive tool ended with 0.
bool compactarPastaZip(const QString& pasta, const QString& zip, QWidget* pai, QString* erro);

// The archive tool that writes zip files ("bsdtar" unless a test set another program).
QString& programaZip();
