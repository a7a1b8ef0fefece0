#include "Pacs.h"

#include "ArquivosVolume.h"
#include "CParametros.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcspchrs.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dcmtrans.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/dcmnet/dstorscp.h>
#include <dcmtk/dcmnet/scu.h>
#include <dcmtk/oflog/oflog.h>
#include <dcmtk/oflog/spi/logevent.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------
// What the job asks of the child process: plain bytes, made before the fork.

enum class OperacaoPacs { Consulta, MoverEstudos, MoverPaciente };

struct PedidoPacs
{
    OperacaoPacs operacao = OperacaoPacs::Consulta;
    std::string host, aeChamador, aeChamado;
    int porta = 104, portaLocal = 0;
    std::string nome;                  // the key as typed, UTF-8
    std::vector<std::string> uids;     // studies to move
    std::string pasta;                 // the receiving folder, file-system bytes
    int maxResultados = 1000;
    int tempoConexao = 10;
    int silencioMove = 60;             // seconds a move may go without a response or instance bytes
};
namespace {

using Pedido = PedidoPacs;

// ---------------------------------------------------------------------------------------
// The child's side: a fresh process of this same program (started again, never a bare fork
// of the threaded program, whose locks another thread may hold at the fork) that runs the
// DICOM conversation and writes one line per event into the pipe. Only DCMTK, the C++
// library and system calls are used here: it runs before main. Lines are short (fields are
// cut), so each write is atomic.
//   N <name> <charset>                          a patient-level match
//   E <name> <id> <uid> <date> <desc> <charset> a study-level match
//   L                                           the cap was reached; the query was cancelled
//   M                                           the study lookup ended, the moves start: the
//                                               statuses that follow are the moves'
//   S <status>                                  the final status of one find or move
//   P <remaining> <completed> <failed>          a pending move response
//   R / X                                       an instance received / refused (another study or sender)
//   Q <cause> [<text>]                          an instance refused here, or not read, and why: "semuid"
//                                               (its command's SOP Instance UID is empty), "uid" (missing
//                                               or longer than 64 characters), "comando" (a command that
//                                               could not be read), "incompleta" (its data set did not
//                                               arrive whole)
//   U                                           the instance received was kept apart: its UID came before with other content
//   B                                           bytes of an instance are arriving
//   I                                           the child has started (the PACS's silence counts from here)
//   D <errno> <bytes> <text>                    a received instance could not be written
//   F <text>                                    the conversation failed (association, network)

int gFd = -1;

// When bytes of an instance last arrived on the receiving association (steady clock, ms):
// a move's own association may stay silent meanwhile.
std::atomic<long long> gUltimosBytes{0};

long long agoraMsFilho()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string pct(const std::string& v)
{
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < v.size() && i < 512; ++i) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        if (c <= ' ' || c == '%' || c >= 127) {
            s += '%';
            s += hex[c >> 4];
            s += hex[c & 15];
        } else {
            s += static_cast<char>(c);
        }
    }
    return s.empty() ? std::string("%") : s;   // "%" alone: empty
}

// Writes all of `s` to `fd`; false when the descriptor refuses it.
bool escreverTudo(int fd, const std::string& s)
{
    size_t feito = 0;
    while (feito < s.size()) {
        const ssize_t n = ::write(fd, s.data() + feito, s.size() - feito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += size_t(n);
    }
    return true;
}

void emitir(const std::string& linha)
{
    if (!escreverTudo(gFd, linha + '\n'))
        _exit(3);   // the job is gone
}

std::string bruto(DcmItem* ds, const DcmTagKey& tag)
{
    OFString v;
    if (ds && ds->findAndGetOFStringArray(tag, v).good())
        return std::string(v.c_str(), v.length());
    return {};
}

OFList<OFString> sintaxesTransferencia()
{
    OFList<OFString> ts;
    ts.push_back(UID_LittleEndianExplicitTransferSyntax);
    ts.push_back(UID_LittleEndianImplicitTransferSyntax);
    return ts;
}

class ScuFilho : public DcmSCU
{
public:
    ScuFilho(const Pedido& p) : pedido(p)
    {
        setAETitle(p.aeChamador.c_str());
        setPeerHostName(p.host.c_str());
        setPeerPort(static_cast<Uint16>(p.porta));
        setPeerAETitle(p.aeChamado.c_str());
        setDIMSEBlockingMode(DIMSE_BLOCKING);   // the job's deadline ends a silent peer
        setACSETimeout(static_cast<Uint32>(p.tempoConexao));
        setConnectionTimeout(p.tempoConexao);
        setMaxReceivePDULength(ASC_DEFAULTMAXPDU);
        setProgressNotificationMode(OFFalse);
    }

    bool abrir(const char* modelo, T_ASC_PresentationContextID& pc)
    {
        addPresentationContext(modelo, sintaxesTransferencia());
        OFCondition r = initNetwork();
        if (r.good())
            r = negotiateAssociation();
        if (r.bad()) {
            emitir("F\tassociation\t" + pct(r.text()));
            return false;
        }
        pc = findPresentationContextID(modelo, "");
        if (pc == 0) {
            emitir("F\tmodel\t" + pct(modelo));
            return false;
        }
        return true;
    }

    // A C-MOVE whose responses are awaited in short non-blocking waits: while no response
    // comes, the association stays open as long as bytes of an instance keep arriving on
    // the receiving one (a large instance on a slow link may take minutes); silence on both
    // for pedido.silencioMove seconds ends it.
    OFCondition moverVivo(T_ASC_PresentationContextID pc, const char* destino, DcmDataset* chaves)
    {
        T_DIMSE_Message msg;
        std::memset(&msg, 0, sizeof msg);
        msg.CommandField = DIMSE_C_MOVE_RQ;
        T_DIMSE_C_MoveRQ& req = msg.msg.CMoveRQ;
        req.MessageID = ++idMensagem;
        req.DataSetType = DIMSE_DATASET_PRESENT;
        req.Priority = DIMSE_PRIORITY_MEDIUM;
        OFString abstrata, sintaxe;
        findPresentationContext(pc, abstrata, sintaxe);
        OFStandard::strlcpy(req.AffectedSOPClassUID, abstrata.c_str(), sizeof req.AffectedSOPClassUID);
        OFStandard::strlcpy(req.MoveDestination, destino, sizeof req.MoveDestination);
        OFCondition c = sendDIMSEMessage(pc, &msg, chaves);
        if (c.bad())
            return c;
        long long ultimaResposta = agoraMsFilho();
        OFBool continuar = OFTrue;
        while (continuar) {
            T_DIMSE_Message rsp;
            DcmDataset* detalhe = nullptr;
            T_ASC_PresentationContextID pcr = pc;
            c = receiveDIMSECommand(&pcr, &rsp, &detalhe, nullptr, 1);
            if (c == DIMSE_NODATAAVAILABLE) {
                const long long ultima = std::max(ultimaResposta, gUltimosBytes.load());
                if (agoraMsFilho() - ultima > 1000LL * pedido.silencioMove)
                    return makeOFCondition(OFM_dcmnet, 1001, OF_error, "no move response and no instance bytes in time");
                continue;
            }
            if (c.bad()) {
                delete detalhe;
                return c;
            }
            ultimaResposta = agoraMsFilho();
            if (rsp.CommandField != DIMSE_C_MOVE_RSP) {
                delete detalhe;
                return makeOFCondition(OFM_dcmnet, 1002, OF_error, "unexpected response to a move");
            }
            RetrieveResponse resposta;
            const T_DIMSE_C_MoveRSP& m = rsp.msg.CMoveRSP;
            resposta.m_affectedSOPClassUID = m.AffectedSOPClassUID;
            resposta.m_messageIDRespondedTo = m.MessageIDBeingRespondedTo;
            resposta.m_status = m.DimseStatus;
            resposta.m_numberOfRemainingSubops = m.NumberOfRemainingSubOperations;
            resposta.m_numberOfCompletedSubops = m.NumberOfCompletedSubOperations;
            resposta.m_numberOfFailedSubops = m.NumberOfFailedSubOperations;
            resposta.m_numberOfWarningSubops = m.NumberOfWarningSubOperations;
            resposta.m_statusDetail = detalhe;
            if (m.DataSetType == DIMSE_DATASET_PRESENT) {
                DcmDataset* dados = nullptr;
                c = receiveDIMSEDataset(&pcr, &dados);
                if (c.bad())
                    return c;
                resposta.m_dataset = dados;
            }
            c = handleMOVEResponse(pcr, &resposta, continuar);
            if (c.bad())
                return c;
        }
        return EC_Normal;
    }

    // Matches as they come; the status of the final response decides the outcome.
    OFCondition handleFINDResponse(const T_ASC_PresentationContextID presID, QRResponse* resp,
                                   OFBool& waitForNextResponse) override
    {
        waitForNextResponse = OFFalse;
        if (!resp)
            return EC_IllegalParameter;
        const Uint16 s = resp->m_status;
        if (s == STATUS_FIND_Pending_MatchesAreContinuing || s == STATUS_FIND_Pending_WarningUnsupportedOptionalKeys) {
            if (resp->m_dataset) {
                if (++matches > pedido.maxResultados) {
                    emitir("L");
                    sendCANCELRequest(presID);
                    limite = true;
                    return EC_Normal;   // stop reading: a peer that ignores the cancel is not waited for
                }
                DcmDataset* ds = resp->m_dataset;
                const std::string conjunto = pct(bruto(ds, DCM_SpecificCharacterSet));
                if (nivelEstudo)
                    emitir("E\t" + pct(bruto(ds, DCM_PatientName)) + '\t' + pct(bruto(ds, DCM_PatientID)) + '\t' +
                           pct(bruto(ds, DCM_StudyInstanceUID)) + '\t' + pct(bruto(ds, DCM_StudyDate)) + '\t' +
                           pct(bruto(ds, DCM_StudyDescription)) + '\t' + conjunto);
                else
                    emitir("N\t" + pct(bruto(ds, DCM_PatientName)) + '\t' + conjunto);
            }
            waitForNextResponse = OFTrue;
            return EC_Normal;
        }
        emitir("S\t" + std::to_string(s));
        return EC_Normal;
    }

    OFCondition handleMOVEResponse(const T_ASC_PresentationContextID, RetrieveResponse* resp,
                                   OFBool& waitForNextResponse) override
    {
        waitForNextResponse = OFFalse;
        if (!resp)
            return EC_IllegalParameter;
        if (resp->m_status == STATUS_MOVE_Pending_SubOperationsAreContinuing) {
            emitir("P\t" + std::to_string(resp->m_numberOfRemainingSubops) + '\t' +
                   std::to_string(resp->m_numberOfCompletedSubops) + '\t' +
                   std::to_string(resp->m_numberOfFailedSubops));
            waitForNextResponse = OFTrue;
            return EC_Normal;
        }
        emitir("P\t0\t" + std::to_string(resp->m_numberOfCompletedSubops) + '\t' +
               std::to_string(resp->m_numberOfFailedSubops));
        emitir("S\t" + std::to_string(resp->m_status));
        return EC_Normal;
    }

    const Pedido& pedido;
    Uint16 idMensagem = 0;
    int matches = 0;
    bool limite = false;
    bool nivelEstudo = false;
};

// One C-FIND; false when the conversation failed (already reported).
bool buscar(const Pedido& p, const char* modelo, DcmDataset& chaves, bool nivelEstudo)
{
    ScuFilho scu(p);
    scu.nivelEstudo = nivelEstudo;
    T_ASC_PresentationContextID pc = 0;
    if (!scu.abrir(modelo, pc))
        return false;
    OFCondition c = scu.sendFINDRequest(pc, &chaves, nullptr);
    if (scu.limite) {
        scu.abortAssociation();
        return true;
    }
    if (c.bad()) {
        emitir("F\tfind\t" + pct(c.text()));
        scu.abortAssociation();
        return false;
    }
    scu.releaseAssociation();
    return true;
}

void chavesNome(DcmDataset& chaves, const char* nivel, const std::string& nome)
{
    chaves.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, nivel);
    chaves.putAndInsertOFStringArray(DCM_PatientName, nome.c_str());
    for (unsigned char c : nome)
        if (c > 127) {
            chaves.putAndInsertOFStringArray(DCM_SpecificCharacterSet, "ISO_IR 192");
            break;
        }
}

