// End to end: two landmarks, a calculated landmark and two factors defined in the registry
// windows on a fresh data folder, the landmarks marked on the sample study through the slice
// view (the call the landmark tool makes), the study saved by the main window's "Salvar", and
// the saved study evaluated by the developer probe ("tavuko-probe eval") with the values the
// marked positions give.
#include "CadastrosTeste.h"

#include "CDesenho.h"
#include "CFrmRaca.h"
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

#include <QProcess>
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
        CadastrosTeste::TearDown();
        p->pastaDados = pastaDadosAntes;
    }
    QString pastaDadosAntes = p->pastaDados;

    // The sample study, made once by the project's sample script; empty when it cannot be.
    static QString amostra()
    {
#if defined(TAVUKO_SCRIPT_AMOSTRA) && defined(TAVUKO_FAZER_AMOSTRA)
        QProcess script;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TAVUKO_BASE", TAVUKO_BASE_AMOSTRA);
        script.setProcessEnvironment(ambiente);
        script.start("bash", {TAVUKO_SCRIPT_AMOSTRA, TAVUKO_FAZER_AMOSTRA});
        if (!script.waitForFinished(300000) || script.exitCode() != 0)
            return QString();
        return QString::fromLocal8Bit(script.readAllStandardOutput()).trimmed();
#else
        return QString();
#endif
    }
};

TEST_F(FimAFim, DefinitionsMadeInTheWindowsAreEvaluatedOnTheSampleStudy)
{
#if !defined(TAVUKO_SONDA)
    GTEST_SKIP() << "tavuko-probe not built";
#else
    const QString original = amostra();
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
    // The evaluation that lists them (its registry window is not part of this set).
    {
        QDir().mkpath(p->caminhoDados("Relatorios"));
        CRelatorios r;
        r.id = 7;
        r.nome = "Fim a fim";
        for (int f : {1, 2, 0}) {
            auto* item = new CRelatoriosDetalhe;
            item->fator = f;
            item->tipo = 1;
            if (f == 0) {
                item->ponto = 3;
                item->mostraNomePonto = true;
            }
            r.detalhes->append(item);
        }
        ASSERT_TRUE(CRelatoriosPST().salvarArquivo("7.rel", r));
    }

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
    ASSERT_EQ(linhas.size(), 3) << saida.toStdString();
    auto numero = [](const QString& linha) { return std::fabs(linha.section('=', 1).section(' ', 0, 0).toDouble()); };
    EXPECT_TRUE(linhas[0].startsWith("S-N=")) << linhas[0].toStdString();
    EXPECT_NEAR(numero(linhas[0]), sn, 1e-3) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith("S-Medio=")) << linhas[1].toStdString();
    EXPECT_NEAR(numero(linhas[1]), sm, 1e-3) << linhas[1].toStdString();
    EXPECT_EQ(linhas[2], QStringLiteral("Medio SN=x=%1 y=%2 z=%3")
                             .arg(medio[0], 0, 'f', 3)
                             .arg(medio[1], 0, 'f', 3)
                             .arg(medio[2], 0, 'f', 3));
    std::printf("%s", saida.toLocal8Bit().constData());
#endif
}
