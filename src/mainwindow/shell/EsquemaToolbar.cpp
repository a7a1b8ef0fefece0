/*
 * Turns the toolbar setting into number and visibility pairs, and maps a number to the object
 * names of the controls it governs. The parser keeps text order, repeats and out-of-range numbers;
 * controlesEsquema answers an unknown number with empty lists. Only names come back, so finding
 * the widgets and applying the visibility is up to the caller.
 */
#include "EsquemaToolbar.h"

QVector<EntradaEsquema> lerEsquemaToolbar(const QString& lista)
{
    QVector<EntradaEsquema> entradas;
    // "1,1;7,0;x,1;9" gives 1 shown and 7 hidden: "x" is no number and "9" has no comma.
    for (const QString& entrada : lista.split(QLatin1Char(';'))) {
        if (entrada.isEmpty())
            continue;
        const QStringList partes = entrada.split(QLatin1Char(','));
        if (partes.size() < 2)
            continue;
        bool ok = false;
        const int numero = partes[0].toInt(&ok, 10);
        if (!ok)
            continue;
        // The comparison is exact, so " 1" with a space hides the control. Fields after the second
        // are ignored.
        entradas.append({numero, partes[1] == QLatin1String("1")});
    }
    return entradas;
}

ControlesEsquema controlesEsquema(int numero)
{
    // The position in the table is the schema number, so the null at 0 is padding that puts
    // "btnExportar" at 1. The bound 20 below must follow the table's last position.
    static const char* const principal[] = {
        nullptr, "btnExportar", "btnImprimir", "btnPadrao", "btnAddCorte", "btnAddPosicao", "btnCapturar",
        "btnCapturarTodas", "btnScreenRecord", "cmbObliquos", "btnPainelDireito", "btnPontos", "btnTexto",
        "btnMedida", "btnSeta", "btnLinha", "btnDesenhar", "btnArrastar", "btnBrilhoContraste", "btnMpr",
        "btnAngular"};
    ControlesEsquema c;
    if (numero >= 1 && numero <= 20) {
        c.principal << QString::fromLatin1(principal[numero]);
        return c;
    }
    switch (numero) {
    case 21:
        c.principal << QStringLiteral("btnFiltros");
        c.tresCortes << QStringLiteral("btnContexto");
        break;
    case 22:
        c.principal << QStringLiteral("btnRealistic") << QStringLiteral("btnRealistic_2");
        break;
    case 24: c.quatroJanelas << QStringLiteral("btnSalvar"); break;
    case 25: c.quatroJanelas << QStringLiteral("btnSalvarHD"); break;
    case 26: c.quatroJanelas << QStringLiteral("btnPrintScreen"); break;
    case 27: c.quatroJanelas << QStringLiteral("btnExpandir"); break;
    case 28:
        c.janela3d << QStringLiteral("btn3dFrente") << QStringLiteral("btn3dAbaixo") << QStringLiteral("btn3dCima")
                   << QStringLiteral("btn3dDireita") << QStringLiteral("btn3dEsquerda") << QStringLiteral("btn3dAtras");
        break;
    case 29: c.janela3d << QStringLiteral("btn3dDireita45") << QStringLiteral("btn3dEsquerda45"); break;
    case 30: c.janela3d << QStringLiteral("btnRecorte3d"); break;
    case 31: c.janela3d << QStringLiteral("btnPan3d"); break;
    case 32:
        c.quatroJanelas << QStringLiteral("btnPin");
        c.panoramica << QStringLiteral("btnPin");
        c.cortes << QStringLiteral("btnPin");
        break;
    case 33:
        // This only marks the entry; the caller has to check for an open study.
        c.exigeExame = true;
        c.quatroJanelas << QStringLiteral("lblEspessura") << QStringLiteral("spnThickness")
                        << QStringLiteral("chkThicknessTodos");
        // Copies the three names just added, so it has to come after them.
        c.panoramica = c.quatroJanelas;
        c.cortes << QStringLiteral("lblEspessuraCortes") << QStringLiteral("cmbCortesEspessura");
        break;
    case 34:
        c.exigeExame = true;
        c.quatroJanelas << QStringLiteral("lblProporcao") << QStringLiteral("cmbTamanhos");
        break;
    case 35:
        c.exigeExame = true;
        c.tresCortes << QStringLiteral("lblTipo") << QStringLiteral("cmbPan");
        break;
    case 36:
        c.exigeExame = true;
        c.tresCortes << QStringLiteral("cmbMapCor");
        break;
    case 37: c.tresCortes << QStringLiteral("btnEspelhar"); break;
    case 38: c.tresCortes << QStringLiteral("btnFatiar3d"); break;
    default: break;
    }
    return c;
}
