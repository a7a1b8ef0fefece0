// Pane layouts of the main window: the splitter order of every numbered layout, the
// filter frame's move in the slicing layouts, the stored layout number, the presets of the
// view menu, the MPR view on a picture study, the restore of an expanded pane, the return
// of a floating window; and the messages: tray notification (and its fallback where the
// desktop has no tray), log panel, diagnostic box, the message page address.
#include "JanelaPrincipalTeste.h"

#include "CParametros.h"
#include "Ui_VUXQuilm.h"
#include "views/ModoAbertura.h"

#include <QFileInfo>
#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// How many widgets of a splitter are not hidden.
int visiveis(QSplitter* s)
{
    int n = 0;
    // isHidden() reads the widget's own flag, not that of its ancestors, so the count does not
    // depend on the window being on screen. isVisible() would give 0 for every splitter of a
    // window that is not shown.
    for (int i = 0; i < s->count(); ++i)
        n += !s->widget(i)->isHidden();
    return n;
}

// The widgets of a splitter in order, by object name. What an earlier layout left behind
// hidden is not listed: a group splitter with nothing shown, the hidden slicing frame.
QStringList conteudo(QSplitter* s, const QHash<QWidget*, QString>& nomes)
{
    QStringList lista;
    for (int i = 0; i < s->count(); ++i) {
        QWidget* w = s->widget(i);
        auto* sub = qobject_cast<QSplitter*>(w);
        // Both conditions are needed: a group splitter that is hidden while it still holds shown
        // panes stays in the list, so a layout that loses panes inside it fails the order
        // comparison.
        if (sub && sub->isHidden() && visiveis(sub) == 0)
            continue;
        // Only this frame is dropped for being hidden. Hidden panes such as widPan are still
        // listed, since the tests check their place in the order too.
        if (nomes.value(w) == QLatin1String("fmeFatiamento") && w->isHidden())
            continue;
        // Widgets in the map get the tests' short name; the rest go by their object name.
        lista << nomes.value(w, w->objectName());
    }
    return lista;
}

} // namespace

// Fixture that turns the four splitters into lists of names. The lists are read anew at each call,
// so they must be taken after the layout change being checked.
class Disposicao : public JanelaPrincipalTeste
{
protected:
    // Names for the three widgets that the window holds as members, so that the expected lists can
    // spell them like the panes from the form.
    QHash<QWidget*, QString> nomes() const
    {
        return {{janela->splitterExtra1, "grupo1"}, {janela->splitterExtra2, "grupo2"},
                {janela->quadroExtra, "fmeFatiamento"}};
    }
    QStringList linha1() const { return conteudo(janela->splitterSuperior, nomes()); }
    QStringList linha2() const { return conteudo(janela->splitterInferior, nomes()); }
    QStringList grupo1() const { return conteudo(janela->splitterExtra1, nomes()); }
    QStringList grupo2() const { return conteudo(janela->splitterExtra2, nomes()); }
};

