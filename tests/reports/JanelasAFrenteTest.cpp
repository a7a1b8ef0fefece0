// Under a window manager (openbox), the windows a command opens come to the front and take
// the focus: the factor table of an evaluation, which then stays above the main window when
// the user clicks there, and File > Print...'s dialog, shown by the report program the main
// window starts. A bare X server shows every window; only a window manager stacks them.
#include "CaminhosTeste.h"
#include "EstudoNaJanela.h"

#include "CBuildPST.h"
#include "DadosIniciais.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosPST.h"
#include "JanelasCefalometria.h"
#include "Ui_VUXQuilm.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// What the window manager says on the root window, read afresh on every call.
class Gerente
{
public:
    Gerente() : d(XOpenDisplay(nullptr)) {}
    ~Gerente()
    {
        if (d)
            XCloseDisplay(d);
    }
    bool aberto() const { return d != nullptr; }
    QList<unsigned long> janelas(const char* propriedade) const
    {
        QList<unsigned long> r;
        Atom tipo;
        int formato;
        unsigned long n = 0, resto = 0;
        unsigned char* dados = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, propriedade, False), 0, 4096, False,
                               XA_WINDOW, &tipo, &formato, &n, &resto, &dados)
                == Success
            && dados && formato == 32) {
            const auto* v = reinterpret_cast<const unsigned long*>(dados);
            for (unsigned long i = 0; i < n; ++i)
                r << v[i];
        }
        if (dados)
            XFree(dados);
        return r;
    }
    unsigned long ativa() const { return janelas("_NET_ACTIVE_WINDOW").value(0); }
    // Bottom to top.
    QList<unsigned long> pilha() const { return janelas("_NET_CLIENT_LIST_STACKING"); }
    // The process that owns a window, as it says (_NET_WM_PID).
    qint64 pid(unsigned long janela) const
    {
        Atom tipo;
        int formato;
        unsigned long n = 0, resto = 0;
        unsigned char* dados = nullptr;
        qint64 r = -1;
        if (XGetWindowProperty(d, janela, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &tipo,
                               &formato, &n, &resto, &dados)
                == Success
            && dados && n == 1 && formato == 32)
            r = qint64(*reinterpret_cast<const unsigned long*>(dados));
        if (dados)
            XFree(dados);
        return r;
    }
    QString nome(unsigned long janela) const
    {
        Atom tipo;
        int formato;
        unsigned long n = 0, resto = 0;
        unsigned char* dados = nullptr;
        QString r;
        if (XGetWindowProperty(d, janela, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(d, "UTF8_STRING", False), &tipo, &formato, &n, &resto, &dados)
                == Success
            && dados)
            r = QString::fromUtf8(reinterpret_cast<const char*>(dados), int(n));
        if (dados)
            XFree(dados);
        return r;
    }
    // A round trip through the window manager: it answers a request for the frame of a
    // window of ours (never shown) only once it has handled everything the display sent it
    // before, a click's restacking included. False when it never answers.
    bool sincronizar(int limiteMs = 30000) const
    {
        const Window sonda = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
        const Atom molduras = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
        XEvent pedido{};
        pedido.xclient.type = ClientMessage;
        pedido.xclient.window = sonda;
        pedido.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
        pedido.xclient.format = 32;
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &pedido);
        XFlush(d);
        const bool respondeu = QTest::qWaitFor(
            [&] {
                Atom tipo;
                int formato;
                unsigned long n = 0, resto = 0;
                unsigned char* dados = nullptr;
                const bool tem = XGetWindowProperty(d, sonda, molduras, 0, 4, False, XA_CARDINAL, &tipo, &formato, &n,
                                                    &resto, &dados)
                                     == Success
                                 && n == 4;
                if (dados)
                    XFree(dados);
                return tem;
            },
            limiteMs);
        XDestroyWindow(d, sonda);
        XFlush(d);
        return respondeu;
    }
    // A round trip through the program that owns `janela`: it answers the window manager's
    // ping (sent here in its name) from its event loop, so the answer comes only once the
    // program has handled what it had queued before. False when it never answers.
    bool pingar(unsigned long janela, int limiteMs = 30000) const
    {
        const Window raiz = DefaultRootWindow(d);
        XWindowAttributes atributos{};
        XGetWindowAttributes(d, raiz, &atributos);
        XSelectInput(d, raiz, atributos.your_event_mask | StructureNotifyMask | SubstructureNotifyMask);
        const Atom protocolos = XInternAtom(d, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
        static long marca = 0x7a000000;
        const long esta = ++marca;   // told apart from the manager's own pings by its time stamp
        XEvent pedido{};
        pedido.xclient.type = ClientMessage;
        pedido.xclient.window = janela;
        pedido.xclient.message_type = protocolos;
        pedido.xclient.format = 32;
        pedido.xclient.data.l[0] = long(ping);
        pedido.xclient.data.l[1] = esta;
        pedido.xclient.data.l[2] = long(janela);
        XSendEvent(d, janela, False, NoEventMask, &pedido);
        XFlush(d);
        const bool respondeu = QTest::qWaitFor(
            [&] {
                XEvent e;
                while (XCheckTypedWindowEvent(d, raiz, ClientMessage, &e) || XCheckTypedEvent(d, ClientMessage, &e))
                    if (e.xclient.message_type == protocolos && Atom(e.xclient.data.l[0]) == ping
                        && e.xclient.data.l[1] == esta)
                        return true;
                return false;
            },
            limiteMs);
        XSelectInput(d, raiz, atributos.your_event_mask);
        XFlush(d);
        return respondeu;
    }
    // The top of the stack is this window.
    bool noTopo(unsigned long janela) const { return !pilha().isEmpty() && pilha().last() == janela; }
    // `acima` lies above `abaixo` in the stack.
    bool acimaDe(unsigned long acima, unsigned long abaixo) const
    {
        const QList<unsigned long> p = pilha();
        return p.contains(acima) && p.contains(abaixo) && p.indexOf(acima) > p.indexOf(abaixo);
    }

private:
    Display* d;
};

