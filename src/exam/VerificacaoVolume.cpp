/*
 * Compares what an image header promises with what is on disk, without keeping any voxels, and
 * returns the problem as text or an empty string when nothing was found against the file. The
 * MetaImage, XML and NRRD checks parse the header, derive the voxel count, pass the byte total to
 * excedeMemoria, and then, where the storage form allows it, measure the data. dadosNoArquivo does
 * that measuring for raw and compressed data, and hands compressed streams to verificarInflado.
 * The image series check reduces each slice to a FormaImagem and requires all of them to equal the
 * first. Nothing is shared between calls except constant tables and patterns.
 */
#include "VerificacaoVolume.h"
#include "ArquivoMantido.h"

#include "LimitesLeitura.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkTIFFReader.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zlib.h>

#include <cmath>
#include <vector>

namespace {

// Upper bound in bytes for one header or slice-list line, so a binary file without line breaks is
// not pulled into memory as a single line.
constexpr qint64 kLinhaMaxima = 64 * 1024;

// Reads whitespace-separated numbers; false unless exactly `n` finite ones.
bool numeros(const QByteArray& valor, int n, std::vector<double>& saida)
{
    // simplified() turns tabs and repeated blanks into single spaces first. An empty value still
    // splits into one empty part, which the loop skips, so it counts as zero numbers and fails for
    // any positive n.
    const QList<QByteArray> partes = valor.simplified().split(' ');
    saida.clear();
    for (const QByteArray& p : partes) {
        if (p.isEmpty())
            continue;
        bool ok = false;
        const double v = p.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return false;
        saida.push_back(v);
    }
    return int(saida.size()) == n;
}

// Inflates the zlib or gzip stream of `arquivo` from `inicio` (at most `limite` bytes when
// not negative) without keeping it; true when it ends properly after exactly `esperado` bytes.
QString verificarInflado(const QString& arquivo, qint64 inicio, qint64 limite, qint64 esperado)
{
    // Returns an empty string on success and the problem otherwise. The data is inflated for real
    // because the compressed length alone says nothing about how many voxel bytes come out.
    QFile f(arquivo);
    if (!abrirLeituraRegular(f) || !f.seek(inicio))
        return QStringLiteral("the compressed data cannot be read");
    z_stream z{};
    // 15 selects the largest window and the added 32 makes zlib recognise a zlib or gzip header by
    // itself. From here on the loop is left by break, not return, so that inflateEnd releases the
    // state.
    if (inflateInit2(&z, 15 + 32) != Z_OK)
        return QStringLiteral("the compressed data cannot be read");
    std::vector<unsigned char> entrada(1 << 20), saida(1 << 20);
    qint64 produzido = 0, lido = 0;
    int r = Z_OK;
    bool danificado = false;
    for (;;) {
        // Input is refilled only once zlib has used it all; one block may need several passes to
        // drain into the output buffer. With a limit of 1,500,000 bytes the first read asks for
        // 1,048,576 and the second for 451,424, so bytes after the compressed block are not fed
        // in.
        if (z.avail_in == 0) {
            qint64 pedir = qint64(entrada.size());
            if (limite >= 0)
                pedir = std::min(pedir, limite - lido);
            const qint64 n = pedir > 0 ? f.read(reinterpret_cast<char*>(entrada.data()), pedir) : 0;
            if (n <= 0)
                break;   // the stream ends before its end marker
            lido += n;
            z.next_in = entrada.data();
            z.avail_in = uInt(n);
        }
        // The same output buffer is overwritten on each pass, since only the number of bytes
        // produced matters.
        z.next_out = saida.data();
        z.avail_out = uInt(saida.size());
        r = inflate(&z, Z_NO_FLUSH);
        produzido += qint64(saida.size() - z.avail_out);
        // Stopping once the count passes the expected size bounds the work on a stream that
        // inflates far beyond its volume: the excess is at most one output buffer.
        if (r == Z_STREAM_END || produzido > esperado)
            break;
        // Z_BUF_ERROR only means that no progress was possible with the present buffers, so the
        // loop goes on and supplies more. Other codes, including a request for a preset
        // dictionary, count as damage.
        if (r != Z_OK && r != Z_BUF_ERROR) {
            danificado = true;
            break;
        }
    }
    inflateEnd(&z);
    if (danificado)
        return QStringLiteral("the compressed data is damaged");
    // Both conditions are needed: the right count without the end marker means a cut stream, and
    // an end marker with another count means data for a different volume size.
    if (produzido != esperado || r != Z_STREAM_END)
        return QStringLiteral("the compressed data holds %1 of the %2 bytes of the volume").arg(produzido).arg(esperado);
    return QString();
}

// Checks that `dados` holds `esperado` voxel bytes from offset `inicio`. Raw data may be followed
// by extra bytes, while compressed data must inflate to the exact count. A raw file of 1000 bytes
// with inicio 200 and esperado 900 is reported as holding 800 of 900. comprimidoTamanho is used
// only for compressed data, and -1 means up to the end of the file.
QString dadosNoArquivo(const QString& dados, qint64 inicio, qint64 esperado, bool comprimido, qint64 comprimidoTamanho)
{
    const QFileInfo info(dados);
    if (!info.exists())
        return QStringLiteral("the data file %1 is missing").arg(dados);
    if (!info.isFile())
        return QStringLiteral("the data file %1 is not a file").arg(dados);
    if (info.size() <= inicio)
        return QStringLiteral("the data file %1 holds no data").arg(dados);
    if (comprimido)
        return verificarInflado(dados, inicio, comprimidoTamanho, esperado);
    if (info.size() - inicio < esperado)
        return QStringLiteral("the data holds %1 of the %2 bytes of the volume").arg(info.size() - inicio).arg(esperado);
    return QString();
}

} // namespace

