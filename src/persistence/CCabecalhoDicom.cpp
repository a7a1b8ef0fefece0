#include "CCabecalhoDicom.h"
#include "ArquivoMantido.h"
#include "MemoriaDisponivel.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <gdcmDict.h>
#include <gdcmDicts.h>
#include <gdcmGlobal.h>
#include <gdcmTag.h>
#include <gdcmVR.h>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace {

constexpr quint32 kIndefinido = 0xffffffffu;
constexpr int kProfundidadeMaxima = 32;
constexpr quint32 kValorGuardadoMaximo = 64 * 1024;

bool vrLongo(const char* vr)
{
    static const char* const longos[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"};
    for (const char* l : longos)
        if (vr[0] == l[0] && vr[1] == l[1])
            return true;
    return false;
}

bool vrConhecido(const char* vr)
{
    static const char* const todos[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO", "LT",
                                        "OB", "OD", "OF", "OL", "OV", "OW", "PN", "SH", "SL", "SQ", "SS", "ST",
                                        "SV", "TM", "UC", "UI", "UL", "UN", "UR", "US", "UT", "UV"};
    for (const char* t : todos)
        if (vr[0] == t[0] && vr[1] == t[1])
            return true;
    return false;
}

bool letrasVr(const unsigned char* p)
{
    return p[0] >= 'A' && p[0] <= 'Z' && p[1] >= 'A' && p[1] <= 'Z';
}

// The VR the data dictionary gives a tag of an implicit-VR data set ("" when unknown).
gdcm::VR::VRType vrDoDicionario(quint16 g, quint16 e)
{
    if (g & 1)
        return gdcm::VR::INVALID;
    const gdcm::Dicts& dicts = gdcm::Global::GetInstance().GetDicts();
    return dicts.GetDictEntry(gdcm::Tag(g, e)).GetVR();
}

// Reads little- or big-endian integers from the mapped file; every read is bounds-checked
// by the caller.
struct Fluxo
{
    const unsigned char* dados = nullptr;
    qint64 tamanho = 0;

    quint16 u16(qint64 p, bool be) const
    {
        const unsigned char* b = dados + p;
        return be ? quint16((b[0] << 8) | b[1]) : quint16(b[0] | (b[1] << 8));
    }
    quint32 u32(qint64 p, bool be) const
    {
        const unsigned char* b = dados + p;
        return be ? (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3]
                  : quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
    }
    bool cabe(qint64 p, qint64 n) const { return p >= 0 && n >= 0 && p <= tamanho && n <= tamanho - p; }
};

// One element header: tag, VR and length, and where its value starts.
struct CabecalhoElemento
{
    quint16 g = 0, e = 0;
    char vr[3] = {0, 0, 0};
    quint32 tamanho = 0;
    qint64 valor = 0;
};

// Reads the header of the element at p in the given encoding; an empty text on success.
const char* lerCabecalhoElemento(const Fluxo& f, qint64 p, bool explicito, bool be, CabecalhoElemento& c)
{
    if (!f.cabe(p, 8))
        return "an element is cut by the end of the file";
    c.g = f.u16(p, be);
    c.e = f.u16(p + 2, be);
    c.vr[0] = c.vr[1] = 0;
    // Item and delimiter tags have no VR in any encoding.
    if (!explicito || c.g == 0xfffe) {
        c.tamanho = f.u32(p + 4, be);
        c.valor = p + 8;
        return nullptr;
    }
    const unsigned char* v = f.dados + p + 4;
    if (!letrasVr(v))
        return "an element has no value representation";
    c.vr[0] = char(v[0]);
    c.vr[1] = char(v[1]);
    if (!vrConhecido(c.vr))
        return "an element has an unknown value representation";
    if (vrLongo(c.vr)) {
        if (!f.cabe(p, 12))
            return "an element is cut by the end of the file";
        c.tamanho = f.u32(p + 8, be);
        c.valor = p + 12;
    } else {
        c.tamanho = f.u16(p + 6, be);
        c.valor = p + 8;
    }
    return nullptr;
}

enum class Quadro { Sequencia, Item, Fragmentos };

struct Nivel
{
    Quadro tipo;
    qint64 fim;   // -1: undefined length, ends with a delimiter
    bool explicito;
    bool be;
};

// True when a value of defined length (implicit VR) holds items: it is read as a sequence.
bool comecaComItem(const Fluxo& f, qint64 p, quint32 tamanho, bool be)
{
    return tamanho >= 8 && f.cabe(p, 8) && f.u16(p, be) == 0xfffe && f.u16(p + 2, be) == 0xe000;
}

bool ehSequencia(const Fluxo& f, const CabecalhoElemento& c, bool explicito, bool be)
{
    if (explicito)
        return c.vr[0] == 'S' && c.vr[1] == 'Q';
    if (c.tamanho == kIndefinido)
        return true;
    return vrDoDicionario(c.g, c.e) == gdcm::VR::SQ || comecaComItem(f, c.valor, c.tamanho, be);
}

// Walks a sequence (or the fragments of encapsulated pixel data) that starts at `p`, down to
// its end, checking every item and element; returns the offset after it or -1 with `erro`.
qint64 percorrer(const Fluxo& f, qint64 p, Nivel inicial, const char*& erro)
{
    std::vector<Nivel> pilha{inicial};
    while (!pilha.empty()) {
        Nivel& topo = pilha.back();
        if (topo.fim >= 0) {
            if (p == topo.fim) {
                pilha.pop_back();
                continue;
            }
            if (p > topo.fim) {
                erro = "an item runs past the end of its sequence";
                return -1;
            }
        }
        if (topo.tipo == Quadro::Sequencia || topo.tipo == Quadro::Fragmentos) {
            if (!f.cabe(p, 8)) {
                erro = "a sequence is not terminated";
                return -1;
            }
            const quint16 g = f.u16(p, topo.be), e = f.u16(p + 2, topo.be);
            const quint32 n = f.u32(p + 4, topo.be);
            p += 8;
            if (g == 0xfffe && e == 0xe0dd) {
                if (topo.fim >= 0) {
                    erro = "a sequence delimiter ends a sequence of defined length";
                    return -1;
                }
                pilha.pop_back();
                continue;
            }
            if (g != 0xfffe || e != 0xe000) {
                erro = "a sequence holds something other than items";
                return -1;
            }
            if (topo.tipo == Quadro::Fragmentos) {
                if (n == kIndefinido || !f.cabe(p, n)) {
                    erro = "a pixel data fragment runs past the end of the file";
                    return -1;
                }
                p += n;
                continue;
            }
            if (n != kIndefinido && !f.cabe(p, n)) {
                erro = "an item runs past the end of the file";
                return -1;
            }
            if (pilha.size() >= size_t(kProfundidadeMaxima) * 2) {
                erro = "sequences are nested too deeply";
                return -1;
            }
            const Nivel item{Quadro::Item, n == kIndefinido ? -1 : p + qint64(n), topo.explicito, topo.be};
            pilha.push_back(item);
            continue;
        }
        // Inside an item: elements until the item's end or its delimiter.
        CabecalhoElemento c;
        if (const char* problema = lerCabecalhoElemento(f, p, topo.explicito, topo.be, c)) {
            erro = topo.fim < 0 && !f.cabe(p, 8) ? "an item is not terminated" : problema;
            return -1;
        }
        if (c.g == 0xfffe) {
            if (c.e == 0xe00d && topo.fim < 0) {
                p = c.valor;
                pilha.pop_back();
                continue;
            }
            erro = "an item holds a misplaced delimiter";
            return -1;
        }
        const bool explicito = topo.explicito, be = topo.be;
        if (pilha.size() >= size_t(kProfundidadeMaxima) * 2 && ehSequencia(f, c, explicito, be)) {
            erro = "sequences are nested too deeply";
            return -1;
        }
        if (c.tamanho == kIndefinido) {
            if (c.g == 0x7fe0 && c.e == 0x0010) {   // an icon's compressed pixel data
                pilha.push_back(Nivel{Quadro::Fragmentos, -1, explicito, be});
            } else if (!explicito || (c.vr[0] == 'S' && c.vr[1] == 'Q')) {
                pilha.push_back(Nivel{Quadro::Sequencia, -1, explicito, be});
            } else if (c.vr[0] == 'U' && c.vr[1] == 'N') {
                pilha.push_back(Nivel{Quadro::Sequencia, -1, false, false});
            } else {
                erro = "an element that is not a sequence has an undefined length";
                return -1;
            }
            p = c.valor;
            continue;
        }
        if (!f.cabe(c.valor, c.tamanho)) {
            erro = "an element runs past the end of the file";
            return -1;
        }
        if (ehSequencia(f, c, explicito, be)) {
            pilha.push_back(Nivel{Quadro::Sequencia, c.valor + qint64(c.tamanho), explicito, be});
            p = c.valor;
            continue;
        }
        p = c.valor + qint64(c.tamanho);
    }
    return p;
}

struct Sintaxe
{
    bool explicito, be, encapsulado, deflate;
};

Sintaxe sintaxeDe(const QByteArray& uid)
{
    if (uid == "1.2.840.10008.1.2")
        return {false, false, false, false};
    if (uid == "1.2.840.10008.1.2.1")
        return {true, false, false, false};
    if (uid == "1.2.840.10008.1.2.2")
        return {true, true, false, false};
    if (uid == "1.2.840.10008.1.2.1.99")
        return {true, false, false, true};
    return {true, false, true, false};
}

// The largest data set a deflated file may expand to (what the pixel reader can hold).
constexpr qint64 kInfladoMaximo = qint64(1536) * 1024 * 1024;
// What the header pass keeps of a deflated data set: its header, and the pixel data too
// when it is small. The pixel data beyond is inflated to prove it whole, not kept.
constexpr qint64 kCabecalhoInflado = qint64(8) * 1024 * 1024;

// Inflates the raw deflate stream of a deflated file's data set piece by piece, so that
// nothing but the pieces asked for is ever held.
class Inflador
{
public:
    Inflador(const unsigned char* dados, qint64 tamanho)
        : proximo(dados), restante(tamanho)
    {
        iniciado = inflateInit2(&z, -MAX_WBITS) == Z_OK;
    }
    ~Inflador()
    {
        if (iniciado)
            inflateEnd(&z);
    }
    Inflador(const Inflador&) = delete;
    Inflador& operator=(const Inflador&) = delete;

    // Inflates up to n bytes into destino (null: counted and dropped); how many came (fewer
    // only at the stream's end), or -1 with `erro` on damage. A stream that stops without
    // its end marker keeps what it gave.
    qint64 inflar(char* destino, qint64 n, QString& erro)
    {
        if (!iniciado) {
            erro = QStringLiteral("the deflated data set cannot be inflated");
            return -1;
        }
        std::vector<char> descarte(destino ? 0 : std::min<qint64>(n, 1 << 20));
        qint64 feito = 0;
        while (feito < n && !fim) {
            if (z.avail_in == 0 && restante > 0) {
                const qint64 k = std::min<qint64>(restante, 1 << 30);
                z.next_in = const_cast<Bytef*>(proximo);
                z.avail_in = uInt(k);
                proximo += k;
                restante -= k;
            }
            const qint64 pedaco = std::min<qint64>(n - feito, destino ? (1 << 30) : qint64(descarte.size()));
            z.next_out = reinterpret_cast<Bytef*>(destino ? destino + feito : descarte.data());
            z.avail_out = uInt(pedaco);
            int r = inflate(&z, Z_NO_FLUSH);
            const qint64 produzido = pedaco - qint64(z.avail_out);
            feito += produzido;
            total += produzido;
            if (r == Z_STREAM_END) {
                fim = true;
                break;
            }
            const bool semEntrada = z.avail_in == 0 && restante == 0;
            if (r == Z_OK && semEntrada && produzido == 0)
                r = Z_BUF_ERROR;
            if ((r != Z_OK && r != Z_BUF_ERROR) || (r == Z_BUF_ERROR && semEntrada && total == 0)) {
                erro = QStringLiteral("the deflated data set is damaged");
                return -1;
            }
            if (r == Z_BUF_ERROR && semEntrada)
                fim = true;
        }
        return feito;
    }
    // Appends up to n inflated bytes to `saida`; false with `erro` on damage.
    bool acrescentar(QByteArray& saida, qint64 n, QString& erro)
    {
        const int antes = saida.size();
        saida.resize(antes + int(n));
        const qint64 feito = inflar(saida.data() + antes, n, erro);
        saida.resize(antes + int(std::max<qint64>(feito, 0)));
        return feito >= 0;
    }
    bool terminou() const { return fim; }
    qint64 inflados() const { return total; }

private:
    z_stream z{};
    bool iniciado = false;
    bool fim = false;
    const unsigned char* proximo;
    qint64 restante;
    qint64 total = 0;
};

// Why a file is refused by its series' bound.
QString textoSobreLimite(qint64 total, qint64 arquivo)
{
    const qint64 mib = 1024 * 1024;
    return QStringLiteral("the deflated pixel data of the series needs more than the %1 MiB of memory this program "
                          "can use (this file adds %2 MiB)")
        .arg(total / mib)
        .arg((arquivo + mib - 1) / mib);
}

QByteArray aparado(QByteArray t)
{
    while (!t.isEmpty() && (t.endsWith(' ') || t.endsWith('\0')))
        t.chop(1);
    return t.trimmed();
}

} // namespace

