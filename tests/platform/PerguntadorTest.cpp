#include "Perguntador.h"

#include "support/FakePerguntador.h"

#include <gtest/gtest.h>

TEST(Perguntador, InstalledAskerAnswersUntilItGoes)
{
    Perguntador* padrao = Perguntador::atual();
    ASSERT_NE(padrao, nullptr);
    {
        FakePerguntador fake;
        EXPECT_EQ(Perguntador::atual(), &fake);
        fake.responder(int(QMessageBox::No));
        EXPECT_EQ(Perguntador::atual()->pergunta(nullptr, "T", "Continuar?"), QMessageBox::No);
        EXPECT_EQ(Perguntador::atual()->aviso(nullptr, "T", "Aviso"), QMessageBox::Ok);
        fake.responder(QString("abc"));
        bool ok = false;
        EXPECT_EQ(Perguntador::atual()->texto(nullptr, "T", "Nome", "x", &ok), "abc");
        EXPECT_TRUE(ok);
        ASSERT_EQ(fake.perguntas.size(), 3);
        EXPECT_EQ(fake.perguntas[0].icone, int(QMessageBox::Question));
        EXPECT_EQ(fake.perguntas[1].texto, "Aviso");
        EXPECT_EQ(fake.perguntas[2].tipo, "texto");
    }
    EXPECT_EQ(Perguntador::atual(), padrao);
}
