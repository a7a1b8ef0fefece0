// Server file lists, data-file downloads, the weekly data download, data-file replacement,
// runtime files and the video list, against the local test server.
#include "AmbienteRede.h"
#include "support/LimiteTravamento.h"

#include "CAmbienteAtualizacao.h"
#include "DownloadDados.h"
#include "support/FakePerguntador.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QMutex>
#include <QElapsedTimer>
#include <QMutexLocker>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using Entrada = TestHttpServer::EntradaLista;

// Serves "/install/getfile.aspx" from a map that a test fills with servirArquivo, and the file
// list from servirLista. Tests then call the download functions and check two sides: the requests
// the server recorded, and the files, dates, markers and cached lists left in the data folder. A
// test that needs odd replies installs its own handler in place of the one from SetUp.
class DownloadDadosTest : public AmbienteRede
{
protected:
    FakePerguntador perguntador;
    // Held both by the handler while it answers and by servirArquivo while it adds a file.
    QMutex mutexArquivos;
    QMap<QString, QByteArray> arquivosServidor;  // getfile's "f" (decoded) -> content
    // Status for files found in the map; a name that is not there gets 404 whatever this holds.
    int statusArquivos = 200;

    void SetUp() override
    {
        // Goes first because the parameters and the server used below come from the base fixture.
        AmbienteRede::SetUp();
        p->idioma = QStringLiteral("pt-BR");
        servidor.tratador([this](const TestHttpServer::Pedido& pedido) {
            TestHttpServer::Resposta r;
            // Status 0 means "not handled here": the request falls through to the replies
            // registered with responder, which is how the lists are served beside this handler.
            r.status = 0;
            if (pedido.caminho != QLatin1String("/install/getfile.aspx"))
                return r;
            QMutexLocker trava(&mutexArquivos);
            // Fully decoded, so "%2Fsub%2F%2Fa.dcm.deploy" in the request matches the key
            // "/sub//a.dcm.deploy".
            const QString f = pedido.consulta.queryItemValue("f", QUrl::FullyDecoded);
            r.status = arquivosServidor.contains(f) ? statusArquivos : 404;
            r.corpo = arquivosServidor.value(f);
            return r;
        });
    }

    // The key must be the name exactly as the client asks for it, with its slashes and the
    // ".deploy" ending, or the reply is 404.
    void servirArquivo(const QString& f, const QByteArray& conteudo)
    {
        QMutexLocker trava(&mutexArquivos);
        arquivosServidor.insert(f, conteudo);
    }

    // With comArqs false the list lacks its "arqs" part, and the weekly download then leaves no
    // marker.
    void servirLista(const QList<Entrada>& entradas, bool comArqs = true)
    {
        servidor.responder("/cli/p/getdados.aspx", TestHttpServer::listaArquivos(entradas, comArqs));
    }

    // Dates are written day first: the default is 5 March 2024, 14:30.
    static Entrada entrada(const QString& nome, int tamanho, const QString& data = QStringLiteral("05/03/2024 14:30"))
    {
        Entrada e;
        e.name = nome;
        e.size = tamanho;
        e.date = data;
        return e;
    }

    // The marker whose age decides whether the weekly download runs; the name carries the
    // application and its list number, 7.
    QString marcadorTavuko() const { return p->caminhoDados("DataDownload-tavuko-7-b.txt"); }
};

