// CVectorWidget: the canal and vector side panel of the right panel's "Endo" page.
//
// The shell needs its two check buttons: the toolbar refresh asks the panel to set them
// from the open study's angulation state and the display profile's canal flag. The
// panel's commands come with the canal and vector features.
#pragma once

#include <QWidget>

class QToolButton;

class CVectorWidget : public QWidget
{
    Q_OBJECT
public:
    // Built without a parent; the form puts it into its page's layout.
    explicit CVectorWidget(QWidget* pai = nullptr);

    // Sets the two check buttons from the open study (unchecked without one).
    void atualizarBotoes();

    QToolButton* btnAngularVetor = nullptr;
    QToolButton* btnMostrarNaMPR = nullptr;
};
