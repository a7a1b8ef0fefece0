// A study with a real landmark, factor and evaluation catalogue in the data folder (written
// by the record writers), opened along the program's path with its slice views: landmarks
// marked through the slice views, a calculated landmark, factors computed through the
// controller, the computed-factor table and the developer probe, each against the geometric
// truth; element operations, angulation of curves and oblique records, and a reopen that
// keeps the oblique angles and the slice-view settings.
#include "CaminhosTeste.h"
#include "ExameTeste.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CConfigPlano.h"
#include "CProjeto.h"
#include "CCalculoCefalometrico.h"
#include "CDesenho.h"
#include "CFatores.h"
#include "CFases.h"
#include "CFatoresPST.h"
#include "CFiltro3d.h"
#include "CFPoint.h"
#include "CFColorPoint.h"
#include "CItemTemplate.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CObliquo.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosDetalhePST.h"
#include "CRelatoriosPST.h"
#include "CTemplate.h"
#include "CTemplatePST.h"
#include "GravacaoVolume.h"
#include "IPainelPanoramico.h"
#include "support/FakeJanelaPrincipal.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <cmath>

namespace {

// Landmark ids of the catalogue.
enum { S = 1, N = 2, X = 3, P = 4, MEDIO = 5, INDEFINIDO = 99 };
// Factor ids.
enum { P_MEDIO = 10, S_N = 11, PLANO_SNX = 12, P_PLANO = 13, ARCO = 14, P_INDEFINIDO = 15 };
// Lines, two angles between them and their difference (as ANB is SNA - SNB).
enum { L_SN = 16, L_NX = 17, L_NP = 18, A_SNX = 19, A_SNP = 20, ANB = 21 };
constexpr int AVALIACAO = 7;

vtkSmartPointer<vtkImageData> volume()
{
    // 25^3 voxels of 4 mm: 0..96 mm on every axis.
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(25, 25, 25);
    img->SetSpacing(4, 4, 4);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(img->GetScalarPointer());
    for (vtkIdType i = 0; i < img->GetNumberOfPoints(); ++i)
        v[i] = short((i * 7) % 2500);
    return img;
}

// The panoramic pane as the views manager would set it (the manager is not built here):
// only its sharpening values matter to the plan file.
class PainelComNitidez : public IPainelPanoramico
{
public:
    void projetarNaCurva(const double p[3], double r[3]) override { r[0] = p[0], r[1] = p[1], r[2] = p[2]; }
    vtkRenderer* getRenderer() override { return renderer; }
    void renderizar() override {}
    bool nitidezPainel(int painel, int* ligada, int* quantidade, double* raio) override
    {
        *ligada = 1;
        *quantidade = painel == 0 ? 4 : 6;
        *raio = painel == 0 ? 1.5 : 3.5;
        return true;
    }
    vtkNew<vtkRenderer> renderer;
};

class CatalogoEstudo : public ExameTeste
{
protected:
    void SetUp() override
    {
        ExameTeste::SetUp();
        // The data folder where the probe finds it too: TAVUKO_BASE + "/3d/".
        CParametros::getInstancia()->pastaDados = caminho("base/3d/");
        for (const char* pasta : {"Pontos", "Fatores", "Relatorios", "templates"})
            QDir().mkpath(caminho("base/3d/") + pasta);
        escreverCatalogo();
    }

    static void ponto(int id, const char* nome, int sequencia, int tipoCalculo = -1, int f1 = 0, int f2 = 0)
    {
        CPontos p;
        p.id = id;
        p.nome = nome;
        p.sigla = QByteArray(nome).left(3);
        p.sequencia = sequencia;
        p.grupo = 2;
        if (tipoCalculo >= 0) {
            p.tipo = 1;
            p.tipoCalculo = tipoCalculo;
            p.pontoF1 = f1;
            p.pontoF2 = f2;
        }
        ASSERT_TRUE(CPontosPST(nullptr).salvarArquivo(QString("%1.pto").arg(id), p));
    }
    static void fator(int id, const char* nome, int tipoCalculo, int p1, int p2, int p3 = 0, int f1 = 0,
                      const char* texto = "", int f2 = 0)
    {
        CFatores f;
        f.id = id;
        f.nome = nome;
        f.tipoCalculo = tipoCalculo;
        f.ponto1 = p1;
        f.ponto2 = p2;
        f.ponto3 = p3;
        f.fator1 = f1;
        f.fator2 = f2;
        f.texto = texto;
        ASSERT_TRUE(CFatoresPST(CFatoresPST::Vazio).salvarArquivo(QString("%1.ftr").arg(id), f));
    }

