#pragma once
// The default 3-D look of a volume, used when no filter can be read: colour points at 0, 500,
// 1000 and 1150, scalar opacity 0, 0.15, 0.15, 0.85 there, gradient opacity 0 at 0, 0.5 at
// 90 and 1 at 100, linear interpolation, shading on, ambient 0.4, diffuse 0.6, specular 0.3.
class vtkVolume;

void aplicarFuncoesTransferenciaPadrao(vtkVolume* volume);
