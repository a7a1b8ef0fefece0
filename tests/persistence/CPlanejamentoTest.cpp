// The plan document: phase lists, title repairs, the analysis definitions with their backup
// and the phase-protocol merge.
#include "CDadosAtor.h"
#include "CFases.h"
#include "CObliquo.h"
#include "CParametros.h"
#include "CPlanejamento.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Makes a phase with just a number and a parent link. The phase starts with mostrar set, which the
// subtree test relies on when it expects f8 to stay visible.
CFases* fase(int numero, CFases* pai = nullptr)
{
    auto* f = new CFases;
    f->numero = numero;
    f->pai = pai;
    return f;
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
// calling test goes on. The file is closed when f goes out of scope, so the bytes are on disk
// before a plan reads them.
void gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Four phases that cover both orders of a parent link: 252 names 201, which is already read, while
// 9 names 10, which comes after it. Phase 10 has no description.
const QByteArray kDefinicoes =
    "<?xml version=\"1.0\"?>\r\n<ArrayOfFase>\r\n"
    "<Fase><Id>201</Id><Descricao>Analise</Descricao></Fase>\r\n"
    "<Fase><Id>252</Id><Descricao>Grupo</Descricao><Pai>201</Pai></Fase>\r\n"
    "<Fase><Id>9</Id><Descricao>Filho antes do pai</Descricao><Pai>10</Pai></Fase>\r\n"
    "<Fase><Id>10</Id></Fase>\r\n"
    "</ArrayOfFase>\r\n";

// P1 and P3 carry no Id and so receive a number made from their position, while P2 keeps its own.
// P1 has no TipoElemento either, so its type comes from the merge.
const QByteArray kProtocolos =
    "<ArrayOfProtocolo>"
    "<Protocolo><Nome>P1</Nome><Descricao>Ajuda 1</Descricao><IdGrupo>3</IdGrupo><Atores><Ator/></Atores></Protocolo>"
    "<Protocolo><Id>5</Id><Nome>P2</Nome><IdGrupo>0</IdGrupo></Protocolo>"
    "<Protocolo><Nome>P3</Nome><TipoElemento>4</TipoElemento></Protocolo>"
    "</ArrayOfProtocolo>";
} // namespace

TEST(FasesLista, LookUpHighestNumberAndShowingASubtree)
{
    QList<CFases*> vazia;
    EXPECT_EQ(maiorNumeroFase(vazia), 0);
    // The search for the highest number starts at 0, so negative numbers never win and the result
    // matches that of an empty list.
    QList<CFases*> negativas{fase(-3), fase(-1)};
    EXPECT_EQ(maiorNumeroFase(negativas), 0);

    CFases* f5 = fase(5);
    CFases* f6 = fase(6, f5);
    CFases* f7 = fase(7, f6);
    CFases* f4 = fase(4);
    CFases* f8 = fase(8, f4);
    // Has the same number as f5 but stands later in the list; buscarFase must return the earlier
    // one.
    CFases* dup = fase(5);
    QList<CFases*> fases{f5, f6, f7, f4, f8, dup, fase(8999), fase(12)};
    EXPECT_EQ(maiorNumeroFase(fases), 8999);
    EXPECT_EQ(buscarFase(fases, 5), f5);
    EXPECT_EQ(buscarFase(fases, 77), nullptr);

    f5->pai = f7;   // a loop of parents is visited once
    // Hiding 5 reaches its child 6 and then 7, the child of 6. From 7 the links lead back to 5, so
    // a walk that did not remember its visits would never end. Phase 8 hangs under 4 and keeps its
    // state.
    setMostrarFase(fases, 5, false);
    EXPECT_FALSE(f5->mostrar);
    EXPECT_FALSE(f6->mostrar);
    EXPECT_FALSE(f7->mostrar);
    EXPECT_TRUE(f8->mostrar);
    setMostrarFase(fases, 1234, false);   // no such phase: nothing changes
    qDeleteAll(fases);
    qDeleteAll(negativas);
}

TEST(FasesRegistro, AnnotationValuesJsonAndCutFields)
{
    CFases f;
    f.setAnotacao("Legenda1=L\nLegenda2=R\n  Ponto=12");
    // Keys are found in any case and with leading spaces ignored, as "  Ponto=12" shows. A key
    // that is absent gives the second argument.
    EXPECT_EQ(f.getValorAnotacao("legenda1", "Vestibular"), "L");
    EXPECT_EQ(f.getValorAnotacao("ponto", ""), "12");
    EXPECT_EQ(f.getValorAnotacao("Legenda3", "Vestibular"), "Vestibular");

    const QJsonObject o = f.toJson();
    // A phase without a parent writes the number 0. The default of -1 makes the check fail if the
    // key is missing or holds null.
    EXPECT_EQ(o.value("pai").toInt(-1), 0);
    EXPECT_TRUE(o.value("posicao").isNull());
    EXPECT_EQ(o.value("variaveis").toString(), "Nada=0");
    EXPECT_EQ(o.value("indexPosicao").toInt(), -1);

    f.setDescricao(QString(400, 'a'));
    EXPECT_EQ(f.descricao.size(), 299);
    f.setIcone(QString(60, QChar(0xE9)));   // two UTF-8 bytes each: cut between characters
    // 48 characters take 96 bytes and a 49th would make 98. A cut by bytes alone could leave half
    // a character at the end.
    EXPECT_EQ(f.icone.size(), 48);
}

