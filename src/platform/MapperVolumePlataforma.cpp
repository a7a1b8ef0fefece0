#include "MapperVolumePlataforma.h"

#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkObjectFactory.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

vtkStandardNewMacro(MapperVolumePlataforma);

namespace
{
// -1 not asked yet, 0 hardware, 1 software.
std::atomic<int> gSoftware{-1};
}

bool rendererOpenGLPorSoftware(const std::string& renderer)
{
    std::string r = renderer;
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* nome : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                             "microsoft basic render", "gdi generic"})
        if (r.find(nome) != std::string::npos)
            return true;
    return false;
}

bool openGLPorSoftware(vtkRenderWindow* janela)
{
    const int conhecido = gSoftware.load();
    if (conhecido >= 0)
        return conhecido == 1;
    auto* gl = vtkOpenGLRenderWindow::SafeDownCast(janela);
    if (!gl)
        return false;
    // The capability report starts with the driver's vendor, version and renderer lines.
    const char* relatorio = gl->ReportCapabilities();
    if (!relatorio)
        return false;
    const std::string texto(relatorio);
    const std::string chave = "OpenGL renderer string:";
    const auto pos = texto.find(chave);
    if (pos == std::string::npos)
        return false;   // no context yet: ask again at the next render
    const auto fim = texto.find('\n', pos);
    const bool software = rendererOpenGLPorSoftware(texto.substr(pos + chave.size(), fim - pos - chave.size()));
    gSoftware.store(software ? 1 : 0);
    return software;
}

void MapperVolumePlataforma::Render(vtkRenderer* ren, vtkVolume* vol)
{
    // A parallel camera that shows nothing (a scale of 0, or not a number) leaves the frame
    // without the volume. VTK's CPU ray caster projects the volume's corners through that
    // camera to find the first and last pixel of each image row; a scale of 0 divides by
    // zero there, and the row bounds it then writes land outside its buffer, corrupting the
    // heap (seen with a one-slice study at the origin, whose height of 0 became the scale).
    if (ren) {
        vtkCamera* camera = ren->GetActiveCamera();
        const double escala = camera->GetParallelScale();
        if (camera->GetParallelProjection() && !(std::isfinite(escala) && escala > 0))
            return;
    }
    // The context is current while the renderer draws: the driver can be asked here, before
    // the mode is chosen for this frame. The requested mode itself stays "default" for the
    // callers (and without a modification time, which would make the mapper set itself up
    // again on every frame).
    const int pedido = RequestedRenderMode;
    if (pedido == DefaultRenderMode && ren && openGLPorSoftware(ren->GetRenderWindow()))
        RequestedRenderMode = RayCastRenderMode;
    // A still frame (the window no longer asks for the interactive rate) is drawn at full
    // resolution. The CPU ray caster keeps the coarse image sample distance that its last
    // interactive frame chose, so without this the view would stay coarse after a drag.
    vtkRenderWindow* janela = ren ? ren->GetRenderWindow() : nullptr;
    if (RayCastMapper && janela && janela->GetDesiredUpdateRate() < InteractiveUpdateRate)
        RayCastMapper->SetImageSampleDistance(1.0f);
    vtkSmartVolumeMapper::Render(ren, vol);
    RequestedRenderMode = pedido;
}

float MapperVolumePlataforma::distanciaAmostraImagem() const
{
    return RayCastMapper ? RayCastMapper->GetImageSampleDistance() : 1.0f;
}

void MapperVolumePlataforma::ligarEntrada(vtkAlgorithmOutput* porta)
{
    vtkImageData* imagem = porta ? vtkImageData::SafeDownCast(porta->GetProducer()->GetOutputDataObject(porta->GetIndex()))
                                 : nullptr;
    int extensao[6] = {0, -1, 0, -1, 0, -1};
    if (imagem)
        imagem->GetExtent(extensao);
    bool fina = false;
    for (int eixo = 0; eixo < 3; ++eixo)
        if (extensao[2 * eixo] == extensao[2 * eixo + 1]) {
            ++extensao[2 * eixo + 1];
            fina = true;
        }
    if (!fina || imagem->GetNumberOfPoints() <= 0) {
        espessamento = nullptr;
        SetInputConnection(porta);
        return;
    }
    espessamento = vtkSmartPointer<vtkImageWrapPad>::New();
    espessamento->SetInputConnection(porta);
    espessamento->SetOutputWholeExtent(extensao);
    SetInputConnection(espessamento->GetOutputPort());
}

vtkImageData* MapperVolumePlataforma::imagemEntrada(vtkVolumeMapper* mapper)
{
    if (!mapper)
        return nullptr;
    auto* plataforma = MapperVolumePlataforma::SafeDownCast(mapper);
    if (plataforma && plataforma->espessamento && mapper->GetNumberOfInputConnections(0) > 0
        && mapper->GetInputAlgorithm() == plataforma->espessamento.Get())
        return vtkImageData::SafeDownCast(plataforma->espessamento->GetInput());
    return vtkImageData::SafeDownCast(mapper->GetInput());
}
