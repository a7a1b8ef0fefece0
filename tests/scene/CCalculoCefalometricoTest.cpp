// Landmark lookup, calculated landmarks, plane kinds and factor values over a small
// in-memory catalogue of landmark and factor definitions.
#include "CCalculoCefalometrico.h"
#include "CParametros.h"
#include "CDesenho.h"
#include "CFatores.h"
#include "CListaDesenhos.h"
#include "CPlano.h"
#include "CPontos.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Angle in degrees between two directions with pi taken as 3.14, as the factor values are.
double angulo314(double ux, double uy, double uz, double vx, double vy, double vz)
{
    const double c = (ux * vx + uy * vy + uz * vz) /
                     (std::sqrt(ux * ux + uy * uy + uz * uz) * std::sqrt(vx * vx + vy * vy + vz * vz));
    return std::acos(c) * 180.0 / 3.14;
}

class CalculoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calculo.buscarPonto = [this](int id) -> CPontos* {
            auto it = pontos.find(id);
            return it == pontos.end() ? nullptr : it->second.get();
        };
        calculo.buscarFator = [this](int id) -> CFatores* {
            auto it = fatores.find(id);
            return it == fatores.end() ? nullptr : it->second.get();
        };
        calculo.pontosMarcados = &marcados;
        calculo.registrarLog = [this](const QString& t) { log << t; };
        // S, N, A as marked landmarks; 13 defined but never marked.
        marcar(10, 10, 20, 30);
        marcar(11, 80, 20, 30);
        marcar(12, 75, 20, -20);
        definirPonto(13);
    }
    void TearDown() override { qDeleteAll(marcados.desenhos); }

    CPontos* definirPonto(int id, int tipoCalculo = -1)
    {
        auto p = std::make_unique<CPontos>();
        p->id = id;
        p->nome = QByteArray("P") + QByteArray::number(id);
        p->tipo = tipoCalculo >= 0 ? 1 : 0;
        p->tipoCalculo = tipoCalculo >= 0 ? tipoCalculo : 0;
        CPontos* r = p.get();
        pontos[id] = std::move(p);
        return r;
    }
    void marcar(int id, double x, double y, double z)
    {
        definirPonto(id);
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = id;
        d->setPontoInicial(x, y, z);
        marcados.adicionar(d);
    }
    CFatores* definirFator(int id, int tipoCalculo)
    {
        auto f = std::make_unique<CFatores>();
        f->id = id;
        f->nome = "F" + QByteArray::number(id);
        f->tipoCalculo = tipoCalculo;
        CFatores* r = f.get();
        fatores[id] = std::move(f);
        return r;
    }
    CPonto3d calcular(CPontos* p)
    {
        std::unique_ptr<CDesenho> d(calculo.calcularPonto(p));
        return CPonto3d(d->x1, d->y1, d->z1);
    }

    std::map<int, std::unique_ptr<CPontos>> pontos;
    std::map<int, std::unique_ptr<CFatores>> fatores;
    CListaDesenhos marcados;
    CCalculoCefalometrico calculo;
    QStringList log;
};

TEST_F(CalculoTeste, GetPontoMarkedUndefinedAndMissing)
{
    CDesenho* s = calculo.getPonto(10);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(marcados.desenhos.contains(s));   // the list's own item

    std::unique_ptr<CDesenho> indefinido(calculo.getPonto(999));
    ASSERT_NE(indefinido, nullptr);
    EXPECT_EQ(indefinido->x1 + indefinido->y1 + indefinido->z1, 0.0);

    EXPECT_EQ(calculo.getPonto(13), nullptr);
    EXPECT_EQ(calculo.getPonto(13), nullptr);
    EXPECT_EQ(calculo.pontosFaltantes, QString("Id: 13   Nome: P13\n"));

    // Without the slice-view set no landmark counts as marked.
    calculo.temCortes = [] { return false; };
    EXPECT_EQ(calculo.getPonto(10), nullptr);
}