    void escreverCatalogo()
    {
        ponto(S, "Sela", 1);
        ponto(N, "Nasio", 2);
        ponto(X, "Xis", 3);
        ponto(P, "Pogonio", 4);
        ponto(MEDIO, "Medio SN", 5, 1, S, N);   // the midpoint of S-N
        fator(P_MEDIO, "P-Medio", 5, P, MEDIO);
        fator(S_N, "S-N", 5, S, N);
        fator(PLANO_SNX, "Plano SNX", 19, S, N, X);
        fator(P_PLANO, "P-Plano", 20, P, 0, 0, PLANO_SNX);
        fator(ARCO, "Arco", 38, 0, 0, 0, 0, "arco");
        fator(P_INDEFINIDO, "P-Indefinido", 5, P, INDEFINIDO);
        fator(L_SN, "Linha SN", 0, S, N);
        fator(L_NX, "Linha NX", 0, N, X);
        fator(L_NP, "Linha NP", 0, N, P);
        fator(A_SNX, "SNX", 7, 0, 0, 0, L_SN, "", L_NX);
        fator(A_SNP, "SNP", 7, 0, 0, 0, L_SN, "", L_NP);
        fator(ANB, "ANB", 9, 0, 0, 0, A_SNX, "", A_SNP);

        CRelatorios r;
        r.id = AVALIACAO;
        r.nome = "Teste";
        for (int f : {int(P_MEDIO), int(S_N), int(P_PLANO), int(ARCO), int(P_INDEFINIDO), 0, int(ANB)}) {
            auto* item = new CRelatoriosDetalhe;
            item->fator = f;
            item->tipo = 1;
            if (f == 0) {   // the row of the calculated landmark
                item->ponto = MEDIO;
                item->mostraNomePonto = true;
            }
            r.detalhes->append(item);
        }
        ASSERT_TRUE(CRelatoriosPST().salvarArquivo(QString("%1.rel").arg(AVALIACAO), r));
    }

    // Opens "estudo/vol.dvux" (written once) with the 3-D window and the coronal, sagittal
    // and axial windows, the recording main window as listener.
    void abrirEstudo()
    {
        const QString arquivo = caminho("estudo/vol.dvux");
        if (!QFile::exists(arquivo)) {
            QDir().mkpath(caminho("estudo"));
            ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), volume(), 0));
        }
        controle->ouvinte = &ouvinte;
        controle->criarListaAtores(&ouvinte);
        ASSERT_TRUE(abrir(arquivo)) << controle->erroLeitura.toStdString();
        ASSERT_NE(controle->conjuntoCortes, nullptr);
        janela3d = vtkSmartPointer<vtkRenderWindow>::New();
        janela3d->SetOffScreenRendering(1);
        janela3d->SetSize(64, 64);
        janela3d->AddRenderer(controle->volume3d->renderer);
        controle->volume3d->janela = janela3d;
        for (int i = 0; i < 3; ++i) {
            janelas[i] = vtkSmartPointer<vtkRenderWindow>::New();
            janelas[i]->SetOffScreenRendering(1);
            janelas[i]->SetSize(64, 64);
            ASSERT_NE(controle->conjuntoCortes->criarCorte(janelas[i], i + 1), nullptr);
        }
    }

    // Marks S, N, X and P in the axial view with the landmark tool, as a user clicks them
    // in the order of the point grid.
    void marcarNasVistas()
    {
        CConjuntoCortes* conjunto = controle->conjuntoCortes;
        conjunto->setFerramenta(6, false);
        conjunto->indicePontoAtual = 0;
        conjunto->proximoPontoNaoMarcado();
        ASSERT_NE(conjunto->pontoAtual, nullptr);
        ASSERT_EQ(conjunto->pontoAtual->id, S);
        CCorte2d* axial = conjunto->getCorteAxial();
        axial->marcarPonto(20, 40, 50, 6);
        axial->marcarPonto(80, 40, 50, 6);
        axial->marcarPonto(50, 40, 90, 6);
        axial->marcarPonto(50, 70, 50, 6);
    }

    CDesenho* item(int id)
    {
        for (CDesenho* d : controle->pontosMarcados->desenhos)
            if (d->tipo == 6 && d->id == id)
                return d;
        return nullptr;
    }
    CFatores* def(int id) { return controle->calculoCefalometrico()->definicaoFator(id); }
    double valor(int id, bool* calculado = nullptr)
    {
        CFatores* f = def(id);
        EXPECT_NE(f, nullptr) << id;
        return f ? controle->calcularFator(f, calculado) : 0.0;
    }
    CRelatorios* avaliacao()
    {
        for (CRelatorios* r : controle->dadosProjeto->getRelatorios()->registros)
            if (r->id == AVALIACAO)
                return r;
        return nullptr;
    }
    QStringList logs() const
    {
        QStringList l;
        for (const QString& c : ouvinte.chamadas)
            if (c.startsWith("addLog("))
                l << c;
        return l;
    }
    // A curve element named "Arco teste" from (10, 20, 30) to (10, 60, 30) through
    // (10, 40, 30): 40 mm long; drawn in the coronal view.
    CAtor* arco()
    {
        auto* e = new CAtor;
        *e->nome = "Arco teste";
        e->lado = 1;
        e->curva = new CTemplate;
        e->curva->adicionarItem(0, 10, 20, 30);
        e->curva->adicionarItem(0, 10, 40, 30);
        e->curva->adicionarItem(0, 10, 60, 30);
        e->ator = vtkSmartPointer<vtkActor>::New();
        controle->listaAtores->adicionar(e);
        controle->listaAtores->atualizarCurva(controle->listaAtores->indexOf(e));
        return e;
    }

    FakeJanelaPrincipal ouvinte;
    vtkSmartPointer<vtkRenderWindow> janela3d;
};

