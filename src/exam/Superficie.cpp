/*
 * Makes triangle meshes from voxel volumes, writes meshes to disk and exports an element in its
 * turned or articulator pose. A mesh comes either from gerarSuperficie, a chain of VTK filters
 * that also measures the volume, or from extrairIsoSuperficie, which runs flying edges and then
 * two passes of its own over the triangles. Both exports of a mesh end in gravarMalha, which picks
 * the writer by the file's extension. exportarCranioArticulador gives a file for a mesh element
 * but fills an image in memory for a volume element. instalarServicosExame offers part of this to
 * other code through gContexto.
 */
#include "Superficie.h"
#include "ArquivoMantido.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "CContexto.h"
#include "IServicosExame.h"
#include "MapperVolumePlataforma.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "vtkOBJWriter.h"
#include "ArquivoGravacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkContourFilter.h>
#include <vtkErrorCode.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageReslice.h>
#include <vtkImageResample.h>
#include <vtkFlyingEdges3D.h>
#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkPLYWriter.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkVolume.h>
#include <vtkWindowedSincPolyDataFilter.h>
#include <vtkXMLPolyDataWriter.h>

#include "DestinoGravacao.h"
#include "GravacaoEstudo.h"

#include <vtkCellData.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// Runs a VTK writer on a temporary name beside the target and renames it over the target
// only when the writer reported no error.
template <typename Escritor>
bool gravarComEscritor(Escritor* escritor, vtkPolyData* malha, const QString& arquivo, QString* erro)
{
    // Over a regular file or a new one only (the rename would replace a link to a device).
    const QString problema = problemaDestinoGravacao(arquivo);
    // The caller's `erro` must not be null in here; gravarMalha sees to that.
    if (!problema.isEmpty()) {
        *erro = QStringLiteral("%1 %2").arg(arquivo, problema);
        return false;
    }
    // A name of its own, made new (VTK's writers open whatever a name leads to: a link left
    // at a fixed name would be written through). The extension stays last: the PLY writer
    // appends ".ply" to a name without it.
    const QFileInfo info(arquivo);
    // For "/p/skull.v2.stl" the stem is "/p/skull.v2" and the ending ".stl". The temporary file
    // lies in the target's own folder, so the final rename stays within one file system.
    const QString tmp = ArquivoGravacao::criarTemporario(info.path() + '/' + info.completeBaseName(), erro,
                                                         QLatin1Char('.') + info.suffix());
    if (tmp.isEmpty())
        return false;
    const QByteArray nome = QFile::encodeName(tmp);
    escritor->SetFileName(nome.constData());
    escritor->SetInputData(malha);
    escritor->Update();
    // The temporary file exists before the writer runs, so its existence proves nothing; a size
    // above zero shows that something was written even where the writer reports no error.
    const bool ok = escritor->GetErrorCode() == vtkErrorCode::NoError && QFileInfo(tmp).size() > 0;
    if (!ok) {
        ArquivoGravacao::descartarTemporario(tmp);
        // VTK's writers do not say why: a trial write beside the file names what the system
        // says (a full disk, a file-size limit, a read-only medium).
        const QString causa = GravacaoEstudo::causaFalha(info.path());
        *erro = QStringLiteral("%1: %2").arg(arquivo, causa.isEmpty() ? QStringLiteral("the mesh writer failed") : causa);
        return false;
    }
    // Up to here the writer has worked on the temporary name alone, so a failure above leaves an
    // earlier file at `arquivo` as it was.
    return ArquivoGravacao::confirmarTemporario(tmp, arquivo, erro);
}

} // namespace

