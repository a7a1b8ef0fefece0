/*
 * Keeps the scene's elements in a list and works on them by index: adding, hiding, removing,
 * colouring, turning and picking. For a curve element the point list is the source and the actors
 * are derived from it, so code that moves points must run atualizarCurva afterwards, as
 * transformarCurvas and girarPontos do. The selection holds list indexes, which is why a removal
 * clears it. Lengths, areas and samples come from the same kind of spline that the actors draw,
 * not from straight lines between the points.
 */
#include "CListaAtores.h"

#include "CAtor.h"
#include "CCalculoCefalometrico.h"
#include "CItemTemplate.h"
#include "CPonto3d.h"
#include "CTemplate.h"
#include "CParametros.h"
#include "CReposicao.h"
#include "Geometria.h"
#include "IEventListener.h"
#include "IPainelPanoramico.h"
#include "CBuildPST.h"
#include "CFases.h"
#include "scene/vtkPath2.h"
#include "IContextoElementos.h"
#include "persistence/TipoVista.h"

#include <vtkAbstractTransform.h>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkNew.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkMapper.h>
#include <vtkProp3D.h>
#include <vtkProperty.h>
#include <vtkTubeFilter.h>

#include <vtkMath.h>

#include <algorithm>
#include <cmath>

namespace {

// Opacity of a picture prop: image slices and actors carry it in their property.
double opacidadeDe(vtkProp3D* prop)
{
    if (auto* fatia = vtkImageSlice::SafeDownCast(prop))
        return fatia->GetProperty()->GetOpacity();
    if (auto* ator = vtkActor::SafeDownCast(prop))
        return ator->GetProperty()->GetOpacity();
    return 1.0;
}

void girarProp(vtkProp3D* prop, double angulo, int eixo, const double centro[3])
{
    // The origin is the pivot of the turn. RotateX, RotateY and RotateZ add to the present
    // orientation, so repeated calls accumulate.
    prop->SetOrigin(centro[0], centro[1], centro[2]);
    switch (eixo) {
    case 0: prop->RotateX(angulo); break;
    case 1: prop->RotateY(angulo); break;
    case 2: prop->RotateZ(angulo); break;
    default: break;
    }
}

// A parametric-function source over the spline through the points; `resolucao` 0 keeps
// the source's default.
vtkSmartPointer<vtkParametricFunctionSource> splineDe(vtkPoints* pontos, bool fechado,
                                                      int resolucao)
{
    vtkNew<vtkParametricSpline> spline;
    spline->SetPoints(pontos);
    spline->SetClosed(fechado);
    auto fonte = vtkSmartPointer<vtkParametricFunctionSource>::New();
    fonte->SetParametricFunction(spline);
    // A requested resolution also switches the scalars off, leaving bare sampled geometry. The
    // returned source keeps the spline and its points alive.
    if (resolucao > 0) {
        fonte->SetUResolution(resolucao);
        fonte->SetScalarModeToNone();
    }
    fonte->Update();
    return fonte;
}

} // namespace

// The repositioning and the selection belong to the list; the context and the listener do not. The
// context can be null, so the methods below test it before use.
CListaAtores::CListaAtores(IEventListener* ouvinte)
    : reposicao(new CReposicao),
      selecao(new QList<int>),
      controle(IContextoElementos::atual()),
      ouvinte(ouvinte)
{
}

CListaAtores::~CListaAtores()
{
    delete reposicao;
    delete selecao;
}

// ---- adding ----

void CListaAtores::adicionar(CAtor* elemento)
{
    append(elemento);
    // Set before the listener is called, so the listener already finds the new element as the last
    // one. It is told only while an exam controller exists.
    ultimo = elemento;
    if (CParametros::getInstancia()->controleExame && ouvinte)
        ouvinte->atorAdicionado(elemento);
}

CAtor* CListaAtores::novoElemento(const QString& nome, int lado, int fase)
{
    auto* e = new CAtor;
    *e->nome = nome;
    e->lado = lado;
    e->fase = fase;
    return e;
}

CAtor* CListaAtores::adicionarAtor(vtkActor* ator, const QString& nome, int lado, int fase, int tipo,
                                   bool respeitaAngular)
{
    CAtor* e = novoElemento(nome, lado, fase);
    e->ator = ator;
    e->tipo = tipo;
    e->respeitaAngular = respeitaAngular;
    e->mostraMedida = nome == QLatin1String("mm");
    adicionar(e);
    return e;
}

