// CObliquoWidget: the oblique-section side panel of the right panel's "Oblíquo" page.
//
// The shell needs only its frame: the main window shows or hides the inner frame while
// the panoramic is shown (toolbar refresh) and hands it phases whose saved position is of
// the oblique kind. The panel's own controls come with the oblique-section features.
#pragma once

#include <QWidget>

class CFases;
class QFrame;

class CObliquoWidget : public QWidget
{
    Q_OBJECT
public:
    // Built without a parent; the form puts it into its frame's layout.
    explicit CObliquoWidget(QWidget* pai = nullptr);

    void mostrarQuadro();
    void ocultarQuadro();
    bool quadroVisivel() const;
    // A phase whose saved position is of the oblique kind (kept for the panel).
    void ativarFase(CFases* fase) { faseAtual = fase; }
    CFases* fase() const { return faseAtual; }

private:
    QFrame* quadro = nullptr;
    CFases* faseAtual = nullptr;
};
