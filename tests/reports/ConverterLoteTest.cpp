// The batch converter: the window converts a folder list into numbered targets with their
// volume files; the conversion refuses an empty source and a series with a missing slice.
#include "ExportacaoDicom.h"
#include "GravacaoVolume.h"
#include "JanelasRelatorios.h"
#include "SerieDicomTeste.h"
#include "frmConverterLote.h"
#include "support/FakePerguntador.h"
#include "ui_frmConverterLote.h"

#include "CParametros.h"
#include "RegistroJanelas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ConverterLote, JanelaConverteCadaPastaEmSeuAlvo)
{
    QTemporaryDir t;
    FakePerguntador perguntador;
    CParametros::getInstancia()->idioma = "pt-BR";
    SerieDicomTeste joao;
    joao.colunas = 6;
    joao.escrever(t.path() + "/fontes/joao");
    SerieDicomTeste maria;
    maria.escrever(t.path() + "/fontes/maria");

    registrarJanelasRelatorios();
    ASSERT_TRUE(abrirJanelaRegistrada("frmConverterLote", nullptr));
    frmConverterLote* janela = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<frmConverterLote*>(w))
            janela = j;
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->ui->cmbCompactacao->currentIndex(), 2);
    EXPECT_EQ(janela->ui->txtPastaDestino->text(), CParametros::getInstancia()->caminhoDicom);

    const QString alvo = t.path() + "/T";
    janela->ui->txtPastas->setPlainText(t.path() + "/fontes/joao\n\n" + t.path() + "/fontes/maria\n");
    janela->ui->txtPastaDestino->setText(alvo);
    janela->ui->chkAMBOS->setChecked(true);
    janela->ui->btnConverter->click();
    // A second run never writes over the first one's studies: its folders get a number.
    janela->btnConverterClick();
    EXPECT_EQ(QDir(alvo).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"0-joao", "0-joao-2", "0-joao-2_Imagens", "0-joao_Imagens", "1-maria", "1-maria-2",
                           "1-maria-2_Imagens", "1-maria_Imagens"}));
    EXPECT_EQ(QDir(alvo + "/0-joao-2").entryList(QDir::Files), QDir(alvo + "/0-joao").entryList(QDir::Files));
    EXPECT_EQ(QDir(alvo + "/0-joao").entryList(QDir::Files).size(), 3);
    for (const char* nome : {"Volume.dvux", "VolumeComp.dvux", "Dicom.xml"})
        EXPECT_TRUE(QFileInfo::exists(alvo + "/1-maria_Imagens/" + nome)) << nome;
    int dim[3];
    ASSERT_GT(tamanhoEsperadoMetaImage(alvo + "/0-joao_Imagens/Volume.dvux", dim), 0);
    EXPECT_EQ(dim[0], 6);
    EXPECT_EQ(dim[1], 4);
    EXPECT_EQ(dim[2], 3);
    EXPECT_EQ(perguntador.textos(), QStringList({"Convertido!", "Convertido!"}));
    delete janela;
}

TEST(ConverterLote, ConversaoRecusaOrigemVaziaESerieComLacuna)
{
    QTemporaryDir t;
    const ResultadoExportacao vazio = converterPastaDicom("", t.path() + "/alvo", 0, true, false, nullptr);
    EXPECT_FALSE(vazio.ok());
    EXPECT_EQ(vazio.escritos, 0);
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/alvo"));

    // Slices at z = 0, 1 and 3: the reader reports the missing slice; no volume is written
    // with three evenly spaced slices.
    SerieDicomTeste lacuna;
    lacuna.posicao = [](int z) { return QString("10\\20\\%1").arg(z == 2 ? 3 : z); };
    lacuna.escrever(t.path() + "/lacuna");
    const ResultadoExportacao r = converterPastaDicom(t.path() + "/lacuna", t.path() + "/0-lacuna", 0, true, false, nullptr);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(QDir(t.path() + "/0-lacuna").entryList(QDir::Files).size(), 3);   // transcoded all the same
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/0-lacuna_Imagens/Volume.dvux"));
    EXPECT_FALSE(r.erro.isEmpty());
}
