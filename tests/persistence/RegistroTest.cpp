// The record serialiser, the list-file cursor, the file listing and CPonto3d.
#include "FixtureBytes.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorNumeros.h"
#include "CLeitorRegistro.h"
#include "CPonto3d.h"
#include "ListarArquivos.h"
#include "support/SyncFalha.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixture;

TEST(Registro, CamposLittleEndianNosDeslocamentos)
{
    CGravadorRegistro g(48);
    g.int32(0, -2);
    g.real(4, 1.5);
    g.int16(12, -3);
    g.texto(14, 6, "abcdefgh");   // cut to 5 bytes and a terminator
    g.ponto(20, CPonto3d(1, 2, 3));
    QByteArray esperado(48, '\0');
    i32(esperado, 0, -2);
    f64(esperado, 4, 1.5);
    u16(esperado, 12, 0xfffd);
    txt(esperado, 14, "abcde");
    f64(esperado, 20, 1);
    f64(esperado, 28, 2);
    f64(esperado, 36, 3);
    EXPECT_EQ(g.dados(), esperado);

    CLeitorRegistro r(esperado);
    EXPECT_EQ(r.int32(0), -2);
    EXPECT_EQ(r.real(4), 1.5);
    EXPECT_EQ(r.int16(12), -3);
    EXPECT_EQ(r.texto(14, 6), QByteArray("abcde"));
    EXPECT_EQ(r.ponto(20), CPonto3d(1, 2, 3));
    // Beyond the bytes a reader gives zeros, never reads past the buffer.
    EXPECT_EQ(r.int32(46), 0);
    EXPECT_EQ(r.real(100), 0.0);
}

TEST(Registro, CorNaFormaDoToolkit)
{
    CGravadorRegistro g(16);
    g.cor(0, QColor(200, 100, 50));
    QByteArray esperado(16, '\0');
    i32(esperado, 0, 1);
    u16(esperado, 4, 65535);
    u16(esperado, 6, 51400);
    u16(esperado, 8, 25700);
    u16(esperado, 10, 12850);
    EXPECT_EQ(g.dados(), esperado);
    EXPECT_EQ(CLeitorRegistro(esperado).cor(0), QColor(200, 100, 50));

    CGravadorRegistro inv(16);
    inv.cor(0, QColor());
    QByteArray esperadoInv(16, '\0');
    corInvalida(esperadoInv, 0);
    EXPECT_EQ(inv.dados(), esperadoInv);
    EXPECT_FALSE(CLeitorRegistro(esperadoInv).cor(0).isValid());
}

TEST(Registro, DataComoDiaJuliano)
{
    CGravadorRegistro g(8);
    g.data(0, QDate(2020, 12, 25));
    QByteArray esperado(8, '\0');
    i64(esperado, 0, QDate(2020, 12, 25).toJulianDay());
    EXPECT_EQ(g.dados(), esperado);
    EXPECT_EQ(CLeitorRegistro(esperado).data(0), QDate(2020, 12, 25));
}

TEST(Registro, ContagemLimitadaPelosBytesRestantes)
{
    struct Caso { QByteArray conteudo; int tamanho; qint32 esperado; };
    const Caso casos[] = {
        {contagem(0), 10, 0},
        {QByteArray("\x01\x00", 2), 10, 0},                 // shorter than a count
        {contagem(-5) + QByteArray(30, 'x'), 10, 0},        // negative
        {contagem(3) + QByteArray(30, 'x'), 10, 3},
        {contagem(2000000000) + QByteArray(25, 'x'), 10, 3}, // impossible: 3 records begin
        {contagem(5) + QByteArray(0, 'x'), 10, 0},
    };
    for (const Caso& c : casos) {
        CArquivoRegistros a(c.conteudo);
        EXPECT_EQ(a.lerContagem(c.tamanho), c.esperado);
    }
}

TEST(Registro, GravacaoAtomicaMantemArquivoAntigoEmFalha)
{
    PastaDados pasta;
    const QString alvo = pasta("a.bin");
    ASSERT_TRUE(CGravadorRegistro::gravarArquivo(alvo, "novo"));
    EXPECT_EQ(ler(alvo), QByteArray("novo"));
    // A folder that does not exist cannot take the file: reported, nothing half-written.
    EXPECT_FALSE(CGravadorRegistro::gravarArquivo(pasta("falta/b.bin"), "x"));
    EXPECT_FALSE(QFile::exists(pasta("falta/b.bin")));
}

TEST(Registro, LoteGravaOsNovosNoFimEDizQuandoUmFalha)
{
    PastaDados pasta;
    const QString velho = pasta("velho.bin");
    ASSERT_TRUE(CGravadorRegistro::gravarArquivo(velho, "antigo"));
    ASSERT_TRUE(QDir().mkpath(pasta("lote")));
    ASSERT_TRUE(QDir().mkpath(pasta("some")));
    const int quantos = 150;   // more than a batch keeps open at once
    const auto nome = [&](int i) { return pasta(QStringLiteral("lote/%1.bin").arg(i)); };
    const auto conteudo = [](int i) { return QByteArray::number(i).repeated(i + 1); };
    {
        CGravadorRegistro::Lote lote;
        for (int i = 0; i < quantos; ++i)
            ASSERT_TRUE(CGravadorRegistro::gravarArquivo(nome(i), conteudo(i)));
        // The last new file waits for the batch; a file replaced is written whole at once.
        EXPECT_FALSE(QFile::exists(nome(quantos - 1)));
        ASSERT_TRUE(CGravadorRegistro::gravarArquivo(velho, "novo"));
        EXPECT_EQ(ler(velho), QByteArray("novo"));
        // A file whose folder goes before the batch concludes cannot be put in place.
        ASSERT_TRUE(CGravadorRegistro::gravarArquivo(pasta("some/x.bin"), "x"));
        ASSERT_TRUE(QDir(pasta("some")).removeRecursively());
        EXPECT_FALSE(lote.concluir());
    }
    for (int i = 0; i < quantos; ++i)
        ASSERT_EQ(ler(nome(i)), conteudo(i)) << i;
    // Nothing but the files themselves is left in their folder.
    EXPECT_EQ(QDir(pasta("lote")).entryList(QDir::Files | QDir::Hidden).size(), quantos);
    EXPECT_FALSE(QFile::exists(pasta("some/x.bin")));
    // Outside a batch a new file is there as soon as it is written.
    ASSERT_TRUE(CGravadorRegistro::gravarArquivo(pasta("fora.bin"), "fora"));
    EXPECT_EQ(ler(pasta("fora.bin")), QByteArray("fora"));
}

