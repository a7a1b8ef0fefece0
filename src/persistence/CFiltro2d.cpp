/*
 * Loads a filter preset from a binary or a text file and saves it in the binary form. lerArquivo()
 * first reads three records and turns to lerArquivoTexto() when the numbers look implausible.
 * gravar() must keep the order MPR, panoramic, cross-section that the reader expects; nome is not
 * part of the file.
 */
#include "CFiltro2d.h"
#include "ArquivoMantido.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorNumeros.h"
#include "CLeitorRegistro.h"
#include "ListasRegistros.h"

#include <QFile>

void CFiltro2d::lerArquivo(const QString& caminho)
{
    CArquivoRegistros arquivo;
    arquivo.abrir(caminho);
    const int T = CFiltroCorte::TAMANHO;
    lerSobre(filtroMpr, arquivo.ler(T));
    lerSobre(filtroPan, arquivo.ler(T));
    lerSobre(filtroCortes, arquivo.ler(T));

    // A text file read as raw bytes gives tiny numbers: their general notation shows "e-".
    const QString amostra = QString::number(filtroMpr.raio, 'g', 6)
        + QString::number(filtroMpr.difuso, 'g', 6) + QString::number(filtroMpr.opacidade, 'g', 6)
        + QString::number(filtroMpr.level, 'g', 6);
    // The general notation switches to an exponent below 0.0001: 0.00005 gives "5e-05" and selects
    // the text reader, while 0 gives "0" and does not.
    if (amostra.contains("e-"))
        lerArquivoTexto(caminho);
}

void CFiltro2d::lerArquivoTexto(const QString& caminho)
{
    // Clears what the binary attempt left behind; if the file cannot be opened, all three settings
    // end as defaults.
    filtroMpr = CFiltroCorte();
    filtroPan = CFiltroCorte();
    filtroCortes = CFiltroCorte();
    QFile arquivo(caminho);
    if (abrirLeituraRegular(arquivo)) {
        CLeitorNumeros leitor(arquivo.readAll());
        leitor.lerReal(filtroMpr.window);
        leitor.lerReal(filtroMpr.level);
        leitor.lerReal(filtroMpr.ambiente);
        leitor.lerReal(filtroMpr.difuso);
        leitor.lerReal(filtroMpr.opacidade);
        leitor.lerInteiro(filtroMpr.sharpen);
        leitor.lerReal(filtroMpr.raio);
    }
    filtroPan = filtroMpr;
    filtroCortes = filtroMpr;
}

QByteArray CFiltro2d::gravar() const
{
    return filtroMpr.gravar() + filtroPan.gravar() + filtroCortes.gravar();
}

bool CFiltro2d::salvarArquivo(const QString& caminho) const
{
    return CGravadorRegistro::gravarArquivo(caminho, gravar());
}
