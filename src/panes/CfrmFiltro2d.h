// CfrmFiltro2d: the 2-D display-filter side panel. Tunes how the slice views show the volume
// (window and level, screen sharpening, lighting and opacity, multi-volume level), lists and
// applies the 2-D presets (".f2d" in a tree grouped by folder; ".pst", ".srp" and ".bar"
// partial presets in icon lists) and writes new ones. The main window embeds the content
// widget (getJanelaProp). Everything acts on the current study at the moment of each
// operation. Preset folders are named by the study's scanner, made one safe file-name
// component first.
//
// The target kind (janelaAtual) is the MPR views (3) while the panoramic window is hidden;
// with it shown, the views manager's janelaFiltro chooses the panoramic pane (4) or the
// cross-section pane (8) as well.
#pragma once

#include <QMainWindow>

class CFiltro2d;
class CFiltro2dPST;
class CFiltroCorte;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class vtkImageProperty;
class vtkRenderWindow;

class CfrmFiltro2d : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmFiltro2d(QWidget* pai = nullptr);
    ~CfrmFiltro2d() override;

    // Rebuilds the preset tree: all presets, or only the scanner's.
    void carregarFiltros(bool todos);
    void carregarFiltrosAparelho() { carregarFiltros(false); }
    void carregarPresets();
    // The study's scanner identifier as one safe file-name component.
    static QString aparelho();

    int janelaAtual = 0;
    bool filtroEspecialAtivo = false;
    QString textoSemGrupo;
    QString textoGrupo;
    CFiltro2dPST* listaFiltros = nullptr;
    double janelaAntesBar = 0;
    double nivelAntesBar = 0;
    bool mostrandoTodos = false;

    // Controls, by their object names.
    QWidget* widget_2;
    QPushButton* btnFiltros2;
    QFrame* fmePreset2d;
    QTreeWidget* tvwFiltros;
    QListWidget* lstWindowLevel;
    QListWidget* lstSharpen;
    QListWidget* lstBar;
    QFrame* frame;
    QPushButton* btnF1[5];
    QPushButton* btnAvancado2d;
    QFrame* fmeAvancado2d;
    QWidget* widget;
    QToolButton* btnToMPR;
    QToolButton* btnToPan;
    QToolButton* btnToCortes;
    QToolButton* btnAplicar;
    QSlider* sldPercentagem;
    QLineEdit* txtPercentagem;
    QSlider* sldWindow;
    QLineEdit* txtWindow;
    QSlider* sldLevel;
    QLineEdit* txtLevel;
    QCheckBox* chkAjusteFino;
    QSlider* sldAmount;
    QLineEdit* txtAmount;
    QSlider* sldRadius;
    QLineEdit* txtRadius;
    QSlider* sldThreshold;
    QLineEdit* txtThreshold;
    QCheckBox* chkSharpenVolume;
    QCheckBox* chkClamp;
    QSlider* sldAmbiente;
    QLineEdit* txtAmbiente;
    QSlider* sldDifuso;
    QLineEdit* txtDifuso;
    QSlider* sldOpacidade;
    QLineEdit* txtOpacidade;
    QSlider* sldMultiVUX;
    QLineEdit* txtMultiVUX;
    QLineEdit* txtThickMpr;
    QLineEdit* txtThickPan;
    QLineEdit* txtThickCortes;
    QToolButton* btnSalvar;
    QToolButton* btnSalvarComo;

public slots:
    virtual void novo() {}
    virtual void salvar();
    virtual void salvarComo();
    virtual void cancelar() { close(); }
    virtual void excluir();
    virtual void pAddAction_Click();
    virtual void pTodosAction_Click() { carregarFiltros(true); }
    virtual void aplicar();
    virtual void setMultiVUX();
    virtual void selecionaFiltro(QTreeWidgetItem* item, int coluna);
    virtual void sldParametros(int valor);
    virtual void sldSolto() { aplicar(); }
    virtual void soltaPercentagem();
    virtual void alteraPercentagem(int valor);
    virtual void setFundo();
    virtual void alteraTexto(const QString&) {}
    virtual void carregaProps();
    virtual void btnTrocaJanela();
    virtual void btnFiltroEspecialClick();
    virtual void btnAccordeonClick();
    virtual void lstPresetClick();
    virtual void ajusteFino();
    virtual void salvarComo(QString* arq);
    void atualizaAxi();
    void atualizaSagi();
    void atualizaCoro();
    void atualizaObq() {}
    void atualizaJanela(vtkRenderWindow* rw);
    void aplicaUnsharp(vtkRenderWindow* rw, int quantidade, double raio);
    void contextMenuFiltros(const QPoint& pt);
    void destacarAtual() {}
    void setVLayout() {}
    void setHLayout();
    void atualizarWL();
    void setFiltro(const QString& send);
    double getAmount() const;
    double getRadius() const;
    QTreeWidget* getLista() { return tvwFiltros; }
    QWidget* getJanelaProp() { return widget_2; }

    // Runs the context menu's entries for one list or the tree (what the menu's actions do).
    void excluirDe(QWidget* lista);
    void adicionarEm(const QString& nomeAcao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarFormulario();
    void escolherJanela();
    vtkImageProperty* propriedadeMpr();
    // The image property of kind 3, 4 or 8; null when that view is absent.
    vtkImageProperty* propriedadeDoTipo(int tipo);
    // Screen sharpening of kind 3 (the three MPR views) or of the pane of kind 4 or 8.
    void nitidezDoTipo(int tipo, int quantidade, double raio);
    void aplicarPropriedade(vtkImageProperty* p);
    void nitidezMpr(int quantidade, double raio);
    void renderizarCortes();
    void preencherEspessuras(const CFiltro2d* f);
    void carregarLista(const QString& padrao, QListWidget* lista, const QString& icone);
    // The file a tree preset was read from.
    QString arquivoPreset(const CFiltro2d* f) const;
    QWidget* listaDoMenu = nullptr;
    bool montado = false;
};
