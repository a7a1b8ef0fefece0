// DICOM series export, anonymised copy and transcoding, read back with GDCM, DCMTK and
// dcmdump.
#include "CaminhosTeste.h"
#include "ExameTeste.h"
#include "support/LimiteTravamento.h"
#include "ExportacaoDicom.h"
#include "CAplicacao3d.h"
#include "SerieDicomTeste.h"
#include "persistence/CBuildPST.h"
#include "persistence/CDicomInfoPST.h"
#include "persistence/CElementoDicom.h"

#include "support/SyncFalha.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gdcmReader.h>
#include <gdcmStringFilter.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>

#include <vtkImageData.h>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The lines of DICOM's validator that report errors (warnings are not counted).
QStringList errosDciodvfy(const QString& arquivo)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("dciodvfy"), {arquivo});
    if (!p.waitForFinished(30000))
        return {QStringLiteral("dciodvfy did not finish")};
    QStringList erros;
    for (const QString& l : QString::fromLatin1(p.readAll()).split('\n'))
        if (l.startsWith(QLatin1String("Error")))
            erros << l;
    return erros;
}

// A volume of `nz` slices of nx x ny short values (x + 3y + 7z - 500), 0.4 mm voxels.
vtkSmartPointer<vtkImageData> volumeTeste(int nx, int ny, int nz)
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(nx, ny, nz);
    v->SetSpacing(0.4, 0.4, 0.5);
    v->SetOrigin(-10, 5, 20);
    v->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(v->GetScalarPointer());
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                *p++ = static_cast<short>(x + 3 * y + 7 * z - 500);
    return v;
}

// One element of the study's DICOM summary.
void elementoResumo(CDicomInfoPST* info, const char* tag, const char* valor)
{
    auto* e = new CElementoDicom;
    e->tag = tag;
    e->valor = QString::fromUtf8(valor);
    info->lista.append(e);
}

QMap<QString, QByteArray> conteudos(const QString& pasta)
{
    QMap<QString, QByteArray> m;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files)) {
        QFile f(pasta + '/' + nome);
        if (f.open(QIODevice::ReadOnly))
            m.insert(nome, f.readAll());
    }
    return m;
}

vtkSmartPointer<vtkImageData> volume3Fatias()
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(6, 5, 3);
    v->SetSpacing(0.5, 0.5, 1.0);
    v->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(v->GetScalarPointer());
    for (int i = 0; i < 90; ++i)
        p[i] = static_cast<short>(i * 7 - 100);
    return v;
}

QString gdcmValor(const QString& arquivo, uint16_t g, uint16_t e)
{
    gdcm::Reader r;
    r.SetFileName(QFile::encodeName(arquivo).constData());
    if (!r.Read())
        return QStringLiteral("<unreadable>");
    gdcm::StringFilter sf;
    sf.SetFile(r.GetFile());
    if (!r.GetFile().GetDataSet().FindDataElement(gdcm::Tag(g, e)))
        return QStringLiteral("<absent>");
    return QString::fromStdString(sf.ToString(gdcm::Tag(g, e))).trimmed();
}

QString dcmtkValor(const QString& arquivo, const DcmTagKey& tag, bool* existe = nullptr)
{
    DcmFileFormat f;
    if (f.loadFile(QFile::encodeName(arquivo).constData()).bad())
        return QStringLiteral("<unreadable>");
    OFString v;
    const bool ha = f.getDataset()->tagExists(tag);
    if (existe)
        *existe = ha;
    f.getDataset()->findAndGetOFStringArray(tag, v);
    return QString::fromLatin1(v.c_str());
}

// A file of the fixture series with a full set of direct identifiers.
void comIdentificadores(const QString& arquivo)
{
    DcmFileFormat f;
    ASSERT_TRUE(f.loadFile(QFile::encodeName(arquivo).constData()).good());
    DcmDataset* d = f.getDataset();
    d->putAndInsertString(DCM_PatientID, "ID-12345");
    d->putAndInsertString(DCM_PatientBirthDate, "19700101");
    d->putAndInsertString(DCM_PatientSex, "M");
    d->putAndInsertString(DCM_AccessionNumber, "ACC99");
    d->putAndInsertString(DCM_InstitutionName, "Clinic of Somewhere");
    d->putAndInsertString(DCM_InstitutionAddress, "1 Main Street");
    d->putAndInsertString(DCM_ReferringPhysicianName, "DR^WHO");
    d->putAndInsertString(DCM_PerformingPhysicianName, "DR^NO");
    d->putAndInsertString(DCM_OperatorsName, "OPERATOR^ONE");
    d->putAndInsertString(DcmTagKey(0x0010, 0x1000), "X1");
    d->putAndInsertString(DCM_PatientAddress, "2 Side Street");
    d->putAndInsertString(DCM_PatientTelephoneNumbers, "555-1234");
    d->putAndInsertString(DCM_StationName, "STATION7");
    d->putAndInsertString(DCM_DeviceSerialNumber, "SN42");
    d->putAndInsertString(DcmTagKey(0x0008, 0x1313), "1.2.3");
    ASSERT_TRUE(f.saveFile(QFile::encodeName(arquivo).constData(), EXS_LittleEndianExplicit).good());
}

} // namespace