// Copies the model's attributes but shares its curve: moving the points of one element changes the
// other's too, and each needs its own atualizarCurva to redraw.
CAtor* CListaAtores::adicionarAtorTemplate(vtkActor* ator, const CAtor* modelo, int lado, int fase)
{
    CAtor* e = novoElemento(*modelo->nome, lado, fase);
    e->ator = ator;
    e->tipo = modelo->tipo;
    e->respeitaAngular = modelo->respeitaAngular;
    e->regiao = modelo->regiao;
    e->selCurva = modelo->selCurva;
    e->curva = modelo->curva;
    e->cor = modelo->cor;
    e->espessura = modelo->espessura;
    e->comprimento = modelo->comprimento;
    e->mostraMedida = *e->nome == QLatin1String("mm");
    adicionar(e);
    return e;
}

CAtor* CListaAtores::adicionarImagem(vtkProp3D* imagem, const QString& nome, int lado, int fase)
{
    CAtor* e = novoElemento(nome, lado, fase);
    e->imagem = imagem;
    adicionar(e);
    return e;
}

CAtor* CListaAtores::adicionarImagemSemFase(vtkProp3D* imagem, const QString& nome, int lado)
{
    return adicionarImagem(imagem, nome, lado, 0);
}

CAtor* CListaAtores::adicionarVolume(vtkProp* volume, QString* nome)
{
    auto* e = new CAtor;
    e->volume = volume;
    // Takes ownership of the passed string, so the one made with the CAtor is deleted first. With
    // a null name that one stays.
    if (nome) {
        delete e->nome;
        e->nome = nome;
    }
    adicionar(e);
    return e;
}

// ---- selection ----

void CListaAtores::selecionar(int indice)
{
    // An index is kept once, otherwise girarPontos would turn the same curve twice.
    if (!selecao->contains(indice))
        selecao->append(indice);
}

bool CListaAtores::estaSelecionado(int indice) const
{
    return selecao->contains(indice);
}

void CListaAtores::limparSelecao()
{
    selecao->clear();
}

// ---- visibility and lock ----

void CListaAtores::setVisibilidade(CAtor* e, bool visivel)
{
    // Switches every prop the element has and records the state in `status`: 0 shown, 1 hidden.
    // Changing a prop's visibility directly would leave the two out of step.
    const int v = visivel ? 1 : 0;
    if (e->volume)
        e->volume->SetVisibility(v);
    if (e->ator)
        e->ator->SetVisibility(v);
    if (e->imagem)
        e->imagem->SetVisibility(v);
    if (e->ator2)
        e->ator2->SetVisibility(v);
    e->status = visivel ? 0 : 1;
}

void CListaAtores::esconder(int indice)
{
    setVisibilidade(at(indice), false);
}

void CListaAtores::mostrar(int indice)
{
    setVisibilidade(at(indice), true);
}

int CListaAtores::alternarVisibilidade(int indice)
{
    // Decides by `status`, not by the prop, and returns the new status: 0 when the element is now
    // shown, 1 when hidden.
    if (at(indice)->status != 0)
        mostrar(indice);
    else
        esconder(indice);
    return at(indice)->status;
}

bool CListaAtores::estaVisivel(int indice) const
{
    // The first prop present answers, in the order volume, actor, image, second actor; `status`
    // counts only for an element with no prop at all.
    const CAtor* e = at(indice);
    if (e->volume)
        return e->volume->GetVisibility() != 0;
    if (e->ator)
        return e->ator->GetVisibility() != 0;
    if (e->imagem)
        return e->imagem->GetVisibility() != 0;
    if (e->ator2)
        return e->ator2->GetVisibility() != 0;
    return e->status == 0;
}

void CListaAtores::ocultarCurvas()
{
    for (int i = 0; i < size(); ++i)
        if (at(i)->tubo && estaVisivel(i))
            esconder(i);
}

void CListaAtores::mostrarTodos()
{
    // Touches only elements with a tube, the same set that ocultarCurvas hides; hidden images,
    // volumes and plain actors stay hidden.
    for (int i = 0; i < size(); ++i)
        if (at(i)->tubo && !estaVisivel(i))
            mostrar(i);
}