TEST_F(CalculoTeste, UndefinedOrMissingLandmarkMakesTheFactorNotComputed)
{
    // Kind 5 from S to an undefined id, to an unmarked landmark, and to a calculated
    // landmark whose input is unmarked: none is computed from the origin.
    CPontos* medio = definirPonto(230, 1);
    medio->pontoF1 = 10;
    medio->pontoF2 = 13;
    for (int alvo : {999, 13, 230}) {
        CFatores* f = definirFator(600 + alvo % 100, 5);
        f->ponto1 = 10;
        f->ponto2 = alvo;
        log.clear();
        bool calculado = true;
        EXPECT_EQ(calculo.calcularFator(f, &calculado), 0.0) << alvo;
        EXPECT_FALSE(calculado) << alvo;
        EXPECT_FALSE(log.isEmpty()) << alvo;
    }
    EXPECT_TRUE(log.contains("Calculo invalido 1"));

    // A plane through an unmarked landmark: the distance to it is not computed.
    CFatores* plano = definirFator(610, 19);
    plano->ponto1 = 10;
    plano->ponto2 = 11;
    plano->ponto3 = 13;
    CFatores* distancia = definirFator(611, 20);
    distancia->ponto1 = 12;
    distancia->fator1 = 610;
    bool calculado = true;
    calculo.calcularFator(distancia, &calculado);
    EXPECT_FALSE(calculado);
    EXPECT_TRUE(log.contains("Ponto nao marcado 13"));

    // A sum of factors is not computed when one of its terms is not; a good one is.
    CFatores* sn = definirFator(612, 5);
    sn->ponto1 = 10;
    sn->ponto2 = 11;
    CFatores* soma = definirFator(613, 10);
    soma->fator1 = 612;
    soma->fator2 = 611;
    calculo.calcularFator(soma, &calculado);
    EXPECT_FALSE(calculado);
    EXPECT_NEAR(calculo.calcularFator(sn, &calculado), 70.0, 1e-9);
    EXPECT_TRUE(calculado);
    // A display asking for an undefined landmark gets no position and no log line.
    log.clear();
    CPonto3d pos;
    EXPECT_FALSE(calculo.posicaoPonto(999, &pos));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(CalculoTeste, CalculatedLandmarkKinds)
{
    CPontos* medio = definirPonto(200, 1);
    medio->pontoF1 = 10;
    medio->pontoF2 = 11;
    medio->aux1 = 1;
    medio->aux2 = 2;
    medio->aux3 = 3;
    CPonto3d p = calcular(medio);
    EXPECT_DOUBLE_EQ(p.x, 46);
    EXPECT_DOUBLE_EQ(p.y, 22);
    EXPECT_DOUBLE_EQ(p.z, 33);

    // Reached through getPonto: painted blue, a new item.
    std::unique_ptr<CDesenho> viaGet(calculo.getPonto(200));
    ASSERT_NE(viaGet, nullptr);
    EXPECT_DOUBLE_EQ(viaGet->x1, 46);
    EXPECT_EQ(medio->cor, QColor(0, 0, 255));

    CPontos* xp = definirPonto(201, 0);
    xp->pontoF1 = 10;
    xp->pontoF2 = 11;
    xp->pontoF3 = 12;
    xp->pontoF1 = 11;
    p = calcular(xp);
    EXPECT_DOUBLE_EQ(p.x, 80);
    EXPECT_DOUBLE_EQ(p.y, 20);
    EXPECT_DOUBLE_EQ(p.z, -20);

    CPontos* nalinha = definirPonto(202, 5);
    nalinha->pontoF1 = 10;
    nalinha->pontoF2 = 11;
    nalinha->pontoF3 = 12;
    p = calcular(nalinha);
    EXPECT_DOUBLE_EQ(p.x, 75);
    EXPECT_DOUBLE_EQ(p.z, 30);

    // Projection of A onto the plane through S, N and (S + y): the plane y = 20 ... use z plane.
    marcar(14, 10, 60, 30);
    CPontos* proj = definirPonto(203, 11);
    proj->pontoF1 = 12;
    proj->pontoF2 = 10;
    proj->pontoF3 = 11;
    proj->pontoF4 = 14;
    p = calcular(proj);
    EXPECT_NEAR(p.x, 75, 1e-9);
    EXPECT_NEAR(p.y, 20, 1e-9);
    EXPECT_NEAR(p.z, 30, 1e-9);

    // Line from N through A to the axial plane through S (factor 300, kind 42): z = 30 ...
    // the line N->A is x = 80 - 5t, z = 30 - 50t; it meets z = 30 at N itself.
    CFatores* axial = definirFator(300, 42);
    axial->ponto1 = 14;
    CPontos* linha = definirPonto(204, 12);
    linha->pontoF1 = 12;
    linha->pontoF2 = 11;
    linha->pontoF3 = 300;
    p = calcular(linha);
    EXPECT_NEAR(p.x, 80, 1e-9);
    EXPECT_NEAR(p.z, 30, 1e-9);

    CPontos* perp = definirPonto(205, 13);
    perp->pontoF1 = 12;
    perp->pontoF3 = 300;
    p = calcular(perp);
    EXPECT_NEAR(p.x, 75, 1e-9);
    EXPECT_NEAR(p.y, 20, 1e-9);
    EXPECT_NEAR(p.z, 30, 1e-9);

    CPontos* inter = definirPonto(206, 2);
    marcar(15, 50, 0, 30);
    marcar(16, 50, 40, 30);
    inter->pontoF1 = 10;
    inter->pontoF2 = 11;
    inter->pontoF3 = 15;
    inter->pontoF4 = 16;
    p = calcular(inter);
    EXPECT_NEAR(p.x, 50, 1e-9);
    EXPECT_NEAR(p.y, 20, 1e-9);
}

TEST_F(CalculoTeste, CalculatedLandmarkProblemsAndRepositioning)
{
    CPontos* proprio = definirPonto(210, 1);
    proprio->pontoF1 = 10;
    proprio->pontoF2 = 210;
    proprio->aux1 = 5;
    CPonto3d p = calcular(proprio);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_TRUE(log.contains("Recursivo - ponto chama ele mesmo 210"));

    CPontos* naoCalc = definirPonto(211, 7);
    naoCalc->aux1 = 1;
    naoCalc->aux2 = 2;
    naoCalc->aux3 = 3;
    naoCalc->sx = "[vsh]";
    calculo.valoresOclusograma[0] = 4;
    p = calcular(naoCalc);
    EXPECT_TRUE(log.contains("Calculo invalido 7"));
    EXPECT_DOUBLE_EQ(p.x, 5);
    EXPECT_DOUBLE_EQ(p.y, 2);
    EXPECT_DOUBLE_EQ(p.z, 3);

    CPontos* medio = definirPonto(212, 1);
    medio->pontoF1 = 10;
    medio->pontoF2 = 11;
    const double zSem = calcular(medio).z;
    medio->sz = "[viv]";
    calculo.valoresOclusograma[3] = 2.5;
    EXPECT_DOUBLE_EQ(calcular(medio).z, zSem + 2.5);
    // Several tokens: the last in the order vsh, vsv, vih, viv wins.
    medio->sz = "[viv][vsh]";
    EXPECT_DOUBLE_EQ(calcular(medio).z, zSem + 2.5);

    // A needed landmark that is not marked.
    CPontos* falta = definirPonto(213, 1);
    falta->pontoF1 = 10;
    falta->pontoF2 = 13;
    p = calcular(falta);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_TRUE(log.contains("Calculo invalido 1"));
}

TEST_F(CalculoTeste, LandmarkCycleThroughOthersStops)
{
    CPontos* a = definirPonto(220, 1);
    CPontos* b = definirPonto(221, 1);
    a->pontoF1 = 221;
    a->pontoF2 = 10;
    b->pontoF1 = 220;
    b->pontoF2 = 11;
    CPonto3d p = calcular(a);
    (void)p;
    EXPECT_TRUE(log.filter("Referencia circular entre pontos").size() >= 1);
}

TEST_F(CalculoTeste, PlaneKinds)
{
    CFatores* plano = definirFator(24, 19);
    plano->ponto1 = 10;
    plano->ponto2 = 11;
    plano->ponto3 = 12;
    std::unique_ptr<CPlano> r(calculo.calcularPlano(plano));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x2, 80.0);
    EXPECT_EQ(r->z3, -20.0);

    struct Caso { int tipo; CPonto3d p2, p3; };
    const Caso casos[] = {{42, {20, 20, 30}, {10, 30, 30}},
                          {43, {10, 20, 40}, {20, 20, 30}},
                          {44, {10, 20, 40}, {10, 30, 30}}};
    for (const Caso& c : casos) {
        CFatores* f = definirFator(100 + c.tipo, c.tipo);
        f->ponto1 = 10;
        std::unique_ptr<CPlano> q(calculo.calcularPlano(f));
        ASSERT_TRUE(q) << c.tipo;
        EXPECT_EQ(CPonto3d(q->x1, q->y1, q->z1), CPonto3d(10, 20, 30)) << c.tipo;
        EXPECT_EQ(CPonto3d(q->x2, q->y2, q->z2), c.p2) << c.tipo;
        EXPECT_EQ(CPonto3d(q->x3, q->y3, q->z3), c.p3) << c.tipo;
    }

    // 40: the plane of the selected horizontal reference factor (24); undefined: origin.
    CFatores* h = definirFator(400, 40);
    std::unique_ptr<CPlano> ref(calculo.calcularPlano(h));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->x2, 80.0);
    fatores.erase(24);
    ref.reset(calculo.calcularPlano(h));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->x2, 0.0);
    EXPECT_EQ(ref->z3, 0.0);

    // 28: parallel to the axial plane through S, moved to A.
    CFatores* paralelo = definirFator(401, 28);
    paralelo->ponto1 = 12;
    paralelo->fator1 = 142;
    std::unique_ptr<CPlano> par(calculo.calcularPlano(paralelo));
    ASSERT_TRUE(par);
    EXPECT_EQ(CPonto3d(par->x1, par->y1, par->z1), CPonto3d(75, 20, -20));
    EXPECT_EQ(CPonto3d(par->x2, par->y2, par->z2), CPonto3d(85, 20, -20));

    // 27 without its landmark: null.
    CFatores* perp = definirFator(402, 27);
    perp->ponto1 = 13;
    EXPECT_EQ(calculo.calcularPlano(perp), nullptr);
    EXPECT_TRUE(log.contains("Operacao nao calculada 27 fator 402 ponto 13"));

    // 26: plane through S and N perpendicular to the axial plane through S.
    CFatores* p26 = definirFator(403, 26);
    p26->ponto1 = 10;
    p26->ponto2 = 11;
    p26->fator1 = 142;
    std::unique_ptr<CPlano> q26(calculo.calcularPlano(p26));
    ASSERT_TRUE(q26);
    EXPECT_EQ(CPonto3d(q26->x1, q26->y1, q26->z1), CPonto3d(80, 20, 30));
    EXPECT_EQ(CPonto3d(q26->x3, q26->y3, q26->z3), CPonto3d(10, 20, 30));

    // A kind that makes no plane.
    EXPECT_EQ(calculo.calcularPlano(definirFator(404, 5)), nullptr);
    std::unique_ptr<CPlano> nulo(calculo.calcularPlano(nullptr));
    ASSERT_TRUE(nulo);
}

