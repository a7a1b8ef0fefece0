// LayoutJanelaVista: what a view window shows, decided without widgets.
//
// The view-window builder (CFormBuilder) and the pinned window (myWidget) ask these plain
// functions which buttons a kind of window gets and in which order, which items its combo
// boxes hold, where its scroll bar stands and where its floating windows open; the widgets
// only carry the answers. Texts are given in both languages; the caller picks one.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace LayoutJanelaVista {

// A tool button of a window's right-hand column.
struct BotaoColuna
{
    QString nome;     // object name
    QString icone;    // resource path
    QString dicaPt;   // tool tip, Portuguese
    QString dicaEn;   // tool tip, English
    const char* slot; // slot of pressed(), in SLOT() form
};

// Height and width of a column button and its icon.
constexpr int tamanhoIcone = 24;
// Column advance after a button of the fixed column and after a 3-D position button.
constexpr int avancoColuna = tamanhoIcone + 4;
constexpr int avanco3d = tamanhoIcone + 2;

// The fixed column of a window of that kind, top to bottom.
QList<BotaoColuna> botoesColuna(int tipo);
// The ten 3-D position buttons that follow the column of the 3-D window.
QList<BotaoColuna> botoes3d();
// y of each button of a column made of `fixos` fixed buttons followed by `posicao3d`
// position buttons.
QList<int> posicoesColuna(int fixos, int posicao3d);

// The items of the capture prefix combo, the window's name first, in Portuguese or English.
QStringList itensPrefixo(const QString& nomeJanela, bool portugues);
// The slice-size presets of "cmbTamanhos": kind 8 has its own list.
QStringList itensTamanhos(int tipo);
// The grid matrices of "cmbCortesRelacao" (208 items).
QStringList itensCortesRelacao();
// The panoramic heights of "cmbAlturaPan".
QStringList itensAlturaPan();
// The panoramic height chosen for a volume reaching `zMaximo`: "50" (3) above 60 mm, else
// "Normal" (0).
int indiceAlturaPan(double zMaximo);

// The kinds that get each group of study-time controls on the top bar.
bool temEspessura(int tipo);       // thickness label, spin box and apply-to-all check
bool temTamanhos(int tipo);        // size label and "cmbTamanhos"
bool temTipoSlab(int tipo);        // "Tipo" label, "cmbPan" and "cmbMapCor" of the slices
bool temAlturaPan(int tipo);       // panoramic height
// The first value of "spnThickness": 1 for the 3-D window, 12 for the panoramic one, the
// first spacing component for the slices.
double espessuraInicial(int tipo, double espacamentoX);

// The volume axis a kind's scroll bar steps along, its slice normal: 'Y' for the coronal
// kinds, 'X' for the sagittal one, 'Z' for the axial ones; 0 when its scroll is not set up.
char eixoScroll(int tipo);
// Range maximum and value of the scroll bar of an axis, from the volume's dimension and
// spacing along that axis ('X' the first, 'Y' the second, 'Z' the third) and the slice
// position. False for any other axis or an unusable spacing.
bool limitesScroll(char eixo, const int dimensoes[3], const double espacamento[3], double posicao,
                   int* maximo, int* valor);

// The window-geometry name of the pinned window of a kind ("pin-%0" + kind: the "%0" is
// literal).
QString nomeGeometriaPin(int tipo);
// The geometry of a newly pinned window whose stored geometry starts at x 0 (none stored).
QRect geometriaPinPadrao(const QRect& restaurada, const QSize& tamanhoContainer);
// The floating picture window: 550 pixels left of the main window's right edge, 250 below
// its top, 500 x 500.
QRect geometriaFlutuante(const QRect& principal);

} // namespace LayoutJanelaVista
