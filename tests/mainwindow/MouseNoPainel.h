// Mouse actions on a render pane as Qt delivers them, at the screen point of a world point
// of a slice view.
#pragma once

#include "views/CCorte2d.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <vtkRenderer.h>

#include <cmath>

inline void evento(QWidget* w, QEvent::Type tipo, QPoint p)
{
    const Qt::MouseButtons botoes = tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick
                                        ? Qt::MouseButtons(Qt::LeftButton)
                                        : Qt::NoButton;
    QMouseEvent e(tipo, p, w->mapToGlobal(p), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botoes,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline void clique(QWidget* w, QPoint p)
{
    evento(w, QEvent::MouseMove, p);
    evento(w, QEvent::MouseButtonPress, p);
    evento(w, QEvent::MouseButtonRelease, p);
}

// A press and a release at `a` and `b` (a drag when they differ).
inline void arrastar(QWidget* w, QPoint a, QPoint b)
{
    evento(w, QEvent::MouseMove, a);
    evento(w, QEvent::MouseButtonPress, a);
    evento(w, QEvent::MouseMove, b);
    evento(w, QEvent::MouseButtonRelease, b);
}

// The widget point of a world point of a slice view's renderer.
inline QPoint pontoTela(CCorte2d* vista, QWidget* w, double x, double y, double z)
{
    vtkRenderer* r = vista->getRenderizador();
    r->SetWorldPoint(x, y, z, 1.0);
    r->WorldToDisplay();
    double d[3];
    r->GetDisplayPoint(d);
    const double escala = w->devicePixelRatioF();
    return QPoint(int(std::lround(d[0] / escala)), int(std::lround((r->GetSize()[1] - d[1]) / escala)));
}
