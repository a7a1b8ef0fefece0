#include "CLeitorDicomRapido.h"
#include "ArquivoMantido.h"

#include "CCabecalhoDicom.h"
#include "LimitesLeitura.h"
#include "ListarArquivos.h"
#include "Pacs.h"

#include <gdcmFragment.h>
#include <gdcmImage.h>
#include <gdcmPhotometricInterpretation.h>
#include <gdcmPixelFormat.h>
#include <gdcmSequenceOfFragments.h>
#include <gdcmTransferSyntax.h>

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <memory>
#include <new>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sys/mman.h>
#endif

vtkStandardNewMacro(CLeitorDicomRapido);

namespace {

// What the ordering, the checks and the decoding need of one file's header.
struct Fatia
{
    std::shared_ptr<const CCabecalhoDicom> cab;
    QString arquivo;
    QByteArray serie;
    double posicao[3] = {0, 0, 0};
    bool temPosicao = false;
    double orientacao[6] = {1, 0, 0, 0, 1, 0};
    bool temOrientacao = false;
    int linhas = 0, colunas = 0, quadros = 1;
    int bitsAlocados = 0, bitsGuardados = 0, representacao = 0, amostras = 1;
    QByteArray fotometrica;
    double inclinacao = 1.0, intercepto = 0.0;
    double espacamento[2] = {1.0, 1.0};
    bool temEspacamento = false;
    double espessura = 0.0, entreFatias = 0.0;
    std::vector<double> deslocamentosQuadros;   // Grid Frame Offset Vector (RT dose)
    QByteArray paciente;
    QByteArray conjunto;   // Specific Character Set
    double projecao = 0.0;
    QString aviso;   // what was accepted with a note (pixel data longer than described)
    // Colour pictures (three 8-bit samples: RGB or YBR_FULL) are read as their luminance.
    bool cor = false;
    int planar = 0;   // Planar Configuration: 0 pixel after pixel, 1 plane after plane
    // Pixel Padding Value (and Padding Range Limit), stored values: the pixels outside the
    // scanned field of view.
    bool temPreenchimento = false;
    double preenchimento[2] = {0, 0};
    // A CT whose values are rescaled to Hounsfield units (Modality CT and a Rescale Intercept).
    bool tcHounsfield = false;
};

// One frame of three 8-bit samples to one grey byte per pixel: the Y of YBR, else the
// luminance of RGB (ITU-R BT.601 weights).
void colorParaCinza(const unsigned char* cor, unsigned char* cinza, size_t pixels, int planar, bool ybr)
{
    const size_t passo = planar == 1 ? 1 : 3;
    const unsigned char* r = cor;
    const unsigned char* g = planar == 1 ? cor + pixels : cor + 1;
    const unsigned char* b = planar == 1 ? cor + 2 * pixels : cor + 2;
    for (size_t i = 0; i < pixels; ++i) {
        const size_t k = i * passo;
        cinza[i] = ybr ? r[k] : static_cast<unsigned char>(std::lround(0.299 * r[k] + 0.587 * g[k] + 0.114 * b[k]));
    }
}

enum class Leitura { Imagem, NaoImagem, Ilegivel };

// No device images below a micrometre; a smaller spacing (1e-30) is a damaged header, and the
// views, which place and zoom in millimetres, would show nothing of such a volume.
constexpr double kEspacamentoMinimo = 1e-3;

bool finito(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// A damaged file left out beside the picked one: its claimed series and slice position,
// when they could be read.
struct Deixado
{
    QString arquivo, problema;
    QByteArray serie;
    double posicao[3] = {0, 0, 0};
    bool temPosicao = false;
};

Deixado deixado(const Fatia& f, const QString& problema)
{
    Deixado r;
    r.arquivo = f.arquivo;
    r.problema = problema;
    const CCabecalhoDicom& c = *f.cab;
    r.serie = c.valido ? c.texto(0x0020, 0x000e) : c.serieAntesDoDano;
    const QList<QByteArray> partes = (c.valido ? c.texto(0x0020, 0x0032) : c.posicaoAntesDoDano).split('\\');
    if (partes.size() == 3) {
        bool ok[3] = {false, false, false};
        for (int i = 0; i < 3; ++i)
            r.posicao[i] = partes[i].trimmed().toDouble(&ok[i]);   // QByteArray: C locale
        r.temPosicao = ok[0] && ok[1] && ok[2] && finito(r.posicao, 3);
    }
    return r;
}

Leitura lerFatia(const QString& arquivo, Fatia& f, QString& problema)
{
    f.cab = CCabecalhoDicom::obter(arquivo);
    const CCabecalhoDicom& c = *f.cab;
    f.arquivo = arquivo;
    if (!c.valido) {
        problema = c.erro;
        const bool dicom = c.pareceDicom || arquivo.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive);
        return dicom ? Leitura::Ilegivel : Leitura::NaoImagem;
    }
    if (!c.temPixels || !c.us(0x0028, 0x0010, f.linhas) || !c.us(0x0028, 0x0011, f.colunas))
        return Leitura::NaoImagem;
    auto recusar = [&](const QString& p) {
        problema = p;
        return Leitura::Ilegivel;
    };
    if (f.linhas <= 0 || f.colunas <= 0)
        return recusar(QStringLiteral("the image has %1 rows and %2 columns").arg(f.linhas).arg(f.colunas));
    if (!c.us(0x0028, 0x0100, f.bitsAlocados))
        return recusar(QStringLiteral("Bits Allocated is missing"));
    if (!c.us(0x0028, 0x0101, f.bitsGuardados))
        f.bitsGuardados = f.bitsAlocados;
    int bitAlto = f.bitsGuardados - 1;
    c.us(0x0028, 0x0102, bitAlto);
    c.us(0x0028, 0x0103, f.representacao);
    c.us(0x0028, 0x0002, f.amostras);
    f.fotometrica = c.texto(0x0028, 0x0004);
    if (f.bitsAlocados != 8 && f.bitsAlocados != 16 && f.bitsAlocados != 32)
        return recusar(QStringLiteral("unsupported pixel layout (%1 bits allocated)").arg(f.bitsAlocados));
    if (f.bitsGuardados < 1 || f.bitsGuardados > f.bitsAlocados || bitAlto != f.bitsGuardados - 1)
        return recusar(QStringLiteral("unsupported pixel layout (%1 bits stored, high bit %2)")
                           .arg(f.bitsGuardados)
                           .arg(bitAlto));
    if (f.amostras == 3 && f.bitsAlocados == 8 && f.bitsGuardados == 8
        && (f.fotometrica == "RGB" || f.fotometrica == "YBR_FULL" || (f.fotometrica == "YBR_FULL_422" && c.encapsulado))) {
        f.cor = true;
        c.us(0x0028, 0x0006, f.planar);
        if (f.planar != 0 && f.planar != 1)
            return recusar(QStringLiteral("invalid Planar Configuration %1").arg(f.planar));
    } else if (f.amostras != 1) {
        return recusar(QStringLiteral("unsupported pixel layout (%1 samples per pixel, %2 bits, %3)")
                           .arg(f.amostras)
                           .arg(f.bitsAlocados)
                           .arg(QString::fromLatin1(f.fotometrica)));
    }
    if (f.representacao != 0 && f.representacao != 1)
        return recusar(QStringLiteral("invalid Pixel Representation %1").arg(f.representacao));
    if (!f.cor && !f.fotometrica.isEmpty() && f.fotometrica != "MONOCHROME2" && f.fotometrica != "MONOCHROME1")
        return recusar(QStringLiteral("unsupported photometric interpretation %1").arg(QString::fromLatin1(f.fotometrica)));

    if (c.tem(0x0028, 0x0008)) {
        double n = 0;
        if (c.numeros(0x0028, 0x0008, &n, 1) != 1 || !std::isfinite(n) || n < 1 || n > 1e6 || n != std::floor(n))
            return recusar(QStringLiteral("invalid Number of Frames '%1'").arg(QString::fromLatin1(c.texto(0x0028, 0x0008))));
        f.quadros = int(n);
    }
    const qint64 bytesQuadro = qint64(f.linhas) * f.colunas * (f.bitsAlocados / 8) * (f.cor ? 3 : 1);
    if (c.encapsulado) {
        if (gdcm::TransferSyntax::GetTSType(c.sintaxe.constData()) == gdcm::TransferSyntax::TS_END)
            return recusar(QStringLiteral("unsupported transfer syntax %1").arg(QString::fromLatin1(c.sintaxe)));
        if (qint64(c.fragmentos.size()) < f.quadros)
            return recusar(QStringLiteral("the compressed pixel data holds %1 fragments for %2 frames")
                               .arg(c.fragmentos.size())
                               .arg(f.quadros));
    } else {
        const qint64 esperado = bytesQuadro * f.quadros;
        // The pixel data must hold what the header describes (odd sizes get one pad byte).
        // A little more is padding at the end: the described bytes are read, with a note. A
        // tenth of a frame more or beyond is a header that does not describe its pixels
        // (Rows halved, a wrong bit depth): read as described, each slice would be a part
        // of the image, so the file is refused.
        const QString tamanhos = QStringLiteral("the pixel data holds %1 bytes, the header describes %2 (%3 x %4 x %5 bits x %6 frames)")
                                     .arg(c.tamanhoPixels)
                                     .arg(esperado)
                                     .arg(f.colunas)
                                     .arg(f.linhas)
                                     .arg(f.bitsAlocados)
                                     .arg(f.quadros);
        const qint64 excesso = c.tamanhoPixels - esperado;
        if (excesso > 1 && excesso * 10 >= bytesQuadro)
            return recusar(tamanhos + QStringLiteral(": the header does not describe its pixels"));
        if (c.tamanhoPixels > esperado + (esperado % 2))
            f.aviso = QStringLiteral("%1: the pixel data holds %2 bytes, the header describes %3; the first %3 are read")
                          .arg(arquivo)
                          .arg(c.tamanhoPixels)
                          .arg(esperado);
        else if (c.tamanhoPixels != esperado && !(esperado % 2 == 1 && c.tamanhoPixels == esperado + 1))
            return recusar(tamanhos);
    }

    // Rescale: Rescale Slope, else an RT dose's Dose Grid Scaling.
    if (c.tem(0x0028, 0x1053)) {
        if (c.numeros(0x0028, 0x1053, &f.inclinacao, 1) != 1)
            return recusar(QStringLiteral("invalid Rescale Slope '%1'").arg(QString::fromLatin1(c.texto(0x0028, 0x1053))));
    } else if (c.tem(0x3004, 0x000e)) {
        if (c.numeros(0x3004, 0x000e, &f.inclinacao, 1) != 1)
            return recusar(QStringLiteral("invalid Dose Grid Scaling '%1'").arg(QString::fromLatin1(c.texto(0x3004, 0x000e))));
    }
    if (c.tem(0x0028, 0x1052) && c.numeros(0x0028, 0x1052, &f.intercepto, 1) != 1)
        return recusar(QStringLiteral("invalid Rescale Intercept '%1'").arg(QString::fromLatin1(c.texto(0x0028, 0x1052))));
    const double a = std::fabs(f.inclinacao);
    if (!std::isfinite(f.inclinacao) || a < 1e-9 || a > 1e6)
        return recusar(QStringLiteral("invalid Rescale Slope %1").arg(f.inclinacao));
    if (!std::isfinite(f.intercepto) || std::fabs(f.intercepto) > 1e7)
        return recusar(QStringLiteral("invalid Rescale Intercept %1").arg(f.intercepto));

    if (c.tem(0x0028, 0x0030)) {
        f.temEspacamento = c.numeros(0x0028, 0x0030, f.espacamento, 2) == 2;
        if (!f.temEspacamento || !finito(f.espacamento, 2) || f.espacamento[0] < kEspacamentoMinimo
            || f.espacamento[1] < kEspacamentoMinimo || f.espacamento[0] > 1000 || f.espacamento[1] > 1000)
            return recusar(QStringLiteral("invalid Pixel Spacing '%1'").arg(QString::fromLatin1(c.texto(0x0028, 0x0030))));
    } else if (c.numeros(0x0018, 0x1164, f.espacamento, 2) == 2 && finito(f.espacamento, 2)
               && f.espacamento[0] >= kEspacamentoMinimo && f.espacamento[1] >= kEspacamentoMinimo
               && f.espacamento[0] <= 1000 && f.espacamento[1] <= 1000) {
        f.temEspacamento = true;   // Imager Pixel Spacing
    } else {
        f.espacamento[0] = f.espacamento[1] = 1.0;
    }
    if (c.tem(0x0020, 0x0037)) {
        double* o = f.orientacao;
        bool ok = c.numeros(0x0020, 0x0037, o, 6) == 6 && finito(o, 6);
        if (ok) {
            const double nl = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
            const double nc = std::sqrt(o[3] * o[3] + o[4] * o[4] + o[5] * o[5]);
            ok = nl > 0.9 && nl < 1.1 && nc > 0.9 && nc < 1.1;
            if (ok) {
                for (int i = 0; i < 3; ++i) {
                    o[i] /= nl;
                    o[3 + i] /= nc;
                }
                ok = std::fabs(o[0] * o[3] + o[1] * o[4] + o[2] * o[5]) < 0.01;
            }
        }
        if (!ok)
            return recusar(QStringLiteral("invalid Image Orientation '%1'").arg(QString::fromLatin1(c.texto(0x0020, 0x0037))));
        f.temOrientacao = true;
    }
    if (c.tem(0x0020, 0x0032)) {
        f.temPosicao = c.numeros(0x0020, 0x0032, f.posicao, 3) == 3;
        if (!f.temPosicao || !finito(f.posicao, 3) || std::fabs(f.posicao[0]) > 1e5 || std::fabs(f.posicao[1]) > 1e5
            || std::fabs(f.posicao[2]) > 1e5)
            return recusar(QStringLiteral("invalid Image Position '%1'").arg(QString::fromLatin1(c.texto(0x0020, 0x0032))));
    }
    c.numeros(0x0018, 0x0050, &f.espessura, 1);
    if (!std::isfinite(f.espessura) || f.espessura < kEspacamentoMinimo || f.espessura > 1000)
        f.espessura = 0;
    c.numeros(0x0018, 0x0088, &f.entreFatias, 1);
    if (!std::isfinite(f.entreFatias) || std::fabs(f.entreFatias) < kEspacamentoMinimo || std::fabs(f.entreFatias) > 1000)
        f.entreFatias = 0;
    if (f.quadros > 1 && c.tem(0x3004, 0x000c)) {
        std::vector<double> v(size_t(f.quadros));
        if (c.numeros(0x3004, 0x000c, v.data(), f.quadros) == f.quadros && finito(v.data(), f.quadros))
            f.deslocamentosQuadros = v;
    }
    int preenchimento = 0;
    if (c.us(0x0028, 0x0120, preenchimento)) {
        // US or SS as the pixels are; the limit, when given, closes the range.
        auto valor = [&](int v) { return f.representacao == 1 ? double(int16_t(uint16_t(v))) : double(v); };
        f.temPreenchimento = true;
        f.preenchimento[0] = f.preenchimento[1] = valor(preenchimento);
        int limite = 0;
        if (c.us(0x0028, 0x0121, limite)) {
            f.preenchimento[0] = std::min(valor(preenchimento), valor(limite));
            f.preenchimento[1] = std::max(valor(preenchimento), valor(limite));
        }
    }
    f.tcHounsfield = c.texto(0x0008, 0x0060) == "CT" && c.tem(0x0028, 0x1052);
    f.serie = c.texto(0x0020, 0x000e);
    f.paciente = c.texto(0x0010, 0x0010);
    f.conjunto = c.texto(0x0008, 0x0005);
    return Leitura::Imagem;
}

int tipoArmazenado(const Fatia& f)
{
    const bool s = f.representacao == 1;
    switch (f.bitsAlocados) {
    case 8: return s ? VTK_SIGNED_CHAR : VTK_UNSIGNED_CHAR;
    case 16: return s ? VTK_SHORT : VTK_UNSIGNED_SHORT;
    default: return s ? VTK_INT : VTK_UNSIGNED_INT;
    }
}

bool inteiro(double v)
{
    return std::floor(v) == v;
}

// The stored type when it holds [minimo, maximo]; else the smallest integer type at least
// as wide that does (double beyond 32 bits).
int tipoInteiroPara(double minimo, double maximo, int tipoArmazenado, int bytesArmazenados)
{
    struct T
    {
        int tipo, bytes;
        double lo, hi;
    };
    static const T tipos[] = {{VTK_UNSIGNED_CHAR, 1, 0, 255},
                              {VTK_SIGNED_CHAR, 1, -128, 127},
                              {VTK_UNSIGNED_SHORT, 2, 0, 65535},
                              {VTK_SHORT, 2, -32768, 32767},
                              {VTK_UNSIGNED_INT, 4, 0, 4294967295.0},
                              {VTK_INT, 4, -2147483648.0, 2147483647.0}};
    for (const T& t : tipos)
        if (t.tipo == tipoArmazenado && minimo >= t.lo && maximo <= t.hi)
            return t.tipo;
    for (const T& t : tipos)
        if (t.bytes >= bytesArmazenados && minimo >= t.lo && maximo <= t.hi)
            return t.tipo;
    return VTK_DOUBLE;
}

// Converts one frame of stored values (rows top-down as in DICOM) into the output slice
// (rows bottom-up). With `rescale` the slope and intercept are applied (float output);
// otherwise values are stored as they are. Bits above Bits Stored are masked (unsigned) or
// the sign bit is extended (signed). Returns the stored minimum and maximum.
// One frame's rows with the choices fixed at compile time, so that the inner loop has no
// branch left and the compiler can vectorise it (most of a bare read is spent here).
template <typename Origem, typename Destino, bool TrocarBytes, bool Mascarar, bool Rescale>
void converterLinhas(const unsigned char* bruto, Destino* destino, const Fatia& f, double& minimo, double& maximo)
{
    using U = typename std::make_unsigned<Origem>::type;
    const int colunas = f.colunas, linhas = f.linhas;
    const int sobra = int(sizeof(Origem)) * 8 - f.bitsGuardados;
    Origem mn = std::numeric_limits<Origem>::max(), mx = std::numeric_limits<Origem>::lowest();
    const double a = f.inclinacao, b = f.intercepto;
    for (int y = 0; y < linhas; ++y) {
        const unsigned char* linha = bruto + size_t(linhas - 1 - y) * colunas * sizeof(Origem);
        Destino* saida = destino + size_t(y) * colunas;
        for (int x = 0; x < colunas; ++x) {
            U u;
            std::memcpy(&u, linha + size_t(x) * sizeof(Origem), sizeof(Origem));
            if (TrocarBytes) {
                U t = 0;
                for (size_t k = 0; k < sizeof(Origem); ++k)
                    t = U((t << 8) | ((u >> (8 * k)) & 0xff));
                u = t;
            }
            Origem v;
            if (Mascarar) {
                if (std::is_signed<Origem>::value)
                    v = Origem(typename std::make_signed<U>::type(U(u << sobra)) >> sobra);
                else
                    v = Origem(U(u << sobra) >> sobra);
            } else {
                v = Origem(u);
            }
            mn = v < mn ? v : mn;
            mx = v > mx ? v : mx;
            saida[x] = Rescale ? static_cast<Destino>(v * a + b) : static_cast<Destino>(v);
        }
    }
    minimo = double(mn);
    maximo = double(mx);
}

// Converts one frame of stored values (rows top-down as in DICOM) into the output slice
// (rows bottom-up). With `rescale` the slope and intercept are applied (float output);
// otherwise values are stored as they are. Bits above Bits Stored are masked (unsigned) or
// the sign bit is extended (signed). Returns the stored minimum and maximum.
template <typename Origem, typename Destino>
void converterQuadro(const unsigned char* bruto, Destino* destino, const Fatia& f, bool trocarBytes, bool rescale,
                     double& minimo, double& maximo)
{
    const bool mascarar = int(sizeof(Origem)) * 8 - f.bitsGuardados > 0;
    using Funcao = void (*)(const unsigned char*, Destino*, const Fatia&, double&, double&);
    static const Funcao funcoes[8] = {
        converterLinhas<Origem, Destino, false, false, false>, converterLinhas<Origem, Destino, false, false, true>,
        converterLinhas<Origem, Destino, false, true, false>,  converterLinhas<Origem, Destino, false, true, true>,
        converterLinhas<Origem, Destino, true, false, false>,  converterLinhas<Origem, Destino, true, false, true>,
        converterLinhas<Origem, Destino, true, true, false>,   converterLinhas<Origem, Destino, true, true, true>};
    funcoes[(trocarBytes ? 4 : 0) + (mascarar ? 2 : 0) + (rescale ? 1 : 0)](bruto, destino, f, minimo, maximo);
}

template <typename Destino>
void converterPorOrigem(const unsigned char* bruto, Destino* destino, const Fatia& f, bool trocar, bool rescale,
                        double& mn, double& mx)
{
    const bool s = f.representacao == 1;
    switch (f.bitsAlocados) {
    case 8:
        if (s) converterQuadro<int8_t>(bruto, destino, f, false, rescale, mn, mx);
        else converterQuadro<uint8_t>(bruto, destino, f, false, rescale, mn, mx);
        break;
    case 16:
        if (s) converterQuadro<int16_t>(bruto, destino, f, trocar, rescale, mn, mx);
        else converterQuadro<uint16_t>(bruto, destino, f, trocar, rescale, mn, mx);
        break;
    default:
        if (s) converterQuadro<int32_t>(bruto, destino, f, trocar, rescale, mn, mx);
        else converterQuadro<uint32_t>(bruto, destino, f, trocar, rescale, mn, mx);
        break;
    }
}

// Into a float slice (rescaled) or into a slice of the stored type (values as stored).
void converterParaSaida(const unsigned char* bruto, void* destino, int tipo, const Fatia& f, bool trocar,
                        double& mn, double& mx)
{
    if (tipo == VTK_FLOAT) {
        converterPorOrigem(bruto, static_cast<float*>(destino), f, trocar, true, mn, mx);
        return;
    }
    switch (tipo) {
    case VTK_SIGNED_CHAR: converterPorOrigem(bruto, static_cast<signed char*>(destino), f, trocar, false, mn, mx); break;
    case VTK_UNSIGNED_CHAR: converterPorOrigem(bruto, static_cast<unsigned char*>(destino), f, trocar, false, mn, mx); break;
    case VTK_SHORT: converterPorOrigem(bruto, static_cast<short*>(destino), f, trocar, false, mn, mx); break;
    case VTK_UNSIGNED_SHORT: converterPorOrigem(bruto, static_cast<unsigned short*>(destino), f, trocar, false, mn, mx); break;
    case VTK_INT: converterPorOrigem(bruto, static_cast<int*>(destino), f, trocar, false, mn, mx); break;
    default: converterPorOrigem(bruto, static_cast<unsigned int*>(destino), f, trocar, false, mn, mx); break;
    }
}

// Stored values of type Origem -> rescaled values of type Destino (may be the same memory
// when both have the same size).
template <typename Origem, typename Destino>
void rescalar(const Origem* origem, Destino* destino, size_t n, double a, double b)
{
    if (a == 1.0) {
        const long long ib = (long long)b;
        for (size_t i = 0; i < n; ++i)
            destino[i] = static_cast<Destino>((long long)origem[i] + ib);
    } else {
        for (size_t i = 0; i < n; ++i)
            destino[i] = static_cast<Destino>(origem[i] * a + b);
    }
}

template <typename Origem>
void rescalarPara(const Origem* origem, void* destino, int tipo, size_t n, double a, double b)
{
    switch (tipo) {
        vtkTemplateMacro(rescalar(origem, static_cast<VTK_TT*>(destino), n, a, b));
    }
}

void rescalarFatia(const void* origem, int tipoOrigem, void* destino, int tipoDestino, size_t n, double a, double b)
{
    switch (tipoOrigem) {
        vtkTemplateMacro(rescalarPara(static_cast<const VTK_TT*>(origem), destino, tipoDestino, n, a, b));
    }
}

// A volume's buffer is written once, page by page, by every core at once: with 4 KB pages
// that is tens of thousands of page faults, most of a read's time on a virtual machine. Where
// the system offers it, the buffer's whole 2 MB blocks are asked to come as large pages.
void pedirPaginasGrandes(void* inicio, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const size_t bloco = size_t(2) << 20;
    const uintptr_t a = (reinterpret_cast<uintptr_t>(inicio) + bloco - 1) & ~uintptr_t(bloco - 1);
    const uintptr_t b = (reinterpret_cast<uintptr_t>(inicio) + bytes) & ~uintptr_t(bloco - 1);
    if (b > a)
        ::madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);   // a hint: refused is fine
#else
    (void)inicio;
    (void)bytes;
#endif
}

