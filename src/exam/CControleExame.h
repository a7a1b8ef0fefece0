// CControleExame: the model object of one open study.
//
// The main window creates one per study, makes it the current controller
// (CParametros::controleExame) and calls abrirExame. The controller owns the working
// volume `imagem` and its unprocessed copy `imagemOriginal`; the volume and DICOM readers
// (ArquivosVolume, LeituraDicom) fill them through the current controller, reporting to
// its progress dialog and progress observer.
//
// It also owns the 3-D view controller `volume3d`, the slice-view set `conjuntoCortes`, the
// scene elements `listaAtores`, the two landmark lists, the project record and the display
// profile. The views reach it through IControleVistas and persistence through IExamePST:
// both resolvers, installed by the constructor, answer with the current controller.
#pragma once

#include <vtkSmartPointer.h>

#include "ArquivoRegular.h"
#include "views/NiveisMultiVolume.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class CAtor;
class CBuildPST;
class CCaixaRecorte;
class CCalculoCefalometrico;
class CConfigPlano;
class CDesenho;
class CFatores;
class CPlano;
class CPontos;
class CPosicao;
class CConjuntoCortes;
class IConjuntoJanelas;
class CFases;
class CFiltro3d;
class CFormBuilder;
class CImpressao;
class CListaAtores;
class CListaDesenhos;
class CMedidaProp;
class CObliquo;
class CPerfilExibicao;
class CPlanejamento;
class CProjeto;
class CRegiao;
class CRelatorios;
class CTemplate;
class CRelatoriosDetalhe;
class CVolume3d;
class CCorHistograma;
class vuxVideo;
class vtkAbstractTransform;
class vtkDataSet;
class CfrmFiltro2d;
class IEventListener;
class QProgressDialog;
class vtkAbstractMapper;
class vtkActor;
class vtkCommand;
class vtkImageActor;
class vtkImageAlgorithm;
class vtkImageChangeInformation;
class vtkImageData;
class vtkLineSource;
class vtkLinearTransform;
class vtkProp;
class vtkProp3D;
class vtkRenderWindow;
class vtkRenderer;
class vtkSmartVolumeMapper;
class vtkSphereSource;
class vtkVolume;
class vtkVolumeMapper;
class vtkVolumeProperty;
class AdaptadorControleVistas;
class AdaptadorExamePST;

class CControleExame
{
public:
    // `dadosProjeto` is the project data store (not owned); null makes the controller
    // create its own.
    explicit CControleExame(CBuildPST* dadosProjeto = nullptr);
    ~CControleExame();
    CControleExame(const CControleExame&) = delete;
    CControleExame& operator=(const CControleExame&) = delete;

    // Fills this controller with the study at `caminho` (a folder or a file, Latin-1 /
    // local 8-bit): folders, recent list, project lists and files, side file, volume,
    // reduction, 3-D scene and slice-view set. Makes this the current controller. False
    // when the user cancelled or the study could not be read; then `erroLeitura` says why
    // (empty for a cancel), the controller holds no volume, no scene and no slice-view
    // set, and it is no longer the current controller.
    bool abrirExame(const char* caminho, int nivelReducao);
    // Reads "paciente.cef" and "paciente.plan" of `pastaProjeto` (missing files are
    // skipped) and the scanner name of the study. Returns the files that did not read
    // whole, with their problems.
    QList<ProblemaArquivo> carregarProjeto();
    // The answer to study files that did not read whole: tells the user which files and
    // what is wrong (a catalogue list file only told: its catalogue stays) and asks, for
    // the study's own files, whether to open read-only, open and keep the damaged files
    // aside at the next save, or not open. False when the user chose not to open.
    bool decidirArquivosDanificados(const QList<ProblemaArquivo>& problemas);
    // The study was opened read-only: a save writes nothing and says why.
    bool somenteLeitura = false;
    // Study files read damaged: the next save keeps each aside as
    // "<name>.damaged-<yyyyMMdd-HHmmss>" before it writes the new one.
    QStringList arquivosDanificados;
    // The fingerprint of the study's files when it was opened or last saved here
    // (GravacaoEstudo::impressao); a save that finds another asks before it replaces them.
    // Empty while the study was neither opened nor saved by this controller.
    QString impressaoEstudo;

