// visor-quatro-paineis: the yardstick of the opening benchmark (bench/mainwindow/abertura_paineis.py).
//
// A plain VTK viewer that does the work of the program's first frame of a study and nothing
// more: it reads the DICOM folder with VTK's own DICOM reader and paints four panes, the 3-D
// volume and the coronal, sagittal and axial slices through the volume's centre.
//
// How it matches the program's first frame:
//   - the 3-D pane renders with vtkFixedPointVolumeRayCastMapper, the CPU ray caster that the
//     program's volume mapper chooses on a software OpenGL (as under Xvfb); still quality as
//     the program casts it: a sample every half of the mean voxel spacing along each ray,
//     not adjusted to a frame rate, one ray a pixel (image sample distance 1);
//   - the volume property is the one the program opens a study with when no filter of its
//     own is installed: the points of the built-in bone filter (FLT020.flt, read here from
//     the source tree: colour, scalar opacity and gradient opacity with their midpoints and
//     sharpness), unshaded, linear interpolation, its ambient/diffuse/specular and unit
//     distance, clamping and colour space;
//   - the 3-D camera as the program places it: parallel projection from the front (the
//     camera on +y of the centre, view up -z), reset to the volume, parallel scale half the
//     volume's upper z bound; the program's gradient background;
//   - the pane sizes are the program's (--panes, which the benchmark takes from the frames
//     the program logs): the 3-D pane's ray count, most of the work, is the same;
//   - the slice panes: one centre slice each, linear interpolation, parallel projection
//     reset to the slice.
// Each pane draws one frame when the window is shown (the widgets' first paint).
//
//   visor-quatro-paineis FOLDER [--panes 3D,CORO,SAGI,AXI]   opens FOLDER and stays open;
//                          the sizes are WxH (default: four equal panes of the maximised
//                          window)
//   visor-quatro-paineis --series FOLDER      writes the benchmark's series into FOLDER:
//                                             400 CT-like slices of 512 x 512
//
// With TAVUKO_REGISTRO_RENDER set, every frame of a pane is one line on the error stream,
// as the program's own panes write it.
#include "ConfiguracaoRender.h"
#include "FantasmaCT.h"

#include <QVTKOpenGLNativeWidget.h>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkDICOMImageReader.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTextStream>
#include <QWidget>

#include <cstdio>
#include <vector>

#ifndef FILTRO_OSSO
#define FILTRO_OSSO ""
#endif

namespace {

QVTKOpenGLNativeWidget* painel(QGridLayout* grade, int linha, int coluna, const char* nome, vtkRenderer* renderer,
                               const QSize& tamanho)
{
    auto* w = new QVTKOpenGLNativeWidget();
    vtkNew<vtkGenericOpenGLRenderWindow> janela;
    janela->SetMultiSamples(0);
    w->setRenderWindow(janela);
    janela->AddRenderer(renderer);
    registrarQuadrosRender(janela, QString::fromLatin1(nome));
    if (tamanho.isValid())
        w->setFixedSize(tamanho);
    grade->addWidget(w, linha, coluna, Qt::AlignLeft | Qt::AlignTop);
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
    camera->SetViewUp(0, eixo == 2 ? 1 : 0, eixo == 2 ? 0 : 1);
    renderer->ResetCamera();
}

// The bone filter's text form: counted colour points (x r g b midpoint sharpness), counted
// opacity points and counted gradient opacity points (x y midpoint sharpness), then
// interpolation, shade, ambient, diffuse, specular, specular power, unit distance, gradient
// opacity off, clamping and colour space.
bool lerFiltro(const QString& caminho, vtkVolumeProperty* propriedade)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    QTextStream t(&arquivo);
    vtkNew<vtkColorTransferFunction> cor;
    vtkNew<vtkPiecewiseFunction> opacidade, gradiente;
    int n = 0;
    t >> n;
    for (int i = 0; i < n; ++i) {
        double x, r, g, b, m, s;
        t >> x >> r >> g >> b >> m >> s;
        cor->AddRGBPoint(x, r, g, b, m, s);
    }
    for (vtkPiecewiseFunction* f : {opacidade.Get(), gradiente.Get()}) {
        t >> n;
        for (int i = 0; i < n; ++i) {
            double x, y, m, s;
            t >> x >> y >> m >> s;
            f->AddPoint(x, y, m, s);
        }
    }
    int interpolacao = 1, sombra = 0, semGradiente = 0, limitar = 1, espaco = 0;
    double ambiente, difusa, especular, potencia, distancia;
    t >> interpolacao >> sombra >> ambiente >> difusa >> especular >> potencia >> distancia >> semGradiente
        >> limitar >> espaco;
    if (t.status() != QTextStream::Ok)
        return false;
    cor->SetClamping(limitar);
    cor->SetColorSpace(espaco);
    propriedade->SetColor(cor);
    propriedade->SetScalarOpacity(opacidade);
    propriedade->SetGradientOpacity(gradiente);
    propriedade->SetInterpolationType(interpolacao);
    propriedade->SetShade(sombra);
    propriedade->SetAmbient(ambiente);
    propriedade->SetDiffuse(difusa);
    propriedade->SetSpecular(especular);
    propriedade->SetSpecularPower(potencia);
    propriedade->SetScalarOpacityUnitDistance(distancia);
    propriedade->SetDisableGradientOpacity(semGradiente);
    return true;
}

