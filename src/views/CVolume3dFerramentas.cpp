// Tools of the 3-D view controller that change what the 3-D view shows: the 3-D crop and its
// undo, the re-saved padded volume, the second volume, the multi-volume levels, the camera
// light and the 3-D panoramic.
#include "MapperVolumePlataforma.h"
#include "CVolume3d.h"

#include "CConjuntoCortes.h"
#include "CCaixaRecorte.h"
#include "CCorte2d.h"
#include "FabricaEstilos.h"
#include "IControleVistas.h"
#include "NiveisMultiVolume.h"
#include "app/CParametros.h"
#include "scene/CAtor.h"
#include "scene/CListaAtores.h"
#include "scene/CCurvaPanoramica.h"
#include "scene/vtkPath2.h"
#include "platform/Perguntador.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkImageAlgorithm.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResample.h>
#include <vtkImageStencil.h>
#include <vtkInteractorStyle.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkPolygon.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeMapper.h>
#include <vtkWorldPointPicker.h>

namespace
{
// The volume the views are built from: the angulated output when the volume is angulated,
// else the working volume.
vtkImageData* volumeBase(IControleVistas* c)
{
    // The filter is updated first, so the output read here is current. When that output is not
    // image data, the working volume is returned instead, so the caller gets null only when there
    // is no working volume either.
    if (c->volumeAngulado() && c->filtroAtual()) {
        c->filtroAtual()->Update();
        if (auto* saida = vtkImageData::SafeDownCast(c->filtroAtual()->GetOutputDataObject(0)))
            return saida;
    }
    return c->imagem();
}

// The prop that stands for an element: its volume, else its actor, else its picture.
vtkProp* propPrincipal(const CAtor* e)
{
    // A null element or one with no prop gives null; alternarVolume uses that to leave such an
    // element alone.
    if (!e)
        return nullptr;
    if (e->volume)
        return e->volume;
    if (e->ator)
        return e->ator;
    return e->imagem;
}
} // namespace

// ---------------------------------------------------------------------------------------
// 3-D crop

void CVolume3d::ativarRecorte3d()
{
    // Needs a live interactor, since both the crop style and the world-point picker are installed
    // on it. modoRecorte then stays true until an abandoned cut or a rendering desfazerRecortes
    // clears it.
    if (!janela || !janela->GetInteractor())
        return;
    vtkRenderWindowInteractor* interator = janela->GetInteractor();
    interator->SetInteractorStyle(FabricaEstilos::criarEstiloRecorte());
    interator->SetPicker(vtkSmartPointer<vtkWorldPointPicker>::New());
    modoRecorte = true;
}

