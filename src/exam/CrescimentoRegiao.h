#pragma once
// Region growing on a volume from one seed (ITK's connected threshold on a float copy): the
// grid points connected to the seed whose values lie within -1024..-999 (air) get -200,
// every other point 0. The output takes the input's scalar type, extent and geometry.
class vtkImageData;

// The seed is a grid index (x, y, z truncated). A seed outside the image, or whose value
// lies outside the band, gives an output of 0 everywhere.
void crescimentoRegiao(vtkImageData* entrada, vtkImageData* saida, double x, double y, double z);
