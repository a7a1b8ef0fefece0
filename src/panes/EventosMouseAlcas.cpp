// The slice views' handles: the crop box (edges, corners, centre) and the two oblique guide
// lines (rotate, translate, move the crossing).
#include "EventosMouse.h"

#include "CContexto.h"
#include "CControleExame.h"
#include "persistence/CPerfilExibicao.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <QApplication>
#include <QCursor>

#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

namespace
{
// Signed perpendicular distance from (x, y) to the endless line through the two ends in s, so a
// point beyond either end can still count as on the line. The sign tells the side: for (0, 0) to
// (10, 0), the point (5, 3) gives (5*0 - 3*10)/10 = -3. The guide tests take fabs of it.
double distanciaLinhaTela(const double s[4], double x, double y)
{
    const double dx = s[2] - s[0], dy = s[3] - s[1];
    const double len = std::hypot(dx, dy);
    // Both ends can project to the same pixel; the distance to that point avoids dividing by zero.
    if (len == 0)
        return std::hypot(x - s[0], y - s[1]);
    return ((x - s[0]) * dy - (y - s[1]) * dx) / len;
}

bool eRotacao(int a)
{
    return (a >= 21 && a <= 26) || (a >= 31 && a <= 36);
}
} // namespace

// Refreshes the display segments that testarGuias and cursorGuias measure against, so both call it
// first. With no renderer the previous segments stay as they were.
void EventosMouse::atualizarLinhasGuia()
{
    CCorte2d* v = vista();
    if (!desenhos || !v || !v->getRenderizador())
        return;
    vtkRenderer* ren = v->getRenderizador();
    const double* A = desenhos->pontoReferencia1;
    const double* G = desenhos->pontoReferencia2;
    const double* T = desenhos->pontoReferencia3;
    // The projection fills three values but a segment end keeps two, so it goes through r; writing
    // straight into the second end would run past the four values of the line.
    auto tela = [&](const double p[3], double* d) {
        double r[3];
        ComputeWorldToDisplay(ren, p[0], p[1], p[2], r);
        d[0] = r[0];
        d[1] = r[1];
    };
    // Just one end of each line is stored. The other is its mirror through the crossing G: with A
    // at 10 and G at 30, A2 is 2*30 - 10 = 50.
    double A2[3], T2[3];
    for (int i = 0; i < 3; ++i) {
        A2[i] = 2 * G[i] - A[i];
        T2[i] = 2 * G[i] - T[i];
    }
    tela(A, desenhos->linhaReferencia1);
    tela(A2, desenhos->linhaReferencia1 + 2);
    tela(T, desenhos->linhaReferencia2);
    tela(T2, desenhos->linhaReferencia2 + 2);
}

