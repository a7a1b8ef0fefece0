// The remote case manager through the real main window, against the local HTTPS server in
// the clinic server's and the cloud service's forms: the grid filled from the fixtures, the
// status changes of the selected rows, the sync stand-in's command lines, the upload, the
// DICOM import into a case, closing under a request, and the two ways it is opened.
#include "CaminhosTeste.h"
#include "JanelaInicioTeste.h"
#include "support/LimiteTravamento.h"

#include "SerieDicomTeste.h"

#include "CAmbienteAtualizacao.h"
#include "CContaNuvem.h"
#include "CFrmProcessos.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "Http.h"
#include "RegistroJanelas.h"
#include "ui_CFrmProcessos.h"
#include "ui_CfrmInicio.h"
#include "support/FixturasRemotas.h"
#include "support/TestHttpServer.h"

#include "support/QuandoModal.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace F = FixturasRemotas;

namespace
{
const QString kListaNuvem = "/nuvem/api/v1/Atendimento/PostListaProcesso";
const QString kSituacaoNuvem = "/nuvem/api/v1/Processo/PostAtualizaSituacao";

// Three cases of clinic 7: Ana (a local copy, never uploaded), Bia (local and uploaded),
// Caio (only on the server).
QList<F::Caso> tresCasos()
{
    F::Caso a;
    a.id = 501;
    a.seq = 123;
    a.clinica = 7;
    a.uid = "U-ANA";
    a.paciente = "Ana Silva";
    a.indicacao = "Dr. Rui";
    a.dataAtend = "2024-03-07T14:05:09.120";
    a.dataNasc = "1980-12-25T00:00:00";
    a.sexo = "F";
    a.nomeClinica = "Clinica Sul";
    a.exames = "Tomografia";
    a.etapas = {{"Triagem", "Rui Costa", "Fechado", 3}, {"Planejamento", "Eva Lima", "Aberto", 4}};
    F::Caso b = a;
    b.id = 502;
    b.seq = 124;
    b.uid = "U-BIA";
    b.paciente = "Bia Souza";
    b.uploadNulo = false;
    F::Caso c = a;
    c.id = 503;
    c.seq = 125;
    c.uid = "U-CAIO";
    c.paciente = "Caio Lima";
    c.uploadNulo = false;
    return {a, b, c};
}

QStringList linhasArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList r = QString::fromUtf8(f.readAll()).split('\n');
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}
} // namespace

