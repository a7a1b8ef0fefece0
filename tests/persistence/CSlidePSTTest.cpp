// Slide presentations: the nested binary form of "Slide/<name>.sld" read and written back
// byte for byte, the models of slides and picture entries.
#include "CImagemSlide.h"
#include "CImagemSlidePST.h"
#include "CParametros.h"
#include "CPonto3d.h"
#include "CRelatorios.h"
#include "CSlide.h"
#include "CSlidePST.h"
#include "CSlideRegistroA.h"
#include "CSlideRegistroB.h"
#include "CSlideRegistroC.h"
#include "FixtureBytes.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// Checks that slide presentations survive reading and writing unchanged, that damaged files and
// names leading elsewhere are refused, and that picture entries show their report's name. slide,
// imagem and bytesVariados build the fixed-size records, and apresentacao nests them, each list
// preceded by its count. The tests put such a file under "Slide/", open it by its bare name
// through CSlidePST and compare the loaded fields or the saved bytes with the source.
// CImagemSlidePST is tested apart, on a list of entries that the test itself holds.
QByteArray slide(int id, const char* titulo)
{
    QByteArray b(240, '\0');
    i32(b, 0, id);
    txt(b, 4, titulo);
    return b;
}

QByteArray imagem(const char* titulo, const char* caminho, int posicao, int w, int h, int idRel, double x, double y)
{
    QByteArray b(944, '\0');
    txt(b, 0, titulo);
    txt(b, 200, caminho);
    i32(b, 904, posicao);
    i32(b, 908, w);
    i32(b, 912, h);
    i32(b, 916, idRel);
    f64(b, 920, x);
    f64(b, 928, y);
    return b;
}

// Fills a record whose fields are not checked one by one. Steps of 7 do not repeat a value within
// 256 bytes, so in records of 216, 32 or 208 bytes a shifted or lost byte shows; with semente 1
// they begin 1, 8, 15.
QByteArray bytesVariados(int n, int semente)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + semente) & 0xff);
    return b;
}

// Two slides: the first with two pictures and one record of each sub-record kind (the last
// with two points), the second with nothing but its title.
QByteArray apresentacao()
{
    QByteArray t = contagem(2);
    t += slide(1, "Abertura");
    t += contagem(2) + imagem("Panoramica", "C:/casos/pan.jpg", 2, 640, 480, 5, 10.5, 20.25) +
         imagem("", "C:/casos/ceph.jpg", 0, 320, 240, 0, 0, 1);
    t += contagem(1) + bytesVariados(216, 1);
    t += contagem(1) + bytesVariados(32, 2);
    // This record has 208 patterned bytes and 8 zero bytes, 216 in all, and is the only kind
    // followed by a nested list: a point count, then 24 bytes for each point.
    QByteArray c = bytesVariados(208, 3) + QByteArray(8, '\0');
    QByteArray pontos = contagem(2) + QByteArray(48, '\0');
    f64(pontos, 4, 1.5);
    f64(pontos, 12, -2);
    f64(pontos, 20, 3);
    // Offset 28 is 4 for the count plus 24 for the first point, so this is x of the second point,
    // whose y and z stay 0.
    f64(pontos, 28, 4);
    t += contagem(1) + c + pontos;
    // Empty lists still take up their place: four zero counts follow the title record, one for the
    // pictures and one for each sub-record kind.
    t += slide(2, "Fim") + contagem(0) + contagem(0) + contagem(0) + contagem(0);
    return t;
}

} // namespace

TEST(Slide, PresentationRoundTripsByteForByte)
{
    PastaDados dados;
    const QByteArray fixture = apresentacao();
    gravar(dados("Slide/Caso.sld"), fixture);
    CSlidePST modelo;
    ASSERT_TRUE(modelo.abrir("Caso"));
    ASSERT_EQ(modelo.rowCount(), 2);
    const CSlide* s = modelo.slides->at(0);
    EXPECT_EQ(s->id, 1);
    ASSERT_EQ(s->imagens->size(), 2);
    const CImagemSlide* pan = s->imagens->at(0);
    EXPECT_EQ(pan->titulo, QByteArray("Panoramica"));
    EXPECT_EQ(pan->caminho, QByteArray("C:/casos/pan.jpg"));
    EXPECT_EQ(pan->posicaoTabela, 2);
    EXPECT_EQ(pan->w, 640);
    EXPECT_EQ(pan->h, 480);
    EXPECT_EQ(pan->idRel, 5);
    EXPECT_EQ(pan->x, 10.5);
    EXPECT_EQ(pan->y, 20.25);
    ASSERT_EQ(s->registrosC->size(), 1);
    ASSERT_EQ(s->registrosC->at(0)->pontos->size(), 2);
    EXPECT_EQ(*s->registrosC->at(0)->pontos->at(1), CPonto3d(4, 0, 0));
    EXPECT_EQ(*s->registrosC->at(0)->pontos->at(0), CPonto3d(1.5, -2, 3));
    EXPECT_EQ(modelo.data(modelo.index(1, 0)).toString(), "Fim");
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), textoIdioma("Titulo", "Title"));

    // Saving has to come before the second abrir below, which leaves four slides in the model; the
    // copy would then no longer equal the fixture.
    ASSERT_TRUE(modelo.salvar("Copia"));
    EXPECT_EQ(ler(dados("Slide/Copia.sld")), fixture);

    // Opening again appends the slides once more.
    ASSERT_TRUE(modelo.abrir("Caso"));
    EXPECT_EQ(modelo.rowCount(), 4);
}

