// The dispatcher's view, output and element commands on an open study: the crop toggle,
// the 3-D clipping planes, the video recording, the canal export and the threshold surface.
#include "JanelaPrincipalTeste.h"

#include "CAtor.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CTemplate.h"
#include "GravacaoVolume.h"
#include "Ui_VUXQuilm.h"
#include "vuxVideo.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QToolButton>

#include <vtkImageData.h>
#include <vtkPlane.h>
#include <QDir>
#include <QFile>

#include <vtkPlaneCollection.h>
#include <vtkPolyData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkXMLPolyDataReader.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkImageData> volumeCubo()
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(32, 32, 24);
    img->SetSpacing(1, 1, 1);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int i = 0; i < 32 * 32 * 24; ++i)
        p[i] = short((i % 32) > 8 && (i % 32) < 24 ? 2000 : -500);
    return img;
}

} // namespace

class ComandosFamilias : public JanelaPrincipalTeste
{
protected:
    // A volume study opened through the exam controller, its 3-D and slice windows attached.
    CControleExame* abrirVolume()
    {
        pastaProjeto = std::make_unique<QTemporaryDir>();
        controle = std::make_unique<CControleExame>();
        ExameAberto::definir(controle.get());
        const QString arquivo = pastaProjeto->path() + "/vol.dvux";
        EXPECT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), volumeCubo(), 0));
        EXPECT_TRUE(controle->abrirExame(QFile::encodeName(arquivo).constData(), 0));
        janela->definirControleExame(controle.get());
        for (int t : {0, 1, 2, 3})
            if (CFormBuilder* b = janela->janelaDoTipo(t))
                b->conectarExame();
        return controle.get();
    }

    // A curve element of three points named `nome`, shown on a row of lstAtores.
    CAtor* curva(const QString& nome)
    {
        auto* e = new CAtor;
        *e->nome = nome;
        e->lado = 3;
        curvas.emplace_back(std::make_unique<CTemplate>());
        e->curva = curvas.back().get();
        e->curva->adicionarItem(0, 5, 6, 7);
        e->curva->adicionarItem(0, 15, 16, 7);
        e->curva->adicionarItem(0, 25, 6, 7);
        controle->listaAtores->adicionar(e);
        while (janela->ui->lstAtores->count() < controle->listaAtores->size())
            janela->ui->lstAtores->addItem(nome);
        janela->ui->lstAtores->setCurrentRow(controle->listaAtores->size() - 1);
        return e;
    }

    void TearDown() override
    {
        janela->ui->lstAtores->clear();
        JanelaPrincipalTeste::TearDown();
        curvas.clear();
        VUXQuilm::dialogoVideo() = [](VUXQuilm::ValoresVideo*) { return false; };
    }

    std::vector<std::unique_ptr<CTemplate>> curvas;
};

TEST_F(ComandosFamilias, BtnCortarDuasVezesSemAtualizarAToolbar)
{
    CControleExame* c = abrirEstudo();
    const bool inicial = c->fatiado;
    // The toolbar refresh unchecks btnCortar (no 3-D crop tool): it stays as set here.
    janela->ui->btnCortar->setChecked(true);
    janela->menuController("btnCortar", QString());
    EXPECT_NE(c->fatiado, inicial);
    janela->menuController("btnCortar", QString());
    EXPECT_EQ(c->fatiado, inicial);
    EXPECT_TRUE(janela->ui->btnCortar->isChecked());
    // actionCortar refreshes the tool buttons each time; turning the crop off ends the slab.
    c->eixoFatia = 3;
    janela->menuController("actionCortar", QString());
    EXPECT_FALSE(janela->ui->btnCortar->isChecked());
    janela->menuController("actionCortar", QString());
    EXPECT_EQ(c->fatiado, inicial);
    EXPECT_EQ(c->eixoFatia, 0);
}

// Edit > Undo 3d clipping > All undoes every 3-D crop: the crop box goes too (and stays off
// when it was off).
TEST_F(ComandosFamilias, DesfazerTodosOsRecortesTiraACaixa)
{
    CControleExame* c = abrirVolume();
    ASSERT_NE(c->volume3d, nullptr);
    janela->ui->actionCortar->trigger();
    ASSERT_TRUE(c->fatiado);
    janela->ui->actionDesfazer_recorte_3d_Todos->trigger();
    EXPECT_FALSE(c->fatiado) << "the crop box is left";
    EXPECT_EQ(c->eixoFatia, 0);
    janela->ui->actionDesfazer_recorte_3d_Todos->trigger();
    EXPECT_FALSE(c->fatiado);
}