// Bytes per channel value for a MetaImage element type, matched exactly and with case. The long
// types count as 4 bytes whatever size the platform's long has. An unknown name gives 0, which the
// caller turns into a refusal.
int bytesTipoMet(const QByteArray& tipo)
{
    static const struct
    {
        const char* nome;
        int bytes;
    } tipos[] = {{"MET_CHAR", 1},      {"MET_UCHAR", 1},      {"MET_SHORT", 2},    {"MET_USHORT", 2},
                 {"MET_INT", 4},       {"MET_UINT", 4},       {"MET_LONG", 4},     {"MET_ULONG", 4},
                 {"MET_LONG_LONG", 8}, {"MET_ULONG_LONG", 8}, {"MET_FLOAT", 4},    {"MET_DOUBLE", 8}};
    for (const auto& t : tipos)
        if (tipo == t.nome)
            return t.bytes;
    return 0;
}

// Reads the header line by line, checking values as they come, and finishes at ElementDataFile:
// the sizes are computed there, and keys placed after it have no effect.
QString verificarMetaImage(const QString& caminho)
{
    QFile f(caminho);
    if (!abrirLeituraRegular(f))
        return QStringLiteral("cannot be opened");
    int ndims = 0, canais = 1, bytes = 0;
    QByteArray tipo;
    std::vector<double> dims;
    bool comprimido = false;
    qint64 comprimidoTamanho = -1, cabecalho = 0;
    // Kept as text because DimSize may come before NDims; it is parsed only when the number of
    // dimensions is known.
    QByteArray dimSize;
    for (int linhas = 0; linhas < 1000; ++linhas) {
        if (f.atEnd())
            return QStringLiteral("the header has no ElementDataFile");
        const QByteArray bruta = f.readLine(kLinhaMaxima);
        // A line without its newline before the end of the file means readLine stopped at the
        // limit. The last line of a file may lack the newline and is still accepted.
        if (!bruta.endsWith('\n') && !f.atEnd())
            return QStringLiteral("a header line is longer than %1 bytes").arg(kLinhaMaxima);
        const QByteArray linha = bruta.trimmed();
        if (linha.isEmpty())
            continue;
        const int igual = linha.indexOf('=');
        if (igual < 0)
            return QStringLiteral("a header line has no '=': %1").arg(QString::fromLatin1(linha.left(80)));
        const QByteArray chave = linha.left(igual).trimmed();
        const QByteArray valor = linha.mid(igual + 1).trimmed();
        std::vector<double> v;
        if (chave == "NDims") {
            bool ok = false;
            ndims = valor.toInt(&ok);
            if (!ok || ndims < 1 || ndims > 3)
                return QStringLiteral("unsupported NDims %1").arg(QString::fromLatin1(valor));
        } else if (chave == "DimSize") {
            dimSize = valor;
        } else if (chave == "ElementType") {
            tipo = valor;
            bytes = bytesTipoMet(valor);
            if (!bytes)
                return QStringLiteral("unsupported element type %1").arg(QString::fromLatin1(valor.left(40)));
        } else if (chave == "ElementNumberOfChannels") {
            bool ok = false;
            canais = valor.toInt(&ok);
            if (!ok || canais < 1 || canais > 16)
                return QStringLiteral("invalid ElementNumberOfChannels %1").arg(QString::fromLatin1(valor.left(40)));
        } else if (chave == "ElementSpacing" || chave == "ElementSize") {
            // If NDims has not been read yet, three numbers are expected.
            if (!numeros(valor, ndims > 0 ? ndims : 3, v))
                return QStringLiteral("invalid %1 %2").arg(QString::fromLatin1(chave), QString::fromLatin1(valor.left(80)));
            for (double s : v)
                if (s <= 0 || s > 1e6)
                    return QStringLiteral("invalid %1 %2").arg(QString::fromLatin1(chave), QString::fromLatin1(valor.left(80)));
        } else if (chave == "Offset" || chave == "Position" || chave == "Origin") {
            if (!numeros(valor, ndims > 0 ? ndims : 3, v))
                return QStringLiteral("invalid %1 %2").arg(QString::fromLatin1(chave), QString::fromLatin1(valor.left(80)));
        } else if (chave == "CompressedData") {
            comprimido = valor == "True";
        } else if (chave == "CompressedDataSize") {
            bool ok = false;
            comprimidoTamanho = valor.toLongLong(&ok);
            if (!ok || comprimidoTamanho <= 0)
                return QStringLiteral("invalid CompressedDataSize %1").arg(QString::fromLatin1(valor.left(40)));
        } else if (chave == "HeaderSize") {
            bool ok = false;
            cabecalho = valor.toLongLong(&ok);
            if (!ok || cabecalho < -1)
                return QStringLiteral("invalid HeaderSize %1").arg(QString::fromLatin1(valor.left(40)));
        } else if (chave == "ElementDataFile") {
            if (ndims == 0)
                return QStringLiteral("the header has no NDims");
            if (!numeros(dimSize, ndims, dims))
                return QStringLiteral("invalid DimSize %1").arg(QString::fromLatin1(dimSize.left(80)));
            qint64 voxels = 1;
            // Each size must be a whole number from 1 to 1e7 before the cast, so the conversion to
            // qint64 loses nothing. For "512 512 100" the product is 26,214,400 voxels, or
            // 52,428,800 bytes with one MET_SHORT channel.
            for (double d : dims) {
                if (d < 1 || d != std::floor(d) || d > 1e7)
                    return QStringLiteral("invalid DimSize %1").arg(QString::fromLatin1(dimSize.left(80)));
                voxels = produtoSeguro({voxels, qint64(d)});
            }
            if (!bytes)
                return QStringLiteral("the header has no ElementType");
            const qint64 esperado = produtoSeguro({voxels, qint64(canais), qint64(bytes)});
            const QString excesso = excedeMemoria(esperado);
            if (!excesso.isEmpty())
                return excesso;
            const QString pasta = QFileInfo(caminho).absolutePath();
            // The reader needs the compressed length and fills the volume with zeros
            // without a word when it has to guess it.
            if (comprimido && comprimidoTamanho < 0)
                return QStringLiteral("compressed data without CompressedDataSize");
            // LOCAL means that the data follows in the header file itself. readLine has just
            // consumed this line, so f.pos() is the first data byte.
            if (valor == "LOCAL")
                return dadosNoArquivo(caminho, f.pos(), esperado, comprimido, comprimidoTamanho);
            if (valor.startsWith("LIST")) {
                if (comprimido)
                    return QStringLiteral("compressed slice lists are not supported");
                // A list has one file per slice along the third dimension, or a single file for
                // fewer dimensions. A volume of 512 x 512 x 100 with 2-byte voxels needs 100 files
                // of at least 524,288 bytes each.
                const qint64 nArquivos = ndims == 3 ? qint64(dims[2]) : 1;
                const qint64 porArquivo = esperado / std::max<qint64>(nArquivos, 1);
                qint64 achados = 0;
                // Blank lines are skipped without counting, and names beyond the needed number are
                // not read.
                while (!f.atEnd() && achados < nArquivos) {
                    const QByteArray nome = f.readLine(kLinhaMaxima).trimmed();
                    if (nome.isEmpty())
                        continue;
                    const QString dados = QDir(pasta).filePath(QFile::decodeName(nome));
                    const QString problema = dadosNoArquivo(dados, 0, porArquivo, false, -1);
                    if (!problema.isEmpty())
                        return problema;
                    ++achados;
                }
                if (achados < nArquivos)
                    return QStringLiteral("the slice list names %1 of %2 files").arg(achados).arg(nArquivos);
                return QString();
            }
            // A percent sign or a space marks a numbered file pattern with its range, which is not
            // expanded here. A plain file name containing a space is refused by the same test.
            if (valor.contains('%') || valor.contains(' '))
                return QStringLiteral("unsupported ElementDataFile form %1").arg(QString::fromLatin1(valor.left(80)));
            // A relative name is resolved against the header's folder, not the working directory;
            // filePath leaves an absolute name as it is.
            const QString dados = QDir(pasta).filePath(QFile::decodeName(valor));
            // HeaderSize -1 says that the voxels are the last bytes of the file, so the offset
            // comes from its size: 1000 bytes with 800 expected start at 200. A file that is too
            // short starts at 0, which lets dadosNoArquivo report the shortfall. Compressed data
            // is read from the beginning.
            if (cabecalho == -1) {
                const qint64 tamanho = QFileInfo(dados).size();
                return dadosNoArquivo(dados, comprimido ? 0 : std::max<qint64>(0, tamanho - esperado), esperado, comprimido,
                                      comprimidoTamanho);
            }
            return dadosNoArquivo(dados, cabecalho, esperado, comprimido, comprimidoTamanho);
        }
    }
    return QStringLiteral("the header has no ElementDataFile");
}

