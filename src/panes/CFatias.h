#pragma once
// CFatias: the slice pane. It shows an orthogonal slice of the volume (kinds 1 coronal,
// 2 sagittal, 3 axial), the panoramic image that unrolls the dental arch (kind 4) or a grid
// of cross-sections cut across the arch (kind 8). The panoramic and cross-section kinds build
// their images with a CCurvaPanoramica made at their first build; without a curve they show
// the plain slice.
//
// Geometry: the panoramic pane lays the arc position along world z and the volume's height
// along world y (world y = image top - height), seen from -x; the cross-section pane lays its
// tiles out in world x and y at a pitch of the tile size + 0.5 mm, row 0 at the top.
//
// Panes rebuild lazily: setters mark what their change needs (changed, refit camera, curve
// changed, keep positions) and the next renderizar runs montar.
#include "CJanela.h"
#include "exam/IPainelFatias.h"
#include "persistence/TipoVista.h"

#include <QList>
#include <memory>

class CCorte2d;
class CCurvaPanoramica;
class CDesenho;
class CFiltroCorte;
class CListaDesenhos;
class CObliquo;
class vtkAssembly;
class vtkImageProperty;
class vtkImageSlice;
class vtkImageSliceMapper;
class vtkPolyData;

class CFatias : public CJanela, public IPainelFatias
{
public:
    CFatias();
    ~CFatias() override;

    void montar() override;

    // ---- setters (see the flags each one marks) ----
    void setTipo(int tipo);
    void setModoCortes(int modo) override;
    void setFatia(double fatia);
    void setEspessura(double espessura);
    void setOperacaoSlab(int operacao);
    void setOrientacaoSlab(int orientacao);
    void setPosicao(double posicao) override;
    void setPosicoesLados(double lado1, double lado2) override;
    void setEspacamento(double espacamento);
    void setCurva(vtkPolyData* curva);
    void setQualidade(bool qualidade);
    void setTamanho(double largura, double altura);
    void setAltura(double altura);
    void setGrade(int linhas, int colunas);
    void setCentroVertical(double centro);
    void setEspacamentoAmostra(double x, double y, double z);
    void marcarAlterado() override { alterado = true; }

    int getTipo() const { return tipo; }
    int getModoCortes() const override { return modoCortes; }
    double getPosicao() const override { return posicao; }
    double getPosicaoLado1() const override { return posicaoLado1; }
    double getPosicaoLado2() const override { return posicaoLado2; }
    vtkImageSliceMapper* getMapper() const override;
    vtkImageProperty* getPropriedade() const override;
    vtkRenderWindow* getRenderWindow() const override { return CJanela::getRenderWindow(); }
    bool isPanoramica() const { return tipo == TipoVista::Panoramica; }
    bool isCortes() const { return tipo == TipoVista::Transversal; }
    double getEspessura() const { return espessura; }
    // The volume's lowest and highest heights, and the height the arch is laid flat at (the
    // middle of the volume).
    void limitesVerticais(double* zmin, double* zmax) const;
    double alturaAchatamento() const;
    int getOperacaoSlab() const { return operacaoSlab; }
    double getFatia() const { return fatia; }
    vtkImageSlice* getImagemSlice() const;
    vtkAssembly* getMontagem() const;
    CCurvaPanoramica* getCurvaPanoramica() const { return curvaPanoramica.get(); }
    vtkPolyData* getCurva() const;

    // Length along which the cross-sections run: the slice view's axis extent when the
    // manager's cross-section pane is in mode 1, else the panoramic curve's length.
    double getComprimentoCortes();
    double getPosicaoPercentual() override;
    void setPosicaoPercentual(double p) override;
    void aplicarFiltroCorte(const CFiltroCorte* filtro, bool comNitidez) override;
    // A new record owned by the caller.
    CFiltroCorte* getFiltroCorte() override;
    void pontoEDirecao(double posicao, double ponto[3], double direcao[3]);
    void projetarNaCurva(const double ponto[3], double resultado[3]) override;
    vtkRenderer* getRenderer() override;
    void renderizar() override { CJanela::renderizar(); }
    // Sharpening of the panoramic pane (0) or of the cross-section pane (1) of this set.
    bool nitidezPainel(int painel, int* ligada, int* quantidade, double* raio) override;
    // The cross-section recording walks the arc range of the panoramic frame (frame box 1's
    // z minimum and maximum) in the cross-section pane.
    bool intervaloCortes(double* inicio, double* fim) override;
    double comprimentoCortes() override { return getComprimentoCortes(); }
    double posicaoCortes() override;
    void mostrarCortesEm(double posicao) override;
    void reiniciarRecorte();
    // Writes the capture at real size times the capture scale (2 normal, 4 high resolution):
    // one picture, or name_L.jpg and name_R.jpg with two frame boxes or in bilateral mode; a
    // name ending in ".avi" records the cross-sections walking their range. False when a
    // file was not written.
    bool salvarImagem(const QString& arquivo, int escala) override;
    vtkSmartPointer<vtkImageData> reamostrarGirado();
    void restaurarEstilo();

