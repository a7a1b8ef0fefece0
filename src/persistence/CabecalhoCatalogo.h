#pragma once
// The column titles of the catalogues listed as "ID" and name: section 0 "ID", section 1
// the name title, for the display role and the horizontal orientation only.
#include <QString>
#include <QVariant>
#include <Qt>

QVariant cabecalhoIdNome(int secao, Qt::Orientation orientacao, int papel, const QString& tituloNome);
