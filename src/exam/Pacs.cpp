#include "Pacs.h"

#include "ArquivosVolume.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dstorscp.h>
#include <dcmtk/dcmnet/scu.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

const Uint32 kTempoDimse = 30;   // seconds a peer may stay silent inside an operation

OFList<OFString> sintaxesTransferencia()
{
    OFList<OFString> ts;
    ts.push_back(UID_LittleEndianExplicitTransferSyntax);
    ts.push_back(UID_LittleEndianImplicitTransferSyntax);
    return ts;
}

QString texto(DcmDataset* ds, const DcmTagKey& tag)
{
    OFString valor;
    if (ds && ds->findAndGetOFStringArray(tag, valor).good())
        return QString::fromUtf8(valor.c_str()).trimmed();
    return {};
}

// An association with the PACS for one information model.
class Associacao
{
public:
    Associacao(const ConexaoPacs& c, const char* modelo) : modelo(modelo)
    {
        scu.setAETitle(c.aeChamador.toLatin1().constData());
        scu.setPeerHostName(c.host.toLatin1().constData());
        scu.setPeerPort(static_cast<Uint16>(c.porta));
        scu.setPeerAETitle(c.aeChamado.toLatin1().constData());
        scu.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        scu.setDIMSETimeout(kTempoDimse);
        scu.setACSETimeout(kTempoDimse);
        scu.setConnectionTimeout(10);
        scu.addPresentationContext(modelo, sintaxesTransferencia());
    }
    ~Associacao()
    {
        if (scu.isConnected())
            scu.releaseAssociation();
    }
    // The presentation context of the model, 0 with `erro` set on failure.
    T_ASC_PresentationContextID abrir(QString& erro)
    {
        OFCondition r = scu.initNetwork();
        if (r.good())
            r = scu.negotiateAssociation();
        if (r.bad()) {
            erro = QStringLiteral("association with the PACS failed: %1").arg(QString::fromLatin1(r.text()));
            return 0;
        }
        const T_ASC_PresentationContextID pc = scu.findPresentationContextID(modelo, "");
        if (pc == 0)
            erro = QStringLiteral("the PACS accepts no query model %1").arg(QString::fromLatin1(modelo));
        return pc;
    }

    DcmSCU scu;
    const char* modelo;
};

// Receives the files of a C-MOVE into one folder, on its own thread, until told to stop.
// File names come from new UIDs, never from what the peer sends.
class ReceptorMove : public DcmStorageSCP
{
public:
    std::atomic<bool> parar{false};
    mutable std::atomic<int> recebidos{0};

protected:
    OFBool stopAfterConnectionTimeout() override { return parar.load(); }
    OFBool stopAfterCurrentAssociation() override { return parar.load(); }
    void notifyInstanceStored(const OFString&, const OFString&, const OFString&, DcmDataset*) const override
    {
        ++recebidos;
    }
};