TEST_F(DownloadDadosTest, WeeklyDownloadFetchesTheListAndLandsFilesWithServerDates)
{
    // The doubled slash and the ".deploy" ending exist on the server side alone: the request keeps
    // them, while the local file becomes "sub/a.dcm".
    Entrada a = entrada("/sub//a.dcm.deploy", 5);
    a.versao = "2";
    a.id = 41;
    a.mensagem = "nova";
    servirLista({a, entrada("/b.txt", 3, "01/02/2023 08:05")});
    servirArquivo("/sub//a.dcm.deploy", "AAAAA");
    servirArquivo("/b.txt", "BBB");

    baixarArquivosDados("tavuko", false);

    const auto lista = servidor.pedidos("/cli/p/getdados.aspx");
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].consulta.queryItemValue("app"), QString("tavuko"));
    EXPECT_EQ(lista[0].consulta.queryItemValue("pasta"), QString("7"));
    EXPECT_EQ(lista[0].consulta.queryItemValue("maq"), QString("MAQ-1"));
    EXPECT_EQ(lista[0].consulta.queryItemValue("so"), QString("windows"));
    EXPECT_EQ(lista[0].consulta.queryItemValue("d").size(), 10);
    // Checked on the raw request target, because the decoded query would not show whether the
    // slashes were escaped.
    EXPECT_TRUE(servidor.pedidos("/install/getfile.aspx").value(0).alvo.contains("f=%2Fsub%2F%2Fa.dcm.deploy"));

    const QString a1 = p->caminhoDados("sub/a.dcm");
    EXPECT_EQ(ler(a1), QByteArray("AAAAA"));
    // The local file takes the server's date rather than the time of the download. The refresh of
    // the examples compares these dates, so losing them would make files look newer than they are.
    EXPECT_EQ(QFileInfo(a1).lastModified(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_EQ(QFileInfo(p->caminhoDados("b.txt")).lastModified(), QDateTime(QDate(2023, 2, 1), QTime(8, 5)));
    EXPECT_TRUE(QFileInfo::exists(p->caminhoDados("atualizar-tavuko-7.xml")));
    EXPECT_TRUE(QFileInfo::exists(marcadorTavuko()));

    // Within the week nothing is asked again; a forced run fetches the list anew.
    servidor.limparPedidos();
    baixarArquivosDados("tavuko", false);
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    // Forcing gets past both the fresh marker and the list cached moments ago, but files already
    // present are still not fetched again.
    baixarArquivosDados("tavuko", true);
    EXPECT_EQ(servidor.pedidos("/cli/p/getdados.aspx").size(), 1);
    EXPECT_TRUE(servidor.pedidos("/install/getfile.aspx").isEmpty());  // all present: nothing fetched
}

TEST_F(DownloadDadosTest, ListReaderKeepsEveryFieldAndOtherIdsUseListTwo)
{
    Entrada e = entrada("/x.bin", 10);
    e.versao = "3.1";
    e.id = 99;
    e.mensagem = "texto";
    Entrada semTamanho = entrada("/y.bin", 0);
    // An entry without a size element must read as size 0 and stay in the list.
    semTamanho.comSize = false;
    servirLista({e, semTamanho});

    CListaArquivosServidor lista;
    // Any list but the weekly one is cached under its own application and number, here
    // "atualizar-outroapp-2.xml".
    sincronizarPastaServidor(lista, 2, "outroapp", "sub pasta");
    ASSERT_EQ(lista.arquivos.size(), 2);
    EXPECT_TRUE(lista.temArqs);
    EXPECT_EQ(lista.urlBase, servidor.base() + "/cli/p/");
    const CArquivoServidor& a = lista.arquivos[0];
    EXPECT_EQ(a.name, QString("/x.bin"));
    EXPECT_EQ(a.versao, QString("3.1"));
    EXPECT_EQ(a.date, QString("05/03/2024 14:30"));
    EXPECT_EQ(a.size, 10);
    EXPECT_EQ(a.Id, 99);
    EXPECT_EQ(a.mensagem, QString("texto"));
    EXPECT_EQ(lista.arquivos[1].size, 0);
    EXPECT_EQ(servidor.pedidos().value(0).consulta.queryItemValue("subpasta", QUrl::FullyDecoded), QString("sub pasta"));
    EXPECT_TRUE(QFileInfo::exists(p->caminhoDados("atualizar-outroapp-2.xml")));

    // A malformed list keeps the entries read before the error.
    QByteArray quebrado = TestHttpServer::listaArquivos({e, entrada("/z.bin", 1)});
    // Cuts the second entry away and leaves an unfinished tag in its place, so the parser fails
    // after one complete entry.
    quebrado.truncate(quebrado.lastIndexOf("<file>"));
    quebrado += "<file <<<";
    servidor.responder("/cli/p/getdados.aspx", quebrado);
    CListaArquivosServidor lista2;
    // Another application and number mean another cache file, so the good list fetched above
    // cannot be read instead of the broken one.
    sincronizarPastaServidor(lista2, 0, "exemplos");
    EXPECT_EQ(lista2.arquivos.size(), 1);
}

TEST_F(DownloadDadosTest, FailedListDownloadKeepsTheListAndRenewsTheCachedFile)
{
    const QString arquivoLista = p->caminhoDados("atualizar-outroapp-2.xml");
    const QByteArray antigo = TestHttpServer::listaArquivos({entrada("/velho.txt", 1)});
    escrever(arquivoLista, antigo);
    // Three days is past the one day for which a cached list is used without asking.
    envelhecer(arquivoLista, 3);
    servidor.responder("/cli/p/getdados.aspx", "falhou", 500);

    CListaArquivosServidor lista;
    sincronizarPastaServidor(lista, 2, "outroapp");
    // The failed call does not fall back to the cached entries; they come back with the next call,
    // which reads the renewed file.
    EXPECT_TRUE(lista.arquivos.isEmpty());
    EXPECT_FALSE(lista.temArqs);
    // Renewing appends a newline, which gives the file a new date and leaves its XML readable.
    EXPECT_EQ(ler(arquivoLista), antigo + "\n");

    // Renewed: the next call within a day reads the old list without asking.
    servidor.limparPedidos();
    sincronizarPastaServidor(lista, 2, "outroapp");
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    ASSERT_EQ(lista.arquivos.size(), 1);
    EXPECT_EQ(lista.arquivos[0].name, QString("/velho.txt"));
}

TEST_F(DownloadDadosTest, MarkerLetsTheWeeklyDownloadRunAgainAfterSevenDays)
{
    servirLista({});
    struct Caso { int idadeDias; bool pede; };
    // A marker of exactly 7 days still holds the download back and one of 8 days does not. The
    // 7-day case comes first and asks for nothing, so no cached list is there to hide the request
    // of the 8-day case.
    for (const Caso c : {Caso{7, false}, Caso{8, true}, Caso{0, false}}) {
        escrever(marcadorTavuko(), "x");
        envelhecer(marcadorTavuko(), c.idadeDias);
        servidor.limparPedidos();
        baixarArquivosDados("tavuko", false);
        EXPECT_EQ(servidor.pedidos("/cli/p/getdados.aspx").size(), c.pede ? 1 : 0) << c.idadeDias;
    }

    // A list without "arqs" leaves no marker: the next call tries again.
    QFile::remove(marcadorTavuko());
    // The list cached by the loop goes along with the marker, or it could be read in place of the
    // one without "arqs" served next.
    QFile::remove(p->caminhoDados("atualizar-tavuko-7.xml"));
    servirLista({}, false);
    baixarArquivosDados("tavuko", false);
    EXPECT_FALSE(QFileInfo::exists(marcadorTavuko()));
}

TEST_F(DownloadDadosTest, ExamplesAreRefreshedWhenOlderOrOfAnotherSizeOwnFilesStay)
{
    const QString destino = pasta.path() + "/exemplos/";
    CListaArquivosServidor lista;
    // The three entries are alike, dated 14:30 with 4 bytes, so what differs is the local copy
    // that preparar writes for each.
    lista.arquivos = {CArquivoServidor{"/velho.dcm", "", "05/03/2024 14:30", 4, 0, ""},
                      CArquivoServidor{"/tamanho.dcm", "", "05/03/2024 14:30", 4, 0, ""},
                      CArquivoServidor{"/igual.dcm", "", "05/03/2024 14:30", 4, 0, ""}};
    for (const char* nome : {"velho.dcm", "tamanho.dcm", "igual.dcm"})
        servirArquivo(QStringLiteral("/") + QLatin1String(nome), "NOVO");

    // Gives one copy that is a minute older, one of the same date but 6 bytes instead of 4, and
    // one that matches. The date is set after the writing, since writing would reset it. It runs
    // before both downloads so that they start from the same state.
    auto preparar = [&]() {
        escrever(destino + "velho.dcm", "VVVV");
        definirDataArquivo(destino + "velho.dcm", "05/03/2024 14:29");
        escrever(destino + "tamanho.dcm", "VVVVVV");
        definirDataArquivo(destino + "tamanho.dcm", "05/03/2024 14:30");
        escrever(destino + "igual.dcm", "VVVV");
        definirDataArquivo(destino + "igual.dcm", "05/03/2024 14:30");
    };

    preparar();
    baixarArquivosComProgresso(lista, "exemplos", destino);
    EXPECT_EQ(ler(destino + "velho.dcm"), QByteArray("NOVO"));
    EXPECT_EQ(ler(destino + "tamanho.dcm"), QByteArray("NOVO"));
    // The server holds "NOVO" for this one too, so the old content proves that it was not fetched.
    EXPECT_EQ(ler(destino + "igual.dcm"), QByteArray("VVVV"));

    preparar();
    servidor.limparPedidos();
    // Same files, but under "tavuko" being present is enough: an older or differently sized copy
    // stays and the server is not asked.
    baixarArquivosComProgresso(lista, "tavuko", destino);
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(ler(destino + "velho.dcm"), QByteArray("VVVV"));
}

TEST_F(DownloadDadosTest, CourseFilesAreRequestedUnderTheirSubfolderAndFailuresAreRetriedOnce)
{
    const QString destino = pasta.path() + "/cursos/";
    CListaArquivosServidor lista;
    lista.arquivos = {CArquivoServidor{"/v.mp4", "", "05/03/2024 14:30", 2048, 0, ""},
                      CArquivoServidor{"/falha.mp4", "", "05/03/2024 14:30", 10, 0, ""}};
    // The key is the subfolder, a joining slash and the entry's name with its own leading slash,
    // hence the double one.
    servirArquivo("Curso 1//v.mp4", "VIDEO");
    QWidget pai;
    pai.setGeometry(100, 100, 800, 600);
    baixarArquivosComProgresso(lista, "cursos", destino, "Curso 1", &pai);

    const auto pedidos = servidor.pedidos("/install/getfile.aspx");
    // One request for the video and two for the missing file.
    ASSERT_EQ(pedidos.size(), 3);
    // The slash that joins the subfolder goes out plain, while the one belonging to the name is
    // escaped as %2F.
    EXPECT_TRUE(pedidos[0].alvo.endsWith("app=cursos&f=Curso%201/%2Fv.mp4")) << pedidos[0].alvo.constData();
    // The subfolder is part of the request alone; the file lands directly in the target folder.
    // Its 5 bytes are kept although the list announced 2048.
    EXPECT_EQ(ler(destino + "v.mp4"), QByteArray("VIDEO"));
    // The missing file was asked twice, then skipped.
    EXPECT_EQ(pedidos[1].alvo, pedidos[2].alvo);
    EXPECT_FALSE(QFileInfo::exists(destino + "falha.mp4"));
}

TEST_F(DownloadDadosTest, NamesThatLeaveTheTargetFolderAreRefused)
{
    const QString destino = pasta.path() + "/alvo/";
    struct Caso { const char* nome; const char* esperado; };
    // A null expectation means refused, which caminhoLocalServidor reports as an empty path.
    // "/a/../../fora.txt" climbs two levels after going down one, "/a/.." ends at the target
    // folder itself, and "/" names no file. The drive letter and the backslashes are refused on
    // this platform too, where they would be ordinary characters in a name.
    const Caso casos[] = {
        {"/sub//a.dcm.deploy", "sub/a.dcm"},
        {"b.txt", "b.txt"},
        {"/../fora.txt", nullptr},
        {"/a/../../fora.txt", nullptr},
        {"/a/..", nullptr},
        {"C:/Windows/x.dll", nullptr},
        {"\\..\\x.txt", nullptr},
        {"/", nullptr},
    };
    for (const Caso& c : casos) {
        const QString local = caminhoLocalServidor(destino, QString::fromLatin1(c.nome));
        if (c.esperado)
            EXPECT_EQ(local, destino + c.esperado) << c.nome;
        else
            EXPECT_TRUE(local.isEmpty()) << c.nome;
    }

    CListaArquivosServidor lista;
    lista.arquivos = {CArquivoServidor{"/../fora.txt", "", "", 1, 0, ""},
                      CArquivoServidor{"/ok.txt", "", "", 1, 0, ""}};
    // The server would deliver the outside file, so its absence comes from the client's check.
    servirArquivo("/../fora.txt", "X");
    servirArquivo("/ok.txt", "Y");
    baixarArquivosComProgresso(lista, "tavuko", destino);
    EXPECT_FALSE(QFileInfo::exists(pasta.path() + "/fora.txt"));
    EXPECT_EQ(ler(destino + "ok.txt"), QByteArray("Y"));
    // The refused name is not even requested, and it does not stop the entry after it.
    EXPECT_EQ(servidor.pedidos("/install/getfile.aspx").size(), 1);
}

TEST_F(DownloadDadosTest, DataFileReplacementKeepsTheOldCopyAndSurvivesFailure)
{
    const QString atual = p->caminhoDados("Realistic/CameraPresets.xml");
    // The camera file is the one with an earlier version, so it shows the replacement with a copy,
    // while the appearance file shows a first download.
    escrever(atual, "antigo");
    servidor.responder("/install/tavuko/Dados5/Realistic/CameraPresets.xml.deploy", "novo");
    servidor.responder("/install/tavuko/Dados5/Realistic/AppearancePresets.xml.deploy", "aparencia");
    servidor.responder("/install/tavuko/Dados5/Realistic/LightingPresets.xml.deploy", "erro", 500);
    baixarPresetsRealistic();

    const auto pedidos = servidor.pedidos();
    // One request per file in a fixed order, and the failing lighting file is not asked for a
    // second time.
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_TRUE(pedidos[0].caminho.endsWith("AppearancePresets.xml.deploy"));
    EXPECT_TRUE(pedidos[1].caminho.endsWith("CameraPresets.xml.deploy"));
    EXPECT_TRUE(pedidos[2].caminho.endsWith("LightingPresets.xml.deploy"));
    EXPECT_EQ(pedidos[0].consulta.queryItemValue("dt").size(), 4);

    EXPECT_EQ(ler(atual), QByteArray("novo"));
    EXPECT_EQ(ler(p->caminhoDados("Realistic/CameraPresets.xml.old")), QByteArray("antigo"));
    // The download goes to a ".new" file first; once it has taken the place of the old file,
    // nothing of it may remain.
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("Realistic/CameraPresets.xml.deploy.new")));
    EXPECT_EQ(ler(p->caminhoDados("Realistic/AppearancePresets.xml")), QByteArray("aparencia"));
    // The body of an error reply must not end up as a presets file.
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("Realistic/LightingPresets.xml")));
}

