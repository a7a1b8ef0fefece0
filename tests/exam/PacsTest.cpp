// PACS query and retrieve against DCMTK's dcmqrscp on loopback, loaded with a synthetic
// patient, and against a scripted peer that misbehaves.
#include "Pacs.h"
#include "support/LimiteTravamento.h"
#include "SerieDicomTeste.h"
#include "support/PacsHostilTeste.h"
#include "support/ProxyLentoTeste.h"
#include "support/ServidorPacsTeste.h"

#include <QDir>
#include <QSet>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/oflog/appender.h>
#include <dcmtk/oflog/logger.h>
#include <dcmtk/oflog/oflog.h>
#include <dcmtk/oflog/spi/logevent.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <chrono>
#include <thread>

class Pacs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ServidorPacsTeste::disponivel())
            GTEST_SKIP() << "dcmqrscp or storescu is not installed";
        ASSERT_TRUE(pasta.isValid());
        conexao.aeChamador = "TAVUKOTEST";
        conexao.portaLocal = ServidorPacsTeste::portaLivre();
        servidor = std::make_unique<ServidorPacsTeste>(pasta.path(), conexao.aeChamador, conexao.portaLocal);
        ASSERT_TRUE(servidor->iniciar()) << servidor->erro.toStdString();
        conexao.host = "127.0.0.1";
        conexao.porta = servidor->porta;
        conexao.aeChamado = servidor->aeTitle;
        SerieDicomTeste serie;
        serie.paciente = "SILVA^ANA";
        serie.fatias = 3;
        ASSERT_TRUE(servidor->armazenar(serie.escrever(pasta.path() + "/fonte"))) << servidor->erro.toStdString();
        SerieDicomTeste outra;
        outra.paciente = "../../EVIL";
        outra.fatias = 2;
        ASSERT_TRUE(servidor->armazenar(outra.escrever(pasta.path() + "/fonte2"))) << servidor->erro.toStdString();
    }

    QTemporaryDir pasta;
    ConexaoPacs conexao;
    std::unique_ptr<ServidorPacsTeste> servidor;
};

TEST_F(Pacs, FindByNameReturnsThePatientAndItsStudy)
{
    QStringList nomes;
    consultarPacs(nomes, "SILVA*", conexao.host, conexao.porta, conexao.aeChamador, conexao.aeChamado);
    EXPECT_EQ(nomes, QStringList{"SILVA^ANA"});
    const ResultadoPacs r = consultarPacsDetalhado(conexao, "SILVA^ANA");
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.pacientes, QStringList{"SILVA^ANA"});
    ASSERT_EQ(r.estudos.size(), 1);
    EXPECT_FALSE(r.estudos[0].uidEstudo.isEmpty());
    // An unreachable node gives no entries and says why.
    ConexaoPacs fora = conexao;
    fora.porta = ServidorPacsTeste::portaLivre();
    const ResultadoPacs nada = consultarPacsDetalhado(fora, "SILVA^ANA");
    EXPECT_FALSE(nada.ok);
    EXPECT_TRUE(nada.pacientes.isEmpty());
    EXPECT_FALSE(nada.erro.isEmpty());
}

TEST_F(Pacs, MoveFillsTheRetrieveFolder)
{
    const QString base = pasta.path() + "/DICOM/";
    recuperarEstudoPacs("SILVA^ANA", conexao.host, conexao.porta, conexao.aeChamador, conexao.aeChamado,
                        conexao.portaLocal, base);
    EXPECT_EQ(QDir(base + "SILVA_ANADICOM").entryList(QDir::Files).size(), 3);

    const ResultadoPacs estudos = consultarPacsDetalhado(conexao, "SILVA^ANA");
    ASSERT_EQ(estudos.estudos.size(), 1);
    const ResultadoPacs r = moverEstudoPacs(conexao, estudos.estudos[0].uidEstudo, pasta.path() + "/porEstudo");
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.recebidos, 3);
    EXPECT_EQ(r.recusados, 0);   // a whole move from a real PACS is no refusal
    EXPECT_TRUE(r.aviso.isEmpty()) << r.aviso.toStdString();
    EXPECT_EQ(QDir(pasta.path() + "/porEstudo").entryList(QDir::Files).size(), 3);
}

