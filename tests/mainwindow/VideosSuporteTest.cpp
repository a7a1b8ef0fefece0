// The main window's video page (editing the definitions, the refusal of a run that has no
// steps, the help-video links) and the support request of the help menu, whose upload is
// captured by the local HTTPS server.
#include "JanelaPrincipalTeste.h"
#include "support/EsperaTela.h"

#include "CGravaVideo.h"
#include "CGravaVideoPST.h"
#include "CServidores.h"
#include "CfrmSuporte.h"
#include "Http.h"
#include "JanelaVideo.h"
#include "Ui_VUXQuilm.h"
#include "support/TestHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace {

// With TAVUKO_SHOTS set, the widget's picture is kept in that folder for a look.
void guardarFigura(QWidget* w, const char* nome)
{
    // An unset variable reads as an empty string, so an ordinary run saves no picture.
    const QString pasta = QString::fromLocal8Bit(qgetenv("TAVUKO_SHOTS"));
    if (!pasta.isEmpty())
        w->grab().save(pasta + "/" + nome + ".png");
}

// A file that cannot be opened gives an empty array, so a missing picture shows up as a mismatch
// where the bytes are compared.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class PaginaVideos : public JanelaPrincipalTeste
{
protected:
    // The folder is emptied before carregarVideos() fills the page. In the other order the grid
    // would still list definitions left by an earlier test, and the first new one could not be
    // expected to get id 1.
    void SetUp() override
    {
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        QDir(CParametros::getInstancia()->caminhoDados("GravaVideo")).removeRecursively();
        janela->carregarVideos();
    }
    // Read while the fixture object is being built, before SetUp() runs, so janela must already
    // exist by then.
    Ui_VUXQuilm* ui = janela->ui;
};

TEST_F(PaginaVideos, NovoSalvarClicarEExcluirDefinicoes)
{
    // The signal is emitted directly, so the page's slot runs without a mouse event and without
    // the window having to be on the screen.
    emit ui->btnVideoNovo->pressed();
    EXPECT_EQ(ui->txtVideoId->text(), "1");
    EXPECT_EQ(ui->txtVideoTempo->text(), "0");
    ui->txtVideoNome->setText("Giro lateral");
    ui->txtVideoIni->setText("12,7");
    ui->txtVideoFim->setText("360");
    ui->cmbVideoEixo->setCurrentIndex(1);
    ui->txtVideoTempo->setText("12");
    // Picked by its label, so the test does not depend on the order of the list.
    ui->cmbVideoJanela->setCurrentIndex(ui->cmbVideoJanela->findText("Coronal"));
    ui->txtVideoComp->setText("lado esq");
    emit ui->btnVideoSalvar->pressed();

    const QString arquivo = CParametros::getInstancia()->caminhoDados("GravaVideo/1.gvd");
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    CGravaVideoPST catalogo;
    const CGravaVideo* d = buscarPorId(&catalogo, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nome, "Giro lateral");
    EXPECT_EQ(d->inicio, 12);   // "12,7" read with a decimal comma, truncated
    EXPECT_EQ(d->fim, 360);
    EXPECT_EQ(d->eixo, 1);
    EXPECT_EQ(d->tempo, 12.0);
    EXPECT_EQ(d->janela, JanelaVideo::Coronal);   // the stored code names the pane picked
    EXPECT_EQ(d->complemento, "lado esq");
    ASSERT_EQ(ui->grdVideos->model()->rowCount(), 1);
    EXPECT_EQ(ui->grdVideos->model()->index(0, 0).data().toString(), "1");
    EXPECT_EQ(ui->grdVideos->model()->index(0, 1).data().toString(), "Giro lateral");
    // Saving also refreshes the fields from the stored definition: the "12,7" typed above now
    // reads "12".
    EXPECT_EQ(ui->txtVideoIni->text(), "12");

    // A new definition takes the next id; a click on the row shows the stored one again.
    emit ui->btnVideoNovo->pressed();
    EXPECT_EQ(ui->txtVideoId->text(), "2");
    EXPECT_EQ(ui->txtVideoNome->text(), "");
    const QModelIndex linha = ui->grdVideos->model()->index(0, 1);
    // setCurrentIndex() moves the current row but emits no pressed(), so the signal that a mouse
    // press would give follows by hand.
    ui->grdVideos->setCurrentIndex(linha);
    emit ui->grdVideos->pressed(linha);
    EXPECT_EQ(ui->txtVideoId->text(), "1");
    EXPECT_EQ(ui->txtVideoNome->text(), "Giro lateral");
    EXPECT_EQ(ui->cmbVideoJanela->currentText(), "Coronal");
    EXPECT_EQ(ui->txtVideoTempo->text(), "12");
    janela->show();
    // Both tab levels must be switched, and the pending events handled, or the picture would show
    // another page or one not yet laid out.
    ui->tabWidget->setCurrentWidget(ui->tabAvaliacao);
    ui->tabWidget2->setCurrentWidget(ui->tabVideo);
    QApplication::processEvents();
    guardarFigura(ui->tabAvaliacao, "pagina-videos");

    // Deleting asks first; "No" keeps the file.
    perguntador->responder(int(QMessageBox::No));
    emit ui->btnVideoExcluir->pressed();
    // SetUp() cleared the list, so a count of 1 also shows that creating, saving and selecting
    // asked nothing. It is an ASSERT because the next line indexes the list.
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_EQ(perguntador->perguntas[0].texto, "Excluir video?\n");
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    perguntador->responder(int(QMessageBox::Yes));
    emit ui->btnVideoExcluir->pressed();
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_EQ(ui->grdVideos->model()->rowCount(), 0);
}

