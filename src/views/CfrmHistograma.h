// CfrmHistograma: the editor window of the 3-D transfer function. Picks a catalogue preset
// as the layer to edit, stacks more presets on it, edits the layers' points on the canvas
// (CGraficoFiltro3d) and their lighting and interpolation, and saves the result as a
// preset file. Every change is applied at once to the 3-D view and, when asked, to the
// slice views. Works on the current study (IControleVistas::controleAtual).
#pragma once

#include "CGraficoFiltro3d.h"

#include <QMainWindow>

class CFiltro3d;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTextEdit;

class CfrmHistograma : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmHistograma(QWidget* pai = nullptr);
    ~CfrmHistograma() override;

    // Fills both preset boxes and selects the preset in use (without applying it).
    void carregarFiltros();
    void carregarPropriedades();
    CGraficoFiltro3d grafico;

    // The controls, by their object names.
    QComboBox* cmbFiltro;
    QComboBox* cmbAdd;
    QPushButton* btnAdd;
    QCheckBox* ckbOrdem;
    QComboBox* cmbMovimento;
    QTabWidget* tabWidget;
    QWidget* paginaGrafico;
    QWidget* widGrafico;
    QLabel* lblCores;
    QSlider* sldProp;
    QLabel* lblProp;
    QComboBox* cmbInterType;
    QComboBox* cmbColorSpace;
    QCheckBox* ckbShade;
    QCheckBox* ckbGradientOpacity;
    QCheckBox* ckbClamping;
    QSlider* sldAmbient;
    QLabel* lblAmbient;
    QSlider* sldDiffuse;
    QLabel* lblDiffuse;
    QSlider* sldSpecular;
    QLabel* lblSpecular;
    QSlider* sldSpecularPower;
    QLabel* lblSpecularPower;
    QSlider* sldDistance;
    QLabel* lblDistance;
    QLineEdit* txtTag;
    QTextEdit* txtDescricao;
    QPushButton* btnNovo;
    QPushButton* btnSalvar;
    QCheckBox* chkAplicar2d;
    QCheckBox* chkAplicar3d;

    bool carregando = false;

public slots:
    virtual void novo();
    virtual void salvar();
    virtual void cancelar();
    virtual void adicionar();
    virtual void selecionaFiltro(const QString& send);
    virtual void checkOrdem();
    virtual void comboPropriedades(const QString& send);
    virtual void checkPropriedades();
    virtual void sldPropriedades(int send);
    virtual void atualizarFiltroHisto();
    virtual QPoint filterToPoint(CFPoint* point);
    virtual QPointF pointToFilter(QPoint point);
    virtual void alteraIndex(int index);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void montarFormulario();
    // The layers of the study the list and the curve were loaded for: when the window is shown
    // again over another study (or none), both are loaded again.
    const QList<CFiltro3d*>* camadasCarregadas = nullptr;
    // The layer the property controls act on: the selected one, else layer 0; null without.
    CFiltro3d* camadaAtual();
    QList<CFiltro3d*>* camadas();
    // Saves the current layers under `caminho` and reloads the catalogue.
    void salvarEm(const QString& caminho);
};
