/*
 * Gives the view and element code access to one study through interfaces, so that it need not know
 * the study controller itself. Most methods forward to a field or method of the controller,
 * reading it at each call, so a change in the study is seen at once. Where an optional part such
 * as the listener, actor list, project store or window set is absent, the guarded methods do
 * nothing or return a neutral value. Some getters return references or pointers into the study,
 * and writing through them changes it. instalarResolvedores() connects the global look-ups to
 * whichever study is current.
 */
#include "AdaptadorControleVistas.h"

#include "FiltrosImagem.h"
#include "NomeArquivoSeguro.h"
#include "IConjuntoJanelas.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <vtkImageProperty.h>
#include <vtkImageSliceMapper.h>
#include <vtkRenderer.h>
#include <vtkRenderWindow.h>

#include "AdaptadorExamePST.h"
#include "AtoresCurva.h"
#include "CCalculoCefalometrico.h"
#include "CBuildPST.h"
#include "CConfigPlano.h"
#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CDesenho.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CPontosPST.h"
#include "CProjeto.h"
#include "IEventListener.h"
#include "IPainelPanoramico.h"
#include "CObliquo.h"
#include "GravacaoVolume.h"
#include "LeituraDicom.h"
#include "VerificacaoVolume.h"

#include <cstdio>
#include <vtkMetaImageReader.h>
#include <vtkXMLImageDataReader.h>

#include <QFile>
#include <vtkImageMapper3D.h>
#include <vtkImageSlice.h>

#include <vtkCommand.h>
#include <vtkImageAlgorithm.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

// The controller is neither checked nor copied; it must be non-null and outlive the use of this
// adapter.
AdaptadorControleVistas::AdaptadorControleVistas(CControleExame* controle)
    : c(controle)
{
}

void AdaptadorControleVistas::instalarResolvedores()
{
    // Repeated calls are harmless: the resolvers are set the first time and later calls return at
    // once.
    static bool instalado = false;
    if (instalado)
        return;
    instalado = true;
    // The resolver captures nothing and asks for the current study each time it runs. After
    // another study becomes current, the same resolver returns that study's adapter, and null
    // while there is none.
    IControleVistas::definirResolvedor([]() -> IControleVistas* {
        CControleExame* atual = CControleExame::atual();
        return atual ? atual->adaptadorVistas() : nullptr;
    });
    // The same adapter object serves this interface too; the return converts it to the other base.
    IContextoElementos::definirResolvedor([]() -> IContextoElementos* {
        CControleExame* atual = CControleExame::atual();
        return atual ? atual->adaptadorVistas() : nullptr;
    });
    IExamePST::definirResolvedor([]() -> IExamePST* {
        CControleExame* atual = CControleExame::atual();
        return atual ? atual->adaptadorPST() : nullptr;
    });
}

bool AdaptadorControleVistas::posicaoPonto(int id, CPonto3d* ponto)
{
    // False covers both a study without a calculation object and a failed look-up. In the first
    // case the output point is left untouched.
    CCalculoCefalometrico* calculo = c->calculoCefalometrico();
    return calculo && calculo->posicaoPonto(id, ponto);
}

IPainelPanoramico* AdaptadorControleVistas::painelPanoramico() { return c->painelPanoramico; }

vtkRenderer* AdaptadorControleVistas::renderizadorCurvas(int* codigo)
{
    // The code is optional for the caller. When no slice view takes the curves the result is null
    // and the code is set to 0, so a caller's old value does not survive.
    CCorte2d* corte = corteDasCurvas(c);
    if (codigo)
        *codigo = corte ? corte->getCodigo() : 0;
    return corte ? corte->getRenderizador() : nullptr;
}

CAtor* AdaptadorControleVistas::criarCurva(CListaAtores* lista, const QString& nome, bool modo3d)
{
    return criarAtoresCurva(lista, nome, modo3d, corteDasCurvas(c), c);
}

IEventListener* AdaptadorControleVistas::ouvinte() { return c->ouvinte; }
CRelatorios* AdaptadorControleVistas::avaliacaoAtual() { return c->avaliacaoAtual; }
CBuildPST* AdaptadorControleVistas::dadosProjeto() { return c->dadosProjeto; }
CCalculoCefalometrico* AdaptadorControleVistas::calculoCefalometrico() { return c->calculoCefalometrico(); }

