// One language across the whole program, in each of its two languages: on a data folder whose
// analysis definitions were seeded at its first set-up in that language, with the sample
// study open (under English no downloaded table: the built-in English one serves), the main
// window with each of its tabs and lists (the Eval. list, the landmarks grid, the phase tree),
// every menu, every context menu, every window a part registers for the main window to open
// (publishing, slides, case manager...), the element dialogs reached from the context menus,
// the windows and dialogs the commands open (the open dialog, the DICOM export window, the
// finding of a phase, a new phase, the measurement styles) and every question asked meanwhile
// (titles, texts, file types, buttons) are judged text by text by allow-lists (TextosVisiveis.h):
// under English every text must be English, under Portuguese none may be English. Under
// English no text may be wider than the control that shows it either (a cut "Nom", "spelhar"
// or "Find Landmarl" is as unreadable as Portuguese).
//
// Windows are opened through the real openers, menus and commands; whatever comes up (a modal
// dialog, a pop-up menu, a tool window) is read by a watcher once it is on screen and then
// closed, as a user would close it.
#include "JanelaPrincipalTeste.h"
#include "support/EsperaTela.h"

#include "AnalisesPadrao.h"
#include "DadosIniciais.h"
#include "CListaTraducoes.h"
#include "CMedidaPropPST.h"
#include "CFases.h"
#include "CBuildPST.h"
#include "CProjeto.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CBuildPST.h"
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
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QStackedWidget>
#include <QListWidget>
#include <QTreeWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <iostream>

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
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // The shown entry in the box's text area (what its style leaves beside the arrow).
            if (cb->isEditable())
                continue;
            QStyleOptionComboBox opcao;
            opcao.initFrom(cb);
            opcao.editable = false;
            texto = cb->currentText();
            precisa = larguraTexto(fm, texto);
            tem = cb->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, cb).width();
        } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) {
            QStyleOptionSpinBox opcao;
            opcao.initFrom(sb);
            opcao.buttonSymbols = sb->buttonSymbols();
            opcao.subControls = QStyle::SC_SpinBoxEditField;
            texto = sb->text();
            precisa = larguraTexto(fm, texto);
            tem = sb->style()->subControlRect(QStyle::CC_SpinBox, &opcao, QStyle::SC_SpinBoxEditField, sb).width() - 2;
        } else {
            continue;
        }
        if (!texto.trimmed().isEmpty() && precisa > tem)
            r << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(caminho(w, janela), texto).arg(precisa).arg(tem);
    }
    return r;
}

// Controls of the main window's right panel that run past the edge of what shows them (a
// panel, a page, a scroll area that does not scroll sideways): "Finish" cut to "Finis" is
// cut whatever its control's own width.
QStringList controlesForaDoPainel(QWidget* janela)
{
    QStringList r;
    QWidget* painel = janela->findChild<QWidget*>(QStringLiteral("widRightframe"));
    if (!painel || !painel->isVisible())
        return r;
    for (QWidget* w : painel->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 1
            || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w)))
            continue;
        const QRect proprio(w->mapTo(janela, QPoint(0, 0)), w->size());
        QRect visivel = proprio;
        bool rola = false;
        for (QWidget* a = w->parentWidget(); a && a != janela; a = a->parentWidget()) {
            visivel &= QRect(a->mapTo(janela, QPoint(0, 0)), a->size());
            if (auto* area = qobject_cast<QAbstractScrollArea*>(a))
                rola = rola || area->horizontalScrollBar()->maximum() > 0;
        }
        if (!rola && !visivel.isEmpty() && visivel.width() < proprio.width())
            r << QStringLiteral("%1: %2 px of %3 shown").arg(caminho(w, janela)).arg(visivel.width()).arg(proprio.width());
    }
    return r;
}

// Texts the same in every language by design: the DICOM export window's title and the 3-D or
// MPR picture question (and its buttons) stay Portuguese; the language box speaks to readers of
// both; the notice to the reader who chose Portuguese is in Portuguese.
const char* const kTextosDeTodosOsIdiomas[] = {
    "Salvar como DICOM Multi-Files",
    "Salvar a imagem 3d ou MPR selecionada?",
    "Sagital",
    "Select language/Selecione seu idioma",
    "Idioma/Language:",
    "Type A",
};

} // namespace

