// Waits for what a window shows before a test reads or photographs the screen: the window
// (when shown) exposed on the display (the window manager's answer to its show or raise), the
// events queued so far handled (the paints the program asked for among them: a VTK pane draws
// its scene in its paint when the program changed it), and each visible VTK pane drawn by the
// program. The wait never draws a pane itself: a pane the program never drew fails the wait,
// naming the pane, and a pane it drew before its last change, and not since, shows the old
// picture to the test. Waiting on that, not on a fixed time, holds on a loaded machine and costs
// nothing on an idle one.
#pragma once

#include "support/LimiteTravamento.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vtkRenderWindow.h>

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

// A pane's name for a message: its object name and those of its parents up to the window.
inline QString nomeDoPainel(const QWidget* w)
{
    QStringList nomes;
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (!w->objectName().isEmpty())
            nomes.prepend(w->objectName());
    return nomes.join('/');
}

inline ::testing::AssertionResult aguardarTela(QWidget* w, int limiteMs = LIMITE_TRAVAMENTO_MS)
{
    if (!w)
        return ::testing::AssertionFailure() << "no window to wait for";
    QElapsedTimer relogio;
    relogio.start();
    auto resta = [&] { return std::max(1, limiteMs - int(relogio.elapsed())); };
    QWidget* janela = w->window();
    // A window not shown has nothing to wait for on the display.
    if (janela->isVisible() && !QTest::qWaitForWindowExposed(janela, limiteMs))
        return ::testing::AssertionFailure() << "the window \"" << janela->objectName().toStdString()
                                             << "\" was not exposed on the display within " << limiteMs << " ms";
    if (!esvaziarFila(3, resta()))
        return ::testing::AssertionFailure() << "the event loop hung";
    for (QVTKOpenGLNativeWidget* v : janela->findChildren<QVTKOpenGLNativeWidget*>()) {
        vtkRenderWindow* rw = v->renderWindow();
        // A pane with nothing of it on the screen (shown but squeezed to no width by its
        // layout, or covered) gets no paint, and its scene is drawn by nobody: nothing to wait for.
        if (!v->isVisible() || !rw || v->visibleRegion().isEmpty())
            continue;
        if (!QTest::qWaitFor([rw] { return !rw->GetNeverRendered(); }, resta()))
            return ::testing::AssertionFailure() << "the pane \"" << nomeDoPainel(v).toStdString()
                                                 << "\" was never drawn by the program";
    }
    return ::testing::AssertionSuccess();
}
