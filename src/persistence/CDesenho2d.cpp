/*
 * Moves a drawing item between its members, an XML element and a JSON object. escreverXml writes
 * one child element per member; on the way back lerCampo takes one name and text at a time and
 * hands them to lerCampoValor, which picks the member and converts the value. codigoTipo turns the
 * kind text into its number for that path. The element names in the writer and the reader must
 * stay equal, or a written value would not be recognised when read.
 */
#include "CDesenho2d.h"

#include "EscapeXml.h"

#include "CFormatoXml.h"

#include <QXmlStreamWriter>

namespace {
// One item kind: the word accepted for it in XML and the number kept in the item.
struct Tipo
{
    const char* palavra;
    int codigo;
};
// Codes have gaps, and a number absent here, such as 5, is not recognised. Code 0 must stay out of
// the table because codigoTipo returns it for "no match".
const Tipo kTipos[] = {{"pincel", 1}, {"linha", 2},  {"medida", 3},        {"seta", 4},  {"texto", 7},
                       {"imagem", 10}, {"subrelatorio", 14}, {"pino", 17}, {"video", 18}};
} // namespace

// Accepts the word or the decimal code of a kind: "pino" and "17" both give 17. The match is exact
// apart from surrounding spaces, so "Pino" and "017" give 0.
int CDesenho2d::codigoTipo(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const Tipo& tipo : kTipos) {
        if (t == QLatin1String(tipo.palavra) || t == QString::number(tipo.codigo))
            return tipo.codigo;
    }
    return 0;
}

// Writes the item as one Desenho element at the writer's current position; the caller owns the
// writer and the document around it. Every member is written, including those at their defaults.
void CDesenho2d::escreverXml(QXmlStreamWriter& w) const
{
    using F = CFormatoXml;
    w.writeStartElement(QStringLiteral("Desenho"));
    // The kind goes out as a number and comes before Texto. The order matters on reading, since an
    // unrecognised kind replaces the text, and a Texto element that follows then puts the stored
    // one back.
    w.writeTextElement(QStringLiteral("Tipo"), F::inteiro(tipo));
    w.writeTextElement(QStringLiteral("X"), F::real(x));
    w.writeTextElement(QStringLiteral("Y"), F::real(y));
    w.writeTextElement(QStringLiteral("Z"), F::real(z));
    w.writeTextElement(QStringLiteral("X2"), F::real(x2));
    w.writeTextElement(QStringLiteral("Y2"), F::real(y2));
    w.writeTextElement(QStringLiteral("Z2"), F::real(z2));
    // Free text passes through caracteresValidos first, as do the other text members. Escaping of
    // ampersands and the like is left to QXmlStreamWriter, so doing it here as well would escape
    // them twice.
    w.writeTextElement(QStringLiteral("Texto"), EscapeXml::caracteresValidos(texto));
    w.writeTextElement(QStringLiteral("Espessura"), F::inteiro(espessura));
    w.writeTextElement(QStringLiteral("Cor"), F::inteiro(cor));
    w.writeTextElement(QStringLiteral("Grupo"), EscapeXml::caracteresValidos(grupo));
    w.writeTextElement(QStringLiteral("Fonte"), EscapeXml::caracteresValidos(fonte));
    w.writeTextElement(QStringLiteral("TamanhoFonte"), F::real(tamanhoFonte));
    w.writeTextElement(QStringLiteral("Tag"), EscapeXml::caracteresValidos(tag));
    // Flags are read back as integers, where any value other than zero means true.
    w.writeTextElement(QStringLiteral("Negrito"), F::flag(negrito));
    w.writeTextElement(QStringLiteral("Sublinhado"), F::flag(sublinhado));
    w.writeTextElement(QStringLiteral("Italico"), F::flag(italico));
    w.writeTextElement(QStringLiteral("EspelharHorizontal"), F::flag(espelharHorizontal));
    w.writeTextElement(QStringLiteral("EspelharVertical"), F::flag(espelharVertical));
    w.writeTextElement(QStringLiteral("Estilo"), EscapeXml::caracteresValidos(estilo));
    w.writeTextElement(QStringLiteral("EstiloImagem"), EscapeXml::caracteresValidos(estiloImagem));
    w.writeTextElement(QStringLiteral("GrupoVisivel"), EscapeXml::caracteresValidos(grupoVisivel));
    w.writeTextElement(QStringLiteral("Ampliacao"), F::real(ampliacao));
    w.writeTextElement(QStringLiteral("Reducao"), F::real(reducao));
    w.writeTextElement(QStringLiteral("Giro"), F::real(giro));
    w.writeTextElement(QStringLiteral("CorFundo"), F::inteiro(corFundo));
    w.writeTextElement(QStringLiteral("CorteX"), F::inteiro(corteX));
    w.writeTextElement(QStringLiteral("CorteY"), F::inteiro(corteY));
    w.writeTextElement(QStringLiteral("CorteX2"), F::inteiro(corteX2));
    w.writeTextElement(QStringLiteral("CorteY2"), F::inteiro(corteY2));
    w.writeTextElement(QStringLiteral("Lado"), F::inteiro(lado));
    // Written with 14 fixed decimals instead of through F::real, so 0.5 becomes 0.50000000000000.
    w.writeTextElement(QStringLiteral("Corte"), QString::number(corte, 'f', 14));
    w.writeTextElement(QStringLiteral("Haste"), F::real(haste));
    w.writeTextElement(QStringLiteral("CasasDecimais"), F::inteiro(casasDecimais));
    w.writeTextElement(QStringLiteral("Sufixo"), EscapeXml::caracteresValidos(sufixo));
    w.writeTextElement(QStringLiteral("Lincar"), F::flag(lincar));
    w.writeTextElement(QStringLiteral("LnkX"), F::real(lnkX));
    w.writeTextElement(QStringLiteral("LnkY"), F::real(lnkY));
    w.writeTextElement(QStringLiteral("LnkZ"), F::real(lnkZ));
    w.writeTextElement(QStringLiteral("Fase"), F::inteiro(fase));
    w.writeEndElement();
}

