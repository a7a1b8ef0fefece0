// The report program and the document exporter that the main window and the slide window
// start from the application folder ("TavuReport.exe", "VUXExportaDoc.exe": one program
// under two names, told apart by the name it was started as). They read the same base and
// data folders as the main program ($TAVUKO_BASE or the user's data folder).
#include "CAplicacao3d.h"
#include "CInicio.h"
#include "CParametros.h"
#include "CodecNomesArquivo.h"
#include "JanelasAFrente.h"
#include "ProgramaRelatorio.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    instalarCodecNomesArquivo();
    const QString nome = QFileInfo(QFile::decodeName(argc > 0 ? argv[0] : "")).fileName().toLower();
    auto aplicacao = std::make_unique<CAplicacao3d>(argc, argv);
    CInicio::definirIdentidade();
    // Its print dialog and preview answer a command given in the main window.
    trazerJanelasAFrente(aplicacao.get());
    CParametros* parametros = CParametros::getInstancia();
    parametros->nomeArquivos = QStringLiteral("Tavuko");
    // The settings only: the arguments are this program's request, not a study to open.
    parametros->carregarIni((parametros->nomeArquivos + QStringLiteral(".ini")).toLatin1(),
                            {QCoreApplication::applicationFilePath()});

    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    QStringList saida;
    QString erro;
    const int codigo = nome.startsWith(QLatin1String("vuxexportadoc"))
                           ? ProgramaRelatorio::executarExportador(argumentos, &saida, &erro)
                           : ProgramaRelatorio::executarRelatorio(argumentos, &saida, &erro);
    QTextStream out(stdout);
    for (const QString& linha : saida)
        out << linha << '\n';
    out.flush();
    if (codigo != 0)
        QTextStream(stderr) << erro << '\n';
    return codigo;
}
