// The user toolbar schema: a setting that shows or hides numbered controls of the main
// window's tool strips and of the view windows' bars.
//
// The schema text is entries separated by ";"; each entry is a control number in decimal,
// a comma and the visibility ("1" shown, anything else hidden). Empty entries, entries
// without a comma and numbers that do not parse are skipped.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

struct EntradaEsquema
{
    int numero;
    bool visivel;
};

QVector<EntradaEsquema> lerEsquemaToolbar(const QString& lista);

// The controls of one schema number, by where they live.
struct ControlesEsquema
{
    QStringList principal;        // the main window's form
    QStringList quatroJanelas;    // each of the 3-D, axial, sagittal and coronal windows
    QStringList tresCortes;       // each of the axial, sagittal and coronal windows
    QStringList janela3d;         // the 3-D window only
    QStringList panoramica;       // the panoramic window (only with a views manager)
    QStringList cortes;           // the cross-section window (only with a views manager)
    bool exigeExame = false;      // changes nothing without an open study
};

// Empty for numbers outside 1..38 and for 23.
ControlesEsquema controlesEsquema(int numero);
