#include "CLeitorDicomRapido.h"

#include "ListarArquivos.h"

#include <gdcmImage.h>
#include <gdcmImageReader.h>
#include <gdcmReader.h>
#include <gdcmTag.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

vtkStandardNewMacro(CLeitorDicomRapido);

namespace {

// What the ordering and the layout need of one file's header.
struct Cabecalho
{
    QString arquivo;
    QByteArray serie;
    double posicao[3] = {0, 0, 0};
    bool temPosicao = false;
    double orientacao[6] = {1, 0, 0, 0, 1, 0};
    bool temOrientacao = false;
    int linhas = 0, colunas = 0;
    int bitsAlocados = 0, representacao = 0, amostras = 1;
    double inclinacao = 1.0, intercepto = 0.0;
    double espacamento[2] = {1.0, 1.0};
    bool temEspacamento = false;
    double espessura = 0.0;
    QByteArray paciente;
    double projecao = 0.0;
    qint64 restante = 0;      // bytes from the start of the pixel data to the end of the file
    bool comprimido = false;
};

QByteArray valorTexto(const gdcm::DataSet& ds, uint16_t grupo, uint16_t elemento)
{
    const gdcm::Tag tag(grupo, elemento);
    if (!ds.FindDataElement(tag))
        return QByteArray();
    const gdcm::DataElement& de = ds.GetDataElement(tag);
    const gdcm::ByteValue* bv = de.GetByteValue();
    if (!bv || bv->GetLength() == 0)
        return QByteArray();
    QByteArray texto(bv->GetPointer(), int(bv->GetLength()));
    while (!texto.isEmpty() && (texto.endsWith(' ') || texto.endsWith('\0')))
        texto.chop(1);
    return texto.trimmed();
}

// An unsigned short element; explicit and implicit little endian keep it as two bytes.
bool valorUS(const gdcm::DataSet& ds, uint16_t grupo, uint16_t elemento, int& saida)
{
    const gdcm::Tag tag(grupo, elemento);
    if (!ds.FindDataElement(tag))
        return false;
    const gdcm::ByteValue* bv = ds.GetDataElement(tag).GetByteValue();
    if (!bv || bv->GetLength() < 2)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bv->GetPointer());
    saida = int(p[0]) | (int(p[1]) << 8);
    return true;
}

// Decimal strings "a\b\c" in the C locale; returns how many numbers were read.
int valoresDS(const QByteArray& texto, double* saida, int maximo)
{
    const QList<QByteArray> partes = texto.split('\\');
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

} // namespace

// With the "DICM" preamble, the file must hold the whole file meta information group
// whose length its first element states.
bool CLeitorDicomRapido::metaInformacaoCompleta(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inicio = f.read(144);
    if (inicio.size() < 132 || inicio.mid(128, 4) != "DICM")
        return true;   // no preamble: the parser reads the data set from the start
    if (inicio.size() < 144)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(inicio.constData()) + 132;
    const bool grupoTamanho = b[0] == 0x02 && b[1] == 0x00 && b[2] == 0x00 && b[3] == 0x00 && b[4] == 'U'
        && b[5] == 'L';
    if (!grupoTamanho)
        return true;
    const quint32 tamanho = quint32(b[8]) | (quint32(b[9]) << 8) | (quint32(b[10]) << 16) | (quint32(b[11]) << 24);
    return f.size() >= 144 + qint64(tamanho);
}

namespace {

enum class Leitura { Imagem, NaoImagem, Ilegivel };

// A file that says it is DICOM (the "DICM" preamble or a ".dcm" name) but cannot be parsed
// is a damaged slice, not a stranger in the folder.
bool pareceDicom(const QString& arquivo)
{
    if (arquivo.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive))
        return true;
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) && f.read(132).mid(128) == "DICM";
}

