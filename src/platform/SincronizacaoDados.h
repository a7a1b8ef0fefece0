// Putting written data on the disk: on a slow disk (a network share) that is where a save
// waits, once a file.
//
// `sincronizarDados` puts the data of several open files on the disk together: one
// fdatasync a file, all issued at once from a few threads, so that a slow disk costs about
// one wait for the lot instead of one a file.
//
// While an `EsperaVisivel` lives on the calling thread, that thread never blocks in the
// system on a sync: the syncs run on threads and the caller runs the scope's function every
// few milliseconds until they end (the main window shows the wait cursor and a progress box
// and lets them repaint). Without one, the caller waits as any caller of fdatasync does.
// `EsperaVisivel::terminar` runs the scope's end function (the box and the cursor go) before
// the work tells the user anything.
#pragma once

#include <functional>
#include <vector>

// The errno of each descriptor's failed sync, 0 for each that succeeded.
std::vector<int> sincronizarDados(const std::vector<int>& descritores);
// One descriptor: 0, or the errno of the failed sync.
int sincronizarDados(int descritor);
// Any other work that waits for the disk (a lock file taken, which Qt puts on the disk): run
// on a thread of its own while an EsperaVisivel lives on this thread (which goes on showing
// the wait), else right here.
void executarEsperando(const std::function<void()>& trabalho);

class EsperaVisivel
{
public:
    EsperaVisivel(std::function<void()> enquantoEspera, std::function<void()> aoTerminar = {});
    ~EsperaVisivel();   // ends the wait as terminar does
    // Ends the wait of the scope that lives on this thread, if any, once.
    static void terminar();
    // While one lives, the waits of this thread are not shown: the scope's end function has
    // run (the box and the cursor are gone) and they come again at the next wait after it
    // (a question, or a box of the work's own, is shown meanwhile).
    class Suspensa
    {
    public:
        Suspensa();
        ~Suspensa();
        Suspensa(const Suspensa&) = delete;
        Suspensa& operator=(const Suspensa&) = delete;

    private:
        EsperaVisivel* m_guardada;
    };
    EsperaVisivel(const EsperaVisivel&) = delete;
    EsperaVisivel& operator=(const EsperaVisivel&) = delete;

private:
    std::function<void()> m_enquantoEspera;
    std::function<void()> m_aoTerminar;
    EsperaVisivel* m_anterior;
    friend void executarEsperando(const std::function<void()>&);
};