// A received instance is written as ".<name>.recebendo" (hidden: the folder's readers list
// no hidden file) and renamed to "<name>.dcm" once whole, so a retrieve that ends while it
// writes leaves no partial file under a final name.
const char* const SUFIXO_RECEBENDO = ".recebendo";

// Removes the partial instances an ended retrieve left in `pasta`: regular files named as
// this receiver names them, nothing else.
void removerRecebendo(const std::string& pasta)
{
    DIR* d = ::opendir(pasta.c_str());
    if (!d)
        return;
    const size_t n = std::strlen(SUFIXO_RECEBENDO);
    while (dirent* e = ::readdir(d)) {
        const std::string nome = e->d_name;
        if (nome.size() <= n + 1 || nome[0] != '.' || nome.compare(nome.size() - n, n, SUFIXO_RECEBENDO) != 0)
            continue;
        const std::string caminho = pasta + '/' + nome;
        struct stat st;
        if (::lstat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(caminho.c_str());
    }
    ::closedir(d);
}

// The file name of an instance: its SOP Instance UID when it is one (a retry replaces the
// same instance instead of adding a copy), else a new UID.
std::string nomeInstancia(const char* sop)
{
    const std::string uid = sop ? sop : "";
    bool valido = !uid.empty() && uid.size() <= 64 && uid.front() != '.' && uid.back() != '.';
    for (char c : uid)
        valido = valido && ((c >= '0' && c <= '9') || c == '.');
    if (valido)
        return uid;
    char novo[100];
    dcmGenerateUniqueIdentifier(novo, SITE_INSTANCE_UID_ROOT);
    return novo;
}

// True when the two files hold the same bytes.
bool mesmoConteudo(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    for (;;) {
        fa.read(ba.data(), std::streamsize(ba.size()));
        fb.read(bb.data(), std::streamsize(bb.size()));
        if (fa.gcount() != fb.gcount() || std::memcmp(ba.data(), bb.data(), size_t(fa.gcount())) != 0)
            return false;
        if (fa.gcount() == 0)
            return true;
    }
}

// Where a received instance named `nome` goes: "<nome>.dcm" when that name is free or holds
// the same bytes (a retry), else the first of "<nome>_2.dcm", "<nome>_3.dcm", ... that is
// free or holds them; `apartado` tells that it is kept apart now: not under the first name,
// and not a retry of an instance kept apart before.
std::string destinoInstancia(const std::string& pasta, const std::string& nome, const std::string& recebido,
                             bool& apartado)
{
    for (int n = 1;; ++n) {
        const std::string caminho = pasta + '/' + nome + (n > 1 ? '_' + std::to_string(n) : std::string()) + ".dcm";
        struct stat st;
        const bool livre = ::lstat(caminho.c_str(), &st) != 0;
        apartado = n > 1 && livre;
        if (livre || (S_ISREG(st.st_mode) && mesmoConteudo(recebido, caminho)))
            return caminho;
    }
}

// The last warning DCMTK's network layer logged: it names the field of a command that the
// layer refuses before any handler of ours sees it.
class AvisosDimse : public dcmtk::log4cplus::Appender
{
public:
    void close() override {}
    std::string tomar()
    {
        std::lock_guard<std::mutex> g(trava);
        std::string v;
        v.swap(ultimo);
        return v;
    }

protected:
    void append(const dcmtk::log4cplus::spi::InternalLoggingEvent& evento) override
    {
        if (evento.getLogLevel() < dcmtk::log4cplus::WARN_LOG_LEVEL)
            return;
        std::lock_guard<std::mutex> g(trava);
        ultimo = evento.getMessage().c_str();
    }

private:
    std::mutex trava;
    std::string ultimo;
};

// Receives the files of the moves into one folder: only from the called peer, only
// instances of the studies asked for. Every instance it refuses or cannot read is told with
// its cause.
class ReceptorMove : public DcmStorageSCP
{
public:
    AvisosDimse* avisos = nullptr;
    std::atomic<bool> parar{false};
    std::set<std::string> estudos;
    std::string aePar;
    std::string pasta;
    std::atomic<bool> semEspaco{false};

protected:
    OFBool stopAfterConnectionTimeout() override { return parar.load(); }
    OFBool stopAfterCurrentAssociation() override { return parar.load(); }
    OFBool checkCallingAETitleAccepted(const OFString& chamador) override
    {
        if (OFString(aePar.c_str()) == chamador)
            return OFTrue;
        emitir("X");
        return OFFalse;
    }
    OFCondition handleIncomingCommand(T_DIMSE_Message* msg, const DcmPresentationContextInfo& info) override
    {
        if (avisos)
            avisos->tomar();
        const bool armazenar = msg && msg->CommandField == DIMSE_C_STORE_RQ;
        lida = false;
        const OFCondition c = DcmStorageSCP::handleIncomingCommand(msg, info);
        // An instance whose data set never reached the check below did not arrive whole.
        if (armazenar && !lida)
            emitir("Q\tincompleta\t" + pct(c.bad() ? c.text() : ""));
        return c;
    }
    // A command the network layer cannot read ends its association before any handler sees
    // it; the layer's condition (and the warning it logged) tells why. An idle association
    // that timed out lost nothing.
    void notifyDIMSEError(const OFCondition& c) override
    {
        DcmStorageSCP::notifyDIMSEError(c);
        if (c.module() != OFM_dcmnet ||
            (c.code() != DIMSEC_PARSEFAILED && c.code() != DIMSEC_BADMESSAGE && c.code() != DIMSEC_BADCOMMANDTYPE &&
             c.code() != DIMSEC_BADDATA && c.code() != DIMSEC_UNEXPECTEDPDVTYPE))
            return;
        const std::string texto = c.text();
        const std::string aviso = avisos ? avisos->tomar() : std::string();
        if (aviso.find("AffectedSOPInstanceUID: bad size") != std::string::npos)
            emitir("Q\tsemuid");   // the parser takes at most 64 characters: the size refused is 0
        else if (texto.find("(0000,1000)") != std::string::npos)
            emitir("Q\tuid");
        else
            emitir("Q\tcomando\t" + pct(aviso.empty() ? texto : texto + " (" + aviso + ")"));
    }
    Uint16 checkAndProcessSTORERequest(const T_DIMSE_C_StoreRQ& pedido, DcmFileFormat& arquivo) override
    {
        lida = true;
        OFString estudo;
        arquivo.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, estudo);
        if (estudos.count(std::string(estudo.c_str())) == 0) {
            emitir("X");
            return STATUS_STORE_Error_CannotUnderstand;
        }
        DcmDataset* ds = arquivo.getDataset();
        if (!ds || ds->isEmpty())
            return STATUS_STORE_Error_CannotUnderstand;
        if (semEspaco)
            return STATUS_STORE_Refused_OutOfResources;
        const std::string nome = nomeInstancia(pedido.AffectedSOPInstanceUID);
        const std::string temporario = pasta + "/." + nome + SUFIXO_RECEBENDO;
        ::unlink(temporario.c_str());
        // A destination that cannot hold the instance is told before a byte is written.
        const unsigned long long tamanho =
            arquivo.calcElementLength(ds->getOriginalXfer(), EET_ExplicitLength);
        struct statvfs vfs;
        if (::statvfs(pasta.c_str(), &vfs) == 0
            && static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize < tamanho) {
            falhaEscrita(ENOSPC, tamanho);
            return STATUS_STORE_Refused_OutOfResources;
        }
        errno = 0;
        const OFCondition gravado = arquivo.saveFile(temporario.c_str(), EXS_Unknown);
        const int erroEscrita = errno;
        if (gravado.bad()) {
            ::unlink(temporario.c_str());
            falhaEscrita(erroEscrita, tamanho);
            return STATUS_STORE_Refused_OutOfResources;
        }
        // A retry of an instance already here replaces it; another instance under the same
        // UID (a peer's fault) is kept apart under the next free name, never over it.
        bool apartado = false;
        const std::string final = destinoInstancia(pasta, nome, temporario, apartado);
        if (::rename(temporario.c_str(), final.c_str()) != 0) {
            const int erroFinal = errno;
            ::unlink(temporario.c_str());
            falhaEscrita(erroFinal, tamanho);
            return STATUS_STORE_Refused_OutOfResources;
        }
        if (apartado)
            emitir("U");
        OFString classe;
        ds->findAndGetOFString(DCM_SOPClassUID, classe);
        notifyInstanceStored(final.c_str(), classe, pedido.AffectedSOPInstanceUID, ds);
        return STATUS_Success;
    }
    // "D <errno> <bytes> <text>": an instance could not be written; the job ends the move.
    void falhaEscrita(int erro, unsigned long long tamanho)
    {
        semEspaco = true;
        emitir("D\t" + std::to_string(erro) + '\t' + std::to_string(tamanho) + '\t' +
               pct(erro ? std::strerror(erro) : "write error"));
    }
    void notifyInstanceStored(const OFString&, const OFString&, const OFString&, DcmDataset*) const override
    {
        emitir("R");
    }
    // A large instance takes long to arrive whole: its bytes arriving are progress too,
    // told at most twice a second.
    void notifyRECEIVEProgress(const unsigned long) override
    {
        gUltimosBytes = agoraMsFilho();
        const auto agora = std::chrono::steady_clock::now();
        if (agora - ultimoAviso < std::chrono::milliseconds(500))
            return;
        ultimoAviso = agora;
        emitir("B");
    }

private:
    std::chrono::steady_clock::time_point ultimoAviso{};
    bool lida = false;   // the data set of the C-STORE being handled reached checkAndProcessSTORERequest
};