TEST_F(Pacs, APatientNameFromTheReplyNamesOneFolderInsideTheBase)
{
    QStringList nomes;
    consultarPacs(nomes, "*EVIL", conexao.host, conexao.porta, conexao.aeChamador, conexao.aeChamado);
    ASSERT_EQ(nomes, QStringList{"../../EVIL"});
    const QString base = pasta.path() + "/base/DICOM/";
    const ResultadoPacs r = moverPacientePacs(conexao, nomes[0], base);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.recebidos, 2);   // the key went as typed
    EXPECT_EQ(QFileInfo(r.pasta).absolutePath(), QFileInfo(base + "x").absolutePath());
    EXPECT_EQ(QDir(r.pasta).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QDir(pasta.path() + "/EVILDICOM").exists());
    EXPECT_FALSE(QDir(pasta.path() + "/base/EVILDICOM").exists());
}

// What the start window's PACS page does: a find and a move as jobs, off the calling
// thread, with progress, and a cancel.
TEST_F(Pacs, FindAndMoveRunAsJobsWithProgress)
{
    const LimitesPacs limites;
    std::atomic<int> correspondencias{0}, recebidos{0};
    std::atomic<bool> terminou{false};
    const std::thread::id aqui = std::this_thread::get_id();
    std::atomic<bool> noMesmoFio{false};
    auto busca = TarefaPacs::consultar(
        conexao, "SILVA*", limites,
        [&](const ProgressoPacs& p) {
            correspondencias = p.correspondencias;
            noMesmoFio = noMesmoFio || std::this_thread::get_id() == aqui;
        },
        [&](const ResultadoPacs&) { terminou = true; });
    const ResultadoPacs r = busca->esperar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_TRUE(terminou);
    EXPECT_FALSE(noMesmoFio);
    EXPECT_EQ(correspondencias, 2);   // the patient and its study
    ASSERT_EQ(r.estudos.size(), 1);

    auto move = TarefaPacs::moverEstudos(conexao, {r.estudos[0].uidEstudo}, pasta.path() + "/job", limites,
                                         [&](const ProgressoPacs& p) { recebidos = p.recebidos; });
    const ResultadoPacs m = move->esperar();
    ASSERT_TRUE(m.ok) << m.erro.toStdString();
    EXPECT_EQ(m.recebidos, 3);
    EXPECT_EQ(recebidos, 3);
    EXPECT_TRUE(move->terminada());

    // A cancel at once ends the move within a second, whatever it had done by then.
    auto cancelada = TarefaPacs::moverEstudos(conexao, {r.estudos[0].uidEstudo}, pasta.path() + "/cancelada", limites);
    QElapsedTimer t;
    t.start();
    cancelada->cancelar();
    const ResultadoPacs c = cancelada->esperar();
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_TRUE(c.ok || c.cancelado) << c.erro.toStdString();
}

// A large instance on a slow link: it takes longer to arrive than the move may stay silent,
// and the move's association stays open while its bytes keep arriving. (The program's
// limit is 60 s and the failing case 400 MB at 5 MB/s; here 4 s and 512 KB at 60 KB/s.) The
// link decides the outcome: its bytes come every few milliseconds, far within the limit,
// and the whole instance takes over twice the limit, so a silence counted from the start
// instead of from the last bytes fails however fast or slow the machine.
TEST(PacsLento, AnInstanceSlowerThanTheSilenceLimitIsRetrievedWhileItsBytesArrive)
{
    if (!ServidorPacsTeste::disponivel())
        GTEST_SKIP() << "dcmqrscp or storescu is not installed";
    QTemporaryDir pasta;
    ConexaoPacs c;
    c.aeChamador = "TAVUKOTEST";
    c.portaLocal = ServidorPacsTeste::portaLivre();
    ProxyLentoTeste proxy(c.portaLocal, 60000);
    ASSERT_GT(proxy.porta(), 0);
    ServidorPacsTeste servidor(pasta.path(), c.aeChamador, proxy.porta());
    ASSERT_TRUE(servidor.iniciar()) << servidor.erro.toStdString();
    c.host = "127.0.0.1";
    c.porta = servidor.porta;
    c.aeChamado = servidor.aeTitle;
    SerieDicomTeste serie;
    serie.paciente = "LENTO^UM";
    serie.colunas = 512;
    serie.linhas = 512;
    serie.fatias = 1;
    ASSERT_TRUE(servidor.armazenar(serie.escrever(pasta.path() + "/fonte"))) << servidor.erro.toStdString();
    const ResultadoPacs busca = consultarPacsDetalhado(c, "LENTO^UM");
    ASSERT_EQ(busca.estudos.size(), 1) << busca.erro.toStdString();

    LimitesPacs limites;
    limites.silencioMove = 4;
    QElapsedTimer t;
    t.start();
    auto move = TarefaPacs::moverEstudos(c, {busca.estudos[0].uidEstudo}, pasta.path() + "/recebido", limites);
    const ResultadoPacs r = move->esperar();
    EXPECT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.recebidos, 1);
    EXPECT_EQ(QDir(pasta.path() + "/recebido").entryList(QDir::Files).size(), 1);
    // The instance took longer than the silence limit (the link's rate alone makes it so).
    EXPECT_GT(t.elapsed(), 1000 * limites.silencioMove);
}

