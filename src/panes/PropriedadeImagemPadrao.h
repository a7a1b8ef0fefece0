#pragma once
// The display values key N of the slice styles restores: window 5000, level 1500, ambient
// 0.5, diffuse 1, opacity 1, on the style's own image property or, without one, on the
// property of the view's image slice.
class CCorte2d;
class vtkImageProperty;

void restaurarPropriedadeImagem(vtkImageProperty* propria, CCorte2d* vista);
