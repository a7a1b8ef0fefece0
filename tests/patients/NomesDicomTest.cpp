// Patient names of scans opened as the user opens them (File > Open DICOM): a name in the
// character set its file declares (UTF-8, ISO 2022 Japanese, Latin-1) shows as written in the
// slice caption, the patient bar and the patient form (Update patient data), and comes back
// byte for byte, under the source's character set, from Save As > DICOM Multi Files (read
// back with DCMTK). A 300-character name keeps the main window within the screen and the
// register's record keeps the family name.
#include "JanelaPrincipalTeste.h"

#include "CCabecalhoDicom.h"
#include "CCorte2d.h"
#include "CFormBuilder.h"
#include "CPaciente.h"
#include "CProjeto.h"
#include "CfrmPaciente.h"
#include "JanelasPacientes.h"
#include "NomeNoRegistro.h"
#include "SerieDicomTeste.h"
#include "Ui_VUXQuilm.h"
#include "ui_CfrmPaciente.h"
#include "mainwindow/TextosDesenhados.h"
#include "support/QuandoModal.h"
#include "views/CVUXDesenhos.h"

#include <vtkImageData.h>

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextCodec>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkRenderWindow.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <functional>

namespace {

// The patient name of a DICOM file as DCMTK reads it: the bytes, the declared set and the
// name converted to UTF-8 by that set.
struct NomeLido
{
    bool lido = false;
    QByteArray bytes, conjunto;
    QString texto;
};

NomeLido lerComDcmtk(const QString& arquivo)
{
    NomeLido r;
    DcmFileFormat ff;
    if (ff.loadFile(QFile::encodeName(arquivo).constData()).bad())
        return r;
    DcmDataset* ds = ff.getDataset();
    OFString nome, conjunto;
    r.lido = ds->findAndGetOFStringArray(DCM_PatientName, nome).good();
    ds->findAndGetOFStringArray(DCM_SpecificCharacterSet, conjunto);
    r.bytes = QByteArray(nome.c_str(), int(nome.length()));
    r.conjunto = QByteArray(conjunto.c_str(), int(conjunto.length()));
    OFString utf8;
    if (ds->convertToUTF8().good() && ds->findAndGetOFStringArray(DCM_PatientName, utf8).good())
        r.texto = QString::fromUtf8(utf8.c_str(), int(utf8.length()));
    // DCMTK on the C library's iconv has no JIS X 0208: the Japanese escapes are ISO-2022-JP's.
    else if (r.conjunto.contains("2022 IR 87"))
        if (QTextCodec* jis = QTextCodec::codecForName("ISO-2022-JP"))
            r.texto = jis->toUnicode(r.bytes);
    return r;
}

} // namespace

