/*
 * Gives the views one object through which they ask about the open exam and act on it, without
 * depending on the controller's class. The adapter's single field is a pointer to that controller,
 * so it keeps no study data of its own. Many answers are pointers or references into live objects
 * rather than copies, so what a view changes through them is seen by the others that share the
 * object. The static installer has to run before the interface's controleAtual() can follow the
 * current controller.
 */
#pragma once
// AdaptadorControleVistas: the exam controller as the view controllers see it
// (IControleVistas). Each controller owns one; the resolver installed by
// instalarResolvedores answers with the adapter of the current controller.
#include "views/IControleVistas.h"

// A forward declaration is enough because the class stores just a pointer; including the
// controller's header here would pull it into every user of the adapter.
class CControleExame;

class AdaptadorControleVistas : public IControleVistas
{
public:
    // Marked explicit so that a bare controller pointer is never turned silently into a temporary
    // adapter.
    explicit AdaptadorControleVistas(CControleExame* controle);

    // Makes IControleVistas::controleAtual() and IExamePST::atual() follow
    // CParametros::controleExame. Idempotent.
    static void instalarResolvedores();

    // What the scene-element list needs of the study.
    bool posicaoPonto(int id, CPonto3d* ponto) override;
    IPainelPanoramico* painelPanoramico() override;
    vtkRenderer* renderizadorCurvas(int* codigo) override;
    CAtor* criarCurva(CListaAtores* lista, const QString& nome, bool modo3d) override;

    IEventListener* ouvinte() override;
    CRelatorios* avaliacaoAtual() override;
    CBuildPST* dadosProjeto() override;
    CCalculoCefalometrico* calculoCefalometrico() override;

    // Returns the smart pointer itself by reference: assigning to it swaps the held image and
    // releases the old one's count. A caller that still needs the old image must take its own
    // vtkSmartPointer first.
    vtkSmartPointer<vtkImageData>& imagem() override;
    vtkSmartPointer<vtkImageAlgorithm>& filtroAtual() override;
    vtkImageChangeInformation* mudancaInformacao() override;
    vtkVolume* volume() override;
    vtkVolumeMapper* mapperVolume() override;
    vtkVolume* volume2() override;
    vtkVolumeMapper* mapperVolume2() override;
    void setSegundoVolume(vtkVolume* volume, vtkVolumeMapper* mapper) override;
    // The list comes back by value, so adding or removing entries affects the caller's copy alone,
    // while the pointers in it still refer to the same volumes.
    QList<vtkVolume*> volumesExtras() override;
    int nivelMultiVolume() override;
    vtkImageData* imagemNivelMultiVolume(int nivel) override;
    void setNivelMultiVolume(int nivel) override;
    NiveisMultiVolume* niveisMultiVolume() override;
    QString arquivoNivelMultiVolume(int nivel) override;
    bool aplicarUnsharp(vtkImageData* origem, vtkImageData* destino, double sigma, double quantidade, double limiar,
                        bool limitar) override;
    bool substituirArquivoVolume(const QString& nome, vtkImageData* imagem) override;
    bool lerDicom(const QString& caminho, vtkImageData* destino) override;
    bool lerArquivoVolume(const QString& caminho, vtkImageData* destino) override;
    QString pastaProjeto() override;
    vtkCommand* observadorProgresso() override;
    // A bare pointer adds no reference count, so code that keeps the image beyond the call should
    // hold it in a vtkSmartPointer.
    vtkImageData* getImagemAtual() override;

    double* limites() override;
    // The reference lets the caller write the flag as well as read it; volumeJaAngulado() returns
    // a plain value and cannot be used to change anything.
    bool& volumeAngulado() override;
    bool volumeJaAngulado() override;
    int modoAbertura() override;
    int tipoAngulacao() override;
    void setModificado(bool modificado) override;
    bool fatiado() override;
    void setFatiado(bool fatiado) override;

    double* angulosProjeto() override;
    double* centroProjeto() override;
    QString aparelho() override;
    // The [3] is not enforced by the language: the parameter is a plain pointer, so the caller
    // must pass room for three doubles.
    bool angulosPrimeiroObliquo(double angulos[3]) override;
    void setAngulosObliquo(int indice, double a, double b, double c) override;
    // All five results come back through references and there is no return value, so a caller gets
    // no sign of failure from this call.
    void propriedadesPadrao(double& janela, double& nivel, double& ambiente, double& difuso,
                            double& opacidade) override;

