// bench_inicio: the start window over a data folder of many studies.
//
// Writes N studies (default 1000) into a private base folder: three in four with a project
// file and a 640 x 480 JPEG thumbnail in their picture folder, one in four a DICOM folder
// without project (one header-only file); the recent list holds the first 20. Then, with
// the start window built as the main window builds it, it measures from the moment each
// listing is asked for:
//   - recent tiles: all 20 tiles, then all their thumbnails;
//   - patient table (tab "Pacientes" over the data folder): first page (24 rows), all rows;
//   - gallery (the data folder's studies with a project): first page (24 tiles), all tiles;
// and, during each, the longest stall of the event loop (the largest gap between ticks of
// a 5 ms timer), which is what a user feels as a frozen window. Target: first page within
// 1000 ms, stalls well under 100 ms. Run under Xvfb or with QT_QPA_PLATFORM=offscreen.
//
// Usage: bench_inicio [studies] [runs]
#include "CBuildPST.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "CRecentesPST.h"
#include "CTarefaFundo.h"
#include "CfrmInicio.h"
#include "DicomMinimo.h"
#include "ui_CfrmInicio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

void escreverDicom(const QString& arquivo, const QByteArray& nome)
{
    escreverDicomMinimo(arquivo, {{0x0008, 0x0020, "DA", "20240105"},
                                  {0x0010, 0x0010, "PN", nome},
                                  {0x0010, 0x0020, "LO", "42"}});
}

// The longest gap between ticks of a 5 ms timer while `pronto` is false.
struct Medida
{
    double primeiraPagina = -1, tudo = -1, maiorParada = 0;
};

Medida medir(const std::function<void()>& pedir, const std::function<int()>& contagem, int pagina, int total,
             const std::function<bool()>& fim)
{
    Medida m;
    QElapsedTimer relogio, tique;
    QTimer batida;
    batida.setInterval(5);
    QObject::connect(&batida, &QTimer::timeout, [&] {
        m.maiorParada = std::max(m.maiorParada, tique.nsecsElapsed() / 1e6);
        tique.restart();
    });
    relogio.start();
    tique.start();
    batida.start();
    pedir();
    m.maiorParada = std::max(m.maiorParada, tique.nsecsElapsed() / 1e6);   // the request itself
    tique.restart();
    while (relogio.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int n = contagem();
        if (m.primeiraPagina < 0 && n >= std::min(pagina, total))
            m.primeiraPagina = relogio.nsecsElapsed() / 1e6;
        if (n >= total && fim()) {
            m.tudo = relogio.nsecsElapsed() / 1e6;
            break;
        }
    }
    batida.stop();
    return m;
}

void imprimir(const char* nome, const Medida& m)
{
    std::printf("%-34s first page %7.1f ms   all %7.1f ms   longest event-loop stall %6.1f ms\n", nome,
                m.primeiraPagina, m.tudo, m.maiorParada);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir base(QDir::tempPath() + "/tavuko-bench-inicio-XXXXXX");
    qputenv("TAVUKO_BASE", QFile::encodeName(base.path()));
    QApplication app(argc, argv);
    const int estudos = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    CParametros* p = CParametros::getInstancia();
    p->caminhoDicom = base.path() + "/DICOM";
    p->formatoData = "dd/MM/yyyy";
    const QString raiz = p->caminhoDicom + "/Clinica";
    QImage figura(640, 480, QImage::Format_RGB32);
    figura.fill(Qt::darkCyan);
    int comProjeto = 0;
    QStringList recentes;
    for (int i = 0; i < estudos; ++i) {
        const QString pasta = QStringLiteral("%1/Paciente %2").arg(raiz).arg(i, 4, 10, QChar('0'));
        QDir().mkpath(pasta);
        if (i % 4 == 3) {
            escreverDicom(pasta + "/IM0001.dcm", QByteArray("SOBRENOME^NOME") + QByteArray::number(i));
            continue;
        }
        CProjeto projeto;
        projeto.paciente = "Paciente " + QByteArray::number(i);
        projeto.dataAtend = "05/03/2024";
        projeto.indicacao = "Dr. Lima";
        CProjetoPST().salvarProjeto(pasta + "/paciente.cef", {}, {}, false, projeto);
        QDir().mkpath(pasta + "_imagens");
        figura.save(pasta + "_imagens/fs.jpg", "JPG", 85);
        ++comProjeto;
        if (recentes.size() < CRecentesPST::MAXIMO)
            recentes << pasta;
    }
    CBuildPST build;
    for (auto it = recentes.crbegin(); it != recentes.crend(); ++it)
        build.getRecentes()->adicionar(*it);
    std::printf("%d studies (%d with a project and thumbnail, %d DICOM only), %d runs\n", estudos, comProjeto,
                estudos - comProjeto, execucoes);

    for (int r = 0; r < execucoes; ++r) {
        std::printf("run %d\n", r + 1);
        CfrmInicio janela(nullptr);
        janela.show();
        QCoreApplication::processEvents();
        Ui_frmInicio* ui = janela.ui;
        auto icones = [&] {
            int n = 0;
            for (int i = 0; i < ui->lstRecentes->count(); ++i)
                n += !ui->lstRecentes->item(i)->icon().isNull();
            return n;
        };
        imprimir("recent tiles (20) with thumbnails",
                 medir([&] { janela.setRecentes(&build); }, icones, int(recentes.size()), int(recentes.size()),
                       [&] { return !janela.tarefaMiniaturas->emAndamento(); }));
        imprimir("patient table", medir([&] { ui->tabInicio->setCurrentWidget(ui->tabPaciente); },
                                        [&] { return ui->grdPacientes->rowCount(); }, 24, estudos,
                                        [&] { return !janela.tarefaTabela->emAndamento(); }));
        QString pasta = raiz;
        imprimir("gallery", medir([&] { janela.popularPastas(&pasta, ui->lstExemplos); },
                                  [&] { return ui->lstExemplos->count(); }, 24, comProjeto,
                                  [&] { return !janela.tarefaGaleria->emAndamento(); }));
    }
    return 0;
}
