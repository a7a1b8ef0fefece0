// The registry windows of the analysis definitions, opened through the main window's menu
// entries: what each writes for its fields (one golden record image per window, built from
// the record layouts), numbers typed with a decimal comma, texts cut at a field's end on a
// character boundary, deleting the row shown (also after a header sort), renumbering the
// sequences, the inputs each factor kind offers, names that would leave their folder, saves
// that fail, the colour dialog and the actions that need a study.
#include "CadastrosTeste.h"

#include "CBuildPST.h"
#include "CFatoresPST.h"
#include "CFrmRaca.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CfrmFatores.h"
#include "CfrmMedida.h"
#include "CfrmPontos.h"
#include "CfrmPontosCalculados.h"
#include "CfrmVariavel.h"
#include "JanelasCefalometria.h"
#include "RegistroJanelas.h"
#include "TiposCalculo.h"
#include "support/LimiteTamanhoArquivo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QGridLayout>
#include <QMap>
#include <QListWidget>
#include <QTabWidget>
#include <QTextCodec>
#include <QTextEdit>

#include <cerrno>
#include <cstring>

// Drives the real registry windows through the main window's menu and checks what reaches the
// disk. A test puts record files into the catalogue folders, opens a window by its action and
// registered name, fills widgets found by object name, presses a button and compares the written
// file with an expected image. Message boxes and colour dialogs go through `perguntador`: an
// answer is queued before the click that needs it, and the texts shown are read from `perguntas`
// afterwards. Catalogue files must be in place before the window opens. Later tests add failing
// saves, refused names and the link to an open study.
class Cadastros : public CadastrosTeste
{
protected:
    // A static SetUpTestSuite hides the one of the base class, so the base's version is called
    // explicitly. The windows are registered once here, before a test asks for one by name.
    static void SetUpTestSuite()
    {
        JanelaPrincipalTeste::SetUpTestSuite();
        registrarJanelasCefalometria();
    }
};

// The variable window is checked apart from the table because its records are keyed by name: it
// shows an empty name and type 0 where the others show an id.
TEST_F(Cadastros, EachMenuEntryOpensItsWindowOnAnEmptyCatalogueWithId1)
{
    struct Caso
    {
        const char* acao;
        const char* janela;
        const char* titulo;
        const char* pasta;   // created by the opening
    };
    // The two landmark windows share the folder Pontos, so they also share one range of ids.
    const Caso casos[] = {
        {"actionNovo_Ponto", "frmPontos", "Pontos", "Pontos"},
        {"actionPontos_Calculados", "frmPontosCalculados", "Pontos Calculados", "Pontos"},
        {"actionNova_Raca", "frmRaca", u8"Raça", "Raca"},
        {"actionNovo_Fator", "frmFatores", "Fatores", "Fatores"},
        {"actionCadastro_Medida", "frmMedida", "Medidas", "MedidaProp"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        auto* j = abrirPeloMenu<CJanelaCadastro>(c.acao, c.janela);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(texto(j, "txtId"), "1");
        EXPECT_TRUE(QDir(dados(QLatin1String(c.pasta))).exists());
        j->close();
    }
    auto* v = abrirPeloMenu<CfrmVariavel>("actionNova_Variavel", "frmVariavel");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(texto(v, "txtNome"), "");
    EXPECT_EQ(texto(v, "txtTipo"), "0");
    EXPECT_TRUE(QDir(dados("Variavel")).exists());
    // Opening the variable window creates a second folder besides its own catalogue.
    EXPECT_TRUE(QDir(dados("Filtros")).exists());
}

// The two readers differ on partly numeric text. The real reader wants the whole text to be a
// number, while the integer reader takes the leading digits, so "7x" gives 0 and 7, "1e3" gives
// 1000 and 1, and "1,5,2" gives 0 and 1.
TEST_F(Cadastros, NumbersTakeADecimalCommaAndTextThatIsNoNumberGivesZero)
{
    const struct
    {
        const char* texto;
        double real;
        int inteiro;
    } casos[] = {{"1,5", 1.5, 1}, {"1.5", 1.5, 1}, {" -2,25 ", -2.25, -2}, {"abc", 0, 0},
                 {"", 0, 0},      {"7x", 0, 7},    {"1e3", 1000, 1},      {"1,5,2", 0, 1}};
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(CJanelaCadastro::lerReal(QLatin1String(c.texto)), c.real) << c.texto;
        EXPECT_EQ(CJanelaCadastro::lerInteiro(QLatin1String(c.texto)), c.inteiro) << c.texto;
    }
    EXPECT_EQ(CJanelaCadastro::textoReal(1.5), "1.5");
    // Reals are shown with six significant digits. A larger value loses its tail on the way
    // through a text field: 1234567 is shown as 1.23457e+06, which reads back as 1234570.
    EXPECT_EQ(CJanelaCadastro::textoReal(1234567.0), "1.23457e+06");
}

