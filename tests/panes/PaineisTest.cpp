// The panoramic window set on a generated study under Xvfb: the panoramic pane and a 1 x 4
// cross-section grid show the arch; the pane style's double click, handles and wheel; the
// slice-view styles' double click, wheel steps by axis, hot keys, crop corner, guide line and
// border reference lines. The pictures read here are drawn by the tests and read from VTK's
// buffers: they judge the scene only. The panoramic and cross-section panes on the display
// are judged where the real window shows them, by the screen wait (support/EsperaTela.h).
#include "EstudoPaineis.h"

#include "CapturaImagem.h"
#include "exam/CapturaMilimetros.h"
#include "IPainelPanoramico.h"
#include "vuxVideo.h"
#include "panes/CConjuntoJanelas.h"
#include "scene/CCurvaPanoramica.h"
#include "panes/CFatias.h"
#include "panes/CImagemInteractorStyle.h"
#include "panes/EventosBezier.h"
#include "panes/EventosMouse.h"
#include "panes/RelogioCliques.h"

#include "CDesenho.h"
#include "CParametros.h"
#include "CListaDesenhos.h"
#include "persistence/CObliquo.h"
#include "persistence/CPerfilExibicao.h"
#include "support/FakePerguntador.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"
#include "panes/CfrmFiltro2d.h"
#include "persistence/CDesenho2d.h"
#include "persistence/CFiltro2d.h"
#include "persistence/CPosicao.h"

#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QSlider>
#include <QToolButton>
#include <QLineEdit>

#include <QByteArray>
#include <QString>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSliceMapper.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkInteractorObserver.h>
#include <vtkPNGWriter.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
void tela(vtkRenderer* ren, double x, double y, double z, int d[2])
{
    double r[3];
    vtkInteractorObserver::ComputeWorldToDisplay(ren, x, y, z, r);
    d[0] = static_cast<int>(std::lround(r[0]));
    d[1] = static_cast<int>(std::lround(r[1]));
}

void mundo(vtkRenderer* ren, int x, int y, double w[3])
{
    double r[4];
    vtkInteractorObserver::ComputeDisplayToWorld(ren, x, y, 0, r);
    w[0] = r[0];
    w[1] = r[1];
    w[2] = r[2];
}

// A PNG of the window for a look at it, when TAVUKO_CAPTURAS names a folder.
void capturar(vtkRenderWindow* j, const char* nome)
{
    const QByteArray pasta = qgetenv("TAVUKO_CAPTURAS");
    if (pasta.isEmpty())
        return;
    auto f = vtkSmartPointer<vtkWindowToImageFilter>::New();
    f->SetInput(j);
    f->ReadFrontBufferOff();
    auto w = vtkSmartPointer<vtkPNGWriter>::New();
    w->SetInputConnection(f->GetOutputPort());
    w->SetFileName((pasta + "/" + nome + ".png").constData());
    w->Write();
}

void evento(vtkRenderWindowInteractor* i, int x, int y, int ctrl = 0, int shift = 0, const char* tecla = nullptr)
{
    i->SetEventInformation(x, y, ctrl, shift, tecla && tecla[1] == 0 ? tecla[0] : 0, 0, tecla);
}
} // namespace

class Paineis : public EstudoPaineis
{
protected:
    void montarConjunto()
    {
        abrir();
        conjunto = CConjuntoJanelas::criarParaExame(controle.get());
        ASSERT_EQ(controle->conjuntoJanelas, conjunto);
        ASSERT_EQ(conjunto->getListener(), &ouvinte);
        obliquo = std::make_unique<CObliquo>();
        conjunto->setObliquo(obliquo.get());
        janelaPan = janelaTeste(400, 200);
        janelaCortes = janelaTeste(800, 200);
        conjunto->setRenderWindow(4, janelaPan);
        conjunto->setRenderWindow(8, janelaCortes);
        conjunto->setImagem(controle->getImagemAtual());
        conjunto->setCurva(curvaArco(7));
        P = conjunto->getPainelPanoramico();
        X = conjunto->getPainelCortes();
        X->setTamanho(20, 20);
        conjunto->setCentroVertical(controle->getImagemAtual()->GetBounds()[5] / 2.0);
        for (CFatias* f : {P, X}) {
            f->getPropriedade()->SetColorWindow(2000);
            f->getPropriedade()->SetColorLevel(1000);
        }
        CPerfilExibicao* perfil = controle->perfilExibicao;
        perfil->legenda = perfil->numero = perfil->regua = false;
        conjunto->renderizar();
    }
    CConjuntoJanelas* conjunto = nullptr;   // owned by the study
    std::unique_ptr<CObliquo> obliquo;
    vtkSmartPointer<vtkRenderWindow> janelaPan, janelaCortes;
    CFatias* P = nullptr;
    CFatias* X = nullptr;
};

TEST_F(Paineis, PanoramicaEGradeDeCortesMostramOArco)
{
    montarConjunto();
    const double H = controle->getImagemAtual()->GetBounds()[5];
    ASSERT_GT(P->getCurvaPanoramica()->getComprimento(), 62);
    // Panoramic: the bone band (heights 8 to 18) is bright all along the arch, air dark.
    vtkRenderer* ren = P->getRenderer();
    for (double s : {15.0, 45.0}) {
        int d[2];
        tela(ren, 0, H - 13, s, d);
        EXPECT_GT(pixel(janelaPan, d[0], d[1]), 80) << "bone at arc " << s;
        tela(ren, 0, H - 3, s, d);
        EXPECT_LT(pixel(janelaPan, d[0], d[1]), 20) << "air at arc " << s;
        tela(ren, 0, H - 22, s, d);
        EXPECT_LT(pixel(janelaPan, d[0], d[1]), 20) << "air at arc " << s;
    }
    // The frame of the pane (display profile byte 3).
    EXPECT_GT(std::max({pixel(janelaPan, 0, 100), pixel(janelaPan, 1, 100), pixel(janelaPan, 2, 100)}), 200);

    // Cross-sections: four tiles, each showing the section of the bone at its centre and air
    // at the sides.
    ASSERT_EQ(X->linhas, 1);
    ASSERT_EQ(X->colunas, 4);
    vtkRenderer* rc = X->getRenderer();
    for (int j = 0; j < 4; ++j) {
        EXPECT_GT(X->posicaoCorte(0, j, 0), 0);
        int d[2];
        tela(rc, 20.5 * j + 10, 10, 0, d);
        EXPECT_GT(pixel(janelaCortes, d[0], d[1]), 200) << "tile " << j;
        tela(rc, 20.5 * j + 1.5, 10, 0, d);
        EXPECT_LT(pixel(janelaCortes, d[0], d[1]), 20) << "tile " << j;
    }
    // The ruler marks the four cross-sections across the arch.
    EXPECT_EQ(X->regua->desenhos.size(), 4);
    capturar(janelaPan, "panoramica");
    capturar(janelaCortes, "cortes");
}