void CListaAtores::ocultarElementosDoLado(int lado)
{
    for (int i = 0; i < size(); ++i)
        if (at(i)->lado == lado && estaVisivel(i))
            esconder(i);
}

bool CListaAtores::alternarBloqueio(int indice)
{
    CAtor* e = at(indice);
    e->bloqueado = !e->bloqueado;
    return e->bloqueado;
}

// ---- removal and lookup ----

void CListaAtores::excluirElemento(int indice)
{
    // Volume elements cannot be removed. For the others the order matters: the selection is
    // emptied because later indexes shift (removing 2 turns 3 into 2), and hiding needs the index
    // while it is still valid. The CAtor object lives on, marked LADO_EXCLUIDO, so code that holds
    // its pointer can recognise it.
    CAtor* e = at(indice);
    if (e->volume)
        return;
    limparSelecao();
    esconder(indice);
    e->lado = CAtor::LADO_EXCLUIDO;
    removeAt(indice);
}

int CListaAtores::procurarElemento(const QString& texto) const
{
    // The first match in list order wins. Searching "Canal" accepts names such as "Canal 2" and
    // "Caminho Canal"; -1 means that none matched.
    const QString caminho = QStringLiteral("Caminho ") + texto;
    for (int i = 0; i < size(); ++i) {
        const QString& nome = *at(i)->nome;
        if (nome.startsWith(texto) || nome.startsWith(caminho))
            return i;
    }
    return -1;
}

// ---- props ----

void CListaAtores::deslocarImagem(int indice)
{
    CAtor* e = at(indice);
    if (!e->imagem)
        return;
    // One unit along the axis the view looks along: x for side 2, y for side 1, z for side 3, the
    // same pairs as in procurarImagemNoPonto.
    switch (e->lado) {
    case 2: e->imagem->AddPosition(1.0, 0.0, 0.0); break;
    case 1: e->imagem->AddPosition(0.0, 1.0, 0.0); break;
    case 3: e->imagem->AddPosition(0.0, 0.0, 1.0); break;
    default: break;
    }
}

void CListaAtores::setCorAtor(int indice, int cor)
{
    CAtor* e = at(indice);
    // Works on curves only and paints just the first actor; the stored `cor` keeps its value,
    // unlike in setCorElemento.
    if (!e->curva || !e->ator)
        return;
    double rgb[3];
    inteiroParaRgb(cor, rgb);
    e->ator->GetProperty()->SetColor(rgb);
}

void CListaAtores::atualizarContornosCortes()
{
    for (CAtor* e : *this) {
        if (e->contornos.isEmpty() || !e->ator || !e->ator->GetMapper())
            continue;
        for (vtkActor* contorno : e->contornos) {
            vtkMapper* mapper = contorno->GetMapper();
            if (!mapper)
                continue;
            // This links the data object itself, not the filter that makes it, so the method has
            // to run again after the element's actor gets other data or is moved.
            mapper->SetInputDataObject(e->ator->GetMapper()->GetInput());
            contorno->SetPosition(e->ator->GetPosition());
            contorno->SetOrientation(e->ator->GetOrientation());
            mapper->Update();
        }
    }
}

// ---- per-element accessors ----

QColor CListaAtores::getCorElemento(int indice) const
{
    // Opaque red stands for a missing actor, for a negative index as well as for an element
    // without one.
    if (indice < 0 || !at(indice)->ator)
        return QColor(255, 0, 0, 255);
    const double* c = at(indice)->ator->GetProperty()->GetColor();
    // Accepts both colour scales: components all up to 1 are taken as fractions, so 0.5 becomes
    // 127, and anything larger is used as it is, so 128 stays 128.
    if (c[0] <= 1.0 && c[1] <= 1.0 && c[2] <= 1.0)
        return QColor(static_cast<int>(c[0] * 255.0), static_cast<int>(c[1] * 255.0),
                      static_cast<int>(c[2] * 255.0), 255);
    return QColor(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]), 255);
}

void CListaAtores::setCorElemento(int indice, const QColor& cor)
{
    if (indice < 0 || !at(indice)->ator)
        return;
    CAtor* e = at(indice);
    // Stored as Qt's packed ARGB value, so the alpha is in the top byte; the second actor takes
    // the same colour.
    e->cor = static_cast<int>(cor.rgba());
    e->ator->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
    if (e->ator2)
        e->ator2->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
}

