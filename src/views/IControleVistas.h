#pragma once
// What the view controllers need of the open study: the exam controller's volume pipeline,
// bounds and flags, its drawing items and scene elements, and the few services it forwards
// to the main window. The exam controller implements it (directly or through an adapter);
// tests implement it over a generated vtkImageData.
//
// The current study is reached through controleAtual(), which asks the resolver that the
// exam side installs (tests install one over a fake); null without an open study. Optional
// services have do-nothing defaults so a study without panoramic window, main window or
// scene elements still works.
#include <QList>
#include <QString>
#include <functional>
#include <vtkSmartPointer.h>

#include "scene/IContextoElementos.h"

class vtkCommand;
class vtkImageAlgorithm;
class vtkImageChangeInformation;
class vtkImageData;
class vtkImageProperty;
class vtkProp;
class vtkTransform;
class vtkVolume;
class vtkVolumeMapper;
class CBuildPST;
class CCalculoCefalometrico;
class CConjuntoCortes;
class CFiltro3d;
class CFiltro3dPST;
class CListaAtores;
class CMedidaProp;
class CObliquo;
class CPerfilExibicao;
class CPontos;
class CRelatorios;
class CVolume3d;
class IEventListener;
class IMarcasPanoramicas;
class NiveisMultiVolume;

class IControleVistas : public IContextoElementos
{
public:
    virtual ~IControleVistas() = default;

    // The study the views act on; null before a study is current.
    static IControleVistas* controleAtual();
    // Installs how controleAtual() finds the current study (empty: none).
    static void definirResolvedor(std::function<IControleVistas*()> resolvedor);

    // ---- the study's data ----
    // The main window that hears of the study (the controller's listener); null when none.
    virtual IEventListener* ouvinte() { return nullptr; }
    // The evaluation shown (avaliacaoAtual), the project's catalogues (dadosProjeto) and the
    // cephalometric calculation; null when the study has none.
    virtual CRelatorios* avaliacaoAtual() { return nullptr; }
    virtual CBuildPST* dadosProjeto() { return nullptr; }
    virtual CCalculoCefalometrico* calculoCefalometrico() { return nullptr; }

    // ---- volume pipeline (members of the exam controller) ----
    // The working volume.
    virtual vtkSmartPointer<vtkImageData>& imagem() = 0;
    // The angulation stage; null until the volume is angulated.
    virtual vtkSmartPointer<vtkImageAlgorithm>& filtroAtual() = 0;
    // The image-information stage.
    virtual vtkImageChangeInformation* mudancaInformacao() = 0;
    // The 3-D volume prop and its mapper.
    virtual vtkVolume* volume() = 0;
    virtual vtkVolumeMapper* mapperVolume() = 0;
    // The second volume and its mapper; null when none.
    virtual vtkVolume* volume2() { return nullptr; }
    virtual vtkVolumeMapper* mapperVolume2() { return nullptr; }
    // The second volume's prop and mapper become these (the controller keeps them).
    virtual void setSegundoVolume(vtkVolume* volume, vtkVolumeMapper* mapper) { (void)volume; (void)mapper; }
    // Further volume props that share the 3-D transfer function.
    virtual QList<vtkVolume*> volumesExtras() { return {}; }
    // The multi-volume level in use (nivelMultiVolume) and its image; 0 and null when none.
    virtual int nivelMultiVolume() { return 0; }
    virtual vtkImageData* imagemNivelMultiVolume(int nivel) { (void)nivel; return nullptr; }
    // The level in use becomes `nivel` (0: none).
    virtual void setNivelMultiVolume(int nivel) { (void)nivel; }
    // The study's noise-reduced copies by level; null when the study keeps none.
    virtual NiveisMultiVolume* niveisMultiVolume() { return nullptr; }
    // The cache file of a level ("<numbered folder>/<seqAtend>-mvux<level>.dvux"); empty
    // when the study has no attendance number.
    virtual QString arquivoNivelMultiVolume(int nivel) { (void)nivel; return QString(); }
    // Unsharp mask of a volume into `destino` (the exam's image utilities); false when it
    // did not run, `destino` then untouched.
    virtual bool aplicarUnsharp(vtkImageData* origem, vtkImageData* destino, double sigma, double quantidade,
                                double limiar, bool limitar)
    {
        (void)origem; (void)destino; (void)sigma; (void)quantidade; (void)limiar; (void)limitar;
        return false;
    }
    // Writes a volume file through the exam's volume writer: the old file is replaced only
    // once the new one is complete. False when it was not written (the old file stays).
    virtual bool substituirArquivoVolume(const QString& nome, vtkImageData* imagem)
    {
        (void)nome; (void)imagem;
        return false;
    }
    // Reads a DICOM folder or file into `destino`; false when it could not be read.
    virtual bool lerDicom(const QString& caminho, vtkImageData* destino)
    {
        (void)caminho; (void)destino;
        return false;
    }
    // Reads a ".dvux" (MetaImage) or ".dfx" (VTK XML) volume file, checked before the
    // library reader sees it, into `destino`; false when it was refused or unreadable.
    virtual bool lerArquivoVolume(const QString& caminho, vtkImageData* destino)
    {
        (void)caminho; (void)destino;
        return false;
    }
    // The study's project folder (pastaProjeto).
    virtual QString pastaProjeto() { return QString(); }
    // The progress observer of the readers, null when none.
    virtual vtkCommand* observadorProgresso() { return nullptr; }
    // The current volume image: filtroAtual's output when set, else mudancaInformacao's.
    virtual vtkImageData* getImagemAtual() = 0;

