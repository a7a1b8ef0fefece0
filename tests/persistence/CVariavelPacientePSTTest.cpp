// Report variables (named files), the patient registry and the remote process list.
#include "CItemProcesso.h"
#include "CPacientePST.h"
#include "CVariavelPST.h"
#include "FixtureBytes.h"

#include <QDir>
#include <gtest/gtest.h>
#include <limits>

using namespace fixture;

namespace {
// Checks three lists: report variables and patients, each record in a file of its own, and the
// in-memory list of remote processes. For the first two, records are composed at fixed offsets,
// put into or saved through the model's folder, and compared byte for byte. variavel builds the
// 312-byte variable record, with the name at 0 and the type at 100. The patient tests also pin
// down default values, searching and the numbering of new records.
QByteArray variavel(const char* nome, int tipo)
{
    QByteArray b(312, '\0');
    txt(b, 0, nome);
    i32(b, 100, tipo);
    return b;
}
} // namespace

TEST(Variavel, ListedByNameBytesAndNamedFiles)
{
    PastaDados dados;
    gravar(dados("Variavel/v1.var"), variavel("ba", 1));
    gravar(dados("Variavel/v2.var"), variavel("b", 2));
    gravar(dados("Variavel/v3.var"), variavel("B", 3));
    QByteArray comReservado = variavel("\xE9tica", 4);   // Latin-1 name, bytes after it kept
    comReservado[200] = 'R';
    gravar(dados("Variavel/v4.var"), comReservado);
    CVariavelPST modelo;
    ASSERT_EQ(modelo.rowCount(), 4);
    QStringList nomes;
    for (int i = 0; i < 4; ++i)
        nomes << modelo.data(modelo.index(i, 0)).toString();
    // The order follows the Latin-1 byte values of the names, not the file names or an alphabet:
    // 'B' is 0x42, 'b' 0x62 and the accented letter 0xE9, which puts it last.
    EXPECT_EQ(nomes, QStringList({"B", "b", "ba", QString::fromUtf8("\xC3\xA9tica")}));
    // The model offers only the name; the type has no cell.
    EXPECT_FALSE(modelo.data(modelo.index(0, 1)).isValid());
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(modelo.registros.at(3)->gravar(), comReservado);   // written back as read

    CVariavel x;
    x.nome = "X-1";
    x.tipo = 1;
    ASSERT_TRUE(modelo.salvarArquivo("X-1.var", x));
    EXPECT_EQ(ler(dados("Variavel/X-1.var")), variavel("X-1", 1));
}

// A name typed by the user must not lead out of the catalogue folder.
TEST(Variavel, NamesWithSeparatorsOrParentStepsAreRefused)
{
    PastaDados dados;
    // The folder exists beforehand, so a failed save has to be due to the name and not to a
    // missing directory.
    QDir().mkpath(dados("Variavel"));
    CVariavelPST modelo;
    CVariavel v;
    for (const char* nome : {"../fora.var", "a/b.var", "a\\b.var", "..var", ""})
        EXPECT_FALSE(modelo.salvarArquivo(nome, v)) << nome;
    EXPECT_FALSE(QFile::exists(dados("fora.var")));
    // Refusal comes before any file is created, so not even an empty one may be left in the
    // folder.
    EXPECT_TRUE(QDir(dados("Variavel")).entryList(QDir::Files).isEmpty());
    // A full path given by the program itself is used as it is.
    EXPECT_TRUE(modelo.salvarArquivo(dados("outra.var"), v, false));
}

TEST(Paciente, RecordLayoutDatesAndDefaults)
{
    PastaDados dados;
    CPacientePST modelo;
    EXPECT_TRUE(QDir(dados("Paciente")).exists());
    EXPECT_EQ(modelo.rowCount(), 0);

    CPaciente novo;
    ASSERT_TRUE(modelo.salvarArquivo("1.pac", novo));
    QByteArray esperado(136, '\0');
    // An unset date is stored as the smallest 64-bit value, which is the Julian day Qt gives for a
    // null QDate. A zero here would be read back as a real day.
    i64(esperado, 56, std::numeric_limits<qint64>::min());
    u8(esperado, 64, 'M');
    i64(esperado, 120, std::numeric_limits<qint64>::min());
    EXPECT_EQ(ler(dados("Paciente/1.pac")), esperado);

    CPaciente p;
    p.id = 7;
    p.nome = "Zav Silva";
    p.dataNasc = QDate(2000, 6, 15);
    p.sexo = 'F';
    p.indicacao = "Dr. Lima";
    p.dataAtend = QDate(2024, 1, 2);
    p.idRaca = 3;
    ASSERT_TRUE(modelo.salvarArquivo("7.pac", p));
    QByteArray b(136, '\0');
    i32(b, 0, 7);
    txt(b, 4, "Zav Silva");
    // Dates are stored as Julian day numbers. 1 January 2000 is 2451545, and 15 June is 166 days
    // later in that leap year, so the literal checks the format without relying on QDate.
    i64(b, 56, 2451711);   // 15 June 2000
    u8(b, 64, 'F');
    txt(b, 65, "Dr. Lima");
    i64(b, 120, QDate(2024, 1, 2).toJulianDay());
    i32(b, 128, 3);
    EXPECT_EQ(ler(dados("Paciente/7.pac")), b);

    // A short file keeps the defaults for the bytes it lacks.
    gravar(dados("Paciente/9.pac"), b.left(60));
    const CPaciente* curto = modelo.lerArquivo("9.pac");
    EXPECT_EQ(curto->id, 7);
    EXPECT_EQ(curto->sexo, 'M');
    EXPECT_FALSE(curto->dataAtend.isValid());
}

TEST(Paciente, SearchAndCells)
{
    PastaDados dados;
    CPacientePST modelo;
    const struct { int id; const char* nome; } pacientes[] = {{7, "Zav Silva"}, {17, "SILVA JOSE"}, {70, "Ana"}};
    for (const auto& p : pacientes) {
        CPaciente r;
        r.id = p.id;
        r.nome = p.nome;
        ASSERT_TRUE(modelo.salvarArquivo(QString::number(p.id) + ".pac", r));
    }
    // A number matches the whole id: 17 and 70 contain a 7 but are not found. Text is looked for
    // anywhere in the name, ignoring case.
    modelo.buscar("7");
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), "7");
    modelo.buscar("silva");
    EXPECT_EQ(modelo.rowCount(), 2);
    // The search above shows only ids 7 and 17, yet the next id is 71, so numbering counts record
    // 70 although it is filtered out. Counting visible rows only would give 18.
    EXPECT_EQ(modelo.proximoId(), 71);
    CParametros::getInstancia()->idioma = "en-US";
    // The heading is chosen when it is asked for, so a language change reaches a model that
    // already exists.
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Name");
}

TEST(ItemProcesso, ListKeepsEntriesInOrder)
{
    QList<CItemProcesso*>* lista = novaListaProcessos();
    ASSERT_TRUE(lista->isEmpty());
    adicionarItemProcesso(lista, 5, "Caso A", 1);
    adicionarItemProcesso(lista, 9, "Caso B", 1);
    ASSERT_EQ(lista->size(), 2);
    EXPECT_EQ(lista->at(1)->id, 9);
    EXPECT_EQ(lista->at(1)->nome, "Caso B");
    // Both entries were added with the key 1: chave may repeat, and adding neither merges nor
    // reorders entries.
    EXPECT_EQ(lista->at(0)->chave, 1);
    const CItemProcesso padrao;
    EXPECT_EQ(padrao.id, 0);
    EXPECT_EQ(padrao.chave, 0);
}