class JanelaProcessos : public JanelaInicioTeste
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
        servidor = std::make_unique<TestHttpServer>(certificado, chave);
        CParametros* p = CParametros::getInstancia();
        pastas = std::make_unique<QTemporaryDir>();
        p->caminhoDicom = pastas->path() + "/DICOM";
        QDir().mkpath(p->caminhoDicom);
        p->formatoDataHora = "dd/MM/yyyy HH:mm:ss";
        p->gravarValor("hostNuvem", servidor->base() + "/nuvem", false);
        p->gravarValor("hostDados", "", false);
        p->gravarValor("ultimoProcesso", "", true);
        p->gravarValor("ultimaSituacao", "", true);
        QFile::remove(CContaNuvem::caminhoArquivo());
        qDeleteAll(*janela->build->getProcessos());
        janela->build->getProcessos()->clear();
        servidor->responder("/nuvem/api/v1/Clinica/PostListaAcesso", F::idNomes({{7, "Clinica Sul"}}));
        servidor->responder("/nuvem/api/v1/Processo/Lista/7/0", F::idNomes({{4, "Planejamento"}, {5, "Laudo"}}));
        servidor->responder("/api/mobile/Processos/listaprocessos/0", F::idNomes({{4, "Planejamento"}, {5, "Laudo"}}));
        servidor->responder(kListaNuvem, F::casos(tresCasos()));
        for (const char* etapa : {"-1", "4"})
            servidor->responder(QString("/api/mobile/AgendamentoAtendimento/ListaProcessosAtendimento/ana/s/0/%1/0/").arg(etapa),
                                F::casos(tresCasos()));
        servidor->responder(kSituacaoNuvem, "{}");
        TestHttpServer::Resposta ok;
        ok.corpo = "ok";
        servidor->padrao(ok);
    }
    void TearDown() override
    {
        for (CFrmProcessos* j : janela->findChildren<CFrmProcessos*>())
            delete j;
        janela->seqAtend = 0;
        janela->nomePaciente.clear();
        janela->indicacao.clear();
        definirTempoLimiteHttp(30000);
        CAmbienteAtualizacao::restaurar();
        servidor.reset();
        JanelaInicioTeste::TearDown();
    }

    // The account the windows start with ("Config" of the account file).
    void conta(const QString& app)
    {
        CContaNuvem c("Config");
        c.app = app;
        c.usuario = "ana";
        c.senha = "s";
        ASSERT_TRUE(c.salvar());
    }
    // The case manager as the main window's button opens it (no study: the list comes at once).
    CFrmProcessos* abrirPeloBotao()
    {
        auto* botao = janela->findChild<QAbstractButton*>("btnProcessos");
        EXPECT_NE(botao, nullptr);
        if (!botao)
            return nullptr;
        const auto antes = janela->findChildren<CFrmProcessos*>();
        botao->click();
        for (CFrmProcessos* j : janela->findChildren<CFrmProcessos*>())
            if (!antes.contains(j))
                return j;
        return nullptr;
    }
    void selecionar(CFrmProcessos* j, const QList<int>& linhas)
    {
        QTableWidget* g = j->ui->grdProcessos;
        g->clearSelection();
        for (int l : linhas)
            g->selectionModel()->select(g->model()->index(l, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList caminhos() const
    {
        QStringList r;
        for (const auto& pedido : servidor->pedidos())
            r << pedido.caminho;
        return r;
    }
    // The texts of the questions asked, the open dialog left out.
    static QStringList perguntas()
    {
        QStringList r;
        for (const auto& q : perguntador->perguntas)
            if (q.tipo != "arquivoAbrir")
                r << q.texto;
        return r;
    }
    QString pastaCasoAna() const { return pastas->path() + "/DICOM/7/000123/00"; }

    static inline QTemporaryDir* certificados = nullptr;
    static inline QString certificado, chave;
    std::unique_ptr<TestHttpServer> servidor;
    std::unique_ptr<QTemporaryDir> pastas;
};

TEST_F(JanelaProcessos, GradeDaNuvemComCoresDicasEPaginas)
{
    conta("TavuCloud");
    QDir().mkpath(pastaCasoAna());                                   // Ana: local, not uploaded
    QDir().mkpath(pastas->path() + "/DICOM/7/000124/00");           // Bia: local and uploaded
    CFrmProcessos* j = abrirPeloBotao();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(j->windowTitle(), "TavuCloud - Pacientes");
    EXPECT_EQ(j->ui->txtUsuario->text(), "ana");
    EXPECT_EQ(j->ui->cmbClinica->count(), 1);   // one clinic: no "Todos"
    EXPECT_EQ(j->ui->cmbClinica->currentData().toInt(), 7);
    EXPECT_EQ(j->ui->cmbProcessos->count(), 3);
    EXPECT_EQ(j->ui->cmbProcessos->currentText(), "Todos");
    EXPECT_EQ(j->ui->cmbSituacao->currentText(), "Em Aberto");
    EXPECT_EQ(j->ui->cmbSerieDicom->count(), 10);
    EXPECT_EQ(j->ui->cmbSerieDicom->itemData(9).toString(), "09");

    // The list body: page 0, the clinic, no step, the open status.
    const auto lista = servidor->pedidos(kListaNuvem);
    ASSERT_EQ(lista.size(), 1);
    const QJsonObject corpo = QJsonDocument::fromJson(lista.first().corpo).object();
    EXPECT_EQ(corpo.value("clinica").toInt(), 7);
    EXPECT_EQ(corpo.value("processo").toInt(), -1);
    EXPECT_EQ(corpo.value("tipo").toInt(), 0);
    EXPECT_EQ(corpo.value("email").toString(), "ana");

    QTableWidget* g = j->ui->grdProcessos;
    ASSERT_EQ(g->rowCount(), 3);
    ASSERT_EQ(g->columnCount(), 11);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Codigo");
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Paciente");
    const QStringList linha0 = {g->item(0, 0)->text(), g->item(0, 1)->text(), g->item(0, 3)->text(),
                                g->item(0, 4)->text(), g->item(0, 8)->text(), g->item(0, 9)->text()};
    EXPECT_EQ(linha0, (QStringList{"123", "Ana Silva", "07/03/2024 14:05:09", "25/12/1980", "Planejamento - Eva",
                                   "Triagem - Rui"}));
    EXPECT_EQ(g->item(0, 8)->toolTip(), "Triagem - Rui\r\nPlanejamento - Eva\r\n");
    EXPECT_EQ(j->getDataGrid(0, 0).toInt(), 123);
    EXPECT_EQ(j->getDataGrid(0, 1).toInt(), 501);
    EXPECT_EQ(j->getDataGrid(0, 3).toString(), "U-ANA");
    EXPECT_EQ(j->getDataGrid(0, 6).toString(), "7");
    EXPECT_EQ(j->getDataGrid(0, 8).toInt(), -1);
    EXPECT_EQ(g->item(0, 10), nullptr);
    // Where each case's files are.
    EXPECT_EQ(g->item(0, 1)->foreground().color(), QColor("yellow"));
    EXPECT_EQ(g->item(0, 1)->toolTip(), "Volume importado - Pendente de envio!");
    EXPECT_EQ(g->item(1, 1)->foreground().color(), QColor("white"));
    EXPECT_EQ(g->item(2, 1)->foreground().color(), QColor("orange"));
    EXPECT_EQ(g->item(2, 1)->toolTip(), "Disponivel no servidor, baixe o paciente");
    EXPECT_FALSE(j->ui->btnPageUp->isEnabled());
    EXPECT_FALSE(j->ui->btnPageDown->isEnabled());
    EXPECT_FALSE(j->ui->grdDetalhes->isVisible());
    EXPECT_FALSE(j->ui->btnBaixarProcesso->isEnabled());   // no step chosen

    if (const QByteArray pasta = qgetenv("TAVUKO_CAPTURA_PROCESSOS"); !pasta.isEmpty()) {
        j->resize(1100, 700);
        j->raise();
        esperar([] { return false; }, 600);
        QProcess::execute("sh", {"-c", QString("xwd -silent -id %1 > /tmp/processos.xwd && python3 /work/shots/xwd2png.py "
                                               "/tmp/processos.xwd %2/gerente-casos.png")
                                           .arg(j->winId())
                                           .arg(QString::fromLocal8Bit(pasta))});
    }

    // A full page (20 rows) lets the next page be asked for; the next page moves "pagina".
    QList<F::Caso> vinte;
    for (int i = 0; i < 20; ++i) {
        F::Caso c = tresCasos().first();
        c.seq = 1000 + i;
        vinte << c;
    }
    servidor->responder(kListaNuvem, F::casos(vinte));
    j->ui->btnLogin->click();
    EXPECT_EQ(g->rowCount(), 20);
    EXPECT_TRUE(j->ui->btnPageDown->isEnabled());
    servidor->limparPedidos();
    j->ui->btnPageDown->click();
    EXPECT_EQ(j->pagina, 1);
    EXPECT_EQ(QJsonDocument::fromJson(servidor->pedidos(kListaNuvem).first().corpo).object().value("pagina").toInt(), 1);
    EXPECT_TRUE(j->ui->btnPageUp->isEnabled());

    // A search that narrows the list to one case shows its steps; "Baixar" concludes one.
    servidor->responder(kListaNuvem, F::casos({tresCasos().first()}));
    j->ui->txtNomePac->setText("Ana");
    QTest::keyClick(j->ui->txtNomePac, Qt::Key_Return);
    EXPECT_EQ(j->pagina, 0);
    EXPECT_TRUE(j->ui->grdDetalhes->isVisible());
    QTableWidget* d = j->ui->grdDetalhes;
    ASSERT_EQ(d->rowCount(), 2);
    EXPECT_EQ(d->item(1, 2)->text(), "Eva Lima");
    servidor->limparPedidos();
    j->grdDetalhesCellClicked(0, 4);   // closed: nothing
    EXPECT_TRUE(servidor->pedidos(kSituacaoNuvem).isEmpty());
    j->grdDetalhesCellClicked(1, 4);
    ASSERT_EQ(servidor->pedidos(kSituacaoNuvem).size(), 1);
    const QJsonObject baixa = QJsonDocument::fromJson(servidor->pedidos(kSituacaoNuvem).first().corpo).object();
    EXPECT_EQ(baixa.value("uid").toString(), "U-ANA");
    EXPECT_EQ(baixa.value("processo").toInt(), 4);
    EXPECT_EQ(baixa.value("situacao").toInt(), 1);
    EXPECT_EQ(d->item(1, 3)->text(), "ok");
}

TEST_F(JanelaProcessos, TresLinhasTresPedidosDeSituacaoDepoisUmaLista)
{
    // The cloud with a step chosen, then a clinic server under "Todos".
    for (const QString& app : {QString("tavucloud"), servidor->base()}) {
        SCOPED_TRACE(app.toStdString());
        conta(app);
        CFrmProcessos* j = abrirPeloBotao();
        ASSERT_NE(j, nullptr);
        const bool nuvem = app == "tavucloud";
        if (nuvem)
            j->ui->cmbProcessos->setCurrentIndex(1);   // "Planejamento" (4): lists again, and is remembered
        else
            EXPECT_EQ(j->ui->cmbProcessos->currentText(), "Planejamento");
        ASSERT_EQ(j->ui->grdProcessos->rowCount(), 3);
        selecionar(j, {2, 0, 1});
        servidor->limparPedidos();

        // Answering No sends nothing.
        perguntador->responder(int(QMessageBox::No));
        j->ui->btnBaixarProcesso->setEnabled(true);
        j->ui->btnBaixarProcesso->click();
        EXPECT_TRUE(servidor->pedidos().isEmpty());

        perguntador->perguntas.clear();
        j->ui->btnBaixarProcesso->click();   // "Em Aberto": conclude
        ASSERT_EQ(perguntador->textos(), QStringList{"Marcar como concluído?"});
        const QStringList pedidos = caminhos();
        ASSERT_EQ(pedidos.size(), 4) << pedidos.join(" ").toStdString();
        QStringList alvos;
        for (const auto& pedido : servidor->pedidos().mid(0, 3)) {
            if (nuvem) {
                EXPECT_EQ(pedido.caminho, kSituacaoNuvem);
                const QJsonObject o = QJsonDocument::fromJson(pedido.corpo).object();
                EXPECT_EQ(o.value("processo").toInt(), 4);
                EXPECT_EQ(o.value("situacao").toInt(), 1);
                alvos << o.value("uid").toString();
            } else {
                alvos << pedido.caminho;
            }
        }
        const QDate d = QDate::currentDate();
        const QString baixa = "/api/mobile/AgendamentoAtendimento/BaixaPorLogin/ana/s/%1/4/1/"
                              + QString("%1-%2-%3").arg(d.month()).arg(d.day()).arg(d.year());
        // One request per row, in the order the rows were selected, then the page again.
        const QStringList esperados = nuvem ? QStringList{"U-CAIO", "U-ANA", "U-BIA"}
                                            : QStringList{baixa.arg(503), baixa.arg(501), baixa.arg(502)};
        EXPECT_EQ(alvos, esperados);
        EXPECT_EQ(pedidos.last(), nuvem ? kListaNuvem
                                        : "/api/mobile/AgendamentoAtendimento/ListaProcessosAtendimento/ana/s/0/4/0/");
        delete j;
    }
}

TEST_F(JanelaProcessos, SyncRecebeAsLinhasDeComandoDeCadaModo)
{
#ifndef TAVUKO_PROGRAMA_STANDIN
    GTEST_SKIP() << "no stand-in program";
#else
    QTemporaryDir aplicacao;
    QDir().mkpath(aplicacao.path() + "/Sync");
    const QString programa = aplicacao.path() + "/Sync/ZarnelSync.exe";
    const QString registro = programa + ".args";
    CAmbienteAtualizacao::definirPastaAplicacao(aplicacao.path());
    CParametros* p = CParametros::getInstancia();

    // Without the tool nothing starts, the user is told and no status changes.
    conta("tavucloud");
    CFrmProcessos* j = abrirPeloBotao();
    ASSERT_NE(j, nullptr);
    selecionar(j, {0});
    servidor->limparPedidos();
    perguntador->perguntas.clear();
    j->ui->btnEnviar->click();
    ASSERT_EQ(perguntador->textos().size(), 1);
    EXPECT_TRUE(perguntador->textos().first().startsWith("A ferramenta de sincronização não está instalada"));
    EXPECT_TRUE(servidor->pedidos().isEmpty());
    ASSERT_TRUE(QFile::copy(TAVUKO_PROGRAMA_STANDIN, programa));

    CFrmProcessos::exibidorMenu() = [&](QMenu* m, const QPoint&) {
        for (QAction* a : m->actions())
            if (a->text() == "Sincronizar com servidor")
                a->trigger();
    };
    struct Modo
    {
        QString app;
        std::function<void(CFrmProcessos*)> acao;
        QStringList argumentos;
        QStringList situacoes;   // status requests that followed (cloud: uid/situacao; clinic: the path's situation)
    };
    const QString pasta = p->caminhoDicom + "/7/000123/02";
    const auto botao = [](const char* nome) {
        return [nome](CFrmProcessos* j) { j->findChild<QAbstractButton*>(nome)->click(); };
    };
    const auto menuSync = [](CFrmProcessos* j) { j->contextMenuProcessos(QPoint(5, 5)); };
    const QList<Modo> modos = {
        {"tavucloud", botao("btnReceber"), {pasta, "receber", "7", "123", "U-ANA", "02", "dfx"}, {"U-ANA/2"}},
        {"tavucloud", botao("btnEnviar"), {pasta, "enviar", "7", "123", "U-ANA", "02", "dfx"}, {"U-ANA/1"}},
        {"TavuCloud", menuSync, {"", "", "7", "123", "U-ANA", "02", "dfx"}, {}},
        {servidor->base(), botao("btnReceber"), {"123", "download"}, {"2"}},
        {servidor->base(), botao("btnEnviar"), {"123", "upload"}, {"1"}},
        {servidor->base(), menuSync, {"123", "so"}, {}},
    };
    for (const Modo& m : modos) {
        SCOPED_TRACE(m.argumentos.join(",").toStdString());
        delete j;
        conta(m.app);
        j = abrirPeloBotao();
        ASSERT_NE(j, nullptr);
        j->ui->cmbSerieDicom->setCurrentIndex(2);
        selecionar(j, {0});
        QFile::remove(registro);
        servidor->limparPedidos();
        m.acao(j);
        ASSERT_TRUE(esperar([&] { return linhasArquivo(registro).size() == m.argumentos.size(); }, LIMITE_TRAVAMENTO_MS))
            << linhasArquivo(registro).join("|").toStdString();
        EXPECT_EQ(linhasArquivo(registro), m.argumentos);
        QStringList situacoes;
        for (const auto& pedido : servidor->pedidos()) {
            if (pedido.caminho == kSituacaoNuvem) {
                const QJsonObject o = QJsonDocument::fromJson(pedido.corpo).object();
                situacoes << QString("%1/%2").arg(o.value("uid").toString()).arg(o.value("situacao").toInt());
            } else if (pedido.caminho.contains("BaixaPorLogin")) {
                situacoes << pedido.caminho.section('/', -2, -2);
            }
        }
        EXPECT_EQ(situacoes, m.situacoes);
    }
    // With the automatic box on but the status filter at "Concluídos", a cloud upload changes no status.
    delete j;
    conta("tavucloud");
    j = abrirPeloBotao();
    j->ui->cmbSituacao->setCurrentIndex(2);
    selecionar(j, {0});
    QFile::remove(registro);
    servidor->limparPedidos();
    j->ui->btnEnviar->click();
    ASSERT_TRUE(esperar([&] { return linhasArquivo(registro).size() == 7; }, LIMITE_TRAVAMENTO_MS));
    EXPECT_TRUE(servidor->pedidos(kSituacaoNuvem).isEmpty());
    CFrmProcessos::exibidorMenu() = [](QMenu* m, const QPoint& pt) { m->exec(pt); };

    // The start window's clinic users of kind "F" get their files through the tool, which the
    // window waits for: the attendance number alone.
    CfrmInicio* inicio = JanelaInicioTeste::inicio();
    ASSERT_NE(inicio, nullptr);
    inicio->ui->txtApp->setText(servidor->base());
    inicio->tipoUsuario = "F";
    QListWidgetItem tile("Ana");
    tile.setData(Qt::StatusTipRole, "123;U-ANA;7");
    QFile::remove(registro);
    servidor->limparPedidos();
    inicio->selecionaWeb(&tile);
    EXPECT_EQ(linhasArquivo(registro), QStringList{"123"});
    EXPECT_TRUE(servidor->pedidos().isEmpty());   // no download besides
#endif
}

TEST_F(JanelaProcessos, ImportaDicomParaOCasoComDatasDoRegistro)
{
    // The grid shows the dates in the American form; the record keeps "dd/MM/yyyy".
    CParametros* p = CParametros::getInstancia();
    p->formatoDataHora = "MMM/dd/yyyy HH:mm:ss";
    p->gravarValor("NaoFechar", "S", false);
    p->gravarValor("MostraCompactar", "N", false);
    // The photo dialog of a new study is not part of this.
    registrarJanela("frmImagens", {});
    QTemporaryDir origem;
    SerieDicomTeste s;
    s.colunas = 12;
    s.linhas = 12;
    s.fatias = 6;
    s.paciente = "SILVA^ANA";
    const QStringList arquivos = s.escrever(origem.path() + "/serie");
    ASSERT_FALSE(arquivos.isEmpty());

    // The import's routine "Importa Dicom" waits for the user: it is answered as one would,
    // the first volume at level 0, "Gerar Volumes", then closed.
    int rotinas = 0;
    const auto responderRotina = [&rotinas](QWidget* modal) {
        ++rotinas;
        if (auto* combo = modal->findChild<QComboBox*>("cmbVolume1"))
            combo->setCurrentIndex(1);
        if (auto* gerar = modal->findChild<QAbstractButton*>("btnGerarVolumes"))
            gerar->click();
        modal->close();
        return true;
    };
    const auto achaRotina = []() -> QWidget* {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->objectName() == "rotina" ? modal : nullptr;
    };

    conta("tavucloud");
    CFrmProcessos* j = abrirPeloBotao();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->ui->grdProcessos->item(0, 3)->text(), "Mar/07/2024 14:05:09");
    selecionar(j, {0});
    perguntador->perguntas.clear();
    perguntador->responder(0);                // "Importar DICOM"
    perguntador->responder(arquivos.first()); // the open dialog
    {
        // The watcher stays armed until the import's call has returned.
        const VigiaModal vigia(responderRotina, achaRotina, __FILE__, __LINE__);
        j->ui->btnImportarDicom->click();
    }
    CControleExame* exame = janela->controleExame;
    ASSERT_NE(exame, nullptr);
    EXPECT_FALSE(j->isVisible());   // closed by the opening
    const QString caso = pastaCasoAna();
    EXPECT_EQ(exame->pastaProjeto, caso);
    EXPECT_FALSE(exame->modificado);   // saved there
    EXPECT_EQ(janela->windowTitle(), QApplication::applicationName() + " - " + caso);
    EXPECT_EQ(janela->build->getRecentes()->at(0), caso);
    // The case folder holds the saved study and the volume the routine wrote.
    EXPECT_EQ(rotinas, 1);
    EXPECT_TRUE(QFileInfo::exists(caso + "/paciente.cef"));
    EXPECT_TRUE(QFileInfo::exists(caso + "/volume-0.dfx"));
    CProjeto lido;
    EXPECT_EQ(CProjetoPST().lerProjeto(caso + "/paciente.cef", false, lido), QString());
    EXPECT_EQ(lido.seqAtend, 123);
    EXPECT_EQ(lido.paciente, QByteArray("Ana Silva"));
    EXPECT_EQ(lido.indicacao, QByteArray("Dr. Rui"));
    EXPECT_EQ(lido.sexo, 'F');
    EXPECT_EQ(lido.dataAtend, QByteArray("07/03/2024"));
    EXPECT_EQ(lido.dataNasc, QByteArray("25/12/1980"));
    EXPECT_EQ(lido.idclinica, QByteArray("7"));
    EXPECT_EQ(lido.uuid, QByteArray("U-ANA"));
    EXPECT_EQ(lido.idRaca, 1);
    EXPECT_EQ(lido.getDataAtendFormatada("dd/MM/yyyy"), "07/03/2024");
    // Same patient: no question besides the import choice.
    EXPECT_EQ(perguntas(), QStringList{"DICOM não encontrado!"}) << perguntas().join("|").toStdString();

    // The case's volume is there now: the import button opens it.
    liberarEstudo(janela);
    {
        const VigiaModal vigia(responderRotina, achaRotina, __FILE__, __LINE__);
        j->ui->btnImportarDicom->click();
    }
    ASSERT_NE(janela->controleExame, nullptr);
    EXPECT_EQ(QFileInfo(janela->controleExame->pastaProjeto).canonicalFilePath(), QFileInfo(caso).canonicalFilePath());
    EXPECT_EQ(janela->controleExame->projeto->seqAtend, 123);
    liberarEstudo(janela);

    // Another patient's series: the names and ids side by side, and No leaves the study where it is.
    s.paciente = "SOUZA^JOSE";
    s.idPaciente = "P-77";
    const QStringList outro = s.escrever(origem.path() + "/outro");
    delete j;
    j = abrirPeloBotao();
    selecionar(j, {2});   // Caio, no local copy
    perguntador->perguntas.clear();
    perguntador->responder(0);
    perguntador->responder(outro.first());
    perguntador->responder(int(QMessageBox::No));
    {
        const VigiaModal vigia(responderRotina, achaRotina, __FILE__, __LINE__);
        j->ui->btnImportarDicom->click();
    }
    ASSERT_NE(janela->controleExame, nullptr);
    const QStringList textos = perguntas();
    ASSERT_EQ(textos.size(), 2) << textos.join("|").toStdString();
    EXPECT_EQ(textos[1], "O estudo DICOM parece ser de outro paciente:\n\nCaso:\tCaio Lima\tAtendimento 125\n"
                         "DICOM:\tJOSE SOUZA\tID P-77\n\nImportar este estudo para o caso mesmo assim?");
    EXPECT_EQ(janela->controleExame->pastaProjeto, origem.path() + "/outro_imagens");
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDicom + "/7/000125"));
    EXPECT_EQ(janela->controleExame->projeto->seqAtend, 0);
    registrarJanelasPacientes();
    p->formatoDataHora = "dd/MM/yyyy HH:mm:ss";
}

