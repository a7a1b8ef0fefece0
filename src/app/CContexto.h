// CContexto: the global application context gContexto.
//
// Code that has neither the main window nor the exam controller at hand (interactor
// styles, view-window builders, code-built tool dialogs, the report-page editor) reaches
// both through it, and a few calls are forwarded to the main window. It also keeps the
// cell in which the report-page editor remembers the print layout it opened last.
// GUI thread only.
#pragma once

#include "ExameAberto.h"

#include <QString>

class CControleExame;
class CCorte2d;
class CImpressao;
class IJanelaPrincipal;
class IServicosExame;

class CContexto
{
public:
    CContexto();

    IJanelaPrincipal* janelaPrincipal = nullptr;
    ControleExameAtual controleExame;   // the open study (ExameAberto); read only
    // A heap cell holding the print layout opened last (null at start); never freed.
    CImpressao** impressaoAtual = nullptr;

    void setJanelaPrincipal(IJanelaPrincipal* janela);
    // Makes the controller the open study: ExameAberto::definir.
    void setControle(CControleExame* controle);
    // The exam model's services for the surface commands (not owned).
    void setServicosExame(IServicosExame* servicos);

    // Forwarders to the main window (set by its constructor before any caller exists).
    void atualizaEstadoToolbar();
    void atualizaFrmAngulacao();
    void desfazerAngulacaoGUI();
    void menuFatiar3d(int lado);
    void setCursorCorte(int tipo, CCorte2d* corte);
    void updateCmbTamanho(int lado);

    // An action of a code-built tool dialog: "btnGerarPLY" and "btnGerarOBJ" build the
    // skull surface into the study folder; every name but "btnGerarOBJ" then reaches the
    // main window's command dispatcher.
    void processarAcao(const QString& nome, const QString& parametros);

private:
    IServicosExame* servicosExame = nullptr;
};

extern CContexto gContexto;

// Appends the line and a line feed to the text file (created when missing); silent on failure.
void anexarLinhaArquivo(const QString& caminho, const QString& linha);
