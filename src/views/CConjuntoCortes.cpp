#include "CConjuntoCortes.h"

#include "CCaixaRecorte.h"
#include "CCorte2d.h"
#include "CMedidas.h"
#include "CVUXDesenhos.h"
#include "EstiloCurvaBase.h"
#include "IControleVistas.h"
#include "persistence/CFiltroCorte.h"
#include "persistence/CPontos.h"

#include <cmath>
#include <exception>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

CConjuntoCortes::CConjuntoCortes()
{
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
    qDeleteAll(cortes);
    cortes.clear();
    delete caixaRecorte;
    delete medidas;
}

CCorte2d* CConjuntoCortes::criarCorte(vtkRenderWindow* janela, int codigo)
{
    switch (codigo)
    {
    case 1: case 2: case 3: case 8: case 101: case 103: case 203:
        break;
    default:
        return nullptr;
    }
    CCorte2d* corte = new CCorte2d(janela, codigo);
    const double* lim = controle ? controle->limites() : nullptr;
    const double cx = lim ? std::ceil(lim[1] / 2.0) : 0.0;
    const double cy = lim ? std::ceil(lim[3] / 2.0) : 0.0;
    const double cz = lim ? std::ceil(lim[5] / 2.0) : 0.0;
    switch (codigo)
    {
    case 1: corteCoronal = corte; corte->setPosicao3d(cx, cy, cz); break;
    case 2: corteSagital = corte; corte->setPosicao3d(cx, cy, cz); break;
    case 3: corteAxial = corte; corte->setPosicao3d(cx, cy, cz); break;
    case 8: corteCortes = corte; corte->setPosicao(cz); break;
    case 101: corte->setPosicao(cx); break;
    default: corte->setPosicao(cz); break; // 103, 203
    }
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
    auto renderizarUma = [](CCorte2d* c) {
        try
        {
            if (c->getCodigo() != 8)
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
    const bool terceiroPrimeiro = cortes.size() >= 3;
    if (terceiroPrimeiro)
        renderizarUma(cortes[2]);
    for (int i = 0; i < cortes.size(); ++i)
        if (!(terceiroPrimeiro && i == 2))
            renderizarUma(cortes[i]);
    if (controle && controle->temConjuntoJanelas() && controle->isPanVisible())
        controle->renderizarConjuntoJanelas();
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
    for (CCorte2d* c : cortes)
        c->setFerramenta(codigo);
    if (renderizar)
        renderizarTodos();
    if (!controle)
        return;
    if (codigo == 6)
        controle->pontoSelecionado(0, indicePontoAtual);
    if (controle->temConjuntoJanelas())
    {
        switch (codigo)
        {
        case 1: case 4: case 5: case 6: case 8: case 15: case 16:
            controle->setFerramentaPaineis(2, CMedidas::tipoMedida(codigo));
            break;
        default:
            controle->setFerramentaPaineis(codigo, 0);
            break;
        }
    }
}

int CConjuntoCortes::getFerramenta()
{
    return corteAxial ? corteAxial->getFerramenta() : 2;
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
    if (!corteAtivo || !corteAtivo->getEstiloCurva())
        return true;
    return !corteAtivo->getEstiloCurva()->curvaAberta;
}

void CConjuntoCortes::configurarPropriedadeImagem(vtkImageProperty* propriedade)
{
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
    switch (codigo)
    {
    case 1: c = corteCoronal; break;
    case 2: c = corteSagital; break;
    case 3: c = corteAxial; break;
    default: return;
    }
    if (c)
        c->setEspessura(espessura);
}

void CConjuntoCortes::setCorFundo(double r, double g, double b)
{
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
    if (indicePontoAtual >= 0 && indicePontoAtual < n)
        pontoAtual = controle->catalogoPonto(indicePontoAtual);
}

void CConjuntoCortes::copiarPontoAtualParaDesenho()
{
    if (!controle || !pontoAtual)
        return;
    if (indiceDesenhoAtual < 0 || indiceDesenhoAtual >= controle->qtdPontosMarcados())
        return;
    controle->copiarPontoParaDesenho(indiceDesenhoAtual, pontoAtual->id, QString::fromLatin1(pontoAtual->sigla));
}

void CConjuntoCortes::excluirDesenhoAtual()
{
    if (getFerramenta() == 6)
    {
        if (!controle)
            return;
        if (indiceDesenhoAtual >= 0 && indiceDesenhoAtual < controle->qtdPontosMarcados())
            controle->removerPontoMarcado(indiceDesenhoAtual);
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
