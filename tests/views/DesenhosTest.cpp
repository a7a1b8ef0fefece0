// The slice-view overlay painter: its type-dependent set-up and its editing state.
#include "EstudoVistas.h"
#include "app/CParametros.h"
#include "scene/CCaixaRecorte.h"
#include "views/CVUXDesenhos.h"
#include "views/TradutorAxial.h"
#include "views/TradutorCoronal.h"
#include "views/TradutorSagital.h"
#include "views/TradutorSec.h"

#include <vtkImageData.h>
#include <vtkNew.h>

using Desenhos = EstudoVistas;

TEST_F(Desenhos, TypeChoosesColoursTranslatorsExtentsAndLetter)
{
    CParametros* p = CParametros::getInstancia();
    const QString idioma = p->idioma;
    p->corCoronal2 = QColor(255, 170, 0);
    p->corSagital2 = QColor(85, 255, 255);
    p->corAxial2 = QColor(255, 170, 255);
    estudo->limites_[1] = 160;
    estudo->limites_[3] = 120;
    estudo->limites_[5] = 90;
    vtkSmartPointer<CVUXDesenhos> d = vtkSmartPointer<CVUXDesenhos>::Take(CVUXDesenhos::New());

    p->idioma = "PT-br";
    d->setTipo(1);
    EXPECT_EQ(d->getLetraOrientacao(), "E");
    EXPECT_NE(dynamic_cast<TradutorCoronal*>(d->tradutor1), nullptr);
    EXPECT_DOUBLE_EQ(d->corJanela[1], 170 / 255.0);
    EXPECT_DOUBLE_EQ(d->corLinhaHorizontal[2], 1.0);  // axial colour
    EXPECT_DOUBLE_EQ(d->corLinhaVertical[0], 85 / 255.0); // sagittal colour
    EXPECT_DOUBLE_EQ(d->extensaoHorizontal, 120);
    EXPECT_DOUBLE_EQ(d->extensaoVertical, 90);

    p->idioma = "en-US";
    d->setTipo(3);
    EXPECT_EQ(d->getLetraOrientacao(), "L");
    EXPECT_NE(dynamic_cast<TradutorAxial*>(d->tradutor2), nullptr);
    EXPECT_DOUBLE_EQ(d->extensaoVertical, 160);

    d->setTipo(2);
    EXPECT_EQ(d->getLetraOrientacao(), "A");
    EXPECT_NE(dynamic_cast<TradutorSagital*>(d->tradutor1), nullptr);

    d->setTipo(9);
    EXPECT_EQ(d->getLetraOrientacao(), "A"); // unchanged
    EXPECT_NE(dynamic_cast<TradutorSec*>(d->tradutor1), nullptr);
    EXPECT_DOUBLE_EQ(d->corJanela[2], 0.0);   // yellow
    EXPECT_DOUBLE_EQ(d->corLinhaHorizontal[1], 0.0);

    d->setTipo(500);
    EXPECT_DOUBLE_EQ(d->corJanela[2], 1.0); // blue
    EXPECT_NE(dynamic_cast<TradutorCoronal*>(d->tradutor1), nullptr);
    p->idioma = idioma;
}

TEST_F(Desenhos, ReferencePointsAndTheirReset)
{
    criarMpr();
    CVUXDesenhos* d = conjunto->getCorteCoronal()->getDesenhos();
    EXPECT_EQ(d->getPontoReferencia(0), d->pontoReferencia2);
    EXPECT_EQ(d->getPontoReferencia(7), d->pontoReferencia2);
    EXPECT_EQ(d->getPontoReferencia(1), d->pontoReferencia1);
    EXPECT_EQ(d->getPontoReferencia(3), d->pontoReferencia3);

    // Bounds (0, 320, 0, 320, 0, 200): 136 mm in x and 85 mm in z.
    estudo->limites_[1] = 320;
    estudo->limites_[3] = 320;
    estudo->limites_[5] = 200;
    d->reiniciarLinhaReferencia();
    double c[3];
    conjunto->getPosicaoCortes(c);
    EXPECT_DOUBLE_EQ(d->pontoReferencia1[0], c[0] - 136);
    EXPECT_DOUBLE_EQ(d->pontoReferencia3[2], c[2] - 85);
    EXPECT_DOUBLE_EQ(d->pontoReferencia2[0], c[0]);
}

