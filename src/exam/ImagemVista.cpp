#include "ImagemVista.h"

#include "CControleExame.h"
#include "views/CapturaImagem.h"

#include <QFile>
#include <QFileInfo>

bool gravarImagemVista(CControleExame& exame, const QString& arquivo, int vista, int escala)
{
    const int falhasAntes = contagemNaoGravados();
    exame.salvarImagem(QFile::encodeName(arquivo).constData(), vista, escala);
    if (contagemNaoGravados() != falhasAntes)
        return false;
    // A view that does not exist wrote nothing and said nothing.
    if (!QFileInfo(arquivo).isFile())
        return avisarNaoGravado(arquivo);
    return true;
}
