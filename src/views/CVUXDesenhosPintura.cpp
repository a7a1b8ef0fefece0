// The paint operation of the slice-view overlay painter: its layers in order (texts and
// readouts, orientation letter, border, tool points, crop box, reference line, guide lines,
// rulers, landmarks and drawing items, measurements, element curves and canal marks,
// curve-editing markers), each switched by the study's display profile.
#include "CVUXDesenhos.h"
#include "FiltrosImagem.h"

#include "CCaixaRecorte.h"
#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "CMedidas.h"
#include "DesenhoContexto.h"
#include "IControleVistas.h"
#include "IMarcasPanoramicas.h"
#include "ITradutor.h"
#include "TextoCampo.h"
#include "app/CParametros.h"
#include "scene/CAtor.h"
#include "scene/CListaAtores.h"
#include "scene/Geometria.h"
#include "persistence/CItemTemplate.h"
#include "persistence/CObliquo.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/CPontos.h"
#include "persistence/CTemplate.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <QColor>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <vtkBrush.h>
#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPen.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProp3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>
#include <vtkTubeFilter.h>

namespace
{
using desenho::circulo;
using desenho::linha;
using desenho::texto;

// The alpha is handed over separately because the colour arrays of the views hold just red, green
// and blue. This sets the pen alone; the brush keeps its colour, so filled shapes need their own
// brush call.
void corPen(vtkContext2D* ctx, const double c[3], double alfa)
{
    ctx->GetPen()->SetColorF(c[0], c[1], c[2], alfa);
}

// This overload takes the alpha from the colour itself, so a translucent ruler colour from the
// settings stays translucent on screen.
void corPen(vtkContext2D* ctx, const QColor& c)
{
    ctx->GetPen()->SetColorF(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

// Position of the slice as the overlay writes it: one decimal, "12.0" as "12 ", comma.
QString textoPosicao(double posicao)
{
    QString t = QString::number(posicao, 'f', 1);
    // The ".0" has to go before the point becomes a comma, or the search would no longer match. So
    // 12.0 gives "12 " while 12.5 gives "12,5".
    t.replace(QLatin1String(".0"), QLatin1String(" "));
    t.replace('.', ',');
    return t;
}

}

// Builds the density readout for the voxel under the cursor. An empty string comes back for a null
// image, a spacing that is not positive, a cursor that is not finite, a voxel outside the extent,
// and scalar types other than short and double.
QString CVUXDesenhos::textoDensidade(vtkImageData* img, const double cursor[3])
{
    if (!img)
        return QString();
    const double* o = img->GetOrigin();
    const double* passo = img->GetSpacing();
    int ext[6];
    img->GetExtent(ext);
    int idx[3];
    for (int k = 0; k < 3; ++k)
    {
        // Written as a negated comparison so that a NaN spacing is refused along with zero and
        // negative ones. The division and the cast to int below rely on it, since casting NaN or
        // infinity to int is undefined.
        if (!(passo[k] > 0) || !std::isfinite(cursor[k]))
            return QString();
        // World position to voxel index, cut towards zero and not rounded: with origin 0 and
        // spacing 0.25, a cursor at 10.1 gives 40.4 and so index 40.
        idx[k] = static_cast<int>((cursor[k] - o[k]) / passo[k]);
    }
    auto dentro = [&](int i, int j, int k) {
        return i >= ext[0] && i <= ext[1] && j >= ext[2] && j <= ext[3] && k >= ext[4] && k <= ext[5];
    };
    // The index must lie in the extent before the scalar pointer is asked for, because the reads
    // below dereference that pointer directly.
    if (!dentro(idx[0], idx[1], idx[2]))
        return QString();
    const QString rotulo = textoIdioma(QStringLiteral("Densidade"), QStringLiteral("Density"));
    const int tipo = img->GetScalarType();
    if (tipo == VTK_SHORT)
    {
        // The cast holds because the scalar type was just checked as VTK_SHORT; another type needs
        // its own branch with its own cast.
        const short v = *static_cast<short*>(img->GetScalarPointer(idx[0], idx[1], idx[2]));
        double soma = 0;
        bool fora = false;
        // Sums the 3 x 3 x 3 block around the voxel, the voxel itself included. A neighbour
        // outside the extent is skipped and noted in fora, so no read leaves the volume.
        for (int k = -1; k <= 1; ++k)
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                {
                    if (!dentro(idx[0] + i, idx[1] + j, idx[2] + k))
                    {
                        fora = true;
                        continue;
                    }
                    soma += *static_cast<short*>(img->GetScalarPointer(idx[0] + i, idx[1] + j, idx[2] + k));
                }
        // The divisor 27 is right only for a full block. At the volume's edge the mean becomes NaN
        // and is printed as such, while the voxel's own value is still shown.
        const double media = fora ? std::nan("") : soma / 27.0;
        // The first arg fills %1 with the value; the second call fills %2 with the mean and %3
        // with the label. A voxel of 120 with mean 118.5 reads " Density : 120 avg2: 118.5".
        return QStringLiteral(" %3 : %1 avg2: %2").arg(v).arg(QString::number(media, 'g', 6), rotulo);
    }
    if (tipo == VTK_DOUBLE)
    {
        const double v = *static_cast<double*>(img->GetScalarPointer(idx[0], idx[1], idx[2]));
        return QStringLiteral(" %2 : %1 ").arg(QString::number(v, 'g', 6), rotulo);
    }
    return QString();
}

// The values of one paint, taken once and handed to each of its layers.
struct CVUXDesenhos::Pintura
{
    // The converter is built from the same renderer as ren. As it holds the camera matrices from
    // this moment, the camera must not change between here and the last layer.
    explicit Pintura(vtkRenderer* r) : ren(r), T(r) {}

    vtkRenderer* ren;
    vtkContext2D* ctx = nullptr;
    IControleVistas* c = nullptr;
    CConjuntoCortes* conjunto = nullptr;
    CPerfilExibicao* perfil = nullptr;
    CParametros* par = nullptr;
    vtkPen* pen = nullptr;
    vtkBrush* brush = nullptr;
    vtkTextProperty* tp = nullptr;
    bool captura = false;
    double b = 1.0;                 // text and line scale: the capture's scale, else 1
    vtkCamera* camera = nullptr;
    double escalaParalela = 0.0;
    // On screen a parallel scale of 50 gives a zoom of 2. Sizes multiplied by V therefore grow
    // with the picture, while those multiplied by b keep their pixel size on screen.
    double V = 1.0;                 // zoom: the capture's scale, else 100 / parallel scale
    double cursor[3] = {0, 0, 0};   // the slices' position
    double largura = 0.0;           // window size in pixels
    double altura = 0.0;
    CCorte2d* ativo = nullptr;      // the active view
    bool pequena = false;           // small multiplanar view showing this view type
    int ferramenta = Ferramenta::JanelaNivel;
    double xmax = 0.0, ymax = 0.0, zmax = 0.0;
    int gap = 0;                    // gap of the guide lines around the cursor
    bool espelhado = false;
    // Stays 0 until Paint fills it just before layer 6. Layers 6 and 8 read it from here, whereas
    // the crop box in layer 5 runs earlier and asks the controller itself.
    int tipoAngulacao = 0;
    // World points to display points (what the TradutorReal translators give, with the
    // camera matrices taken once for the paint).
    desenho::Conversor T;
};

// Returns true on each path, also when nothing is drawn. The order of the early exits matters:
// ocultarDesenho3d stops the sharpening as well, while oculto is tested after it, so hiding the
// overlay leaves the picture sharpened.
bool CVUXDesenhos::Paint(vtkContext2D* ctx)
{
    IControleVistas* c = controle;
    CConjuntoCortes* conjunto = c ? c->conjuntoCortes() : nullptr;
    CPerfilExibicao* perfil = c ? c->perfilExibicao() : nullptr;
    vtkRenderer* ren = corte ? corte->getRenderizador() : nullptr;
    // After this test the layers use the controller, slice set, profile, renderer and render
    // window without checking them again, so a new layer may count on them too.
    if (!ctx || !c || !conjunto || !perfil || !ren || !ren->GetRenderWindow())
        return true;
    // 1. Suspended overlays.
    if (perfil->ocultarDesenho3d)
        return true;
    // 2. Sharpening of the rendered picture, not while slices move.
    if (corte->isNitidezAtiva() && conjunto->movendo == 0) {
        // The strength follows the profile's scale, except that a capture at scale 4 uses 6. A
        // sharpness setting of 10 thus gives 10 / 10.0 * 6 = 6 in such a capture and 1 at scale 1.
        const int m = perfil->capturando && perfil->escala == 4 ? 6 : perfil->escala;
        // Inside the window's render: the render itself shows the frame.
        nitidezJanela(ren->GetRenderWindow(), corte->getNitidez() / 10.0 * m, corte->getRaioNitidez() / 100.0, false);
    }
    // 3. Overlay hidden by the user.
    if (oculto)
        return true;

    // Values of this paint.
    Pintura pin(ren);
    pin.ctx = ctx;
    pin.c = c;
    pin.conjunto = conjunto;
    pin.perfil = perfil;
    pin.par = CParametros::getInstancia();
    pin.pen = ctx->GetPen();
    pin.brush = ctx->GetBrush();
    pin.tp = ctx->GetTextProp();
    pin.captura = perfil->capturando;
    // Both b and V become the profile's scale in a capture, so fonts and zoom-dependent sizes grow
    // alike. On screen b is 1 and V follows the camera.
    pin.b = pin.captura ? perfil->escala : 1.0;
    pin.camera = ren->GetActiveCamera();
    pin.escalaParalela = pin.camera->GetParallelScale();
    // The test for a positive scale avoids a division by zero; such a camera counts as zoom 1.
    pin.V = pin.captura ? perfil->escala : (pin.escalaParalela > 0 ? 100.0 / pin.escalaParalela : 1.0);
    conjunto->getPosicaoCortes(pin.cursor);
    const int* tamanho = ren->GetRenderWindow()->GetSize();
    pin.largura = tamanho[0];
    pin.altura = tamanho[1];
    pin.ativo = conjunto->corteAtivo;
    // The active view and its drawing object are tested before the type is read. The flag is true
    // in the pane whose type equals that of the active view while the small multiplanar view is
    // on, and the guide layers then draw little or nothing there.
    pin.pequena = perfil->mprPequena && pin.ativo && pin.ativo->getDesenhos() &&
                  pin.ativo->getDesenhos()->getTipo() == tipo;
    pin.ferramenta = conjunto->getFerramenta();
    // The limits must hold at least six values; entries 1, 3 and 5 are taken as the upper ends of
    // x, y and z.
    const double* lim = c->limites();
    pin.xmax = lim[1];
    pin.ymax = lim[3];
    pin.zmax = lim[5];
    pin.gap = perfil->distanciaCentro;
    pin.espelhado = corte->isEspelhado();

    // Set once, on the first paint that gets this far, and kept for later paints. It must exist
    // before pintarTextos, which measures the display time of the patient lines from it without a
    // null test.
    if (!inicioDadosPaciente)
        inicioDadosPaciente = new QDateTime(QDateTime::currentDateTime());

    // 4. Text property and pen.
    vtkTextProperty* tp = pin.tp;
    vtkPen* pen = pin.pen;
    // These are the defaults the layers count on: Arial, centred both ways, no rotation, solid
    // white pen. A layer that changes the font family or the justification sets it back before it
    // ends.
    tp->SetFontFamilyToArial();
    tp->SetJustificationToCentered();
    tp->SetVerticalJustificationToCentered();
    tp->SetFontSize(static_cast<int>(20 * pin.b));
    tp->SetOrientation(0);
    pen->SetColorF(1, 1, 1);
    pen->SetLineType(vtkPen::SOLID_LINE);

    // The layers, in order; each leaves the pen, brush and text property as the next expects.
    pintarTextos(pin);
    pintarLegenda(pin);
    pintarBorda(pin);
    pintarPontoFerramenta(pin);
    pintarCaixaRecorte(pin);
    // Must come before the reference line, guide and later layers, which choose solid or dashed
    // lines and full or short guides by this value.
    pin.tipoAngulacao = c->tipoAngulacao();
    pintarLinhaReferencia(pin);
    pintarLinhaFerramenta(pin);

    // The tool line and the crop box may leave the pen dashed, so it is made solid again here. The
    // alpha set on the next line also matters to pintarGuias, which reads it back from the pen for
    // the centre dot.
    pen->SetLineType(vtkPen::SOLID_LINE);
    pen->SetOpacityF(pin.captura ? 1.0 : 0.75);
    pen->SetWidth(static_cast<float>(pin.par->espLinha));

    pintarGuias(pin);
    pintarReguas(pin);
    pintarDesenhos(pin);
    // Layers 11 to 13: scene elements.
    if (CListaAtores* lista = c->listaAtores())
    {
        // These three layers take the same list and run just when there is one. Their order puts
        // the editing markers over the elements, and the elements over the measurement texts.
        pintarMedidasElementos(pin, lista);
        pintarElementos(pin, lista);
        pintarEdicaoCurvas(pin, lista);
    }
    pen->SetLineType(vtkPen::SOLID_LINE);
    return true;
}


// Layer 1: the text block (slice position, patient and acquisition lines, readout).
void CVUXDesenhos::pintarTextos(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    IControleVistas* c = pin.c;
    CConjuntoCortes* conjunto = pin.conjunto;
    CPerfilExibicao* perfil = pin.perfil;
    CParametros* par = pin.par;
    vtkPen* pen = pin.pen;
    vtkBrush* brush = pin.brush;
    vtkTextProperty* tp = pin.tp;
    const bool captura = pin.captura;
    const double b = pin.b;
    const double V = pin.V;
    const double* cursor = pin.cursor;
    const double largura = pin.largura;
    const double altura = pin.altura;
    const int ferramenta = pin.ferramenta;
    const bool espelhado = pin.espelhado;
    if (perfil->numero)
    {
        // Text sizes are multiplied by b so that a capture at scale 4 gets 48 where the screen
        // gets 12. The offsets from the top edge of the position and the readout are scaled in the
        // same way.
        tp->SetFontSize(static_cast<int>(12 * b));
        QString posicao;
        // View types from Panoramica on skip the patient lines and leave posicao empty, which the
        // test further down uses to draw no position for them.
        if (tipo < TipoVista::Panoramica)
        {
            // Names the current point while the points tool is in use, and leaves it out of
            // captures. The text is left-aligned at x = 30, so the justification is switched for
            // this one call.
            if (ferramenta == Ferramenta::Pontos && !captura && conjunto->pontoAtual)
            {
                tp->SetJustificationToLeft();
                texto(ctx, 30, altura - 10, conjunto->pontoAtual->nomeTexto());
                tp->SetJustificationToCentered();
            }
            // The lines show for 15000 ms after the first paint and are never drawn in anonymous
            // mode. Time is checked just when a paint happens, so the texts stay on screen until
            // the next one after the limit.
            if (inicioDadosPaciente->msecsTo(QDateTime::currentDateTime()) < 15000 && !par->modoAnonimo)
            {
                const bool pt = par->idioma == QLatin1String("pt-br");
                const QString l1 = pt ? QStringLiteral("Paciente : %1") : QStringLiteral("Patient : %1");
                const QString l2 = pt ? QStringLiteral("Indicacao : %1") : QStringLiteral("Doctor : %1");
                tp->SetFontFamilyToCourier();
                // A long name ends in an ellipsis (the patient bar's tool tip holds it whole).
                texto(ctx, largura / 2, altura - 10, l1.arg(textoAbreviado(c->nomePaciente(), 64)));
                texto(ctx, largura / 2, altura - 27, l2.arg(c->indicacaoPaciente()));
                // The DICOM values are read once and kept. textoKv carries the literal " kV" even
                // when the tag has no value, so it is no longer empty after the first pass and
                // serves as the mark that all six texts are filled.
                if (textoKv.isEmpty())
                {
                    textoKv = QStringLiteral("%1 kV").arg(c->valorDicom("0018,0060"));
                    textoMa = QStringLiteral("%1 mA").arg(c->valorDicom("0018,1151"));
                    textoEspessura = QStringLiteral("Thickness : %1 mm").arg(c->valorDicom("0018,0050"));
                    textoLinhasColunas = QStringLiteral("R/C : %1x%2").arg(c->valorDicom("0028,0010"),
                                                                          c->valorDicom("0028,0011"));
                    textoFabricante = c->valorDicom("0008,0070");
                    textoModelo = c->valorDicom("0008,1090");
                }
                // The acquisition lines stack upwards from the bottom left, 17 pixels apart at 10,
                // 27, 44 and 61. The maker and model use the two lowest rows at the right, aligned
                // to the right so that long names grow inwards.
                tp->SetJustificationToLeft();
                texto(ctx, 30, 61, textoKv);
                texto(ctx, 30, 44, textoMa);
                texto(ctx, 30, 27, textoEspessura);
                texto(ctx, 30, 10, textoLinhasColunas);
                tp->SetJustificationToRight();
                texto(ctx, largura - 30, 27, textoFabricante);
                texto(ctx, largura - 30, 10, textoModelo);
                tp->SetJustificationToCentered();
                tp->SetFontFamilyToArial();
            }
            posicao = textoPosicao(corte->getPosicao());
        }
        pen->SetColorF(1, 1, 1);
        brush->SetColorF(0, 0, 0);
        tp->SetColor(1, 1, 1);
        // A mirrored view moves the text to the left side: with a width of 800 and b = 1 it is
        // centred at x = 40 instead of 780. pintarLegenda uses the same x, so both stay in one
        // column.
        if (!posicao.isEmpty())
            texto(ctx, espelhado ? 40 * b : largura - 20 * b, altura - 10 * b, posicao);
        // Mode 0 shows no readout. A mode above 3 reaches the default case and leaves the text
        // empty.
        if (perfil->modoInformacao > 0)
        {
            QString leitura;
            switch (perfil->modoInformacao)
            {
            case 1: leitura = textoDensidade(c->getImagemAtual(), cursor); break;
            // Shows V with up to six significant digits. During a capture this is the capture's
            // scale and not the camera zoom, since V is replaced there.
            case 2: leitura = QStringLiteral(" Zoom : %1 ").arg(QString::number(V, 'g', 6)); break;
            case 3:
                // The markers are numbered against their place in the text: the angle is the first
                // argument and fills %1, the translated label is the second and fills %2.
                leitura = QStringLiteral(" %2 : %1 ")
                              .arg(QString::number(corte->getAnguloReferencia(), 'g', 6),
                                   textoIdioma(QStringLiteral("Angulo"), QStringLiteral("Angle")));
                break;
            default: break;
            }
            tp->SetFontSize(static_cast<int>(12 * b));
            tp->SetFontFamilyToCourier();
            tp->SetJustificationToLeft();
            texto(ctx, 20, altura - 10 * b, leitura);
            // Justification and family go back to the defaults of Paint, because the layers after
            // this one draw text without setting them.
            tp->SetJustificationToCentered();
            tp->SetFontFamilyToArial();
        }
    }
}

// Layer 2: the orientation letter.
void CVUXDesenhos::pintarLegenda(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    CPerfilExibicao* perfil = pin.perfil;
    vtkPen* pen = pin.pen;
    vtkBrush* brush = pin.brush;
    vtkTextProperty* tp = pin.tp;
    const double b = pin.b;
    const double largura = pin.largura;
    const double altura = pin.altura;
    const bool espelhado = pin.espelhado;
    if (perfil->legenda)
    {
        tp->SetFontSize(static_cast<int>(12 * b));
        pen->SetColorF(1, 1, 1);
        brush->SetColorF(0, 0, 0);
        tp->SetColor(1, 1, 1);
        // Drawn 25 * b below the top edge, 15 * b under the slice position, so the two do not
        // overlap. letraOrientacao is dereferenced here and has to point at a string whenever the
        // legend is on.
        texto(ctx, espelhado ? 40 * b : largura - 20 * b, altura - 25 * b, *letraOrientacao);
    }
}

// Layer 3: the border in the pane's colour.
void CVUXDesenhos::pintarBorda(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    CPerfilExibicao* perfil = pin.perfil;
    CParametros* par = pin.par;
    vtkPen* pen = pin.pen;
    vtkBrush* brush = pin.brush;
    const bool captura = pin.captura;
    const double largura = pin.largura;
    const double altura = pin.altura;
    // Brush and pen get the pane's colours even when no border is drawn. pintarPontoFerramenta
    // sets no colour of its own before its circle, so it starts from what is left here.
    brush->SetColorF(corJanela[0], corJanela[1], corJanela[2]);
    pen->SetColorF(corJanela2[0], corJanela2[1], corJanela2[2]);
    if (perfil->borda && !captura)
    {
        // A brush with opacity 0 keeps the rectangle from covering the picture. It is set back to
        // 1 at the end of the method so that later fills are visible again.
        brush->SetOpacityF(0);
        pen->SetColorF(corJanela[0], corJanela[1], corJanela[2], 1);
        pen->SetLineType(vtkPen::SOLID_LINE);
        pen->SetWidth(static_cast<float>(par->espLinha));
        // Inset by one pixel on each side so the line is not cut off by the window: at a width of
        // 800 it runs from 1 to 799.
        ctx->DrawRect(1, 1, static_cast<float>(largura - 2), static_cast<float>(altura - 2));
    }
    brush->SetOpacityF(1);
}

// Layer 4: the tool's point A in the active view.
void CVUXDesenhos::pintarPontoFerramenta(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    IControleVistas* c = pin.c;
    CCorte2d* ativo = pin.ativo;
    const desenho::Conversor& T = pin.T;
    // Compares the view objects themselves, so the point shows in the active pane alone.
    if (ativo == corte)
    {
        const double* a = c->pontoFerramentaA();
        // Coordinates that add up to 0, as with (0, 0, 0), count as no point, and a null pointer
        // is accepted too.
        if (a && a[0] + a[1] + a[2] != 0)
        {
            double p[2];
            T(a[0], a[1], a[2], p);
            circulo(ctx, p[0], p[1], 5);
        }
    }
}

// Layer 5: the crop-box rectangle.
void CVUXDesenhos::pintarCaixaRecorte(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    IControleVistas* c = pin.c;
    CConjuntoCortes* conjunto = pin.conjunto;
    vtkPen* pen = pin.pen;
    vtkBrush* brush = pin.brush;
    const bool captura = pin.captura;
    const int ferramenta = pin.ferramenta;
    const desenho::Conversor& T = pin.T;
    // The box appears for plain slices on axis 0, outside captures and outside curve editing.
    // Unlike the guide layers, this test includes the Panoramica type itself, hence the <=.
    if (!captura && tipo <= TipoVista::Panoramica && c->fatiado() && ferramenta != Ferramenta::Curva &&
        c->eixoFatia() == 0 && conjunto->caixaRecorte)
    {
        double mn[2], mx[2];
        // With angulation type 2 the corners come from retanguloCaixa. In the other cases two
        // opposite corners of the box are projected, and the view direction drops the axis that
        // does not matter.
        if (c->tipoAngulacao() == 2)
        {
            retanguloCaixa(mn, mx);
        }
        else
        {
            const CCaixaRecorte* k = conjunto->caixaRecorte;
            T(k->x1, k->y1, k->z1, mn);
            T(k->x2, k->y2, k->z2, mx);
        }
        pen->SetColorF(1, 0.5, 0.5);
        pen->SetLineType(vtkPen::DASH_LINE);
        brush->SetColorF(0.8, 0.8, 1, 0);
        // Alpha 0 in the brush leaves just the dashed outline. Width and height are differences of
        // projected corners, so they can be negative where a view reverses an axis.
        ctx->DrawRect(static_cast<float>(mn[0]), static_cast<float>(mn[1]), static_cast<float>(mx[0] - mn[0]),
                      static_cast<float>(mx[1] - mn[1]));
        circulo(ctx, (mn[0] + mx[0]) / 2, (mn[1] + mx[1]) / 2, 2);
    }
}

// Layer 6: the reference line and the angle guides.
void CVUXDesenhos::pintarLinhaReferencia(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    IControleVistas* c = pin.c;
    CPerfilExibicao* perfil = pin.perfil;
    vtkPen* pen = pin.pen;
    vtkBrush* brush = pin.brush;
    const double largura = pin.largura;
    const bool pequena = pin.pequena;
    const int gap = pin.gap;
    const int tipoAngulacao = pin.tipoAngulacao;
    const desenho::Conversor& T = pin.T;
    // Runs while angulation is on and both guide switches are set. pintarGuias tests the opposite
    // of angulacaoAtiva for its full cross, so the two layers do not draw two crosses in one pane.
    if (tipo < TipoVista::Panoramica && c->angulacaoAtiva() && perfil->guiasAngulo && perfil->guias)
    {
        double A[2], B[2];
        T(pontoReferencia1[0], pontoReferencia1[1], pontoReferencia1[2], A);
        T(pontoReferencia2[0], pontoReferencia2[1], pontoReferencia2[2], B);
        // B is the crossing point of the guides and the vector from A to B gives the tilt. All the
        // lines below are built from B, A and this vector in display pixels.
        const double dx = B[0] - A[0], dy = B[1] - A[1];
        // k shortens the vector so that its x part equals the gap: with a gap of 20 and dx = 100,
        // k is 0.2 and the line starts 20 pixels either side of B. For dx = 0 it is 0, which
        // avoids a division by zero and leaves no gap.
        const double k = std::fabs(dx) > 0 ? gap / std::fabs(dx) : 0.0;
        const int tracejado = tipoAngulacao == 2 ? vtkPen::SOLID_LINE : vtkPen::DASH_LINE;
        corPen(ctx, corLinhaHorizontal, 0.5);
        pen->SetLineType(tracejado);
        brush->SetColorF(0.8, 0.8, 1, 0.5);
        if (!pequena)
        {
            // Each half starts at the rim of the gap and runs ten vector lengths outwards, which
            // is meant to pass the edge of the pane. The centre stays free so that the anatomy
            // under the cursor can be seen.
            linha(ctx, B[0] - k * dx, B[1] - k * dy, A[0] - 10 * dx, A[1] - 10 * dy);
            linha(ctx, B[0] + k * dx, B[1] + k * dy, B[0] + 10 * dx, B[1] + 10 * dy);
            // Fine guides bridge the gap: fainter lines at alpha 0.25 start at B itself. The alpha
            // returns to 0.5 afterwards for the strokes that follow.
            if (perfil->guiasFinas && tipoAngulacao == 2)
            {
                corPen(ctx, corLinhaHorizontal, 0.25);
                linha(ctx, B[0], B[1], A[0] - 10 * dx, A[1] - 10 * dy);
                linha(ctx, B[0], B[1], B[0] + 10 * dx, B[1] + 10 * dy);
                corPen(ctx, corLinhaHorizontal, 0.5);
            }
        }
        // The ends are stored for a small pane too, although nothing is drawn there, and they
        // describe the line without its gap. Keep them in step with the drawn line.
        linhaReferencia1[0] = A[0] - 10 * dx;
        linhaReferencia1[1] = A[1] - 10 * dy;
        linhaReferencia1[2] = A[0] + 10 * dx;
        linhaReferencia1[3] = A[1] + 10 * dy;
        pen->SetLineType(vtkPen::SOLID_LINE);
        // For the other angulation types the untilted horizontal is drawn as well, solid, so the
        // dashed tilted line can be compared with it. 5000 stands for an end beyond the right
        // edge; drawing is cut at the window.
        if (tipoAngulacao != 2 && !pequena)
        {
            linha(ctx, B[0] - gap, B[1], 0, B[1]);
            linha(ctx, B[0] + gap, B[1], 5000, B[1]);
        }
        corPen(ctx, corLinhaVertical, 0.5);
        pen->SetLineType(tracejado);
        if (!pequena)
        {
            // The second guide uses the vector turned by 90 degrees, (-dy, dx). For (100, 0) and k
            // = 0.2 it starts 20 pixels above B and ends 1000 above; the next line mirrors it
            // below.
            linha(ctx, B[0] - k * dy, B[1] + k * dx, B[0] - 10 * dy, B[1] + 10 * dx);
            linha(ctx, B[0] + k * dy, B[1] - k * dx, B[0] + 10 * dy, B[1] - 10 * dx);
            if (perfil->guiasFinas && tipoAngulacao == 2)
            {
                corPen(ctx, corLinhaVertical, 0.25);
                linha(ctx, B[0], B[1], B[0] - 10 * dy, B[1] + 10 * dx);
                linha(ctx, B[0], B[1], B[0] + 10 * dy, B[1] - 10 * dx);
                corPen(ctx, corLinhaVertical, 0.5);
            }
        }
        linhaReferencia2[0] = B[0] - 10 * dy;
        linhaReferencia2[1] = B[1] + 10 * dx;
        linhaReferencia2[2] = B[0] + 10 * dy;
        linhaReferencia2[3] = B[1] - 10 * dx;
        pen->SetLineType(vtkPen::SOLID_LINE);
        if (tipoAngulacao != 2 && !pequena)
        {
            linha(ctx, B[0], B[1] - gap, B[0], 0);
            linha(ctx, B[0], B[1] + gap, B[0], 5000);
        }
        if (perfil->pontinho)
            circulo(ctx, B[0], B[1], 1);
        // Scales the vector so that its larger part becomes 0.4 of the window width: at width
        // 1000, (100, 50) gives (400, 200). The two circles sit that far either side of B. If A
        // and B coincide, m is 0 and they are left out.
        const double m = std::max(std::fabs(dx), std::fabs(dy));
        if (m > 0)
        {
            const double hx = 0.4 * largura * dx / m, hy = 0.4 * largura * dy / m;
            circulo(ctx, B[0] - hx, B[1] - hy, 3);
            circulo(ctx, B[0] + hx, B[1] + hy, 3);
        }
    }
}

// Layer 7: the line of the two-point tools.
void CVUXDesenhos::pintarLinhaFerramenta(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    IControleVistas* c = pin.c;
    vtkPen* pen = pin.pen;
    vtkBrush* brush = pin.brush;
    vtkTextProperty* tp = pin.tp;
    CCorte2d* ativo = pin.ativo;
    const int ferramenta = pin.ferramenta;
    const desenho::Conversor& T = pin.T;
    // Here the views are compared by code, not by object as for point A, so another view object
    // with the active view's code shows the line too.
    if ((ferramenta == Ferramenta::Calibrar || ferramenta == Ferramenta::Angular) && ativo &&
        ativo->getCodigo() == corte->getCodigo())
    {
        const double* pb = c->pontoFerramentaB();
        const double* pc = c->pontoFerramentaC();
        if (pb && pc)
        {
            double P[2], Q[2];
            T(pb[0], pb[1], pb[2], P);
            T(pc[0], pc[1], pc[2], Q);
            pen->SetColorF(1, 0.5, 0.5);
            pen->SetLineType(vtkPen::DASH_LINE);
            brush->SetColorF(0.8, 0.8, 1, 0.5);
            linha(ctx, P[0], P[1], Q[0], Q[1]);
            circulo(ctx, Q[0], Q[1], 2);
            circulo(ctx, P[0], P[1], 2);
            if (ferramenta == Ferramenta::Calibrar)
            {
                tp->SetColor(0, 1, 0);
                // The length is taken between the world points and not the projected ones, so
                // zooming does not change the number written at the end of the line.
                const double dist = std::hypot(pb[0] - pc[0], pb[2] - pc[2]);
                texto(ctx, Q[0], Q[1], QString::number(dist, 'f', 2));
            }
        }
    }
}

// Layer 8: the guide lines of the other slices.
void CVUXDesenhos::pintarGuias(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    IControleVistas* c = pin.c;
    CPerfilExibicao* perfil = pin.perfil;
    vtkPen* pen = pin.pen;
    const double* cursor = pin.cursor;
    const double largura = pin.largura;
    const double altura = pin.altura;
    const bool pequena = pin.pequena;
    const double ymax = pin.ymax;
    const double zmax = pin.zmax;
    const int gap = pin.gap;
    const int tipoAngulacao = pin.tipoAngulacao;
    const desenho::Conversor& T = pin.T;
    if (perfil->guias)
    {
        // The cursor is projected once; the cross, the short marks and the centre dot all start
        // from this display point.
        double C[2];
        T(cursor[0], cursor[1], cursor[2], C);
        // There are two ways to draw: a full cross in a normal pane, or short marks at the edges
        // in the small one. With angulation on in a normal pane neither runs, as layer 6 has drawn
        // the guides.
        if (!pequena && tipo < TipoVista::Panoramica && !c->angulacaoAtiva())
        {
            if (tipo >= TipoVista::Coronal && tipo <= TipoVista::Axial && perfil->guiasFinas)
            {
                double a[2], bb[2];
                // Projects both ends from world space and draws at alpha 0.25, without a gap. The
                // captured a and bb are overwritten at each call.
                auto guia = [&](const double* cor, double x1, double y1, double z1, double x2, double y2, double z2) {
                    T(x1, y1, z1, a);
                    T(x2, y2, z2, bb);
                    corPen(ctx, cor, 0.25);
                    linha(ctx, a[0], a[1], bb[0], bb[1]);
                };
                if (tipo == TipoVista::Axial)
                {
                    guia(corLinhaHorizontal, 0, cursor[1], cursor[2], ymax, cursor[1], cursor[2]);
                    guia(corLinhaVertical, cursor[0], 0, cursor[2], cursor[0], ymax, cursor[2]);
                }
                else if (tipo == TipoVista::Coronal)
                {
                    guia(corLinhaHorizontal, 0, cursor[1], cursor[2], ymax, cursor[1], cursor[2]);
                    guia(corLinhaVertical, cursor[0], cursor[1], 0, cursor[0], cursor[1], zmax);
                }
                else
                {
                    // In this remaining view the horizontal guide runs along y and the vertical
                    // along z, both through the cursor's x.
                    guia(corLinhaHorizontal, cursor[0], 0, cursor[2], cursor[0], ymax, cursor[2]);
                    guia(corLinhaVertical, cursor[0], cursor[1], 0, cursor[0], cursor[1], zmax);
                }
            }
            // Reads the alpha the pen has now and turns the byte back into 0 to 1. It is about
            // 0.25 after the fine guides, else the 0.75 or 1 set by Paint, so the order of these
            // calls affects the centre dot.
            corPen(ctx, corJanela2, pen->GetColorObject().GetAlpha() / 255.0);
            if (perfil->pontinho)
                circulo(ctx, C[0], C[1], 1);
            corPen(ctx, corLinhaHorizontal, 0.75);
            linha(ctx, 0, C[1], C[0] - gap, C[1]);
            linha(ctx, C[0] + gap, C[1], 5000, C[1]);
            // Stores the horizontal from edge to edge, without the gap that was drawn, in the same
            // form as the tilted lines of layer 6. Each array holds x and y of the first end, then
            // of the second.
            linhaReferencia1[0] = 0;
            linhaReferencia1[1] = C[1];
            linhaReferencia1[2] = 5000;
            linhaReferencia1[3] = C[1];
            corPen(ctx, corLinhaVertical, 0.75);
            linha(ctx, C[0], 0, C[0], C[1] - gap);
            linha(ctx, C[0], C[1] + gap, C[0], 5000);
            linhaReferencia2[0] = C[0];
            linhaReferencia2[1] = 0;
            linhaReferencia2[2] = C[0];
            linhaReferencia2[3] = 5000;
        }
        else if (pequena && tipoAngulacao != 2 && tipo < TipoVista::Panoramica)
        {
            // The small pane gets 40-pixel marks at its four edges, which show the cursor's place
            // without crossing the picture. The stored reference lines are left as they were.
            corPen(ctx, corLinhaHorizontal, 0.75);
            linha(ctx, 0, C[1], 40, C[1]);
            linha(ctx, largura - 40, C[1], largura, C[1]);
            corPen(ctx, corLinhaVertical, 0.75);
            linha(ctx, C[0], 0, C[0], 40);
            linha(ctx, C[0], altura - 40, C[0], altura);
        }
    }
}

// Layer 9: the rulers.
void CVUXDesenhos::pintarReguas(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    CPerfilExibicao* perfil = pin.perfil;
    CParametros* par = pin.par;
    vtkPen* pen = pin.pen;
    vtkTextProperty* tp = pin.tp;
    const double b = pin.b;
    vtkCamera* camera = pin.camera;
    const double escalaParalela = pin.escalaParalela;
    const double largura = pin.largura;
    const double altura = pin.altura;
    const double xmax = pin.xmax;
    const double ymax = pin.ymax;
    const double zmax = pin.zmax;
    vtkRenderer* ren = pin.ren;
    // Plane points to display points through the view's two translators.
    double saida[3];
    // Both lambdas write to the shared saida, so the result is copied to p at once. The input is a
    // pair of plane coordinates, which the translator places in the view.
    auto T1 = [&](double a, double bb, double p[2]) {
        tradutor1->traduzir(ren, a, bb, 0, saida);
        p[0] = saida[0];
        p[1] = saida[1];
    };
    auto T2 = [&](double a, double bb, double p[2]) {
        tradutor2->traduzir(ren, a, bb, 0, saida);
        p[0] = saida[0];
        p[1] = saida[1];
    };
    if (perfil->regua && tipo != TipoVista::Transversal)
    {
        if (!perfil->reguaMM)
        {
            // Centred scale: eleven ticks a fixed number of millimetres apart on each axis.
            double Hc = escalaParalela;
            if (!camera->GetParallelProjection())
                Hc = 2 * camera->GetDistance() * std::tan(camera->GetViewAngle() * vtkMath::Pi() / 360.0);
            // With a parallel camera this is world units per pixel: a scale of 100 in a window 800
            // high gives 0.25, so ticks one unit apart lie 1 / 0.25 = 4 pixels apart. A window
            // without height uses 1.
            const double s = altura > 0 ? 2 * Hc / altura : 1.0;
            for (int i = -5; i <= 5; ++i)
            {
                const double o = i / s;
                // Within -5 to 5 the centre tick gets 0.75, the two end ticks 0.5 and the rest
                // 0.25. The remainder of -5 by 5 is 0 in C++, so both ends are treated alike.
                const double f = i % 10 == 0 ? 0.75 : (i % 5 == 0 ? 0.5 : 0.25);
                // L is where the tick ends, not its length, as it starts at 5. With s = 0.25 and a
                // profile scale of 1 the centre ends at 13, the outer ticks at 12 and the others
                // at 11.
                const double L = f * perfil->escala / s + 10;
                corPen(ctx, par->corRegua);
                linha(ctx, largura / 2 + o, 5, largura / 2 + o, L);
                linha(ctx, 5, altura / 2 + o, L, altura / 2 + o);
                // A black copy one pixel to the side keeps the tick readable on bright picture
                // areas.
                pen->SetColorF(0, 0, 0);
                linha(ctx, largura / 2 + o + 1, 5, largura / 2 + o + 1, L);
                linha(ctx, 5, altura / 2 + o + 1, L, altura / 2 + o + 1);
            }
        }
        else
        {
            pen->SetOpacityF(1);
            pen->SetLineType(vtkPen::SOLID_LINE);
            const QColor& cn = par->corNumeroRegua;
            tp->SetColor(cn.redF(), cn.greenF(), cn.blueF());
            tp->SetFontSize(static_cast<int>(10 * b));
            tp->SetShadow(1);
            // One loop serves both axes, so it runs to the largest dimension; the two tests
            // against the view's own extents stop each axis at its end.
            const double maior = std::max(xmax, std::max(ymax, zmax));
            for (int i = 0; i <= maior; ++i)
            {
                // Ticks are drawn 3 * L long: at scale 1 that is 9 pixels on the tens, 6 on the
                // fives and 3 on the others. Only the tens carry a number, placed at 4 * L just
                // past the tick.
                const int fator = i % 10 == 0 ? 3 : (i % 5 == 0 ? 2 : 1);
                const QString rotulo = i % 10 == 0 ? QString::number(i) : QString();
                const double L = perfil->escala * fator;
                double P[2], Q[2];
                if (i < extensaoHorizontal)
                {
                    corPen(ctx, par->corRegua);
                    // Only the x of the projected points is used; the y is given in pixels from
                    // the window's edge. The ruler thus follows pan and zoom along its axis but
                    // stays fixed to the border.
                    T1(i, 0, P);
                    T2(i, L, Q);
                    linha(ctx, P[0], 0, Q[0], 3 * L);
                    if (!rotulo.isEmpty())
                        texto(ctx, P[0], 4 * L, rotulo);
                    pen->SetColorF(0, 0, 0);
                    linha(ctx, P[0] + 1, 0, Q[0] + 1, 3 * L);
                }
                if (i < extensaoVertical)
                {
                    corPen(ctx, par->corRegua);
                    // The same for the vertical axis with the roles exchanged: the projected y
                    // places the tick, and x is counted from the left edge.
                    T1(0, i, P);
                    T2(L, i, Q);
                    linha(ctx, 0, P[1], 3 * L, Q[1]);
                    if (!rotulo.isEmpty())
                        texto(ctx, 4 * L, P[1], rotulo);
                    pen->SetColorF(0, 0, 0);
                    linha(ctx, 0, P[1] + 1, 3 * L, Q[1] + 1);
                }
            }
        }
    }
}

// Layer 10: landmarks, drawing items and measurements.
void CVUXDesenhos::pintarDesenhos(const Pintura& pin)
{
    vtkContext2D* ctx = pin.ctx;
    IControleVistas* c = pin.c;
    CConjuntoCortes* conjunto = pin.conjunto;
    CPerfilExibicao* perfil = pin.perfil;
    vtkRenderer* ren = pin.ren;
    vtkPen* pen = pin.pen;
    vtkTextProperty* tp = pin.tp;
    const bool captura = pin.captura;
    const double b = pin.b;
    const double V = pin.V;
    const double largura = pin.largura;
    const double altura = pin.altura;
    const int ferramenta = pin.ferramenta;
    const double xmax = pin.xmax;
    const double ymax = pin.ymax;
    const double zmax = pin.zmax;
    const desenho::Conversor& T = pin.T;
    if (tipo < TipoVista::Panoramica || tipo == TipoVista::Transversal || tipo == TipoVista::Imagem)
    {
        pen->SetOpacityF(1);
        pen->SetLineType(vtkPen::SOLID_LINE);
        pen->SetColorF(1, 1, 1);
        tp->SetColor(1, 1, 1);
        tp->SetFontSize(static_cast<int>(10 * b));
        tp->SetShadow(1);
        if (perfil->medidas)
        {
            // A capture uses 6 per unit of scale, so at scale 4 the item texts get size 24 instead
            // of the 40 that 10 * b had just set.
            if (captura)
                tp->SetFontSize(6 * perfil->escala);
            const int n = c->qtdPontosMarcados();
            const int atual = conjunto->indiceDesenhoAtual;
            const int fase = c->idFaseAtual();
            const double posicao = corte->getPosicao();
            desenho::Pontos pontos;
            for (int i = 0; i < n; ++i)
            {
                const int t = c->tipoPontoMarcado(i);
                const double* p1 = c->pontoMarcado1(i);
                const double* p2 = c->pontoMarcado2(i);
                // An item without both end points is skipped before either one is read.
                if (!p1 || !p2)
                    continue;
                if (t == 6)
                {
                    // A landmark is shown when the profile asks for all of them, or when it is the
                    // current one and the points tool is in use. It is not tested against the
                    // slice or the view type.
                    if (!(perfil->todosPontos || (i == atual && ferramenta == Ferramenta::Pontos)))
                        continue;
                    double Q[2];
                    T(p2[0], p2[1], p2[2], Q);
                    // The colour tells the octant of the volume: each channel is 1 in the upper
                    // half of its axis and 0.5 in the lower. p1 = (xmax, 0, 0) gives (1, 0.5,
                    // 0.5). p1 sets the colour, while p2 sets the place.
                    const double cor[3] = {p1[0] > xmax / 2 ? 1.0 : 0.5, p1[1] > ymax / 2 ? 1.0 : 0.5,
                                           p1[2] > zmax / 2 ? 1.0 : 0.5};
                    // Points are collected here and drawn together after the loop, so they lie
                    // over the item lines.
                    pontos.adicionar(Q[0], Q[1], cor[0], cor[1], cor[2]);
                    if (i == atual && perfil->numero)
                        texto(ctx, Q[0] + 25, Q[1] + 25, c->rotuloPontoMarcado(i));
                    continue;
                }
                // Apart from the landmarks above, an item belongs to the view type it is recorded
                // for and is skipped elsewhere.
                if (c->vistaPontoMarcado(i) != tipo)
                    continue;
                // Item drawing.
                pen->SetLineType(t == 11 || t == 12 ? vtkPen::DASH_LINE : vtkPen::SOLID_LINE);
                bool noCorte = true;
                switch (tipo)
                {
                // An item counts as lying on the slice when its first point is less than 0.25 from
                // it along the view's normal. At position 12.0, a z of 12.2 is shown and 12.3 is
                // not. The other view types have no such test.
                case TipoVista::Axial: noCorte = std::fabs(p1[2] - posicao) < 0.25; break;
                case TipoVista::Coronal: noCorte = std::fabs(p1[1] - posicao) < 0.25; break;
                case TipoVista::Sagital: noCorte = std::fabs(p1[0] - posicao) < 0.25; break;
                default: break;
                }
                double P[2], Q[2];
                T(p1[0], p1[1], p1[2], P);
                T(p2[0], p2[1], p2[2], Q);
                // Types 11 and 12 are drawn on each slice of their view; the rest need to lie on
                // the current one.
                if (!(noCorte || t == 11 || t == 12))
                    continue;
                if (i == atual)
                    pen->SetColorF(1, 1, 1);
                else
                    pen->SetColorF(0, 1, 0);
                // Limits the plain lines, the arrow heads and the length texts to items of the
                // current phase. Rectangles and the dashed types 11 and 12 are drawn regardless of
                // it.
                const bool daFase = c->idPontoMarcado(i) == fase;
                if (t == 14)
                {
                    ctx->DrawRect(static_cast<float>(P[0]), static_cast<float>(P[1]), static_cast<float>(Q[0] - P[0]),
                                  static_cast<float>(Q[1] - P[1]));
                }
                else if (t == 11 || t == 12)
                {
                    // The line turns red when its first point is within 6 pixels of the left or
                    // bottom edge. Type 11 also reacts at the top and type 12 at the right: with a
                    // height of 600, type 11 is red from 594 to 600.
                    const bool borda = (P[1] >= 0 && P[1] <= 6) || (P[0] >= 0 && P[0] <= 6) ||
                                       (t == 11 && P[1] >= altura - 6 && P[1] <= altura) ||
                                       (t == 12 && P[0] >= largura - 6 && P[0] <= largura);
                    if (borda)
                        pen->SetColorF(1, 0, 0);
                    linha(ctx, P[0], P[1], Q[0], Q[1]);
                }
                else if (t != 6 && daFase)
                {
                    linha(ctx, P[0], P[1], Q[0], Q[1]);
                }
                if (t == 5 && daFase)
                {
                    const double a = calcularAnguloRadianos(P[0], P[1], Q[0], Q[1]);
                    // The signs choose on which side of Q the barbs open, by the direction of the
                    // shaft. A vertical shaft has equal x at both ends, so there the y order
                    // decides and the two signs differ. Each barb is 12 pixels long.
                    double sA, sB;
                    if (P[0] != Q[0])
                        sA = sB = P[0] >= Q[0] ? -1.0 : 1.0;
                    else if (P[1] < Q[1])
                        sA = 1, sB = -1;
                    else if (P[1] > Q[1])
                        sA = -1, sB = 1;
                    else
                        sA = sB = -1;
                    // The barbs leave at 10 radians from the shaft, as the stored drawings show.
                    linha(ctx, Q[0], Q[1], Q[0] + 12 * sA * std::cos(a + 10), Q[1] + 12 * sA * std::sin(a + 10));
                    linha(ctx, Q[0], Q[1], Q[0] + 12 * sB * std::cos(a - 10), Q[1] + 12 * sB * std::sin(a - 10));
                }
                if (t == 1 && daFase)
                {
                    // The number comes from the world points, whereas the angle below comes from
                    // the display points, since the text has to follow the line as it appears.
                    const double dist = distancia2d(p1[0], p1[1], p2[0], p2[1]);
                    double g = 360 - calcularAnguloGraus(P[0], P[1], Q[0], Q[1]);
                    // Turns text that would stand upside down by half a circle: 120 becomes 300
                    // and 200 becomes 20. Exactly 90, 180 and 270 stay as they are.
                    if (g > 90 && g < 180)
                        g += 180;
                    else if (g > 180 && g < 270)
                        g -= 180;
                    tp->SetColor(0, 1, 0);
                    tp->SetOrientation(g);
                    texto(ctx, Q[0] + 5, Q[1] + 5, QString::number(dist, 'f', 2));
                    // The text property is shared with the next items and layers, so rotation and
                    // colour are undone right after the text.
                    tp->SetOrientation(0);
                    tp->SetColor(1, 1, 1);
                }
            }
            pontos.desenhar(ctx, 1);
            tp->SetOrientation(0);
            if (conjunto->medidas)
                conjunto->medidas->desenhar(ctx, 0, 0, 0, posicao, tipo, V, ren, perfil, c->limites());
        }
        // The panoramic window set's marks: only while the main window shows it.
        IMarcasPanoramicas* pan = c->marcasPanoramicas();
        // The pointer alone is not enough; visibility is checked too. Marks across the arch belong
        // to the axial view, while the pointer's 3-D point is drawn in any view type this layer
        // serves, but not in captures.
        if (pan && c->isPanVisible())
        {
            if (tipo == TipoVista::Axial)
                desenharMarcasPanoramicas(ctx, pan, V, b);
            if (!captura && perfil->posicaoCirculo)
            {
                // The 3-D point under the pointer in the cross-section pane.
                double p[3], P[2];
                pan->pontoCursor(p);
                T(p[0], p[1], p[2], P);
                circulo(ctx, P[0], P[1], 2);
            }
        }
        tp->SetOrientation(0);
        tp->SetColor(1, 1, 1);
    }
}

// Layer 11: the length or area of the elements that show their measurement.
void CVUXDesenhos::pintarMedidasElementos(const Pintura& pin, CListaAtores* lista)
{
    vtkContext2D* ctx = pin.ctx;
    vtkTextProperty* tp = pin.tp;
    const double b = pin.b;
    const desenho::Conversor& T = pin.T;
    const int vista = corte->getCodigo();
    tp->SetFontSize(static_cast<int>(12 * b));
    for (int i = 0; i < lista->size(); ++i)
    {
        CAtor* e = lista->at(i);
        // Only elements of this view with status 0 and a curve that has points pass. The test for
        // an empty list protects the call to last() below.
        if (!e || !e->curva || e->status != 0 || e->lado != vista || !e->mostraMedida ||
            !e->curva->itens || e->curva->itens->isEmpty())
            continue;
        const CItemTemplate* u = e->curva->itens->last();
        double P[2];
        T(u->x, u->y, u->z, P);
        // With the decimal places of measurements of the settings ("casasMedida").
        const int casas = std::clamp(CParametros::getInstancia()->casasMedida, 0, 6);
        // A closed curve shows its area and an open one its length. With two places the texts read
        // like "12.50mm2" and "12.50mm". Both calculations take the element's index in the list,
        // hence the counted loop.
        const QString t = e->curva->fechado
                              ? QStringLiteral("%1mm2").arg(QString::number(lista->calcularAreaCurva(i), 'f', casas))
                              : QStringLiteral("%1mm").arg(QString::number(lista->comprimentoCurva(i), 'f', casas));
        // The offset of 20 pixels keeps the text clear of the curve's last point.
        texto(ctx, P[0] + 20, P[1] + 20, t);
    }
}

// Layer 12: element points, arch marks, canal cross-sections and their distance marks.
void CVUXDesenhos::pintarElementos(const Pintura& pin, CListaAtores* lista)
{
    vtkContext2D* ctx = pin.ctx;
    CPerfilExibicao* perfil = pin.perfil;
    CParametros* par = pin.par;
    vtkPen* pen = pin.pen;
    vtkBrush* brush = pin.brush;
    vtkTextProperty* tp = pin.tp;
    const bool captura = pin.captura;
    const double V = pin.V;
    const desenho::Conversor& T = pin.T;
    const int vista = corte->getCodigo();
    if (tipo != TipoVista::Imagem)
    {
        vtkPlane* plano = corte->getPlano();
        for (int i = 0; i < lista->size(); ++i)
        {
            CAtor* e = lista->at(i);
            if (!e)
                continue;
            // Marks the position of an image element in its own view. Captures leave the mark out.
            if (!captura && e->imagem && e->lado == vista)
            {
                double P[2];
                const double* pos = e->imagem->GetPosition();
                T(pos[0], pos[1], pos[2], P);
                circulo(ctx, P[0], P[1], 2);
            }
            // The arch is recognised by its name, which must contain "arco" in any letter case. It
            // also has to be an open curve with points, of status 0 and belonging to this view.
            if (e->curva && !e->curva->fechado && e->status == 0 && e->lado == vista && e->nome &&
                e->nome->toLower().contains(QLatin1String("arco")) && e->curva->itens &&
                !e->curva->itens->isEmpty())
            {
                const int x0 = static_cast<int>(e->curva->itens->first()->x);
                int mx = x0, my = static_cast<int>(e->curva->itens->first()->y);
                for (const CItemTemplate* it : *e->curva->itens)
                {
                    mx = std::max(mx, static_cast<int>(it->x));
                    my = std::max(my, static_cast<int>(it->y));
                }
                // The tick's x lies midway between the first point and the greatest x, in whole
                // numbers: 20 and 81 give 50. It starts at the greatest y of the arch and goes 5
                // units further, at z = 0.
                const int xm = (mx + x0) / 2;
                double P[2], Q[2];
                T(xm, my, 0, P);
                T(xm, my + 5, 0, Q);
                linha(ctx, P[0], P[1], Q[0], Q[1]);
            }
            if (e->tubo && perfil->canalMandibular && e->status == 0 && plano)
            {
                brush->SetOpacityF(1);
                vtkNew<vtkPolyData> amostras;
                // The canal is drawn as a row of circles along the sampled curve. If sampling
                // fails nothing is drawn, but the brush and pen are still reset below.
                if (lista->amostrarCurva(e, amostras))
                {
                    double cor[3];
                    inteiroParaRgb(e->cor, cor);
                    vtkPoints* pts = amostras->GetPoints();
                    // The radius grows with V and with the element's thickness. The factor is
                    // doubled in a capture, where V is the capture's scale and no longer the
                    // camera zoom.
                    const double raio = (captura ? 4 * V : 2 * V) * e->espessura;
                    for (vtkIdType k = 0; pts && k < pts->GetNumberOfPoints(); ++k)
                    {
                        double q[3];
                        pts->GetPoint(k, q);
                        // For a plane with a unit normal this is the distance to the slice.
                        // Samples 1 or more away are dropped, so a slice shows just the part of
                        // the canal it passes.
                        const double dist = std::fabs(plano->EvaluateFunction(q));
                        if (dist >= 1)
                            continue;
                        // Fades the circle with distance: at 0.25 from the slice and an opacity of
                        // 0.8 the alpha is 0.75 * 0.8 = 0.6.
                        const double alfa = (1 - dist) * e->opacidade;
                        pen->SetColorF(cor[0], cor[1], cor[2], alfa);
                        brush->SetColorF(cor[0], cor[1], cor[2], alfa);
                        double P[2];
                        T(q[0], q[1], q[2], P);
                        circulo(ctx, P[0], P[1], raio);
                    }
                }
                brush->SetOpacityF(0);
                pen->SetOpacityF(1);
            }
            if (e->tubo && e->curva && plano && !e->selCurva.isEmpty())
            {
                // The whole length is needed because the stored positions are turned round before
                // the lookup: for a curve of 60, position 10 is looked up at 50.
                const double total = lista->comprimentoCurva(i);
                const QString fonte = par->lerValor(QStringLiteral("FonteEndo"));
                const QString dist = par->lerValor(QStringLiteral("DistanciaEndo"));
                const int tamFonte = tp->GetFontSize();
                // Both settings are optional and fall back to a font of 6 and a distance of 35
                // when empty. They are multiplied by V so that text and leader grow with the
                // picture.
                tp->SetFontSize(static_cast<int>((fonte.isEmpty() ? 6 : fonte.toInt()) * V));
                const double distancia = dist.isEmpty() ? 35 : dist.toInt();
                const double r0 = e->selCurva.first();
                for (double r : e->selCurva)
                {
                    double q[3];
                    // A mark is skipped when the curve has no point there or when it is 1 or more
                    // from the slice, the same limit as for the canal's circles.
                    if (!lista->pontoNaCurva(e, total - r, q) || std::fabs(plano->EvaluateFunction(q)) >= 1)
                        continue;
                    double P[2];
                    T(q[0], q[1], q[2], P);
                    pen->SetLineType(5);
                    // The leader goes right from the point and the number follows after a small
                    // space: with the default 35 and V = 2 they end and begin at 80 and 86 pixels.
                    // The number is the distance from the first mark, which itself reads 0.
                    linha(ctx, P[0], P[1], P[0] + (distancia + 5) * V, P[1]);
                    texto(ctx, P[0] + (distancia + 8) * V, P[1], QString::number(r - r0, 'g', 6));
                    pen->SetLineType(vtkPen::SOLID_LINE);
                }
                // The size saved before the loop is put back, as the next element and layer share
                // the text property.
                tp->SetFontSize(tamFonte);
            }
        }
    }
}

// Layer 13: the markers of the curves being edited.
void CVUXDesenhos::pintarEdicaoCurvas(const Pintura& pin, CListaAtores* lista)
{
    vtkContext2D* ctx = pin.ctx;
    CConjuntoCortes* conjunto = pin.conjunto;
    vtkPen* pen = pin.pen;
    vtkBrush* brush = pin.brush;
    const bool captura = pin.captura;
    CCorte2d* ativo = pin.ativo;
    const int ferramenta = pin.ferramenta;
    const desenho::Conversor& T = pin.T;
    // selecao is a pointer and is tested here once for both parts below. None of the markers
    // appear in a capture.
    if (!captura && ferramenta == Ferramenta::Curva && lista->selecao)
    {
        // A curve point: dashed double ring in the colour, brush at alpha 0.8.
        auto marcaPontoCurva = [&](const CItemTemplate* it, double r, double g, double bl) {
            double P[2];
            T(it->x, it->y, it->z, P);
            pen->SetColorF(r, g, bl);
            pen->SetLineType(vtkPen::DASH_LINE);
            brush->SetColorF(r, g, bl, 0.8);
            circulo(ctx, P[0], P[1], 2.2);
            circulo(ctx, P[0], P[1], 1.8);
        };
        // The point and centre markers belong to the active view and obey the hide switch. The
        // highlight of the selected point further down is outside this test and shows in the three
        // multiplanar views.
        if (!lista->selecao->isEmpty() && !lista->ocultarPontosSelecao && ativo == corte)
        {
            const int vistaAtiva = ativo->getCodigo();
            for (int idx : *lista->selecao)
            {
                // An index that does not fit the list gives a null element and is skipped, so a
                // selection that has outlived a deleted element does no harm here.
                CAtor* e = idx >= 0 && idx < lista->size() ? lista->at(idx) : nullptr;
                if (!e || e->status != 0 || !e->curva || !e->curva->itens ||
                    !(e->lado == vistaAtiva || conjunto->semCurvaAberta()))
                    continue;
                double soma[3] = {0, 0, 0};
                for (const CItemTemplate* it : *e->curva->itens)
                {
                    // Draws each point in green and adds it to the sum in the same pass; the sum
                    // divided by n gives the centre used for the two handles.
                    marcaPontoCurva(it, 0, 1, 0);
                    soma[0] += it->x;
                    soma[1] += it->y;
                    soma[2] += it->z;
                }
                const int n = e->curva->itens->size();
                // Tubes get no handles. The test on n also prevents a division by zero for a curve
                // without points.
                if (!e->tubo && n > 0)
                {
                    const double m[3] = {soma[0] / n, soma[1] / n, soma[2] / n};
                    double P[2];
                    T(m[0], m[1], m[2], P);
                    // A black disc of radius 3 under a coloured one of radius 2 leaves a dark rim,
                    // so the handle stands out on bright bone. The order of the two circles
                    // matters.
                    brush->SetColorF(0, 0, 0, 1);
                    circulo(ctx, P[0], P[1], 3);
                    brush->SetColorF(1, 1, 0, 1);
                    circulo(ctx, P[0], P[1], 2);
                    // The blue handle lies 6 world units from the yellow one, along x in coronal
                    // and axial views and along y in sagittal ones. These axes lie in the slice,
                    // so the handle stays visible, and its distance on screen follows the zoom.
                    double h[3] = {m[0], m[1], m[2]};
                    if (tipo == TipoVista::Coronal || tipo == TipoVista::Axial)
                        h[0] += 6;
                    else if (tipo == TipoVista::Sagital)
                        h[1] += 6;
                    T(h[0], h[1], h[2], P);
                    brush->SetColorF(0, 0, 0, 1);
                    circulo(ctx, P[0], P[1], 3);
                    brush->SetColorF(0, 0, 1, 1);
                    circulo(ctx, P[0], P[1], 2);
                }
            }
        }
        const int sel = conjunto->indiceCurvaSelecionada;
        if (sel >= 0 && tipo >= TipoVista::Coronal && tipo <= TipoVista::Axial)
        {
            for (int idx : *lista->selecao)
            {
                CAtor* e = idx >= 0 && idx < lista->size() ? lista->at(idx) : nullptr;
                if (!e || e->status != 0 || !e->curva || !e->curva->itens || e->curva->itens->isEmpty())
                    continue;
                // Marks the same point number in yellow on each selected curve. Shorter curves use
                // their last point: with sel = 6, a curve of four points shows index 3. The empty
                // test above keeps this index from going below 0.
                marcaPontoCurva(e->curva->itens->at(std::min(sel, e->curva->itens->size() - 1)), 1, 1, 0);
            }
        }
    }
}

// Called by pintarDesenhos for the axial view while the panoramic window is shown. It relies on
// Paint having checked the controller, profile and renderer, and draws the ruler ticks before the
// selected ones, so the latter lie on top.
void CVUXDesenhos::desenharMarcasPanoramicas(vtkContext2D* ctx, IMarcasPanoramicas* pan, double V, double b)
{
    IControleVistas* c = controle;
    CPerfilExibicao* perfil = c->perfilExibicao();
    CConjuntoCortes* conjunto = c->conjuntoCortes();
    vtkRenderer* ren = corte->getRenderizador();
    vtkPen* pen = ctx->GetPen();
    vtkTextProperty* tp = ctx->GetTextProp();
    // The drawing items before this may have left the pen dashed or in another colour, so style,
    // width and colour are set anew.
    pen->SetLineType(vtkPen::SOLID_LINE);
    pen->SetWidth(static_cast<float>(CParametros::getInstancia()->espLinha));
    const double azul[3] = {0.7, 0.82, 0.9};
    corPen(ctx, azul, 1);
    tp->SetColor(1, 1, 1);
    double saida[3], P[2], Q[2];
    // A tick across the arch from its first end (tradutor1) to its second (tradutor2).
    auto linhaMarca = [&](const IMarcasPanoramicas::Marca& m) {
        // Writes the projected ends to the shared P and Q. The ruler loop uses them afterwards to
        // place the label, so linhaMarca must run before the label is drawn.
        tradutor1->traduzir(ren, m.p1[0], m.p1[1], 0, saida);
        P[0] = saida[0];
        P[1] = saida[1];
        tradutor2->traduzir(ren, m.p2[0], m.p2[1], 0, saida);
        Q[0] = saida[0];
        Q[1] = saida[1];
        linha(ctx, P[0], P[1], Q[0], Q[1]);
    };

    // The cross-section pane's ruler; the cross-section under the pointer in green. Every
    // mark on a multiple of 5 mm at least 4 mm past the last large label gets a large label
    // at its first end; other whole-millimetre marks a small one, at the second end and the
    // first end in turn.
    if (perfil->referencia && perfil->curvaObq && pan->modoCortes() != 1)
    {
        tp->SetFontSize(static_cast<int>(8 * V));
        const double atual = pan->posicaoCorteAtual();
        const int dpi = ren->GetRenderWindow()->GetDPI();
        // Starting from 0, a mark at 0 is not more than 4 away and gets a small label; the first
        // large one can come at 5.
        double ultimo = 0;
        bool naPrimeira = false;
        for (const IMarcasPanoramicas::Marca& m : pan->marcasRegua())
        {
            const double v = m.rotulo.toDouble();
            // An exact comparison: the green tick appears only when the label, read as a number,
            // equals the current position. The other branch restores the blue for the marks after
            // it.
            if (v == atual)
                pen->SetColorF(0, 1, 0);
            else
                corPen(ctx, azul, 1);
            linhaMarca(m);
            const double inteiro = std::trunc(v);
            const bool redondo = v == inteiro;
            // The distance test keeps large labels apart when marks are closer than a millimetre:
            // after 5 is labelled, 5.5 also truncates to 5 but is just 0.5 away and is passed
            // over.
            if (std::fabs(v - ultimo) > 4 && static_cast<long long>(inteiro) % 5 == 0)
            {
                // Set again at each large label because a small one may have changed it. With V =
                // 2 and b = 1 the sizes are 16 and 6.
                tp->SetFontSize(static_cast<int>(8 * V));
                rotulosRegua.desenhar(ctx, P[0], P[1], QString::number(static_cast<long long>(inteiro)), dpi);
                ultimo = v;
            }
            else if (redondo)
            {
                tp->SetFontSize(static_cast<int>(3 * V * b));
                // Alternating between the two ends gives neighbouring small labels twice the room
                // along the arch.
                const double* ponta = naPrimeira ? P : Q;
                rotulosRegua.desenhar(ctx, ponta[0], ponta[1], QString::number(v, 'g', 10), dpi);
            }
            // The turn changes after every whole-millimetre mark, large label or small.
            if (redondo)
                naPrimeira = !naPrimeira;
        }
    }

    // Ticks at the selected cross-sections of the current oblique section.
    CObliquo* obliquo = conjunto ? conjunto->getObliquoAtual() : nullptr;
    // A missing oblique section or an empty selection leaves the ruler as the last thing drawn.
    // The ticks use translucent white to set them apart from the blue ones.
    if (perfil->selecao && obliquo && !obliquo->selecao.isEmpty())
    {
        pen->SetColorF(1, 1, 1, 0.75);
        for (const IMarcasPanoramicas::Marca& m : pan->marcasEm(obliquo->selecao))
            linhaMarca(m);
    }
}
