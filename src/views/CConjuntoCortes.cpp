/*
 * Keeps the set of 2D slice views together and applies changes of tool, position, filter, colour
 * or orientation to them as a group. Views are created into one list that owns them, and the
 * coronal, sagittal, axial and transversal ones are also reachable through direct pointers that
 * stay null until created. Study data, the 3D scene and the panel windows are reached through the
 * controller, which may be absent, so methods check it first. Navigation sets positions on the
 * views and drawing is a separate step. Oblique records tie a slice height, three angles and a
 * named curve to the current selection.
 */
#include "CConjuntoCortes.h"

#include "CCaixaRecorte.h"
#include "CCorte2d.h"
#include "CMedidas.h"
#include "CVUXDesenhos.h"
#include "EstiloCurvaBase.h"
#include "IControleVistas.h"
#include "CVolume3d.h"
#include "scene/CAtor.h"
#include "scene/CListaAtores.h"
#include "scene/LeituraImagem2d.h"
#include "persistence/CObliquo.h"
#include "persistence/CTemplate.h"
#include "persistence/CFiltroCorte.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/CPonto3d.h"
#include "persistence/CPontos.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <exception>
#include <vtkCamera.h>
#include <vtkImageActor.h>
#include <vtkNew.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReader2.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkRenderWindow.h>
#include <vtkProp3D.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>
#include <vtkVolume.h>

CConjuntoCortes::CConjuntoCortes()
{
    // The controller has to be fetched before the two properties are configured, since
    // configurarPropriedadeImagem takes its defaults from it.
    controle = IControleVistas::controleAtual();
    caixaRecorte = new CCaixaRecorte();
    propriedade1 = vtkSmartPointer<vtkImageProperty>::New();
    propriedade2 = vtkSmartPointer<vtkImageProperty>::New();
    configurarPropriedadeImagem(propriedade1);
    configurarPropriedadeImagem(propriedade2);
    medidas = new CMedidas();
}

CConjuntoCortes::~CConjuntoCortes()
{
    // The list owns the views; corteAxial and the other direct pointers are aliases into it and
    // must not be deleted separately.
    qDeleteAll(cortes);
    cortes.clear();
    delete caixaRecorte;
    delete medidas;
}

CCorte2d* CConjuntoCortes::criarCorte(vtkRenderWindow* janela, int codigo)
{
    // Codes are checked before anything is allocated, so an unsupported code returns null and
    // leaves the list untouched.
    switch (codigo)
    {
    case TipoVista::Coronal: case TipoVista::Sagital: case TipoVista::Axial: case TipoVista::Transversal:
    case TipoVista::Sorriso: case TipoVista::Axial2: case TipoVista::Oclusograma:
        break;
    default:
        return nullptr;
    }
    CCorte2d* corte = new CCorte2d(janela, codigo);
    const double* lim = controle ? controle->limites() : nullptr;
    // Starts in the middle of the volume, taken from the upper limits and rounded up: an upper
    // limit of 255 gives 128. Without limits the start is 0.
    const double cx = lim ? std::ceil(lim[1] / 2.0) : 0.0;
    const double cy = lim ? std::ceil(lim[3] / 2.0) : 0.0;
    const double cz = lim ? std::ceil(lim[5] / 2.0) : 0.0;
    switch (codigo)
    {
    // Creating a second view with the same code moves the direct pointer to the new one, while
    // getCorte still finds the older one because it is earlier in the list.
    case TipoVista::Coronal: corteCoronal = corte; corte->setPosicao3d(cx, cy, cz); break;
    case TipoVista::Sagital: corteSagital = corte; corte->setPosicao3d(cx, cy, cz); break;
    case TipoVista::Axial: corteAxial = corte; corte->setPosicao3d(cx, cy, cz); break;
    case TipoVista::Transversal: corteCortes = corte; corte->setPosicao(cz); break;
    case TipoVista::Sorriso: corte->setPosicao(cx); break;
    default: corte->setPosicao(cz); break; // Axial2, Oclusograma
    }
    cortes.append(corte);
    return corte;
}

