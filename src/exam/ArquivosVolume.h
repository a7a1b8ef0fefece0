// Reading a volume from one file chosen by its extension, and finding a study's project
// and volume files in a folder.
//
// The readers act on the current exam controller (CParametros::controleExame): the volume
// goes into its working volume `imagem` and its unprocessed copy `imagemOriginal`. A
// reader that accepted a file but could not make a whole volume of it returns false and
// leaves the reason in the controller's `erroLeitura`; a file that is not of the reader's
// kind returns false with `erroLeitura` empty, so the caller can try other ways.
//
// Extensions (any letter case): ".dvux" and ".dfx" (MetaImage first, then VTK XML image
// data), ".raw" and ".vol" (headered raw scanner volumes of fixed geometry), ".nrrd".
#pragma once

#include "NomeArquivoSeguro.h"

#include <QString>

class vtkAlgorithm;
class vtkImageData;

// Fixed geometry of ".raw" and ".vol" volumes.
struct GeometriaRaw
{
    int extensao[6] = {0, 503, 0, 500, 0, 499};
    double espacamento = 0.08;
    int cabecalho = 1870;   // bytes skipped at the start of the file
};

bool abrirVolumePorExtensao(const QString& caminho);
bool lerVolumeMetaImage(const QString& caminho);
bool lerVolumeXml(const QString& caminho);
bool lerVolumeNrrd(const QString& caminho);
bool lerVolumeRaw(const QString& caminho);
// lerVolumeRaw with another geometry (the fixed one is GeometriaRaw's defaults).
bool lerVolumeRawComGeometria(const QString& caminho, const GeometriaRaw& geometria);

// 3 when the first whitespace-delimited word of the file is a MetaImage header key
// ("NDims", "ObjectType", "TransformType", "ID", "ParentID", "BinaryData", "Comment",
// "AcquisitionDate", "Modality"), else 0 (also for a missing or empty file, and for a
// first word of 8000 characters or more).
int podeLerMetaImage(const char* caminho);

// Prints the string entries of the file's header dictionary as "key: value" lines on
// the standard output. Always true.
bool listarMetadados(const QString& caminho);

// Progress 0, shows the controller's progress dialog, processes pending events once.
void mostrarProgressoLeitura();
// Adds the controller's progress observer to the reader for progress, start and end.
void observarLeitor(vtkAlgorithm* leitor);

// The project file ("*.cef") of a study folder or of its "_imagens" folder; the folder
// itself when neither holds one.
QString procurarArquivoCef(const QString& pasta);
// The volume file of a study folder ("volume*.dvux", "volume*.dfx", "*.dct", "*.dfx" and
// "*." + extensao), preferring a name ending in "volume.dvux"; with none, the folder's last
// name cut before its last "_" when that folder exists ("X_imagens" gives X), else the folder.
QString procurarArquivoVolume(const QString& pasta, const QString& extensao);

// The "flip" value of the scanner's settings file "Filtros/<scanner>.ini" (group
// "Config") under the data folder; "1/2" when the file or the key is missing.
QString lerFlipAparelho(const QString& aparelho);


// Runs a reader and checks that it made a whole volume: no library error, points and
// scalars for every point. On failure the controller's `erroLeitura` gets a message
// naming `caminho`.
bool executarLeitor(vtkAlgorithm* leitor, const QString& caminho);