Leitura lerCabecalhoFatia(const QString& arquivo, Cabecalho& c)
{
    gdcm::Reader leitor;
    if (!CLeitorDicomRapido::lerCabecalho(arquivo, leitor))
        return pareceDicom(arquivo) ? Leitura::Ilegivel : Leitura::NaoImagem;
    c.restante = QFileInfo(arquivo).size() - qint64(leitor.GetStreamCurrentPosition());
    c.comprimido = leitor.GetFile().GetHeader().GetDataSetTransferSyntax().IsEncapsulated();
    const gdcm::DataSet& ds = leitor.GetFile().GetDataSet();
    if (!valorUS(ds, 0x0028, 0x0010, c.linhas) || !valorUS(ds, 0x0028, 0x0011, c.colunas))
        return Leitura::NaoImagem;
    valorUS(ds, 0x0028, 0x0100, c.bitsAlocados);
    valorUS(ds, 0x0028, 0x0103, c.representacao);
    valorUS(ds, 0x0028, 0x0002, c.amostras);
    c.arquivo = arquivo;
    c.serie = valorTexto(ds, 0x0020, 0x000e);
    c.temPosicao = valoresDS(valorTexto(ds, 0x0020, 0x0032), c.posicao, 3) == 3;
    c.temOrientacao = valoresDS(valorTexto(ds, 0x0020, 0x0037), c.orientacao, 6) == 6;
    c.temEspacamento = valoresDS(valorTexto(ds, 0x0028, 0x0030), c.espacamento, 2) == 2;
    valoresDS(valorTexto(ds, 0x0018, 0x0050), &c.espessura, 1);
    valoresDS(valorTexto(ds, 0x0028, 0x1053), &c.inclinacao, 1);
    valoresDS(valorTexto(ds, 0x0028, 0x1052), &c.intercepto, 1);
    c.paciente = valorTexto(ds, 0x0010, 0x0010);
    return Leitura::Imagem;
}

bool inteiro(double v)
{
    return std::floor(v) == v;
}

// The output scalar type for the stored layout and the rescale.
int tipoSaida(const Cabecalho& c)
{
    const bool comSinal = c.representacao == 1;
    if (!inteiro(c.inclinacao) || !inteiro(c.intercepto))
        return VTK_FLOAT;
    const bool sinal = comSinal || c.intercepto < 0;
    switch (c.bitsAlocados) {
    case 8: return sinal ? VTK_SIGNED_CHAR : VTK_UNSIGNED_CHAR;
    case 16: return sinal ? VTK_SHORT : VTK_UNSIGNED_SHORT;
    case 32: return sinal ? VTK_INT : VTK_UNSIGNED_INT;
    default: return -1;
    }
}

template <typename Origem, typename Destino>
void copiarFatia(const char* bruto, Destino* destino, int colunas, int linhas, double inclinacao,
                 double intercepto)
{
    const auto* origem = reinterpret_cast<const Origem*>(bruto);
    const bool identidade = inclinacao == 1.0 && intercepto == 0.0;
    for (int y = 0; y < linhas; ++y) {
        // DICOM rows run top-down; the volume keeps them bottom-up.
        const Origem* linha = origem + size_t(linhas - 1 - y) * colunas;
        Destino* saida = destino + size_t(y) * colunas;
        if (identidade) {
            for (int x = 0; x < colunas; ++x)
                saida[x] = static_cast<Destino>(linha[x]);
        } else {
            for (int x = 0; x < colunas; ++x)
                saida[x] = static_cast<Destino>(linha[x] * inclinacao + intercepto);
        }
    }
}