CCorte2d* CConjuntoCortes::criarCorteImagem(vtkRenderWindow* janela, const char* arquivo)
{
    // A file that the picture reader cannot read makes no view.
    if (!arquivo || !lerImagem2d(arquivo))
        return nullptr;
    CCorte2d* corte = new CCorte2d(janela, 500, arquivo);
    cortes.append(corte);
    return corte;
}

CCorte2d* CConjuntoCortes::getCorte(int codigo)
{
    for (CCorte2d* c : cortes)
        if (c->getCodigo() == codigo)
            return c;
    return nullptr;
}

void CConjuntoCortes::removerRenderizadores()
{
    // Both renderers of a view are detached from its window but not deleted here; the views stay
    // in the list.
    for (CCorte2d* c : cortes)
    {
        vtkRenderWindow* janela = c->getJanela();
        if (!janela)
            continue;
        if (c->getRenderizador())
            janela->RemoveRenderer(c->getRenderizador());
        if (c->getRenderizadorSobreposicao())
            janela->RemoveRenderer(c->getRenderizadorSobreposicao());
    }
    if (controle && controle->temConjuntoJanelas())
        controle->removerRenderizadoresPaineis();
}

void CConjuntoCortes::renderizarTodos()
{
    // Transversal views are skipped here. Each call has its own try block, so an exception ends
    // the drawing of that view only.
    auto renderizarUma = [](CCorte2d* c) {
        try
        {
            if (c->getCodigo() != TipoVista::Transversal)
                c->renderizar();
        }
        catch (const std::exception&)
        {
            // one failing view does not stop the others
        }
        catch (...)
        {
        }
    };
    // With three or more views, the third one created is drawn first and then skipped in the loop,
    // so it is not drawn twice. Creation order therefore decides which view appears first.
    const bool terceiroPrimeiro = cortes.size() >= 3;
    if (terceiroPrimeiro)
        renderizarUma(cortes[2]);
    for (int i = 0; i < cortes.size(); ++i)
        if (!(terceiroPrimeiro && i == 2))
            renderizarUma(cortes[i]);
    if (controle && controle->temConjuntoJanelas() && controle->isPanVisible())
        controle->renderizarConjuntoJanelas();
}

void CConjuntoCortes::reexibirDadosPaciente()
{
    for (CCorte2d* c : cortes)
        if (c && c->getCodigo() != TipoVista::Transversal && c->getDesenhos())
            c->getDesenhos()->reexibirDadosPaciente();
}

void CConjuntoCortes::renderizarPanoramica()
{
    if (controle && controle->temConjuntoJanelas())
        controle->renderizarPainelPanoramico();
}

void CConjuntoCortes::atualizarPainelCortes()
{
    if (controle && controle->temConjuntoJanelas())
        controle->atualizarPainelCortes();
}

void CConjuntoCortes::selecionarCortes(int comando)
{
    if (controle && controle->temConjuntoJanelas())
        controle->selecionarCortesPaineis(comando);
}

void CConjuntoCortes::setFerramenta(int codigo, bool renderizar)
{
    // Another tool ends a measurement still waiting for its label point.
    CMedidas::encerrarRotulo();
    for (CCorte2d* c : cortes)
        c->setFerramenta(codigo);
    if (renderizar)
        renderizarTodos();
    if (!controle)
        return;
    // Announces the current landmark as soon as the landmark tool is chosen, using the index that
    // proximoPontoNaoMarcado advances.
    if (codigo == Ferramenta::Pontos)
        controle->pontoSelecionado(0, indicePontoAtual);
    if (controle->temConjuntoJanelas())
    {
        // For measuring and drawing tools the panels stay in navigation mode and receive the
        // measurement type as a separate argument; for other tools they receive the tool code
        // itself with type 0.
        switch (codigo)
        {
        case Ferramenta::Medir: case Ferramenta::Curva: case Ferramenta::Seta: case Ferramenta::Pontos:
        case Ferramenta::Linha: case Ferramenta::Texto: case Ferramenta::Pino:
            controle->setFerramentaPaineis(Ferramenta::Navegar, CMedidas::tipoMedida(codigo));
            break;
        default:
            controle->setFerramentaPaineis(codigo, 0);
            break;
        }
    }
}

