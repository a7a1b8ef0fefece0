// Curve and picture elements in the slice views of an opened study: a curve drawn in the
// axial view and what the view shows of it, inserting a point with Control, and pictures of
// each kind placed, scaled, read from their property file and aligned on landmarks.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "ExameTeste.h"

#include "CAtor.h"
#include "CCalculoCefalometrico.h"
#include "CDesenho.h"
#include "CItemTemplate.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CPontos.h"
#include "CTemplate.h"
#include "GravacaoVolume.h"
#include "LeituraImagem2d.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "support/CapturaJanela.h"
#include "views/ModoAbertura.h"

#include <QImage>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkMatrix4x4.h>
#include <vtkPNGReader.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

namespace
{
vtkSmartPointer<vtkImageData> volumeCinza(int n)
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(n, n, n);
    img->SetSpacing(1, 1, 1);
    img->AllocateScalars(VTK_SHORT, 1);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                img->SetScalarComponentFromDouble(i, j, k, 0, 20 * ((i + j + k) % 50));
    return img;
}

// Pixels of the rendered window within 40 of the colour on every channel.
int pixelsDaCor(vtkRenderWindow* janela, int r, int g, int b)
{
    vtkSmartPointer<vtkImageData> img = capturarJanelaRgb(janela);
    int d[3];
    img->GetDimensions(d);
    const auto* px = static_cast<unsigned char*>(img->GetScalarPointer());
    int n = 0;
    for (int i = 0; i < d[0] * d[1]; ++i)
        if (std::abs(px[3 * i] - r) < 40 && std::abs(px[3 * i + 1] - g) < 40 && std::abs(px[3 * i + 2] - b) < 40)
            ++n;
    return n;
}

class ElementosNaVista : public ExameTeste
{
protected:
    // Opens a 24-voxel cube and attaches the coronal, sagittal and axial views and the
    // extra views asked for, as the view windows do.
    void abrirComVistas(std::initializer_list<int> extras = {})
    {
        const QString arquivo = caminho("vol.dvux");
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), volumeCinza(24), 0));
        ASSERT_TRUE(abrir(arquivo)) << controle->erroLeitura.toStdString();
        ASSERT_NE(controle->conjuntoCortes, nullptr);
        controle->criarListaAtores(nullptr);
        int i = 0;
        for (int codigo : {1, 2, 3}) {
            janelas[i] = janela();
            ASSERT_NE(controle->conjuntoCortes->criarCorte(janelas[i++], codigo), nullptr);
        }
        for (int codigo : extras) {
            janelas[i] = janela();
            if (codigo == 500) {
                // Picture views are made by the picture window, not by the set.
                controle->conjuntoCortes->cortes.append(new CCorte2d(janelas[i++], 500));
            } else {
                ASSERT_NE(controle->conjuntoCortes->criarCorte(janelas[i++], codigo), nullptr);
            }
        }
        CCalculoCefalometrico* calculo = controle->calculoCefalometrico();
        calculo->buscarPonto = [this](int) { return &definicao; };
    }
    static vtkSmartPointer<vtkRenderWindow> janela()
    {
        auto j = vtkSmartPointer<vtkRenderWindow>::New();
        j->SetOffScreenRendering(1);
        j->SetSize(200, 200);
        return j;
    }
    void marcar(int id, double x, double y, double z)
    {
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = id;
        d->setPontoInicial(x, y, z);
        controle->pontosMarcados->adicionar(d);   // the controller frees its landmarks
    }
    CAtor* adicionar(const QString& arquivo, int tipo, bool oculto = false)
    {
        const int antes = controle->listaAtores->size();
        controle->adicionarImagem(arquivo.toLatin1().constData(), tipo, 0, oculto);
        return controle->listaAtores->size() > antes ? controle->listaAtores->last() : nullptr;
    }
    CCorte2d* vista(int codigo) { return controle->conjuntoCortes->getCorte(codigo); }
    static bool mostra(CCorte2d* v, vtkProp* prop) { return v->getRenderizador()->HasViewProp(prop); }

    vtkSmartPointer<vtkRenderWindow> janelas[8];
    CPontos definicao;
};

