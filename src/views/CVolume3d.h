#pragma once
// Controller of the 3-D view of one open study. It owns the renderer of the 3-D pane and what
// the pane shows besides the volume prop: the stack of 3-D transfer-function layers and the
// volume property built from them, the angulation transform, the crop outline and history,
// the camera light, the orientation cube and the objects of the 3-D window's 2-D mode. The
// volume prop, its mapper, the working volume and the image pipeline stages belong to the
// exam controller, reached through `controle`; this class feeds the mapper.
//
// Rendering the view means rendering `janela`; while it is null nothing renders.
#include <QList>
#include <QString>
#include <vector>
#include <vtkSmartPointer.h>

class CCorte2d;
class CFiltro3d;
class CVUXDesenhos;
class EstiloMouseBase;
class FazDesenho;
class IControleVistas;
class vtkColorTransferFunction;
class vtkImageData;
class vtkPiecewiseFunction;
class vtkLight;
class vtkOrientationMarkerWidget;
class vtkPoints;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;
class vtkTransform;
class vtkVolume;

class CVolume3d
{
public:
    CVolume3d();
    ~CVolume3d();
    CVolume3d(const CVolume3d&) = delete;
    CVolume3d& operator=(const CVolume3d&) = delete;

    // ---- scene ----
    void montarCena(int percentual, double desvio);
    void criarSobreposicao();
    void configurarFundo();
    void setCorFundo(double r, double g, double b);
    void ligarLogomarca();
    // The orientation cube of the view (faces x+ x- y+ y- z+ z-: R L A P B T, or D E A P I S
    // when the language is exactly "pt-br"; yellow edges, blue cube): created and shown on the first call,
    // switched off and on by later ones. Shown only once the window has an interactor.
    void alternarCuboOrientacao();
    void registrarFiltroUsado(CFiltro3d* filtro, const char* caminho, bool substituir);
    void atualizarFiltrosUsados();
    void aplicarRecorte(int ligado);
    // Renders `janela` when there is one.
    void renderizar();

    // ---- transfer functions ----
    void carregarFiltro(const char* nome);
    void carregarFiltroArquivo(const char* nome, vtkVolume* volume);
    void adicionarFiltro(const char* arquivo);
    // A preset of the catalogue joins the study's used filters (once) and becomes the
    // filter in use: its points are the new original and it is applied.
    void adicionarPreset(CFiltro3d* filtro);
    // Builds the volume property from the text-form layers of `camadasTexto`, their points
    // moved by the stored shift (with the scanner's and the study's) and their opacities
    // multiplied by the stored height; `comFundo` also takes the first layer's background.
    void lerCamadasTexto(vtkVolume* volume, bool comFundo = true);
    void construirPropriedade(bool mesclar, bool aplicarVolume, bool propagar, bool cortes);
    void aplicarFiltro(int mesclar, int modo);
    // The volume property again with the shift and height over the filter in use: the
    // preset's points (the preset keeps them), or the text-form layers read anew.
    void aplicarShiftAltura(int shift, double altura);
    void setAlturaFiltro(double altura);
    void setShiftFiltro(int shift);
    // A new record merging all record layers; the caller owns it.
    CFiltro3d* mesclarCamadas();
    // Saves (or, with `soRegistrar`, only registers among the study's used presets) the
    // merged layers under `caminho`, then writes the preset's thumbnail beside it when it is
    // missing, unless `comMiniatura` is false (a study's save writes its thumbnails once the
    // study's files are switched in).
    void salvarFiltro(const char* caminho, const char* descricao, const char* nome, bool soRegistrar,
                      bool comMiniatura = true);
    void salvarMiniaturaFiltro(const char* caminho, bool forcar);

    // ---- angulation and resampling ----
    void aplicarAngulacao(double a, double b, double c, bool atualizarCortes, bool moverPontos);
    void registrarAngulos(double a, double b, double c, bool moverPontos);
    void reamostrarVolume(vtkTransform* t);
    void transformarPontosPorAngulos(const double centro[3], double a, double b, double c, bool paraFrente);
    void transformarPontos(vtkTransform* t);
    void concluirAngulacao();
    void desfazerAngulacao();
    void reconstruirVolume(int percentual, double desvio);

    // ---- camera ----
    void posicionarCamera(char letra, bool renderizar);
    void ajustarEscalaParalela();
    // Zooms the active camera by the factor.
    void zoom(double fator);
    // The 3-D camera takes position, focal point, view-up and roll of the slice view's camera.
    void copiarCameraCorte(CCorte2d* corte);
    // Endoscopy camera at arc position `posicao` of the first selected curve element, or on
    // the slice cursor looking towards (-1, -1, -1) when no element is selected.
    void posicionarEndoscopia(double posicao);

    // ---- interactor styles ----
    // Gives the interactor the 3-D volume style with a volume picker (tolerance 1e-6,
    // opacity iso-value 0.1) and makes the study's volume pickable.
    void configurarEstiloVolume(vtkRenderWindowInteractor* interator);
    // configurarEstiloVolume on the interactor of `janela`.
    void ativarEstiloVolume();
    // The element-moving style on the interactor of `janela`; the volume is not pickable
    // meanwhile, so that drags move scene elements.
    void ativarEstiloAtores();
    // The crop style (with a world-point picker) on the interactor of `janela`; sets
    // `modoRecorte`.
    void ativarRecorte3d();

