// The remote case manager's actions: status changes, the grid's context menu, the sync tool,
// the single-file upload, opening a case by double click and the DICOM import into a case.
#include "CFrmProcessos.h"

#include "CBuildPST.h"
#include "GravacaoVolume.h"
#include "CCabecalhoDicom.h"
#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "CRecentesPST.h"
#include "CasosRemotos.h"
#include "CfrmPaciente.h"
#include "EsperaRemota.h"
#include "FuncoesJanela.h"
#include "Http.h"
#include "Pacs.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "Rotinas.h"
#include "ServicoRemoto.h"
#include "Sincronizacao.h"
#include "TextoCampo.h"
#include "VUXQuilm.h"
#include "ui_CFrmProcessos.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QUrl>

using namespace CasosRemotos;

namespace
{
// The item role under which the case grid keeps a date as the server sent it. preencherProjeto
// reads columns 3 and 4 by it, so the code that fills the grid must store them under the same
// number.
constexpr int PAPEL_DATA = Qt::UserRole + 1;

// Closes the named window only when it exists and is visible, so a hidden one gets no second close
// event. The name is compared as it stands, so renaming a window means changing the calls here
// too.
void fecharJanela(const char* nome)
{
    if (QWidget* w = buscarJanelaWidget(QString::fromLatin1(nome)))
        if (w->isVisible())
            w->close();
}

// The patient of a DICOM study: the name (decoded by the file's character set) and the
// Patient ID of the first file of its folder that reads as DICOM.
bool pacienteDoEstudo(const QString& pasta, QString* nome, QString* id)
{
    // Files that cannot be read as DICOM are passed over, so one stray file does not hide the
    // patient. When none can be read the result is false and both outputs keep what they held.
    for (const QString& arquivo : CDicomInfoPST::arquivosDicom(pasta)) {
        const std::shared_ptr<const CCabecalhoDicom> c = CCabecalhoDicom::obter(pasta + QLatin1Char('/') + arquivo);
        if (!c || !c->valido)
            continue;
        // The character set (0008,0005) comes from the same header as the name and the ID, because
        // other files of the folder may declare another one.
        const QByteArray conjunto = c->texto(0x0008, 0x0005);
        *nome = decodificarTextoDicom(c->texto(0x0010, 0x0010), conjunto).trimmed();
        *id = decodificarTextoDicom(c->texto(0x0010, 0x0020), conjunto).trimmed();
        return true;
    }
    return false;
}
} // namespace

// ---- status changes ----