int moverNoFilho(const Pedido& p, std::vector<std::string> uids)
{
    // No single read waits longer than the silence limit; a move's own association waits
    // in short non-blocking turns instead (moverVivo).
    dcmSocketReceiveTimeout.set(std::max(1, p.silencioMove));
    ReceptorMove receptor;
    auto* avisos = new AvisosDimse;
    const dcmtk::log4cplus::SharedAppenderPtr avisosPtr(avisos);
    dcmtk::log4cplus::Logger rede = dcmtk::log4cplus::Logger::getInstance("dcmtk.dcmnet");
    if (!rede.isEnabledFor(dcmtk::log4cplus::WARN_LOG_LEVEL))
        rede.setLogLevel(dcmtk::log4cplus::WARN_LOG_LEVEL);   // the warnings name a refused field
    rede.addAppender(avisosPtr);
    receptor.avisos = avisos;
    receptor.aePar = p.aeChamado;
    receptor.estudos.insert(uids.begin(), uids.end());
    receptor.setAETitle(p.aeChamador.c_str());
    receptor.setPort(static_cast<Uint16>(p.portaLocal));
    receptor.setConnectionBlockingMode(DUL_NOBLOCK);
    receptor.setConnectionTimeout(1);
    receptor.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    receptor.setDIMSETimeout(30);
    receptor.setACSETimeout(10);
    receptor.setMaxReceivePDULength(ASC_DEFAULTMAXPDU);
    receptor.setRespondWithCalledAETitle(OFTrue);
    receptor.setDirectoryGenerationMode(DcmStorageSCP::DGM_NoSubdirectory);
    receptor.setFilenameGenerationMode(DcmStorageSCP::FGM_UniqueFromNewUID);
    receptor.setFilenameExtension(".dcm");
    receptor.setOutputDirectory(p.pasta.c_str());
    receptor.pasta = p.pasta;
    removerRecebendo(p.pasta);
    OFList<OFString> ts = sintaxesTransferencia();
    ts.push_back(UID_BigEndianExplicitTransferSyntax);
    for (int i = 0; i < numberOfDcmAllStorageSOPClassUIDs; ++i)
        receptor.addPresentationContext(dcmAllStorageSOPClassUIDs[i], ts);
    receptor.addPresentationContext(UID_VerificationSOPClass, ts);
    OFCondition aberto = receptor.openListenPort();
    if (aberto.bad()) {
        emitir("F\tlisten\t" + pct(aberto.text()));
        return 0;
    }
    std::thread escuta([&receptor] { receptor.acceptAssociations(); });
    for (const std::string& uid : uids) {
        ScuFilho scu(p);
        // Waits without blocking (see moverVivo); a response's data set gets the silence limit.
        scu.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        scu.setDIMSETimeout(static_cast<Uint32>(std::max(1, p.silencioMove)));
        T_ASC_PresentationContextID pc = 0;
        if (!scu.abrir(UID_MOVEStudyRootQueryRetrieveInformationModel, pc))
            break;
        DcmDataset chaves;
        chaves.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "STUDY");
        chaves.putAndInsertOFStringArray(DCM_StudyInstanceUID, uid.c_str());
        OFCondition c = scu.moverVivo(pc, p.aeChamador.c_str(), &chaves);
        if (c.bad()) {
            emitir("F\tmove\t" + pct(c.text()));
            scu.abortAssociation();
            break;
        }
        scu.releaseAssociation();
    }
    receptor.parar = true;
    escuta.join();
    rede.removeAppender(avisosPtr);
    return 0;
}

// The studies of a name, for a patient move: study-root find, UIDs kept in the child.
class ScuEstudos : public ScuFilho
{
public:
    using ScuFilho::ScuFilho;
    std::vector<std::string> uids;
    OFCondition handleFINDResponse(const T_ASC_PresentationContextID presID, QRResponse* resp,
                                   OFBool& waitForNextResponse) override
    {
        if (resp && resp->m_dataset) {
            const std::string uid = bruto(resp->m_dataset, DCM_StudyInstanceUID);
            if (!uid.empty() && uids.size() < size_t(pedido.maxResultados) &&
                std::find(uids.begin(), uids.end(), uid) == uids.end())
                uids.push_back(uid);
        }
        return ScuFilho::handleFINDResponse(presID, resp, waitForNextResponse);
    }
};

