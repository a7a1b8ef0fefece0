/*
 * Runs the 3-D volume pane on data held by the shared IControleVistas object: it builds the scene,
 * tilts, resamples and smooths the volume, aims the camera, and turns filters into VTK colour and
 * opacity functions. Image data goes from controle->imagem() through an optional tilted stage kept
 * in filtroAtual() and the image-information stage into the volume mapper. Filters arrive either
 * as records in camadas or as file names in camadasTexto; camadasTextoAtuais says which of the two
 * feeds the current vtkVolumeProperty. montarCena shows the order needed: angulation, pipeline,
 * limits, filter, camera. Filter records may be shared with the catalogue and the used list, so
 * proprios marks those this object must delete.
 */
#include "CVolume3d.h"

#include "ArquivoGravacao.h"
#include "DestinoGravacao.h"
#include "ArquivoMantido.h"
#include "ArquivoIni.h"

#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "CVUXDesenhos.h"
#include "EstiloMouseBase.h"
#include "FabricaEstilos.h"
#include "FazDesenho.h"
#include "IControleVistas.h"
#include "LimitesVolume.h"
#include "FuncoesTransferenciaPadrao.h"
#include "app/CParametros.h"
#include "scene/CAtor.h"
#include "scene/CListaAtores.h"
#include "scene/vtkPath2.h"
#include "persistence/CFiltro3d.h"
#include "persistence/CFiltro3dPST.h"
#include "platform/MapperVolumePlataforma.h"
#include "platform/ResolvedorCaminho.h"
#include "ModoAbertura.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vtkActor2D.h>
#include <vtkAnnotatedCubeActor.h>
#include <vtkNew.h>
#include <vtkProperty.h>
#include <vtkCamera.h>
#include <vtkBMPWriter.h>
#include <vtkCellArray.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkImageChangeInformation.h>
#include <vtkDiscretizableColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageMapper.h>
#include <vtkImageResample.h>
#include <vtkImageReslice.h>
#include <vtkImageResize.h>
#include <vtkLight.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPNGReader.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>
#include <vtkVolume.h>
#include <vtkVolumeMapper.h>
#include <vtkVolumePicker.h>
#include <vtkVolumeProperty.h>
#include <vtkWindowToImageFilter.h>

namespace
{
// The file name a preset record holds (its first field, up to its terminating zero).
QString nomeArquivoFiltro(const CFiltro3d* filtro)
{
    if (!filtro)
        return QString();
    // A field with no zero in it gives -1 here, and the whole field is then the name.
    const int fim = filtro->nome.indexOf('\0');
    return QString::fromLatin1(fim < 0 ? filtro->nome : filtro->nome.left(fim));
}

// Lower-cased file name after the last '/'.
QString nomeSemPasta(const QString& caminho)
{
    // Lower case makes later comparisons ignore case. Without a '/', lastIndexOf gives -1 and
    // mid(0) keeps the whole text; "filtros/Osso.FLT" becomes "osso.flt".
    const QString n = caminho.toLower();
    return n.mid(n.lastIndexOf('/') + 1);
}

// A new record with the settings of `origem` and empty point lists.
CFiltro3d* copiarConfiguracao(const CFiltro3d* origem)
{
    // The caller owns the new record. Points stay out because the merging code appends those of
    // every layer afterwards, the first one included; copying them here would double them.
    auto* r = new CFiltro3d();
    r->nome = origem->nome;
    r->interpolationType = origem->interpolationType;
    r->shade = origem->shade;
    r->ambient = origem->ambient;
    r->diffuse = origem->diffuse;
    r->specular = origem->specular;
    r->specularPower = origem->specularPower;
    r->scalarOpacityUnitDistance = origem->scalarOpacityUnitDistance;
    r->disableGradientOpacity = origem->disableGradientOpacity;
    r->clamping = origem->clamping;
    r->colorSpace = origem->colorSpace;
    r->background0 = origem->background0;
    r->background1 = origem->background1;
    r->background2 = origem->background2;
    r->bloqueado = origem->bloqueado;
    r->versao = origem->versao;
    r->tag = origem->tag;
    r->descricao = origem->descricao;
    r->textoReservado = origem->textoReservado;
    return r;
}

// Appends new point objects, so later edits in one record do not reach the other. Points already
// in `destino` stay, which lets a merge call this once per layer.
void copiarPontos(const CFiltro3d* origem, CFiltro3d* destino, bool comGradiente)
{
    for (const CFColorPoint* p : *origem->color)
        destino->color->append(new CFColorPoint(*p));
    for (const CFPoint* p : *origem->scalarOpacity)
        destino->scalarOpacity->append(new CFPoint(*p));
    if (comGradiente)
        for (const CFPoint* p : *origem->gradientOpacity)
            destino->gradientOpacity->append(new CFPoint(*p));
}

// The colour and scalar-opacity points of a preset as loaded, for the shift and height.
CFiltro3d* copiarOriginal(const CFiltro3d* origem)
{
    // Gradient points are left out because shift and height change only the colour positions and
    // the scalar opacity.
    auto* r = new CFiltro3d();
    copiarPontos(origem, r, false);
    return r;
}

// Cuts a text to the bytes that fit a fixed-width field with one byte kept for the terminating
// zero: width 10 keeps at most 9 bytes. Null gives an empty field.
QByteArray cortarCampo(const char* texto, int largura)
{
    return QByteArray(texto ? texto : "").left(largura - 1);
}
}

QString CVolume3d::filtroOuEmbutido(const QString& caminho)
{
    // The resolved path serves only for the existence test; the path is returned as it came, and
    // the loading code resolves it again.
    if (!caminho.isEmpty() && QFileInfo::exists(ResolvedorCaminho::resolver(caminho)))
        return caminho;
    return CFiltro3d::caminhoEmbutido();
}

// The controller is taken once here and can be null, which is why the methods below test it before
// use.
CVolume3d::CVolume3d()
{
    controle = IControleVistas::controleAtual();
    renderer = vtkSmartPointer<vtkRenderer>::New();
    // Depth peeling sorts translucent surfaces pixel by pixel. An occlusion ratio of 0 asks for an
    // exact result, so the peel limit is what bounds the cost; the volume option lets the volume
    // blend in depth with translucent geometry.
    renderer->SetUseDepthPeeling(1);
    renderer->SetOcclusionRatio(0.0);
    renderer->SetMaximumNumberOfPeels(17);
    renderer->SetUseDepthPeelingForVolumes(true);
    nomeFiltro = new QString();
    pontosRecorte = vtkSmartPointer<vtkPoints>::New();
}

// Deletes the layers listed in proprios and not those of camadas, since camadas can also point to
// presets owned by the catalogue or the used list. VTK objects held by raw pointer are released
// with Delete, which drops one reference.
CVolume3d::~CVolume3d()
{
    qDeleteAll(proprios);
    proprios.clear();
    delete filtroOriginal;
    delete nomeFiltro;
    if (sobreposicao)
        sobreposicao->Delete();
    if (desenhosCorte)
        desenhosCorte->Delete();
    delete corte2d;
    for (vtkImageData* i : historicoRecortes)
        i->Delete();
    historicoRecortes.clear();
}

void CVolume3d::renderizar()
{
    if (janela)
        janela->Render();
}

// ---------------------------------------------------------------------------------------
// Scene

namespace {

// The axis along which a volume is thin (0 x, 1 y, 2 z), or -1: one slice, one row or one column
// thick, or a slab at most a tenth as thick as its other two sides. Seen edge-on it is a line
// or nothing.
int eixoFino(vtkImageData* imagem)
{
    if (!imagem)
        return -1;
    const int* dim = imagem->GetDimensions();
    const double* esp = imagem->GetSpacing();
    // Sides are lengths in world units, voxel count times spacing; fabs covers a negative spacing.
    double lado[3];
    for (int i = 0; i < 3; ++i)
        lado[i] = dim[i] * std::fabs(esp[i]);
    int fino = -1;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // The other two sides need more than one voxel, so a single row of 1 x 1 x 50 voxels does
        // not count as thin by this test.
        const bool umVoxel = dim[i] == 1 && std::min(dim[j], dim[k]) > 1;
        // Sides of 200, 200 and 15 make z thin, as 15 * 10 = 150 is not above 200; with 25 the
        // product is 250 and the result is -1. If two axes qualify, the shorter one wins.
        if ((umVoxel || lado[i] * 10 <= std::min(lado[j], lado[k])) && (fino < 0 || lado[i] < lado[fino]))
            fino = i;
    }
    return fino;
}

