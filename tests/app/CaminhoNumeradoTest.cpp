// The bucket folder of a numbered study: the thousands modulo one million, three digits.
#include "CParametros.h"
#include "CaminhoNumerado.h"

#include <gtest/gtest.h>

TEST(CaminhoNumerado, MilharesDoNumeroEmTresDigitos)
{
    CParametros* p = CParametros::getInstancia();
    const QString anterior = p->caminhoDicom2;
    p->caminhoDicom2 = "/base/DICOM2";
    const struct
    {
        unsigned int n;
        const char* pasta;
    } casos[] = {{42, "000"}, {999, "000"}, {1000, "001"}, {999999, "999"}, {1000000, "000"}, {1234567, "234"},
                 {4294967295u, "967"}};
    for (const auto& c : casos)
        EXPECT_EQ(caminhoNumerado(c.n), QString("/base/DICOM2/") + c.pasta) << c.n;
    p->caminhoDicom2 = anterior;
}
