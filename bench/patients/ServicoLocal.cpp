// tavuko-servico-local: the clinic server and the cloud service on this machine, for trying
// the start window's clinic and cloud tabs and the case manager without the maker's servers.
//
//   tavuko-servico-local [--estudo FOLDER] [--ocioso SECONDS]
//
// It listens on 127.0.0.1 (a free port, printed) with the local test server the tests use,
// answers the REST forms of both services with three sample cases (ServicoLocalRotas.h says
// how), and prints the settings that point the program at it. With --estudo the files of
// FOLDER (a study's project folder: Volume.dvux, Paciente.cef, ...; for a DICOM folder, the
// project folder "<FOLDER>_imagens" beside it when that holds the volume) are what every
// case downloads. Only the regular files of that folder are served (a link in it is not);
// a request whose header section passes 64 KB is answered 431 and closed, and a connection
// idle for 30 seconds (or SECONDS) is closed. Each request is printed on a line, escaped and
// without the password of a clinic login. Ctrl+C ends it.
#include "ServicoLocalRotas.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // The sample pictures are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString estudo;
    double ocioso = 30;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        bool valido = i + 1 < args.size();
        if (valido && args.at(i) == QLatin1String("--estudo")) {
            estudo = QDir(args.at(++i)).absolutePath();
        } else if (valido && args.at(i) == QLatin1String("--ocioso")) {
            ocioso = args.at(++i).toDouble(&valido);
            valido = valido && ocioso > 0 && ocioso <= 86400;
        } else {
            valido = false;
        }
        if (!valido) {
            std::fprintf(stderr, "usage: tavuko-servico-local [--estudo FOLDER] [--ocioso SECONDS]\n");
            return 2;
        }
    }
    if (!estudo.isEmpty() && !QFileInfo(estudo).isDir()) {
        std::fprintf(stderr, "%s: not a folder\n", qPrintable(estudo));
        return 2;
    }
    estudo = ServicoLocalRotas::pastaDoEstudo(estudo);

    TestHttpServer servidor;
    TestHttpServer::Limites limites;
    limites.cabecalho = 64 * 1024;
    limites.ociosoMs = int(ocioso * 1000);
    servidor.limites(limites);
    const QString base = servidor.base();
    TestHttpServer* s = &servidor;
    const TestHttpServer::Tratador rotas = ServicoLocalRotas::rotas(base, estudo, true);
    servidor.tratador([s, rotas](const TestHttpServer::Pedido& p) {
        s->limparPedidos();   // a long session keeps no history
        return rotas(p);
    });

    QTextStream saida(stdout);
    saida << "Clinic server and cloud service on " << base << "\n"
          << "Sample cases: 1001 Ana Souza, 1002 Bruno Teixeira, 1003 Carla Mendes"
          << (estudo.isEmpty() ? QString() : QStringLiteral(" (files from %1)").arg(estudo)) << "\n";
    if (!estudo.isEmpty() && ServicoLocalRotas::pastaDoEstudo(estudo) == estudo
        && !QDir(estudo).entryList(QDir::Files).contains(QStringLiteral("Volume.dvux"), Qt::CaseInsensitive))
        saida << "Note: " << estudo
              << " holds no Volume.dvux: the cases download, but there is no volume to open.\n"
                 "  Open the study in Tavuko and pack it once (File > Save As... > Save as tZip...): its\n"
                 "  project folder then holds the volume.\n";
    saida << "\n"
          << "Point the program at it: in \"Tavuko.ini\" of the base folder ($TAVUKO_BASE), group [Config]:\n"
          << "  hostDados=" << base << "\n"
          << "  hostNuvem=" << base << "/nuvem\n"
          << "  hostArmazenamento=" << base << "/blob\n"
          << "Start window, clinic: app name " << base << " (any user and password).\n"
          << "Start window, cloud:  app name tavucloud (any e-mail and password).\n"
          << "Ctrl+C ends the service.\n";
    saida.flush();
    return app.exec();
}
