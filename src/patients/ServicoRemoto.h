// ServicoRemoto: what the start window and the remote case manager say to the clinic server
// and to the cloud service, and how they read the answers, without any widget.
//
// The clinic server is reached at a base address B (found by enderecoBase) over a small REST
// interface whose arguments are path segments: every text placed in a segment (user name,
// password, patient-name filter) is percent-encoded whole, so a "/" in a password stays one
// segment. The cloud service takes JSON bodies at a fixed address (CServidores::
// servidorNuvem) and hands out file links into its storage (CServidores::
// servidorArmazenamento).
//
// Names that a server sends and that become local paths (a picture's "Complemento", a
// storage "Link") are accepted only when they stay below their folder; anything else gives
// an empty path, which the caller skips and logs.
#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

namespace ServicoRemoto
{
// ---- clinic server ----

// The base-address rule. t: the app-name field; anterior: the window's address until now.
// An IPv4-like text (first character a digit, holding a ".") gives "http://" + t + ":8089";
// an address is used as typed (the start window: beginning with "http://"; the case manager,
// enderecoLivre: holding "http" anywhere); anything else is looked up through `consultar`
// (a GET of urlConsultaApp), whose reply is the address when it holds "http". Returns the
// new address; *naoAchado is set when the lookup found nothing (the address then stays).
QString enderecoBase(const QString& t, const QString& anterior, bool enderecoLivre,
                     const std::function<QString(const QString&)>& consultar, bool* naoAchado);
// The maker's lookup of an app name (the data server's "/cli/p/so.ashx").
QString urlConsultaApp(const QString& nomeApp);

// One path segment: the text percent-encoded whole.
QString segmento(const QString& texto);
// The fixed access segment of the study-file list (setting "segmentoImagens").
QString segmentoAcesso();

QString urlListaPorLogin(const QString& b, const QString& usuario, const QString& senha, const QString& filtro);
QString urlListaPorProcesso(const QString& b, const QString& usuario, const QString& senha, int processo,
                            int situacao, const QString& filtro);
QString urlProcessos(const QString& b);
QString urlAtendimento(const QString& b, const QString& numero);
QString urlListaEstudo(const QString& b, const QString& numero);
// The fetch of a component of an attendance ("err=S&atd=N&cmp=" + the component encoded).
QString urlArquivo(const QString& b, const QString& numero, const QString& componente);
// The case manager's list page (request 5).
QString urlListaProcessosAtendimento(const QString& b, const QString& usuario, const QString& senha, int pagina,
                                     int processo, int situacao, const QString& filtro);
// The step-situation request, dated "month-day-year" without leading zeros.
QString urlBaixaPorLogin(const QString& b, const QString& usuario, const QString& senha, int idCaso,
                         int processo, int situacao, const QDate& hoje);

// A link with its "&dt=" item (and whatever follows it) replaced by "&dt=" + hhMMss.
QString renovarCarimbo(const QString& link, const QTime& agora);
// The component prefix of a study-file-list reply: from the last "@" before the first
// "Volume.dvux" (any case) up to it; empty without such a name or without an "@".
QString prefixoComponente(const QString& lista);
// True when the text lists a volume ("Volume.dvux" in any case).
bool listaTemVolume(const QString& lista);
// The 40 study files asked for when the server lists a volume, in order.
const QStringList& arquivosEstudo();
// A fetched study file that is the server's answer for a component it does not hold.
bool paginaArquivoAusente(const QString& caminho);
// Age limit of a fetch of a clinic-server file: 0 (always) for ".dat", ".plan", ".cef",
// else 1 day.
double limiteIdade(const QString& alvo);

// The local path of a picture of attendance folder `pastaNumerada` ({caminhoImagens}/123/
// 123456): the folder's path followed by the complement; empty when the complement is empty
// or leads elsewhere (a backslash, a colon, an empty, "." or ".." component).
QString destinoComplemento(const QString& pastaNumerada, const QString& complemento);

// ---- cloud service ----

QString urlListaClinicas();
QString urlListaCasos();
QString urlArmazenamento(const QString& uid);
// The bodies of the clinic list and of the start window's case list.
QJsonDocument corpoListaClinicas(const QString& email, const QString& senha);
QJsonDocument corpoListaCasos(const QString& email, const QString& senha, int clinica, const QString& nomePaciente);
// The case manager's requests: its case list page, the step types of a clinic, a step's
// new situation, and the upload of a file into a case's storage.
QJsonDocument corpoListaProcessos(const QString& email, const QString& senha, int pagina, int clinica, int processo,
                                  int tipo, const QString& nomePaciente);
QString urlProcessosNuvem(int clinica);
QString urlAtualizaSituacao();
QJsonDocument corpoAtualizaSituacao(const QString& email, const QString& senha, const QString& uid, int processo,
                                    int situacao);
QString urlUpload(const QString& uid, const QString& numDicom, const QString& pasta);

// A storage entry; the size is read as a 64-bit number.
struct EntradaArmazenamento
{
    QString nome;
    qint64 tamanho = 0;
    QString link;
    qint64 megabytes() const { return tamanho / 1048576; }
    bool volume() const;   // ".dfx" or ".dvux" in its name, any case
};
// The entries of series "00" of a storage-list reply; *valido false when the reply is not a
// JSON object (no answer, an error text).
QList<EntradaArmazenamento> lerArmazenamento(const QString& resposta, bool* valido);
// The local path of a storage link: below caminhoDicom, the storage address and every
// uid + "/" removed, "/dcm/" and "/dfx/" folded to "/", "%20" read as a blank; the query
// is not part of the name. Empty for a link outside the storage or one whose path holds
// "..", ".", a backslash, a colon or an empty component, and for a link that does not name
// the case's own folder (uid + "/").
QString destinoNuvem(const QString& caminhoDicom, const QString& armazenamento, const QString& uid,
                     const QString& link);

// A reply text read as a JSON array; *valido false when it is none.
QJsonArray lerArray(const QString& resposta, bool* valido = nullptr);

// What to tell the user when a list request brought no list: no answer at all (offline, no
// server set, server down) or an answer that is not a list (the server's own text, cut).
QString motivoListaAusente(const QString& resposta);
} // namespace ServicoRemoto
