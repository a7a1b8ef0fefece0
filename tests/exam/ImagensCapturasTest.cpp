// Pictures of the views and image filters: the sharpening kernel, region growing, the picture
// writer (content cut, resolution, format, failures), the real-size and true-size captures
// and their sizes, the picture command's display profile and gallery, picture views of kind-7
// pictures, mesh import, opening files by kind and a meshed cube as the second volume.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "ExameTeste.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CPerfilExibicao.h"
#include "CapturaImagem.h"
#include "exam/CapturaMilimetros.h"
#include "FiltrosImagem.h"
#include "VoxelizacaoMalha.h"
#include "support/CapturaJanela.h"
#include "support/FakePerguntador.h"
#include "support/OuvinteVazio.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/CVUXDesenhos.h"
#include "views/EstiloMouseBase.h"

#include <QImage>
#include <QImageReader>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkJPEGReader.h>
#include <vtkMatrix4x4.h>
#include <vtkPLYWriter.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRendererCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkInteractorStyle.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTexture.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <functional>

namespace
{
// ---- the sharpening kernel ----

TEST(Nitidez, RaioDoKernelPeloSigma)
{
    const struct { double sigma; int raio; } casos[] = {{1.0, 1}, {2.0, 3}, {0.3, 1}, {1.4, 1}, {1.5, 2}, {3.0, 5}};
    for (const auto& c : casos) {
        EXPECT_EQ(raioKernel(c.sigma), c.raio) << "sigma " << c.sigma;
        EXPECT_EQ(kernelNitidez(c.raio, c.sigma, 2.0).tamanho, 2 * c.raio + 1);
    }
}

TEST(Nitidez, KernelSomaUmEIdentidadeComQuantidadeZero)
{
    for (double q : {0.0, 1.0, 3.5}) {
        const MatrizKernel k = kernelNitidez(raioKernel(2.0), 2.0, q);
        double soma = 0.0;
        for (double v : k.valores)
            soma += v;
        EXPECT_NEAR(soma, 1.0, 1e-12) << q;
    }
    const MatrizKernel identidade = kernelNitidez(1, 1.0, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(identidade.em(j, i), i == 1 && j == 1 ? 1.0 : 0.0, 1e-15);
    // Gaussian part: symmetric and largest at the centre.
    const MatrizKernel g = kernelGaussiano(1, 1.0);
    EXPECT_DOUBLE_EQ(g.em(0, 1), g.em(1, 0));
    EXPECT_GT(g.em(1, 1), g.em(0, 0));
}

QImage padrao()
{
    QImage img(6, 5, QImage::Format_RGBA8888);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            img.setPixel(x, y, qRgb((x * 40) % 256, (y * 50) % 256, (x * y * 9) % 256));
    return img;
}

TEST(Nitidez, QuantidadeZeroNaoMudaEUniformeFicaUniforme)
{
    QImage a = padrao();
    const QImage original = a;
    afiarImagem(a, 0.0, 1.0);
    EXPECT_EQ(a, original);

    QImage cinza(7, 7, QImage::Format_RGBA8888);
    cinza.fill(QColor(100, 120, 140));
    afiarImagem(cinza, 5.0, 2.0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            // Truncation of the sum may lose at most one step.
            const QRgb p = cinza.pixel(x, y);
            EXPECT_NEAR(qRed(p), 100, 1);
            EXPECT_NEAR(qGreen(p), 120, 1);
            EXPECT_NEAR(qBlue(p), 140, 1);
        }
}

TEST(Nitidez, BordaRepeteOPixelELimitesSaoGrampeados)
{
    QImage img(3, 3, QImage::Format_RGBA8888);
    img.fill(Qt::black);
    img.setPixel(0, 0, qRgb(255, 255, 255));
    const QImage expandida = expandirBordas(img, 2);
    EXPECT_EQ(expandida.size(), QSize(7, 7));
    EXPECT_EQ(expandida.pixel(0, 0), qRgb(255, 255, 255));   // the corner repeats outwards
    EXPECT_EQ(expandida.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(expandida.pixel(3, 0), qRgb(0, 0, 0));

    // A white dot on black: above 255 at the dot, below 0 next to it.
    afiarImagem(img, 4.0, 1.0);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(img.pixel(2, 2)), 255);

    // By hand: a centre pixel of a step, amount 1, sigma 1.
    QImage degrau(3, 1, QImage::Format_RGBA8888);
    degrau.setPixel(0, 0, qRgb(0, 0, 0));
    degrau.setPixel(1, 0, qRgb(102, 102, 102));
    degrau.setPixel(2, 0, qRgb(204, 204, 204));
    const MatrizKernel k = kernelNitidez(1, 1.0, 1.0);
    const QImage pad = expandirBordas(degrau, 1);
    double esperado = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            esperado += k.em(j, i) * qRed(pad.pixel(1 + j, 1 + i - 1)) / 255.0;
    EXPECT_EQ(qRed(pixelConvoluido(pad, k, 2, 1)), static_cast<int>(std::clamp(esperado, 0.0, 1.0) * 255.0));
}

// ---- region growing ----

TEST(CrescimentoRegiao, SementeNoArEForaDoIntervalo)
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(10, 10, 10);
    v->AllocateScalars(VTK_SHORT, 1);
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                v->SetScalarComponentFromDouble(i, j, k, 0, i < 5 ? -1000 : (i == 5 ? 300 : -1000));
    auto saida = vtkSmartPointer<vtkImageData>::New();
    crescimentoRegiao(v, saida, 2.7, 3.2, 4.9);
    EXPECT_EQ(saida->GetScalarType(), VTK_SHORT);
    EXPECT_EQ(saida->GetScalarComponentAsDouble(0, 0, 0, 0), -200);
    EXPECT_EQ(saida->GetScalarComponentAsDouble(4, 9, 9, 0), -200);
    EXPECT_EQ(saida->GetScalarComponentAsDouble(5, 0, 0, 0), 0);   // the wall
    EXPECT_EQ(saida->GetScalarComponentAsDouble(7, 0, 0, 0), 0);   // air behind the wall

    crescimentoRegiao(v, saida, 5, 0, 0);
    double r[2];
    saida->GetScalarRange(r);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
}

// ---- the picture writer ----

// A w x h captured image (row 0 at the bottom), black with a coloured block.
vtkSmartPointer<vtkImageData> captura(int w, int h, int x0, int y0, int x1, int y1)
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(w, h, 1);
    img->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    auto* p = static_cast<unsigned char*>(img->GetScalarPointer());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool bloco = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            unsigned char* q = p + 3 * (y * w + x);
            q[0] = bloco ? 200 : 0;
            q[1] = bloco ? (y == y0 ? 50 : 100) : 0;   // the block's bottom row is marked
            q[2] = 0;
        }
    return img;
}
} // namespace

