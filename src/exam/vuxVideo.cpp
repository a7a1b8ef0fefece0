/*
 * Records a render window frame by frame, into a movie or a series of PNG pictures. The state of a
 * recording lives in a Sessao: iniciarQuadros creates it, gravarQuadro adds a frame, and
 * terminarQuadros or cancelarQuadros drops it, so they must be called in that order. Update and
 * UpdateCortes run that sequence through gravarQuadros, each with a callback that moves the view,
 * and put the view back afterwards. The mode chosen from the file name by verificar decides which
 * way each frame goes.
 */
#include "vuxVideo.h"

#include "CControleExame.h"
#include "IPainelPanoramico.h"
#include "platform/CCodificadorVideo.h"

#include <QFile>
#include <QImage>
#include "ArquivoGravacao.h"

#include <QSaveFile>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

#include <cmath>
#include <iostream>

// Returns false in every case, so that a caller can record the reason and fail in one statement. A
// later failure replaces the text of an earlier one.
bool vuxVideo::falhar(const QString& texto)
{
    erro = texto;
    std::cerr << "vuxVideo::Update: " << texto.toLocal8Bit().constData() << std::endl;
    return false;
}

bool vuxVideo::verificar()
{
    erro.clear();
    arquivos.clear();
    if (!renderWindow)
        return falhar(QStringLiteral("Please set render window"));
    if (fileName.isEmpty())
        return falhar(QStringLiteral("Please set filename"));
    // The mode is worked out afresh each time, as the name may have changed since the last
    // recording. "mp4" and "png" must be in lower case and need no dot; ".avi" is taken in any
    // case and stays mode 0.
    mode = 0;
    if (fileName.endsWith(QLatin1String("mp4")))
        mode = 1;
    if (fileName.endsWith(QLatin1String("png")))
        mode = 2;
    const bool avi = fileName.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive);
    if (mode == 0 && !avi)
        return falhar(QStringLiteral("cannot write a video named %1 (use .mp4, .avi or .png)").arg(fileName));
    return true;
}

// Exists only while a recording runs; a null pointer is how the other methods know that none was
// started. `quadro` is both the count of frames written and the index of the next one.
struct vuxVideo::Sessao
{
    vtkSmartPointer<vtkWindowToImageFilter> captura = vtkSmartPointer<vtkWindowToImageFilter>::New();
    std::unique_ptr<CCodificadorVideo> codificador;
    QString base;   // the PNG series' name without its suffix
    int quadro = 0;
};

vuxVideo::vuxVideo() = default;
vuxVideo::~vuxVideo() = default;

// Falls back to 0 once the recording has ended, so a caller that wants the total must read it
// before terminarQuadros.
int vuxVideo::quadrosGravados() const { return sessao ? sessao->quadro : 0; }

bool vuxVideo::iniciarQuadros()
{
    // An earlier session goes before the checks, so a refused start leaves none behind.
    sessao.reset();
    if (!verificar())
        return false;
    sessao = std::make_unique<Sessao>();
    sessao->captura->SetInput(renderWindow);
    // Three bytes per pixel is the layout that gravarQuadro gives to QImage.
    sessao->captura->SetInputBufferTypeToRGB();
    sessao->captura->ReadFrontBufferOff();
    // gravarQuadro renders the window itself; otherwise each grab would render it a second time.
    sessao->captura->ShouldRerenderOff();
    sessao->codificador = std::make_unique<CCodificadorVideo>(programaCodificador);
    // "film.png" numbers "film_0000.png", ...; "filmpng" numbers "film_0000.png" as well.
    sessao->base = fileName.endsWith(QLatin1String(".png")) ? fileName.chopped(4) : fileName.chopped(3);
    return true;
}

bool vuxVideo::gravarQuadro()
{
    if (!sessao)
        return falhar(QStringLiteral("the recording was not started"));
    renderWindow->Render();
    // The filter cannot tell that the window's content has changed; without this Update would hand
    // back the previous frame's picture.
    sessao->captura->Modified();
    sessao->captura->Update();
    vtkImageData* quadro = sessao->captura->GetOutput();
    int d[3];
    quadro->GetDimensions(d);
    auto* pixels = static_cast<unsigned char*>(quadro->GetScalarPointer());
    if (!pixels || d[0] <= 0 || d[1] <= 0)
        return falhar(QStringLiteral("the window gave no picture"));
    const int i = sessao->quadro;
    if (mode == 2) {
        // The QImage only wraps the filter's pixels, with rows of exactly width * 3 bytes, so it
        // must not outlive this grab. VTK's first row is the bottom one, hence the mirrored copy
        // that is saved.
        QImage figura(pixels, d[0], d[1], d[0] * 3, QImage::Format_RGB888);
        const QString nome = QStringLiteral("%1_%2.png").arg(sessao->base).arg(i, 4, 10, QLatin1Char('0'));
        ArquivoGravacao arquivo(nome);
        if (!arquivo.open(QIODevice::WriteOnly) || !figura.mirrored().save(&arquivo, "PNG") || !arquivo.commit())
            return falhar(QStringLiteral("cannot write %1").arg(nome));
        // Listed as soon as it is complete: when a series is cancelled later, the pictures already
        // written stay on disk and in this list.
        arquivos << nome;
    } else {
        CCodificadorVideo& codificador = *sessao->codificador;
        // The encoder starts with the first frame because the picture's size is known only after a
        // grab. A frame rate of zero or less becomes 10.
        if (i == 0 && !codificador.iniciar(fileName, d[0], d[1], frameRate > 0 ? frameRate : 10))
            return falhar(codificador.erro);
        if (!codificador.escreverQuadro(pixels))
            return falhar(codificador.erro);
    }
    // Counted only after the write succeeded, so a failed frame is not part of the total.
    ++sessao->quadro;
    return true;
}