// This and the next getter return the smart pointer itself by reference, so a caller can replace
// the study's image or filter and not just read it.
vtkSmartPointer<vtkImageData>& AdaptadorControleVistas::imagem() { return c->imagem; }
vtkSmartPointer<vtkImageAlgorithm>& AdaptadorControleVistas::filtroAtual() { return c->filtroAtual; }
vtkImageChangeInformation* AdaptadorControleVistas::mudancaInformacao() { return c->mudancaInformacao; }
vtkVolume* AdaptadorControleVistas::volume() { return c->volume; }
vtkVolumeMapper* AdaptadorControleVistas::mapperVolume() { return c->mapperVolume; }
vtkVolume* AdaptadorControleVistas::volume2() { return c->volume2; }
vtkVolumeMapper* AdaptadorControleVistas::mapperVolume2() { return c->mapperVolume2; }
void AdaptadorControleVistas::setSegundoVolume(vtkVolume* volume, vtkVolumeMapper* mapper)
{
    c->volume2 = volume;
    // The study keeps a smart volume mapper here. A mapper of another class fails the cast and is
    // stored as null, although the volume beside it is still set.
    c->mapperVolume2 = vtkSmartVolumeMapper::SafeDownCast(mapper);
}
QList<vtkVolume*> AdaptadorControleVistas::volumesExtras() { return c->volumesExtras; }
int AdaptadorControleVistas::nivelMultiVolume() { return c->nivelMultiVolume; }

vtkImageData* AdaptadorControleVistas::imagemNivelMultiVolume(int nivel)
{
    // The slot holds its own reference to the published image for the life of the study.
    return c->niveisMultiVolume.obter(nivel).Get();
}

void AdaptadorControleVistas::setNivelMultiVolume(int nivel) { c->nivelMultiVolume = nivel; }
NiveisMultiVolume* AdaptadorControleVistas::niveisMultiVolume() { return &c->niveisMultiVolume; }
QString AdaptadorControleVistas::arquivoNivelMultiVolume(int nivel) { return c->arquivoNivelMultiVolume(nivel); }

bool AdaptadorControleVistas::aplicarUnsharp(vtkImageData* origem, vtkImageData* destino, double sigma,
                                             double quantidade, double limiar, bool limitar)
{
    // The leading :: in the call below is needed: without it the name would mean this method,
    // whose parameter types also match, and it would call itself without end. The call also passes
    // the amount before sigma, the reverse of this method's own order.
    if (!origem || !destino)
        return false;
    ::aplicarUnsharp(origem, destino, quantidade, sigma, limiar, limitar);
    // Success is judged by the output holding at least one point, as no result is taken from the
    // filter function.
    return destino->GetNumberOfPoints() > 0;
}

bool AdaptadorControleVistas::substituirArquivoVolume(const QString& nome, vtkImageData* imagem)
{
    // The encoded name is a temporary that lives until the whole call has ended, so the pointer
    // into it holds for as long as the write needs it.
    return ::substituirArquivoVolume(QFile::encodeName(nome).constData(), imagem, 0);
}

bool AdaptadorControleVistas::lerDicom(const QString& caminho, vtkImageData* destino)
{
    return abrirDicom(caminho, false, destino);
}

bool AdaptadorControleVistas::lerArquivoVolume(const QString& caminho, vtkImageData* destino)
{
    // The extension alone picks the format: ".dfx" in any letter case is read as VTK XML, and
    // every other name as MetaImage.
    const bool xml = caminho.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive);
    // The file is checked before a VTK reader touches it. An empty string means no problem; any
    // other text goes to stderr and the read is given up with the destination unchanged.
    const QString problema = xml ? verificarXmlImagem(caminho) : verificarMetaImage(caminho);
    if (!problema.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", QFile::encodeName(caminho).constData(), problema.toLocal8Bit().constData());
        return false;
    }
    const QByteArray nome = QFile::encodeName(caminho);
    // Held as the common base class so that one update and one output check serve both readers.
    vtkSmartPointer<vtkAlgorithm> leitor;
    if (xml) {
        auto x = vtkSmartPointer<vtkXMLImageDataReader>::New();
        x->SetFileName(nome.constData());
        leitor = x;
    } else {
        auto m = vtkSmartPointer<vtkMetaImageReader>::New();
        m->SetFileName(nome.constData());
        leitor = m;
    }
    leitor->Update();
    vtkImageData* saida = vtkImageData::SafeDownCast(leitor->GetOutputDataObject(0));
    if (!saida || saida->GetNumberOfPoints() == 0)
        return false;
    // The reader and its output are released on return, so the voxels are copied into the caller's
    // image, which must not be null.
    destino->DeepCopy(saida);
    return true;
}

