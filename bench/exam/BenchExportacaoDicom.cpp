// bench_exportacao_dicom [SLICES] [SIDE]: the DICOM series export of a volume held in memory
// (default 400 slices of 512 x 512 signed 16-bit voxels, 200 MB), as the multi-file export
// dialog calls it (flipped), against the former way in the same run: the volume copied into
// a float ITK image, flipped into a second one and written by ITK's series writer through
// GDCM. Prints, for each, the time and the peak resident memory above the base (the process
// before the volume was made) as a multiple of the volume's size, the volume itself counting
// 1.0 of it. Targets: ratio at most 1.3, time at most the former's.
#include "ExportacaoDicom.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <itkFlipImageFilter.h>
#include <itkGDCMImageIO.h>
#include <itkImage.h>
#include <itkImageSeriesWriter.h>
#include <itkMetaDataObject.h>
#include <itkNumericSeriesFileNames.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in bytes (VmRSS, VmHWM).
long long memoria(const char* campo)
{
    std::ifstream f("/proc/self/status");
    std::string linha;
    const size_t n = std::strlen(campo);
    while (std::getline(f, linha))
        if (linha.compare(0, n, campo) == 0 && linha.size() > n && linha[n] == ':')
            return std::stoll(linha.substr(n + 1)) * 1024;
    return -1;
}

// Starts a new peak: the kernel sets VmHWM back to the current resident size.
void zerarPico()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The former export, kept here as the reference: float copy, flipped float copy, ITK writer.
int exportarComoAntes(vtkImageData* imagem, const std::string& prefixo)
{
    using Imagem3d = itk::Image<float, 3>;
    using Imagem2d = itk::Image<short, 2>;
    int ext[6];
    imagem->GetExtent(ext);
    auto copia = Imagem3d::New();
    Imagem3d::IndexType indice;
    Imagem3d::SizeType tamanho;
    for (int i = 0; i < 3; ++i) {
        indice[i] = ext[2 * i];
        tamanho[i] = ext[2 * i + 1] - ext[2 * i] + 1;
    }
    copia->SetRegions(Imagem3d::RegionType(indice, tamanho));
    copia->SetSpacing(imagem->GetSpacing());
    copia->SetOrigin(imagem->GetOrigin());
    copia->Allocate();
    const auto* p = static_cast<const short*>(imagem->GetScalarPointer());
    float* f = copia->GetBufferPointer();
    const size_t n = size_t(tamanho[0]) * tamanho[1] * tamanho[2];
    for (size_t i = 0; i < n; ++i)
        f[i] = p[i];
    auto flip = itk::FlipImageFilter<Imagem3d>::New();
    itk::FixedArray<bool, 3> eixos;
    eixos[0] = false;
    eixos[1] = eixos[2] = true;
    flip->SetFlipAxes(eixos);
    flip->SetInput(copia);
    flip->Update();
    auto io = itk::GDCMImageIO::New();
    itk::MetaDataDictionary& dic = io->GetMetaDataDictionary();
    itk::EncapsulateMetaData<std::string>(dic, "0008|0060", "MR");
    itk::EncapsulateMetaData<std::string>(dic, "0008|0008", "DERIVED\\SECONDARY");
    itk::EncapsulateMetaData<std::string>(dic, "0008|0064", "DV");
    itk::EncapsulateMetaData<std::string>(dic, "0028|0004", "MONOCHROME2");
    auto nomes = itk::NumericSeriesFileNames::New();
    nomes->SetSeriesFormat(prefixo + "tavuko%03d.dcm");
    nomes->SetStartIndex(ext[4]);
    nomes->SetEndIndex(ext[5]);
    nomes->SetIncrementIndex(1);
    auto escritor = itk::ImageSeriesWriter<Imagem3d, Imagem2d>::New();
    escritor->SetInput(flip->GetOutput());
    escritor->SetImageIO(io);
    escritor->SetFileNames(nomes->GetFileNames());
    try {
        escritor->Update();
    } catch (const itk::ExceptionObject&) {
        return 0;
    }
    return static_cast<int>(nomes->GetFileNames().size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int fatias = argc > 1 ? std::atoi(argv[1]) : 400;
    const int lado = argc > 2 ? std::atoi(argv[2]) : 512;
    QTemporaryDir pasta;
    if (!pasta.isValid() || fatias <= 0 || lado <= 0)
        return 2;

    const long long base = memoria("VmRSS");
    auto volume = vtkSmartPointer<vtkImageData>::New();
    volume->SetDimensions(lado, lado, fatias);
    volume->SetSpacing(0.4, 0.4, 0.4);
    volume->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(volume->GetScalarPointer());
    const size_t n = size_t(lado) * lado * fatias;
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<short>((i * 2654435761u >> 20) % 3000 - 1000);
    const double bytes = double(n) * sizeof(short);

    std::printf("volume_mb=%.1f\n", bytes / 1048576.0);
    // The new export first: the former one's freed copies must not count against it.
    double tempo[2] = {0, 0}, razao[2] = {0, 0};
    for (int qual = 0; qual < 2; ++qual) {
        const QString alvo = pasta.path() + QStringLiteral("/export%1/").arg(qual);
        QDir().mkpath(alvo);
        zerarPico();
        QElapsedTimer t;
        t.start();
        int escritos = 0;
        if (qual == 0)
            escritos = exportarSerieDicom(volume, QFile::encodeName(alvo).constData(), false, true).escritos;
        else
            escritos = exportarComoAntes(volume, QFile::encodeName(alvo).toStdString());
        tempo[qual] = t.elapsed() / 1000.0;
        razao[qual] = (memoria("VmHWM") - base) / bytes;
        std::printf("%s_export_s=%.3f %s_peak_above_base_ratio=%.3f %s_written=%d\n", qual ? "former" : "new",
                    tempo[qual], qual ? "former" : "new", razao[qual], qual ? "former" : "new", escritos);
        std::fflush(stdout);
        QDir(alvo).removeRecursively();
    }
    std::printf("time_new_over_former=%.3f peak_ratio_new=%.3f (target <= 1.3) peak_ratio_former=%.3f\n",
                tempo[0] / tempo[1], razao[0], razao[1]);
    return 0;
}
