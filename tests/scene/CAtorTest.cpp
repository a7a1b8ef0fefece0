// The element record: defaults, packed colour and copying another element's pose.
#include "CAtor.h"

#include <gtest/gtest.h>

#include <vtkImageActor.h>
#include <vtkNew.h>

// Each test builds its own CAtor on the stack, so the tests share no state and can run in any
// order. The pose test reads the result twice, on the attached image actor and in the record's own
// fields, because the two keep scale differently.
TEST(CAtor, ValoresIniciais)
{
    CAtor e;
    EXPECT_EQ(e.ator, nullptr);
    EXPECT_EQ(e.curva, nullptr);
    ASSERT_NE(e.nome, nullptr);
    EXPECT_TRUE(e.nome->isEmpty());
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.opacidade, 1.0);
    EXPECT_EQ(e.espessura, 1.0);
    EXPECT_EQ(e.escala[2], 1.0);
    EXPECT_TRUE(e.respeitaAngular);
    EXPECT_FALSE(e.recortado);
    EXPECT_EQ(e.crop, nullptr);
}

TEST(CAtor, CorRgbEmpacotada)
{
    CAtor e;
    e.setCorRgb(0x12, 0x34, 0x56);
    // Red takes the high byte and blue the low one: 0x12 << 16 | 0x34 << 8 | 0x56 gives 0x123456.
    EXPECT_EQ(e.cor, 0x123456);
}

TEST(CAtor, CopiarPose)
{
    CAtor origem;
    origem.posicao[0] = 1;
    origem.posicao[1] = 2;
    origem.posicao[2] = 3;
    origem.orientacao[2] = 90;
    origem.escala[0] = 2.5;
    // Differs from the x scale so that the checks can tell the actor's uniform 2.5 from the stored
    // 7.
    origem.escala[1] = 7;
    origem.comprimento = 12;
    origem.regiao = "Mandibula";

    CAtor e;
    vtkNew<vtkImageActor> figura;
    // Must be set before copiarPose, which moves the actor during the call.
    e.imagem = figura;
    e.copiarPose(&origem);
    EXPECT_EQ(figura->GetPosition()[1], 2.0);
    EXPECT_NEAR(figura->GetOrientation()[2], 90.0, 1e-9);
    EXPECT_EQ(figura->GetScale()[1], 2.5);   // the first component on every axis
    EXPECT_EQ(e.posicao[2], 3.0);
    EXPECT_EQ(e.orientacao[2], 90.0);
    EXPECT_EQ(e.escala[1], 7.0);
    EXPECT_EQ(e.comprimento, 12.0);
    EXPECT_EQ(e.regiao, QStringLiteral("Mandibula"));

    CAtor semFigura;   // without a picture only the stored values change
    semFigura.copiarPose(&origem);
    EXPECT_EQ(semFigura.posicao[0], 1.0);
}
