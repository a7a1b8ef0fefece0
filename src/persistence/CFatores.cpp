/*
 * Moves a factor between its fields and a fixed-offset record, exports it as JSON, and picks the
 * unit and name to display. gravar() and ler() mirror each other offset by offset, so a layout
 * change has to be made in both. The JSON leaves out the reserved block, so the record cannot be
 * rebuilt from it in full. For the unit, unidadeExibida() chooses which second factor takes part
 * and getUnidade() decides from the two calculation codes.
 */
#include "CFatores.h"

#include "CParametros.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

// A factor that was never read already has a reserved block of full size to write.
CFatores::CFatores() : reservado(406, '\0') {}

QByteArray CFatores::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, id);
    g.texto(4, 52, nome);
    g.int32(56, sequencia);
    g.int32(60, tipoCalculo);
    g.int32(64, tipo);
    g.cor(68, cor);
    g.booleano(84, consideraDirecaoX);
    g.booleano(85, consideraDirecaoY);
    g.booleano(86, inverterSinal);
    // Byte 87 is skipped so that the point starts at 88, a multiple of 8; its slot runs up to 112.
    g.ponto(88, desvio);
    g.int32(112, posicaoImpressao);
    g.int32(116, ponto1);
    g.int32(120, ponto2);
    g.int32(124, ponto3);
    g.int32(128, ponto4);
    g.int32(132, fator1);
    g.int32(136, fator2);
    g.int32(140, fator3);
    g.int32(144, fator4);
    g.int32(148, ponto1reta1);
    g.int32(152, ponto1reta2);
    g.int32(156, ponto2reta1);
    g.int32(160, ponto2reta2);
    // The last integer ends at 164, and bytes 164 to 167 are skipped so that the doubles start on
    // a multiple of 8.
    g.real(168, parametro1);
    g.real(176, parametro2);
    g.int32(184, espessura);
    g.int32(188, estilo);
    g.booleano(192, vertical);
    g.texto(193, 23, texto);
    g.int32(216, argb);
    g.booleano(220, consideraDirecaoZ);
    g.caractere(221, traduzir);
    g.texto(222, 50, nomeeng);
    g.texto(272, 50, nomeesp);
    // The block closes the record: 322 + 406 = 728, which is TAMANHO.
    g.bytes(322, reservado, 406);
    return g.dados();
}

void CFatores::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    id = r.int32(0);
    nome = r.texto(4, 52);
    sequencia = r.int32(56);
    tipoCalculo = r.int32(60);
    tipo = r.int32(64);
    cor = r.cor(68);
    consideraDirecaoX = r.booleano(84);
    consideraDirecaoY = r.booleano(85);
    inverterSinal = r.booleano(86);
    desvio = r.ponto(88);
    posicaoImpressao = r.int32(112);
    ponto1 = r.int32(116);
    ponto2 = r.int32(120);
    ponto3 = r.int32(124);
    ponto4 = r.int32(128);
    fator1 = r.int32(132);
    fator2 = r.int32(136);
    fator3 = r.int32(140);
    fator4 = r.int32(144);
    ponto1reta1 = r.int32(148);
    ponto1reta2 = r.int32(152);
    ponto2reta1 = r.int32(156);
    ponto2reta2 = r.int32(160);
    parametro1 = r.real(168);
    parametro2 = r.real(176);
    espessura = r.int32(184);
    estilo = r.int32(188);
    vertical = r.booleano(192);
    texto = r.texto(193, 23);
    argb = r.int32(216);
    consideraDirecaoZ = r.booleano(220);
    traduzir = r.caractere(221);
    nomeeng = r.texto(222, 50);
    nomeesp = r.texto(272, 50);
    reservado = r.bytes(322, 406);
}

QJsonObject CFatores::toJson() const
{
    QJsonObject o;
    o.insert("id", id);
    o.insert("nome", QString::fromLatin1(nome));
    o.insert("sequencia", sequencia);
    o.insert("tipoCalculo", tipoCalculo);
    o.insert("tipo", tipo);
    // The cast keeps the 32 ARGB bits but makes opaque colours negative: opaque black, 0xFF000000,
    // is written as -16777216.
    o.insert("cor", qint32(cor.rgba()));
    o.insert("consideraDirecaoX", consideraDirecaoX);
    o.insert("consideraDirecaoY", consideraDirecaoY);
    o.insert("inverterSinal", inverterSinal);
    o.insert("desvio", desvio.toJson());
    o.insert("posicaoImpressao", posicaoImpressao);
    o.insert("ponto1", ponto1);
    o.insert("ponto2", ponto2);
    o.insert("ponto3", ponto3);
    o.insert("ponto4", ponto4);
    o.insert("fator1", fator1);
    o.insert("fator2", fator2);
    o.insert("fator3", fator3);
    o.insert("fator4", fator4);
    o.insert("ponto1reta1", ponto1reta1);
    o.insert("ponto1reta2", ponto1reta2);
    o.insert("ponto2reta1", ponto2reta1);
    o.insert("ponto2reta2", ponto2reta2);
    o.insert("parametro1", parametro1);
    o.insert("parametro2", parametro2);
    o.insert("espessura", espessura);
    o.insert("estilo", estilo);
    o.insert("vertical", vertical);
    o.insert("texto", QString::fromLatin1(texto));
    o.insert("argb", argb);
    o.insert("consideraDirecaoZ", consideraDirecaoZ);
    // Going through uchar keeps bytes above 127 positive; 'S' is written as 83.
    o.insert("traduzir", int(uchar(traduzir)));
    o.insert("nomeeng", QString::fromLatin1(nomeeng));
    o.insert("nomeesp", QString::fromLatin1(nomeesp));
    return o;
}

// Lists the calculation codes shown in degrees. getUnidade() gives millimetres to the other codes,
// apart from its own case for 12.
static bool ehAngulo(qint32 tipoCalculo)
{
    switch (tipoCalculo) {
    case 7: case 8: case 29: case 30: case 31: case 32: case 33: case 34: case 39:
        return true;
    default:
        return false;
    }
}

QString CFatores::getUnidade(const CFatores& outro) const
{
    QString unidade = " mm";
    // One angle among the two factors is enough for degrees. The unit carries a leading space so
    // it can follow a number directly.
    if (ehAngulo(tipoCalculo) || ehAngulo(outro.tipoCalculo))
        unidade = QString(" ") + QChar(0x00B0);
    // Tested last so that it overrides the angle rule, and only for this factor: code 12 against
    // an angle gives " %", while an angle against code 12 stays in degrees.
    if (tipoCalculo == 12)
        unidade = " %";
    return unidade;
}

QString CFatores::unidadeExibida(const std::function<const CFatores*(int)>& buscar) const
{
    // An empty function or a lookup that returns null falls through to the factor's own unit.
    // Passing the factor as its own partner makes its code alone decide.
    if (fator1 > 0 && fator2 > 0 && buscar)
        if (const CFatores* relacionado = buscar(fator1))
            return getUnidade(*relacionado);
    return getUnidade(*this);
}

QString CFatores::nomeExibido() const
{
    QByteArray ingles = nomeeng;
    // trimmed() does not remove zero bytes, so the name is cut at the first one; a field of zeros
    // then counts as empty and the fallback below applies.
    const int fim = ingles.indexOf('\0');
    if (fim >= 0)
        ingles.truncate(fim);
    ingles = ingles.trimmed();
    // The prefix test treats "pt", "PT" and "pt-BR" alike as Portuguese.
    if (traduzir == 'S' && !ingles.isEmpty()
        && !CParametros::getInstancia()->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        return QString::fromLatin1(ingles);
    return nomeTexto();
}