TEST_F(Paineis, RenderizarSemMudancaNaoRemonta)
{
    montarConjunto();
    const int antes = X->getMontagens();
    conjunto->renderizar();
    EXPECT_EQ(X->getMontagens(), antes);
    // Moving only the vertical centre keeps the cross-section positions.
    const double primeira = X->posicaoCorte(0, 0, 0);
    conjunto->setCentroVertical(X->centroVertical + 1);
    conjunto->renderizar();
    EXPECT_EQ(X->posicaoCorte(0, 0, 0), primeira);
}

TEST_F(Paineis, SetFerramentaTrocaOModo)
{
    montarConjunto();
    conjunto->setFerramenta(4);
    EXPECT_EQ(P->getEstilo()->GetInteractionMode(), 40);
    EXPECT_EQ(X->getEstilo()->GetInteractionMode(), 40);
    conjunto->setFerramenta(0);
    EXPECT_EQ(P->getEstilo()->GetInteractionMode(), 4);
}

TEST_F(Paineis, DuploCliqueDoPainelPeloRelogio)
{
    montarConjunto();
    double t = 100;
    RelogioCliques::definir([&t] { return t; });
    CImagemInteractorStyle* e = P->getEstilo();
    vtkRenderWindowInteractor* i = e->GetInteractor();
    ASSERT_NE(i, nullptr);
    vtkRenderer* ren = P->getRenderer();
    int a[2], b[2];
    // Presses at height 20 (world y = top - 20), away from the vertical-centre line.
    const double y = controle->getImagemAtual()->GetBounds()[5] - 20;
    tela(ren, 0, y, 15, a);
    tela(ren, 0, y, 45, b);
    auto pressionar = [&](const int* p) {
        evento(i, p[0], p[1]);
        e->OnLeftButtonDown();
        e->OnLeftButtonUp();
    };
    // 0.2 s apart: a double click, and the second press does nothing else.
    pressionar(a);
    EXPECT_NEAR(X->getPosicao(), 15, 0.5);
    t += 0.2;
    pressionar(b);
    EXPECT_EQ(ouvinte.duplos, QList<int>{4});
    EXPECT_NEAR(X->getPosicao(), 15, 0.5);
    // 0.3 s apart: the second press is ignored altogether.
    t += 5;
    pressionar(a);
    t += 0.3;
    pressionar(b);
    EXPECT_EQ(ouvinte.duplos.size(), 1);
    EXPECT_NEAR(X->getPosicao(), 15, 0.5);
    // A motion in between makes it a first press again.
    t += 5;
    pressionar(a);
    evento(i, b[0], b[1]);
    e->OnMouseMove();
    t += 0.1;
    pressionar(b);
    EXPECT_EQ(ouvinte.duplos.size(), 1);
    EXPECT_NEAR(X->getPosicao(), 45, 0.5);
}

TEST_F(Paineis, AlcaADoisMilimetrosPegaEAlemNao)
{
    montarConjunto();
    CImagemInteractorStyle* e = P->getEstilo();
    vtkRenderWindowInteractor* i = e->GetInteractor();
    vtkRenderer* ren = P->getRenderer();
    int d[2];
    tela(ren, 0, controle->getImagemAtual()->GetBounds()[5] - 20, 15, d);
    double w[3];
    mundo(ren, d[0], d[1], w);
    // Frame box 1's z minimum is the fifth handle (kind 0).
    double alvo = w[2] + 2.0;
    while (std::fabs(alvo - w[2]) > 2.0)
        alvo = std::nextafter(alvo, -1e9);
    ASSERT_GT(std::fabs(alvo - w[2]), 1.999999);
    P->caixa1[4] = alvo;
    evento(i, d[0], d[1]);
    e->OnMouseMove();
    e->OnLeftButtonDown();
    EXPECT_EQ(e->getAlcaHorizontal(), 4);
    EXPECT_EQ(e->GetState(), 40);
    e->OnLeftButtonUp();

    P->caixa1[4] = w[2] + 2.001;
    evento(i, d[0], d[1]);
    e->OnMouseMove();
    e->OnLeftButtonDown();
    EXPECT_EQ(e->getAlcaHorizontal(), -1);
    e->OnLeftButtonUp();
}

TEST_F(Paineis, CursorSemTravaNaoPegaNemMoveOsCortes)
{
    montarConjunto();
    conjunto->setTravado(false);
    CImagemInteractorStyle* e = P->getEstilo();
    vtkRenderWindowInteractor* i = e->GetInteractor();
    int d[2];
    tela(P->getRenderer(), 0, controle->getImagemAtual()->GetBounds()[5] - 20, P->cursor + 1, d);
    const double antes = X->getPosicao();
    evento(i, d[0], d[1]);
    e->OnMouseMove();
    e->OnLeftButtonDown();
    EXPECT_EQ(e->getAlcaHorizontal(), -1);
    EXPECT_EQ(e->GetState(), 40);
    EXPECT_EQ(X->getPosicao(), antes);
    e->OnLeftButtonUp();
    // With the lock on the same press grabs the cursor line and drags it.
    conjunto->setTravado(true);
    evento(i, d[0], d[1]);
    e->OnMouseMove();
    e->OnLeftButtonDown();
    EXPECT_EQ(e->getAlcaHorizontal(), 0);
    const double cursor = P->cursor;
    int d2[2];
    tela(P->getRenderer(), 0, controle->getImagemAtual()->GetBounds()[5] - 20, P->cursor + 6, d2);
    evento(i, d2[0], d2[1]);
    e->OnMouseMove();
    EXPECT_NEAR(P->cursor - cursor, 5, 0.5);
    // Releasing it rebuilds the cross-sections about the new cursor and stores it.
    e->OnLeftButtonUp();
    EXPECT_EQ(obliquo->meioArco, P->cursor);
}

