/*
 * Shows an image as a plain slice, as an unrolled arch or as cross-sections of that arch, and
 * saves the view to picture files. Setters store a value and raise flags; montar reads the flags,
 * sends the image or the curve's result to the mapper, refits the camera when asked and clears the
 * flags. The curve object is shared by the builds and by the point queries, which can take a new
 * arch before the next build. Panes reach each other through the window set they belong to, and
 * the frame boxes filled here bound both the saved pictures and the range of the cross-sections.
 */
#include "CFatias.h"

#include "CConjuntoJanelas.h"
#include "CCurvaPanoramica.h"
#include "CImagemInteractorStyle.h"
#include "CPintura.h"
#include "EventosAtores.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CDesenho.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "persistence/CFiltroCorte.h"
#include "persistence/CObliquo.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "exam/CapturaMilimetros.h"
#include "persistence/TipoVista.h"

#include <QFile>
#include <QString>

#include <vtkAssembly.h>
#include <vtkCamera.h>
#include <vtkExtractVOI.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageSlab.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

// The box keeps both minima before both maxima in x and y, but pairs z, so x averages entries 0
// and 2 while z averages 4 and 5. A box of 0, 10, 40, 30, 5, 9 gets the centre 20, 20, 7.
void recalcularCentroCaixa(double c[9])
{
    c[6] = (c[0] + c[2]) / 2.0;
    c[7] = (c[1] + c[3]) / 2.0;
    c[8] = (c[4] + c[5]) / 2.0;
}

CFatias::CFatias()
    : regua(new CListaDesenhos)
{
    // Made here rather than in montar, so a cut filter can be applied or read before the first
    // build; the slice receives this same object later.
    propriedade = vtkSmartPointer<vtkImageProperty>::New();
    propriedade->SetColorWindow(5000);
    propriedade->SetColorLevel(1500);
    propriedade->SetAmbient(0.5);
    propriedade->SetDiffuse(1.0);
    propriedade->SetOpacity(1.0);
}

CFatias::~CFatias()
{
    // The pane owns the ruler's drawings, so they are deleted while the list still holds their
    // pointers, then the list itself goes.
    qDeleteAll(regua->desenhos);
    regua->limpar();
    delete regua;
}

// ---------------------------------------------------------------------------------------
// Setters

void CFatias::setTipo(int t)
{
    // The mapper's orientation, the slice prop and the camera direction are chosen from the kind
    // at the first build only, so the kind has to be set before it.
    tipo = t;
    alterado = true;
}

void CFatias::setModoCortes(int m)
{
    modoCortes = m;
    alterado = ajustarCameraFlag = curvaAlterada = true;
}

void CFatias::setFatia(double f)
{
    if (f != fatia) {
        fatia = f;
        alterado = true;
    }
}

void CFatias::setEspessura(double e)
{
    if (e != espessura) {
        espessura = e;
        // curvaAlterada is needed besides alterado: without it montarPanoramica returns early and
        // the old thickness stays on screen.
        alterado = curvaAlterada = true;
    }
}

void CFatias::setOperacaoSlab(int o)
{
    operacaoSlab = o;
    alterado = curvaAlterada = true;
}

void CFatias::setOrientacaoSlab(int o)
{
    orientacaoSlab = o;
    alterado = true;
}

void CFatias::setPosicao(double p)
{
    if (p != posicao) {
        posicao = p;
        // curvaAlterada is left alone, since moving along the arch does not change the arch and
        // prepararCurvaPanoramica can keep what it has.
        alterado = true;
    }
}

void CFatias::setPosicoesLados(double l1, double l2)
{
    posicaoLado1 = l1;
    posicaoLado2 = l2;
}

void CFatias::setEspacamento(double e)
{
    if (e != espacamento) {
        espacamento = e;
        alterado = curvaAlterada = true;
    }
}

void CFatias::setCurva(vtkPolyData* c)
{
    // There is no test for an equal pointer, so handing over the same polydata after editing its
    // points still forces a rebuild. curvaPendente lets the point queries take the new arch before
    // that rebuild.
    curva = c;
    manterPosicoes = false;
    alterado = curvaAlterada = true;
    curvaPendente = true;
}