QString AdaptadorControleVistas::pastaProjeto() { return c->pastaProjeto; }

vtkCommand* AdaptadorControleVistas::observadorProgresso() { return c->observadorProgresso; }
vtkImageData* AdaptadorControleVistas::getImagemAtual() { return c->getImagemAtual(); }
double* AdaptadorControleVistas::limites() { return c->limites; }
bool& AdaptadorControleVistas::volumeAngulado() { return c->volumeAngulado; }
bool AdaptadorControleVistas::volumeJaAngulado() { return c->volumeJaAngulado; }
int AdaptadorControleVistas::modoAbertura() { return c->modoAbertura; }
int AdaptadorControleVistas::tipoAngulacao() { return c->tipoAngulacao; }
void AdaptadorControleVistas::setModificado(bool modificado) { c->modificado = modificado; }
bool AdaptadorControleVistas::fatiado() { return c->fatiado; }
void AdaptadorControleVistas::setFatiado(bool fatiado) { c->fatiado = fatiado; }

// The project record keeps each triple as three consecutive doubles of one declaration.
double* AdaptadorControleVistas::angulosProjeto() { return &c->projeto->angx; }
double* AdaptadorControleVistas::centroProjeto() { return &c->projeto->centrox; }
// The scanner identifier names preset files and folders: one safe file-name component,
// whatever a project file held.
QString AdaptadorControleVistas::aparelho() { return nomeArquivoSeguro(QString::fromLatin1(c->projeto->aparelho)); }

bool AdaptadorControleVistas::angulosPrimeiroObliquo(double angulos[3])
{
    // The empty test has to come first because first() needs a list with an entry. On false the
    // caller's array keeps its old values.
    if (c->obliquos.isEmpty() || !c->obliquos.first())
        return false;
    const CObliquo* o = c->obliquos.first();
    angulos[0] = o->angx;
    angulos[1] = o->angy;
    angulos[2] = o->angz;
    return true;
}

void AdaptadorControleVistas::setAngulosObliquo(int indice, double a, double b, double cz)
{
    // An index outside the list, or an entry that is null, is ignored without a report.
    if (indice < 0 || indice >= c->obliquos.size() || !c->obliquos.at(indice))
        return;
    CObliquo* o = c->obliquos.at(indice);
    o->angx = a;
    o->angy = b;
    o->angz = cz;
}

void AdaptadorControleVistas::propriedadesPadrao(double& janela, double& nivel, double& ambiente, double& difuso,
                                                 double& opacidade)
{
    // The study's plane settings must exist before this is called; all five outputs are then set.
    const CConfigPlano* p = c->configPlano;
    janela = p->colorWindow;
    nivel = p->colorLevel;
    ambiente = p->ambiente;
    difuso = p->difuso;
    opacidade = p->opacidade;
}

namespace
{
// The shared look-up behind the marked-point methods: null when there is no list or the index is
// out of range, which lets callers pass an old index and get a neutral answer.
CDesenho* item(CControleExame* c, int i)
{
    if (!c->pontosMarcados || i < 0 || i >= c->pontosMarcados->desenhos.size())
        return nullptr;
    return c->pontosMarcados->desenhos.at(i);
}
}

int AdaptadorControleVistas::qtdPontosMarcados()
{
    return c->pontosMarcados ? c->pontosMarcados->desenhos.size() : 0;
}

double* AdaptadorControleVistas::pontoMarcado1(int i)
{
    // The result points at x1 inside the item, so writes land in the item. Reading beyond the
    // first value relies on the other coordinates following it in CDesenho.
    CDesenho* d = item(c, i);
    return d ? &d->x1 : nullptr;
}

double* AdaptadorControleVistas::pontoMarcado2(int i)
{
    CDesenho* d = item(c, i);
    return d ? &d->x2 : nullptr;
}

int AdaptadorControleVistas::tipoPontoMarcado(int i)
{
    CDesenho* d = item(c, i);
    // 0 also stands for "no such item", so it cannot be told apart from an item whose type is 0.
    // idPontoMarcado() and vistaPontoMarcado() share this.
    return d ? d->tipo : 0;
}

