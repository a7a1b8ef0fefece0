#include "ExportacaoDicom.h"

#include "ArquivoGravacao.h"
#include "DestinoGravacao.h"

#include "CControleExame.h"
#include "CLeitorDicomRapido.h"
#include "CParametros.h"
#include "GravacaoVolume.h"
#include "ListarArquivos.h"
#include "Pacs.h"
#include "persistence/CBuildPST.h"
#include "persistence/CDicomInfoPST.h"
#include "persistence/CElementoDicom.h"
#include "persistence/DadosRelatorio.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTextCodec>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcostrma.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <gdcmImageChangeTransferSyntax.h>
#include <gdcmImageReader.h>
#include <gdcmImageWriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// DCMTK's decoders of the compressed transfer syntaxes it knows, registered once.
void registrarDecodificadores()
{
    static std::once_flag uma;
    std::call_once(uma, [] {
        DJDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
        DJLSDecoderRegistration::registerCodecs();
    });
}

// A temporary name beside the target; renamed over it only after a complete write.
QString nomeTemporario(const QString& destino)
{
    return destino + QStringLiteral(".tmp-tavuko");
}

// The temporary name is the program's own: what lies there is the leftover of an export that
// was ended before it renamed its file (removed now), or a link (removed itself, never written
// through). Anything else (a FIFO would hang the open) is named, not used: false, with why.
bool liberarTemporario(const QString& temporario, QString* motivo)
{
    const QByteArray nome = QFile::encodeName(temporario);
    struct stat st;
    if (::lstat(nome.constData(), &st) != 0)
        return true;
    if ((S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && ::unlink(nome.constData()) == 0)
        return true;
    *motivo = QStringLiteral("%1 %2").arg(temporario, S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)
                                                          ? QStringLiteral("cannot be removed")
                                                          : problemaDestinoGravacao(temporario));
    return false;
}

// The one writer's commit step: the data on the disk, no set-id bit, then the rename (a link
// at the name replaced itself); on failure the temporary file goes and the old file stays.
bool substituir(const QString& temporario, const QString& destino, QString* motivo = nullptr)
{
    return ArquivoGravacao::confirmarTemporario(temporario, destino, motivo);
}

bool gravarAtomico(DcmFileFormat& arquivo, const QString& destino, E_TransferSyntax sintaxe)
{
    const QString tmp = nomeTemporario(destino);
    QString motivo;
    if (!liberarTemporario(tmp, &motivo))
        return false;
    OFCondition c = arquivo.saveFile(QFile::encodeName(tmp).constData(), sintaxe, EET_UndefinedLength, EGL_recalcGL,
                                     EPD_noChange, 0, 0, EWM_updateMeta);
    if (c.bad()) {
        QFile::remove(tmp);
        return false;
    }
    return substituir(tmp, destino);
}

// Stem of a listed name: lower case, ".dcm" removed; such a file qualifies when the stem
// ends with a digit.
QString radical(const QString& nome)
{
    QString s = nome.toLower();
    s.remove(QStringLiteral(".dcm"));
    return s;
}
bool qualifica(const QString& nome)
{
    const QString s = radical(nome);
    return !s.isEmpty() && s.at(s.size() - 1).isDigit();
}

// Elements of a study that would contradict the written slices, or that belong to one
// instance only: never copied into an exported series.
bool naoCopiar(quint16 grupo, quint16 elemento)
{
    if (grupo == 0x0002 || grupo == 0x0028 || grupo == 0x7fe0 || grupo == 0xfffe)
        return true;
    if (grupo == 0x0020 && (elemento == 0x0032 || elemento == 0x0037 || elemento == 0x0013 || elemento == 0x0052))
        return true;
    if (grupo == 0x0008 && (elemento == 0x0018 || elemento == 0x0016))
        return true;
    return (grupo & 1) != 0;   // private elements: their meaning is unknown here
}

} // namespace

namespace {

// Writes what DCMTK streams into a file and remembers the first failure (a full disk,
// a file-size limit, a vanished folder): DCMTK's own file stream does not report every one.
class ConsumidorArquivo : public DcmConsumer
{
public:
    explicit ConsumidorArquivo(QFile& arquivo) : arquivo(arquivo) {}
    OFBool good() const override { return !falhou; }
    OFCondition status() const override { return falhou ? EC_InvalidStream : EC_Normal; }
    OFBool isFlushed() const override { return OFTrue; }
    offile_off_t avail() const override { return falhou ? 0 : 1 << 30; }
    offile_off_t write(const void* buf, offile_off_t n) override
    {
        if (falhou || n <= 0)
            return 0;
        errno = 0;
        const qint64 w = arquivo.write(static_cast<const char*>(buf), n);
        if (w != n) {
            const int erroSistema = errno;
            falhou = true;
            motivo = erroSistema ? QString::fromLocal8Bit(std::strerror(erroSistema)) : arquivo.errorString();
            return w > 0 ? w : 0;
        }
        escritos += n;
        return n;
    }
    void flush() override {}

