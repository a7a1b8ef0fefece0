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

    // Ends the application's event loop with the code (QCoreApplication::exit by default).
    static void encerrarAplicacao(int codigo);
    static void definirEncerramento(std::function<void(int)> encerrar);

    // Back to the defaults of this process.
    static void restaurar();
};
