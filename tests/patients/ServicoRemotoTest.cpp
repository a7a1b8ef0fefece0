// What the start window says to the clinic server and to the cloud service and how it reads
// their answers: the base-address rule, every request address and body, the names that
// become local paths, and the downloads of an attendance against the local HTTPS server.
#include "JanelaInicioTeste.h"
#include "support/LimiteTravamento.h"

#include "CContaNuvem.h"
#include "CEscritorPlano.h"
#include "CFases.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CRegistroDesenho.h"
#include "ui_CfrmInicio.h"

#include "DownloadRemoto.h"
#include "Http.h"
#include "ServicoRemoto.h"
#include "support/FixturasRemotas.h"
#include "support/TestHttpServer.h"

#include <QBuffer>
#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QMap>
#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <vtkImageData.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

using namespace ServicoRemoto;
namespace F = FixturasRemotas;

// ---- rules without a server ----

TEST(ServicoRemotoRegras, EnderecoBaseTabela)
{
    struct Caso
    {
        QString t;
        bool livre;             // the case manager's reading of an address
        QString consulta;       // lookup reply
        QString esperado;
        bool consultou;
        bool naoAchado;
    };
    const QList<Caso> casos = {
        {"192.168.0.10", false, "", "http://192.168.0.10:8089", false, false},
        {"10.1", true, "", "http://10.1:8089", false, false},
        {"1clinica", false, "http://achado:81", "http://achado:81", true, false},  // a digit, no "."
        {"http://srv:90", false, "", "http://srv:90", false, false},
        {"https://srv:90", false, "http://outro", "http://outro", true, false},   // start window: looked up
        {"https://srv:90", true, "", "https://srv:90", false, false},              // case manager: as typed
        {"TavuCloud", false, "http://molarix:8089", "http://molarix:8089", true, false},
        {"desconhecido", false, "Erro", "http://anterior", true, true},
        {"", false, "", "http://anterior", true, true},
    };
    for (const Caso& c : casos) {
        bool consultou = false;
        bool naoAchado = false;
        const QString r = enderecoBase(
            c.t, "http://anterior", c.livre,
            [&](const QString&) {
                consultou = true;
                return c.consulta;
            },
            &naoAchado);
        EXPECT_EQ(r, c.esperado) << c.t.toStdString();
        EXPECT_EQ(consultou, c.consultou) << c.t.toStdString();
        EXPECT_EQ(naoAchado, c.naoAchado) << c.t.toStdString();
    }
}

TEST(ServicoRemotoRegras, EnderecosDosPedidosByteAByte)
{
    CParametros* p = CParametros::getInstancia();
    p->gravarValor("hostDados", "https://dados.exemplo", false);
    p->gravarValor("hostNuvem", "https://nuvem.exemplo", false);
    p->gravarValor("segmentoImagens", "", false);
    const QString b = "http://10.0.0.2:8089";
    const QString lista = "http://10.0.0.2:8089/api/mobile/AgendamentoAtendimento/";
    const QList<QPair<QString, QString>> casos = {
        // A "/" in a user name or password stays inside its segment; an empty filter ends in "/".
        {urlListaPorLogin(b, "dra/ana", "s%n/ha 1", ""), lista + "ListaPorLoginIndicacao2/dra%2Fana/s%25n%2Fha%201/0/"},
        {urlListaPorLogin(b, "u", "p", "Jo\u00e3o"), lista + "ListaPorLoginIndicacao2/u/p/0/Jo%C3%A3o"},
        {urlListaPorProcesso(b, "u", "p", 4, 2, ""), lista + "ListaPorLoginProcesso/u/p/0/4/2/1901-01-01"},
        {urlListaPorProcesso(b, "u", "p", 4, -1, "Ana"), lista + "ListaPorLoginProcesso/u/p/0/4/-1/1901-01-01Ana"},
        {urlProcessos(b), b + "/api/mobile/Processos/listaprocessos/0"},
        {urlAtendimento(b, "1234"), lista + "ListaPorNome/0/1234"},
        {urlListaEstudo(b, "1234"), b + "/api/mobile/imagens/1234/vux/lomr@7351"},
        {urlArquivo(b, "1234", "@x9@Volume.dvux"), b + "/p/getfile.aspx?err=S&atd=1234&cmp=@x9@Volume.dvux"},
        {urlArquivo(b, "7", "a&b c.jpg"), b + "/p/getfile.aspx?err=S&atd=7&cmp=a%26b%20c.jpg"},
        {urlBaixaPorLogin(b, "u", "p", 55, 3, 1, QDate(2024, 3, 7)), lista + "BaixaPorLogin/u/p/55/3/1/3-7-2024"},
        {urlBaixaPorLogin(b, "u", "p", 55, 3, 0, QDate(2024, 12, 25)), lista + "BaixaPorLogin/u/p/55/3/0/12-25-2024"},
        {urlConsultaApp("minha clinica"), "https://dados.exemplo/cli/p/so.ashx?so=minha%20clinica&geturl=S"},
        {urlListaClinicas(), "https://nuvem.exemplo/api/v1/Clinica/PostListaAcesso"},
        {urlListaCasos(), "https://nuvem.exemplo/api/v1/Atendimento/PostListaProcesso"},
        {urlArmazenamento("9f-2"), "https://nuvem.exemplo/api/v1/Storage/Lista/9f-2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.first, c.second);
    // The access segment is a setting with the same default.
    p->gravarValor("segmentoImagens", "outro@1", false);
    EXPECT_EQ(urlListaEstudo(b, "1"), b + "/api/mobile/imagens/1/vux/outro@1");
    p->gravarValor("segmentoImagens", "", false);
}

TEST(ServicoRemotoRegras, CorposDaNuvemByteAByte)
{
    EXPECT_EQ(corpoListaClinicas("ana@x.com", "").toJson(QJsonDocument::Indented),
              QByteArray("{\n    \"email\": \"ana@x.com\",\n    \"senha\": \"\"\n}\n"));
    EXPECT_EQ(corpoListaCasos("ana@x.com", "s/1", -1, "Jo").toJson(QJsonDocument::Indented),
              QByteArray("{\n    \"clinica\": -1,\n    \"email\": \"ana@x.com\",\n    \"nomePaciente\": \"Jo\",\n"
                         "    \"pagina\": 0,\n    \"processo\": -1,\n    \"senha\": \"s/1\",\n    \"tipo\": -1\n}\n"));
}

TEST(ServicoRemotoRegras, CarimboPrefixoENomes)
{
    const QTime t(9, 5, 7);
    EXPECT_EQ(renovarCarimbo("http://s/p?a=1", t), "http://s/p?a=1&dt=090507");
    EXPECT_EQ(renovarCarimbo("http://s/p?a=1&dt=111111&x=2", t), "http://s/p?a=1&dt=090507");

    EXPECT_EQ(prefixoComponente("[\"ab@12@9fVolume.dvux\",\"ab@12@9fPaciente.cef\"]"), "@9f");
    EXPECT_EQ(prefixoComponente("x@77volume.DVUX"), "@77");
    EXPECT_EQ(prefixoComponente("Volume.dvux"), "");          // no "@"
    EXPECT_EQ(prefixoComponente("\"@a b\"Volume.dvux"), "");  // not a component name
    EXPECT_FALSE(listaTemVolume("[\"@1@Paciente.cef\"]"));

    EXPECT_EQ(arquivosEstudo().size(), 40);
    EXPECT_EQ(arquivosEstudo().mid(0, 3), (QStringList{"Volume.dvux", "Paciente.cef", "Paciente.plan"}));
    EXPECT_EQ(arquivosEstudo().mid(10, 3), (QStringList{"mx.ply", "md.ply", "sfn.ply"}));
    EXPECT_EQ(arquivosEstudo().last(), "sfn.stl.prop");
    EXPECT_EQ(limiteIdade("a/Paciente.cef"), 0);
    EXPECT_EQ(limiteIdade("a/pontos.dat"), 0);
    EXPECT_EQ(limiteIdade("a/mx.ply"), 1);
    EXPECT_EQ(limiteIdade("a/x.DAT"), 1);   // letter case counts

    const QString pasta = "/img/001/001234";
    const QList<QPair<QString, QString>> complementos = {
        {"ftcam.jpg", pasta + "ftcam.jpg"},
        {"_Dicom_Imagens/a.jpg", pasta + "_Dicom_Imagens/a.jpg"},
        {"", ""},
        {"/../../etc/x", ""},
        {"/x.jpg", pasta + "/x.jpg"},   // inside the attendance's folder
        {"..\\x.jpg", ""},
        {"_a//b.jpg", ""},
        {"c:x.jpg", ""},
    };
    for (const auto& c : complementos)
        EXPECT_EQ(destinoComplemento(pasta, c.first), c.second) << c.first.toStdString();

    const QString s = "https://blob.exemplo/casos";
    const QList<QPair<QString, QString>> links = {
        {s + "/3/000045/U1/dcm/00/Volume.dvux", "/dicom/3/000045/00/Volume.dvux"},
        {s + "/3/000045/u1/dfx/00/a%20b.dfx?sig=1&dt=2", "/dicom/3/000045/00/a b.dfx"},
        {"https://outro.exemplo/casos/3/x.dvux", ""},
        {"https://blob.exemplo/casosX/x.dvux", ""},
        {s + "/3/../../x.dvux", ""},
        {s + "/3//x.dvux", ""},
        {s + "/3/a\\x.dvux", ""},
        {s + "/", ""},
        {s, ""},
        {s + "/3/000046/U2/dcm/00/Volume.dvux", ""},  // another case's folder
    };
    for (const auto& c : links)
        EXPECT_EQ(destinoNuvem("/dicom", s, "U1", c.first), c.second) << c.first.toStdString();
}

TEST(ServicoRemotoRegras, ArmazenamentoLeTamanhosDe64Bits)
{
    bool valido = false;
    const auto e = lerArmazenamento(QString::fromUtf8(F::armazenamento({{"v.dvux", 3000000000.0, "l"},
                                                                        {"p.cef", 512, "m"}})),
                                    &valido);
    ASSERT_TRUE(valido);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].tamanho, 3000000000LL);
    EXPECT_EQ(e[0].megabytes(), 2861);
    EXPECT_TRUE(e[0].volume());
    EXPECT_FALSE(e[1].volume());
    lerArmazenamento("[]", &valido);
    EXPECT_FALSE(valido);
    EXPECT_TRUE(lerArmazenamento("{\"01\":[]}", &valido).isEmpty());
    EXPECT_TRUE(valido);
}