// The standard view a study's 3-D pane opens with: the front ('A'), unless the volume is thin;
// then the view that faces it: from below along z ('I', as the axial slices), from the front
// along y, from the right along x ('R', as the sagittal slices).
char vistaInicial(vtkImageData* imagem)
{
    const int fino = eixoFino(imagem);
    return fino == 2 ? 'I' : fino == 0 ? 'R' : 'A';
}

} // namespace

void CVolume3d::montarCena(int percentual, double desvio)
{
    if (!controle)
        return;
    // The angles stay zero for a volume that is already tilted, so it is not tilted a second time.
    // Otherwise the angles of the first oblique go first, and the project's own angles are the
    // fallback.
    double ang[3] = {0, 0, 0};
    if (!controle->volumeJaAngulado())
    {
        if (!controle->angulosPrimeiroObliquo(ang))
        {
            const double* p = controle->angulosProjeto();
            ang[0] = p[0];
            ang[1] = p[1];
            ang[2] = p[2];
        }
    }
    aplicarAngulacao(ang[0], ang[1], ang[2], false, false);
    // Must follow the angulation, because reconstruirVolume takes the tilted output as its source
    // once volumeAngulado is set.
    reconstruirVolume(percentual, desvio);
    // The limits are stored before the filter and the camera are set: construirPropriedade tests
    // them before it renders, and ajustarEscalaParalela derives the visible height from them.
    if (vtkVolume* volume = controle->volume())
    {
        double b[6];
        volume->GetBounds(b);
        for (int i = 0; i < 6; ++i)
            controle->limites()[i] = b[i];
    }

    // Default filter of the study.
    CParametros* parametros = CParametros::getInstancia();
    const QString s = controle->aparelho();
    auto existe = [](const QString& c) { return QFileInfo::exists(ResolvedorCaminho::resolver(c)); };
    // The candidates go from the device's own filter to a general one, and each is tried only if
    // the one before does not exist. The first catalogue entry is the last choice before the
    // built-in filter.
    QString caminho = parametros->caminhoDados("filtros/", "Padrao-" + s + ".flt");
    if (!existe(caminho))
        caminho = parametros->caminhoDados("filtros/default/", s + ".f3d");
    if (!existe(caminho))
        caminho = parametros->caminhoDados("filtros/default/", s + ".flt");
    if (!existe(caminho))
        caminho = parametros->caminhoDados("filtros/", "FLT016.flt");
    if (!existe(caminho))
    {
        CFiltro3dPST* catalogo = controle->catalogoFiltros3d();
        if (catalogo && !catalogo->filtros.isEmpty())
            caminho = nomeArquivoFiltro(catalogo->filtros.first());
    }
    // Without downloaded filters the study opens with the bone filter built into the program.
    caminho = filtroOuEmbutido(caminho);
    carregarFiltro(QFile::encodeName(caminho).constData());
    // Must follow the load, which resets escalaFaixa to scale 1 and offset 0 and would undo the
    // adjustment.
    ajustarFiltroAosValores();
    delete nomeFiltro;
    nomeFiltro = new QString(caminho.mid(caminho.lastIndexOf('/') + 1));

    if (vtkVolume* volume = controle->volume())
        renderer->AddViewProp(volume);
    renderer->ResetCamera();
    // Aims without rendering, so that the first picture is not drawn in the middle of the set-up.
    posicionarCamera(vistaInicial(controle->imagem()), false);
    aplicarRecorte(0);
}

void CVolume3d::criarSobreposicao()
{
    // This object holds its own reference to the overlay, so the old one is released before the
    // pointer is replaced; the destructor releases the last.
    if (sobreposicao)
        sobreposicao->Delete();
    sobreposicao = FazDesenho::New();
    sobreposicao->setRenderizador(renderer);
    // The local actor outlives this scope because the renderer keeps a reference to it.
    vtkNew<vtkContextActor> ator;
    ator->GetScene()->AddItem(sobreposicao);
    renderer->AddActor(ator);
}

void CVolume3d::configurarFundo()
{
    // The gradient runs from the first colour at the bottom to the second at the top. setCorFundo
    // changes only the first, so the blue at the top remains under a filter's background.
    renderer->GradientBackgroundOn();
    renderer->SetBackground(0, 0, 0);
    renderer->SetBackground2(0.2, 0.3, 0.5);
    if (!janela)
        return;
    // Takes out the window's first renderer so that this pane's own takes its place. If the first
    // is already this one, the smart pointer keeps it alive between removal and addition.
    if (vtkRenderer* primeiro = janela->GetRenderers()->GetFirstRenderer())
        janela->RemoveRenderer(primeiro);
    janela->AddRenderer(renderer);
}

void CVolume3d::setCorFundo(double r, double g, double b)
{
    // Channels come as 0 to 255 and VTK wants 0 to 1: 51 becomes 0.2.
    renderer->SetBackground(r / 255.0, g / 255.0, b / 255.0);
}

void CVolume3d::alternarCuboOrientacao()
{
    vtkRenderWindowInteractor* interator = janela ? janela->GetInteractor() : nullptr;
    // The first call builds the cube and shows it; later calls switch it on and off. Face letters
    // depend on the language at the time of building and do not follow a later change.
    if (!marcadorOrientacao) {
        const bool pt = CParametros::getInstancia()->idioma == QLatin1String("pt-br");
        vtkNew<vtkAnnotatedCubeActor> cubo;
        cubo->SetXPlusFaceText(pt ? "D" : "R");
        cubo->SetXMinusFaceText(pt ? "E" : "L");
        // The study's +y is anterior and +z inferior (the 'A' and 'I' cameras look from there).
        cubo->SetYPlusFaceText("A");
        cubo->SetYMinusFaceText("P");
        cubo->SetZPlusFaceText(pt ? "I" : "B");
        cubo->SetZMinusFaceText(pt ? "S" : "T");
        cubo->SetXFaceTextRotation(180);
        cubo->SetYFaceTextRotation(180);
        cubo->SetZFaceTextRotation(-90);
        cubo->GetTextEdgesProperty()->SetColor(1, 1, 0);
        cubo->GetCubeProperty()->SetColor(0, 0, 1);
        marcadorOrientacao = vtkSmartPointer<vtkOrientationMarkerWidget>::New();
        marcadorOrientacao->SetOrientationMarker(cubo);
        marcadorOrientacao->SetViewport(0.0, 0.0, 0.2, 0.2);
        // Without an interactor the widget is kept but stays off. A later call finds it, attaches
        // the interactor and then switches it on through the toggle at the end.
        if (!interator)
            return;
        marcadorOrientacao->SetInteractor(interator);
        if (renderer)
            marcadorOrientacao->SetCurrentRenderer(renderer);
        marcadorOrientacao->SetEnabled(1);
        marcadorOrientacao->InteractiveOff();
        return;
    }
    if (!marcadorOrientacao->GetInteractor()) {
        if (!interator)
            return;
        marcadorOrientacao->SetInteractor(interator);
        if (renderer)
            marcadorOrientacao->SetCurrentRenderer(renderer);
    }
    marcadorOrientacao->SetEnabled(!marcadorOrientacao->GetEnabled());
}

