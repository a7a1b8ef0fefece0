// The report program and the document exporter of this platform: report pages become PDF
// files from the main window's report buttons, the slide documents are written from the
// exchange files, and a recording that cannot start gives its controls back. The main
// window starts the real programs built with Tavuko.
#include "CaminhosTeste.h"
#include "EstudoNaJanela.h"

#include "AnalisesPadrao.h"
#include "CBuildPST.h"
#include "CCalculoCefalometrico.h"
#include "CDesenho.h"
#include "CListaDesenhos.h"
#include "CfrmPaciente.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVUXDesenhos.h"
#include "JanelasPacientes.h"
#include "ui_CfrmPaciente.h"
#include "CImpressao.h"
#include "CImpressaoPST.h"
#include "CProjeto.h"
#include "DadosIniciais.h"
#include "PaginaRelatorio.h"
#include "ProgramaRelatorio.h"
#include "Ui_VUXQuilm.h"
#include "support/CapturaJanela.h"

#include <QAction>
#include <QImage>
#include <QListWidget>
#include <QRegularExpression>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QStandardPaths>

#include <cmath>

namespace
{

QString executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page of a PDF at 40 dots per inch.
QImage primeiraPagina(const QString& pdf, const QString& pasta)
{
    executar(QStringLiteral("pdftoppm"), {"-r", "40", "-f", "1", "-l", "1", "-png", pdf, pasta + "/pagina"});
    for (const QString& nome : QDir(pasta).entryList({"pagina*.png"}))
        return QImage(pasta + "/" + nome);
    return QImage();
}

struct Cores
{
    double branco = 0;   // share of nearly white pixels
    double escuro = 0;   // share of dark pixels
};

Cores contar(const QImage& imagem, const QRect& area = QRect())
{
    const QRect r = area.isNull() ? imagem.rect() : area.intersected(imagem.rect());
    Cores c;
    if (r.isEmpty())
        return c;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int v = qGray(imagem.pixel(x, y));
            if (v > 240)
                c.branco += 1;
            else if (v < 100)
                c.escuro += 1;
        }
    const double n = double(r.width()) * r.height();
    c.branco /= n;
    c.escuro /= n;
    return c;
}

} // namespace

class ProgramaRelatorio_ : public EstudoNaJanela
{
protected:
    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        QDir(p->caminhoDados("Impressao")).removeRecursively();
        VUXQuilm::programaRelatorio() = QStringLiteral(TAVUKO_PROGRAMA_RELATORIO);
        abertos.clear();
        VUXQuilm::abrirEndereco() = [this](const QUrl& u) { abertos << u; };
    }
    void TearDown() override
    {
        VUXQuilm::abrirEndereco() = [](const QUrl&) {};
        VUXQuilm::programaRelatorio().clear();
        QDir(p->caminhoDados("Impressao")).removeRecursively();
        EstudoNaJanela::TearDown();
    }
    CControleExame* estudo()
    {
        CControleExame* c = abrirSerie("estudo", 16);
        if (c && c->projeto) {
            c->projeto->setPaciente("Ana Souza");
            c->projeto->dataAtend = "15/12/2026";
            c->projeto->dataNasc = "07/03/1980";
        }
        return c;
    }
    // Clicks a row of the plan tree as the user does.
    void clicarLinha(const QString& texto)
    {
        QTreeWidget* arvore = janela->ui->tvwTemplates;
        // The tab that holds the plan tree, clicked as the user does.
        QTabWidget* abas = janela->ui->tabWidget;
        const int aba = abas->indexOf(janela->ui->tabPan);
        ASSERT_GE(aba, 0);
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(aba).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
        ASSERT_TRUE(arvore->isVisible()) << "tab " << aba << " current " << abas->currentIndex();
        const auto achadas = arvore->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(achadas.isEmpty()) << texto.toStdString();
        arvore->expandAll();
        arvore->scrollToItem(achadas.last());
        QApplication::processEvents();
        const QRect r = arvore->visualItemRect(achadas.last());
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
        ASSERT_EQ(arvore->currentItem(), achadas.last())
            << "rect " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " viewport "
            << arvore->viewport()->width() << "x" << arvore->viewport()->height() << " item at "
            << (arvore->itemAt(QPoint(r.left() + 40, r.center().y())) ? 1 : 0);
    }
    QList<QUrl> abertos;
};