TEST_F(Desenhos, CropRectangleAndPicking)
{
    criarMpr();
    conjunto->caixaRecorte->x2 = 40;
    conjunto->caixaRecorte->y2 = 30;
    conjunto->caixaRecorte->z2 = 20;
    conjunto->caixaRecorte->calcularCentroTamanho();
    auto j = janelaForaDaTela();
    CCorte2d* cortes = conjunto->criarCorte(j, 8);
    double minimo[2], maximo[2];
    cortes->getDesenhos()->retanguloCaixa(minimo, maximo);
    EXPECT_DOUBLE_EQ(minimo[0], maximo[0]);
    EXPECT_DOUBLE_EQ(minimo[1], maximo[1]);

    // The axial view of 200 pixels at parallel scale 40.5: 200 / 81 pixels per mm.
    conjunto->getCorteAxial()->getDesenhos()->retanguloCaixa(minimo, maximo);
    EXPECT_NEAR(maximo[0] - minimo[0], 40 * 200 / 81.0, 1e-6);
    EXPECT_NEAR(maximo[1] - minimo[1], 30 * 200 / 81.0, 1e-6);

    // Picking on an empty list: full search, nothing found, index -1.
    CVUXDesenhos* d = conjunto->getCorteAxial()->getDesenhos();
    EXPECT_EQ(d->pegarPontaDesenho(1, 2, 3, 3), 0);
    EXPECT_EQ(conjunto->indiceDesenhoAtual, -1);

    // Quick test on the current item: both ends match, the second wins.
    ItemFake item;
    item.tipo = 1;
    item.p1[0] = 10; item.p1[1] = 10; item.p1[2] = 10;
    item.p2[0] = 11; item.p2[1] = 11; item.p2[2] = 11;
    estudo->itens.push_back(item);
    conjunto->indiceDesenhoAtual = 0;
    EXPECT_EQ(d->pegarPontaDesenho(10.5, 10.5, 99, 3), 2); // the axial view ignores z
    EXPECT_EQ(d->pontaSelecionada, 2);
    EXPECT_EQ(d->pegarPontaDesenho(30, 30, 30, 3), 0);
    EXPECT_EQ(conjunto->indiceDesenhoAtual, 0);
}

TEST(DesenhosLeitura, DensityReadoutFindsTheVoxelByEachAxisSpacing)
{
    // 40 x 60 x 30 voxels of 0.5 x 1 x 2 mm; voxel (i, j, k) holds i + 100 j + 10000 k
    // (short) or the same as a double.
    for (const int tipo : {VTK_SHORT, VTK_DOUBLE}) {
        vtkNew<vtkImageData> img;
        img->SetDimensions(40, 60, 30);
        img->SetSpacing(0.5, 1.0, 2.0);
        img->SetOrigin(-10, 5, 0);
        img->AllocateScalars(tipo, 1);
        for (int k = 0; k < 30; ++k)
            for (int j = 0; j < 60; ++j)
                for (int i = 0; i < 40; ++i)
                    img->SetScalarComponentFromDouble(i, j, k, 0, (i + 100 * j + 10000 * k) % 30000);
        CParametros* p = CParametros::getInstancia();
        const QString idioma = p->idioma;
        p->idioma = "en-US";
        // World (-10 + 7.25, 5 + 20.5, 2 * 1.5 + 0.2): voxel (14, 20, 1).
        const double ponto[3] = {-2.75, 25.5, 3.2};
        const QString t = CVUXDesenhos::textoDensidade(img, ponto);
        const QString esperado = QString::number(14 + 2000 + 10000);
        if (tipo == VTK_SHORT) {
            // The 3 x 3 x 3 block's mean is the centre value (the values are linear).
            EXPECT_EQ(t, QStringLiteral(" Density : %1 avg2: %1").arg(esperado));
        } else {
            EXPECT_EQ(t, QStringLiteral(" Density : %1 ").arg(esperado));
        }
        // Past the x extent (x index 40) though the y spacing would still say inside.
        const double fora[3] = {-10 + 20.2, 6, 1};
        EXPECT_TRUE(CVUXDesenhos::textoDensidade(img, fora).isEmpty());
        p->idioma = idioma;
    }
}