// ---- against the local HTTPS server ----

class ServidorRemoto : public JanelaInicioTeste
{
public:
    static void SetUpTestSuite()
    {
        JanelaInicioTeste::SetUpTestSuite();
        certificados = new QTemporaryDir();
        ASSERT_TRUE(TestHttpServer::criarCertificado(certificados->path(), &certificado, &chave));
        TestHttpServer::confiarCertificado(certificado);
    }
    static void TearDownTestSuite()
    {
        delete certificados;
        JanelaInicioTeste::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        JanelaInicioTeste::SetUp();
        idioma = CParametros::getInstancia()->idioma;
        servidor = std::make_unique<TestHttpServer>(certificado, chave);
        CParametros* p = CParametros::getInstancia();
        pastas = std::make_unique<QTemporaryDir>();
        p->caminhoDicom = pastas->path() + "/DICOM";
        p->caminhoImagens = pastas->path() + "/Imagens";
        QDir().mkpath(p->caminhoDicom);
        QDir().mkpath(p->caminhoImagens);
        p->gravarValor("hostNuvem", servidor->base() + "/nuvem", false);
        p->gravarValor("hostArmazenamento", servidor->base() + "/blob", false);
        p->gravarValor("hostDados", servidor->base(), false);
        b = servidor->base();
    }
    void TearDown() override
    {
        definirTempoLimiteHttp(30000);
        CParametros::getInstancia()->idioma = idioma;   // a test's language is its own
        servidor.reset();
        JanelaInicioTeste::TearDown();
    }

    // The blob storage: every "/blob/..." path is answered with corpo(path); any other goes
    // to the routes given.
    void servirArmazenamento(std::function<QByteArray(const QString& caminho)> corpo)
    {
        servidor->tratador([corpo](const TestHttpServer::Pedido& pedido) {
            TestHttpServer::Resposta r;
            r.status = 0;
            if (pedido.caminho.startsWith("/blob/")) {
                r.status = 200;
                r.corpo = corpo(pedido.caminho);
            }
            return r;
        });
    }

    QStringList caminhos() const
    {
        QStringList r;
        for (const auto& pedido : servidor->pedidos())
            r << QString::fromLatin1(pedido.alvo);
        return r;
    }

    static inline QTemporaryDir* certificados = nullptr;
    static inline QString certificado, chave;
    std::unique_ptr<TestHttpServer> servidor;
    std::unique_ptr<QTemporaryDir> pastas;
    QString b;
    QString idioma;
};

TEST_F(ServidorRemoto, DownloadDaClinicaMontaAsPastasEApagaPaginasAusentes)
{
    const QByteArray volume(4096, 'v');
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/1234",
                        F::atendimentoComImagens(1234, {{"tl.jpg", b + "/f/tl.jpg?x=1&dt=000000"},
                                                        {"ft.jpg", b + "/f/ft.jpg"},
                                                        {"/../../fora.jpg", b + "/f/fora.jpg"},
                                                        {"laudo.pdf", b + "/f/laudo.pdf"}}));
    servidor->responder("/api/mobile/imagens/1234/vux/lomr@7351", "[\"clin@7@aVolume.dvux\"]");
    servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho.startsWith("/f/")) {
            r.status = 200;
            r.corpo = "arquivo " + pedido.caminho.toUtf8();
        } else if (pedido.caminho == "/p/getfile.aspx") {
            const QString cmp = pedido.consulta.queryItemValue("cmp");
            r.status = 200;
            if (cmp == "@aVolume.dvux")
                r.corpo = volume;
            else if (cmp == "@aPaciente.cef" || cmp == "@apontos.dat")
                r.corpo = "dados de " + cmp.toUtf8();
            else
                r.corpo = F::paginaAusente();
        }
        return r;
    });

    DownloadRemoto d;
    const DownloadRemoto::Resultado r = d.baixarClinica(b, "1234");
    const QString imagens = pastas->path() + "/Imagens/001/001234";
    const QString estudo = pastas->path() + "/DICOM/001/001234_Dicom_Imagens";
    EXPECT_FALSE(r.semResposta);
    EXPECT_EQ(r.abrir, estudo);
    EXPECT_EQ(r.imagens, (QStringList{imagens + "tl.jpg", imagens + "ft.jpg", imagens + "laudo.pdf"}));
    for (const QString& pasta : {imagens + "_Dicom", imagens + "_Dicom_Imagens", pastas->path() + "/DICOM/001/001234_Dicom"})
        EXPECT_TRUE(QFileInfo(pasta).isDir()) << pasta.toStdString();
    EXPECT_FALSE(QFile::exists(pastas->path() + "/fora.jpg"));
    // Only the files the server holds stay; its missing-file pages are gone.
    QStringList nomes = QDir(estudo).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(nomes, (QStringList{"Paciente.cef", "Volume.dvux", "pontos.dat"}));
    QFile v(estudo + "/Volume.dvux");
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), volume);

    // The requests in order: the pictures with a fresh stamp, the 40 study files, then the
    // companions missing so far without the prefix (the volume and "Paciente.cef" arrived
    // with the list); nothing for the refused picture.
    const QStringList pedidos = caminhos();
    ASSERT_EQ(pedidos.size(), 1 + 3 + 1 + 40 + 4);
    EXPECT_EQ(pedidos[0], "/api/mobile/AgendamentoAtendimento/ListaPorNome/0/1234");
    EXPECT_TRUE(QRegularExpression("^/f/tl\\.jpg\\?x=1&dt=\\d{6}$").match(pedidos[1]).hasMatch()) << pedidos[1].toStdString();
    EXPECT_TRUE(QRegularExpression("^/f/ft\\.jpg&dt=\\d{6}$").match(pedidos[2]).hasMatch()) << pedidos[2].toStdString();
    EXPECT_EQ(pedidos[4], "/api/mobile/imagens/1234/vux/lomr@7351");
    EXPECT_EQ(pedidos[5], "/p/getfile.aspx?err=S&atd=1234&cmp=@aVolume.dvux");
    EXPECT_EQ(pedidos[44], "/p/getfile.aspx?err=S&atd=1234&cmp=@asfn.stl.prop");
    EXPECT_EQ(pedidos.mid(45), (QStringList{"/p/getfile.aspx?err=S&atd=1234&cmp=.plan",
                                            "/p/getfile.aspx?err=S&atd=1234&cmp=pos.dat",
                                            "/p/getfile.aspx?err=S&atd=1234&cmp=filtros.dat",
                                            "/p/getfile.aspx?err=S&atd=1234&cmp=dicom.xml"}));

    // A second download fetches only the project files (and what is still missing).
    servidor->limparPedidos();
    d.baixarClinica(b, "1234");
    QStringList segundo = caminhos();
    EXPECT_FALSE(segundo.contains("/p/getfile.aspx?err=S&atd=1234&cmp=@aVolume.dvux"));
    EXPECT_TRUE(segundo.contains("/p/getfile.aspx?err=S&atd=1234&cmp=@aPaciente.cef"));
    EXPECT_TRUE(segundo.filter("/f/").isEmpty());
}

// The study list failing: a server error reads as an empty list and the fallback volume is
// still fetched and opened; a certificate this program does not trust ends the download with
// its reason, asking for none of the study files (they would meet the same refusal).
TEST_F(ServidorRemoto, ListaDoEstudoQueFalhaOuCertificadoRecusado)
{
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/88",
                        F::atendimentoComImagens(88, {{"a.jpg", b + "/f/a.jpg"}}));
    servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho == "/api/mobile/imagens/88/vux/lomr@7351") {
            r.status = 500;
            r.corpo = "erro interno";
        } else if (pedido.caminho == "/p/getfile.aspx" && pedido.consulta.queryItemValue("cmp") == ".dvux") {
            r.status = 200;
            r.corpo = QByteArray(3000, 'v');
        } else if (pedido.caminho.startsWith("/f/")) {
            r.status = 200;
            r.corpo = "jpg";
        }
        return r;
    });
    DownloadRemoto d;
    DownloadRemoto::Resultado r = d.baixarClinica(b, "88");
    EXPECT_FALSE(r.semResposta);
    EXPECT_EQ(r.abrir, pastas->path() + "/Imagens/000/000088_Dicom_Imagens");
    EXPECT_TRUE(QFile::exists(r.abrir + "/volume.dvux"));

    // The study list answered by a node of the server whose certificate is not trusted (the
    // third connection, after the attendance and its picture): its failure text is no list
    // to fall back from; the download ends with the reason and asks for no study file.
    CParametros::getInstancia()->idioma = "en-US";
    QTemporaryDir chaves;
    QString certificado, chave;
    ASSERT_TRUE(TestHttpServer::criarCertificado(chaves.path(), &certificado, &chave));
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/77",
                        F::atendimentoComImagens(77, {{"a.jpg", b + "/f/a.jpg"}}));
    servidor->responder("/api/mobile/imagens/77/vux/lomr@7351", "[\"clin@7@aVolume.dvux\"]");
    servidor->limparPedidos();
    servidor->certificadoNaConexao(3, certificado, chave);
    r = d.baixarClinica(b, "77");
    EXPECT_TRUE(r.semResposta);
    EXPECT_TRUE(r.erro.startsWith("Secure connection failed: the server's certificate was not accepted"))
        << r.erro.toStdString();
    EXPECT_TRUE(r.abrir.endsWith("/000077a.jpg")) << r.abrir.toStdString();   // the picture, no study
    const QStringList pedidos = caminhos();
    ASSERT_EQ(pedidos.size(), 2) << pedidos.join(' ').toStdString();
    EXPECT_TRUE(pedidos[1].startsWith("/f/a.jpg")) << pedidos[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(pastas->path() + "/Imagens/000/000077_Dicom_Imagens/volume.dvux"));
}

