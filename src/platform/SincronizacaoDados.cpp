/*
 * Runs disk syncs so that the calling thread can go on showing that it waits. The innermost live
 * scope of a thread sits in a thread-local pointer; executarEsperando reads it to choose between
 * working in place and polling a worker thread. sincronizarDados hands its batch of descriptors
 * through that choice. Scopes nest and must end in reverse order on the thread that made them.
 */
#include "SincronizacaoDados.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

thread_local EsperaVisivel* gEspera = nullptr;

// Threads that sync at once: enough for the journal to take the files in a few commits.
constexpr size_t kLinhasMaximo = 8;

} // namespace

EsperaVisivel::EsperaVisivel(std::function<void()> enquantoEspera, std::function<void()> aoTerminar)
    : m_enquantoEspera(std::move(enquantoEspera)), m_aoTerminar(std::move(aoTerminar)), m_anterior(gEspera)
{
    gEspera = this;
}

EsperaVisivel::~EsperaVisivel()
{
    terminar();
    gEspera = m_anterior;
}

EsperaVisivel::Suspensa::Suspensa() : m_guardada(gEspera)
{
    if (gEspera && gEspera->m_aoTerminar)
        gEspera->m_aoTerminar();
    // Unlike terminar, this leaves the end function stored, so a wait shown again later can still
    // be ended.
    gEspera = nullptr;
}

EsperaVisivel::Suspensa::~Suspensa() { gEspera = m_guardada; }

void EsperaVisivel::terminar()
{
    if (!gEspera)
        return;
    // Nothing more is shown for this scope.
    gEspera->m_enquantoEspera = nullptr;
    if (!gEspera->m_aoTerminar)
        return;
    // Moved out before the call, so that a nested terminar finds nothing left to run.
    const std::function<void()> fim = std::move(gEspera->m_aoTerminar);
    gEspera->m_aoTerminar = nullptr;
    fim();
}

void executarEsperando(const std::function<void()>& trabalho)
{
    EsperaVisivel* espera = gEspera;
    if (!espera) {
        trabalho();
        return;
    }
    struct Estado
    {
        std::mutex mutex;
        std::condition_variable fim;
        bool feito = false;
    };
    auto estado = std::make_shared<Estado>();
    // The worker's own gEspera is null, so a nested executarEsperando runs in place there. The
    // reference to trabalho holds because of the join below.
    std::thread linha([estado, &trabalho] {
        trabalho();
        std::lock_guard<std::mutex> trava(estado->mutex);
        estado->feito = true;
        estado->fim.notify_all();
    });
    {
        std::unique_lock<std::mutex> trava(estado->mutex);
        while (!estado->fim.wait_for(trava, std::chrono::milliseconds(30), [&] { return estado->feito; })) {
            // Unlocked during the callback, or the worker could not report its end.
            trava.unlock();
            if (espera->m_enquantoEspera)
                espera->m_enquantoEspera();
            trava.lock();
        }
    }
    linha.join();
}

std::vector<int> sincronizarDados(const std::vector<int>& descritores)
{
    std::vector<int> erros(descritores.size(), 0);
    if (descritores.empty())
        return erros;
    // The data of all the files at once, from a few threads; with one file no thread is
    // needed unless the caller shows that it waits.
    std::atomic<size_t> proximo{0};
    const auto sincronizar = [&] {
        // Each index goes to one thread, so the writes to erros need no lock.
        for (size_t i = proximo++; i < descritores.size(); i = proximo++) {
            int e = 0;
            while (::fdatasync(descritores[i]) != 0) {
                if (errno != EINTR) {
                    e = errno;
                    break;
                }
            }
            erros[i] = e;
        }
    };
    executarEsperando([&] {
        std::vector<std::thread> linhas;
        const size_t quantas = std::min(kLinhasMaximo, descritores.size());
        // The current thread is one of them: 20 files start 7 more, one file none.
        for (size_t i = 1; i < quantas; ++i)
            linhas.emplace_back(sincronizar);
        sincronizar();
        for (std::thread& t : linhas)
            t.join();
    });
    return erros;
}

int sincronizarDados(int descritor) { return sincronizarDados(std::vector<int>{descritor}).front(); }
