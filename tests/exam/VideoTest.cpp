// The video recorder: frames turn the camera and are grabbed, movies through ffmpeg
// (checked with ffprobe), numbered PNG pictures, and refusals with a message. Also the
// colour-node recolouring.
#include "CCorHistograma.h"
#include "CGravaVideo.h"
#include "ExameTeste.h"
#include "GeracaoVideos.h"
#include "vuxVideo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

#include <vtkCamera.h>
#include <vtkChartXY.h>
#include <vtkColorTransferFunction.h>
#include <vtkColorTransferControlPointsItem.h>
#include <vtkConeSource.h>
#include <vtkContextScene.h>
#include <vtkContextView.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

namespace {

// An off-screen 160 by 120 window holding one cone, enough for the recorder to have a camera to
// turn and pixels to grab. Each test builds its own, so a camera moved in one does not reach
// another.
struct Cena
{
    Cena()
    {
        // Set before anything renders, so that no window has to appear on a display.
        janela->SetOffScreenRendering(1);
        janela->SetSize(160, 120);
        janela->AddRenderer(renderizador);
        auto cone = vtkSmartPointer<vtkConeSource>::New();
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputConnection(cone->GetOutputPort());
        auto ator = vtkSmartPointer<vtkActor>::New();
        ator->SetMapper(mapper);
        renderizador->AddActor(ator);
        // Comes after AddActor because the camera is fitted to the bounds of the actors present.
        // The cone is centred on the origin, so the camera ends on the z axis looking at the
        // origin, which the azimuth measurement below relies on.
        renderizador->ResetCamera();
    }
    vtkNew<vtkRenderWindow> janela;
    vtkNew<vtkRenderer> renderizador;
};

// Has ffprobe decode the first video stream and count its frames, so the result does not rest on a
// count stored in the header. Gives -1 when the program does not start or finish within 60
// seconds, and 0 when its output is not a number; neither can match a real count.
int quadrosFfprobe(const QString& arquivo)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=nb_read_frames", "-of", "csv=p=0", arquivo});
    if (!p.waitForFinished(60000))
        return -1;
    return p.readAllStandardOutput().trimmed().toInt();
}

} // namespace

class Video : public ExameTeste
{
};

// Each step supplies what the one before lacked, so every refusal has a single cause: first a name
// without a window, then a window with an empty name, then both with a suffix the recorder does
// not take.
TEST_F(Video, RefusesWithoutWindowNameOrForAnUnknownName)
{
    vuxVideo v;
    v.SetFileName("x.mp4");
    EXPECT_FALSE(v.Update());
    EXPECT_TRUE(v.erro.contains("render window"));
    Cena cena;
    v.SetRenderWindow(cena.janela);
    v.SetFileName("");
    EXPECT_FALSE(v.Update());
    EXPECT_TRUE(v.erro.contains("filename"));
    // The suffix is case-sensitive: "MP4" is mode 0 and no movie is written.
    v.SetFileName(QFile::encodeName(caminho("film.MP4")).constData());
    EXPECT_FALSE(v.Update());
    EXPECT_EQ(v.mode, 0);
    EXPECT_FALSE(QFile::exists(caminho("film.MP4")));
}