    QFile& arquivo;
    bool falhou = false;
    QString motivo;
    qint64 escritos = 0;
};

class SaidaArquivo : public DcmOutputStream
{
public:
    explicit SaidaArquivo(DcmConsumer* consumidor) : DcmOutputStream(consumidor) {}
};

// The file whole under a temporary name: true when every byte reached the disk (the size on
// disk is the size written). On failure the temporary file is gone and `motivo` says why.
bool gravarFatia(DcmFileFormat& arquivo, const QString& temporario, QString& motivo)
{
    if (!liberarTemporario(temporario, &motivo))
        return false;
    QFile f(temporario);
    // Unbuffered: DCMTK's stream buffers already, and a failed write is seen where it happens.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        motivo = f.errorString();
        return false;
    }
    ConsumidorArquivo consumidor(f);
    OFCondition c;
    {
        SaidaArquivo saida(&consumidor);
        arquivo.transferInit();
        c = arquivo.write(saida, EXS_LittleEndianExplicit, EET_ExplicitLength, nullptr, EGL_recalcGL,
                          EPD_withoutPadding);
        arquivo.transferEnd();
    }
    bool escrito = c.good() && !consumidor.falhou;
    if (!escrito)
        motivo = !consumidor.motivo.isEmpty() ? consumidor.motivo : QString::fromLatin1(c.text());
    // The data on the disk here, on the slice's own thread, where the slices are written at
    // once: the commit's own sync (a guard for every writer) then finds nothing left to write.
    if (escrito && ::fdatasync(f.handle()) != 0) {
        motivo = QString::fromLocal8Bit(std::strerror(errno));
        escrito = false;
    }
    f.close();
    if (escrito && f.error() == QFileDevice::NoError && QFileInfo(temporario).size() == consumidor.escritos &&
        consumidor.escritos > 0)
        return true;
    if (motivo.isEmpty())
        motivo = f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("short write");
    QFile::remove(temporario);
    return false;
}

// A value of the study's summary in the form its VR wants: dates as YYYYMMDD (the summary
// shows them as DD/MM/YYYY), times as HHMMSS. An unknown date becomes empty.
QString valorNaForma(DcmEVR vr, const QString& valor)
{
    const QString v = valor.trimmed();
    if (vr == EVR_DA) {
        static const QRegularExpression dma(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
        static const QRegularExpression amd(QStringLiteral("^(\\d{4})[-.]?(\\d{2})[-.]?(\\d{2})$"));
        QRegularExpressionMatch m = dma.match(v);
        QDate d;
        if (m.hasMatch())
            d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        else if ((m = amd.match(v)).hasMatch())
            d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
    }
    if (vr == EVR_TM) {
        static const QRegularExpression hms(QStringLiteral("^(\\d{2}):(\\d{2})(?::(\\d{2})(\\.\\d{1,6})?)?$"));
        const QRegularExpressionMatch m = hms.match(v);
        if (m.hasMatch())
            return m.captured(1) + m.captured(2) + m.captured(3) + m.captured(4);
    }
    return v;
}

// Elements of the modules this export writes itself, from the slices and the series; a
// study's summary never replaces them.
bool proprioDaSerie(quint16 grupo, quint16 elemento)
{
    static const quint32 proprios[] = {
        0x00080005,   // Specific Character Set: the one the copied values are written in
        0x00080008,   // Image Type: the slices are derived, whatever the source was
        0x00080012, 0x00080013, 0x00180050, 0x00180088, 0x00201041,   // per instance, from the volume
        0x0020000e,   // Series Instance UID: a new series
        0x00181150,   // Exposure Time: the summary holds seconds, DICOM milliseconds
    };
    const quint32 chave = (quint32(grupo) << 16) | elemento;
    return std::find(std::begin(proprios), std::end(proprios), chave) != std::end(proprios);
}

// Type 2 elements of the modules written: present, empty when unknown or unusable.
const DcmTagKey kTipo2[] = {
    DCM_PatientName, DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex, DCM_StudyDate, DCM_StudyTime,
    DCM_ReferringPhysicianName, DCM_StudyID, DCM_AccessionNumber, DCM_SeriesNumber, DCM_Manufacturer,
    DCM_InstanceNumber, DCM_PositionReferenceIndicator, DCM_Laterality,
};
const DcmTagKey kTipo2Ct[] = {DCM_KVP, DCM_AcquisitionNumber, DCM_PatientPosition};

// The bytes a value of the study's summary was read from: the summary holds each text as
// its source's bytes taken as Windows-1252, a mapping that gives every byte back. Null when
// the text is not of that form (a value typed in).
QByteArray bytesDaFonte(const QString& valor)
{
    static QTextCodec* const cp1252 = QTextCodec::codecForName("Windows-1252");
    if (!cp1252)
        return QByteArray();
    const QByteArray bytes = cp1252->fromUnicode(valor);
    return cp1252->toUnicode(bytes) == valor ? bytes : QByteArray();
}

// Whether a declared Specific Character Set reads a text as the summary's Windows-1252
// form shows it: none, ASCII or Latin-1, whose bytes the summary holds as they are meant.
bool conjuntoDoResumo(const QByteArray& conjunto)
{
    const QByteArray c = conjunto.trimmed().toUpper();
    return c.isEmpty() || c == "ISO_IR 6" || c == "ISO_IR 100";
}

// The study's summary elements for the exported slices: in their VR's form, checked by
// DCMTK; an element whose value does not fit is left out (type 2 ones stay, empty). Returns
// the Specific Character Set the values need (empty: the default repertoire).
//
// A source that declared a set gets its values' bytes back as the source held them, under
// that set, so that a reader gets the name the source held (a UTF-8, ISO 2022 or GB18030
// name stays byte for byte). A source that declared none (or Latin-1), or a value that is
// not a source's bytes, is written as its text in UTF-8 (ISO_IR 192 when a value needs it).
QByteArray copiarElementosEstudo(DcmDataset& ds)
{
    CControleExame* controle = CControleExame::atual();
    CDicomInfoPST* info = controle && controle->dadosProjeto ? controle->dadosProjeto->getDicomInfo() : nullptr;
    if (!info)
        return QByteArray();
    struct Valor
    {
        DcmTag tag;
        QString texto;
        QByteArray fonte;   // the source's bytes; null when the text is not of that form
    };
    std::vector<Valor> valores;
    for (const CElementoDicom* e : info->lista) {
        QString chave = e->tag;
        chave.remove('(').remove(')');
        const QStringList partes = chave.split(QRegularExpression(QStringLiteral("[,|]")));
        bool ok1 = false, ok2 = false;
        const quint16 g = partes.value(0).toUShort(&ok1, 16);
        const quint16 el = partes.value(1).toUShort(&ok2, 16);
        if (partes.size() != 2 || !ok1 || !ok2 || naoCopiar(g, el) || proprioDaSerie(g, el))
            continue;
        const DcmTag tag(g, el);
        const DcmEVR vr = tag.getEVR();
        if (vr == EVR_SQ || vr == EVR_OB || vr == EVR_OW || vr == EVR_OF || vr == EVR_OD || vr == EVR_OL ||
            vr == EVR_OV || vr == EVR_UN || vr == EVR_UNKNOWN || vr == EVR_UNKNOWN2B || vr == EVR_na)
            continue;
        const QString valor = valorNaForma(vr, e->valor);
        valores.push_back({tag, valor, bytesDaFonte(valor)});
    }
    const QByteArray conjuntoFonte = info->getValor(QStringLiteral("0008,0005")).trimmed().toLatin1();
    const bool daFonte = !conjuntoDoResumo(conjuntoFonte)
                         && std::all_of(valores.begin(), valores.end(), [](const Valor& v) { return !v.fonte.isNull(); });
    // Values are checked under the set they are written in.
    ds.putAndInsertString(DCM_SpecificCharacterSet, daFonte ? conjuntoFonte.constData() : "ISO_IR 192");
    bool naoAscii = false;
    for (const Valor& v : valores) {
        QByteArray bytes;
        if (daFonte) {
            bytes = v.fonte;
        } else {
            // A source's bytes in a set of its own are read by that set, then written as UTF-8.
            const QString texto = !v.fonte.isNull() && !conjuntoDoResumo(conjuntoFonte)
                                      ? decodificarTextoDicom(v.fonte, conjuntoFonte)
                                      : v.texto;
            bytes = texto.toUtf8();
        }
        naoAscii = naoAscii || std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127 || c == 0x1b; });
        DcmElement* elemento = nullptr;
        if (ds.putAndInsertString(v.tag, bytes.constData()).good() && ds.findAndGetElement(v.tag, elemento).good() &&
            (bytes.isEmpty() || elemento->checkValue().good()))
            continue;
        ds.findAndDeleteElement(v.tag);
        if (std::find(std::begin(kTipo2), std::end(kTipo2), DcmTagKey(v.tag)) != std::end(kTipo2))
            ds.insertEmptyElement(v.tag);
    }
    if (daFonte)
        return conjuntoFonte;
    return naoAscii ? QByteArray("ISO_IR 192") : QByteArray();
}

