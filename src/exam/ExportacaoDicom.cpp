#include "ExportacaoDicom.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "GravacaoVolume.h"
#include "ListarArquivos.h"
#include "PonteItkVtk.h"
#include "persistence/CBuildPST.h"
#include "persistence/CDicomInfoPST.h"
#include "persistence/CElementoDicom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <vtkDICOMImageReader.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <itkFlipImageFilter.h>
#include <itkGDCMImageIO.h>
#include <itkImage.h>
#include <itkImageSeriesWriter.h>
#include <itkMetaDataObject.h>
#include <itkNumericSeriesFileNames.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <gdcmImageChangeTransferSyntax.h>
#include <gdcmImageReader.h>
#include <gdcmImageWriter.h>
#include <gdcmUIDGenerator.h>

#include <cstdio>
#include <iostream>
#include <mutex>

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

bool substituir(const QString& temporario, const QString& destino)
{
    const QByteArray a = QFile::encodeName(temporario), b = QFile::encodeName(destino);
    if (std::rename(a.constData(), b.constData()) == 0)
        return true;
    QFile::remove(temporario);
    return false;
}

bool gravarAtomico(DcmFileFormat& arquivo, const QString& destino, E_TransferSyntax sintaxe)
{
    const QString tmp = nomeTemporario(destino);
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

ResultadoExportacao exportarSerieDicom(vtkImageData* imagem, const char* prefixo, bool copiarElementos, bool inverter)
{
    using Imagem3d = itk::Image<float, 3>;
    using Imagem2d = itk::Image<short, 2>;
    ResultadoExportacao r;
    if (!imagem || imagem->GetNumberOfPoints() == 0) {
        r.falhas = 1;
        r.erro = QStringLiteral("no volume to export");
        return r;
    }
    const QString pastaPrefixo = QFileInfo(QFile::decodeName(prefixo) + QStringLiteral("x")).absolutePath();

    auto itk3d = Imagem3d::New();
    vtkParaItk(imagem, itk3d);
    Imagem3d::Pointer entrada = itk3d;
    if (inverter) {
        auto flip = itk::FlipImageFilter<Imagem3d>::New();
        itk::FixedArray<bool, 3> eixos;
        eixos[0] = false;
        eixos[1] = true;
        eixos[2] = true;
        flip->SetFlipAxes(eixos);
        flip->SetInput(itk3d);
        flip->Update();
        entrada = flip->GetOutput();
    }

    auto io = itk::GDCMImageIO::New();
    itk::MetaDataDictionary& dic = io->GetMetaDataDictionary();
    itk::EncapsulateMetaData<std::string>(dic, "0008|0060", "MR");
    itk::EncapsulateMetaData<std::string>(dic, "0008|0008", "DERIVED\\SECONDARY");
    itk::EncapsulateMetaData<std::string>(dic, "0008|0064", "DV");
    // Grey slices; said here so that the writer need not guess it for every file.
    itk::EncapsulateMetaData<std::string>(dic, "0028|0004", "MONOCHROME2");
    // One study and one series for all slices (the IO would make new ones for each file).
    gdcm::UIDGenerator uids;
    itk::EncapsulateMetaData<std::string>(dic, "0020|000d", uids.Generate());
    itk::EncapsulateMetaData<std::string>(dic, "0020|000e", uids.Generate());
    if (copiarElementos) {
        CControleExame* controle = CControleExame::atual();
        CDicomInfoPST* info = controle && controle->dadosProjeto ? controle->dadosProjeto->getDicomInfo() : nullptr;
        if (info) {
            for (const CElementoDicom* e : info->lista) {
                QString chave = e->tag;
                chave.remove('(').remove(')').replace(',', '|');
                const QStringList partes = chave.split('|');
                bool ok1 = false, ok2 = false;
                const quint16 g = partes.value(0).toUShort(&ok1, 16);
                const quint16 el = partes.value(1).toUShort(&ok2, 16);
                if (partes.size() != 2 || !ok1 || !ok2 || naoCopiar(g, el))
                    continue;
                if (DcmTag(g, el).getEVR() == EVR_SQ)
                    continue;
                itk::EncapsulateMetaData<std::string>(dic, chave.toLower().toStdString(), e->valor.toStdString());
            }
        }
    }

    const Imagem3d::RegionType regiao = entrada->GetLargestPossibleRegion();
    const long inicio = regiao.GetIndex()[2];
    const long fim = inicio + static_cast<long>(regiao.GetSize()[2]) - 1;
    auto nomes = itk::NumericSeriesFileNames::New();
    nomes->SetSeriesFormat(std::string(prefixo) + "tavuko%03d.dcm");
    nomes->SetStartIndex(inicio);
    nomes->SetEndIndex(fim);
    nomes->SetIncrementIndex(1);
    const std::vector<std::string> arquivos = nomes->GetFileNames();

    if (!QDir().mkpath(pastaPrefixo)) {
        r.falhas = static_cast<int>(arquivos.size());
        r.erro = QStringLiteral("cannot create the folder %1").arg(pastaPrefixo);
        return r;
    }
    // Old files of these names must not pass for new ones.
    for (const std::string& a : arquivos)
        QFile::remove(QFile::decodeName(a.c_str()));

    auto escritor = itk::ImageSeriesWriter<Imagem3d, Imagem2d>::New();
    escritor->SetInput(entrada);
    escritor->SetImageIO(io);
    escritor->SetFileNames(arquivos);
    try {
        escritor->Update();
    } catch (const itk::ExceptionObject& ex) {
        std::cerr << "Exception thrown while writing the series \n" << ex << "\n";
        r.erro = QString::fromLocal8Bit(ex.GetDescription());
    }
    for (const std::string& a : arquivos) {
        const QString nome = QFile::decodeName(a.c_str());
        r.contar(QFileInfo(nome).size() > 0, nome, QStringLiteral("%1 was not written").arg(nome));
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
    QDir().mkpath(alvo);
    const QStringList nomes = listarArquivos(pasta, QStringLiteral("*"));
    for (int i = 0; i < nomes.size(); ++i) {
        if (!qualifica(nomes[i]))
            continue;
        const QString destino = QStringLiteral("%0/%1 %2.dcm").arg(alvo, QStringLiteral("Paciente VUX")).arg(i);
        const QString fonte = pasta + '/' + nomes[i];
        r.contar(anonimizarArquivoDicom(QFile::encodeName(fonte).constData(), QFile::encodeName(destino).constData()),
                 destino, QStringLiteral("%1 could not be anonymised").arg(fonte));
    }
    return r;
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
        auto leitor = vtkSmartPointer<vtkDICOMImageReader>::New();
        leitor->SetDirectoryName(QFile::encodeName(destino).constData());
        leitor->Update();
        vtkImageData* volume = leitor->GetOutput();
        const QString pastaImagens = destino + QStringLiteral("_Imagens");
        QDir().mkpath(pastaImagens);
        auto gravar = [&](const QString& nome, int n) {
            const QString caminho = QStringLiteral("%0/%1.dvux").arg(pastaImagens, nome);
            r.contar(volume->GetNumberOfPoints() > 0 &&
                         substituirArquivoVolume(QFile::encodeName(caminho).constData(), volume, n),
                     caminho, QStringLiteral("%1 was not written").arg(caminho));
        };
        if (salvarCompleto || nivel == 0)
            gravar(QStringLiteral("Volume"), 0);
        if (nivel > 0)
            gravar(QStringLiteral("VolumeComp"), nivel);
        CDicomInfoPST info;
        info.carregar(destino);
        const QString xml = pastaImagens + QStringLiteral("/Dicom.xml");
        r.contar(info.salvarXml(xml), xml, QStringLiteral("%1 was not written").arg(xml));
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
