// Loading the OpenGL driver on another core while the program starts.
//
// The first OpenGL context of the process loads the X server's GL driver: on a machine
// without a graphics card that is Mesa's software rasterizer with its LLVM compiler, a
// hundred megabytes of libraries to map and relocate and a compiler to set up, about a
// tenth of a second of the start. `aquecerOpenGLEmSegundoPlano` does that work on a thread
// of its own, through a display connection of its own, while the main window is built: it
// makes one small off-screen context current, clears it and lets it go. The driver stays
// loaded (the connection is kept for the life of the process), so the panes' first contexts
// find it ready. Nothing is drawn on the screen; where there is no X display, no GL library
// or no pbuffer support, it does nothing.
#pragma once

// First thing in main(), before any other X11 call of the process: enables Xlib's thread
// support, which the second connection needs.
void prepararAquecimentoOpenGL();
// Once the application object exists (its platform plugin loaded, so that the two do not
// queue on the library loader); returns at once.
void aquecerOpenGLEmSegundoPlano();

// Waits for the warm-up thread (used at exit and by tests); true if a context was made.
bool esperarAquecimentoOpenGL();