void CVolume3d::ligarLogomarca()
{
    if (!controle)
        return;
    // The picture is registered with the controller under the name "logo", so from the second call
    // on it is found here and only its visibility changes.
    const int indice = controle->procurarElemento(QStringLiteral("logo"));
    if (indice >= 0)
    {
        controle->alternarVisibilidade(indice);
        return;
    }
    const QString arquivo = CParametros::getInstancia()->pastaBase + "/logo3d.png";
    if (!QFileInfo::exists(arquivo))
        return; // no logo picture: nothing to show
    vtkNew<vtkPNGReader> leitor;
    leitor->SetFileName(QFile::encodeName(arquivo).constData());
    leitor->Update();
    double limites[6];
    leitor->GetOutput()->GetBounds(limites);
    // Bounds give the position of the last pixel, one less than the pixel count at unit spacing. A
    // picture one pixel wide or high therefore gives 0 and is refused below, which also keeps the
    // divisions valid.
    const double w = limites[1];
    const double h = limites[3];
    if (w <= 0 || h <= 0)
        return;
    vtkNew<vtkImageResize> redimensionar;
    redimensionar->SetInputConnection(leitor->GetOutputPort());
    // The shorter side becomes 50 pixels and the other keeps the proportion: 399 by 199 gives 399
    // / 199 * 50 = 100.25, cut to 100 by 50.
    if (w < h)
        redimensionar->SetOutputDimensions(50, static_cast<int>(h / w * 50), 1);
    else
        redimensionar->SetOutputDimensions(static_cast<int>(w / h * 50), 50, 1);
    redimensionar->Update();
    vtkNew<vtkImageMapper> mapper;
    mapper->SetInputConnection(redimensionar->GetOutputPort());
    // A window of 255 centred on 127.5 covers 0 to 255, so the pixel values are shown unchanged.
    mapper->SetColorWindow(255);
    mapper->SetColorLevel(127.5);
    vtkNew<vtkActor2D> ator;
    ator->SetMapper(mapper);
    ator->GetProperty()->SetOpacity(0.85);
    ator->SetDisplayPosition(0, 0);
    renderer->AddActor(ator);
    controle->adicionarVolume(ator, QStringLiteral("logo"));
}

void CVolume3d::aplicarRecorte(int ligado)
{
    if (controle)
        controle->aplicarRecorte(ligado);
}

// ---------------------------------------------------------------------------------------
// Angulation and resampling

void CVolume3d::aplicarAngulacao(double a, double b, double c, bool atualizarCortes, bool moverPontos)
{
    // The angles are degrees about Y (a), X (b) and Z (c). The volume is resampled from the
    // original image, so a new tilt replaces the previous one and does not add to it.
    if (!controle)
        return;
    // Must come first: it uses the old angles, still stored, to turn the marked points back before
    // it overwrites them with the new ones.
    registrarAngulos(a, b, c, moverPontos);
    CConjuntoCortes* conjunto = controle->conjuntoCortes();
    if (conjunto)
        controle->setAngulosObliquo(conjunto->indiceObliquoAtual, a, b, c);

    // Zero angles skip the resampling and drop the transform. Whoever undoes a tilt must therefore
    // put an untilted stage in filtroAtual beforehand, as desfazerAngulacao does.
    if (a != 0.0 || b != 0.0 || c != 0.0)
    {
        double centro[3] = {0, 0, 0};
        // A setting of "N" turns the volume about the point where the slices cross; another value
        // turns it about the image centre. With "N" and no slice set the pivot stays at the
        // origin.
        if (CParametros::getInstancia()->lerValor(QStringLiteral("angularNoCentro")) != QLatin1String("N"))
        {
            if (vtkImageData* imagem = controle->imagem())
                imagem->GetCenter(centro);
        }
        else if (conjunto)
            conjunto->getPosicaoCortes(centro);
        transformacaoAngulacao = vtkSmartPointer<vtkTransform>::New();
        // VTK puts each new operation in front of the earlier ones, so a point meets them in
        // reverse: to the origin, Z, X, Y, and back to the pivot. transformarPontosPorAngulos
        // relies on this order.
        transformacaoAngulacao->Translate(centro);
        transformacaoAngulacao->RotateY(a);
        transformacaoAngulacao->RotateX(b);
        transformacaoAngulacao->RotateZ(c);
        transformacaoAngulacao->Translate(-centro[0], -centro[1], -centro[2]);
        reamostrarVolume(transformacaoAngulacao);
        // A reslice transform leads from output positions to input positions. Points marked on the
        // input must take the inverse to stay on the same tissue, hence paraFrente is false.
        if (moverPontos)
            transformarPontosPorAngulos(centro, a, b, c, false);
    }
    else
        transformacaoAngulacao = nullptr;

    // Hands the slices the new stage's output, since they would otherwise go on showing the image
    // of the previous stage.
    if (atualizarCortes && controle->volumeAngulado() && conjunto && controle->filtroAtual())
    {
        vtkImageData* saida = vtkImageData::SafeDownCast(controle->filtroAtual()->GetOutputDataObject(0));
        for (CCorte2d* v : {conjunto->getCorteAxial(), conjunto->getCorteSagital(), conjunto->getCorteCoronal()})
            if (v)
                v->setImagem(saida);
    }
}

void CVolume3d::registrarAngulos(double a, double b, double c, bool moverPontos)
{
    if (!controle)
        return;
    double* angulos = controle->angulosProjeto();
    // Turns the points from the present tilt back to the untilted volume, so that the next tilt
    // starts from there. This must happen before the angles below are overwritten.
    if (moverPontos && controle->filtroAtual())
    {
        double centro[3] = {0, 0, 0};
        if (vtkImageData* saida = vtkImageData::SafeDownCast(controle->filtroAtual()->GetOutputDataObject(0)))
            saida->GetCenter(centro);
        transformarPontosPorAngulos(centro, angulos[0], angulos[1], angulos[2], true);
    }
    angulos[0] = a;
    angulos[1] = b;
    angulos[2] = c;
}

void CVolume3d::reamostrarVolume(vtkTransform* t)
{
    if (!controle || !controle->imagem())
        return;
    vtkSmartPointer<vtkImageResample> estagio = vtkSmartPointer<vtkImageResample>::New();
    // Storing the stage in the controller keeps it alive after this method and makes it the source
    // for the slices and for reconstruirVolume.
    controle->filtroAtual() = estagio;
    vtkCommand* observador = controle->observadorProgresso();
    if (observador)
    {
        estagio->AddObserver(vtkCommand::ProgressEvent, observador);
        estagio->AddObserver(vtkCommand::StartEvent, observador);
        estagio->AddObserver(vtkCommand::EndEvent, observador);
        // The observer listens to the resample stage and not to the reslice that precedes it, so
        // it is also called by hand before and after the work.
        observador->Execute(estagio, 88, nullptr);
    }
    vtkNew<vtkImageReslice> reslice;
    reslice->SetInputData(controle->imagem());
    reslice->SetInterpolationModeToLinear();
    reslice->SetResliceTransform(t);
    // Corners of the output box that fall outside the turned volume get -1500, below the -1000 of
    // air on the CT scale, so they do not look like tissue.
    reslice->SetBackgroundLevel(-1500);
    reslice->Update();
    // Passing the finished image instead of a port cuts the link to the reslice filter, which can
    // then be freed at the end of this method.
    estagio->SetInputData(reslice->GetOutput());
    estagio->Update();
    // From here on reconstruirVolume and the slice update read filtroAtual instead of the original
    // image.
    controle->volumeAngulado() = true;
    if (observador)
        observador->Execute(estagio, 99, nullptr);
    if (vtkVolumeMapper* mapper = controle->mapperVolume())
        mapper->SetInputConnection(estagio->GetOutputPort());
}

void CVolume3d::transformarPontosPorAngulos(const double centro[3], double a, double b, double c, bool paraFrente)
{
    // One rotation about one axis through `centro`, applied at once to the marked points and,
    // where they take part, the curves.
    auto passo = [&](char eixo, double angulo) {
        vtkNew<vtkTransform> t;
        t->Translate(centro[0], centro[1], centro[2]);
        if (eixo == 'X')
            t->RotateX(angulo);
        else if (eixo == 'Y')
            t->RotateY(angulo);
        else
            t->RotateZ(angulo);
        t->Translate(-centro[0], -centro[1], -centro[2]);
        transformarPontos(t);
    };
    // Forward repeats the order in which the volume transform meets a point: Z, X, Y. Backward
    // runs the reverse order with negated angles, which is its exact inverse; changing one list
    // without the other would make the points drift at each new tilt.
    if (paraFrente)
    {
        passo('Z', c);
        passo('X', b);
        passo('Y', a);
    }
    else
    {
        passo('Y', -a);
        passo('X', -b);
        passo('Z', -c);
    }
}