// One number in the DS form (16 characters at most).
QByteArray ds16(double v)
{
    for (int digitos = 10; digitos > 1; --digitos) {
        QByteArray t = QByteArray::number(v, 'g', digitos);
        if (t.size() <= 16)
            return t;
    }
    return QByteArray::number(v, 'g', 1);
}

QByteArray dsVetor(const double* v, int n)
{
    QByteArray t;
    for (int i = 0; i < n; ++i) {
        if (i)
            t += '\\';
        t += ds16(std::abs(v[i]) < 1e-9 ? 0.0 : v[i]);
    }
    return t;
}

// Slice z of the volume as signed 16-bit values (rounded and clamped), rows and slices taken
// in reverse along the flipped axes.
template <typename T>
void fatiaComoShort(const T* dados, int nx, int ny, int nz, int z, bool inverterY, bool inverterZ, int componentes,
                    Sint16* saida)
{
    const int zz = inverterZ ? nz - 1 - z : z;
    for (int y = 0; y < ny; ++y) {
        const int yy = inverterY ? ny - 1 - y : y;
        const T* linha = dados + (size_t(zz) * ny + yy) * size_t(nx) * componentes;
        Sint16* destino = saida + size_t(y) * nx;
        for (int x = 0; x < nx; ++x) {
            const double v = static_cast<double>(linha[size_t(x) * componentes]);
            destino[x] = std::is_integral<T>::value && sizeof(T) <= 2 && std::is_signed<T>::value
                             ? static_cast<Sint16>(linha[size_t(x) * componentes])
                             : static_cast<Sint16>(std::lround(std::min(32767.0, std::max(-32768.0, v))));
        }
    }
}

QString mb(double bytes)
{
    return QString::number(bytes / 1048576.0, 'f', 1);
}

} // namespace

