#include "Rotinas.h"

#include "CParametros.h"
#include "RegistroJanelas.h"

QStringList listarRotinasPadrao()
{
    return {QStringLiteral("Gerar3d"), QStringLiteral("Gerar STL")};
}

QString textoRotina(const QString& nome)
{
    if (nome == QLatin1String("Gerar3d"))
        return textoIdioma(nome, QStringLiteral("Create 3D"));
    if (nome == QLatin1String("Gerar STL"))
        return textoIdioma(nome, QStringLiteral("Create STL"));
    return nome;
}

bool executarRotina(const QString& nome)
{
    return abrirJanelaRegistrada(QStringLiteral("rotina"), nullptr, nome);
}
