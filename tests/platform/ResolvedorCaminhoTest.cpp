#include "ResolvedorCaminho.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void tocar(const QString& caminho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(ResolvedorCaminho, FindsComponentsWhoseCaseDiffers)
{
    QTemporaryDir dir;
    const QString raiz = dir.path();
    QDir().mkpath(raiz + "/3d/filtros/Sub");
    tocar(raiz + "/3d/filtros/Sub/Planmeca.ini");

    struct Caso { QString pedido; QString esperado; };
    const Caso casos[] = {
        {raiz + "/3d/Filtros/sub/PLANMECA.INI", raiz + "/3d/filtros/Sub/Planmeca.ini"},
        {raiz + "/3d/FILTROS/", raiz + "/3d/filtros/"},
        {raiz + "/3d//Filtros/Sub", raiz + "/3d/filtros/Sub"},
        // the part on disk as it is spelt there, the rest as given: a file made there goes
        // into the existing folder, never into a second folder of another case
        {raiz + "/3d/Filtros/outro.ini", raiz + "/3d/filtros/outro.ini"},
        {raiz + "/3d/FILTROS/novo/Sub/a.flt", raiz + "/3d/filtros/novo/Sub/a.flt"},
        {raiz + "/nada/Filtros", raiz + "/nada/Filtros"},
        // already exact
        {raiz + "/3d/filtros/Sub/Planmeca.ini", raiz + "/3d/filtros/Sub/Planmeca.ini"},
        {QString(), QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ResolvedorCaminho::resolver(c.pedido), c.esperado) << c.pedido.toStdString();
}

TEST(ResolvedorCaminho, PrefersTheExactNameWhenSeveralDifferOnlyInCase)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Fatores");
    QDir().mkpath(dir.path() + "/fatores");
    tocar(dir.path() + "/fatores/a.ftr");
    // "fatores" exists exactly, so the exact component is taken and a.ftr is found in it.
    EXPECT_EQ(ResolvedorCaminho::resolver(dir.path() + "/fatores/A.FTR"), dir.path() + "/fatores/a.ftr");
    EXPECT_EQ(ResolvedorCaminho::resolver(dir.path() + "/Fatores"), dir.path() + "/Fatores");
}
