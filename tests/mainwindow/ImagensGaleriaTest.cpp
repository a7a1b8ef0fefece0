// Pictures of an open study through the real main window: the time-stamped pane picture,
// the gallery's order, refresh, print, drag and delete, the capture of every visible pane
// joined into one picture, and how the joined picture is laid out for each pane layout.
#include "EstudoNaJanela.h"

#include "ArrastarSoltar.h"
#include "CFormBuilder.h"
#include "CfrmFiltro2d.h"
#include "MenusContexto.h"
#include "Relogio.h"
#include "Ui_VUXQuilm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

void escreverFigura(const QString& caminho, int largura, int altura, QColor cor)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QImage figura(largura, altura, QImage::Format_RGB32);
    figura.fill(cor);
    ASSERT_TRUE(figura.save(caminho, nullptr, 100));
}

void escreverPdf(const QString& caminho)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n%%EOF\n");
}

QStringList caminhosDaGaleria(QListWidget* lista)
{
    QStringList caminhos;
    for (int i = 0; i < lista->count(); ++i)
        caminhos << lista->item(i)->data(Qt::StatusTipRole).toString();
    return caminhos;
}

bool corProxima(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 && qAbs(qBlue(a) - b.blue()) < 40;
}

class ImagensGaleria : public EstudoNaJanela
{
protected:
    void TearDown() override
    {
        Relogio::fixar(QDateTime());
        janela->ui->lstGaleria->clear();
        janela->ui->lstGaleria->setEnabled(false);
        EstudoNaJanela::TearDown();
    }
};

