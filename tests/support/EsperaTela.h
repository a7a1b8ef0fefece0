// Waits for what a window shows before a test reads or photographs the screen: the window
// (when shown) exposed on the display (the window manager's answer to its show or raise), the events
// queued so far handled, and each visible VTK pane of it rendered now. Waiting on that, not
// on a fixed time, holds on a loaded machine and costs nothing on an idle one.
#pragma once

#include "support/LimiteTravamento.h"

#include <QCoreApplication>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <QWidget>
#include <vtkRenderWindow.h>

inline bool aguardarTela(QWidget* w, int limiteMs = LIMITE_TRAVAMENTO_MS)
{
    if (!w)
        return false;
    QWidget* janela = w->window();
    // A window not shown has nothing to wait for on the display.
    if (janela->isVisible() && !QTest::qWaitForWindowExposed(janela, limiteMs))
        return false;
    QCoreApplication::processEvents();
    for (QVTKOpenGLNativeWidget* v : janela->findChildren<QVTKOpenGLNativeWidget*>())
        if (v->isVisible() && v->renderWindow())
            v->renderWindow()->Render();
    QCoreApplication::processEvents();
    return true;
}
