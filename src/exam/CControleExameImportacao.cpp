// Pictures of the views and importing meshes, pictures and second volumes into an open study.
#include "CControleExame.h"

#include "ArquivosVolume.h"
#include "CAtor.h"
#include "CFases.h"
#include "CBuildPST.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CPropriedadesElemento.h"
#include "IEventListener.h"
#include "Geometria.h"
#include "LeituraDicom.h"
#include "LeituraImagem2d.h"
#include "VerificacaoVolume.h"
#include "VoxelizacaoMalha.h"
#include "scene/AtorOutraJanela.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkMetaImageReader.h>
#include <vtkNew.h>
#include <vtkOBJImporter.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTexture.h>
#include <vtkVRMLImporter.h>
#include <vtkVolume.h>
#include <vtkXMLImageDataReader.h>
#include <vtkXMLPolyDataReader.h>
#include <QProgressDialog>

// ---- pictures of the views ----

void CControleExame::salvarImagem(const char* arquivo, int vista, int escala)
{
    // The profile is shared with the live views, so the border and guide settings are remembered
    // here and put back after the picture. Without a profile both copies are false and are not
    // used.
    CPerfilExibicao* perfil = perfilExibicao;
    const bool borda = perfil ? perfil->borda : false;
    const bool guias = perfil ? perfil->guias : false;
    // The project folder may not exist yet. mkpath creates the missing parents too and does no
    // harm when the folder is already there.
    if (!pastaProjeto.isEmpty())
        QDir().mkpath(pastaProjeto);
    if (perfil) {
        perfil->capturando = true;
        perfil->escala = escala;
        // Guides and border are switched off only if the user asked for them to be hidden in saved
        // pictures. Otherwise they keep their current state.
        if (perfil->ocultarMPRSalvar)
            perfil->guias = false;
        if (perfil->ocultarBordaSalvar)
            perfil->borda = false;
    }
    if (volume3d)
        volume3d->salvarImagem(arquivo, vista, escala);
    // The restoring does not depend on a 3-D view being there, so the profile leaves capture mode
    // even when no picture was taken. The scale returns to the fixed value 2.
    if (perfil) {
        perfil->capturando = false;
        perfil->escala = 2;
        perfil->guias = guias;
        perfil->borda = borda;
    }
}

// ---- meshes ----

namespace
{
// Compares the end of a path, by default without regard to case, so "ARCO.STL" matches ".stl". The
// caller includes the dot when it matters: "stl" alone would also match a name without an
// extension.
bool terminaCom(const QString& texto, const char* fim, Qt::CaseSensitivity caso = Qt::CaseInsensitive)
{
    return texto.endsWith(QLatin1String(fim), caso);
}

// The path with its last `n` characters replaced by `fim`.
QString trocarFim(const QString& caminho, int n, const char* fim)
{
    // The n characters must cover the whole old ending with its dot. With n = 4, "arco.obj"
    // becomes "arco.mtl".
    return caminho.left(caminho.size() - n) + QLatin1String(fim);
}

QString arquivoMaterial(const QString& caminho)
{
    return trocarFim(caminho, 4, ".mtl");
}

// The last actor of the renderer that is not in `antes`.
vtkActor* atorNovo(vtkRenderer* renderer, const QList<vtkActor*>& antes)
{
    vtkActor* ultimo = nullptr;
    vtkActorCollection* atores = renderer->GetActors();
    // The collection has a single built-in cursor, so it must be rewound before each walk, and the
    // loop must not start another walk over the same collection.
    atores->InitTraversal();
    while (vtkActor* a = atores->GetNextActor())
        if (!antes.contains(a))
            ultimo = a;
    // If an importer added several actors, the last one is returned. The result is null when
    // nothing new was added.
    return ultimo;
}

// Takes the list of actors before an import, which atorNovo then compares with the renderer's
// state afterwards. The pointers own nothing and serve for comparison only.
QList<vtkActor*> atoresDe(vtkRenderer* renderer)
{
    QList<vtkActor*> lista;
    vtkActorCollection* atores = renderer->GetActors();
    atores->InitTraversal();
    while (vtkActor* a = atores->GetNextActor())
        lista << a;
    return lista;
}
} // namespace