    // ---- bounds and flags ----
    // xmin, xmax, ymin, ymax, zmin, zmax; writable.
    double* limites() override = 0;
    virtual bool& volumeAngulado() = 0;
    virtual bool volumeJaAngulado() { return false; }
    // 0 volume study, 1 model study, 2 picture study.
    virtual int modoAbertura() { return 0; }
    // 0 none, 1 angulation through the slice views, 2 oblique cut.
    int tipoAngulacao() override { return 0; }
    virtual void setModificado(bool modificado) { (void)modificado; }
    // The 3-D view shows a slab or cut of the volume (fatiado).
    virtual bool fatiado() { return false; }
    virtual void setFatiado(bool fatiado) { (void)fatiado; }

    // ---- project record and oblique sections ----
    // Head angles angx, angy, angz of the project record; writable.
    virtual double* angulosProjeto() = 0;
    // Rotation centre of the angulation stored in the project record; writable.
    virtual double* centroProjeto() = 0;
    // Scanner name of the project record (aparelho).
    virtual QString aparelho() { return QString(); }
    // Angles of the first oblique section of the plan; false when the plan has none.
    virtual bool angulosPrimeiroObliquo(double angulos[3]) { (void)angulos; return false; }
    // Gives the three angles to the oblique section at that index (nothing when absent).
    virtual void setAngulosObliquo(int indice, double a, double b, double c)
    {
        (void)indice; (void)a; (void)b; (void)c;
    }
    // Display defaults of the plan (CConfigPlano): window, level, ambient, diffuse, opacity.
    virtual void propriedadesPadrao(double& janela, double& nivel, double& ambiente, double& difuso,
                                    double& opacidade)
    {
        janela = 5000.0; nivel = 1500.0; ambiente = 0.5; difuso = 1.0; opacidade = 1.0;
    }

    // ---- marked landmarks (pontosMarcados, a list of drawing items) ----
    virtual int qtdPontosMarcados() { return 0; }
    // First and second point of item i (three doubles each, writable) and its type.
    virtual double* pontoMarcado1(int i) { (void)i; return nullptr; }
    virtual double* pontoMarcado2(int i) { (void)i; return nullptr; }
    virtual int tipoPontoMarcado(int i) { (void)i; return 0; }
    virtual int idPontoMarcado(int i) { (void)i; return 0; }
    virtual void setIdPontoMarcado(int i, int id) { (void)i; (void)id; }
    // CDesenho::setPontoFinal: second point and type of item i.
    virtual void setPontoFinalMarcado(int i, double x, double y, double z, int tipo)
    {
        (void)i; (void)x; (void)y; (void)z; (void)tipo;
    }
    // Appends a new item (points at the origin, type 0, empty label, the view type given)
    // and returns its index; -1 when the study keeps no list.
    virtual int novoPontoMarcado(int tipoVista) { (void)tipoVista; return -1; }
    // Id of the current phase (faseAtual), -1 when there is none.
    virtual int idFaseAtual() { return -1; }
    // Display-profile flag at byte 9: show all landmarks.
    virtual bool mostrarTodosPontos() { return false; }

    // ---- scene elements (listaAtores) ----
    // Index of the element of that name, -1 when none.
    virtual int procurarElemento(const QString& nome) { (void)nome; return -1; }
    virtual void adicionarVolume(vtkProp* prop, const QString& nome) { (void)prop; (void)nome; }
    virtual void alternarVisibilidade(int indice) { (void)indice; }
    virtual void atualizarContornosCortes() {}
    virtual void transformarCurvas(vtkTransform* t) { (void)t; }

    // The scene-element list (listaAtores) and the oblique records (obliquos); null when
    // the study keeps none.
    virtual CListaAtores* listaAtores() { return nullptr; }
    virtual QList<CObliquo*>* obliquos() { return nullptr; }

    // ---- 3-D filters ----
    // The study's used 3-D filters (filtros3d).
    virtual QList<CFiltro3d*>& filtros3d() = 0;
    // The preset catalogue of the project data store (getFiltros3d); null when none.
    virtual CFiltro3dPST* catalogoFiltros3d() { return nullptr; }

    // ---- owned views ----
    virtual CVolume3d* volume3d() = 0;
    virtual CConjuntoCortes* conjuntoCortes() = 0;