void CVolume3d::transformarPontos(vtkTransform* t)
{
    if (!controle)
        return;
    const int n = controle->qtdPontosMarcados();
    if (n > 0)
    {
        vtkNew<vtkPoints> pontos;
        vtkNew<vtkCellArray> vertices;
        for (int i = 0; i < n; ++i)
        {
            const double* p = controle->pontoMarcado1(i);
            // A missing point goes in as the origin so that index i in the output still belongs to
            // point i; the write-back loop skips it.
            const vtkIdType id = pontos->InsertNextPoint(p ? p : std::array<double, 3>{0, 0, 0}.data());
            vertices->InsertNextCell(1, &id);
        }
        vtkNew<vtkPolyData> dados;
        dados->SetPoints(pontos);
        dados->SetVerts(vertices);
        vtkNew<vtkTransformFilter> filtro;
        filtro->SetTransform(t);
        filtro->SetInputData(dados);
        filtro->Update();
        vtkPoints* saida = filtro->GetOutput()->GetPoints();
        for (int i = 0; i < n; ++i)
        {
            double* p1 = controle->pontoMarcado1(i);
            if (!p1)
                continue;
            saida->GetPoint(i, p1);
            // Type 6 carries a second position, which receives the same moved coordinates as the
            // first.
            if (controle->tipoPontoMarcado(i) == 6)
                if (double* p2 = controle->pontoMarcado2(i))
                    saida->GetPoint(i, p2);
        }
    }
    // Curves follow the same transform, but only for angulation types 0 and 1. They are moved even
    // when no points are marked.
    const int tipo = controle->tipoAngulacao();
    if (tipo == 0 || tipo == 1)
        controle->transformarCurvas(t);
}

void CVolume3d::concluirAngulacao()
{
    // Applies the angles left in angulosPendentes together with the slice update and the point
    // movement, then reports the progress as complete.
    aplicarAngulacao(angulosPendentes[0], angulosPendentes[1], angulosPendentes[2], true, true);
    if (controle)
        controle->setProgresso(100);
}

void CVolume3d::desfazerAngulacao()
{
    if (!controle || !controle->filtroAtual())
        return;
    // An untilted stage takes the place of the tilted one first, because the zero-angle call below
    // does not resample and just passes this stage's output to the slices.
    vtkSmartPointer<vtkImageResample> estagio = vtkSmartPointer<vtkImageResample>::New();
    estagio->SetInputData(controle->imagem());
    estagio->Update();
    controle->filtroAtual() = estagio;
    if (vtkVolumeMapper* mapper = controle->mapperVolume())
        mapper->SetInputConnection(estagio->GetOutputPort());
    // The old angles are still recorded at this point, so the call turns the marked points back
    // before it stores the zeros.
    aplicarAngulacao(0, 0, 0, true, true);
    if (CConjuntoCortes* conjunto = controle->conjuntoCortes())
        conjunto->reiniciarLinhasReferencia();
}

void CVolume3d::reconstruirVolume(int percentual, double desvio)
{
    if (!controle)
        return;
    // The source is chosen in order: the tilted output, then the current multi-volume level, then
    // the study image. The image also steps in when one of the first two gives null.
    vtkImageData* fonte = nullptr;
    if (controle->volumeAngulado() && controle->filtroAtual())
    {
        controle->filtroAtual()->Update();
        fonte = vtkImageData::SafeDownCast(controle->filtroAtual()->GetOutputDataObject(0));
    }
    else if (controle->nivelMultiVolume() != 0)
        fonte = controle->imagemNivelMultiVolume(controle->nivelMultiVolume());
    if (!fonte)
        fonte = controle->imagem();
    vtkImageChangeInformation* informacao = controle->mudancaInformacao();
    vtkVolumeMapper* mapper = controle->mapperVolume();
    if (!fonte || !informacao || !mapper)
        return;
    informacao->SetInputData(fonte);
    informacao->Update();

    // With neither scaling nor smoothing the source goes straight to the mapper. The platform
    // mapper takes the pipeline port through its own ligarEntrada, another mapper the finished
    // image.
    if (percentual == 0 && desvio == 0.0)
    {
        if (auto* plataforma = MapperVolumePlataforma::SafeDownCast(mapper))
            plataforma->ligarEntrada(informacao->GetOutputPort());
        else
            mapper->SetInputData(informacao->GetOutput());
        if (vtkVolume* volume = controle->volume())
            volume->SetMapper(mapper);
        return;
    }

    vtkNew<vtkImageResample> reamostragem;
    // percentual is a size in percent per axis: 50 gives a factor of 0.5 on all three, which
    // leaves about one eighth of the voxels. Zero means no resampling.
    if (percentual != 0)
    {
        reamostragem->SetInputConnection(informacao->GetOutputPort());
        for (int eixo = 0; eixo < 3; ++eixo)
            reamostragem->SetAxisMagnificationFactor(eixo, percentual / 100.0);
        reamostragem->Update();
    }
    if (desvio != 0.0)
    {
        vtkSmartPointer<vtkImageGaussianSmooth> suavizar = vtkSmartPointer<vtkImageGaussianSmooth>::New();
        // Smoothing comes after the resampling and counts its deviation in voxels of the resampled
        // grid: at 50 percent, a deviation of 1 spans two original voxels. The radius factor ends
        // the kernel at three deviations.
        suavizar->SetInputData(percentual != 0 ? reamostragem->GetOutput() : informacao->GetOutput());
        suavizar->SetRadiusFactors(3, 3, 3);
        suavizar->SetStandardDeviations(desvio, desvio, desvio);
        suavizar->Update();
        mapper->SetInputConnection(suavizar->GetOutputPort());
        if (!imagemExibida)
            imagemExibida = vtkSmartPointer<vtkImageData>::New();
        if (!imagemProcessada)
            imagemProcessada = vtkSmartPointer<vtkImageData>::New();
        // Deep copies hold the smoothed values apart from the pipeline, so a later run of the
        // filters does not change them.
        imagemExibida->DeepCopy(suavizar->GetOutput());
        imagemProcessada->DeepCopy(suavizar->GetOutput());
    }
    else
    {
        // percentual cannot be zero here, since the case with both values zero has already
        // returned.
        mapper->SetInputConnection(reamostragem->GetOutputPort());
        if (imagemProcessada)
            imagemProcessada->DeepCopy(reamostragem->GetOutput());
    }
    if (vtkVolume* volume = controle->volume())
        volume->SetMapper(mapper);
}

// ---------------------------------------------------------------------------------------
// Camera

void CVolume3d::posicionarCamera(char letra, bool renderizarVista)
{
    if (!controle || !controle->volume())
        return;
    // The centre is copied because GetCenter returns a pointer to storage inside the volume.
    double c[3];
    const double* centroVolume = controle->volume()->GetCenter();
    c[0] = centroVolume[0];
    c[1] = centroVolume[1];
    c[2] = centroVolume[2];
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetFocalPoint(c);
    // The distance serves to fix the direction: ResetCamera below keeps that direction and sets
    // its own distance. For a centre of (100, 100, 50), 'A' first stands at (100, 3100, 50).
    const double d = 3000.0;
    switch (letra)
    {
    // The study's +z points to the feet, so an up vector of -z shows the head at the top in the
    // four side views.
    case 'A': camera->SetPosition(c[0], c[1] + d, c[2]); camera->SetViewUp(0, 0, -1); break;
    case 'P': camera->SetPosition(c[0], c[1] - d, c[2]); camera->SetViewUp(0, 0, -1); break;
    case 'L': camera->SetPosition(c[0] + d, c[1], c[2]); camera->SetViewUp(0, 0, -1); break;
    case 'R': camera->SetPosition(c[0] - d, c[1], c[2]); camera->SetViewUp(0, 0, -1); break;
    case 'I':
        // The half turn makes +y the up direction here, whereas 'S' keeps -y.
        camera->SetPosition(c[0], c[1], c[2] + d);
        camera->SetViewUp(0, -1, 0);
        camera->Roll(180);
        break;
    case 'S': camera->SetPosition(c[0], c[1], c[2] - d); camera->SetViewUp(0, -1, 0); break;
    // Another letter keeps the camera's position and only aims it at the volume's centre.
    default: break;
    }
    camera->ComputeViewPlaneNormal();
    camera->OrthogonalizeViewUp();
    camera->ParallelProjectionOn();
    // The lights are moved by hand because the camera was moved by code and not through an
    // interactor style.
    renderer->UpdateLightsGeometryToFollowCamera();
    renderer->ResetCamera();
    // Must follow ResetCamera, which sets a parallel scale of its own and would overwrite this
    // one. In Modelo mode the scale of ResetCamera stays.
    if (controle->modoAbertura() != ModoAbertura::Modelo)
        ajustarEscalaParalela();
    if (renderizarVista)
        renderizar();
}