// A batch whose files' data cannot be put on the disk (every write succeeded, the sync fails:
// a disk that reports its error only then) puts none of them at their names and says so; only
// the batch's own sync check stops it. Run in a child process in which those syncs fail.
TEST(Registro, LoteCujoSyncFalhaNaoPoeNenhumArquivo)
{
    if (noFilhoSemSync()) {
        ASSERT_TRUE(syncFalhaNaPasta());
        const QString pasta = pastaSemSync();
        {
            CGravadorRegistro::Lote lote;
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(CGravadorRegistro::gravarArquivo(pasta + QStringLiteral("/%1.bin").arg(i), "novo"));
            EXPECT_FALSE(lote.concluir());
        }
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    EXPECT_TRUE(rodarNoFilhoSemSync(d.path()));
}

TEST(LeitorNumeros, ComoOsPadroesDoC)
{
    CLeitorNumeros l("  2000.000000\r\n600\n-0.5e1 3.9 x 7");
    double a = 0, b = 0, c = 0;
    qint32 i = 0, j = 11;
    EXPECT_TRUE(l.lerReal(a));
    EXPECT_TRUE(l.lerReal(b));
    EXPECT_TRUE(l.lerReal(c));
    EXPECT_TRUE(l.lerInteiro(i));   // "3" of "3.9"
    EXPECT_EQ(a, 2000.0);
    EXPECT_EQ(b, 600.0);
    EXPECT_EQ(c, -5.0);
    EXPECT_EQ(i, 3);
    double d = 0;
    EXPECT_TRUE(l.lerReal(d));      // ".9"
    EXPECT_DOUBLE_EQ(d, 0.9);
    EXPECT_FALSE(l.lerInteiro(j));  // "x" stops every later read
    EXPECT_EQ(j, 11);
    EXPECT_FALSE(l.lerInteiro(j));
}

TEST(ListarArquivos, PadroesRecursaoEPastasOcultas)
{
    PastaDados pasta;
    gravar(pasta("Filtros/a.f3d"), "x");
    gravar(pasta("Filtros/c.txt"), "x");
    gravar(pasta("Filtros/D.FLT"), "x");
    gravar(pasta("Filtros/grupo/b.flt"), "x");
    gravar(pasta("Filtros/grupo/fundo/e.f3d"), "x");
    gravar(pasta("Filtros/.oculta/z.f3d"), "x");

    const QString raiz = pasta("Filtros/");
    EXPECT_EQ(listarArquivosRecursivo(raiz, "*.flt;*.f3d", true),
              QStringList({"a.f3d", "D.FLT", "grupo/b.flt", "grupo/fundo/e.f3d"}));
    EXPECT_EQ(listarArquivos(raiz, "*.flt;*.f3d"), QStringList({"a.f3d", "D.FLT"}));
    EXPECT_EQ(listarArquivos(raiz, "*.flt;*.f3d;"), listarArquivos(raiz, "*.flt;*.f3d"));
    EXPECT_EQ(listarPastas(raiz), QStringList({"grupo"}));
    // The folder is found whatever the letter case it is named with.
    EXPECT_EQ(listarArquivos(pasta("filtros/"), "*.f3d"), QStringList({"a.f3d"}));
    EXPECT_TRUE(listarArquivos(pasta("nada/"), "*.f3d").isEmpty());

    // A link back to a folder above (a loop a share may hold) is not entered again: each
    // preset is listed once. A link to a folder elsewhere is still listed through.
    ASSERT_TRUE(QFile::link(pasta("Filtros"), pasta("Filtros/grupo/volta")));
    gravar(pasta("Outros/f.f3d"), "x");
    ASSERT_TRUE(QFile::link(pasta("Outros"), pasta("Filtros/outros")));
    EXPECT_EQ(listarArquivosRecursivo(raiz, "*.flt;*.f3d", true),
              QStringList({"a.f3d", "D.FLT", "grupo/b.flt", "grupo/fundo/e.f3d", "outros/f.f3d"}));
}

TEST(Ponto3d, JsonECopia)
{
    const QJsonObject o = CPonto3d().toJson();
    EXPECT_EQ(o.keys(), QStringList({"x", "y", "z"}));
    EXPECT_EQ(o.value("x").toDouble(-1), 0.0);
    EXPECT_EQ(o.value("z").toDouble(-1), 0.0);
    CPonto3d p;
    p.copiar(CPonto3d(1, 2, 3));
    EXPECT_EQ(p, CPonto3d(1, 2, 3));
}
