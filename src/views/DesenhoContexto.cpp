#include "DesenhoContexto.h"

#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkImageData.h>
#include <vtkTextProperty.h>
#include <vtkTextRenderer.h>
#include <vtkMatrix4x4.h>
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

void Rotulos::desenhar(vtkContext2D* ctx, double x, double y, const QString& s, int dpi)
{
    vtkTextProperty* tp = ctx->GetTextProp();
    vtkTextRenderer* tr = vtkTextRenderer::GetInstance();
    if (!tp || !tr || s.isEmpty())
        return;
    const double* c = tp->GetColor();
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                              .arg(s)
                              .arg(tp->GetFontSize())
                              .arg(tp->GetFontFamily())
                              .arg(QString::number(c[0]) + ',' + QString::number(c[1]) + ',' + QString::number(c[2]))
                              .arg(tp->GetOpacity())
                              .arg(tp->GetShadow())
                              .arg(tp->GetJustification() * 10 + tp->GetVerticalJustification())
                              .arg(tp->GetOrientation())
                              .arg(dpi);
    auto it = imagens.find(chave);
    if (it == imagens.end()) {
        // A few hundred texts at most (positions along an arch); start again beyond that.
        if (imagens.size() > 500)
            imagens.clear();
        Imagem nova;
        nova.imagem = vtkSmartPointer<vtkImageData>::New();
        const vtkStdString t(s.toUtf8().constData());
        if (!tr->GetBoundingBox(tp, t, nova.caixa, dpi) || !tr->RenderString(tp, t, nova.imagem, nullptr, dpi))
            return;
        it = imagens.insert(chave, nova);
    }
    // The picture's lower left corner is the text box's, relative to the anchor point.
    ctx->DrawImage(static_cast<float>(std::round(x) + it->caixa[0]), static_cast<float>(std::round(y) + it->caixa[2]),
                   it->imagem);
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

Conversor::Conversor(vtkRenderer* ren)
{
    vtkMatrix4x4* c = ren->GetActiveCamera()->GetCompositeProjectionTransformMatrix(ren->GetTiledAspectRatio(), 0, 1);
    for (int i = 0; i < 16; ++i)
        m[i] = c->GetElement(i / 4, i % 4);
    // The view-to-display mapping is affine: two points give it.
    double d0[3], d1[3];
    ren->SetViewPoint(-1, -1, 0);
    ren->ViewToDisplay();
    ren->GetDisplayPoint(d0);
    ren->SetViewPoint(1, 1, 0);
    ren->ViewToDisplay();
    ren->GetDisplayPoint(d1);
    ax = (d1[0] - d0[0]) / 2;
    bx = (d1[0] + d0[0]) / 2;
    ay = (d1[1] - d0[1]) / 2;
    by = (d1[1] + d0[1]) / 2;
}

void Conversor::operator()(double x, double y, double z, double saida[2]) const
{
    double vx = m[0] * x + m[1] * y + m[2] * z + m[3];
    double vy = m[4] * x + m[5] * y + m[6] * z + m[7];
    const double w = m[12] * x + m[13] * y + m[14] * z + m[15];
    if (w != 0.0)
    {
        vx /= w;
        vy /= w;
    }
    saida[0] = ax * vx + bx;
    saida[1] = ay * vy + by;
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
