// The measurement overlay's model: tool codes, dimension styles, the 5-pixel pick, Tab order,
// removal and the JSON list.
#include "EstudoVistas.h"
#include "persistence/CDesenho2d.h"
#include "persistence/CMedidaProp.h"
#include "views/CMedidas.h"

#include <vtkCamera.h>
#include <vtkInteractorObserver.h>
#include <vtkRenderer.h>

using Medidas = EstudoVistas;

TEST(MedidasTipos, ToolCodesGiveMeasurementTypes)
{
    const int casos[][2] = {{1, 3}, {4, 12}, {5, 4}, {6, 15}, {8, 2}, {15, 7}, {16, 17},
                            {14, 0}, {9, 0}, {2, 0}, {0, 0}, {-1, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(CMedidas::tipoMedida(c[0]), c[1]) << "tool " << c[0];
}

TEST_F(Medidas, DimensionsTakeTheStyleAndCycleItsColours)
{
    CMedidaProp estilo;
    estilo.cores = {0x112233, 0x445566};
    estilo.espLinha = 2.7;
    estilo.haste = 3;
    estilo.casas = 2;
    estilo.sufixo = "mm";
    estilo.lincar = true;
    estudo->estilo = &estilo;
    CMedidas* m = conjunto->medidas;
    m->cor = 0xABCDEF;

    const int esperadas[] = {0x112233, 0x445566, 0x112233};
    for (int cor : esperadas)
    {
        CDesenho2d* d = m->novaMedida(3);
        EXPECT_EQ(d, m->medidaAtual);
        EXPECT_EQ(d->cor, cor);
        EXPECT_EQ(d->tipo, 3);
        EXPECT_EQ(d->espessura, 2);
        EXPECT_DOUBLE_EQ(d->haste, 3);
        EXPECT_EQ(d->casasDecimais, 2);
        EXPECT_EQ(d->sufixo, "mm");
        EXPECT_TRUE(d->lincar);
        EXPECT_FLOAT_EQ(d->tamanhoFonte, 11.0f); // the style has no font size
    }
    EXPECT_EQ(m->indiceEstilo, 1);

    // An index past a shorter list starts again at its first colour.
    m->indiceEstilo = 5;
    EXPECT_EQ(m->novaMedida(3)->cor, 0x112233);

    // Without colours the overlay's colour stays and the index does not move.
    estilo.cores.clear();
    estilo.tamFonte = 14;
    m->indiceEstilo = 0;
    CDesenho2d* semCor = m->novaMedida(3);
    EXPECT_EQ(semCor->cor, 0xABCDEF);
    EXPECT_FLOAT_EQ(semCor->tamanhoFonte, 14.0f);
    EXPECT_EQ(m->indiceEstilo, 0);

    // A pin has haste 4 whatever the style; other types keep the record's defaults.
    EXPECT_DOUBLE_EQ(m->novaMedida(17)->haste, 4);
    CDesenho2d* linha = m->novaMedida(2);
    EXPECT_EQ(linha->cor, 0xABCDEF);
    EXPECT_DOUBLE_EQ(linha->haste, 0);
    EXPECT_EQ(m->medidas.size(), 7);
    estudo->estilo = nullptr;
}

// A measurement of the axial view with its first and second points `a` and `b`.
static CDesenho2d* medidaAxial(CMedidas* m, const double a[3], const double b[3], double corte, int fase = 0)
{
    m->novaMedida(2);
    m->setPontoInicial(a[0], a[1], a[2], 2, 3, corte);
    m->setPontoFinal(b[0], b[1], b[2]);
    m->medidaAtual->fase = fase;
    return m->medidaAtual;
}

TEST_F(Medidas, PickFindsHandlesWithinFivePixels)
{
    criarMpr();
    CCorte2d* axial = conjunto->getCorteAxial();
    conjunto->corteAtivo = axial;
    janelas[2]->Render();
    vtkRenderer* ren = axial->getRenderizador();
    const double corte = axial->getPosicao();
    // Millimetres per pixel of the view.
    const double mmPx = 2 * ren->GetActiveCamera()->GetParallelScale() / ren->GetSize()[1];
    CMedidas* m = conjunto->medidas;
    const double clique[3] = {40, 30, corte};
    const double longe[3] = {10, 10, corte};
    const double perto1[3] = {40 + 3 * mmPx, 30, corte};
    const double perto2[3] = {40, 30 - 2 * mmPx, corte};

    CDesenho2d* outra = medidaAxial(m, longe, longe, corte);
    CDesenho2d* ambas = medidaAxial(m, perto1, perto2, corte);
    m->pegarMedida(clique[0], clique[1], clique[2], 0, 3, corte);
    EXPECT_EQ(m->medidaAtual, ambas);
    EXPECT_EQ(m->pontaSelecionada, 2); // the second point wins over the first

    // 6 pixels off in y only: no match.
    ambas->x2 = 40;
    ambas->y2 = 30 + 6 * mmPx;
    ambas->x = ambas->y = 0;
    m->pegarMedida(clique[0], clique[1], clique[2], 0, 3, corte);
    EXPECT_EQ(m->medidaAtual, nullptr);
    EXPECT_EQ(m->pontaSelecionada, 0);
    m->setPontoFinal(1, 2, 3); // a drag after a failed pick changes nothing
    EXPECT_DOUBLE_EQ(outra->x2, longe[0]);
    EXPECT_DOUBLE_EQ(ambas->x2, 40);

    // The label point alone; another view or another slice is not searched.
    ambas->lnkX = 40 + mmPx;
    ambas->lnkY = 30;
    ambas->lnkZ = corte;
    m->pegarMedida(clique[0], clique[1], clique[2], 0, 3, corte);
    EXPECT_EQ(m->medidaAtual, ambas);
    EXPECT_EQ(m->pontaSelecionada, 3);
    m->pegarMedida(clique[0], clique[1], clique[2], 0, 1, corte);
    EXPECT_EQ(m->medidaAtual, nullptr);
    m->pegarMedida(clique[0], clique[1], clique[2], 0, 3, corte + 0.02);
    EXPECT_EQ(m->medidaAtual, nullptr);
}

TEST_F(Medidas, TabWalksTheVisibleItemsOfTheView)
{
    criarMpr();
    const double corte = conjunto->getCorteAxial()->getPosicao();
    CMedidas* m = conjunto->medidas;
    const double p[3] = {1, 1, corte};
    CDesenho2d* a = medidaAxial(m, p, p, corte);
    CDesenho2d* outraFatia = medidaAxial(m, p, p, corte + 0.5);
    CDesenho2d* b = medidaAxial(m, p, p, corte + 0.05);
    CDesenho2d* outroGrupo = medidaAxial(m, p, p, corte);
    outroGrupo->grupoVisivel = "2";
    CDesenho2d* c = medidaAxial(m, p, p, corte, 7);
    CDesenho2d* coronal = medidaAxial(m, p, p, corte);
    coronal->lado = 1;
    coronal->corte = conjunto->getCorteCoronal()->getPosicao();
    (void)outraFatia;

    m->medidaAtual = nullptr;
    m->selecionarProxima(3);
    EXPECT_EQ(m->medidaAtual, b); // no current item: the second candidate
    m->selecionarProxima(3);
    EXPECT_EQ(m->medidaAtual, c);
    m->selecionarProxima(3);
    EXPECT_EQ(m->medidaAtual, a); // after the last, the first
    m->medidaAtual = coronal;      // not a candidate: the first one
    m->selecionarProxima(3);
    EXPECT_EQ(m->medidaAtual, a);

    // Group 2 becomes visible.
    conjunto->grupoVisivel = 2;
    m->medidaAtual = b;
    m->selecionarProxima(3);
    EXPECT_EQ(m->medidaAtual, outroGrupo);
    conjunto->grupoVisivel = 0;

    // Another phase is current: the item of phase 7 is skipped while the phases are kept
    // apart; phase 0 items never are.
    estudo->faseAtual = 5;
    m->medidaAtual = b;
    m->selecionarProxima(3);
    EXPECT_EQ(m->medidaAtual, a);
    estudo->alternarMedidas_ = false;
    m->medidaAtual = b;
    m->selecionarProxima(3);
    EXPECT_EQ(m->medidaAtual, c);
    estudo->alternarMedidas_ = true;
    estudo->faseAtual = -1;

    // One candidate: it becomes current; none: nothing changes.
    m->selecionarProxima(1);
    EXPECT_EQ(m->medidaAtual, coronal);
    m->selecionarProxima(2);
    EXPECT_EQ(m->medidaAtual, coronal);
}

TEST_F(Medidas, RemovalActsOnlyOnTheGivenView)
{
    criarMpr();
    CMedidas* m = conjunto->medidas;
    EXPECT_TRUE(m->toJson().isEmpty());
    const double p[3] = {1, 1, 1};
    CDesenho2d* a1 = medidaAxial(m, p, p, 0);
    CDesenho2d* a2 = medidaAxial(m, p, p, 0);
    CDesenho2d* c1 = medidaAxial(m, p, p, 0);
    c1->lado = 1;

    m->medidaAtual = c1;
    m->removerMedida(3); // the current item is of the coronal view: nothing goes
    EXPECT_EQ(m->medidas.size(), 3);
    EXPECT_EQ(m->medidaAtual, nullptr);
    m->removerMedida(3); // no current item: the last axial item goes
    EXPECT_EQ(m->medidas.size(), 2);
    EXPECT_FALSE(m->medidas.contains(a2));
    EXPECT_EQ(m->medidaAtual, nullptr);

    // removerMedidaAtual uses the active view's type.
    conjunto->corteAtivo = conjunto->getCorteCoronal();
    m->medidaAtual = a1;
    m->removerMedidaAtual();
    EXPECT_EQ(m->medidas.size(), 2);
    m->removerMedidaAtual();
    EXPECT_EQ(m->medidas.size(), 1);
    EXPECT_EQ(m->medidas.first(), a1);

    const QJsonArray json = m->toJson();
    ASSERT_EQ(json.size(), 1);
    EXPECT_EQ(json[0].toObject().value("lado").toInt(), 3);
    m->limpar();
    EXPECT_TRUE(m->medidas.isEmpty());
    EXPECT_EQ(m->medidaAtual, nullptr);
}