TEST_F(Cadastros, LandmarkWindowWritesTheRecordItsFieldsDescribe)
{
    gravarArquivo(dados("Pontos/3.pto"), pontoFixture(3, "Sela", 0, 1));
    auto* j = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(texto(j, "txtNome"), "Sela");   // the first listed point is shown
    apertar(j, "btnNovo");
    // The proposed id follows the stored id 3 and not the number of files, which is one. The
    // sequence follows the stored sequence 1 in the same way.
    EXPECT_EQ(texto(j, "txtId"), "4");
    EXPECT_EQ(texto(j, "txtSequencia"), "2");
    digitar(j, "txtNome", QString::fromUtf8(u8"Násio"));
    digitar(j, "txtSigla", "N");
    filho<QTextEdit>(j, "txtDescricao")->setPlainText("Ponto anterior\nda sutura");
    escolher(j, "cmbGrupo", "cef");
    escolher(j, "cmbFerramentas", "Reta");
    escolher(j, "cmbPonto1", "Sela");
    digitar(j, "txtDesvioX1", "1,5");
    // Text that is no number is stored as zero without stopping the save, so the double at 712,
    // between the X and Z offsets, stays empty in the expected image.
    digitar(j, "txtDesvioY1", "abc");
    digitar(j, "txtDesvioZ1", "-2.25");
    // The answer has to be queued before the click, because the dialog is opened and answered
    // inside the button's handler.
    perguntador->responder(QColor(10, 20, 30));
    apertar(j, "btnCor");
    EXPECT_EQ(filho<QPushButton>(j, "btnCor")->styleSheet(), "background-color: rgb(10, 20, 30)");
    apertar(j, "btnSalvar");

    // The image covers the whole 928 bytes, so a stray value in a field that was not filled fails
    // the comparison as well. The name takes 50 bytes from 4, the short name 10 from 54 and the
    // description 500 from 64, which brings the sequence to 564. The chosen landmark is stored at
    // 676 by its id, 3, and not by its place in the list.
    const QByteArray esperado = ImagemRegistro(928)
                                    .i32(0, 4)
                                    .txt(4, QByteArray(u8"Násio"))
                                    .txt(54, "N")
                                    .txt(64, "Ponto anterior\nda sutura")
                                    .i32(564, 2)
                                    .txt(656, "Reta")
                                    .i32(676, 3)
                                    .f64(704, 1.5)
                                    .f64(720, -2.25)
                                    .cor(848, 10, 20, 30)
                                    .i32(884, 2)
                                    .b;
    EXPECT_EQ(lerArquivo(dados("Pontos/4.pto")), esperado);
    // An ordinary landmark is saved twice, as the binary record and as an XML file beside it. The
    // calculated landmark window writes the record alone.
    EXPECT_TRUE(QFile::exists(dados("Pontos/4.xml")));
    EXPECT_EQ(filho<QLabel>(j, "lblMsg")->text(), "Registro salvo com sucesso!");
    // A new point reloads the list and the choice boxes.
    EXPECT_EQ(colunaTabela(j, 1), (QStringList{"Sela", QString::fromUtf8(u8"Násio")}));
    EXPECT_GE(filho<QComboBox>(j, "cmbPonto2")->findText(QString::fromUtf8(u8"Násio")), 0);
}

TEST_F(Cadastros, CalculatedLandmarkWindowStoresTheFactorOfAPlaneKindInPontoF3)
{
    gravarArquivo(dados("Pontos/3.pto"), pontoFixture(3, "Sela", 0, 1));
    gravarArquivo(dados("Pontos/4.pto"), pontoFixture(4, "Nasio", 0, 2));
    gravarArquivo(dados("Fatores/9.ftr"), fatorFixture(9, "Plano SN", 19));
    auto* j = abrirPeloMenu<CfrmPontosCalculados>("actionPontos_Calculados", "frmPontosCalculados");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(texto(j, "txtId"), "5");   // next free id over every point
    // The generated captions hold until the kind first changes.
    EXPECT_EQ(filho<QLabel>(j, "lblAux1")->text(), "mm  x :");
    // Passing through another kind first makes the next choice a real change of index, whatever
    // kind the window opened with, so captions and enabled boxes must be brought up to date.
    escolher(j, "cmbTipo", "Angulo + x Graus");
    escolher(j, "cmbTipo", "Linha ao plano");
    EXPECT_TRUE(filho(j, "cmbPonto3")->isEnabled());
    EXPECT_FALSE(filho(j, "cmbPonto4")->isEnabled());
    EXPECT_EQ(filho<QLabel>(j, "lblAux2")->text(), "mm");
    digitar(j, "txtNome", "Ponto no plano");
    digitar(j, "txtSigla", "PP");
    escolher(j, "cmbPonto1", "Nasio");
    escolher(j, "cmbPonto2", "Sela");
    escolher(j, "cmbFator1", "Plano SN");
    digitar(j, "txtAux1", "0,5");
    digitar(j, "txtAux3", "2.5");
    digitar(j, "txtSx", "[vsh]");
    apertar(j, "btnSalvar");

    // The landmark ids lie side by side at 676, 680 and 684. Nasio (4) and Sela (3) fill the first
    // two, and the third holds 9, the id of the chosen factor. Code that reads this slot must look
    // at the kind first, or it would take a factor id for a landmark id. The 1 at 652 is absent
    // from the image of an ordinary landmark.
    const QByteArray esperado = ImagemRegistro(928)
                                    .i32(0, 5)
                                    .txt(4, "Ponto no plano")
                                    .txt(54, "PP")
                                    .i32(652, 1)
                                    .i32(676, 4)
                                    .i32(680, 3)
                                    .i32(684, 9)
                                    .semCor(848)
                                    .f64(864, 0.5)
                                    .i32(880, 12)
                                    .f64(888, 2.5)
                                    .txt(896, "[vsh]")
                                    .b;
    EXPECT_EQ(lerArquivo(dados("Pontos/5.pto")), esperado);
    EXPECT_FALSE(QFile::exists(dados("Pontos/5.xml")));
    // Sela and Nasio lie in the same folder but are not listed here, since this window lists
    // calculated points.
    EXPECT_EQ(colunaTabela(j, 1), QStringList{"Ponto no plano"});
    // Shown again, the factor is selected and the third landmark box is empty.
    EXPECT_EQ(filho<QComboBox>(j, "cmbFator1")->currentText(), "Plano SN");
    // Index 0 is the empty entry. The stored 9 must go to the factor box without being looked up
    // among the landmarks.
    EXPECT_EQ(filho<QComboBox>(j, "cmbPonto3")->currentIndex(), 0);
}

