// ControlesCanal: what the canal panel (CVectorWidget) and the main window's canal section
// do alike with their controls of the same names: a canal list whose rows carry their
// element index under the status-tip role, the kind combo, the thickness spin box, the
// opacity slider and the colour button. Each twin fills one of these with its own widgets
// and calls it from its slots. GUI thread.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class CAtor;
class CControleExame;
class CVetorPST;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QListWidgetItem;
class QVariant;
class QPushButton;
class QSlider;
class QWidget;

struct ControlesCanal
{
    ControlesCanal(QListWidget* lista, QComboBox* tipos = nullptr, QDoubleSpinBox* espessura = nullptr,
                   QSlider* transparencia = nullptr, QPushButton* cor = nullptr)
        : lista(lista), tipos(tipos), espessura(espessura), transparencia(transparencia), cor(cor)
    {
    }

    QListWidget* lista = nullptr;
    QComboBox* tipos = nullptr;
    QDoubleSpinBox* espessura = nullptr;
    QSlider* transparencia = nullptr;
    QPushButton* cor = nullptr;

    // The element index of the current row; -1 without a current row or when the index is
    // not an element of the study.
    int elementoAtual(const CControleExame* exame) const;
    // The element indices of the selected rows, else of the current row; in row order,
    // each once.
    QList<int> elementosEscolhidos(const CControleExame* exame) const;
    // The kind chosen in the combo: the study's default canal style takes its name, colour
    // and thickness; the spin box and the colour button show them (the selected canal keeps
    // its own).
    void escolherTipo(CControleExame* exame, const CVetorPST* lista) const;
    // The canal's tube radius, colour and opacity into the controls, their signals blocked.
    void mostrarCanal(CControleExame* exame, int indice) const;
    // The canal becomes the study's current element; a curve takes the selected rows' curves
    // into the element selection and their views become current. Renders the slice views.
    void selecionarCanal(CControleExame* exame, int indice) const;
    // Toggles the visibility of the selected rows' elements and sets each row's icon;
    // `tambem` (when given) hears of every element toggled and whether it is hidden now.
    // Renders the 3-D view and the slice views.
    void alternarVisibilidade(CControleExame* exame, const std::function<void(int indice, bool oculto)>& tambem) const;
    // The current row's canal takes the spin box's thickness.
    void aplicarEspessura(CControleExame* exame) const;
    // The current row's canal takes the opacity valor / 100, while rows are selected.
    void aplicarTransparencia(CControleExame* exame, int valor) const;
    // Asks for a colour for the current row's canal; a cancelled dialog changes nothing.
    void escolherCor(CControleExame* exame, QWidget* pai) const;
    // Asks for a name and stores the default canal style as a new kind of `lista` (the file
    // named by the name made safe); says so when it could not be written. The combo is
    // filled again in every case. True when a kind was added.
    bool salvarTipo(CControleExame* exame, CVetorPST* lista, QWidget* pai) const;

    // Every row's icon shows whether its element is visible.
    void atualizarIcones(const CControleExame* exame) const;
    // The list emptied and filled with one row per canal of the study ("%0 - (%1)": full
    // name, phase number).
    void reconstruir(const CControleExame* exame) const;
    // Appends a row of element `indice`, current and unselected.
    static QListWidgetItem* adicionarLinha(QListWidget* lista, const QString& texto, const QVariant& indice);

    // Shown: the volume prop's visibility, else the surface actor's, else the status.
    static bool elementoVisivel(const CAtor* ator);
    // The colour button's style sheet for a colour.
    static void mostrarCor(QPushButton* botao, const QColor& cor);
    // A kind name as one file name of "Vetores/" (no separator, no "..").
    static QString nomeArquivoTipo(const QString& nome);
};