class IdiomaJanelasEstudo : public JanelaPrincipalTeste, public ::testing::WithParamInterface<const char*>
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
        for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
            p->gravarValor(QString::fromLatin1(chave), QString(), false);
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
        ingles = QString::fromLatin1(GetParam()).startsWith(QLatin1String("en"));
        p->idioma = QString::fromLatin1(GetParam());
        // A fresh data folder, set up in the interface's language: its analyses seeded then.
        QFile::remove(caminhoTabelaTraducao());
        for (const char* pasta : {"FatoresNormalidade", "Relatorios", "Pontos", "Fatores", "Raca", "Impressao"})
            QDir(p->caminhoDados(QLatin1String(pasta))).removeRecursively();
        for (const char* marca : {"AnalisesPadrao.txt", "PaginasPadrao.txt"})
            QFile::remove(p->caminhoDados(QLatin1String(marca)));
        DadosIniciais::semear();
        ASSERT_TRUE(QFileInfo::exists(p->caminhoDados("AnalisesPadrao.txt")));
        trocarTabela();
        // The program's main window as it is built in that language.
        delete janela;
        janela = new VUXQuilm();
        lerTraducaoXml(&embutida, QFile::encodeName(caminhoTraducaoEmbutida()));
        idiomas = std::make_unique<IdiomaTextos>(&embutida);
        ASSERT_TRUE(idiomas->dicionariosAusentes().isEmpty())
            << "the spell checker's dictionaries are missing (scripts/install-deps.sh installs hunspell-en-us and hunspell-pt-br): " << idiomas->dicionariosAusentes().join(' ').toStdString();
        QStringList fixos;
        for (const char* t : kTextosDeTodosOsIdiomas)
            fixos << QString::fromUtf8(t);
        idiomas->aceitarTextos(fixos);
        janela->resize(1600, 900);
        janela->show();
        janela->abrirG(copia->path() + "/Cranium");
        ASSERT_NE(janela->controleExame, nullptr);
        // The patient's data and the study's folder are shown as they are.
        if (const CProjeto* pr = janela->controleExame->projeto)
            idiomas->aceitarNomes({QString::fromLatin1(pr->paciente), QString::fromLatin1(pr->indicacao),
                                   QString::fromLatin1(pr->clinica), QString::fromLatin1(pr->nome),
                                   QString::fromLatin1(pr->aparelho)});
        idiomas->aceitarNomes({QStringLiteral("Cranium")});
        // So are the program's own data and codes: the landmarks' abbreviations, the fonts,
        // the prefixes and suffixes that name elements and files on disk.
        if (janela->controleExame->dadosProjeto)
            if (CPontosPST* pontos = janela->controleExame->dadosProjeto->getPontos())
                for (const CPontos* ponto : pontos->registros)
                    idiomas->aceitarNomes({QString::fromLatin1(ponto->sigla)});
        idiomas->aceitarNomes(QFontDatabase().families());
        for (QWidget* w : QApplication::allWidgets())
            if (auto* c = qobject_cast<QComboBox*>(w))
                if (c->objectName() == QLatin1String("cmbPrefixo") || c->objectName() == QLatin1String("cmbComplemento"))
                    for (int i = 0; i < c->count(); ++i)
                        idiomas->aceitarNomes({c->itemText(i)});
        perguntador->perguntas.clear();
        EXPECT_TRUE(aguardarTela(janela));
    }
    void TearDown() override
    {
        if (janela->controleExame)
            janela->controleExame->modificado = false;
        liberarEstudo(janela);
        janela->hide();
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
        trocarTabela();
    }
    static void trocarTabela()
    {
        CParametros* p = CParametros::getInstancia();
        delete p->traducoes;
        p->traducoes = nullptr;
    }

    // What is wrong with a text in the language walked (empty when nothing is). Under
    // Portuguese a text of the table's English half fails; English words in Portuguese texts
    // (many of them the trade's own: "Window/Level", "Sharpen", "Stitch") are listed in the
    // test's output for review.
    QStringList julgar(const QString& texto) const
    {
        return ingles ? idiomas->naoIngles(texto) : idiomas->naoPortugues(texto, false);
    }
    void anotar(const QString& onde, const QString& texto)
    {
        const QStringList r = julgar(texto);
        if (!r.isEmpty())
            achados << QStringLiteral("%1: \"%2\" (%3)").arg(onde, texto, r.join(QLatin1String(", ")));
        else if (!ingles)
            if (const QStringList palavras = idiomas->naoPortugues(texto); !palavras.isEmpty())
                palavrasInglesas << QStringLiteral("%1: \"%2\" (%3)").arg(onde, texto, palavras.join(QLatin1String(", ")));
    }

    // Reads one window: texts of the other language and cut texts go to the findings.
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
            // Codes that name elements and files on disk: the prefixes and suffixes offered,
            // the picture slots of the patient's photos (their tips are their file names).
            if (t.onde.contains(QLatin1String("/cmbPrefixo/")) || t.onde.contains(QLatin1String("/cmbComplemento/")))
                continue;
            if (w->objectName() == QLatin1String("frmImagens") && t.tipo == QLatin1String("dica")
                && !t.texto.contains(QLatin1Char(' ')))
                continue;
            anotar(QStringLiteral("%1 %2 [%3]").arg(rotulo, t.onde, t.tipo), t.texto);
        }
        if (!ingles)
            return;
        for (const QString& c : textosCortados(w))
            cortados << rotulo + QLatin1Char(' ') + c;
        // The other pages of a window's tab widgets (only the page shown is visible); the
        // main window's pages are walked one by one by the caller, and the start window's
        // pages list the patients and folders on disk when shown (data, not texts).
        if (w != janela && w->objectName() != QLatin1String("frmInicio")) {
            for (QTabWidget* abas : w->findChildren<QTabWidget*>()) {
                if (!abas->isVisible())
                    continue;
                const int atual = abas->currentIndex();
                for (int i = 0; i < abas->count(); ++i) {
                    if (i == atual)
                        continue;
                    abas->setCurrentIndex(i);
                    for (const QString& c : textosCortados(abas->widget(i)))
                        cortados << QStringLiteral("%1 [%2:%3] %4").arg(rotulo, abas->objectName()).arg(i).arg(c);
                }
                abas->setCurrentIndex(atual);
            }
        }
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
        // What the command left queued may still bring a window up.
        EXPECT_TRUE(esvaziarFila());
        varrer(true);
        relogio.stop();
        // The windows closed here finish closing.
        EXPECT_TRUE(esvaziarFila());
        fechando.clear();
        lidas.clear();
    }

    void acionar(const char* acao)
    {
        QAction* a = janela->findChild<QAction*>(QString::fromLatin1(acao));
        ASSERT_NE(a, nullptr) << acao;
        abrirELer(QString::fromLatin1(acao), [a] { a->trigger(); });
    }

    // The whole walk.
    void percorrer()
    {
        // The main window, each page of its tab widgets shown in turn (the 2-D filter panel
        // is built when its page is first shown).
        for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
            if (!abas->isVisible())
                continue;
            for (int i = 0; i < abas->count(); ++i) {
                abas->setCurrentIndex(i);
                EXPECT_TRUE(aguardarTela(janela));
                lidas.remove(janela);
                ler(janela, QStringLiteral("main[%1:%2]").arg(abas->objectName()).arg(i));
                if (!ingles)
                    continue;
                for (const QString& c : controlesForaDoPainel(janela))
                    cortados << QStringLiteral("main[%1:%2] %3").arg(abas->objectName()).arg(i).arg(c);
                // Each section of the page's accordion, opened by its button.
                for (QAbstractButton* secao : abas->widget(i)->findChildren<QAbstractButton*>()) {
                    if (!secao->objectName().startsWith(QLatin1String("btnACC")) || !secao->isVisible())
                        continue;
                    QTest::mouseClick(secao, Qt::LeftButton);
                    EXPECT_TRUE(aguardarTela(janela));
                    for (const QString& c : controlesForaDoPainel(janela))
                        cortados << QStringLiteral("main[%1:%2 %3] %4").arg(abas->objectName()).arg(i).arg(secao->objectName(), c);
                }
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

        // The dialogs the commands open: the open dialogs (answered by Cancel), the DICOM
        // export window, a new phase (its row in the phase tree) and the finding of a phase.
        acionar("actionAbrir_DICOM_single_file");
        acionar("actionAbrir_DICOM");
        acionar("actionSalvar_como_STL");
        // The DICOM export window, once its folder is chosen, and the publishing window.
        QTemporaryDir destino;
        perguntador->responder(destino.path());
        acionar("actionSalvar_como_DICOM_Multi_Files");
        perguntador->esquecerRespostas();
        acionar("actionSalvar_como_MHD");
        acionar("actionAddPosicao");
        if (janela->build && !janela->build->getFases()->isEmpty()) {
            CFases* fase = janela->build->getFases()->last();
            abrirELer("descricaoFase", [this, fase] { janela->getGUI(fase); });
        }
        lidas.remove(janela);
        ler(janela, QStringLiteral("main"));
        // The phase tree's colour and "+" columns lie within its panel, shown.
        if (auto* fases = janela->findChild<QTreeWidget*>("tvwFases")) {
            for (QWidget* w = fases; w && w != janela; w = w->parentWidget())
                if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget()))
                    pilha->setCurrentWidget(w);
            EXPECT_TRUE(aguardarTela(janela));
            const QHeaderView* h = fases->header();
            const int largura = h->viewport()->width();
            for (int coluna = 1; coluna < h->count(); ++coluna)
                if (h->sectionPosition(coluna) + h->sectionSize(coluna) > largura)
                    cortados << QStringLiteral("tvwFases column %1 ends at %2, the panel at %3 (%4 shown, tree %5 px)")
                                    .arg(coluna)
                                    .arg(h->sectionPosition(coluna) + h->sectionSize(coluna))
                                    .arg(largura)
                                    .arg(fases->isVisible())
                                    .arg(fases->width());
        }

        // What the program asked or told meanwhile: titles, texts, file types, buttons.
        for (const auto& q : perguntador->perguntas) {
            const QString onde = QStringLiteral("question[%1]").arg(q.tipo);
            for (const QString& t : {q.titulo, q.texto})
                anotar(onde, t);
            // File types: each name before its patterns.
            for (const QString& tipo : q.filtro.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
                anotar(onde + QStringLiteral(" filter"), tipo.section(QLatin1Char('('), 0, 0));
            for (const QString& b : q.botoes)
                anotar(onde + QStringLiteral(" button"), b);
        }
    }

    static QTemporaryDir* copia;
    CParametros* p = CParametros::getInstancia();
    bool ingles = true;
    CListaTraducoes embutida;
    std::unique_ptr<IdiomaTextos> idiomas;
    QSet<QWidget*> lidas, fechando;
    QStringList achados, cortados, foraDaTela, palavrasInglesas;
};