// Checks only the declared extent and component count against the memory limit; the length of the
// stored data is not examined. The attributes are searched for as text in the first MiB, without
// parsing the XML.
QString verificarXmlImagem(const QString& caminho)
{
    QFile f(caminho);
    if (!abrirLeituraRegular(f))
        return QStringLiteral("cannot be opened");
    const QByteArray inicio = f.read(1 << 20);
    static const QRegularExpression extensao(QStringLiteral("WholeExtent=\"([^\"]*)\""));
    const QRegularExpressionMatch m = extensao.match(QString::fromLatin1(inicio));
    if (!m.hasMatch())
        return QString();   // not image data: the reader refuses it itself
    std::vector<double> e;
    if (!numeros(m.captured(1).toLatin1(), 6, e))
        return QStringLiteral("invalid WholeExtent %1").arg(m.captured(1).left(80));
    qint64 voxels = 1;
    for (int i = 0; i < 3; ++i) {
        // Extents are inclusive at both ends, so "0 511" is 512 voxels and "0 0" is one.
        const double n = e[size_t(2 * i + 1)] - e[size_t(2 * i)] + 1;
        if (n < 1 || n > 1e7 || e[size_t(2 * i)] != std::floor(e[size_t(2 * i)]) || std::fabs(e[size_t(2 * i)]) > 1e9)
            return QStringLiteral("invalid WholeExtent %1").arg(m.captured(1).left(80));
        voxels = produtoSeguro({voxels, qint64(n)});
    }
    static const QRegularExpression componentes(QStringLiteral("NumberOfComponents=\"([0-9]+)\""));
    const QRegularExpressionMatch c = componentes.match(QString::fromLatin1(inicio));
    // Without the attribute one component is assumed. A number too large for qint64 converts to 0
    // and is therefore refused by the range test below.
    const qint64 n = c.hasMatch() ? c.captured(1).toLongLong() : 1;
    if (n < 1 || n > 16)
        return QStringLiteral("invalid NumberOfComponents %1").arg(c.captured(1));
    // The scalar type is not looked up, so 8 bytes per component, the width of a double, serve as
    // the upper estimate. An extent of 512 x 512 x 100 with one component counts as 209,715,200
    // bytes.
    return excedeMemoria(produtoSeguro({voxels, n, 8}));
}

