// The exam controller's view operations: camera moves of the 3-D view, slab and cut display
// of the 3-D volume, the 3-D cursor, slice moves, pictures kept with their slices, the
// interaction and render modes, the tool label, turning and flipping the volume and the
// lighting of the volume property.
#include "CControleExame.h"

#include "CAtor.h"
#include "CItemTemplate.h"
#include "CListaAtores.h"
#include "CPerfilExibicao.h"
#include "CPosicao.h"
#include "CRegiao.h"
#include "CTemplate.h"
#include "IConjuntoJanelas.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "persistence/TipoVista.h"
#include "persistence/Ferramenta.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageFlip.h>
#include <vtkImageSlice.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkLineSource.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

namespace {

// Slice numbers here: 1 coronal, 2 sagittal, 3 axial. A null set gives nullptr as well, so after a
// non-null result callers use conjuntoCortes unchecked.
CCorte2d* corteDoTipo(CConjuntoCortes* conjunto, int tipo)
{
    if (!conjunto)
        return nullptr;
    switch (tipo) {
    case 1: return conjunto->getCorteCoronal();
    case 2: return conjunto->getCorteSagital();
    case 3: return conjunto->getCorteAxial();
    default: return nullptr;
    }
}

// Offset between a picture of the given view and its slice: -1 for the second axial view.
double deslocamentoImagem(int lado)
{
    return lado == 103 ? -1.0 : 1.0;
}

// A turn about the point c. vtkTransform premultiplies by default, so the last call acts on a
// point first: c goes to the origin, the turns follow in the order Z, X, Y, and c goes back. With
// c = (10, 0, 0) and az = 90, (11, 0, 0) ends at (10, 1, 0).
vtkSmartPointer<vtkTransform> transformacaoGiro(double ax, double ay, double az, const double c[3], bool inverso)
{
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->Translate(c[0], c[1], c[2]);
    if (!inverso) {
        t->RotateY(ay);
        t->RotateX(ax);
        t->RotateZ(az);
    } else {
        // Undoing the turn takes the reverse order as well as negated angles, since rotations
        // about different axes do not commute.
        t->RotateZ(-az);
        t->RotateX(-ax);
        t->RotateY(-ay);
    }
    t->Translate(-c[0], -c[1], -c[2]);
    return t;
}

} // namespace

void CControleExame::posicionarCamera(char letra, bool renderizar)
{
    if (volume3d)
        volume3d->posicionarCamera(letra, renderizar);
}

void CControleExame::girarCamera3d(int azimute, int elevacao, int giro)
{
    if (!volume3d || !volume3d->renderer)
        return;
    vtkCamera* camera = volume3d->renderer->GetActiveCamera();
    if (azimute != 0)
        camera->Azimuth(azimute);
    if (elevacao != 0)
        camera->Elevation(elevacao);
    if (giro != 0)
        camera->Roll(giro);
    volume3d->renderizar();
}

// Parallel scale is half the viewport's height in world units, so with equal scales the three
// views show the same height of the volume whatever their window sizes.
void CControleExame::sincronizarZoomCortes()
{
    if (!conjuntoCortes || !conjuntoCortes->corteAtivo || !conjuntoCortes->corteAtivo->getRenderizador())
        return;
    const double escala = conjuntoCortes->corteAtivo->getRenderizador()->GetActiveCamera()->GetParallelScale();
    for (CCorte2d* c : {conjuntoCortes->getCorteAxial(), conjuntoCortes->getCorteSagital(),
                        conjuntoCortes->getCorteCoronal()})
        if (c && c->getRenderizador())
            c->getRenderizador()->GetActiveCamera()->SetParallelScale(escala);
    conjuntoCortes->renderizarTodos();
}