class NomesDicom : public JanelaPrincipalTeste
{
protected:
    CParametros* p = CParametros::getInstancia();
    QTemporaryDir t;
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
        p->idioma = "en";
        p->gravarValor("NaoFechar", "S", false);
        p->gravarValor("MostraCompactar", "N", false);
        VUXQuilm::reiniciarPrograma() = [] {};
        pastaPacientes = p->pastaDados + "Paciente";
        QDir(pastaPacientes).removeRecursively();
        QDir().mkpath(pastaPacientes);
        janela->resize(1200, 900);
        janela->show();
    }
    void TearDown() override
    {
        Perguntador::instalar(perguntador);
        fecharFormularios();
        if (janela->controleExame && janela->controleExame != controle.get()) {
            janela->controleExame->modificado = false;
            liberarEstudo(janela);
        }
        janela->hide();
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
    }
    void fecharFormularios()
    {
        for (CfrmPaciente* f : janela->findChildren<CfrmPaciente*>())
            delete f;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmAparelho"))
                delete w;
        for (QWidget* w : janela->findChildren<QWidget*>(QStringLiteral("frmAparelho")))
            delete w;
    }
    // A three-slice scan whose Patient's Name holds `bytes` under `conjunto`, opened from
    // File > Open DICOM.
    CControleExame* abrirScan(const QString& nome, const QByteArray& bytes, const QByteArray& conjunto)
    {
        if (janela->controleExame && janela->controleExame != controle.get()) {
            janela->controleExame->modificado = false;
            liberarEstudo(janela);
        }
        SerieDicomTeste s;
        s.colunas = 16;
        s.linhas = 12;
        s.pacienteBytes = bytes;
        s.conjunto = conjunto;
        const QStringList arquivos = s.escrever(t.path() + "/" + nome);
        if (arquivos.size() != 3)
            return nullptr;
        perguntador->responder(arquivos.first());
        // A new study's folder first offers its patient pictures: closed without any.
        quandoModal(
            [](QWidget* d) {
                if (auto* dialogo = qobject_cast<QDialog*>(d))
                    dialogo->reject();
            },
            [&] { janela->ui->actionAbrir_DICOM->trigger(); });
        return janela->controleExame;
    }
    // The patient form as "Update patient data" opens it, filled from the scan.
    CfrmPaciente* formularioDoEstudo()
    {
        fecharFormularios();
        janela->findChild<QAction*>(QStringLiteral("actionAtualizar_Dados_do_Paciente"))->trigger();
        for (CfrmPaciente* f : janela->findChildren<CfrmPaciente*>(QStringLiteral("frmPaciente")))
            if (f->isVisible())
                return f;
        return nullptr;
    }
    // What the axial pane draws over the slice while the study is new: the patient's caption
    // where it is drawn as text, and how many texts it draws as pictures (a text outside
    // Latin-1 is drawn as a picture with the desktop's fonts, which hold its script).
    struct Legenda
    {
        QString texto;
        int figuras = 0;
        int larguraFiguras = 0;   // of the widest text drawn as a picture, in pixels
    };
    class DispositivoComFiguras : public DispositivoComTextos
    {
    public:
        vtkTypeMacro(DispositivoComFiguras, DispositivoComTextos);
        static DispositivoComFiguras* New()
        {
            auto* d = new DispositivoComFiguras;
            d->InitializeObjectBase();
            return d;
        }
        using DispositivoComTextos::DrawImage;
        void DrawImage(float p[2], float escala, vtkImageData* figura) override
        {
            ++figuras;
            larguraFiguras = std::max(larguraFiguras, figura->GetDimensions()[0]);
            DispositivoComTextos::DrawImage(p, escala, figura);
        }
        int figuras = 0;
        int larguraFiguras = 0;
    };
    Legenda legendaAxial(CControleExame* e)
    {
        Legenda l;
        if (!e->conjuntoCortes)
            return l;
        QVTKOpenGLNativeWidget* tela = janela->janelaAxial->janelaVTK;
        vtkNew<DispositivoComFiguras> desenhado;
        desenharCom(tela, desenhado);
        tela->renderWindow()->Render();
        for (const QString& t : desenhado->textos)
            if (t.startsWith(QLatin1String("Patient : ")) || t.startsWith(QLatin1String("Paciente : ")))
                l.texto = t;
        l.figuras = desenhado->figuras;
        l.larguraFiguras = desenhado->larguraFiguras;
        return l;
    }
    bool disse(const QString& trecho) const
    {
        for (const QString& texto : perguntador->textos())
            if (texto.contains(trecho))
                return true;
        return false;
    }
};

TEST_F(NomesDicom, NameInItsCharacterSetShowsAsWrittenAndTheExportKeepsItsBytes)
{
    const QString japones = QString::fromUtf8("山田^太郎");
    const struct Caso
    {
        const char* nome;
        QByteArray conjunto, bytes;
        QString naTela, noFormulario;
        bool mesmosBytes;   // the export holds the source's bytes under the source's set
    } casos[] = {
        // UTF-8 in, UTF-8 out: the source's bytes and UTF-8 are the same bytes here, so this
        // row cannot tell an export that keeps the source's set from one that writes every
        // name in UTF-8. The ISO 2022 row below is the one that guards the source's bytes.
        {"utf8", "ISO_IR 192", japones.toUtf8(), japones, QString::fromUtf8("太郎 山田"), true},
        // The guard of "the export keeps the source's bytes under the source's set": escape
        // sequences that no UTF-8 writer produces.
        {"iso2022", "\\ISO 2022 IR 87", "\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B", japones, QString::fromUtf8("太郎 山田"), true},
        // Latin-1 reads as it always did; its export is the name in UTF-8.
        {"latin1", "ISO_IR 100", "CONCEI\xc7\xc3O^JOS\xc9", QString::fromUtf8("CONCEIÇÃO^JOSÉ"),
         QString::fromUtf8("JOSÉ CONCEIÇÃO"), false},
        {"semConjunto", "", "CONCEI\xc7\xc3O^JOS\xc9", QString::fromUtf8("CONCEIÇÃO^JOSÉ"),
         QString::fromUtf8("JOSÉ CONCEIÇÃO"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CControleExame* e = abrirScan(c.nome, c.bytes, c.conjunto);
        ASSERT_NE(e, nullptr) << perguntador->textos().join(" | ").toStdString();
        // The caption: a Latin-1 name as text; any other as a picture of its own script, never as
        // the text its bytes make in Latin-1 (what a wrong decoding draws).
        const Legenda legenda = legendaAxial(e);
        if (c.mesmosBytes) {
            EXPECT_TRUE(legenda.texto.isEmpty()) << legenda.texto.toStdString();
            EXPECT_GE(legenda.figuras, 1);
        } else {
            EXPECT_EQ(legenda.texto, "Patient : " + c.naTela);
        }
        EXPECT_TRUE(janela->ui->lblClinica->text().contains(c.naTela)) << janela->ui->lblClinica->text().toStdString();
        CfrmPaciente* f = formularioDoEstudo();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->form()->txtNome->text(), c.noFormulario);
        fecharFormularios();

        // Save As > DICOM Multi Files, with the DICOM tags.
        const QString destino = t.path() + "/exportado-" + c.nome;
        QDir().mkpath(destino);
        perguntador->responder(destino);
        quandoModal(
            [](QWidget* d) {
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("Ok"))
                        emit b->pressed();
            },
            [&] { janela->findChild<QAction*>(QStringLiteral("actionSalvar_como_DICOM_Multi_Files"))->trigger(); });
        ASSERT_TRUE(disse("DICOM series written")) << perguntador->textos().join(" | ").toStdString();
        const QStringList escritos = QDir(destino).entryList({"*.dcm"}, QDir::Files, QDir::Name);
        ASSERT_FALSE(escritos.isEmpty());
        for (const QString& arquivo : {escritos.first(), escritos.last()}) {
            const NomeLido lido = lerComDcmtk(destino + "/" + arquivo);
            ASSERT_TRUE(lido.lido) << arquivo.toStdString();
            if (c.mesmosBytes) {
                EXPECT_EQ(lido.bytes.toHex(' '), c.bytes.toHex(' '));
                EXPECT_EQ(lido.conjunto, c.conjunto);
            }
            EXPECT_EQ(lido.texto, c.naTela) << lido.bytes.toHex(' ').toStdString();
        }
        perguntador->perguntas.clear();
    }
}