TEST_F(ProgramaRelatorio_, BotaoPdfDaPaginaPadraoGravaPdfBrancoComTextoEImagens)
{
    ASSERT_TRUE(DadosIniciais::gravarPaginasPadrao(p->pastaDados));
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    janela->show();
    janela->carregarFases();
    // The default page is named in the interface's language of the set-up.
    clicarLinha(textoIdioma("Relatorio", "Report"));
    ASSERT_TRUE(janela->ui->btnPDF->isVisibleTo(janela));
    QTest::mousePress(janela->ui->btnPDF, Qt::LeftButton);
    QTest::mouseRelease(janela->ui->btnPDF, Qt::LeftButton);
    const QString pdf = c->pastaProjeto + "/" + textoIdioma("Relatorio", "Report") + ".pdf";
    ASSERT_TRUE(QTest::qWaitFor([&] { return disse("File written"); }, 60000)) << textos().join("|").toStdString();
    EXPECT_TRUE(textos().last().contains(pdf)) << textos().last().toStdString();
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    // The PDF is opened and joins the gallery.
    EXPECT_EQ(abertos.value(0), QUrl::fromLocalFile(pdf));
    EXPECT_FALSE(janela->ui->lstGaleria->findItems(QFileInfo(pdf).fileName(), Qt::MatchExactly).isEmpty());

    // The text of the page with the patient's data in place of the keys.
    const QString texto = executar("pdftotext", {pdf, "-"});
    EXPECT_TRUE(texto.contains("Tomography report")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Patient: Ana Souza")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Birth date: 07/03/1980")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("=Nome"));

    // A white sheet with the text and the pictures of the views on it.
    QTemporaryDir imagens;
    const QImage pagina = primeiraPagina(pdf, imagens.path());
    ASSERT_FALSE(pagina.isNull());
    const Cores todo = contar(pagina);
    EXPECT_GT(todo.branco, 0.5);
    EXPECT_GT(todo.escuro, 0.01);
    for (const char* vista : {"Relatorio3d.jpg", "RelatorioCoronal.jpg", "RelatorioSagital.jpg", "RelatorioAxial.jpg"})
        EXPECT_TRUE(QFileInfo(c->pastaProjeto + "/" + vista).size() > 0) << vista;
    // The 3-D picture's box (48..744 × 260..660 of 792 × 1120 page units) is not blank.
    const double sx = pagina.width() / 792.0, sy = pagina.height() / 1120.0;
    const Cores caixa3d = contar(pagina, QRect(int(60 * sx), int(270 * sy), int(670 * sx), int(380 * sy)));
    EXPECT_LT(caixa3d.branco, 0.9);
    if (!qEnvironmentVariableIsEmpty("TAVUKO_FOTOS")) {
        const QString pasta = qEnvironmentVariable("TAVUKO_FOTOS");
        QFile::copy(pdf, pasta + "/relatorio-padrao.pdf");
        janela->grab().save(pasta + "/janela-relatorio.png");
    }
    janela->hide();
}

