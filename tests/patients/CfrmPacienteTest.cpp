// The patient registry window opened through the real main window: the form it shows,
// saving into the register and into the open study (the main window's patient caption
// follows), the limits of the name and the indication, searching, deleting, the import
// from the study's DICOM tags, and what it does without an open study.
#include "JanelaPrincipalTeste.h"

#include "CPaciente.h"
#include "CPacientePST.h"
#include "CProjeto.h"
#include "CfrmPaciente.h"
#include "JanelasPacientes.h"
#include "AdaptadorExamePST.h"
#include "CBuildPST.h"
#include "CPlanejamento.h"
#include "TextoCampo.h"
#include "Ui_VUXQuilm.h"
#include "support/ArquivoDicomBytes.h"
#include "ui_CfrmPaciente.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <limits>

namespace {

// A record file written from the record's byte layout, not through the program.
void gravarPac(const QString& pasta, int id, const QByteArray& nome, int idRaca = 0)
{
    QByteArray b(CPaciente::TAMANHO, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(id) >> (8 * i)) & 0xff);
    b.replace(4, nome.size(), nome);
    const qint64 semData = std::numeric_limits<qint64>::min();
    for (int off : {56, 120})
        for (int i = 0; i < 8; ++i)
            b[off + i] = char((quint64(semData) >> (8 * i)) & 0xff);
    b[64] = 'M';
    b[128] = char(idRaca);
    QFile f(QStringLiteral("%1/%2.pac").arg(pasta).arg(id));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The zero-terminated text of a record field.
QByteArray campo(const QByteArray& registro, int offset, int largura)
{
    const QByteArray c = registro.mid(offset, largura);
    const int fim = c.indexOf('\0');
    return fim < 0 ? c : c.left(fim);
}

// The element `tag` of an XML file as written (all its lines), for a failure's message: the
// value a reader needs, not the whole file.
QString elemento(const QByteArray& xml, const char* tag)
{
    QStringList linhas;
    for (const QByteArray& linha : xml.split('\n'))
        if (linha.contains(QByteArray("<") + tag))
            linhas << QString::fromUtf8(linha.trimmed());
    return linhas.isEmpty() ? QStringLiteral("no <%1> in %2 bytes").arg(QLatin1String(tag)).arg(xml.size())
                            : linhas.join(QLatin1Char('\n'));
}
} // namespace

class RegistroPacientes : public JanelaPrincipalTeste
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
        p->idioma = "pt-BR";
        pastaPacientes = p->pastaDados + "Paciente";
        QDir(pastaPacientes).removeRecursively();
        QDir().mkpath(pastaPacientes);
    }
    void TearDown() override
    {
        Perguntador::instalar(perguntador);
        for (CfrmPaciente* f : janela->findChildren<CfrmPaciente*>())
            delete f;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmAparelho"))
                delete w;
        for (QWidget* w : janela->findChildren<QWidget*>(QStringLiteral("frmAparelho")))
            delete w;
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
    }
    // The form as the menu entry "Cadastros > Paciente" opens it.
    CfrmPaciente* abrirPeloMenu()
    {
        janela->findChild<QAction*>(QStringLiteral("actionNovo_Paciente"))->trigger();
        CfrmPaciente* f = formAberto();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // The registry window shown over the main window (one that was closed is on its way out).
    CfrmPaciente* formAberto() const
    {
        for (CfrmPaciente* f : janela->findChildren<CfrmPaciente*>(QStringLiteral("frmPaciente")))
            if (f->isVisible())
                return f;
        return nullptr;
    }
    QStringList avisos() const { return perguntador->textos(); }
    // The one registered patient picked from the List page (a double click on its row).
    static void escolherNaLista(CfrmPaciente* f)
    {
        QTableView* lista = f->form()->tableView;
        ASSERT_EQ(lista->model()->rowCount(), 1);
        f->form()->tabWidget->setCurrentWidget(f->form()->tab_listapac);
        const QPoint linha = lista->visualRect(lista->model()->index(0, 1)).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, linha);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, linha);
    }
};

TEST_F(RegistroPacientes, FormShowsItsPagesAndFields)
{
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Paciente");
    Ui::frmPaciente* ui = f->form();
    EXPECT_EQ(ui->tabWidget->tabText(0), "Cadastro");
    EXPECT_EQ(ui->tabWidget->tabText(1), "Lista");
    EXPECT_EQ(ui->cmbSexo->itemText(0), "Masculino");
    EXPECT_EQ(ui->cmbSexo->itemText(1), "Feminino");
    EXPECT_EQ(ui->label_2->text(), "Nome :");
    EXPECT_EQ(ui->btnCancelar->text(), "Fechar");
    EXPECT_EQ(ui->label_7->text(), "d/m/a");
    EXPECT_EQ(ui->txtId->text(), "0");
    EXPECT_EQ(ui->tableView->model()->headerData(1, Qt::Horizontal).toString(), "Nome");
    delete f;

    // US English: sex items, date formats and hints.
    p->idioma = "en-us";
    f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->form()->cmbSexo->itemText(0), "Male");
    EXPECT_EQ(f->form()->cmbSexo->itemText(1), "Female");
    EXPECT_EQ(f->form()->dateDataNasc->displayFormat(), "MM/dd/yyyy");
    EXPECT_EQ(f->form()->dateDataAtend->displayFormat(), "MM/dd/yyyy HH:mm:ss");
    EXPECT_EQ(f->form()->label_8->text(), "m/d/y");
    EXPECT_EQ(f->form()->btnCancelar->text(), "Close");
}

