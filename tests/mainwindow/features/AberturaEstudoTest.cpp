// The decisions of the study-opening road on their own: path resolution, open mode, the
// open dialog's study types, its path checks, the age text, the progress observer, the
// open-quality dialog, and study packages unpacked with the real tar.
#include "AbreVolumeCallback.h"
#include "AberturaEstudo.h"
#include "CParametros.h"
#include "CSelecionarDialog2.h"
#include "PacoteEstudo.h"
#include "support/FakePerguntador.h"
#include "SerieDicomTeste.h"

#include "mainwindow/FixturesAbertura.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vtkNew.h>

namespace {

void escrever(const QString& caminho, const QByteArray& dados = "x")
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

bool semDicom(const QString&)
{
    ADD_FAILURE() << "the DICOM test must not be asked";
    return true;
}

} // namespace

TEST(AberturaEstudo, ResolucaoDoCaminho)
{
    QTemporaryDir t;
    const QString r = t.path();
    // A study folder whose project folder holds a ".cef" and a volume file.
    escrever(r + "/A_imagens/paciente.cef");
    escrever(r + "/A_imagens/volume.dvux");
    QDir().mkpath(r + "/A");
    // A study folder whose project folder holds a ".cef" but no volume file.
    escrever(r + "/B_imagens/paciente.cef");
    QDir().mkpath(r + "/B");
    // A project file with an upper-case extension.
    escrever(r + "/C_imagens/PACIENTE.CEF");
    escrever(r + "/C_imagens/volume.dvux");
    QDir().mkpath(r + "/C");
    // A folder without any project file, and a plain file.
    QDir().mkpath(r + "/D");
    escrever(r + "/D/im1.dcm");

    const struct
    {
        QString entrada, esperado;
    } casos[] = {
        {r + "/A", r + "/A_imagens/volume.dvux"},
        {r + "/B", r + "/B"},                       // no volume file: the study folder itself
        {r + "/C", r + "/C_imagens/volume.dvux"},
        {r + "/C_imagens/PACIENTE.CEF", r + "/C_imagens/volume.dvux"},
        {r + "/A_imagens/paciente.plan", r + "/A_imagens/volume.dvux"},
        {r + "/D", r + "/D"},
        {r + "/D/im1.dcm", r + "/D/im1.dcm"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(resolverCaminhoEstudo(c.entrada), c.esperado) << c.entrada.toStdString();
    // Without a project file the path goes on exactly as it came (backslashes kept).
    QString invertido = r + "/D";
    invertido.replace('/', '\\');
    EXPECT_EQ(resolverCaminhoEstudo(invertido), invertido);
    // With one, backslashes were turned into slashes first.
    QString invertidoA = r + "/A";
    invertidoA.replace('/', '\\');
    if (QFileInfo(QString(invertidoA).replace('\\', '/')).isDir())
        EXPECT_EQ(resolverCaminhoEstudo(invertidoA), r + "/A_imagens/volume.dvux");
}

TEST(AberturaEstudo, ModoPelaExtensao)
{
    const struct
    {
        const char* caminho;
        int modo;
    } casos[] = {{"/x/a.stl", 1}, {"/x/A.STL", 1}, {"/x/a.obj", 1}, {"/x/a.Ply", 1}, {"/x/a.wrl", 1},
                 {"/x/a.jpg", 2}, {"/x/a.PNG", 2}, {"/x/a.dcm", 0}, {"/x/pasta", 0}, {"/x/a.dvux", 0},
                 {"/x/a.jpeg", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(modoAberturaDoCaminho(c.caminho), c.modo) << c.caminho;
}

TEST(AberturaEstudo, TiposDoDialogoDeAbertura)
{
    QTemporaryDir t;
    const QString r = t.path();
    // A JPEG 2000 DICOM folder, a plain DICOM folder and a file that is no DICOM at all.
    SerieDicomTeste serie;
    serie.colunas = 16;
    serie.linhas = 12;
    serie.comSinal = false;
    const QStringList jp2 = serie.escrever(r + "/jp2");
    ASSERT_EQ(jp2.size(), 3);
    for (const QString& f : jp2)
        ASSERT_TRUE(paraJpeg2000(f));
    const QStringList simples = serie.escrever(r + "/simples");

    EscolhaEstudo e = escolherEstudo(jp2.first(), true, &testeDicomDireto);
    EXPECT_EQ(e.tipo, 3);
    EXPECT_EQ(e.caminho, r + "/jp2");
    EXPECT_FALSE(e.resolver);

    e = escolherEstudo(simples.first(), true, &testeDicomDireto);
    EXPECT_TRUE(e.resolver);
    EXPECT_EQ(e.caminho, r + "/simples");

    // A study opened before (its folder holds "paciente.cef") is not tested again.
    e = escolherEstudo(jp2.first(), false, &semDicom);
    EXPECT_TRUE(e.resolver);
    EXPECT_EQ(e.caminho, r + "/jp2");

    const struct
    {
        QString arquivo;
        int tipo;
        bool resolver;
        QString caminho;
    } casos[] = {
        {"/e/Vol.RAW", 4, false, "/e/vol.raw"},
        {"/e/v.vol", 5, false, "/e/v.vol"},
        {"/e/v.nrrd", 6, false, "/e/v.nrrd"},
        {"/e/s/f1.tif", 1, false, "/e/s"},
        {"/e/s/f1.bmp", 2, false, "/e/s"},
        // Meshes, pictures and project files are known by their extension, never as a
        // compressed DICOM folder.
        {"/e/Modelo.STL", 0, true, "/e/modelo.stl"},
        {"/e/foto.jpg", 0, true, "/e/foto.jpg"},
        {"/e/paciente.cef", 0, true, "/e/paciente.cef"},
        {"/e/volume.dvux", 0, true, "/e/volume.dvux"},
    };
    for (const auto& c : casos) {
        e = escolherEstudo(c.arquivo, true, &semDicom);
        EXPECT_EQ(e.tipo, c.tipo) << c.arquivo.toStdString();
        EXPECT_EQ(e.resolver, c.resolver) << c.arquivo.toStdString();
        EXPECT_EQ(e.caminho, c.caminho) << c.arquivo.toStdString();
    }
}

TEST(AberturaEstudo, VerificacoesDoCaminho)
{
    // The last separator at index 197 passes, at 198 the folder is too long.
    EXPECT_FALSE(pastaLongaDemais(QString(197, 'a') + "/f.dcm"));
    EXPECT_TRUE(pastaLongaDemais(QString(198, 'a') + "/f.dcm"));
    EXPECT_TRUE(pastaLongaDemais(QString(198, 'a') + "\\f.dcm"));
    EXPECT_TRUE(caminhoComAcentos(QString::fromUtf8("/dados/João/f.dcm")));
    EXPECT_TRUE(caminhoComAcentos(QString::fromUtf8("/dados/ÇA/f.dcm")));
    EXPECT_FALSE(caminhoComAcentos("/dados/Joao/f.dcm"));

    // Scanner texts and spacings from DICOM headers name one file each under "filtros/".
    CParametros* p = CParametros::getInstancia();
    const QString filtros = p->caminhoDados("filtros/");
    EXPECT_EQ(caminhoFiltroPadraoAparelho("unit", "0.25"), filtros + "unit/Padrao_0.25.f2d");
    EXPECT_EQ(caminhoFiltroPadraoAntigo("Scan X"), filtros + "Padrao-Scan X.f2d");
    for (const QString& c : {caminhoFiltroPadraoAparelho("../..", "0.3/../../x"), caminhoFiltroPadraoAntigo("a/../../b")}) {
        EXPECT_TRUE(c.startsWith(filtros)) << c.toStdString();
        EXPECT_FALSE(c.mid(filtros.size()).split('/').contains("..")) << c.toStdString();
        EXPECT_LE(c.mid(filtros.size()).count('/'), 1) << c.toStdString();
    }
}

TEST(AberturaEstudo, TabelaDaIdade)
{
    const struct
    {
        const char *nasc, *atend, *pt, *en;
    } casos[] = {
        {"15/03/1990", "10/08/2024", "34a 5m", "34y 5m"},
        {"20/01/2024", "10/08/2024", "", ""},          // 7 months: no age
        {"1/3/1990", "10/08/2024", "", ""},            // a date of another length
        {"15/03/1990", "", "", ""},
        {"10/08/2024", "15/03/1990", "", ""},          // exam before birth: no age
        {"15/03/1900", "15/04/2024", "", ""},          // over 100 years
        {"15/08/2000", "10/08/2024", "24a 0m", "24y 0m"},
        {"31/02/1990", "10/08/2024", "", ""},          // not a date
    };
    for (const auto& c : casos) {
        EXPECT_EQ(textoIdade(c.nasc, c.atend, true), QString(c.pt)) << c.nasc << " " << c.atend;
        EXPECT_EQ(textoIdade(c.nasc, c.atend, false), QString(c.en)) << c.nasc << " " << c.atend;
    }
    EXPECT_EQ(textoBarraPaciente("Clinica X", "Ana", "Implante", "34a 5m"), "Clinica X \nAna 34a 5m");
    EXPECT_EQ(textoBarraPaciente("", "Ana", "Implante", "34a 5m"), "Ana 34a 5m\nImplante");
}

TEST(AberturaEstudo, ObservadorDeProgresso)
{
    QProgressDialog dialogo;
    dialogo.setRange(0, 100);
    vtkNew<AbreVolumeCallback> observador;
    observador->dialogo = &dialogo;
    double fracao = 0.5;
    observador->Execute(nullptr, vtkCommand::ProgressEvent, &fracao);
    EXPECT_EQ(dialogo.value(), 49);
    fracao = 1.0;
    observador->Execute(nullptr, 58, &fracao);
    EXPECT_EQ(dialogo.value(), 99);
    fracao = 0.25;
    observador->Execute(nullptr, 62, &fracao);
    EXPECT_EQ(dialogo.value(), 24);
    // Start events and unknown ids change nothing; a progress event without data neither.
    observador->Execute(nullptr, vtkCommand::StartEvent, &fracao);
    observador->Execute(nullptr, 59, nullptr);
    observador->Execute(nullptr, vtkCommand::ProgressEvent, nullptr);
    EXPECT_EQ(dialogo.value(), 24);
    CParametros::getInstancia()->idioma = "pt-BR";
    observador->Execute(nullptr, 88, nullptr);
    EXPECT_EQ(dialogo.labelText(), "Aplicando propriedades...");
    observador->Execute(nullptr, 99, nullptr);
    EXPECT_EQ(dialogo.labelText(), "Abrindo imagens...");
}

TEST(AberturaEstudo, DialogoDeQualidade)
{
    CSelecionarDialog2 d(nullptr);
    d.setLimites(0, 7);
    EXPECT_EQ(d.getValor(), 0);   // the minimum without a move
    QString rotulo;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(d.dialog->isVisible());
        EXPECT_EQ(d.rotuloValor->text(), QString(textoIdioma("Onde 0=Mais qualidade e 3=Mais velocidade",
                                                             "Where 0=More quality and 3=Faster")));
        d.slider->setValue(5);
        rotulo = d.rotuloValor->text();
        d.slider->setValue(9);   // beyond the range: 7
        d.dialog->close();
    });
    d.exibir();
    EXPECT_EQ(rotulo, "5");
    EXPECT_EQ(d.getValor(), 7);
}

class PacoteTeste : public ::testing::Test
{
protected:
    QTemporaryDir t;
    void SetUp() override
    {
        if (QProcess::execute("tar", {"--version"}) != 0)
            GTEST_SKIP() << "tar is not installed";
    }
    // A tar archive of the given members (created under `origem`), written as `pacote`.
    void criarTar(const QString& pacote, const QString& origem, const QStringList& membros,
                  const QStringList& extras = {})
    {
        QStringList args = {"-cf", pacote, "-C", origem};
        args << extras << membros;
        ASSERT_EQ(QProcess::execute("tar", args), 0);
    }
};

TEST_F(PacoteTeste, PacoteDesempacotadoComTar)
{
    const QString origem = t.path() + "/origem";
    escrever(origem + "/volume.dvux", "VOL");
    escrever(origem + "/Estudo_imagens/paciente.cef", "CEF");
    const QString pacote = t.path() + "/Estudo.tzip";
    criarTar(pacote, origem, {"volume.dvux", "Estudo_imagens"});

    const QString pasta = pastaDesempacotar(pacote);
    EXPECT_EQ(pasta, t.path() + "/Estudo_tavu");
    EXPECT_EQ(pastaDesempacotar(t.path() + "/E.zip"), t.path() + "/E_tavu");
    EXPECT_EQ(pastaDesempacotar(t.path() + "/E.TZIP"), t.path() + "/E_tavu");
    QDir().mkpath(pasta);
    QString erro;
    ASSERT_TRUE(desempacotarPacote(nullptr, pacote, pasta, &erro)) << erro.toStdString();
    QFile f(pasta + "/volume.dvux");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "VOL");
    EXPECT_TRUE(QFileInfo::exists(pasta + "/Estudo_imagens/paciente.cef"));
}

TEST_F(PacoteTeste, MembrosQueSaemDaPastaSaoRecusados)
{
    // "../x" in the archive: nothing is written beside the folder.
    const QString origem = t.path() + "/a/b";
    escrever(t.path() + "/a/x", "FORA");
    QDir().mkpath(origem);
    const QString pacote = t.path() + "/Fuga.tzip";
    criarTar(pacote, origem, {"../x"}, {"-P"});
    QFile::remove(t.path() + "/a/x");
    const QString pasta = pastaDesempacotar(pacote);
    QDir().mkpath(pasta);
    QString erro;
    EXPECT_FALSE(desempacotarPacote(nullptr, pacote, pasta, &erro));
    EXPECT_TRUE(erro.contains("..")) << erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/x"));
    EXPECT_TRUE(QDir(pasta).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // A symbolic link is refused too.
    const QString origem2 = t.path() + "/ln";
    QDir().mkpath(origem2);
    ASSERT_TRUE(QFile::link("/etc/passwd", origem2 + "/senhas"));
    const QString pacote2 = t.path() + "/Link.tzip";
    criarTar(pacote2, origem2, {"senhas"});
    EXPECT_FALSE(desempacotarPacote(nullptr, pacote2, pastaDesempacotar(pacote2), &erro));
    EXPECT_TRUE(erro.contains("link")) << erro.toStdString();

    // A file that is no archive: tar's failure is reported, not taken as unpacked.
    escrever(t.path() + "/quebrado.tzip", QByteArray(3000, 'z'));
    EXPECT_FALSE(desempacotarPacote(nullptr, t.path() + "/quebrado.tzip", pasta, &erro));
    EXPECT_FALSE(erro.isEmpty());

    // The member checks on their own.
    EXPECT_TRUE(problemaMembrosPacote({"/etc/x"}, "-").contains("absolute"));
    EXPECT_TRUE(problemaMembrosPacote({"a/../../x"}, "-").contains(".."));
    EXPECT_TRUE(problemaMembrosPacote({"dev"}, "c").contains("kind"));
    EXPECT_TRUE(problemaMembrosPacote({"a", "a/b.dvux"}, "d-").isEmpty());
}

// Sizes summed before anything is written: a package whose members would fill the disk is
// refused, and the folder is not even made.
TEST_F(PacoteTeste, BombaRecusadaAntesDeEscrever)
{
    const QString origem = t.path() + "/origem";
    escrever(origem + "/volume.dvux", QByteArray(3 << 20, '\0'));
    const QString pacote = t.path() + "/Bomba.tzip";
    criarTar(pacote, origem, {"volume.dvux"}, {"-z"});
    ASSERT_LT(QFileInfo(pacote).size(), 100000);
    const auto anterior = espacoLivrePacote();
    espacoLivrePacote() = [](const QString&) { return qint64(18) << 20; };   // 2 MB beyond the reserve
    const QString pasta = pastaDesempacotar(pacote);
    QString erro;
    EXPECT_FALSE(desempacotarPacote(nullptr, pacote, pasta, &erro));
    espacoLivrePacote() = anterior;
    EXPECT_TRUE(erro.contains("unpacks to")) << erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta));

    EXPECT_EQ(tamanhoMembroPacote("-rw-r--r-- 1000/1000      1234 2024-01-01 10:00 a b.dvux"), 1234);
    EXPECT_EQ(tamanhoMembroPacote("-rw-r--r-- eu/staff 12      1234 2024-01-01 10:00 a.dvux"), -1);
    EXPECT_EQ(tamanhoMembroPacote("lixo"), -1);
    EXPECT_FALSE(problemaEspacoPacote(-1, qint64(1) << 40).isEmpty());
    EXPECT_TRUE(problemaEspacoPacote(100, qint64(1) << 40).isEmpty());
}

