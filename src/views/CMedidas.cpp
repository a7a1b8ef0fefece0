/*
 * Keeps the lines, measurements, arrows, texts, points and pins placed on the views, and draws
 * them or writes them out as export lines. novaMedida appends an object owned by the list and
 * makes it medidaAtual; setPontoInicial and setPontoFinal then fill that one, and picking or
 * cycling changes which one it is. desenhar filters the list by pane, slice, group and phase and
 * projects the points to the screen. One pending label, shared by all lists, remembers a
 * measurement whose third point is still to be placed. Code that frees measurements must therefore
 * look after medidaAtual and that pending entry.
 */
#include "CMedidas.h"

#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "CVUXDesenhos.h"
#include "CVolume3d.h"
#include "DesenhoContexto.h"
#include "IControleVistas.h"
#include "app/ArquivoAnotacao.h"
#include "app/CParametros.h"
#include "scene/Geometria.h"
#include "persistence/CDesenho2d.h"
#include "persistence/CMedidaProp.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <vtkBrush.h>
#include <vtkContext2D.h>
#include <vtkInteractorObserver.h>
#include <vtkPen.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>

#include <cmath>

namespace
{
using desenho::linha;
using desenho::paraTela;
using desenho::texto;

// A number as "%g" writes it: six significant digits.
QString g6(double v)
{
    return QString::asprintf("%g", v);
}

// One export line: "DX= %0, %1, %2, %3, %4, %5, %6 , %7, %8\n".
QString linhaExportacao(int tipo, double a, double b, double c, double d, const double cor[3], const QString& t)
{
    // The text is joined on after the substitutions, so a percent sign typed by the user is not
    // taken for a placeholder.
    return QStringLiteral("DX= %1, %2, %3, %4, %5, %6, %7 , %8, ")
               .arg(tipo)
               .arg(g6(a), g6(b), g6(c), g6(d), g6(cor[0]), g6(cor[1]), g6(cor[2])) +
           t + QLatin1Char('\n');
}

CConjuntoCortes* conjuntoDe(IControleVistas* c)
{
    return c ? c->conjuntoCortes() : nullptr;
}

// Whether the segment a-b crosses the rectangle [x0, x1] x [y0, y1] (Liang-Barsky clip).
bool segmentoCruzaRetangulo(const double a[2], const double b[2], double x0, double y0, double x1, double y1)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    // One entry per edge, in the order left, right, lower y, upper y: p is the direction across
    // the edge and q the distance of a inside it.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a[0] - x0, x1 - a[0], a[1] - y0, y1 - a[1]};
    // t0 to t1 is the part of the segment still inside. It starts whole, so a segment lying
    // entirely within the rectangle counts as crossing.
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i)
    {
        // Parallel to this edge: the segment is outside for good when a is outside, and otherwise
        // the edge cuts nothing off.
        if (p[i] == 0)
        {
            if (q[i] < 0)
                return false;
            continue;
        }
        // From (0,0) to (10,0) against x from 4 to 6 and y from -1 to 1, the left edge gives t0 =
        // 0.4 and the right one t1 = 0.6. As 0.4 is below 0.6, they cross.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Moves the text point t of a label along its leader line a-b, away from a, until the label
// no longer lies over the leader: a label under its own line cannot be read.
void afastarDoLider(vtkContext2D* ctx, const QString& s, const double a[2], const double b[2], double t[2])
{
    float limites[4] = {0, 0, 0, 0};
    // Fills limites with x, y, width and height for the current font, so the caller must have set
    // the font size beforehand.
    ctx->ComputeStringBounds(vtkStdString(s.toUtf8().constData()), limites);
    const double w = limites[2], h = limites[3];
    const double comprimento = std::hypot(b[0] - a[0], b[1] - a[1]);
    // An empty label covers nothing, and a leader of no length gives no direction to move in.
    if (w <= 0 || h <= 0 || comprimento < 1e-9)
        return;
    vtkTextProperty* tp = ctx->GetTextProp();
    const int hj = tp->GetJustification(), vj = tp->GetVerticalJustification();
    // Share of the text's width lying left of its anchor: half when centred, all when
    // right-justified. fy does the same for the height below the anchor.
    const double fx = hj == VTK_TEXT_CENTERED ? 0.5 : (hj == VTK_TEXT_RIGHT ? 1.0 : 0.0);
    const double fy = vj == VTK_TEXT_CENTERED ? 0.5 : (vj == VTK_TEXT_TOP ? 1.0 : 0.0);
    const double ux = (b[0] - a[0]) / comprimento, uy = (b[1] - a[1]) / comprimento;
    // Offset from the anchor to the box corner, with a margin of one pixel; the + 2 in the test
    // below adds the margin on the far side.
    const double x0 = limites[0] - fx * w - 1, y0 = limites[1] - fy * h - 1;
    // (ux, uy) has length 1, so each step is one pixel. The bound ends the search after 400 pixels
    // even when the label is still over the leader.
    for (int passo = 0; passo < 400; ++passo)
    {
        if (!segmentoCruzaRetangulo(a, b, t[0] + x0, t[1] + y0, t[0] + x0 + w + 2, t[1] + y0 + h + 2))
            return;
        t[0] += ux;
        t[1] += uy;
    }
}

// Below this distance (millimetres) two points of a measurement are one point: no angle is
// defined at them.
constexpr double kPontoUnico = 1e-6;
}

