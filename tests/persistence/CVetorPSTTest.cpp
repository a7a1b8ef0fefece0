// Vector definitions: 216-byte records of "Vetores/", the built-in families, the order
// numbering, additions under a typed name and the combo box.
#include "CParametros.h"
#include "CVetor.h"
#include "CVetorPST.h"
#include "FixtureBytes.h"

#include <QComboBox>
#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace fixture;

namespace {
// Builds the record a test expects on disk, without the program's own writer. The name is copied
// with no length check, so it must stay under 196 bytes or it runs into the order field.
QByteArray vetor(const char* nome, int ordem, int cor, double espessura)
{
    // Zero filling gives the name its terminator and fixes the unused bytes 204 to 207, which the
    // whole-array comparisons check too.
    QByteArray b(216, '\0');
    txt(b, 0, nome);
    i32(b, 196, ordem);
    i32(b, 200, cor);
    f64(b, 208, espessura);
    return b;
}
} // namespace

TEST(Vetor, BuiltInCanalFamilyIsWrittenOnce)
{
    // Must come before the list object: it points the configured data folder at a temporary one,
    // which the constructor below then fills.
    PastaDados dados;
    CVetorPST vec;
    ASSERT_EQ(vec.lista().size(), 13);
    const QStringList arquivos = QDir(dados("Vetores")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 13);
    EXPECT_EQ(arquivos.first(), "1 Canal Mandibular.vec");
    EXPECT_EQ(arquivos.last(), "D Delta Apical.vec");
    // The order is stored as 0 for this family. The colour goes low byte first, so 0xFF0000 is 00
    // 00 FF 00 from byte 200.
    EXPECT_EQ(ler(dados("Vetores/1 Canal Mandibular.vec")), vetor("1 Canal Mandibular", 0, 0xFF0000, 1.0));
    EXPECT_EQ(ler(dados("Vetores/5 Canal Colateral.vec")), vetor("5 Canal Colateral", 0, 0x0000FF, 0.2));
    EXPECT_EQ(vec.lista().at(3)->getNome(), "4 Canal Principal");
    EXPECT_EQ(vec.lista().at(3)->espessura, 0.2);

    // Loaded again: every file read, numbered in listing order, nothing added.
    CVetorPST denovo;
    ASSERT_EQ(denovo.lista().size(), 13);
    // The file holds 0, so this 1 was assigned in memory while loading.
    EXPECT_EQ(denovo.lista().at(0)->ordem, 1);
    EXPECT_EQ(denovo.lista().at(12)->getNome(), "D Delta Apical");
    EXPECT_EQ(QDir(dados("Vetores")).entryList(QDir::Files).size(), 13);
}

TEST(Vetor, BuiltInRootCanalFamilyCyclesColours)
{
    PastaDados dados;
    CVetorPST ven("ven");
    ASSERT_EQ(ven.lista().size(), 20);
    EXPECT_TRUE(QFile::exists(dados("Vetores/1.ven")));
    EXPECT_TRUE(QFile::exists(dados("Vetores/20.ven")));
    struct Caso { int indice; const char* nome; int cor; };
    // The three colours repeat by position: index 3 is back at 0xFF0000, and 19 % 3 = 1 gives
    // 0x00FF00.
    const Caso casos[] = {{0, "CANAIS - DENTES SUPERIORES", 0xFF0000}, {1, "Canal", 0x00FF00},
                          {2, "Canal vestibular", 0x0000FF}, {3, "Canal palatino", 0xFF0000},
                          {19, "Canal distal", 0x00FF00}};
    for (const Caso& c : casos) {
        EXPECT_EQ(ven.lista().at(c.indice)->getNome(), c.nome);
        EXPECT_EQ(ven.lista().at(c.indice)->cor, c.cor) << c.nome;
        EXPECT_EQ(ven.lista().at(c.indice)->ordem, c.indice + 1);
    }
    // Unlike the default family, these files are named by number and store their order, here 2.
    EXPECT_EQ(ler(dados("Vetores/2.ven")), vetor("Canal", 2, 0x00FF00, 0.2));
}

TEST(Vetor, OrderNumbersFillGapsInListingOrderAndSubFoldersCount)
{
    PastaDados dados;
    gravar(dados("Vetores/a.vec"), vetor("Primeiro", 0, 1, 1));
    // The one stored order here. It is kept, while a.vec and c.vec take 1 and 2, so this entry
    // sorts last although it is listed second.
    gravar(dados("Vetores/b.vec"), vetor("Segundo", 5, 2, 1));
    gravar(dados("Vetores/c.vec"), vetor("Terceiro", 0, 3, 1));
    // Same folder but another extension, so it must not add to the count of 3.
    gravar(dados("Vetores/d.ven"), vetor("Outra familia", 0, 3, 1));
    CVetorPST vec;
    ASSERT_EQ(vec.lista().size(), 3);   // one family with files gets no built-in entries
    EXPECT_EQ(vec.lista().at(0)->getNome(), "Primeiro");
    EXPECT_EQ(vec.lista().at(0)->ordem, 1);
    EXPECT_EQ(vec.lista().at(1)->getNome(), "Terceiro");
    EXPECT_EQ(vec.lista().at(1)->ordem, 2);
    EXPECT_EQ(vec.lista().at(2)->getNome(), "Segundo");
    EXPECT_EQ(vec.lista().at(2)->ordem, 5);
    EXPECT_EQ(ler(dados("Vetores/a.vec")), vetor("Primeiro", 0, 1, 1));   // numbers stay in memory

    gravar(dados("Vetores/grupo/e.vec"), vetor("Quarto", 0, 4, 1));
    // A cut at 100 bytes keeps the name and loses order, colour and thickness, which start at 196,
    // 200 and 208.
    gravar(dados("Vetores/curto.vec"), vetor("Curto", 0, 4, 1).left(100));
    CVetorPST comSub;
    // Three earlier files, the one in the subfolder and the short one; d.ven still stays out.
    ASSERT_EQ(comSub.lista().size(), 5);
    const CVetor* curto = nullptr;
    for (const CVetor* v : comSub.lista())
        if (v->getNome() == "Curto")
            curto = v;
    ASSERT_NE(curto, nullptr);
    EXPECT_EQ(curto->espessura, 2.0);   // bytes missing from a short file keep the defaults
}

