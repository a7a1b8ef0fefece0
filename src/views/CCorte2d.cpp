/*
 * Runs one slice view: a reslice mapper cuts the volume on a plane for a bottom renderer, and a
 * second renderer above it holds the overlays. configurar builds this chain; a view without a
 * volume has no mapper, and its slice methods then do nothing or return a neutral value. The
 * mapper's plane holds the slice position, and moves, resets and oblique planes pass through
 * setPlano, which also feeds the second volume's mapper. In the oblique mode the reference points
 * of the three MPR overlays define the planes, and the cameras follow the normals. Image
 * properties, limits and angles are shared through the view set and the control.
 */
#include "CCorte2d.h"
#include "ArquivoMantido.h"

#include <algorithm>

#include "CConjuntoCortes.h"
#include "CVUXDesenhos.h"
#include "CVolume3d.h"
#include "EstiloCurvaBase.h"
#include "EstiloMouseBase.h"
#include "FabricaEstilos.h"
#include "FazDesenho.h"
#include "IControleVistas.h"
#include "app/CParametros.h"
#include "scene/AtorOutraJanela.h"
#include "scene/Geometria.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include "ArquivoGravacao.h"
#include "ModoAbertura.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <QSaveFile>
#include <cmath>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkRenderStepsPass.h>
#include <vtkImageSlice.h>
#include <vtkInteractorStyle.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkVolumeMapper.h>

namespace
{
// Unit normal along the view's own axis: sagittal (1,0,0), coronal (0,1,0), axial (0,0,1). Another
// base type gives (0,0,0), which is no valid plane normal, so callers check the type first.
void normalPadrao(int tipoBase, double n[3])
{
    n[0] = tipoBase == TipoVista::Sagital ? 1.0 : 0.0;
    n[1] = tipoBase == TipoVista::Coronal ? 1.0 : 0.0;
    n[2] = tipoBase == TipoVista::Axial ? 1.0 : 0.0;
}

// Null when there is no control, so callers need a single test. A non-null result also proves that
// the control exists, which moverCortesObliquo relies on.
CConjuntoCortes* conjuntoDe(IControleVistas* controle)
{
    return controle ? controle->conjuntoCortes() : nullptr;
}
}

// ---------------------------------------------------------------------------------------
// Construction

CCorte2d::CCorte2d(vtkRenderWindow* janelaVista, int codigoVista)
{
    controle = IControleVistas::controleAtual();
    // Has to run before the curve style is set up: it computes tipoBase and creates the overlay,
    // and both are handed to the style just below.
    configurar(janelaVista, codigoVista);
    estiloCurva = FabricaEstilos::criarEstiloCurva();
    estiloCurva->setTipoCorte(tipoBase);
    estiloCurva->desenhos = desenhos;
    nitidez = 1;
    raioNitidez = 1.0;
    nitidezLigada = 0;
    mapaCores = 0;
}

// A view without window, renderer or mapper: it has a coronal type, an overlay and a curve style,
// and the slice methods fall back on their null checks.
CCorte2d::CCorte2d()
{
    controle = IControleVistas::controleAtual();
    codigo = TipoVista::Coronal;
    tipoBase = TipoVista::Coronal;
    desenhos = CVUXDesenhos::New();
    estiloCurva = FabricaEstilos::criarEstiloCurva();
    estiloCurva->setTipoCorte(TipoVista::Coronal);
    estiloCurva->desenhos = desenhos;
}

// The interactor may still hold the styles after the view is gone, so their overlay pointers are
// cleared before the overlay's reference is released.
CCorte2d::~CCorte2d()
{
    if (estiloMouse)
        estiloMouse->desenhos = nullptr;
    if (estiloCurva)
        estiloCurva->desenhos = nullptr;
    if (desenhos)
    {
        // The context scene holds a reference of its own to the overlay, which can therefore
        // outlive this view; its back pointer is cleared so that it does not point to a destroyed
        // view.
        desenhos->corte = nullptr;
        desenhos->Delete();
    }
    if (desenhos3d)
        desenhos3d->Delete();
}

// Takes off up to two hundreds to get from an extra pane's code to its basic type: 101 gives 1,
// 103 gives 3, and 203 goes through 103 to 3. A code of 100 or less stays as it is.
int CCorte2d::calcularTipoBase(int codigo)
{
    // The picture code is above 100 as well and would be reduced like an extra pane's code, so it
    // is returned first.
    if (codigo == TipoVista::Imagem)
        return TipoVista::Imagem;
    int base = codigo;
    if (base > 100)
    {
        base -= 100;
        if (base > 100)
            base -= 100;
    }
    return base;
}

// An empty text for the other codes is what tells registrarNomeVista to leave the view out of the
// element list.
QString CCorte2d::nomeVista(int codigo)
{
    switch (codigo)
    {
    case TipoVista::Coronal: return QStringLiteral("Coronal");
    case TipoVista::Sagital: return QStringLiteral("Sagital");
    case TipoVista::Axial: return QStringLiteral("Axial");
    case TipoVista::Sorriso: return QStringLiteral("Coronal 2");
    case TipoVista::Axial2: return QStringLiteral("Axial 2");
    case TipoVista::Oclusograma: return QStringLiteral("Axial 3");
    default: return QString();
    }
}