void CControleExame::abrirModelo(QString* caminho)
{
    if (!caminho)
        return;
    // importarModelo deletes the string it receives, so it gets a copy of its own and this method
    // deletes the one it was given. Callers must pass a heap string and not use it afterwards.
    importarModelo(new QString(*caminho), 0);
    delete caminho;
}

// Reads a mesh by its file ending and adds it to the scene as one element. Most formats fill the
// local mapper, while the OBJ and VRML importers place actors straight into the 3-D renderer. Both
// ways meet again where the actor is added to the list. The method owns caminhoRecebido.
void CControleExame::importarModelo(QString* caminhoRecebido, int modo)
{
    Q_UNUSED(modo);
    // Taking ownership before the checks frees the string on the early return too.
    const std::unique_ptr<QString> dono(caminhoRecebido);
    if (!caminhoRecebido || !listaAtores)
        return;
    const QString caminho = *caminhoRecebido;
    // The VTK readers take 8-bit names. The array is kept in a variable because constData points
    // into it.
    const QByteArray latin = QFile::encodeName(caminho);
    vtkRenderer* renderer3d = volume3d ? volume3d->renderer.GetPointer() : nullptr;
    vtkRenderWindow* janela3d = volume3d ? volume3d->janela.GetPointer() : nullptr;

    vtkNew<vtkSTLReader> leitorStl;
    vtkNew<vtkPolyDataMapper> mapper;
    // The STL reader is the only one that reports to the progress observer. For the other formats
    // the dialog moves only when it is set to 100 at the end.
    if (observadorProgresso) {
        leitorStl->AddObserver(vtkCommand::ProgressEvent, observadorProgresso);
        leitorStl->AddObserver(vtkCommand::StartEvent, observadorProgresso);
        leitorStl->AddObserver(vtkCommand::EndEvent, observadorProgresso);
    }
    const bool existe = QFileInfo(caminho).isFile();
    vtkSmartPointer<vtkActor> atorImportado;
    bool texturizado = false;
    bool objComMaterial = false;
    // Readers only see files that exist: a missing file gives an empty mesh.
    if (terminaCom(caminho, "fromDicom")) {
        mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    } else if (terminaCom(caminho, ".stl")) {
        if (existe) {
            leitorStl->SetFileName(latin.constData());
            leitorStl->Update();
            mapper->SetInputData(leitorStl->GetOutput());
        } else {
            mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
        }
    } else if (terminaCom(caminho, ".pd")) {
        vtkNew<vtkXMLPolyDataReader> leitor;
        if (existe) {
            leitor->SetFileName(latin.constData());
            leitor->Update();
        }
        // A reader that was never updated still has an empty output, so a missing file gives an
        // empty mesh here without a branch of its own.
        mapper->SetInputData(leitor->GetOutput());
    } else if (terminaCom(caminho, ".obj")) {
        const QString material = arquivoMaterial(caminho);
        // The importer needs a window to put its actors in. Without a material file or a 3-D view
        // the plain OBJ reader below is used, which gives geometry only.
        if (QFileInfo::exists(material) && janela3d && renderer3d) {
            objComMaterial = true;
            // The list must be taken before Update: the importer adds its actors to the renderer
            // itself, and the difference shows which one is new.
            const QList<vtkActor*> antes = atoresDe(renderer3d);
            vtkNew<vtkOBJImporter> importador;
            importador->SetFileName(latin.constData());
            importador->SetFileNameMTL(QFile::encodeName(material).constData());
            importador->SetTexturePath(QFile::encodeName(QFileInfo(caminho).path()).constData());
            importador->SetRenderWindow(janela3d);
            if (existe)
                importador->Update();
            atorImportado = atorNovo(renderer3d, antes);
            // With no imported actor an empty one stands in. It has no mapper, which is why the
            // cropping step further down asks for the mapper first.
            if (!atorImportado)
                atorImportado = vtkSmartPointer<vtkActor>::New();
            // Remembered for the texture search below, where a picture beside the mesh is used
            // only if the material brought no texture.
            texturizado = atorImportado->GetTexture() != nullptr;
        } else {
            vtkNew<vtkOBJReader> leitor;
            if (existe) {
                leitor->SetFileName(latin.constData());
                leitor->Update();
            }
            mapper->SetInputData(leitor->GetOutput());
        }
    } else if (terminaCom(caminho, ".ply", Qt::CaseSensitive)) {
        vtkNew<vtkPLYReader> leitor;
        if (existe) {
            leitor->SetFileName(latin.constData());
            leitor->Update();
        }
        mapper->SetInputData(leitor->GetOutput());
    } else if (terminaCom(caminho, ".wrl", Qt::CaseSensitive) && janela3d && renderer3d) {
        vtkNew<vtkVRMLImporter> importador;
        importador->SetFileName(latin.constData());
        importador->SetRenderWindow(janela3d);
        if (existe) {
            importador->Update();
            if (vtkObject* definido = importador->GetVRMLDEFObject(latin.constData()))
                atorImportado = vtkActor::SafeDownCast(definido);
        }
    }
    // Reached with no input when the actor came from an importer or the ending matched no reader.
    // An empty mesh lets the later steps use the mapper without asking.
    if (!mapper->GetInput())
        mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    // A mesh file that is there but gives no mesh (damaged, not a mesh) is told, not shown
    // as an empty element without a word.
    if (existe && !atorImportado && !terminaCom(caminho, "fromDicom") && ouvinte) {
        auto* malha = vtkPolyData::SafeDownCast(mapper->GetInput());
        // Only a warning: the import goes on and the empty element is still added to the list.
        if (!malha || malha->GetNumberOfPoints() == 0)
            ouvinte->showMessage(textoIdioma(QStringLiteral("Nenhuma malha pôde ser lida de %0"),
                                             QStringLiteral("No mesh could be read from %0"))
                                     .arg(caminho),
                                 QString(), QString());
    }

    // An imported actor already has its own mapper and must keep it. Giving it the local one,
    // which is empty in that case, would make the mesh vanish.
    const bool atorProprio = !atorImportado;
    vtkSmartPointer<vtkActor> ator = atorImportado ? atorImportado : vtkSmartPointer<vtkActor>::New();
    CAtor* elemento = listaAtores->adicionarAtor(ator, caminho, 0, faseAtual ? faseAtual->numero : 0, 0, true);
    // Whether properties were read decides further down between applying the stored cropping and
    // turning the mesh by the default angle.
    listaAtores->propriedadesLidas = CPropriedadesElemento::ler(caminho, elemento);
    if (atorProprio)
        ator->SetMapper(mapper);
    // A phase colour of 0 counts as no colour. Any other value is set after the properties were
    // read and so replaces the colour the actor had until then.
    if (faseAtual && faseAtual->cor != 0) {
        double rgb[3];
        inteiroParaRgb(faseAtual->cor, rgb);
        ator->GetProperty()->SetColor(rgb);
    }

    // A picture of the same name beside an OBJ or PLY mesh is its texture (a JPEG found
    // after a PNG replaces it), unless a material file textures it already.
    const bool obj = terminaCom(caminho, ".obj", Qt::CaseSensitive);
    if (obj || terminaCom(caminho, ".ply", Qt::CaseSensitive)) {
        const bool temMaterial = QFileInfo::exists(arquivoMaterial(caminho));
        // Example: arco.obj has an arco.mtl that names no picture, and arco.jpg lies beside them.
        // temMaterial is true, but the OBJ came through the importer untextured, so arco.jpg is
        // still applied. A PLY with an .mtl of the same name gets no picture.
        if (!temMaterial || (obj && objComMaterial && !texturizado)) {
            for (const char* fim : {".png", ".jpg"}) {
                const QString figura = trocarFim(caminho, 4, fim);
                vtkSmartPointer<vtkImageReader2> leitor =
                    QFileInfo::exists(figura) ? lerImagem2d(QFile::encodeName(figura).constData()) : nullptr;
                if (!leitor)
                    continue;
                vtkNew<vtkTexture> textura;
                textura->SetInputConnection(leitor->GetOutputPort());
                ator->SetTexture(textura);
            }
        }
    }
    // For an actor that an importer already placed in this renderer the call changes nothing,
    // because VTK does not add the same prop twice.
    if (renderer3d)
        renderer3d->AddActor(ator);

    if (listaAtores->propriedadesLidas) {
        // This needs the actor's mapper, since the clipping planes are set there, so it has to
        // follow SetMapper.
        if (elemento->recortado && elemento->crop && ator->GetMapper())
            aplicarPlanosRecorte(elemento->crop, ator->GetMapper());
    } else {
        // Only a mesh without read properties is turned half round about the x axis.
        ator->RotateX(180.0);
    }

    renderizar3d();
    if (conjuntoCortes) {
        // Each slice view draws the element through an actor of its own (one mapper drawn in
        // several windows leaves their panes black).
        for (CCorte2d* c : conjuntoCortes->getCortes())
            if ((c->getCodigo() == TipoVista::Coronal || c->getCodigo() == TipoVista::Sagital ||
                 c->getCodigo() == TipoVista::Axial) &&
                c->getRenderizador())
                c->getRenderizador()->AddActor(atorParaOutraJanela(ator));
        conjuntoCortes->renderizarTodos();
    }

    if (modoAbertura == ModoAbertura::Modelo && renderer3d) {
        mapper->GetBounds(limites);
        // ResetCamera sets a parallel scale of its own, so the wanted one has to follow it. With
        // an upper z bound of 80 the scale becomes 80 * 0.125 = 10.
        renderer3d->ResetCamera();
        renderer3d->GetActiveCamera()->SetParallelScale(limites[5] * 0.125);
        renderizar3d();
        if (!terminaCom(caminho, ".obj") && !terminaCom(caminho, ".ply") && !terminaCom(caminho, ".wrl"))
            posicionarCamera('A', true);
    }
    if (dialogoProgresso)
        dialogoProgresso->setValue(100);
}

