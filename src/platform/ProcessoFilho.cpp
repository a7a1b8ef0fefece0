#include "ProcessoFilho.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

ProcessoFilho::ProcessoFilho(QObject* pai) : QProcess(pai), m_pai(::getpid()) {}

void ProcessoFilho::setupChildProcess()
{
    // Between the fork and the exec: system calls only. The signal is asked for first, then
    // the parent checked: a parent that died before the request would never send it.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != pid_t(m_pai))
        ::_exit(127);
}