// The extension, in either case, decides the format: .stl, .ply, .vtp or .obj. True means the file
// was written; on false the reason is in `erroSaida` where there is one to give.
bool gravarMalha(vtkPolyData* malha, const QString& arquivo, QString* erroSaida)
{
    // Stands in when the caller wants no reason, so the code below can write to `erro` without
    // testing it.
    QString descarte;
    QString* erro = erroSaida ? erroSaida : &descarte;
    erro->clear();
    // A mesh without a face is no mesh to hand on: nothing is written.
    if (!malha || malha->GetNumberOfPolys() + malha->GetNumberOfStrips() == 0) {
        *erro = textoIdioma(QStringLiteral("a malha está vazia (nenhum triângulo): nada foi gravado em %1"),
                            QStringLiteral("the mesh is empty (no triangle): nothing was written to %1"))
                    .arg(arquivo);
        return false;
    }
    const QString n = arquivo.toLower();
    if (n.endsWith(QLatin1String(".stl"))) {
        auto w = vtkSmartPointer<vtkSTLWriter>::New();
        // VTK's STL writer defaults to text, which takes far more room for the same triangles.
        w->SetFileTypeToBinary();
        return gravarComEscritor(w.GetPointer(), malha, arquivo, erro);
    }
    if (n.endsWith(QLatin1String(".ply"))) {
        auto w = vtkSmartPointer<vtkPLYWriter>::New();
        return gravarComEscritor(w.GetPointer(), malha, arquivo, erro);
    }
    if (n.endsWith(QLatin1String(".vtp"))) {
        auto w = vtkSmartPointer<vtkXMLPolyDataWriter>::New();
        return gravarComEscritor(w.GetPointer(), malha, arquivo, erro);
    }
    if (n.endsWith(QLatin1String(".obj"))) {
        // The OBJ writer writes through its own temporary file.
        auto w = vtkSmartPointer<tavuko::vtkOBJWriter>::New();
        const QByteArray nome = QFile::encodeName(arquivo);
        w->SetFileName(nome.constData());
        w->SetInputData(malha);
        w->Update();
        if (w->GetErrorCode() == vtkErrorCode::NoError && QFileInfo::exists(arquivo))
            return true;
        const QString causa = GravacaoEstudo::causaFalha(QFileInfo(arquivo).path());
        *erro = QStringLiteral("%1: %2").arg(arquivo, causa.isEmpty() ? QStringLiteral("the mesh writer failed") : causa);
        return false;
    }
    // An extension outside the four ends here with `erro` still empty, so a caller that shows the
    // reason needs a text of its own, as exportarCranioArticulador has.
    return false;
}

