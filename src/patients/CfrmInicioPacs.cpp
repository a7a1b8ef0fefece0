// The start window's PACS tab: a patient-level query by name fills the patient list (one
// entry per patient, told apart by Patient ID), a click lists the patient's studies, and a
// double click retrieves the patient (or the study) into a folder of its own and opens it.
//
// The find and the move run as PACS jobs on their own thread; the window waits in a
// progress box whose Cancel ends the job, so the start window never hangs on a silent peer.
#include "CfrmInicio.h"

#include "CParametros.h"
#include "Pacs.h"
#include "Perguntador.h"
#include "ui_CfrmInicio.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QListWidget>
#include <QPair>
#include <QProgressDialog>
#include <QSet>

#include <functional>
#include <memory>

namespace {

// The connection as the tab's fields give it now; a port that is not a number is 0.
ConexaoPacs conexaoDaAba(Ui_frmInicio* ui)
{
    ConexaoPacs c;
    c.host = ui->txtServidorPacs->text().trimmed();
    c.porta = ui->txtPortaPacs->text().trimmed().toInt();
    c.aeChamador = ui->txtAETitle->text().trimmed();
    c.aeChamado = ui->txtCallAPP->text().trimmed();
    c.portaLocal = ui->txtPortaSCP->text().trimmed().toInt();
    return c;
}

// Starts a job (given the call to make at its end) and waits for it in a progress box
// whose Cancel cancels it. The wait is a local event loop (the window's events go on) that
// the job's end quits; the job's own limits (its deadline, the peer's silence) end it too.
using IniciarTarefa = std::function<std::shared_ptr<TarefaPacs>(TarefaPacs::AoTerminar)>;

ResultadoPacs aguardar(const IniciarTarefa& iniciar, QWidget* pai, const QString& texto)
{
    QProgressDialog caixa(texto, textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), 0, 0, pai);
    caixa.setWindowModality(Qt::WindowModal);
    caixa.setMinimumDuration(300);
    caixa.setValue(0);   // the box shows itself after those 300 ms (not Qt's default 4 s)
    QEventLoop laco;
    // Called on the job's thread; the loop outlives the job (the result is awaited below).
    const std::shared_ptr<TarefaPacs> tarefa =
        iniciar([&laco](const ResultadoPacs&) { QMetaObject::invokeMethod(&laco, "quit", Qt::QueuedConnection); });
    QObject::connect(&caixa, &QProgressDialog::canceled, &laco, [&tarefa] { tarefa->cancelar(); });
    laco.exec(QEventLoop::AllEvents);
    return tarefa->esperar();
}

void avisar(QWidget* pai, const QString& texto)
{
    Perguntador::atual()->aviso(pai, QGuiApplication::applicationDisplayName(), texto);
}

} // namespace

QString CfrmInicio::pastaRecuperacaoPaciente(const QString& base, const QString& nome, const QString& id)
{
    return pastaRecuperacaoPacs(base, nome, id);
}

void CfrmInicio::btnQuery_Click()
{
    const ConexaoPacs c = conexaoDaAba(ui);
    const QString nome = ui->txtNomePacPacs->text();
    const ResultadoPacs r =
        aguardar(
            [&](TarefaPacs::AoTerminar fim) {
                return TarefaPacs::consultar(c, nome, LimitesPacs::doConfigurado(), {}, std::move(fim));
            },
            this,
                 textoIdioma(QStringLiteral("Consultando o PACS..."), QStringLiteral("Querying the PACS...")));
    ui->lvwPacientesPacs->clear();
    ui->lvwStudies->clear();
    if (!r.ok) {
        if (!r.cancelado)
            avisar(this, textoIdioma(QStringLiteral("A consulta ao PACS falhou: %1"), QStringLiteral("The PACS query failed: %1"))
                             .arg(r.erro));
        return;
    }
    // One entry per patient: the studies carry the Patient ID that tells two patients of one
    // name apart; a patient without studies keeps the name the patient-level answer gave.
    QList<QPair<QString, QString>> pacientes;
    QSet<QString> nomesComEstudo;
    for (const EstudoPacs& e : r.estudos) {
        const QPair<QString, QString> chave(e.paciente, e.idPaciente);
        if (!pacientes.contains(chave))
            pacientes << chave;
        nomesComEstudo.insert(e.paciente);
    }
    for (const QString& n : r.pacientes)
        if (!nomesComEstudo.contains(n)) {
            pacientes << qMakePair(n, QString());
            nomesComEstudo.insert(n);
        }
    for (const auto& p : pacientes) {
        auto* item = new QListWidgetItem(p.second.isEmpty() ? p.first
                                                            : QStringLiteral("%1   [ID %2]").arg(p.first, p.second),
                                         ui->lvwPacientesPacs);
        item->setData(PAPEL_NOME_PACS, p.first);
        item->setData(Qt::StatusTipRole, p.second);
        QStringList estudos;
        for (const EstudoPacs& e : r.estudos)
            if (e.paciente == p.first && e.idPaciente == p.second)
                estudos << QStringLiteral("%1\t%2\t%3").arg(e.uidEstudo, e.data, e.descricao);
        item->setData(PAPEL_UID_PACS, estudos);
    }
    if (!r.aviso.isEmpty())
        avisar(this, r.aviso);
}

