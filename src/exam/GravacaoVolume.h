// Writing volume files: the program's ".dvux" (compressed MetaImage, header and data in
// one file) and ".dfx" (VTK XML image data).
//
// The form follows the name, compared without regard to case: a name ending in ".dfx" or
// ".dfx.mha" is written as XML image data, any other as compressed MetaImage. A quality
// level from 1 to 8 shrinks the volume first (magnification (8 - level) / 10; level 8,
// whose factor would be 0, takes the smallest, 0.1); any other level writes it whole.
//
// substituirArquivoVolume writes to the name followed by ".mha" and only when that file
// was written completely (no library error, and a MetaImage file as long as its header
// says) puts it in place of the target with one atomic rename; otherwise the temporary
// file is removed and the old target is kept.
#pragma once

#include <QString>

class vtkImageData;

// The length a MetaImage file with its data inside must have (header plus the data size
// its header states: CompressedDataSize, or the raw size), with its DimSize in
// `dimensoes` (unused axes 1); -1 when the header cannot be read or the data lies in
// another file.
qint64 tamanhoEsperadoMetaImage(const QString& arquivo, int dimensoes[3]);

// Magnification of a quality level; 1 for levels outside 1..8.
double ampliacaoPorNivel(int nivel);

// For levels 1 to 8 `destino` receives a deep copy of `origem` resampled by the level's
// magnification on all axes; for other levels `destino` is left as it is. `origem` and
// `destino` may be the same image.
void reamostrarPorQualidade(vtkImageData* origem, vtkImageData* destino, int nivel);

// Writes the image, resampled by the level, in the form its name selects. True when the
// file was written completely.
bool salvarArquivoVolume(const char* nome, vtkImageData* imagem, int nivel);

// salvarArquivoVolume to nome + ".mha", then renamed over `nome` on success. True when
// the target now holds the new volume.
bool substituirArquivoVolume(const char* nome, vtkImageData* imagem, int nivel);
// Why this thread's last substituirArquivoVolume failed: the file and the system's cause
// ("<path>: File too large"); empty after a success.
QString ultimaFalhaVolume();

// The side file of a volume file: "<volume>.def", one JSON object in Qt's indented form with
// the head angles "ax", "ay", "az" of the project record when it was written, "Compactacao",
// and whether it holds the unprocessed volume ("original") and was cut to the crop box
// ("cortar"). The study opener reads it (CControleExame::lerArquivoDef).
QByteArray textoArquivoDef(double ax, double ay, double az, int compactacao, bool original, bool cortar);
// Writes textoArquivoDef beside `volume` (temporary file, then renamed). True when written.
bool gravarArquivoDef(const QString& volume, double ax, double ay, double az, int compactacao, bool original,
                      bool cortar);