// Sets one member from an element's name and text; returns false when the name is not known, which
// leaves the item unchanged.
bool CDesenho2d::lerCampo(const QString& n, const QString& t, bool* numeroValido)
{
    bool valido = true;
    bool conhecido = lerCampoValor(n, t, valido);
    // The caller's flag is only ever lowered, never raised. A caller can set it to true once, pass
    // it for every field of an item and learn at the end whether any number was bad. It may be
    // null when that does not matter.
    if (!valido && numeroValido)
        *numeroValido = false;
    return conhecido;
}

// Each call converts at most one number, and the member receives the conversion's result even when
// `valido` reports a failure. Text fields and the kind leave `valido` alone, and so does an
// unknown name.
bool CDesenho2d::lerCampoValor(const QString& n, const QString& t, bool& valido)
{
    using F = CFormatoXml;
    if (n == QLatin1String("Tipo")) {
        const int codigo = codigoTipo(t);
        // Zero means that neither a word nor a code matched. For example, "nota" gives kind 7 with
        // the text "nota", while "seta" gives kind 4 and leaves the text as it was.
        if (codigo != 0) {
            tipo = codigo;
        } else {
            // Any other kind text makes a text item that shows the text itself.
            tipo = 7;
            // The text is kept as received, including the surrounding spaces that codigoTipo
            // ignores while matching.
            texto = t;
        }
    } else if (n == QLatin1String("X")) x = F::lerReal(t, &valido);
    else if (n == QLatin1String("Y")) y = F::lerReal(t, &valido);
    else if (n == QLatin1String("Z")) z = F::lerReal(t, &valido);
    else if (n == QLatin1String("X2")) x2 = F::lerReal(t, &valido);
    else if (n == QLatin1String("Y2")) y2 = F::lerReal(t, &valido);
    else if (n == QLatin1String("Z2")) z2 = F::lerReal(t, &valido);
    else if (n == QLatin1String("Texto")) texto = t;
    else if (n == QLatin1String("Espessura")) espessura = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("Cor")) cor = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("Grupo")) grupo = t;
    else if (n == QLatin1String("Fonte")) fonte = t;
    else if (n == QLatin1String("TamanhoFonte")) tamanhoFonte = float(F::lerReal(t, &valido));
    else if (n == QLatin1String("Tag")) tag = t;
    else if (n == QLatin1String("Negrito")) negrito = F::lerInteiro(t, &valido) != 0;
    else if (n == QLatin1String("Sublinhado")) sublinhado = F::lerInteiro(t, &valido) != 0;
    else if (n == QLatin1String("Italico")) italico = F::lerInteiro(t, &valido) != 0;
    else if (n == QLatin1String("EspelharHorizontal")) espelharHorizontal = F::lerInteiro(t, &valido) != 0;
    else if (n == QLatin1String("EspelharVertical")) espelharVertical = F::lerInteiro(t, &valido) != 0;
    else if (n == QLatin1String("Estilo")) estilo = t;
    else if (n == QLatin1String("EstiloImagem")) estiloImagem = t;
    else if (n == QLatin1String("GrupoVisivel")) grupoVisivel = t;
    else if (n == QLatin1String("Ampliacao")) ampliacao = F::lerReal(t, &valido);
    else if (n == QLatin1String("Reducao")) reducao = F::lerReal(t, &valido);
    else if (n == QLatin1String("Giro")) giro = F::lerReal(t, &valido);
    else if (n == QLatin1String("CorFundo")) corFundo = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("CorteX")) corteX = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("CorteY")) corteY = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("CorteX2")) corteX2 = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("CorteY2")) corteY2 = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("Lado")) lado = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("Corte")) corte = F::lerReal(t, &valido);
    else if (n == QLatin1String("Haste")) haste = F::lerReal(t, &valido);
    else if (n == QLatin1String("CasasDecimais")) casasDecimais = F::lerInteiro(t, &valido);
    else if (n == QLatin1String("Sufixo")) sufixo = t;
    else if (n == QLatin1String("Lincar")) lincar = F::lerInteiro(t, &valido) != 0;
    else if (n == QLatin1String("LnkX")) lnkX = F::lerReal(t, &valido);
    else if (n == QLatin1String("LnkY")) lnkY = F::lerReal(t, &valido);
    else if (n == QLatin1String("LnkZ")) lnkZ = F::lerReal(t, &valido);
    else if (n == QLatin1String("Fase")) fase = F::lerInteiro(t, &valido);
    else return false;
    // Reached after every recognised name, even when its number did not convert; that case is told
    // apart through `valido` alone.
    return true;
}

