/*
 * Helpers over Qt's widget tree: one looks up top-level windows by name, which the waiting box
 * uses to find a parent, and others set the wait cursor and widen controls that have no layout.
 */
#include "FuncoesJanela.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

#include <algorithm>

QObject* buscarJanela(const QString& nome)
{
    return buscarJanelaWidget(nome);
}

QWidget* buscarJanelaWidget(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome)
            return w;
    return nullptr;
}

void setCursorAguarde(int modo)
{
    // Qt stacks override cursors, so each call with 1 needs its own call with 0.
    if (modo == 0)
        QApplication::restoreOverrideCursor();
    else if (modo == 1)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

QDialog* mostrarAguarde(QWidget* pai, const QString& texto)
{
    int largura = 800;
    if (pai) {
        largura = pai->width();
    } else if (QWidget* principal = buscarJanelaWidget(QStringLiteral("VUXQuilm"))) {
        pai = principal;
        largura = principal->width();
    }
    auto* caixa = new QDialog(pai, Qt::Popup);
    caixa->setGeometry((largura - 300) / 2, 60, 300, 80);
    auto* layout = new QVBoxLayout(caixa);
    layout->addWidget(new QLabel(texto, caixa));
    caixa->show();
    // This runs other waiting handlers too, so the caller's state may have changed on return.
    QCoreApplication::processEvents();
    return caixa;
}

void alargarTextos(QWidget* janela, bool controles)
{
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        const bool texto = qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w);
        const bool controle = qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w);
        if (!texto && !(controles && controle))
            continue;
        QWidget* pai = w->parentWidget();
        if (!pai || pai->layout())
            continue;
        // A box on a tab not shown yet has no width of its own: the window's stands in.
        int limite = std::max(pai->width(), janela->width() - 24) - 4;
        // Only siblings to the right that overlap this row count. With w at x = 10 and a neighbour
        // at x = 120, the limit is 116, so a text needing 130 gets 106.
        for (QWidget* irmao : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (irmao != w && irmao->x() > w->x() && irmao->y() < w->geometry().bottom()
                && irmao->geometry().bottom() > w->y())
                limite = std::min(limite, irmao->x() - 4);
        const int largura = std::min(w->sizeHint().width(), limite - w->x());
        // Controls only grow; one already wide enough keeps its size.
        if (largura > w->width())
            w->resize(largura, w->height());
    }
}