int CConjuntoCortes::getFerramenta()
{
    // The axial view answers for the whole group, which holds because setFerramenta gives the same
    // code to all views in the list. Without an axial view the answer is navigation.
    return corteAxial ? corteAxial->getFerramenta() : Ferramenta::Navegar;
}

void CConjuntoCortes::prepararNovaCurva()
{
    for (CCorte2d* c : cortes)
        c->prepararNovaCurva();
}

void CConjuntoCortes::prepararNovoImplante()
{
    for (CCorte2d* c : cortes)
        c->prepararNovoImplante();
}

bool CConjuntoCortes::semCurvaAberta()
{
    // No active view, or an active view without a curve style, counts as having no open curve.
    if (!corteAtivo || !corteAtivo->getEstiloCurva())
        return true;
    return !corteAtivo->getEstiloCurva()->curvaAberta;
}

void CConjuntoCortes::configurarPropriedadeImagem(vtkImageProperty* propriedade)
{
    // These values stand when there is no controller; otherwise propriedadesPadrao receives the
    // variables and may replace them.
    double janela = 5000, nivel = 1500, ambiente = 0.5, difuso = 1, opacidade = 1;
    if (controle)
        controle->propriedadesPadrao(janela, nivel, ambiente, difuso, opacidade);
    if (propriedade)
    {
        propriedade->SetColorWindow(janela);
        propriedade->SetColorLevel(nivel);
        propriedade->SetAmbient(ambiente);
        propriedade->SetDiffuse(difuso);
        propriedade->SetOpacity(opacidade);
        propriedade->SetInterpolationTypeToCubic();
    }
    // The selection state is reset even when the property is null, so a call after start-up also
    // drops the active view and returns the oblique and landmark indices to 0.
    corteAtivo = nullptr;
    corteSobMouse = nullptr;
    indiceObliquoAtual = 0;
    grupoVisivel = 0;
    indicePontoAtual = 0;
}

void CConjuntoCortes::aplicarFiltroCorte(const CFiltroCorte* filtro, bool comNitidez)
{
    if (!filtro)
        return;
    // Sharpening and slab thickness go to the three orthogonal views, while window, level,
    // lighting and opacity are written through the axial view's property. Nothing is drawn here,
    // so the caller has to render.
    CCorte2d* mpr[3] = {corteAxial, corteSagital, corteCoronal};
    if (comNitidez)
        for (CCorte2d* c : mpr)
            if (c)
            {
                c->setNitidezLigada(1);
                c->setNitidez(filtro->sharpen, filtro->raio);
            }
    if (corteAxial && corteAxial->getImagemSlice())
    {
        vtkImageProperty* p = corteAxial->getPropriedade();
        p->SetColorWindow(filtro->window);
        p->SetColorLevel(filtro->level);
        p->SetAmbient(filtro->ambiente);
        p->SetDiffuse(filtro->difuso);
        p->SetOpacity(filtro->opacidade);
    }
    for (CCorte2d* c : mpr)
        if (c && c->getMapper())
            c->getMapper()->SetSlabThickness(filtro->thickness);
}

CFiltroCorte* CConjuntoCortes::getFiltroCorte()
{
    // A new object is returned on each call and no pointer to it is kept, so the caller owns it.
    // Without an axial view it carries the defaults of CFiltroCorte.
    CFiltroCorte* f = new CFiltroCorte();
    if (!corteAxial)
        return f;
    f->sharpen = corteAxial->getNitidez();
    f->raio = corteAxial->getRaioNitidez();
    if (corteAxial->getImagemSlice())
    {
        vtkImageProperty* p = corteAxial->getPropriedade();
        f->window = p->GetColorWindow();
        f->level = p->GetColorLevel();
        f->ambiente = p->GetAmbient();
        f->difuso = p->GetDiffuse();
        f->opacidade = p->GetOpacity();
        if (corteAxial->getMapper())
            f->thickness = corteAxial->getMapper()->GetSlabThickness();
    }
    return f;
}

