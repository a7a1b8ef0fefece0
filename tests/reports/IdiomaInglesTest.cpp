// One language under English, across the whole program: with the sample study open and
// "en-US" chosen (no downloaded table: the built-in English one serves), the main window
// with each of its tabs, every menu, every context menu, every window a part registers for
// the main window to open, the element dialogs reached from the context menus and every
// message asked meanwhile show no Portuguese text, and no text is wider than the control
// that shows it (a cut "Nom", "spelhar" or "Find Landmarl" is as unreadable as Portuguese).
//
// Windows are opened through the real openers and menus; whatever comes up (a modal
// dialog, a pop-up menu, a tool window) is read by a watcher once it is on screen and then
// closed, as a user would close it.
#include "JanelaPrincipalTeste.h"

#include "CListaTraducoes.h"
#include "JanelasRelatorios.h"
#include "RegistroJanelas.h"
#include "TabelaTraducao.h"
#include "TextosVisiveis.h"
#include "Ui_VUXQuilm.h"
#include "support/AmostraEstudo.h"

#include "JanelasAjuste.h"
#include "JanelasCefalometria.h"
#include "JanelasPacientes.h"
#include "FerramentasDicom.h"
#include "CfrmSuporte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

QString semAtalho(QString t)
{
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    return t;
}

int larguraTexto(const QFontMetrics& fm, const QString& texto)
{
    int r = 0;
    for (const QString& linha : semAtalho(texto).split(QLatin1Char('\n')))
        r = std::max(r, fm.horizontalAdvance(linha));
    return r;
}

QString caminho(const QObject* o, const QObject* raiz)
{
    QStringList nomes;
    for (; o && o != raiz; o = o->parent())
        nomes.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return nomes.join(QLatin1Char('/'));
}

// Texts on screen wider than the space their control gives them.
QStringList textosCortados(QWidget* janela)
{
    QStringList r;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 1 || w->height() <= 1)
            continue;
        const QFontMetrics fm = w->fontMetrics();
        QString texto;
        int precisa = 0, tem = 0;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())
                || !l->pixmap(Qt::ReturnByValue).isNull())
                continue;
            texto = l->text();
            precisa = larguraTexto(fm, texto);
            tem = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            texto = c->text();
            precisa = larguraTexto(fm, texto) + w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                      + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            tem = w->width();
        } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
            texto = rb->text();
            precisa = larguraTexto(fm, texto) + w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                      + w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            tem = w->width();
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
                continue;
            texto = t->text();
            precisa = larguraTexto(fm, texto);
            if (!t->icon().isNull() && t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                precisa += t->iconSize().width() + 4;
            tem = w->width() - 2;
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            texto = b->text();
            precisa = larguraTexto(fm, texto) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
            tem = w->width() - 4;
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            texto = g->title();
            precisa = larguraTexto(fm, texto) + (g->isCheckable() ? 20 : 0);
            tem = w->width() - 8;
        } else {
            continue;
        }
        if (!texto.trimmed().isEmpty() && precisa > tem)
            r << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(caminho(w, janela), texto).arg(precisa).arg(tem);
    }
    return r;
}

} // namespace

class IdiomaIngles : public JanelaPrincipalTeste
{
public:
    static void SetUpTestSuite()
    {
        registrarJanelasAjuste();
        registrarFerramentasDicom();
        registrarJanelasCefalometria();
        registrarJanelasPacientes();
        registrarJanelasRelatorios();
        registrarJanelaSuporte();
        JanelaPrincipalTeste::SetUpTestSuite();
        CParametros* p = CParametros::getInstancia();
        p->gravarValor("NaoFechar", "S", false);
        // The program's main window as it is built under English, with no downloaded table.
        for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
            p->gravarValor(QString::fromLatin1(chave), QString(), false);
        p->idioma = "en-US";
        QFile::remove(caminhoTabelaTraducao());
        trocarTabela();
        delete janela;
        janela = new VUXQuilm();
        VUXQuilm::reiniciarPrograma() = [] {};
        copia = new QTemporaryDir();
        if (copiarAmostra(copia->path() + "/Cranium").isEmpty()) {
            delete copia;
            copia = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete copia;
        copia = nullptr;
        JanelaPrincipalTeste::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!copia)
            GTEST_SKIP() << "no sample study (invesalius-examples missing)";
        p->idioma = "en-US";
        lerTraducaoXml(&embutida, QFile::encodeName(caminhoTraducaoEmbutida()));
        idiomas = std::make_unique<IdiomaTextos>(&embutida);
        janela->resize(1600, 900);
        janela->show();
        janela->abrirG(copia->path() + "/Cranium");
        ASSERT_NE(janela->controleExame, nullptr);
        QTest::qWait(300);
    }
    void TearDown() override
    {
        if (janela->controleExame)
            janela->controleExame->modificado = false;
        liberarEstudo(janela);
        janela->hide();
        JanelaPrincipalTeste::TearDown();
    }
    static void trocarTabela()
    {
        CParametros* p = CParametros::getInstancia();
        delete p->traducoes;
        p->traducoes = nullptr;
    }