// Opened over a shown main window, the form sits in its lower right corner, clear of the
// 3-D pane in the upper left quarter, so the study's first pictures stay in view.
TEST_F(RegistroPacientes, FormOpensInTheLowerRightCornerClearOfThe3dPane)
{
    janela->setGeometry(20, 20, 1600, 1000);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    const QRect principal = janela->frameGeometry();
    const QRect form = f->frameGeometry();
    EXPECT_TRUE(principal.contains(form)) << form.x() << "," << form.y() << " " << form.width() << "x" << form.height();
    const QRect quarto3d(principal.topLeft(), principal.size() / 2);
    EXPECT_FALSE(form.intersects(quarto3d)) << form.x() << "," << form.y();
    janela->hide();
}

TEST_F(RegistroPacientes, SaveWritesTheRecordAndTheStudyAndTheCaptionFollows)
{
    CControleExame* estudo = abrirEstudo();
    estudo->projeto->paciente = "Paciente do estudo";
    estudo->projeto->aparelho = "unit";
    QDir().mkpath(p->pastaDados + "Filtros");
    QFile ini(p->pastaDados + "Filtros/unit.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();

    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->form()->btnNovo, Qt::LeftButton);   // pressed() fires on the press
    EXPECT_EQ(f->form()->txtId->text(), "1");               // an empty register starts at 1
    EXPECT_EQ(f->form()->txtNome->text(), "Paciente do estudo");
    f->form()->txtNome->setText(QString::fromUtf8("Maria Conceição"));
    f->form()->txtIndicacao->setText("Dr. Souza");
    f->form()->dateDataNasc->setDate(QDate(2000, 3, 15));
    f->form()->dateDataAtend->setDate(QDate(2010, 3, 2));
    f->form()->cmbSexo->setCurrentIndex(1);
    const QPointer<CfrmPaciente> viva(f);
    // Another name than the study's: the study changes hands only after the question, here
    // answered Yes (its default is No).
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::Yes));
    f->salvar();
    ASSERT_EQ(perguntador->textos().size(), 2) << perguntador->textos().join(" | ").toStdString();
    EXPECT_EQ(perguntador->textos()[0], QString::fromUtf8("Colocar Maria Conceição no estudo aberto de Paciente do estudo?"));
    EXPECT_EQ(perguntador->perguntas[0].padrao, int(QMessageBox::No));
    EXPECT_TRUE(perguntador->textos()[1].startsWith(QString::fromUtf8("O estudo aberto agora é de Maria Conceição")))
        << perguntador->textos()[1].toStdString();

    const QByteArray r = lerBytes(pastaPacientes + "/1.pac");
    ASSERT_EQ(r.size(), CPaciente::TAMANHO);
    EXPECT_EQ(campo(r, 4, 52), "Maria Concei\xe7\xe3o");
    EXPECT_EQ(r.at(64), 'F');
    EXPECT_EQ(campo(r, 65, 55), "Dr. Souza");
    EXPECT_EQ(estudo->projeto->paciente, "Maria Concei\xe7\xe3o");
    EXPECT_EQ(estudo->projeto->seqAtend, 1);
    EXPECT_EQ(estudo->projeto->dataNasc, "15/03/2000");
    EXPECT_EQ(estudo->projeto->dataAtend, "02/03/2010");
    EXPECT_EQ(estudo->projeto->sexo, 'F');
    EXPECT_FALSE(estudo->modificado);
    EXPECT_TRUE(QFile::exists(estudo->pastaProjeto + "/paciente.cef"));
    EXPECT_TRUE(janela->ui->lblClinica->text().contains(QString::fromUtf8("Maria Conceição")));
    EXPECT_TRUE(janela->ui->lblClinica->text().contains("10a 0m"));
    QApplication::processEvents();
    EXPECT_TRUE(!viva || !viva->isVisible());   // a successful save closes the window
}

TEST_F(RegistroPacientes, NameAndIndicationLimits)
{
    struct Caso
    {
        QString nome, indicacao;
        bool grava;
        QByteArray nomeGravado;
        const char* aviso;
    } casos[] = {
        {QString(50, 'n'), "i", true, QByteArray(49, 'n'), nullptr},   // cut to what the study holds
        {QString(51, 'n'), "i", false, {}, "Nome maior que 50 chars"},
        {"n", QString(51, 'i'), false, {}, "Indicacao maior que 50 chars"},
        {QString::fromUtf8("Łukasz Żak"), "i", true, "?ukasz Zak", nullptr},
    };
    for (const Caso& c : casos) {
        perguntador->perguntas.clear();
        QFile::remove(pastaPacientes + "/7.pac");
        CfrmPaciente* f = abrirPeloMenu();
        ASSERT_NE(f, nullptr);
        f->form()->txtId->setText("7");
        f->form()->txtNome->setText(c.nome);
        f->form()->txtIndicacao->setText(c.indicacao);
        // A name the record cannot hold whole is written only when the user agrees (the
        // question's default is No).
        perguntador->responder(int(QMessageBox::Yes));
        f->salvar();
        perguntador->esquecerRespostas();
        EXPECT_EQ(QFile::exists(pastaPacientes + "/7.pac"), c.grava) << c.nome.toStdString();
        if (c.grava)
            EXPECT_EQ(campo(lerBytes(pastaPacientes + "/7.pac"), 4, 52), c.nomeGravado);
        if (c.aviso)
            EXPECT_EQ(avisos(), QStringList{c.aviso});
        qDeleteAll(janela->findChildren<CfrmPaciente*>());
    }
}

