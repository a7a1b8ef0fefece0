#include "DesenhoContexto.h"

#include <vtkContext2D.h>
#include <vtkInteractorObserver.h>
#include <vtkRenderingCoreEnums.h>
#include <vtkPen.h>
#include <vtkRenderer.h>
#include <vtkStdString.h>

#include <cmath>

namespace desenho
{
void texto(vtkContext2D* ctx, double x, double y, const QString& s)
{
    ctx->DrawString(static_cast<float>(x), static_cast<float>(y), vtkStdString(s.toUtf8().constData()));
}

void linha(vtkContext2D* ctx, double x1, double y1, double x2, double y2)
{
    ctx->DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2));
}

void circulo(vtkContext2D* ctx, double x, double y, double raio)
{
    ctx->DrawEllipse(static_cast<float>(x), static_cast<float>(y), static_cast<float>(raio), static_cast<float>(raio));
}

void paraTela(vtkRenderer* ren, double x, double y, double z, double saida[2])
{
    double d[3];
    vtkInteractorObserver::ComputeWorldToDisplay(ren, x, y, z, d);
    saida[0] = d[0];
    saida[1] = d[1];
}

void Pontos::adicionar(double x, double y, double r, double g, double b)
{
    xy.push_back(static_cast<float>(x));
    xy.push_back(static_cast<float>(y));
    cores.push_back(static_cast<unsigned char>(std::lround(r * 255)));
    cores.push_back(static_cast<unsigned char>(std::lround(g * 255)));
    cores.push_back(static_cast<unsigned char>(std::lround(b * 255)));
}

void Pontos::desenhar(vtkContext2D* ctx, double raio)
{
    if (xy.empty())
        return;
    vtkPen* pen = ctx->GetPen();
    const float largura = pen->GetWidth();
    // A circle marker as wide as the dot, outline included.
    pen->SetWidth(static_cast<float>(2 * raio + 1));
    ctx->DrawMarkers(VTK_MARKER_CIRCLE, false, xy.data(), static_cast<int>(xy.size() / 2), cores.data(), 3);
    pen->SetWidth(largura);
    xy.clear();
    cores.clear();
}
}
