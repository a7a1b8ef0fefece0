// The publishing rules apart from the window: the destination folder of a copy, numbered
// copy folders, the volume side file's bytes, and the batch converter's targets.
#include "GravacaoVolume.h"
#include "Publicacao.h"
#include "frmConverterLote.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DestinoCopia, PastaDaIndicacaoEDoPaciente)
{
    struct Caso
    {
        const char* base;
        bool separarIndicacao;
        const char* indicacao;
        bool separarPaciente;
        const char* paciente;
        const char* subpasta;
        const char* esperado;
    };
    const Caso casos[] = {
        {"c:/temp/CD/", true, "Clin. Orto", true, "Rev Oriza", "-2", "c:/temp/CD/Clin Orto/Rev Oriza-2_Imagens/"},
        {"c:/temp/CD/", true, "a.b,c:d'e", true, "Zav", "", "c:/temp/CD/abcde/Zav_Imagens/"},
        // No trailing separator: the base is glued to the next part.
        {"c:/copias", false, "x", true, "Zav", "", "c:/copiasZav_Imagens/"},
        // Names from the record stay one component inside the base.
        {"/b/", true, "../../etc", true, "a/b\\c", "", "/b/__etc/a_b_c_Imagens/"},
        // An indication that is empty, or only dropped characters, adds no folder.
        {"/b/", true, " .,", true, "Zav", "", "/b/Zav_Imagens/"},
        {"/b/", false, "Orto", false, "Zav", "-3", "/b/"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(pastaDestinoCopia(c.base, c.separarIndicacao, c.indicacao, c.separarPaciente, c.paciente, c.subpasta),
                  QString(c.esperado))
            << c.indicacao << " / " << c.paciente;
}

TEST(DestinoCopia, CadaCopiaNumaPastaNova)
{
    QTemporaryDir t;
    const QString base = t.path() + "/cd/";
    auto porPaciente = [&](const QString& s) { return pastaDestinoCopia(base, false, "", true, "Zav", s); };
    QStringList escolhidas;
    for (int i = 0; i < 11; ++i) {
        const QString d = escolherPastaCopia(porPaciente);
        escolhidas << d.mid(base.size());
        if (d.isEmpty())
            break;
        ASSERT_TRUE(QDir().mkpath(d));
        QFile f(d + "Volume.dvux");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList esperadas{"Zav_Imagens/"};
    for (int i = 1; i <= 9; ++i)
        esperadas << QString("Zav-%1_Imagens/").arg(i);
    esperadas << QString();   // ten copies: no eleventh folder, never into an older one
    EXPECT_EQ(escolhidas, esperadas);

    // Without a patient folder the suffix goes on the destination's last name; an empty
    // existing folder is used as it is.
    QDir().mkpath(t.path() + "/vazia");
    auto fixo = [&](const QString&) { return t.path() + "/vazia/"; };
    EXPECT_EQ(escolherPastaCopia(fixo), t.path() + "/vazia/");
    QFile f(t.path() + "/vazia/velho.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(escolherPastaCopia(fixo), t.path() + "/vazia-1/");
}

TEST(ArquivoDef, BytesDoFormato)
{
    // The side file as the study opener reads it: one JSON object, Qt's indented form.
    const QByteArray esperado = "{\n"
                                "    \"Compactacao\": 0,\n"
                                "    \"ax\": 1.5,\n"
                                "    \"ay\": 0,\n"
                                "    \"az\": -2.25,\n"
                                "    \"cortar\": false,\n"
                                "    \"original\": true\n"
                                "}\n";
    EXPECT_EQ(textoArquivoDef(1.5, 0, -2.25, 0, true, false), esperado);
    QTemporaryDir t;
    ASSERT_TRUE(gravarArquivoDef(t.path() + "/Volume.dvux", 1.5, 0, -2.25, 0, true, false));
    QFile f(t.path() + "/Volume.dvux.def");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), esperado);
    // No folder: refused, nothing half-written.
    EXPECT_FALSE(gravarArquivoDef(t.path() + "/nao/existe/Volume.dvux", 0, 0, 0, 0, false, false));
}

TEST(ConversaoLote, AlvosDaLista)
{
    const auto r = frmConverterLote::conversoes("/a/joao\n\n   \nC:\\x\\maria\r\nsolo\n/b/fim/\n", "T");
    ASSERT_EQ(r.size(), 4);
    const QStringList origens{"/a/joao", "C:\\x\\maria", "solo", "/b/fim/"};
    const QStringList destinos{"T/0-joao", "T/1-maria", "T/2-solo", "T/3-fim"};
    for (int i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].origem, origens[i]);
        EXPECT_EQ(r[i].destino, destinos[i]);
    }
    EXPECT_TRUE(frmConverterLote::conversoes("\n\n", "T").isEmpty());
}
