// The open-file dialog of the main window and the batch converter.
//
// Callers pass the Windows form of a filter: pairs of description and ";"-separated
// pattern list, each piece ended by "|" (e.g. "Dicom|*.dcm|STL (*.stl)|*.stl|"). The
// dialog goes through the asker (Perguntador), which shows Qt's file dialog with the
// filter converted to Qt's form.
#pragma once

#include <QString>

#include <string>

class QWidget;

// The chosen file's full path (8-bit file-system encoding); empty when the user cancels.
// `pai` owns the dialog.
std::string escolherArquivo(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro);

// The filter in Qt's form: one "description (patterns)" entry per pair, joined by ";;".
// Patterns are separated by blanks; "*.*" (every file on Windows) becomes "*". A
// description that already ends in a parenthesised pattern list has it replaced by the
// pair's own patterns; a description without patterns gets "*"; empty pieces are skipped.
QString converterFiltroArquivo(const QString& filtro);