// A patient whose name the Latin-1 record cannot hold and whose birth date is not known:
// File > Print... asks for the study's date through the patient form, which shows and keeps
// the whole name; the report page then carries the whole name, and Steiner's factors the
// statuses of its ranges for every age.
TEST_F(ProgramaRelatorio_, NomeInteiroEStatusSemDataDeNascimentoNoPdf)
{
    registrarJanelasPacientes();
    ASSERT_TRUE(DadosIniciais::gravarPaginasPadrao(p->pastaDados));
    for (const char* pasta : {"FatoresNormalidade", "Relatorios", "Pontos", "Fatores", "Paciente"})
        QDir(p->caminhoDados(QLatin1String(pasta))).removeRecursively();
    QFile::remove(p->caminhoDados("AnalisesPadrao.txt"));
    ASSERT_TRUE(AnalisesPadrao::semear(p->pastaDados));
    delete janela->build;
    janela->build = new CBuildPST();
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    const QString nome = QString::fromUtf8("Łukasz Zółć 山田 Γιώργος محمد");
    c->projeto->setPaciente(nome);
    c->projeto->dataAtend.clear();
    c->projeto->dataNasc.clear();
    c->projeto->sexo = 'M';
    c->projeto->aparelho = "unit";
    p->criarPasta(p->caminhoDados("Filtros"));
    QFile ini(p->caminhoDados("Filtros/unit.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    // Steiner's landmarks: SNA normal, SNB below, ANB above (as its ranges for every age say).
    c->calculoCefalometrico()->temCortes = [] { return true; };
    auto marcar = [&](int id, double x, double y, double z) {
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = id;
        d->setPontoInicial(x, y, z);
        c->pontosMarcados->adicionar(d);
    };
    const double rad = M_PI / 180.0;
    marcar(101, 0, 0, 0);
    marcar(102, 70, 0, 0);
    marcar(103, 70 - 50 * std::cos(82 * rad), 50 * std::sin(82 * rad), 0);
    marcar(104, 70 - 60 * std::cos(76 * rad), 60 * std::sin(76 * rad), 0);

    // File > Print...: the study lacks its date, so the patient form comes first.
    VUXQuilm::programaRelatorio() = QStandardPaths::findExecutable("true");
    janela->findChild<QAction*>("actionImprimir")->trigger();
    CfrmPaciente* form = nullptr;
    for (CfrmPaciente* f : janela->findChildren<CfrmPaciente*>())
        if (f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->form()->txtNome->text(), nome);
    form->form()->dateDataAtend->setDate(QDate(2026, 12, 15));
    // The slice panes' patient lines show for a while after the study opens: here a minute
    // has passed, as it has when the user comes to the form.
    ASSERT_NE(c->conjuntoCortes, nullptr);
    QList<CVUXDesenhos*> sobreposicoes;
    for (int codigo : {1, 2, 3})
        if (CCorte2d* corte = c->conjuntoCortes->getCorte(codigo))
            if (CVUXDesenhos* d = corte->getDesenhos()) {
                delete d->inicioDadosPaciente;
                d->inicioDadosPaciente = new QDateTime(QDateTime::currentDateTime().addSecs(-60));
                sobreposicoes << d;
            }
    ASSERT_FALSE(sobreposicoes.isEmpty());
    perguntador->perguntas.clear();
    // The user goes on past the warning that the record keeps some letters as "?" (the
    // box's default is No).
    perguntador->responder(QMessageBox::Yes);
    QTest::mouseClick(form->form()->btnSalvar, Qt::LeftButton);
    // The new patient data are shown in the panes again (from their next paint).
    for (CVUXDesenhos* d : sobreposicoes)
        EXPECT_TRUE(!d->inicioDadosPaciente || d->inicioDadosPaciente->msecsTo(QDateTime::currentDateTime()) < 15000);
    EXPECT_FALSE(textos().join("|").contains("Put ")) << textos().join("|").toStdString();
    EXPECT_EQ(c->projeto->nomePaciente(), nome);
    EXPECT_TRUE(c->projeto->dataNasc.isEmpty());

    // The report page made by the report program.
    VUXQuilm::programaRelatorio() = QStringLiteral(TAVUKO_PROGRAMA_RELATORIO);
    janela->show();
    janela->carregarFases();
    clicarLinha(textoIdioma("Relatorio", "Report"));
    perguntador->perguntas.clear();
    QTest::mousePress(janela->ui->btnPDF, Qt::LeftButton);
    QTest::mouseRelease(janela->ui->btnPDF, Qt::LeftButton);
    const QString pdf = c->pastaProjeto + "/" + textoIdioma("Relatorio", "Report") + ".pdf";
    ASSERT_TRUE(QTest::qWaitFor([&] { return disse("File written"); }, 60000)) << textos().join("|").toStdString();
    // The text as a reader sees it: Arabic comes out of the PDF in its shaped (presentation)
    // forms between direction marks, which compatibility normalisation takes back.
    QString texto = executar("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
    texto.remove(QRegularExpression(QStringLiteral("[\u202a-\u202e]")));
    EXPECT_TRUE(texto.contains("Patient: " + nome)) << texto.toStdString();
    const QStringList linhas = texto.split('\n');
    auto linhaDe = [&](const QString& fator) {
        for (const QString& l : linhas)
            if (l.trimmed().startsWith(fator + " "))
                return l.simplified();
        return QString();
    };
    // The statuses of Steiner's ranges, in the interface's language (English here).
    EXPECT_TRUE(linhaDe("SNA").endsWith(" Normal")) << linhaDe("SNA").toStdString();
    EXPECT_TRUE(linhaDe("SNB").endsWith(" Below normal")) << linhaDe("SNB").toStdString();
    EXPECT_TRUE(linhaDe("ANB").endsWith(" Above normal")) << linhaDe("ANB").toStdString();
    EXPECT_FALSE(texto.contains("Age unknown"));
    EXPECT_FALSE(texto.contains("Outside the normal values"));
    if (!qEnvironmentVariableIsEmpty("TAVUKO_FOTOS"))
        QFile::copy(pdf, qEnvironmentVariable("TAVUKO_FOTOS") + "/relatorio-nome-inteiro.pdf");
    janela->hide();
    for (CfrmPaciente* f : janela->findChildren<CfrmPaciente*>())
        delete f;
    for (const char* pasta : {"FatoresNormalidade", "Relatorios", "Pontos", "Fatores", "Paciente", "Filtros"})
        QDir(p->caminhoDados(QLatin1String(pasta))).removeRecursively();
    QFile::remove(p->caminhoDados("AnalisesPadrao.txt"));
}

TEST_F(ProgramaRelatorio_, GravacaoQueNaoComecaDevolveOBotaoEAEntrada)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    // No ffmpeg on the report program's path: the recording cannot start.
    const QByteArray caminho = qgetenv("PATH");
    qputenv("PATH", "/nao-existe");
    perguntador->responder(QMessageBox::Yes);
    janela->ui->btnScreenRecord->setChecked(false);
    QTest::mousePress(janela->ui->btnScreenRecord, Qt::LeftButton);
    QTest::mouseRelease(janela->ui->btnScreenRecord, Qt::LeftButton);
    qputenv("PATH", caminho);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disse("The report program failed"); }, 30000)) << textos().join("|").toStdString();
    EXPECT_TRUE(janela->ui->actionIniciar->isEnabled());
    EXPECT_FALSE(janela->ui->actionPararTela->isEnabled());
    EXPECT_FALSE(janela->ui->btnScreenRecord->isChecked());
}

