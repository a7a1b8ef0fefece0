/*
 * Converts between a volume's values and canvas pixels, paints the transfer-function layers over a
 * log histogram and edits their points with the mouse. calcularHistograma fixes the value range
 * and ends in definirTamanho, whose factors filterToPoint and pointToFilter use; one of the two
 * must run before any conversion, since the factors start at 0 and are divided by. A press records
 * the layer, point and position that mover and duploClique then work from. The opacity and colour
 * lists of a layer are paired by index, so edits change both. Painting also stores the centre mark
 * that the next press tests against.
 */
#include "CGraficoFiltro3d.h"

#include "persistence/CFColorPoint.h"
#include "persistence/CFPoint.h"
#include "persistence/CFiltro3d.h"

#include <QColor>
#include <QPainter>

#include <vtkDataArray.h>
#include <vtkImageAccumulate.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>

double CGraficoFiltro3d::faixaValores() const
{
    // A volume of a single value still gets a finite scale.
    const double d = valorMaximo - valorMinimo;
    // Also covers the time before a volume is given, when both limits are 0; definirTamanho
    // divides by this.
    return d > 0 ? d : 1.0;
}

void CGraficoFiltro3d::calcularHistograma(vtkImageData* imagem)
{
    // Starts again from 512 empty bins. With a null or empty image they stay at zero and the
    // previous value range is kept.
    histograma = QList<float>();
    for (int i = 0; i < 512; ++i)
        histograma.append(0.0f);
    contagemMaxima = 0;
    if (imagem && imagem->GetNumberOfPoints() > 0) {
        auto cast = vtkSmartPointer<vtkImageCast>::New();
        cast->SetInputData(imagem);
        cast->SetOutputScalarTypeToShort();
        cast->Update();
        double r[2];
        cast->GetOutput()->GetScalarRange(r);
        valorMinimo = r[0];
        valorMaximo = r[1];
        // For a minimum of -1000 this is 1000, and metadeMinimo 500.
        minimoAbsoluto = static_cast<int>(std::fabs(valorMinimo));
        metadeMinimo = minimoAbsoluto / 2;
        // Whole values per bin: a range of -1000 to 3096 gives 4096 / 512 = 8. A range under 512
        // gives 0, which the spacing below turns into 1.
        larguraFaixa = static_cast<int>((valorMaximo - valorMinimo) / 512);
        auto acumula = vtkSmartPointer<vtkImageAccumulate>::New();
        acumula->SetInputConnection(cast->GetOutputPort());
        acumula->SetComponentExtent(0, 511, 0, 0, 0, 0);
        // Bin 0 starts at the lowest value. With -1000 and bins of 8, the value 200 falls in bin
        // 1200 / 8 = 150.
        acumula->SetComponentOrigin(valorMinimo, 0, 0);
        acumula->SetComponentSpacing(larguraFaixa > 0 ? larguraFaixa : 1, 0, 0);
        acumula->IgnoreZeroOn();
        acumula->Update();
        vtkDataArray* contagens = acumula->GetOutput()->GetPointData()->GetScalars();
        for (int i = 0; i < 512 && contagens && i < contagens->GetNumberOfTuples(); ++i) {
            histograma[i] = static_cast<float>(contagens->GetTuple1(i));
            contagemMaxima = std::max(contagemMaxima, histograma[i]);
        }
    }
    // The pixel factors depend on the new range, so they are computed again for the same canvas.
    // The label width is recovered from its stored reciprocal (0.004 gives 250); before any size
    // was set, the canvas width serves.
    definirTamanho(largura, altura, static_cast<int>(escalaGradiente > 0 ? 1 / escalaGradiente : largura));
}

// Derives the grid steps (12 columns, 5 rows) and the scales. l and a must be above 0, because
// pointToFilter divides by both factors. A canvas of 731 pixels over a range of 4096 gives about
// 0.178 pixels per value.
void CGraficoFiltro3d::definirTamanho(int l, int a, int larguraCores)
{
    largura = l;
    altura = a;
    passoX = l / 12.0;
    passoY = a / 5.0;
    pixelsPorValor = l / faixaValores();
    pixelsPorOpacidade = a;
    escalaGradiente = larguraCores > 0 ? 1.0 / larguraCores : 0.0;
}

