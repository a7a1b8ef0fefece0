// The start window's PACS tab against DCMTK's dcmqrscp on loopback: the query fills the
// patient list, a double click retrieves into the patient's own folder and opens it, and two
// patients of one name (told apart by Patient ID) go to two folders.
#include "JanelaInicioTeste.h"

#include "SerieDicomTeste.h"
#include "support/LimiteTravamento.h"
#include "support/PacsHostilTeste.h"
#include "support/ServidorPacsTeste.h"
#include "ui_CfrmInicio.h"

#include "support/QuandoModal.h"
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// With TAVUKO_SHOTS set, the window's picture is kept in that folder for a look.
void guardarFigura(QWidget* w, const char* nome)
{
    const QString pasta = QString::fromLocal8Bit(qgetenv("TAVUKO_SHOTS"));
    if (!pasta.isEmpty())
        w->grab().save(pasta + "/" + nome + ".png");
}
} // namespace

class PacsInicio : public JanelaInicioTeste
{
protected:
    void SetUp() override
    {
        JanelaInicioTeste::SetUp();
        if (!ServidorPacsTeste::disponivel())
            GTEST_SKIP() << "dcmqrscp or storescu is not installed";
        portaLocal = ServidorPacsTeste::portaLivre();
        servidor = std::make_unique<ServidorPacsTeste>(pasta.path(), "VEZIZ", portaLocal);
        ASSERT_TRUE(servidor->iniciar()) << servidor->erro.toStdString();
        struct Paciente
        {
            const char* nome;
            const char* id;
            int fatias;
        };
        for (const Paciente& p : {Paciente{"SILVA^ANA", "111", 3}, Paciente{"SILVA^ANA", "222", 2},
                                  Paciente{"COSTA^RUI", "333", 2}}) {
            SerieDicomTeste s;
            s.paciente = p.nome;
            s.idPaciente = p.id;
            s.fatias = p.fatias;
            ASSERT_TRUE(servidor->armazenar(s.escrever(pasta.path() + "/fonte" + p.id))) << servidor->erro.toStdString();
        }
    }

    // The start window on its PACS tab with the fields pointing at the test server.
    CfrmInicio* abaPacs()
    {
        CfrmInicio* j = inicio();
        ui = j->ui;
        ui->tabInicio->setCurrentWidget(ui->tab_3);
        ui->txtServidorPacs->setText("127.0.0.1");
        ui->txtPortaPacs->setText(QString::number(servidor->porta));
        ui->txtAETitle->setText("VEZIZ");
        ui->txtCallAPP->setText(servidor->aeTitle);
        ui->txtPortaSCP->setText(QString::number(portaLocal));
        return j;
    }
    QListWidgetItem* item(const QString& id)
    {
        for (int i = 0; i < ui->lvwPacientesPacs->count(); ++i)
            if (ui->lvwPacientesPacs->item(i)->data(Qt::StatusTipRole).toString() == id)
                return ui->lvwPacientesPacs->item(i);
        return nullptr;
    }

    QTemporaryDir pasta;
    int portaLocal = 0;
    std::unique_ptr<ServidorPacsTeste> servidor;
    Ui_frmInicio* ui = nullptr;
};