// Names in five scripts: the study's plan (XML) keeps every character and reads it back
// whole; the fixed Latin-1 fields of the patient record and "paciente.cef" cannot, and the
// user is told which characters before anything is written.
TEST_F(RegistroPacientes, NamesOutsideLatin1StayWholeInThePlanAndTheUserIsToldAboutTheRecord)
{
    const struct
    {
        const char* escrita;
        const char* nome;
        const char* fora;       // the characters named in the question
        const char* guardado;   // what the question says the record stores
    } casos[] = {
        {"Polish", "Łukasz Żółć", "Ł Ż ł ć", "\"?ukasz Zó?c\""},
        {"Japanese", "山田 太郎", "山 田 太 郎", "\"?? ??\""},
        {"Greek", "Γιώργος Παπάς", "Γ ι ώ ρ γ ο ς Π α π ά", "\"??????? ?????\""},
        {"Cyrillic", "Иван Петров", "И в а н П е т р о", "\"???? ??????\""},
        {"Arabic", "محمد علي", "م ح د ع ل ي", "\"???? ???\""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.escrita);
        const QString nome = QString::fromUtf8(caso.nome);
        CControleExame* estudo = abrirEstudo();
        ASSERT_NE(estudo->dadosProjeto, nullptr);
        estudo->projeto->aparelho = "unit";
        QDir().mkpath(p->pastaDados + "Filtros");
        QFile ini(p->pastaDados + "Filtros/unit.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.close();

        // "No" at the question: nothing is written.
        perguntador->perguntas.clear();
        QFile::remove(pastaPacientes + "/3.pac");
        CfrmPaciente* f = abrirPeloMenu();
        ASSERT_NE(f, nullptr);
        f->form()->txtId->setText("3");
        f->form()->txtNome->setText(nome);
        perguntador->responder(int(QMessageBox::No));
        f->salvar();
        ASSERT_EQ(perguntador->perguntas.size(), 1);
        EXPECT_TRUE(perguntador->perguntas[0].texto.contains(QString::fromUtf8(caso.fora)))
            << perguntador->perguntas[0].texto.toStdString();
        const QString pergunta = perguntador->perguntas[0].texto;
        EXPECT_TRUE(pergunta.contains(QString::fromUtf8(caso.guardado))) << pergunta.toStdString();
        EXPECT_FALSE(QFile::exists(pastaPacientes + "/3.pac"));
        EXPECT_FALSE(QFile::exists(estudo->pastaProjeto + "/paciente.plan"));

        // "Yes": the record holds its field form, the plan the whole name.
        perguntador->perguntas.clear();
        perguntador->responder(int(QMessageBox::Yes));
        f->salvar();
        EXPECT_EQ(campo(lerBytes(pastaPacientes + "/3.pac"), 4, 52), textoParaCampo(nome, 52));
        // The question said what the record holds now.
        EXPECT_TRUE(pergunta.contains("\"" + QString::fromLatin1(campo(lerBytes(pastaPacientes + "/3.pac"), 4, 52)) + "\""));
        const QByteArray plano = lerBytes(estudo->pastaProjeto + "/paciente.plan");
        EXPECT_TRUE(plano.contains(("<paciente>" + nome + "</paciente>").toUtf8())) << elemento(plano, "paciente>").toStdString();
        EXPECT_EQ(estudo->projeto->nomePaciente(), nome);
        EXPECT_TRUE(janela->ui->lblClinica->text().contains(nome)) << janela->ui->lblClinica->text().toStdString();

        // Read back: the plan gives the whole name again.
        CProjeto lido;
        lido.ler(estudo->projeto->gravar());
        EXPECT_EQ(lido.nomePaciente(), QString::fromLatin1(textoParaCampo(nome, 50)));
        *estudo->projeto = lido;
        EXPECT_TRUE(estudo->dadosProjeto->getPlanejamento()->lerXml(estudo->pastaProjeto + "/paciente.plan",
                                                                    estudo->adaptadorPST())
                        .isEmpty());
        EXPECT_EQ(estudo->projeto->nomePaciente(), nome);
        qDeleteAll(janela->findChildren<CfrmPaciente*>());
        fecharEstudo();
    }
}

TEST_F(RegistroPacientes, SearchSelectOverwriteAndDelete)
{
    gravarPac(pastaPacientes, 12, "Ana Silva");
    gravarPac(pastaPacientes, 3, "SILVANA Costa");
    gravarPac(pastaPacientes, 120, "Bruno Lima");
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    auto ids = [f] {
        QStringList r;
        for (int i = 0; i < f->form()->tableView->model()->rowCount(); ++i)
            r << f->form()->tableView->model()->index(i, 0).data().toString();
        r.sort();
        return r;
    };
    EXPECT_EQ(ids(), (QStringList{"12", "120", "3"}));
    f->form()->txtBusca->setText("12");
    QTest::keyClick(f->form()->txtBusca, Qt::Key_Return);
    EXPECT_EQ(ids(), QStringList{"12"});
    f->form()->txtBusca->setText("silva");
    f->Buscar();
    EXPECT_EQ(ids(), (QStringList{"12", "3"}));

    // A double click makes the row's patient current and shows the record page.
    f->form()->tabWidget->setCurrentIndex(1);
    QAbstractItemModel* m = f->form()->tableView->model();
    int linha12 = m->index(0, 0).data().toInt() == 12 ? 0 : 1;
    f->seleciona(m->index(linha12, 1));
    EXPECT_EQ(f->form()->txtNome->text(), "Ana Silva");
    EXPECT_EQ(f->form()->tabWidget->currentWidget(), f->form()->tabCadastro);

    // Saving under an existing id replaces that patient's file (no study open: only the register).
    f->form()->txtId->setText("3");
    f->form()->txtNome->setText("Outra Pessoa");
    f->salvar();
    EXPECT_EQ(campo(lerBytes(pastaPacientes + "/3.pac"), 4, 52), "Outra Pessoa");
    EXPECT_EQ(QDir(pastaPacientes).entryList(QDir::Files).size(), 3);

    f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    // No current row (a right click beside the rows): nothing is deleted.
    f->form()->tableView->setCurrentIndex(QModelIndex());
    f->excluirRegistro();
    EXPECT_EQ(QDir(pastaPacientes).entryList(QDir::Files).size(), 3);
    m = f->form()->tableView->model();
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, 0).data().toInt() == 120)
            f->form()->tableView->setCurrentIndex(m->index(i, 0));
    f->excluirRegistro();
    EXPECT_FALSE(QFile::exists(pastaPacientes + "/120.pac"));
    EXPECT_EQ(f->form()->tableView->model()->rowCount(), 2);
}

