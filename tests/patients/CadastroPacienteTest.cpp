// The patient register never loses a patient to a save, and what is typed into the form's
// date fields is the date kept: scans whose patient IDs are not numbers saved one after the
// other, an ID filled in by the program that names another patient's record, an ID the user
// typed, and a birth date typed key by key into the blank field.
#include "JanelaPrincipalTeste.h"

#include "CPaciente.h"
#include "CPacientePST.h"
#include "CProjeto.h"
#include "CfrmPaciente.h"
#include "JanelasPacientes.h"
#include "NomeNoRegistro.h"
#include "Ui_VUXQuilm.h"
#include "support/ArquivoDicomBytes.h"
#include "ui_CfrmPaciente.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdlib>
#include <string>

class CadastroPaciente : public JanelaPrincipalTeste
{
protected:
    CParametros* p = CParametros::getInstancia();
    QString pastaPacientes;

    static void SetUpTestSuite()
    {
        JanelaPrincipalTeste::SetUpTestSuite();
        registrarJanelasPacientes();
    }
    void SetUp() override
    {
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        p->idioma = "en-GB";
        pastaPacientes = p->pastaDados + "Paciente";
        QDir(pastaPacientes).removeRecursively();
        QDir().mkpath(pastaPacientes);
        // The scanner has its settings: a save opens no scanner window.
        QDir().mkpath(p->pastaDados + "Filtros");
        QFile ini(p->pastaDados + "Filtros/unit.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        Perguntador::instalar(perguntador);
        for (CfrmPaciente* f : janela->findChildren<CfrmPaciente*>())
            delete f;
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
    }
    // A scan opened in the main window: one DICOM file of its folder with this patient.
    CControleExame* abrirScan(const QByteArray& pid, const QByteArray& nome)
    {
        CControleExame* e = abrirEstudo();
        e->projeto->aparelho = "unit";
        ArquivoDicomBytes()(0x0008, 0x0020, "DA", "20261201")(0x0010, 0x0010, "PN", nome)(0x0010, 0x0020, "LO", pid)(
            0x0010, 0x0030, "DA", "19700101")(0x0010, 0x0040, "CS", "M")
            .gravar(e->pastaExame + "/IM0001.dcm");
        return e;
    }
    // The form as the program opens it for a newly opened scan (the patient check of the
    // study, with the import of its DICOM tags).
    CfrmPaciente* formDoScan()
    {
        janela->verificarDadosPaciente();
        for (CfrmPaciente* f : janela->findChildren<CfrmPaciente*>(QStringLiteral("frmPaciente")))
            if (f->isVisible())
                return f;
        return nullptr;
    }
    QMap<QString, QByteArray> registro() const
    {
        QMap<QString, QByteArray> r;
        for (const QString& n : QDir(pastaPacientes).entryList({"*.pac"}, QDir::Files))
            r.insert(n, nomeNoRegistro(pastaPacientes + "/" + n));
        return r;
    }
};

// Three scans whose patient IDs are not numbers, each saved from its form: three records.
TEST_F(CadastroPaciente, ScansWithoutANumberEachKeepTheirOwnRecord)
{
    const QByteArray nomes[] = {"ZOLC^LUKASZ", "TERCEIRA^CARLA", "SAMPLE^HEAD"};
    const QByteArray ids[] = {"AB12", "", "0"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(nomes[i].toStdString());
        abrirScan(ids[i], nomes[i]);
        CfrmPaciente* f = formDoScan();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->form()->txtId->text(), "0");
        QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
        EXPECT_TRUE(perguntador->textos().isEmpty()) << perguntador->textos().join(" | ").toStdString();
        fecharEstudo();
    }
    const QMap<QString, QByteArray> esperado{{"1.pac", "LUKASZ ZOLC"}, {"2.pac", "CARLA TERCEIRA"}, {"3.pac", "HEAD SAMPLE"}};
    EXPECT_EQ(registro(), esperado);
    // Registries > Patient > List shows all three.
    CPacientePST lista;
    EXPECT_EQ(lista.registros.size(), 3);
}

