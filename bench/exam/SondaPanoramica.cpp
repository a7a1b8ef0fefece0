// tavuko-probe panoramic STUDY PREFIX --arch X1,Y1,X2,Y2,... --z Z
//
// Opens the study as the program does, makes the arch as the arch tool does (a curve element
// of the axial view through the points at height Z, named after the upper-arch protocol),
// hands it to the program's panoramic views manager as the panoramic command does (the arch
// sampled at 2000 points, the axial height, the window height of the protocol) and writes
// what the panoramic pane and the cross-section at the middle of the arch show, in the
// volume's own values (float32, little-endian, the pane's top row first):
//   PREFIX-panoramic.raw  rows from the top of the window down, columns along the arch;
//   PREFIX-cross.raw      rows from the top down, columns across the arch.
// It prints panoramic=W H, panoramic_z=ZTOP ZBOTTOM, panoramic_arc=S0 S1, panoramic_slab=T,
// cross=W H, cross_from=X Y, cross_to=X Y, cross_z=ZTOP ZBOTTOM.
#include "SondaPanoramica.h"

#include "AbrirComoOPrograma.h"

#include "CAtor.h"
#include "CListaAtores.h"
#include "CTemplate.h"
#include "panes/CConjuntoJanelas.h"
#include "panes/CFatias.h"
#include "scene/CCurvaPanoramica.h"
#include "scene/vtkSplineToGrid.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QtEndian>

#include <vtkAssembly.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProp3DCollection.h>
#include <vtkRenderWindow.h>

#include <cstdio>
#include <vector>

namespace
{
int falhar(const char* texto)
{
    std::fprintf(stderr, "%s\n", texto);
    return 1;
}

// Writes the 2-D image (one of its axes collapsed to one sample) as float32 little-endian,
// rows from the top of the pane down, columns `eixoColuna`. The panes look at their images
// with the image's y axis up the screen: the top row is the highest index of `eixoLinha`.
bool gravarRaw(const QString& arquivo, vtkImageData* img, int eixoColuna, int eixoLinha, int* w, int* h)
{
    vtkDataArray* a = img ? img->GetPointData()->GetScalars() : nullptr;
    if (!a)
        return false;
    int e[6];
    img->GetExtent(e);
    *w = e[2 * eixoColuna + 1] - e[2 * eixoColuna] + 1;
    *h = e[2 * eixoLinha + 1] - e[2 * eixoLinha] + 1;
    std::vector<char> bytes;
    bytes.reserve(static_cast<size_t>(*w) * *h * 4);
    for (int r = 0; r < *h; ++r)
        for (int c = 0; c < *w; ++c) {
            int ijk[3] = {e[0], e[2], e[4]};
            ijk[eixoColuna] += c;
            ijk[eixoLinha] = e[2 * eixoLinha + 1] - r;
            const float v = static_cast<float>(a->GetComponent(img->ComputePointId(ijk), 0));
            char le[4];
            qToLittleEndian(v, le);
            bytes.insert(bytes.end(), le, le + 4);
        }
    QSaveFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), static_cast<qint64>(bytes.size())) == qint64(bytes.size())
           && f.commit();
}
} // namespace