    // Stores the listener and creates a new element list.
    void criarListaAtores(IEventListener* ouvinte);
    // Creates the landmark lists and temporary lists and resets the per-study state.
    void reiniciarListasDesenho();

    void setObservadorProgresso(vtkCommand* observador);
    // Sets the progress dialog's value (truncated) when a dialog is set.
    void setProgresso(double valor);

    // The current volume image: the output of `filtroAtual` when set, else of
    // `mudancaInformacao`.
    vtkImageData* getImagemAtual();
    // A study of one slice read from a single file: it shows in the axial pane alone and has
    // no 3-D view. A single file of several frames is a volume and shows as a folder's does.
    bool corteUnicoDeArquivo() const;
    // The second volume (the input of `mapperVolume2`), or null.
    vtkImageData* getImagemVolume();
    // The 3-D view controller's own image when it has one, else the current controller's
    // current image.
    vtkImageData* getVolumeExibido();
    // Position of the coronal ('X'), sagittal ('Y') or axial ('Z') slice view; 0 otherwise
    // and in model and picture studies.
    double getPosicaoCorte(char eixo);
    // Voxel of the current image under the world point; null outside the image.
    void* getValorVoxel(double x, double y, double z);
    void adicionarFiltro(CFiltro3d* filtro);
    void carregarFiltro(const char* nome);
    // Renders the 3-D view (volume and model studies not opened from a single file) and
    // the windows of the extra renderers; nothing while no volume or model is loaded.
    void renderizar3d();

    // ---- crop box ----
    // Sets the slice-view set's crop box to limitesVisiveis.
    void reiniciarRecorte();
    // Bounds (VTK order) of the volume prop united with those of every shown element that
    // has an actor.
    void limitesVisiveis(double limites[6]);
    void aplicarRecorte(bool ligar);
    // With a box: the mapper's clipping planes become the box's six planes. Without: the
    // mapper (when given) loses its clipping planes. Then the views render.
    void aplicarPlanosRecorte(const CCaixaRecorte* caixa, vtkAbstractMapper* mapper);
    static void adicionarPlanosCaixa(double xmin, double xmax, double ymin, double ymax, double zmin,
                                     double zmax, vtkAbstractMapper* mapper);
    // Fills `imagem` with the crop-box part of a volume: `tipo` 0 the displayed volume, 1 the
    // main mapper's input, 2 the second mapper's input, else `imagem` itself. The result
    // also becomes the controller's working volume.
    static void extrairVolumeRecortado(CControleExame* controle, int tipo, vtkImageData* imagem);

    // ---- per-element accessors (forward to the element list, then render) ----
    QColor getCorElemento(int indice);
    void setCorElemento(int indice, const QColor& cor);
    double getOpacidadeElemento(int indice);
    double getEscalaElemento(int indice);
    void setEscalaElemento(int indice, double escala);
    void setAmpliacao(int indice, double escala);
    double getRaioTubo(int indice);
    void setEspessuraElemento(int indice, double raio);
    // Turns a picture or a mesh about the slice cursor (a mesh also brings the slice cameras
    // to the cursor); for a curve element every selected curve turns about Z through the
    // centre of this element's actor. Then renders.
    void girarElemento(int indice, double angulo, int eixo);
    // `elementoSelecionado` = indice; the element, null for an index out of the list.
    CAtor* selecionarElemento(int indice);
    void ocultarElemento(int indice);
    void mostrarElemento(int indice);
    // The element's new status (0 shown, 1 hidden); -1 for an index out of the list.
    int alternarVisibilidadeElemento(int indice);
    vtkProp3D* procurarImagemNoPonto(double x, double y, double z, int lado);
    // Renders the 3-D view and every slice view.
    void renderizarTudo();