class ExportacaoDicom : public ExameTeste
{
};

TEST_F(ExportacaoDicom, SeriesReadsBackAsThreeSlicesInGdcmAndDcmdump)
{
    auto v = volume3Fatias();
    const QString pastaSaida = caminho("serie/sub");
    const ResultadoExportacao r =
        exportarSerieDicom(v, QFile::encodeName(pastaSaida + '/').constData(), false, false);
    EXPECT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.escritos, 3);
    EXPECT_EQ(QDir(pastaSaida).entryList(QDir::Files),
              (QStringList{"tavuko000.dcm", "tavuko001.dcm", "tavuko002.dcm"}));
    QSet<QString> sops, series;
    for (int i = 0; i < 3; ++i) {
        const QString f = QStringLiteral("%1/tavuko%2.dcm").arg(pastaSaida).arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(gdcmValor(f, 0x0008, 0x0060), "MR");
        EXPECT_EQ(gdcmValor(f, 0x0008, 0x0008), "DERIVED\\SECONDARY");
        EXPECT_EQ(gdcmValor(f, 0x0008, 0x0064), "DV");
        EXPECT_EQ(gdcmValor(f, 0x0028, 0x0010), "5");
        EXPECT_EQ(gdcmValor(f, 0x0028, 0x0011), "6");
        sops.insert(gdcmValor(f, 0x0008, 0x0018));
        series.insert(gdcmValor(f, 0x0020, 0x000e));
        const QString dcmdump = QStandardPaths::findExecutable("dcmdump");
        if (!dcmdump.isEmpty()) {
            QProcess p;
            p.start(dcmdump, {f});
            ASSERT_TRUE(p.waitForFinished(LIMITE_TRAVAMENTO_MS));
            EXPECT_EQ(p.exitCode(), 0);
            const QByteArray saida = p.readAllStandardOutput();
            EXPECT_TRUE(saida.contains("(0008,0060) CS [MR]")) << saida.constData();
            EXPECT_TRUE(saida.contains("(7fe0,0010)"));
        }
    }
    EXPECT_EQ(sops.size(), 3);     // each slice its own instance
    EXPECT_EQ(series.size(), 1);   // one series
}

TEST_F(ExportacaoDicom, StudyElementsReplaceFixedOnesButNeverContradictThePixels)
{
    CDicomInfoPST* info = controle->dadosProjeto->getDicomInfo();
    info->lista.clear();
    auto elemento = [info](const char* tag, const char* valor) { elementoResumo(info, tag, valor); };
    elemento("(0008,0060)", "CT");
    elemento("(0020,0032)", "99\\99\\99");
    elemento("(0008,0018)", "1.2.3.4");
    elemento("(0028,1053)", "7");
    elemento("(0028,0100)", "8");
    elemento("(0008,0070)", "Tavuko maker");
    auto v = volume3Fatias();
    const QString pastaSaida = caminho("tags");
    const ResultadoExportacao r =
        exportarSerieDicom(v, QFile::encodeName(pastaSaida + '/').constData(), true, true);
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    QSet<QString> sops;
    for (const QString& f : r.arquivos) {
        EXPECT_EQ(gdcmValor(f, 0x0008, 0x0060), "CT");
        EXPECT_EQ(gdcmValor(f, 0x0008, 0x0070), "Tavuko maker");
        EXPECT_NE(gdcmValor(f, 0x0020, 0x0032), "99\\99\\99");
        EXPECT_NE(gdcmValor(f, 0x0008, 0x0018), "1.2.3.4");
        EXPECT_EQ(gdcmValor(f, 0x0028, 0x0100), "16");
        EXPECT_NE(gdcmValor(f, 0x0028, 0x1053), "7");
        sops.insert(gdcmValor(f, 0x0008, 0x0018));
    }
    EXPECT_EQ(sops.size(), 3);
}

