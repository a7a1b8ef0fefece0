/*
 * An event filter on the application object watches for widgets being shown and, for ordinary
 * top-level windows, queues a raise and an activation for a later turn of the event loop. Each
 * event is still passed on, so the showing itself goes its normal way.
 */
#include "JanelasAFrente.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class JanelasAFrente : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::Show || !objeto->isWidgetType())
            return QObject::eventFilter(objeto, evento);
        auto* janela = static_cast<QWidget*>(objeto);
        const Qt::WindowType tipo = janela->windowType();
        if (janela->isWindow() && tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::SplashScreen
            && tipo != Qt::Desktop && !janela->testAttribute(Qt::WA_ShowWithoutActivating)) {
            // Once the window manager has the window: raising it before it is mapped does
            // nothing.
            QTimer::singleShot(0, janela, [viva = QPointer<QWidget>(janela)] {
                // A window destroyed or hidden again before the timer fires is left alone.
                if (viva && viva->isVisible()) {
                    viva->raise();
                    viva->activateWindow();
                }
            });
        }
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

void trazerJanelasAFrente(QCoreApplication* aplicacao)
{
    // Kept for the whole process, so a second call adds no second filter. A null application
    // leaves it false, and a later call can still install.
    static bool instalado = false;
    if (aplicacao && !instalado) {
        instalado = true;
        aplicacao->installEventFilter(new JanelasAFrente(aplicacao));
    }
}
