// CfrmLaudoDinamico: the dynamic report panel of the main window's report page.
//
// A report is a tree of the plan's phases: the items are the children of the root phase
// 8999, the details the children of an item; each keeps a snapshot of the views taken when
// it was made. The panel lists the items and the details of the selected item, makes,
// edits, deletes and reorders them, re-captures their view state or 3-D preset, offers
// dictation and F3 completion in its edit dialog, and writes the descriptive report and
// sends it to the AI report service (LaudoDescritivo.h). It keeps no copy of the tree:
// every operation reads the current exam controller's plan afresh and does nothing while
// no study is open.
#pragma once

#include "ILaudoDinamico.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class CControleExame;
class CFases;
class QTableWidget;
class QUrl;

namespace Ui
{
class frmLaudoDinamico;
}

class CfrmLaudoDinamico : public QMainWindow, public ILaudoDinamico
{
    Q_OBJECT

public:
    explicit CfrmLaudoDinamico(QWidget* parent = nullptr);
    ~CfrmLaudoDinamico() override;

    Ui::frmLaudoDinamico* ui = nullptr;
    // The edit dialog's field that last had the focus (dictation's target); cleared when
    // the field goes.
    QPointer<QWidget> campoDitado;
    // The table clicked last: 0 none, 1 items, 2 details.
    qint32 ultimaTabela = 0;

    // ILaudoDinamico
    QWidget* widget() override { return this; }
    void atualizarLaudo(bool reiniciarDetalhes) override;
    void procurarItem(const QString& texto) override;
    void selecionaItemAtual() override;

    void preencherTabela(QTableWidget* tabela, int pai);
    // The modal edit dialog of a phase; true when it was accepted.
    bool editarFase(CFases* fase);
    // Takes the phase and every phase below it out of the plan (and their saved views out
    // of the position list); the study is marked modified.
    void excluirFase(int id);

    // The page of the AI report service opened after an upload (tests replace it; an
    // empty function restores the desktop's browser).
    static void definirAbridorPagina(std::function<void(const QUrl&)> abridor);

public slots:
    void grdLaudoClique(int row, int col);
    void btnNovoDetalheClick();
    void btnNovoAchadoClick() override;
    void contextMenuDetalhes(const QPoint& ponto);
    void editarItem();
    void selFerramenta();
    void excluirItem();
    void TrocarFiltroItem();
    void chkSepararPorFase_Click();
    void chkAnimacao_Click();
    void novoDetalheContexto();
    void usarAtualContexto() override;
    void moveUp();
    void moveDown();
    void mover(int tipo, int direcao);
    void btnUploadClick();
    int getNumFase();
    int getIndex(int id);
    void gerarDescritivo();
    void gerarDescritivo(int pai, QString* saida);
    void recognizeAsync(QString s);
    void executeWork();

protected:
    bool eventFilter(QObject* obj, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    CControleExame* exame() const;
    QList<CFases*>* fases() const;
    // The phase number of a table's current row (0 when there is none).
    static int numeroLinha(QTableWidget* tabela, int linha);
    int numeroAtual(QTableWidget* tabela) const;
    void preencherLinha(QTableWidget* tabela, int linha, const CFases* fase);
    void preencherDetalhesDoItemAtual();
    // F3 in the free-text field: the word before the cursor becomes its description text.
    void completarPalavra(class QTextEdit* campo);
    // The upload: both requests; false (and a message) when one failed.
    bool enviarParaIA(bool abrirPagina);
    // While an upload waits for the service the panel may not be deleted.
    bool enviando = false;
};

// Registers the panel's factory with the main window (at start-up).
void registrarLaudoDinamico();