ResultadoExportacao exportarSerieDicom(vtkImageData* imagem, const char* prefixo, bool copiarElementos, bool inverter)
{
    ResultadoExportacao r;
    vtkDataArray* escalares = imagem && imagem->GetPointData() ? imagem->GetPointData()->GetScalars() : nullptr;
    if (!imagem || imagem->GetNumberOfPoints() == 0 || !escalares ||
        escalares->GetNumberOfTuples() < imagem->GetNumberOfPoints()) {
        r.falhas = 1;
        r.erro = textoIdioma(QStringLiteral("não há volume para exportar"), QStringLiteral("no volume to export"));
        return r;
    }
    int ext[6];
    imagem->GetExtent(ext);
    const int nx = ext[1] - ext[0] + 1, ny = ext[3] - ext[2] + 1, nz = ext[5] - ext[4] + 1;
    if (nx > 65535 || ny > 65535) {
        r.falhas = 1;
        r.erro = QStringLiteral("slices of %1 x %2 are too large for DICOM").arg(nx).arg(ny);
        return r;
    }
    const QString textoPrefixo = QFile::decodeName(prefixo);
    const QString pastaPrefixo = QFileInfo(textoPrefixo + QStringLiteral("x")).absolutePath();
    QStringList arquivos;
    for (int z = ext[4]; z <= ext[5]; ++z)
        arquivos << textoPrefixo + QStringLiteral("tavuko%1.dcm").arg(z, 3, 10, QLatin1Char('0'));
    if (!QDir().mkpath(pastaPrefixo)) {
        r.falhas = arquivos.size();
        r.erro = textoIdioma(QStringLiteral("não foi possível criar a pasta %1"), QStringLiteral("cannot create the folder %1"))
                     .arg(pastaPrefixo);
        return r;
    }
    // The whole series must fit beside the files it replaces, which stay until it is complete.
    const qint64 porFatia = qint64(nx) * ny * 2 + 4096;
    const qint64 livre = QStorageInfo(pastaPrefixo).bytesAvailable();
    if (livre >= 0 && livre < porFatia * nz) {
        r.falhas = arquivos.size();
        r.erro = textoIdioma(QStringLiteral("espaço insuficiente em %1: a série precisa de %2 MB, há %3 MB livres"),
                             QStringLiteral("not enough space on %1: the series needs %2 MB, %3 MB are free"))
                     .arg(pastaPrefixo, mb(porFatia * nz), mb(livre));
        return r;
    }

    // Geometry. Flipping mirrors the second and third axes about the origin: the slices keep
    // their spacing and orientation, and the box moves to the mirrored coordinates.
    double origem[3], esp[3], direcao[9];
    imagem->GetOrigin(origem);
    imagem->GetSpacing(esp);
    vtkMatrix3x3* m = imagem->GetDirectionMatrix();
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            direcao[l * 3 + c] = m->GetElement(l, c);
    const int inicio[3] = {ext[0], ext[2], ext[4]};
    // The point of index (0, 0, 0). Flipped, it is the mirror of the point of the index that
    // becomes the first (ITK's flip about the origin, as the export always did).
    double origemSaida[3] = {origem[0], origem[1], origem[2]};
    if (inverter) {
        const int primeiro[3] = {inicio[0], 2 * inicio[1] + ny - 1, 2 * inicio[2] + nz - 1};
        for (int l = 0; l < 3; ++l)
            for (int c = 0; c < 3; ++c)
                origemSaida[l] += direcao[l * 3 + c] * primeiro[c] * esp[c];
        origemSaida[1] = -origemSaida[1];
        origemSaida[2] = -origemSaida[2];
    }

    // What every slice shares.
    DcmDataset comum;
    char uid[100];
    const OFString uidEstudo = dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT);
    const OFString uidSerie = dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT);
    const OFString uidReferencia = dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT);
    const QDateTime agora = QDateTime::currentDateTime();
    const QByteArray data = agora.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray hora = agora.toString(QStringLiteral("HHmmss")).toLatin1();
    comum.putAndInsertString(DCM_Modality, "MR");
    comum.putAndInsertString(DCM_ConversionType, "DV");
    comum.putAndInsertString(DCM_StudyInstanceUID, uidEstudo.c_str());
    comum.putAndInsertString(DCM_SeriesInstanceUID, uidSerie.c_str());
    comum.putAndInsertString(DCM_FrameOfReferenceUID, uidReferencia.c_str());
    for (const DcmTagKey& t : kTipo2)
        comum.insertEmptyElement(t);
    comum.putAndInsertString(DCM_SeriesNumber, "1");
    comum.putAndInsertString(DCM_SeriesDescription, "Tavuko");
    const QByteArray conjunto = copiarElementos ? copiarElementosEstudo(comum) : QByteArray();
    if (!conjunto.isEmpty())
        comum.putAndInsertString(DCM_SpecificCharacterSet, conjunto.constData());
    else
        comum.findAndDeleteElement(DCM_SpecificCharacterSet);
    OFString modalidade;
    comum.findAndGetOFString(DCM_Modality, modalidade);
    const bool ct = modalidade == "CT";
    if (ct) {
        // The CT image module's own attributes.
        comum.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
        comum.putAndInsertString(DCM_ImageType, "DERIVED\\SECONDARY\\AXIAL");
        for (const DcmTagKey& t : kTipo2Ct)
            if (!comum.tagExists(t))
                comum.insertEmptyElement(t);
        comum.putAndInsertString(DCM_RescaleType, "HU");
    } else {
        comum.putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
        comum.putAndInsertString(DCM_ImageType, "DERIVED\\SECONDARY");
        comum.findAndDeleteElement(DCM_KVP);
        // A secondary capture has no image plane module: its orientation attribute is type 2.
        comum.insertEmptyElement(DCM_PatientOrientation);
        comum.putAndInsertString(DCM_RescaleType, "US");   // unspecified units
    }
    comum.putAndInsertString(DCM_ContentDate, data.constData());
    comum.putAndInsertString(DCM_ContentTime, hora.constData());
    comum.putAndInsertString(DCM_InstanceCreationDate, data.constData());
    comum.putAndInsertString(DCM_InstanceCreationTime, hora.constData());
    const double orientacao[6] = {direcao[0], direcao[3], direcao[6], direcao[1], direcao[4], direcao[7]};
    comum.putAndInsertString(DCM_ImageOrientationPatient, dsVetor(orientacao, 6).constData());
    const double pixel[2] = {esp[1], esp[0]};   // row spacing, then column spacing
    comum.putAndInsertString(DCM_PixelSpacing, dsVetor(pixel, 2).constData());
    comum.putAndInsertString(DCM_SliceThickness, ds16(esp[2]).constData());
    comum.putAndInsertUint16(DCM_SamplesPerPixel, 1);
    comum.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    comum.putAndInsertUint16(DCM_Rows, static_cast<Uint16>(ny));
    comum.putAndInsertUint16(DCM_Columns, static_cast<Uint16>(nx));
    comum.putAndInsertUint16(DCM_BitsAllocated, 16);
    comum.putAndInsertUint16(DCM_BitsStored, 16);
    comum.putAndInsertUint16(DCM_HighBit, 15);
    comum.putAndInsertUint16(DCM_PixelRepresentation, 1);
    comum.putAndInsertString(DCM_RescaleIntercept, "0");
    comum.putAndInsertString(DCM_RescaleSlope, "1");

    // Every slice under a temporary name first; the old files of these names stay until the
    // whole series is written. The slices are independent: a few threads write them (the
    // work is formatting and system calls, about evenly), each with its own copy of the
    // common elements and its own slice buffer.
    const int componentes = escalares->GetNumberOfComponents();
    void* dados = escalares->GetVoidPointer(0);
    const int tipo = escalares->GetDataType();
    std::vector<QString> temporarios(static_cast<size_t>(nz));
    std::atomic<int> proxima{0};
    std::atomic<bool> parar{false};
    std::mutex trava;
    int fatiaFalha = -1;
    QString motivoFalha;
    // A DCMTK item walks its elements with a cursor of its own, so even reading one from two
    // threads races: each thread gets its copy before any starts.
    const int nThreads = std::max(1, std::min({4, nz, static_cast<int>(std::thread::hardware_concurrency())}));
    std::vector<std::unique_ptr<DcmDataset>> bases;
    for (int i = 0; i < nThreads; ++i)
        bases.push_back(std::make_unique<DcmDataset>(comum));
    auto escreverFatias = [&](DcmDataset& base) {
        std::vector<Sint16> fatia(size_t(nx) * ny);
        for (int k = proxima++; k < nz && !parar.load(); k = proxima++) {
            switch (tipo) {
                vtkTemplateMacro(fatiaComoShort(static_cast<const VTK_TT*>(dados), nx, ny, nz, k, inverter, inverter,
                                                componentes, fatia.data()));
            default:
                std::fill(fatia.begin(), fatia.end(), Sint16(0));
            }
            DcmFileFormat arquivo(&base);
            DcmDataset* ds = arquivo.getDataset();
            char uid[100];
            ds->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
            ds->putAndInsertString(DCM_InstanceNumber, QByteArray::number(k + 1).constData());
            double posicao[3];
            for (int l = 0; l < 3; ++l) {
                posicao[l] = origemSaida[l];
                for (int c = 0; c < 3; ++c) {
                    const int indice = c == 2 ? inicio[2] + k : inicio[c];
                    posicao[l] += direcao[l * 3 + c] * indice * esp[c];
                }
            }
            ds->putAndInsertString(DCM_ImagePositionPatient, dsVetor(posicao, 3).constData());
            const double normal[3] = {direcao[2], direcao[5], direcao[8]};
            ds->putAndInsertString(DCM_SliceLocation,
                                   ds16(posicao[0] * normal[0] + posicao[1] * normal[1] + posicao[2] * normal[2]).constData());
            ds->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(fatia.data()),
                                        static_cast<unsigned long>(fatia.size()));
            OFString sop;
            ds->findAndGetOFString(DCM_SOPClassUID, sop);
            arquivo.getMetaInfo()->putAndInsertString(DCM_MediaStorageSOPClassUID, sop.c_str());
            OFString instancia;
            ds->findAndGetOFString(DCM_SOPInstanceUID, instancia);
            arquivo.getMetaInfo()->putAndInsertString(DCM_MediaStorageSOPInstanceUID, instancia.c_str());
            arquivo.validateMetaInfo(EXS_LittleEndianExplicit);
            const QString temporario = nomeTemporario(arquivos[k]);
            QString motivo;
            if (!gravarFatia(arquivo, temporario, motivo)) {
                std::lock_guard<std::mutex> l(trava);
                // The lowest slice that failed is told, whatever thread saw it first.
                if (fatiaFalha < 0 || k < fatiaFalha) {
                    fatiaFalha = k;
                    motivoFalha = motivo;
                }
                parar = true;
                return;
            }
            temporarios[static_cast<size_t>(k)] = temporario;
        }
    };
    std::vector<std::thread> trabalhadores;
    for (int i = 1; i < nThreads; ++i)
        trabalhadores.emplace_back(escreverFatias, std::ref(*bases[size_t(i)]));
    escreverFatias(*bases[0]);
    for (std::thread& t : trabalhadores)
        t.join();
    if (fatiaFalha >= 0) {
        for (const QString& t : temporarios)
            if (!t.isEmpty())
                QFile::remove(t);
        r = ResultadoExportacao();
        r.falhas = arquivos.size();
        r.erro = textoIdioma(QStringLiteral("%1 não foi gravado (%2); os arquivos anteriores foram mantidos"),
                             QStringLiteral("%1 was not written (%2); the earlier files were kept"))
                     .arg(arquivos[fatiaFalha], motivoFalha);
        return r;
    }
    // Complete: the new files take the names.
    for (int k = 0; k < nz; ++k) {
        QString motivo;
        const bool ok = substituir(temporarios[k], arquivos[k], &motivo);
        r.contar(ok, arquivos[k],
                 textoIdioma(QStringLiteral("%1 não foi gravado (%2)"), QStringLiteral("%1 was not written (%2)"))
                     .arg(arquivos[k], motivo));
    }
    return r;
}

