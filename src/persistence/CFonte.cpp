/*
 * Stores a font as a 32-byte record, face name in bytes 0 to 23 and size in 24 to 31, and gives it
 * as JSON.
 */
#include "CFonte.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

#include <QString>

QByteArray CFonte::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.texto(0, 24, fonte);
    g.real(24, tamanho);
    return g.dados();
}

void CFonte::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    fonte = r.texto(0, 24);
    tamanho = r.real(24);
}

QJsonObject CFonte::toJson() const
{
    QJsonObject o;
    o.insert("fonte", QString::fromLatin1(fonte));
    o.insert("tamanho", tamanho);
    return o;
}
