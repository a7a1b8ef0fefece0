/*
 * Turns a desktop file-open event into the pending file path kept by CParametros, and leaves other
 * events to QApplication.
 */
#include "CAplicacao3d.h"

#include <csignal>

#include "CParametros.h"

#include <QFileOpenEvent>

CAplicacao3d::CAplicacao3d(int& argc, char** argv)
    : QApplication(argc, argv)
{
    prepararProcesso();
}

void CAplicacao3d::prepararProcesso()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool CAplicacao3d::tratarAbrirArquivo(QEvent* evento)
{
    if (!evento || evento->type() != QEvent::FileOpen)
        return false;
    // Only the path is stored here; the event counts as handled without anything being opened.
    CParametros::getInstancia()->arquivoAbrir = static_cast<QFileOpenEvent*>(evento)->file();
    return true;
}

bool CAplicacao3d::event(QEvent* evento)
{
    if (tratarAbrirArquivo(evento))
        return true;
    return QApplication::event(evento);
}