TEST_F(PacsInicio, ConsultaPreencheAListaERecuperaCadaPacienteEmSuaPasta)
{
    CfrmInicio* j = abaPacs();
    ui->txtNomePacPacs->setText("SILVA*");
    ui->btnQuery->click();
    ASSERT_EQ(ui->lvwPacientesPacs->count(), 2) << perguntador->textos().join("|").toStdString();
    ASSERT_NE(item("111"), nullptr);
    ASSERT_NE(item("222"), nullptr);
    EXPECT_EQ(item("111")->data(CfrmInicio::PAPEL_NOME_PACS).toString(), "SILVA^ANA");
    // A click lists the patient's studies.
    item("222")->setSelected(true);
    j->lvwPacientesPacs_Click(item("222"));
    EXPECT_EQ(ui->lvwStudies->count(), 1);
    guardarFigura(j, "pacs-lista");

    // The first patient's images go to its own folder, which the main window opens.
    const QString base = CParametros::getInstancia()->pastaBase + "/DICOM/";
    j->lvwStudies_DblClick(item("111"));
    const QString pasta111 = CfrmInicio::pastaRecuperacaoPaciente(base, "SILVA^ANA", "111");
    EXPECT_EQ(pasta111, base + "SILVA_ANA+111DICOM");
    EXPECT_EQ(QDir(pasta111).entryList(QDir::Files).size(), 3) << perguntador->textos().join("|").toStdString();
    EXPECT_FALSE(j->isVisible());
    ASSERT_NE(janela->controleExame, nullptr);
    EXPECT_EQ(janela->controleExame->pastaExame, pasta111);

    // The second one, of the same name, to another folder with its own images only: picked
    // in the list and retrieved with the Retrieve button.
    j = abaPacs();
    ui->txtNomePacPacs->setText("SILVA^ANA");
    ui->btnQuery->click();
    ASSERT_NE(item("222"), nullptr);
    ui->lvwPacientesPacs->setCurrentItem(item("222"));
    ASSERT_TRUE(ui->btnBaixarPacs->isEnabled());
    ui->btnBaixarPacs->click();
    const QString pasta222 = CfrmInicio::pastaRecuperacaoPaciente(base, "SILVA^ANA", "222");
    EXPECT_EQ(QDir(pasta222).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(pasta111).entryList(QDir::Files).size(), 3);
}

TEST_F(PacsInicio, PacsForaDoArAvisaENaoAbreNada)
{
    CfrmInicio* j = abaPacs();
    ui->txtPortaPacs->setText(QString::number(ServidorPacsTeste::portaLivre()));
    ui->txtNomePacPacs->setText("*");
    ui->btnQuery->click();
    EXPECT_EQ(ui->lvwPacientesPacs->count(), 0);
    ASSERT_FALSE(perguntador->textos().isEmpty());
    EXPECT_TRUE(perguntador->textos().last().startsWith("A consulta ao PACS falhou")) << perguntador->textos().last().toStdString();

    // Retrieve with nothing to retrieve says what to do first.
    ui->btnBaixarPacs->click();
    EXPECT_TRUE(perguntador->textos().last().contains("selecione um paciente")) << perguntador->textos().last().toStdString();
    EXPECT_TRUE(j->isVisible());

    // A retrieve that receives nothing leaves the start window open with the reason.
    auto* avulso = new QListWidgetItem("NINGUEM^AQUI", ui->lvwPacientesPacs);
    j->lvwStudies_DblClick(avulso);
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(perguntador->textos().last().startsWith("A recuperação do PACS falhou")) << perguntador->textos().last().toStdString();
}

