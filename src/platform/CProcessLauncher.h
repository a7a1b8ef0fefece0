#pragma once
// Starts external programs in place of the command lines the program was written against
// (hidden shell commands, "start ... /wait", "taskkill /im ..."). Programs always receive an
// argument list, never a shell string, so nothing in an argument can change what runs.
//
// The launcher remembers the detached processes it started and can end them again; it
// never ends a process it did not start, and never looks processes up by name.
#include <QString>
#include <QStringList>

class CProcessLauncher
{
public:
    // Starts programa detached with the arguments; the working folder is the program's
    // folder unless pasta is given. Returns true when the program started; its process id
    // goes to *pid when given.
    static bool iniciarDestacado(const QString& programa, const QStringList& argumentos,
                                 const QString& pasta = QString(), qint64* pid = nullptr);

    // Runs programa and waits up to tempoMs milliseconds (negative: no limit). Returns the
    // exit code, or -1 when it did not start, crashed or ran past the limit (it is then
    // ended). Standard output and error go to *saida when given.
    static int executar(const QString& programa, const QStringList& argumentos, int tempoMs,
                        QByteArray* saida = nullptr);

    // True while the detached process of that id, started by this launcher, still runs the
    // program it was started from.
    static bool emExecucao(qint64 pid);

    // Ends the detached processes that this launcher started from programa and that are
    // still running that same program. Returns how many were ended.
    static int encerrarIniciados(const QString& programa);
};