TEST_F(ExportacaoDicom, SeriesIntoAFolderThatCannotBeMadeCountsEveryFailure)
{
    QFile bloqueio(caminho("arquivo"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    auto v = volume3Fatias();
    const ResultadoExportacao r =
        exportarSerieDicom(v, QFile::encodeName(caminho("arquivo/dentro/")).constData(), false, false);
    EXPECT_EQ(r.escritos, 0);
    EXPECT_EQ(r.falhas, 3);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(mensagemFalhasExportacao(r).isEmpty());
}

// The sample study of `make run`, made by the sample maker into the test's folder; empty
// when Debian's invesalius-examples is not installed.
QString fazerAmostra(const QString& base)
{
#ifdef TAVUKO_MAKE_SAMPLE
    if (!QFileInfo::exists(QStringLiteral("/usr/share/doc/invesalius-examples/examples/Cranium.inv3")))
        return {};
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("TAVUKO_BASE"), base);
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral("bash"), {QStringLiteral(TAVUKO_SOURCE_DIR "/tools/make-sample.sh"), QStringLiteral(TAVUKO_MAKE_SAMPLE)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
#else
    Q_UNUSED(base);
    return {};
#endif
}

TEST_F(ExportacaoDicom, TheSampleAndItsExportPassTheValidatorAndTheExportReopensTheSame)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dciodvfy")).isEmpty())
        GTEST_SKIP() << "dciodvfy (dicom3tools) is not installed";
    const QString amostra = fazerAmostra(caminho("base"));
    if (amostra.isEmpty())
        GTEST_SKIP() << "no sample (invesalius-examples)";
    const QStringList fontes = QDir(amostra).entryList({QStringLiteral("*.dcm")}, QDir::Files, QDir::Name);
    ASSERT_EQ(fontes.size(), 108);
    for (const QString& f : {fontes.first(), fontes[54], fontes.last()})
        EXPECT_EQ(errosDciodvfy(amostra + '/' + f), QStringList()) << f.toStdString();

    ASSERT_TRUE(abrir(amostra)) << controle->erroLeitura.toStdString();
    controle->dadosProjeto->getDicomInfo()->carregar(amostra);
    vtkImageData* original = controle->getImagemAtual();
    ASSERT_NE(original, nullptr);
    int dim[3];
    original->GetDimensions(dim);

    // As the multi-file export dialog calls it (tags copied, inverted), and plain.
    struct Caso { const char* pasta; bool copiar, inverter; };
    for (const Caso& caso : {Caso{"comTags", true, true}, Caso{"simples", false, false}}) {
        SCOPED_TRACE(caso.pasta);
        const ResultadoExportacao r =
            exportarSerieDicom(original, QFile::encodeName(caminho(caso.pasta) + '/').constData(), caso.copiar, caso.inverter);
        ASSERT_TRUE(r.ok()) << r.erro.toStdString();
        ASSERT_EQ(r.escritos, dim[2]);
        for (const QString& f : r.arquivos)
            ASSERT_EQ(errosDciodvfy(f), QStringList()) << f.toStdString();
        if (caso.copiar) {
            EXPECT_EQ(dcmtkValor(r.arquivos[0], DCM_Modality), "CT");
            EXPECT_EQ(dcmtkValor(r.arquivos[0], DCM_PatientName), "SAMPLE^HEAD");
            EXPECT_EQ(dcmtkValor(r.arquivos[0], DCM_StudyDate), "20090101");
        }
        EXPECT_EQ(dcmtkValor(r.arquivos[0], DCM_InstanceNumber), "1");
        EXPECT_EQ(dcmtkValor(r.arquivos.last(), DCM_InstanceNumber), QString::number(dim[2]));
    }

    // The files hold the volume's rows in memory order, slice k in file k (the plain
    // export), or mirrored in the second and third axes (the inverted one, the dialog's
    // default). The program reads DICOM rows bottom-up and orders slices by position, so the
    // inverted export reopens with the same voxels and spacing.
    std::vector<short> valores(static_cast<const short*>(original->GetScalarPointer()),
                               static_cast<const short*>(original->GetScalarPointer()) + size_t(dim[0]) * dim[1] * dim[2]);
    double esp[3];
    original->GetSpacing(esp);
    for (int k : {0, dim[2] / 2, dim[2] - 1}) {
        DcmFileFormat f;
        ASSERT_TRUE(f.loadFile(QFile::encodeName(caminho("simples") + QStringLiteral("/tavuko%1.dcm").arg(k, 3, 10, QLatin1Char('0'))).constData()).good());
        const Uint16* pixels = nullptr;
        unsigned long n = 0;
        ASSERT_TRUE(f.getDataset()->findAndGetUint16Array(DCM_PixelData, pixels, &n).good());
        ASSERT_EQ(n, size_t(dim[0]) * dim[1]);
        EXPECT_TRUE(std::equal(valores.begin() + size_t(k) * n, valores.begin() + size_t(k + 1) * n,
                               reinterpret_cast<const short*>(pixels)));
    }
    novoControle();
    ASSERT_TRUE(abrir(caminho("comTags"))) << controle->erroLeitura.toStdString();
    vtkImageData* relido = controle->getImagemAtual();
    int dim2[3];
    relido->GetDimensions(dim2);
    ASSERT_EQ(std::vector<int>(dim2, dim2 + 3), std::vector<int>(dim, dim + 3));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(relido->GetSpacing()[i], esp[i], 1e-4);
    ASSERT_EQ(relido->GetScalarType(), VTK_SHORT);
    const auto* w = static_cast<const short*>(relido->GetScalarPointer());
    const size_t fatia = size_t(dim[0]) * dim[1];
    int diferentes = 0;
    for (int z = 0; z < dim[2]; ++z)
        diferentes += !std::equal(w + z * fatia, w + (z + 1) * fatia, valores.begin() + size_t(z) * fatia);
    EXPECT_EQ(diferentes, 0);
}

TEST_F(ExportacaoDicom, DatesInTheSummaryBecomeTheDicomFormAndAnUnknownOneIsEmpty)
{
    CDicomInfoPST* info = controle->dadosProjeto->getDicomInfo();
    info->lista.clear();
    auto elemento = [info](const char* tag, const char* valor) { elementoResumo(info, tag, valor); };
    elemento("0008,0020", "14/12/2026");
    elemento("0010,0030", "//");
    elemento("0008,0030", "10:11:12");
    elemento("0010,0010", "Jo\u00e3o^Silva");
    elemento("0020,000e", "1.2.3");            // the series is a new one
    elemento("0018,0050", "9");                // the thickness is the volume's
    elemento("0010,0040", "not a sex value");  // too long for CS: left empty
    auto v = volumeTeste(6, 5, 2);
    const ResultadoExportacao r = exportarSerieDicom(v, QFile::encodeName(caminho("datas/")).constData(), true, false);
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    const QString f = r.arquivos[0];
    EXPECT_EQ(dcmtkValor(f, DCM_StudyDate), "20261214");
    bool existe = false;
    EXPECT_EQ(dcmtkValor(f, DCM_PatientBirthDate, &existe), "");
    EXPECT_TRUE(existe);   // type 2: present, empty
    EXPECT_EQ(dcmtkValor(f, DCM_StudyTime), "101112");
    EXPECT_EQ(dcmtkValor(f, DCM_SpecificCharacterSet), "ISO_IR 192");
    EXPECT_EQ(QString::fromUtf8(dcmtkValor(f, DCM_PatientName).toLatin1()), QString::fromUtf8("Jo\u00e3o^Silva"));
    EXPECT_NE(dcmtkValor(f, DCM_SeriesInstanceUID), "1.2.3");
    EXPECT_EQ(dcmtkValor(f, DCM_SliceThickness), "0.5");
    EXPECT_EQ(dcmtkValor(f, DCM_PatientSex, &existe), "");
    EXPECT_TRUE(existe);
    EXPECT_EQ(dcmtkValor(f, DCM_InstanceNumber), "1");
    EXPECT_EQ(dcmtkValor(r.arquivos[1], DCM_InstanceNumber), "2");
    EXPECT_EQ(dcmtkValor(r.arquivos[1], DCM_ImagePositionPatient), "-10\\5\\20.5");
    if (!QStandardPaths::findExecutable(QStringLiteral("dciodvfy")).isEmpty())
        EXPECT_EQ(errosDciodvfy(f), QStringList());
}

namespace {

// Runs `trabalho` in a child process; its exit status and the text it returned.
struct ResultadoFilho
{
    int estado = 0;
    QByteArray mensagem;
};
ResultadoFilho noFilho(const std::function<int(QByteArray& mensagem)>& trabalho)
{
    ResultadoFilho r;
    int canal[2];
    if (pipe(canal) != 0)
        return r;
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        QByteArray msg;
        const int codigo = trabalho(msg);
        if (write(canal[1], msg.constData(), size_t(msg.size())) < 0)
            _exit(100);
        _exit(codigo);
    }
    close(canal[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(canal[0], buf, sizeof buf)) > 0)
        r.mensagem.append(buf, int(n));
    close(canal[0]);
    waitpid(filho, &r.estado, 0);
    return r;
}

} // namespace

