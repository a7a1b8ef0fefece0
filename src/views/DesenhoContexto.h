#pragma once
// Small drawing helpers shared by the overlay painters (slice view, 3-D view, measurement
// overlay): texts from QString, lines and circles from doubles, world points to display
// points, and many same-size dots drawn in one call.
#include <QHash>
#include <QString>
#include <vector>
#include <vtkSmartPointer.h>

class vtkContext2D;
class vtkImageData;
class vtkRenderer;

namespace desenho
{
void texto(vtkContext2D* ctx, double x, double y, const QString& s);
void linha(vtkContext2D* ctx, double x1, double y1, double x2, double y2);
void circulo(vtkContext2D* ctx, double x, double y, double raio);
// Display x and y of a world point through the renderer.
void paraTela(vtkRenderer* ren, double x, double y, double z, double saida[2]);

// World to display conversion of one renderer for one paint: the camera's composite matrix
// and the view-to-display mapping are taken once, so each point costs a matrix product
// (the renderer's own conversion rebuilds the camera matrices at every call).
class Conversor
{
public:
    explicit Conversor(vtkRenderer* ren);
    void operator()(double x, double y, double z, double saida[2]) const;

private:
    double m[16];
    double ax = 0, bx = 0, ay = 0, by = 0;
};

// Short texts drawn as pictures kept from paint to paint. The 2-D context keeps only the
// last 50 texts it rendered: once an overlay draws more distinct texts than that in one
// paint, every text is rendered again at every paint. Texts drawn through this cache (one
// per painter) leave the context's own to the others.
class Rotulos
{
public:
    // The text with the context's current text property (font, size, colour, shadow,
    // justification, orientation) at display (x, y), for a window of that DPI.
    void desenhar(vtkContext2D* ctx, double x, double y, const QString& s, int dpi);

private:
    struct Imagem
    {
        vtkSmartPointer<vtkImageData> imagem;
        int caixa[4] = {0, 0, 0, 0};
    };
    QHash<QString, Imagem> imagens;
};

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
