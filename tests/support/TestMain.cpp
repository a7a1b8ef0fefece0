// Test entry point shared by every test executable: a QApplication exists for the
// whole run (widgets and VTK windows need it), except while ctest only lists tests.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// WaitForDisplay.cpp: true once the X server named by DISPLAY accepts a connection.
bool esperarServidorX(int limiteMs);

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
    return RUN_ALL_TESTS();
}
