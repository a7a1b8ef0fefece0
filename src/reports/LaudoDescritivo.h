// The descriptive report of a study's report tree and what the AI report service receives.
//
// The tree: phases under the root 8999, each level in ascending Ordem. The descriptive HTML
// nests a phase's children inside its paragraph; every text is HTML-escaped. Nothing here
// touches widgets or the network.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class CFases;
class CProjeto;
class CRegiaoPST;

// The root of the report tree and the root of saved captures.
constexpr int kRaizLaudo = 8999;
constexpr int kRaizSalvos = 8998;

// The phases whose parent is the phase `pai`, in ascending Ordem (stable for equal ones).
QList<CFases*> filhosOrdenados(const QList<CFases*>& fases, int pai);

// A phase's name: its bytes as UTF-8 when they are valid UTF-8 that reads as fewer
// characters than Latin-1 does, else as Latin-1.
QString nomeFase(const CFases* fase);

// Appends to *saida the paragraphs of the children of `pai`, recursively (a phase met
// twice on a path, a cycle of parents, is not entered again).
void gerarDescritivo(const QList<CFases*>& fases, const CRegiaoPST* regioes, int pai, QString* saida);

// "<html><body>", CR LF, the descriptive HTML of the root, "</body></html>", CR LF.
QString documentoDescritivo(const QList<CFases*>& fases, const CRegiaoPST* regioes);
// The ".doc" text: a heading table (logo, "LAUDO RADIOGRAFICO", the clinic text) and the
// descriptive HTML of the root.
QString documentoLaudo(const QList<CFases*>& fases, const CRegiaoPST* regioes, const QString& enderecoLogo,
                       const QString& identificacaoClinica);

// The two request bodies of an upload.
QJsonObject corpoArquivoIA(qint32 seqAtend, qint32 idCliente, const QString& texto);
QJsonObject corpoAtendimento(const CProjeto& projeto);

// Writes the text as UTF-8 followed by a line feed, replacing the file only once it is
// written whole; false when it could not be.
bool gravarTextoLaudo(const QString& caminho, const QString& texto);
