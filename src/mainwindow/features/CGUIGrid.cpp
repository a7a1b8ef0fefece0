/*
 * Assembles a dialog from rows of widgets and routes the signals of its controls. The row methods
 * share one row counter, and the controls they record are later found by object name, so a control
 * needs its name before a lookup or an action can work. Both ways of showing the dialog first size
 * and place it. An action name is offered to the dialog's own handlers and goes on to the
 * application context only when none claims it.
 */
#include "CGUIGrid.h"

#include "CContexto.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "FuncoesJanela.h"

#include <QFile>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

CGUIGrid::CGUIGrid(const QString& titulo, QWidget* pai) : QMainWindow(nullptr)
{
    if (!pai) {
        dialogo = new QDialog(buscarJanelaWidget(QStringLiteral("VUXQuilm")),
                              Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    } else {
        dialogo = new QDialog(pai);
    }
    dialogo->setWindowTitle(titulo);
    dialogo->setMinimumWidth(300);
    dialogo->setMinimumHeight(150);
    layoutVertical = new QVBoxLayout(dialogo);
    grade = new QGridLayout();
    layoutVertical->addLayout(grade);
    linhas = 0;
}

// The dialog belongs to its Qt parent and is not deleted here.
CGUIGrid::~CGUIGrid() = default;

void CGUIGrid::adicionarLinha(const QString& rotulo, QWidget* controle, int modo, QWidget* extra)
{
    if (!rotulo.isEmpty()) {
        auto* label = new QLabel(rotulo);
        label->setAttribute(Qt::WA_NoSystemBackground);
        grade->addWidget(label, linhas, 1, Qt::AlignRight);
    }
    // In mode 2 the control takes column 1, the cell the label and the extra widget also use, so a
    // mode 2 row normally passes neither.
    if (controle)
        grade->addWidget(controle, linhas, modo == 2 ? 1 : 2);
    if (extra)
        grade->addWidget(extra, linhas, 1, Qt::AlignRight);
    // Null is recorded too, which is why the lookup by name tests each entry before using it.
    controles.append(controle);
    ++linhas;
}

void CGUIGrid::adicionarLinha3(QWidget* esquerda, QWidget* meio, QWidget* direita)
{
    if (esquerda)
        grade->addWidget(esquerda, linhas, 0);
    if (meio)
        grade->addWidget(meio, linhas, 1);
    if (direita)
        grade->addWidget(direita, linhas, 2);
    // These widgets can't be found by name; they are reached by cell, with the row number the
    // counter had before this step.
    ++linhas;
}

void CGUIGrid::adicionarBotao(const QString& texto, const char* slotDialogo, bool padrao)
{
    // The empty label fills a grid row as a spacer, so the counter moves on here although the
    // button itself sits below the grid.
    adicionarLinha(QString(), new QLabel(), 1);
    auto* botao = new QPushButton(texto);
    if (padrao)
        botao->setDefault(true);
    layoutVertical->addWidget(botao);
    // The slot arrives as a SLOT() string, hence the string form of connect. It runs on pressed(),
    // before the mouse button is released.
    connect(botao, SIGNAL(pressed()), dialogo, slotDialogo);
}

void CGUIGrid::adicionarBotaoOk()
{
    adicionarBotao(QStringLiteral("Ok"), SLOT(accept()), true);
}

void CGUIGrid::adicionarBotaoFechar()
{
    adicionarBotao(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), SLOT(close()), false);
}

QWidget* CGUIGrid::buscarControle(const QString& nome) const
{
    for (QWidget* c : controles)
        if (c && c->objectName() == nome)
            return c;
    return nullptr;
}

QWidget* CGUIGrid::celula(int linha, int coluna) const
{
    // An empty cell has no item, and an item that holds a layout has no widget; both give null.
    QLayoutItem* item = grade->itemAtPosition(linha, coluna);
    return item ? item->widget() : nullptr;
}

int CGUIGrid::mostrarModal()
{
    colocarNaTela();
    return dialogo->exec() == QDialog::Accepted ? 1 : 0;
}

void CGUIGrid::mostrar()
{
    colocarNaTela();
    dialogo->show();
}