void CFatias::setQualidade(bool q)
{
    qualidade = q;
    alterado = ajustarCameraFlag = curvaAlterada = true;
}

void CFatias::setTamanho(double l, double a)
{
    if (l != largura || a != altura) {
        largura = l;
        altura = a;
        alterado = ajustarCameraFlag = curvaAlterada = true;
    }
}

void CFatias::setAltura(double a)
{
    if (a != altura) {
        altura = a;
        alterado = ajustarCameraFlag = curvaAlterada = true;
    }
}

void CFatias::setGrade(int l, int c)
{
    if (l != linhas || c != colunas) {
        linhas = l;
        colunas = c;
        alterado = ajustarCameraFlag = true;
    }
}

void CFatias::setCentroVertical(double c)
{
    if (c != centroVertical) {
        // Positions are kept only if no other change was waiting at this call. The test must come
        // before alterado is raised below, or it would never hold.
        if (!alterado)
            manterPosicoes = true;
        centroVertical = c;
        alterado = curvaAlterada = true;
    }
}

void CFatias::setEspacamentoAmostra(double x, double y, double z)
{
    // montar calls this itself before each curve build, so steps set from outside do not survive
    // such a build.
    passoAmostra[0] = x;
    passoAmostra[1] = y;
    passoAmostra[2] = z;
}

// ---------------------------------------------------------------------------------------
// Build

void CFatias::montar()
{
    // Read before the mapper is created below, which would make the answer false.
    const bool primeira = !mapper;
    if (!alterado) {
        manterPosicoes = false;
        return;
    }
    // The image sizes the painter and feeds the mapper: no build without one.
    if (!imagem)
        return;
    CJanela::montar();
    if (primeira) {
        pintura->setJanela(this);
        estilo->setJanela(this);
        configurarCamera();
        mapper = vtkSmartPointer<vtkImageSliceMapper>::New();
        if (tipo == TipoVista::Coronal)
            mapper->SetOrientationToY();
        else if (tipo == TipoVista::Sagital || tipo == TipoVista::Panoramica)
            mapper->SetOrientationToX();
        else
            mapper->SetOrientationToZ();
        // The cross-section kind gets no single slice prop, so imagemSlice stays null there and
        // its users must test for it or be limited to the other kinds.
        if (tipo != TipoVista::Transversal) {
            imagemSlice = vtkSmartPointer<vtkImageSlice>::New();
            imagemSlice->SetMapper(mapper);
            imagemSlice->SetProperty(propriedade);
            imagemSlice->SetPosition(0, 0, 0);
            renderizador->AddViewProp(imagemSlice);
            imagemSlice->PickableOff();
        }
        ajustarCameraFlag = true;
    }
    double esp[3] = {1, 1, 1};
    if (imagem)
        imagem->GetSpacing(esp);
    if (tipo == TipoVista::Panoramica && curva) {
        // High quality samples at the volume's own voxel spacing; otherwise fixed steps bound the
        // work whatever the volume's resolution.
        if (qualidade)
            setEspacamentoAmostra(esp[0], esp[1], esp[2]);
        else
            setEspacamentoAmostra(0.5, 0.3, 0.3);
        montarCurva();
    } else if (tipo == TipoVista::Transversal && curva) {
        if (qualidade)
            setEspacamentoAmostra(esp[0], esp[1], esp[2]);
        else
            setEspacamentoAmostra(0.25, 0.25, 0.25);
        montarCurva();
    } else {
        mapper->SetInputData(imagem);
        // The cast drops the fraction: 41.9 shows slice 41.
        mapper->SetSliceNumber(static_cast<int>(fatia));
    }
    // The camera is fitted after the image is in place because ResetCamera works from the bounds
    // of what is visible.
    if (ajustarCameraFlag) {
        ajustarCamera();
        alterado = ajustarCameraFlag = false;
    } else {
        alterado = false;
    }
    manterPosicoes = false;
}

