/*
 * Relays local TCP connections to another local port, holding the client's bytes to a given rate
 * and passing the answers on at once. The constructor listens and starts an accepting thread,
 * which starts one thread running repassar for each connection. All of them share Estado and check
 * its parar flag between polls of at most 100 ms. The destructor raises the flag and joins the
 * acceptor first, then the relays.
 */
#include "ProxyLentoTeste.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// The port, target and rate are fixed before the accepting thread starts and only read afterwards,
// so they need no lock.
struct ProxyLentoTeste::Estado
{
    int escuta = -1;
    int porta = 0;
    int destino = 0;
    int taxa = 0;
    std::atomic<bool> parar{false};
    std::thread aceitar;
    std::mutex mutex;
    std::vector<std::thread> conexoes;
};

namespace {

int conectar(int porta)
{
    // The loopback connection is made with a blocking socket; the result is a descriptor that the
    // caller must close, or -1.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

bool escreverTudo(int s, const char* dados, ssize_t n)
{
    while (n > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of a SIGPIPE that would end the test program.
        const ssize_t k = ::send(s, dados, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (k <= 0)
            return false;
        dados += k;
        n -= k;
    }
    return true;
}

// Relays one connection until either side closes: client to target paced at `taxa`.
void repassar(ProxyLentoTeste::Estado* e, int cliente)
{
    const int alvo = conectar(e->destino);
    if (alvo < 0) {
        ::close(cliente);
        return;
    }
    using Relogio = std::chrono::steady_clock;
    const auto inicio = Relogio::now();
    long long enviados = 0;
    char buffer[4096];
    while (!e->parar) {
        // The 100 ms limit lets an idle connection notice parar.
        pollfd p[2] = {{cliente, POLLIN, 0}, {alvo, POLLIN, 0}};
        if (::poll(p, 2, 100) < 0)
            break;
        // Hang-ups and errors go through recv as well: it hands over what is still buffered and
        // then returns 0 or -1, which ends the relay.
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(alvo, buffer, sizeof buffer, 0);
            if (n <= 0 || !escreverTudo(cliente, buffer, n))
                break;
        }
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            // No more than the rate allows since the start.
            const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
            // At 10,000 bytes per second, after 0.5 s with 4,200 bytes sent, 5,000 - 4,200 leaves
            // 800. The budget counts from the start of the connection, so a quiet spell builds up
            // credit for a later burst.
            const long long permitido = static_cast<long long>(segundos * e->taxa) - enviados;
            if (permitido <= 0) {
                // The unread data makes poll return at once, so without this pause the loop would
                // spin. The bytes stay in the socket buffer and, once it fills, TCP slows the
                // sender down.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            const ssize_t n = ::recv(cliente, buffer, std::min<size_t>(sizeof buffer, static_cast<size_t>(permitido)), 0);
            if (n <= 0 || !escreverTudo(alvo, buffer, n))
                break;
            enviados += n;
        }
    }
    ::close(alvo);
    ::close(cliente);
}

} // namespace

ProxyLentoTeste::ProxyLentoTeste(int portaDestino, int bytesPorSegundo)
    : estado(std::make_shared<Estado>())
{
    estado->destino = portaDestino;
    estado->taxa = bytesPorSegundo;
    estado->escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    const int um = 1;
    ::setsockopt(estado->escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t t = sizeof a;
    // The port in the address is 0, so bind picks a free one and getsockname reads it back. On
    // failure porta stays 0 and no thread is started.
    if (::bind(estado->escuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(estado->escuta, 8) != 0
        || ::getsockname(estado->escuta, reinterpret_cast<sockaddr*>(&a), &t) != 0)
        return;
    estado->porta = ntohs(a.sin_port);
    Estado* e = estado.get();
    estado->aceitar = std::thread([e] {
        while (!e->parar) {
            pollfd p = {e->escuta, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int c = ::accept(e->escuta, nullptr, nullptr);
            if (c < 0)
                continue;
            std::lock_guard<std::mutex> trava(e->mutex);
            e->conexoes.emplace_back(repassar, e, c);
        }
    });
}

ProxyLentoTeste::~ProxyLentoTeste()
{
    estado->parar = true;
    // The acceptor goes first because it is the one that adds to conexoes; after that the list can
    // be walked without the mutex.
    if (estado->aceitar.joinable())
        estado->aceitar.join();
    for (std::thread& t : estado->conexoes)
        t.join();
    if (estado->escuta >= 0)
        ::close(estado->escuta);
}

int ProxyLentoTeste::porta() const
{
    return estado->porta;
}