TEST_F(Disposicao, OrdemDosSplittersEmCadaDisposicao)
{
    // One expected layout: linhas is the orientation of splitterDireito and linha2 that of
    // splitterInferior; l1 and l2 are the contents of the upper and lower rows, g1 and g2 those of
    // the two groups nested in the lower one.
    struct Caso
    {
        int numero;
        Qt::Orientation linhas, linha2;
        QStringList l1, l2, g1, g2;
    };
    const QStringList padrao1 = {"widPan", "wid3d", "widAxi", "widAxi2"};
    const QStringList padrao2 = {"widCortes", "widSagi", "widCoro", "widCoro2"};
    const QStringList grupos = {"grupo1", "grupo2"};
    // The last two numbers, 9 and -1, lie outside 0 to 8 and must give the same arrangement as
    // layout 0. From 3 to 8 the lower row holds just the two groups, and the panes missing from
    // the upper row are spread over them.
    const std::vector<Caso> casos = {
        {0, Qt::Vertical, Qt::Horizontal, padrao1, padrao2, {}, {}},
        {1, Qt::Vertical, Qt::Horizontal, {"widPan", "widAxi", "wid3d", "widAxi2"},
         {"widCortes", "widCoro", "widSagi", "widCoro2"}, {}, {}},
        {2, Qt::Vertical, Qt::Horizontal, {"widCortes", "widCoro", "widSagi", "widAxi2"},
         {"widPan", "widAxi", "wid3d", "widCoro2"}, {}, {}},
        {3, Qt::Horizontal, Qt::Vertical, {"widSagi"}, grupos, {"wid3d", "widPan", "widAxi2"},
         {"widAxi", "widCortes", "widCoro", "widCoro2"}},
        {4, Qt::Horizontal, Qt::Vertical, {"widSagi"}, grupos, {"widAxi", "widPan", "widAxi2", "widCortes", "widCoro2"},
         {"widCoro", "wid3d"}},
        {5, Qt::Horizontal, Qt::Vertical, {"widSagi", "widCoro"}, grupos,
         {"widAxi", "widPan", "widAxi2", "widCortes", "widCoro2"}, {"wid3d"}},
        {6, Qt::Vertical, Qt::Horizontal, {"wid3d", "widSagi"}, grupos, {"widPan", "widAxi2"},
         {"frameFiltro", "fmeFatiamento", "widAxi", "widCoro", "widCortes", "widCoro2"}},
        {7, Qt::Vertical, Qt::Horizontal, {"wid3d", "widCoro"}, grupos, {"widPan", "widAxi2"},
         {"frameFiltro", "fmeFatiamento", "widAxi", "widSagi", "widCortes", "widCoro2"}},
        {8, Qt::Vertical, Qt::Horizontal, {"wid3d", "widAxi"}, grupos, {"widPan", "widAxi2"},
         {"frameFiltro", "fmeFatiamento", "widCoro", "widSagi", "widCortes", "widCoro2"}},
        {9, Qt::Vertical, Qt::Horizontal, padrao1, padrao2, {}, {}},
        {-1, Qt::Vertical, Qt::Horizontal, padrao1, padrao2, {}, {}},
    };
    janela->show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        // Each case starts from layout 0, so its result does not hang on the case before it. A
        // direct change between two other layouts has its own test below.
        janela->setDisposicao(0);
        janela->setDisposicao(c.numero);
        EXPECT_EQ(janela->splitterDireito->orientation(), c.linhas);
        EXPECT_EQ(janela->splitterInferior->orientation(), c.linha2);
        EXPECT_EQ(linha1(), c.l1);
        EXPECT_EQ(linha2(), c.l2);
        EXPECT_EQ(grupo1(), c.g1);
        EXPECT_EQ(grupo2(), c.g2);
        const bool grupos = c.numero >= 3 && c.numero <= 8;
        EXPECT_EQ(janela->splitterExtra1->isHidden(), !grupos);
        EXPECT_EQ(janela->splitterExtra2->isHidden(), !grupos);
        // In 6 to 8 the filter frame leaves holdFltPrincipal and opens the second group, followed
        // by the slicing frame; in the other layouts it must be back in its holder.
        const bool fatiando = c.numero >= 6 && c.numero <= 8;
        EXPECT_EQ(janela->quadroExtra->isHidden(), !fatiando);
        EXPECT_EQ(janela->ui->frameFiltro->parentWidget() == janela->ui->holdFltPrincipal, !fatiando);
        if (fatiando) {
            // The slicing layouts also choose which panes are shown. widPan and widCortes are
            // hidden here, yet they keep their places in the group lists checked above.
            EXPECT_FALSE(janela->ui->wid3d->isHidden());
            EXPECT_FALSE(janela->ui->widCoro->isHidden());
            EXPECT_FALSE(janela->ui->widSagi->isHidden());
            EXPECT_TRUE(janela->ui->widPan->isHidden());
            EXPECT_TRUE(janela->ui->widCortes->isHidden());
        }
    }
    // Layout 0 gives the shown panes of a row equal shares.
    janela->ui->widPan->hide();
    // With these four hidden, wid3d and widAxi are the two panes left to share the upper row.
    janela->ui->widCortes->hide();
    janela->ui->widAxi2->hide();
    janela->ui->widCoro2->hide();
    // Passing through layout 4 moves the panes into the groups, so the following call has to
    // rebuild the rows and hand out the sizes again.
    janela->setDisposicao(4);
    janela->setDisposicao(0);
    // Pending layout events are delivered first; sizes() could otherwise still show the widths
    // from before the change.
    QCoreApplication::processEvents();
    const QList<int> t = janela->splitterSuperior->sizes();
    // A hidden pane keeps its entry with size 0, so the indexes follow the full row: widPan,
    // wid3d, widAxi, widAxi2.
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], 0);                 // widPan hidden
    // Two pixels of slack cover a width that does not divide evenly: 801 pixels give 401 and 400.
    EXPECT_NEAR(t[1], t[2], 2);         // wid3d and widAxi
    // Two panes of width 0 would also pass the equality check.
    EXPECT_GT(t[1], 0);
}

