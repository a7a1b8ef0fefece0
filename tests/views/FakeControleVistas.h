/*
 * Implements the study interface on public fields: a test sets fields, the views reach them
 * through the overrides, and the test then reads the counters and lists that the calls left
 * behind. An object is built from a volume and then made current with tornarAtual(); until that
 * call conjuntoCortes() and volume3d() return null. Items are addressed by their position in
 * itens, and those indices are not checked.
 */
#pragma once
// A study for the view tests: a generated CT-like volume in the exam controller's pipeline
// (working volume, image-information stage, volume prop and mapper) and plain lists for the
// drawing items, elements and catalogue, with counters of the services the views call.
#include "persistence/CPerfilExibicao.h"
#include "views/IControleVistas.h"

#include <QMap>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <vector>
#include <vtkImageAlgorithm.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>

class vtkImageChangeInformation;
class vtkSmartVolumeMapper;
class vtkVolume;
class CPontos;
class CFiltro3dPST;

// A head-like volume of shorts: air 0 outside an ellipsoid of soft tissue (1000) with a
// bony shell (2500) and a dense block (3500) off centre, spacing 1 mm, origin 0.
vtkSmartPointer<vtkImageData> criarVolumeCT(int nx, int ny, int nz);

// One drawing item: its two end points, its type, the id of the point it is tied to, the view type
// it was created in, and its label.
struct ItemFake
{
    double p1[3] = {0, 0, 0};
    double p2[3] = {0, 0, 0};
    int tipo = 0;
    int id = 0;
    int vista = 0;
    QString rotulo;
};

class FakeControleVistas : public IControleVistas
{
public:
    // Only builds the pipeline. The resolver and the view objects come later, with tornarAtual().
    explicit FakeControleVistas(vtkImageData* volumeCT);
    ~FakeControleVistas() override;

    // Makes this the current study and creates the slice-view set (and, with `com3d`, the
    // 3-D view controller).
    void tornarAtual(bool com3d = true);

    // These two return references to the smart pointers themselves, so a caller can replace the
    // working volume or the active filter. getImagemAtual() follows a new filter, while the
    // information stage keeps the input given in the constructor.
    vtkSmartPointer<vtkImageData>& imagem() override { return imagem_; }
    vtkSmartPointer<vtkImageAlgorithm>& filtroAtual() override { return filtroAtual_; }
    vtkImageChangeInformation* mudancaInformacao() override;
    vtkVolume* volume() override;
    QList<vtkVolume*> volumesExtras() override { return extras; }
    vtkVolumeMapper* mapperVolume() override;
    vtkImageData* getImagemAtual() override;
    // Hands out the array itself, so writes by a caller change the fake's bounds.
    double* limites() override { return limites_; }
    bool& volumeAngulado() override { return volumeAngulado_; }
    bool volumeJaAngulado() override { return volumeJaAngulado_; }
    int modoAbertura() override { return modoAbertura_; }
    int tipoAngulacao() override { return tipoAngulacao_; }
    double* angulosProjeto() override { return angulos_; }
    double* centroProjeto() override { return centro_; }
    QString aparelho() override { return aparelho_; }
    // The first argument is dropped; just the last three angles are kept for tests to read.
    void setAngulosObliquo(int, double a, double b, double c) override
    {
        anguloObliquo[0] = a; anguloObliquo[1] = b; anguloObliquo[2] = c;
    }
    int qtdPontosMarcados() override { return static_cast<int>(itens.size()); }
    // The pointer leads into the vector's storage. Adding or removing an item can invalidate it,
    // so it should be fetched again after such a call.
    double* pontoMarcado1(int i) override { return itens[i].p1; }
    double* pontoMarcado2(int i) override { return itens[i].p2; }
    int tipoPontoMarcado(int i) override { return itens[i].tipo; }
    int idPontoMarcado(int i) override { return itens[i].id; }
    void setIdPontoMarcado(int i, int id) override { itens[i].id = id; }
    void setPontoFinalMarcado(int i, double x, double y, double z, int tipo) override;
    int novoPontoMarcado(int tipoVista) override;
    int vistaPontoMarcado(int i) override { return itens[i].vista; }
    QString rotuloPontoMarcado(int i) override { return itens[i].rotulo; }
    CMedidaProp* estiloMedida() override { return estilo; }
    bool alternarMedidas() override { return alternarMedidas_; }
    bool angulacaoAtiva() override { return angulacaoAtiva_; }
    double* pontoFerramentaA() override { return pontoA; }
    double* pontoFerramentaB() override { return pontoB; }
    double* pontoFerramentaC() override { return pontoC; }
    QString nomePaciente() override { return paciente; }
    QString indicacaoPaciente() override { return indicacao; }
    QString valorDicom(const QString& tag) override { return dicom.value(tag); }
    CMedidaProp* estilo = nullptr;          // not owned
    bool alternarMedidas_ = true;
    bool angulacaoAtiva_ = false;
    double pontoA[3] = {0, 0, 0};
    double pontoB[3] = {0, 0, 0};
    double pontoC[3] = {0, 0, 0};
    QString paciente;
    QString indicacao;
    QMap<QString, QString> dicom;
    int idFaseAtual() override { return faseAtual; }
    void setModificado(bool m) override { modificado = m; }
    // Gives -1 for a name that was not added, and the first position when a name was added twice.
    int procurarElemento(const QString& nome) override { return nomes.indexOf(nome); }
    // Records the name alone; the prop is neither kept nor referenced. The order of adding is the
    // index that procurarElemento() returns.
    void adicionarVolume(vtkProp*, const QString& nome) override { nomes << nome; }
    void alternarVisibilidade(int) override { ++alternancias; }
    QList<CFiltro3d*>& filtros3d() override { return filtros3d_; }
    CFiltro3dPST* catalogoFiltros3d() override { return catalogo_.get(); }
    CVolume3d* volume3d() override { return volume3d_; }
    CConjuntoCortes* conjuntoCortes() override { return conjunto_; }
    // Just counts the request, so a test can check that a render was asked for without paying for
    // one.
    void renderizar3d() override { ++renders3d; }
    CPerfilExibicao* perfilExibicao() override { return &perfil; }
    CListaAtores* listaAtores() override { return listaAtores_; }
    QList<CObliquo*>* obliquos() override { return &obliquos_; }
    CListaAtores* listaAtores_ = nullptr;   // not owned
    QList<CObliquo*> obliquos_;             // not owned
    vtkVolume* volume2() override { return volume2_; }
    vtkSmartPointer<vtkVolume> volume2_;
    CPerfilExibicao perfil;
    void rotacionarVolume(double, double, double, const double*) override { ++rotacoes; }
    int qtdCatalogoPontos() override { return static_cast<int>(catalogo.size()); }
    CPontos* catalogoPonto(int i) override;
    bool getPonto(int id, double p[3]) override;
    QList<int> pontosRestritos() override { return restritos; }
    void copiarPontoParaDesenho(int i, int id, const QString& sigla) override;
    // Items behind the removed one move down by one, so indices held by a caller shift too.
    void removerPontoMarcado(int i) override { itens.erase(itens.begin() + i); }
    void showMessage(const QString& texto, const QString& chave, const QString&) override
    {
        // Stored as key, bar, text, so a test can match the message by its key whatever the
        // wording or language.
        mensagens << chave + "|" + texto;
    }
    void pontoSelecionado(int, int indice) override { pontosSelecionados.push_back(indice); }
    void atualizaEstadoToolbar() override { ++toolbar; }
    void atualizaSBR() override { ++sbr; }