TEST_F(Paineis, RodaDosCortesPorEspacamentoLinhaEPagina)
{
    montarConjunto();
    X->setGrade(2, 4);
    X->setPosicao(31);
    conjunto->renderizar();
    CImagemInteractorStyle* e = X->getEstilo();
    vtkRenderWindowInteractor* i = e->GetInteractor();
    struct Caso
    {
        int ctrl, shift;
        double passo;
    };
    // Spacing, one row, one page less one cross-section, one page.
    const Caso casos[] = {{0, 0, 1}, {0, 1, 4}, {1, 0, 7}, {1, 1, 8}};
    for (const Caso& c : casos) {
        X->setPosicao(31);
        evento(i, 200, 100, c.ctrl, c.shift);
        e->OnMouseWheelBackward();
        EXPECT_EQ(e->getPassoRoda(), c.passo);
        EXPECT_EQ(X->getPosicao(), 31 + c.passo);
        e->OnMouseWheelForward();
        EXPECT_EQ(X->getPosicao(), 31);
    }
    // Over the panoramic pane one notch is one unit whatever the modifiers.
    CImagemInteractorStyle* ep = P->getEstilo();
    evento(ep->GetInteractor(), 200, 100, 1, 1);
    ep->OnMouseWheelBackward();
    EXPECT_EQ(X->getPosicao(), 32);
}

// ---------------------------------------------------------------------------------------
// Slice-view styles

class EstilosCortes : public EstudoPaineis
{
protected:
    EventosMouse* estilo(int tipo)
    {
        CCorte2d* v = controle->conjuntoCortes->getCorte(tipo);
        return v ? EventosMouse::SafeDownCast(v->getEstiloMouse()) : nullptr;
    }
};

TEST_F(EstilosCortes, DuploCliquePeloRelogio)
{
    abrir();
    double t = 50;
    RelogioCliques::definir([&t] { return t; });
    EventosMouse* e = estilo(3);
    ASSERT_NE(e, nullptr);
    vtkRenderWindowInteractor* i = e->GetInteractor();
    evento(i, 100, 100);
    e->OnLeftButtonDown();
    e->OnLeftButtonUp();
    t += 0.2;
    e->OnLeftButtonDown();
    e->OnLeftButtonUp();
    EXPECT_EQ(ouvinte.duplos, QList<int>{3});
    t += 5;
    e->OnLeftButtonDown();
    e->OnLeftButtonUp();
    t += 0.3;
    e->OnLeftButtonDown();
    e->OnLeftButtonUp();
    EXPECT_EQ(ouvinte.duplos.size(), 1);
}

TEST_F(EstilosCortes, RodaAndaPeloEspacamentoDoProprioEixo)
{
    abrir(criarVolumeArco(0.4, 0.5, 0.8));
    struct Caso
    {
        int tipo;
        double espacamento;
    };
    for (const Caso& c : {Caso{1, 0.5}, Caso{2, 0.4}, Caso{3, 0.8}}) {
        EventosMouse* e = estilo(c.tipo);
        ASSERT_NE(e, nullptr);
        CCorte2d* v = controle->conjuntoCortes->getCorte(c.tipo);
        vtkRenderWindowInteractor* i = e->GetInteractor();
        evento(i, 100, 100);
        const double antes = v->getPosicao();
        e->OnMouseWheelBackward();
        EXPECT_NEAR(e->getPasso(), c.espacamento, 1e-6) << c.tipo;
        EXPECT_NEAR(std::fabs(v->getPosicao() - antes), c.espacamento, 1e-6) << c.tipo;
        evento(i, 100, 100, 1, 1);
        e->OnMouseWheelForward();
        EXPECT_NEAR(e->getPasso(), c.espacamento * 10, 1e-5) << c.tipo;
        EXPECT_NEAR(std::fabs(v->getPosicao() - antes), c.espacamento * 9, 1e-5) << c.tipo;
    }
}

TEST_F(EstilosCortes, ShiftGTresVezesDa65)
{
    abrir();
    EventosMouse* e = estilo(3);
    CPerfilExibicao* perfil = controle->perfilExibicao;
    ASSERT_EQ(perfil->distanciaCentro, 20);
    vtkRenderWindowInteractor* i = e->GetInteractor();
    evento(i, 100, 100, 0, 1, "G");
    for (int k = 0; k < 3; ++k)
        e->OnKeyPress();
    EXPECT_EQ(perfil->distanciaCentro, 65);
    evento(i, 100, 100, 0, 1, "H");
    e->OnKeyPress();
    EXPECT_EQ(perfil->distanciaCentro, 50);
    perfil->distanciaCentro = 20;
    e->OnKeyPress();
    EXPECT_EQ(perfil->distanciaCentro, 5);
    e->OnKeyPress();
    EXPECT_EQ(perfil->distanciaCentro, 5);

    // A four times from 0: 1, 2, 3, 0; F9 and Escape reach the main window as key codes.
    evento(i, 100, 100, 0, 0, "a");
    for (int esperado : {1, 2, 3, 0}) {
        e->OnKeyPress();
        EXPECT_EQ(perfil->modoInformacao, esperado);
    }
    evento(i, 100, 100, 0, 0, "F9");
    e->OnKeyPress();
    evento(i, 100, 100, 0, 0, "Escape");
    e->OnKeyPress();
    evento(i, 100, 100, 1, 1, "m");
    e->OnKeyPress();
    EXPECT_EQ(ouvinte.teclas, (QList<QPair<int, int>>{{16777272, 1}, {0, 1}, {77, 99}}));
}