// A write that fails half-way (here the first file hits a file-size limit, as on a full
// disk) ends in a message naming the file; the process goes on, no new file is left under
// a final or temporary name, and the older complete series stays as it was.
TEST_F(ExportacaoDicom, AFailedWriteNamesTheFileAndKeepsTheOlderSeries)
{
    const QString pastaSerie = caminho("cheio");
    const QByteArray prefixo = QFile::encodeName(pastaSerie + '/');
    ASSERT_TRUE(exportarSerieDicom(volumeTeste(40, 30, 3), prefixo.constData(), false, false).ok());
    const QMap<QString, QByteArray> antes = conteudos(pastaSerie);
    ASSERT_EQ(antes.size(), 3);

    auto maior = volumeTeste(128, 128, 3);   // 32 KB a slice
    const ResultadoFilho filho = noFilho([&](QByteArray& msg) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite = {16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limite);
        const ResultadoExportacao r = exportarSerieDicom(maior, prefixo.constData(), false, false);
        msg = r.erro.toUtf8();
        return r.ok() ? 0 : 1;
    });
    const int estado = filho.estado;
    const QByteArray& mensagem = filho.mensagem;
    ASSERT_TRUE(WIFEXITED(estado)) << "the export ended the process";
    EXPECT_EQ(WEXITSTATUS(estado), 1);
    EXPECT_TRUE(mensagem.contains("tavuko000.dcm")) << mensagem.constData();
    EXPECT_EQ(conteudos(pastaSerie), antes);
    EXPECT_EQ(QDir(pastaSerie).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// The same when every write succeeds and only putting a slice's data on the disk fails (the
// sync: a disk that reports its error only then). The slice's own sync and the commit step's
// after it both see it, so this judges the pair (the commit step's alone has its row in the
// writer's tests). Run in a child process in which the syncs of files in the series' folder fail.
TEST_F(ExportacaoDicom, ASyncThatFailsNamesTheFileAndKeepsTheOlderSeries)
{
    if (noFilhoSemSync()) {
        ASSERT_TRUE(syncFalhaNaPasta());
        const QString pastaSerie = pastaSemSync();
        const QMap<QString, QByteArray> antes = conteudos(pastaSerie);
        const ResultadoExportacao r =
            exportarSerieDicom(volumeTeste(128, 128, 3), QFile::encodeName(pastaSerie + '/').constData(), false, false);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.erro.contains("tavuko000.dcm")) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << r.erro.toStdString();
        EXPECT_EQ(conteudos(pastaSerie), antes);
        EXPECT_EQ(QDir(pastaSerie).entryList(QDir::Files | QDir::Hidden).size(), 3);
        return;
    }
    const QString pastaSerie = caminho("sync");
    ASSERT_TRUE(exportarSerieDicom(volumeTeste(40, 30, 3), QFile::encodeName(pastaSerie + '/').constData(), false, false).ok());
    const QMap<QString, QByteArray> antes = conteudos(pastaSerie);
    ASSERT_EQ(antes.size(), 3);
    EXPECT_TRUE(rodarNoFilhoSemSync(pastaSerie));
    EXPECT_EQ(conteudos(pastaSerie), antes);
}