TEST_F(ServidorRemoto, DownloadDaClinicaSemVolumeListadoESemRegistro)
{
    // No volume listed: the study folder is the picture side's, and the fallback volume opens.
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/88",
                        F::atendimentoComImagens(88, {{"a.jpg", b + "/f/a.jpg"}}));
    servidor->responder("/api/mobile/imagens/88/vux/lomr@7351", "[]");
    servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho == "/p/getfile.aspx" && pedido.consulta.queryItemValue("cmp") == ".dvux") {
            r.status = 200;
            r.corpo = QByteArray(3000, 'v');
        } else if (pedido.caminho.startsWith("/f/")) {
            r.status = 200;
            r.corpo = "jpg";
        }
        return r;
    });
    DownloadRemoto d;
    DownloadRemoto::Resultado r = d.baixarClinica(b, "88");
    EXPECT_EQ(r.abrir, pastas->path() + "/Imagens/000/000088_Dicom_Imagens");
    EXPECT_TRUE(QFile::exists(r.abrir + "/volume.dvux"));

    // A reply without a record stops: nothing is asked for attendance 0 (or any other).
    servidor->limparPedidos();
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/99", "[]");
    r = d.baixarClinica(b, "99");
    EXPECT_TRUE(r.semRegistro);
    EXPECT_TRUE(r.abrir.isEmpty());
    EXPECT_EQ(caminhos(), (QStringList{"/api/mobile/AgendamentoAtendimento/ListaPorNome/0/99"}));
    EXPECT_FALSE(QFileInfo::exists(pastas->path() + "/Imagens/000/000000_Dicom"));
}

// A hostile list of pictures (two records of the attendance, 1500 entries in all) is fetched
// up to the bound, far above a real attendance, and the user is told the rest was left.
TEST_F(ServidorRemoto, ListaDeImagensHostilTemLimiteEDizQuandoOAlcanca)
{
    QList<F::Imagem> imagens;
    for (int i = 0; i < 750; ++i)
        imagens << F::Imagem{QString("a%1.jpg").arg(i % 3), b + "/f/a.jpg"};
    QByteArray registro = F::atendimentoComImagens(77, imagens).trimmed();
    ASSERT_TRUE(registro.startsWith('[') && registro.endsWith(']'));
    const QByteArray objeto = registro.mid(1, registro.size() - 2);
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/77", "[" + objeto + "," + objeto + "]");
    servidor->responder("/api/mobile/imagens/77/vux/lomr@7351", "[]");
    servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho.startsWith("/f/")) {
            r.status = 200;
            r.corpo = "jpg";
        }
        return r;
    });
    DownloadRemoto d;
    const DownloadRemoto::Resultado r = d.baixarClinica(b, "77");
    EXPECT_EQ(r.imagens.size(), DownloadRemoto::LIMITE_IMAGENS_ATENDIMENTO);
    EXPECT_GE(DownloadRemoto::LIMITE_IMAGENS_ATENDIMENTO, 500);
    // Said once, in the interface's language.
    const QString mais = textoIdioma(QStringLiteral("mais de "), QStringLiteral("more than "));
    EXPECT_TRUE(r.erro.contains(mais + QString::number(DownloadRemoto::LIMITE_IMAGENS_ATENDIMENTO)))
        << r.erro.toStdString();
    EXPECT_EQ(r.erro.count(mais), 1);
    // The rest of the download went on: the attendance's folders are there.
    EXPECT_TRUE(QFileInfo(pastas->path() + "/Imagens/000/000077_Dicom_Imagens").isDir());
}

TEST_F(ServidorRemoto, DownloadDaNuvemSoOVolumeEscolhidoEDentroDoArmazenamento)
{
    const QString s = b + "/blob";
    servidor->responder("/nuvem/api/v1/Storage/Lista/U9",
                        F::armazenamento({{"Volume.dfx", 5.0 * 1048576, s + "/4/000021/U9/dfx/00/Volume.dfx"},
                                          {"Volume.dvux", 3000000000.0, s + "/4/000021/U9/dcm/00/Volume.dvux"},
                                          {"paciente.cef", 100, s + "/4/000021/U9/dcm/00/paciente.cef"},
                                          {"fora.cef", 100, s + "/4/../../../fora.cef"},
                                          {"alheio.cef", 100, b + "/outro/4/000021/00/alheio.cef"},
                                          {"vazio.cef", 100, s + "/4//000021/vazio.cef"}}));
    servidor->tratador([](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho.startsWith("/blob/") || pedido.caminho.startsWith("/outro/")) {
            r.status = 200;
            r.corpo = "bytes de " + pedido.caminho.toUtf8();
        }
        return r;
    });
    DownloadRemoto d;
    QStringList oferecidos;
    d.escolherVolume = [&](const QStringList& escolhas) {
        oferecidos = escolhas;
        return 0;
    };
    const DownloadRemoto::Resultado r = d.baixarNuvem("U9");
    // Sizes beyond 32 bits are read whole.
    EXPECT_EQ(oferecidos, (QStringList{"Volume.dfx 5 MB", "Volume.dvux 2861 MB"}));
    const QString serie = pastas->path() + "/DICOM/4/000021/00";
    EXPECT_EQ(r.abrir, serie + "/Volume.dfx");
    EXPECT_EQ(QDir(serie).entryList(QDir::Files, QDir::Name), (QStringList{"Volume.dfx", "paciente.cef"}));
    EXPECT_EQ(caminhos(), (QStringList{"/nuvem/api/v1/Storage/Lista/U9", "/blob/4/000021/U9/dfx/00/Volume.dfx",
                                       "/blob/4/000021/U9/dcm/00/paciente.cef"}));
    EXPECT_FALSE(QFile::exists(pastas->path() + "/fora.cef"));
}

// The volume the user picks is fetched, not every one whose name it contains ("AA.dvux"
// holds "A.dvux").
TEST_F(ServidorRemoto, DownloadDaNuvemBuscaOVolumeEscolhidoENaoOsDeNomeParecido)
{
    const QString s = b + "/blob";
    servidor->responder("/nuvem/api/v1/Storage/Lista/UA",
                        F::armazenamento({{"A.dvux", 3000, s + "/1/UA/dcm/00/A.dvux"},
                                          {"AA.dvux", 3000, s + "/1/UA/dcm/00/AA.dvux"}}));
    servirArmazenamento([](const QString&) { return QByteArray(3000, 'v'); });
    DownloadRemoto d;
    d.escolherVolume = [](const QStringList& escolhas) { return escolhas.indexOf(QRegularExpression("^AA\\.dvux .*")); };
    const DownloadRemoto::Resultado r = d.baixarNuvem("UA");
    EXPECT_EQ(r.abrir, pastas->path() + "/DICOM/1/00/AA.dvux");
    EXPECT_EQ(servidor->pedidos("/blob/1/UA/dcm/00/AA.dvux").size(), 1);
    EXPECT_EQ(servidor->pedidos("/blob/1/UA/dcm/00/A.dvux").size(), 0);
    EXPECT_FALSE(QFileInfo::exists(pastas->path() + "/DICOM/1/00/A.dvux"));
}

