// Dictation into report fields, shared by the windows that offer it (the dynamic report
// panel's edit dialog and the description search window).
//
// A window keeps the watched field that last had the focus (`focoDeDitado` in its event
// filter) in a QPointer, so a field deleted with its dialog is never written to. Its
// microphone button calls `iniciarDitado`, which starts one WorkerThread; the worker's
// `resultReady` reaches the window's `recognizeAsync` on the GUI thread, which hands the
// text to `escreverDitado`.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class CRegiaoPST;
class QEvent;
class QLineEdit;
class QWidget;

// One recognition on a thread of its own; created without a parent, started once, and
// deleted through the GUI thread's event loop when it has finished.
class WorkerThread : public QThread
{
    Q_OBJECT
public:
    WorkerThread();
    ~WorkerThread() override;

    // Stops every listen still running and waits for its thread (the program's exit).
    static void pararTodos();

signals:
    void resultReady(QString s);

protected:
    void run() override;

private:
    std::atomic_bool parar{false};
    QString chave, regiao;
};

// One blocking recognition of one utterance: the recognised text, "Não entendi =(" when
// nothing was recognised, "Cancelado!" when the listen was cancelled; diagnostics go to
// the standard output. The overload stops early when `parar` becomes true.
QString reconhecerFala();
QString reconhecerFala(const std::atomic_bool& parar, const QString& chave = QString(),
                       const QString& regiao = QString());

// Starts one dictation whose result goes to `slot` of `janela` (queued onto the GUI
// thread). The caller checks first that a field has had the focus.
template <class Janela>
WorkerThread* iniciarDitado(Janela* janela, void (Janela::*slot)(QString))
{
    auto* trabalhador = new WorkerThread();
    QObject::connect(trabalhador, &WorkerThread::resultReady, janela, slot);
    QObject::connect(trabalhador, &QThread::finished, trabalhador, &QObject::deleteLater);
    trabalhador->start(QThread::InheritPriority);
    return trabalhador;
}

// The field an event filter should take as the dictation target: `objeto` on a focus-in
// event when its class is exactly QTextEdit, QLineEdit or QComboBox; null otherwise.
QWidget* focoDeDitado(QObject* objeto, QEvent* evento);

// What differs between the windows that dictate.
struct RegrasDitado
{
    // The text cmbRegiao's entry 0 gets back after a dictation.
    QString primeiraEntradaRegiao;
    // Runs the search of a dictated txtPesquisa (the search window only); unset: the
    // field is not a target.
    std::function<void(QLineEdit*)> pesquisar;
};

// Writes a dictated text into `campo` by its object name, every "." removed first:
// txtDialogoFase (text edit) gets it appended in lower case after a space, or as it came
// when empty; txtNome (line edit) is replaced; txtPesquisa is replaced and searched (when
// the rules say how); cmbRegiao selects the first region of `regioes` in list order whose
// lower-cased name equals or contains the lower-cased text, then gets entry 0's text back
// and closes its popup. Any other field, or none, is left alone.
void escreverDitado(QWidget* campo, const QString& texto, const CRegiaoPST* regioes, const RegrasDitado& regras);
