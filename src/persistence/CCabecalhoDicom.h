#pragma once
// CCabecalhoDicom: the header of one DICOM file, read by a parser that proves the file's
// whole structure without trusting it.
//
// Debian's GDCM asserts (ends the process) on several malformed inputs: a damaged file meta
// information, a pixel element of undefined length in an uncompressed file, unterminated or
// very deeply nested sequences, values of an unexpected form. Every DICOM file the program
// opens goes through this parser first; GDCM only ever sees pixel fragments that were
// located here (see CLeitorDicomRapido).
//
// What the parser checks, without recursion and without allocating from any length:
//  - the "DICM" preamble and the file meta information group (explicit VR little endian),
//    or a data set that starts at the first byte (an old file without meta information);
//  - the transfer syntax (implicit / explicit VR, little / big endian, encapsulated);
//    a deflated data set is inflated and parsed as explicit VR little endian (its pixel
//    data is read through lerInflado); a data set encoded otherwise than its meta
//    information says is read as it is encoded;
//  - every element, also inside sequences and items, lies within the file; sequences and
//    items of undefined length end with their delimiter; nesting is at most 32 levels;
//  - the pixel data: defined length within the file, or (compressed) a sequence of
//    fragments of even length, every one within the file, ended by its delimiter.
// The top-level elements before the pixel data are kept (values up to 64 KiB); their values
// are read through the typed accessors below, which check the form first.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CCabecalhoDicom
{
public:
    struct Elemento
    {
        quint16 grupo = 0, elemento = 0;
        char vr[3] = {0, 0, 0};   // as written (explicit VR); empty for implicit VR
        quint32 tamanho = 0;      // value length (0xffffffff: undefined)
        bool sequencia = false;
        bool guardado = false;    // the value is held in `valor`
        QByteArray valor;
    };

    // The bound of the deflated pixel data a folder's header pass may inflate: every file of
    // the folder (by its index in the list) takes its share in list order, so the first file
    // over the bound is the first in the list, and every one after it is refused too.
    class OrcamentoInflado
    {
    public:
        OrcamentoInflado(qint64 bytes, size_t arquivos);
        // Waits until every file before `indice` took its share or passed; true when
        // `bytes` fit what is left (and takes them).
        bool reservar(size_t indice, qint64 bytes);
        // The file at `indice` takes nothing (more).
        void passar(size_t indice);
        qint64 total() const { return inicial; }

    private:
        void decidir(size_t indice);
        std::mutex mutex;
        std::condition_variable vez;
        qint64 restante;
        qint64 inicial;
        std::vector<bool> decididos;
        size_t proximo = 0;
        bool esgotado = false;
    };

    // Parses `arquivo`; false with `erro` set when it is not a DICOM file or is damaged. A
    // deflated data set's pixel data beyond kCabecalhoInflado bytes is inflated only within
    // the bound (the memory free, or the series' share).
    bool ler(const QString& arquivo);
    bool ler(const QString& arquivo, OrcamentoInflado& orcamento, size_t indice);

    // The parsed header of a file, shared: a file unchanged (same size and modification
    // time) since it was last parsed is not parsed again, so the opening of a folder
    // (summary, classification, series scan, reading) parses each header once. Never null;
    // check `valido`.
    static std::shared_ptr<const CCabecalhoDicom> obter(const QString& arquivo);
    // The same, as the file at `indice` of a folder whose pixel data shares `serie`.
    static std::shared_ptr<const CCabecalhoDicom> obter(const QString& arquivo, OrcamentoInflado* serie, size_t indice);
    // The headers of many files, each as `obter` gives it, in the order given; the files
    // are parsed on all cores (a folder's first pass is most of its opening time).
    static std::vector<std::shared_ptr<const CCabecalhoDicom>> obterTodos(const QStringList& arquivos);
    static void esquecerTodos();
    // How many files were parsed (not taken from the shared results) in this process.
    static long leituras();

    bool valido = false;
    QString arquivo;
    QString erro;               // why the file was refused (names the problem, not the file)
    bool pareceDicom = false;   // "DICM" preamble or file meta information present
    // A damaged file: its Series Instance UID and Image Position (Patient) texts when they
    // were read before the damage.
    QByteArray serieAntesDoDano;
    QByteArray posicaoAntesDoDano;
    qint64 tamanhoArquivo = 0;

    QByteArray sintaxe;          // transfer syntax UID ("1.2.840.10008.1.2" when none is given)
    bool explicito = true;
    bool bigEndian = false;
    bool encapsulado = false;
    // A deflated data set (1.2.840.10008.1.2.1.99): inicioPixels counts in the content
    // lerInflado gives, not in the file.
    bool deflado = false;
    qint64 inicioConjunto = 0;   // where the deflated stream starts in the file

    // Bytes [de, de + n) of the file's content with its deflated data set inflated (meta
    // information first) into `destino`, inflating nothing past them; false with `erro` when
    // the file cannot be read or inflated or holds fewer bytes.
    static bool lerInflado(const QString& arquivo, qint64 inicioConjunto, qint64 de, qint64 n, char* destino,
                           QString* erro);
    // Refused because the deflated pixel data of its folder went over the bound.
    bool sobreLimite = false;
    // Bytes of pixel data inflated past what the header pass keeps (its share of the bound).
    qint64 infladoAlem = 0;

    bool temPixels = false;
    qint64 inicioPixels = 0;     // uncompressed: offset of the pixel data's value
    qint64 tamanhoPixels = 0;    // uncompressed: its length
    // Compressed: offset and length of every fragment after the basic offset table.
    std::vector<std::pair<qint64, qint64>> fragmentos;

    std::vector<Elemento> elementos;   // top level, in file order (meta information first)

    const Elemento* buscar(quint16 grupo, quint16 elemento) const;
    bool tem(quint16 grupo, quint16 elemento) const { return buscar(grupo, elemento) != nullptr; }
    // A text value without trailing blanks and NULs (empty when absent or not held).
    QByteArray texto(quint16 grupo, quint16 elemento) const;
    // An unsigned short: false when absent or not exactly two bytes long.
    bool us(quint16 grupo, quint16 elemento, int& saida) const;
    // Decimal or integer strings "a\b\c" in the C locale: how many of the first `maximo`
    // values parsed (stops at the first that does not; "nan" and "inf" parse).
    int numeros(quint16 grupo, quint16 elemento, double* saida, int maximo) const;
    // Numbers of an element of binary form (US, SS, UL, SL, FL, FD) or of a text form, as
    // text "a\b"; used by the DICOM summary.
    QString valorComoTexto(const Elemento& e) const;
};