TEST_F(ComandosFamilias, PlanosDeRecorte3dOpostosPelaFatiaAxial)
{
    CControleExame* c = abrirVolume();
    ASSERT_NE(c->mapperVolume, nullptr);
    janela->menuController("mnuRecorteBB", QString());
    janela->menuController("mnuRecorteCC", QString());
    vtkPlaneCollection* planos = c->mapperVolume->GetClippingPlanes();
    ASSERT_NE(planos, nullptr);
    ASSERT_EQ(planos->GetNumberOfItems(), 2);
    double n1[3], n2[3], o1[3], o2[3];
    planos->GetItem(0)->GetNormal(n1);
    planos->GetItem(1)->GetNormal(n2);
    planos->GetItem(0)->GetOrigin(o1);
    planos->GetItem(1)->GetOrigin(o2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(n1[i], -n2[i], 1e-9);
        EXPECT_NEAR(o1[i], o2[i], 1e-9);
    }
    // Through the axial slice: the normal is along z.
    EXPECT_NEAR(std::abs(n1[2]), 1.0, 1e-9);
    janela->menuController("mnuRecorteAA", QString());
    EXPECT_EQ(c->mapperVolume->GetClippingPlanes()->GetNumberOfItems(), 0);
}

TEST_F(ComandosFamilias, VideoUsaODialogoSoQuandoAceito)
{
    CControleExame* c = abrirEstudo();
    CParametros* p = CParametros::getInstancia();
    struct Caso
    {
        int angulo;
        int passado;
    };
    for (const Caso& caso : {Caso{360, 180}, Caso{-5, -2}}) {
        // A copy: the dialog stays installed after the loop, when the case is gone.
        VUXQuilm::dialogoVideo() = [caso](VUXQuilm::ValoresVideo* v) {
            v->angulo = caso.angulo;
            v->quadros = 1;
            return true;
        };
        perguntador->perguntas.clear();
        janela->menuController("actionAVI", QString());
        EXPECT_EQ(c->gravadorVideo->angle, caso.passado);
        // The user is told where the video went (or that it was not written there).
        ASSERT_FALSE(perguntador->textos().isEmpty());
        EXPECT_TRUE(perguntador->textos().last().contains(c->pastaProjeto)) << perguntador->textos().last().toStdString();
    }
    // An empty list of video filters replays the default presets that exist, in order;
    // without preset files, the one built into the program (no "Filter not found").
    EXPECT_EQ(c->gravadorVideo->filters, QStringList{":/img/img/FLT020.flt"});
    const QString pasta = p->caminhoDados("filtros/");
    QDir().mkpath(pasta);
    for (const char* nome : {"FLT015.flt", "FLT020.flt"}) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\n300 1 1 1 0.5 0\n1\n300 1 0.5 0\n0\n");
    }
    c->limparFiltrosVideo();
    janela->menuController("actionAVI", QString());
    EXPECT_EQ(c->gravadorVideo->filters, QStringList({pasta + "FLT015.flt", pasta + "FLT020.flt"}));
    for (const char* nome : {"FLT015.flt", "FLT020.flt"})
        QFile::remove(pasta + nome);
    EXPECT_EQ(QFileInfo(c->gravadorVideo->fileName).fileName(), "Video.avi");

    // Closing the dialog records nothing.
    c->gravadorVideo->angle = 7;
    c->limparFiltrosVideo();
    VUXQuilm::dialogoVideo() = [](VUXQuilm::ValoresVideo* v) {
        v->angulo = 90;
        return false;
    };
    janela->menuController("actionMP4", QString());
    EXPECT_EQ(c->gravadorVideo->angle, 7);
    EXPECT_TRUE(c->gravadorVideo->filters.isEmpty());
}

TEST_F(ComandosFamilias, CanalExportadoComoPolydataDeNomeSeguro)
{
    CControleExame* c = abrirEstudo();
    curva("../canal/dir");
    janela->menuController("pExportarSTL", QString());
    // The element's name is one file-name component inside the project folder.
    const QString arquivo = c->pastaProjeto + "/___canal_dir_curval.pd";
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_FALSE(QFileInfo::exists(c->pastaProjeto + "/../canal"));
    vtkNew<vtkXMLPolyDataReader> leitor;
    leitor->SetFileName(QFile::encodeName(arquivo).constData());
    leitor->Update();
    ASSERT_NE(leitor->GetOutput(), nullptr);
    // The curve sampled at 2000 steps (both ends kept).
    EXPECT_GE(leitor->GetOutput()->GetNumberOfPoints(), 2000);
    EXPECT_EQ(leitor->GetOutput()->GetNumberOfLines(), 1);
}

TEST_F(ComandosFamilias, SetThresholdDuasVezesAcrescentaFromDicomUmaVez)
{
    CControleExame* c = abrirEstudo();
    ASSERT_NE(c->listaAtores, nullptr);
    const int antes = c->listaAtores->size();
    janela->menuController("setThreshold", "300;3000;1;0;60");
    janela->menuController("setThreshold", "300;3000;1;0;60");
    ASSERT_EQ(c->listaAtores->size(), antes + 1);
    EXPECT_EQ(*c->listaAtores->last()->nome, "fromDicom");
}
