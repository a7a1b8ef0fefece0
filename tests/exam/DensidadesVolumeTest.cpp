// The 3-D view's numbered volume actions and density tools, through a study opened by the
// real exam controller with its slice views: the level question, the airway analysis along a
// curve element, region growing, the dense highlight, channel tracing, the density-band
// subtraction, the threshold display and the density statistics.
#include "ExameTeste.h"

#include "CAtor.h"
#include "CListaAtores.h"
#include "CItemTemplate.h"
#include "CTemplate.h"
#include "FiltrosImagem.h"
#include "scene/CCaixaRecorte.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/DensidadesVolume.h"

#include <vtkImageResliceMapper.h>

#include <cmath>
#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

namespace {

// 60 x 60 x 40 voxels of 1 mm, soft tissue (40) with an air tube (-1000) along z about
// (30, 30): radius 4, narrowed to radius 2 on slice 20.
vtkSmartPointer<vtkImageData> volumeViaAerea()
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(60, 60, 40);
    v->SetSpacing(1, 1, 1);
    v->AllocateScalars(VTK_SHORT, 1);
    for (int k = 0; k < 40; ++k)
        for (int j = 0; j < 60; ++j)
            for (int i = 0; i < 60; ++i) {
                const double raio = k == 20 ? 2 : 4;
                const bool ar = std::hypot(i - 30, j - 30) <= raio;
                *static_cast<short*>(v->GetScalarPointer(i, j, k)) = ar ? -1000 : 40;
            }
    return v;
}

short voxel(vtkImageData* v, int i, int j, int k)
{
    return *static_cast<short*>(v->GetScalarPointer(i, j, k));
}

int contarAr(vtkImageData* v, int k)
{
    int n = 0;
    for (int j = 0; j < 60; ++j)
        for (int i = 0; i < 60; ++i)
            n += voxel(v, i, j, k) == -1000;
    return n;
}

class DensidadesVolume : public ExameTeste
{
protected:
    void abrirVolume(vtkImageData* v)
    {
        controle->criarListaAtores(nullptr);
        abrirComJanelas(caminho("via.dvux"), v);
        volume3d = controle->volume3d;
        ASSERT_NE(volume3d, nullptr);
    }
    void moverCursor(double x, double y, double z)
    {
        controle->conjuntoCortes->getCorteSagital()->setPosicao(x);
        controle->conjuntoCortes->getCorteCoronal()->setPosicao(y);
        controle->conjuntoCortes->getCorteAxial()->setPosicao(z);
    }
    vtkImageData* imagemAxial()
    {
        return vtkImageData::SafeDownCast(controle->conjuntoCortes->getCorteAxial()->getMapper()->GetInput());
    }
    vtkImageData* entradaMapper() { return vtkImageData::SafeDownCast(controle->mapperVolume->GetInput()); }
    CVolume3d* volume3d = nullptr;
};

} // namespace

TEST(VoxelsDensidade, LeituraMediasEFaixa)
{
    auto v = volumeViaAerea();
    EXPECT_EQ(lerValorVoxel(v, 30, 30, 5), -1000);
    EXPECT_EQ(lerValorVoxel(v, 0, 0, 0), 40);
    EXPECT_TRUE(std::isnan(lerValorVoxel(v, 60, 0, 0)));
    EXPECT_TRUE(std::isnan(lerValorVoxel(v, 0, -1, 0)));
    // The 27 neighbours of an inner tube voxel are all air; at the border one is missing.
    EXPECT_EQ(mediaVizinhanca(v, 30, 30, 10), -1000);
    EXPECT_TRUE(std::isnan(mediaVizinhanca(v, 0, 10, 10)));
    EXPECT_TRUE(voxelNaFaixa(30.7, 30.2, 5.9, v, v, -1100, -900));
    EXPECT_FALSE(voxelNaFaixa(0, 0, 0, v, v, -1100, -900));
    EXPECT_FALSE(voxelNaFaixa(-0.5, 70, 0, v, v, -5000, 5000));
    // Box means over what exists: a box half outside the image counts its inner half only.
    EXPECT_EQ(mediaCaixa(0, 3, 0, 3, 0, 3, v), 40);
    EXPECT_EQ(mediaCaixa(-5, 1, 0, 0, 0, 0, v), 40);
    EXPECT_TRUE(std::isnan(mediaCaixa(100, 110, 0, 0, 0, 0, v)));
    // Writes saturate to the scalar type's range.
    EXPECT_TRUE(gravarValorVoxel(v, 1, 1, 1, 1e6));
    EXPECT_EQ(voxel(v, 1, 1, 1), 32767);
    EXPECT_FALSE(gravarValorVoxel(v, -1, 1, 1, 0));
}

