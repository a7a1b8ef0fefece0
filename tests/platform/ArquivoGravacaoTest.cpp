// Whole-file saves refuse destinations a save must not write, and write the rest.
#include "ArquivoGravacao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{
bool gravar(const QString& caminho, const QByteArray& dados, QString* erro)
{
    ArquivoGravacao arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        *erro = arquivo.errorString();
        return false;
    }
    return arquivo.write(dados) == dados.size() && arquivo.commit();
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

TEST(ArquivoGravacao, RefusesLinksToWhatIsNoFileAndWritesTheRest)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString base = d.path() + "/";
    ASSERT_EQ(::mkfifo(QFile::encodeName(base + "fifo").constData(), 0600), 0);
    QDir().mkpath(base + "pasta");
    QFile regular(base + "alvo.txt");
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write("old");
    regular.close();
    QFile::link(base + "fifo", base + "para-fifo");
    QFile::link(base + "pasta", base + "para-pasta");
    QFile::link(base + "sumiu/nada.txt", base + "pendente");
    QFile::link("/dev/null", base + "para-dispositivo");
    QFile::link(base + "alvo.txt", base + "para-regular");

    struct Caso
    {
        const char* nome;
        const char* diz;   // empty: written
    };
    const Caso casos[] = {
        {"para-fifo", "is a link to a FIFO"},
        {"para-pasta", "is a link to a folder"},
        {"pendente", "is a link to a missing target"},
        {"para-dispositivo", "is a link to a device"},
        {"fifo", "is a FIFO"},
        {"pasta", "is a folder"},
        {"novo.txt", ""},
        {"para-regular", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        const bool feito = gravar(base + c.nome, "new", &erro);
        if (*c.diz) {
            EXPECT_FALSE(feito);
            EXPECT_TRUE(erro.startsWith(base + c.nome)) << qPrintable(erro);
            EXPECT_TRUE(erro.contains(QLatin1String(c.diz))) << qPrintable(erro);
        } else {
            EXPECT_TRUE(feito) << qPrintable(erro);
            EXPECT_EQ(ler(base + c.nome), QByteArray("new"));
        }
    }
    // Nothing was made where the dangling link points, the links are still links, and the
    // link to a regular file wrote its target.
    EXPECT_FALSE(QFileInfo::exists(base + "sumiu"));
    EXPECT_TRUE(QFileInfo(base + "pendente").isSymLink());
    EXPECT_TRUE(QFileInfo(base + "para-dispositivo").isSymLink());
    EXPECT_TRUE(QFileInfo(base + "para-regular").isSymLink());
    EXPECT_EQ(ler(base + "alvo.txt"), QByteArray("new"));
}
