// Recent studies and element templates.
#include "FixtureBytes.h"

#include "CRecentesPST.h"
#include "CTemplatePST.h"
#include "support/FakeControleExame.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {
// Checks two small stores kept as binary files: the list of recent studies and the element
// templates. Recent studies are fixed 200-byte paths after a count, rewritten as the list changes
// and loaded when a CRecentesPST is constructed. Templates hold 240-byte items whose positions are
// offsets from a landmark, and reading adds the landmark's position from the open study. The
// folder settings, and for templates the study as well, therefore have to be in place before the
// object under test is built.
QByteArray itemBytes(int ponto, double x, double y, double z)
{
    QByteArray b(240, '\0');
    i32(b, 0, ponto);
    f64(b, 8, x);
    f64(b, 16, y);
    f64(b, 24, z);
    return b;
}

// The base folder and file stem of the recent-studies file, private to one test.
class PastaBase
{
public:
    // Redirects the shared settings to the temporary folder, so it must be constructed before any
    // CRecentesPST. The previous values are kept for the destructor.
    PastaBase()
    {
        CParametros* p = CParametros::getInstancia();
        base = p->pastaBase;
        stem = p->nomeArquivos;
        p->pastaBase = dir.path();
        p->nomeArquivos = "Tavuko";
    }
    // The body runs before the member dir is destroyed, so the shared settings stop pointing at
    // the temporary folder before it is deleted.
    ~PastaBase()
    {
        CParametros::getInstancia()->pastaBase = base;
        CParametros::getInstancia()->nomeArquivos = stem;
    }
    QString arquivo() const { return dir.path() + "/Tavuko/recentesTavuko.rec"; }
    QTemporaryDir dir;
    QString base, stem;
};

// Pads a path with zeros to the 200 bytes of one entry. The text must not be longer than that, or
// the field would grow and shift the entries after it.
QByteArray campo(const QByteArray& texto)
{
    QByteArray b(200, '\0');
    b.replace(0, texto.size(), texto);
    return b;
}
}

TEST(Recentes, ArquivoAdicionarERemover)
{
    PastaBase base;
    CRecentesPST recentes;
    EXPECT_EQ(recentes.size(), 0);
    for (int i = 1; i <= 21; ++i)
        recentes.adicionar(QString("/estudos/%1").arg(i));
    // The list holds 20 entries, newest first: the 21st addition pushes out "/estudos/1", which
    // leaves "/estudos/2" last.
    EXPECT_EQ(recentes.size(), 20);
    EXPECT_EQ(recentes.at(0), "/estudos/21");
    EXPECT_EQ(recentes.at(19), "/estudos/2");
    recentes.adicionar("/estudos/10");
    EXPECT_EQ(recentes.size(), 20);
    // Adding a listed path moves it to the front and does not lengthen the list.
    EXPECT_EQ(recentes.at(0), "/estudos/10");
    // Case counts: this is a different study from "/estudos/10", which moves to second place while
    // the oldest entry drops out.
    recentes.adicionar("/ESTUDOS/10");
    EXPECT_EQ(recentes.size(), 20);
    EXPECT_EQ(recentes.at(1), "/estudos/10");
    // An index past the end is ignored.
    recentes.remover(50);
    EXPECT_EQ(recentes.size(), 20);
    recentes.remover(0);
    EXPECT_EQ(recentes.at(0), "/estudos/10");

    // No save was called: the changes above wrote the file themselves. It holds the 19 remaining
    // entries, 4 + 19 * 200 = 3804 bytes.
    const QByteArray bytes = ler(base.arquivo());
    ASSERT_EQ(bytes.size(), 4 + 19 * 200);
    EXPECT_EQ(lerI32(bytes, 0), 19);
    EXPECT_EQ(bytes.mid(4, 200), campo("/estudos/10"));

    CRecentesPST relido;
    EXPECT_EQ(relido.lista(), recentes.lista());
    // Reading again must not add the entries a second time.
    relido.ler();
    EXPECT_EQ(relido.size(), 19);
}

// One study reached under two forms of its path (a trailing "/", a doubled one) is listed
// once, also when the file already holds it twice.
TEST(Recentes, UmEstudoComDuasFormasDoCaminhoApareceUmaVez)
{
    PastaBase base;
    gravar(base.arquivo(), contagem(3) + campo("/a/Cranium") + campo("/b") + campo("/a/Cranium/"));
    CRecentesPST recentes;
    // Of two forms of one path in the file, the earlier entry is kept as it is spelled. adicionar
    // does the opposite, and the newly given spelling replaces the listed one.
    EXPECT_EQ(recentes.lista(), QStringList({"/a/Cranium", "/b"}));
    recentes.adicionar("/a//Cranium/");
    EXPECT_EQ(recentes.lista(), QStringList({"/a//Cranium/", "/b"}));
    recentes.adicionar("/b/");
    EXPECT_EQ(recentes.lista(), QStringList({"/b/", "/a//Cranium/"}));
}