void CConjuntoCortes::setInterpolacao(int tipo)
{
    propriedade1->SetInterpolationType(tipo);
    renderizarTodos();
}

void CConjuntoCortes::setEspessura(double espessura, int codigo)
{
    CCorte2d* c = nullptr;
    // Only the three orthogonal views accept a thickness; another code is ignored, and so is a
    // view that has not been created.
    switch (codigo)
    {
    case TipoVista::Coronal: c = corteCoronal; break;
    case TipoVista::Sagital: c = corteSagital; break;
    case TipoVista::Axial: c = corteAxial; break;
    default: return;
    }
    if (c)
        c->setEspessura(espessura);
}

void CConjuntoCortes::setCorFundo(double r, double g, double b)
{
    // Draws directly instead of through renderizarTodos, so transversal views are redrawn here
    // too.
    for (CCorte2d* c : cortes)
    {
        try
        {
            if (c->getRenderizador())
                c->getRenderizador()->SetBackground(r, g, b);
            c->renderizar();
        }
        catch (...)
        {
            // one failing view does not stop the others
        }
    }
}

void CConjuntoCortes::limparEspelhamento()
{
    for (CCorte2d* c : cortes)
        c->setEspelhado(false);
}

void CConjuntoCortes::reiniciarCameras()
{
    for (CCorte2d* c : {corteAxial, corteSagital, corteCoronal})
        if (c)
            c->reiniciarCamera();
}

void CConjuntoCortes::proximoPontoNaoMarcado()
{
    if (!controle)
        return;
    const int n = controle->qtdCatalogoPontos();
    const QList<int> restritos = controle->pontosRestritos();
    // The search starts at the current index, so it stays put when that landmark is still
    // unmarked. With landmarks 0 and 1 marked and 2 unmarked, a start at 0 ends at 2. A non-empty
    // restricted list makes it pass over unmarked landmarks whose id is not listed.
    while (indicePontoAtual >= 0 && indicePontoAtual < n)
    {
        CPontos* p = controle->catalogoPonto(indicePontoAtual);
        const int id = p ? p->id : 0;
        double pos[3] = {0, 0, 0};
        // Unmarked: no landmark, or one whose coordinates sum to zero (the rule stored
        // studies and the evaluation share; a point at the origin is the usual case).
        const bool marcado = controle->getPonto(id, pos) && pos[0] + pos[1] + pos[2] != 0.0;
        if (!marcado && (restritos.isEmpty() || restritos.contains(id)))
            break;
        ++indicePontoAtual;
        indiceDesenhoAtual = indicePontoAtual;
    }
    // When the search runs off the end, the index equals n and pontoAtual keeps its former value.
    if (indicePontoAtual >= 0 && indicePontoAtual < n)
        pontoAtual = controle->catalogoPonto(indicePontoAtual);
}

void CConjuntoCortes::copiarPontoAtualParaDesenho()
{
    if (!controle || !pontoAtual)
        return;
    // The index is checked against the marked points, not the catalogue, because the search can
    // move it past the points marked so far.
    if (indiceDesenhoAtual < 0 || indiceDesenhoAtual >= controle->qtdPontosMarcados())
        return;
    controle->copiarPontoParaDesenho(indiceDesenhoAtual, pontoAtual->id, QString::fromLatin1(pontoAtual->sigla));
}

void CConjuntoCortes::excluirDesenhoAtual()
{
    // The active tool decides what is deleted: a marked point with the landmark tool, otherwise
    // the current measurement.
    if (getFerramenta() == Ferramenta::Pontos)
    {
        if (!controle)
            return;
        if (indiceDesenhoAtual >= 0 && indiceDesenhoAtual < controle->qtdPontosMarcados()) {
            controle->removerPontoMarcado(indiceDesenhoAtual);
            controle->setModificado(true);
        }
        // Selection steps back to the previous point and stops at 0: deleting index 3 selects 2,
        // deleting index 0 keeps 0.
        indiceDesenhoAtual = qMax(0, indiceDesenhoAtual - 1);
        controle->atualizaEstadoToolbar();
        return;
    }
    medidas->removerMedidaAtual();
}

