#pragma once
// The column titles of the catalogues listed as "ID" and name: section 0 "ID", section 1
// the name title, for the display role and the horizontal orientation only.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <Qt>

QVariant cabecalhoIdNome(int secao, Qt::Orientation orientacao, int papel, const QString& tituloNome);

// A catalogue's column title, given in Portuguese, in the interface's language.
QString tituloColuna(const QString& portugues);

// The cells of such a catalogue: column 0 the id, column 1 the Latin-1 name, display role only.
QVariant celulaIdNome(int coluna, int papel, int id, const QByteArray& nome);
