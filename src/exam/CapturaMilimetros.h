#pragma once
// Pictures of a render window at a size in millimetres, and the cross-section video.
class CCaixaRecorte;
class vtkRenderWindow;
class vtkRenderer;

// Real-size capture framed by the crop box: height (y2 - y1) * k, width (x2 - x1) * k (or
// (z2 - z1) * k when that is 0).
void exportarTamanhoReal(const char* arquivo, int k, vtkRenderWindow* janela, vtkRenderer* renderer,
                         const CCaixaRecorte* caixa, int quantidade, double raio);
// Resizes the window to the millimetre size at 96 dots per inch, frames the camera (to
// `limites` when given, else the visible props), saves the picture at k * 96 dots per inch,
// then restores window and camera and reports the picture (`concluirImagem`). A size below
// one pixel shows "Cropping error!" and captures nothing.
void capturarJanelaEmMilimetros(const char* arquivo, int k, vtkRenderWindow* janela, vtkRenderer* renderer,
                                int quantidade, double raio, double alturaMm, double larguraMm,
                                const double* limites);