void CVolume3d::ajustarEscalaParalela()
{
    if (!controle)
        return;
    const double* b = controle->limites();
    // The parallel scale is half the visible height. With z limits of 0 to 180 it is 90, so the
    // volume's height fills the pane.
    double escala = b[5] * 0.5;
    // A volume whose top lies at 0 (one slice, or one row, at the origin), or thin along an
    // axis (one voxel thick, drawn as a plate one voxel step thick, or a thin slab): half its
    // largest side. A scale of 0 shows nothing, and the volume's ray caster cannot draw
    // through it.
    vtkImageData* imagem = controle->imagem();
    const int* dim = imagem ? imagem->GetDimensions() : nullptr;
    // The negated test also catches NaN. A slab of 200 x 200 x 15 would get 7.5 from its top and
    // show a narrow strip; with its largest side it gets 100.
    if (!(escala > 0) || (dim && std::min({dim[0], dim[1], dim[2]}) == 1) || eixoFino(imagem) >= 0)
        escala = 0.5 * std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
    // If no usable number comes out, the camera keeps the scale it had.
    if (escala > 0 && std::isfinite(escala))
        renderer->GetActiveCamera()->SetParallelScale(escala);
}

void CVolume3d::zoom(double fator)
{
    // In parallel projection this divides the scale: 90 with a factor of 1.5 becomes 60. Nothing
    // is rendered here.
    renderer->GetActiveCamera()->Zoom(fator);
}

void CVolume3d::copiarCameraCorte(CCorte2d* corte)
{
    if (!corte || !corte->getRenderizador())
        return;
    vtkCamera* origem = corte->getRenderizador()->GetActiveCamera();
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetPosition(origem->GetPosition());
    camera->SetFocalPoint(origem->GetFocalPoint());
    camera->SetViewUp(origem->GetViewUp());
    // The roll goes last because it turns the up vector about the line of sight that the earlier
    // calls define. The parallel scale is not copied.
    camera->SetRoll(origem->GetRoll());
}

void CVolume3d::posicionarEndoscopia(double posicao)
{
    // The position is remembered even if no view can be computed below.
    posicaoEndoscopia = posicao;
    if (!controle)
        return;
    double p[3] = {0, 0, 0};
    double d[3] = {1, 1, 1};
    CListaAtores* lista = controle->listaAtores();
    CConjuntoCortes* conjunto = controle->conjuntoCortes();
    // With nothing selected the camera stands where the slices cross and keeps the fixed diagonal
    // direction in `d`.
    if (!lista || !lista->selecao || lista->selecao->isEmpty()) {
        if (conjunto)
            conjunto->getPosicaoCortes(p);
    } else {
        // Only the first selected actor counts, and it must have a curve; otherwise the camera
        // stays where it is.
        const int indice = lista->selecao->first();
        if (indice < 0 || indice >= lista->size() || !lista->at(indice)->curva)
            return;
        vtkNew<vtkPolyData> linha;
        if (!lista->gerarCurvaAmostrada(lista->at(indice), linha, 217, -1.0, false))
            return;
        vtkNew<vtkPath2> caminho;
        caminho->SetInput(linha);
        caminho->Build(0);
        caminho->FitPlane();
        double q[3];
        caminho->GetPointAt(posicao, p);
        // The direction comes from a second point 0.25 further along the path.
        caminho->GetPointAt(posicao + 0.25, q);
        const double n = std::max({std::fabs(p[0] - q[0]), std::fabs(p[1] - q[1]), std::fabs(p[2] - q[2])});
        // At the end of the curve the next point is the same one: no direction to look in.
        if (n == 0.0)
            return;
        // Dividing by the largest difference gives the longest component a length of 1. For p =
        // (0, 0, 0) and q = (0, 0.2, 0.1), n is 0.2 and d is (0, -1, -0.5); the focal point
        // becomes (0, 0.1, 0.05), which looks towards q.
        for (int i = 0; i < 3; ++i)
            d[i] = (p[i] - q[i]) / n;
    }
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetPosition(p);
    camera->SetFocalPoint(p[0] - 0.1 * d[0], p[1] - 0.1 * d[1], p[2] - 0.1 * d[2]);
    // The near and far planes still belong to the old position, and would cut the picture wrongly
    // if they were not recomputed after the move.
    renderer->ResetCameraClippingRange();
    renderizar();
    // The position is also written to the controller's tool point, and the sagittal slice is
    // redrawn after it.
    if (double* a = controle->pontoFerramentaA())
        for (int i = 0; i < 3; ++i)
            a[i] = p[i];
    if (conjunto && conjunto->getCorteSagital())
        conjunto->getCorteSagital()->renderizar();
}

// ---------------------------------------------------------------------------------------
// Interactor styles

void CVolume3d::configurarEstiloVolume(vtkRenderWindowInteractor* interator)
{
    if (!interator)
        return;
    vtkNew<vtkVolumePicker> seletor;
    seletor->SetTolerance(1e-6);
    // A pick lands where the volume's opacity reaches 0.1, so fainter voxels are passed through.
    seletor->SetVolumeOpacityIsovalue(0.1);
    interator->SetPicker(seletor);
    interator->SetInteractorStyle(FabricaEstilos::criarEstiloVolume());
    // Undoes the PickableOff of ativarEstiloAtores; without it, clicks would go on passing through
    // the volume after a change of style.
    if (controle && controle->volume())
        controle->volume()->PickableOn();
}

void CVolume3d::ativarEstiloVolume()
{
    if (janela)
        configurarEstiloVolume(janela->GetInteractor());
}

void CVolume3d::ativarEstiloAtores()
{
    if (!janela || !janela->GetInteractor())
        return;
    janela->GetInteractor()->SetInteractorStyle(FabricaEstilos::criarEstiloAtores());
    // An unpickable volume lets clicks reach the actors inside or behind it.
    if (controle && controle->volume())
        controle->volume()->PickableOff();
}

// ---------------------------------------------------------------------------------------
// Used 3-D filters of the study

void CVolume3d::registrarFiltroUsado(CFiltro3d* filtro, const char* caminho, bool substituir)
{
    if (!controle || !filtro)
        return;
    QList<CFiltro3d*>& usados = controle->filtros3d();
    const QString novo = nomeSemPasta(QFile::decodeName(caminho ? caminho : ""));
    for (int i = 0; i < usados.size(); ++i)
    {
        // An entry matches when its file name contains the new one, ignoring folder and case:
        // "osso.flt" also matches "meu_osso.flt".
        if (!nomeSemPasta(nomeArquivoFiltro(usados[i])).contains(novo))
            continue;
        // With substituir the new record takes over and moves to the end of the list. Without it
        // the listed entry stays and the new record is not taken, so the caller still owns it.
        if (substituir)
        {
            // Taken off the list before liberarSeSolto, which does not look into the used list
            // itself.
            CFiltro3d* antigo = usados.takeAt(i);
            if (antigo != filtro)
                liberarSeSolto(antigo);
            usados.append(filtro);
        }
        return;
    }
    usados.append(filtro);
}

void CVolume3d::atualizarFiltrosUsados()
{
    if (!controle)
        return;
    CFiltro3dPST* catalogo = controle->catalogoFiltros3d();
    if (!catalogo)
        return;
    QList<CFiltro3d*>& usados = controle->filtros3d();
    for (int i = 0; i < usados.size(); ++i)
    {
        // Replaces a used record with the catalogue's record of the same name, so that both lists
        // point to one object.
        CFiltro3d* doCatalogo = catalogo->buscar(nomeArquivoFiltro(usados[i]));
        if (!doCatalogo || doCatalogo == usados[i])
            continue;
        CFiltro3d* antigo = usados[i];
        usados[i] = doCatalogo;
        // The same record can be listed more than once; it is released only when its last listing
        // has been replaced.
        if (!usados.contains(antigo))
            liberarSeSolto(antigo);
    }
}

