// The description search window: what it shows, searching by typing, clicking rows and
// the region box, dictation into its watched fields (scripted, and one phrase spoken by
// espeak-ng and recognised by pocketsphinx), and the phase description dialog of the real
// main window on the sample study.
#include "CBuildPST.h"
#include "support/LimiteTravamento.h"
#include "CDescricaoPST.h"
#include "CFases.h"
#include "CParametros.h"
#include "CRegiaoPST.h"
#include "CfrmPesquisaDescricao.h"
#include "EstudoNaJanela.h"
#include "JanelasRelatorios.h"
#include "ReconhecedorFala.h"
#include "Ui_VUXQuilm.h"
#include "support/AmostraEstudo.h"
#include "support/EsperaTela.h"
#include "support/FalaSintetizada.h"
#include "ui_CfrmPesquisaDescricao.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include <gtest/gtest.h>

namespace {

void catalogos(CBuildPST& dados)
{
    dados.getDescricoes()->lista = {
        CDescricao{1, "Lesão periapical", "LPA", "seta", "Lesão periapical no dente"},
        CDescricao{2, "Reabsorção radicular", "RR", "referencia", "Reabsorção radicular externa"},
    };
    dados.getRegioes()->lista = {CRegiao{"Molar inferior direito", "46"}, CRegiao{"Molar inferior esquerdo", "36"},
                                 CRegiao{"Seio maxilar", "SM"}};
}

// The focus as the window's event filter sees it (a test display may not give the real
// focus to a window that was never activated).
void focar(QWidget* campo)
{
    QFocusEvent evento(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(campo, &evento);
}

QStringList coluna0(QTableWidget* t)
{
    QStringList textos;
    for (int i = 0; i < t->rowCount(); ++i)
        textos << (t->item(i, 0) ? t->item(i, 0)->text() : QString());
    return textos;
}

int linha(QTableWidget* t, const QString& texto)
{
    return coluna0(t).indexOf(texto);
}

// The window with a data store of its own and a destination field.
class PesquisaDescricao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No study and no main window: what earlier tests of this program left there is
        // not this window's.
        CParametros* p = CParametros::getInstancia();
        controleAntes = p->controleExame;
        ExameAberto::definir(nullptr);
        principalAntes = std::exchange(p->janelaPrincipal, nullptr);
        p->idioma = "pt-BR";
        catalogos(dados);
        janela = std::make_unique<CfrmPesquisaDescricao>(nullptr, &dados);
        destino = new QTextEdit(janela.get());
        destino->setObjectName("txtDialogoFase");
        ReconhecedorRoteiro::instalar();
        ReconhecedorRoteiro::limpar();
    }
    void TearDown() override
    {
        WorkerThread::pararTodos();
        QCoreApplication::sendPostedEvents();
        definirFabricaReconhecedorFala({});
        ExameAberto::definir(controleAntes);
        CParametros::getInstancia()->janelaPrincipal = principalAntes;
    }
    // Presses the microphone button and waits for the text to reach the field.
    bool ditar(const std::function<bool()>& chegou)
    {
        janela->ui->btnMic->pressed();
        return QTest::qWaitFor(chegou, 20000);
    }

    CControleExame* controleAntes = nullptr;
    IEventListener* principalAntes = nullptr;
    CBuildPST dados;
    std::unique_ptr<CfrmPesquisaDescricao> janela;
    QTextEdit* destino = nullptr;
};

}  // namespace

