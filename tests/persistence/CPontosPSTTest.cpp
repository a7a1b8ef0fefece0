// Landmark records and the landmark catalogue.
#include "FixtureBytes.h"

#include "CPontosPST.h"
#include "support/FakeControleExame.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace fixture;

namespace {
// Builds one 928-byte landmark record at fixed offsets, with unset bytes left at zero. tipo, grupo
// and sequencia are parameters because the filters and the sort order depend on them. The other
// values mostly differ from one another, so a field read from the wrong offset shows up.
QByteArray pontoBytes(int id, const char* nome, int tipo, int grupo, int sequencia)
{
    QByteArray b(928, '\0');
    i32(b, 0, id);
    txt(b, 4, nome);
    txt(b, 54, "SG");
    txt(b, 64, "descricao");
    i32(b, 564, sequencia);
    f64(b, 568, 0.5);
    f64(b, 576, -1);
    f64(b, 584, 2);
    txt(b, 592, "f1");
    i32(b, 652, tipo);
    txt(b, 656, "ferr");
    i32(b, 676, 3);
    i32(b, 696, 9);
    f64(b, 704, 1.25);
    f64(b, 840, -7);
    corRgb(b, 848, 0, 0, 255);
    f64(b, 864, 4);
    i32(b, 880, 6);
    i32(b, 884, grupo);
    f64(b, 888, 8);
    txt(b, 896, "[vsh]");
    txt(b, 916, "z");
    return b;
}
}

TEST(Pontos, RegistroIdaEVoltaEXml)
{
    PastaDados pasta;
    const QByteArray fixture = pontoBytes(5, "Sela", 0, 2, 1);
    gravar(pasta("Pontos/5.pto"), fixture);
    CPontosPST modelo;
    ASSERT_EQ(modelo.rowCount(), 1);
    CPontos* p = modelo.registros.at(0);
    // The value at offset 840, the last number before the colour at 848.
    EXPECT_EQ(p->desvioFerramenta6.z, -7);
    EXPECT_EQ(p->cor, QColor(0, 0, 255));
    EXPECT_EQ(p->sx, QByteArray("[vsh]"));
    // A comparison of whole records, so the bytes that no field covers must be written as zero
    // too.
    EXPECT_EQ(p->gravar(), fixture);
    EXPECT_EQ(p->toJson().size(), 34);

    ASSERT_TRUE(modelo.salvarXml("5.xml", *p, true));
    const QByteArray xml = ler(pasta("Pontos/5.xml"));
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\"?>\r\n<CPontos xmlns:xsi=\"?\" xmlns:xsd=\"?\">\r\n"
                               "    <id>5</id>\r\n    <nome>Sela</nome>\r\n"));
    EXPECT_TRUE(xml.contains("\r\n    <x>0.5</x>\r\n"));
    // aux3, stored at offset 888, is the last element before the closing tag. The fields sx and
    // cor exist in the binary record but are left out of the XML.
    EXPECT_TRUE(xml.contains("<aux3>8</aux3>\r\n</CPontos>"));
    EXPECT_FALSE(xml.contains("<sx>"));
    EXPECT_FALSE(xml.contains("<cor>"));
}

