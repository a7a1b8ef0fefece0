/*
 * Lets the user try a transfer-function shift on the open study and keep it for the scanner that
 * made the study. The slider drives setShiftFiltroAp, which moves the view at once, while Salvar
 * asks first and then writes the slider's value to the scanner's ini file. The study is looked up
 * afresh at each use, so the window holds no pointer to it.
 */
#include "frmAparelho.h"
#include "ArquivoIni.h"
#include "ui_frmAparelho.h"

#include "Atualizacao.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "NomeArquivoSeguro.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "views/CVolume3d.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QSettings>

namespace {

CControleExame* controleAtual()
{
    return CParametros::getInstancia()->controleExame;
}

// The scanner identifier of the open study as one safe file-name component.
QString aparelhoAtual()
{
    // Without a study or project the identifier is empty; the callers get a plain string in either
    // case.
    CControleExame* c = controleAtual();
    return c && c->projeto ? nomeArquivoSeguro(QString::fromLatin1(c->projeto->aparelho)) : QString();
}

} // namespace

QString frmAparelho::arquivoAparelho(const QString& aparelho)
{
    // The name is cleaned here as well, so a raw identifier from another caller cannot lead
    // outside the folder.
    return ResolvedorCaminho::resolver(CParametros::getInstancia()->caminhoDados(
        QStringLiteral("filtros/"), nomeArquivoSeguro(aparelho), QStringLiteral(".ini")));
}

frmAparelho::frmAparelho(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmAparelho>())
{
    ui->setupUi(this);
    CParametros::getInstancia()->traduzirControles(this);

    // The study's current shift; set before the slider is connected, so neither the view
    // nor the value label changes.
    CControleExame* c = controleAtual();
    // Without a 3-D view the slider keeps the position given by the form.
    if (c && c->volume3d)
        ui->sldShift->setValue(c->volume3d->shiftFiltro);

    ui->lblImg1->setPixmap(QPixmap(QStringLiteral(":img/img/certo.png")));
    ui->lblImg2->setPixmap(QPixmap(QStringLiteral(":img/img/errado.png")));

    connect(ui->btnOk, &QPushButton::pressed, this, &frmAparelho::Salvar);
    connect(ui->sldShift, &QSlider::valueChanged, this, &frmAparelho::setShiftFiltroAp);
    connect(ui->chkAjusteFino, &QCheckBox::clicked, this, &frmAparelho::ajusteFino);
}

frmAparelho::~frmAparelho() = default;

void frmAparelho::setShiftFiltroAp(int n)
{
    // arg() fills the lowest-numbered marker first, so n replaces %0 and the word replaces %1: for
    // 120 the label reads "Valor = 120".
    ui->lblDensidade->setText(
        QStringLiteral("%1 = %0").arg(n).arg(textoIdioma(QStringLiteral("Valor"), QStringLiteral("Value"))));
    // The main window shows the value and moves the 3-D view; without its slot the view
    // is moved here.
    QWidget* principal = parentWidget();
    // The slot is looked up by its exact signature, so renaming it or changing its parameter in
    // the main window silently switches to the direct path below. The return keeps the view from
    // being moved twice.
    if (principal && principal->metaObject()->indexOfSlot("setShiftFiltroGUI(int)") >= 0) {
        QMetaObject::invokeMethod(principal, "setShiftFiltroGUI", Qt::DirectConnection, Q_ARG(int, n));
        return;
    }
    CControleExame* c = controleAtual();
    if (!c || !c->volume3d)
        return;
    c->volume3d->setShiftFiltro(n);
    c->renderizar3d();
}

void frmAparelho::ajusteFino()
{
    // Fine mode narrows the range to 150 on either side of the current value, so the same slider
    // travel covers smaller steps: at 400 it runs from 250 to 550. Near an end it may pass the
    // normal limits, as 3000 gives 2850 to 3150. Leaving fine mode then pulls a value of 3100 back
    // to 3000, and the slider's signal moves the view along.
    if (ui->chkAjusteFino->isChecked()) {
        const int valor = ui->sldShift->value();
        ui->sldShift->setMinimum(valor - 150);
        ui->sldShift->setMaximum(valor + 150);
    } else {
        ui->sldShift->setMinimum(-1500);
        ui->sldShift->setMaximum(3000);
    }
}

void frmAparelho::Salvar()
{
    const QString aparelho = aparelhoAtual();
    const QString texto = textoIdioma(QStringLiteral("Definir todos os filtros do aparelho "),
                                      QStringLiteral("Set all filters of the scanner "))
                          + aparelho
                          + textoIdioma(QStringLiteral("  abrir na faixa selecionada?\n"),
                                        QStringLiteral(" to be opened with the selected threshold?\n"));
    // Yes is the preselected answer. No and Cancel have the same effect: nothing is stored and the
    // window closes, while the shift already applied to the view stays.
    const QMessageBox::StandardButton resposta =
        Perguntador::atual()->pergunta(this, QGuiApplication::applicationName(), texto,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (resposta == QMessageBox::Yes) {
        const int valor = ui->sldShift->value();
        const QString arquivo = arquivoAparelho(aparelho);
        // The folder has to exist before the ini file can be written into it.
        CParametros::getInstancia()->criarPasta(QFileInfo(arquivo).absolutePath());
        QString erro;
        // The lambda fills in the settings and gravarIni does the writing; on failure the reason
        // arrives in erro and goes to the log, not to the user.
        if (!gravarIni(arquivo, [&](QSettings& ini) {
                ini.beginGroup(QStringLiteral("Config"));
                ini.setValue(QStringLiteral("shift"), valor);
                ini.endGroup();
            }, &erro))
            gravarLog(QStringLiteral("Scanner settings not written: ") + erro);
        consultarMensagens(QStringLiteral("shift Aparelho %0=%1").arg(aparelho).arg(valor));
    }
    close();
}

frmAparelho* abrirAparelho(QWidget* pai)
{
    if (!controleAtual())
        return nullptr;
    auto* janela = new frmAparelho(pai);
    janela->show();
    return janela;
}
