// Drawing lists ("desenhos.dat") and print layouts (".rel.xml") through CImpressaoPST.
#include "CDesenho2d.h"
#include "CImpressao.h"
#include "CImpressaoPST.h"
#include "FakeControleExame.h"
#include "CParametros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. The section call cuts
// off the file name, so the parent folders are made first.
void gravar(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(caminho.section('/', 0, -2));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The "Desenho" element of the file layout, with the given values in field order.
QByteArray desenhoXml(const QStringList& valores)
{
    // Index i pairs each name with valores.at(i), so the order here is the order in the file and a
    // list passed in needs 40 entries.
    static const char* const campos[] = {
        "Tipo", "X", "Y", "Z", "X2", "Y2", "Z2", "Texto", "Espessura", "Cor", "Grupo", "Fonte",
        "TamanhoFonte", "Tag", "Negrito", "Sublinhado", "Italico", "EspelharHorizontal",
        "EspelharVertical", "Estilo", "EstiloImagem", "GrupoVisivel", "Ampliacao", "Reducao", "Giro",
        "CorFundo", "CorteX", "CorteY", "CorteX2", "CorteY2", "Lado", "Corte", "Haste",
        "CasasDecimais", "Sufixo", "Lincar", "LnkX", "LnkY", "LnkZ", "Fase"};
    QByteArray x = "    <Desenho>\r\n";
    for (int i = 0; i < 40; ++i) {
        // Values go in as they are; the caller escapes them, as in "A &amp; &lt;b&gt;".
        const QByteArray v = valores.at(i).toUtf8();
        x += "        <" + QByteArray(campos[i]) + ">" + v + "</" + campos[i] + ">\r\n";
    }
    return x + "    </Desenho>\r\n";
}
} // namespace

class CImpressaoPSTTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so each one gets its own temporary
    // folder. The data folder has to be set before a CImpressaoPST is made, because that lists the
    // layouts on construction.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CParametros::getInstancia()->pastaDados = dir.path() + "/dados/";
        QDir().mkpath(dir.path() + "/dados/Impressao");
    }
    QTemporaryDir dir;
};

TEST_F(CImpressaoPSTTest, DrawingListMatchesGoldenBytesAndReadsBack)
{
    CDesenho2d a;
    a.tipo = 3;
    a.x = 12.3456789;
    a.y = 0.5;
    a.z = 1234567;
    a.texto = "A & <b>";
    a.corte = 1.5;
    a.lado = 2;
    a.negrito = true;
    a.tamanhoFonte = 8.5f;
    a.sufixo = "mm";
    a.fase = 7;
    CDesenho2d b;   // defaults
    // The list only points at a and b, which live on the stack and must not be deleted through it.
    QList<CDesenho2d*> lista{&a, &b};

    CImpressaoPST pst;
    const QString caminho = dir.path() + "/desenhos.dat";
    pst.salvarDesenhos(QFile::encodeName(caminho), lista);

    // Coordinates are written with six significant digits: 12.3456789 becomes 12.3457 and 1234567
    // becomes 1.23457e+06. Corte alone has a fixed form with 14 decimals.
    QStringList va{"3", "12.3457", "0.5", "1.23457e+06", "0", "0", "0", "A &amp; &lt;b&gt;", "0", "0", "", "",
                   "8.5", "", "1", "0", "0", "0", "0", "", "", "", "0", "0", "0", "0", "0", "0", "0", "0",
                   "2", "1.50000000000000", "0", "0", "mm", "0", "0", "0", "0", "7"};
    // Defaults that are not zero or empty: Tipo is 1 and Lado is -1.
    QStringList vb{"1", "0", "0", "0", "0", "0", "0", "", "0", "0", "", "", "0", "", "0", "0", "0", "0",
                   "0", "", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "-1", "0.00000000000000",
                   "0", "0", "", "0", "0", "0", "0", "0"};
    const QByteArray esperado = "<?xml version=\"1.0\"?>\r\n<ArrayOfDesenho xmlns:xsi=\"?\" xmlns:xsd=\"?\">\r\n" +
                                desenhoXml(va) + desenhoXml(vb) + "</ArrayOfDesenho>\r\n";
    EXPECT_EQ(ler(caminho).toStdString(), esperado.toStdString());

    QList<CDesenho2d*> lidos;
    CDesenho2d previo;
    lidos.append(&previo);
    pst.lerDesenhos(QFile::encodeName(caminho), lidos);
    ASSERT_EQ(lidos.size(), 3);   // appended behind what the list held
    const CDesenho2d* r = lidos.at(1);
    EXPECT_EQ(r->tipo, 3);
    // The value comes back as rounded in the file, not as the 12.3456789 that was set.
    EXPECT_DOUBLE_EQ(r->x, 12.3457);
    EXPECT_EQ(r->texto, "A & <b>");
    EXPECT_DOUBLE_EQ(r->corte, 1.5);
    EXPECT_TRUE(r->negrito);
    EXPECT_EQ(r->fase, 7);
    EXPECT_EQ(lidos.at(2)->lado, -1);
    // Skips the first entry, since previo is on the stack; the ones behind it were allocated by
    // the read.
    qDeleteAll(lidos.mid(1));
}

