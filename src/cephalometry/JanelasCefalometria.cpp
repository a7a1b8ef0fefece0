/*
 * Ties window names to functions that open the matching registry window or dialog, each given a
 * parent widget and an optional argument. Plain windows go through one template that builds, shows
 * and then makes their data folders; the callback may go on to set up the returned window. The
 * others have their own openers, which check what they need first (an open study, a project store,
 * a curve with points) and show a message instead of the window when it is missing. Study, store
 * and parameters are looked up at each opening, so nothing is kept between calls.
 */
#include "JanelasCefalometria.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFrmRaca.h"
#include "CFrmRelatorioFatores.h"
#include "CfrmFatoresNormalidade.h"
#include "CfrmRelatorios.h"
#include "CParametros.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "CfrmFatores.h"
#include "CfrmMedida.h"
#include "CfrmPontos.h"
#include "CfrmPontosCalculados.h"
#include "CfrmSalvarTemplate.h"
#include "CfrmVariavel.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "VUXQuilm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// A registry window lives until it is closed; each opening builds a new one.
template <class J>
J* abrir(QWidget* pai, std::initializer_list<const char*> pastas = {})
{
    // The pointer returned stays valid for the caller's further set-up, since the window deletes
    // itself only when it is closed.
    auto* janela = new J(pai);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    CParametros* p = CParametros::getInstancia();
    // The folders are made after the constructor has run, so a window's constructor cannot count
    // on this loop for them. The names are relative to the data path.
    for (const char* pasta : pastas)
        p->criarPasta(p->caminhoDados(QLatin1String(pasta)));
    return janela;
}

// The measure-style picker: one window, refreshed when it is open already. Given a point
// (the mouse on the tool button), it comes up there; otherwise, the first time, at the top
// right of the main window's work area, and later where the user left it. Always wholly on
// the screen, never over the menu bar at the screen's corner.
void abrirSeletorMedida(QWidget* pai, const QVariant& ponto)
{
    // The open picker is found by its object name among the parent's children, so it must carry
    // exactly this name. Without a parent there is nothing to search and each call builds a new
    // one.
    auto* seletor = pai ? pai->findChild<CfrmSelMedida*>(QStringLiteral("frmSelMedida")) : nullptr;
    const bool novo = !seletor;
    if (seletor)
        seletor->carregaMedidas();
    else
        seletor = new CfrmSelMedida(pai);
    QPoint posicao = seletor->pos();
    // The second test lets in a real QPoint only; canConvert() alone would also accept other types
    // that can be turned into a point. Any other argument leaves the position to the next branch
    // or to where the window already is.
    if (ponto.canConvert<QPoint>() && ponto.type() == QVariant::Point)
        posicao = ponto.toPoint();
    else if (novo && pai)
        posicao = QPoint(pai->geometry().right() - seletor->width() - 60, pai->geometry().top() + 140);
    QScreen* tela = pai && pai->screen() ? pai->screen() : QGuiApplication::primaryScreen();
    if (const QRect area = tela ? tela->availableGeometry() : QRect(); area.isValid()) {
        // The upper limit leaves room for the window's width: on an area from 0 to 1919 with a
        // window 300 wide, x = 1800 becomes 1619. std::max keeps that limit from falling below the
        // left edge when the window is wider than the area, as qBound() needs its limits in order.
        posicao.setX(qBound(area.left(), posicao.x(), std::max(area.left(), area.right() - seletor->width())));
        posicao.setY(qBound(area.top(), posicao.y(), std::max(area.top(), area.bottom() - seletor->height())));
    }
    seletor->move(posicao);
    seletor->show();
}

void abrirSalvarTemplate(QWidget* pai, int linha)
{
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c) {
        Perguntador::atual()->aviso(pai, textoIdioma(QStringLiteral("Salvar Template"), QStringLiteral("Save Template")),
                                    textoIdioma(QStringLiteral("Abra um exame para salvar um elemento como template."),
                                                QStringLiteral("Open a study to save an element as a template.")));
        return;
    }
    if (CfrmSalvarTemplate::pernasElemento(c, linha) == 0) {
        Perguntador::atual()->aviso(pai, textoIdioma(QStringLiteral("Salvar Template"), QStringLiteral("Save Template")),
                                    textoIdioma(QStringLiteral("Selecione na lista de elementos uma curva com pontos."),
                                                QStringLiteral("Select a curve with points in the element list.")));
        return;
    }
    // The dialog is modal and lives on the stack, so it is gone when exec() returns. The element
    // index has to be in place before setControlador() runs.
    CfrmSalvarTemplate dialogo(pai);
    dialogo.indiceElemento = linha;
    dialogo.setControlador();
    dialogo.exec();
}

// The project store the report windows work on: the main window's, else the open study's.
CBuildPST* dadosDoPai(QWidget* pai)
{
    // A main window without a store does not end the search; the walk goes on upwards and then
    // falls back to the open study, which may have no store either.
    for (QWidget* w = pai; w; w = w->parentWidget())
        if (auto* principal = qobject_cast<VUXQuilm*>(w))
            if (principal->build)
                return principal->build;
    CControleExame* c = CParametros::getInstancia()->controleExame;
    return c ? c->dadosProjeto : nullptr;
}

