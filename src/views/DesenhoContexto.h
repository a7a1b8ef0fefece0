#pragma once
// Small drawing helpers shared by the overlay painters (slice view, 3-D view, measurement
// overlay): texts from QString, lines and circles from doubles, world points to display
// points, and many same-size dots drawn in one call.
#include <QString>
#include <vector>

class vtkContext2D;
class vtkRenderer;

namespace desenho
{
void texto(vtkContext2D* ctx, double x, double y, const QString& s);
void linha(vtkContext2D* ctx, double x1, double y1, double x2, double y2);
void circulo(vtkContext2D* ctx, double x, double y, double raio);
// Display x and y of a world point through the renderer.
void paraTela(vtkRenderer* ren, double x, double y, double z, double saida[2]);

// Dots of one radius in their own colours, drawn together (one draw call instead of one
// per dot; many landmarks would otherwise cost a call each).
class Pontos
{
public:
    void adicionar(double x, double y, double r, double g, double b);
    // Draws the dots as filled circles of the radius in pixels and empties the list.
    void desenhar(vtkContext2D* ctx, double raio);
    bool vazio() const { return xy.empty(); }

private:
    std::vector<float> xy;
    std::vector<unsigned char> cores;
};
}