TEST_F(CImpressaoPSTTest, KindWordsAndUnknownKindText)
{
    struct Caso { const char* tipo; int codigo; const char* texto; };
    // A known word maps to its code and digits are taken as the code itself. Other text makes a
    // text drawing, code 7, that keeps the word as its texto: "Ola mundo" gives 7 and "Ola mundo",
    // while "texto" gives 7 and no text.
    const Caso casos[] = {{"seta", 4, ""},   {"pino", 17, ""},  {"video", 18, ""}, {"14", 14, ""},
                          {"imagem", 10, ""}, {"pincel", 1, ""}, {"linha", 2, ""}, {"medida", 3, ""},
                          {"texto", 7, ""}, {"Ola mundo", 7, "Ola mundo"}};
    for (const Caso& c : casos) {
        const QString caminho = dir.path() + "/k.dat";
        // No root element: "Desenho" elements are found wherever they stand.
        gravar(caminho, QByteArray("<x><Desenho><Tipo>") + c.tipo + "</Tipo><Cor>5</Cor></Desenho></x>");
        QList<CDesenho2d*> lista;
        CImpressaoPST().lerDesenhos(QFile::encodeName(caminho), lista);
        ASSERT_EQ(lista.size(), 1) << c.tipo;
        EXPECT_EQ(lista.at(0)->tipo, c.codigo) << c.tipo;
        EXPECT_EQ(lista.at(0)->texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(lista.at(0)->cor, 5);
        // The file has no Lado element, so the default of -1 must survive the read.
        EXPECT_EQ(lista.at(0)->lado, -1);
        qDeleteAll(lista);
    }
}

TEST_F(CImpressaoPSTTest, EveryKindSurvivesARoundTrip)
{
    CImpressaoPST pst;
    QList<CDesenho2d*> lista;
    // The codes that the words of the previous test map to, plus 14, which is written as a number
    // there.
    for (int codigo : {1, 2, 3, 4, 7, 10, 14, 17, 18}) {
        auto* d = new CDesenho2d;
        d->tipo = codigo;
        lista.append(d);
    }
    const QByteArray caminho = QFile::encodeName(dir.path() + "/todos.dat");
    pst.salvarDesenhos(caminho, lista);
    QList<CDesenho2d*> lidos;
    EXPECT_TRUE(pst.lerDesenhos(caminho, lidos));
    // Stops here on a mismatch, as the loop below indexes both lists by the same i.
    ASSERT_EQ(lidos.size(), lista.size());
    for (int i = 0; i < lista.size(); ++i)
        EXPECT_EQ(lidos.at(i)->tipo, lista.at(i)->tipo);
    qDeleteAll(lista);
    qDeleteAll(lidos);
}

TEST_F(CImpressaoPSTTest, TruncatedItemIsDroppedAndEarlierOnesKept)
{
    const QString caminho = dir.path() + "/cortado.dat";
    // The bytes end inside the second drawing's X. Its Tipo was already complete, yet without the
    // closing tag the item does not count.
    gravar(caminho, "<ArrayOfDesenho><Desenho><Tipo>4</Tipo></Desenho><Desenho><Tipo>3</Tipo><X>1");
    QList<CDesenho2d*> lista;
    EXPECT_FALSE(CImpressaoPST().lerDesenhos(QFile::encodeName(caminho), lista));   // told as damaged
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0)->tipo, 4);
    qDeleteAll(lista);
}