bool CCabecalhoDicom::ler(const QString& caminho)
{
    OrcamentoInflado proprio(memoriaDisponivel(), 1);
    return ler(caminho, proprio, 0);
}

namespace {

// One parse of a file's header, step by step: the file mapped, its meta information, a
// deflated data set inflated, the encoding the data set is read in, its elements, the
// pixel data, and the outcome. The steps fill the header `c`; a step that finds the file
// damaged sets `problema` (a fault of the structure) or `problemaTexto` (a refusal told as
// it stands) and the parse ends.
class Analise
{
public:
    Analise(CCabecalhoDicom& c, CCabecalhoDicom::OrcamentoInflado& orcamento, size_t indice)
        : c(c), orcamento(orcamento), indice(indice)
    {
    }

    bool ler(const QString& caminho)
    {
        if (!mapear(caminho) || !lerMeta() || !inflarConjunto())
            return false;
        escolherCodificacao();
        lerElementos();
        file.unmap(mapa);
        return concluir();
    }

private:
    // The file opened and mapped; false with the header's `erro` set.
    bool mapear(const QString& caminho)
    {
        file.setFileName(caminho);
        if (!QFileInfo(caminho).isFile()) {
            c.erro = QStringLiteral("not a file");
            return false;
        }
        if (!abrirLeituraRegular(file)) {
            c.erro = QStringLiteral("cannot be opened (%1)").arg(file.errorString());
            return false;
        }
        c.tamanhoArquivo = file.size();
        if (c.tamanhoArquivo < 8) {
            c.erro = QStringLiteral("not a DICOM file (%1 bytes)").arg(c.tamanhoArquivo);
            return false;
        }
        mapa = file.map(0, c.tamanhoArquivo);
        if (!mapa) {
            c.erro = QStringLiteral("cannot be read (%1)").arg(file.errorString());
            return false;
        }
        f = Fluxo{mapa, c.tamanhoArquivo};
        return true;
    }

