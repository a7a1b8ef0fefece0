/*
 * Turns a video definition into a JSON object and back. Both methods must use the same member
 * names: a key renamed here would make files already stored read as 0 or empty text for that
 * field.
 */
#include "CGravaVideo.h"

#include "JsonCampos.h"

QJsonObject CGravaVideo::toJson() const
{
    QJsonObject o;
    o.insert("id", id);
    o.insert("nome", nome);
    o.insert("inicio", inicio);
    o.insert("fim", fim);
    o.insert("eixo", eixo);
    o.insert("avaliacao", avaliacao);
    o.insert("tempo", tempo);
    o.insert("complemento", complemento);
    o.insert("janela", janela);
    return o;
}

void CGravaVideo::fromJson(const QJsonObject& o)
{
    id = jsonInteiro(o, "id");
    nome = jsonTexto(o, "nome");
    inicio = jsonInteiro(o, "inicio");
    fim = jsonInteiro(o, "fim");
    eixo = jsonInteiro(o, "eixo");
    avaliacao = jsonInteiro(o, "avaliacao");
    tempo = jsonReal(o, "tempo");
    complemento = jsonTexto(o, "complemento");
    janela = jsonInteiro(o, "janela");
}
