#include "CaminhoPlataforma.h"

#include <QByteArray>
#include <QDir>
#include <gtest/gtest.h>

namespace {
// Sets (or clears) an environment variable for the life of the object.
class Ambiente
{
public:
    Ambiente(const char* nome, const QByteArray& valor) : nome(nome), antigo(qgetenv(nome)), tinha(qEnvironmentVariableIsSet(nome))
    {
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }
    ~Ambiente()
    {
        if (tinha)
            qputenv(nome, antigo);
        else
            qunsetenv(nome);
    }

private:
    const char* nome;
    QByteArray antigo;
    bool tinha;
};
} // namespace

TEST(CaminhoPlataforma, BaseFolderComesFromTheEnvironment)
{
    {
        Ambiente base("TAVUKO_BASE", "/tmp/base-x/");
        EXPECT_EQ(CaminhoPlataforma::pastaBase(), "/tmp/base-x");
        EXPECT_EQ(CaminhoPlataforma::pastaTemporaria(), "/tmp/base-x/temp");
    }
    {
        Ambiente base("TAVUKO_BASE", QByteArray());
        Ambiente xdg("XDG_DATA_HOME", "/tmp/xdg");
        EXPECT_EQ(CaminhoPlataforma::pastaBase(), "/tmp/xdg/tavuko");
    }
    {
        Ambiente base("TAVUKO_BASE", QByteArray());
        Ambiente xdg("XDG_DATA_HOME", QByteArray());
        EXPECT_EQ(CaminhoPlataforma::pastaBase(), QDir::homePath() + "/.local/share/tavuko");
    }
}

TEST(CaminhoPlataforma, MapsTheWindowsFoldersOnly)
{
    Ambiente base("TAVUKO_BASE", "/b");
    struct Caso { const char* de; const char* para; };
    const Caso casos[] = {
        {"c:/vux", "/b"},
        {"c:/vux/3d/", "/b/3d/"},
        {"C:\\VUX\\imagens", "/b/imagens"},
        {"c:/temp/arabe.txt", "/b/temp/arabe.txt"},
        {"C:\\temp\\arabe.txt", "/b/temp/arabe.txt"},
        {"c:/vuxx/a", "c:/vuxx/a"},
        {"/home/u/estudo", "/home/u/estudo"},
        {"d:/vux/a", "d:/vux/a"},
        {"C:\\vux\\a\\..\\b", "/b/a/../b"},               // stays inside: mapped
        {"c:/vux/..\\..\\fora", "c:/vux/..\\..\\fora"},   // climbs out of it: no path of the base
        {"c:\\temp\\..\\..\\x", "c:\\temp\\..\\..\\x"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CaminhoPlataforma::mapear(c.de), QString(c.para)) << c.de;
}

// A base folder whose name holds backslashes is kept as it is given (a backslash is a
// character of a name here): the Windows folder maps below it.
TEST(CaminhoPlataforma, BaseWithBackslashesIsKeptAsGiven)
{
    Ambiente base("TAVUKO_BASE", "/t/a\\..\\..\\fora");
    EXPECT_EQ(CaminhoPlataforma::pastaBase(), "/t/a\\..\\..\\fora");
    EXPECT_EQ(CaminhoPlataforma::mapear("c:/vux/3d/"), "/t/a\\..\\..\\fora/3d/");
    EXPECT_EQ(CaminhoPlataforma::mapear("c:/temp/x"), "/t/a\\..\\..\\fora/temp/x");
}