    // ---- cross-section grid ----
    double posicaoCorte(int linha, int coluna, int pagina);
    // The arc position of the first cross-section about the position (the integer nearest
    // to position - n s / 2; that value itself when the spacing is not 1; the position for
    // a single cross-section).
    void calcularPrimeiraPosicao();
    // Makes the panoramic curve at the first call and refreshes it from the pane's curve
    // (flattened to half the reference height) while curve changed is set.
    void prepararCurvaPanoramica();
    void montarCortes(const int extensao[6]);
    void montarCorte(int linha, int coluna);
    void marcarRegua();
    void marcarPosicao(double posicao);
    // Fills the ruler tick at arc position x through the curve's current point (the one
    // marcarPosicao placed), as the ruler does.
    void criarMarcaRegua(double x, CDesenho* item);
    // The same tick through the arch point at x itself, leaving the pane untouched:
    // `ultimaLonga` stands for the last long tick. False (item untouched) without an arch.
    bool marcaReguaEm(double x, double& ultimaLonga, CDesenho* item);
    void deslocar(double delta);
    bool projetarNosCortes(const double p[3], double resultado[3], double s0, double s1, double deslocX,
                           double deslocY);
    // The mirror rule of the tiles: at or before the cursor with espelharAntes, after it with
    // espelharDepois.
    bool espelhado(double posicaoArco) const;

    // ---- members shared with the styles, the painter and the manager ----
    bool manterPosicoes = false;
    int tipo = 0;
    int modoCortes = 0;
    double fatia = 0.0;
    double espessura = 12.0;
    // setCurva gave an arch that the panoramic curve object has not taken yet.
    bool curvaPendente = false;
    int operacaoSlab = 2;
    int orientacaoSlab = 0;
    double posicao = 0.0;
    double posicaoLado1 = 0.0;
    double posicaoLado2 = 0.0;
    vtkSmartPointer<vtkPolyData> curva;   // shared with the manager
    double passoAmostra[3] = {0.5, 0.3, 0.3};
    double ultimaMarcaLonga = 0.0;
    bool qualidade = false;
    int extensaoGrade[6] = {0, 0, 0, 0, 0, 0};
    double primeiraPosicao = 0.0;
    int linhas = 1;
    int colunas = 1;
    int caixasRecorte = 1;
    int paginas = 1;
    double espacamento = 1.0;
    double altura = 0.0;
    double largura = 0.0;
    double centroVertical = 0.0;
    double cursor = 0.0;
    double posicaoEscolhida = 0.0;
    double deslocamentoAlturaEscolhido = 0.0;
    double pontoEscolhido[3] = {0, 0, 0};
    bool curvaAlterada = false;
    double caixa1[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    double caixa2[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    CListaDesenhos* regua = nullptr;   // owned
    CCorte2d* corte = nullptr;         // the exam's axial view; not owned
    CObliquo* obliquo = nullptr;       // not owned
    int primeiroIndice = 0;
    QList<vtkSmartPointer<vtkPolyData>> curvas;

private:
    void configurarCamera();
    void ajustarCamera();
    void montarCurva();
    void montarPanoramica(const int extensao[6]);
    void calcularExtensao(double x0, double x1, double y0, double y1, double z0, double z1, int ext[6]) const;
    double largura0() const { return largura == 0.0 ? 40.0 : largura; }

    vtkSmartPointer<vtkImageSlice> imagemSlice;
    vtkSmartPointer<vtkImageSliceMapper> mapper;
    vtkSmartPointer<vtkAssembly> montagem;
    vtkSmartPointer<vtkImageProperty> propriedade;
    std::unique_ptr<CCurvaPanoramica> curvaPanoramica;
};

// Refills the panoramic pane's list of element curves mapped into the panoramic image.
void atualizarCurvasFatias();
// Puts a new actor-moving style on the pane's interactor.
void usarEstiloMoverAtores(CJanela* painel);
// Recomputes the centre of a frame box (x min, y min, x max, y max, z min, z max, cx, cy, cz).
void recalcularCentroCaixa(double caixa[9]);
