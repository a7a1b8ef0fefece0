// End to end: two landmarks, a calculated landmark, two factors, a normal value and the
// evaluation that lists the factors defined in the registry windows on a fresh data folder,
// the landmarks marked on the sample study through the slice view (the call the landmark
// tool makes), the evaluation chosen in the main window's list (its factor table shows the
// values), the study saved by the main window's "Salvar", and the saved study evaluated by
// the developer probe ("tavuko-probe eval") with the values the marked positions give.
//
// TAVUKO_FOTOS_JANELAS=folder saves a picture of each window filled here.
#include "CaminhosTeste.h"
#include "CadastrosTeste.h"
#include "support/EsperaTela.h"

#include "CBuildPST.h"
#include "CDesenho.h"
#include "CFatoresPST.h"
#include "CFrmRaca.h"
#include "CFrmRelatorioFatores.h"
#include "CProjeto.h"
#include "CfrmFatoresNormalidade.h"
#include "CfrmRelatorios.h"
#include "CfrmRelatoriosDetalhe.h"
#include "CListaDesenhos.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosPST.h"
#include "CfrmFatores.h"
#include "CfrmPontos.h"
#include "CfrmPontosCalculados.h"
#include "JanelasCefalometria.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "support/AmostraEstudo.h"

#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTextEdit>
#include <QProcessEnvironment>

#include <vtkImageData.h>

#include <cmath>

class FimAFim : public CadastrosTeste
{
protected:
    static void SetUpTestSuite()
    {
        JanelaPrincipalTeste::SetUpTestSuite();
        registrarJanelasCefalometria();
    }
    void TearDown() override
    {
        liberarEstudo(janela);
        excluirJanelas([](QWidget* w) { return w->inherits("CfrmFatoresNormalidade") || w->inherits("CFrmRelatorioFatores"); });
        CadastrosTeste::TearDown();
        p->pastaDados = pastaDadosAntes;
        janela->build = buildAntes;
    }
    QString pastaDadosAntes = p->pastaDados;
    CBuildPST* buildAntes = janela->build;

    static void foto(QWidget* w, const char* nome)
    {
        const QString pasta = qEnvironmentVariable("TAVUKO_FOTOS_JANELAS");
        if (pasta.isEmpty() || !w)
            return;
        QDir().mkpath(pasta);
        w->raise();
        if (!aguardarTela(w))
            ADD_FAILURE() << nome << " was not shown";
        w->grab().save(pasta + "/" + QLatin1String(nome) + ".png");
    }
};

