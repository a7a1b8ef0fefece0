// CfrmEditor: the report page editor. It shows one report page (a print layout read from a
// ".rel.xml" file, painted by PaginaRelatorio) with a column of the study's pictures at the
// right edge. The user zooms (slider) and pans (right button) the page, drags pictures
// from the column (or from another picture list of the program) onto the page, moves the
// page's items with the left button, and exports the page to PDF, to JPEG (each through a
// save dialog, in the study folder by default) or to the printer. Changes live in the page
// in memory only.
//
// Coordinates: the page is painted scaled by the zoom, moved by the pan and with its
// origin 30 units down; a widget point (x, y) is the page point
// (x / zoom - panX, y / zoom - panY - 30). The picture column is drawn in widget pixels,
// 50 x 50 per picture from 50 pixels below the top, whatever the zoom and pan.
//
// abrirEditorRelatorio opens a page file in a new editor; the main window reaches it by the
// registered window name "frmEditor" with the page path as argument. GUI thread only.
#pragma once

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <memory>

class CDesenho2d;
class CImpressao;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QFrame;

struct Ui_frmEditor
{
    QFrame* frame;
    QPushButton* btnPrint;
    QPushButton* btnJPG;
    QPushButton* btnPdf;
    QSlider* scrZoom;

    void setupUi(QMainWindow* janela);
};

class CfrmEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit CfrmEditor(QWidget* pai = nullptr);
    ~CfrmEditor() override;

    struct Miniatura
    {
        QString caminho;
        QImage imagem;
    };

    // Shows the page (the editor owns it from now on) and takes its name as the title.
    void setImpressao(CImpressao* pagina);
    CImpressao* impressao() const { return page.get(); }
    // Fills the picture column with the folder's JPEG files, then its PDF files.
    void carregarImagens(const QString& pasta);

    // The page point under a widget point.
    QPointF pontoPagina(const QPointF& widget) const;
    // The first page item whose box holds the page point; null when none.
    CDesenho2d* itemNoPonto(const QPointF& pagina) const;
    // The picture of the column under a widget point; -1 when none.
    int miniaturaNoPonto(const QPointF& widget) const;
    // A picture path placed at a widget point: an item under it takes the path, otherwise a
    // new picture item of 50 x 50 page units is put there. False when nothing was placed.
    bool colocarImagem(const QString& caminho, const QPointF& widget);

    // The picture path a drag from `origem` carries: the status-tip data of the first
    // selected item of a list widget of the program; empty for any other source.
    static QString caminhoArrastado(const QObject* origem);

    const QList<Miniatura>& miniaturas() const { return thumbnails; }
    double getZoom() const { return zoom; }
    double getPanX() const { return panX; }
    double getPanY() const { return panY; }
    // What the last painting or export had to leave out (nested pages refused).
    const QStringList& problemas() const { return problemasPintura; }

    Ui_frmEditor* ui = nullptr;

public slots:
    virtual void setZoom(int valor);
    virtual void btnExportaPDF();
    virtual void btnExportaJPG();
    virtual void btnPrint();
    virtual void selecionaImagem(QListWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    QString escolherArquivo(const QString& sufixo, const QString& filtro);
    void avisarProblemas(const QStringList& novos);
    void avisarErro(const QString& erro);

    std::unique_ptr<CImpressao> page;
    double zoom = 1.0;
    double panX = 0, panY = 0;
    double lastX = 0, lastY = 0;
    CDesenho2d* selected = nullptr;            // a page item, or `provisorio`
    std::unique_ptr<CDesenho2d> provisorio;    // the picture being dragged from the column
    int thumbIndex = -1;
    QList<Miniatura> thumbnails;
    QStringList problemasPintura;
    QSet<QString> problemasAvisados;
};

// Reads the page file (from the print-layout catalogue of the open study's data store),
// gives it the study's project folder and shows it in a new editor over the main window
// with the project folder's pictures. Null without an open study.
CfrmEditor* abrirEditorRelatorio(const QString& caminho, QWidget* pai);