    // Writes a volume file: the second volume (escolhaVolume 2), else a copy of the
    // unprocessed data (`original`) or of the current image; `cortar` cuts it to the
    // slice-view set's crop box when there is one. False when the file was not written
    // (the old file is then kept).
    bool salvarVolume(const char* nome, int nivel, bool original, bool cortar, int escolhaVolume);

    // Kind 2 prepares the multi-volume levels 5, 6 and 7 (from a copy of the current
    // volume), on a worker thread with `segundoPlano`, else here; other kinds do nothing.
    // A level is read from its cache file when one exists, else filtered and cached.
    void calcularNivelMultiVolume(int tipo, bool segundoPlano);
    // The level store reads its cache files through the volume-file checks and writes them
    // with the volume writer (called by the constructor).
    void configurarCacheNiveis();
    // The cache file of a level: "<caminhoDicom2>/<first three digits of the six-digit
    // seqAtend>/<seqAtend>-mvux<level>.dvux"; empty without a project record.
    QString arquivoNivelMultiVolume(int nivel) const;

    // Puts a volume just read into `imagem` (sharing the reader's buffer, which the reader
    // gives up) and a deep copy into `imagemOriginal`.
    void guardarVolumeLido(vtkImageData* lido);

    // ---- members (names as the rest of the program uses them), in declaration order ----
    CVolume3d* volume3d = nullptr;                 // owned
    CConjuntoCortes* conjuntoCortes = nullptr;     // owned
    IConjuntoJanelas* conjuntoJanelas = nullptr;   // made when the panoramic view is first shown; owned
    vtkSmartPointer<vtkCommand> observadorProgresso;
    QString pontosFaltantes;
    QString nomeFiltro2d;
    QList<CFiltro3d*> filtros3d;
    vtkSmartPointer<vtkActor> atorCursor;
    vtkSmartPointer<vtkSphereSource> esferaCursor;
    vtkSmartPointer<vtkLineSource> linhasCursor[3];
    vtkSmartPointer<vtkActor> atoresLinhasCursor[3];
    vtkSmartPointer<vtkImageData> imagem;
    vtkSmartPointer<vtkImageData> imagemOriginal;
    vtkSmartPointer<vtkImageAlgorithm> filtroAtual;
    // The noise-reduced copies by level; each slot is published only once complete.
    NiveisMultiVolume niveisMultiVolume;
    // The multi-volume level in use (0 none); the background preparation never changes it.
    std::atomic<int> nivelMultiVolume{0};
    vtkSmartPointer<vtkVolume> volume;
    vtkSmartPointer<vtkSmartVolumeMapper> mapperVolume;
    vtkSmartPointer<vtkVolume> volume2;
    vtkSmartPointer<vtkSmartVolumeMapper> mapperVolume2;
    QList<vtkVolume*> volumesExtras;
    QList<vtkRenderer*> renderizadoresExtras;
    vtkSmartPointer<vtkRenderWindow> janelaRenderizacao;
    vtkSmartPointer<vtkImageActor> atorImagemAxial;
    vtkSmartPointer<vtkImageActor> atorImagemAxial2;
    vtkSmartPointer<vtkImageChangeInformation> mudancaInformacao;
    double limites[6] = {0, 320, 0, 320, 0, 320};
    double valoresOclusograma[4] = {0, 0, 0, 0};
    double pontoFerramentaA[3] = {0, 0, 0};
    double pontoFerramentaB[3] = {0, 0, 0};
    double pontoFerramentaC[3] = {0, 0, 0};
    QString pastaExame;
    QString pastaProjeto;
    // The DICOM file the user picked in the open dialog when its folder is opened (empty
    // otherwise): its series is read, and damaged files beside it may be left out.
    QString arquivoDicomEscolhido;
    // The file opened, for a study of one file; empty otherwise.
    QString arquivoExame;
    bool fatiado = false;
    bool modificado = false;
    // The DICOM files of the volume read last gave no pixel spacing: 1 mm per pixel is
    // assumed (the user is told when the study opens).
    bool espacamentoPresumido = false;
    bool mostrarDesenhosAvaliacao = true;
    bool angulacaoAtiva = false;
    int tipoAngulacao = 0;       // 0 none, 1 angulation through the slice views, 2 oblique cut
    bool volumeAngulado = false;
    bool volumeJaAngulado = false;
    bool espelharCurva = false;
    int modoAbertura = 0;        // 0 volume, 1 model, 2 picture study
    int tipoArquivoVolume = 0;   // 0 not a volume file, 1 volume file, 2 "volumecomp.dvux"
    CFases* faseAtual = nullptr;                   // not owned
    CRelatorios* avaliacaoAtual = nullptr;         // owned
    int idAvaliacaoAplicada = -1;
    CProjeto* projeto = nullptr;
    CListaDesenhos* pontosMarcados = nullptr;      // owned
    CListaDesenhos* pontosAuxiliares = nullptr;    // owned
    double* pontoAvaliacao = nullptr;              // three doubles, owned
    QList<vtkProp*>* atoresTemporarios3d = nullptr;
    QList<vtkProp*>* atoresTemporariosCortes = nullptr;
    QList<CFormBuilder*> janelasConectadas;
    CListaAtores* listaAtores = nullptr;           // owned
    QStringList templatesCarregados;
    int elementoSelecionado = -1;
    QProgressDialog* dialogoProgresso = nullptr;   // not owned
    CBuildPST* dadosProjeto = nullptr;             // owned only when made here
    IEventListener* ouvinte = nullptr;             // not owned
    QList<CObliquo*> obliquos;
    CConfigPlano* configPlano = nullptr;           // owned
    CPerfilExibicao* perfilExibicao = nullptr;     // owned
    CfrmFiltro2d* frmFiltro2d = nullptr;           // not owned
    bool arquivoUnico = false;
    QString* nomePacienteDicom = nullptr;
    int eixoFatia = 0;
    double fatorFatia1 = 1.0;
    double fatorFatia2 = 1.0;
    QList<int>* idsFases = nullptr;                // owned
    CMedidaProp* medidaAtual = nullptr;            // owned
    int tipoExame = 0;   // 0 DICOM or volume file, 1 TIFF, 2 BMP, 3 DICOM folder of a picked
                         // file, 4 ".raw", 5 ".vol", 6 ".nrrd"
    CAtor* estiloCanal = nullptr;                  // owned
    CImpressao* impressaoAtual = nullptr;          // not owned
    int idPlanoReferencia1 = 24;
    int idPlanoReferencia2 = 36;
    int disposicao = 0;
    bool alternarMedidas = true;

