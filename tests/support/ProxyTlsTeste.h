#pragma once
// An HTTPS front for the tests: a TLS server on 127.0.0.1 (a self-signed certificate for
// that address, made with openssl in a temporary folder) that passes every connection on
// to a plain local server, so the code under test talks HTTPS to the replies and records
// of a TestHttpServer. The certificate is added to the process's trusted authorities while
// the front lives. Served from a thread of its own.
#include <QString>

#include <memory>

class ProxyTlsTeste
{
public:
    // In front of the plain server listening on portaDestino.
    explicit ProxyTlsTeste(quint16 portaDestino);
    ~ProxyTlsTeste();
    ProxyTlsTeste(const ProxyTlsTeste&) = delete;
    ProxyTlsTeste& operator=(const ProxyTlsTeste&) = delete;

    // False when TLS is not available here (no OpenSSL, no openssl program).
    bool pronto() const;
    QString motivo() const;   // why not
    QString base() const;     // "https://127.0.0.1:<port>"

private:
    struct Estado;
    std::shared_ptr<Estado> m_estado;
};