bool anonimizarArquivoDicom(const char* origem, const char* destino)
{
    DcmFileFormat arquivo;
    if (arquivo.loadFile(origem).bad())
        return false;
    DcmDataset* ds = arquivo.getDataset();
    // Type 2 identifiers stay, emptied; the others go.
    static const DcmTagKey esvaziar[] = {
        DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex, DCM_AccessionNumber, DCM_ReferringPhysicianName,
        DCM_StudyID, DCM_ContentCreatorName,
    };
    static const DcmTagKey remover[] = {
        DCM_SourceImageSequence, DCM_DerivationCodeSequence,
        DCM_IssuerOfPatientID, DCM_PatientBirthTime, DcmTagKey(0x0010, 0x1000), DCM_OtherPatientIDsSequence,
        DCM_OtherPatientNames, DCM_PatientBirthName, DCM_PatientMotherBirthName, DCM_PatientAge,
        DCM_PatientAddress, DCM_PatientTelephoneNumbers, DcmTagKey(0x0010, 0x1090), DCM_MilitaryRank,
        DCM_BranchOfService, DCM_CountryOfResidence, DCM_RegionOfResidence, DCM_EthnicGroup, DCM_Occupation,
        DCM_AdditionalPatientHistory, DCM_PatientComments, DCM_ResponsiblePerson, DCM_ResponsibleOrganization,
        DCM_PatientInsurancePlanCodeSequence, DCM_ReferencedPatientSequence, DCM_ReferencedPatientPhotoSequence,
        DCM_InstitutionName, DCM_InstitutionAddress, DCM_InstitutionalDepartmentName, DCM_InstitutionCodeSequence,
        DCM_ReferringPhysicianAddress, DCM_ReferringPhysicianTelephoneNumbers,
        DCM_ReferringPhysicianIdentificationSequence, DCM_PhysiciansOfRecord,
        DCM_PhysiciansOfRecordIdentificationSequence, DCM_PerformingPhysicianName,
        DCM_PerformingPhysicianIdentificationSequence, DCM_NameOfPhysiciansReadingStudy,
        DCM_PhysiciansReadingStudyIdentificationSequence, DCM_OperatorsName, DCM_OperatorIdentificationSequence,
        DCM_RequestingPhysician, DCM_RequestAttributesSequence, DCM_StationName, DCM_DeviceSerialNumber,
        DCM_PerformedStationName, DCM_PerformedLocation, DCM_ScheduledPerformingPhysicianName,
        DCM_PersonName, DCM_VerifyingObserverName, DCM_AdmissionID, DCM_IssuerOfAdmissionIDSequence,
        DCM_PatientState, DCM_ReferencedStudySequence, DCM_StudyDescription, DCM_RequestedProcedureID,
    };
    for (const DcmTagKey& t : esvaziar)
        ds->putAndInsertString(t, "");
    for (const DcmTagKey& t : remover)
        ds->findAndDeleteElement(t, OFTrue, OFTrue);
    ds->putAndInsertString(DcmTagKey(0x0008, 0x1313), "");
    ds->putAndInsertString(DcmTagKey(0x0008, 0x1317), "");
    ds->putAndInsertString(DCM_PatientName, "Paciente VUX");
    ds->putAndInsertString(DCM_PatientIdentityRemoved, "YES");
    return gravarAtomico(arquivo, QFile::decodeName(destino), EXS_Unknown);
}