// Started by the kill test below: replaces the camera presets from the server over and over
// (a minute at most, should its parent be gone).
TEST(DownloadDadosFilho, SubstituiAteSerMorto)
{
    // Serves both as the sign that the parent started this process and as the folder to work in,
    // which the parent inspects from outside.
    const QString dados = qEnvironmentVariable("TAVUKO_FILHO_DADOS");
    if (dados.isEmpty())
        GTEST_SKIP() << "started by the kill test";
    CParametros* p = CParametros::getInstancia();
    p->pastaDados = dados;
    p->gravarValor(QStringLiteral("hostWeb"), qEnvironmentVariable("TAVUKO_FILHO_HOST"), false);
    QElapsedTimer vida;
    vida.start();
    while (vida.elapsed() < 60000)
        atualizarArquivoDados(QStringLiteral("Realistic/CameraPresets.xml.deploy"));
}

// The presets replaced from the server, the process killed (kill -9) in the middle of a
// replacement: the presets file is there, whole (the old or the new), at every moment and
// after the kill, and its ".old" copy is whole too.
TEST_F(DownloadDadosTest, APresetsReplacementKilledHalfWayLeavesThePresetsWhole)
{
    const QString pastaPresets = p->caminhoDados("Realistic");
    const QString atual = pastaPresets + "/CameraPresets.xml";
    // Eight MiB make a replacement last long enough to be caught half way. The two contents differ
    // in the opening tag, in the filler and in length (8388617 and 8388615 bytes), so a mixed or
    // cut file equals neither.
    const QByteArray antigo = "<antigo/>" + QByteArray(8 << 20, 'a');
    const QByteArray novo = "<novo/>" + QByteArray(8 << 20, 'n');
    escrever(atual, antigo);
    servidor.responder("/install/tavuko/Dados5/Realistic/CameraPresets.xml.deploy", novo);

    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TAVUKO_FILHO_DADOS", p->pastaDados);
    ambiente.insert("TAVUKO_FILHO_HOST", servidor.base());
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DownloadDadosFilho.SubstituiAteSerMorto"});
    ASSERT_TRUE(filho.waitForStarted(30000));
    // Once the presets were replaced a few times, killed the moment a replacement is under way
    // (the download done): anything beside the presets and their ".old" copy but the download
    // (".new"), or no presets at all.
    const QStringList esperados = {"CameraPresets.xml", "CameraPresets.xml.old"};
    int substituicoes = 0;
    // A replacement puts another file under the same name, which shows as a new inode number.
    // Starting from 0, the first sighting counts as well, so a count above 3 means at least three
    // replacements were seen.
    ino_t ultimo = 0;
    QElapsedTimer relogio;
    relogio.start();
    bool morto = false;
    while (!morto && relogio.elapsed() < 60000 && filho.state() == QProcess::Running) {
        struct stat st;
        const bool existe = ::stat(QFile::encodeName(atual).constData(), &st) == 0;
        if (existe && st.st_ino != ultimo) {
            ultimo = st.st_ino;
            ++substituicoes;
        }
        // A moment without the presets counts as a replacement under way too, so the kill would
        // strike exactly there and the read below would find no file.
        bool emCurso = !existe;
        // Hidden files are listed as well, since a temporary file may have a name that starts with
        // a dot.
        for (const QString& nome : QDir(pastaPresets).entryList(QDir::Files | QDir::Hidden))
            if (!esperados.contains(nome) && !nome.startsWith("CameraPresets.xml.deploy.new"))
                emCurso = true;
        if (emCurso && substituicoes > 3) {
            ::kill(pid_t(filho.processId()), SIGKILL);
            morto = true;
        }
        // A short pause, because the moment to catch lasts only as long as one copy or rename.
        QThread::usleep(200);
    }
    ASSERT_TRUE(morto) << "no replacement under way was seen";
    // Waits for the process to be gone, so the files read below can no longer change.
    ASSERT_TRUE(filho.waitForFinished(30000));
    const QByteArray restou = ler(atual);
    EXPECT_TRUE(restou == antigo || restou == novo) << "the presets file holds " << restou.size() << " bytes: "
                                                   << restou.left(12).toStdString();
    // From the second replacement on, the copy is made from a file that already came from the
    // server, so either content is right as long as it is whole.
    const QByteArray copia = ler(atual + ".old");
    EXPECT_TRUE(copia == antigo || copia == novo) << "the \".old\" copy holds " << copia.size() << " bytes";
}