// Finds the crop-box handle under the mouse. With comoCursor it returns a cursor shape and leaves
// alca alone; otherwise it returns the handle code and stores it for arrastarCaixa. The two number
// sets overlap (12 is a shape for horizontal edges but also the sagittal centre handle), so a
// result must be read according to the flag. Later tests overwrite earlier ones: edges, then
// corners, then the centre.
int EventosMouse::testarCaixa(bool comoCursor)
{
    CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
    if (!exame || !exame->fatiado || Interactor->GetShiftKey() || exame->eixoFatia != 0 || !conj ||
        !conj->caixaRecorte)
        return 0;
    const CCaixaRecorte* b = conj->caixaRecorte;
    const int tipo = tipoVista();
    int h = 0;
    // With the type 2 angulation active the box is tested as a screen rectangle, with a tolerance
    // of 3 pixels; the other branch compares world coordinates with a tolerance of 1.
    if (exame->tipoAngulacao == 2 && exame->angulacaoAtiva && desenhos) {
        double mn[2], mx[2];
        desenhos->retanguloCaixa(mn, mx);
        const double ex = posicaoEvento[0], ey = posicaoEvento[1];
        if (tipo == TipoVista::Axial || tipo == TipoVista::Coronal) {
            if (perto(ex, mn[0], 3))
                h = comoCursor ? 13 : 1;
            if (perto(ex, mx[0], 3))
                h = comoCursor ? 13 : 2;
        }
        if (tipo == TipoVista::Axial) {
            if (perto(ey, mn[1], 3))
                h = comoCursor ? 12 : 5;
            if (perto(ey, mx[1], 3))
                h = comoCursor ? 12 : 6;
        }
        // Screen x runs along the volume's y in the sagittal view, so its vertical edges give the
        // y codes 5 and 6 instead of 1 and 2.
        if (tipo == TipoVista::Sagital) {
            if (perto(ex, mn[0], 3))
                h = comoCursor ? 13 : 5;
            if (perto(ex, mx[0], 3))
                h = comoCursor ? 13 : 6;
        }
        if (tipo == TipoVista::Coronal || tipo == TipoVista::Sagital) {
            if (perto(ey, mn[1], 3))
                h = comoCursor ? 12 : 3;
            if (perto(ey, mx[1], 3))
                h = comoCursor ? 12 : 4;
        }
        if (perto(ex, (mn[0] + mx[0]) / 2, 3) && perto(ey, (mn[1] + mx[1]) / 2, 3))
            h = comoCursor ? 14
                           : (tipo == TipoVista::Axial     ? 10
                              : tipo == TipoVista::Coronal ? 11
                              : tipo == TipoVista::Sagital ? 12
                                                           : h);
    } else {
        const double px = pontoEscolhido[0], py = pontoEscolhido[1], pz = pontoEscolhido[2];
        const double t = 1.0;
        if (perto(px, b->x1, t))
            h = comoCursor ? 13 : 1;
        if (perto(px, b->x2, t))
            h = comoCursor ? 13 : 2;
        if (perto(pz, b->z1, t))
            h = comoCursor ? 12 : 3;
        if (perto(pz, b->z2, t))
            h = comoCursor ? 12 : 4;
        // A y face shows as a horizontal edge in the axial view and as a vertical one in the
        // sagittal view, hence the choice of shape.
        if (perto(py, b->y1, t))
            h = comoCursor ? (tipo == TipoVista::Axial ? 12 : 13) : 5;
        if (perto(py, b->y2, t))
            h = comoCursor ? (tipo == TipoVista::Axial ? 12 : 13) : 6;
        // A corner is two coordinates, each near its own face: a against va and b against vb.
        // codigo must match a case in arrastarCaixa. The x2/y2 corner is 95 because 10 is already
        // the axial centre handle.
        struct Canto
        {
            double a, va, b, vb;
            int codigo, cursor;
        };
        const Canto cantos[12] = {
            {px, b->x1, py, b->y1, 7, 17},  {px, b->x1, py, b->y2, 8, 16},  {px, b->x2, py, b->y1, 9, 16},
            {px, b->x2, py, b->y2, 95, 17}, {px, b->x1, pz, b->z1, 13, 16}, {px, b->x1, pz, b->z2, 14, 17},
            {px, b->x2, pz, b->z1, 15, 17}, {px, b->x2, pz, b->z2, 16, 16}, {py, b->y1, pz, b->z1, 17, 16},
            {py, b->y1, pz, b->z2, 18, 17}, {py, b->y2, pz, b->z1, 19, 17}, {py, b->y2, pz, b->z2, 20, 16}};
        for (const Canto& c : cantos)
            if (perto(c.a, c.va, t) && perto(c.b, c.vb, t))
                h = comoCursor ? c.cursor : c.codigo;
        // Tested last so that a very small box can still be moved: with x1 = 10 and x2 = 11, a
        // point at 10.4 is near both faces and the centre, and the centre wins.
        const double cx = (b->x1 + b->x2) / 2, cy = (b->y1 + b->y2) / 2, cz = (b->z1 + b->z2) / 2;
        if ((tipo == TipoVista::Axial || tipo == TipoVista::Panoramica || tipo == 7) && perto(px, cx, t) &&
            perto(py, cy, t))
            h = comoCursor ? 14 : 10;
        if (tipo == TipoVista::Coronal && perto(px, cx, t) && perto(pz, cz, t))
            h = comoCursor ? 14 : 11;
        if (tipo == TipoVista::Sagital && perto(py, cy, t) && perto(pz, cz, t))
            h = comoCursor ? 14 : 12;
    }
    // A miss stores 0 too, which drops a handle left from an earlier press.
    if (!comoCursor)
        alca = h;
    return h;
}

