/*
 * Checks the global context that stands between the program's parts: calls for the main window are
 * passed on with their arguments, and surface actions export a file first when a study is open.
 * The fixture hangs fakes in gContexto, which record each call as text, so a test compares a list
 * of strings. The last test covers the function that appends lines to a log file.
 */
#include "CContexto.h"

#include "support/FakeJanelaPrincipal.h"
#include "support/FakeServicosExame.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Restores the global context after each test.
class Contexto : public ::testing::Test
{
protected:
    // The exports go to the temporary folder, so the tests can look for the files on disk.
    void SetUp() override
    {
        gContexto.setJanelaPrincipal(&janela);
        gContexto.setServicosExame(&servicos);
        servicos.pasta = dir.path();
    }
    // gContexto outlives the fixture, and its pointers would otherwise lead to destroyed fakes.
    void TearDown() override
    {
        gContexto.setJanelaPrincipal(nullptr);
        gContexto.setControle(nullptr);
        gContexto.setServicosExame(nullptr);
    }
    // Any non-null pointer stands for an open study: the context only hands it on.
    CControleExame* estudo() { return reinterpret_cast<CControleExame*>(&marcaEstudo); }

    FakeJanelaPrincipal janela;
    FakeServicosExame servicos;
    QTemporaryDir dir;
    int marcaEstudo = 0;
};
} // namespace

TEST_F(Contexto, StartsEmpty)
{
    CContexto novo;
    EXPECT_EQ(novo.janelaPrincipal, nullptr);
    EXPECT_EQ(novo.controleExame, nullptr);
    // A pointer to a pointer: the outer one is set from the start, the inner one is null until
    // something is printed.
    ASSERT_NE(novo.impressaoAtual, nullptr);
    EXPECT_EQ(*novo.impressaoAtual, nullptr);
}

TEST_F(Contexto, ForwardsToTheMainWindow)
{
    gContexto.atualizaEstadoToolbar();
    gContexto.atualizaFrmAngulacao();
    gContexto.desfazerAngulacaoGUI();
    gContexto.menuFatiar3d(2);
    gContexto.setCursorCorte(6, nullptr);
    gContexto.updateCmbTamanho(3);
    EXPECT_EQ(janela.chamadas, QStringList({"atualizaEstadoToolbar()", "atualizaFrmAngulacao()",
                                            "desfazerAngulacaoGUI()", "menuFatiar3d(2)",
                                            "setCursorCorte(6,null)", "updateCmbTamanho(3)"}));
}

TEST_F(Contexto, SurfaceActions)
{
    // With a study set, both buttons write their file; PLY is also passed to the window.
    gContexto.setControle(estudo());

    gContexto.processarAcao("btnGerarOBJ", "p");
    EXPECT_TRUE(QFile::exists(dir.path() + "/Cranio.obj"));
    EXPECT_TRUE(janela.chamadas.isEmpty());   // OBJ does not reach the dispatcher

    gContexto.processarAcao("btnGerarPLY", "q");
    EXPECT_TRUE(QFile::exists(dir.path() + "/Cranio.ply"));
    EXPECT_EQ(janela.chamadas, QStringList({"menuController(btnGerarPLY,q)"}));
    EXPECT_EQ(servicos.exportados, QStringList({dir.path() + "/Cranio.obj@400", dir.path() + "/Cranio.ply@400"}));

    // Only the window's list is emptied; the two exports stay, so the later count of 2 means that
    // no third was made.
    janela.chamadas.clear();
    gContexto.processarAcao("btnOutro", "x=1");
    EXPECT_EQ(janela.chamadas, QStringList({"menuController(btnOutro,x=1)"}));
    EXPECT_EQ(servicos.exportados.size(), 2);
}

TEST_F(Contexto, SurfaceActionsWithoutAStudyOnlyDispatch)
{
    // With no study both exports are left out, while the dispatch rule stays the same: PLY is
    // passed on, OBJ is not.
    gContexto.processarAcao("btnGerarPLY", "");
    gContexto.processarAcao("btnGerarOBJ", "");
    EXPECT_TRUE(servicos.exportados.isEmpty());
    EXPECT_EQ(janela.chamadas, QStringList({"menuController(btnGerarPLY,)"}));
}

TEST(AnexarLinhaArquivo, AppendsLinesEndedByALineFeed)
{
    QTemporaryDir dir;
    const QString arquivo = dir.path() + "/logpaciente.txt";
    anexarLinhaArquivo(arquivo, "btnSalvar");
    anexarLinhaArquivo(arquivo, QString::fromUtf8("actionAção"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line feed is added by the function, after each line including the last.
    EXPECT_EQ(QString::fromLocal8Bit(f.readAll()), QString::fromUtf8("btnSalvar\nactionAção\n"));
    anexarLinhaArquivo(dir.path() + "/nao/existe/x.txt", "a");   // silent
}