// Returns the volume enclosed by the surface; `saida` may be null when that number is all the
// caller wants. Resampling and smoothing are optional stages, and `ultimo` holds the last one in
// use: while it is null the next stage reads `imagem` directly. The half turns come after the
// measuring, which they would not change.
double gerarSuperficie(vtkImageData* imagem, double inferior, double superior, bool girarX, vtkPolyData* saida,
                       double nivel, double suavizacao, bool girarY, double anguloCaracteristico)
{
    vtkSmartPointer<vtkAlgorithm> ultimo;
    vtkSmartPointer<vtkImageResample> reamostra;
    if (nivel != 0) {
        reamostra = vtkSmartPointer<vtkImageResample>::New();
        reamostra->SetInputData(imagem);
        reamostra->SetDimensionality(3);
        // `nivel` 3 gives (8 - 3) * 10 / 100 = 0.5, half the samples along each axis; 1 gives 0.7.
        // Zero skips the stage altogether instead of giving 0.8. The value has to stay below 8,
        // where the factor reaches zero.
        const double m = (8 - nivel) * 10 / 100.0;
        for (int a = 0; a < 3; ++a)
            reamostra->SetAxisMagnificationFactor(a, m);
        reamostra->Update();
        ultimo = reamostra;
    }
    vtkSmartPointer<vtkImageGaussianSmooth> suave;
    if (suavizacao != 0) {
        suave = vtkSmartPointer<vtkImageGaussianSmooth>::New();
        if (ultimo)
            suave->SetInputConnection(ultimo->GetOutputPort());
        else
            suave->SetInputData(imagem);
        // The deviation is in voxels and the radius is a multiple of it: `suavizacao` 10 gives a
        // deviation of 1 voxel and a kernel that reaches 3 voxels to each side.
        suave->SetRadiusFactors(3, 3, 3);
        suave->SetStandardDeviations(suavizacao / 10, suavizacao / 10, suavizacao / 10);
        suave->Update();
        ultimo = suave;
    }
    auto contorno = vtkSmartPointer<vtkContourFilter>::New();
    if (ultimo)
        contorno->SetInputConnection(ultimo->GetOutputPort());
    else
        contorno->SetInputData(imagem);
    // The surfaces at the lower and the upper threshold; equal thresholds make one surface,
    // not the same triangles twice.
    contorno->SetValue(0, inferior);
    if (superior != inferior)
        contorno->SetValue(1, superior);
    // The normals filter splits points along edges sharper than the feature angle. The cleaning
    // after it merges coincident points again, so the smoothing moves a joined mesh and does not
    // open cracks along those edges.
    auto normais = vtkSmartPointer<vtkPolyDataNormals>::New();
    normais->SetInputConnection(contorno->GetOutputPort());
    normais->SetFeatureAngle(anguloCaracteristico);
    auto limpa = vtkSmartPointer<vtkCleanPolyData>::New();
    limpa->SetInputConnection(normais->GetOutputPort());
    auto sinc = vtkSmartPointer<vtkWindowedSincPolyDataFilter>::New();
    sinc->SetInputConnection(limpa->GetOutputPort());
    sinc->GenerateErrorVectorsOn();
    sinc->GenerateErrorScalarsOn();
    sinc->Update();
    auto conexo = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
    conexo->SetInputConnection(sinc->GetOutputPort());
    // Regions are told apart by shared points alone, not by scalar values. The one with the most
    // cells is kept, whichever of the two thresholds it came from.
    conexo->ScalarConnectivityOff();
    conexo->SetExtractionModeToLargestRegion();
    // vtkMassProperties measures triangles only, so other polygons have to be split before it.
    auto triangulos = vtkSmartPointer<vtkTriangleFilter>::New();
    triangulos->SetInputConnection(conexo->GetOutputPort());
    auto massa = vtkSmartPointer<vtkMassProperties>::New();
    massa->SetInputConnection(triangulos->GetOutputPort());
    // This update pulls the whole chain, which is what makes the output of `triangulos` current
    // for the face count on the next line. A mesh without faces counts as volume 0.
    massa->Update();
    const double volume = triangulos->GetOutput()->GetNumberOfPolys() > 0 ? massa->GetVolume() : 0.0;
    if (saida) {
        if (girarX || girarY) {
            auto t = vtkSmartPointer<vtkTransform>::New();
            if (girarX)
                t->RotateX(180);
            // With both turns on, (x, y, z) goes to (x, -y, -z) and then to (-x, -y, z): a half
            // turn about Z, the same in either order.
            if (girarY)
                t->RotateY(180);
            auto tf = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
            tf->SetInputConnection(triangulos->GetOutputPort());
            tf->SetTransform(t);
            tf->Update();
            saida->DeepCopy(tf->GetOutput());
        } else {
            saida->DeepCopy(triangulos->GetOutput());
        }
    }
    return volume;
}

