// The project file "paciente.cef".
#include "FixtureBytes.h"

#include "CProjetoPST.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace fixture;

namespace {
// The 56-byte header holds the version tag at offset 4, and the reader decides from this tag which
// fields and lists to take.
QByteArray cabecalho(const char* tag)
{
    QByteArray b(56, '\0');
    txt(b, 4, tag);
    return b;
}
QByteArray projetoBytes()
{
    QByteArray b(584, '\0');
    txt(b, 0, "Projeto");
    f64(b, 56, 1.5);
    f64(b, 72, -2);
    // Text is stored as Latin-1, where the letter with the tilde is the single byte E3. The escape
    // ends at the "o", which is not a hexadecimal digit.
    txt(b, 80, "Jo\xe3o da Silva");
    txt(b, 130, "01/02/1990");
    u8(b, 150, 'M');
    txt(b, 151, "Dr. X");
    txt(b, 201, "25/12/2020");
    i32(b, 224, 3);
    i32(b, 228, 8);
    txt(b, 232, "Scanner 1");
    f64(b, 304, 160);
    txt(b, 312, "Clinica");
    txt(b, 372, "C-77");
    txt(b, 381, "0b7c-uuid");
    return b;
}
// An 88-byte drawing record. x goes in at offset 0 and its negative at offset 40, which is read
// back as ponto2.z.
QByteArray item(double x, int tipo, const char* rotulo)
{
    QByteArray b(88, '\0');
    f64(b, 0, x);
    f64(b, 40, -x);
    i32(b, 56, tipo);
    i32(b, 60, 2);
    txt(b, 64, rotulo);
    i32(b, 84, 4);
    return b;
}
}

TEST(Projeto, IdaEVoltaByteAByte)
{
    PastaDados pasta;
    const QByteArray arquivo = cabecalho("versao4") + projetoBytes() + contagem(3) + item(1, 1, "S")
                               + item(2, 1, "N") + item(3, 1, "Or") + contagem(0);
    // 56 for the header, 584 for the project, 4 for the first count, 3 * 88 = 264 for the items
    // and 4 for the empty second list make 912.
    EXPECT_EQ(arquivo.size(), 912);
    gravar(pasta("p/paciente.cef"), arquivo);
    CProjetoPST store;
    CProjeto projeto;
    QList<CRegistroDesenho> itens, segunda;
    store.lerProjeto(pasta("p/paciente.cef"), false, projeto, &itens, &segunda);
    EXPECT_EQ(QString::fromLatin1(projeto.paciente), QString::fromUtf8("João da Silva"));
    EXPECT_EQ(projeto.uuid, QByteArray("0b7c-uuid"));
    ASSERT_EQ(itens.size(), 3);
    EXPECT_TRUE(segunda.isEmpty());
    EXPECT_EQ(itens.at(2).rotulo, QByteArray("Or"));
    // The second item was built with x = 2, so its ponto2.z is -2.
    EXPECT_EQ(itens.at(1).ponto2.z, -2);

    ASSERT_TRUE(store.salvarProjeto(pasta("p/novo.cef"), itens, segunda, false, projeto));
    EXPECT_EQ(ler(pasta("p/novo.cef")), arquivo);
}

TEST(Projeto, VersoesAntigas)
{
    PastaDados pasta;
    CProjetoPST store;
    struct Caso { const char* tag; bool clinica; bool uuid; int itens; };
    // All rows share the same filled project record, so the tag alone decides. "versao2" leaves
    // out the clinic fields and the uuid, "versao3" only the uuid. The doctype form takes every
    // field but ignores the item that follows.
    const Caso casos[] = {
        {"versao2", false, false, 1},
        {"versao3", true, false, 1},
        {"versao4", true, true, 1},
        {"<!doctype x>", true, true, 0},   // the oldest form: no lists
    };
    for (const Caso& c : casos) {
        gravar(pasta("p/v.cef"), cabecalho(c.tag) + projetoBytes() + contagem(1) + item(1, 1, "A"));
        CProjeto projeto;
        QList<CRegistroDesenho> itens;
        // The last pointer is null because the caller does not want the second list.
        store.lerProjeto(pasta("p/v.cef"), false, projeto, &itens, nullptr);
        EXPECT_EQ(!projeto.clinica.isEmpty(), c.clinica) << c.tag;
        EXPECT_EQ(!projeto.idclinica.isEmpty(), c.clinica) << c.tag;
        EXPECT_EQ(!projeto.uuid.isEmpty(), c.uuid) << c.tag;
        EXPECT_EQ(itens.size(), c.itens) << c.tag;
    }
}

