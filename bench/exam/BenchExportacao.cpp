// bench_exportacao: what leaves the workstation, on a 400-slice 512 x 512 CT-like series
// written into a temporary folder (the same phantom as bench_open). Prints, in one run:
//  - the anonymised copy of the 400 files, and a plain loop of gdcmanon over the same files
//    (one process per file, emptying and replacing the same identifiers), with the ratio
//    (target: ours faster);
//  - the DICOM series export of the opened study (target: faster than the gdcmanon loop);
//  - the bone's iso-surface at 400: marching cubes against the export's extraction (flying
//    edges), with the ratio (target: at most 0.5) and both triangle counts; then STL / OBJ
//    export of the bone;
//  - a 92-frame 3-D video at 640 x 480 through ffmpeg (target: faster than real time at
//    20 frames per second, 4.6 s).
// Needs an X server for the render window (xvfb-run).
#include "AbrirComoOPrograma.h"
#include "ExportacaoDicom.h"
#include "FantasmaCT.h"
#include "Superficie.h"
#include "vuxVideo.h"
#include "panes/ConfiguracaoRender.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkConeSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkImageData.h>
#include <vtkMarchingCubes.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include "MapperVolumePlataforma.h"
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>

namespace {

constexpr int kLado = 512;
constexpr int kFatias = 400;

void escreverSerie(const QString& pasta)
{
    escreverFantasmaCT(pasta, kLado, kFatias);
}

void figura(const char* chave, double valor, const char* unidade)
{
    std::printf("%s=%.3f %s\n", chave, valor, unidade);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    configurarJanelasRender();   // as the program does
    QApplication app(argc, argv);
    sonda::prepararAmbiente(argv[0]);
    QTemporaryDir pasta;
    const QString serie = pasta.path() + "/serie";
    QElapsedTimer t;
    t.start();
    escreverSerie(serie);
    figura("write_series_s", t.elapsed() / 1000.0, "s");

    // "video" as the first argument: only the open and the videos; "mesh": only the open and
    // the surfaces.
    const bool soVideo = argc > 1 && QByteArray(argv[1]) == "video";
    const bool soMalha = argc > 1 && QByteArray(argv[1]) == "mesh";
    double gdcm = 0;
    if (!soVideo && !soMalha) {
        // Anonymised copy against a loop of gdcmanon.
        t.restart();
        const ResultadoExportacao anon = anonimizarPastaDicom(serie, pasta.path() + "/anon");
        const double nosso = t.elapsed() / 1000.0;
        figura("anonymize_400_s", nosso, "s");
        std::printf("anonymize_written=%d failed=%d\n", anon.escritos, anon.falhas);
        const QString gdcmanon = QStandardPaths::findExecutable("gdcmanon");
        if (!gdcmanon.isEmpty()) {
            QDir().mkpath(pasta.path() + "/gdcmanon");
            const QStringList arquivos = QDir(serie).entryList(QDir::Files, QDir::Name);
            t.restart();
            for (const QString& a : arquivos) {
                QProcess p;
                p.start(gdcmanon, {"--dumb", "--replace", "10,10=Paciente VUX", "--empty", "10,20", "--empty", "10,30",
                                   "--empty", "10,40", "--empty", "8,50", "--remove", "8,80", "--remove", "8,1010",
                                   "-i", serie + "/" + a, "-o", pasta.path() + "/gdcmanon/" + a});
                p.waitForFinished(-1);
            }
            gdcm = t.elapsed() / 1000.0;
            figura("gdcmanon_loop_400_s", gdcm, "s");
            figura("anonymize_speedup_vs_gdcmanon", gdcm / nosso, "x");
        }
    }

    // Series export of the opened study.
    QString erro;
    t.restart();
    auto controle = sonda::abrir(serie, &erro);
    if (!controle) {
        std::fprintf(stderr, "open failed: %s\n", erro.toLocal8Bit().constData());
        return 1;
    }
    figura("open_s", t.elapsed() / 1000.0, "s");
    if (!soVideo) {
        // The bone's iso-surface at 400 (largest region): marching cubes, as the export
        // was made before, against the export's own extraction, in rounds side by side.
        std::vector<double> cubos, bordas;
        long long triangulosCubos = 0, triangulosBordas = 0;
        for (int rodada = 0; rodada < 3; ++rodada) {
            t.restart();
            auto mc = vtkSmartPointer<vtkMarchingCubes>::New();
            mc->SetInputData(controle->getImagemAtual());
            mc->ComputeNormalsOn();
            mc->SetValue(0, 400.0);
            auto maior = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
            maior->SetInputConnection(mc->GetOutputPort());
            maior->SetExtractionModeToLargestRegion();
            maior->Update();
            cubos.push_back(t.nsecsElapsed() / 1e9);
            triangulosCubos = maior->GetOutput()->GetNumberOfPolys();
            t.restart();
            auto malha = vtkSmartPointer<vtkPolyData>::New();
            extrairIsoSuperficie(controle->getImagemAtual(), 400.0f, malha);
            bordas.push_back(t.nsecsElapsed() / 1e9);
            triangulosBordas = malha->GetNumberOfPolys();
        }
        std::sort(cubos.begin(), cubos.end());
        std::sort(bordas.begin(), bordas.end());
        figura("isosurface_marching_cubes_s", cubos[1], "s");
        figura("isosurface_export_s", bordas[1], "s");
        figura("isosurface_export_over_marching_cubes", bordas[1] / cubos[1], "x");
        std::printf("isosurface_triangles marching_cubes=%lld export=%lld\n", triangulosCubos, triangulosBordas);
    }
    if (!soVideo && !soMalha) {
        t.restart();
        const ResultadoExportacao exp =
            exportarSerieDicom(controle->getImagemAtual(), QFile::encodeName(pasta.path() + "/export/").constData(), true, true);
        const double exportacao = t.elapsed() / 1000.0;
        figura("export_series_s", exportacao, "s");
        std::printf("export_written=%d failed=%d\n", exp.escritos, exp.falhas);
        if (gdcm > 0)
            figura("export_speedup_vs_gdcmanon", gdcm / exportacao, "x");
    }
    if (!soVideo) {
        // Surface of the bone and mesh export.
        for (const char* nome : {"/cranio.stl", "/cranio.obj"}) {
            t.restart();
            const bool ok = exportarSuperficie(controle->getImagemAtual(), pasta.path() + nome, 400.0f);
            std::printf("%s_s=%.3f s ok=%d bytes=%lld\n", nome + 1, t.elapsed() / 1000.0, ok ? 1 : 0,
                        static_cast<long long>(QFileInfo(pasta.path() + nome).size()));
        }
    }

    if (soMalha)
        return 0;

    // A 92-frame turning video of the volume rendering at 640 x 480.
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->SetOffScreenRendering(1);
    janela->SetSize(640, 480);
    auto renderizador = vtkSmartPointer<vtkRenderer>::New();
    janela->AddRenderer(renderizador);
    auto mapper = vtkSmartPointer<MapperVolumePlataforma>::New();   // the 3-D view's mapper
    mapper->SetInputData(controle->getImagemAtual());
    auto cor = vtkSmartPointer<vtkColorTransferFunction>::New();
    cor->AddRGBPoint(-1000, 0, 0, 0);
    cor->AddRGBPoint(400, 0.9, 0.8, 0.7);
    cor->AddRGBPoint(2000, 1, 1, 1);
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacidade->AddPoint(-1000, 0);
    opacidade->AddPoint(300, 0);
    opacidade->AddPoint(1200, 0.8);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetColor(cor);
    prop->SetScalarOpacity(opacidade);
    prop->ShadeOn();
    auto volume = vtkSmartPointer<vtkVolume>::New();
    volume->SetMapper(mapper);
    volume->SetProperty(prop);
    renderizador->AddVolume(volume);
    renderizador->ResetCamera();
    janela->Render();
    vuxVideo video;
    video.SetRenderWindow(janela);
    const QString filme = pasta.path() + "/giro.mp4";
    video.SetFileName(QFile::encodeName(filme).constData());
    video.SetFrameRate(20);
    video.SetFrameCount(92);
    video.SetAngle(180);
    t.restart();
    const bool ok = video.Update();
    const double segundos = t.elapsed() / 1000.0;
    figura("video_92_frames_s", segundos, "s");
    figura("video_realtime_factor", (92 / 20.0) / segundos, "x");
    if (!ok)
        std::printf("video_error=%s\n", video.erro.toLocal8Bit().constData());

    // The recorder itself (grab and encode) on a light scene: what the video costs beyond
    // rendering the volume, which on these machines is software OpenGL.
    renderizador->RemoveVolume(volume);
    auto cone = vtkSmartPointer<vtkConeSource>::New();
    cone->SetResolution(64);
    auto mapperCone = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapperCone->SetInputConnection(cone->GetOutputPort());
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapperCone);
    renderizador->AddActor(ator);
    renderizador->ResetCamera();
    vuxVideo leve;
    leve.SetRenderWindow(janela);
    leve.SetFileName(QFile::encodeName(pasta.path() + "/leve.mp4").constData());
    leve.SetFrameRate(20);
    leve.SetFrameCount(92);
    leve.SetAngle(180);
    t.restart();
    leve.Update();
    const double leveS = t.elapsed() / 1000.0;
    figura("video_recorder_92_frames_light_scene_s", leveS, "s");
    figura("video_recorder_realtime_factor", (92 / 20.0) / leveS, "x");
    return 0;
}