    // Why the last open failed; empty when it succeeded or the user cancelled.
    QString erroLeitura;

    // The views' and persistence's windows onto this controller.
    AdaptadorControleVistas* adaptadorVistas() { return vistas.get(); }
    AdaptadorExamePST* adaptadorPST() { return exame.get(); }
    // The controller current in the configuration, or null.
    static CControleExame* atual();

private:
    bool lerVolume(const QString& caminho, int nivelReducao);
    bool lerSerieImagens();
    void lerArquivoDef(const QString& caminho);
    bool decidirInversao(const QString& caminho);
    // The element belongs to a phase that an evaluation item of kind 4 marked with "+".
    bool foraDoRecorte(const CAtor* elemento);
    void falharAbertura();
    void liberarListasDesenho();

    std::unique_ptr<CProjeto> projetoProprio;
    std::unique_ptr<QString> nomePacienteProprio;
    std::unique_ptr<CBuildPST> dadosProprios;
    std::unique_ptr<AdaptadorControleVistas> vistas;
    std::unique_ptr<AdaptadorExamePST> exame;
    // Drawing lists and temporary lists replaced by reiniciarListasDesenho; freed with the
    // controller (callers may still hold the old ones until then).
    QList<CListaDesenhos*> listasAntigas;
    QList<QList<vtkProp*>*> temporariosAntigos;