ResultadoPacs executarMove(const ConexaoPacs& conexao, const char* modelo, DcmDataset& chaves, const QString& pasta)
{
    ResultadoPacs r;
    r.pasta = pasta;
    if (!QDir().mkpath(pasta)) {
        r.erro = QStringLiteral("cannot create the folder %1").arg(pasta);
        return r;
    }
    if (conexao.portaLocal <= 0 || conexao.portaLocal > 65535) {
        r.erro = QStringLiteral("no receiving port for the retrieve");
        return r;
    }
    ReceptorMove receptor;
    receptor.setAETitle(conexao.aeChamador.toLatin1().constData());
    receptor.setPort(static_cast<Uint16>(conexao.portaLocal));
    receptor.setConnectionBlockingMode(DUL_NOBLOCK);
    receptor.setConnectionTimeout(1);
    receptor.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    receptor.setDIMSETimeout(kTempoDimse);
    receptor.setRespondWithCalledAETitle(OFTrue);
    receptor.setDirectoryGenerationMode(DcmStorageSCP::DGM_NoSubdirectory);
    receptor.setFilenameGenerationMode(DcmStorageSCP::FGM_UniqueFromNewUID);
    receptor.setFilenameExtension(".dcm");
    receptor.setOutputDirectory(QFile::encodeName(pasta).constData());
    OFList<OFString> ts = sintaxesTransferencia();
    ts.push_back(UID_BigEndianExplicitTransferSyntax);
    for (int i = 0; i < numberOfDcmAllStorageSOPClassUIDs; ++i)
        receptor.addPresentationContext(dcmAllStorageSOPClassUIDs[i], ts);
    receptor.addPresentationContext(UID_VerificationSOPClass, ts);
    OFCondition aberto = receptor.openListenPort();
    if (aberto.bad()) {
        r.erro = QStringLiteral("cannot receive on port %1: %2").arg(conexao.portaLocal).arg(QString::fromLatin1(aberto.text()));
        return r;
    }
    std::thread escuta([&receptor] { receptor.acceptAssociations(); });

    {
        Associacao a(conexao, modelo);
        const T_ASC_PresentationContextID pc = a.abrir(r.erro);
        if (pc != 0) {
            OFList<RetrieveResponse*> respostas;
            OFCondition c = a.scu.sendMOVERequest(pc, conexao.aeChamador.toLatin1().constData(), &chaves, &respostas);
            Uint16 status = 0;
            for (RetrieveResponse* resp : respostas) {
                status = resp->m_status;
                r.falhas = resp->m_numberOfFailedSubops;
                delete resp;
            }
            if (c.bad())
                r.erro = QStringLiteral("C-MOVE failed: %1").arg(QString::fromLatin1(c.text()));
            else if (status != 0 && status != STATUS_MOVE_Warning_SubOperationsCompleteOneOrMoreFailures)
                r.erro = QStringLiteral("C-MOVE failed with status 0x%1").arg(status, 4, 16, QLatin1Char('0'));
        }
    }
    receptor.parar = true;
    escuta.join();
    r.recebidos = receptor.recebidos.load();
    r.ok = r.erro.isEmpty();
    return r;
}

QList<DcmDataset*> executarFind(const ConexaoPacs& conexao, const char* modelo, DcmDataset& chaves, QString& erro)
{
    QList<DcmDataset*> saida;
    Associacao a(conexao, modelo);
    const T_ASC_PresentationContextID pc = a.abrir(erro);
    if (pc == 0)
        return saida;
    OFList<QRResponse*> respostas;
    OFCondition c = a.scu.sendFINDRequest(pc, &chaves, &respostas);
    for (QRResponse* resp : respostas) {
        if (resp->m_dataset) {
            saida.append(resp->m_dataset);
            resp->m_dataset = nullptr;
        }
        delete resp;
    }
    if (c.bad())
        erro = QStringLiteral("C-FIND failed: %1").arg(QString::fromLatin1(c.text()));
    return saida;
}

ConexaoPacs conexaoDe(const QString& host, int porta, const QString& chamador, const QString& chamado, int local)
{
    ConexaoPacs c;
    c.host = host;
    c.porta = porta;
    c.aeChamador = chamador;
    c.aeChamado = chamado;
    c.portaLocal = local;
    return c;
}

} // namespace

QString pastaRecuperacaoPacs(const QString& pasta, const QString& nome)
{
    return QStringLiteral("%0%1DICOM").arg(pasta, nomeArquivoSeguro(nome));
}

ResultadoPacs consultarPacsDetalhado(const ConexaoPacs& conexao, const QString& nome)
{
    ResultadoPacs r;
    {
        DcmDataset chaves;
        chaves.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "PATIENT");
        chaves.putAndInsertOFStringArray(DCM_PatientName, nome.toUtf8().constData());
        for (DcmDataset* ds : executarFind(conexao, UID_FINDPatientRootQueryRetrieveInformationModel, chaves, r.erro)) {
            r.pacientes.append(texto(ds, DCM_PatientName));
            delete ds;
        }
    }
    if (r.erro.isEmpty()) {
        DcmDataset chaves;
        chaves.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "STUDY");
        chaves.putAndInsertOFStringArray(DCM_PatientName, nome.toUtf8().constData());
        chaves.insertEmptyElement(DCM_PatientID);
        chaves.insertEmptyElement(DCM_StudyInstanceUID);
        chaves.insertEmptyElement(DCM_StudyDate);
        chaves.insertEmptyElement(DCM_StudyDescription);
        for (DcmDataset* ds : executarFind(conexao, UID_FINDStudyRootQueryRetrieveInformationModel, chaves, r.erro)) {
            EstudoPacs e;
            e.paciente = texto(ds, DCM_PatientName);
            e.idPaciente = texto(ds, DCM_PatientID);
            e.uidEstudo = texto(ds, DCM_StudyInstanceUID);
            e.data = texto(ds, DCM_StudyDate);
            e.descricao = texto(ds, DCM_StudyDescription);
            r.estudos.append(e);
            delete ds;
        }
    }
    r.ok = r.erro.isEmpty();
    return r;
}

