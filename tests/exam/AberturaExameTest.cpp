// Opens a study through the exam controller's full opening path (scene, slice-view set,
// crop box) and renders its 3-D view and the three slice views off screen: each picture
// must show the volume, neither blank nor uniform. Uses the sample study when it was made
// (tools/make-sample.sh), else a generated CT-like series.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "ExameTeste.h"
#include "SerieDicomTeste.h"

#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "CListaAtores.h"

#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkWindowToImageFilter.h>

#include "support/CapturaJanela.h"

#include <cmath>

namespace
{
vtkSmartPointer<vtkRenderWindow> foraDaTela()
{
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetOffScreenRendering(1);
    j->SetSize(220, 220);
    return j;
}

QString pastaAmostra()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + "/.local/share";
    const QString pasta = base + "/tavuko/samples/Cranium";
    return QFileInfo::exists(pasta + "/IM0108.dcm") ? pasta : QString();
}
}

using AberturaExame = ExameTeste;

TEST_F(AberturaExame, StudyOpensIntoSceneAndSliceViewsThatShowTheVolume)
{
    QString dir = pastaAmostra();
    if (dir.isEmpty()) {
        SerieDicomTeste serie;
        serie.colunas = 64;
        serie.linhas = 64;
        serie.fatias = 40;
        serie.espacamentoLinha = serie.espacamentoColuna = 1.0;
        serie.dz = 1.0;
        serie.gerador = [](int x, int y, int z) {
            const double dx = (x - 31.5) / 26, dy = (y - 31.5) / 26, dz = (z - 19.5) / 16;
            const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
            return r < 1 ? (r > 0.8 ? 2500 : 1000 + (x * 7 + y * 3) % 300) : 0;
        };
        dir = caminho("ct");
        serie.escrever(dir);
    }
    ASSERT_TRUE(abrir(dir)) << controle->erroLeitura.toStdString();
    EXPECT_EQ(CParametros::getInstancia()->controleExame, controle.get());
    ASSERT_NE(controle->volume3d, nullptr);
    ASSERT_NE(controle->conjuntoCortes, nullptr);
    ASSERT_NE(controle->listaAtores, nullptr);
    EXPECT_EQ(controle->listaAtores->size(), 1);
    EXPECT_GT(controle->limites[5], 0.0);
    // The crop box holds the volume's bounds.
    const CCaixaRecorte* caixa = controle->conjuntoCortes->caixaRecorte;
    EXPECT_DOUBLE_EQ(caixa->x2, controle->limites[1]);
    EXPECT_DOUBLE_EQ(caixa->z2, controle->limites[5]);

    // What the view windows do when they attach.
    auto janela3d = foraDaTela();
    controle->volume3d->janela = janela3d;
    controle->volume3d->configurarFundo();
    double faixa[2];
    controle->getImagemAtual()->GetScalarRange(faixa);
    vtkNew<vtkColorTransferFunction> cor;
    cor->AddRGBPoint(faixa[0], 0, 0, 0);
    cor->AddRGBPoint(faixa[1], 1, 1, 0.9);
    vtkNew<vtkPiecewiseFunction> opacidade;
    opacidade->AddPoint(faixa[0], 0);
    opacidade->AddPoint(faixa[0] + 0.3 * (faixa[1] - faixa[0]), 0.05);
    opacidade->AddPoint(faixa[1], 0.9);
    controle->volume->GetProperty()->SetColor(cor);
    controle->volume->GetProperty()->SetScalarOpacity(opacidade);
    controle->volume3d->posicionarCamera('A', false);
    vtkSmartPointer<vtkRenderWindow> janelas[3];
    for (int i = 0; i < 3; ++i) {
        janelas[i] = foraDaTela();
        ASSERT_NE(controle->conjuntoCortes->criarCorte(janelas[i], i + 1), nullptr);
    }
    controle->renderizarTudo();

    // The 3-D view against the same view without the volume (its background is a gradient).
    EXPECT_GT(compararSemObjeto(janela3d, controle->volume).fracao, 0.05) << "3-D view";
    const char* nomes[3] = {"coronal", "sagittal", "axial"};
    for (int i = 0; i < 3; ++i) {
        const Figura f = analisar(janelas[i]);
        EXPECT_GT(f.fracaoDiferente, 0.05) << nomes[i];
        EXPECT_GT(f.amplitude, 40) << nomes[i];
    }
}

TEST_F(AberturaExame, UnreadableFolderLeavesNoSceneAndNoCurrentStudy)
{
    const QString dir = caminho("vazio");
    QDir().mkpath(dir);
    QFile f(dir + "/lixo.dcm");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a dicom file");
    f.close();
    EXPECT_FALSE(abrir(dir));
    EXPECT_FALSE(controle->erroLeitura.isEmpty());
    EXPECT_EQ(controle->volume3d, nullptr);
    EXPECT_EQ(controle->conjuntoCortes, nullptr);
    EXPECT_EQ(CParametros::getInstancia()->controleExame, nullptr);
}