TEST_F(EstilosCortes, AltF7SubtraiAFaixaOuNaoMudaNada)
{
    // Bone of the arch at 2000 plus one voxel of 6000, all inside the crop box.
    auto v = criarVolumeArco();
    *static_cast<short*>(v->GetScalarPointer(60, 70, 26)) = 6000;
    abrir(v);
    CCaixaRecorte* caixa = controle->conjuntoCortes->caixaRecorte;
    caixa->x1 = caixa->y1 = caixa->z1 = 0;
    caixa->x2 = caixa->y2 = caixa->z2 = 100;
    EventosMouse* e = estilo(3);
    vtkRenderWindowInteractor* i = e->GetInteractor();
    i->SetAltKey(1);
    evento(i, 100, 100, 0, 0, "F7");
    i->SetAltKey(1);
    auto exibido = [&]() -> int {
        vtkImageData* x = controle->volume3d->imagemExibida;
        return x ? *static_cast<short*>(x->GetScalarPointer(60, 70, 26)) : -1;
    };
    vtkDataObject* entradaAntes = controle->mapperVolume->GetInputDataObject(0, 0);
    {
        FakePerguntador perguntador;   // no answers queued: the first prompt is cancelled
        e->OnKeyPress();
        EXPECT_EQ(perguntador.perguntas.size(), 1);
    }
    {
        FakePerguntador perguntador;
        perguntador.responder(5000);   // the second prompt is cancelled
        e->OnKeyPress();
        EXPECT_EQ(perguntador.perguntas.size(), 2);
    }
    // Cancel changed nothing in the volume.
    EXPECT_EQ(exibido(), -1);
    EXPECT_EQ(controle->mapperVolume->GetInputDataObject(0, 0), entradaAntes);
    EXPECT_EQ(*static_cast<short*>(controle->getImagemAtual()->GetScalarPointer(60, 70, 26)), 6000);
    {
        FakePerguntador perguntador;
        perguntador.responder(5000);
        perguntador.responder(25000);
        perguntador.responder(5000);
        e->OnKeyPress();
        ASSERT_EQ(perguntador.perguntas.size(), 3);
        EXPECT_EQ(perguntador.perguntas[0].titulo, "Threshold inicio");
        EXPECT_EQ(perguntador.perguntas[1].titulo, "Threshold final");
        EXPECT_EQ(perguntador.perguntas[2].titulo, "Threshold sub");
        EXPECT_EQ(perguntador.perguntas[2].texto, "Default=5000");
        EXPECT_EQ(perguntador.perguntas[1].maximo, 50000);
    }
    // Accepted: the 6000 voxel is lowered to 1000 in the displayed image, the bone (2000,
    // below the band) stays, and the volume and the slice views show that image.
    EXPECT_EQ(exibido(), 1000);
    vtkImageData* x = controle->volume3d->imagemExibida;
    EXPECT_EQ(*static_cast<short*>(x->GetScalarPointer(60, 70, 20)), *static_cast<short*>(v->GetScalarPointer(60, 70, 20)));
    EXPECT_EQ(controle->mapperVolume->GetInputDataObject(0, 0), x);
    EXPECT_EQ(*static_cast<short*>(controle->getImagemAtual()->GetScalarPointer(60, 70, 26)), 6000);
}

TEST_F(EstilosCortes, CantoDaCaixaDeRecorteEArrasto)
{
    abrir();
    EventosMouse* e = estilo(3);
    vtkRenderWindowInteractor* i = e->GetInteractor();
    controle->fatiado = true;
    controle->eixoFatia = 0;
    evento(i, 100, 100);
    i->SetEventInformation(100, 100, 0, 0);
    e->calcularPosicao();
    const double* p = e->getPontoEscolhido();
    CCaixaRecorte* b = controle->conjuntoCortes->caixaRecorte;
    b->x1 = p[0] - 15;
    b->y1 = p[1] - 15;
    b->x2 = p[0];
    b->y2 = p[1];
    b->z1 = p[2] - 10;
    b->z2 = p[2] + 10;
    e->OnLeftButtonDown();
    EXPECT_EQ(e->getAlca(), 95);
    const double x2 = b->x2, y2 = b->y2;
    evento(i, 110, 100);
    e->OnMouseMove();
    EXPECT_GT(std::fabs(e->getDelta()[0]), 1);
    EXPECT_NEAR(b->x2 - x2, e->getDelta()[0], 1e-9);
    EXPECT_NEAR(b->y2, y2, 1e-9);
    e->OnLeftButtonUp();
}

TEST_F(EstilosCortes, LinhaGuiaA50PixelsTranslada)
{
    abrir();
    EventosMouse* e = estilo(1);
    ASSERT_NE(e, nullptr);
    controle->angulacaoAtiva = true;
    CCorte2d* v = controle->conjuntoCortes->getCorte(1);
    v->renderizar();
    CVUXDesenhos* d = v->getDesenhos();
    double G[3];
    controle->conjuntoCortes->getPosicaoCortes(G);
    for (int k = 0; k < 3; ++k)
        d->pontoReferencia2[k] = d->pontoReferencia1[k] = d->pontoReferencia3[k] = G[k];
    d->pontoReferencia1[0] -= 20;   // first line along x
    d->pontoReferencia3[2] -= 20;   // second line along z
    vtkRenderer* ren = v->getRenderizador();
    double g[3], a[3];
    vtkInteractorObserver::ComputeWorldToDisplay(ren, G[0], G[1], G[2], g);
    vtkInteractorObserver::ComputeWorldToDisplay(ren, G[0] - 20, G[1], G[2], a);
    const double ux = (a[0] - g[0]) / std::hypot(a[0] - g[0], a[1] - g[1]);
    const double uy = (a[1] - g[1]) / std::hypot(a[0] - g[0], a[1] - g[1]);
    vtkRenderWindowInteractor* i = e->GetInteractor();
    evento(i, static_cast<int>(std::lround(g[0] + 50 * ux)), static_cast<int>(std::lround(g[1] + 50 * uy)));
    e->OnLeftButtonDown();
    EXPECT_EQ(e->getAlca(), 42);
    e->OnLeftButtonUp();
    // 100 pixels away it is a rotation handle of the first line.
    evento(i, static_cast<int>(std::lround(g[0] + 100 * ux)), static_cast<int>(std::lround(g[1] + 100 * uy)));
    e->OnMouseMove();
    e->OnLeftButtonDown();
    EXPECT_TRUE(e->getAlca() == 21 || e->getAlca() == 22) << e->getAlca();
    e->OnLeftButtonUp();
}

TEST_F(EstilosCortes, CliqueNaBordaCriaLinhaDeReferencia)
{
    abrir();
    controle->conjuntoCortes->setFerramenta(4, false);
    CCorte2d* v = controle->conjuntoCortes->getCorte(3);
    auto* e = EventosBezier::SafeDownCast(v->getEstiloCurva());
    ASSERT_NE(e, nullptr);
    v->renderizar();
    vtkRenderWindowInteractor* i = e->GetInteractor();
    ASSERT_NE(i, nullptr);
    const int antes = controle->pontosMarcados->desenhos.size();
    evento(i, 100, 3);
    e->OnLeftButtonDown();
    ASSERT_EQ(controle->pontosMarcados->desenhos.size(), antes + 1);
    const CDesenho* linha = controle->pontosMarcados->desenhos.last();
    EXPECT_EQ(linha->tipo, 11);
    EXPECT_EQ(linha->ferramenta, 3);
    EXPECT_EQ(linha->x1, 0);
    EXPECT_EQ(linha->x2, controle->limites[1]);
    EXPECT_EQ(linha->y1, e->getPontoEscolhido()[1]);
    EXPECT_EQ(e->getLinhaReferenciaAtual(), antes);
    // Dragged, it takes the pointer's y; released in the left border it is deleted.
    evento(i, 100, 120);
    e->OnMouseMove();
    EXPECT_EQ(linha->y1, e->getPontoEscolhido()[1]);
    evento(i, 3, 120);
    e->OnLeftButtonUp();
    EXPECT_EQ(controle->pontosMarcados->desenhos.size(), antes);
}

