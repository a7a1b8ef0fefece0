// The slide presentations window, reached from the main window's entries "actionSlides" and
// "actionGerarSlides" with a study open: editing (list, new, slides, details, failed saves),
// the exchange files against golden files, the document exporter (the stand-in program,
// checked with pdftoppm), the picture series, the video (ffprobe) and the viewer phases.
#include "CaminhosTeste.h"
#include "EstudoNaJanela.h"
#include "support/LimiteTamanhoArquivo.h"
#include "support/LimiteTravamento.h"

#include "CAmbienteAtualizacao.h"
#include "CBuildPST.h"
#include "CFases.h"
#include "CImagemSlide.h"
#include "CProjeto.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "CSlide.h"
#include "CSlidePST.h"
#include "CfrmSlides.h"
#include "JanelasRelatorios.h"
#include "Ui_VUXQuilm.h"
#include "ui_CfrmSlides.h"

#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QStandardPaths>
#include <QTabWidget>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

CImagemSlide* detalhe(const char* titulo, int idRel, double x = 0, double y = 0, int w = 0, int h = 0, int pos = 0,
                      const char* caminho = "")
{
    auto* d = new CImagemSlide;
    d->titulo = titulo;
    d->idRel = idRel;
    d->x = x;
    d->y = y;
    d->w = w;
    d->h = h;
    d->posicaoTabela = pos;
    d->caminho = caminho;
    return d;
}

CSlide* slide(const char* titulo, QList<CImagemSlide*> detalhes)
{
    auto* s = new CSlide;
    s->titulo = titulo;
    *s->imagens = detalhes;
    return s;
}

bool gravar(const QString& nome, const QList<CSlide*>& slides)
{
    CSlidePST ap;
    for (CSlide* s : slides)
        ap.adicionar(s);
    return ap.salvar(nome);
}

void avaliacao(int id, const char* nome, int tipo, int vista = 0, int antes = 0, int depois = 0, int itens = 0)
{
    CRelatorios r;
    r.id = id;
    r.nome = nome;
    r.tipo = tipo;
    r.tipoImagem = vista;
    r.quadrosAntes = antes;
    r.quadrosDepois = depois;
    for (int i = 0; i < itens; ++i) {
        auto* item = new CRelatoriosDetalhe;
        item->fator = 9000 + i;   // no such factor: the row says "Erro"
        r.detalhes->append(item);
    }
    ASSERT_TRUE(CRelatoriosPST().salvarArquivo(QString("%1.rel").arg(id), r));
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + caminho.toUtf8() + ">");
}

QByteArray dourado(const char* nome, const QString& pasta)
{
    return ler(QStringLiteral(TAVUKO_SOURCE_DIR "/tests/reports/dados/") + nome).replace("@PASTA@", pasta.toUtf8());
}

// Pages of a PDF as pdftoppm renders them (-1 when it could not).
int paginas(const QString& pdf, const QString& pasta)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "12", "-png", pdf, pasta + "/pagina"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return QDir(pasta).entryList({"pagina*.png"}, QDir::Files).size();
}

// Waits for a file the document exporter writes (whole when it appears: it writes under
// another name and renames).
bool esperarArquivo(const QString& caminho, int ms = LIMITE_TRAVAMENTO_MS)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!QFileInfo::exists(caminho) && relogio.elapsed() < ms)
        QThread::msleep(50);
    return QFileInfo::exists(caminho);
}

QString ffprobe(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), QStringList{"-v", "error"} + argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

} // namespace

class Slides : public EstudoNaJanela
{
public:
    static void SetUpTestSuite()
    {
        registrarJanelasRelatorios();
        EstudoNaJanela::SetUpTestSuite();
        // The document exporter of the application folder is the stand-in.
        aplicacao = new QTemporaryDir();
        QFile::link(QStringLiteral(TAVUKO_EXPORTADOR_STANDIN), aplicacao->path() + "/VUXExportaDoc.exe");
        CAmbienteAtualizacao::definirPastaAplicacao(aplicacao->path());
    }
    static void TearDownTestSuite()
    {
        CAmbienteAtualizacao::definirPastaAplicacao(QString());
        delete aplicacao;
        EstudoNaJanela::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        QDir(p->caminhoDados("Slide")).removeRecursively();
        QDir(p->caminhoDados("Relatorios")).removeRecursively();
        QDir().mkpath(p->caminhoDados("Relatorios"));
        avaliacao(5, "Frontal", 1, 0);
        avaliacao(7, "Axial", 1, 3, 2, 2);
        avaliacao(12, "Medidas", 0, 0, 0, 0, 2);
        avaliacao(30, "Longa", 0, 0, 0, 0, 100);
        QFile::remove(args());
        QFile::remove(aplicacao->path() + "/VUXExportaDoc.exe.esperar");
    }
    void TearDown() override
    {
        for (CfrmSlides* j : janela->findChildren<CfrmSlides*>())
            delete j;
        EstudoNaJanela::TearDown();
    }
    static QString args() { return aplicacao->path() + "/VUXExportaDoc.exe.args"; }

