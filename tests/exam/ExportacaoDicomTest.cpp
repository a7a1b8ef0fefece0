// DICOM series export, anonymised copy and transcoding, read back with GDCM, DCMTK and
// dcmdump.
#include "ExameTeste.h"
#include "ExportacaoDicom.h"
#include "SerieDicomTeste.h"
#include "persistence/CBuildPST.h"
#include "persistence/CDicomInfoPST.h"
#include "persistence/CElementoDicom.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <gdcmReader.h>
#include <gdcmStringFilter.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>

#include <vtkImageData.h>

namespace {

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
            ASSERT_TRUE(p.waitForFinished(20000));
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
    auto elemento = [&](const char* tag, const char* valor) {
        auto* e = new CElementoDicom;
        e->tag = tag;
        e->valor = valor;
        info->lista.append(e);
    };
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

TEST_F(ExportacaoDicom, AnonymisedCopyReportsNoDicomAndFailures)
{
    QDir().mkpath(caminho("vazio"));
    EXPECT_FALSE(controle->exportarDicomAnonimo(QFile::encodeName(caminho("vazio")).constData()));
    EXPECT_TRUE(QDir(caminho("vazio/anonimo")).exists());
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