    bool temPreambulo() const { return c.tamanhoArquivo >= 132 && std::memcmp(mapa + 128, "DICM", 4) == 0; }

    // The file meta information (always explicit VR little endian) and the transfer syntax
    // it names; a file without it must start with a plausible group. False with `erro` set.
    bool lerMeta()
    {
        if (temPreambulo()) {
            c.pareceDicom = true;
            p = 132;
        }
        if (f.cabe(p, 8) && f.u16(p, false) == 0x0002) {
            c.pareceDicom = true;
            while (f.cabe(p, 8) && f.u16(p, false) == 0x0002) {
                CabecalhoElemento e;
                const bool explicitoMeta = letrasVr(f.dados + p + 4);
                if ((problema = lerCabecalhoElemento(f, p, explicitoMeta, false, e)))
                    break;
                if (e.tamanho == kIndefinido || !f.cabe(e.valor, e.tamanho)) {
                    problema = "the file meta information is damaged";
                    break;
                }
                guardar(e, false);
                p = e.valor + qint64(e.tamanho);
            }
            if (!problema)
                verificarTamanhoGrupoMeta();
            if (problema) {
                c.erro = QStringLiteral("the file meta information is damaged (%1)").arg(QLatin1String(problema));
                return false;
            }
            c.sintaxe = c.texto(0x0002, 0x0010);
        } else if (!c.pareceDicom) {
            const quint16 g = f.u16(0, false);
            if (g < 0x0008 || g > 0x0028 || (g & 1)) {
                c.erro = QStringLiteral("not a DICOM file");
                return false;
            }
        }
        if (c.sintaxe.isEmpty())
            c.sintaxe = "1.2.840.10008.1.2";
        return true;
    }

