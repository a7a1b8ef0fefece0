// Display profiles and saved view positions.
#include "FixtureBytes.h"

#include "CPosicao.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {
// A profile in the current layout with every switch at a non-default value.
QByteArray perfilBytes(char versao)
{
    QByteArray b(112, '\0');
    // The first 22 bytes are switches: 0 at even offsets and 1 at odd ones, so a switch read one
    // byte off gives the opposite value.
    for (int i = 0; i < 22; ++i)
        u8(b, i, i % 2);
    u8(b, 22, versao);
    i32(b, 24, 33);
    i32(b, 28, 4);
    u8(b, 32, 1);
    i32(b, 36, 5);
    u8(b, 40, 1);
    u8(b, 41, 0);
    u16(b, 42, 3);
    f64(b, 48, 1.75);
    u8(b, 56, 1);
    u8(b, 57, 1);
    u8(b, 58, 0);
    u8(b, 59, 0);
    u8(b, 60, 1);
    u8(b, 61, 0);
    u8(b, 62, 1);
    return b;
}

// Builds one 1472-byte position record. ver1 selects how the reader treats the record, and filtro
// lets two records in one list differ. Values inside nested parts are written as the start of the
// part plus an offset, so 560 + 56 is the thickness of mpr2d.
QByteArray posicaoBytes(const char* ver1, const char* filtro = "osso.f3d")
{
    QByteArray b(1472, '\0');
    txt(b, 0, filtro);
    i32(b, 52, 2);
    u8(b, 56, 1);
    f64(b, 64, 1);        // vu3d.x
    f64(b, 344, 9);       // posCortes.z
    i32(b, 352, 2);
    u8(b, 356, 1);
    f64(b, 392, 50);
    f64(b, 440, 1.5);
    // The profile fills bytes 448 to 559. It has exactly the 112 bytes it replaces, so the offsets
    // after it do not move.
    b.replace(448, 112, perfilBytes('5'));
    f64(b, 560 + 56, 4.5);   // mpr2d.thickness
    f64(b, 624 + 16, 3000);  // pan2d.window
    f64(b, 752 + 64, 7);     // planoAxi.z3
    txt(b, 968, "obliquo 1");
    txt(b, 1018, ver1);
    f64(b, 1024, 1);
    f64(b, 1040, 3);
    f64(b, 1048, -10);
    f64(b, 1088, 20);
    i32(b, 1096, 6);
    i32(b, 1100, 2);
    f64(b, 1136, 12);
    f64(b, 1152, 0.25);
    f64(b, 1160, 5);      // fp3d.x
    f64(b, 1296, 6);      // fpCortes.z
    return b;
}
}

TEST(PerfilExibicao, GravadoNaVersao5EIdaEVolta)
{
    PastaDados pasta;
    // Version '6' in the file is read like the current layout, and saving writes '5'.
    gravar(pasta("a.shw"), perfilBytes('6'));
    CPerfilExibicao p;
    p.lerArquivo(pasta("a.shw"));
    EXPECT_EQ(p.indicePerfil, -1);   // never taken from the file
    EXPECT_EQ(p.fonteCortes, 1.75);
    EXPECT_EQ(p.modoInformacao, 3);
    ASSERT_TRUE(p.salvarArquivo(pasta("b.shw")));
    QByteArray esperado = perfilBytes('5');
    // Offset 36 holds 5 in the source file, but the reader keeps its own index of -1, and that is
    // what gets saved.
    i32(esperado, 36, -1);
    EXPECT_EQ(ler(pasta("b.shw")), esperado);

    CPerfilExibicao novo;
    ASSERT_TRUE(novo.salvarArquivo(pasta("c.shw")));
    const QByteArray c = ler(pasta("c.shw"));
    EXPECT_EQ(c.size(), 112);
    EXPECT_EQ(c.at(22), '5');
    // A fresh profile stores a distance of 20 and a font scale of 1.0, the same values that the
    // oldest versions receive on reading.
    EXPECT_EQ(lerI32(c, 24), 20);
    EXPECT_EQ(lerF64(c, 48), 1.0);
}

