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
// anything to fetch. Names that would leave pastaDestino are refused. True when every
// listed file is there afterwards (already present or downloaded); otherwise *motivo (may
// be null) says, in the user's words, why the last file that failed did not arrive. The
// dialog's Cancel, a server that does not answer or trickles end the whole run at once.
bool baixarArquivosComProgresso(const CListaArquivosServidor& lista, const QString& id,
                                const QString& pastaDestino, const QString& subpasta = QString(),
                                QWidget* pai = nullptr, QString* motivo = nullptr);

// The local path of a listed file under pastaDestino ("//" folded, ".deploy" removed), or
// an empty text when the name would leave the folder ("..", a drive letter, a backslash
// path or any other name that resolves outside it).
QString caminhoLocalServidor(const QString& pastaDestino, const QString& nome);
// The part of that rule that looks at the name alone: false for a backslash, a colon, a
// zero character or a ".." component.
bool nomeServidorPermitido(const QString& nome);

// The weekly download of an application's data files (forced: now, with a fresh list).
// True when the file list was fetched and every listed file is there (also when the week
// has not passed and nothing was asked).
bool baixarArquivosDados(const QString& id, bool forcado);
bool baixarArquivosDados(const std::string& id, bool forcado);
bool baixarArquivosDados(const char* id, bool forcado);
// The data downloads of the program's start: the program's own files (unless an earlier
// start left the setting "tryDownload" marked, which the start window then asks about) and
// those of "pludex". Both together wait on the network no longer than one small reply's
// deadline (CUrlDownload::prazoPequeno); what did not arrive comes at a later start.
void baixarArquivosDadosInicio();
// A forced download of the id's data files into another folder (the data folder layout
// below it); true when the list was fetched and every file arrived.
bool baixarArquivosDadosEm(const QString& id, const QString& pastaDestino);

// Replaces one data file (name relative to the data folder, ending ".deploy") by the
// server's copy, keeping the previous one as ".old". A failed download changes nothing
// and gives false.
bool atualizarArquivoDados(const QString& nome);

// The three preset files of the realistic renderer; true when all three were replaced.
bool baixarPresetsRealistic();

// The runtime files of the application folder (only from a trusted https origin).
void baixarArquivosRuntime();

// The tutorial video list of the UI language, downloaded when missing.
QList<CVideoTutorial> carregarListaVideos();