TEST_F(ProgramaRelatorio_, GravacaoDaTelaTodaViraFilmeNaPastaDoEstudo)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    perguntador->responder(QMessageBox::Yes);
    janela->ui->btnScreenRecord->setChecked(false);
    QTest::mousePress(janela->ui->btnScreenRecord, Qt::LeftButton);
    QTest::mouseRelease(janela->ui->btnScreenRecord, Qt::LeftButton);
    EXPECT_TRUE(janela->ui->btnScreenRecord->isChecked());
    // Stopped once the film is under way: the encoder's file beside the film has taken
    // frames and goes on taking them.
    const auto tamanhoEmGravacao = [&] {
        const QFileInfoList emCurso = QDir(c->pastaProjeto).entryInfoList({"*.mp4.tavuko-*"}, QDir::Files);
        return emCurso.isEmpty() ? qint64(-1) : emCurso.first().size();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return tamanhoEmGravacao() > 0; }, 60000)) << "the recording did not start";
    const qint64 primeiro = tamanhoEmGravacao();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tamanhoEmGravacao() > primeiro; }, 60000)) << "no frame after the first";
    QTest::mousePress(janela->ui->btnScreenRecord, Qt::LeftButton);
    QTest::mouseRelease(janela->ui->btnScreenRecord, Qt::LeftButton);
    EXPECT_FALSE(janela->ui->btnScreenRecord->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return disse("File written"); }, 180000)) << textos().join("|").toStdString();
    const QStringList filmes = QDir(c->pastaProjeto).entryList({"*.mp4"});
    ASSERT_EQ(filmes.size(), 1);
    const QString filme = c->pastaProjeto + "/" + filmes.first();
    EXPECT_GT(QFileInfo(filme).size(), 0);
    // What was recorded: a film of the whole screen (its even size), several frames, each
    // lasting one frame of the chosen rate.
    const auto sonda = [&](const QStringList& pedido) {
        QProcess processo;
        processo.start("ffprobe", QStringList{"-v", "error", "-select_streams", "v:0", "-of", "csv=p=0"} + pedido
                                      + QStringList{filme});
        return processo.waitForFinished(60000) ? QString::fromLatin1(processo.readAllStandardOutput()).trimmed()
                                               : QString();
    };
    const QSize tela = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(sonda({"-show_entries", "stream=width,height"}),
              QStringLiteral("%1,%2").arg(tela.width() & ~1).arg(tela.height() & ~1));
    const int quadros = sonda({"-count_frames", "-show_entries", "stream=nb_read_frames"}).toInt();
    EXPECT_GE(quadros, 2);
    const double duracao = sonda({"-show_entries", "stream=duration"}).toDouble();
    EXPECT_NEAR(duracao, double(quadros) / p->frameVideo, 1.5 / p->frameVideo) << quadros << " frames";
}

