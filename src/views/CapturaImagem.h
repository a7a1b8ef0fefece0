#pragma once
// Pictures of the views: turning a captured render window into a saved (or printed) picture,
// and the real-size capture that sizes a window so that one world millimetre becomes k
// millimetres at 96 dots per inch and stores the picture at k * 96 dots per inch.
//
// A picture that could not be written is never added to the gallery: the writers report
// whether the file was written, and `concluirImagem` either adds it to the study's gallery
// or tells the user.
#include <QImage>
#include <QString>

class CCaixaRecorte;
class vtkImageData;
class vtkRenderWindow;
class vtkRenderer;

// The picture of a captured window image (three 8-bit components, row 0 at the bottom):
// a 32-bit RGB QImage, row 0 at the top.
QImage imagemDaCaptura(vtkImageData* captura);

// Writes the captured image as a picture (format from the last three characters of the name,
// quality 95, dots per metre from `dpi`); a name containing "3d" (any case) is cut to its
// content (everything but pure black, unless the setting "cortarPorCor" is "N") without the
// whole-picture switch. The name "imprimir" prints the picture instead. The sharpening values
// are accepted from the callers and not applied. True when the file was written (or the
// picture handed to the printer dialog); false when nothing was written.
bool capturarJanelaRender(vtkImageData* captura, const char* arquivo, int dpi, int quantidade, double raio,
                          bool imagemInteira);
bool salvarCaptura(vtkImageData* captura, const char* arquivo, int dpi);
bool salvarCaptura(vtkImageData* captura, const char* arquivo, int dpi, int quantidade, double raio);
// Prints through the printer dialog.
void imprimirImagem(const QImage& imagem);

// After a picture of the views: a written picture goes to the open study's gallery (the
// listener's addGaleria; a print is no file and is not listed), one that was not written is
// told to the user naming the file. Returns `gravada`.
bool concluirImagem(bool gravada, const QString& arquivo);
// Tells the user (the listener's message, else the log) that a picture, or with `video` a
// video, was not written, naming the file and the reason when there is one. Returns false.
bool avisarNaoGravado(const QString& arquivo, bool video = false, const QString& motivo = QString());
// How many pictures and videos were told as not written so far (a caller that writes a
// series compares it before and after each picture).
int contagemNaoGravados();

// Pixels for a length in millimetres at 96 dots per inch, to the nearest integer.
int pixelsPorMilimetros(double milimetros);
// Sharpening amount handed to the writer by a capture at resolution factor k.
int quantidadeNitidezCaptura(int k, int quantidade);