    // The meta information's group length, when given, must be what the file holds.
    void verificarTamanhoGrupoMeta()
    {
        if (c.elementos.empty() || c.elementos.front().elemento != 0x0000 || c.elementos.front().valor.size() != 4)
            return;
        const auto* g = reinterpret_cast<const unsigned char*>(c.elementos.front().valor.constData());
        const qint64 tamanhoGrupo = qint64(g[0]) | (qint64(g[1]) << 8) | (qint64(g[2]) << 16) | (qint64(g[3]) << 24);
        const qint64 inicioGrupo = (c.pareceDicom && temPreambulo() ? 132 : 0) + 12;
        if (!f.cabe(inicioGrupo, tamanhoGrupo))
            problema = "its group length runs past the end of the file";
    }

    // A deflated data set is inflated after the meta information and parsed as it then
    // stands; the offsets below (the pixel data's) are into that content (lerInflado). Only
    // its first kCabecalhoInflado bytes are kept: the pixel data beyond is inflated to prove
    // it whole and counted against the series' bound, never held. False with `erro` set.
    bool inflarConjunto()
    {
        sintaxe = sintaxeDe(c.sintaxe);
        if (!sintaxe.deflate)
            return true;
        inflador = std::make_unique<Inflador>(f.dados + p, f.tamanho - p);
        conteudoInflado = QByteArray(reinterpret_cast<const char*>(f.dados), int(p));
        QString problemaInflar;
        if (!inflador->acrescentar(conteudoInflado, kCabecalhoInflado, problemaInflar)) {
            file.unmap(mapa);
            c.erro = problemaInflar;
            return false;
        }
        infladoInteiro = inflador->terminou();
        f = Fluxo{reinterpret_cast<const unsigned char*>(conteudoInflado.constData()), qint64(conteudoInflado.size())};
        c.deflado = true;
        c.inicioConjunto = p;
        return true;
    }

    // The encoding the data set is read in: as announced, but a data set encoded otherwise
    // than announced is read as it is encoded.
    void escolherCodificacao()
    {
        c.encapsulado = sintaxe.encapsulado;
        c.bigEndian = sintaxe.be;
        c.explicito = sintaxe.explicito;
        if (f.cabe(p, 8) && !c.encapsulado)
            c.explicito = letrasVr(f.dados + p + 4) && vrConhecido(reinterpret_cast<const char*>(f.dados + p + 4));
    }