    vtkSmartPointer<vtkImageData> imagem_;
    vtkSmartPointer<vtkImageAlgorithm> filtroAtual_;
    vtkSmartPointer<vtkImageChangeInformation> informacao_;
    vtkSmartPointer<vtkVolume> volume_;
    vtkSmartPointer<vtkSmartVolumeMapper> mapper_;
    // Starting bounds that do not follow the volume's size; tests that depend on extents write
    // their own.
    double limites_[6] = {0, 320, 0, 320, 0, 320};
    bool volumeAngulado_ = false;
    bool volumeJaAngulado_ = false;
    int modoAbertura_ = 0;
    int tipoAngulacao_ = 0;
    double angulos_[3] = {0, 0, 0};
    double centro_[3] = {0, 0, 0};
    double anguloObliquo[3] = {0, 0, 0};
    QString aparelho_;
    std::vector<ItemFake> itens;
    // Starts at -1, unlike the mode fields above, which start at 0.
    int faseAtual = -1;
    bool modificado = false;
    QStringList nomes;
    int alternancias = 0;
    // Plain pointers that may be shared with catalogo_; the destructor deletes the ones the
    // catalogue does not hold.
    QList<CFiltro3d*> filtros3d_;
    QList<vtkVolume*> extras;
    // Destroyed after the destructor's body has run, which is why that body can still ask it which
    // filters it holds. It stays null until a test creates it.
    std::unique_ptr<CFiltro3dPST> catalogo_;
    std::vector<std::unique_ptr<CPontos>> catalogo;
    // Positions by point id, read by getPonto().
    std::map<int, std::array<double, 3>> marcados;
    QList<int> restritos;
    // Both view objects are created by tornarAtual() and deleted by the destructor, so callers
    // only borrow them.
    CVolume3d* volume3d_ = nullptr;
    CConjuntoCortes* conjunto_ = nullptr;
    int renders3d = 0;
    int rotacoes = 0;
    QStringList mensagens;
    std::vector<int> pontosSelecionados;
    int toolbar = 0;
    int sbr = 0;
};
