/*
 * Checks the configuration object over its whole run: first start, reading and rewriting the ini
 * file, command line, languages, paths, log and window positions, then settings files that are
 * linked, damaged, read-only or left by a killed save. Most tests make a ConfigTemporaria, may
 * write an ini into it, call carregar, and compare the members of p with what a separate QSettings
 * reads from the file. The base folder comes from an environment variable that ConfigTemporaria
 * changes while it lives, so a second CParametros made in such a test works on the same files.
 */
#include "CParametros.h"

#include "support/FakePerguntador.h"
#include "support/TemporarioAlheio.h"

#include "ArquivoGravacao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh configuration over its own temporary base folder.
class ConfigTemporaria
{
public:
    // The variable must point at the new folder before CParametros is made, and its old value is
    // kept for the destructor. The folder itself is not created here, so that a test can see the
    // program do it.
    ConfigTemporaria() : antigo(qgetenv("TAVUKO_BASE"))
    {
        base = dir.path() + "/vux";
        qputenv("TAVUKO_BASE", QFile::encodeName(base));
        p = std::make_unique<CParametros>();
        // The program's other files take their names from this one, such as Tavuko.log and
        // Tavuko_Abrir.txt.
        p->nomeArquivos = "Tavuko";
    }
    ~ConfigTemporaria() { qputenv("TAVUKO_BASE", antigo); }

