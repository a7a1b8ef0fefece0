// 3-D transfer functions of the view: text layers and preset records, the three density
// shifts, the height factor, colouring the slices, used filters, saving and thumbnails.
#include "EstudoVistas.h"
#include "app/CParametros.h"
#include "persistence/CFiltro3d.h"
#include "persistence/CFiltro3dPST.h"

#include <QDir>
#include <QFile>
#include <vtkBMPReader.h>
#include <vtkColorTransferFunction.h>
#include <vtkDiscretizableColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

namespace
{
// A text layer: one colour point and one opacity point at x, one gradient point, then
// interpolation 1, shading 1, the ambient value, the other settings and an optional
// background line.
QByteArray camadaTexto(double x, double opacidade, double ambiente, const char* fundo = nullptr)
{
    QByteArray t;
    t += "1\n" + QByteArray::number(x) + " 0.9 0.8 0.7 0.5 0\n";
    t += "1\n" + QByteArray::number(x) + " " + QByteArray::number(opacidade) + " 0.5 0\n";
    t += "1\n10 0.25 0.5 0\n";
    t += "1\n1\n" + QByteArray::number(ambiente) + "\n0.46\n0.25\n38\n0.25\n0\n1\n1\n";
    if (fundo)
        t += QByteArray(fundo) + "\n";
    return t;
}

void escrever(const QString& caminho, const QByteArray& dados)
{
    // The folder is created first because QFile does not create missing parents. The file is
    // closed when f goes out of scope, so the data can be read as soon as the function returns. A
    // failed ASSERT leaves this helper only, not the calling test.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// A preset record with one colour point and one opacity point at x.
CFiltro3d* preset(const QString& nome, double x, double opacidade)
{
    auto* f = new CFiltro3d();
    f->nome = nome.toLatin1();
    f->interpolationType = 1;
    f->ambient = 0.3;
    auto* c = new CFColorPoint;
    c->x = x;
    c->r = 1;
    f->color->append(c);
    auto* o = new CFPoint;
    o->x = x;
    o->y = opacidade;
    f->scalarOpacity->append(o);
    return f;
}

// Position of colour node i. VTK fills six numbers per node: x, red, green, blue, midpoint and
// sharpness.
double xCor(vtkVolume* v, int i = 0)
{
    double n[6];
    v->GetProperty()->GetRGBTransferFunction()->GetNodeValue(i, n);
    return n[0];
}

// Position and value of opacity node i, the first two of the four numbers VTK gives per node.
void noOpacidade(vtkVolume* v, int i, double& x, double& y)
{
    double n[4];
    v->GetProperty()->GetScalarOpacity()->GetNodeValue(i, n);
    x = n[0];
    y = n[1];
}
}

// Runs each test with a filter folder and, when asked for, a configuration file under the base
// folder. Tests write these before loading a filter, and TearDown() deletes them so that a shift
// configured in one test does not alter the positions expected in the next.
class Filtros : public EstudoVistas
{
protected:
    void SetUp() override
    {
        EstudoVistas::SetUp();
        base = CParametros::getInstancia()->pastaBase;
        pasta = CParametros::getInstancia()->caminhoDados("filtros/");
        QDir().mkpath(pasta);
        v = estudo->volume3d();
    }
    void TearDown() override
    {
        QFile::remove(base + "/tavuko.ini");
        QDir(pasta).removeRecursively();
        // Where file names are case-sensitive, this spelling is a different folder from the one
        // removed above.
        QDir(CParametros::getInstancia()->caminhoDados("Filtros/")).removeRecursively();
        EstudoVistas::TearDown();
    }
    void shiftConfiguracao(int valor)
    {
        escrever(base + "/tavuko.ini", "[Config]\nshift=" + QByteArray::number(valor) + "\n");
    }