// The tool fails half-way (a member under a name that is a file): what it wrote goes.
TEST_F(PacoteTeste, DesempacotamentoQueFalhaNaoDeixaNada)
{
    escrever(t.path() + "/o1/x", "arquivo");
    escrever(t.path() + "/o2/x/y", "dentro");
    const QString pacote = t.path() + "/Meio.tzip";
    criarTar(pacote, t.path() + "/o1", {"x"});
    ASSERT_EQ(QProcess::execute("tar", {"-rf", pacote, "-C", t.path() + "/o2", "x/y"}), 0);
    const QString pasta = pastaDesempacotar(pacote);
    QString erro;
    EXPECT_FALSE(desempacotarPacote(nullptr, pacote, pasta, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pasta));
    // A folder that was there, empty, stays, empty.
    QDir().mkpath(pasta);
    EXPECT_FALSE(desempacotarPacote(nullptr, pacote, pasta, &erro));
    EXPECT_TRUE(QDir(pasta).exists());
    EXPECT_TRUE(QDir(pasta).isEmpty());
}

// Whatever bits the archive holds, the members get the user's default permissions.
TEST_F(PacoteTeste, PermissoesDoUsuario)
{
    const QString origem = t.path() + "/origem";
    escrever(origem + "/volume.dvux", "VOL");
    QDir().mkpath(origem + "/pasta");
    ASSERT_EQ(chmod(QFile::encodeName(origem + "/volume.dvux").constData(), 06777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(origem + "/pasta").constData(), 01777), 0);
    const QString pacote = t.path() + "/Bits.tzip";
    criarTar(pacote, origem, {"volume.dvux", "pasta"});
    const QString pasta = pastaDesempacotar(pacote);
    QString erro;
    ASSERT_TRUE(desempacotarPacote(nullptr, pacote, pasta, &erro)) << erro.toStdString();
    for (const char* nome : {"/volume.dvux", "/pasta"}) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(pasta + nome).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & (S_ISUID | S_ISGID | S_ISVTX | S_IWOTH), 0u) << nome;
    }
}

