#pragma once
// A 2-D filter preset: one setting for the MPR slice views, one for the panoramic pane and
// one for the cross-section pane, under a name. Stored as ".f2d" files (a 192-byte record
// form, or an older text form holding one setting).
#include "CFiltroCorte.h"

#include <QString>

class CFiltro2d
{
public:
    static constexpr int TAMANHO = 3 * CFiltroCorte::TAMANHO;

    // Reads a ".f2d" file in either form.
    void lerArquivo(const QString& caminho);
    // Reads the text form: window, level, ambient, diffuse, opacity, sharpening, radius.
    void lerArquivoTexto(const QString& caminho);
    // Writes the record form; false when the file could not be written (the old one stays).
    bool salvarArquivo(const QString& caminho) const;

    QByteArray gravar() const;

    CFiltroCorte filtroMpr;
    CFiltroCorte filtroPan;
    CFiltroCorte filtroCortes;
    QString nome;
};