TEST(Recentes, EntradasLongasContagensETruncamento)
{
    PastaBase base;
    const QByteArray longa(198, 'a');
    // The count announces 1000 entries, but the file ends 50 bytes into the third. Reading stops
    // at the end of the data and still accepts that cut entry, while the 198-byte path is skipped
    // as too long.
    gravar(base.arquivo(), contagem(1000) + campo("/a") + campo(longa) + campo("/b").left(50));
    CRecentesPST recentes;
    EXPECT_EQ(recentes.lista(), QStringList({"/a", "/b"}));

    const QString acentuado = QString::fromUtf8("/estudos/João");
    recentes.adicionar(acentuado);
    recentes.adicionar(QString(250, 'x'));   // cannot be stored: left out of the file
    // Three entries fit: the accented path, "/a" and "/b". The accented one is first after
    // rereading, since the 250-character path added later was not written.
    EXPECT_EQ(ler(base.arquivo()).size(), 4 + 3 * 200);
    CRecentesPST relido;
    EXPECT_EQ(relido.at(0), acentuado);
}

TEST(Templates, FormasAtualEAntigaEPontosPresos)
{
    PastaDados pasta;
    FakeControleExame exame;
    exame.pontos.insert(12, CPonto3d(10, 20, 30));
    FakeControleExame::Instalar instalado(&exame);

    QByteArray registro(232, '\0');
    u8(registro, 4, 1);
    // The current form starts with "novo" and its terminating zero, then a 232-byte record; the
    // old form below has only a 16-byte record. In both, offset 4 holds the closed flag.
    const QByteArray atual = QByteArray("novo", 5) + registro + contagem(2) + itemBytes(12, 5, 1, 2)
                             + itemBytes(0, 7, 8, 9);
    gravar(pasta("templates/pan.tpt"), atual);
    QByteArray antigo16(16, '\0');
    u8(antigo16, 4, 1);
    gravar(pasta("templates/velho.tpt"), antigo16 + contagem(1) + itemBytes(13, 5, 0, 0));

    CTemplatePST templates;
    ASSERT_EQ(templates.templates.size(), 2);
    CTemplate* pan = templates.templates.at(0);
    EXPECT_TRUE(pan->fechado);
    ASSERT_EQ(pan->itens->size(), 2);
    // Item offset plus landmark 12: 5 + 10 = 15 for x and 2 + 30 = 32 for z. The second item has
    // ponto 0, so its 7 is taken as it stands.
    EXPECT_EQ(pan->itens->at(0)->x, 15);
    EXPECT_EQ(pan->itens->at(0)->z, 32);
    EXPECT_EQ(pan->itens->at(1)->x, 7);
    CTemplate* velho = templates.templates.at(1);
    EXPECT_TRUE(velho->fechado);
    ASSERT_EQ(velho->itens->size(), 1);
    EXPECT_EQ(velho->itens->at(0)->x, 5);   // landmark 13 is not marked

    // Written back with positions relative to the origin.
    CTemplate novo;
    novo.fechado = true;
    novo.adicionarItem(12, 5, 1, 2);
    novo.adicionarItemNaOrigem(0);
    ASSERT_TRUE(templates.salvarTemplate("novo.tpt", novo));
    EXPECT_EQ(ler(pasta("templates/novo.tpt")),
              QByteArray("novo", 5) + registro + contagem(2) + itemBytes(12, 5, 1, 2) + itemBytes(0, 0, 0, 0));
}

TEST(Templates, VazioCriaPastaESemEstudo)
{
    PastaDados pasta;
    CTemplatePST templates;
    EXPECT_TRUE(templates.templates.isEmpty());
    ASSERT_TRUE(templates.salvarTemplate("vazio.tpt", CTemplate()));
    // Without items the file is 5 + 232 + 4 = 241 bytes: tag, record and a zero count.
    EXPECT_EQ(ler(pasta("templates/vazio.tpt")).size(), 241);

    QByteArray registro(232, '\0');
    gravar(pasta("templates/a.tpt"), QByteArray("novo", 5) + registro + contagem(500) + itemBytes(12, 5, 0, 0));
    CTemplate* t = templates.lerTemplate("a.tpt");
    // The count says 500, but only the one item present is read.
    ASSERT_EQ(t->itens->size(), 1);
    EXPECT_EQ(t->itens->at(0)->x, 5);   // no study open
    // A missing file gives an empty template, not null.
    EXPECT_TRUE(templates.lerTemplate("falta.tpt")->itens->isEmpty());
}