int EventosMouse::testarGuias()
{
    CPerfilExibicao* perfil = exame ? exame->perfilExibicao : nullptr;
    if (!exame || !exame->angulacaoAtiva || !perfil || !perfil->guias || !desenhos)
        return 0;
    atualizarLinhasGuia();
    const double E = std::fabs(distanciaLinhaTela(desenhos->linhaReferencia1, posicaoEvento[0], posicaoEvento[1]));
    const double F = std::fabs(distanciaLinhaTela(desenhos->linhaReferencia2, posicaoEvento[0], posicaoEvento[1]));
    const double* A = desenhos->pontoReferencia1;
    const double* G = desenhos->pontoReferencia2;
    const double* T = desenhos->pontoReferencia3;
    double A2[3], T2[3];
    for (int i = 0; i < 3; ++i) {
        A2[i] = 2 * G[i] - A[i];
        T2[i] = 2 * G[i] - T[i];
    }
    const double* p = pontoEscolhido;
    // In-plane axes of the view.
    int u = 0, w = 2;
    // View kinds of 100 and above are handled like their remainder; kinds other than sagittal and
    // axial keep the x and z axes.
    const int tipo = tipoVista() % 100;
    if (tipo == TipoVista::Sagital) {
        u = 1;
        w = 2;
    } else if (tipo == TipoVista::Axial) {
        u = 0;
        w = 1;
    }
    auto dist = [&](const double* q) { return std::hypot(q[u] - p[u], q[w] - p[w]); };
    auto sinal = [&](double a, double b, double c) {
        sinalGuia[0] = a;
        sinalGuia[1] = b;
        sinalGuia[2] = c;
    };
    int h = 0;
    if (E <= 2) {
        // The end nearer the mouse sets the sign. Dragging stores only A, so a grab at A2 moves A
        // the opposite way: with G = 30 and A = 10, pulling A2 from 50 by 3 takes A to 7 and A2 to
        // 53.
        const bool aLonge = dist(A2) > dist(A);
        const int base = tipo == TipoVista::Coronal ? 21 : (tipo == TipoVista::Sagital ? 23 : 25);
        if (aLonge) {
            h = base;
            sinal(1, 1, 1);
        } else {
            h = base + 1;
            sinal(-1, -1, -1);
        }
        if (F < 70)
            h = tipo == TipoVista::Axial ? 43 : 42;
    }
    if (F <= 2) {
        if (tipo == TipoVista::Coronal) {
            if (dist(T2) > dist(T)) {
                h = 31;
                sinal(-1, 1, 1);
            } else {
                h = 32;
                sinal(1, -1, -1);
            }
            if (E < 70)
                h = 44;
        } else if (tipo == TipoVista::Sagital) {
            // The comparison runs the other way round from the coronal one: here 33 is the T2 end
            // and 34 the T end. arrastarGuias relies on this pairing for its turn direction.
            if (dist(T) > dist(T2)) {
                h = 33;
                sinal(1, -1, 1);
            } else {
                h = 34;
                sinal(-1, 1, -1);
            }
            if (E < 70)
                h = 43;
        } else {
            if (dist(T2) > dist(T))
                sinal(1, -1, 1);
            else
                sinal(-1, 1, -1);
            double gd[3];
            CCorte2d* v = vista();
            if (v && v->getRenderizador())
                ComputeWorldToDisplay(v->getRenderizador(), G[0], G[1], G[2], gd);
            else
                gd[1] = 0;
            // In the axial view the code comes from the screen side: display y grows upwards, so
            // 36 is above the crossing and 35 below it or level with it.
            h = posicaoEvento[1] > gd[1] ? 36 : 35;
            if (E < 70)
                h = 44;
        }
    }
    // Within 1 world unit of the crossing on both in-plane axes, the drag moves all the slices
    // together, whatever the line tests chose.
    if (perto(p[u], G[u], 1.0) && perto(p[w], G[w], 1.0))
        h = 41;
    // A miss leaves alca as it was, unlike testarCaixa, so callers must look at the returned value
    // to know whether a guide was hit.
    if (h)
        alca = h;
    return h;
}

// Hover counterpart of testarGuias: returns a shape without touching alca, and also works while
// angulation is off. Its limits of 2 and 70 pixels must stay equal to those of testarGuias, or the
// cursor would promise a different drag from the one a press starts.
int EventosMouse::cursorGuias()
{
    CPerfilExibicao* perfil = exame ? exame->perfilExibicao : nullptr;
    if (!perfil || !perfil->guias || !desenhos)
        return 0;
    atualizarLinhasGuia();
    const double E = std::fabs(distanciaLinhaTela(desenhos->linhaReferencia1, posicaoEvento[0], posicaoEvento[1]));
    const double F = std::fabs(distanciaLinhaTela(desenhos->linhaReferencia2, posicaoEvento[0], posicaoEvento[1]));
    const bool on1 = E <= 2, on2 = F <= 2;
    const bool obliquo = exame && exame->angulacaoAtiva;
    int forma = 0;
    if (on1 && on2)
        forma = 18;
    else if (on1)
        forma = obliquo ? (F < 70 ? 12 : 2) : 12;
    else if (on2)
        forma = obliquo ? (E < 70 ? 13 : 2) : 13;
    // Without angulation, shape 2 appears only in the outer 20 pixels of the view; the crossing
    // keeps 18 even there.
    if ((on1 || on2) && !obliquo && forma != 18) {
        CCorte2d* v = vista();
        if (v && v->getRenderizador()) {
            const int* tam = v->getRenderizador()->GetSize();
            const int x = posicaoEvento[0], y = posicaoEvento[1];
            if (x < 20 || x > tam[0] - 20 || y < 20 || y > tam[1] - 20)
                forma = 2;
        }
    }
    // Comes last because it replaces the shapes chosen above, the crossing included, when another
    // tool is in use.
    if ((on1 || on2) && ferramenta != Ferramenta::Navegar && ferramenta != Ferramenta::Pontos)
        forma = 24;
    return forma;
}

