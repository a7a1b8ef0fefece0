// IJanelaPrincipal: what code without the main window at hand calls on it through the
// global context (CContexto). The main window implements it besides IEventListener.
#pragma once

#include "IEventListener.h"

class QWidget;

class IJanelaPrincipal : public IEventListener
{
public:
    // The main window as a widget (parent of windows opened for it).
    virtual QWidget* janela() = 0;
    // Shows the window and opens the given file, or the start window when it is empty.
    virtual int podeExecutar(const QString& arquivo) = 0;
    // Refreshes the head-orientation panel.
    virtual void atualizaFrmAngulacao() = 0;
    // Undoes the head orientation of the views (nothing without a study).
    virtual void desfazerAngulacaoGUI() = 0;
    // Slab display of the 3-D view around a slice: 0 off, 1 coronal, 2 sagittal, 3 axial.
    virtual void menuFatiar3d(int lado) = 0;
    // Sets a view window's size combo box to its last entry (1 to 3; 0 does nothing).
    virtual void updateCmbTamanho(int lado) = 0;
};
