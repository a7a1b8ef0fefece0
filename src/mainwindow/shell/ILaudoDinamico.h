// ILaudoDinamico: what the main window asks of its dynamic report panel.
//
// The panel belongs to the reports, a layer above the shell; the reports register a
// factory at start-up (registrarFabricaLaudoDinamico) and the main window creates its one
// panel through criarLaudoDinamico. Without a registered factory the window has no panel
// and the report page stays empty. GUI thread only.
#pragma once

#include <QString>

#include <functional>

class QWidget;

class ILaudoDinamico
{
public:
    virtual ~ILaudoDinamico() = default;

    // The panel's widget, to be put into the report page's layout.
    virtual QWidget* widget() = 0;
    // Refills the item table; with `reiniciarDetalhes` the details table keeps only its
    // header row (a study opened, a phase added).
    virtual void atualizarLaudo(bool reiniciarDetalhes) = 0;
    // Type-ahead from the item table's current row down (Alt+F3).
    virtual void procurarItem(const QString& texto) = 0;
    // Stores the current view state in the item or detail clicked last (view key 77).
    virtual void usarAtualContexto() = 0;
    // New report item under the report root (actionNovo_Item_New_Item).
    virtual void btnNovoAchadoClick() = 0;
    // New detail under the selected item (actionNovo_Detalhe_New_Detail).
    virtual void selecionaItemAtual() = 0;
};

using FabricaLaudoDinamico = std::function<ILaudoDinamico*(QWidget* pai)>;

// Registers (or, with an empty function, removes) the factory of the panel.
void registrarFabricaLaudoDinamico(FabricaLaudoDinamico fabrica);
// A new panel with parent `pai`; null when no factory is registered.
ILaudoDinamico* criarLaudoDinamico(QWidget* pai);
