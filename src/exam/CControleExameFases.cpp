// The exam controller's phase operations beyond creating one: capture phases, showing and
// hiding phases with their elements, keeping the plan in step with the analysis
// definitions, template curves and the occlusogram repositioning of curve elements.
#include "CControleExame.h"
#include "AtoresCurva.h"

#include "AdaptadorExamePST.h"
#include "CAtor.h"
#include "CBuildPST.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CPlanejamento.h"
#include "CPonto3d.h"
#include "CTemplate.h"
#include "CTemplatePST.h"
#include "Geometria.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "persistence/TipoVista.h"

#include <QDir>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTubeFilter.h>

#include <memory>

namespace {

// The plan phase with the number of the current phase, or null.
CFases* faseDoPlano(CBuildPST* dados, const CFases* atual)
{
    if (!dados || !atual)
        return nullptr;
    return buscarFase(*dados->getFases(), atual->numero);
}

vtkSmartPointer<vtkActor> atorCurva(const double rgb[3])
{
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->GetProperty()->SetColor(rgb[0], rgb[1], rgb[2]);
    ator->GetProperty()->SetLineWidth(2.0f);
    return ator;
}

} // namespace

void CControleExame::novaFaseCaptura(const QString& nome)
{
    if (!dadosProjeto)
        return;
    CFases* pai = nullptr;
    if (faseAtual && faseAtual->pai && faseAtual->pai->numero == 8999)
        pai = faseAtual;
    else
        pai = buscarFase(*dadosProjeto->getFases(), 8998);
    if (!pai)
        return;
    // While the batch flag is set the main window takes no snapshot of its own.
    if (conjuntoCortes)
        conjuntoCortes->emLote = true;
    novaFase(nome, pai);
    if (conjuntoCortes)
        conjuntoCortes->emLote = false;
}

void CControleExame::mostrarFase(int numero, bool mostrar, bool renderizar)
{
    if (!dadosProjeto)
        return;
    const QList<CFases*>& fases = *dadosProjeto->getFases();
    setMostrarFase(fases, numero, mostrar);
    if (listaAtores) {
        for (CAtor* e : *listaAtores) {
            const CFases* fase = buscarFase(fases, e->fase);
            if (fase)
                listaAtores->setVisibilidade(e, fase->mostrar);
        }
    }
    if (renderizar)
        renderizarTudo();
}

void CControleExame::sincronizarFases()
{
    if (!dadosProjeto)
        return;
    std::unique_ptr<CPlanejamento> novo(novoPlanejamento ? novoPlanejamento() : new CPlanejamento());
    if (!novo)
        return;
    QList<CFases*>* fases = dadosProjeto->getFases();
    QList<CFases*> acrescentar;
    for (CFases* f : novo->fases) {
        CFases* existente = buscarFase(*fases, f->numero);
        if (!existente) {
            acrescentar << f;
            continue;
        }
        existente->ajuda = f->ajuda;
        existente->arquivo = f->arquivo;
        existente->descricao = f->descricao;
        existente->icone = f->icone;
        existente->destacar = f->destacar;
        existente->elemento = f->elemento;
        existente->ferramentaPadrao = f->ferramentaPadrao;
        existente->tipoElemento = f->tipoElemento;
        existente->tipoImagem = f->tipoImagem;
        existente->cor = f->cor;
    }
    // The new phases move into the study's plan; their parents, when they came from the
    // fresh document, are taken over by number.
    for (CFases* f : acrescentar) {
        novo->fases.removeOne(f);
        novo->fasesArquivo.removeAll(f);
        fases->append(f);
    }
    for (CFases* f : acrescentar)
        if (f->pai && !fases->contains(f->pai))
            f->pai = buscarFase(*fases, f->pai->numero);
}

void CControleExame::desenharTemplateFase(CAtor* modelo)
{
    if (!modelo || !modelo->curva || !listaAtores || !conjuntoCortes || !conjuntoCortes->corteAtivo)
        return;
    CFases* fase = faseDoPlano(dadosProjeto, faseAtual);
    if (!fase)
        return;
    double rgbModelo[3];
    inteiroParaRgb(modelo->cor, rgbModelo);
    vtkSmartPointer<vtkActor> a = atorCurva(rgbModelo);
    vtkSmartPointer<vtkActor> b = atorCurva(rgbModelo);
    a->GetProperty()->SetOpacity(modelo->opacidade);
    if (volume3d && volume3d->renderer)
        volume3d->renderer->AddActor(b);
    CAtor* e = listaAtores->adicionarAtorTemplate(a, modelo, conjuntoCortes->corteAtivo->getCodigo(), fase->numero);
    e->ator2 = b;
    e->tubo = vtkSmartPointer<vtkTubeFilter>::New();
    e->tubo->SetRadius(modelo->espessura);
    e->tubo->SetNumberOfSides(50);
    e->tubo->CappingOn();
    listaAtores->atualizarCurva(listaAtores->indexOf(e));
    if (!fase->mostrar)
        e->status = 1;
    a->SetVisibility(fase->mostrar);
    b->SetVisibility(fase->mostrar);
}

