#pragma once
// Where the running program lives and how it ends, for the updater and the runtime-file
// download: the application folder, the running executable, the fixed second updater
// location, the smallest size a downloaded program may have, and the call that ends the
// application's event loop. The defaults describe this process; tests point them at a
// temporary folder and record the end instead of ending.
#include <QString>
#include <functional>

class CAmbienteAtualizacao
{
public:
    // The folder of the running executable (no trailing '/').
    static QString pastaAplicacao();
    static void definirPastaAplicacao(const QString& pasta);

    // The running executable.
    static QString executavel();
    static void definirExecutavel(const QString& caminho);

    // The fixed second updater location (the base folder's "VUXCoreUpdate.exe").
    static QString atualizadorFixo();

    // A downloaded program smaller than this is not a program (an error page, a cut file).
    static qint64 tamanhoMinimoPrograma();
    static void definirTamanhoMinimoPrograma(qint64 bytes);

    // Ends the program as the user's own close does: the main window is closed first (it
    // asks to save a modified study, and Cancel there keeps the program running: false,
    // nothing ends), then the event loop ends with the code (QCoreApplication::exit by
    // default; a test records it instead).
    static bool encerrarAplicacao(int codigo);
    static void definirEncerramento(std::function<void(int)> encerrar);

    // Back to the defaults of this process.
    static void restaurar();
};