// A movie without frames is a failure, as its encoder was never started; an empty PNG series is
// not. The session is dropped either way, so a second call reports that nothing was started.
bool vuxVideo::terminarQuadros()
{
    if (!sessao)
        return falhar(QStringLiteral("the recording was not started"));
    bool ok = true;
    if (mode != 2) {
        if (sessao->quadro == 0) {
            ok = falhar(QStringLiteral("no frames to record"));
        } else if (!sessao->codificador->terminar()) {
            ok = falhar(sessao->codificador->erro);
        } else {
            arquivos << fileName;
        }
    }
    sessao.reset();
    return ok;
}

void vuxVideo::cancelarQuadros()
{
    if (sessao && sessao->codificador)
        sessao->codificador->cancelar();
    sessao.reset();
}

bool vuxVideo::gravarQuadros(int quadros, const std::function<void(int)>& preparar)
{
    if (!iniciarQuadros())
        return false;
    for (int i = 0; i < quadros; ++i) {
        preparar(i);
        if (!gravarQuadro()) {
            cancelarQuadros();
            return false;
        }
        // Asked after the frame is written, so a false after the last frame still cancels the
        // whole recording.
        if (progresso && !progresso(i)) {
            cancelarQuadros();
            return falhar(QStringLiteral("cancelled"));
        }
    }
    return terminarQuadros();
}

bool vuxVideo::Update()
{
    // Checked here as well as in iniciarQuadros, because the window is used before the recording
    // starts.
    if (!verificar())
        return false;
    if (frameCount <= 0)
        return falhar(QStringLiteral("no frames to record"));
    vtkRenderer* renderizador = renderWindow->GetRenderers()->GetFirstRenderer();
    if (!renderizador)
        return falhar(QStringLiteral("the window has no renderer"));

    if (CControleExame* controle = CControleExame::atual()) {
        for (const QString& f : filters)
            controle->carregarFiltro(QFile::encodeName(f).constData());
        for (CRelatorios* a : evaluations)
            controle->aplicarAvaliacao(a, true);
    }

    vtkCamera* camera = renderizador->GetActiveCamera();
    auto guardada = vtkSmartPointer<vtkCamera>::New();
    guardada->DeepCopy(camera);
    // The cast keeps the fraction: 90 degrees over 20 frames is 4.5 a frame, not 4. Frame 0 shows
    // the view as it stands, so the last frame is one step short of the angle; a full turn in 20
    // frames ends at 342 degrees and does not repeat its first picture.
    const double passo = static_cast<double>(angle) / frameCount;
    const bool ok = gravarQuadros(frameCount, [&](int i) {
        if (i == 0)
            return;
        if (axis == 0)
            camera->Azimuth(passo);
        else
            camera->Elevation(passo);
        // Elevation tilts the camera towards its view-up vector; making that vector perpendicular
        // again at each step keeps the two from becoming parallel on a long turn.
        camera->OrthogonalizeViewUp();
        renderizador->ResetCameraClippingRange();
    });
    // Done after a failed or cancelled recording too. The filters and evaluations applied above
    // are not taken back here.
    camera->DeepCopy(guardada);
    renderizador->ResetCameraClippingRange();
    renderWindow->Render();
    return ok;
}

bool vuxVideo::UpdateCortes()
{
    if (!verificar())
        return false;
    CControleExame* controle = CControleExame::atual();
    IPainelPanoramico* painel = controle ? controle->painelPanoramico : nullptr;
    double inicio = 0, fim = 0;
    if (!painel || !painel->intervaloCortes(&inicio, &fim))
        return falhar(QStringLiteral("there is no cross-section pane to record"));
    // An empty range stands for the whole path, from 0 to its length.
    if (inicio == fim) {
        inicio = 0;
        fim = painel->comprimentoCortes();
    }
    // Positions from the start in steps of 0.25 mm while below the end, counted rather than
    // summed so that a long range does not drift.
    const int quadros = fim > inicio ? static_cast<int>(std::ceil((fim - inicio) / 0.25 - 1e-9)) : 0;
    // The end itself is not recorded: 0 to 1 mm gives 4 frames, the last at 0.75. The small
    // subtraction keeps a quotient that rounding left just above 4 from becoming 5. A reversed
    // range counts 0 and is refused here.
    if (quadros <= 0)
        return falhar(QStringLiteral("the cross-section range is empty"));
    const double guardada = painel->posicaoCortes();
    posicoesGravadas.clear();
    const bool ok = gravarQuadros(quadros, [&](int i) {
        const double p = inicio + 0.25 * i;
        // Noted before the frame is written, so after a failure the list also holds the position
        // that failed.
        posicoesGravadas << p;
        painel->mostrarCortesEm(p);
    });
    painel->mostrarCortesEm(guardada);
    return ok;
}