#ifdef TAVUKO_PROBE
// The developer probe's export, as a clinic's script runs it under a file-size limit: the
// write fails (the process is not ended by the limit's signal) and leaves no temporary file;
// a temporary name holding a link (or a leftover) is cleared, never written through.
TEST_F(ExportacaoDicom, TheProbesExportUnderAFileSizeLimitLeavesNoTemporaryFile)
{
    const QString estudo = caminho("sonda/vol.dvux");
    QDir().mkpath(caminho("sonda"));
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(estudo).constData(), volumeTeste(128, 128, 3), 0));
    const QString saida = caminho("sonda/serie");
    QDir().mkpath(saida);
    const auto sondar = [&](const QString& limite) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVUKO_BASE", caminho("sonda/.base"));
        p.setProcessEnvironment(env);
        p.start("sh", {"-c", "ulimit -f " + limite + " && exec \"$0\" \"$@\"", QStringLiteral(TAVUKO_PROBE),
                       "export-dicom", estudo, saida});
        EXPECT_TRUE(p.waitForFinished(LIMITE_TRAVAMENTO_MS * 4));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return p.exitCode();
    };
    const auto temporarios = [&] { return QDir(saida).entryList({"*.tmp-tavuko*"}, QDir::AllEntries | QDir::Hidden | QDir::System); };

    EXPECT_EQ(sondar("16"), 1);   // 8 or 16 KB: less than one 32 KB slice
    EXPECT_TRUE(temporarios().isEmpty()) << temporarios().join(' ').toStdString();

    // A link at a temporary name (to a file outside the series) and a leftover of an export
    // that was ended: cleared, the export completes, the other file keeps its bytes.
    const QString fora = caminho("sonda/fora.txt");
    QFile f(fora);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("fora");
    f.close();
    ASSERT_TRUE(QFile::link(fora, saida + "/tavuko000.dcm.tmp-tavuko"));
    QFile resto(saida + "/tavuko001.dcm.tmp-tavuko");
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.write("resto");
    resto.close();
    EXPECT_EQ(sondar("unlimited"), 0);
    EXPECT_TRUE(temporarios().isEmpty()) << temporarios().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo(saida + "/tavuko000.dcm").isFile());
    QFile lido(fora);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArray("fora"));
}
#endif

