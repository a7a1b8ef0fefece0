// CfrmSlides: the slide presentations of the data folder ("Apresentações").
//
// A presentation is a catalogue file "<name>.sld" in "Slide/" of the data folder: slides with
// a title, each with its details (a picture of an evaluation, a picture of the user's or a
// table of an evaluation's factors, with place and size on the slide). The first tab lists
// the presentations and carries the outputs; the second edits the slides and details of the
// presentation opened by a double click. Every edit is written to the file at once; a write
// that fails is said, never reported as saved.
//
// The outputs work on the presentation selected in the list, read afresh from its file, and
// on the study open in the main window (nothing without either):
//   - "Gerar PPT" writes "Apresentacao.xml" and "Apresentacao.sld" into the project folder
//     and starts the document exporter in the mode "ppt" without waiting;
//   - "Gerar PDF", "Imprimir", "Visualizar" write "Relatorio.xml" (and "RelatorioIA.xml")
//     and start it in the mode "pdf", "print" or "preview", waiting for it with a progress
//     box up to `esperaExportadorMs`; a program still running then is left to finish;
//   - "Gerar Video" records the presentation's evaluations into "video.avi", the file the
//     video slide of an exported presentation names;
//   - "Gerar Viewer" adds a phase per picture evaluation under the dynamic report's root.
// The main window opens it by the registered name "frmSlides" (argument "removeAba": the
// generation-only mode, without the editing tab).
#pragma once

#include <QMainWindow>
#include <QModelIndex>
#include <QString>

class CControleExame;
class CImagemSlide;
class CImagemSlidePST;
class CRelatorios;
class CRelatoriosPST;
class CSlide;
class CSlidePST;
class QListWidgetItem;
class Ui_frmSlides;

class CfrmSlides : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmSlides(QWidget* pai = nullptr);
    ~CfrmSlides() override;

    Ui_frmSlides* ui = nullptr;
    CSlide* slideAtual = nullptr;
    CSlidePST* apresentacao = nullptr;
    CImagemSlide* detalheAtual = nullptr;
    CImagemSlidePST* detalhes = nullptr;
    QString nomeApresentacao;

    // How long "pdf", "print" and "preview" wait for the document exporter (ms).
    int esperaExportadorMs = 30000;
    // "VUXExportaDoc.exe" in the application folder.
    static QString caminhoExportaDoc();

    void mostrarSlide(CSlide* slide);
    void mostrarDetalhe(CImagemSlide* detalhe);

public slots:
    virtual void salvar();
    virtual void salvarSlide();
    virtual void salvarDetalhe();
    virtual void cancelar();
    virtual void novoSlide();
    virtual void novoDetalhe();
    virtual void Buscar();
    virtual void selecionaSlide(QModelIndex index);
    virtual void selecionaDetalhe(QModelIndex index);
    virtual void ListaRelatorios();
    virtual void contextMenuEvent(QPoint e);
    virtual void excluirSlide();
    virtual void excluirDetalhe();
    virtual void novaApresentacao();
    virtual void imprimir();
    virtual void gerarPDF();
    virtual void gerarVideo();
    virtual void gerarViewer();
    virtual void gerarDoc(const char* tipo);
    virtual void gerarPPT();
    virtual void visualizar();
    virtual void duplicar();
    virtual void selecionaAp(QListWidgetItem* item);
    virtual void carregarSlides();
    virtual void removeAba();
    virtual void setAcima();
    virtual void setAbaixo();
    virtual void setImageAcima();
    virtual void setImagemAbaixo();

private:
    // Writes the open presentation; false (and the user is told) when it was not written.
    bool gravarApresentacao();
    // Shows `apresentacao` in the slide grid with that row current (-2: the current one).
    void mostrarApresentacao(int linhaAtual = -2);
    // Rebuilds the detail model over the details of `slideAtual`, likewise.
    void mostrarDetalhes(int linhaAtual = -2);
    // Names the new presentation: `modelo` (owned from here) is written under the name asked.
    void gravarNovaApresentacao(CSlidePST* modelo);
    // The open study and the presentation selected in the list, read from its file; false
    // (nothing to do) without either.
    bool prepararSaida(CControleExame*& exame, CSlidePST& lida, QString* nome = nullptr);
    // The table text of an evaluation's items for the exchange files.
    QString textoTabela(CControleExame* exame, CRelatorios* avaliacao, int colunas, bool normais);
    // The pictures of an evaluation around its slice (the "Gerar PPT" capture).
    // False when a frame was not written (the user was told).
    bool capturarSerie(CControleExame* exame, CRelatorios* avaliacao);
    // Writes "paci.xml" in "Slide/" and starts the exporter; `esperar` waits with progress.
    void iniciarExportador(const QString& tipo, CControleExame* exame, bool esperar);
    // Names a presentation that did not read whole and what is wrong; `aberta` when what
    // was read is shown for work.
    void avisarDanificada(const QString& nome, const QString& problema, bool aberta);
    void avisar(const QString& texto);
    // True when a presentation is open (double click in the list, or New); otherwise the
    // user is told that one must be opened before saving.
    bool apresentacaoAberta();
    bool modoGeracao = false;
};