// A package unpacked before: its folder may hold saved work. Opening the package again
// opens that folder (after asking), never unpacks over it; a second unpack goes elsewhere.
TEST_F(PacoteTeste, ReabrirPacoteMantemOTrabalhoSalvo)
{
    Perguntador* anterior = Perguntador::atual();
    struct Restaurar
    {
        Perguntador* p;
        ~Restaurar() { Perguntador::instalar(p); }
    } restaurar{anterior};
    FakePerguntador perguntador;
    const QString origem = t.path() + "/origem";
    escrever(origem + "/volume.dvux", "VOL");
    const QString pacote = t.path() + "/Caso Um/Estudo.TZIP";
    QDir().mkpath(t.path() + "/Caso Um");
    criarTar(pacote, origem, {"volume.dvux"});

    bool desempacotar = false;
    const QString pasta = pastaParaPacote(nullptr, pacote, &desempacotar);
    EXPECT_EQ(pasta, t.path() + "/Caso Um/Estudo_tavu");
    EXPECT_TRUE(desempacotar);
    EXPECT_TRUE(perguntador.perguntas.isEmpty());
    QString erro;
    ASSERT_TRUE(desempacotarPacote(nullptr, pacote, pasta, &erro)) << erro.toStdString();
    escrever(pasta + "/volume.dvux", "TRABALHO");

    // Again: the folder opens as it is (the default answer).
    EXPECT_EQ(pastaParaPacote(nullptr, pacote, &desempacotar), pasta);
    EXPECT_FALSE(desempacotar);
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.contains(pasta));
    // Unpacking over it is refused whoever asks.
    EXPECT_FALSE(desempacotarPacote(nullptr, pacote, pasta, &erro));
    EXPECT_TRUE(erro.contains("already holds")) << erro.toStdString();
    QFile f(pasta + "/volume.dvux");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "TRABALHO");
    // "Unpack into a new folder": a numbered one beside it.
    perguntador.responder(1);
    EXPECT_EQ(pastaParaPacote(nullptr, pacote, &desempacotar), pasta + "2");
    EXPECT_TRUE(desempacotar);
    perguntador.responder(2);
    EXPECT_TRUE(pastaParaPacote(nullptr, pacote, &desempacotar).isEmpty());
    // Nothing lower-cased was made.
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/caso um"));
}