ResultadoExportacao anonimizarPastaDicom(const QString& pasta, const QString& alvoDado)
{
    ResultadoExportacao r;
    const QString alvo = alvoDado.isEmpty() ? QStringLiteral("%0/anonimo").arg(pasta) : alvoDado;
    const bool alvoNovo = !QFileInfo::exists(alvo) && !QFileInfo(alvo).isSymLink();
    // A folder that already holds files (an earlier anonymised copy, another series) would
    // mix two series under one name: refused, nothing written there.
    if (!alvoNovo && !QDir(alvo).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        r.contar(false, QString(),
                 textoIdioma(QStringLiteral("a pasta %1 já contém arquivos; a cópia anônima não é misturada a eles"),
                             QStringLiteral("the folder %1 already holds files; the anonymised copy is not mixed with them"))
                     .arg(alvo));
        return r;
    }
    QString erroPasta;
    if (!criarPastaSemLinks(alvo, &erroPasta)) {
        r.contar(false, QString(), erroPasta);
        return r;
    }
    const QStringList nomes = listarArquivos(pasta, QStringLiteral("*"));
    for (int i = 0; i < nomes.size() && r.falhas == 0; ++i) {
        if (!qualifica(nomes[i]))
            continue;
        const QString destino = QStringLiteral("%0/%1 %2.dcm").arg(alvo, QStringLiteral("Paciente VUX")).arg(i);
        const QString fonte = pasta + '/' + nomes[i];
        r.contar(anonimizarArquivoDicom(QFile::encodeName(fonte).constData(), QFile::encodeName(destino).constData()),
                 destino, QStringLiteral("%1 could not be anonymised").arg(fonte));
    }
    // An interrupted set (a full disk, a size limit) is no anonymised copy of the series:
    // the files it wrote go, so that no partial set is taken for the whole one.
    if (r.falhas > 0 && r.escritos > 0) {
        for (const QString& a : r.arquivos)
            QFile::remove(a);
        r.erro += textoIdioma(QStringLiteral("; os %1 arquivos já gravados foram apagados"),
                              QStringLiteral("; the %1 files already written were removed"))
                      .arg(r.escritos);
        r.escritos = 0;
        r.arquivos.clear();
    }
    if (r.escritos == 0 && alvoNovo)
        QDir().rmdir(alvo);
    return r;
}