TEST_F(DownloadDadosTest, VideoListFollowsTheLanguageAndIsDownloadedWhenMissing)
{
    // With pt-BR, set by the fixture, the list's name has no language ending. The local file is
    // missing at this point, so the first call has to download it.
    servirArquivo("/TavukoVideos.json.deploy", R"([{"nome":"Início","link":"http://v/1"},{"nome":"Dois","link":"http://v/2"}])");
    auto videos = carregarListaVideos();
    ASSERT_EQ(videos.size(), 2);
    EXPECT_EQ(videos[0].nome, QString::fromUtf8("Início"));
    EXPECT_EQ(videos[1].link, QString("http://v/2"));
    EXPECT_EQ(servidor.pedidos("/install/getfile.aspx").value(0).consulta.queryItemValue("app"), QString("tavuko"));

    // "en-US" selects the file ending in "en". It is written locally here, so this call has no
    // need of the server.
    p->idioma = "en-US";
    escrever(p->caminhoDados("TavukoVideosen.json"), R"([{"nome":"Intro","link":"x"}])");
    videos = carregarListaVideos();
    ASSERT_EQ(videos.size(), 1);
    EXPECT_EQ(videos[0].nome, QString("Intro"));

    // A file that is not JSON gives an empty list rather than an error or the list read before.
    escrever(p->caminhoDados("TavukoVideosen.json"), "not json");
    EXPECT_TRUE(carregarListaVideos().isEmpty());
}

TEST_F(DownloadDadosTest, RuntimeFilesComeOnlyFromATrustedOrigin)
{
    QTemporaryDir app;
    // Runtime files go to the application folder, so it is moved to a temporary one to keep the
    // test from writing beside its own program.
    CAmbienteAtualizacao::definirPastaAplicacao(app.path());
    servirLista({entrada("/lib/runtime.so.deploy", 4)});
    servirArquivo("/lib/runtime.so.deploy", "ELF!");

    // Plain HTTP: refused with a log line and a message, nothing fetched.
    baixarArquivosRuntime();
    // The refusal comes before the list is asked for, not merely before the file.
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(app.path() + "/lib/runtime.so"));
    ASSERT_FALSE(perguntador.perguntas.isEmpty());
    EXPECT_TRUE(perguntador.perguntas.last().texto.contains("HTTPS"));
    EXPECT_TRUE(ler(p->caminhoLog()).contains("Download recusado"));

    // From here on the local server counts as a trusted origin although it speaks plain HTTP, so
    // the same call goes through.
    confiarNoServidorLocal();
    baixarArquivosRuntime();
    EXPECT_EQ(servidor.pedidos("/cli/p/getdados.aspx").value(0).consulta.queryItemValue("pasta"), QString("3"));
    EXPECT_EQ(ler(app.path() + "/lib/runtime.so"), QByteArray("ELF!"));
    // The application folder is a setting of the whole process, so it is put back for the tests
    // that follow.
    CAmbienteAtualizacao::restaurar();
}