TEST_F(RegistroPacientes, AgeLabel)
{
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    struct
    {
        QDate nasc, atend;
        const char* idade;
    } casos[] = {{QDate(2000, 3, 1), QDate(2010, 3, 20), "10a 0m"},
                 {QDate(1985, 11, 2), QDate(2021, 3, 1), "35a 4m"},
                 {QDate(2010, 1, 1), QDate(2010, 12, 1), ""},
                 {QDate(), QDate(2010, 1, 1), ""}};
    for (const auto& c : casos) {
        CPaciente r;
        r.dataNasc = c.nasc;
        r.dataAtend = c.atend;
        f->form()->lblIdade->setText("x");
        f->mostrarRegistro(r);
        EXPECT_EQ(f->form()->lblIdade->text(), c.idade);
    }
}

// A record without dates shows blank date fields (never the dates of the record shown
// before it) and is saved without dates.
// With a study open that has its dates, the study keeps them: a record's empty date never
// replaces the study's.
TEST_F(RegistroPacientes, RecordWithoutDatesKeepsNone)
{
    CControleExame* estudo = abrirEstudo();
    estudo->projeto->aparelho = "unit";
    QDir().mkpath(p->pastaDados + "Filtros");
    QFile ini(p->pastaDados + "Filtros/unit.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    estudo->projeto->paciente = "Sem Datas";
    estudo->projeto->dataNasc = "03/04/1990";
    estudo->projeto->dataAtend = "01/02/2021";
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    CPaciente comDatas;
    comDatas.dataNasc = QDate(1970, 5, 6);
    comDatas.dataAtend = QDate(2020, 1, 2);
    f->mostrarRegistro(comDatas);
    EXPECT_EQ(f->form()->dateDataNasc->text(), "06/05/1970");
    QTest::mouseClick(f->form()->btnNovo, Qt::LeftButton);
    EXPECT_EQ(f->form()->txtNome->text(), "Sem Datas");
    EXPECT_EQ(f->form()->dateDataNasc->text().trimmed(), "");
    EXPECT_EQ(f->form()->dateDataAtend->text().trimmed(), "");
    perguntador->perguntas.clear();
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join(" | ").toStdString();   // the study's own patient
    const QByteArray r = lerBytes(pastaPacientes + "/1.pac");
    ASSERT_EQ(r.size(), CPaciente::TAMANHO);
    CPaciente lido;
    lido.ler(r);
    EXPECT_FALSE(lido.dataNasc.isValid());
    EXPECT_FALSE(lido.dataAtend.isValid());
    // The study, as saved, keeps its dates.
    EXPECT_EQ(estudo->projeto->seqAtend, 1);
    EXPECT_EQ(estudo->projeto->dataNasc, "03/04/1990");
    EXPECT_EQ(estudo->projeto->dataAtend, "01/02/2021");
    const QByteArray salvo = lerBytes(estudo->pastaProjeto + "/projeto.json");
    EXPECT_TRUE(salvo.contains("03/04/1990")) << salvo.left(400).toStdString();
    EXPECT_TRUE(salvo.contains("01/02/2021"));
}

TEST_F(RegistroPacientes, WithoutAStudyTheStudyStepsDoNothing)
{
    gravarPac(pastaPacientes, 4, "Ja Existe");
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    f->novo();
    EXPECT_EQ(f->form()->txtId->text(), "5");
    EXPECT_EQ(f->form()->txtNome->text(), "");
    f->form()->txtNome->setText("Sem Estudo");
    f->importarDicom();   // nothing to import from
    EXPECT_EQ(f->form()->txtNome->text(), "Sem Estudo");
    f->salvar();
    EXPECT_EQ(campo(lerBytes(pastaPacientes + "/5.pac"), 4, 52), "Sem Estudo");
}

// The case manager's last case fills name and indication; nothing is saved.
TEST_F(RegistroPacientes, ImportFromTheLastCase)
{
    janela->nomePaciente = "Caso Remoto";
    janela->indicacao = "Dra. Lima";
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->form()->btnFromMolarix, Qt::LeftButton);
    EXPECT_EQ(f->form()->txtNome->text(), "Caso Remoto");
    EXPECT_EQ(f->form()->txtIndicacao->text(), "Dra. Lima");
    EXPECT_TRUE(QDir(pastaPacientes).entryList(QDir::Files).isEmpty());
    janela->nomePaciente.clear();
    janela->indicacao.clear();
}

