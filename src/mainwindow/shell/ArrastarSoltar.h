// Drag and drop onto the main window: files from the desktop and items dragged from the
// window's own gallery and stamp lists.
//
// The routing of the dropped paths is kept apart from the window (DestinoSoltar) so that
// the rules (first file as the study, a DICOM file opening its folder, the rest added to
// the study) hold whatever opens the files.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMimeData;
class QObject;
class QUrl;
class QWidget;

// The item-model drag format of Qt's item views.
extern const char* const formatoItensArrastados;

// What a drop acts on.
class DestinoSoltar
{
public:
    virtual ~DestinoSoltar() = default;
    virtual bool estudoAberto() const = 0;
    // Opens the path as the study.
    virtual void abrirEstudo(const QString& caminho) = 0;
    // Adds the file to the open study, into the pane of that kind.
    virtual void abrirNoEstudo(const QString& caminho, int lado) = 0;
    // Closes the start window when it is open.
    virtual void fecharJanelaInicio() = 0;
};

// The local path a dropped or typed location names. File URLs are decoded byte for byte
// (names written on other systems in Latin-1 stay openable); a path that does not exist
// as given is tried with its backslashes turned into slashes and with its letter case
// resolved on disk. A location that exists in no form is returned as decoded.
QString caminhoLocal(const QString& caminho);
QString caminhoLocal(const QUrl& url);

// The pane kind of the widget under a drop: the number after "_" of a render widget named
// "janelaVTK_<kind>" (any case); 0 for any other widget or none.
int ladoDoWidget(const QWidget* widget);

// The file path that an item dragged from `origem` names: role 4 (status tip) of the first
// selected item of "lstGaleria" or "lstCarimbos"; empty for other sources or no selection.
QString caminhoItemArrastado(const QObject* origem);

// Routes the paths of one drop of files (paths already local, in drop order).
void soltarCaminhos(const QStringList& caminhos, int lado, DestinoSoltar& destino);