TEST(VoxelsDensidade, CrescimentoDeRegiaoDoAr)
{
    auto v = volumeViaAerea();
    auto saida = vtkSmartPointer<vtkImageData>::New();
    crescimentoRegiao(v, saida, 30.9, 30.2, 3.5);
    ASSERT_EQ(saida->GetScalarType(), VTK_SHORT);
    EXPECT_EQ(voxel(saida, 30, 30, 39), -200);   // the connected tube
    EXPECT_EQ(voxel(saida, 33, 30, 20), 0);      // outside the narrowing
    EXPECT_EQ(voxel(saida, 5, 5, 5), 0);         // tissue
    // A seed in tissue, or outside the image, grows nothing.
    for (double x : {5.0, 500.0}) {
        crescimentoRegiao(v, saida, x, 5, 5);
        double faixa[2];
        saida->GetScalarRange(faixa);
        EXPECT_EQ(faixa[0], 0) << x;
        EXPECT_EQ(faixa[1], 0) << x;
    }
}

TEST_F(DensidadesVolume, NivelPerguntadoEAcaoDesconhecida)
{
    abrirVolume(volumeViaAerea());
    vtkImageData* antes = entradaMapper();
    // The level question: "Level", help "Default=100", 0..1000 starting at 100. A cancel
    // runs nothing.
    volume3d->executarAcaoComNivel(3);
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_EQ(perguntador.perguntas[0].titulo, "Level");
    EXPECT_EQ(perguntador.perguntas[0].texto, "Default=100");
    EXPECT_EQ(perguntador.perguntas[0].inicial, 100);
    EXPECT_EQ(perguntador.perguntas[0].minimo, 0);
    EXPECT_EQ(perguntador.perguntas[0].maximo, 1000);
    EXPECT_EQ(entradaMapper(), antes);
    // Unknown numbers do nothing.
    volume3d->executarAcao(7, 100);
    volume3d->executarAcao(-1, 100);
    EXPECT_EQ(entradaMapper(), antes);
    EXPECT_EQ(volume3d->volumeSegmentado, 0);
}

TEST_F(DensidadesVolume, ViaAereaAoLongoDaCurva)
{
    abrirVolume(volumeViaAerea());
    CAtor* via = controle->listaAtores->novaCurva("Via");
    for (double z : {5.0, 15.0, 25.0, 35.0})
        via->adicionarPonto(0, 30, 30, z);
    perguntador.responder(100);
    volume3d->executarAcaoComNivel(1);

    // Each slice of the band codes its air voxels with 18000 + the slice's count; the
    // narrowing on slice 20 is the smallest count and the axial view goes there.
    vtkImageData* atual = controle->getImagemAtual();
    const int largo = contarAr(atual, 10), estreito = contarAr(atual, 20);
    ASSERT_LT(estreito, largo);
    ASSERT_NE(controle->mapperVolume2, nullptr);
    vtkImageData* codificada = vtkImageData::SafeDownCast(controle->mapperVolume2->GetInput());
    ASSERT_NE(codificada, nullptr);
    EXPECT_EQ(voxel(codificada, 30, 30, 10), 18000 + largo);
    EXPECT_EQ(voxel(codificada, 30, 30, 20), 18000 + estreito);
    EXPECT_EQ(voxel(codificada, 10, 10, 10), 40);       // tissue untouched
    EXPECT_EQ(voxel(codificada, 30, 30, 2), -1000);     // below the curve
    EXPECT_EQ(voxel(atual, 30, 30, 10), -1000);         // the study's volume untouched
    EXPECT_EQ(volume3d->marcaMinima, estreito);
    EXPECT_EQ(volume3d->marcaMaxima, largo);
    EXPECT_EQ(volume3d->marcaMeio, (largo + estreito) / 2);
    EXPECT_EQ(volume3d->marcaQuarto, (largo - estreito) / 4);
    EXPECT_EQ(volume3d->marcaDeslocamento, 18000);
    EXPECT_GT(volume3d->volumeSegmentado, 25 * estreito);
    EXPECT_DOUBLE_EQ(controle->conjuntoCortes->getCorteAxial()->getPosicao(), 20);
    // The coded copy is the second volume, listed once as "Volume2".
    EXPECT_NE(controle->volume2, nullptr);
    auto elementosVolume2 = [&] {
        int n = 0;
        for (const CAtor* a : *controle->listaAtores)
            n += a->nome && *a->nome == QLatin1String("Volume2");
        return n;
    };
    EXPECT_EQ(elementosVolume2(), 1);

    // A curve drawn the other way covers the same band.
    const double volumeAntes = volume3d->volumeSegmentado;
    qDeleteAll(*via->curva->itens);
    via->curva->itens->clear();
    for (double z : {35.0, 25.0, 15.0, 5.0})
        via->adicionarPonto(0, 30, 30, z);
    volume3d->executarAcao(1, 100);
    EXPECT_NEAR(volume3d->volumeSegmentado, volumeAntes, 3 * largo);
    EXPECT_EQ(volume3d->marcaMinima, estreito);
    EXPECT_EQ(elementosVolume2(), 1);
}