TEST_F(JanelaProcessos, AbertaPeloBotaoDaJanelaPrincipalEPeloDaJanelaInicio)
{
    conta("tavucloud");
    // A study with unsaved changes: told, nothing opens.
    abrirEstudo()->modificado = true;
    perguntador->perguntas.clear();
    janela->findChild<QAbstractButton*>("btnProcessos")->click();
    EXPECT_TRUE(janela->findChildren<CFrmProcessos*>().isEmpty());
    EXPECT_EQ(perguntador->textos(), QStringList{"Salve antes de enviar para o TavuCloud server!"});
    fecharEstudo();

    // The start window's "Visualizar Processos": the case manager over the main window, nothing
    // listed yet, and the start window gone.
    CfrmInicio* inicio = JanelaInicioTeste::inicio();
    ASSERT_NE(inicio, nullptr);
    servidor->limparPedidos();
    inicio->ui->btnProcessos->click();
    const auto janelas = janela->findChildren<CFrmProcessos*>();
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_TRUE(janelas.first()->isVisible());
    EXPECT_EQ(janelas.first()->janela, janela);
    EXPECT_FALSE(inicio->isVisible());
    EXPECT_TRUE(servidor->pedidos().isEmpty());
    EXPECT_EQ(janelas.first()->ui->grdProcessos->rowCount(), 0);
}