TEST(PerfilExibicao, AtualizacaoPorVersao)
{
    PastaDados pasta;
    struct Caso { char versao; bool canal, transp, cabeca; int distancia; char versaoFinal; };
    // Each row reads the same bytes under another version, and the older the version, the more
    // fields get a fixed value. '4' resets posicaoCabeca, '3' also sets canalTransp, and '2' also
    // canalMandibular. '1' and the zero byte lose the distance as well, 33 becoming 20, and are
    // raised to '2', while the others keep their version.
    const Caso casos[] = {
        {'5', false, false, true, 33, '5'},
        {'4', false, false, false, 33, '4'},
        {'3', false, true, false, 33, '3'},
        {'2', true, true, false, 33, '2'},
        {'1', true, true, false, 20, '2'},
        {'\0', true, true, false, 20, '2'},
    };
    for (const Caso& c : casos) {
        gravar(pasta("v.shw"), perfilBytes(c.versao));
        CPerfilExibicao p;
        // The file says 5, so finding 4 afterwards shows that the reader leaves the caller's index
        // alone.
        p.indicePerfil = 4;
        p.lerArquivo(pasta("v.shw"));
        EXPECT_EQ(p.canalMandibular, c.canal) << c.versao;
        EXPECT_EQ(p.canalTransp, c.transp) << c.versao;
        EXPECT_EQ(p.posicaoCabeca, c.cabeca) << c.versao;
        EXPECT_EQ(p.distanciaCentro, c.distancia) << c.versao;
        EXPECT_EQ(p.versao, c.versaoFinal) << c.versao;
        EXPECT_EQ(p.indicePerfil, 4);
        // A distance of 20 marks the two oldest versions. They also lose the stored scale 4, the
        // font 1.75 and the value of guiasFinas.
        EXPECT_EQ(p.escala, c.distancia == 20 ? 2 : 4);
        EXPECT_EQ(p.fonteCortes, c.distancia == 20 ? 1.0 : 1.75);
        EXPECT_EQ(p.guiasFinas, c.distancia == 20);
    }
    // A file that cannot be opened leaves the record as it was.
    CPerfilExibicao p;
    p.regua = false;
    p.lerArquivo(pasta("nada.shw"));
    EXPECT_FALSE(p.regua);
}

TEST(Posicao, ListaIdaEVoltaByteAByte)
{
    PastaDados pasta;
    const QByteArray arquivo = contagem(2) + posicaoBytes("2") + posicaoBytes("2", "fltPac01022020101010.f3d");
    gravar(pasta("p/posicao.dat"), arquivo);
    QList<CPosicao*> lista;
    lerListaPosicoes(lista, pasta("p/posicao.dat"), false);
    ASSERT_EQ(lista.size(), 2);
    const CPosicao* p = lista.at(0);
    EXPECT_EQ(p->posCortes.z, 9);
    EXPECT_EQ(p->mpr2d.thickness, 4.5);
    EXPECT_EQ(p->planoAxi.z3, 7);
    EXPECT_EQ(p->perfil.fonteCortes, 1.75);
    EXPECT_EQ(p->fpCortes.z, 6);
    ASSERT_TRUE(salvarListaPosicoes(lista, pasta("p/copia.dat"), false));
    EXPECT_EQ(ler(pasta("p/copia.dat")), arquivo);
    // A single position is written without the count in front, so the file is exactly one record.
    ASSERT_TRUE(salvarPosicaoArquivo(*lista.at(1), pasta("p/reload.dat")));
    EXPECT_EQ(ler(pasta("p/reload.dat")), posicaoBytes("2", "fltPac01022020101010.f3d"));

    // Through the data folder's "Posicao/".
    QDir().mkpath(pasta("Posicao"));
    // With true as the last argument, the name is taken relative to "Posicao/" in the data folder,
    // which therefore has to exist first.
    ASSERT_TRUE(salvarListaPosicoes(lista, "x.dat", true));
    EXPECT_EQ(ler(pasta("Posicao/x.dat")), arquivo);
}