    // ---- services of the controller ----
    virtual void aplicarRecorte(int ligado) { (void)ligado; }
    virtual void renderizar3d() {}
    virtual void setProgresso(double valor) { (void)valor; }
    virtual void posicionarCursor3d(double x, double y, double z) { (void)x; (void)y; (void)z; }
    // The first tool point (pontoFerramentaA, three doubles, writable); null when none.
    virtual double* pontoFerramentaA() { return nullptr; }
    // The display profile's 3-D cursor option.
    virtual bool cursor3dLigado() { return false; }
    // Slab axis of the 3-D view (eixoFatia) and its display about the slices.
    virtual int eixoFatia() { return 0; }
    virtual void fatiar3d(int eixo) { (void)eixo; }
    // The display profile of the study (perfilExibicao); null when none.
    virtual CPerfilExibicao* perfilExibicao() { return nullptr; }
    // Rotates the volume and the slice image actors about a centre (Part of the controller's
    // view operations).
    virtual void rotacionarVolume(double a, double b, double c, const double centro[3])
    {
        (void)a; (void)b; (void)c; (void)centro;
    }

    // ---- panoramic views manager (conjuntoJanelas); all do nothing without one ----
    virtual bool temConjuntoJanelas() { return false; }
    // Saves the picture of pane 4 (panoramic) or 8 (cross-sections); false when not written.
    virtual bool salvarImagemPainel(int tipo, const QString& arquivo, int escala)
    {
        (void)tipo; (void)arquivo; (void)escala;
        return false;
    }
    // Image property of the views manager's first pane, null when none.
    virtual vtkImageProperty* propriedadePainelPanoramico() { return nullptr; }
    // Input image of the views manager's first (panoramic) pane, null when none.
    virtual vtkImageData* imagemPainelPanoramico() { return nullptr; }
    virtual void removerRenderizadoresPaineis() {}
    virtual void renderizarConjuntoJanelas() {}
    virtual void renderizarPainelPanoramico() {}
    virtual void atualizarPainelCortes() {}
    virtual void selecionarCortesPaineis(int comando) { (void)comando; }
    virtual void setFerramentaPaineis(int ferramenta, int tipoMedida) { (void)ferramenta; (void)tipoMedida; }
    // The cross-section pane takes its window's mouse back (its own interaction style).
    virtual void devolverJanelaPainelCortes() {}
    // What the axial view's overlay draws of the panoramic window set (ruler marks, ticks at
    // arc positions, the pointer's cross-section and point); null without a views manager.
    virtual IMarcasPanoramicas* marcasPanoramicas() { return nullptr; }

    // ---- landmark catalogue and evaluation ----
    // The landmark catalogue of the project data store (getGradePontos).
    virtual int qtdCatalogoPontos() { return 0; }
    virtual CPontos* catalogoPonto(int indice) { (void)indice; return nullptr; }
    // The landmark of that id as marked; false when there is none.
    virtual bool getPonto(int id, double ponto[3]) { (void)id; (void)ponto; return false; }
    // Landmark ids the current evaluation needs; empty means no restriction.
    virtual QList<int> pontosRestritos() { return {}; }
    // Writes the landmark id and label into marked item i.
    virtual void copiarPontoParaDesenho(int i, int id, const QString& sigla) { (void)i; (void)id; (void)sigla; }
    virtual void removerPontoMarcado(int i) { (void)i; }

    // ---- what the overlay painters and the measurement overlay read ----
    // The current measurement style (medidaAtual); null when none.
    virtual CMedidaProp* estiloMedida() { return nullptr; }
    // The separate-measurements-by-phase switch (alternarMedidas).
    virtual bool alternarMedidas() { return true; }
    // The angulation mode of the slice views (angulacaoAtiva).
    virtual bool angulacaoAtiva() { return false; }
    // The second and third tool points (three doubles each); null when none.
    virtual double* pontoFerramentaB() { return nullptr; }
    virtual double* pontoFerramentaC() { return nullptr; }
    // Patient name and referring doctor of the project record.
    virtual QString nomePaciente() { return QString(); }
    virtual QString indicacaoPaciente() { return QString(); }
    // View type (the tool field) and label of marked item i.
    virtual int vistaPontoMarcado(int i) { (void)i; return 0; }
    virtual QString rotuloPontoMarcado(int i) { (void)i; return QString(); }
    // A DICOM element's value text of the study ("gggg,eeee"); empty when absent.
    virtual QString valorDicom(const QString& tag) { (void)tag; return QString(); }

    // ---- main window (IEventListener operations forwarded by the controller) ----
    virtual void showMessage(const QString& texto, const QString& chave, const QString& parametro)
    {
        (void)texto; (void)chave; (void)parametro;
    }
    virtual void pontoSelecionado(int tipo, int indice) { (void)tipo; (void)indice; }
    virtual bool isPanVisible() { return false; }
    virtual void atualizaEstadoToolbar() {}
    virtual void atualizaSBR() {}
};
