/*
 * Converts one report item to and from its 752-byte record and to JSON, and finds the factor the
 * item refers to. The factor pointer is looked up on demand and remembered with the catalogue it
 * came from; neither is written by gravar().
 */
#include "CRelatoriosDetalhe.h"

#include "CBuildPST.h"
#include "CFatoresPST.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "IExamePST.h"

// 245 + 507 = 752: the reserved block fills the record after the flag at 244.
CRelatoriosDetalhe::CRelatoriosDetalhe() : reservado(507, '\0') {}

QByteArray CRelatoriosDetalhe::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, fator);
    g.int32(4, tipo);
    g.texto(8, 200, texto);
    // The font occupies 208 up to the landmark at 240, which is also where the older, shorter form
    // ends.
    g.bytes(208, formatacao.gravar());
    g.int32(240, ponto);
    g.booleano(244, mostraNomePonto);
    g.bytes(245, reservado, 507);
    return g.dados();
}

void CRelatoriosDetalhe::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    fator = r.int32(0);
    tipo = r.int32(4);
    texto = r.texto(8, 200);
    formatacao.ler(r.bytes(208, CFonte::TAMANHO));
    ponto = r.int32(240);
    mostraNomePonto = r.booleano(244);
    reservado = r.bytes(245, 507);
}

QJsonObject CRelatoriosDetalhe::toJson() const
{
    QJsonObject o;
    o.insert("fator", fator);
    o.insert("tipo", tipo);
    o.insert("formatacao", formatacao.toJson());
    o.insert("ponto", ponto);
    o.insert("mostraNomePonto", mostraNomePonto);
    return o;
}

CFatores* CRelatoriosDetalhe::getFator()
{
    IExamePST* exame = IExamePST::atual();
    CFatoresPST* modelo = exame && exame->buildPST() ? exame->buildPST()->getFatores() : nullptr;
    // A failed search leaves fatorCache null, so it is tried again at the next call. Opening or
    // closing a study changes modelo and forces a new search.
    if (fatorCache && modeloFatorCache == modelo)
        return fatorCache;
    CFatores* achado = nullptr;
    modeloFatorCache = modelo;
    if (modelo) {
        achado = buscarPorId(modelo, fator);
    } else {
        // No catalogue is at hand, so a single file is read by its id, for example "12.ftr" for
        // factor 12.
        const CFatoresPST leitor(CFatoresPST::Vazio);
        achado = leitor.lerArquivo(QString("%1.ftr").arg(fator), true);
    }
    fatorCache = achado;
    return achado;
}