void CCorte2d::configurar(vtkRenderWindow* janelaVista, int codigoVista)
{
    codigo = codigoVista;
    tipoBase = calcularTipoBase(codigoVista);
    janela = janelaVista;

    const int modo = controle ? controle->modoAbertura() : ModoAbertura::Volume;
    vtkImageData* entrada = controle ? controle->getImagemAtual() : nullptr;
    // A slice image exists only when a volume is open in volume mode. A non-null entrada also
    // means that controle is not null, so the block uses it without another test.
    if (entrada && modo == ModoAbertura::Volume)
    {
        mapper = vtkSmartPointer<vtkImageResliceMapper>::New();
        mapper->SetInputData(entrada);
        mapper->BorderOff();
        double limites[6];
        mapper->GetBounds(limites);
        // The bounds go into the control's shared array, which ajustarZoom and getTamanhoEixo read
        // later; each view built on a volume writes them again.
        for (int i = 0; i < 6; ++i)
            controle->limites()[i] = limites[i];
        mapper->SetSlabSampleFactor(1);
        imagem = vtkSmartPointer<vtkImageSlice>::New();
        imagem->SetMapper(mapper);
        CConjuntoCortes* conjunto = conjuntoDe(controle);
        // The views share one image property, so a change of window, level or opacity made through
        // one of them shows in the others.
        if (conjunto)
            imagem->SetProperty(conjunto->propriedade1);
    }

    // A window that already has an interactor (a Qt view widget) keeps it.
    interator = janela ? janela->GetInteractor() : nullptr;
    // Without a window, or with a window that has no interactor yet, the view makes its own; it is
    // connected to the window at the end of this method.
    if (!interator)
        interator = vtkSmartPointer<vtkRenderWindowInteractor>::New();

    renderizador = vtkSmartPointer<vtkRenderer>::New();
    renderizador->SetBackground(0, 0, 0);
    // The slice image is drawn as translucent (it blends with a second volume's slice). VTK's
    // own fallback for translucency without depth peeling is its order-independent pass,
    // which renders into floating-point buffers and composites them: on a software renderer
    // that is most of the cost of a slice frame (a wheel step over three panes: 33 ms with
    // it, 19 ms without). The plain steps draw translucent props blended in their order,
    // which is exact for the one or two slice images of this renderer.
    renderizador->SetPass(vtkSmartPointer<vtkRenderStepsPass>::New());

    desenhos = CVUXDesenhos::New();
    // Back pointer from the overlay to its view; the destructor clears it.
    desenhos->corte = this;
    desenhos->setTipo(tipoBase);

    renderizadorSobreposicao = vtkSmartPointer<vtkRenderer>::New();
    desenhos3d = FazDesenho::New();
    desenhos3d->setRenderizador(renderizador);

    vtkNew<vtkContextActor> atorContexto;
    atorContexto->GetScene()->AddItem(desenhos);
    atorContexto->GetScene()->AddItem(desenhos3d);
    renderizadorSobreposicao->AddActor(atorContexto);

    // The slice image enters the renderer before the camera is reset below, so that ResetCamera
    // has something to frame.
    if (modo == 0 && imagem)
    {
        renderizador->AddViewProp(imagem);
        imagem->ForceTranslucentOn();
        if (codigo != TipoVista::Transversal)
            registrarNomeVista(codigo);
        // The image stays out of picking until setFerramenta turns it on for the window/level
        // tool.
        imagem->PickableOff();
    }

    // The higher layer is drawn last, so the overlay appears over the slice. The window must be
    // told to use two layers, or layer 1 would not be shown.
    renderizadorSobreposicao->SetLayer(1);
    renderizador->SetLayer(0);
    if (janela)
    {
        janela->SetNumberOfLayers(2);
        janela->AddRenderer(renderizadorSobreposicao);
        janela->AddRenderer(renderizador);
    }

    estiloMouse = FabricaEstilos::criarEstiloMouse();
    estiloMouse->setTipoCorte(tipoBase);
    estiloMouse->desenhos = desenhos;
    interator->SetInteractorStyle(estiloMouse);
    if (janela)
        janela->SetInteractor(interator);

    // Comes after the renderers have joined the window, because ajustarZoom needs the pane size,
    // which a renderer takes from its window.
    if (modo == 0 || modo == 2 || tipoBase == TipoVista::Sagital)
        reiniciarCamera();
}

void CCorte2d::registrarNomeVista(int codigoVista)
{
    // The element list shows the name in the interface's language (only "Sagital" differs).
    const QString nome = codigoVista == 2 ? textoIdioma(nomeVista(codigoVista), QStringLiteral("Sagittal"))
                                          : nomeVista(codigoVista);
    if (controle && imagem && !nome.isEmpty())
        controle->adicionarVolume(imagem, nome);
}

// Only the input is exchanged: the slice plane, the image property and the control's limits stay
// as they were.
void CCorte2d::setImagem(vtkImageData* novaImagem)
{
    if (mapper)
        mapper->SetInputData(novaImagem);
}

// ---------------------------------------------------------------------------------------
// Camera

void CCorte2d::reiniciarCamera()
{
    if (!renderizador)
        return;
    // A new camera replaces the old one, which drops any pan, roll and mirroring. The positions
    // below give only the viewing direction from the origin; ResetCamera, called in ajustarZoom,
    // then finds the centre and the distance.
    vtkNew<vtkCamera> camera;
    camera->SetFocalPoint(0, 0, 0);
    switch (tipoBase)
    {
    case TipoVista::Coronal:
        camera->SetPosition(0, 1, 0);
        camera->SetViewUp(0, 0, -1);
        break;
    case TipoVista::Sagital:
        camera->SetPosition(-1, 0, 0);
        camera->SetViewUp(0, 0, -1);
        break;
    case TipoVista::Axial:
        // The second axial view looks from the opposite side of the volume, and the half turn
        // after the zoom completes its orientation.
        camera->SetPosition(0, 0, codigo == TipoVista::Axial2 ? -1 : 1);
        camera->SetViewUp(0, 1, 0);
        break;
    default:
        camera->SetPosition(0, 0, 1);
        camera->SetViewUp(0, 1, 0);
        break;
    }
    camera->ComputeViewPlaneNormal();
    camera->ParallelProjectionOn();
    renderizador->SetActiveCamera(camera);
    ajustarZoom();
    if (codigo == TipoVista::Axial2)
        camera->Roll(180);
    // The new camera stands on the unmirrored side, so the flag has to agree with it.
    espelhado = false;
}

void CCorte2d::ajustarZoom()
{
    if (!renderizador)
        return;
    // ResetCamera centres the view and sets a distance that contains the whole scene; the scale it
    // chooses is then replaced below when there is a volume.
    renderizador->ResetCamera();
    renderizador->ResetCameraClippingRange();
    if (mapper && controle)
    {
        // In parallel projection the scale is half of the visible height. A coronal view with an
        // upper z limit of 98 gets (98 + 2) / 2 = 50, so 100 units are visible, a margin of 2
        // included. The upper limits are taken as the sizes, which fits a volume that starts near
        // 0.
        const double* lim = controle->limites();
        const double e = tipoBase == TipoVista::Axial ? lim[1] : lim[5];
        double escala = (e + 2.0) * 0.5;
        // An axial view of a picture taller than wide (a whole-body scan) keeps its whole
        // height in the pane.
        if (tipoBase == TipoVista::Axial)
            escala = std::max(escala, (lim[3] + 2.0) * 0.5);
        // A coronal or sagittal view of a flat volume (height well under width) keeps the
        // whole width in the pane too.
        const int* tamanho = renderizador->GetSize();
        // The visible width is the visible height times the pane's width / height, hence the
        // division by tamanho[0]. With a width limit of 158, a height limit of 58 and a 400 x 400
        // pane, the scale rises from 30 to 80. A pane without a size yet is left out, as it would
        // divide by zero.
        if (tipoBase != TipoVista::Axial && tamanho[0] > 0 && tamanho[1] > 0) {
            const double largura = tipoBase == TipoVista::Coronal ? lim[1] : lim[3];
            escala = std::max(escala, (largura + 2.0) * 0.5 * tamanho[1] / tamanho[0]);
        }
        renderizador->GetActiveCamera()->SetParallelScale(escala);
    }
}