double CListaAtores::getOpacidadeElemento(int indice) const
{
    if (indice < 0)
        return 1.0;
    // An image takes precedence over an actor; 1.0 is the answer when there is neither.
    const CAtor* e = at(indice);
    if (e->imagem)
        return opacidadeDe(e->imagem);
    if (e->ator)
        return e->ator->GetProperty()->GetOpacity();
    return 1.0;
}

double CListaAtores::getEscalaElemento(int indice) const
{
    if (indice < 0)
        return 1.0;
    const CAtor* e = at(indice);
    if (e->imagem)
        return e->imagem->GetScale()[0];
    if (e->ator)
        return e->ator->GetScale()[0];
    return 1.0;
}

void CListaAtores::setEscalaElemento(int indice, double escala)
{
    // Scales images only; setAmpliacao is the one that scales the actor too.
    if (indice >= 0 && at(indice)->imagem)
        at(indice)->imagem->SetScale(escala);
}

void CListaAtores::setAmpliacao(int indice, double escala)
{
    if (indice < 0)
        return;
    CAtor* e = at(indice);
    if (e->imagem)
        e->imagem->SetScale(escala);
    if (e->ator)
        e->ator->SetScale(escala);
}

double CListaAtores::getRaioTubo(int indice) const
{
    if (indice < 0 || !at(indice)->tubo)
        return 1.0;
    return at(indice)->tubo->GetRadius();
}

void CListaAtores::setEspessuraElemento(int indice, double raio)
{
    if (indice < 0 || !at(indice)->tubo)
        return;
    CAtor* e = at(indice);
    // The radius is kept in the element as well as in the filter, so adicionarAtorTemplate can
    // pass it on.
    e->espessura = raio;
    e->tubo->SetRadius(raio);
    e->tubo->Update();
    // The second actor's own tube follows.
    vtkMapper* mapper2 = e->ator2 ? e->ator2->GetMapper() : nullptr;
    // The second actor's tube is not a field of the element; it is reached through the mapper,
    // where atualizarAtorCurva connected it.
    if (auto* tubo2 = mapper2 ? vtkTubeFilter::SafeDownCast(mapper2->GetInputAlgorithm()) : nullptr) {
        tubo2->SetRadius(raio);
        tubo2->Update();
    }
}

void CListaAtores::girarElemento(int indice, double angulo, int eixo, const double centro[3])
{
    if (indice < 0)
        return;
    // The image is turned if there is one, else the actor. The actor of a curve is left alone
    // because its shape comes from the points; girarPontos turns those.
    CAtor* e = at(indice);
    if (e->imagem)
        girarProp(e->imagem, angulo, eixo, centro);
    else if (e->ator && !e->curva)
        girarProp(e->ator, angulo, eixo, centro);
}

// Returns the first image of that side less than 4 units away on each compared axis. For side 1, y
// is ignored: an image at (10, 50, 20) matches the point (13, 0, 17), but not (14, 0, 17), whose x
// difference is exactly 4. A side outside 1 to 3 compares all three axes.
vtkProp3D* CListaAtores::procurarImagemNoPonto(double x, double y, double z, int lado) const
{
    const double ponto[3] = {x, y, z};
    // The axis along which the view looks is not compared.
    const int eixoVista = lado == 2 ? 0 : lado == 1 ? 1 : lado == 3 ? 2 : -1;
    for (const CAtor* e : *this) {
        if (e->lado != lado || !e->imagem)
            continue;
        const double* pos = e->imagem->GetPosition();
        bool perto = true;
        for (int k = 0; k < 3 && perto; ++k)
            if (k != eixoVista && std::fabs(pos[k] - ponto[k]) >= 4.0)
                perto = false;
        if (perto)
            return e->imagem;
    }
    return nullptr;
}

// ---- curves ----

void CListaAtores::atualizarCurva(int indice)
{
    // The main actor is drawn through the points as they stand, the second one with the element's
    // occlusogram shift and turn.
    CAtor* e = at(indice);
    if (!e->curva)
        return;
    if (e->ator)
        atualizarAtorCurva(e, e->ator, false);
    if (e->ator2)
        atualizarAtorCurva(e, e->ator2, true);
}

