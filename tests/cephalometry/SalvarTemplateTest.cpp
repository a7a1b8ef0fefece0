// The save-as-template dialog over a curve element of an open study: stepping through the
// legs with wrap-around, a leg left unchosen taking the choice of the leg before, the
// template written where the file dialog points (a whole path), and the menu entry without
// a study or without a curve saying why nothing opens.
#include "CadastrosTeste.h"

#include "CAtor.h"
#include "CListaAtores.h"
#include "CTemplate.h"
#include "CTemplatePST.h"
#include "CfrmSalvarTemplate.h"
#include "JanelasCefalometria.h"

#include <QLabel>

class SalvarTemplate : public CadastrosTeste
{
protected:
    static void SetUpTestSuite()
    {
        JanelaPrincipalTeste::SetUpTestSuite();
        registrarJanelasCefalometria();
    }
};

TEST_F(SalvarTemplate, LegsWrapAroundAndTheTemplateIsWrittenWhereTheDialogPoints)
{
    gravarArquivo(dados("Pontos/1.pto"), pontoFixture(1, "Sela", 0, 1));
    gravarArquivo(dados("Pontos/2.pto"), pontoFixture(2, "Nasio", 0, 2));
    CControleExame* c = abrirEstudo();
    auto* curva = new CAtor;
    curva->curvaPropria = curva->curva = new CTemplate;
    for (int i = 0; i < 3; ++i)
        curva->curva->adicionarItem(0, 10.0 * i, 5.0, 1.0);
    c->listaAtores->adicionar(curva);

    CfrmSalvarTemplate d(janela);
    d.indiceElemento = 0;
    d.setControlador();
    ASSERT_EQ(d.escolhas(), (QList<int>{0, 0, 0}));
    auto* ponto = d.findChild<QComboBox*>("cmbPonto");
    EXPECT_EQ(ponto->itemText(0), "Nasio");   // sorted by name, no empty entry
    EXPECT_EQ(ponto->currentText(), "Nasio");
    EXPECT_EQ(c->pontoAvaliacao[0], 0.0);      // the marker stands on leg 1
    ponto->setCurrentIndex(ponto->findText("Sela"));
    d.avancar();
    d.avancar();
    EXPECT_EQ(d.pernaAtual(), 3);
    EXPECT_EQ(c->pontoAvaliacao[0], 20.0);
    EXPECT_EQ(d.findChild<QLabel*>("lblPerna")->text(), "# Perna: 3");
    d.avancar();
    EXPECT_EQ(d.pernaAtual(), 1);
    d.voltar();
    EXPECT_EQ(d.pernaAtual(), 3);
    EXPECT_EQ(d.escolhas(), (QList<int>{1, 1, 1}));
    ponto->setCurrentIndex(ponto->findText("Nasio"));

    QTemporaryDir fora;
    const QString arquivo = fora.path() + "/arco.tpt";
    perguntador->responder(arquivo);
    d.salvar();
    EXPECT_EQ(d.escolhas(), (QList<int>{1, 1, 2}));
    ASSERT_TRUE(QFile::exists(arquivo));
    CTemplatePST leitura;
    std::unique_ptr<CTemplate> lido(leitura.lerTemplate(arquivo, false));
    ASSERT_NE(lido, nullptr);
    ASSERT_EQ(lido->itens->size(), 3);
    EXPECT_EQ(lido->itens->at(2)->ponto, 2);
}

TEST_F(SalvarTemplate, TheMenuEntrySaysWhyWithoutAStudyOrACurve)
{
    janela->findChild<QAction*>(QStringLiteral("actionSalvar_como_template"))->trigger();
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_TRUE(perguntador->perguntas.first().texto.contains("exame"));
    abrirEstudo();
    janela->findChild<QAction*>(QStringLiteral("actionSalvar_como_template"))->trigger();
    ASSERT_EQ(perguntador->perguntas.size(), 2);
    EXPECT_TRUE(perguntador->perguntas.last().texto.contains("curva"));
}
