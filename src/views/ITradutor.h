#pragma once
// Plane-to-screen translator of the slice-view overlays: turns a point given by two or
// three numbers into display coordinates of a view's renderer. The renderer is an argument
// of every call; the translator keeps only the result of the last call in x, y, z.
class vtkRenderer;

class ITradutor
{
public:
    virtual ~ITradutor() = default;

    // Builds the world point of the implementation from (a, b, c), projects it with the
    // renderer into `saida` (display x, y and depth) and copies the result into x, y, z.
    // The base operation does nothing.
    virtual void traduzir(vtkRenderer* renderer, double a, double b, double c, double saida[3]);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

protected:
    // Projects a world point and stores the result in both places.
    void projetar(vtkRenderer* renderer, double wx, double wy, double wz, double saida[3]);
};
