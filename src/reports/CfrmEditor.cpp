/*
 * Shows one report page under a zoom and a pan and lets the mouse rearrange it. paintEvent maps
 * page to widget, and pontoPagina is its exact inverse, so a change to one must be made in the
 * other. A left press picks either a picture of the column or a page item into `selected`, moves
 * shift that box, and the release places the picture or just lets go. Drops from other lists end
 * in the same colocarImagem as the column's own drags. Exports and printing hand the same page
 * object to PaginaRelatorio.
 */
#include "CfrmEditor.h"

#include "CBuildPST.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CDesenho2d.h"
#include "CImpressao.h"
#include "CImpressaoPST.h"
#include "CParametros.h"
#include "IconesTavuko.h"
#include "PaginaRelatorio.h"
#include "Perguntador.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace
{
// Serves as widget pixels in the column and as page units for a placed picture, so changing it
// alters both.
constexpr int LADO_MINIATURA = 50;
constexpr int TOPO_MINIATURAS = 50;
constexpr double ORIGEM_PAGINA_Y = 30;

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, int x)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(x, 5, 75, 25);
    return b;
}
} // namespace

void Ui_frmEditor::setupUi(QMainWindow* janela)
{
    janela->setObjectName(QStringLiteral("frmEditor"));
    janela->resize(791, 516);
    janela->setWindowTitle(QStringLiteral("Form"));
    janela->setAcceptDrops(true);
    janela->setMouseTracking(true);
    frame = new QFrame(janela);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 791, 35);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    btnPrint = botao(frame, "btnPrint", textoIdioma(QStringLiteral("Imprimir"), QStringLiteral("Print")), 90);
    btnJPG = botao(frame, "btnJPG", QStringLiteral("JPG"), 170);
    btnPdf = botao(frame, "btnPdf", QStringLiteral("PDF"), 250);
    scrZoom = new QSlider(Qt::Horizontal, frame);
    scrZoom->setObjectName(QStringLiteral("scrZoom"));
    scrZoom->setGeometry(620, 8, 160, 20);
    // setZoom divides by 100, so the zoom runs from 0.1 to 3.0. The lower end must stay above 0,
    // because pontoPagina and mouseMoveEvent divide by the zoom.
    scrZoom->setRange(10, 300);
    scrZoom->setValue(100);
}

CfrmEditor::CfrmEditor(QWidget* pai)
    : QMainWindow(pai)
    , ui(new Ui_frmEditor)
{
    ui->setupUi(this);
    CParametros::getInstancia()->traduzirControles(this);
    // Connected after setupUi has put the slider at 100, so setZoom does not run for that first
    // value; the member's initial 1.0 has to agree with it.
    connect(ui->scrZoom, &QSlider::valueChanged, this, &CfrmEditor::setZoom);
    connect(ui->btnPdf, SIGNAL(pressed()), this, SLOT(btnExportaPDF()));
    connect(ui->btnJPG, SIGNAL(pressed()), this, SLOT(btnExportaJPG()));
    connect(ui->btnPrint, SIGNAL(pressed()), this, SLOT(btnPrint()));
}

CfrmEditor::~CfrmEditor()
{
    // The global slot may still point to this editor's page, which is freed with the members right
    // after this body. It is cleared only when it names this page, so that another editor's page
    // stays current.
    if (gContexto.impressaoAtual && *gContexto.impressaoAtual == page.get())
        *gContexto.impressaoAtual = nullptr;
    delete ui;
}

void CfrmEditor::setImpressao(CImpressao* pagina)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the page, so the same
    // page given twice is left alone. A different one deletes the old page.
    if (page.get() != pagina)
        page.reset(pagina);
    // The selection may point to an item of the page just replaced.
    selected = nullptr;
    if (page)
        setWindowTitle(page->nome);
    update();
}