// Sets only the viewing direction; the distance and scale come later from ajustarCamera. With view
// up at -z, the coronal and sagittal views draw larger z lower on the screen. The axial and
// cross-section kinds keep the direction the camera already has.
void CFatias::configurarCamera()
{
    vtkCamera* camera = renderizador->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    if (tipo == TipoVista::Coronal) {
        camera->SetPosition(0, 1, 0);
        camera->SetViewUp(0, 0, -1);
    } else if (tipo == TipoVista::Sagital) {
        camera->SetPosition(-1, 0, 0);
        camera->SetViewUp(0, 0, -1);
    } else if (tipo == TipoVista::Panoramica) {
        camera->SetPosition(-1, 0, 0);
    }
    camera->ParallelProjectionOn();
}

void CFatias::ajustarCamera()
{
    // Must come first, since it overwrites the parallel scale that the lines below adjust. That
    // scale is half the visible height: 3 rows of 30 mm tiles give 30.5 * 3 * 0.5 = 45.75, a view
    // 91.5 mm tall that holds the tiles and their 0.5 mm gaps.
    renderizador->ResetCamera();
    vtkCamera* camera = renderizador->GetActiveCamera();
    if (tipo == TipoVista::Panoramica)
        camera->Zoom(1.8);
    else if (tipo == TipoVista::Transversal)
        camera->SetParallelScale((altura + 0.5) * linhas * 0.5);
}

// Turns x and y from millimetres into sample indices, dropping fractions toward zero; z is already
// given in indices. A 12 mm thickness at a 0.5 mm step becomes -12 to 12.
void CFatias::calcularExtensao(double x0, double x1, double y0, double y1, double z0, double z1, int ext[6]) const
{
    ext[0] = static_cast<int>(x0 / passoAmostra[0]);
    ext[1] = static_cast<int>(x1 / passoAmostra[0]);
    ext[2] = static_cast<int>(y0 / passoAmostra[1]);
    ext[3] = static_cast<int>(y1 / passoAmostra[1]);
    ext[4] = static_cast<int>(z0);
    ext[5] = static_cast<int>(z1);
}

void CFatias::limitesVerticais(double* zmin, double* zmax) const
{
    // Without an image the heights run from 0 to the reference height.
    double b[6] = {0, 0, 0, 0, 0, alturaReferencia};
    if (imagem)
        imagem->GetBounds(b);
    *zmin = b[4];
    *zmax = b[5];
}

// montarCurva, prepararCurvaPanoramica and montarPanoramica all take the flattening height from
// here. They must agree on it, or the picture would shift against the volume's heights.
double CFatias::alturaAchatamento() const
{
    double zmin, zmax;
    limitesVerticais(&zmin, &zmax);
    return (zmin + zmax) / 2.0;
}

void CFatias::montarCurva()
{
    // The arch lies flat at the height zf, the middle of the volume; the grid's rows run
    // down from it along the normal, so the row at r mm is the height zf - r. The window
    // spans the heights d + h/2 down to d - h/2, d its vertical centre (a world height).
    double zmin, zmax;
    limitesVerticais(&zmin, &zmax);
    const double zf = alturaAchatamento();
    const double T = espessura;
    double h, d;
    // A height of 0 stands for the volume's full height, and centroVertical is then ignored.
    if (altura == 0.0) {
        h = zmax - zmin;
        d = zf;
    } else {
        h = altura;
        d = centroVertical;
    }
    // c is the row of the window's upper edge. For a volume from 0 to 100, zf is 50; with h = 40
    // and d = 60, c = -30, so rows -30 to 10 cover the heights 80 down to 40.
    double c = zf - d - h / 2.0;
    prepararCurvaPanoramica();
    int ext[6];
    if (tipo == TipoVista::Panoramica) {
        // The window stays within the volume's heights.
        if (zf - (c + h) < zmin)
            c = zf - zmin - h;
        // Tested after the lower limit, so a window taller than the volume ends up aligned with
        // its top. With h = 120 on heights 0 to 100, c goes from -60 to -70 and then to -50, and
        // the surplus hangs below.
        if (zf - c > zmax)
            c = zf - zmax;
        calcularExtensao(-T / 2.0, T / 2.0, c, c + h, 0, -1, ext);
        montarPanoramica(ext);
    } else {
        const double w = largura0();
        // The thickness becomes a count of steps split around the centre. An odd count puts the
        // extra step on the far side: 1.25 mm at 0.25 gives n = 5 and the range -2 to 3.
        const int n = static_cast<int>(T / passoAmostra[0]);
        calcularExtensao(-w / 2.0, w / 2.0, c, c + h, -(n / 2), n - n / 2, ext);
        montarCortes(ext);
    }
    // Cleared last because both prepararCurvaPanoramica and montarPanoramica read it during the
    // build.
    curvaAlterada = false;
}