// Study files answered with a hostile body: a compressed one that inflates to many times its
// size, and one endless chunk (no length announced). The clinic and cloud downloads keep
// nothing of either and say why; the endless body stops, in the clinic download, at what a
// small file can be, in the cloud download at what its list says the file is (never writing
// on towards the general file limit).
TEST_F(ServidorRemoto, CorposHostisNoLugarDosArquivosNaoDeixamArquivo)
{
    CParametros::getInstancia()->idioma = "en-US";
    // A general file limit far above both caps (16 GiB in the program), 1 MiB for a small file.
    struct Limites
    {
        Limites() { CUrlDownload::definirLimites(64 << 20, 1 << 20, 0); }
        ~Limites() { CUrlDownload::definirLimites(0, 0, 0); }
    } limites;
    TestHttpServer::Resposta bomba;
    bomba.corpo = TestHttpServer::gzipDeZeros(16 << 20);
    bomba.tipo = "application/octet-stream";
    bomba.cabecalhos.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    TestHttpServer::Resposta semFim;
    semFim.tipo = "application/octet-stream";
    semFim.pedaco = "7fffffffffffffff";
    const QString comprimida =
        "The server sent a compressed reply, which was not asked for; nothing was kept.";
    const struct
    {
        const char* nome;
        TestHttpServer::Resposta resposta;
        QString erroClinica, erroNuvem;
    } casos[] = {
        {"gzip bomb", bomba, comprimida, comprimida},
        // The clinic sizes nothing: a quarter of the file limit. The cloud lists the volume
        // as 2 MiB: at most twice that and 1 MiB.
        {"endless chunk", semFim, "The server's reply is too large (over 16.0 MB); the transfer was stopped.",
         "The server's reply is too large (over 5.0 MB); the transfer was stopped."},
    };
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/77", F::atendimentoComImagens(77, {}));
    servidor->responder("/api/mobile/imagens/77/vux/lomr@7351", "[\"clin@7@aVolume.dvux\"]");
    servidor->responder("/nuvem/api/v1/Storage/Lista/UB",
                        F::armazenamento({{"Volume.dvux", 2 << 20, b + "/blob/1/UB/dcm/00/Volume.dvux"}}));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
            TestHttpServer::Resposta r = caso.resposta;
            if (pedido.caminho != "/p/getfile.aspx" && !pedido.caminho.startsWith("/blob/"))
                r.status = 0;
            return r;
        });
        {
            DownloadRemoto d;
            const DownloadRemoto::Resultado r = d.baixarClinica(b, "77");
            EXPECT_TRUE(r.abrir.isEmpty());
            EXPECT_EQ(r.erro, caso.erroClinica) << r.erro.toStdString();
            const QString estudo = pastas->path() + "/DICOM/000/000077_Dicom_Imagens";
            EXPECT_TRUE(QDir(estudo).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << QDir(estudo).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
        }
        {
            DownloadRemoto d;
            const DownloadRemoto::Resultado r = d.baixarNuvem("UB");
            EXPECT_TRUE(r.abrir.isEmpty());
            EXPECT_EQ(r.erro, caso.erroNuvem) << r.erro.toStdString();
            EXPECT_TRUE(QDir(pastas->path() + "/DICOM/1/00").entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    }
}

TEST_F(ServidorRemoto, ServidorMudoTerminaNoLimiteECancelarTerminaJa)
{
    definirTempoLimiteHttp(700);
    TestHttpServer::Resposta mudo;
    mudo.silencio = true;
    servidor->padrao(mudo);
    {
        DownloadRemoto d;
        QElapsedTimer relogio;
        relogio.start();
        const DownloadRemoto::Resultado r = d.baixarClinica(b, "5");
        EXPECT_TRUE(r.semResposta);
        EXPECT_GE(relogio.elapsed(), 650);
        EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
    }
    // A server that answers the list but goes silent on a file: the download stops there.
    servidor->responder("/nuvem/api/v1/Storage/Lista/U", F::armazenamento({{"a.cef", 1, b + "/blob/1/U/a.cef"},
                                                                          {"b.cef", 1, b + "/blob/1/U/b.cef"}}));
    {
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarNuvem("U");
        EXPECT_TRUE(r.semResposta);
        EXPECT_EQ(servidor->pedidos("/blob/1/U/a.cef").size(), 1);
        EXPECT_EQ(servidor->pedidos("/blob/1/U/b.cef").size(), 0);
    }
    // Cancel ends the wait at once, long before the limit.
    definirTempoLimiteHttp(20000);
    {
        DownloadRemoto d;
        QTimer::singleShot(200, [&d] { d.cancelar(); });
        QElapsedTimer relogio;
        relogio.start();
        const DownloadRemoto::Resultado r = d.baixarClinica(b, "5");
        EXPECT_TRUE(r.cancelado);
        EXPECT_FALSE(r.semResposta);
        EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
    }
    // The JSON POST has the limit too.
    definirTempoLimiteHttp(500);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(requisicaoPostJson(urlListaClinicas(), corpoListaClinicas("a", "b")), QString());
    EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
}

// The clinic's reply must name the attendance asked for, with a number that fits its folder.
TEST_F(ServidorRemoto, DownloadDaClinicaRecusaOutroAtendimentoENumerosForaDaRegra)
{
    CParametros::getInstancia()->idioma = "en-US";
    servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho.startsWith("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/")) {
            r.status = 200;
            // Whatever is asked, the server names attendance 5 (for 6, a record without number).
            r.corpo = pedido.caminho.endsWith("/6") ? QByteArray("[{\"ImagensPaciente\": []}]")
                                                    : F::atendimentoComImagens(5, {{"a.jpg", b + "/f/a.jpg"}});
        } else if (pedido.caminho.startsWith("/f/")) {
            r.status = 200;
            r.corpo = "jpg";
        }
        return r;
    });
    struct Caso { QString numero; int pedidos; const char* palavra; };
    const Caso casos[] = {
        {"7", 1, "another attendance (5) instead of 7"},
        {"6", 1, "a record without an attendance number (SeqAtend) instead of 6"},
        {"-7", 0, "Invalid attendance number"},
        {"../../x", 0, "Invalid attendance number"},
        {"1e300", 0, "Invalid attendance number"},
        {"1000007", 0, "Invalid attendance number"},
        {"", 0, "Invalid attendance number"},
    };
    for (const Caso& c : casos) {
        servidor->limparPedidos();
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarClinica(b, c.numero);
        EXPECT_TRUE(r.recusado) << c.numero.toStdString();
        EXPECT_TRUE(r.abrir.isEmpty());
        EXPECT_TRUE(r.erro.contains(c.palavra)) << r.erro.toStdString();
        EXPECT_FALSE(r.erro.contains("()")) << r.erro.toStdString();
        EXPECT_EQ(servidor->pedidos().size(), c.pedidos) << c.numero.toStdString();
    }
    // Nothing was written under any attendance's folder.
    EXPECT_TRUE(QDir(pastas->path() + "/Imagens").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(pastas->path() + "/DICOM").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Failures are told as what they are: a malformed reply, a plain-http link under an HTTPS
// server, a refused certificate, a malformed cloud list, a volume without a name.
TEST_F(ServidorRemoto, FalhasDoServidorSaoDitasComoSao)
{
    CParametros::getInstancia()->idioma = "en-US";
    servidor->rotasHostis();
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/7", "[{\"SeqAtend\": 7, \"Imagens");
    {
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarClinica(b, "7");
        EXPECT_TRUE(r.recusado);
        EXPECT_TRUE(r.erro.contains("could not be read")) << r.erro.toStdString();
    }
    // A picture link in the clear under an HTTPS server is refused and said.
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/8",
                        F::atendimentoComImagens(8, {{"a.jpg", "http://127.0.0.1:9/a.jpg"}}));
    {
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarClinica(b, "8");
        EXPECT_TRUE(r.abrir.isEmpty());
        EXPECT_TRUE(r.imagens.isEmpty());
        EXPECT_TRUE(r.erro.contains("without a secure connection")) << r.erro.toStdString();
    }
    // A redirect or an error status in place of a study file leaves no file and is said.
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/9",
                        F::atendimentoComImagens(9, {{"tl.jpg", b + "/redireciona?x=1"}}));
    {
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarClinica(b, "9");
        EXPECT_TRUE(r.abrir.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(pastas->path() + "/Imagens/000/000009tl.jpg"));
        EXPECT_FALSE(r.erro.isEmpty());
    }
    // A server whose certificate is not trusted.
    {
        QTemporaryDir outro;
        QString cert, key;
        ASSERT_TRUE(TestHttpServer::criarCertificado(outro.path(), &cert, &key));
        TestHttpServer falso(cert, key);
        falso.responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/7", F::atendimentoComImagens(7, {}));
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarClinica(falso.base(), "7");
        EXPECT_TRUE(r.semResposta);
        EXPECT_TRUE(r.erro.contains("certificate")) << r.erro.toStdString();
    }
    // The cloud: a malformed list; a volume entry without a name is not fetched besides the
    // chosen one.
    servidor->responder("/nuvem/api/v1/Storage/Lista/UM", "{\"00\": [");
    {
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarNuvem("UM");
        EXPECT_TRUE(r.recusado);
        EXPECT_TRUE(r.erro.contains("could not be read")) << r.erro.toStdString();
    }
    const QString s = b + "/blob";
    servidor->responder("/nuvem/api/v1/Storage/Lista/UN",
                        F::armazenamento({{"Volume.dvux", 3000, s + "/1/UN/dcm/00/Volume.dvux"},
                                          {"", 3000, s + "/1/UN/dcm/00/Outro.dvux"}}));
    servirArmazenamento([](const QString&) { return QByteArray(3000, 'v'); });
    {
        servidor->limparPedidos();
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarNuvem("UN");
        EXPECT_EQ(r.abrir, pastas->path() + "/DICOM/1/00/Volume.dvux");
        EXPECT_EQ(servidor->pedidos("/blob/1/UN/dcm/00/Outro.dvux").size(), 0);
    }
}

