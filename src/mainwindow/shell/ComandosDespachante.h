// The command dispatcher's tables: the commands that work without an open study (group
// A) and those that need one (group B), each in the order the dispatcher tests them.
// An entry holds the names that share one branch. Names are compared whole and
// case-sensitively; the first entry that holds the name wins.
#pragma once

#include <QStringList>
#include <QVector>

const QVector<QStringList>& comandosGrupoA();
const QVector<QStringList>& comandosGrupoB();
// The index of the entry holding `nome`, or -1.
int entradaComando(const QVector<QStringList>& grupo, const QString& nome);