// Applies one mouse motion to the handle in alca. Rotations move the reference point A, moves push
// slices, and what follows depends on tipoAngulacao: 2 rebuilds the oblique planes during the
// drag, 1 sets the angles on the view, and 0 leaves them for soltarGiro.
void EventosMouse::arrastarGuias()
{
    if (!desenhos || !exame)
        return;
    const double dx = delta[0], dy = delta[1], dz = delta[2];
    double* A = desenhos->pontoReferencia1;
    const int a = alca;
    const double s = (a == 31 || a == 33 || a == 35) ? 1.0 : -1.0;
    if (a >= 21 && a <= 26) {
        A[0] += sinalGuia[0] * dx;
        A[1] += sinalGuia[1] * dy;
        A[2] += sinalGuia[2] * dz;
    } else if (a == 31 || a == 32) {
        A[0] -= s * dz;
        A[1] += s * dy;
        A[2] += s * dx;
    } else if (a == 33 || a == 34) {
        A[0] += s * dx;
        A[1] -= s * dz;
        A[2] += s * dy;
    } else if (a == 35 || a == 36) {
        A[0] += s * dy;
        A[1] -= s * dx;
        A[2] -= s * dz;
    }
    CConjuntoCortes* conj = exame->conjuntoCortes;
    // Goes through the target view's own style when it is an EventosMouse, so that the style's
    // moverCorte handles the step; otherwise the view is moved directly.
    auto empurrar = [](CCorte2d* v, double d) {
        if (!v)
            return;
        if (auto* e = EventosMouse::SafeDownCast(v->getEstiloMouse()))
            e->moverCorte(d);
        else
            v->moverCorte(d);
    };
    if (a == 41)
        deslocarCortes(dx, dy, dz);
    else if (a == 42 && conj)
        empurrar(conj->getCorteAxial(), dz);
    else if (a == 43 && conj)
        empurrar(conj->getCorteCoronal(), dy);
    else if (a == 44 && conj)
        empurrar(conj->getCorteSagital(), -dx);
    CCorte2d* v = vista();
    // Order matters: the pick depends on the camera, so the planes and cameras are updated before
    // the position is computed again, and the 3D cursor follows from that new position.
    if (exame->tipoAngulacao == 2 && exame->angulacaoAtiva && v) {
        v->atualizarPlanosObliquos();
        v->alinharCameras();
        calcularPosicao();
        atualizarCursor3d();
        if (exame->eixoFatia != 0)
            exame->fatiar3d(exame->eixoFatia);
    }
    if (eRotacao(a) && conj) {
        const double c = conj->getCorteCoronal() ? conj->getCorteCoronal()->getAnguloReferencia() : 0;
        const double sg = conj->getCorteSagital() ? conj->getCorteSagital()->getAnguloReferencia() : 0;
        const double ax = conj->getCorteAxial() ? conj->getCorteAxial()->getAnguloReferencia() : 0;
        if (exame->tipoAngulacao == 1 && v) {
            // The order here is sagittal, coronal, axial; aplicarAngulacao in soltarGiro takes
            // coronal first and negated values.
            v->setAngulacao(sg, c, ax, false);
            conj->angulacaoAlterada = true;
        } else if (exame->tipoAngulacao == 2) {
            conj->angulacaoAlterada = true;
        }
        renderizar();
    }
}

