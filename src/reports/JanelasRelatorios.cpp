#include "JanelasRelatorios.h"

#include "CConjuntoCortes.h"
#include "CControleExame.h"
#include "CfrmEditor.h"
#include "CfrmGravador.h"
#include "CfrmPesquisaDescricao.h"
#include "IPesquisaDescricao.h"
#include "CfrmLaudoDinamico.h"
#include "CfrmSlides.h"
#include "RegistroJanelas.h"
#include "frmConverterLote.h"
#include "frmCortes.h"

#include <QVariant>

void registrarJanelasRelatorios()
{
    registrarLaudoDinamico();
    registrarJanela(QStringLiteral("frmGravador"), [](QWidget* pai, const QVariant&) {
        // Each opening a new window, a child of the main window; closing only hides it.
        auto* janela = new CfrmGravador(pai);
        janela->setWindowFlag(Qt::Window);
        janela->show();
    });
    registrarJanela(QStringLiteral("frmSlides"), [](QWidget* pai, const QVariant& argumento) {
        // Over the main window, which keeps no pointer to it; "removeAba" opens it for the
        // outputs only.
        auto* janela = new CfrmSlides(pai);
        janela->setWindowFlag(Qt::Window);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        if (argumento.toString() == QLatin1String("removeAba"))
            janela->removeAba();
        janela->show();
    });
    registrarJanela(QStringLiteral("frmConverterLote"), [](QWidget*, const QVariant&) {
        auto* janela = new frmConverterLote(QStringLiteral("Converter"));
        janela->show();
    });
    // The description search window of the main window's phase description dialog.
    registrarPesquisaDescricao(
        [](QWidget* pai, CBuildPST* dados) -> IPesquisaDescricao* { return new CfrmPesquisaDescricao(pai, dados); });
    registrarJanela(QStringLiteral("frmCortes"), [](QWidget* pai, const QVariant&) {
        // A new window at each command, over the open study; closing it hides it.
        CControleExame* exame = CControleExame::atual();
        if (!exame || !exame->conjuntoCortes)
            return;
        exame->conjuntoCortes->emLote = false;
        auto* janela = new frmCortes(pai);
        janela->setWindowFlag(Qt::Window);
        janela->show();
    });
    registrarJanela(QStringLiteral("frmEditor"), [](QWidget* pai, const QVariant& caminho) {
        abrirEditorRelatorio(caminho.toString(), pai);
    });
}
