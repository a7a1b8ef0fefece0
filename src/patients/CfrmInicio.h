// CfrmInicio: the start window, the patient chooser that stands frameless in front of the
// main window ("frmInicio").
//
// Shown when the program starts without a study and again on the main window's home button
// and menu action; created once and found again by its object name (mostrar). Its tabs:
// recent studies (tiles with the patient, date and indication, a context menu), local
// patients (a table of the study folders below a chosen folder), examples, courses, the
// remote service and a PACS. A chosen study goes back to the main window's opening
// operations (abrirG, abrirPasta, abrirPastaBln) and the window hides itself.
//
// Folder scans and thumbnails are read on a worker thread (CTarefaFundo): rows and tiles
// appear as they are read, a progress bar under the tabs shows the scan and its button
// cancels it. GUI thread only.
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>

class CBuildPST;
class CTarefaFundo;
class DownloadRemoto;
class QListWidget;
class QMenu;
class QListWidgetItem;
class QModelIndex;
class QUrl;
class Ui_frmInicio;
class VUXQuilm;

class CfrmInicio : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmInicio(QWidget* pai);
    ~CfrmInicio() override;

    // The start window of the main window: the existing one (by object name) or a new one,
    // frameless over it; shown, with the recent list of `build`.
    static CfrmInicio* mostrar(VUXQuilm* principal, CBuildPST* build);

    // Item data role of a tile's chosen thumbnail path.
    static constexpr int PAPEL_MINIATURA = Qt::UserRole + 1;

    VUXQuilm* principal = nullptr;
    Ui_frmInicio* ui = nullptr;
    CBuildPST* build = nullptr;
    QString enderecoServidor;   // clinic-server base address
    QListWidget* listaAtual = nullptr;
    QString tipoUsuario;        // user type of the last cloud listing

    // Item data role of a remote row of the patient table: "SeqAtend;Uid;IdClinica".
    static constexpr int PAPEL_REMOTO = Qt::UserRole + 2;
    // The remote download running now, or null.
    DownloadRemoto* downloadAtual = nullptr;
    // Remote requests the window waits for now; while any runs, closing the window cancels
    // them and the window closes once they have ended.
    int esperasRemotas = 0;
    bool fecharAposEspera = false;

    // The background readers (rows of the patient table, gallery tiles, thumbnails).
    CTarefaFundo* tarefaTabela = nullptr;
    CTarefaFundo* tarefaGaleria = nullptr;
    CTarefaFundo* tarefaMiniaturas = nullptr;

    // PACS tab: a patient item keeps its name under PAPEL_NOME_PACS and its Patient ID under
    // the status-tip role; a study item its Study Instance UID under PAPEL_UID_PACS.
    static constexpr int PAPEL_NOME_PACS = Qt::UserRole + 2;
    static constexpr int PAPEL_UID_PACS = Qt::UserRole + 3;
    // The retrieve folder of a PACS patient under `base` (the base folder + "/DICOM/"): the
    // name, then "_" and the Patient ID when the PACS gave one, each one safe file-name
    // component, then "DICOM". Two patients of one name thus never share a folder.
    static QString pastaRecuperacaoPaciente(const QString& base, const QString& nome, const QString& id);

    // Shows a context menu at a screen position (replaceable, so tests read the menu).
    static std::function<void(QMenu*, const QPoint&)>& exibidorMenu();

    // The patient table's folder for the current entry of cmbPasta.
    QString pastaVarredura() const;
    // The six columns of the patient table, `linhas` empty rows.
    void prepararGridPacientes(int linhas);

public slots:
    virtual void fechar();
    virtual void abrirFb();
    virtual void abrirVUX();
    virtual void abrirYtube();
    virtual void abrirArquivo();
    virtual void abrirDicom();
    virtual void abrirForm();
    virtual void abrirPastaImagens();
    virtual void removerItem();
    virtual void abrirEspecial();
    virtual void selecionaRecente(QListWidgetItem* item);
    virtual void lstExamplesDoubleClick(QListWidgetItem* item);
    virtual void selecionaWeb(QListWidgetItem* item);
    virtual void contextMenuRecentes(QPoint pt);
    // The message poll's answer: its body (empty on any failure) and the address asked.
    virtual void replyFinished(const QByteArray& corpo, const QUrl& endereco);
    virtual void btnLoginClick();
    virtual void btnProcessosClick();
    virtual void btnPesquisarClick();
    virtual void abrirWeb(QString* str);
    virtual void abrirCloud(bool grid);
    virtual void changeToEnglish();
    void popularGrid(QString val, bool gridArqs);
    virtual void baixarPaciente(QString* str);
    void baixarPacienteCloud(QString str);
    virtual void parseServidorSO();
    virtual void parseProcessos();
    virtual void trocouTab(int t);
    virtual void btnExemplosClick();
    virtual void btnDICOMClick();
    virtual void btnUltimaClick();
    virtual void btnDownloadExemplosClick();
    virtual void btnBaixarAbrirClick();
    virtual void btnConverterClick();
    virtual void btnQuery_Click();
    virtual void lvwPacientesPacs_Click(QListWidgetItem* item);
    virtual void lvwStudies_DblClick(QListWidgetItem* item);
    virtual void btnBaixarPacs_Click();
    virtual void procurarMensagens();
    virtual void pastaClick(int idx);
    virtual void grdPacientesDblClick(const QModelIndex& idx);
    void setRecentes(CBuildPST* build);
    void escondeServicos();
    void popularExemplos(int tipo);
    void popularPastas(QString* pasta, QListWidget* ctr);
    void listarPastas();
    void listarPastasCursos();
    void listarPacientesDicom();
    void parseListaClinicas();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // True when the app-name field names the cloud service.
    bool modoNuvem() const;
    // Opens the local copy of a cloud case, or downloads it (baixar) when there is none.
    void abrirCasoNuvem(const QString& dados, bool baixar);
    // A cloud case as the lists show it ("patient, number, id"); the id alone when no list holds it.
    QString descricaoCasoNuvem(const QString& uid) const;
    // Opens the local copy of a clinic-server attendance.
    void abrirAtendimentoLocal(const QString& numero);
    // Ends a remote wait: a close asked for meanwhile is carried out now.
    void terminarEspera();
    // Loads the thumbnails of the tiles of `lista` on the worker thread (each tile's
    // PAPEL_MINIATURA); tiles removed meanwhile are passed over.
    void carregarMiniaturas(QListWidget* lista);
    // The progress row under the tabs follows the running scans.
    void atualizarProgresso();
    void cancelarVarreduras();
    // Opening `caminho` through the main window after closing this window.
    void abrirNoPrincipal(const QString& caminho, int modo);
    // The item the context-menu actions act on (current item of listaAtual), or null.
    QListWidgetItem* itemAtual() const;
};