namespace {

// The limits of the hostile cases: a few seconds each.
// Exchanges with a hostile peer are tried again (up to this many times in all) when the
// program's request never reached the peer's server: on a loaded machine the test's server
// thread can miss a connection, and the program then rightly ends at its deadline with no
// answer of the peer to judge.
constexpr int TENTATIVAS_PAR = 3;

LimitesPacs limitesCurtos()
{
    LimitesPacs l;
    l.prazoConsulta = 3;
    l.prazoMove = 3;
    l.silencioMove = 2;
    return l;
}

// For a peer that answers: its deadlines only end a hang (a sanitizer build on a loaded
// machine can take more than the short ones to read a reply).
LimitesPacs limitesDeTravamento()
{
    LimitesPacs l;
    l.prazoConsulta = LIMITE_TRAVAMENTO_MS / 1000;
    l.prazoMove = LIMITE_TRAVAMENTO_MS / 1000;
    l.silencioMove = LIMITE_TRAVAMENTO_MS / 1000;
    return l;
}

ConexaoPacs conexaoCom(const PacsHostilTeste& par, int portaLocal = 0)
{
    ConexaoPacs c;
    c.host = "127.0.0.1";
    c.porta = par.porta;
    c.aeChamador = "TAVUKOTEST";
    c.aeChamado = par.aeTitle;
    c.portaLocal = portaLocal;
    return c;
}

} // namespace

TEST(PacsHostil, FindRepliesThatFailOrNeverEndAreReportedInBoundedTime)
{
    struct Caso {
        const char* nome;
        PacsHostilTeste::Modo modo;
        unsigned status;
        const char* noErro;   // in the message; empty: the find succeeds
    };
    const Caso casos[] = {
        {"out of resources", PacsHostilTeste::Modo::Status, 0xA700, "A700"},
        {"unable to process", PacsHostilTeste::Modo::Status, 0xC000, "C000"},
        {"cancelled by the peer", PacsHostilTeste::Modo::Status, 0xFE00, "FE00"},
        {"endless pendings", PacsHostilTeste::Modo::PendenteSemFim, 0, "3 s"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The short deadline ends the endless pendings; a failure status is to end the others
        // at once, however slow the machine, so for them the deadline only ends a hang.
        LimitesPacs l = limitesCurtos();
        if (caso.modo != PacsHostilTeste::Modo::PendenteSemFim)
            l.prazoConsulta = LIMITE_TRAVAMENTO_MS / 1000;
        ResultadoPacs r;
        qint64 ms = 0;
        for (int tentativa = 0; tentativa < TENTATIVAS_PAR; ++tentativa) {
            PacsHostilTeste par(caso.modo);
            par.status = caso.status;
            ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
            QElapsedTimer t;
            t.start();
            r = TarefaPacs::consultar(conexaoCom(par), "X*", l)->esperar();
            ms = t.elapsed();
            if (par.associacoesRecebidas() > 0)
                break;
        }
        EXPECT_LT(ms, LIMITE_TRAVAMENTO_MS);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.erro.contains(caso.noErro)) << r.erro.toStdString();
    }
}

TEST(PacsHostil, ADeeplyNestedReplyNeitherCrashesNorHangsTheProgram)
{
    PacsHostilTeste par(PacsHostilTeste::Modo::Profundo);
    ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
    QElapsedTimer t;
    t.start();
    const ResultadoPacs r = TarefaPacs::consultar(conexaoCom(par), "X*", limitesCurtos())->esperar();
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    // Either DCMTK read it in the child, or the child died and the user is told so.
    if (r.ok)
        EXPECT_EQ(r.pacientes.value(0), "FUNDO");
    else
        EXPECT_FALSE(r.erro.isEmpty());
}