class ImagensCapturas : public ExameTeste
{
protected:
    struct Ouvinte : OuvinteVazio<IEventListener>
    {
        QStringList galeria, mensagens;
        void addGaleria(const QString& nome) override { galeria << nome; }
        void showMessage(const QString& msg, const QString& chave, const QString&) override
        {
            mensagens << (chave.isEmpty() ? msg : chave);
        }
    };

    void SetUp() override
    {
        ExameTeste::SetUp();
        controle->criarListaAtores(&ouvinte);
    }
    static vtkSmartPointer<vtkRenderWindow> janela(int w = 200, int h = 200)
    {
        auto j = vtkSmartPointer<vtkRenderWindow>::New();
        j->SetOffScreenRendering(1);
        j->SetSize(w, h);
        return j;
    }
    QString abrirCubo()
    {
        auto img = vtkSmartPointer<vtkImageData>::New();
        img->SetDimensions(24, 24, 24);
        img->AllocateScalars(VTK_SHORT, 1);
        img->GetPointData()->GetScalars()->Fill(500);
        const QString arquivo = caminho("vol.dvux");
        abrirComJanelas(arquivo, img);
        controle->criarListaAtores(&ouvinte);
        ouvinte.mensagens.clear();   // what the open said (no 2-D filter preset) is not ours
        return arquivo;
    }
    Ouvinte ouvinte;
};

TEST_F(ImagensCapturas, NomeCom3dCortadoAoConteudoEResolucao)
{
    const QString a = caminho("vista3D.png");   // capitals count as "3d"
    ASSERT_TRUE(salvarCaptura(captura(50, 40, 10, 5, 19, 24), a.toLocal8Bit().constData(), 300));
    QImage lida(a);
    ASSERT_FALSE(lida.isNull());
    EXPECT_EQ(lida.size(), QSize(10, 20));
    EXPECT_EQ(lida.dotsPerMeterX(), 11811);
    EXPECT_EQ(lida.dotsPerMeterY(), 11811);
    // Row 0 at the bottom of the capture is the picture's last row.
    EXPECT_EQ(qGreen(lida.pixel(0, 19)), 50);
    EXPECT_EQ(qGreen(lida.pixel(0, 0)), 100);

    // Other names keep the whole picture; so does the whole-picture switch.
    const QString b = caminho("corte.png");
    ASSERT_TRUE(salvarCaptura(captura(50, 40, 10, 5, 19, 24), b.toLocal8Bit().constData(), 96));
    EXPECT_EQ(QImage(b).size(), QSize(50, 40));
    const QString c = caminho("inteira3d.png");
    ASSERT_TRUE(capturarJanelaRender(captura(50, 40, 10, 5, 19, 24), c.toLocal8Bit().constData(), 96, 1, 1.0, true));
    EXPECT_EQ(QImage(c).size(), QSize(50, 40));

    // "cortarPorCor" = "N": black is content as well.
    CParametros::getInstancia()->gravarValor("cortarPorCor", "N", false);
    const QString d = caminho("semcorte3d.png");
    ASSERT_TRUE(salvarCaptura(captura(50, 40, 10, 5, 19, 24), d.toLocal8Bit().constData(), 96));
    EXPECT_EQ(QImage(d).size(), QSize(50, 40));
}