    // The data set's top-level elements, down to the pixel data, each sequence walked whole.
    void lerElementos()
    {
        while (p < f.tamanho) {
            CabecalhoElemento e;
            if ((problema = lerCabecalhoElemento(f, p, c.explicito, c.bigEndian, e)))
                break;
            if (e.g == 0xfffe) {
                if (e.e == 0xe0dd || e.e == 0xe00d) {   // stray delimiters some writers leave
                    p = e.valor;
                    continue;
                }
                problema = "an item lies outside any sequence";
                break;
            }
            if (e.g == 0xfffc && e.e == 0xfffc)
                break;   // trailing padding
            if (e.g == 0x7fe0 && e.e == 0x0010) {
                if (lerPixels(e))
                    guardar(e, false);
                break;
            }
            if (e.tamanho == kIndefinido) {
                if (!lerSequenciaIndefinida(e))
                    break;
                continue;
            }
            if (!f.cabe(e.valor, e.tamanho)) {
                problema = "an element runs past the end of the file";
                break;
            }
            if (ehSequencia(f, e, c.explicito, c.bigEndian)) {
                const qint64 fim = e.valor + qint64(e.tamanho);
                if (percorrer(f, e.valor, Nivel{Quadro::Sequencia, fim, c.explicito, c.bigEndian}, problema) < 0)
                    break;
                guardar(e, true);
                p = fim;
                continue;
            }
            guardar(e, false);
            p = e.valor + qint64(e.tamanho);
        }
    }

    // An element of undefined length: a sequence (or a UN value holding one) walked to its
    // delimiter; false when it is damaged or is no sequence.
    bool lerSequenciaIndefinida(const CabecalhoElemento& e)
    {
        Nivel n{Quadro::Sequencia, -1, c.explicito, c.bigEndian};
        if (c.explicito && e.vr[0] == 'U' && e.vr[1] == 'N') {
            n = Nivel{Quadro::Sequencia, -1, false, false};
        } else if (c.explicito && !(e.vr[0] == 'S' && e.vr[1] == 'Q')) {
            problema = "an element that is not a sequence has an undefined length";
            return false;
        }
        const qint64 fim = percorrer(f, e.valor, n, problema);
        if (fim < 0)
            return false;
        guardar(e, true);
        p = fim;
        return true;
    }

    // The pixel data: encapsulated fragments, or a value of defined length; false when it is
    // damaged or refused.
    bool lerPixels(const CabecalhoElemento& e)
    {
        c.temPixels = true;
        if (e.tamanho == kIndefinido) {
            if (!c.encapsulado) {
                problema = "the pixel data has an undefined length in an uncompressed file";
                return false;
            }
            lerFragmentos(e);
            return true;   // the element is kept, whatever the fragments showed
        }
        if (c.encapsulado) {
            problema = "the pixel data of a compressed file is not encapsulated";
            return false;
        }
        if (!f.cabe(e.valor, e.tamanho) && !infladoInteiro && f.cabe(e.valor, 0)) {
            if (!inflarPixelsAlem(e))
                return false;
        } else if (!f.cabe(e.valor, e.tamanho)) {
            problema = "the pixel data runs past the end of the file";
            return false;
        }
        c.inicioPixels = e.valor;
        c.tamanhoPixels = e.tamanho;
        return true;
    }

    // Basic offset table, then fragments, then the sequence delimiter.
    void lerFragmentos(const CabecalhoElemento& e)
    {
        qint64 q = e.valor;
        bool primeiro = true;
        for (;;) {
            if (!f.cabe(q, 8)) {
                problema = "the compressed pixel data is not terminated";
                break;
            }
            const quint16 g = f.u16(q, false), el = f.u16(q + 2, false);
            const quint32 n = f.u32(q + 4, false);
            q += 8;
            if (g == 0xfffe && el == 0xe0dd)
                break;
            if (g != 0xfffe || el != 0xe000) {
                problema = "the compressed pixel data holds something other than fragments";
                break;
            }
            if (n == kIndefinido || !f.cabe(q, n)) {
                problema = "a pixel data fragment runs past the end of the file";
                break;
            }
            if (n % 2) {
                problema = "a pixel data fragment has an odd length";
                break;
            }
            if (!primeiro)
                c.fragmentos.emplace_back(q, qint64(n));
            primeiro = false;
            q += n;
        }
        if (!problema && c.fragmentos.empty())
            problema = "the compressed pixel data holds no fragment";
    }

    // Deflated pixel data past what the header pass keeps: the series' bound must hold it
    // before it is inflated, then it must all be there.
    bool inflarPixelsAlem(const CabecalhoElemento& e)
    {
        const qint64 falta = e.valor + qint64(e.tamanho) - f.tamanho;
        if (e.valor + qint64(e.tamanho) - c.inicioConjunto > kInfladoMaximo) {
            problemaTexto = QStringLiteral("the deflated data set expands past %1 MiB").arg(kInfladoMaximo >> 20);
            return false;
        }
        if (!orcamento.reservar(indice, falta)) {
            c.sobreLimite = true;
            problemaTexto = textoSobreLimite(orcamento.total(), falta);
            return false;
        }
        c.infladoAlem = falta;
        QString problemaInflar;
        const qint64 feitos = inflador->inflar(nullptr, falta, problemaInflar);
        if (feitos < 0) {
            problemaTexto = problemaInflar;
            return false;
        }
        if (feitos < falta) {
            problema = "the pixel data runs past the end of the file";
            return false;
        }
        return true;
    }

