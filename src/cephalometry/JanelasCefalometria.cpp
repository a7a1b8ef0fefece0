#include "JanelasCefalometria.h"

#include "CControleExame.h"
#include "CFrmRaca.h"
#include "CParametros.h"
#include "CfrmFatores.h"
#include "CfrmMedida.h"
#include "CfrmPontos.h"
#include "CfrmPontosCalculados.h"
#include "CfrmSalvarTemplate.h"
#include "CfrmVariavel.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"

#include <QCursor>

namespace {

// A registry window lives until it is closed; each opening builds a new one.
template <class J>
J* abrir(QWidget* pai, std::initializer_list<const char*> pastas = {})
{
    auto* janela = new J(pai);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    CParametros* p = CParametros::getInstancia();
    for (const char* pasta : pastas)
        p->criarPasta(p->caminhoDados(QLatin1String(pasta)));
    return janela;
}

void abrirSeletorMedida(QWidget* pai, bool noCursor)
{
    auto* seletor = pai ? pai->findChild<CfrmSelMedida*>(QStringLiteral("frmSelMedida")) : nullptr;
    if (seletor)
        seletor->carregaMedidas();
    else
        seletor = new CfrmSelMedida(pai);
    seletor->show();
    if (noCursor)
        seletor->move(QCursor::pos());
}

void abrirSalvarTemplate(QWidget* pai, int linha)
{
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c) {
        Perguntador::atual()->aviso(pai, QStringLiteral("Salvar Template"),
                                    textoIdioma(QStringLiteral("Abra um exame para salvar um elemento como template."),
                                                QStringLiteral("Open a study to save an element as a template.")));
        return;
    }
    if (CfrmSalvarTemplate::pernasElemento(c, linha) == 0) {
        Perguntador::atual()->aviso(pai, QStringLiteral("Salvar Template"),
                                    textoIdioma(QStringLiteral("Selecione na lista de elementos uma curva com pontos."),
                                                QStringLiteral("Select a curve with points in the element list.")));
        return;
    }
    CfrmSalvarTemplate dialogo(pai);
    dialogo.indiceElemento = linha;
    dialogo.setControlador();
    dialogo.exec();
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
        if (modo.toString() == QLatin1String("selecao") && CParametros::getInstancia()->controleExame)
            janela->modoSelecao();
    });
    registrarJanela(QStringLiteral("frmMedida"), [](QWidget* pai, const QVariant&) { abrir<CfrmMedida>(pai); });
    registrarJanela(QStringLiteral("frmSelMedida"),
                    [](QWidget* pai, const QVariant& noCursor) { abrirSeletorMedida(pai, noCursor.toBool()); });
    registrarJanela(QStringLiteral("frmSalvarTemplate"),
                    [](QWidget* pai, const QVariant& linha) { abrirSalvarTemplate(pai, linha.isValid() ? linha.toInt() : -1); });
}