TEST_F(PesquisaDescricao, MostraCatalogoEBuscaDescricoesOuRegioes)
{
    janela->show();
    Ui::frmPesquisaDescricao* ui = janela->ui;
    EXPECT_EQ(janela->objectName(), "frmPesquisaDescricao");
    EXPECT_FALSE(ui->btnMic->icon().isNull()) << "the microphone picture is in the resources";
    EXPECT_EQ(ui->grdDescricao->columnCount(), 2);
    EXPECT_EQ(coluna0(ui->grdDescricao), QStringList({"Lesão periapical", "Reabsorção radicular"}));
    EXPECT_EQ(ui->grdDescricao->item(1, 1)->text(), "RR");
    EXPECT_EQ(ui->grdDescricao->item(1, 0)->statusTip(), "RR");
    ASSERT_EQ(ui->cmbRegiao->count(), 4);
    EXPECT_EQ(ui->cmbRegiao->itemText(0), "<Selecione>");
    EXPECT_EQ(ui->cmbRegiao->itemData(0).toString(), "0");
    EXPECT_EQ(ui->cmbRegiao->itemData(3).toString(), "SM");

    // A click before the destination is known does nothing.
    ui->grdDescricao->cellClicked(0, 0);
    EXPECT_TRUE(janela->descricao->nome.isEmpty());
    janela->setDestino(destino);

    // Typing (accents folded) finds descriptions; the grid gets its third column with the
    // first key.
    QTest::keyClicks(ui->txtPesquisa, "lesao");
    EXPECT_EQ(ui->grdDescricao->columnCount(), 3);
    EXPECT_EQ(coluna0(ui->grdDescricao), QStringList({"Nenhum", "Lesão periapical"}));
    EXPECT_EQ(janela->descricao->nome, "lesao") << "a typed text is the name until a row is clicked";
    ui->grdDescricao->cellClicked(1, 0);
    EXPECT_EQ(destino->toPlainText(), "Lesão periapical no dente");
    EXPECT_EQ(janela->descricao->nome, "Lesão periapical");
    EXPECT_EQ(janela->descricao->referencia, "LPA");

    // A text no description has falls back to the regions; a region row gives its name
    // to the field and its abbreviation as the name.
    ui->txtPesquisa->clear();
    QTest::keyClicks(ui->txtPesquisa, "seio");
    EXPECT_EQ(coluna0(ui->grdDescricao), QStringList({"Nenhum", "Seio maxilar"}));
    ui->grdDescricao->cellClicked(1, 0);
    EXPECT_EQ(destino->toPlainText(), "Seio maxilar");
    EXPECT_EQ(janela->descricao->nome, "SM");

    // Markup in a catalogue text stays text.
    dados.getDescricoes()->lista[0].texto = "<b>dente</b> & raiz";
    ui->txtPesquisa->clear();
    QTest::keyClicks(ui->txtPesquisa, "LPA");
    ui->grdDescricao->cellClicked(linha(ui->grdDescricao, "Lesão periapical"), 0);
    EXPECT_EQ(destino->toPlainText(), "<b>dente</b> & raiz");

    // The region box: a region, then "<Selecione>" again, whose abbreviation is "0".
    ui->cmbRegiao->setCurrentIndex(2);
    EXPECT_EQ(janela->regiaoEscolhida().abreviado, "36");
    EXPECT_EQ(janela->regiaoEscolhida().nome, "Molar inferior esquerdo");
    ui->cmbRegiao->setCurrentIndex(0);
    EXPECT_EQ(janela->regiaoEscolhida().abreviado, "0");
}