// A question shown while saving (the study is read-only) during which the window goes away:
// the save does not touch it afterwards.
TEST_F(RegistroPacientes, WindowClosedDuringTheSaveQuestionIsNotTouched)
{
    class Fechador : public FakePerguntador
    {
    public:
        QPointer<QWidget> alvo;
        QMessageBox::StandardButton mensagem(QMessageBox::Icon i, QWidget* pai, const QString& t, const QString& x,
                                             QMessageBox::StandardButtons b, QMessageBox::StandardButton d) override
        {
            delete alvo.data();
            return FakePerguntador::mensagem(i, pai, t, x, b, d);
        }
    };
    CControleExame* estudo = abrirEstudo();
    estudo->somenteLeitura = true;
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    f->form()->txtId->setText("9");
    f->form()->txtNome->setText("Nome");
    Fechador fechador;
    fechador.alvo = f;
    QMetaObject::invokeMethod(f, "salvar");
    EXPECT_TRUE(fechador.alvo.isNull());
    EXPECT_TRUE(QFile::exists(pastaPacientes + "/9.pac"));
}

// The import from the open study: its DICOM tags, its project record and its summary.
class ImportacaoDicom : public RegistroPacientes
{
protected:
    CControleExame* estudoComDicom(const QByteArray& pid, const QByteArray& medico)
    {
        CControleExame* e = abrirEstudo();
        const QString pasta = e->pastaExame;
        // A stray file first, then the slice: files without extension, read through "*".
        QFile lixo(pasta + "/000README");
        lixo.open(QIODevice::WriteOnly);
        lixo.write("not DICOM");
        lixo.close();
        ArquivoDicomBytes()(0x0008, 0x0020, "DA", "20230405")(0x0008, 0x0080, "LO", "Clinica Boa Vista")(
            0x0008, 0x0090, "PN", medico)(0x0010, 0x0010, "PN", "SILVA^JOAO")(0x0010, 0x0020, "LO", pid)(
            0x0010, 0x0030, "DA", "19800131")(0x0010, 0x0040, "CS", "F")
            .gravar(pasta + "/IM0001");
        return e;
    }
};

TEST_F(ImportacaoDicom, TagsAndProjectRecordMakeTheRecord)
{
    struct Caso
    {
        QByteArray pid;
        int seqAtend;
        QByteArray dataNascProjeto;
        int id;
        QDate nasc;
    } casos[] = {
        {"88", 0, "", 88, QDate(1980, 1, 31)},
        {"AB12", 0, "", 0, QDate(1980, 1, 31)},
        {"88", 57, "01/02/1990", 57, QDate(1990, 2, 1)},
        {"88", 0, "1/2/90", 88, QDate(1980, 1, 31)},   // only a full date counts
    };
    for (const Caso& c : casos) {
        CControleExame* e = estudoComDicom(c.pid, "-^-");
        e->projeto->seqAtend = c.seqAtend;
        e->projeto->dataNasc = c.dataNascProjeto;
        // The patient check of an opened study asks for the form with the import.
        janela->verificarDadosPaciente();
        CfrmPaciente* f = formAberto();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->form()->txtNome->text(), "JOAO SILVA");
        EXPECT_EQ(f->registroAtual.id, c.id) << c.pid.toStdString();
        EXPECT_EQ(f->registroAtual.dataNasc, c.nasc) << c.dataNascProjeto.toStdString();
        EXPECT_EQ(f->registroAtual.dataAtend, QDate(2023, 4, 5));
        EXPECT_EQ(f->registroAtual.sexo, 'F');
        // "-^-" as the referring physician gives the institution.
        EXPECT_EQ(f->form()->txtIndicacao->text(), "Clinica Boa Vista");
        delete f;
        fecharEstudo();
    }
}

