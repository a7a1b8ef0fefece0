// CGraficoFiltro3d: the canvas logic of the 3-D transfer-function editor, apart from the
// widget: the volume's histogram (512 bins), the mapping between canvas pixels and
// (value, opacity), painting, and the mouse editing of the filter layers' points (select,
// drag, add with Ctrl, delete with Shift, group selection). The editor window forwards
// its canvas events here; tests call these methods directly.
#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <functional>

class CFPoint;
class CFiltro3d;
class QColor;
class QPainter;
class vtkImageData;

class CGraficoFiltro3d
{
public:
    // Histogram of the volume cast to 16-bit signed integers; voxels of value 0 ignored.
    // A volume whose range is narrower than 512 values gets bins of one value.
    void calcularHistograma(vtkImageData* imagem);
    // Scale factors from the canvas and preview-label sizes.
    void definirTamanho(int largura, int altura, int larguraCores);

    QPoint filterToPoint(const CFPoint* ponto) const;
    QPointF pointToFilter(const QPoint& p) const;

    // Paints grid, histogram, points and centre marks; returns the preview label's style
    // sheet.
    QString pintar(QPainter& pintor) const;

    // Mouse editing. `escolherCor` asks for a colour (initial colour given); an invalid
    // answer counts as black.
    void pressionar(const QPoint& p, Qt::MouseButton botao, Qt::KeyboardModifiers modificadores);
    void mover(const QPoint& p, int modoMovimento);
    void soltar() { pressionado = false; }
    // Recolours the point of the last press (one layer only); true when it changed.
    bool duploClique();

    // The layers edited (the 3-D view's layers); not owned.
    QList<CFiltro3d*>* camadas = nullptr;
    std::function<QColor(const QColor& inicial)> escolherCor;
    // Called with a layer the press hit; the editor makes its points the reference copy
    // when the layer is a catalogue preset.
    std::function<void(CFiltro3d* camada)> camadaAtingida;

    QList<float> histograma;
    float contagemMaxima = 0;
    double valorMinimo = 0, valorMaximo = 0;
    int minimoAbsoluto = 0, metadeMinimo = 0, larguraFaixa = 0;
    double passoX = 0, passoY = 0, pixelsPorValor = 0, pixelsPorOpacidade = 0, escalaGradiente = 0;
    int largura = 731, altura = 270;
    mutable int centroX = 0, centroY = 0;

    int camadaSelecionada = -1;
    int pontoSelecionado = -1;
    QList<int> selecionados;
    bool pressionado = false;
    QPointF posicaoAnterior;

private:
    double faixaValores() const;
};
