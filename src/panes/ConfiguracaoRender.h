// Process-wide settings of the VTK render windows, applied once before the first window.
#pragma once

// No multisampling in any render window: volume and slice images gain nothing from it, and
// on a software renderer it multiplies the cost of every frame and of every frame buffer
// (each pane resize rebuilds them).
void configurarJanelasRender();
