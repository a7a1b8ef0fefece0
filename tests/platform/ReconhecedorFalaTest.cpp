/*
 * Checks speech recognition without a microphone, feeding pocketsphinx WAV files written into
 * temporary folders and a scripted recogniser queued answers. Each listen takes a time limit and a
 * stop flag and returns a result whose type, cancellation reason, text and error detail are
 * compared. The factory and the script are shared by the whole process, so the last test puts the
 * default factory back when it ends.
 */
#include "ReconhecedorFala.h"

#include "support/FalaSintetizada.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stop flag that stays down, for listens that must end by their own result or time limit.
const std::atomic_bool nunca{false};

// Builds the 44 bytes that precede the samples in a plain PCM WAV. Nothing checks bytesDados
// against what the caller appends, so the two must be kept equal by hand.
QByteArray cabecalhoWav(quint16 canais, quint32 taxa, quint16 bits, quint32 bytesDados)
{
    QByteArray h;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 16000 (0x3E80) is written as 80 3E.
    auto u16 = [&h](quint16 v) { h.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&h](quint32 v) {
        for (int i = 0; i < 4; ++i)
            h.append(char((v >> (8 * i)) & 0xff));
    };
    h.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + bytesDados);
    h.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(canais);
    u32(taxa);
    // Bytes per second, then bytes per frame: 16000 Hz mono at 16 bits gives 32000 and 2.
    u32(taxa * canais * bits / 8);
    u16(quint16(canais * bits / 8));
    u16(bits);
    h.append("data");
    u32(bytesDados);
    return h;
}

}  // namespace

// A phrase of the grammar, spoken by espeak-ng, is recognised word for word.
TEST(ReconhecedorFala, PocketsphinxReconheceFraseDaGramaticaSintetizada)
{
    QTemporaryDir pasta;
    const QString wav = pasta.filePath("frase.wav");
    QString erro;
    ASSERT_TRUE(sintetizarFala("mucosal thickening in the maxillary sinus", wav, &erro)) << qPrintable(erro);
    const ResultadoFala r = criarReconhecedorPocketsphinx(wav)->ouvir(std::chrono::seconds(20), nunca);
    ASSERT_EQ(r.tipo, TipoResultadoFala::Reconhecido) << qPrintable(r.detalhesErro);
    EXPECT_EQ(r.texto, "mucosal thickening in the maxillary sinus");
}

// Audio that cannot be read ends the listen as cancelled with an error, never as a result;
// silence is no match.
TEST(ReconhecedorFala, PocketsphinxAudioRuimCanceladoSilencioSemCorrespondencia)
{
    QTemporaryDir pasta;
    struct Caso
    {
        const char* nome;
        QByteArray bytes;
    };
    // Two complete files in a format other than 16 kHz mono, then two cut short. The literal holds
    // zero bytes, so its length of 22 is given explicitly; it stops before the channel count.
    // left(36) stops just before the "data" tag.
    const Caso ruins[] = {
        {"estereo.wav", cabecalhoWav(2, 16000, 16, 4) + QByteArray(4, '\0')},
        {"44khz.wav", cabecalhoWav(1, 44100, 16, 4) + QByteArray(4, '\0')},
        {"cortado.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22)},
        {"semdados.wav", cabecalhoWav(1, 16000, 16, 0).left(36)},
    };
    for (const Caso& c : ruins) {
        QFile f(pasta.filePath(c.nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const ResultadoFala r = criarReconhecedorPocketsphinx(f.fileName())->ouvir(std::chrono::seconds(5), nunca);
        EXPECT_EQ(r.tipo, TipoResultadoFala::Cancelado) << c.nome;
        // The reason tells an unreadable file from a listen stopped by its caller.
        EXPECT_EQ(r.motivo, MotivoCancelamento::Erro) << c.nome;
        EXPECT_FALSE(r.detalhesErro.isEmpty()) << c.nome;
    }
    const ResultadoFala ausente =
        criarReconhecedorPocketsphinx(pasta.filePath("nao-existe.wav"))->ouvir(std::chrono::seconds(5), nunca);
    EXPECT_EQ(ausente.motivo, MotivoCancelamento::Erro);

    QFile silencio(pasta.filePath("silencio.wav"));
    ASSERT_TRUE(silencio.open(QIODevice::WriteOnly));
    // 32000 bytes are 16000 samples of 2 bytes, one second of silence.
    silencio.write(cabecalhoWav(1, 16000, 16, 32000) + QByteArray(32000, '\0'));
    silencio.close();
    const ResultadoFala r = criarReconhecedorPocketsphinx(silencio.fileName())->ouvir(std::chrono::seconds(5), nunca);
    EXPECT_EQ(r.tipo, TipoResultadoFala::SemCorrespondencia);
}

// The stop flag ends a listen that would otherwise wait for its answer; the factory hands
// out the scripted recogniser once installed and pocketsphinx again once cleared.
TEST(ReconhecedorFala, RoteiroRespondeEmOrdemEParaComABandeira)
{
    ReconhecedorRoteiro::instalar();
    ReconhecedorRoteiro::limpar();
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Primeira"));
    // This answer is due only after 60 seconds, which leaves the raised flag below something to
    // interrupt.
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Segunda"), std::chrono::seconds(60));
    auto r = criarReconhecedorFala(ConfiguracaoFala());
    EXPECT_EQ(r->ouvir(std::chrono::seconds(1), nunca).texto, "Primeira");
    std::atomic_bool parar{true};
    EXPECT_EQ(r->ouvir(std::chrono::seconds(90), parar).motivo, MotivoCancelamento::PeloChamador);
    // The interrupted listen used up "Segunda", so nothing is left to answer here, yet it still
    // counts among the three listens.
    EXPECT_EQ(r->ouvir(std::chrono::seconds(1), nunca).tipo, TipoResultadoFala::SemCorrespondencia) << "queue empty";
    EXPECT_EQ(ReconhecedorRoteiro::escutas(), 3);
    definirFabricaReconhecedorFala({});
    EXPECT_EQ(dynamic_cast<ReconhecedorRoteiro*>(criarReconhecedorFala(ConfiguracaoFala()).get()), nullptr);
}
