// The main window: construction order, form, shortcuts, listener operations and the
// toolbar schema, through the real window under Xvfb.
#include "JanelaPrincipalTeste.h"

#include "CfrmConfig.h"
#include "CfrmProporcao.h"
#include "JanelasAjuste.h"

#include "CContexto.h"
#include "ConexoesForm.h"
#include "DefinicoesForm.h"
#include "EsquemaToolbar.h"
#include "Ui_VUXQuilm.h"
#include "views/ModoAbertura.h"

#include <algorithm>
#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The whole list is compared at once, so a step that is missing, repeated or out of order fails
// here. It holds 29 values, each greater than the one before, and the uneven gaps (25 to 27, or 36
// to 41 one by one) belong to the expected sequence.
TEST_F(JanelaPrincipalTeste, ConstrucaoMostraOProgressoDe1a100EmOrdem)
{
    const QVector<int> esperado = {1, 5, 10, 15, 20, 25, 27, 30, 33, 36, 37, 38, 39, 40, 41,
                                   46, 51, 56, 58, 60, 64, 66, 71, 76, 81, 86, 91, 96, 100};
    EXPECT_EQ(janela->progressoConstrucao, esperado);
    EXPECT_EQ(splash->message(), "Loading 100%...");
    // Registered as the listener in both places, and the window title is the display name.
    EXPECT_EQ(CParametros::getInstancia()->janelaPrincipal, static_cast<IEventListener*>(janela));
    // The cast names the interface the window is registered under. A class with several bases can
    // have a different address for each of them, so both sides have to be pointers to the same
    // base.
    EXPECT_EQ(gContexto.janelaPrincipal, static_cast<IJanelaPrincipal*>(janela));
}

