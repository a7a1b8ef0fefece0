// 2-D filter presets and slice-image export profiles.
#include "FixtureBytes.h"

#include "CFiltro2dPST.h"
#include "CPerfilCortes.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {
// Builds one 64-byte slice record: an int at 0, zero padding at 4 to 7, then seven doubles from 8
// up to 64. The ambient value at 32 is fixed at 0.25. A whole preset is three such records, 192
// bytes, in the order filtroMpr, filtroPan, filtroCortes.
QByteArray corteBytes(int sharpen, double raio, double window, double level, double difuso,
                      double opacidade, double thickness)
{
    QByteArray b(64, '\0');
    i32(b, 0, sharpen);
    f64(b, 8, raio);
    f64(b, 16, window);
    f64(b, 24, level);
    f64(b, 32, 0.25);
    f64(b, 40, difuso);
    f64(b, 48, opacidade);
    f64(b, 56, thickness);
    return b;
}
}

TEST(Filtro2d, FormaDeRegistroIdaEVolta)
{
    PastaDados pasta;
    const QByteArray fixture = corteBytes(3, 2, 4000, 1500, 1, 1, 0.5)
                               + corteBytes(1, 1.5, 3000, 1000, 0.7, 1, 2)
                               + corteBytes(0, 1, 2000, 500, 0.6, 0.9, 3);
    gravar(pasta("Filtros/a.f2d"), fixture);
    CFiltro2d f;
    f.lerArquivo(pasta("Filtros/a.f2d"));
    EXPECT_EQ(f.filtroMpr.level, 1500);
    EXPECT_EQ(f.filtroPan.thickness, 2);
    EXPECT_EQ(f.filtroCortes.opacidade, 0.9);
    ASSERT_TRUE(f.salvarArquivo(pasta("Filtros/b.f2d")));
    EXPECT_EQ(ler(pasta("Filtros/b.f2d")), fixture);

    const QJsonObject o = CFiltroCorte().gerarJson();
    EXPECT_EQ(o.size(), 8);
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(o.value("sharpen").toInt(-1), 0);
}

TEST(Filtro2d, FormaDeTexto)
{
    PastaDados pasta;
    // The text form has one value per line, with window, level and ambiente first and sharpen and
    // raio last. It carries no thickness, so that stays 0, and its single set of values fills all
    // three filters.
    gravar(pasta("Filtros/t.f2d"), "2000.000000\r\n600.000000\r\n0.500000\r\n1.000000\r\n1.000000\r\n3\r\n1.500000\r\n");
    CFiltro2d f;
    f.lerArquivo(pasta("Filtros/t.f2d"));
    EXPECT_EQ(f.filtroMpr.window, 2000);
    EXPECT_EQ(f.filtroMpr.level, 600);
    EXPECT_EQ(f.filtroMpr.ambiente, 0.5);
    EXPECT_EQ(f.filtroMpr.sharpen, 3);
    EXPECT_EQ(f.filtroMpr.raio, 1.5);
    EXPECT_EQ(f.filtroMpr.thickness, 0);
    EXPECT_TRUE(f.filtroPan == f.filtroMpr);
    EXPECT_TRUE(f.filtroCortes == f.filtroMpr);

    // A record whose radius is tiny reads like a text file read as bytes: read again as text.
    gravar(pasta("Filtros/r.f2d"), corteBytes(3, 0.00001, 4000, 1500, 1, 1, 0.5) + QByteArray(128, '\0'));
    CFiltro2d g;
    g.lerArquivo(pasta("Filtros/r.f2d"));
    // The record holds window 4000, so a 0 here proves that the binary values were dropped and not
    // mixed with the second reading.
    EXPECT_EQ(g.filtroMpr.window, 0);
    EXPECT_EQ(g.filtroMpr.raio, 0);
}

TEST(Filtro2d, CatalogoComSubpastas)
{
    PastaDados pasta;
    const QByteArray um = corteBytes(1, 2, 1, 1500, 1, 1, 0) + QByteArray(128, '\0');
    gravar(pasta("Filtros/y.f2d"), um);
    gravar(pasta("Filtros/A/x.f2d"), um);
    gravar(pasta("Filtros/A/nao.f3d"), um);
    CFiltro2dPST catalogo;
    ASSERT_EQ(catalogo.filtros.size(), 2);
    // Files of the folder first, then those of its sub-folders.
    EXPECT_EQ(catalogo.filtros.at(0)->nome, "y.f2d");
    EXPECT_EQ(catalogo.filtros.at(1)->nome, "A/x.f2d");
    EXPECT_EQ(catalogo.filtros.at(1)->filtroMpr.level, 1500);
    // Loading replaces the list, and names are relative to the folder asked for: "A/x.f2d" becomes
    // "x.f2d".
    catalogo.carregar("A/");
    ASSERT_EQ(catalogo.filtros.size(), 1);
    EXPECT_EQ(catalogo.filtros.at(0)->nome, "x.f2d");
}

TEST(PerfilCortes, PadroesIdaEVolta)
{
    PastaDados pasta;
    // Default profile: 136 bytes, all zero but for the five values set below.
    QByteArray esperado(136, '\0');
    i32(esperado, 4, 7);
    f64(esperado, 8, 1.0);
    i32(esperado, 16, 2);
    i32(esperado, 20, 50);
    i32(esperado, 24, 50);
    ASSERT_TRUE(gravarPerfilCortes(CPerfilCortes(), pasta("perfil.prf")));
    EXPECT_EQ(ler(pasta("perfil.prf")), esperado);

    u8(esperado, 32, 1);
    i32(esperado, 0, 4);
    gravar(pasta("outro.prf"), esperado.left(40));   // short file: the rest stays
    CPerfilCortes p;
    // The 9 must give way to the file's 0, which shows that a short file still overwrites the
    // fields it does hold.
    p.prefixo = 9;
    lerPerfilCortes(p, pasta("outro.prf"));
    EXPECT_EQ(p.qtdAcima, 4);
    EXPECT_TRUE(p.gerarPan);
    EXPECT_EQ(p.prefixo, 0);
    // A missing file leaves the profile as it was, so qtdAcima keeps the 4 read before.
    lerPerfilCortes(p, pasta("nada.prf"));
    EXPECT_EQ(p.qtdAcima, 4);
}