int numeroThreads(int pedido, size_t tarefas)
{
    int n = pedido > 0 ? pedido : int(std::thread::hardware_concurrency());
    n = std::max(1, std::min(n, 16));
    return int(std::min<size_t>(size_t(n), std::max<size_t>(tarefas, 1)));
}

// Runs trabalho(i) for i in [0, total) on n threads; the calling thread takes part and
// calls aoAvancar(feitos) after each of its own items, so progress events stay on it.
template <typename Trabalho, typename Avanco>
void emParalelo(size_t total, int n, Trabalho trabalho, Avanco aoAvancar)
{
    std::atomic<size_t> proximo{0};
    std::atomic<size_t> feitos{0};
    auto laco = [&](bool principal) {
        for (;;) {
            const size_t i = proximo.fetch_add(1);
            if (i >= total)
                break;
            trabalho(i);
            const size_t f = feitos.fetch_add(1) + 1;
            if (principal)
                aoAvancar(f);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < n; ++t)
        threads.emplace_back(laco, false);
    laco(true);
    for (std::thread& t : threads)
        t.join();
}

// Decodes compressed frames [primeiro, primeiro + n) of a file into `saida` (frame after
// frame, rows as stored). Frames are one fragment each, or, when the fragments outnumber
// the frames, all fragments make the whole set of frames.
bool decodificarComprimido(const Fatia& f, int primeiro, int n, std::vector<unsigned char>& saida, QString& problema,
                           bool* saidaYbr = nullptr)
{
    const CCabecalhoDicom& c = *f.cab;
    const size_t bytesQuadro = size_t(f.linhas) * f.colunas * (f.bitsAlocados / 8) * (f.cor ? 3 : 1);
    QFile arquivo(f.arquivo);
    if (!abrirLeituraRegular(arquivo)) {
        problema = QStringLiteral("cannot be opened");
        return false;
    }
    const bool porQuadro = qint64(c.fragmentos.size()) == f.quadros;
    if (!porQuadro && (primeiro != 0 || n != f.quadros)) {
        problema = QStringLiteral("internal: partial decoding of a multi-fragment frame set");
        return false;
    }
    const size_t iFrag0 = porQuadro ? size_t(primeiro) : 0;
    const size_t iFrag1 = porQuadro ? size_t(primeiro + n) : c.fragmentos.size();
    gdcm::SmartPointer<gdcm::SequenceOfFragments> sq = new gdcm::SequenceOfFragments;
    for (size_t i = iFrag0; i < iFrag1; ++i) {
        const auto& fr = c.fragmentos[i];
        if (!arquivo.seek(fr.first)) {
            problema = QStringLiteral("cannot be read");
            return false;
        }
        const QByteArray bytes = arquivo.read(fr.second);
        if (bytes.size() != fr.second) {
            problema = QStringLiteral("cannot be read");
            return false;
        }
        gdcm::Fragment frag;
        frag.SetByteValue(bytes.constData(), uint32_t(bytes.size()));
        sq->AddFragment(frag);
    }
    gdcm::Image img;
    img.SetNumberOfDimensions(n > 1 ? 3 : 2);
    const unsigned int dims[3] = {unsigned(f.colunas), unsigned(f.linhas), unsigned(n)};
    img.SetDimensions(dims);
    img.SetPixelFormat(gdcm::PixelFormat(f.cor ? 3 : 1, (unsigned short)f.bitsAlocados, (unsigned short)f.bitsGuardados,
                                         (unsigned short)(f.bitsGuardados - 1), (unsigned short)f.representacao));
    if (f.cor) {
        img.SetPlanarConfiguration(unsigned(f.planar));
        img.SetPhotometricInterpretation(gdcm::PhotometricInterpretation::GetPIType(f.fotometrica.constData()));
    } else {
        img.SetPhotometricInterpretation(f.fotometrica == "MONOCHROME1" ? gdcm::PhotometricInterpretation::MONOCHROME1
                                                                        : gdcm::PhotometricInterpretation::MONOCHROME2);
    }
    img.SetTransferSyntax(gdcm::TransferSyntax(gdcm::TransferSyntax::GetTSType(c.sintaxe.constData())));
    gdcm::DataElement de(gdcm::Tag(0x7fe0, 0x0010));
    de.SetVR(gdcm::VR::OB);
    de.SetValue(*sq);
    img.SetDataElement(de);
    const size_t esperado = bytesQuadro * size_t(n);
    if (img.GetBufferLength() != esperado) {
        problema = QStringLiteral("pixel data does not match its header");
        return false;
    }
    saida.resize(esperado);
    try {
        if (!img.GetBuffer(reinterpret_cast<char*>(saida.data()))) {
            problema = QStringLiteral("the compressed pixel data cannot be decoded");
            return false;
        }
    } catch (...) {
        problema = QStringLiteral("the compressed pixel data cannot be decoded");
        return false;
    }
    // The decoder hands colour back pixel after pixel in the stream's own colour space: YBR
    // stays YBR (its Y is the grey picture), RGB stays RGB.
    if (saidaYbr)
        *saidaYbr = img.GetPhotometricInterpretation() != gdcm::PhotometricInterpretation::RGB;
    return true;
}

} // namespace

