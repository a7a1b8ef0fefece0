// frmConverterLote: the batch converter ("Converter Lote").
//
// Converts a list of DICOM folders one after the other (converterPastaDicom): each is
// transcoded into "<target>/<i>-<folder name>" and read back by the study opener's reader
// into the volume files of "<target>/<i>-<folder name>_Imagens". Blank lines of the list are
// passed over. A progress box names the folder being converted; the closing message says
// which folders failed and why, or "Convertido!". The main window opens it by the
// registered name "frmConverterLote" (menu "Converter Lote").
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class Ui_frmConverterLote;

class frmConverterLote : public QWidget
{
    Q_OBJECT
public:
    explicit frmConverterLote(const QString& nome, QWidget* pai = nullptr);
    ~frmConverterLote() override;

    // One conversion of a list: the source folder and its target.
    struct Conversao
    {
        QString origem;
        QString destino;
    };
    // The conversions of a folder list (one folder per line) into `pastaDestino`: blank
    // lines are passed over and the others numbered from 0; the name is the part after the
    // last "\" (when it is not the first character) or else after the last "/", trailing
    // separators dropped, made one safe file-name component.
    static QList<Conversao> conversoes(const QString& lista, const QString& pastaDestino);

    Ui_frmConverterLote* ui = nullptr;

public slots:
    virtual void btnConverterClick();
    virtual void btnAddClick();
};