// Cuts away what lies behind and in front of the drawn outline. The points in pontosRecorte become
// a polygon, the polygon is filled with grid points near its plane (marcados), and those points
// are swept along the view direction, overwriting voxels of imagemExibida in place. A snapshot
// goes on the undo list before any voxel is written.
void CVolume3d::recortar3d()
{
    if (!controle)
        return;
    // With no displayed image yet, one is copied from the current source. The false argument keeps
    // the mapper and the crop mode as they are, because the cut publishes its own result at the
    // end.
    if (!imagemExibida)
        desfazerRecortes(false);
    if (!imagemExibida)
        return;
    // Keeps at most eight snapshots: with eight in the list the oldest is released, leaving seven,
    // and the append below makes eight again. Without the limit each cut would hold another full
    // copy of the volume.
    if (historicoRecortes.size() > 7)
        historicoRecortes.takeFirst()->Delete();
    // The list holds raw pointers and owns the reference made by New(), so whoever takes a
    // snapshot out must call Delete() on it. The copy has to be deep because the extrusion writes
    // straight into the voxels of imagemExibida.
    vtkImageData* anterior = vtkImageData::New();
    anterior->DeepCopy(imagemExibida);
    historicoRecortes.append(anterior);

    double s[3];
    imagemExibida->GetSpacing(s);
    double o[3];
    imagemExibida->GetOrigin(o);
    int e[6];
    imagemExibida->GetExtent(e);
    // Index box of the cut: the crop box when the 3-D view shows the box (or no slab),
    // else the whole image. The box is in world millimetres, measured from the image's
    // origin (a scanner's volume seldom starts at 0).
    int caixa[6] = {e[0], e[1], e[2], e[3], e[4], e[5]};
    CConjuntoCortes* conjunto = controle->conjuntoCortes();
    // World positions become indices by removing the origin and dividing by the spacing. With
    // origin -100, spacing 0.5 and x1 = -90, the first x index is (-90 + 100) / 0.5 = 20. The cast
    // drops the fraction, and the result may lie outside the image; it is clamped before voxels
    // are written.
    if ((controle->fatiado() || controle->eixoFatia() == 0) && conjunto && conjunto->caixaRecorte) {
        const CCaixaRecorte* c = conjunto->caixaRecorte;
        caixa[0] = static_cast<int>((c->x1 - o[0]) / s[0]);
        caixa[1] = static_cast<int>((c->x2 - o[0]) / s[0]);
        caixa[2] = static_cast<int>((c->y1 - o[1]) / s[1]);
        caixa[3] = static_cast<int>((c->y2 - o[1]) / s[1]);
        caixa[4] = static_cast<int>((c->z1 - o[2]) / s[2]);
        caixa[5] = static_cast<int>((c->z2 - o[2]) / s[2]);
    }
    // Points of the outline more than the box's own size outside the box are picks gone
    // astray; they are left out of the outline. Compared in voxel indices on each axis.
    auto longeDaCaixa = [&](const double q[3]) {
        // A box from index 100 to 200 has size 100, so picks between 0 and 300 are kept on that
        // axis. One axis out of range is enough to reject the point.
        for (int a = 0; a < 3; ++a) {
            const double indice = (q[a] - o[a]) / s[a];
            const int tamanho = caixa[2 * a + 1] - caixa[2 * a];
            if (indice < caixa[2 * a] - tamanho || indice > caixa[2 * a + 1] + tamanho)
                return true;
        }
        return false;
    };

    vtkNew<vtkPolygon> poligono;
    const vtkIdType n = pontosRecorte ? pontosRecorte->GetNumberOfPoints() : 0;
    QString log;
    for (vtkIdType i = 0; i < n; ++i) {
        double q[3];
        pontosRecorte->GetPoint(i, q);
        // The line is added before the distance test, so the log also holds the picks that are
        // left out of the outline.
        log += QStringLiteral("%0 %1 %2\r\n").arg(q[0], 0, 'g', 6).arg(q[1], 0, 'g', 6).arg(q[2], 0, 'g', 6);
        if (longeDaCaixa(q))
            continue;
        poligono->GetPoints()->InsertNextPoint(q);
    }
    if (!log.isEmpty())
        gravarLog(log);
    const vtkIdType np = poligono->GetPoints()->GetNumberOfPoints();

    double v[3];
    // The normal runs along the line of sight and has unit length, so multiplying it by a distance
    // gives a shift in world units. Its sign does not matter for the cut, which extends to both
    // sides of the outline's plane.
    renderer->GetActiveCamera()->GetViewPlaneNormal(v);
    std::vector<double> marcados;   // x, y, z of the outline's grid points
    bool abandonado = false;
    // Fewer than three kept points enclose no area. marcados then stays empty, no voxel is written
    // and the image is published again as it was.
    if (np >= 3 && n > 0) {
        double b[6];
        poligono->GetPoints()->GetBounds(b);
        double p0[3];
        pontosRecorte->GetPoint(0, p0);
        // The plane faces the camera and passes through the first recorded pick. The same point p0
        // is the zero of the depth range in the extrusion, so both steps must use it.
        vtkNew<vtkPlane> plano;
        plano->SetNormal(v);
        plano->SetOrigin(p0);
        double normal[3];
        plano->GetNormal(normal);
        // The polygon's own points are single precision: the test takes double coordinates.
        std::vector<double> coordenadas(static_cast<std::size_t>(3 * np));
        for (vtkIdType i = 0; i < np; ++i)
            poligono->GetPoints()->GetPoint(i, &coordenadas[static_cast<std::size_t>(3 * i)]);
        double* coords = coordenadas.data();
        QElapsedTimer relogio;
        relogio.start();
        // Number of grid points from the low to the high bound, both ends included: a width of 10
        // with spacing 0.5 gives 20 steps and 21 points. The 1e-9 keeps a quotient such as
        // 19.9999999999 from losing its last step through rounding.
        const int nx = static_cast<int>(std::floor((b[1] - b[0]) / s[0] + 1e-9)) + 1;
        const int ny = static_cast<int>(std::floor((b[3] - b[2]) / s[1] + 1e-9)) + 1;
        const int nz = static_cast<int>(std::floor((b[5] - b[4]) / s[2] + 1e-9)) + 1;
        // The grid points kept lie within one x step of the outline's plane; along z only the
        // run of points that can be that near is tested (the others fail the distance test).
        for (int ix = 0; ix < nx && !abandonado; ++ix) {
            const double X = b[0] + ix * s[0];
            for (int iy = 0; iy < ny; ++iy) {
                const double Y = b[2] + iy * s[1];
                // Starts with the whole z column and narrows it when the plane is not parallel to
                // the z axis. For a nearly zero normal[2] the division would blow up, so the full
                // run is tested instead.
                int kz0 = 0, kz1 = nz - 1;
                if (std::fabs(normal[2]) > 1e-12) {
                    // |n.(p - p0)| < sx  <=>  Z within sx / |nz| of the plane's height here.
                    const double zc = p0[2] - (normal[0] * (X - p0[0]) + normal[1] * (Y - p0[1])) / normal[2];
                    const double meia = s[0] / std::fabs(normal[2]);
                    // One extra index on either side absorbs rounding, and the clamps keep the run
                    // inside the grid. With a normal along z, both spacings 0.5 and the plane 10
                    // above b[4], the run goes from 19 - 1 = 18 to 21 + 1 = 22, five points
                    // instead of the whole column.
                    kz0 = std::max(0, static_cast<int>(std::floor((zc - meia - b[4]) / s[2])) - 1);
                    kz1 = std::min(nz - 1, static_cast<int>(std::ceil((zc + meia - b[4]) / s[2])) + 1);
                }
                for (int iz = kz0; iz <= kz1; ++iz) {
                    double p[3] = {X, Y, b[4] + iz * s[2]};
                    // The cheap distance test comes first and spares most of the polygon tests.
                    // PointInPolygon can also return -1 for a degenerate polygon, which is why the
                    // result is compared with 1 and not just taken as true.
                    if (std::fabs(plano->EvaluateFunction(p)) < s[0] &&
                        vtkPolygon::PointInPolygon(p, static_cast<int>(np), coords, b, normal) == 1) {
                        marcados.push_back(p[0]);
                        marcados.push_back(p[1]);
                        marcados.push_back(p[2]);
                    }
                }
                // The clock is read once per row of y, so a cut may run over the limit by one row.
                // The break leaves the y loop, and abandonado in the x loop's condition ends the
                // rest.
                if (relogio.elapsed() / 1000.0 >= segundosMaximosRecorte) {
                    abandonado = true;
                    break;
                }
            }
        }
    }

    // Voxels are written only by the extrusion below, so an abandoned cut leaves the image
    // contents untouched. The view goes back to the normal volume style, and the outline is
    // emptied so that the next drawing starts afresh.
    if (abandonado) {
        imagemExibida->Modified();
        if (vtkVolumeMapper* mapper = controle->mapperVolume())
            mapper->SetInputData(imagemExibida);
        modoRecorte = false;
        ativarEstiloVolume();
        renderizar();
        pontosRecorte = vtkSmartPointer<vtkPoints>::New();
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("Area muito extensa ou desenho fora da imagem!"),
                        QStringLiteral("Area too large or drawing out of picture!")),
            QStringLiteral("ltrRecorteFora"));
        return;
    }

    // Extrusion through the depth: the outline's points are moved along the view direction
    // in steps of the finest spacing, across the whole index box on both sides of the
    // outline's plane, and each lands on its nearest voxel. Indices are also kept inside
    // the image, whatever the box says.
    const int tipo = imagemExibida->GetScalarType();
    // The writes below go through a short or a float pointer, so images of other scalar types pass
    // through unchanged.
    if ((tipo == VTK_SHORT || tipo == VTK_FLOAT) && !marcados.empty()) {
        // Intersection of the crop box with the image extent. A box from -20 to 700 on an image
        // from 0 to 511 becomes 0 to 511; a box wholly outside gives a low limit above the high
        // one, and no voxel passes the range test.
        const int lim[6] = {std::max(caixa[0], e[0]), std::min(caixa[1], e[1]), std::max(caixa[2], e[2]),
                            std::min(caixa[3], e[3]), std::max(caixa[4], e[4]), std::min(caixa[5], e[5])};
        vtkIdType inc[3];
        // The increments count scalars, not bytes, and match the typed pointers used below. base
        // is the voxel at the low corner of the extent, so offsets are taken from e[0], e[2] and
        // e[4], which need not be zero.
        imagemExibida->GetIncrements(inc);
        void* base = imagemExibida->GetScalarPointer(e[0], e[2], e[4]);
        const std::size_t qtd = marcados.size() / 3;
        // With a unit direction, a step of the finest spacing moves at most one voxel on any axis,
        // so the sweep does not jump over a layer.
        const double passo = std::min({s[0], s[1], s[2]});
        // The box's corners give how far the depth reaches from the outline's plane.
        double p0[3];
        pontosRecorte->GetPoint(0, p0);
        double perto = 0.0, longe = 0.0;
        // The three bits of canto choose the low or high limit per axis: canto 5 (binary 101)
        // takes high x, low y and high z. d is the signed depth of that corner from the outline's
        // plane. Starting both ends at 0 keeps the plane itself in the range.
        for (int canto = 0; canto < 8; ++canto) {
            double d = 0.0;
            for (int a = 0; a < 3; ++a) {
                const int indice = lim[2 * a + ((canto >> a) & 1)];
                d += (o[a] + indice * s[a] - p0[a]) * v[a];
            }
            perto = std::min(perto, d);
            longe = std::max(longe, d);
        }
        // Depths become step counts, rounded outwards with one spare step at both ends. With passo
        // 0.5, a range from -30 to 12.2 runs from step -61 to step 26.
        const int iInicio = static_cast<int>(std::floor(perto / passo)) - 1;
        const int iFim = static_cast<int>(std::ceil(longe / passo)) + 1;
        for (int i = iInicio; i <= iFim; ++i) {
            for (std::size_t k = 0; k < qtd; ++k) {
                const double X = marcados[3 * k], Y = marcados[3 * k + 1], Z = marcados[3 * k + 2];
                // floor(x + 0.5) rounds to the nearest index for negative values too. An index of
                // -0.7 becomes -1 and is rejected below, where a plain cast would have turned it
                // into 0 and cut a voxel at the border.
                const int xi = static_cast<int>(std::floor((X - o[0] + i * passo * v[0]) / s[0] + 0.5));
                const int yi = static_cast<int>(std::floor((Y - o[1] + i * passo * v[1]) / s[1] + 0.5));
                const int zi = static_cast<int>(std::floor((Z - o[2] + i * passo * v[2]) / s[2] + 0.5));
                // Must come before the offset is computed: the sweep covers the depth of the whole
                // box, so many shifted points leave it sideways, and writing them would go outside
                // the image memory or the crop box.
                if (xi < lim[0] || xi > lim[1] || yi < lim[2] || yi > lim[3] || zi < lim[4] || zi > lim[5])
                    continue;
                const vtkIdType off = (xi - e[0]) * inc[0] + (yi - e[2]) * inc[1] + (zi - e[4]) * inc[2];
                // -1500 is the value that also fills the padding in salvarComoMha and the empty
                // voxels of the panoramic, so it marks emptiness throughout these tools.
                if (tipo == VTK_SHORT)
                    static_cast<short*>(base)[off] = -1500;
                else
                    static_cast<float*>(base)[off] = -1500.0f;
            }
        }
    }

    // modoRecorte is left set here, unlike in the abandoned case, and the fresh point list keeps
    // this outline from joining the next one.
    publicarImagemExibida();
    pontosRecorte = vtkSmartPointer<vtkPoints>::New();
    renderizar();
}