struct CLeitorDicomRapido::Dados
{
    QString caminho;
    bool ehPasta = false;
    QStringList arquivosDados;
    QString escolhido;                  // the file the user picked (setArquivoEscolhido)
    bool converter = false;
    bool lidoInformacao = false;
    std::vector<Fatia> fatias;          // files in slice order (fast layout: highest first)
    int quadros = 0;                    // slices of the volume (frames of one file, or files)
    bool multiQuadro = false;
    int tipoLeitura = VTK_SHORT;        // the type decoded into (stored type, or float)
    bool rescaleInteiro = true;
    double espacamento[3] = {1, 1, 1};
    // Sheared stack: in-plane shift per slice (mm along rows and columns of the image).
    bool cisalhado = false;
    double desvio[2] = {0, 0};
    QString erro;
    QStringList avisos;
    bool semEspacamento = false;
    QString paciente;
    int threads = 0;
};

CLeitorDicomRapido::CLeitorDicomRapido()
    : d(new Dados)
{
    SetNumberOfInputPorts(0);
    SetNumberOfOutputPorts(1);
}

CLeitorDicomRapido::~CLeitorDicomRapido() = default;

void CLeitorDicomRapido::SetDirectoryName(const QString& pasta)
{
    d->caminho = pasta;
    d->ehPasta = true;
    d->arquivosDados.clear();
    d->lidoInformacao = false;
    Modified();
}