TEST_F(CalculoTeste, PlaneCycleStops)
{
    CFatores* a = definirFator(500, 28);
    CFatores* b = definirFator(501, 28);
    a->ponto1 = 10;
    a->fator1 = 501;
    b->ponto1 = 11;
    b->fator1 = 500;
    std::unique_ptr<CPlano> r(calculo.calcularPlano(a));
    EXPECT_TRUE(log.filter("Referencia circular entre planos").size() >= 1);
    // The selected reference plane naming itself.
    CFatores* ref = definirFator(24, 40);
    (void)ref;
    std::unique_ptr<CPlano> s(calculo.calcularPlano(fatores[24].get()));
    EXPECT_TRUE(log.filter("Referencia circular entre planos 24").size() >= 1);
}

TEST_F(CalculoTeste, FactorValues)
{
    // 7 and 36 with S, N, A.
    CFatores* sna7 = definirFator(1, 7);
    sna7->ponto1 = 10;
    sna7->ponto2 = 11;
    sna7->ponto3 = 12;
    const double v7 = angulo314(-70, 0, 0, 5, 0, 50);
    EXPECT_NEAR(calculo.calcularFator(sna7), v7, 1e-9);
    CFatores* sna36 = definirFator(2, 36);
    sna36->ponto1 = 10;
    sna36->ponto2 = 11;
    sna36->ponto3 = 12;
    const double sna = angulo314(-70, 0, 0, -5, 0, -50);
    EXPECT_NEAR(calculo.calcularFator(sna36), 180.0 - v7, 1e-9);
    EXPECT_NEAR(calculo.calcularFator(sna36), sna - (180.0 * 3.14159265358979 / 3.14 - 180.0), 1e-6);
    CFatores* menos90 = definirFator(3, 8);
    menos90->ponto1 = 10;
    menos90->ponto2 = 11;
    menos90->ponto3 = 12;
    EXPECT_NEAR(calculo.calcularFator(menos90), v7 - 90.0, 1e-9);
    menos90->ponto3 = -1;
    EXPECT_EQ(calculo.calcularFator(menos90), 0.0);
    EXPECT_TRUE(log.contains("Ponto errado no fator 3 - F3"));

    // 5: signed distance, negative with consideraX and P1 to the right.
    CFatores* dist = definirFator(4, 5);
    dist->ponto1 = 11;
    dist->ponto2 = 10;
    EXPECT_DOUBLE_EQ(calculo.calcularFator(dist), 70.0);
    dist->consideraDirecaoX = true;
    EXPECT_DOUBLE_EQ(calculo.calcularFator(dist), -70.0);

    // 9 without consideraX: absolute difference; with: signed.
    CFatores* dif = definirFator(5, 9);
    dif->fator1 = 1;
    dif->fator2 = 4;
    EXPECT_NEAR(calculo.calcularFator(dif), std::fabs(v7 + 70.0), 1e-9);
    dif->fator2 = 2;
    dif->consideraDirecaoX = true;
    EXPECT_NEAR(calculo.calcularFator(dif), v7 - (180.0 - v7), 1e-9);
    dif->consideraDirecaoX = false;
    EXPECT_NEAR(calculo.calcularFator(dif), std::fabs(v7 - (180.0 - v7)), 1e-9);

    // 10: sum of the defined factors.
    CFatores* soma = definirFator(6, 10);
    soma->fator1 = 1;
    soma->fator2 = 2;
    soma->fator3 = 777;
    EXPECT_NEAR(calculo.calcularFator(soma), 180.0, 1e-9);

    // 11 and 12.
    CFatores* razao = definirFator(7, 11);
    razao->fator1 = 1;
    razao->fator2 = 2;
    EXPECT_NEAR(calculo.calcularFator(razao), v7 * 100.0 / (180.0 - v7), 1e-9);
    CFatores* razao12 = definirFator(8, 12);
    razao12->fator1 = 1;
    razao12->fator2 = 2;
    EXPECT_NEAR(calculo.calcularFator(razao12), v7 / (180.0 - v7) * 100.0, 1e-9);
    razao12->fator2 = 999;
    EXPECT_EQ(calculo.calcularFator(razao12), 0.0);

    // 4: distance of A from the line S-N of factor 4.
    CFatores* pl = definirFator(9, 4);
    pl->ponto1 = 12;
    pl->fator1 = 4;
    EXPECT_NEAR(calculo.calcularFator(pl), 50.0, 1e-9);

    // 20: distance of A from the axial plane through S; consideraY and the projection
    // above the landmark in z gives a negative value.
    CFatores* axial = definirFator(10, 42);
    axial->ponto1 = 10;
    CFatores* pp = definirFator(11, 20);
    pp->ponto1 = 12;
    pp->fator1 = 10;
    EXPECT_NEAR(calculo.calcularFator(pp), 50.0, 1e-9);
    pp->consideraDirecaoY = true;
    EXPECT_NEAR(calculo.calcularFator(pp), -50.0, 1e-9);
    pp->inverterSinal = true;
    EXPECT_NEAR(calculo.calcularFator(pp), 50.0, 1e-9);

    // 29: not calculated.
    CFatores* nao = definirFator(12, 29);
    EXPECT_EQ(calculo.calcularFator(nao), 0.0);
    EXPECT_TRUE(log.contains("Operacao nao calculada 29 fator 12"));

    // 39: angle + parameter; 33: + 90; 35: 180 - angle.
    for (int tipo : {31, 33, 35, 39}) {
        CFatores* f = definirFator(20 + tipo, tipo);
        f->ponto1 = 10;
        f->ponto2 = 11;
        f->ponto3 = 11;
        f->ponto4 = 12;
        f->parametro1 = 3.5;
        const double esperado = tipo == 31 ? v7 : tipo == 33 ? v7 + 90 : tipo == 35 ? 180 - v7 : v7 + 3.5;
        EXPECT_NEAR(calculo.calcularFator(f), esperado, 1e-9) << tipo;
    }

    // Line mode: two line factors (ponto1/ponto2 unset).
    CFatores* linhas = definirFator(13, 7);
    linhas->fator1 = 4;   // N -> S
    linhas->fator2 = 9;   // A (ponto1 12) and ponto2 0 (undefined id: origin)
    CFatores* sn = fatores[4].get();
    (void)sn;
    EXPECT_TRUE(std::isfinite(calculo.calcularFator(linhas)));
    linhas->fator1 = -1;
    EXPECT_EQ(calculo.calcularFator(linhas), 0.0);

    // A missing landmark in point mode.
    CFatores* falta = definirFator(14, 5);
    falta->ponto1 = 10;
    falta->ponto2 = 13;
    EXPECT_EQ(calculo.calcularFator(falta), 0.0);
    EXPECT_TRUE(log.contains(textoIdioma("Fator invalido 0 ou 0", "Invalid factor 0 or 0")));
}

