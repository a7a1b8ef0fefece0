#pragma once
// IConjuntoJanelas: the panoramic window set of an open study as the exam controller
// reaches it. The set is built on the panes, which sit above the exam controller, so the
// panes library's views manager (CConjuntoJanelas) implements this; while it exists the
// controller holds it as `conjuntoJanelas` and owns it.
#include "IPainelFatias.h"
#include "views/IMarcasPanoramicas.h"

class CMedidas;
class QString;

class IConjuntoJanelas : public IMarcasPanoramicas
{
public:
    // The panoramic pane, the cross-section pane, and the pane of a kind (0 3-D, 1 coronal,
    // 2 sagittal, 3 axial, 4 panoramic, 8 cross-sections; null for any other).
    virtual IPainelFatias* getPainelPanoramico() const = 0;
    virtual IPainelFatias* getPainelCortes() const = 0;
    virtual IPainelFatias* getPainel(int tipo) const = 0;
    // The measurements drawn in the panoramic panes ("desenhos_pan.dat").
    virtual CMedidas* getMedidas() const = 0;
    virtual void renderizar() = 0;
    virtual void setFerramenta(int ferramenta) = 0;
    virtual void setTipoMedida(int tipo) = 0;
    // The cross-section pane's own interaction style back on its window.
    virtual void restaurarEstiloCortes() = 0;
    // 1 selects every shown position, 2 unselects them, 3 empties the selection.
    virtual void selecionarCortes(int acao) = 0;
    // The label the panes show (the study's).
    virtual void setTextoRotulo(const QString& texto) = 0;
};
