#include "AtorOutraJanela.h"

#include <vtkAbstractMapper3D.h>
#include <vtkActor.h>
#include <vtkCommand.h>
#include <vtkImageActor.h>
#include <vtkImageMapper3D.h>
#include <vtkMapper.h>
#include <vtkProp3D.h>
#include <vtkTexture.h>
#include <vtkWeakPointer.h>

#include <string>

namespace
{
// Keeps one window's prop in step with the element's prop (and, for a move made in that
// window, the element's prop with it).
class SeguirProp : public vtkCommand
{
public:
    vtkWeakPointer<vtkProp3D> original;
    vtkWeakPointer<vtkProp3D> copia;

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

    virtual void seguir() = 0;

    // The element's mapper may have been replaced since: the new one is watched.
    void observarMapper(vtkAbstractMapper3D* m)
    {
        if (m == mapperObservado.GetPointer())
            return;
        if (mapperObservado)
            mapperObservado->RemoveObserver(observacaoMapper);
        mapperObservado = m;
        if (mapperObservado)
            observacaoMapper = mapperObservado->AddObserver(vtkCommand::ModifiedEvent, this);
    }

    void devolverPose()
    {
        vtkProp3D* o = original;
        vtkProp3D* c = copia;
        o->SetOrigin(c->GetOrigin());
        o->SetPosition(c->GetPosition());
        o->SetOrientation(c->GetOrientation());
        o->SetScale(c->GetScale());
        // A user matrix is shared by both props: a move made in it is already the element's.
    }

    void ligar(vtkProp3D* o, vtkProp3D* c)
    {
        original = o;
        copia = c;
        seguir();
        o->AddObserver(vtkCommand::ModifiedEvent, this);
        c->AddObserver(vtkCommand::ModifiedEvent, this);
    }

private:
    unsigned long observacaoMapper = 0;
    vtkWeakPointer<vtkAbstractMapper3D> mapperObservado;
    // A change made while following is not sent back, nor one sent back followed again.
    static bool ocupado;
};

bool SeguirProp::ocupado = false;

class SeguirAtor : public SeguirProp
{
public:
    static SeguirAtor* New() { return new SeguirAtor; }

    void seguir() override
    {
        vtkActor* o = vtkActor::SafeDownCast(original);
        vtkActor* c = vtkActor::SafeDownCast(copia);
        observarMapper(o->GetMapper());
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

    vtkSmartPointer<vtkMapper> mapper;
    vtkSmartPointer<vtkTexture> textura;
};

// A picture: the copy keeps the slice mapper it was made with (its textures are its window's)
// and reads the same picture with the same display extent.
class SeguirImagem : public SeguirProp
{
public:
    static SeguirImagem* New() { return new SeguirImagem; }

    void seguir() override
    {
        vtkImageActor* o = vtkImageActor::SafeDownCast(original);
        vtkImageActor* c = vtkImageActor::SafeDownCast(copia);
        vtkImageMapper3D* m = o->GetMapper();
        observarMapper(m);
        c->vtkProp3D::ShallowCopy(o);   // visibility, pose, pickability, not the mapper
        c->SetProperty(o->GetProperty());
        c->SetForceOpaque(o->GetForceOpaque());
        c->SetForceTranslucent(o->GetForceTranslucent());
        vtkImageMapper3D* meu = c->GetMapper();
        if (m && meu) {
            if (m->GetNumberOfInputConnections(0) > 0)
                meu->SetInputConnection(m->GetInputConnection(0, 0));
            meu->SetBorder(m->GetBorder());
            meu->SetBackground(m->GetBackground());
        }
        int e[6];
        o->GetDisplayExtent(e);
        c->SetDisplayExtent(e);
        // The prop's copy sets the pose without marking the copy changed: its matrix is made
        // again from the copied pose at its next frame.
        c->Modified();
    }
};
} // namespace

vtkSmartPointer<vtkActor> atorParaOutraJanela(vtkActor* original)
{
    auto copia = vtkSmartPointer<vtkActor>::New();
    if (original)
        vtkSmartPointer<SeguirAtor>::New()->ligar(original, copia);
    return copia;
}

vtkSmartPointer<vtkImageActor> atorParaOutraJanela(vtkImageActor* original)
{
    auto copia = vtkSmartPointer<vtkImageActor>::New();
    if (original)
        vtkSmartPointer<SeguirImagem>::New()->ligar(original, copia);
    return copia;
}