    // Reads one window: Portuguese texts and cut texts go to the findings.
    void ler(QWidget* w, const QString& rotulo)
    {
        if (!w || lidas.contains(w))
            return;
        lidas.insert(w);
        for (const TextoVisivel& t : textosVisiveis(w)) {
            if (t.onde.endsWith(QLatin1String("btnEnglish")))
                continue;
            if (t.tipo == QLatin1String("titulo") && t.texto.contains(QCoreApplication::applicationName()))
                continue;
            if (idiomas->portugues(t.texto))
                portugues << QStringLiteral("%1 %2 [%3]: %4").arg(rotulo, t.onde, t.tipo, t.texto);
        }
        for (const QString& c : textosCortados(w))
            cortados << rotulo + QLatin1Char(' ') + c;
        // A window of its own comes up wholly on the screen.
        if (w->isWindow() && w != janela && !qobject_cast<QMenu*>(w)) {
            const QRect area = w->screen() ? w->screen()->availableGeometry() : QRect();
            if (area.isValid() && !area.contains(w->frameGeometry()))
                foraDaTela << QStringLiteral("%1 %2: %3,%4 %5x%6")
                                  .arg(rotulo, w->objectName())
                                  .arg(w->frameGeometry().x())
                                  .arg(w->frameGeometry().y())
                                  .arg(w->frameGeometry().width())
                                  .arg(w->frameGeometry().height());
        }
    }

    // Runs `abrir` with a watcher that reads and closes every window it brings up. `dentro`
    // may act on a window before it is closed (press an entry of a menu).
    void abrirELer(const QString& rotulo, const std::function<void()>& abrir,
                   const std::function<void(QWidget*)>& dentro = {})
    {
        QSet<QWidget*> antes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                antes.insert(w);
        antes.insert(janela);
        auto varrer = [this, antes, rotulo, dentro](bool fechar) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || antes.contains(w) || fechando.contains(w))
                    continue;
                ler(w, rotulo);
                if (!fechar)
                    continue;
                fechando.insert(w);
                if (dentro)
                    dentro(w);
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            }
        };
        QTimer relogio;
        relogio.setInterval(150);
        QObject::connect(&relogio, &QTimer::timeout, [varrer] { varrer(true); });
        relogio.start();
        abrir();
        QTest::qWait(400);
        varrer(true);
        relogio.stop();
        QTest::qWait(100);
        fechando.clear();
        lidas.clear();
    }

    static QTemporaryDir* copia;
    CParametros* p = CParametros::getInstancia();
    CListaTraducoes embutida;
    std::unique_ptr<IdiomaTextos> idiomas;
    QSet<QWidget*> lidas, fechando;
    QStringList portugues, cortados, foraDaTela;
};

QTemporaryDir* IdiomaIngles::copia = nullptr;

TEST_F(IdiomaIngles, EveryWindowMenuAndMessageIsEnglishAndFitsItsControl)
{
    // The main window, each page of its tab widgets shown in turn (the 2-D filter panel
    // is built when its page is first shown).
    for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
        if (!abas->isVisible())
            continue;
        for (int i = 0; i < abas->count(); ++i) {
            abas->setCurrentIndex(i);
            QTest::qWait(100);
            lidas.remove(janela);
            ler(janela, QStringLiteral("main[%1:%2]").arg(abas->objectName()).arg(i));
        }
    }
    // Every menu of the menu bar, opened.
    for (QMenu* m : janela->findChildren<QMenu*>())
        ler(m, QStringLiteral("menu"));

    // Every registered window, through its opener.
    for (const QString& nome : janelasRegistradas())
        abrirELer(nome, [this, nome] { abrirJanelaRegistrada(nome, janela); });

    // The context menus of the panes and lists, and the element dialogs behind them.
    abrirELer("menuVTK", [this] { janela->contextMenuVTK(1); });
    abrirELer("menuVTK3d", [this] { janela->contextMenuVTK(3); });
    abrirELer("menuAtores", [this] { janela->contextMenuAtores(QPoint()); });
    abrirELer("menuFases", [this] { janela->contextMenuFases(QPoint()); });
    abrirELer("menuAvaliacao", [this] { janela->contextMenuAvaliacao(QPoint()); });
    abrirELer("menuCanal", [this] { janela->contextMenuCanal(QPoint()); });
    abrirELer("menuFiltros", [this] { janela->contextMenuFiltros(QPoint()); });
    abrirELer("menuGaleria", [this] { janela->contextMenuGaleria(QPoint()); });
    abrirELer("duplicar", [this] { janela->duplicarElemento(); });
    abrirELer("posicionar", [this] { janela->dialogoPosicionarVolume(nullptr); });

    // What the program asked or told meanwhile.
    for (const auto& q : perguntador->perguntas)
        for (const QString& t : {q.titulo, q.texto})
            if (idiomas->portugues(t))
                portugues << QStringLiteral("message: %1").arg(t);

    portugues.removeDuplicates();
    cortados.removeDuplicates();
    EXPECT_TRUE(portugues.isEmpty()) << portugues.size() << " Portuguese texts under en-US:\n"
                                     << portugues.join('\n').toStdString();
    EXPECT_TRUE(foraDaTela.isEmpty()) << "windows off the screen:\n" << foraDaTela.join('\n').toStdString();
    EXPECT_TRUE(cortados.isEmpty()) << cortados.size() << " texts cut by their controls:\n"
                                    << cortados.join('\n').toStdString();
}

TEST_F(IdiomaIngles, EscolhaDeEstiloDaMedidaNaoCobreOMenu)
{
    // The measure tool, chosen from its menu entry: the style chooser comes up over the
    // work area, below the menu and tool bars, and wholly on the screen.
    QAction* medidas = janela->findChild<QAction*>("actionMedidas");
    ASSERT_NE(medidas, nullptr);
    for (int vez = 0; vez < 2; ++vez) {
        medidas->trigger();
        QTest::qWait(200);
        QWidget* seletor = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSelMedida" && w->isVisible())
                seletor = w;
        ASSERT_NE(seletor, nullptr);
        const QRect g = seletor->frameGeometry();
        EXPECT_GE(g.top(), janela->geometry().top() + 100) << g.top();
        EXPECT_TRUE(seletor->screen()->availableGeometry().contains(g));
        seletor->close();
    }
}