void CConjuntoCortes::mostrarCursorNoDesenhoAtual()
{
    if (!controle || indiceDesenhoAtual < 0 || indiceDesenhoAtual >= controle->qtdPontosMarcados())
        return;
    const double* p = controle->pontoMarcado1(indiceDesenhoAtual);
    if (!p)
        return;
    controle->posicionarCursor3d(p[0], p[1], p[2]);
    controle->renderizar3d();
}

void CConjuntoCortes::mostrarCursor3d(double x, double y, double z)
{
    if (!controle)
        return;
    controle->posicionarCursor3d(x, y, z);
    controle->renderizar3d();
}

void CConjuntoCortes::getPosicaoCortes(double posicao[3])
{
    // Each orthogonal view supplies the coordinate along its own axis: sagittal x, coronal y,
    // axial z. This mirrors the assignment in moverCortes; a view that does not exist gives 0.
    posicao[0] = corteSagital ? corteSagital->getPosicao() : 0.0;
    posicao[1] = corteCoronal ? corteCoronal->getPosicao() : 0.0;
    posicao[2] = corteAxial ? corteAxial->getPosicao() : 0.0;
}

void CConjuntoCortes::reiniciarLinhasReferencia()
{
    for (CCorte2d* c : {corteCoronal, corteSagital, corteAxial})
        if (c && c->getDesenhos())
            c->getDesenhos()->reiniciarLinhaReferencia();
}

// ---------------------------------------------------------------------------------------
// Slice navigation

void CConjuntoCortes::moverCortes(double x, double y, double z)
{
    // With angulation type 2 the active view does the whole move, and without an active view
    // nothing moves. In the other modes each view takes one coordinate.
    if (controle && controle->tipoAngulacao() == 2)
    {
        if (corteAtivo)
            corteAtivo->moverCortesObliquo(x, y, z);
        return;
    }
    if (corteSagital)
        corteSagital->setPosicao(x);
    if (corteCoronal)
        corteCoronal->setPosicao(y);
    if (corteAxial)
        corteAxial->setPosicao(z);
}

void CConjuntoCortes::moverCortesParaPonto(const CPonto3d& ponto)
{
    moverCortes(ponto.x, ponto.y, ponto.z);
}

void CConjuntoCortes::centralizarCortes(double x, double y, double z)
{
    for (CCorte2d* c : cortes)
    {
        try
        {
            c->centralizarEm(x, y, z);
            c->renderizar();
        }
        catch (...)
        {
            // one failing view does not stop the others
        }
    }
}

void CConjuntoCortes::animarCortesAte(double x, double y, double z)
{
    double c[3];
    getPosicaoCortes(c);
    const double d[3] = {x - c[0], y - c[1], z - c[2]};
    // The largest movement along a single axis sets the number of frames, so the three slices
    // travel together along a straight line. With no distance the method returns before it touches
    // any shared flag.
    const double distancia = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
    if (!(distancia > 0))
        return;
    // Longer trips take larger steps: a distance of 30 uses step 2, giving 15 frames at fractions
    // 0, 2/30 and so on up to 28/30.
    const double passo = distancia > 50 ? 5 : distancia > 20 ? 2 : 1;

    // The moving flag and the profile's mprPequena are changed only for the animation; the earlier
    // values are saved so that both can be put back after the loop.
    const int movendoAntes = movendo;
    movendo = 1;
    CPerfilExibicao* perfil = controle ? controle->perfilExibicao() : nullptr;
    const bool marcasAntes = perfil && perfil->mprPequena;
    if (perfil)
        perfil->mprPequena = true;

    // The active view is not recentred while the slices move; the other orthogonal views follow
    // the cursor. With no active view the code is -1 and all three follow.
    const int codigoAtivo = corteAtivo ? corteAtivo->getCodigo() : -1;
    for (double s = 0; s < distancia; s += passo)
    {
        const double f = s / distancia;
        moverCortes(c[0] + d[0] * f, c[1] + d[1] * f, c[2] + d[2] * f);
        for (CCorte2d* v : {corteAxial, corteSagital, corteCoronal})
            if (v && v->getCodigo() != codigoAtivo)
                v->centralizarNoCursor();
        renderizarTodos();
    }

    movendo = movendoAntes != 0 ? 1 : 0;
    if (perfil)
        perfil->mprPequena = marcasAntes;
}