TEST_F(CImpressaoPSTTest, CatalogueListsDataFolderLayoutsRecursively)
{
    gravar(dir.path() + "/dados/Impressao/a.rel.xml", "<x/>");
    gravar(dir.path() + "/dados/Impressao/grupo/b.rel.xml", "<x/>");
    // Neither this nor the next file may be listed: one lies in a hidden folder, the other lacks
    // the ".rel" before ".xml".
    gravar(dir.path() + "/dados/Impressao/.oculta/c.rel.xml", "<x/>");
    gravar(dir.path() + "/dados/Impressao/outro.xml", "<x/>");
    CImpressaoPST pst;
    QStringList nomes;
    for (const CImpressao* i : pst.impressoesDados)
        nomes << i->nome;
    EXPECT_EQ(nomes, QStringList({"a.rel.xml", "grupo/b.rel.xml"}));
    // nome is relative to the Impressao folder, while arquivo holds the full path.
    EXPECT_EQ(pst.impressoesDados.at(1)->arquivo, dir.path() + "/dados/Impressao/grupo/b.rel.xml");
    EXPECT_TRUE(pst.impressoesExame.isEmpty());
}

// The open study's pages come from its project folder; a study without one has none (and
// the file system's root is not listed in its place).
TEST_F(CImpressaoPSTTest, StudyPagesComeFromItsProjectFolderOnly)
{
    gravar(dir.path() + "/projeto/laudo.rel.xml", "<x/>");
    gravar(dir.path() + "/projeto/sub/b.rel.xml", "<x/>");
    FakeControleExame exame;
    // Declared after exame, so it is destroyed before the object it points to.
    FakeControleExame::Instalar instalado(&exame);
    exame.projetoPasta = dir.path() + "/projeto";
    {
        CImpressaoPST pst;
        QStringList nomes;
        for (const CImpressao* i : pst.impressoesExame)
            nomes << i->nome;
        // Pages of a study carry the full path as nome, unlike those of the data folder.
        EXPECT_EQ(nomes, QStringList({dir.path() + "/projeto/laudo.rel.xml", dir.path() + "/projeto/sub/b.rel.xml"}));
    }
    exame.projetoPasta.clear();
    // A new object is needed, since the project folder is read at construction.
    CImpressaoPST vazio;
    EXPECT_TRUE(vazio.impressoesExame.isEmpty());
}

TEST_F(CImpressaoPSTTest, ReadsAPageInLatin1WithItsDrawings)
{
    const QString caminho = dir.path() + "/pagina.rel.xml";
    // The header claims utf-8, but the accented letters further down are single Latin-1 bytes, E7
    // and E3. The page has to be read by its bytes and not by its header, giving the same letters
    // as the UTF-8 pairs C3 A7 and C3 A3 checked below.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Impressao><Nome>Outro</Nome>"
                     "<Largura>800</Largura><Altura>x</Altura><MargemEsq>10</MargemEsq>"
                     "<Desativado>1</Desativado><Papel>A4</Papel><Tag>pag</Tag>"
                     "<Desenho><Tipo>texto</Tipo><Texto>Avalia\xE7\xE3o</Texto><Tag>item</Tag></Desenho>"
                     "<Desenho><Tipo>imagem</Tipo></Desenho></Impressao>";
    gravar(caminho, xml);
    CImpressaoPST pst;
    CImpressao* p = pst.lerImpressao(QFile::encodeName(caminho));
    EXPECT_EQ(p->nome, caminho);   // the name passed in, not the element's text
    EXPECT_EQ(p->arquivo, caminho);
    EXPECT_EQ(p->largura, 800);
    // "x" is not a number, so the height falls to 0 and the rest of the page is still read.
    EXPECT_EQ(p->altura, 0);
    EXPECT_EQ(p->margemEsq, 10);
    EXPECT_TRUE(p->desativado);
    EXPECT_EQ(p->papel, "A4");
    // A drawing has a Tag element too; its "item" must go to the drawing and not replace the
    // page's "pag".
    EXPECT_EQ(p->tag, "pag");
    ASSERT_EQ(p->desenhos.size(), 2);
    EXPECT_EQ(p->desenhos.at(0)->texto, QString::fromUtf8("Avalia\xC3\xA7\xC3\xA3o"));
    EXPECT_EQ(p->desenhos.at(0)->tag, "item");
    EXPECT_EQ(p->desenhos.at(1)->tipo, 10);
    delete p;

    // A missing file still gives an object, not null: arquivo is set and nome stays empty. The
    // caller deletes it as it does a page that was read.
    CImpressao* faltando = pst.lerImpressao(QFile::encodeName(dir.path() + "/nada.rel.xml"));
    EXPECT_EQ(faltando->arquivo, dir.path() + "/nada.rel.xml");
    EXPECT_TRUE(faltando->nome.isEmpty());
    delete faltando;
}