CMedidas::CMedidas()
    : controle(IControleVistas::controleAtual())
{
}

namespace
{
// The pointers are borrowed. dono serves as an identity to compare and is never dereferenced here.
struct RotuloPendente
{
    CMedidas* lista = nullptr;
    CDesenho2d* medida = nullptr;
    const void* dono = nullptr;
};
RotuloPendente& pendente()
{
    // A function static: there is one pending label for the whole program, not one per list.
    static RotuloPendente p;
    return p;
}
} // namespace

CMedidas::~CMedidas()
{
    // Frees the measurements and also drops a pending label that still names this list.
    limpar();
}

void CMedidas::aguardarRotulo(CMedidas* lista, CDesenho2d* medida, const void* dono)
{
    // A label still pending from before is settled first, since there is room for one: a distance
    // keeps its line, an angle is removed.
    encerrarRotulo();
    pendente() = {lista, medida, dono};
}

CDesenho2d* CMedidas::rotuloAguardado(const void* dono)
{
    const RotuloPendente& p = pendente();
    // Answers the owner that started the wait and nobody else. The list is searched by pointer
    // value, so a measurement freed meanwhile is not dereferenced.
    if (!p.lista || !p.medida || p.dono != dono || !p.lista->medidas.contains(p.medida))
        return nullptr;
    return p.medida;
}

// For a label that has been placed: the wait is forgotten and the measurement left as it is.
void CMedidas::concluirRotulo()
{
    pendente() = {};
}

// Ends the wait when the label point was not placed. Returns true when a measurement was settled,
// whether kept or deleted.
bool CMedidas::encerrarRotulo()
{
    // Copied and cleared first, so that no path below leaves the entry pointing at a freed
    // measurement.
    const RotuloPendente p = pendente();
    pendente() = {};
    if (!p.lista || !p.medida || !p.lista->medidas.contains(p.medida))
        return false;
    CDesenho2d* m = p.medida;
    // The degree sign in the suffix is what tells an angle from a distance, here as in desenhar.
    if (!m->sufixo.contains(QChar(0x00B0)))
    {
        // A distance keeps its line, its value shown at its second point.
        m->lnkX = m->x2;
        m->lnkY = m->y2;
        m->lnkZ = m->z2;
        return true;
    }
    // An angle without its third point has no value, so it leaves the list, and the selection if
    // it was current, before being freed.
    p.lista->medidas.removeAll(p.medida);
    if (p.lista->medidaAtual == p.medida)
    {
        p.lista->medidaAtual = nullptr;
        p.lista->pontaSelecionada = 0;
    }
    delete p.medida;
    return true;
}

// Drops a two-point mark whose ends coincide, such as one left by a click without a drag. After
// true, m has been deleted and the caller must not use it again.
bool CMedidas::descartarSeNula(CDesenho2d* m)
{
    // Texts, points and pins are not judged by length, so their types are left out.
    if (!m || !medidas.contains(m) || !(m->tipo == 2 || m->tipo == 3 || m->tipo == 4 || m->tipo == 12))
        return false;
    if (distancia3d(m->x, m->y, m->z, m->x2, m->y2, m->z2) >= kPontoUnico)
        return false;
    medidas.removeAll(m);
    if (medidaAtual == m)
    {
        medidaAtual = nullptr;
        pontaSelecionada = 0;
    }
    delete m;
    return true;
}

