#include "PacsHostilTeste.h"

#include "ServidorPacsTeste.h"

#include <QTcpSocket>
#include <QThread>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dimse.h>
#include <dcmtk/dcmnet/scp.h>
#include <dcmtk/dcmnet/scu.h>

#include <atomic>
#include <string>
#include <chrono>
#include <pthread.h>
#include <thread>

struct PacsHostilTeste::Servidor : public DcmSCP
{
    PacsHostilTeste* dono = nullptr;
    std::atomic<bool> parar{false};
    pthread_t linha{};
    bool rodando = false;

    std::atomic<int> associacoes{0};
    std::string estudoPedido;   // the study the last C-MOVE asked for

    OFBool stopAfterConnectionTimeout() override { return parar.load(); }

    void notifyAssociationRequest(const T_ASC_Parameters& params, DcmSCPActionType& acao) override
    {
        ++associacoes;
        DcmSCP::notifyAssociationRequest(params, acao);
    }
    OFBool stopAfterCurrentAssociation() override { return parar.load(); }

    // Waits `ms` unless the server is stopping; false when it is.
    bool esperar(int ms)
    {
        for (int i = 0; i < ms / 50; ++i) {
            if (parar.load())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !parar.load();
    }

    OFCondition handleIncomingCommand(T_DIMSE_Message* msg, const DcmPresentationContextInfo& info) override
    {
        const T_ASC_PresentationContextID pc = info.presentationContextID;
        if (msg->CommandField == DIMSE_C_FIND_RQ) {
            T_DIMSE_C_FindRQ& rq = msg->msg.CFindRQ;
            DcmDataset* chaves = nullptr;
            OFCondition c = receiveFINDRequest(rq, pc, chaves);
            delete chaves;
            if (c.bad())
                return c;
            return responderFind(pc, rq.MessageID, rq.AffectedSOPClassUID);
        }
        if (msg->CommandField == DIMSE_C_MOVE_RQ) {
            T_DIMSE_C_MoveRQ& rq = msg->msg.CMoveRQ;
            DcmDataset* chaves = nullptr;
            OFString destino;
            OFCondition c = receiveMOVERequest(rq, pc, chaves, destino);
            OFString estudo;
            if (chaves && chaves->findAndGetOFString(DCM_StudyInstanceUID, estudo).good())
                estudoPedido = estudo.c_str();
            delete chaves;
            if (c.bad())
                return c;
            return responderMove(pc, rq.MessageID, rq.AffectedSOPClassUID);
        }
        return DcmSCP::handleIncomingCommand(msg, info);
    }

    OFCondition responderFind(T_ASC_PresentationContextID pc, Uint16 id, const char* classe)
    {
        switch (dono->modo) {
        case Modo::Profundo: {
            DcmDataset ds;
            ds.putAndInsertString(DCM_PatientName, "FUNDO");
            DcmItem* item = &ds;
            for (int i = 0; i < dono->profundidade; ++i) {
                auto* seq = new DcmSequenceOfItems(DCM_ReferencedStudySequence);
                auto* filho = new DcmItem;
                seq->append(filho);
                item->insert(seq);
                item = filho;
            }
            // Undefined lengths: explicit ones cost the writer a walk of the whole depth per level.
            const E_EncodingType antes = g_dimse_send_sequenceType_encoding;
            g_dimse_send_sequenceType_encoding = EET_UndefinedLength;
            OFCondition c = sendFINDResponse(pc, id, classe, &ds, STATUS_FIND_Pending_MatchesAreContinuing);
            g_dimse_send_sequenceType_encoding = antes;
            if (c.bad())
                return c;
            return sendFINDResponse(pc, id, classe, nullptr, STATUS_Success);
        }
        case Modo::Status:
            return sendFINDResponse(pc, id, classe, nullptr, static_cast<Uint16>(dono->status));
        case Modo::PendenteSemFim: {
            DcmDataset ds;
            ds.putAndInsertString(DCM_PatientName, "LENTO");
            while (esperar(dono->intervaloMs)) {
                OFCondition c = sendFINDResponse(pc, id, classe, &ds, STATUS_FIND_Pending_MatchesAreContinuing);
                if (c.bad())
                    return c;
            }
            return EC_Normal;
        }
        case Modo::MuitosResultados: {
            for (int i = 0; i < dono->resultados && !parar.load(); ++i) {
                DcmDataset ds;
                ds.putAndInsertString(DCM_PatientName, QStringLiteral("PACIENTE^%1").arg(i).toLatin1().constData());
                ds.putAndInsertString(DCM_StudyInstanceUID, QStringLiteral("1.2.3.%1").arg(i + 1).toLatin1().constData());
                OFCondition c = sendFINDResponse(pc, id, classe, &ds, STATUS_FIND_Pending_MatchesAreContinuing);
                if (c.bad())
                    return c;
            }
            return sendFINDResponse(pc, id, classe, nullptr, STATUS_Success);
        }
        case Modo::Latin1: {
            DcmDataset ds;
            ds.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 100");
            ds.putAndInsertString(DCM_PatientName, "Jos\xe9^Concei\xe7\xe3o");
            ds.putAndInsertString(DCM_PatientID, "P\xc7");
            ds.putAndInsertString(DCM_StudyInstanceUID, "1.2.3.4");
            ds.putAndInsertString(DCM_StudyDescription, "Cr\xe2nio");
            OFCondition c = sendFINDResponse(pc, id, classe, &ds, STATUS_FIND_Pending_MatchesAreContinuing);
            if (c.bad())
                return c;
            return sendFINDResponse(pc, id, classe, nullptr, STATUS_Success);
        }
        default:
            return sendFINDResponse(pc, id, classe, nullptr, STATUS_Success);
        }
    }

    OFCondition responderMove(T_ASC_PresentationContextID pc, Uint16 id, const char* classe)
    {
        switch (dono->modo) {
        case Modo::Status:
            return sendMOVEResponse(pc, id, classe, nullptr, static_cast<Uint16>(dono->status), nullptr, 0, 0,
                                    static_cast<Uint16>(dono->falhas), 0);
        case Modo::PendenteSemFim:
            while (esperar(dono->intervaloMs)) {
                OFCondition c = sendMOVEResponse(pc, id, classe, nullptr, STATUS_MOVE_Pending_SubOperationsAreContinuing,
                                                 nullptr, 1, 0, 0, 0);
                if (c.bad())
                    return c;
            }
            return EC_Normal;
        case Modo::MesmoUid: {
            // Pixel values 1, 2, 3 under one UID, then 1 again.
            int enviados = 0;
            for (Uint16 valor : {1, 2, 3, 1})
                enviados += enviarInstancia(estudoPedido, "1.2.826.0.1.3680043.99.7.1", valor) ? 1 : 0;
            return sendMOVEResponse(pc, id, classe, nullptr, enviados == 4 ? STATUS_Success : STATUS_MOVE_Failed_UnableToProcess,
                                    nullptr, 0, Uint16(enviados), Uint16(4 - enviados), 0);
        }
        case Modo::OutroEstudo: {
            const bool enviado = enviarOutroEstudo();
            return sendMOVEResponse(pc, id, classe, nullptr,
                                    enviado ? STATUS_Success : STATUS_MOVE_Failed_UnableToProcess, nullptr, 0,
                                    enviado ? 1 : 0, enviado ? 0 : 1, 0);
        }
        default:
            return sendMOVEResponse(pc, id, classe, nullptr, STATUS_Success);
        }
    }

    // One secondary-capture instance of a study nobody asked for, stored at the destination.
    bool enviarOutroEstudo()
    {
        char uid[100];
        return enviarInstancia("1.2.826.0.1.3680043.99.1", dcmGenerateUniqueIdentifier(uid), 7);
    }

    // One secondary-capture instance (one pixel of `pixel`) of `estudo` under `sop`, stored at
    // the destination.
    bool enviarInstancia(const std::string& estudo, const char* sop, Uint16 pixel)
    {
        DcmSCU scu;
        scu.setAETitle(dono->aeTitle.toLatin1().constData());
        scu.setPeerHostName("127.0.0.1");
        scu.setPeerPort(static_cast<Uint16>(dono->portaDestino));
        scu.setPeerAETitle(dono->aeDestino.toLatin1().constData());
        scu.setACSETimeout(5);
        scu.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        scu.setDIMSETimeout(5);
        OFList<OFString> ts;
        ts.push_back(UID_LittleEndianExplicitTransferSyntax);
        scu.addPresentationContext(UID_SecondaryCaptureImageStorage, ts);
        if (scu.initNetwork().bad() || scu.negotiateAssociation().bad())
            return false;
        DcmDataset ds;
        ds.putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
        ds.putAndInsertString(DCM_SOPInstanceUID, sop);
        ds.putAndInsertString(DCM_StudyInstanceUID, estudo.c_str());
        ds.putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.99.2");
        ds.putAndInsertString(DCM_PatientName, "OUTRO^PACIENTE");
        ds.putAndInsertUint16(DCM_Rows, 1);
        ds.putAndInsertUint16(DCM_Columns, 1);
        ds.putAndInsertUint16(DCM_SamplesPerPixel, 1);
        ds.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        ds.putAndInsertUint16(DCM_BitsAllocated, 16);
        ds.putAndInsertUint16(DCM_BitsStored, 16);
        ds.putAndInsertUint16(DCM_HighBit, 15);
        ds.putAndInsertUint16(DCM_PixelRepresentation, 0);
        ds.putAndInsertUint16Array(DCM_PixelData, &pixel, 1);
        const T_ASC_PresentationContextID pc = scu.findPresentationContextID(UID_SecondaryCaptureImageStorage, "");
        Uint16 resposta = 0;
        const bool ok = pc != 0 && scu.sendSTORERequest(pc, "", &ds, resposta).good();
        scu.releaseAssociation();
        return ok;
    }

    static void* executar(void* p)
    {
        static_cast<Servidor*>(p)->acceptAssociations();
        return nullptr;
    }
};

PacsHostilTeste::PacsHostilTeste(Modo modo, const QString& aeDestino, int portaDestino)
    : modo(modo), aeDestino(aeDestino), portaDestino(portaDestino), servidor(new Servidor)
{
    servidor->dono = this;
}

PacsHostilTeste::~PacsHostilTeste()
{
    servidor->parar = true;
    if (servidor->rodando)
        pthread_join(servidor->linha, nullptr);
}

int PacsHostilTeste::associacoesRecebidas() const
{
    return servidor->associacoes.load();
}

bool PacsHostilTeste::iniciar()
{
    porta = ServidorPacsTeste::portaLivre();
    Servidor& s = *servidor;
    s.setAETitle(aeTitle.toLatin1().constData());
    s.setPort(static_cast<Uint16>(porta));
    s.setConnectionBlockingMode(DUL_NOBLOCK);
    s.setConnectionTimeout(1);
    s.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    s.setDIMSETimeout(5);
    s.setRespondWithCalledAETitle(OFTrue);
    OFList<OFString> ts;
    ts.push_back(UID_LittleEndianExplicitTransferSyntax);
    ts.push_back(UID_LittleEndianImplicitTransferSyntax);
    for (const char* modelo : {UID_FINDPatientRootQueryRetrieveInformationModel, UID_FINDStudyRootQueryRetrieveInformationModel,
                               UID_MOVEPatientRootQueryRetrieveInformationModel, UID_MOVEStudyRootQueryRetrieveInformationModel,
                               UID_VerificationSOPClass})
        s.addPresentationContext(modelo, ts);
    if (s.openListenPort().bad()) {
        erro = QStringLiteral("cannot listen on %1").arg(porta);
        return false;
    }
    // Writing and freeing a reply nested thousands of levels deep recurses as deep.
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    pthread_attr_setstacksize(&atributos, size_t(512) << 20);
    s.rodando = pthread_create(&s.linha, &atributos, &Servidor::executar, &s) == 0;
    pthread_attr_destroy(&atributos);
    if (!s.rodando)
        erro = QStringLiteral("no thread");
    return s.rodando;
}
