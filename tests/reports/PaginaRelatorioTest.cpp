// Report pages: template keys in any case, the picture styles' geometry, the JPEG export's
// size and resolution, and nested pages (a page that nests itself or a cycle of pages is
// cut with a message; a nested page lands at its item's corner and the items after it stay
// where they are).
#include "CControleExame.h"
#include "CImpressao.h"
#include "CImpressaoPST.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "PaginaRelatorio.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace
{

class PaginaRelatorioTest : public ::testing::Test
{
protected:
    QTemporaryDir t;
    CParametros* p = CParametros::getInstancia();
    std::unique_ptr<CControleExame> exame;
    CControleExame* anterior = nullptr;
    QString dadosAnteriores;

    void SetUp() override
    {
        anterior = p->controleExame;
        dadosAnteriores = p->pastaDados;
        p->pastaDados = t.path() + "/dados/";
        exame = std::make_unique<CControleExame>();
        // The layout reader lists the study's project folder: one of the test's own.
        exame->pastaProjeto = t.path() + "/projeto";
        exame->projeto->setPaciente(QString::fromUtf8("Jos\xC3\xA9 da Silva"));
        exame->projeto->dataNasc = QByteArray("12/03/1980").append('\0');
        exame->projeto->indicacao = QByteArray("Implante").append('\0');
        exame->projeto->dataAtend = QByteArray("05/06/2024").append('\0');
        ExameAberto::definir(exame.get());
        // A red picture of 400 x 200 pixels.
        QImage vermelho(400, 200, QImage::Format_RGB32);
        vermelho.fill(Qt::red);
        ASSERT_TRUE(vermelho.save(t.path() + "/foto.png"));
    }
    void TearDown() override
    {
        ExameAberto::definir(anterior);
        p->pastaDados = dadosAnteriores;
    }

    static QString desenho(int tipo, double x, double y, double x2, double y2, const QString& texto,
                           const QString& estilo = QString())
    {
        return QString("<Desenho><Tipo>%1</Tipo><X>%2</X><Y>%3</Y><X2>%4</X2><Y2>%5</Y2><Texto>%6</Texto>"
                       "<EstiloImagem>%7</EstiloImagem></Desenho>")
            .arg(tipo)
            .arg(x)
            .arg(y)
            .arg(x2)
            .arg(y2)
            .arg(texto, estilo);
    }
    // Writes "<nome>.rel.xml" and returns its path without ".xml" (the form nested items use).
    QString gravarPagina(const QString& nome, int largura, int altura, const QString& desenhos)
    {
        const QString base = t.path() + "/" + nome + ".rel";
        QFile f(base + ".xml");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("<?xml version=\"1.0\"?><Impressao><Nome>%1</Nome><Largura>%2</Largura><Altura>%3</Altura>%4"
                        "</Impressao>")
                    .arg(nome)
                    .arg(largura)
                    .arg(altura)
                    .arg(desenhos)
                    .toLatin1());
        return base;
    }
    std::unique_ptr<CImpressao> ler(const QString& base)
    {
        return std::unique_ptr<CImpressao>(CImpressaoPST().lerImpressao(QFile::encodeName(base + ".xml")));
    }
    // Paints the page at scale 1 and returns the bounding box of its red pixels.
    static QRect areaVermelha(CImpressao* pagina, QStringList* problemas = nullptr)
    {
        QImage imagem(pagina->largura * 4, pagina->altura * 4, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QPainter pintor(&imagem);
        PaginaRelatorio::pintar(pagina, pintor, 0, 0, true, problemas);
        QRect area;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                if (imagem.pixel(x, y) == qRgb(255, 0, 0))
                    area |= QRect(x, y, 1, 1);
        return area;
    }
};

TEST_F(PaginaRelatorioTest, KeysAreReplacedInAnyCaseAndOnlyWithAnOpenStudy)
{
    CImpressao pagina;
    pagina.pastaAvulsas = "/estudos/joao_imagens";
    const struct
    {
        const char* texto;
        QString esperado;
    } casos[] = {
        {"Paciente: =NOME", QString::fromUtf8("Paciente: Jos\xC3\xA9 da Silva")},
        {"=nome / =Idade", QString::fromUtf8("Jos\xC3\xA9 da Silva / 12/03/1980")},
        {"=INDICACAO em =dataatendimento", "Implante em 05/06/2024"},
        {"[AVULSAS]/foto.jpg", "/estudos/joao_imagens/foto.jpg"},
        {"[Vux]logo.png", p->pastaDados + "logo.png"},
        {"[rels]/cabecalho.jpg", p->caminhoDados("impressao") + "/cabecalho.jpg"},
        {"sem chaves", "sem chaves"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(PaginaRelatorio::substituirMarcadores(&pagina, caso.texto), caso.esperado) << caso.texto;

    ExameAberto::definir(nullptr);
    EXPECT_EQ(PaginaRelatorio::substituirMarcadores(&pagina, "=Nome [avulsas]"), "=Nome [avulsas]");
}

TEST_F(PaginaRelatorioTest, PictureStylesFitCentreStretchOrKeepThePixelSize)
{
    // A 400 x 200 picture in the box (100, 100)-(200, 200).
    const struct
    {
        const char* estilo;
        QRect esperado;
    } casos[] = {
        {"A", QRect(100, 125, 100, 50)},  // fitted: divisor 4
        {"E", QRect(50, 100, 200, 100)},  // half size, centred
        {"P", QRect(100, 100, 100, 100)}, // stretched into the box
        {"N", QRect(100, 100, 400, 200)}, // its own size from the corner
    };
    for (const auto& caso : casos) {
        const QString base = gravarPagina(QString("estilo%1").arg(caso.estilo), 200, 200,
                                          desenho(10, 100, 100, 200, 200, t.path() + "/foto.png", caso.estilo));
        auto pagina = ler(base);
        EXPECT_EQ(areaVermelha(pagina.get()), caso.esperado) << caso.estilo;
    }
}

TEST_F(PaginaRelatorioTest, PagePathsWithKeysAndAMissingPicture)
{
    QDir().mkpath(t.path() + "/estudo");
    QFile::copy(t.path() + "/foto.png", t.path() + "/estudo/foto.png");
    const QString base = gravarPagina("avulsas", 200, 200,
                                      desenho(10, 10, 10, 20, 20, "[avulsas]/foto.png", "P") +
                                          desenho(10, 50, 50, 60, 60, "[avulsas]/falta.png", "P"));
    auto pagina = ler(base);
    pagina->pastaAvulsas = t.path() + "/estudo";
    EXPECT_EQ(areaVermelha(pagina.get()), QRect(10, 10, 10, 10));
}

TEST_F(PaginaRelatorioTest, JpegExportIs2797By3956At320Dpi)
{
    const QString base = gravarPagina("a4", 210, 297, desenho(10, 0, 0, 100, 100, t.path() + "/foto.png", "A"));
    auto pagina = ler(base);
    QString erro;
    ASSERT_TRUE(PaginaRelatorio::exportarJpg(pagina.get(), t.path() + "/pagina.jpg", &erro)) << erro.toStdString();
    const QImage jpg(t.path() + "/pagina.jpg");
    EXPECT_EQ(jpg.size(), QSize(2797, 3956));
    EXPECT_EQ(jpg.dotsPerMeterX(), 12598);
    EXPECT_EQ(jpg.dotsPerMeterY(), 12598);
    EXPECT_EQ(QImageReader(t.path() + "/pagina.jpg").format(), "jpeg");

    // An unwritable target is said, not taken as done.
    EXPECT_FALSE(PaginaRelatorio::exportarJpg(pagina.get(), t.path() + "/nao/existe/pagina.jpg", &erro));
    EXPECT_TRUE(erro.contains("pagina.jpg"));
    ASSERT_TRUE(PaginaRelatorio::exportarPdf(pagina.get(), t.path() + "/pagina.pdf", &erro));
    QFile pdf(t.path() + "/pagina.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(PaginaRelatorioTest, NestedPagesLandAtTheirCornerAndCyclesAreCut)
{
    // "fora" nests "dentro" at (100, 50) and then draws a picture at (0, 0); "dentro" draws a
    // picture at (10, 10) and nests "fora" again, which closes the cycle.
    const QString dentro = t.path() + "/dentro.rel";
    const QString fora = gravarPagina("fora", 100, 100,
                                      desenho(14, 100, 50, 0, 0, dentro) +
                                          desenho(10, 0, 0, 10, 10, t.path() + "/foto.png", "P"));
    gravarPagina("dentro", 50, 50,
                 desenho(10, 10, 10, 30, 30, t.path() + "/foto.png", "P") + desenho(14, 0, 0, 0, 0, fora));
    auto pagina = ler(fora);
    QStringList problemas;
    QImage imagem(400, 400, QImage::Format_RGB32);
    imagem.fill(qRgb(128, 128, 128));
    QPainter pintor(&imagem);
    PaginaRelatorio::pintar(pagina.get(), pintor, 0, 0, true, &problemas);
    EXPECT_EQ(imagem.pixel(5, 5), qRgb(255, 0, 0));     // after the nested page, not shifted
    EXPECT_EQ(imagem.pixel(120, 70), qRgb(255, 0, 0));  // the nested page's picture
    EXPECT_EQ(imagem.pixel(100 + 35, 50 + 35), qRgb(255, 255, 255));   // its paper, white
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_TRUE(problemas.at(0).contains("fora.rel.xml")) << problemas.at(0).toStdString();

    // A page that nests itself.
    const QString propria = t.path() + "/propria.rel";
    gravarPagina("propria", 50, 50, desenho(14, 10, 10, 0, 0, propria));
    auto si = ler(propria);
    problemas.clear();
    EXPECT_EQ(areaVermelha(si.get(), &problemas), QRect());
    EXPECT_EQ(problemas.size(), 1);

    // Without an open study nested pages are not painted and nothing is said.
    ExameAberto::definir(nullptr);
    problemas.clear();
    areaVermelha(pagina.get(), &problemas);
    EXPECT_TRUE(problemas.isEmpty());
}

TEST_F(PaginaRelatorioTest, ADeepChainStopsAtTheLimit)
{
    // p0 -> p1 -> ... -> p11, each a distinct page.
    const int n = PaginaRelatorio::PROFUNDIDADE_MAXIMA + 4;
    for (int i = 0; i < n; ++i)
        gravarPagina(QString("p%1").arg(i), 10, 10,
                     i + 1 < n ? desenho(14, 1, 1, 0, 0, t.path() + QString("/p%1.rel").arg(i + 1)) : QString());
    auto pagina = ler(t.path() + "/p0.rel");
    QStringList problemas;
    areaVermelha(pagina.get(), &problemas);
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_TRUE(problemas.at(0).contains(QString::number(PaginaRelatorio::PROFUNDIDADE_MAXIMA)));
}

} // namespace
