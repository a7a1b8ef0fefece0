#include "CAplicacao3d.h"

#include "CParametros.h"

#include <QFileOpenEvent>

CAplicacao3d::CAplicacao3d(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool CAplicacao3d::tratarAbrirArquivo(QEvent* evento)
{
    if (!evento || evento->type() != QEvent::FileOpen)
        return false;
    CParametros::getInstancia()->arquivoAbrir = static_cast<QFileOpenEvent*>(evento)->file();
    return true;
}

bool CAplicacao3d::event(QEvent* evento)
{
    if (tratarAbrirArquivo(evento))
        return true;
    return QApplication::event(evento);
}