TEST_F(CatalogoEstudo, StoreHoldsEveryLandmarkKindAndTheGridThePlainOnes)
{
    abrirEstudo();
    CBuildPST* store = controle->dadosProjeto;
    ASSERT_NE(buscarPorId(store->getPontos(), MEDIO), nullptr);   // the calculated landmark
    EXPECT_EQ(store->getPontos()->registros.size(), 5 + 10);
    // The point grid lists the landmarks the user marks, in marking order.
    QList<int> grade;
    for (const CPontos* p : store->getGradePontos()->registros)
        if (p->id < 10000)
            grade << p->id;
    EXPECT_EQ(grade, QList<int>({S, N, X, P}));

    // The landmark cursor skips what the ticked phases do not use.
    *controle->idsFases = {X};
    CConjuntoCortes* conjunto = controle->conjuntoCortes;
    conjunto->indicePontoAtual = 0;
    conjunto->proximoPontoNaoMarcado();
    ASSERT_NE(conjunto->pontoAtual, nullptr);
    EXPECT_EQ(conjunto->pontoAtual->id, X);
}

TEST_F(CatalogoEstudo, LandmarksMarkedInTheSliceViewsGiveTheGeometricTruth)
{
    abrirEstudo();
    marcarNasVistas();
    // Each marked item carries its landmark's id and abbreviation.
    for (auto [id, sigla] : {std::pair{S, "Sel"}, {N, "Nas"}, {X, "Xis"}, {P, "Pog"}}) {
        CDesenho* d = item(id);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_EQ(d->getNome(), QString(sigla));
        EXPECT_EQ(d->x1, d->x2);
    }
    EXPECT_DOUBLE_EQ(item(P)->y1, 70);

    // The calculated midpoint of S-N.
    std::unique_ptr<CDesenho> medio(controle->getPonto(MEDIO));
    ASSERT_NE(medio, nullptr);
    EXPECT_DOUBLE_EQ(medio->x1, 50);
    EXPECT_DOUBLE_EQ(medio->y1, 40);
    EXPECT_DOUBLE_EQ(medio->z1, 50);

    // Distances to the calculated landmark and between plain ones, and to a plane.
    bool calculado = false;
    EXPECT_NEAR(valor(P_MEDIO, &calculado), 30.0, 1e-9);
    EXPECT_TRUE(calculado);
    EXPECT_NEAR(valor(S_N), 60.0, 1e-9);
    EXPECT_NEAR(std::fabs(valor(P_PLANO, &calculado)), 30.0, 1e-9);
    EXPECT_TRUE(calculado);
    EXPECT_TRUE(logs().isEmpty()) << logs().join(' ').toStdString();

    // The element length is the curve's measured length.
    EXPECT_NEAR(valor(ARCO, &calculado), 0.0, 1e-9);
    EXPECT_FALSE(calculado);   // no element yet: reported, not computed
    arco();
    EXPECT_NEAR(valor(ARCO, &calculado), 40.0, 0.05);
    EXPECT_TRUE(calculado);

    // A template tied to S and N: its reader puts the points on the landmarks, and the
    // length counts each landmark once (60 mm, not the 120 of offsets added twice).
    CTemplate modelo;
    modelo.adicionarItem(S, 0, 0, 0);
    modelo.adicionarItem(N, 0, 0, 0);
    ASSERT_TRUE(controle->dadosProjeto->getTemplates()->salvarTemplate("sn.tpt", modelo));
    auto* ligado = new CAtor;
    *ligado->nome = "Template SN";
    ligado->lado = 1;
    ligado->curva = controle->dadosProjeto->getTemplates()->lerTemplate("sn.tpt");
    ASSERT_EQ(ligado->curva->itens->size(), 2);
    EXPECT_DOUBLE_EQ(ligado->curva->itens->at(1)->x, 80);
    controle->listaAtores->adicionar(ligado);
    EXPECT_NEAR(controle->listaAtores->comprimentoCurva(controle->listaAtores->indexOf(ligado)), 60.0, 0.05);

    // An undefined landmark is not taken as the origin: the factor is not computed and the
    // main window's log says why.
    ouvinte.chamadas.clear();
    EXPECT_EQ(valor(P_INDEFINIDO, &calculado), 0.0);
    EXPECT_FALSE(calculado);
    ASSERT_FALSE(logs().isEmpty());
    EXPECT_TRUE(logs().first().contains("Ponto nao definido 99")) << logs().first().toStdString();
    EXPECT_TRUE(logs().first().endsWith(",0)"));   // kind 0

    // Without S the midpoint cannot be calculated: the factor on it is not computed.
    controle->pontosMarcados->desenhos.removeOne(item(S));
    ouvinte.chamadas.clear();
    EXPECT_EQ(valor(P_MEDIO, &calculado), 0.0);
    EXPECT_FALSE(calculado);
    EXPECT_FALSE(logs().isEmpty());
}