TEST(Pontos, FiltrosPorTipoGrupoEBusca)
{
    PastaDados pasta;
    gravar(pasta("Pontos/a.pto"), pontoBytes(1, "Sela", 0, 0, 30));
    gravar(pasta("Pontos/b.pto"), pontoBytes(2, "Nasio", 0, 1, 10));
    gravar(pasta("Pontos/c.pto"), pontoBytes(3, "Orbitario", 0, 2, 20));
    gravar(pasta("Pontos/d.pto"), pontoBytes(4, "Grupo3", 0, 3, 5));
    gravar(pasta("Pontos/e.pto"), pontoBytes(12, "Negativo", -1, 0, 40));
    gravar(pasta("Pontos/f.pto"), pontoBytes(6, "Calculado 12", 2, 0, 1));

    CPontosPST modelo;
    EXPECT_EQ(modelo.rowCount(), 6);
    EXPECT_EQ(modelo.registros.first()->id, 1);
    // Files are named a to f, and f.pto holds id 6. Ending with 12 therefore shows that the full
    // list is ordered by id and not by file name.
    EXPECT_EQ(modelo.registros.last()->id, 12);

    // Sequences 10, 20, 30 and 40 give the order 2, 3, 1, 12. Landmark 12 has type -1 and still
    // passes the filter for type 0, while landmark 6, of type 2, does not.
    modelo.carregarPorTipo(0);
    QList<int> ids;
    for (auto* p : modelo.registros)
        ids << p->id;
    EXPECT_EQ(ids, QList<int>({2, 3, 1, 12}));   // by sequence; group 3 left out
    modelo.carregarPorTipo(2);
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.registros.at(0)->id, 6);

    // Landmark 6 has "12" in its name, but it is of type 2 and does not appear in a search for
    // type 0.
    modelo.buscar("12", 0);
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.registros.at(0)->id, 12);
    modelo.buscar("o", 0);
    EXPECT_EQ(modelo.rowCount(), 4);   // Nasio, Orbitario, Grupo3, Negativo: no group test
    EXPECT_EQ(modelo.linhaPorId(12), 3);
    // An unknown id gives row 0, the same answer as for the first landmark, so the result alone
    // does not tell whether the id was found.
    EXPECT_EQ(modelo.linhaPorId(777), 0);
    // The next number follows the highest id, 12, and not the count of landmarks.
    EXPECT_EQ(modelo.proximoId(), 13);
}

TEST(Pontos, PontosDeRegistroECabecalhos)
{
    PastaDados pasta;
    CPontosPST modelo;
    // Five pairs of left and right points make ten rows, with ids from 10000 to 10009. The
    // sequence number equals the id, which places them after landmarks with small sequence
    // numbers.
    modelo.adicionarPontosRegistro(5);
    ASSERT_EQ(modelo.rowCount(), 10);
    EXPECT_EQ(modelo.registros.last()->id, 10009);
    EXPECT_EQ(modelo.registros.last()->sequencia, 10009);
    EXPECT_EQ(modelo.registros.last()->nomeTexto(), "Reg Right 5");
    EXPECT_EQ(modelo.registros.at(0)->nomeTexto(), "Reg Left 1");
    // A second call finds the points already there and adds none.
    modelo.adicionarPontosRegistro(5);
    EXPECT_EQ(modelo.rowCount(), 10);
    EXPECT_EQ(modelo.data(modelo.index(9, 0)).toString(), "10009");

    // A reference to the shared setting, not a copy: each assignment in the loop changes what
    // headerData sees, and the line after the loop puts the old value back.
    QString& idioma = CParametros::getInstancia()->idioma;
    const QString antes = idioma;
    struct Caso { const char* idioma; const char* titulo; };
    // The code has to match exactly, so "PT" gets the English title.
    for (const Caso& c : {Caso{"pt-BR", "Nome"}, Caso{"en-US", "Name"}, Caso{"PT", "Name"}}) {
        idioma = c.idioma;
        EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), c.titulo);
    }
    idioma = antes;
}

