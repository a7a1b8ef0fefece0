/*
 * Hooks two dialogs into their callers: escolhaSerieDicom() yields an assignable function, so a
 * repeated call replaces the chooser, and the window's argument is read as text.
 */
#include "FerramentasDicom.h"

#include "CDlgSeries.h"
#include "CfrmDicomInfo.h"
#include "RegistroJanelas.h"
#include "SeriesDicom.h"

#include <QVariant>

void registrarFerramentasDicom()
{
    escolhaSerieDicom() = [](const QList<CSerieDicom*>& series) { return escolherSerieDicom(series); };
    registrarJanela(QStringLiteral("dicomInfo"),
                    [](QWidget* pai, const QVariant& arquivo) { abrirDicomInfo(pai, arquivo.toString()); });
}