void CfrmEditor::carregarImagens(const QString& pasta)
{
    thumbnails.clear();
    const QDir dir(pasta);
    for (const char* filtro : {"*.jpg", "*.pdf"}) {
        for (const QString& nome : dir.entryList({QLatin1String(filtro)}, QDir::Files, QDir::Name)) {
            // Keeps the window alive while a large folder loads. Paint and mouse events can
            // therefore run here with the list half filled, so thumbnails must be consistent at
            // the start of each round.
            QApplication::processEvents();
            const QString caminho = pasta + QLatin1Char('/') + nome;
            if (caminho.contains(QLatin1String("nada.jpg")))
                continue;
            Miniatura m{caminho, {}};
            if (caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                m.imagem = iconeTavuko(QStringLiteral(":/img/img/pdf.png"))
                               .pixmap(LADO_MINIATURA, LADO_MINIATURA)
                               .toImage();
            else
                m.imagem.load(caminho, "JPG");
            // The column shows 50 x 50 pictures: a small copy keeps repaints light.
            if (!m.imagem.isNull())
                m.imagem = m.imagem.scaled(LADO_MINIATURA, LADO_MINIATURA, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
            // A picture that failed to load is added too: it shows as an empty place, yet its path
            // can still be dragged.
            thumbnails.append(m);
        }
    }
    update();
}

// Undoes the painting steps in reverse: divide by the zoom, then take off the pan and the page
// origin. With zoom 2 and pan (10, 5), widget point (100, 200) gives 100 / 2 - 10 = 40 and 200 / 2
// - 5 - 30 = 65.
QPointF CfrmEditor::pontoPagina(const QPointF& w) const
{
    return {w.x() / zoom - panX, w.y() / zoom - panY - ORIGEM_PAGINA_Y};
}

CDesenho2d* CfrmEditor::itemNoPonto(const QPointF& p) const
{
    if (!page)
        return nullptr;
    // Edges belong to the box, and where boxes overlap the item that comes first in the list wins.
    for (CDesenho2d* item : page->desenhos)
        if (item->x <= p.x() && p.x() <= item->x2 && item->y <= p.y() && p.y() <= item->y2)
            return item;
    return nullptr;
}

int CfrmEditor::miniaturaNoPonto(const QPointF& w) const
{
    // Above the column's top (the button strip, or a point panned above it) is no picture.
    if (w.x() <= width() - LADO_MINIATURA || w.y() < TOPO_MINIATURAS)
        return -1;
    // y = 149 gives 99 / 50, cut to picture 1. The cast cuts towards zero, so without the test
    // above y = 20 would give -0.6 and count as picture 0.
    const int indice = static_cast<int>((w.y() - TOPO_MINIATURAS) / LADO_MINIATURA);
    return indice < thumbnails.size() ? indice : -1;
}

bool CfrmEditor::colocarImagem(const QString& caminho, const QPointF& widget)
{
    if (!page || caminho.isEmpty())
        return false;
    const QPointF p = pontoPagina(widget);
    if (CDesenho2d* item = itemNoPonto(p)) {
        // Only the text changes; the item keeps its place, size and tipo.
        item->texto = caminho;
    } else {
        auto* novo = new CDesenho2d;
        novo->tipo = 10;
        novo->texto = caminho;
        // The new box is centred on the pointer: a drop at page x = 100 spans 75 to 125.
        novo->x = p.x() - LADO_MINIATURA / 2.0;
        novo->y = p.y() - LADO_MINIATURA / 2.0;
        novo->x2 = novo->x + LADO_MINIATURA;
        novo->y2 = novo->y + LADO_MINIATURA;
        page->desenhos.append(novo);
    }
    update();
    return true;
}

void CfrmEditor::setZoom(int valor)
{
    zoom = valor / 100.0;
    update();
}

void CfrmEditor::selecionaImagem(QListWidgetItem*)
{
    provisorio.reset(new CDesenho2d);
    provisorio->tipo = 10;
    provisorio->x2 = 30;
    provisorio->y2 = 30;
    selected = provisorio.get();
}

void CfrmEditor::mousePressEvent(QMouseEvent* e)
{
    // Stored for whichever button was pressed, since both panning and dragging measure from here.
    lastX = e->x();
    lastY = e->y();
    if (e->button() == Qt::LeftButton) {
        selected = nullptr;
        // The column is asked first because it is painted over the page: a picture there hides any
        // item beneath it.
        thumbIndex = miniaturaNoPonto(e->pos());
        if (thumbIndex >= 0) {
            const QPointF p = pontoPagina(e->pos());
            provisorio.reset(new CDesenho2d);
            provisorio->tipo = 10;
            provisorio->texto = thumbnails.at(thumbIndex).caminho;
            provisorio->x = p.x() - LADO_MINIATURA / 2.0;
            provisorio->y = p.y() - LADO_MINIATURA / 2.0;
            provisorio->x2 = provisorio->x + LADO_MINIATURA;
            provisorio->y2 = provisorio->y + LADO_MINIATURA;
            selected = provisorio.get();
        } else {
            selected = itemNoPonto(pontoPagina(e->pos()));
        }
    }
    update();
}

void CfrmEditor::mouseMoveEvent(QMouseEvent* e)
{
    const double dx = e->x() - lastX;
    const double dy = e->y() - lastY;
    // Widget pixels become page units by dividing by the zoom, so the page or item keeps up with
    // the pointer: at zoom 2, 10 pixels move it by 5. With both buttons held, panning wins.
    if (e->buttons() & Qt::RightButton) {
        panX += dx / zoom;
        panY += dy / zoom;
    } else if ((e->buttons() & Qt::LeftButton) && selected) {
        selected->x += dx / zoom;
        selected->x2 += dx / zoom;
        selected->y += dy / zoom;
        selected->y2 += dy / zoom;
    } else {
        return;
    }
    lastX = e->x();
    lastY = e->y();
    update();
}

void CfrmEditor::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Letting go over a picture of the column places nothing, so a plain click there has no
    // effect. The index is checked again because carregarImagens may have refilled the list during
    // the drag.
    if (thumbIndex >= 0 && thumbIndex < thumbnails.size() && miniaturaNoPonto(e->pos()) < 0)
        colocarImagem(thumbnails.at(thumbIndex).caminho, e->pos());
    // Cleared before provisorio is freed, since it may point to that very object.
    selected = nullptr;
    provisorio.reset();
    thumbIndex = -1;
    update();
}

void CfrmEditor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!page) {
        p.drawText(20, 20 + ui->frame->height(), textoIdioma(QStringLiteral("Nenhum relatorio carregado!"), QStringLiteral("No report page loaded!")));
        return;
    }
    p.save();
    // Scaling comes before translating, so the pan counts in page units, as pontoPagina expects.
    p.scale(zoom, zoom);
    p.translate(panX, panY);
    // Set only around this call and put back to 0, so that exports and printing of the same page
    // object do not inherit the screen's mode.
    page->modoContorno = 1;
    QStringList problemas;
    PaginaRelatorio::pintar(page.get(), p, 0, ORIGEM_PAGINA_Y, false, &problemas);
    page->modoContorno = 0;
    if (selected) {
        // A pen of width 0 is cosmetic: the outline stays one pixel wide at any zoom.
        p.setPen(QPen(Qt::yellow, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(selected->x, selected->y + ORIGEM_PAGINA_Y, selected->x2 - selected->x,
                          selected->y2 - selected->y));
    }
    p.restore();
    // Drawn after the restore, hence in plain widget pixels; the places must match those
    // miniaturaNoPonto computes.
    for (int i = 0; i < thumbnails.size(); ++i)
        p.drawImage(QRect(width() - LADO_MINIATURA, TOPO_MINIATURAS + LADO_MINIATURA * i, LADO_MINIATURA,
                          LADO_MINIATURA),
                    thumbnails.at(i).imagem);
    problemasPintura = problemas;
    avisarProblemas(problemas);
}

