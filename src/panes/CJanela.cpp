/*
 * Owns the VTK objects behind a pane and wires them together: window to renderer, renderer to
 * context actor, actor to painter, and interactor to style. montar makes an object only if it is
 * missing, so repeated calls keep what exists. The window set, and a window supplied by the
 * caller, therefore have to be given before the first montar, which is the one that connects them.
 * Calls that need the renderer, style or painter do nothing while it is null.
 */
#include "CJanela.h"

#include "CImagemInteractorStyle.h"
#include "CPintura.h"
#include "persistence/Ferramenta.h"

#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkImageData.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkProp.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

CJanela::CJanela() = default;
CJanela::~CJanela() = default;

void CJanela::montar()
{
    ++montagens;
    bool estiloNovo = false;
    if (!estilo) {
        estilo = vtkSmartPointer<CImagemInteractorStyle>::New();
        estilo->SetInteractionMode(4);
        estiloNovo = true;
    }
    if (!janela)
        janela = vtkSmartPointer<vtkRenderWindow>::New();
    if (!renderizador) {
        renderizador = vtkSmartPointer<vtkRenderer>::New();
        janela->AddRenderer(renderizador);
        // A view window brings its own interactor: the style goes on that one.
        if (janela->GetInteractor()) {
            interator = janela->GetInteractor();
        } else {
            interator = vtkSmartPointer<vtkRenderWindowInteractor>::New();
            interator->SetRenderWindow(janela);
        }
        pintura = vtkSmartPointer<CPintura>::New();
        pintura->setRenderer(renderizador);
        // Used when no image is set, giving extents of 129 on each axis. The bounds are read only
        // when the renderer is created: after a later image, setPinturaX, Y and Z have to resize
        // the painter.
        double b[6] = {0, 129, 0, 129, 0, 129};
        if (imagem)
            imagem->GetBounds(b);
        pintura->setExtensoes(b[1], b[3], b[5]);
        atorContexto = vtkSmartPointer<vtkContextActor>::New();
        atorContexto->GetScene()->AddItem(pintura);
        renderizador->AddActor(atorContexto);
    }
    // Runs after the block above because it needs the interactor and the painter's z extent.
    if (estiloNovo) {
        pintura->setConjuntoJanelas(conjunto);
        interator->SetInteractorStyle(estilo);
        estilo->setConjuntoJanelas(conjunto);
        estilo->setTopoImagem(pintura->getExtensao(2));
        estilo->setModo(40);
    }
}

void CJanela::renderizar()
{
    if (alterado)
        montar();
    // Nothing is shown before the first build (the image comes first).
    if (janela && renderizador)
        janela->Render();
}

void CJanela::setImagem(vtkImageData* nova)
{
    imagem = nova;
    alterado = true;
    // A null image keeps the previous reference height.
    if (nova) {
        double b[6];
        nova->GetBounds(b);
        alturaReferencia = b[5];
    }
}

vtkRenderWindow* CJanela::setRenderWindow(vtkRenderWindow* nova, bool criarInterator)
{
    janela = nova;
    if (criarInterator && nova) {
        interator = vtkSmartPointer<vtkRenderWindowInteractor>::New();
        interator->SetRenderWindow(nova);
    }
    return nova;
}

void CJanela::adicionarAtor(vtkProp* ator)
{
    if (renderizador && ator)
        renderizador->AddViewProp(ator);
}

void CJanela::setNitidez(int quantidade, double raio)
{
    nitidez = quantidade;
    raioNitidez = raio;
    // Both values must be down to 1 to drop the switch: (1, 1.0) clears it, while (5, 1.0) leaves
    // it as it was, though nitidezAtiva still answers false because the radius is not above 1.
    if (quantidade <= 1 && raio <= 1.0)
        nitidezLigada = 0;
}

bool CJanela::nitidezAtiva() const
{
    return nitidezLigada != 0 && nitidez != 0 && raioNitidez > 1.0;
}

void CJanela::setPinturaX(double x)
{
    if (pintura)
        pintura->setExtensao(0, x);
}

void CJanela::setPinturaY(double y)
{
    if (pintura)
        pintura->setExtensao(1, y);
}

void CJanela::setPinturaZ(double z)
{
    if (pintura)
        pintura->setExtensao(2, z);
}

void CJanela::setFerramenta(int ferramenta)
{
    // Without a style the choice is dropped, not stored: the first montar starts in mode 40
    // regardless.
    if (!estilo)
        return;
    if (ferramenta == Ferramenta::Navegar)
        estilo->setModo(40);
    else
        estilo->SetInteractionMode(1024);
}

void CJanela::setTipoMedida(int tipo)
{
    if (estilo)
        estilo->setTipoMedida(tipo);
}

void CJanela::usarEstiloAtor()
{
    // Only the interactor changes style; estilo keeps the pane's own, so setFerramenta and
    // setTipoMedida go on acting on that one.
    if (janela && janela->GetInteractor())
        janela->GetInteractor()->SetInteractorStyle(vtkSmartPointer<vtkInteractorStyleTrackballActor>::New());
}

void CJanela::posicionarCamera(char codigo)
{
    if (!renderizador || !imagem)
        return;
    vtkCamera* camera = renderizador->GetActiveCamera();
    double c[3];
    imagem->GetCenter(c);
    camera->SetFocalPoint(c);
    switch (codigo) {
    case 'A':
        camera->SetPosition(c[0], c[1] + 1, c[2]);
        camera->SetViewUp(0, 0, -1);
        break;
    case 'L':
        camera->SetPosition(c[0] + 1, c[1], c[2]);
        camera->SetViewUp(0, 0, -1);
        break;
    case 'R':
        camera->SetPosition(c[0] - 1, c[1], c[2]);
        camera->SetViewUp(0, 0, -1);
        break;
    case 'I':
        camera->SetPosition(c[0], c[1], c[2] + 1);
        camera->SetViewUp(0, -1, 0);
        // Turns the up vector (0, -1, 0) round the viewing axis to (0, 1, 0).
        camera->Roll(180);
        break;
    default:
        break;
    }
    camera->ComputeViewPlaneNormal();
    camera->OrthogonalizeViewUp();
    camera->ParallelProjectionOn();
    // The presets sit one unit from the centre, so they give only a direction; this moves the
    // camera along it until the visible props fit.
    renderizador->ResetCamera();
}

vtkImageData* CJanela::getImagem() const
{
    return imagem;
}

vtkRenderWindow* CJanela::getRenderWindow() const
{
    return janela;
}

vtkRenderer* CJanela::getRenderer() const
{
    return renderizador;
}

vtkRenderWindowInteractor* CJanela::getInteractor() const
{
    return interator;
}

CImagemInteractorStyle* CJanela::getEstilo() const
{
    return estilo;
}

CPintura* CJanela::getPintura() const
{
    return pintura;
}
