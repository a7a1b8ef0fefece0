#pragma once
// CConjuntoJanelas: the views manager of the panoramic window set of an open study. It owns
// the panes (a 3-D pane, coronal, sagittal and axial slice panes, the panoramic pane and the
// cross-section pane), hands them the volume, the arch and the render windows of the view
// windows, forwards the tool, keeps the handles of the panoramic pane (cross-section cursor,
// vertical centre, capture frames) and reacts when one is dragged or released, and keeps the
// selection of cross-section positions. Only the panoramic and cross-section panes are shown.
//
// While it exists it is the exam controller's `conjuntoJanelas`, and its panoramic pane the
// controller's `painelPanoramico` (element curves are mapped into the panoramic image
// through it).
#include "CFatias.h"
#include "IJanelasPanoramicas.h"
#include "exam/IConjuntoJanelas.h"

#include <QList>
#include <QString>
#include <vtkSmartPointer.h>

#include <memory>

class CControleExame;
class CCranio;
class CMedidas;
class CObliquo;
class CPerfilExibicao;
class IEventListener;
class vtkImageData;
class vtkPolyData;
class vtkRenderWindow;

// A draggable handle: the double its horizontal drag changes, the one its vertical drag
// changes, its kind (0 vertical line, 1 horizontal line measured as a height, 4 horizontal
// frame edge, 5 whole frame by its centre) and its id.
struct CAlca
{
    double* x = nullptr;
    double* y = nullptr;
    int tipo = 99;
    int id = 99;
};

class CConjuntoJanelas : public IJanelasPanoramicas, public IConjuntoJanelas
{
public:
    CConjuntoJanelas();
    ~CConjuntoJanelas() override;

    // The views manager of the open study as the main window makes it when the panoramic
    // view is first shown: the study's display profile, listener, lock and oblique record,
    // the stored panoramic measurements of "desenhos_pan.dat", the volume, and the axial view
    // as the panes' slice view. The study owns it from then on (its `conjuntoJanelas`).
    static CConjuntoJanelas* criarParaExame(CControleExame* exame);
    // The study's views manager while it exists (its `conjuntoJanelas`: this class is the
    // one that implements the controller's interface); null without one.
    static CConjuntoJanelas* doExame(const CControleExame* exame);
    // The height of the panoramic window for an oblique protocol and a volume of that height
    // (mm): the volume's height up to 60, else 50; 100 for the joints ("ATM" in the name).
    static double alturaJanelaPanoramica(const QString& nomeObliquo, double alturaVolume);
    CConjuntoJanelas(const CConjuntoJanelas&) = delete;
    CConjuntoJanelas& operator=(const CConjuntoJanelas&) = delete;

    // Kind 0 3-D, 1 coronal, 2 sagittal, 3 axial, 4 panoramic, 8 cross-sections; any other
    // kind changes nothing.
    vtkRenderWindow* setRenderWindow(int tipo, vtkRenderWindow* janela);
    void setImagem(vtkImageData* volume);
    // The arch: to the panoramic and cross-section panes; cross-section position L/2, side
    // positions 10 and L - 10 (rounded), L the arch length.
    void setCurva(vtkPolyData* curva);
    void renderizar() override;
    void setFerramenta(int ferramenta) override;
    void setTipoMedida(int tipo) override;
    void restaurarEstiloCortes() override;
    void setCentroVertical(double centro);
    // The axial height of the panoramic (the height of the axial slice the arch was drawn
    // on): the middle of the panoramic window and of the cross-section tiles.
    void setAlturaCorte(double altura);
    void setTipoSelecao(int tipo) override;
    int getTipoSelecao() const { return tipoSelecao; }
    // 1 selects every shown position, 2 unselects them, 3 empties the selection.
    void selecionarCortes(int acao) override;
    // A handle was grabbed (1), dragged (2) or released (3).
    void alterouAlca(int id, int evento);

    // What the axial view's overlay draws of this set: the cross-section pane's mode and
    // ruler, ticks of that ruler at given arc positions, and the panoramic pane's picked
    // position and point (the cross-section and the 3-D point under the pointer).
    int modoCortes() override;
    QList<Marca> marcasRegua() override;
    QList<Marca> marcasEm(const QList<double>& posicoes) override;
    double posicaoCorteAtual() override;
    void pontoCursor(double ponto[3]) override;

    void setListener(IEventListener* l) { ouvinte = l; }
    IEventListener* getListener() const { return ouvinte; }
    void setPerfil(CPerfilExibicao* p) { perfil = p; }
    CPerfilExibicao* getPerfil() const { return perfil; }
    void setTravado(bool t) { travado = t; }
    bool getTravado() const { return travado; }
    // The oblique record of the panes (the study's current one).
    void setObliquo(CObliquo* obliquo);

    CFatias* getPainelPanoramico() const override { return panoramica.get(); }
    CFatias* getPainelCortes() const override { return cortes.get(); }
    CFatias* getPainel(int tipo) const override;
    CCranio* getCranio() const { return cranio.get(); }
    QList<CAlca>& getAlcas() { return alcas; }
    CMedidas* getMedidas() const override { return medidas.get(); }
    vtkImageData* getImagem() const;
    vtkPolyData* getCurva() const;
    double getCentroVertical() const { return centroVertical; }

    int tipoJanelaAtual = 0;
    // The kind the 2-D display-filter panel edits (3 MPR, 4 panoramic, 8 cross-sections).
    int janelaFiltro = 0;
    QString textoRotulo;
    void setTextoRotulo(const QString& texto) override { textoRotulo = texto; }
    bool recorteExibido = false;
    // Set once the main window has given the set its once-per-study settings (projection kind,
    // sharpening, slab height, listener) at the first panoramic shown.
    bool configurado = false;

private:
    // A height held within the volume's z extent (unchanged without a volume).
    double alturaNoVolume(double altura) const;
    // The height given to the manager and both panes as it stands.
    void darCentroAosPaineis(double centro);

    std::unique_ptr<CFatias> panoramica;
    std::unique_ptr<CFatias> cortes;
    QList<CAlca> alcas;
    CPerfilExibicao* perfil = nullptr;
    int tipoSelecao = 0;
    IEventListener* ouvinte = nullptr;
    std::unique_ptr<CMedidas> medidas;
    std::unique_ptr<CFatias> coronal, sagital, axial;
    std::unique_ptr<CCranio> cranio;
    double centroVertical = 0.0;
    bool centroDado = false;   // a vertical centre was given; else the volume's middle
    vtkSmartPointer<vtkPolyData> curva;   // held: callers pass curves they made for the call
    vtkSmartPointer<vtkImageData> imagem;
    bool travado = false;
    CControleExame* exame = nullptr;   // the study current at construction; not owned
};