// Steps back one cut by restoring the newest snapshot into imagemExibida. Does nothing when the
// list is empty, and leaves the crop mode as it is.
void CVolume3d::desfazerUltimoRecorte()
{
    if (historicoRecortes.isEmpty())
        return;
    vtkImageData* ultimo = historicoRecortes.takeLast();
    if (!imagemExibida)
        imagemExibida = vtkSmartPointer<vtkImageData>::New();
    // The contents are copied before the snapshot is released, since takeLast has handed its
    // reference to this method.
    imagemExibida->DeepCopy(ultimo);
    ultimo->Delete();
    if (!imagemProcessada)
        imagemProcessada = vtkSmartPointer<vtkImageData>::New();
    imagemProcessada->DeepCopy(imagemExibida);
    if (controle && controle->mapperVolume())
        controle->mapperVolume()->SetInputData(imagemExibida);
    pontosRecorte = vtkSmartPointer<vtkPoints>::New();
    renderizar();
}

// Makes the edited voxels known to the rest of the view. Expects imagemExibida and controle to be
// set; recortar3d has checked both before it gets here.
void CVolume3d::publicarImagemExibida()
{
    // The cut writes through a raw pointer, which VTK does not notice. Without Modified() the
    // mapper could go on drawing the old data.
    imagemExibida->Modified();
    if (!imagemProcessada)
        imagemProcessada = vtkSmartPointer<vtkImageData>::New();
    // A separate copy, so that a later cut written into imagemExibida does not reach
    // imagemProcessada before it is published.
    imagemProcessada->DeepCopy(imagemExibida);
    if (vtkVolumeMapper* mapper = controle->mapperVolume())
        mapper->SetInputData(imagemExibida);
}

