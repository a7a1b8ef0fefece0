// The slide presentations window: its form, the list of presentations and the editing of
// slides and details. The outputs are in CfrmSlidesSaidas.cpp.
#include "CfrmSlides.h"
#include "CGravadorRegistro.h"

#include "CFases.h"
#include "CImagemSlide.h"
#include "CImagemSlidePST.h"
#include "CParametros.h"
#include "CRelatoriosPST.h"
#include "CSlide.h"
#include "CSlidePST.h"
#include "FuncoesJanela.h"
#include "IEventListener.h"
#include "ListarArquivos.h"
#include "Perguntador.h"
#include "ui_CfrmSlides.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

namespace {

// A text cut to a fixed field of the slide records (UTF-8, never inside a character).
QByteArray campo(const QString& texto, int largura) { return CFases::cortar(texto.toUtf8(), largura, true); }

QString nomeAplicacao() { return QCoreApplication::applicationName(); }

// Shows the saved message through the main window; without one it does nothing. Callers use it
// only after the write has succeeded.
void avisarSalvo(const QString& titulo)
{
    if (IEventListener* principal = CParametros::getInstancia()->janelaPrincipal)
        principal->mensagemTrayIcon(titulo, QStringLiteral("Registro salvo com sucesso!"),
                                    QStringLiteral("ltr.registroSalvo"));
}

} // namespace

// Builds the form, wires it, and fills the lists. The window starts with an unnamed empty
// presentation, so apresentacao can be used at once, while the empty nomeApresentacao keeps the
// saving, moving and deleting methods from writing a file until one is opened.
CfrmSlides::CfrmSlides(QWidget* pai) : QMainWindow(pai)
{
    ui = new Ui_frmSlides();
    ui->setupUi(this);
    ui->grdSlides->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->grdImagens->setContextMenuPolicy(Qt::CustomContextMenu);

    // The textual signature picks the slot that takes a QPoint, not QWidget's event handler of the
    // same name. Both grids share it, and the slot tells them apart by the sender.
    connect(ui->grdSlides, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(contextMenuEvent(QPoint)));
    connect(ui->grdImagens, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(contextMenuEvent(QPoint)));
    // The slots are given as text, so a misspelt or renamed one compiles and only fails to connect
    // at run time. Rename a slot here and in its declaration together.
    const struct
    {
        QPushButton* botao;
        const char* slot;
    } botoes[] = {
        {ui->btnSlideSalvar, SLOT(salvarSlide())},   {ui->btnImgSalvar, SLOT(salvarDetalhe())},
        {ui->btnSlideNovo, SLOT(novoSlide())},       {ui->btnImgNovo, SLOT(novoDetalhe())},
        {ui->btnNovo, SLOT(novaApresentacao())},     {ui->btnImprimir, SLOT(imprimir())},
        {ui->btnGerarPDF, SLOT(gerarPDF())},         {ui->btnGerarVideo, SLOT(gerarVideo())},
        {ui->btnGerarViewer, SLOT(gerarViewer())},   {ui->btnGerarPPT, SLOT(gerarPPT())},
        {ui->btnVisualizar, SLOT(visualizar())},     {ui->btnDuplicar, SLOT(duplicar())},
    };
    for (const auto& b : botoes)
        connect(b.botao, SIGNAL(pressed()), this, b.slot);
    connect(ui->lstArqs, SIGNAL(itemDoubleClicked(QListWidgetItem*)), this, SLOT(selecionaAp(QListWidgetItem*)));
    connect(ui->grdSlides, SIGNAL(clicked(QModelIndex)), this, SLOT(selecionaSlide(QModelIndex)));
    connect(ui->grdImagens, SIGNAL(clicked(QModelIndex)), this, SLOT(selecionaDetalhe(QModelIndex)));

    ListaRelatorios();
    apresentacao = new CSlidePST(this);
    carregarSlides();
    detalheAtual = nullptr;

    CParametros::getInstancia()->traduzirControles(this);
    // The tab keys of the translation table are not per window: named here.
    ui->tabWidget->setTabText(0, textoIdioma(QStringLiteral("Apresentações"), QStringLiteral("Presentations")));
    ui->tabWidget->setTabText(1, QStringLiteral("Slides"));
    alargarTextos(this);
}