// Parses the text header up to the first blank line, then checks the sizes and, for raw data in
// one file, the data length. An empty result for another encoding or for several data files means
// only that the header passed: their data is not measured.
QString verificarNrrd(const QString& caminho)
{
    QFile f(caminho);
    if (!abrirLeituraRegular(f))
        return QStringLiteral("cannot be opened");
    const QByteArray magica = f.readLine(64);
    if (!magica.startsWith("NRRD000"))
        return QStringLiteral("not an NRRD file");
    int dimensao = 0, bytes = 0;
    QByteArray sizes, codificacao = "raw", arquivoDados;
    bool fim = false;
    while (!f.atEnd()) {
        const QByteArray bruta = f.readLine(kLinhaMaxima);
        if (!bruta.endsWith('\n') && !f.atEnd())
            return QStringLiteral("a header line is longer than %1 bytes").arg(kLinhaMaxima);
        const QByteArray linha = bruta.trimmed();
        // The blank line separates the header from attached data, so after it f.pos() is the first
        // data byte. A header with a separate data file may simply end without one.
        if (linha.isEmpty()) {
            fim = true;
            break;
        }
        // Comments and key:=value pairs carry no field needed here. They must be skipped before
        // the search for ':', which would otherwise take a pair for a field.
        if (linha.startsWith('#') || linha.contains(":="))
            continue;
        const int dois = linha.indexOf(':');
        if (dois < 0)
            return QStringLiteral("a header line has no ':': %1").arg(QString::fromLatin1(linha.left(80)));
        const QByteArray chave = linha.left(dois).trimmed().toLower();
        const QByteArray valor = linha.mid(dois + 1).trimmed();
        if (chave == "dimension") {
            bool ok = false;
            dimensao = valor.toInt(&ok);
            if (!ok || dimensao < 1 || dimensao > 4)
                return QStringLiteral("unsupported dimension %1").arg(QString::fromLatin1(valor.left(40)));
        } else if (chave == "sizes") {
            sizes = valor;
        } else if (chave == "type") {
            static const struct
            {
                const char* nome;
                int bytes;
            } tipos[] = {{"signed char", 1}, {"int8", 1}, {"int8_t", 1}, {"uchar", 1}, {"unsigned char", 1},
                         {"uint8", 1}, {"uint8_t", 1}, {"short", 2}, {"short int", 2}, {"signed short", 2},
                         {"int16", 2}, {"int16_t", 2}, {"ushort", 2}, {"unsigned short", 2}, {"uint16", 2},
                         {"uint16_t", 2}, {"int", 4}, {"signed int", 4}, {"int32", 4}, {"int32_t", 4},
                         {"uint", 4}, {"unsigned int", 4}, {"uint32", 4}, {"uint32_t", 4}, {"float", 4},
                         {"double", 8}, {"longlong", 8}, {"long long", 8}, {"int64", 8}, {"ulonglong", 8},
                         {"unsigned long long", 8}, {"uint64", 8}};
            for (const auto& t : tipos)
                if (valor == t.nome)
                    bytes = t.bytes;
            if (!bytes)
                return QStringLiteral("unsupported type %1").arg(QString::fromLatin1(valor.left(40)));
        } else if (chave == "encoding") {
            codificacao = valor;
        } else if (chave == "data file" || chave == "datafile") {
            arquivoDados = valor;
        }
    }
    if (dimensao == 0 || !bytes || sizes.isEmpty())
        return QStringLiteral("the header lacks dimension, type or sizes");
    std::vector<double> s;
    if (!numeros(sizes, dimensao, s))
        return QStringLiteral("invalid sizes %1").arg(QString::fromLatin1(sizes.left(80)));
    qint64 voxels = 1;
    for (double v : s) {
        if (v < 1 || v != std::floor(v) || v > 1e7)
            return QStringLiteral("invalid sizes %1").arg(QString::fromLatin1(sizes.left(80)));
        voxels = produtoSeguro({voxels, qint64(v)});
    }
    const qint64 esperado = produtoSeguro({voxels, qint64(bytes)});
    // The volume is read as float voxels before it takes its own type.
    const QString excesso = excedeMemoria(produtoSeguro({voxels, qint64(4 + bytes)}));
    if (!excesso.isEmpty())
        return excesso;
    if (codificacao != "raw")
        return QString();
    if (!arquivoDados.isEmpty()) {
        if (arquivoDados.contains(' ') || arquivoDados.startsWith("LIST"))
            return QString();
        const QString dados = QDir(QFileInfo(caminho).absolutePath()).filePath(QFile::decodeName(arquivoDados));
        return dadosNoArquivo(dados, 0, esperado, false, -1);
    }
    if (!fim)
        return QStringLiteral("the header does not end");
    if (f.size() - f.pos() < esperado)
        return QStringLiteral("the data holds %1 of the %2 bytes of the volume").arg(f.size() - f.pos()).arg(esperado);
    return QString();
}