TEST_F(DensidadesVolume, ViaAereaSemCurvaOuSemFaixa)
{
    abrirVolume(volumeViaAerea());
    // Without a curve element nothing happens.
    volume3d->executarAcao(1, 100);
    EXPECT_EQ(controle->mapperVolume2, nullptr);
    EXPECT_EQ(volume3d->volumeSegmentado, 0);
    // A flat curve covers no slice: nothing is coded and no marks appear.
    CAtor* plana = controle->listaAtores->novaCurva("Plana");
    for (double x : {20.0, 30.0, 40.0})
        plana->adicionarPonto(0, x, 30, 12);
    volume3d->executarAcao(1, 100);
    EXPECT_EQ(volume3d->volumeSegmentado, 0);
}

TEST_F(DensidadesVolume, RegiaoDensosECanal)
{
    abrirVolume(volumeViaAerea());
    // Region growing from the slice cursor in the tube.
    moverCursor(30.4, 30.4, 8.2);
    volume3d->executarAcao(2, 100);
    vtkImageData* regiao = entradaMapper();
    ASSERT_NE(regiao, controle->getImagemAtual());
    EXPECT_EQ(voxel(regiao, 30, 30, 30), -200);
    EXPECT_EQ(voxel(regiao, 0, 0, 0), 0);

    // The dense highlight: a copy in the mapper and the three slice views, red marks at
    // 7800 and 8000 in the volume property.
    volume3d->executarAcao(3, 100);
    vtkImageData* copia = entradaMapper();
    ASSERT_NE(copia, nullptr);
    EXPECT_NE(copia, controle->getImagemAtual());
    EXPECT_EQ(voxel(copia, 30, 30, 10), -1000);
    vtkVolumeProperty* p = controle->volume->GetProperty();
    double no[6];
    vtkColorTransferFunction* cor = p->GetRGBTransferFunction();
    bool achou = false;
    for (int i = 0; i < cor->GetSize(); ++i) {
        cor->GetNodeValue(i, no);
        if (no[0] == 7800 || no[0] == 8000) {
            achou = true;
            EXPECT_EQ(no[1], 1);
            EXPECT_EQ(no[2], 0);
            EXPECT_EQ(no[3], 0);
        }
    }
    EXPECT_TRUE(achou);
    EXPECT_DOUBLE_EQ(p->GetScalarOpacity()->GetValue(8000), 0.5);

    // Channel tracing from a tissue voxel beside the tube: the passing voxels are multiplied
    // by ten in a copy for each probe (the start, probed by every side, saturates), and the
    // study's volume stays as it was.
    moverCursor(20, 20, 3);
    volume3d->executarAcao(4, 100);
    vtkImageData* canal = entradaMapper();
    EXPECT_NE(canal, copia);
    EXPECT_EQ(voxel(canal, 25, 20, 3), 400);
    EXPECT_EQ(voxel(canal, 20, 20, 3), 32767);
    EXPECT_EQ(voxel(canal, 20, 21, 3), 40);   // straight down is probed, not marked
    EXPECT_EQ(voxel(controle->getImagemAtual(), 20, 20, 3), 40);
}

