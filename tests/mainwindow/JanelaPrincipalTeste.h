// Fixture of the main window tests: one main window for the whole run (its nine view
// windows make it costly), built with a private data folder, a splash screen named
// "splash" and a scripted asker; a study (exam controller with a project folder) can be
// given to it and taken away.
#pragma once

#include "CControleExame.h"
#include "CParametros.h"
#include "VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "support/FakePerguntador.h"

#include <QDir>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class JanelaPrincipalTeste : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        pastaBase = new QTemporaryDir();
        CParametros* p = CParametros::getInstancia();
        p->pastaDados = pastaBase->path() + "/dados/";
        p->pastaBase = pastaBase->path();
        p->arquivoIni = pastaBase->path() + "/Tavuko.ini";
        p->nomeArquivos = "Tavuko";
        p->idioma = "pt-BR";
        QDir().mkpath(p->pastaDados + "filtros");
        QFile f2d(p->pastaDados + "filtros/Scanner A.f2d");
        f2d.open(QIODevice::WriteOnly);
        f2d.close();
        p->gravarValor("tryDownload", "N", false);
        VUXQuilm::abrirEndereco() = [](const QUrl&) {};
        // The video dialog is closed at once: nothing is recorded.
        VUXQuilm::dialogoVideo() = [](VUXQuilm::ValoresVideo*) { return false; };
        perguntador = new FakePerguntador();
        QPixmap figura(400, 200);
        figura.fill(Qt::darkGray);
        splash = new QSplashScreen(figura);
        splash->setObjectName("splash");
        janela = new VUXQuilm();
    }
    static void TearDownTestSuite()
    {
        janela->definirControleExame(nullptr);
        delete janela;
        janela = nullptr;
        delete splash;
        delete perguntador;
        delete pastaBase;
    }

protected:
    void TearDown() override { fecharEstudo(); }

    // Takes a study the window opened itself away and frees it (the window shows no study
    // afterwards).
    static void liberarEstudo(VUXQuilm* janela)
    {
        CControleExame* e = janela->controleExame;
        if (!e)
            return;
        if (e->conjuntoCortes)
            e->conjuntoCortes->removerRenderizadores();
        janela->definirControleExame(nullptr);
        delete e;
    }

    // A study as far as the shell sees it: an exam controller with a project folder.
    CControleExame* abrirEstudo()
    {
        pastaProjeto = std::make_unique<QTemporaryDir>();
        controle = std::make_unique<CControleExame>();
        controle->pastaProjeto = pastaProjeto->path();
        controle->pastaExame = pastaProjeto->path();
        janela->definirControleExame(controle.get());
        return controle.get();
    }
    void fecharEstudo()
    {
        janela->definirControleExame(nullptr);
        controle.reset();
    }

    static QTemporaryDir* pastaBase;
    static FakePerguntador* perguntador;
    static QSplashScreen* splash;
    static VUXQuilm* janela;
    std::unique_ptr<QTemporaryDir> pastaProjeto;
    std::unique_ptr<CControleExame> controle;
};