QTemporaryDir* IdiomaJanelasEstudo::copia = nullptr;

TEST_P(IdiomaJanelasEstudo, EveryWindowMenuDialogAndMessageIsInTheLanguageAndFitsItsControl)
{
    percorrer();
    palavrasInglesas.removeDuplicates();
    if (!palavrasInglesas.isEmpty())
        std::cout << palavrasInglesas.size() << " Portuguese texts holding English words (to review):\n"
                  << palavrasInglesas.join('\n').toStdString() << std::endl;
    achados.removeDuplicates();
    cortados.removeDuplicates();
    EXPECT_TRUE(achados.isEmpty()) << achados.size() << " texts not in " << GetParam() << ":\n"
                                   << achados.join('\n').toStdString();
    EXPECT_TRUE(foraDaTela.isEmpty()) << "windows off the screen:\n" << foraDaTela.join('\n').toStdString();
    EXPECT_TRUE(cortados.isEmpty()) << cortados.size() << " texts cut by their controls:\n"
                                    << cortados.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Idiomas, IdiomaJanelasEstudo, ::testing::Values("en-US", "pt-BR"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).left(2).toStdString();
                         });

// The measurement styles: the chooser, opened from its menu entry, comes up over the work
// area, below the menu and tool bars, and wholly on the screen; it lists the styles by the
// names stored, the first time as every time after.
class IdiomaIngles : public IdiomaJanelasEstudo
{
};

