#include "FuncoesJanela.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>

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
    QCoreApplication::processEvents();
    return caixa;
}
