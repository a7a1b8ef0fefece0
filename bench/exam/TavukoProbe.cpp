// tavuko-probe open PATH
// tavuko-probe eval PATH EVALUATION_ID
// tavuko-probe pacs-find | pacs-move | export-dicom | anonymize | export-mesh ... (SondaExportacao.cpp)
//
// Developer's probe: opens a study headless along the program's own opening path and
// prints what came out, one key=value per line (extent, spacing, origin, scalar type,
// voxel range, DICOM classification flags, wall time of the open and peak resident
// memory). Exit status 0 when the study opened; otherwise 1 with the reason on stderr.
// "eval" opens the saved study the same way and prints one "name=value unit" line per
// factor of the evaluation (report definition) with that id.
#include "AbrirComoOPrograma.h"
#include "SondaExportacao.h"
#include "CBuildPST.h"
#include "CCalculoCefalometrico.h"
#include "CFatores.h"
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
        bool tratado = false;
        const int r = executarSondaExportacao(QString::fromLocal8Bit(argv[1]), argumentos, tratado);
        if (tratado)
            return r;
    }
    if (!avaliar && (argc != 3 || QByteArray(argv[1]) != "open")) {
        std::fprintf(stderr, "usage: %s open PATH | eval PATH EVALUATION_ID | pacs-find AET@HOST:PORT NAME | "
                     "pacs-move AET@HOST:PORT STUDY_UID FOLDER | export-dicom STUDY FOLDER | anonymize STUDY FOLDER | "
                     "export-mesh STUDY OUT.stl|OUT.obj\n", argv[0]);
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
        for (const CRelatoriosDetalhe* item : *avaliacao->detalhes) {
            CFatores* f = controle->calculoCefalometrico()->definicaoFator(item->fator);
            if (!f)
                continue;
            const double valor = controle->calcularFator(f);
            std::printf("%s=%.3f%s\n", f->nomeTexto().toLocal8Bit().constData(), valor,
                        f->getUnidade(*f).toLocal8Bit().constData());
        }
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