void CCorte2d::centralizarNoCursor()
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto)
        return;
    double c[3];
    conjunto->getPosicaoCortes(c);
    centralizarEm(c[0], c[1], c[2]);
    renderizar();
}

// Focal point and position move by the same vector, so direction, distance and zoom stay. With the
// focal point at (0,0,0) and the camera at (0,300,0), centring on (10,20,30) puts the camera at
// (10,320,30). Nothing is rendered here; the caller does that.
void CCorte2d::centralizarEm(double x, double y, double z)
{
    if (!renderizador)
        return;
    vtkCamera* camera = renderizador->GetActiveCamera();
    double f[3], p[3];
    camera->GetFocalPoint(f);
    camera->GetPosition(p);
    camera->SetFocalPoint(x, y, z);
    camera->SetPosition(x + p[0] - f[0], y + p[1] - f[1], z + p[2] - f[2]);
}

void CCorte2d::espelhar(bool renderizarVista)
{
    // Flipped before anything else, because definirPlanoPorPontos reads this flag to decide the
    // side of the plane.
    espelhado = !espelhado;
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (controle && controle->tipoAngulacao() == 2 && conjunto)
    {
        // In the oblique mode mirroring turns the plane normals round instead of moving the camera
        // directly. All planes are updated in a first pass and the cameras in a second, since each
        // camera is placed from the finished normal of its view.
        CCorte2d* vistas[3] = {conjunto->getCorteCoronal(), conjunto->getCorteSagital(), conjunto->getCorteAxial()};
        for (CCorte2d* v : vistas)
            if (v)
                v->atualizarPlanosObliquos();
        for (CCorte2d* v : vistas)
            if (v)
                v->alinharCameras();
        return;
    }
    if (!renderizador)
        return;
    // Outside the oblique mode the camera goes to the opposite side of the volume on the view's
    // axis. A coronal camera at (80,400,60) goes to (0,-400,0), and ajustarZoom then brings the
    // centre and the scale back.
    vtkCamera* camera = renderizador->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    double p[3];
    camera->GetPosition(p);
    switch (tipoBase)
    {
    case TipoVista::Coronal: camera->SetPosition(0, -p[1], 0); break;
    case TipoVista::Sagital: camera->SetPosition(-p[0], 0, 0); break;
    case TipoVista::Axial: camera->SetPosition(0, 0, -p[2]); break;
    default: break;
    }
    ajustarZoom();
    if (renderizarVista && interator)
        interator->Render();
}

// ---------------------------------------------------------------------------------------
// Position along the view axis

double CCorte2d::getPosicao()
{
    if (!mapper)
        return 0.0;
    // The slice position is not stored apart: it is the plane origin's component on the view's
    // axis.
    const double* o = mapper->GetSlicePlane()->GetOrigin();
    switch (tipoBase)
    {
    case TipoVista::Coronal: return o[1];
    case TipoVista::Sagital: return o[0];
    case TipoVista::Axial: return o[2];
    default: return 0.0;
    }
}

void CCorte2d::setPosicao(double posicao)
{
    if (!mapper)
        return;
    // The two other components can be 0 because the plane is set perpendicular to the view's axis,
    // so only this component places it. Unlike moverCorte, this does not hold the position inside
    // the volume.
    switch (tipoBase)
    {
    case TipoVista::Coronal: setPosicao3d(0, posicao, 0); break;
    case TipoVista::Sagital: setPosicao3d(posicao, 0, 0); break;
    case TipoVista::Axial: setPosicao3d(0, 0, posicao); break;
    default: break;
    }
    if (controle)
    {
        controle->atualizarContornosCortes();
        controle->atualizaSBR();
    }
}

void CCorte2d::setPosicao3d(double x, double y, double z)
{
    if (!mapper)
        return;
    // Depends on the coronal, sagittal and axial codes being consecutive. The standard normal is
    // set too, so placing a slice this way ends any oblique tilt it had.
    if (tipoBase >= TipoVista::Coronal && tipoBase <= TipoVista::Axial)
    {
        vtkPlane* plano = mapper->GetSlicePlane();
        double n[3];
        normalPadrao(tipoBase, n);
        plano->SetNormal(n);
        plano->SetOrigin(x, y, z);
        setPlano(plano);
    }
    if (controle)
        controle->atualizaSBR();
}

// Moves the slice along its normal and returns the signed distance really covered, which can be
// shorter than asked at the edge of the volume. An axial slice at z 98 in a volume that ends at
// 100, moved by 5, stops at 100 and returns 2.
double CCorte2d::moverCorte(double distancia)
{
    if (!mapper)
        return 0.0;
    vtkPlane* plano = mapper->GetSlicePlane();
    double antes[3], depois[3], n[3];
    // The plane is the mapper's own and Push changes it in place, so the starting origin is copied
    // first for the result.
    plano->GetOrigin(antes);
    plano->Push(distancia);
    plano->GetNormal(n);
    plano->GetOrigin(depois);
    // Beyond the volume's first or last plane an orthogonal pane would show black: the wheel,
    // the keys and the bar's steps stop there. An oblique slice is not held.
    const int eixo = eixoDaVista();
    // The absolute value lets a flipped normal count as orthogonal too. A normal component of
    // 0.999 is a tilt of about 2.6 degrees; a steeper one is treated as oblique.
    if (eixo >= 0 && std::abs(n[eixo]) > 0.999) {
        depois[eixo] = limitarAoVolume(depois[eixo]);
        plano->SetOrigin(depois);
    }
    setPlano(plano);
    if (controle)
        controle->atualizaSBR();
    // The displacement projected on the normal, so a move against the normal is negative whichever
    // way the normal points.
    return (depois[0] - antes[0]) * n[0] + (depois[1] - antes[1]) * n[1] + (depois[2] - antes[2]) * n[2];
}

double CCorte2d::getTamanhoEixo()
{
    const double* lim = controle ? controle->limites() : nullptr;
    if (!lim)
        return 400.0;
    switch (tipoBase)
    {
    case TipoVista::Coronal: return lim[1];
    case TipoVista::Sagital: return lim[3];
    case TipoVista::Axial: return lim[5];
    default: return 400.0;
    }
}