void CListaAtores::atualizarAtorCurva(CAtor* elemento, vtkActor* ator, bool segundoAtor)
{
    // An empty curve leaves the actor with its last shape.
    if (!elemento->curva || !ator || elemento->curva->itens->isEmpty())
        return;
    // Axial curves without a tube lie on the view's plane unless the oblique cut is on.
    const bool noPlano = !elemento->tubo && (!controle || controle->tipoAngulacao() != 2);
    const double zmax = controle ? controle->limites()[5] : 0.0;
    const double dx = segundoAtor ? elemento->deslocamentoX : 0.0;
    const double dy = segundoAtor ? elemento->deslocamentoY : 0.0;
    // The occlusogram turn of the second actor is about the Z axis through landmark 2745.
    CPonto3d centro;
    const bool girar = segundoAtor && controle
                       && controle->posicaoPonto(2745, &centro);
    // Without the landmark the turn is dropped, but the shift still applies.
    const double rad = vtkMath::RadiansFromDegrees(girar ? elemento->giro : 0.0);
    const double co = std::cos(rad), se = std::sin(rad);
    vtkNew<vtkPoints> pontos;
    for (const CItemTemplate* p : *elemento->curva->itens) {
        double x = p->x + dx, y = p->y + dy, z = p->z;
        // Only the drawn height changes here; the curve's own points keep their z. Sides other
        // than these three are drawn at their own height.
        if (noPlano && (elemento->lado == TipoVista::Axial || elemento->lado == TipoVista::Oclusograma))
            z = zmax;
        else if (noPlano && elemento->lado == TipoVista::Axial2)
            z = 0.0;
        // The shift comes first, so it is turned along with the point: x = 11 with a shift of 1
        // gives (12, 0), and 90 degrees about (10, 0) brings it to (10, 2).
        if (girar) {
            const double rx = x - centro.x, ry = y - centro.y;
            x = centro.x + rx * co - ry * se;
            y = centro.y + rx * se + ry * co;
        }
        pontos->InsertNextPoint(x, y, z);
    }
    auto fonte = splineDe(pontos, elemento->curva->fechado, 0);
    vtkAlgorithmOutput* entrada = fonte->GetOutputPort();
    if (elemento->tubo) {
        // The second actor is moved by the occlusogram offsets: it gets a tube of its own,
        // like the element's, so that the main actor keeps its own path.
        vtkTubeFilter* tubo = elemento->tubo;
        if (segundoAtor) {
            tubo = ator->GetMapper() ? vtkTubeFilter::SafeDownCast(ator->GetMapper()->GetInputAlgorithm())
                                     : nullptr;
            // A mapper still fed by the element's own tube gets a new one; otherwise setting the
            // input below would redirect the main actor as well. A tube already its own is reused.
            if (!tubo || tubo == elemento->tubo) {
                auto novo = vtkSmartPointer<vtkTubeFilter>::New();
                tubo = novo;
                if (!ator->GetMapper())
                    ator->SetMapper(vtkSmartPointer<vtkPolyDataMapper>::New());
                // Must happen inside this block: the connection is what keeps the new tube alive
                // once `novo` goes out of scope, and `tubo` is a raw pointer used further down.
                ator->GetMapper()->SetInputConnection(novo->GetOutputPort());
            }
            // Copied on each update, so later changes to the main tube reach the second actor.
            tubo->SetRadius(elemento->tubo->GetRadius());
            tubo->SetNumberOfSides(elemento->tubo->GetNumberOfSides());
            tubo->SetCapping(elemento->tubo->GetCapping());
        }
        tubo->SetInputConnection(entrada);
        tubo->Update();
        entrada = tubo->GetOutputPort();
    }
    if (!ator->GetMapper())
        ator->SetMapper(vtkSmartPointer<vtkPolyDataMapper>::New());
    ator->GetMapper()->SetInputConnection(entrada);
    // The width is cut to whole units: 2.7 draws as 2.
    ator->GetProperty()->SetLineWidth(
        static_cast<float>(static_cast<int>(CParametros::getInstancia()->espLinha)));
}