    // ---- 3-D crop ----
    // Cuts the outline `pontosRecorte` through the depth of `imagemExibida` along the view
    // direction (voxels become -1500 in "short" and "float" images); the state before is
    // kept for undo (at most 8). Abandoned, with a warning, after `segundosMaximosRecorte`.
    void recortar3d();
    // Back to the state before the last cut; nothing without one.
    void desfazerUltimoRecorte();
    // Back to the uncut volume; with `renderizar` also leaves crop mode and renders.
    void desfazerRecortes(bool renderizar);
    // Pads the working volume by 100 empty voxels on every axis and writes it as the
    // study's "Volume.dvux", replacing the old file only once the new one is complete. The
    // user is told to open the study again, or why the file could not be written. False
    // when it was not written.
    bool salvarComoMha();
    double segundosMaximosRecorte = 15.0;

    // ---- second volume and multi-volume levels ----
    // Opens a volume file (".dvux", ".dfx"), a mesh (".stl", voxelised) or DICOM as the
    // second volume and shows it. False when nothing could be read.
    bool abrirSegundoVolume(const QString& caminho);
    // Shows an image as the second volume (mapper, 3-D prop, slice views' second layer, the
    // element "Volume2"); a second volume already shown takes the new image.
    void mostrarSegundoVolume(vtkImageData* imagem);
    // The edited displayed image becomes the processed copy and the volume mapper's input.
    void publicarImagemExibida();
    // Makes the image the second volume's (asking to bring it to the first one's scale).
    void carregarSegundaImagem(vtkImageData* imagem);
    // Cycles the shown volume(s) (modo 1 also shows both), or toggles the selected element
    // when there is no second volume.
    void alternarVolume(int modo);
    // Makes level `nivel` available (waiting when the background preparation is computing
    // it) and, with `aplicar`, feeds it to the image-information stage.
    void gerarNivelMultiVolume(int nivel, bool aplicar);
    void prepararMultiVolume(int nivel);
    // Shows level `nivel` (0: the plain volume), optionally sharpened by an unsharp mask.
    void aplicarNivelMultiVolume(int nivel, bool afiar, double sigma, double quantidade, double limiar,
                                 bool limitar);

    // ---- light and 3-D panoramic ----
    void configurarLuz(bool farol);
    // A camera light at (x, y, z); (0, 0, 0) removes every light.
    void setLuz(double x, double y, double z);
    // 0: the normal volume again; 1: the volume straightened along the arch curve.
    void gerarPanoramica3d(int modo);

    // ---- pictures of the views ----
    // Saves the picture of view `vista` (0 the 3-D view, 1 coronal, 2 sagittal, 3/103/203
    // axial, 4 panoramic pane, 8 cross-section pane, 9 free plane, others by code).
    void salvarImagem(const char* arquivo, int vista, int escala);
    // The 3-D parallel view at true size times `fator`; "msg.volumeInvalido" when the view
    // has no size.
    void salvarImagemAltaResolucao(const char* arquivo, int vista, vtkRenderer* renderer, vtkRenderWindow* janela,
                                   double fator);
    // A grab of the window, saved whole or (names with "3d") cut to its content.
    void capturarJanela(const char* arquivo, int vista, vtkRenderer* renderer, vtkRenderWindow* janela, int dpi,
                        bool galeria, bool imagemInteira);
    void capturarJanelaGaleria(const char* arquivo, int vista, vtkRenderer* renderer, vtkRenderWindow* janela);
    // Turns the 3-D window into a slice-view-like window with its own overlay painter and
    // slice style ("actionRecortar_3d"); a second call replaces the earlier objects.
    void usarComoCorte();
    // The thumbnail of the current 3-D filter, written once from the window grab.
    void salvarMiniaturaFiltroAtual();

    // ---- numbered volume actions and density tools (CVolume3dDensidades.cpp) ----
    // Asks a level ("Level", 0..1000, default 100) and runs the action with it; nothing when
    // the question is cancelled.
    void executarAcaoComNivel(int acao);
    // 0 rebuilds the volume display, 1 airway analysis along a curve element, 2 region growing
    // from the slice cursor, 3 highlights the densest values, 4 traces a low-density channel
    // from the slice cursor; any other number does nothing.
    void executarAcao(int acao, double nivel);
    // Within the slice-view set's crop box, voxels of the current image within
    // [inicio, fim] are lowered by `subtrair` in the displayed image, which the views then show.
    void subtrairFaixaDensidade(double inicio, double fim, double subtrair);
    // Mode 2 keeps the values within [minimo, maximo] of the current image (or of the
    // image-information stage's output) and zeroes the others; the result is shown.
    void aplicarLimiar(int modo, double minimo, double maximo, bool daImagemAtual);
    // The crop box becomes the cube of side `aresta` around the slice cursor; the mean
    // densities of the cube and of its three planes through the cursor are appended to `texto`.
    void calcularDensidades(int aresta, QString* texto);

