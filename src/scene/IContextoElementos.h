#pragma once
// IContextoElementos: what the scene-element list needs of the open study. The angulation
// mode and bounds place axial curves on their view's plane, a landmark centres the
// occlusogram turn, the panoramic pane maps curves into its image, the active slice view's
// renderer is where curves are picked, and a new curve's actors are made in the views.
//
// The exam controller implements it (its view adapter); a list without one works on its
// elements alone: curves are drawn where their points lie, nothing is mapped or picked on
// screen, and no curve is created. A new list starts with the current study's, which
// atual() asks of the resolver that the exam side installs.
#include <functional>

class CAtor;
class CListaAtores;
class CPonto3d;
class IPainelPanoramico;
class QString;
class vtkRenderer;

class IContextoElementos
{
public:
    virtual ~IContextoElementos() = default;

    // The current study's side; null without an open study.
    static IContextoElementos* atual();
    // Installs how atual() finds it (empty: none).
    static void definirResolvedor(std::function<IContextoElementos*()> resolvedor);

    // 0 none, 1 angulation through the slice views, 2 oblique cut.
    virtual int tipoAngulacao() { return 0; }
    // xmin, xmax, ymin, ymax, zmin, zmax of the volume.
    virtual double* limites() = 0;
    // The position of landmark `id`; false when it is not marked.
    virtual bool posicaoPonto(int id, CPonto3d* ponto)
    {
        (void)id; (void)ponto;
        return false;
    }
    // The panoramic pane; null while there is no panoramic window.
    virtual IPainelPanoramico* painelPanoramico() { return nullptr; }
    // The renderer of the slice view curves are drawn in and picked from (the active slice
    // view, else the first); `codigo` receives that view's code. Null without slice views.
    virtual vtkRenderer* renderizadorCurvas(int* codigo)
    {
        if (codigo)
            *codigo = 0;
        return nullptr;
    }
    // Makes an empty curve element in `lista` with its actors in the views (in the 3-D view
    // with `modo3d`); null when there are no views to draw it in.
    virtual CAtor* criarCurva(CListaAtores* lista, const QString& nome, bool modo3d)
    {
        (void)lista; (void)nome; (void)modo3d;
        return nullptr;
    }
};