// Makes the curve object once and hands it the volume and arch whenever curvaAlterada is set. That
// flag is not cleared here, so when a point query calls this ahead of a build, the build still
// regenerates its image.
void CFatias::prepararCurvaPanoramica()
{
    if (!curva)
        return;
    if (!curvaPanoramica) {
        curvaPanoramica = std::make_unique<CCurvaPanoramica>();
        curvaAlterada = true;
    }
    if (curvaAlterada) {
        curvaPanoramica->setVolume(imagem);
        curvaPanoramica->setCurva(curva, alturaAchatamento());
        curvaPendente = false;
    }
}

void CFatias::montarPanoramica(const int extensao[6])
{
    // Changes that leave the curve alone, such as a new position, keep the image already in the
    // mapper.
    if (!curvaAlterada)
        return;
    const double H = alturaReferencia;
    const double L = curvaPanoramica->getComprimento();
    setPinturaX(0);
    setPinturaY(H);
    setPinturaZ(L);
    // The cursor starts at the oblique record's arc middle, or halfway along the curve when that
    // is missing or 0.
    cursor = (obliquo && obliquo->meioArco != 0.0) ? obliquo->meioArco : L / 2.0;
    curvaPanoramica->prepararGrade(extensao, passoAmostra);
    curvaPanoramica->gerar(0.0);
    curvaPanoramica->gerarSlab(operacaoSlab, orientacaoSlab, mapper);
    if (auto* saida = vtkImageData::SafeDownCast(mapper->GetInputDataObject(0, 0))) {
        int e[6];
        saida->GetExtent(e);
        // Picks the first slice along the slab axis, since the output's extent need not start at
        // 0. Orientation 2 reads e[4], the z minimum.
        mapper->SetSliceNumber(e[2 * orientacaoSlab]);
    }
    // World y of the pane = H - height: the row at r mm (height zf - r) lies at r + H - zf.
    imagemSlice->SetPosition(0, H - alturaAchatamento(), 0);
}

// ---------------------------------------------------------------------------------------
// Services

double CFatias::getComprimentoCortes()
{
    CFatias* cortes = conjunto ? conjunto->getPainelCortes() : nullptr;
    if (cortes && cortes->getModoCortes() == 1)
        return corte ? corte->getTamanhoEixo() : 0.0;
    return curvaPanoramica ? curvaPanoramica->getComprimento() : 0.0;
}

double CFatias::getPosicaoPercentual()
{
    const double L = curvaPanoramica ? curvaPanoramica->getComprimento() : 0.0;
    // A missing or zero-length curve gives 0 instead of a division by zero. Position 30 on a 120
    // mm curve gives 25.
    return L > 0 ? posicao * 100.0 / L : 0.0;
}

void CFatias::setPosicaoPercentual(double p)
{
    double L;
    // In mode 1 the percentage runs over the slice view's axis, otherwise over the curve. When
    // that source is missing, L is 0 and the position becomes 0.
    if (modoCortes == 1)
        L = corte ? corte->getTamanhoEixo() : 0.0;
    else
        L = curvaPanoramica ? curvaPanoramica->getComprimento() : 0.0;
    setPosicao(L * p / 100.0);
}