// A cloud case's volume whose server sends a header section of 30 KB at 10 KB/s (every piece
// within the silence limit and above the minimum rate, and the reply whole well within the
// deadline its length gives, so only the header section's own deadline ends it) ends within
// the silence limit, said as a header sent too slowly; one whose body of no length
// ends short of the size the case's list gives is incomplete, and no file is kept.
TEST_F(ServidorRemoto, CabecalhoGotejadoOuCorpoMaisCurtoQueAListaFalham)
{
    CParametros::getInstancia()->idioma = "en-US";
    definirTempoLimiteHttp(1500);
    const QString s = b + "/blob";
    servidor->responder("/nuvem/api/v1/Storage/Lista/UG",
                        F::armazenamento({{"Volume.dvux", 100000, s + "/1/UG/dcm/00/Volume.dvux"}}));
    TestHttpServer::Resposta gotas;
    gotas.tipo = "x/y";
    gotas.corpo = QByteArray(100000, 'v');
    gotas.linhasCabecalho = 150;
    gotas.largurasCabecalho = 192;
    gotas.gotejarTudoMs = 100;
    gotas.bytesPorGota = 1000;
    servidor->responder("/blob/1/UG/dcm/00/Volume.dvux", gotas);
    const QString serie = pastas->path() + "/DICOM/1/00";
    {
        DownloadRemoto d;
        QElapsedTimer relogio;
        relogio.start();
        const DownloadRemoto::Resultado r = d.baixarNuvem("UG");
        EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
        EXPECT_TRUE(r.semResposta);
        EXPECT_TRUE(r.abrir.isEmpty());
        EXPECT_TRUE(r.erro.startsWith("The server sent its reply's header too slowly")) << r.erro.toStdString();
        EXPECT_TRUE(QDir(serie).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // The list says 100 000 bytes; the server sends 99 000 and closes, announcing no length.
    TestHttpServer::Resposta curto;
    curto.tipo = "application/octet-stream";
    curto.corpo = QByteArray(99000, 'v');
    curto.semTamanho = true;
    servidor->responder("/blob/1/UG/dcm/00/Volume.dvux", curto);
    {
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarNuvem("UG");
        EXPECT_TRUE(r.abrir.isEmpty());
        EXPECT_EQ(r.erro, "The server's reply was incomplete (99000 of 100000 bytes).") << r.erro.toStdString();
        EXPECT_TRUE(QDir(serie).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // Whole, it is kept and opened.
    curto.corpo = QByteArray(100000, 'v');
    servidor->responder("/blob/1/UG/dcm/00/Volume.dvux", curto);
    {
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarNuvem("UG");
        EXPECT_EQ(r.abrir, serie + "/Volume.dvux") << r.erro.toStdString();
        EXPECT_EQ(QFileInfo(serie + "/Volume.dvux").size(), 100000);
    }
}

// ---- the remote tab of the start window ----

namespace {

// A small MetaImage volume in one file, as a volume file's bytes; volumes of other seeds
// have the same size and other values.
QByteArray bytesVolume(const QString& pasta, int semente = 0)
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(24, 20, 16);
    img->SetSpacing(0.5, 0.5, 0.5);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(img->GetScalarPointer());
    for (vtkIdType i = 0; i < 24 * 20 * 16; ++i)
        v[i] = static_cast<short>((i * 37 + semente * 101) % 2500 - 500);
    vtkNew<vtkMetaImageWriter> w;
    w->SetInputData(img);
    w->SetCompression(false);
    const QString arquivo = pasta + "/v.mha";
    w->SetFileName(QFile::encodeName(arquivo).constData());
    w->Write();
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A picture of one colour as JPEG bytes.
QByteArray bytesJpg(int largura, int altura, Qt::GlobalColor cor)
{
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPG");
    return b;
}

QByteArray lerTudo(const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// A clinic study file whose body carries no length and ends with the connection, short of
// what the server held: nothing says where it ends, so it is not kept as the file (the
// clinic lists no sizes). The same body with its length is kept.
TEST_F(ServidorRemoto, ArquivoDaClinicaSemTamanhoQueTerminaCurtoNaoFica)
{
    CParametros::getInstancia()->idioma = "en-US";
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/78", F::atendimentoComImagens(78, {}));
    servidor->responder("/api/mobile/imagens/78/vux/lomr@7351", "[\"clin@7@aVolume.dvux\"]");
    const QString estudo = pastas->path() + "/DICOM/000/000078_Dicom_Imagens";
    for (const bool comTamanho : {false, true}) {
        SCOPED_TRACE(comTamanho ? "with its length" : "no length");
        servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
            TestHttpServer::Resposta r;
            r.status = 0;
            if (pedido.caminho == "/p/getfile.aspx") {
                r.status = 200;
                r.tipo = "application/octet-stream";
                if (pedido.consulta.queryItemValue("cmp") == "@aVolume.dvux") {
                    r.corpo = QByteArray(5000, 'v');   // the server held more: the connection ended here
                    r.semTamanho = !comTamanho;
                } else {
                    r.corpo = F::paginaAusente();
                }
            }
            return r;
        });
        DownloadRemoto d;
        const DownloadRemoto::Resultado r = d.baixarClinica(b, "78");
        if (comTamanho) {
            EXPECT_EQ(r.abrir, estudo) << r.erro.toStdString();
            EXPECT_EQ(QFileInfo(estudo + "/Volume.dvux").size(), 5000);
        } else {
            EXPECT_TRUE(r.abrir.isEmpty());
            EXPECT_TRUE(r.erro.contains("The server's reply was incomplete (5000 bytes, no length given).")) << r.erro.toStdString();
            EXPECT_FALSE(QFileInfo::exists(estudo + "/Volume.dvux"));
        }
    }
}

namespace {

// Every file below `pasta` (hidden ones included) by its relative name, with its bytes.
QMap<QString, QByteArray> conteudoPasta(const QString& pasta)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        r.insert(QDir(pasta).relativeFilePath(arquivo), lerTudo(arquivo));
    }
    return r;
}

// The names and sizes of a folder's files, for a failure message.
std::string listaPasta(const QMap<QString, QByteArray>& conteudo)
{
    QStringList r;
    for (auto it = conteudo.begin(); it != conteudo.end(); ++it)
        r << QStringLiteral("%1 (%2 bytes, %3)").arg(it.key()).arg(it.value().size()).arg(qHash(it.value()));
    return r.join(QStringLiteral(", ")).toStdString();
}

} // namespace

// Two cloud cases whose storage links name the same clinic and number would share one
// folder. Case B never goes into the folder that holds A's files: its download stops before
// it writes anything, names the case that holds the folder and leaves every file there as it
// was. A, downloaded again, is at home; a folder emptied of A's files (only A's record left)
// is free for B, whose record then no longer names A.
TEST_F(ServidorRemoto, CasoDaNuvemNaoEntraNaPastaQueGuardaOutroCaso)
{
    CParametros::getInstancia()->idioma = "en-US";
    const QString s = b + "/blob";
    // A's case also holds a model that B's does not.
    servidor->responder("/nuvem/api/v1/Storage/Lista/UA",
                        F::armazenamento({{"Volume.dvux", 3000, s + "/4/000021/UA/dcm/00/Volume.dvux"},
                                          {"paciente.cef", 10, s + "/4/000021/UA/dcm/00/paciente.cef"},
                                          {"mx.stl", 10, s + "/4/000021/UA/dcm/00/mx.stl"}}));
    servidor->responder("/nuvem/api/v1/Storage/Lista/UB",
                        F::armazenamento({{"Volume.dvux", 3000, s + "/4/000021/UB/dcm/00/Volume.dvux"},
                                          {"paciente.cef", 10, s + "/4/000021/UB/dcm/00/paciente.cef"}}));
    servirArmazenamento([&](const QString& caminho) {
        const bool deB = caminho.contains("/UB/");
        return caminho.endsWith(".cef")   ? QByteArray(deB ? "cef de B.." : "cef de A..")
               : caminho.endsWith(".stl") ? QByteArray("stl de A..")
                                          : QByteArray(3000, deB ? 'b' : 'a');
    });
    const QString serie = pastas->path() + "/DICOM/4/000021/00";
    DownloadRemoto a;
    ASSERT_EQ(a.baixarNuvem("UA").abrir, serie + "/Volume.dvux");
    escreverArquivo(serie + "/Relatorio.pdf", "%PDF de A");   // A's work beside its files
    const QMap<QString, QByteArray> deA = conteudoPasta(serie);

    servidor->limparPedidos();
    DownloadRemoto b1;
    b1.descreverCaso = [](const QString& uid) { return uid == "UA" ? QStringLiteral("Ana Prado, 21, UA") : QString(); };
    const DownloadRemoto::Resultado rb = b1.baixarNuvem("UB");
    EXPECT_TRUE(rb.recusado);
    EXPECT_TRUE(rb.abrir.isEmpty());
    EXPECT_EQ(rb.casoDaPasta, "UA");
    EXPECT_EQ(rb.erro, "The folder " + serie + " holds the files and work of another case (Ana Prado, 21, UA).\n"
                       "Case UB was neither downloaded nor opened, and nothing in that folder was changed.");
    EXPECT_TRUE(conteudoPasta(serie) == deA) << listaPasta(conteudoPasta(serie)) << "\nwas: " << listaPasta(deA);
    EXPECT_EQ(caminhos(), QStringList{"/nuvem/api/v1/Storage/Lista/UB"});

    DownloadRemoto a2;
    EXPECT_EQ(a2.baixarNuvem("UA").abrir, serie + "/Volume.dvux");
    EXPECT_EQ(lerTudo(serie + "/Relatorio.pdf"), "%PDF de A");

    // The user moved A's files away: B's download fills the folder and opens.
    for (const char* nome : {"Volume.dvux", "paciente.cef", "mx.stl", "Relatorio.pdf"})
        ASSERT_TRUE(QFile::remove(serie + "/" + nome));
    DownloadRemoto b2;
    const DownloadRemoto::Resultado rb2 = b2.baixarNuvem("UB");
    EXPECT_EQ(rb2.abrir, serie + "/Volume.dvux") << rb2.erro.toStdString();
    EXPECT_EQ(lerTudo(serie + "/Volume.dvux"), QByteArray(3000, 'b'));
    EXPECT_FALSE(lerTudo(serie + "/.casos.json").contains("UA")) << lerTudo(serie + "/.casos.json").constData();
    // B is at home there now: its next download opens.
    DownloadRemoto b3;
    EXPECT_EQ(b3.baixarNuvem("UB").abrir, serie + "/Volume.dvux");
    DownloadRemoto a3;
    EXPECT_EQ(a3.baixarNuvem("UA").casoDaPasta, "UB");
}

class AbaRemota : public ServidorRemoto
{
protected:
    // A series of case 21 of clinic 12 on disk: a volume and a project of `pessoa`.
    QString serieEmDisco(const QString& numero, const QByteArray& pessoa)
    {
        const QString serie = CParametros::getInstancia()->caminhoDicom + "/12/000021/" + numero;
        QDir().mkpath(serie);
        QFile v(serie + "/Volume.dvux");
        EXPECT_TRUE(v.open(QIODevice::WriteOnly));
        v.write(bytesVolume(pastas->path()));
        v.close();
        escreverProjeto(serie, pessoa);
        return serie;
    }
    // The row of case 21 (id "c0ffee-01") of clinic 12 as the user reaches it: "Tavu Cloud"
    // chosen with the arrow keys in the folder list fills the patient table with the cloud
    // service's cases; then a double click on the row. What the service saw of the list is
    // forgotten before the click.
    CfrmInicio* duploCliqueNoCaso21()
    {
        servidor->responder("/nuvem/api/v1/Clinica/PostListaAcesso", F::idNomes({{12, "Centro"}}));
        servidor->responder("/nuvem/api/v1/Atendimento/PostListaProcesso",
                            F::atendimentos({{20, 12, "c0ffee-00", "Outro Caso", "", "", "C"},
                                             {21, 12, "c0ffee-01", "Daniela Souza", "Dr. Reis", "", "C"}}));
        return duploCliqueNaLinha(abrirAba("tavucloud"), "c0ffee-01");
    }
    // The same on the row of the cloud case `uid` of the list the service gives.
    CfrmInicio* duploCliqueNaLinha(CfrmInicio* j, const QString& uid)
    {
        // The patients tab, clicked (from another: a click on the tab shown changes nothing).
        QTabWidget* abas = j->ui->tabInicio;
        abas->setCurrentWidget(j->ui->tabRec);
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(abas->indexOf(j->ui->tabPaciente)).center());
        EXPECT_EQ(abas->currentWidget(), j->ui->tabPaciente);
        QComboBox* pastas = j->ui->cmbPasta;
        pastas->setFocus();
        for (int i = 0; i < pastas->count() && pastas->currentText() != QLatin1String("Tavu Cloud"); ++i)
            QTest::keyClick(pastas, Qt::Key_Down);
        EXPECT_EQ(pastas->currentText(), "Tavu Cloud");
        QTableWidget* t = j->ui->grdPacientes;
        QTableWidgetItem* linha = nullptr;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0) && t->item(r, 0)->data(Qt::StatusTipRole).toString() == uid)
                linha = t->item(r, 0);
        EXPECT_NE(linha, nullptr);
        if (!linha)
            return j;
        servidor->limparPedidos();
        t->scrollToItem(linha);
        const QPoint ponto = t->visualItemRect(linha).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, ponto);
        return j;
    }
    // The tile of the cloud case `uid`, chosen, and "Download/Open" pressed with the answer
    // `resposta` to "Download files?".
    void baixarAbrirLadrilho(CfrmInicio* j, const QString& uid, QMessageBox::StandardButton resposta)
    {
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < j->ui->lstWeb->count(); ++i)
            if (j->ui->lstWeb->item(i)->data(Qt::StatusTipRole).toString().section(';', 1, 1) == uid)
                item = j->ui->lstWeb->item(i);
        ASSERT_NE(item, nullptr) << uid.toStdString();
        j->ui->lstWeb->setCurrentItem(item);
        perguntador->responder(int(resposta));
        QTest::mouseClick(j->ui->btnBaixarAbrir, Qt::LeftButton);
    }
    CfrmInicio* abrirAba(const QString& app)
    {
        CfrmInicio* j = inicio();
        j->ui->txtApp->setText(app);
        j->ui->txtUsuario->setText("dra/ana");
        j->ui->txtSenha->setText("segredo/1");
        j->ui->txtNomePac->clear();
        j->ui->lstWeb->clear();
        j->ui->cmbClinica->clear();
        j->enderecoServidor.clear();
        return j;
    }
};

