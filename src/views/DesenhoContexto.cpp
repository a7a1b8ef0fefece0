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

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
bool foraDoLatin1(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

// A text with letters beyond Latin-1 (a patient's name in Polish, Greek, Japanese or
// Arabic): VTK's own fonts hold Latin letters only and its text renderer stops at the first
// letter they lack, so "Łukasz Zółć 山田" showed as "Łukasz Zół". Qt draws such a text with
// the system's fonts (one font after another for the letters each lacks, Arabic shaped)
// into a picture of the size VTK's font has, with the text property's colour, opacity and
// shadow. `caixa` receives the picture's box relative to the anchor point, as the text
// property's justification places it.
vtkSmartPointer<vtkImageData> figuraTexto(vtkContext2D* ctx, const QString& s, int caixa[4])
{
    vtkTextProperty* tp = ctx->GetTextProp();
    if (!tp || s.isEmpty())
        return nullptr;
    // The height VTK's font takes in this context, for letters with ascent and descent.
    float limites[4] = {0, 0, 0, 0};
    ctx->ComputeStringBounds(vtkStdString("Mg"), limites);
    const int altura = std::max(6, int(std::lround(limites[3])));
    QFont fonte;
    switch (tp->GetFontFamily()) {
    case VTK_COURIER: fonte.setStyleHint(QFont::Monospace); fonte.setFamily(QStringLiteral("Monospace")); break;
    case VTK_TIMES: fonte.setStyleHint(QFont::Serif); fonte.setFamily(QStringLiteral("Serif")); break;
    default: fonte.setStyleHint(QFont::SansSerif); fonte.setFamily(QStringLiteral("Sans Serif")); break;
    }
    fonte.setBold(tp->GetBold() != 0);
    fonte.setItalic(tp->GetItalic() != 0);
    fonte.setPixelSize(std::max(5, int(std::lround(altura / 1.2))));
    const QFontMetrics medidas(fonte);
    const bool sombra = tp->GetShadow() != 0;
    const int largura = medidas.horizontalAdvance(s) + 2 + (sombra ? 1 : 0);
    const int alto = medidas.height() + 2 + (sombra ? 1 : 0);
    QImage figura(largura, alto, QImage::Format_ARGB32_Premultiplied);
    figura.fill(Qt::transparent);
    {
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        pintor.setFont(fonte);
        const double* cor = tp->GetColor();
        const int opacidade = int(std::lround(255 * std::clamp(tp->GetOpacity(), 0.0, 1.0)));
        if (sombra) {
            double cs[3];
            tp->GetShadowColor(cs);
            pintor.setPen(QColor::fromRgbF(cs[0], cs[1], cs[2], opacidade / 255.0));
            pintor.drawText(2, 2 + medidas.ascent(), s);
        }
        pintor.setPen(QColor(int(std::lround(255 * cor[0])), int(std::lround(255 * cor[1])),
                             int(std::lround(255 * cor[2])), opacidade));
        pintor.drawText(1, 1 + medidas.ascent(), s);
    }
    const QImage rgba = figura.convertToFormat(QImage::Format_RGBA8888);
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    imagem->SetDimensions(largura, alto, 1);
    imagem->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
    auto* destino = static_cast<unsigned char*>(imagem->GetScalarPointer());
    for (int y = 0; y < alto; ++y)   // VTK's rows go up from the bottom
        std::memcpy(destino + size_t(y) * size_t(largura) * 4, rgba.constScanLine(alto - 1 - y), size_t(largura) * 4);
    int x0 = 0, y0 = 0;
    switch (tp->GetJustification()) {
    case VTK_TEXT_CENTERED: x0 = -largura / 2; break;
    case VTK_TEXT_RIGHT: x0 = -largura; break;
    default: break;
    }
    switch (tp->GetVerticalJustification()) {
    case VTK_TEXT_CENTERED: y0 = -alto / 2; break;
    case VTK_TEXT_TOP: y0 = -alto; break;
    default: y0 = -(medidas.descent() + 1); break;   // the baseline at the anchor
    }
    caixa[0] = x0;
    caixa[1] = x0 + largura - 1;
    caixa[2] = y0;
    caixa[3] = y0 + alto - 1;
    return imagem;
}
} // namespace

namespace desenho
{
void texto(vtkContext2D* ctx, double x, double y, const QString& s)
{
    if (foraDoLatin1(s)) {
        int caixa[4];
        if (vtkSmartPointer<vtkImageData> figura = figuraTexto(ctx, s, caixa))
            ctx->DrawImage(static_cast<float>(std::round(x) + caixa[0]), static_cast<float>(std::round(y) + caixa[2]),
                           figura);
        return;
    }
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
        if (foraDoLatin1(s)) {
            nova.imagem = figuraTexto(ctx, s, nova.caixa);
            if (!nova.imagem)
                return;
        } else {
            nova.imagem = vtkSmartPointer<vtkImageData>::New();
            const vtkStdString t(s.toUtf8().constData());
            if (!tr->GetBoundingBox(tp, t, nova.caixa, dpi) || !tr->RenderString(tp, t, nova.imagem, nullptr, dpi))
                return;
        }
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
