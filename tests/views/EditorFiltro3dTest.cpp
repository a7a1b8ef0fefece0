// The 3-D transfer-function editor and its canvas: histogram and scale, the pixel/value
// mapping, hit testing, adding, deleting and dragging points, the opacity scale, the
// preview gradient, and the window under Xvfb.
#include "CaminhosTeste.h"
#include "EstudoVistas.h"
#include "persistence/CFColorPoint.h"
#include "persistence/CFPoint.h"
#include "persistence/CFiltro3d.h"
#include "persistence/CFiltro3dPST.h"
#include "support/FakePerguntador.h"
#include "support/LimiteTamanhoArquivo.h"
#include "views/CGraficoFiltro3d.h"
#include "views/CfrmHistograma.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <cmath>
#include <memory>

namespace {

// Values -1024 .. 3071 along x.
vtkSmartPointer<vtkImageData> rampa()
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(4096, 1, 1);
    v->AllocateScalars(VTK_SHORT, 1);
    // AllocateScalars lays the shorts out contiguously with x running fastest, so with y and z of
    // size 1 the index i is also the x coordinate.
    auto* p = static_cast<short*>(v->GetScalarPointer());
    for (int i = 0; i < 4096; ++i)
        p[i] = static_cast<short>(i - 1024);
    return v;
}

// Builds a heap record with one colour point and one opacity point per (x, y) pair, both at the
// same x, so that index i names the same point in both lists. The record goes to the caller as a
// plain pointer; tests either delete it or append it to a catalogue.
CFiltro3d* camada(const QByteArray& nome, std::initializer_list<std::pair<double, double>> pontos)
{
    auto* f = new CFiltro3d;
    f->nome = nome;
    for (auto [x, y] : pontos) {
        auto* c = new CFColorPoint;
        c->x = x;
        c->r = 1;
        c->g = 0.5;
        f->color->append(c);
        auto* o = new CFPoint;
        o->x = x;
        o->y = y;
        f->scalarOpacity->append(o);
    }
    return f;
}

// Reads the positions from the opacity list only; tests compare them with the colour list where
// the pairing matters.
QList<double> xs(const CFiltro3d* f)
{
    QList<double> r;
    for (const CFPoint* p : *f->scalarOpacity)
        r << p->x;
    return r;
}

} // namespace

TEST(GraficoFiltro3d, HistogramScaleAndMapping)
{
    CGraficoFiltro3d g;
    g.definirTamanho(731, 270, 731);
    g.calcularHistograma(rampa());
    EXPECT_EQ(g.valorMinimo, -1024);
    EXPECT_EQ(g.valorMaximo, 3071);
    // The range 3071 - (-1024) = 4095 spread over 512 bins gives 7.998, and the bin width keeps
    // just the whole part, 7.
    EXPECT_EQ(g.larguraFaixa, 7);
    EXPECT_DOUBLE_EQ(g.pixelsPorValor, 731.0 / 4095);
    CFPoint zero;
    // Value 0 lies 1024 above the minimum: 1024 * 731 / 4095 = 182.79, cut to pixel 182 rather
    // than rounded to 183.
    EXPECT_EQ(g.filterToPoint(&zero).x(), 182);
    CFPoint topo;
    topo.x = 3071;
    topo.y = 1;
    // Opacity 1 maps to y = 0, because the canvas y axis grows downwards.
    EXPECT_EQ(g.filterToPoint(&topo), QPoint(731, 0));
    const QPointF v = g.pointToFilter(QPoint(182, 135));
    // The way back loses the cut fraction: 182 * 4095 / 731 - 1024 is about -4.5, not 0. One pixel
    // spans about 5.6 values. For y, 1 - 135 / 270 = 0.5 is exact.
    EXPECT_NEAR(v.x(), -4.5, 1.0);
    EXPECT_DOUBLE_EQ(v.y(), 0.5);
    EXPECT_EQ(g.histograma.size(), 512);
    EXPECT_GT(g.contagemMaxima, 0);
}