TEST_F(Cadastros, GroupAndVariableWindowsWriteTheirRecordsAndSayItInABox)
{
    auto* r = abrirPeloMenu<CFrmRaca>("actionNova_Raca", "frmRaca");
    ASSERT_NE(r, nullptr);
    digitar(r, "txtNome", "Caucasiano");
    apertar(r, "btnSalvar");
    EXPECT_EQ(lerArquivo(dados("Raca/1.rca")), ImagemRegistro(56).i32(0, 1).txt(4, "Caucasiano").b);
    ASSERT_FALSE(perguntador->perguntas.isEmpty());
    EXPECT_EQ(perguntador->perguntas.last().titulo, "Protocolo REZ");
    EXPECT_EQ(perguntador->perguntas.last().texto, "Registro salvo com sucesso!");

    auto* v = abrirPeloMenu<CfrmVariavel>("actionNova_Variavel", "frmVariavel");
    ASSERT_NE(v, nullptr);
    digitar(v, "txtNome", "Idade");
    digitar(v, "txtTipo", "3");
    apertar(v, "btnSalvar");
    // The file takes its name from the variable's name, and the record starts with that name at
    // offset 0 because it holds no id.
    EXPECT_EQ(lerArquivo(dados("Variavel/Idade.var")), ImagemRegistro(312).txt(0, "Idade").i32(100, 3).b);
    EXPECT_EQ(perguntador->perguntas.last().titulo, "Tavuko");
    // Saving under another name adds a second file and leaves Idade.var in place, which is why
    // both are listed below.
    digitar(v, "txtNome", "Peso");
    digitar(v, "txtTipo", "abc");
    apertar(v, "btnSalvar");
    EXPECT_EQ(lerArquivo(dados("Variavel/Peso.var")), ImagemRegistro(312).txt(0, "Peso").b);
    EXPECT_EQ(colunaTabela(v, 0), (QStringList{"Idade", "Peso"}));
}

TEST_F(Cadastros, FactorWindowWritesTheRecordItsFieldsDescribe)
{
    gravarArquivo(dados("Pontos/3.pto"), pontoFixture(3, "Sela", 0, 1));
    gravarArquivo(dados("Pontos/4.pto"), pontoFixture(4, "Nasio", 0, 2));
    gravarArquivo(dados("Fatores/57.ftr"), fatorFixture(57, "SN", 5));
    auto* j = abrirPeloMenu<CfrmFatores>("actionNovo_Fator", "frmFatores");
    ASSERT_NE(j, nullptr);
    apertar(j, "btnNovo");
    // With 57 as the stored id the next one is 58, and the sequence proposed for the new factor
    // has the same value.
    EXPECT_EQ(texto(j, "txtId"), "58");
    EXPECT_EQ(texto(j, "txtSequencia"), "58");
    digitar(j, "txtNome", QString::fromUtf8(u8"Ângulo SNA"));
    digitar(j, "txtNomeEng", "SNA angle");
    digitar(j, "txtNomeEspa", QString::fromUtf8(u8"Ángulo SNA"));
    // The kind is chosen before its landmarks because it decides which input rows are offered. Its
    // index in the box, 29, is what the record stores at 60.
    escolher(j, "cmbTipoCalculo", QString::fromUtf8(u8"Ângulo 3 Pontos (F)"));
    escolher(j, "cmbPonto1", "Sela");
    escolher(j, "cmbPonto2", "Nasio");
    escolher(j, "cmbPonto3", "Sela");
    filho<QCheckBox>(j, "ckbConsideraAcAb")->setChecked(true);
    filho<QCheckBox>(j, "ckbInverteSinal")->setChecked(true);
    escolher(j, "cmbPosicaoImp", "Nasio");
    digitar(j, "txtDesvioX", "1,5");
    digitar(j, "txtDesvioY", "x");
    digitar(j, "txtTexto", "SNA");
    // Values of the drawing group are kept and saved while it is hidden.
    escolher(j, "cmbTipo", QString::fromUtf8(u8"Gráfico"));
    EXPECT_TRUE(filho(j, "groupGrafico")->isVisible());
    EXPECT_FALSE(filho(j, "groupFator2")->isVisible());
    digitar(j, "txtParametro1", "2,5");
    digitar(j, "txtEspessura", "3");
    escolher(j, "cmbEstilo", QString::fromUtf8(u8"Traço"));
    // Going back to the first type hides the drawing fields without clearing them: 2.5, 3 and the
    // line style 1 still appear at 168, 184 and 188 of the record.
    escolher(j, "cmbTipo", "Fator");
    EXPECT_FALSE(filho(j, "groupGrafico")->isVisible());
    perguntador->responder(QColor(255, 0, 0));
    apertar(j, "btnCor");
    apertar(j, "btnSalvar");

    // The three landmarks of the angle are stored by id at 116, 120 and 124 as 3, 4, 3, so the
    // same landmark may be used twice. The landmark chosen in the position box has a slot of its
    // own at 112. The offset typed as "x" leaves the double at 96 zero.
    const QByteArray esperado = ImagemRegistro(728)
                                    .i32(0, 58)
                                    .txt(4, QByteArray(u8"Ângulo SNA"))
                                    .i32(56, 58)
                                    .i32(60, 29)
                                    .cor(68, 255, 0, 0)
                                    .byte(85, 1)
                                    .byte(86, 1)
                                    .f64(88, 1.5)
                                    .i32(112, 4)
                                    .i32(116, 3)
                                    .i32(120, 4)
                                    .i32(124, 3)
                                    .f64(168, 2.5)
                                    .i32(184, 3)
                                    .i32(188, 1)
                                    .txt(193, "SNA")
                                    .byte(221, 'S')
                                    .txt(222, "SNA angle")
                                    .txt(272, QByteArray(u8"Ángulo SNA"))
                                    .b;
    EXPECT_EQ(lerArquivo(dados("Fatores/58.ftr")), esperado);
    EXPECT_EQ(colunaTabela(j, 0), (QStringList{"57", "58"}));
    // The new factor is offered in the factor lists at once.
    EXPECT_GE(filho<QComboBox>(j, "cmbFator1")->findText(QString::fromUtf8(u8"Ângulo SNA")), 0);
}