TEST_F(NomesDicom, LongNameKeepsTheWindowOnTheScreenAndTheRecordKeepsTheFamilyName)
{
    // 300 characters: the family name, then a given name far longer than the record.
    const QString longo = "SOBRENOME^" + QString(290, QLatin1Char('A'));
    CControleExame* e = abrirScan("longo", longo.toLatin1(), "");
    ASSERT_NE(e, nullptr) << perguntador->textos().join(" | ").toStdString();
    QApplication::processEvents();
    const QRect tela = janela->screen()->availableGeometry();
    EXPECT_LE(janela->frameGeometry().width(), tela.width());
    EXPECT_LE(janela->minimumSizeHint().width(), tela.width());
    // The bar shows the start of the name; its tool tip the whole name.
    EXPECT_TRUE(janela->ui->lblClinica->text().contains("SOBRENOME^AAAA"));
    EXPECT_FALSE(janela->ui->lblClinica->text().contains(longo));
    EXPECT_TRUE(janela->ui->lblClinica->toolTip().contains(longo));
    const Legenda legenda = legendaAxial(e);
    // The caption ends in an ellipsis (so it is drawn as a picture) within the pane's width.
    EXPECT_TRUE(legenda.texto.isEmpty()) << legenda.texto.toStdString();
    EXPECT_GE(legenda.figuras, 1);
    EXPECT_LT(legenda.larguraFiguras, janela->janelaAxial->janelaVTK->width());

    // The form shows the name cut in its DICOM order, then given name first: the family name stays.
    CfrmPaciente* f = formularioDoEstudo();
    ASSERT_NE(f, nullptr);
    const QString noFormulario = f->form()->txtNome->text();
    EXPECT_EQ(noFormulario, QString(39, QLatin1Char('A')) + " SOBRENOME");
    f->form()->txtId->setText("41");
    emit f->form()->btnSalvar->pressed();
    // The record's cut of the study's own name is the same patient: nothing is asked.
    EXPECT_FALSE(disse("Put ")) << perguntador->textos().join(" | ").toStdString();
    EXPECT_EQ(nomeNoRegistro(pastaPacientes + "/41.pac"), noFormulario.toLatin1());
    EXPECT_EQ(e->projeto->nomePaciente(), longo);   // the study keeps the whole name
    EXPECT_EQ(e->projeto->seqAtend, 41);

    // Another patient put on the study: the question names both within a line.
    fecharFormularios();
    janela->findChild<QAction*>(QStringLiteral("actionNovo_Paciente"))->trigger();
    f = nullptr;
    for (CfrmPaciente* aberto : janela->findChildren<CfrmPaciente*>(QStringLiteral("frmPaciente")))
        if (aberto->isVisible())
            f = aberto;
    ASSERT_NE(f, nullptr);
    f->form()->txtId->setText("42");
    f->form()->txtNome->setText("OUTRO PACIENTE");
    perguntador->perguntas.clear();
    emit f->form()->btnSalvar->pressed();
    QString pergunta;
    for (const QString& texto : perguntador->textos())
        if (texto.startsWith("Put OUTRO PACIENTE on the open study of SOBRENOME^AAAA"))
            pergunta = texto;
    ASSERT_FALSE(pergunta.isEmpty()) << perguntador->textos().join(" | ").toStdString();
    EXPECT_LE(pergunta.size(), 120);
    EXPECT_EQ(e->projeto->nomePaciente(), longo);   // the default answer (No) keeps the study's patient
}
