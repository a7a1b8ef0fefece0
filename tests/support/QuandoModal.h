// Answers a modal dialog the way a user does once it is on screen, and watches the call that
// opened it until that call has returned:
//
//     quandoModal([](QWidget* d) { ...press its button... },
//                 [&] { acao->trigger(); });   // shows the dialog, blocks until it is closed
//
// (or a `VigiaModal` alive around the call). The watcher stays armed until the call has
// returned, not only until it has answered: a dialog still
// open `LIMITE_TRAVAMENTO_MS` after the answer (the button did nothing, the wait behind it never
// ends) fails the test on the line that made the watcher, naming the dialog, and is then closed
// so that the call can return. A call that has still not returned twice that long after the
// answer (it stopped handling events, or waits on after the dialog went) ends the test program
// with the same message: a hang fails on its own line instead of at ctest's time-out.
#pragma once

#include "support/LimiteTravamento.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

// A dialog's name for a message: its title, its class and object name, and the start of its
// text (a progress box's label, a message box's text).
inline std::string nomeDoDialogo(const QWidget* d)
{
    if (!d)
        return "(none)";
    QString nome = QStringLiteral("\"%1\" (%2").arg(d->windowTitle(), QString::fromLatin1(d->metaObject()->className()));
    if (!d->objectName().isEmpty())
        nome += QLatin1Char(' ') + d->objectName();
    nome += QLatin1Char(')');
    if (const QLabel* rotulo = d->findChild<QLabel*>(); rotulo && !rotulo->text().isEmpty())
        nome += QStringLiteral(": \"%1\"").arg(rotulo->text().left(120));
    return nome.toStdString();
}

class [[nodiscard]] VigiaModal
{
public:
    // `acao` answers the dialog `achar` finds (by default the application's modal widget);
    // it returns true once it has answered (false: call me again on the next look).
    VigiaModal(std::function<bool(QWidget*)> acao, std::function<QWidget*()> achar, const char* arquivo, int linha)
        : m(std::make_shared<Estado>())
    {
        m->acao = std::move(acao);
        m->achar = achar ? std::move(achar) : [] { return QApplication::activeModalWidget(); };
        m->arquivo = arquivo;
        m->linha = linha;
        m->relogio.start();
        m->batida.store(agora());
        m->timer = new QTimer();
        m->timer->setInterval(20);
        std::weak_ptr<Estado> fraco = m;
        QObject::connect(m->timer, &QTimer::timeout, [fraco] {
            if (auto e = fraco.lock())
                olhar(*e);
        });
        m->timer->start();
        m->guarda = std::thread([e = m] { vigiar(*e); });
    }
    VigiaModal(VigiaModal&& outro) noexcept = default;
    VigiaModal(const VigiaModal&) = delete;
    VigiaModal& operator=(const VigiaModal&) = delete;
    ~VigiaModal()
    {
        if (!m)
            return;
        delete m->timer;
        {
            std::lock_guard<std::mutex> trava(m->mutex);
            m->retornou = true;
        }
        m->cv.notify_all();
        m->guarda.join();
    }

    // Whether the dialog showed and was answered.
    bool respondeu() const { return m && m->respondeu; }

private:
    struct Estado
    {
        std::function<bool(QWidget*)> acao;
        std::function<QWidget*()> achar;
        const char* arquivo = "";
        int linha = 0;
        QTimer* timer = nullptr;
        QElapsedTimer relogio;
        QPointer<QWidget> dialogo;
        qint64 respondidoEm = -1;
        bool respondeu = false, falhou = false;
        // Shared with the watchdog thread.
        std::mutex mutex;
        std::condition_variable cv;
        bool retornou = false;
        std::string nome = "(no dialog shown yet)";
        std::atomic<long long> batida{0};        // ms of the last look (the event loop runs)
        std::atomic<long long> respondidoMs{-1};
        std::thread guarda;
    };

    static long long agora()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static void olhar(Estado& e)
    {
        e.batida.store(agora());
        if (!e.respondeu) {
            QWidget* d = e.achar();
            if (!d)
                return;
            {
                std::lock_guard<std::mutex> trava(e.mutex);
                e.nome = nomeDoDialogo(d);
            }
            e.dialogo = d;
            if (!e.acao(d))
                return;
            e.respondeu = true;
            e.respondidoEm = e.relogio.elapsed();
            e.respondidoMs.store(agora());
            return;
        }
        // Answered: the dialog goes, or the test fails here and closes it.
        if (e.falhou || !e.dialogo || !e.dialogo->isVisible()
            || e.relogio.elapsed() - e.respondidoEm < LIMITE_TRAVAMENTO_MS)
            return;
        e.falhou = true;
        std::string nome;
        {
            std::lock_guard<std::mutex> trava(e.mutex);
            nome = e.nome;
        }
        ADD_FAILURE_AT(e.arquivo, e.linha) << "the dialog " << nome << " was still open "
                                            << LIMITE_TRAVAMENTO_MS / 1000 << " s after it was answered";
        QWidget* d = e.dialogo;
        if (auto* progresso = qobject_cast<QProgressDialog*>(d))
            progresso->cancel();
        else if (auto* dialogo = qobject_cast<QDialog*>(d))
            dialogo->reject();
        else
            d->close();
    }

    // The watchdog: the call returned, or the test program ends naming the dialog.
    static void vigiar(Estado& e)
    {
        std::unique_lock<std::mutex> trava(e.mutex);
        while (!e.retornou) {
            e.cv.wait_for(trava, std::chrono::milliseconds(500));
            if (e.retornou)
                return;
            const long long t = agora();
            const long long respondido = e.respondidoMs.load();
            const bool parado = t - e.batida.load() > 2 * LIMITE_TRAVAMENTO_MS;
            const char* porque = nullptr;
            if (respondido >= 0 && t - respondido > 2 * LIMITE_TRAVAMENTO_MS)
                porque = parado ? "stopped handling events after the dialog was answered"
                                : "has not returned since the dialog was answered";
            else if (respondido < 0 && t - e.batida.load() > 4 * LIMITE_TRAVAMENTO_MS)
                porque = "stopped handling events before any dialog was answered";
            if (!porque)
                continue;
            std::fprintf(stderr, "%s:%d: Failure\nThe call that opened the dialog %s %s; the test program ends here.\n",
                         e.arquivo, e.linha, e.nome.c_str(), porque);
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(1);
        }
    }

    std::shared_ptr<Estado> m;
};

// Runs `chamada` (the user's move that shows a modal dialog and blocks until it closes) and
// answers the dialog once with `acao`, watching the call until it has returned (see above).
// Returns what `chamada` returns.
template <typename Chamada>
auto quandoModal(std::function<void(QWidget*)> acao, Chamada&& chamada, const char* arquivo = __builtin_FILE(),
                 int linha = __builtin_LINE())
{
    const VigiaModal vigia(
        [acao](QWidget* d) {
            acao(d);
            return true;
        },
        nullptr, arquivo, linha);
    return chamada();
}
