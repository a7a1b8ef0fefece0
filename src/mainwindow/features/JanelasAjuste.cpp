/*
 * Fills the window registry with name and opener pairs, so that the main window can open these
 * dialogs by name without knowing their classes. Most openers just forward the parent; the
 * transfer-function editor is looked up among the parent's children first.
 */
#include "JanelasAjuste.h"

#include "CfrmConfig.h"
#include "CfrmHistograma.h"
#include "CfrmProporcao.h"
#include "DialogosPosicionamento.h"
#include "GaleriaFiltros.h"
#include "RegistroJanelas.h"
#include "frmAparelho.h"
#include "frmDisplay.h"

#include <QVariant>

void registrarJanelasAjuste()
{
    registrarJanela(QStringLiteral("config"), [](QWidget* pai, const QVariant&) { abrirConfiguracoes(pai); });
    registrarJanela(QStringLiteral("display"), [](QWidget* pai, const QVariant&) { abrirDisplay(pai); });
    registrarJanela(QStringLiteral("cadastroProp"), [](QWidget* pai, const QVariant&) { abrirProporcao(pai); });
    registrarJanela(QStringLiteral("aparelho"), [](QWidget* pai, const QVariant&) { abrirAparelho(pai); });
    registrarJanela(QStringLiteral("densidadeMedia"), [](QWidget*, const QVariant&) { abrirDensidadeMedia(); });
    // The preset gallery of the open study ("Galeria do Paciente", the view windows' button).
    registrarGaleriaFiltros();
    // The 3-D transfer-function editor: one window, brought forward when it is open.
    registrarJanela(QStringLiteral("frmHistograma"), [](QWidget* pai, const QVariant&) {
        // Without a parent there is nothing to search, so each call then creates another editor.
        auto* editor = pai ? pai->findChild<CfrmHistograma*>(QStringLiteral("frmHistograma")) : nullptr;
        if (!editor) {
            editor = new CfrmHistograma(pai);
            // Destroyed on closing, so a later search finds either an open editor or none, not a
            // hidden one.
            editor->setAttribute(Qt::WA_DeleteOnClose);
        }
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
}
