// Reading a DICOM study (a folder of slices or a single file) into the current exam
// controller.
//
// A classification of the folder chooses the way: the fast read, the safe read (one series
// picked by the user, rows as stored, slices from the lowest position up, flipped by the
// scanner's "flip" setting) or, for folders whose pixel data is compressed in JPEG
// lossless, JPEG 2000 lossless or that carry a gantry tilt, conversion. Conversion happens
// in memory and never rewrites the user's folder: the reader (CLeitorDicomRapido) decodes
// every compressed transfer syntax itself and resamples a sheared (gantry-tilted) stack
// onto a regular grid; without conversion such a stack is refused, never opened sheared.
// The user can overrule the choice in a box that shows when the previous open of the same
// path did not finish or when the start window asked for it.
//
// Every header is parsed once (CCabecalhoDicom, which proves the file's structure before
// anything else reads it); classification, series scan and reading share the result.
//
// Classification flags (appended to one text): "force;" (a "*.force" file), "series;"
// (more than one series), "invalido;" (transfer syntax 1.2.840.10008.1.2.4.70, .57 or
// .90), "gantry" (a non-empty Gantry/Detector Tilt), "black;" (scanner text containing
// "Acteon", "CS 8100 3D" or "Emotion", any case; once per name).
//
// Every read that yields no volume or an incomplete one fails: the functions return false
// and leave the reason in the controller's `erroLeitura`.
#pragma once

#include <QString>

#include <thread>

class CControleExame;
class vtkImageData;

// `examinado`: the file the user picked in the folder; its own transfer syntax, tilt and
// scanner decide, and the folder's other series do not count (only its series is read).
QString classificarPastaDicom(const QString& pasta, const QString& examinado = QString());

// Parses the headers of a DICOM folder's files into the shared header cache on other threads
// while the caller goes on (the program builds its main window meanwhile), so that the
// opening of that folder finds them parsed. Nothing for a file or a folder without files.
// `esperar` (and the destructor) waits for the parse to end.
class PreLeituraCabecalhosDicom
{
public:
    explicit PreLeituraCabecalhosDicom(const QString& caminho);
    ~PreLeituraCabecalhosDicom() { esperar(); }
    PreLeituraCabecalhosDicom(const PreLeituraCabecalhosDicom&) = delete;
    PreLeituraCabecalhosDicom& operator=(const PreLeituraCabecalhosDicom&) = delete;
    void esperar();

private:
    std::thread leitura;
};

// True when the file parses as DICOM and its transfer syntax is none of the three of
// "invalido;". A file that does not parse writes "Failed to read: <file>" to stderr.
bool podeLerDicomDireto(const char* arquivo);

// Empty when the file is a DICOM file (whatever its transfer syntax); otherwise the file's
// name and why it is not, for refusing a picked file by its own name.
QString motivoNaoDicom(const QString& arquivo);

// True when the file parses and holds a non-empty (0018,1120).
bool lerInclinacaoGantry(const QString& arquivo);

// abrirDicom into a new image; on success the controller's `imagem` takes it and
// `imagemOriginal` gets a copy.
bool abrirDicomNoExame(const QString& caminho, bool inverter);

// The reading procedure: classification, optional choice box, "UltimoAberto", then the
// safe or the fast read. False on a cancel (erroLeitura empty) or a failed read.
bool abrirDicom(const QString& caminho, bool inverter, vtkImageData* destino);

// Safe-mode reading of one series of a folder (the user picks one when there are
// several): rows as stored, slices from the lowest position up.
bool lerSerieDicomItk(vtkImageData* destino, const char* pasta);

// A DICOM path as one volume: a file on its own (a multi-frame file gives all its frames),
// a folder as its first series; rows as stored, placed at the first slice's Image
// Position with the image's directions.
bool lerDicomArquivoUnico(vtkImageData* destino, const char* caminho);

// The range of the picture's values in `faixa`: the voxels' values without those the reader
// named as no picture (CLeitorDicomRapido::kValoresForaDaImagem: padding outside the field of
// view, below air in a CT), so that a window taken from it shows the tissues as the same
// image without padding. The whole range when nothing is left out or nothing else remains;
// false for an image without voxels.
bool faixaValoresImagem(vtkImageData* imagem, double faixa[2]);

// Flips the image in place about `eixo1` (0 x, 1 y, 2 z) and then, when `eixo2` is not 0,
// about `eixo2`; extent, spacing and origin stay.
void espelharImagem(CControleExame* controle, int eixo1, int eixo2, vtkImageData* imagem);

// The texts of the scanner test: Manufacturer's Model Name (0008,1090), or Manufacturer
// (0008,0070) when the model name is empty.
QString textoAparelhoDicom(const QString& arquivo);

// Names the scanner of the open study (CParametros::controleExame): reads the first file
// of the study folder ("*.dcm", else "*", else "*.*") and stores the first five letters of
// its model name (0008,1090), else of its manufacturer (0008,0070), in lower case and made
// one safe file-name component, as the project record's `aparelho`. A folder without
// files or a first file that is not readable DICOM leaves `aparelho` as it was.
void identificarAparelho();

// Whether a study can be read, decided from its headers only, before the open study is
// closed for it (the program restarts to open a second study): empty when it looks
// readable, otherwise why not, naming the file. `tipo` is the study type of the open
// dialog (1 TIFF series, 2 BMP series, 3 compressed DICOM folder, 4-6 raw and NRRD
// volumes, 0 anything else); `escolhido` the DICOM file picked in the folder, if any. A
// DICOM folder of several series without a picked file is left to the reader (its
// series chooser decides).
QString problemaEstudoAntesDeAbrir(const QString& caminho, int tipo, const QString& escolhido);