CfrmSlides::~CfrmSlides() { delete ui; }

void CfrmSlides::avisar(const QString& texto)
{
    Perguntador::atual()->aviso(this, nomeAplicacao(), texto);
}

// Tells the user that a presentation was read only in part. With aberta true the whole slides are
// on screen and the text adds what saving will do with the damaged file; duplicar passes false
// because it discards what it read.
void CfrmSlides::avisarDanificada(const QString& nome, const QString& problema, bool aberta)
{
    QString texto = textoIdioma(QStringLiteral("A apresentação \"%1\" não pôde ser lida inteira: %2."),
                                QStringLiteral("The presentation \"%1\" could not be read whole: %2."))
                        .arg(nome, problema);
    if (aberta)
        texto += textoIdioma(QStringLiteral("\nOs slides inteiros antes do dano são mostrados; ao gravar, o arquivo "
                                            "danificado é guardado ao lado como \"<nome>.damaged-<data>\"."),
                             QStringLiteral("\nThe whole slides before the damage are shown; saving keeps the damaged "
                                            "file aside as \"<name>.damaged-<date>\"."));
    avisar(texto);
}

// ---- the list of presentations ----

void CfrmSlides::carregarSlides()
{
    ui->lstArqs->clear();
    const QString pasta = CParametros::getInstancia()->caminhoDados(QStringLiteral("Slide/"));
    for (const QString& nome : listarArquivos(pasta, QStringLiteral("*.sld"))) {
        // Names beginning with "temp", in upper or lower case, are kept out of the list, so
        // "Temp.sld" does not appear.
        if (nome.toLower().startsWith(QLatin1String("temp")))
            continue;
        // The list shows the name without its extension; selecionaAp and duplicar pass this very
        // text to abrir.
        ui->lstArqs->addItem(QString(nome).remove(QStringLiteral(".sld")));
    }
}

// Fills the two combos of the detail fields. The item data, not the row, is what a detail stores:
// 0 to 3 for the table position and the report's id for the report.
void CfrmSlides::ListaRelatorios()
{
    ui->cmbImgPosTab->clear();
    ui->cmbImgPosTab->addItem(textoIdioma(QStringLiteral("Acima"), QStringLiteral("Above")), 0);
    ui->cmbImgPosTab->addItem(textoIdioma(QStringLiteral("Abaixo"), QStringLiteral("Below")), 1);
    ui->cmbImgPosTab->addItem(textoIdioma(QStringLiteral("Direita"), QStringLiteral("Right")), 2);
    ui->cmbImgPosTab->addItem(textoIdioma(QStringLiteral("Esquerda"), QStringLiteral("Left")), 3);
    CRelatoriosPST relatorios;
    ui->cmbImgRelatorio->clear();
    for (const CRelatorios* r : relatorios.registros)
        ui->cmbImgRelatorio->addItem(CRelatoriosPST::nomeExibido(*r), r->id);
    // Sorting by name changes the rows after filling, which is why mostrarDetalhe looks entries up
    // with findData and salvarDetalhe reads currentData.
    ui->cmbImgRelatorio->model()->sort(0, Qt::AscendingOrder);
}

// Takes over modelo, which must not be the current presentation, because that one is deleted
// first. The new one is shown before the name is asked for. Cancelling or leaving the name empty
// writes no file, and "temp" in any letter case is refused.
void CfrmSlides::gravarNovaApresentacao(CSlidePST* modelo)
{
    delete apresentacao;
    apresentacao = modelo;
    mostrarApresentacao();
    bool ok = false;
    const QString nome = Perguntador::atual()->texto(nullptr, nomeAplicacao(), textoIdioma(QStringLiteral("Nome: "), QStringLiteral("Name: ")), QString(), &ok);
    if (!ok || nome.isEmpty()) {
        carregarSlides();
        return;
    }
    if (nome.toLower() == QLatin1String("temp")) {
        Perguntador::atual()->informacao(nullptr, nomeAplicacao(), textoIdioma(QStringLiteral("Nome inválido! Tente outro."), QStringLiteral("Invalid name! Try another one.")));
        return;
    }
    if (!apresentacao->salvarArquivo(nome, true))
        avisar(textoIdioma(QStringLiteral("A apresentação \"%1\" não foi gravada."),
                           QStringLiteral("The presentation \"%1\" was not written."))
                   .arg(nome));
    carregarSlides();
}