void CLeitorDicomRapido::SetFileName(const QString& arquivo)
{
    d->caminho = arquivo;
    d->ehPasta = false;
    d->arquivosDados.clear();
    d->lidoInformacao = false;
    Modified();
}

void CLeitorDicomRapido::setArquivos(const QStringList& arquivos)
{
    d->arquivosDados = arquivos;
    d->caminho = arquivos.value(0);
    d->ehPasta = false;
    d->lidoInformacao = false;
    Modified();
}

void CLeitorDicomRapido::setArquivoEscolhido(const QString& arquivo)
{
    d->escolhido = arquivo;
    d->lidoInformacao = false;
    Modified();
}

void CLeitorDicomRapido::setConverter(bool converter)
{
    d->converter = converter;
    d->lidoInformacao = false;
    Modified();
}

QString CLeitorDicomRapido::GetPatientName() const
{
    return d->paciente;
}

QString CLeitorDicomRapido::erro() const
{
    return d->erro;
}

QStringList CLeitorDicomRapido::avisos() const
{
    return d->avisos;
}

bool CLeitorDicomRapido::semEspacamentoPixel() const
{
    return d->semEspacamento;
}

QStringList CLeitorDicomRapido::arquivosOrdenados() const
{
    QStringList lista;
    for (const Fatia& c : d->fatias)
        lista << c.arquivo;
    return lista;
}

