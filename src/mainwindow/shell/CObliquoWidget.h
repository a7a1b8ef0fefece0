// CObliquoWidget: the oblique-section side panel of the right panel's "Oblíquo" page.
//
// It lists the oblique protocols of the plan (natural position, upper arch, lower arch,
// joints and further protocol phases) in grdObliquo, lets the user pick one, guides the
// drawing of its arch (position the volume, draw the arch, generate the panoramic) in the
// frame fmePan, and edits the protocol's presentation in fmePan_2: the four side legends of
// the panoramic and its cross-sections and whether the cross-sections before and after the
// middle of the arch are mirrored. Each protocol is an oblique record of the study paired
// with a plan phase of element type 6 whose element number is the protocol number; the arch
// is the scene element whose name starts with the protocol's name.
//
// The panel acts on the main window it sits in (the MPR view, the panoramic, the curve
// tool, element selection and deletion); built alone it changes only itself. GUI thread.
#pragma once

#include "app/ExameAberto.h"
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class CControleExame;
class CFases;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class VUXQuilm;

class CObliquoWidget : public QWidget
{
    Q_OBJECT
public:
    // Built without a parent; the form puts it into its frame's layout.
    explicit CObliquoWidget(QWidget* pai = nullptr);

    // The legend entries of the four legend combos for the interface language.
    static QStringList legendas(bool portugues);
    // The mirror flags a protocol number gives: 1, 2, 6, 8 before only; 7, 10, 12, 13, 15,
    // 16 from the phase's annotation values "espelharantes" / "espelhardepois" ("S");
    // every other number neither.
    static void espelhamentoDoProtocolo(int protocolo, const CFases* fase, bool* antes, bool* depois);

    // The plan's protocol phases into the tree, against the current study: when the tree is
    // empty or the phases are others than those it shows (a study opened since brought its
    // own plan), with the default protocols made first when the list is empty.
    void carregarTabelaFases(const QList<CFases*>& fases);
    // The default protocol phases ("Protocolos Obliquos" with its four children) into the
    // plan and the main window's phase tree; the four protocol phases are appended to `lista`.
    void criarProtocolosPadrao(QList<CFases*>& lista);
    // The top-level row holding the protocol (itself or in a child) becomes current and
    // the protocol is chosen; nothing when no row holds it.
    void selecionarProtocolo(int protocolo);
    // Presses the arch-drawing button, or the generate button.
    void desenharArco();
    void gerarPanoramica();
    // The row named like the oblique of a saved view position is chosen.
    void selecionarPorPosicao(const QString& nomeObliquo);
    void setVoltarMPRVisivel(bool visivel);
    void setVoltarMPRHabilitado(bool habilitado);

    // The open study, read through its owner each time (the panel outlives studies).
    ControleExameAtual controle;

    // ---- form ----
    QFrame* fmePan_2 = nullptr;
    QTreeWidget* grdObliquo = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cmbLegenda1 = nullptr;
    QComboBox* cmbLegenda2 = nullptr;
    QComboBox* cmbLegenda3 = nullptr;
    QComboBox* cmbLegenda4 = nullptr;
    QCheckBox* chkEspelharAntes = nullptr;
    QCheckBox* chkEspelharDepois = nullptr;
    QLabel* lblAjuda_2 = nullptr;
    QPushButton* btnVoltarMPR = nullptr;
    QFrame* fmePan = nullptr;
    QLabel* lblPassos_3 = nullptr;
    QPushButton* btnPanPosicaoCabeca = nullptr;
    QPushButton* btnPanDesenhaObliquo = nullptr;
    QPushButton* btnPanGerar = nullptr;
    QPushButton* btnPanVoltar = nullptr;
    QCheckBox* chkUsarCentro = nullptr;

public slots:
    void contextMenuObliquo(QPoint pt);
    void setupTabela(QTreeWidget* tv, QList<CFases*> lstFases);
    void excluirObliquo();
    void atualizarEstadoObliquos();
    void espelharClicado(bool marcado);
    void usarCentro(bool marcado);
    void menuControllerPan();
    void menuControllerPan(const QString& ch);
    void trocaObliquo(int i);
    void trocaLegenda(QString texto);
    void selecionaObliquo(QTreeWidgetItem* item, int coluna = 0);

private:
    // The protocol phases the tree was filled with.
    QList<CFases*> fasesDaTabela;
    // The main window the panel sits in; null when built alone.
    VUXQuilm* principal() const;
    CControleExame* exame() const;
    // The mirror flags and, without an arch, the legends of the protocol.
    void aplicarProtocolo(int indiceObliquo, int protocolo);
    void reiniciarOrientacaoMantendoAngulos();
};
