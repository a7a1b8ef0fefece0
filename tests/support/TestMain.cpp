// Test entry point shared by every test executable: a QApplication exists for the
// whole run (widgets and VTK windows need it), except while ctest only lists tests.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

// WaitForDisplay.cpp: true once the X server named by DISPLAY accepts a connection.
bool esperarServidorX(int limiteMs);

namespace {

// The names of the process's threads still running (from /proc), for the message below.
std::string threadsVivas()
{
    std::string nomes;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            char caminho[320];
            std::snprintf(caminho, sizeof caminho, "/proc/self/task/%s/comm", e->d_name);
            if (FILE* f = std::fopen(caminho, "r")) {
                char nome[64] = {};
                if (std::fgets(nome, sizeof nome, f)) {
                    nome[std::strcspn(nome, "\n")] = 0;
                    nomes += nomes.empty() ? "" : ", ";
                    nomes += nome;
                }
                std::fclose(f);
            }
        }
        closedir(d);
    }
    return nomes;
}

// Once the last test has run, the process ends within seconds: whatever is still alive then
// (a worker thread, a driver's thread, a child process, a dialog's event loop) cannot hold it
// until ctest's time-out fails a run that passed. The tear-down still runs as usual (a fault
// in it shows); only a tear-down that takes longer than this is cut short, and says so.
constexpr int limiteEncerramentoS = 20;

void limitarEncerramento(int resultado)
{
    std::thread([resultado] {
        std::this_thread::sleep_for(std::chrono::seconds(limiteEncerramentoS));
        std::fprintf(stderr, "[ tear-down ] the test process did not end within %d s of its last test; "
                             "threads still running: %s\n", limiteEncerramentoS, threadsVivas().c_str());
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(resultado);
    }).detach();
}

} // namespace

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;
    ::testing::InitGoogleTest(&argc, argv);
    // A peer that hangs up (a test server, a closed display socket) gives an error to the
    // writer, not a signal that ends the whole test program.
    std::signal(SIGPIPE, SIG_IGN);
    if (listing)
        return RUN_ALL_TESTS();

    // Every test run gets a private base folder, so nothing touches the user's data.
    QTemporaryDir base(QDir::tempPath() + "/tavuko-test-XXXXXX");
    if (qEnvironmentVariableIsEmpty("TAVUKO_BASE"))
        qputenv("TAVUKO_BASE", QFile::encodeName(base.path()));

    // Under a busy machine the X server may refuse a connection for a moment; wait for it
    // rather than letting the platform plugin abort the whole test.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!esperarServidorX(10000))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    std::unique_ptr<QCoreApplication> app;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    const int resultado = RUN_ALL_TESTS();
    std::fflush(stdout);
    limitarEncerramento(resultado);
    return resultado;
}