// Covers the two ways a run can end up without steps, a definition whose time is 0 and a frame
// rate of 0. Each must be refused with a message while nothing is started.
TEST_F(PaginaVideos, GerarRecusaTempoOuTaxaZeroAntesDeRodar)
{
    abrirEstudo();
    CParametros* p = CParametros::getInstancia();
    CGravaVideo d;
    d.id = 4;
    d.nome = "Sem tempo";
    d.fim = 360;
    d.tempo = 0;   // an empty time field
    // The file is written without calling carregarVideos() afterwards, so the refusal is expected
    // to come from what is on disk, not from what the grid shows.
    ASSERT_TRUE(CGravaVideoPST().salvarArquivo("4.gvd", d));
    emit ui->btnVideoGerar->pressed();
    EXPECT_FALSE(janela->videosEmExecucao());
    ASSERT_FALSE(perguntador->textos().isEmpty());
    EXPECT_TRUE(perguntador->textos().last().contains("Sem tempo")) << perguntador->textos().last().toStdString();

    d.tempo = 12;
    // The same file name replaces the first definition. With a time of 12 now stored, the frame
    // rate is the only reason left to refuse.
    ASSERT_TRUE(CGravaVideoPST().salvarArquivo("4.gvd", d));
    const int antes = p->frameVideo;
    p->frameVideo = 0;
    perguntador->perguntas.clear();
    emit ui->btnVideoGerar->pressed();
    // CParametros is one shared instance, so the rate is put back before the checks: a failing
    // ASSERT leaves the test at once and would carry the 0 into later tests.
    p->frameVideo = antes;
    EXPECT_FALSE(janela->videosEmExecucao());
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_TRUE(perguntador->textos().last().contains("taxa de quadros")) << perguntador->textos().last().toStdString();
}

TEST_F(PaginaVideos, LinkDeVideoDeAjudaAbreNoNavegador)
{
    QList<QUrl> abertos;
    // abrirEndereco() returns a reference to a replaceable function. This one holds a reference to
    // the local list, so it has to be replaced again before the test returns.
    VUXQuilm::abrirEndereco() = [&](const QUrl& u) { abertos << u; };
    QAction* comLink = ui->menuVideos->addAction("Primeiros passos");
    comLink->setData("https://videos.example/primeiros");
    QAction* semTexto = ui->menuVideos->addAction(QString());
    semTexto->setData("https://videos.example/nada");
    for (QAction* a : {comLink, semTexto}) {
        // The string form of connect is resolved at run time: a renamed slot still compiles and
        // only shows up as a link that does not open.
        QObject::connect(a, SIGNAL(triggered()), janela, SLOT(abreLinkVideo()));
        a->trigger();
    }
    VUXQuilm::abrirEndereco() = [](const QUrl&) {};
    // Exactly one address: the action without a text is ignored although it carries a link.
    EXPECT_EQ(abertos, QList<QUrl>{QUrl("https://videos.example/primeiros")});
    delete comLink;
    delete semTexto;
}

// ---- the support request ----