// A ".zip" or ".tzip" in the folders above a package ("Casos.zip/", a colleague's
// "copia.tzip.d/") is part of where the package lies: opening it unpacks beside it, only
// its own extension replaced.
TEST_F(PacoteTeste, PacoteAbreAoLadoMesmoComZipNasPastasAcima)
{
    const QString origem = t.path() + "/origem";
    escrever(origem + "/volume.dvux", "VOL");
    for (const QString& pasta : {t.path() + "/Casos.zip/Maria", t.path() + "/copia.tzip.d", t.path() + "/a.tzip/b.zip"}) {
        SCOPED_TRACE(pasta.toStdString());
        QDir().mkpath(pasta);
        const QString pacote = pasta + "/Estudo.tzip";
        criarTar(pacote, origem, {"volume.dvux"});
        bool desempacotar = false;
        const QString destino = pastaParaPacote(nullptr, pacote, &desempacotar);
        EXPECT_EQ(destino, pasta + "/Estudo_tavu");
        QString erro;
        ASSERT_TRUE(desempacotarPacote(nullptr, pacote, destino, &erro)) << erro.toStdString();
        EXPECT_TRUE(QFileInfo(pasta + "/Estudo_tavu/volume.dvux").isFile());
    }
    EXPECT_EQ(pastaDesempacotar(t.path() + "/Casos.ZIP/E.zip"), t.path() + "/Casos.ZIP/E_tavu");
    // Nothing was unpacked anywhere else.
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/Casos_tavu"));
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/copia_tavu.d"));
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/a_tavu"));
}

