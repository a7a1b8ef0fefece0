// Waits for what a window shows before a test reads or photographs the screen: the window
// (when shown) exposed on the display (the window manager's answer to its show or raise), the
// events queued so far handled (the paints the program asked for among them: a VTK pane draws
// its scene in its paint when the program changed it), each visible VTK pane drawn by the
// program, and on the X server's screen each such pane showing the picture the program drew
// in it last (its pixels read back from the display, not from VTK's buffer: a pane whose
// widget never paints stays black there while its buffer holds the scene). The wait never
// draws a pane itself: a pane the program never drew, or that never reaches the display, fails
// the wait, naming the pane, and a pane it drew before its last change, and not since, shows
// the old picture to the test. Waiting on that, not on a fixed time, holds on a loaded machine
// and costs nothing on an idle one.
#pragma once

#include "support/CapturaJanela.h"
#include "support/LimiteTravamento.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cstdlib>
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
// Without names: its class, in the window of that title.
inline QString nomeDoPainel(const QWidget* w)
{
    QStringList nomes;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            nomes.prepend(p->objectName());
    if (nomes.isEmpty() && w)
        return QStringLiteral("%1 in \"%2\"").arg(QLatin1String(w->metaObject()->className()), w->window()->windowTitle());
    return nomes.join('/');
}

// What the display shows of a VTK pane against the picture the program last drew in it: the
// share of the pane's pixels on the X server's screen (the root window's region under the
// pane, as the user sees it) whose colour differs from that picture's by more than 24 (of
// 3 x 255). The parts of the pane covered by its own child widgets or by a window stacked
// above its own (the X server's stacking, any program's), or off the screen, are left out. -1 where there is no X display to read (an offscreen run).
// JanelasAcima.cpp: the rectangles of the windows the X server stacks above the top-level
// window that holds `janela` (whoever owns them).
QVector<QRect> janelasAcimaDe(unsigned long janela);

struct PainelNaTela
{
    double diferente = -1;
    int pixels = 0;       // compared
    QString detalhe;      // why nothing could be compared
};

inline PainelNaTela painelNaTela(QVTKOpenGLNativeWidget* v)
{
    PainelNaTela r;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        r.detalhe = QStringLiteral("no X display");
        return r;
    }
    vtkRenderWindow* rw = v->renderWindow();
    QScreen* tela = v->screen();
    if (!rw || !tela) {
        r.detalhe = QStringLiteral("no render window or screen");
        return r;
    }
    vtkSmartPointer<vtkImageData> quadro = capturarJanelaRgb(rw, false);
    int d[3];
    quadro->GetDimensions(d);
    const qreal escala = v->devicePixelRatioF();
    if (d[0] != qRound(v->width() * escala) || d[1] != qRound(v->height() * escala)) {
        r.diferente = 1;
        r.detalhe = QStringLiteral("the program's picture is %1x%2, the pane %3x%4").arg(d[0]).arg(d[1]).arg(v->width()).arg(v->height());
        return r;
    }
    // The pane's region on the screen, less its children and the other windows above it.
    const QRect area(v->mapToGlobal(QPoint(0, 0)), v->size());
    QRegion visivel = QRegion(area).intersected(tela->geometry());
    for (QWidget* filho : v->findChildren<QWidget*>())
        if (filho->isVisible())
            visivel -= QRect(filho->mapToGlobal(QPoint(0, 0)), filho->size());
    for (const QRect& acima : janelasAcimaDe(static_cast<unsigned long>(v->window()->winId())))
        visivel -= acima;
    const QRect caixa = visivel.boundingRect();
    if (caixa.isEmpty()) {
        r.detalhe = QStringLiteral("nothing of the pane is on the screen");
        return r;
    }
    const QImage imagem = tela->grabWindow(0, caixa.x() - tela->geometry().x(), caixa.y() - tela->geometry().y(),
                                           caixa.width(), caixa.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (imagem.isNull() || imagem.width() * 1.0 < caixa.width() * escala - 1) {
        r.detalhe = QStringLiteral("the screen could not be read");
        return r;
    }
    const auto* px = static_cast<const unsigned char*>(quadro->GetScalarPointer());
    long diferentes = 0, total = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
        for (int x = 0; x < imagem.width(); ++x) {
            const QPoint global = caixa.topLeft() + QPoint(qFloor(x / escala), qFloor(y / escala));
            if (!visivel.contains(global))
                continue;
            // The picture's (0, 0) is the pane's bottom left.
            const int px0 = qRound((caixa.x() - area.x()) * escala) + x;
            const int py0 = d[1] - 1 - (qRound((caixa.y() - area.y()) * escala) + y);
            if (px0 < 0 || px0 >= d[0] || py0 < 0 || py0 >= d[1])
                continue;
            const unsigned char* c = px + 3 * (long(py0) * d[0] + px0);
            const QRgb m = linha[x];
            ++total;
            if (std::abs(qRed(m) - c[0]) + std::abs(qGreen(m) - c[1]) + std::abs(qBlue(m) - c[2]) > 24)
                ++diferentes;
        }
    }
    r.pixels = int(total);
    r.diferente = total ? double(diferentes) / total : -1;
    if (!total)
        r.detalhe = QStringLiteral("nothing of the pane is on the screen");
    return r;
}

// The display shows the program's last picture of the pane (at most 2 % of its pixels
// differ), waited for: the paint that puts it there may still be queued.
inline ::testing::AssertionResult aguardarPainelNaTela(QVTKOpenGLNativeWidget* v, int limiteMs = LIMITE_TRAVAMENTO_MS)
{
    PainelNaTela ultimo;
    const bool mostra = QTest::qWaitFor(
        [&] {
            ultimo = painelNaTela(v);
            return ultimo.diferente <= 0.02;
        },
        limiteMs);
    if (mostra)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pane \"" << nomeDoPainel(v).toStdString()
                                         << "\" does not show on the display what the program drew in it: "
                                         << int(ultimo.diferente * 100) << " % of its " << ultimo.pixels
                                         << " pixels on the screen differ " << ultimo.detalhe.toStdString();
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
        if (janela->isVisible())
            if (::testing::AssertionResult naTela = aguardarPainelNaTela(v, resta()); !naTela)
                return naTela;
    }
    return ::testing::AssertionSuccess();
}