// ---------------------------------------------------------------------------------------
// The exam controller and the views manager

TEST_F(Paineis, InstantaneoGuardaEFaseModo1RestauraOsPaineis)
{
    montarConjunto();
    FakePerguntador perguntador;
    X->setModoCortes(2);
    X->setPosicoesLados(12, 50);
    P->setPosicao(20);
    conjunto->renderizar();
    CPosicao posicao;
    controle->salvarEstadoVisualizacao(&posicao);
    EXPECT_EQ(posicao.direcao, 2);
    EXPECT_EQ(posicao.cortePan, 20);
    EXPECT_EQ(posicao.corteATMD, 12);
    EXPECT_EQ(posicao.corteATME, 50);
    EXPECT_EQ(posicao.zoomCortes, X->getRenderer()->GetActiveCamera()->GetParallelScale());
    EXPECT_EQ(posicao.pan2d.window, 2000);

    X->setModoCortes(0);
    X->setPosicoesLados(1, 2);
    P->setPosicao(0);
    posicao.modo = 1;
    controle->aplicarFase(&posicao);
    EXPECT_EQ(X->getModoCortes(), 2);
    EXPECT_EQ(P->getPosicao(), 20);
    EXPECT_EQ(X->getPosicaoLado1(), 12);
    EXPECT_EQ(X->getPosicaoLado2(), 50);
}

TEST_F(Paineis, MedidasDaPanoramicaVoltamDoArquivo)
{
    montarConjunto();
    FakePerguntador perguntador;
    ASSERT_FALSE(controle->pastaProjeto.isEmpty());
    QDir().mkpath(controle->pastaProjeto);
    conjunto->getMedidas()->novaMedida(3);
    conjunto->getMedidas()->setPontoFinal(4, 5, 0);
    controle->salvarProjeto();
    const QString arquivo = controle->pastaProjeto + "/desenhos_pan.dat";
    ASSERT_TRUE(QFile::exists(arquivo));
    delete controle->conjuntoJanelas;
    EXPECT_EQ(controle->conjuntoJanelas, nullptr);
    EXPECT_EQ(controle->painelPanoramico, nullptr);
    conjunto = CConjuntoJanelas::criarParaExame(controle.get());
    ASSERT_EQ(conjunto->getMedidas()->medidas.size(), 1);
    EXPECT_EQ(conjunto->getMedidas()->medidas[0]->x2, 4);
    EXPECT_EQ(controle->painelPanoramico, conjunto->getPainelPanoramico());
}

TEST_F(Paineis, PainelDeFiltroAgeNosPaineisDaPanoramica)
{
    montarConjunto();
    CCorte2d* axial = controle->conjuntoCortes->getCorteAxial();
    axial->getPropriedade()->SetColorWindow(400);
    X->getPropriedade()->SetColorWindow(2500);
    X->setNitidez(7, 120);

    // Panoramic window hidden: the target is the MPR views and "Pan" only reloads.
    CfrmFiltro2d painel;
    EXPECT_EQ(painel.janelaAtual, 3);
    painel.btnToPan->click();
    EXPECT_EQ(painel.janelaAtual, 3);
    EXPECT_EQ(painel.sldWindow->value(), 400);

    // Shown: "Pan" makes the panoramic pane the target, remembered by the views manager.
    ouvinte.panVisivel = true;
    painel.btnToPan->click();
    EXPECT_EQ(painel.janelaAtual, 4);
    EXPECT_EQ(conjunto->janelaFiltro, 4);
    EXPECT_EQ(painel.btnToPan->text(), "* Pan *");
    EXPECT_EQ(painel.sldWindow->value(), 2000);
    // Sliders act on the pane at once; the MPR views keep theirs.
    painel.sldWindow->setValue(1234);
    painel.sldAmount->setValue(30);
    EXPECT_EQ(P->getPropriedade()->GetColorWindow(), 1234);
    EXPECT_EQ(P->getNitidez(), 30);
    EXPECT_EQ(axial->getPropriedade()->GetColorWindow(), 400);
    EXPECT_EQ(X->getPropriedade()->GetColorWindow(), 2500);

    // "Cortes" loads the cross-section pane's values; a new panel starts on that kind.
    painel.btnToCortes->click();
    EXPECT_EQ(painel.janelaAtual, 8);
    EXPECT_EQ(conjunto->janelaFiltro, 8);
    EXPECT_EQ(painel.btnToCortes->text(), textoIdioma(" * Cortes *", " * Slices *"));
    EXPECT_EQ(painel.sldWindow->value(), 2500);
    EXPECT_EQ(painel.sldAmount->value(), 7);
    EXPECT_EQ(painel.sldRadius->value(), 120);
    {
        CfrmFiltro2d outro;
        EXPECT_EQ(outro.janelaAtual, 8);
    }
    // A mouse window change in the pane shows in the panel.
    X->getPropriedade()->SetColorWindow(777);
    painel.atualizarWL();
    EXPECT_EQ(painel.txtWindow->text(), "777");
    // The percentage release gives the other two kinds the same window and level.
    painel.sldWindow->setValue(900);
    emit painel.sldWindow->sliderReleased();
    EXPECT_EQ(X->getPropriedade()->GetColorWindow(), 900);
    emit painel.sldPercentagem->sliderReleased();
    EXPECT_EQ(P->getPropriedade()->GetColorWindow(), 900);
    EXPECT_EQ(axial->getPropriedade()->GetColorWindow(), 900);

    // A window/level preset goes to the target pane.
    const QString pasta = CParametros::getInstancia()->pastaDados + "filtros/Default/";
    QDir().mkpath(pasta);
    CFiltro2d claro;
    claro.filtroMpr.window = 3333;
    claro.filtroMpr.level = 444;
    ASSERT_TRUE(claro.salvarArquivo(pasta + "Claro.pst"));
    painel.carregarPresets();
    ASSERT_EQ(painel.lstWindowLevel->count(), 1);
    painel.lstWindowLevel->setCurrentRow(0);
    emit painel.lstWindowLevel->itemClicked(painel.lstWindowLevel->item(0));
    EXPECT_EQ(X->getPropriedade()->GetColorWindow(), 3333);
    EXPECT_EQ(X->getPropriedade()->GetColorLevel(), 444);
    EXPECT_EQ(axial->getPropriedade()->GetColorWindow(), 900);

    // A preset saved from the views takes its panoramic and cross-section records from the
    // panes.
    QString arquivo = pasta + "Todos.f2d";
    painel.salvarComo(&arquivo);
    CFiltro2d lido;
    lido.lerArquivo(arquivo);
    EXPECT_EQ(lido.filtroMpr.window, 900);
    EXPECT_EQ(lido.filtroPan.window, 900);
    EXPECT_EQ(lido.filtroPan.sharpen, 30);
    EXPECT_EQ(lido.filtroCortes.window, 3333);

    // "MPR" goes back to the slice views.
    painel.btnToMPR->click();
    EXPECT_EQ(painel.janelaAtual, 3);
    EXPECT_EQ(conjunto->janelaFiltro, 3);
    EXPECT_EQ(painel.sldWindow->value(), 900);
}

