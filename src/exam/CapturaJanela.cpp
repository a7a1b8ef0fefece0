#include "CapturaJanela.h"

#include <QImage>
#include <QSaveFile>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkWindowToImageFilter.h>

QImage capturarJanelaImagem(vtkRenderWindow* janela, int escala)
{
    if (!janela)
        return QImage();
    const int* tamanho = janela->GetSize();
    if (!tamanho || tamanho[0] <= 0 || tamanho[1] <= 0)
        return QImage();
    janela->Render();
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->SetScale(escala < 1 ? 1 : escala);
    captura->SetInputBufferTypeToRGB();
    captura->ReadFrontBufferOff();
    captura->Update();
    vtkImageData* img = captura->GetOutput();
    int dim[3];
    img->GetDimensions(dim);
    const int nc = img->GetNumberOfScalarComponents();
    if (dim[0] <= 0 || dim[1] <= 0 || nc < 3)
        return QImage();
    QImage q(dim[0], dim[1], QImage::Format_RGB888);
    const auto* px = static_cast<const unsigned char*>(img->GetScalarPointer());
    for (int y = 0; y < dim[1]; ++y) {
        // VTK's rows run bottom to top.
        uchar* linha = q.scanLine(dim[1] - 1 - y);
        const unsigned char* s = px + static_cast<size_t>(y) * dim[0] * nc;
        for (int x = 0; x < dim[0]; ++x, s += nc) {
            linha[3 * x] = s[0];
            linha[3 * x + 1] = s[1];
            linha[3 * x + 2] = s[2];
        }
    }
    return q;
}

bool gravarJanelaJpeg(vtkRenderWindow* janela, const QString& arquivo, int escala, int qualidade)
{
    if (arquivo.isEmpty())
        return false;
    const QImage q = capturarJanelaImagem(janela, escala);
    if (q.isNull())
        return false;
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || !q.save(&f, "JPG", qualidade))
        return false;
    return f.commit();
}