TEST_F(CatalogoEstudo, ComputedFactorTableShowsLandmarkRowsAndFollowsMovedLandmarks)
{
    abrirEstudo();
    marcarNasVistas();
    CRelatorios* r = avaliacao();
    ASSERT_NE(r, nullptr);
    CRelatoriosDetalhePST tabela(4, true);
    tabela.itens = r->detalhes;
    tabela.atualizar();
    auto celula = [&](int linha, int coluna) { return tabela.data(tabela.index(linha, coluna)).toString(); };
    EXPECT_EQ(celula(0, 0), "P-Medio");
    EXPECT_EQ(celula(0, 1), "30 mm");
    EXPECT_EQ(celula(1, 1), "60 mm");
    // The landmark row: its name and position, one decimal.
    EXPECT_EQ(celula(5, 0), "Medio SN");
    EXPECT_EQ(celula(5, 1), "x=50.0 y=40.0 z=50.0");
    // A difference of two angles is in degrees.
    EXPECT_EQ(celula(6, 0), "ANB");
    EXPECT_TRUE(celula(6, 1).endsWith(QString(" ") + QChar(0xB0))) << celula(6, 1).toStdString();

    // Moving landmarks changes what the table shows without a refresh.
    item(P)->x1 = 60;
    EXPECT_EQ(celula(0, 1), QString("%1 mm").arg(std::sqrt(100.0 + 900.0), 0, 'g', 6));
    item(N)->x1 = 90;
    EXPECT_EQ(celula(5, 1), "x=55.0 y=40.0 z=50.0");
}

TEST_F(CatalogoEstudo, ProbeEvaluatesAStudySavedByTheProgram)
{
    abrirEstudo();
    marcarNasVistas();
    // The curve element is saved with a phase of the plan.
    auto* fase = new CFases;
    fase->numero = 1;
    fase->setDescricao("Maxila");
    controle->dadosProjeto->getFases()->clear();
    controle->dadosProjeto->getFases()->append(fase);
    arco()->fase = 1;
    ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();

    // Reopened by a new controller, the factors come out the same.
    novoControle();
    abrirEstudo();
    ASSERT_NE(item(P), nullptr);
    EXPECT_NEAR(valor(P_MEDIO), 30.0, 1e-9);

#ifdef TAVUKO_SONDA
    QProcess sonda;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TAVUKO_BASE", caminho("base"));
    sonda.setProcessEnvironment(ambiente);
    sonda.start(TAVUKO_SONDA, {"eval", caminho("estudo/vol.dvux"), QString::number(AVALIACAO)});
    ASSERT_TRUE(sonda.waitForFinished(120000));
    const QString saida = QString::fromLocal8Bit(sonda.readAllStandardOutput());
    EXPECT_EQ(sonda.exitCode(), 0) << sonda.readAllStandardError().toStdString();
    const QStringList linhas = saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 7) << saida.toStdString();
    EXPECT_EQ(linhas[0], "P-Medio=30.000 mm");
    EXPECT_EQ(linhas[1], "S-N=60.000 mm");
    EXPECT_TRUE(linhas[2] == "P-Plano=30.000 mm" || linhas[2] == "P-Plano=-30.000 mm") << linhas[2].toStdString();
    EXPECT_EQ(linhas[3], "Arco=40.000 mm");
    EXPECT_EQ(linhas[4], "P-Indefinido=not computed");
    EXPECT_EQ(linhas[5], "Medio SN=x=50.000 y=40.000 z=50.000");
    // The difference of two angles, in degrees as in the factor table.
    EXPECT_TRUE(linhas[6].startsWith("ANB=")) << linhas[6].toStdString();
    EXPECT_TRUE(linhas[6].endsWith(QString(" ") + QChar(0xB0))) << linhas[6].toStdString();