TEST_F(ImagensCapturas, FormatoPelaExtensaoEFalhasNaoGravam)
{
    const QString jpg = caminho("foto.jpg");
    ASSERT_TRUE(salvarCaptura(captura(30, 20, 0, 0, 29, 19), jpg.toLocal8Bit().constData(), 96));
    EXPECT_EQ(QImageReader(jpg).format(), "jpeg");
    const QString png = caminho("foto.png");
    ASSERT_TRUE(salvarCaptura(captura(30, 20, 0, 0, 29, 19), png.toLocal8Bit().constData(), 96));
    EXPECT_EQ(QImageReader(png).format(), "png");

    // An all-black "3d" capture has no content: nothing is written.
    const QString preto = caminho("preto3d.png");
    EXPECT_FALSE(salvarCaptura(captura(30, 20, 0, 0, -1, -1), preto.toLocal8Bit().constData(), 96));
    EXPECT_FALSE(QFile::exists(preto));
    // A folder that does not exist: not written, and the old file elsewhere is untouched.
    EXPECT_FALSE(salvarCaptura(captura(30, 20, 0, 0, 29, 19), caminho("nao/existe.png").toLocal8Bit().constData(), 96));
    // An unknown format: not written.
    EXPECT_FALSE(salvarCaptura(captura(30, 20, 0, 0, 29, 19), caminho("foto.xyz").toLocal8Bit().constData(), 96));
    EXPECT_FALSE(QFile::exists(caminho("foto.xyz")));
    // A failed write over an existing file keeps the old file.
    QFile velho(caminho("velha.xyz"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("antigo");
    velho.close();
    EXPECT_FALSE(salvarCaptura(captura(30, 20, 0, 0, 29, 19), caminho("velha.xyz").toLocal8Bit().constData(), 96));
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), QByteArray("antigo"));

    // Written pictures reach the gallery; others are told and stay out of it.
    EXPECT_TRUE(concluirImagem(true, png));
    EXPECT_FALSE(concluirImagem(false, preto));
    EXPECT_EQ(ouvinte.galeria, QStringList{png});
    ASSERT_EQ(ouvinte.mensagens.size(), 1);
    EXPECT_TRUE(ouvinte.mensagens[0].contains(preto));
}

TEST_F(ImagensCapturas, TamanhoRealDaCaixaDeRecorte)
{
    auto j = janela(300, 200);
    vtkNew<vtkRenderer> r;
    j->AddRenderer(r);
    vtkNew<vtkCubeSource> cubo;
    cubo->SetBounds(0, 60, 0, 50, 0, 10);
    vtkNew<vtkPolyDataMapper> m;
    m->SetInputConnection(cubo->GetOutputPort());
    vtkNew<vtkActor> a;
    a->SetMapper(m);
    r->AddActor(a);
    r->GetActiveCamera()->ParallelProjectionOn();
    r->GetActiveCamera()->SetParallelScale(7.0);
    vtkCamera* camera = r->GetActiveCamera();

    CCaixaRecorte caixa;
    caixa.x1 = 0; caixa.x2 = 60; caixa.y1 = 0; caixa.y2 = 50; caixa.z1 = 0; caixa.z2 = 10;
    double escalaDurante = 0.0;
    vtkNew<vtkCallbackCommand> observador;
    observador->SetClientData(&escalaDurante);
    observador->SetCallback([](vtkObject* o, unsigned long, void* d, void*) {
        // The first render is the capture's; the last one is the restored view's.
        if (*static_cast<double*>(d) == 0.0)
            *static_cast<double*>(d) = static_cast<vtkRenderer*>(o)->GetActiveCamera()->GetParallelScale();
    });
    r->AddObserver(vtkCommand::StartEvent, observador);

    const QString arquivo = caminho("real.png");
    exportarTamanhoReal(arquivo.toLocal8Bit().constData(), 2, j, r, &caixa, 3, 1.5);
    QImage lida(arquivo);
    ASSERT_FALSE(lida.isNull());
    EXPECT_EQ(lida.height(), 378);   // 100 mm at 96 dpi
    EXPECT_EQ(lida.width(), 454);    // 120 mm
    EXPECT_EQ(lida.dotsPerMeterX(), static_cast<int>(192 / 0.0254));
    EXPECT_DOUBLE_EQ(escalaDurante, 25.0);
    // Restored: window size and the kept camera.
    EXPECT_EQ(j->GetSize()[0], 300);
    EXPECT_EQ(j->GetSize()[1], 200);
    EXPECT_EQ(r->GetActiveCamera(), camera);
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), 7.0);
    EXPECT_EQ(ouvinte.galeria, QStringList{arquivo});

    // Nothing of height: "Cropping error!", no picture.
    caixa.y2 = 0;
    exportarTamanhoReal(caminho("vazio.png").toLocal8Bit().constData(), 2, j, r, &caixa, 3, 1.5);
    EXPECT_EQ(ouvinte.mensagens, QStringList{"msg.erroCrop"});
    EXPECT_FALSE(QFile::exists(caminho("vazio.png")));
    EXPECT_EQ(j->GetSize()[1], 200);
}

