// myWidget: the top-level window of a pinned view window.
//
// The pin button of a view window lifts the window's container (top bar, render widget,
// scroll bar and tool column) into one of these. It opens where the pinned window of that
// kind was last closed (window-geometry name "pin-%0" + kind, the "%0" literal), or at
// (20, 20) with the container's size the first time; closing it saves its geometry and asks
// the main window to take the container back into its pane layout.
#pragma once

#include <QWidget>

class myWidget : public QWidget
{
public:
    // A parentless window for `container`, of view kind `tipo`.
    myWidget(QWidget* container, int tipo);

    int tipo = 0;

protected:
    void closeEvent(QCloseEvent* evento) override;
};