// Maps the tool to the type code stored in the measurement, on which desenhar branches. 0 means
// the tool creates none.
int CMedidas::tipoMedida(int ferramenta)
{
    switch (ferramenta)
    {
    case Ferramenta::Medir: return 3;
    case Ferramenta::Curva: return 12;
    case Ferramenta::Seta: return 4;
    case Ferramenta::Pontos: return 15;
    case Ferramenta::Linha: return 2;
    case Ferramenta::Texto: return 7;
    case Ferramenta::Pino: return 17;
    default: return 0;
    }
}

// Returns a borrowed pointer, as the list owns the object. Apart from type 3, the type is not set
// here: setPontoInicial writes it.
CDesenho2d* CMedidas::novaMedida(int tipo)
{
    auto* m = new CDesenho2d;
    medidaAtual = m;
    // A measurement, an arrow or a text stamped on a pane is a change to the study.
    if (controle)
        controle->setModificado(true);
    m->cor = cor;
    medidas.append(m);
    if (tipo == 3)
    {
        const CMedidaProp padrao;
        // Without a controller or a configured style, a default-constructed one is used, so s is
        // never null.
        const CMedidaProp* s = controle && controle->estiloMedida() ? controle->estiloMedida() : &padrao;
        m->tipo = 3;
        m->espessura = static_cast<qint32>(s->espLinha);
        m->haste = s->haste;
        m->tamanhoFonte = static_cast<float>(s->tamFonte);
        m->casasDecimais = s->casas;
        if (!s->cores.isEmpty())
        {
            // The style may have fewer colours than when the index was last advanced.
            if (indiceEstilo > s->cores.size() - 1)
                indiceEstilo = 0;
            m->cor = s->cores[indiceEstilo];
        }
        m->sufixo = s->sufixo;
        m->lincar = s->lincar;
        if (m->tamanhoFonte == 0.0f)
            m->tamanhoFonte = 11;
        // Moves to the next colour for the next measurement: with three colours the index runs 0,
        // 1, 2, 0. With none it stays 0.
        indiceEstilo = indiceEstilo + 1 < s->cores.size() ? indiceEstilo + 1 : 0;
    }
    else if (tipo == 17)
    {
        // desenharPino makes the pin 2 * haste * d wide, so 8 pixels at d = 1.
        m->haste = 4;
    }
    return m;
}

// Also records the pane (lado) and slice position (corte) by which the drawing and picking code
// later decide where the mark belongs. Does nothing without a current measurement.
void CMedidas::setPontoInicial(double x, double y, double z, int tipo, int lado, double corte)
{
    if (!medidaAtual)
        return;
    medidaAtual->x = x;
    medidaAtual->y = y;
    medidaAtual->z = z;
    medidaAtual->tipo = tipo;
    medidaAtual->lado = lado;
    medidaAtual->corte = corte;
}

void CMedidas::setPontoFinal(double x, double y, double z)
{
    if (!medidaAtual)
        return;
    medidaAtual->x2 = x;
    medidaAtual->y2 = y;
    medidaAtual->z2 = z;
}

void CMedidas::setGrupoVisivel(int numero)
{
    // Stored as text; 0 makes the mark visible in all groups, as grupoPassa reads it.
    if (medidaAtual)
        medidaAtual->grupoVisivel = QString::number(numero);
}