TEST_F(Cadastros, MeasurementStyleWindowWritesTheStyleItsFieldsDescribe)
{
    auto* j = abrirPeloMenu<CfrmMedida>("actionCadastro_Medida", "frmMedida");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(colunaTabela(j, 1), (QStringList{"0,00mm", QString::fromUtf8(u8"0,0°")}));   // built-in styles
    digitar(j, "txtNome", "Ortodontia");
    digitar(j, "txtCasas", "1");
    digitar(j, "txtHaste", "0,5");
    digitar(j, "txtEspessura", "2");
    digitar(j, "txtTamFonte", "8.5");
    // A simulated mouse click emits clicked() as well as toggled(), as a user's click does,
    // whereas setChecked() would emit toggled() alone.
    QTest::mouseClick(filho<QCheckBox>(j, "chkAngulo"), Qt::LeftButton);
    EXPECT_EQ(texto(j, "txtSufixo"), QString::fromUtf8(u8"°"));
    EXPECT_TRUE(filho<QCheckBox>(j, "ckbLinque")->isChecked());
    perguntador->responder(QColor(255, 0, 0));
    apertar(j, "btnCorAdd");
    // An invalid QColor is how Qt's colour dialog reports that it was cancelled.
    perguntador->responder(QColor());   // cancelled: no colour added
    apertar(j, "btnCorAdd");
    perguntador->responder(QColor(0, 0, 255));
    apertar(j, "btnCorAdd");
    apertar(j, "btnSalvar");

    // Colours are stored as signed 32-bit ARGB numbers: opaque red 0xffff0000 becomes -65536 and
    // opaque blue 0xff0000ff becomes -16776961. The keys stand in alphabetical order, as
    // QJsonObject keeps them. The angle box has no key of its own; what remains of it in the file
    // is the suffix and the link setting.
    const QByteArray esperado = QByteArray(u8R"({
    "casas": 1,
    "cores": [
        {
            "cor": -65536
        },
        {
            "cor": -16776961
        }
    ],
    "espLinha": 2,
    "haste": 0.5,
    "id": 1,
    "lincar": true,
    "nome": "Ortodontia",
    "sufixo": "°",
    "tamFonte": 8.5
}
)");
    EXPECT_EQ(lerArquivo(dados("MedidaProp/1.mdp")), esperado);
    // The catalogue now holds a file: the built-in styles are gone.
    EXPECT_EQ(colunaTabela(j, 1), QStringList{"Ortodontia"});
    // Switching the angle off restores the "mm" suffix but does not undo the link box that
    // switching it on had ticked.
    QTest::mouseClick(filho<QCheckBox>(j, "chkAngulo"), Qt::LeftButton);
    EXPECT_EQ(texto(j, "txtSufixo"), "mm");
    EXPECT_TRUE(filho<QCheckBox>(j, "ckbLinque")->isChecked());
}

