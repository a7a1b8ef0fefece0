// CVectorWidget: the canal panel of the right panel's "Endo" page.
//
// Leads the user through the seven steps of tracing a canal (1 region, 2 canal kind,
// 3 position the slices, 4 angulate the planes, 5 mirror the sagittal view, 6 mark, 7 finish),
// lists the study's canals (scene elements of type 4; each row carries its element index
// under the status-tip role), edits the selected canal (thickness, colour, opacity) and keeps
// its measurement positions (working lengths, in millimetres, the first being the reference)
// in the element's `selCurva`, which the slice views draw along the canal.
//
// Canal kinds are the "ven" vector definitions of the data folder's "Vetores/", loaded anew
// for every study (setControle). The panel acts on the main window it sits in (curve tool,
// dispatcher, element deletion); until a study is opened its slots do nothing. GUI thread.
#pragma once

#include "app/ExameAberto.h"
#include <QString>
#include <QWidget>

#include <memory>

class CControleExame;
class CVetorPST;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QToolButton;
class VUXQuilm;

class CVectorWidget : public QWidget
{
    Q_OBJECT
public:
    // Built without a parent; the form puts it into its page's layout.
    explicit CVectorWidget(QWidget* pai = nullptr);
    ~CVectorWidget() override;

    // At every study opening: a new list of canal kinds and the kind combo filled from it
    // (signals blocked).
    void setControle();
    // Appends a copy of a canal row of the main window (text and element index), current
    // and unselected.
    void adicionarItemCanal(const QListWidgetItem* item);
    // One row per canal of the study ("%0 - (%1)": full name, phase number).
    void reconstruirListaCanais();
    // "<region> " for the chosen region, empty for the first entry ("Todas" / "All").
    QString getPrefixoRegiao() const;
    double getEspessura() const;
    // The angulation button and the show-in-MPR box follow the open study (signals blocked).
    void atualizarEstadoBotoes();
    // Empties the canal list (the rows of a study being closed).
    void limparCanais();

    // The open study, read through its owner each time (the panel outlives studies).
    ControleExameAtual controle;
    // The canal kinds of the open study; null before the first opening.
    CVetorPST* vetores() const { return listaVetores.get(); }

    // ---- form ----
    QFrame* fmeCanalMand = nullptr;
    QWidget* widSubCanal = nullptr;
    QLabel* label_30 = nullptr;
    QComboBox* cmbRegiao = nullptr;
    QLabel* label_29 = nullptr;
    QComboBox* cmbCanais = nullptr;
    QPushButton* btnRemoverPresetCanal = nullptr;
    QFrame* frame = nullptr;
    QLabel *lblt3 = nullptr, *lblt3_2 = nullptr, *lblt3_3 = nullptr, *lblt3_4 = nullptr, *lblt3_5 = nullptr;
    QLabel* lblPosLabel = nullptr;
    QToolButton* btnAngular_Canal = nullptr;
    QToolButton* btnEspelharCanal = nullptr;
    QToolButton* btnCanal = nullptr;
    QPushButton* btnFinalizarCanal = nullptr;
    QListWidget* lstCanal = nullptr;
    QWidget* widget = nullptr;
    QLabel* label_9d = nullptr;
    QDoubleSpinBox* spbCanalEsp = nullptr;
    QLabel* label_13 = nullptr;
    QPushButton* btnCanalCor = nullptr;
    QCheckBox* ckbContorno = nullptr;
    QLabel* label_10 = nullptr;
    QSlider* sldCanalTrans = nullptr;
    QPushButton* btnSalvarCanalComo = nullptr;
    QCheckBox* chkMarcarSemAjustar = nullptr;
    QCheckBox* chkCanalMPR = nullptr;
    QLabel* lblMedsCanal = nullptr;
    QSlider* sldMedida = nullptr;
    QLineEdit* txtMedida = nullptr;
    QPushButton* btnAddMedida = nullptr;
    QPushButton* btnCleanMedida = nullptr;
    QListWidget* lstMedidas = nullptr;

public slots:
    void salvarVetorComo();
    void cmbCanaisClique(QString texto);
    void selecionaCanal(QListWidgetItem* item);
    void selecionaCanalDuploClique(QListWidgetItem* item);
    void setCanalEsp(QString texto);
    void setCanalTrans(int valor);
    void setNovaMedida(int valor);
    void soltaMedida();
    void setCanalCor();
    void excluirCanal();
    void atualizarElementos();
    void menuControllerVector();
    void menuControllerVector(const QString& ch);
    void contextMenuCanal(QPoint pt);

protected:
    // Enter in txtMedida moves the last position to the typed distance from the first.
    bool eventFilter(QObject* obj, QEvent* evento) override;

private:
    // The main window the panel sits in; null when built alone.
    VUXQuilm* principal() const;
    // The open study's controller, null without one.
    CControleExame* exame() const;
    // The element index of the canal the measurements act on (the current row's), -1 when
    // there is none.
    int canalAtual() const;
    // Step 4: the main window's angulation switch under the name "btnAngular_Canal".
    void angularPlanos();
    void renderizarVistas();

    std::unique_ptr<CVetorPST> listaVetores;
};