void CfrmInicio::lvwPacientesPacs_Click(QListWidgetItem* item)
{
    ui->lvwStudies->clear();
    if (!item)
        return;
    for (const QString& linha : item->data(PAPEL_UID_PACS).toStringList()) {
        const QStringList campos = linha.split(QLatin1Char('\t'));
        QString data = campos.value(1);
        if (data.size() == 8)
            data = QStringLiteral("%1/%2/%3").arg(data.mid(6, 2), data.mid(4, 2), data.left(4));
        auto* estudo = new QListWidgetItem(QStringLiteral("%1  %2").arg(data, campos.value(2)).trimmed(), ui->lvwStudies);
        estudo->setData(PAPEL_UID_PACS, campos.value(0));
        estudo->setData(PAPEL_NOME_PACS, item->data(PAPEL_NOME_PACS));
        estudo->setData(Qt::StatusTipRole, item->data(Qt::StatusTipRole));
    }
}

void CfrmInicio::lvwStudies_DblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString nome =
        item->data(PAPEL_NOME_PACS).isValid() ? item->data(PAPEL_NOME_PACS).toString() : item->text();
    const QString id = item->data(Qt::StatusTipRole).toString();
    const QString uid = item->data(PAPEL_UID_PACS).type() == QVariant::String ? item->data(PAPEL_UID_PACS).toString()
                                                                              : QString();
    // The fields as they are now, not as they were for the query.
    const ConexaoPacs c = conexaoDaAba(ui);
    const QString base = CParametros::getInstancia()->pastaBase + QStringLiteral("/DICOM/");
    const QString pasta = pastaRecuperacaoPaciente(base, nome, id);
    CParametros::getInstancia()->criarPasta(pasta);
    const QString texto = textoIdioma(QStringLiteral("Recebendo as imagens de %1..."), QStringLiteral("Receiving the images of %1..."))
                              .arg(nome);
    ResultadoPacs r;
    if (!uid.isEmpty()) {
        r = aguardar(
            [&](TarefaPacs::AoTerminar fim) {
                return TarefaPacs::moverEstudos(c, {uid}, pasta, LimitesPacs::doConfigurado(), {}, std::move(fim));
            },
            this, texto);
    } else if (!id.isEmpty()) {
        // By Patient ID: the studies of this patient only, found again now.
        const ResultadoPacs busca = aguardar(
            [&](TarefaPacs::AoTerminar fim) {
                return TarefaPacs::consultar(c, nome, LimitesPacs::doConfigurado(), {}, std::move(fim));
            },
            this, texto);
        QStringList uids;
        for (const EstudoPacs& e : busca.estudos)
            if (e.paciente == nome && e.idPaciente == id)
                uids << e.uidEstudo;
        if (!busca.ok || uids.isEmpty()) {
            r = busca;
            if (r.ok) {
                r.ok = false;
                r.erro = textoIdioma(QStringLiteral("o PACS não tem mais estudos deste paciente"),
                                     QStringLiteral("the PACS holds no study of this patient any more"));
            }
        } else {
            r = aguardar(
            [&](TarefaPacs::AoTerminar fim) {
                return TarefaPacs::moverEstudos(c, uids, pasta, LimitesPacs::doConfigurado(), {}, std::move(fim));
            },
            this, texto);
        }
    } else {
        r = aguardar(
            [&](TarefaPacs::AoTerminar fim) {
                return TarefaPacs::moverPaciente(c, nome, base, LimitesPacs::doConfigurado(), {}, std::move(fim));
            },
            this, texto);
    }
    if (!r.ok) {
        // Nothing to open: the user stays here and reads why.
        if (!r.cancelado)
            avisar(this, textoIdioma(QStringLiteral("A recuperação do PACS falhou: %1"),
                                     QStringLiteral("The PACS retrieve failed: %1"))
                             .arg(r.erro));
        return;
    }
    if (!r.aviso.isEmpty())
        avisar(this, r.aviso);
    abrirNoPrincipal(pasta, -1);
}

// Retrieve: what a double click retrieves, for the study picked in the study list or,
// without one, the patient picked in the patient list.
void CfrmInicio::btnBaixarPacs_Click()
{
    QListWidgetItem* item = ui->lvwStudies->currentItem();
    if (!item || !item->isSelected())
        item = ui->lvwPacientesPacs->currentItem();
    if (!item) {
        avisar(this, textoIdioma(QStringLiteral("Pesquise o PACS e selecione um paciente ou um estudo para baixar."),
                                 QStringLiteral("Query the PACS and select a patient or a study to retrieve.")));
        return;
    }
    lvwStudies_DblClick(item);
}
