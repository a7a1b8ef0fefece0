// The 3-D slicing slots of the main window and the clipping planes of the pane menu.
#include "ComandosCorte3d.h"

#include "CConjuntoCortes.h"
#include "CControleExame.h"
#include "CCorte2d.h"
#include "CFormBuilder.h"
#include "VUXQuilm.h"
#include "persistence/TipoVista.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkSmartVolumeMapper.h>

// The 0 for an unknown name is not an error value: menuFatiar3d takes it as the command to leave
// slicing.
int ladoFatiar3d(const QString& nomeObjeto)
{
    if (nomeObjeto == QLatin1String("actionFatiarAxial"))
        return 3;
    if (nomeObjeto == QLatin1String("actionFatiarSagital"))
        return 2;
    if (nomeObjeto == QLatin1String("actionFatiarCoronal"))
        return 1;
    return 0;
}

void copiarBarraCorte(const QScrollBar* origem, QScrollBar* destino)
{
    if (!origem || !destino)
        return;
    // Without the block, setting range and value would run the target's slots and move the slice.
    const QSignalBlocker bloqueio(destino);
    // The range goes first because setValue clamps to it: with an old range of 0 to 99, a value of
    // 300 would end as 99.
    destino->setRange(origem->minimum(), origem->maximum());
    destino->setValue(origem->value());
}

bool comandoRecorte3d(CControleExame* exame, const QString& ch)
{
    struct Plano
    {
        const char* nome;
        int vista;   // 1 coronal, 2 sagittal, 3 axial
        bool invertido;
    };
    // Two entries per slice direction, one for either side of the plane.
    static const Plano planos[] = {
        {"mnuRecorteBB", 3, false}, {"mnuRecorteCC", 3, true},  {"mnuRecorteDD", 1, false},
        {"mnuRecorteEE", 1, true},  {"mnuRecorteFF", 2, false}, {"mnuRecorteGG", 2, true},
    };
    // Without a study even a known crop command returns false.
    if (!exame)
        return false;
    if (ch == QLatin1String("mnuRecorteAA")) {
        if (exame->mapperVolume)
            exame->mapperVolume->RemoveAllClippingPlanes();
        exame->renderizar3d();
        return true;
    }
    for (const Plano& p : planos) {
        if (ch != QLatin1String(p.nome))
            continue;
        CConjuntoCortes* cortes = exame->conjuntoCortes;
        CCorte2d* vista = nullptr;
        if (cortes)
            vista = p.vista == TipoVista::Axial     ? cortes->getCorteAxial()
                    : p.vista == TipoVista::Coronal ? cortes->getCorteCoronal()
                                                    : cortes->getCorteSagital();
        // With no view, plane or mapper nothing is added, but the command still renders and counts
        // as handled.
        if (vista && vista->getPlano() && exame->mapperVolume) {
            vtkNew<vtkPlane> plano;
            vista->copiarPlano(plano, p.invertido);
            // The mapper holds its own reference, so the plane outlives this block. Planes add up
            // until mnuRecorteAA removes them.
            exame->mapperVolume->AddClippingPlane(plano);
        }
        exame->renderizar3d();
        return true;
    }
    return false;
}

void VUXQuilm::menuFatiar3d()
{
    if (!controleExame)
        return;
    // Called directly rather than by a signal, there is no sender; the empty name gives 0 and
    // slicing ends.
    const int lado = ladoFatiar3d(sender() ? sender()->objectName() : QString());
    // Through the virtual slot, so that a subclass of the window may take it over.
    static_cast<IJanelaPrincipal*>(this)->menuFatiar3d(lado);
}

void VUXQuilm::menuFatiar3d(int lado)
{
    if (!controleExame)
        return;
    // Leaving slicing also turns the crop off and returns to arrangement 0.
    if (lado == 0) {
        controleExame->fatiar3d(0);
        controleExame->aplicarRecorte(false);
        setDisposicao(0);
        return;
    }
    if (lado < 1 || lado > 3)
        return;
    // The 3-D window's scroll bar continues from the slice position without moving anything.
    if (CFormBuilder* origem = janelaDoTipo(lado))
        copiarBarraCorte(origem->sb, janela3d ? janela3d->sb : nullptr);
    controleExame->fatiar3d(lado);
    // The arrangements do not follow the order of the sides: 1 opens 7, 2 opens 6 and 3 opens 8.
    setDisposicao(lado == 1 ? 7 : lado == 2 ? 6 : 8);
}