TEST_F(AbaRemota, ListaDaClinicaPreencheOsQuadrosEGuardaASenhaCifrada)
{
    const QByteArray jpg = bytesJpg(40, 30, Qt::green);
    servidor->responder("/cli/p/so.ashx", b.toUtf8());
    servidor->responder("/api/mobile/Processos/listaprocessos/0", F::idNomes({{4, "Escaneamento"}, {6, "Laudo"}}));
    QByteArray lista = F::atendimentos({{1234, 3, "U1", "Ana Lima", "Dr. Reis", "ftcam.jpg", "C"},
                                        {77, 3, "U2", "Bruno", "Dra. Paz", b + "/mini/77.jpg?a=1&dt=010101&z=9", "C"},
                                        {78, 3, "U3", "Carla", "", "falta.jpg", "F"}});
    servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho.startsWith("/api/mobile/AgendamentoAtendimento/ListaPorLogin")) {
            r.status = 200;
            r.corpo = lista;
        } else if ((pedido.caminho == "/p/getfile.aspx" && pedido.consulta.queryItemValue("cmp") == "ftcam.jpg")
                   || pedido.caminho == "/mini/77.jpg") {
            r.status = 200;
            r.corpo = jpg;
        }
        return r;
    });

    CfrmInicio* j = abrirAba("minhaclinica");
    // Showing the remote tab finds the address and fills the filters.
    j->ui->tabInicio->setCurrentWidget(j->ui->tab_2);
    EXPECT_EQ(j->enderecoServidor, b);
    ASSERT_EQ(j->ui->cmbSituacao->count(), 4);
    EXPECT_EQ(j->ui->cmbSituacao->itemText(2), "Concluídos");
    EXPECT_EQ(j->ui->cmbSituacao->itemData(2).toInt(), 1);
    ASSERT_EQ(j->ui->cmbProcessos->count(), 3);
    EXPECT_EQ(j->ui->cmbProcessos->itemText(1), "Escaneamento");
    EXPECT_EQ(j->ui->cmbProcessos->itemData(1).toInt(), 4);
    j->trocouTab(j->ui->tabInicio->currentIndex());   // shown again: one set of entries
    EXPECT_EQ(j->ui->cmbProcessos->count(), 3);
    EXPECT_EQ(j->ui->cmbSituacao->count(), 4);

    servidor->limparPedidos();
    j->ui->btnLogin->click();
    QStringList pedidos = caminhos();
    EXPECT_EQ(pedidos.value(1), "/api/mobile/AgendamentoAtendimento/ListaPorLoginIndicacao2/dra%2Fana/segredo%2F1/0/");
    EXPECT_EQ(pedidos.value(2), "/p/getfile.aspx?err=S&atd=1234&cmp=ftcam.jpg");
    EXPECT_TRUE(QRegularExpression("^/mini/77\\.jpg\\?a=1&dt=\\d{6}$").match(pedidos.value(3)).hasMatch())
        << pedidos.value(3).toStdString();

    QListWidget* l = j->ui->lstWeb;
    ASSERT_EQ(l->count(), 3);
    EXPECT_EQ(l->item(0)->text(), "Ana Lima\r\n1234\r\nDr. Reis");
    EXPECT_EQ(l->item(0)->data(Qt::StatusTipRole).toString(), "1234;U1;3");
    EXPECT_EQ(l->item(1)->toolTip(), b + "/mini/77.jpg?a=1&dt=010101&z=9");
    EXPECT_EQ(l->item(2)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(l->item(2)->foreground().style(), Qt::SolidPattern);
    EXPECT_EQ(j->tipoUsuario, "F");
    const QString mini = CParametros::getInstancia()->caminhoImagens + "/001/001234ftcam.jpg";
    EXPECT_EQ(lerTudo(mini), jpg);
    EXPECT_FALSE(QFile::exists(CParametros::getInstancia()->caminhoImagens + "/000/000078ftcam.jpg"));
    EXPECT_FALSE(l->item(0)->icon().isNull());

    // The account keeps the login, the password never in the clear.
    const QByteArray conta = lerTudo(CContaNuvem::caminhoArquivo());
    EXPECT_TRUE(conta.contains("minhaclinica"));
    EXPECT_FALSE(conta.contains("segredo"));

    // A process filter sends the process request; an error text is shown and changes nothing.
    j->ui->cmbProcessos->setCurrentIndex(1);
    j->ui->cmbSituacao->setCurrentIndex(3);
    j->ui->txtNomePac->setText("Ana");
    lista = "Erro: usuario invalido";
    servidor->limparPedidos();
    perguntador->perguntas.clear();
    j->ui->btnLogin->click();
    EXPECT_EQ(caminhos().value(1), "/api/mobile/AgendamentoAtendimento/ListaPorLoginProcesso/dra%2Fana/segredo%2F1/0/4/2/1901-01-01Ana");
    EXPECT_EQ(perguntador->textos(), (QStringList{"Erro: usuario invalido"}));
    EXPECT_EQ(l->count(), 3);

    // A failed fetch never brings back the list of an earlier request.
    servidor->tratador({});
    servidor->responder("/cli/p/so.ashx", b.toUtf8());
    j->ui->btnLogin->click();
    EXPECT_FALSE(QFile::exists(CParametros::getInstancia()->caminhoDados("hostcli.txt")));
    EXPECT_EQ(l->count(), 3);

    // An empty array empties the list.
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorLoginProcesso/dra/ana/segredo/1/0/4/2/1901-01-01Ana", "[]");
    j->ui->btnLogin->click();
    EXPECT_EQ(l->count(), 0);
}

TEST_F(AbaRemota, ListaDaNuvemComClinicasQuadrosETabela)
{
    servidor->responder("/nuvem/api/v1/Clinica/PostListaAcesso", F::idNomes({{12, "Centro"}, {15, "Norte"}}));
    servidor->responder("/nuvem/api/v1/Atendimento/PostListaProcesso",
                        F::atendimentos({{21, 12, "c0ffee-01", "Daniela Souza", "Dr. Reis", "https://x/i.jpg", "C"},
                                         {22, 12, "c0ffee-02", "Eduardo Lima", "Dra. Paz", "", "C"},
                                         {23, 15, "c0ffee-03", "Fernanda Alves", "Dr. Teles", "", "C"}}));
    CfrmInicio* j = abrirAba("tavucloud");
    j->ui->txtNomePac->setText("a");
    j->ui->btnLogin->click();

    const auto clinicas = servidor->pedidos("/nuvem/api/v1/Clinica/PostListaAcesso");
    ASSERT_EQ(clinicas.size(), 1);
    EXPECT_EQ(clinicas[0].corpo, QByteArray("{\n    \"email\": \"dra/ana\",\n    \"senha\": \"segredo/1\"\n}\n"));
    EXPECT_EQ(clinicas[0].cabecalhos.value("content-type"), "application/json");
    const auto casos = servidor->pedidos("/nuvem/api/v1/Atendimento/PostListaProcesso");
    ASSERT_EQ(casos.size(), 1);
    EXPECT_EQ(casos[0].corpo, QByteArray("{\n    \"clinica\": 12,\n    \"email\": \"dra/ana\",\n    \"nomePaciente\": \"a\",\n"
                                         "    \"pagina\": 0,\n    \"processo\": -1,\n    \"senha\": \"segredo/1\",\n"
                                         "    \"tipo\": -1\n}\n"));
    EXPECT_EQ(j->ui->cmbClinica->count(), 3);
    EXPECT_EQ(j->ui->cmbClinica->itemText(0), "Todos");
    EXPECT_EQ(j->ui->cmbClinica->currentText(), "Centro");
    EXPECT_FALSE(j->ui->cmbClinica->isHidden());
    EXPECT_FALSE(j->ui->btnConverter->isHidden());
    ASSERT_EQ(j->ui->lstWeb->count(), 3);
    EXPECT_EQ(j->ui->lstWeb->item(0)->text(), "Daniela Souza\r\n21\r\nDr. Reis");
    EXPECT_EQ(j->ui->lstWeb->item(0)->toolTip(), "https://x/i.jpg");
    EXPECT_FALSE(j->ui->lstWeb->item(0)->icon().isNull());
    EXPECT_EQ(j->ui->grdPacientes->rowCount() == 3, false);   // the table is filled only on request

    // The screenshot of the filled list.
    j->ui->tabInicio->setCurrentWidget(j->ui->tab_2);
    j->raise();
    QCoreApplication::processEvents();
    if (!qEnvironmentVariableIsEmpty("TAVUKO_CAPTURAS")) {
        QDir().mkpath(qEnvironmentVariable("TAVUKO_CAPTURAS"));
        j->grab().save(qEnvironmentVariable("TAVUKO_CAPTURAS") + "/lista-remota.png");
    }

    // The patient table's cloud rows.
    j->abrirCloud(true);
    QTableWidget* t = j->ui->grdPacientes;
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->item(1, 0)->text(), "22");
    EXPECT_EQ(t->item(1, 0)->data(Qt::StatusTipRole).toString(), "c0ffee-02");
    EXPECT_EQ(t->item(1, 1)->text(), "Eduardo Lima");
    EXPECT_EQ(t->item(1, 2)->text(), "Dra. Paz");
    EXPECT_EQ(t->item(1, 3), nullptr);

    // An empty clinic list leaves "Todos" alone and unselected; the next list asks for clinic 0.
    servidor->responder("/nuvem/api/v1/Clinica/PostListaAcesso", "[]");
    j->parseListaClinicas();
    EXPECT_EQ(j->ui->cmbClinica->count(), 1);
    EXPECT_EQ(j->ui->cmbClinica->currentIndex(), -1);
    servidor->limparPedidos();
    j->abrirCloud(false);
    EXPECT_TRUE(servidor->pedidos().value(0).corpo.contains("\"clinica\": 0,"));
}

