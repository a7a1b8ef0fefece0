// The start window's PACS tab against DCMTK's dcmqrscp on loopback: the query fills the
// patient list, a double click retrieves into the patient's own folder and opens it, and two
// patients of one name (told apart by Patient ID) go to two folders.
#include "JanelaInicioTeste.h"

#include "SerieDicomTeste.h"
#include "support/ServidorPacsTeste.h"
#include "ui_CfrmInicio.h"

#include <QListWidget>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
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
    EXPECT_EQ(pasta111, base + "SILVA_ANA_111DICOM");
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

// The conversation process this test process started last ("tavuko-pacs" in the process
// list), 0 when none is running.
pid_t processoPacs()
{
    pid_t achado = 0;
    DIR* d = ::opendir("/proc");
    if (!d)
        return 0;
    while (dirent* e = ::readdir(d)) {
        const pid_t pid = pid_t(std::atoi(e->d_name));
        if (pid <= 0)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !cmd.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        const QList<QByteArray> campos = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (campos.value(1).toInt() == ::getpid() && cmd.readAll().startsWith("tavuko-pacs") && pid > achado)
            achado = pid;
    }
    ::closedir(d);
    return achado;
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
