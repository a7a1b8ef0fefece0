// Fixture of the start window tests: the main window fixture (one main window for the
// whole run) with the start side's windows registered, a configured DICOM folder, the
// date format "dd/MM/yyyy", second studies opened in place and web addresses recorded.
#pragma once

#include "JanelaPrincipalTeste.h"

#include "CBuildPST.h"
#include "CRecentesPST.h"
#include "CfrmInicio.h"
#include "EstudosTeste.h"
#include "EsperaTeste.h"
#include "FuncoesJanela.h"
#include "JanelasPacientes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <functional>

class JanelaInicioTeste : public JanelaPrincipalTeste
{
public:
    static void SetUpTestSuite()
    {
        registrarJanelasPacientes();
        JanelaPrincipalTeste::SetUpTestSuite();
        CParametros* p = CParametros::getInstancia();
        p->formatoData = "dd/MM/yyyy";
        p->caminhoDicom = pastaBase->path() + "/DICOM";
        QDir().mkpath(p->caminhoDicom);
        p->gravarValor("NaoFechar", "S", false);
        VUXQuilm::abrirEndereco() = [](const QUrl& url) { enderecos << url; };
        VUXQuilm::reiniciarPrograma() = [] {};
    }

protected:
    void SetUp() override
    {
        perguntador->perguntas.clear();
        enderecos.clear();
        CRecentesPST* r = janela->build->getRecentes();
        while (r->size() > 0)
            r->remover(0);
    }
    void TearDown() override
    {
        // A test that failed half-way may have left its own asker gone and its study open.
        Perguntador::instalar(perguntador);
        if (QWidget* w = buscarInicio())
            w->hide();
        // A study the window opened itself is freed here; the one of abrirEstudo() belongs to
        // the fixture, which closes it (freeing it here too ended the run in a crash).
        if (janela->controleExame && janela->controleExame != controle.get()) {
            janela->controleExame->modificado = false;
            liberarEstudo(janela);
        }
        JanelaPrincipalTeste::TearDown();
    }

    // The start window as the main window's home button shows it. A window built here asks
    // the data server for messages by itself 2500 ms later (its "timerMensagens"): a test that
    // runs longer would see that request, its log line or its question among its own. The
    // poll of a window built here is stopped, unless the test is about it (pollDaJanela).
    static CfrmInicio* inicio()
    {
        const bool nova = buscarInicio() == nullptr;
        janela->menuController(QStringLiteral("btnHome"), QString());
        auto* j = qobject_cast<CfrmInicio*>(buscarInicio());
        if (nova && j && !pollDaJanela)
            if (QTimer* poll = j->findChild<QTimer*>(QStringLiteral("timerMensagens")))
                poll->stop();
        return j;
    }
    static QWidget* buscarInicio() { return buscarJanelaWidget(QStringLiteral("frmInicio")); }

    static inline QList<QUrl> enderecos;
    static inline bool pollDaJanela = false;
};