void CLeitorDicomRapido::setNumeroThreads(int n)
{
    d->threads = n;
}

bool CLeitorDicomRapido::lerInformacao()
{
    d->fatias.clear();
    d->erro.clear();
    d->avisos.clear();
    d->semEspacamento = false;
    d->paciente.clear();
    d->cisalhado = false;
    d->quadros = 0;
    d->multiQuadro = false;

    QStringList arquivos;
    if (!d->arquivosDados.isEmpty()) {
        arquivos = d->arquivosDados;
    } else if (d->ehPasta) {
        // Every file, in name order; files that are not DICOM images drop out.
        for (const QString& nome : listarArquivos(d->caminho, QStringLiteral("*")))
            arquivos << d->caminho + '/' + nome;
    } else if (QFileInfo(d->caminho).isFile()) {
        arquivos << d->caminho;
    } else {
        d->erro = QStringLiteral("%1: no such file").arg(d->caminho);
        return false;
    }

    std::vector<Fatia> cabecalhos(size_t(arquivos.size()));
    std::vector<Leitura> leitura(size_t(arquivos.size()), Leitura::NaoImagem);
    std::vector<QString> problemas(size_t(arquivos.size()));
    // Read-only access from the workers: the list may share its data with the one given by
    // setArquivos, and the non-const operator[] would detach it on every thread at once.
    const QStringList& lista = arquivos;
    emParalelo(size_t(arquivos.size()), numeroThreads(d->threads, size_t(arquivos.size())),
               [&](size_t i) { leitura[i] = lerFatia(lista.at(int(i)), cabecalhos[i], problemas[i]); },
               [](size_t) {});
    // The picked file, when it is one of them: a damaged one fails the read by its own name;
    // a sound one gives the series, and the other damaged files are left out, to be weighed
    // once the slices are in order. Without it the first damaged file fails the read.
    int iEscolhido = -1;
    if (!d->escolhido.isEmpty()) {
        const QString alvo = QFileInfo(d->escolhido).absoluteFilePath();
        for (int i = 0; i < arquivos.size() && iEscolhido < 0; ++i)
            if (QFileInfo(arquivos[i]).absoluteFilePath() == alvo)
                iEscolhido = i;
    }
    if (iEscolhido >= 0 && leitura[size_t(iEscolhido)] == Leitura::Ilegivel) {
        d->erro = QStringLiteral("%1: %2").arg(arquivos[iEscolhido], problemas[size_t(iEscolhido)]);
        return false;
    }
    const bool deixarDanificados = iEscolhido >= 0 && leitura[size_t(iEscolhido)] == Leitura::Imagem;
    std::vector<Deixado> deixados;
    for (size_t i = 0; i < leitura.size(); ++i) {
        if (leitura[i] != Leitura::Ilegivel)
            continue;
        if (!deixarDanificados) {
            d->erro = QStringLiteral("%1: %2").arg(arquivos[int(i)], problemas[i]);
            return false;
        }
        deixados.push_back(deixado(cabecalhos[i], problemas[i]));
    }
    // The series of the picked file, else of the first image in the listing.
    const Fatia* primeiro = deixarDanificados ? &cabecalhos[size_t(iEscolhido)] : nullptr;
    for (size_t i = 0; i < cabecalhos.size() && !primeiro; ++i)
        if (leitura[i] == Leitura::Imagem)
            primeiro = &cabecalhos[i];
    if (!primeiro) {
        if (!d->ehPasta && arquivos.size() == 1) {
            const QString motivo = problemas[0].isEmpty() ? QStringLiteral("not a DICOM image") : problemas[0];
            d->erro = QStringLiteral("%1: %2").arg(arquivos[0], motivo);
        } else {
            d->erro = arquivos.isEmpty() ? QStringLiteral("No files found in %1").arg(d->caminho)
                                         : QStringLiteral("No DICOM image found in %1").arg(d->caminho);
        }
        return false;
    }
    const QByteArray serie = primeiro->serie;
    const QString nomeEscolhido = primeiro->arquivo;
    for (size_t i = 0; i < cabecalhos.size(); ++i)
        if (leitura[i] == Leitura::Imagem && cabecalhos[i].serie == serie)
            d->fatias.push_back(std::move(cabecalhos[i]));
    cabecalhos.clear();
    for (const Fatia& f : d->fatias)
        if (!f.aviso.isEmpty())
            d->avisos << f.aviso;
    // Damaged files that name another series are no slice of this one.
    deixados.erase(std::remove_if(deixados.begin(), deixados.end(),
                                  [&](const Deixado& x) {
                                      if (x.serie.isEmpty() || x.serie == serie)
                                          return false;
                                      d->avisos << QStringLiteral("DICOM file skipped: %1: %2 (damaged, of another series)")
                                                       .arg(x.arquivo, x.problema);
                                      return true;
                                  }),
                   deixados.end());
    // A damaged file that names this series and whose place cannot be told may be any slice.
    for (const Deixado& x : deixados) {
        if (!x.serie.isEmpty() && !x.temPosicao) {
            d->erro = QStringLiteral("%1: %2; it names the series of %3 and its slice position cannot be read, so "
                                     "the series is not opened without it")
                          .arg(x.arquivo, x.problema, nomeEscolhido);
            return false;
        }
    }
    if (!deixados.empty() && d->fatias.size() == 1) {
        d->erro = QStringLiteral("%1: %2; the series of %3 has no other readable slice, so it is not opened")
                      .arg(deixados.front().arquivo, deixados.front().problema, nomeEscolhido);
        return false;
    }
    // The text that names the damaged files left out when the slices show a gap.
    QString semDeixados;
    if (!deixados.empty())
        semDeixados = QStringLiteral("; the damaged file %1 (%2) was left out and may be the missing slice of the "
                                     "series of %3, so the series is not opened")
                          .arg(deixados.front().arquivo, deixados.front().problema, nomeEscolhido);

    std::vector<Fatia>& fs = d->fatias;
    const Fatia& c0 = fs.front();
    for (const Fatia& c : fs) {
        if (c.linhas != c0.linhas || c.colunas != c0.colunas || c.bitsAlocados != c0.bitsAlocados
            || c.bitsGuardados != c0.bitsGuardados || c.representacao != c0.representacao) {
            d->erro = QStringLiteral("%1 does not match the size or pixel layout of %2").arg(c.arquivo, c0.arquivo);
            return false;
        }
        // A colour slice among grey ones (or the reverse) is another picture, not a slice.
        if (c.cor != c0.cor) {
            d->erro = QStringLiteral("%1 is a %2 image among the %3 slices of %4: not one series")
                          .arg(c.arquivo, c.cor ? QStringLiteral("colour") : QStringLiteral("grey"),
                               c0.cor ? QStringLiteral("colour") : QStringLiteral("grey"), c0.arquivo);
            return false;
        }
        if (fs.size() > 1 && c.quadros != 1) {
            d->erro = QStringLiteral("%1: a multi-frame file among the slices of a series").arg(c.arquivo);
            return false;
        }
        if (c.temOrientacao != c0.temOrientacao) {
            d->erro = QStringLiteral("%1: Image Orientation differs from %2").arg(c.arquivo, c0.arquivo);
            return false;
        }
        for (int i = 0; i < 6; ++i) {
            if (std::fabs(c.orientacao[i] - c0.orientacao[i]) > 1e-3) {
                d->erro = QStringLiteral("%1: Image Orientation differs from %2").arg(c.arquivo, c0.arquivo);
                return false;
            }
        }
        if (std::fabs(c.espacamento[0] - c0.espacamento[0]) > 1e-4 || std::fabs(c.espacamento[1] - c0.espacamento[1]) > 1e-4) {
            d->erro = QStringLiteral("%1: Pixel Spacing differs from %2").arg(c.arquivo, c0.arquivo);
            return false;
        }
    }
    d->semEspacamento = !c0.temEspacamento;
    if (d->semEspacamento)
        d->avisos << QStringLiteral("%1: no Pixel Spacing; 1 mm is used").arg(c0.arquivo);

    const double* o = c0.orientacao;
    const double normal[3] = {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5], o[0] * o[4] - o[1] * o[3]};
    d->espacamento[0] = c0.espacamento[0];
    d->espacamento[1] = c0.espacamento[1];
    d->paciente = textoDicomNaTela(c0.paciente, c0.conjunto);

    if (fs.size() == 1) {
        d->quadros = c0.quadros;
        d->multiQuadro = c0.quadros > 1;
        double z = 0;
        const char* fonte = nullptr;
        if (c0.quadros > 1 && c0.deslocamentosQuadros.size() == size_t(c0.quadros)) {
            const std::vector<double>& v = c0.deslocamentosQuadros;
            const double passo = v[1] - v[0];
            for (size_t i = 1; i < v.size(); ++i) {
                if (std::fabs((v[i] - v[i - 1]) - passo) > std::max(1e-3, 0.01 * std::fabs(passo)) || passo == 0) {
                    d->erro = QStringLiteral("%1: the frames are not evenly spaced (Grid Frame Offset Vector)").arg(c0.arquivo);
                    return false;
                }
            }
            z = std::fabs(passo);
            if (z < kEspacamentoMinimo || z > 1000) {
                d->erro = QStringLiteral("%1: invalid frame spacing %2 mm (Grid Frame Offset Vector)")
                              .arg(c0.arquivo)
                              .arg(z, 0, 'g', 4);
                return false;
            }
        } else if (c0.quadros > 1 && c0.entreFatias != 0) {
            z = std::fabs(c0.entreFatias);
        } else if (c0.espessura > 0) {
            z = c0.espessura;
            fonte = "Slice Thickness";
        }
        if (z <= 0 || z > 1000) {
            z = 1.0;
            if (c0.quadros > 1)
                d->avisos << QStringLiteral("%1: no frame spacing; 1 mm is used").arg(c0.arquivo);
        } else if (fonte && c0.quadros > 1) {
            d->avisos << QStringLiteral("%1: frame spacing taken from %2").arg(c0.arquivo, QLatin1String(fonte));
        }
        d->espacamento[2] = z;
    } else {
        // Every slice needs a position; the order and the step come from all of them.
        for (const Fatia& c : fs) {
            if (!c.temPosicao) {
                d->erro = QStringLiteral("%1: the slice has no Image Position; the slice order is unknown").arg(c.arquivo);
                return false;
            }
        }
        for (Fatia& c : fs)
            c.projecao = c.posicao[0] * normal[0] + c.posicao[1] * normal[1] + c.posicao[2] * normal[2];
        std::stable_sort(fs.begin(), fs.end(), [](const Fatia& a, const Fatia& b) { return a.projecao > b.projecao; });
        const size_t n = fs.size();
        const double total = fs.front().projecao - fs.back().projecao;
        const double passo = total / double(n - 1);
        const double tolerancia = std::max(0.01 * passo, 1e-3);
        for (size_t i = 1; i < n; ++i) {
            const double dz = fs[i - 1].projecao - fs[i].projecao;
            if (dz < 1e-4) {
                d->erro = QStringLiteral("%1 and %2 have the same slice position").arg(fs[i - 1].arquivo, fs[i].arquivo);
                return false;
            }
        }
        if (passo < kEspacamentoMinimo) {
            d->erro = QStringLiteral("the slices of %1 are %2 mm apart: too close to be a volume")
                          .arg(d->caminho)
                          .arg(passo, 0, 'g', 4);
            return false;
        }
        for (size_t i = 1; i < n; ++i) {
            const double dz = fs[i - 1].projecao - fs[i].projecao;
            if (std::fabs(dz - passo) > tolerancia) {
                d->erro = QStringLiteral("the slices are not evenly spaced: %1 mm between %2 and %3, %4 mm on average "
                                         "(a slice may be missing)")
                              .arg(dz, 0, 'g', 4)
                              .arg(fs[i - 1].arquivo, fs[i].arquivo)
                              .arg(passo, 0, 'g', 4)
                          + semDeixados;
                return false;
            }
        }
        // A damaged file left out is not needed when it lies on a slice the others hold, or
        // well away from the stack; one step beyond an end, or between slices, it is needed.
        for (const Deixado& x : deixados) {
            if (!x.temPosicao)
                continue;
            const double p = x.posicao[0] * normal[0] + x.posicao[1] * normal[1] + x.posicao[2] * normal[2];
            bool repetida = false;
            for (const Fatia& c : fs)
                repetida = repetida || std::fabs(c.projecao - p) <= tolerancia;
            if (!repetida && p > fs.back().projecao - 1.5 * passo && p < fs.front().projecao + 1.5 * passo) {
                d->erro = QStringLiteral("%1: %2; it holds a slice of the series of %3 (at %4 mm along the slices) "
                                         "that no other file holds, so the series is not opened without it")
                              .arg(x.arquivo, x.problema, nomeEscolhido)
                              .arg(p, 0, 'f', 2);
                return false;
            }
        }
        d->espacamento[2] = passo;
        d->quadros = int(n);
        // In-plane drift of the slice positions: a sheared (gantry-tilted) stack.
        double deriva[3];
        for (int i = 0; i < 3; ++i)
            deriva[i] = (fs.back().posicao[i] - fs.front().posicao[i]) / double(n - 1) + passo * normal[i];
        const double desvioLinha = deriva[0] * o[0] + deriva[1] * o[1] + deriva[2] * o[2];
        const double desvioColuna = deriva[0] * o[3] + deriva[1] * o[4] + deriva[2] * o[5];
        for (size_t i = 1; i < n; ++i) {
            for (int k = 0; k < 3; ++k) {
                const double esperado = fs.front().posicao[k] + double(i) * ((fs.back().posicao[k] - fs.front().posicao[k]) / double(n - 1));
                if (std::fabs(fs[i].posicao[k] - esperado) > std::max(tolerancia, 0.01)) {
                    d->erro = QStringLiteral("%1: the slice position is off the line of the others").arg(fs[i].arquivo);
                    return false;
                }
            }
        }
        if (std::hypot(desvioLinha, desvioColuna) > std::max(0.001 * passo, 1e-4)) {
            const double graus = std::atan2(std::hypot(desvioLinha, desvioColuna), passo) * 180.0 / M_PI;
            if (!d->converter) {
                d->erro = QStringLiteral("%1: the slices are sheared (gantry tilt of %2 degrees); open it with \"Convert\" "
                                         "to resample it")
                              .arg(d->caminho)
                              .arg(graus, 0, 'f', 1);
                return false;
            }
            d->cisalhado = true;
            d->desvio[0] = desvioLinha;
            d->desvio[1] = desvioColuna;
            d->avisos << QStringLiteral("%1: the slices are sheared (gantry tilt of %2 degrees); the volume was "
                                        "resampled onto a regular grid")
                             .arg(d->caminho)
                             .arg(graus, 0, 'f', 1);
        }
    }

    for (const Deixado& x : deixados)
        d->avisos << QStringLiteral("DICOM file skipped: %1: %2 (damaged; the series of %3 is whole without it)")
                         .arg(x.arquivo, x.problema, nomeEscolhido);

    // The type the pixels are decoded into.
    d->rescaleInteiro = true;
    for (const Fatia& c : fs)
        if (!inteiro(c.inclinacao) || !inteiro(c.intercepto))
            d->rescaleInteiro = false;
    d->tipoLeitura = d->rescaleInteiro ? tipoArmazenado(c0) : VTK_FLOAT;

    const int bytes = d->rescaleInteiro ? c0.bitsAlocados / 8 : 4;
    const qint64 necessario = produtoSeguro({qint64(c0.colunas), qint64(c0.linhas), qint64(d->quadros), qint64(bytes)});
    const QString excesso = excedeMemoria(d->cisalhado && necessario > 0 ? necessario * 2 : necessario);
    if (!excesso.isEmpty()) {
        d->erro = QStringLiteral("%1: %2").arg(d->caminho, excesso);
        return false;
    }
    return true;
}