void CControleExame::criarAtorTemplate(CTemplate* modelo, const QString& nome, bool respeitaAngular)
{
    if (!modelo || !listaAtores || !conjuntoCortes || !conjuntoCortes->corteAtivo)
        return;
    CFases* fase = faseDoPlano(dadosProjeto, faseAtual);
    if (!fase)
        return;
    CCorte2d* vista = conjuntoCortes->corteAtivo;
    // Drawn again as it was drawn: in its phase's colour, else the configured curve colour.
    double rgb[3];
    corCurvaDaFase(fase->cor, rgb);
    vtkSmartPointer<vtkActor> a = atorCurva(rgb);
    vtkSmartPointer<vtkActor> b = atorCurva(rgb);
    if (vista->getRenderizador())
        vista->getRenderizador()->AddActor(a);
    if (CCorte2d* axial3 = conjuntoCortes->getCorte(TipoVista::Oclusograma))
        if (axial3->getRenderizador())
            axial3->getRenderizador()->AddActor(b);
    auto* e = new CAtor;
    e->ator = a;
    *e->nome = nome;
    e->lado = vista->getCodigo();
    e->fase = fase->numero;
    e->tipo = 0;
    e->respeitaAngular = respeitaAngular;
    e->curva = modelo;
    e->ator2 = b;
    listaAtores->adicionar(e);
    listaAtores->atualizarCurva(listaAtores->indexOf(e));
    if (!fase->mostrar)
        e->status = 1;
    a->SetVisibility(fase->mostrar);
    b->SetVisibility(fase->mostrar);
}

bool CControleExame::inserirTemplate(const QString& nome)
{
    if (!dadosProjeto)
        return false;
    // A path chosen in the file dialog is read as it stands. The element keeps the template
    // as its curve; a file that gives no point (unreadable, empty) adds nothing.
    CTemplate* modelo = dadosProjeto->getTemplates()->lerTemplate(nome, !QDir::isAbsolutePath(nome));
    const int antes = listaAtores ? listaAtores->size() : 0;
    if (!modelo->itens->isEmpty())
        criarAtorTemplate(modelo, QFileInfo(nome).completeBaseName(), true);
    if (!listaAtores || listaAtores->size() == antes) {
        qDeleteAll(*modelo->itens);
        delete modelo->itens;
        delete modelo;
        return false;
    }
    listaAtores->last()->curvaPropria = modelo;
    return true;
}

bool CControleExame::salvarTemplate(int indice, const QString& nome, const QList<int>& ids)
{
    if (!listaAtores || !dadosProjeto)
        return false;
    if (indice < 0)
        indice = 0;
    if (indice >= listaAtores->size())
        return false;
    const CAtor* e = listaAtores->at(indice);
    if (!e->curva)
        return false;
    CTemplate modelo;
    modelo.fechado = e->curva->fechado;
    for (int i = 0; i < e->curva->itens->size(); ++i) {
        const CItemTemplate* p = e->curva->itens->at(i);
        const int id = i < ids.size() ? ids.at(i) : 0;
        CPonto3d ponto;   // a missing landmark counts as the origin
        if (id != 0 && !adaptadorPST()->posicaoPonto(id, &ponto))
            ponto = CPonto3d();
        modelo.adicionarItem(id, p->x - ponto.x, p->y - ponto.y, p->z - ponto.z);
    }
    // A name chosen in the file dialog is a whole path; a bare name lies in "templates/".
    return dadosProjeto->getTemplates()->salvarTemplate(nome, modelo, !QDir::isAbsolutePath(nome));
}

void CControleExame::atualizarOclusograma(int numero, double deslocamentoX, double deslocamentoY, double giro)
{
    if (listaAtores && dadosProjeto) {
        const QList<CFases*>& fases = *dadosProjeto->getFases();
        // The phase and, through the elements' phases, its descendants; each phase once, so
        // that a plan whose parents loop cannot make this run forever.
        QList<int> pendentes{numero};
        QList<int> feitas;
        while (!pendentes.isEmpty()) {
            const int atual = pendentes.takeFirst();
            if (feitas.contains(atual))
                continue;
            feitas << atual;
            for (const CAtor* e : *listaAtores) {
                if (e->fase == 0)
                    continue;
                const CFases* fase = buscarFase(fases, e->fase);
                if (fase && fase->pai && fase->pai->numero == atual)
                    pendentes << fase->numero;
            }
            for (int i = 0; i < listaAtores->size(); ++i) {
                CAtor* e = listaAtores->at(i);
                if (e->fase != atual || !e->curva)
                    continue;
                e->deslocamentoX = deslocamentoX;
                e->deslocamentoY = deslocamentoY;
                e->giro = giro;
                listaAtores->atualizarCurva(i);
            }
        }
    }
    renderizarTudo();
}