void CVolume3d::liberarSeSolto(CFiltro3d* filtro)
{
    // Keeps a record that is a current layer, the stored original, owned through proprios or part
    // of the catalogue. The used list is not checked, so callers must remove the record from it
    // first.
    if (!filtro || camadas.contains(filtro) || filtro == filtroOriginal || proprios.contains(filtro))
        return;
    if (controle)
        if (CFiltro3dPST* catalogo = controle->catalogoFiltros3d())
            if (catalogo->filtros.contains(filtro))
                return;
    delete filtro;
}

// ---------------------------------------------------------------------------------------
// Transfer functions

int lerShiftFiltro()
{
    // The general shift is the fallback. The device's own .ini overrides it if Config/shift holds
    // a whole number: " 120 " gives 120, while "12.5" or a missing key leaves the general value.
    const int s = CFiltro3d::lerDeslocamento();
    IControleVistas* controle = IControleVistas::controleAtual();
    if (!controle)
        return s;
    const QString ini = ResolvedorCaminho::resolver(
        CParametros::getInstancia()->caminhoDados("filtros/", controle->aparelho() + ".ini"));
    if (!QFileInfo::exists(ini))
        return s;
    QString problema;
    const std::unique_ptr<QSettings> config = abrirIniLeitura(ini, &problema);
    // A reading problem is logged and does not stop the method; a key that cannot be read then
    // ends in the general shift.
    if (!problema.isEmpty())
        gravarLog(QStringLiteral("Scanner settings not read: ") + problema);
    bool ok = false;
    const int valor = config->value(QStringLiteral("Config/shift")).toString().trimmed().toInt(&ok);
    return ok ? valor : s;
}

void CVolume3d::trocarCamadas(const QList<CFiltro3d*>& novas, CFiltro3d* propria)
{
    // The new layers are set first, because the clean-up below keeps just those owned records that
    // are still layers. propria is null when the layers belong to someone else.
    camadas = novas;
    camadasTextoAtuais = false;
    if (propria)
        proprios.append(propria);
    // Runs backwards so that takeAt does not move entries still to be visited.
    for (int i = proprios.size() - 1; i >= 0; --i)
        if (!camadas.contains(proprios[i]))
            delete proprios.takeAt(i);
}

CFiltro3d* CVolume3d::copiarCamada(const CFiltro3d* origem)
{
    // A full copy, gradient points included, that shares nothing with the source; the caller owns
    // it.
    CFiltro3d* r = copiarConfiguracao(origem);
    copiarPontos(origem, r, true);
    return r;
}

CFiltro3d* CVolume3d::copiarReferencia(const CFiltro3d* origem)
{
    return copiarOriginal(origem);
}

void CVolume3d::trocarOriginal(CFiltro3d* original)
{
    // Takes ownership of `original`. It must be a different record from the one stored, since that
    // one is deleted first.
    delete filtroOriginal;
    filtroOriginal = original;
}

void CVolume3d::carregarFiltro(const char* nome)
{
    carregarFiltroArquivo(nome, controle ? controle->volume() : nullptr);
}

bool CVolume3d::ajustarFiltroAosValores()
{
    vtkVolume* volume = controle ? controle->volume() : nullptr;
    vtkImageData* imagem = controle ? controle->imagem() : nullptr;
    vtkVolumeProperty* propriedade = volume ? volume->GetProperty() : nullptr;
    // Works on the applied property, so a filter must already be loaded, as layers or as text.
    if (!propriedade || !imagem || !imagem->GetPointData()->GetScalars() || imagem->GetNumberOfPoints() <= 0
        || (camadas.isEmpty() && !camadasTextoAtuais))
        return false;
    double valores[2];
    imagem->GetScalarRange(valores);
    // The span of the filter in use: its colour and opacity positions as applied.
    double filtro[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const double* f : {propriedade->GetRGBTransferFunction(0)->GetRange(), propriedade->GetScalarOpacity(0)->GetRange()}) {
        filtro[0] = std::min(filtro[0], f[0]);
        filtro[1] = std::max(filtro[1], f[1]);
    }
    const double largura = filtro[1] - filtro[0];
    // The negated comparisons also refuse NaN and an image of a single value, which has no span to
    // map onto.
    if (!std::isfinite(largura) || !(largura > 0) || !std::isfinite(valores[0]) || !std::isfinite(valores[1])
        || !(valores[1] > valores[0]))
        return false;
    // A CT (by its Modality, or by values at air's density) has the densities the filter was
    // drawn for.
    if (controle->valorDicom(QStringLiteral("0008,0060")).trimmed() == QLatin1String("CT") || valores[0] < -500.0
        || !(valores[1] - valores[0] < largura / 4.0))
        return false;
    // For a filter from -1000 to 3000 and an image from 0 to 255, the span 255 is under 4000 / 4,
    // so fator is 255 / 4000 = 0.06375.
    const double fator = (valores[1] - valores[0]) / largura;
    escalaFaixa[0] = escalaFaixa[0] * fator;
    // Adds the new mapping on top of the one in force. With the old offset at 0, the numbers above
    // give 0 + 1000 * 0.06375 = 63.75: position -1000 lands on 0 and 3000 on 191.25 + 63.75 = 255.
    escalaFaixa[1] = valores[0] + (escalaFaixa[1] - filtro[0]) * fator;
    // The functions are rebuilt from whichever source is in use, so that their points take the new
    // scale and offset.
    if (camadasTextoAtuais)
        lerCamadasTexto(volume);
    else
        aplicarFiltro(0, 0);
    return true;
}

void CVolume3d::carregarFiltroArquivo(const char* nome, vtkVolume* volume)
{
    // A filter chosen by name is shown over the densities it was drawn for.
    escalaFaixa[0] = 1.0;
    escalaFaixa[1] = 0.0;
    // File names are the file system's bytes (QFile::encodeName).
    const QString texto = QFile::decodeName(nome ? nome : "");
    // The text list restarts with this name even if a preset answers below, so a filter added
    // later by adicionarFiltro is stacked on this one.
    camadasTexto.clear();
    camadasTexto.push_back(nome ? nome : "");

    const QString n = nomeSemPasta(texto);
    QString semExtensao = n;
    semExtensao.remove(QStringLiteral(".flt")).remove(QStringLiteral(".f3d"));
    if (controle)
    {
        // A preset already in use is preferred to the file. The name is also tried without its
        // extension, so a request for "osso.f3d" finds a listed "osso.flt".
        for (CFiltro3d* preset : controle->filtros3d())
        {
            const QString p = nomeSemPasta(nomeArquivoFiltro(preset));
            if (p.contains(n) || p.contains(semExtensao))
            {
                trocarOriginal(copiarOriginal(preset));
                // The preset belongs to the used list, hence no own record is passed.
                trocarCamadas({preset}, nullptr);
                aplicarFiltro(0, 0);
                return;
            }
        }
    }
    // A .flt file is read as text layers; another name is read through lerArquivo into a record.
    if (texto.endsWith(QStringLiteral(".flt"), Qt::CaseInsensitive))
    {
        lerCamadasTexto(volume);
        return;
    }
    auto* lido = new CFiltro3d();
    lido->lerArquivo(ResolvedorCaminho::resolver(texto), false);
    trocarOriginal(copiarOriginal(lido));
    // The record was created here, so it is passed as own too and is deleted when the layers
    // change.
    trocarCamadas({lido}, lido);
    aplicarFiltro(0, 0);
}

void CVolume3d::adicionarPreset(CFiltro3d* filtro)
{
    if (!filtro || !controle)
        return;
    QList<CFiltro3d*>& usados = controle->filtros3d();
    // The preset becomes the single current layer. The record is shared with the used list and not
    // copied, so it must stay alive as long as it is a layer.
    if (!usados.contains(filtro))
        usados.append(filtro);
    escalaFaixa[0] = 1.0;
    escalaFaixa[1] = 0.0;
    trocarOriginal(copiarOriginal(filtro));
    trocarCamadas({filtro}, nullptr);
    aplicarFiltro(0, 0);
}

void CVolume3d::adicionarFiltro(const char* arquivo)
{
    // The whole list is read again, so the new filter's points join those of the files before it
    // in the same functions.
    camadasTexto.push_back(arquivo ? arquivo : "");
    lerCamadasTexto(controle ? controle->volume() : nullptr);
}

