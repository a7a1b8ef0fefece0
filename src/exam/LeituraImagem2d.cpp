/*
 * Loads a PNG or JPEG through VTK and, separately, derives millimetres per pixel from an image's
 * stored horizontal resolution.
 */
#include "LeituraImagem2d.h"

#include <QImageReader>
#include <QString>

#include <vtkJPEGReader.h>
#include <vtkPNGReader.h>

vtkSmartPointer<vtkImageReader2> lerImagem2d(const char* caminho)
{
    if (!caminho)
        return nullptr;
    vtkSmartPointer<vtkImageReader2> leitor;
    if (QString::fromLatin1(caminho).toLower().endsWith(QLatin1String(".png")))
        leitor = vtkSmartPointer<vtkPNGReader>::New();
    else
        leitor = vtkSmartPointer<vtkJPEGReader>::New();
    // The extension alone chose the reader, so a file whose content does not match it gives null
    // here.
    if (!leitor->CanReadFile(caminho))
        return nullptr;
    leitor->SetFileName(caminho);
    leitor->Update();
    return leitor;
}

double escalaPelaResolucao(const QString& caminho)
{
    QImageReader leitor(caminho);
    const QImage imagem = leitor.read();
    if (imagem.isNull() || imagem.dotsPerMeterX() <= 0)
        return 1.0;
    // 3937 dots per metre (100 dpi) give 0.254 mm per pixel.
    return 1000.0 / imagem.dotsPerMeterX();
}