// Scripted recognitions reach the field focused when they arrive, through the queued
// signal: the free text first as it came, then appended in lower case; the search field is
// replaced and searched; the region box selects; nothing starts before a field had the
// focus, and a field deleted meanwhile is not written to.
TEST_F(PesquisaDescricao, DitadoChegaAoCampoFocado)
{
    janela->setDestino(destino);
    Ui::frmPesquisaDescricao* ui = janela->ui;

    janela->executeWork();
    EXPECT_EQ(ReconhecedorRoteiro::escutas(), 0) << "no field had the focus";

    focar(destino);
    EXPECT_EQ(janela->windowTitle(), "txtDialogoFase");
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Lesão no dente 4.6."));
    ASSERT_TRUE(ditar([&] { return !destino->toPlainText().isEmpty(); }));
    EXPECT_EQ(destino->toPlainText(), "Lesão no dente 46");
    // A listen of the press without a field would have started before this one, taken its
    // answer or written its own: this was the first.
    EXPECT_EQ(ReconhecedorRoteiro::escutas(), 1) << "a listen started before a field had the focus";
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Sem Fratura."));
    ASSERT_TRUE(ditar([&] { return destino->toPlainText().size() > 17; }));
    EXPECT_EQ(destino->toPlainText(), "Lesão no dente 46 sem fratura");
    ReconhecedorRoteiro::roteirizar(ResultadoFala::semCorrespondencia());
    ASSERT_TRUE(ditar([&] { return destino->toPlainText().endsWith("=("); }));
    EXPECT_EQ(destino->toPlainText(), "Lesão no dente 46 sem fratura não entendi =(");

    // The text goes where the focus is when it arrives.
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Reabsorção."), std::chrono::milliseconds(300));
    janela->ui->btnMic->pressed();
    focar(ui->txtPesquisa);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->txtPesquisa->text().isEmpty(); }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(ui->txtPesquisa->text(), "Reabsorção");
    EXPECT_EQ(coluna0(ui->grdDescricao), QStringList({"Nenhum", "Reabsorção radicular"})) << "searched";
    EXPECT_EQ(janela->descricao->nome, "Reabsorção");

    focar(ui->cmbRegiao);
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Molar inferior."));
    ASSERT_TRUE(ditar([&] { return ui->cmbRegiao->currentIndex() != 0; }));
    EXPECT_EQ(ui->cmbRegiao->currentIndex(), 1) << "the first region in list order";
    EXPECT_EQ(janela->regiaoEscolhida().abreviado, "46");

    // A field deleted before the answer arrives.
    focar(destino);
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("tarde"), std::chrono::milliseconds(200));
    // The answer reaches the window as a queued call: seen here once the window has handled it.
    struct Entregas : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* evento) override
        {
            n += evento->type() == QEvent::MetaCall ? 1 : 0;
            return false;
        }
    } entregas;
    janela->installEventFilter(&entregas);
    janela->ui->btnMic->pressed();
    delete destino;
    destino = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([] { return ReconhecedorRoteiro::escutas() == 6; }, LIMITE_TRAVAMENTO_MS));
    EXPECT_TRUE(QTest::qWaitFor([&] { return entregas.n > 0; }, LIMITE_TRAVAMENTO_MS)) << "the answer never came";
    janela->removeEventFilter(&entregas);
    EXPECT_TRUE(janela->campoDitado.isNull());
}

// A phrase of the grammar, spoken by espeak-ng, is recognised by pocketsphinx and reaches
// the focused field.
TEST_F(PesquisaDescricao, FraseFaladaChegaAoCampoPeloPocketsphinx)
{
    QTemporaryDir pasta;
    const QString wav = pasta.filePath("frase.wav");
    QString erro;
    ASSERT_TRUE(sintetizarFala("mucosal thickening in the maxillary sinus", wav, &erro)) << qPrintable(erro);
    definirFabricaReconhecedorFala([wav](const ConfiguracaoFala&) { return criarReconhecedorPocketsphinx(wav); });
    janela->setDestino(destino);
    destino->setPlainText("Achado:");
    focar(destino);
    ASSERT_TRUE(ditar([&] { return destino->toPlainText() != "Achado:"; }));
    EXPECT_EQ(destino->toPlainText(), "Achado: mucosal thickening in the maxillary sinus");
}

// The phase description dialog of the real main window, on the sample study: the search
// window sits above "Text:" and the text field; what is chosen and dictated there becomes
// the new position's finding.
class PesquisaNaJanela : public EstudoNaJanela
{
protected:
    static void SetUpTestSuite()
    {
        registrarJanelasRelatorios();
        EstudoNaJanela::SetUpTestSuite();
    }
    // Adds a position through the window's action; `acao` works in its description dialog,
    // which is then accepted whatever `acao` found. False when no dialog came.
    bool adicionarPosicao(const std::function<void(QDialog*)>& acao)
    {
        bool visto = false;
        naProximaJanelaModal(
            [&](QDialog* d) {
                visto = true;
                acao(d);
                if (auto* ok = d->findChild<QPushButton*>())
                    ok->click();
                d->accept();
            },
            [&] { janela->ui->actionAddPosicao->trigger(); });
        return visto;
    }
};

