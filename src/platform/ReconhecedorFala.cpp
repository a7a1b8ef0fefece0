/*
 * Builds listen results, chooses which recogniser a dictation gets, and supplies a recogniser that
 * answers from a script. Creation goes through one replaceable factory, with pocketsphinx used
 * while it is empty. The script is a process-wide queue shared by all scripted recognisers, so a
 * test can fill it before the listening thread creates its own object. The factory and the script
 * have separate locks, held just long enough to copy or change the data.
 */
#include "ReconhecedorFala.h"

#include <QMutex>
#include <QMutexLocker>
#include <QQueue>

#include <thread>

ResultadoFala ResultadoFala::reconhecido(const QString& texto)
{
    ResultadoFala r;
    r.tipo = TipoResultadoFala::Reconhecido;
    r.texto = texto;
    return r;
}

ResultadoFala ResultadoFala::semCorrespondencia()
{
    return ResultadoFala();
}

ResultadoFala ResultadoFala::cancelado(MotivoCancelamento motivo, int codigoErro, const QString& detalhes)
{
    ResultadoFala r;
    r.tipo = TipoResultadoFala::Cancelado;
    r.motivo = motivo;
    r.codigoErro = codigoErro;
    r.detalhesErro = detalhes;
    return r;
}

// ---- factory ----

namespace {

QMutex& travaFabrica()
{
    static QMutex trava;
    return trava;
}

FabricaReconhecedorFala& fabricaAtual()
{
    static FabricaReconhecedorFala fabrica;
    return fabrica;
}

}  // namespace

void definirFabricaReconhecedorFala(FabricaReconhecedorFala fabrica)
{
    QMutexLocker trava(&travaFabrica());
    fabricaAtual() = std::move(fabrica);
}

std::unique_ptr<IReconhecedorFala> criarReconhecedorFala(const ConfiguracaoFala& configuracao)
{
    // The factory is copied under the lock and called after it is released, so a slow one holds up
    // nobody and one that calls definirFabricaReconhecedorFala does not deadlock.
    FabricaReconhecedorFala fabrica;
    {
        QMutexLocker trava(&travaFabrica());
        fabrica = fabricaAtual();
    }
    if (fabrica)
        return fabrica(configuracao);
    // The US English model ignores the service's key, region and language.
    return criarReconhecedorPocketsphinx();
}

// ---- scripted recogniser ----

namespace {

struct RespostaRoteiro
{
    ResultadoFala resultado;
    std::chrono::milliseconds espera;
};

struct Roteiro
{
    QMutex trava;
    QQueue<RespostaRoteiro> respostas;
    int escutas = 0;
};

Roteiro& roteiro()
{
    static Roteiro r;
    return r;
}

}  // namespace

ResultadoFala ReconhecedorRoteiro::ouvir(std::chrono::milliseconds prazo, const std::atomic_bool& parar)
{
    RespostaRoteiro resposta{ResultadoFala::semCorrespondencia(), std::chrono::milliseconds(0)};
    {
        QMutexLocker trava(&roteiro().trava);
        // Counts the listen even when no answer is queued or it is later stopped.
        ++roteiro().escutas;
        if (!roteiro().respostas.isEmpty())
            resposta = roteiro().respostas.dequeue();
    }
    using relogio = std::chrono::steady_clock;
    // With a delay of 300 ms and a deadline of 200 ms the listen waits 200 ms and then reports no
    // match; the queued answer is already used up. With no delay the loop is skipped, stop flag
    // included.
    const auto fim = relogio::now() + std::min(resposta.espera, prazo);
    while (relogio::now() < fim) {
        if (parar.load())
            return ResultadoFala::cancelado(MotivoCancelamento::PeloChamador);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (resposta.espera > prazo)
        return ResultadoFala::semCorrespondencia();
    return resposta.resultado;
}

void ReconhecedorRoteiro::roteirizar(const ResultadoFala& resposta, std::chrono::milliseconds espera)
{
    QMutexLocker trava(&roteiro().trava);
    roteiro().respostas.enqueue({resposta, espera});
}

void ReconhecedorRoteiro::limpar()
{
    QMutexLocker trava(&roteiro().trava);
    roteiro().respostas.clear();
    // The count restarts together with the queue, so clear first and queue answers afterwards.
    roteiro().escutas = 0;
}

int ReconhecedorRoteiro::escutas()
{
    QMutexLocker trava(&roteiro().trava);
    return roteiro().escutas;
}

void ReconhecedorRoteiro::instalar()
{
    definirFabricaReconhecedorFala(
        [](const ConfiguracaoFala&) -> std::unique_ptr<IReconhecedorFala> { return std::make_unique<ReconhecedorRoteiro>(); });
}