int CLeitorDicomRapido::RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector* saidas)
{
    if (!d->lidoInformacao) {
        d->lidoInformacao = true;
        if (!lerInformacao())
            d->fatias.clear();
    }
    vtkInformation* out = saidas->GetInformationObject(0);
    int extensao[6] = {0, -1, 0, -1, 0, -1};
    if (!d->fatias.empty()) {
        extensao[1] = d->fatias.front().colunas - 1;
        extensao[3] = d->fatias.front().linhas - 1;
        extensao[5] = d->quadros - 1;
    }
    out->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extensao, 6);
    out->Set(vtkDataObject::SPACING(), d->espacamento, 3);
    const double origem[3] = {0, 0, 0};
    out->Set(vtkDataObject::ORIGIN(), origem, 3);
    vtkDataObject::SetPointDataActiveScalarInfo(out, d->fatias.empty() ? VTK_SHORT : d->tipoLeitura, 1);
    return 1;
}

namespace {

// Resamples a sheared stack (fast layout) onto a grid whose slices are the same planes and
// whose rows and columns are aligned across slices: slice k of the input is shifted in
// plane by k * desvio (mm along the image's rows and columns). Bilinear in plane.
template <typename T>
void corrigirCisalhamento(const T* entrada, T* saida, int nx, int ny, int nz, int mx, int my, double dx, double dy,
                          const double desvio[2], double x0, double y0, T fundo)
{
    for (int k = 0; k < nz; ++k) {
        const T* fatia = entrada + size_t(k) * nx * ny;
        T* destino = saida + size_t(k) * mx * my;
        for (int J = 0; J < my; ++J) {
            // Output row J counted top-down (DICOM order); stored bottom-up.
            const double jy = (J * dy + y0 - k * desvio[1]) / dy;
            for (int X = 0; X < mx; ++X) {
                const double ix = (X * dx + x0 - k * desvio[0]) / dx;
                T& v = destino[size_t(my - 1 - J) * mx + X];
                if (ix < -1e-6 || jy < -1e-6 || ix > nx - 1 + 1e-6 || jy > ny - 1 + 1e-6) {
                    v = fundo;
                    continue;
                }
                const int i0 = std::min(int(std::floor(ix + 1e-9)), nx - 1), j0 = std::min(int(std::floor(jy + 1e-9)), ny - 1);
                const int i1 = std::min(i0 + 1, nx - 1), j1 = std::min(j0 + 1, ny - 1);
                const double fx = std::max(0.0, ix - i0), fy = std::max(0.0, jy - j0);
                auto em = [&](int i, int j) { return double(fatia[size_t(ny - 1 - j) * nx + i]); };
                const double r = (em(i0, j0) * (1 - fx) + em(i1, j0) * fx) * (1 - fy) + (em(i0, j1) * (1 - fx) + em(i1, j1) * fx) * fy;
                v = std::is_integral<T>::value ? static_cast<T>(std::lround(r)) : static_cast<T>(r);
            }
        }
    }
}

// Names in the volume's field data the values that are no picture (see the header).
void anotarValoresForaDaImagem(vtkImageData* imagem, const Fatia& f)
{
    auto faixas = vtkSmartPointer<vtkDoubleArray>::New();
    faixas->SetName(CLeitorDicomRapido::kValoresForaDaImagem);
    faixas->SetNumberOfComponents(2);
    if (f.temPreenchimento) {
        const double a = f.inclinacao * f.preenchimento[0] + f.intercepto;
        const double b = f.inclinacao * f.preenchimento[1] + f.intercepto;
        const double faixa[2] = {std::min(a, b), std::max(a, b)};
        faixas->InsertNextTuple(faixa);
    }
    if (f.tcHounsfield) {
        // Below air (-1000 HU, -1024 the lowest a scanner writes for it) lies no tissue.
        const double faixa[2] = {-std::numeric_limits<double>::infinity(), -1025.0};
        faixas->InsertNextTuple(faixa);
    }
    imagem->GetFieldData()->RemoveArray(CLeitorDicomRapido::kValoresForaDaImagem);
    if (faixas->GetNumberOfTuples() > 0)
        imagem->GetFieldData()->AddArray(faixas);
}

} // namespace

