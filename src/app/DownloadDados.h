#pragma once
// Data files fetched from the maker's servers instead of shipped: server file lists (cached
// in the data folder), downloads of the listed files with a progress dialog, the weekly
// download of an application's data files, safe replacement of a single data file, the
// realistic renderer's presets, the runtime files of the application folder and the
// tutorial video list. Everything runs on the GUI thread through the functions of Http.h.
#include "CArquivoServidor.h"
#include "CListaArquivosServidor.h"
#include "CVideoTutorial.h"

#include <QList>
#include <QString>

#include <string>

class QWidget;
class QXmlStreamReader;

// Fetches (at most daily, always for "cursos" and "exemplos") and reads the file list n of
// an application or folder id into lista. A failed fetch leaves lista as it was.
void sincronizarPastaServidor(CListaArquivosServidor& lista, int n, const QString& id,
                              const QString& subpasta = QString());

// Reads one "file" entry; the reader stands on its start element.
CArquivoServidor lerArquivoServidor(CListaArquivosServidor& lista, QXmlStreamReader& leitor);

// Downloads the files of the list that are missing under pastaDestino (for "cursos" and
// "exemplos" also those whose size or date differ), with a progress dialog when there is
// anything to fetch. Names that would leave pastaDestino are refused.
void baixarArquivosComProgresso(const CListaArquivosServidor& lista, const QString& id,
                                const QString& pastaDestino, const QString& subpasta = QString(),
                                QWidget* pai = nullptr);

// The local path of a listed file under pastaDestino ("//" folded, ".deploy" removed), or
// an empty text when the name would leave the folder ("..", a drive letter, a backslash
// path or any other name that resolves outside it).
QString caminhoLocalServidor(const QString& pastaDestino, const QString& nome);

// The weekly download of an application's data files (forced: now, with a fresh list).
void baixarArquivosDados(const QString& id, bool forcado);
void baixarArquivosDados(const std::string& id, bool forcado);
void baixarArquivosDados(const char* id, bool forcado);

// Replaces one data file (name relative to the data folder, ending ".deploy") by the
// server's copy, keeping the previous one as ".old". A failed download changes nothing.
void atualizarArquivoDados(const QString& nome);

// The three preset files of the realistic renderer.
void baixarPresetsRealistic();

// The runtime files of the application folder (only from a trusted https origin).
void baixarArquivosRuntime();

// The tutorial video list of the UI language, downloaded when missing.
QList<CVideoTutorial> carregarListaVideos();
