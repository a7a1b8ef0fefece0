// Process-wide settings of the VTK render windows, applied once before the first window.
#pragma once

// No multisampling in any render window: volume and slice images gain nothing from it, and
// on a software renderer it multiplies the cost of every frame and of every frame buffer
// (each pane resize rebuilds them).
void configurarJanelasRender();

class vtkRenderWindow;
class QString;

// A developer's trace: with TAVUKO_REGISTRO_RENDER set, every frame `janela` draws is one line
// on the error stream ("render <nome> <width>x<height> <monotonic ms>"), so that a benchmark
// can count the frames of an opening and see at which size each was drawn, and so is every
// size the window is given ("tamanho <nome> <width>x<height> <monotonic ms>": a pane resized
// once it has its frame buffers builds them again). Nothing otherwise.
void registrarQuadrosRender(vtkRenderWindow* janela, const QString& nome);