void CfrmEditor::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    ui->frame->resize(width(), ui->frame->height());
}

QString CfrmEditor::caminhoArrastado(const QObject* origem)
{
    // Only the picture lists of the program (their items keep the path under the
    // status-tip role) can drop a picture here.
    const auto* lista = qobject_cast<const QListWidget*>(origem);
    // A drag from another application has a null source, which the cast turns into null as well.
    if (!lista || lista->selectedItems().isEmpty())
        return {};
    return lista->selectedItems().first()->data(Qt::StatusTipRole).toString();
}

void CfrmEditor::dragEnterEvent(QDragEnterEvent* e)
{
    if (!caminhoArrastado(e->source()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CfrmEditor::dragMoveEvent(QDragMoveEvent* e)
{
    if (!caminhoArrastado(e->source()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CfrmEditor::dropEvent(QDropEvent* e)
{
    // An empty path or a missing page makes colocarImagem return false, so a drag that was
    // accepted on entering can still be refused here.
    if (colocarImagem(caminhoArrastado(e->source()), e->posF()))
        e->acceptProposedAction();
    else
        e->ignore();
}

// The page must be set; the callers check it first. An empty result means that no file was chosen.
QString CfrmEditor::escolherArquivo(const QString& sufixo, const QString& filtro)
{
    QString pasta = page->pastaAvulsas;
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = QDir::homePath();
    QString nome = QFileInfo(page->nome.isEmpty() ? page->arquivo : page->nome).fileName();
    // Everything from the first dot is cut, so "laudo.rel.xml" suggests "laudo" plus the new
    // suffix.
    nome = nome.section(QLatin1Char('.'), 0, 0);
    if (nome.isEmpty())
        nome = QStringLiteral("relatorio");
    const QString titulo = textoIdioma(QStringLiteral("Exportar página"), QStringLiteral("Export page"));
    return Perguntador::atual()->arquivoSalvar(this, titulo, pasta + QLatin1Char('/') + nome + sufixo, filtro);
}

void CfrmEditor::avisarErro(const QString& erro)
{
    Perguntador::atual()->aviso(this, windowTitle(), erro);
}

void CfrmEditor::avisarProblemas(const QStringList& novos)
{
    QStringList aAvisar;
    // paintEvent reports the same problems at each repaint, and closing a message can itself cause
    // a repaint. Remembering each text for the editor's lifetime keeps the message from returning
    // endlessly.
    for (const QString& p : novos)
        if (!problemasAvisados.contains(p)) {
            problemasAvisados.insert(p);
            aAvisar << p;
        }
    if (aAvisar.isEmpty())
        return;
    // Not from inside a paint: the message waits for the event loop.
    QTimer::singleShot(0, this, [this, aAvisar] { Perguntador::atual()->aviso(this, windowTitle(), aAvisar.join('\n')); });
}

void CfrmEditor::btnExportaPDF()
{
    if (!page)
        return;
    const QString arquivo = escolherArquivo(QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    QString erro;
    QStringList problemas;
    // Two separate outcomes: erro tells why no export was made, while problemas are reported
    // whether or not it succeeded.
    if (!PaginaRelatorio::exportarPdf(page.get(), arquivo, &erro, &problemas))
        avisarErro(erro);
    avisarProblemas(problemas);
}

void CfrmEditor::btnExportaJPG()
{
    if (!page)
        return;
    const QString arquivo = escolherArquivo(QStringLiteral(".jpg"), QStringLiteral("JPEG (*.jpg)"));
    if (arquivo.isEmpty())
        return;
    QString erro;
    QStringList problemas;
    if (!PaginaRelatorio::exportarJpg(page.get(), arquivo, &erro, &problemas))
        avisarErro(erro);
    avisarProblemas(problemas);
}

void CfrmEditor::btnPrint()
{
    if (page)
        PaginaRelatorio::imprimir(page.get(), this);
}

CfrmEditor* abrirEditorRelatorio(const QString& caminho, QWidget* pai)
{
    CControleExame* exame = CControleExame::atual();
    if (!exame || !exame->dadosProjeto)
        return nullptr;
    CImpressao* pagina = exame->dadosProjeto->getImpressoes()->lerImpressao(QFile::encodeName(caminho));
    pagina->pastaAvulsas = exame->pastaProjeto;
    // A page that did not read whole is named: what it shows is not all of it.
    if (!pagina->problema.isEmpty())
        Perguntador::atual()->aviso(pai, QGuiApplication::applicationDisplayName(),
                                    textoIdioma(QStringLiteral("A página %1 não pôde ser lida inteira: %2"),
                                                QStringLiteral("The page %1 could not be read whole: %2"))
                                        .arg(pagina->arquivo, pagina->problema));
    // The slot is created once and then shared by later editors; the editor's destructor empties
    // it but does not free it.
    if (!gContexto.impressaoAtual)
        gContexto.impressaoAtual = new CImpressao*(nullptr);
    *gContexto.impressaoAtual = pagina;
    auto* editor = new CfrmEditor(pai);
    editor->setWindowFlag(Qt::Window);
    editor->show();
    // Hands over ownership of the page. It comes before the pictures are loaded, because that loop
    // processes events and the page can already be painted meanwhile.
    editor->setImpressao(pagina);
    editor->carregarImagens(exame->pastaProjeto);
    return editor;
}
