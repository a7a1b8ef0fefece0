// A complete folder takes the place of another in one swap: the old one kept aside (or
// removed once the new one stands), or, when the swap cannot be made, left as it was.
#include "CopiaPastas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{
void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(conteudo);
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

TEST(CopiaPastas, AFolderTakesThePlaceOfAnotherOrLeavesItAsItWas)
{
    QTemporaryDir d;
    QTemporaryDir longe(QStringLiteral("/dev/shm/tavuko-XXXXXX"));   // another file system
    const QString atual = d.path() + "/filtros";
    const QString reserva = d.path() + "/filtros 20261217103000";
    struct Caso
    {
        const char* nome;
        bool existia;          // a folder stood at `atual`
        bool novaLonge;        // the new folder lies on another file system: it cannot take the name
        bool novaAusente;      // there is no new folder
        bool manter;
        TrocaPasta esperado;
    };
    const Caso casos[] = {
        {"replaces, keeps the old aside", true, false, false, true, TrocaPasta::Feita},
        {"replaces, removes the old", true, false, false, false, TrocaPasta::Feita},
        {"nothing there before", false, false, false, true, TrocaPasta::Feita},
        {"no new folder", true, false, true, true, TrocaPasta::AtualNaoSaiu},
        {"new folder cannot take the name", true, true, false, true, TrocaPasta::NovaNaoEntrou},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.novaLonge && !longe.isValid())
            continue;
        QDir(atual).removeRecursively();
        QDir(reserva).removeRecursively();
        if (c.existia)
            escrever(atual + "/Scanner A.f2d", "antigo");
        const QString nova = (c.novaLonge ? longe.path() : d.path()) + "/novos";
        QDir(nova).removeRecursively();
        if (!c.novaAusente)
            escrever(nova + "/Scanner A.f2d", "novo");
        QString erro;
        EXPECT_EQ(int(substituirPasta(nova, atual, reserva, c.manter, &erro)), int(c.esperado));
        if (c.esperado == TrocaPasta::Feita) {
            EXPECT_EQ(ler(atual + "/Scanner A.f2d"), QByteArray("novo"));
            EXPECT_FALSE(QFileInfo::exists(nova));
            EXPECT_EQ(QFileInfo::exists(reserva), c.existia && c.manter);
            if (c.existia && c.manter)
                EXPECT_EQ(ler(reserva + "/Scanner A.f2d"), QByteArray("antigo"));
        } else {
            EXPECT_FALSE(erro.isEmpty());
            EXPECT_EQ(ler(atual + "/Scanner A.f2d"), QByteArray("antigo"));
            EXPECT_FALSE(QFileInfo::exists(reserva));
        }
    }
}

// A link standing where the old folder is put aside goes itself: what it leads to is not
// emptied.
TEST(CopiaPastas, RemovingAFolderNeverEmptiesWhatALinkLeadsTo)
{
    QTemporaryDir d;
    const QString alvo = d.path() + "/alvo";
    escrever(alvo + "/guardado.txt", "guardado");
    const QString reserva = d.path() + "/filtros 20261217103000";
    ASSERT_TRUE(QFile::link(alvo, reserva));
    escrever(d.path() + "/novos/a.f2d", "novo");
    EXPECT_EQ(int(substituirPasta(d.path() + "/novos", d.path() + "/filtros", reserva, true)), int(TrocaPasta::Feita));
    EXPECT_EQ(ler(alvo + "/guardado.txt"), QByteArray("guardado"));
    EXPECT_FALSE(QFileInfo(reserva).isSymLink());
    EXPECT_EQ(ler(d.path() + "/filtros/a.f2d"), QByteArray("novo"));

    ASSERT_TRUE(QFile::link(alvo, d.path() + "/ligada"));
    EXPECT_TRUE(removerPasta(d.path() + "/ligada"));
    EXPECT_FALSE(QFileInfo::exists(d.path() + "/ligada"));
    EXPECT_EQ(ler(alvo + "/guardado.txt"), QByteArray("guardado"));
}