// A freshly opened scan (its plan holds no dates yet; the form shows the scan's study date)
// put on a registered patient whose record holds no dates: List, the patient's row, Save,
// Yes. The scan's dates stay in the form, in the study and in "paciente.plan", and the age
// shows.
TEST_F(ImportacaoDicom, ARegisteredPatientPutOnANewScanKeepsTheStudyDate)
{
    CControleExame* e = estudoComDicom("88", "DR LIMA");
    e->projeto->setPaciente("SILVA^JOAO");   // the scan's name, as an opening leaves it
    e->projeto->aparelho = "unit";
    QDir().mkpath(p->pastaDados + "Filtros");
    QFile ini(p->pastaDados + "Filtros/unit.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    gravarPac(pastaPacientes, 7, "Maria Teste");
    janela->verificarDadosPaciente();
    CfrmPaciente* f = formAberto();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->form()->dateDataAtend->date(), QDate(2023, 4, 5));
    escolherNaLista(f);
    ASSERT_EQ(f->form()->txtNome->text(), "Maria Teste");
    EXPECT_EQ(f->form()->dateDataAtend->date(), QDate(2023, 4, 5));
    EXPECT_EQ(f->form()->dateDataNasc->date(), QDate(1980, 1, 31));
    EXPECT_EQ(f->form()->lblIdade->text(), "43a 3m");
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::Yes));
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(avisos().value(0), "Colocar Maria Teste no estudo aberto de SILVA^JOAO?") << avisos().join(" | ").toStdString();
    EXPECT_EQ(e->projeto->seqAtend, 7);
    EXPECT_EQ(e->projeto->dataAtend, "05/04/2023");
    EXPECT_EQ(e->projeto->dataNasc, "31/01/1980");
    const QByteArray plano = lerBytes(e->pastaProjeto + "/paciente.plan");
    EXPECT_TRUE(plano.contains("<dataAtend>05/04/2023</dataAtend>")) << elemento(plano, "dataAtend>").toStdString();
    CPaciente gravado;
    gravado.ler(lerBytes(pastaPacientes + "/7.pac"));
    EXPECT_EQ(gravado.dataAtend, QDate(2023, 4, 5));
    // Another record without dates, picked after one with dates, shows the scan's dates
    // again, not the other record's.
    CPaciente comDatas;
    comDatas.dataNasc = QDate(1970, 5, 6);
    comDatas.dataAtend = QDate(2020, 1, 2);
    f = abrirPacienteRegistro(janela, true);
    f->mostrarRegistro(comDatas);
    f->mostrarRegistro(CPaciente());
    EXPECT_EQ(f->form()->dateDataAtend->date(), QDate(2023, 4, 5));
    EXPECT_EQ(f->form()->dateDataNasc->date(), QDate(1980, 1, 31));
}

// The form stays open while another study, never imported, becomes the open one: New shows
// no date of the scan imported before, and a registered patient without dates picked and
// saved there takes none of them, in the form, the study or the register.
TEST_F(ImportacaoDicom, AnotherStudyUnderTheOpenFormTakesNoDateOfTheScanImportedBefore)
{
    gravarPac(pastaPacientes, 7, "Maria Teste");
    QDir().mkpath(p->pastaDados + "Filtros");
    QFile ini(p->pastaDados + "Filtros/unit.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    estudoComDicom("88", "DR LIMA");
    janela->verificarDadosPaciente();
    CfrmPaciente* f = formAberto();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->form()->dateDataAtend->date(), QDate(2023, 4, 5));

    CControleExame* b = abrirEstudo();
    b->projeto->setPaciente("SOUZA^ANA");
    b->projeto->aparelho = "unit";
    ASSERT_EQ(formAberto(), f);
    const QDate semData = f->form()->dateDataAtend->minimumDate();
    QTest::mouseClick(f->form()->btnNovo, Qt::LeftButton);
    EXPECT_EQ(f->form()->dateDataAtend->date(), semData);
    EXPECT_EQ(f->form()->dateDataNasc->date(), semData);

    escolherNaLista(f);
    ASSERT_EQ(f->form()->txtNome->text(), "Maria Teste");
    EXPECT_EQ(f->form()->dateDataAtend->date(), semData);
    EXPECT_EQ(f->form()->dateDataNasc->date(), semData);
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::Yes));
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(avisos().value(0), "Colocar Maria Teste no estudo aberto de SOUZA^ANA?") << avisos().join(" | ").toStdString();
    EXPECT_EQ(b->projeto->seqAtend, 7);
    EXPECT_EQ(b->projeto->dataAtend, "");
    EXPECT_EQ(b->projeto->dataNasc, "");
    CPaciente gravado;
    gravado.ler(lerBytes(pastaPacientes + "/7.pac"));
    EXPECT_FALSE(gravado.dataAtend.isValid());
    EXPECT_FALSE(gravado.dataNasc.isValid());
}

