// The study's video list (the "Vídeos" page of the evaluations tab): editing the
// definitions of "GravaVideo/", playing them one after the other on a timer that turns the
// 3-D camera, and recording each as "<project folder>/<name>.mp4" from the chosen pane's
// render window; and the help-video menu's links.
//
// A video turns fim - inicio in exactly frame rate x time steps, one per tick, and a
// recording writes one frame per step: a frame that renders slower than its tick makes the
// run longer, never the video shorter.
#include "VUXQuilm.h"

#include "CBuildPST.h"
#include "CFormBuilder.h"
#include "CControleExame.h"
#include "CGravaVideo.h"
#include "CGravaVideoPST.h"
#include "CParametros.h"
#include "CapturaImagem.h"
#include "GeracaoVideos.h"
#include "JanelaVideo.h"
#include "Perguntador.h"
#include "Ui_VUXQuilm.h"
#include "views/CVolume3d.h"
#include "vuxVideo.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <memory>

// The state of one run of the video list.
class CExecucaoVideos : public QObject
{
public:
    explicit CExecucaoVideos(QObject* pai) : QObject(pai) {}

    QTimer* timer = nullptr;
    QList<CGravaVideo*> definicoes;      // records of the project's video model (never freed)
    int indice = -1;                     // the definition now playing
    int passoAtual = 0;                  // steps made in the current video
    bool emVideo = false;                // a video was set up and still has steps to make
    bool gravar = false;
    PassosVideo passos;
    vtkRenderWindow* janelaFilmada = nullptr;
    std::unique_ptr<vuxVideo> gravador;  // the current recording
    QStringList gravados;                // the videos written in this run
    bool falhou = false;
};

namespace {

vtkRenderer* renderizador3d(CControleExame* c)
{
    return c && c->volume3d ? c->volume3d->renderer.GetPointer() : nullptr;
}

vtkCamera* camera3d(CControleExame* c)
{
    vtkRenderer* r = renderizador3d(c);
    return r ? r->GetActiveCamera() : nullptr;
}

} // namespace

bool VUXQuilm::videosEmExecucao() const
{
    return execucaoVideos && execucaoVideos->timer && (execucaoVideos->timer->isActive() || execucaoVideos->emVideo);
}

vtkRenderWindow* VUXQuilm::janelaDoVideo(int janela) const
{
    CFormBuilder* f = nullptr;
    switch (janela) {
    case JanelaVideo::Vista3d:
        return controleExame && controleExame->volume3d ? controleExame->volume3d->janela.GetPointer() : nullptr;
    case JanelaVideo::Axial: f = janelaAxial; break;
    case JanelaVideo::Sagital: f = janelaSagital; break;
    case JanelaVideo::Coronal: f = janelaCoronal; break;
    case JanelaVideo::Axial2: f = janelaAxial2; break;
    default: return nullptr;
    }
    return f ? f->janelaRender : nullptr;
}

void VUXQuilm::gerarVideos() { gerarVideos(true); }

void VUXQuilm::gerarVideos(bool gravar)
{
    CControleExame* c = controleExame;
    if (!c || !build)
        return;
    CParametros* p = CParametros::getInstancia();
    // Recording plays every stored definition (a double click left only one in the model).
    if (gravar)
        build->recarregarVideos();
    const QList<CGravaVideo*> definicoes = build->getVideos()->registros;
    // A time or frame rate that gives no steps is refused before anything runs.
    for (const CGravaVideo* d : definicoes) {
        const PassosVideo passos = calcularPassosVideo(*d, p->frameVideo);
        if (!passos.valido) {
            p->mostrarMensagem(passos.erro);
            return;
        }
    }
    if (!camera3d(c)) {
        p->mostrarMensagem(textoIdioma(QStringLiteral("O estudo não tem a vista 3D para filmar."),
                                       QStringLiteral("The study has no 3-D view to film.")));
        return;
    }
    // A run that is still going is stopped (its partial video dropped) and replaced.
    if (execucaoVideos) {
        if (execucaoVideos->gravador)
            execucaoVideos->gravador->cancelarQuadros();
        delete execucaoVideos;
    }
    execucaoVideos = new CExecucaoVideos(this);
    execucaoVideos->definicoes = definicoes;
    execucaoVideos->gravar = gravar;
    nomeVideoAtual.clear();
    janelaGravacao = 0;
    execucaoVideos->timer = new QTimer(execucaoVideos);
    execucaoVideos->timer->setTimerType(Qt::PreciseTimer);
    connect(execucaoVideos->timer, SIGNAL(timeout()), this, SLOT(timerGeraVideo()));
    execucaoVideos->timer->start(0);
}

