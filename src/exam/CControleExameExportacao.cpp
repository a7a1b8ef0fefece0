// Exam controller: the anonymised copy, surfaces of elements, resampling through a
// transform, stitching, registration by surface and the video recorder.
#include "CAtor.h"
#include "CapturaJanela.h"
#include "CPerfilExibicao.h"
#include "CControleExame.h"
#include "CCorHistograma.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "Costura.h"
#include "ExportacaoDicom.h"
#include "GravacaoVolume.h"
#include "MapperVolumePlataforma.h"
#include "Superficie.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "vuxVideo.h"

#include <QFile>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkImageResample.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

std::shared_ptr<CCorHistograma> CControleExame::novoCorHistograma()
{
    return std::make_shared<CCorHistograma>();
}

std::shared_ptr<vuxVideo> CControleExame::novoGravadorVideo()
{
    return std::make_shared<vuxVideo>();
}

// The 8-bit path is decoded with Qt's file name rule before it is handed on, so folder names with
// accents survive. The result of the anonymising call is returned unchanged.
bool CControleExame::exportarDicomAnonimo(const char* pasta)
{
    return anonimizarPastaDicomAvisando(QFile::decodeName(pasta));
}

// Builds a new mesh from the first volume and puts it into an element that is already in the list.
// The element keeps its actor and mapper, and only the mapper's input is replaced, so its place in
// the list and its other properties stay.
void CControleExame::gerarSuperficieLimiar(int indice, const QString& parametros)
{
    const QStringList partes = parametros.split(';');
    if (!listaAtores || indice < 0 || indice >= listaAtores->size() || partes.size() < 5 || !mapperVolume)
        return;
    double v[5];
    for (int i = 0; i < 5; ++i)
        v[i] = partes[i].toDouble();
    auto imagemFonte = vtkSmartPointer<vtkImageData>::New();
    // A sliced study gives its cropped volume. Otherwise the mapper's input is deep-copied, so the
    // surface step works on its own voxels and cannot alter the ones on display.
    if (fatiado)
        extrairVolumeRecortado(this, 1, imagemFonte);
    else if (vtkImageData* entrada = MapperVolumePlataforma::imagemEntrada(mapperVolume))
        imagemFonte->DeepCopy(entrada);
    else
        return;
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    gerarSuperficie(imagemFonte, v[0], v[1], true, malha, v[2], v[3], false, v[4]);
    CAtor* elemento = listaAtores->at(indice);
    // An element without an actor, or whose mapper is not a polygon mapper, is left as it is. The
    // mesh is then dropped and the study is not marked as changed.
    if (elemento && elemento->ator) {
        if (auto* mapper = vtkPolyDataMapper::SafeDownCast(elemento->ator->GetMapper())) {
            mapper->SetInputData(malha);
            // With scalar colouring off, the mesh is drawn in the actor's own colour, not in
            // colours taken from values stored in its points.
            mapper->ScalarVisibilityOff();
            // A new surface is new work of the study.
            modificado = true;
        }
    }
    renderizar3d();
    if (conjuntoCortes)
        conjuntoCortes->renderizarTodos();
}

// Rewrites the voxels of one volume so that a movement becomes part of its grid. A tipo of 1 means
// the first volume, and other values mean the second. The caller must pass the inverse of the
// wanted movement, because the reslice transform leads from output points back to input points.
void CControleExame::reamostrarVolumePorTransformacao(vtkAbstractTransform* transformacao, int tipo)
{
    vtkSmartVolumeMapper* mapper = tipo == 1 ? mapperVolume.GetPointer() : mapperVolume2.GetPointer();
    vtkImageData* entrada = MapperVolumePlataforma::imagemEntrada(mapper);
    if (!entrada)
        return;
    auto reslice = vtkSmartPointer<vtkImageReslice>::New();
    reslice->SetInputData(entrada);
    reslice->SetInterpolationModeToLinear();
    // To move a volume by +10 in x the transform must be a shift of -10: the output voxel at x =
    // 30 then takes its value from x = 20 of the input.
    reslice->SetResliceTransform(transformacao);
    // Output voxels that fall outside the input grid have no source value and are filled with
    // -1500.
    reslice->SetBackgroundLevel(-1500);
    // The output box grows to enclose the whole moved volume. Without it the input's box would be
    // kept and turned corners would be cut off.
    reslice->AutoCropOutputOn();
    reslice->Update();
    if (tipo == 1) {
        auto estagio = vtkSmartPointer<vtkImageResample>::New();
        estagio->SetInputData(reslice->GetOutput());
        estagio->Update();
        // The member keeps the stage that now feeds the first mapper. The slice views below get
        // the output of the same stage, so the 3-D view and the slices show the same grid.
        filtroAtual = estagio;
        mapperVolume->SetInputConnection(estagio->GetOutputPort());
        if (conjuntoCortes) {
            for (CCorte2d* corte : {conjuntoCortes->getCorteAxial(), conjuntoCortes->getCorteSagital(),
                                    conjuntoCortes->getCorteCoronal()})
                if (corte)
                    corte->setImagem(estagio->GetOutput());
        }
    } else {
        // The second volume takes the resliced grid.
        auto copia = vtkSmartPointer<vtkImageData>::New();
        // The copy separates the mapper's input from the filter, which is released at the end of
        // this method.
        copia->DeepCopy(reslice->GetOutput());
        mapperVolume2->SetInputData(copia);
    }
}

