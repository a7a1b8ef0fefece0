// The outputs of the slide presentations window: the exchange files and the document
// exporter ("Gerar PPT", "Gerar PDF", "Imprimir", "Visualizar"), the presentation's video
// ("Gerar Video") and the viewer phases of its evaluations ("Gerar Viewer").
#include "CfrmSlides.h"

#include "ArquivosApresentacao.h"
#include "CAmbienteAtualizacao.h"
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CImagemSlide.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CProcessLauncher.h"
#include "CRelatoriosDetalhePST.h"
#include "CRelatoriosPST.h"
#include "CSlide.h"
#include "CSlidePST.h"
#include "DadosRelatorio.h"
#include "IEventListener.h"
#include "Perguntador.h"
#include "ImagemVista.h"
#include "ui_CfrmSlides.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>

#include <vtkRenderer.h>

#include <memory>

namespace {

// The evaluation of a detail: the catalogue's record, or an empty one (kind 0, no items,
// id 0) owned by `semRegistro` when no record has the id.
CRelatorios* avaliacaoDe(const CRelatoriosPST& relatorios, int id, std::unique_ptr<CRelatorios>& semRegistro)
{
    // The first record with the id wins, and the pointer returned still belongs to `relatorios`.
    // The caller must keep that catalogue alive while it uses the evaluation.
    for (CRelatorios* r : relatorios.registros)
        if (r->id == id)
            return r;
    // The empty record lives only as long as the caller's `semRegistro`, which the callers declare
    // anew for each detail. Its kind 0 is not the picture kind 1, so a detail whose evaluation is
    // gone ends up in the table branch, with no items, instead of stopping the output.
    semRegistro = std::make_unique<CRelatorios>();
    return semRegistro.get();
}

// Fills the fields that a picture and a table share; `tipo`, `caminho` and `tabela` are left for
// the caller, which knows the kind. `idRel` comes from the evaluation found, not from the detail:
// a detail that asks for id 7 when no record has it is exported with id 0.
DetalheApresentacao base(const CImagemSlide* d, const CRelatorios* avaliacao)
{
    DetalheApresentacao s;
    s.titulo = QString::fromUtf8(d->titulo);
    s.x = d->x;
    s.y = d->y;
    s.w = d->w;
    s.h = d->h;
    s.posicaoTabela = d->posicaoTabela;
    s.idRel = avaliacao->id;
    return s;
}

} // namespace

QString CfrmSlides::caminhoExportaDoc()
{
    return CAmbienteAtualizacao::pastaAplicacao() + QStringLiteral("/VUXExportaDoc.exe");
}

// Every output calls this before it writes a file, and stops when it returns false. `exame` is set
// even then, so only the return value tells whether to go on. The study stays owned by the main
// window's side, while `lida` belongs to the caller and is filled from the file on disk, so an
// output never works on the objects the editing tab holds.
bool CfrmSlides::prepararSaida(CControleExame*& exame, CSlidePST& lida, QString* nome)
{
    exame = CParametros::getInstancia()->controleExame;
    QListWidgetItem* item = ui->lstArqs->currentItem();
    // Nothing to make from: the user is told what is missing, not left with a silent button.
    if (!exame || !item) {
        // The causes are tested in the order the user must solve them: no study first, then an
        // empty list, then a list with nothing selected. Only one message is shown, so with no
        // study and no presentations the user hears about the study.
        const QString motivo =
            !exame ? textoIdioma(QStringLiteral("Abra um estudo para gerar a apresentação."),
                                 QStringLiteral("Open a study to make the presentation."))
            : ui->lstArqs->count() == 0
                ? textoIdioma(QStringLiteral("Não há apresentações. Crie uma em Arquivo › Cadastros › Apresentações."),
                              QStringLiteral("There are no presentations yet. Make one in File › Registries › "
                                             "Presentations."))
                : textoIdioma(QStringLiteral("Escolha uma apresentação na lista."),
                              QStringLiteral("Choose a presentation in the list."));
        Perguntador::atual()->informacao(this, windowTitle(), motivo);
        return false;
    }
    // Outputs are made only from a presentation that reads whole.
    if (!lida.abrir(item->text()) && !lida.problema.isEmpty()) {
        avisarDanificada(item->text(), lida.problema, false);
        return false;
    }
    if (nome)
        *nome = item->text();
    return true;
}