// Drops the cuts by copying the source afresh: the current filter's output, else the multi-volume
// level in use, else the working volume. It also empties the undo list, so this cannot be stepped
// back. With renderizarVista false the new image is prepared without being shown or leaving crop
// mode.
void CVolume3d::desfazerRecortes(bool renderizarVista)
{
    if (!controle)
        return;
    vtkImageData* fonte = nullptr;
    if (controle->filtroAtual()) {
        controle->filtroAtual()->Update();
        fonte = vtkImageData::SafeDownCast(controle->filtroAtual()->GetOutputDataObject(0));
    } else if (controle->nivelMultiVolume() != 0) {
        fonte = controle->imagemNivelMultiVolume(controle->nivelMultiVolume());
    }
    if (!fonte)
        fonte = controle->imagem();
    // A new image is made even without a source, so imagemExibida is empty rather than null
    // afterwards. The deep copy keeps later cuts out of the source.
    imagemExibida = vtkSmartPointer<vtkImageData>::New();
    if (fonte)
        imagemExibida->DeepCopy(fonte);
    // Clearing the list would drop the pointers without freeing the images, so the references are
    // released first.
    for (vtkImageData* i : historicoRecortes)
        i->Delete();
    historicoRecortes.clear();
    if (renderizarVista) {
        imagemExibida->Modified();
        if (vtkVolumeMapper* mapper = controle->mapperVolume())
            mapper->SetInputData(imagemExibida);
        modoRecorte = false;
        renderizar();
    }
}

// Enlarges the working volume, not the cropped imagemExibida, and writes it over the study's file.
// The volume in memory is not replaced, which is why the user is asked to open the exam again.
// Returns false when there is no volume or the write fails.
bool CVolume3d::salvarComoMha()
{
    if (!controle || !controle->imagem())
        return false;
    int e[6];
    controle->imagem()->GetExtent(e);
    vtkNew<vtkImageConstantPad> pad;
    pad->SetInputData(controle->imagem());
    pad->SetConstant(-1500);
    // Only the high end of each axis grows, so existing voxels keep their indices and positions.
    // An extent of 0 to 511 becomes 0 to 611.
    pad->SetOutputWholeExtent(e[0], e[1] + 100, e[2], e[3] + 100, e[4], e[5] + 100);
    pad->Update();
    // The padded volume takes the place of the study's volume file in one step: the writer
    // writes a temporary file and renames it over "Volume.dvux" only once it is complete.
    const QString arquivo = controle->pastaProjeto() + QStringLiteral("/Volume.dvux");
    if (!controle->substituirArquivoVolume(arquivo, pad->GetOutput())) {
        controle->showMessage(textoIdioma(QStringLiteral("Não foi possível gravar o volume!\r\n%1"),
                                          QStringLiteral("The volume could not be written!\r\n%1"))
                                  .arg(QDir::toNativeSeparators(arquivo)),
                              QStringLiteral("msg.erroGravarVolume"), QString());
        return false;
    }
    controle->showMessage(
        textoIdioma(QStringLiteral("Abra o exame novamente para atualizar!\r\nA angulacao do obliquo e pontos "
                                   "marcados serao perdidos após este processo!"),
                    QStringLiteral("Open the exam again to update!\r\nThe angulation and marked points will be lost "
                                   "after this process!")),
        QStringLiteral("msg.abrirNovamente"), QString());
    return true;
}