// Moves the second volume's placement from its prop into its voxels. Afterwards the grid itself
// lies where the volume was shown, which saving and stitching rely on. A tipo other than 2, or no
// second volume, changes nothing.
void CControleExame::aplicarTransformacaoSegundoVolume(int tipo)
{
    if (tipo != 2 || !volume2)
        return;
    // The user transform is preferred and the user matrix is read only when there is none. With
    // neither, t stays the identity and the volume is resampled in place.
    auto t = vtkSmartPointer<vtkTransform>::New();
    if (volume2->GetUserTransform())
        t->SetMatrix(volume2->GetUserTransform()->GetMatrix());
    else if (volume2->GetUserMatrix())
        t->SetMatrix(volume2->GetUserMatrix());
    t->PostMultiply();
    // The inverse is needed because reslicing looks up input points from output points.
    t->Inverse();
    reamostrarVolumePorTransformacao(t, 2);
    // The movement now lies in the voxels. If it also stayed on the prop, it would be applied a
    // second time when drawing.
    volume2->SetUserTransform(nullptr);
    volume2->SetUserMatrix(nullptr);
}

bool CControleExame::salvarSegundoVolumeRegistrado(int tipo, const QString& nome)
{
    if (tipo != 2 || !mapperVolume2)
        return false;
    // This must come before the input is fetched: it replaces the mapper's input with the moved
    // grid, and that grid is what is written.
    aplicarTransformacaoSegundoVolume(2);
    const QString caminho = pastaProjeto + '/' + nome;
    auto* entrada = vtkImageData::SafeDownCast(mapperVolume2->GetInput());
    // The old file goes only when the new one is complete (substituirArquivoVolume).
    return entrada && substituirArquivoVolume(QFile::encodeName(caminho).constData(), entrada, 0);
}

bool CControleExame::costurarVolumesPadrao(int tipo)
{
    return salvarSegundoVolumeRegistrado(tipo, QStringLiteral("VolumeStitch.dvux"));
}

// Fits origem onto destino by iterative closest point and resamples the first volume with the
// inverse of the combined transform. Nothing happens when either surface is null.
void CControleExame::registrarPorSuperficie(vtkDataSet* origem, vtkDataSet* destino)
{
    if (!origem || !destino)
        return;
    auto icp = vtkSmartPointer<vtkIterativeClosestPointTransform>::New();
    icp->SetSource(origem);
    icp->SetTarget(destino);
    // Rigid body mode allows rotation and translation only, so the fit cannot change the size of
    // the anatomy.
    icp->GetLandmarkTransform()->SetModeToRigidBody();
    icp->SetMaximumNumberOfIterations(20);
    icp->Modified();
    icp->Update();
    auto t = vtkSmartPointer<vtkTransform>::New();
    if (volume2 && volume2->GetUserTransform())
        t->SetMatrix(volume2->GetUserTransform()->GetMatrix());
    // Post-multiplying applies the ICP matrix after the transform already in t. The default order
    // would apply it before and give another position whenever a rotation is involved.
    t->PostMultiply();
    t->Concatenate(icp->GetMatrix());
    t->Inverse();
    reamostrarVolumePorTransformacao(t, 1);
}

