#pragma once
// CCranio: the 3-D pane of the panoramic window set. It shows the volume with the default
// appearance (the exam's appearance changes reach it: its volume and renderer join the exam
// controller's extra lists at the first build), can be clipped to a slab about 2 units thick
// around the current slice position, and turned to the fixed views of CJanela.
#include "CJanela.h"

class vtkSmartVolumeMapper;
class vtkVolume;

class CCranio : public CJanela
{
public:
    CCranio();
    ~CCranio() override;

    void montar() override;
    // Axis 1, 2, 3 clip to a slab around the sagittal, coronal or axial slice; any other
    // value clears the clip (two planes through the origin with normal +z).
    void fatiar(int eixo);
    void ocultarVolume();

    vtkSmartVolumeMapper* getMapper() const;
    vtkVolume* getVolume() const;

private:
    vtkSmartPointer<vtkSmartVolumeMapper> mapper;
    vtkSmartPointer<vtkVolume> volume;
};
