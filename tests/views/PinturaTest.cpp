// What the overlay painters put on an off-screen axial view: landmark dots, a dimension with
// its value label, the centred ruler, the guide lines and the border, checked by pixel probes
// against the same frame with the overlays suspended; and the "DX=" annotation export.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include "EstudoVistas.h"
#include "app/ArquivoAnotacao.h"
#include "app/CParametros.h"
#include "persistence/CDesenho2d.h"
#include "views/CMedidas.h"
#include "views/CVUXDesenhos.h"
#include "views/DesenhoContexto.h"
#include "support/CapturaJanela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <unistd.h>
#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkContextActor.h>
#include <vtkContextItem.h>
#include <vtkContextScene.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkTextProperty.h>
#include <vtkPoints.h>
#include <vtkInteractorObserver.h>
#include <vtkPNGWriter.h>
#include <vtkRenderer.h>

namespace
{
struct Cor
{
    int r, g, b;
};

Cor pixel(vtkImageData* img, double x, double y)
{
    const auto* p = static_cast<unsigned char*>(
        img->GetScalarPointer(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 0));
    return {p[0], p[1], p[2]};
}

bool perto(const Cor& a, const Cor& b, int tol)
{
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// How many pixels of the box around (x, y) satisfy the test.
template <typename F>
int contar(vtkImageData* img, double x, double y, int raio, F teste)
{
    int dims[3];
    img->GetDimensions(dims);
    int n = 0;
    for (int j = static_cast<int>(y) - raio; j <= static_cast<int>(y) + raio; ++j)
        for (int i = static_cast<int>(x) - raio; i <= static_cast<int>(x) + raio; ++i)
            if (i >= 0 && j >= 0 && i < dims[0] && j < dims[1] && teste(pixel(img, i, j)))
                ++n;
    return n;
}

void tela(vtkRenderer* ren, const double w[3], double d[2])
{
    double s[3];
    vtkInteractorObserver::ComputeWorldToDisplay(ren, w[0], w[1], w[2], s);
    d[0] = s[0];
    d[1] = s[1];
}

class Pintura : public EstudoVistas
{
protected:
    void SetUp() override
    {
        EstudoVistas::SetUp();
        for (int i = 0; i < 3; ++i)
        {
            janelas[i] = janelaForaDaTela(300, 300);
            conjunto->criarCorte(janelas[i], i + 1);
        }
        axial = conjunto->getCorteAxial();
        ren = axial->getRenderizador();
        corte = axial->getPosicao();
    }

    CDesenho2d* medida(int tipo, const double a[3], const double b[3], int cor, const QString& texto)
    {
        CMedidas* m = conjunto->medidas;
        m->novaMedida(tipo);
        m->setPontoInicial(a[0], a[1], a[2], tipo, 3, corte);
        m->setPontoFinal(b[0], b[1], b[2]);
        m->medidaAtual->cor = cor;
        m->medidaAtual->texto = texto;
        return m->medidaAtual;
    }

    vtkSmartPointer<vtkImageData> quadro(bool suspenso)
    {
        estudo->perfil.ocultarDesenho3d = suspenso;
        janelas[2]->Render();
        return capturarJanelaRgb(janelas[2]);
    }

    CCorte2d* axial = nullptr;
    vtkRenderer* ren = nullptr;
    double corte = 0;
};
}

TEST_F(Pintura, AxialViewShowsLandmarksDimensionRulerGuidesAndBorder)
{
    CParametros* par = CParametros::getInstancia();
    par->corRegua = Qt::white;
    par->corAxial2 = QColor(255, 170, 255);
    par->corCoronal2 = QColor(255, 170, 0);
    axial->getDesenhos()->setTipo(3);
    estudo->perfil.todosPontos = true;
    estudo->perfil.guiasFinas = false; // no thin full-length guide across the gap

    // A landmark right of the centre, in front, below: octant colour (1, 0.5, 0.5).
    ItemFake ponto;
    ponto.tipo = 6;
    ponto.p1[0] = ponto.p2[0] = 60;
    ponto.p1[1] = ponto.p2[1] = 12;
    ponto.p1[2] = ponto.p2[2] = 5;
    estudo->itens.push_back(ponto);

    // A blue horizontal dimension of 30 mm.
    const double a[3] = {15, 50, corte}, b[3] = {45, 50, corte};
    CDesenho2d* cota = medida(3, a, b, 0x0000FF, QString());
    cota->tamanhoFonte = 11;
    cota->casasDecimais = 1;
    cota->haste = 3;
    conjunto->medidas->medidaAtual = nullptr;

    vtkSmartPointer<vtkImageData> base = quadro(true);
    vtkSmartPointer<vtkImageData> img = quadro(false);
    if (const char* arquivo = std::getenv("TAVUKO_CAPTURA_PINTURA"))
    {
        vtkNew<vtkPNGWriter> w;
        w->SetFileName(arquivo);
        w->SetInputData(img);
        w->Write();
    }

    // Landmark dot.
    double q[2];
    tela(ren, ponto.p2, q);
    EXPECT_GT(contar(img, q[0], q[1], 2, [](Cor c) { return perto(c, {255, 128, 128}, 30); }), 0);
    EXPECT_EQ(contar(base, q[0], q[1], 2, [](Cor c) { return perto(c, {255, 128, 128}, 30); }), 0);

    // Dimension: blue line one pixel above its black shadow, value label beyond its first point.
    double p1[2], p2[2];
    tela(ren, a, p1);
    tela(ren, b, p2);
    auto azulForte = [](Cor c) { return c.b > 100 && c.r < 50 && c.g < 50; };
    EXPECT_GT(contar(img, (p1[0] + p2[0]) / 2, p1[1] + 1, 1, azulForte), 0);
    EXPECT_EQ(contar(base, (p1[0] + p2[0]) / 2, p1[1] + 1, 1, azulForte), 0);
    const double V = 100.0 / ren->GetActiveCamera()->GetParallelScale();
    const double tx = p1[0] - 1.2 * 11 * V;
    auto azul = [](Cor c) { return c.b > 150 && c.r < 80 && c.g < 80; };
    EXPECT_GT(contar(img, tx, p1[1], 14, azul), 10);
    EXPECT_EQ(contar(base, tx, p1[1], 14, azul), 0);

    // Centred ruler: the tick 5 mm right of the centre, white, with its black shadow.
    const double s = 2 * ren->GetActiveCamera()->GetParallelScale() / 300.0;
    const double x5 = 150 + 5 / s;
    auto branco = [](Cor c) { return perto(c, {255, 255, 255}, 20); };
    auto preto = [](Cor c) { return perto(c, {0, 0, 0}, 20); };
    EXPECT_GT(contar(img, x5, 8, 1, branco), 0);
    EXPECT_GT(contar(img, x5 + 1, 8, 1, preto), 0);
    EXPECT_EQ(contar(base, x5, 8, 1, branco), 0);

    // Guide lines: the horizontal guide (coronal colour at alpha 0.75) stops 20 pixels before
    // the slice cursor.
    double cursor[3], c[2];
    conjunto->getPosicaoCortes(cursor);
    tela(ren, cursor, c);
    int laranja = 0; // how much more orange the guide's rows are than without overlays
    for (int dy = -1; dy <= 1; ++dy)
    {
        const Cor g = pixel(img, c[0] - 40, c[1] + dy), gb = pixel(base, c[0] - 40, c[1] + dy);
        laranja = std::max(laranja, (g.r - g.b) - (gb.r - gb.b));
    }
    EXPECT_GT(laranja, 40);
    const Cor lacuna = pixel(img, c[0] - 10, c[1]);
    const Cor lacunaBase = pixel(base, c[0] - 10, c[1]);
    EXPECT_TRUE(perto(lacuna, lacunaBase, 3));

    // Border in the axial view's colour.
    auto rosa = [](Cor c) { return perto(c, {255, 170, 255}, 20); };
    EXPECT_GT(contar(img, 1, 150, 1, rosa), 0);
    EXPECT_EQ(contar(base, 1, 150, 1, rosa), 0);
}

TEST_F(Pintura, AngleLabelOnlyForTwoArmsAndClearOfItsLeader)
{
    axial->getDesenhos()->setTipo(3);
    // An angle dimension of the built-in angle style, its label at the end of a leader.
    auto angulo = [&](const double a[3], const double b[3], const double l[3]) {
        CDesenho2d* m = medida(3, a, b, 0x0000FF, QString());
        m->tamanhoFonte = 11;
        m->casasDecimais = 2;
        m->sufixo = QString(QChar(0x00B0));
        m->lincar = true;
        m->lnkX = l[0];
        m->lnkY = l[1];
        m->lnkZ = l[2];
        conjunto->medidas->medidaAtual = nullptr;
        return m;
    };
    auto azul = [](Cor c) { return c.b > 150 && c.r < 80 && c.g < 80; };
    auto salvar = [&](vtkImageData* img, const char* nome) {
        const QByteArray pasta = qgetenv("TAVUKO_CAPTURA_PINTURA_PASTA");
        if (pasta.isEmpty())
            return;
        vtkNew<vtkPNGWriter> w;
        w->SetFileName((pasta + "/" + nome).constData());
        w->SetInputData(img);
        w->Write();
    };

    // Three clicks in one place leave a first arm of no length: the leader is drawn, no value.
    const double a[3] = {30, 50, corte}, l[3] = {60, 50, corte};
    CDesenho2d* m = angulo(a, a, l);
    vtkSmartPointer<vtkImageData> img = quadro(false);
    salvar(img, "angulo-degenerado.png");
    double pl[2];
    tela(ren, l, pl);
    // Beyond the end of the leader, where the label stands.
    const auto rotulo = [&](vtkImageData* i) {
        int n = 0;
        for (int dx = 16; dx <= 70; dx += 3)
            n += contar(i, pl[0] + dx, pl[1], 12, azul);
        return n;
    };
    EXPECT_EQ(rotulo(img), 0);

    // With a first arm the angle (90 degrees here) is written there.
    const double b0[3] = {30, 20, corte};
    m->x = b0[0];
    m->y = b0[1];
    img = quadro(false);
    salvar(img, "angulo.png");
    EXPECT_GT(rotulo(img), 10);

    // A leader going left, nearly level: the label does not sit over it.
    conjunto->medidas->limpar();
    const double c1[3] = {50, 20, corte}, c2[3] = {50, 50, corte}, lc[3] = {20, 47, corte};
    angulo(c1, c2, lc);
    vtkSmartPointer<vtkImageData> base = quadro(true);
    img = quadro(false);
    salvar(img, "angulo-esquerda.png");
    double p2[2], q[2];
    tela(ren, c2, p2);
    tela(ren, lc, q);
    // The label's pixels: blue pixels of the overlay away from the lines and the arc.
    double p1[2];
    tela(ren, c1, p1);
    const auto distSeg = [](double x, double y, const double a[2], const double b[2]) {
        const double vx = b[0] - a[0], vy = b[1] - a[1];
        const double t = std::clamp(((x - a[0]) * vx + (y - a[1]) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        return std::hypot(x - a[0] - t * vx, y - a[1] - t * vy);
    };
    int dims[3];
    img->GetDimensions(dims);
    double caixa[4] = {1e9, 1e9, -1e9, -1e9};
    int n = 0;
    for (int y = 0; y < dims[1]; ++y)
        for (int x = 0; x < dims[0]; ++x) {
            if (!azul(pixel(img, x, y)) || azul(pixel(base, x, y)))
                continue;
            if (distSeg(x, y, p2, q) < 3 || distSeg(x, y, p1, p2) < 4 || std::hypot(x - p2[0], y - p2[1]) < 25 ||
                std::hypot(x - p1[0], y - p1[1]) < 12)
                continue;
            ++n;
            caixa[0] = std::min(caixa[0], double(x));
            caixa[1] = std::min(caixa[1], double(y));
            caixa[2] = std::max(caixa[2], double(x));
            caixa[3] = std::max(caixa[3], double(y));
        }
    ASSERT_GT(n, 20) << "the label is drawn";
    // No point of the leader inside the label's box (one pixel in from its edges).
    int dentro = 0;
    for (double t = 0; t <= 1.0; t += 0.01) {
        const double x = p2[0] + t * (q[0] - p2[0]), y = p2[1] + t * (q[1] - p2[1]);
        dentro += x > caixa[0] + 1 && x < caixa[2] - 1 && y > caixa[1] + 1 && y < caixa[3] - 1;
    }
    EXPECT_EQ(dentro, 0) << "label box " << caixa[0] << "," << caixa[1] << " - " << caixa[2] << "," << caixa[3];
}

TEST_F(Pintura, CaptureWithSeparateAnnotationsWritesDxLines)
{
    QTemporaryDir dir;
    const QByteArray runtimeAntes = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    estudo->perfil.capturando = true;
    estudo->perfil.salvarAnotacaoSep = true;

    const double a[3] = {15, 50, corte}, b[3] = {45, 40, corte};
    const double c[3] = {30, 20, corte}, d[3] = {10, 25, corte};
    medida(3, a, b, 0xFF0000, "cota");
    medida(4, c, d, 0x00FF00, "seta");
    medida(7, a, d, 0, "nota");
    medida(2, b, c, 0x0000FF, "");
    const double pino[3] = {20, 20, corte};
    medida(17, pino, b, 0, "");
    janelas[2]->Render(); // one paint appends once

    const QString arquivo = caminhoAnotacaoPrivado();
    EXPECT_TRUE(arquivo.startsWith(dir.path() + "/tavuko/"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString obtido = QString::fromUtf8(f.readAll());

    const double H = ren->GetSize()[1];
    auto g = [](double v) { return QString::asprintf("%g", v); };
    auto formaLinha = [&](int tipo, const double* u, const double* w, const char* cor, const char* t) {
        double pu[2], pw[2];
        tela(ren, u, pu);
        tela(ren, w, pw);
        return QStringLiteral("DX= %1, %2, %3, %4, %5, %6, %7\n")
            .arg(tipo)
            .arg(g(pu[0] + 1), g(H - pu[1] + 1), g(pw[0] + 1), g(H - pw[1] + 1), QString::fromLatin1(cor),
                 QString::fromLatin1(t));
    };
    auto formaTexto = [&](const double* w, const char* cor, const char* t) {
        double pw[2];
        tela(ren, w, pw);
        return QStringLiteral("DX= 7, %1, %2, %3, %4, %5, %6\n")
            .arg(g(pw[0]), g(H - pw[1]), g(pw[0] + 1), g(H - pw[1] + 1), QString::fromLatin1(cor),
                 QString::fromLatin1(t));
    };
    const QString esperado = formaLinha(3, a, b, "1, 0 , 0", "cota") + formaTexto(b, "1, 0 , 0", "cota") +
                             formaLinha(4, c, d, "0, 1 , 0", "seta") + formaTexto(d, "0, 1 , 0", "seta") +
                             formaTexto(d, "1, 1 , 1", "nota") + formaLinha(2, b, c, "0, 0 , 1", "") +
                             "\n"   // end of the slice overlay's call
                             "\n";  // the view's 3-D overlay has nothing of this view
    EXPECT_EQ(obtido.toStdString(), esperado.toStdString());

    // The folder is private and the file only the user's.
    EXPECT_EQ(QFileInfo(dir.path() + "/tavuko").permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                                QFileDevice::ExeOther | QFileDevice::WriteOther),
              0);
    EXPECT_EQ(QFileInfo(arquivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // The picture save moves the file beside the picture.
    EXPECT_TRUE(moverAnotacaoParaImagem(dir.path() + "/foto.jpg"));
    EXPECT_FALSE(QFile::exists(arquivo));
    QFile dx(dir.path() + "/foto.jpg.dx");
    ASSERT_TRUE(dx.open(QIODevice::ReadOnly));
    EXPECT_EQ(dx.readAll().toStdString(), esperado.toStdString());

    // Without the option nothing is exported.
    estudo->perfil.salvarAnotacaoSep = false;
    janelas[2]->Render();
    EXPECT_FALSE(QFile::exists(arquivo));

    // A link planted at the file's place is not followed.
    const QString alvo = dir.path() + "/alvo.txt";
    QFile(alvo).open(QIODevice::WriteOnly);
    ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(arquivo).constData()), 0);
    EXPECT_FALSE(anexarAnotacao("DX= 1\n"));
    EXPECT_EQ(QFileInfo(alvo).size(), 0);

    estudo->perfil.capturando = false;
    if (runtimeAntes.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeAntes);
}

TEST_F(Pintura, ThreeDOverlayDrawsGridAndBorderUnlessAnEmptyCropOutlineEndsIt)
{
    CVolume3d* v = estudo->volume3d();
    auto janela = janelaForaDaTela(200, 200);
    v->janela = janela;
    v->configurarFundo();
    v->criarSobreposicao();
    estudo->perfil.borda = true;
    auto quadro3d = [&] {
        janela->Render();
        return capturarJanelaRgb(janela);
    };
    // A 1-pixel white line on a pixel boundary shows as two half-bright rows.
    auto branco = [](Cor c) { return c.r > 90 && c.g > 90 && c.b > 90; };

    estudo->perfil.grades = true;
    vtkSmartPointer<vtkImageData> img = quadro3d();
    EXPECT_GT(contar(img, 50, 120, 1, branco), 0);  // grid line x = 50
    EXPECT_GT(contar(img, 120, 100, 1, branco), 0); // grid line y = 100
    EXPECT_EQ(contar(img, 75, 75, 2, branco), 0);   // between the lines
    EXPECT_GT(contar(img, 1, 75, 1, branco), 0);    // border

    // The grid spacing stays 50 pixels whatever the zoom.
    v->renderer->GetActiveCamera()->Zoom(3);
    img = quadro3d();
    EXPECT_GT(contar(img, 150, 120, 1, branco), 0);

    // The crop style without outline points ends the paint before the grid and the border.
    v->modoRecorte = true;
    img = quadro3d();
    EXPECT_EQ(contar(img, 50, 120, 1, branco), 0);
    EXPECT_EQ(contar(img, 1, 75, 1, branco), 0);
    v->modoRecorte = false;

    // Suspended overlays draw nothing.
    estudo->perfil.ocultarDesenho3d = true;
    img = quadro3d();
    EXPECT_EQ(contar(img, 50, 120, 1, branco), 0);
    estudo->perfil.ocultarDesenho3d = false;
    estudo->perfil.grades = false;
}

namespace
{
// Draws its texts one under the other through the overlay painters' helpers.
class TextosDeTeste : public vtkContextItem
{
public:
    static TextosDeTeste* New();
    vtkTypeMacro(TextosDeTeste, vtkContextItem);
    QStringList textos;
    bool comRotulos = false;
    bool Paint(vtkContext2D* ctx) override
    {
        ctx->GetTextProp()->SetFontFamilyToCourier();
        ctx->GetTextProp()->SetFontSize(14);
        ctx->GetTextProp()->SetColor(1, 1, 1);
        ctx->GetTextProp()->SetJustificationToLeft();
        ctx->GetTextProp()->SetVerticalJustificationToBottom();
        for (int i = 0; i < textos.size(); ++i) {
            if (comRotulos)
                rotulos.desenhar(ctx, 10, 10 + 30 * i, textos[i], 72);
            else
                desenho::texto(ctx, 10, 10 + 30 * i, textos[i]);
        }
        return true;
    }
    desenho::Rotulos rotulos;
};
vtkStandardNewMacro(TextosDeTeste);

// Columns from the first to the last lit pixel of the band of rows [y0, y1).
int larguraAcesa(vtkImageData* img, int y0, int y1)
{
    int dims[3];
    img->GetDimensions(dims);
    int primeira = dims[0], ultima = -1;
    for (int y = y0; y < y1 && y < dims[1]; ++y)
        for (int x = 0; x < dims[0]; ++x) {
            const auto* p = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
            if (p[0] + p[1] + p[2] > 300) {
                primeira = std::min(primeira, x);
                ultima = std::max(ultima, x);
            }
        }
    return ultima < 0 ? 0 : ultima - primeira + 1;
}
} // namespace

// A patient's name in Polish, Japanese, Greek and Arabic on the panes' captions and labels:
// VTK's own fonts stop at the first letter they lack ("Łukasz Zół"); the whole name is drawn,
// each letter taking room, as wide as the same length of Latin letters within reason.
TEST(PinturaTextos, NamesBeyondLatin1AreDrawnWhole)
{
    const QString inicio = QString::fromUtf8("Patient : Łukasz Zół");
    const QString inteiro = QString::fromUtf8("Patient : Łukasz Zółć 山田 Γιώργος محمد");
    for (const bool comRotulos : {false, true}) {
        SCOPED_TRACE(comRotulos ? "labels" : "texts");
        vtkNew<vtkRenderWindow> janela;
        janela->SetOffScreenRendering(1);
        janela->SetSize(700, 100);
        vtkNew<vtkRenderer> ren;
        janela->AddRenderer(ren);
        vtkNew<TextosDeTeste> item;
        item->comRotulos = comRotulos;
        item->textos = QStringList{inicio, inteiro, QString(inteiro.size(), QLatin1Char('x'))};
        vtkNew<vtkContextActor> ator;
        ator->GetScene()->AddItem(item);
        ren->AddActor(ator);
        janela->Render();
        vtkSmartPointer<vtkImageData> img = capturarJanelaRgb(janela);
        const int curto = larguraAcesa(img, 5, 35), longo = larguraAcesa(img, 35, 65), latino = larguraAcesa(img, 65, 95);
        EXPECT_GT(curto, 50);
        EXPECT_GT(longo, curto + curto / 2) << "the name stops where the font lacks a letter";
        EXPECT_GT(longo, latino * 7 / 10);
        EXPECT_LT(longo, latino * 16 / 10);
    }
}