namespace {

// What the slices of a series must have in common. `profundidade` holds bits per pixel for BMP but
// VTK's scalar type code for TIFF, so shapes are comparable only within one format.
struct FormaImagem
{
    int largura = 0, altura = 0, profundidade = 0, amostras = 0;
};

QString formaBmp(const QString& arquivo, FormaImagem& forma)
{
    QFile f(arquivo);
    if (!abrirLeituraRegular(f))
        return QStringLiteral("cannot be opened");
    const QByteArray h = f.read(54);
    // 26 bytes cover the shortest header accepted below, so the fixed offsets up to 25 can be
    // read; the longer header form asks for all 54.
    if (h.size() < 26 || !h.startsWith("BM"))
        return QStringLiteral("not a BMP file");
    const auto* b = reinterpret_cast<const unsigned char*>(h.constData());
    // The values are assembled byte by byte because BMP stores them little-endian and they need
    // not be aligned.
    auto u32 = [&](int i) { return quint32(b[i]) | (quint32(b[i + 1]) << 8) | (quint32(b[i + 2]) << 16) | (quint32(b[i + 3]) << 24); };
    auto u16 = [&](int i) { return quint16(b[i] | (b[i + 1] << 8)); };
    const quint32 dados = u32(10), dib = u32(14);
    qint64 largura, altura;
    int bits, compressao = 0;
    if (dib == 12) {
        largura = u16(18);
        // The height is signed: a negative one means that the rows are stored from top to bottom.
        // Its magnitude is used for the size and the sign is not kept in the shape.
        altura = qint16(u16(20));
        bits = u16(24);
    } else if (dib >= 40 && h.size() >= 54) {
        largura = qint32(u32(18));
        altura = qint32(u32(22));
        bits = u16(28);
        compressao = int(u32(30));
    } else {
        return QStringLiteral("damaged BMP header");
    }
    if (largura <= 0 || altura == 0 || largura > 65535 || std::llabs(altura) > 65535)
        return QStringLiteral("invalid BMP size %1 x %2").arg(largura).arg(altura);
    if (bits != 8 && bits != 24)
        return QStringLiteral("unsupported BMP depth of %1 bits").arg(bits);
    if (compressao != 0)
        return QStringLiteral("compressed BMP files are not supported");
    // Rows are padded to a multiple of 4 bytes. A width of 5 at 24 bits gives (120 + 31) / 32 = 4
    // words, so 16 bytes for 15 bytes of pixels.
    const qint64 linha = ((largura * bits + 31) / 32) * 4;
    if (f.size() < qint64(dados) + linha * std::llabs(altura))
        return QStringLiteral("the BMP file is cut (%1 bytes)").arg(f.size());
    forma = {int(largura), int(std::llabs(altura)), bits, bits / 8};
    return QString();
}

QString formaTiff(const QString& arquivo, FormaImagem& forma)
{
    auto leitor = vtkSmartPointer<vtkTIFFReader>::New();
    const QByteArray nome = QFile::encodeName(arquivo);
    if (!leitor->CanReadFile(nome.constData()))
        return QStringLiteral("not a readable TIFF file");
    leitor->SetFileName(nome.constData());
    // Obtains extent, type and components from the file's header without decoding the pixels,
    // which keeps the check of a long series cheap.
    leitor->UpdateInformation();
    int e[6];
    leitor->GetDataExtent(e);
    forma = {e[1] - e[0] + 1, e[3] - e[2] + 1, leitor->GetDataScalarType(), leitor->GetNumberOfScalarComponents()};
    if (forma.largura < 1 || forma.altura < 1)
        return QStringLiteral("not a readable TIFF file");
    return QString();
}

} // namespace