// Shows a slab at the current slice in one of two ways: without angulation the crop box is
// narrowed along one axis around the cursor; with tipoAngulacao 2 two clipping planes follow the
// slice's plane. Any other angulation leaves the cut as it is and just renders.
void CControleExame::fatiar3d(int eixo)
{
    // Read before it is overwritten: the camera is repositioned only when the axis changes, so a
    // new slab on the same axis keeps the user's viewpoint.
    const int anterior = eixoFatia;
    eixoFatia = eixo;
    const bool mudou = eixo != anterior;
    if (!angulacaoAtiva) {
        // Extents on the two sides of the cursor. With fatorFatia1 = 10 the slab is 10 thick
        // either way: fatorFatia2 = 2 gives 5 on each side, any other value 10 and 0.
        double d = fatorFatia1;
        double e = 0.0;
        if (fatorFatia2 == 2) {
            d = d / 2;
            e = d;
        }
        fatiado = true;
        // Must run before the cases below: they write the limits of one axis only and leave the
        // other two as they are after this call.
        reiniciarRecorte();
        CCaixaRecorte* caixa = conjuntoCortes ? conjuntoCortes->caixaRecorte : nullptr;
        if (caixa && eixo >= 1 && eixo <= 3) {
            double cursor[3];
            conjuntoCortes->getPosicaoCortes(cursor);
            switch (eixo) {
            case 3:
                if (mudou)
                    posicionarCamera('I', false);
                caixa->z1 = cursor[2] - d;
                caixa->z2 = cursor[2] + e;
                break;
            case 1:
                if (mudou)
                    posicionarCamera('A', false);
                caixa->y1 = cursor[1] - d;
                caixa->y2 = cursor[1] + e;
                break;
            case 2:
                if (mudou)
                    posicionarCamera('R', false);
                // The sides are swapped here: with d = 10, e = 0 and the cursor at 50, x spans 50
                // to 60, while y or z would span 40 to 50.
                caixa->x1 = cursor[0] - e;
                caixa->x2 = cursor[0] + d;
                break;
            }
            caixa->calcularCentroTamanho();
            aplicarRecorte(true);
        }
    } else if (tipoAngulacao == 2 && mapperVolume) {
        // Clipping planes add up on the mapper; with the previous ones still there, only the
        // overlap of both slabs would stay visible.
        mapperVolume->RemoveAllClippingPlanes();
        CCorte2d* vista = corteDoTipo(conjuntoCortes, eixo);
        vtkPlane* plano = vista ? vista->getPlano() : nullptr;
        if (plano) {
            double o[3], n[3];
            plano->GetOrigin(o);
            plano->GetNormal(n);
            // A slab 2 x fatorFatia1 thick centred on the slice: each plane keeps the side
            // its normal points to and stands fatorFatia1 behind the slice.
            for (double sinal : {1.0, -1.0}) {
                vtkNew<vtkPlane> p;
                p->SetNormal(sinal * n[0], sinal * n[1], sinal * n[2]);
                // With n = (0, 0, 1), the slice at z = 40 and fatorFatia1 = 5, the first plane
                // stands at 35 and keeps what is above, the second at 45 and keeps what is below.
                // fatorFatia2 plays no part here.
                p->SetOrigin(o[0] - sinal * fatorFatia1 * n[0], o[1] - sinal * fatorFatia1 * n[1],
                             o[2] - sinal * fatorFatia1 * n[2]);
                mapperVolume->AddClippingPlane(p);
            }
            if (volume3d) {
                volume3d->copiarCameraCorte(vista);
                volume3d->renderizar();
            }
        }
    }
    renderizar3d();
    if (conjuntoCortes)
        conjuntoCortes->renderizarTodos();
}

