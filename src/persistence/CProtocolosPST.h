#pragma once
// CProtocolosPST: reads the phase protocols of "protocolos.xml" and appends one phase per
// protocol to a plan's phase list, hung under the group phases 251 to 254. A protocol whose
// phase number is already in the list is not added again, so re-reading a saved plan (which
// already holds the protocol phases) does not grow it.
#include <QList>
#include <QString>

class CFases;
class QXmlStreamReader;

class CProtocolosPST
{
public:
    CProtocolosPST() = default;

    void lerXml(const QString& caminho, QList<CFases*>& fases);
    // Reads the Protocolo element the reader stands on; the new phase, or null when a phase
    // with its number was already in the list (then nothing is appended).
    CFases* lerProtocolo(QXmlStreamReader& leitor, QList<CFases*>& fases);

    // The phase number of a protocol group.
    static qint32 faseDoGrupo(qint32 grupo);

    qint32 proximoNumero = 7000;
};
