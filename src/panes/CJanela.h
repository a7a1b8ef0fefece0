#pragma once
// CJanela: one VTK drawing surface of the panoramic window set or of a code-built tool
// dialog: an image, a render window with one renderer, the pane interactor style and the
// 2-D overlay painter (in a context actor). The objects are built lazily at the first
// montar; every setter that changes what is shown marks the pane changed and the next
// renderizar rebuilds it. The image must be set before the first build (its bounds size the
// painter). CFatias (slice pane) and CCranio (3-D pane) derive from it.
#include <vtkSmartPointer.h>

class CConjuntoJanelas;
class CImagemInteractorStyle;
class CPintura;
class vtkContextActor;
class vtkImageData;
class vtkProp;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;

class CJanela
{
public:
    CJanela();
    virtual ~CJanela();
    CJanela(const CJanela&) = delete;
    CJanela& operator=(const CJanela&) = delete;

    virtual void montar();
    // Rebuilds when changed, then renders the window.
    void renderizar();

    void setImagem(vtkImageData* imagem);
    vtkImageData* getImagem() const;
    vtkRenderWindow* setRenderWindow(vtkRenderWindow* janela, bool criarInterator);
    vtkRenderWindow* getRenderWindow() const;
    void setConjunto(CConjuntoJanelas* conjunto) { this->conjunto = conjunto; }
    CConjuntoJanelas* getConjunto() const { return conjunto; }
    void adicionarAtor(vtkProp* ator);
    vtkRenderer* getRenderer() const;
    vtkRenderWindowInteractor* getInteractor() const;
    CImagemInteractorStyle* getEstilo() const;
    CPintura* getPintura() const;

    void setNitidez(int quantidade, double raio);
    void setNitidezLigada(int ligada) { nitidezLigada = ligada; }
    int getNitidezLigada() const { return nitidezLigada; }
    int getNitidez() const { return nitidez; }
    double getRaioNitidez() const { return raioNitidez; }
    bool nitidezAtiva() const;

    void setPinturaX(double x);
    void setPinturaY(double y);
    void setPinturaZ(double z);

    // Tool 2 puts the style in the set's own mode 40; any other tool in image slicing (4).
    void setFerramenta(int ferramenta);
    void setTipoMedida(int tipo);
    void setAjustarCamera(bool ajustar) { ajustarCameraFlag = ajustar; }
    void usarEstiloAtor();
    // Camera presets 'A', 'L', 'R', 'I' around the image centre; parallel projection.
    void posicionarCamera(char codigo);

    double getAlturaReferencia() const { return alturaReferencia; }
    bool isAlterado() const { return alterado; }
    // How many times the pane was built (the VTK objects are made at the first).
    int getMontagens() const { return montagens; }

protected:
    bool alterado = false;
    bool ajustarCameraFlag = true;
    vtkSmartPointer<vtkImageData> imagem;
    vtkSmartPointer<vtkRenderWindow> janela;
    vtkSmartPointer<vtkRenderer> renderizador;
    vtkSmartPointer<vtkRenderWindowInteractor> interator;
    vtkSmartPointer<CImagemInteractorStyle> estilo;
    vtkSmartPointer<CPintura> pintura;
    vtkSmartPointer<vtkContextActor> atorContexto;
    CConjuntoJanelas* conjunto = nullptr;
    double alturaReferencia = 1.0;
    int nitidez = 1;
    double raioNitidez = 1.0;
    int nitidezLigada = 0;
    int montagens = 0;
};