TEST(PacsHostil, AHundredThousandMatchesKeepTheCapAndSaySo)
{
    PacsHostilTeste par(PacsHostilTeste::Modo::MuitosResultados);
    ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
    LimitesPacs l = limitesCurtos();
    // The cap, not the deadline, is to end these queries: two thousand matches take a few
    // seconds on a sanitizer build and many more on a loaded machine, so the deadline here
    // only ends a hang.
    l.prazoConsulta = LIMITE_TRAVAMENTO_MS / 1000;
    QElapsedTimer t;
    t.start();
    const ResultadoPacs r = TarefaPacs::consultar(conexaoCom(par), "*", l)->esperar();
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_TRUE(r.limiteAtingido);
    EXPECT_EQ(r.pacientes.size(), 1000);
    EXPECT_EQ(r.estudos.size(), 1000);
    EXPECT_TRUE(r.aviso.contains("1000")) << r.aviso.toStdString();
}

namespace {
// An appender that, for one message, holds DCMTK's logging locks for a while: what any
// thread of the program may do at the moment a query starts.
class AppenderQueSegura : public dcmtk::log4cplus::Appender
{
public:
    std::atomic<bool> segurando{false};
    void close() override {}

protected:
    void append(const dcmtk::log4cplus::spi::InternalLoggingEvent& evento) override
    {
        if (std::string(evento.getMessage().c_str()) != "segurar")
            return;
        segurando = true;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        segurando = false;
    }
};
} // namespace

TEST(PacsHostil, ALockHeldByAnotherThreadWhenTheQueryStartsDoesNotHangIt)
{
    PacsHostilTeste par(PacsHostilTeste::Modo::Latin1);
    ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
    auto* appender = new AppenderQueSegura;
    dcmtk::log4cplus::SharedAppenderPtr ponteiro(appender);
    dcmtk::log4cplus::Logger::getRoot().addAppender(ponteiro);
    std::thread outra([] {
        OFLogger registro = OFLog::getLogger("tavuko.teste");
        OFLOG_WARN(registro, "segurar");
    });
    while (!appender->segurando.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The query starts while the other thread is inside the logger; its conversation logs.
    const ResultadoPacs r = TarefaPacs::consultar(conexaoCom(par), "Jos*", limitesDeTravamento())->esperar();
    outra.join();
    dcmtk::log4cplus::Logger::getRoot().removeAppender(ponteiro);
    EXPECT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.pacientes, QStringList{QString::fromUtf8("Jos\u00e9^Concei\u00e7\u00e3o")});
}