    // ---- members, in declaration order ----
    std::vector<std::string> camadasTexto;
    QList<CFiltro3d*> camadas;
    vtkSmartPointer<vtkRenderWindow> janela;
    vtkSmartPointer<vtkRenderer> renderer;
    double angulosPendentes[3] = {0, 0, 0};
    vtkSmartPointer<EstiloMouseBase> estiloCorte;
    CVUXDesenhos* desenhosCorte = nullptr;
    CCorte2d* corte2d = nullptr;
    int shiftFiltro = 0;
    double alturaFiltro = 1.0;
    QString* nomeFiltro = nullptr;
    CFiltro3d* filtroOriginal = nullptr;
    vtkSmartPointer<vtkPoints> pontosRecorte;
    vtkSmartPointer<vtkImageData> imagemExibida;
    bool modoRecorte = false;
    double volumeSegmentado = 0.0;
    int marcaMinima = 0;
    int marcaDeslocamento = 0;
    int marcaMaxima = 0;
    int marcaMeio = 0;
    int marcaQuarto = 0;
    vtkSmartPointer<vtkImageData> imagemProcessada;
    double posicaoEndoscopia = 0.0;
    int shiftPaciente = 0;
    double escalaParalelaSalva = 1.0;
    vtkSmartPointer<vtkTransform> transformacaoAngulacao;
    IControleVistas* controle = nullptr;   // not owned
    FazDesenho* sobreposicao = nullptr;    // owned (reference)
    vtkSmartPointer<vtkLight> luz;
    QList<vtkImageData*> historicoRecortes; // owned references, oldest first, at most 8
    vtkSmartPointer<vtkOrientationMarkerWidget> marcadorOrientacao;
    // The filter in use came from text-form layers (read last), not from preset records.
    bool camadasTextoAtuais = false;
    // Where the filter's density positions (with their shifts) land on the volume's values:
    // value = position * factor + offset. The identity, unless the study's opening filter was
    // stretched over values that are no densities (ajustarFiltroAosValores).
    double escalaFaixa[2] = {1.0, 0.0};
    double naFaixa(double posicao) const { return posicao * escalaFaixa[0] + escalaFaixa[1]; }
    // Presets are drawn over CT densities in Hounsfield units. A volume of another modality
    // whose values never reach air (-500 or more) and spread over less than a quarter of the
    // filter's span (counts of a nuclear-medicine scan, a dose grid, a picture's 0..255)
    // would be shown fully transparent: the filter in use is stretched from its span onto the volume's own range
    // and applied again, as the 2-D window takes the image's own values. Returns whether it was.
    bool ajustarFiltroAosValores();

    // Makes `novas` the layers; owned layers no longer in use are freed. `propria` (may be
    // null) is a record made elsewhere that the view now owns.
    void trocarCamadas(const QList<CFiltro3d*>& novas, CFiltro3d* propria);
    // The reference copy of the points becomes `original` (owned from now on).
    void trocarOriginal(CFiltro3d* original);
    // A new record with the settings and all three point lists of `origem`.
    // The preset file when it exists (names matched without regard to case), else the bone
    // preset built into the program.
    static QString filtroOuEmbutido(const QString& caminho);
    static CFiltro3d* copiarCamada(const CFiltro3d* origem);
    // A new record holding copies of the colour and scalar-opacity points of `origem`.
    static CFiltro3d* copiarReferencia(const CFiltro3d* origem);

private:
    // Records this controller created and must free (layers read from files,
    // filtroOriginal); layers taken from the study's or the catalogue's lists are not here.
    QList<CFiltro3d*> proprios;
    // Frees a record the used-filter list drops, unless the catalogue or the layers hold it.
    void liberarSeSolto(CFiltro3d* filtro);
    // The displayed image as the working copy of the density tools: a copy of the angulated,
    // multi-volume or working image; the crop history is dropped.
    // Action 3 on `copia`: red marks at 7800..8000 in the volume property, the copy shown in
    // the volume and the three slice views.
    void destacarDensos(vtkImageData* copia);
    // Adds the segmentation marks to a colour and an opacity function.
    void adicionarMarcas(vtkColorTransferFunction* cor, vtkPiecewiseFunction* opacidade) const;
};

// Fills the straightened volume `destino` for the path columns a0 <= a < a1: column a takes,
// at rows meia - j (-meia <= j < meia) and heights z0 <= z < z1, the source voxel j steps
// across the path (its normal x tangent vector) from the path point at a * s[0].
class vtkPath2;
void amostrarPanoramica(int a0, int a1, vtkPath2* caminho, const double s[3], int z0, int z1, int meia,
                        vtkImageData* fonte, vtkImageData* destino);

#include "VoxelizacaoMalha.h"

// The configured density shift of the 3-D filters: key "shift" of group "Config" of the
// configuration file, overridden by the scanner's ini file "Filtros/<scanner>.ini".
int lerShiftFiltro();
