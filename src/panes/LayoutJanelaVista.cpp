/*
 * Answers layout questions about a view window from its kind number, using fixed tables and simple
 * arithmetic and keeping no state between calls. Several answers test a range of kinds, so they
 * depend on the numeric order of the TipoVista values. Some results feed others: the lengths of
 * the button lists are the counts posicoesColuna expects, indiceAlturaPan is an index into
 * itensAlturaPan, and the axis from eixoScroll goes into limitesScroll.
 */
#include "LayoutJanelaVista.h"
#include "persistence/TipoVista.h"

#include <QObject>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace LayoutJanelaVista {

// The list order is the order on screen. The save buttons name the same slot, which takes no
// argument, so only the object name, icon and tip differ between them.
QList<BotaoColuna> botoesColuna(int tipo)
{
    QList<BotaoColuna> r;
    r << BotaoColuna{"btnSalvar", ":/img/img/foto.png", "Salvar", "Save", SLOT(salvar())};
    r << BotaoColuna{"btnSalvarHD", ":/img/img/ultraHD.png", "Salvar HD", "Save HD", SLOT(salvar())};
    if (tipo >= TipoVista::Vista3d && tipo <= TipoVista::Axial)
        r << BotaoColuna{"btnPrintScreen", ":/img/img/foto.png", "Salvar Janela", "Save Window", SLOT(salvar())};
    if (tipo == TipoVista::Transversal)
        r << BotaoColuna{"btnSalvaVideo", ":/img/img/media-button-2x.png", "Gerar Video", "Generate Video",
                         SLOT(salvar())};
    if (tipo != TipoVista::Imagem)
        r << BotaoColuna{"btnExpandir", ":/img/img/expandir.png", "Expandir", "Expand", SLOT(expandir())};
    if (tipo != TipoVista::Vista3d && tipo != TipoVista::Panoramica && tipo != TipoVista::Transversal) {
        r << BotaoColuna{"btnEspelhar", ":/img/img/espelhar.png", "Espelhar", "Mirror", SLOT(espelhar())};
        r << BotaoColuna{"btnFatiar3d", ":/img/img/razor.png", "Fatia no 3d", "Slice on 3d", SLOT(fatiar3d())};
        r << BotaoColuna{"btnContexto", ":/img/img/ajustes.png", "Opções", "Options", SLOT(Contexto())};
    }
    return r;
}

// The eight direction buttons share posicionar(), so the object name is what distinguishes them;
// renaming one here affects any code that looks at it.
QList<BotaoColuna> botoes3d()
{
    return {
        {"btn3dFrente", ":/img/img/3d frente.png", "Frente", "Front", SLOT(posicionar())},
        {"btn3dAtras", ":/img/img/3d atras.png", "Atras", "Back", SLOT(posicionar())},
        {"btn3dCima", ":/img/img/3d cima.png", "Acima", "Upper", SLOT(posicionar())},
        {"btn3dAbaixo", ":/img/img/3d baixo.png", "Abaixo", "Lower", SLOT(posicionar())},
        {"btn3dEsquerda", ":/img/img/3d esquerda.png", "Esquerda", "Left", SLOT(posicionar())},
        {"btn3dDireita", ":/img/img/3d direita.png", "Direita", "Right", SLOT(posicionar())},
        {"btn3dEsquerda45", ":/img/img/3d esquerda 45.png", "Esquerda 45", "Left 45", SLOT(posicionar())},
        {"btn3dDireita45", ":/img/img/3d direita 45.png", "Direita 45", "Right 45", SLOT(posicionar())},
        {"btnRecorte3d", ":/img/img/recorte.png", "Recorte3d", "Scissors", SLOT(recorte3d())},
        {"btnPan3d", ":/img/img/pan.png", "Pan", "Pan", SLOT(pan3d())},
    };
}

// y runs on from the first loop into the second, so the first position button stands a full column
// step below the last fixed one. With 2 fixed and 3 position buttons the result is 0, 28, 56, 82,
// 108.
QList<int> posicoesColuna(int fixos, int posicao3d)
{
    QList<int> r;
    int y = 0;
    for (int i = 0; i < fixos; ++i, y += avancoColuna)
        r << y;
    for (int i = 0; i < posicao3d; ++i, y += avanco3d)
        r << y;
    return r;
}

QStringList itensPrefixo(const QString& nomeJanela, bool portugues)
{
    return {nomeJanela, portugues ? "Cortes" : "Psg", "Md", "Mx", "CtsA", "CtsB", "CtsC", "CtsD", "CtsE", "CtsF",
            portugues ? "Fratu" : "Crack", "Espec", portugues ? "Grupo" : "Grp", "ATM", "Max", "Man", "CCoro",
            "CAxi", "CSagi"};
}