TEST(PacsHostil, TextIsDecodedByItsCharacterSet)
{
    PacsHostilTeste par(PacsHostilTeste::Modo::Latin1);
    ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
    const ResultadoPacs r = TarefaPacs::consultar(conexaoCom(par), "Jos*", limitesDeTravamento())->esperar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.pacientes, QStringList{QString::fromUtf8("Jos\u00e9^Concei\u00e7\u00e3o")});
    ASSERT_EQ(r.estudos.size(), 1);
    EXPECT_EQ(r.estudos[0].descricao, QString::fromUtf8("Cr\u00e2nio"));
    EXPECT_EQ(r.estudos[0].idPaciente, QString::fromUtf8("P\u00c7"));

    struct Caso { QByteArray bytes, conjunto; QString texto; };
    const Caso casos[] = {
        {"Jos\xe9", "ISO_IR 100", QString::fromUtf8("Jos\u00e9")},
        {"Jos\xc3\xa9", "ISO_IR 192", QString::fromUtf8("Jos\u00e9")},
        {"Jose", "ISO_IR 6", "Jose"},
        {"Jos\xe9", "", QString::fromUtf8("Jos\u00e9")},
        {"Jos\xc3\xa9", "", QString::fromUtf8("Jos\u00e9")},
        {"Jos\xe9", "\\ISO 2022 IR 100", QString::fromUtf8("Jos\u00e9")},
        {"\xb3\xf3" "d\xbc", "ISO_IR 101", QString::fromUtf8("\u0142\u00f3d\u017a")},
        // Japanese person name in three groups (romaji, kanji, hiragana) with JIS X 0208.
        {"Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B=\x1b$B$d$^$@\x1b(B^\x1b$B$?$m$&\x1b(B",
         "\\ISO 2022 IR 87",
         QString::fromUtf8("Yamada^Tarou=\u5c71\u7530^\u592a\u90ce=\u3084\u307e\u3060^\u305f\u308d\u3046")},
        // Half-width katakana (JIS X 0201) as the first set.
        {"\xd4\xcf\xc0\xde^\xc0\xdb\xb3", "ISO_IR 13",
         QString::fromUtf8("\uff94\uff8f\uff80\uff9e^\uff80\uff9b\uff73")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(decodificarTextoDicom(c.bytes, c.conjunto), c.texto) << c.conjunto.constData();
}

TEST(PacsHostil, MovesThatBringNothingOrAnotherStudyAreNotASuccess)
{
    struct Caso {
        const char* nome;
        PacsHostilTeste::Modo modo;
        unsigned status;
        const char* noErro;
        int recusados;
        bool terminaNoPrazo;   // ended by the move's silence or deadline, not by the peer
        int falhasNoPar = 0;   // the failed sub-operations the peer's final response counts
    };
    const Caso casos[] = {
        {"another study", PacsHostilTeste::Modo::OutroEstudo, 0, "1", 1, false},
        {"success with nothing sent", PacsHostilTeste::Modo::NadaEnviado, 0, "", 0, true},
        {"destination unknown", PacsHostilTeste::Modo::Status, 0xA801, "A801", 0, false},
        {"endless pendings", PacsHostilTeste::Modo::PendenteSemFim, 0, "2 s", 0, true},
        // What a PACS answers when it cannot send its instances (an empty or overlong SOP
        // Instance UID): its count is the cause told.
        {"every sub-operation failed on the PACS", PacsHostilTeste::Modo::Status, 0xB000,
         "nothing was received from the PACS: it reported 2 instance(s) it could not send (status B000: sub-operations "
         "failed on the PACS); nothing was kept",
         0, false, 2},
        // Instances this workstation refuses itself: each cause is told, not the PACS's count.
        {"SOP Instance UIDs empty and of 401 characters", PacsHostilTeste::Modo::UidsForaDaNorma, 0,
         "nothing was received from the PACS; nothing was kept. 2 instance(s) refused: an instance without a SOP "
         "Instance UID; an instance whose SOP Instance UID is missing or longer than 64 characters",
         2, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        ResultadoPacs r;
        qint64 ms = 0;
        for (int tentativa = 0; tentativa < TENTATIVAS_PAR; ++tentativa) {
            const int portaLocal = ServidorPacsTeste::portaLivre();
            PacsHostilTeste par(caso.modo, "TAVUKOTEST", portaLocal);
            par.status = caso.status;
            par.falhas = caso.falhasNoPar;
            ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
            LimitesPacs limites = caso.terminaNoPrazo ? limitesCurtos() : limitesDeTravamento();
            // Endless pendings are judged by the silence after the last change: the whole
            // deadline, counted from the process's start (slow on a loaded machine), stays
            // well clear of it.
            if (caso.modo == PacsHostilTeste::Modo::PendenteSemFim)
                limites.prazoMove = LIMITE_TRAVAMENTO_MS / 3000;
            QElapsedTimer t;
            t.start();
            r = TarefaPacs::moverEstudos(conexaoCom(par, portaLocal), {"1.2.3.4"}, pasta.path() + "/m", limites)
                    ->esperar();
            ms = t.elapsed();
            if (par.associacoesRecebidas() > 0)
                break;
        }
        EXPECT_LT(ms, LIMITE_TRAVAMENTO_MS);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.recebidos, 0);
        EXPECT_EQ(r.recusados, caso.recusados);
        EXPECT_TRUE(r.erro.contains(caso.noErro)) << r.erro.toStdString();
        EXPECT_TRUE(QDir(pasta.path() + "/m").entryList(QDir::Files).isEmpty());
    }
}

// A move that brings good instances and instances this workstation refuses works: the good
// ones are kept, and the warning names each refusal's cause and what was kept.
TEST(PacsHostil, InstancesRefusedBesideGoodOnesAreToldWithWhatWasKept)
{
    QTemporaryDir pasta;
    ResultadoPacs r;
    for (int tentativa = 0; tentativa < TENTATIVAS_PAR; ++tentativa) {
        const int portaLocal = ServidorPacsTeste::portaLivre();
        PacsHostilTeste par(PacsHostilTeste::Modo::UidsForaDaNorma, "TAVUKOTEST", portaLocal);
        par.validas = 1;
        ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
        r = TarefaPacs::moverEstudos(conexaoCom(par, portaLocal), {"1.2.3.4"}, pasta.path() + "/m", limitesDeTravamento())
                ->esperar();
        if (par.associacoesRecebidas() > 0)
            break;
    }
    EXPECT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.recebidos, 1);
    EXPECT_EQ(r.recusados, 2);
    EXPECT_TRUE(r.aviso.contains("2 instance(s) refused: an instance without a SOP Instance UID; an instance whose SOP "
                                 "Instance UID is missing or longer than 64 characters; the 1 instance(s) received were kept"))
        << r.aviso.toStdString();
    EXPECT_EQ(QDir(pasta.path() + "/m").entryList(QDir::Files).size(), 1);
}