// Checks the form against its definition tables in both directions: each row must have its object
// in the window, and the counts catch what the rows alone would not show.
TEST_F(JanelaPrincipalTeste, FormTem184Acoes31MenusENoveMenusNaBarraEmOrdem)
{
    QStringList nomes;
    for (const DefinicaoAcao& d : definicoesAcoes()) {
        nomes << d.nome;
        // The search stops at the window's direct children, so an action owned by a menu or a
        // panel would not be found, even if it worked for the user.
        QAction* a = janela->findChild<QAction*>(d.nome, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(a) << d.nome;
    }
    // Repeated names are dropped before counting, so that a row listed twice cannot make up for a
    // missing one: 184 is the number of distinct names.
    nomes.removeDuplicates();
    EXPECT_EQ(nomes.size(), 184);

    QStringList menus;
    for (const DefinicaoMenu& d : definicoesMenus()) {
        menus << d.nome;
        ASSERT_TRUE(janela->findChild<QMenu*>(d.nome)) << d.nome;
    }
    menus.removeDuplicates();
    EXPECT_EQ(menus.size(), 31);
    // The other direction: counts the menus in the window, at any depth, whose object name starts
    // with "menu". One added to the window but not to the table would make this 32. Menus with
    // other names are left out.
    int comNomeDeMenu = 0;
    for (QMenu* m : janela->findChildren<QMenu*>())
        comNomeDeMenu += m->objectName().startsWith("menu");
    EXPECT_EQ(comNomeDeMenu, 31);

    QStringList barra;
    // Each entry of the bar must be a menu: a plain action there has a null menu() and would end
    // the test run at this line.
    for (QAction* a : janela->menuBar()->actions())
        barra << a->menu()->objectName();
    EXPECT_EQ(barra, (QStringList{"menuArquivo", "menuEditar", "menuExibir", "menuFerramentas", "menuFiltro",
                                  "menuKELVRA", "menuCapturar_Tela", "menuScripts", "menuAjuda"}));
    EXPECT_EQ(janela->ui->menuArquivo->title(), "Arquivo");
    EXPECT_EQ(janela->ui->menuCapturar_Tela->title(), "Gravar Tela");
    EXPECT_FALSE(janela->ui->menuVideo_Board->isEnabled());
    EXPECT_EQ(janela->ui->menuVideo_Board->actions().size(), 3);
}

TEST_F(JanelaPrincipalTeste, MenusTemOConteudoEEstadosDoForm)
{
    // "Salvar Como..." in order, and the Portuguese half of a two-language text.
    QStringList salvarComo;
    // The names are gathered in the order the menu shows them, so moving an entry fails as much as
    // removing it.
    for (QAction* a : janela->ui->menuSalvar_Como->actions())
        salvarComo << a->objectName();
    EXPECT_EQ(salvarComo, (QStringList{"actionSalvar_como_template", "actionSalvar_como_imagem", "actionSalvar_como_STL",
                                       "actionSalvar_como_MHD", "actionSalvar_como_DICOM_Anonimo",
                                       "actionSalvar_como_DICOM_Multi_Files", "actionSalvar_como_tZip"}));
    EXPECT_EQ(janela->ui->actionConverter_Lote->text(), "Converter Lote");
    EXPECT_TRUE(janela->ui->actionCentralizar_Ponto_Atual->isChecked());
    EXPECT_TRUE(janela->ui->actionAplicar_Plano_automaticamente->isChecked());
    EXPECT_TRUE(janela->ui->actionT_Paciente->isCheckable());
    EXPECT_FALSE(janela->ui->actionT_Paciente->isChecked());
    EXPECT_FALSE(janela->ui->actionLaplacian->isVisible());
    EXPECT_FALSE(janela->ui->actionPararTela->isEnabled());
    EXPECT_EQ(janela->ui->actionAddPosicao->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Run-time menus: the 2-D preset of the data folder and the built-in routines.
    ASSERT_EQ(janela->ui->menuPadroes->actions().size(), 1);
    EXPECT_EQ(janela->ui->menuPadroes->actions()[0]->text(), "Scanner A.f2d");
    EXPECT_FALSE(janela->ui->menuRotinas->actions().isEmpty());
    EXPECT_FALSE(janela->ui->menuVideos->actions().contains(janela->ui->actionV));
    // Getting an option reads the two checkable actions; other numbers give 0.
    EXPECT_EQ(janela->getOption(0), 1);
    EXPECT_EQ(janela->getOption(1), 1);
    EXPECT_EQ(janela->getOption(7), 0);
}

TEST_F(JanelaPrincipalTeste, CtrlSEAltQDisparamSuasAcoes)
{
    // Alt+Q would end the run: its slot is taken off for the test.
    QObject::disconnect(janela->ui->actionSair, nullptr, janela, nullptr);
    janela->show();
    janela->activateWindow();
    // Shortcuts are delivered only in the active window, so the keys must wait for activation;
    // without it both spies could stay at 0.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    QSignalSpy salvar(janela->ui->actionSalvar, &QAction::triggered);
    QSignalSpy sair(janela->ui->actionSair, &QAction::triggered);
    QTest::keyClick(janela, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(janela, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(salvar.count(), 1);
    EXPECT_EQ(sair.count(), 1);
    // The disconnect above took off every connection from this action to the window, and this puts
    // back the exit slot alone. Another slot of the window tied to the same action would have to
    // be reconnected here too.
    QObject::connect(janela->ui->actionSair, SIGNAL(triggered()), janela, SLOT(slotExit()));
}

TEST_F(JanelaPrincipalTeste, FaixasDeFerramentasEPainelDireitoTemSeusTamanhos)
{
    janela->resize(1501, 1070);
    janela->show();
    // Lets the pending resize and layout events run, since the sizes read below are settled by the
    // layout.
    QApplication::processEvents();
    EXPECT_EQ(janela->ui->swBarraFerramentas->height(), 40);
    EXPECT_EQ(janela->ui->swFerramentas->width(), 35);
    EXPECT_EQ(janela->ui->widRightframe->width(), 400);
    EXPECT_TRUE(janela->ui->btnNavegar->isChecked());
    // Exclusive tools: checking the measure unchecks navigate; drag and filters stay apart.
    janela->ui->btnMedida->setChecked(true);
    EXPECT_FALSE(janela->ui->btnNavegar->isChecked());
    janela->ui->btnArrastar->setChecked(true);
    EXPECT_TRUE(janela->ui->btnMedida->isChecked());
    // Puts the buttons back as they were found: drag off, navigate checked.
    janela->ui->btnArrastar->setChecked(false);
    janela->ui->btnNavegar->setChecked(true);
    // Every tool button of both strips shows an icon or a text.
    for (QStackedWidget* faixa : {janela->ui->swBarraFerramentas, janela->ui->swFerramentas})
        for (QToolButton* b : faixa->findChildren<QToolButton*>())
            EXPECT_TRUE(!b->icon().isNull() || (b->text() != "..." && !b->text().isEmpty())) << qPrintable(b->objectName());
    EXPECT_EQ(janela->ui->tabWidget->count(), 8);
    EXPECT_EQ(janela->ui->tabWidget->tabText(5), "Viewer");
}

TEST_F(JanelaPrincipalTeste, ConexoesSao261ComRemetentesDoForm)
{
    EXPECT_EQ(conexoesForm().size(), 261);
    int menuController = 0;
    // A sender written as "grdPontos#header" is not an object name, so it is exempt from the
    // lookup; any other sender must be found below the window by its name.
    for (const ConexaoForm& c : conexoesForm()) {
        if (QString(c.remetente) != "grdPontos#header")
            EXPECT_TRUE(janela->findChild<QObject*>(c.remetente)) << c.remetente;
        // The comparison is with the exact text of the slot, parentheses included, and adds 1 for
        // each match.
        menuController += QString(c.slot) == "menuController()";
    }
    EXPECT_EQ(menuController, 75);
}

TEST_F(JanelaPrincipalTeste, SlidersDoFiltroMostramSeusValoresAoSoltar)
{
    // The value is set from code, with no mouse press or release, so the label has to follow the
    // slider's change of value.
    janela->ui->sldReducaoRuido->setValue(5);
    EXPECT_EQ(janela->ui->lblRuido->text(), "5");
    janela->ui->sldLuzX->setValue(120);
    EXPECT_EQ(janela->ui->txtLuzX->value(), 120);
    // A request for 0 is not kept: the slider ends at 2.
    janela->ui->sldAmpliacao->setValue(0);
    EXPECT_EQ(janela->ui->sldAmpliacao->value(), 2);
}

// The window is not shown here, so isVisible() would be false for any child. isHidden() reads the
// widget's own state and works without a shown parent.
TEST_F(JanelaPrincipalTeste, AcordeaoAlternaOQuadroEOcultaOsOutrosDoGrupo)
{
    // Starts from a known closed state, because the button toggles: with the frame already open,
    // the first press would close it.
    janela->ui->wgACLuzes->hide();
    // The signal is emitted directly, which reaches only what is connected to pressed; a handler
    // on clicked would not run.
    emit janela->ui->btnACCLuzes->pressed();
    EXPECT_FALSE(janela->ui->wgACLuzes->isHidden());
    EXPECT_TRUE(janela->ui->fmACFiltros->isHidden());
    EXPECT_TRUE(janela->ui->fmACPontos->isHidden());
    emit janela->ui->btnACCLuzes->pressed();
    EXPECT_TRUE(janela->ui->wgACLuzes->isHidden());
    emit janela->ui->btnACCFiltros->pressed();
    EXPECT_FALSE(janela->ui->fmACFiltros->isHidden());
}

TEST_F(JanelaPrincipalTeste, OperacoesDoOuvinte)
{
    // The calls go through the interface, as from code that knows the window only as a listener.
    IEventListener* ouvinte = janela;
    ouvinte->addLog("linha um", 3);
    EXPECT_TRUE(janela->ui->txtLog->toPlainText().endsWith("linha um"));
    // Counts are taken relative to this one, so entries already in the gallery do not matter. The
    // refused .jpg leaves the count alone, while the .PDF, with its extension in capitals, is
    // added at index `antes`, the end of the list.
    const int antes = janela->ui->lstGaleria->count();
    ouvinte->addGaleria("/tmp/nada.jpg");
    EXPECT_EQ(janela->ui->lstGaleria->count(), antes);
    ouvinte->addGaleria("/tmp/laudo.PDF");
    EXPECT_EQ(janela->ui->lstGaleria->count(), antes + 1);
    EXPECT_EQ(janela->ui->lstGaleria->item(antes)->toolTip(), "/tmp/laudo.PDF");
    // These three calls have no expectation of their own: they only have to return with no study
    // opened by this test.
    ouvinte->disparaAcao(3);
    ouvinte->alternaTipoFiltro(2);
    ouvinte->atualizaCameraRealistic();
    // Cursor codes of the cross-section pane ignore the slice view.
    ouvinte->setCursorCorte(88, nullptr);
    EXPECT_EQ(janela->ui->widCortes->cursor().shape(), Qt::PointingHandCursor);
    ouvinte->setCursorCorte(14, nullptr);
    EXPECT_EQ(janela->ui->wid3d->cursor().shape(), Qt::SizeAllCursor);
    ouvinte->setCursorCorte(5, nullptr);   // not in the table: unchanged
    EXPECT_EQ(janela->ui->wid3d->cursor().shape(), Qt::SizeAllCursor);
    // The TMJ layout and back.
    janela->show();
    // isVisible() also needs every parent shown, hence the show() before it. Layout 26 swaps the
    // 3-D pane for widAtm and 27 swaps them back.
    ouvinte->setVisualizacao(26);
    EXPECT_TRUE(janela->ui->widAtm->isVisible());
    EXPECT_FALSE(janela->ui->wid3d->isVisible());
    ouvinte->setVisualizacao(27);
    EXPECT_FALSE(janela->ui->widAtm->isVisible());
    EXPECT_TRUE(janela->ui->wid3d->isVisible());
    EXPECT_FALSE(ouvinte->isPanVisible());
    EXPECT_TRUE(ouvinte->is3dVisible());
}

// The new scale is the old one times the typed length over the measured one: 20 typed for 10
// measured gives 2 from a scale of 1, and 4 from a scale of 2.
TEST(CalibragemEscala, SoAplicaComMedidaEValorPositivos)
{
    struct Caso
    {
        const char* resposta;
        double medido, escala;
        bool aplica;
        double nova;
    };
    // Surrounding spaces in the answer are accepted. Refused are a measure of 0 or as close to it
    // as 1e-12, an answer that is zero, negative, empty, not a number or "nan", and a current
    // scale of 0.
    const Caso casos[] = {
        {"20", 10, 1, true, 2},     {"20", 10, 2, true, 4},   {" 5.5 ", 11, 1, true, 0.5},
        {"20", 0, 1, false, 0},     {"20", 1e-12, 1, false, 0}, {"0", 10, 1, false, 0},
        {"-3", 10, 1, false, 0},    {"abc", 10, 1, false, 0}, {"", 10, 1, false, 0},
        {"nan", 10, 1, false, 0},   {"20", 10, 0, false, 0},
    };
    for (const Caso& c : casos) {
        // Starts at a value no accepted row expects, so a call that returned true without writing
        // the result would be noticed. For refused rows the result is not looked at.
        double nova = -1;
        EXPECT_EQ(VUXQuilm::calcularEscalaCalibrada(c.resposta, c.medido, c.escala, &nova), c.aplica) << c.resposta;
        if (c.aplica)
            EXPECT_DOUBLE_EQ(nova, c.nova) << c.resposta;
    }
}

TEST(EsquemaToolbarLeitura, EntradasValidasEmOrdem)
{
    // Eight pieces between the semicolons, five kept: the empty piece, "5" with no comma and "x,1"
    // with no number are dropped, and the rest keep their order. "21,sim" has a number, so it
    // stays, as hidden.
    const QVector<EntradaEsquema> e = lerEsquemaToolbar("1,0;6,1;;28,0;5;x,1;21,sim;39,1");
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].numero, 1);
    EXPECT_FALSE(e[0].visivel);
    EXPECT_EQ(e[1].numero, 6);
    EXPECT_TRUE(e[1].visivel);
    EXPECT_EQ(e[2].numero, 28);
    EXPECT_EQ(e[3].numero, 21);
    EXPECT_FALSE(e[3].visivel);   // only "1" shows
    EXPECT_EQ(e[4].numero, 39);
    EXPECT_TRUE(lerEsquemaToolbar("").isEmpty());
    // Numbers without controls.
    for (int n : {0, 23, 39, -4}) {
        // Number 39 was accepted by the reader above and still has no controls here: reading a
        // list does not check that its numbers are known, so an unknown one must give empty lists.
        const ControlesEsquema c = controlesEsquema(n);
        EXPECT_TRUE(c.principal.isEmpty() && c.quatroJanelas.isEmpty() && c.tresCortes.isEmpty()
                    && c.janela3d.isEmpty() && c.panoramica.isEmpty() && c.cortes.isEmpty());
    }
    EXPECT_EQ(controlesEsquema(21).tresCortes, QStringList{"btnContexto"});
    EXPECT_TRUE(controlesEsquema(33).exigeExame);
    EXPECT_EQ(controlesEsquema(28).janela3d.size(), 6);
}

TEST_F(JanelaPrincipalTeste, EsquemaDoUsuarioMostraEOcultaControles)
{
    CParametros* p = CParametros::getInstancia();
    // With an empty schema name the list is read from the key "VW"; with the name "2", further
    // down, from "VW2".
    p->gravarValor("Schema", "", false);
    p->gravarValor("VW", "1,0;6,1;;28,0", false);
    // Set to the opposite of what the list asks, so that the check below can pass only if the
    // update shows the button. The filters button is hidden further down for the same reason.
    janela->ui->btnCapturar->hide();
    janela->atualizaEstadoToolbar();
    EXPECT_TRUE(janela->ui->btnExportar->isHidden());
    EXPECT_FALSE(janela->ui->btnCapturar->isHidden());
    // A schema name picks its own list; 21,1 shows the filters button.
    p->gravarValor("Schema", "2", false);
    p->gravarValor("VW2", "1,1;21,1", false);
    janela->ui->btnFiltros->hide();
    janela->atualizaEstadoToolbar();
    EXPECT_FALSE(janela->ui->btnExportar->isHidden());
    EXPECT_FALSE(janela->ui->btnFiltros->isHidden());
    // A model study keeps the volume tools hidden whatever the schema says.
    CControleExame* c = abrirEstudo();
    // The list in force still has "1,1", which showed the export button a moment ago, so its
    // hiding now comes from the opening mode alone.
    c->modoAbertura = ModoAbertura::Modelo;
    janela->atualizaEstadoToolbar();
    EXPECT_TRUE(janela->ui->btnExportar->isHidden());
    c->modoAbertura = ModoAbertura::Volume;
    // The parameters are a single instance shared by the whole process, so the keys are emptied to
    // keep later tests from reading this list.
    p->gravarValor("Schema", "", false);
    p->gravarValor("VW", "", false);
    p->gravarValor("VW2", "", false);
    janela->ui->btnExportar->show();
}

} // namespace

// The set-up windows open from the main window once they are registered by name, as the
// program does at start-up.
// Every top-level window hands its icon to the window manager at each size the icon holds
// (the dialogs take the main window's): the logo, 1200 x 450, goes at window-manager sizes,
// whole and in its own proportions.
TEST_F(JanelaPrincipalTeste, IconeDaJanelaTemOsTamanhosDoGerenciadorDeJanelas)
{
    const QImage logo(QStringLiteral(":/img/img/tavuko.png"));
    ASSERT_EQ(logo.size(), QSize(1200, 450));
    QProgressDialog dialogo(janela);
    // The casts give both windows one pointer type, which the braced list needs in order to be
    // deduced.
    for (const QWidget* w : {static_cast<const QWidget*>(janela), static_cast<const QWidget*>(&dialogo)}) {
        const QList<QSize> tamanhos = w->windowIcon().availableSizes();
        ASSERT_FALSE(tamanhos.isEmpty()) << w->metaObject()->className();
        QSize maior;
        for (const QSize& t : tamanhos) {
            // Exact proportions make width x 450 equal to height x 1200: 256 x 96 gives 115200
            // both ways. One pixel of height is worth 1200, which is the difference allowed below.
            EXPECT_LE(std::max(t.width(), t.height()), 256) << t.width() << "x" << t.height();
            // The logo's proportions (1200 x 450), to a pixel's rounding.
            EXPECT_LE(std::abs(t.width() * 450 - t.height() * 1200), 1200) << t.width() << "x" << t.height();
            // `maior` starts as an invalid size of width -1, so the first size is always taken and
            // the list may come in any order.
            if (t.width() > maior.width())
                maior = t;
        }
        // A size a window manager shows large (the task switcher's), not only the title
        // bar's.
        EXPECT_GE(maior.width(), 128) << maior.width() << "x" << maior.height();
        // The largest is the logo itself: its colours where the logo has them.
        const QImage visto = w->windowIcon().pixmap(maior).toImage().convertToFormat(QImage::Format_RGB32);
        // The logo is scaled to the same size and both images get the same pixel format, so that
        // they can be compared point by point.
        const QImage esperado =
            logo.scaled(maior, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        // Must stop the test on a mismatch, because the loops read both images with the
        // coordinates of the first.
        ASSERT_EQ(visto.size(), esperado.size());
        // A pixel counts as different when its grey level is off by more than 8 of 255, which
        // leaves room for another smoothing. Fewer than one in a hundred may differ: for 256 x 96,
        // 24576 pixels, the limit is 245.
        int diferentes = 0;
        for (int y = 0; y < visto.height(); ++y)
            for (int x = 0; x < visto.width(); ++x)
                diferentes += std::abs(qGray(visto.pixel(x, y)) - qGray(esperado.pixel(x, y))) > 8;
        EXPECT_LT(diferentes, visto.width() * visto.height() / 100);
    }
}

TEST_F(JanelaPrincipalTeste, JanelasDeAjusteAbremPeloNome)
{
    // Has to come before the two calls below, which open the windows by their registered names.
    registrarJanelasAjuste();
    janela->abrirConfig();
    janela->cadastroProp();
    // The windows are looked up by type among the main window's children, so each must have been
    // created below it. They are still visible after the calls return, so neither call waits for
    // its window to be closed.
    CfrmConfig* config = janela->findChild<CfrmConfig*>();
    CfrmProporcao* proporcao = janela->findChild<CfrmProporcao*>();
    ASSERT_NE(config, nullptr);
    ASSERT_NE(proporcao, nullptr);
    EXPECT_TRUE(config->isVisible());
    EXPECT_TRUE(proporcao->isVisible());
    // Deleting a child also takes it off its parent's list, so the main window will not delete it
    // again and a later search by type will not find it.
    delete config;
    delete proporcao;
}
