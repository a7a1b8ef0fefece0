// What a pane drew as text (measurement labels, captions), as painted: a 2-D drawing device
// that notes each text it draws, put under the pane's 2-D layers.
#pragma once

#include <QStringList>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkContext2D.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkOpenGLContextDevice2D.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkStdString.h>

class DispositivoComTextos : public vtkOpenGLContextDevice2D
{
public:
    vtkTypeMacro(DispositivoComTextos, vtkOpenGLContextDevice2D);
    static DispositivoComTextos* New()
    {
        auto* d = new DispositivoComTextos;
        d->InitializeObjectBase();
        return d;
    }
    using vtkOpenGLContextDevice2D::DrawString;
    void DrawString(float* ponto, const vtkStdString& texto) override
    {
        textos << QString::fromUtf8(texto.c_str());
        vtkOpenGLContextDevice2D::DrawString(ponto, texto);
    }
    QStringList textos;
};

// Puts `dispositivo` under every 2-D layer of the window `tela` shows, so that the next frames
// draw through it.
inline void desenharCom(QVTKOpenGLNativeWidget* tela, vtkContextDevice2D* dispositivo)
{
    vtkRendererCollection* renderizadores = tela->renderWindow()->GetRenderers();
    renderizadores->InitTraversal();
    while (vtkRenderer* r = renderizadores->GetNextItem()) {
        vtkPropCollection* props = r->GetViewProps();
        props->InitTraversal();
        while (vtkProp* prop = props->GetNextProp())
            if (auto* ator = vtkContextActor::SafeDownCast(prop))
                ator->GetContext()->Begin(dispositivo);
    }
}
