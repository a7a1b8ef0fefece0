// Fixture of the exam tests: a private data folder and ini file for the configuration, a
// scripted asker, and a fresh exam controller made current (as the main window does
// before it opens a study).
#pragma once

#include "CControleExame.h"
#include "CParametros.h"
#include "CodecNomesArquivo.h"
#include "GravacaoVolume.h"
#include "support/FakePerguntador.h"
#include "support/FakeProgressObserver.h"
#include "views/CConjuntoCortes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <memory>

class ExameTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // As the program does at start: names on disk that are not UTF-8 round-trip.
        instalarCodecNomesArquivo();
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
        ExameAberto::definir(nullptr);
        CParametros::getInstancia()->valores.clear();
    }

    // A new controller, current, with a recording progress observer.
    CControleExame* novoControle()
    {
        controle = std::make_unique<CControleExame>();
        ExameAberto::definir(controle.get());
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

    // A 40 x 20 red PNG with the given resolution, written through Qt.
    QString foto(const QString& nome, int pontosPorMetro = 3780)
    {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 0));
        img.setDotsPerMeterX(pontosPorMetro);
        img.setDotsPerMeterY(pontosPorMetro);
        const QString c = caminho(nome);
        EXPECT_TRUE(img.save(c, "PNG"));
        return c;
    }

    // Opens the volume file through the full opening path and attaches the coronal,
    // sagittal and axial views in off-screen windows, as the view windows do.
    void abrirComJanelas(const QString& arquivo, vtkImageData* volume)
    {
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), volume, 0));
        ASSERT_TRUE(abrir(arquivo)) << controle->erroLeitura.toStdString();
        ASSERT_NE(controle->conjuntoCortes, nullptr);
        for (int i = 0; i < 3; ++i) {
            janelas[i] = vtkSmartPointer<vtkRenderWindow>::New();
            janelas[i]->SetOffScreenRendering(1);
            janelas[i]->SetSize(64, 64);
            ASSERT_NE(controle->conjuntoCortes->criarCorte(janelas[i], i + 1), nullptr);
        }
    }

    QTemporaryDir pasta;
    FakePerguntador perguntador;
    std::unique_ptr<CControleExame> controle;
    vtkSmartPointer<FakeProgressObserver> observador;
    vtkSmartPointer<vtkRenderWindow> janelas[3];
};