// Index into x, y, z, also used to pick the min and max pair of a bounds array. The -1 for views
// without an axis makes moverCorte and limitarAoVolume skip the clamping.
int CCorte2d::eixoDaVista() const
{
    switch (tipoBase)
    {
    case TipoVista::Sagital: return 0;
    case TipoVista::Coronal: return 1;
    case TipoVista::Axial: return 2;
    default: return -1;
    }
}

double CCorte2d::limitarAoVolume(double posicao) const
{
    vtkImageData* volume = mapper ? vtkImageData::SafeDownCast(mapper->GetInput()) : nullptr;
    const int eixo = eixoDaVista();
    if (!volume || eixo < 0)
        return posicao;
    double b[6];
    volume->GetBounds(b);
    // An empty image reports a minimum above its maximum, for which std::clamp is undefined. The
    // negated comparison also catches values that are not numbers.
    if (!(b[2 * eixo] <= b[2 * eixo + 1]))
        return posicao;
    return std::clamp(posicao, b[2 * eixo], b[2 * eixo + 1]);
}

vtkPlane* CCorte2d::getPlano()
{
    return mapper ? mapper->GetSlicePlane() : nullptr;
}

// The last step of every plane change. Both mappers are given the same plane object, so the slices
// of the two volumes stay on the same cut.
void CCorte2d::setPlano(vtkPlane* plano)
{
    if (!mapper || !plano)
        return;
    mapper->SetSlicePlane(plano);
    // Callers often change the mapper's own plane and pass it back. SetSlicePlane sees the same
    // pointer then and registers no change, so plane and mapper are marked as modified by hand.
    plano->Modified();
    mapper->Modified();
    if (mapper2)
    {
        mapper2->SetSlicePlane(plano);
        mapper2->Modified();
    }
}

// ---------------------------------------------------------------------------------------
// Tools and styles

namespace
{
// The cross-sections' window belongs to the panoramic window set while there is one: its
// pane's style maps a measurement's clicks to the tile under them (millimetres of that
// cross-section), which this view's own picking cannot. Under a measurement tool the view
// hands the window back to the pane, whatever tool had put this view's style there.
bool estiloDoPainel(int codigo, IControleVistas* controle, int ferramenta)
{
    const bool medida = ferramenta == Ferramenta::Medir || ferramenta == Ferramenta::Seta ||
                        ferramenta == Ferramenta::Linha || ferramenta == Ferramenta::Quadro ||
                        ferramenta == Ferramenta::Texto || ferramenta == Ferramenta::Pino;
    return medida && codigo == TipoVista::Transversal && controle && controle->temConjuntoJanelas();
}
} // namespace

void CCorte2d::setFerramenta(int codigoFerramenta)
{
    // Set before the branches, so that it holds for every tool, including the two cases that
    // return early.
    if (imagem)
        imagem->SetPickable(codigoFerramenta == Ferramenta::JanelaNivel);
    if (estiloDoPainel(codigo, controle, codigoFerramenta))
    {
        // The pane handles the clicks, but the tool is still recorded here because getFerramenta
        // reads it from the mouse style.
        if (estiloMouse)
            estiloMouse->setFerramenta(codigoFerramenta);
        controle->devolverJanelaPainelCortes();
        return;
    }
    if (codigoFerramenta == Ferramenta::Curva)
    {
        // The curve tool has a style of its own, which takes the place of the mouse style on the
        // interactor. The early return below keeps it there.
        if (interator && estiloCurva)
            interator->SetInteractorStyle(estiloCurva);
        if (estiloMouse)
            estiloMouse->setFerramenta(codigoFerramenta);
        if (estiloCurva)
        {
            // Choosing the tool again starts clean: the style lets go of its current curve, and
            // the implant flag left by prepararNovoImplante is cleared.
            estiloCurva->limparCurvaAtual();
            estiloCurva->curvaAberta = true;
            estiloCurva->implante = false;
        }
        return;
    }
    // Any other tool takes the interactor back from the curve style or the actor style.
    if (interator && estiloMouse)
        interator->SetInteractorStyle(estiloMouse);
    if (estiloMouse)
        estiloMouse->setFerramenta(codigoFerramenta);
}

// The mouse style is told of every tool, the curve tool included, so it can answer even while
// another style is on the interactor.
int CCorte2d::getFerramenta()
{
    return estiloMouse ? estiloMouse->getFerramenta() : Ferramenta::Navegar;
}

// Puts the mouse style back without changing the tool recorded in it.
void CCorte2d::restaurarEstilo()
{
    if (interator && estiloMouse)
        interator->SetInteractorStyle(estiloMouse);
}

// The mouse style stays stored in the view, so restaurarEstilo can undo this.
void CCorte2d::ativarEstiloAtores()
{
    if (janela && janela->GetInteractor())
        janela->GetInteractor()->SetInteractorStyle(FabricaEstilos::criarEstiloAtores());
}

void CCorte2d::restaurarInteracao()
{
    if (imagem)
        imagem->PickableOff();
    restaurarEstilo();
}

// Changes the flag alone; which style is on the interactor does not change.
void CCorte2d::prepararNovaCurva()
{
    if (estiloCurva)
        estiloCurva->curvaAberta = false;
}

void CCorte2d::prepararNovoImplante()
{
    if (estiloCurva)
    {
        // Same reset as prepararNovaCurva, with the implant flag on. That flag stays until
        // setFerramenta chooses the curve tool again.
        estiloCurva->curvaAberta = false;
        estiloCurva->implante = true;
    }
}

int CCorte2d::marcarPonto(double x, double y, double z, int tipoItem)
{
    return desenhos ? desenhos->marcarPonto(x, y, z, tipoItem) : 0;
}

// ---------------------------------------------------------------------------------------
// Rendering and window

void CCorte2d::renderizar()
{
    // The cross-sections view does not draw from here, as its window belongs to the panoramic
    // window set while there is one.
    if (tipoBase == TipoVista::Transversal || !janela)
        return;
    janela->Render();
}

int CCorte2d::getLarguraJanela()
{
    return janela ? janela->GetSize()[0] : 0;
}

int CCorte2d::getAlturaJanela()
{
    return janela ? janela->GetSize()[1] : 0;
}

