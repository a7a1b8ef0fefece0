/*
 * Gives code without a main window pointer one global object to call, and passes those calls to
 * the registered window, dropping them while none is registered. The open study is not stored
 * here: setControle hands it to ExameAberto, and controleExame reads it from there. processarAcao
 * does work of its own, exporting a surface before, or instead of, forwarding the command.
 * anexarLinhaArquivo stands apart and shares no state with the context.
 */
#include "CContexto.h"
#include "ArquivoMantido.h"

#include "IJanelaPrincipal.h"
#include "IServicosExame.h"

#include <QFile>

CContexto gContexto;

CContexto::CContexto()
    : impressaoAtual(new CImpressao*(nullptr))
{
}

void CContexto::setJanelaPrincipal(IJanelaPrincipal* janela)
{
    janelaPrincipal = janela;
}

void CContexto::setControle(CControleExame* controle)
{
    ExameAberto::definir(controle);
}

void CContexto::setServicosExame(IServicosExame* servicos)
{
    servicosExame = servicos;
}

void CContexto::atualizaEstadoToolbar()
{
    if (janelaPrincipal)
        janelaPrincipal->atualizaEstadoToolbar();
}

void CContexto::atualizaFrmAngulacao()
{
    if (janelaPrincipal)
        janelaPrincipal->atualizaFrmAngulacao();
}

void CContexto::desfazerAngulacaoGUI()
{
    if (janelaPrincipal)
        janelaPrincipal->desfazerAngulacaoGUI();
}

void CContexto::menuFatiar3d(int lado)
{
    if (janelaPrincipal)
        janelaPrincipal->menuFatiar3d(lado);
}

void CContexto::setCursorCorte(int tipo, CCorte2d* corte)
{
    if (janelaPrincipal)
        janelaPrincipal->setCursorCorte(tipo, corte);
}

void CContexto::updateCmbTamanho(int lado)
{
    if (janelaPrincipal)
        janelaPrincipal->updateCmbTamanho(lado);
}

void CContexto::processarAcao(const QString& nome, const QString& parametros)
{
    const bool ply = nome == QLatin1String("btnGerarPLY");
    const bool obj = nome == QLatin1String("btnGerarOBJ");
    // Without an open study there is no volume to build a surface from.
    if ((ply || obj) && controleExame && servicosExame) {
        const QString arquivo = servicosExame->pastaEstudo(controleExame)
                                + (ply ? QStringLiteral("/Cranio.ply") : QStringLiteral("/Cranio.obj"));
        servicosExame->exportarSuperficie(controleExame, arquivo, 400.0f);
    }
    // Returns even when the export was skipped for want of a study or of the services, so
    // btnGerarOBJ never reaches the main window. btnGerarPLY does both: it exports and is then
    // forwarded.
    if (obj)
        return;
    if (janelaPrincipal)
        janelaPrincipal->menuController(nome, parametros);
}

void anexarLinhaArquivo(const QString& caminho, const QString& linha)
{
    // Appended only to a regular file (or a new one): never to a FIFO, a device or through a
    // dangling link.
    QFile arquivo(caminho);
    if (!abrirAnexoRegular(arquivo))
        return;
    arquivo.write(linha.toLocal8Bit());
    arquivo.write("\n");
    arquivo.close();
}