int executarNoFilho(const Pedido& p)
{
    if (p.operacao == OperacaoPacs::Consulta) {
        DcmDataset pacientes;
        chavesNome(pacientes, "PATIENT", p.nome);
        if (!buscar(p, UID_FINDPatientRootQueryRetrieveInformationModel, pacientes, false))
            return 0;
        DcmDataset estudos;
        chavesNome(estudos, "STUDY", p.nome);
        estudos.insertEmptyElement(DCM_PatientID);
        estudos.insertEmptyElement(DCM_StudyInstanceUID);
        estudos.insertEmptyElement(DCM_StudyDate);
        estudos.insertEmptyElement(DCM_StudyDescription);
        buscar(p, UID_FINDStudyRootQueryRetrieveInformationModel, estudos, true);
        return 0;
    }
    if (p.operacao == OperacaoPacs::MoverEstudos)
        return moverNoFilho(p, p.uids);
    // A patient: its studies first.
    ScuEstudos scu(p);
    scu.nivelEstudo = true;
    T_ASC_PresentationContextID pc = 0;
    if (!scu.abrir(UID_FINDStudyRootQueryRetrieveInformationModel, pc))
        return 0;
    DcmDataset chaves;
    chavesNome(chaves, "STUDY", p.nome);
    chaves.insertEmptyElement(DCM_PatientID);
    chaves.insertEmptyElement(DCM_StudyInstanceUID);
    chaves.insertEmptyElement(DCM_StudyDate);
    chaves.insertEmptyElement(DCM_StudyDescription);
    OFCondition c = scu.sendFINDRequest(pc, &chaves, nullptr);
    if (c.bad() && !scu.limite) {
        emitir("F\tfind\t" + pct(c.text()));
        scu.abortAssociation();
        return 0;
    }
    if (scu.limite)
        scu.abortAssociation();
    else
        scu.releaseAssociation();
    emitir("M");   // the moves start: the statuses that follow are theirs
    return moverNoFilho(p, scu.uids);
}

// The address space the child may use: what it shares with the program plus room for
// replies; a peer that sends more ends the child, not the program.
void limitarMemoriaFilho()
{
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.compare(0, 7, "VmSize:") == 0) {
            const rlim_t atual = rlim_t(std::stoll(linha.substr(7))) * 1024;
            const rlim_t limite = atual + (rlim_t(1) << 30);
            struct rlimit r = {limite, limite};
            setrlimit(RLIMIT_AS, &r);
            return;
        }
}

// The request travels to the child as plain bytes: each field's length, then its bytes.
void gravarCampo(std::string& saida, const std::string& v)
{
    const uint32_t n = uint32_t(v.size());
    saida.append(reinterpret_cast<const char*>(&n), sizeof n);
    saida += v;
}

std::string serializar(const Pedido& p)
{
    std::string s;
    for (const std::string& v : {std::to_string(int(p.operacao)), p.host, p.aeChamador, p.aeChamado,
                                 std::to_string(p.porta), std::to_string(p.portaLocal), p.nome, p.pasta,
                                 std::to_string(p.maxResultados), std::to_string(p.tempoConexao),
                                 std::to_string(p.silencioMove), std::to_string(p.uids.size())})
        gravarCampo(s, v);
    for (const std::string& u : p.uids)
        gravarCampo(s, u);
    return s;
}

bool lerCampo(const std::string& s, size_t& pos, std::string& v)
{
    uint32_t n = 0;
    if (s.size() - pos < sizeof n)
        return false;
    std::memcpy(&n, s.data() + pos, sizeof n);
    pos += sizeof n;
    if (s.size() - pos < n)
        return false;
    v.assign(s, pos, n);
    pos += n;
    return true;
}

