// The windows the X server stacks above a window, for the screen wait (EsperaTela.h). Kept
// apart from the headers because Xlib's macros clash with them.
#include <X11/Xlib.h>

#include <QRect>
#include <QVector>

// The rectangles (root coordinates) of the mapped top-level windows above the top-level
// window that holds `janela` (a window manager's frames included), whoever owns them.
QVector<QRect> janelasAcimaDe(unsigned long janela)
{
    QVector<QRect> acima;
    static Display* d = XOpenDisplay(nullptr);
    if (!d || !janela)
        return acima;
    XSync(d, False);
    const Window raiz = DefaultRootWindow(d);
    // The ancestor of `janela` that is a child of the root (its frame under a window manager).
    Window topo = janela;
    for (;;) {
        Window r = 0, pai = 0, *filhos = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, topo, &r, &pai, &filhos, &n))
            return acima;
        if (filhos)
            XFree(filhos);
        if (pai == raiz || pai == 0)
            break;
        topo = pai;
    }
    Window r = 0, pai = 0, *filhos = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, raiz, &r, &pai, &filhos, &n))
        return acima;
    bool depois = false;   // bottom to top: the ones after `topo` are above it
    for (unsigned int i = 0; i < n; ++i) {
        if (filhos[i] == topo) {
            depois = true;
            continue;
        }
        if (!depois)
            continue;
        XWindowAttributes a;
        if (XGetWindowAttributes(d, filhos[i], &a) && a.map_state == IsViewable && a.c_class == InputOutput)
            acima.append(QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width));
    }
    if (filhos)
        XFree(filhos);
    return acima;
}
