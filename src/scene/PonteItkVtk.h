// The bridge between ITK's and VTK's images (this system's own; the ITK build has no
// VTK glue). Both keep x fastest, then y, then z, so voxels copy in one run; spacing,
// origin and direction are copied with them. Only ITK's 3-D float image crosses the
// bridge: that is what the DICOM series reader and the ITK filters of the exam use.
#pragma once

class vtkImageData;
namespace itk {
template <typename TPixel, unsigned int VImageDimension> class Image;
}
using ImagemItkFloat3d = itk::Image<float, 3>;

// ITK float image -> VTK: the voxels, cast to the VTK scalar type `tipoVtk` (a plain C
// cast, as a VTK image cast does), with extent from the ITK region, spacing, origin and
// direction. `destino` is replaced.
void itkParaVtk(vtkImageData* destino, int tipoVtk, ImagemItkFloat3d* imagem);

// VTK image (first component, any scalar type) -> ITK float image: `destino` is
// reallocated to the VTK extent, with its spacing, origin and direction.
void vtkParaItk(vtkImageData* origem, ImagemItkFloat3d* destino);