namespace {

// Drops the triangles two of whose corners are the same point. Flying edges gives every cut
// edge a point of its own, so where a voxel holds the iso value exactly, edges cut at that
// voxel give coincident points and triangles of no area; marching cubes merges such
// points and leaves these triangles out.
void descartarTriangulosDegenerados(vtkPolyData* malha)
{
    vtkCellArray* poligonos = malha->GetPolys();
    vtkPoints* pontos = malha->GetPoints();
    if (!poligonos || !pontos)
        return;
    // The comparison is exact on purpose of the case above: coincident corners have equal
    // coordinates, while a thin triangle with distinct corners stays. Cells that do not have three
    // corners are kept as they are.
    const auto degenerado = [&](vtkIdType n, const vtkIdType* ids) {
        if (n != 3)
            return false;
        double a[3], b[3], c[3];
        pontos->GetPoint(ids[0], a);
        pontos->GetPoint(ids[1], b);
        pontos->GetPoint(ids[2], c);
        const auto igual = [](const double* p, const double* q) { return p[0] == q[0] && p[1] == q[1] && p[2] == q[2]; };
        return igual(a, b) || igual(a, c) || igual(b, c);
    };
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    bool algum = false;
    // A first pass that stops at the first hit; a mesh with no such triangle keeps its cell array
    // and costs no copy.
    for (poligonos->InitTraversal(); !algum && poligonos->GetNextCell(n, ids);)
        algum = degenerado(n, ids);
    if (!algum)
        return;
    auto mantidos = vtkSmartPointer<vtkCellArray>::New();
    mantidos->AllocateEstimate(poligonos->GetNumberOfCells(), 3);
    for (poligonos->InitTraversal(); poligonos->GetNextCell(n, ids);)
        if (!degenerado(n, ids))
            mantidos->InsertNextCell(n, ids);
    // Just the cells are replaced. Points that no triangle uses any more stay in the mesh until
    // manterMaiorRegiao copies the used ones.
    malha->SetPolys(mantidos);
}

// Keeps the largest region of a triangle mesh: the one with the most cells, cells joined
// through the point ids they share (as the connectivity filter's largest-region mode joins
// them; on a tie the region met first in cell order). One pass over the cells with a
// union-find of the points, instead of the filter's cell-links walk.
void manterMaiorRegiao(vtkPolyData* malha, vtkPolyData* saida)
{
    vtkCellArray* poligonos = malha->GetPolys();
    const vtkIdType nPontos = malha->GetNumberOfPoints();
    if (!poligonos || nPontos == 0 || poligonos->GetNumberOfCells() == 0) {
        saida->ShallowCopy(malha);
        return;
    }
    // Each point starts as its own region; a point whose parent is itself is the root that stands
    // for its region.
    std::vector<vtkIdType> pai(static_cast<std::size_t>(nPontos));
    std::iota(pai.begin(), pai.end(), vtkIdType(0));
    const auto raiz = [&](vtkIdType x) {
        while (pai[x] != x) {
            // Links each visited point to its grandparent, which shortens the path for later
            // searches without a second walk.
            pai[x] = pai[pai[x]];
            x = pai[x];
        }
        return x;
    };
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    for (poligonos->InitTraversal(); poligonos->GetNextCell(n, ids);) {
        for (vtkIdType k = 1; k < n; ++k) {
            // The smaller root takes the larger, so links lead to lower ids and cannot form a
            // loop. Triangles (0,1,2) and (2,3,4): the first puts 1 and 2 under 0; in the second,
            // point 2 has root 0, so 3 and 4 go under 0 too and all five points are one region.
            const vtkIdType a = raiz(ids[0]), b = raiz(ids[k]);
            if (a != b)
                pai[std::max(a, b)] = std::min(a, b);
        }
    }
    // Cells per region, counted at the region's root; entries of points that are not roots stay 0.
    std::vector<vtkIdType> celulas(static_cast<std::size_t>(nPontos), 0);
    vtkIdType maior = -1;
    for (poligonos->InitTraversal(); poligonos->GetNextCell(n, ids);) {
        if (n == 0)
            continue;
        const vtkIdType r = raiz(ids[0]);
        if (++celulas[r] > (maior < 0 ? 0 : celulas[maior]))
            maior = r;
    }
    // Ties go to the region whose first cell comes first.
    std::vector<char> visto(static_cast<std::size_t>(nPontos), 0);
    // The count above can leave a tie with the wrong region. For cells in the order A, B, B, A,
    // region B is first to reach 2 and is held, though A ends with 2 as well; this pass meets A
    // first, finds its count equal to the largest and takes it.
    for (poligonos->InitTraversal(); poligonos->GetNextCell(n, ids);) {
        if (n == 0)
            continue;
        const vtkIdType r = raiz(ids[0]);
        if (visto[r])
            continue;
        visto[r] = 1;
        if (celulas[r] == celulas[maior]) {
            maior = r;
            break;
        }
    }

    // Old point id to new one, -1 while not copied. A corner shared by several cells is thus
    // copied once, and the new points are numbered in order of first use.
    std::vector<vtkIdType> novo(static_cast<std::size_t>(nPontos), -1);
    auto pontos = vtkSmartPointer<vtkPoints>::New();
    // vtkPoints holds floats unless told otherwise, which would round the coordinates of a mesh in
    // double precision.
    pontos->SetDataType(malha->GetPoints()->GetDataType());
    pontos->Allocate(nPontos);
    auto resultado = vtkSmartPointer<vtkPolyData>::New();
    // CopyData below needs the arrays that CopyAllocate sets up here, so both calls have to come
    // before the copying loop.
    resultado->GetPointData()->CopyAllocate(malha->GetPointData(), nPontos);
    resultado->GetCellData()->CopyAllocate(malha->GetCellData(), poligonos->GetNumberOfCells());
    auto mantidos = vtkSmartPointer<vtkCellArray>::New();
    mantidos->AllocateEstimate(celulas[maior], 3);
    std::vector<vtkIdType> canto;
    vtkIdType celula = 0;
    // `celula` is the cell's index in the source mesh and picks its cell data. It advances in the
    // loop header so that the skipped cells are counted too.
    for (poligonos->InitTraversal(); poligonos->GetNextCell(n, ids); ++celula) {
        if (n == 0 || raiz(ids[0]) != maior)
            continue;
        canto.resize(static_cast<std::size_t>(n));
        for (vtkIdType k = 0; k < n; ++k) {
            vtkIdType& m = novo[ids[k]];
            if (m < 0) {
                m = pontos->InsertNextPoint(malha->GetPoint(ids[k]));
                resultado->GetPointData()->CopyData(malha->GetPointData(), ids[k], m);
            }
            canto[static_cast<std::size_t>(k)] = m;
        }
        const vtkIdType nova = mantidos->InsertNextCell(n, canto.data());
        resultado->GetCellData()->CopyData(malha->GetCellData(), celula, nova);
    }
    resultado->SetPoints(pontos);
    resultado->SetPolys(mantidos);
    resultado->GetPointData()->Squeeze();
    saida->ShallowCopy(resultado);
}

} // namespace

