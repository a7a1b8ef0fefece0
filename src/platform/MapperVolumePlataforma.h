// The volume mapper of the program's 3-D views, with a default mode fitted to the machine.
//
// Where OpenGL is drawn in software (Mesa's llvmpipe, softpipe or swrast, and the like) VTK's
// GPU ray caster runs emulated on the processor, several times slower than VTK's own
// multithreaded CPU ray caster: measured on the sample, a 3-D frame takes 46 ms against
// 419 ms, and showing a cropped volume again 70 ms against 4 s (the emulated GPU uploads the
// whole volume as a texture each time it changes). There the default mode renders with the
// CPU ray caster; with a hardware GPU VTK's own choice stands. A mode asked for explicitly
// (ray cast, GPU, ...) is always kept.
#pragma once

#include <vtkImageWrapPad.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>

#include <string>

class vtkImageData;
class vtkRenderWindow;

class MapperVolumePlataforma : public vtkSmartVolumeMapper
{
public:
    static MapperVolumePlataforma* New();
    vtkTypeMacro(MapperVolumePlataforma, vtkSmartVolumeMapper);

    void Render(vtkRenderer* ren, vtkVolume* vol) override;

    // Takes its volume from `porta`, whose output is up to date. A volume one voxel thick
    // along an axis (one slice, one row) has no cell for a ray to cross and shows nothing:
    // its one layer is repeated once, so that it shows as a plate one voxel step thick.
    void ligarEntrada(vtkAlgorithmOutput* porta);

    // The volume a volume mapper shows as it was given to it: for this mapper, the image
    // before a thin volume's layer was repeated (the repeat is the drawing's alone). Null
    // without an image input.
    static vtkImageData* imagemEntrada(vtkVolumeMapper* mapper);

    // The image sample distance of the CPU ray caster's last frame: 1 at full resolution,
    // larger while the window asks for interactive frames.
    float distanciaAmostraImagem() const;

protected:
    MapperVolumePlataforma() = default;
    ~MapperVolumePlataforma() override = default;

private:
    vtkSmartPointer<vtkImageWrapPad> espessamento;
    MapperVolumePlataforma(const MapperVolumePlataforma&) = delete;
    void operator=(const MapperVolumePlataforma&) = delete;
};

// Whether an OpenGL renderer string names a software rasteriser.
bool rendererOpenGLPorSoftware(const std::string& renderer);

// Whether the window's OpenGL is drawn in software. The window must have its context (it is
// being rendered or was rendered). Asked once per process: every window of the program shares
// one display and driver.
bool openGLPorSoftware(vtkRenderWindow* janela);