vtkTransform* CConjuntoCortes::transformacaoBotao(const QString& botao, int vista, vtkLinearTransform* inicial)
{
    // The step settings are hundredths: 250 means 2.5 length units for moves or 2.5 degrees for
    // turns.
    const double f = passoMover / 100.0;
    const double t = passoGiro / 100.0;
    double tx = 0, ty = 0, tz = 0;
    // Left/right move along the view's horizontal axis, up/down along its vertical one.
    if (botao == QLatin1String("btnEsquerda") || botao == QLatin1String("btnDireita"))
    {
        const double s = botao == QLatin1String("btnEsquerda") ? -f : f;
        if (vista == TipoVista::Coronal || vista == TipoVista::Axial)
            tx = s;
        else if (vista == TipoVista::Sagital)
            ty = s;
    }
    else if (botao == QLatin1String("btnSobe") || botao == QLatin1String("btnDesce"))
    {
        const double s = botao == QLatin1String("btnSobe") ? -f : f;
        if (vista == TipoVista::Coronal || vista == TipoVista::Sagital)
            tz = s;
        else if (vista == TipoVista::Axial)
            ty = -s;
    }

    vtkTransform* transformacao = vtkTransform::New();
    // Post-multiplying applies the new step after the existing transform, so moves and turns
    // follow the world axes and not the already rotated axes of the element.
    transformacao->PostMultiply();
    if (inicial)
        transformacao->SetMatrix(inicial->GetMatrix());
    if (botao == QLatin1String("btnGirarD") || botao == QLatin1String("btnGirarE"))
    {
        double c[3];
        getPosicaoCortes(c);
        const double b = botao == QLatin1String("btnGirarE") ? t : -t;
        // Turns about the point where the three slices meet: that point is shifted to the origin,
        // the rotation is applied and the shift is undone. Without the two shifts the element
        // would swing around the world origin. For another view code the shifts cancel out.
        transformacao->Translate(-c[0], -c[1], -c[2]);
        switch (vista)
        {
        case TipoVista::Coronal: transformacao->RotateY(b); break;
        case TipoVista::Sagital: transformacao->RotateX(-b); break;
        case TipoVista::Axial: transformacao->RotateZ(b); break;
        default: break;
        }
        transformacao->Translate(c[0], c[1], c[2]);
    }
    transformacao->Translate(tx, ty, tz);
    // The transform comes from New, so the caller receives a reference it must release;
    // moverPorBotao adopts it with TakeReference.
    return transformacao;
}

void CConjuntoCortes::moverPorBotao(const QString& botao, const QString& vista, CAtor* elemento)
{
    if (!elemento)
        return;
    // An element with a volume stands for the second volume, whose prop is held by the controller;
    // other elements carry their own actor.
    const bool segundoVolume = elemento->volume != nullptr;
    vtkProp3D* alvo = nullptr;
    if (segundoVolume)
        alvo = controle ? controle->volume2() : nullptr;
    else
        alvo = elemento->ator;
    if (!alvo)
        return;
    vtkSmartPointer<vtkTransform> transformacao;
    // The target's present transform is the starting point, so repeated clicks add up.
    // TakeReference adopts the reference from New without adding another, which would leak.
    transformacao.TakeReference(transformacaoBotao(botao, vista.toInt(), alvo->GetUserTransform()));
    alvo->SetUserTransform(transformacao);
    // The second image in the slice views gets the same transform object as the volume, which
    // keeps 2D and 3D aligned.
    if (segundoVolume)
        for (CCorte2d* v : {corteAxial, corteCoronal, corteSagital})
            if (v && v->getImagemSlice2())
                v->getImagemSlice2()->SetUserTransform(transformacao);
    if (controle)
        controle->renderizar3d();
    renderizarTodos();
}

