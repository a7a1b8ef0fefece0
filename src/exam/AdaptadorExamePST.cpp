/*
 * Answers the persistence layer's questions about a study by reading and writing the fields of one
 * exam controller. Most calls pass straight through, while others assemble a snapshot: the plan's
 * elements, the view settings, the measurements and a hash of the calculation's inputs. Two angles
 * and a selection vector are the only state kept in the adapter itself; the rest lives in the
 * controller. Several optional parts of the controller may be null, and the methods that test for
 * them answer with an empty, zero or false result.
 */
#include "AdaptadorExamePST.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CFatoresPST.h"
#include "CItemTemplate.h"
#include "CPontosPST.h"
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
#include "IPainelPanoramico.h"
#include "CDesenho2d.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVolume3d.h"
#include "persistence/TipoVista.h"

#include <QFile>
#include <QJsonArray>

#include <vtkActor.h>
#include <vtkImageProperty.h>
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
QString AdaptadorExamePST::arquivoEstudo() const { return c->arquivoExame; }

void AdaptadorExamePST::limitesVolume(double limites[6]) const
{
    for (int i = 0; i < 6; ++i)
        limites[i] = c->limites[i];
}

CProjeto* AdaptadorExamePST::projeto() { return c->projeto; }
CBuildPST* AdaptadorExamePST::buildPST() { return c->dadosProjeto; }
// The address of a member list, so it is never null and stays valid as long as the controller
// does.
QList<CFiltro3d*>* AdaptadorExamePST::filtrosUsados() { return &c->filtros3d; }

double AdaptadorExamePST::calcularFator(CFatores* fator)
{
    return c->calcularFator(fator);
}

double AdaptadorExamePST::calcularFatorComEstado(CFatores* fator, bool* calculado)
{
    return c->calcularFator(fator, calculado);
}

// A marked position wins over a calculated one. If id 12 is marked at (1, 2, 3), that point is
// returned and no calculation runs; if it is not marked, its definition decides whether it can be
// calculated.
bool AdaptadorExamePST::posicaoPonto(int id, CPonto3d* posicao)
{
    if (c->pontosMarcados) {
        // The first match in list order is taken, so of two type 6 drawings with the same id the
        // later one is never reached.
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
    // A calculated landmark whose inputs are missing has no position either.
    const bool ok = calculo->posicaoPonto(id, posicao);
    // Copied after success and failure alike, so the controller holds the missing inputs of the
    // latest calculated landmark. The earlier returns leave the previous list in place.
    c->pontosFaltantes = calculo->pontosFaltantes;
    return ok;
}

// Reduces the calculation's inputs to one number for comparison with an earlier one. Different
// numbers mean that some input differs; equal numbers make a change very unlikely but do not prove
// there was none.
quint64 AdaptadorExamePST::revisaoCalculo()
{
    quint64 h = 1469598103934665603ULL;
    auto mistura = [&h](const void* dados, size_t n) {
        const auto* b = static_cast<const unsigned char*>(dados);
        // Each byte is XORed in and the result multiplied, so order counts: the same values in
        // another sequence give another number.
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ULL;
        }
    };
    // The raw bytes of the double are mixed without rounding, so the smallest movement of a point
    // changes the input.
    auto real = [&](double v) { mistura(&v, sizeof v); };
    // Widening to qint64 makes every integer contribute eight bytes, whatever its own type.
    auto inteiro = [&](qint64 v) { mistura(&v, sizeof v); };
    // Addresses differ from run to run, so the final number can be compared within one process but
    // must not be stored.
    auto ponteiro = [&](const void* p) { inteiro(qint64(quintptr(p))); };
    inteiro(c->conjuntoCortes != nullptr);
    if (c->pontosMarcados) {
        // The count goes in ahead of the items, which marks where this list ends and the next
        // group of values begins.
        inteiro(c->pontosMarcados->desenhos.size());
        for (const CDesenho* d : c->pontosMarcados->desenhos) {
            inteiro(d->id);
            inteiro(d->tipo);
            real(d->x1);
            real(d->y1);
            real(d->z1);
        }
    }
    for (double v : c->valoresOclusograma)
        real(v);
    inteiro(c->idPlanoReferencia1);
    inteiro(c->idPlanoReferencia2);
    if (c->dadosProjeto) {
        CPontosPST* pontos = c->dadosProjeto->getPontos();
        // The catalogues enter by address and length, not by content: putting another catalogue in
        // place alters the input even when it has the same number of records.
        ponteiro(pontos);
        inteiro(pontos->registros.size());
        CFatoresPST* fatores = c->dadosProjeto->getFatores();
        ponteiro(fatores);
        inteiro(fatores->registros.size());
    }
    if (c->listaAtores) {
        inteiro(c->listaAtores->size());
        for (const CAtor* e : *c->listaAtores) {
            // Elements without a curve count only through the list size above, so moving a plain
            // actor does not change the number.
            if (!e->curva)
                continue;
            inteiro(e->curva->itens->size());
            for (const CItemTemplate* p : *e->curva->itens) {
                real(p->x);
                real(p->y);
                real(p->z);
            }
        }
    }
    return h;
}