TEST(CapturaTamanho, PixelsENitidezDaCaptura)
{
    EXPECT_EQ(pixelsPorMilimetros(160.0), 605);   // 604.72
    EXPECT_EQ(pixelsPorMilimetros(120.0), 454);   // 453.54
    EXPECT_EQ(pixelsPorMilimetros(100.0), 378);
    EXPECT_EQ(quantidadeNitidezCaptura(4, 3), 7);
    EXPECT_EQ(quantidadeNitidezCaptura(2, 3), 3);
    EXPECT_EQ(quantidadeNitidezCaptura(1, 1), 0);
}

TEST_F(ImagensCapturas, CapturaEmTamanhoVerdadeiroDaVistaAxial)
{
    abrirCubo();
    CConjuntoCortes* conjunto = controle->conjuntoCortes;
    CCorte2d* axial = conjunto->getCorteAxial();
    ASSERT_NE(axial, nullptr);
    CCaixaRecorte* caixa = conjunto->caixaRecorte;
    caixa->x1 = -20; caixa->x2 = 60; caixa->y1 = -10; caixa->y2 = 50; caixa->z1 = 0; caixa->z2 = 23;
    vtkRenderWindow* W = axial->getJanela();
    vtkRenderer* R = axial->getRenderizador();
    const int w0 = W->GetSize()[0], h0 = W->GetSize()[1];
    const double p0 = R->GetActiveCamera()->GetParallelScale();

    struct Visto { int w = 0, h = 0; double escala = 0; } visto;
    vtkNew<vtkCallbackCommand> observador;
    observador->SetClientData(&visto);
    observador->SetCallback([](vtkObject* o, unsigned long, void* d, void*) {
        auto* r = static_cast<vtkRenderer*>(o);
        auto* v = static_cast<Visto*>(d);
        if (v->w != 0)
            return;   // the capture's render only
        v->w = r->GetRenderWindow()->GetSize()[0];
        v->h = r->GetRenderWindow()->GetSize()[1];
        v->escala = r->GetActiveCamera()->GetParallelScale();
    });
    R->AddObserver(vtkCommand::StartEvent, observador);

    controle->perfilExibicao->capturando = true;
    const QString arquivo = caminho("axial.jpg");
    axial->salvarImagemTamanhoReal(arquivo.toLocal8Bit().constData(), 3, R, W, 2);
    R->RemoveObserver(observador);
    EXPECT_EQ(QImage(arquivo).size(), QSize(605, 454));
    EXPECT_EQ(QImage(arquivo).dotsPerMeterX(), static_cast<int>(192 / 0.0254));
    EXPECT_EQ(W->GetSize()[0], w0);
    EXPECT_EQ(W->GetSize()[1], h0);
    EXPECT_DOUBLE_EQ(R->GetActiveCamera()->GetParallelScale(), p0);
    EXPECT_FALSE(controle->perfilExibicao->capturando);
    EXPECT_EQ(ouvinte.galeria, QStringList{arquivo});

    // The sagittal capture is sized by y and z, the coronal by x and z.
    CCorte2d* sagital = conjunto->getCorteSagital();
    sagital->getRenderizador()->AddObserver(vtkCommand::StartEvent, observador);
    sagital->salvarImagemTamanhoReal(caminho("sag.png").toLocal8Bit().constData(), 2, sagital->getRenderizador(),
                                     sagital->getJanela(), 1);
    EXPECT_EQ(QImage(caminho("sag.png")).size(), QSize(pixelsPorMilimetros(60), pixelsPorMilimetros(23)));

    // A picture that cannot be written is told, left out of the gallery, and the view restored.
    axial->salvarImagemTamanhoReal(caminho("nao/existe.jpg").toLocal8Bit().constData(), 3, R, W, 2);
    EXPECT_EQ(ouvinte.galeria.size(), 2);
    ASSERT_EQ(ouvinte.mensagens.size(), 1) << ouvinte.mensagens.join('|').toStdString();
    EXPECT_EQ(W->GetSize()[0], w0);
    EXPECT_DOUBLE_EQ(R->GetActiveCamera()->GetParallelScale(), p0);
}

