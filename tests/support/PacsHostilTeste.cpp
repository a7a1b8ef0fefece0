/*
 * Runs a DcmSCP on a thread of its own and answers C-FIND and C-MOVE requests by the script that
 * modo selects. iniciar opens the port and starts the thread; from there each command passes
 * through handleIncomingCommand, which reads the request's data set and hands over to
 * responderFind or responderMove. The C-MOVE modes that deliver something store it at the
 * destination on separate associations first, and only then send the final response with the
 * counts. The server thread reads the settings of the owning object without a lock, so they must
 * be set before iniciar. Destruction raises parar and joins the thread.
 */
#include "PacsHostilTeste.h"

#include "ServidorPacsTeste.h"

#include <QTcpSocket>
#include <QThread>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/assoc.h>
#include <dcmtk/dcmnet/dimse.h>
#include <dcmtk/dcmnet/dul.h>
#include <dcmtk/dcmnet/scp.h>
#include <dcmtk/dcmnet/scu.h>

#include <atomic>
#include <cstring>
#include <string>
#include <chrono>
#include <pthread.h>
#include <thread>
#include <vector>

// The state of the server thread. While it runs, the owner's thread communicates through the two
// atomics, parar and associacoes; the remaining fields have no protection and belong to one side
// or the other.
struct PacsHostilTeste::Servidor : public DcmSCP
{
    // Not owned. It stays valid for the whole life of the thread because the owner's destructor
    // joins before its members are destroyed.
    PacsHostilTeste* dono = nullptr;
    std::atomic<bool> parar{false};
    // Holds a thread only when rodando is true. A plain pthread is used because std::thread offers
    // no way to choose the stack size.
    pthread_t linha{};
    bool rodando = false;

    std::atomic<int> associacoes{0};
    // Written by handleIncomingCommand just before it calls responderMove, which stores its
    // instances under this study.
    std::string estudoPedido;   // the study the last C-MOVE asked for

    // DcmSCP asks this each time its wait for a connection runs out. With the one-second timeout
    // set in iniciar, an idle server notices parar within about a second.
    OFBool stopAfterConnectionTimeout() override { return parar.load(); }

    // The count goes up before the base class looks at the request, so an association that is
    // refused afterwards is counted too.
    void notifyAssociationRequest(const T_ASC_Parameters& params, DcmSCPActionType& acao) override
    {
        ++associacoes;
        DcmSCP::notifyAssociationRequest(params, acao);
    }
    // Asked when an association ends, so a stop raised during it takes effect without waiting for
    // another connection or timeout.
    OFBool stopAfterCurrentAssociation() override { return parar.load(); }

