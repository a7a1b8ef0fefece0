// Picture views (code 500: a photograph or scanned radiograph shown at millimetre scale with
// the slice views' overlay painters and styles) and the true-size capture of a slice view.
#include "CCorte2d.h"

#include <QFile>

#include "CCaixaRecorte.h"
#include "CConjuntoCortes.h"
#include "CVUXDesenhos.h"
#include "EstiloCurvaBase.h"
#include "EstiloMouseBase.h"
#include "FabricaEstilos.h"
#include "FazDesenho.h"
#include "IControleVistas.h"
#include "scene/CListaAtores.h"
#include "views/CapturaImagem.h"
#include "scene/LeituraImagem2d.h"
#include "persistence/CPerfilExibicao.h"
#include "persistence/TipoVista.h"

#include <cmath>
#include <exception>
#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkImageActor.h>
#include <vtkImageClip.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageReader2.h>
#include <vtkNew.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

// Builds the view in dependency order: the renderer exists before the painters and carregarImagem
// use it, and the painters exist before the scene and the mouse and curve styles receive them. The
// window may be null, in which case the view works with its own interactor and is attached to no
// window.
CCorte2d::CCorte2d(vtkRenderWindow* janelaVista, int codigoVista, const char* arquivo)
{
    codigo = codigoVista;
    tipoBase = codigoVista;
    espelhado = false;
    controle = IControleVistas::controleAtual();
    janela = janelaVista;

    // A window that already has an interactor (a Qt view widget) keeps it.
    interator = janela ? janela->GetInteractor() : nullptr;
    // Reached without a window, or with a window that has no interactor yet; the style set below
    // needs one either way.
    if (!interator)
        interator = vtkSmartPointer<vtkRenderWindowInteractor>::New();
    renderizador = vtkSmartPointer<vtkRenderer>::New();
    renderizador->SetBackground(0, 0, 0);
    // Created for the painters' sake; the picture window has one layer.
    renderizadorSobreposicao = vtkSmartPointer<vtkRenderer>::New();

    desenhos = CVUXDesenhos::New();
    desenhos->corte = this;
    desenhos->setTipo(TipoVista::Imagem);
    desenhos3d = FazDesenho::New();
    desenhos3d->setRenderizador(renderizador);

    // Loads before the camera is reset further down, so that the picture is already in the
    // renderer by then. A failed load leaves the view without an image actor, and construction
    // goes on.
    carregarImagem(TipoVista::Imagem, arquivo);

    // Both painters share one context scene, which paints its items in the order added: desenhos
    // first, desenhos3d over it.
    vtkNew<vtkContextActor> atorContexto;
    atorContexto->GetScene()->AddItem(desenhos);
    atorContexto->GetScene()->AddItem(desenhos3d);
    renderizador->AddActor(atorContexto);
    if (janela)
        janela->AddRenderer(renderizador);

    estiloMouse = FabricaEstilos::criarEstiloMouse();
    estiloMouse->setTipoCorte(TipoVista::Imagem);
    estiloMouse->desenhos = desenhos;
    interator->SetInteractorStyle(estiloMouse);
    if (janela)
        janela->SetInteractor(interator);

    reiniciarCamera();

    estiloCurva = FabricaEstilos::criarEstiloCurva();
    estiloCurva->setTipoCorte(TipoVista::Imagem);
    estiloCurva->desenhos = desenhos;
    // Sharpening state; nitidez and raioNitidez are read by salvarImagemTamanhoReal.
    nitidez = 1;
    raioNitidez = 1.0;
    nitidezLigada = 0;
    mapaCores = 0;
}

// Null until carregarImagem has read a picture. The view keeps its own reference, so the caller
// must not delete the actor.
vtkImageActor* CCorte2d::getAtorImagem() const
{
    return atorImagem;
}