int AdaptadorControleVistas::idPontoMarcado(int i)
{
    CDesenho* d = item(c, i);
    return d ? d->id : 0;
}

void AdaptadorControleVistas::setIdPontoMarcado(int i, int id)
{
    if (CDesenho* d = item(c, i))
        d->id = id;
}

void AdaptadorControleVistas::setPontoFinalMarcado(int i, double x, double y, double z, int tipo)
{
    if (CDesenho* d = item(c, i))
        d->setPontoFinal(x, y, z, tipo);
}

int AdaptadorControleVistas::novoPontoMarcado(int tipoVista)
{
    if (!c->pontosMarcados)
        return -1;
    // The item is allocated here and handed to the list; this method does not free it. The view
    // type goes into ferramenta, which vistaPontoMarcado() reads back.
    auto* d = new CDesenho();
    d->ferramenta = tipoVista;
    c->pontosMarcados->adicionar(d);
    // The index returned is that of the last entry, so it is right only as long as adicionar()
    // appends at the end.
    return c->pontosMarcados->desenhos.size() - 1;
}

bool AdaptadorControleVistas::mostrarTodosPontos()
{
    return c->perfilExibicao && c->perfilExibicao->todosPontos;
}

CPerfilExibicao* AdaptadorControleVistas::perfilExibicao() { return c->perfilExibicao; }
CListaAtores* AdaptadorControleVistas::listaAtores() { return c->listaAtores; }
QList<CObliquo*>* AdaptadorControleVistas::obliquos() { return &c->obliquos; }
// Without a current phase the answer is -1.
int AdaptadorControleVistas::idFaseAtual() { return c->faseAtual ? c->faseAtual->numero : -1; }

int AdaptadorControleVistas::procurarElemento(const QString& nome)
{
    // Without an actor list the answer is -1, which alternarVisibilidade() ignores, so the result
    // may be passed on to it unchecked.
    return c->listaAtores ? c->listaAtores->procurarElemento(nome) : -1;
}

void AdaptadorControleVistas::adicionarVolume(vtkProp* prop, const QString& nome)
{
    // The list is given its own heap copy of the name, which is not freed here.
    if (c->listaAtores)
        c->listaAtores->adicionarVolume(prop, new QString(nome));
}

void AdaptadorControleVistas::alternarVisibilidade(int indice)
{
    // The range is checked here because the index comes from the caller and may be out of date
    // after the list has changed.
    if (c->listaAtores && indice >= 0 && indice < c->listaAtores->size())
        c->listaAtores->alternarVisibilidade(indice);
}

void AdaptadorControleVistas::atualizarContornosCortes()
{
    if (c->listaAtores)
        c->listaAtores->atualizarContornosCortes();
}

void AdaptadorControleVistas::transformarCurvas(vtkTransform* t)
{
    if (c->listaAtores && t)
        c->listaAtores->transformarCurvas(t);
}

QList<CFiltro3d*>& AdaptadorControleVistas::filtros3d() { return c->filtros3d; }

CFiltro3dPST* AdaptadorControleVistas::catalogoFiltros3d()
{
    // Null while the study has no project store, so callers must test the result before using the
    // catalogue.
    return c->dadosProjeto ? c->dadosProjeto->getFiltros3d() : nullptr;
}

CVolume3d* AdaptadorControleVistas::volume3d() { return c->volume3d; }
CConjuntoCortes* AdaptadorControleVistas::conjuntoCortes() { return c->conjuntoCortes; }
void AdaptadorControleVistas::aplicarRecorte(int ligado) { c->aplicarRecorte(ligado != 0); }
void AdaptadorControleVistas::renderizar3d() { c->renderizar3d(); }
void AdaptadorControleVistas::setProgresso(double valor) { c->setProgresso(valor); }
int AdaptadorControleVistas::eixoFatia() { return c->eixoFatia; }
void AdaptadorControleVistas::fatiar3d(int eixo) { c->fatiar3d(eixo); }
void AdaptadorControleVistas::posicionarCursor3d(double x, double y, double z) { c->posicionarCursor3d(x, y, z); }
bool AdaptadorControleVistas::cursor3dLigado() { return c->perfilExibicao && c->perfilExibicao->posicaoCirculo; }
double* AdaptadorControleVistas::pontoFerramentaA() { return c->pontoFerramentaA; }