// ---------------------------------------------------------------------------------------
// Second volume

bool CVolume3d::abrirSegundoVolume(const QString& caminho)
{
    if (!controle)
        return false;
    // The lower-case copy serves the suffix test alone; the readers get the path as given, since
    // file names may be case-sensitive.
    const QString minusculo = caminho.toLower();
    const QByteArray nome = QFile::encodeName(caminho);
    vtkSmartPointer<vtkImageData> lida;
    if (minusculo.endsWith(QLatin1String(".dvux")) || minusculo.endsWith(QLatin1String(".dfx"))) {
        lida = vtkSmartPointer<vtkImageData>::New();
        if (!controle->lerArquivoVolume(caminho, lida))
            lida = nullptr;
    } else if (minusculo.endsWith(QLatin1String(".stl"))) {
        vtkNew<vtkSTLReader> leitor;
        leitor->SetFileName(nome.constData());
        leitor->Update();
        vtkImageData* atual = controle->getImagemAtual();
        // The mesh becomes a voxel volume with the scalar type of the current image, or short when
        // there is none.
        lida = voxelizarMalha(leitor->GetOutput(), atual ? atual->GetScalarType() : VTK_SHORT);
    } else {
        lida = vtkSmartPointer<vtkImageData>::New();
        if (!controle->lerDicom(caminho, lida))
            lida = nullptr;
    }
    // A failed reader leaves lida null, and a reader that yields nothing leaves it without points.
    // Both end here, before the second volume already in the study is touched.
    if (!lida || lida->GetNumberOfPoints() == 0) {
        controle->showMessage(textoIdioma(QStringLiteral("Não foi possível abrir o volume:\r\n%1"),
                                          QStringLiteral("The volume could not be opened:\r\n%1"))
                                  .arg(QDir::toNativeSeparators(caminho)),
                              QStringLiteral("msg.erroSegundoVolume"), QString());
        return false;
    }
    mostrarSegundoVolume(lida);
    return true;
}

// Reuses the existing second volume and mapper when both are present; otherwise it builds them and
// adds the volume to the renderer and to the study.
void CVolume3d::mostrarSegundoVolume(vtkImageData* imagem)
{
    if (!controle || !imagem)
        return;
    if (controle->volume2() && controle->mapperVolume2()) {
        // A second volume is already in the study: the new one takes its place.
        carregarSegundaImagem(imagem);
        aplicarFiltro(0, 0);
        return;
    }
    vtkSmartPointer<vtkSmartVolumeMapper> mapper = vtkSmartPointer<MapperVolumePlataforma>::New();
    // The mapper is registered before the image is loaded because carregarSegundaImagem asks
    // controle for it. The second registration below adds the volume once it exists.
    controle->setSegundoVolume(controle->volume2(), mapper);
    carregarSegundaImagem(imagem);
    vtkSmartPointer<vtkVolume> volume2 = vtkSmartPointer<vtkVolume>::New();
    volume2->SetMapper(mapper);
    renderer->AddViewProp(volume2);
    controle->setSegundoVolume(volume2, mapper);
    aplicarFiltro(0, 0);
    controle->adicionarVolume(volume2, QStringLiteral("Volume2"));
}

