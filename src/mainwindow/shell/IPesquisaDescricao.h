// The description search window that the phase description dialog embeds, as the main
// window sees it. The reports library builds the window and registers its factory at
// start-up; without one (programs and tests of the shell alone) the dialog offers its own
// simple pickers.
#pragma once

#include "CDescricao.h"
#include "CRegiao.h"

#include <functional>

class CBuildPST;
class QTextEdit;
class QWidget;

class IPesquisaDescricao
{
public:
    virtual ~IPesquisaDescricao() = default;
    // The window itself, to be put into the dialog's layout (which takes it over).
    virtual QWidget* janelaPesquisa() = 0;
    // The text field that receives the chosen entry's text and dictated text.
    virtual void setDestino(QTextEdit* destino) = 0;
    // The last choices: the description (a typed text with no row clicked is its name)
    // and the region of the region box.
    virtual CDescricao descricaoEscolhida() const = 0;
    virtual CRegiao regiaoEscolhida() const = 0;
};

// Builds a search window over the data store `dados`, a child of `pai`.
using FabricaPesquisaDescricao = std::function<IPesquisaDescricao*(QWidget* pai, CBuildPST* dados)>;

// Registers (or, with an empty function, removes) the factory. GUI thread.
void registrarPesquisaDescricao(FabricaPesquisaDescricao fabrica);
// A new search window; null when no factory is registered.
IPesquisaDescricao* criarPesquisaDescricao(QWidget* pai, CBuildPST* dados);
