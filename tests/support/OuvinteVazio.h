// OuvinteVazio<Base>: every IEventListener operation with an empty body, so that a test
// listener overrides only the operations it watches. Base is IEventListener or an
// interface derived from it.
#pragma once

#include "IEventListener.h"

// Gives a test listener a full set of do-nothing callbacks, so that a class derived from it writes
// just the ones under test. The template parameter is the base class itself, so the same bodies
// serve IEventListener and an interface that extends it; operations such an interface adds stay
// for the test class to define. Because each body is marked override, an operation renamed or
// given another signature in Base stops the build here instead of leaving a stray method behind.
template <class Base>
class OuvinteVazio : public Base
{
public:
    void atorAdicionado(CAtor*) override {}
    void PontoSelecionado(int, int) override {}
    void objetoSelecionado(int, int) override {}
    void empilhaLog(QString*) override {}
    void addLog(const QString&, int) override {}
    void solicitaCalibragem(double) override {}
    void showMessage(const QString&, const QString&, const QString&) override {}
    void mensagemTrayIcon(const QString&, const QString&, const QString&) override {}
    void setVisualizacao(int) override {}
    void ativaPosicaoGUI(CFases*) override {}
    void objetoAdicionado(int, int) override {}
    void contextMenuVTK(int) override {}
    void addGaleria(const QString&) override {}
    void salvarImagemAtual(int) override {}
    // The queries must return something: the three visibility questions say false and getOption
    // says 0 whatever option is asked. A test that relies on another answer overrides them.
    bool isPanVisible() override { return false; }
    bool is3dVisible() override { return false; }
    bool isCortesVisible() override { return false; }
    void setCursorCorte(int, CCorte2d*) override {}
    void setCursorCorte(int) override {}
    void trocaCorHistograma() override {}
    void disparaAcao(int) override {}
    void novoExibirPan(int) override {}
    void duploClick(int) override {}
    void atualizaSBR() override {}
    void alternaTipoFiltro(int) override {}
    void atualizaWL() override {}
    void setContainer(int) override {}
    void reabrir(const char*) override {}
    void fechaProgresso() override {}
    int getOption(int) override { return 0; }
    void ligarRastreamento() override {}
    void atualizaEstadoToolbar() override {}
    void setDisposicao(int) override {}
    void setFerramentaDescricao(CDescricao*, CRegiao*) override {}
    void atualizaCameraRealistic() override {}
    void menuController(const QString&, const QString&) override {}
    void teclaVTK(int, int) override {}
};