int CFrmProcessos::confirmarSituacao(QWidget* pai, int situacao)
{
    // Yes is the default button, so Enter confirms the change. Callers must compare with
    // QMessageBox::Yes, as any other result means the change was not confirmed.
    return Perguntador::atual()->pergunta(pai, QApplication::applicationName(), perguntaSituacao(situacao),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
}

// These three slots take no arguments so that menu actions can connect to them directly. They fix
// the status codes used throughout: 1 concludes a step, 0 opens it again, 2 marks it as in
// progress. All three ask before changing anything.
void CFrmProcessos::baixarProcesso() { realizarProcesso(1, false); }
void CFrmProcessos::desfazerBaixa() { realizarProcesso(0, false); }
void CFrmProcessos::iniciarProcesso() { realizarProcesso(2, false); }

// Sends one request per selected row, one after the other, then refreshes the list. With
// semPerguntar the call is silent: no message for an empty selection, no check of the step filter
// and no confirmation, so the caller must have settled these. abrirFSync uses that form after
// starting a cloud transfer.
void CFrmProcessos::realizarProcesso(int situacao, bool semPerguntar)
{
    CParametros* p = CParametros::getInstancia();
    const QList<int> linhas = linhasSelecionadas();
    if (linhas.isEmpty()) {
        if (!semPerguntar)
            p->mostrarMensagem(
                textoIdioma(QStringLiteral("Nenhum paciente selecionado!"), QStringLiteral("Patient not selected!")));
        return;
    }
    if (!semPerguntar) {
        // In cloud mode a step must be picked in the filter before a change is offered; index 0
        // and "nothing chosen" (-1) both fail the test. A clinic server has no such condition.
        if (modoNuvem() && ui->cmbProcessos->currentIndex() < 1) {
            p->mostrarMensagem(
                textoIdioma(QStringLiteral("Nenhum processo selecionado!"), QStringLiteral("Process not selected!")));
            return;
        }
        if (confirmarSituacao(this, situacao) != QMessageBox::Yes)
            return;
    }
    // Each request runs an event loop in which the user can close the window or its owner can
    // delete it. The pointer turns null on deletion, so it must be tested before any member is
    // read.
    QPointer<CFrmProcessos> vivo(this);
    // Read once before the loop: the app-name field can change while a request waits, and the rows
    // of one action must all go to the same service.
    const bool nuvem = modoNuvem();
    for (int linha : linhas) {
        // The step comes from the row itself and not from the step filter, so a selection that
        // mixes steps changes the right one in each case. The cloud knows the case by the uid in
        // column 3, a clinic server by the number in column 1.
        const int etapa = getDataGrid(linha, 8).toInt();
        if (nuvem)
            baixarProcessoCloud(getDataGrid(linha, 3).toString(), etapa, situacao);
        else
            baixarProcessoSO(getDataGrid(linha, 1).toInt(), etapa, situacao);
        // A window closed meanwhile sends no more.
        if (!vivo || fecharAposEspera)
            return;
    }
    // Refreshed once, after the last row, because the numbers in linhas refer to the grid as it
    // stood when the action began.
    atualizarLista();
}

// Marks one step of one case on a clinic server with a single GET that carries the login. The date
// sent is today's by this computer's clock. The call returns only when the request has ended, so
// the window may be gone afterwards.
void CFrmProcessos::baixarProcessoSO(int idAtd, int processo, int situacao)
{
    pedirGet(ServicoRemoto::urlBaixaPorLogin(servidorSO, ui->txtUsuario->text(), ui->txtSenha->text(), idAtd, processo,
                                             situacao, QDate::currentDate()));
}

// The cloud counterpart of baixarProcessoSO: a JSON POST that names the case by its uid and
// carries no date from here. The same caution about a deleted window applies after it.
void CFrmProcessos::baixarProcessoCloud(QString uid, int processo, int situacao)
{
    pedirPost(ServicoRemoto::urlAtualizaSituacao(),
              ServicoRemoto::corpoAtualizaSituacao(ui->txtUsuario->text(), ui->txtSenha->text(), uid, processo, situacao));
}

void CFrmProcessos::btnBaixaProcessoClick()
{
    // These are positions in the status filter, not status codes. Position 1 (open) or 3 leads to
    // concluding, and position 2 to reopening: with the filter at 2 the button ends in
    // realizarProcesso(0). At any other position it does nothing.
    const int situacao = ui->cmbSituacao->currentIndex();
    if (situacao == 1 || situacao == 3)
        baixarProcesso();
    else if (situacao == 2)
        desfazerBaixa();
}

void CFrmProcessos::contextMenuProcessos(QPoint pt)
{
    // What the menu offers depends on the access mode and on the step and status filters, not on
    // the row under the mouse. With no entry to offer, no empty menu appears.
    const QList<EntradaMenu> entradas =
        entradasMenu(ui->txtApp->text(), ui->cmbProcessos->currentIndex(), ui->cmbSituacao->currentIndex());
    if (entradas.isEmpty())
        return;
    // The menu lives on the stack, so the function behind exibidorMenu must not return before the
    // user has finished with it; a display that returned at once would destroy the menu and its
    // actions.
    QMenu menu(this);
    // The parameter pt of this helper is the Portuguese text and hides the slot's pt, the click
    // position, which is needed again when the menu is shown.
    const auto entrada = [&menu](const char* chave, const char* pt, const char* en) {
        return menu.addAction(traduzirChave(QLatin1String(chave), QString::fromUtf8(pt), QString::fromUtf8(en)));
    };
    for (EntradaMenu e : entradas) {
        QAction* a = nullptr;
        switch (e) {
        case EntradaMenu::Concluir:
            a = entrada("ltr.baixar", "Concluir Processo", "Conclude step");
            connect(a, &QAction::triggered, this, &CFrmProcessos::baixarProcesso);
            break;
        case EntradaMenu::Desfazer:
            a = entrada("ltr.desfazerBaixa", "Desfazer - Deixar Processo em aberto", "Undo - leave the step open");
            connect(a, &QAction::triggered, this, &CFrmProcessos::desfazerBaixa);
            break;
        case EntradaMenu::Iniciar:
            a = entrada("ltr.iniciarProcesso", "Iniciar - Marcar como em andamento", "Start - mark as in progress");
            connect(a, &QAction::triggered, this, &CFrmProcessos::iniciarProcesso);
            break;
        // This action gets no object name, unlike the next two, so abrirFSync finds neither
        // direction and starts the tool without one.
        case EntradaMenu::Sincronizar:
            a = entrada("ltr.sincronizar", "Sincronizar com servidor", "Synchronise with the server");
            connect(a, &QAction::triggered, this, &CFrmProcessos::abrirFSync);
            break;
        case EntradaMenu::Receber:
            a = entrada("ltr.receberMarcar", "Receber arquivos e marcar como em andamento (Download)",
                        "Receive files and mark as in progress (Download)");
            // abrirFSync tells receiving from sending by this object name alone. Renaming it here
            // without changing the comparison there would turn the action into a plain
            // synchronisation with no status change.
            a->setObjectName(QStringLiteral("pDownloadFsyncAction"));
            connect(a, &QAction::triggered, this, &CFrmProcessos::abrirFSync);
            break;
        case EntradaMenu::Enviar:
            a = entrada("ltr.enviarConcluir", "Enviar arquivos e marcar como Concluido (Up Load)",
                        "Send files and mark as concluded (Upload)");
            a->setObjectName(QStringLiteral("pUploadFsyncAction"));
            connect(a, &QAction::triggered, this, &CFrmProcessos::abrirFSync);
            break;
        case EntradaMenu::Importar:
            a = menu.addAction(textoIdioma(QStringLiteral("Importar DICOM"), QStringLiteral("Import DICOM")));
            a->setObjectName(QStringLiteral("pImportarDicom"));
            connect(a, &QAction::triggered, this, &CFrmProcessos::importarDICOM);
            break;
        }
    }
    exibidorMenu()(&menu, ui->grdProcessos->viewport()->mapToGlobal(pt));
}

// ---- the sync tool ----

void CFrmProcessos::avisarSemCaso()
{
    CParametros::getInstancia()->mostrarMensagem(
        ui->grdProcessos->rowCount() == 0
            ? textoIdioma(QStringLiteral("A lista de casos está vazia: use Pesquisar para trazer os casos do servidor."),
                          QStringLiteral("The case list is empty: use Search to bring the cases from the server."))
            : textoIdioma(QStringLiteral("Selecione um caso na lista primeiro."),
                          QStringLiteral("Select a case in the list first.")));
}

// Must come before any status change that goes with a transfer; otherwise a case could be marked
// as received or sent with no tool to move its files.
bool CFrmProcessos::exigirSync()
{
    if (!caminhoSync().isEmpty())
        return true;
    avisarSyncAusente();
    return false;
}

// Builds the folder from the clinic (column 6), the case number (column 0) and the chosen series.
// The cells are read directly because getDataGrid is not const and cannot be called here. A
// missing cell counts as an empty clinic or number 0, and no selection gives an empty path.
QString CFrmProcessos::pastaCasoSelecionado() const
{
    const QList<int> linhas = linhasSelecionadas();
    if (linhas.isEmpty())
        return QString();
    const QTableWidget* g = ui->grdProcessos;
    const int r = linhas.first();
    const QString clinica = g->item(r, 6) ? g->item(r, 6)->data(Qt::StatusTipRole).toString() : QString();
    const int seq = g->item(r, 0) ? g->item(r, 0)->data(Qt::StatusTipRole).toInt() : 0;
    return pastaCaso(CParametros::getInstancia()->caminhoDicom, clinica, seq, ui->cmbSerieDicom->currentData().toString());
}

// Starts the sync tool for the first selected row and changes the status to match the direction:
// sending concludes the step, receiving marks it as in progress. The cloud branch starts the tool
// first and changes the status afterwards, silently. The clinic branch changes the status first,
// with a question, and then starts the tool.
void CFrmProcessos::abrirFSync()
{
    const QList<int> linhas = linhasSelecionadas();
    if (linhas.isEmpty()) {
        avisarSemCaso();
        return;
    }
    // The values are copied out of the row now, because the clinic branch refreshes the list
    // through realizarProcesso before it uses the number.
    const int linha = linhas.first();
    const int seq = getDataGrid(linha, 0).toInt();
    const QString uid = getDataGrid(linha, 3).toString();
    const QString clinica = getDataGrid(linha, 6).toString();
    // sender() is meaningful only while the slot runs from a signal, so the name is taken before
    // anything that may open a dialog. Called directly, the slot has no sender and the direction
    // stays open.
    const QString origem = sender() ? sender()->objectName() : QString();
    const bool download = origem == QLatin1String("pDownloadFsyncAction") || origem == QLatin1String("btnReceber");
    const bool upload = origem == QLatin1String("pUploadFsyncAction") || origem == QLatin1String("btnEnviar");
    // Without the tool nothing is sent or received, so no status changes either.
    if (!exigirSync())
        return;

    if (modoNuvem()) {
        const QString serie = ui->cmbSerieDicom->currentData().toString();
        const QString modo = download ? QStringLiteral("receber") : upload ? QStringLiteral("enviar") : QString();
        const QStringList argumentos = argumentosSyncNuvem(pastaCasoSelecionado(), modo, clinica, seq, uid, serie);
        if (!executarSync(argumentos, this, false)) {
            avisarSyncAusente();
            return;
        }
        // The status follows only when the automatic update is ticked and the filter shows open
        // cases (position 1). With the filter at 3, for instance, receiving again leaves the
        // status alone. An empty modo changes nothing either.
        if (ui->chkAtualizacaoProcessoAutomatica->isChecked() && ui->cmbSituacao->currentIndex() == 1) {
            if (modo == QLatin1String("enviar"))
                realizarProcesso(1, true);
            else if (modo == QLatin1String("receber"))
                realizarProcesso(2, true);
        }
        return;
    }
    // "so" is the mode for a start without a direction; the two branches below replace it.
    QString modo = QStringLiteral("so");
    QPointer<CFrmProcessos> vivo(this);
    if (upload) {
        realizarProcesso(1, false);
        modo = QStringLiteral("upload");
    } else if (download) {
        realizarProcesso(2, false);
        modo = QStringLiteral("download");
    }
    // realizarProcesso waits for the server, so this window may have been deleted; it is the
    // parent handed to the tool call below.
    if (!vivo)
        return;
    if (!chamaSync(QString::number(seq), modo, this, false))
        avisarSyncAusente();
}

void CFrmProcessos::fazDownload(int, QString) {}
void CFrmProcessos::fazUpload(int, QString) {}
void CFrmProcessos::enviarVolume() {}

bool CFrmProcessos::sendfile(QString uid, QString numDicom, QString pasta, QList<QString*> arqs)
{
    // Only the first entry counts. An empty list and a null first pointer both become an empty
    // path, which is reported as "no file" without contacting the service.
    const QString arquivo = arqs.isEmpty() || !arqs.first() ? QString() : *arqs.first();
    QString erro;
    bool ok = false;
    QPointer<CFrmProcessos> vivo(this);
    {
        // The wait lasts for the inner block only, so it is over before the message below opens
        // and the window is not held as waiting while the user reads it.
        EsperaRemota<CFrmProcessos> espera(this);
        // The service expects these fixed values, whatever the address says.
        const QByteArray primeira =
            QByteArrayLiteral("form-data; uid=\"5c0d9e31-7a26-4f80-b3d4-19e6a0c27f5b\";numDicom=\"00\"; pasta=\"dfw\"");
        const QByteArray segunda = QByteArrayLiteral("form-data; name=\"file\"; filename=\"version.txt\"");
        if (arquivo.isEmpty())
            erro = textoIdioma(QStringLiteral("nenhum arquivo"), QStringLiteral("no file"));
        else
            ok = requisicaoMultipart(ServicoRemoto::urlUpload(uid, numDicom, pasta),
                                     {ParteFormulario{primeira, QByteArrayLiteral("arqs"), QString()},
                                      ParteFormulario{segunda, QByteArray(), arquivo}},
                                     nullptr, &erro);
    }
    // ok and erro are locals and stay valid even if the window went away during the upload. Only
    // the message depends on the window, so it is left out then and the result is still returned.
    if (!ok && vivo)
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("O arquivo não foi enviado:\n%1\n%2"),
                        QStringLiteral("The file was not sent:\n%1\n%2"))
                .arg(arquivo, erro));
    return ok;
}