// The norms and factors come from the project data; without a study or its project data the table
// is still made, from the evaluation's items alone. The callers choose the layout: gerarDoc takes
// the column count from the detail's title and asks for the normal values, gerarPPT uses 2 columns
// without them.
QString CfrmSlides::textoTabela(CControleExame* exame, CRelatorios* avaliacao, int colunas, bool normais)
{
    CRelatoriosDetalhePST tabela(4, exame != nullptr);
    if (exame && exame->dadosProjeto) {
        tabela.normalidades = exame->dadosProjeto->getFatoresNormalidade();
        tabela.fatores = exame->dadosProjeto->getFatores();
    }
    tabela.itens = avaliacao->detalhes;
    return tabela.gerarTextoValores(colunas, normais);
}

// ---- document export ----

void CfrmSlides::imprimir() { gerarDoc("print"); }

void CfrmSlides::gerarPDF() { gerarDoc("pdf"); }

void CfrmSlides::visualizar() { gerarDoc("preview"); }

// Turns each slide read into an exchange entry, writes them all to "Relatorio.xml" and only then
// starts the exporter, with `tipo` as its mode. A picture or an XML file that cannot be written
// ends the run before the exporter starts, so it is not run on a half-made set.
void CfrmSlides::gerarDoc(const char* tipo)
{
    CControleExame* c = nullptr;
    CSlidePST lida;
    if (!prepararSaida(c, lida))
        return;
    CParametros* p = CParametros::getInstancia();
    CRelatoriosPST relatorios;
    // When this is off no view is captured: the entries name the pictures by evaluation id as if
    // already in the project folder, and nothing here checks that they exist.
    const bool capturar = ui->chkGerarNovamente->isChecked();
    QList<SlideApresentacao> saida;
    for (const CSlide* slide : *lida.slides) {
        SlideApresentacao s;
        s.titulo = QString::fromUtf8(slide->titulo);
        for (const CImagemSlide* d : *slide->imagens) {
            std::unique_ptr<CRelatorios> semRegistro;
            CRelatorios* avaliacao = avaliacaoDe(relatorios, d->idRel, semRegistro);
            DetalheApresentacao e = base(d, avaliacao);
            // Kind 1 is a picture; any other kind, the empty record's 0 included, is exported as a
            // table.
            if (avaliacao->tipo == 1) {
                e.tipo = DetalheApresentacao::Imagem;
                // The name depends only on the evaluation: id 12 gives "12.jpg" in the project
                // folder. Two details that show the same evaluation therefore share one file.
                e.caminho = QStringLiteral("%1/%2.jpg").arg(c->pastaProjeto).arg(avaliacao->id);
                if (capturar) {
                    // The evaluation must be applied first, because the capture below takes the
                    // view from the study as it then stands.
                    c->aplicarAvaliacao(avaliacao, true);
                    p->criarPasta(c->pastaProjeto);
                    // A picture that was not written (the user was told) stops the presentation.
                    if (!gravarImagemVista(*c, e.caminho, 0, 2))
                        return;
                }
            } else {
                e.tipo = DetalheApresentacao::Tabela;
                e.tabela = textoTabela(c, avaliacao, colunasDoTitulo(e.titulo), true);
            }
            s.detalhes.append(e);
        }
        saida.append(s);
    }
    p->criarPasta(c->pastaProjeto);
    const QString relatorio = c->pastaProjeto + QStringLiteral("/Relatorio.xml");
    if (!gravarArquivoTroca(relatorio, textoRelatorioXml(saida))) {
        avisar(textoIdioma(QStringLiteral("O arquivo %1 não foi gravado; o documento não foi gerado."),
                           QStringLiteral("The file %1 was not written; the document was not made."))
                   .arg(relatorio));
        return;
    }
    // The second copy is made for "pdf" alone; "print" and "preview" ignore the check box.
    if (qstrcmp(tipo, "pdf") == 0 && ui->chkGerarJson->isChecked()) {
        const QString ia = c->pastaProjeto + QStringLiteral("/RelatorioIA.xml");
        // QFile::copy does not overwrite an existing file, so the copy of an earlier run has to go
        // first. If the copy fails the user is told, and the document is made all the same.
        QFile::remove(ia);
        if (!QFile::copy(relatorio, ia))
            avisar(textoIdioma(QStringLiteral("O arquivo %1 não foi gravado."),
                               QStringLiteral("The file %1 was not written."))
                       .arg(ia));
    }
    iniciarExportador(QString::fromLatin1(tipo), c, true);
}