void AdaptadorExamePST::mostrarMensagem(const QString& msg, const QString& chave, const QString& parametro)
{
    // Without a listener the message is dropped and the caller is not told.
    if (c->ouvinte)
        c->ouvinte->showMessage(msg, chave, parametro);
}

// Builds detached copies of the elements for saving. It is not a pure read: the pose of each
// element that passes the filters is first refreshed from its prop, and the copy is made from
// those refreshed fields.
QList<CDadosAtor> AdaptadorExamePST::elementosPlano()
{
    QList<CDadosAtor> lista;
    if (!c->listaAtores)
        return lista;
    for (CAtor* e : *c->listaAtores) {
        if (!e->curva && e->lado != TipoVista::Panoramica)
            continue;
        // A curve of fewer than two points is an arch or canal begun and left: no element
        // of the study.
        if (e->curva && e->curva->itens->size() < 2)
            continue;
        // The element's stored pose follows its prop first.
        vtkProp3D* prop = e->imagem ? e->imagem.GetPointer() : static_cast<vtkProp3D*>(e->ator.GetPointer());
        // The image prop is preferred over the actor when both exist. With neither, the pose
        // already stored in the element is kept.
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
        // Tested from the most specific kind down, because one element can hold several of these.
        // A tube with a curve and an actor gives 4, a curve with an actor gives 3; changing the
        // order would change the type recorded.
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
                // Grows in step with pontos, so both lists have the same length: a curve of three
                // points gives three positions and the ids 0, 0, 0.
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
    // Zeros in the full length, so the caller can index the result as usual when there is no
    // repositioning object.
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
    // The angles are held here and not in the controller; angulos() returns 0.0 for both until
    // this has been called.
    anguloSuperior = superior;
    anguloInferior = inferior;
}

// A reference to the adapter's own vector: what the caller writes is what the next caller reads.
QVector<double>& AdaptadorExamePST::valoresSelecao() { return selecao; }
QList<CObliquo*>& AdaptadorExamePST::obliquos() { return c->obliquos; }
CConfigPlano& AdaptadorExamePST::configPlano() { return *c->configPlano; }

// Starts from the controller's stored settings and overlays the values in use in the views, so a
// missing view leaves its stored values standing. When there is no slice set it returns false and
// touches neither output.
bool AdaptadorExamePST::lerConfigVistas(CConfigPlano* config, bool* comPaineis)
{
    CConjuntoCortes* conjunto = c->conjuntoCortes;
    if (!conjunto)
        return false;
    *config = *c->configPlano;
    // What the user set now: the slice images' property and the axial view's sharpening.
    if (vtkImageProperty* p = conjunto->propriedade1) {
        config->colorWindow = p->GetColorWindow();
        config->colorLevel = p->GetColorLevel();
        config->ambiente = p->GetAmbient();
        config->difuso = p->GetDiffuse();
        config->opacidade = p->GetOpacity();
    }
    if (CCorte2d* axial = conjunto->getCorteAxial()) {
        config->filtrompr = axial->getNitidezLigada();
        config->qtdfiltrompr = axial->getNitidez();
        config->raiofiltrompr = axial->getRaioNitidez();
    }
    // The panoramic and cross-section values exist while the views manager has its panes.
    *comPaineis = false;
    if (IPainelPanoramico* painel = c->painelPanoramico) {
        int ligada = 0, quantidade = 0;
        double raio = 0.0;
        // Pane 0 feeds the "pan" fields and pane 1 the "cts" fields. The locals are copied only
        // after a true answer, so a pane that gives none keeps its stored settings; comPaineis
        // becomes true if either pane answers.
        if (painel->nitidezPainel(0, &ligada, &quantidade, &raio)) {
            config->filtropan = ligada;
            config->qtdfiltropan = quantidade;
            config->raiofiltropan = raio;
            *comPaineis = true;
        }
        if (painel->nitidezPainel(1, &ligada, &quantidade, &raio)) {
            config->filtrocts = ligada;
            config->qtdfiltrocts = quantidade;
            config->raiofiltrocts = raio;
            *comPaineis = true;
        }
    }
    return true;
}

// Writing through this reference or planoVSel()'s changes the controller directly, and
// revisaoCalculo() mixes in both ids, so choosing another plane also changes its input.
int& AdaptadorExamePST::planoHSel() { return c->idPlanoReferencia1; }
int& AdaptadorExamePST::planoVSel() { return c->idPlanoReferencia2; }

int AdaptadorExamePST::faixaPaciente() const
{
    // Zero stands both for no shift and for no 3D volume. As the setter does nothing without a
    // volume, a value set then reads back as 0.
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
    // Registered under the position's file name in the project folder; the save writes its
    // thumbnail there once the study's files are switched in.
    const QByteArray caminho = QFile::encodeName(c->pastaProjeto + QLatin1Char('/') + nome);
    // The path uses the file system's encoding and the description Latin-1, so characters outside
    // Latin-1 survive only in the path. Both arrays are named locals to keep their constData()
    // pointers valid during the call.
    const QByteArray descricao = nome.toLatin1();
    c->volume3d->salvarFiltro(caminho.constData(), descricao.constData(), "none", true, false);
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
    // Returns a list by value, empty when the controller has none, so callers need no null test.
    return c->idsFases ? *c->idsFases : QList<int>();
}