void CfrmSlides::novaApresentacao() { gravarNovaApresentacao(new CSlidePST(this)); }

void CfrmSlides::duplicar()
{
    QListWidgetItem* item = ui->lstArqs->currentItem();
    if (!item)
        return;
    auto* copia = new CSlidePST(this);
    // A damaged presentation is not copied as if it were whole.
    if (!copia->abrir(item->text()) && !copia->problema.isEmpty()) {
        avisarDanificada(item->text(), copia->problema, false);
        delete copia;
        return;
    }
    gravarNovaApresentacao(copia);
}

// Opens the double-clicked presentation and makes it the target of every later save by keeping its
// name. A damaged file is still opened, after a warning, with the slides that could be read.
void CfrmSlides::selecionaAp(QListWidgetItem* item)
{
    if (!item)
        return;
    nomeApresentacao = item->text();
    auto* lida = new CSlidePST(this);
    if (!lida->abrir(nomeApresentacao) && !lida->problema.isEmpty())
        avisarDanificada(nomeApresentacao, lida->problema, true);
    // The old presentation goes only after the new one has been read, and slideAtual is set anew
    // right after, since it pointed into the old list.
    delete apresentacao;
    apresentacao = lida;
    // A presentation without slides gets a blank one to edit. It is not in the list yet;
    // salvarSlide puts it there.
    slideAtual = apresentacao->slides->isEmpty() ? new CSlide : apresentacao->slides->first();
    // In generation mode the slides tab has been removed, so the choice is kept but nothing is
    // shown.
    if (modoGeracao)
        return;
    mostrarApresentacao();
    mostrarSlide(slideAtual);
    ui->grdSlides->resizeColumnsToContents();
    ui->grdImagens->resizeColumnsToContents();
    ui->tabWidget->setCurrentIndex(1);
}

// Switches the window to choosing presentations for output only. QTabWidget::removeTab does not
// delete the page, so the fields and grids on it remain valid for the other methods.
void CfrmSlides::removeAba()
{
    modoGeracao = true;
    ui->tabWidget->removeTab(1);
    ui->btnNovo->setEnabled(false);
    ui->btnDuplicar->setEnabled(false);
}

void CfrmSlides::cancelar() { close(); }

void CfrmSlides::Buscar() {}

// ---- showing ----

void CfrmSlides::mostrarApresentacao(int linhaAtual)
{
    // Shown anew so that the grid sees the list as it is now; the current row stays (or
    // follows a moved slide).
    if (linhaAtual == -2)
        linhaAtual = ui->grdSlides->currentIndex().row();
    // Qt ignores setModel with the model already set, so the grid is detached first to make it
    // read the list again. Detaching also clears the current row, which is why -2 (keep the row)
    // is resolved before this. A row of -1, as an empty grid gives, selects nothing.
    ui->grdSlides->setModel(nullptr);
    ui->grdSlides->setModel(apresentacao);
    ui->grdSlides->resizeColumnsToContents();
    if (linhaAtual >= 0 && linhaAtual < apresentacao->rowCount())
        ui->grdSlides->setCurrentIndex(apresentacao->index(linhaAtual, 0));
}

// Shows the details of slideAtual through a newly made model. As in mostrarApresentacao, -2 keeps
// the current row and a row outside the list selects none.
void CfrmSlides::mostrarDetalhes(int linhaAtual)
{
    if (linhaAtual == -2)
        linhaAtual = ui->grdImagens->currentIndex().row();
    CImagemSlidePST* anterior = detalhes;
    detalhes = new CImagemSlidePST(this);
    // The model works on the slide's own list, not on a copy, so changes made to
    // slideAtual->imagens are what it shows; without a slide it gets no list.
    detalhes->itens = slideAtual ? slideAtual->imagens : nullptr;
    ui->grdImagens->setModel(detalhes);
    ui->grdImagens->resizeColumnsToContents();
    // Deleted only now that the grid has switched to the new model.
    delete anterior;
    if (linhaAtual >= 0 && linhaAtual < detalhes->rowCount())
        ui->grdImagens->setCurrentIndex(detalhes->index(linhaAtual, 0));
}