namespace
{
// The outline of a curve element as its actor draws it: the interpolated curve through its
// points, axial curves laid on the view's plane (zmax the volume's top).
vtkSmartPointer<vtkPoints> contornoDesenhado(const CAtor* e, double zmax)
{
    if (!e || !e->curva || e->curva->itens->isEmpty())
        return nullptr;
    vtkNew<vtkPoints> pontos;
    for (const CItemTemplate* p : *e->curva->itens) {
        // Points are absolute: the template reader has already moved landmark-tied points
        // onto their landmarks, and the curve's actor is drawn through the same points.
        double z = p->z;
        if (e->lado == TipoVista::Axial || e->lado == TipoVista::Oclusograma)
            z = zmax;
        else if (e->lado == TipoVista::Axial2)
            z = 0.0;
        pontos->InsertNextPoint(p->x, p->y, z);
    }
    auto fonte = splineDe(pontos, e->curva->fechado, 0);
    vtkPoints* amostras = fonte->GetOutput()->GetPoints();
    if (!amostras)
        return nullptr;
    // The smart pointer holds the samples after the source that made them is gone.
    vtkSmartPointer<vtkPoints> saida = amostras;
    return saida;
}
} // namespace

double CListaAtores::comprimentoCurva(int indice) const
{
    // Adds up the pieces between the spline's samples, so the result follows the drawn bends.
    // Without a curve, or with fewer than two samples, it is 0.
    vtkSmartPointer<vtkPoints> amostras = contornoDesenhado(at(indice), controle ? controle->limites()[5] : 0.0);
    if (!amostras || amostras->GetNumberOfPoints() < 2)
        return 0.0;
    double total = 0.0;
    double a[3], b[3];
    amostras->GetPoint(0, a);
    for (vtkIdType i = 1; i < amostras->GetNumberOfPoints(); ++i) {
        amostras->GetPoint(i, b);
        total += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
        a[0] = b[0]; a[1] = b[1]; a[2] = b[2];
    }
    return total;
}