int executarSondaPanoramica(const QStringList& args)
{
    if (args.size() != 6 || args[2] != QLatin1String("--arch") || args[4] != QLatin1String("--z"))
        return falhar("usage: tavuko-probe panoramic STUDY PREFIX --arch X1,Y1,X2,Y2,... --z Z");
    const QStringList numeros = args[3].split(QLatin1Char(','));
    bool ok = true;
    const double z = args[5].toDouble(&ok);
    if (!ok)
        return falhar("--z: not a number");
    std::vector<double> xy;
    for (const QString& n : numeros) {
        xy.push_back(n.toDouble(&ok));
        if (!ok)
            return falhar("--arch: not a list of numbers");
    }
    if (xy.size() < 4 || xy.size() % 2 != 0)
        return falhar("--arch: give at least two points as X,Y pairs");

    QString erro;
    auto controle = sonda::abrir(args[0], &erro);
    if (!controle)
        return falhar(erro.simplified().toLocal8Bit().constData());
    if (!controle->listaAtores)
        return falhar("the study has no scene");

    // The arch as the arch tool leaves it: a curve element of the axial view.
    auto* arco = new CAtor;
    *arco->nome = QStringLiteral("Maxila");
    arco->lado = 3;
    arco->curva = new CTemplate;
    for (size_t i = 0; i < xy.size(); i += 2)
        arco->curva->adicionarItem(0, xy[i], xy[i + 1], z);
    controle->listaAtores->adicionar(arco);

    // The panoramic command's set-up of the views manager.
    CConjuntoJanelas* janelas = CConjuntoJanelas::criarParaExame(controle.get());
    if (!janelas)
        return falhar("no panoramic views manager");
    const bool comTela = !qEnvironmentVariableIsEmpty("DISPLAY");
    vtkNew<vtkRenderWindow> jPan, jCortes;
    if (comTela) {
        for (vtkRenderWindow* j : {jPan.Get(), jCortes.Get()}) {
            j->SetOffScreenRendering(1);
            j->SetSize(800, 400);
        }
        janelas->setRenderWindow(4, jPan);
        janelas->setRenderWindow(8, jCortes);
    }
    vtkImageData* volume = controle->getImagemAtual();
    double b[6];
    volume->GetBounds(b);
    CFatias* pan = janelas->getPainelPanoramico();
    CFatias* cts = janelas->getPainelCortes();
    pan->setAltura(CConjuntoJanelas::alturaJanelaPanoramica(QStringLiteral("Maxila"), b[5] - b[4]));
    pan->setModoCortes(1);
    cts->setModoCortes(0);
    vtkNew<vtkPolyData> curva;
    if (!controle->listaAtores->gerarCurvaAmostrada(arco, curva, 2000, -1, false))
        return falhar("the arch could not be sampled");
    janelas->setImagem(volume);
    janelas->setCurva(curva);
    janelas->setAlturaCorte(z);
    // One cross-section, at the middle of the arch (the position the arch's set-up gives).
    cts->setGrade(1, 1);
    if (comTela) {
        janelas->renderizar();
    } else {
        pan->montar();
        cts->montar();
    }

    // The panoramic pane's picture: the slab fed to its mapper (x collapsed: z along the arch,
    // y down).
    auto* imgPan = vtkImageData::SafeDownCast(pan->getMapper() ? pan->getMapper()->GetInputDataObject(0, 0) : nullptr);
    if (!imgPan)
        return falhar("the panoramic pane shows no panoramic");
    int w = 0, h = 0;
    if (!gravarRaw(args[1] + QStringLiteral("-panoramic.raw"), imgPan, 2, 1, &w, &h))
        return falhar("PREFIX-panoramic.raw could not be written");
    int e[6];
    imgPan->GetExtent(e);
    const double* s = imgPan->GetSpacing();
    const double zf = pan->alturaAchatamento();
    std::printf("panoramic=%d %d\n", w, h);
    std::printf("panoramic_z=%.6g %.6g\n", zf - e[3] * s[1], zf - e[2] * s[1]);
    std::printf("panoramic_arc=%.6g %.6g\n", e[4] * s[2], e[5] * s[2]);
    std::printf("panoramic_slab=%.6g\n", pan->getEspessura());

    // The cross-section tile (z collapsed: x across the arch, y down).
    vtkImageData* imgCorte = nullptr;
    if (vtkAssembly* m = cts->getMontagem()) {
        vtkProp3DCollection* partes = m->GetParts();
        partes->InitTraversal();
        if (auto* fatia = vtkImageSlice::SafeDownCast(partes->GetNextProp3D()))
            imgCorte = vtkImageData::SafeDownCast(fatia->GetMapper()->GetInputDataObject(0, 0));
    }
    if (!imgCorte)
        return falhar("the cross-section pane shows no cross-section");
    if (!gravarRaw(args[1] + QStringLiteral("-cross.raw"), imgCorte, 0, 1, &w, &h))
        return falhar("PREFIX-cross.raw could not be written");
    imgCorte->GetExtent(e);
    // The world points of the first and last columns: the grid's points at the cross-
    // section's own position (its slice 0 along the arch), first row.
    vtkSplineToGrid* grade = cts->getCurvaPanoramica()->getGrade();
    int g[6];
    grade->GetOutputExtent(g);
    const int nx = g[1] - g[0] + 1, ny = g[3] - g[2] + 1;
    const vtkIdType base = static_cast<vtkIdType>(-g[4]) * ny * nx;
    double p0[3], p1[3];
    grade->GetOutput()->GetPoint(base, p0);
    grade->GetOutput()->GetPoint(base + nx - 1, p1);
    const double* sc = imgCorte->GetSpacing();
    std::printf("cross=%d %d\n", w, h);
    std::printf("cross_from=%.6g %.6g\n", p0[0], p0[1]);
    std::printf("cross_to=%.6g %.6g\n", p1[0], p1[1]);
    std::printf("cross_z=%.6g %.6g\n", zf - e[3] * sc[1], zf - e[2] * sc[1]);
    std::printf("cross_arc=%.6g\n", cts->posicaoCorte(0, 0, 0));
    return 0;
}
