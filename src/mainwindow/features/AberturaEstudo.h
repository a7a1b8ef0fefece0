// The decisions of the study-opening road that do not need a window: how a picked or given
// path becomes the path to open, the open mode by extension, the study type chosen in the
// open-study dialog, its path checks, the age text of the patient bar and the scanner's
// default 2-D filter. The main window's slots (abrirG, abrirPastaBln, setDadosPacTB) call
// them; tests call them directly.
#pragma once

#include <QString>
#include <QStringList>

class CConjuntoCortes;
class CFiltro2d;

// Path resolution of the one-parameter abrirG: backslashes become slashes; a folder is
// replaced by its project file ("<folder>_imagens/*.cef" or "<folder>/*.cef"); a ".cef" or
// ".plan" path (any case) becomes the volume file of its folder (else the folder cut before
// its last "_"). When no project file was involved the path is returned exactly as given.
QString resolverCaminhoEstudo(const QString& arq);

// 1 for a mesh (".stl", ".obj", ".ply", ".wrl"), 2 for a picture (".jpg", ".png"), else 0;
// any letter case.
int modoAberturaDoCaminho(const QString& caminho);

// The extensions that open as themselves in the open-study dialog, in order.
const QStringList& extensoesArquivoProprio();

// The folder part of a chosen path is too long: its last '/' or '\' stands past index 197.
bool pastaLongaDemais(const QString& caminho);
// The path holds one of the accented letters that draw the warning.
bool caminhoComAcentos(const QString& caminho);

// What the open-study dialog opens for "actionAbrir_DICOM" / "btnAbrir".
struct EscolhaEstudo
{
    QString caminho;       // the path handed to abrirG
    int tipo = 0;          // the study type
    bool resolver = false; // true: the one-parameter abrirG (path resolution), else abrirG(caminho, tipo)
    bool dicomComprimido = false;
    // The chosen file when its folder is opened as a DICOM study (its series is read, and
    // damaged files beside it may be left out); empty otherwise.
    QString arquivoDicom;
};
// `escolhido` is the chosen file; `estudoNovo` is true when its folder holds no
// "paciente.cef"; `dicomDireto` answers the direct-read DICOM test for the file (asked only
// for a new study whose file is neither a slice series, a volume nor one of the files that
// open as themselves: a mesh, picture or project file is known by its extension first).
EscolhaEstudo escolherEstudo(const QString& escolhido, bool estudoNovo, bool (*dicomDireto)(const QString&));
// The default DICOM test (podeLerDicomDireto).
bool testeDicomDireto(const QString& arquivo);

// The age text "34a 5m" / "34y 5m" from two "dd/MM/yyyy" dates; empty when a date is not
// 10 characters or not a date, when the exam precedes the birth, or the age is 0 or over
// 100 years.
QString textoIdade(const QString& dataNasc, const QString& dataAtend, bool portugues);
// The text of the patient bar.
QString textoBarraPaciente(const QString& clinica, const QString& nome, const QString& indicacao,
                           const QString& idade);

// "filtros/<scanner>/Padrao_<spacing>.f2d" under the data folder (both parts as one safe
// file-name component each).
QString caminhoFiltroPadraoAparelho(const QString& aparelho, const QString& espacamento);
// "filtros/Padrao-<scanner>.f2d" under the data folder.
QString caminhoFiltroPadraoAntigo(const QString& aparelho);
// "filtros/<nomeFiltro2d>" under the data folder (scanner folder and field-of-view file);
// a component that could leave the folder is made one safe file-name component.
QString caminhoFiltroEstudo(const QString& nomeFiltro2d);

// The study's 2-D display filter: read from "filtros/<nomeFiltro2d>" when it exists,
// otherwise made from the slice views' settings, replaced by the scanner default when one
// exists (second record's slab 12), and written there. Its first record is applied to the
// slice views. `criado` (optional) tells whether the file was made now.
CFiltro2d* prepararFiltro2dEstudo(CConjuntoCortes* cortes, const QString& nomeFiltro2d, const QString& aparelho,
                                  const QString& espacamento, const QString& aparelhoProjeto, bool* criado);