#else
    GTEST_SKIP() << "tavuko-probe not built";
#endif
}

TEST_F(CatalogoEstudo, ElementOperationsTurnCurvesAndMeshesAndSwitchVisibility)
{
    abrirEstudo();
    CAtor* curva = arco();
    const int i = controle->listaAtores->indexOf(curva);
    double centro[3];
    const double* c = curva->ator->GetCenter();
    centro[0] = c[0], centro[1] = c[1], centro[2] = c[2];
    EXPECT_EQ(controle->selecionarElemento(i), curva);
    EXPECT_EQ(controle->elementoSelecionado, i);
    controle->listaAtores->selecionar(i);
    // A quarter turn about Z through the centre of the curve's actor.
    controle->girarElemento(i, 90, 2);
    const CItemTemplate* primeiro = curva->curva->itens->first();
    EXPECT_NEAR(primeiro->x, centro[0] - (20 - centro[1]), 1e-9);
    EXPECT_NEAR(primeiro->y, centro[1] + (10 - centro[0]), 1e-9);
    EXPECT_NEAR(primeiro->z, 30, 1e-9);

    // A mesh turns about the slice cursor, and the slice cameras look at the cursor.
    auto* malha = new CAtor;
    *malha->nome = "Malha";
    vtkNew<vtkSphereSource> esfera;
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(esfera->GetOutputPort());
    malha->ator = vtkSmartPointer<vtkActor>::New();
    malha->ator->SetMapper(mapper);
    controle->listaAtores->adicionar(malha);
    const int m = controle->listaAtores->indexOf(malha);
    controle->conjuntoCortes->moverCortes(30, 32, 34);
    controle->girarElemento(m, 45, 2);
    EXPECT_NEAR(malha->ator->GetOrientation()[2], 45, 1e-6);
    for (CCorte2d* v : controle->conjuntoCortes->getCortes()) {
        const double* foco = v->getRenderizador()->GetActiveCamera()->GetFocalPoint();
        EXPECT_NEAR(foco[0], 30, 1e-9);
        EXPECT_NEAR(foco[1], 32, 1e-9);
        EXPECT_NEAR(foco[2], 34, 1e-9);
    }

    controle->ocultarElemento(m);
    EXPECT_EQ(malha->status, 1);
    EXPECT_FALSE(malha->ator->GetVisibility());
    controle->mostrarElemento(m);
    EXPECT_EQ(malha->status, 0);
    EXPECT_TRUE(malha->ator->GetVisibility());
    EXPECT_EQ(controle->alternarVisibilidadeElemento(m), 1);
    EXPECT_EQ(controle->alternarVisibilidadeElemento(m), 0);
    EXPECT_EQ(controle->alternarVisibilidadeElemento(99), -1);
    EXPECT_EQ(controle->selecionarElemento(99), nullptr);
}