// Builds two results side by side from the same slides: `saida` for the XML and `completa` for the
// ".sld", whose details also carry the picture path or the table text. Both must be on disk before
// the exporter is started, and this mode does not wait for it.
void CfrmSlides::gerarPPT()
{
    // Tested before the display settings are touched, so a run without a study or a selection
    // leaves the view as it was.
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c || !ui->lstArqs->currentItem())
        return;
    // Switched off before the first capture, since the frames are taken from the views as they are
    // displayed.
    if (CPerfilExibicao* perfil = c->perfilExibicao) {
        perfil->regua = false;
        perfil->borda = false;
        perfil->numero = false;
        perfil->guias = false;
        perfil->legenda = false;
    }
    c->setMostrarPontos(false);
    CSlidePST completa;
    CRelatoriosPST relatorios;
    CSlidePST lida;
    if (!prepararSaida(c, lida))
        return;
    CParametros* p = CParametros::getInstancia();
    const bool capturar = ui->chkGerarNovamente->isChecked();
    QList<SlideApresentacao> saida;
    for (const CSlide* slide : *lida.slides) {
        SlideApresentacao s;
        s.titulo = QString::fromUtf8(slide->titulo);
        // A new slide is built instead of changing the one in `lida`: the id and title are copied
        // here, and each detail is duplicated below before its path or text is filled in.
        auto* copia = new CSlide;
        copia->id = slide->id;
        copia->titulo = slide->titulo;
        for (const CImagemSlide* d : *slide->imagens) {
            std::unique_ptr<CRelatorios> semRegistro;
            CRelatorios* avaliacao = avaliacaoDe(relatorios, d->idRel, semRegistro);
            auto* completo = new CImagemSlide(*d);
            DetalheApresentacao e = base(d, avaliacao);
            // The user's own picture has to be tested first: it has no evaluation, so its record
            // would be the empty one and it would fall through to the table. Its path is kept
            // relative to the project folder.
            if (d->idRel == 0 && !d->caminho.isEmpty()) {
                e.tipo = DetalheApresentacao::ImagemUsuario;
                e.caminho = c->pastaProjeto + QLatin1Char('/') + QString::fromUtf8(d->caminho);
            } else if (avaliacao->tipo == 1) {
                e.tipo = DetalheApresentacao::Imagem;
                // On the slide that bears the video title, picture evaluations point at the video
                // file and are not captured. The match is on the whole title, so a renamed slide
                // gets ordinary pictures.
                if (s.titulo == tituloSlideVideo()) {
                    e.caminho = caminhoVideoApresentacao(c->pastaProjeto);
                } else {
                    // A frame that was not written (the user was told) stops the presentation.
                    if (capturar && !capturarSerie(c, avaliacao)) {
                        // Neither object has been handed over at this point: the detail is not yet
                        // in the slide's list, nor the slide in `completa`. Each must be deleted
                        // here.
                        delete completo;
                        delete copia;
                        return;
                    }
                    e.caminho = QStringLiteral("%1/%2.jpg").arg(c->pastaProjeto).arg(avaliacao->id);
                }
                // The limit of 200 is applied to UTF-8 bytes, not to characters, and an accented
                // letter takes two: "São" counts as 4. Only the ".sld" record is limited; the XML
                // entry keeps the whole path.
                completo->caminho = CFases::cortar(e.caminho.toUtf8(), 200, true);
            } else {
                e.tipo = DetalheApresentacao::Tabela;
                e.tabela = textoTabela(c, avaliacao, 2, false);
                completo->texto = CFases::cortar(tabelaParaRegistro(e.tabela).toUtf8(), 504, true);
            }
            copia->imagens->append(completo);
            s.detalhes.append(e);
        }
        // Added only once its details are complete; from here on the slide is no longer deleted by
        // this method.
        completa.adicionar(copia);
        saida.append(s);
    }
    p->criarPasta(c->pastaProjeto);
    const QString xml = c->pastaProjeto + QStringLiteral("/Apresentacao.xml");
    // Both files are attempted before either result is looked at, so the message can name the one
    // that failed. When both fail it names the XML.
    const bool gravouXml = gravarArquivoTroca(xml, textoApresentacaoXml(saida));
    const bool gravouSld = completa.salvarArquivo(c->pastaProjeto + QStringLiteral("/Apresentacao"), false);
    if (!gravouXml || !gravouSld) {
        avisar(textoIdioma(QStringLiteral("O arquivo %1 não foi gravado; a apresentação não foi gerada."),
                           QStringLiteral("The file %1 was not written; the presentation was not made."))
                   .arg(gravouXml ? c->pastaProjeto + QStringLiteral("/Apresentacao.sld") : xml));
        return;
    }
    iniciarExportador(QStringLiteral("ppt"), c, false);
}