TEST(GraficoFiltro3d, NarrowOrFlatHistogramsPaintWithoutDividingByZero)
{
    // A volume of values 0..3 (bin width 0) where every count is 1 (and 0 is ignored).
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(4, 1, 1);
    v->AllocateScalars(VTK_SHORT, 1);
    for (int i = 0; i < 4; ++i)
        static_cast<short*>(v->GetScalarPointer())[i] = static_cast<short>(i);
    CGraficoFiltro3d g;
    g.calcularHistograma(v);
    // The range of 3 over 512 bins truncates to a width of 0, so neither the binning nor the
    // painting may divide by it unguarded.
    EXPECT_EQ(g.larguraFaixa, 0);
    EXPECT_EQ(g.contagemMaxima, 1.0f);
    QImage figura(731, 270, QImage::Format_ARGB32);
    figura.fill(Qt::black);
    QPainter pintor(&figura);
    g.pintar(pintor);   // no NaN coordinates, no crash
    pintor.end();
    // A flat volume: range 0.
    auto plano = vtkSmartPointer<vtkImageData>::New();
    plano->SetDimensions(3, 3, 1);
    plano->AllocateScalars(VTK_SHORT, 1);
    // Every voxel holds 5, so minimum equals maximum and a plain width / range would be infinite.
    plano->GetPointData()->GetScalars()->Fill(5);
    g.calcularHistograma(plano);
    EXPECT_TRUE(std::isfinite(g.pixelsPorValor));
}

