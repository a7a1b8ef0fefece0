/*
 * Checks the pieces the start of the program is built from: the command line flags, the decision
 * to start silently, the splash picture with its version label, and the style sheet. The flags are
 * read from a C-style argument list, which Argumentos builds from literals. Pictures and styles
 * come from the resource tree, which must be registered by the configuration first.
 */
#include "CInicio.h"

#include "CParametros.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QSplashScreen>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Owns the texts and hands out pointers into them, so it must live as long as argv is in use.
struct Argumentos
{
    explicit Argumentos(std::initializer_list<const char*> lista)
    {
        textos.push_back("tavuko");
        for (const char* a : lista)
            textos.push_back(a);
        // A second loop on purpose: adding to textos may move the strings, and pointers taken
        // earlier would then be invalid.
        for (std::string& t : textos)
            ponteiros.push_back(t.data());
    }
    int argc() const { return int(ponteiros.size()); }
    char** argv() { return ponteiros.data(); }
    std::vector<std::string> textos;
    std::vector<char*> ponteiros;
};
} // namespace

TEST(CInicio, CommandLineFlags)
{
    struct Caso { std::initializer_list<const char*> args; bool reabrir; bool avancado; };
    // The word reabrir must match in case, while super may be in any case but must be the whole
    // argument, so superior does not count.
    const Caso casos[] = {
        {{}, false, false},
        {{"/x/estudo", "reabrir"}, true, false},
        {{"/x/estudo", "Reabrir"}, false, false},
        {{"super"}, false, true},
        {{"SUPER", "reabrir"}, true, true},
        {{"superior"}, false, false},
    };
    for (const Caso& c : casos) {
        Argumentos a(c.args);
        EXPECT_EQ(CInicio::flagReabrir(a.argc(), a.argv()), c.reabrir) << a.argc();
        EXPECT_EQ(CInicio::modoAvancado(a.argc(), a.argv()), c.avancado) << a.argc();
    }
    // Either reason is enough: the reopen flag, or a file to open.
    EXPECT_TRUE(CInicio::inicioSilencioso(true, ""));
    EXPECT_TRUE(CInicio::inicioSilencioso(false, "/x/a.dcm"));
    EXPECT_FALSE(CInicio::inicioSilencioso(false, ""));
}

TEST(CInicio, SplashWithVersionLabel)
{
    CParametros::getInstancia();   // registers the resource tree
    // The label shows the application's version, so it must be set before the splash is made.
    QCoreApplication::setApplicationVersion("6.0.3.63");
    const QString caminho = CInicio::caminhoSplash("Tavuko");
    EXPECT_EQ(caminho, ":/img/img/tavuko.png");
    const QPixmap figura(caminho);
    EXPECT_FALSE(figura.isNull());

    std::unique_ptr<QSplashScreen> splash(CInicio::criarSplash(figura));
    EXPECT_EQ(splash->objectName(), "splash");
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    // Found by its object name, which is therefore part of what the splash must keep.
    auto* versao = splash->findChild<QLabel*>("lblVersao");
    ASSERT_NE(versao, nullptr);
    EXPECT_EQ(versao->text(), "6.0.3.63");
    EXPECT_EQ(versao->geometry(), QRect(1000, 350, 150, 50));
    EXPECT_EQ(versao->font().pointSize(), 18);
    EXPECT_TRUE(versao->font().bold());

    CInicio::mensagemSplash(splash.get(), "Iniciando...");
    splash->show();
    EXPECT_EQ(splash->message(), "Iniciando...");

    // A missing picture gives an empty splash, and the start goes on.
    std::unique_ptr<QSplashScreen> vazio(CInicio::criarSplash(QPixmap(CInicio::caminhoSplash("Outro"))));
    EXPECT_TRUE(vazio->pixmap().isNull());
}

TEST(CInicio, StyleSheetResource)
{
    QFile estilo(CParametros::getInstancia()->getEstilo());
    ASSERT_TRUE(estilo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(estilo.readAll().contains("QMainWindow"));
}