void CVolume3d::lerCamadasTexto(vtkVolume* volume, bool comFundo)
{
    const int d = lerShiftFiltro() + shiftPaciente;
    // The layers share one set of functions. A point at a position that is already taken replaces
    // the earlier one, so later layers win there.
    vtkNew<vtkColorTransferFunction> cor;
    vtkNew<vtkPiecewiseFunction> opacidade;
    vtkNew<vtkPiecewiseFunction> gradiente;
    vtkNew<vtkVolumeProperty> propriedade;
    bool algumLido = false;
    for (size_t i = 0; i < camadasTexto.size(); ++i)
    {
        const QString nome = QFile::decodeName(camadasTexto[i].c_str());
        CFiltro3d camada;
        const QString caminho = ResolvedorCaminho::resolver(nome);
        const QString alternativo = ResolvedorCaminho::resolver(QString(nome).replace(QStringLiteral(".flt"), QStringLiteral(".f3d")));
        // A layer is read from a regular file only (a FIFO would hang the open).
        const auto legivel = [](const QString& c) {
            QFile f(c);
            return abrirLeituraRegular(f);
        };
        if (legivel(caminho))
            camada.lerArquivoTexto(caminho);
        else if (alternativo != caminho && legivel(alternativo))
            camada.lerArquivo(alternativo, false); // the newer binary form of the same filter
        else
        {
            // A missing layer puts the default functions on the volume, tells the user and goes
            // on. If another layer can be read, its property replaces the default at the end.
            aplicarFuncoesTransferenciaPadrao(volume);
            if (controle)
                controle->showMessage(textoIdioma(QStringLiteral("Filtro ausente, impossivel visualizar volume no modo 3d!"),
                                                  QStringLiteral("Filter not found, impossible to view 3d volume on 3d mode")),
                                      QStringLiteral("msg.filtroAusente"), QString());
            continue;
        }
        // User shift and height are applied while reading, because text layers have no stored
        // record that aplicarShiftAltura could alter. With a shift of 50 and d = 20, a point at
        // 300 goes to naFaixa as 370; opacity 0.4 at height 1.5 becomes 0.6.
        const double x0 = shiftFiltro + d;
        for (const CFColorPoint* p : *camada.color)
            cor->AddRGBPoint(naFaixa(p->x + x0), p->r, p->g, p->b, p->midpoint, p->sharpness);
        for (const CFPoint* p : *camada.scalarOpacity)
            opacidade->AddPoint(naFaixa(p->x + x0), p->y * alturaFiltro, p->midpoint, p->sharpness);
        // Gradient points get no shift, as they lie on a scale of gradient strength and not of
        // density.
        for (const CFPoint* p : *camada.gradientOpacity)
            gradiente->AddPoint(p->x, p->y, p->midpoint, p->sharpness);
        propriedade->SetColor(cor);
        propriedade->SetScalarOpacity(opacidade);
        propriedade->SetGradientOpacity(gradiente);
        // Lighting, interpolation and background come from the first file in the list; later
        // layers add points only.
        if (i == 0)
        {
            propriedade->SetInterpolationType(camada.interpolationType);
            propriedade->SetShade(camada.shade);
            propriedade->SetAmbient(camada.ambient);
            propriedade->SetDiffuse(camada.diffuse);
            propriedade->SetSpecular(camada.specular);
            propriedade->SetSpecularPower(camada.specularPower);
            propriedade->SetScalarOpacityUnitDistance(camada.scalarOpacityUnitDistance);
            propriedade->SetDisableGradientOpacity(camada.disableGradientOpacity);
            cor->SetClamping(camada.clamping);
            cor->SetColorSpace(camada.colorSpace);
            // A file without the background line leaves the record's black background.
            if (comFundo)
                setCorFundo(camada.background0, camada.background1, camada.background2);
        }
        algumLido = true;
    }
    // From now on, shift and height changes read the files again instead of changing the records
    // in camadas.
    if (algumLido)
        camadasTextoAtuais = true;
    if (algumLido && volume)
        volume->SetProperty(propriedade);
}

void CVolume3d::adicionarMarcas(vtkColorTransferFunction* cor, vtkPiecewiseFunction* opacidade) const
{
    if (volumeSegmentado <= 0)
        return;
    const int o = marcaDeslocamento;
    if (cor)
    {
        // The marks colour the segmented range from red through green to blue. Their positions do
        // not go through naFaixa and have an offset of their own, marcaDeslocamento.
        cor->AddRGBPoint(marcaMinima + o, 1, 0, 0);
        cor->AddRGBPoint(marcaMeio + o, 0, 1, 0);
        cor->AddRGBPoint(marcaMaxima + o, 0, 0, 1);
    }
    if (opacidade)
    {
        opacidade->AddPoint(marcaMinima + o, 0);
        // marcaQuarto is a distance from the minimum, while marcaMeio above is a position. With
        // marcaMinima 1000, marcaQuarto 50 and an offset of 10, opacity rises from 0 at 1010 to
        // 0.5 at 1060 and stays there up to the maximum.
        opacidade->AddPoint(marcaQuarto + marcaMinima + o, 0.5);
        opacidade->AddPoint(marcaMaxima + o, 0.5);
    }
}

void CVolume3d::construirPropriedade(bool mesclar, bool aplicarVolume, bool propagar, bool cortes)
{
    if (camadas.isEmpty())
        return;
    const int d = lerShiftFiltro() + shiftPaciente;
    vtkNew<vtkColorTransferFunction> cor;
    vtkNew<vtkPiecewiseFunction> opacidade;
    vtkNew<vtkPiecewiseFunction> gradiente;
    vtkNew<vtkVolumeProperty> propriedade;
    // Holds the first layer's settings for the volume, and the joined points too when merging; it
    // is freed on each way out.
    std::unique_ptr<CFiltro3d> r(copiarConfiguracao(camadas.first()));

    auto adicionar = [&](const CFiltro3d* f) {
        for (const CFColorPoint* p : *f->color)
            cor->AddRGBPoint(naFaixa(p->x + d), p->r, p->g, p->b, p->midpoint, p->sharpness);
        for (const CFPoint* p : *f->scalarOpacity)
            opacidade->AddPoint(naFaixa(p->x + d), p->y, p->midpoint, p->sharpness);
        for (const CFPoint* p : *f->gradientOpacity)
            gradiente->AddPoint(p->x, p->y, p->midpoint, p->sharpness);
    };
    // Merging gathers the points of all layers in one sorted record. Otherwise the layers are
    // added in turn, and the repeated marks simply replace themselves at the same positions.
    if (mesclar)
    {
        for (const CFiltro3d* f : camadas)
            copiarPontos(f, r.get(), true);
        r->ordenarPontos();
        adicionar(r.get());
        adicionarMarcas(cor, opacidade);
    }
    else
    {
        for (const CFiltro3d* f : camadas)
        {
            adicionar(f);
            adicionarMarcas(cor, opacidade);
        }
    }
    propriedade->SetColor(cor);
    propriedade->SetScalarOpacity(opacidade);
    propriedade->SetGradientOpacity(gradiente);

    CConjuntoCortes* conjunto = controle ? controle->conjuntoCortes() : nullptr;
    // The slices take their colours from the first layer alone, and not at all when the layers are
    // merged.
    if (cortes && !mesclar && conjunto)
    {
        if (CCorte2d* axial = conjunto->getCorteAxial())
            axial->setMapaCores(22);
        const CFiltro3d* primeira = camadas.first();
        vtkNew<vtkDiscretizableColorTransferFunction> tabela;
        vtkNew<vtkPiecewiseFunction> opacidadeTabela;
        for (const CFColorPoint* p : *primeira->color)
            tabela->AddRGBPoint(naFaixa(p->x + d), p->r, p->g, p->b, p->midpoint, p->sharpness);
        for (const CFPoint* p : *primeira->scalarOpacity)
            opacidadeTabela->AddPoint(naFaixa(p->x + d), p->y, p->midpoint, p->sharpness);
        adicionarMarcas(tabela, opacidadeTabela);
        // With opacity mapping on, the table returns opacity along with colour, so the slices fade
        // where the volume does. Build comes last because it computes the table from the points
        // set so far.
        tabela->SetScalarOpacityFunction(opacidadeTabela);
        tabela->EnableOpacityMappingOn();
        tabela->Build();
        if (CCorte2d* sagital = conjunto->getCorteSagital())
        {
            if (vtkImageProperty* p = sagital->getPropriedade())
                p->SetLookupTable(tabela);
            if (vtkImageSlice* segunda = sagital->getImagemSlice2())
                segunda->GetProperty()->SetLookupTable(tabela);
        }
        if (vtkImageProperty* painel = controle->propriedadePainelPanoramico())
            painel->SetLookupTable(tabela);
        conjunto->renderizarTodos();
    }

    if (!aplicarVolume || !controle)
        return;
    propriedade->SetInterpolationType(r->interpolationType);
    propriedade->SetShade(r->shade);
    propriedade->SetAmbient(r->ambient);
    propriedade->SetDiffuse(r->diffuse);
    propriedade->SetSpecular(r->specular);
    propriedade->SetSpecularPower(r->specularPower);
    propriedade->SetScalarOpacityUnitDistance(r->scalarOpacityUnitDistance);
    propriedade->SetDisableGradientOpacity(r->disableGradientOpacity);
    // propriedade already refers to this function, so the settings reach the volume although
    // SetColor was called earlier.
    cor->SetClamping(r->clamping);
    cor->SetColorSpace(r->colorSpace);
    setCorFundo(r->background0, r->background1, r->background2);
    if (vtkVolume* volume = controle->volume())
        volume->SetProperty(propriedade);
    if (propagar)
    {
        if (vtkVolume* segundo = controle->volume2())
        {
            // The second and extra volumes share the same property object, so a later change to it
            // shows in all of them.
            segundo->SetProperty(propriedade);
            segundo->SetMapper(controle->mapperVolume2());
        }
        for (vtkVolume* extra : controle->volumesExtras())
            if (extra)
                extra->SetProperty(propriedade);
    }
    if (janela && volumeCarregado(controle->limites()))
        renderizar();
}

