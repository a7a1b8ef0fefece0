// bench_saidas: what leaving the workstation costs on the sample study, through the real
// main window.
//
//  1. "Salvar como DICOM Multi-Files" (the scene's first element, tags copied, inverted) of
//     the sample's 108 slices into a new folder, against a plain `cp -r` of the sample's
//     files, the two alternating in one run (R rounds, default 5): minimum and median of
//     each and the ratio of the medians. Goal: under 3 x the copy. Two export figures: the
//     whole command (menu to message, the options dialog shown and its Ok pressed at once by
//     the bench) and the wait after Ok (the volume resliced, the files written, the message);
//     showing a dialog costs the X server's time, which a loaded machine stretches.
//  2. A 360 degree video of the study's video list (12 s at 30 frames per second, 360
//     frames) recorded from the 3-D pane at 640 x 480: the time the recording took against
//     the video's own 12 s, and ffmpeg alone encoding the same frames. Goal: at least 2 x real time.
//
// The machine may be shared: compare the figures of one run, not across runs.
// Usage (under Xvfb): bench_saidas [rounds] [video seconds, 12 by default]; the sample comes
// from tools/make-sample.sh.
#include "CControleExame.h"
#include "CGravaVideo.h"
#include "CGravaVideoPST.h"
#include "CFormBuilder.h"
#include "CParametros.h"
#include "Perguntador.h"
#include "Ui_VUXQuilm.h"
#include "VUXQuilm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

// Answers every question: the folder of the next export, OK everywhere else.
class Respostas : public Perguntador
{
public:
    QString proximaPasta;
    QStringList avisos;
    QMessageBox::StandardButton mensagem(QMessageBox::Icon, QWidget*, const QString&, const QString& texto,
                                         QMessageBox::StandardButtons botoes, QMessageBox::StandardButton) override
    {
        avisos << texto;
        return botoes & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Yes;
    }
    QString pasta(QWidget*, const QString&, const QString&) override { return proximaPasta; }
};

// Presses "Ok" of the next modal dialog.
// Presses the Ok of the next modal dialog as soon as it is shown; `ok` is started then.
void aceitarProximoModal(QElapsedTimer* ok = nullptr)
{
    QTimer::singleShot(0, [ok] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            aceitarProximoModal(ok);
            return;
        }
        if (ok)
            ok->start();
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Ok"))
                emit b->pressed();
    });
}