TEST_F(ElementosNaVista, CurvaDesenhadaNaVistaAxialAparece)
{
    abrirComVistas({203});
    CParametros::getInstancia()->corCurva = QColor(85, 255, 255);
    CCorte2d* axial = vista(3);
    controle->conjuntoCortes->corteAtivo = axial;
    axial->renderizar();
    EXPECT_EQ(pixelsDaCor(axial->getJanela(), 85, 255, 255), 0);

    CAtor* e = controle->listaAtores->novaCurva("Caminho 1");
    EXPECT_EQ(e->lado, 3);
    EXPECT_TRUE(mostra(axial, e->ator));
    EXPECT_TRUE(mostra(vista(203), e->ator2));
    EXPECT_FALSE(mostra(vista(1), e->ator));
    for (const double x : {3.0, 12.0, 21.0})
        e->adicionarPonto(0, x, x == 12.0 ? 6.0 : 16.0, 12.0);
    controle->listaAtores->atualizarCurva(controle->listaAtores->indexOf(e));
    axial->renderizar();
    EXPECT_GT(pixelsDaCor(axial->getJanela(), 85, 255, 255), 20);
    // The coronal view does not show it.
    vista(1)->renderizar();
    EXPECT_EQ(pixelsDaCor(vista(1)->getJanela(), 85, 255, 255), 0);
}

TEST_F(ElementosNaVista, ControlEntreDoisPontosDaOIndiceDeInsercao)
{
    abrirComVistas();
    CCorte2d* axial = vista(3);
    controle->conjuntoCortes->corteAtivo = axial;
    axial->renderizar();
    CAtor* e = controle->listaAtores->novaCurva("Caminho 1");
    e->adicionarPonto(0, 2, 12, 12);
    e->adicionarPonto(0, 10, 12, 12);
    e->adicionarPonto(0, 20, 12, 12);
    controle->listaAtores->atualizarCurva(controle->listaAtores->indexOf(e));
    // The tolerance follows the view's zoom.
    const double t = axial->getRenderizador()->GetActiveCamera()->GetParallelScale() / 20.0;
    CListaAtores* lista = controle->listaAtores;
    lista->escolherElementoNoPonto(10 + 0.9 * t, 12, 0, 3);
    EXPECT_EQ(lista->pontoEscolhido, 1);
    lista->escolherElementoNoPonto(10 + 1.1 * t, 12, 0, 3);
    EXPECT_NE(lista->pontoEscolhido, 1);

    // Control with the curve selected: a click between the second and third points.
    vtkRenderWindowInteractor* interator = axial->getJanela()->GetInteractor();
    ASSERT_NE(interator, nullptr);
    interator->SetControlKey(1);
    lista->escolherElementoNoPonto(15, 12.5, 0, 3);
    EXPECT_EQ(lista->pontoInserir, -1);   // nothing selected
    lista->selecionar(lista->indexOf(e));
    lista->escolherElementoNoPonto(15, 12.5, 0, 3);
    EXPECT_EQ(lista->pontoInserir, 2);
    lista->escolherElementoNoPonto(5, 12.5, 0, 3);
    EXPECT_EQ(lista->pontoInserir, 1);
    interator->SetControlKey(0);
    lista->escolherElementoNoPonto(15, 12.5, 0, 3);
    EXPECT_EQ(lista->pontoInserir, -1);
}

TEST_F(ElementosNaVista, FotografiaAxialSemPontosFicaAcimaDoVolume)
{
    abrirComVistas();
    double antes[3];
    controle->conjuntoCortes->getPosicaoCortes(antes);
    marcar(35, 10, 10, 7);
    marcar(39, 20, 10, 7);
    CAtor* e = adicionar(foto("rosto.png"), 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->lado, 3);
    EXPECT_EQ(*e->nome, caminho("rosto.png"));
    ASSERT_TRUE(e->imagem);
    EXPECT_EQ(e->imagem.GetPointer(), controle->atorImagemAxial.GetPointer());
    EXPECT_TRUE(mostra(vista(3), e->imagem));
    const double zmax = controle->limites[5];
    EXPECT_DOUBLE_EQ(e->imagem->GetPosition()[2], zmax + 1.0);
    EXPECT_DOUBLE_EQ(e->imagem->GetScale()[0], 0.17402);
    double depois[3];
    controle->conjuntoCortes->getPosicaoCortes(depois);
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(depois[k], antes[k]);
    // The picture is drawn in the axial view.
    vista(3)->getRenderizador()->ResetCamera();
    vista(3)->renderizar();
    EXPECT_GT(pixelsDaCor(vista(3)->getJanela(), 255, 0, 0), 20);
}