// The members' owner and group names as the archive states them may hold blanks and
// numbers: whatever they are, the sizes summed against the disk are the members' own.
TEST_F(PacoteTeste, TamanhosComNomesDeDonoEstranhos)
{
    const QString origem = t.path() + "/origem";
    escrever(origem + "/volume.dvux", QByteArray(3 << 20, '\0'));
    const struct
    {
        const char* nome;
        QStringList opcoes;
    } casos[] = {
        {"grupoComEspaco", {"--owner=0", "--group=staff 12"}},
        {"donoComEspaco", {"--owner=ana 7", "--group=0"}},
        {"ambos", {"--owner=a 1 b", "--group=c 2 d"}},
        {"numeros", {"--owner=1", "--group=1"}},
    };
    const auto anterior = espacoLivrePacote();
    espacoLivrePacote() = [](const QString&) { return qint64(18) << 20; };   // 2 MB beyond the reserve
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pacote = t.path() + "/" + caso.nome + ".tzip";
        criarTar(pacote, origem, {"volume.dvux"}, QStringList{"-z"} + caso.opcoes);
        const QString pasta = pastaDesempacotar(pacote);
        QString erro;
        EXPECT_FALSE(desempacotarPacote(nullptr, pacote, pasta, &erro));
        EXPECT_TRUE(erro.contains("unpacks to 3")) << erro.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pasta));
    }
    espacoLivrePacote() = anterior;
}
