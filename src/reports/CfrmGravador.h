// CfrmGravador: the publishing window ("Publicar/Distribuir").
//
// Turns the open study into files for distribution: volume files that stand in for the
// DICOM series, with their ".def" side files ("Gerar"), a study package, a copy for
// archiving or a CD/DVD ("Criar"), a publication into the images folder under the
// attendance number ("Publicar", with an optional zip of the DICOM folder), and a DICOM
// series rebuilt from the working volume ("Reverter DCM"). Every action reads the controls
// and the study open at that moment (CParametros::controleExame); without a study it does
// nothing. Success is told only once every file was written and every archive tool ended
// with exit code 0; a failure names the file.
//
// The window keeps its settings in the group "CD" of the configuration file. The main
// window opens it by the registered name "frmGravador"; each opening makes a new window.
#pragma once

#include <QMainWindow>
#include <QString>

class CControleExame;
class Ui_frmGravador;

class CfrmGravador : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmGravador(QWidget* pai);
    ~CfrmGravador() override;

    Ui_frmGravador* ui = nullptr;

    // The files "Gerar" writes into the project folder (names, in order) for the current
    // controls; the side files follow each.
    QStringList volumesAGerar() const;

public slots:
    virtual void salvar();
    virtual void gerar();
    virtual void criar();
    virtual void exportarParaDicom();
    virtual void publicar();
    virtual void cancelar();
    virtual void atualizar(const QString& subpasta);
    virtual void atualizar();
    virtual void sldParametros(int valor);

private:
    // "Gerar" itself; `pelaJanela` when its own button ran it (package and message then).
    // False when it stopped (declined question, failed write).
    bool executarGerar(bool pelaJanela);
    // The package of the study, waited for; false (with a message) when it failed.
    bool gerarPacote(CControleExame* c);
    void mensagem(const QString& texto);
};