void abrirRelatorios(QWidget* pai, const QVariant& id)
{
    CBuildPST* dados = dadosDoPai(pai);
    if (!dados) {
        Perguntador::atual()->aviso(pai, textoIdioma(QString::fromUtf8(u8"Avaliações"), QStringLiteral("Evaluations")),
                                    textoIdioma(QStringLiteral("Não há catálogo de avaliações aberto."),
                                                QStringLiteral("No evaluation catalogue is open.")));
        return;
    }
    auto* janela = new CfrmRelatorios(pai);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // The store is bound before a definition is chosen by id, and both happen before the window is
    // shown.
    janela->setControlador(dados);
    if (id.isValid())
        janela->selecionaRelatorio(id.toInt());
    janela->show();
    CParametros* p = CParametros::getInstancia();
    p->criarPasta(p->caminhoDados(QStringLiteral("Relatorios")));
}

void abrirRelatorioFatores(QWidget* pai, const QVariant& argumento)
{
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c || !c->dadosProjeto) {
        Perguntador::atual()->aviso(pai, textoIdioma(QString::fromUtf8(u8"Relatório"), QStringLiteral("Report")),
                                    textoIdioma(QStringLiteral("Abra um exame para ver os valores dos fatores."),
                                                QStringLiteral("Open a study to see the values of the factors.")));
        return;
    }
    // An argument that is not a map gives an empty one, so the defaults apply: values are shown
    // and the study's current evaluation is used.
    const QVariantMap opcoes = argumento.toMap();
    auto* janela = new CFrmRelatorioFatores(pai);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    if (opcoes.value(QStringLiteral("mostrarValores"), true).toBool())
        janela->mostrarValores();
    // The study's current evaluation is the one chosen, with the patient's items added.
    const CRelatorios* escolhida = c->avaliacaoAtual;
    // The catalogue is searched only for an id other than the current one. With evaluation 7
    // current, id 7 keeps that object and id 9 is looked up in the project store.
    if (opcoes.contains(QStringLiteral("id")) && (!escolhida || escolhida->id != opcoes.value(QStringLiteral("id")).toInt()))
        escolhida = buscarPorId(c->dadosProjeto->getRelatorios(), opcoes.value(QStringLiteral("id")).toInt());
    janela->listarFatores(escolhida);
    janela->show();
    janela->raise();
    janela->activateWindow();
}

} // namespace

void registrarJanelasCefalometria()
{
    registrarJanela(QStringLiteral("frmPontos"), [](QWidget* pai, const QVariant&) {
        abrir<CfrmPontos>(pai, {"Pontos", "Filtros"});
    });
    registrarJanela(QStringLiteral("frmPontosCalculados"),
                    [](QWidget* pai, const QVariant&) { abrir<CfrmPontosCalculados>(pai, {"Pontos"}); });
    registrarJanela(QStringLiteral("frmRaca"), [](QWidget* pai, const QVariant&) { abrir<CFrmRaca>(pai, {"Raca"}); });
    registrarJanela(QStringLiteral("frmVariavel"),
                    [](QWidget* pai, const QVariant&) { abrir<CfrmVariavel>(pai, {"Variavel"}); });
    registrarJanela(QStringLiteral("frmFatores"), [](QWidget* pai, const QVariant& modo) {
        auto* janela = abrir<CfrmFatores>(pai, {"Fatores"});
        // The selection mode needs an open study; without one the same argument opens the ordinary
        // window.
        if (modo.toString() == QLatin1String("selecao") && CParametros::getInstancia()->controleExame)
            janela->modoSelecao();
    });
    registrarJanela(QStringLiteral("frmFatoresNormalidade"), [](QWidget* pai, const QVariant& fator) {
        auto* janela = abrir<CfrmFatoresNormalidade>(pai, {"FatoresNormalidade"});
        if (fator.isValid())
            janela->setaFator(fator.toInt());
    });
    registrarJanela(QStringLiteral("frmRelatorios"), abrirRelatorios);
    registrarJanela(QStringLiteral("frmRelatorioFatores"), abrirRelatorioFatores);
    registrarJanela(QStringLiteral("frmMedida"), [](QWidget* pai, const QVariant&) { abrir<CfrmMedida>(pai); });
    registrarJanela(QStringLiteral("frmSelMedida"),
                    [](QWidget* pai, const QVariant& ponto) { abrirSeletorMedida(pai, ponto); });
    // A missing argument becomes row -1, which the opener refuses with its message about selecting
    // a curve.
    registrarJanela(QStringLiteral("frmSalvarTemplate"),
                    [](QWidget* pai, const QVariant& linha) { abrirSalvarTemplate(pai, linha.isValid() ? linha.toInt() : -1); });
}
