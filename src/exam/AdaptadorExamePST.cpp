#include "AdaptadorExamePST.h"

#include "CAtor.h"
#include "CCalculoCefalometrico.h"
#include "CConfigPlano.h"
#include "CControleExame.h"
#include "CDadosAtor.h"
#include "CDesenho.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CPonto3d.h"
#include "CPontos.h"
#include "CReposicao.h"
#include "CTemplate.h"
#include "IEventListener.h"
#include "CDesenho2d.h"
#include "views/CConjuntoCortes.h"
#include "views/CMedidas.h"
#include "views/CVolume3d.h"

#include <QJsonArray>

#include <vtkActor.h>
#include <vtkProp3D.h>
#include <vtkTubeFilter.h>

#include <memory>

AdaptadorExamePST::AdaptadorExamePST(CControleExame* controle)
    : c(controle)
{
}

QString AdaptadorExamePST::pastaEstudo() const { return c->pastaExame; }
QString AdaptadorExamePST::pastaProjeto() const { return c->pastaProjeto; }
bool AdaptadorExamePST::arquivoUnico() const { return c->arquivoUnico; }

void AdaptadorExamePST::limitesVolume(double limites[6]) const
{
    for (int i = 0; i < 6; ++i)
        limites[i] = c->limites[i];
}

CProjeto* AdaptadorExamePST::projeto() { return c->projeto; }
CBuildPST* AdaptadorExamePST::buildPST() { return c->dadosProjeto; }
QList<CFiltro3d*>* AdaptadorExamePST::filtrosUsados() { return &c->filtros3d; }

double AdaptadorExamePST::calcularFator(CFatores* fator)
{
    return c->calcularFator(fator);
}

bool AdaptadorExamePST::posicaoPonto(int id, CPonto3d* posicao)
{
    if (c->pontosMarcados) {
        for (const CDesenho* d : c->pontosMarcados->desenhos)
            if (d->tipo == 6 && d->id == id) {
                posicao->x = d->x1;
                posicao->y = d->y1;
                posicao->z = d->z1;
                return true;
            }
    }
    // Not marked: a calculated landmark is built from the landmarks it depends on. An
    // undefined id or a plain landmark that is not marked has no position.
    CCalculoCefalometrico* calculo = c->calculoCefalometrico();
    CPontos* definicao = calculo->definicaoPonto(id);
    if (!definicao || definicao->tipo <= 0)
        return false;
    std::unique_ptr<CDesenho> d(c->calcularPonto(definicao));
    if (!d)
        return false;
    posicao->x = d->x1;
    posicao->y = d->y1;
    posicao->z = d->z1;
    return true;
}

void AdaptadorExamePST::mostrarMensagem(const QString& msg, const QString& chave, const QString& parametro)
{
    if (c->ouvinte)
        c->ouvinte->showMessage(msg, chave, parametro);
}

QList<CDadosAtor> AdaptadorExamePST::elementosPlano()
{
    QList<CDadosAtor> lista;
    if (!c->listaAtores)
        return lista;
    for (CAtor* e : *c->listaAtores) {
        if (!e->curva && e->lado != 4)
            continue;
        // The element's stored pose follows its prop first.
        vtkProp3D* prop = e->imagem ? e->imagem.GetPointer() : static_cast<vtkProp3D*>(e->ator.GetPointer());
        if (prop) {
            prop->GetPosition(e->posicao);
            prop->GetOrientation(e->orientacao);
            prop->GetScale(e->escala);
        }
        CDadosAtor d;
        d.status = e->status;
        d.nome = e->nome ? *e->nome : QString();
        d.lado = e->lado;
        d.fase = e->fase;
        d.bloqueado = e->bloqueado;
        d.opacidade = e->opacidade;
        d.cor = e->cor;
        d.espessura = e->espessura;
        d.comprimento = e->comprimento;
        d.contorno = e->contorno;
        d.tipo = e->tubo ? 4 : e->curva ? 3 : e->imagem ? 2 : e->ator ? 1 : 0;
        d.respeitaAngular = e->respeitaAngular;
        d.recortado = e->recortado;
        d.mostraMedida = e->mostraMedida;
        d.regiao = e->regiao;
        d.selCurva = e->selCurva;
        for (int i = 0; i < 3; ++i) {
            d.posicao[i] = e->posicao[i];
            d.orientacao[i] = e->orientacao[i];
            d.escala[i] = e->escala[i];
        }
        if (e->curva) {
            d.temCurva = true;
            d.fechado = e->curva->fechado;
            // The points as the curve holds them; the file ties none to a landmark.
            for (const CItemTemplate* p : *e->curva->itens) {
                d.pontos.append(CPonto3d(p->x, p->y, p->z));
                d.idsPontos.append(0);
            }
        }
        lista.append(d);
    }
    return lista;
}

QVector<double> AdaptadorExamePST::reposicao() const
{
    if (c->listaAtores && c->listaAtores->reposicao)
        return c->listaAtores->reposicao->valores();
    return QVector<double>(CReposicao::QUANTIDADE, 0.0);
}

void AdaptadorExamePST::setReposicao(const QVector<double>& valores)
{
    if (c->listaAtores && c->listaAtores->reposicao)
        c->listaAtores->reposicao->setValores(valores);
}

void AdaptadorExamePST::angulos(double* superior, double* inferior) const
{
    *superior = anguloSuperior;
    *inferior = anguloInferior;
}

void AdaptadorExamePST::setAngulos(double superior, double inferior)
{
    anguloSuperior = superior;
    anguloInferior = inferior;
}

QVector<double>& AdaptadorExamePST::valoresSelecao() { return selecao; }
QList<CObliquo*>& AdaptadorExamePST::obliquos() { return c->obliquos; }
CConfigPlano& AdaptadorExamePST::configPlano() { return *c->configPlano; }

bool AdaptadorExamePST::lerConfigVistas(CConfigPlano* config, bool* comPaineis)
{
    if (!c->conjuntoCortes)
        return false;
    *config = *c->configPlano;
    *comPaineis = false;
    return true;
}

int& AdaptadorExamePST::planoHSel() { return c->idPlanoReferencia1; }
int& AdaptadorExamePST::planoVSel() { return c->idPlanoReferencia2; }

int AdaptadorExamePST::faixaPaciente() const
{
    return c->volume3d ? c->volume3d->shiftPaciente : 0;
}

void AdaptadorExamePST::setFaixaPaciente(int valor)
{
    if (c->volume3d)
        c->volume3d->shiftPaciente = valor;
}

void AdaptadorExamePST::salvarFiltroPosicao(const QString& nome)
{
    if (!c->volume3d || nome.isEmpty() || c->pastaProjeto.isEmpty())
        return;
    // Registered under the position's file name; its thumbnail goes beside the project's
    // other files rather than into the process's current folder.
    const QByteArray caminho = (c->pastaProjeto + QLatin1Char('/') + nome).toLatin1();
    const QByteArray descricao = nome.toLatin1();
    c->volume3d->salvarFiltro(caminho.constData(), descricao.constData(), "none", true);
}

QJsonArray AdaptadorExamePST::medidasJson()
{
    QJsonArray lista;
    if (c->conjuntoCortes && c->conjuntoCortes->medidas)
        for (const CDesenho2d* d : c->conjuntoCortes->medidas->medidas)
            lista.append(d->toJson());
    return lista;
}

QList<int> AdaptadorExamePST::idsFases() const
{
    return c->idsFases ? *c->idsFases : QList<int>();
}