// The client window the manager knows for a Qt window (its own id: Qt's windows are
// top-level X windows that the manager frames).
unsigned long idX(QWidget* w) { return w ? static_cast<unsigned long>(w->winId()) : 0; }

} // namespace

class JanelasAFrente : public EstudoNaJanela
{
protected:
    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        // Which window has the focus is the display's to say: tests beside this one would
        // take it. It runs alone through its own serial entry.
        if (qEnvironmentVariableIsEmpty("TAVUKO_FOCO_SOZINHO"))
            GTEST_SKIP() << "runs alone on the display (JanelasAFrente.Sozinho)";
        openbox = QStandardPaths::findExecutable("openbox");
        xdotool = QStandardPaths::findExecutable("xdotool");
        if (openbox.isEmpty() || xdotool.isEmpty())
            GTEST_SKIP() << "needs openbox and xdotool (scripts/install-deps.sh)";
        ASSERT_TRUE(x.aberto());
        gerente.start(openbox, {"--sm-disable"});
        ASSERT_TRUE(gerente.waitForStarted());
        // The manager has taken the display once it names its check window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !x.janelas("_NET_SUPPORTING_WM_CHECK").isEmpty(); }, 30000));
    }
    void TearDown() override
    {
        if (gerente.state() != QProcess::NotRunning) {
            gerente.terminate();
            gerente.waitForFinished(5000);
        }
        janela->hide();
        EstudoNaJanela::TearDown();
    }
    // The main window shown and given the focus, as after the user's last click in it.
    void principalAtiva()
    {
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
        QProcess::execute(xdotool, {"windowactivate", "--sync", QString::number(idX(janela))});
        ASSERT_TRUE(QTest::qWaitFor([this] { return x.ativa() == idX(janela); }, 30000));
    }
    // A click of the user's on a point of the main window that `outra` does not cover.
    void clicarNaPrincipal(QWidget* outra)
    {
        const QRect area = janela->frameGeometry();
        QPoint ponto;
        for (const QPoint& p : {area.bottomLeft() + QPoint(40, -40), area.bottomRight() + QPoint(-40, -40),
                                area.topLeft() + QPoint(40, 120)})
            if (!outra->frameGeometry().contains(p)) {
                ponto = p;
                break;
            }
        ASSERT_FALSE(ponto.isNull());
        QProcess::execute(xdotool, {"mousemove", "--sync", QString::number(ponto.x()), QString::number(ponto.y()),
                                    "click", "1"});
    }

    Gerente x;
    QProcess gerente;
    QString openbox, xdotool;
};

