// The plan file "paciente.plan": written from a study and read back into it.
#include "CBuildPST.h"
#include "CDadosAtor.h"
#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CEscritorPlano.h"
#include "CFases.h"
#include "CObliquo.h"
#include "CParametros.h"
#include "CPlanejamento.h"
#include "CPosicao.h"
#include "FakeControleExame.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The member order matters: members are destroyed in reverse, so exame, which holds a pointer to
// store, goes before store, and the temporary folder goes last.
class PlanoArquivoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // CParametros is shared by the whole process, so the data folder is set again before each
        // test. The members, store included, are already constructed when SetUp() runs.
        CParametros::getInstancia()->pastaDados = dir.path() + "/dados/";
        QDir().mkpath(dir.path() + "/estudo_imagens");
        exame.projetoPasta = dir.path() + "/estudo_imagens";
        exame.estudo = dir.path() + "/estudo";
        exame.store = &store;
        // Starts from an empty DICOM list, so that the plan carries only the elements a test
        // appends itself.
        store.getDicomInfo()->lista.clear();
        caminho = exame.projetoPasta + "/paciente.plan";
    }
    QTemporaryDir dir;
    CBuildPST store;
    FakeControleExame exame;
    QString caminho;
};

TEST_F(PlanoArquivoTest, WritesThePlanAndReadsItBack)
{
    FakeControleExame::Instalar instalado(&exame);
    // The plan refers to positions by their index in the store's list, so pos1 is written as 0 and
    // pos2 as 1. Both live on the stack, and the reader must find these same objects again.
    CPosicao pos1, pos2;
    store.getPosicoes()->append(&pos1);
    store.getPosicoes()->append(&pos2);

    CPlanejamento plano(false);
    auto* a = new CFases;
    a->numero = 1;
    a->setDescricao("Raiz & <1>");
    a->posicao = &pos1;
    auto* b = new CFases;
    b->numero = 2;
    b->pai = a;
    // The drive and parent folder differ from the study's, but the path contains the images folder
    // name, "estudo_imagens". That is enough for the plan to keep only "foto.jpg", while the path
    // of the third phase, outside such a folder, is written whole.
    b->setArquivo("C:/a/estudo_imagens/foto.jpg");
    auto* c = new CFases;
    c->numero = 3;
    c->posicao = &pos2;
    c->setArquivo("D:/outra/foto.jpg");
    plano.adicionarFase(a);
    plano.adicionarFase(b);
    plano.adicionarFase(c);

    CDadosAtor curva;
    curva.nome = "mm";
    // Matches the numero of phase b, not its place in the list: both actors of this test must come
    // back under fases.at(1).
    curva.fase = 2;
    curva.lado = 2;
    curva.tipo = 3;
    curva.adicionarPonto(0, 1, 2, 3);
    // Chosen for the number format, which keeps six significant digits: 0.1234567 is written as
    // 0.123457, 5000 without decimals and -1e-7 as -1e-07.
    curva.adicionarPonto(0, 0.1234567, 5000, -1e-7);
    CDadosAtor imagem;
    imagem.nome = "foto";
    imagem.fase = 2;
    imagem.lado = 4;
    imagem.tipo = 2;
    imagem.posicao[0] = 7;
    exame.elementos = {curva, imagem};
    exame.selecao = {1.5, 2.5};
    auto* obq = new CObliquo;
    obq->setNome("Maxila");
    obq->adicionarSelecao(4);
    exame.obqs = {obq};
    exame.temCortes = true;
    exame.vistas.colorWindow = 4000;
    exame.proj.sexo = 'F';
    exame.proj.paciente = "Ana";
    exame.faixa = 3;
    auto* dicom = new CElementoDicom;
    dicom->tag = "0010,0010";
    dicom->nomeElemento = "Patient's Name";
    dicom->valor = "A&B";
    store.getDicomInfo()->lista.append(dicom);

    ASSERT_TRUE(salvarPlanoXml(plano.fases, caminho, &exame));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>\r\n<ArrayOfFase xmlns:xsi=\"?\" xmlns:xsd=\"?\">\r\n"
                                 "    <Fase>\r\n        <Id>1</Id>\r\n        <Mostrar>1</Mostrar>\r\n"
                                 "        <Descricao>Raiz &amp; &lt;1&gt;</Descricao>\r\n"));
    EXPECT_TRUE(bytes.contains("<NomeArquivo>foto.jpg</NomeArquivo>"));
    EXPECT_TRUE(bytes.contains("<NomeArquivo>D:/outra/foto.jpg</NomeArquivo>"));
    EXPECT_TRUE(bytes.contains("<IndexPosicao>1</IndexPosicao>"));
    EXPECT_TRUE(bytes.contains("<x>0.123457</x>"));
    EXPECT_TRUE(bytes.contains("<y>5000</y>"));
    EXPECT_TRUE(bytes.contains("<z>-1e-07</z>"));
    EXPECT_TRUE(bytes.contains("<Posicao0>7</Posicao0>"));
    EXPECT_FALSE(bytes.contains("<filtropan>"));   // no views manager
    EXPECT_TRUE(bytes.contains("<colorWindow>4000</colorWindow>"));
    EXPECT_TRUE(bytes.endsWith("</ArrayOfFase>\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));

    // Read back into a fresh study state.
    FakeControleExame lido;
    // The second study shares the store, so the position indexes resolve to the same pos1 and
    // pos2. Its other state starts fresh and has to come from the file.
    lido.store = &store;
    lido.projetoPasta = exame.projetoPasta;
    FakeControleExame::Instalar outro(&lido);
    CPlanejamento relido(false);
    relido.lerXml(caminho, &lido);
    ASSERT_EQ(relido.fases.size(), 3);
    EXPECT_EQ(relido.fases.at(0)->getDescricao(), "Raiz & <1>");
    // The parent is compared by address: the link must lead to the newly read phase, not to the
    // one that was written.
    EXPECT_EQ(relido.fases.at(1)->pai, relido.fases.at(0));
    EXPECT_EQ(relido.fases.at(2)->posicao, &pos2);
    EXPECT_EQ(relido.fases.at(0)->posicao, &pos1);
    ASSERT_EQ(relido.fases.at(1)->atores.size(), 2);
    const CDadosAtor* ator = relido.fases.at(1)->atores.at(0);
    EXPECT_EQ(ator->nome, "mm");
    EXPECT_EQ(ator->pontos.size(), 2);
    // Compared with the rounded text and not with the original 0.1234567, because the digits
    // beyond the sixth are lost on writing.
    EXPECT_DOUBLE_EQ(ator->pontos.at(1).x, 0.123457);
    EXPECT_EQ(relido.fases.at(1)->atores.at(1)->posicao[0], 7);
    EXPECT_EQ(lido.selecao, QVector<double>({1.5, 2.5}));
    ASSERT_EQ(lido.obqs.size(), 1);
    EXPECT_EQ(lido.obqs.at(0)->getNome(), "Maxila");
    EXPECT_EQ(lido.obqs.at(0)->selecao, QList<double>({4.0}));
    // Written from vistas but read back into config, so the two sides of this round trip use
    // different members.
    EXPECT_EQ(lido.config.colorWindow, 4000);
    EXPECT_EQ(lido.proj.sexo, 'F');
    EXPECT_EQ(lido.proj.paciente, QByteArray("Ana"));
    EXPECT_EQ(lido.faixa, 3);
    EXPECT_EQ(store.getDicomInfo()->getValor("0010,0010"), "A&B");
}

TEST_F(PlanoArquivoTest, CutOrBrokenDocumentSaysWhereAndKeepsEarlierPhases)
{
    FakeControleExame::Instalar instalado(&exame);
    // One complete phase, then a second one that is still open after its Id. Each case adds a
    // different ending, so the fault always falls inside phase 5.
    const QByteArray inicio = "<ArrayOfFase><Fase><Id>4</Id><Descricao>Um</Descricao></Fase><Fase><Id>5</Id>";
    struct Caso { QByteArray resto; const char* onde; };
    const Caso casos[] = {
        {"<Descr", "line 1"},                                            // cut
        {"<Descricao>A & B</Descricao></Fase></ArrayOfFase>", "line 1"},   // a bare ampersand
        {"<Descricao>\n\xff\xfe</Descricao></Fase></ArrayOfFase>", "line 2"},   // not UTF-8
    };
    for (const Caso& c : casos) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inicio + c.resto);
        f.close();
        CPlanejamento plano(false);
        const QString problema = plano.lerXml(caminho, &exame);
        EXPECT_TRUE(problema.startsWith(c.onde)) << problema.toStdString();
        ASSERT_EQ(plano.fases.size(), 2);   // the phase that broke is still added
        EXPECT_EQ(plano.fases.at(1)->numero, 5);
    }
    // The reader tells its caller; the caller tells the user.
    EXPECT_TRUE(exame.mensagens.isEmpty());
    // Only a regular file is read.
    CPlanejamento plano(false);
    // /dev/null is a character device that reads as empty. The exact message shows that the file
    // type was rejected, and not that an empty document failed to parse.
    EXPECT_EQ(plano.lerXml("/dev/null", &exame), "not a regular file");
}