class PedidoSuporte : public JanelaPrincipalTeste
{
public:
    static void SetUpTestSuite()
    {
        // This static function hides the base one of the same name, so the base has to be called
        // explicitly. The certificate is made once and trusted here, which lets the client accept
        // the local HTTPS servers of all tests in the suite.
        JanelaPrincipalTeste::SetUpTestSuite();
        registrarJanelaSuporte();
        certificados = new QTemporaryDir();
        ASSERT_TRUE(TestHttpServer::criarCertificado(certificados->path(), &certificado, &chave));
        TestHttpServer::confiarCertificado(certificado);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the certificate and key files from the disk.
        delete certificados;
        JanelaPrincipalTeste::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        perguntador->perguntas.clear();
        p->idioma = "en";
        // The blank, "&", "/" and "ç" each need encoding in a query: a raw "&" would end the value
        // at "PC 7".
        p->gravarValor("maquinaSerial", QString::fromUtf8(u8"PC 7&8/ç"), false);
        VUXQuilm::abrirEndereco() = [this](const QUrl& u) { abertos << u; };
    }
    void TearDown() override
    {
        // findChildren() returns its own list, so deleting the windows while walking it is fine.
        // Some are left here when a test ends without deleting its window.
        for (CfrmSuporte* s : janela->findChildren<CfrmSuporte*>())
            delete s;
        VUXQuilm::abrirEndereco() = [](const QUrl&) {};
        p->gravarValor("hostDados", "", false);
        // Undoes the short limit of 800 that the failing-upload test sets, so that later tests do
        // not time out early.
        definirTempoLimiteHttp(30000);
        p->idioma = "pt-BR";
        JanelaPrincipalTeste::TearDown();
    }
    // Triggers the menu action and takes the last support window found as the one just opened, or
    // null if there is none. The action must return with the window open, not block in it, and
    // acao must be the objectName of an existing action, because the pointer found is used
    // unchecked.
    CfrmSuporte* pedir(const char* acao)
    {
        janela->findChild<QAction*>(acao)->trigger();
        const auto janelas = janela->findChildren<CfrmSuporte*>();
        return janelas.isEmpty() ? nullptr : janelas.last();
    }

    static QTemporaryDir* certificados;
    static QString certificado, chave;
    CParametros* p = CParametros::getInstancia();
    QList<QUrl> abertos;
};

QTemporaryDir* PedidoSuporte::certificados = nullptr;
QString PedidoSuporte::certificado;
QString PedidoSuporte::chave;

