// EsperaRemota: counts a remote request that a window waits for, for as long as it is in
// scope. A window that was asked to close meanwhile (its closeEvent set fecharAposEspera and
// cancelled the request) is closed once its last wait has ended; a window deleted meanwhile
// is left alone. The window type has the members esperasRemotas and fecharAposEspera; the
// flag stays set (so that the window's work stops at its next check) until the window's
// closeEvent, run with no wait left, clears it.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

template <class Janela>
class EsperaRemota
{
public:
    explicit EsperaRemota(Janela* j) : janela(j) { ++janela->esperasRemotas; }
    ~EsperaRemota()
    {
        if (!janela)
            return;
        --janela->esperasRemotas;
        if (janela->esperasRemotas == 0 && janela->fecharAposEspera)
            QTimer::singleShot(0, janela.data(), &QWidget::close);
    }
    EsperaRemota(const EsperaRemota&) = delete;
    EsperaRemota& operator=(const EsperaRemota&) = delete;

private:
    QPointer<Janela> janela;
};