// Opacity grows upwards while canvas y grows downwards, hence the subtraction: at height 270 an
// opacity of 0.25 lands on 270 - 67.5, cut to 202.
QPoint CGraficoFiltro3d::filterToPoint(const CFPoint* ponto) const
{
    return QPoint(static_cast<int>((ponto->x - valorMinimo) * pixelsPorValor),
                  static_cast<int>(altura - pixelsPorOpacidade * ponto->y));
}

// Inverse of filterToPoint up to the lost fraction: pixel 202 of 270 gives 68 / 270, about 0.252,
// for an original 0.25.
QPointF CGraficoFiltro3d::pointToFilter(const QPoint& p) const
{
    return QPointF(p.x() / pixelsPorValor + valorMinimo, (altura - p.y()) / pixelsPorOpacidade);
}

// Paints from back to front: grid, histogram, then the layers. Although const, it updates the
// mutable centroX and centroY, which pressionar reads.
QString CGraficoFiltro3d::pintar(QPainter& pintor) const
{
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    // The round cap makes drawPoint leave a round dot as wide as the pen.
    auto caneta = [](const QColor& cor, int largura) {
        QPen p(cor);
        p.setWidth(largura);
        p.setCapStyle(Qt::RoundCap);
        return p;
    };
    pintor.setPen(caneta(Qt::white, 1));
    for (int i = 0; i <= 12; ++i)
        pintor.drawLine(QPointF(i * passoX, 0), QPointF(i * passoX, altura));
    for (int i = 0; i <= 5; ++i)
        pintor.drawLine(QPointF(0, i * passoY), QPointF(largura, i * passoY));

    pintor.setPen(caneta(Qt::gray, 1));
    // A largest count of 1 (ln 1 = 0) draws every bin with zero height.
    const double lnMaximo = contagemMaxima > 1 ? std::log(contagemMaxima) : 0.0;
    for (int i = 0; i < histograma.size(); ++i) {
        const float c = histograma[i];
        // Empty bins are skipped; the logarithm of 0 has no finite value.
        if (c <= 0)
            continue;
        // The range cancels out, leaving i * largura / 512: bin 256 of a 731-pixel canvas is at
        // 365.
        const int x = static_cast<int>(i * faixaValores() / 512 * pixelsPorValor);
        // Logarithmic height, where the 1.2 leaves the top sixth free: on 270 pixels the largest
        // bin is 225 high and starts at y = 45. A bin of one voxel has no height.
        const int y = lnMaximo > 0 ? static_cast<int>(altura - std::log(c) * altura / (lnMaximo * 1.2)) : altura;
        pintor.drawLine(x, y, x, altura);
    }

    QString gradiente = QStringLiteral("background-color: QLinearGradient( x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 white");
    if (!camadas)
        return gradiente + QStringLiteral(", stop: 1 white);");
    for (int c = 0; c < camadas->size(); ++c) {
        const CFiltro3d* camada = camadas->at(c);
        // Pairs end at the shorter list, so neither is read past its end.
        const int n = std::min(camada->scalarOpacity->size(), camada->color->size());
        long somaX = 0, somaY = 0;
        for (int i = 0; i < n; ++i) {
            const QPoint p = filterToPoint(camada->scalarOpacity->at(i));
            // The segment is drawn before the dots at its two ends, so that they lie on top of it.
            if (i + 1 < n) {
                pintor.setPen(caneta(Qt::white, 2));
                pintor.drawLine(p, filterToPoint(camada->scalarOpacity->at(i + 1)));
            }
            // A 12-pixel green dot under the 8-pixel coloured one shows as a ring 2 pixels wide.
            // The selected indexes refer to the selected layer alone.
            if (c == camadaSelecionada && selecionados.contains(i)) {
                pintor.setPen(caneta(Qt::green, 12));
                pintor.drawPoint(p);
            }
            const CFColorPoint* cor = camada->color->at(i);
            const QColor qcor(static_cast<int>(cor->r * 255), static_cast<int>(cor->g * 255),
                              static_cast<int>(cor->b * 255));
            pintor.setPen(caneta(qcor, 8));
            pintor.drawPoint(p);
            somaX += p.x();
            somaY += p.y();
            // Positions are fractions of the preview label: pixel 100 with a label 200 wide gives
            // stop 0.5.
            gradiente += QStringLiteral(", stop: %0 %1").arg(QString::number(p.x() * escalaGradiente, 'g', 6), qcor.name());
        }
        // The cross marks the mean of the layer's points. Each layer with points overwrites it, so
        // the last of them sets the centre a press is tested against.
        if (n > 0) {
            centroX = static_cast<int>(somaX / n);
            centroY = static_cast<int>(somaY / n);
            pintor.setPen(caneta(Qt::green, 2));
            pintor.drawLine(centroX, 0, centroX, altura);
            pintor.drawLine(0, centroY, largura, centroY);
        }
        gradiente += QStringLiteral(", stop: 1 white);");
    }
    // With no layer the loop never ran, so the gradient is closed here.
    if (camadas->isEmpty())
        gradiente += QStringLiteral(", stop: 1 white);");
    return gradiente;
}