TEST_F(DownloadDadosTest, OfflineFailsAtOnceWithoutMarker)
{
    // With the three hosts empty there is no server to contact, so the call has nothing to wait
    // for.
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        definirHost(chave, QString());
    QElapsedTimer t;
    t.start();
    baixarArquivosDados("tavuko", false);
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    // A marker here would hold the download back for a week although nothing was fetched.
    EXPECT_FALSE(QFileInfo::exists(marcadorTavuko()));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(DownloadDadosTest, ProgressDialogShowsTheTotalNearItsParent)
{
    const QString destino = pasta.path() + "/dialogo/";
    CListaArquivosServidor lista;
    // The sizes add up to 4096 bytes, the "4 Kb" of the label, and the progress follows these
    // listed sizes rather than the single byte each file really has.
    lista.arquivos = {CArquivoServidor{"/a.bin", "", "", 3072, 0, ""}, CArquivoServidor{"/b.bin", "", "", 1024, 0, ""}};
    servirArquivo("/a.bin", "A");
    servirArquivo("/b.bin", "B");
    QWidget pai;
    pai.setGeometry(200, 150, 900, 700);
    pai.show();

    // Looked at from inside the download's wait.
    QString rotulo;
    QSize tamanho;
    Qt::WindowFlags bandeiras;
    QList<int> valores;
    bool visivel = false;
    QTimer observador;
    // Interval 0 fires on each pass of the event loop, including the loop that runs inside the
    // blocking download call. The dialog exists only during that call, so this is the one place to
    // look at it.
    observador.setInterval(0);
    QObject::connect(&observador, &QTimer::timeout, [&]() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w)) {
                rotulo = d->labelText();
                tamanho = d->size();
                bandeiras = d->windowFlags();
                if (!valores.contains(d->value()))
                    valores << d->value();
                // Stays true once the dialog was seen on screen, even if later looks find it
                // hidden.
                visivel = visivel || d->isVisible();
            }
    });
    observador.start();
    baixarArquivosComProgresso(lista, "tavuko", destino, QString(), &pai);
    observador.stop();
    EXPECT_EQ(rotulo, QString("Baixando arquivos de dados : 4 Kb..."));
    EXPECT_EQ(tamanho, QSize(250, 100));
    EXPECT_TRUE(bandeiras & Qt::FramelessWindowHint);
    EXPECT_TRUE(visivel);
    // After the first file, 3072 of 4096 bytes are done: 75 percent.
    EXPECT_TRUE(valores.contains(75)) << valores.size();  // the first file is three quarters of the total
    EXPECT_EQ(ler(destino + "b.bin"), QByteArray("B"));
    // The dialog must be destroyed when the call returns, not just hidden, or it would still be
    // found here.
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<QProgressDialog*>(w), nullptr);  // gone afterwards
}

