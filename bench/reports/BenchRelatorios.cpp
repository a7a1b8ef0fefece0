// bench_relatorios: slice series and report pages on the sample study, through the real
// main window.
//
//  1. The default slice series (axiA_01 ... 08) of the window opened by "actionAddCorte":
//     "Atualizar quadro" then "Gerar", R rounds (default 5): minimum and median.
//     Goal: under 2 s.
//  2. The JPEG export of an A4 page (210 x 297, 2797 x 3956 pixels at 320 dpi) holding six
//     pictures of the series, R rounds: minimum and median. Goal: under 1 s.
//
// With a folder as second argument, the series window and the page editor on that page are
// photographed there (xwd per window, then PNG) and the exported page is kept as
// "pagina.jpg".
// The machine may be shared: compare the figures of one run, not across runs.
// Usage (under Xvfb): bench_relatorios [rounds] [folder for pictures]; the sample comes
// from tools/make-sample.sh.
#include "CControleExame.h"
#include "CParametros.h"
#include "CfrmEditor.h"
#include "JanelasRelatorios.h"
#include "PaginaRelatorio.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "VUXQuilm.h"
#include "frmCortes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class Respostas : public Perguntador
{
public:
    QString proximoArquivo;
    QMessageBox::StandardButton mensagem(QMessageBox::Icon, QWidget*, const QString&, const QString&,
                                         QMessageBox::StandardButtons botoes, QMessageBox::StandardButton) override
    {
        return botoes & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Yes;
    }
    QString arquivoSalvar(QWidget*, const QString&, const QString&, const QString&) override
    {
        return proximoArquivo;
    }
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fotografar(QWidget* janela, const QString& pasta, const QString& nome)
{
    janela->raise();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QString xwd = pasta + "/" + nome + ".xwd";
    QProcess::execute("xwd", {"-id", QString::number(janela->winId()), "-out", xwd});
    QProcess::execute("python3", {"/work/shots/xwd2png.py", xwd, pasta + "/" + nome + ".png"});
    QFile::remove(xwd);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString pastaFotos = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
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
    registrarJanelasRelatorios();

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

    // 1. The default series.
    janela->findChild<QAction*>("actionAddCorte")->trigger();
    frmCortes* cortes = janela->findChildren<frmCortes*>().last();
    std::vector<double> serie;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        emit cortes->ui->btnOk->pressed();
        emit cortes->ui->btnGerar->pressed();
        serie.push_back(t.nsecsElapsed() / 1e6);
    }
    const QStringList fotos = QDir(c->pastaProjeto).entryList({"axiA_*.jpg"}, QDir::Files, QDir::Name);
    std::printf("default slice series (%d pictures): min %8.1f ms  median %8.1f ms (goal under 2000 ms)\n",
                int(fotos.size()), *std::min_element(serie.begin(), serie.end()), mediana(serie));
    if (!pastaFotos.isEmpty()) {
        QDir().mkpath(pastaFotos);
        fotografar(cortes, pastaFotos, "frmCortes");
        fotografar(janela, pastaFotos, "principal_com_quadro");
    }

    // 2. An A4 page with six of the series' pictures, in two columns under a title.
    QString desenhos = "<Desenho><Tipo>7</Tipo><X>40</X><Y>70</Y><Texto>Paciente: =Nome</Texto>"
                       "<Cor>-1</Cor><Fonte>Sans</Fonte><TamanhoFonte>24</TamanhoFonte></Desenho>";
    for (int i = 0; i < 6 && i < fotos.size(); ++i) {
        const int x = 40 + (i % 2) * 400, y = 120 + (i / 2) * 360;
        desenhos += QString("<Desenho><Tipo>10</Tipo><X>%1</X><Y>%2</Y><X2>%3</X2><Y2>%4</Y2>"
                            "<Texto>[avulsas]/%5</Texto><EstiloImagem>A</EstiloImagem></Desenho>")
                        .arg(x)
                        .arg(y)
                        .arg(x + 360)
                        .arg(y + 340)
                        .arg(fotos.at(i));
    }
    const QString arquivoPagina = c->pastaProjeto + "/pagina.rel.xml";
    QFile xml(arquivoPagina);
    xml.open(QIODevice::WriteOnly);
    xml.write(("<?xml version=\"1.0\"?><Impressao><Nome>pagina</Nome><Largura>210</Largura><Altura>297</Altura>" +
               desenhos + "</Impressao>")
                  .toLatin1());
    xml.close();
    abrirJanelaRegistrada("frmEditor", janela, arquivoPagina);
    CfrmEditor* editor = janela->findChildren<CfrmEditor*>().last();
    std::vector<double> pagina;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        PaginaRelatorio::exportarJpg(editor->impressao(), base.path() + "/pagina.jpg");
        pagina.push_back(t.nsecsElapsed() / 1e6);
    }
    const QImage jpg(base.path() + "/pagina.jpg");
    std::printf("page JPEG %d x %d, six pictures: min %8.1f ms  median %8.1f ms (goal under 1000 ms)\n", jpg.width(),
                jpg.height(), *std::min_element(pagina.begin(), pagina.end()), mediana(pagina));
    if (!pastaFotos.isEmpty()) {
        editor->resize(1000, 900);
        editor->ui->scrZoom->setValue(50);
        fotografar(editor, pastaFotos, "frmEditor");
        jpg.scaled(700, 990, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(pastaFotos + "/pagina.png");
    }
    cortes->close();
    c->modificado = false;
    return 0;
}