vtkRenderer* CCorte2d::getRenderizador() const { return renderizador; }
vtkRenderer* CCorte2d::getRenderizadorSobreposicao() const { return renderizadorSobreposicao; }
vtkRenderWindow* CCorte2d::getJanela() const { return janela; }
// Null in a view built without a volume; callers must test it.
vtkImageResliceMapper* CCorte2d::getMapper() const { return mapper; }
// Null until setSegundaImagem has been called, like the second slice image.
vtkImageResliceMapper* CCorte2d::getMapper2() const { return mapper2; }
vtkImageSlice* CCorte2d::getImagemSlice() const { return imagem; }
vtkImageSlice* CCorte2d::getImagemSlice2() const { return imagem2; }
EstiloMouseBase* CCorte2d::getEstiloMouse() const { return estiloMouse; }
EstiloCurvaBase* CCorte2d::getEstiloCurva() const { return estiloCurva; }
// Null until mostrarPlanoNo3d builds the actor for the first time.
vtkActor* CCorte2d::getAtorPlano() const { return atorPlano; }

// Takes over the window's own interactor, or none for a null window. Renderers are not added and
// no style is installed.
void CCorte2d::setJanela(vtkRenderWindow* j)
{
    janela = j;
    interator = j ? j->GetInteractor() : nullptr;
}

void CCorte2d::setRenderizador(vtkRenderer* r)
{
    renderizador = r;
}

void CCorte2d::setDesenhos(CVUXDesenhos* d)
{
    // Setting the same overlay again must stop here, so that no reference is taken or given up.
    if (d == desenhos)
        return;
    // The view takes its own reference, which a later call or the destructor gives back with
    // Delete; the caller keeps the one it has.
    if (d)
        d->Register(nullptr);
    if (desenhos)
        desenhos->Delete();
    desenhos = d;
    if (estiloCurva)
        estiloCurva->desenhos = d;
}

// Only stores the style; restaurarEstilo or setFerramenta puts it on the interactor.
void CCorte2d::setEstiloMouse(EstiloMouseBase* estilo)
{
    estiloMouse = estilo;
}

// ---------------------------------------------------------------------------------------
// Display settings

vtkImageProperty* CCorte2d::getPropriedade()
{
    // Inside a view set this is the shared propriedade1, so writing through it changes the other
    // slice views as well.
    return imagem ? imagem->GetProperty() : nullptr;
}

void CCorte2d::aplicarMapaCores(int codigoMapa)
{
    vtkImageProperty* propriedade = getPropriedade();
    if (codigoMapa == 0)
    {
        // Without a lookup table the image is shown in grey levels from its window and level.
        if (propriedade)
            propriedade->SetLookupTable(nullptr);
        mapaCores = 0;
    }
    else if (codigoMapa == 1)
    {
        vtkNew<vtkLookupTable> padrao;
        padrao->Build();
        const int n = static_cast<int>(padrao->GetNumberOfTableValues());
        vtkNew<vtkLookupTable> tabela;
        tabela->SetNumberOfTableValues(n);
        // Reverses VTK's default table, which runs from red to blue, so that low values become
        // blue and high ones red. With 256 entries, entry 0 goes to 255 and entry 254 to 1; entry
        // 255 is dropped, and place 0 is made opaque black so that the background stays dark.
        for (int i = 0; i <= n - 2; ++i)
        {
            double rgba[4];
            padrao->GetTableValue(i, rgba);
            tabela->SetTableValue(n - 1 - i, rgba);
        }
        tabela->SetTableValue(0, 0, 0, 0, 1);
        tabela->SetTableRange(padrao->GetTableRange());
        tabela->Build();
        if (propriedade)
            propriedade->SetLookupTable(tabela);
        mapaCores = 1;
    }
}

void CCorte2d::setEspessura(double espessura)
{
    if (mapper)
        mapper->SetSlabThickness(espessura);
    renderizar();
}

void CCorte2d::setTipoSlab(int tipo)
{
    if (mapper)
    {
        // These numbers are the program's own and differ from VTK's slab constants, so they cannot
        // be passed on to SetSlabType. Another number leaves the type unchanged.
        switch (tipo)
        {
        case 0: mapper->SetSlabTypeToMean(); break;
        case 1: mapper->SetSlabTypeToMax(); break;
        case 2: mapper->SetSlabTypeToSum(); break;
        case 3: mapper->SetSlabTypeToMin(); break;
        default: break;
        }
    }
    renderizar();
}

void CCorte2d::setNitidez(int quantidade, double raio)
{
    nitidez = quantidade;
    raioNitidez = raio;
    // Values that sharpen nothing also turn the switch off. Larger values do not turn it on; that
    // takes setNitidezLigada.
    if (quantidade <= 1 && raio <= 1.0)
        nitidezLigada = 0;
}

void CCorte2d::setNitidezLigada(int ligada)
{
    nitidezLigada = ligada ? 1 : 0;
}

bool CCorte2d::isNitidezAtiva() const
{
    // Needs the switch, a quantity other than 0 and a radius above 1 together. With the switch on,
    // a quantity of 2 and a radius of 1.0, it is still inactive.
    return nitidezLigada != 0 && nitidez != 0 && raioNitidez > 1.0;
}

void CCorte2d::setSegundaImagem(vtkImageData* segunda)
{
    // The second mapper, image and property are built once; later calls only exchange the volume,
    // so the opacities chosen meanwhile are kept.
    if (mapper2)
    {
        mapper2->SetInputData(segunda);
        return;
    }
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    mapper2 = vtkSmartPointer<vtkImageResliceMapper>::New();
    mapper2->SetInputData(segunda);
    // The plane object itself is shared, so the second slice starts on the same cut as the first.
    if (mapper)
        mapper2->SetSlicePlane(mapper->GetSlicePlane());
    imagem2 = vtkSmartPointer<vtkImageSlice>::New();
    imagem2->SetMapper(mapper2);
    if (conjunto)
        imagem2->SetProperty(conjunto->propriedade2);
    imagem2->PickableOn();
    imagem2->ForceTranslucentOn();
    if (renderizador)
        renderizador->AddViewProp(imagem2);
    if (conjunto)
    {
        // These properties belong to the whole set: the first volume's slices become transparent
        // in all the views that use them, and the second volume takes their place.
        conjunto->propriedade1->SetOpacity(0.0);
        conjunto->propriedade2->SetOpacity(1.0);
    }
}

bool CCorte2d::salvarFiltroTexto(const QString& caminho, QString* erro)
{
    return gravarFiltroTexto(caminho, getPropriedade(), erro);
}

