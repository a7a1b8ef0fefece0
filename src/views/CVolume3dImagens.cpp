// Pictures of the views saved by the 3-D view controller (the exam controller's picture
// command, the gallery, the view windows' print-screen button) and the 3-D window used as a
// slice view.
#include "CVolume3d.h"

#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "CVUXDesenhos.h"
#include "EstiloMouseBase.h"
#include "FabricaEstilos.h"
#include "IControleVistas.h"
#include "app/CParametros.h"
#include "views/CapturaImagem.h"
#include "persistence/TipoVista.h"

#include <QFile>
#include <QFileInfo>
#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkNew.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

// Chooses the capture path by view number: 0 grabs this object's own window, 4 and 8 are handed to
// the view controller, and the rest are looked up in the slice set. Each branch returns by itself,
// so one call starts at most one capture.
void CVolume3d::salvarImagem(const char* arquivo, int vista, int escala)
{
    // For view 0 a scale of -1 asks for a plain grab at the window's present size. Another value
    // becomes the enlargement factor of the high-resolution capture.
    if (vista == 0) {
        if (escala == -1)
            capturarJanelaGaleria(arquivo, vista, renderer, janela);
        else
            salvarImagemAltaResolucao(arquivo, vista, renderer, janela, escala);
        return;
    }
    // These two views end here even when there is no window set, so they cannot fall through to
    // the slice lookup. The name is needed as a QString both for the controller and for the
    // failure notice when the controller answers false.
    if (vista == 4 || vista == 8) {
        if (controle && controle->temConjuntoJanelas()) {
            const QString nome = QString::fromLocal8Bit(arquivo ? arquivo : "");
            if (!controle->salvarImagemPainel(vista, nome, escala))
                concluirImagem(false, nome);
        }
        return;
    }
    // Without a controller or a slice set the call ends silently, whereas a set that lacks the
    // requested view reports a failure further down.
    CConjuntoCortes* conjunto = controle ? controle->conjuntoCortes() : nullptr;
    if (!conjunto)
        return;
    CCorte2d* corte = nullptr;
    switch (vista) {
    case TipoVista::Coronal: corte = conjunto->corteCoronal; break;
    case TipoVista::Sagital: corte = conjunto->corteSagital; break;
    case TipoVista::PlanoLivre: corte = conjunto->corteLivre; break;
    default: corte = conjunto->getCorte(vista); break;
    }
    if (!corte || !corte->getJanela() || !corte->getRenderizador()) {
        // No view of that number: no window to grab.
        concluirImagem(false, QString::fromLocal8Bit(arquivo ? arquivo : ""));
        return;
    }
    // These views take the real-size path, which receives the scale. The views left over ignore
    // the scale and are decided by the file name alone.
    if (vista == 1 || vista == 2 || vista == 3 || vista == 103 || vista == 203) {
        corte->salvarImagemTamanhoReal(arquivo, vista, corte->getRenderizador(), corte->getJanela(), escala);
        return;
    }
    QString nome = QString::fromLocal8Bit(arquivo ? arquivo : "");
    // A marker in the name asks for the enlarged capture. The seven characters "uhd.jpg" are
    // replaced by ".jpg", so "axialUHD.jpg" is written as "axial.jpg" with a factor of 4.
    const int uhd = nome.indexOf(QLatin1String("uhd.jpg"), 0, Qt::CaseInsensitive);
    if (uhd >= 0) {
        nome.replace(uhd, 7, QStringLiteral(".jpg"));
        salvarImagemAltaResolucao(QFile::encodeName(nome).constData(), vista, corte->getRenderizador(), corte->getJanela(),
                                  4.0);
    } else {
        capturarJanelaGaleria(arquivo, vista, corte->getRenderizador(), corte->getJanela());
    }
}

// Enlarges the window itself, renders it once at that size and then puts the old size back. The
// parallel scale is half the visible height, so the target height is twice the scale, turned from
// millimetres into pixels. A scale of 100 at 72 DPI with factor 4 gives 200 * 72 / 25.4 * 4, cut
// to 2267 pixels.
void CVolume3d::salvarImagemAltaResolucao(const char* arquivo, int vista, vtkRenderer* ren, vtkRenderWindow* jan,
                                          double fator)
{
    Q_UNUSED(vista);
    if (!ren || !jan)
        return;
    vtkCamera* camera = ren->GetActiveCamera();
    const double e = camera->GetParallelScale();
    const double h = e * 2.0 * jan->GetDPI() / 25.4 * fator;
    const int* tamanhoRen = ren->GetSize();
    // A height cut to zero would leave no picture to render, and a renderer of zero height would
    // divide by zero in the proportion below.
    if (static_cast<int>(h) <= 0 || tamanhoRen[1] <= 0) {
        if (controle)
            controle->showMessage(textoIdioma(QStringLiteral("O volume parece incompleto ou inválido!"),
                                              QStringLiteral("This volume appears to be incomplete ou invalid!")),
                                  QStringLiteral("msg.volumeInvalido"), QString());
        return;
    }
    // Both numbers are copied out now, because GetSize returns a pointer to the window's own
    // array, which the SetSize below changes.
    const int w0 = jan->GetSize()[0], h0 = jan->GetSize()[1];
    const double proporcao = static_cast<double>(tamanhoRen[0]) / tamanhoRen[1];
    jan->SetSize(static_cast<int>(h * proporcao), static_cast<int>(h));

    vtkNew<vtkRenderLargeImage> grande;
    grande->SetInput(ren);
    // The window already has the target size, so a single tile is enough.
    grande->SetMagnification(1);
    grande->Update();
    // The stored resolution grows with the factor: 4 records 384 dots per inch.
    const bool gravada = salvarCaptura(grande->GetOutput(), arquivo, static_cast<int>(fator * 96.0));
    concluirImagem(gravada, QString::fromLocal8Bit(arquivo ? arquivo : ""));
    if (jan == janela)
        salvarMiniaturaFiltroAtual();

    // The size and scale read before the capture are restored, and the Render redraws the window
    // with them.
    jan->SetSize(w0, h0);
    camera->SetParallelScale(e);
    jan->Render();
}