// Gives the image to the second mapper and to the three slice views, after offering to resample it
// when its x spacing differs from that of the current image.
void CVolume3d::carregarSegundaImagem(vtkImageData* imagem)
{
    if (!controle || !imagem)
        return;
    vtkSmartPointer<vtkImageData> segunda = imagem;
    vtkImageData* atual = controle->getImagemAtual();
    // With no current image, or a zero spacing in it, the factor is 0 and the question is skipped.
    const double f = atual && atual->GetSpacing()[0] != 0 ? imagem->GetSpacing()[0] / atual->GetSpacing()[0] : 0.0;
    if (f != 0.0 && f != 1.0) {
        const QString texto =
            textoIdioma(QStringLiteral("Converter a imagem para mesma escala da primeira?\n"),
                        QStringLiteral("Convert image to match first image scale?\n")) +
            QStringLiteral("Pct ") + QString::number(f, 'g', 6);
        if (Perguntador::atual()->mensagem(QMessageBox::Question, nullptr, QStringLiteral("VUX Software"), texto,
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes) {
            vtkNew<vtkImageResample> reamostrar;
            reamostrar->SetInputData(imagem);
            reamostrar->SetInterpolationMode(3);
            // Magnifying by the spacing ratio brings the x spacing to that of the first image: 0.8
            // against 0.4 gives f = 2, twice the samples and a spacing of 0.4. The factor comes
            // from x and is applied to all three axes.
            for (int eixo = 0; eixo < 3; ++eixo)
                reamostrar->SetAxisMagnificationFactor(eixo, f);
            reamostrar->Update();
            segunda = vtkSmartPointer<vtkImageData>::New();
            segunda->DeepCopy(reamostrar->GetOutput());
        }
    }
    if (vtkVolumeMapper* mapper = controle->mapperVolume2())
        mapper->SetInputDataObject(segunda);
    if (CConjuntoCortes* conjunto = controle->conjuntoCortes()) {
        for (CCorte2d* corte : {conjunto->getCorteCoronal(), conjunto->getCorteSagital(), conjunto->getCorteAxial()}) {
            if (!corte)
                continue;
            corte->setSegundaImagem(segunda);
            corte->setPosicao(corte->getPosicao());
        }
    }
}

// Steps through what is shown, using the opacity of propriedade1 as the memory of the current
// state. Without a second volume it shows or hides the first selected element of the actor list
// instead.
void CVolume3d::alternarVolume(int modo)
{
    if (!controle)
        return;
    CConjuntoCortes* conjunto = controle->conjuntoCortes();
    vtkVolume* volume2 = controle->volume2();
    if (volume2) {
        vtkImageProperty* p1 = conjunto ? conjunto->propriedade1.Get() : nullptr;
        vtkImageProperty* p2 = conjunto ? conjunto->propriedade2.Get() : nullptr;
        const double o = p1 ? p1->GetOpacity() : 1.0;
        double o1, o2;
        vtkVolume* volume = controle->volume();
        bool mostrar1, mostrar2;
        // With modo 1 the opacity of the first image runs 1, 0, 0.5 and back to 1: first, second,
        // both, first. With another modo the mixed state is skipped and it alternates between 1
        // and 0. A missing propriedade1 counts as 1, which selects the second volume.
        if (o >= 0.99) {
            o1 = 0; o2 = 1; mostrar1 = false; mostrar2 = true;
        } else if (o != 0 || modo != 1) {
            o1 = 1; o2 = 0; mostrar1 = true; mostrar2 = false;
        } else {
            o1 = o2 = 0.5; mostrar1 = mostrar2 = true;
        }
        if (p1)
            p1->SetOpacity(o1);
        if (p2)
            p2->SetOpacity(o2);
        if (volume)
            volume->SetVisibility(mostrar1);
        volume2->SetVisibility(mostrar2);
    } else if (CListaAtores* lista = controle->listaAtores()) {
        // An empty or missing selection gives -1, and the test below also refuses an index beyond
        // the list or an element without a prop.
        const int indice = lista->selecao && !lista->selecao->isEmpty() ? lista->selecao->first() : -1;
        if (indice >= 0 && indice < lista->size() && propPrincipal(lista->at(indice))) {
            if (lista->estaVisivel(indice))
                lista->esconder(indice);
            else
                lista->mostrar(indice);
        }
    }
    if (conjunto)
        conjunto->renderizarTodos();
    controle->renderizar3d();
}

// ---------------------------------------------------------------------------------------
// Multi-volume levels

void CVolume3d::gerarNivelMultiVolume(int nivel, bool aplicar)
{
    if (!controle)
        return;
    // Valid levels run from 1 to QTD - 1; level 0 is the plain volume and has nothing to compute.
    NiveisMultiVolume* niveis = controle->niveisMultiVolume();
    if (!niveis || nivel < 1 || nivel >= NiveisMultiVolume::QTD)
        return;
    if (!niveis->existe(nivel)) {
        controle->setNivelMultiVolume(nivel);
        // Waits when the background preparation is computing this level right now.
        niveis->preparar(nivel, volumeBase(controle),
                         QFile::encodeName(controle->arquivoNivelMultiVolume(nivel)).toStdString());
    }
    if (aplicar) {
        // obter may give null, and then informacao keeps the input it had.
        vtkSmartPointer<vtkImageData> pronta = niveis->obter(nivel);
        vtkImageChangeInformation* informacao = controle->mudancaInformacao();
        if (pronta && informacao) {
            informacao->SetInputData(pronta);
            informacao->Update();
        }
    }
}

// Makes the level's copy when it is missing, without feeding it to informacao.
void CVolume3d::prepararMultiVolume(int nivel)
{
    gerarNivelMultiVolume(nivel, false);
}

// Rebuilds the shown image from the base volume: informacao first holds the base, then the level's
// copy, and its output is sharpened or copied into n, which goes to the mapper and the slices.
void CVolume3d::aplicarNivelMultiVolume(int nivel, bool afiar, double sigma, double quantidade, double limiar,
                                        bool limitar)
{
    if (!controle)
        return;
    vtkImageChangeInformation* informacao = controle->mudancaInformacao();
    vtkImageData* base = volumeBase(controle);
    if (!informacao || !base)
        return;
    // Starting again from the base keeps sharpening from piling up over repeated calls, since a
    // sharpened n may still be the input from last time. It is also what stays shown for level 0
    // or when no level copy is available.
    informacao->SetInputData(base);
    informacao->Update();
    // The level shown is the level in use from now on (0: the plain volume), whether its
    // copy is made now or was made before.
    controle->setNivelMultiVolume(nivel);
    if (nivel != 0) {
        NiveisMultiVolume* niveis = controle->niveisMultiVolume();
        if (niveis && !niveis->existe(nivel))
            prepararMultiVolume(nivel);
        vtkSmartPointer<vtkImageData> pronta = niveis ? niveis->obter(nivel) : nullptr;
        if (pronta) {
            informacao->SetInputData(pronta);
            informacao->Update();
        }
    }
    vtkSmartPointer<vtkImageData> n = vtkSmartPointer<vtkImageData>::New();
    // quantidade is a percentage and sigma is doubled on the way: 150 and 0.8 are passed as 1.5
    // and 1.6. When sharpening is off, sigma is not positive or the call fails, n becomes a plain
    // copy of the level.
    if (afiar && sigma > 0 &&
        controle->aplicarUnsharp(informacao->GetOutput(), n, 2 * sigma, quantidade / 100.0, limiar, limitar)) {
        informacao->SetInputData(n);
        informacao->Update();
    } else {
        n->DeepCopy(informacao->GetOutput());
    }
    if (vtkVolumeMapper* mapper = controle->mapperVolume())
        mapper->SetInputData(n);
    if (!imagemExibida)
        imagemExibida = vtkSmartPointer<vtkImageData>::New();
    // imagemExibida gets its own copy because recortar3d writes into it in place, while n is
    // shared by the mapper and the slice views.
    imagemExibida->DeepCopy(n);
    if (CConjuntoCortes* conjunto = controle->conjuntoCortes())
        for (CCorte2d* corte : {conjunto->getCorteAxial(), conjunto->getCorteSagital(), conjunto->getCorteCoronal()})
            if (corte)
                corte->setImagem(n);
    controle->setProgresso(100);
}

// ---------------------------------------------------------------------------------------
// Light

void CVolume3d::configurarLuz(bool farol)
{
    // The first call replaces the renderer's lights with a single camera light and returns; later
    // calls keep that light and switch its type by farol.
    renderer->SetLightFollowCamera(1);
    if (!luz) {
        renderer->RemoveAllLights();
        luz = vtkSmartPointer<vtkLight>::New();
        luz->SetFocalPoint(0, 0, 0);
        // A camera light's position is given relative to the camera, so this stays up and to the
        // left of the viewer however the volume is turned.
        luz->SetPosition(-550, 500, 500);
        luz->SetLightTypeToCameraLight();
        renderer->AddLight(luz);
        renderer->UpdateLightsGeometryToFollowCamera();
        return;
    }
    if (farol)
        luz->SetLightTypeToHeadlight();
    else
        luz->SetLightTypeToCameraLight();
}

// Moves the light, with (0, 0, 0) meaning no light at all. Clearing luz in that case lets the next
// call with a real position create the light again through configurarLuz.
void CVolume3d::setLuz(double x, double y, double z)
{
    if (x == 0 && y == 0 && z == 0) {
        // No light at all: the renderer must not make its default one either.
        renderer->AutomaticLightCreationOff();
        renderer->RemoveAllLights();
        luz = nullptr;
        renderizar();
        return;
    }
    // Noted before configurarLuz fills luz, because the test further down still has to know
    // whether the light is new.
    const bool criada = !luz;
    if (criada)
        configurarLuz(false);
    // The coordinates are relative to the camera, so a light left as a headlight is turned back
    // into a camera light first.
    luz->SetLightTypeToCameraLight();
    luz->SetPosition(x, y, z);
    if (!controle)
        return;
    if (criada)
        controle->aplicarRecorte(controle->fatiado() ? 1 : 0);
    controle->renderizar3d();
}

// ---------------------------------------------------------------------------------------
// 3-D panoramic

void amostrarPanoramica(int a0, int a1, vtkPath2* caminho, const double s[3], int z0, int z1, int meia,
                        vtkImageData* fonte, vtkImageData* destino)
{
    // Voxels are copied as raw bytes, so both images must have the same scalar type; otherwise
    // nothing is written.
    if (!caminho || !fonte || !destino || fonte->GetScalarType() != destino->GetScalarType())
        return;
    int ef[6], ed[6];
    fonte->GetExtent(ef);
    destino->GetExtent(ed);
    const int tamanho = fonte->GetScalarSize() * fonte->GetNumberOfScalarComponents();
    auto dentro = [](const int e[6], int x, int y, int z) {
        return x >= e[0] && x <= e[1] && y >= e[2] && y <= e[3] && z >= e[4] && z <= e[5];
    };
    // Unrolls the curve: column a of the target lies a * s[0] along the path, rows run across it
    // along the frame vector, and slice z keeps the index it has in the source. Columns a0 to a1 -
    // 1 are filled.
    for (int a = a0; a < a1; ++a) {
        caminho->SetPosition(a * s[0]);
        double p[3], v[3];
        const double* ponto = caminho->GetPoint();
        const double* vetor = caminho->GetFrameVector(4);
        if (!ponto || !vetor)
            return;
        std::copy(ponto, ponto + 3, p);
        std::copy(vetor, vetor + 3, v);
        const int cx = static_cast<int>(p[0] / s[0]);
        const int cy = static_cast<int>(p[1] / s[1]);
        for (int z = z0; z < z1; ++z) {
            // Row meia is the curve itself. With meia 60, j from -60 to 59 fills rows 120 down to
            // 1.
            for (int j = -meia; j < meia; ++j) {
                const double h = j * v[0] + cx, l = j * v[1] + cy, g = j * v[2] + z;
                // Written as a negated test so that a NaN coordinate is skipped too, before the
                // casts to int below.
                if (!(h > 0 && l > 0 && g > 0))
                    continue;
                const int hi = static_cast<int>(h), li = static_cast<int>(l), gi = static_cast<int>(g);
                // Both ends are checked because the scalar pointers are used directly; a sample
                // outside the source leaves the target's fill value in place.
                if (!dentro(ef, hi, li, gi) || !dentro(ed, a, meia - j, z))
                    continue;
                std::memcpy(destino->GetScalarPointer(a, meia - j, z), fonte->GetScalarPointer(hi, li, gi),
                            static_cast<std::size_t>(tamanho));
            }
        }
    }
}

// modo 0 rebuilds the normal volume, modo 1 shows the panoramic, and other values do nothing. The
// panoramic is the panel's image when there is a window set, else it is sampled here along a curve
// of the actor list.
void CVolume3d::gerarPanoramica3d(int modo)
{
    if (!controle)
        return;
    if (modo == 0) {
        reconstruirVolume(0, 0);
        return;
    }
    if (modo != 1)
        return;
    if (controle->temConjuntoJanelas()) {
        if (vtkImageData* painel = controle->imagemPainelPanoramico())
            if (vtkVolumeMapper* mapper = controle->mapperVolume())
                mapper->SetInputData(painel);
    } else if (CListaAtores* lista = controle->listaAtores()) {
        int indice = lista->procurarElemento(QStringLiteral("Maxila"));
        // A result below 1 falls back to the last element that has a curve, found by searching
        // from the end. Without one, indice stays -1 and no image is sampled.
        if (indice < 1) {
            indice = -1;
            for (int i = lista->size() - 1; i >= 0; --i)
                if (lista->at(i)->curva) {
                    indice = i;
                    break;
                }
        }
        vtkImageData* atual = controle->getImagemAtual();
        if (indice >= 0 && atual) {
            double s[3];
            atual->GetSpacing(s);
            int e[6];
            atual->GetExtent(e);
            vtkNew<vtkPolyData> linha;
            if (lista->gerarCurvaAmostrada(lista->at(indice), linha, 217, -1.0, false)) {
                const double comprimento = comprimentoPolilinha(linha);
                vtkSmartPointer<vtkImageData> n = vtkSmartPointer<vtkImageData>::New();
                n->SetSpacing(s);
                n->SetExtent(0, static_cast<int>(comprimento / s[0] + 1), 0, 121, 0, e[5]);
                vtkNew<vtkPath2> caminho;
                caminho->SetInput(linha);
                caminho->Build(0);
                caminho->FitPlane();
                // Number of columns sampled. A curve of length 100 with spacing 0.5 gives 200
                // columns, 0 to 199, in an extent of 0 to 201; the last two keep the fill value.
                const int w = static_cast<int>(comprimento / s[0]);
                double c[3];
                // The curve's midpoint sets the height of the slab, which reaches 20 below and 20
                // above it.
                caminho->GetPointAt(comprimento * 0.5, c);
                const int zi0 = static_cast<int>((c[2] - 20) / s[0]);
                const int zi1 = static_cast<int>((c[2] + 20) / s[0]);
                n->SetExtent(0, static_cast<int>(comprimento / s[0] + 1), 0, 121, zi0, zi1);
                // Allocated after the final extent is set, with the source's scalar type, as
                // amostrarPanoramica requires.
                n->AllocateScalars(atual->GetScalarType(), 1);
                // Voxels no sample reaches are empty, like every cut-out region.
                n->GetPointData()->GetScalars()->Fill(-1500);
                // Half width 60 fills rows 1 to 120, which fit the 0 to 121 extent.
                amostrarPanoramica(0, w, caminho, s, zi0, zi1, 60, atual, n);
                n->Modified();
                if (!imagemProcessada)
                    imagemProcessada = vtkSmartPointer<vtkImageData>::New();
                imagemProcessada->DeepCopy(n);
                if (vtkVolumeMapper* mapper = controle->mapperVolume())
                    mapper->SetInputData(n);
                if (CConjuntoCortes* conjunto = controle->conjuntoCortes()) {
                    // The coronal view starts at row 60, where the curve itself lies.
                    const std::pair<CCorte2d*, double> vistas[3] = {{conjunto->getCorteCoronal(), 60 * s[0]},
                                                                    {conjunto->getCorteSagital(), c[0]},
                                                                    {conjunto->getCorteAxial(), c[2]}};
                    for (const auto& vp : vistas) {
                        if (!vp.first)
                            continue;
                        vp.first->setImagem(n);
                        vp.first->setPosicao(vp.second);
                        vp.first->renderizar();
                    }
                    // The cameras are reset in a second pass, once all the views have their new
                    // image and position.
                    for (const auto& vp : vistas)
                        if (vp.first)
                            vp.first->reiniciarCamera();
                    conjunto->renderizarTodos();
                }
            }
        }
    }
    // Runs for modo 1 whichever image was set above. The encoded name is a temporary that lives
    // until the end of the whole call, so the pointer from constData() holds while the filter is
    // loaded.
    if (vtkVolume* volume = controle->volume())
        carregarFiltroArquivo(
            QFile::encodeName(filtroOuEmbutido(CParametros::getInstancia()->caminhoDados("filtros/", "flt020.flt")))
                .constData(),
            volume);
    renderizar();
}
