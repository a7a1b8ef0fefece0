/*
 * Filters volumes through ITK and flat images through a convolution written here. Each volume
 * function converts the VTK image to an ITK float image, runs one filter and writes the result
 * back with the input's scalar type. The flat path builds a normalised Gaussian, turns it into a
 * sharpening kernel, pads the image by the kernel radius and convolves the pixels of a rectangle.
 * The window function sends a render window's pixels through that path and puts them back.
 */
#include "FiltrosImagem.h"

#include "PonteItkVtk.h"

#include <algorithm>
#include <cmath>
#include <itkConnectedThresholdImageFilter.h>
#include <itkImage.h>
#include <itkUnsharpMaskImageFilter.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkUnsignedCharArray.h>

void aplicarUnsharp(vtkImageData* entrada, vtkImageData* saida, double quantidade, double sigma, double limiar,
                    bool limitar)
{
    if (!entrada || !saida)
        return;
    auto imagem = ImagemItkFloat3d::New();
    vtkParaItk(entrada, imagem);
    using Filtro = itk::UnsharpMaskImageFilter<ImagemItkFloat3d, ImagemItkFloat3d, float>;
    auto filtro = Filtro::New();
    filtro->SetInput(imagem);
    filtro->SetNumberOfWorkUnits(100);
    filtro->SetAmount(static_cast<float>(quantidade));
    filtro->SetSigma(sigma);
    filtro->SetThreshold(static_cast<float>(limiar));
    filtro->SetClamp(limitar);
    filtro->Update();
    itkParaVtk(saida, entrada->GetScalarType(), filtro->GetOutput());
}

void crescimentoRegiao(vtkImageData* entrada, vtkImageData* saida, double x, double y, double z)
{
    if (!entrada || !saida)
        return;
    auto imagem = ImagemItkFloat3d::New();
    vtkParaItk(entrada, imagem);
    using Filtro = itk::ConnectedThresholdImageFilter<ImagemItkFloat3d, ImagemItkFloat3d>;
    auto filtro = Filtro::New();
    filtro->SetInput(imagem);
    ImagemItkFloat3d::IndexType semente;
    // The coordinates are voxel indices, not millimetres; the cast drops the fraction, so 12.9
    // gives 12.
    semente[0] = static_cast<itk::IndexValueType>(x);
    semente[1] = static_cast<itk::IndexValueType>(y);
    semente[2] = static_cast<itk::IndexValueType>(z);
    // A seed outside the image would make ITK throw; the region is then empty.
    if (imagem->GetLargestPossibleRegion().IsInside(semente))
        filtro->AddSeed(semente);
    // Voxels connected to the seed with values from -1024 to -999, both included, become -200; the
    // rest of the output is 0.
    filtro->SetReplaceValue(-200.0f);
    filtro->SetLower(-1024.0f);
    filtro->SetUpper(-999.0f);
    filtro->Update();
    itkParaVtk(saida, entrada->GetScalarType(), filtro->GetOutput());
}

int raioKernel(double sigma)
{
    // Sigma 3 gives radius 5; sigma 0.5 gives 0, raised to 1 so that the kernel still covers the
    // neighbours.
    return std::max(1, static_cast<int>(2.0 * sigma) - 1);
}

MatrizKernel kernelGaussiano(int raio, double sigma)
{
    MatrizKernel k;
    k.tamanho = 2 * raio + 1;
    k.valores.resize(k.tamanho * k.tamanho);
    double soma = 0.0;
    for (int i = 0; i < k.tamanho; ++i)
        for (int j = 0; j < k.tamanho; ++j) {
            const double v = std::exp(-((i - raio) * (i - raio) + (j - raio) * (j - raio)) / (2.0 * sigma * sigma));
            k.valores[j + i * k.tamanho] = v;
            soma += v;
        }
    // The square cuts off the Gaussian's tails, so dividing by the sum brings the weights to a
    // total of 1 and flat areas keep their brightness.
    for (double& v : k.valores)
        v /= soma;
    return k;
}

MatrizKernel kernelNitidez(int raio, double sigma, double quantidade)
{
    MatrizKernel k = kernelGaussiano(raio, sigma);
    for (double& v : k.valores)
        v *= -quantidade;
    // The result is (1 + quantidade) times the pixel minus quantidade times its blur. With 0.5 the
    // blur weights total -0.5 and the centre gains 1.5, so the total stays 1.
    k.valores[raio + raio * k.tamanho] += 1.0 + quantidade;
    return k;
}

