// The routine actions of the code-built tool dialogs: what "Gerar STL" hands to the main
// window's dispatcher, a routine whose layout lacks a slider, unknown names passed on, and
// the name typed for a generated element kept inside the project folder.
#include "CAtor.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CGUIGrid.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "support/FakeJanelaPrincipal.h"
#include "support/FakePerguntador.h"

#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Swaps the process-wide main window, open exam and question asker for fakes or null, and puts the
// earlier ones back after each test. The fakes are members, so they are still alive while TearDown
// replaces the pointers to them.
class RotinasAcoes : public ::testing::Test
{
protected:
    FakeJanelaPrincipal principal;
    FakePerguntador perguntador;
    IJanelaPrincipal* anterior = nullptr;
    CControleExame* exameAnterior = nullptr;
    Perguntador* perguntadorAnterior = nullptr;

    void SetUp() override
    {
        anterior = gContexto.janelaPrincipal;
        exameAnterior = gContexto.controleExame;
        gContexto.janelaPrincipal = &principal;
        ExameAberto::definir(nullptr);
        perguntadorAnterior = Perguntador::atual();
        Perguntador::instalar(&perguntador);
        // The question text expected below is the English one.
        CParametros::getInstancia()->idioma = "en";
    }
    void TearDown() override
    {
        gContexto.janelaPrincipal = anterior;
        ExameAberto::definir(exameAnterior);
        Perguntador::instalar(perguntadorAnterior);
        CParametros::getInstancia()->idioma = "pt-BR";
    }

    // A routine dialog with one slider per value in rows 0.., then a button named `acao`.
    static QPushButton* rotina(CGUIGrid& grade, const QList<int>& valores, const QString& acao)
    {
        for (int v : valores) {
            auto* s = new QSlider(Qt::Horizontal);
            // The range comes before the value: a slider clamps to its current range, and the
            // default 0 to 99 would turn 3000 into 99.
            s->setRange(0, 5000);
            s->setValue(v);
            grade.adicionarLinha(QString(), s, 2);
        }
        auto* botao = new QPushButton(acao);
        botao->setObjectName(acao);
        grade.adicionarLinha(QString(), botao);
        // The tests call click(), which also emits pressed(), so one click runs the slot once.
        QObject::connect(botao, SIGNAL(pressed()), &grade, SLOT(processarAcoes()));
        return botao;
    }
};

// With five sliders, both setThreshold and btnAtualizarSTL must arrive as setThreshold, the values
// joined by semicolons in row order. Three sliders must give a question and no call.
// btnVoltarPonto, with no sliders, goes through under its own name with an empty argument.
TEST_F(RotinasAcoes, GerarStlEntregaOsCincoValoresEmOrdemOuPedeParaExcluirARotina)
{
    const struct
    {
        const char* acao;
        QList<int> valores;
        const char* esperado;   // null: nothing handed over
    } casos[] = {
        {"setThreshold", {400, 400, 4, 0, 60}, "menuController(setThreshold,400;400;4;0;60)"},
        {"btnAtualizarSTL", {300, 3000, 1, 2, 45}, "menuController(setThreshold,300;3000;1;2;45)"},
        {"setCompactaSTL", {400, 400, 4}, nullptr},
        {"btnVoltarPonto", {}, "menuController(btnVoltarPonto,)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.acao);
        // Both fakes last for the whole test; without emptying them, the exact list comparison
        // would also see the calls of earlier cases.
        principal.chamadas.clear();
        perguntador.perguntas.clear();
        CGUIGrid grade(QStringLiteral("Gerar STL"));
        rotina(grade, caso.valores, caso.acao)->click();
        if (caso.esperado) {
            EXPECT_EQ(principal.chamadas, QStringList{caso.esperado});
        } else {
            EXPECT_TRUE(principal.chamadas.isEmpty()) << principal.chamadas.join(" | ").toStdString();
            ASSERT_FALSE(perguntador.textos().isEmpty());
            EXPECT_EQ(perguntador.textos().first(), "Delete generate stl file");
        }
        grade.getDialogo()->deleteLater();
    }
}

TEST_F(RotinasAcoes, NomeDigitadoFicaNaPastaDoProjeto)
{
    QTemporaryDir pasta;
    CControleExame exame;
    exame.pastaProjeto = pasta.path();
    exame.criarListaAtores(&principal);
    auto* elemento = new CAtor();
    elemento->nome = new QString("fromDicom");
    exame.listaAtores->append(elemento);
    ExameAberto::definir(&exame);
    CGUIGrid grade(QStringLiteral("Gerar STL"));

    const struct
    {
        QVariant resposta;
        QString arquivo;   // empty: unchanged
    } casos[] = {
        {QString("mandibula"), "mandibula.stl"},
        {QString("../../fora/x"), ""},
        {QString(""), ""},
    };
    for (const auto& caso : casos) {
        *elemento->nome = "fromDicom";
        perguntador.responder(caso.resposta);
        grade.nomearAtor(0, "stl");
        // An empty answer keeps the old name, which is reset each round so that the previous
        // case's result cannot be mistaken for it.
        if (caso.resposta.toString().isEmpty()) {
            EXPECT_EQ(*elemento->nome, "fromDicom");
            continue;
        }
        const QFileInfo info(*elemento->nome);
        // One file directly in the project folder, whatever was typed.
        EXPECT_EQ(info.absolutePath(), QFileInfo(pasta.path()).absoluteFilePath()) << elemento->nome->toStdString();
        EXPECT_TRUE(info.fileName().endsWith(".stl"));
        // The ../../fora/x case gives no name to compare, so only its folder and .stl ending are
        // checked; mandibula must become exactly mandibula.stl.
        if (!caso.arquivo.isEmpty())
            EXPECT_EQ(info.fileName(), caso.arquivo);
    }
    // The exam is a local, destroyed before TearDown runs, so the open-exam pointer is cleared
    // while it is still valid.
    ExameAberto::definir(nullptr);
    grade.getDialogo()->deleteLater();
}

} // namespace
