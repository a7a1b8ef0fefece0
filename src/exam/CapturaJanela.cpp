/*
 * Turns what a render window shows into a QImage and, for a file, into a JPEG. Each path that
 * touches a window goes through `lerJanela`, which checks the size, draws if asked, and hands the
 * grabbed frame to `converterImagemVtk`. A null QImage is the one sign of failure passed along, so
 * callers test `isNull` and nothing else.
 */
#include "CapturaJanela.h"

#include <QImage>
#include "ArquivoGravacao.h"

#include <QSaveFile>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkWindowToImageFilter.h>

QImage converterImagemVtk(vtkImageData* imagem)
{
    if (!imagem || imagem->GetScalarType() != VTK_UNSIGNED_CHAR || imagem->GetNumberOfScalarComponents() < 3)
        return QImage();
    int dim[3];
    imagem->GetDimensions(dim);
    const int nc = imagem->GetNumberOfScalarComponents();
    if (dim[0] <= 0 || dim[1] <= 0)
        return QImage();
    QImage q(dim[0], dim[1], QImage::Format_RGB888);
    const auto* px = static_cast<const unsigned char*>(imagem->GetScalarPointer());
    for (int y = 0; y < dim[1]; ++y) {
        // VTK's rows run bottom to top.
        uchar* linha = q.scanLine(dim[1] - 1 - y);
        // The rows are taken as packed, `dim[0] * nc` bytes each; the widening to size_t comes
        // first so that a large picture does not overflow int.
        const unsigned char* s = px + static_cast<size_t>(y) * dim[0] * nc;
        for (int x = 0; x < dim[0]; ++x, s += nc) {
            linha[3 * x] = s[0];
            linha[3 * x + 1] = s[1];
            linha[3 * x + 2] = s[2];
        }
    }
    return q;
}

namespace
{
QImage lerJanela(vtkRenderWindow* janela, const int escala, const bool desenhar)
{
    if (!janela)
        return QImage();
    const int* tamanho = janela->GetSize();
    if (!tamanho || tamanho[0] <= 0 || tamanho[1] <= 0)
        return QImage();
    // At scale 1 the filter below does not render, so the frame must be drawn here; above 1 it
    // draws its own tiles.
    if (desenhar && escala <= 1)
        janela->Render();
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->SetScale(escala < 1 ? 1 : escala);
    // At the window's own size the frame is read as it was just drawn; a larger picture is
    // drawn again, in tiles.
    captura->SetShouldRerender(escala > 1);
    captura->SetInputBufferTypeToRGB();
    captura->ReadFrontBufferOff();
    captura->Update();
    return converterImagemVtk(captura->GetOutput());
}
} // namespace

QImage capturarJanelaImagem(vtkRenderWindow* janela, int escala)
{
    return lerJanela(janela, escala, true);
}

QImage lerJanelaImagem(vtkRenderWindow* janela)
{
    return lerJanela(janela, 1, false);
}

bool gravarJanelaJpeg(vtkRenderWindow* janela, const QString& arquivo, int escala, int qualidade)
{
    if (arquivo.isEmpty())
        return false;
    // The picture is taken before the file is opened, so a failed capture never touches the
    // target.
    const QImage q = capturarJanelaImagem(janela, escala);
    if (q.isNull())
        return false;
    ArquivoGravacao f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || !q.save(&f, "JPG", qualidade))
        return false;
    return f.commit();
}