// Writes one number per line: window, level, ambient, diffuse, opacity, then the sharpening
// quantity and radius. lerFiltroTexto finds the values by position, so the order of the first five
// must not change.
bool CCorte2d::gravarFiltroTexto(const QString& caminho, vtkImageProperty* propriedade, QString* erro)
{
    if (!propriedade) {
        if (erro)
            *erro = QStringLiteral("no slice to take the filter from");
        return false;
    }
    QByteArray texto;
    for (double v : {propriedade->GetColorWindow(), propriedade->GetColorLevel(), propriedade->GetAmbient(),
                     propriedade->GetDiffuse(), propriedade->GetOpacity()})
        texto += QString::asprintf("%f\n", v).toLatin1();
    texto += QString::asprintf("%d\n", nitidez).toLatin1();
    texto += QString::asprintf("%f\n", raioNitidez).toLatin1();
    ArquivoGravacao arquivo(caminho);
    // The chain stops at the first failure, so a file that was not written in full is not
    // committed.
    const bool ok = arquivo.open(QIODevice::WriteOnly) && arquivo.write(texto) == texto.size() && arquivo.commit();
    if (!ok && erro)
        *erro = arquivo.errorString();
    return ok;
}

void CCorte2d::carregarFiltro2d(const QString& caminho, bool renderizarVistas)
{
    lerFiltroTexto(caminho, getPropriedade(), renderizarVistas);
}

void CCorte2d::lerFiltroTexto(const QString& caminho, vtkImageProperty* propriedade, bool renderizarVistas)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    QFile arquivo(caminho);
    if (!abrirLeituraRegular(arquivo))
    {
        // A file that cannot be opened leaves the properties untouched, but the views are still
        // rendered at the end when that was asked for.
        if (controle)
            controle->showMessage(textoIdioma(QStringLiteral("Filtro não encontrado!"), QStringLiteral("Filter not found!")),
                                  QStringLiteral("msg.no-filter"), QString());
    }
    else
    {
        // Five reals; a value that is missing or unreadable counts as 0. The sharpening
        // lines are not read.
        const QList<QByteArray> campos = arquivo.read(4096).simplified().split(' ');
        arquivo.close();
        // simplified has turned the line breaks into single spaces, so lines and spaces separate
        // values alike. A file with 2000, 400 and abc gives window 2000, level 400 and 0 for the
        // other three.
        double v[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < 5 && i < campos.size(); ++i)
        {
            bool ok = false;
            const double d = campos[i].toDouble(&ok);
            v[i] = ok && std::isfinite(d) ? d : 0.0;
        }
        QList<vtkImageProperty*> alvos;
        if (propriedade)
            alvos << propriedade;
        // The second volume's shared property gets the same values, so both volumes are shown with
        // the same filter.
        if (conjunto)
            alvos << conjunto->propriedade2.GetPointer();
        for (vtkImageProperty* p : alvos)
        {
            p->SetColorWindow(v[0]);
            p->SetColorLevel(v[1]);
            p->SetAmbient(v[2]);
            p->SetDiffuse(v[3]);
            p->SetOpacity(v[4]);
        }
    }
    if (renderizarVistas && conjunto)
        conjunto->renderizarTodos();
}

// ---------------------------------------------------------------------------------------
// Oblique slicing and box clipping

void CCorte2d::setAngulacao(double a, double b, double c, bool forcar)
{
    // Serves angulation type 1 only, in which the volume is turned; type 2 tilts the slice planes
    // through the reference points instead.
    if (!controle || controle->tipoAngulacao() != 1)
        return;
    CConjuntoCortes* conjunto = controle->conjuntoCortes();
    if (!conjunto)
        return;
    double centro[3];
    conjunto->getPosicaoCortes(centro);
    if (desenhos)
        desenhos->textoAngulo = QStringLiteral("%1 %2 %3").arg(QString::number(a), QString::number(b), QString::number(c));

    CVolume3d* volume3d = controle->volume3d();
    double* centroSalvo = controle->centroProjeto();
    double* angulos = controle->angulosProjeto();
    if (volume3d && centroSalvo[0] > 1)
        volume3d->transformarPontosPorAngulos(centroSalvo, angulos[0], angulos[1], angulos[2], false);

    // The slice cursor is saved as the project's centre before centro is handed to
    // transformarPontosPorAngulos, so the stored centre is the cursor as it was read.
    for (int i = 0; i < 3; ++i)
        centroSalvo[i] = centro[i];
    // The stored order and signs differ from the parameters: a = 10, b = 20, c = 5 are kept as
    // (-20, -10, -5). The oblique record gets the same three values.
    angulos[0] = -b;
    angulos[1] = -a;
    angulos[2] = -c;
    controle->setAngulosObliquo(conjunto->indiceObliquoAtual, -b, -a, -c);

    // Any angle that is not 0 turns the volume (a sum of 0 may still be a turn).
    if (a != 0.0 || b != 0.0 || c != 0.0 || forcar)
    {
        if (volume3d)
            volume3d->transformarPontosPorAngulos(centro, -b, -a, -c, true);
        controle->rotacionarVolume(a, b, c, centro);
        for (CCorte2d* v : {conjunto->getCorteSagital(), conjunto->getCorteCoronal(), conjunto->getCorteAxial()})
            if (v)
                v->renderizar();
        controle->renderizar3d();
    }
}

void CCorte2d::atualizarPlanosObliquos()
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto)
        return;
    CCorte2d* sagital = conjunto->getCorteSagital();
    CCorte2d* coronal = conjunto->getCorteCoronal();
    CCorte2d* axial = conjunto->getCorteAxial();
    // Each plane takes its points from two overlays, so all three views are needed.
    if (!sagital || !coronal || !axial)
        return;
    // The order matters: the axial overlay's third point is computed from the sagittal overlay's
    // third point, which must be up to date by then.
    atualizarTerceiroPonto(sagital);
    atualizarTerceiroPonto(coronal);
    atualizarTerceiroPonto(axial);

    auto ref = [](CCorte2d* v, int n) { return v->getDesenhos()->getPontoReferencia(n); };
    auto planoCoronal = [&] { definirPlanoPorPontos(ref(sagital, 2), ref(sagital, 3), ref(axial, 1), coronal); };
    auto planoSagital = [&] { definirPlanoPorPontos(ref(coronal, 2), ref(axial, 3), ref(coronal, 3), sagital); };
    auto planoAxial = [&] { definirPlanoPorPontos(ref(sagital, 2), ref(coronal, 1), ref(sagital, 1), axial); };
    // The view being worked in keeps its own plane; its lines define the planes of the two others,
    // so only those are computed again.
    switch (tipoBase)
    {
    case TipoVista::Sagital: planoCoronal(); planoAxial(); break;
    case TipoVista::Coronal: planoAxial(); planoSagital(); break;
    case TipoVista::Axial: planoCoronal(); planoSagital(); break;
    default: break;
    }
}