// ---- opening files by kind ----

void CControleExame::abrirImagem(const QString& caminho)
{
    // The code of the active slice view tells where the file belongs. With no active view 0 is
    // passed, which abrirArquivos treats like other codes that are neither 1 nor 2.
    const int lado = conjuntoCortes && conjuntoCortes->corteAtivo ? conjuntoCortes->corteAtivo->getCodigo() : 0;
    abrirArquivos(caminho, lado);
}

// Sends a file to the right importer by its ending. Volumes go to the second volume and create no
// phase. Meshes and pictures first get a new phase under the current one, which is afterwards tied
// to the file.
void CControleExame::abrirArquivos(const QString& caminho, int lado)
{
    if (terminaCom(caminho, "dvux") || terminaCom(caminho, ".dcm")) {
        abrirVolume2(caminho);
        return;
    }
    // Side 1 gives 3, side 2 gives 5 and other sides give 1. The value goes to the picture import
    // and is also stored in the phase.
    const int tipo = lado == 1 ? 3 : lado == 2 ? 5 : 1;
    // The main window takes no snapshot of its own into the new phase meanwhile.
    const bool lote = conjuntoCortes ? conjuntoCortes->emLote : false;
    if (conjuntoCortes)
        conjuntoCortes->emLote = true;
    novaFase(QStringLiteral("Arquivos"), faseAtual);
    // The former value is put back rather than false, so a batch already running around this call
    // stays a batch.
    if (conjuntoCortes)
        conjuntoCortes->emLote = lote;

    // The string is allocated here and released by importarModelo. Whatever is not one of these
    // mesh endings is taken as a picture.
    if (terminaCom(caminho, "stl") || terminaCom(caminho, "obj") || terminaCom(caminho, "ply"))
        importarModelo(new QString(caminho), 0);
    else
        adicionarImagem(QFile::encodeName(caminho).constData(), tipo, 0, false);

    // Without a project the file has still been imported. Only the phase bookkeeping is left out.
    if (!dadosProjeto)
        return;
    QList<CFases*>* fases = dadosProjeto->getFases();
    // The phase with the highest number is taken as the one just created. With phases 12, 41 and
    // 40 the search ends at 41.
    CFases* maior = nullptr;
    for (CFases* f : *fases)
        if (!maior || f->numero > maior->numero)
            maior = f;
    if (!maior)
        return;
    // The new phase becomes the current one, so elements imported next are filed under its number.
    faseAtual = maior;
    maior->tipoElemento = 5;
    maior->elemento = tipo;
    maior->setArquivo(caminho);
}

// ---- the second volume ----

bool CControleExame::abrirVolume2(const QString& caminho)
{
    // The 3-D view controller reads the second volume (volume file, mesh or DICOM) and hands
    // it to the second-volume mapper and the slice views' second layer.
    if (volume3d)
        return volume3d->abrirSegundoVolume(caminho);
    // The failure is written to the log here because abrirArquivos does not look at the returned
    // value.
    gravarLog(QStringLiteral("Second volume not read (no 3-D view): ") + caminho);
    return false;
}