TEST(Pontos, ModoIconeSegueOExame)
{
    PastaDados pasta;
    gravar(pasta("Pontos/1.pto"), pontoBytes(1, "Sela", 0, 0, 2));
    gravar(pasta("Pontos/2.pto"), pontoBytes(2, "Nasio", 0, 0, 1));
    {
        // Runs before an exam is installed. Icon mode is asked for but refused, and the model
        // stays empty although the folder holds two landmarks.
        CPontosPST semEstudo(true);
        EXPECT_FALSE(semEstudo.modoIcone());
        EXPECT_EQ(semEstudo.rowCount(), 0);
    }
    FakeControleExame exame;
    exame.pontos.insert(1, CPonto3d(1, 2, 3));
    // Declared after exame and therefore destroyed before it, so the installed pointer does not
    // outlive the exam.
    FakeControleExame::Instalar instalado(&exame);
    CPontosPST grade(true);
    EXPECT_TRUE(grade.modoIcone());
    ASSERT_EQ(grade.rowCount(), 2);
    // Landmark 2 has sequence 1 and landmark 1 has sequence 2, so they appear in reverse order of
    // id.
    EXPECT_EQ(grade.registros.at(0)->id, 2);
    EXPECT_TRUE(grade.data(grade.index(0, 0), Qt::DecorationRole).canConvert<QIcon>());
    EXPECT_FALSE(grade.data(grade.index(0, 1), Qt::DecorationRole).isValid());

    // The icon's centre colour tells marked (green), unmarked (red) and outside the ticked
    // phases (grey). Row 0 is landmark 2 (unmarked), row 1 landmark 1 (marked).
    auto corIcone = [&grade](int linha) {
        // The icon is requested from the model on each call, so a change to exame.fases shows
        // without reloading. Pixel (8, 8) lies in the middle of the 16 by 16 picture.
        const QIcon icone = grade.data(grade.index(linha, 0), Qt::DecorationRole).value<QIcon>();
        return QColor(icone.pixmap(16, 16).toImage().pixel(8, 8));
    };
    // The main channel must be more than twice each of the others, which leaves room for shading
    // in the drawn icon. Grey needs three nearly equal channels and a red above 60, so black does
    // not pass.
    auto verde = [](QColor c) { return c.green() > 2 * c.red() && c.green() > 2 * c.blue(); };
    auto vermelho = [](QColor c) { return c.red() > 2 * c.green() && c.red() > 2 * c.blue(); };
    auto cinza = [](QColor c) { return c.red() > 60 && qAbs(c.red() - c.green()) < 10 && qAbs(c.red() - c.blue()) < 10; };
    EXPECT_TRUE(verde(corIcone(1)));
    EXPECT_TRUE(vermelho(corIcone(0)));
    exame.fases = {1, 7};   // the ticked phases name landmarks, but not landmark 2
    EXPECT_TRUE(cinza(corIcone(0)));
    EXPECT_TRUE(verde(corIcone(1)));
    // Now the phases name landmark 2, and its icon returns from grey to red: grey depends on the
    // phases and red on the missing mark.
    exame.fases = {2};
    EXPECT_TRUE(vermelho(corIcone(0)));
}

TEST(Pontos, ArquivoDeListaComPontosDeRegistro)
{
    PastaDados pasta;
    gravar(pasta("Pontos/1.pto"), pontoBytes(1, "Sela", 0, 0, 2));
    CPontosPST modelo;
    modelo.adicionarPontosRegistro(1);
    QDir().mkpath(pasta("p"));
    ASSERT_TRUE(modelo.salvarLista(pasta("p/pontos.dat"), false));
    QByteArray esquerdo(928, '\0'), direito(928, '\0');
    i32(esquerdo, 0, 10000);
    txt(esquerdo, 4, "Reg Left 1");
    i32(esquerdo, 564, 10000);
    // A point without a colour is stored in its own form for an invalid colour, which differs from
    // the zero bytes around it.
    corInvalida(esquerdo, 848);
    i32(direito, 0, 10001);
    txt(direito, 4, "Reg Right 1");
    i32(direito, 564, 10001);
    corInvalida(direito, 848);
    // The file is a 4-byte count followed by records of 928 bytes, 4 + 3 * 928 = 2788 in all, with
    // the landmark first and the registration pair after it.
    EXPECT_EQ(ler(pasta("p/pontos.dat")), contagem(3) + pontoBytes(1, "Sela", 0, 0, 2) + esquerdo + direito);

    CPontosPST outro;
    outro.carregarLista(pasta("p/pontos.dat"), false);
    // The new model had already loaded landmark 1 from the folder. Three rows and not four show
    // that the list replaces what was there.
    EXPECT_EQ(outro.rowCount(), 3);
    EXPECT_EQ(outro.registros.at(2)->nomeTexto(), "Reg Right 1");
}