TEST(Projeto, ArquivosTruncadosEAusentes)
{
    PastaDados pasta;
    CProjetoPST store;
    CProjeto projeto;
    // Filled beforehand to show that a missing file leaves the project as it was.
    projeto.nome = "fica";
    QList<CRegistroDesenho> itens;
    store.lerProjeto(pasta("nada.cef"), false, projeto, &itens);
    EXPECT_EQ(projeto.nome, QByteArray("fica"));
    EXPECT_TRUE(itens.isEmpty());

    // A file that does not read whole says why; a list is taken whole or not at all.
    struct Caso { QByteArray bytes; const char* problema; };
    // The first case has one whole item and 60 bytes of the second where 1000 are announced; that
    // whole item is not taken either.
    const Caso casos[] = {
        {cabecalho("versao4") + projetoBytes() + contagem(1000) + item(1, 1, "A") + item(2, 7, "B").left(60),
         "announces 1000"},
        {cabecalho("versao4") + projetoBytes() + contagem(-1), "negative"},
        {cabecalho("versao4") + projetoBytes().left(20), "the header and the project record take"},
        {cabecalho("versao4") + projetoBytes() + contagem(1) + item(1, 1, "A") + contagem(2) + item(2, 7, "B"),
         "curve landmarks: the count"},
        {cabecalho("versao4") + projetoBytes() + contagem(1) + item(1, 1, "A") + contagem(0) + "zz", "2 bytes after"},
    };
    for (const Caso& c : casos) {
        // Emptied in each round, so items from the case before are not counted again.
        itens.clear();
        gravar(pasta("t.cef"), c.bytes);
        const QString problema = store.lerProjeto(pasta("t.cef"), false, projeto, &itens);
        EXPECT_TRUE(problema.contains(c.problema)) << problema.toStdString();
        // One item remains where the first list is whole and the fault comes later, in the second
        // list or in the bytes after it. In the other cases the list stays empty.
        EXPECT_LE(itens.size(), 1);
    }
    // Reading this device never reaches an end, so it has to be refused by its kind before its
    // content is read.
    EXPECT_EQ(store.lerProjeto("/dev/zero", false, projeto, &itens), "not a regular file");
}

TEST(Projeto, CamposAuxiliares)
{
    CProjeto p;
    p.setPaciente(QString(60, 'a'));
    // The name field runs from offset 80 to 130. Its 50 bytes hold 49 characters and a closing
    // zero.
    EXPECT_EQ(p.paciente.size(), 49);
    // An unset sex is one zero character, so the JSON has a string of length 1 and not an empty
    // one.
    EXPECT_EQ(p.toJson().value("sexo").toString(), QString(QChar(0)));
    EXPECT_EQ(p.toJson().size(), 18);
    p.dataAtend = "25/12/2020";
    EXPECT_EQ(p.getDataAtendFormatada("dd/MM/yyyy"), "25/12/2020");
    // The expected month name is taken from the system locale, so the check holds in whatever
    // language the machine uses.
    EXPECT_EQ(p.getDataAtendFormatada("MMM/dd/yyyy"),
              QLocale::system().monthName(12, QLocale::ShortFormat) + "/25/2020");
    // February has no 31st day. The date cannot be read, and the result is empty instead of the
    // stored text.
    p.dataAtend = "31/02/2020";
    EXPECT_TRUE(p.getDataAtendFormatada("dd/MM/yyyy").isEmpty());
}