TEST_F(Cadastros, TextsLongerThanTheirFieldAreCutOnACharacterBoundary)
{
    // 48 ASCII bytes and then "ã" (two bytes) fill a 50-byte field past its NUL byte.
    const QString longo = QString(48, QLatin1Char('a')) + QString::fromUtf8(u8"ãb");
    auto* j = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(j, nullptr);
    digitar(j, "txtNome", longo);
    // One of the ten bytes is kept for the closing NUL, which leaves nine. Four of the two-byte
    // letters take eight, and the fifth would be split, so it is dropped whole and two zero bytes
    // follow.
    digitar(j, "txtSigla", QString::fromUtf8(u8"ÇÇÇÇÇ"));   // 10 bytes in a 10-byte field
    apertar(j, "btnSalvar");
    const QByteArray r = lerArquivo(dados("Pontos/1.pto"));
    ASSERT_EQ(r.size(), 928);
    const QByteArray nome = r.mid(4, 50);
    // After 48 letters one usable byte is left before the NUL, too little for the two-byte "ã".
    // The cut falls before it, and the "b" behind it, which would fit, is not pulled forward.
    EXPECT_EQ(nome, QByteArray(48, 'a') + QByteArray(2, '\0'));
    EXPECT_EQ(r.mid(54, 10), QByteArray(u8"ÇÇÇÇ") + QByteArray(2, '\0'));
    QTextCodec::ConverterState estado;
    QTextCodec::codecForName("UTF-8")->toUnicode(r.constData() + 54, 8, &estado);
    EXPECT_EQ(estado.invalidChars, 0);
}

TEST_F(Cadastros, DeleteTakesTheRowAsShownAlsoAfterAHeaderSort)
{
    for (int id : {1, 2, 3})
        gravarArquivo(dados(QStringLiteral("Fatores/%1.ftr").arg(id)), fatorFixture(id, "F" + QByteArray::number(id), 5));
    auto* j = abrirPeloMenu<CfrmFatores>("actionNovo_Fator", "frmFatores");
    ASSERT_NE(j, nullptr);
    j->excluirRegistro();   // no current row: nothing happens
    EXPECT_EQ(colunaTabela(j, 0), (QStringList{"1", "2", "3"}));
    QHeaderView* cabecalho = filho<QTableView>(j, "tableView")->horizontalHeader();
    // Emitting the header's signal stands for a user's click. The list starts in ascending order,
    // so the first click on the id column turns it round.
    emit cabecalho->sectionClicked(0);
    EXPECT_EQ(colunaTabela(j, 0), (QStringList{"3", "2", "1"}));
    // Row 0 of the view is now factor 3, while row 0 of the unsorted list is factor 1. A delete
    // that used the view's row without mapping it back through the sort model would remove 1.ftr.
    linhaAtual(j, 0);
    j->excluirRegistro();
    EXPECT_FALSE(QFile::exists(dados("Fatores/3.ftr")));
    EXPECT_TRUE(QFile::exists(dados("Fatores/1.ftr")));
    EXPECT_EQ(colunaTabela(j, 0), (QStringList{"2", "1"}));   // still sorted descending
    // The deleted factor stays on the record tab; saving it writes its file again.
    EXPECT_EQ(texto(j, "txtId"), "3");
    // Deleting does not clear the form, so the save button can bring the record back from the
    // values still on display.
    apertar(j, "btnSalvar");
    EXPECT_TRUE(QFile::exists(dados("Fatores/3.ftr")));

    // The landmark list after a search: the row shown, not the row of the full list.
    gravarArquivo(dados("Pontos/1.pto"), pontoFixture(1, "Sela", 0, 1));
    gravarArquivo(dados("Pontos/2.pto"), pontoFixture(2, "Nasio", 0, 2));
    auto* pontos = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(pontos, nullptr);
    // The view sits on a sort proxy. The pointer to the model under it is kept here to be compared
    // after the search.
    QAbstractItemModel* modelo = static_cast<QSortFilterProxyModel*>(filho<QTableView>(pontos, "tableView")->model())->sourceModel();
    digitar(pontos, "txtBusca", "nas");
    apertar(pontos, "btnBusca");
    EXPECT_EQ(colunaTabela(pontos, 1), QStringList{"Nasio"});
    // Filtering refills the one list model; it is not replaced.
    EXPECT_EQ(static_cast<QSortFilterProxyModel*>(filho<QTableView>(pontos, "tableView")->model())->sourceModel(), modelo);
    // Nasio is row 0 of the filtered list, but Sela is row 0 of the full one, so the wrong lookup
    // would delete 1.pto.
    linhaAtual(pontos, 0);
    pontos->excluirRegistro();
    EXPECT_FALSE(QFile::exists(dados("Pontos/2.pto")));
    EXPECT_TRUE(QFile::exists(dados("Pontos/1.pto")));
}