TEST_F(JanelaProcessos, FecharDuranteUmPedidoTerminaJaEFechaDepois)
{
    conta("tavucloud");
    CFrmProcessos* j = abrirPeloBotao();
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->ui->grdProcessos->rowCount(), 3);
    TestHttpServer::Resposta mudo;
    mudo.silencio = true;
    servidor->responder(kListaNuvem, mudo);
    definirTempoLimiteHttp(20000);
    QPointer<CFrmProcessos> vivo(j);
    QTimer::singleShot(300, j, [j] { j->close(); });
    QElapsedTimer relogio;
    relogio.start();
    j->ui->btnLogin->click();
    EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
    ASSERT_TRUE(vivo);
    EXPECT_TRUE(esperar([j] { return !j->isVisible(); }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(j->ui->grdProcessos->rowCount(), 3);   // the cancelled list changed nothing

    // A server that never answers ends at the time-out.
    definirTempoLimiteHttp(600);
    j->show();
    relogio.restart();
    j->ui->btnLogin->click();
    EXPECT_GE(relogio.elapsed(), 550);
    EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_EQ(j->ui->grdProcessos->rowCount(), 3);
}

TEST_F(JanelaProcessos, EnvioDeArquivoVerificadoEFalhaDita)
{
    conta("tavucloud");
    CFrmProcessos* j = abrirPeloBotao();
    ASSERT_NE(j, nullptr);
    QTemporaryDir t;
    QString ausente = t.path() + "/nao-existe.dfx";
    QString arquivo = t.path() + "/volume.dfx";
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo do volume");
    }
    const QString caminho = "/nuvem/api/v1/Storage/Upload/U-ANA/00/dfx";
    servidor->limparPedidos();
    perguntador->perguntas.clear();
    // A file that cannot be read: told, nothing sent.
    EXPECT_FALSE(j->sendfile("U-ANA", "00", "dfx", {&ausente}));
    EXPECT_TRUE(servidor->pedidos().isEmpty());
    ASSERT_EQ(perguntador->textos().size(), 1);
    EXPECT_TRUE(perguntador->textos().first().startsWith("O arquivo não foi enviado:\n" + ausente));

    // A readable file goes as the second part, named "version.txt".
    servidor->responder(caminho, "ok");
    perguntador->perguntas.clear();
    EXPECT_TRUE(j->sendfile("U-ANA", "00", "dfx", {&arquivo}));
    EXPECT_TRUE(perguntador->textos().isEmpty());
    ASSERT_EQ(servidor->pedidos(caminho).size(), 1);
    const TestHttpServer::Pedido pedido = servidor->pedidos(caminho).first();
    EXPECT_EQ(pedido.metodo, "POST");
    EXPECT_TRUE(pedido.cabecalhos.value("content-type").startsWith("multipart/form-data"));
    const QByteArray corpo = pedido.corpo;
    const int uid = corpo.indexOf("Content-Disposition: form-data; uid=\"5c0d9e31-7a26-4f80-b3d4-19e6a0c27f5b\";numDicom=\"00\"; pasta=\"dfw\"");
    const int arqs = corpo.indexOf("\r\n\r\narqs\r\n");
    const int segunda = corpo.indexOf("Content-Disposition: form-data; name=\"file\"; filename=\"version.txt\"");
    const int conteudo = corpo.indexOf("\r\n\r\nconteudo do volume\r\n");
    EXPECT_TRUE(uid >= 0 && uid < arqs && arqs < segunda && segunda < conteudo) << corpo.toStdString();

    // The service refusing it is told too.
    servidor->responder(caminho, "erro", 500);
    perguntador->perguntas.clear();
    EXPECT_FALSE(j->sendfile("U-ANA", "00", "dfx", {&arquivo}));
    ASSERT_EQ(perguntador->textos().size(), 1);
    EXPECT_TRUE(perguntador->textos().first().contains("HTTP 500")) << perguntador->textos().first().toStdString();
}