    // Opens the sample series with a patient on record, as the generation entry needs.
    CControleExame* estudo()
    {
        CControleExame* c = abrirSerie("estudo", 16);
        if (c && c->projeto) {
            c->projeto->setPaciente("Ana Souza");
            c->projeto->dataAtend = "15/12/2026";
        }
        return c;
    }
    CfrmSlides* pelaAcao(const char* acao)
    {
        QAction* a = janela->findChild<QAction*>(acao);
        if (!a)
            return nullptr;
        a->trigger();
        auto janelas = janela->findChildren<CfrmSlides*>();
        return janelas.isEmpty() ? nullptr : janelas.last();
    }
    // The generation-only window with the presentation chosen in its list.
    CfrmSlides* gerando(const QString& apresentacao)
    {
        CfrmSlides* j = pelaAcao("actionGerarSlides");
        if (!j)
            return nullptr;
        const auto itens = j->ui->lstArqs->findItems(apresentacao, Qt::MatchExactly);
        if (itens.isEmpty())
            return nullptr;
        j->ui->lstArqs->setCurrentItem(itens.first());
        return j;
    }
    QStringList argumentos() const
    {
        return QString::fromUtf8(ler(args())).split('\n', Qt::SkipEmptyParts);
    }
    // The presentation of the golden files.
    static void consulta()
    {
        ASSERT_TRUE(gravar("Consulta",
                           {slide("Abertura & <vis\xc3\xa3o>",
                                  {detalhe("Vista \"3D\"", 5, 10.5, 20, 300, 200, 1),
                                   detalhe("Fator;;Status", 12, 0.333333333, 1234567, 200, 100, 2)}),
                            slide("Vazio", {}),
                            slide("Fim", {detalhe("", -1, -1.5), detalhe("Nota", 99, 0, 0, 0, 0, 3),
                                          detalhe("Foto", 0, 5, 6, 7, 8, 0, "fotos/a&b.jpg")})}));
    }

    static QTemporaryDir* aplicacao;
};

QTemporaryDir* Slides::aplicacao = nullptr;