bool anonimizarPastaDicomAvisando(const QString& pasta, const QString& alvo)
{
    const ResultadoExportacao r = anonimizarPastaDicom(pasta, alvo);
    CParametros* p = CParametros::getInstancia();
    if (r.escritos == 0 && r.falhas == 0) {
        p->mostrarMensagem(textoIdioma(QStringLiteral("Nenhum dicom encontrado"), QStringLiteral("No dicom found!")),
                           QStringLiteral("ltr.nenhumdicom"));
        return false;
    }
    if (r.falhas > 0) {
        p->mostrarMensagem(mensagemFalhasExportacao(r));
        return false;
    }
    return true;
}

int transcodificarArquivoDicom(const char* origem, const char* destino)
{
    registrarDecodificadores();
    const QString alvo = QFile::decodeName(destino);
    DcmFileFormat arquivo;
    if (arquivo.loadFile(origem).bad())
        return 1;
    DcmDataset* ds = arquivo.getDataset();
    const E_TransferSyntax original = ds->getOriginalXfer();
    const bool implicito = original == EXS_LittleEndianImplicit;
    const E_TransferSyntax alvoSintaxe = implicito ? EXS_LittleEndianImplicit : EXS_LittleEndianExplicit;
    DcmMetaInfo* meta = arquivo.getMetaInfo();
    meta->findAndDeleteElement(DcmTagKey(0x0002, 0x0100));
    meta->findAndDeleteElement(DcmTagKey(0x0002, 0x0102));
    OFString inclinacao;
    if (ds->tagExists(DCM_GantryDetectorTilt) &&
        (ds->findAndGetOFString(DCM_GantryDetectorTilt, inclinacao).bad() || inclinacao.empty()))
        ds->putAndInsertString(DCM_GantryDetectorTilt, "0");
    if (ds->chooseRepresentation(alvoSintaxe, nullptr).good() && ds->canWriteXfer(alvoSintaxe))
        return gravarAtomico(arquivo, alvo, alvoSintaxe) ? 0 : 1;

    // A compression DCMTK cannot decode (JPEG 2000): GDCM changes it. DCMTK has parsed
    // the file above, so its structure is sound for GDCM.
    gdcm::ImageReader leitor;
    leitor.SetFileName(origem);
    if (!leitor.Read())
        return 1;
    gdcm::ImageChangeTransferSyntax mudanca;
    mudanca.SetTransferSyntax(implicito ? gdcm::TransferSyntax::ImplicitVRLittleEndian
                                        : gdcm::TransferSyntax::ExplicitVRLittleEndian);
    mudanca.SetForce(false);
    mudanca.SetCompressIconImage(false);
    mudanca.SetInput(leitor.GetImage());
    if (!mudanca.Change())
        return 1;
    gdcm::ImageWriter escritor;
    const QString tmp = nomeTemporario(alvo);
    QString motivo;
    if (!liberarTemporario(tmp, &motivo))
        return 1;
    escritor.SetFileName(QFile::encodeName(tmp).constData());
    escritor.SetFile(leitor.GetFile());
    gdcm::FileMetaInformation& fmi = escritor.GetFile().GetHeader();
    fmi.Remove(gdcm::Tag(0x0002, 0x0100));
    fmi.Remove(gdcm::Tag(0x0002, 0x0102));
    gdcm::DataSet& gds = escritor.GetFile().GetDataSet();
    const gdcm::Tag tilt(0x0018, 0x1120);
    if (gds.FindDataElement(tilt) && gds.GetDataElement(tilt).IsEmpty()) {
        gdcm::DataElement de(tilt);
        de.SetVR(gdcm::VR::DS);
        de.SetByteValue("0 ", 2);
        gds.Replace(de);
    }
    escritor.SetImage(mudanca.GetOutput());
    if (!escritor.Write()) {
        QFile::remove(tmp);
        return 1;
    }
    return substituir(tmp, alvo) ? 0 : 1;
}