    // The outcome: the refusal or the damage found, else a header with elements.
    bool concluir()
    {
        // A header that goes on past what is kept of a deflated data set.
        if (!infladoInteiro && !c.temPixels && problemaTexto.isEmpty() && (problema || p >= f.tamanho))
            problemaTexto = QStringLiteral("the header of the deflated data set is larger than %1 MiB").arg(kCabecalhoInflado >> 20);
        if (!problemaTexto.isEmpty()) {
            c.erro = problemaTexto;
            c.elementos.clear();
            c.fragmentos.clear();
            return false;
        }
        if (problema) {
            c.erro = QStringLiteral("damaged DICOM file: %1").arg(QLatin1String(problema));
            // Which series the damaged file claims and where its slice lies, so that a damaged
            // slice of the series being opened is never passed over unnoticed.
            c.serieAntesDoDano = c.texto(0x0020, 0x000e);
            c.posicaoAntesDoDano = c.texto(0x0020, 0x0032);
            c.elementos.clear();
            c.fragmentos.clear();
            return false;
        }
        if (c.elementos.empty()) {
            c.erro = QStringLiteral("not a DICOM file");
            return false;
        }
        c.valido = true;
        return true;
    }

    // Keeps a top-level element (its value when it is small enough).
    void guardar(const CabecalhoElemento& e, bool sequencia)
    {
        CCabecalhoDicom::Elemento el;
        el.grupo = e.g;
        el.elemento = e.e;
        el.vr[0] = e.vr[0];
        el.vr[1] = e.vr[1];
        el.tamanho = e.tamanho;
        el.sequencia = sequencia;
        if (!sequencia && e.tamanho != kIndefinido && e.tamanho <= kValorGuardadoMaximo) {
            el.valor = QByteArray(reinterpret_cast<const char*>(f.dados + e.valor), int(e.tamanho));
            el.guardado = true;
        }
        c.elementos.push_back(std::move(el));
    }

    CCabecalhoDicom& c;
    CCabecalhoDicom::OrcamentoInflado& orcamento;
    size_t indice;
    QFile file;
    uchar* mapa = nullptr;
    Fluxo f;
    qint64 p = 0;
    const char* problema = nullptr;
    QString problemaTexto;
    Sintaxe sintaxe{true, false, false, false};
    QByteArray conteudoInflado;
    std::unique_ptr<Inflador> inflador;
    bool infladoInteiro = true;
};

} // namespace

bool CCabecalhoDicom::ler(const QString& caminho, OrcamentoInflado& orcamento, size_t indice)
{
    // This file's turn in the series' bound passes when the parse ends, however it ends.
    struct Vez
    {
        OrcamentoInflado& o;
        size_t i;
        ~Vez() { o.passar(i); }
    } vez{orcamento, indice};
    *this = CCabecalhoDicom();
    arquivo = caminho;
    return Analise(*this, orcamento, indice).ler(caminho);
}

bool CCabecalhoDicom::lerInflado(const QString& arquivo, qint64 inicioConjunto, qint64 de, qint64 n, char* destino,
                                 QString* erro)
{
    QFile file(arquivo);
    QString problema;
    uchar* mapa = nullptr;
    if (!abrirLeituraRegular(file) || inicioConjunto < 0 || inicioConjunto > file.size() || de < 0 || n < 0
        || !(mapa = file.size() > 0 ? file.map(0, file.size()) : nullptr)) {
        problema = QStringLiteral("cannot be read");
    } else {
        // The meta information stands as written; the data set is inflated up to the end
        // of the bytes asked for, nothing after them.
        const qint64 daMeta = std::max<qint64>(std::min(de + n, inicioConjunto) - de, 0);
        if (daMeta > 0)
            std::memcpy(destino, mapa + de, size_t(daMeta));
        if (daMeta < n) {
            Inflador inflador(mapa + inicioConjunto, file.size() - inicioConjunto);
            const qint64 antes = std::max<qint64>(de - inicioConjunto, 0);
            if (inflador.inflar(nullptr, antes, problema) == antes
                && inflador.inflar(destino + daMeta, n - daMeta, problema) != n - daMeta && problema.isEmpty())
                problema = QStringLiteral("the pixel data cannot be read");
            if (problema.isEmpty() && inflador.inflados() < antes + n - daMeta)
                problema = QStringLiteral("the pixel data cannot be read");
        }
        file.unmap(mapa);
    }
    if (erro)
        *erro = problema;
    return problema.isEmpty();
}

