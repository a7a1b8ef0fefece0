// CofreSenhas: keeps passwords in the desktop's secret service (the freedesktop Secret
// Service over D-Bus, e.g. GNOME Keyring or KWallet), through Qt Keychain.
//
// The service is used only where it already runs: its D-Bus name must be owned on the
// session bus when the question is asked. Nothing is started on demand, so a machine
// without one (a headless run, CI) never waits for an unlock prompt; callers then keep
// the password in their own fallback form. Every call waits for its answer in a local
// event loop, at most a few seconds.
//
// A password never reaches a log line or a message from here: failures are reported by
// the result alone.
#pragma once

#include <QString>

class CofreSenhas
{
public:
    // True when the secret service runs on the session bus (and it has not been switched
    // off with usarServicoSecreto(false)).
    static bool disponivel();

    // Stores the password under (servico, chave); true when the service took it.
    static bool gravar(const QString& servico, const QString& chave, const QString& senha);
    // The password stored under (servico, chave). False when the service does not run,
    // holds no such entry or did not answer; *senha is then left empty.
    static bool ler(const QString& servico, const QString& chave, QString* senha);
    // Removes the entry; true when it is gone (or was never there).
    static bool remover(const QString& servico, const QString& chave);

    // Switches the use of the secret service off (false) or back on (true) for this
    // process: a headless run, or a test of the fallback form.
    static void usarServicoSecreto(bool usar);
    static bool usandoServicoSecreto();

    // How long one request may wait for the service, in milliseconds (default 10000).
    static void definirTempoLimite(int ms);
};