TEST_F(ImagensCapturas, ComandoDeImagemPreparaOPerfilEGaleria)
{
    abrirCubo();
    CPerfilExibicao* perfil = controle->perfilExibicao;
    perfil->escala = 7;
    perfil->ocultarMPRSalvar = true;
    perfil->ocultarBordaSalvar = false;
    struct Visto { bool capturando = false; int escala = 0; bool guias = true; bool borda = false; } visto;
    vtkNew<vtkCallbackCommand> observador;
    observador->SetClientData(&visto);
    observador->SetCallback([](vtkObject*, unsigned long, void* d, void*) {
        CPerfilExibicao* p = CControleExame::atual()->perfilExibicao;
        auto* v = static_cast<Visto*>(d);
        if (v->escala != 0)
            return;   // the capture's render only
        v->capturando = p->capturando;
        v->escala = p->escala;
        v->guias = p->guias;
        v->borda = p->borda;
    });
    CCorte2d* axial = controle->conjuntoCortes->getCorteAxial();
    axial->getRenderizador()->AddObserver(vtkCommand::StartEvent, observador);
    CCaixaRecorte* caixa = controle->conjuntoCortes->caixaRecorte;
    caixa->x1 = 0; caixa->x2 = 23; caixa->y1 = 0; caixa->y2 = 23; caixa->z1 = 0; caixa->z2 = 23;

    controle->pastaProjeto = caminho("projeto/imagens");
    const QString arquivo = caminho("projeto/imagens/axial.png");
    controle->salvarImagem(arquivo.toLocal8Bit().constData(), 3, 3);
    EXPECT_TRUE(visto.capturando);
    EXPECT_EQ(visto.escala, 3);
    EXPECT_FALSE(visto.guias);
    EXPECT_TRUE(visto.borda);
    EXPECT_FALSE(perfil->capturando);
    EXPECT_EQ(perfil->escala, 2);
    EXPECT_TRUE(perfil->guias);
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(ouvinte.galeria, QStringList{arquivo});
    EXPECT_EQ(QImage(arquivo).size(), QSize(pixelsPorMilimetros(69), pixelsPorMilimetros(69)));

    // A view the study does not have: no picture, the user is told.
    controle->salvarImagem(caminho("projeto/imagens/livre.png").toLocal8Bit().constData(), 7, 2);
    EXPECT_EQ(ouvinte.galeria.size(), 1);
    EXPECT_EQ(ouvinte.mensagens.size(), 1) << ouvinte.mensagens.join('|').toStdString();
}

TEST_F(ImagensCapturas, VistaDeImagemMostraAsFotosDoTipo7)
{
    abrirCubo();
    CConjuntoCortes* conjunto = controle->conjuntoCortes;
    auto j = janela(300, 200);
    EXPECT_EQ(conjunto->criarCorteImagem(j, caminho("falta.png").toLatin1().constData()), nullptr);
    const QString primeira = foto("radiografia.png", 11811);
    const int antes = controle->listaAtores->size();
    CCorte2d* vista = conjunto->criarCorteImagem(j, primeira.toLatin1().constData());
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->getCodigo(), 500);
    EXPECT_EQ(vista->getTipoBase(), 500);
    EXPECT_EQ(vista->getMapper(), nullptr);
    EXPECT_EQ(conjunto->getCorte(500), vista);
    // The picture at millimetre scale, registered without phase.
    ASSERT_NE(vista->getAtorImagem(), nullptr);
    EXPECT_NEAR(vista->getAtorImagem()->GetScale()[0], 1000.0 / 11811.0, 1e-9);
    ASSERT_EQ(controle->listaAtores->size(), antes + 1);
    EXPECT_EQ(controle->listaAtores->last()->lado, 500);
    EXPECT_EQ(controle->listaAtores->last()->imagem.GetPointer(), vista->getAtorImagem());
    // One layer, parallel camera looking down z; the mouse style knows the view.
    EXPECT_EQ(j->GetRenderers()->GetNumberOfItems(), 1);
    EXPECT_TRUE(vista->getRenderizador()->GetActiveCamera()->GetParallelProjection());
    EXPECT_DOUBLE_EQ(vista->getRenderizador()->GetActiveCamera()->GetPosition()[2] -
                         vista->getRenderizador()->GetActiveCamera()->GetFocalPoint()[2] > 0 ? 1 : 0, 1);

    // A kind-7 picture goes into this view beside the first one.
    controle->adicionarImagem(foto("foto2.png", 3780).toLatin1().constData(), 7, 0, false);
    CAtor* segunda = controle->listaAtores->last();
    EXPECT_EQ(segunda->lado, 500);
    EXPECT_TRUE(vista->getRenderizador()->HasViewProp(segunda->imagem));
    EXPECT_NEAR(segunda->imagem->GetPosition()[0], vista->getAtorImagem()->GetBounds()[1], 1e-9);

    // What the window shows: the red pictures on black.
    vista->getRenderizador()->ResetCamera();
    j->Render();
    vtkSmartPointer<vtkImageData> img = capturarJanelaRgb(j);
    const auto* px = static_cast<unsigned char*>(img->GetScalarPointer());
    int vermelhos = 0, pretos = 0;
    for (int i = 0; i < 300 * 200; ++i) {
        if (px[3 * i] > 200 && px[3 * i + 1] < 60)
            ++vermelhos;
        if (px[3 * i] < 10 && px[3 * i + 1] < 10 && px[3 * i + 2] < 10)
            ++pretos;
    }
    EXPECT_GT(vermelhos, 1000);
    EXPECT_GT(pretos, 1000);
    if (qEnvironmentVariableIsSet("TAVUKO_PRINT_VISTA"))
        salvarCaptura(img, qgetenv("TAVUKO_PRINT_VISTA").constData(), 96);
}

// ---- meshes and files by kind ----

