// Normal values and population groups.
#include "FixtureBytes.h"
#include "CParametros.h"

#include "CFatoresNormalidadePST.h"
#include "CRacaPST.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {
// Builds one 1120-byte record. Bytes not set here stay zero, and since the tests compare whole
// records, gravar() has to reproduce those zeros as well.
QByteArray normal(int id, int idFator, const char* sexo, int idRaca = 1, int tabela = 0)
{
    QByteArray b(1120, '\0');
    i32(b, 0, id);
    i32(b, 4, idFator);
    txt(b, 8, sexo);
    i32(b, 20, tabela);
    i32(b, 24, idRaca);
    corRgb(b, 28, 200, 100, 50);
    txt(b, 44, "Normal");
    f64(b, 560, 80.5);
    f64(b, 568, 1234567);
    txt(b, 576, "2");
    txt(b, 596, "82");
    // Lies outside the fields checked by these tests; the round trip fails if gravar() does not
    // carry it over.
    txt(b, 700, "reservado");
    return b;
}
QByteArray raca(int id, const char* nome)
{
    QByteArray b(56, '\0');
    i32(b, 0, id);
    txt(b, 4, nome);
    return b;
}
}

TEST(Normalidades, RegistroIdaEVolta)
{
    PastaDados pasta;
    gravar(pasta("FatoresNormalidade/4.ftn"), normal(4, 1, "Feminino"));
    CFatoresNormalidadePST modelo;
    ASSERT_EQ(modelo.registros.size(), 1);
    const CFatoresNormalidade* n = modelo.registros.at(0);
    EXPECT_EQ(n->cor, QColor(200, 100, 50));
    EXPECT_EQ(n->gravar(), normal(4, 1, "Feminino"));
    // A default record differs from an all-zero one: it has a sex, "M", and a colour that is not
    // valid.
    CFatoresNormalidade padrao;
    EXPECT_EQ(padrao.sexo, QByteArray("M"));
    EXPECT_FALSE(padrao.cor.isValid());
}

TEST(Normalidades, FiltrosELinhas)
{
    PastaDados pasta;
    gravar(pasta("FatoresNormalidade/a.ftn"), normal(9, 1, "Feminino"));
    gravar(pasta("FatoresNormalidade/b.ftn"), normal(2, 1, "Feminino"));
    gravar(pasta("FatoresNormalidade/c.ftn"), normal(5, 1, "Masculino"));
    gravar(pasta("FatoresNormalidade/d.ftn"), normal(3, 1, "feminino"));
    gravar(pasta("FatoresNormalidade/e.ftn"), normal(4, 2, "Feminino"));
    gravar(pasta("FatoresNormalidade/f.ftn"), normal(6, 1, "Feminino", 2));
    CFatoresNormalidadePST modelo;
    EXPECT_EQ(modelo.registros.size(), 6);
    EXPECT_EQ(modelo.rowCount(), 0);   // filled, not filtered

    // "F" matches "Feminino" but not the lower-case "feminino" of d.ftn. Files c, e and f drop out
    // by sex, factor and group, which leaves ids 9 and 2, now sorted by id.
    modelo.filtrar(1, 1, "F", 0);
    ASSERT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(modelo.filtrados.at(0)->id, 2);
    EXPECT_EQ(modelo.filtrados.at(1)->id, 9);

    modelo.filtrarPorFator(1);
    // Only the factor counts here, so e.ftn alone is left out. The rows keep the order of the file
    // names, which puts id 9 from a.ftn first.
    ASSERT_EQ(modelo.rowCount(), 5);
    EXPECT_EQ(modelo.filtrados.at(0)->id, 9);   // listing order
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), "9");
    EXPECT_EQ(modelo.data(modelo.index(0, 4)).toString(), "80.5");
    // Shown with six significant digits, so 1234567 turns to exponent form.
    EXPECT_EQ(modelo.data(modelo.index(0, 5)).toString(), "1.23457e+06");
    EXPECT_EQ(modelo.headerData(4, Qt::Horizontal).toString(), textoIdioma("V. Inicial", "From"));

    // A list file with count 0 empties the records but not the rows.
    gravar(pasta("p/fatoresNormalidade.dat"), contagem(0));
    modelo.carregarLista(pasta("p/fatoresNormalidade.dat"), false);
    EXPECT_TRUE(modelo.registros.isEmpty());
    // The rows come from filtrados, which loading a list does not rebuild; a new filter call is
    // needed before they follow registros.
    EXPECT_EQ(modelo.rowCount(), 5);
}