// On a small file system (a tmpfs, where the test may mount one) a series that cannot fit
// is refused before its first file, with the folder and the sizes in the message.
TEST_F(ExportacaoDicom, ASeriesThatCannotFitIsRefusedBeforeItsFirstFile)
{
    const QString ponto = caminho("tmpfs");
    QDir().mkpath(ponto);
    if (geteuid() != 0 || mount("tmpfs", QFile::encodeName(ponto).constData(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Desmontar {
        QByteArray p;
        ~Desmontar() { umount2(p.constData(), MNT_DETACH); }
    } desmontar{QFile::encodeName(ponto)};
    const QByteArray prefixo = QFile::encodeName(ponto + "/serie/");
    ASSERT_TRUE(exportarSerieDicom(volumeTeste(40, 30, 3), prefixo.constData(), false, false).ok());
    const QMap<QString, QByteArray> antes = conteudos(ponto + "/serie");
    const ResultadoExportacao r = exportarSerieDicom(volumeTeste(256, 256, 8), prefixo.constData(), false, false);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.escritos, 0);
    EXPECT_TRUE(r.erro.contains(ponto + "/serie")) << r.erro.toStdString();
    EXPECT_EQ(conteudos(ponto + "/serie"), antes);
    // A series that fits but meets a full disk half-way keeps the older one too.
    QFile enchimento(ponto + "/enchimento");
    ASSERT_TRUE(enchimento.open(QIODevice::WriteOnly));
    const QByteArray bloco(4096, 'x');
    while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
    }
    enchimento.close();
    const ResultadoExportacao cheio = exportarSerieDicom(volumeTeste(40, 30, 3), prefixo.constData(), false, false);
    EXPECT_FALSE(cheio.ok());
    EXPECT_EQ(conteudos(ponto + "/serie"), antes);
}

TEST_F(ExportacaoDicom, AnonymisedCopyNamesAndNoDirectIdentifierSurvives)
{
    SerieDicomTeste serie;
    serie.fatias = 2;
    const QStringList fontes = serie.escrever(caminho("estudo"));
    // Listing order: "a1.DCM", "b.txt", "c2": the text file is skipped and keeps its index.
    QDir d(caminho("estudo"));
    ASSERT_TRUE(QFile::rename(fontes[0], d.filePath("a1.DCM")));
    ASSERT_TRUE(QFile::rename(fontes[1], d.filePath("c2")));
    QFile texto(d.filePath("b.txt"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("not dicom");
    texto.close();
    comIdentificadores(d.filePath("a1.DCM"));

    ASSERT_TRUE(controle->exportarDicomAnonimo(QFile::encodeName(caminho("estudo")).constData()));
    EXPECT_TRUE(perguntador.perguntas.isEmpty());
    const QDir anonimo(caminho("estudo/anonimo"));
    EXPECT_EQ(anonimo.entryList(QDir::Files), (QStringList{"Paciente VUX 0.dcm", "Paciente VUX 2.dcm"}));
    const QString f = anonimo.filePath("Paciente VUX 0.dcm");
    EXPECT_EQ(dcmtkValor(f, DCM_PatientName), "Paciente VUX");
    const DcmTagKey vazios[] = {DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex, DCM_AccessionNumber,
                                DCM_ReferringPhysicianName, DcmTagKey(0x0008, 0x1313)};
    for (const DcmTagKey& t : vazios)
        EXPECT_EQ(dcmtkValor(f, t), "") << t.toString().c_str();
    const DcmTagKey removidos[] = {DCM_InstitutionName, DCM_InstitutionAddress, DCM_PerformingPhysicianName,
                                   DCM_OperatorsName, DcmTagKey(0x0010, 0x1000), DCM_PatientAddress,
                                   DCM_PatientTelephoneNumbers, DCM_StationName, DCM_DeviceSerialNumber};
    for (const DcmTagKey& t : removidos) {
        bool existe = true;
        dcmtkValor(f, t, &existe);
        EXPECT_FALSE(existe) << t.toString().c_str();
    }
    // No identifying text anywhere in the bytes.
    QFile bruto(f);
    ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
    const QByteArray bytes = bruto.readAll();
    for (const char* s : {"ID-12345", "19700101", "ACC99", "Somewhere", "DR^WHO", "DR^NO", "OPERATOR", "555-1234",
                          "STATION7", "SN42", "DOE^JOHN"})
        EXPECT_FALSE(bytes.contains(s)) << s;
    // The pixels and the instance are untouched.
    EXPECT_EQ(dcmtkValor(f, DCM_SOPInstanceUID), dcmtkValor(d.filePath("a1.DCM"), DCM_SOPInstanceUID));
    EXPECT_EQ(dcmtkValor(f, DCM_Rows), "4");
}

// A second anonymised export of a folder whose "anonimo" folder already holds a series
// (an earlier export, another series) is refused naming that folder: two series are never
// mixed under one name, and the files there stay as they were.
TEST_F(ExportacaoDicom, AnonymisedCopyIntoAFolderHoldingASeriesIsRefused)
{
    SerieDicomTeste serie;
    serie.fatias = 2;
    serie.escrever(caminho("estudo"));
    QDir().mkpath(caminho("estudo/anonimo"));
    SerieDicomTeste outra;
    outra.fatias = 3;
    outra.prefixo = "Paciente VUX ";
    const QStringList antigos = outra.escrever(caminho("estudo/anonimo"));
    QMap<QString, QByteArray> antes;
    for (const QString& a : antigos) {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        antes[a] = f.readAll();
    }
    EXPECT_FALSE(controle->exportarDicomAnonimo(QFile::encodeName(caminho("estudo")).constData()));
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.contains(caminho("estudo/anonimo"))) << perguntador.perguntas[0].texto.toStdString();
    EXPECT_EQ(QDir(caminho("estudo/anonimo")).entryList(QDir::Files).size(), antigos.size());
    for (const QString& a : antigos) {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes[a]) << a.toStdString();
    }
}

TEST_F(ExportacaoDicom, AnonymisedCopyReportsNoDicomAndFailures)
{
    QDir().mkpath(caminho("vazio"));
    EXPECT_FALSE(controle->exportarDicomAnonimo(QFile::encodeName(caminho("vazio")).constData()));
    EXPECT_FALSE(QDir(caminho("vazio/anonimo")).exists());   // no empty folder left behind
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.contains("dicom", Qt::CaseInsensitive));

    // A qualifying name that is no DICOM file: counted and told, nothing written for it.
    QDir().mkpath(caminho("ruim"));
    QFile lixo(caminho("ruim/x1.dcm"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("garbage that is not DICOM");
    lixo.close();
    const ResultadoExportacao r = anonimizarPastaDicom(caminho("ruim"));
    EXPECT_EQ(r.escritos, 0);
    EXPECT_EQ(r.falhas, 1);
    EXPECT_FALSE(controle->exportarDicomAnonimo(QFile::encodeName(caminho("ruim")).constData()));
    EXPECT_TRUE(QDir(caminho("ruim/anonimo")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(perguntador.perguntas.last().texto.contains("1"));
}

// Under a file-size limit the program's process settings turn the limit into a failed
// write (no SIGXFSZ ends it); an anonymised set interrupted half-way is removed and the
// message says so, while a set that fits is written whole.
TEST_F(ExportacaoDicom, AnonymisedSetUnderAFileSizeLimitIsWholeOrGone)
{
    // Three small slices, then one of 64 KB that the limit stops.
    SerieDicomTeste pequena;
    pequena.fatias = 3;
    pequena.prefixo = "a";
    pequena.escrever(caminho("limite"));
    SerieDicomTeste grande;
    grande.fatias = 1;
    grande.prefixo = "b";
    grande.colunas = grande.linhas = 180;
    grande.escrever(caminho("limite"));
    const struct
    {
        const char* nome;
        rlim_t limite;
        int escritos;   // -1: interrupted
    } casos[] = {{"semLimite", RLIM_INFINITY, 4}, {"limite", 16384, -1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(caminho("limite/anonimo")).removeRecursively();
        const ResultadoFilho filho = noFilho([&](QByteArray& msg) {
            CAplicacao3d::prepararProcesso();
            struct rlimit limite = {caso.limite, caso.limite};
            setrlimit(RLIMIT_FSIZE, &limite);
            const ResultadoExportacao r = anonimizarPastaDicom(caminho("limite"));
            msg = mensagemFalhasExportacao(r).toUtf8();
            return r.escritos;
        });
        const int estado = filho.estado;
        const QByteArray& mensagem = filho.mensagem;
        ASSERT_TRUE(WIFEXITED(estado)) << "the anonymisation ended the process";
        const QStringList escritos = QDir(caminho("limite/anonimo")).entryList(QDir::Files | QDir::Hidden);
        if (caso.escritos >= 0) {
            EXPECT_EQ(WEXITSTATUS(estado), caso.escritos);
            EXPECT_EQ(escritos.size(), caso.escritos);
            EXPECT_TRUE(mensagem.isEmpty()) << mensagem.constData();
        } else {
            EXPECT_EQ(WEXITSTATUS(estado), 0);
            EXPECT_TRUE(escritos.isEmpty()) << escritos.join(", ").toStdString();
            EXPECT_TRUE(mensagem.contains("b0000.dcm")) << mensagem.constData();
            EXPECT_TRUE(mensagem.contains("3")) << mensagem.constData();
        }
    }
}

TEST_F(ExportacaoDicom, TranscodingInPlaceKeepsBackupAndFailingFiles)
{
    SerieDicomTeste serie;
    serie.fatias = 2;
    serie.inclinacaoGantry = " ";
    const QStringList fontes = serie.escrever(caminho("conv"));
    QDir d(caminho("conv"));
    ASSERT_TRUE(QFile::rename(fontes[0], d.filePath("IM1.DCM")));
    ASSERT_TRUE(QFile::rename(fontes[1], d.filePath("IM2")));
    QFile lixo(d.filePath("bad3.dcm"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("broken");
    lixo.close();

    const ResultadoExportacao r = converterPastaDicom(caminho("conv"), QString(), 0, false, false, nullptr);
    EXPECT_EQ(r.escritos, 2);
    EXPECT_EQ(r.falhas, 1);
    EXPECT_TRUE(QFile::exists(d.filePath("im1.dcm")));
    EXPECT_TRUE(QFile::exists(d.filePath("im2.dcm")));
    EXPECT_TRUE(QFile::exists(d.filePath("backup/IM1.DCM")));
    EXPECT_TRUE(QFile::exists(d.filePath("backup/IM2")));
    // The file that could not be converted is still where the user had it.
    EXPECT_TRUE(QFile::exists(d.filePath("bad3.dcm")));
    const QString f = d.filePath("im1.dcm");
    EXPECT_EQ(gdcmValor(f, 0x0018, 0x1120), "0");
    DcmFileFormat ff;
    ASSERT_TRUE(ff.loadFile(QFile::encodeName(f).constData()).good());
    EXPECT_EQ(ff.getDataset()->getOriginalXfer(), EXS_LittleEndianExplicit);
    EXPECT_FALSE(ff.getMetaInfo()->tagExists(DcmTagKey(0x0002, 0x0100)));
}

TEST_F(ExportacaoDicom, TranscodingImplicitStaysImplicitAndReadBackWritesVolumes)
{
    SerieDicomTeste serie;
    serie.fatias = 3;
    const QStringList fontes = serie.escrever(caminho("orig"));
    // The first file as implicit VR.
    DcmFileFormat f;
    ASSERT_TRUE(f.loadFile(QFile::encodeName(fontes[0]).constData()).good());
    f.getMetaInfo()->putAndInsertString(DcmTagKey(0x0002, 0x0100), "1.2.3");
    ASSERT_TRUE(f.saveFile(QFile::encodeName(fontes[0]).constData(), EXS_LittleEndianImplicit).good());
    EXPECT_EQ(transcodificarArquivoDicom(QFile::encodeName(fontes[0]).constData(),
                                         QFile::encodeName(caminho("um.dcm")).constData()),
              0);
    DcmFileFormat lido;
    ASSERT_TRUE(lido.loadFile(QFile::encodeName(caminho("um.dcm")).constData()).good());
    EXPECT_EQ(lido.getDataset()->getOriginalXfer(), EXS_LittleEndianImplicit);
    EXPECT_FALSE(lido.getMetaInfo()->tagExists(DcmTagKey(0x0002, 0x0100)));
    EXPECT_EQ(transcodificarArquivoDicom(QFile::encodeName(caminho("nada.dcm")).constData(),
                                         QFile::encodeName(caminho("dois.dcm")).constData()),
              1);
    EXPECT_FALSE(QFile::exists(caminho("dois.dcm")));

    const ResultadoExportacao r = converterPastaDicom(caminho("orig"), caminho("novo"), 2, true, true, nullptr);
    EXPECT_EQ(r.falhas, 0) << r.erro.toStdString();
    EXPECT_TRUE(QFile::exists(caminho("novo_Imagens/Volume.dvux")));
    EXPECT_TRUE(QFile::exists(caminho("novo_Imagens/VolumeComp.dvux")));
    EXPECT_TRUE(QFile::exists(caminho("novo_Imagens/Dicom.xml")));
}
