#pragma once
// One 2-D slice view of the open study: the pipeline that cuts the volume with a plane
// (a reslice mapper and an image slice sharing the slice-view set's image property), its
// main and overlay renderers in the view window, the overlay painters, the interactor styles
// and the camera. Created by the slice-view set per view window (and once by the 3-D view
// controller for its 2-D mode). Without a volume (mesh or picture studies) it has no mapper
// and no image slice, and the operations that need them do nothing.
//
// View codes: 1 coronal, 2 sagittal, 3 axial, 8 cross-sections, 101 smile (coronal 2),
// 103 axial 2, 203 axial 3, 500 picture view, 0 the 3-D window as a slice view. The base
// code (code - 100, or - 200) chooses the axis: 1 normal (0,1,0), 2 (1,0,0), 3 (0,0,1).
#include "persistence/TipoVista.h"

#include <QString>
#include <vtkSmartPointer.h>

class CVUXDesenhos;
class EstiloCurvaBase;
class EstiloMouseBase;
class FazDesenho;
class IControleVistas;
class vtkActor;
class vtkImageActor;
class vtkImageData;
class vtkImageProperty;
class vtkImageResliceMapper;
class vtkImageSlice;
class vtkPlane;
class vtkPlaneSource;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;

class CCorte2d
{
public:
    CCorte2d(vtkRenderWindow* janela, int codigo);
    // The view object of the 3-D view's 2-D mode (completed by the 3-D view controller).
    CCorte2d();
    // A picture view (code 500) of the picture file `arquivo` in the window.
    CCorte2d(vtkRenderWindow* janela, int codigo, const char* arquivo);
    ~CCorte2d();
    CCorte2d(const CCorte2d&) = delete;
    CCorte2d& operator=(const CCorte2d&) = delete;

    // Base code of a view code.
    static int calcularTipoBase(int codigo);
    // Name under which a view code registers its image slice; empty for none.
    static QString nomeVista(int codigo);

    void configurar(vtkRenderWindow* janela, int codigo);
    void registrarNomeVista(int codigo);
    void setImagem(vtkImageData* imagem);

    // ---- camera ----
    void reiniciarCamera();
    void ajustarZoom();
    void centralizarNoCursor();
    void centralizarEm(double x, double y, double z);
    void espelhar(bool renderizar = true);

    // ---- position along the view axis ----
    double getPosicao();
    void setPosicao(double posicao);
    void setPosicao3d(double x, double y, double z);
    // Pushes the slice along its normal; an orthogonal slice stops at the volume's first or
    // last plane. Returns how far it moved.
    double moverCorte(double distancia);
    double getTamanhoEixo();
    // The position held within the volume's extent along the view's axis (a position from
    // elsewhere, a pane or a stored state, may lie beyond it); unchanged without a volume.
    double limitarAoVolume(double posicao) const;
    // The volume's axis the orthogonal view looks along (0 x, 1 y, 2 z); -1 for other views.
    int eixoDaVista() const;
    vtkPlane* getPlano();
    void setPlano(vtkPlane* plano);

    // ---- tools and styles ----
    void setFerramenta(int codigo);
    int getFerramenta();
    void restaurarEstilo();
    void ativarEstiloAtores();
    void restaurarInteracao();
    void prepararNovaCurva();
    void prepararNovoImplante();
    int marcarPonto(double x, double y, double z, int tipoItem);

    // ---- rendering and window ----
    void renderizar();
    int getLarguraJanela();
    int getAlturaJanela();

    // ---- display settings ----
    vtkImageProperty* getPropriedade();
    void aplicarMapaCores(int codigo);
    void setEspessura(double espessura);
    void setTipoSlab(int tipo);
    void setNitidez(int quantidade, double raio);
    void setNitidezLigada(int ligada);
    int getNitidez() const { return nitidez; }
    int getNitidezLigada() const { return nitidezLigada; }
    double getRaioNitidez() const { return raioNitidez; }
    bool isNitidezAtiva() const;
    void setSegundaImagem(vtkImageData* imagem);
    // The window, level and sharpness as text; false (why in `erro`) when not written.
    bool salvarFiltroTexto(const QString& caminho, QString* erro = nullptr);
    bool gravarFiltroTexto(const QString& caminho, vtkImageProperty* propriedade, QString* erro = nullptr);
    void carregarFiltro2d(const QString& caminho, bool renderizar);
    void lerFiltroTexto(const QString& caminho, vtkImageProperty* propriedade, bool renderizar);