TEST_F(CalculoTeste, DivisionByZeroFactorIsNotComputed)
{
    CFatores* zero = definirFator(1, 5);
    zero->ponto1 = 10;
    zero->ponto2 = 10;   // distance 0
    CFatores* um = definirFator(2, 5);
    um->ponto1 = 10;
    um->ponto2 = 11;
    for (int tipo : {11, 12}) {
        CFatores* r = definirFator(3, tipo);
        r->fator1 = 2;
        r->fator2 = 1;
        log.clear();
        const double v = calculo.calcularFator(r);
        EXPECT_TRUE(std::isfinite(v)) << tipo;
        EXPECT_EQ(v, 0.0);
        EXPECT_EQ(log.filter("divisao por zero").size(), 1) << tipo;
    }
}

TEST_F(CalculoTeste, FactorCycleAndElementLength)
{
    CFatores* a = definirFator(1, 10);
    CFatores* b = definirFator(2, 10);
    a->fator1 = 2;
    b->fator1 = 1;
    EXPECT_EQ(calculo.calcularFator(a), 0.0);
    EXPECT_TRUE(log.contains("Referencia circular entre fatores 1"));

    CFatores* comp = definirFator(3, 38);
    comp->texto = "Canal";
    EXPECT_EQ(calculo.calcularFator(comp), 0.0);
    calculo.comprimentoElemento = [](const QString& texto, double* v) {
        if (!QString("caminho canal direito").contains(texto.toLower()))
            return false;
        *v = 42.5;
        return true;
    };
    EXPECT_DOUBLE_EQ(calculo.calcularFator(comp), 42.5);
    comp->texto = "nada";
    log.clear();
    EXPECT_EQ(calculo.calcularFator(comp), 0.0);
    EXPECT_TRUE(log.contains("Operacao nao calculada 38 fator 3"));
}

} // namespace