void CFatias::aplicarFiltroCorte(const CFiltroCorte* f, bool comNitidez)
{
    if (!f)
        return;
    if (comNitidez) {
        nitidezLigada = 1;
        setNitidez(f->sharpen, f->raio);
    }
    propriedade->SetColorWindow(f->window);
    propriedade->SetColorLevel(f->level);
    propriedade->SetAmbient(f->ambiente);
    propriedade->SetDiffuse(f->difuso);
    propriedade->SetOpacity(f->opacidade);
    // In bilateral mode the filter's own thickness is not used; the panoramic pane is set to 3
    // instead. That call only marks the other pane, which rebuilds at its next renderizar.
    if (modoCortes == 2) {
        if (CFatias* pan = conjunto ? conjunto->getPainelPanoramico() : nullptr)
            pan->setEspessura(3);
    } else {
        setEspessura(f->thickness);
    }
    renderizar();
}

bool CFatias::intervaloCortes(double* inicio, double* fim)
{
    // The panoramic image lays the arc along world z, so the frame's z limits are arc positions.
    // On false the outputs are left untouched.
    CFatias* panoramico = conjunto ? conjunto->getPainelPanoramico() : this;
    if (!conjunto || !conjunto->getPainelCortes() || !panoramico)
        return false;
    *inicio = panoramico->caixa1[4];
    *fim = panoramico->caixa1[5];
    return true;
}

double CFatias::posicaoCortes()
{
    CFatias* cortes = conjunto ? conjunto->getPainelCortes() : nullptr;
    return cortes ? cortes->getPosicao() : 0.0;
}

void CFatias::mostrarCortesEm(double posicao)
{
    if (CFatias* cortes = conjunto ? conjunto->getPainelCortes() : nullptr) {
        cortes->setPosicao(posicao);
        cortes->renderizar();
    }
}

bool CFatias::nitidezPainel(int painel, int* ligada, int* quantidade, double* raio)
{
    CFatias* alvo = nullptr;
    // Panel 0 falls back to this pane when there is no window set, while panel 1 needs the set.
    // Any other number returns false with the outputs unwritten.
    if (painel == 0)
        alvo = conjunto ? conjunto->getPainelPanoramico() : this;
    else if (painel == 1 && conjunto)
        alvo = conjunto->getPainelCortes();
    if (!alvo)
        return false;
    *ligada = alvo->getNitidezLigada();
    *quantidade = alvo->getNitidez();
    *raio = alvo->getRaioNitidez();
    return true;
}

CFiltroCorte* CFatias::getFiltroCorte()
{
    auto* f = new CFiltroCorte;
    f->sharpen = nitidez;
    f->raio = raioNitidez;
    // Read back from the property, so the record carries the values now in use, whoever set them
    // last.
    f->window = propriedade->GetColorWindow();
    f->level = propriedade->GetColorLevel();
    f->ambiente = propriedade->GetAmbient();
    f->difuso = propriedade->GetDiffuse();
    f->opacidade = propriedade->GetOpacity();
    f->thickness = espessura;
    return f;
}

void CFatias::pontoEDirecao(double pos, double ponto[3], double direcao[3])
{
    // Takes a waiting arch first, as projetarNaCurva does. Without a curve object the outputs are
    // left as the caller passed them, so callers should initialise them.
    if (curvaPendente)
        prepararCurvaPanoramica();
    if (curvaPanoramica)
        curvaPanoramica->pontoEDirecao(pos, ponto, direcao);
}

void CFatias::projetarNaCurva(const double ponto[3], double resultado[3])
{
    // Gives the origin as the answer when there is no arch.
    resultado[0] = resultado[1] = resultado[2] = 0.0;
    // A new arch is taken at the next build; the curves mapped before that build (a protocol
    // just chosen) are mapped along the new arch, not the one shown before.
    if (curvaPendente)
        prepararCurvaPanoramica();
    if (curvaPanoramica)
        curvaPanoramica->pontoMaisProximo(ponto, resultado, alturaReferencia);
}