bool desserializar(const std::string& s, Pedido& p)
{
    std::string c[12];
    size_t pos = 0;
    for (std::string& v : c)
        if (!lerCampo(s, pos, v))
            return false;
    try {
        p.operacao = OperacaoPacs(std::stoi(c[0]));
        p.host = c[1];
        p.aeChamador = c[2];
        p.aeChamado = c[3];
        p.porta = std::stoi(c[4]);
        p.portaLocal = std::stoi(c[5]);
        p.nome = c[6];
        p.pasta = c[7];
        p.maxResultados = std::stoi(c[8]);
        p.tempoConexao = std::stoi(c[9]);
        p.silencioMove = std::stoi(c[10]);
        const unsigned long n = std::stoul(c[11]);
        for (unsigned long i = 0; i < n; ++i) {
            std::string u;
            if (!lerCampo(s, pos, u))
                return false;
            p.uids.push_back(u);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The request into a descriptor the child reads from its start.
bool gravarPedido(int fd, const Pedido& p)
{
    return escreverTudo(fd, serializar(p)) && ::lseek(fd, 0, SEEK_SET) == 0;
}

// Names the request's and the pipe's descriptors in the environment of the started child.
const char* const MARCA_FILHO = "TAVUKO_CONVERSA_PACS";

// In the started child, before main: reads the request, holds the conversation, exits.
// In any other process: nothing.
int conversarSeForFilho()
{
    const char* marca = std::getenv(MARCA_FILHO);
    if (!marca)
        return 0;
    int fdPedido = -1, fdSaida = -1;
    if (std::sscanf(marca, "%d,%d", &fdPedido, &fdSaida) != 2)
        _exit(4);
    ::unsetenv(MARCA_FILHO);
    std::string bytes;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fdPedido, buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            _exit(4);
        bytes.append(buf, size_t(n));
    }
    ::close(fdPedido);
    Pedido p;
    if (!desserializar(bytes, p))
        _exit(4);
    gFd = fdSaida;
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit fails the write (told as a destination too small), it does not end
    // the process half-way through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    limitarMemoriaFilho();
    emitir("I");
    _exit(executarNoFilho(p));
}

const int gConversaFilho = conversarSeForFilho();

// ---------------------------------------------------------------------------------------
// The program's side.

QString mensagemStatusBusca(unsigned s)
{
    const QString hex = QString::number(s, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    if (s == STATUS_FIND_Cancel_MatchingTerminatedDueToCancelRequest)
        return textoIdioma(QStringLiteral("o PACS cancelou a busca (status FE00)"),
                           QStringLiteral("the PACS cancelled the query (status FE00)"));
    if (s == STATUS_FIND_Refused_OutOfResources)
        return textoIdioma(QStringLiteral("o PACS está sem recursos para a busca (status A700)"),
                           QStringLiteral("the PACS is out of resources for the query (status A700)"));
    if (s == STATUS_FIND_Failed_IdentifierDoesNotMatchSOPClass)
        return textoIdioma(QStringLiteral("o PACS recusou a busca (status A900)"),
                           QStringLiteral("the PACS refused the query (status A900)"));
    if ((s & 0xF000) == 0xC000)
        return textoIdioma(QStringLiteral("o PACS não conseguiu processar a busca (status %1)"),
                           QStringLiteral("the PACS was unable to process the query (status %1)"))
            .arg(hex);
    return textoIdioma(QStringLiteral("a busca falhou no PACS (status %1)"),
                       QStringLiteral("the query failed on the PACS (status %1)"))
        .arg(hex);
}

QString mensagemStatusMove(unsigned s, const QString& aeChamador)
{
    const QString hex = QString::number(s, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    if (s == STATUS_MOVE_Refused_MoveDestinationUnknown)
        return textoIdioma(QStringLiteral("o PACS não conhece esta estação (%1) como destino (status A801)"),
                           QStringLiteral("the PACS does not know this workstation (%1) as a move destination (status A801)"))
            .arg(aeChamador);
    if (s == STATUS_MOVE_Cancel_SubOperationsTerminatedDueToCancelIndication)
        return textoIdioma(QStringLiteral("o PACS cancelou a recuperação (status FE00)"),
                           QStringLiteral("the PACS cancelled the retrieve (status FE00)"));
    if ((s & 0xFF00) == 0xA700)
        return textoIdioma(QStringLiteral("o PACS está sem recursos para a recuperação (status %1)"),
                           QStringLiteral("the PACS is out of resources for the retrieve (status %1)"))
            .arg(hex);
    if ((s & 0xF000) == 0xC000)
        return textoIdioma(QStringLiteral("o PACS não conseguiu processar a recuperação (status %1)"),
                           QStringLiteral("the PACS was unable to process the retrieve (status %1)"))
            .arg(hex);
    return textoIdioma(QStringLiteral("a recuperação falhou no PACS (status %1)"),
                       QStringLiteral("the retrieve failed on the PACS (status %1)"))
        .arg(hex);
}

QByteArray campo(const QList<QByteArray>& partes, int i)
{
    const QByteArray v = partes.value(i);
    return v == "%" ? QByteArray() : QByteArray::fromPercentEncoding(v);
}

// Why the receiver refused an instance or could not read it ("Q" lines), for the user.
QString causaRecusa(const QList<QByteArray>& partes)
{
    const QByteArray causa = partes.value(1);
    const QString texto = QString::fromLatin1(campo(partes, 2));
    const QString detalhe = texto.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(texto);
    if (causa == "semuid")
        return textoIdioma(QStringLiteral("uma imagem sem SOP Instance UID"),
                           QStringLiteral("an instance without a SOP Instance UID"));
    if (causa == "uid")
        return textoIdioma(QStringLiteral("uma imagem cujo SOP Instance UID falta ou tem mais de 64 caracteres"),
                           QStringLiteral("an instance whose SOP Instance UID is missing or longer than 64 characters"));
    if (causa == "incompleta")
        return textoIdioma(QStringLiteral("uma imagem que não chegou inteira%1"),
                           QStringLiteral("an instance that did not arrive whole%1"))
            .arg(detalhe);
    return textoIdioma(QStringLiteral("uma imagem cujo comando não pôde ser lido%1"),
                       QStringLiteral("an instance whose command could not be read%1"))
        .arg(detalhe);
}

// "<n> instance(s) refused: <cause>; <cause> (3 times)": each cause once, in the order
// first met, the first ones only when there are many.
QString textoRecusas(const QStringList& causas)
{
    QStringList distintas;
    for (const QString& c : causas)
        if (!distintas.contains(c))
            distintas << c;
    QStringList partes;
    for (const QString& c : distintas.mid(0, 5)) {
        const int vezes = causas.count(c);
        partes << (vezes == 1 ? c
                              : textoIdioma(QStringLiteral("%1 (%2 vezes)"), QStringLiteral("%1 (%2 times)"))
                                    .arg(c)
                                    .arg(vezes));
    }
    if (distintas.size() > 5)
        partes << QStringLiteral("...");
    return textoIdioma(QStringLiteral("%1 imagem(ns) recusada(s): %2"), QStringLiteral("%1 instance(s) refused: %2"))
        .arg(causas.size())
        .arg(partes.join(QStringLiteral("; ")));
}

QString textoCampo(const QList<QByteArray>& partes, int i, const QByteArray& conjunto)
{
    return decodificarTextoDicom(campo(partes, i), conjunto).trimmed();
}

} // namespace

struct TarefaPacs::Estado
{
    Pedido pedido;
    LimitesPacs limites;
    QString aeChamador;
    AoProgredir aoProgredir;
    AoTerminar aoTerminar;
    std::atomic<bool> cancelar{false};
    std::thread linha;
    mutable std::mutex trava;
    std::condition_variable fim;
    bool terminada = false;
    ResultadoPacs resultado;

    // The conversation, as the job's thread follows it.
    int fdPedido = -1;             // the request, for the child to read
    int canal[2] = {-1, -1};       // the child's lines
    pid_t pidFilho = 0;
    ProgressoPacs progresso;
    bool emMove = false;           // the statuses that come are a move's
    QList<unsigned> statusBusca, statusMove;
    QString erro;                  // what ended the job, for the user
    QString erroConversa;          // the child could not hold the conversation
    QString erroDisco;             // a received instance could not be written (the move ends)
    QStringList causasRecusa;      // one per instance refused or not read here for a cause of its own
    bool prazoEsgotado = false, silencio = false;
    int sinal = 0;                 // the signal that ended the child

    void executar();
    QString prepararConversa();
    pid_t iniciarFilho();
    bool acompanharFilho();
    void encerrarFilho(pid_t filho, bool fechado);
    void interpretar(const QByteArray& linha);
    QString erroDoSinal() const;
    void julgarStatus();
    void concluir();
};

void TarefaPacs::Estado::interpretar(const QByteArray& linhaLida)
{
    const QList<QByteArray> partes = linhaLida.split('\t');
    const QByteArray tipo = partes.value(0);
    ResultadoPacs& r = resultado;
    if (tipo == "N") {
        r.pacientes << textoCampo(partes, 1, campo(partes, 2));
        ++progresso.correspondencias;
    } else if (tipo == "E") {
        const QByteArray conjunto = campo(partes, 6);
        EstudoPacs e;
        e.paciente = textoCampo(partes, 1, conjunto);
        e.idPaciente = textoCampo(partes, 2, conjunto);
        e.uidEstudo = QString::fromLatin1(campo(partes, 3)).trimmed();
        e.data = QString::fromLatin1(campo(partes, 4)).trimmed();
        e.descricao = textoCampo(partes, 5, conjunto);
        r.estudos << e;
        ++progresso.correspondencias;
    } else if (tipo == "L") {
        r.limiteAtingido = true;
    } else if (tipo == "M") {
        emMove = true;
    } else if (tipo == "S") {
        (emMove || pedido.operacao == OperacaoPacs::MoverEstudos ? statusMove : statusBusca) << partes.value(1).toUInt();
    } else if (tipo == "P") {
        progresso.restantes = partes.value(1).toInt();
        progresso.falhas = partes.value(3).toInt();
    } else if (tipo == "R") {
        ++progresso.recebidos;
    } else if (tipo == "X") {
        ++progresso.recusados;
    } else if (tipo == "Q") {
        ++progresso.recusados;
        causasRecusa << causaRecusa(partes);
    } else if (tipo == "U") {
        ++progresso.apartados;
    } else if (tipo == "D" && erroDisco.isEmpty()) {
        const int codigo = partes.value(1).toInt();
        const double mb = partes.value(2).toDouble() / (1024.0 * 1024.0);
        const QString texto = QString::fromLocal8Bit(campo(partes, 3));
        const QString pasta = QFile::decodeName(QByteArray::fromStdString(pedido.pasta));
        erroDisco = codigo == ENOSPC || codigo == EDQUOT || codigo == EFBIG
                        ? textoIdioma(QStringLiteral("o disco da pasta %1 está cheio: uma imagem de %2 MB recebida do PACS não coube (%3)"),
                                      QStringLiteral("the disk of the folder %1 is full: an instance of %2 MB received from the PACS did not fit (%3)"))
                              .arg(pasta)
                              .arg(mb, 0, 'f', 1)
                              .arg(texto)
                        : textoIdioma(QStringLiteral("uma imagem recebida do PACS não pôde ser gravada na pasta %1 (%2)"),
                                      QStringLiteral("an instance received from the PACS could not be written into the folder %1 (%2)"))
                              .arg(pasta, texto);
    } else if (tipo == "F" && erroConversa.isEmpty()) {
        const QString etapa = QString::fromLatin1(partes.value(1));
        const QString texto = QString::fromLatin1(campo(partes, 2));
        if (etapa == QLatin1String("association"))
            erroConversa = textoIdioma(QStringLiteral("a associação com o PACS falhou: %1"),
                                       QStringLiteral("association with the PACS failed: %1"))
                               .arg(texto);
        else if (etapa == QLatin1String("model"))
            erroConversa = textoIdioma(QStringLiteral("o PACS não aceita o modelo de busca %1"),
                                       QStringLiteral("the PACS accepts no query model %1"))
                               .arg(texto);
        else if (etapa == QLatin1String("listen"))
            erroConversa = textoIdioma(QStringLiteral("não é possível receber na porta %1: %2"),
                                       QStringLiteral("cannot receive on port %1: %2"))
                               .arg(pedido.portaLocal)
                               .arg(texto);
        else
            erroConversa = textoIdioma(QStringLiteral("a conversa com o PACS falhou (%1): %2"),
                                       QStringLiteral("the exchange with the PACS failed (%1): %2"))
                               .arg(etapa, texto);
    }
}

// Checks what the job needs and makes the request's descriptor and the pipe; the error for
// the user, empty when all is there.
QString TarefaPacs::Estado::prepararConversa()
{
    ResultadoPacs& r = resultado;
    const bool move = pedido.operacao != OperacaoPacs::Consulta;
    if (move) {
        const QString semPasta = criarPastaRecepcao(r.pasta);
        if (!semPasta.isEmpty())
            return semPasta;
    }
    if (move && (pedido.portaLocal <= 0 || pedido.portaLocal > 65535))
        return textoIdioma(QStringLiteral("não há porta de recepção para a recuperação"),
                           QStringLiteral("no receiving port for the retrieve"));
    if ((fdPedido = ::memfd_create("pedido-pacs", MFD_CLOEXEC)) < 0 || !gravarPedido(fdPedido, pedido))
        return QStringLiteral("memfd: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (::pipe2(canal, O_CLOEXEC) != 0)
        return QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

// Starts this program again as the conversation's child; its pid, or -1 with `erro` set.
// The child ends with the thread that started it (a parent-death signal): a program that
// dies (a crash, a kill) takes its retrieve with it instead of leaving it writing into the
// study's folder.
pid_t TarefaPacs::Estado::iniciarFilho()
{
    // Everything the child needs is made before the fork: between the fork and the exec
    // only async-signal-safe calls run.
    const std::string marca = std::string(MARCA_FILHO) + '=' + std::to_string(fdPedido) + ',' +
                              std::to_string(canal[1]);
    std::vector<std::string> ambiente{marca};
    const std::string prefixo = std::string(MARCA_FILHO) + '=';
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, prefixo.c_str(), prefixo.size()) != 0)
            ambiente.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : ambiente)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    char programa[] = "/proc/self/exe";
    char nome[] = "tavuko-pacs";
    char* argv[] = {nome, nullptr};
    const pid_t pai = ::getpid();
    const pid_t filho = ::fork();
    if (filho == 0) {
        // The signal is asked for first, then the parent checked: a parent that died
        // before the request would never send it.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != pai)
            _exit(5);
        ::fcntl(fdPedido, F_SETFD, 0);
        ::fcntl(canal[1], F_SETFD, 0);
        ::execve(programa, argv, envp.data());
        _exit(5);
    }
    ::close(fdPedido);
    fdPedido = -1;
    ::close(canal[1]);
    canal[1] = -1;
    if (filho < 0) {
        erro = QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(canal[0]);
        canal[0] = -1;
    }
    return filho;
}

// Reads the child's lines until it closes its end, the job is cancelled, the deadline
// passes, the move stays silent too long or a destination refuses an instance. False when
// the child's end is still open (the caller ends the child).
bool TarefaPacs::Estado::acompanharFilho()
{
    const bool move = pedido.operacao != OperacaoPacs::Consulta;
    QElapsedTimer relogio, ultimo;
    relogio.start();
    ultimo.start();
    const qint64 prazo = qint64(move ? limites.prazoMove : limites.prazoConsulta) * 1000;
    QByteArray pendente;
    for (;;) {
        if (cancelar.load()) {
            resultado.cancelado = true;
            return false;
        }
        if (relogio.elapsed() > prazo) {
            prazoEsgotado = true;
            return false;
        }
        if (move && ultimo.elapsed() > qint64(limites.silencioMove) * 1000) {
            silencio = true;
            return false;
        }
        pollfd pf = {canal[0], POLLIN, 0};
        const int pr = ::poll(&pf, 1, 100);
        if (pr < 0 && errno != EINTR)
            return false;
        if (pr <= 0)
            continue;
        char buf[65536];
        const ssize_t n = ::read(canal[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        pendente.append(buf, int(n));
        int fimLinha;
        const int antes = progresso.recebidos;
        bool mudou = false;
        bool chegando = false;
        while ((fimLinha = pendente.indexOf('\n')) >= 0) {
            const QByteArray linhaFilho = pendente.left(fimLinha);
            if (linhaFilho == "B" || linhaFilho == "I")
                chegando = true;
            else
                interpretar(linhaFilho);
            pendente.remove(0, fimLinha + 1);
            mudou = true;
        }
        // The silence clock counts from the last instance or the last bytes of one.
        if (progresso.recebidos != antes || chegando || (!emMove && mudou))
            ultimo.restart();
        if (mudou && aoProgredir)
            aoProgredir(progresso);
        // A destination that cannot take the instances ends the move: the next ones
        // would not fit either.
        if (!erroDisco.isEmpty())
            return false;
    }
}

// Ends a child still talking, waits for it, removes what it was writing and tells a child
// that could not start.
void TarefaPacs::Estado::encerrarFilho(pid_t filho, bool fechado)
{
    if (!fechado)
        ::kill(filho, SIGKILL);   // cancelled or out of time: the conversation ends here
    int estado = 0;
    while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
    }
    ::close(canal[0]);
    canal[0] = -1;
    pidFilho = filho;
    if (fechado && WIFSIGNALED(estado))
        sinal = WTERMSIG(estado);
    // What an ended child was writing is no instance.
    if (pedido.operacao != OperacaoPacs::Consulta)
        removerRecebendo(pedido.pasta);
    // 4: the request did not reach it whole; 5: the program could not be started again.
    if (fechado && WIFEXITED(estado) && (WEXITSTATUS(estado) == 4 || WEXITSTATUS(estado) == 5))
        erro = textoIdioma(QStringLiteral("o processo da conversa com o PACS não pôde ser iniciado (código %1)"),
                           QStringLiteral("the process that talks to the PACS could not be started (code %1)"))
                   .arg(WEXITSTATUS(estado));
}

// The error of a child that ended on a signal.
QString TarefaPacs::Estado::erroDoSinal() const
{
    // The process is named as the system lists it; a crash of its parser may come from
    // the peer's reply, an outside kill does not.
    const QString processo = QStringLiteral("tavuko-pacs (pid %1)").arg(pidFilho);
    const QString nomeSinal = QString::fromLocal8Bit(::strsignal(sinal));
    QString texto =
        pedido.operacao != OperacaoPacs::Consulta
            ? textoIdioma(QStringLiteral("o processo de recuperação %1 terminou com o sinal %2 (%3); a imagem que ele gravava foi descartada"),
                          QStringLiteral("the retrieving process %1 ended on signal %2 (%3); the instance it was writing was discarded"))
                  .arg(processo)
                  .arg(sinal)
                  .arg(nomeSinal)
            : textoIdioma(QStringLiteral("o processo de consulta %1 terminou com o sinal %2 (%3)"),
                          QStringLiteral("the query process %1 ended on signal %2 (%3)"))
                  .arg(processo)
                  .arg(sinal)
                  .arg(nomeSinal);
    if (sinal == SIGSEGV || sinal == SIGABRT || sinal == SIGBUS)
        texto += textoIdioma(QStringLiteral(": a resposta do PACS pode estar malformada ou aninhada fundo demais"),
                             QStringLiteral(": the PACS's reply may be malformed or nested too deeply"));
    return texto;
}

// The statuses the peer gave, judged: the first failure, and the warnings of a move that
// worked in part.
void TarefaPacs::Estado::julgarStatus()
{
    ResultadoPacs& r = resultado;
    const bool move = pedido.operacao != OperacaoPacs::Consulta;
    for (unsigned s : statusBusca)
        if (s != STATUS_Success && erro.isEmpty())
            erro = mensagemStatusBusca(s);
    if (erro.isEmpty() && !r.limiteAtingido && statusBusca.isEmpty() && !move)
        erro = textoIdioma(QStringLiteral("o PACS encerrou a busca sem resposta final"),
                           QStringLiteral("the PACS ended the query without a final response"));
    bool avisoFalhas = false;
    for (unsigned s : statusMove) {
        if (s == STATUS_Success)
            continue;
        if (s == STATUS_MOVE_Warning_SubOperationsCompleteOneOrMoreFailures)
            avisoFalhas = true;
        else if (erro.isEmpty())
            erro = mensagemStatusMove(s, aeChamador);
    }
    // Instances refused as of another study or sender; the others have causes of their own.
    const int outroEstudo = r.recusados - int(causasRecusa.size());
    if (move && erro.isEmpty() && r.recebidos == 0) {
        // What this receiver refused is told with its causes; else the PACS's own count of
        // what it could not send is the cause it gives (an instance it cannot send: an empty
        // or overlong SOP Instance UID, a file it cannot read).
        erro = !causasRecusa.isEmpty()
                   ? textoIdioma(QStringLiteral("nada foi recebido do PACS; nada foi guardado. %1"),
                                 QStringLiteral("nothing was received from the PACS; nothing was kept. %1"))
                         .arg(textoRecusas(causasRecusa))
               : r.recusados > 0
                   ? textoIdioma(QStringLiteral("nada foi recebido do PACS (%1 imagem(ns) de outro estudo ou remetente recusada(s))"),
                                 QStringLiteral("nothing was received from the PACS (%1 instance(s) of another study or sender refused)"))
                         .arg(r.recusados)
               : r.falhas > 0 || avisoFalhas
                   ? textoIdioma(QStringLiteral("nada foi recebido do PACS: ele informou que não conseguiu enviar %1 imagem(ns) "
                                                "(status %2: suboperações com falha no PACS); nada foi guardado"),
                                 QStringLiteral("nothing was received from the PACS: it reported %1 instance(s) it could not "
                                                "send (status %2: sub-operations failed on the PACS); nothing was kept"))
                         .arg(r.falhas)
                         .arg(QStringLiteral("%1").arg(statusMove.isEmpty() ? 0u : statusMove.last(), 4, 16, QLatin1Char('0')).toUpper())
                   : textoIdioma(QStringLiteral("nada foi recebido do PACS"),
                                 QStringLiteral("nothing was received from the PACS"));
    }
    if (!erro.isEmpty())
        return;
    auto acrescentar = [&r](const QString& texto) {
        r.aviso = r.aviso.isEmpty() ? texto : r.aviso + QStringLiteral("; ") + texto;
    };
    if (avisoFalhas || r.falhas > 0 || outroEstudo > 0)
        acrescentar(textoIdioma(QStringLiteral("%1 imagem(ns) falharam no PACS, %2 recusada(s) por serem de outro estudo"),
                                QStringLiteral("%1 instance(s) failed on the PACS, %2 refused as of another study"))
                        .arg(r.falhas)
                        .arg(outroEstudo));
    if (!causasRecusa.isEmpty())
        acrescentar(textoIdioma(QStringLiteral("%1; as %2 imagem(ns) recebida(s) foram guardadas"),
                                QStringLiteral("%1; the %2 instance(s) received were kept"))
                        .arg(textoRecusas(causasRecusa))
                        .arg(r.recebidos));
    if (r.apartados > 0)
        acrescentar(textoIdioma(QStringLiteral("%1 imagem(ns) chegaram com um SOP Instance UID já recebido e conteúdo "
                                               "diferente; foram guardadas à parte (\"<UID>_2.dcm\", ...), nenhuma foi substituída"),
                                QStringLiteral("%1 instance(s) arrived under a SOP Instance UID already received, with "
                                               "other content; they were kept apart (\"<UID>_2.dcm\", ...), none was replaced"))
                        .arg(r.apartados));
}

// The outcome: the first cause that ended the job, else the peer's statuses.
void TarefaPacs::Estado::concluir()
{
    ResultadoPacs& r = resultado;
    const bool move = pedido.operacao != OperacaoPacs::Consulta;
    r.recebidos = progresso.recebidos;
    r.recusados = progresso.recusados;
    r.falhas = progresso.falhas;
    r.apartados = progresso.apartados;
    if (r.limiteAtingido)
        r.aviso = textoIdioma(QStringLiteral("mais de %1 resultados; só os primeiros %1 são mostrados. Refine a busca."),
                              QStringLiteral("more than %1 matches; only the first %1 are shown. Narrow the query."))
                      .arg(limites.maxResultados);
    const int segundos = move ? limites.prazoMove : limites.prazoConsulta;
    if (!erro.isEmpty()) {
    } else if (r.cancelado) {
        erro = textoIdioma(QStringLiteral("cancelado"), QStringLiteral("cancelled"));
    } else if (!erroDisco.isEmpty()) {
        erro = erroDisco;
    } else if (prazoEsgotado) {
        erro = textoIdioma(QStringLiteral("o PACS não terminou em %1 s"),
                           QStringLiteral("the PACS did not finish within %1 s"))
                   .arg(segundos);
    } else if (silencio) {
        erro = textoIdioma(QStringLiteral("o PACS não enviou dados por %1 s"),
                           QStringLiteral("the PACS sent no data for %1 s"))
                   .arg(limites.silencioMove);
    } else if (sinal != 0) {
        erro = erroDoSinal();
    } else if (!erroConversa.isEmpty()) {
        erro = erroConversa;
    } else {
        julgarStatus();
    }
    r.erro = erro;
    r.ok = erro.isEmpty();
}

void TarefaPacs::Estado::executar()
{
    resultado.pasta = QFile::decodeName(QByteArray::fromStdString(pedido.pasta));
    emMove = pedido.operacao == OperacaoPacs::MoverEstudos;
    erro = prepararConversa();
    if (erro.isEmpty()) {
        const pid_t filho = iniciarFilho();
        if (filho > 0)
            encerrarFilho(filho, acompanharFilho());
    }
    for (int* fd : {&fdPedido, &canal[0], &canal[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    concluir();
    if (aoTerminar)
        aoTerminar(resultado);
    std::lock_guard<std::mutex> g(trava);
    terminada = true;
    fim.notify_all();
}

namespace {

Pedido pedidoDe(const ConexaoPacs& c, const LimitesPacs& l)
{
    Pedido p;
    p.host = c.host.toLatin1().toStdString();
    p.porta = c.porta;
    p.aeChamador = c.aeChamador.toLatin1().toStdString();
    p.aeChamado = c.aeChamado.toLatin1().toStdString();
    p.portaLocal = c.portaLocal;
    p.maxResultados = std::max(1, l.maxResultados);
    p.tempoConexao = std::max(1, l.tempoConexao);
    p.silencioMove = std::max(1, l.silencioMove);
    return p;
}

} // namespace

namespace {
std::shared_ptr<TarefaPacs::Estado> novoEstado(const ConexaoPacs& c, const LimitesPacs& l,
                                               TarefaPacs::AoProgredir ap, TarefaPacs::AoTerminar at)
{
    auto e = std::make_shared<TarefaPacs::Estado>();
    e->pedido = pedidoDe(c, l);
    e->limites = l;
    e->aeChamador = c.aeChamador;
    e->aoProgredir = std::move(ap);
    e->aoTerminar = std::move(at);
    return e;
}
} // namespace

LimitesPacs LimitesPacs::doConfigurado()
{
    LimitesPacs l;
    bool ok = false;
    const int cap = CParametros::getInstancia()->lerValor(QStringLiteral("PacsMaxResultados")).toInt(&ok);
    if (ok && cap > 0)
        l.maxResultados = cap;
    return l;
}

std::shared_ptr<TarefaPacs> TarefaPacs::iniciar(const ConexaoPacs& conexao, const LimitesPacs& limites,
                                                AoProgredir ap, AoTerminar at,
                                                const std::function<void(Pedido&)>& preencher)
{
    std::shared_ptr<TarefaPacs> t(new TarefaPacs);
    t->estado = novoEstado(conexao, limites, std::move(ap), std::move(at));
    preencher(t->estado->pedido);
    Estado* e = t->estado.get();
    e->linha = std::thread([e] { e->executar(); });
    return t;
}

std::shared_ptr<TarefaPacs> TarefaPacs::consultar(const ConexaoPacs& conexao, const QString& nome,
                                                  const LimitesPacs& limites, AoProgredir ap, AoTerminar at)
{
    return iniciar(conexao, limites, std::move(ap), std::move(at), [&](Pedido& p) {
        p.operacao = OperacaoPacs::Consulta;
        p.nome = nome.toUtf8().toStdString();
    });
}

std::shared_ptr<TarefaPacs> TarefaPacs::moverEstudos(const ConexaoPacs& conexao, const QStringList& uids,
                                                     const QString& pasta, const LimitesPacs& limites, AoProgredir ap,
                                                     AoTerminar at)
{
    return iniciar(conexao, limites, std::move(ap), std::move(at), [&](Pedido& p) {
        p.operacao = OperacaoPacs::MoverEstudos;
        p.pasta = QFile::encodeName(pasta).toStdString();
        for (const QString& u : uids)
            p.uids.push_back(u.toLatin1().toStdString());
    });
}

std::shared_ptr<TarefaPacs> TarefaPacs::moverPaciente(const ConexaoPacs& conexao, const QString& nome,
                                                      const QString& pasta, const LimitesPacs& limites, AoProgredir ap,
                                                      AoTerminar at)
{
    return iniciar(conexao, limites, std::move(ap), std::move(at), [&](Pedido& p) {
        p.operacao = OperacaoPacs::MoverPaciente;
        p.nome = nome.toUtf8().toStdString();
        p.pasta = QFile::encodeName(pastaRecuperacaoPacs(pasta, nome)).toStdString();
    });
}

TarefaPacs::~TarefaPacs()
{
    cancelar();
    if (estado->linha.joinable())
        estado->linha.join();
}

void TarefaPacs::cancelar()
{
    estado->cancelar = true;
}

bool TarefaPacs::terminada() const
{
    std::lock_guard<std::mutex> g(estado->trava);
    return estado->terminada;
}

ResultadoPacs TarefaPacs::esperar()
{
    if (estado->linha.joinable())
        estado->linha.join();
    return estado->resultado;
}

namespace
{
// The text in the specific character set(s), through DCMTK's conversion; a null text when
// DCMTK does not know the set or the bytes do not fit it.
QString converterComDcmtk(const QByteArray& bytes, const QByteArray& conjunto)
{
    DcmSpecificCharacterSet conversor;
    OFString saida;
    if (conversor.selectCharacterSet(OFString(conjunto.trimmed().constData())).bad()
        || conversor.convertString(OFString(bytes.constData(), static_cast<size_t>(bytes.size())), saida,
                                   OFString("\\^=")).bad())
        return QString();
    return QString::fromUtf8(saida.c_str(), static_cast<int>(saida.length()));
}
}

QString decodificarTextoDicom(const QByteArray& bytes, const QByteArray& conjuntoDado)
{
    // The first value names the set of the text without escapes; ISO 2022 code extensions
    // of single-byte sets name the same parts.
    QByteArray conjunto = conjuntoDado.trimmed().toUpper();
    const int barra = conjunto.indexOf('\\');
    QByteArray primeiro = (barra >= 0 ? conjunto.left(barra) : conjunto).trimmed();
    if (primeiro.isEmpty() && barra >= 0)
        primeiro = conjunto.mid(barra + 1).split('\\').value(0).trimmed();
    // Code extensions (escape sequences into multi-byte sets such as the Japanese and Korean
    // ones): DCMTK's conversion switches sets at each escape and returns to the first set
    // at each delimiter of a name.
    if (bytes.contains('\x1b')) {
        const QString convertido = converterComDcmtk(bytes, conjuntoDado);
        if (!convertido.isNull())
            return convertido;
        // DCMTK built on an iconv without the JIS sets: the Japanese escapes (JIS X 0208,
        // JIS X 0201) are those of ISO-2022-JP, and every delimiter of a name stands in ASCII.
        if (conjunto.contains("IR 87") || conjunto.contains("IR 13") || conjunto.contains("IR 159"))
            if (QTextCodec* c = QTextCodec::codecForName("ISO-2022-JP"))
                return c->toUnicode(bytes);
    }
    primeiro.replace("ISO 2022 IR ", "ISO_IR ");
    static const struct {
        const char* dicom;
        const char* codec;
    } tabela[] = {
        {"ISO_IR 100", "ISO-8859-1"}, {"ISO_IR 101", "ISO-8859-2"}, {"ISO_IR 109", "ISO-8859-3"},
        {"ISO_IR 110", "ISO-8859-4"}, {"ISO_IR 144", "ISO-8859-5"}, {"ISO_IR 127", "ISO-8859-6"},
        {"ISO_IR 126", "ISO-8859-7"}, {"ISO_IR 138", "ISO-8859-8"}, {"ISO_IR 148", "ISO-8859-9"},
        {"ISO_IR 203", "ISO-8859-15"}, {"ISO_IR 166", "TIS-620"},   {"ISO_IR 192", "UTF-8"},
        {"GB18030", "GB18030"},         {"GBK", "GBK"},
    };
    for (const auto& t : tabela)
        if (primeiro == t.dicom)
            if (QTextCodec* c = QTextCodec::codecForName(t.codec))
                return c->toUnicode(bytes);
    // Other sets DICOM defines (the Japanese katakana set, ...).
    if (!primeiro.isEmpty() && primeiro != "ISO_IR 6") {
        const QString convertido = converterComDcmtk(bytes, conjuntoDado);
        if (!convertido.isNull())
            return convertido;
    }
    // ISO_IR 6, empty or unknown: ASCII; other bytes as UTF-8 when valid, else Latin-1.
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.toUtf8() == bytes ? utf8 : QString::fromLatin1(bytes);
}

QString textoDicomNaTela(const QByteArray& bytes, const QByteArray& conjunto)
{
    const QByteArray primeiro = conjunto.trimmed().toUpper();
    if (primeiro.isEmpty() || primeiro == "ISO_IR 100" || primeiro == "ISO_IR 6")
        return QString::fromLatin1(bytes);
    return decodificarTextoDicom(bytes, conjunto);
}

namespace {

// One text as part of a folder name: letters, digits, blanks, '-' and '.' as they are, '^'
// as '_', every other character (a '_' itself included) as '%' and its UTF-8 bytes in
// hexadecimal, and so leading dots too.
QString textoDePasta(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('^')) {
            r += QLatin1Char('_');
        } else if (!c.isSurrogate()
                   && (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-')
                       || (c == QLatin1Char('.') && !r.isEmpty()))) {
            r += c;
        } else {
            const int n = c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate() ? 2 : 1;
            for (const char b : texto.mid(i, n).toUtf8())
                r += QStringLiteral("%%1").arg(uchar(b), 2, 16, QLatin1Char('0')).toUpper();
            i += n - 1;
        }
    }
    return r;
}

// The longest file name the file systems hold, in bytes.
constexpr int MAXIMO_NOME_ARQUIVO = 255;

} // namespace

QString nomePastaPacs(const QString& nome, const QString& id)
{
    QString nomePasta = textoDePasta(nome);
    // '+' stands in no mapped text, so a name with an ID never gives a name's folder.
    if (!id.trimmed().isEmpty())
        nomePasta += QLatin1Char('+') + textoDePasta(id.trimmed());
    const QString sufixo = QStringLiteral("DICOM");
    if (QFile::encodeName(nomePasta + sufixo).size() <= MAXIMO_NOME_ARQUIVO)
        return nomePasta + sufixo;
    // Too long: its start, "~" and a hash of the whole name ('~' stands in no mapped name).
    const QString marca =
        QLatin1Char('~')
        + QString::fromLatin1(QCryptographicHash::hash(nomePasta.toUtf8(), QCryptographicHash::Sha256).toHex().left(12))
        + sufixo;
    const int espaco = MAXIMO_NOME_ARQUIVO - QFile::encodeName(marca).size();
    QString inicio;
    int bytes = 0;
    for (int i = 0; i < nomePasta.size(); ++i) {
        const int n = nomePasta.at(i).isHighSurrogate() && i + 1 < nomePasta.size() ? 2 : 1;
        const int b = QFile::encodeName(nomePasta.mid(i, n)).size();
        if (bytes + b > espaco)
            break;
        inicio += nomePasta.mid(i, n);
        bytes += b;
        i += n - 1;
    }
    return inicio + marca;
}

QString pastaRecuperacaoPacs(const QString& pasta, const QString& nome, const QString& id)
{
    return pasta + nomePastaPacs(nome, id);
}

QString criarPastaRecepcao(const QString& pasta)
{
    if (QDir().mkpath(pasta))
        return QString();
    // The system's reason, from the first folder of the path that cannot be made.
    QString existente = QDir::cleanPath(QDir(pasta).absolutePath());
    QStringList faltam;
    while (!QFileInfo(existente).exists() && existente.contains(QLatin1Char('/'))) {
        faltam.prepend(existente);
        existente = QFileInfo(existente).absolutePath();
        if (existente == QLatin1String("/"))
            break;
    }
    int causa = 0;
    for (const QString& p : faltam)
        if (::mkdir(QFile::encodeName(p).constData(), 0777) != 0 && errno != EEXIST) {
            causa = errno;
            break;
        }
    const QString motivo = causa ? QString::fromLocal8Bit(std::strerror(causa))
                                 : textoIdioma(QStringLiteral("motivo desconhecido"), QStringLiteral("unknown reason"));
    return textoIdioma(QStringLiteral("não foi possível criar a pasta %1 (%2)"), QStringLiteral("cannot create the folder %1 (%2)"))
        .arg(pasta, motivo);
}

ResultadoPacs consultarPacsDetalhado(const ConexaoPacs& conexao, const QString& nome)
{
    return TarefaPacs::consultar(conexao, nome, LimitesPacs::doConfigurado())->esperar();
}

ResultadoPacs moverPacientePacs(const ConexaoPacs& conexao, const QString& nome, const QString& pasta)
{
    return TarefaPacs::moverPaciente(conexao, nome, pasta, LimitesPacs::doConfigurado())->esperar();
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
    return TarefaPacs::moverEstudos(conexao, {uidEstudo}, pasta, LimitesPacs::doConfigurado())->esperar();
}

void consultarPacs(QStringList& resultado, const QString& nome, const QString& host, int porta,
                   const QString& aeChamador, const QString& aeChamado)
{
    ConexaoPacs c;
    c.host = host;
    c.porta = porta;
    c.aeChamador = aeChamador;
    c.aeChamado = aeChamado;
    resultado += consultarPacsDetalhado(c, nome).pacientes;
}

void recuperarEstudoPacs(const QString& nome, const QString& host, int porta, const QString& aeChamador,
                         const QString& aeChamado, int portaLocal, const QString& pasta)
{
    ConexaoPacs c;
    c.host = host;
    c.porta = porta;
    c.aeChamador = aeChamador;
    c.aeChamado = aeChamado;
    c.portaLocal = portaLocal;
    moverPacientePacs(c, nome, pasta);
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