TEST_F(JanelaProcessos, DuploCliqueNaClinicaAbreOVolumeOuPreparaAPasta)
{
    conta(servidor->base());
    CFrmProcessos* j = abrirPeloBotao();
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->ui->grdProcessos->rowCount(), 3);
    CParametros* p = CParametros::getInstancia();
    const QModelIndex ana = j->ui->grdProcessos->model()->index(0, 2);

    // No numbered folder yet: it is made with its series 00, which the file browser shows.
    j->selecionaWeb(ana);
    const QString numerada = p->caminhoDicom + "/000/000123";
    EXPECT_TRUE(QFileInfo(numerada + "/00").isDir());
    EXPECT_EQ(enderecos, QList<QUrl>{QUrl::fromLocalFile(numerada + "/00")});
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(janela->seqAtend, 123);
    EXPECT_EQ(janela->nomePaciente, "Ana Silva");
    EXPECT_EQ(janela->indicacao, "Dr. Rui");

    // A series folder without a volume: the DICOM dialog starts in it.
    perguntador->perguntas.clear();
    j->selecionaWeb(ana);
    EXPECT_EQ(p->pastaDicom, numerada + "/00");
    EXPECT_FALSE(j->isVisible());
    ASSERT_FALSE(perguntador->perguntas.isEmpty());
    EXPECT_EQ(perguntador->perguntas.last().tipo, "arquivoAbrir");

    // The first volume below the patient's folder is opened; one lying in the folder itself is not.
    for (const QString& v : {numerada + "/volume.dvux", numerada + "/00/a/volume.dvux"}) {
        QDir().mkpath(QFileInfo(v).path());
        QFile f(v);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a volume");
    }
    j->show();
    j->selecionaWeb(ana);
    EXPECT_EQ(janela->ultimoCaminhoAberto, numerada + "/00/a/volume.dvux");
    EXPECT_FALSE(j->isVisible());
}