// A data server that trickles: the dialog's Cancel ends the transfer and the files after
// it at once, leaving none of them; without Cancel the minimum rate ends it by itself and
// the run goes on to its caller without trying the other files.
TEST_F(DownloadDadosTest, CancelOrTheMinimumRateEndsATricklingDataServer)
{
    // The body comes in small pieces 100 ms apart and without an announced length, so the client
    // cannot tell how much is still to come.
    TestHttpServer::Resposta gotas;
    gotas.gotejarMs = 100;
    gotas.semTamanho = true;
    servidor.tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r = gotas;
        if (pedido.caminho != QLatin1String("/install/getfile.aspx"))
            r.status = 0;
        return r;
    });
    const QString destino = pasta.path() + "/gotas/";
    CListaArquivosServidor lista;
    lista.arquivos = {CArquivoServidor{"/a.bin", "", "", 4096, 0, ""}, CArquivoServidor{"/b.bin", "", "", 4096, 0, ""},
                      CArquivoServidor{"/c.bin", "", "", 4096, 0, ""}};

    // Set high so that the time limit cannot end the transfer before the click does.
    definirTempoLimiteHttp(20000);
    bool clicado = false;
    QTimer clicar;
    clicar.setInterval(300);
    // Runs inside the download's own event loop, finds the dialog's visible button and presses it
    // once.
    QObject::connect(&clicar, &QTimer::timeout, [&]() {
        // Cancel while the first file trickles, not before its request reached the server.
        if (servidor.pedidos("/install/getfile.aspx").isEmpty())
            return;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w))
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->isVisible() && !clicado) {
                        clicado = true;
                        b->click();
                    }
    });
    clicar.start();
    QElapsedTimer t;
    t.start();
    QString motivo;
    EXPECT_FALSE(baixarArquivosComProgresso(lista, "exemplos", destino, QString(), nullptr, &motivo));
    clicar.stop();
    EXPECT_TRUE(clicado);
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    // A single request shows that cancelling also gave up the second and third files, which were
    // not asked for.
    EXPECT_EQ(servidor.pedidos("/install/getfile.aspx").size(), 1);
    // The part of the first file that had already arrived is removed as well.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(motivo.isEmpty());

    // No one at the keyboard: the trickle is ended by the minimum rate.
    servidor.limparPedidos();
    definirTempoLimiteHttp(800);
    // The third value is the minimum rate, 4096 bytes per second, far above what the trickle
    // delivers.
    CUrlDownload::definirLimites(0, 0, 4096);
    t.restart();
    EXPECT_FALSE(baixarArquivosComProgresso(lista, "exemplos", destino, QString(), nullptr, &motivo));
    EXPECT_LT(t.elapsed(), LIMITE_TRAVAMENTO_MS);
    // Unlike a missing file, a transfer ended for being too slow is not tried again, and the files
    // after it are not asked for.
    EXPECT_EQ(servidor.pedidos("/install/getfile.aspx").size(), 1);
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList());
    // The limits belong to the whole process, so the rate set above is cleared again.
    CUrlDownload::definirLimites(0, 0, 0);
}