ResultadoExportacao converterPastaDicom(const QString& origem, const QString& destinoDado, int nivel, bool lerDeVolta,
                                        bool salvarCompleto, QProgressDialog* progresso)
{
    ResultadoExportacao r;
    // An empty source is no folder: it would list the working folder and build paths from "/".
    if (origem.trimmed().isEmpty()) {
        r.contar(false, QString(), QStringLiteral("no source folder was given"));
        return r;
    }
    const QString destino = destinoDado.isEmpty() ? origem : destinoDado;
    const QStringList nomes = listarArquivos(origem, QStringLiteral("*"));
    const int n = nomes.size();
    for (int i = 0; i < n; ++i) {
        if (!qualifica(nomes[i]))
            continue;
        const QString saida = QStringLiteral("%0/%1.dcm").arg(destino, radical(nomes[i]));
        QString entrada = origem + '/' + nomes[i];
        const bool noLugar = origem == destino;
        if (noLugar) {
            const QString backup = destino + QStringLiteral("/backup");
            QDir().mkpath(backup);
            const QString movido = backup + '/' + nomes[i];
            QFile::remove(movido);
            if (!QFile::rename(entrada, movido)) {
                r.contar(false, QString(), QStringLiteral("%1 could not be moved to backup").arg(entrada));
                continue;
            }
            const QString original = entrada;
            entrada = movido;
            const bool escrito =
                transcodificarArquivoDicom(QFile::encodeName(entrada).constData(), QFile::encodeName(saida).constData()) == 0;
            // Keep the failing file where the user had it.
            if (!escrito && !QFileInfo::exists(original))
                QFile::copy(movido, original);
            r.contar(escrito, saida, QStringLiteral("%1 could not be converted").arg(original));
        } else {
            QDir().mkpath(destino);
            r.contar(transcodificarArquivoDicom(QFile::encodeName(entrada).constData(),
                                                QFile::encodeName(saida).constData()) == 0,
                     saida, QStringLiteral("%1 could not be converted").arg(entrada));
        }
        if (progresso && n / 100 != 0)
            progresso->setValue(i / (n / 100));
    }
    if (lerDeVolta && r.escritos > 0) {
        if (progresso) {
            progresso->setLabelText(textoIdioma(QStringLiteral("Salvando DVUX"), QStringLiteral("Saving DVUX")));
            progresso->setValue(1);
        }
        // Read back by the study opener's reader: a series it refuses (a missing slice,
        // mixed sizes) gives no volume file, never one with the slices spaced evenly.
        auto leitor = vtkSmartPointer<CLeitorDicomRapido>::New();
        leitor->SetDirectoryName(destino);
        QString erroLeitura;
        try {
            leitor->Update();
            erroLeitura = leitor->erro();
        } catch (const std::exception& e) {
            erroLeitura = QStringLiteral("%1: the DICOM data cannot be read (%2)").arg(destino, QString::fromLocal8Bit(e.what()));
        }
        vtkImageData* volume = leitor->GetOutput();
        if (erroLeitura.isEmpty() && (!volume || volume->GetNumberOfPoints() <= 0))
            erroLeitura = QStringLiteral("%1: no DICOM volume could be read").arg(destino);
        const QString pastaImagens = destino + QStringLiteral("_Imagens");
        QDir().mkpath(pastaImagens);
        auto gravar = [&](const QString& nome, int n) {
            const QString caminho = QStringLiteral("%0/%1.dvux").arg(pastaImagens, nome);
            if (!erroLeitura.isEmpty()) {
                r.contar(false, caminho, erroLeitura);
                return;
            }
            r.contar(substituirArquivoVolume(QFile::encodeName(caminho).constData(), volume, n), caminho,
                     QStringLiteral("%1 was not written").arg(caminho));
        };
        if (salvarCompleto || nivel == 0)
            gravar(QStringLiteral("Volume"), 0);
        if (nivel > 0)
            gravar(QStringLiteral("VolumeComp"), nivel);
        const QString xml = pastaImagens + QStringLiteral("/Dicom.xml");
        r.contar(gravarDicomXml(xml, destino), xml, QStringLiteral("%1 was not written").arg(xml));
    }
    return r;
}

QString mensagemFalhasExportacao(const ResultadoExportacao& r)
{
    if (r.falhas == 0)
        return {};
    return textoIdioma(QStringLiteral("%1 arquivo(s) não foram gravados (%2).").arg(r.falhas).arg(r.erro),
                       QStringLiteral("%1 file(s) were not written (%2).").arg(r.falhas).arg(r.erro));
}
