#include "RealisticServices.h"

#include "CParametros.h"
#include "ResolvedorCaminho.h"

#include <QDir>

QString RealisticServices::PresetFolder()
{
    // The data folder ends with '/', and the folder is joined as "/realistic": clean the
    // double separator, then match an existing folder without regard to letter case.
    const QString path = QDir::cleanPath(CParametros::getInstancia()->caminhoDados("/realistic"));
    return ResolvedorCaminho::resolver(path);
}

void RealisticServices::WriteApplicationLog(const QString& Text)
{
    gravarLog(Text);
}