TEST_F(Disposicao, Disposicao4Para1DevolveOsPaineisDosGruposAsLinhas)
{
    // Layout 4 leaves only widSagi in the upper row and puts the other seven panes in the groups;
    // layout 1 must fetch all of them without layout 0 in between.
    janela->setDisposicao(4);
    janela->setDisposicao(1);
    EXPECT_EQ(linha1(), QStringList({"widPan", "widAxi", "wid3d", "widAxi2"}));
    EXPECT_EQ(linha2(), QStringList({"widCortes", "widCoro", "widSagi", "widCoro2"}));
    // The group splitters stay in the second row, hidden and empty.
    EXPECT_EQ(janela->splitterExtra1->parentWidget(), janela->splitterInferior);
    EXPECT_TRUE(janela->splitterExtra1->isHidden());
    EXPECT_EQ(visiveis(janela->splitterExtra1), 0);
    EXPECT_EQ(visiveis(janela->splitterExtra2), 0);
    janela->setDisposicao(0);
}

TEST_F(Disposicao, NumeroGuardadoNoExameEAcoesDoMenu)
{
    CControleExame* c = abrirEstudo();
    janela->setDisposicao(5);
    EXPECT_EQ(c->disposicao, 5);
    // Starting from 5, each entry's number differs from the one stored before it (5, 1, 2 and so
    // on to 8, then 0), so an action that does nothing is caught.
    const struct
    {
        QAction* acao;
        int numero;
    } acoes[] = {{janela->ui->actionAlternativo_1, 1},      {janela->ui->actionAlternativo_2, 2},
                 {janela->ui->actionPriorizar_Sag_e_3d, 3}, {janela->ui->actionPriorizar_Sag_e_Axi, 4},
                 {janela->ui->actionPriorizar_Sag_e_Coro, 5}, {janela->ui->actionFatiar_Sagital, 6},
                 {janela->ui->actionFatiar_Coronal, 7},     {janela->ui->actionFatiar_Axial, 8},
                 {janela->ui->actionDisposicaoPadrao, 0}};
    for (const auto& a : acoes) {
        a.acao->trigger();
        EXPECT_EQ(c->disposicao, a.numero) << a.acao->objectName().toStdString();
    }
    // "actionTodas" shows the five panes of a volume study, nothing on a mesh model.
    janela->ui->widAxi2->hide();
    // The opening mode is set directly on the open exam, which lets one study stand for both
    // kinds. widAxi2, hidden beforehand, shows whether the action did anything.
    c->modoAbertura = ModoAbertura::Modelo;
    janela->ui->actionTodas->trigger();
    EXPECT_TRUE(janela->ui->widAxi2->isHidden());
    c->modoAbertura = ModoAbertura::Volume;
    janela->ui->actionTodas->trigger();
    EXPECT_FALSE(janela->ui->widAxi2->isHidden());
    janela->ui->widAxi2->hide();

    // Without a study the menu does nothing.
    fecharEstudo();
    // Layout 2 would put widCortes first in the upper row; widPan still being there shows that the
    // action changed nothing.
    janela->ui->actionAlternativo_2->trigger();
    EXPECT_EQ(linha1().first(), QStringLiteral("widPan"));
}

TEST_F(Disposicao, MprNumEstudoDeFiguraSoZeraADisposicao)
{
    CControleExame* c = abrirEstudo();
    c->modoAbertura = ModoAbertura::Imagem;
    // Layout 3 has widSagi alone in the upper row. Finding it alone again after exibirCoronal()
    // proves that the stored number went to 0 without the panes being rearranged.
    janela->setDisposicao(3);
    janela->ui->widPan->show();
    janela->exibirCoronal();
    EXPECT_EQ(c->disposicao, 0);
    EXPECT_FALSE(janela->ui->widPan->isHidden());           // nothing else changed
    EXPECT_EQ(linha1(), QStringList({"widSagi"}));
    c->modoAbertura = ModoAbertura::Volume;
    // The first call zeroed the number while the panes stayed as in layout 3, so the number is put
    // back to match them before the volume case.
    c->disposicao = 3;
    janela->exibirCoronal();
    EXPECT_TRUE(janela->ui->widPan->isHidden());
    EXPECT_FALSE(janela->ui->widCoro2->isHidden());
    EXPECT_EQ(linha1(), QStringList({"widPan", "wid3d", "widAxi", "widAxi2"}));
    // The panoramic view.
    janela->exibeJanelasPanCortes();
    EXPECT_FALSE(janela->ui->widPan->isHidden());
    EXPECT_FALSE(janela->ui->widCortes->isHidden());
    EXPECT_TRUE(janela->ui->wid3d->isHidden());
    // Goes back from the panoramic view to the MPR one, then hides the two extra panes so that
    // they do not stay open after the test.
    janela->exibirCoronal();
    janela->ui->widAxi2->hide();
    janela->ui->widCoro2->hide();
}