TEST_F(Video, NumberedPicturesTurnTheCameraByAngleOverFrames)
{
    Cena cena;
    vtkCamera* camera = cena.renderizador->GetActiveCamera();
    double antes[3];
    camera->GetPosition(antes);
    vuxVideo v;
    v.SetRenderWindow(cena.janela);
    v.SetFileName(QFile::encodeName(caminho("quadros/giro.png")).constData());
    // The folder has to exist before Update, which is what writes the pictures.
    QDir().mkpath(caminho("quadros"));
    v.SetFrameCount(4);
    v.SetAngle(90);
    QList<double> azimutes;
    // Runs during Update and captures the locals by reference. The later check for four azimuths
    // requires exactly one call per frame.
    v.progresso = [&](int) {
        double p[3];
        camera->GetPosition(p);
        // Angle about the y axis in degrees, 0 on +z and growing towards +x. It can be taken from
        // the position alone because the camera looks at the origin.
        azimutes << std::atan2(p[0], p[2]) * 180 / M_PI;
        return true;
    };
    ASSERT_TRUE(v.Update()) << v.erro.toStdString();
    EXPECT_EQ(v.mode, 2);
    // The number goes between the base name and the suffix, four digits from 0000. entryList sorts
    // by name, so the list comes in frame order.
    EXPECT_EQ(QDir(caminho("quadros")).entryList(QDir::Files),
              (QStringList{"giro_0000.png", "giro_0001.png", "giro_0002.png", "giro_0003.png"}));
    QImage primeira(caminho("quadros/giro_0000.png"));
    EXPECT_EQ(primeira.size(), QSize(160, 120));
    ASSERT_EQ(azimutes.size(), 4);
    // 90 degrees over 4 frames is 22.5 per step. atan2 jumps from 180 to -180, so a step from 170
    // to -167.5 would read as -337.5; remainder brings it back to 22.5 and keeps the sign, so the
    // direction of the turn is checked too.
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(std::remainder(azimutes[i] - azimutes[i - 1], 360.0), 22.5, 0.01);
    double depois[3];
    camera->GetPosition(depois);
    EXPECT_NEAR(depois[0], antes[0], 1e-9);   // the camera is put back
}

TEST_F(Video, MovieHasTheRequestedFrameCount)
{
    // One program encodes and the other counts, so both are needed; without them the test is
    // reported as skipped, not failed.
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    Cena cena;
    for (const char* nome : {"giro.mp4", "giro.avi"}) {
        // A new recorder for each format, so nothing set or left over from the mp4 run can help
        // the avi run.
        vuxVideo v;
        v.SetRenderWindow(cena.janela);
        v.SetFileName(QFile::encodeName(caminho(nome)).constData());
        v.SetFrameCount(12);
        v.SetFrameRate(20);
        v.SetAxis(1);
        ASSERT_TRUE(v.Update()) << v.erro.toStdString();
        EXPECT_EQ(quadrosFfprobe(caminho(nome)), 12) << nome;
    }
    // A missing encoder is told, and no file is left.
    vuxVideo v;
    v.programaCodificador = caminho("no-such-encoder");
    v.SetRenderWindow(cena.janela);
    v.SetFileName(QFile::encodeName(caminho("falha.mp4")).constData());
    EXPECT_FALSE(v.Update());
    EXPECT_TRUE(v.erro.contains("not installed"));
    EXPECT_FALSE(QFile::exists(caminho("falha.mp4")));
}

TEST_F(Video, ControllerRecordsTheViewWindow)
{
    Cena cena;
    controle->gravadorVideo->programaCodificador = caminho("no-such-encoder");
    EXPECT_FALSE(controle->gravarVideo("x.png", 20, 2, 0, 180));   // no 3-D view window yet
    EXPECT_NE(controle->corHistograma, nullptr);
    controle->adicionarFiltroVideo("Osso");
    // The controller's add and clear calls act on the recorder's own list, which is why it is read
    // directly here.
    EXPECT_EQ(controle->gravadorVideo->filters, QStringList{"Osso"});
    controle->limparFiltrosVideo();
    EXPECT_TRUE(controle->gravadorVideo->filters.isEmpty());
}