TEST_F(FimAFim, DefinitionsMadeInTheWindowsAreEvaluatedOnTheSampleStudy)
{
#if !defined(TAVUKO_SONDA)
    GTEST_SKIP() << "tavuko-probe not built";
#else
    const QString original = amostraEstudo();
    if (original.isEmpty() || !QFile::exists(original + "/IM0108.dcm"))
        GTEST_SKIP() << "no sample study (invesalius-examples missing)";
    // A fresh data folder where the probe finds it (the base folder + "/3d/"), and a copy of
    // the sample, so that nothing of an earlier run is found beside it.
    QTemporaryDir base;
    p->pastaDados = base.path() + "/3d/";
    const QString estudo = base.path() + "/Cranium";
    QDir().mkpath(estudo);
    for (const QString& nome : QDir(original).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(original + "/" + nome, estudo + "/" + nome));

    auto* pontos = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(pontos, nullptr);
    digitar(pontos, "txtNome", "Sela");
    digitar(pontos, "txtSigla", "S");
    apertar(pontos, "btnSalvar");
    apertar(pontos, "btnNovo");
    digitar(pontos, "txtNome", "Nasio");
    digitar(pontos, "txtSigla", "N");
    apertar(pontos, "btnSalvar");
    auto* calculados = abrirPeloMenu<CfrmPontosCalculados>("actionPontos_Calculados", "frmPontosCalculados");
    ASSERT_NE(calculados, nullptr);
    digitar(calculados, "txtNome", "Medio SN");
    escolher(calculados, "cmbTipo", QString::fromUtf8(u8"Ponto Médio"));
    escolher(calculados, "cmbPonto1", "Sela");
    escolher(calculados, "cmbPonto2", "Nasio");
    digitar(calculados, "txtAux3", "1,5");   // 1.5 mm added to z
    apertar(calculados, "btnSalvar");
    auto* fatores = abrirPeloMenu<CfrmFatores>("actionNovo_Fator", "frmFatores");
    ASSERT_NE(fatores, nullptr);
    digitar(fatores, "txtNome", "S-N");
    escolher(fatores, "cmbTipoCalculo", "Ponto a Ponto (F)");
    escolher(fatores, "cmbPonto1", "Sela");
    escolher(fatores, "cmbPonto2", "Nasio");
    apertar(fatores, "btnSalvar");
    apertar(fatores, "btnNovo");
    digitar(fatores, "txtNome", "S-Medio");
    escolher(fatores, "cmbTipoCalculo", "Ponto a Ponto (F)");
    escolher(fatores, "cmbPonto1", "Sela");
    escolher(fatores, "cmbPonto2", "Medio SN");
    apertar(fatores, "btnSalvar");
    ASSERT_TRUE(QFile::exists(p->caminhoDados("Pontos/3.pto")));
    ASSERT_TRUE(QFile::exists(p->caminhoDados("Fatores/2.ftr")));
    auto* racas = abrirPeloMenu<CFrmRaca>("actionNova_Raca", "frmRaca");
    ASSERT_NE(racas, nullptr);
    digitar(racas, "txtNome", "Brasileiro");
    apertar(racas, "btnSalvar");

    // The main window's project store reads this data folder.
    janela->build = new CBuildPST();

    // A normal value of S-N, from the factor window's "Normalidades".
    fatores->mostrarRegistro(*buscarPorId(janela->build->getFatores(), 1));
    apertar(fatores, "btnNormalidade");
    auto* normais = fatores->findChild<CfrmFatoresNormalidade*>("frmFatoresNormalidade");
    ASSERT_NE(normais, nullptr);
    apertar(normais, "btnNovo");
    digitar(normais, "txtIdadeIni", "0");
    digitar(normais, "txtIdadeFim", "99");
    digitar(normais, "txtValorIni", "30");
    digitar(normais, "txtValorFim", "50");
    digitar(normais, "txtNormal", "40");
    digitar(normais, "txtVariacao", "10");
    filho<QTextEdit>(normais, "txtDescricao")->setPlainText("Base do crânio normal");
    perguntador->responder(QColor(40, 160, 60));
    apertar(normais, "btnCor");
    filho<QCheckBox>(normais, "ckbSexoOposto")->setChecked(true);
    apertar(normais, "btnSalvar");
    ASSERT_TRUE(QFile::exists(p->caminhoDados("FatoresNormalidade/2.ftn")));
    foto(normais, "frmFatoresNormalidade");

    // The evaluation that lists the two factors, defined in "Avaliações" and its items.
    auto* avaliacoes = abrirPeloMenu<CfrmRelatorios>("actionNovo_Relatorio", "frmRelatorios");
    ASSERT_NE(avaliacoes, nullptr);
    apertar(avaliacoes, "btnNovo");
    digitar(avaliacoes, "txtId", "7");
    digitar(avaliacoes, "txtNome", "Fim a fim");
    digitar(avaliacoes, "txtNomeEng", "End to end");
    escolher(avaliacoes, "cmbTipoImg", "Sagital");
    apertar(avaliacoes, "btnSalvar");
    CfrmRelatoriosDetalhe* itens = avaliacoes->detalhes();
    ASSERT_NE(itens, nullptr);
    for (const char* fator : {"S-N", "S-Medio"}) {
        apertar(itens, "btnNovo");
        escolher(itens, "cmbTipo", "Fator");
        escolher(itens, "cmbFatores", QLatin1String(fator));
        filho<QTextEdit>(itens, "txtTexto")->setPlainText(QLatin1String(fator));
        apertar(itens, "btnSalvar");
    }
    ASSERT_TRUE(QFile::exists(p->caminhoDados("Relatorios/7.rel")));
    foto(avaliacoes, "frmRelatorios");

    // The sample study, marked through the axial slice view and saved by "Salvar".
    janela->abrirG(estudo);
    CControleExame* c = janela->controleExame;
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->conjuntoCortes, nullptr);
    double centro[3];
    ASSERT_NE(c->getImagemAtual(), nullptr);
    c->getImagemAtual()->GetCenter(centro);
    const double s[3] = {centro[0] - 20, centro[1], centro[2]};
    const double n[3] = {centro[0] + 20, centro[1] + 6, centro[2] + 10};
    CConjuntoCortes* conjunto = c->conjuntoCortes;
    conjunto->setFerramenta(6, false);
    conjunto->indicePontoAtual = 0;
    conjunto->proximoPontoNaoMarcado();
    ASSERT_NE(conjunto->pontoAtual, nullptr);
    ASSERT_EQ(conjunto->pontoAtual->id, 1);
    conjunto->getCorteAxial()->marcarPonto(s[0], s[1], s[2], 6);
    conjunto->getCorteAxial()->marcarPonto(n[0], n[1], n[2], 6);
    // Chosen in the main window's evaluation list: its factor table, with the values.
    c->projeto->idRaca = 1;
    c->projeto->sexo = 'M';
    c->projeto->dataNasc = "01/01/1990";
    c->projeto->dataAtend = "01/01/2020";
    janela->selecionaAvaliacao(7);
    CFrmRelatorioFatores* tabela = nullptr;
    for (auto* t : janela->findChildren<CFrmRelatorioFatores*>("frmRelatorioFatores"))
        tabela = t->isVisible() ? t : tabela;
    ASSERT_NE(tabela, nullptr);
    QAbstractItemModel* valores = filho<QTableView>(tabela, "grdLista")->model();
    ASSERT_EQ(valores->rowCount(), 2);
    EXPECT_EQ(valores->index(0, 0).data().toString(), "S-N");
    EXPECT_EQ(valores->index(1, 3).data().toString(), "Sem normalidade");
    foto(tabela, "frmRelatorioFatores");
    janela->findChild<QAction*>(QStringLiteral("actionSalvar"))->trigger();

    // Where the marks are, as stored: the geometry the values must follow.
    double ms[3] = {}, mn[3] = {};
    int marcados = 0;
    for (CDesenho* d : c->pontosMarcados->desenhos) {
        if (d->tipo != 6 || (d->id != 1 && d->id != 2))
            continue;
        double* alvo = d->id == 1 ? ms : mn;
        alvo[0] = d->x1, alvo[1] = d->y1, alvo[2] = d->z1;
        ++marcados;
    }
    ASSERT_EQ(marcados, 2);
    EXPECT_NEAR(ms[0], s[0], 1e-6);
    EXPECT_NEAR(mn[2], n[2], 1e-6);
    const double sn = std::sqrt(std::pow(mn[0] - ms[0], 2) + std::pow(mn[1] - ms[1], 2) + std::pow(mn[2] - ms[2], 2));
    const double medio[3] = {(ms[0] + mn[0]) / 2, (ms[1] + mn[1]) / 2, (ms[2] + mn[2]) / 2 + 1.5};
    const double sm = std::sqrt(std::pow(medio[0] - ms[0], 2) + std::pow(medio[1] - ms[1], 2)
                                + std::pow(medio[2] - ms[2], 2));

    QProcess sonda;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TAVUKO_BASE", base.path());
    sonda.setProcessEnvironment(ambiente);
    sonda.start(TAVUKO_SONDA, {"eval", estudo, "7"});
    ASSERT_TRUE(sonda.waitForFinished(300000));
    const QString saida = QString::fromLocal8Bit(sonda.readAllStandardOutput());
    ASSERT_EQ(sonda.exitCode(), 0) << sonda.readAllStandardError().toStdString();
    const QStringList linhas = saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2) << saida.toStdString();
    auto numero = [](const QString& linha) { return std::fabs(linha.section('=', 1).section(' ', 0, 0).toDouble()); };
    EXPECT_TRUE(linhas[0].startsWith("S-N=")) << linhas[0].toStdString();
    EXPECT_NEAR(numero(linhas[0]), sn, 1e-3) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith("S-Medio=")) << linhas[1].toStdString();
    EXPECT_NEAR(numero(linhas[1]), sm, 1e-3) << linhas[1].toStdString();
    // The table of the window shows the same S-N, and where it stands.
    const QString celula = valores->index(0, 1).data().toString();
    EXPECT_NEAR(std::fabs(celula.section(QRegularExpression("[^0-9.\\-]"), 0, 0).toDouble()), sn, 1e-2)
        << celula.toStdString();
    const QString estado = valores->index(0, 3).data().toString();
    EXPECT_EQ(estado, sn >= 30 && sn <= 50 ? QStringLiteral("Base do crânio normal") : QStringLiteral("Fora das normalidades"));
    std::printf("%s", saida.toLocal8Bit().constData());
#endif
}
