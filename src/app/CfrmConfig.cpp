/*
 * Copies the configuration singleton's values into the form's controls and, on saving, back again.
 * The constructor builds, connects and translates the form, then popular fills it; salvar goes the
 * other way, first through the singleton's members and its file, then through the settings stored
 * one by one with gravarValor. A chosen colour lives only in its button's style sheet, written by
 * mostrarCor and read by corDoBotao. Edits therefore stay in the controls until salvar runs, and
 * closing the window by another route drops them.
 */
#include "CfrmConfig.h"
#include "ui_CfrmConfig.h"

#include "CContaNuvem.h"
#include "CParametros.h"
#include "DpiWindows.h"
#include "Perguntador.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>

namespace {

// Shared by the function that writes the style sheet and the one that reads it. If the two used
// different text, the reader would fall back to the palette colour.
const char kPrefixoCor[] = "background-color:";

// The colour a colour button shows (its style sheet holds "background-color:" and the
// colour's name).
QColor corDoBotao(const QPushButton* botao)
{
    const QString folha = botao->styleSheet();
    const int i = folha.indexOf(QLatin1String(kPrefixoCor));
    if (i >= 0) {
        // sizeof counts the terminating zero, hence the 1 taken off: 18 - 1 = 17 characters are
        // skipped. "background-color:#ff0000; border:0" gives "#ff0000", the text up to the first
        // semicolon.
        const QColor cor(folha.mid(i + int(sizeof(kPrefixoCor)) - 1).section(QLatin1Char(';'), 0, 0).trimmed());
        if (cor.isValid())
            return cor;
    }
    // With no readable colour in the style sheet, the button's palette colour is the answer, so
    // callers get a colour in either case.
    return botao->palette().color(QPalette::Button);
}

void mostrarCor(QPushButton* botao, const QColor& cor)
{
    // Replaces the button's whole style sheet. name() has the form "#rrggbb", without alpha, so
    // that is what corDoBotao reads back.
    botao->setStyleSheet(QLatin1String(kPrefixoCor) + cor.name());
}

void marcarPorTexto(QComboBox* caixa, const QString& texto)
{
    // findText matches the whole text and its case. A text that is not in the list leaves the
    // current row selected.
    const int i = caixa->findText(texto);
    if (i >= 0)
        caixa->setCurrentIndex(i);
}

QString simNao(bool marcado)
{
    return marcado ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// The order matters: setupUi creates the controls that everything after it uses, and the title and
// tab names are set after traduzirControles so that they prevail over what it gave them. popular
// comes last, when the form is complete.
CfrmConfig::CfrmConfig(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmConfig>())
{
    ui->setupUi(this);

    connect(ui->btnSalvar, &QPushButton::pressed, this, &CfrmConfig::salvar);
    connect(ui->btnCancelar, &QPushButton::pressed, this, &CfrmConfig::cancelar);
    connect(ui->btnDados, &QToolButton::pressed, this, &CfrmConfig::dados_click);
    connect(ui->btnCamImg, &QToolButton::pressed, this, &CfrmConfig::img_click);
    connect(ui->btnDPI4k, &QPushButton::pressed, this, &CfrmConfig::btnDPI4K_Click);
    // The six colour buttons share one slot, which finds out through sender() which of them was
    // pressed.
    for (QPushButton* b : {ui->pbCoronal, ui->pbSagital, ui->pbAxial, ui->pbCorRegua, ui->pbCorNumeros, ui->pbCorCurva})
        connect(b, &QPushButton::pressed, this, &CfrmConfig::selecionaCor);

    CParametros::getInstancia()->traduzirControles(this);
    setWindowTitle(textoIdioma(QStringLiteral("Configurações"), QStringLiteral("Settings")));
    ui->tabWidget->setTabText(0, textoIdioma(QStringLiteral("Geral"), QStringLiteral("General")));
    ui->tabWidget->setTabText(1, textoIdioma(QStringLiteral("Opções"), QStringLiteral("Options")));
    ui->tabWidget->setTabText(2, textoIdioma(QStringLiteral("Integração"), QStringLiteral("Integration")));
    ui->tabWidget->setTabText(3, textoIdioma(QStringLiteral("Cor"), QStringLiteral("Color")));
    popular();
}

CfrmConfig::~CfrmConfig() = default;

void CfrmConfig::popular()
{
    CParametros* p = CParametros::getInstancia();
    ui->txtDados->setText(p->pastaDados);
    ui->spEsp->setValue(p->espessuraPlano);
    // Any English variant selects "en-us" and any Portuguese one "pt-br", so "en_GB" shows as
    // "en-us". Another language shows the first row.
    if (p->idioma.startsWith(QLatin1String("en"), Qt::CaseInsensitive))
        marcarPorTexto(ui->cmbIdioma, QStringLiteral("en-us"));
    else if (p->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        marcarPorTexto(ui->cmbIdioma, QStringLiteral("pt-br"));
    else
        ui->cmbIdioma->setCurrentIndex(0);
    ui->txtCaminhoImagens->setText(p->caminhoImagens);
    ui->txtCaminhoDICOM->setText(p->caminhoDicom);
    ui->txtCaminhoDICOM2->setText(p->caminhoDicom2);
    marcarPorTexto(ui->cmbFilme, p->filmePadrao);
    ui->txtUser->setText(p->adminUser);
    ui->txtPass->setText(decodificarSenha(p->adminPass));

    // The same six pairs appear in salvar, and the same buttons in the constructor's connections.
    // A new colour has to be added in all three places.
    const QList<QPair<QPushButton*, QColor>> cores = {
        {ui->pbCoronal, p->corCoronal2}, {ui->pbSagital, p->corSagital2},       {ui->pbAxial, p->corAxial2},
        {ui->pbCorRegua, p->corRegua},   {ui->pbCorNumeros, p->corNumeroRegua}, {ui->pbCorCurva, p->corCurva}};
    for (const auto& c : cores)
        c.first->setText(QString());
    for (const auto& c : cores)
        mostrarCor(c.first, c.second);

    // QString::number writes '.' as the decimal point whatever the system's locale, which is the
    // form salvar reads back: 9.5 shows as "9.5". At most six significant digits are shown.
    ui->txtFonte->setText(QString::number(p->fontMedida, 'g', 6));
    ui->chkObliquoNoArquivo->setChecked(p->obliquoNoArquivo == 1);
    ui->txtFrame->setText(QString::number(p->frameVideo));
    ui->chkSalvarSR_D->setChecked(p->salvarSR_DV);
    ui->chkMostraGiroVolume->setChecked(p->giroVolume);
    // These settings are kept as text: exactly "S" ticks the box, and an unset or different value
    // leaves it clear.
    ui->chkDicas->setChecked(p->lerValor(QStringLiteral("Dicas")) == QLatin1String("S"));
    ui->chkRecolherPainelDireito->setChecked(p->lerValor(QStringLiteral("RecolherPainel")) == QLatin1String("S"));
    ui->chkNaoFechar->setChecked(p->lerValor(QStringLiteral("NaoFechar")) == QLatin1String("S"));
    ui->chkAnonimo->setChecked(p->modoAnonimo);
    marcarPorTexto(ui->cmbIdioma_2, p->formatoData);
    // This setting uses "2" and "1" instead of "S" and "N". Any value but "2", an unset one
    // included, shows as off and is written as "1" on saving.
    ui->chkAngulaAoVivo->setChecked(p->lerValor(QStringLiteral("PosReal")) == QLatin1String("2"));
    ui->chkOpcaoCompactar->setChecked(p->lerValor(QStringLiteral("MostraCompactar")) == QLatin1String("S"));
}

void CfrmConfig::salvar()
{
    CParametros* p = CParametros::getInstancia();
    // The members take the new values before the file is written, because p->salvar() takes no
    // arguments and works from the singleton. They keep those values in memory even when the write
    // fails.
    p->pastaDados = ui->txtDados->text();
    p->espessuraPlano = ui->spEsp->value();
    // Kept for the comparison near the end, which ignores case: the list stores "pt-br", so a
    // former "pt-BR" does not count as a change of language.
    const QString idiomaAnterior = p->idioma;
    p->idioma = ui->cmbIdioma->currentText();
    p->caminhoImagens = ui->txtCaminhoImagens->text();
    p->caminhoDicom = ui->txtCaminhoDICOM->text();
    p->caminhoDicom2 = ui->txtCaminhoDICOM2->text();
    p->filmePadrao = ui->cmbFilme->currentText();
    p->adminUser = ui->txtUser->text();
    p->adminPass = codificarSenha(ui->txtPass->text());
    p->corCoronal2 = corDoBotao(ui->pbCoronal);
    p->corSagital2 = corDoBotao(ui->pbSagital);
    p->corAxial2 = corDoBotao(ui->pbAxial);
    p->corRegua = corDoBotao(ui->pbCorRegua);
    p->corNumeroRegua = corDoBotao(ui->pbCorNumeros);
    p->corCurva = corDoBotao(ui->pbCorCurva);
    // Numbers are read in the C locale: "9,5" is not a number and becomes 0.
    p->fontMedida = QLocale::c().toDouble(ui->txtFonte->text().trimmed());
    p->obliquoNoArquivo = ui->chkObliquoNoArquivo->isChecked() ? 1 : 0;
    // Read as strictly as the font size: "30" gives 30, while "abc" or an empty field gives 0.
    p->frameVideo = QLocale::c().toInt(ui->txtFrame->text().trimmed());
    p->salvarSR_DV = ui->chkSalvarSR_D->isChecked();
    p->giroVolume = ui->chkMostraGiroVolume->isChecked();
    p->modoAnonimo = ui->chkAnonimo->isChecked();

    if (!p->salvar()) {
        // The old file is kept whole; the window stays open so that nothing typed is lost.
        p->gravarLog(QStringLiteral("Configuration not written: ") + p->arquivoIni);
        Perguntador::atual()->aviso(
            this, QGuiApplication::applicationDisplayName(),
            textoIdioma(QStringLiteral("Não foi possível gravar a configuração em %1.\nO arquivo anterior foi mantido."),
                        QStringLiteral("The settings could not be written to %1.\nThe previous file was kept."))
                .arg(p->arquivoIni));
        return;
    }

    // Reached only once the file has been written, so a failed save leaves these single settings
    // as they were.
    p->gravarValor(QStringLiteral("Dicas"), simNao(ui->chkDicas->isChecked()), true);
    p->gravarValor(QStringLiteral("RecolherPainel"), simNao(ui->chkRecolherPainelDireito->isChecked()), true);
    p->gravarValor(QStringLiteral("NaoFechar"), simNao(ui->chkNaoFechar->isChecked()), true);
    p->gravarValor(QStringLiteral("PosReal"),
                   ui->chkAngulaAoVivo->isChecked() ? QStringLiteral("2") : QStringLiteral("1"), true);
    p->gravarValor(QStringLiteral("MostraCompactar"), simNao(ui->chkOpcaoCompactar->isChecked()), true);
    // The windows are translated while they are built: a new language shows in full only
    // once the program is reopened. Said in the language chosen.
    if (idiomaAnterior.compare(p->idioma, Qt::CaseInsensitive) != 0)
        Perguntador::atual()->informacao(
            this, QGuiApplication::applicationDisplayName(),
            textoIdioma(QStringLiteral("O novo idioma vale por inteiro quando o programa for reaberto."),
                        QStringLiteral("The new language applies in full once the program is reopened.")));
    close();
}

void CfrmConfig::cancelar()
{
    close();
}

void CfrmConfig::dados_click()
{
    const QString pasta = Perguntador::atual()->pasta(this, tr("Selecionar pasta de dados..."),
                                                      CParametros::getInstancia()->pastaBase);
    // The data folder is joined to file names by plain concatenation, for example in
    // caminhoLocalServidor, so it must end in '/': "D:/dados" is entered as "D:/dados/". An empty
    // answer leaves the field alone.
    if (!pasta.isEmpty())
        ui->txtDados->setText(pasta + QLatin1Char('/'));
}

void CfrmConfig::img_click()
{
    const QString pasta = Perguntador::atual()->pasta(this, tr("Selecionar pasta de imagens..."),
                                                      CParametros::getInstancia()->pastaBase);
    if (!pasta.isEmpty())
        ui->txtCaminhoImagens->setText(pasta);
}

void CfrmConfig::selecionaCor()
{
    // sender() is set only while a signal is being delivered. Called directly, the slot gets null
    // here and does nothing.
    if (auto* botao = qobject_cast<QPushButton*>(sender()))
        escolherCor(botao);
}

void CfrmConfig::escolherCor(QPushButton* botao)
{
    // The picker starts from the colour the button shows, which may be an earlier choice not yet
    // saved.
    const QColor cor = Perguntador::atual()->cor(this, corDoBotao(botao), QString());
    // A cancelled dialog leaves the button as it was.
    if (cor.isValid())
        mostrarCor(botao, cor);
}

void CfrmConfig::btnDPI4K_Click()
{
    // When the registration reports failure, the window stays open and nothing is shown from here.
    // On success it closes without going through salvar, so other edits in the form are not
    // stored.
    if (!DpiWindows::registrarModoCompatibilidade(QCoreApplication::applicationFilePath()))
        return;
    CParametros::getInstancia()->mostrarMensagem(
        textoIdioma(QStringLiteral("Feche a aplicação para aplicar!"), QStringLiteral("Close the application to apply!")));
    close();
}

CfrmConfig* abrirConfiguracoes(QWidget* pai)
{
    // Each call makes another window. A parent deletes it along with itself; with a null parent,
    // deleting it falls to the caller.
    auto* janela = new CfrmConfig(pai);
    janela->show();
    return janela;
}
