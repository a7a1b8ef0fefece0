// The series of a DICOM folder and the choice of one of them.
//
// Opening a folder groups its files by series (Series Instance UID, with the Series Date
// when there is one) from the headers CCabecalhoDicom parsed once. When the folder holds
// two or more series the user picks one through the series chooser, which the main window
// installs (escolhaSerieDicom); without it the scripted asker (Perguntador::item) asks.
// Files of the other series, files that are not DICOM images and files that cannot be
// parsed are passed over with a line in the log. A damaged DICOM file fails the open when
// it may be a slice of the series being opened: when it still names that series (its
// Series Instance UID was read before the damage), or when its series cannot be told and
// the folder holds that one series only; unless the user picked a sound file of that series
// in the open dialog: then the reader leaves the damaged file out when the series is whole
// without it (CLeitorDicomRapido::setArquivoEscolhido), and a damaged picked file fails the
// open by its own name.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// One series of a folder, as the chooser shows it.
struct CSerieDicom
{
    // The text shown in the chooser and returned by it: series number, description, the
    // number of images and the series identifier (unique within the folder).
    QString texto;
    // The series' files (QFile::encodeName bytes) in the folder's listing order.
    std::vector<std::string> arquivos;
    // Series Instance UID (0020,000E) of its files.
    QByteArray uid;

    QStringList listaArquivos() const;
};

// Asks for one series of the list and returns its text; an empty text is a cancelled
// choice (nothing opens).
using EscolhaSerieDicom = std::function<QString(const QList<CSerieDicom*>& series)>;
// The chooser the reader calls; empty means the scripted asker.
EscolhaSerieDicom& escolhaSerieDicom();

// The series of `pasta` in listing order. `pulados` receives one text per file passed over
// ("<file>: <why>"), `danificados` the damaged DICOM files (file, the Series Instance UID
// read before the damage or empty, why); without `danificados` they go to `pulados`.
// False only when the folder holds no file at all.
struct ArquivoDanificado
{
    QString arquivo;
    QByteArray uid;
    QString motivo;
};
bool seriesDaPasta(const QString& pasta, std::vector<CSerieDicom>& series, QStringList* pulados,
                       std::vector<ArquivoDanificado>* danificados);

enum class ResultadoSerie { Lida, Cancelada, Falhou };
// The files of the series to open in `pasta`: groups the files, asks when there are two or
// more series (after closing the exam's progress dialog), logs what is passed over.
// Falhou leaves the reason (naming the file) in `erro`; Cancelada leaves `erro` empty.
// `arquivoEscolhido` is the file the user picked in `pasta` (empty: the folder was opened);
// when it is sound and of the chosen series, the damaged files that may be its slices come
// after the series' files in `arquivos`, for the reader to weigh.
ResultadoSerie arquivosDaSerieEscolhida(const QString& pasta, QStringList* arquivos, QString* erro,
                                        const QString& arquivoEscolhido = QString());