void CFatias::reiniciarRecorte()
{
    if (!imagemSlice)
        return;
    double b[6];
    imagemSlice->GetBounds(b);
    // VTK bounds pair each axis as minimum and maximum, whereas the box puts y min second and x
    // max third, so the two middle entries cross over.
    caixa1[0] = b[0];
    caixa1[1] = b[2];
    caixa1[2] = b[1];
    caixa1[3] = b[3];
    caixa1[4] = b[4];
    caixa1[5] = b[5];
    recalcularCentroCaixa(caixa1);
    if (caixasRecorte == 2) {
        // Two boxes frame the two ends of the arc, 42 mm each: an image from 0 to 130 gives 0 to
        // 42 and 88 to 130, and one shorter than 84 makes them overlap. World y grows as height
        // falls, so adding 10 to y min trims the top.
        for (double* c : {caixa1, caixa2}) {
            c[0] = b[0];
            c[2] = b[1];
            c[1] = b[2] + 10;
            c[3] = b[3];
        }
        caixa1[4] = b[4];
        caixa1[5] = b[4] + 42;
        caixa2[4] = b[5] - 42;
        caixa2[5] = b[5];
        recalcularCentroCaixa(caixa1);
        recalcularCentroCaixa(caixa2);
    }
}

namespace
{
// The frame box (x min, y min, x max, y max, z min, z max, centre) as the real-size capture's
// crop box.
CCaixaRecorte caixaDe(const double caixa[9])
{
    CCaixaRecorte c;
    c.x1 = caixa[0];
    c.y1 = caixa[1];
    c.x2 = caixa[2];
    c.y2 = caixa[3];
    c.z1 = caixa[4];
    c.z2 = caixa[5];
    c.calcularCentroTamanho();
    return c;
}
} // namespace

bool CFatias::salvarImagem(const QString& arquivo, int escala)
{
    bool zerar = false;
    if (tipo == TipoVista::Panoramica) {
        const bool vazia = std::all_of(caixa1, caixa1 + 9, [](double v) { return v == 0.0; });
        // An unset box, or one with no extent in y or z, is replaced by the whole image for this
        // save only. x is not tested because the pane is viewed along it and the image may be flat
        // there.
        if (vazia || !(caixa1[3] - caixa1[1] > 0) || !(caixa1[5] - caixa1[4] > 0)) {
            reiniciarRecorte();
            zerar = true;
        }
    } else if (tipo == TipoVista::Transversal && montagem) {
        double b[6];
        montagem->GetBounds(b);
        // The margin is half of the 0.5 mm gap between tiles.
        caixa1[0] = b[0] - 0.25;
        caixa1[2] = b[1] + 0.25;
        caixa1[1] = b[2] - 0.25;
        caixa1[3] = b[3] + 0.25;
        caixa1[4] = b[4];
        caixa1[5] = b[5];
        recalcularCentroCaixa(caixa1);
        if (modoCortes == 2) {
            // Copied before caixa1 is cut, because caixa2 needs the full x maximum. The split is
            // at half that maximum: a grid from -0.25 to 80.25 parts at 40.125, near its middle
            // because it starts close to 0.
            std::copy(caixa1, caixa1 + 9, caixa2);
            caixa1[2] = caixa1[2] / 2.0;
            caixa2[0] = caixa2[2] / 2.0;
            recalcularCentroCaixa(caixa1);
            recalcularCentroCaixa(caixa2);
        }
    }
    // Each picture is the view cropped to its box at its real size: one millimetre of the
    // volume is k millimetres at the stored resolution (k the capture scale). A name ending
    // in ".avi" records the cross-sections walking their range instead.
    if (!janela || !renderizador)
        return false;
    const int k = escala > 0 ? escala : 2;
    auto exportar = [&](const QString& nome, const double caixa[9]) {
        const CCaixaRecorte c = caixaDe(caixa);
        // The encoded name is a temporary that lives until this call ends, so its constData
        // pointer stays valid throughout.
        exportarTamanhoReal(QFile::encodeName(nome).constData(), k, janela, renderizador, &c, nitidez, raioNitidez);
        return QFile::exists(nome);
    };
    bool ok;
    if (caixasRecorte == 2 || modoCortes == 2) {
        // Drops the last four characters, so a three-letter extension is expected: exam.jpg gives
        // exam_L.jpg and exam_R.jpg.
        const QString base = arquivo.left(arquivo.size() - 4);
        ok = exportar(base + "_L.jpg", caixa1);
        // The export stands before the && so the second picture is written even when the first one
        // failed.
        ok = exportar(base + "_R.jpg", caixa2) && ok;
    } else {
        ok = exportar(arquivo, caixa1);
    }
    // Puts the boxes back to unset, so the next save measures the image again instead of reusing
    // this frame.
    if (zerar) {
        std::fill(caixa1, caixa1 + 9, 0.0);
        std::fill(caixa2, caixa2 + 9, 0.0);
    }
    return ok;
}

