/*
 * Loads a flat picture through a VTK reader, and separately derives a pixel size through Qt. The
 * load goes from choosing the reader to checking the header's size against free memory, and only
 * then to decoding.
 */
#include "LeituraImagem2d.h"

#include "LimitesLeitura.h"

#include <QFile>
#include <QImageReader>
#include <QString>

#include <algorithm>

#include <vtkImageData.h>
#include <vtkJPEGReader.h>
#include <vtkPNGReader.h>

vtkSmartPointer<vtkImageReader2> lerImagem2d(const char* caminho)
{
    if (!caminho)
        return nullptr;
    vtkSmartPointer<vtkImageReader2> leitor;
    if (QFile::decodeName(caminho).toLower().endsWith(QLatin1String(".png")))
        leitor = vtkSmartPointer<vtkPNGReader>::New();
    else
        leitor = vtkSmartPointer<vtkJPEGReader>::New();
    if (!leitor->CanReadFile(caminho))
        return nullptr;
    leitor->SetFileName(caminho);
    // The picture's size is checked before its pixels are allocated; a reader's exception
    // or error refuses the picture.
    try {
        leitor->UpdateInformation();
        int e[6];
        leitor->GetDataExtent(e);
        // Eight bytes per component is the widest scalar, so the estimate does not fall short for
        // narrower ones. A 1000 x 800 picture with 3 components counts as 19,200,000 bytes.
        const qint64 bytes = produtoSeguro({qint64(e[1]) - e[0] + 1, qint64(e[3]) - e[2] + 1, qint64(e[5]) - e[4] + 1,
                                            qint64(std::max(1, leitor->GetNumberOfScalarComponents())), 8});
        if (e[1] < e[0] || e[3] < e[2] || !excedeMemoria(bytes).isEmpty())
            return nullptr;
        leitor->Update();
    } catch (...) {
        return nullptr;
    }
    // A decode can fail without throwing, so the output must hold points and scalars before the
    // reader is handed out.
    vtkImageData* saida = leitor->GetOutput();
    if (!saida || saida->GetNumberOfPoints() <= 0 || !saida->GetScalarPointer())
        return nullptr;
    return leitor;
}

double escalaPelaResolucao(const QString& caminho)
{
    QImageReader leitor(caminho);
    const QImage imagem = leitor.read();
    if (imagem.isNull() || imagem.dotsPerMeterX() <= 0)
        return 1.0;
    // A picture with 11811 dots per metre (300 dpi) gives about 0.0847.
    return 1000.0 / imagem.dotsPerMeterX();
}
