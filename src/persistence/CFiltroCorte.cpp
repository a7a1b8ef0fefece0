/*
 * Carries a slice filter between its fields, a 64-byte record and a JSON object. gravar and ler
 * must use the same offsets, or stored records change meaning.
 */
#include "CFiltroCorte.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CFiltroCorte::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, sharpen);
    // Starts at 8, not 4: bytes 4 to 7 are a gap before the doubles, the last of which ends at 56
    // + 8 = 64.
    g.real(8, raio);
    g.real(16, window);
    g.real(24, level);
    g.real(32, ambiente);
    g.real(40, difuso);
    g.real(48, opacidade);
    g.real(56, thickness);
    return g.dados();
}

void CFiltroCorte::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    sharpen = r.int32(0);
    raio = r.real(8);
    window = r.real(16);
    level = r.real(24);
    ambiente = r.real(32);
    difuso = r.real(40);
    opacidade = r.real(48);
    thickness = r.real(56);
}

QJsonObject CFiltroCorte::gerarJson() const
{
    QJsonObject o;
    o.insert("sharpen", sharpen);
    o.insert("raio", raio);
    o.insert("window", window);
    o.insert("level", level);
    o.insert("ambiente", ambiente);
    o.insert("difuso", difuso);
    o.insert("opacidade", opacidade);
    o.insert("thickness", thickness);
    return o;
}

// Exact comparison without tolerance; a NaN in a field makes a record unequal even to itself.
bool CFiltroCorte::operator==(const CFiltroCorte& o) const
{
    return sharpen == o.sharpen && raio == o.raio && window == o.window && level == o.level
        && ambiente == o.ambiente && difuso == o.difuso && opacidade == o.opacidade
        && thickness == o.thickness;
}