// Fills the title and the detail grid. The grid is filled from slideAtual, not from the argument,
// so callers set slideAtual to the same slide first.
void CfrmSlides::mostrarSlide(CSlide* slide)
{
    if (!slide)
        return;
    ui->txtSlideTitulo->setText(QString::fromUtf8(slide->titulo));
    mostrarDetalhes();
    if (!slide->imagens->isEmpty()) {
        // The first detail fills the fields; it becomes the one being edited only when none is.
        if (!detalheAtual)
            detalheAtual = slide->imagens->first();
        mostrarDetalhe(slide->imagens->first());
    }
}

void CfrmSlides::mostrarDetalhe(CImagemSlide* d)
{
    if (!d)
        return;
    ui->label_3->setText(textoIdioma(QStringLiteral("Detalhes %1 :"), QStringLiteral("Details %1 :")).arg(d->idRel));
    ui->txtImgTitulo->setText(QString::fromUtf8(d->titulo));
    ui->txtImgCaminho->setText(QString::fromUtf8(d->caminho));
    // findData gives -1 for a value that is not in the combo, which leaves the combo without a
    // selection; salvarDetalhe then stores 0.
    ui->cmbImgPosTab->setCurrentIndex(ui->cmbImgPosTab->findData(d->posicaoTabela));
    ui->cmbImgRelatorio->setCurrentIndex(ui->cmbImgRelatorio->findData(d->idRel));
    // Six significant digits are shown, and saving reads the field back: 0.1234567 appears as
    // 0.123457 and is stored so by the next salvarDetalhe.
    ui->txtImgX->setText(QString::number(d->x, 'g', 6));
    ui->txtImgY->setText(QString::number(d->y, 'g', 6));
    ui->txtImgW->setText(QString::number(d->w));
    ui->txtImgH->setText(QString::number(d->h));
}

// Makes the clicked slide current and shows it. The row is the index in apresentacao->slides, so
// the grid must keep the order of that list.
void CfrmSlides::selecionaSlide(QModelIndex index)
{
    if (index.row() >= 0 && index.row() < apresentacao->slides->size()) {
        slideAtual = apresentacao->slides->at(index.row());
        mostrarSlide(slideAtual);
    }
    ui->grdImagens->resizeColumnsToContents();
}

void CfrmSlides::selecionaDetalhe(QModelIndex index)
{
    if (!slideAtual || index.row() < 0 || index.row() >= slideAtual->imagens->size())
        return;
    // From here on salvarDetalhe writes the fields into this detail.
    detalheAtual = slideAtual->imagens->at(index.row());
    mostrarDetalhe(detalheAtual);
}

// ---- editing ----

bool CfrmSlides::gravarApresentacao()
{
    // Writes the whole presentation under the name it was opened with. When the file had been read
    // damaged, danificadoGuardado names the copy kept aside and the user is told of it.
    if (apresentacao->salvar(nomeApresentacao)) {
        if (!apresentacao->danificadoGuardado.isEmpty())
            Perguntador::atual()->informacao(
                this, nomeAplicacao(),
                textoIdioma(QStringLiteral("A apresentação \"%1\" foi gravada. O arquivo lido danificado foi guardado "
                                           "como:\n%2"),
                            QStringLiteral("The presentation \"%1\" was saved. The file that was read damaged is kept "
                                           "as:\n%2"))
                    .arg(nomeApresentacao, apresentacao->danificadoGuardado));
        return true;
    }
    // The system's cause (a full disk) after the sentence.
    avisar(textoIdioma(QStringLiteral("A apresentação \"%1\" não foi gravada: as alterações não estão no arquivo."),
                       QStringLiteral("The presentation \"%1\" was not written: the changes are not in the file."))
               .arg(nomeApresentacao)
           + CGravadorRegistro::fraseUltimaFalha());
    return false;
}

// Starts a blank slide and a blank detail that belong to no list yet. salvarSlide and
// salvarDetalhe add them, so leaving without saving does not change the presentation.
void CfrmSlides::novoSlide()
{
    slideAtual = new CSlide;
    detalheAtual = new CImagemSlide;
    mostrarSlide(slideAtual);
}

