/*
 * Turns mouse and key events into an outline of picked world points and a cut of the volume. Left
 * clicks and right drags append points through the same pick and end in the same cut. The outline
 * lives in the 3-D view, not in the style, and the view is looked up again for each point, cut or
 * undo.
 */
#include "RecorteInteractorStyle.h"

#include "CControleExame.h"
#include "views/CVolume3d.h"

#include <QCursor>
#include <QGuiApplication>
#include <vtkAbstractPicker.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

vtkStandardNewMacro(RecorteInteractorStyle);

namespace
{
CVolume3d* volume3dAtual()
{
    CControleExame* e = CControleExame::atual();
    return e ? e->volume3d : nullptr;
}
} // namespace

void RecorteInteractorStyle::recortar()
{
    CVolume3d* v = volume3dAtual();
    if (!v)
        return;
    // An override cursor needs a QGuiApplication; under a plain QCoreApplication, or none, the
    // cast gives null and the cursor is left alone.
    const bool comCursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (comCursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    v->recortar3d();
    if (comCursor)
        QGuiApplication::restoreOverrideCursor();
}

void RecorteInteractorStyle::OnLeftButtonDown()
{
    // First click of a pair: a point of the outline. Second click without a mouse move:
    // a double click cuts when it came fast enough (or the window system calls it one); a
    // slow one does nothing.
    switch (cliques.pressionar(Interactor && Interactor->GetRepeatCount() > 0)) {
    case 0: adicionarPontoRecorte(); break;
    // The first click of the pair has already added its point, so the cut includes it.
    case 1: recortar(); break;
    default: break;
    }
}

void RecorteInteractorStyle::OnMouseMove()
{
    cliques.mover();
    if (desenhando)
        adicionarPontoRecorte();
    else
        vtkInteractorStyleMultiTouchCamera::OnMouseMove();
}

void RecorteInteractorStyle::OnMiddleButtonDown()
{
    vtkInteractorStyleTrackballCamera::OnMiddleButtonDown();
}

void RecorteInteractorStyle::OnMiddleButtonUp()
{
    vtkInteractorStyleTrackballCamera::OnMiddleButtonUp();
}

void RecorteInteractorStyle::OnRightButtonDown()
{
    // The press adds the starting point itself, since OnMouseMove appends only while desenhando is
    // set.
    adicionarPontoRecorte();
    desenhando = true;
}

void RecorteInteractorStyle::OnRightButtonUp()
{
    // Cleared before the cut, so that a move arriving during or after it adds no point.
    desenhando = false;
    recortar();
}

void RecorteInteractorStyle::OnKeyPress()
{
    const char* s = Interactor ? Interactor->GetKeySym() : nullptr;
    const QString tecla = QString::fromLatin1(s ? s : "");
    CVolume3d* v = volume3dAtual();
    if (!v)
        return;
    // Without an interactor tecla is empty, so the "z" comparison fails before GetControlKey is
    // reached.
    if (tecla == QLatin1String("Delete") ||
        (tecla.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0 && Interactor->GetControlKey()))
        v->desfazerUltimoRecorte();
}

void RecorteInteractorStyle::adicionarPontoRecorte()
{
    CVolume3d* v = volume3dAtual();
    vtkRenderWindow* janela = Interactor ? Interactor->GetRenderWindow() : nullptr;
    if (!v || !janela)
        return;
    const int x = Interactor->GetEventPosition()[0], y = Interactor->GetEventPosition()[1];
    const int* tamanho = janela->GetSize();
    if (y > tamanho[1] || x < 0 || y < 0 || x > tamanho[0])
        return;
    vtkRenderer* r = janela->GetRenderers()->GetFirstRenderer();
    vtkAbstractPicker* seletor = Interactor->GetPicker();
    if (!r || !seletor)
        return;
    seletor->Pick(x, y, 0, r);
    if (!v->pontosRecorte)
        v->pontosRecorte = vtkSmartPointer<vtkPoints>::New();
    v->pontosRecorte->InsertNextPoint(seletor->GetPickPosition());
    janela->Render();
}