TEST_F(Cadastros, CorrigirSequenciasNumbersTheListedPointsByTheirIds)
{
    gravarArquivo(dados("Pontos/7.pto"), pontoFixture(7, "A", 0, 1));
    gravarArquivo(dados("Pontos/2.pto"), pontoFixture(2, "B", 0, 2));
    gravarArquivo(dados("Pontos/5.pto"), pontoFixture(5, "C", 0, 3));
    gravarArquivo(dados("Pontos/9.pto"), pontoFixture(9, "Calc", 1, 0));   // not listed: stays
    const QByteArray calculado = lerArquivo(dados("Pontos/9.pto"));
    auto* j = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(j, nullptr);
    apertar(j, "btnCorrigirSeq");
    // Reads the sequence from the file on disk, at offset 564 in little-endian order, so the check
    // does not depend on what the window displays. The temporary byte array lives until the end of
    // the full expression, which keeps the pointer into it valid.
    auto sequencia = [&](int id) {
        return qFromLittleEndian<qint32>(lerArquivo(dados(QStringLiteral("Pontos/%1.pto").arg(id))).constData() + 564);
    };
    // The listed points are put in order of id and numbered in steps of ten from 1: ids 2, 5 and 7
    // get 1, 11 and 21, whatever sequences they had before. The gaps leave room for insertions.
    EXPECT_EQ(sequencia(7), 21);
    EXPECT_EQ(sequencia(2), 1);
    EXPECT_EQ(sequencia(5), 11);
    EXPECT_EQ(lerArquivo(dados("Pontos/9.pto")), calculado);
    EXPECT_EQ(colunaTabela(j, 0), (QStringList{"2", "5", "7"}));
    // Renumbering rewrites the binary record alone, unlike the save button, which writes the XML
    // file too.
    EXPECT_FALSE(QFile::exists(dados("Pontos/7.xml")));
}

TEST_F(Cadastros, EachFactorKindOffersItsInputsInOrder)
{
    auto* j = abrirPeloMenu<CfrmFatores>("actionNovo_Fator", "frmFatores");
    ASSERT_NE(j, nullptr);
    QComboBox* tipos = filho<QComboBox>(j, "cmbTipoCalculo");
    // The index in this box is the number stored in the factor files. Inserting or reordering
    // entries would change the meaning of existing records, so the count and two positions are
    // pinned.
    ASSERT_EQ(tipos->count(), 45);
    EXPECT_EQ(tipos->itemText(10), "[Fator 1]+[Fator 2]+[Fator 3]+[Fator 4] (F)");
    EXPECT_EQ(tipos->itemText(8), QString::fromUtf8(u8"Ângulo 2 Fatores - 90º (F)"));
    // The rows shown, top to bottom, by their lists' names.
    auto linhas = [&] {
        auto* grade = static_cast<QGridLayout*>(filho(j, "groupPontos")->layout());
        QMap<int, QString> porLinha;
        for (QComboBox* c : filho(j, "groupPontos")->findChildren<QComboBox*>()) {
            const int i = grade->indexOf(c);
            // isVisibleTo() asks whether the box would show if the window did, independent of the
            // window's own state. indexOf() gives -1 for a box that is not placed in this grid and
            // so has no row to report.
            if (!c->isVisibleTo(j) || i < 0)
                continue;
            int linha, coluna, vao, vaoColuna;
            grade->getItemPosition(i, &linha, &coluna, &vao, &vaoColuna);
            porLinha.insert(linha, c->objectName());
        }
        return QStringList(porLinha.values());
    };
    // Kinds 27 and 26 mix factors and landmarks in opposite order, so checking the set of visible
    // lists would not be enough; their rows must be arranged for each kind.
    const struct
    {
        int tipo;
        QStringList linhas;
    } casos[] = {
        {10, {"cmbFator1", "cmbFator2", "cmbFator3", "cmbFator4"}},
        {27, {"cmbFator1", "cmbFator2", "cmbPonto1"}},
        {26, {"cmbPonto1", "cmbPonto2", "cmbFator1"}},
        {31, {"cmbPonto1", "cmbPonto2", "cmbPonto3", "cmbPonto4"}},
        {0, {"cmbPonto1", "cmbPonto2"}},
    };
    for (const auto& c : casos) {
        tipos->setCurrentIndex(c.tipo);
        EXPECT_EQ(linhas(), c.linhas) << c.tipo;
    }
    // For these kinds the window and the table behind it must agree that there is nothing to
    // choose.
    for (int semEntradas : {3, 13, 14, 15, 16, 17, 38, 40, 41}) {
        tipos->setCurrentIndex(semEntradas);
        EXPECT_TRUE(linhas().isEmpty()) << semEntradas;
        EXPECT_TRUE(tiposCalculo::entradasFator(semEntradas).isEmpty());
    }
    // A stored kind outside the table: no kind chosen, no rows, saved as -1.
    gravarArquivo(dados("Fatores/4.ftr"), fatorFixture(4, "Fora", 99));
    apertar(j, "btnNovo");
    // The record is handed to the window directly, so kind 99 reaches the display without passing
    // through the list.
    CFatores fora;
    fora.id = 4;
    fora.tipoCalculo = 99;
    j->mostrarRegistro(fora);
    EXPECT_EQ(tipos->currentIndex(), -1);
    EXPECT_TRUE(linhas().isEmpty());
    // Saving writes what the box shows, so the stored 99 is replaced by -1 and the former number
    // is lost.
    apertar(j, "btnSalvar");
    EXPECT_EQ(qFromLittleEndian<qint32>(lerArquivo(dados("Fatores/4.ftr")).constData() + 60), -1);
}