CCabecalhoDicom::OrcamentoInflado::OrcamentoInflado(qint64 bytes, size_t arquivos)
    : restante(std::max<qint64>(bytes, 0)), inicial(restante), decididos(arquivos, false)
{
}

bool CCabecalhoDicom::OrcamentoInflado::reservar(size_t indice, qint64 bytes)
{
    std::unique_lock<std::mutex> trava(mutex);
    // The files before this one take their share first: the first file over the bound is
    // the first in the list, whichever thread gets there first.
    vez.wait(trava, [&] { return indice >= decididos.size() || proximo >= indice; });
    bool cabe = false;
    if (indice < decididos.size() && !decididos[indice]) {
        cabe = !esgotado && bytes <= restante;
        if (cabe)
            restante -= bytes;
        else
            esgotado = true;
        decidir(indice);
    }
    return cabe;
}

void CCabecalhoDicom::OrcamentoInflado::passar(size_t indice)
{
    std::lock_guard<std::mutex> trava(mutex);
    if (indice < decididos.size() && !decididos[indice])
        decidir(indice);
}

void CCabecalhoDicom::OrcamentoInflado::decidir(size_t indice)
{
    decididos[indice] = true;
    while (proximo < decididos.size() && decididos[proximo])
        ++proximo;
    vez.notify_all();
}

