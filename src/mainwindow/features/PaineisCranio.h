// PaineisCranio: the 3-D panes (CCranio) of one code-built tool dialog, owned by that
// dialog. Each pane is shown in a VTK widget of the dialog; the pane's volume and renderer
// join the open study's extra lists (so appearance changes reach them and the study renders
// them), and they leave those lists when the dialog goes, before its widgets' render
// windows do. GUI thread only.
#pragma once

#include <QObject>

#include <memory>
#include <vector>

class CCranio;
class QDialog;
class QString;
class QVTKOpenGLNativeWidget;
class vtkImageData;

class PaineisCranio : public QObject
{
public:
    // Child of the dialog: deleted with it.
    explicit PaineisCranio(QObject* dialogo);
    ~PaineisCranio() override;

    // A new 3-D pane on the widget's render window (its own interactor kept): the image,
    // built and rendered once, actor interaction, then the 3-D view's volume interaction
    // when the study has a 3-D view.
    CCranio* criar(QVTKOpenGLNativeWidget* widget, vtkImageData* imagem);
    const std::vector<std::unique_ptr<CCranio>>& paineis() const { return lista; }

private:
    std::vector<std::unique_ptr<CCranio>> lista;
};

// The frame of a dialog of 3-D panes: at least 900 x 900, the title and object name given,
// at (main window's left + 450, top + 70).
void prepararDialogoPaineis(QDialog* dialogo, const QString& titulo, const QString& nome);