TEST_F(JanelaProcessos, ModoEnviarProcuraOCasoDoEstudoAberto)
{
    conta("tavucloud");
    CParametros* p = CParametros::getInstancia();
    p->gravarValor("ultimaSituacao", "2", true);
    CControleExame* estudo = abrirEstudo();
    estudo->projeto->seqAtend = 124;
    estudo->projeto->idclinica = "7";
    for (int ultimo : {0, 125}) {
        SCOPED_TRACE(ultimo);
        // The case opened last from the case manager wins over the study's own number.
        janela->seqAtend = ultimo;
        servidor->limparPedidos();
        CFrmProcessos* j = abrirPeloBotao();
        ASSERT_NE(j, nullptr);
        const QString numero = ultimo ? "125" : "124";
        EXPECT_EQ(j->ui->txtNomePac->text(), numero);
        EXPECT_EQ(j->ui->cmbClinica->currentData().toInt(), 7);
        EXPECT_EQ(j->ui->cmbSituacao->currentText(), "Concluídos");
        const auto lista = servidor->pedidos(kListaNuvem);
        ASSERT_EQ(lista.size(), 1);
        const QJsonObject corpo = QJsonDocument::fromJson(lista.first().corpo).object();
        EXPECT_EQ(corpo.value("nomePaciente").toString(), numero);
        EXPECT_EQ(corpo.value("tipo").toInt(), 1);
        EXPECT_EQ(corpo.value("pagina").toInt(), 0);
        EXPECT_EQ(j->ui->grdProcessos->currentRow(), 0);
        EXPECT_EQ(j->ui->grdProcessos->currentColumn(), 0);
        delete j;
    }
    fecharEstudo();
}