TEST_F(ImportacaoDicom, LongTextsAreCutAndTheStartTableKeepsTheName)
{
    const QByteArray longo = QByteArray("DR ") + QByteArray(61, 'X');
    CControleExame* e = estudoComDicom("5", longo);
    CfrmPaciente* f = abrirPacienteRegistro(janela, true);
    EXPECT_EQ(f->form()->txtIndicacao->text().size(), 49);   // what the study's record holds

    // The start window's table reads one file as stored, to the record's widths.
    CPaciente r;
    ASSERT_TRUE(CfrmPaciente::lerPacienteDicom(e->pastaExame + "/IM0001", &r));
    EXPECT_EQ(r.nome, "SILVA^JOAO");
    EXPECT_EQ(r.id, 5);
    EXPECT_EQ(r.indicacao, longo.left(54));
    EXPECT_EQ(r.dataAtend, QDate(2023, 4, 5));
    CPaciente intacto;
    intacto.id = 77;
    EXPECT_FALSE(CfrmPaciente::lerPacienteDicom(e->pastaExame + "/000README", &intacto));
    EXPECT_EQ(intacto.id, 77);
}

TEST(NomeDePessoa, GivenNameBeforeFamilyName)
{
    EXPECT_EQ(CfrmPaciente::nomeDePessoa("SILVA^JOAO"), "JOAO SILVA");
    EXPECT_EQ(CfrmPaciente::nomeDePessoa("SILVA^JOAO^M"), "JOAO SILVA");
    EXPECT_EQ(CfrmPaciente::nomeDePessoa("SILVA"), "SILVA");
    EXPECT_EQ(CfrmPaciente::nomeDePessoa("SILVA^"), "SILVA");
    EXPECT_EQ(CfrmPaciente::nomeDePessoa(QString::fromLatin1("Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B")),
              "Tarou Yamada");
}

// "New" on a study that belongs to someone else: the study changes hands only on Yes, and
// the user is told when it does; No keeps the study as it was (the record is saved).
TEST_F(RegistroPacientes, OutroPacienteSoTomaOEstudoQuandoOUsuarioAceita)
{
    CControleExame* estudo = abrirEstudo();
    estudo->projeto->paciente = "JOAO SILVA";
    estudo->projeto->seqAtend = 4;
    estudo->projeto->dataAtend = "01/02/2021";
    struct Caso
    {
        QMessageBox::StandardButton resposta;
        QByteArray dono;
        int numero;
    } casos[] = {{QMessageBox::No, "JOAO SILVA", 4}, {QMessageBox::Yes, "MARIA TESTE", 5}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.resposta == QMessageBox::Yes ? "Sim" : "Nao");
        perguntador->perguntas.clear();
        CfrmPaciente* f = abrirPeloMenu();
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->form()->btnNovo, Qt::LeftButton);
        EXPECT_EQ(f->form()->txtNome->text(), "JOAO SILVA");   // pre-filled with the study's name
        f->form()->txtId->setText("5");
        f->form()->txtNome->setText("MARIA TESTE");
        f->form()->dateDataAtend->setDate(QDate(2026, 12, 15));
        perguntador->responder(caso.resposta);
        QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
        ASSERT_FALSE(avisos().isEmpty());
        EXPECT_EQ(avisos().first(), "Colocar MARIA TESTE no estudo aberto de JOAO SILVA?");
        EXPECT_EQ(estudo->projeto->paciente, caso.dono);
        EXPECT_EQ(estudo->projeto->seqAtend, caso.numero);
        EXPECT_EQ(campo(lerBytes(pastaPacientes + "/5.pac"), 4, 52), "MARIA TESTE");   // saved either way
        if (caso.resposta == QMessageBox::Yes) {
            EXPECT_TRUE(avisos().contains("O estudo aberto agora é de MARIA TESTE (antes: JOAO SILVA)."));
            EXPECT_TRUE(QFile::exists(estudo->pastaProjeto + "/paciente.cef"));
        } else {
            EXPECT_EQ(avisos().size(), 1);
            EXPECT_FALSE(QFile::exists(estudo->pastaProjeto + "/paciente.cef"));
        }
        delete formAberto();
    }
    // The study's own patient saved again is no question.
    perguntador->perguntas.clear();
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    f->form()->txtId->setText("5");
    f->form()->txtNome->setText("Maria Teste");
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_FALSE(avisos().join("|").contains("Colocar"));
    delete formAberto();
    // Nor is the DICOM form of the same name ("FAMILY^GIVEN").
    estudo->projeto->setPaciente("TESTE^MARIA");
    perguntador->perguntas.clear();
    f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    f->form()->txtId->setText("5");
    f->form()->txtNome->setText("Maria Teste");
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_FALSE(avisos().join("|").contains("Colocar"));
}

// Today picked in the calendar of a blank study date is kept when the field is left, so
// the study has its date and the form does not come back with the DICOM name.
TEST_F(RegistroPacientes, HojeEscolhidoNoCalendarioFica)
{
    CControleExame* estudo = abrirEstudo();
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    f->show();
    QDateTimeEdit* data = f->form()->dateDataAtend;
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(10, data->height() / 2));
    const QDate hoje = data->date();
    EXPECT_GT(hoje, QDate(1800, 1, 1));   // today offered, provisionally
    // The day clicked in the calendar popup: the one it offers.
    ASSERT_NE(data->calendarWidget(), nullptr);
    emit data->calendarWidget()->clicked(hoje);
    f->form()->txtNome->setFocus();
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(data, &saida);
    EXPECT_EQ(data->date(), hoje);
    f->form()->txtId->setText("3");
    f->form()->txtNome->setText("Nome Digitado");
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(estudo->projeto->dataAtend, hoje.toString("dd/MM/yyyy").toLatin1());
    EXPECT_EQ(estudo->projeto->paciente, "Nome Digitado");
}