    // ---- evaluations, registration and view operations ----
public:
    // Puts an evaluation on the screen: tells the listener, then by its image kind shows
    // the 3-D view (0), crops and moves the slice views (1, 2, 3, 103), lays the panoramic
    // curve through two landmarks (4, 7) or the free-plane view through three (9); other
    // kinds stop after the notice. `renderizar` renders the views at the end (kinds 0 to 3
    // and 103 only). The current evaluation becomes a copy of `avaliacao` (the controller
    // keeps owning its own record and items; the caller keeps its record).
    void aplicarAvaliacao(CRelatorios* avaliacao, bool renderizar);
    // `avaliacaoAtual` becomes a copy of the evaluation with copies of its items, so that
    // the caller may free its record and items at any time.
    void copiarAvaliacaoAtual(const CRelatorios* avaliacao);
    // Makes the evaluation current, loads its 3-D filter, sets element visibility from its
    // items and draws its factor lines and planes as temporary actors.
    void desenharAvaliacao(CRelatorios* avaliacao);
    // Turns the 3-D camera to the evaluation's planes and side and sets the crop box from
    // its four landmarks; nothing at all unless both planes can be built.
    void orientarPorPlanos(CRelatorios* avaliacao);
    // Removes the temporary actors of the last evaluation from their renderers.
    void removerAtoresTemporarios();
    // Selects the marked landmark of that id and moves the slices to it; returns its index
    // among the marked landmarks, -1 when it is not marked.
    int irParaPonto(int id);
    // Opacity of the element at that index (negative or past the end: nothing).
    void setOpacidadeElemento(int indice, double opacidade);
    void setOpacidadeAtor(CAtor* elemento, double opacidade);
    // A temporary line of the 3-D view, styled by the factor.
    void desenharLinha3d(const double p1[3], const double p2[3], CFatores* fator);
    // A temporary plane through three points cut to the shown bounds: the patch inside them
    // (em3d), its outline on the box (em3d and contorno, not shown) or the outline in the
    // orthogonal slice views (neither).
    void desenharPlano(const double p1[3], const double p2[3], const double p3[3], CFatores* fator, bool em3d,
                       bool contorno);
    void zoom3d(double fator);

    // Rigid registration from the "Reg Right" landmarks 1 to 3 onto the "Reg Left" ones:
    // moves the element (or, for the volume element, the volume and the slice images) and
    // the registration landmarks. Refused, with a log line, unless three pairs are marked.
    void registrarPorPontos(CAtor* elemento);
    // Scales the photographs and angulates the volume by the angles between the photograph
    // landmarks. Refused, with a log line, when one is not marked or a segment is empty.
    void angularPelaFotografia();
    // The first point of `destino` = the first point of `origem` mapped by `transformacao`.
    static void transformarPontoDesenho(vtkLinearTransform* transformacao, CDesenho* origem, CDesenho* destino);