TEST(Vetor, AddedDefinitionsAreWrittenUnderTheirNameOrRefused)
{
    PastaDados dados;
    CVetorPST vec;
    // Allocated on the heap because the list keeps this same pointer, as the check on the last
    // entry shows. Refused objects are not listed, so those below can live on the stack.
    auto* novo = new CVetor;
    novo->setNome("Canal extra");
    novo->cor = 0x112233;
    ASSERT_TRUE(vec.adicionar(novo));
    EXPECT_EQ(vec.lista().last(), novo);
    // The thickness was never set, so the default 2.0 is written.
    EXPECT_EQ(ler(dados("Vetores/Canal extra.vec")), vetor("Canal extra", 0, 0x112233, 2.0));

    for (const char* nome : {"../fora", "sub/nome", "a\\b", ""}) {
        CVetor recusado;
        recusado.setNome(nome);
        EXPECT_FALSE(vec.adicionar(&recusado)) << nome;
    }
    // Where "../fora" would have landed, one level above "Vetores".
    EXPECT_FALSE(QFile::exists(dados("fora.vec")));
    // 13 built-in entries plus the one accepted.
    EXPECT_EQ(vec.lista().size(), 14);

    CVetor longo;
    longo.setNome(QString(300, 'x'));
    // The name field has 196 bytes, and one is kept for the terminator.
    EXPECT_EQ(longo.nome.size(), 195);
}

TEST(Vetor, AFailedWriteListsNothingAndAFileNameOfTheCallersIsChecked)
{
    PastaDados dados;
    CVetorPST ven("ven");
    const int n = ven.lista().size();
    // A folder where the file would go: the write fails.
    QDir().mkpath(dados("Vetores/Ocupado.ven"));
    CVetor recusado;
    recusado.setNome("Ocupado");
    EXPECT_FALSE(ven.adicionar(&recusado));
    EXPECT_EQ(ven.lista().size(), n);

    auto* novo = new CVetor;
    novo->setNome("Canal 3/4");
    novo->cor = 0x00FF00;
    // With a separate file name, the slash in the definition's own name is allowed and reaches the
    // record unchanged.
    ASSERT_TRUE(ven.adicionar(novo, "Canal 3_4"));
    EXPECT_EQ(ven.lista().last(), novo);
    EXPECT_EQ(ler(dados("Vetores/Canal 3_4.ven")), vetor("Canal 3/4", 0, 0x00FF00, 2.0));
    for (const char* nome : {"../fora", "a/b", ""})
        EXPECT_FALSE(ven.adicionar(&recusado, nome)) << nome;
    EXPECT_EQ(ven.lista().size(), n + 1);
}

TEST(Vetor, ComboAndJson)
{
    PastaDados dados;
    CVetorPST vec;
    QComboBox combo;
    combo.addItem("antigo");
    QSignalSpy mudou(&combo, SIGNAL(currentIndexChanged(int)));
    // True fills the combo with its signals blocked. The old entry must go too, hence the count of
    // 13.
    vec.preencherCombo(&combo, true);
    EXPECT_EQ(mudou.count(), 0);
    EXPECT_FALSE(combo.signalsBlocked());
    ASSERT_EQ(combo.count(), 13);
    // The item data is the position in the list, counted from 0.
    EXPECT_EQ(combo.itemData(4).toInt(), 4);
    // The kinds are shown in the interface's language (the stored names are Portuguese).
    EXPECT_EQ(combo.itemText(0), textoIdioma("1 Canal Mandibular", "1 Mandibular Canal"));
    CParametros* p = CParametros::getInstancia();
    // The configuration object is shared and PastaDados restores just the data folder, so the
    // language is put back by hand.
    const QString idioma = p->idioma;
    for (const char* outro : {"en-US", "pt-BR"}) {
        p->idioma = outro;
        vec.preencherCombo(&combo, true);
        const bool ingles = p->idioma.startsWith("en");
        EXPECT_EQ(combo.itemText(4), ingles ? "5 Collateral Canal" : "5 Canal Colateral") << outro;
        EXPECT_EQ(combo.itemText(11), ingles ? "C Intercanal" : "C Canal Interconduto") << outro;
    }
    p->idioma = idioma;
    // With false the same refill lets the index signals through.
    vec.preencherCombo(&combo, false);
    EXPECT_GT(mudou.count(), 0);

    const CVetor novo;
    EXPECT_EQ(novo.gerarJson(), QJsonObject({{"nome", ""}, {"cor", 0}, {"espessura", 2.0}, {"ordem", 0}}));
    // 16711680 is 0xFF0000, the first entry's colour as a plain number.
    EXPECT_EQ(vec.gerarJson().at(0).toObject().value("cor").toInt(), 16711680);
    EXPECT_EQ(vec.gerarJson().size(), 13);
}