TEST_F(AbaRemota, LinhaDaNuvemAbreASerieEmDiscoQualquerQueSejaONumero)
{
    // Only series 02 of case 21 of clinic 12 is on disk: it opens (not the Uid as a path).
    const QString serie = serieEmDisco("02", "Daniela Souza");
    CfrmInicio* j = duploCliqueNoCaso21();
    ASSERT_TRUE(esperar([] { return janela->controleExame != nullptr; }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(QDir(janela->controleExame->pastaProjeto).canonicalPath(), QDir(serie).canonicalPath());
    EXPECT_TRUE(servidor->pedidos().isEmpty());
    EXPECT_FALSE(j->isVisible());
}

// The same series on disk, downloaded there for another case of the same clinic and number
// (the folder's case record names it): the row of this case does not open it, it asks the
// service for this case's files instead.
TEST_F(AbaRemota, LinhaDaNuvemNaoAbreASerieQueOutroCasoBaixou)
{
    const QString serie = serieEmDisco("00", "Outra Pessoa");
    {
        QFile registro(serie + "/.casos.json");
        ASSERT_TRUE(registro.open(QIODevice::WriteOnly));
        registro.write("{\"Volume.dvux\": \"outro-caso\", \"paciente.cef\": \"outro-caso\"}");
    }
    CfrmInicio* j = duploCliqueNoCaso21();
    EXPECT_EQ(janela->controleExame, nullptr);
    EXPECT_EQ(caminhos().value(0), "/nuvem/api/v1/Storage/Lista/c0ffee-01");
    EXPECT_TRUE(j->isVisible());
}

// Another case of the same clinic and number downloaded while the folder cannot record
// whose files they are (".casos.json" cannot be written there): that download says so and
// leaves none of its files, so the row of this case does not open the other case's series.
TEST_F(AbaRemota, LinhaDaNuvemNaoAbreASerieDeOutroCasoQueNaoFoiRegistrada)
{
    CParametros::getInstancia()->idioma = "en-US";
    QTemporaryDir fonte;
    const QByteArray volume = bytesVolume(fonte.path());
    escreverProjeto(fonte.path(), "Outra Pessoa");
    const QByteArray cef = lerTudo(fonte.path() + "/paciente.cef");
    const QString s = b + "/blob/12/000021/outro-caso/dcm/00/";
    servidor->responder("/nuvem/api/v1/Storage/Lista/outro-caso",
                        F::armazenamento({{"Volume.dvux", double(volume.size()), s + "Volume.dvux"},
                                          {"paciente.cef", double(cef.size()), s + "paciente.cef"}}));
    servirArmazenamento([&](const QString& caminho) { return caminho.endsWith(".cef") ? cef : volume; });
    const QString serie = CParametros::getInstancia()->caminhoDicom + "/12/000021/00";
    ASSERT_TRUE(QDir().mkpath(serie + "/.casos.json"));
    DownloadRemoto outro;
    const DownloadRemoto::Resultado r = outro.baixarNuvem("outro-caso");
    EXPECT_TRUE(r.abrir.isEmpty());
    EXPECT_TRUE(r.erro.contains("could not record which case")) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(serie + "/paciente.cef")) << r.erro.toStdString();
    EXPECT_EQ(QDir(serie).entryList(QDir::Files | QDir::Hidden), QStringList());

    servidor->limparPedidos();
    CfrmInicio* j = duploCliqueNoCaso21();
    EXPECT_EQ(janela->controleExame, nullptr);
    EXPECT_EQ(caminhos().value(0), "/nuvem/api/v1/Storage/Lista/c0ffee-01");
    EXPECT_TRUE(j->isVisible());
}

// Two cloud cases of one clinic and number, as the user meets them in the start window: A
// downloaded from its tile, landmarks marked and saved, an output beside them; then B, whose
// files would go to A's folder. B's download stops and names A; "No" to "Download files?"
// and the patient table's double click do not open A's work as B's; A's folder stays byte
// for byte as it was, and A stays open.
TEST_F(AbaRemota, DoisCasosDeUmaClinicaENumeroNaoMisturamOTrabalho)
{
    CParametros::getInstancia()->idioma = "en-US";
    QTemporaryDir fonte;
    const QByteArray volumeA = bytesVolume(fonte.path(), 1);
    const QByteArray volumeB = bytesVolume(fonte.path(), 2);
    const QString s = b + "/blob/12/000021/";
    servidor->responder("/nuvem/api/v1/Storage/Lista/caso-a",
                        F::armazenamento({{"Volume.dvux", double(volumeA.size()), s + "caso-a/dcm/00/Volume.dvux"}}));
    servidor->responder("/nuvem/api/v1/Storage/Lista/caso-b",
                        F::armazenamento({{"Volume.dvux", double(volumeB.size()), s + "caso-b/dcm/00/Volume.dvux"}}));
    servirArmazenamento([&](const QString& caminho) { return caminho.contains("/caso-b/") ? volumeB : volumeA; });
    servidor->responder("/nuvem/api/v1/Clinica/PostListaAcesso", F::idNomes({{12, "Centro"}}));
    servidor->responder("/nuvem/api/v1/Atendimento/PostListaProcesso",
                        F::atendimentos({{21, 12, "caso-a", "Ana Prado", "", "", "C"},
                                         {21, 12, "caso-b", "Bruno Reis", "", "", "C"}}));
    const QString serie = CParametros::getInstancia()->caminhoDicom + "/12/000021/00";

    // A: downloaded, four landmarks marked and saved, a report written beside them.
    CfrmInicio* j = abrirAba("tavucloud");
    j->ui->btnLogin->click();
    baixarAbrirLadrilho(j, "caso-a", QMessageBox::Yes);
    ASSERT_TRUE(esperar([] { return janela->controleExame != nullptr; }, LIMITE_TRAVAMENTO_MS))
        << perguntador->textos().join(" | ").toStdString();
    CControleExame* a = janela->controleExame;
    ASSERT_EQ(QDir(a->pastaProjeto).canonicalPath(), QDir(serie).canonicalPath());
    QList<CRegistroDesenho> pontos;
    for (int i = 0; i < 4; ++i) {
        CRegistroDesenho p;
        p.ponto1 = CPonto3d(2 + i, 3 + i, 4 + i);
        p.tipo = 1;
        p.rotulo = QStringLiteral("P%1").arg(i).toLatin1();
        pontos << p;
    }
    ASSERT_NE(a->pontosMarcados, nullptr);
    a->pontosMarcados->adicionarRegistros(pontos, {});
    a->modificado = true;
    janela->findChild<QAction*>(QStringLiteral("actionSalvar"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(serie + "/paciente.cef"));
    escreverArquivo(serie + "/Relatorio.pdf", "%PDF de Ana Prado");
    const QString folderMsg = "The folder " + serie + " holds the files and work of another case (Ana Prado, 21, caso-a).\n";

    // B from its tile, "Yes": nothing of B is fetched, the message names A. (The home button
    // is logged in A's folder: A is open.)
    j = inicio();
    const QMap<QString, QByteArray> trabalhoA = conteudoPasta(serie);
    ASSERT_TRUE(trabalhoA.contains("paciente.cef"));
    j->ui->btnLogin->click();
    servidor->limparPedidos();
    perguntador->perguntas.clear();
    baixarAbrirLadrilho(j, "caso-b", QMessageBox::Yes);
    EXPECT_EQ(perguntador->textos(), (QStringList{"Download files?\n", folderMsg + "Case Bruno Reis, 21, caso-b was neither "
                                                  "downloaded nor opened, and nothing in that folder was changed."}));
    EXPECT_EQ(caminhos(), QStringList{"/nuvem/api/v1/Storage/Lista/caso-b"});
    EXPECT_TRUE(conteudoPasta(serie) == trabalhoA) << listaPasta(conteudoPasta(serie)) << "\nwas: " << listaPasta(trabalhoA);
    EXPECT_EQ(janela->controleExame, a);
    EXPECT_TRUE(j->isVisible());

    // B from its tile, "No": A's folder is not opened as B's copy.
    perguntador->perguntas.clear();
    baixarAbrirLadrilho(j, "caso-b", QMessageBox::No);
    EXPECT_EQ(perguntador->textos(), (QStringList{"Download files?\n", folderMsg + "Case Bruno Reis, 21, caso-b was not "
                                                  "opened, and nothing in that folder was changed."}));
    EXPECT_EQ(janela->controleExame, a);
    EXPECT_TRUE(j->isVisible());

    // B's row of the patient table, double-clicked: not opened, and its download stops as above.
    perguntador->perguntas.clear();
    duploCliqueNaLinha(j, "caso-b");
    EXPECT_EQ(perguntador->textos(), (QStringList{folderMsg + "Case Bruno Reis, 21, caso-b was neither downloaded nor "
                                                  "opened, and nothing in that folder was changed."}));
    EXPECT_EQ(servidor->pedidos("/blob/12/000021/caso-b/dcm/00/Volume.dvux").size(), 0);
    EXPECT_EQ(janela->controleExame, a);
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(conteudoPasta(serie) == trabalhoA) << listaPasta(conteudoPasta(serie)) << "\nwas: " << listaPasta(trabalhoA);
}

// A file in the case's folder that no record gives to this case (the listed size, a day old
// at most: left there by hand or by the sync tool) is no copy of the case: the tile's
// download fetches the case's own and opens that.
TEST_F(AbaRemota, LadrilhoDaNuvemBuscaDeNovoOArquivoQueNenhumRegistroDaAoCaso)
{
    QTemporaryDir fonte;
    const QByteArray volume = bytesVolume(fonte.path(), 0);
    const QByteArray deixado = bytesVolume(fonte.path(), 3);
    ASSERT_EQ(deixado.size(), volume.size());
    const QString serie = CParametros::getInstancia()->caminhoDicom + "/12/000021/00";
    escreverArquivo(serie + "/Volume.dvux", deixado);
    const QString link = "/blob/12/000021/c0ffee-01/dcm/00/Volume.dvux";
    servidor->responder("/nuvem/api/v1/Storage/Lista/c0ffee-01",
                        F::armazenamento({{"Volume.dvux", double(volume.size()), b + link}}));
    servidor->responder(link, volume);
    servidor->responder("/nuvem/api/v1/Clinica/PostListaAcesso", F::idNomes({{12, "Centro"}}));
    servidor->responder("/nuvem/api/v1/Atendimento/PostListaProcesso",
                        F::atendimentos({{21, 12, "c0ffee-01", "Daniela Souza", "", "", "C"}}));
    CfrmInicio* j = abrirAba("tavucloud");
    j->ui->btnLogin->click();
    baixarAbrirLadrilho(j, "c0ffee-01", QMessageBox::Yes);
    ASSERT_TRUE(esperar([] { return janela->controleExame != nullptr; }, LIMITE_TRAVAMENTO_MS))
        << perguntador->textos().join(" | ").toStdString();
    EXPECT_EQ(servidor->pedidos(link).size(), 1);
    EXPECT_TRUE(lerTudo(serie + "/Volume.dvux") == volume) << "the file left there was kept";
    EXPECT_EQ(DownloadRemoto::casoDoArquivo(serie + "/Volume.dvux"), "c0ffee-01");
    EXPECT_EQ(QDir(janela->controleExame->pastaProjeto).canonicalPath(), QDir(serie).canonicalPath());
}

// A clinic attendance whose volume arrives cut short (no length, the connection ends), with
// picture names that would leave its folder and one too long for the disk: the list picture
// opens as for an attendance without a volume, and the user is told, in the program's
// language, that the volume was refused and why, and every other refusal with its cause.
TEST_F(AbaRemota, LadrilhoDaClinicaAbreAFiguraEDizCadaRecusa)
{
    CParametros::getInstancia()->idioma = "en-US";
    const QByteArray jpg = bytesJpg(160, 120, Qt::darkCyan);
    const QString longo = QString(300, 'n') + ".jpg";
    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/1001",
                        F::atendimentoComImagens(1001, {{"ftcam.jpg", b + "/f/ft.jpg"},
                                                        {"../../x.jpg", b + "/f/x.jpg"},
                                                        {"..\\x.jpg", b + "/f/x.jpg"},
                                                        {QString("a") + QChar(0) + "b.jpg", b + "/f/x.jpg"},
                                                        {longo, b + "/f/longo.jpg"}}));
    servidor->responder("/api/mobile/imagens/1001/vux/lomr@7351", "[\"clin@7@aVolume.dvux\"]");
    servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho.startsWith("/f/")) {
            r.status = 200;
            r.corpo = jpg;
        } else if (pedido.caminho == "/p/getfile.aspx") {
            r.status = 200;
            r.tipo = "application/octet-stream";
            if (pedido.consulta.queryItemValue("cmp") == "@aVolume.dvux") {
                r.corpo = QByteArray(5000, 'v');   // the server held more: the connection ended here
                r.semTamanho = true;
            } else {
                r.corpo = F::paginaAusente();
            }
        }
        return r;
    });
    // Another study is open, and the program as users run it starts again on the new one:
    // what is told must be told before that.
    CParametros* p = CParametros::getInstancia();
    abrirEstudo();
    p->gravarValor("NaoFechar", "", false);
    QStringList ditoAntesDeReiniciar;
    bool reiniciou = false;
    VUXQuilm::reiniciarPrograma() = [&] {
        reiniciou = true;
        ditoAntesDeReiniciar = perguntador->textos();
    };
    CfrmInicio* j = abrirAba("http://nao-usado");
    j->enderecoServidor = b;
    auto* item = new QListWidgetItem("Ana Prado\r\n1001\r\n");
    item->setData(Qt::StatusTipRole, "1001;;0");
    j->ui->lstWeb->addItem(item);
    j->ui->lstWeb->setCurrentItem(item);
    perguntador->responder(int(QMessageBox::Yes));
    QTest::mouseClick(j->ui->btnBaixarAbrir, Qt::LeftButton);
    const QString aberto = p->lerArquivoAbrir();
    p->gravarArquivoAbrir(QString());
    p->gravarValor("NaoFechar", "S", false);
    VUXQuilm::reiniciarPrograma() = [] {};

    const QString figura = p->caminhoImagens + "/001/001001ftcam.jpg";
    EXPECT_TRUE(reiniciou);
    EXPECT_EQ(aberto, figura);
    EXPECT_EQ(lerTudo(figura), jpg);
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDicom + "/001/001001_Dicom_Imagens/volume.dvux"));
    EXPECT_FALSE(j->isVisible());
    const QStringList textos = ditoAntesDeReiniciar;
    ASSERT_EQ(textos.size(), 2) << textos.join(" | ").toStdString();
    const QString aviso = textos[1];
    const auto diz = [&aviso](const QString& parte) {
        EXPECT_TRUE(aviso.contains(parte)) << "missing: " << parte.toStdString() << "\nin: " << aviso.toStdString();
    };
    diz("The study's volume (volume.dvux) was refused and not kept: The server's reply was incomplete (5000 bytes, "
        "no length given).\nIt is opened in its place: 001001ftcam.jpg");
    const QString fora = "The server sent a file name that would leave the attendance's folder; it was refused and not "
                         "downloaded: ";
    diz(fora + "\"../../x.jpg\"");
    diz(fora + "\"..\\x.jpg\"");
    diz(fora + "\"a\\x00b.jpg\"");
    // The picture's name the server gave is too long for the disk: the message names the file
    // and the system's cause.
    diz("The file could not be written to disk (" + p->caminhoImagens);
    diz(".jpg: File name too long).");
}

