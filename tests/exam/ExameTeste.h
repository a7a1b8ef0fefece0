// Fixture of the exam tests: a private data folder and ini file for the configuration, a
// scripted asker, and a fresh exam controller made current (as the main window does
// before it opens a study).
#pragma once

#include "CControleExame.h"
#include "CParametros.h"
#include "support/FakePerguntador.h"
#include "support/FakeProgressObserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <memory>

class ExameTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        CParametros* p = CParametros::getInstancia();
        p->pastaDados = pasta.path() + "/dados/";
        p->arquivoIni = pasta.path() + "/Tavuko.ini";
        p->valores.clear();
        QDir().mkpath(p->pastaDados);
        novoControle();
    }
    void TearDown() override
    {
        controle.reset();
        CParametros::getInstancia()->controleExame = nullptr;
        CParametros::getInstancia()->valores.clear();
    }

    // A new controller, current, with a recording progress observer.
    CControleExame* novoControle()
    {
        controle = std::make_unique<CControleExame>();
        CParametros::getInstancia()->controleExame = controle.get();
        observador = vtkSmartPointer<FakeProgressObserver>::New();
        controle->setObservadorProgresso(observador);
        return controle.get();
    }

    bool abrir(const QString& caminho, int tipoExame = 0, int nivel = 0)
    {
        controle->tipoExame = tipoExame;
        const bool ok = controle->abrirExame(QFile::encodeName(caminho).constData(), nivel);
        // As the main window does after a complete open.
        if (ok)
            CParametros::getInstancia()->gravarValor("UltimoAberto", "", true);
        return ok;
    }

    QString caminho(const QString& nome) const { return pasta.path() + '/' + nome; }

    QTemporaryDir pasta;
    FakePerguntador perguntador;
    std::unique_ptr<CControleExame> controle;
    vtkSmartPointer<FakeProgressObserver> observador;
};
