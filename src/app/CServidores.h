#pragma once
// The addresses of the maker's servers, the workstation identifier and the rule that says
// which downloads may be installed or run.
//
// Every host is a setting of the configuration (read through CParametros::lerValor):
//   "hostDados"    the data server (file lists, message poll, new executables)
//   "hostWeb"      the web server (listed files, data files, the updater)
//   "hostApi"      the client-API server (version check)
//   "hostParceiro" the partner download host chosen by "dw" = "2" (a host name)
//   "hostNuvem"    the cloud service's API (built-in address when not set)
//   "hostIA"       the AI report service (no built-in address: unset means offline)
//   "hostArmazenamento" the cloud service's file storage, which begins every file link
//                  (built-in address when not set)
// A value is a host name (then reached over https) or a base address with its scheme,
// such as "https://dados.example.com" or "http://127.0.0.1:8080". An empty value means
// offline: the addresses built on it are empty and every request on them fails at once.
#include <QString>
#include <QUrl>
#include <functional>

class CServidores
{
public:
    // Base addresses without a trailing '/', or empty when the host is not set.
    static QString servidorDados();
    static QString servidorWeb();
    static QString servidorApi();
    // The cloud service and its file storage.
    static QString servidorNuvem();
    static QString servidorArmazenamento();
    // The AI report service.
    static QString servidorIA();
    // The data server's base address ending in "/cli/p/", or empty.
    static QString urlBaseDados();
    // The partner host name, or empty.
    static QString hostParceiro();

    // With "dw" = "2": the data server's host name, then every remaining occurrence of the
    // maker's domain (the data server's host less its first label), replaced by the partner
    // host. Any other "dw", or no partner or data host: the URL unchanged.
    static QString reescreverParaParceiro(const QString& url);

    // True when a download from url may be installed or run: it came over https from one
    // of the configured hosts. Tests may replace the rule (an empty function restores it).
    static bool origemConfiavel(const QUrl& url);
    static void definirVerificadorOrigem(std::function<bool(const QUrl&)> verificador);
    // origemConfiavel for something about to be installed or run. An untrusted origin is
    // refused with a log line and a message to the user; an address without a host
    // (offline) is refused silently.
    static bool exigirOrigemConfiavel(const QString& url);

    // The workstation identifier sent to the servers: the setting "maquinaSerial" when set,
    // else the machine's unique id; empty when neither is available.
    static QString identificadorMaquina();
    // The numeric product code sent with the message poll and the version check.
    static int codigoProduto();

private:
    static QString base(const QString& chave);
};