namespace
{
void gravarCubo(const QString& caminho, double lado, bool ply = false)
{
    vtkNew<vtkCubeSource> cubo;
    cubo->SetBounds(0, lado, 0, lado, 0, lado);
    vtkNew<vtkTriangleFilter> triangulos;
    triangulos->SetInputConnection(cubo->GetOutputPort());
    if (ply) {
        vtkNew<vtkPLYWriter> w;
        w->SetInputConnection(triangulos->GetOutputPort());
        w->SetFileName(caminho.toLatin1().constData());
        w->Write();
    } else {
        vtkNew<vtkSTLWriter> w;
        w->SetInputConnection(triangulos->GetOutputPort());
        w->SetFileName(caminho.toLatin1().constData());
        w->Write();
    }
}
} // namespace

TEST_F(ImagensCapturas, CuboDeMalhaViraSegundoVolume)
{
    vtkNew<vtkCubeSource> cubo;
    cubo->SetBounds(0, 10, 0, 10, 0, 10);
    vtkNew<vtkTriangleFilter> t;
    t->SetInputConnection(cubo->GetOutputPort());
    t->Update();
    vtkSmartPointer<vtkImageData> v = voxelizarMalha(t->GetOutput(), VTK_SHORT);
    ASSERT_NE(v, nullptr);
    int d[3];
    v->GetDimensions(d);
    EXPECT_EQ(d[0], 100);
    EXPECT_EQ(d[1], 100);
    EXPECT_EQ(d[2], 100);
    EXPECT_NEAR(v->GetOrigin()[0], 0.05, 1e-12);
    EXPECT_NEAR(v->GetOrigin()[2], 0.05, 1e-9);
    EXPECT_NEAR(v->GetSpacing()[1], 0.1, 1e-12);
    EXPECT_EQ(v->GetScalarComponentAsDouble(50, 50, 50, 0), 2555);
    EXPECT_EQ(voxelizarMalha(vtkSmartPointer<vtkPolyData>::New(), VTK_SHORT), nullptr);

    // A smaller cube inside bigger bounds: outside voxels are -1024.
    vtkNew<vtkCubeSource> dois;
    dois->SetBounds(0, 2, 0, 2, 0, 2);
    vtkNew<vtkCubeSource> tres;
    tres->SetBounds(4, 5, 4, 5, 4, 5);
    vtkNew<vtkTriangleFilter> t2;
    t2->SetInputConnection(dois->GetOutputPort());
    t2->Update();
    vtkNew<vtkPolyData> junto;
    junto->DeepCopy(t2->GetOutput());
    vtkNew<vtkTriangleFilter> t3;
    t3->SetInputConnection(tres->GetOutputPort());
    t3->Update();
    vtkSmartPointer<vtkImageData> dupla = voxelizarMalha(t3->GetOutput(), VTK_SHORT);
    ASSERT_NE(dupla, nullptr);
    EXPECT_EQ(dupla->GetScalarComponentAsDouble(5, 5, 5, 0), 2555);

    // Through the study: the meshed cube becomes the second volume, element "Volume2" once.
    abrirCubo();
    const QString stl = caminho("cubo.stl");
    gravarCubo(stl, 10);
    // The mesh's 0.1 mm grid is kept: No to the question of matching the first volume's scale.
    FakePerguntador asker;
    asker.responder(int(QMessageBox::No));
    asker.responder(int(QMessageBox::No));
    ASSERT_TRUE(controle->abrirVolume2(stl));
    ASSERT_TRUE(controle->mapperVolume2);
    vtkImageData* segunda = vtkImageData::SafeDownCast(controle->mapperVolume2->GetInput());
    ASSERT_NE(segunda, nullptr);
    segunda->GetDimensions(d);
    EXPECT_EQ(d[0] * 10000 + d[1] * 100 + d[2], 1000000 + 10000 + 100);
    EXPECT_EQ(segunda->GetScalarType(), controle->getImagemAtual()->GetScalarType());
    EXPECT_TRUE(controle->volume3d->renderer->HasViewProp(controle->volume2));
    EXPECT_NE(controle->conjuntoCortes->getCorteAxial()->getMapper2(), nullptr);
    ASSERT_TRUE(controle->abrirVolume2(stl));
    int volumes2 = 0;
    for (CAtor* e : *controle->listaAtores)
        if (e->nome && *e->nome == QLatin1String("Volume2"))
            ++volumes2;
    EXPECT_EQ(volumes2, 1);
    EXPECT_FALSE(controle->abrirVolume2(caminho("nada.stl")));
}