    // ---- pictures ----
    // Shows the picture file as an image actor of the main renderer (code 500: at millimetre
    // scale from the picture's resolution) registered as a picture element without phase.
    void carregarImagem(int codigo, const char* arquivo);
    // True-size capture framed by the slice-view set's crop box at k * 96 dots per inch; the
    // window, camera and capture flag are restored afterwards whatever happens.
    void salvarImagemTamanhoReal(const char* arquivo, int vista, vtkRenderer* renderizador,
                                 vtkRenderWindow* janela, int fator);
    // The picture actor of a picture view (null for other views).
    vtkImageActor* getAtorImagem() const;

    // ---- oblique slicing and box clipping ----
    void setAngulacao(double a, double b, double c, bool forcar);
    void atualizarPlanosObliquos();
    void atualizarTerceiroPonto(CCorte2d* outra);
    void definirPlanoPorPontos(const double origem[3], const double ponto1[3], const double ponto2[3],
                               CCorte2d* alvo);
    void mostrarPlanoNo3d(const double normal[3], const double centro[3]);
    void alinharCameras(bool renderizar = true);
    // The camera keeps its distance to the focal point and goes onto the normal of the
    // view's plane (nothing without a plane).
    void posicionarCamera(bool renderizar);
    void moverCortesObliquo(double x, double y, double z);
    double getAnguloReferencia();
    void copiarPlano(vtkPlane* destino, bool invertido);
    void reiniciarNormal();
    void recortarPorCaixa(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
    void removerRecortes();

    // ---- accessors ----
    int getCodigo() const { return codigo; }
    int getTipoBase() const { return tipoBase; }
    void setCodigo(int c) { codigo = c; }
    bool isEspelhado() const { return espelhado; }
    void setEspelhado(bool e) { espelhado = e; }
    int getMapaCores() const { return mapaCores; }
    void setMapaCores(int m) { mapaCores = m; }
    vtkRenderer* getRenderizador() const;
    vtkRenderer* getRenderizadorSobreposicao() const;
    vtkRenderWindow* getJanela() const;
    vtkImageResliceMapper* getMapper() const;
    vtkImageResliceMapper* getMapper2() const;
    vtkImageSlice* getImagemSlice() const;
    vtkImageSlice* getImagemSlice2() const;
    CVUXDesenhos* getDesenhos() const { return desenhos; }
    FazDesenho* getDesenhos3d() const { return desenhos3d; }
    EstiloMouseBase* getEstiloMouse() const;
    EstiloCurvaBase* getEstiloCurva() const;
    vtkActor* getAtorPlano() const;

    // The 3-D view controller completes the 2-D-mode view with these.
    void setJanela(vtkRenderWindow* janela);
    void setRenderizador(vtkRenderer* renderizador);
    void setDesenhos(CVUXDesenhos* desenhos);
    void setEstiloMouse(EstiloMouseBase* estilo);

private:
    int codigo = TipoVista::Coronal;
    bool espelhado = false;
    int tipoBase = TipoVista::Coronal;
    IControleVistas* controle = nullptr;
    FazDesenho* desenhos3d = nullptr;                     // owned (reference)
    int nitidez = 1;
    double raioNitidez = 1.0;
    int nitidezLigada = 0;
    vtkSmartPointer<vtkImageSlice> imagem;
    vtkSmartPointer<vtkImageSlice> imagem2;
    vtkSmartPointer<EstiloMouseBase> estiloMouse;
    vtkSmartPointer<vtkRenderWindowInteractor> interator;
    vtkSmartPointer<vtkImageResliceMapper> mapper;
    vtkSmartPointer<vtkImageResliceMapper> mapper2;
    vtkSmartPointer<vtkRenderer> renderizador;
    vtkSmartPointer<vtkRenderer> renderizadorSobreposicao;
    vtkSmartPointer<vtkRenderWindow> janela;
    CVUXDesenhos* desenhos = nullptr;                    // owned (reference)
    vtkSmartPointer<EstiloCurvaBase> estiloCurva;
    vtkSmartPointer<vtkPlaneSource> fontePlano;
    vtkSmartPointer<vtkActor> atorPlano;
    int mapaCores = 0;
    vtkSmartPointer<vtkImageActor> atorImagem;          // picture views
};