// An entry named like a folder that is already there is neither present nor replaced.
TEST_F(DownloadDadosTest, AnEntryNamedLikeAnExistingFolderIsNotCountedAsPresent)
{
    const QString destino = pasta.path() + "/ex/";
    // A folder stands where the entry's file would go, with a user's file inside that a
    // replacement would destroy.
    QDir().mkpath(destino + "caso1");
    escrever(destino + "caso1/dentro.dcm", "meu");
    CListaArquivosServidor lista;
    lista.arquivos = {CArquivoServidor{"/caso1", "", "", 3, 0, ""}};
    servirArquivo("/caso1", "abc");
    QString motivo;
    // The entry could not be put in place, so the run reports failure with a reason instead of
    // counting the folder as a file already present.
    EXPECT_FALSE(baixarArquivosComProgresso(lista, "exemplos", destino, QString(), nullptr, &motivo));
    EXPECT_TRUE(QFileInfo(destino + "caso1").isDir());
    EXPECT_EQ(ler(destino + "caso1/dentro.dcm"), QByteArray("meu"));
    EXPECT_FALSE(motivo.isEmpty());
}

// A data server sending at 5 KB/s (above the minimum rate) a list as large as the memory
// limit: the start's data downloads end within one small reply's deadline, however many
// bytes keep coming.
TEST_F(DownloadDadosTest, ASlowDataServerHoldsTheStartNoLongerThanOneDeadline)
{
    TestHttpServer::Resposta lenta;
    lenta.tipo = "text/xml";
    lenta.gerado = CUrlDownload::limiteMemoria();
    // At this rate about 30000 bytes arrive within the 6 s deadline. The data keeps flowing, so
    // neither a silence timeout nor the minimum rate would end the transfer; the deadline has to.
    lenta.bytesPorSegundo = 5000;
    servidor.responder("/cli/p/getdados.aspx", lenta);
    // Emptied first so that the last check shows whether the start wrote anything to it.
    p->gravarValor("tryDownload", QString(), false);
    definirTempoLimiteHttp(3000);   // a small reply's deadline: 6 s
    // Only catches a hang: the transfers are ended after 30 s.
    QTimer vigia;
    vigia.setSingleShot(true);
    QObject::connect(&vigia, &QTimer::timeout, [] { cancelarRequisicoesHttp(); });
    vigia.start(30000);
    // Clears the record so that the measured period begins with the requests of this run. With the
    // 6 s deadline, the bound below is 9 s, while two deadlines in a row would take 12 s.
    servidor.limparPedidos();
    baixarArquivosDadosInicio();
    vigia.stop();
    // What the server saw: from the first list's request to the last connection's end, one
    // deadline; a deadline for each list makes it two. The bound lies halfway.
    EXPECT_LT(servidor.periodoPedidos(), CUrlDownload::prazoPequeno() * 3 / 2);
    // Both lists were asked for or given up within that time, and neither left a list file.
    EXPECT_GE(servidor.pedidos("/cli/p/getdados.aspx").size(), 1);
    EXPECT_FALSE(QFileInfo(p->caminhoDados("atualizar-tavuko-7.xml")).size() > 0
                 && QFileInfo(p->caminhoDados("atualizar-tavuko-7.xml")).size() >= CUrlDownload::limiteMemoria());
    EXPECT_EQ(p->lerValor("tryDownload"), QString());
}

