#pragma once
// The program's one way to talk HTTP. Every call but requisicaoAssincrona blocks its caller
// (the exchange itself runs on a thread of its own while the caller's events go on); none
// shows a message, they report through their result (and, where asked, the reason in the
// user's words).
//
// All of them go through the one transfer of CUrlDownload, so a server cannot make any of
// them hold more than a capped body in memory, write more than the file limit, redirect a
// request elsewhere, pass an error status or a cut body off as the answer, or keep the
// caller waiting past its deadline:
//  - requisicaoHttp waits for the reply in a local event loop (events, paint and input go
//    on meanwhile), optionally with a time-out (tempoLimiteHttp, 30000 ms by default).
//  - baixarParaArquivo downloads into a file and/or a text; redirects are not followed.
//  - cancelarRequisicoesHttp ends every request that is waiting, at once.
//  - baixarArquivo is the platform's URL download and keeps its result codes 0 to 3.
// Both downloads skip the request when the existing file is young enough, write through a
// temporary file that replaces the target only after success, and report a target that
// cannot be written as a failure.
//
// A URL without a host (an unset server, which means offline) fails at once.
#include "CUrlDownload.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QJsonDocument;

// The reply text: the body decoded as UTF-8; an empty text on any error (time-out, refused
// connection, error status); "Erro: Arquivo SSL nao encontrado!" when the error is an SSL one
// (a text that is no data: respostaHttpUtil tells it apart).
// corpo null means GET, otherwise POST with that body.
QString requisicaoHttp(const QString& url, const QString& tipoConteudo, const QByteArray* corpo,
                       bool comTempoLimite);
// The same; *erro (may be null) is empty on success, else says why the request failed
// (no answer within the time-out, refused connection, error status, TLS failure).
QString requisicaoHttp(const QString& url, const QString& tipoConteudo, const QByteArray* corpo,
                       bool comTempoLimite, QString* erro);
// False for a reply text that carries no data: empty, or the fixed SSL failure text.
bool respostaHttpUtil(const QString& texto);
// GET with the time-out.
QString requisicaoGet(const QString& url);
// POST of the indented JSON document, with the time-out.
QString requisicaoPostJson(const QString& url, const QJsonDocument& documento);
QString requisicaoPostJson(const QString& url, const QJsonDocument& documento, QString* erro);

// One part of a multipart/form-data body: its Content-Disposition value and its bytes, or,
// when `arquivo` is set, the content of that file, read while the request is sent.
struct ParteFormulario
{
    QByteArray disposicao;
    QByteArray corpo;
    QString arquivo;
};
// POSTs the parts as multipart/form-data and waits for the whole reply in a local event
// loop, with the silence limit of baixarParaArquivo; cancelarRequisicoesHttp ends it too.
// A file part that cannot be opened for reading is refused before anything is sent. True
// when the server answered with a success status (its body goes to *resposta); otherwise
// *erro (may be null) says why, in words for the user.
bool requisicaoMultipart(const QString& url, const QList<ParteFormulario>& partes, QString* resposta = nullptr,
                         QString* erro = nullptr);

// Downloads url into caminho (may be empty: no file) and/or *resposta (may be null) unless
// caminho exists and is at most limiteDias old (0 or less: always download). Sets the file's
// times from the reply header "DataModif". 0 done or skipped, 1 failed; *semResposta (may be
// null) tells a failure without any answer of the server (time-out, no connection,
// cancelled) from one the server answered (an error status) or a target not written.
// *erro (may be null) says why it failed, in the user's words (empty on success).
// A body of no announced length is held to limiteBytes when it is given (a listed file:
// limiteArquivoListado), else to the memory limit; tamanhoEsperado (> 0) is the size the
// whole deadline is reckoned by; with tamanhoExato it is the file's own size (a case's list),
// and a body of no announced length that ends short of it is a failure, not a file; with
// tamanhoExato and no size, a body whose end only the closing connection marks (no length,
// no chunks) is a failure too.
int baixarParaArquivo(const QString& url, const QString& caminho, double limiteDias,
                      QString* resposta = nullptr, bool* semResposta = nullptr, QString* erro = nullptr,
                      qint64 limiteBytes = 0, qint64 tamanhoEsperado = 0, bool tamanhoExato = false);
// The same download, with the whole report of the transfer.
CUrlDownload::Relatorio baixarParaArquivoRelatorio(const QString& url, const QString& caminho);

// Why a transfer failed, in the user's language (empty when it did not fail).
QString textoFalhaHttp(const CUrlDownload::Relatorio& relatorio);

// Downloads url into caminho through the platform download, with the same age rule; with
// the setting "dw" = "2" the maker's hosts are replaced by the partner host. 0 done or
// skipped, 1 out of memory, 2 download failure, 3 any other failure.
int baixarArquivo(const QString& url, const QString& caminho, double limiteDias = 0);
// The same, with the transfer's report in *relatorio (may be null) and at most limiteBytes
// written (0: the general file limit). The whole deadline: by tamanhoEsperado when it is
// given (a listed file), else that of a small reply when limiteBytes is at most the memory
// limit (a list, a table), else by the announced length.
int baixarArquivo(const QString& url, const QString& caminho, double limiteDias, CUrlDownload::Relatorio* relatorio,
                  qint64 limiteBytes = 0, qint64 tamanhoEsperado = 0);

// The most a file listed with `tamanho` bytes may bring: twice its listed size and 1 MiB
// (it may have grown since the list was made); an entry of no usable size (missing, zero,
// negative) is taken as a small file: the memory limit.
qint64 limiteArquivoListado(qint64 tamanho);

// Sets the file's access and modification times to a "dd/MM/yyyy HH:mm" or
// "dd/MM/yyyy HH:mm:ss" local date; shorter or unreadable texts leave the file alone.
void definirDataArquivo(const QString& caminho, const QString& data);

// True when caminho exists and is young enough for limiteDias (whole local days; a limit
// equal to the age counts as young enough; 0 or less never).
bool arquivoRecente(const QString& caminho, double limiteDias);

// Ends every requisicaoHttp and baixarParaArquivo now waiting (nested ones included): each
// returns as a failure and writes nothing. A window's Cancel button and its close call it.
void cancelarRequisicoesHttp();
// The number of those requests now waiting (a window asks it before it lets itself close).
int requisicoesHttpPendentes();

// The time-out of requisicaoHttp and the inactivity limit of baixarParaArquivo and of the
// platform download, in milliseconds (30000 by default; tests shorten it). The size and
// rate limits are CUrlDownload::definirLimites.
void definirTempoLimiteHttp(int ms);
int tempoLimiteHttp();

// A GET the caller does not wait for (a message poll, a logo): its body is kept in memory
// within the memory limit, with the time-out of every request as its whole deadline. When
// it ends, pronta is called on the GUI thread with the body (empty on any failure), the
// address asked and the report, unless contexto was destroyed meanwhile.
class QObject;
using RespostaAssincrona = std::function<void(const QByteArray& corpo, const QUrl& endereco,
                                              const CUrlDownload::Relatorio& relatorio)>;
void requisicaoAssincrona(const QString& url, QObject* contexto, const RespostaAssincrona& pronta);

// The fixed reply text of an SSL failure.
extern const char* const kRespostaErroSsl;