namespace {

// The processes whose parent is `pai` and whose command line starts with `nome`.
QList<pid_t> filhos(pid_t pai, const QByteArray& nome)
{
    QList<pid_t> r;
    for (const QString& entrada : QDir("/proc").entryList(QDir::Dirs)) {
        const pid_t pid = pid_t(entrada.toInt());
        if (pid <= 0)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !cmd.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        const QList<QByteArray> campos = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (campos.value(1).toInt() == pai && cmd.readAll().startsWith(nome))
            r << pid;
    }
    return r;
}

// False once the process is gone or a zombie (ended, not yet reaped by its new parent).
bool vivo(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const QByteArray estado = s.mid(s.lastIndexOf(')') + 2, 1);
    return !s.isEmpty() && estado != "Z" && estado != "X";
}

// The conversation process this test process started last ("tavuko-pacs" in the process
// list), 0 when none is running.
pid_t processoPacs()
{
    const QList<pid_t> p = filhos(::getpid(), "tavuko-pacs");
    return p.isEmpty() ? 0 : *std::max_element(p.begin(), p.end());
}

// Ends the retrieving process with SIGKILL the moment it creates a file in `pasta`: while it
// writes the first instance it receives. One thread follows the process list, the other
// waits on the folder, so the kill comes at once.
class MatadorAoGravar
{
public:
    explicit MatadorAoGravar(const QString& pasta)
    {
        fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd, QFile::encodeName(pasta).constData(), IN_CREATE);
        busca = std::thread([this] {
            while (!parar && morto == 0) {
                if (const pid_t p = processoPacs())
                    ultimo = p;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        espera = std::thread([this] {
            while (!parar) {
                pollfd pf = {fd, POLLIN, 0};
                if (::poll(&pf, 1, 100) <= 0)
                    continue;
                alignas(inotify_event) char buf[4096];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                const pid_t alvo = ultimo.load();
                if (n <= 0 || alvo == 0)
                    continue;
                ::kill(alvo, SIGKILL);
                criado = QString::fromLocal8Bit(reinterpret_cast<inotify_event*>(buf)->name);
                morto = alvo;
                return;
            }
        });
    }
    ~MatadorAoGravar()
    {
        parar = true;
        espera.join();
        busca.join();
        ::close(fd);
    }
    std::atomic<pid_t> morto{0};
    QString criado;

private:
    int fd = -1;
    std::atomic<bool> parar{false};
    std::atomic<pid_t> ultimo{0};
    std::thread busca, espera;
};

} // namespace

// The retrieving process ends (killed) while it writes a received instance: no file is left
// under a final name (nor a partial one under any name) for the open to trip over, the start
// window stays, and the message names the ended process.
TEST_F(PacsInicio, RecuperacaoTerminadaAoGravarNaoDeixaArquivoEDizOProcesso)
{
    SerieDicomTeste grande;
    grande.paciente = "GRANDE^UM";
    grande.idPaciente = "444";
    grande.colunas = 4096;
    grande.linhas = 4096;
    grande.fatias = 1;
    ASSERT_TRUE(servidor->armazenar(grande.escrever(pasta.path() + "/fonte444"))) << servidor->erro.toStdString();
    CfrmInicio* j = abaPacs();
    ui->txtNomePacPacs->setText("GRANDE^UM");
    ui->btnQuery->click();
    ASSERT_NE(item("444"), nullptr) << perguntador->textos().join("|").toStdString();
    ui->lvwPacientesPacs->setCurrentItem(item("444"));
    const QString destino = CfrmInicio::pastaRecuperacaoPaciente(CParametros::getInstancia()->pastaBase + "/DICOM/",
                                                                 "GRANDE^UM", "444");
    ASSERT_TRUE(QDir().mkpath(destino));
    const int avisos = perguntador->textos().size();
    {
        MatadorAoGravar matador(destino);
        ui->btnBaixarPacs->click();
        ASSERT_NE(matador.morto.load(), 0) << "the retrieve wrote no file";
        const QString texto = perguntador->textos().value(avisos);
        EXPECT_TRUE(texto.startsWith(textoIdioma(QStringLiteral("A recuperação do PACS falhou"),
                                                 QStringLiteral("The PACS retrieve failed"))))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("tavuko-pacs (pid %1)").arg(matador.morto.load())))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral(" 9 "))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("malform"))) << texto.toStdString();
        EXPECT_FALSE(matador.criado.endsWith(".dcm")) << matador.criado.toStdString();
    }
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        << QDir(destino).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();

    // A partial instance left by a program that ended itself while receiving is removed by
    // the next retrieve into the folder, which brings the instance whole.
    {
        QFile resto(destino + "/.1.2.3.recebendo");
        ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
        resto.write(QByteArray(1000, 'x'));
    }
    ui->btnBaixarPacs->click();
    const QStringList arquivos = QDir(destino).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(arquivos.size(), 1) << arquivos.join(' ').toStdString() << perguntador->textos().join("|").toStdString();
    EXPECT_TRUE(arquivos[0].endsWith(".dcm"));
    EXPECT_GT(QFileInfo(destino + "/" + arquivos[0]).size(), 4096LL * 4096 * 2);
}