// Builds the sphere and three lines on first use, and only with the points tool active or
// posicaoCirculo set; later calls just move them without checking either. The actors join the
// renderer during that build, so the 3-D view should exist by then.
void CControleExame::posicionarCursor3d(double x, double y, double z)
{
    if (!esferaCursor) {
        const bool ferramentaPontos = conjuntoCortes && conjuntoCortes->getFerramenta() == Ferramenta::Pontos;
        const bool opcaoCursor = perfilExibicao && perfilExibicao->posicaoCirculo;
        if (!ferramentaPontos && !opcaoCursor)
            return;
        esferaCursor = vtkSmartPointer<vtkSphereSource>::New();
        esferaCursor->SetCenter(0, 0, 0);
        esferaCursor->SetRadius(0.3);
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputConnection(esferaCursor->GetOutputPort());
        atorCursor = vtkSmartPointer<vtkActor>::New();
        atorCursor->SetMapper(mapper);
        vtkRenderer* ren = volume3d ? volume3d->renderer.Get() : nullptr;
        if (ren)
            ren->AddActor(atorCursor);
        for (int i = 0; i < 3; ++i) {
            linhasCursor[i] = vtkSmartPointer<vtkLineSource>::New();
            auto m = vtkSmartPointer<vtkPolyDataMapper>::New();
            m->SetInputConnection(linhasCursor[i]->GetOutputPort());
            atoresLinhasCursor[i] = vtkSmartPointer<vtkActor>::New();
            atoresLinhasCursor[i]->SetMapper(m);
            if (ren)
                ren->AddActor(atoresLinhasCursor[i]);
        }
    }
    // Each line runs h to both sides of the cursor along a slice's normal, so limites[1] = 160
    // gives a length of 160. Tilted slices tilt the lines too.
    const double h = limites[1] / 2;
    esferaCursor->SetCenter(x, y, z);
    CCorte2d* vistas[3] = {corteDoTipo(conjuntoCortes, 3), corteDoTipo(conjuntoCortes, 2),
                           corteDoTipo(conjuntoCortes, 1)};
    for (int i = 0; i < 3; ++i) {
        vtkPlane* plano = vistas[i] ? vistas[i]->getPlano() : nullptr;
        if (!plano || !linhasCursor[i])
            continue;
        double n[3];
        plano->GetNormal(n);
        linhasCursor[i]->SetPoint1(x - h * n[0], y - h * n[1], z - h * n[2]);
        linhasCursor[i]->SetPoint2(x + h * n[0], y + h * n[1], z + h * n[2]);
    }
}

void CControleExame::mostrarCursor3d(bool mostrar, bool linhas)
{
    if (!esferaCursor)
        return;
    if (atorCursor)
        atorCursor->SetVisibility(mostrar);
    for (auto& a : atoresLinhasCursor)
        if (a)
            a->SetVisibility(mostrar && linhas);
}

// Switching off parks the sphere far away and hides it but keeps the objects for the next time. If
// posicionarCursor3d built nothing, mostrarCursor3d finds no sphere and returns.
void CControleExame::ligarCursor3d(bool ligado, bool linhas)
{
    if (ligado)
        posicionarCursor3d(getPosicaoCorte('Y'), getPosicaoCorte('X'), getPosicaoCorte('Z'));
    else if (esferaCursor)
        esferaCursor->SetCenter(-1000, -1000, -1000);
    mostrarCursor3d(ligado, linhas);
}

void CControleExame::moverCorte(int tipo, double posicao)
{
    CCorte2d* vista = corteDoTipo(conjuntoCortes, tipo);
    if (!vista)
        return;
    vista->setPosicao(posicao);
    conjuntoCortes->renderizarTodos();
}

void CControleExame::animarParaPosicao(CPosicao* posicao)
{
    if (posicao && conjuntoCortes)
        conjuntoCortes->animarCortesAte(posicao->corteSagital, posicao->corteCoronal, posicao->corteAxial);
}

// altura is a height or one of two codes: -1 takes the height of the view whose code equals the
// element's lado; -2, for lado 3, 103 and 203, works the other way and moves the views to the
// picture, leaving the element in place.
void CControleExame::fixarAlturaElemento(int indice, double altura)
{
    if (!listaAtores || indice < 0 || indice >= listaAtores->size())
        return;
    CAtor* e = listaAtores->at(indice);
    const int c = e->lado;
    const double s = deslocamentoImagem(c);
    if (altura == -2 && (c == 3 || c == 103 || c == 203)) {
        if (conjuntoCortes) {
            const double z = e->imagem ? e->imagem->GetPosition()[2] : 0.0;
            if (e->imagem && z > 0 && z < limites[5]) {
                for (CCorte2d* v : conjuntoCortes->getCortes()) {
                    if (v->getCodigo() != c)
                        continue;
                    // A picture stands s away from its slice, so s is taken off: for lado 3 a
                    // picture at 41 gives slice 40, for lado 103 one at 39 does.
                    v->setPosicao(z - s);
                    if (c == 3)
                        if (CCorte2d* terceira = conjuntoCortes->getCorte(TipoVista::Oclusograma))
                            terceira->setPosicao(z - s);
                }
            }
            conjuntoCortes->renderizarTodos();
        }
        return;
    }
    if (altura == -1 && conjuntoCortes) {
        for (CCorte2d* v : conjuntoCortes->getCortes())
            if (v->getCodigo() == c)
                altura = v->getPosicao();
    }
    if (e->curva && e->curva->itens) {
        for (CItemTemplate* p : *e->curva->itens)
            p->z = altura;
        if (conjuntoCortes)
            conjuntoCortes->renderizarTodos();
    }
    if (e->imagem) {
        const double* p = e->imagem->GetPosition();
        e->imagem->SetPosition(p[0], p[1], altura + s);
    }
}