// The result is left in medidaAtual and pontaSelecionada (1 first point, 2 second, 3 label); the
// return value is 0 in all cases. When nothing is near, the selection ends up empty.
int CMedidas::pegarMedida(double x, double y, double z, int, int lado, double corte, vtkRenderer* ren)
{
    medidaAtual = nullptr;
    pontaSelecionada = 0;
    if (!ren)
    {
        // Without a renderer, the active slice view's one is used for the projection.
        CConjuntoCortes* conjunto = conjuntoDe(controle);
        if (conjunto && conjunto->corteAtivo)
            ren = conjunto->corteAtivo->getRenderizador();
    }
    if (!ren)
        return 0;
    double alvo[2];
    paraTela(ren, x, y, z, alvo);
    // Nearness is judged on the screen, under 5 pixels on each axis, so it does not depend on the
    // zoom.
    auto perto = [&](double px, double py, double pz) {
        double d[2];
        paraTela(ren, px, py, pz, d);
        return std::fabs(d[0] - alvo[0]) < 5 && std::fabs(d[1] - alvo[1]) < 5;
    };
    // The loop does not stop at a hit: the last matching measurement wins and, within one, the
    // second point over the first and the first over the label.
    for (CDesenho2d* m : medidas)
    {
        if (m->lado != lado || std::fabs(m->corte - corte) > 0.01)
            continue;
        if (perto(m->lnkX, m->lnkY, m->lnkZ))
        {
            medidaAtual = m;
            pontaSelecionada = 3;
        }
        if (perto(m->x, m->y, m->z))
        {
            medidaAtual = m;
            pontaSelecionada = 1;
        }
        if (perto(m->x2, m->y2, m->z2))
        {
            medidaAtual = m;
            pontaSelecionada = 2;
        }
    }
    return 0;
}

// No group or group 0 passes everywhere. A text that is not a number passes nowhere, as does a
// numbered group when there is no slice set to compare with.
bool CMedidas::grupoPassa(const CDesenho2d* m) const
{
    if (m->grupoVisivel.isEmpty() || m->grupoVisivel == QLatin1String("0"))
        return true;
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    bool ok = false;
    const int g = m->grupoVisivel.toInt(&ok);
    return ok && conjunto && g == conjunto->grupoVisivel;
}

// A mark is held back by phase when four things hold together: there is a current phase, the
// alternate option is on, the mark has a phase other than 0, and the two differ.
bool CMedidas::fasePassa(const CDesenho2d* m) const
{
    const int f = controle ? controle->idFaseAtual() : -1;
    return m->fase == f || f == -1 || !(controle && controle->alternarMedidas()) || m->fase == 0;
}

// Steps through the marks that can be seen on the pane's current slice, wrapping at the end.
void CMedidas::selecionarProxima(int lado)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    CCorte2d* vista = nullptr;
    if (conjunto)
        vista = lado == TipoVista::Coronal   ? conjunto->getCorteCoronal()
                : lado == TipoVista::Sagital ? conjunto->getCorteSagital()
                : lado == TipoVista::Axial   ? conjunto->getCorteAxial()
                                             : nullptr;
    // Panes other than the three slice planes have no position here and compare against 0.
    const double s = vista ? vista->getPosicao() : 0.0;
    QList<CDesenho2d*> candidatos;
    for (CDesenho2d* m : medidas)
        if (grupoPassa(m) && fasePassa(m) && m->lado == lado && std::fabs(m->corte - s) <= 0.1)
            candidatos << m;
    if (candidatos.isEmpty())
        return;
    // With A, B and C as candidates and B current, the second pass picks C. With C current, or a
    // current mark that is not a candidate, the last pass picks A. A single candidate is picked
    // again.
    for (int i = 0; i < candidatos.size(); ++i)
    {
        if (i == candidatos.size() - 1)
        {
            medidaAtual = candidatos.first();
            return;
        }
        if (!medidaAtual || candidatos[i] == medidaAtual)
        {
            medidaAtual = candidatos[i + 1];
            return;
        }
    }
}

void CMedidas::removerMedida(int lado)
{
    if (!medidaAtual)
    {
        // With nothing selected, the mark added last on this pane is taken, because later matches
        // overwrite earlier ones.
        for (CDesenho2d* m : medidas)
            if (m->lado == lado)
                medidaAtual = m;
    }
    // A selected mark of another pane is not deleted, merely deselected below.
    if (medidaAtual && medidaAtual->lado == lado)
    {
        // Must come before the delete, or the pending entry would keep the freed pointer.
        if (pendente().medida == medidaAtual)
            pendente() = {};
        medidas.removeAll(medidaAtual);
        delete medidaAtual;
        if (controle)
            controle->setModificado(true);
    }
    medidaAtual = nullptr;
}