void CControleExame::costurarVolumes(vtkImageData* primeira)
{
    if (!primeira || !volume || !volume2 || !mapperVolume2)
        return;
    // The second volume's movement is put into its grid first, so that the image fetched next and
    // the bounds read below describe the same position.
    aplicarTransformacaoSegundoVolume(2);
    auto* segunda = vtkImageData::SafeDownCast(mapperVolume2->GetInput());
    if (!segunda)
        return;
    double l1[6], l2[6];
    volume->GetBounds(l1);
    volume2->GetBounds(l2);
    auto saida = vtkSmartPointer<vtkImageData>::New();
    costurarImagens(primeira, l1, segunda, l2, saida);
    // The stitched image reaches the mapper through a stage held in filtroAtual, as with the first
    // volume after a resampling. From here on the second mapper shows the combined volume.
    auto estagio = vtkSmartPointer<vtkImageResample>::New();
    estagio->SetInputData(saida);
    estagio->Update();
    filtroAtual = estagio;
    mapperVolume2->SetInputConnection(estagio->GetOutputPort());
}

// Passes the settings to the shared recorder and then runs it. Update comes last because it works
// with the values set before it. Filters and evaluations added earlier stay on the recorder
// between recordings until their clearing methods are called.
bool CControleExame::gravarVideo(const char* nome, int quadrosPorSegundo, int quadros, int eixo, int angulo)
{
    gravadorVideo->SetFileName(nome);
    // Without a 3-D view the recorder is given a null window, which also removes the window of an
    // earlier recording.
    gravadorVideo->SetRenderWindow(volume3d ? volume3d->janela.GetPointer() : nullptr);
    gravadorVideo->SetFrameRate(quadrosPorSegundo);
    gravadorVideo->SetFrameCount(quadros);
    gravadorVideo->SetAxis(eixo);
    gravadorVideo->SetAngle(angulo);
    return gravadorVideo->Update();
}

void CControleExame::adicionarFiltroVideo(const char* nome)
{
    gravadorVideo->AddFilter(nome);
}

void CControleExame::adicionarAvaliacaoVideo(CRelatorios* avaliacao)
{
    gravadorVideo->AddEvaluation(avaliacao);
}

void CControleExame::limparFiltrosVideo()
{
    gravadorVideo->filters.clear();
}

void CControleExame::limparAvaliacoesVideo()
{
    gravadorVideo->evaluations.clear();
}

// Writes one view to a JPEG. A tipo of 0 selects the 3-D window and other values are taken as the
// code of a slice view. It returns false for a missing exam, an empty name or a view without a
// window.
bool salvarImagemVista(CControleExame* exame, const char* nome, int tipo, int modo)
{
    if (!exame || !nome || !*nome)
        return false;
    CVolume3d* volume3d = exame->volume3d;
    CConjuntoCortes* conjuntoCortes = exame->conjuntoCortes;
    CPerfilExibicao* perfilExibicao = exame->perfilExibicao;
    CParametros::getInstancia()->criarPasta(exame->pastaProjeto);
    vtkRenderWindow* janela = nullptr;
    if (tipo == 0) {
        janela = volume3d ? volume3d->janela.GetPointer() : nullptr;
    } else if (conjuntoCortes) {
        if (CCorte2d* vista = conjuntoCortes->getCorte(tipo))
            janela = vista->getJanela();
    }
    // This return comes before the capture flag is raised, so a missing window cannot leave the
    // overlays in picture mode.
    if (!janela)
        return false;
    // The overlays draw for a picture while the flag is set: no interactive guides, text
    // scaled by the magnification.
    if (perfilExibicao) {
        perfilExibicao->capturando = true;
        perfilExibicao->escala = modo;
    }
    // From modo 4 upwards the picture is written with factor 2, below that with 1: modo 3 gives 1
    // and modo 4 gives 2.
    const bool ok = gravarJanelaJpeg(janela, QFile::decodeName(nome), modo >= 4 ? 2 : 1);
    if (perfilExibicao) {
        perfilExibicao->capturando = false;
        // The scale goes back to the fixed value 2, not to the one it had before the call.
        perfilExibicao->escala = 2;
    }
    // Drawn once more with the flag down, so that the window on screen gets its interactive guides
    // back.
    janela->Render();
    return ok;
}