// Point 2 of an overlay is the centre and point 1 lies on a line through it. Point 3 is computed
// here, perpendicular to that line and to a line taken from another view.
void CCorte2d::atualizarTerceiroPonto(CCorte2d* outra)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto || !outra || !outra->getDesenhos())
        return;
    CCorte2d* origem = nullptr;
    int n = 1;
    switch (outra->getTipoBase())
    {
    case TipoVista::Coronal: origem = conjunto->getCorteSagital(); n = 1; break;
    case TipoVista::Sagital: origem = conjunto->getCorteCoronal(); n = 1; break;
    case TipoVista::Axial: origem = conjunto->getCorteSagital(); n = 3; break;
    default: return;
    }
    if (!origem || !origem->getDesenhos())
        return;
    CVUXDesenhos* w = outra->getDesenhos();
    const double* centro = w->getPontoReferencia(2);
    const double* r1 = w->getPontoReferencia(1);
    const double* x = origem->getDesenhos()->getPontoReferencia(n);
    double u[3] = {r1[0] - centro[0], r1[1] - centro[1], r1[2] - centro[2]};
    double v[3] = {x[0] - centro[0], x[1] - centro[1], x[2] - centro[2]};
    double uv[3];
    // Only the direction counts, as definirPlanoPorPontos normalises later. Vectors (10,0,0) and
    // (0,0,10) give (0,-100,0). Parallel vectors put point 3 on the centre, and a plane that uses
    // it is then left unchanged.
    vtkMath::Cross(u, v, uv);
    // The pointer leads into the overlay's own storage, so writing to it updates the overlay
    // directly.
    double* r3 = w->getPontoReferencia(3);
    for (int i = 0; i < 3; ++i)
        r3[i] = centro[i] + uv[i];
}

void CCorte2d::definirPlanoPorPontos(const double origem[3], const double ponto1[3], const double ponto2[3],
                                     CCorte2d* alvo)
{
    if (!alvo)
        return;
    const double* a = ponto1;
    const double* b = ponto2;
    // Swapping the points reverses the cross product: (1,0,0) and (0,1,0) give (0,0,1), swapped
    // they give (0,0,-1). The cut is the same, but posicionarCamera then looks at it from the
    // other side.
    if (alvo->isEspelhado())
        std::swap(a, b);
    double u[3] = {a[0] - origem[0], a[1] - origem[1], a[2] - origem[2]};
    double v[3] = {b[0] - origem[0], b[1] - origem[1], b[2] - origem[2]};
    double normal[3];
    vtkMath::Cross(u, v, normal);
    if (vtkMath::Normalize(normal) == 0.0)
        return; // three points on a line define no plane
    // A new plane object replaces the mapper's former one, so a plane pointer taken earlier from
    // getPlano no longer follows this view.
    vtkNew<vtkPlane> plano;
    plano->SetOrigin(origem[0], origem[1], origem[2]);
    plano->SetNormal(normal);
    alvo->setPlano(plano);
    double o[3] = {origem[0], origem[1], origem[2]};
    alvo->mostrarPlanoNo3d(normal, o);
}

void CCorte2d::mostrarPlanoNo3d(const double normal[3], const double centro[3])
{
    if (!CParametros::getInstancia()->mostrarPlanos)
        return;
    // The actor is built on the first call only and joins the renderers that exist at that time;
    // later calls just move the plane.
    if (!atorPlano)
    {
        fontePlano = vtkSmartPointer<vtkPlaneSource>::New();
        fontePlano->SetOrigin(0, 0, 0);
        fontePlano->SetPoint1(100, 0, 0);
        fontePlano->SetPoint2(0, 100, 0);
        fontePlano->SetResolution(300, 400);
        vtkNew<vtkPolyDataMapper> mapperPlano;
        mapperPlano->SetInputConnection(fontePlano->GetOutputPort());
        atorPlano = vtkSmartPointer<vtkActor>::New();
        atorPlano->SetMapper(mapperPlano);
        double cor[3] = {0, 0, 0};
        // Axial is red, coronal blue and sagittal green; the colour follows the view whose plane
        // is shown.
        if (tipoBase == TipoVista::Axial)
            cor[0] = 1;
        else if (tipoBase == TipoVista::Coronal)
            cor[2] = 1;
        else if (tipoBase == TipoVista::Sagital)
            cor[1] = 1;
        vtkProperty* p = atorPlano->GetProperty();
        p->SetColor(cor);
        p->SetAmbient(0.5);
        p->SetDiffuse(0);
        p->SetSpecular(0);
        p->EdgeVisibilityOn();
        p->SetEdgeColor(cor);
        p->SetRepresentationToSurface();
        p->SetOpacity(0.20015);
        // The 3-D view draws the plane's actor, each slice view an actor of its own that follows
        // it (one mapper drawn in several windows leaves their panes black).
        if (controle && controle->volume3d() && controle->volume3d()->renderer)
            controle->volume3d()->renderer->AddActor(atorPlano);
        if (CConjuntoCortes* conjunto = conjuntoDe(controle))
            for (CCorte2d* v : {conjunto->getCorteAxial(), conjunto->getCorteSagital(), conjunto->getCorteCoronal()})
                if (v && v->getRenderizador())
                    v->getRenderizador()->AddActor(atorParaOutraJanela(atorPlano));
    }
    if (!atorPlano->GetVisibility())
        atorPlano->VisibilityOn();
    double n[3] = {normal[0], normal[1], normal[2]};
    double c[3] = {centro[0], centro[1], centro[2]};
    // SetNormal turns the source's rectangle and SetCenter moves it, so its size of 100 x 100 is
    // kept.
    fontePlano->SetNormal(n);
    fontePlano->SetCenter(c);
}

// Turns the cameras of the other two MPR views to their new planes. This view's own camera stays,
// since its plane has not changed.
void CCorte2d::alinharCameras(bool renderizarVistas)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto)
        return;
    CCorte2d* outras[2] = {nullptr, nullptr};
    if (tipoBase == TipoVista::Coronal)
    {
        outras[0] = conjunto->getCorteAxial();
        outras[1] = conjunto->getCorteSagital();
    }
    else if (tipoBase == TipoVista::Sagital)
    {
        outras[0] = conjunto->getCorteAxial();
        outras[1] = conjunto->getCorteCoronal();
    }
    else if (tipoBase == TipoVista::Axial || codigo == TipoVista::Imagem)
    {
        outras[0] = conjunto->getCorteSagital();
        outras[1] = conjunto->getCorteCoronal();
    }
    else
        return;
    for (CCorte2d* v : outras)
        if (v)
            v->posicionarCamera(renderizarVistas);
}

