// The 3-D view controller's numbered volume actions and density tools: the airway analysis
// along a curve element, region growing and channel tracing from the slice cursor, the
// dense-value highlight, the density-band subtraction of the slice views' Alt+F7, the
// threshold display and the density statistics of a cube around the slice cursor.
//
// Voxel indices come from world positions less the image origin, divided by the spacing and
// truncated; every index is checked against the image before a voxel is read or written.
#include "CVolume3d.h"

#include "CCaixaRecorte.h"
#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "DensidadesVolume.h"
#include "IControleVistas.h"
#include "app/CParametros.h"
#include "scene/CAtor.h"
#include "scene/CListaAtores.h"
#include "scene/FiltrosImagem.h"
#include "scene/CCurvaPanoramica.h"
#include "scene/vtkPath2.h"
#include "platform/Perguntador.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vtkColorTransferFunction.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkImageThreshold.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkVolume.h>
#include <vtkVolumeMapper.h>
#include <vtkVolumeProperty.h>

namespace
{
// The cast cuts towards zero: origin 0 and spacing 0.5 turn position 1.9 into 3.8 and so 3, while
// -0.4 gives -0.8 and so 0. A position less than one voxel before the origin therefore still lands
// on index 0; farther ones turn negative.
int indice(double posicao, double origem, double espacamento)
{
    return static_cast<int>((posicao - origem) / espacamento);
}

// The slice cursor (x of the sagittal, y of the coronal, z of the axial slice) as a grid
// index of `imagem`.
void cursorComoIndice(CConjuntoCortes* conjunto, vtkImageData* imagem, int ijk[3])
{
    // Without a slice-view set the cursor stays at world (0, 0, 0), so the result is the index of
    // that point and may lie outside the image.
    double p[3] = {0, 0, 0};
    if (conjunto)
        conjunto->getPosicaoCortes(p);
    const double* s = imagem->GetSpacing();
    const double* o = imagem->GetOrigin();
    for (int a = 0; a < 3; ++a)
        ijk[a] = indice(p[a], o[a], s[a]);
}

// Gives the three orthogonal slice views the same image object, skipping views that do not exist.
// It asks for no rendering; subtrairFaixaDensidade and aplicarLimiar call renderizarTodos
// afterwards.
void entregarAosCortes(CConjuntoCortes* conjunto, vtkImageData* imagem)
{
    if (!conjunto)
        return;
    for (CCorte2d* c : {conjunto->getCorteAxial(), conjunto->getCorteSagital(), conjunto->getCorteCoronal()})
        if (c)
            c->setImagem(imagem);
}

// The curve element of the airway analysis: the first selected element when it has a curve
// and its index is above 0, otherwise the last element with a curve; null when none has one.
const CAtor* elementoComCurva(CListaAtores* lista)
{
    if (!lista)
        return nullptr;
    if (lista->selecao && !lista->selecao->isEmpty()) {
        const int i = lista->selecao->first();
        if (i > 0 && i < lista->size() && lista->at(i) && lista->at(i)->curva)
            return lista->at(i);
    }
    // Searching from the end prefers the element added last to the list. Unlike the selection test
    // above, this search also accepts element 0.
    for (int i = lista->size() - 1; i >= 0; --i)
        if (lista->at(i) && lista->at(i)->curva)
            return lista->at(i);
    return nullptr;
}
} // namespace

void CVolume3d::executarAcaoComNivel(int acao)
{
    bool ok = false;
    const int nivel = Perguntador::atual()->inteiro(nullptr, QStringLiteral("Level"), QStringLiteral("Default=100"),
                                                    100, 0, 1000, 1, &ok);
    if (!ok)
        return;
    // The clamp repeats the limits given to the question, so executarAcao receives 0..1000
    // whatever the dialog implementation returns.
    executarAcao(acao, std::min(1000, std::max(0, nivel)));
}

