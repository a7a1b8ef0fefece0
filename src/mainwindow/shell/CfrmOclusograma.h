// CfrmOclusograma: the occlusogram panel (repositioning of the jaws), shown under the
// panes in its own container by the "Axial e Oclusão" layout.
//
// The panel only holds its controls; the main window connects them to its occlusogram
// slots (VUXQuilmOclusograma.cpp), which keep the values in the study's element list.
#pragma once

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QToolButton;

class CfrmOclusograma : public QWidget
{
    Q_OBJECT
public:
    explicit CfrmOclusograma(QWidget* pai = nullptr);

    // The show buttons of the current (phases 92, 110) and planned (128, 129) arches, and
    // the buttons that apply the values to the planned arches.
    QToolButton *btnkelvraInf, *btnkelvraSup, *btnAtualInf, *btnAtualSup, *btnReplicaInf, *btnReplicaSup;
    QDoubleSpinBox *dsbSupX, *dsbSupY, *dsbInfX, *dsbInfY, *dsbGiroSup, *dsbGiroInf;
    // "Reposicionamento Cirurgico", "Reposicionamento Terapeutico", "Ambos", in this order.
    QComboBox* cmbReposicao;
};