TEST_F(ElementosNaVista, FotografiaAxialAlinhadaNosPontos)
{
    abrirComVistas();
    // A-B along +x, 10 long; C-D along +y, 5 long: scale 2, turned by 270 - 0 degrees.
    marcar(676, 0, 0, 3);
    marcar(677, 0, 5, 3);
    marcar(35, 10, 10, 7);
    marcar(39, 20, 10, 7);
    CAtor* e = adicionar(foto("rosto.png"), 1);
    ASSERT_NE(e, nullptr);
    const double* p = e->imagem->GetPosition();
    EXPECT_NEAR(p[0], 10.0, 1e-9);
    EXPECT_NEAR(p[1], 10.0, 1e-9);
    EXPECT_NEAR(p[2], controle->limites[5] + 1.0, 1e-9);
    EXPECT_NEAR(e->imagem->GetScale()[0], 2.0, 1e-9);
    EXPECT_NEAR(std::fmod(e->imagem->GetOrientation()[2] + 360.0, 360.0), 270.0, 1e-6);
    // The slices went to landmark 35.
    double cursor[3];
    controle->conjuntoCortes->getPosicaoCortes(cursor);
    EXPECT_NEAR(cursor[0], 10.0, 0.51);
    EXPECT_NEAR(cursor[1], 10.0, 0.51);
    EXPECT_NEAR(cursor[2], 7.0, 0.51);
}

TEST_F(ElementosNaVista, TiposDeImagemNasSuasVistas)
{
    abrirComVistas({500});
    const QString arquivo = foto("foto.png");
    const double xmax = controle->limites[1], ymax = controle->limites[3], zmax = controle->limites[5];

    // Kinds 2 and 4 without their views add nothing.
    EXPECT_EQ(adicionar(arquivo, 2), nullptr);
    EXPECT_EQ(adicionar(arquivo, 4), nullptr);
    EXPECT_FALSE(controle->atorImagemAxial2);
    EXPECT_EQ(adicionar(arquivo, 0), nullptr);
    EXPECT_EQ(adicionar(arquivo, 8), nullptr);

    // Coronal: standing behind the volume, shrunk to the volume's width (39 px wide picture).
    CAtor* coronal = adicionar(arquivo, 3);
    ASSERT_NE(coronal, nullptr);
    EXPECT_EQ(coronal->lado, 1);
    EXPECT_TRUE(mostra(vista(1), coronal->imagem));
    EXPECT_NEAR(coronal->imagem->GetScale()[0], std::min(1.0, xmax / 39.0), 1e-9);
    EXPECT_DOUBLE_EQ(coronal->imagem->GetPosition()[1], ymax + 1.0);
    EXPECT_DOUBLE_EQ(coronal->imagem->GetPosition()[2], zmax + 1.0);
    EXPECT_NEAR(coronal->imagem->GetOrientation()[0], -90.0, 1e-9);

    // Sagittal.
    CAtor* sagital = adicionar(arquivo, 5);
    ASSERT_NE(sagital, nullptr);
    EXPECT_EQ(sagital->lado, 2);
    EXPECT_TRUE(mostra(vista(2), sagital->imagem));
    EXPECT_DOUBLE_EQ(sagital->imagem->GetPosition()[2], zmax - 1.0);

    // Panoramic without a panoramic window: registered, shown nowhere, scale 0.3.
    CAtor* panoramica = adicionar(arquivo, 6);
    ASSERT_NE(panoramica, nullptr);
    EXPECT_EQ(panoramica->lado, 4);
    EXPECT_DOUBLE_EQ(panoramica->imagem->GetScale()[0], 0.3);

    // Picture view: millimetres per pixel from the file, side by side.
    CAtor* primeira = adicionar(arquivo, 7);
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(primeira->lado, 500);
    EXPECT_TRUE(mostra(vista(500), primeira->imagem));
    EXPECT_NEAR(primeira->imagem->GetScale()[0], 1000.0 / 3780.0, 1e-9);
    EXPECT_NEAR(primeira->imagem->GetScale()[0], 0.2646, 1e-4);
    EXPECT_DOUBLE_EQ(primeira->imagem->GetPosition()[0], 0.0);
    CAtor* segunda = adicionar(foto("outra.png", 7560), 7);
    ASSERT_NE(segunda, nullptr);
    EXPECT_NEAR(segunda->imagem->GetScale()[0], 1000.0 / 7560.0, 1e-9);
    EXPECT_NEAR(segunda->imagem->GetPosition()[0], primeira->imagem->GetBounds()[1], 1e-9);
}

