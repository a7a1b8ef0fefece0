// frmAngulacao: the head-orientation window of the main window.
//
// The shell creates it last among the panels; its angle controls come with the
// angulation features. atualizar refreshes it from the open study's angles.
#pragma once

#include <QWidget>

class frmAngulacao : public QWidget
{
    Q_OBJECT
public:
    explicit frmAngulacao(QWidget* pai = nullptr);
    void atualizar() {}
};
