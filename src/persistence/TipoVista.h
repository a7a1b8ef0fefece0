// The codes of the views (the panes' kinds): a slice view's code (CCorte2d::getCodigo), its
// overlay's kind (CVUXDesenhos::getTipo), the view a scene element or a measurement belongs to
// (CAtor::lado, CMedida::lado) and the view of a drawing item, as the project and drawing
// files store them. A second or third view of a kind adds 100 or 200 to the kind's code: its
// base code is the code less 100 or 200. The video form numbers the views it films in its own
// way (JanelaVideo).
#pragma once

namespace TipoVista {
enum : int {
    Vista3d = 0,        // the 3-D view (and its 2-D mode)
    Coronal = 1,
    Sagital = 2,
    Axial = 3,
    Panoramica = 4,     // the panoramic pane
    Transversal = 8,    // the cross-section grid
    PlanoLivre = 9,     // the free-plane view; as a scene element's view, a deleted element
    Sorriso = 101,      // the smile view, a second coronal view
    Axial2 = 103,       // the second axial view
    Oclusograma = 203,  // the third axial view
    Imagem = 500,       // the picture view
};
} // namespace TipoVista
