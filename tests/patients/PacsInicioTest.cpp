// The start window's PACS tab against DCMTK's dcmqrscp on loopback: the query fills the
// patient list, a double click retrieves into the patient's own folder and opens it, and two
// patients of one name (told apart by Patient ID) go to two folders.
#include "JanelaInicioTeste.h"

#include "SerieDicomTeste.h"
#include "support/ServidorPacsTeste.h"
#include "ui_CfrmInicio.h"

#include <QListWidget>

namespace {
// With TAVUKO_SHOTS set, the window's picture is kept in that folder for a look.
void guardarFigura(QWidget* w, const char* nome)
{
    const QString pasta = QString::fromLocal8Bit(qgetenv("TAVUKO_SHOTS"));
    if (!pasta.isEmpty())
        w->grab().save(pasta + "/" + nome + ".png");
}
} // namespace

class PacsInicio : public JanelaInicioTeste
{
protected:
    void SetUp() override
    {
        JanelaInicioTeste::SetUp();
        if (!ServidorPacsTeste::disponivel())
            GTEST_SKIP() << "dcmqrscp or storescu is not installed";
        portaLocal = ServidorPacsTeste::portaLivre();
        servidor = std::make_unique<ServidorPacsTeste>(pasta.path(), "VEZIZ", portaLocal);
        ASSERT_TRUE(servidor->iniciar()) << servidor->erro.toStdString();
        struct Paciente
        {
            const char* nome;
            const char* id;
            int fatias;
        };
        for (const Paciente& p : {Paciente{"SILVA^ANA", "111", 3}, Paciente{"SILVA^ANA", "222", 2},
                                  Paciente{"COSTA^RUI", "333", 2}}) {
            SerieDicomTeste s;
            s.paciente = p.nome;
            s.idPaciente = p.id;
            s.fatias = p.fatias;
            ASSERT_TRUE(servidor->armazenar(s.escrever(pasta.path() + "/fonte" + p.id))) << servidor->erro.toStdString();
        }
    }

    // The start window on its PACS tab with the fields pointing at the test server.
    CfrmInicio* abaPacs()
    {
        CfrmInicio* j = inicio();
        ui = j->ui;
        ui->tabInicio->setCurrentWidget(ui->tab_3);
        ui->txtServidorPacs->setText("127.0.0.1");
        ui->txtPortaPacs->setText(QString::number(servidor->porta));
        ui->txtAETitle->setText("VEZIZ");
        ui->txtCallAPP->setText(servidor->aeTitle);
        ui->txtPortaSCP->setText(QString::number(portaLocal));
        return j;
    }
    QListWidgetItem* item(const QString& id)
    {
        for (int i = 0; i < ui->lvwPacientesPacs->count(); ++i)
            if (ui->lvwPacientesPacs->item(i)->data(Qt::StatusTipRole).toString() == id)
                return ui->lvwPacientesPacs->item(i);
        return nullptr;
    }

    QTemporaryDir pasta;
    int portaLocal = 0;
    std::unique_ptr<ServidorPacsTeste> servidor;
    Ui_frmInicio* ui = nullptr;
};

TEST_F(PacsInicio, ConsultaPreencheAListaERecuperaCadaPacienteEmSuaPasta)
{
    CfrmInicio* j = abaPacs();
    ui->txtNomePacPacs->setText("SILVA*");
    ui->btnQuery->click();
    ASSERT_EQ(ui->lvwPacientesPacs->count(), 2) << perguntador->textos().join("|").toStdString();
    ASSERT_NE(item("111"), nullptr);
    ASSERT_NE(item("222"), nullptr);
    EXPECT_EQ(item("111")->data(CfrmInicio::PAPEL_NOME_PACS).toString(), "SILVA^ANA");
    // A click lists the patient's studies.
    item("222")->setSelected(true);
    j->lvwPacientesPacs_Click(item("222"));
    EXPECT_EQ(ui->lvwStudies->count(), 1);
    guardarFigura(j, "pacs-lista");

    // The first patient's images go to its own folder, which the main window opens.
    const QString base = CParametros::getInstancia()->pastaBase + "/DICOM/";
    j->lvwStudies_DblClick(item("111"));
    const QString pasta111 = CfrmInicio::pastaRecuperacaoPaciente(base, "SILVA^ANA", "111");
    EXPECT_EQ(pasta111, base + "SILVA_ANA_111DICOM");
    EXPECT_EQ(QDir(pasta111).entryList(QDir::Files).size(), 3) << perguntador->textos().join("|").toStdString();
    EXPECT_FALSE(j->isVisible());
    ASSERT_NE(janela->controleExame, nullptr);
    EXPECT_EQ(janela->controleExame->pastaExame, pasta111);

    // The second one, of the same name, to another folder with its own images only: picked
    // in the list and retrieved with the Retrieve button.
    j = abaPacs();
    ui->txtNomePacPacs->setText("SILVA^ANA");
    ui->btnQuery->click();
    ASSERT_NE(item("222"), nullptr);
    ui->lvwPacientesPacs->setCurrentItem(item("222"));
    ASSERT_TRUE(ui->btnBaixarPacs->isEnabled());
    ui->btnBaixarPacs->click();
    const QString pasta222 = CfrmInicio::pastaRecuperacaoPaciente(base, "SILVA^ANA", "222");
    EXPECT_EQ(QDir(pasta222).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(pasta111).entryList(QDir::Files).size(), 3);
}

TEST_F(PacsInicio, PacsForaDoArAvisaENaoAbreNada)
{
    CfrmInicio* j = abaPacs();
    ui->txtPortaPacs->setText(QString::number(ServidorPacsTeste::portaLivre()));
    ui->txtNomePacPacs->setText("*");
    ui->btnQuery->click();
    EXPECT_EQ(ui->lvwPacientesPacs->count(), 0);
    ASSERT_FALSE(perguntador->textos().isEmpty());
    EXPECT_TRUE(perguntador->textos().last().startsWith("A consulta ao PACS falhou")) << perguntador->textos().last().toStdString();

    // Retrieve with nothing to retrieve says what to do first.
    ui->btnBaixarPacs->click();
    EXPECT_TRUE(perguntador->textos().last().contains("selecione um paciente")) << perguntador->textos().last().toStdString();
    EXPECT_TRUE(j->isVisible());

    // A retrieve that receives nothing leaves the start window open with the reason.
    auto* avulso = new QListWidgetItem("NINGUEM^AQUI", ui->lvwPacientesPacs);
    j->lvwStudies_DblClick(avulso);
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(perguntador->textos().last().startsWith("A recuperação do PACS falhou")) << perguntador->textos().last().toStdString();
}
