#include "ConfiguracaoRender.h"

#include <vtkOpenGLRenderWindow.h>

void configurarJanelasRender()
{
    vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(0);
}
