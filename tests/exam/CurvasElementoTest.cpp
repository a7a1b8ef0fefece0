// Curve elements: points of fixed-length lines, drawing height of axial curves, length,
// area, sampling and turning of selected curves.
#include "CAtor.h"
#include "CControleExame.h"
#include "CItemTemplate.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CTemplate.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <array>
#include <memory>

namespace {

class CurvasElementoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controle = std::make_unique<CControleExame>();
        CParametros::getInstancia()->controleExame = controle.get();
        lista = std::make_unique<CListaAtores>();
    }
    void TearDown() override
    {
        lista.reset();
        CParametros::getInstancia()->controleExame = nullptr;
        controle.reset();
        for (CTemplate* t : modelos) {
            qDeleteAll(*t->itens);
            delete t->itens;
            delete t;
        }
    }
    // A curve element of view `lado` with the given points; the element list owns nothing.
    CAtor* curva(int lado, std::initializer_list<std::array<double, 3>> pontos)
    {
        auto* e = new CAtor;
        e->lado = lado;
        e->curva = new CTemplate;
        modelos << e->curva;
        for (const auto& p : pontos)
            e->adicionarPonto(0, p[0], p[1], p[2]);
        lista->adicionar(e);
        elementos.emplace_back(e);
        return e;
    }
    static double zMaximo(vtkActor* a)
    {
        a->GetMapper()->Update();
        double b[6];
        vtkPolyData::SafeDownCast(a->GetMapper()->GetInputDataObject(0, 0))->GetBounds(b);
        return b[5];
    }

    std::unique_ptr<CControleExame> controle;
    std::unique_ptr<CListaAtores> lista;
    std::vector<std::unique_ptr<CAtor>> elementos;
    QList<CTemplate*> modelos;
};

TEST_F(CurvasElementoTeste, ReguaRecusaTerceiroPontoCurvaLivreNao)
{
    CAtor* livre = curva(0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(livre->curva->itens->size(), 3);
    CAtor* regua = curva(0, {});
    regua->comprimento = 10.0;
    regua->adicionarPonto(0, 0, 0, 0);
    regua->adicionarPonto(0, 3, 4, 0);
    regua->adicionarPonto(0, 9, 9, 9);
    ASSERT_EQ(regua->curva->itens->size(), 2);

    lista->aplicarComprimento(1, 0);
    const CItemTemplate* q = regua->curva->itens->at(1);
    EXPECT_DOUBLE_EQ(q->x, 7.5);
    EXPECT_DOUBLE_EQ(q->y, 10.0);
    EXPECT_DOUBLE_EQ(q->z, 0.0);

    CAtor* sobreposta = curva(0, {{1, 1, 1}, {1, 1, 1}});
    sobreposta->comprimento = 5.0;
    lista->aplicarComprimento(2, 1);
    EXPECT_DOUBLE_EQ(sobreposta->curva->itens->at(0)->x, 1.0);
}

TEST_F(CurvasElementoTeste, CurvaAxialDesenhadaNoPlanoSalvoCorteObliquo)
{
    controle->limites[5] = 120.0;
    struct Caso { int lado; int angulacao; double z; };
    for (const Caso c : {Caso{3, 0, 120.0}, Caso{203, 0, 120.0}, Caso{103, 0, 0.0},
                         Caso{3, 2, 50.0}, Caso{103, 2, 50.0}, Caso{1, 0, 50.0}}) {
        controle->tipoAngulacao = c.angulacao;
        CAtor* e = curva(c.lado, {{0, 0, 50}, {10, 5, 50}, {20, 0, 50}});
        e->ator = vtkSmartPointer<vtkActor>::New();
        e->ator2 = vtkSmartPointer<vtkActor>::New();
        lista->atualizarCurva(lista->size() - 1);
        EXPECT_NEAR(zMaximo(e->ator), c.z, 1e-9) << c.lado << " " << c.angulacao;
        EXPECT_NEAR(zMaximo(e->ator2), c.z, 1e-9) << c.lado << " " << c.angulacao;
        EXPECT_DOUBLE_EQ(e->curva->itens->at(0)->z, 50.0);
    }
}

TEST_F(CurvasElementoTeste, ComprimentoAreaEAmostragem)
{
    curva(0, {{5, 5, 5}});
    EXPECT_DOUBLE_EQ(lista->comprimentoCurva(0), 0.0);
    CAtor* reta = curva(0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    EXPECT_NEAR(lista->comprimentoCurva(1), 20.0, 1e-6);
    CAtor* quadrado = curva(0, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    EXPECT_NEAR(lista->calcularAreaCurva(2), 16.0, 1e-9);

    vtkNew<vtkPolyData> saida;
    ASSERT_TRUE(lista->amostrarCurva(reta, saida));
    EXPECT_EQ(saida->GetNumberOfPoints(), 500);
    ASSERT_TRUE(lista->amostrarCurva(reta, saida, 49));
    EXPECT_EQ(saida->GetNumberOfPoints(), 50);
    quadrado->lado = 3;
    ASSERT_TRUE(lista->gerarCurvaAmostrada(quadrado, saida, 20, 7.0, false));
    double b[6];
    saida->GetBounds(b);
    EXPECT_DOUBLE_EQ(b[4], 7.0);
    EXPECT_DOUBLE_EQ(b[5], 7.0);
    // The panoramic mapping is not reachable from here: refused, output kept.
    EXPECT_FALSE(lista->gerarCurvaAmostrada(quadrado, saida, 20, -1.0, true));
    EXPECT_EQ(saida->GetNumberOfPoints(), 21);
}

TEST_F(CurvasElementoTeste, GirarPontosSoDasCurvasSelecionadas)
{
    CAtor* a = curva(0, {{10, 0, 3}, {20, 0, 3}});
    CAtor* b = curva(0, {{10, 0, 3}});
    const double centro[3] = {0, 0, 0};
    EXPECT_EQ(lista->girarPontos(0, 90.0, centro), 0);
    EXPECT_DOUBLE_EQ(a->curva->itens->at(0)->x, 10.0);

    lista->selecionar(0);
    EXPECT_EQ(lista->girarPontos(0, 90.0, centro), 1);
    EXPECT_NEAR(a->curva->itens->at(0)->x, 0.0, 1e-12);
    EXPECT_NEAR(a->curva->itens->at(0)->y, 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(a->curva->itens->at(0)->z, 3.0);
    EXPECT_DOUBLE_EQ(b->curva->itens->at(0)->x, 10.0);
}

} // namespace