TEST_F(PesquisaNaJanela, DialogoDaFaseEmbuteAPesquisaNaAmostra)
{
    const QString estudo = t.path() + "/Cranium";
    if (copiarAmostra(estudo).isEmpty())
        GTEST_SKIP() << "no sample study (invesalius-examples missing)";
    janela->abrirG(estudo);
    CControleExame* e = janela->controleExame;
    ASSERT_TRUE(e && e->conjuntoCortes);
    janela->carregarFases();
    catalogos(*janela->build);
    ReconhecedorRoteiro::instalar();
    ReconhecedorRoteiro::limpar();
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Dente Vital."));

    ASSERT_TRUE(adicionarPosicao([&](QDialog* d) {
        auto* pesquisa = d->findChild<CfrmPesquisaDescricao*>();
        auto* texto = d->findChild<QTextEdit*>("txtDialogoFase");
        ASSERT_TRUE(pesquisa && texto);
        EXPECT_EQ(d->findChild<QTableWidget*>("grdDialogoDescricao"), nullptr) << "no stand-in pickers";
        EXPECT_EQ(pesquisa->minimumHeight(), 300);
        auto* coluna = qobject_cast<QVBoxLayout*>(d->layout());
        ASSERT_TRUE(coluna);
        const int iPesquisa = coluna->indexOf(pesquisa);
        ASSERT_GE(iPesquisa, 0);
        auto* rotulo = qobject_cast<QLabel*>(coluna->itemAt(iPesquisa + 1)->widget());
        ASSERT_TRUE(rotulo);
        EXPECT_EQ(rotulo->text(), "Text:");
        EXPECT_EQ(coluna->itemAt(iPesquisa + 2)->widget(), texto);
        EXPECT_TRUE(pesquisa->isVisible());
        EXPECT_EQ(pesquisa->ui->grdDescricao->rowCount(), 2);

        QTest::keyClicks(pesquisa->ui->txtPesquisa, "periapical");
        pesquisa->ui->grdDescricao->cellClicked(linha(pesquisa->ui->grdDescricao, "Lesão periapical"), 0);
        EXPECT_EQ(texto->toPlainText(), "Lesão periapical no dente");
        pesquisa->ui->cmbRegiao->setCurrentIndex(1);
        // The dialog is a real window here: its keyboard focus must be on the text too.
        texto->setFocus();
        EXPECT_TRUE(aguardarTela(texto));
        focar(texto);
        pesquisa->ui->btnMic->pressed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return texto->toPlainText().endsWith("vital"); }, LIMITE_TRAVAMENTO_MS));
        if (!qEnvironmentVariableIsEmpty("TAVUKO_FOTOS"))
            d->grab().save(QString::fromLocal8Bit(qgetenv("TAVUKO_FOTOS")) + "/dialogo-fase-pesquisa.png");
    }));
    CFases* posicao = janela->controleExame->faseAtual;
    ASSERT_NE(posicao, nullptr);
    EXPECT_EQ(posicao->getDescricao(), "Lesão periapical");
    EXPECT_EQ(posicao->achado, "LPA");
    EXPECT_EQ(posicao->regiao, "46");
    EXPECT_EQ(posicao->getAnotacao(), "Lesão periapical no dente dente vital");
    EXPECT_TRUE(e->modificado);

    // A typed text with no row clicked becomes the next position's name.
    ASSERT_TRUE(adicionarPosicao([](QDialog* d) {
        auto* pesquisa = d->findChild<CfrmPesquisaDescricao*>();
        ASSERT_TRUE(pesquisa);
        QTest::keyClicks(pesquisa->ui->txtPesquisa, "Cisto novo");
    }));
    ASSERT_NE(janela->controleExame->faseAtual, posicao);
    EXPECT_EQ(janela->controleExame->faseAtual->getDescricao(), "Cisto novo");
    definirFabricaReconhecedorFala({});
}