    int qtdPontosMarcados() override;
    double* pontoMarcado1(int i) override;
    double* pontoMarcado2(int i) override;
    int tipoPontoMarcado(int i) override;
    int idPontoMarcado(int i) override;
    // i selects the marked point and id is the value given to it. Both are int, so swapping them
    // compiles without complaint.
    void setIdPontoMarcado(int i, int id) override;
    void setPontoFinalMarcado(int i, double x, double y, double z, int tipo) override;
    int novoPontoMarcado(int tipoVista) override;
    bool mostrarTodosPontos() override;
    CPerfilExibicao* perfilExibicao() override;
    CListaAtores* listaAtores() override;
    // Returned by pointer, unlike filtros3d(), so the type allows a null answer.
    QList<CObliquo*>* obliquos() override;
    int idFaseAtual() override;

    int procurarElemento(const QString& nome) override;
    void adicionarVolume(vtkProp* prop, const QString& nome) override;
    void alternarVisibilidade(int indice) override;
    void atualizarContornosCortes() override;
    void transformarCurvas(vtkTransform* t) override;

    // Edits through this reference reach the original list. Storing the result in a plain QList
    // variable makes a separate list, and later changes to it stay there.
    QList<CFiltro3d*>& filtros3d() override;
    CFiltro3dPST* catalogoFiltros3d() override;

    CVolume3d* volume3d() override;
    CConjuntoCortes* conjuntoCortes() override;

    void aplicarRecorte(int ligado) override;
    void renderizar3d() override;
    void setProgresso(double valor) override;
    int eixoFatia() override;
    void fatiar3d(int eixo) override;
    void posicionarCursor3d(double x, double y, double z) override;
    bool cursor3dLigado() override;
    double* pontoFerramentaA() override;
    void rotacionarVolume(double a, double b, double c, const double centro[3]) override;

    int qtdCatalogoPontos() override;
    CPontos* catalogoPonto(int indice) override;
    // Takes a landmark id, as posicaoPonto() does, and not the index i of the marked-point
    // methods; ponto needs room for three doubles.
    bool getPonto(int id, double ponto[3]) override;
    QList<int> pontosRestritos() override;
    void copiarPontoParaDesenho(int i, int id, const QString& sigla) override;
    void removerPontoMarcado(int i) override;

    CMedidaProp* estiloMedida() override;
    bool alternarMedidas() override;
    bool angulacaoAtiva() override;
    double* pontoFerramentaB() override;
    double* pontoFerramentaC() override;
    QString nomePaciente() override;
    QString indicacaoPaciente() override;
    QString valorDicom(const QString& tag) override;
    int vistaPontoMarcado(int i) override;
    QString rotuloPontoMarcado(int i) override;

    void showMessage(const QString& texto, const QString& chave, const QString& parametro) override;
    void atualizaEstadoToolbar() override;
    void pontoSelecionado(int tipo, int indice) override;
    bool isPanVisible() override;
    void atualizaSBR() override;

    // The panoramic window's views manager (conjuntoJanelas) and its panes.
    bool temConjuntoJanelas() override;
    IMarcasPanoramicas* marcasPanoramicas() override;
    bool salvarImagemPainel(int tipo, const QString& arquivo, int escala) override;
    vtkImageProperty* propriedadePainelPanoramico() override;
    vtkImageData* imagemPainelPanoramico() override;
    void removerRenderizadoresPaineis() override;
    void renderizarConjuntoJanelas() override;
    void renderizarPainelPanoramico() override;
    void atualizarPainelCortes() override;
    void selecionarCortesPaineis(int comando) override;
    void setFerramentaPaineis(int ferramenta, int tipoMedida) override;
    void devolverJanelaPainelCortes() override;

private:
    // Non-owning back pointer. The controller owns the adapter, so deleting it from here would
    // destroy the owner; the adapter must not be used after its controller is gone.
    CControleExame* c;
};
