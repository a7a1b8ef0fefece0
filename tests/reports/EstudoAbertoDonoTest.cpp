// The open study has one owner: opening, reopening and closing studies through the real main
// window (File > Open DICOM folder, a damaged one that fails, another one in place, the first
// again, then closing) with every window that lives longer than a study open meanwhile: the
// view windows, the canal and oblique panels, the slice-series window and the 3-D
// transfer-function editor. After each change none of them holds the study that went: each
// acts on the open one, or on none. Run under AddressSanitizer too (a window that kept the
// freed study crashes there).
#include "JanelaPrincipalTeste.h"
#include "FixturesAbertura.h"

#include "CContexto.h"
#include "CfrmImagens.h"
#include "JanelasPacientes.h"
#include "CObliquoWidget.h"
#include "CVectorWidget.h"
#include "JanelasAjuste.h"
#include "JanelasRelatorios.h"
#include "Ui_VUXQuilm.h"
#include "frmCortes.h"
#include "panes/CFormBuilder.h"
#include "views/CVolume3d.h"
#include "views/CfrmHistograma.h"
#include "views/IControleVistas.h"
#include "ExameAberto.h"
#include "AdaptadorControleVistas.h"
#include "CCaixaRecorte.h"
#include "CPerfilExibicao.h"

#include "support/QuandoModal.h"
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>

class EstudoAbertoDono : public JanelaPrincipalTeste
{
public:
    static void SetUpTestSuite()
    {
        registrarJanelasRelatorios();
        registrarJanelasAjuste();
        registrarJanelasPacientes();
        JanelaPrincipalTeste::SetUpTestSuite();
    }

protected:
    QTemporaryDir t;
    CParametros* p = CParametros::getInstancia();

    void SetUp() override
    {
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        p->idioma = "en";
        p->gravarValor("NaoFechar", "S", false);
        p->gravarValor("MostraCompactar", "N", false);
        VUXQuilm::reiniciarPrograma() = [] {};
        janela->show();
    }
    void TearDown() override
    {
        for (QWidget* w : janela->findChildren<frmCortes*>())
            delete w;
        if (janela->controleExame)
            janela->controleExame->modificado = false;
        liberarEstudo(janela);
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
    }

    // File > "Open DICOM folder", the folder chosen by one of its files in the dialog.
    CControleExame* abrirPeloMenu(const QString& nome, int lado)
    {
        const QString pasta = t.path() + "/" + nome;
        QStringList arquivos = QDir(pasta).entryList(QDir::Files, QDir::Name);
        if (arquivos.isEmpty())
            arquivos = serie(pasta, lado);
        else
            arquivos = QStringList{pasta + "/" + arquivos.first()};
        // Whether the study that goes is saved is another test's matter.
        if (janela->controleExame)
            janela->controleExame->modificado = false;
        perguntador->responder(arquivos.first());
        // A new study's folder first offers the patient's photo and scan set: taken with OK.
        const VigiaModal vigia(
            [](QWidget* fotos) {
                static_cast<CfrmImagens*>(fotos)->accept();
                return true;
            },
            [] { return qobject_cast<CfrmImagens*>(QApplication::activeModalWidget()); }, __FILE__, __LINE__);
        janela->ui->actionAbrir_DICOM->trigger();
        return janela->controleExame;
    }

    QList<CFormBuilder*> janelasVista() const
    {
        QList<CFormBuilder*> l;
        for (CFormBuilder* b : {janela->janela3d, janela->janelaCoronal, janela->janelaSagital, janela->janelaAxial,
                                janela->janelaAxial2, janela->janelaAxial3, janela->janelaSorriso, janela->janelaCortes,
                                janela->janelaPan, janela->janelaImagem})
            if (b)
                l << b;
        return l;
    }

    // Every way of reaching the open study answers `e` (null: none open), and so does every
    // window that outlives studies.
    void todosLeem(CControleExame* e, const char* quando)
    {
        SCOPED_TRACE(quando);
        EXPECT_EQ(ExameAberto::atual(), e);
        EXPECT_EQ(static_cast<CControleExame*>(janela->controleExame), e);
        EXPECT_EQ(static_cast<CControleExame*>(p->controleExame), e);
        EXPECT_EQ(static_cast<CControleExame*>(gContexto.controleExame), e);
        EXPECT_EQ(CControleExame::atual(), e);
        EXPECT_EQ(IControleVistas::controleAtual(), e ? static_cast<IControleVistas*>(e->adaptadorVistas()) : nullptr);
        for (CFormBuilder* b : janelasVista())
            EXPECT_EQ(static_cast<CControleExame*>(b->exame), e) << b->nome.toStdString();
        EXPECT_EQ(static_cast<CControleExame*>(janela->ui->widVector->controle), e);
        EXPECT_EQ(static_cast<CControleExame*>(janela->ui->widObliquo->controle), e);
    }
};