// An ID the program took from the scan (or from the study's attendance number) that names
// another patient's record: Save asks, naming both, No by default; No writes nothing. The
// same patient's record, and an ID the user typed, are replaced without a question.
TEST_F(CadastroPaciente, AnIdFilledInByTheProgramAsksBeforeReplacingAnotherPatient)
{
    CPacientePST pst;
    CPaciente outro;
    outro.id = 12;
    outro.nome = "Maria Souza";
    ASSERT_TRUE(pst.salvarArquivo("12.pac", outro));

    struct Caso
    {
        const char* nome;
        QByteArray pid;
        int seqAtend;
        QVariant resposta;   // invalid: the asker's default
        QByteArray ficou;    // the name in 12.pac afterwards
        bool pergunta;
    } casos[] = {
        {"DICOM ID, default answer", "12", 0, QVariant(), "Maria Souza", true},
        {"attendance number, No", "XX", 12, int(QMessageBox::No), "Maria Souza", true},
        {"DICOM ID, Yes", "12", 0, int(QMessageBox::Yes), "JOAO SILVA", true},
        {"the same patient again", "12", 0, QVariant(), "JOAO SILVA", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        CControleExame* e = abrirScan(c.pid, "SILVA^JOAO");
        e->projeto->seqAtend = c.seqAtend;
        CfrmPaciente* f = formDoScan();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->form()->txtId->text(), "12");
        if (c.resposta.isValid())
            perguntador->responder(c.resposta);
        QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
        const QStringList textos = perguntador->textos();
        if (c.pergunta) {
            ASSERT_FALSE(textos.isEmpty());
            EXPECT_EQ(textos.first(), "Record 12 of the register belongs to Maria Souza.\nReplace it with JOAO SILVA?");
            EXPECT_EQ(perguntador->perguntas.first().padrao, int(QMessageBox::No));
        } else {
            EXPECT_FALSE(textos.join("|").contains("Record 12")) << textos.join(" | ").toStdString();
        }
        EXPECT_EQ(nomeNoRegistro(pastaPacientes + "/12.pac"), c.ficou);
        EXPECT_EQ(registro().size(), 1);
        delete f;
        fecharEstudo();
    }

    // An ID the user types replaces that record, as asked.
    perguntador->perguntas.clear();
    abrirScan("AB", "NUNES^PAULA");
    CfrmPaciente* f = formDoScan();
    ASSERT_NE(f, nullptr);
    QLineEdit* id = f->form()->txtId;
    id->setFocus();
    id->selectAll();
    QTest::keyClicks(id, "12");
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_FALSE(perguntador->textos().join("|").contains("Record 12"));
    EXPECT_EQ(nomeNoRegistro(pastaPacientes + "/12.pac"), "PAULA NUNES");
}

// A date typed into a blank date field, key by key in the field's own format, is the date
// kept: the birth date (d/m/y) and the attendance date, and the US forms (m/d/y); the field
// entered by a click, or by Tab or Shift+Tab from a field beside it. Shift+Tab lands on the
// field's last section (the year, or the seconds of the attendance date and time): the first
// digit must start the date at its first section all the same.
TEST_F(CadastroPaciente, ADateTypedIntoABlankFieldIsKept)
{
    struct Caso
    {
        const char* idioma;
        const char* campo;
        const char* teclas;
        QDate data;
        const char* de;   // null: a click into the field; else the field clicked before the tabs
        int tabs;         // Tab presses from there, backwards when negative
    } casos[] = {
        {"en-GB", "dateDataNasc", "15/03/1990", QDate(1990, 3, 15), nullptr, 0},
        {"en-GB", "dateDataAtend", "02/11/2026", QDate(2026, 11, 2), nullptr, 0},
        {"en-GB", "dateDataNasc", "5/3/1990", QDate(1990, 3, 5), nullptr, 0},
        {"en-us", "dateDataNasc", "03/15/1990", QDate(1990, 3, 15), nullptr, 0},
        {"en-us", "dateDataAtend", "11/02/2026", QDate(2026, 11, 2), nullptr, 0},
        {"en-GB", "dateDataNasc", "15/03/1990", QDate(1990, 3, 15), "txtNome", 1},
        {"en-GB", "dateDataNasc", "15/03/1990", QDate(1990, 3, 15), "txtIndicacao", -3},
        {"en-us", "dateDataAtend", "11/02/2026", QDate(2026, 11, 2), "txtNome", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.idioma) + " " + c.campo + " " + c.teclas + " from " + (c.de ? c.de : "a click")
                     + " " + std::to_string(c.tabs));
        p->idioma = c.idioma;
        CControleExame* e = abrirEstudo();
        e->projeto->aparelho = "unit";
        janela->findChild<QAction*>(QStringLiteral("actionNovo_Paciente"))->trigger();
        CfrmPaciente* f = nullptr;
        for (CfrmPaciente* aberta : janela->findChildren<CfrmPaciente*>(QStringLiteral("frmPaciente")))
            if (aberta->isVisible())
                f = aberta;
        ASSERT_NE(f, nullptr);
        // The form is the window the keys go to: focus moves inside it only while it is active.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::mouseClick(f->form()->btnNovo, Qt::LeftButton);
        auto* data = f->findChild<QDateTimeEdit*>(c.campo);
        ASSERT_NE(data, nullptr);
        if (!c.de) {
            // A click into the blank field (on its first section).
            QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(8, data->height() / 2));
        } else {
            auto* vizinho = f->findChild<QWidget*>(c.de);
            ASSERT_NE(vizinho, nullptr);
            QTest::mouseClick(vizinho, Qt::LeftButton);
            for (int i = 0; i < std::abs(c.tabs); ++i) {
                ASSERT_NE(QApplication::focusWidget(), nullptr);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, c.tabs < 0 ? Qt::ShiftModifier : Qt::NoModifier);
            }
        }
        ASSERT_EQ(QApplication::focusWidget(), data);
        QTest::keyClicks(data, c.teclas);
        EXPECT_EQ(data->date(), c.data) << data->text().toStdString();
        f->form()->txtNome->setText("Nome Digitado");
        QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
        const QByteArray guardada = QByteArray(c.campo) == "dateDataNasc" ? e->projeto->dataNasc : e->projeto->dataAtend;
        EXPECT_EQ(guardada, c.data.toString("dd/MM/yyyy").toLatin1());
        delete f;
        fecharEstudo();
    }
}