// False for a null argument, an image without points, or an iso value that no cell of the image
// crosses; `saida` is replaced in the last case, by an empty mesh.
bool extrairIsoSuperficie(vtkImageData* imagem, float iso, vtkPolyData* saida)
{
    if (!imagem || !saida || imagem->GetNumberOfPoints() == 0)
        return false;
    // Flying edges gives the marching-cubes triangles (same case table) in a few passes over
    // the rows, on every core.
    auto bordas = vtkSmartPointer<vtkFlyingEdges3D>::New();
    bordas->SetInputData(imagem);
    bordas->ComputeNormalsOn();
    bordas->SetValue(0, iso);
    bordas->Update();
    // A shallow copy, so that replacing the cells below changes this object and not the filter's
    // own output.
    auto superficie = vtkSmartPointer<vtkPolyData>::New();
    superficie->ShallowCopy(bordas->GetOutput());
    descartarTriangulosDegenerados(superficie);
    // Has to follow the removal of the degenerate triangles, which would otherwise add to a
    // region's cell count and could tip the choice.
    manterMaiorRegiao(superficie, saida);
    return saida->GetNumberOfPolys() > 0;
}

bool exportarSuperficie(vtkImageData* imagem, const QString& arquivo, float iso)
{
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    if (!extrairIsoSuperficie(imagem, iso, malha))
        return false;
    return gravarMalha(malha, arquivo);
}

// Type 2 with turns about X and Z gives "_type_a_giradoXZ"; a type other than 1 or 2 without a
// turn gives "_posicionado". The axis letters come in the order X, Y, Z, whatever order the turns
// are applied in.
QString sufixoExportacao(int tipoArticulador, bool girarX, bool girarY, bool girarZ)
{
    QString s = tipoArticulador == 1   ? QStringLiteral("_bioart")
                : tipoArticulador == 2 ? QStringLiteral("_type_a")
                                       : QStringLiteral("_posicionado");
    if (girarX || girarY || girarZ) {
        s += QStringLiteral("_girado");
        if (girarX)
            s += 'X';
        if (girarY)
            s += 'Y';
        if (girarZ)
            s += 'Z';
    }
    return s;
}