TEST_F(ElementosNaVista, SegundaAxialCaixaAltaPropriedadesOcultaEIlegivel)
{
    abrirComVistas({103});
    // Upper-case extension: still read as PNG (the JPEG reader would refuse it).
    const QString maiuscula = foto("FOTO.PNG");
    CAtor* e = adicionar(maiuscula, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->lado, 103);
    EXPECT_TRUE(mostra(vista(103), e->imagem));
    EXPECT_EQ(e->imagem.GetPointer(), controle->atorImagemAxial2.GetPointer());
    EXPECT_DOUBLE_EQ(e->imagem->GetPosition()[1], controle->limites[5] / 2.0);
    EXPECT_DOUBLE_EQ(e->imagem->GetPosition()[2], 0.0);
    // Turned half a turn about x: y and z reversed, x kept.
    vtkMatrix4x4* m = e->imagem->GetMatrix();
    EXPECT_NEAR(m->GetElement(0, 0), 0.17402, 1e-9);
    EXPECT_NEAR(m->GetElement(1, 1), -0.17402, 1e-9);
    EXPECT_NEAR(m->GetElement(2, 2), -0.17402, 1e-9);

    // A property file keeps its pose.
    const QString comProp = foto("comprop.png");
    {
        QFile f(comProp + ".prop");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("5 6 7\r\n0 0 30\r\n0.5 0.5 0.5\r\n3\r\n0\r\n");
    }
    CAtor* p = adicionar(comProp, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(controle->listaAtores->propriedadesLidas);
    EXPECT_DOUBLE_EQ(p->imagem->GetPosition()[0], 5.0);
    EXPECT_DOUBLE_EQ(p->imagem->GetPosition()[2], 7.0);
    EXPECT_NEAR(p->imagem->GetOrientation()[2], 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(p->imagem->GetScale()[0], 0.5);

    // Hidden on request.
    CAtor* oculta = adicionar(foto("oculta.png"), 3, true);
    ASSERT_NE(oculta, nullptr);
    EXPECT_EQ(oculta->status, 1);
    EXPECT_FALSE(oculta->imagem->GetVisibility());

    // A file that is no picture adds nothing.
    const QString lixo = caminho("lixo.png");
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    const int n = controle->listaAtores->size();
    EXPECT_EQ(adicionar(lixo, 1), nullptr);
    EXPECT_EQ(adicionar(caminho("nenhum.jpg"), 3), nullptr);
    EXPECT_EQ(controle->listaAtores->size(), n);
}

TEST_F(ElementosNaVista, EstudoDeImagemMostraNaVistaENo3d)
{
    abrirComVistas();
    controle->modoAbertura = ModoAbertura::Imagem;
    CAtor* e = adicionar(foto("rx.png"), 3);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(mostra(vista(1), e->imagem));
    EXPECT_NEAR(e->imagem->GetOrientation()[0], -90.0, 1e-9);
    // The 3-D view shows it through an image actor of its own (the view's actor drawn in
    // another window too would leave the view black), turned as the element.
    vtkRenderer* r3d = controle->volume3d->renderer;
    EXPECT_FALSE(r3d->HasViewProp(e->imagem));
    vtkImageActor* no3d = nullptr;
    r3d->GetViewProps()->InitTraversal();
    while (vtkProp* prop = r3d->GetViewProps()->GetNextProp())
        if (auto* i = vtkImageActor::SafeDownCast(prop))
            no3d = i;
    ASSERT_NE(no3d, nullptr);
    EXPECT_NEAR(no3d->GetOrientation()[0], -90.0, 1e-9);
    EXPECT_EQ(vista(3)->getFerramenta(), 0);
    // No placement in a picture study.
    EXPECT_DOUBLE_EQ(e->imagem->GetScale()[0], 1.0);
    EXPECT_DOUBLE_EQ(e->imagem->GetPosition()[2], 0.0);
}

TEST(LeituraImagem2d, LeitorPelaExtensaoEmMinusculas)
{
    QTemporaryDir pasta;
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString png = pasta.path() + "/a.PnG";
    const QString jpg = pasta.path() + "/b.jpeg";
    ASSERT_TRUE(img.save(png, "PNG"));
    ASSERT_TRUE(img.save(jpg, "JPEG"));
    auto lido = lerImagem2d(png.toLatin1().constData());
    ASSERT_TRUE(lido);
    EXPECT_TRUE(vtkPNGReader::SafeDownCast(lido));
    int d[3];
    lido->GetOutput()->GetDimensions(d);
    EXPECT_EQ(d[0], 8);
    EXPECT_EQ(d[1], 4);
    auto jpeg = lerImagem2d(jpg.toLatin1().constData());
    ASSERT_TRUE(jpeg);
    EXPECT_FALSE(vtkPNGReader::SafeDownCast(jpeg));
    // A PNG under a JPEG name is refused by the JPEG reader.
    const QString trocado = pasta.path() + "/c.jpg";
    ASSERT_TRUE(QFile::copy(png, trocado));
    EXPECT_FALSE(lerImagem2d(trocado.toLatin1().constData()));
    EXPECT_FALSE(lerImagem2d(nullptr));
}

} // namespace