// Finds what was hit, then acts by modifier key. Any button drops the current point, but the rest
// is for the left one.
void CGraficoFiltro3d::pressionar(const QPoint& p, Qt::MouseButton botao, Qt::KeyboardModifiers m)
{
    pressionado = true;
    camadaSelecionada = pontoSelecionado = -1;
    if (botao != Qt::LeftButton || !camadas)
        return;
    posicaoAnterior = pointToFilter(p);
    // The break leaves the inner loop alone, so with overlapping layers the last one hit wins.
    for (int i = 0; i < camadas->size(); ++i) {
        CFiltro3d* camada = camadas->at(i);
        for (int j = 0; j < camada->scalarOpacity->size(); ++j) {
            const QPoint q = filterToPoint(camada->scalarOpacity->at(j));
            // A hit lies less than 10 pixels away on both axes.
            if (std::abs(q.x() - p.x()) < 10 && std::abs(q.y() - p.y()) < 10) {
                camadaSelecionada = i;
                pontoSelecionado = j;
                if (camadaAtingida)
                    camadaAtingida(camada);
                break;
            }
        }
        // -2 stands for the centre mark. Being negative, it takes the branch for no point below,
        // and mover ignores it.
        if (centroX - 10 <= p.x() && p.x() < centroX + 10 && centroY - 10 < p.y() && p.y() < centroY + 10)
            pontoSelecionado = -2;
    }
    const bool ctrl = m & Qt::ControlModifier, shift = m & Qt::ShiftModifier, alt = m & Qt::AltModifier;
    if (pontoSelecionado < 0) {
        if (camadas->size() == 1 && ctrl) {
            // With no colour callback the point is black. An invalid answer leaves the components
            // CFColorPoint was constructed with.
            const QColor cor = escolherCor ? escolherCor(Qt::white) : QColor(Qt::black);
            CFiltro3d* camada = camadas->first();
            auto* c = new CFColorPoint;
            c->x = posicaoAnterior.x();
            if (cor.isValid()) {
                c->r = cor.red() / 255.0;
                c->g = cor.green() / 255.0;
                c->b = cor.blue() / 255.0;
            }
            // Both lists receive a point at the same value before the sort, which keeps their
            // indexes paired.
            camada->color->append(c);
            auto* o = new CFPoint;
            o->x = posicaoAnterior.x();
            o->y = posicaoAnterior.y();
            camada->scalarOpacity->append(o);
            camada->ordenarPontos();
        } else {
            selecionados.clear();
        }
        return;
    }
    if (shift && ctrl) {
        if (!selecionados.contains(pontoSelecionado))
            selecionados.append(pontoSelecionado);
    } else if (shift && camadas->size() == 1) {
        // takeAt removes the pointer from the list before it is freed, at the same index in both
        // lists.
        CFiltro3d* camada = camadas->first();
        if (pontoSelecionado < camada->scalarOpacity->size())
            delete camada->scalarOpacity->takeAt(pontoSelecionado);
        if (pontoSelecionado < camada->color->size())
            delete camada->color->takeAt(pontoSelecionado);
        // Later points have moved down by one index, so the old indexes are dropped.
        camadaSelecionada = pontoSelecionado = -1;
        selecionados.clear();
    } else if (alt) {
        selecionados.clear();
        for (int k = 0; k < camadas->first()->scalarOpacity->size(); ++k)
            selecionados.append(k);
    } else if (!ctrl && !shift && selecionados.size() < 2) {
        // A group of two or more is left alone, so that pressing one of its points can start a
        // group drag.
        selecionados = {pontoSelecionado};
    }
}