    // View operations of the 3-D view and the slice views.
    void posicionarCamera(char letra, bool renderizar);
    void girarCamera3d(int azimute, int elevacao, int giro);
    void sincronizarZoomCortes();
    void fatiar3d(int eixo);
    void posicionarCursor3d(double x, double y, double z);
    void mostrarCursor3d(bool mostrar, bool linhas);
    // The 3-D cursor switched on (placed at the slice cursor: x the sagittal, y the coronal,
    // z the axial slice position) or off (its sphere moved far outside the volume), then
    // shown or hidden, its lines only with `linhas`. The display profile's cursor flag is the
    // caller's.
    void ligarCursor3d(bool ligado, bool linhas);
    void moverCorte(int tipo, double posicao);
    void animarParaPosicao(CPosicao* posicao);
    void fixarAlturaElemento(int indice, double altura);
    void deixarPlano(int indice);
    void ativarEndoscopia();
    void setModoMoverAtores(int modo);
    void setModoRenderizacao(int modo);
    void setFerramenta(const QString& texto, CRegiao* regiao);
    void rotacionarVolume(double anguloX, double anguloY, double anguloZ, double cx, double cy, double cz,
                          bool inverso);
    void espelharVolume(int eixo1, int eixo2);
    void setAmbiente(double valor);
    void setDifuso(double valor);
    void setEspecular(double valor);
    void setPotenciaEspecular(double valor);
    void setDistanciaOpacidade(double valor);
    void setMostrarPontos(bool mostrar);

private:
    // Position of a landmark (getPonto); false when it is not found.
    bool posicaoPonto(int id, double p[3]);
    // The element's phase has a file name that contains `texto` (any case).
    bool elementoDaFase(const CAtor* elemento, const QString& texto);
    // An item of kind 4: shows with the item's opacity, or hides, the elements of the phases
    // it names; other items do nothing.
    void aplicarItemImagem(const CRelatoriosDetalhe* item, bool porIndice);
    // The volume property of the study's volume prop, or null.
    vtkVolumeProperty* propriedadeVolume();

    // ---- curve and picture elements ----
public:
    // The panoramic pane of the views manager (set by it; null without a panoramic window).
    class IPainelPanoramico* painelPanoramico = nullptr;   // not owned

    // A new curve copied from the selected element (`elementoSelecionado`), named `nome`
    // (the source's name when empty), mirrored about its middle when `espelharCurva` is set
    // and with its sides pushed apart by `deslocamento`. Null when the selected element is
    // not a curve.
    CAtor* duplicarCurva(const QString& nome, double deslocamento);
    CAtor* duplicarElemento();
    // Closes the curve of the element at that index and renders the slice views; nothing for
    // an index outside the list or an element without a curve.
    void fecharCurva(int indice);
    // Shows the PNG or JPEG picture at `caminho` (Latin-1) as a scene element in the view of
    // kind `tipo` (1 axial, 2 second axial, 3 coronal, 4 smile, 5 sagittal, 6 panoramic,
    // 7 picture view), placed from its property file or by the kind's default placement;
    // photographs of kinds 1 and 2 are aligned on their landmarks. Nothing is added when the
    // picture cannot be read or the kind's view does not exist.
    void adicionarImagem(const char* caminho, int tipo, int reservado, bool oculto);

    // Saves the picture of view `vista` (Part of the picture commands): the display profile is
    // prepared for the capture (capture flag and scale, guides and frame hidden when the
    // profile asks) and restored afterwards.
    void salvarImagem(const char* arquivo, int vista, int escala);

    // ---- mesh and picture import ----
    // `importarModelo` with a copy of the path (ownership of `caminho` passes).
    void abrirModelo(QString* caminho);
    // Reads the mesh (STL, VTK XML polydata, OBJ with or without material, PLY, VRML; a path
    // ending in "fromDicom" gets an empty mesh) and shows it as an element of the current
    // phase in the 3-D view and the orthogonal slice views. `modo` is not used.
    void importarModelo(QString* caminho, int modo);
    // `abrirArquivos` with the code of the current slice view.
    void abrirImagem(const QString& caminho);
    // Opens one file by its kind: volumes (".dvux", ".dcm") as the second volume, meshes
    // ("stl", "obj", "ply") and pictures (into the view of `lado`) in a new phase "Arquivos".
    void abrirArquivos(const QString& caminho, int lado);
    // Reads a second volume (".dvux"/".dfx" volume files, an STL mesh turned into a volume,
    // else DICOM) and shows it; false when it could not be read.
    bool abrirVolume2(const QString& caminho);

private:
    // The slice view that receives pictures of that kind; null when it does not exist.
    class CCorte2d* vistaImagem(int tipo);
    // Moves, turns and scales an axial photograph so that its landmarks c and d fall on the
    // landmarks a and b; the slices go to landmark a when all four are marked.
    void alinharImagemPorPontos(vtkProp3D* imagem, int a, int b, int c, int d);