// Puts the camera on the plane's normal at its present distance from the focal point. At a
// distance of 300 from (0,0,0), a normal of (0,1,0) gives (0,300,0). The normal must have length
// 1, or the distance would change with each call.
void CCorte2d::posicionarCamera(bool renderizarVista)
{
    if (!renderizador || !getPlano())
        return;
    vtkCamera* camera = renderizador->GetActiveCamera();
    double f[3], p[3], n[3];
    camera->GetFocalPoint(f);
    camera->GetPosition(p);
    getPlano()->GetNormal(n);
    const double d = std::sqrt(vtkMath::Distance2BetweenPoints(p, f));
    camera->SetPosition(f[0] + n[0] * d, f[1] + n[1] * d, f[2] + n[2] * d);
    if (renderizarVista)
        renderizar();
}

void CCorte2d::moverCortesObliquo(double x, double y, double z)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto)
        return;
    double c[3];
    conjunto->getPosicaoCortes(c);
    // The mouse style takes a shift, not a target: with the cursor at (50,60,40) and the target at
    // (52,60,45) it gets (2,0,5). The planes and then the cameras are derived after it, from the
    // moved reference points.
    if (estiloMouse)
        estiloMouse->deslocarCortes(x - c[0], y - c[1], z - c[2]);
    atualizarPlanosObliquos();
    alinharCameras(true);
    if (controle->cursor3dLigado())
    {
        // Read again because the slices have moved since the first reading.
        conjunto->getPosicaoCortes(c);
        controle->posicionarCursor3d(c[0], c[1], c[2]);
    }
    // A cut of the 3-D volume that is switched on has to follow the slices, so it is made again on
    // the same axis.
    if (controle->eixoFatia() != 0)
        controle->fatiar3d(controle->eixoFatia());
}

// Angle of the line from the centre, point 2, to point 1, measured in the two axes that the view
// shows.
double CCorte2d::getAnguloReferencia()
{
    if (!desenhos)
        return 0.0;
    const double* r1 = desenhos->getPontoReferencia(1);
    const double* r0 = desenhos->getPontoReferencia(2);
    double g;
    if (tipoBase == TipoVista::Sagital)
        g = calcularAnguloGraus(r1[2], r1[1], r0[2], r0[1]) + 90.0;
    else if (tipoBase == TipoVista::Coronal)
        g = calcularAnguloGraus(r1[0], r1[2], r0[0], r0[2]);
    else
        g = 360.0 - calcularAnguloGraus(r1[0], r1[1], r0[0], r0[1]);
    // Brings the result down to at most 180: an axial helper angle of 30 gives 330 and then -30,
    // and an angle of 0 gives 360 and then 0.
    if (g > 180.0)
        g -= 360.0;
    return g;
}

// Copies the values and not the object, so the destination does not follow later moves of the
// slice. invertido turns the normal round, which selects the opposite side when the plane is used
// for clipping.
void CCorte2d::copiarPlano(vtkPlane* destino, bool invertido)
{
    vtkPlane* plano = getPlano();
    if (!plano || !destino)
        return;
    double n[3];
    plano->GetNormal(n);
    if (invertido)
        for (double& v : n)
            v = -v;
    destino->SetOrigin(plano->GetOrigin());
    destino->SetNormal(n);
}

// Straightens a tilted slice without moving its origin, so it still passes through the same point.
void CCorte2d::reiniciarNormal()
{
    if (!mapper || tipoBase < TipoVista::Coronal || tipoBase > TipoVista::Axial)
        return;
    double n[3];
    normalPadrao(tipoBase, n);
    mapper->GetSlicePlane()->SetNormal(n);
    setPlano(mapper->GetSlicePlane());
}

void CCorte2d::recortarPorCaixa(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax)
{
    if (!mapper)
        return;
    // VTK keeps the side that a clipping plane's normal points to, so all six normals point into
    // the box: a minimum x of 10 with normal (1,0,0) keeps x from 10 upwards. One corner serves
    // three planes, as it lies on all of them.
    auto plano = [](double x, double y, double z, double nx, double ny, double nz) {
        vtkSmartPointer<vtkPlane> p = vtkSmartPointer<vtkPlane>::New();
        p->SetOrigin(x, y, z);
        p->SetNormal(nx, ny, nz);
        return p;
    };
    auto zMin = plano(xmin, ymin, zmin, 0, 0, 1);
    auto yMin = plano(xmin, ymin, zmin, 0, 1, 0);
    auto xMin = plano(xmin, ymin, zmin, 1, 0, 0);
    auto zMax = plano(xmax, ymax, zmax, 0, 0, -1);
    auto yMax = plano(xmax, ymax, zmax, 0, -1, 0);
    auto xMax = plano(xmax, ymax, zmax, -1, 0, 0);

    mapper->RemoveAllClippingPlanes();
    // Each MPR view leaves out the pair of planes on its own axis. Otherwise its slice would
    // vanish as soon as it was moved outside the box on that axis. Views of another type get all
    // six planes.
    if (tipoBase != TipoVista::Axial)
    {
        mapper->AddClippingPlane(zMin);
        mapper->AddClippingPlane(zMax);
    }
    if (tipoBase != TipoVista::Coronal)
    {
        mapper->AddClippingPlane(yMin);
        mapper->AddClippingPlane(yMax);
    }
    if (tipoBase != TipoVista::Sagital)
    {
        mapper->AddClippingPlane(xMin);
        mapper->AddClippingPlane(xMax);
    }
    if (vtkVolumeMapper* m3d = controle ? controle->mapperVolume() : nullptr)
    {
        m3d->RemoveAllClippingPlanes();
        // The 3-D volume is cut on all sides, with the same plane objects that the slice mapper
        // uses.
        for (auto& p : {zMin, yMin, xMin, zMax, yMax, xMax})
            m3d->AddClippingPlane(p);
    }
    // The box applies to the first volume; the second volume's slice and its 3-D volume are shown
    // without clipping.
    if (mapper2)
    {
        mapper2->RemoveAllClippingPlanes();
        if (vtkVolumeMapper* m2 = controle ? controle->mapperVolume2() : nullptr)
            m2->RemoveAllClippingPlanes();
    }
}

// Clears this view's first slice only; the 3-D volume's clipping planes stay as they are.
void CCorte2d::removerRecortes()
{
    if (mapper)
        mapper->RemoveAllClippingPlanes();
}