// Reads the file and, on success, replaces atorImagem with a new actor. A null path, an unreadable
// file or a missing renderer returns early and leaves the previous actor as it was.
void CCorte2d::carregarImagem(int codigoVista, const char* arquivo)
{
    vtkSmartPointer<vtkImageReader2> leitor = arquivo ? lerImagem2d(arquivo) : nullptr;
    if (!leitor || !renderizador)
        return;
    atorImagem = vtkSmartPointer<vtkImageActor>::New();
    // Connecting the port, not the output data, ties the reader to the actor's pipeline, so it
    // outlives the local pointer.
    atorImagem->GetMapper()->SetInputConnection(leitor->GetOutputPort());
    renderizador->AddActor(atorImagem);
    const QString nome = QFile::decodeName(arquivo);
    // Code 500 is the one shown in millimetres: the actor is scaled by what the file says of its
    // resolution. Other codes keep a scale of 1.
    if (codigoVista == 500)
        atorImagem->SetScale(escalaPelaResolucao(nome));
    if (CListaAtores* lista = controle ? controle->listaAtores() : nullptr)
        lista->adicionarImagemSemFase(atorImagem, nome, codigoVista);
}

// Resizes the window to the crop box at true size, renders it off the given renderer, writes the
// file and then puts window and camera back. The factor k enlarges the pixel size and the k * 96
// resolution handed to the writer together, so the size in millimetres stays the same.
void CCorte2d::salvarImagemTamanhoReal(const char* arquivo, int vista, vtkRenderer* R, vtkRenderWindow* W, int k)
{
    Q_UNUSED(vista);
    CConjuntoCortes* conjunto = controle ? controle->conjuntoCortes() : nullptr;
    // Nothing has been resized yet, so leaving here needs no restoring. From here on controle is
    // not null either, since conjunto came from it.
    if (!R || !W || !conjunto || !conjunto->caixaRecorte)
        return;
    const CCaixaRecorte& caixa = *conjunto->caixaRecorte;
    vtkNew<vtkWindowToImageFilter> filtroJanela;
    filtroJanela->SetInput(W);
    // Window size and camera scale are saved now because the capture overwrites both.
    const int w0 = W->GetSize()[0], h0 = W->GetSize()[1];
    const double p0 = R->GetActiveCamera()->GetParallelScale();

    // The box sides seen depend on the plane. With sides of 100, 80 and 50 mm and k = 2, an axial
    // view gives 200 x 160, a sagittal one 160 x 100 and a coronal one 200 x 100.
    const double sx = caixa.x2 - caixa.x1, sy = caixa.y2 - caixa.y1, sz = caixa.z2 - caixa.z1;
    double largura = k * sx, altura = k * sy;
    if (tipoBase == TipoVista::Sagital) {
        largura = k * sy;
        altura = k * sz;
    } else if (tipoBase == TipoVista::Coronal) {
        altura = k * sz;
    }
    // An oblique cut is measured on the current image itself, samples times spacing: 400 samples
    // of 0.25 mm give 100 mm. Without a current image the box sizes above stand.
    const bool obliquo = controle->tipoAngulacao() == 2;
    if (obliquo) {
        if (vtkImageData* atual = controle->getImagemAtual()) {
            int d[3];
            double s[3];
            atual->GetDimensions(d);
            atual->GetSpacing(s);
            if (tipoBase == TipoVista::Sagital) {
                largura = k * d[1] * s[1];
                altura = k * d[2] * s[2];
            } else if (tipoBase == TipoVista::Coronal) {
                largura = k * d[0] * s[0];
                altura = k * d[2] * s[2];
            } else if (tipoBase == TipoVista::Axial) {
                largura = k * d[0] * s[0];
                altura = k * d[1] * s[1];
            }
        }
    }

    const QString nome = QString::fromLocal8Bit(arquivo ? arquivo : "");
    bool gravada = false;
    try {
        W->SetSize(pixelsPorMilimetros(largura), pixelsPorMilimetros(altura));
        // Widening x and y by one box side at each end keeps the centre on the box. The scale this
        // call chooses is replaced below, so the order matters.
        R->ResetCamera(caixa.x1 - sx, caixa.x2 + sx, caixa.y1 - sy, caixa.y2 + sy, caixa.z1, caixa.z2);
        R->ResetCameraClippingRange(caixa.x1 - sx, caixa.x2 + sx, caixa.y1 - sy, caixa.y2 + sy, caixa.z1, caixa.z2);
        // The parallel scale is half the visible height in world units. With k = 2 and 50 mm,
        // altura is 100 and the scale 25, so the window shows exactly 50 mm.
        R->GetActiveCamera()->SetParallelScale(altura / (2.0 * k));

        vtkNew<vtkRenderLargeImage> grande;
        grande->SetInput(R);
        grande->SetMagnification(1);
        const int a = quantidadeNitidezCaptura(k, nitidez);
        // With the software renderer on a loaded machine a frame now and then reads back
        // all black (no picture is then written): it is drawn and read once more.
        for (int tentativa = 0; tentativa < 2 && !gravada; ++tentativa) {
            // Nothing in the pipeline changes between attempts; without this mark the second
            // Update would hand back the same cached frame.
            grande->Modified();
            grande->Update();
            vtkSmartPointer<vtkImageData> quadro = grande->GetOutput();

            if (obliquo && renderizador) {
                // Only the crop box of the oblique cut is kept.
                double A = 0.0, B = 0.0;
                switch (tipoBase) {
                case TipoVista::Coronal: A = caixa.tamanhoX; B = caixa.tamanhoZ; break;
                case TipoVista::Sagital: A = caixa.tamanhoY; B = caixa.tamanhoZ; break;
                case TipoVista::Axial: A = caixa.tamanhoX; B = caixa.tamanhoY; break;
                default: break;
                }
                // The box centre is projected to pixels so that the clip can be laid around it.
                renderizador->SetWorldPoint(caixa.centroX, caixa.centroY, caixa.centroZ, 1.0);
                renderizador->WorldToDisplay();
                double c[3];
                renderizador->GetDisplayPoint(c);
                const double Hv = renderizador->GetSize()[1];
                const double p = renderizador->GetActiveCamera()->GetParallelScale();
                // Hv / (2p) is pixels per world unit, and half of A is wanted, hence 4p. With Hv =
                // 400, p = 50 and A = 60 the half width is 120 pixels, 240 in all.
                const double meiaLargura = p != 0.0 ? A * Hv / (4.0 * p) : 0.0;
                const double meiaAltura = p != 0.0 ? B * Hv / (4.0 * p) : 0.0;
                vtkNew<vtkImageClip> corte;
                corte->SetInputData(quadro);
                corte->SetOutputWholeExtent(static_cast<int>(c[0] - meiaLargura), static_cast<int>(c[0] + meiaLargura),
                                            static_cast<int>(c[1] - meiaAltura), static_cast<int>(c[1] + meiaAltura), 0,
                                            0);
                // Makes the filter really cut the data; otherwise it would merely announce a
                // smaller whole extent.
                corte->ClipDataOn();
                corte->Update();
                // The smart pointer keeps the clipped image alive after corte goes out of scope at
                // the end of this block.
                quadro = corte->GetOutput();
            }
            gravada = capturarJanelaRender(quadro, arquivo, k * 96, a, raioNitidez, false);
        }
    } catch (const std::exception&) {
        // A failure is reported like an unwritten picture, and the restoring below still runs.
        gravada = false;
    }
    concluirImagem(gravada, nome);

    W->SetSize(w0, h0);
    // ResetCamera picks its own scale, so the saved one must be set after it.
    R->ResetCamera();
    R->ResetCameraClippingRange();
    R->GetActiveCamera()->SetParallelScale(p0);
    if (CPerfilExibicao* perfil = controle->perfilExibicao())
        perfil->capturando = false;
    // Comes after capturando is cleared, so that the painters draw this frame in their screen
    // form.
    W->Render();
}
