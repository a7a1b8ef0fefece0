// CfrmPaciente: the patient registry window ("frmPaciente"). It keeps the workstation's
// register of patients, one record per file "Paciente/<id>.pac" of the data folder: edits
// one record at a time, lists and searches the register, deletes records, and fills a record
// from the open study's DICOM tags or from the case last opened from the remote case
// manager. Saving a record also writes the patient into the open study's project record and
// saves the study, so the main window, the reports and the exports show the patient.
//
// Texts go into the records as Latin-1, cut on a character boundary to what the study's
// project record holds (49 bytes and the terminator), so the register and the study agree.
// What a save decides (refusals, numbers, replacing a record, the study changing hands) is
// RegrasCadastroPaciente's; the window reads its fields, asks and shows.
// Without an open study the register still works; what needs the study (the name of a new
// record, the copy into the study, the DICOM import) does nothing. Every step after a modal
// question checks that the window still exists.
#pragma once

#include "CPaciente.h"
#include "RegrasCadastroPaciente.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>

#include <memory>

class CPacientePST;

namespace Ui {
class frmPaciente;
}

class CfrmPaciente : public QMainWindow
{
    Q_OBJECT
public:
    // Bytes of a name or an indication that the study's project record holds.
    static constexpr int LARGURA_TEXTO = RegrasCadastroPaciente::LARGURA_TEXTO;
    // More characters than this in the name or the indication are refused with a message.
    static constexpr int MAXIMO_CARACTERES = RegrasCadastroPaciente::MAXIMO_CARACTERES;

    explicit CfrmPaciente(QWidget* pai = nullptr);
    ~CfrmPaciente() override;

    Ui::frmPaciente* form() const { return ui.get(); }

    // Record to form.
    void mostrarRegistro(const CPaciente& registro);
    // The name the form shows for a record's name field: the open study's whole name when
    // the field holds its Latin-1 form, else the field's text.
    static QString nomeParaMostrar(const QByteArray& nomeRegistro);
    // Fills the current record from the open study (its first readable DICOM file, its
    // project record and its DICOM summary) and shows it; nothing without an open study.
    void importarDicom();
    // Fills `registro` from one DICOM file's patient tags, read through the checked header
    // parser; false (record unchanged) when the file is not a readable DICOM file. Texts are
    // decoded by the file's character set and cut to the record's field widths.
    static bool lerPacienteDicom(const QString& arquivo, CPaciente* registro);
    // "JOAO SILVA" for "SILVA^JOAO": given name, a blank, family name (of the first
    // component group, the alphabetic one, when a name has several).
    static QString nomeDePessoa(const QString& nomeDicom);

    CPaciente registroAtual;
    // The open scan's dates as the import found them: a record without a date shows these
    // (a registered patient put on a new scan keeps the scan's study date), never the date
    // of a record shown before it. Cleared when another study becomes the open one.
    QDate dataNascDoEstudo, dataAtendDoEstudo;
    CPacientePST* modelo = nullptr;   // owned by the window
    // The form's id was filled in by the program (the DICOM import, the study's attendance
    // number), not typed: a save that would replace another patient's file asks first.
    bool idDoPrograma = false;
    QPointer<QWidget> janela;         // the main window

public slots:
    virtual void salvar();
    virtual void cancelar();
    virtual void novo();
    virtual void Buscar();
    virtual void seleciona(const QModelIndex& indice);
    virtual void contextMenuEvent(const QPoint& ponto);
    virtual void excluirRegistro();
    virtual void listaRaca();
    virtual void fromMolarix();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Shows a new model in the table and frees the one it replaces.
    void trocarModelo(CPacientePST* novoModelo);
    void ajustarIdioma();

    std::unique_ptr<Ui::frmPaciente> ui;
};

// Creates the registry window over the main window (or finds the one already open there),
// runs the DICOM import when asked, and shows it (not modal).
CfrmPaciente* abrirPacienteRegistro(QWidget* principal, bool importar);
