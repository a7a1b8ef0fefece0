// ProxyLentoTeste: a TCP relay on 127.0.0.1 and a free port that passes each connection on
// to a local port, the bytes its clients send at no more than a given rate (the answers at
// full speed): a slow link between a peer and the program, for the tests. Served by
// threads of its own; stopped when the object goes.
#pragma once

#include <memory>

class ProxyLentoTeste
{
public:
    ProxyLentoTeste(int portaDestino, int bytesPorSegundo);
    ~ProxyLentoTeste();
    ProxyLentoTeste(const ProxyLentoTeste&) = delete;
    ProxyLentoTeste& operator=(const ProxyLentoTeste&) = delete;

    int porta() const;   // 0 when it could not listen

    struct Estado;

private:
    std::shared_ptr<Estado> estado;
};
