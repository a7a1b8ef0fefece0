/*
 * Turns a request for a new curve into VTK actors in the open study's views plus one list element
 * that holds them. corteDasCurvas gives callers a slice view to pass in, and corCurvaDaFase turns
 * a phase's integer colour into the 0 to 1 components VTK takes. criarAtoresCurva looks up the
 * phase first, colours both actors from it, puts them in the renderers, and then registers the
 * element. In 3-D the canal style replaces the phase's look and sets the radius of a tube filter.
 */
#include "AtoresCurva.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CTemplate.h"
#include "Geometria.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "persistence/TipoVista.h"

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTubeFilter.h>

CCorte2d* corteDasCurvas(CControleExame* controle)
{
    CConjuntoCortes* conjunto = controle ? controle->conjuntoCortes : nullptr;
    if (!conjunto)
        return nullptr;
    if (conjunto->corteAtivo)
        return conjunto->corteAtivo;
    // value() with a default gives null for an empty set, where first() would read past the end.
    return conjunto->getCortes().value(0, nullptr);
}

void corCurvaDaFase(int corFase, double cor[3])
{
    // Drops the top byte, so 0xFF000000 counts as black and falls back to the configured colour.
    corFase &= 0xFFFFFF;
    if (corFase != 0 && corFase != 0xFFFFFF) {
        inteiroParaRgb(corFase, cor);
    } else {
        const QColor& c = CParametros::getInstancia()->corCurva;
        cor[0] = c.red() / 255.0;
        cor[1] = c.green() / 255.0;
        cor[2] = c.blue() / 255.0;
    }
}

CAtor* criarAtoresCurva(CListaAtores* lista, const QString& nome, bool modo3d, CCorte2d* corte,
                        CControleExame* controle)
{
    if (!controle)
        controle = CControleExame::atual();
    CParametros* parametros = CParametros::getInstancia();
    auto atorA = vtkSmartPointer<vtkActor>::New();
    auto atorB = vtkSmartPointer<vtkActor>::New();

    // The plan phase of the current phase, else the plan's first phase.
    const CFases* fase = nullptr;
    if (controle && controle->dadosProjeto) {
        const QList<CFases*>& fases = *controle->dadosProjeto->getFases();
        if (controle->faseAtual)
            fase = buscarFase(fases, controle->faseAtual->numero);
        // Reached when there is no current phase or when the plan has no phase with its number.
        if (!fase)
            fase = fases.value(0, nullptr);
    }
    double cor[3];
    corCurvaDaFase(fase ? fase->cor : 0, cor);
    atorA->GetProperty()->SetColor(cor);
    atorB->GetProperty()->SetColor(cor);
    atorA->GetProperty()->SetLineWidth(static_cast<float>(parametros->espLinha));

    const CAtor* estilo = controle ? controle->estiloCanal : nullptr;
    if (modo3d) {
        // The style changes the main actor alone; atorB keeps the phase colour.
        if (estilo) {
            double corCanal[3];
            inteiroParaRgb(estilo->cor, corCanal);
            atorA->GetProperty()->SetColor(corCanal);
            atorA->GetProperty()->SetOpacity(estilo->opacidade);
            atorA->GetProperty()->SetLineWidth(static_cast<float>(estilo->espessura));
        }
        if (controle && controle->volume3d && controle->volume3d->renderer)
            controle->volume3d->renderer->AddActor(atorA);
    } else {
        if (corte && corte->getRenderizador())
            corte->getRenderizador()->AddActor(atorA);
        CCorte2d* terceiroAxial = controle && controle->conjuntoCortes
                                      ? controle->conjuntoCortes->getCorte(TipoVista::Oclusograma) : nullptr;
        if (terceiroAxial && terceiroAxial->getRenderizador())
            terceiroAxial->getRenderizador()->AddActor(atorB);
    }

    CAtor* e = lista->adicionarAtor(atorA, nome, corte ? corte->getCodigo() : 0,
                                    fase ? fase->numero : 0, modo3d ? 4 : 0, true);
    // Both pointers name the same template at first, so an edit through one shows through the
    // other.
    e->curvaPropria = new CTemplate;
    e->curva = e->curvaPropria;
    // Kept in both modes, although in 3-D no renderer has received it here.
    e->ator2 = atorB;
    if (modo3d) {
        e->tubo = vtkSmartPointer<vtkTubeFilter>::New();
        // With a style thickness of 4 the radius is 2 when comprimento is above 0, else 4; without
        // a style it is 1.
        double raio = estilo ? estilo->espessura : 1.0;
        if (estilo && estilo->comprimento > 0.0)
            raio /= 2.0;
        e->tubo->SetRadius(raio);
        e->tubo->SetNumberOfSides(50);
        e->tubo->CappingOn();
    }
    return e;
}
