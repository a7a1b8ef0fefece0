// Pocketsphinx (Debian's 0.8 series) with the US English acoustic model and a grammar of
// report phrases, reading 16 kHz mono 16-bit audio from the default microphone (through
// sphinxbase's audio layer) or from a file, in blocks of 100 ms so that the deadline and
// the stop flag are looked at ten times a second.
#include "ReconhecedorFala.h"
#include "ArquivoMantido.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <pocketsphinx.h>
#include <sphinxbase/ad.h>

#include <vector>

namespace {

constexpr int TAXA_AMOSTRAS = 16000;
// 1600 samples, which is 3200 bytes of 16-bit audio.
constexpr int AMOSTRAS_BLOCO = TAXA_AMOSTRAS / 10;

// Codes of the error details of a cancelled listen.
enum CodigoErroFala
{
    ERRO_MODELO = 1,
    ERRO_GRAMATICA = 2,
    ERRO_MICROFONE = 3,
    ERRO_ARQUIVO = 4,
    // Used both when the decoder cannot be created and when it refuses to start an utterance.
    ERRO_DECODIFICADOR = 5,
};

// A phrase is a finding with an optional place, a place alone, or a conclusion: "root fracture in
// the upper left canine" and "lower right" both fit. Words added here also need an entry in the
// pronunciation dictionary that ouvir() loads.
const char* const GRAMATICA = R"(#JSGF V1.0;
grammar laudo;

public <frase> = <achado> [<lugar>] | <lugar> | <conclusao>;

<achado> = bone loss | horizontal bone loss | vertical bone loss | impacted tooth
         | root canal treatment | root fracture | fracture | implant | crown | cyst
         | abscess | filling | missing tooth | retained root | mucosal thickening
         | sinus thickening | dense bone island | widening of the periodontal ligament space;

<lugar> = [in the | at the | of the] (<arcada> <lado> [<dente>] | <estrutura>);

<arcada> = upper | lower;
<lado> = left | right;
<dente> = central incisor | lateral incisor | canine | first molar | second molar | third molar;
<estrutura> = maxillary sinus | mandibular canal | nasal floor | nasal cavity;

<conclusao> = normal | no findings | healthy;
)";

QString pastaModelo()
{
    // An unset and an empty variable both give the default. The folder must hold the acoustic
    // model in "en-us" and the dictionary beside it.
    const QByteArray ambiente = qgetenv("TAVUKO_MODELO_FALA");
    return ambiente.isEmpty() ? QStringLiteral("/usr/share/pocketsphinx/model/en-us") : QString::fromLocal8Bit(ambiente);
}

// The samples of an audio file: a RIFF WAVE file must be 16-bit PCM, mono, 16 kHz; any
// other file is taken as raw samples of that form. False with a reason otherwise.
bool lerAudio(const QString& caminho, std::vector<int16_t>& amostras, QString& motivo)
{
    QFile arquivo(caminho);
    if (!abrirLeituraRegular(arquivo)) {
        motivo = QStringLiteral("audio file cannot be read: %1").arg(arquivo.errorString());
        return false;
    }
    const QByteArray dados = arquivo.readAll();
    // These starting values describe a raw file: samples from the first byte to the last. The RIFF
    // branch replaces them.
    int inicio = 0;
    qint64 tamanho = dados.size();
    if (dados.startsWith("RIFF")) {
        if (dados.size() < 12 || dados.mid(8, 4) != "WAVE") {
            motivo = QStringLiteral("not a WAVE file");
            return false;
        }
        bool formatoVisto = false;
        int pos = 12;
        // -1 means that no data chunk has been found. A data chunk of zero bytes sets 0 instead,
        // which is accepted and yields no samples.
        tamanho = -1;
        while (pos + 8 <= dados.size()) {
            const QByteArray id = dados.mid(pos, 4);
            const quint32 n = qFromLittleEndian<quint32>(dados.constData() + pos + 4);
            const qint64 corpo = pos + 8;
            // The sum is done in 64 bits because a 32-bit chunk size can exceed an int. The data
            // chunk is exempt, as its size is cut to the file below.
            if (corpo + qint64(n) > dados.size() && id != "data") {
                motivo = QStringLiteral("truncated WAVE chunk");
                return false;
            }
            if (id == "fmt ") {
                // The fields read below reach up to byte 16 of the chunk; with the truncation
                // check above, this keeps the reads inside the buffer.
                if (n < 16) {
                    motivo = QStringLiteral("short WAVE format chunk");
                    return false;
                }
                const char* f = dados.constData() + corpo;
                const quint16 formato = qFromLittleEndian<quint16>(f);
                const quint16 canais = qFromLittleEndian<quint16>(f + 2);
                const quint32 taxa = qFromLittleEndian<quint32>(f + 4);
                const quint16 bits = qFromLittleEndian<quint16>(f + 14);
                // Format 1 is plain PCM. Nothing is converted or resampled, so any other layout is
                // refused with the values found.
                if (formato != 1 || canais != 1 || taxa != TAXA_AMOSTRAS || bits != 16) {
                    motivo = QStringLiteral("WAVE must be 16-bit PCM mono at 16000 Hz (format %1, %2 channels, %3 Hz, %4 bits)")
                                 .arg(formato)
                                 .arg(canais)
                                 .arg(taxa)
                                 .arg(bits);
                    return false;
                }
                formatoVisto = true;
            } else if (id == "data") {
                if (!formatoVisto) {
                    motivo = QStringLiteral("WAVE data before its format");
                    return false;
                }
                // In a file of 32044 bytes whose data starts at byte 44, a declared size of
                // 4294967295 is cut to 32000 bytes, one second of audio.
                inicio = int(corpo);
                // A streamed WAVE may carry a size larger than what was written.
                tamanho = std::min<qint64>(n, dados.size() - corpo);
                break;
            }
            // RIFF chunks are padded to an even length: a 5-byte chunk whose body starts at 44 is
            // followed by one at 50, not 49.
            pos = int(corpo + n + (n & 1));
        }
        if (tamanho < 0) {
            motivo = QStringLiteral("WAVE file without data");
            return false;
        }
    }
    // Two bytes make a sample; an odd last byte is dropped.
    amostras.resize(size_t(tamanho / 2));
    for (size_t i = 0; i < amostras.size(); ++i)
        amostras[i] = qFromLittleEndian<qint16>(dados.constData() + inicio + 2 * i);
    return true;
}