void CConjuntoCortes::reiniciarOrientacao(bool renderizar, bool reiniciarCamerasVistas)
{
    limparEspelhamento();
    const bool obliquo = controle && controle->tipoAngulacao() == 2;
    if (obliquo)
        reiniciarLinhasReferencia();
    // The sagittal camera has its upright position at a roll of -90 degrees, the other two at 0.
    const std::pair<CCorte2d*, double> rolagens[3] = {{corteSagital, -90.0}, {corteCoronal, 0.0}, {corteAxial, 0.0}};
    for (const auto& r : rolagens)
    {
        if (!r.first)
            continue;
        if (r.first->getRenderizador())
            r.first->getRenderizador()->GetActiveCamera()->SetRoll(r.second);
        r.first->setAngulacao(0, 0, 0, true);
    }
    if (reiniciarCamerasVistas)
        reiniciarCameras();
    reiniciarLinhasReferencia();
    angulacaoAlterada = false;
    for (CCorte2d* v : {corteAxial, corteCoronal, corteSagital})
        if (v)
            v->reiniciarNormal();
    // Oblique planes are updated last, after the angles, reference lines and normals have been
    // reset.
    if (obliquo)
        for (CCorte2d* v : {corteAxial, corteSagital, corteCoronal})
            if (v)
                v->atualizarPlanosObliquos();
    if (renderizar)
        renderizarTodos();
}

// ---------------------------------------------------------------------------------------
// Oblique records

namespace {

bool curvaUtilizavel(const CAtor* e)
{
    // A curve needs at least two points to have a length; null elements and missing point lists
    // are rejected here, so callers can pass list entries directly.
    return e && e->curva && e->curva->itens && e->curva->itens->size() >= 2;
}

} // namespace

CObliquo* CConjuntoCortes::getObliquoAtual()
{
    QList<CObliquo*>* lista = controle ? controle->obliquos() : nullptr;
    // The index may outlive a change of the list, so it is checked at each access and null is
    // returned when it no longer fits.
    if (!lista || indiceObliquoAtual < 0 || indiceObliquoAtual >= lista->size())
        return nullptr;
    return lista->at(indiceObliquoAtual);
}

void CConjuntoCortes::restaurarAlturaObliquo()
{
    // A height of 0 means that none is stored, and the slice then stays where it is.
    CObliquo* o = getObliquoAtual();
    // The stored height comes from the study's plan: the slice stays within the volume.
    if (o && o->alturaCorte != 0 && corteAxial)
        corteAxial->setPosicao(corteAxial->limitarAoVolume(o->alturaCorte));
}

void CConjuntoCortes::ocultarCurvasSemTubo()
{
    CListaAtores* lista = controle ? controle->listaAtores() : nullptr;
    if (!lista)
        return;
    for (CAtor* e : *lista)
        if (e->curva && !e->tubo)
            lista->setVisibilidade(e, false);
}

void CConjuntoCortes::ocultarElementoObliquo()
{
    mostrarElementoObliquo(false);
}

void CConjuntoCortes::mostrarElementoObliquo()
{
    mostrarElementoObliquo(true);
}

void CConjuntoCortes::mostrarElementoObliquo(bool visivel)
{
    CObliquo* o = getObliquoAtual();
    CListaAtores* lista = controle ? controle->listaAtores() : nullptr;
    if (!o || !lista)
        return;
    const int i = lista->procurarElemento(o->getNome());
    if (i >= 0)
        lista->setVisibilidade(lista->at(i), visivel);
}

int CConjuntoCortes::indiceCurvaPorNome(const QString& texto)
{
    CListaAtores* lista = controle ? controle->listaAtores() : nullptr;
    if (!lista)
        return -1;
    for (int i = 0; i < lista->size(); ++i)
    {
        const CAtor* e = lista->at(i);
        // This is a prefix match and the first hit wins, so searching for "Arco" also finds "Arco
        // 2".
        if (curvaUtilizavel(e) && e->nome && e->nome->startsWith(texto))
            return i;
    }
    return -1;
}