TEST(Obliquo, SelectionStaysAscendingAndLegends)
{
    CObliquo o;
    // The values arrive out of order and 1.0 comes twice; the list has to stay sorted and hold it
    // once.
    for (double v : {3.0, 1.0, 2.0, 1.0})
        o.adicionarSelecao(v);
    EXPECT_EQ(o.selecao, QList<double>({1.0, 2.0, 3.0}));
    // Toggling a value that is already selected removes it, so 3.0 moves from index 2 to index 1.
    o.alternarSelecao(2.0);
    EXPECT_EQ(o.selecao, QList<double>({1.0, 3.0}));
    EXPECT_EQ(o.indiceSelecao(3.0), 1);
    // An index of 5 changes neither legend. Of "Lingual" only the first letter is kept, and
    // legenda2 still has its initial 'D'.
    o.setLegenda(5, "X");
    o.setLegenda(1, "Lingual");
    EXPECT_EQ(o.legenda1, 'L');
    EXPECT_EQ(o.legenda2, 'D');
}

// Gives each test its own temporary data folder. CParametros is one instance shared by the whole
// process, so the language is saved and put back, and hostWeb is cleared before and after: a
// server address set by one test must not be used by the next.
class PlanejamentoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        p = CParametros::getInstancia();
        p->pastaDados = dir.path() + "/";
        p->nomeArquivos = "Tavuko";
        idiomaAntes = p->idioma;
        p->idioma = "pt-BR";
        p->gravarValor("hostWeb", QString(), false);
    }
    void TearDown() override
    {
        p->idioma = idiomaAntes;
        p->gravarValor("hostWeb", QString(), false);
    }
    CParametros* p = nullptr;
    QString idiomaAntes;
    QTemporaryDir dir;
};

TEST_F(PlanejamentoTest, AddingPhasesRepairsTitlesAndListsFilePhases)
{
    CPlanejamento plano(false);
    auto* a = fase(1);
    a->tipoElemento = 6;
    // The question mark stands where an accented letter was lost. It is restored as U+00ED in the
    // title of a, while the upper-case title of b stays as given.
    a->setDescricao("Mand?bula");
    a->atores.append(new CDadosAtor);
    a->atores.first()->nome = "Mandibula";
    auto* b = fase(2);
    b->tipoElemento = 6;
    b->elemento = 2;
    b->setDescricao("MANDIBULA");
    auto* c = fase(3);
    c->setArquivo("foto.jpg");
    auto* d = fase(4);
    plano.adicionarFase(a);
    plano.adicionarFase(b);
    plano.adicionarFase(c);
    plano.adicionarFase(d);
    EXPECT_EQ(a->getDescricao(), QStringLiteral("Mand\u00EDbula"));
    // Only the shown title is repaired: the protocol's arch keeps its stored name.
    EXPECT_EQ(a->atores.first()->nome, "Mandibula");
    EXPECT_EQ(b->getDescricao(), "MANDIBULA");
    EXPECT_EQ(plano.fasesArquivo, QList<CFases*>({c}));
    // A phase enters fasesArquivo when it is added. Setting its file name afterwards does not put
    // it there, so the list still holds only c.
    d->setArquivo("depois.jpg");
    EXPECT_EQ(plano.fasesArquivo.size(), 1);

    EXPECT_EQ(CPlanejamento::idAnalisePorIdioma("en-US"), 1048);
    // The language code is compared exactly: "EN-us" is not "en-US" and falls back to 201, as
    // Portuguese does.
    EXPECT_EQ(CPlanejamento::idAnalisePorIdioma("EN-us"), 201);
    EXPECT_EQ(CPlanejamento::idAnalisePorIdioma("pt-BR"), 201);
    // The request code ends in the analysis id padded to four digits, 201 becoming "0201".
    EXPECT_TRUE(CPlanejamento::codigoRequisicao(QDateTime::currentDateTime(), 201).endsWith("0201"));
}

