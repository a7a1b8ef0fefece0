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

class QObject;
class QProcess;
class QWidget;

// The package path for a project folder and a patient name.
QString caminhoPacoteTzip(const QString& pastaProjeto, const QString& paciente);
// The archive tool's arguments that pack `pastaProjeto` into `pacote`.
QStringList argumentosTzip(const QString& pastaProjeto, const QString& pacote);
// The archive tool ("tar" unless a test set another program).
QString& programaArquivador();

// Starts packing (the process is a child of `pai`); returns the started process.
QProcess* gerarTzip(QObject* pai, const QString& pastaProjeto, const QString& paciente);

// The folder a package unpacks into: the package path with ".tzip" and ".zip" replaced by
// "_tavu" (an upper-case extension is replaced the same way).
QString pastaDesempacotar(const QString& pacote);

// The problem of a package's member list, empty when every member may be unpacked:
// `nomes` are the member names (one per line of "tar -tf"), `tipos` the first character of
// each line of "tar -tvf" (regular file '-' or folder 'd'). Absolute names, ".." components,
// links, devices and any other kind are refused.
QString problemaMembrosPacote(const QStringList& nomes, const QString& tipos);

// Unpacks `pacote` into `pasta` with the archive tool: the members are listed and checked
// first, then unpacked while a progress box counts them (its Cancel ends the tool). True
// only when the tool ended normally with status 0; otherwise `erro` says why (empty after a
// cancel) and nothing of the folder may be opened.
bool desempacotarPacote(QWidget* pai, const QString& pacote, const QString& pasta, QString* erro);
