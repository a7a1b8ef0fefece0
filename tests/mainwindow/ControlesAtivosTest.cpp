// Every control of the main window either does something the user can see or is off:
// the eye of an element's row, the Help menu's System Log and Check for Updates, the phase
// tree's Confirm, the oblique panel's way back to the MPR and the File menu's presentation
// entry, each driven from the visible entry.
#include "EstudoNaJanela.h"
#include "support/EsperaTela.h"

#include "CControleExame.h"
#include "CListaAtores.h"
#include "CAtor.h"
#include "CObliquoWidget.h"
#include "ControlesCanal.h"
#include "Ui_VUXQuilm.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {
bool visivel(CControleExame* e, int i)
{
    return e->listaAtores && i < e->listaAtores->size() && ControlesCanal::elementoVisivel(e->listaAtores->at(i));
}
} // namespace

class ControlesAtivos : public EstudoNaJanela
{
};

TEST_F(ControlesAtivos, OlhoDaLinhaMostraEEscondeOElementoComUmClique)
{
    CControleExame* e = abrirSerie("Olho");
    ASSERT_NE(e, nullptr);
    janela->resize(1400, 900);
    janela->show();
    QListWidget* l = janela->ui->lstAtores;
    ASSERT_GT(l->count(), 0);
    l->show();
    ASSERT_TRUE(aguardarTela(l));
    const QRect linha = l->visualItemRect(l->item(0));
    ASSERT_FALSE(linha.isEmpty());
    const bool antes = visivel(e, 0);
    const QPoint olho(linha.left() + 6, linha.center().y());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, olho);
    EXPECT_NE(visivel(e, 0), antes);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, olho);
    EXPECT_EQ(visivel(e, 0), antes);
    // A click on the row's text only selects it.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(linha.left() + 120, linha.center().y()));
    EXPECT_EQ(visivel(e, 0), antes);
    janela->hide();
}

TEST_F(ControlesAtivos, AjudaLogEAtualizacaoDizemOQueFizeram)
{
    // System Log: ticked, and the user is told where the log is.
    janela->ui->actionLog_do_sistema->trigger();
    EXPECT_TRUE(janela->ui->actionLog_do_sistema->isChecked());
    EXPECT_TRUE(disse("System log on")) << textos().join(" | ").toStdString();
    EXPECT_TRUE(textos().last().contains(p->caminhoLog()));

    // Check for Updates with no update server: told at once; the analysis definitions the
    // update would fetch again are kept.
    p->gravarValor("hostDados", "", false);
    const QString definicoes = p->caminhoDados(p->nomeArquivos + ".xml");
    QFile f(definicoes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<ArrayOfAnalise/>");
    f.close();
    perguntador->perguntas.clear();
    janela->ui->actionVerificar_Atualiza_o->trigger();
    EXPECT_EQ(textos(), QStringList{"No update server is set; the program was not changed."});
    EXPECT_TRUE(QFileInfo::exists(definicoes));
    QFile::remove(definicoes);
}

TEST_F(ControlesAtivos, ConfirmarDesligadoEApresentacaoNoMenuArquivoComEstudo)
{
    EXPECT_FALSE(janela->ui->btnConfirmar->isEnabled());
    CControleExame* e = abrirSerie("Slides");
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(janela->ui->btnConfirmar->isEnabled());
    // A volume study: the way back to the MPR is on.
    EXPECT_TRUE(janela->ui->widObliquo->btnVoltarMPR->isEnabled());
    // "Make Presentation" is an entry of the File menu now.
    ASSERT_TRUE(janela->ui->menuArquivo->actions().contains(janela->ui->actionGerarSlides));
    EXPECT_TRUE(janela->ui->actionGerarSlides->isVisible());
}