TEST(GraficoFiltro3d, HitTestAddDeleteAndDrag)
{
    CGraficoFiltro3d g;
    g.definirTamanho(731, 270, 731);
    g.calcularHistograma(rampa());
    QList<CFiltro3d*> camadas{camada("a", {{0, 0.5}, {1000, 0.8}, {2000, 0.2}})};
    g.camadas = &camadas;
    g.centroX = g.centroY = -1000;   // no centre mark nearby
    const QPoint p = g.filterToPoint(camadas[0]->scalarOpacity->at(1));
    // The hit radius lies between these two presses: 9 pixels off the point still selects it, 10
    // pixels off misses and clears the selection.
    g.pressionar(p + QPoint(9, 0), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(g.pontoSelecionado, 1);
    EXPECT_EQ(g.selecionados, QList<int>{1});
    g.soltar();
    g.pressionar(p + QPoint(10, 0), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(g.pontoSelecionado, -1);
    EXPECT_TRUE(g.selecionados.isEmpty());

    // Ctrl on empty canvas adds a point; the lists stay sorted and paired.
    g.escolherCor = [](const QColor&) { return QColor(255, 0, 0); };
    // The press lands at (182 + 60, 135 + 40) = (242, 175), which is a value of about 332 and an
    // opacity of about 0.35. That falls between 0 and 1000, so the new point must be inserted at
    // index 1 in both lists and not appended.
    g.pressionar(g.filterToPoint(camadas[0]->scalarOpacity->at(0)) + QPoint(60, 40), Qt::LeftButton,
                 Qt::ControlModifier);
    ASSERT_EQ(camadas[0]->scalarOpacity->size(), 4);
    const QList<double> x = xs(camadas[0]);
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(camadas[0]->color->at(i)->x, x[i]);
    EXPECT_DOUBLE_EQ(camadas[0]->color->at(1)->r, 1.0);
    EXPECT_DOUBLE_EQ(camadas[0]->color->at(1)->g, 0.0);

    // Shift deletes the hit point of the single layer.
    g.pressionar(g.filterToPoint(camadas[0]->scalarOpacity->at(1)), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(xs(camadas[0]), (QList<double>{0, 1000, 2000}));
    EXPECT_EQ(camadas[0]->color->size(), 3);
    EXPECT_EQ(g.pontoSelecionado, -1);

    // Density mode: only x moves, and not past the neighbours.
    g.pressionar(g.filterToPoint(camadas[0]->scalarOpacity->at(1)), Qt::LeftButton, Qt::NoModifier);
    // Thirty pixels to the right are about 168 values, which keeps the point below its neighbour
    // at 2000. The 50 pixels upwards must have no effect in mode 1.
    g.mover(g.filterToPoint(camadas[0]->scalarOpacity->at(1)) + QPoint(30, -50), 1);
    EXPECT_GT(camadas[0]->scalarOpacity->at(1)->x, 1000);
    EXPECT_DOUBLE_EQ(camadas[0]->scalarOpacity->at(1)->y, 0.8);
    EXPECT_DOUBLE_EQ(camadas[0]->color->at(1)->x, camadas[0]->scalarOpacity->at(1)->x);
    const double antes = camadas[0]->scalarOpacity->at(1)->x;
    // Pixel 720 stands for a value of about 3009, past the neighbour at 2000. The move is refused
    // as a whole, not clamped to the neighbour, so the x from the previous move stays.
    g.mover(QPoint(720, 10), 1);   // beyond the next point's value: x stays
    EXPECT_DOUBLE_EQ(camadas[0]->scalarOpacity->at(1)->x, antes);
    // Transparency mode: only the opacity moves.
    g.mover(g.filterToPoint(camadas[0]->scalarOpacity->at(1)) + QPoint(5, -27), 2);
    EXPECT_DOUBLE_EQ(camadas[0]->scalarOpacity->at(1)->x, antes);
    EXPECT_NEAR(camadas[0]->scalarOpacity->at(1)->y, 0.9, 0.01);
    g.soltar();

    // Alt selects all; dragging one moves every selected point by the same offsets.
    g.pressionar(g.filterToPoint(camadas[0]->scalarOpacity->at(0)), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(g.selecionados, (QList<int>{0, 1, 2}));
    g.soltar();
    // The positions are copied before the drag because mover() edits the points in place.
    const QList<double> antesX = xs(camadas[0]);
    const double y2 = camadas[0]->scalarOpacity->at(2)->y;
    g.pressionar(g.filterToPoint(camadas[0]->scalarOpacity->at(0)), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(g.selecionados.size(), 3);   // a plain press keeps the group
    // Mode 0 moves both axes. Twenty pixels are about 112 values and 27 pixels are 0.1 of opacity,
    // and the third point has to follow the dragged first one by the same amounts.
    g.mover(g.filterToPoint(camadas[0]->scalarOpacity->at(0)) + QPoint(20, -27), 0);
    const double dx = camadas[0]->scalarOpacity->at(0)->x - antesX[0];
    EXPECT_GT(dx, 0);
    // The tolerance of 6 covers one pixel of rounding, since a pixel is worth 4095 / 731 = 5.6
    // values.
    EXPECT_NEAR(camadas[0]->scalarOpacity->at(2)->x - antesX[2], dx, 6.0);
    EXPECT_NEAR(camadas[0]->scalarOpacity->at(2)->y - y2, 0.1, 0.01);
    // The list holds plain pointers from camada(), so the test frees them itself.
    qDeleteAll(camadas);
}

TEST(GraficoFiltro3d, PreviewGradientHasOneStopPerPoint)
{
    CGraficoFiltro3d g;
    g.definirTamanho(731, 270, 731);
    g.calcularHistograma(rampa());
    QList<CFiltro3d*> camadas{camada("a", {{0, 0.5}, {1000, 0.8}})};
    g.camadas = &camadas;
    QImage figura(731, 270, QImage::Format_ARGB32);
    QPainter pintor(&figura);
    const QString s = g.pintar(pintor);
    EXPECT_TRUE(s.startsWith("background-color: QLinearGradient( x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 white"));
    EXPECT_TRUE(s.endsWith(", stop: 1 white);"));
    // Four stops: the white one at 0, one for each of the two points, and the white one at 1.
    EXPECT_EQ(s.count(", stop: "), 4);
    // The point at value 0 sits at pixel 182, and 182 / 731 = 0.248974. Its green of 0.5 becomes
    // 127.5, cut to 7f.
    EXPECT_TRUE(s.contains(", stop: 0.248974 #ff7f00")) << s.toStdString();
    qDeleteAll(camadas);
}

// Gives the study a catalogue and then empties it, so that the editor lists just the presets a
// test appends. The base SetUp() must run first because it creates the study.
class EditorFiltro3d : public EstudoVistas
{
protected:
    void SetUp() override
    {
        EstudoVistas::SetUp();
        estudo->catalogo_ = std::make_unique<CFiltro3dPST>();
        estudo->catalogo_->filtros.clear();
    }
};

TEST_F(EditorFiltro3d, OpensOnTheFilterInUseAndScalesOpacityFromTheReference)
{
    estudo->catalogo_->filtros.append(camada("c:/d/filtros/pele.f3d", {{100, 0.2}}));
    estudo->catalogo_->filtros.append(camada("c:/d/filtros/osso.f3d", {{500, 0.4}, {1500, 0.6}}));
    // The name in use differs from the catalogue's by folder and by the case of its first letter,
    // yet the editor must still find the second preset. It has to be set before the editor is
    // constructed, since the checks follow straight after construction.
    ASSERT_NE(estudo->volume3d(), nullptr);
    *estudo->volume3d()->nomeFiltro = "Osso.f3d";
    CfrmHistograma editor;
    EXPECT_EQ(editor.cmbFiltro->count(), 2);
    EXPECT_EQ(editor.cmbFiltro->currentText(), "osso");
    // A reference to the view's own list, so later checks see what the editor does to it.
    QList<CFiltro3d*>& camadas = estudo->volume3d()->camadas;
    ASSERT_EQ(camadas.size(), 1);
    EXPECT_NE(camadas[0], estudo->catalogo_->filtros[1]);   // a copy
    editor.sldProp->setValue(50);
    editor.sldProp->setValue(50);
    // Half of the reference opacity: 0.4 * 0.5 = 0.2.
    EXPECT_DOUBLE_EQ(camadas[0]->scalarOpacity->at(0)->y, 0.2);
    // Shows that scaling starts from the reference opacities and not from the current ones: 0.6 *
    // 200% = 1.2, whereas building on the 0.3 left by the 50% step would give 0.6. The result is
    // not limited to 1.
    editor.sldProp->setValue(200);
    EXPECT_DOUBLE_EQ(camadas[0]->scalarOpacity->at(1)->y, 1.2);
    EXPECT_EQ(editor.lblProp->text(), "200%");
    // The catalogue record is untouched.
    EXPECT_DOUBLE_EQ(estudo->catalogo_->filtros[1]->scalarOpacity->at(0)->y, 0.4);

    // Choosing another preset replaces the stacked layers.
    editor.cmbAdd->setCurrentIndex(0);
    editor.adicionar();
    EXPECT_EQ(camadas.size(), 2);
    // Picking in the main combo box discards the whole stack, both the layer in use and the added
    // one, and leaves a single copy of the chosen preset.
    editor.cmbFiltro->setCurrentIndex(0);
    ASSERT_EQ(camadas.size(), 1);
    EXPECT_EQ(camadas[0]->nome, QByteArray("c:/d/filtros/pele.f3d"));
}

TEST_F(EditorFiltro3d, CanvasTakesMouseEditingUnderXvfb)
{
    // Points placed unevenly, so that their centre mark lies away from each of them.
    estudo->catalogo_->filtros.append(camada("c:/d/filtros/osso.f3d", {{500, 0.4}, {1500, 0.6}, {3000, 0.9}}));
    FakePerguntador perguntador;
    // Blue is the prepared answer to the colour question that the Ctrl-click below raises.
    perguntador.responder(QColor(0, 0, 255));
    CfrmHistograma editor;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QList<CFiltro3d*>& camadas = estudo->volume3d()->camadas;
    ASSERT_EQ(camadas.size(), 1);
    editor.grafico.centroX = editor.grafico.centroY = -1000;
    // The pixel is worked out only after the window is exposed, so that it matches the canvas the
    // click goes to.
    const QPoint p = editor.grafico.filterToPoint(camadas[0]->scalarOpacity->at(1));
    // Shift-click removes the middle point at 1500, leaving the outer two.
    QTest::mouseClick(editor.widGrafico, Qt::LeftButton, Qt::ShiftModifier, p);
    EXPECT_EQ(xs(camadas[0]), (QList<double>{500, 3000}));
    QTest::mouseClick(editor.widGrafico, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 200));
    EXPECT_EQ(camadas[0]->scalarOpacity->size(), 3);
    const QList<double> x = xs(camadas[0]);
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    // repaint() paints at once instead of queueing an update, so the gradient that painting
    // produces can be checked on the next line.
    editor.widGrafico->repaint();
    EXPECT_TRUE(editor.lblCores->styleSheet().startsWith("background-color: QLinearGradient("));
    // Leaves a picture of the window in the build folder for viewing; nothing is asserted about
    // it.
    editor.grab().save(QStringLiteral(TAVUKO_BINARY_DIR "/editor-filtro3d.png"));
}

// "Save as" over a stored preset on a full disk (no file may grow at all): the preset file stays
// byte for byte and nothing is left beside it.
TEST_F(EditorFiltro3d, SavingAPresetOnAFullDiskKeepsTheStoredFile)
{
    estudo->catalogo_->filtros.append(camada("c:/d/filtros/osso.f3d", {{500, 0.4}, {1500, 0.6}}));
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.path() + "/osso.f3d";
    {
        // Writes the stored preset while the disk still accepts data; its bytes are the reference
        // for the comparison at the end.
        std::unique_ptr<CFiltro3d> guardado(camada("osso", {{500, 0.4}, {1500, 0.6}}));
        ASSERT_TRUE(guardado->salvarArquivo(arquivo));
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    ASSERT_FALSE(antes.isEmpty());
    FakePerguntador perguntador;
    perguntador.responder(arquivo);
    CfrmHistograma editor;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Changes the opacities first, so the record to be saved differs from the stored one. Without
    // this, a successful overwrite could produce the same bytes and go unnoticed.
    editor.sldProp->setValue(150);
    {
        // The limit lives in this block around the click alone, so it ends before the file is read
        // back.
        LimiteTamanhoArquivo discoCheio(0);
        QTest::mouseClick(editor.btnNovo, Qt::LeftButton);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // Hidden files are listed as well, so a temporary file with a leading dot would also be
    // caught.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"osso.f3d"}));
}