TEST_F(Slides, ListaNovaApresentacaoEEdicaoPelaEntradaDoMenu)
{
    p->criarPasta(p->caminhoDados("Slide"));
    for (const char* nome : {"a", "temp", "Temp1", "TEMPLATE"})
        ASSERT_TRUE(gravar(nome, {}));
    CfrmSlides* j = pelaAcao("actionSlides");
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(j->ui->tabWidget->count(), 2);
    ASSERT_EQ(j->ui->lstArqs->count(), 1);
    EXPECT_EQ(j->ui->lstArqs->item(0)->text(), "a");
    EXPECT_EQ(j->ui->btnNovo->text(), "New");   // English form texts

    // "temp" in any case is refused; a cancelled name writes nothing; a name is written.
    perguntador->responder("TEMP");
    emit j->ui->btnNovo->pressed();
    EXPECT_TRUE(disse("Invalid name! Try another one."));
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("Slide/TEMP.sld")));
    perguntador->responder("");
    emit j->ui->btnNovo->pressed();
    EXPECT_EQ(j->ui->lstArqs->count(), 1);
    perguntador->responder("Caso 1");
    emit j->ui->btnNovo->pressed();
    ASSERT_EQ(j->ui->lstArqs->count(), 2);

    // Open it, add a slide (saved twice: written once) and a detail.
    QListWidgetItem* item = j->ui->lstArqs->findItems("Caso 1", Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    emit j->ui->lstArqs->itemDoubleClicked(item);
    EXPECT_EQ(j->ui->tabWidget->currentIndex(), 1);
    emit j->ui->btnSlideNovo->pressed();
    j->ui->txtSlideTitulo->setText("Cefalometria lateral");
    emit j->ui->btnSlideSalvar->pressed();
    emit j->ui->btnSlideSalvar->pressed();
    emit j->ui->btnImgNovo->pressed();
    j->ui->txtImgTitulo->setText("Perfil");
    // The placeholder, shown in the interface's language, is known by its id.
    ASSERT_GE(j->ui->cmbImgRelatorio->findData(-1), 0);
    EXPECT_EQ(j->ui->cmbImgRelatorio->itemText(j->ui->cmbImgRelatorio->findData(-1)),
              textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None")));
    j->ui->cmbImgRelatorio->setCurrentIndex(j->ui->cmbImgRelatorio->findData(-1));
    j->ui->cmbImgPosTab->setCurrentIndex(2);
    j->ui->txtImgX->setText("1.25");
    j->ui->txtImgW->setText("12.5");
    j->ui->txtImgH->setText("12.5");
    emit j->ui->btnImgSalvar->pressed();
    // A second detail without an evaluation chosen.
    emit j->ui->btnImgNovo->pressed();
    j->ui->cmbImgRelatorio->setCurrentIndex(-1);
    emit j->ui->btnImgSalvar->pressed();

    CSlidePST lida;
    ASSERT_TRUE(lida.abrir("Caso 1"));
    ASSERT_EQ(lida.slides->size(), 1);
    EXPECT_EQ(lida.slides->at(0)->titulo, "Cefalometria lateral");
    ASSERT_EQ(lida.slides->at(0)->imagens->size(), 2);
    const CImagemSlide* d = lida.slides->at(0)->imagens->at(0);
    EXPECT_EQ(d->titulo, "Perfil");
    EXPECT_EQ(d->idRel, -1);
    EXPECT_EQ(d->posicaoTabela, 2);
    EXPECT_DOUBLE_EQ(d->x, 1.25);
    EXPECT_EQ(d->w, 0);    // "12.5" does not read as an integer
    EXPECT_EQ(d->h, 12);   // read as a number and cut
    EXPECT_EQ(lida.slides->at(0)->imagens->at(1)->idRel, 0);
    EXPECT_EQ(j->ui->grdImagens->model()->rowCount(), 2);
    EXPECT_FALSE(textos().join(" ").contains("was not written"));

    // A save that fails says so: the presentation's file cannot be replaced.
    const QString arquivo = p->caminhoDados("Slide/Caso 1.sld");
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(QDir().mkpath(arquivo + "/bloqueio"));
    j->ui->txtSlideTitulo->setText("Outro");
    emit j->ui->btnSlideSalvar->pressed();
    EXPECT_TRUE(disse("The presentation \"Caso 1\" was not written")) << textos().join(" | ").toStdString();
    QDir(arquivo).removeRecursively();
}

// A presentation file that does not read whole is named when it is opened, its whole
// slides are shown and nothing more, and the save after an edit keeps the damaged file aside
// (byte for byte) before it writes the new one.
TEST_F(Slides, ApresentacaoDanificadaNomeadaEGuardadaAntesDeGravar)
{
    const struct
    {
        const char* nome;
        std::function<QByteArray(QByteArray)> danificar;
        int slidesInteiros;   // of the six, those before the damage
    } casos[] = {
        {"cut at 60 %", [](QByteArray b) { return b.left(b.size() * 6 / 10); }, 3},
        {"cut before its end", [](QByteArray b) { return b.left(b.size() - 3); }, 5},
        {"bytes after the last slide", [](QByteArray b) { return b + QByteArray("\x01\x02\x03", 3); }, 6},
        {"slide count too large", [](QByteArray b) { b[0] = char(0x40); b[1] = char(0x1f); return b; }, 0},
        {"empty file", [](QByteArray) { return QByteArray(); }, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QList<CSlide*> seis;
        for (int i = 1; i <= 6; ++i)
            seis << slide(QByteArray("Slide ") + QByteArray::number(i), {detalhe("Vista", 5, i, i, 10, 10)});
        ASSERT_TRUE(gravar("Aula", seis));
        const QString arquivo = p->caminhoDados("Slide/Aula.sld");
        const QByteArray danificado = caso.danificar(ler(arquivo));
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(danificado);
        }
        perguntador->perguntas.clear();
        CfrmSlides* j = pelaAcao("actionSlides");
        ASSERT_NE(j, nullptr);
        emit j->ui->lstArqs->itemDoubleClicked(j->ui->lstArqs->findItems("Aula", Qt::MatchExactly).value(0));
        ASSERT_TRUE(disse("The presentation \"Aula\" could not be read whole")) << textos().join(" | ").toStdString();
        EXPECT_EQ(j->ui->grdSlides->model()->rowCount(), caso.slidesInteiros);
        EXPECT_EQ(ler(arquivo), danificado);   // opening changes nothing

        // An edit and its save: the damaged file is kept aside first, and the user is told where.
        perguntador->perguntas.clear();
        emit j->ui->btnSlideNovo->pressed();
        j->ui->txtSlideTitulo->setText("Nova");
        emit j->ui->btnSlideSalvar->pressed();
        const QStringList guardados = QDir(p->caminhoDados("Slide")).entryList({"Aula.sld.damaged-*"}, QDir::Files);
        ASSERT_EQ(guardados.size(), 1);
        EXPECT_EQ(ler(p->caminhoDados("Slide/") + guardados.first()), danificado);
        EXPECT_TRUE(disse("The presentation \"Aula\" was saved. The file that was read damaged is kept as"))
            << textos().join(" | ").toStdString();
        CSlidePST lida;
        EXPECT_TRUE(lida.abrir("Aula")) << lida.problema.toStdString();
        EXPECT_EQ(lida.slides->size(), caso.slidesInteiros + 1);

        // A second save keeps nothing more aside.
        emit j->ui->btnSlideSalvar->pressed();
        EXPECT_EQ(QDir(p->caminhoDados("Slide")).entryList({"Aula.sld.damaged-*"}, QDir::Files).size(), 1);
        delete j;
        QDir(p->caminhoDados("Slide")).removeRecursively();
    }

    // A damaged presentation is not duplicated, nor made into a document, as if it were whole.
    ASSERT_TRUE(gravar("Curta", {slide("A", {}), slide("B", {})}));
    const QString curta = p->caminhoDados("Slide/Curta.sld");
    const QByteArray bytes = ler(curta);
    {
        QFile f(curta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.left(bytes.size() - 10));
    }
    perguntador->perguntas.clear();
    CfrmSlides* j = pelaAcao("actionSlides");
    ASSERT_NE(j, nullptr);
    j->ui->lstArqs->setCurrentItem(j->ui->lstArqs->findItems("Curta", Qt::MatchExactly).value(0));
    perguntador->responder("Copia");
    emit j->ui->btnDuplicar->pressed();
    EXPECT_TRUE(disse("The presentation \"Curta\" could not be read whole")) << textos().join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("Slide/Copia.sld")));
}