// Grabs the window at its present size. A failure is reported in either mode, while a success goes
// on to concluirImagem, and so to the gallery, only when `galeria` is set.
void CVolume3d::capturarJanela(const char* arquivo, int vista, vtkRenderer* ren, vtkRenderWindow* jan, int dpi,
                               bool galeria, bool imagemInteira)
{
    Q_UNUSED(vista);
    Q_UNUSED(ren);
    if (!jan)
        return;
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(jan);
    // Reading the back buffer keeps whatever covers the window on the screen out of the picture.
    captura->ReadFrontBufferOff();
    captura->Update();
    const bool gravada = imagemInteira ? capturarJanelaRender(captura->GetOutput(), arquivo, dpi, 1, 1.0, true)
                                       : salvarCaptura(captura->GetOutput(), arquivo, dpi);
    const QString nome = QString::fromLocal8Bit(arquivo ? arquivo : "");
    if (galeria || !gravada)
        concluirImagem(gravada, nome);
    if (jan == janela)
        salvarMiniaturaFiltroAtual();
}

void CVolume3d::capturarJanelaGaleria(const char* arquivo, int vista, vtkRenderer* ren, vtkRenderWindow* jan)
{
    // The last argument leaves cropping allowed, so a name containing "3d" is still cut to its
    // content.
    capturarJanela(arquivo, vista, ren, jan, 96, true, false);
}

void CVolume3d::salvarMiniaturaFiltroAtual()
{
    if (!nomeFiltro || nomeFiltro->isEmpty())
        return;
    // Into the presets' folder ("filtros/<preset name>", the picture named after the preset).
    const QString caminho = CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"), nomeFiltro->toLower());
    salvarMiniaturaFiltro(QFile::encodeName(caminho).constData(), false);
}

// Makes the 3-D window behave as a slice view by joining three objects: a slice with code 0, the
// drawings laid over the scene and a mouse style. The slice and the style both get the drawings,
// and the drawings point back to the slice.
void CVolume3d::usarComoCorte()
{
    if (!janela || !renderer)
        return;
    // A second call replaces the earlier objects.
    if (desenhosCorte) {
        // The context scene holds its own reference to the drawings, so Delete may not destroy
        // them. Clearing the pointer first keeps them from reaching the slice deleted just below.
        desenhosCorte->corte = nullptr;
        desenhosCorte->Delete();
        desenhosCorte = nullptr;
    }
    delete corte2d;
    corte2d = new CCorte2d();
    corte2d->setCodigo(0);
    corte2d->setJanela(janela);
    corte2d->setRenderizador(renderer);

    desenhosCorte = CVUXDesenhos::New();
    desenhosCorte->corte = corte2d;
    desenhosCorte->setTipo(TipoVista::Vista3d);
    corte2d->setDesenhos(desenhosCorte);
    vtkNew<vtkContextActor> atorContexto;
    atorContexto->GetScene()->AddItem(desenhosCorte);
    renderer->AddViewProp(atorContexto);

    estiloCorte = FabricaEstilos::criarEstiloMouse();
    estiloCorte->setTipoCorte(TipoVista::Vista3d);
    estiloCorte->desenhos = desenhosCorte;
    corte2d->setEstiloMouse(estiloCorte);

    // The window's interactor takes the slice style; a window without one (offscreen) gets a
    // new interactor, which the view keeps.
    vtkSmartPointer<vtkRenderWindowInteractor> interator = janela->GetInteractor();
    if (!interator) {
        interator = vtkSmartPointer<vtkRenderWindowInteractor>::New();
        interator->SetRenderWindow(janela);
    }
    interator->SetInteractorStyle(estiloCorte);
    // The window is handed to the slice a second time, now that its interactor and style are in
    // place.
    corte2d->setJanela(janela);
}