void AdaptadorControleVistas::rotacionarVolume(double a, double b, double cz, const double centro[3])
{
    // The centre is unpacked from an array of three values, which must all be present.
    c->rotacionarVolume(a, b, cz, centro[0], centro[1], centro[2], false);
}

int AdaptadorControleVistas::qtdCatalogoPontos()
{
    return c->dadosProjeto ? c->dadosProjeto->getGradePontos()->registros.size() : 0;
}

CPontos* AdaptadorControleVistas::catalogoPonto(int indice)
{
    if (!c->dadosProjeto)
        return nullptr;
    const QList<CPontos*>& linhas = c->dadosProjeto->getGradePontos()->registros;
    // Valid positions run from 0 to qtdCatalogoPontos() - 1; with 3 records, index 3 gives null.
    // The record still belongs to the catalogue.
    return indice >= 0 && indice < linhas.size() ? linhas.at(indice) : nullptr;
}

bool AdaptadorControleVistas::getPonto(int id, double ponto[3])
{
    const int n = qtdPontosMarcados();
    for (int i = 0; i < n; ++i) {
        CDesenho* d = item(c, i);
        // The type must match as well as the id, since other kinds of item may carry the same
        // number. The first match in list order wins, so a later duplicate is not seen, and
        // without a match the output stays untouched.
        if (d->tipo == 6 && d->id == id) {
            ponto[0] = d->x1;
            ponto[1] = d->y1;
            ponto[2] = d->z1;
            return true;
        }
    }
    return false;
}

// A missing list and an empty one look the same to the caller. The result is a separate list, so
// changing it does not affect the study.
QList<int> AdaptadorControleVistas::pontosRestritos()
{
    // The landmark ids of the plan phases ticked in the main window; empty: no restriction.
    return c->idsFases ? *c->idsFases : QList<int>();
}

void AdaptadorControleVistas::copiarPontoParaDesenho(int i, int id, const QString& sigla)
{
    if (CDesenho* d = item(c, i)) {
        d->id = id;
        d->setNome(sigla);   // cut to the item's label field
    }
}

// Later items move down by one: after item 2 of 5 is removed, the old item 3 answers to index 2.
// Indexes kept from before must be looked up again, and a loop that removes items should run from
// the end.
void AdaptadorControleVistas::removerPontoMarcado(int i)
{
    // The item stays allocated: overlays may still point at it until they refresh.
    if (item(c, i))
        c->pontosMarcados->desenhos.removeAt(i);
}

CMedidaProp* AdaptadorControleVistas::estiloMedida() { return c->medidaAtual; }
bool AdaptadorControleVistas::alternarMedidas() { return c->alternarMedidas; }
bool AdaptadorControleVistas::angulacaoAtiva() { return c->angulacaoAtiva; }
double* AdaptadorControleVistas::pontoFerramentaB() { return c->pontoFerramentaB; }
double* AdaptadorControleVistas::pontoFerramentaC() { return c->pontoFerramentaC; }

namespace
{
// A zero-terminated Latin-1 field of the project record.
QString textoCampo(const QByteArray& campo)
{
    // The length stops at the first zero byte or at the end of the field, whichever comes first.
    // Five bytes holding "abc" and two zeros give "abc", while a field filled to its last byte is
    // taken whole.
    return QString::fromLatin1(campo.constData(), static_cast<int>(qstrnlen(campo.constData(), campo.size())));
}
}

QString AdaptadorControleVistas::nomePaciente() { return c->projeto ? c->projeto->nomePaciente() : QString(); }
QString AdaptadorControleVistas::indicacaoPaciente()
{
    return c->projeto ? textoCampo(c->projeto->indicacao) : QString();
}

int AdaptadorControleVistas::vistaPontoMarcado(int i)
{
    CDesenho* d = item(c, i);
    return d ? d->ferramenta : 0;
}

QString AdaptadorControleVistas::rotuloPontoMarcado(int i)
{
    CDesenho* d = item(c, i);
    return d ? d->getNome() : QString();
}

QString AdaptadorControleVistas::valorDicom(const QString& tag)
{
    // A tag gives an empty text when the study has no project store or the store has no DICOM
    // information.
    CDicomInfoPST* info = c->dadosProjeto ? c->dadosProjeto->getDicomInfo() : nullptr;
    return info ? info->getValor(tag) : QString();
}

void AdaptadorControleVistas::showMessage(const QString& texto, const QString& chave, const QString& parametro)
{
    // Without a listener the message is dropped, and the caller is not told.
    if (c->ouvinte)
        c->ouvinte->showMessage(texto, chave, parametro);
}

