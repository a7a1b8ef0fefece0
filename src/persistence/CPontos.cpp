/*
 * Converts a point definition to and from its fixed binary record, and exports the same fields as
 * JSON. Texts are held in memory as Latin-1 bytes, which fit the fixed-width slots directly, and
 * become QString only for JSON. A field added to the record has to be handled in gravar, ler and
 * toJson alike.
 */
#include "CPontos.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

QByteArray CPontos::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, id);
    g.texto(4, 50, nome);
    // Text slots follow one another without gaps: 4 + 50 = 54 for sigla, 54 + 10 = 64 for
    // descricao, and 64 + 500 = 564 for sequencia. Widening one would move the fields after it and
    // make existing records unreadable.
    g.texto(54, 10, sigla);
    g.texto(64, 500, descricao);
    g.int32(564, sequencia);
    g.real(568, x);
    g.real(576, y);
    g.real(584, z);
    g.texto(592, 20, filtro1);
    g.texto(612, 20, filtro2);
    g.texto(632, 20, filtro3);
    g.int32(652, tipo);
    g.texto(656, 20, ferramenta);
    g.int32(676, pontoF1);
    g.int32(680, pontoF2);
    g.int32(684, pontoF3);
    g.int32(688, pontoF4);
    g.int32(692, pontoF5);
    g.int32(696, pontoF6);
    // Bytes 700 to 703 are skipped so that the doubles start on a multiple of eight. Each offset
    // takes 24 bytes, so the six run from 704 to 848, where the colour begins.
    g.ponto(704, desvioFerramenta1);
    g.ponto(728, desvioFerramenta2);
    g.ponto(752, desvioFerramenta3);
    g.ponto(776, desvioFerramenta4);
    g.ponto(800, desvioFerramenta5);
    g.ponto(824, desvioFerramenta6);
    // The next field starts at 864, which leaves 16 bytes for the colour.
    g.cor(848, cor);
    g.real(864, aux1);
    g.real(872, aux2);
    g.int32(880, tipoCalculo);
    g.int32(884, grupo);
    g.real(888, aux3);
    g.texto(896, 10, sx);
    g.texto(906, 10, sy);
    g.texto(916, 10, sz);
    return g.dados();
}

void CPontos::ler(const QByteArray& dados)
{
    // Reads with the offsets and widths of gravar; a mismatch in a single line would fill that
    // field from its neighbour's bytes without any error.
    const CLeitorRegistro r(dados);
    id = r.int32(0);
    nome = r.texto(4, 50);
    sigla = r.texto(54, 10);
    descricao = r.texto(64, 500);
    sequencia = r.int32(564);
    x = r.real(568);
    y = r.real(576);
    z = r.real(584);
    filtro1 = r.texto(592, 20);
    filtro2 = r.texto(612, 20);
    filtro3 = r.texto(632, 20);
    tipo = r.int32(652);
    ferramenta = r.texto(656, 20);
    pontoF1 = r.int32(676);
    pontoF2 = r.int32(680);
    pontoF3 = r.int32(684);
    pontoF4 = r.int32(688);
    pontoF5 = r.int32(692);
    pontoF6 = r.int32(696);
    desvioFerramenta1 = r.ponto(704);
    desvioFerramenta2 = r.ponto(728);
    desvioFerramenta3 = r.ponto(752);
    desvioFerramenta4 = r.ponto(776);
    desvioFerramenta5 = r.ponto(800);
    desvioFerramenta6 = r.ponto(824);
    cor = r.cor(848);
    aux1 = r.real(864);
    aux2 = r.real(872);
    tipoCalculo = r.int32(880);
    grupo = r.int32(884);
    aux3 = r.real(888);
    sx = r.texto(896, 10);
    sy = r.texto(906, 10);
    sz = r.texto(916, 10);
}

QJsonObject CPontos::toJson() const
{
    QJsonObject o;
    o.insert("id", id);
    // Decoded as Latin-1, matching the stored bytes; reading them as UTF-8 would spoil accented
    // letters.
    o.insert("nome", QString::fromLatin1(nome));
    o.insert("sigla", QString::fromLatin1(sigla));
    o.insert("descricao", QString::fromLatin1(descricao));
    o.insert("sequencia", sequencia);
    o.insert("x", x);
    o.insert("y", y);
    o.insert("z", z);
    o.insert("filtro1", QString::fromLatin1(filtro1));
    o.insert("filtro2", QString::fromLatin1(filtro2));
    o.insert("filtro3", QString::fromLatin1(filtro3));
    o.insert("tipo", tipo);
    o.insert("ferramenta", QString::fromLatin1(ferramenta));
    o.insert("pontoF1", pontoF1);
    o.insert("pontoF2", pontoF2);
    o.insert("pontoF3", pontoF3);
    o.insert("pontoF4", pontoF4);
    o.insert("pontoF5", pontoF5);
    o.insert("pontoF6", pontoF6);
    // The six offsets become nested objects with x, y and z, unlike the point's own coordinates,
    // which sit at the top level.
    o.insert("desvioFerramenta1", desvioFerramenta1.toJson());
    o.insert("desvioFerramenta2", desvioFerramenta2.toJson());
    o.insert("desvioFerramenta3", desvioFerramenta3.toJson());
    o.insert("desvioFerramenta4", desvioFerramenta4.toJson());
    o.insert("desvioFerramenta5", desvioFerramenta5.toJson());
    o.insert("desvioFerramenta6", desvioFerramenta6.toJson());
    // rgba() is an unsigned 32-bit value with alpha in the top byte, so the cast makes opaque
    // colours negative: opaque red, 0xFFFF0000, is exported as -65536. A reader must take the
    // number back as unsigned to recover the channels.
    o.insert("cor", qint32(cor.rgba()));
    o.insert("aux1", aux1);
    o.insert("aux2", aux2);
    o.insert("tipoCalculo", tipoCalculo);
    o.insert("grupo", grupo);
    o.insert("aux3", aux3);
    o.insert("sx", QString::fromLatin1(sx));
    o.insert("sy", QString::fromLatin1(sy));
    o.insert("sz", QString::fromLatin1(sz));
    return o;
}

QStringList CPontos::listarGrupos()
{
    // A fixed list, independent of the grupo value of any record.
    return {"REZ", "kelvra", "cef"};
}