TEST_P(IdiomaIngles, EscolhaDeEstiloDaMedidaNaoCobreOMenuEMostraOsNomesGuardados)
{
    QAction* medidas = janela->findChild<QAction*>("actionMedidas");
    ASSERT_NE(medidas, nullptr);
    QStringList vistas[2];
    for (int vez = 0; vez < 2; ++vez) {
        medidas->trigger();
        EXPECT_TRUE(aguardarTela(janela));
        QWidget* seletor = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSelMedida" && w->isVisible())
                seletor = w;
        ASSERT_NE(seletor, nullptr);
        const QRect g = seletor->frameGeometry();
        EXPECT_GE(g.top(), janela->geometry().top() + 100) << g.top();
        EXPECT_TRUE(seletor->screen()->availableGeometry().contains(g));
        auto* lista = seletor->findChild<QListWidget*>("lwMedida");
        ASSERT_NE(lista, nullptr);
        for (int i = 0; i < lista->count(); ++i)
            vistas[vez] << lista->item(i)->text();
        seletor->close();
    }
    EXPECT_EQ(vistas[0], vistas[1]);
    CMedidaPropPST guardados;
    ASSERT_FALSE(guardados.registros.isEmpty());
    for (int i = 0; i < guardados.registros.size(); ++i)
        EXPECT_EQ(vistas[0].value(i), guardados.registros.at(i)->nome) << i;
}

INSTANTIATE_TEST_SUITE_P(Idiomas, IdiomaIngles, ::testing::Values("en-US"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).left(2).toStdString();
                         });
