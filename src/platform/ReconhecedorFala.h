// Speech recognition of one utterance, for dictation into report fields.
//
// A listen blocks its caller (a worker thread, never the GUI thread) until one utterance
// has ended, its deadline has passed or the caller's stop flag is set, so a dictation
// never holds up the program's exit for longer than one audio block.
//
// Two recognisers: pocketsphinx with its US English model and a small grammar of report
// phrases, reading the default microphone or an audio file (16 kHz mono, 16-bit; WAV or
// raw); and a scripted one whose answers a test sets. Which one a dictation uses is
// decided by the factory below (pocketsphinx on the microphone unless replaced).
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// The service settings a recogniser may need. The key is a secret: it is never written to
// a log, the standard output or an error text.
struct ConfiguracaoFala
{
    QString chave;
    QString regiao;
    QString idioma = QStringLiteral("pt-BR");
};

enum class TipoResultadoFala
{
    Reconhecido,         // speech recognised; `texto` holds it
    SemCorrespondencia,  // audio heard, nothing of the grammar in it (or silence)
    Cancelado,           // the listen could not run to its end (see `motivo`)
};

// Why a listen was cancelled (numbers as the diagnostics print them).
enum class MotivoCancelamento
{
    Nenhum = 0,
    Erro = 1,          // no microphone, unreadable audio file, model missing, ...
    FimDoAudio = 2,    // the audio ended before an utterance did
    PeloChamador = 3,  // the stop flag was set (program exiting)
};

struct ResultadoFala
{
    TipoResultadoFala tipo = TipoResultadoFala::SemCorrespondencia;
    QString texto;
    MotivoCancelamento motivo = MotivoCancelamento::Nenhum;
    int codigoErro = 0;
    QString detalhesErro;

    static ResultadoFala reconhecido(const QString& texto);
    static ResultadoFala semCorrespondencia();
    static ResultadoFala cancelado(MotivoCancelamento motivo, int codigoErro = 0, const QString& detalhes = QString());
};

class IReconhecedorFala
{
public:
    virtual ~IReconhecedorFala() = default;
    // One utterance. Returns at the latest `prazo` after the call (plus one audio block)
    // or soon after `parar` becomes true.
    virtual ResultadoFala ouvir(std::chrono::milliseconds prazo, const std::atomic_bool& parar) = 0;
};

using FabricaReconhecedorFala = std::function<std::unique_ptr<IReconhecedorFala>(const ConfiguracaoFala&)>;

// Replaces the factory used by criarReconhecedorFala; an empty function restores the
// default (pocketsphinx on the default microphone). Any thread; the factory itself is
// called on the listening thread.
void definirFabricaReconhecedorFala(FabricaReconhecedorFala fabrica);
std::unique_ptr<IReconhecedorFala> criarReconhecedorFala(const ConfiguracaoFala& configuracao);

// Pocketsphinx with the US English model of /usr/share/pocketsphinx (or the folder in the
// environment variable TAVUKO_MODELO_FALA) and the report-phrase grammar. An empty
// `arquivoAudio` reads the default microphone.
std::unique_ptr<IReconhecedorFala> criarReconhecedorPocketsphinx(const QString& arquivoAudio = QString());
// The phrases the pocketsphinx grammar accepts (JSGF text).
QString gramaticaFala();

// The scripted recogniser: each listen takes the next answer queued with `roteirizar`
// (after its delay, cut short by the stop flag); with none queued it answers no match.
class ReconhecedorRoteiro : public IReconhecedorFala
{
public:
    ResultadoFala ouvir(std::chrono::milliseconds prazo, const std::atomic_bool& parar) override;

    // Queues an answer (any thread); `espera` is how long the listen takes to give it.
    static void roteirizar(const ResultadoFala& resposta,
                           std::chrono::milliseconds espera = std::chrono::milliseconds(0));
    static void limpar();
    // How many listens have run since the last `limpar`.
    static int escutas();
    // Installs the scripted recogniser as the factory's product.
    static void instalar();
};
