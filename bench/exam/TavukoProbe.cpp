// tavuko-probe open PATH
// tavuko-probe eval PATH EVALUATION_ID
// tavuko-probe panoramic STUDY PREFIX --arch X1,Y1,X2,Y2,... --z Z (SondaPanoramica.cpp)
// tavuko-probe pacs-find | pacs-move | export-dicom | anonymize | export-mesh | fetch ... (SondaExportacao.cpp)
//
// Developer's probe: opens a study headless along the program's own opening path and
// prints what came out, one key=value per line (extent, spacing, origin, scalar type,
// voxel range, DICOM classification flags, wall time of the open and peak resident
// memory). Exit status 0 when the study opened; otherwise 1 with the reason on stderr.
// "eval" opens the saved study the same way, makes the curve elements of the plan's phases
// (as the main window does after an open) and prints one "name=value unit" line per factor
// of the evaluation (report definition) with that id, "name=not computed" for a factor
// that a missing landmark or plane keeps from a value, and "name=x=.. y=.. z=.." for a
// landmark row.
#include "AbrirComoOPrograma.h"
#include "SondaExportacao.h"
#include "SondaPanoramica.h"
#include "CBuildPST.h"
#include "CCalculoCefalometrico.h"
#include "AdaptadorExamePST.h"
#include "CFatores.h"
#include "CPonto3d.h"
#include "CPontos.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosPST.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const bool avaliar = argc == 4 && QByteArray(argv[1]) == "eval";
    const bool outro = argc >= 2 && QByteArray(argv[1]) != "eval" && QByteArray(argv[1]) != "open";
    if (outro) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QApplication app(argc, argv);
        sonda::prepararAmbiente(argv[0]);
        QStringList argumentos;
        for (int i = 2; i < argc; ++i)
            argumentos << QFile::decodeName(argv[i]);
        if (QByteArray(argv[1]) == "panoramic")
            return executarSondaPanoramica(argumentos);
        bool tratado = false;
        const int r = executarSondaExportacao(QString::fromLocal8Bit(argv[1]), argumentos, tratado);
        if (tratado)
            return r;
    }
    if (!avaliar && (argc != 3 || QByteArray(argv[1]) != "open")) {
        std::fprintf(stderr, "usage: %s open PATH | eval PATH EVALUATION_ID | pacs-find AET@HOST:PORT NAME | "
                     "pacs-move AET@HOST:PORT STUDY_UID FOLDER | export-dicom STUDY FOLDER | anonymize STUDY FOLDER | "
                     "export-mesh STUDY OUT.stl|OUT.obj | fetch URL FILE | "
                     "panoramic STUDY PREFIX --arch X1,Y1,X2,Y2,... --z Z\n",
                     argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings are not the probe's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    sonda::prepararAmbiente(argv[0]);

    const QString caminho = QFile::decodeName(argv[2]);
    if (!QFileInfo::exists(caminho)) {
        std::fprintf(stderr, "%s: no such file or folder\n", argv[2]);
        return 1;
    }
    // Library messages would drown the one-line reason: the error stream is quiet while the
    // study opens.
    std::fflush(stderr);
    const int errOriginal = ::dup(2);
    const int nulo = ::open("/dev/null", O_WRONLY);
    ::dup2(nulo, 2);
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    auto controle = sonda::abrir(caminho, &erro);
    const qint64 ms = relogio.elapsed();
    std::fflush(stderr);
    ::dup2(errOriginal, 2);
    ::close(nulo);
    ::close(errOriginal);
    if (!controle) {
        std::fprintf(stderr, "%s\n", erro.simplified().toLocal8Bit().constData());
        return 1;
    }
    if (avaliar) {
        const int id = QByteArray(argv[3]).toInt();
        CRelatorios* avaliacao = nullptr;
        for (CRelatorios* r : controle->dadosProjeto->getRelatorios()->registros)
            if (r->id == id)
                avaliacao = r;
        if (!avaliacao) {
            std::fprintf(stderr, "no evaluation with id %d\n", id);
            return 1;
        }
        sonda::criarElementosDoPlano(controle.get());
        CCalculoCefalometrico* calculo = controle->calculoCefalometrico();
        // The computations print their own problem lines on the standard output: they are
        // not the probe's output, so it goes to /dev/null while they run.
        QStringList linhas;
        std::fflush(stdout);
        const int outOriginal = ::dup(1);
        const int semSaida = ::open("/dev/null", O_WRONLY);
        ::dup2(semSaida, 1);
        for (const CRelatoriosDetalhe* item : *avaliacao->detalhes) {
            if (item->fator == 0 && item->mostraNomePonto) {
                const CPontos* p = calculo->definicaoPonto(item->ponto);
                CPonto3d pos;
                const QString nome = p ? p->nomeTexto() : QString::number(item->ponto);
                if (controle->adaptadorPST()->posicaoPonto(item->ponto, &pos))
                    linhas << QString::asprintf("=x=%.3f y=%.3f z=%.3f", pos.x, pos.y, pos.z).prepend(nome);
                else
                    linhas << nome + QStringLiteral("=not marked");
                continue;
            }
            CFatores* f = calculo->definicaoFator(item->fator);
            if (!f)
                continue;
            bool calculado = false;
            const double valor = controle->calcularFator(f, &calculado);
            if (!calculado)
                linhas << f->nomeTexto() + QStringLiteral("=not computed");
            else
                linhas << f->nomeTexto() + QString::asprintf("=%.3f", valor) + calculo->unidadeFator(*f);
        }
        std::fflush(stdout);
        ::dup2(outOriginal, 1);
        ::close(semSaida);
        ::close(outOriginal);
        for (const QString& l : linhas)
            std::printf("%s\n", l.toLocal8Bit().constData());
        return 0;
    }
    vtkImageData* v = controle->imagem;
    int e[6];
    v->GetExtent(e);
    const double* s = v->GetSpacing();
    const double* o = v->GetOrigin();
    double r[2] = {0, 0};
    if (vtkDataArray* escalares = v->GetPointData()->GetScalars())
        escalares->GetRange(r, 0);
    std::printf("extent=%d %d %d %d %d %d\n", e[0], e[1], e[2], e[3], e[4], e[5]);
    std::printf("spacing=%.17g %.17g %.17g\n", s[0], s[1], s[2]);
    std::printf("origin=%.17g %.17g %.17g\n", o[0], o[1], o[2]);
    std::printf("scalar=%s\n", v->GetScalarTypeAsString());
    std::printf("range=%.17g %.17g\n", r[0], r[1]);
    std::printf("flags=%s\n", sonda::classificacao(caminho).toLocal8Bit().constData());
    std::printf("open_ms=%lld\n", static_cast<long long>(ms));
    std::printf("peak_rss_mb=%.1f\n", sonda::picoRssMb());
    return 0;
}