ResultadoPacs moverPacientePacs(const ConexaoPacs& conexao, const QString& nome, const QString& pasta)
{
    const QString destino = pastaRecuperacaoPacs(pasta, nome);
    DcmDataset chaves;
    chaves.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "PATIENT");
    chaves.putAndInsertOFStringArray(DCM_PatientName, nome.toUtf8().constData());
    ResultadoPacs r = executarMove(conexao, UID_MOVEPatientRootQueryRetrieveInformationModel, chaves, destino);
    if (r.ok || r.recebidos > 0)
        return r;
    // A PACS may take only the unique key, the patient id, in a move:
    // find the ids of the patients of that name (the key as typed) and move each.
    DcmDataset busca;
    busca.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "PATIENT");
    busca.putAndInsertOFStringArray(DCM_PatientName, nome.toUtf8().constData());
    busca.insertEmptyElement(DCM_PatientID);
    QString erro;
    QStringList ids;
    for (DcmDataset* ds : executarFind(conexao, UID_FINDPatientRootQueryRetrieveInformationModel, busca, erro)) {
        const QString id = texto(ds, DCM_PatientID);
        if (!ids.contains(id))
            ids << id;
        delete ds;
    }
    if (ids.isEmpty())
        return r;
    ResultadoPacs total;
    total.pasta = destino;
    for (const QString& id : ids) {
        DcmDataset porId;
        porId.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "PATIENT");
        porId.putAndInsertOFStringArray(DCM_PatientID, id.toUtf8().constData());
        const ResultadoPacs parcial =
            executarMove(conexao, UID_MOVEPatientRootQueryRetrieveInformationModel, porId, destino);
        total.recebidos += parcial.recebidos;
        total.falhas += parcial.falhas;
        if (!parcial.ok && total.erro.isEmpty())
            total.erro = parcial.erro;
    }
    total.ok = total.erro.isEmpty();
    return total;
}

ResultadoPacs moverEstudoPacs(const ConexaoPacs& conexao, const QString& uidEstudo, const QString& pasta)
{
    ResultadoPacs r;
    // The UID goes to the peer as a key only; still, refuse anything that is not one.
    static const QRegularExpression uid(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    if (uidEstudo.size() > 64 || !uid.match(uidEstudo).hasMatch()) {
        r.erro = QStringLiteral("not a study instance UID: %1").arg(uidEstudo);
        return r;
    }
    DcmDataset chaves;
    chaves.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "STUDY");
    chaves.putAndInsertOFStringArray(DCM_StudyInstanceUID, uidEstudo.toLatin1().constData());
    return executarMove(conexao, UID_MOVEStudyRootQueryRetrieveInformationModel, chaves, pasta);
}

void consultarPacs(QStringList& resultado, const QString& nome, const QString& host, int porta,
                   const QString& aeChamador, const QString& aeChamado)
{
    const ConexaoPacs c = conexaoDe(host, porta, aeChamador, aeChamado, 0);
    DcmDataset chaves;
    chaves.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "PATIENT");
    chaves.putAndInsertOFStringArray(DCM_PatientName, nome.toUtf8().constData());
    QString erro;
    for (DcmDataset* ds : executarFind(c, UID_FINDPatientRootQueryRetrieveInformationModel, chaves, erro)) {
        resultado.append(texto(ds, DCM_PatientName));
        delete ds;
    }
}

void recuperarEstudoPacs(const QString& nome, const QString& host, int porta, const QString& aeChamador,
                         const QString& aeChamado, int portaLocal, const QString& pasta)
{
    moverPacientePacs(conexaoDe(host, porta, aeChamador, aeChamado, portaLocal), nome, pasta);
}

bool lerEnderecoPacs(const QString& texto, ConexaoPacs& conexao)
{
    const int arroba = texto.indexOf('@');
    const int dois = texto.lastIndexOf(':');
    if (arroba <= 0 || dois <= arroba + 1)
        return false;
    bool ok = false;
    const int porta = texto.mid(dois + 1).toInt(&ok);
    if (!ok || porta <= 0 || porta > 65535)
        return false;
    conexao.aeChamado = texto.left(arroba);
    conexao.host = texto.mid(arroba + 1, dois - arroba - 1);
    conexao.porta = porta;
    return true;
}
