// CDlgSeries: the DICOM series chooser. One list row per series of the folder (the
// series text: number, description, image count and identifier) and, beside the list, a
// slice pane that previews the middle image of the selected series.
//
// escolherSerieDicom runs it for the DICOM reader when a folder holds two or more series
// (installed as the reader's chooser by registrarFerramentasDicom). The chooser must be
// answered with "Ok": closing it by its title bar cancels the choice and nothing opens.
#pragma once

#include "CGUIGrid.h"

#include <QList>
#include <QString>

#include <memory>

class CFatias;
class QListWidget;
class QVTKOpenGLNativeWidget;
struct CSerieDicom;

class CDlgSeries : public CGUIGrid
{
    // No Q_OBJECT: the override is reached through CGUIGrid's slot of the same name.
public:
    CDlgSeries(const QString& titulo, QWidget* pai, const QList<CSerieDicom*>& series);
    ~CDlgSeries() override;

    // Previews the middle file (index = count / 2) of the row's series.
    void lwItemClique(int row) override;

    QListWidget* getLista() const { return lista; }
    CFatias* getPreview() const { return preview.get(); }
    // The file the last preview read (empty before any).
    QString getArquivoPreview() const { return arquivoPreview; }

private:
    QList<CSerieDicom*> series;   // the records belong to the caller
    QListWidget* lista = nullptr;
    QVTKOpenGLNativeWidget* widgetPreview = nullptr;
    std::unique_ptr<CFatias> preview;
    QString arquivoPreview;
};

// Runs the chooser modally over the list ("Dicom Series", "Ok" button; the wait cursor is
// lifted meanwhile and set again afterwards). Returns the series text of the current row
// (row 0 when none is current) when "Ok" was pressed; an empty text when the chooser was
// closed without it or the list is empty.
QString escolherSerieDicom(const QList<CSerieDicom*>& series);

// Converts a DICOM folder in place (the originals go to its "backup" sub-folder) behind a
// frameless progress box over the main window; with `separar` the files of every series
// but the first are first moved into sub-folders. Failures are told in a message box.
// True when every file was converted.
bool converterPastaDicomComProgresso(const QString& pasta, bool separar);