TEST_F(JanelasAFrente, FactorTableComesToTheFrontAndStaysAboveTheMainWindow)
{
    registrarJanelasCefalometria();
    CControleExame* c = abrirSerie("fatores", 16);
    ASSERT_NE(c, nullptr);
    // An evaluation of factors in the catalogue: the program's own list, and the Eval. tab's
    // list as the main window fills it from the catalogue's files.
    auto* avaliacao = new CRelatorios();
    avaliacao->id = 4700;
    avaliacao->nome = "Steiner";
    avaliacao->detalhes->append(new CRelatoriosDetalhe());
    ASSERT_TRUE(QDir().mkpath(CRelatoriosPST().pastaCatalogo()));
    ASSERT_TRUE(CRelatoriosPST().salvarArquivo("4700.rel", *avaliacao));
    janela->build->getRelatorios()->registros.append(avaliacao);
    janela->carregaRelatoriosREZ();
    principalAtiva();

    // The user's clicks (the window manager judges a new window against the time of the
    // user's last input): the Eval. tab, then a double click on the evaluation's row.
    // Not caught here: a table that does not raise and activate itself (the window manager
    // gives the focus to a window the user's click just asked for); only a table that is not
    // kept above the main window fails.
    auto clicar = [this](QWidget* w, const QPoint& ponto, int vezes) {
        const QPoint g = w->mapToGlobal(ponto);
        QProcess::execute(xdotool, {"mousemove", "--sync", QString::number(g.x()), QString::number(g.y()), "click",
                                    "--repeat", QString::number(vezes), "--delay", "80", "1"});
    };
    QTabWidget* abas = janela->ui->tabWidget;
    ASSERT_TRUE(abas->isVisible());
    QTabBar* barra = abas->tabBar();
    clicar(barra, barra->tabRect(abas->indexOf(janela->ui->tabAvaliacao)).center(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return abas->currentWidget() == janela->ui->tabAvaliacao; }, 30000));
    QTableView* lista = janela->ui->grdAvaliacao;
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->isVisible(); }, 30000));
    QAbstractItemModel* modelo = lista->model();
    ASSERT_NE(modelo, nullptr);
    int linha = -1;
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (modelo->index(i, 0).data().toInt() == 4700)
            linha = i;
    ASSERT_GE(linha, 0);
    lista->scrollTo(modelo->index(linha, 1));
    clicar(lista->viewport(), lista->visualRect(modelo->index(linha, 1)).center(), 2);
    QWidget* tabela = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : janela->findChildren<QWidget*>(QStringLiteral("frmRelatorioFatores")))
                if (w->isVisible())
                    tabela = w;
            return tabela != nullptr;
        },
        30000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return x.ativa() == idX(tabela) && x.noTopo(idX(tabela)) && QApplication::activeWindow() == tabela; },
        30000))
        << "active " << x.ativa() << " table " << idX(tabela);

    // A click in the main window gives it the focus; the table stays above it.
    clicarNaPrincipal(tabela);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.ativa() == idX(janela); }, 30000));
    ASSERT_TRUE(x.sincronizar());   // the manager's restacking after the click, if it made one
    EXPECT_TRUE(x.acimaDe(idX(tabela), idX(janela)));
    tabela->close();
    QFile::remove(CRelatoriosPST().caminho("4700.rel", true));
}