void CControleExame::deixarPlano(int indice)
{
    if (!listaAtores || indice < 0 || indice >= listaAtores->size())
        return;
    CAtor* e = listaAtores->at(indice);
    if (!e->imagem)
        return;
    double p[3];
    e->imagem->GetPosition(p);
    switch (e->lado) {
    case 1:
    case 101:
        // This turn points the picture's own y axis down in z, so its position is set near the top
        // of the volume (limites[5]). The sagittal case hangs down the same way, with the
        // picture's x axis running along y.
        e->imagem->SetOrientation(270, 0, 0);
        e->imagem->SetPosition(p[0], limites[3] + 1, limites[5] + 1);
        break;
    case 2:
        e->imagem->SetOrientation(-90, -90, 0);
        e->imagem->SetPosition(0, p[1], limites[5] - 1);
        break;
    case 3:
    case 103:
        e->imagem->SetOrientation(0, 0, 0);
        break;
    default: break;
    }
    if (conjuntoCortes)
        conjuntoCortes->renderizarTodos();
}

void CControleExame::ativarEndoscopia()
{
    if (!volume3d || !volume3d->renderer)
        return;
    volume3d->renderer->GetActiveCamera()->SetParallelScale(limites[5] / 30);
    volume3d->posicionarEndoscopia(1.0);
    volume3d->renderer->ResetCameraClippingRange();
}

// 0 puts the actor styles on the 3-D and slice views; -1 gives the slice views a multi-touch
// camera style and leaves the 3-D view alone; any other value goes back to the volume style and
// the slices' restored styles.
void CControleExame::setModoMoverAtores(int modo)
{
    const QList<CCorte2d*> vistas = conjuntoCortes ? conjuntoCortes->getCortes() : QList<CCorte2d*>();
    if (modo == 0) {
        if (volume3d)
            volume3d->ativarEstiloAtores();
        for (CCorte2d* v : vistas)
            v->ativarEstiloAtores();
    } else if (modo == -1) {
        // Each view gets a style object of its own, because a style serves one interactor at a
        // time; the interactor keeps it alive.
        for (CCorte2d* v : vistas)
            if (v->getJanela() && v->getJanela()->GetInteractor())
                v->getJanela()->GetInteractor()->SetInteractorStyle(
                    vtkSmartPointer<vtkInteractorStyleMultiTouchCamera>::New());
    } else {
        if (volume3d)
            volume3d->ativarEstiloVolume();
        for (CCorte2d* v : vistas)
            v->restaurarEstilo();
    }
}

// 0 and 1 are the reverse of vtkSmartVolumeMapper's own numbers (0 default, 1 ray cast), so the
// value cannot simply be passed through. 3 and 4 are handed on unchanged; other numbers leave the
// mappers alone but still render.
void CControleExame::setModoRenderizacao(int modo)
{
    for (vtkSmartVolumeMapper* m : {mapperVolume.Get(), mapperVolume2.Get()}) {
        if (!m)
            continue;
        switch (modo) {
        case 0: m->SetRequestedRenderModeToRayCast(); break;
        case 1: m->SetRequestedRenderModeToDefault(); break;
        case 3:
        case 4: m->SetRequestedRenderMode(modo); break;
        default: break;
        }
    }
    renderizar3d();
}

