#include "Rotinas.h"

#include "CParametros.h"
#include "RegistroJanelas.h"

QStringList listarRotinasPadrao()
{
    return {QStringLiteral("Gerar3d"), QStringLiteral("Gerar STL")};
}

void executarRotina(const QString& nome)
{
    abrirJanelaRegistrada(QStringLiteral("rotina"), nullptr, nome);
}