// Keeps nothing but the file path between listens: the audio source, model and decoder are opened
// and released within each ouvir(), so one listen leaves no decoder state to the next.
class ReconhecedorPocketsphinx : public IReconhecedorFala
{
public:
    explicit ReconhecedorPocketsphinx(const QString& arquivoAudio) : arquivo(arquivoAudio) {}

    ResultadoFala ouvir(std::chrono::milliseconds prazo, const std::atomic_bool& parar) override
    {
        using relogio = std::chrono::steady_clock;
        // Fixed before anything is opened, so the time spent on the device and on loading the
        // model counts against `prazo`.
        const auto fim = relogio::now() + prazo;

        // The audio first: a missing microphone or a bad file ends the listen before the
        // model is loaded.
        std::vector<int16_t> amostras;
        ad_rec_t* microfone = nullptr;
        if (arquivo.isEmpty()) {
            microfone = ad_open_sps(TAXA_AMOSTRAS);
            // A device that opened but would not start is closed by hand, since the guard that
            // does this is declared further down.
            if (!microfone || ad_start_rec(microfone) < 0) {
                if (microfone)
                    ad_close(microfone);
                return ResultadoFala::cancelado(MotivoCancelamento::Erro, ERRO_MICROFONE,
                                                QStringLiteral("no microphone could be opened"));
            }
        } else {
            QString motivo;
            if (!lerAudio(arquivo, amostras, motivo))
                return ResultadoFala::cancelado(MotivoCancelamento::Erro, ERRO_ARQUIVO, motivo);
        }
        // Stops and closes the microphone on every return from here on; with a file the pointer is
        // null and it does nothing. Being declared before `liberar`, it runs after the decoder has
        // been freed.
        struct FecharMicrofone
        {
            ad_rec_t* m;
            ~FecharMicrofone()
            {
                if (m) {
                    ad_stop_rec(m);
                    ad_close(m);
                }
            }
        } fechar{microfone};

        const QString modelo = pastaModelo();
        const QByteArray hmm = QFile::encodeName(modelo + QStringLiteral("/en-us"));
        const QByteArray dic = QFile::encodeName(modelo + QStringLiteral("/cmudict-en-us.dict"));
        // Checked beforehand so that a missing model is reported with its folder under its own
        // code, not as a general decoder failure.
        if (!QFileInfo(QString::fromLocal8Bit(hmm) + QStringLiteral("/mdef")).exists() ||
            !QFileInfo::exists(QString::fromLocal8Bit(dic)))
            return ResultadoFala::cancelado(MotivoCancelamento::Erro, ERRO_MODELO,
                                            QStringLiteral("speech model not found in %1").arg(modelo));
        // The argument list must end with the null pointer. The rate given here has to agree with
        // TAXA_AMOSTRAS, and the log goes to /dev/null to keep the library's messages off the
        // program's output.
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-dict", dic.constData(),
                                       "-logfn", "/dev/null", "-samprate", "16000", nullptr);
        ps_decoder_t* ps = config ? ps_init(config) : nullptr;
        if (!ps) {
            // `liberar` does not exist yet, so the configuration is freed here when the decoder
            // could not be built from it.
            if (config)
                cmd_ln_free_r(config);
            return ResultadoFala::cancelado(MotivoCancelamento::Erro, ERRO_DECODIFICADOR,
                                            QStringLiteral("the speech decoder could not start"));
        }
        struct Liberar
        {
            ps_decoder_t* ps;
            cmd_ln_t* config;
            ~Liberar()
            {
                ps_free(ps);
                cmd_ln_free_r(config);
            }
        } liberar{ps, config};

