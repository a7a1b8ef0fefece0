// Packing the open study's project folder as a study package (".tzip", a tar archive), and
// unpacking a package into its "_tavu" folder.
//
// The package is written beside the project folder and named after it, followed by "_"
// and the patient name with its blanks turned into "_"; the patient name passes through
// nomeArquivoSeguro, so it cannot add a folder or leave the parent folder. The archive
// tool gets an argument list (never a shell string) and runs without being waited for:
// the caller connects to the process's finished and errorOccurred signals.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CControleExame;
class QObject;
class QByteArray;
class QProcess;
class QProgressDialog;
class QWidget;

// The package path for a project folder and a patient name.
QString caminhoPacoteTzip(const QString& pastaProjeto, const QString& paciente);
// The archive tool's arguments that pack `pastaProjeto` into `pacote`: "-cf", the package,
// "-C", the folder, "." (members "./name").
QStringList argumentosTzip(const QString& pastaProjeto, const QString& pacote);
// The archive tool ("tar" unless a test set another program).
QString& programaArquivador();

// Makes sure the study's project folder holds a volume, so that its package opens again:
// when it holds no "Volume.dvux" or "VolumeComp.dvux" (any case), the unprocessed volume is
// written there as "Volume.dvux" with its side file. False (and why in `erro`) when it
// holds none and none could be written.
bool garantirVolumePacote(CControleExame* controle, QString* erro);

// Runs a started process (an archive tool) to its end while the event loop runs; `aoLer`
// receives each line of its standard output, and the Cancel of `caixa` (may be null) kills
// it (`cancelado` then true). True only when it ended normally with exit code 0; otherwise
// `erro` says why.
bool esperarProcesso(QProcess& processo, QProgressDialog* caixa, const std::function<void(const QByteArray&)>& aoLer,
                     QString* erro, bool* cancelado);

// Prepares packing (the process is a child of `pai`) into a new file of its own beside the
// package, never into the package's name: the package is replaced only by concluirTzip,
// once the tool succeeded. Returns the process, not started (the caller connects to its
// signals first: a tool that cannot start says so from within start()), or null with why
// in `erro` when no file could be made beside the package.
QProcess* gerarTzip(QObject* pai, const QString& pastaProjeto, const QString& paciente, QString* erro);
// Once the process of gerarTzip has ended: when `ok` (it ended normally with status 0) its
// file takes the package's name through the one file writer (data on the disk first, a link
// at the name replaced itself, never written through, no set-id bit); otherwise the file is
// removed. On any failure the previous package is left whole and `erro` says why.
bool concluirTzip(QProcess* processo, bool ok, QString* erro);

// The folder a package unpacks into, beside it: the package path with its own extension
// (".tzip" or ".zip", in any case) replaced by "_tavu"; the same names in the folders above
// it stay as they are.
QString pastaDesempacotar(const QString& pacote);

// The problem of a package's member list, empty when every member may be unpacked:
// `nomes` are the member names (one per line of "tar -tf"), `tipos` the first character of
// each line of "tar --numeric-owner -tvf" (regular file '-' or folder 'd'). Absolute names, ".." components,
// links, devices and any other kind are refused.
QString problemaMembrosPacote(const QStringList& nomes, const QString& tipos);

// The size a member line of "tar --numeric-owner -tvf" announces; -1 when the line holds
// none or its owner field is not "uid/gid" in numbers.
qint64 tamanhoMembroPacote(const QByteArray& linha);
// The problem of unpacking `total` bytes onto a disk with `livre` bytes free (a reserve of
// 16 MB is kept), empty when they fit.
QString problemaEspacoPacote(qint64 total, qint64 livre);
// The free bytes of the disk that holds a folder (tests may replace it).
std::function<qint64(const QString&)>& espacoLivrePacote();

// The folder a package opens from: its "_tavu" folder. When that folder already holds files
// (the package was unpacked before, and work may have been saved there) the user is asked
// through the asker: open that folder (`desempacotar` false), unpack into a new numbered
// folder, or cancel (empty result).
QString pastaParaPacote(QWidget* pai, const QString& pacote, bool* desempacotar);

// Unpacks `pacote` into `pasta` with the archive tool: the members are listed and checked
// first (kinds, names, and their summed sizes against the free disk space), then unpacked
// while a progress box counts them (its Cancel ends the tool). `pasta` must be missing or
// empty: a folder that holds anything is never unpacked over. The members get the user's
// default permissions (no setuid, setgid or sticky bit, nothing writable by others). True
// only when the tool ended normally with status 0; otherwise `erro` says why (empty after a
// cancel) and the folder holds nothing of the package (one created here is removed).
bool desempacotarPacote(QWidget* pai, const QString& pacote, const QString& pasta, QString* erro);