    // Waits `ms` unless the server is stopping; false when it is.
    bool esperar(int ms)
    {
        // Sleeps in slices of 50 ms so that a stop is noticed quickly even in a long wait. The
        // division drops the remainder: 2000 gives 40 slices, 120 gives two (100 ms), and less
        // than 50 gives none.
        for (int i = 0; i < ms / 50; ++i) {
            if (parar.load())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The flag may have been raised during the last slice, after its check.
        return !parar.load();
    }

    // Receives the data set that follows the command before any answer is sent; left unread, it
    // would be taken for the next message on the association. A bad condition returned from here
    // makes DcmSCP end the association.
    OFCondition handleIncomingCommand(T_DIMSE_Message* msg, const DcmPresentationContextInfo& info) override
    {
        const T_ASC_PresentationContextID pc = info.presentationContextID;
        if (msg->CommandField == DIMSE_C_FIND_RQ) {
            T_DIMSE_C_FindRQ& rq = msg->msg.CFindRQ;
            DcmDataset* chaves = nullptr;
            OFCondition c = receiveFINDRequest(rq, pc, chaves);
            // The identifier is allocated by the receive call and owned here. It is freed before
            // the result is checked so that the failing path frees it too; the answers do not
            // depend on the search keys.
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
            // The study is kept in a member because the data set it comes from is deleted on the
            // next line.
            if (chaves && chaves->findAndGetOFString(DCM_StudyInstanceUID, estudo).good())
                estudoPedido = estudo.c_str();
            delete chaves;
            if (c.bad())
                return c;
            return responderMove(pc, rq.MessageID, rq.AffectedSOPClassUID);
        }
        // Everything else goes to the base class, which answers the C-ECHO of the Verification
        // context that iniciar offers.
        return DcmSCP::handleIncomingCommand(msg, info);
    }

    // Each match travels in a pending response with a data set, and the final response carries a
    // status and no data set. The first failed send is returned at once, since the association is
    // then of no more use.
    OFCondition responderFind(T_ASC_PresentationContextID pc, Uint16 id, const char* classe)
    {
        switch (dono->modo) {
        case Modo::Profundo: {
            DcmDataset ds;
            ds.putAndInsertString(DCM_PatientName, "FUNDO");
            // Walks downwards, adding one sequence with one item to the item made before. A depth
            // of 3 gives data set, sequence, item, sequence, item, sequence, item, the last one
            // empty. append and insert hand ownership to the parent, so destroying ds frees the
            // whole chain, recursing once per level; this is why the thread needs its large stack.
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
            // This DCMTK variable is global to the process, so other associations sending at the
            // same moment see the change too. It is put back right after the send and before the
            // result is checked, so that the early return cannot leave it altered.
            g_dimse_send_sequenceType_encoding = EET_UndefinedLength;
            OFCondition c = sendFINDResponse(pc, id, classe, &ds, STATUS_FIND_Pending_MatchesAreContinuing);
            g_dimse_send_sequenceType_encoding = antes;
            if (c.bad())
                return c;
            return sendFINDResponse(pc, id, classe, nullptr, STATUS_Success);
        }
        case Modo::Status:
            // The value goes out as the 16-bit status of the only response, so a failure code
            // reaches the client without any match before it.
            return sendFINDResponse(pc, id, classe, nullptr, static_cast<Uint16>(dono->status));
        case Modo::PendenteSemFim: {
            DcmDataset ds;
            ds.putAndInsertString(DCM_PatientName, "LENTO");
            // The wait comes before each send, so the client hears nothing for the first interval
            // either. The loop ends when the server is stopping or when a send fails, for instance
            // because the client has gone.
            while (esperar(dono->intervaloMs)) {
                OFCondition c = sendFINDResponse(pc, id, classe, &ds, STATUS_FIND_Pending_MatchesAreContinuing);
                if (c.bad())
                    return c;
            }
            // Reached only when parar is set: the request ends here without a final response, and
            // stopAfterCurrentAssociation then lets the server finish.
            return EC_Normal;
        }
        case Modo::MuitosResultados: {
            // parar is checked for each match so that destroying the object does not have to wait
            // for all the results. A run cut short this way still ends with the success response
            // below.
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
            // Written as byte escapes so that the value does not depend on the encoding of this
            // source file. In ISO 8859-1 the bytes e9, e7 and e3 are é, ç and ã; taken as UTF-8
            // they would be invalid, so a client has to honour the character set declared above.
            ds.putAndInsertString(DCM_PatientName, "Jos\xe9^Concei\xe7\xe3o");
            ds.putAndInsertString(DCM_PatientID, "P\xc7");
            ds.putAndInsertString(DCM_StudyInstanceUID, "1.2.3.4");
            ds.putAndInsertString(DCM_StudyDescription, "Cr\xe2nio");
            OFCondition c = sendFINDResponse(pc, id, classe, &ds, STATUS_FIND_Pending_MatchesAreContinuing);
            if (c.bad())
                return c;
            return sendFINDResponse(pc, id, classe, nullptr, STATUS_Success);
        }
        // The match itself is well formed, with a valid study UID that the client can go on to
        // retrieve; the irregular UIDs appear in the C-MOVE of this mode.
        case Modo::UidsForaDaNorma: {
            DcmDataset ds;
            ds.putAndInsertString(DCM_PatientName, "FORA^NORMA");
            ds.putAndInsertString(DCM_PatientID, "777");
            ds.putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.99.9");
            ds.putAndInsertString(DCM_StudyDate, "20260102");
            ds.putAndInsertString(DCM_StudyDescription, "CBCT");
            OFCondition c = sendFINDResponse(pc, id, classe, &ds, STATUS_FIND_Pending_MatchesAreContinuing);
            if (c.bad())
                return c;
            return sendFINDResponse(pc, id, classe, nullptr, STATUS_Success);
        }
        // The modes that concern C-MOVE alone land here and report an empty result.
        default:
            return sendFINDResponse(pc, id, classe, nullptr, STATUS_Success);
        }
    }

    // The four numbers that end a response are the remaining, completed, failed and warning
    // sub-operations, in that order. Instances are stored while the client waits for its answer,
    // so the counts in the final response reflect sends that have already finished.
    OFCondition responderMove(T_ASC_PresentationContextID pc, Uint16 id, const char* classe)
    {
        switch (dono->modo) {
        case Modo::Status:
            // The failed count is sent as given in falhas, whatever the status says, so a test can
            // pair a status with a count that does not match it.
            return sendMOVEResponse(pc, id, classe, nullptr, static_cast<Uint16>(dono->status), nullptr, 0, 0,
                                    static_cast<Uint16>(dono->falhas), 0);
        case Modo::PendenteSemFim:
            while (esperar(dono->intervaloMs)) {
                // Reports one operation remaining and none completed each time, so the client sees
                // signs of life but no progress.
                OFCondition c = sendMOVEResponse(pc, id, classe, nullptr, STATUS_MOVE_Pending_SubOperationsAreContinuing,
                                                 nullptr, 1, 0, 0, 0);
                if (c.bad())
                    return c;
            }
            return EC_Normal;
        case Modo::MesmoUid: {
            // Pixel values 1, 2, 3 under one UID, then 1 again.
            int enviados = 0;
            // The instances go out one after the other, each on an association of its own, so they
            // arrive in this order and the last repeats the pixel of the first. If one of the four
            // sends fails, the response carries the failure status with 3 completed and 1 failed.
            for (Uint16 valor : {1, 2, 3, 1})
                enviados += enviarInstancia(estudoPedido, "1.2.826.0.1.3680043.99.7.1", valor) ? 1 : 0;
            return sendMOVEResponse(pc, id, classe, nullptr, enviados == 4 ? STATUS_Success : STATUS_MOVE_Failed_UnableToProcess,
                                    nullptr, 0, Uint16(enviados), Uint16(4 - enviados), 0);
        }
        case Modo::OutroEstudo: {
            // estudoPedido is ignored here: the destination receives a study other than the one
            // the client named, and yet the response reports success.
            const bool enviado = enviarOutroEstudo();
            return sendMOVEResponse(pc, id, classe, nullptr,
                                    enviado ? STATUS_Success : STATUS_MOVE_Failed_UnableToProcess, nullptr, 0,
                                    enviado ? 1 : 0, enviado ? 0 : 1, 0);
        }
        case Modo::UidsForaDaNorma: {
            int aceitos = 0;
            // The valid instances get a fresh UID each and their index as pixel value, so with
            // validas at 3 the pixels are 0, 1 and 2.
            for (int i = 0; i < dono->validas; ++i) {
                char uid[100];
                aceitos += enviarInstancia(estudoPedido, dcmGenerateUniqueIdentifier(uid), Uint16(i)) ? 1 : 0;
            }
            // The two irregular UIDs: an empty one, and one of 401 characters (the 4 of the prefix
            // plus 397 sevens), where DICOM allows 64. They go through enviarComandoProprio
            // because enviarInstancia sends by way of DcmSCU.
            for (const std::string& sop : {std::string(), "1.2." + std::string(397, '7')})
                aceitos += enviarComandoProprio(estudoPedido, sop) ? 1 : 0;
            // With validas at 3 the total is 5. If the destination refuses both irregular ones,
            // the client gets the warning status with 3 completed and 2 failed.
            const int total = dono->validas + 2;
            return sendMOVEResponse(pc, id, classe, nullptr,
                                    aceitos == total ? STATUS_Success : STATUS_MOVE_Warning_SubOperationsCompleteOneOrMoreFailures,
                                    nullptr, 0, Uint16(aceitos), Uint16(total - aceitos), 0);
        }
        default:
            return sendMOVEResponse(pc, id, classe, nullptr, STATUS_Success);
        }
    }

    // `ds` encoded in implicit VR little endian, group lengths recalculated.
    static std::string codificar(DcmDataset& ds)
    {
        std::string bytes;
        std::vector<char> buf(1 << 16);
        DcmOutputBufferStream saida(buf.data(), offile_off_t(buf.size()));
        // Resets the write state of the data set; the loop below depends on it, because each write
        // resumes where the one before stopped.
        ds.transferInit();
        OFCondition c;
        do {
            // A write that fills the 64 KiB buffer returns EC_StreamNotifyClient. The buffer is
            // then emptied into bytes and the write called again, until it ends with success or a
            // real error.
            c = ds.write(saida, EXS_LittleEndianImplicit, EET_ExplicitLength, nullptr, EGL_recalcGL);
            void* p = nullptr;
            offile_off_t n = 0;
            saida.flushBuffer(p, n);
            bytes.append(static_cast<const char*>(p), size_t(n));
        } while (c == EC_StreamNotifyClient);
        ds.transferEnd();
        // An empty string stands for failure, and the caller checks for it before sending.
        return c.good() ? bytes : std::string();
    }

    // One PDV of `bytes` (a whole command or data set, small enough for one PDU).
    static OFCondition enviarPdv(T_ASC_Association* assoc, T_ASC_PresentationContextID pc, DUL_DATAPDV tipo,
                                 std::string& bytes)
    {
        DUL_PDV pdv;
        // The whole content goes as a single fragment marked as the last, so the receiver expects
        // nothing more of this kind. bytes must outlive the call, as the PDV only points into it.
        pdv.fragmentLength = bytes.size();
        pdv.presentationContextID = pc;
        pdv.pdvType = tipo;
        pdv.lastPDV = OFTrue;
        pdv.data = &bytes[0];
        DUL_PDVLIST lista;
        // Clears the other fields of the list, which would otherwise hold whatever was on the
        // stack.
        std::memset(&lista, 0, sizeof lista);
        lista.count = 1;
        lista.pdv = &pdv;
        return DUL_WritePDVs(&assoc->DULassociation, &lista);
    }

    // A C-STORE of one secondary-capture instance of `estudo` whose command set is written
    // here, with `sop` as its Affected SOP Instance UID whatever it is (an empty one, one of
    // 401 characters), then the data set; true when the destination answered success.
    bool enviarComandoProprio(const std::string& estudo, const std::string& sop)
    {
        T_ASC_Network* rede = nullptr;
        if (ASC_initializeNetwork(NET_REQUESTOR, 0, 5, &rede).bad())
            return false;
        T_ASC_Parameters* parametros = nullptr;
        // From here on parametros has to be released on each path, either through the association
        // or directly; see the end of the method.
        ASC_createAssociationParameters(&parametros, ASC_DEFAULTMAXPDU);
        ASC_setAPTitles(parametros, dono->aeTitle.toLatin1().constData(), dono->aeDestino.toLatin1().constData(), nullptr);
        const std::string endereco = "127.0.0.1:" + std::to_string(dono->portaDestino);
        ASC_setPresentationAddresses(parametros, "localhost", endereco.c_str());
        // Implicit VR little endian is the only syntax offered because codificar writes nothing
        // else: once the context is accepted, the encoded bytes match what was negotiated. DICOM
        // prescribes the same encoding for command sets, so one encoder serves both.
        const char* sintaxes[] = {UID_LittleEndianImplicitTransferSyntax};
        ASC_addPresentationContext(parametros, 1, UID_SecondaryCaptureImageStorage, sintaxes, 1);
        T_ASC_Association* assoc = nullptr;
        bool aceito = false;
        if (ASC_requestAssociation(rede, parametros, &assoc, nullptr, nullptr, DUL_BLOCK, 5).good()) {
            const T_ASC_PresentationContextID pc =
                ASC_findAcceptedPresentationContextID(assoc, UID_SecondaryCaptureImageStorage);
            DcmDataset comando;
            // The element has to exist for its value to be recalculated; codificar replaces the 0
            // with the real length of the group.
            comando.putAndInsertUint32(DCM_CommandGroupLength, 0);
            comando.putAndInsertString(DCM_AffectedSOPClassUID, UID_SecondaryCaptureImageStorage);
            comando.putAndInsertUint16(DCM_CommandField, DIMSE_C_STORE_RQ);
            comando.putAndInsertUint16(DCM_MessageID, 1);
            comando.putAndInsertUint16(DCM_Priority, 0);
            comando.putAndInsertUint16(DCM_CommandDataSetType, 0x0001);   // a data set follows
            comando.putAndInsertString(DCM_AffectedSOPInstanceUID, sop.c_str());
            DcmDataset dados;
            dados.putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
            // The data set repeats the UID of the command, so the two agree and the irregular
            // value itself is what the destination has to deal with.
            dados.putAndInsertString(DCM_SOPInstanceUID, sop.c_str());
            dados.putAndInsertString(DCM_StudyInstanceUID, estudo.c_str());
            dados.putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.99.2");
            dados.putAndInsertString(DCM_PatientName, "FORA^NORMA");
            dados.putAndInsertUint16(DCM_Rows, 1);
            dados.putAndInsertUint16(DCM_Columns, 1);
            dados.putAndInsertUint16(DCM_SamplesPerPixel, 1);
            dados.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
            dados.putAndInsertUint16(DCM_BitsAllocated, 16);
            dados.putAndInsertUint16(DCM_BitsStored, 16);
            dados.putAndInsertUint16(DCM_HighBit, 15);
            dados.putAndInsertUint16(DCM_PixelRepresentation, 0);
            const Uint16 pixel = 9;
            dados.putAndInsertUint16Array(DCM_PixelData, &pixel, 1);
            std::string bytesComando = codificar(comando), bytesDados = codificar(dados);
            // A context ID of 0 means that the destination did not accept the storage class. The
            // command must go out before the data set, since the receiver learns from it that a
            // data set follows.
            if (pc != 0 && !bytesComando.empty() && !bytesDados.empty() &&
                enviarPdv(assoc, pc, DUL_COMMANDPDV, bytesComando).good() &&
                enviarPdv(assoc, pc, DUL_DATASETPDV, bytesDados).good()) {
                T_ASC_PresentationContextID pcr = pc;
                T_DIMSE_Message resposta;
                DcmDataset* detalhe = nullptr;
                // Waits at most 5 seconds for the answer. It counts as accepted only when the
                // message is a C-STORE response and its status is success; a warning status counts
                // as refused.
                aceito = DIMSE_receiveCommand(assoc, DIMSE_NONBLOCKING, 5, &pcr, &resposta, &detalhe).good() &&
                         resposta.CommandField == DIMSE_C_STORE_RSP &&
                         resposta.msg.CStoreRSP.DimseStatus == STATUS_Success;
                // The optional status detail is allocated by the receive call and belongs to the
                // caller.
                delete detalhe;
            }
            // An orderly release is tried first, even after a failed send; if the peer no longer
            // answers properly, the association is aborted.
            if (ASC_releaseAssociation(assoc).bad())
                ASC_abortAssociation(assoc);
        }
        // Once an association exists it owns the parameters, and destroying it frees them as well.
        // They are freed directly only when the request produced no association; doing both would
        // free them twice.
        if (assoc)
            ASC_destroyAssociation(&assoc);
        else
            ASC_destroyAssociationParameters(&parametros);
        ASC_dropNetwork(&rede);
        return aceito;
    }

    // One secondary-capture instance of a study nobody asked for, stored at the destination.
    bool enviarOutroEstudo()
    {
        // A newly generated instance UID on each call, so that repeated retrievals deliver
        // distinct instances of the same foreign study.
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
        // Returning early is enough here, as the destructor of DcmSCU drops the network and any
        // association.
        if (scu.initNetwork().bad() || scu.negotiateAssociation().bad())
            return false;
        DcmDataset ds;
        ds.putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
        ds.putAndInsertString(DCM_SOPInstanceUID, sop);
        ds.putAndInsertString(DCM_StudyInstanceUID, estudo.c_str());
        ds.putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.99.2");
        ds.putAndInsertString(DCM_PatientName, "OUTRO^PACIENTE");
        // One row, one column and one 16-bit sample make the pixel data exactly one Uint16, which
        // is why the array below has length 1. The high bit is the stored bits minus one.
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

    // Static because pthread_create takes a plain function. acceptAssociations blocks until one of
    // the stop methods returns true or the server fails.
    static void* executar(void* p)
    {
        static_cast<Servidor*>(p)->acceptAssociations();
        return nullptr;
    }
};

// Nothing touches the network until iniciar. The server keeps a pointer to this object, so the
// object must stay at its address; the unique_ptr member already rules out copies.
PacsHostilTeste::PacsHostilTeste(Modo modo, const QString& aeDestino, int portaDestino)
    : modo(modo), aeDestino(aeDestino), portaDestino(portaDestino), servidor(new Servidor)
{
    servidor->dono = this;
}

PacsHostilTeste::~PacsHostilTeste()
{
    // The flag must be raised before the join, or the join would wait for a server that has no
    // reason to stop. The join must finish before the members go, because the thread uses both the
    // server and this object.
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
    // Without blocking, the wait for a connection returns every second and gives
    // stopAfterConnectionTimeout its chance; a blocking wait would hold up the destructor until
    // somebody connected.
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
    // The port is opened on the calling thread, so a failure can be reported through erro, and
    // once iniciar returns true a client can connect even if the new thread has not run yet.
    if (s.openListenPort().bad()) {
        erro = QStringLiteral("cannot listen on %1").arg(porta);
        return false;
    }
    // Writing and freeing a reply nested thousands of levels deep recurses as deep.
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    // 512 shifted by 20 is 536,870,912 bytes, or 512 MiB. For the default 20,000 levels this
    // leaves about 26 KB of stack per level.
    pthread_attr_setstacksize(&atributos, size_t(512) << 20);
    // When creation fails, rodando stays false and the destructor skips the join.
    s.rodando = pthread_create(&s.linha, &atributos, &Servidor::executar, &s) == 0;
    pthread_attr_destroy(&atributos);
    if (!s.rodando)
        erro = QStringLiteral("no thread");
    return s.rodando;
}