// File > Print... on a study whose plan holds a name the Latin-1 record cannot: the patient
// form it opens shows the whole name, its Save takes the record's "?" form for the same
// person (no change-of-owner question) and leaves the whole name in the plan, and the
// report data of the next Print... carry the whole name as character references.
TEST_F(RegistroPacientes, PrintKeepsANameOutsideLatin1Whole)
{
    const QString nome = QString::fromUtf8("Łukasz Zółć 山田 Γιώργος محمد");
    CControleExame* estudo = abrirEstudo();
    estudo->projeto->aparelho = "unit";
    QDir().mkpath(p->pastaDados + "Filtros");
    QFile ini(p->pastaDados + "Filtros/unit.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    estudo->projeto->setPaciente(nome);
    estudo->projeto->seqAtend = 8;
    // The patient registered before, in the record's form; the study without its date, so
    // Print... asks for the patient's data first.
    gravarPac(pastaPacientes, 8, textoParaCampo(nome, 52));
    QAction* imprimir = janela->findChild<QAction*>(QStringLiteral("actionImprimir"));
    ASSERT_NE(imprimir, nullptr);
    const QString programaAntes = VUXQuilm::programaRelatorio();
    VUXQuilm::programaRelatorio() = QStandardPaths::findExecutable("true");
    imprimir->trigger();
    CfrmPaciente* f = formAberto();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->form()->txtNome->text(), nome);
    f->form()->dateDataAtend->setDate(QDate(2026, 12, 15));
    perguntador->perguntas.clear();
    // The user goes on past the warning that the record keeps those letters as "?" (the
    // box's default is No).
    perguntador->responder(QMessageBox::Yes);
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_FALSE(avisos().join("|").contains("Colocar")) << avisos().join("|").toStdString();
    EXPECT_EQ(estudo->projeto->nomePaciente(), nome);
    EXPECT_TRUE(lerBytes(estudo->pastaProjeto + "/paciente.plan").contains(("<paciente>" + nome + "</paciente>").toUtf8()));
    EXPECT_TRUE(lerBytes(estudo->pastaProjeto + "/projeto.json").contains(nome.toUtf8()));

    // The record's "?" form typed over the name (as a form filled from the record shows
    // it) names the same person and leaves the whole name in place.
    f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    f->form()->txtId->setText("8");
    f->form()->txtNome->setText(QString::fromLatin1(textoParaCampo(nome, 50)));
    perguntador->perguntas.clear();
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_FALSE(avisos().join("|").contains("Colocar")) << avisos().join("|").toStdString();
    EXPECT_EQ(estudo->projeto->nomePaciente(), nome);

    imprimir->trigger();
    VUXQuilm::programaRelatorio() = programaAntes;
    EXPECT_EQ(formAberto(), nullptr);   // the data are complete: no form this time
    const QByteArray paci = lerBytes(estudo->pastaProjeto + "/paci.xml");
    EXPECT_TRUE(paci.contains("<valor>\r\n&#321;ukasz Z&#243;&#322;&#263; &#23665;&#30000; "
                              "&#915;&#953;&#974;&#961;&#947;&#959;&#962; &#1605;&#1581;&#1605;&#1583;\r\n</valor>"))
        << paci.toStdString();
}

// A registered patient without dates put on a study that has them: the study keeps its
// dates (an empty field of the record never replaces a filled field of the study), so
// Print... goes on without asking for them again.
TEST_F(RegistroPacientes, PuttingARegisteredPatientOnTheStudyKeepsItsDates)
{
    CControleExame* estudo = abrirEstudo();
    estudo->projeto->aparelho = "unit";
    QDir().mkpath(p->pastaDados + "Filtros");
    QFile ini(p->pastaDados + "Filtros/unit.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    estudo->projeto->setPaciente("SAMPLE^HEAD");
    estudo->projeto->dataAtend = "01/02/2021";
    estudo->projeto->dataNasc = "03/04/1990";
    estudo->projeto->indicacao = "Dr Lima";
    gravarPac(pastaPacientes, 7, "Maria Teste");
    CfrmPaciente* f = abrirPeloMenu();
    ASSERT_NE(f, nullptr);
    escolherNaLista(f);
    ASSERT_EQ(f->form()->txtNome->text(), "Maria Teste");
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::Yes));
    QTest::mouseClick(f->form()->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(avisos().value(0), "Colocar Maria Teste no estudo aberto de SAMPLE^HEAD?");
    EXPECT_EQ(estudo->projeto->paciente, "Maria Teste");
    EXPECT_EQ(estudo->projeto->seqAtend, 7);
    EXPECT_EQ(estudo->projeto->dataAtend, "01/02/2021");
    EXPECT_EQ(estudo->projeto->dataNasc, "03/04/1990");
    EXPECT_EQ(estudo->projeto->indicacao, "Dr Lima");
    EXPECT_TRUE(lerBytes(estudo->pastaProjeto + "/projeto.json").contains("01/02/2021"));
    EXPECT_TRUE(janela->verificarDadosPaciente());
    EXPECT_EQ(formAberto(), nullptr);
}