TEST_F(Cadastros, VariableNamesThatWouldLeaveTheirFolderAreRefused)
{
    auto* v = abrirPeloMenu<CfrmVariavel>("actionNova_Variavel", "frmVariavel");
    ASSERT_NE(v, nullptr);
    // From inside the folder Variavel, the name "../fora" would resolve to this path, one level
    // up.
    const QString fora = dados("fora.var");
    // The backslash is refused as well as the slash, although it is an ordinary file name
    // character on Unix and a separator on Windows.
    for (const char* nome : {"../fora", "a/b", "a\\b", ".."}) {
        perguntador->perguntas.clear();
        digitar(v, "txtNome", QLatin1String(nome));
        apertar(v, "btnSalvar");
        ASSERT_EQ(perguntador->perguntas.size(), 1) << nome;
        EXPECT_EQ(perguntador->perguntas.first().tipo, "mensagem");
        EXPECT_FALSE(perguntador->perguntas.first().texto.contains("sucesso")) << nome;
    }
    EXPECT_FALSE(QFile::exists(fora));
    EXPECT_TRUE(QDir(dados("Variavel")).entryList(QDir::Files).isEmpty());

    // A ".var" file whose stored name points out of the folder: deleting it is refused,
    // and the file it names stays.
    v->close();
    // The content does not matter; the file is there to show whether the delete reaches outside
    // the folder.
    gravarArquivo(fora, "keep");
    // The file's own name is harmless, but the name stored in the record is not. A delete that
    // builds its path from the stored name would hit the file above.
    gravarArquivo(dados("Variavel/x.var"), ImagemRegistro(312).txt(0, "../fora").b);
    auto* v2 = abrirPeloMenu<CfrmVariavel>("actionNova_Variavel", "frmVariavel");
    ASSERT_NE(v2, nullptr);
    perguntador->perguntas.clear();
    linhaAtual(v2, 0);
    v2->excluirRegistro();
    EXPECT_TRUE(QFile::exists(fora));
    // The refusal is complete: the listed file is kept too, and a single message is shown.
    EXPECT_TRUE(QFile::exists(dados("Variavel/x.var")));
    EXPECT_EQ(perguntador->perguntas.size(), 1);
}

TEST_F(Cadastros, ASaveThatCannotBeWrittenSaysSoAndNoSuccess)
{
    // A folder where the record file would go: the file cannot be written.
    QDir().mkpath(dados("Raca/1.rca"));
    // A directory in the place of the file makes the write fail even for a privileged user, for
    // whom removed write permission would not be enough.
    auto* r = abrirPeloMenu<CFrmRaca>("actionNova_Raca", "frmRaca");
    ASSERT_NE(r, nullptr);
    digitar(r, "txtNome", "Grupo");
    apertar(r, "btnSalvar");
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_TRUE(perguntador->perguntas.first().texto.contains("1.rca"));
    EXPECT_FALSE(perguntador->textos().join(' ').contains("sucesso"));

    QDir().mkpath(dados("Pontos/1.pto"));
    auto* j = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(j, nullptr);
    perguntador->perguntas.clear();
    // This window reports success in a label and failure in a box, so both places are checked: one
    // message, and no success text in the label.
    apertar(j, "btnSalvar");
    EXPECT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_NE(filho<QLabel>(j, "lblMsg")->text(), "Registro salvo com sucesso!");
}