TEST_F(JanelasAFrente, PrintDialogOfTheReportProgramComesToTheFront)
{
    CControleExame* c = abrirSerie("impressao", 16);
    ASSERT_NE(c, nullptr);
    c->projeto->setPaciente("Ana Souza");
    c->projeto->dataAtend = "15/12/2026";
    c->projeto->dataNasc = "07/03/1980";
    c->projeto->aparelho = "unit";
    p->criarPasta(p->caminhoDados("Filtros"));
    QFile ini(p->caminhoDados("Filtros/unit.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    // The program's pages, in the study's own folder, which the report program prints.
    ASSERT_TRUE(DadosIniciais::gravarPaginasPadrao(c->pastaProjeto + "/"));
    VUXQuilm::programaRelatorio() = QStringLiteral(TAVUKO_PROGRAMA_RELATORIO);
    perguntador->perguntas.clear();
    principalAtiva();

    // File > Print..., clicked as the user does (the window manager judges a new window
    // against the time of the user's last input): the report program shows its dialog.
    // Not caught here: a report program that does not bring its windows to the front (the
    // window manager gives the focus to a window the user's click just asked for); the
    // scanner settings at the program's opening, shown with no click, are that case.
    QMenuBar* barra = janela->ui->menuBar;
    QMenu* arquivo = janela->ui->menuArquivo;
    const QPoint noArquivo = barra->mapToGlobal(barra->actionGeometry(arquivo->menuAction()).center());
    QProcess::execute(xdotool, {"mousemove", "--sync", QString::number(noArquivo.x()), QString::number(noArquivo.y()),
                                "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return arquivo->isVisible(); }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(arquivo, 30000));   // the menu placed where it shows
    const QPoint noImprimir = arquivo->mapToGlobal(arquivo->actionGeometry(janela->ui->actionImprimir).center());
    QProcess::execute(xdotool, {"mousemove", "--sync", QString::number(noImprimir.x()),
                                QString::number(noImprimir.y()), "click", "1"});
    unsigned long dialogo = 0;
    const bool naFrente = QTest::qWaitFor(
        [&] {
            dialogo = x.ativa();
            return dialogo != idX(janela) && x.nome(dialogo) == QLatin1String("Print") && x.noTopo(dialogo);
        },
        30000);
    // The dialog, wherever it is, is closed so the report program ends.
    unsigned long aberto = 0;
    for (unsigned long w : x.pilha())
        if (x.nome(w) == QLatin1String("Print"))
            aberto = w;
    EXPECT_TRUE(naFrente) << "active: " << x.nome(x.ativa()).toStdString() << ", Print shown: " << (aberto != 0)
                          << ", told: " << perguntador->textos().join(" | ").toStdString();
    if (aberto) {
        QProcess::execute(xdotool, {"windowactivate", "--sync", QString::number(aberto)});
        // Pressed and released apart: the dialog closes on the press, and a release sent to
        // its window after that fails, which leaves Escape held down on the display for
        // every test that follows on it.
        QProcess::execute(xdotool, {"keydown", "Escape"});
        QProcess::execute(xdotool, {"keyup", "Escape"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !x.pilha().contains(aberto); }, 30000));
    }
    VUXQuilm::programaRelatorio().clear();
}

// The program started on a study whose scanner has no settings yet: the settings window it
// asks for comes in front of the main window, which shows as the study opens.
TEST_F(JanelasAFrente, TheProgramsScannerSettingsAtOpeningComeToTheFront)
{
#ifndef TAVUKO_PROGRAMA
    GTEST_SKIP() << "the program is not built";
#else
    const QString pasta = t.path() + "/programa";
    serie(pasta + "/Estudo", 16);
    // The study's project record holds its patient, so the opening asks for no patient form.
    CProjeto projeto;
    projeto.setPaciente("Ana Souza");
    projeto.dataAtend = "15/12/2026";
    projeto.aparelho = "sem-ajuste";
    QDir().mkpath(pasta + "/Estudo_imagens");
    ASSERT_TRUE(CProjetoPST().salvarProjeto(pasta + "/Estudo_imagens/paciente.cef", {}, {}, false, projeto));
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TAVUKO_BASE", pasta + "/base");
    // The program writes the steps of its opening on its error stream ("etapa <step> <ms>").
    ambiente.insert("TAVUKO_REGISTRO_RENDER", "1");
    programa.setProcessEnvironment(ambiente);
    QByteArray passos;
    const auto passo = [&](const QByteArray& nome) {
        passos += programa.readAllStandardError();
        return passos.contains("etapa " + nome + ' ');
    };
    programa.start(TAVUKO_PROGRAMA, {pasta + "/Estudo"});
    ASSERT_TRUE(programa.waitForStarted());
    // The program's windows: its main window ("Tavuko - <study>") and the one it asks for.
    unsigned long principal = 0, pedida = 0;
    const auto janelasDoPrograma = [&] {
        principal = pedida = 0;
        for (unsigned long w : x.pilha()) {
            if (x.pid(w) != programa.processId())
                continue;
            if (x.nome(w).startsWith(QLatin1String("Tavuko - ")))
                principal = w;
            else if (x.nome(w) == QLatin1String("Scanner setting"))
                pedida = w;
        }
        return principal && pedida;
    };
    const bool ambas = QTest::qWaitFor(janelasDoPrograma, 60000);
    EXPECT_TRUE(ambas);
    if (ambas) {
        // The settings window comes to the front...
        EXPECT_TRUE(QTest::qWaitFor([&] { return janelasDoPrograma() && x.ativa() == pedida; }, 30000));
        // ...and stays there once the study is open: the program gives the focus back to its
        // window when the opening has drawn its panes (its last step), and once more from a
        // timer of its own 400 ms later. The test waits for that step, lets the program's
        // delay pass, has the program answer a ping (it has handled its queue, that timer
        // included) and the window manager handle what the program asked of it, then reads
        // the manager's state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return passo("desenhado") || programa.state() != QProcess::Running; }, 60000))
            << passos.right(2000).toStdString();
        ASSERT_TRUE(passo("desenhado")) << "the program ended before its opening was drawn:\n"
                                        << passos.right(2000).toStdString();
        QTest::qWait(2 * 400);
        ASSERT_TRUE(x.pingar(principal)) << "the program did not answer";
        ASSERT_TRUE(x.sincronizar());
        janelasDoPrograma();
        EXPECT_EQ(x.ativa(), pedida) << "active: " << x.nome(x.ativa()).toStdString();
        EXPECT_TRUE(x.acimaDe(pedida, principal));
    }
    programa.kill();
    programa.waitForFinished(10000);
#endif
}