TEST_F(PedidoSuporte, MostraAImagemEnviaOFormularioPorHttpsEAbreAPaginaCodificada)
{
    TestHttpServer servidor(certificado, chave);
    // The server's reply is the picture name that must come back, encoded, in the address opened
    // at the end.
    servidor.responder("/cli/p/upload.aspx", QByteArray("tela 9&x.jpg"));
    p->gravarValor("hostDados", servidor.base(), false);
    // A picture of an earlier request is gone before the screens are photographed.
    QDir().mkpath(CfrmSuporte::pastaSuporte());
    QFile velha(CfrmSuporte::pastaSuporte() + "/tela7.jpg");
    ASSERT_TRUE(velha.open(QIODevice::WriteOnly));
    velha.write("antiga");
    velha.close();

    // The main window on the screen is what the picture shows.
    janela->show();
    janela->raise();
    // Photographed only once the X server has mapped and painted it (a loaded machine is slow).
    ASSERT_TRUE(aguardarTela(janela));
    CfrmSuporte* s = pedir("actionSolicitar_Suporte");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->windowTitle(), "Request support");
    EXPECT_FALSE(QFileInfo::exists(CfrmSuporte::pastaSuporte() + "/tela7.jpg"));
    const QString tela1 = CfrmSuporte::pastaSuporte() + "/tela1.jpg";
    ASSERT_TRUE(QFileInfo::exists(tela1));
    const QImage foto(tela1);
    EXPECT_EQ(foto.size(), QGuiApplication::primaryScreen()->geometry().size());
    const QPoint centro = janela->geometry().center();
    // Two points are sampled, the centre and one 20 pixels in from the top left corner. An
    // all-black picture gives 0 + 0 and fails, while one lighter point is enough to pass. The
    // window's coordinates serve as picture coordinates as long as the primary screen starts at
    // 0,0 and is not scaled.
    EXPECT_GT(qGray(foto.pixel(centro)) + qGray(foto.pixel(janela->geometry().topLeft() + QPoint(20, 20))), 0)
        << "the picture does not show the main window";
    EXPECT_FALSE(s->lblImagem->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(servidor.pedidos().isEmpty());   // nothing leaves before the user says so
    guardarFigura(s, "suporte");

    s->btnEnviar->click();
    // Read straight after click(), so the upload has to be complete when the button's slot
    // returns.
    const auto pedidos = servidor.pedidos("/cli/p/upload.aspx");
    ASSERT_EQ(pedidos.size(), 1);
    const TestHttpServer::Pedido& pedido = pedidos.first();
    EXPECT_EQ(pedido.metodo, "POST");
    EXPECT_EQ(pedido.consulta.queryItemValue("maquina", QUrl::FullyDecoded), QString::fromUtf8(u8"PC 7&8/ç"));
    EXPECT_EQ(pedido.consulta.queryItemValue("f"), "novo");
    EXPECT_EQ(pedido.consulta.queryItemValue("t"), "1");
    const QByteArray tipo = pedido.cabecalhos.value("content-type");
    ASSERT_TRUE(tipo.startsWith("multipart/form-data; boundary=")) << tipo.toStdString();
    // The boundary is whatever follows the first "=": "multipart/form-data; boundary=abc" gives
    // "abc". In the body each part starts with "--abc", and "--abc--" closes the last one.
    const QByteArray fronteira = tipo.mid(tipo.indexOf('=') + 1);
    const QByteArray esperado = "--" + fronteira + "\r\n"
                                "Content-Disposition: form-data; name=\"name\"\r\n\r\n"
                                "toto\r\n"
                                "--" + fronteira + "\r\n"
                                "Content-Disposition: form-data; name=\"file\"; filename=\"version.txt\"\r\n\r\n"
                                + ler(tela1) + "\r\n--" + fronteira + "--\r\n";
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes instead of a whole JPEG.
    EXPECT_TRUE(pedido.corpo == esperado) << pedido.corpo.size() << " bytes, " << esperado.size() << " expected";

    ASSERT_EQ(abertos.size(), 1);
    // toEncoded() compares the address as it is sent: "PC 7&8/ç" becomes PC%207%268%2F%C3%A7 and
    // "tela 9&x.jpg" becomes tela%209%26x.jpg.
    EXPECT_EQ(abertos[0].toEncoded(), (servidor.base() + "/cli/p/solicitarSuporte.aspx?maquina=PC%207%268%2F%C3%A7&s=7"
                                                          "&tipo=2&tela=tela%209%26x.jpg")
                                          .toLatin1());
}

TEST_F(PedidoSuporte, EnvioQueFalhaDizPorqueENaoAbreAPagina)
{
    TestHttpServer seguro(certificado, chave);
    TestHttpServer semTls;
    TestHttpServer::Resposta erro;
    erro.status = 500;
    erro.corpo = "tela-erro.jpg";   // a body with an error status is no picture name
    seguro.responder("/cli/p/upload.aspx", erro);
    TestHttpServer::Resposta mudo;
    mudo.silencio = true;
    TestHttpServer calado(certificado, chave);
    calado.responder("/cli/p/upload.aspx", mudo);
    // The plain server would answer with a usable picture name, so an upload wrongly sent without
    // TLS would succeed and break the checks below.
    semTls.responder("/cli/p/upload.aspx", QByteArray("tela.jpg"));

    // pedido says whether the upload should reach the server at all. The error status and the
    // silence come after a request has arrived, whereas the address without HTTPS must be refused
    // before anything is sent.
    struct Caso { TestHttpServer* servidor; const char* motivo; bool pedido; };
    for (const Caso& caso : {Caso{&seguro, "was not sent to support", true},
                             Caso{&calado, "was not sent to support", true},
                             Caso{&semTls, "does not use HTTPS", false}}) {
        SCOPED_TRACE(caso.motivo);
        p->gravarValor("hostDados", caso.servidor->base(), false);
        // The silent server never answers, so this limit is what ends that case.
        definirTempoLimiteHttp(800);
        perguntador->perguntas.clear();
        CfrmSuporte* s = pedir("actionRelatar_um_problema");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->tipo, 3);
        EXPECT_FALSE(s->sendfile());
        ASSERT_FALSE(perguntador->textos().isEmpty());
        EXPECT_TRUE(perguntador->textos().last().contains(caso.motivo)) << perguntador->textos().last().toStdString();
        EXPECT_EQ(caso.servidor->pedidos().size(), caso.pedido ? 1 : 0);
        EXPECT_TRUE(abertos.isEmpty());
        // Removed on each pass so that the next pedir() cannot return this window again.
        delete s;
    }
}
