// The slice-view set: construction of its views, tools, shared settings, landmark cursor.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "EstudoVistas.h"
#include "app/CParametros.h"
#include "persistence/CFiltroCorte.h"
#include "persistence/CPontos.h"
#include "scene/CCaixaRecorte.h"
#include "views/CVUXDesenhos.h"

#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

using ConjuntoCortes = EstudoVistas;

TEST_F(ConjuntoCortes, ViewsStartAtTheVolumeCentre)
{
    criarMpr();
    // 80 x 64 x 48 voxels of 1 mm from 0: bounds 79, 63, 47.
    EXPECT_DOUBLE_EQ(estudo->limites()[1], 79);
    EXPECT_DOUBLE_EQ(estudo->limites()[3], 63);
    EXPECT_DOUBLE_EQ(estudo->limites()[5], 47);
    ASSERT_NE(conjunto->getCorteCoronal(), nullptr);
    ASSERT_NE(conjunto->getCorteSagital(), nullptr);
    ASSERT_NE(conjunto->getCorteAxial(), nullptr);
    double c[3];
    conjunto->getPosicaoCortes(c);
    EXPECT_DOUBLE_EQ(c[0], 40);
    EXPECT_DOUBLE_EQ(c[1], 32);
    EXPECT_DOUBLE_EQ(c[2], 24);
    // Every MPR plane goes through the centre point with its own normal.
    const double normais[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    CCorte2d* vistas[3] = {conjunto->getCorteCoronal(), conjunto->getCorteSagital(), conjunto->getCorteAxial()};
    for (int i = 0; i < 3; ++i)
    {
        double o[3], n[3];
        vistas[i]->getPlano()->GetOrigin(o);
        vistas[i]->getPlano()->GetNormal(n);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_DOUBLE_EQ(o[k], c[k]);
            EXPECT_DOUBLE_EQ(n[k], normais[i][k]);
        }
    }
    EXPECT_EQ(estudo->nomes, QStringList({"Coronal", textoIdioma("Sagital", "Sagittal"), "Axial"}));
    EXPECT_EQ(conjunto->getCortes().size(), 3);
    EXPECT_EQ(conjunto->getCorte(2), conjunto->getCorteSagital());
    EXPECT_EQ(conjunto->getCorte(9), nullptr);
}

// The element list names the views in the interface's language: under English the sagittal
// view's element is "Sagittal" (the other names are the same in both).
TEST_F(ConjuntoCortes, ViewNamesFollowTheInterfaceLanguage)
{
    CParametros* p = CParametros::getInstancia();
    const QString antes = p->idioma;
    p->idioma = "en-US";
    criarMpr();
    p->idioma = antes;
    EXPECT_EQ(estudo->nomes, QStringList({"Coronal", "Sagittal", "Axial"}));
}

TEST_F(ConjuntoCortes, ExtraCodesAndUnknownCodes)
{
    criarMpr();
    for (int codigo : {102, 4, 500, 0})
        EXPECT_EQ(conjunto->criarCorte(janelaForaDaTela(), codigo), nullptr) << codigo;
    EXPECT_EQ(conjunto->getCortes().size(), 3);

    auto j101 = janelaForaDaTela(), j203 = janelaForaDaTela(), j8 = janelaForaDaTela();
    CCorte2d* sorriso = conjunto->criarCorte(j101, 101);
    CCorte2d* axial3 = conjunto->criarCorte(j203, 203);
    CCorte2d* cortes = conjunto->criarCorte(j8, 8);
    // Code 101 is a coronal view placed at ceil(xmax/2) along its own axis.
    EXPECT_EQ(sorriso->getTipoBase(), 1);
    EXPECT_DOUBLE_EQ(sorriso->getPosicao(), 40);
    EXPECT_EQ(axial3->getTipoBase(), 3);
    EXPECT_DOUBLE_EQ(axial3->getPosicao(), 24);
    EXPECT_EQ(cortes->getTipoBase(), 8);
    EXPECT_EQ(conjunto->corteCortes, cortes);
    EXPECT_DOUBLE_EQ(cortes->getTamanhoEixo(), 400);
    // The cross-section view registers no name.
    EXPECT_EQ(estudo->nomes, QStringList({"Coronal", textoIdioma("Sagital", "Sagittal"), "Axial", "Coronal 2", "Axial 3"}));
    // Rendering everything skips the cross-section view and survives any count of views.
    conjunto->renderizarTodos();
}