TEST_F(Paineis, ViaAereaComAPanoramicaMostraAImagemDoPainel)
{
    // With the panoramic window set, the airway action shows the panoramic pane's image in
    // the 3-D view and analyses nothing.
    montarConjunto();
    controle->volume3d->executarAcao(1, 100);
    vtkDataObject* painel = P->getMapper()->GetInput();
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(controle->mapperVolume->GetInputDataObject(0, 0), painel);
    EXPECT_EQ(controle->volume3d->volumeSegmentado, 0);
    EXPECT_EQ(controle->mapperVolume2, nullptr);
}

namespace
{
struct Rgb
{
    int r = 0, g = 0, b = 0;
};

// The colours of the window's last frame, row by row from the bottom.
std::vector<Rgb> quadroRgb(vtkRenderWindow* j)
{
    const int* t = j->GetSize();
    unsigned char* p = j->GetPixelData(0, 0, t[0] - 1, t[1] - 1, 0);
    std::vector<Rgb> q(static_cast<size_t>(t[0]) * t[1]);
    for (size_t i = 0; i < q.size(); ++i)
        q[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    delete[] p;
    return q;
}

// How many pixels of the box of that radius around display (x, y) pass the test.
template <typename F>
int contar(vtkRenderWindow* j, const std::vector<Rgb>& q, double x, double y, int raio, F teste)
{
    const int* t = j->GetSize();
    int n = 0;
    for (int v = static_cast<int>(std::lround(y)) - raio; v <= std::lround(y) + raio; ++v)
        for (int u = static_cast<int>(std::lround(x)) - raio; u <= std::lround(x) + raio; ++u)
            if (u >= 0 && v >= 0 && u < t[0] && v < t[1] && teste(q[static_cast<size_t>(v) * t[0] + u]))
                ++n;
    return n;
}

bool azulClaro(const Rgb& c)
{
    return c.b > 170 && c.b - c.r > 25;
}
bool verde(const Rgb& c)
{
    return c.g > 200 && c.r < 80 && c.b < 80;
}
// A thin line may fall between two pixel rows and show at half its colour on each.
bool vermelho(const Rgb& c)
{
    return c.r > 100 && c.g < 40 && c.b < 40;
}
} // namespace

// The axial view shows the panoramic set's ruler across the arch (light blue, the
// cross-section under the pointer green), ticks at the selected cross-sections and the pointer's
// circle, and none of it while the panoramic window is hidden.
TEST_F(Paineis, VistaAxialMostraAsMarcasDaPanoramicaSoComElaVisivel)
{
    montarConjunto();
    controle->obliquos << obliquo.get();
    controle->conjuntoCortes->indiceObliquoAtual = 0;
    ASSERT_EQ(controle->conjuntoCortes->getObliquoAtual(), obliquo.get());
    CPerfilExibicao* perfil = controle->perfilExibicao;
    perfil->guias = perfil->borda = false;
    perfil->referencia = perfil->curvaObq = perfil->selecao = perfil->posicaoCirculo = true;
    CCorte2d* axial = controle->conjuntoCortes->getCorteAxial();
    axial->getDesenhos()->setTipo(3);
    vtkRenderWindow* j = janelas[2];
    vtkRenderer* ren = axial->getRenderizador();
    ASSERT_EQ(X->regua->desenhos.size(), 4);

    // The pointer over the second cross-section, at a point in the air inside the arch.
    P->posicaoEscolhida = X->regua->desenhos[1]->getNome().toDouble();
    P->pontoEscolhido[0] = 30;
    P->pontoEscolhido[1] = 20;
    P->pontoEscolhido[2] = axial->getPosicao();
    // A selected cross-section 10 mm along the arch.
    obliquo->adicionarSelecao(10);

    auto render = [&](bool visivel) {
        ouvinte.panVisivel = visivel;
        j->Render();
        return quadroRgb(j);
    };
    const std::vector<Rgb> sem = render(false);
    const std::vector<Rgb> com = render(true);
    capturar(j, "axial-panoramica");

    // Each tick crosses the arch (its labels sit at its ends); the second one green.
    int q[2];
    for (int k = 0; k < 4; ++k) {
        const CDesenho* d = X->regua->desenhos[k];
        tela(ren, (d->x1 + d->x2) / 2, (d->y1 + d->y2) / 2, d->z1, q);
        auto cor = k == 1 ? verde : azulClaro;
        EXPECT_GT(contar(j, com, q[0], q[1], 1, cor), 0) << "tick " << k;
        EXPECT_EQ(contar(j, sem, q[0], q[1], 1, cor), 0) << "tick " << k;
    }
    // The large label of the tick on a multiple of 5 mm, white at its first end.
    // Brighter than the bone (230).
    auto rotulo = [](const Rgb& c) { return c.r > 245 && c.g > 245 && c.b > 245; };
    int comRotulo = 0;
    for (const CDesenho* d : X->regua->desenhos) {
        if (static_cast<int>(d->getNome().toDouble()) % 5 != 0)
            continue;
        ++comRotulo;
        tela(ren, d->x1, d->y1, d->z1, q);
        EXPECT_GT(contar(j, com, q[0], q[1], 8, rotulo), 5) << d->getNome().toStdString();
        EXPECT_EQ(contar(j, sem, q[0], q[1], 8, rotulo), 0) << d->getNome().toStdString();
    }
    EXPECT_EQ(comRotulo, 1);
    // The tick at the selected 10 mm: white, across the arch there.
    double a[3], n[3];
    X->pontoEDirecao(10, a, n);
    tela(ren, a[0] + 3.5 * n[0], a[1] + 3.5 * n[1], a[2], q);
    auto branco = [](const Rgb& c) { return c.r > 150 && c.g > 150 && c.b > 150; };
    EXPECT_GT(contar(j, com, q[0], q[1], 1, branco), 0);
    EXPECT_EQ(contar(j, sem, q[0], q[1], 1, branco), 0);
    // The pointer's circle.
    tela(ren, 30, 20, axial->getPosicao(), q);
    auto aceso = [](const Rgb& c) { return c.r + c.g + c.b > 300; };
    EXPECT_GT(contar(j, com, q[0], q[1], 2, aceso), 0);
    EXPECT_EQ(contar(j, sem, q[0], q[1], 2, aceso), 0);

    // Without the views manager's profile flags the ruler goes; in a capture the circle goes.
    perfil->referencia = false;
    perfil->capturando = true;
    const std::vector<Rgb> sem2 = render(true);
    perfil->capturando = false;
    const CDesenho* d = X->regua->desenhos[0];
    tela(ren, (d->x1 + d->x2) / 2, (d->y1 + d->y2) / 2, d->z1, q);
    EXPECT_GT(contar(j, com, q[0], q[1], 1, azulClaro), 0);
    EXPECT_EQ(contar(j, sem2, q[0], q[1], 1, azulClaro), 0);
    tela(ren, 30, 20, axial->getPosicao(), q);
    EXPECT_EQ(contar(j, sem2, q[0], q[1], 2, aceso), 0);
    controle->obliquos.clear();
}

// The panes draw the set's measurements: one of the panoramic pane where it was made, and one
// of a cross-section in that cross-section's cell only.
TEST_F(Paineis, MedidasDesenhadasNosPaineis)
{
    montarConjunto();
    CMedidas* m = conjunto->getMedidas();
    const double H = controle->getImagemAtual()->GetBounds()[5];
    // A red line in the air above the bone, from arc position 15 to 45.
    m->novaMedida(2);
    m->setPontoInicial(0, H - 3, 15, 2, 4, 0);
    m->setPontoFinal(0, H - 3, 45);
    m->medidaAtual->cor = 0xFF0000;
    // A red line in the air at the left of the second cross-section's cell.
    const double pos = X->posicaoCorte(0, 1, 0);
    m->novaMedida(2);
    m->setPontoInicial(2, -10, 0, 2, 8, pos);
    m->setPontoFinal(6, -10, 0);
    m->medidaAtual->cor = 0xFF0000;
    m->medidaAtual = nullptr;

    CPerfilExibicao* perfil = controle->perfilExibicao;
    auto render = [&](bool medidas) {
        perfil->medidas = medidas;
        janelaPan->Render();
        janelaCortes->Render();
        return std::make_pair(quadroRgb(janelaPan), quadroRgb(janelaCortes));
    };
    const auto sem = render(false);
    const auto com = render(true);
    capturar(janelaPan, "panoramica-medida");
    capturar(janelaCortes, "cortes-medida");

    int q[2];
    tela(P->getRenderer(), 0, H - 3, 30, q);
    EXPECT_GT(contar(janelaPan, com.first, q[0], q[1], 2, vermelho), 0);
    EXPECT_EQ(contar(janelaPan, sem.first, q[0], q[1], 2, vermelho), 0);
    // In its cell (column 1: x from 20.5, top at 20.5), not in the first cell.
    const double cw = X->largura + 0.5, ch = X->altura + 0.5;
    tela(X->getRenderer(), cw + 4, ch - 10, 0, q);
    EXPECT_GT(contar(janelaCortes, com.second, q[0], q[1], 2, vermelho), 0);
    EXPECT_EQ(contar(janelaCortes, sem.second, q[0], q[1], 2, vermelho), 0);
    for (int c : {0, 2, 3}) {
        tela(X->getRenderer(), cw * c + 4, ch - 10, 0, q);
        EXPECT_EQ(contar(janelaCortes, com.second, q[0], q[1], 3, vermelho), 0) << "cell " << c;
    }
}

// A measurement drawn with the mouse on the panoramic pane keeps the arc positions it was
// drawn at (the pane's horizontal axis is world z) and shows there.
TEST_F(Paineis, MedidaDesenhadaComOMouseNaPanoramica)
{
    montarConjunto();
    CMedidas* m = conjunto->getMedidas();
    CImagemInteractorStyle* e = P->getEstilo();
    vtkRenderWindowInteractor* i = e->GetInteractor();
    vtkRenderer* ren = P->getRenderer();
    const double H = controle->getImagemAtual()->GetBounds()[5];
    int a[2], b[2], meio[2];
    tela(ren, 0, H - 3, 15, a);
    tela(ren, 0, H - 3, 45, b);
    tela(ren, 0, H - 3, 30, meio);
    const auto antes = [&] {
        janelaPan->Render();
        return quadroRgb(janelaPan);
    }();
    e->setTipoMedida(2);
    P->posicaoEscolhida = 37;   // the pointer was over a cross-section before
    evento(i, a[0], a[1]);
    e->OnLeftButtonDown();
    evento(i, b[0], b[1]);
    e->OnMouseMove();
    e->OnLeftButtonUp();
    ASSERT_NE(m->medidaAtual, nullptr);
    EXPECT_NEAR(m->medidaAtual->z, 15, 0.5);
    EXPECT_NEAR(m->medidaAtual->z2, 45, 0.5);
    EXPECT_NEAR(m->medidaAtual->y, H - 3, 0.5);
    m->medidaAtual->cor = 0xFF0000;
    janelaPan->Render();
    const auto depois = quadroRgb(janelaPan);
    EXPECT_EQ(contar(janelaPan, antes, meio[0], meio[1], 2, vermelho), 0);
    EXPECT_GT(contar(janelaPan, depois, meio[0], meio[1], 2, vermelho), 0);
}

// The panes' screen sharpening changes the rendered picture only while it is on; the
// cross-sections along a line of the axial view follow that view's sharpening instead.
TEST_F(Paineis, NitidezDosPaineisSoQuandoLigada)
{
    montarConjunto();
    auto quadro = [&](vtkRenderWindow* j) {
        j->Render();
        return quadroRgb(j);
    };
    auto diferentes = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
        return n;
    };
    P->setNitidez(40, 200);
    P->setNitidezLigada(0);
    const std::vector<Rgb> desligada = quadro(janelaPan);
    EXPECT_EQ(diferentes(desligada, quadro(janelaPan)), 0);
    P->setNitidezLigada(1);
    const std::vector<Rgb> ligada = quadro(janelaPan);
    EXPECT_GT(diferentes(desligada, ligada), 100);
    // Sharpening in place during the render: a second frame is the same, not sharpened twice.
    EXPECT_EQ(diferentes(ligada, quadro(janelaPan)), 0);
    // Radius not above 1: off.
    P->setNitidez(40, 1);
    EXPECT_EQ(diferentes(desligada, quadro(janelaPan)), 0);

