#pragma once
// The element templates of the data folder's "templates/" (".tpt" files). Reading a
// template places each attached point at its offset from the landmark marked in the open
// study.
#include "CTemplate.h"

#include <QList>
#include <QString>

class CTemplatePST
{
public:
    CTemplatePST();

    // Appends a template for every ".tpt" file of `pasta`.
    void carregar(const QString& pasta);
    // A new template read from the file; relative names are taken under "templates/".
    CTemplate* lerTemplate(const QString& nome, bool relativo = true) const;
    // Writes a template file (creating the templates folder when missing); false when it
    // could not be written.
    bool salvarTemplate(const QString& nome, const CTemplate& modelo, bool relativo = true) const;

    QList<CTemplate*> templates;
};