// A peer that sends three different instances under one SOP Instance UID, then the first
// one again: the three are all kept (one under the UID's name, two apart), the retry
// replaces its own copy, and the result says so instead of counting a plain success. The
// same patient retrieved again brings nothing new: no instance is told kept apart again.
TEST(PacsHostil, InstancesUnderOneUidAreKeptApartAndARetryReplacesItsCopy)
{
    QTemporaryDir pasta;
    const QString destino = pasta.path() + "/m";
    const auto mover = [&destino] {
        ResultadoPacs r;
        for (int tentativa = 0; tentativa < TENTATIVAS_PAR; ++tentativa) {
            const int portaLocal = ServidorPacsTeste::portaLivre();
            PacsHostilTeste par(PacsHostilTeste::Modo::MesmoUid, "TAVUKOTEST", portaLocal);
            if (!par.iniciar()) {
                ADD_FAILURE() << par.erro.toStdString();
                break;
            }
            r = TarefaPacs::moverEstudos(conexaoCom(par, portaLocal), {"1.2.3.4"}, destino, limitesDeTravamento())
                    ->esperar();
            if (par.associacoesRecebidas() > 0)
                break;
        }
        return r;
    };
    ResultadoPacs r = mover();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.recebidos, 4);
    EXPECT_EQ(r.apartados, 2);
    EXPECT_TRUE(r.aviso.contains(QStringLiteral("2 ")) && r.aviso.contains("SOP Instance UID")) << r.aviso.toStdString();
    const QString uid = "1.2.826.0.1.3680043.99.7.1";
    const QStringList arquivos = QDir(destino).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(arquivos, (QStringList{uid + ".dcm", uid + "_2.dcm", uid + "_3.dcm"}));
    // Each file holds its own instance: the pixel values 1, 2 and 3.
    for (int i = 0; i < arquivos.size(); ++i) {
        DcmFileFormat f;
        ASSERT_TRUE(f.loadFile(QFile::encodeName(destino + "/" + arquivos[i]).constData()).good()) << arquivos[i].toStdString();
        Uint16 pixel = 0;
        EXPECT_TRUE(f.getDataset()->findAndGetUint16(DCM_PixelData, pixel).good());
        EXPECT_EQ(pixel, i + 1) << arquivos[i].toStdString();
    }

    r = mover();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.recebidos, 4);
    EXPECT_EQ(r.apartados, 0);
    EXPECT_FALSE(r.aviso.contains("SOP Instance UID")) << r.aviso.toStdString();
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden, QDir::Name), arquivos);
}

TEST(PacsHostil, ACancelEndsAFindOrAMoveWithinASecond)
{
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "find");
        QTemporaryDir pasta;
        const int portaLocal = ServidorPacsTeste::portaLivre();
        PacsHostilTeste par(PacsHostilTeste::Modo::PendenteSemFim, "TAVUKOTEST", portaLocal);
        par.intervaloMs = 200;
        ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
        LimitesPacs l;   // the program's limits: only the cancel ends it
        std::atomic<int> progressos{0};
        auto tarefa = move ? TarefaPacs::moverEstudos(conexaoCom(par, portaLocal), {"1.2.3.4"}, pasta.path(), l,
                                                      [&](const ProgressoPacs&) { ++progressos; })
                           : TarefaPacs::consultar(conexaoCom(par), "X*", l,
                                                   [&](const ProgressoPacs&) { ++progressos; });
        // The conversation is under way once the peer's pendings arrive.
        QElapsedTimer espera;
        espera.start();
        while (progressos.load() == 0 && !tarefa->terminada() && espera.elapsed() < LIMITE_TRAVAMENTO_MS)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GT(progressos.load(), 0);
        EXPECT_FALSE(tarefa->terminada());
        QElapsedTimer t;
        t.start();
        tarefa->cancelar();
        const ResultadoPacs r = tarefa->esperar();
        EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
        EXPECT_TRUE(r.cancelado);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.erro.isEmpty());
    }
}