// Drags the selection: modo 1 changes the value alone, 2 the opacity alone, anything else both.
void CGraficoFiltro3d::mover(const QPoint& posicao, int modo)
{
    if (!pressionado || pontoSelecionado < 0 || selecionados.isEmpty() || !camadas || camadaSelecionada < 0 ||
        camadaSelecionada >= camadas->size())
        return;
    CFiltro3d* camada = camadas->at(camadaSelecionada);
    const QPointF n = pointToFilter(posicao);
    double lo = valorMinimo, hi = valorMaximo;
    // A single point stays between its neighbours in value, which keeps the list in order. A group
    // is bounded by the volume's range, tested on the cursor.
    if (selecionados.size() == 1) {
        if (pontoSelecionado > 0)
            lo = camada->scalarOpacity->at(pontoSelecionado - 1)->x;
        if (pontoSelecionado + 1 < camada->scalarOpacity->size())
            hi = camada->scalarOpacity->at(pontoSelecionado + 1)->x;
    }
    for (int k : selecionados) {
        if (k < 0 || k >= camada->scalarOpacity->size() || k >= camada->color->size())
            continue;
        CFPoint* o = camada->scalarOpacity->at(k);
        CFColorPoint* c = camada->color->at(k);
        // The pressed point jumps to the cursor and the others move by the same step: from 0.40 to
        // 0.45, a point at 0.20 goes to 0.25.
        if (modo != 1)
            o->y = k == pontoSelecionado ? n.y() : o->y + (n.y() - posicaoAnterior.y());
        // Past the limits the value stops while the opacity still follows.
        if (lo <= n.x() && n.x() <= hi && modo != 2) {
            if (k == pontoSelecionado) {
                o->x = c->x = n.x();
            } else {
                o->x += n.x() - posicaoAnterior.x();
                c->x += n.x() - posicaoAnterior.x();
            }
        }
    }
    // Updated after the loop, because all the points must use the same previous position.
    posicaoAnterior = n;
}

// Relies on pontoSelecionado from the press that precedes the double click. Offers the point's
// colour as the initial one and leaves it unchanged when the answer is invalid.
bool CGraficoFiltro3d::duploClique()
{
    if (pontoSelecionado < 0 || !camadas || camadas->size() != 1 || !escolherCor)
        return false;
    CFiltro3d* camada = camadas->first();
    if (pontoSelecionado >= camada->color->size())
        return false;
    CFColorPoint* c = camada->color->at(pontoSelecionado);
    const QColor cor = escolherCor(QColor(static_cast<int>(c->r * 255), static_cast<int>(c->g * 255),
                                          static_cast<int>(c->b * 255)));
    if (!cor.isValid())
        return false;
    c->r = cor.red() / 255.0;
    c->g = cor.green() / 255.0;
    c->b = cor.blue() / 255.0;
    return true;
}
