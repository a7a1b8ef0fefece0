// Waits for what a window shows before a test reads or photographs the screen: the window
// (when shown) exposed on the display (the window manager's answer to its show or raise), the events
// queued so far handled, and each visible VTK pane of it rendered now. Waiting on that, not
// on a fixed time, holds on a loaded machine and costs nothing on an idle one.
#pragma once

#include "support/LimiteTravamento.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>
#include <QWidget>
#include <functional>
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

// Runs the event loop until what was queued before the call has been handled: the events
// posted so far, the zero timers started so far and what those posted or started in turn
// (each round is one more pass of the loop behind everything queued before it). A window a
// command shows from its queue is up afterwards, on a loaded machine as on an idle one.
// False only when the loop hung.
inline bool esvaziarFila(int rodadas = 3, int limiteMs = LIMITE_TRAVAMENTO_MS)
{
    QEventLoop laco;
    int resta = rodadas;
    std::function<void()> marca = [&] {
        if (--resta <= 0)
            laco.quit();
        else
            QMetaObject::invokeMethod(&laco, marca, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&laco, marca, Qt::QueuedConnection);
    QTimer::singleShot(limiteMs, &laco, &QEventLoop::quit);
    laco.exec();
    return resta <= 0;
}
