#include "MapperVolumePlataforma.h"

#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkObjectFactory.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <atomic>
#include <cctype>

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