namespace {

// What identifies one version of a file: size, inode and change times to the nanosecond.
struct Versao
{
    qint64 tamanho = -1, inode = 0, modificado = 0, alterado = 0;
    bool operator==(const Versao& o) const
    {
        return tamanho == o.tamanho && inode == o.inode && modificado == o.modificado && alterado == o.alterado;
    }
};

bool versaoDe(const QString& caminho, Versao& v)
{
    struct stat st;
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    v.tamanho = qint64(st.st_size);
    v.inode = qint64(st.st_ino);
    v.modificado = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    v.alterado = qint64(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return true;
}

struct EntradaCache
{
    Versao versao;
    std::shared_ptr<const CCabecalhoDicom> cabecalho;
};

std::mutex gTravaCache;
std::atomic<long> gLeituras{0};
QHash<QString, EntradaCache>& cache()
{
    static QHash<QString, EntradaCache> c;
    return c;
}

} // namespace

std::shared_ptr<const CCabecalhoDicom> CCabecalhoDicom::obter(const QString& caminho)
{
    return obter(caminho, nullptr, 0);
}

std::shared_ptr<const CCabecalhoDicom> CCabecalhoDicom::obter(const QString& caminho, OrcamentoInflado* serie,
                                                               size_t indice)
{
    Versao versao;
    const bool arquivo = versaoDe(caminho, versao);
    std::shared_ptr<const CCabecalhoDicom> guardado;
    if (arquivo) {
        std::lock_guard<std::mutex> trava(gTravaCache);
        auto it = cache().constFind(caminho);
        if (it != cache().constEnd() && it->versao == versao)
            guardado = it->cabecalho;
    }
    // A file refused by a series' bound is refused alone too; a series read again weighs
    // every file again, in its order, against the memory free now: one parsed before
    // takes its share again, one refused before is parsed again.
    if (guardado && !serie)
        return guardado;
    if (guardado && !guardado->sobreLimite) {
        if (guardado->infladoAlem <= 0 || serie->reservar(indice, guardado->infladoAlem)) {
            serie->passar(indice);
            return guardado;
        }
        auto recusado = std::make_shared<CCabecalhoDicom>(*guardado);
        recusado->valido = false;
        recusado->sobreLimite = true;
        recusado->erro = textoSobreLimite(serie->total(), guardado->infladoAlem);
        recusado->elementos.clear();
        std::lock_guard<std::mutex> trava(gTravaCache);
        cache().insert(caminho, EntradaCache{versao, recusado});
        return recusado;
    }
    auto novo = std::make_shared<CCabecalhoDicom>();
    if (serie) {
        novo->ler(caminho, *serie, indice);
    } else {
        OrcamentoInflado proprio(memoriaDisponivel(), 1);
        novo->ler(caminho, proprio, 0);
    }
    ++gLeituras;
    if (!arquivo)
        return novo;
    std::lock_guard<std::mutex> trava(gTravaCache);
    if (cache().size() > 20000)
        cache().clear();
    cache().insert(caminho, EntradaCache{versao, novo});
    return novo;
}

std::vector<std::shared_ptr<const CCabecalhoDicom>> CCabecalhoDicom::obterTodos(const QStringList& arquivos)
{
    const size_t total = size_t(arquivos.size());
    std::vector<std::shared_ptr<const CCabecalhoDicom>> cabecalhos(total);
    // A few files per thread at least: a thread costs more than a small header.
    const size_t nucleos = std::max(1u, std::thread::hardware_concurrency());
    const size_t n = std::min<size_t>({nucleos, 16, (total + 7) / 8});
    std::atomic<size_t> proximo{0};
    // The folder's deflated pixel data as a whole may take what memory is free.
    OrcamentoInflado serie(memoriaDisponivel(), total);
    auto laco = [&] {
        for (size_t i = proximo.fetch_add(1); i < total; i = proximo.fetch_add(1))
            cabecalhos[i] = obter(arquivos.at(int(i)), &serie, i);
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < n; ++t)
        threads.emplace_back(laco);
    laco();
    for (std::thread& t : threads)
        t.join();
    return cabecalhos;
}

long CCabecalhoDicom::leituras()
{
    return gLeituras.load();
}

void CCabecalhoDicom::esquecerTodos()
{
    std::lock_guard<std::mutex> trava(gTravaCache);
    cache().clear();
}

const CCabecalhoDicom::Elemento* CCabecalhoDicom::buscar(quint16 grupo, quint16 elemento) const
{
    for (const Elemento& e : elementos)
        if (e.grupo == grupo && e.elemento == elemento)
            return &e;
    return nullptr;
}

QByteArray CCabecalhoDicom::texto(quint16 grupo, quint16 elemento) const
{
    const Elemento* e = buscar(grupo, elemento);
    if (!e || !e->guardado || e->sequencia)
        return QByteArray();
    return aparado(e->valor);
}

bool CCabecalhoDicom::us(quint16 grupo, quint16 elemento, int& saida) const
{
    const Elemento* e = buscar(grupo, elemento);
    if (!e || !e->guardado || e->valor.size() != 2)
        return false;
    if (e->vr[0] && !(e->vr[0] == 'U' && e->vr[1] == 'S') && !(e->vr[0] == 'S' && e->vr[1] == 'S'))
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(e->valor.constData());
    // Group 0002 is always little endian.
    const bool be = bigEndian && grupo != 0x0002;
    saida = be ? (int(b[0]) << 8) | b[1] : int(b[0]) | (int(b[1]) << 8);
    return true;
}

int CCabecalhoDicom::numeros(quint16 grupo, quint16 elemento, double* saida, int maximo) const
{
    const QByteArray t = texto(grupo, elemento);
    if (t.isEmpty())
        return 0;
    const QList<QByteArray> partes = t.split('\\');
    int n = 0;
    for (const QByteArray& parte : partes) {
        if (n >= maximo)
            break;
        bool ok = false;
        const double v = parte.trimmed().toDouble(&ok);
        if (!ok)
            return n;
        saida[n++] = v;
    }
    return n;
}

QString CCabecalhoDicom::valorComoTexto(const Elemento& e) const
{
    if (!e.guardado || e.sequencia)
        return QString();
    char vr[3] = {e.vr[0], e.vr[1], 0};
    if (!vr[0]) {
        const gdcm::VR::VRType t = vrDoDicionario(e.grupo, e.elemento);
        const char* nome = (t == gdcm::VR::INVALID || t == gdcm::VR::VR_END) ? nullptr : gdcm::VR::GetVRString(t);
        if (nome && std::strlen(nome) == 2) {
            vr[0] = nome[0];
            vr[1] = nome[1];
        }
    }
    const bool be = bigEndian && e.grupo != 0x0002;
    const auto* b = reinterpret_cast<const unsigned char*>(e.valor.constData());
    const int n = e.valor.size();
    auto inteiro = [&](int i, int bytes) -> quint64 {
        quint64 v = 0;
        for (int k = 0; k < bytes; ++k)
            v |= quint64(b[i + (be ? bytes - 1 - k : k)]) << (8 * k);
        return v;
    };
    QStringList partes;
    const QByteArray tipo(vr, 2);
    int passo = 0;
    if (tipo == "US" || tipo == "SS")
        passo = 2;
    else if (tipo == "UL" || tipo == "SL" || tipo == "FL")
        passo = 4;
    else if (tipo == "FD")
        passo = 8;
    else if (tipo == "OB" || tipo == "OW" || tipo == "OF" || tipo == "OD" || tipo == "OL" || tipo == "OV"
             || tipo == "UN" || tipo == "AT" || tipo == "SV" || tipo == "UV")
        return QString();
    if (passo == 0)
        return QString::fromLatin1(e.valor.constData(), e.valor.size());   // a text form, every byte; the caller decodes it
    if (n % passo)
        return QString();
    for (int i = 0; i + passo <= n && partes.size() < 256; i += passo) {
        const quint64 v = inteiro(i, passo);
        if (tipo == "US")
            partes << QString::number(quint16(v));
        else if (tipo == "SS")
            partes << QString::number(qint16(v));
        else if (tipo == "UL")
            partes << QString::number(quint32(v));
        else if (tipo == "SL")
            partes << QString::number(qint32(v));
        else if (tipo == "FL") {
            float x;
            const quint32 u = quint32(v);
            std::memcpy(&x, &u, 4);
            partes << QString::number(double(x), 'g', 7);
        } else {
            double x;
            std::memcpy(&x, &v, 8);
            partes << QString::number(x, 'g', 15);
        }
    }
    return partes.join(QLatin1Char('\\'));
}