QImage expandirBordas(const QImage& imagem, int raio)
{
    const int w = imagem.width(), h = imagem.height();
    QImage expandida(w + 2 * raio, h + 2 * raio, imagem.format());
    for (int i = 0; i < expandida.height(); ++i) {
        // Clamping repeats the border pixels outwards: with radius 2, padded rows 0, 1 and 2 all
        // copy source row 0.
        const int y = std::clamp(i - raio, 0, h - 1);
        for (int j = 0; j < expandida.width(); ++j)
            expandida.setPixel(j, i, imagem.pixel(std::clamp(j - raio, 0, w - 1), y));
    }
    return expandida;
}

QRgb pixelConvoluido(const QImage& expandida, const MatrizKernel& kernel, int px, int py)
{
    const int raio = (kernel.tamanho - 1) / 2;
    double r = 0.0, g = 0.0, b = 0.0;
    for (int i = 0; i < kernel.tamanho; ++i)
        for (int j = 0; j < kernel.tamanho; ++j) {
            const double k = kernel.em(j, i);
            // `px` and `py` are positions in the padded image, at least one radius from its edges,
            // so the window stays inside it.
            const QRgb p = expandida.pixel(px + j - raio, py + i - raio);
            r += k * qRed(p) / 255.0;
            g += k * qGreen(p) / 255.0;
            b += k * qBlue(p) / 255.0;
        }
    // Sharpening can push a sum below 0 or above 1, so it is clamped before scaling; the cast
    // truncates, so 0.5 gives 127. The resulting pixel is opaque whatever the source alpha was.
    auto byte = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0); };
    return qRgb(byte(r), byte(g), byte(b));
}

void convoluirImagem(QImage& imagem, const QRect& retangulo, const MatrizKernel& kernel)
{
    if (imagem.isNull() || kernel.tamanho <= 0)
        return;
    const int raio = (kernel.tamanho - 1) / 2;
    // Reading from a padded copy lets the result be written into `imagem` in place without changed
    // pixels feeding their neighbours.
    const QImage expandida = expandirBordas(imagem, raio);
    const QRect area = retangulo.intersected(imagem.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            imagem.setPixel(x, y, pixelConvoluido(expandida, kernel, x + raio, y + raio));
}

void afiarImagem(QImage& imagem, double quantidade, double sigma)
{
    const int raio = raioKernel(sigma);
    convoluirImagem(imagem, imagem.rect(), kernelNitidez(raio, sigma, quantidade));
}

void nitidezJanela(vtkRenderWindow* janela, double quantidade, double sigma, bool mostrar)
{
    if (!janela)
        return;
    const int* tamanho = janela->GetSize();
    const int w = tamanho[0], h = tamanho[1];
    if (w <= 0 || h <= 0)
        return;
    vtkNew<vtkUnsignedCharArray> bytes;
    // The 0 before `bytes` selects the back buffer, so the frame must already be rendered there.
    if (janela->GetRGBACharPixelData(0, 0, w - 1, h - 1, 0, bytes) != 1 || bytes->GetNumberOfTuples() < w * h)
        return;
    unsigned char* p = bytes->GetPointer(0);
    // This format has the same R, G, B, A byte order as the window data. VTK's rows start at the
    // bottom, so the image is upside down here, which is harmless because the kernel is symmetric.
    QImage imagem(w, h, QImage::Format_RGBA8888);
    for (int i = 0; i < h; ++i)
        std::copy(p + static_cast<size_t>(i) * w * 4, p + static_cast<size_t>(i + 1) * w * 4, imagem.scanLine(i));
    afiarImagem(imagem, quantidade, sigma);
    for (int i = 0; i < h; ++i)
        std::copy(imagem.constScanLine(i), imagem.constScanLine(i) + static_cast<size_t>(w) * 4,
                  p + static_cast<size_t>(i) * w * 4);
    // The pixels return to the back buffer without blending; they reach the screen only when the
    // buffers are swapped, which `mostrar` requests here.
    janela->SetRGBACharPixelData(0, 0, w - 1, h - 1, bytes, 0, 0);
    if (mostrar)
        janela->Frame();
}
