// frmAngulacao: the head-orientation window of the main window.
//
// Created once by the main window constructor, hidden until the plane or search angulation
// mode shows it (VUXQuilm::angularPelaMPR). It shows the three reference-line angles of the
// coronal, sagittal and axial slice views (refreshed by atualizar after each drag of a
// reference line); "+" and "-" change one angle by the step of txtValor, and "Definir como
// posição natural" turns the volume by the opposite of the three angles, keeps them in the
// study's first oblique record and leaves the angulation mode. The angle boxes move nothing
// by themselves. Works on the current exam controller; without one it does nothing.
#pragma once

#include <QMainWindow>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

class frmAngulacao : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmAngulacao(QWidget* pai = nullptr);
    // The angle boxes take the reference-line angles of the coronal, sagittal and axial
    // views of the open study (degrees, -180..180); nothing without a study.
    void atualizar();

    QLabel *label = nullptr, *label_2 = nullptr, *label_3 = nullptr;
    QDoubleSpinBox *txtCoronal = nullptr, *txtSagital = nullptr, *txtAxial = nullptr, *txtValor = nullptr;
    QPushButton *btnMaisCoro = nullptr, *btnMaisSagi = nullptr, *btnMaisAxi = nullptr;
    QPushButton *btnMenosCoro = nullptr, *btnMenosSagi = nullptr, *btnMenosAxi = nullptr;
    QPushButton* btnFinalizar = nullptr;

public slots:
    // "+" adds the step to its angle box, "-" subtracts it (told apart by the sender's name).
    virtual void btnMaisClick();
    // The natural head position (see the class comment).
    virtual void btnFinalizarClick();

public:
    // btnMaisClick for the button of that object name.
    void btnMaisClick(const QString& nome);
};