void CVolume3d::aplicarFiltro(int mesclar, int modo)
{
    // A nonzero `mesclar` joins the layers; only mode 2 also recolours the slices.
    construirPropriedade(mesclar != 0, true, true, modo == 2);
}

void CVolume3d::aplicarShiftAltura(int shift, double altura)
{
    if (camadasTextoAtuais) {
        // Text layers take the stored shift and height as they are read; the background the
        // user may have chosen since stays.
        lerCamadasTexto(controle ? controle->volume() : nullptr, false);
        return;
    }
    if (camadas.isEmpty() || !filtroOriginal)
        return;
    // Only the first layer moves. Its points are set from the stored original, applied and put
    // back, so shifts do not add up: a point at 300 with shift 50 is applied at 350, and a
    // following shift of 80 gives 380, not 430.
    CFiltro3d* camada = camadas.first();
    // The stored points are only as many as the loaded filter had.
    const int nCores = qMin(camada->color->size(), filtroOriginal->color->size());
    const int nOpacidades = qMin(camada->scalarOpacity->size(), filtroOriginal->scalarOpacity->size());
    for (int i = 0; i < nCores; ++i)
        (*camada->color)[i]->x = shift + (*filtroOriginal->color)[i]->x;
    for (int j = 0; j < nOpacidades; ++j)
    {
        (*camada->scalarOpacity)[j]->x = shift + (*filtroOriginal->scalarOpacity)[j]->x;
        (*camada->scalarOpacity)[j]->y = altura * (*filtroOriginal->scalarOpacity)[j]->y;
    }
    aplicarFiltro(0, 0);
    // The record may be shared with the used list or the catalogue and is also what salvarFiltro
    // writes, so it must not keep the temporary values.
    for (int i = 0; i < nCores; ++i)
        (*camada->color)[i]->x = (*filtroOriginal->color)[i]->x;
    for (int j = 0; j < nOpacidades; ++j)
    {
        (*camada->scalarOpacity)[j]->x = (*filtroOriginal->scalarOpacity)[j]->x;
        (*camada->scalarOpacity)[j]->y = (*filtroOriginal->scalarOpacity)[j]->y;
    }
}

void CVolume3d::setAlturaFiltro(double altura)
{
    // Stored before applying, since text layers read the field. The stored shift goes along, so
    // that changing one value keeps the other.
    alturaFiltro = altura;
    aplicarShiftAltura(shiftFiltro, altura);
}

void CVolume3d::setShiftFiltro(int shift)
{
    shiftFiltro = shift;
    aplicarShiftAltura(shift, alturaFiltro);
}

CFiltro3d* CVolume3d::mesclarCamadas()
{
    if (camadas.isEmpty())
        return nullptr;
    // The first layer gives the settings and all layers give points, sorted at the end. The caller
    // must delete the result.
    CFiltro3d* r = copiarConfiguracao(camadas.first());
    for (const CFiltro3d* f : camadas)
        copiarPontos(f, r, true);
    r->ordenarPontos();
    return r;
}

void CVolume3d::salvarFiltro(const char* caminho, const char* descricao, const char* nome, bool soRegistrar,
                             bool comMiniatura)
{
    if (!camadas.isEmpty())
    {
        CFiltro3d* r = mesclarCamadas();
        // The texts are cut to their field widths, so a description keeps at most 299 bytes and a
        // tag 9.
        r->descricao = cortarCampo(descricao, 300);
        r->tag = cortarCampo(nome, 10);
        r->nome = cortarCampo(caminho, 200);
        if (soRegistrar)
        {
            // The used list takes over the merged record only if no entry matches its name, so
            // ownership is tested right after the call.
            registrarFiltroUsado(r, caminho, false);
            if (!controle || !controle->filtros3d().contains(r))
                delete r; // an entry of that name is already listed
        }
        else
        {
            r->salvarArquivo(QFile::decodeName(caminho ? caminho : ""));
            delete r;
        }
    }
    if (comMiniatura)
        salvarMiniaturaFiltro(caminho, false);
}

void CVolume3d::salvarMiniaturaFiltro(const char* caminho, bool forcar)
{
    const QFileInfo info(ResolvedorCaminho::resolver(QFile::decodeName(caminho ? caminho : "")));
    QString nome = info.fileName();
    const int ponto = nome.lastIndexOf('.');
    if (ponto >= 0)
    {
        // "osso.f3d" and "osso.flt" both lead to "osso.bmp"; a name with another extension is used
        // as it stands.
        const QString extensao = nome.mid(ponto).toLower();
        if (extensao == QLatin1String(".f3d") || extensao == QLatin1String(".flt"))
            nome = nome.left(ponto) + QStringLiteral(".bmp");
    }
    const QString destino = info.path() + '/' + nome;
    // An existing thumbnail stays unless the caller forces a new one.
    if (!forcar && QFileInfo::exists(destino))
        return;
    if (!janela)
        return;
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    // Reads the back buffer, so other windows lying over this one do not appear in the picture.
    captura->ReadFrontBufferOff();
    captura->Update();
    const int* tamanho = janela->GetSize();
    const double w = tamanho[0], h = tamanho[1];
    if (w <= 0 || h <= 0)
        return;
    vtkNew<vtkImageResize> redimensionar;
    redimensionar->SetInputConnection(captura->GetOutputPort());
    // The longer side becomes 100 pixels: a window of 800 by 600 gives 100 by 75.
    if (w < h)
        redimensionar->SetOutputDimensions(static_cast<int>(w / h * 100), 100, 1);
    else
        redimensionar->SetOutputDimensions(100, static_cast<int>(h / w * 100), 1);
    // Written beside the target under a new name of its own (VTK's writer opens whatever a
    // name leads to) and renamed over it once complete.
    QString erroTemporario;
    const QString temporario = ArquivoGravacao::criarTemporario(destino, &erroTemporario, QStringLiteral(".bmp"));
    if (temporario.isEmpty())
        return;
    vtkNew<vtkBMPWriter> escritor;
    escritor->SetInputConnection(redimensionar->GetOutputPort());
    escritor->SetFileName(QFile::encodeName(temporario).constData());
    escritor->Write();
    // Both the writer's error code and an empty file count as failure. The temporary file is then
    // dropped, and an earlier thumbnail at the target stays as it was.
    if (escritor->GetErrorCode() != 0 || QFileInfo(temporario).size() <= 0)
    {
        ArquivoGravacao::descartarTemporario(temporario);
        return;
    }
    ArquivoGravacao::confirmarTemporario(temporario, destino, &erroTemporario);
}