vtkSmartPointer<vtkImageData> CFatias::reamostrarGirado()
{
    if (!curvaPanoramica || !curvaPanoramica->getImagem())
        return nullptr;
    // vtkTransform pre-multiplies by default, so the turn about z acts on a point before the turn
    // about x; swapping the calls gives another orientation. The reslice uses the transform to go
    // from output to input points.
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->RotateX(90);
    t->RotateZ(-90);
    auto r = vtkSmartPointer<vtkImageReslice>::New();
    r->SetInputData(curvaPanoramica->getImagem());
    r->SetResliceTransform(t);
    r->SetInterpolationModeToLinear();
    r->SetBackgroundLevel(-1500);
    // Enlarges the output to hold the whole turned image, with the background level filling what
    // falls outside the input.
    r->AutoCropOutputOn();
    r->Update();
    // The smart pointer keeps the image alive after the reslice filter is released on return.
    vtkSmartPointer<vtkImageData> saida = r->GetOutput();
    return saida;
}

// Undoes usarEstiloMoverAtores by giving the interactor the pane's own style again.
void CFatias::restaurarEstilo()
{
    if (janela && janela->GetInteractor() && estilo)
        janela->GetInteractor()->SetInteractorStyle(estilo);
}

void usarEstiloMoverAtores(CJanela* painel)
{
    // The interactor takes its own reference to the style, so the temporary smart pointer can go.
    if (painel && painel->getRenderWindow() && painel->getRenderWindow()->GetInteractor())
        painel->getRenderWindow()->GetInteractor()->SetInteractorStyle(vtkSmartPointer<EventosAtores>::New());
}

void atualizarCurvasFatias()
{
    CControleExame* controle = CControleExame::atual();
    CConjuntoJanelas* conjunto = controle ? CConjuntoJanelas::doExame(controle) : nullptr;
    if (!conjunto || !controle->listaAtores)
        return;
    CFatias* pan = conjunto->getPainelPanoramico();
    pan->curvas.clear();
    for (CAtor* e : *controle->listaAtores) {
        vtkSmartPointer<vtkPolyData> p;
        if (e && e->curva) {
            p = vtkSmartPointer<vtkPolyData>::New();
            controle->listaAtores->gerarCurvaAmostrada(e, p, 200, -1.0, true);
        }
        // Appended for actors without a curve too, as a null entry, so that an index into curvas
        // matches the same index in listaAtores.
        pan->curvas.append(p);
    }
}

vtkImageSliceMapper* CFatias::getMapper() const
{
    return mapper;
}

vtkImageProperty* CFatias::getPropriedade() const
{
    return propriedade;
}

// Null before the first build, and also afterwards in a cross-section pane.
vtkImageSlice* CFatias::getImagemSlice() const
{
    return imagemSlice;
}

vtkAssembly* CFatias::getMontagem() const
{
    return montagem;
}

vtkRenderer* CFatias::getRenderer()
{
    return renderizador;
}

vtkPolyData* CFatias::getCurva() const
{
    return curva;
}