TEST_F(ConjuntoCortes, RenderingFewViewsWorks)
{
    // A sagittal view alone (no coronal view yet): it is the set's only view and shows the
    // volume's middle slice.
    auto j = janelaForaDaTela();
    CCorte2d* sagital = conjunto->criarCorte(j, 2);
    ASSERT_NE(sagital, nullptr);
    EXPECT_EQ(conjunto->getCorteCoronal(), nullptr);
    EXPECT_EQ(conjunto->getCortes().size(), 1);
    conjunto->renderizarTodos();
    Figura f = analisar(j);
    EXPECT_GT(f.fracaoDiferente, 0.1) << "sagittal alone";
    EXPECT_GT(f.amplitude, 60) << "sagittal alone";
    double n[3];
    sagital->getPlano()->GetNormal(n);
    EXPECT_DOUBLE_EQ(n[0], 1);
    EXPECT_DOUBLE_EQ(sagital->getPlano()->GetOrigin()[0], 40);

    // An axial view joins: both render the volume, each through its own plane.
    auto j2 = janelaForaDaTela();
    CCorte2d* axial = conjunto->criarCorte(j2, 3);
    ASSERT_NE(axial, nullptr);
    EXPECT_EQ(conjunto->getCortes().size(), 2);
    conjunto->renderizarTodos();
    for (vtkRenderWindow* janela : {j.Get(), j2.Get()})
    {
        f = analisar(janela);
        EXPECT_GT(f.fracaoDiferente, 0.1);
        EXPECT_GT(f.amplitude, 60);
    }
    axial->getPlano()->GetNormal(n);
    EXPECT_DOUBLE_EQ(n[2], 1);
    EXPECT_DOUBLE_EQ(axial->getPlano()->GetOrigin()[2], 24);
}

TEST_F(ConjuntoCortes, ToolsReachEveryViewAndLandmarkToolNotifies)
{
    criarMpr();
    EXPECT_EQ(conjunto->getFerramenta(), 2);
    conjunto->indicePontoAtual = 57; // past the end of an empty catalogue
    conjunto->setFerramenta(6, false);
    for (CCorte2d* c : conjunto->getCortes())
        EXPECT_EQ(c->getFerramenta(), 6);
    ASSERT_EQ(estudo->pontosSelecionados.size(), 1u);
    EXPECT_EQ(estudo->pontosSelecionados[0], 57);

    conjunto->corteAtivo = conjunto->getCorteAxial();
    EXPECT_TRUE(conjunto->semCurvaAberta());
    conjunto->setFerramenta(4, false);
    EXPECT_FALSE(conjunto->semCurvaAberta());
    conjunto->prepararNovaCurva();
    EXPECT_TRUE(conjunto->semCurvaAberta());
}

TEST_F(ConjuntoCortes, FilterRecordRoundTripAndSharpeningRule)
{
    criarMpr();
    CFiltroCorte f;
    f.sharpen = 1;
    f.raio = 1.0;
    f.window = 4000;
    f.level = 900;
    f.ambiente = 0.4;
    f.difuso = 0.9;
    f.opacidade = 0.8;
    f.thickness = 3;
    conjunto->aplicarFiltroCorte(&f, true);
    // Amount 1 and radius 1 leave sharpening off.
    EXPECT_FALSE(conjunto->getCorteAxial()->isNitidezAtiva());
    std::unique_ptr<CFiltroCorte> lido(conjunto->getFiltroCorte());
    EXPECT_EQ(*lido, f);
    // Shared property: every volume view sees the same window.
    EXPECT_DOUBLE_EQ(conjunto->getCorteCoronal()->getPropriedade()->GetColorWindow(), 4000);
    EXPECT_DOUBLE_EQ(conjunto->getCorteSagital()->getMapper()->GetSlabThickness(), 3);

    f.sharpen = 3;
    f.raio = 2.5;
    conjunto->aplicarFiltroCorte(&f, true);
    EXPECT_TRUE(conjunto->getCorteSagital()->isNitidezAtiva());
}

TEST_F(ConjuntoCortes, CropBoxCentreAndSize)
{
    CCaixaRecorte caixa;
    caixa.x2 = 100;
    caixa.y2 = 80;
    caixa.z2 = 60;
    caixa.calcularCentroTamanho();
    EXPECT_DOUBLE_EQ(caixa.centroX, 50);
    EXPECT_DOUBLE_EQ(caixa.centroY, 40);
    EXPECT_DOUBLE_EQ(caixa.centroZ, 30);
    EXPECT_DOUBLE_EQ(caixa.tamanhoX, 100);
    EXPECT_DOUBLE_EQ(caixa.tamanhoY, 80);
    EXPECT_DOUBLE_EQ(caixa.tamanhoZ, 60);
    caixa.zerar();
    EXPECT_DOUBLE_EQ(caixa.x2, 0);
    EXPECT_DOUBLE_EQ(caixa.tamanhoZ, 0);
}