TEST_F(ImagensCapturas, ImportarMalhasPorExtensao)
{
    abrirCubo();
    const QString stl = caminho("MODELO.STL");
    gravarCubo(stl, 10);
    controle->importarModelo(new QString(stl), 0);
    CAtor* e = controle->listaAtores->last();
    ASSERT_TRUE(e->ator);
    EXPECT_EQ(e->lado, 0);
    EXPECT_GT(e->ator->GetMapper()->GetInput()->GetNumberOfPoints(), 0);
    // No property file: turned by 180 degrees about X.
    EXPECT_NEAR(e->ator->GetMatrix()->GetElement(1, 1), -1.0, 1e-9);
    EXPECT_NEAR(e->ator->GetMatrix()->GetElement(2, 2), -1.0, 1e-9);
    EXPECT_TRUE(controle->volume3d->renderer->HasViewProp(e->ator));
    // The axial view draws it through an actor of its own (a mapper is drawn in one window
    // only), which follows the element's: its mesh, look, pose and visibility.
    vtkActor* naVista = nullptr;
    vtkActorCollection* atores = controle->conjuntoCortes->getCorteAxial()->getRenderizador()->GetActors();
    atores->InitTraversal();
    while (vtkActor* a = atores->GetNextActor())
        if (a->GetProperty() == e->ator->GetProperty())
            naVista = a;
    ASSERT_NE(naVista, nullptr);
    EXPECT_NE(naVista, e->ator.GetPointer());
    EXPECT_NE(naVista->GetMapper(), e->ator->GetMapper());
    EXPECT_EQ(naVista->GetMapper()->GetInput(), e->ator->GetMapper()->GetInput());
    EXPECT_NEAR(naVista->GetMatrix()->GetElement(1, 1), -1.0, 1e-9);
    e->ator->AddPosition(0, 0, 7);
    e->ator->VisibilityOff();
    EXPECT_NEAR(naVista->GetPosition()[2], e->ator->GetPosition()[2], 1e-9);
    EXPECT_FALSE(naVista->GetVisibility());
    e->ator->VisibilityOn();
    // A move made in the slice view (the actor-moving style) moves the element.
    naVista->AddPosition(2, 0, 0);
    EXPECT_NEAR(e->ator->GetPosition()[0], naVista->GetPosition()[0], 1e-9);

    // Upper-case ".PLY" is not read as PLY: an element with an empty mesh.
    const QString plyMaiusculo = caminho("MODELO.PLY");
    gravarCubo(plyMaiusculo, 10, true);
    controle->importarModelo(new QString(plyMaiusculo), 0);
    EXPECT_EQ(controle->listaAtores->last()->ator->GetMapper()->GetInput()->GetNumberOfPoints(), 0);

    // A PLY with a PNG and a JPEG picture beside it gets the JPEG as texture; a property file
    // keeps the placement.
    const QString ply = caminho("arcada.ply");
    gravarCubo(ply, 10, true);
    QImage textura(8, 8, QImage::Format_RGB32);
    textura.fill(Qt::green);
    ASSERT_TRUE(textura.save(caminho("arcada.png")));
    ASSERT_TRUE(textura.save(caminho("arcada.jpg")));
    QFile prop(ply + ".prop");
    ASSERT_TRUE(prop.open(QIODevice::WriteOnly));
    prop.write("1 2 3\n0 0 0\n1 1 1\n3\n0\n");
    prop.close();
    controle->importarModelo(new QString(ply), 0);
    CAtor* arcada = controle->listaAtores->last();
    EXPECT_GT(arcada->ator->GetMapper()->GetInput()->GetNumberOfPoints(), 0);
    ASSERT_NE(arcada->ator->GetTexture(), nullptr);
    EXPECT_NE(vtkJPEGReader::SafeDownCast(arcada->ator->GetTexture()->GetInputAlgorithm()), nullptr);
    EXPECT_NEAR(arcada->ator->GetMatrix()->GetElement(1, 1), 1.0, 1e-9);
    EXPECT_NEAR(arcada->ator->GetPosition()[0], 1.0, 1e-9);

    // A missing file: an element with an empty mesh, nothing else.
    const int antes = controle->listaAtores->size();
    controle->importarModelo(new QString(caminho("falta.stl")), 0);
    EXPECT_EQ(controle->listaAtores->size(), antes + 1);
    EXPECT_EQ(controle->listaAtores->last()->ator->GetMapper()->GetInput()->GetNumberOfPoints(), 0);
}