    // The first argument stands for the program's own name, as in a real command line; args come
    // after it.
    void carregar(const QStringList& args = {}) { p->carregarIni("Tavuko.ini", QStringList{"tavuko"} + args); }
    QString ini() const { return base + "/Tavuko.ini"; }
    void escreverIni(const QByteArray& conteudo)
    {
        QDir().mkpath(base);
        QFile f(ini());
        // A failure here only leaves this function: the test is marked as failed but goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // Gives an empty array for a missing file too.
    QByteArray lerArquivo(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared first and so destroyed last, after p, whose files lie in it.
    QTemporaryDir dir;
    QString base;
    QByteArray antigo;
    std::unique_ptr<CParametros> p;
};

// All the keys a first save writes. The test below accepts neither a missing nor an extra one, so
// a new saved setting must be added here as well.
const char* const kChavesGravadas[] = {
    "dados", "ep", "transpPlano", "espLinha", "espCaptura", "hole", "lang2", "FormatoData",
    "caminhoImagens", "caminhoDicom", "adminUser", "adminPass", "filmePadrao", "pastaDicom",
    "caminhoExecutavel", "corCoronal2", "corSagital2", "corAxial2", "corRegua", "corNumeroRegua",
    "corCurva", "addLarguraSalvar", "addAlturaSalvar", "obliquoNoArquivo", "casasMedida",
    "frameVideo", "salvarSR_DV", "Avancado", "giroVolume", "modoAnonimo", "fontMedida"};

} // namespace

TEST(CParametros, FirstStartCreatesFoldersAndACompleteIniFile)
{
    ConfigTemporaria c;
    c.carregar();
    EXPECT_TRUE(QDir(c.base).exists());
    EXPECT_EQ(c.p->pastaDados, c.base + "/3d/");
    EXPECT_TRUE(QDir(c.base + "/3d").exists());
    ASSERT_TRUE(QFile::exists(c.ini()));

    QSettings s(c.ini(), QSettings::IniFormat);
    s.beginGroup("Config");
    QStringList chaves = s.childKeys();
    // Each expected key is taken off the list, so what remains are keys nobody expected.
    for (const char* chave : kChavesGravadas)
        EXPECT_TRUE(chaves.removeOne(chave)) << chave;
    EXPECT_TRUE(chaves.isEmpty()) << chaves.join(",").toStdString();   // nothing else (no caminhoDicom2..4)
    EXPECT_EQ(s.value("caminhoExecutavel").toString(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(s.value("lang2").toString(), c.p->idioma);
    // The first language depends on the system the test runs on, so both outcomes are allowed.
    EXPECT_TRUE(c.p->idioma == "en-US" || c.p->idioma.startsWith("pt"));
    EXPECT_EQ(s.value("dados").toString(), c.base + "/3d/");
    EXPECT_EQ(s.value("corCoronal2").toString(), "#ffaa00");
    EXPECT_EQ(s.value("transpPlano").toString(), "0.0015");   // C locale
    EXPECT_EQ(s.value("salvarSR_DV").toString(), "true");
    EXPECT_EQ(c.p->formatoDataHora, "dd/MM/yyyy HH:mm:ss");
}

TEST(CParametros, IniWithoutExecutablePathIsRewrittenKeepingItsValues)
{
    ConfigTemporaria c;
    // The missing caminhoExecutavel is what makes the start rewrite the file; the odd values show
    // how each kind of key is read.
    c.escreverIni("[Config]\r\nep=5\r\nlang2=es-ES\r\nFormatoData=yyyy-MM-dd\r\ncorCurva=#010203\r\n"
                  "dados=c:/vux/outros/\r\nespLinha=abc\r\n");
    c.carregar();
    EXPECT_EQ(c.p->espessuraPlano, 5);
    EXPECT_EQ(c.p->idioma, "es-ES");
    // The file holds only the date format; the time part is added on reading.
    EXPECT_EQ(c.p->formatoDataHora, "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(c.p->corCurva, QColor(1, 2, 3));
    EXPECT_EQ(c.p->pastaDados, c.base + "/outros/");   // the Windows base folder maps here
    EXPECT_EQ(c.p->espLinha, 0.0);                       // text in a numeric key reads as 0
    QSettings s(c.ini(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Config/ep").toInt(), 5);
    // A key that was not in the file is written with its default, here 30.
    EXPECT_EQ(s.value("Config/frameVideo").toInt(), 30);
    EXPECT_FALSE(s.value("Config/caminhoExecutavel").toString().isEmpty());
}

// A relative folder in the ini file is taken against the base folder, whatever folder the
// program runs in; the data folder always ends with its slash.
TEST(CParametros, RelativeFoldersAreTakenAgainstTheBaseFolder)
{
    ConfigTemporaria c;
    c.escreverIni("[Config]\ndados=meus dados\ncaminhoImagens=../fotos\ncaminhoExecutavel=x\n");
    const QString anterior = QDir::currentPath();
    // A folder wrongly taken against the current one would then end up directly under the root,
    // which the last check rules out.
    QDir::setCurrent("/");
    c.carregar();
    // Put back before the checks, as the current folder belongs to the whole process.
    QDir::setCurrent(anterior);
    EXPECT_EQ(c.p->pastaDados, c.base + "/meus dados/");
    EXPECT_EQ(c.p->caminhoDados("filtrosviewer.dat"), c.base + "/meus dados/filtrosviewer.dat");
    // The base is the vux folder inside dir, so ../fotos leads to fotos beside it.
    EXPECT_EQ(c.p->caminhoImagens, c.dir.path() + "/fotos");
    EXPECT_TRUE(QDir(c.base + "/meus dados").exists());
    EXPECT_FALSE(QDir("/meus dados").exists());
}

TEST(CParametros, CommandLine)
{
    struct Caso
    {
        QStringList args;
        QString grupo;
        QString arquivo;
        bool avancado;
        QString mensagem;
    };
    // After /cfg the next argument is the group and the one after it the file; with no group given
    // Config stays. The single digits and the link address are not taken for files.
    const Caso casos[] = {
        {{"/cfg", "Clinica", "/x/estudo.cef"}, "Clinica", "/x/estudo.cef", false, {}},
        {{"/cfg", "Clinica"}, "Clinica", {}, false, {}},
        {{"/cfg"}, "Config", {}, false, {}},
        {{"SUPER"}, "Config", {}, true, {}},
        {{"1"}, "Config", {}, false, {}},
        {{"2", "reabrir"}, "Config", {}, false, {}},
        {{"Tavukos://abrir?x=1"}, "Config", {}, false, "URL commandTavukos://abrir?x=1"},
        {{"/dados/estudo"}, "Config", "/dados/estudo", false, {}},
        {{}, "Config", {}, false, {}},
    };
    for (const Caso& caso : casos) {
        // Made anew for each case, so the questions counted below are those of this case alone.
        FakePerguntador perguntador;
        CParametros p;
        // Only the arguments are read; no ini file is loaded, so the values are not overwritten.
        p.interpretarLinhaComando(QStringList{"tavuko"} + caso.args);
        const std::string nome = caso.args.join(" ").toStdString();
        EXPECT_EQ(p.grupoIni, caso.grupo) << nome;
        EXPECT_EQ(p.arquivoAbrir, caso.arquivo) << nome;
        EXPECT_EQ(p.avancado, caso.avancado) << nome;
        ASSERT_EQ(perguntador.perguntas.size(), caso.mensagem.isEmpty() ? 0 : 1) << nome;
        if (!caso.mensagem.isEmpty()) {
            EXPECT_EQ(perguntador.perguntas[0].texto, caso.mensagem);
            EXPECT_EQ(perguntador.perguntas[0].icone, int(QMessageBox::Warning));
        }
    }
}

TEST(CParametros, SuperIsOverwrittenByTheIniKey)
{
    ConfigTemporaria c;
    // The argument is read before the ini file, so the key in the file has the last word.
    c.carregar({"super"});
    EXPECT_FALSE(c.p->avancado);   // "Avancado" false in the ini; start-up sets it again
}

TEST(CParametros, CfgGroupIsReadAndWritten)
{
    ConfigTemporaria c;
    // The same key stands in both groups with different values, so 7 can only have come from
    // Clinica.
    c.escreverIni("[Config]\nep=4\n[Clinica]\nep=7\nDicas=N\n");
    c.carregar({"/cfg", "Clinica", "/x/a.dcm"});
    EXPECT_EQ(c.p->espessuraPlano, 7);
    EXPECT_EQ(c.p->arquivoAbrir, "/x/a.dcm");
    EXPECT_EQ(c.p->lerValor("Dicas"), "N");
    c.p->gravarValor("UltimoAberto", "/x", true);
    QSettings s(c.ini(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Clinica/UltimoAberto").toString(), "/x");
    // Clinica had no program path, so the rewrite happened in that group; Config keeps its 4 and
    // gets no new key.
    EXPECT_EQ(s.value("Clinica/caminhoExecutavel").toString(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(s.value("Config/ep").toInt(), 4);
    EXPECT_FALSE(s.contains("Config/caminhoExecutavel"));
}

TEST(CParametros, SettingsCacheHidesTheFileForTheRun)
{
    ConfigTemporaria c;
    c.carregar();
    // The last argument decides where the value goes: true also writes it to the file, false
    // changes it for this run only.
    c.p->gravarValor("Dicas", "N", true);
    c.p->gravarValor("Dicas", "S", false);
    EXPECT_EQ(c.p->lerValor("Dicas"), "S");
    EXPECT_EQ(c.p->lerValor("naoExiste"), "");

    // Another writer changes the file: an uncached key sees it at once.
    {
        // The inner block matters: the destructor of QSettings writes the change to disk before
        // the next read.
        QSettings s(c.ini(), QSettings::IniFormat);
        s.setValue("Config/Schema", "2");
    }
    EXPECT_EQ(c.p->lerValor("Schema"), "2");

    CParametros depois;   // the next run
    depois.nomeArquivos = "Tavuko";
    depois.carregarIni("Tavuko.ini", {"tavuko"});
    // The S was never written, so the next run finds the N from the file.
    EXPECT_EQ(depois.lerValor("Dicas"), "N");
}

TEST(CParametros, FileToOpenMarker)
{
    ConfigTemporaria c;
    c.carregar();
    EXPECT_EQ(c.p->lerArquivoAbrir(), "");
    c.p->gravarArquivoAbrir("/estudos/um");
    c.p->gravarArquivoAbrir("/estudos/dois");   // replaces: the marker names one file
    EXPECT_EQ(c.lerArquivo(c.base + "/Tavuko_Abrir.txt"), "/estudos/dois");
    EXPECT_EQ(c.p->lerArquivoAbrir(), "/estudos/dois");

    // The marker wins over a file on the command line.
    CParametros outro;
    outro.nomeArquivos = "Tavuko";
    // The marker still holds the second path, and the argument is given only to be overruled.
    outro.carregarIni("Tavuko.ini", {"tavuko", "/linha/de/comando"});
    EXPECT_EQ(outro.arquivoAbrir, "/estudos/dois");

    // An empty path deletes the marker, and reading it then gives an empty text, as on the first
    // call.
    c.p->gravarArquivoAbrir("");
    EXPECT_FALSE(QFile::exists(c.base + "/Tavuko_Abrir.txt"));
    EXPECT_EQ(c.p->lerArquivoAbrir(), "");
}

TEST(CParametros, BackslashesAreLoggedAndSavedAsSlashes)
{
    ConfigTemporaria c;
    // The compiler turns the four backslashes into two and the ini format reads those as one, so
    // the value holds a single backslash.
    c.escreverIni("[Config]\ncaminhoExecutavel=/bin/x\nfilmePadrao=8x10\\\\a\n");
    c.carregar();
    const QByteArray log = c.lerArquivo(c.base + "/Tavuko.log");
    EXPECT_TRUE(log.endsWith("  Ini file with backslash is not permited!\nUse / instead!\r\n")) << log.constData();
    // The message contains a bare line feed, but each entry ends in CR LF, so one such pair means
    // one entry.
    EXPECT_EQ(log.count("\r\n"), 1);

    c.p->pastaDados = "d:\\dados\\3d\\";
    c.p->caminhoDicom = "d:\\dicom";
    c.p->salvar();
    // Saving changes the member too, not only the file, so memory and disk agree afterwards.
    EXPECT_EQ(c.p->pastaDados, "d:/dados/3d/");
    QSettings s(c.ini(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Config/dados").toString(), "d:/dados/3d/");
    EXPECT_EQ(s.value("Config/caminhoDicom").toString(), "d:/dicom");
}

TEST(CParametros, LanguageTests)
{
    // The shared object is used because textoIdioma and traduzirChave take no configuration and go
    // by its language.
    CParametros* p = CParametros::getInstancia();
    const QString antes = p->idioma;
    struct Caso { const char* tag; const char* idioma; const char* chave; const char* controles; };
    // textoIdioma / traduzirChave (no table entry: Portuguese) / traduzirControles of "A||B"
    const Caso casos[] = {
        {"pt-BR", "pt", "pt", "A"},
        {"pt", "pt", "pt", "B"},
        {"PT-BR", "en", "pt", "A"},
        {"en-US", "en", "en", "B"},
        {"es-ES", "en", "pt", "B"},
    };
    for (const Caso& c : casos) {
        p->idioma = c.tag;
        EXPECT_EQ(textoIdioma("pt", "en"), c.idioma) << c.tag;
        EXPECT_EQ(traduzirChave("msg.naoExiste", "pt", "en"), c.chave) << c.tag;
        QWidget janela;
        janela.setObjectName("frmTeste");
        janela.setWindowTitle("A||B");
        p->traduzirControles(&janela);
        EXPECT_EQ(janela.windowTitle(), c.controles) << c.tag;
    }
    p->idioma = antes;
}

TEST(CParametros, PathsAndTexts)
{
    // Never loaded: the folders are set by hand, so the results depend on nothing outside the
    // test.
    CParametros p;
    p.pastaDados = "/b/3d/";
    p.caminhoDicom = "/b/DICOM";
    p.caminhoImagens = "/b/imagens";
    // The parts are joined as they are, with no slash added or removed, so this one has two in a
    // row.
    EXPECT_EQ(p.caminhoDados("/realistic"), "/b/3d//realistic");
    // The %1 in a file name must survive, so the parts cannot be put in as numbered arguments.
    EXPECT_EQ(p.caminhoDados("Fatores/", "a%1.ftr"), "/b/3d/Fatores/a%1.ftr");
    EXPECT_EQ(p.caminhoDados("a/", "b/", "c"), "/b/3d/a/b/c");
    EXPECT_EQ(p.caminhoDadosStd("Filtros/ç.f3d"), std::string("/b/3d/Filtros/ç.f3d"));
    // With false the name is taken as it stands; with true the data folder and the subfolder go in
    // front.
    EXPECT_EQ(p.caminhoCadastro("Fatores/", "/abs/x.ftr", false), "/abs/x.ftr");
    EXPECT_EQ(p.caminhoCadastro("Fatores/", "x.ftr", true), "/b/3d/Fatores/x.ftr");
    // The number is written with six digits and its first three name the folder: 1234 becomes
    // 001/001234. Of a longer number the last six count, so 1234567 gives 234/234567 and shares
    // that place with 234567.
    EXPECT_EQ(p.caminhoImagensNumerado(0), "/b/imagens/000/000000");
    EXPECT_EQ(p.caminhoDicomNumerado(1234), "/b/DICOM/001/001234");
    EXPECT_EQ(p.caminhoImagensNumerado(1234567), "/b/imagens/234/234567");
    EXPECT_EQ(p.getEstilo(), ":img/img/tavuko.qss");

    // The ü is left as it is, because only a fixed set of letters is replaced.
    EXPECT_EQ(removerAcentos(QString::fromUtf8("Ação à vista ÁÉÍÓÚÇÂÊÎÔÛÃÕ ü")),
              QString::fromUtf8("Acao à vista AEIOUCAEIOUAO ü"));
    EXPECT_EQ(parteIdioma("Salvar||Save", true), "Salvar");
    EXPECT_EQ(parteIdioma("Salvar||Save", false), "Save");
    EXPECT_EQ(parteIdioma("a||b||c", true), "a");
    // The text is cut at the first bar pair only, so the second half may contain another.
    EXPECT_EQ(parteIdioma("a||b||c", false), "b||c");
    // Without bars the whole text serves both languages.
    EXPECT_EQ(parteIdioma("Sem", false), "Sem");

    QTemporaryDir dir;
    // The doubled slash that caminhoDados can produce must still lead to the right folder.
    p.criarPasta(dir.path() + "/3d//realistic");
    EXPECT_TRUE(QDir(dir.path() + "/3d/realistic").exists());
}

TEST(CParametros, LogLineFormat)
{
    ConfigTemporaria c;
    c.carregar();
    c.p->gravarLog("primeira");
    // A line break inside the text stays a bare line feed; only the end of the entry gets CR LF.
    c.p->gravarLog("duas\nlinhas");
    const QString log = QString::fromLocal8Bit(c.lerArquivo(c.base + "/Tavuko.log"));
    // Anchored at both ends, so the load before must not have logged anything.
    const QRegularExpression forma("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d  primeira\r\n"
                                   "\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d  duas\nlinhas\r\n$");
    EXPECT_TRUE(forma.match(log).hasMatch()) << log.toStdString();
}

TEST(CParametros, WindowGeometryIsSavedAndRestored)
{
    ConfigTemporaria c;
    // Positions are counted from the screen's corner, which need not be at (0, 0).
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    c.p->salvarJanela("display", tela.left() + 40, tela.top() + 50, 300, 200);
    QSettings s(c.base + "/Tavuko_janelas.ini", QSettings::IniFormat);
    EXPECT_EQ(s.value("Janela_display/larg").toInt(), 300);

    QWidget janela;
    janela.setGeometry(tela.left() + 5, tela.top() + 5, 100, 100);
    // Filled with other values to show that all four are overwritten.
    QRect r(1, 2, 3, 4);
    c.p->restaurarJanela("display", &r, &janela);
    EXPECT_EQ(r, QRect(tela.left() + 40, tela.top() + 50, 300, 200));
    EXPECT_EQ(janela.geometry(), r);

    // A position on no screen is not applied; the rectangle still holds the stored values.
    c.p->salvarJanela("pin-1", -100000, -100000, 320, 240);
    QWidget outra;
    outra.setGeometry(tela.left() + 10, tela.top() + 10, 100, 100);
    QRect r2;
    c.p->restaurarJanela("pin-1", &r2, &outra);
    EXPECT_EQ(r2, QRect(-100000, -100000, 320, 240));
    EXPECT_EQ(outra.geometry(), QRect(tela.left() + 10, tela.top() + 10, 100, 100));

    // No stored group: the window keeps its own geometry.
    QWidget terceira;
    terceira.setGeometry(tela.left() + 20, tela.top() + 30, 110, 120);
    // The rectangle may be null when the caller only wants the window placed.
    c.p->restaurarJanela("nenhuma", nullptr, &terceira);
    EXPECT_EQ(terceira.geometry(), QRect(tela.left() + 20, tela.top() + 30, 110, 120));

    // With one screen the splash keeps the place Qt gives it.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    // The main window's position is stored, so the unmoved splash is not due to a missing entry.
    c.p->salvarJanela("principal", 0, 0, 400, 300);
    QWidget splash;
    splash.setGeometry(700, 500, 200, 100);
    c.p->centralizarNaPrincipal(&splash);
    EXPECT_EQ(splash.geometry(), QRect(700, 500, 200, 100));
}

TEST(CParametros, MessageBoxTextAndKey)
{
    FakePerguntador perguntador;
    CParametros p;
    p.idioma = "pt-BR";
    p.mostrarMensagem("Valor %1 fora");                      // no key: shown unchanged
    // With a key, %1 is replaced by the argument even though the key has no translation and the
    // given text is used.
    p.mostrarMensagem("Arquivo %1 salvo", "msg.salvo", "x.cef");
    ASSERT_EQ(perguntador.perguntas.size(), 2);
    EXPECT_EQ(perguntador.perguntas[0].texto, "Valor %1 fora");
    EXPECT_EQ(perguntador.perguntas[0].titulo, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(perguntador.perguntas[1].texto, "Arquivo x.cef salvo");
}

// The settings file as a user or another program may leave it: a FIFO (start-up must not
// hang), links to a FIFO, a folder or a missing target (never replaced, nothing created
// through them), an editor's "Unicode" (UTF-16) file (its keys read, none lost), a plain
// file (kept readable by its owner only, as it holds the administrator password).
TEST(CParametros, SettingsFilesOfEveryKind)
{
    // The program's path is included, so the start has no reason of its own to rewrite the file.
    const QByteArray texto = "[Config]\r\nep=7\r\nadminUser=chefe\r\ncaminhoExecutavel=/x/tavuko\r\n";
    const struct
    {
        const char* nome;
        // Puts the ini in place before the load; for novo it does nothing, which stands for a
        // first start.
        std::function<void(ConfigTemporaria&)> montar;
        bool usavel;   // read and written
        // Either the 7 from the file or the default 3 when the file cannot be used.
        int ep;        // the value read
    } casos[] = {
        {"fifo", [](ConfigTemporaria& c) { ASSERT_EQ(mkfifo(QFile::encodeName(c.ini()).constData(), 0600), 0); }, false, 3},
        {"linkFifo",
         [](ConfigTemporaria& c) {
             // The FIFO lies outside the base folder, so only the link to it stands where the ini
             // is expected.
             ASSERT_EQ(mkfifo(QFile::encodeName(c.dir.path() + "/fila").constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(c.dir.path() + "/fila", c.ini()));
         },
         false, 3},
        {"linkPasta",
         [](ConfigTemporaria& c) {
             QDir().mkpath(c.dir.path() + "/pasta");
             ASSERT_TRUE(QFile::link(c.dir.path() + "/pasta", c.ini()));
         },
         false, 3},
        {"linkAusente", [](ConfigTemporaria& c) { ASSERT_TRUE(QFile::link(c.dir.path() + "/nada/x.ini", c.ini())); },
         false, 3},
        {"utf16", [&](ConfigTemporaria& c) {
             // The two bytes are the little-endian mark; utf16 gives the machine's own order, so
             // the two agree on a little-endian machine.
             QByteArray u = "\xff\xfe";
             const QString t = QString::fromLatin1(texto);
             // The size counts 16-bit units, hence two bytes for each.
             u.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
             c.escreverIni(u);
         },
         true, 7},
        {"utf16SemMarca", [&](ConfigTemporaria& c) {
             // The same bytes without the mark: the encoding can only be told from the content.
             const QString t = QString::fromLatin1(texto);
             c.escreverIni(QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2));
         },
         true, 7},
        {"comum", [&](ConfigTemporaria& c) { c.escreverIni(texto); }, true, 7},
        {"novo", [](ConfigTemporaria&) {}, true, 3},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ConfigTemporaria c;
        // Some cases put just a node or link here, and these need the folder to exist.
        QDir().mkpath(c.base);
        caso.montar(c);
        QFileInfo antes(c.ini());
        // Noted before the load, to be compared after the save.
        const bool eraLink = antes.isSymLink();
        FakePerguntador perguntador;
        c.carregar();   // returns (a FIFO is never opened)
        EXPECT_EQ(c.p->espessuraPlano, caso.ep);
        // Neither 3 nor 7, so a 9 in the file can only come from the save below.
        c.p->espessuraPlano = 9;
        c.p->gravarValor("UltimoAberto", "/estudo", true);
        const bool salvo = c.p->salvar();
        EXPECT_EQ(salvo, caso.usavel);
        if (caso.usavel) {
            EXPECT_TRUE(perguntador.perguntas.isEmpty());
            struct stat st {};
            ASSERT_EQ(stat(QFile::encodeName(c.ini()).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            QSettings s(c.ini(), QSettings::IniFormat);
            EXPECT_EQ(s.value("Config/ep").toInt(), 9);
            EXPECT_EQ(s.value("Config/UltimoAberto").toString(), "/estudo");
            // Only the cases that started from texto have this key.
            if (caso.ep == 7)
                EXPECT_EQ(s.value("Config/adminUser").toString(), "chefe");   // no key lost
        } else {
            // Told, and the link or FIFO is still what it was; nothing was made through it.
            ASSERT_FALSE(perguntador.perguntas.isEmpty());
            EXPECT_TRUE(perguntador.perguntas[0].texto.contains(c.ini())) << perguntador.perguntas[0].texto.toStdString();
            const QFileInfo depois(c.ini());
            EXPECT_EQ(depois.isSymLink(), eraLink);
            // isFile follows links, so this also shows that no ordinary file was put in place of
            // the node or behind the link.
            EXPECT_FALSE(depois.isFile());
            // The missing folder the link points into must not have been created on the way.
            EXPECT_FALSE(QFileInfo::exists(c.dir.path() + "/nada"));
            EXPECT_TRUE(QDir(c.dir.path() + "/pasta").isEmpty() || !QFileInfo::exists(c.dir.path() + "/pasta"));
        }
    }
}

// A settings file too large to be read whole (a share's damaged copy, 3 GB): read as empty,
// it would be rewritten with the defaults and the user's keys lost. It is kept aside
// whole under another name, the user is told, and the defaults are used.
TEST(CParametros, SettingsFileThatCannotBeReadWholeIsKeptAsideNotRewritten)
{
    ConfigTemporaria c;
    c.escreverIni("[Config]\r\nep=7\r\nadminUser=chefe\r\n");
    // 3,221,225,472 bytes, more than a signed 32-bit number holds, so the shift is done in 64
    // bits.
    const qint64 tamanho = qint64(3) << 30;
    // Makes the file longer without writing: the start keeps its text, the rest reads as zeros and
    // takes no disk space.
    ASSERT_EQ(::truncate(QFile::encodeName(c.ini()).constData(), tamanho), 0);   // sparse
    FakePerguntador perguntador;
    c.carregar();
    EXPECT_EQ(c.p->espessuraPlano, 3);
    // The end of the name varies, so it is found by its pattern; one load may keep only one copy.
    const QStringList guardados = QDir(c.base).entryList({"Tavuko.ini.damaged-*"}, QDir::Files);
    ASSERT_EQ(guardados.size(), 1);
    const QString guardado = c.base + "/" + guardados.first();
    EXPECT_EQ(QFileInfo(guardado).size(), tamanho);
    QFile f(guardado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reads 64 bytes only, never the whole 3 GB, to see that the user's keys are still there.
    EXPECT_TRUE(f.read(64).startsWith("[Config]\r\nep=7\r\nadminUser=chefe"));
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.contains(guardado)) << perguntador.perguntas[0].texto.toStdString();
    // The new file holds the defaults and is of a size a settings file can be.
    EXPECT_LT(QFileInfo(c.ini()).size(), 1 << 20);
}

// A settings file the user made read-only is left as it is, bytes and mode, by the start
// (which would rewrite an ini without the program's path) and by a later setting; the log says
// the settings were not saved, and the user is not asked or told anything.
TEST(CParametros, AReadOnlySettingsFileIsLeftAsItIsAndTheLogSaysSo)
{
    ConfigTemporaria c;
    // It lacks the program's path, which would normally make the start rewrite it.
    const QByteArray antigo = "[Config]\nep=7\nadminUser=chefe\nadminPass=x\n";
    c.escreverIni(antigo);
    ASSERT_EQ(::chmod(QFile::encodeName(c.ini()).constData(), 0444), 0);
    FakePerguntador perguntador;
    c.carregar();
    // Read-only stops the writing, not the reading: the user's 7 is in force.
    EXPECT_EQ(c.p->espessuraPlano, 7);
    c.p->gravarValor("Dicas", "S", true);
    EXPECT_EQ(c.lerArquivo(c.ini()), antigo);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(c.ini()).constData(), &st), 0);
    // The mask takes in the special bits as well, so any change of mode would show.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    const QString log = QString::fromUtf8(c.lerArquivo(c.p->caminhoLog()));
    EXPECT_TRUE(log.contains("Settings not written: " + c.ini() + " is read-only")) << log.toStdString();
    EXPECT_TRUE(log.contains("Setting Dicas not written: " + c.ini() + " is read-only")) << log.toStdString();
    EXPECT_TRUE(perguntador.perguntas.isEmpty()) << perguntador.textos().join('|').toStdString();
    // Lists hidden files too: neither a temporary nor a kept-aside copy may be left beside the
    // ini.
    EXPECT_EQ(QDir(c.base).entryList({"Tavuko.ini*"}, QDir::Files | QDir::Hidden), QStringList({"Tavuko.ini"}));
}

// A save killed half-way (kill -9) leaves its temporary file beside the settings, some
// holding the account's content, and in the data folder's folders (a preset's). The next
// start removes those whose writer is gone, of this user; one of a save under way (this
// process's), a link, the files themselves and files named otherwise (a user's copy, an older
// backup) stay.
TEST(CParametros, StartRemovesTemporaryFilesOfKilledSaves)
{
    ConfigTemporaria c;
    c.escreverIni("[Config]\r\nep=7\r\n");
    QDir().mkpath(c.base + "/3d/Realistic");
    // Makes a temporary file the way the program does, so its name has the real form. A pid other
    // than 0 then gives it the name of that process; 0 leaves it as this process's own.
    auto criar = [&](const QString& caminho, qint64 pid) {
        QString erro;
        const QString nome = ArquivoGravacao::criarTemporario(caminho, &erro);
        EXPECT_FALSE(nome.isEmpty()) << erro.toStdString();
        QFile f(nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("usuario=ana\n");
        f.close();
        return pid ? temporarioDe(nome, pid) : nome;
    };
    // With the pid of a process that has ended, the file looks like one left by a killed save.
    const QString velhoIni = criar(c.base + "/Tavuko.ini", pidMorto());
    const QString velhaConta = criar(c.base + "/3duser.ini", pidMorto());
    const QString velhoPreset = criar(c.base + "/3d/Realistic/CameraPresets.xml.old", pidMorto());
    const QString emCurso = criar(c.base + "/Tavuko_janelas.ini", 0);
    const QString link = criar(c.base + "/Tavuko_Abrir.txt", pidMorto());
    const QString alvo = c.base + "/alheio.txt";
    // The content moves to another file and a link takes the temporary's name, so name and dead
    // writer fit but the file is a link.
    ASSERT_TRUE(QFile::rename(link, alvo));
    ASSERT_TRUE(QFile::link(alvo, link));
    // These names resemble a temporary file's but lack its form, so they must stay.
    QStringList outros = {c.base + "/Tavuko.ini.bak", c.base + "/Tavuko.ini.Ab12Cd", c.base + "/3d/Realistic/CameraPresets.xml.old"};
    for (const QString& outro : outros) {
        QFile f(outro);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    c.carregar();
    EXPECT_FALSE(QFileInfo::exists(velhoIni));
    EXPECT_FALSE(QFileInfo::exists(velhaConta));
    EXPECT_FALSE(QFileInfo::exists(velhoPreset));
    EXPECT_TRUE(QFileInfo::exists(emCurso));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The file behind the link must not be removed through it.
    EXPECT_TRUE(QFileInfo::exists(alvo));
    for (const QString& outro : outros)
        EXPECT_TRUE(QFileInfo::exists(outro)) << outro.toStdString();
    EXPECT_EQ(c.p->espessuraPlano, 7);
    // Its writer is this process, so the start rightly left it and the test discards it itself.
    ArquivoGravacao::descartarTemporario(emCurso);
}