bool volume3d(vtkImageData* volume, vtkRenderer* renderer)
{
    vtkNew<vtkFixedPointVolumeRayCastMapper> mapper;
    mapper->SetInputData(volume);
    // The samples the program's ray cast takes for a still frame: along each ray every half
    // of the mean voxel spacing, fixed (no adjustment to a frame rate), one ray a pixel.
    double espacamento[3];
    volume->GetSpacing(espacamento);
    mapper->AutoAdjustSampleDistancesOff();
    mapper->SetSampleDistance(float((espacamento[0] + espacamento[1] + espacamento[2]) / 6.0));
    mapper->SetImageSampleDistance(1.0f);
    vtkNew<vtkVolumeProperty> propriedade;
    if (!lerFiltro(QStringLiteral(FILTRO_OSSO), propriedade)) {
        std::fprintf(stderr, "cannot read the bone filter %s\n", FILTRO_OSSO);
        return false;
    }
    // The yardstick is the unshaded, linearly interpolated ray cast whatever the file says.
    propriedade->ShadeOff();
    propriedade->SetInterpolationTypeToLinear();
    vtkNew<vtkVolume> ator;
    ator->SetMapper(mapper);
    ator->SetProperty(propriedade);
    renderer->AddViewProp(ator);
    renderer->GradientBackgroundOn();
    renderer->SetBackground(0, 0, 0);
    renderer->SetBackground2(0.2, 0.3, 0.5);

    const double* centro = ator->GetCenter();
    const double c[3] = {centro[0], centro[1], centro[2]};
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetFocalPoint(c);
    camera->SetPosition(c[0], c[1] + 3000.0, c[2]);
    camera->SetViewUp(0, 0, -1);
    camera->OrthogonalizeViewUp();
    camera->ParallelProjectionOn();
    renderer->ResetCamera();
    camera->SetParallelScale(ator->GetBounds()[5] * 0.5);
    return true;
}

// "WxH,WxH,WxH,WxH" (3-D, coronal, sagittal, axial); empty or malformed: none.
std::vector<QSize> tamanhos(const QString& texto)
{
    std::vector<QSize> r;
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList wh = parte.split(QLatin1Char('x'));
        bool okL = false, okA = false;
        const int l = wh.value(0).toInt(&okL), a = wh.value(1).toInt(&okA);
        if (wh.size() != 2 || !okL || !okA || l <= 0 || a <= 0)
            return {};
        r.emplace_back(l, a);
    }
    return r.size() == 4 ? r : std::vector<QSize>{};
}

} // namespace

int main(int argc, char** argv)
{
    configurarJanelasRender();
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--series")) {
        QDir().mkpath(args[1]);
        escreverFantasmaCT(args[1], 512, 400);
        return 0;
    }
    std::vector<QSize> medidas(4);
    if (args.size() == 3 && args[1] == QLatin1String("--panes")) {
        medidas = tamanhos(args[2]);
        if (medidas.empty()) {
            std::fprintf(stderr, "--panes wants four sizes WxH,WxH,WxH,WxH\n");
            return 2;
        }
    } else if (args.size() != 1) {
        std::fprintf(stderr, "usage: %s FOLDER [--panes 3D,CORO,SAGI,AXI] | --series FOLDER\n", argv[0]);
        return 2;
    }

    vtkNew<vtkDICOMImageReader> leitor;
    leitor->SetDirectoryName(QFile::encodeName(args[0]).constData());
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
    painel(grade, 0, 0, "3d", r3d, medidas[0]);
    painel(grade, 0, 1, "Coro", rCoronal, medidas[1]);
    painel(grade, 1, 0, "Sagi", rSagital, medidas[2]);
    painel(grade, 1, 1, "Axi", rAxial, medidas[3]);
    if (!volume3d(imagem, r3d))
        return 1;
    fatia(imagem, 1, rCoronal);
    fatia(imagem, 0, rSagital);
    fatia(imagem, 2, rAxial);
    // The screen's whole work area, as a window manager maximises it (without one, as under
    // Xvfb, a maximised window keeps its size hint).
    janela.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    janela.showMaximized();
    return app.exec();
}