    // Cross-sections along the arch use their own switch.
    const std::vector<Rgb> cortes = quadro(janelaCortes);
    X->setNitidez(40, 200);
    X->setNitidezLigada(1);
    EXPECT_GT(diferentes(cortes, quadro(janelaCortes)), 100);
    X->setNitidezLigada(0);
    EXPECT_EQ(diferentes(cortes, quadro(janelaCortes)), 0);

    // Along a line of the axial view: the axial view's switch, not the pane's own.
    X->setModoCortes(1);
    conjunto->renderizar();
    const std::vector<Rgb> linha = quadro(janelaCortes);
    X->setNitidezLigada(1);
    EXPECT_EQ(diferentes(linha, quadro(janelaCortes)), 0);
    CCorte2d* axial = controle->conjuntoCortes->getCorteAxial();
    axial->setNitidez(40, 200);
    axial->setNitidezLigada(1);
    EXPECT_GT(diferentes(linha, quadro(janelaCortes)), 100);
}

// The cross-section recording walks the panoramic frame's arc range in steps of 0.25 mm, one
// frame each, and puts the cross-sections back; an empty range walks the whole path. The
// true-size capture with an ".avi" name records it as a movie.
TEST_F(Paineis, GravacaoDosCortesPercorreOIntervalo)
{
    montarConjunto();
    QTemporaryDir pasta;
    X->setPosicao(30);
    P->caixa1[4] = 10;
    P->caixa1[5] = 11;
    vuxVideo v;
    v.SetRenderWindow(janelaCortes);
    v.SetFileName(QFile::encodeName(pasta.path() + "/cortes.png").constData());
    ASSERT_TRUE(v.UpdateCortes()) << qPrintable(v.erro);
    EXPECT_EQ(v.posicoesGravadas, (QList<double>{10, 10.25, 10.5, 10.75}));
    EXPECT_EQ(v.arquivos.size(), 4);
    EXPECT_TRUE(QFileInfo::exists(pasta.path() + "/cortes_0003.png"));
    EXPECT_DOUBLE_EQ(X->getPosicao(), 30);

    // The whole path from 0 (cancelled after two frames: the steps are those above).
    P->caixa1[4] = P->caixa1[5] = 0;
    v.progresso = [](int i) { return i < 1; };
    EXPECT_FALSE(v.UpdateCortes());
    EXPECT_EQ(v.posicoesGravadas, (QList<double>{0, 0.25}));
    EXPECT_DOUBLE_EQ(X->getPosicao(), 30);

    // Without the panoramic window there is nothing to record.
    vuxVideo sem;
    sem.SetRenderWindow(janelaCortes);
    sem.SetFileName("x.png");
    IPainelPanoramico* painel = controle->painelPanoramico;
    controle->painelPanoramico = nullptr;
    EXPECT_FALSE(sem.UpdateCortes());
    controle->painelPanoramico = painel;

    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    P->caixa1[4] = 10;
    P->caixa1[5] = 12;
    const QString filme = pasta.path() + "/cortes.avi";
    capturarJanelaEmMilimetros(QFile::encodeName(filme).constData(), 1, janelaCortes, X->getRenderer(), 0, 1, 20,
                               40, nullptr);
    EXPECT_GT(QFileInfo(filme).size(), 0);
    EXPECT_DOUBLE_EQ(X->getPosicao(), 30);
}

