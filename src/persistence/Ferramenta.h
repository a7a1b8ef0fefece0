// The tool codes of the slice views (CConjuntoCortes::getFerramenta, CCorte2d::setFerramenta,
// the interactor styles' setFerramenta), which the main window's tool actions set. A drawing
// item made by a tool takes the tool's code as its kind (CDesenho::tipo; kind 6 is a landmark).
#pragma once

namespace Ferramenta {
enum : int {
    JanelaNivel = 0,    // window and level
    Medir = 1,          // the ruler in the current measurement style
    Navegar = 2,        // the default
    Curva = 4,          // curve drawing (the curve interactor style)
    Seta = 5,
    Pontos = 6,         // landmarks
    Linha = 8,
    Calibrar = 9,       // calibrate an element
    Angular = 10,       // angulate an element
    Quadro = 14,        // frame
    Texto = 15,
    Pino = 16,          // the 8 x 2 pin
};
} // namespace Ferramenta