// The user's way to a cloud case with two volumes: the row, "Download", Yes, then the choice
// of the volume the window offers; the one picked is fetched and opens, not the one whose
// name it contains.
TEST_F(AbaRemota, VolumeEscolhidoNaPerguntaEOQueAbre)
{
    QTemporaryDir fonte;
    const QByteArray volume = bytesVolume(fonte.path());
    const QString s = b + "/blob";
    servidor->responder("/nuvem/api/v1/Storage/Lista/UA",
                        F::armazenamento({{"A.dvux", double(volume.size()), s + "/1/UA/dcm/00/A.dvux"},
                                          {"AA.dvux", double(volume.size()), s + "/1/UA/dcm/00/AA.dvux"}}));
    servirArmazenamento([&volume](const QString&) { return volume; });
    // The case as the cloud lists it, after the user's login.
    servidor->responder("/nuvem/api/v1/Clinica/PostListaAcesso", F::idNomes({{1, "Centro"}}));
    servidor->responder("/nuvem/api/v1/Atendimento/PostListaProcesso",
                        F::atendimentos({{31, 1, "UA", "Hugo Prado", "", "", "C"}}));
    CfrmInicio* j = abrirAba("tavucloud");
    j->ui->btnLogin->click();
    ASSERT_EQ(j->ui->lstWeb->count(), 1);
    QListWidgetItem* item = j->ui->lstWeb->item(0);
    j->ui->lstWeb->setCurrentItem(item);
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::Yes));   // "Download files?"
    perguntador->responder(1);                       // the second volume offered
    QTest::mouseClick(j->ui->btnBaixarAbrir, Qt::LeftButton);
    ASSERT_TRUE(esperar([] { return janela->controleExame != nullptr; }, LIMITE_TRAVAMENTO_MS))
        << perguntador->textos().join(" | ").toStdString();
    ASSERT_GE(perguntador->perguntas.size(), 2);
    EXPECT_EQ(perguntador->perguntas[1].texto, "Selecione o arquivo de acordo com sua conexao");
    ASSERT_EQ(perguntador->perguntas[1].botoes.size(), 2);
    EXPECT_TRUE(perguntador->perguntas[1].botoes[1].startsWith("AA.dvux ")) << perguntador->perguntas[1].botoes.join(' ').toStdString();
    EXPECT_EQ(QDir(janela->controleExame->pastaProjeto).canonicalPath(),
              QDir(pastas->path() + "/DICOM/1/00").canonicalPath());
    EXPECT_EQ(servidor->pedidos("/blob/1/UA/dcm/00/AA.dvux").size(), 1);
    EXPECT_EQ(servidor->pedidos("/blob/1/UA/dcm/00/A.dvux").size(), 0);
    EXPECT_FALSE(QFileInfo::exists(pastas->path() + "/DICOM/1/00/A.dvux"));
    EXPECT_FALSE(j->isVisible());
}

TEST_F(AbaRemota, CasoBaixadoDaClinicaAbreComPontosEPlano)
{
    // The case on the server: a volume, its project file with two landmarks and its plan
    // with one phase, under the names the server gives them.
    QTemporaryDir fonte;
    const QByteArray volume = bytesVolume(fonte.path());
    CProjeto projeto;
    projeto.paciente = "Gabriela Nunes";
    projeto.dataAtend = "07/03/2024";
    CRegistroDesenho a, c;
    a.ponto1 = CPonto3d(3, 4, 5);
    a.tipo = 1;
    a.rotulo = "Na";
    c.ponto1 = CPonto3d(6, 7, 2);
    c.tipo = 1;
    c.rotulo = "S";
    ASSERT_TRUE(CProjetoPST().salvarProjeto(fonte.path() + "/p.cef", {a, c}, {}, false, projeto));
    CFases fase;
    fase.numero = 7;
    fase.setDescricao("Fase do servidor");
    ASSERT_TRUE(salvarPlanoXml({&fase}, fonte.path() + "/p.plan", nullptr));
    const QByteArray cef = lerTudo(fonte.path() + "/p.cef");
    const QByteArray plan = lerTudo(fonte.path() + "/p.plan");

    servidor->responder("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/4321",
                        F::atendimentoComImagens(4321, {{"ft.jpg", b + "/f/ft.jpg"}}));
    servidor->responder("/api/mobile/imagens/4321/vux/lomr@7351", "[\"@k1Volume.dvux\"]");
    servidor->tratador([&](const TestHttpServer::Pedido& pedido) {
        TestHttpServer::Resposta r;
        r.status = 0;
        if (pedido.caminho == "/p/getfile.aspx") {
            const QString cmp = pedido.consulta.queryItemValue("cmp");
            r.status = 200;
            r.corpo = cmp == "@k1Volume.dvux"    ? volume
                      : cmp == "@k1Paciente.cef" ? cef
                      : cmp == "@k1Paciente.plan" ? plan
                                                  : F::paginaAusente();
        } else if (pedido.caminho.startsWith("/f/")) {
            r.status = 200;
            r.corpo = "jpg";
        }
        return r;
    });

    CfrmInicio* j = abrirAba("http://nao-usado");
    j->enderecoServidor = b;
    auto* item = new QListWidgetItem("Gabriela Nunes\r\n4321\r\n");
    item->setData(Qt::StatusTipRole, "4321;;0");
    j->ui->lstWeb->addItem(item);
    j->ui->lstWeb->setCurrentItem(item);
    perguntador->responder(int(QMessageBox::Yes));
    j->ui->btnBaixarAbrir->click();
    ASSERT_TRUE(esperar([] { return janela->controleExame != nullptr; }, 30000));

    const QString estudo = CParametros::getInstancia()->caminhoDicom + "/004/004321_Dicom_Imagens";
    CControleExame* e = janela->controleExame;
    EXPECT_EQ(QDir(e->pastaProjeto).canonicalPath(), QDir(estudo).canonicalPath());
    ASSERT_NE(e->pontosMarcados, nullptr);
    EXPECT_EQ(e->pontosMarcados->registros().size(), 2);
    bool achou = false;
    for (CFases* f : *e->dadosProjeto->getFases())
        achou = achou || f->numero == 7;
    EXPECT_TRUE(achou);
    EXPECT_FALSE(j->isVisible());
}

TEST_F(AbaRemota, FecharDuranteUmPedidoCancelaEFechaDepois)
{
    TestHttpServer::Resposta mudo;
    mudo.silencio = true;
    servidor->padrao(mudo);
    CfrmInicio* j = abrirAba("tavucloud");
    QTimer::singleShot(300, j, [j] { j->close(); });
    QElapsedTimer relogio;
    relogio.start();
    j->abrirCloud(false);
    EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_TRUE(esperar([j] { return !j->isVisible(); }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(j->esperasRemotas, 0);
}
