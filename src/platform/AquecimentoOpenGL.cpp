/*
 * Warms up OpenGL through a 16 by 16 pbuffer, in three calls that share the Xlib handle and one
 * future. The first checks the environment and loads Xlib, the second starts the thread, the third
 * collects its result. The handle is set only once Xlib's thread support is on, so a start without
 * that preparation returns at once. Outside Linux the first two do nothing and the wait gives
 * false.
 */
#include "AquecimentoOpenGL.h"

#include <cstdlib>
#include <future>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace
{
// The future comes from std::async, so destroying this static at process exit also waits for a
// thread still running.
std::future<bool>& tarefa()
{
    static std::future<bool> f;
    return f;
}

void* gX11 = nullptr;

#if defined(__linux__)
// The handful of Xlib and GLX entry points used, looked up at run time: the program links
// neither library itself (Qt and VTK load them).
struct Funcoes
{
    void* (*XOpenDisplay)(const char*) = nullptr;
    void** (*glXChooseFBConfig)(void*, int, const int*, int*) = nullptr;
    void* (*glXCreateNewContext)(void*, void*, int, void*, int) = nullptr;
    unsigned long (*glXCreatePbuffer)(void*, void*, const int*) = nullptr;
    int (*glXMakeContextCurrent)(void*, unsigned long, unsigned long, void*) = nullptr;
    void (*glXDestroyContext)(void*, void*) = nullptr;
    void (*glXDestroyPbuffer)(void*, unsigned long) = nullptr;
    int (*XFree)(void*) = nullptr;
    void (*glClear)(unsigned) = nullptr;
    void (*glFinish)() = nullptr;
};

template <class F> bool achar(void* biblioteca, const char* nome, F& destino)
{
    destino = reinterpret_cast<F>(dlsym(biblioteca, nome));
    return destino != nullptr;
}

bool aquecer(void* x11, void* gl)
{
    Funcoes f;
    // Every entry point must be found before the first is called, so a missing one ends the
    // attempt before a display is opened.
    if (!achar(x11, "XOpenDisplay", f.XOpenDisplay) || !achar(x11, "XFree", f.XFree)
        || !achar(gl, "glXChooseFBConfig", f.glXChooseFBConfig) || !achar(gl, "glXCreateNewContext", f.glXCreateNewContext)
        || !achar(gl, "glXCreatePbuffer", f.glXCreatePbuffer) || !achar(gl, "glXMakeContextCurrent", f.glXMakeContextCurrent)
        || !achar(gl, "glXDestroyContext", f.glXDestroyContext) || !achar(gl, "glXDestroyPbuffer", f.glXDestroyPbuffer)
        || !achar(gl, "glClear", f.glClear) || !achar(gl, "glFinish", f.glFinish))
        return false;
    // Kept open for the life of the process: closing it would unload the driver again.
    void* tela = f.XOpenDisplay(nullptr);
    if (!tela)
        return false;
    const int GLX_DRAWABLE_TYPE = 0x8010, GLX_PBUFFER_BIT = 0x4, GLX_RENDER_TYPE = 0x8011, GLX_RGBA_BIT = 0x1,
              GLX_RGBA_TYPE = 0x8014, GLX_PBUFFER_WIDTH = 0x8041, GLX_PBUFFER_HEIGHT = 0x8040;
    const int atributos[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, 0};
    int quantas = 0;
    void** configuracoes = f.glXChooseFBConfig(tela, 0, atributos, &quantas);
    if (!configuracoes || quantas <= 0) {
        if (configuracoes)
            f.XFree(configuracoes);
        return false;
    }
    void* configuracao = configuracoes[0];
    // Only the array is freed; the configuration handle copied out of it stays usable.
    f.XFree(configuracoes);
    const int tamanho[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, 0};
    const unsigned long superficie = f.glXCreatePbuffer(tela, configuracao, tamanho);
    // Without a surface no context is made, and each later step tests its handle, so a partial
    // set-up is released by the same code.
    void* contexto = superficie ? f.glXCreateNewContext(tela, configuracao, GLX_RGBA_TYPE, nullptr, 1) : nullptr;
    bool feito = false;
    if (contexto && f.glXMakeContextCurrent(tela, superficie, superficie, contexto)) {
        f.glClear(0x00004000 /* GL_COLOR_BUFFER_BIT */);
        // Waits until the clear has really been carried out, not just queued.
        f.glFinish();
        // The context is let go from this thread first, because GLX puts off destroying one that
        // is still current.
        f.glXMakeContextCurrent(tela, 0, 0, nullptr);
        feito = true;
    }
    if (contexto)
        f.glXDestroyContext(tela, contexto);
    if (superficie)
        f.glXDestroyPbuffer(tela, superficie);
    return feito;
}
#endif
} // namespace

void prepararAquecimentoOpenGL()
{
#if defined(__linux__)
    const char* tela = std::getenv("DISPLAY");
    const char* plataforma = std::getenv("QT_QPA_PLATFORM");
    // An unset or empty QT_QPA_PLATFORM passes, as does one beginning with "xcb"; "offscreen" or
    // "wayland" returns here before Xlib is loaded.
    if (!tela || !*tela || (plataforma && *plataforma && std::string(plataforma).rfind("xcb", 0) != 0))
        return;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    // Two connections used from two threads: Xlib must know before its first call.
    int (*iniciarThreads)() = nullptr;
    if (x11 && achar(x11, "XInitThreads", iniciarThreads) && iniciarThreads())
        gX11 = x11;
#endif
}

void aquecerOpenGLEmSegundoPlano()
{
#if defined(__linux__)
    void* x11 = gX11;
    // A future still held means a warm-up was already started, so a repeated call does not start a
    // second one.
    if (!x11 || tarefa().valid())
        return;
    tarefa() = std::async(std::launch::async, [x11] {
        void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
        return gl && aquecer(x11, gl);
    });
#endif
}

bool esperarAquecimentoOpenGL()
{
    std::future<bool>& f = tarefa();
    // get() empties the future, so a second wait gives false even after a successful warm-up.
    return f.valid() ? f.get() : false;
}