// Applies the evaluation, steps back `antes` slices and writes one frame per step up to `depois`
// after it. With 2 before and 3 after, k runs from -2 to 3 and gives 6 frames, the evaluation's
// own slice being k = 0.
bool CfrmSlides::capturarSerie(CControleExame* c, CRelatorios* avaliacao)
{
    bool gravada = true;
    const int vista = avaliacao->tipoImagem;
    const int antes = avaliacao->quadrosAntes;
    const int depois = avaliacao->quadrosDepois;
    // Stays null for a view outside 1 to 3 or when there is no set of slices; each use below is
    // guarded, and the frames are then taken without moving anything.
    CCorte2d* corte = (vista >= 1 && vista <= 3 && c->conjuntoCortes) ? c->conjuntoCortes->getCorte(vista) : nullptr;
    if (c->ouvinte)
        c->ouvinte->objetoSelecionado(4, vista);
    c->aplicarAvaliacao(avaliacao, true);
    if (c->ouvinte)
        c->ouvinte->objetoSelecionado(4, vista);
    if (corte)
        corte->moverCorte(-antes);
    // Remembers whether this call did the mirroring. A slice that was already mirrored is neither
    // toggled here nor turned back at the end, so the user's own setting survives.
    bool espelhou = false;
    if (corte && avaliacao->espelhar.startsWith('S') && !corte->isEspelhado()) {
        corte->espelhar();
        espelhou = true;
    }
    for (int k = -antes; k <= depois; ++k) {
        CParametros::getInstancia()->criarPasta(c->pastaProjeto);
        if (c->volume3d && c->volume3d->renderer) {
            // A view with no width or height has nothing to capture, so the 3-D view is rendered
            // first. The test is repeated for each frame.
            const int* tamanho = c->volume3d->renderer->GetSize();
            if (tamanho[0] == 0 || tamanho[1] == 0)
                c->renderizar3d();
        }
        const QString arquivo = caminhoImagemSerie(c->pastaProjeto, avaliacao->id, k, antes);
        // A frame that was not written (the user was told) ends the series.
        if (!gravarImagemVista(*c, arquivo, vista, 2)) {
            // Leaves the loop instead of returning, so that the mirroring is still undone below.
            gravada = false;
            break;
        }
        if (corte)
            corte->moverCorte(1);
    }
    if (espelhou)
        corte->espelhar();
    return gravada;
}