TEST_F(Disposicao, RestaurarExpandidaEVoltaDaJanelaFlutuante)
{
    CControleExame* c = abrirEstudo();
    // A cross-section pane expanded (508) is not restored by setVisualizacao(0).
    c->disposicao = 508;
    janela->setVisualizacao(0);
    EXPECT_EQ(c->disposicao, 508);
    // The number was written by hand and no pane was really expanded, so it is cleared by hand
    // before the container checks.
    c->disposicao = 0;

    // Codes 2 and 4 must bring their pane to the front of its row, 103 and 8 to the end. In the
    // order of layout 0 widSagi is second and widCortes first, so codes 2 and 8 have to move them.
    janela->setContainer(2);
    EXPECT_EQ(janela->splitterInferior->widget(0), janela->ui->widSagi);
    janela->setContainer(4);
    EXPECT_EQ(janela->splitterSuperior->widget(0), janela->ui->widPan);
    janela->setContainer(103);
    EXPECT_EQ(janela->splitterSuperior->widget(janela->splitterSuperior->count() - 1), janela->ui->widAxi2);
    janela->setContainer(8);
    EXPECT_EQ(janela->splitterInferior->widget(janela->splitterInferior->count() - 1), janela->ui->widCortes);
    // The calls above left widSagi first and widCortes last in the lower row; layout 0 restores
    // the usual order.
    janela->setDisposicao(0);
}

TEST_F(Disposicao, FuncoesDeVisibilidade)
{
    // The parent lives on the stack and owns both children, so they are deleted with it. It is
    // never shown, which is why the checks use isHidden(): isVisible() would be false for a and b
    // alike.
    QWidget pai;
    auto* a = new QWidget(&pai);
    a->setObjectName("x");
    auto* b = new QWidget(a);
    b->setObjectName("x");
    VUXQuilm::setVisivelFilhosPorNome(&pai, "x", false);
    EXPECT_TRUE(a->isHidden());
    EXPECT_FALSE(b->isHidden());   // direct children only
    // A null widget must be tolerated. In the next call the window is null, and a, hidden since
    // the call by name, must stay hidden; only with a real window is it shown.
    VUXQuilm::setVisivel(nullptr, true);
    VUXQuilm::setVisivelDaJanela(nullptr, a, true);
    EXPECT_TRUE(a->isHidden());
    VUXQuilm::setVisivelDaJanela(janela->janela3d, a, true);
    EXPECT_FALSE(a->isHidden());
}