TEST_F(ImagensGaleria, FiguraComHoraFixaEOrdemImpressaoArrasteEExclusaoDaGaleria)
{
    janela->show();
    CControleExame* e = abrirSerie("G");
    ASSERT_NE(e, nullptr);
    const QString pasta = e->pastaProjeto;
    escreverFigura(pasta + "/b.jpg", 40, 30, Qt::red);
    escreverFigura(pasta + "/a.jpg", 40, 30, Qt::green);
    escreverPdf(pasta + "/laudo.pdf");
    escreverFigura(pasta + "/foto_nada.jpg", 40, 30, Qt::blue);
    escreverFigura(pasta + "/rep/r.jpg", 40, 30, Qt::blue);
    escreverPdf(pasta + "/rep/r.pdf");
    EXPECT_FALSE(janela->ui->lstGaleria->isEnabled());

    Relogio::fixar(QDateTime(QDate(2021, 3, 5), QTime(14, 22, 33)));
    // The coronal pane's context menu saves its picture into the gallery.
    const auto exibidor = exibidorMenuContexto();
    exibidorMenuContexto() = [](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("btnCoroSalvar"))
                a->trigger();
    };
    janela->contextMenuVTK(1);
    exibidorMenuContexto() = exibidor;
    const QString coro = pasta + "/05-03-2021 142233_Coro.jpg";
    ASSERT_TRUE(QFileInfo::exists(coro)) << QDir(pasta).entryList().join(",").toStdString();

    // Saving loaded the gallery: "rep" first, pictures before documents, no "nada.jpg".
    QListWidget* galeria = janela->ui->lstGaleria;
    EXPECT_TRUE(galeria->isEnabled());
    const QStringList esperado = {pasta + "/rep/r.jpg", pasta + "/rep/r.pdf", coro, pasta + "/a.jpg",
                                  pasta + "/b.jpg",     pasta + "/laudo.pdf"};
    EXPECT_EQ(caminhosDaGaleria(galeria), esperado);
    EXPECT_EQ(galeria->item(2)->toolTip(), coro);
    EXPECT_EQ(galeria->item(2)->foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(galeria->item(5)->icon().isNull());

    // A loaded gallery is not loaded again by the page; "Atualizar" reloads it.
    escreverFigura(pasta + "/c.jpg", 40, 30, Qt::red);
    janela->ui->tabWidget->setCurrentWidget(janela->ui->tab_2);
    EXPECT_EQ(galeria->count(), 6);
    janela->atualizarGaleria();
    EXPECT_EQ(galeria->count(), 7);

    // Print and drag carry the captured picture.
    galeria->clearSelection();
    galeria->item(2)->setSelected(true);
    QSize impresso;
    VUXQuilm::imprimirFigura() = [&impresso](const QPixmap& figura, QWidget*) { impresso = figura.size(); };
    QAction imprimir;
    imprimir.setObjectName("pImprimir");
    QObject::connect(&imprimir, SIGNAL(triggered()), janela, SLOT(imagemGaleria()));
    imprimir.trigger();
    EXPECT_EQ(impresso, QImage(coro).size());
    EXPECT_FALSE(impresso.isEmpty());
    EXPECT_EQ(caminhoItemArrastado(galeria), coro);

    // Double click opens the picture in the picture viewer.
    janela->galeriaItemClique(galeria->item(2));

    // "Excluir" takes the selected pictures out of the list and off the disk.
    galeria->clearSelection();
    galeria->item(3)->setSelected(true);
    galeria->item(4)->setSelected(true);
    janela->excluirImagem();
    EXPECT_FALSE(QFileInfo::exists(pasta + "/a.jpg"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/b.jpg"));
    EXPECT_EQ(galeria->count(), 5);
    EXPECT_FALSE(caminhosDaGaleria(galeria).contains(pasta + "/a.jpg"));
}

TEST_F(ImagensGaleria, CapturarTodasJuntaOsPaineisVisiveisEDevolveAEspessura)
{
    janela->show();
    CControleExame* e = abrirSerie("J", 24);
    ASSERT_NE(e, nullptr);
    // The opening made the four-view start picture of the study, of the panes as drawn: each
    // slice quadrant shows the study, not a pane captured before it was drawn.
    const QImage inicio(e->pastaProjeto + "/inicio.png");
    EXPECT_EQ(inicio.size(), QSize(200, 200));
    for (const QPoint canto : {QPoint(100, 0), QPoint(0, 100), QPoint(100, 100)}) {
        int claros = 0;
        for (int y = canto.y() + 2; y < canto.y() + 98; ++y)
            for (int x = canto.x() + 2; x < canto.x() + 98; ++x)
                claros += qGray(inicio.pixel(x, y)) > 60;
        EXPECT_GT(claros, 96 * 96 / 50) << canto.x() << "," << canto.y();
    }
    CParametros* p = CParametros::getInstancia();
    const double linha = p->espLinha;
    p->espLinha = 1.7;
    perguntador->perguntas.clear();
    emit janela->ui->btnCapturarTodas->pressed();

    const QString junta = e->pastaProjeto + "/capW_1.jpg";
    ASSERT_TRUE(QFileInfo::exists(junta)) << textos().join(" | ").toStdString();
    EXPECT_FALSE(QImage(junta).isNull());
    // A fractional thickness comes back as its whole part.
    EXPECT_DOUBLE_EQ(p->espLinha, 1.0);
    // The single pane pictures went into the joined one.
    for (CFormBuilder* j : {janela->janela3d, janela->janelaAxial, janela->janelaSagital, janela->janelaCoronal})
        if (!j->ultimaCaptura.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(j->ultimaCaptura)) << j->ultimaCaptura.toStdString();
    EXPECT_TRUE(caminhosDaGaleria(janela->ui->lstGaleria).contains(junta));

    emit janela->ui->btnCapturarTodas->pressed();
    EXPECT_TRUE(QFileInfo::exists(e->pastaProjeto + "/capW_2.jpg"));
    p->espLinha = linha;
}

TEST_F(ImagensGaleria, FiguraJuntaPoeALinhaDeBaixoDentroDaTelaEmCadaDisposicao)
{
    janela->show();
    CControleExame* e = abrirSerie("L");
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(janela->ui->wid3d->isVisible());
    const QString origem = t.path() + "/paineis";
    const QColor corA(Qt::red), corAxi(Qt::green), corSag(Qt::blue), corCor(Qt::yellow);
    struct Painel
    {
        CFormBuilder* janela;
        QString arquivo;
        QSize tamanho;
        QColor cor;
    };
    const QList<Painel> paineis = {{janela->janela3d, origem + "/a.jpg", {100, 80}, corA},
                                   {janela->janelaAxial, origem + "/axi.jpg", {60, 50}, corAxi},
                                   {janela->janelaSagital, origem + "/sag.jpg", {70, 40}, corSag},
                                   {janela->janelaCoronal, origem + "/cor.jpg", {50, 60}, corCor}};
    auto preparar = [&] {
        for (const Painel& pn : paineis) {
            escreverFigura(pn.arquivo, pn.tamanho.width(), pn.tamanho.height(), pn.cor);
            pn.janela->ultimaCaptura = pn.arquivo;
        }
    };
    // Upper right B, lower left C, lower right D, by the layout code.
    const struct
    {
        int disposicao;
        int b, c, d;   // indexes into paineis
    } casos[] = {{0, 1, 2, 3}, {6, 2, 1, 3}, {7, 3, 1, 2}, {8, 1, 3, 2}};
    int numero = 1;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.disposicao);
        preparar();
        e->disposicao = caso.disposicao;
        janela->gerarImagemJunta();
        const QImage junta(e->pastaProjeto + QString("/capW_%1.jpg").arg(numero++));
        ASSERT_FALSE(junta.isNull());
        const QSize A = paineis[0].tamanho, B = paineis[caso.b].tamanho, C = paineis[caso.c].tamanho,
                    D = paineis[caso.d].tamanho;
        const int x = std::max(A.width(), C.width()) + 10;
        const int y = std::max(A.height(), B.height()) + 10;
        // The usual canvas, grown only where a column or row would pass its edge.
        EXPECT_EQ(junta.width(), std::max(std::max(A.width() + B.width(), C.width() + D.width()) + 10,
                                          x + std::max(B.width(), D.width())));
        EXPECT_EQ(junta.height(), std::max(std::max(A.height() + C.height(), B.height() + D.height()) + 10,
                                           y + std::max(C.height(), D.height())));
        EXPECT_TRUE(corProxima(junta.pixel(A.width() / 2, A.height() / 2), corA));
        EXPECT_TRUE(corProxima(junta.pixel(x + B.width() / 2, B.height() / 2), paineis[caso.b].cor));
        EXPECT_TRUE(corProxima(junta.pixel(C.width() / 2, y + C.height() / 2), paineis[caso.c].cor));
        // The lower right picture lies whole inside the canvas.
        ASSERT_LE(x + D.width(), junta.width());
        ASSERT_LE(y + D.height(), junta.height());
        EXPECT_TRUE(corProxima(junta.pixel(x + D.width() / 2, y + D.height() / 2), paineis[caso.d].cor));
        for (const Painel& pn : paineis)
            EXPECT_FALSE(QFileInfo::exists(pn.arquivo));
    }

    // A joined picture that cannot be written keeps the pane pictures.
    preparar();
    QFile bloqueio(t.path() + "/arquivo");
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString pasta = e->pastaProjeto;
    e->pastaProjeto = t.path() + "/arquivo/sub";
    janela->gerarImagemJunta();
    e->pastaProjeto = pasta;
    for (const Painel& pn : paineis)
        EXPECT_TRUE(QFileInfo::exists(pn.arquivo)) << pn.arquivo.toStdString();
}

} // namespace