// A mesh element is written beside its own file and the path comes back. A volume element goes to
// `volumeSaida` and returns an empty string on success as well as on failure, so there the caller
// has to tell them apart by `erro`, which is written on failure alone and should be passed in
// empty.
QString exportarCranioArticulador(CAtor* elemento, const QString& formato, bool girarX, bool girarY, bool girarZ,
                                  int tipoArticulador, vtkImageData* volumeSaida, int escolhaVolume, QString* erro)
{
    auto falhar = [erro](const QString& texto) {
        if (erro)
            *erro = texto;
        return QString();
    };
    CControleExame* controle = CControleExame::atual();
    if (!elemento || !controle)
        return falhar(QStringLiteral("no element or no study"));
    // A new vtkMatrix4x4 is the identity, so an element with neither a usable volume nor an actor
    // starts without a pose.
    auto matriz = vtkSmartPointer<vtkMatrix4x4>::New();
    if (elemento->volume && controle->volume)
        matriz->DeepCopy(controle->volume->GetMatrix());
    else if (elemento->ator)
        matriz->DeepCopy(elemento->ator->GetMatrix());
    auto t = vtkSmartPointer<vtkTransform>::New();
    // Each later step then acts after the ones before it, about the fixed world axes: pose, turn
    // about Y, X, Z, then the shift. Under VTK's default, pre-multiplication, the turns would act
    // before the pose.
    t->PostMultiply();
    t->SetMatrix(matriz);
    if (girarY)
        t->RotateY(180);
    if (girarX)
        t->RotateX(180);
    if (girarZ)
        t->RotateZ(180);
    if (tipoArticulador == 1 || tipoArticulador == 2) {
        double a = 0, b = 0, c = 0;
        QFile arquivo(CParametros::getInstancia()->caminhoDados(QStringLiteral("Articulador.txt")));
        if (abrirLeituraRegular(arquivo)) {
            const QByteArray linha = arquivo.readLine();
            // A short line such as "1.5 2" has already set `a` and `b` when sscanf returns 2, so
            // all three go back to zero and half a set of offsets is not used. A file that cannot
            // be opened leaves them at zero too.
            if (std::sscanf(linha.constData(), "%lf %lf %lf", &a, &b, &c) != 3)
                a = b = c = 0;
        }
        // A slice that does not exist counts as position 0, and the fixed part of the shift still
        // applies.
        double cor = 0, sag = 0, ax = 0;
        if (CConjuntoCortes* cc = controle->conjuntoCortes) {
            if (cc->getCorteCoronal())
                cor = cc->getCorteCoronal()->getPosicao();
            if (cc->getCorteSagital())
                sag = cc->getCorteSagital()->getPosicao();
            if (cc->getCorteAxial())
                ax = cc->getCorteAxial()->getPosicao();
        }
        // With slice positions 100, 185 and 300 and offsets 2, 0 and 0 the shift is (-57, 0, -35).
        // It comes last, so the turns do not rotate it.
        t->Translate(cor + a - 159, sag + b - 185, ax + c - 335);
    }
    if (elemento->volume) {
        vtkSmartPointer<vtkImageData> fonte = vtkSmartPointer<vtkImageData>::New();
        // For a sliced study the cut volume is filled into the image made above, and
        // `escolhaVolume` is passed along. Otherwise `fonte` is pointed at an image already in use
        // by the study, which must be read and not changed.
        if (controle->fatiado)
            CControleExame::extrairVolumeRecortado(controle, escolhaVolume, fonte);
        else if (escolhaVolume == 0)
            fonte = controle->getImagemAtual();
        else if (escolhaVolume == 1 && controle->mapperVolume)
            fonte = MapperVolumePlataforma::imagemEntrada(controle->mapperVolume);
        else if (escolhaVolume == 2 && controle->mapperVolume2)
            fonte = vtkImageData::SafeDownCast(controle->mapperVolume2->GetInput());
        if (!fonte || !volumeSaida)
            return falhar(QStringLiteral("no volume to resample"));
        // A volume in its own pose (no angulation, turn or articulator) is its grid as it
        // is: resampling it through the identity would give the same voxels, only slower.
        if (t->GetMatrix()->IsIdentity()) {
            // The voxels are shared with the source here, unlike the deep copy after resampling; a
            // caller that edits them in place would edit the source as well.
            volumeSaida->ShallowCopy(fonte);
            return QString();
        }
        auto reslice = vtkSmartPointer<vtkImageReslice>::New();
        reslice->SetInputData(fonte);
        reslice->SetInterpolationModeToLinear();
        reslice->SetResliceTransform(t);
        reslice->SetBackgroundLevel(-1500);
        // Sizes the output to hold the whole transformed volume, whose corners would otherwise be
        // cut off at the old extent. Output voxels that no source voxel covers take the background
        // level.
        reslice->AutoCropOutputOn();
        reslice->Update();
        volumeSaida->DeepCopy(reslice->GetOutput());
        return QString();
    }
    if (!elemento->ator || !elemento->ator->GetMapper())
        return falhar(QStringLiteral("the element has no mesh"));
    auto tf = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    tf->SetInputData(vtkPolyData::SafeDownCast(elemento->ator->GetMapper()->GetInput()));
    tf->SetTransform(t);
    tf->Update();

    // `proprio` keeps the element's own name for the texture step, since `nome` may be replaced by
    // a file in the project folder.
    const QString proprio = elemento->nome ? *elemento->nome : QString();
    QString nome = proprio;
    if (nome.contains(QLatin1String("fromDicom")))
        nome = controle->pastaProjeto + QStringLiteral("/cranio.stl");
    // A dot counts as the start of the extension when it comes after the last slash: "/a.b/skull"
    // has none. "/p/skull.stl" with format "PLY", type 1 and a turn about Y becomes
    // "/p/skull_bioart_giradoY.ply".
    const int ponto = nome.lastIndexOf('.');
    const int barra = nome.lastIndexOf('/');
    QString base = ponto > barra ? nome.left(ponto) : nome;
    QString extensao = ponto > barra ? nome.mid(ponto) : QString();
    base += sufixoExportacao(tipoArticulador, girarX, girarY, girarZ);
    // An empty format or "Manter" keeps the extension of the name. Where the name has none,
    // gravarMalha finds no writer and the fallback text below is the reason given.
    if (!formato.isEmpty() && formato != QLatin1String("Manter"))
        extensao = '.' + formato.toLower();
    const QString saida = base + extensao;
    QString erroMalha;
    if (!gravarMalha(tf->GetOutput(), saida, &erroMalha))
        return falhar(erroMalha.isEmpty() ? QStringLiteral("%1 was not written").arg(saida) : erroMalha);
    if (extensao.compare(QLatin1String(".obj"), Qt::CaseInsensitive) == 0 && proprio.contains(QLatin1String(".obj"))) {
        QString textura = proprio;
        textura.replace(QLatin1String(".obj"), QLatin1String(".png"));
        QString destino = saida;
        destino.replace(QLatin1String(".obj"), QLatin1String(".png"));
        if (QFileInfo::exists(textura)) {
            // QFile::copy does not overwrite, so an image left by an earlier export has to go
            // first or it would stay beside the new mesh.
            QFile::remove(destino);
            QFile::copy(textura, destino);
        }
    }
    return saida;
}

