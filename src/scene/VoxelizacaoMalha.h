#pragma once
// A closed mesh turned into a volume: voxels of 0.1 mm inside the mesh hold 2555, the others
// -1024, on a grid covering the mesh's bounds (origin at the first voxel's centre).
#include <QString>
#include <vtkSmartPointer.h>

class vtkImageData;
class vtkPolyData;

// Null (with the reason in `erro` when given) for an empty mesh or one whose grid would not
// fit in memory. `tipoEscalar` is the VTK scalar type of the volume (one component).
vtkSmartPointer<vtkImageData> voxelizarMalha(vtkPolyData* malha, int tipoEscalar, QString* erro = nullptr);