int CLeitorDicomRapido::RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector* saidas)
{
    vtkInformation* out = saidas->GetInformationObject(0);
    vtkImageData* imagem = vtkImageData::SafeDownCast(out->Get(vtkDataObject::DATA_OBJECT()));
    if (!imagem)
        return 0;
    imagem->Initialize();
    if (d->fatias.empty())
        return 1;   // erro() says why

    const Fatia& c0 = d->fatias.front();
    const int nz = d->quadros;
    imagem->SetExtent(0, c0.colunas - 1, 0, c0.linhas - 1, 0, nz - 1);
    imagem->SetSpacing(d->espacamento);
    imagem->SetOrigin(0, 0, 0);
    try {
        imagem->AllocateScalars(d->tipoLeitura, 1);
    } catch (...) {
        d->erro = QStringLiteral("%1: not enough memory for the volume").arg(d->caminho);
        imagem->Initialize();
        return 1;
    }
    if (!imagem->GetScalarPointer()) {
        d->erro = QStringLiteral("%1: not enough memory for the volume").arg(d->caminho);
        imagem->Initialize();
        return 1;
    }
    char* base = static_cast<char*>(imagem->GetScalarPointer());
    const size_t voxelsFatia = size_t(c0.colunas) * size_t(c0.linhas);
    const size_t bytesFatia = voxelsFatia * size_t(imagem->GetScalarSize());
    pedirPaginasGrandes(base, bytesFatia * size_t(nz));
    const size_t bytesQuadro = voxelsFatia * size_t(c0.bitsAlocados / 8);

    std::mutex travaErro;
    QString erro;
    std::atomic<bool> falhou{false};
    std::vector<double> minimos(size_t(nz), 0), maximos(size_t(nz), 0);
    // Work items: one file per slice, or (one multi-frame file) one frame each, except for
    // compressed frames spread over several fragments, decoded all at once.
    const bool multiFragmento = d->multiQuadro && c0.cab->encapsulado && qint64(c0.cab->fragmentos.size()) != c0.quadros;
    const size_t total = multiFragmento ? 1 : size_t(nz);
    auto falhar = [&](const QString& p) {
        std::lock_guard<std::mutex> trava(travaErro);
        if (erro.isEmpty())
            erro = p;
        falhou = true;
    };
    UpdateProgress(0.0);
    // The pixel data of a deflated multi-frame file is inflated once, shared read-only by
    // every frame's work item and freed when the read ends.
    const size_t bytesLidosQuadro = bytesQuadro * (c0.cor ? 3 : 1);
    std::unique_ptr<std::vector<char>> infladoMultiQuadro;
    if (d->multiQuadro && c0.cab->deflado && !c0.cab->encapsulado) {
        try {
            infladoMultiQuadro = std::make_unique<std::vector<char>>(bytesLidosQuadro * size_t(nz));
            QString problema;
            if (!CCabecalhoDicom::lerInflado(c0.arquivo, c0.cab->inicioConjunto, c0.cab->inicioPixels,
                                             qint64(infladoMultiQuadro->size()), infladoMultiQuadro->data(), &problema)) {
                d->erro = QStringLiteral("%1: %2").arg(c0.arquivo, problema);
                imagem->Initialize();
                return 1;
            }
        } catch (const std::bad_alloc&) {
            d->erro = QStringLiteral("%1: not enough memory to read the pixel data").arg(c0.arquivo);
            imagem->Initialize();
            return 1;
        }
    }
    emParalelo(
        total, numeroThreads(d->threads, total),
        [&](size_t item) {
            if (falhou.load() || GetAbortExecute())
                return;
            const Fatia& c = d->multiQuadro ? c0 : d->fatias[item];
            const CCabecalhoDicom& cab = *c.cab;
            const int quadro = d->multiQuadro ? int(item) : 0;
            const int n = multiFragmento ? nz : 1;
            // Slices of a multi-frame file keep their frame order.
            const size_t z0 = d->multiQuadro ? size_t(quadro) : item;
            try {
                if (cab.encapsulado) {
                    std::vector<unsigned char> bruto;
                    QString problema;
                    bool ybr = false;
                    if (!decodificarComprimido(c, quadro, n, bruto, problema, &ybr)) {
                        falhar(QStringLiteral("%1: %2").arg(c.arquivo, problema));
                        return;
                    }
                    std::vector<unsigned char> cinza(c.cor ? bytesQuadro : 0);
                    for (int k = 0; k < n; ++k) {
                        const unsigned char* quadroBruto = bruto.data() + size_t(k) * bytesQuadro * (c.cor ? 3 : 1);
                        if (c.cor) {
                            // The decoder gives colour pixel after pixel.
                            colorParaCinza(quadroBruto, cinza.data(), voxelsFatia, 0, ybr);
                            quadroBruto = cinza.data();
                        }
                        converterParaSaida(quadroBruto, base + (z0 + k) * bytesFatia, d->tipoLeitura, c, false,
                                           minimos[z0 + k], maximos[z0 + k]);
                    }
                } else {
                    // Read into a buffer each thread keeps, not mapped: a mapping faults in
                    // every page of it and its removal stops every core's address lookups.
                    thread_local std::vector<unsigned char> bruto;
                    thread_local std::vector<unsigned char> cinza;
                    const size_t bytesLidos = bytesQuadro * (c.cor ? 3 : 1);
                    bruto.resize(bytesLidos);
                    const qint64 inicio = cab.inicioPixels + qint64(quadro) * qint64(bytesLidos);
                    // A colour frame becomes its grey picture before the conversion.
                    const auto paraConverter = [&]() -> const unsigned char* {
                        if (!c.cor)
                            return bruto.data();
                        cinza.resize(bytesQuadro);
                        colorParaCinza(bruto.data(), cinza.data(), voxelsFatia, c.planar, c.fotometrica != "RGB");
                        return cinza.data();
                    };
                    if (cab.deflado) {
                        // The pixel data lies in the inflated data set: a multi-frame
                        // file's is inflated once for all its frames (before this loop), a
                        // slice's here, straight into the frame, up to its end only.
                        if (infladoMultiQuadro) {
                            std::memcpy(bruto.data(), infladoMultiQuadro->data() + size_t(quadro) * bytesLidos, bytesLidos);
                        } else {
                            QString problema;
                            if (!CCabecalhoDicom::lerInflado(c.arquivo, cab.inicioConjunto, inicio, qint64(bytesLidos),
                                                             reinterpret_cast<char*>(bruto.data()), &problema)) {
                                falhar(QStringLiteral("%1: %2").arg(c.arquivo, problema));
                                return;
                            }
                        }
                        converterParaSaida(paraConverter(), base + z0 * bytesFatia, d->tipoLeitura, c, cab.bigEndian,
                                           minimos[z0], maximos[z0]);
                        return;
                    }
                    QFile arquivo(c.arquivo);
                    if (!abrirLeituraRegular(arquivo, nullptr, QIODevice::Unbuffered)
                        || arquivo.size() < inicio + qint64(bytesLidos) || !arquivo.seek(inicio)
                        || arquivo.read(reinterpret_cast<char*>(bruto.data()), qint64(bytesLidos))
                               != qint64(bytesLidos)) {
                        falhar(QStringLiteral("%1: the pixel data cannot be read").arg(c.arquivo));
                        return;
                    }
                    converterParaSaida(paraConverter(), base + z0 * bytesFatia, d->tipoLeitura, c, cab.bigEndian,
                                       minimos[z0], maximos[z0]);
                }
            } catch (const std::bad_alloc&) {
                falhar(QStringLiteral("%1: not enough memory to read the pixel data").arg(c.arquivo));
            } catch (...) {
                falhar(QStringLiteral("%1: the pixel data cannot be decoded").arg(c.arquivo));
            }
        },
        [&](size_t feitos) { UpdateProgress(0.9 * double(feitos) / double(total)); });

    if (GetAbortExecute() && erro.isEmpty())
        erro = QStringLiteral("Reading was cancelled");
    if (!erro.isEmpty()) {
        d->erro = erro;
        imagem->Initialize();
        return 1;
    }

    // Integer rescale: the output type from the rescaled range of the values present.
    if (d->rescaleInteiro) {
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        bool identidade = true;
        for (int z = 0; z < nz; ++z) {
            const Fatia& c = d->multiQuadro ? c0 : d->fatias[size_t(z)];
            const double a = c.inclinacao * minimos[size_t(z)] + c.intercepto;
            const double b = c.inclinacao * maximos[size_t(z)] + c.intercepto;
            lo = std::min({lo, a, b});
            hi = std::max({hi, a, b});
            if (c.inclinacao != 1.0 || c.intercepto != 0.0)
                identidade = false;
        }
        const int tipoFinal = tipoInteiroPara(lo, hi, d->tipoLeitura, c0.bitsAlocados / 8);
        if (!identidade || tipoFinal != d->tipoLeitura) {
            vtkDataArray* lido = imagem->GetPointData()->GetScalars();
            vtkSmartPointer<vtkDataArray> final;
            const int bytesFinal = vtkDataArray::GetDataTypeSize(tipoFinal);
            if (bytesFinal == imagem->GetScalarSize()) {
                final = lido;   // the same buffer, values rewritten in place
            } else {
                const QString excesso = excedeMemoria(qint64(voxelsFatia) * nz * bytesFinal);
                if (!excesso.isEmpty()) {
                    d->erro = QStringLiteral("%1: %2").arg(d->caminho, excesso);
                    imagem->Initialize();
                    return 1;
                }
                final = vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(tipoFinal));
                final->SetNumberOfComponents(1);
                final->SetNumberOfTuples(vtkIdType(voxelsFatia) * nz);
            }
            char* destino = static_cast<char*>(final->GetVoidPointer(0));
            const int tipoOrigem = d->tipoLeitura;
            emParalelo(
                size_t(nz), numeroThreads(d->threads, size_t(nz)),
                [&](size_t z) {
                    const Fatia& c = d->multiQuadro ? c0 : d->fatias[z];
                    rescalarFatia(base + z * bytesFatia, tipoOrigem, destino + z * voxelsFatia * size_t(bytesFinal),
                                  tipoFinal, voxelsFatia, c.inclinacao, c.intercepto);
                },
                [](size_t) {});
            if (final.Get() != lido) {
                final->SetName(lido->GetName());
                imagem->GetPointData()->SetScalars(final);
            } else if (tipoFinal != tipoOrigem) {
                // Same size, other signedness: the same memory, handed to an array of the
                // new type (VTK allocates with malloc; the old array lets go of it).
                void* memoria = lido->GetVoidPointer(0);
                const vtkIdType n = lido->GetNumberOfValues();
                auto tipado = vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(tipoFinal));
                tipado->SetNumberOfComponents(1);
                tipado->SetName(lido->GetName());
                lido->SetVoidArray(memoria, n, 1);
                tipado->SetVoidArray(memoria, n, 0, vtkAbstractArray::VTK_DATA_ARRAY_FREE);
                imagem->GetPointData()->SetScalars(tipado);
            }
        }
    }

    if (d->cisalhado) {
        // In-plane distances along the rows (between columns) and along the columns.
        const double dx = c0.espacamento[1], dy = c0.espacamento[0];
        const int nx = c0.colunas, ny = c0.linhas;
        const double totalX = (nz - 1) * d->desvio[0], totalY = (nz - 1) * d->desvio[1];
        const double x0 = std::min(0.0, totalX), y0 = std::min(0.0, totalY);
        const int mx = nx + int(std::ceil(std::fabs(totalX) / dx - 1e-6));
        const int my = ny + int(std::ceil(std::fabs(totalY) / dy - 1e-6));
        auto corrigida = vtkSmartPointer<vtkImageData>::New();
        corrigida->SetExtent(0, mx - 1, 0, my - 1, 0, nz - 1);
        corrigida->SetSpacing(d->espacamento);
        corrigida->SetOrigin(0, 0, 0);
        corrigida->AllocateScalars(imagem->GetScalarType(), 1);
        const double desvio[2] = {d->desvio[0], d->desvio[1]};
        switch (imagem->GetScalarType()) {
            vtkTemplateMacro({
                // Uncovered voxels take the empty value (-1500), within the type's range.
                const double fundo = std::max<double>(std::numeric_limits<VTK_TT>::lowest(), -1500.0);
                corrigirCisalhamento(static_cast<const VTK_TT*>(imagem->GetScalarPointer()),
                                     static_cast<VTK_TT*>(corrigida->GetScalarPointer()), nx, ny, nz, mx, my, dx, dy,
                                     desvio, x0, y0, static_cast<VTK_TT>(fundo));
            });
        }
        imagem->ShallowCopy(corrigida);
    }
    anotarValoresForaDaImagem(imagem, c0);
    UpdateProgress(1.0);
    return 1;
}