template <typename Destino>
void copiarPorOrigem(const Cabecalho& c, const char* bruto, Destino* destino)
{
    const bool s = c.representacao == 1;
    switch (c.bitsAlocados) {
    case 8:
        if (s) copiarFatia<int8_t>(bruto, destino, c.colunas, c.linhas, c.inclinacao, c.intercepto);
        else copiarFatia<uint8_t>(bruto, destino, c.colunas, c.linhas, c.inclinacao, c.intercepto);
        break;
    case 16:
        if (s) copiarFatia<int16_t>(bruto, destino, c.colunas, c.linhas, c.inclinacao, c.intercepto);
        else copiarFatia<uint16_t>(bruto, destino, c.colunas, c.linhas, c.inclinacao, c.intercepto);
        break;
    default:
        if (s) copiarFatia<int32_t>(bruto, destino, c.colunas, c.linhas, c.inclinacao, c.intercepto);
        else copiarFatia<uint32_t>(bruto, destino, c.colunas, c.linhas, c.inclinacao, c.intercepto);
        break;
    }
}

void copiarParaSaida(const Cabecalho& c, int tipo, const char* bruto, void* destino)
{
    switch (tipo) {
    case VTK_FLOAT: copiarPorOrigem(c, bruto, static_cast<float*>(destino)); break;
    case VTK_SIGNED_CHAR: copiarPorOrigem(c, bruto, static_cast<signed char*>(destino)); break;
    case VTK_UNSIGNED_CHAR: copiarPorOrigem(c, bruto, static_cast<unsigned char*>(destino)); break;
    case VTK_SHORT: copiarPorOrigem(c, bruto, static_cast<short*>(destino)); break;
    case VTK_UNSIGNED_SHORT: copiarPorOrigem(c, bruto, static_cast<unsigned short*>(destino)); break;
    case VTK_INT: copiarPorOrigem(c, bruto, static_cast<int*>(destino)); break;
    default: copiarPorOrigem(c, bruto, static_cast<unsigned int*>(destino)); break;
    }
}

} // namespace

struct CLeitorDicomRapido::Dados
{
    QString caminho;
    bool ehPasta = false;
    bool lidoInformacao = false;
    std::vector<Cabecalho> fatias;
    int tipo = VTK_SHORT;
    double espacamento[3] = {1, 1, 1};
    QString erro;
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
    d->lidoInformacao = false;
    Modified();
}