// A destination that cannot take the instance (here a file-size limit the retrieving
// process inherits, as a full disk refuses the write) is told as a full disk, not as
// "nothing was received", and leaves no file behind.
TEST_F(PacsInicio, DestinoSemEspacoEDitoComoDiscoCheio)
{
    SerieDicomTeste grande;
    grande.paciente = "CHEIO^UM";
    grande.idPaciente = "555";
    grande.colunas = 2048;
    grande.linhas = 2048;
    grande.fatias = 1;
    ASSERT_TRUE(servidor->armazenar(grande.escrever(pasta.path() + "/fonte555"))) << servidor->erro.toStdString();
    abaPacs();
    ui->txtNomePacPacs->setText("CHEIO^UM");
    ui->btnQuery->click();
    ASSERT_NE(item("555"), nullptr) << perguntador->textos().join("|").toStdString();
    ui->lvwPacientesPacs->setCurrentItem(item("555"));
    const QString destino = CfrmInicio::pastaRecuperacaoPaciente(CParametros::getInstancia()->pastaBase + "/DICOM/",
                                                                 "CHEIO^UM", "555");
    const int avisos = perguntador->textos().size();
    struct rlimit antes;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    struct rlimit limite = {4 << 20, antes.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    ui->btnBaixarPacs->click();
    ::setrlimit(RLIMIT_FSIZE, &antes);
    const QString texto = perguntador->textos().value(avisos);
    EXPECT_TRUE(texto.contains(textoIdioma(QStringLiteral("está cheio"), QStringLiteral("is full"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(destino)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(textoIdioma(QStringLiteral("nada foi recebido"), QStringLiteral("nothing was received"))))
        << texto.toStdString();
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        << QDir(destino).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
}

// Two patients without a Patient ID whose names differ only in the separator: each double
// click retrieves into a folder of its own (the name "SILVA^ANA" keeps the folder it always
// had), and the folder opened holds that patient's images only.
TEST_F(PacsInicio, NomesQueDiferemSoNoSeparadorVaoParaDuasPastas)
{
    for (const auto& p : {qMakePair(QString("Silva^Ana"), 2), qMakePair(QString("Silva,Ana"), 3)}) {
        SerieDicomTeste s;
        s.paciente = p.first;
        s.fatias = p.second;
        ASSERT_TRUE(servidor->armazenar(s.escrever(pasta.path() + "/fonte" + QString::number(p.second))))
            << servidor->erro.toStdString();
    }
    const QString base = CParametros::getInstancia()->pastaBase + "/DICOM/";
    const struct
    {
        QString nome, pasta;
        int arquivos;
    } casos[] = {{"Silva^Ana", base + "Silva_AnaDICOM", 2}, {"Silva,Ana", base + "Silva%2CAnaDICOM", 3}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome.toStdString());
        CfrmInicio* j = abaPacs();
        ui->txtNomePacPacs->setText("Silva*");
        ui->btnQuery->click();
        QListWidgetItem* escolhido = nullptr;
        for (int i = 0; i < ui->lvwPacientesPacs->count(); ++i)
            if (ui->lvwPacientesPacs->item(i)->data(CfrmInicio::PAPEL_NOME_PACS).toString() == caso.nome)
                escolhido = ui->lvwPacientesPacs->item(i);
        ASSERT_NE(escolhido, nullptr) << perguntador->textos().join("|").toStdString();
        ui->lvwPacientesPacs->setCurrentItem(escolhido);
        ui->btnBaixarPacs->click();
        EXPECT_EQ(QDir(caso.pasta).entryList(QDir::Files).size(), caso.arquivos)
            << perguntador->textos().join("|").toStdString();
        EXPECT_FALSE(j->isVisible());
        ASSERT_NE(janela->controleExame, nullptr);
        EXPECT_EQ(janela->controleExame->pastaExame, caso.pasta);
    }
}

namespace {

const char* const AMBIENTE_MORTE = "TAVUKO_TESTE_PACS_MORTE";

// The start window's PACS tab, its fields pointing at a peer on loopback (and, for a
// retrieve, at the port we receive on).
Ui_frmInicio* abaPacsCom(CfrmInicio* j, const QString& porta, const QString& aeChamado,
                         const QString& portaLocal = QString())
{
    Ui_frmInicio* ui = j->ui;
    ui->tabInicio->setCurrentWidget(ui->tab_3);
    ui->txtServidorPacs->setText("127.0.0.1");
    ui->txtPortaPacs->setText(porta);
    ui->txtAETitle->setText("VEZIZ");
    ui->txtCallAPP->setText(aeChamado);
    if (!portaLocal.isEmpty())
        ui->txtPortaSCP->setText(portaLocal);
    return ui;
}

} // namespace

class PacsInicioMorte : public JanelaInicioTeste
{
};

// The program of the test below: the start window's PACS tab retrieves a study from the
// peer named in the environment ("port,receiving port"), which never finishes the move.
TEST_F(PacsInicioMorte, DISABLED_RecuperaAteSerMorto)
{
    const QStringList porta = QString::fromLocal8Bit(qgetenv(AMBIENTE_MORTE)).split(',');
    ASSERT_EQ(porta.size(), 2);
    Ui_frmInicio* ui = abaPacsCom(inicio(), porta[0], "HOSTIL", porta[1]);
    auto* estudo = new QListWidgetItem("01/02/2026  CBCT", ui->lvwStudies);
    estudo->setData(CfrmInicio::PAPEL_UID_PACS, "1.2.3.4");
    estudo->setData(CfrmInicio::PAPEL_NOME_PACS, "LENTO^UM");
    ui->lvwStudies->setCurrentItem(estudo);
    ui->btnBaixarPacs->click();
}

// The program ends (killed) while the start window retrieves: the retrieving process ends
// with it instead of living on and writing into the study's folder. The peer says nothing
// for longer than the test waits, so nothing but the program's end can end that process
// within the wait: its state decides, not a clock.
TEST(PacsInicioMorteDoPrograma, ORetrieveTerminaComOPrograma)
{
    const int portaLocal = ServidorPacsTeste::portaLivre();
    PacsHostilTeste par(PacsHostilTeste::Modo::PendenteSemFim, "VEZIZ", portaLocal);
    // The peer stays silent meanwhile (a large instance on a slow link), longer than the wait
    // for the end below: the retrieving process has nothing to tell the program, so no write
    // into its closed pipe ends it before the wait is over.
    par.intervaloMs = 3 * LIMITE_TRAVAMENTO_MS;
    ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(AMBIENTE_MORTE, QStringLiteral("%1,%2").arg(par.porta).arg(portaLocal));
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programa.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=PacsInicioMorte.DISABLED_RecuperaAteSerMorto", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(programa.waitForStarted());
    // The retrieve is under way once the peer holds the move's association.
    QElapsedTimer espera;
    espera.start();
    QList<pid_t> conversa;
    while ((conversa.isEmpty() || par.associacoesRecebidas() == 0) && espera.elapsed() < LIMITE_TRAVAMENTO_MS
           && programa.state() == QProcess::Running) {
        conversa = filhos(pid_t(programa.processId()), "tavuko-pacs");
        programa.waitForFinished(50);
    }
    ASSERT_EQ(conversa.size(), 1) << programa.readAllStandardOutput().toStdString();
    ASSERT_GT(par.associacoesRecebidas(), 0);
    // Its end is awaited on a descriptor of the process (readable once it has ended).
    const int fd = int(::syscall(SYS_pidfd_open, conversa[0], 0));
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_TRUE(vivo(conversa[0]));
    ::kill(pid_t(programa.processId()), SIGKILL);
    pollfd pf = {fd, POLLIN, 0};
    const bool terminou = ::poll(&pf, 1, LIMITE_TRAVAMENTO_MS) == 1;
    ::close(fd);
    ASSERT_TRUE(programa.waitForFinished(LIMITE_TRAVAMENTO_MS));
    if (!terminou)
        ::kill(conversa[0], SIGKILL);   // the test's own leftover, by its id
    EXPECT_TRUE(terminou) << "the retrieving process lived on " << LIMITE_TRAVAMENTO_MS / 1000
                          << " s after the program ended, while the peer was silent";
}

// A query the peer never finishes: the start window waits in its progress box while its
// events go on (the box appears on its own), and the box's Cancel ends the query at once,
// leaving the list empty and telling nothing more.
TEST_F(PacsInicioMorte, CancelarNaCaixaDeProgressoTerminaAConsulta)
{
    PacsHostilTeste par(PacsHostilTeste::Modo::PendenteSemFim);
    par.intervaloMs = 200;
    ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
    CfrmInicio* j = inicio();
    Ui_frmInicio* ui = abaPacsCom(j, QString::number(par.porta), par.aeTitle);
    ui->txtNomePacPacs->setText("LENTO*");
    const int avisos = perguntador->textos().size();
    // The user presses Cancel once the box shows; the watcher stays armed until the query's
    // call has returned.
    bool cancelada = false;
    QElapsedTimer t;
    t.start();
    {
        const VigiaModal vigia(
            [&](QWidget* d) {
                QPushButton* b = d->findChild<QPushButton*>();
                if (!b)
                    return false;
                cancelada = true;
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            },
            [j]() -> QWidget* {
                for (QProgressDialog* d : j->findChildren<QProgressDialog*>())
                    if (d->isVisible())
                        return d;
                return nullptr;
            },
            __FILE__, __LINE__);
        ui->btnQuery->click();
    }
    EXPECT_TRUE(cancelada);
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_EQ(ui->lvwPacientesPacs->count(), 0);
    EXPECT_EQ(perguntador->textos().size(), avisos) << perguntador->textos().join("|").toStdString();
    EXPECT_TRUE(j->isVisible());
}

class PacsInicioHostil : public JanelaInicioTeste
{
};

// A PACS whose instances this workstation refuses (C-STOREs whose SOP Instance UID is empty
// or 401 characters long): Retrieve leaves the start window open and tells, in the user's
// language, that nothing was kept and why each instance was refused.
TEST_F(PacsInicioHostil, RecuperacaoRecusadaDizACausaDeCadaImagem)
{
    const int portaLocal = ServidorPacsTeste::portaLivre();
    PacsHostilTeste par(PacsHostilTeste::Modo::UidsForaDaNorma, "VEZIZ", portaLocal);
    ASSERT_TRUE(par.iniciar()) << par.erro.toStdString();
    CfrmInicio* j = inicio();
    Ui_frmInicio* ui = abaPacsCom(j, QString::number(par.porta), par.aeTitle, QString::number(portaLocal));
    ui->txtNomePacPacs->setText("FORA*");
    ui->btnQuery->click();
    ASSERT_EQ(ui->lvwPacientesPacs->count(), 1) << perguntador->textos().join("|").toStdString();
    ui->lvwPacientesPacs->setCurrentItem(ui->lvwPacientesPacs->item(0));
    const int avisos = perguntador->textos().size();
    ui->btnBaixarPacs->click();
    ASSERT_EQ(perguntador->textos().size(), avisos + 1) << perguntador->textos().join("|").toStdString();
    const QString texto = perguntador->textos().last();
    EXPECT_EQ(texto,
              textoIdioma(QStringLiteral("A recuperação do PACS falhou: nada foi recebido do PACS; nada foi guardado. "
                                         "2 imagem(ns) recusada(s): uma imagem sem SOP Instance UID; uma imagem cujo SOP "
                                         "Instance UID falta ou tem mais de 64 caracteres"),
                          QStringLiteral("The PACS retrieve failed: nothing was received from the PACS; nothing was kept. "
                                         "2 instance(s) refused: an instance without a SOP Instance UID; an instance whose "
                                         "SOP Instance UID is missing or longer than 64 characters")))
        << texto.toStdString();
    EXPECT_TRUE(j->isVisible());
    const QString destino = CfrmInicio::pastaRecuperacaoPaciente(CParametros::getInstancia()->pastaBase + "/DICOM/",
                                                                 "FORA^NORMA", "777");
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        << QDir(destino).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
    guardarFigura(j, "pacs-recusadas");
}