namespace {

// On the sample study named by TAVUKO_AMOSTRA: a picture of the coronal pane, the gallery
// page and the "2D" page as the user sees them; with TAVUKO_FOTOS, pictures of both pages
// are written there.
TEST_F(ImagensGaleria, AmostraMostraGaleriaEPainelDoisD)
{
    const QString amostra = qEnvironmentVariable("TAVUKO_AMOSTRA");
    if (amostra.isEmpty())
        GTEST_SKIP() << "TAVUKO_AMOSTRA names no sample study";
    janela->resize(1600, 1000);
    janela->show();
    janela->abrirG(amostra);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    Relogio::fixar(QDateTime(QDate(2021, 3, 5), QTime(14, 22, 33)));
    janela->menuController("btnCoroSalvar", QString());
    emit janela->ui->btnCapturarTodas->pressed();
    janela->ui->tabWidget->setCurrentWidget(janela->ui->tab_2);
    QCoreApplication::processEvents();
    const QStringList caminhos = caminhosDaGaleria(janela->ui->lstGaleria);
    EXPECT_TRUE(caminhos.contains(e->pastaProjeto + "/05-03-2021 142233_Coro.jpg")) << caminhos.join(",").toStdString();
    EXPECT_TRUE(caminhos.contains(e->pastaProjeto + "/capW_1.jpg")) << caminhos.join(",").toStdString();
    const QString fotos = qEnvironmentVariable("TAVUKO_FOTOS");
    if (!fotos.isEmpty())
        janela->grab().save(fotos + "/galeria.png");

    janela->ui->tabWidget->setCurrentWidget(janela->ui->tabFiltro2d);
    QCoreApplication::processEvents();
    ASSERT_NE(janela->frmFiltro2d, nullptr);
    EXPECT_TRUE(janela->frmFiltro2d->getJanelaProp()->isVisible());
    if (!fotos.isEmpty())
        janela->grab().save(fotos + "/filtro2d.png");
}

} // namespace