TEST(Normalidades, ArquivoDeLista)
{
    PastaDados pasta;
    gravar(pasta("FatoresNormalidade/1.ftn"), normal(1, 1, "M"));
    gravar(pasta("FatoresNormalidade/2.ftn"), normal(2, 1, "F"));
    CFatoresNormalidadePST modelo;
    QDir().mkpath(pasta("p"));
    ASSERT_TRUE(modelo.salvarLista(pasta("p/fatoresNormalidade.dat"), false));
    EXPECT_EQ(ler(pasta("p/fatoresNormalidade.dat")), contagem(2) + normal(1, 1, "M") + normal(2, 1, "F"));
    gravar(pasta("p/x.dat"), contagem(1) + normal(3, 1, "M"));
    // An empty result means success, and the loaded list replaces the two earlier records instead
    // of adding to them.
    EXPECT_TRUE(modelo.carregarLista(pasta("p/x.dat"), false).isEmpty());
    ASSERT_EQ(modelo.registros.size(), 1);
    EXPECT_EQ(modelo.registros.at(0)->id, 3);
    // A count the bytes cannot hold: the list stays.
    gravar(pasta("p/x.dat"), contagem(7) + normal(4, 1, "M"));
    // Seven records would need 7 x 1120 = 7840 bytes after the count, but only 1120 follow. The
    // whole file is refused, including the one record that is complete.
    EXPECT_FALSE(modelo.carregarLista(pasta("p/x.dat"), false).isEmpty());
    ASSERT_EQ(modelo.registros.size(), 1);
    EXPECT_EQ(modelo.registros.at(0)->id, 3);
}

TEST(Racas, OrdemPorIdColunasEProximoId)
{
    PastaDados pasta;
    gravar(pasta("Raca/a.rca"), raca(10, "Dez"));
    gravar(pasta("Raca/b.rca"), raca(1, "Um"));
    // The literal is split because the "a" is a hex digit and would otherwise be read as part of
    // the \xe7 escape. Names are stored as Latin-1, where 0xe7 is the c with cedilla.
    gravar(pasta("Raca/c.rca"), raca(2, "Ra\xe7" "a"));
    CRacaPST modelo;
    ASSERT_EQ(modelo.rowCount(), 3);
    // Sorted by number: neither the file order (10, 1, 2) nor a text sort (1, 10, 2) would pass.
    EXPECT_EQ(modelo.registros.at(0)->id, 1);
    EXPECT_EQ(modelo.registros.at(1)->id, 2);
    EXPECT_EQ(modelo.registros.at(2)->id, 10);
    EXPECT_EQ(modelo.data(modelo.index(1, 1)).toString(), QString::fromUtf8("Raça"));
    EXPECT_EQ(modelo.data(modelo.index(2, 0)).toString(), "10");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), textoIdioma("Nome", "Name"));
    // The highest id plus one, 10 + 1, and not the record count plus one.
    EXPECT_EQ(modelo.proximoId(), 11);
    // The file name does not touch the record: the bytes saved as 11.rca still hold id 2.
    ASSERT_TRUE(modelo.salvarArquivo("11.rca", *modelo.registros.at(1), true));
    EXPECT_EQ(ler(pasta("Raca/11.rca")), raca(2, "Ra\xe7" "a"));
}
