/*
 * Merges the protocols of an XML file into a caller's list of phases. lerXml looks for the start
 * of each "Protocolo" and hands the same reader to lerProtocolo, which consumes it up to its end
 * tag. That list also serves to find a protocol's parent and to detect duplicates, so what it
 * holds beforehand and the order in the file both matter.
 */
#include "CProtocolosPST.h"
#include "ArquivoMantido.h"

#include "CFases.h"
#include "CFormatoXml.h"

#include <QFile>
#include <QXmlStreamReader>

qint32 CProtocolosPST::faseDoGrupo(qint32 grupo)
{
    switch (grupo) {
    case 0: return 251;
    case 7: return 252;
    case 8: return 253;
    case 9: return 254;
    // Groups not listed fall to the same phase as group 7.
    default: return 252;
    }
}

void CProtocolosPST::lerXml(const QString& caminho, QList<CFases*>& fases)
{
    QFile arquivo(caminho);
    if (!abrirLeituraRegular(arquivo))
        return;
    QXmlStreamReader r(&arquivo);
    while (!r.atEnd() && !r.hasError()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Protocolo"))
            lerProtocolo(r, fases);
    }
}

CFases* CProtocolosPST::lerProtocolo(QXmlStreamReader& r, QList<CFases*>& fases)
{
    auto* fase = new CFases;
    // These values hold only when the element brings no "TipoElemento" or "Id". The counter moves
    // on even if the number is replaced or the phase dropped.
    fase->tipoElemento = 10;
    fase->numero = proximoNumero++;

    while (!r.atEnd() && !r.hasError()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("Protocolo"))
            break;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QString n = r.name().toString();
        // Skipped with all their content, so a nested "Id" or "Nome" is not taken for the
        // protocol's own.
        if (n == QLatin1String("Atores") || n == QLatin1String("Posicao")) {
            r.skipCurrentElement();
            continue;
        }
        // This leaves the reader on the child's end tag, so the next turn meets its sibling.
        const QString v = r.readElementText(QXmlStreamReader::SkipChildElements);
        const qint32 i = CFormatoXml::lerInteiro(v);
        // The names cross over: "Nome" fills the description and "Descricao" the help text.
        // "IdGrupo" 8 looks for phase 253, which must already be in the list to become the parent.
        if (n == QLatin1String("Id")) fase->numero = i;
        else if (n == QLatin1String("Mostrar")) fase->mostrar = i != 0;
        else if (n == QLatin1String("Nome")) fase->setDescricao(v);
        else if (n == QLatin1String("Ordem")) fase->ordem = i;
        else if (n == QLatin1String("FerramentaPadrao")) fase->ferramentaPadrao = i;
        else if (n == QLatin1String("Cor")) fase->cor = i;
        else if (n == QLatin1String("Descricao")) fase->setAjuda(v);
        else if (n == QLatin1String("Anotacao")) fase->setAnotacao(v);
        else if (n == QLatin1String("TipoElemento")) fase->tipoElemento = i;
        else if (n == QLatin1String("Elemento")) fase->elemento = i;
        else if (n == QLatin1String("IdGrupo")) fase->pai = buscarFase(fases, faseDoGrupo(i));
        else if (n == QLatin1String("DestacarImagem")) fase->destacar = i != 0;
        else if (n == QLatin1String("Icone")) fase->setIcone(v);
        else if (n == QLatin1String("NomeArquivo")) fase->setArquivo(v);
        else if (n == QLatin1String("TipoImagem")) fase->tipoImagem = i;
        else if (n == QLatin1String("Relatorio")) fase->relatorio = i;
    }

    // Merged once: a protocol whose phase is already in the plan is not added again.
    if (buscarFase(fases, fase->numero)) {
        // The phase already in the list stays unchanged, and the null result tells that nothing
        // was added.
        delete fase;
        return nullptr;
    }
    fases.append(fase);
    return fase;
}
