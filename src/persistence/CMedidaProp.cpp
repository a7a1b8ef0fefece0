/*
 * Converts a measurement style to a JSON object and back, with both directions using the same
 * member names. Colours travel as an array of one-member objects.
 */
#include "CMedidaProp.h"

#include "JsonCampos.h"

#include <QJsonArray>

QJsonObject CMedidaProp::toJson() const
{
    QJsonObject o;
    o.insert("id", id);
    o.insert("nome", nome);
    o.insert("haste", haste);
    o.insert("espLinha", espLinha);
    o.insert("casas", casas);
    o.insert("tamFonte", tamFonte);
    o.insert("sufixo", sufixo);
    o.insert("lincar", lincar);
    QJsonArray a;
    for (qint32 cor : cores)
        a.append(QJsonObject{{"cor", cor}});
    o.insert("cores", a);
    return o;
}

void CMedidaProp::fromJson(const QJsonObject& o)
{
    id = jsonInteiro(o, "id");
    nome = jsonTexto(o, "nome");
    haste = jsonReal(o, "haste");
    espLinha = jsonReal(o, "espLinha");
    casas = jsonInteiro(o, "casas");
    tamFonte = jsonReal(o, "tamFonte");
    sufixo = jsonTexto(o, "sufixo");
    lincar = jsonBooleano(o, "lincar");
    // The loop only appends, so without this a reused style would keep its old colours ahead of
    // the loaded ones.
    cores.clear();
    for (const QJsonValue& v : o.value("cores").toArray())
        cores.append(jsonInteiro(v.toObject(), "cor"));
}