// Moves the faces named by alca by the last motion and reapplies the crop. The codes are those of
// testarCaixa, so a new handle needs a case here as well.
void EventosMouse::arrastarCaixa()
{
    CConjuntoCortes* conj = exame ? exame->conjuntoCortes : nullptr;
    if (!conj || !conj->caixaRecorte || alca <= 0)
        return;
    CCaixaRecorte* b = conj->caixaRecorte;
    const double dx = delta[0], dy = delta[1], dz = delta[2];
    const int a = alca;
    const bool obliquo2 = exame->tipoAngulacao == 2 && exame->angulacaoAtiva;
    // The oblique box is held as size and centre. The size takes the whole motion and the centre
    // half, which keeps the opposite face still: size 40 at centre 100 spans 80 to 120, and case 2
    // with dx = 4 gives 44 at 102, or 80 to 124. In z the signs are swapped: code 3 grows with
    // positive dz.
    if (obliquo2 && a >= 1 && a <= 6) {
        switch (a) {
        case 1: b->tamanhoX -= dx; b->centroX += dx / 2; break;
        case 2: b->tamanhoX += dx; b->centroX += dx / 2; break;
        case 3: b->tamanhoZ += dz; b->centroZ += dz / 2; break;
        case 4: b->tamanhoZ -= dz; b->centroZ += dz / 2; break;
        case 5: b->tamanhoY -= dy; b->centroY += dy / 2; break;
        case 6: b->tamanhoY += dy; b->centroY += dy / 2; break;
        default: break;
        }
    } else {
        switch (a) {
        case 1: b->x1 += dx; break;
        case 2: b->x2 += dx; break;
        case 3: b->z1 += dz; break;
        case 4: b->z2 += dz; break;
        case 5: b->y1 += dy; break;
        case 6: b->y2 += dy; break;
        case 7: b->x1 += dx; b->y1 += dy; break;
        case 8: b->x1 += dx; b->y2 += dy; break;
        case 9: b->x2 += dx; b->y1 += dy; break;
        case 95: b->x2 += dx; b->y2 += dy; break;
        case 13: b->x1 += dx; b->z1 += dz; break;
        case 14: b->x1 += dx; b->z2 += dz; break;
        case 15: b->x2 += dx; b->z1 += dz; break;
        case 16: b->x2 += dx; b->z2 += dz; break;
        case 17: b->y1 += dy; b->z1 += dz; break;
        case 18: b->y1 += dy; b->z2 += dz; break;
        case 19: b->y2 += dy; b->z1 += dz; break;
        case 20: b->y2 += dy; b->z2 += dz; break;
        default: break;
        }
    }
    // Centre handles shift both faces and the stored centre by the same amount, so the size holds
    // and the face and centre values move together in either mode.
    if (a == 10) {
        b->x1 += dx; b->x2 += dx; b->centroX += dx;
        b->y1 += dy; b->y2 += dy; b->centroY += dy;
    } else if (a == 11) {
        b->x1 += dx; b->x2 += dx; b->centroX += dx;
        b->z1 += dz; b->z2 += dz; b->centroZ += dz;
    } else if (a == 12) {
        b->y1 += dy; b->y2 += dy; b->centroY += dy;
        b->z1 += dz; b->z2 += dz; b->centroZ += dz;
    }
    exame->aplicarRecorte(true);
    if (gContexto.janelaPrincipal)
        gContexto.updateCmbTamanho(tipoVista());
}

// Ends a guide drag. Only with tipoAngulacao 0 are the angles applied here, since the volume is
// then turned once on release instead of at each motion. Views that are absent count as angle 0.
void EventosMouse::soltarGiro()
{
    if (!exame || !exame->angulacaoAtiva)
        return;
    if (eRotacao(alca) && exame->tipoAngulacao == 0) {
        CConjuntoCortes* conj = exame->conjuntoCortes;
        const double c = conj && conj->getCorteCoronal() ? conj->getCorteCoronal()->getAnguloReferencia() : 0;
        const double s = conj && conj->getCorteSagital() ? conj->getCorteSagital()->getAnguloReferencia() : 0;
        const double a = conj && conj->getCorteAxial() ? conj->getCorteAxial()->getAnguloReferencia() : 0;
        if (qApp)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        // Cleared before the volume is turned and rendered, so code reached from those calls no
        // longer sees a handle held.
        alca = 0;
        if (exame->volume3d)
            exame->volume3d->aplicarAngulacao(-c, -s, -a, true, true);
        exame->setProgresso(100);
        exame->renderizar3d();
        // Qt stacks override cursors, so this must pair with the wait cursor set above or it would
        // stay on.
        if (qApp)
            QApplication::restoreOverrideCursor();
    }
    alca = 0;
    if (gContexto.janelaPrincipal)
        gContexto.atualizaFrmAngulacao();
}