void VUXQuilm::timerGeraVideo()
{
    CExecucaoVideos* x = execucaoVideos;
    CControleExame* c = controleExame;
    if (!x)
        return;
    vtkCamera* camera = camera3d(c);
    if (!camera) {
        // The study went away under the run.
        x->timer->stop();
        if (x->gravador)
            x->gravador->cancelarQuadros();
        x->gravador.reset();
        x->emVideo = false;
        return;
    }
    CParametros* p = CParametros::getInstancia();

    if (x->emVideo && x->passoAtual < x->passos.quadros) {
        const CGravaVideo* d = x->definicoes.at(x->indice);
        girarCameraVideo(camera, d->eixo, x->passos.passo, static_cast<int>(x->passoAtual * x->passos.passo));
        renderizador3d(c)->ResetCameraClippingRange();
        // A recording of the 3-D pane renders it once, as it grabs the frame.
        if (!x->gravador || x->janelaFilmada != janelaDoVideo(JanelaVideo::Vista3d))
            c->renderizar3d();
        ++x->passoAtual;
        if (x->gravador && !x->gravador->gravarQuadro()) {
            const QString arquivo = x->gravador->fileName;
            const QString motivo = x->gravador->erro;
            x->gravador->cancelarQuadros();
            x->gravador.reset();
            x->timer->stop();
            x->emVideo = false;
            x->falhou = true;
            avisarNaoGravado(arquivo, true, motivo);
            return;
        }
        if (x->passoAtual < x->passos.quadros)
            return;
    }

    // The current video is over (or none has started yet).
    x->timer->stop();
    if (x->emVideo && x->gravador) {
        // The encoder is waited for within its own limit; a file that is not there whole
        // afterwards is told and ends the run.
        const QString arquivo = x->gravador->fileName;
        const bool ok = x->gravador->terminarQuadros() && QFileInfo(arquivo).size() > 0;
        const QString motivo = x->gravador->erro;
        x->gravador.reset();
        if (!ok) {
            x->emVideo = false;
            x->falhou = true;
            avisarNaoGravado(arquivo, true, motivo);
            return;
        }
        x->gravados << arquivo;
    }
    x->emVideo = false;
    x->passoAtual = 0;
    ++x->indice;
    if (x->indice >= x->definicoes.size()) {
        // The run is over: the report program's next start films the window it is asked for.
        janelaGravacao = 0;
        if (x->gravar && !x->gravados.isEmpty())
            p->mostrarMensagem(textoIdioma(QStringLiteral("Vídeos gravados:\n"), QStringLiteral("Videos written:\n"))
                               + x->gravados.join(QLatin1Char('\n')));
        return;
    }

    CGravaVideo* d = x->definicoes.at(x->indice);
    if (vtkRenderWindow* janela = janelaDoVideo(d->janela))
        x->janelaFilmada = janela;
    d->complemento = complementoSemEspacos(d->complemento);
    nomeVideoAtual = nomeVideo(*d);
    selecionaAvaliacao(d->avaliacao);
    x->passos = calcularPassosVideo(*d, p->frameVideo);
    if (!x->passos.valido) {
        p->mostrarMensagem(x->passos.erro);
        return;
    }
    if (x->gravar) {
        p->criarPasta(c->pastaProjeto);
        const QString arquivo = QStringLiteral("%0/%1.mp4").arg(c->pastaProjeto, nomeVideoAtual);
        x->gravador = std::make_unique<vuxVideo>();
        x->gravador->SetFileName(QFile::encodeName(arquivo).constData());
        x->gravador->SetRenderWindow(x->janelaFilmada);
        x->gravador->SetFrameRate(p->frameVideo);
        if (!x->gravador->iniciarQuadros()) {
            const QString motivo = x->gravador->erro;
            x->gravador.reset();
            x->falhou = true;
            avisarNaoGravado(arquivo, true, motivo);
            return;
        }
    }
    // The first turn, at once.
    if (d->eixo != 0) {
        camera->Elevation(d->inicio);
        if (d->inicio % 90 == 0)
            camera->OrthogonalizeViewUp();
    } else {
        camera->Azimuth(d->inicio);
    }
    renderizador3d(c)->ResetCameraClippingRange();
    c->renderizar3d();
    x->emVideo = true;
    x->timer->start(x->passos.intervaloMs);
}

