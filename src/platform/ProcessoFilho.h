#pragma once
// A child program that writes for this one (the archiver of a package, the video encoder):
// it ends with the program. When the program ends in any way (killed, crashed) the child
// gets SIGKILL at once, instead of writing on into a file that nobody renames or removes
// any more. Started as a QProcess is, from a thread that lives as long as the child (the
// signal follows the thread that starts it: the GUI thread, as every caller does).
#include <QProcess>

class ProcessoFilho : public QProcess
{
public:
    explicit ProcessoFilho(QObject* pai = nullptr);

protected:
    void setupChildProcess() override;

private:
    qint64 m_pai;   // the program's process id, read in the child before its exec
};