// Each action works on the controller's current image and puts its result in a new image or a deep
// copy, which is then handed to the mapper or the views. Only action 1 uses `nivel`.
void CVolume3d::executarAcao(int acao, double nivel)
{
    if (!controle)
        return;
    CConjuntoCortes* conjunto = controle->conjuntoCortes();
    vtkVolumeMapper* mapper = controle->mapperVolume();
    switch (acao) {
    case 0:
        reconstruirVolume(0, 0);
        return;
    case 1: {
        // With a window set present the airway analysis is not run at all: the volume mapper just
        // receives the panoramic pane's image, when there is one, and the view is rendered.
        if (controle->temConjuntoJanelas()) {
            if (mapper && controle->imagemPainelPanoramico())
                mapper->SetInputData(controle->imagemPainelPanoramico());
            renderizar();
            return;
        }
        vtkImageData* atual = controle->getImagemAtual();
        if (!atual)
            return;
        // This is only a notice: an image of another scalar type is still analysed after the
        // message.
        if (atual->GetScalarType() != VTK_SHORT)
            CParametros::getInstancia()->mostrarMensagem(
                textoIdioma(QStringLiteral("Verifique tipo de dados do DICOM"), QStringLiteral("Check DICOM data type")));
        const CAtor* elemento = elementoComCurva(controle->listaAtores());
        if (!elemento)
            return;
        vtkNew<vtkPolyData> linha;
        // Up to here nothing has been changed, so a curve that cannot be sampled leaves the view
        // as it was.
        if (!controle->listaAtores()->gerarCurvaAmostrada(elemento, linha, 217, -1.0, false))
            return;
        const double comprimento = comprimentoPolilinha(linha);
        double s[3], o[3];
        atual->GetSpacing(s);
        atual->GetOrigin(o);
        // The worker marks this copy while it reads `atual`, so its readings are not disturbed by
        // voxels it has already written.
        auto copia = vtkSmartPointer<vtkImageData>::New();
        copia->DeepCopy(atual);
        vtkNew<vtkPath2> caminho;
        caminho->SetInput(linha);
        caminho->Build(0);
        caminho->FitPlane();
        double p0[3], p1[3];
        caminho->GetPointAt(0, p0);
        // GetPointAt takes a distance along the path, so the polyline's length gives its far end.
        // Only the z of p0 and p1 is needed for the slice band a..b.
        caminho->GetPointAt(comprimento, p1);
        int a = static_cast<int>((p0[2] - o[2]) / s[2]);
        int b = static_cast<int>((p1[2] - o[2]) / s[2]);
        // A curve drawn downwards covers the same band, walked from its far end.
        const bool invertido = b < a;
        if (invertido)
            std::swap(a, b);
        // The reference value is read at p0, the first point of the curve, even when a and b were
        // swapped above. For a curve drawn downwards it therefore belongs to slice b, not to slice
        // a.
        const double r = lerValorVoxel(atual, indice(p0[0], o[0], s[0]), indice(p0[1], o[1], s[1]),
                                       indice(p0[2], o[2], s[2]));
        ResultadoSegmentacao resultado;
        // The smallest count starts very high and the largest at 0, so that the first slice
        // counted can replace both.
        resultado.menorContagem = 50000000;
        resultado.maiorContagem = 0;
        resultado.deslocamento = 18000;
        // The GUI thread waits for the worker: it reads the current image and writes only the
        // copy and the result.
        std::thread trabalhador(segmentarAoLongoDaCurva, a, b, s, o, caminho.GetPointer(), invertido, atual,
                                copia.GetPointer(), r, nivel, &resultado);
        // The thread was given plain pointers to s, o, `caminho`, `copia` and `resultado`, all
        // local to this block. The join must stay before any return and before the result is read;
        // destroying an unjoined thread would also end the program.
        trabalhador.join();
        volumeSegmentado = resultado.volumeTotal;
        // The same 18000 was given to the worker as `deslocamento`; change the two together.
        marcaDeslocamento = 18000;
        marcaMaxima = static_cast<int>(resultado.maiorContagem);
        marcaMinima = static_cast<int>(resultado.menorContagem);
        // Integer arithmetic on the extreme counts: a minimum of 300 and a maximum of 900 give 600
        // as the middle and 150 as the quarter of the span.
        marcaMeio = (marcaMaxima + marcaMinima) / 2;
        marcaQuarto = (marcaMaxima - marcaMinima) / 4;
        mostrarSegundoVolume(copia);
        if (conjunto) {
            if (CCorte2d* axial = conjunto->getCorteAxial()) {
                axial->setPosicao(resultado.fatiaMenor * s[2]);
                axial->renderizar();
            }
            conjunto->reiniciarCameras();
            conjunto->renderizarTodos();
        }
        renderizar();
        return;
    }
    case 2: {
        vtkImageData* atual = controle->getImagemAtual();
        if (!atual)
            return;
        int semente[3];
        cursorComoIndice(conjunto, atual, semente);
        // The region grows into a separate image, which only the volume mapper receives; the slice
        // views keep the image they had. The mapper holds its own reference, so the region
        // outlives this local pointer.
        auto regiao = vtkSmartPointer<vtkImageData>::New();
        crescimentoRegiao(atual, regiao, semente[0], semente[1], semente[2]);
        if (mapper)
            mapper->SetInputData(regiao);
        if (conjunto) {
            if (CCorte2d* axial = conjunto->getCorteAxial())
                axial->renderizar();
            conjunto->reiniciarCameras();
            conjunto->renderizarTodos();
        }
        return;
    }
    case 3: {
        vtkImageData* atual = controle->getImagemAtual();
        if (!atual)
            return;
        auto copia = vtkSmartPointer<vtkImageData>::New();
        copia->DeepCopy(atual);
        destacarDensos(copia);
        return;
    }
    case 4: {
        vtkImageData* atual = controle->getImagemAtual();
        if (!atual)
            return;
        auto copia = vtkSmartPointer<vtkImageData>::New();
        copia->DeepCopy(atual);
        double s[3];
        atual->GetSpacing(s);
        int c[3];
        cursorComoIndice(conjunto, atual, c);
        // Computed once at the starting cursor, this mean fixes the upper limit for the whole
        // trace. With a mean of 100, voxels from -199 up to but not including 250 belong to the
        // channel.
        const double f = mediaVizinhanca(atual, c[0], c[1], c[2]);
        const int direcoes[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
        // Each round sends rays from the centre c both ways along six directions, re-centres x and
        // z from how far they got, and moves 5 voxels along y, so 122 rounds cover 610 voxels.
        // Once c has left the image and the rays read nothing, the extents stay 0 and x and z no
        // longer change.
        for (int iteracao = 0; iteracao < 122; ++iteracao) {
            int exMais = 0, exMenos = 0, ezMais = 0, ezMenos = 0, exy = 0, exz = 0;
            for (int d = 0; d < 6; ++d) {
                const int* v = direcoes[d];
                bool mais = true, menos = true;
                for (int l = 0; l <= 21 && (mais || menos); ++l) {
                    for (int lado = 0; lado < 2; ++lado) {
                        // A reference to the flag of this side, so that a refused voxel ends only
                        // its own ray while the opposite one goes on. The loop over l stops early
                        // once both have ended.
                        bool& ativo = lado == 0 ? mais : menos;
                        if (!ativo)
                            continue;
                        const int sinal = lado == 0 ? 1 : -1;
                        const int p[3] = {c[0] + sinal * l * v[0], c[1] + sinal * l * v[1], c[2] + sinal * l * v[2]};
                        const double valor = lerValorVoxel(copia, p[0], p[1], p[2]);
                        if (std::isnan(valor))
                            continue; // outside the image: skipped
                        // The test reads the untouched image because the copy already holds
                        // multiplied values where rays have crossed; testing those would stop
                        // later rays at voxels that belong to the channel.
                        const double original = lerValorVoxel(atual, p[0], p[1], p[2]);
                        if (!(original >= -199 && original < 2.5 * f)) {
                            ativo = false;
                            continue;
                        }
                        if (d == 1)
                            continue; // straight down: probed, not marked
                        // `valor` comes from the copy, so the factor accumulates where rays cross.
                        // A single crossing lifts an original 780 to 7800, where the red marks of
                        // destacarDensos begin.
                        gravarValorVoxel(copia, p[0], p[1], p[2], valor * 10);
                        // Since l grows, the last assignment leaves the farthest accepted distance
                        // on each side. The two xy and xz diagonals keep the larger of both sides,
                        // and direction 4 marks voxels without recording an extent.
                        if (d == 0)
                            (lado == 0 ? exMais : exMenos) = l;
                        else if (d == 2)
                            (lado == 0 ? ezMais : ezMenos) = l;
                        else if (d == 3)
                            exy = std::max(exy, l);
                        else if (d == 5)
                            exz = std::max(exz, l);
                    }
                }
            }
            // Averages the centre with the ends reached by the rays. A side that ran the full 21
            // voxels found no wall, so its term becomes 0 and is not counted. Centre 100 with 6
            // up, 2 down and diagonal 4 gives (106 + 104 + 98 + 100) / 4 = 102; with 21 up it
            // gives (104 + 98 + 100) / 3 = 100 in integers.
            auto novo = [](int centro, int mais, int menos, int diagonal, bool diagonalConta) {
                const int P = mais < 21 ? centro + mais : 0;
                const int M = menos < 21 ? centro - menos : 0;
                const int D = diagonalConta ? centro + diagonal : 0;
                int n = 0;
                for (int termo : {P, D, M, centro})
                    if (termo > 0)
                        ++n;
                return n > 0 ? (P + D + M + centro) / n : centro;
            };
            // The diagonal is used differently per axis: for x it counts below 21, even at 0,
            // where it merely repeats the centre; for z it counts from 1 on, even at the full 21.
            const int x = novo(c[0], exMais, exMenos, exy, exy < 21);
            const int z = novo(c[2], ezMais, ezMenos, exz, exz >= 1);
            c[0] = x;
            c[1] += 5;
            c[2] = z;
            // The mark is set after the move, so it shows the centre of the next round; the
            // starting cursor itself gets none.
            if (conjunto && conjunto->getCorteAxial())
                conjunto->getCorteAxial()->marcarPonto(c[0] * s[0], c[1] * s[1], c[2] * s[2], 6);
        }
        destacarDensos(copia);
        return;
    }
    default:
        return;
    }
}

// Works on the volume's existing transfer functions instead of rebuilding the property, so the
// filter's other points stay. The marks last until the property is built again.
void CVolume3d::destacarDensos(vtkImageData* copia)
{
    if (!controle || !copia)
        return;
    if (vtkVolume* volume = controle->volume())
        if (vtkVolumeProperty* propriedade = volume->GetProperty()) {
            if (vtkColorTransferFunction* cor = propriedade->GetRGBTransferFunction()) {
                cor->AddRGBPoint(7800, 1, 0, 0);
                cor->AddRGBPoint(8000, 1, 0, 0);
            }
            if (vtkPiecewiseFunction* opacidade = propriedade->GetScalarOpacity()) {
                // Opacity rises linearly between the two points, so 7900 is drawn at 0.25,
                // provided the filter has no point of its own in between.
                opacidade->AddPoint(7800, 0);
                opacidade->AddPoint(8000, 0.5);
            }
        }
    if (vtkVolumeMapper* mapper = controle->mapperVolume())
        mapper->SetInputData(copia);
    entregarAosCortes(controle->conjuntoCortes(), copia);
}

// Tests the values of the current image but writes into the displayed one, so voxels outside the
// band keep what the display already held, such as earlier cuts. The indices come from the
// displayed image's origin and spacing and are applied to both images, which must share one grid.
void CVolume3d::subtrairFaixaDensidade(double inicio, double fim, double subtrair)
{
    if (!controle)
        return;
    // Returning to the uncut volume is how a displayed image is obtained when there is none yet;
    // the check below still covers the case that it stays null.
    if (!imagemExibida)
        desfazerRecortes(false);
    vtkImageData* atual = controle->getImagemAtual();
    CConjuntoCortes* conjunto = controle->conjuntoCortes();
    if (!atual || !imagemExibida || !conjunto || !conjunto->caixaRecorte)
        return;
    const CCaixaRecorte* caixa = conjunto->caixaRecorte;
    const double* s = imagemExibida->GetSpacing();
    const double* o = imagemExibida->GetOrigin();
    // The crop box in grid indices, kept within both images.
    const int* e = imagemExibida->GetExtent();
    const int* ea = atual->GetExtent();
    const double minimo[3] = {caixa->x1, caixa->y1, caixa->z1}, maximo[3] = {caixa->x2, caixa->y2, caixa->z2};
    int de[3], ate[3];
    for (int a = 0; a < 3; ++a) {
        // Clamping to both extents matters because GetScalarPointer below returns null for an
        // index outside the image, and its result is dereferenced at once. A box wholly outside
        // gives a last index below the first, and the loops do not run.
        de[a] = std::max({indice(minimo[a], o[a], s[a]), e[2 * a], ea[2 * a]});
        const double fimEixo = (maximo[a] - o[a]) / s[a];
        // i < max / s: the last index below that bound.
        int ultimo = static_cast<int>(std::ceil(fimEixo)) - 1;
        ate[a] = std::min({ultimo, e[2 * a + 1], ea[2 * a + 1]});
    }
    const bool dezesseisBits = atual->GetScalarType() == VTK_SHORT || atual->GetScalarType() == VTK_UNSIGNED_SHORT;
    for (int k = de[2]; k <= ate[2]; ++k)
        for (int j = de[1]; j <= ate[1]; ++j)
            for (int i = de[0]; i <= ate[0]; ++i) {
                // 16-bit volumes are read as unsigned 16-bit values, as the stored bits are.
                double v;
                // In a signed volume a stored -1000 is therefore compared as 64536, and the band
                // limits act on that unsigned scale.
                if (dezesseisBits)
                    v = *static_cast<unsigned short*>(atual->GetScalarPointer(i, j, k));
                else
                    v = atual->GetScalarComponentAsDouble(i, j, k, 0);
                // Both limits belong to the band. The result is cut towards zero: 100 less 30.5 is
                // written as 69.
                if (v >= inicio && v <= fim)
                    gravarValorVoxel(imagemExibida, i, j, k, std::trunc(v - subtrair));
            }
    publicarImagemExibida();
    pontosRecorte->Reset();
    renderizar();
    entregarAosCortes(conjunto, imagemExibida);
    conjunto->renderizarTodos();
}

// Runs the threshold once, copies its output and feeds that copy through the controller's current
// filter stage, from which both the 3-D mapper and the slice views are supplied.
void CVolume3d::aplicarLimiar(int modo, double minimo, double maximo, bool daImagemAtual)
{
    if (!controle)
        return;
    auto resultado = vtkSmartPointer<vtkImageData>::New();
    if (modo == 2) {
        vtkNew<vtkImageThreshold> limiar;
        if (daImagemAtual)
            limiar->SetInputData(controle->getImagemAtual());
        else if (controle->mudancaInformacao())
            limiar->SetInputConnection(controle->mudancaInformacao()->GetOutputPort());
        limiar->ThresholdBetween(minimo, maximo);
        // Values outside become 0 and values inside pass unchanged, limits included: with
        // 200..1500, 199 and 1501 turn into 0 while 200 and 1500 stay.
        limiar->ReplaceOutOn();
        limiar->SetOutValue(0);
        limiar->ReplaceInOff();
        // A null current image or an absent information stage leaves the port unconnected, and
        // updating the filter then would only raise a pipeline error.
        if (limiar->GetNumberOfInputConnections(0) > 0) {
            limiar->Update();
            // The deep copy detaches the result from the threshold filter, which is destroyed at
            // the end of this block.
            resultado->DeepCopy(limiar->GetOutput());
        }
    }
    // This is a reference to the controller's own pointer, so a stage created here is stored there
    // and outlives the call. A stage already present is reused with its settings.
    vtkSmartPointer<vtkImageAlgorithm>& estagio = controle->filtroAtual();
    if (!estagio)
        estagio = vtkSmartPointer<vtkImageResample>::New();
    estagio->SetInputDataObject(resultado);
    // The update must come before the slice views are served: they receive the output image
    // itself, whereas the mapper is connected to the port and can pull data when it renders.
    estagio->Update();
    if (vtkVolumeMapper* mapper = controle->mapperVolume())
        mapper->SetInputConnection(estagio->GetOutputPort());
    if (CConjuntoCortes* conjunto = controle->conjuntoCortes())
        entregarAosCortes(conjunto, vtkImageData::SafeDownCast(estagio->GetOutputDataObject(0)));
    controle->renderizar3d();
    if (CConjuntoCortes* conjunto = controle->conjuntoCortes())
        conjunto->renderizarTodos();
}

// Changes state besides measuring: the sliced mode and the stored setting are set even when the
// method returns early, and the crop box keeps the cube afterwards.
void CVolume3d::calcularDensidades(int aresta, QString* texto)
{
    if (!controle)
        return;
    controle->setFatiado(true);
    CParametros::getInstancia()->gravarValor(QStringLiteral("ignorarRecorte"), QStringLiteral("S"), false);
    CConjuntoCortes* conjunto = controle->conjuntoCortes();
    vtkImageData* atual = controle->getImagemAtual();
    if (!conjunto || !conjunto->caixaRecorte || !atual)
        return;
    double c[3];
    conjunto->getPosicaoCortes(c);
    // The edge is in world units, not voxels: cursor 50 and edge 10 give faces at 45 and 55, which
    // at spacing 0.5 and origin 0 are indices 90 and 110.
    const double h = aresta * 0.5;
    CCaixaRecorte* caixa = conjunto->caixaRecorte;
    caixa->x1 = c[0] - h;
    caixa->x2 = c[0] + h;
    caixa->y1 = c[1] - h;
    caixa->y2 = c[1] + h;
    caixa->z1 = c[2] - h;
    caixa->z2 = c[2] + h;
    // The faces were written straight into the fields, so this call has to follow all six.
    caixa->calcularCentroTamanho();
    const double* s = atual->GetSpacing();
    const double* o = atual->GetOrigin();
    const int xi0 = indice(caixa->x1, o[0], s[0]), xi1 = indice(caixa->x2, o[0], s[0]);
    const int yi0 = indice(caixa->y1, o[1], s[1]), yi1 = indice(caixa->y2, o[1], s[1]);
    const int zi0 = indice(caixa->z1, o[2], s[2]), zi1 = indice(caixa->z2, o[2], s[2]);
    const int cx = indice(c[0], o[0], s[0]), cy = indice(c[1], o[1], s[1]), cz = indice(c[2], o[2], s[2]);
    const double m = mediaCaixa(xi0, xi1, yi0, yi1, zi0, zi1, atual);
    // A plane is a box whose first and last index are equal on one axis: y for the coronal, x for
    // the sagittal and z for the axial mean.
    const double mc = mediaCaixa(xi0, xi1, cy, cy, zi0, zi1, atual);
    const double ms = mediaCaixa(cx, cx, yi0, yi1, zi0, zi1, atual);
    const double ma = mediaCaixa(xi0, xi1, yi0, yi1, cz, cz, atual);
    // The text is optional; without it the box still moves and the views are still redrawn. Values
    // are appended with six significant digits, so 1234.5678 reads 1234.57.
    if (texto)
        texto->append(textoIdioma(QStringLiteral("Densidade Media : %1\n\nDensidade Coronal : %2\nDensidade Sagital : %3\n"
                                                 "Densidade Axial : %4\n"),
                                  QStringLiteral("Mean density : %1\n\nCoronal density : %2\nSagittal density : %3\n"
                                                 "Axial density : %4\n"))
                          .arg(m, 0, 'g', 6)
                          .arg(mc, 0, 'g', 6)
                          .arg(ms, 0, 'g', 6)
                          .arg(ma, 0, 'g', 6));
    conjunto->renderizarTodos();
}