void CLeitorDicomRapido::SetFileName(const QString& arquivo)
{
    d->caminho = arquivo;
    d->ehPasta = false;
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

QStringList CLeitorDicomRapido::arquivosOrdenados() const
{
    QStringList lista;
    for (const Cabecalho& c : d->fatias)
        lista << c.arquivo;
    return lista;
}

void CLeitorDicomRapido::setNumeroThreads(int n)
{
    d->threads = n;
}

namespace {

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

} // namespace

bool CLeitorDicomRapido::lerCabecalho(const QString& arquivo, gdcm::Reader& leitor)
{
    if (!metaInformacaoCompleta(arquivo))
        return false;
    leitor.SetFileName(QFile::encodeName(arquivo).constData());
    // Stops at the start of the pixel data's value without reading it.
    const gdcm::Tag pixels(0x7fe0, 0x0010);
    return leitor.ReadUpToTag(pixels, std::set<gdcm::Tag>{pixels});
}

int CLeitorDicomRapido::RequestInformation(vtkInformation*, vtkInformationVector**,
                                           vtkInformationVector* saidas)
{
    if (!d->lidoInformacao) {
        d->lidoInformacao = true;
        d->fatias.clear();
        d->erro.clear();
        d->paciente.clear();

        QStringList arquivos;
        const QFileInfo info(d->caminho);
        if (d->ehPasta) {
            // Every file, in name order; files that are not DICOM images drop out.
            for (const QString& nome : listarArquivos(d->caminho, QStringLiteral("*")))
                arquivos << d->caminho + '/' + nome;
        } else if (info.isFile()) {
            arquivos << d->caminho;
        }

        std::vector<Cabecalho> cabecalhos(size_t(arquivos.size()));
        std::vector<Leitura> leitura(size_t(arquivos.size()), Leitura::NaoImagem);
        emParalelo(size_t(arquivos.size()), numeroThreads(d->threads, size_t(arquivos.size())),
                   [&](size_t i) { leitura[i] = lerCabecalhoFatia(arquivos[int(i)], cabecalhos[i]); },
                   [](size_t) {});
        std::vector<char> valido(size_t(arquivos.size()), 0);
        for (size_t i = 0; i < leitura.size(); ++i) {
            valido[i] = leitura[i] == Leitura::Imagem ? 1 : 0;
            if (leitura[i] == Leitura::Ilegivel && d->erro.isEmpty())
                d->erro = QStringLiteral("%1: the DICOM file is damaged").arg(arquivos[int(i)]);
        }

        // The series of the first image in the listing.
        const Cabecalho* primeiro = nullptr;
        for (size_t i = 0; i < cabecalhos.size() && !primeiro; ++i)
            if (valido[i])
                primeiro = &cabecalhos[i];
        if (!d->erro.isEmpty()) {
            // a damaged file: no volume from the rest
        } else if (!primeiro) {
            d->erro = arquivos.isEmpty()
                ? QStringLiteral("No files found in %1").arg(d->caminho)
                : QStringLiteral("No DICOM image found in %1").arg(d->caminho);
        } else {
            const QByteArray serie = primeiro->serie;
            for (size_t i = 0; i < cabecalhos.size(); ++i)
                if (valido[i] && cabecalhos[i].serie == serie)
                    d->fatias.push_back(cabecalhos[i]);

            const double* o = d->fatias.front().orientacao;
            const double normal[3] = {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5],
                                      o[0] * o[4] - o[1] * o[3]};
            for (Cabecalho& c : d->fatias)
                c.projecao = c.posicao[0] * normal[0] + c.posicao[1] * normal[1] + c.posicao[2] * normal[2];
            std::stable_sort(d->fatias.begin(), d->fatias.end(),
                             [](const Cabecalho& a, const Cabecalho& b) { return a.projecao > b.projecao; });

            const Cabecalho& c0 = d->fatias.front();
            for (const Cabecalho& c : d->fatias) {
                if (c.linhas != c0.linhas || c.colunas != c0.colunas || c.bitsAlocados != c0.bitsAlocados
                    || c.representacao != c0.representacao || c.amostras != c0.amostras) {
                    d->erro = QStringLiteral("%1 does not match the size or pixel layout of %2")
                                  .arg(c.arquivo, c0.arquivo);
                    break;
                }
            }
            const qint64 bytesFatia = qint64(c0.linhas) * c0.colunas * (c0.bitsAlocados / 8);
            for (const Cabecalho& c : d->fatias) {
                if (d->erro.isEmpty() && !c.comprimido && c.restante < bytesFatia)
                    d->erro = QStringLiteral("%1: the file is truncated (%2 of %3 bytes of pixel data)")
                                  .arg(c.arquivo)
                                  .arg(std::max<qint64>(c.restante, 0))
                                  .arg(bytesFatia);
            }
            d->tipo = tipoSaida(c0);
            if (d->erro.isEmpty() && (c0.amostras != 1 || d->tipo < 0))
                d->erro = QStringLiteral("%1: unsupported pixel layout (%2 samples of %3 bits)")
                              .arg(c0.arquivo)
                              .arg(c0.amostras)
                              .arg(c0.bitsAlocados);
            d->espacamento[0] = c0.espacamento[0];
            d->espacamento[1] = c0.espacamento[1];
            double z = d->fatias.size() > 1 ? d->fatias[0].projecao - d->fatias[1].projecao : 0.0;
            if (z == 0.0)
                z = c0.espessura > 0 ? c0.espessura : 1.0;
            d->espacamento[2] = z;
            d->paciente = QString::fromLatin1(c0.paciente);
            if (!d->erro.isEmpty())
                d->fatias.clear();
        }
    }

    vtkInformation* out = saidas->GetInformationObject(0);
    int extensao[6] = {0, -1, 0, -1, 0, -1};
    if (!d->fatias.empty()) {
        extensao[1] = d->fatias.front().colunas - 1;
        extensao[3] = d->fatias.front().linhas - 1;
        extensao[5] = int(d->fatias.size()) - 1;
    }
    out->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extensao, 6);
    out->Set(vtkDataObject::SPACING(), d->espacamento, 3);
    const double origem[3] = {0, 0, 0};
    out->Set(vtkDataObject::ORIGIN(), origem, 3);
    vtkDataObject::SetPointDataActiveScalarInfo(out, d->fatias.empty() ? VTK_SHORT : d->tipo, 1);
    return 1;
}

