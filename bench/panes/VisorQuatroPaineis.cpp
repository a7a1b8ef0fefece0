// visor-quatro-paineis: the yardstick of the opening benchmark (bench/mainwindow/abertura_paineis.py).
//
// A plain VTK viewer with the panes a study opens in: a maximised window of four panes,
// the 3-D volume (GPU ray casting, shaded, a bone-and-skin transfer function) and the
// axial, coronal and sagittal slices through the volume's centre. It reads the DICOM
// folder with VTK's own DICOM reader and does nothing more than what is needed to paint.
//
//   visor-quatro-paineis FOLDER [TIME_FILE]   opens FOLDER; with TIME_FILE, writes the
//                                             monotonic clock's reading (ms) there once the
//                                             four panes are on screen and ends
//   visor-quatro-paineis --series FOLDER      writes the benchmark's series into FOLDER:
//                                             400 CT-like slices of 512 x 512
//
// With TAVUKO_REGISTRO_RENDER set, every frame of a pane is one line on the error stream,
// as the program's own panes write it.
#include "ConfiguracaoRender.h"
#include "FantasmaCT.h"

#include <QVTKOpenGLNativeWidget.h>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkDICOMImageReader.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QScreen>
#include <QSurfaceFormat>
#include <QWidget>

#include <cstdio>
#include <map>
#include <vector>

namespace {

std::vector<vtkGenericOpenGLRenderWindow*> gJanelas;   // the four panes' render windows
std::map<vtkObject*, int> gQuadros;                    // frames drawn by each

QVTKOpenGLNativeWidget* painel(QGridLayout* grade, int linha, int coluna, const char* nome, vtkRenderer* renderer)
{
    auto* w = new QVTKOpenGLNativeWidget();
    vtkNew<vtkGenericOpenGLRenderWindow> janela;
    janela->SetMultiSamples(0);
    w->setRenderWindow(janela);
    janela->AddRenderer(renderer);
    registrarQuadrosRender(janela, QString::fromLatin1(nome));
    gJanelas.push_back(janela);
    vtkNew<vtkCallbackCommand> contador;
    contador->SetCallback([](vtkObject* o, unsigned long, void*, void*) { ++gQuadros[o]; });
    janela->AddObserver(vtkCommand::EndEvent, contador);
    grade->addWidget(w, linha, coluna);
    return w;
}

// One slice through the centre along `eixo` (0 x: sagittal, 1 y: coronal, 2 z: axial).
void fatia(vtkImageData* volume, int eixo, vtkRenderer* renderer)
{
    int ext[6];
    volume->GetExtent(ext);
    vtkNew<vtkImageSliceMapper> mapper;
    mapper->SetInputData(volume);
    mapper->SetOrientation(eixo);
    mapper->SetSliceNumber((ext[2 * eixo] + ext[2 * eixo + 1]) / 2);
    vtkNew<vtkImageSlice> imagem;
    imagem->SetMapper(mapper);
    imagem->GetProperty()->SetColorWindow(2000);
    imagem->GetProperty()->SetColorLevel(1000);
    imagem->GetProperty()->SetInterpolationTypeToLinear();
    renderer->AddViewProp(imagem);
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->ParallelProjectionOn();
    double direcao[3] = {0, 0, 0};
    direcao[eixo] = 1;
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(direcao);
    camera->SetViewUp(eixo == 2 ? 0 : 0, eixo == 2 ? 1 : 0, eixo == 2 ? 0 : 1);
    renderer->ResetCamera();
}

void volume3d(vtkImageData* volume, vtkRenderer* renderer)
{
    vtkNew<vtkSmartVolumeMapper> mapper;
    mapper->SetInputData(volume);
    vtkNew<vtkColorTransferFunction> cor;
    cor->AddRGBPoint(0, 0, 0, 0);
    cor->AddRGBPoint(900, 0.8, 0.5, 0.4);
    cor->AddRGBPoint(1600, 1.0, 1.0, 0.9);
    vtkNew<vtkPiecewiseFunction> opacidade;
    opacidade->AddPoint(0, 0);
    opacidade->AddPoint(900, 0);
    opacidade->AddPoint(1100, 0.15);
    opacidade->AddPoint(1600, 0.9);
    vtkNew<vtkVolumeProperty> propriedade;
    propriedade->SetColor(cor);
    propriedade->SetScalarOpacity(opacidade);
    propriedade->ShadeOn();
    propriedade->SetInterpolationTypeToLinear();
    vtkNew<vtkVolume> ator;
    ator->SetMapper(mapper);
    ator->SetProperty(propriedade);
    renderer->AddViewProp(ator);
    renderer->ResetCamera();
    renderer->GetActiveCamera()->Elevation(-70);
    renderer->GetActiveCamera()->OrthogonalizeViewUp();
    renderer->ResetCamera();
}

} // namespace

int main(int argc, char** argv)
{
    configurarJanelasRender();
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--series") {
        const QString pasta = QFile::decodeName(argv[2]);
        QDir().mkpath(pasta);
        escreverFantasmaCT(pasta, 512, 400);
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FOLDER [TIME_FILE] | --series FOLDER\n", argv[0]);
        return 2;
    }

    vtkNew<vtkDICOMImageReader> leitor;
    leitor->SetDirectoryName(argv[1]);
    leitor->Update();
    vtkImageData* imagem = leitor->GetOutput();
    if (imagem->GetNumberOfPoints() == 0) {
        std::fprintf(stderr, "%s: no DICOM series read\n", argv[1]);
        return 1;
    }

    QWidget janela;
    janela.setWindowTitle(QStringLiteral("visor-quatro-paineis"));
    auto* grade = new QGridLayout(&janela);
    grade->setSpacing(2);
    grade->setContentsMargins(0, 0, 0, 0);
    vtkNew<vtkRenderer> r3d, rCoronal, rSagital, rAxial;
    painel(grade, 0, 0, "3d", r3d);
    painel(grade, 0, 1, "Coro", rCoronal);
    painel(grade, 1, 0, "Sagi", rSagital);
    painel(grade, 1, 1, "Axi", rAxial);
    volume3d(imagem, r3d);
    fatia(imagem, 1, rCoronal);
    fatia(imagem, 0, rSagital);
    fatia(imagem, 2, rAxial);
    // The screen's whole work area, as a window manager maximises it (without one, as under
    // Xvfb, a maximised window keeps its size hint, and four empty panes hint at nothing).
    janela.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    janela.showMaximized();

    if (argc == 3) {
        // The events of showing the window (its layout, the panes' GL set-up and first
        // paint, in which each pane renders) are handled until every pane has drawn a
        // frame, then the clock is read.
        QElapsedTimer limite;
        limite.start();
        auto pintadas = [] {
            for (vtkGenericOpenGLRenderWindow* j : gJanelas)
                if (gQuadros[j] == 0)
                    return false;
            return true;
        };
        while (!pintadas() && limite.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!pintadas()) {
            std::fprintf(stderr, "the panes drew nothing\n");
            return 1;
        }
        QFile saida(QFile::decodeName(argv[2]));
        if (!saida.open(QIODevice::WriteOnly))
            return 1;
        QElapsedTimer relogio;
        relogio.start();
        saida.write(QByteArray::number(relogio.msecsSinceReference()) + "\n");
        return 0;
    }
    return app.exec();
}