namespace
{
void adicionarPonto(FakeControleVistas& e, int id)
{
    auto p = std::make_unique<CPontos>();
    p->id = id;
    p->sigla = QByteArray("P") + QByteArray::number(id);
    e.catalogo.push_back(std::move(p));
}
}

TEST_F(ConjuntoCortes, LandmarkCursorSkipsMarkedLandmarks)
{
    for (int id : {11, 12, 13, 14})
        adicionarPonto(*estudo, id);
    estudo->marcados[11] = {5, 6, 7};
    estudo->marcados[12] = {10, -10, 0}; // coordinates that sum to zero: not marked
    estudo->marcados[13] = {0, 0, 0};    // at the origin: not marked
    conjunto->proximoPontoNaoMarcado();
    EXPECT_EQ(conjunto->indicePontoAtual, 1);
    EXPECT_EQ(conjunto->indiceDesenhoAtual, 1);
    ASSERT_NE(conjunto->pontoAtual, nullptr);
    EXPECT_EQ(conjunto->pontoAtual->id, 12);

    // A restriction list skips unmarked landmarks it does not name.
    estudo->restritos = {14};
    conjunto->indicePontoAtual = 0;
    conjunto->proximoPontoNaoMarcado();
    EXPECT_EQ(conjunto->pontoAtual->id, 14);

    // Everything marked: the index ends at the catalogue size, the landmark stays.
    estudo->restritos.clear();
    estudo->marcados[12] = {1, 1, 1};
    estudo->marcados[13] = {1, 1, 1};
    estudo->marcados[14] = {2, 2, 2};
    conjunto->indicePontoAtual = 0;
    conjunto->proximoPontoNaoMarcado();
    EXPECT_EQ(conjunto->indicePontoAtual, 4);
    EXPECT_EQ(conjunto->pontoAtual->id, 14);
}

TEST_F(ConjuntoCortes, MarkingLandmarksAndDeletingTheCurrentOne)
{
    criarMpr();
    for (int id : {21, 22})
        adicionarPonto(*estudo, id);
    conjunto->proximoPontoNaoMarcado();
    conjunto->setFerramenta(6, false);
    CVUXDesenhos* d = conjunto->getCorteAxial()->getDesenhos();
    const int proximo = d->marcarPonto(10, 20, 24, 6);
    ASSERT_EQ(estudo->itens.size(), 1u);
    EXPECT_EQ(estudo->itens[0].id, 21);
    EXPECT_EQ(estudo->itens[0].rotulo, "P21");
    EXPECT_EQ(estudo->itens[0].tipo, 6);
    EXPECT_EQ(estudo->itens[0].vista, 3);
    EXPECT_DOUBLE_EQ(estudo->itens[0].p2[1], 20);
    EXPECT_TRUE(estudo->modificado);
    // Landmark 21 is not in the fake's marked map, so the cursor stays until it is.
    EXPECT_EQ(proximo, 0);
    EXPECT_EQ(estudo->pontosSelecionados.back(), 0);
    EXPECT_EQ(d->indiceDesenho(21), 0);
    EXPECT_EQ(d->indiceDesenho(99), -1);

    conjunto->indiceDesenhoAtual = 0;
    conjunto->excluirDesenhoAtual();
    EXPECT_TRUE(estudo->itens.empty());
    EXPECT_EQ(conjunto->indiceDesenhoAtual, 0);
    EXPECT_EQ(estudo->toolbar, 1);
}

TEST_F(ConjuntoCortes, BackgroundAndMirrorReset)
{
    criarMpr();
    conjunto->setCorFundo(0.1, 0.2, 0.3);
    double fundo[3];
    conjunto->getCorteSagital()->getRenderizador()->GetBackground(fundo);
    EXPECT_DOUBLE_EQ(fundo[2], 0.3);
    conjunto->getCorteAxial()->espelhar(false);
    EXPECT_TRUE(conjunto->getCorteAxial()->isEspelhado());
    conjunto->limparEspelhamento();
    EXPECT_FALSE(conjunto->getCorteAxial()->isEspelhado());
}