// The exporter's documents from the exchange files the slide window writes (the files of
// the slide tests' golden forms).
TEST(ExportadorDocumentos, RelatorioEApresentacaoViramPdfComTitulosTabelasEImagens)
{
    QTemporaryDir t;
    const QString estudo = t.path() + "/estudo";
    const QString projeto = estudo + "_imagens";
    QDir().mkpath(estudo);
    QDir().mkpath(projeto);
    QImage figura(300, 200, QImage::Format_RGB32);
    figura.fill(QColor(20, 40, 160));
    ASSERT_TRUE(figura.save(projeto + "/5.jpg"));
    auto gravar = [](const QString& caminho, const QByteArray& bytes) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Values are written unescaped, one per line, CR LF.
    gravar(projeto + "/Relatorio.xml",
           QByteArray("<?xml version='1.0' standalone='yes'?>\r\n<paciente>\r\n<slide>\r\n<titulo>\r\nAbertura & <visao>\r\n</titulo>\r\n"
                      "<imagem>\r\n<titulo>\r\nVista 3D\r\n</titulo>\r\n<caminho>\r\n")
               + projeto.toUtf8()
               + "/5.jpg\r\n</caminho>\r\n<tabela>\r\n</tabela>\r\n</imagem>\r\n"
                 "<imagem>\r\n<titulo>\r\nFatores\r\n</titulo>\r\n<caminho>\r\n</caminho>\r\n<tabela>\r\nSNA;83 graus;Normal\r\nSNB;77 graus;Abaixo\r\n</tabela>\r\n</imagem>\r\n"
                 "</slide>\r\n</paciente>\r\n");
    QStringList saida;
    QString erro;
    ASSERT_EQ(ProgramaRelatorio::executarExportador({"pdf", estudo, "false", "DIR3I"}, &saida, &erro), 0) << erro.toStdString();
    ASSERT_EQ(saida, QStringList({"arquivo\t" + projeto + "/Relatorio.pdf"}));
    const QString texto = executar("pdftotext", {"-layout", projeto + "/Relatorio.pdf", "-"});
    for (const char* parte : {"Abertura & <visao>", "Vista 3D", "Fatores", "SNA", "83 graus", "Abaixo"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
    QTemporaryDir imagens;
    const QImage pagina = primeiraPagina(projeto + "/Relatorio.pdf", imagens.path());
    ASSERT_FALSE(pagina.isNull());
    EXPECT_GT(contar(pagina).branco, 0.5);
    EXPECT_GT(contar(pagina).escuro, 0.02);   // the blue picture and the text

    // The presentation: landscape pages from "Apresentacao.xml".
    gravar(projeto + "/Apresentacao.xml",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Apresentacao>\n <Slide>\n  <titulo>Caso &amp; plano</titulo>\n"
           "  <ImagemSlides>\n   <ImagemSlide>\n    <titulo>Frontal</titulo>\n    <caminho>"
               + projeto.toUtf8()
               + "/5.jpg</caminho>\n    <tabela></tabela>\n    <x>0</x><y>0</y><w>300</w><h>200</h>\n"
                 "    <posicaoTabela>0</posicaoTabela><idRel>5</idRel>\n   </ImagemSlide>\n  </ImagemSlides>\n </Slide>\n"
                 " <Slide>\n  <titulo>Vazio</titulo>\n  <ImagemSlides/>\n </Slide>\n</Apresentacao>\n");
    saida.clear();
    ASSERT_EQ(ProgramaRelatorio::executarExportador({"ppt", estudo, "false", "OR3D"}, &saida, &erro), 0) << erro.toStdString();
    ASSERT_EQ(saida, QStringList({"arquivo\t" + projeto + "/Apresentacao.pdf"}));
    const QString info = executar("pdfinfo", {projeto + "/Apresentacao.pdf"});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
    EXPECT_TRUE(info.contains("landscape") || info.contains("842 x 595")) << info.toStdString();
    EXPECT_TRUE(executar("pdftotext", {projeto + "/Apresentacao.pdf", "-"}).contains("Caso & plano"));

    // Nothing to export is a failure with its reason, and no file.
    QFile::remove(projeto + "/Relatorio.xml");
    QFile::remove(projeto + "/Relatorio.pdf");
    saida.clear();
    EXPECT_NE(ProgramaRelatorio::executarExportador({"pdf", estudo, "false", "DIR3I"}, &saida, &erro), 0);
    EXPECT_TRUE(erro.contains("Relatorio.xml"));
    EXPECT_FALSE(QFileInfo::exists(projeto + "/Relatorio.pdf"));
}

// The slide window's factor rows ("name;value;R,G,B;normal;variation;status"): the PDF
// shows the name, value, normal value, variation and status as text and the status colour
// as a swatch of that colour, never the colour's numbers.
TEST(ExportadorDocumentos, LinhaDeFatorMostraACorDoStatusENaoSeuTexto)
{
    QTemporaryDir t;
    const QString estudo = t.path() + "/estudo", projeto = estudo + "_imagens";
    ASSERT_TRUE(QDir().mkpath(estudo) && QDir().mkpath(projeto));
    QFile f(projeto + "/Relatorio.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version='1.0' standalone='yes'?>\r\n<paciente>\r\n<slide>\r\n<titulo>\r\nMedidas\r\n</titulo>\r\n"
            "<imagem>\r\n<titulo>\r\nFatores\r\n</titulo>\r\n<caminho>\r\n</caminho>\r\n<tabela>\r\n"
            "SNA;88.5 graus;200,0,0;82 graus;2 graus;Aumentado\r\n"
            "SNB;80 graus;0,160,0;80 graus;2 graus;Normal\r\n"
            "ANB;Nao calculado; ; \r\n"
            "</tabela>\r\n</imagem>\r\n</slide>\r\n</paciente>\r\n");
    f.close();
    QStringList saida;
    QString erro;
    ASSERT_EQ(ProgramaRelatorio::executarExportador({"pdf", estudo, "false", "DIR3I"}, &saida, &erro), 0) << erro.toStdString();
    const QString texto = executar("pdftotext", {"-layout", projeto + "/Relatorio.pdf", "-"});
    for (const char* parte : {"SNA", "88.5 graus", "82 graus", "Aumentado", "SNB", "Normal", "Nao calculado"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
    for (const char* cor : {"200,0,0", "0,160,0"})
        EXPECT_FALSE(texto.contains(cor)) << texto.toStdString();
    // The normal value stands in the third column, under no colour text.
    const QString linhaSna = texto.split('\n').filter("SNA").value(0);
    EXPECT_LT(linhaSna.indexOf("82 graus"), linhaSna.indexOf("Aumentado")) << linhaSna.toStdString();
    // The swatches: red and green ink on the page.
    QTemporaryDir imagens;
    const QImage pagina = primeiraPagina(projeto + "/Relatorio.pdf", imagens.path());
    ASSERT_FALSE(pagina.isNull());
    int vermelhos = 0, verdes = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            vermelhos += c.red() > 150 && c.green() < 60 && c.blue() < 60;
            verdes += c.green() > 110 && c.red() < 60 && c.blue() < 60;
        }
    EXPECT_GT(vermelhos, 4);
    EXPECT_GT(verdes, 4);
}

// The page painter draws on white paper: a page with no items exports a white PDF page.
TEST(PaginaRelatorioPapel, PaginaVaziaEBranca)
{
    QTemporaryDir t;
    CImpressao pagina;
    pagina.largura = 198;
    pagina.altura = 280;
    ASSERT_TRUE(PaginaRelatorio::exportarJpg(&pagina, t.path() + "/p.png"));
    const QImage imagem(t.path() + "/p.png");
    ASSERT_FALSE(imagem.isNull());
    EXPECT_GT(contar(imagem).branco, 0.99);
}