// Writes "paci.xml" before the program starts, so that it is there to be read; a failure is told
// but does not stop the export. The process is started detached and followed only by its `pid`, so
// ending the wait does not end the program.
void CfrmSlides::iniciarExportador(const QString& tipo, CControleExame* c, bool esperar)
{
    CParametros* p = CParametros::getInstancia();
    p->criarPasta(p->caminhoDados(QStringLiteral("Slide")));
    const QString paci = p->caminhoDados(QStringLiteral("Slide/paci.xml"));
    if (!gravarPaciXml(paci, false))
        avisar(textoIdioma(QStringLiteral("O arquivo %1 não foi gravado."), QStringLiteral("The file %1 was not written."))
                   .arg(paci));
    const QString programa = caminhoExportaDoc();
    // The arguments go by position: mode, examination folder, whether to open the result as "true"
    // or "false", and template name. It is `pastaExame` that is passed, although the exchange
    // files are written to `pastaProjeto`.
    const QStringList argumentos{tipo, c->pastaExame,
                                 ui->chkAbrirArq->isChecked() ? QStringLiteral("true") : QStringLiteral("false"),
                                 ui->cmbTemplate->currentText()};
    qint64 pid = 0;
    if (!CProcessLauncher::iniciarDestacado(programa, argumentos, QString(), &pid)) {
        avisar(textoIdioma(QStringLiteral("O exportador de documentos não pôde ser iniciado: %1"),
                           QStringLiteral("The document exporter could not be started: %1"))
                   .arg(programa));
        return;
    }
    if (!esperar)
        return;
    // The exporter runs on its own: the wait ends when it does, at the limit or when the user
    // stops waiting; a document still being made is left to finish.
    QProgressDialog progresso(textoIdioma(QStringLiteral("Gerando o documento..."),
                                          QStringLiteral("Making the document...")),
                              textoIdioma(QStringLiteral("Não esperar"), QStringLiteral("Do not wait")), 0, 0, this);
    progresso.setWindowTitle(QCoreApplication::applicationName());
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(500);
    QElapsedTimer relogio;
    relogio.start();
    // One second is taken off because a file system may keep times in whole seconds. A document
    // written at 10:00:05.8 may be stamped 10:00:05.0; with a start at 10:00:05.5 it would look
    // older than the run, but against 10:00:04.5 it counts.
    const QDateTime inicio = QDateTime::currentDateTime().addSecs(-1);
    while (CProcessLauncher::emExecucao(pid) && relogio.elapsed() < esperaExportadorMs && !progresso.wasCanceled()) {
        progresso.setValue(0);
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents returns as soon as no events are left, so without this pause the loop
        // would keep a processor busy.
        QThread::msleep(20);
    }
    // The progress box goes before anything else is said, so no box sits under it.
    progresso.reset();
    progresso.hide();
    // The document the exporter made is told by name.
    const QFileInfo documento(c->pastaProjeto + QStringLiteral("/Relatorio.pdf"));
    // The file is reported only if the exporter has ended and the date falls within this run. A
    // "Relatorio.pdf" left by an earlier run, or one still being written, is not announced.
    if (tipo == QLatin1String("pdf") && !CProcessLauncher::emExecucao(pid) && documento.exists()
        && documento.lastModified() >= inicio)
        avisar(textoIdioma(QStringLiteral("Arquivo gravado:\n%1"), QStringLiteral("File written:\n%1")).arg(documento.absoluteFilePath()));
}

// ---- video and viewer phases ----