TEST(Posicao, ContagensXmlAntigoEVersoes)
{
    PastaDados pasta;
    QList<CPosicao*> lista;
    // Starts with one entry so that the two outcomes differ: a missing file keeps it, while a file
    // with a count of 0 empties the list.
    lista << new CPosicao;
    lerListaPosicoes(lista, pasta("nada.dat"), false);
    EXPECT_EQ(lista.size(), 1);

    gravar(pasta("z.dat"), contagem(0));
    lerListaPosicoes(lista, pasta("z.dat"), false);
    EXPECT_TRUE(lista.isEmpty());

    // Padded to the size of two records to agree with the count of 2. The length gives no reason
    // to reject the file, so the XML text itself has to be recognised, and it yields no positions.
    QByteArray xml = QByteArray("<?xml version=\"1.0\"?><!DOCTYPE posicao>").leftJustified(1472 * 2, ' ');
    gravar(pasta("x.dat"), contagem(2) + xml);
    lerListaPosicoes(lista, pasta("x.dat"), false);
    EXPECT_TRUE(lista.isEmpty());

    gravar(pasta("v.dat"), contagem(3) + posicaoBytes("S") + posicaoBytes("1") + posicaoBytes(""));
    // The returned text describes a problem and is empty when the list was read whole.
    EXPECT_TRUE(lerListaPosicoes(lista, pasta("v.dat"), false).isEmpty());
    ASSERT_EQ(lista.size(), 3);
    // "S" sets disposicao to 0 but keeps the stored crop limits and fp3d. Version "1" keeps
    // disposicao at 6 and drops fp3d.
    EXPECT_EQ(lista.at(0)->disposicao, 0);
    EXPECT_EQ(lista.at(0)->fp3d.x, 5);
    EXPECT_EQ(lista.at(0)->Cropx1, -10);
    EXPECT_EQ(lista.at(1)->fp3d.x, 0);
    EXPECT_EQ(lista.at(1)->disposicao, 6);
    // A record with an empty version has no thickness of its own for each plane: both take the 4.5
    // stored in mpr2d. Crop limits, corte and fpCortes go back to zero or false despite the values
    // in the bytes.
    EXPECT_EQ(lista.at(2)->thickAxi, 4.5);
    EXPECT_EQ(lista.at(2)->thickSagi, 4.5);
    EXPECT_EQ(lista.at(2)->Cropz2, 0);
    EXPECT_FALSE(lista.at(2)->corte);
    EXPECT_EQ(lista.at(2)->fpCortes.z, 0);

    // A list that does not read whole (a record cut short, a count the bytes cannot hold,
    // bytes after the records) leaves the list as it was and says why.
    const QByteArray danificados[] = {
        contagem(4) + posicaoBytes("S") + posicaoBytes("1") + posicaoBytes("") + posicaoBytes("2").left(1000),
        contagem(-1), QByteArray("ab"), contagem(1) + posicaoBytes("2") + "x"};
    // In turn: a fourth record with 1000 of its 1472 bytes, a negative count, two bytes where the
    // count needs four, and one byte too many. The three records read above must still be there
    // after every round.
    for (const QByteArray& d : danificados) {
        gravar(pasta("v.dat"), d);
        EXPECT_FALSE(lerListaPosicoes(lista, pasta("v.dat"), false).isEmpty());
        EXPECT_EQ(lista.size(), 3);
    }
}

TEST(Posicao, Json)
{
    const QJsonObject o = CPosicao().toJson();
    EXPECT_EQ(o.size(), 60);
    // A new position already carries the current version "2". Its profile is left out of the JSON.
    EXPECT_EQ(o.value("Ver1").toString(), "2");
    EXPECT_TRUE(o.value("stereo").isBool());
    EXPECT_EQ(o.value("planoAxi").toObject().size(), 9);
    EXPECT_EQ(o.value("mpr2d").toObject().size(), 8);
    EXPECT_FALSE(o.contains("perfil"));
}