void CfrmSlides::novoDetalhe()
{
    detalheAtual = new CImagemSlide;
    mostrarDetalhe(detalheAtual);
}

// Guards the save methods: false, with a message, while no presentation has a name. The fields are
// left untouched.
bool CfrmSlides::apresentacaoAberta()
{
    if (!nomeApresentacao.isEmpty())
        return true;
    // What was typed stays in the fields for after the opening.
    avisar(textoIdioma(QStringLiteral("Abra uma apresentação antes de gravar: um duplo clique na lista de apresentações "
                                      "(ou Novo para criar uma)."),
                       QStringLiteral("Open a presentation before saving: double-click it in the list of presentations "
                                      "(or New to make one).")));
    return false;
}

// Writes the file and refreshes the slide grid. The refresh happens even when writing failed,
// because the change is still in memory; only the success message depends on the result.
void CfrmSlides::salvar()
{
    if (!apresentacaoAberta())
        return;
    const bool gravou = gravarApresentacao();
    mostrarApresentacao();
    if (gravou)
        avisarSalvo(QStringLiteral("Slide"));
}

void CfrmSlides::salvarSlide()
{
    if (!apresentacaoAberta() || !slideAtual)
        return;
    // The limit counts UTF-8 bytes, not characters: 200 letters such as "ç" take 400 bytes, so 100
    // of them remain.
    slideAtual->titulo = campo(ui->txtSlideTitulo->text(), 200);
    QList<CSlide*>& lista = *apresentacao->slides;
    // The comparison is by pointer, so a slide already in the list is edited in place and only a
    // new one is inserted.
    if (!lista.contains(slideAtual)) {
        const int linha = ui->grdSlides->currentIndex().row();
        // A new slide goes in front of the selected one: with row 2 selected it becomes row 2 and
        // the old one moves to 3. Without a selection the row is -1 and the slide goes to the end.
        if (linha >= 0 && linha <= lista.size())
            lista.insert(linha, slideAtual);
        else
            lista.append(slideAtual);
    }
    salvar();
}

// Copies the fields into detalheAtual, adds it to the slide when it is new, and writes the file.
// Both a current slide and a current detail are needed; otherwise nothing is stored.
void CfrmSlides::salvarDetalhe()
{
    if (!apresentacaoAberta() || !detalheAtual || !slideAtual)
        return;
    CImagemSlide* d = detalheAtual;
    d->titulo = campo(ui->txtImgTitulo->text(), 200);
    d->caminho = campo(ui->txtImgCaminho->text(), 200);
    // An empty selection is stored as 0, which for the position is the entry "Above".
    d->posicaoTabela = ui->cmbImgPosTab->currentIndex() >= 0 ? ui->cmbImgPosTab->currentData().toInt() : 0;
    d->idRel = ui->cmbImgRelatorio->currentIndex() >= 0 ? ui->cmbImgRelatorio->currentData().toInt() : 0;
    d->x = ui->txtImgX->text().toDouble();
    d->y = ui->txtImgY->text().toDouble();
    d->w = ui->txtImgW->text().toInt();
    // Read as a decimal and cut to a whole number, so "12.9" gives 12; text that is no number
    // gives 0.
    d->h = static_cast<int>(ui->txtImgH->text().toDouble());
    if (!slideAtual->imagens->contains(d))
        slideAtual->imagens->append(d);
    // Calls gravarApresentacao rather than salvar because it is the detail grid, not the slide
    // grid, that has to be refreshed.
    const bool gravou = gravarApresentacao();
    mostrarDetalhes();
    if (gravou)
        avisarSalvo(QStringLiteral("Detalhe"));
}

// Removes the grid's current slide and writes the file at once, without asking. Does nothing while
// no presentation is open.
void CfrmSlides::excluirSlide()
{
    if (nomeApresentacao.isEmpty())
        return;
    const int linha = ui->grdSlides->currentIndex().row();
    QList<CSlide*>& lista = *apresentacao->slides;
    if (linha >= 0 && linha < lista.size())
        lista.removeAt(linha);
    // slideAtual must leave the removed slide: salvarSlide inserts a current slide that is not in
    // the list, which would bring the deleted one back.
    slideAtual = lista.isEmpty() ? new CSlide : lista.first();
    salvar();
}

