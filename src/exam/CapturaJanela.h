// Pictures of render windows: what a view shows, written as a JPEG file.
#pragma once

#include <QImage>
#include <QString>

class CControleExame;
class vtkImageData;
class vtkRenderWindow;

// A VTK picture of 8-bit RGB or RGBA (rows bottom-up) as an RGB picture, top row first; a
// null picture for any other kind.
QImage converterImagemVtk(vtkImageData* imagem);
// The frame `janela` drew last, read back as it stands: nothing is rendered. A null picture
// when the window has no size.
QImage lerJanelaImagem(vtkRenderWindow* janela);

// What `janela` shows, rendered at `escala` times its size (1 or more), as an RGB picture
// (top row first); a null picture when the window has no size.
QImage capturarJanelaImagem(vtkRenderWindow* janela, int escala);
// Renders `janela` at `escala` times its size (1 or more) and writes it to `arquivo` as a
// JPEG picture of that quality. The file is written beside the target and renamed over it
// once complete, so a failed write leaves an old file as it was. False when the window has
// no size or the file could not be written.
bool gravarJanelaJpeg(vtkRenderWindow* janela, const QString& arquivo, int escala, int qualidade = 95);

// Saves a JPEG picture of a view of the study: `tipo` 0 the 3-D view, otherwise the slice
// view of that kind; `modo` the magnification (2 normal, 4 high resolution: twice the
// window's size). Creates the project folder; the display profile's capture flag and
// magnification are set for the capture only. False when the view does not exist or
// nothing was written.
bool salvarImagemVista(CControleExame* exame, const char* nome, int tipo, int modo);
