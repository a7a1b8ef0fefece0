// Packing the open study's project folder as a study package (".tzip", a tar archive).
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

// The package path for a project folder and a patient name.
QString caminhoPacoteTzip(const QString& pastaProjeto, const QString& paciente);
// The archive tool's arguments that pack `pastaProjeto` into `pacote`.
QStringList argumentosTzip(const QString& pastaProjeto, const QString& pacote);
// The archive tool ("tar" unless a test set another program).
QString& programaArquivador();

// Starts packing (the process is a child of `pai`); returns the started process.
QProcess* gerarTzip(QObject* pai, const QString& pastaProjeto, const QString& paciente);
