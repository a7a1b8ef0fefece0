// Small window helpers that many parts of the program use while they work: finding a
// top-level window by its object name, the application's wait cursor, and the
// "please wait" box at the top of the main window. GUI thread only.
#pragma once

class QDialog;
class QObject;
class QString;
class QWidget;

// The first of QApplication::topLevelWidgets() (in Qt's order) whose object name is
// exactly `nome`; null when none has it. Finds "VUXQuilm" (the main window), "frmInicio",
// "splash", "widOutras" and the like.
QObject* buscarJanela(const QString& nome);
// buscarJanela as a widget (all top-level windows are widgets).
QWidget* buscarJanelaWidget(const QString& nome);

// 0 restores the application's override cursor, 1 sets the wait cursor as override
// cursor; any other value does nothing.
void setCursorAguarde(int modo);

// A 300 x 80 popup with `texto`, shown at once (not modal) at x = (w - 300) / 2, y = 60,
// w being the parent's width, else the main window's width (then its parent), else 800.
// Pending events are processed so that it paints; the caller closes and deletes it.
QDialog* mostrarAguarde(QWidget* pai, const QString& texto);

// For forms whose fixed places were laid out for a narrower dialog font: each check box and
// label (and, with `controles`, each push button and combo box) that lies in a parent
// without a layout grows to its text as far as the next control on its row (or its
// parent's edge) allows.
void alargarTextos(QWidget* janela, bool controles = false);