TEST_F(EstudoAbertoDono, AbrirOutroReabrirEFecharComAsJanelasQueGuardavamOEstudo)
{
    // What the owner told, in order.
    QList<CControleExame*> mudancas;
    QObject ouvinte;
    QObject::connect(ExameAberto::instancia(), &ExameAberto::mudou, &ouvinte,
                     [&mudancas] { mudancas << ExameAberto::atual(); });

    // 1. File > Open: the first study.
    CControleExame* a = abrirPeloMenu("A", 12);
    ASSERT_NE(a, nullptr) << perguntador->textos().join(" | ").toStdString();
    ASSERT_TRUE(a->conjuntoCortes && a->volume3d);
    ASSERT_FALSE(mudancas.isEmpty());
    EXPECT_EQ(mudancas.last(), a);
    todosLeem(a, "first study open");

    // The windows that stay open across studies: the slice series over the first study
    // (its "OK" frames the study's crop box) and the 3-D transfer-function editor.
    janela->findChild<QAction*>("actionAddCorte")->trigger();
    QList<frmCortes*> series = janela->findChildren<frmCortes*>();
    ASSERT_EQ(series.size(), 1);
    QPointer<frmCortes> serieCortes = series.first();
    serieCortes->show();
    EXPECT_TRUE(a->perfilExibicao->folhaCortes);
    // The canal panel's box acts on the open study.
    QCheckBox* marcar = janela->ui->widVector->findChild<QCheckBox*>("chkMarcarSemAjustar");
    ASSERT_NE(marcar, nullptr);

    // 1b. File > Open on a damaged DICOM file: the read fails and the first study stays open;
    // the slice series and the canal panel go on acting on it.
    {
        SerieDicomTeste ruim;
        ruim.fatias = 1;
        ruim.prefixo = "badVR";
        ruim.numeroQuadros = "1A";
        ruim.escrever(t.path() + "/ruim");
    }
    EXPECT_EQ(abrirPeloMenu("ruim", 12), a);
    todosLeem(a, "failed open of another study");
    EXPECT_TRUE(a->perfilExibicao->folhaCortes);
    const bool marcavaA = a->conjuntoCortes->marcarSemAjustar;
    marcar->click();
    EXPECT_NE(a->conjuntoCortes->marcarSemAjustar, marcavaA);
    marcar->click();

    QTest::mouseClick(serieCortes->ui->btnOk, Qt::LeftButton);
    EXPECT_TRUE(a->fatiado);
    janela->menuController("actionCadastro3D", QString());
    QPointer<CfrmHistograma> editor = janela->findChild<CfrmHistograma*>("frmHistograma");
    ASSERT_NE(editor, nullptr);
    editor->grab();

    // 2. File > Open another study in place: the first goes.
    CControleExame* b = abrirPeloMenu("B", 14);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, a);
    ASSERT_TRUE(b->conjuntoCortes && b->volume3d);
    EXPECT_EQ(mudancas.last(), b);
    todosLeem(b, "second study open in place");
    // The slice series was opened over the first study: it now acts on none, and the new
    // study keeps its own crop state and sheet flag whatever the window does.
    ASSERT_TRUE(serieCortes->isVisible());
    QTest::mouseClick(serieCortes->ui->btnOk, Qt::LeftButton);
    EXPECT_FALSE(b->fatiado);
    EXPECT_FALSE(b->perfilExibicao->folhaCortes);
    // The editor draws the new study's layers.
    editor->grab();
    auto* grafico = editor->findChild<QWidget*>("widGrafico");
    ASSERT_NE(grafico, nullptr);
    QTest::mouseClick(grafico, Qt::LeftButton, Qt::NoModifier, grafico->rect().center());
    EXPECT_EQ(editor->grafico.camadas, &b->volume3d->camadas);
    // The canal panel acts on the new study.
    const bool antes = b->conjuntoCortes->marcarSemAjustar;
    marcar->click();
    EXPECT_NE(b->conjuntoCortes->marcarSemAjustar, antes);
    marcar->click();

    // 3. The first study again (a new controller), while both windows stay open.
    CControleExame* a2 = abrirPeloMenu("A", 12);
    ASSERT_NE(a2, nullptr);
    ASSERT_NE(a2, b);
    todosLeem(a2, "first study reopened");
    QTest::mouseClick(grafico, Qt::LeftButton, Qt::NoModifier, grafico->rect().center());
    editor->grab();
    EXPECT_EQ(editor->grafico.camadas, &a2->volume3d->camadas);
    // A slice series opened now acts on the reopened study; closing it puts the study's
    // crop state back.
    QTest::mouseClick(serieCortes->ui->btnOk, Qt::LeftButton);
    EXPECT_FALSE(a2->fatiado);
    serieCortes->close();
    EXPECT_FALSE(a2->perfilExibicao->folhaCortes);
    janela->findChild<QAction*>("actionAddCorte")->trigger();
    QPointer<frmCortes> nova = janela->findChildren<frmCortes*>().last();
    ASSERT_TRUE(nova && nova != serieCortes);
    nova->show();
    EXPECT_TRUE(a2->perfilExibicao->folhaCortes);
    QTest::mouseClick(nova->ui->btnOk, Qt::LeftButton);
    EXPECT_TRUE(a2->fatiado);

    // 4. Closing: the windows, then the study; nothing reads a study any more.
    nova->close();
    EXPECT_FALSE(a2->fatiado);
    EXPECT_FALSE(a2->perfilExibicao->folhaCortes);
    editor->close();
    liberarEstudo(janela);
    EXPECT_EQ(mudancas.last(), nullptr);
    todosLeem(nullptr, "study closed");
    // The panel left over acts on nothing and does not fail.
    marcar->click();
    marcar->click();
}
