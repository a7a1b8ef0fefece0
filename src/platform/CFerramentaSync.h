#pragma once
// The file-sync tool: a separate program ("ZarnelSync.exe" in the folder "Sync" of the
// application folder) that moves a case's files between the case folders and the servers.
// The workstation only starts it with an argument list and, for the start window, waits for
// it; it never talks to it otherwise.
//
// A tool started without waiting runs detached through CProcessLauncher, so it finishes its
// transfer even when the window that started it (or the program) goes. A wait keeps the
// caller's events running and can be cancelled, which ends the tool.
#include <QString>
#include <QStringList>

#include <functional>

class CFerramentaSync
{
public:
    // The tool below the application folder, or an empty text when it is not there.
    static QString localizar(const QString& pastaAplicacao);

    enum Resultado
    {
        NaoIniciou,   // absent, or the system could not start it
        Iniciou,      // started and left running
        Terminou,     // waited for, ended by itself
        Esgotou,      // waited for up to the limit, then ended
        Cancelado     // waited for, ended by the cancel check
    };
    // Starts the tool. With esperaMs above 0 it is waited for, up to that many
    // milliseconds, while the caller's events run; `cancelar` (may be empty) is asked every
    // few milliseconds meanwhile.
    static Resultado executar(const QString& programa, const QStringList& argumentos, int esperaMs = 0,
                              const std::function<bool()>& cancelar = {});
};
