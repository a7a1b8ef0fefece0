// CfrmOclusograma: the occlusogram panel (repositioning of the jaws), shown under the
// panes in its own container.
//
// The shell builds it with its controls (the six buttons, the six spin boxes and the
// repositioning combo) so that the main window can connect and show it; what the
// controls do comes with the occlusogram features.
#pragma once

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

class CfrmOclusograma : public QWidget
{
    Q_OBJECT
public:
    explicit CfrmOclusograma(QWidget* pai = nullptr);

    QPushButton *btnkelvraInf, *btnkelvraSup, *btnAtualInf, *btnAtualSup, *btnReplicaInf, *btnReplicaSup;
    QDoubleSpinBox *dsbSupX, *dsbSupY, *dsbInfX, *dsbInfY, *dsbGiroSup, *dsbGiroInf;
    QComboBox* cmbReposicao;
};