double CListaAtores::calcularAreaCurva(int indice) const
{
    // The area the user sees: the outline drawn through the clicked points (the same
    // interpolated curve as the element's actor), not the polygon of the clicks. The
    // outline is planar; its area is half the length of its vector area (Newell), which
    // holds for concave outlines too.
    const CAtor* e = at(indice);
    // Fewer than three clicked points enclose no area.
    if (!e->curva || e->curva->itens->size() < 3)
        return 0.0;
    vtkSmartPointer<vtkPoints> amostras = contornoDesenhado(e, controle ? controle->limites()[5] : 0.0);
    const vtkIdType n = amostras ? amostras->GetNumberOfPoints() : 0;
    if (n < 3)
        return 0.0;
    double area[3] = {0, 0, 0}, a[3], b[3];
    for (vtkIdType i = 0; i < n; ++i) {
        amostras->GetPoint(i, a);
        // The modulo joins the last sample to the first, which closes the outline even for an open
        // curve.
        amostras->GetPoint((i + 1) % n, b);
        area[0] += (a[1] - b[1]) * (a[2] + b[2]);
        area[1] += (a[2] - b[2]) * (a[0] + b[0]);
        // For the rectangle (0,0), (2,0), (2,3), (0,3) at height 0 the four terms are 0, 0, 12 and
        // 0; half of 12 is the area 6. The norm taken at the end makes the drawing direction
        // irrelevant.
        area[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return 0.5 * vtkMath::Norm(area);
}

bool CListaAtores::gerarCurvaAmostrada(const CAtor* elemento, vtkPolyData* saida, int resolucao,
                                       double altura, bool mapearPanoramica) const
{
    // On false the output is left as it was; a panoramic mapping also needs the panel to exist.
    if (!elemento || !saida || !elemento->curva || elemento->curva->itens->isEmpty() || resolucao < 1)
        return false;
    IPainelPanoramico* painel = controle ? controle->painelPanoramico() : nullptr;
    if (mapearPanoramica && !painel)
        return false;
    vtkNew<vtkPoints> pontos;
    for (const CItemTemplate* p : *elemento->curva->itens) {
        // A negative height means "keep the points' own z", and a given height replaces it on
        // axial curves only. This comes before the projection, so the panel receives the replaced
        // height.
        double ponto[3] = {p->x, p->y, altura >= 0.0 && elemento->lado == TipoVista::Axial ? altura : p->z};
        if (mapearPanoramica) {
            double mapeado[3] = {0.0, 0.0, 0.0};
            painel->projetarNaCurva(ponto, mapeado);
            ponto[0] = mapeado[0]; ponto[1] = mapeado[1]; ponto[2] = mapeado[2];
        }
        pontos->InsertNextPoint(ponto);
    }
    auto fonte = splineDe(pontos, elemento->curva->fechado, resolucao);
    // The deep copy makes the caller's polyline independent of the local source.
    saida->DeepCopy(fonte->GetOutput());
    return true;
}

bool CListaAtores::amostrarCurva(const CAtor* elemento, vtkPolyData* saida, int resolucao) const
{
    // The height of -1 and no mapping give the curve at its own points.
    return gerarCurvaAmostrada(elemento, saida, resolucao, -1.0, false);
}

bool CListaAtores::pontoNaCurva(const CAtor* elemento, double comprimento, double ponto[3]) const
{
    vtkNew<vtkPolyData> amostras;
    // `comprimento` is an arc length along the sampled curve, which is rebuilt on each call. On
    // false `ponto` is not written.
    if (!amostrarCurva(elemento, amostras))
        return false;
    vtkNew<vtkPath2> caminho;
    caminho->SetInput(amostras);
    caminho->Build(0);
    caminho->GetPointAt(comprimento, ponto);
    return true;
}

void CListaAtores::aplicarComprimento(int indice, int fixo)
{
    // Applies to a line of two points with a set length. `fixo` is the index of the point that
    // stays and 1 - fixo the one that moves. The actors are not redrawn here, so the caller must
    // run atualizarCurva.
    CAtor* e = at(indice);
    if (!e->curva || e->comprimento <= 0.0 || e->curva->itens->size() != 2 || (fixo != 0 && fixo != 1))
        return;
    const CItemTemplate* p = e->curva->itens->at(fixo);
    CItemTemplate* q = e->curva->itens->at(1 - fixo);
    const double d[3] = {q->x - p->x, q->y - p->y, q->z - p->z};
    const double l = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
    if (l == 0.0)
        return; // coincident points give no direction
    q->x = p->x + d[0] / l * e->comprimento;
    q->y = p->y + d[1] / l * e->comprimento;
    q->z = p->z + d[2] / l * e->comprimento;
}

void CListaAtores::transformarCurvas(vtkAbstractTransform* transformacao)
{
    if (!transformacao)
        return;
    for (int i = 0; i < size(); ++i) {
        CAtor* e = at(i);
        // Only curves marked to follow the angulation are moved.
        if (!e->curva || !e->respeitaAngular)
            continue;
        for (CItemTemplate* p : *e->curva->itens) {
            double t[3];
            // The points are overwritten in place, so a second call with the same transform moves
            // them again; going back takes the inverse transform.
            const double entrada[3] = {p->x, p->y, p->z};
            transformacao->TransformPoint(entrada, t);
            p->x = t[0]; p->y = t[1]; p->z = t[2];
        }
        atualizarCurva(i);
    }
}

int CListaAtores::girarPontos(int indice, double angulo, const double* centro)
{
    if (selecao->isEmpty())
        return 0;
    // One centre serves all selected curves, which keeps their arrangement: the given point, else
    // the centre of the actor at `indice`, else the origin.
    double c[3] = {0.0, 0.0, 0.0};
    if (centro) {
        c[0] = centro[0]; c[1] = centro[1]; c[2] = centro[2];
    } else if (indice >= 0 && indice < size() && at(indice)->ator) {
        // GetCenter points into the actor's own storage, which can change once the loop redraws
        // that curve, so the values are copied first.
        const double* m = at(indice)->ator->GetCenter();
        c[0] = m[0]; c[1] = m[1]; c[2] = m[2];
    }
    const double rad = vtkMath::RadiansFromDegrees(angulo);
    const double co = std::cos(rad), se = std::sin(rad);
    for (int i : *selecao) {
        if (i < 0 || i >= size() || !at(i)->curva)
            continue;
        for (CItemTemplate* p : *at(i)->curva->itens) {
            const double x = p->x - c[0], y = p->y - c[1];
            // Turns about the Z axis and leaves z alone: (1, 0) about the origin by 90 degrees
            // becomes (0, 1). Both offsets are taken beforehand because p->x is overwritten before
            // p->y is computed.
            p->x = c[0] + x * co - y * se;
            p->y = c[1] + x * se + y * co;
        }
        atualizarCurva(i);
    }
    // Counts the selected entries, including those skipped for having no curve.
    return selecao->size();
}

// ---- creating and picking curves ----

CAtor* CListaAtores::novaCurva(const QString& nome)
{
    return novaCurvaModo(nome, false);
}

CAtor* CListaAtores::novaCurvaModo(const QString& nome, bool modo3d)
{
    // The context creates the curve for this list; without one the result is null.
    return controle ? controle->criarCurva(this, nome, modo3d) : nullptr;
}

void CListaAtores::escolherElementoNoPonto(double x, double y, double z, int lado)
{
    // The result is left in members: -1 means nothing was hit, a value from 0 up is a point index,
    // and -2 means the element was caught by its centre.
    elementoEscolhido = -1;
    pontoEscolhido = -1;
    // A stale insertion index would put a later point in the wrong place.
    pontoInserir = -1;

    vtkRenderer* renderizador = controle ? controle->renderizadorCurvas(nullptr) : nullptr;
    const double escala = renderizador ? renderizador->GetActiveCamera()->GetParallelScale() : 100.0;
    // The tolerance in world units is a twentieth of the parallel scale, so it shrinks as the view
    // zooms in: scale 100 gives 5, scale 50 gives 2.5. Without a renderer it is 5.
    const double t = 5.0 / (100.0 / escala);
    // Uses the renderer unchecked, so each call has to be guarded by a test for it.
    auto paraTela = [renderizador](double px, double py, double pz, double d[3]) {
        renderizador->SetWorldPoint(px, py, pz, 1.0);
        renderizador->WorldToDisplay();
        renderizador->GetDisplayPoint(d);
    };
    double clique[3] = {0.0, 0.0, 0.0};
    if (renderizador)
        paraTela(x, y, z, clique);
    vtkRenderWindowInteractor* interator =
        renderizador && renderizador->GetRenderWindow() ? renderizador->GetRenderWindow()->GetInteractor() : nullptr;
    // An insertion position is looked for only with Control held and exactly one element selected.
    const bool inserir = interator && interator->GetControlKey() && selecao->size() == 1;

    // The axis the view looks along is left out: x for side 2, y for side 1, z for sides 3 and
    // 103.
    auto confere = [&](double px, double py, double pz) {
        return (std::fabs(x - px) < t || lado == 2) && (std::fabs(y - py) < t || lado == 1)
               && (std::fabs(z - pz) < t || lado == 3 || lado == 103);
    };
    for (int i = 0; i < size(); ++i) {
        const CAtor* e = at(i);
        // Elements that are hidden or locked cannot be picked.
        if (!e->curva || e->status != 0 || e->bloqueado)
            continue;
        const QList<CItemTemplate*>& itens = *e->curva->itens;
        for (int j = 0; j < itens.size(); ++j) {
            const CItemTemplate* p = itens.at(j);
            // The search goes on after a hit, so among overlapping points the last one in list
            // order wins.
            if (confere(p->x, p->y, p->z)) {
                elementoEscolhido = i;
                pontoEscolhido = j;
            }
            if (inserir && renderizador && j + 1 < itens.size()) {
                const CItemTemplate* q = itens.at(j + 1);
                double a[3], b[3];
                paraTela(p->x, p->y, p->z, a);
                paraTela(q->x, q->y, q->z, b);
                // Tests the box around the segment on screen, widened by 10 pixels, not the
                // distance to the line. A hit between points 2 and 3 gives position 3, and a later
                // matching segment replaces an earlier one.
                if (clique[0] >= std::min(a[0], b[0]) - 10.0 && clique[0] <= std::max(a[0], b[0]) + 10.0
                    && clique[1] >= std::min(a[1], b[1]) - 10.0 && clique[1] <= std::max(a[1], b[1]) + 10.0)
                    pontoInserir = j + 1;
            }
        }
        // The centre, the mean of the points, is tried only while no point has been hit, and a
        // negative side turns this off. A hit returns at once, so it beats the points of later
        // elements.
        if (lado >= 0 && pontoEscolhido == -1 && !itens.isEmpty()) {
            double c[3] = {0.0, 0.0, 0.0};
            for (const CItemTemplate* p : itens) {
                c[0] += p->x; c[1] += p->y; c[2] += p->z;
            }
            for (double& v : c)
                v /= itens.size();
            if (confere(c[0], c[1], c[2])) {
                elementoEscolhido = i;
                pontoEscolhido = -2;
                return;
            }
        }
    }
}
