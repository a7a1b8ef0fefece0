// The start window against the local clinic server and cloud service (the routes of
// `tavuko-servico-local`): a case listed on the clinic tab and one listed on the Tavu Cloud
// tab each download with Download/Open and open in the panes.
#include "JanelaInicioTeste.h"
#include "support/LimiteTravamento.h"

#include "ui_CfrmInicio.h"

#include "CProjeto.h"
#include "CProjetoPST.h"

#include "Http.h"
#include "support/ServicoLocalRotas.h"
#include "support/TestHttpServer.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

namespace {

// A study's project folder as the program leaves it: a small MetaImage volume of its own size.
void gravarVolume(const QString& arquivo, int nx, int ny, int nz)
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(nx, ny, nz);
    img->SetSpacing(0.5, 0.5, 0.5);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(img->GetScalarPointer());
    for (vtkIdType i = 0; i < vtkIdType(nx) * ny * nz; ++i)
        v[i] = static_cast<short>((i * 37) % 2500 - 500);
    vtkNew<vtkMetaImageWriter> w;
    w->SetInputData(img);
    w->SetCompression(false);
    // A ".mha" name writes header and data into one file, as the program's volume files are.
    w->SetFileName(QFile::encodeName(arquivo + ".mha").constData());
    w->Write();
    QFile::rename(arquivo + ".mha", arquivo);
}

} // namespace

class ServicoLocal : public JanelaInicioTeste
{
protected:
    void SetUp() override
    {
        JanelaInicioTeste::SetUp();
        CParametros* p = CParametros::getInstancia();
        pastas = std::make_unique<QTemporaryDir>();
        p->caminhoDicom = pastas->path() + "/DICOM";
        p->caminhoImagens = pastas->path() + "/Imagens";
        QDir().mkpath(p->caminhoDicom);
        QDir().mkpath(p->caminhoImagens);
        // A DICOM folder whose project folder beside it holds the volume: the service
        // serves the project folder.
        const QString dicom = pastas->path() + "/Cranium";
        QDir().mkpath(dicom);
        QDir().mkpath(dicom + "_imagens");
        gravarVolume(dicom + "_imagens/Volume.dvux", 28, 22, 18);
        CProjeto projeto;
        projeto.paciente = "HEAD SAMPLE";
        ASSERT_TRUE(CProjetoPST().salvarProjeto(dicom + "_imagens/paciente.cef", {}, {}, false, projeto));
        ASSERT_EQ(ServicoLocalRotas::pastaDoEstudo(dicom), dicom + "_imagens");
        servidor = std::make_unique<TestHttpServer>();
        b = servidor->base();
        servidor->tratador(ServicoLocalRotas::rotas(b, ServicoLocalRotas::pastaDoEstudo(dicom)));
        // The settings the service prints.
        p->gravarValor("hostDados", b, false);
        p->gravarValor("hostNuvem", b + "/nuvem", false);
        p->gravarValor("hostArmazenamento", b + "/blob", false);
    }
    void TearDown() override
    {
        servidor.reset();
        JanelaInicioTeste::TearDown();
    }

    // The remote tab with this app name, listed with the Login button, and the tile of the
    // attendance `numero` chosen with Download/Open; true when the study opened.
    bool baixarPelaAba(const QString& app, int numero)
    {
        CfrmInicio* j = inicio();
        j->ui->txtApp->setText(app);
        j->ui->txtUsuario->setText("ana@clinica");
        j->ui->txtSenha->setText("x");
        j->ui->txtNomePac->clear();
        j->ui->tabInicio->setCurrentWidget(j->ui->tab_2);
        j->ui->btnLogin->click();
        QListWidget* l = j->ui->lstWeb;
        EXPECT_EQ(l->count(), 3);
        QListWidgetItem* escolhido = nullptr;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().contains(QString::number(numero)))
                escolhido = l->item(i);
        if (!escolhido)
            return false;
        l->setCurrentItem(escolhido);
        perguntador->responder(int(QMessageBox::Yes));   // download it
        j->ui->btnBaixarAbrir->click();
        return esperar([] { return janela->controleExame != nullptr && janela->controleExame->imagem.Get() != nullptr; },
                       LIMITE_TRAVAMENTO_MS);
    }

    int dimensaoX() const
    {
        int d[3] = {0, 0, 0};
        janela->controleExame->imagem->GetDimensions(d);
        return d[0];
    }

    std::unique_ptr<QTemporaryDir> pastas;
    std::unique_ptr<TestHttpServer> servidor;
    QString b;
};

TEST_F(ServicoLocal, ACaseOfTheClinicTabDownloadsAndOpens)
{
    ASSERT_TRUE(baixarPelaAba(b, 1002)) << perguntador->textos().join(" | ").toStdString();
    const QString estudo = CParametros::getInstancia()->caminhoDicom + "/001/001002_Dicom_Imagens";
    EXPECT_EQ(QDir(janela->controleExame->pastaProjeto).canonicalPath(), QDir(estudo).canonicalPath());
    EXPECT_EQ(dimensaoX(), 28);
    // The volume was asked for under the attendance's prefix.
    EXPECT_FALSE(servidor->pedidos("/p/getfile.aspx").isEmpty());
    bool comPrefixo = false;
    for (const auto& pedido : servidor->pedidos("/p/getfile.aspx"))
        comPrefixo = comPrefixo || pedido.consulta.queryItemValue("cmp") == "@1002_Volume.dvux";
    EXPECT_TRUE(comPrefixo);
}

TEST_F(ServicoLocal, ACaseOfTheCloudTabDownloadsAndOpens)
{
    ASSERT_TRUE(baixarPelaAba("tavucloud", 1003)) << perguntador->textos().join(" | ").toStdString();
    const QString volume = CParametros::getInstancia()->caminhoDicom + "/7/001003/00/Volume.dvux";
    EXPECT_TRUE(QFile::exists(volume));
    EXPECT_EQ(QDir(janela->controleExame->pastaProjeto).canonicalPath(), QFileInfo(volume).dir().canonicalPath());
    EXPECT_EQ(dimensaoX(), 28);
    EXPECT_FALSE(perguntador->textos().join("|").contains("refused"));
}
