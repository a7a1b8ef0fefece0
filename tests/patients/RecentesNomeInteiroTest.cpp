// The start window's recent studies name the patient as the study's plan keeps the name,
// whole, where the project record (Latin-1, like the register) holds "?" for the letters it
// cannot.
#include "JanelaInicioTeste.h"

#include "TextoCampo.h"
#include "ui_CfrmInicio.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// A plan file with the project's patient name, in the plan's XML form.
void escreverPlano(const QString& arquivo, const QString& paciente)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ArrayOfFase xmlns:xsi=\"?\" xmlns:xsd=\"?\">\n"
            "  <Fase><numero>1</numero></Fase>\n  <projeto>\n    <nome>Estudo</nome>\n    <paciente>"
            + paciente.toUtf8() + "</paciente>\n  </projeto>\n</ArrayOfFase>\n");
}

} // namespace

class RecentesNomeInteiro : public JanelaInicioTeste
{
protected:
    QTemporaryDir t;
};

TEST_F(RecentesNomeInteiro, RecentStudiesShowThePlansWholeName)
{
    const QString inteiro = QString::fromUtf8("Łukasz Zółć 山田");
    const QByteArray campo = textoParaCampo(inteiro, 50);
    ASSERT_NE(QString::fromLatin1(campo), inteiro);   // the record cannot hold it
    // A DICOM folder whose project folder holds the record and the plan.
    QDir().mkpath(t.path() + "/Estudo");
    escreverProjeto(t.path() + "/Estudo_imagens", campo, "05/03/2024", "Dr. Lima");
    escreverPlano(t.path() + "/Estudo_imagens/Paciente.plan", inteiro);
    // A study whose plan names someone else than its record: the record's name stays.
    escreverProjeto(t.path() + "/Outro", "MARIA SOUZA", "06/03/2024");
    escreverPlano(t.path() + "/Outro/Paciente.plan", QString::fromUtf8("Jürgen Groß"));
    janela->build->getRecentes()->adicionar(t.path() + "/Outro");
    janela->build->getRecentes()->adicionar(t.path() + "/Estudo");

    // The start window, as the main window's home button shows it.
    CfrmInicio* j = inicio();
    ASSERT_NE(j, nullptr);
    QListWidget* l = j->ui->lstRecentes;
    ASSERT_EQ(l->count(), 2);
    EXPECT_EQ(l->item(0)->text(), inteiro + "\r\n05/03/2024\r\nDr. Lima");
    EXPECT_EQ(l->item(1)->text(), "MARIA SOUZA\r\n06/03/2024\r\n");
}
