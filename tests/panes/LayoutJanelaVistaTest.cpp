// What the view windows decide without widgets: column buttons and their places, combo
// items, scroll ranges, panoramic height and the geometry of pinned and floating windows.
#include "LayoutJanelaVista.h"

#include <QSize>
#include <gtest/gtest.h>

using namespace LayoutJanelaVista;

namespace {

QStringList nomes(const QList<BotaoColuna>& botoes)
{
    QStringList r;
    for (const BotaoColuna& b : botoes)
        r << b.nome;
    return r;
}

} // namespace

TEST(LayoutJanelaVista, ColunaPorTipo)
{
    const QStringList fatia{"btnSalvar", "btnSalvarHD", "btnPrintScreen", "btnExpandir",
                            "btnEspelhar", "btnFatiar3d", "btnContexto"};
    struct Caso
    {
        int tipo;
        QStringList esperado;
    };
    const Caso casos[] = {
        {2, fatia},
        {1, fatia},
        {3, fatia},
        {0, {"btnSalvar", "btnSalvarHD", "btnPrintScreen", "btnExpandir"}},
        {4, {"btnSalvar", "btnSalvarHD", "btnExpandir"}},
        {8, {"btnSalvar", "btnSalvarHD", "btnSalvaVideo", "btnExpandir"}},
        {103, {"btnSalvar", "btnSalvarHD", "btnExpandir", "btnEspelhar", "btnFatiar3d", "btnContexto"}},
        {500, {"btnSalvar", "btnSalvarHD", "btnEspelhar", "btnFatiar3d", "btnContexto"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nomes(botoesColuna(c.tipo)), c.esperado) << "kind " << c.tipo;

    // Every button has an icon path and a slot.
    for (const BotaoColuna& b : botoesColuna(2) + botoes3d()) {
        EXPECT_TRUE(b.icone.startsWith(":/img/img/")) << b.nome.toStdString();
        EXPECT_NE(b.slot, nullptr);
    }
}

TEST(LayoutJanelaVista, PosicoesDaColuna)
{
    // The sagittal column: seven buttons 28 pixels apart.
    EXPECT_EQ(posicoesColuna(7, 0), (QList<int>{0, 28, 56, 84, 112, 140, 168}));
    // The 3-D column: four buttons, then the ten position buttons from 112 on, 26 apart.
    const QList<int> y3d = posicoesColuna(4, 10);
    ASSERT_EQ(y3d.size(), 14);
    EXPECT_EQ(y3d.mid(0, 5), (QList<int>{0, 28, 56, 84, 112}));
    EXPECT_EQ(y3d.last(), 112 + 9 * 26);
    EXPECT_EQ(nomes(botoes3d()).first(), "btn3dFrente");
    EXPECT_EQ(nomes(botoes3d()).last(), "btnPan3d");
}

TEST(LayoutJanelaVista, ItensDosCombos)
{
    const QStringList rel = itensCortesRelacao();
    ASSERT_EQ(rel.size(), 208);
    EXPECT_EQ(rel[0], "Nenhum");
    EXPECT_EQ(rel[1], "1x1");
    EXPECT_EQ(rel[7], "3x8");
    EXPECT_EQ(rel[11], "------");
    EXPECT_EQ(rel[12], "1x1");
    EXPECT_EQ(rel[13], "1x2");
    EXPECT_EQ(rel[12 + 14], "2x1");
    EXPECT_EQ(rel.last(), "14x14");

    EXPECT_EQ(itensTamanhos(8).size(), 11);
    EXPECT_EQ(itensTamanhos(8).first(), "30x40");
    EXPECT_EQ(itensTamanhos(2).size(), 20);
    EXPECT_EQ(itensTamanhos(2).first(), "Normal");
    EXPECT_EQ(itensTamanhos(2).last(), "Personalizado");

    const QStringList pt = itensPrefixo("Coro", true);
    ASSERT_EQ(pt.size(), 19);
    EXPECT_EQ(pt[0], "Coro");
    EXPECT_EQ(pt[1], "Cortes");
    EXPECT_EQ(pt[10], "Fratu");
    EXPECT_EQ(pt.last(), "CSagi");
    const QStringList en = itensPrefixo("outras", false);
    EXPECT_EQ(en[0], "outras");
    EXPECT_EQ(en[1], "Psg");
    EXPECT_EQ(en[10], "Crack");
    EXPECT_EQ(en[12], "Grp");

    EXPECT_EQ(itensAlturaPan().size(), 17);
    EXPECT_EQ(itensAlturaPan()[3], "50");
    // A volume reaching exactly 60 mm keeps "Normal"; above it the panoramic is 50 mm high.
    EXPECT_EQ(indiceAlturaPan(60.0), 0);
    EXPECT_EQ(indiceAlturaPan(60.5), 3);
    EXPECT_EQ(indiceAlturaPan(0.0), 0);
}

TEST(LayoutJanelaVista, GruposDoTopoPorTipo)
{
    for (int t : {0, 1, 2, 3, 4})
        EXPECT_TRUE(temEspessura(t)) << t;
    for (int t : {7, 8, 101, 103, 203, 500})
        EXPECT_FALSE(temEspessura(t)) << t;
    for (int t : {0, 1, 2, 3, 8})
        EXPECT_TRUE(temTamanhos(t)) << t;
    for (int t : {4, 101, 103, 203})
        EXPECT_FALSE(temTamanhos(t)) << t;
    EXPECT_FALSE(temTipoSlab(0));
    EXPECT_TRUE(temTipoSlab(8));
    EXPECT_TRUE(temAlturaPan(4));
    EXPECT_TRUE(temAlturaPan(7));
    EXPECT_FALSE(temAlturaPan(8));
    EXPECT_EQ(espessuraInicial(0, 0.3), 1.0);
    EXPECT_EQ(espessuraInicial(4, 0.3), 12.0);
    EXPECT_EQ(espessuraInicial(2, 0.3), 0.3);
}

TEST(LayoutJanelaVista, Rolagem)
{
    // Along each slice's normal: coronal y, sagittal x, axial z.
    EXPECT_EQ(eixoScroll(1), 'Y');
    EXPECT_EQ(eixoScroll(101), 'Y');
    EXPECT_EQ(eixoScroll(2), 'X');
    EXPECT_EQ(eixoScroll(3), 'Z');
    EXPECT_EQ(eixoScroll(103), 'Z');
    EXPECT_EQ(eixoScroll(203), 'Z');
    for (int t : {0, 4, 7, 8, 500})
        EXPECT_EQ(eixoScroll(t), 0) << t;

    const int dim[3] = {50, 40, 30};
    const double esp[3] = {0.5, 0.25, 2.0};
    int maximo = -1, valor = -1;
    ASSERT_TRUE(limitesScroll('X', dim, esp, 10.0, &maximo, &valor));
    EXPECT_EQ(maximo, 50);
    EXPECT_EQ(valor, 20);
    ASSERT_TRUE(limitesScroll('Y', dim, esp, 10.0, &maximo, &valor));
    EXPECT_EQ(maximo, 40);
    EXPECT_EQ(valor, 40);
    // The axial scroll: the third dimension and the third spacing (anisotropic volumes).
    ASSERT_TRUE(limitesScroll('Z', dim, esp, 10.0, &maximo, &valor));
    EXPECT_EQ(maximo, 30);
    EXPECT_EQ(valor, 5);
    const int alto[3] = {20, 20, 90};
    ASSERT_TRUE(limitesScroll('Z', alto, esp, 0.0, &maximo, &valor));
    EXPECT_EQ(maximo, 90);

    EXPECT_FALSE(limitesScroll('W', dim, esp, 10.0, &maximo, &valor));
    // A volume without spacing gives no scroll steps instead of a division by zero.
    const double zero[3] = {0.0, 0.0, 0.0};
    EXPECT_FALSE(limitesScroll('X', dim, zero, 10.0, &maximo, &valor));
}

TEST(LayoutJanelaVista, JanelasSoltas)
{
    EXPECT_EQ(nomeGeometriaPin(1), "pin-%01");
    EXPECT_EQ(nomeGeometriaPin(203), "pin-%0203");
    // Nothing stored (x 0): (20, 20) with the container's size; a stored place is kept.
    EXPECT_EQ(geometriaPinPadrao(QRect(0, 0, 640, 480), QSize(300, 200)), QRect(20, 20, 300, 200));
    EXPECT_EQ(geometriaPinPadrao(QRect(310, 0, 400, 300), QSize(300, 200)), QRect(310, 0, 400, 300));
    EXPECT_EQ(geometriaFlutuante(QRect(100, 50, 1600, 900)), QRect(100 + 1600 - 550, 300, 500, 500));
}