void CConjuntoCortes::selecionarObliquo(int indice)
{
    QList<CObliquo*>* lista = controle ? controle->obliquos() : nullptr;
    if (!lista || indice == indiceObliquoAtual || indice < 0 || indice >= lista->size())
        return;
    ocultarCurvasSemTubo();
    // The previous record has to be read before the index changes, since getObliquoAtual depends
    // on it.
    CObliquo* antigo = getObliquoAtual();
    indiceObliquoAtual = indice;
    grupoVisivel = indice;
    CObliquo* novo = lista->at(indice);

    if (novo->alturaCorte != 0)
    {
        if (corteAxial)
            corteAxial->setPosicao(corteAxial->limitarAoVolume(novo->alturaCorte));
    }
    else
    {
        // A record without a stored height inherits the previous record's angles, except for the
        // first record, and takes the present axial position as its height.
        if (indice != 0 && antigo)
        {
            novo->angx = antigo->angx;
            novo->angy = antigo->angy;
            novo->angz = antigo->angz;
        }
        if (corteAxial)
            novo->alturaCorte = corteAxial->getPosicao();
    }

    // Compared after the inheritance above, so a record that has just copied its angles does not
    // cause the volume to be angled again.
    const bool mudou = !antigo || novo->angx != antigo->angx || novo->angy != antigo->angy ||
                       novo->angz != antigo->angz;
    if (mudou)
    {
        if (CVolume3d* v = controle->volume3d())
        {
            if (novo->angx != 0 || novo->angy != 0 || novo->angz != 0)
                v->aplicarAngulacao(novo->angx, novo->angy, novo->angz, true, true);
            else
                v->desfazerAngulacao();
        }
        controle->setProgresso(100);
    }

    // The lock is lifted only while the stored height is applied and then returns to its former
    // state, whichever that was.
    const bool travadoAntes = travado;
    travado = false;
    restaurarAlturaObliquo();
    travado = travadoAntes;
    renderizarTodos();
}

bool CConjuntoCortes::buscarCurvaPanoramica()
{
    CObliquo* registro = getObliquoAtual();
    CListaAtores* lista = controle ? controle->listaAtores() : nullptr;
    if (!registro || !lista)
        return false;
    const QString nome = registro->getNome();
    const QString caminho = QStringLiteral("Caminho ") + nome;
    for (CAtor* e : *lista)
    {
        // First attempt: a curve already carrying the record's name, with or without the "Caminho
        // " prefix.
        if (curvaUtilizavel(e) && e->nome && (e->nome->startsWith(nome) || e->nome->startsWith(caminho)))
        {
            registro->elementoCurva = e;
            return true;
        }
    }
    // Adopting renames the element after the record, so the next search finds it in the first
    // attempt.
    auto adotar = [&](CAtor* e) {
        *e->nome = nome;
        registro->elementoCurva = e;
    };
    // Second attempt: the first selected element, provided it is a usable curve of the current
    // phase.
    if (lista->selecao && !lista->selecao->isEmpty())
    {
        const int i = lista->selecao->first();
        CAtor* e = i >= 0 && i < lista->size() ? lista->at(i) : nullptr;
        if (curvaUtilizavel(e) && e->fase == controle->idFaseAtual())
        {
            adotar(e);
            e->respeitaAngular = false;
            return true;
        }
    }
    const QList<CObliquo*>* registros = controle->obliquos();
    for (CAtor* e : *lista)
    {
        if (e->tubo || !curvaUtilizavel(e) || !e->nome)
            continue;
        // Last attempt: the first curve without a tube whose name contains no record's name, so a
        // curve belonging to another record is not taken over.
        bool deOutro = false;
        for (const CObliquo* o : *registros)
            deOutro = deOutro || e->nome->contains(o->getNome());
        if (deOutro)
            continue;
        adotar(e);
        return true;
    }
    return false;
}
