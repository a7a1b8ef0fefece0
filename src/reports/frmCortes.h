// frmCortes: the slice-series window ("Cortes"). It frames a region of the open study and
// saves series of slice pictures as JPEG files into the study's project folder:
//   - "Automático": parallel slices of one orientation around the current slice (count
//     above, count below, spacing), saved as "<prefix>_NN.jpg"; the parameter sets are kept
//     as ".prf" profiles in the data folder;
//   - "Personalizado": the axial slices kept as child phases of the current phase;
//   - "Gif": frames of the three slice views and the 3-D view into "<project>/temp" while
//     one view steps through the slices and the 3-D density shift and opacity change;
//   - "3D": a 3-D turntable into the project folder.
// While it is open the window's framing (crop box, cropped flag, markers) is in force in
// the study's views; closing it in any way ("Cancelar" or the title bar) puts back what was
// there when it opened. Numbers are written with two digits, or more when a series or a
// frame sequence goes past 99, so no picture overwrites another.
// The main window opens it by the registered name "frmCortes" (menu and button
// "actionAddCorte"/"btnAddCorte"). GUI thread only.
#pragma once

#include <QList>
#include <QMainWindow>
#include <memory>

class CControleExame;
class CCorte2d;
class CDesenho;
class CListaDesenhos;
class CPerfilCortes;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

// The widgets of the window, by their object names.
struct Ui_frmCortes
{
    QTabWidget* tabOpcao;
    QComboBox* cmbPerfil;
    QToolButton* btnSalvar;
    QToolButton* btnDelete;
    QSpinBox* spbQtdAcima;
    QSpinBox* spbQtdAbaixo;
    QDoubleSpinBox* spbEspaco;
    QComboBox* cmbLado;
    QLabel* lblQtdCortes;
    QPushButton* btnAdicionar;
    QComboBox* cmbLadoGif;
    QSpinBox* spbQtdGif;
    QDoubleSpinBox* spbEspacoGif;
    QSpinBox* spbDensIni;
    QSpinBox* spbDensFim;
    QSpinBox* spbTransIni;
    QSpinBox* spbTransFim;
    QSpinBox* spbQtd3d;
    QSpinBox* spbDensIni3d;
    QSpinBox* spbDensFim3d;
    QSpinBox* spbTransIni3d;
    QSpinBox* spbTransFim3d;
    QComboBox* cmbGiro;
    QSpinBox* spbGiro;
    QLineEdit* txtAltura;
    QLineEdit* txtLargura;
    QComboBox* cmbPrefixo;
    QPushButton* btnOk;
    QPushButton* btnCancelar;
    QPushButton* btnGerar;
    QCheckBox* chkGerarPan;

    void setupUi(QMainWindow* janela);
};

class frmCortes : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmCortes(QWidget* pai = nullptr);
    ~frmCortes() override;

    // Series and frame numbers: at least two digits, as many as `maior` (the highest number
    // of the run) needs.
    static QString numeroSerie(int numero, int maior);
    // Frame i of n: the 3-D density shift (truncated toward zero) and the opacity height
    // (1.0 = 100 percent), from the start values up to one step short of the end values.
    struct Quadro
    {
        int shift;
        double altura;
    };
    static Quadro quadro(int i, int n, int dIni, int dFim, int tIni, int tFim);
    // Whole degrees per frame of a turn of `giro` over n frames (the first frame is not
    // turned); 0 for fewer than two frames.
    static int passoGiro(int giro, int n);

    void carregarPerfis();
    void mostrarPerfil(const CPerfilCortes& perfil);

    Ui_frmCortes* ui = nullptr;

public slots:
    virtual void Atualizar();
    virtual void cancelar();
    virtual void gerar();
    virtual void adicionar();
    virtual void atualizarAdicionados();
    virtual void salvarPerfil();
    virtual void deletar();
    virtual void changePerfilIndex(const QString& send);
    void gerarGif();
    void atualizarGif();
    void gerar3d();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // The study the window was opened on is still the open one.
    bool exameVivo() const;
    CCorte2d* vistaPorLado(int lado) const;
    QString arquivoPerfil(const QString& nome) const;
    // The current oblique record's drawing list, which shows the markers; one of the
    // window's own is lent to the record while it has none (`criar`).
    CListaDesenhos* listaMarcadores(bool criar);
    void limparMarcadores();
    void adicionarMarcador(double u);
    void desfazer();
    bool salvarCaptura3d(const QString& arquivo);
    void avisarSemFase();

    // The study the window was opened over while it is the open one; null once another study
    // (or none) became the open one (ExameAberto::mudou).
    CControleExame* exam = nullptr;
    std::unique_ptr<CPerfilCortes> profile;
    double caixaSalva[6] = {0, 0, 0, 0, 0, 0};
    bool guiasSalvas = false;
    bool linhasSalvas = false;
    bool recortadoSalvo = false;
    bool desfeito = false;
    QList<CDesenho*> marcadores; // owned; shown through the current oblique's list
    std::unique_ptr<CListaDesenhos> listaPropria;
    class CObliquo* obliquoEmprestado = nullptr; // the record holding `listaPropria`
};