TEST_F(JanelaProcessos, SemServidorOuSemCasoCadaBotaoDizPorque)
{
    // Offline: no cloud host. The start window's cloud "Ok" and the case manager's Search
    // say that the list could not be fetched; Send, Receive and Import with no case say what
    // to do first.
    conta("tavucloud");
    CParametros::getInstancia()->gravarValor("hostNuvem", "", false);
    CfrmInicio* inicio = JanelaInicioTeste::inicio();
    ASSERT_NE(inicio, nullptr);
    // The start window may be one an earlier test left with another app name typed in.
    inicio->ui->txtApp->setText("tavucloud");
    perguntador->perguntas.clear();
    inicio->ui->btnLogin->click();
    ASSERT_FALSE(perguntas().isEmpty());
    EXPECT_TRUE(perguntas().last().startsWith("A lista não pôde ser obtida")) << perguntas().join('|').toStdString();

    CFrmProcessos* j = abrirPeloBotao();
    ASSERT_NE(j, nullptr);
    perguntador->perguntas.clear();
    j->ui->btnLogin->click();
    ASSERT_FALSE(perguntas().isEmpty());
    EXPECT_TRUE(perguntas().last().startsWith("A lista não pôde ser obtida")) << perguntas().join('|').toStdString();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(j->ui->btnEnviar), static_cast<QAbstractButton*>(j->ui->btnReceber),
                               static_cast<QAbstractButton*>(j->ui->btnImportarDicom)}) {
        perguntador->perguntas.clear();
        b->click();
        ASSERT_EQ(perguntas().size(), 1) << b->objectName().toStdString();
        EXPECT_TRUE(perguntas().first().contains("use Pesquisar")) << perguntas().first().toStdString();
    }

    // With cases listed but none picked: pick one first.
    CParametros::getInstancia()->gravarValor("hostNuvem", servidor->base() + "/nuvem", false);
    j->ui->btnLogin->click();
    ASSERT_EQ(j->ui->grdProcessos->rowCount(), 3);
    j->ui->grdProcessos->clearSelection();
    perguntador->perguntas.clear();
    j->ui->btnImportarDicom->click();
    EXPECT_EQ(perguntas(), QStringList{"Selecione um caso na lista primeiro."});
}