TEST_F(PlanejamentoTest, DefinitionsComeFromTheServerAndProtocolsMergeOnce)
{
    TestHttpServer servidor;
    // The answer, the host, the language and protocolos.xml must all be in place before the plan
    // is built, because the constructor sends the request and merges the protocols.
    servidor.responder("/app/p/getAnalise.aspx", kDefinicoes);
    p->gravarValor("hostWeb", servidor.base(), false);
    p->idioma = "en-US";
    gravar(dir.path() + "/protocolos.xml", kProtocolos);

    CPlanejamento plano;
    ASSERT_EQ(servidor.pedidos("/app/p/getAnalise.aspx").size(), 1);
    EXPECT_TRUE(servidor.pedidos("/app/p/getAnalise.aspx").first().consulta.queryItemValue("s").endsWith("1048"));
    // The file name is the lower-case form of nomeArquivos, "Tavuko". The downloaded definitions
    // are stored together with their backup.
    EXPECT_TRUE(QFile::exists(dir.path() + "/tavuko.xml"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/tavuko.xml.bk"));

    QList<int> numeros;
    for (const CFases* f : plano.fases)
        numeros << f->numero;
    // The four definitions keep their file order and the protocols follow. One without an Id gets
    // 7000 plus its position counted from 0: P1 is 7000 and P3 is 7002. P2 uses up position 1 but
    // keeps its own number 5.
    EXPECT_EQ(numeros, QList<int>({201, 252, 9, 10, 7000, 5, 7002}));
    EXPECT_EQ(buscarFase(plano.fases, 252)->pai, buscarFase(plano.fases, 201));
    EXPECT_EQ(buscarFase(plano.fases, 9)->pai, nullptr);   // child written before its parent
    const CFases* p1 = buscarFase(plano.fases, 7000);
    EXPECT_EQ(p1->getDescricao(), "P1");
    EXPECT_EQ(p1->getAjuda(), "Ajuda 1");
    EXPECT_EQ(p1->tipoElemento, 10);
    EXPECT_EQ(p1->pai, buscarFase(plano.fases, 252));
    EXPECT_EQ(buscarFase(plano.fases, 5)->pai, nullptr);   // group 0 is phase 251: absent
    EXPECT_EQ(buscarFase(plano.fases, 7002)->tipoElemento, 4);

    // A second document within the day reads the local copy without a request.
    CPlanejamento segundo;
    EXPECT_EQ(servidor.pedidos("/app/p/getAnalise.aspx").size(), 1);
    // Four definitions plus three protocols: the merge is also done when the definitions come from
    // the local copy.
    EXPECT_EQ(segundo.fases.size(), 7);

    // A plan that already holds the protocol phases does not receive them again.
    gravar(dir.path() + "/salvo.plan",
           "<ArrayOfFase><Fase><Id>201</Id></Fase><Fase><Id>7000</Id></Fase><Fase><Id>5</Id></Fase>"
           "<Fase><Id>7002</Id></Fase></ArrayOfFase>");
    // Reading replaces the seven phases with the four of the file. Numbers 7000, 5 and 7002 are
    // already among them, so the merge adds nothing.
    segundo.lerXml(dir.path() + "/salvo.plan");
    EXPECT_EQ(segundo.fases.size(), 4);
}

TEST_F(PlanejamentoTest, DefinitionsFileSpelledInAnotherCaseIsTheSameFile)
{
    // Left by an older program as "Tavuko.xml": read, and no second copy is made.
    gravar(dir.path() + "/Tavuko.xml", kDefinicoes);
    CPlanejamento plano;
    // Just the four definitions, since this test's folder has no protocolos.xml.
    EXPECT_EQ(plano.fases.size(), 4);
    // This check needs a file system that tells upper from lower case; elsewhere the lower-case
    // name would find the same file. The backup takes its name from the file that was found.
    EXPECT_FALSE(QFile::exists(dir.path() + "/tavuko.xml"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/Tavuko.xml.bk"));
}

TEST_F(PlanejamentoTest, BrokenDefinitionsFallBackToTheBackup)
{
    gravar(dir.path() + "/tavuko.xml.bk", kDefinicoes);
    // An empty file, text that is not XML, and valid XML without a single phase all count as
    // broken. The backup is written once before the loop, so it also has to survive every round
    // unchanged.
    for (const QByteArray& ruim : {QByteArray(""), QByteArray("nao e xml"), QByteArray("<ArrayOfFase/>")}) {
        gravar(dir.path() + "/tavuko.xml", ruim);
        CPlanejamento plano;
        EXPECT_EQ(plano.fases.size(), 4) << ruim.constData();
    }
    QFile::remove(dir.path() + "/tavuko.xml.bk");
    // With the backup gone, the file still holds the last broken form, "<ArrayOfFase/>", and no
    // host is set, so the plan ends up with no phases.
    CPlanejamento vazio;
    EXPECT_TRUE(vazio.fases.isEmpty());
}