void AdaptadorControleVistas::atualizaEstadoToolbar()
{
    if (c->ouvinte)
        c->ouvinte->atualizaEstadoToolbar();
}

void AdaptadorControleVistas::pontoSelecionado(int tipo, int indice)
{
    if (c->ouvinte)
        c->ouvinte->PontoSelecionado(tipo, indice);
}

bool AdaptadorControleVistas::isPanVisible()
{
    // No listener counts as not visible.
    return c->ouvinte && c->ouvinte->isPanVisible();
}

void AdaptadorControleVistas::atualizaSBR()
{
    if (c->ouvinte)
        c->ouvinte->atualizaSBR();
}

bool AdaptadorControleVistas::temConjuntoJanelas()
{
    return c->conjuntoJanelas != nullptr;
}

IMarcasPanoramicas* AdaptadorControleVistas::marcasPanoramicas()
{
    // Converts the window set to the interface it also implements; a null pointer stays null
    // through the conversion.
    return c->conjuntoJanelas;
}

bool AdaptadorControleVistas::salvarImagemPainel(int tipo, const QString& arquivo, int escala)
{
    // A missing window set and a pane type it does not have both end in false, the same answer as
    // a failed write.
    IPainelFatias* painel = c->conjuntoJanelas ? c->conjuntoJanelas->getPainel(tipo) : nullptr;
    // The pane writes the picture of its frame box at real size times the capture scale.
    return painel && painel->salvarImagem(arquivo, escala);
}

vtkImageProperty* AdaptadorControleVistas::propriedadePainelPanoramico()
{
    return c->conjuntoJanelas ? c->conjuntoJanelas->getPainelPanoramico()->getPropriedade() : nullptr;
}

vtkImageData* AdaptadorControleVistas::imagemPainelPanoramico()
{
    IPainelFatias* painel = c->conjuntoJanelas ? c->conjuntoJanelas->getPainelPanoramico() : nullptr;
    // Null comes back when any link is missing: the window set, the pane, its mapper or the
    // mapper's input, or when that input is not image data.
    return painel && painel->getMapper() ? vtkImageData::SafeDownCast(painel->getMapper()->GetInput()) : nullptr;
}

void AdaptadorControleVistas::removerRenderizadoresPaineis()
{
    if (!c->conjuntoJanelas)
        return;
    // A renderer is taken out only where the pane has both a render window and a renderer. The
    // renderer itself is not deleted here, so the pane still has it afterwards.
    for (IPainelFatias* f : {c->conjuntoJanelas->getPainelPanoramico(), c->conjuntoJanelas->getPainelCortes()})
        if (f->getRenderWindow() && f->getRenderer())
            f->getRenderWindow()->RemoveRenderer(f->getRenderer());
}

void AdaptadorControleVistas::renderizarConjuntoJanelas()
{
    if (c->conjuntoJanelas)
        c->conjuntoJanelas->renderizar();
}

void AdaptadorControleVistas::renderizarPainelPanoramico()
{
    if (c->conjuntoJanelas)
        c->conjuntoJanelas->getPainelPanoramico()->renderizar();
}

void AdaptadorControleVistas::atualizarPainelCortes()
{
    if (!c->conjuntoJanelas)
        return;
    IPainelFatias* cortes = c->conjuntoJanelas->getPainelCortes();
    // The pane is marked as changed before it is drawn, so that this drawing already takes the
    // change into account. renderizarPainelPanoramico() redraws its pane without such a mark.
    cortes->marcarAlterado();
    cortes->renderizar();
}

void AdaptadorControleVistas::selecionarCortesPaineis(int comando)
{
    if (c->conjuntoJanelas)
        c->conjuntoJanelas->selecionarCortes(comando);
}

void AdaptadorControleVistas::devolverJanelaPainelCortes()
{
    if (c->conjuntoJanelas)
        c->conjuntoJanelas->restaurarEstiloCortes();
}

void AdaptadorControleVistas::setFerramentaPaineis(int ferramenta, int tipoMedida)
{
    if (!c->conjuntoJanelas)
        return;
    // The tool goes first and the measurement type second, and the type is sent whatever the tool
    // is.
    c->conjuntoJanelas->setFerramenta(ferramenta);
    c->conjuntoJanelas->setTipoMedida(tipoMedida);
}