// Every button of the top tool strip says what it does when the pointer rests on it, in
// the interface's language (the case manager's button included).
TEST_F(Disposicao, BotoesDaBarraDeFerramentasTemDica)
{
    const bool portugues = CParametros::getInstancia()->idioma.startsWith("pt");
    // Direct children only: buttons nested in other widgets of the page are not covered.
    const QList<QToolButton*> botoes =
        janela->ui->stackedWidget_2Page1->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Without this an empty search result would let the loop pass with nothing checked.
    ASSERT_GT(botoes.size(), 10);
    for (QToolButton* b : botoes) {
        EXPECT_FALSE(b->toolTip().trimmed().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(b->toolTip().contains("||")) << b->objectName().toStdString();
    }
    EXPECT_EQ(janela->ui->btnProcessos->toolTip(), portugues ? "Gerenciador de casos" : "Case manager");
}

// ---- messages ----

TEST_F(Disposicao, SemBandejaANotificacaoVaiParaOLog)
{
    CParametros* p = CParametros::getInstancia();
    // bandejaDisponivel() gives access to a replaceable function, so both cases run whatever the
    // desktop offers. The real query is put back at the end of the test.
    VUXQuilm::bandejaDisponivel() = [] { return false; };
    janela->mensagemTrayIcon("Tavuko", "Estudo recebido", "");
    EXPECT_EQ(janela->iconeBandeja, nullptr);
    EXPECT_TRUE(janela->ui->txtLog->toPlainText().endsWith("Tavuko: Estudo recebido"));
    QFile log(p->caminhoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Tavuko: Estudo recebido"));

    // With a tray, two notifications make one icon, whose connections all hold.
    VUXQuilm::bandejaDisponivel() = [] { return true; };
    // The message handler is a plain function pointer, so its lambda cannot capture; what it uses
    // must be static. The list is cleared because statics outlive one run of the test.
    static QStringList conexoesFalhas;
    conexoesFalhas.clear();
    static QtMessageHandler anterior = nullptr;
    anterior = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
        // Qt does not stop at a failed connect, it only logs a warning with this prefix.
        // Collecting those warnings is how a wrong signal or slot name shows up here.
        if (texto.startsWith(QLatin1String("QObject::connect:")))
            conexoesFalhas.append(texto);
        if (anterior)
            anterior(tipo, contexto, texto);
    });
    janela->mensagemTrayIcon("Tavuko", "um", "");
    // The earlier handler returns before anything is checked, so failures are reported through the
    // usual path.
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(conexoesFalhas.isEmpty()) << conexoesFalhas.join('\n').toStdString();
    QSystemTrayIcon* icone = janela->iconeBandeja;
    ASSERT_NE(icone, nullptr);
    janela->mensagemTrayIcon("Tavuko", "dois", "");
    EXPECT_EQ(janela->iconeBandeja, icone);
    EXPECT_EQ(icone->toolTip(), "Tavuko");
    VUXQuilm::bandejaDisponivel() = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

TEST_F(Disposicao, LogEDiagnosticoEPaginaDeMensagens)
{
    janela->ui->txtLog->clear();
    janela->addLog("a", 0);
    janela->addLog("b", 0);
    EXPECT_EQ(janela->ui->txtLog->toPlainText(), "a\nb");

    QString msg = "diagnostico";
    // Counts are compared with this starting value, so messages asked earlier do not matter.
    const int antes = perguntador->perguntas.size();
    // The log may already be on, in which case the silent behaviour cannot be observed and the
    // check is skipped.
    if (!janela->logSistema) {
        janela->empilhaLog(&msg);
        EXPECT_EQ(perguntador->perguntas.size(), antes);
    }
    janela->ui->actionLog_do_sistema->trigger();
    // The second trigger must neither switch the log off nor repeat the notice, hence one new
    // message for two triggers.
    janela->ui->actionLog_do_sistema->trigger();   // stays on
    EXPECT_TRUE(janela->logSistema);
    // Turning it on says so once, with where the log file is.
    ASSERT_EQ(perguntador->perguntas.size(), antes + 1);
    EXPECT_TRUE(perguntador->perguntas.last().texto.contains(CParametros::getInstancia()->caminhoLog()));
    EXPECT_TRUE(QFileInfo::exists(CParametros::getInstancia()->caminhoLog()));   // the file it names
    // The same call that was silent before now shows its text, the second message since the start.
    janela->empilhaLog(&msg);
    ASSERT_EQ(perguntador->perguntas.size(), antes + 2);
    EXPECT_EQ(perguntador->perguntas.last().texto, "diagnostico");

    // The message page: the workstation identifier percent-encoded in the query.
    CParametros* p = CParametros::getInstancia();
    p->gravarValor("hostDados", "http://127.0.0.1:9", false);
    // The value holds characters that have a meaning in a query: left raw, the & would end it
    // after "a b" and start another parameter.
    p->gravarValor("maquinaSerial", "a b&c=d", false);
    QList<QUrl> abertos;
    // Addresses are collected instead of opened. The lambda refers to the local list, so it must
    // be replaced before the test returns, as the last line does.
    VUXQuilm::abrirEndereco() = [&](const QUrl& u) { abertos << u; };
    janela->messageClicked();
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0].path(), "/cli/p/CentralMsg.aspx");
    const QUrlQuery q(abertos[0]);
    // The decoded value shows that nothing was lost; the check on the encoded text shows that the
    // space, & and = really travel as %20, %26 and %3D.
    EXPECT_EQ(q.queryItemValue("maquinaserial", QUrl::FullyDecoded), "a b&c=d");
    EXPECT_TRUE(abertos[0].toString(QUrl::FullyEncoded).contains("maquinaserial=a%20b%26c%3Dd"))
        << abertos[0].toString(QUrl::FullyEncoded).toStdString();
    p->gravarValor("hostDados", "", false);
    janela->messageClicked();
    EXPECT_EQ(abertos.size(), 1);   // offline: nothing opens
    VUXQuilm::abrirEndereco() = [](const QUrl&) {};
}
