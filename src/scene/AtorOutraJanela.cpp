#include "AtorOutraJanela.h"

#include <vtkActor.h>
#include <vtkCommand.h>
#include <vtkMapper.h>
#include <vtkTexture.h>
#include <vtkWeakPointer.h>

#include <string>

namespace
{
// Keeps one window's actor in step with the element's actor (and, for a move made in that
// window, the element's actor with it).
class SeguirAtor : public vtkCommand
{
public:
    static SeguirAtor* New() { return new SeguirAtor; }

    vtkWeakPointer<vtkActor> original;
    vtkWeakPointer<vtkActor> copia;

    void Execute(vtkObject* origem, unsigned long, void*) override
    {
        if (ocupado || !original || !copia)
            return;
        ocupado = true;
        if (origem == copia.GetPointer())
            devolverPose();
        else
            seguir();
        ocupado = false;
    }

    void seguir()
    {
        vtkActor* o = original;
        vtkActor* c = copia;
        // The element's mapper may have been replaced since: the new one is watched.
        if (o->GetMapper() != mapperObservado.GetPointer()) {
            if (mapperObservado)
                mapperObservado->RemoveObserver(observacaoMapper);
            mapperObservado = o->GetMapper();
            if (mapperObservado)
                observacaoMapper = mapperObservado->AddObserver(vtkCommand::ModifiedEvent, this);
        }
        // Property, back-face property, visibility, pose and the rest of the prop's state;
        // the mapper and the texture stay this window's own.
        c->ShallowCopy(o);
        c->SetMapper(nullptr);
        c->SetTexture(nullptr);
        if (vtkMapper* m = o->GetMapper()) {
            if (!mapper || mapper->GetClassName() != std::string(m->GetClassName()))
                mapper.TakeReference(m->NewInstance());
            mapper->ShallowCopy(m);   // the same mesh and clipping planes
            c->SetMapper(mapper);
        }
        if (vtkTexture* t = o->GetTexture()) {
            if (!textura)
                textura = vtkSmartPointer<vtkTexture>::New();
            if (t->GetNumberOfInputConnections(0) > 0)
                textura->SetInputConnection(t->GetInputConnection(0, 0));
            textura->SetInterpolate(t->GetInterpolate());
            textura->SetRepeat(t->GetRepeat());
            textura->SetEdgeClamp(t->GetEdgeClamp());
            textura->SetColorMode(t->GetColorMode());
            c->SetTexture(textura);
        }
    }

    void devolverPose()
    {
        vtkActor* o = original;
        vtkActor* c = copia;
        o->SetOrigin(c->GetOrigin());
        o->SetPosition(c->GetPosition());
        o->SetOrientation(c->GetOrientation());
        o->SetScale(c->GetScale());
        // A user matrix is shared by both actors: a move made in it is already the element's.
    }

    unsigned long observacaoMapper = 0;
    vtkWeakPointer<vtkMapper> mapperObservado;
    vtkSmartPointer<vtkMapper> mapper;
    vtkSmartPointer<vtkTexture> textura;

private:
    // A change made while following is not sent back, nor one sent back followed again.
    static bool ocupado;
};

bool SeguirAtor::ocupado = false;
} // namespace

vtkSmartPointer<vtkActor> atorParaOutraJanela(vtkActor* original)
{
    auto copia = vtkSmartPointer<vtkActor>::New();
    if (!original)
        return copia;
    vtkSmartPointer<SeguirAtor> seguir = vtkSmartPointer<SeguirAtor>::New();
    seguir->original = original;
    seguir->copia = copia;
    seguir->seguir();
    original->AddObserver(vtkCommand::ModifiedEvent, seguir);
    copia->AddObserver(vtkCommand::ModifiedEvent, seguir);
    return copia;
}
