// CFrmProcessos: the remote case manager ("frmProcessos"), in which a clinic works through
// its cases and their workflow steps on a clinic server or on the cloud service.
//
// It lists the cases page by page under four filters (clinic, step, status, patient), shows
// the steps of a single case, changes a step's status for the selected cases, starts the
// sync tool to receive or send a case's files, imports a DICOM study into a case's folder
// and opens a case's volume in the main window. The access mode is read from the app-name
// field at every action: "tavucloud" (any letter case) is the cloud service, anything else a
// clinic server.
//
// Opened by the main window's "btnProcessos" (abreProcessos, in send mode) and by the start
// window's "Visualizar Processos"; closing only hides it.
//
// Every request waits in a local event loop with the HTTP layer's time-out. While one runs,
// closing the window cancels it and the window closes once it has ended; a window deleted
// meanwhile is never touched again. GUI thread only.
#pragma once

#include <QMainWindow>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <functional>

class QMenu;
class QTableWidgetItem;
class VUXQuilm;
namespace Ui
{
class frmProcessos;
}

class CFrmProcessos : public QMainWindow
{
    Q_OBJECT
public:
    explicit CFrmProcessos(QWidget* pai);
    ~CFrmProcessos() override;

    // Opens a new case manager over the main window: shown, and in send mode when asked.
    static CFrmProcessos* abrir(VUXQuilm* principal, bool enviar);
    // Shows a context menu at a screen position (replaceable, so tests read the menu).
    static std::function<void(QMenu*, const QPoint&)>& exibidorMenu();

    VUXQuilm* janela = nullptr;
    Ui::frmProcessos* ui = nullptr;
    QString servidorSO;
    int pagina = 0;
    int idUltimoProcesso = 0;

    // Requests the window waits for now (see the class comment).
    int esperasRemotas = 0;
    bool fecharAposEspera = false;

    // The cloud mode: the app-name field reads "tavucloud" in any letter case.
    bool modoNuvem() const;
    void recarregarLista();
    void listarClinicas();
    void listarProcessos();
    void atualizarLista();
    void popularGrid(const QString& resposta);
    // Whether the last reply was a case list, and the reply (to say why when it was not).
    bool listaValida = true;
    QString ultimaResposta;
    // Send, Receive and Import with no case picked: says what to do first.
    void avisarSemCaso();
    void preencherProjeto(int seqAtend);
    // The status question of a code; the button pressed.
    static int confirmarSituacao(QWidget* pai, int situacao);

public slots:
    void parseServidorSO();
    void btnLoginClick();
    void selecionaWeb(const QModelIndex& idx);
    void contextMenuProcessos(QPoint pt);
    void baixarProcesso();
    void desfazerBaixa();
    void iniciarProcesso();
    void realizarProcesso(int situacao, bool semPerguntar = false);
    void importarDICOM();
    void opcoes();
    void btnBaixaProcessoClick();
    void abrirFSync();
    void fazDownload(int seqAtend, QString uid);
    void fazUpload(int seqAtend, QString uid);
    // Uploads the first file of arqs into the case's storage; false (and the user told why)
    // when the file cannot be read or the service does not take it.
    bool sendfile(QString uid, QString numDicom, QString pasta, QList<QString*> arqs);
    void enviarVolume();
    void modoEnviar();
    virtual void mudaPagina();
    virtual void btnSalvarUserClick();
    void cmbProcessos_changed(int idx);
    void cmbSituacao_changed(int idx);
    void cmbAcessos_changed(int idx);
    void cmbClinica_changed(int idx);
    QTableWidgetItem* getColunaGrid(int c);
    QVariant getDataGrid(int r, int c);
    void criarItem(QString texto, QVariant dados, int r, int c);
    void listarGridDetalhes(QString data);
    void grdDetalhesCellClicked(int r, int c);
    void baixarProcessoSO(int idAtd, int processo, int situacao);
    void baixarProcessoCloud(QString uid, int processo, int situacao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // A GET or JSON POST of the window, counted as a wait (see the class comment); an
    // empty text also when the window was closed or deleted meanwhile.
    QString pedirGet(const QString& url);
    QString pedirPost(const QString& url, const class QJsonDocument& corpo);
    // The rows of the case grid that hold a selected cell, each once, in selection order.
    QList<int> linhasSelecionadas() const;
    // The case folder of the first selected row for the series combo's data.
    QString pastaCasoSelecionado() const;
    // True when the sync tool is there; otherwise the user is told and false.
    bool exigirSync();
    // The DICOM import of the chosen study into the case folder (after the open dialog).
    void importarParaCaso(int seqAtend, const QString& pastaCaso);
};