void CGUIGrid::colocarNaTela()
{
    // Never smaller than what it holds, and wholly on the screen: centred on the main
    // window unless its opener placed it.
    dialogo->ensurePolished();
    // Brings the layout up to date, so the size hint read next counts rows added since the last
    // pass.
    if (dialogo->layout())
        dialogo->layout()->activate();
    // Only grows: a size larger than the hint is kept.
    dialogo->resize(dialogo->size().expandedTo(dialogo->sizeHint()));
    QWidget* principal = buscarJanelaWidget(QStringLiteral("VUXQuilm"));
    QPoint posicao = dialogo->pos();
    // The move at the end sets WA_Moved itself, so a dialog shown again keeps its place instead of
    // being centred anew. For a centre of (960, 540) and a 400 x 300 dialog the corner is (760,
    // 390).
    if (!dialogo->testAttribute(Qt::WA_Moved) && principal)
        posicao = principal->geometry().center() - QPoint(dialogo->width() / 2, dialogo->height() / 2);
    QScreen* tela = principal && principal->screen() ? principal->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect();
    if (area.isValid()) {
        // The inner max keeps the upper bound from falling below the lower one, which qBound
        // requires. On an area from 0 to 1919 a 400 wide dialog is held to x 0..1519; a 2400 wide
        // one would give -481, so the bound becomes 0 and its left edge stays visible.
        posicao.setX(qBound(area.left(), posicao.x(), std::max(area.left(), area.right() - dialogo->width())));
        posicao.setY(qBound(area.top(), posicao.y(), std::max(area.top(), area.bottom() - dialogo->height())));
    }
    dialogo->move(posicao);
}

std::function<void(QListWidget*, CGUIGrid*, const QString&)>& CGUIGrid::carregadorGaleria()
{
    // One loader shared by every dialog, empty until someone assigns through the returned
    // reference.
    static std::function<void(QListWidget*, CGUIGrid*, const QString&)> carregador;
    return carregador;
}

void CGUIGrid::galeriaItemClique(QListWidgetItem* item)
{
    CControleExame* exame = gContexto.controleExame;
    if (!item || !exame)
        return;
    // The gallery keeps the preset file's full path under the status-tip role.
    const QByteArray caminho = QFile::encodeName(item->data(Qt::StatusTipRole).toString());
    exame->carregarFiltro(caminho.constData());
    exame->renderizar3d();
}

void CGUIGrid::cmbGrupoFiltroClique(QString)
{
    auto* galeria = qobject_cast<QListWidget*>(buscarControle(QStringLiteral("galeria")));
    auto* grupos = qobject_cast<QComboBox*>(buscarControle(QStringLiteral("cmbGrupos")));
    // Calling an empty std::function would throw, so an unset loader ends the slot here.
    if (!galeria || !grupos || !carregadorGaleria())
        return;
    carregadorGaleria()(galeria, this, grupos->currentData(Qt::UserRole).toString());
}

void CGUIGrid::processarAcoes()
{
    // Every action name goes to the application context, which hands the names it does
    // not handle itself to the main window's command dispatcher.
    QObject* s = sender();
    // There is no sender when the slot is called directly rather than by a signal.
    if (!s)
        return;
    if (processarAcaoPosicionamento(s->objectName()) || processarAcaoRotina(s->objectName()))
        return;
    gContexto.processarAcao(s->objectName(), QString());
}

void CGUIGrid::onMapped(QWidget* wid)
{
    auto* rotulo = qobject_cast<QLabel*>(wid);
    if (!rotulo)
        return;
    // The label finds its slider through the buddy link, so the two must be tied with setBuddy; a
    // value of 12 is shown as " 12".
    auto* slider = qobject_cast<QSlider*>(rotulo->buddy());
    if (!slider)
        return;
    rotulo->setText(QLatin1Char(' ') + QString::number(slider->value()));
}

// Empty defaults that give signals a slot to connect to; a subclass without a meta-object of its
// own receives them by overriding.
void CGUIGrid::girarE() {}
void CGUIGrid::sldChange(int) {}
void CGUIGrid::lwItemClique(int) {}