    // ---- cephalometry, phases, templates, view state and saving ----
public:
    // Landmark lookup and factor calculation (CCalculoCefalometrico, fed with this study's
    // landmarks, occlusogram values, reference planes and elements).
    CDesenho* getPonto(int id);
    CDesenho* calcularPonto(CPontos* definicao);
    CPlano* calcularPlano(CFatores* fator);
    // `calculado` (optional) is false when the value could not be computed (a landmark or
    // plane it needs is missing); the problem is then in the listener's log.
    double calcularFator(CFatores* fator, bool* calculado = nullptr);
    CCalculoCefalometrico* calculoCefalometrico();

    // A new phase under `pai` with a snapshot of the view state; its number is the highest
    // of the plan plus 1, skipping the reserved range 8900..9100. Returns the phase made
    // (owned by the plan; null without a project). The listener may already have renamed
    // or re-typed it when this returns.
    CFases* novaFase(const QString& nome, CFases* pai);
    // A file of the study gets a phase of its own ("Arquivos", under the current phase):
    // `novaFaseArquivo` makes it, `ligarFaseArquivo` makes the newest phase current and
    // names the file in it (element type 5, element `tipo`), so that the study opens the
    // file again.
    void novaFaseArquivo();
    // The save of the study writes each surface made from the volume that has no file yet
    // into the project folder ("cranio.stl", or the name it was given there) and names it in
    // a phase of its own; what could not be written goes to `falhas`.
    void salvarSuperficiesDoVolume(QStringList* falhas);
    void ligarFaseArquivo(const QString& caminho, int tipo);
    CFases* novaFase(const QString& nome);
    void novaPosicao();
    static int proximoNumeroFase(const QList<CFases*>& fases);
    // Refills the panoramic-arch landmark list from the template "pan.tpt" (written with the
    // default landmarks when missing).
    void reiniciarPanoramica();
    // Fills the position record with the current view state, registering the current
    // transfer function among the used presets and (`comMiniatura`) writing its thumbnail
    // into the project folder; a study's save writes that thumbnail once its files are
    // switched in.
    void salvarEstadoVisualizacao(CPosicao* posicao, bool comMiniatura = true);
    // Puts a saved position back on the 3-D view and the slice views.
    void aplicarFase(CPosicao* posicao);
    // A capture phase under the current phase (when its parent is the capture-group phase
    // 8999) or under the captures phase 8998; nothing when neither exists.
    void novaFaseCaptura(const QString& nome);
    // Shows or hides the phase, its descendants and their elements.
    void mostrarFase(int numero, bool mostrar, bool renderizar);
    // Brings the plan's phases up to date with the current analysis definitions (a fresh plan
    // document: `novoPlanejamento`, replaceable by tests).
    void sincronizarFases();
    std::function<CPlanejamento*()> novoPlanejamento;
    // Template curves: a tubed curve of the current phase from a model element; a template
    // drawn as a curve element of the current slice view; a template read by name.
    void desenharTemplateFase(CAtor* modelo);
    void criarAtorTemplate(CTemplate* modelo, const QString& nome, bool respeitaAngular);
    // Reads a ".tpt" file (a bare name under "templates/", else the path as given) and adds
    // it, named after the file, as a curve element of the current phase on the current
    // slice view; false, adding nothing, when the file gives no point.
    bool inserirTemplate(const QString& nome);
    // Writes the element's curve as a template, each point relative to its landmark (one id
    // per point; 0 keeps the absolute coordinates). `nome` is a whole path or a name in
    // "templates/". False when nothing was written.
    bool salvarTemplate(int indice, const QString& nome, const QList<int>& ids);
    // Moves the second actors of the curve elements of the phase and its descendant phases.
    void atualizarOclusograma(int fase, double deslocamentoX, double deslocamentoY, double giro);