    QString base, pasta;
    CVolume3d* v = nullptr;
};

TEST_F(Filtros, TextLayerTakesEveryShiftAndTheHeight)
{
    shiftConfiguracao(100);
    v->shiftFiltro = 20;
    v->alturaFiltro = 0.5;
    escrever(pasta + "camada.flt", camadaTexto(500, 0.4, 0.18));
    v->carregarFiltro((pasta + "camada.flt").toLatin1().constData());
    // 500 in the file + 20 from the slider + 100 from the configuration = 620.
    EXPECT_DOUBLE_EQ(xCor(estudo->volume_), 620);
    double x, y;
    noOpacidade(estudo->volume_, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 620);
    // The height factor multiplies the opacity: 0.4 * 0.5 = 0.2. The opacity point's x takes the
    // same shift as the colour point.
    EXPECT_DOUBLE_EQ(y, 0.2);
    // Gradient points as read.
    double g[4];
    estudo->volume_->GetProperty()->GetGradientOpacity()->GetNodeValue(0, g);
    EXPECT_DOUBLE_EQ(g[0], 10);
    EXPECT_DOUBLE_EQ(estudo->volume_->GetProperty()->GetAmbient(), 0.18);
    EXPECT_EQ(estudo->volume_->GetProperty()->GetShade(), 1);

    // A scanner file overrides the configured shift; the patient shift adds.
    estudo->aparelho_ = "scan1";
    escrever(CParametros::getInstancia()->caminhoDados("filtros/", "scan1.ini"), "[Config]\nshift=-30\n");
    v->shiftPaciente = 5;
    v->carregarFiltro((pasta + "camada.flt").toLatin1().constData());
    // The result is 495: the scanner's -30 stands in place of the configured 100 and is not added
    // to it.
    EXPECT_DOUBLE_EQ(xCor(estudo->volume_), 500 + 20 - 30 + 5);
}

TEST_F(Filtros, BackgroundLineAndLayersAddingUp)
{
    escrever(pasta + "a.flt", camadaTexto(300, 0.4, 0.18));
    escrever(pasta + "b.flt", camadaTexto(900, 0.7, 0.77, "51 102 255"));
    // Starts from grey, so the black found below must come from loading the file.
    v->renderer->SetBackground(0.5, 0.5, 0.5);
    v->carregarFiltro((pasta + "a.flt").toLatin1().constData());
    double f[3];
    v->renderer->GetBackground(f);
    EXPECT_DOUBLE_EQ(f[0], 0); // no background line: black

    // Adding brings in the points of the second file but neither its ambient value of 0.77 nor its
    // background line, so the view's look stays that of the first file.
    v->adicionarFiltro((pasta + "b.flt").toLatin1().constData());
    vtkVolumeProperty* p = estudo->volume_->GetProperty();
    EXPECT_EQ(p->GetRGBTransferFunction()->GetSize(), 2);
    EXPECT_DOUBLE_EQ(xCor(estudo->volume_, 1), 900);
    EXPECT_DOUBLE_EQ(p->GetAmbient(), 0.18); // settings of the first file only
    v->renderer->GetBackground(f);
    EXPECT_DOUBLE_EQ(f[0], 0);

    v->carregarFiltro((pasta + "b.flt").toLatin1().constData());
    v->renderer->GetBackground(f);
    // The same file loaded on its own does set the background: 51 / 255 = 0.2 and 255 / 255 = 1.
    EXPECT_DOUBLE_EQ(f[0], 0.2);
    EXPECT_DOUBLE_EQ(f[2], 1.0);
}

TEST_F(Filtros, MissingTextLayerFallsBackToTheDefaultLook)
{
    escrever(pasta + "ok.flt", camadaTexto(700, 0.4, 0.18));
    // Fills the layer list directly to put a missing file ahead of a good one, so the read has to
    // go on after the failure.
    v->camadasTexto = {(pasta + "nada.flt").toStdString(), (pasta + "ok.flt").toStdString()};
    v->lerCamadasTexto(estudo->volume_);
    ASSERT_EQ(estudo->mensagens.size(), 1);
    EXPECT_TRUE(estudo->mensagens[0].startsWith("msg.filtroAusente|"));
    // The second file still counts.
    EXPECT_DOUBLE_EQ(xCor(estudo->volume_), 700);
}

TEST_F(Filtros, RecordLayerShiftsOnlyThroughTheSlider)
{
    shiftConfiguracao(100);
    estudo->filtros3d_.append(preset("c:/x/Filtros/Osso.f3d", 500, 0.4));
    v->shiftFiltro = 20;
    v->carregarFiltro("OSSO.FLT"); // matches the used preset, whatever the extension
    ASSERT_EQ(v->camadas.size(), 1);
    EXPECT_EQ(v->camadas.first(), estudo->filtros3d_.first());
    // 500 + 100 from the configuration. The 20 written straight into shiftFiltro does not show
    // after this load.
    EXPECT_DOUBLE_EQ(xCor(estudo->volume_), 600);
    EXPECT_DOUBLE_EQ(estudo->volume_->GetProperty()->GetAmbient(), 0.3);

    // Going through the setter adds the 20, giving 620. The shift is applied to the volume's
    // transfer function, and the record keeps its 500, so repeated slider moves do not pile up in
    // it.
    v->setShiftFiltro(20);
    EXPECT_DOUBLE_EQ(xCor(estudo->volume_), 620);
    EXPECT_DOUBLE_EQ((*estudo->filtros3d_.first()->color)[0]->x, 500);

    v->setAlturaFiltro(0.5);
    double x, y;
    noOpacidade(estudo->volume_, 0, x, y);
    EXPECT_DOUBLE_EQ(y, 0.2);
    // The height works the same way: the volume gets 0.4 * 0.5 = 0.2 and the record keeps 0.4.
    EXPECT_DOUBLE_EQ((*estudo->filtros3d_.first()->scalarOpacity)[0]->y, 0.4);
}

TEST_F(Filtros, PresetFileCarriesTheReadersShiftToo)
{
    // Saved before the shift is configured, so the file itself holds 500.
    std::unique_ptr<CFiltro3d> gravado(preset("", 500, 0.4));
    ASSERT_TRUE(gravado->salvarArquivo(pasta + "arquivo.f3d"));
    shiftConfiguracao(100);
    v->carregarFiltro((pasta + "arquivo.f3d").toLatin1().constData());
    // 500 in the file, + 100 by the preset reader, + 100 by the view.
    EXPECT_DOUBLE_EQ(xCor(estudo->volume_), 700);
    ASSERT_NE(v->filtroOriginal, nullptr);
    // The kept original already includes the reader's shift, 500 + 100, but not the one added by
    // the view.
    EXPECT_DOUBLE_EQ((*v->filtroOriginal->color)[0]->x, 600);
    EXPECT_TRUE(v->filtroOriginal->gradientOpacity->isEmpty());

    // A name in capitals that matches no used preset and ends in ".flt" reads the text form
    // and keeps the record layers.
    escrever(pasta + "GRANDE.FLT", camadaTexto(321, 0.4, 0.18));
    CFiltro3d* camadaAntes = v->camadas.first();
    v->carregarFiltro((pasta + "GRANDE.FLT").toLatin1().constData());
    // The text form gets the configured shift once: 321 + 100 = 421.
    EXPECT_DOUBLE_EQ(xCor(estudo->volume_), 421);
    EXPECT_EQ(v->camadas.first(), camadaAntes);
}

TEST_F(Filtros, SliceColouringOnlyForModeTwoWithoutMerging)
{
    // The slice views must exist before aplicarFiltro() can colour them.
    criarMpr();
    estudo->filtros3d_.append(preset("osso.f3d", 500, 0.4));
    estudo->filtros3d_.append(preset("pele.f3d", 100, 0.1));
    v->carregarFiltro("osso.f3d");
    v->camadas.append(estudo->filtros3d_[1]);
    // With 1 as first argument both layers go into the volume's function, one node from each, and
    // the slices stay without a colour table.
    v->aplicarFiltro(1, 2);
    EXPECT_EQ(conjunto->getCorteSagital()->getPropriedade()->GetLookupTable(), nullptr);
    EXPECT_EQ(estudo->volume_->GetProperty()->GetRGBTransferFunction()->GetSize(), 2);

    // With 0 as first argument and the same mode the slices are coloured. Their table takes the
    // point of the first layer alone, even though a second layer is present.
    v->aplicarFiltro(0, 2);
    EXPECT_EQ(conjunto->getCorteAxial()->getMapaCores(), 22);
    auto* tabela = vtkDiscretizableColorTransferFunction::SafeDownCast(
        conjunto->getCorteSagital()->getPropriedade()->GetLookupTable());
    ASSERT_NE(tabela, nullptr);
    EXPECT_EQ(tabela->GetSize(), 1); // the first layer's points only
    EXPECT_TRUE(tabela->GetEnableOpacityMapping());
}

TEST_F(Filtros, SegmentationMarksJoinEveryLayer)
{
    estudo->filtros3d_.append(preset("osso.f3d", 500, 0.4));
    v->volumeSegmentado = 12.5;
    // The marks are placed relative to this offset: the middle one falls at 18000 + 30 = 18030,
    // far from the preset's own point at 500.
    v->marcaDeslocamento = 18000;
    v->marcaMinima = 10;
    v->marcaMaxima = 50;
    v->marcaMeio = 30;
    v->marcaQuarto = 10;
    v->carregarFiltro("osso.f3d");
    vtkColorTransferFunction* cor = estudo->volume_->GetProperty()->GetRGBTransferFunction();
    // The preset's single point plus three marks.
    ASSERT_EQ(cor->GetSize(), 4);
    double n[6];
    cor->GetNodeValue(2, n);
    EXPECT_DOUBLE_EQ(n[0], 18030);
    EXPECT_DOUBLE_EQ(n[2], 1); // green in the middle
    double x, y;
    noOpacidade(estudo->volume_, 2, x, y);
    // This opacity node lies midway between 18010 and 18030, a marcaQuarto of 10 away from the
    // minimum and from the middle.
    EXPECT_DOUBLE_EQ(x, 18020);
    EXPECT_DOUBLE_EQ(y, 0.5);
}

TEST_F(Filtros, PropagationToOtherVolumes)
{
    vtkNew<vtkVolume> extra;
    estudo->extras.append(extra);
    estudo->filtros3d_.append(preset("osso.f3d", 500, 0.4));
    v->carregarFiltro("osso.f3d");
    // The other volume shares the same property object and not a copy, so later changes to it show
    // in both.
    EXPECT_EQ(extra->GetProperty(), estudo->volume_->GetProperty());
    // The editor can build the property without giving it to any volume.
    vtkVolumeProperty* antes = estudo->volume_->GetProperty();
    v->construirPropriedade(false, false, false, false);
    EXPECT_EQ(estudo->volume_->GetProperty(), antes);
}

TEST_F(Filtros, UsedFiltersMatchByFileNameIgnoringCase)
{
    CFiltro3d* a = preset("c:/vux/Filtros/Osso.f3d", 1, 1);
    CFiltro3d* b = preset("c:/vux/Filtros/Pele.f3d", 2, 1);
    estudo->filtros3d_ << a << b;
    CFiltro3d* novo = preset("outro", 3, 1);
    // Matching uses the path given here and not the record's own name. With the last argument
    // false an existing entry wins, and the list stays as it was; novo is not consumed and can be
    // registered again below.
    v->registrarFiltroUsado(novo, "/tmp/OSSO.F3D", false);
    EXPECT_EQ(estudo->filtros3d_, (QList<CFiltro3d*>{a, b}));
    v->registrarFiltroUsado(novo, "/tmp/OSSO.F3D", true);
    // With true the old entry is dropped and the new record goes to the end of the list, so b
    // moves to the front.
    EXPECT_EQ(estudo->filtros3d_, (QList<CFiltro3d*>{b, novo}));
    CFiltro3d* terceiro = preset("terceiro", 4, 1);
    v->registrarFiltroUsado(terceiro, "d/nada.f3d", false);
    // Without a matching name the record is appended even though replacing was not asked for.
    EXPECT_EQ(estudo->filtros3d_.last(), terceiro);
}

TEST_F(Filtros, UsedFiltersRebindToTheCatalogue)
{
    std::unique_ptr<CFiltro3d> gravado(preset("", 250, 0.3));
    // The file has to be in the folder before the catalogue is constructed, since the constructor
    // is what reads it.
    ASSERT_TRUE(gravado->salvarArquivo(pasta + "Catalogo.f3d"));
    estudo->catalogo_ = std::make_unique<CFiltro3dPST>();
    // The file, then the preset built into the program.
    ASSERT_EQ(estudo->catalogo_->filtros.size(), 2);
    EXPECT_TRUE(CFiltro3dPST::ehEmbutido(estudo->catalogo_->filtros[1]));
    estudo->filtros3d_ << preset("c:/antigo/catalogo.f3d", 1, 1) << preset("sozinho.f3d", 1, 1);
    v->atualizarFiltrosUsados();
    // The folder and the case of the name differ, yet the entry now points to the catalogue's own
    // record. The preset without a match keeps its own record.
    EXPECT_EQ(estudo->filtros3d_[0], estudo->catalogo_->filtros[0]);
    EXPECT_NE(estudo->filtros3d_[1], estudo->catalogo_->filtros[0]);
    // Replacing the shared entry again must not free the catalogue's record.
    v->registrarFiltroUsado(preset("x", 1, 1), "catalogo.f3d", true);
    EXPECT_EQ((*estudo->catalogo_->filtros[0]->color)[0]->x, 250);
}

TEST_F(Filtros, SavingMergesTheLayersAndWritesTheThumbnail)
{
    estudo->filtros3d_.append(preset("osso.f3d", 500, 0.4));
    estudo->filtros3d_.append(preset("pele.f3d", 100, 0.1));
    v->carregarFiltro("osso.f3d");
    // The second layer is appended directly, which gives salvarFiltro() two layers to merge into
    // one record.
    v->camadas.append(estudo->filtros3d_[1]);
    auto janela = janelaForaDaTela(300, 150);
    v->janela = janela;
    v->configurarFundo();
    // Renders once so that the window has contents for the thumbnail.
    janela->Render();

    const QString destino = pasta + "Novo.flt";
    // The name ends in .flt, but the preset is written with the extension .f3d and the thumbnail
    // beside it as .bmp.
    v->salvarFiltro(destino.toLatin1().constData(), "uma descricao", "curto-demais-para-caber", false);
    ASSERT_TRUE(QFile::exists(pasta + "Novo.f3d"));
    CFiltro3d lido;
    lido.lerArquivo(pasta + "Novo.f3d");
    ASSERT_EQ(lido.color->size(), 2);
    // The layers were stacked as 500 then 100, so the merge has to sort the points by position.
    EXPECT_DOUBLE_EQ((*lido.color)[0]->x, 100); // sorted
    EXPECT_EQ(lido.descricao, QByteArray("uma descricao"));
    // The tag is cut to its first 9 characters.
    EXPECT_EQ(lido.tag, QByteArray("curto-dem"));

    vtkNew<vtkBMPReader> bmp;
    bmp->SetFileName(QFile::encodeName(pasta + "Novo.bmp").constData());
    bmp->Update();
    int dims[3];
    bmp->GetOutput()->GetDimensions(dims);
    // The longer side becomes 100 pixels and the proportions are kept: 300 x 150 gives 100 x 50,
    // and the upright window below gives 50 x 100.
    EXPECT_EQ(dims[0], 100);
    EXPECT_EQ(dims[1], 50);

    janela->SetSize(150, 300);
    janela->Render();
    v->salvarMiniaturaFiltro((pasta + "Novo.f3d").toLatin1().constData(), true);
    // The file name has not changed, so without this call the reader would keep its earlier output
    // and not read the rewritten picture.
    bmp->Modified();
    bmp->Update();
    bmp->GetOutput()->GetDimensions(dims);
    EXPECT_EQ(dims[0], 50);
    EXPECT_EQ(dims[1], 100);

    // Only registering: the merged record joins the used filters.
    v->salvarFiltro("c:/f/registrado.f3d", "", "", true);
    // Two used filters plus the merged one, which carries a colour point from each layer.
    EXPECT_EQ(estudo->filtros3d_.size(), 3);
    EXPECT_EQ(estudo->filtros3d_.last()->color->size(), 2);
}
