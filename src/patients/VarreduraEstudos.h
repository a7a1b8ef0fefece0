// VarreduraEstudos: the studies that lie below a folder of this workstation, as the start
// window lists them (its patient table and its study galleries).
//
// Plain functions over the file system, without widgets: the start window runs them on a
// worker thread and shows what they return. Each takes an optional cancel flag, tested
// between folders, and then returns what it found so far.
//
// Study folder layout: F/paciente.cef (project record) or F/*.dcm (DICOM without project);
// thumbnails F_imagens/fs.jpg, F_imagens/inicio.png, F/fs.jpg, F/inicio.png, else the data
// folder's img/ffr.jpg; folders named "bk" are backups and never entered.
#pragma once

#include <QDate>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

class CacheNomesPasta;
class CProjeto;

// One study folder of the patient table: its representative file (the first "*.cef" or
// "*.dcm" by name, without letter case) and its path (no trailing '/').
struct EntradaEstudo
{
    QString arquivo;
    QString pasta;
};

// One row of the patient table.
struct LinhaPaciente
{
    qint32 numero = 0;
    QString nome;
    QString indicacao;
    QDate data;
    QString pasta;
};

// Every study folder below `pasta` (which ends with '/'), at every depth, also below a
// folder that was listed; a sub-folder named exactly "bk" is not entered, a folder reached
// twice through links is walked once. Ordered by file name and path joined with ';',
// without letter case.
QVector<EntradaEstudo> procurarEstudos(const QString& pasta, const std::atomic_bool* cancelado = nullptr);

// The row of an entry; false for an entry below a backup folder ("/bk/" in any case).
// A ".cef" entry reads the folder's project record, a ".dcm" entry the DICOM file's patient
// tags; an unreadable file leaves the defaults. An empty name becomes the folder path.
bool lerLinhaPaciente(const EntradaEstudo& entrada, LinhaPaciente* linha);

// Whether a row stays under the name filter (empty: every row; else the name contains it,
// without letter case).
bool passaFiltroNome(const LinhaPaciente& linha, const QString& filtro);

// The sort key of a gallery folder: its path split at blanks, the words "0" to "9" and
// "3a" with a leading "0", each word followed by one blank ("Aula 2" before "Aula 10").
QString chaveOrdenacao(const QString& caminho);

// Every folder below `pasta` (not the folder itself; hidden entries passed over) that holds
// a project file "paciente.cef", ordered by key and path joined with ';', without letter case.
QStringList procurarPastasProjeto(const QString& pasta, const std::atomic_bool* cancelado = nullptr);

// The thumbnail of a study folder F: the first of F_imagens/fs.jpg, F_imagens/inicio.png,
// F/fs.jpg, F/inicio.png that exists (names matched without letter case), else the data
// folder's img/ffr.jpg whether it exists or not. `cache` (may be null) keeps folder listings
// across calls.
QString miniaturaEstudo(const QString& pasta, CacheNomesPasta* cache = nullptr);

// The three lines of a study tile: patient name (the whole name the record's text stands
// for, else `nomePadrao`), the attendance date in
// the date format `formatoData` (empty when not a valid date) and the indication, joined
// by CR LF.
QString textoItemEstudo(const CProjeto& projeto, const QString& nomePadrao, const QString& formatoData);

// Reads the project record of a study folder F: "F_imagens/paciente.cef" when it exists,
// else "F/paciente.cef" (names matched without letter case); a missing or short file leaves
// the record as it was.
// With `nomeDoPlano`, the patient's whole name comes from the study's plan
// ("paciente.plan" beside the record) when the record holds that name's Latin-1 form.
void lerProjetoEstudo(const QString& pasta, CProjeto* projeto, CacheNomesPasta* cache = nullptr,
                      bool nomeDoPlano = false);
// The patient's name as the plan file keeps it (element "paciente" of "projeto"); empty
// when the file has none or cannot be read.
QString nomePacientePlano(const QString& arquivoPlano);

// A thumbnail picture read to fit `tamanho` (JPEG decodes scaled, much faster than whole);
// a null picture when the file is missing or not a picture. Safe on a worker thread.
QImage lerMiniatura(const QString& arquivo, const QSize& tamanho);