    // Writes the project folder as one unit (GravacaoEstudo): either every file of the
    // study is replaced or none is. True when every file was written; otherwise the study
    // stays modified, `erroGravacao` names the files that failed and the user is told.
    // Nothing is written for a study opened read-only, nor, unless the user agrees, over a
    // study that another window or program saved since it was opened here. The elements'
    // property files and the missing thumbnails of the saved positions change only once the
    // study's files are switched in. While another program saves the same study, a box says
    // who and waits, and the user may cancel (nothing is written then). A project folder
    // moved or deleted since the opening is made again and the whole study written there.
    bool salvarProjeto();
    QString erroGravacao;
    // Writes the 3-D volume property as a ".flt" text layer file (atomically). Nothing is
    // written while the panoramic pane is shown or without a volume; false then or when the
    // file could not be written. The background line is on the 0..255 scale its reader uses.
    bool salvarPropriedadesVolume(const char* caminho);
    // The reference-geometry STL collector of the drawn evaluation (lives with the study).
    class CExportarSTL* exportarStl();

private:
    // The filter file exists, or a filter of that file name is registered in the used list.
    bool filtroDisponivel(const QString& caminho) const;
    // The axial camera, and with `mpr` the sagittal and coronal cameras, of the position.
    void aplicarCamerasCortes(const CPosicao* posicao, bool comFoco, bool mpr);
    // Shared so that the header needs no definition of the calculator.
    std::shared_ptr<CCalculoCefalometrico> calculo;
    std::shared_ptr<CExportarSTL> coletorStl;

    // ---- exports, stitching, registration by surface and video (CControleExameExportacao.cpp) ----
public:
    // The anonymised copy of the DICOM folder into "<pasta>/anonimo". False (and the user
    // is told) when no file qualified or any file failed; the count of failures is told.
    bool exportarDicomAnonimo(const char* pasta);
    // Builds the surface of the element at `indice` from "lower;upper;level;smoothing;angle".
    void gerarSuperficieLimiar(int indice, const QString& parametros);
    // Reslices the main (1) or second (2) volume through the transform.
    void reamostrarVolumePorTransformacao(vtkAbstractTransform* transformacao, int tipo);
    // Bakes the second volume's placement into its grid (kind 2 only).
    void aplicarTransformacaoSegundoVolume(int tipo);
    // Bakes and writes the second volume as "<pastaProjeto>/<nome>" (kind 2 only).
    bool salvarSegundoVolumeRegistrado(int tipo, const QString& nome);
    bool costurarVolumesPadrao(int tipo);
    // Rigid ICP of the source onto the target; the main volume is resampled.
    void registrarPorSuperficie(vtkDataSet* origem, vtkDataSet* destino);
    // Stitches `primeira` with the second volume; the result becomes the second volume.
    void costurarVolumes(vtkImageData* primeira);
    // Records the 3-D view (see vuxVideo).
    bool gravarVideo(const char* nome, int quadrosPorSegundo, int quadros, int eixo, int angulo);
    void adicionarFiltroVideo(const char* nome);
    void adicionarAvaliacaoVideo(CRelatorios* avaliacao);
    void limparFiltrosVideo();
    void limparAvaliacoesVideo();
    static std::shared_ptr<CCorHistograma> novoCorHistograma();
    static std::shared_ptr<vuxVideo> novoGravadorVideo();

private:
    std::shared_ptr<CCorHistograma> corHistogramaProprio{novoCorHistograma()};
    std::shared_ptr<vuxVideo> gravadorVideoProprio{novoGravadorVideo()};

public:
    CCorHistograma* corHistograma = corHistogramaProprio.get();   // owned
    vuxVideo* gravadorVideo = gravadorVideoProprio.get();          // owned
};
