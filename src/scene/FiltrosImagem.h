#pragma once
// Image filters outside the view pipelines: an unsharp mask and a region growing on a volume
// (ITK, on a float copy of the image, the result cast back to the input's scalar type), and
// the sharpening of a render window's finished picture with a small convolution of our own.
#include <QImage>
#include <QRect>
#include <QVector>

class vtkImageData;
class vtkRenderWindow;

// Square kernel of odd size n = 2r + 1, stored row by row: element (column j, row i) at
// j + i * n.
struct MatrizKernel
{
    int tamanho = 0;
    QVector<double> valores;
    double em(int coluna, int linha) const { return valores[coluna + linha * tamanho]; }
};

// ITK unsharp mask of `entrada` into `saida` (same scalar type as the input).
void aplicarUnsharp(vtkImageData* entrada, vtkImageData* saida, double quantidade, double sigma, double limiar,
                    bool limitar);
// Grows the region connected to the seed (grid indices after truncation) whose values lie
// in -1024..-999: it becomes -200, every other voxel 0.
void crescimentoRegiao(vtkImageData* entrada, vtkImageData* saida, double x, double y, double z);

// Kernel radius for a sigma: max(1, trunc(2 sigma) - 1).
int raioKernel(double sigma);
// Normalised Gaussian of radius r.
MatrizKernel kernelGaussiano(int raio, double sigma);
// -amount * Gaussian, with 1 + amount added at the centre: sums to 1.
MatrizKernel kernelNitidez(int raio, double sigma, double quantidade);
// The picture with r pixels added on every side, repeating the nearest edge pixel.
QImage expandirBordas(const QImage& imagem, int raio);
// Convolves the pixels of `retangulo` (both ends included) of the picture with the kernel.
void convoluirImagem(QImage& imagem, const QRect& retangulo, const MatrizKernel& kernel);
// The kernel applied around (px, py) of the padded picture: opaque, each component clamped.
QRgb pixelConvoluido(const QImage& expandida, const MatrizKernel& kernel, int px, int py);
// Sharpens a picture in place with the sharpening kernel of the sigma and amount.
void afiarImagem(QImage& imagem, double quantidade, double sigma);

// Sharpens the window's back buffer and, with `mostrar`, shows the frame. A painter that
// sharpens during the window's own render passes false: the render shows the frame itself.
void nitidezJanela(vtkRenderWindow* janela, double quantidade, double sigma, bool mostrar = true);