// User and system time of this process and its threads so far.
double segundosProcessador()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_utime.tv_sec + uso.ru_stime.tv_sec + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int segundosVideo = argc > 2 ? std::max(1, atoi(argv[2])) : 12;
    const QByteArray baseUsuario = qgetenv("TAVUKO_BASE").isEmpty()
                                       ? QDir::homePath().toLocal8Bit() + "/.local/share/tavuko"
                                       : qgetenv("TAVUKO_BASE");
    const QString amostra = QFile::decodeName(baseUsuario) + "/samples/Cranium";
    if (!QFileInfo::exists(amostra + "/IM0108.dcm")) {
        std::fprintf(stderr, "sample study not found at %s (make sample)\n", qPrintable(amostra));
        return 1;
    }

    QTemporaryDir base;
    CParametros* p = CParametros::getInstancia();
    p->pastaDados = base.path() + "/dados/";
    p->pastaBase = base.path();
    p->arquivoIni = base.path() + "/Tavuko.ini";
    p->nomeArquivos = "Tavuko";
    p->idioma = "en";
    QDir().mkpath(p->pastaDados + "filtros");
    p->gravarValor("tryDownload", "N", false);
    p->gravarValor("NaoFechar", "S", false);
    p->gravarValor("MostraCompactar", "N", false);
    Respostas respostas;
    Perguntador::instalar(&respostas);
    VUXQuilm::reiniciarPrograma() = [] {};

    // The study is a copy, so that the project files land beside it and not in the sample.
    const QString estudo = base.path() + "/Cranium";
    QProcess::execute("cp", {"-r", amostra, estudo});
    auto* janela = new VUXQuilm();
    janela->resize(1600, 1000);
    janela->show();
    janela->abrirG(estudo);
    CControleExame* c = janela->controleExame;
    if (!c) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(estudo));
        return 1;
    }
    app.processEvents();

    // 1. The series export against the copy, alternating.
    std::vector<double> exportacao, aposOk, copia;
    QAction* acao = janela->findChild<QAction*>("actionSalvar_como_DICOM_Multi_Files");
    for (int i = 0; i < rodadas; ++i) {
        respostas.proximaPasta = base.path() + QStringLiteral("/serie%1").arg(i);
        QDir().mkpath(respostas.proximaPasta);
        respostas.avisos.clear();
        // What the previous round left for the event loop (its message, the panes' repaints)
        // is done before the clock starts.
        for (int k = 0; k < 5; ++k)
            app.processEvents(QEventLoop::AllEvents, 50);
        QElapsedTimer desdeOk;
        aceitarProximoModal(&desdeOk);
        QElapsedTimer t;
        t.start();
        acao->trigger();
        exportacao.push_back(t.nsecsElapsed() / 1e6);
        aposOk.push_back(desdeOk.nsecsElapsed() / 1e6);
        if (respostas.avisos.isEmpty() || !respostas.avisos.last().startsWith("DICOM series written: 108 files")) {
            std::fprintf(stderr, "the export did not write the series: %s\n", qPrintable(respostas.avisos.join(" | ")));
            return 1;
        }
        t.restart();
        QProcess::execute("cp", {"-r", amostra, base.path() + QStringLiteral("/copia%1").arg(i)});
        copia.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("DICOM series of 108 slices from the menu: min %8.1f ms  median %8.1f ms\n",
                *std::min_element(exportacao.begin(), exportacao.end()), mediana(exportacao));
    std::printf("  of it after the dialog's Ok:              min %8.1f ms  median %8.1f ms\n",
                *std::min_element(aposOk.begin(), aposOk.end()), mediana(aposOk));
    std::printf("cp -r of the same 108 files:              min %8.1f ms  median %8.1f ms\n",
                *std::min_element(copia.begin(), copia.end()), mediana(copia));
    std::printf("ratio of the medians: %.2f x whole command, %.2f x after Ok (goal under 3 x)\n",
                mediana(exportacao) / mediana(copia), mediana(aposOk) / mediana(copia));

    // 2. A 360 degree video at 640 x 480.
    if (janela->janela3d && janela->janela3d->janelaVTK) {
        janela->setDisposicao(0);
        janela->janela3d->janelaVTK->setFixedSize(640, 480);
        app.processEvents();
    }
    p->frameVideo = 30;
    QDir(p->caminhoDados("GravaVideo")).removeRecursively();
    CGravaVideo d;
    d.id = 1;
    d.nome = "360";
    d.avaliacao = 0;
    d.inicio = 0;
    d.fim = 360;
    d.tempo = segundosVideo;
    d.complemento = "giro";
    CGravaVideoPST().salvarArquivo("1.gvd", d);
    respostas.avisos.clear();
    QElapsedTimer t;
    const double cpuAntes = segundosProcessador();
    t.start();
    emit janela->ui->btnVideoGerar->pressed();
    while (janela->videosEmExecucao())
        app.processEvents(QEventLoop::AllEvents, 5);
    const double segundos = t.nsecsElapsed() / 1e9;
    const double cpu = segundosProcessador() - cpuAntes;
    const QString video = c->pastaProjeto + "/0giro.mp4";
    QProcess sonda;
    sonda.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height,nb_frames",
                            "-of", "csv=p=0", video});
    sonda.waitForFinished(60000);
    std::printf("360 degree video, %d s at 30 fps (width,height,frames %s): recorded in %.2f s = %.2f x real time "
                "(goal: under 0.5, i.e. at least 2 x real time), %.1f ms a frame\n",
                segundosVideo, qPrintable(QString::fromLatin1(sonda.readAllStandardOutput()).trimmed()), segundos,
                segundos / segundosVideo, 1000.0 * segundos / (30.0 * segundosVideo));
    // The processor time of this process (the ray caster's threads included) per frame: what
    // real time would ask of the machine, 30 frames of it each second.
    std::printf("  processor time of the recording: %.1f ms a frame = %.1f cores busy for real time (this machine has %d)\n",
                1000.0 * cpu / (30.0 * segundosVideo), 30.0 * cpu / (30.0 * segundosVideo),
                QThread::idealThreadCount());
    if (!QFileInfo::exists(video))
        std::fprintf(stderr, "no video: %s\n", qPrintable(respostas.avisos.join(" | ")));
    // The yardstick: ffmpeg alone encoding the same frames (decoded from the video into raw
    // RGB first, not timed) with the program's encoder settings.
    if (QFileInfo::exists(video)) {
        const QString bruto = QDir::temp().filePath("bench-saidas-quadros.rgb");
        QProcess decodificar;
        decodificar.start("ffmpeg", {"-y", "-loglevel", "error", "-i", video, "-f", "rawvideo", "-pix_fmt", "rgb24", bruto});
        decodificar.waitForFinished(600000);
        QElapsedTimer so;
        so.start();
        QProcess codificar;
        codificar.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "640x480",
                                   "-r", "30", "-i", bruto, "-vf", "vflip,scale=trunc(iw/2)*2:trunc(ih/2)*2", "-c:v",
                                   "mpeg4", "-q:v", "3", "-pix_fmt", "yuv420p", "-f", "mp4",
                                   QDir::temp().filePath("bench-saidas-so-ffmpeg.mp4")});
        codificar.waitForFinished(600000);
        const double segundosSo = so.nsecsElapsed() / 1e9;
        std::printf("  ffmpeg alone on the same frames: %.2f s = %.1f x real time; the recording takes %.1f x that; "
                    "recording speed %.2f x real time (goal: at least 2)\n",
                    segundosSo, segundosVideo / std::max(segundosSo, 1e-3), segundos / std::max(segundosSo, 1e-3),
                    segundosVideo / segundos);
        QFile::remove(bruto);
        QFile::remove(QDir::temp().filePath("bench-saidas-so-ffmpeg.mp4"));
    }

    janela->controleExame->modificado = false;
    Perguntador::instalar(nullptr);
    return 0;
}