void CMedidas::removerMedidaAtual()
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    CCorte2d* ativo = conjunto ? conjunto->corteAtivo : nullptr;
    // Stays -1 when no pane is active. Otherwise the painter's type is preferred to the view's
    // base type.
    int lado = -1;
    if (ativo)
        lado = ativo->getDesenhos() ? ativo->getDesenhos()->getTipo() : ativo->getTipoBase();
    removerMedida(lado);
}

void CMedidas::limpar()
{
    // Cleared while the list still exists; rotuloAguardado would otherwise follow a pointer to a
    // destroyed list.
    if (pendente().lista == this)
        pendente() = {};
    qDeleteAll(medidas);
    medidas.clear();
    medidaAtual = nullptr;
    pontaSelecionada = 0;
}

QJsonArray CMedidas::toJson() const
{
    QJsonArray a;
    for (const CDesenho2d* m : medidas)
        a.append(m->toJson());
    return a;
}

// Draws the pin as a rectangle in screen pixels, with p1-p2 as one long side and the other shifted
// sideways by 2 * haste * d.
void CMedidas::desenharPino(vtkContext2D* ctx, CDesenho2d* m, double d, const double p1[2], const double p2[2])
{
    double c[3] = {1, 1, 1};
    // A colour of 0 means none was set and leaves white.
    if (m->cor != 0)
        inteiroParaRgb(m->cor, c);
    ctx->GetPen()->SetWidth(1.5f);
    ctx->GetPen()->SetColorF(c[0], c[1], c[2]);
    // 1.57 is about a quarter turn, which makes the offset perpendicular to the axis. sigma
    // reverses it when p1 lies to the right of p2.
    const double psi = calcularAnguloRadianos(p1[0], p1[1], p2[0], p2[1]) + 1.57;
    const double sigma = p1[0] > p2[0] ? -1.0 : 1.0;
    const double ox = sigma * 2 * m->haste * d * std::cos(psi);
    const double oy = sigma * 2 * m->haste * d * std::sin(psi);
    linha(ctx, p2[0], p2[1], p2[0] + ox, p2[1] + oy);
    linha(ctx, p1[0], p1[1], p1[0] + ox, p1[1] + oy);
    linha(ctx, p2[0], p2[1], p1[0], p1[1]);
    linha(ctx, p2[0] + ox, p2[1] + oy, p1[0] + ox, p1[1] + oy);
}