void CfrmSlides::gerarVideo()
{
    // Collects the presentation's picture evaluations in slide order and has the study record them
    // in one go. `relatorios` must outlive the recording, because the study holds pointers to its
    // records until they are cleared.
    CControleExame* c = nullptr;
    CSlidePST lida;
    CRelatoriosPST relatorios;
    if (!prepararSaida(c, lida))
        return;
    CParametros::getInstancia()->criarPasta(c->pastaProjeto);
    // Whatever an earlier recording left is cleared first, so the video holds only this
    // presentation's evaluations.
    c->limparFiltrosVideo();
    c->limparAvaliacoesVideo();
    for (const CSlide* slide : *lida.slides)
        for (const CImagemSlide* d : *slide->imagens)
            for (CRelatorios* r : relatorios.registros)
                if (r->id == d->idRel) {
                    // Tables have no view to record and are passed over. The search ends at the
                    // first record with the id, whatever its kind.
                    if (r->tipo == 1)
                        c->adicionarAvaliacaoVideo(r);
                    break;
                }
    const QString video = caminhoVideoApresentacao(c->pastaProjeto);
    // The path is passed as bytes in the system's file name encoding. They belong to a temporary
    // that lasts only until this call returns.
    const bool gravou = c->gravarVideo(QFile::encodeName(video).constData(), 20, 92, 0, 180);
    // The recorder keeps pointers to the catalogue's records, which go with this run.
    c->limparAvaliacoesVideo();
    if (!gravou)
        avisar(textoIdioma(QStringLiteral("O vídeo %1 não foi gravado."), QStringLiteral("The video %1 was not written."))
                   .arg(video));
}

// Makes one phase named after the presentation, then one per picture evaluation, all directly
// under the same root. Tables and details whose evaluation is not in the catalogue make no phase.
void CfrmSlides::gerarViewer()
{
    CControleExame* c = nullptr;
    CSlidePST lida;
    QString nome;
    if (!prepararSaida(c, lida, &nome) || !c->dadosProjeto)
        return;
    // Batch mode spans all the phase making. There is no return between here and the line that
    // ends it; a new early exit would have to switch it off too.
    if (c->conjuntoCortes)
        c->conjuntoCortes->emLote = true;
    CFases* raiz = buscarFase(*c->dadosProjeto->getFases(), 8999);
    c->novaFase(nome, raiz);
    CRelatoriosPST relatorios;
    for (const CSlide* slide : *lida.slides) {
        for (int j = 0; j < slide->imagens->size(); ++j) {
            const CImagemSlide* d = slide->imagens->at(j);
            const CRelatorios* avaliacao = nullptr;
            for (const CRelatorios* r : relatorios.registros)
                if (r->id == d->idRel)
                    avaliacao = r;
            if (!avaliacao || avaliacao->tipo != 1)
                continue;
            // Only a slide's first detail carries the slide's title, joined to its own without a
            // separator: slide "Face " with details "A" and "B" gives "Face A" and "B". A detail
            // without a title uses the evaluation's name, which is read as Latin-1 while the
            // titles are UTF-8.
            QString titulo = j == 0 ? QString::fromUtf8(slide->titulo) : QString();
            titulo += QString::fromUtf8(d->titulo);
            if (d->titulo.isEmpty())
                titulo += QString::fromLatin1(avaliacao->nome);
            // The phase this call made, whatever numbers the plan holds.
            if (CFases* fase = c->novaFase(titulo, raiz)) {
                // The phase keeps the evaluation's id, not a pointer, so it stays valid after
                // `relatorios` is gone.
                fase->tipoElemento = 1;
                fase->elemento = avaliacao->id;
            }
        }
    }
    if (c->conjuntoCortes)
        c->conjuntoCortes->emLote = false;
    if (c->ouvinte)
        c->ouvinte->showMessage(textoIdioma(QStringLiteral("Gerado!"), QStringLiteral("Generated!")),
                                QStringLiteral("ltrGerado"), QString());
}