QStringList itensTamanhos(int tipo)
{
    if (tipo == TipoVista::Transversal)
        return {"30x40", "20x40", "30x30", "30x35", "30x70", "50x70",
                "40x40", "40x50", "50x50", "50x80", "Personalizado"};
    return {"Normal", "20x30", "20x40", "30x30", "30x40", "30x70", "40x20", "40x30", "40x40", "40x50",
            "50x40",  "50x50", "50x70", "50x80", "60x90", "70x30", "70x40", "70x50", "90x60", "Personalizado"};
}

QStringList itensCortesRelacao()
{
    // These 12 entries come before the 14 x 14 grid, so "2x3" has index 12 + 14 + 2 = 28. The
    // shortcuts occur again in the grid, so a search by text meets the shortcut first. The dashes
    // are an ordinary item that can be selected.
    QStringList r{"Nenhum", "1x1", "1x4", "2x4", "4x4", "1x8", "2x8", "3x8", "4x8", "5x8", "6x11", "------"};
    for (int i = 1; i <= 14; ++i)
        for (int j = 1; j <= 14; ++j)
            r << QStringLiteral("%1x%2").arg(i).arg(j);
    return r;
}

QStringList itensAlturaPan()
{
    return {"Normal", "30", "40", "50", "55", "60", "65", "70", "75",
            "80",     "90", "100", "110", "120", "130", "140", "150"};
}

int indiceAlturaPan(double zMaximo)
{
    // The 3 is the position of "50" in itensAlturaPan and must change if items are inserted before
    // it. A volume of exactly 60 still gets "Normal".
    return zMaximo > 60.0 ? 3 : 0;
}

bool temEspessura(int tipo)
{
    return tipo >= TipoVista::Vista3d && tipo <= TipoVista::Panoramica;
}

bool temTamanhos(int tipo)
{
    return (tipo >= TipoVista::Vista3d && tipo <= TipoVista::Axial) || tipo == TipoVista::Transversal;
}

bool temTipoSlab(int tipo)
{
    // Unlike temTamanhos, this starts at the coronal kind and so leaves out the 3-D window.
    return (tipo >= TipoVista::Coronal && tipo <= TipoVista::Axial) || tipo == TipoVista::Transversal;
}

bool temAlturaPan(int tipo)
{
    return tipo == TipoVista::Panoramica || tipo == 7;
}

double espessuraInicial(int tipo, double espacamentoX)
{
    if (tipo == TipoVista::Vista3d)
        return 1.0;
    if (tipo == TipoVista::Panoramica)
        return 12.0;
    return espacamentoX;
}

char eixoScroll(int tipo)
{
    switch (tipo) {
    case TipoVista::Coronal:
    case TipoVista::Sorriso:
        return 'Y';
    case TipoVista::Sagital:
        return 'X';
    case TipoVista::Axial:
    case TipoVista::Axial2:
    case TipoVista::Oclusograma:
        return 'Z';
    default:
        // limitesScroll rejects this value as an unknown axis, so a kind without a scroll axis can
        // be passed straight on.
        return 0;
    }
}

// On false the two outputs are left untouched, so the caller must check the result before using
// them. The negated comparison also rejects a NaN spacing. The value is cut towards zero: position
// 12.4 with spacing 0.25 is 49.6 steps and gives 49.
bool limitesScroll(char eixo, const int dimensoes[3], const double espacamento[3], double posicao, int* maximo,
                   int* valor)
{
    int max = 0;
    double passo = 0.0;
    switch (eixo) {
    case 'X':
        max = dimensoes[0];
        passo = espacamento[0];
        break;
    case 'Y':
        max = dimensoes[1];
        passo = espacamento[1];
        break;
    case 'Z':
        max = dimensoes[2];
        passo = espacamento[2];
        break;
    default:
        return false;
    }
    // A volume without a usable spacing has no slice steps to scroll through.
    if (!(passo > 0.0) || !std::isfinite(passo) || !std::isfinite(posicao))
        return false;
    *maximo = max;
    *valor = int(posicao / passo);
    return true;
}

QString nomeGeometriaPin(int tipo)
{
    // Kind 3 gives "pin-%03". The text is a storage key, so changing its form would lose the
    // geometry already saved under it.
    return QStringLiteral("pin-%0") + QString::number(tipo);
}

QRect geometriaPinPadrao(const QRect& restaurada, const QSize& tamanhoContainer)
{
    // Only x is tested: a rectangle starting at x 0 is replaced whole, whatever its y and size.
    if (restaurada.x() != 0)
        return restaurada;
    return QRect(20, 20, tamanhoContainer.width(), tamanhoContainer.height());
}

QRect geometriaFlutuante(const QRect& principal)
{
    // For a main window at (0, 0) and 1920 wide this gives x 1370, so the 500-pixel window ends 50
    // pixels short of the right edge.
    return QRect(principal.left() + principal.width() - 550, principal.top() + 250, 500, 500);
}

} // namespace LayoutJanelaVista