// The panes' pictures are the real-size capture: one millimetre of the panoramic (its frame
// box) is k millimetres at the picture's own resolution, k the capture scale; an ".avi" name
// on the cross-section pane records the cross-sections walking their range instead.
TEST_F(Paineis, FigurasDosPaineisEmTamanhoReal)
{
    montarConjunto();
    QTemporaryDir pasta;
    const int tamanhoAntes[2] = {janelaPan->GetSize()[0], janelaPan->GetSize()[1]};
    for (int k : {2, 4}) {
        SCOPED_TRACE(k);
        const QString arquivo = pasta.path() + QString("/pan%1.jpg").arg(k);
        ASSERT_TRUE(P->salvarImagem(arquivo, k));
        const QImage figura(arquivo);
        ASSERT_FALSE(figura.isNull());
        // The whole panoramic frame: its height (the window's rows) and its arc length.
        P->reiniciarRecorte();
        const double alturaMm = P->caixa1[3] - P->caixa1[1], larguraMm = P->caixa1[5] - P->caixa1[4];
        std::fill(P->caixa1, P->caixa1 + 9, 0.0);
        EXPECT_NEAR(figura.height(), alturaMm * k / 25.4 * 96, 1.0);
        EXPECT_NEAR(figura.width(), larguraMm * k / 25.4 * 96, 1.0);
        EXPECT_EQ(figura.dotsPerMeterY(), int(k * 96 / 0.0254));
        // The panoramic, not a blank frame: the bone band is in it.
        int claro = 0;
        for (int y = 0; y < figura.height(); ++y)
            claro += qGray(figura.pixel(figura.width() / 2, y)) > 120;
        EXPECT_GT(claro, 3);
    }
    // The window is given back its size.
    EXPECT_EQ(janelaPan->GetSize()[0], tamanhoAntes[0]);
    EXPECT_EQ(janelaPan->GetSize()[1], tamanhoAntes[1]);

    // A cross-section tile 20 x 20 mm at scale 2: 151 pixels a side, bright bone in it.
    const QString corte = pasta.path() + "/cortes.jpg";
    X->setGrade(1, 1);
    conjunto->renderizar();
    ASSERT_TRUE(X->salvarImagem(corte, 2));
    const QImage tile(corte);
    EXPECT_NEAR(tile.height(), 20.5 * 2 / 25.4 * 96, 2.0);
    EXPECT_NEAR(tile.width(), 20.5 * 2 / 25.4 * 96, 2.0);

    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    P->caixa1[4] = 10;
    P->caixa1[5] = 11;
    const QString filme = pasta.path() + "/video.avi";
    const double posicao = X->getPosicao();
    EXPECT_TRUE(X->salvarImagem(filme, 4));
    EXPECT_GT(QFileInfo(filme).size(), 0);
    EXPECT_DOUBLE_EQ(X->getPosicao(), posicao);
}