// Draws the marks that belong to this pane and slice, or collects them as text when annotations
// are exported apart. ox, oy and oz shift the stored points before projection, and d scales sizes
// given in pixels.
void CMedidas::desenhar(vtkContext2D* ctx, double ox, double oy, double oz, double corte, int lado, double d,
                        vtkRenderer* ren, CPerfilExibicao* perfil, const double* referencia)
{
    if (!ctx || !ren)
        return;
    vtkPen* pen = ctx->GetPen();
    vtkTextProperty* tp = ctx->GetTextProp();
    pen->SetOpacityF(1.0);
    pen->SetLineType(vtkPen::SOLID_LINE);
    pen->SetColorF(0, 1, 0);
    // The text property is shared by whatever paints with this context, so its size is put back at
    // the end.
    const int tamanhoFonteSalvo = tp->GetFontSize();

    CVolume3d* v3d = controle ? controle->volume3d() : nullptr;
    // The 3-D view is recognised by its renderer, not by lado.
    const bool eh3d = v3d && v3d->renderer.GetPointer() == ren;
    const int* tam = ren->GetSize();
    const double H = tam[1];
    const int W = tam[0];
    QString exportacao;
    const int f = controle ? controle->idFaseAtual() : -1;
    CPerfilExibicao* perfilExame = controle ? controle->perfilExibicao() : nullptr;
    const bool capturando = perfil && perfil->capturando;
    // In this mode lines and texts go to the export string instead of the picture.
    const bool exportando = capturando && perfil->salvarAnotacaoSep;
    const bool exameCapturando = perfilExame && perfilExame->capturando;
    const desenho::Conversor tela(ren);
    const double escalaCaptura = perfil ? perfil->escala : 2;

    for (CDesenho2d* m : medidas)
    {
        // Pins of the cross-section pane, mirrored about the height in the panoramic pane.
        auto pinoDosCortes = [&]() {
            // Cross-section pins belong to another pane and fail the filters below, so this is
            // called before each continue as well as at the end of the loop.
            if (lado == TipoVista::Panoramica && m->lado == TipoVista::Transversal && m->tipo == 17 && referencia)
            {
                // Heights run the other way in the panoramic pane: with h = 300, a y of 40 is
                // drawn at 260. The slice position supplies the third coordinate.
                const double h = std::trunc(referencia[1]);
                double q1[2], q2[2];
                tela(m->x + ox, h - m->y + oy, m->corte, q1);
                tela(m->x2 + ox, h - m->y2 + oy, m->corte, q2);
                desenharPino(ctx, m, d, q1, q2);
            }
        };
        // The group filter does not apply in the 3-D view.
        if (!(eh3d || grupoPassa(m)))
        {
            pinoDosCortes();
            continue;
        }
        const bool daVista = m->lado == lado && std::fabs(m->corte - corte) <= 0.1 && fasePassa(m);
        // In the 3-D view a mark must carry exactly the current phase; the exceptions of fasePassa
        // do not count there.
        if (!(daVista || (eh3d && m->fase == f && m->lado == TipoVista::Vista3d)))
        {
            pinoDosCortes();
            continue;
        }
        double p1[2], p2[2];
        tela(m->x + ox, m->y + oy, m->z + oz, p1);
        tela(m->x2 + ox, m->y2 + oy, m->z2 + oz, p2);
        if (eh3d && m->tipo == 4 && m->lado == TipoVista::Vista3d)
        {
            // A 3-D arrow starts at the nearer window edge, level with its tip. In a window 800
            // wide, a tip at 300 starts at 20 and one at 500 starts at 770.
            p1[0] = p2[0] <= W / 2 ? 20 : W - 30;
            p1[1] = p2[1];
        }
        // Handles at the four corners spanned by the two points show the selection; they are left
        // out of captured pictures.
        if (m == medidaAtual && !exameCapturando)
        {
            pen->SetColor(1, 0, 0);
            pen->SetLineType(vtkPen::SOLID_LINE);
            ctx->DrawRect(p1[0] + 1, p1[1] + 1, 4, 4);
            ctx->DrawRect(p2[0] + 1, p2[1] + 1, 4, 4);
            ctx->DrawRect(p1[0] + 1, p2[1] + 1, 4, 4);
            ctx->DrawRect(p2[0] + 1, p1[1] + 1, 4, 4);
            pen->SetLineType(vtkPen::SOLID_LINE);
        }
        double c[3] = {1, 1, 1};
        if (m->cor != 0)
            inteiroParaRgb(m->cor, c);

        const double theta = calcularAnguloRadianos(p1[0], p1[1], p2[0], p2[1]);
        const double sigma = p2[0] < p1[0] ? -1.0 : 1.0;
        if (m->tipo == 2 || m->tipo == 3 || m->tipo == 4)
        {
            if (exportando)
            {
                // Export rows count from the top, hence H - y: in a view 600 high, y = 200 becomes
                // 401 with the added 1.
                exportacao += linhaExportacao(m->tipo, p1[0] + 1, H - p1[1] + 1, p2[0] + 1, H - p2[1] + 1, c, m->texto);
            }
            else
            {
                pen->SetWidth(static_cast<float>(m->espessura));
                // A black line goes first and the coloured one over it, one pixel up and to the
                // right, so the mark stands out on light and dark ground.
                pen->SetColorF(0, 0, 0);
                linha(ctx, p1[0], p1[1], p2[0], p2[1]);
                pen->SetColorF(c[0], c[1], c[2]);
                linha(ctx, p1[0] + 1, p1[1] + 1, p2[0] + 1, p2[1] + 1);
                if (m->tipo == 3 || m->tipo == 4)
                {
                    const double s = capturando ? d : 1.5;
                    // Arrow barbs leave at 10 radians (about 33 degrees off the shaft).
                    const double delta = m->tipo == 4 ? 10.0 : 1.57;
                    // For an arrow pointing right on screen with s = 1.5, the length is 9 and the
                    // barbs end about 7.6 pixels behind the tip, 4.9 to either side. For a
                    // measurement the angle of 1.57 gives square end ticks instead.
                    const double comp = m->tipo == 4 ? 6.0 : m->haste;
                    const double ax = sigma * comp * s * std::cos(theta + delta);
                    const double ay = sigma * comp * s * std::sin(theta + delta);
                    const double bx = sigma * comp * s * std::cos(theta - delta);
                    const double by = sigma * comp * s * std::sin(theta - delta);
                    linha(ctx, p2[0], p2[1], p2[0] + ax, p2[1] + ay);
                    linha(ctx, p2[0], p2[1], p2[0] + bx, p2[1] + by);
                    // A measurement has ticks at both ends, an arrow barbs at its second point
                    // alone.
                    if (m->tipo == 3)
                    {
                        linha(ctx, p1[0], p1[1], p1[0] + ax, p1[1] + ay);
                        linha(ctx, p1[0], p1[1], p1[0] + bx, p1[1] + by);
                        // Value label.
                        const double F = m->tamanhoFonte;
                        // Cross-section labels are moved left and down by part of the font size:
                        // 9.9 and 6.6 pixels for size 11 at d = 1.
                        const double u = lado == TipoVista::Transversal ? 0.9 * F * d : 0.0;
                        const double v = lado == TipoVista::Transversal ? 0.6 * F * d : 0.0;
                        tp->SetColor(c[0], c[1], c[2]);
                        tp->SetFontSize(static_cast<int>(F * d));
                        if (m->lincar)
                        {
                            // A label point not placed yet is (0, 0, 0). A cross-section's
                            // points are kept from the top-left corner of their cell (y is
                            // never above 0 there, z is 0), so there any point but the
                            // origin is a placed one.
                            const bool rotuloPosto =
                                lado == TipoVista::Transversal
                                    ? (m->lnkX != 0 || m->lnkY != 0 || m->lnkZ != 0)
                                    : (m->lnkX > 0 || m->lnkY > 0 || m->lnkZ > 0);
                            if (rotuloPosto)
                            {
                                const bool angulo = m->sufixo.contains(QChar(0x00B0));
                                double L[2];
                                tela(m->lnkX + ox, m->lnkY + oy, m->lnkZ + oz, L);
                                // For an angle this line is its second arm and is solid; for a
                                // distance it just leads to the label and is dashed.
                                pen->SetLineType(angulo ? vtkPen::SOLID_LINE : vtkPen::DASH_LINE);
                                linha(ctx, p2[0], p2[1], L[0], L[1]);
                                pen->SetLineType(vtkPen::SOLID_LINE);
                                double G = F;
                                // The signs of G and tau combine to one rule: the factor is -F
                                // when the label point is at or right of p2 and +F when it is
                                // left, whichever way the measured line runs.
                                if (p2[0] < p1[0] && L[0] < p2[0])
                                    G = -F;
                                const double phi = calcularAnguloRadianos(p2[0], p2[1], L[0], L[1]) + 3.14;
                                const double tau = L[0] >= p2[0] ? -1.0 : sigma;
                                double T[2] = {L[0] + tau * G * d * std::cos(phi) - u,
                                               L[1] + tau * G * d * std::sin(phi) - v};
                                // An angle needs two arms: with either of zero length there
                                // is no angle to show (never a made-up 180).
                                const bool semAngulo =
                                    angulo && (distancia3d(m->x, m->y, m->z, m->x2, m->y2, m->z2) < kPontoUnico ||
                                               distancia3d(m->x2, m->y2, m->z2, m->lnkX, m->lnkY, m->lnkZ) < kPontoUnico);
                                double valor;
                                // The second line starts at the shared vertex and goes on to the
                                // label point, so the angle between the lines is how far the path
                                // turns there. Taken from 180 it gives the opening: a turn of 60
                                // reads 120.
                                if (angulo)
                                    valor = semAngulo ? 0.0
                                                      : 180 - anguloEntreRetas(m->x, m->y, m->z, m->x2, m->y2, m->z2,
                                                                               m->x2, m->y2, m->z2, m->lnkX, m->lnkY,
                                                                               m->lnkZ);
                                else
                                    valor = distancia3d(m->x, m->y, m->z, m->x2, m->y2, m->z2);
                                if (angulo && !semAngulo)
                                {
                                    // An opaque brush would fill the arc.
                                    ctx->GetBrush()->SetOpacityF(0);
                                    // The arc starts at the label's direction and spans the value
                                    // in degrees. It uses T as first placed, before the label is
                                    // moved off its leader.
                                    const double inicio = 360 - calcularAnguloGraus(p2[0], p2[1], T[0], T[1]);
                                    if (valor > 0)
                                        ctx->DrawArc(static_cast<float>(p2[0]), static_cast<float>(p2[1]),
                                                     static_cast<float>(8 * d), static_cast<float>(inicio),
                                                     static_cast<float>(inicio + valor));
                                }
                                QString numero = QString::number(valor, 'f', m->casasDecimais);
                                if (CParametros::getInstancia()->idioma == QLatin1String("pt-BR"))
                                    numero.replace('.', ',');
                                if (!semAngulo)
                                {
                                    // Changes T in place, so it must precede the drawing, and it
                                    // must measure the same string that is drawn.
                                    afastarDoLider(ctx, numero + m->sufixo, p2, L, T);
                                    texto(ctx, T[0], T[1], numero + m->sufixo);
                                }
                            }
                        }
                        else
                        {
                            const double valor = distancia3d(m->x, m->y, m->z, m->x2, m->y2, m->z2);
                            const double tl = p1[0] < p2[0] ? 1.0 : -1.0;
                            // Without a leader the label sits past the first point, away from the
                            // second: on a level line from left to right, size 11 at d = 1 puts it
                            // 13.2 pixels left of p1.
                            const double T[2] = {p1[0] + tl * 1.2 * F * d * std::cos(theta + 3.14) - u,
                                                 p1[1] + tl * 1.2 * F * d * std::sin(theta + 3.14) - v};
                            texto(ctx, T[0], T[1], QString::number(valor, 'f', m->casasDecimais) + m->sufixo);
                        }
                    }
                }
            }
        }
        if (m->tipo == 17)
            desenharPino(ctx, m, d, p1, p2);
        if (m->tipo == 3 || m->tipo == 4 || m->tipo == 7)
        {
            if (exportando)
            {
                // The text goes out as a type 7 line of its own, so an exported measurement or
                // arrow yields two lines.
                exportacao += linhaExportacao(7, p2[0], H - p2[1], p2[0] + 1, H - p2[1] + 1, c, m->texto);
            }
            else
            {
                tp->SetColor(c[0], c[1], c[2]);
                // Screen text is 1.5 times the configured size; in a capture the profile's scale
                // takes over, a scale of 3 giving 2.
                const double k = capturando ? escalaCaptura / 1.5 : 1.5;
                tp->SetFontSize(static_cast<int>(k * CParametros::getInstancia()->fontMedida));
                tp->SetFontFamilyToArial();
                if (m->tipo == 4)
                {
                    // An arrow's text stands at its tail. With the tail on the right it is moved
                    // left by 3 * k a character, 45 pixels for ten characters at k = 1.5, to keep
                    // it from running off that side.
                    if (p1[0] > p2[0])
                        texto(ctx, p1[0] - 3 * k * m->texto.size(), p1[1] + 2 * k, m->texto);
                    else
                        texto(ctx, p1[0], p1[1] + 2 * k, m->texto);
                }
                else
                {
                    texto(ctx, p2[0], p2[1], m->texto);
                }
                // The small ring marks a text's anchor while editing and is not wanted in a
                // captured picture.
                if (m->tipo == 7 && !capturando)
                    ctx->DrawEllipse(static_cast<float>(p2[0]), static_cast<float>(p2[1]), 2, 2);
            }
        }
        if (m->tipo == 15)
            ctx->DrawEllipse(static_cast<float>(p1[0]), static_cast<float>(p1[1]), 2, 2);
        pinoDosCortes();
    }

    // Written once per call, after the whole list. The extra newline closes the block, and it is
    // written even when no mark was exported.
    if (exameCapturando && perfil && perfil->salvarAnotacaoSep)
        anexarAnotacao((exportacao + QLatin1Char('\n')).toUtf8());
    tp->SetFontSize(tamanhoFonteSalvo);
}