TEST_F(DensidadesVolume, SubtracaoDaFaixaDentroDaCaixa)
{
    auto v = volumeViaAerea();
    *static_cast<short*>(v->GetScalarPointer(10, 10, 10)) = 6000;
    *static_cast<short*>(v->GetScalarPointer(11, 10, 10)) = 4000;
    *static_cast<short*>(v->GetScalarPointer(50, 50, 30)) = 6000;   // outside the box
    abrirVolume(v);
    CCaixaRecorte* caixa = controle->conjuntoCortes->caixaRecorte;
    caixa->x1 = 5; caixa->x2 = 20;
    caixa->y1 = 5; caixa->y2 = 20;
    caixa->z1 = 5; caixa->z2 = 20;
    volume3d->subtrairFaixaDensidade(5000, 25000, 5000);
    vtkImageData* exibida = volume3d->imagemExibida;
    ASSERT_NE(exibida, nullptr);
    EXPECT_EQ(voxel(exibida, 10, 10, 10), 1000);
    EXPECT_EQ(voxel(exibida, 11, 10, 10), 4000);
    EXPECT_EQ(voxel(exibida, 50, 50, 30), 6000);
    EXPECT_EQ(voxel(controle->getImagemAtual(), 10, 10, 10), 6000);
    EXPECT_EQ(entradaMapper(), exibida);
    EXPECT_EQ(imagemAxial(), exibida);
    ASSERT_NE(volume3d->imagemProcessada, nullptr);
    EXPECT_EQ(voxel(volume3d->imagemProcessada, 10, 10, 10), 1000);

    // A box reaching far outside the volume stays within it.
    caixa->x1 = -500; caixa->x2 = 900;
    caixa->y1 = -500; caixa->y2 = 900;
    caixa->z1 = -500; caixa->z2 = 900;
    volume3d->subtrairFaixaDensidade(5000, 25000, 5000);
    EXPECT_EQ(voxel(volume3d->imagemExibida, 50, 50, 30), 1000);
}

TEST_F(DensidadesVolume, LimiarEDensidadesDoCubo)
{
    auto v = volumeViaAerea();
    abrirVolume(v);
    // Mode 2 keeps the values within the range and zeroes the others.
    volume3d->aplicarLimiar(2, -1500, -500, true);
    vtkImageData* limiar = imagemAxial();
    ASSERT_NE(limiar, nullptr);
    EXPECT_EQ(voxel(limiar, 30, 30, 10), -1000);
    EXPECT_EQ(voxel(limiar, 5, 5, 5), 0);
    // The other modes threshold nothing: the stage gets an empty image.
    volume3d->aplicarLimiar(5, 0, 100, true);
    EXPECT_EQ(imagemAxial()->GetNumberOfPoints(), 0);
    controle->filtroAtual = nullptr;
    controle->conjuntoCortes->getCorteAxial()->setImagem(controle->getImagemAtual());

    // A 10 mm cube around the cursor at (30, 30, 25): the crop box and the four means.
    moverCursor(30, 30, 25);
    QString texto = QStringLiteral("antes\n");
    volume3d->calcularDensidades(10, &texto);
    const CCaixaRecorte* caixa = controle->conjuntoCortes->caixaRecorte;
    EXPECT_EQ(caixa->x1, 25);
    EXPECT_EQ(caixa->x2, 35);
    EXPECT_EQ(caixa->y1, 25);
    EXPECT_EQ(caixa->y2, 35);
    EXPECT_EQ(caixa->z1, 20);
    EXPECT_EQ(caixa->z2, 30);
    EXPECT_TRUE(controle->fatiado);
    EXPECT_EQ(CParametros::getInstancia()->lerValor("ignorarRecorte"), "S");
    // The means, from the voxels themselves.
    auto media = [&](int x0, int x1, int y0, int y1, int z0, int z1) {
        double s = 0;
        int n = 0;
        for (int k = z0; k <= z1; ++k)
            for (int j = y0; j <= y1; ++j)
                for (int i = x0; i <= x1; ++i, ++n)
                    s += voxel(v, i, j, k);
        return s / n;
    };
    // The default interface language of the tests is English.
    const QString esperado = QStringLiteral("antes\nMean density : %1\n\nCoronal density : %2\nSagittal density : "
                                            "%3\nAxial density : %4\n")
                                 .arg(media(25, 35, 25, 35, 20, 30), 0, 'g', 6)
                                 .arg(media(25, 35, 30, 30, 20, 30), 0, 'g', 6)
                                 .arg(media(30, 30, 25, 35, 20, 30), 0, 'g', 6)
                                 .arg(media(25, 35, 25, 35, 25, 25), 0, 'g', 6);
    EXPECT_EQ(texto, esperado);
}