void CControleExame::setFerramenta(const QString& texto, CRegiao* regiao)
{
    const QString rotulo = regiao ? texto + QLatin1Char(' ') + regiao->nome : texto;
    if (conjuntoCortes)
        conjuntoCortes->textoDescricao = rotulo;
    // The panoramic window's views manager takes the same label for its measurements.
    if (conjuntoJanelas)
        conjuntoJanelas->setTextoRotulo(rotulo);
}

// SetUserTransform replaces the earlier transform, so angles count from the unturned state and do
// not add up. Slices and volume get the same turn to stay aligned; the voxels are untouched.
void CControleExame::rotacionarVolume(double anguloX, double anguloY, double anguloZ, double cx, double cy,
                                      double cz, bool inverso)
{
    const double centro[3] = {cx, cy, cz};
    vtkSmartPointer<vtkTransform> t = transformacaoGiro(anguloX, anguloY, anguloZ, centro, inverso);
    if (conjuntoCortes)
        for (CCorte2d* v : {conjuntoCortes->getCorteSagital(), conjuntoCortes->getCorteCoronal(),
                            conjuntoCortes->getCorteAxial()})
            if (v && v->getImagemSlice())
                v->getImagemSlice()->SetUserTransform(t);
    if (volume)
        volume->SetUserTransform(transformacaoGiro(anguloX, anguloY, anguloZ, centro, inverso));
}

// Mirrors the voxels themselves along axis 0 (x), 1 (y) or 2 (z). eixo2 = 0 means no second flip,
// so x can only come as eixo1: (2, 0) flips z alone, (1, 2) flips y and z.
void CControleExame::espelharVolume(int eixo1, int eixo2)
{
    if (!imagem)
        return;
    auto primeiro = vtkSmartPointer<vtkImageFlip>::New();
    primeiro->SetInputData(imagem);
    primeiro->SetFilteredAxis(eixo1);
    vtkImageAlgorithm* ultimo = primeiro;
    auto segundo = vtkSmartPointer<vtkImageFlip>::New();
    if (eixo2 != 0) {
        segundo->SetInputConnection(primeiro->GetOutputPort());
        segundo->SetFilteredAxis(eixo2);
        ultimo = segundo;
    }
    ultimo->Update();
    vtkSmartPointer<vtkImageData> saida = ultimo->GetOutput();
    // A copy first: the filters read `imagem`, which the result replaces.
    auto copia = vtkSmartPointer<vtkImageData>::New();
    copia->DeepCopy(saida);
    imagem->DeepCopy(copia);
    if (!imagemOriginal)
        imagemOriginal = vtkSmartPointer<vtkImageData>::New();
    imagemOriginal->DeepCopy(copia);
}

vtkVolumeProperty* CControleExame::propriedadeVolume()
{
    return volume ? volume->GetProperty() : nullptr;
}

// This and the four setters below do nothing without a volume and do not render; the new value
// shows at the next render.
void CControleExame::setAmbiente(double valor)
{
    if (vtkVolumeProperty* p = propriedadeVolume())
        p->SetAmbient(valor);
}

void CControleExame::setDifuso(double valor)
{
    if (vtkVolumeProperty* p = propriedadeVolume())
        p->SetDiffuse(valor);
}

void CControleExame::setEspecular(double valor)
{
    if (vtkVolumeProperty* p = propriedadeVolume())
        p->SetSpecular(valor);
}

void CControleExame::setPotenciaEspecular(double valor)
{
    if (vtkVolumeProperty* p = propriedadeVolume())
        p->SetSpecularPower(valor);
}

// The length over which the opacity function's value applies: at opacity 0.5, a path of 2 units
// gathers 0.75 with valor 1 but 0.5 with valor 2, so smaller values look denser.
void CControleExame::setDistanciaOpacidade(double valor)
{
    if (vtkVolumeProperty* p = propriedadeVolume())
        p->SetScalarOpacityUnitDistance(valor);
}

void CControleExame::setMostrarPontos(bool mostrar)
{
    if (perfilExibicao)
        perfilExibicao->todosPontos = mostrar;
    renderizarTudo();
}