TEST_F(Video, RecolouringChangesOnlyTheCurrentNode)
{
    CCorHistograma cor;
    cor.trocarCor(255, 0, 0);   // nothing set: nothing happens
    Cena cena;
    auto volume = vtkSmartPointer<vtkVolume>::New();
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    auto ctf = vtkSmartPointer<vtkColorTransferFunction>::New();
    // Nodes are indexed in order of x: 0 is -1000, 1 is 500 and 2 is 3000.
    ctf->AddRGBPoint(-1000, 0, 0, 0);
    ctf->AddRGBPoint(500, 0.5, 0.5, 0.5);
    ctf->AddRGBPoint(3000, 1, 1, 1);
    prop->SetColor(ctf);
    volume->SetProperty(prop);
    // The control points live in a chart, as in the transfer-function editor.
    auto vista = vtkSmartPointer<vtkContextView>::New();
    auto grafico = vtkSmartPointer<vtkChartXY>::New();
    vista->GetScene()->AddItem(grafico);
    auto pontos = vtkSmartPointer<vtkColorTransferControlPointsItem>::New();
    grafico->AddPlot(pontos);
    pontos->SetColorTransferFunction(ctf);
    // Selects the node at 500; trocarCor takes the node to recolour from this selection.
    pontos->SetCurrentPoint(1);
    cor.janela = cena.janela;
    cor.volume = volume;
    cor.pontosControle = pontos;
    cor.trocarCor(255, 51, 0);
    // GetNodeValue fills six numbers: x, red, green, blue, midpoint and sharpness. So no[0] is the
    // position, which must stay at 500, and the colour starts at no[1]; 51 / 255 gives 0.2.
    double no[6];
    ctf->GetNodeValue(1, no);
    EXPECT_DOUBLE_EQ(no[0], 500);
    EXPECT_DOUBLE_EQ(no[1], 1.0);
    EXPECT_DOUBLE_EQ(no[2], 0.2);
    EXPECT_DOUBLE_EQ(no[3], 0.0);
    ctf->GetNodeValue(0, no);
    EXPECT_DOUBLE_EQ(no[1], 0.0);
}

// The video list's figures: steps, tick, duration, frame count and the file name.
TEST(PassosVideo, FigurasDeUmaDefinicaoEORecusoDeTempoOuTaxaZero)
{
    CGravaVideo d;
    d.avaliacao = 12;
    d.inicio = 0;
    d.fim = 360;
    d.tempo = 12;
    d.complemento = "lado esq";
    // 12 s at 30 frames per second is 360 frames, so 360 degrees make 1 degree a frame. The tick
    // of 1000 / 30 = 33.3 ms is expected as the whole number 33.
    const PassosVideo a = calcularPassosVideo(d, 30);
    ASSERT_TRUE(a.valido) << a.erro.toStdString();
    EXPECT_DOUBLE_EQ(a.passo, 1.0);
    EXPECT_EQ(a.intervaloMs, 33);
    EXPECT_EQ(a.duracaoMs, 12000);
    EXPECT_EQ(a.quadros, 360);
    EXPECT_EQ(nomeVideo(d), "12ladoesq");
    // The turn is spread over the frames, so they add up to the whole angle.
    d.fim = 100;
    d.tempo = 3;
    const PassosVideo b = calcularPassosVideo(d, 7);
    // 3 s at 7 frames per second is 21 frames of 100 / 21, about 4.76 degrees. That step has no
    // exact double, hence the tolerance on the product.
    EXPECT_EQ(b.quadros, 21);
    EXPECT_NEAR(b.passo * b.quadros, 100.0, 1e-9);

    struct Caso { double tempo; int fps; };
    // NaN compares false with everything, so a plain "tempo <= 0" check would let it pass. The
    // last case is positive but makes only 0.01 * 30 = 0.3 of a frame.
    for (const Caso& caso : {Caso{0, 30}, Caso{-2, 30}, Caso{NAN, 30}, Caso{12, 0}, Caso{12, -5}, Caso{0.01, 30}}) {
        d.tempo = caso.tempo;
        const PassosVideo r = calcularPassosVideo(d, caso.fps);
        EXPECT_FALSE(r.valido) << caso.tempo << " s at " << caso.fps;
        EXPECT_FALSE(r.erro.isEmpty());
    }
}

TEST(PassosVideo, NomeEUmComponenteSeguro)
{
    CGravaVideo d;
    d.avaliacao = 3;
    for (const char* complemento : {"../../etc/x", "a/b", "..", "c:\\temp\\v"}) {
        d.complemento = complemento;
        const QString nome = nomeVideo(d);
        EXPECT_FALSE(nome.contains('/')) << complemento;
        EXPECT_FALSE(nome.contains('\\')) << complemento;
        // A separator left in the name would lengthen the parent path: "a/b" would give
        // "/projeto/3a" instead of "/projeto".
        EXPECT_EQ(QFileInfo("/projeto/" + nome + ".mp4").absolutePath(), "/projeto") << complemento;
    }
}