// An empty `arquivo` is the sign of failure, as in the mesh result of exportarCranioArticulador;
// `erro` is read in that case alone.
void avisarMalhaStl(const QString& arquivo, const QString& erro)
{
    CParametros* p = CParametros::getInstancia();
    if (!arquivo.isEmpty())
        p->mostrarMensagem(textoIdioma(QStringLiteral("Malha STL gravada: %1"), QStringLiteral("STL mesh written: %1"))
                               .arg(QDir::toNativeSeparators(arquivo)));
    else
        p->mostrarMensagem(textoIdioma(QStringLiteral("A malha STL não foi gravada: %1"),
                                       QStringLiteral("The STL mesh was not written: %1"))
                               .arg(erro));
}

namespace {

// Holds no state and works on the study passed to each call, so one object can serve every study.
// A null study gives an empty folder name, and an export that does nothing and shows no message.
class ServicosExame : public IServicosExame
{
public:
    QString pastaEstudo(CControleExame* controle) override { return controle ? controle->pastaExame : QString(); }
    void exportarSuperficie(CControleExame* controle, const QString& caminho, float iso) override
    {
        if (!controle)
            return;
        // The leading :: is needed: inside the class the plain name finds the member, which hides
        // the free function.
        if (!::exportarSuperficie(controle->getImagemAtual(), caminho, iso))
            CParametros::getInstancia()->mostrarMensagem(
                textoIdioma(QStringLiteral("Não foi possível gravar %1").arg(caminho),
                            QStringLiteral("Could not write %1").arg(caminho)));
        else
            CParametros::getInstancia()->mostrarMensagem(
                textoIdioma(QStringLiteral("Malha gravada em %1"), QStringLiteral("Mesh written to %1")).arg(caminho));
    }
};

} // namespace

// gContexto is given a bare pointer, so the object is static and lives until the program ends. A
// second call hands over the same object.
void instalarServicosExame()
{
    static ServicosExame servicos;
    gContexto.setServicosExame(&servicos);
}