// ---- editing ----

void VUXQuilm::popularVideo(const CGravaVideo& d)
{
    ui->txtVideoId->setText(QString::number(d.id));
    ui->cmbVideoAvaliacao->setCurrentIndex(ui->cmbVideoAvaliacao->findData(d.avaliacao));
    ui->txtVideoNome->setText(d.nome);
    ui->txtVideoIni->setText(QString::number(d.inicio));
    ui->txtVideoFim->setText(QString::number(d.fim));
    ui->cmbVideoEixo->setCurrentIndex(d.eixo);
    ui->txtVideoTempo->setText(QString::number(d.tempo, 'g', 6));
    ui->cmbVideoJanela->setCurrentIndex(d.janela);
    ui->txtVideoComp->setText(d.complemento);
}

void VUXQuilm::novoVideo()
{
    CGravaVideo d;
    d.id = CGravaVideoPST().proximoId();
    popularVideo(d);
}

void VUXQuilm::salvarVideo()
{
    const QLocale c = QLocale::c();
    CGravaVideo d;
    d.id = c.toInt(ui->txtVideoId->text().trimmed());
    d.nome = ui->txtVideoNome->text();
    d.avaliacao = ui->cmbVideoAvaliacao->currentData().toInt();
    QString inicio = ui->txtVideoIni->text().trimmed();
    inicio.replace(QLatin1Char(','), QLatin1Char('.'));
    d.inicio = static_cast<qint32>(c.toDouble(inicio));
    d.fim = c.toInt(ui->txtVideoFim->text().trimmed());
    d.eixo = ui->cmbVideoEixo->currentIndex();
    d.tempo = c.toInt(ui->txtVideoTempo->text().trimmed());
    d.janela = ui->cmbVideoJanela->currentIndex();
    d.complemento = ui->txtVideoComp->text();
    CGravaVideoPST catalogo;
    if (!catalogo.salvarArquivo(QStringLiteral("%1.gvd").arg(d.id), d))
        avisarNaoGravado(CParametros::getInstancia()->caminhoDados(QStringLiteral("GravaVideo/%1.gvd").arg(d.id)));
    popularVideo(d);
    carregarVideos();
}

void VUXQuilm::excluirVideo()
{
    const QModelIndex atual = ui->grdVideos->currentIndex();
    if (!atual.isValid() || !ui->grdVideos->model())
        return;
    const QString id = ui->grdVideos->model()->index(atual.row(), 0).data().toString();
    if (Perguntador::atual()->pergunta(this, QGuiApplication::applicationDisplayName(),
                                       textoIdioma(QStringLiteral("Excluir video?\n"), QStringLiteral("Delete video?\n")),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    QFile::remove(CParametros::getInstancia()->caminhoDados(QStringLiteral("GravaVideo/%0.gvd").arg(id)));
    carregarVideos();
}

void VUXQuilm::carregarVideos()
{
    QAbstractItemModel* antigo = ui->grdVideos->model();
    ui->grdVideos->setModel(new CGravaVideoPST(this));
    if (antigo && antigo->parent() == this)
        antigo->deleteLater();
    ui->grdVideos->resizeColumnsToContents();
}

void VUXQuilm::grdVideoClick(const QModelIndex& indice)
{
    if (!indice.isValid() || !indice.model())
        return;
    const int id = indice.model()->index(indice.row(), 0).data().toInt();
    CGravaVideoPST catalogo;
    // A definition whose file has vanished leaves the form as it is.
    if (const CGravaVideo* d = buscarPorId(&catalogo, id))
        popularVideo(*d);
}

void VUXQuilm::grdVideoDuploClick(const QModelIndex& indice)
{
    if (!controleExame || !build || !indice.isValid() || !indice.model())
        return;
    const QString id = indice.model()->index(indice.row(), 0).data().toString();
    build->getVideos()->listar(id);
    gerarVideos(false);
}

// ---- help videos ----

void VUXQuilm::abreLinkVideo()
{
    auto* acao = qobject_cast<QAction*>(sender());
    if (acao && !acao->text().isEmpty())
        abrirEndereco()(QUrl(acao->data().toString()));
}