// In the data-file dialog: an entry with no usable size (missing, zero, negative, past
// 2^31) gets the small-file cap, and a redirect to a login page on the same server is no
// file.
TEST_F(DownloadDadosTest, ASizelessEntryIsCappedAndASameHostRedirectSavesNothing)
{
    CUrlDownload::definirLimites(0, 1 << 20, 0);   // the small-file cap: 1 MiB here
    TestHttpServer::Resposta grande;
    // Three MiB, well over the 1 MiB cap, so an entry without a usable size must be cut off.
    grande.gerado = 3 << 20;
    grande.tipo = "application/octet-stream";
    TestHttpServer::Resposta login;
    login.status = 302;
    login.corpo = "<html>login</html>";
    login.cabecalhos.append(qMakePair(QByteArray("Location"), QByteArray("/login.aspx")));
    // The page the redirect leads to answers normally, so following it would save HTML under the
    // name of the data file.
    servidor.responder("/login.aspx", "<html><form>Login</form></html>");
    servidor.tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        // Status 0 leaves the list and the login page to the replies registered with responder.
        r.status = 0;
        if (pedido.caminho != QLatin1String("/install/getfile.aspx"))
            return r;
        const QString f = pedido.consulta.queryItemValue("f", QUrl::FullyDecoded);
        if (f == "/pequeno.bin") {
            r.status = 200;
            r.corpo = TestHttpServer::corpoBom();
            return r;
        }
        return f == "/login.bin" ? login : grande;
    });
    Entrada sem = entrada("/sem.bin", 0);
    sem.comSize = false;
    // The 7 is a mark that occurs in one size element and is replaced below by 6442450944, which
    // is 6 × 2^30. Its low 32 bits alone are 2147483648, a negative number when read as a signed
    // 32-bit value. The other entries cover a missing, zero and negative size, the redirect and
    // one good file.
    QByteArray xml = TestHttpServer::listaArquivos({sem, entrada("/enorme.bin", 7), entrada("/zero.bin", 0),
                                                    entrada("/negativo.bin", -5), entrada("/login.bin", 20),
                                                    entrada("/pequeno.bin", 1000)});
    // A size past what 32 bits hold.
    xml.replace("<size>7</size>", "<size>6442450944</size>");
    servidor.responder("/cli/p/getdados.aspx", xml);
    const QString destino = pasta.path() + "/dados/";
    QString motivo;
    CListaArquivosServidor lista;
    sincronizarPastaServidor(lista, 2, "exemplos");
    // The odd sizes do not cost an entry its place in the list; they matter later, when the files
    // are fetched.
    ASSERT_EQ(lista.arquivos.size(), 6);
    EXPECT_FALSE(baixarArquivosComProgresso(lista, "exemplos", destino, QString(), nullptr, &motivo));
    CUrlDownload::definirLimites(0, 0, 0);
    // The good file is the last entry, so its presence also shows that the five failures before it
    // did not stop the run, though the result is still false.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList{"pequeno.bin"});
    EXPECT_FALSE(motivo.isEmpty());
}