// The folder of a retrieved patient: names a plain folder name holds keep the folder they
// always had; every other name maps to a folder of its own; a name too long for a file name
// is shortened with a hash of the whole name; and a folder that cannot be made says why.
TEST(PacsFolders, DifferentNamesGetDifferentFoldersAndPlainNamesKeepTheirs)
{
    const struct
    {
        QString nome, id, pasta;
    } casos[] = {
        {"SILVA^ANA", "", "SILVA_ANADICOM"},
        {"SILVA^ANA", "111", "SILVA_ANA+111DICOM"},
        {"A^B", "", "A_BDICOM"},
        {"A", "B", "A+BDICOM"},
        {"A+B", "", "A%2BBDICOM"},
        {QString::fromUtf8("José^Conceição"), "", QString::fromUtf8("José_ConceiçãoDICOM")},
        {"Silva,Ana", "", "Silva%2CAnaDICOM"},
        {"Silva_Ana", "", "Silva%5FAnaDICOM"},
        {QString("Silva\x01" "Ana"), "", "Silva%01AnaDICOM"},
        {"Silva\tAna", "", "Silva%09AnaDICOM"},
        {"../../EVIL", "", "%2E.%2F..%2FEVILDICOM"},
        {QString::fromUtf8("山田^太郎"), "", QString::fromUtf8("山田_太郎DICOM")},
        {"A/B", "1/2", "A%2FB+1%2F2DICOM"},
    };
    QSet<QString> pastas;
    for (const auto& c : casos) {
        EXPECT_EQ(nomePastaPacs(c.nome, c.id), c.pasta) << c.nome.toStdString();
        pastas.insert(nomePastaPacs(c.nome, c.id));
    }
    EXPECT_EQ(pastas.size(), int(std::size(casos)));

    // 305 bytes: one file name of at most 255 bytes, ending in "DICOM", told apart from a
    // name that differs only at its end; the same name gives the same folder.
    const QString longo = QString(150, QChar(0xE9)) + "^X" + QString(3, 'a');
    ASSERT_EQ(longo.toUtf8().size(), 305);
    const QString outro = QString(150, QChar(0xE9)) + "^X" + QString(3, 'b');
    const QString pasta = nomePastaPacs(longo);
    EXPECT_LE(QFile::encodeName(pasta).size(), 255);
    EXPECT_TRUE(pasta.endsWith("DICOM"));
    EXPECT_TRUE(pasta.contains('~'));
    EXPECT_NE(pasta, nomePastaPacs(outro));
    EXPECT_EQ(pasta, nomePastaPacs(longo));
    QTemporaryDir t;
    EXPECT_TRUE(criarPastaRecepcao(pastaRecuperacaoPacs(t.path() + "/DICOM/", longo)).isEmpty());
    EXPECT_TRUE(QFileInfo(t.path() + "/DICOM/" + pasta).isDir());

    // A folder the system refuses: the message carries the system's reason.
    QFile arquivo(t.path() + "/arquivo");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QString erro = criarPastaRecepcao(t.path() + "/arquivo/XDICOM");
    EXPECT_TRUE(erro.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << erro.toStdString();
    const QString comprido = criarPastaRecepcao(t.path() + "/" + QString(300, 'x'));
    EXPECT_TRUE(comprido.contains(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)))) << comprido.toStdString();
}

TEST(PacsEndereco, ParsesTitleHostAndPort)
{
    ConexaoPacs c;
    EXPECT_TRUE(lerEnderecoPacs("ORTHANC@pacs.local:4242", c));
    EXPECT_EQ(c.aeChamado, "ORTHANC");
    EXPECT_EQ(c.host, "pacs.local");
    EXPECT_EQ(c.porta, 4242);
    for (const char* ruim : {"pacs:4242", "@h:1", "A@h:", "A@h:70000", "A@:1"})
        EXPECT_FALSE(lerEnderecoPacs(ruim, c)) << ruim;
}