        // The grammar is registered and then selected under the same name; the two strings must
        // match.
        if (ps_set_jsgf_string(ps, "laudo", GRAMATICA) < 0 || ps_set_search(ps, "laudo") < 0)
            return ResultadoFala::cancelado(MotivoCancelamento::Erro, ERRO_GRAMATICA,
                                            QStringLiteral("the phrase grammar was not accepted"));
        if (ps_start_utt(ps) < 0)
            return ResultadoFala::cancelado(MotivoCancelamento::Erro, ERRO_DECODIFICADOR,
                                            QStringLiteral("the utterance could not start"));

        // Feed blocks until the speech heard has ended, the audio ends, the deadline
        // passes or the caller stops the listen.
        bool falou = false;
        // Counts samples, not bytes, already taken from the file.
        size_t lido = 0;
        std::vector<int16_t> bloco(AMOSTRAS_BLOCO);
        for (;;) {
            // Looked at before the deadline, so a listen that meets both reports the cancel. The
            // utterance is closed first, as on the other exits from this loop.
            if (parar.load()) {
                ps_end_utt(ps);
                return ResultadoFala::cancelado(MotivoCancelamento::PeloChamador);
            }
            // The deadline is not a cancel: whatever was heard so far is still decoded below and
            // may come back as recognised text.
            if (relogio::now() >= fim)
                break;
            size_t n = 0;
            const int16_t* dados = nullptr;
            if (microfone) {
                const int32 r = ad_read(microfone, bloco.data(), AMOSTRAS_BLOCO);
                // A negative count is a failure. Zero means no samples this time: the block is
                // skipped below and the loop goes round again.
                if (r < 0) {
                    ps_end_utt(ps);
                    return ResultadoFala::cancelado(MotivoCancelamento::Erro, ERRO_MICROFONE,
                                                    QStringLiteral("the microphone stopped delivering audio"));
                }
                n = size_t(r);
                dados = bloco.data();
            } else {
                if (lido >= amostras.size())
                    break;
                // The last block may be shorter: 16500 samples are fed as ten blocks of 1600 and
                // one of 500.
                n = std::min<size_t>(AMOSTRAS_BLOCO, amostras.size() - lido);
                dados = amostras.data() + lido;
                lido += n;
            }
            // The two FALSE arguments ask for the search to run as the audio arrives, and say that
            // this block is not the whole utterance.
            if (n > 0)
                ps_process_raw(ps, dados, n, FALSE, FALSE);
            // From the microphone the utterance ends with the silence after speech; a file
            // is one utterance to its end.
            const bool emFala = ps_get_in_speech(ps);
            // `falou` stays set once speech was heard. Silence before the first word therefore
            // does not end the listen, while silence after it does on the microphone.
            if (emFala)
                falou = true;
            else if (falou && microfone)
                break;
        }
        // The utterance must be ended before the hypothesis is read, so that the text is the final
        // result and not a partial one.
        ps_end_utt(ps);
        int32 pontos = 0;
        const char* hipotese = ps_get_hyp(ps, &pontos);
        // The decoder owns the hypothesis text, so it is copied before `liberar` frees the
        // decoder. It is null when nothing was matched, which becomes an empty string and then a
        // no-match result.
        const QString texto = hipotese ? QString::fromUtf8(hipotese).simplified() : QString();
        if (texto.isEmpty())
            return ResultadoFala::semCorrespondencia();
        return ResultadoFala::reconhecido(texto);
    }

private:
    QString arquivo;
};

}  // namespace

QString gramaticaFala()
{
    return QString::fromLatin1(GRAMATICA);
}

std::unique_ptr<IReconhecedorFala> criarReconhecedorPocketsphinx(const QString& arquivoAudio)
{
    // Nothing is opened here: a missing file or microphone shows up as a cancelled result from
    // ouvir().
    return std::make_unique<ReconhecedorPocketsphinx>(arquivoAudio);
}