// ---- opening a case ----

void CFrmProcessos::selecionaWeb(const QModelIndex& idx)
{
    // Opens the case of a row. The cloud mode hands over to importarDICOM. On a clinic server the
    // first volume.dvux below the case folder opens at once; without one, a missing folder is
    // created and shown to the user, and an existing one becomes the starting point of the DICOM
    // dialog.
    if (!idx.isValid())
        return;
    const int linha = idx.row();
    const int seq = getDataGrid(linha, 0).toInt();
    if (janela) {
        janela->seqAtend = seq;
        janela->nomePaciente = ui->grdProcessos->item(linha, 1) ? ui->grdProcessos->item(linha, 1)->text() : QString();
        janela->indicacao = ui->grdProcessos->item(linha, 2) ? ui->grdProcessos->item(linha, 2)->text() : QString();
    }
    if (modoNuvem()) {
        importarDICOM();
        return;
    }
    QPointer<CFrmProcessos> vivo(this);
    // Asked only when one step is chosen and the filter shows open cases. Yes marks the case and
    // goes on, No goes on without marking, and Cancel leaves the case unopened.
    if (ui->cmbProcessos->currentIndex() >= 1 && ui->cmbSituacao->currentIndex() == 1) {
        const QMessageBox::StandardButton r = Perguntador::atual()->pergunta(
            this, QApplication::applicationName(),
            textoIdioma(QStringLiteral("Este paciente está em aberto!\nDeseja marca-lo como em andamento?\n"
                                       "Assim outras pessoas saberao que está sendo feito!"),
                        QStringLiteral("This patient is marked as open!\nWould you like to mark it as in process?\n"
                                       "So, other people will know someone is working on it!")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (r == QMessageBox::Yes)
            iniciarProcesso();
        else if (r != QMessageBox::No)
            return;
        if (!vivo)
            return;
    }
    CParametros* p = CParametros::getInstancia();
    // A negative number is raised to 0 first, since -1 converted to quint32 would become
    // 4294967295 and name a folder far outside the usual range.
    const QString numerada = p->caminhoDicomNumerado(static_cast<quint32>(qMax(0, seq)));
    QDir().mkpath(p->caminhoDicom + QLatin1Char('/') + seisDigitos(seq).left(3));
    // The search covers folders at any depth below the case folder but not that folder itself.
    // Symbolic links are left out, so it cannot wander out of the case through them.
    QDirIterator it(numerada, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString volume = ResolvedorCaminho::resolver(it.next() + QStringLiteral("/volume.dvux"));
        if (QFileInfo(volume).isFile()) {
            fecharJanela("frmInicio");
            close();
            if (janela)
                janela->abrirG(volume);
            return;
        }
    }
    // First visit to this case: a "00" series folder is made and opened in the system's file
    // manager, so that files can be put there. This window stays open.
    if (!QFileInfo(numerada).isDir()) {
        QDir().mkpath(numerada + QStringLiteral("/00"));
        VUXQuilm::abrirEndereco()(QUrl::fromLocalFile(numerada + QStringLiteral("/00")));
        return;
    }
    // The series folders (by name); a patient folder without one starts the dialog in itself.
    const QStringList series = QDir(numerada).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    close();
    // Must be set before abrirPasta, which starts in this folder. With series folders "00" and
    // "01" the dialog starts in "00", the first by name.
    p->pastaDicom = series.isEmpty() ? numerada : QStringLiteral("%0/%1").arg(numerada, series.first());
    if (janela)
        janela->abrirPasta(QStringLiteral("actionAbrir_DICOM"));
}

// ---- DICOM import into a case ----

void CFrmProcessos::preencherProjeto(int seqAtend)
{
    CControleExame* exame = janela ? janela->controleExame : CParametros::getInstancia()->controleExame;
    const QList<int> linhas = linhasSelecionadas();
    if (!exame || !exame->projeto || linhas.isEmpty())
        return;
    const int r = linhas.first();
    const QTableWidget* g = ui->grdProcessos;
    const auto texto = [g, r](int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
    CProjeto* projeto = exame->projeto;
    projeto->seqAtend = seqAtend;
    projeto->paciente = textoParaCampo(texto(1), 50);
    projeto->indicacao = textoParaCampo(texto(2), 50);
    // The record holds the sex as one character: "F" in the grid gives 'F', an empty cell gives 0.
    const QByteArray sexo = textoParaCampo(texto(5), 2);
    projeto->sexo = sexo.isEmpty() ? 0 : sexo.at(0);
    // The dates as the record keeps them ("dd/MM/yyyy"), from the server's dates, whatever
    // format the grid shows them in.
    projeto->dataNasc = dataRegistro(g->item(r, 4) ? g->item(r, 4)->data(PAPEL_DATA).toString() : QString()).toLatin1();
    projeto->dataAtend = dataRegistro(g->item(r, 3) ? g->item(r, 3)->data(PAPEL_DATA).toString() : QString()).toLatin1();
    projeto->idclinica = textoParaCampo(getDataGrid(r, 6).toString(), 9);
    projeto->uuid = textoParaCampo(getDataGrid(r, 3).toString(), 40);
    projeto->idRaca = 1;
}

void CFrmProcessos::importarDICOM()
{
    const QList<int> linhas = linhasSelecionadas();
    if (linhas.isEmpty()) {
        avisarSemCaso();
        return;
    }
    const int seq = getDataGrid(linhas.first(), 0).toInt();
    const QString pasta = pastaCasoSelecionado();
    // The pattern also matches the "volume-0.dfx" that importarParaCaso writes, so a case imported
    // once opens directly the next time instead of asking again.
    const QStringList volumes = QDir(pasta).entryList({QStringLiteral("volume*.dfx")}, QDir::Files, QDir::Unsorted);
    if (!volumes.isEmpty()) {
        fecharJanela("frmInicio");
        hide();
        if (!janela)
            return;
        janela->abrirG(QFileInfo(pasta + QLatin1Char('/') + volumes.first()).absoluteFilePath());
        CControleExame* exame = janela->controleExame;
        // A project numbered 0 belongs to no case yet, so it takes the row's data and is flagged
        // as modified. One that already has a number keeps its own record.
        if (exame && exame->projeto && exame->projeto->seqAtend == 0) {
            preencherProjeto(seq);
            exame->modificado = true;
        }
        return;
    }
    const int r = Perguntador::atual()->escolha(
        QMessageBox::Question, this, QApplication::applicationName(),
        textoIdioma(QStringLiteral("DICOM não encontrado!"), QStringLiteral("DICOM not found!")),
        {textoIdioma(QStringLiteral("Importar DICOM"), QStringLiteral("Import DICOM")),
         textoIdioma(QStringLiteral("Baixar do servidor TavuCloud"), QStringLiteral("Download from tavuCloud server")),
         textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel"))},
        0);
    if (r == 0)
        importarParaCaso(seq, pasta);
    else if (r == 1)
        ui->btnReceber->click();
}

// Lets the user open a study, checks that it fits the case, then moves the exam's project to the
// case folder, writes the volume, copies the companion files and saves. Nothing of the case is
// changed until the patient check has passed.
void CFrmProcessos::importarParaCaso(int seqAtend, const QString& pastaCaso)
{
    if (!janela)
        return;
    // Kept only for comparison after the dialog. If the window still holds the same exam, no new
    // study was loaded, and going on would turn the exam that was already open into this case's.
    CControleExame* antes = janela->controleExame;
    const QString nomeCaso = getColunaGrid(1) ? getColunaGrid(1)->text() : QString();
    if (!janela->abrirPastaBln(QStringLiteral("actionAbrir_DICOM"), this))
        return;
    CControleExame* exame = janela->controleExame;
    if (!exame || exame == antes || !exame->projeto)
        return;

    // The study becomes the case's: a study of another patient is not taken without asking.
    QString nomeDicom, idDicom;
    // When no file gives a patient there is nothing to compare, and the import goes on without a
    // question.
    if (pacienteDoEstudo(exame->pastaExame, &nomeDicom, &idDicom)
        && !mesmoPaciente(nomeCaso, seqAtend, nomeDicom, idDicom)) {
        const QString texto =
            textoIdioma(QStringLiteral("O estudo DICOM parece ser de outro paciente:\n\n"
                                       "Caso:\t%1\tAtendimento %2\nDICOM:\t%3\tID %4\n\n"
                                       "Importar este estudo para o caso mesmo assim?"),
                        QStringLiteral("The DICOM study seems to be of another patient:\n\n"
                                       "Case:\t%1\tAttendance %2\nDICOM:\t%3\tID %4\n\n"
                                       "Import this study into the case anyway?"))
                .arg(nomeCaso, QString::number(seqAtend), CfrmPaciente::nomeDePessoa(nomeDicom), idDicom);
        // No is the default here, so pressing Enter by habit does not mix two patients. After a
        // refusal the study stays open in the main window, but its project folder is unchanged.
        if (Perguntador::atual()->pergunta(janela, QApplication::applicationName(), texto,
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }

    fecharJanela("frmInicio");
    fecharJanela("frmPaciente");
    CParametros* p = CParametros::getInstancia();
    // The old project folder must be remembered before the next line replaces it, because the
    // companion files are copied from there further down.
    const QString origem = exame->pastaProjeto;
    exame->pastaProjeto = pastaCaso;
    p->criarPasta(pastaCaso);

    CBuildPST* dados = exame->dadosProjeto ? exame->dadosProjeto : janela->build;
    if (CRecentesPST* recentes = dados ? dados->getRecentes() : nullptr) {
        // Entry 0 of the recent list gives way to the case folder; an empty list has nothing to
        // remove.
        if (recentes->size() > 0)
            recentes->remover(0);
        recentes->adicionar(pastaCaso);
    }

    // The routine writes the case's volumes; when it cannot run or leaves the case folder
    // without a volume, the full-quality volume is written.
    const bool rotina = executarRotina(QStringLiteral("Importa Dicom"));
    if ((!rotina || QDir(pastaCaso).entryList({QStringLiteral("volume-*.dfx")}, QDir::Files).isEmpty())
        && !exame->salvarVolume(QFile::encodeName(pastaCaso + QStringLiteral("/volume-0.dfx")).constData(), 0, true,
                                false, 0))
        p->mostrarMensagem(textoIdioma(QStringLiteral("O volume não foi gravado na pasta do caso:\n%1"),
                                       QStringLiteral("The volume was not written into the case folder:\n%1"))
                               .arg(ultimaFalhaVolume().isEmpty() ? pastaCaso : ultimaFalhaVolume()));

    // Copied after the routine has run, so a file it already wrote into the case folder is kept.
    // Files missing at the source are passed over, and a failed copy is only logged and does not
    // stop the import. If both folders are the same, every target exists and nothing is copied.
    for (const char* nome : {"/inicio.png", "/dicom.xml", "/paci.xml", "/paci.xml.new", "/paciente.cef", "/paciente.plan"}) {
        const QString de = origem + QLatin1String(nome);
        const QString para = pastaCaso + QLatin1String(nome);
        if (QFileInfo::exists(de) && !QFileInfo::exists(para) && !QFile::copy(de, para))
            gravarLog(QStringLiteral("Import: %1 not copied to %2").arg(de, para));
    }
    if (!p->modoAnonimo)
        janela->setWindowTitle(QStringLiteral("%1 - %2").arg(QApplication::applicationName(), pastaCaso));
    exame->modificado = true;
    // Has to come before salvar, so that the saved project carries the case's number, patient and
    // dates rather than what the study brought along.
    preencherProjeto(seqAtend);
    janela->salvar();
}
