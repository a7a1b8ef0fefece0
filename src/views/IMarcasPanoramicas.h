#pragma once
// IMarcasPanoramicas: what the axial view's overlay draws of the panoramic window set: the
// cross-section pane's ruler marks across the arch, ticks across the arch at chosen arc
// positions, the cross-section the pointer is over and the 3-D point under the pointer.
//
// The views cannot reach the panes (the panes are built on the views), so the panoramic
// window's views manager implements this and the study hands it out
// (IControleVistas::marcasPanoramicas) while the manager exists.
#include <QList>
#include <QString>

class IMarcasPanoramicas
{
public:
    // A tick across the arch: its two ends (world millimetres) and its label text.
    struct Marca
    {
        double p1[3] = {0, 0, 0};
        double p2[3] = {0, 0, 0};
        QString rotulo;
    };

    virtual ~IMarcasPanoramicas() = default;

    // Mode of the cross-section pane: 0 along the arch, 1 along a line of a slice view,
    // 2 bilateral.
    virtual int modoCortes() = 0;
    // The cross-section pane's ruler marks in order; each label holds the mark's arc
    // position as a number.
    virtual QList<Marca> marcasRegua() = 0;
    // Ticks across the arch at these arc positions, as the cross-section pane's ruler draws
    // them (long ticks at multiples of 5 and 10 mm); empty without an arch.
    virtual QList<Marca> marcasEm(const QList<double>& posicoes) = 0;
    // Arc position of the cross-section under the pointer (the panoramic pane's picked
    // position).
    virtual double posicaoCorteAtual() = 0;
    // The 3-D point under the pointer in the cross-section pane (world millimetres).
    virtual void pontoCursor(double ponto[3]) = 0;
};