// A presentation saved on a full disk (no file may grow at all): the file stays byte for byte,
// the user is told it was not written and why (the system's cause), and no success is said.
TEST_F(Slides, ApresentacaoGravadaComODiscoCheioFicaComoEstavaEDizPorQue)
{
    ASSERT_TRUE(gravar("Aula", {slide("Um", {detalhe("Vista", 5, 1, 1, 10, 10)})}));
    const QString arquivo = p->caminhoDados("Slide/Aula.sld");
    const QByteArray antes = ler(arquivo);
    ASSERT_FALSE(antes.isEmpty());
    CfrmSlides* j = pelaAcao("actionSlides");
    ASSERT_NE(j, nullptr);
    emit j->ui->lstArqs->itemDoubleClicked(j->ui->lstArqs->findItems("Aula", Qt::MatchExactly).value(0));
    perguntador->perguntas.clear();
    emit j->ui->btnSlideNovo->pressed();
    j->ui->txtSlideTitulo->setText("Dois");
    {
        LimiteTamanhoArquivo discoCheio(0);
        emit j->ui->btnSlideSalvar->pressed();
    }
    EXPECT_EQ(ler(arquivo), antes);
    EXPECT_TRUE(disse("The presentation \"Aula\" was not written")) << textos().join(" | ").toStdString();
    EXPECT_TRUE(textos().join(' ').contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << textos().join(" | ").toStdString();
    EXPECT_EQ(QDir(p->caminhoDados("Slide")).entryList(QDir::Files | QDir::Hidden), QStringList({"Aula.sld"}));
}

TEST_F(Slides, MoverEExcluirSlidesPeloMenuDaGrade)
{
    ASSERT_TRUE(gravar("Ordem", {slide("A", {}), slide("B", {}), slide("C", {})}));
    CfrmSlides* j = pelaAcao("actionSlides");
    ASSERT_NE(j, nullptr);
    emit j->ui->lstArqs->itemDoubleClicked(j->ui->lstArqs->findItems("Ordem", Qt::MatchExactly).value(0));
    auto titulos = [] {
        CSlidePST lida;
        lida.abrir("Ordem");
        QStringList t;
        for (const CSlide* s : *lida.slides)
            t << QString::fromUtf8(s->titulo);
        return t.join("");
    };
    j->ui->grdSlides->setCurrentIndex(j->ui->grdSlides->model()->index(0, 0));
    j->setAcima();   // the first stays first, the file is written
    EXPECT_EQ(titulos(), "ABC");
    j->setAbaixo();
    EXPECT_EQ(titulos(), "BAC");
    j->ui->grdSlides->setCurrentIndex(j->ui->grdSlides->model()->index(2, 0));
    j->setAbaixo();
    EXPECT_EQ(titulos(), "BAC");
    // A new slide saved with the third row current goes before it.
    emit j->ui->btnSlideNovo->pressed();
    j->ui->txtSlideTitulo->setText("N");
    j->ui->grdSlides->setCurrentIndex(j->ui->grdSlides->model()->index(2, 0));
    emit j->ui->btnSlideSalvar->pressed();
    EXPECT_EQ(titulos(), "BANC");
    j->ui->grdSlides->setCurrentIndex(j->ui->grdSlides->model()->index(1, 0));
    j->excluirSlide();
    EXPECT_EQ(titulos(), "BNC");
}

TEST_F(Slides, GeracaoSemAbaDeEdicaoEDocumentoPdfComArquivosDourados)
{
    ASSERT_NE(estudo(), nullptr);
    consulta();
    CfrmSlides* j = gerando("Consulta");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->ui->tabWidget->count(), 1);
    EXPECT_FALSE(j->ui->btnNovo->isEnabled());
    EXPECT_FALSE(j->ui->btnDuplicar->isEnabled());
    CControleExame* c = janela->controleExame;
    const QString pasta = c->pastaProjeto;
    // The 3-D view is photographed as the user sees it.
    janela->show();
    QApplication::processEvents();

    j->ui->chkGerarJson->setChecked(true);
    j->ui->cmbTemplate->setCurrentText("VPC");
    emit j->ui->btnGerarPDF->pressed();

    EXPECT_EQ(ler(pasta + "/Relatorio.xml"), dourado("Relatorio.xml", pasta));
    EXPECT_EQ(ler(pasta + "/RelatorioIA.xml"), ler(pasta + "/Relatorio.xml"));
    EXPECT_EQ(argumentos(), QStringList({"pdf", c->pastaExame, "true", "VPC"}));
    // The pictures of the evaluations, from the 3-D view ("Nenhum" is -1).
    for (const char* f : {"/5.jpg", "/-1.jpg"})
        EXPECT_GT(QFileInfo(pasta + f).size(), 0) << f;
    EXPECT_TRUE(ler(p->caminhoDados("Slide/paci.xml")).contains("Ana Souza"));
    // The exporter's document: one page per slide.
    ASSERT_TRUE(esperarArquivo(pasta + "/Relatorio.pdf"));
    EXPECT_EQ(paginas(pasta + "/Relatorio.pdf", t.path()), 3);

    // "Imprimir" writes no copy for the AI; without pictures anew nothing is captured.
    QFile::remove(pasta + "/RelatorioIA.xml");
    QFile::remove(pasta + "/5.jpg");
    j->ui->chkGerarNovamente->setChecked(false);
    j->ui->chkAbrirArq->setChecked(false);
    emit j->ui->btnImprimir->pressed();
    EXPECT_FALSE(QFileInfo::exists(pasta + "/RelatorioIA.xml"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/5.jpg"));
    EXPECT_EQ(ler(pasta + "/Relatorio.xml"), dourado("Relatorio.xml", pasta));
    EXPECT_EQ(argumentos(), QStringList({"print", c->pastaExame, "false", "VPC"}));
}

// File › Create Presentation on a data folder without presentations: every output says what
// is missing instead of doing nothing.
TEST_F(Slides, GeracaoSemApresentacaoDizOQueFalta)
{
    ASSERT_NE(estudo(), nullptr);
    CfrmSlides* j = pelaAcao("actionGerarSlides");
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->ui->lstArqs->count(), 0);
    for (QPushButton* b : {j->ui->btnGerarPDF, j->ui->btnImprimir}) {
        perguntador->perguntas.clear();
        emit b->pressed();
        ASSERT_EQ(perguntador->perguntas.size(), 1) << b->objectName().toStdString();
        EXPECT_EQ(perguntador->perguntas[0].texto,
                  textoIdioma(QStringLiteral("Não há apresentações. Crie uma em Arquivo › Cadastros › Apresentações."),
                              QStringLiteral("There are no presentations yet. Make one in File › Registries › "
                                             "Presentations.")));
    }
    EXPECT_FALSE(QFileInfo::exists(args()));   // the exporter was not started
}

TEST_F(Slides, ApresentacaoPptComArquivosDouradosESerieDeImagens)
{
    ASSERT_NE(estudo(), nullptr);
    consulta();
    CfrmSlides* j = gerando("Consulta");
    ASSERT_NE(j, nullptr);
    CControleExame* c = janela->controleExame;
    const QString pasta = c->pastaProjeto;
    j->ui->chkGerarNovamente->setChecked(false);
    emit j->ui->btnGerarPPT->pressed();
    EXPECT_EQ(ler(pasta + "/Apresentacao.xml"), dourado("Apresentacao.xml", pasta));
    ASSERT_TRUE(esperarArquivo(pasta + "/Apresentacao.pdf"));
    EXPECT_EQ(argumentos(), QStringList({"ppt", c->pastaExame, "true", "DIR3I"}));
    EXPECT_EQ(paginas(pasta + "/Apresentacao.pdf", t.path()), 3);

    // The completed copy: full picture paths, user pictures as they were, long tables cut.
    ASSERT_TRUE(gravar("Serie", {slide("Axial", {detalhe("Corte", 7), detalhe("Longa;x", 30)}),
                                 slide("Fotos", {detalhe("Foto", 0, 0, 0, 0, 0, 0, "fotos/a.jpg")})}));
    CfrmSlides* k = gerando("Serie");
    ASSERT_NE(k, nullptr);
    QFile::remove(args());
    emit k->ui->btnGerarPPT->pressed();
    // Two slices before and two after the evaluation's axial slice.
    for (const char* f : {"7an0", "7an1", "7", "7dp1", "7dp2"})
        EXPECT_GT(QFileInfo(pasta + "/" + f + ".jpg").size(), 0) << f;
    EXPECT_EQ(QDir(pasta).entryList({"7*.jpg"}, QDir::Files).size(), 5);
    CSlidePST completa;
    ASSERT_TRUE(completa.lerArquivo(pasta + "/Apresentacao", false));
    ASSERT_EQ(completa.slides->size(), 2);
    EXPECT_EQ(completa.slides->at(0)->imagens->at(0)->caminho, (pasta + "/7.jpg").toUtf8());
    const QByteArray tabela = ler(pasta + "/Apresentacao.xml");
    EXPECT_TRUE(tabela.contains("<tabela>" + QByteArray("Erro;\n").repeated(100) + "</tabela>"));   // whole
    EXPECT_EQ(qstrlen(completa.slides->at(0)->imagens->at(1)->texto.constData()), 403u);            // cut
    EXPECT_EQ(completa.slides->at(1)->imagens->at(0)->caminho, "fotos/a.jpg");
    EXPECT_TRUE(esperarArquivo(args()));
}

TEST_F(Slides, EsperaPeloExportadorTerminaSemEncerraLo)
{
    ASSERT_NE(estudo(), nullptr);
    consulta();
    CfrmSlides* j = gerando("Consulta");
    ASSERT_NE(j, nullptr);
    const QString pdf = janela->controleExame->pastaProjeto + "/Relatorio.pdf";
    QFile::remove(pdf);
    j->ui->chkGerarNovamente->setChecked(false);
    // The exporter takes two seconds; the window waits a fraction of that.
    QFile marca(aplicacao->path() + "/VUXExportaDoc.exe.esperar");
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    j->esperaExportadorMs = 300;
    QElapsedTimer relogio;
    relogio.start();
    emit j->ui->btnVisualizar->pressed();
    EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Left running, it finishes its document.
    EXPECT_TRUE(esperarArquivo(pdf));
    EXPECT_EQ(argumentos().value(0), "preview");
}

// Save before a presentation is opened (it opens by a double click in the list) says so,
// and keeps what was typed; once the presentation is open the same button writes it.
TEST_F(Slides, SalvarAntesDeAbrirUmaApresentacaoDizQueFaltaAbrir)
{
    p->criarPasta(p->caminhoDados("Slide"));
    ASSERT_TRUE(gravar("Consulta", {}));
    CfrmSlides* j = pelaAcao("actionSlides");
    ASSERT_NE(j, nullptr);
    j->ui->tabWidget->setCurrentIndex(1);
    const QString aviso = textoIdioma(
        QStringLiteral("Abra uma apresentação antes de gravar: um duplo clique na lista de apresentações (ou Novo "
                       "para criar uma)."),
        QStringLiteral("Open a presentation before saving: double-click it in the list of presentations (or New to "
                       "make one)."));
    QTest::mouseClick(j->ui->btnSlideNovo, Qt::LeftButton);
    j->ui->txtSlideTitulo->setText("Cefalometria lateral");
    for (QPushButton* salvar : {j->ui->btnSlideSalvar, j->ui->btnImgSalvar}) {
        SCOPED_TRACE(salvar->objectName().toStdString());
        perguntador->perguntas.clear();
        QTest::mouseClick(salvar, Qt::LeftButton);
        ASSERT_EQ(perguntador->perguntas.size(), 1);
        EXPECT_EQ(perguntador->perguntas[0].texto, aviso);
        EXPECT_EQ(j->ui->txtSlideTitulo->text(), "Cefalometria lateral");
    }
    CSlidePST lida;
    ASSERT_TRUE(lida.abrir("Consulta"));
    EXPECT_TRUE(lida.slides->isEmpty());

    // Opened, the slide typed is saved.
    QListWidgetItem* item = j->ui->lstArqs->findItems("Consulta", Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    emit j->ui->lstArqs->itemDoubleClicked(item);
    QTest::mouseClick(j->ui->btnSlideNovo, Qt::LeftButton);
    j->ui->txtSlideTitulo->setText("Cefalometria lateral");
    perguntador->perguntas.clear();
    QTest::mouseClick(j->ui->btnSlideSalvar, Qt::LeftButton);
    EXPECT_FALSE(perguntador->textos().contains(aviso));
    CSlidePST gravada;
    ASSERT_TRUE(gravada.abrir("Consulta"));
    ASSERT_EQ(gravada.slides->size(), 1);
    EXPECT_EQ(gravada.slides->at(0)->titulo, "Cefalometria lateral");
}

// Make PDF: the exporter takes a while, so the progress box shows; the box that names the
// document written comes after the progress box is gone, never under it.
TEST_F(Slides, ArquivoGravadoDitoDepoisDeFecharOProgresso)
{
    ASSERT_NE(estudo(), nullptr);
    consulta();
    CfrmSlides* j = gerando("Consulta");
    ASSERT_NE(j, nullptr);
    j->ui->chkGerarNovamente->setChecked(false);
    j->ui->chkAbrirArq->setChecked(false);
    QFile marca(aplicacao->path() + "/VUXExportaDoc.exe.esperar");
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    struct VendoProgresso : FakePerguntador
    {
        QStringList ditos, sobProgresso;
        QMessageBox::StandardButton mensagem(QMessageBox::Icon i, QWidget* pai, const QString& titulo,
                                             const QString& texto, QMessageBox::StandardButtons b,
                                             QMessageBox::StandardButton padrao) override
        {
            ditos << texto;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                    sobProgresso << texto;
            return FakePerguntador::mensagem(i, pai, titulo, texto, b, padrao);
        }
    };
    VendoProgresso vendo;
    bool progressoVisto = false;
    QTimer olhar;
    QObject::connect(&olhar, &QTimer::timeout, [&] {
        for (QWidget* w : j->findChildren<QProgressDialog*>())
            progressoVisto = progressoVisto || w->isVisible();
    });
    olhar.start(50);
    QTest::mouseClick(j->ui->btnGerarPDF, Qt::LeftButton);
    olhar.stop();
    Perguntador::instalar(perguntador);
    EXPECT_TRUE(progressoVisto);
    const QString pdf = janela->controleExame->pastaProjeto + "/Relatorio.pdf";
    EXPECT_TRUE(vendo.ditos.contains("File written:\n" + QFileInfo(pdf).absoluteFilePath()))
        << vendo.ditos.join("|").toStdString();
    EXPECT_TRUE(vendo.sobProgresso.isEmpty()) << vendo.sobProgresso.join("|").toStdString();
}

TEST_F(Slides, VideoGravadoEOArquivoQueOSlideDeVideoNomeia)
{
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_NE(estudo(), nullptr);
    ASSERT_TRUE(gravar("Filme", {slide("V\xc3\xad" "deo", {detalhe("Giro", 5), detalhe("Tabela", 12)}),
                                 slide("video", {detalhe("Outro", 5)})}));
    janela->show();
    QApplication::processEvents();
    CfrmSlides* j = gerando("Filme");
    ASSERT_NE(j, nullptr);
    j->ui->chkGerarNovamente->setChecked(false);
    emit j->ui->btnGerarPPT->pressed();
    const QString pasta = janela->controleExame->pastaProjeto;
    const QByteArray xml = ler(pasta + "/Apresentacao.xml");
    const QString video = pasta + "/video.avi";
    EXPECT_TRUE(xml.contains("<caminho>" + video.toUtf8() + "</caminho>"));
    EXPECT_TRUE(xml.contains("<caminho>" + (pasta + "/5.jpg").toUtf8() + "</caminho>"));   // "video" is ordinary

    emit j->ui->btnGerarVideo->pressed();
    ASSERT_TRUE(QFileInfo::exists(video)) << textos().join(" | ").toStdString();
    EXPECT_EQ(ffprobe({"-count_frames", "-select_streams", "v:0", "-show_entries", "stream=nb_read_frames", "-of",
                       "csv=p=0", video}),
              "92");
    EXPECT_NEAR(ffprobe({"-show_entries", "format=duration", "-of", "csv=p=0", video}).toDouble(), 4.6, 0.05);
}

TEST_F(Slides, FasesDoViewerCarregamAAvaliacao)
{
    CControleExame* c = estudo();
    ASSERT_NE(c, nullptr);
    QList<CFases*>* fases = c->dadosProjeto->getFases();
    if (!buscarFase(*fases, 8999))
        janela->carregarFases();   // the dynamic report's root, as the report panel makes it
    CFases* raiz = buscarFase(*fases, 8999);
    ASSERT_NE(raiz, nullptr);
    ASSERT_TRUE(gravar("Viewer", {slide("Inicio", {detalhe("", 7), detalhe("Tabela", 12), detalhe("Lado", 5)}),
                                  slide("Meio", {detalhe("Tabela", 12), detalhe("", -1)}),
                                  slide("Fim", {detalhe("Perdida", 99)})}));
    const int antes = fases->size();
    CfrmSlides* j = gerando("Viewer");
    ASSERT_NE(j, nullptr);
    perguntador->perguntas.clear();
    emit j->ui->btnGerarViewer->pressed();

    ASSERT_EQ(fases->size(), antes + 4);
    struct Esperada
    {
        const char* nome;
        int tipo;
        int elemento;
    };
    const Esperada esperadas[] = {{"Viewer", -1, 0}, {"InicioAxial", 1, 7}, {"Lado", 1, 5}, {"Nenhum", 1, -1}};
    for (int i = 0; i < 4; ++i) {
        const CFases* f = fases->at(antes + i);
        EXPECT_EQ(f->getDescricao(), esperadas[i].nome) << i;
        EXPECT_EQ(f->pai, raiz) << i;
        if (esperadas[i].tipo >= 0) {
            EXPECT_EQ(f->tipoElemento, esperadas[i].tipo) << i;
            EXPECT_EQ(f->elemento, esperadas[i].elemento) << i;
        }
    }
    EXPECT_EQ(textos().count("Generated!"), 1) << textos().join(" | ").toStdString();
    EXPECT_FALSE(c->conjuntoCortes->emLote);
}