// Removes the current row of the detail grid from the current slide and writes the file at once.
// gravarApresentacao reports a failure itself, so its result is not needed here.
void CfrmSlides::excluirDetalhe()
{
    if (nomeApresentacao.isEmpty() || !slideAtual)
        return;
    const int linha = ui->grdImagens->currentIndex().row();
    if (linha >= 0 && linha < slideAtual->imagens->size())
        slideAtual->imagens->removeAt(linha);
    gravarApresentacao();
    mostrarDetalhes();
}

namespace {
// Moves the entry of row r one place (-1 up, +1 down) inside the list; the row it ends in
// (r itself when there is no such row).
template <typename T>
int mover(QList<T*>& lista, int r, int passo)
{
    // A grid without a current row gives -1, which comes back unchanged and later selects no row.
    if (r < 0 || r >= lista.size())
        return r;
    // The target is held inside the list. With four entries, row 1 moved down ends in 2, while row
    // 0 moved up and row 3 moved down stay where they are.
    const int destino = qBound(0, r + passo, lista.size() - 1);
    lista.move(r, destino);
    return destino;
}
} // namespace

// Moves the current slide up and writes the new order. The row returned by mover goes to
// mostrarApresentacao so that the selection follows the slide and the move can be repeated.
void CfrmSlides::setAcima()
{
    if (nomeApresentacao.isEmpty())
        return;
    const int linha = mover(*apresentacao->slides, ui->grdSlides->currentIndex().row(), -1);
    gravarApresentacao();
    mostrarApresentacao(linha);
}

// The counterpart of setAcima, one place down; the last slide stays where it is.
void CfrmSlides::setAbaixo()
{
    if (nomeApresentacao.isEmpty())
        return;
    const int linha = mover(*apresentacao->slides, ui->grdSlides->currentIndex().row(), +1);
    gravarApresentacao();
    mostrarApresentacao(linha);
}

// Moves the current detail up inside its slide. The list changed is the one the grid's model
// reads, and mostrarDetalhes then selects the detail in its new row.
void CfrmSlides::setImageAcima()
{
    if (nomeApresentacao.isEmpty() || !slideAtual)
        return;
    const int linha = mover(*slideAtual->imagens, ui->grdImagens->currentIndex().row(), -1);
    gravarApresentacao();
    mostrarDetalhes(linha);
}

// The same for one place down.
void CfrmSlides::setImagemAbaixo()
{
    if (nomeApresentacao.isEmpty() || !slideAtual)
        return;
    const int linha = mover(*slideAtual->imagens, ui->grdImagens->currentIndex().row(), +1);
    gravarApresentacao();
    mostrarDetalhes(linha);
}

void CfrmSlides::contextMenuEvent(QPoint)
{
    // The sender is the grid that asked for the menu; a sender other than grdSlides, or none, gets
    // the detail actions.
    const bool slides = sender() && sender()->objectName() == QLatin1String("grdSlides");
    // Brings slideAtual and the detail grid in line with the current row before the menu opens.
    if (slides)
        selecionaSlide(ui->grdSlides->currentIndex());
    QMenu menu(this);
    QAction* acima = menu.addAction(textoIdioma(QStringLiteral("Acima"), QStringLiteral("Up")));
    QAction* abaixo = menu.addAction(textoIdioma(QStringLiteral("Abaixo"), QStringLiteral("Down")));
    QAction* excluir = menu.addAction(textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    connect(acima, SIGNAL(triggered()), this, slides ? SLOT(setAcima()) : SLOT(setImageAcima()));
    connect(abaixo, SIGNAL(triggered()), this, slides ? SLOT(setAbaixo()) : SLOT(setImagemAbaixo()));
    connect(excluir, SIGNAL(triggered()), this, slides ? SLOT(excluirSlide()) : SLOT(excluirDetalhe()));
    // exec waits until the menu closes, so the chosen slot runs while the local menu still exists.
    // The cursor gives the screen position exec expects, whereas the signal's point is relative to
    // the grid.
    menu.exec(QCursor::pos());
}
