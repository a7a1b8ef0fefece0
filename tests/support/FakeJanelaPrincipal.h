// FakeJanelaPrincipal: a main window for tests that records every call it receives
// through IJanelaPrincipal / IEventListener as "name(arguments)" lines.
#pragma once

#include "IJanelaPrincipal.h"
#include "OuvinteVazio.h"

#include <QList>

#include <QString>
#include <QStringList>
#include <QWidget>

// Stands in for the main window by appending one line to `chamadas` for each notification
// overridden here, so a test can check both which calls came and in what order. Calls left to the
// base class, and janela(), leave no line.
class FakeJanelaPrincipal : public OuvinteVazio<IJanelaPrincipal>
{
public:
    QStringList chamadas;
    // Held by value, so a QApplication must exist before the fake is built, and the pointer
    // janela() returns dies with the fake.
    QWidget widget;
    QList<CAtor*> atoresAdicionados;   // the scene elements it heard of, in order

    QWidget* janela() override { return &widget; }
    // Answers 0 whatever the file.
    int podeExecutar(const QString& arquivo) override { chamadas << "podeExecutar(" + arquivo + ")"; return 0; }
    void atualizaFrmAngulacao() override { chamadas << "atualizaFrmAngulacao()"; }
    void desfazerAngulacaoGUI() override { chamadas << "desfazerAngulacaoGUI()"; }
    void menuFatiar3d(int lado) override { chamadas << QString("menuFatiar3d(%1)").arg(lado); }
    void updateCmbTamanho(int lado) override { chamadas << QString("updateCmbTamanho(%1)").arg(lado); }
    void showMessage(const QString& msg, const QString& controle, const QString& parametro) override
    {
        chamadas << "showMessage(" + msg + "," + controle + "," + parametro + ")";
    }
    void atorAdicionado(CAtor* ator) override
    {
        // The pointer is kept here, unowned, because the line in `chamadas` does not tell which
        // element came.
        atoresAdicionados << ator;
        chamadas << "atorAdicionado()";
    }
    void atualizaEstadoToolbar() override { chamadas << "atualizaEstadoToolbar()"; }
    using OuvinteVazio<IJanelaPrincipal>::setCursorCorte;
    // The using-declaration above keeps the base's overloads of this name visible, which this
    // override would otherwise hide.
    void setCursorCorte(int tipo, CCorte2d* corte) override
    {
        // Only the presence of `corte` is recorded: (2, nullptr) gives "setCursorCorte(2,null)".
        chamadas << QString("setCursorCorte(%1,%2)").arg(tipo).arg(corte ? "corte" : "null");
    }
    void objetoSelecionado(int tipo, int id) override { chamadas << QString("objetoSelecionado(%1,%2)").arg(tipo).arg(id); }
    void addLog(const QString& texto, int tipo) override { chamadas << QString("addLog(%1,%2)").arg(texto).arg(tipo); }
    void menuController(const QString& ch, const QString& parametros) override
    {
        chamadas << "menuController(" + ch + "," + parametros + ")";
    }
};