TEST(Slide, NewSlideWithTwoPicturesHasTheDocumentedSize)
{
    PastaDados dados;
    CSlidePST modelo;
    auto* s = new CSlide;
    s->titulo = "Um";
    s->imagens->append(new CImagemSlide);
    s->imagens->append(new CImagemSlide);
    EXPECT_EQ(s->imagens->at(0)->posicaoTabela, 0);   // "Acima"
    modelo.adicionar(s);
    ASSERT_TRUE(modelo.salvar("Novo"));
    const QByteArray b = ler(dados("Slide/Novo.sld"));
    // 4 for the slide count, 240 for the slide, 4 + 2 * 944 for the pictures and 3 * 4 for the
    // empty sub-record lists make 2148.
    EXPECT_EQ(b.size(), 2148);
    // A picture entry left at its defaults is written as 944 zero bytes, and adicionar assigns no
    // id, so the slide is stored with 0.
    EXPECT_EQ(b, contagem(1) + slide(0, "Um") + contagem(2) + QByteArray(2 * 944, '\0') + contagem(0) +
                     contagem(0) + contagem(0));
}

TEST(Slide, TruncatedMissingAndRefusedFiles)
{
    PastaDados dados;
    const QByteArray fixture = apresentacao();
    // Cut inside the first picture entry: the file is damaged, named, and no slide the
    // damage reaches is shown as if it were whole.
    gravar(dados("Slide/Cortado.sld"), fixture.left(4 + 240 + 4 + 300));
    CSlidePST modelo;
    EXPECT_FALSE(modelo.abrir("Cortado"));
    // The first slide's own 240 bytes are intact, yet it is not listed either, because its picture
    // list cannot be read to the end.
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_FALSE(modelo.problema.isEmpty());
    EXPECT_EQ(QFileInfo(modelo.arquivoDanificado).fileName(), QString("Cortado.sld"));

    // A count far beyond the bytes present is damage too, and allocates nothing.
    QByteArray enorme = contagem(0x7fffffff) + slide(1, "S");
    gravar(dados("Slide/Enorme.sld"), enorme);
    CSlidePST outro;
    EXPECT_FALSE(outro.abrir("Enorme"));
    EXPECT_EQ(outro.rowCount(), 0);
    gravar(dados("Slide/Caso.sld"), fixture);
    // The same model opens a good file after a failed one, so a failure leaves nothing behind that
    // blocks later use.
    ASSERT_TRUE(outro.abrir("Caso"));
    const int inteiro = outro.rowCount();

    // Bytes after the last slide: damaged as well.
    gravar(dados("Slide/Sobra.sld"), fixture + "xx");
    CSlidePST sobra;
    EXPECT_FALSE(sobra.abrir("Sobra"));

    EXPECT_FALSE(outro.abrir("NaoExiste"));
    // A failed open keeps the slides already loaded, here the two from Caso.
    EXPECT_EQ(outro.rowCount(), inteiro);

    // Presentation names typed by the user stay inside "Slide/".
    gravar(dados("fora.sld"), fixture);
    EXPECT_FALSE(outro.abrir("../fora"));
    EXPECT_FALSE(outro.salvar("../fora"));
    EXPECT_FALSE(outro.salvar("sub/nome"));
    EXPECT_EQ(ler(dados("fora.sld")), fixture);
    EXPECT_EQ(outro.rowCount(), inteiro);
}

TEST(ImagemSlide, CellsShowTitlesAndReportNames)
{
    PastaDados dados;
    CRelatorios r;
    r.id = 5;
    r.nome = "Ricketts";
    gravar(dados("Relatorios/5.rel"), r.gravar());
    CImagemSlidePST modelo;
    // With no list assigned yet, the model is simply empty.
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(modelo.columnCount(), 2);
    QList<CImagemSlide*> itens;
    auto* a = new CImagemSlide;
    a->idRel = 5;
    a->titulo = "Lateral";
    auto* b = new CImagemSlide;
    b->idRel = 77;
    itens << a << b;
    // The model works on the caller's list through this pointer. Column 0 shows the title, and
    // column 1 looks idRel up among the report files, here 5.rel.
    modelo.itens = &itens;
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), "Lateral");
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "Ricketts");
    EXPECT_EQ(modelo.data(modelo.index(1, 0)).toString(), QString::fromUtf8("Sem t\xC3\xADtulo"));
    // Report 77 has no file: the cell stays blank, and getRelatorio gives a record with id 0 that
    // can be read without a null check.
    EXPECT_EQ(modelo.data(modelo.index(1, 1)).toString(), "");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), textoIdioma("Relatorio", "Report"));
    EXPECT_EQ(modelo.getRelatorio(5)->nome, QByteArray("Ricketts"));
    EXPECT_EQ(modelo.getRelatorio(77)->id, 0);
}