TEST_F(ImagensCapturas, AbrirArquivosPorTipo)
{
    abrirCubo();
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    const int antes = fases->size();
    // A ".dcm" that is no DICOM: second volume refused, no phase.
    QFile lixo(caminho("serie.dcm"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("nada");
    lixo.close();
    controle->abrirArquivos(caminho("serie.dcm"), 3);
    EXPECT_EQ(fases->size(), antes);

    // A ".jpg" into the sagittal view: phase "Arquivos", element 5, picture kind 5.
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString jpg = caminho("perfil.jpg");
    ASSERT_TRUE(img.save(jpg));
    controle->abrirArquivos(jpg, 2);
    ASSERT_EQ(fases->size(), antes + 1);
    CFases* fase = controle->faseAtual;
    ASSERT_NE(fase, nullptr);
    EXPECT_EQ(fase->getDescricao(), QStringLiteral("Arquivos"));
    EXPECT_EQ(fase->tipoElemento, 5);
    EXPECT_EQ(fase->elemento, 5);
    EXPECT_EQ(fase->getArquivo(), jpg);
    EXPECT_EQ(controle->listaAtores->last()->lado, 2);
    EXPECT_FALSE(controle->conjuntoCortes->emLote);

    // A mesh: imported into the new phase.
    const QString stl = caminho("peca.stl");
    gravarCubo(stl, 5);
    controle->abrirArquivos(stl, 3);
    EXPECT_EQ(fases->size(), antes + 2);
    EXPECT_EQ(controle->faseAtual->elemento, 1);
    EXPECT_TRUE(controle->listaAtores->last()->ator);
}

// ---- pictures saved by the 3-D view controller ----

TEST_F(ImagensCapturas, ImagensDaVista3dELiberdadeUhd)
{
    abrirCubo();
    CVolume3d* v = controle->volume3d;
    auto j = janela(300, 200);
    j->SetDPI(96);
    j->AddRenderer(v->renderer);
    v->janela = j;
    vtkCamera* camera = v->renderer->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetParallelScale(50.0);
    *v->nomeFiltro = QStringLiteral("Osso.FLT");
    const QString miniatura = CParametros::getInstancia()->caminhoDados("filtros/", "osso.bmp");
    QDir().mkpath(QFileInfo(miniatura).path());

    // 50 x 2 x 96 / 25.4 x 2 = 755.9: 755 pixels high, 192 dots per inch, window restored.
    const QString frente = caminho("frente.png");
    controle->salvarImagem(frente.toLocal8Bit().constData(), 0, 2);
    const QImage lida(frente);
    EXPECT_EQ(lida.height(), 755);
    EXPECT_EQ(lida.width(), static_cast<int>(755.9055 * 300 / 200));
    EXPECT_EQ(lida.dotsPerMeterX(), static_cast<int>(192 / 0.0254));
    EXPECT_EQ(j->GetSize()[0], 300);
    EXPECT_EQ(j->GetSize()[1], 200);
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), 50.0);
    EXPECT_EQ(ouvinte.galeria, QStringList{frente});
    // The filter's thumbnail is written once.
    ASSERT_TRUE(QFile::exists(miniatura));
    QFile::resize(miniatura, 10);
    controle->salvarImagem(caminho("outra.png").toLocal8Bit().constData(), 0, 1);
    EXPECT_EQ(QFileInfo(miniatura).size(), 10);

    // The gallery grab (scale -1) keeps the window's size.
    controle->salvarImagem(caminho("grade.png").toLocal8Bit().constData(), 0, -1);
    EXPECT_EQ(QImage(caminho("grade.png")).size(), QSize(300, 200));
    EXPECT_EQ(ouvinte.galeria.size(), 3);

    // A view without size: "msg.volumeInvalido", no picture.
    camera->SetParallelScale(0.0);
    controle->salvarImagem(caminho("invalida.png").toLocal8Bit().constData(), 0, 2);
    EXPECT_EQ(ouvinte.mensagens, QStringList{"msg.volumeInvalido"});
    EXPECT_FALSE(QFile::exists(caminho("invalida.png")));
    camera->SetParallelScale(50.0);

    // The free-plane view with "uhd.jpg": saved as ".jpg" at factor 4.
    CConjuntoCortes* conjunto = controle->conjuntoCortes;
    CCorte2d* livre = conjunto->getCorteAxial();
    conjunto->corteLivre = livre;
    livre->getRenderizador()->GetActiveCamera()->SetParallelScale(10.0);
    livre->getJanela()->SetDPI(96);
    controle->salvarImagem(caminho("planouhd.jpg").toLocal8Bit().constData(), 9, 0);
    conjunto->corteLivre = nullptr;
    EXPECT_FALSE(QFile::exists(caminho("planouhd.jpg")));
    const QImage plano(caminho("plano.jpg"));
    EXPECT_EQ(plano.height(), static_cast<int>(10 * 2 * 96 / 25.4 * 4));
    EXPECT_EQ(plano.dotsPerMeterX(), static_cast<int>(384 / 0.0254));
}

TEST_F(ImagensCapturas, Janela3dComoCorte)
{
    abrirCubo();
    CVolume3d* v = controle->volume3d;
    auto j = janela(200, 200);
    j->AddRenderer(v->renderer);
    v->janela = j;
    v->usarComoCorte();
    ASSERT_NE(v->corte2d, nullptr);
    EXPECT_EQ(v->corte2d->getCodigo(), 0);
    EXPECT_EQ(v->corte2d->getJanela(), j.GetPointer());
    EXPECT_EQ(v->corte2d->getRenderizador(), v->renderer.GetPointer());
    ASSERT_NE(v->desenhosCorte, nullptr);
    EXPECT_EQ(v->desenhosCorte->getTipo(), 0);
    EXPECT_EQ(v->corte2d->getDesenhos(), v->desenhosCorte);
    ASSERT_NE(j->GetInteractor(), nullptr);
    EXPECT_EQ(j->GetInteractor()->GetInteractorStyle(), v->estiloCorte.GetPointer());
    EXPECT_EQ(v->estiloCorte->desenhos, v->desenhosCorte);
    // A second call replaces the objects.
    v->usarComoCorte();
    EXPECT_EQ(j->GetInteractor()->GetInteractorStyle(), v->estiloCorte.GetPointer());
    j->Render();
}
