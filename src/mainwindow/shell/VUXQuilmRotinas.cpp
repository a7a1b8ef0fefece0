// The main window's guided-routine slots: the routine list of the elements page and the
// menu "Rotinas" run a routine by name.
#include "VUXQuilm.h"

#include "Rotinas.h"

#include <QAction>
#include <QListWidgetItem>

void VUXQuilm::selecionaRotina(QListWidgetItem* item)
{
    if (item)
        selecionaRotina(item->data(Qt::StatusTipRole).toString());
}

void VUXQuilm::selecionaRotina(const QString& nome)
{
    if (!controleExame)
        return;
    // "Registro" has no routine file: it is the volume-positioning panel.
    if (nome == QLatin1String("Registro"))
        menuController(QStringLiteral("btnRegistro"), QString());
    else
        executarRotinaTexto(nome);
}

void VUXQuilm::abreRotina()
{
    if (auto* a = qobject_cast<QAction*>(sender()))
        selecionaRotina(a->data().toString());
}