// Builds the JSON form, with numbers and flags as native JSON values instead of the text used in
// XML. It holds fewer members than the XML element: haste, casasDecimais, sufixo and fase are not
// included.
QJsonObject CDesenho2d::toJson() const
{
    // QJsonObject orders its keys itself; the members are inserted in the item's order.
    QJsonObject o;
    o.insert(QStringLiteral("tipo"), tipo);
    o.insert(QStringLiteral("x"), x);
    o.insert(QStringLiteral("y"), y);
    o.insert(QStringLiteral("z"), z);
    o.insert(QStringLiteral("texto"), texto);
    o.insert(QStringLiteral("x2"), x2);
    o.insert(QStringLiteral("y2"), y2);
    o.insert(QStringLiteral("z2"), z2);
    o.insert(QStringLiteral("espessura"), espessura);
    o.insert(QStringLiteral("cor"), cor);
    o.insert(QStringLiteral("grupo"), grupo);
    o.insert(QStringLiteral("fonte"), fonte);
    // lerCampoValor narrows the size to float, so a size read as 10.1 appears here as about
    // 10.10000038.
    o.insert(QStringLiteral("tamanhoFonte"), double(tamanhoFonte));
    o.insert(QStringLiteral("tag"), tag);
    o.insert(QStringLiteral("negrito"), negrito);
    o.insert(QStringLiteral("sublinhado"), sublinhado);
    o.insert(QStringLiteral("italico"), italico);
    o.insert(QStringLiteral("espelharHorizontal"), espelharHorizontal);
    o.insert(QStringLiteral("espelharVertical"), espelharVertical);
    o.insert(QStringLiteral("estilo"), estilo);
    o.insert(QStringLiteral("estiloImagem"), estiloImagem);
    o.insert(QStringLiteral("grupoVisivel"), grupoVisivel);
    o.insert(QStringLiteral("ampliacao"), ampliacao);
    o.insert(QStringLiteral("reducao"), reducao);
    o.insert(QStringLiteral("giro"), giro);
    o.insert(QStringLiteral("corFundo"), corFundo);
    o.insert(QStringLiteral("corteX"), corteX);
    o.insert(QStringLiteral("corteY"), corteY);
    o.insert(QStringLiteral("corteX2"), corteX2);
    o.insert(QStringLiteral("corteY2"), corteY2);
    o.insert(QStringLiteral("lado"), lado);
    o.insert(QStringLiteral("corte"), corte);
    o.insert(QStringLiteral("lincar"), lincar);
    o.insert(QStringLiteral("lnkX"), lnkX);
    o.insert(QStringLiteral("lnkY"), lnkY);
    o.insert(QStringLiteral("lnkZ"), lnkZ);
    return o;
}