int CLeitorDicomRapido::RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector* saidas)
{
    vtkInformation* out = saidas->GetInformationObject(0);
    vtkImageData* imagem = vtkImageData::SafeDownCast(out->Get(vtkDataObject::DATA_OBJECT()));
    if (!imagem)
        return 0;
    imagem->Initialize();
    if (d->fatias.empty())
        return 1;   // erro() says why

    const Cabecalho& c0 = d->fatias.front();
    imagem->SetExtent(0, c0.colunas - 1, 0, c0.linhas - 1, 0, int(d->fatias.size()) - 1);
    imagem->SetSpacing(d->espacamento);
    imagem->SetOrigin(0, 0, 0);
    imagem->AllocateScalars(d->tipo, 1);
    char* base = static_cast<char*>(imagem->GetScalarPointer());
    const size_t bytesFatia = size_t(c0.colunas) * size_t(c0.linhas) * size_t(imagem->GetScalarSize());
    const size_t bytesBrutos = size_t(c0.colunas) * size_t(c0.linhas) * size_t(c0.bitsAlocados / 8);

    std::mutex travaErro;
    QString erro;
    std::atomic<bool> falhou{false};
    const size_t total = d->fatias.size();
    UpdateProgress(0.0);
    emParalelo(
        total, numeroThreads(d->threads, total),
        [&](size_t z) {
            if (falhou.load() || GetAbortExecute())
                return;
            const Cabecalho& c = d->fatias[z];
            QString problema;
            gdcm::ImageReader leitor;
            leitor.SetFileName(QFile::encodeName(c.arquivo).constData());
            if (!leitor.Read()) {
                problema = QStringLiteral("%1: cannot be read as a DICOM image").arg(c.arquivo);
            } else {
                const gdcm::Image& img = leitor.GetImage();
                const unsigned long tamanho = img.GetBufferLength();
                // Uncompressed pixel data shorter than the image: a truncated file.
                const gdcm::ByteValue* bv = img.GetDataElement().GetByteValue();
                const bool curto = bv && bv->GetLength() < bytesBrutos;
                if (img.GetDimension(0) != unsigned(c0.colunas) || img.GetDimension(1) != unsigned(c0.linhas)
                    || tamanho < bytesBrutos || curto) {
                    problema = QStringLiteral("%1: pixel data does not match its header").arg(c.arquivo);
                } else {
                    std::vector<char> bruto(tamanho);
                    if (!img.GetBuffer(bruto.data()))
                        problema = QStringLiteral("%1: pixel data cannot be decoded").arg(c.arquivo);
                    else
                        copiarParaSaida(c, d->tipo, bruto.data(), base + z * bytesFatia);
                }
            }
            if (!problema.isEmpty()) {
                std::lock_guard<std::mutex> trava(travaErro);
                if (erro.isEmpty())
                    erro = problema;
                falhou = true;
            }
        },
        [&](size_t feitos) { UpdateProgress(double(feitos) / double(total)); });

    if (GetAbortExecute() && erro.isEmpty())
        erro = QStringLiteral("Reading was cancelled");
    if (!erro.isEmpty()) {
        d->erro = erro;
        imagem->Initialize();
        return 1;
    }
    UpdateProgress(1.0);
    return 1;
}
