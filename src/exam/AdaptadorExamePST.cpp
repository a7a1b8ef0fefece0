#include "AdaptadorExamePST.h"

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
#include "IEventListener.h"
#include "views/CVolume3d.h"

#include <QJsonArray>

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
    // The element records of the plan are gathered by the project saving.
    return {};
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
    (void)nome;
}

QJsonArray AdaptadorExamePST::medidasJson() { return {}; }
