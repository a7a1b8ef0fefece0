#include "Rotinas.h"

#include "CParametros.h"
#include "RegistroJanelas.h"

QStringList listarRotinasPadrao()
{
    return {QStringLiteral("Gerar3d"), QStringLiteral("Gerar STL")};
}

bool executarRotina(const QString& nome)
{
    return abrirJanelaRegistrada(QStringLiteral("rotina"), nullptr, nome);
}