// On a full disk (no file may grow at all) saving a landmark keeps the catalogue's record byte
// for byte, says no success, and the warning names the record's file and the system's cause.
TEST_F(Cadastros, ALandmarkSavedOnAFullDiskKeepsTheRecordAndSaysWhy)
{
    const QByteArray antigo = pontoFixture(3, "Sela", 0, 1);
    gravarArquivo(dados("Pontos/3.pto"), antigo);
    auto* j = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(j, nullptr);
    // The existing record must be on display before the edit, so that the save replaces 3.pto and
    // does not create a new point.
    ASSERT_EQ(texto(j, "txtNome"), "Sela");
    digitar(j, "txtNome", "Sela turcica");
    perguntador->perguntas.clear();
    {
        // The braces end the limiter's lifetime straight after the save, so the checks below run
        // without it.
        LimiteTamanhoArquivo discoCheio(0);
        apertar(j, "btnSalvar");
    }
    // An unchanged record means the old file must not be truncated before the new content has been
    // written in full.
    EXPECT_EQ(lerArquivo(dados("Pontos/3.pto")), antigo);
    ASSERT_EQ(perguntador->perguntas.size(), 1) << perguntador->textos().join('|').toStdString();
    const QString aviso = perguntador->perguntas.first().texto;
    EXPECT_TRUE(aviso.contains("3.pto")) << aviso.toStdString();
    // EFBIG is the error a write gets at the file size limit. strerror() returns text in the
    // locale's encoding, hence the conversion from the local 8-bit form.
    EXPECT_TRUE(aviso.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << aviso.toStdString();
    EXPECT_FALSE(perguntador->textos().join(' ').contains("sucesso"));
    EXPECT_NE(filho<QLabel>(j, "lblMsg")->text(), "Registro salvo com sucesso!");
    // Hidden files are listed too, so a temporary file left behind by the failed save would be
    // noticed.
    EXPECT_EQ(QDir(dados("Pontos")).entryList(QDir::Files | QDir::Hidden), QStringList({"3.pto"}));
}

TEST_F(Cadastros, ACancelledColourDialogKeepsTheColour)
{
    auto* j = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(j, nullptr);
    perguntador->responder(QColor(0, 128, 0));
    apertar(j, "btnCor");
    perguntador->responder(QColor());   // cancelled
    apertar(j, "btnCor");
    EXPECT_EQ(filho<QPushButton>(j, "btnCor")->styleSheet(), "background-color: rgb(0, 128, 0)");
    apertar(j, "btnSalvar");
    // The colour takes 16 bytes from 848. The same encoding is built at offset 0 of a 16-byte
    // image, so the rest of the record plays no part in the comparison.
    EXPECT_EQ(lerArquivo(dados("Pontos/1.pto")).mid(848, 16), ImagemRegistro(16).cor(0, 0, 128, 0).b);
}

TEST_F(Cadastros, SavedDefinitionsJoinTheOpenStudyAndSelectionModeNeedsOne)
{
    gravarArquivo(dados("Fatores/1.ftr"), fatorFixture(1, "SN", 5));
    // Without a study: asked for the selection list, the window opens in normal mode; the
    // export says why it cannot run.
    abrirJanelaRegistrada(QStringLiteral("frmFatores"), janela, QStringLiteral("selecao"));
    auto* semEstudo = janela->findChild<CfrmFatores*>(QStringLiteral("frmFatores"));
    ASSERT_NE(semEstudo, nullptr);
    EXPECT_FALSE(semEstudo->emModoSelecao());
    apertar(semEstudo, "btnExportar");
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_TRUE(perguntador->perguntas.first().texto.contains("exame"));
    // Deleted at once because it is a child of the main window, where the later search by the same
    // name would find it again.
    delete semEstudo;

    CControleExame* c = abrirEstudo();
    ASSERT_NE(c->dadosProjeto, nullptr);
    auto* pontos = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(pontos, nullptr);
    digitar(pontos, "txtNome", "Sela");
    apertar(pontos, "btnSalvar");
    // The saved point must already be in the open study's own store, without the study being
    // opened again. Its id is 1 because the landmark folder was empty.
    ASSERT_NE(buscarPorId(c->dadosProjeto->getPontos(), 1), nullptr);
    EXPECT_EQ(buscarPorId(c->dadosProjeto->getPontos(), 1)->nome, QByteArray("Sela"));

    janela->findChild<QAction*>(QStringLiteral("actionSelecionar_Fatores"))->trigger();
    CfrmFatores* selecao = nullptr;
    // Several windows may carry this name, so the one wanted is recognised by its mode.
    for (CfrmFatores* f : janela->findChildren<CfrmFatores*>(QStringLiteral("frmFatores")))
        if (f->emModoSelecao())
            selecao = f;
    ASSERT_NE(selecao, nullptr);
    EXPECT_EQ(filho<QTabWidget>(selecao, "tabWidget")->count(), 1);
    const int antes = c->avaliacaoAtual->detalhes->size();
    QTableView* tabela = filho<QTableView>(selecao, "tableView");
    // Choosing the same row twice adds two items for the same factor: the selection list does not
    // filter out duplicates.
    selecao->seleciona(tabela->model()->index(0, 0));
    selecao->seleciona(tabela->model()->index(0, 0));
    ASSERT_EQ(c->avaliacaoAtual->detalhes->size(), antes + 2);
    EXPECT_EQ(c->avaliacaoAtual->detalhes->last()->fator, 1);
}

TEST_F(Cadastros, StyleChooserSetsTheStudysStyleOrOpensTheRegistry)
{
    abrirJanelaRegistrada(QStringLiteral("frmSelMedida"), janela, false);
    auto* seletor = janela->findChild<CfrmSelMedida*>(QStringLiteral("frmSelMedida"));
    ASSERT_NE(seletor, nullptr);
    auto* lista = filho<QListWidget>(seletor, "lwMedida");
    ASSERT_EQ(lista->count(), 3);   // the two built-in styles and "+Adicionar"
    EXPECT_EQ(lista->item(2)->text(), "+Adicionar");
    // Without a study the choice is refused with a reason.
    seletor->seleciona(lista->item(1));
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_TRUE(perguntador->perguntas.first().texto.contains("exame"));

    CControleExame* c = abrirEstudo();
    abrirJanelaRegistrada(QStringLiteral("frmSelMedida"), janela, false);
    EXPECT_EQ(janela->findChildren<CfrmSelMedida*>(QStringLiteral("frmSelMedida")).size(), 1);   // one chooser, refilled
    // Refilling replaces the entries but keeps the list widget, so the item is fetched again by
    // its row and not kept from before the reopening.
    seletor->seleciona(lista->item(1));
    ASSERT_NE(c->medidaAtual, nullptr);
    EXPECT_EQ(c->medidaAtual->id, 2);
    EXPECT_FALSE(seletor->isVisible());
    // The last entry opens the registry and leaves the style alone.
    seletor->show();
    // The chooser hid itself after the last choice and is shown again first. This entry is no
    // style, so the study must keep style 2.
    seletor->seleciona(lista->item(2));
    EXPECT_EQ(c->medidaAtual->id, 2);
    bool registroAberto = false;
    for (CfrmMedida* m : janela->findChildren<CfrmMedida*>(QStringLiteral("frmMedida")))
        registroAberto = registroAberto || m->isVisible();
    EXPECT_TRUE(registroAberto);
    // As a child of the main window the chooser would otherwise live on with it and be found by a
    // later search for its name.
    delete seletor;
}