// Stops at the first slice that cannot be used or differs from the first one, and names it in the
// result. An empty list passes with an empty string.
QString verificarSerieImagens(const QString& pasta, const QStringList& nomes, bool tiff)
{
    FormaImagem primeira;
    for (int i = 0; i < nomes.size(); ++i) {
        const QString arquivo = pasta + '/' + nomes[i];
        FormaImagem forma;
        const QString problema = tiff ? formaTiff(arquivo, forma) : formaBmp(arquivo, forma);
        if (!problema.isEmpty())
            return QStringLiteral("%1: %2").arg(arquivo, problema);
        if (i == 0) {
            primeira = forma;
            // The whole series is estimated from the first slice at 8 bytes per pixel before the
            // others are opened: 200 slices of 512 x 512 count as 419,430,400 bytes.
            const QString excesso = excedeMemoria(produtoSeguro({qint64(forma.largura), qint64(forma.altura),
                                                                 qint64(nomes.size()), 8}));
            if (!excesso.isEmpty())
                return QStringLiteral("%1: %2").arg(pasta, excesso);
        } else if (forma.largura != primeira.largura || forma.altura != primeira.altura
                   || forma.profundidade != primeira.profundidade || forma.amostras != primeira.amostras) {
            return QStringLiteral("%1 does not match the size, depth or samples of %2").arg(arquivo, pasta + '/' + nomes[0]);
        }
    }
    return QString();
}