TEST_F(CatalogoEstudo, AddedPresetJoinsTheUsedFiltersAndIsApplied)
{
    abrirEstudo();
    auto* preset = new CFiltro3d;
    preset->nome = "dados/filtros/Osso.f3d";
    for (double x : {100.0, 900.0, 2400.0}) {
        auto* o = new CFPoint;
        o->x = x;
        o->y = x / 2400.0;
        preset->scalarOpacity->append(o);
        auto* c = new CFColorPoint;
        c->x = x;
        c->r = c->g = c->b = x / 2400.0;
        preset->color->append(c);
    }
    controle->adicionarFiltro(preset);
    EXPECT_TRUE(controle->filtros3d.contains(preset));
    ASSERT_FALSE(controle->volume3d->camadas.isEmpty());
    EXPECT_EQ(controle->volume3d->camadas.first(), preset);
    vtkPiecewiseFunction* opacidade = controle->volume->GetProperty()->GetScalarOpacity();
    EXPECT_NEAR(opacidade->GetValue(2400), 1.0, 1e-6);
    EXPECT_NEAR(opacidade->GetValue(900), 900.0 / 2400.0, 1e-6);
    // Adding it again keeps one entry.
    controle->adicionarFiltro(preset);
    EXPECT_EQ(controle->filtros3d.count(preset), 1);
}

TEST_F(CatalogoEstudo, AngulationCarriesCurvesAndTheObliqueRecordAndAReopenKeepsThem)
{
    abrirEstudo();
    auto* obliquo = new CObliquo;
    obliquo->setNome("Obliquo 1");
    controle->obliquos.append(obliquo);
    CAtor* curva = arco();
    // A landmark where the curve's first point is: both must travel together.
    marcarNasVistas();
    CDesenho* p = item(P);
    p->setPontoInicial(10, 20, 30);
    p->setPontoFinal(10, 20, 30, 6);

    controle->volume3d->aplicarAngulacao(12, 0, 0, true, true);
    const CItemTemplate* primeiro = curva->curva->itens->first();
    EXPECT_GT(std::fabs(primeiro->x - 10) + std::fabs(primeiro->z - 30), 1.0);   // it moved
    EXPECT_NEAR(primeiro->x, p->x1, 1e-6);
    EXPECT_NEAR(primeiro->y, p->y1, 1e-6);
    EXPECT_NEAR(primeiro->z, p->z1, 1e-6);
    EXPECT_DOUBLE_EQ(obliquo->angx, 12);
    EXPECT_DOUBLE_EQ(obliquo->angy, 0);

    // The slice-view settings the user chose.
    vtkImageProperty* prop = controle->conjuntoCortes->propriedade1;
    prop->SetColorWindow(3210);
    prop->SetColorLevel(654);
    prop->SetAmbient(0.25);
    prop->SetDiffuse(0.75);
    prop->SetOpacity(0.5);
    CCorte2d* axial = controle->conjuntoCortes->getCorteAxial();
    axial->setNitidez(3, 2.5);
    axial->setNitidezLigada(1);
    // With the panoramic window, its panes' sharpening is kept too.
    PainelComNitidez painel;
    controle->painelPanoramico = &painel;
    ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
    controle->painelPanoramico = nullptr;
    QFile plano(controle->pastaProjeto + "/paciente.plan");
    ASSERT_TRUE(plano.open(QIODevice::ReadOnly));
    const QByteArray xml = plano.readAll();
    EXPECT_TRUE(xml.contains("<colorWindow>3210</colorWindow>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<raiofiltrompr>2.5</raiofiltrompr>"));
    EXPECT_TRUE(xml.contains("<qtdfiltropan>4</qtdfiltropan>"));
    EXPECT_TRUE(xml.contains("<raiofiltrocts>3.5</raiofiltrocts>"));

    // The first display of the reopened study turns the volume by the first oblique
    // section's angles and shows the slices as they were set.
    novoControle();
    abrirEstudo();
    ASSERT_EQ(controle->obliquos.size(), 1);
    EXPECT_DOUBLE_EQ(controle->obliquos.first()->angx, 12);
    EXPECT_DOUBLE_EQ(controle->projeto->angx, 12);
    EXPECT_NE(controle->volume3d->transformacaoAngulacao, nullptr);
    prop = controle->conjuntoCortes->propriedade1;
    EXPECT_DOUBLE_EQ(prop->GetColorWindow(), 3210);
    EXPECT_DOUBLE_EQ(prop->GetColorLevel(), 654);
    EXPECT_DOUBLE_EQ(prop->GetAmbient(), 0.25);
    EXPECT_DOUBLE_EQ(prop->GetDiffuse(), 0.75);
    EXPECT_DOUBLE_EQ(prop->GetOpacity(), 0.5);
    EXPECT_EQ(controle->configPlano->filtrompr, 1);
    EXPECT_EQ(controle->configPlano->qtdfiltrompr, 3);
    EXPECT_DOUBLE_EQ(controle->configPlano->raiofiltrompr, 2.5);
    EXPECT_EQ(controle->configPlano->qtdfiltrocts, 6);
}

} // namespace
