// The start window's remote tab: login and server address, the remote patient list (clinic
// server or cloud service), and choosing a remote attendance: download it or open its copy
// on disk.
#include "CfrmInicio.h"
#include "ArquivoMantido.h"

#include "CContaNuvem.h"
#include "CasosRemotos.h"
#include "CParametros.h"
#include "DownloadRemoto.h"
#include "EsperaRemota.h"
#include "Http.h"
#include "IconesTavuko.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "ServicoRemoto.h"
#include "Sincronizacao.h"
#include "TabelaTraducao.h"
#include "VUXQuilm.h"
#include "ui_CfrmInicio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

using namespace ServicoRemoto;

namespace {

using Espera = EsperaRemota<CfrmInicio>;

// A list reply fetched into its file of the data folder and read back. The file is removed
// first, so that a failed fetch never shows the list of an earlier request.
QString buscarLista(const QString& url, const QString& nomeArquivo, QString* erro)
{
    // The list goes through a file in the data folder, a fixed name per kind of list: hostcli.txt
    // for patients, processos.txt for processes. The caller gets the text, or a null string when
    // the file cannot be read back.
    const QString arquivo = CParametros::getInstancia()->caminhoDados(nomeArquivo);
    QFile::remove(arquivo);
    // The outcome is not tested here. The cause of a failure goes to erro when the caller passed
    // one.
    baixarParaArquivo(url, arquivo, 0, nullptr, nullptr, erro);
    QByteArray conteudo;
    // A non-empty return from lerArquivoMantido counts as a failure. The reading is bounded by the
    // same memory limit that the HTTP code names.
    if (!lerArquivoMantido(arquivo, &conteudo, CUrlDownload::limiteMemoria()).isEmpty())
        return QString();
    return QString::fromUtf8(conteudo);
}

// Tells, in the window that asked, why a remote list did not come (no answer, a refused
// certificate, an error status) or that what came is no list.
void avisarListaRemota(const QString& erro, const QString& resposta)
{
    // A transport error comes first and ends the matter: the reply is then not examined, so one
    // failure gives one message here.
    if (!erro.isEmpty()) {
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("A lista do servidor não pôde ser obtida:\n"),
                        QStringLiteral("The server's list could not be fetched:\n"))
            + erro);
        return;
    }
    bool valido = false;
    lerArray(resposta, &valido);
    // A blank reply is passed over in silence here, and popularGrid speaks for it when it finds no
    // valid list.
    if (!valido && !resposta.trimmed().isEmpty())
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("A resposta do servidor não pôde ser lida."),
                        QStringLiteral("The server's reply could not be read.")));
}

} // namespace

// The exact text of the app field, letter case included, decides between cloud and clinic server.
// It is read anew at each call, so editing the field after a list came also changes how a chosen
// tile is downloaded or opened.
bool CfrmInicio::modoNuvem() const { return ui->txtApp->text() == QLatin1String("tavucloud"); }

// A close during a remote wait is refused and remembered, because methods of this window are still
// on the stack. The same flag, fecharAposEspera, keeps abrirWeb and abrirCloud from reporting the
// request that was cut short, and makes the downloads return without opening anything.
void CfrmInicio::closeEvent(QCloseEvent* evento)
{
    if (esperasRemotas > 0) {
        // Not closed under a running request: the request ends now, the window right after.
        fecharAposEspera = true;
        // A running download is ended through its own object. Without one, the wait belongs to a
        // plain request, and the HTTP requests are cancelled directly.
        if (downloadAtual)
            downloadAtual->cancelar();
        else
            cancelarRequisicoesHttp();
        evento->ignore();
        return;
    }
    // The flag is cleared on a real close. Left set, it would silence list errors and drop
    // finished downloads if the window were shown again.
    fecharAposEspera = false;
    QMainWindow::closeEvent(evento);
}

// ---- server address and login ----

void CfrmInicio::parseServidorSO()
{
    // The window may be destroyed while the lookup waits, so the members are touched again only
    // after vivo has been checked.
    QPointer<CfrmInicio> vivo(this);
    bool naoAchado = false;
    // The stored address goes in beside the app name, and enderecoBase calls the function below
    // whenever it needs a reply from the network.
    const QString endereco = enderecoBase(
        ui->txtApp->text(), enderecoServidor, false,
        [this](const QString& url) {
            // The wait object lives for one request, so each lookup made by enderecoBase is a wait
            // of its own.
            Espera espera(this);
            // The text of a refused certificate is no address.
            const QString resposta = requisicaoGet(url);
            return respostaHttpUtil(resposta) ? resposta : QString();
        },
        &naoAchado);
    if (!vivo)
        return;
    // The result replaces the old address even when the name was not found. btnLoginClick
    // therefore has to test the address before it uses it.
    enderecoServidor = endereco;
    if (naoAchado && principal)
        principal->mensagemTrayIcon(textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")),
                                    textoIdioma(QStringLiteral("O nome do app não foi localizado!"),
                                                QStringLiteral("App name not found!")),
                                    QStringLiteral("ltr.appnotfound"));
}

// The typed account is saved first, then the app field decides the path: cloud logins go to the
// case list, the others must find a server address before the patient list is asked for.
void CfrmInicio::btnLoginClick()
{
    {
        CContaNuvem conta(QStringLiteral("Config"));
        conta.app = ui->txtApp->text();
        conta.usuario = ui->txtUsuario->text();
        conta.senha = ui->txtSenha->text();
        conta.salvar();
    }
    if (modoNuvem()) {
        // The clinics must be in the box before abrirCloud runs, since it reads the selected
        // clinic from there. A box already filled is kept with the user's selection.
        if (ui->cmbClinica->count() == 0)
            parseListaClinicas();
        abrirCloud(false);
        return;
    }
    parseServidorSO();
    // parseServidorSO returns no status, so an address containing "http" is the sign that a server
    // was found.
    if (enderecoServidor.contains(QLatin1String("http")))
        abrirWeb(nullptr);
    else
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("Nenhum servidor da clínica foi encontrado para \"%1\": confira o nome do "
                                       "aplicativo ou o endereço."),
                        QStringLiteral("No clinic server was found for \"%1\": check the app name or the address."))
                .arg(ui->txtApp->text()));
}

// ---- remote patient list ----

void CfrmInicio::abrirWeb(QString*)
{
    const int processo = ui->cmbProcessos->currentIndex() >= 0 ? ui->cmbProcessos->currentData().toInt() : -1;
    const int situacao = ui->cmbSituacao->currentIndex() >= 0 ? ui->cmbSituacao->currentData().toInt() : -1;
    const QString url =
        processo > 0 ? urlListaPorProcesso(enderecoServidor, ui->txtUsuario->text(), ui->txtSenha->text(), processo,
                                           situacao, ui->txtNomePac->text())
                     : urlListaPorLogin(enderecoServidor, ui->txtUsuario->text(), ui->txtSenha->text(),
                                        ui->txtNomePac->text());
    QPointer<CfrmInicio> vivo(this);
    QString texto;
    QString erro;
    {
        Espera espera(this);
        texto = buscarLista(url, QStringLiteral("hostcli.txt"), &erro);
    }
    if (!vivo)
        return;
    // A text with "Erro" is the server's own message and is shown as it came. popularGrid looks
    // for the same word to avoid a second message, so the two tests must stay alike.
    if (texto.contains(QLatin1String("Erro")))
        CParametros::getInstancia()->mostrarMensagem(texto);
    else if (!fecharAposEspera)
        avisarListaRemota(erro, texto);
    // Called even after a failure: popularGrid returns before clearing anything when the text is
    // no list, so the tiles of the last good list stay.
    popularGrid(texto, false);
}

void CfrmInicio::abrirCloud(bool grid)
{
    const int clinica = ui->cmbClinica->currentIndex() >= 0 ? ui->cmbClinica->currentData().toInt() : 0;
    QPointer<CfrmInicio> vivo(this);
    QString resposta;
    QString erro;
    {
        Espera espera(this);
        resposta = requisicaoPostJson(
            urlListaCasos(), corpoListaCasos(ui->txtUsuario->text(), ui->txtSenha->text(), clinica, ui->txtNomePac->text()),
            &erro);
    }
    if (!vivo)
        return;
    // With an error the reply is withheld, so that the error's text is not judged a second time as
    // a malformed list.
    if (!fecharAposEspera)
        avisarListaRemota(erro, erro.isEmpty() ? resposta : QString());
    // A failure's text (that of a refused certificate among them) is no list.
    popularGrid(erro.isEmpty() ? resposta : QString(), grid);
    ui->btnConverter->show();
}

void CfrmInicio::parseListaClinicas()
{
    ui->lblClinica->show();
    ui->cmbClinica->show();
    QPointer<CfrmInicio> vivo(this);
    QString resposta;
    {
        Espera espera(this);
        resposta = requisicaoPostJson(urlListaClinicas(), corpoListaClinicas(ui->txtUsuario->text(), ui->txtSenha->text()));
    }
    // A failure is not reported here: the unusable text is dropped, and the box is filled from an
    // empty reply.
    if (!respostaHttpUtil(resposta))
        resposta.clear();
    if (!vivo)
        return;
    QComboBox* c = ui->cmbClinica;
    // Clearing, filling and selecting would each emit index changes. The earlier blocking state is
    // kept and put back at the end, so a caller that had already blocked the signals finds them
    // still blocked.
    const bool bloqueado = c->blockSignals(true);
    c->clear();
    for (const QJsonValue& v : lerArray(resposta)) {
        const QJsonObject o = v.toObject();
        c->addItem(o.value(QStringLiteral("Nome")).toString(), o.value(QStringLiteral("Id")).toInt());
    }
    if (c->count() != 1) {
        c->insertItem(0, textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
        // With no clinic at all nothing is selected, and the case list asks for clinic 0.
        c->setCurrentIndex(c->count() > 1 ? 1 : -1);
    } else {
        c->setCurrentIndex(0);
    }
    c->blockSignals(bloqueado);
}

void CfrmInicio::parseProcessos()
{
    // The situations come from the program itself and are filled before the request, so they are
    // there even when the server does not answer.
    ui->cmbSituacao->clear();
    ui->cmbProcessos->clear();
    for (const auto& s : CasosRemotos::situacoes())
        ui->cmbSituacao->addItem(s.first, s.second);
    QPointer<CfrmInicio> vivo(this);
    QString texto;
    {
        Espera espera(this);
        // No error text is asked for, so a failed fetch of the processes shows no message.
        texto = buscarLista(urlProcessos(enderecoServidor), QStringLiteral("processos.txt"), nullptr);
    }
    if (!vivo)
        return;
    // Cleared again after the wait: events run meanwhile, and entries added by another call would
    // otherwise appear twice.
    ui->cmbProcessos->clear();
    ui->cmbProcessos->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
    for (const QJsonValue& v : lerArray(texto)) {
        const QJsonObject o = v.toObject();
        ui->cmbProcessos->addItem(o.value(QStringLiteral("Nome")).toString(), o.value(QStringLiteral("Id")).toInt());
    }
}

// Turns the JSON array in val into tiles, and in cloud mode with gridArqs also into rows of the
// patient table. The clinic path fetches a thumbnail for each record inside the loop, so the
// window can wait many times before the list is complete.
void CfrmInicio::popularGrid(QString val, bool gridArqs)
{
    bool valido = false;
    const QJsonArray registros = lerArray(val, &valido);
    if (!valido) {
        // Said once: a server's own error text was shown already.
        if (!val.contains(QLatin1String("Erro")))
            CParametros::getInstancia()->mostrarMensagem(motivoListaAusente(val));
        return;
    }
    CParametros* p = CParametros::getInstancia();
    const bool nuvem = modoNuvem();
    // The old tiles go only now, once the new text has proved to be a valid list.
    ui->lstWeb->clear();
    if (gridArqs)
        prepararGridPacientes(registros.size());
    QPointer<CfrmInicio> vivo(this);
    bool servidorMudo = false;   // thumbnails are not asked again of a server that went silent
    for (int i = 0; i < registros.size(); ++i) {
        // A field that is missing or of another type gives 0 or an empty string instead of an
        // error; a number sent as JSON text also reads as 0.
        const QJsonObject o = registros[i].toObject();
        const int idClinica = o.value(QStringLiteral("IdClinica")).toInt();
        const int seq = o.value(QStringLiteral("SeqAtend")).toInt();
        // One member serves the whole list: after the loop it holds the last record's value, and
        // selecionaWeb uses that for whichever tile is chosen.
        tipoUsuario = o.value(QStringLiteral("TipoUsuario")).toString();
        const QString uid = o.value(QStringLiteral("Uid")).toString();
        const QString paciente = o.value(QStringLiteral("Paciente")).toString();
        const QString indicacao = o.value(QStringLiteral("Indicacao")).toString();
        const QString imagem = o.value(QStringLiteral("Imagem")).toString();
        // Number 15, id abc and clinic 3 become "15;abc;3". selecionaWeb, abrirCasoNuvem and
        // descricaoCasoNuvem split this text by position, so the order of the fields must not
        // change and the id must not contain a semicolon.
        const QString dados = QStringLiteral("%1;%2;%3").arg(seq).arg(uid).arg(idClinica);

        // The patient's name must stay the first line: descricaoCasoNuvem takes it back from the
        // tile as the text before the first carriage return.
        auto* item = new QListWidgetItem(QStringLiteral("%0\r\n%1\r\n%2").arg(paciente).arg(seq).arg(indicacao));
        item->setData(Qt::StatusTipRole, dados);
        item->setToolTip(imagem);
        item->setForeground(QBrush(Qt::white, Qt::SolidPattern));
        if (nuvem) {
            item->setIcon(iconeTavuko(QStringLiteral(":/img/img/poligono.png")));
            if (gridArqs) {
                // The first cell carries the case data for the whole row: the bare id under the
                // status tip role and the full "number;id;clinic" under PAPEL_REMOTO, where
                // descricaoCasoNuvem reads it.
                auto* codigo = new QTableWidgetItem(QString::number(seq));
                codigo->setData(Qt::StatusTipRole, uid);
                codigo->setData(PAPEL_REMOTO, dados);
                ui->grdPacientes->setItem(i, 0, codigo);
                ui->grdPacientes->setItem(i, 1, new QTableWidgetItem(paciente));
                ui->grdPacientes->setItem(i, 2, new QTableWidgetItem(indicacao));
            }
        } else {
            // A negative number is raised to 0 before the cast; -1 would otherwise become
            // 4294967295 and name a folder far out of range.
            const QString miniatura = p->caminhoImagensNumerado(static_cast<quint32>(qMax(0, seq))) + QStringLiteral("ftcam.jpg");
            QDir().mkpath(QFileInfo(miniatura).absolutePath());
            if (!servidorMudo) {
                // An image field holding "http" is already a full address and goes through
                // renovarCarimbo with the current time. Otherwise it is a file name, joined to the
                // server address and the attendance number.
                const QString url = imagem.contains(QLatin1String("http"))
                                        ? renovarCarimbo(imagem, QTime::currentTime())
                                        : urlArquivo(enderecoServidor, QString::number(seq), imagem);
                // The wait covers one thumbnail at a time, and the window can go away in any of
                // them. This is why vivo is checked in every round, before the tile is finished
                // and added.
                Espera espera(this);
                baixarParaArquivo(url, miniatura, 0, nullptr, &servidorMudo);
            }
            if (!vivo)
                return;
            // What counts is whether a picture is on disk now, also when the fetch was skipped
            // because the server went silent. Without one the tile gets the stock picture.
            item->setIcon(QIcon(QFileInfo::exists(miniatura) ? miniatura : p->caminhoDados(QStringLiteral("img/ffr.jpg"))));
        }
        ui->lstWeb->addItem(item);
    }
}

// ---- choosing an attendance ----

void CfrmInicio::btnBaixarAbrirClick()
{
    if (QListWidgetItem* item = ui->lstWeb->currentItem())
        selecionaWeb(item);
}

// Yes downloads the attendance, No opens the copy on disk, and any other answer does nothing. Each
// choice then splits by mode: the cloud knows a case by its id, the clinic server by its number.
void CfrmInicio::selecionaWeb(QListWidgetItem* item)
{
    if (!item)
        return;
    const QMessageBox::StandardButton resposta = Perguntador::atual()->pergunta(
        nullptr, QApplication::applicationName(),
        textoIdioma(QStringLiteral("Baixar os arquivos?\n"), QStringLiteral("Download files?\n")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // The tile's data is copied before any download begins, so the work below no longer depends on
    // the tile, which a refilled list would delete.
    const QString dados = item->data(Qt::StatusTipRole).toString();
    const QStringList campos = dados.split(QLatin1Char(';'));
    const QString numero = campos.value(0);
    if (resposta == QMessageBox::Yes) {
        if (modoNuvem()) {
            baixarPacienteCloud(campos.value(1));
        } else if (tipoUsuario == QLatin1String("F") && !caminhoSync().isEmpty()) {
            // These users' files come through the sync tool, which the window waits for.
            chamaSync(numero, QString(), this, true);
        } else {
            // baixarPaciente takes a pointer, so it is given a local copy that lives until the
            // call returns.
            QString n = numero;
            baixarPaciente(&n);
        }
        return;
    }
    if (resposta != QMessageBox::No)
        return;
    if (modoNuvem())
        abrirCasoNuvem(dados, false);
    else
        abrirAtendimentoLocal(numero);
}

// Makes a case id readable for messages: id abc of patient Ana with number 15 gives "Ana, 15,
// abc". The tiles are searched first, then the table, and an id found in neither is returned as it
// is.
QString CfrmInicio::descricaoCasoNuvem(const QString& uid) const
{
    // The tiles and the patient table's rows carry "number;id;clinic".
    const auto descricao = [&uid](const QString& dados, const QString& paciente) {
        const QStringList campos = dados.split(QLatin1Char(';'));
        // An empty id must match nothing; without this test it would match the first record that
        // came without an id.
        if (uid.isEmpty() || campos.value(1) != uid)
            return QString();
        return QStringLiteral("%1, %2, %3").arg(paciente, campos.value(0), uid);
    };
    for (int i = 0; i < ui->lstWeb->count(); ++i) {
        const QListWidgetItem* item = ui->lstWeb->item(i);
        const QString d = descricao(item->data(Qt::StatusTipRole).toString(), item->text().section(QLatin1Char('\r'), 0, 0));
        if (!d.isEmpty())
            return d;
    }
    for (int r = 0; r < ui->grdPacientes->rowCount(); ++r) {
        const QTableWidgetItem* codigo = ui->grdPacientes->item(r, 0);
        const QTableWidgetItem* nome = ui->grdPacientes->item(r, 1);
        // A table cell that was never filled is a null pointer, so both cells are checked before
        // they are read.
        const QString d = codigo && nome ? descricao(codigo->data(PAPEL_REMOTO).toString(), nome->text()) : QString();
        if (!d.isEmpty())
            return d;
    }
    return uid;
}

void CfrmInicio::abrirCasoNuvem(const QString& dados, bool baixar)
{
    // With "15;abc;3" the folder is clinic 3 below caminhoDicom, then number 15 as seisDigitos
    // writes it. The id is not part of the path, which is how two cases can meet in one folder.
    const QStringList campos = dados.split(QLatin1Char(';'));
    const QString pasta = QStringLiteral("%0/%1/%2").arg(CParametros::getInstancia()->caminhoDicom, campos.value(2),
                                                          CasosRemotos::seisDigitos(campos.value(0).toInt()));
    // The series on disk, whatever their numbers; not one whose folder holds another case's
    // files (cases of one clinic and number would share it): that work is not this case's.
    const QString uid = campos.value(1);
    QList<int> series;
    QStringList estudos;
    QString outro;
    QString pastaOutro;
    // Looks into the series folders 00 to 04 and takes those with a paciente.cef. Gaps are
    // allowed: a missing 01 does not hide 02.
    for (int n = 0; n < 5; ++n) {
        const QString cef = ResolvedorCaminho::resolver(QStringLiteral("%0/0%1/paciente.cef").arg(pasta).arg(n));
        if (!QFileInfo::exists(cef))
            continue;
        const QString dono = DownloadRemoto::outroCasoNaPasta(QFileInfo(cef).absolutePath(), uid);
        if (!dono.isEmpty()) {
            // The first folder held by another case is kept for the message; later ones are
            // skipped in the same way but not named.
            if (outro.isEmpty()) {
                outro = dono;
                pastaOutro = QFileInfo(cef).absolutePath();
            }
            continue;
        }
        // Both lists grow together, so one index means the same series in each. The choice below
        // relies on it.
        series << n;
        estudos << cef;
    }
    if (estudos.isEmpty()) {
        CParametros* p = CParametros::getInstancia();
        // With baixar set, the absence of an openable series starts the download at once, and
        // neither message below is shown.
        if (baixar)
            baixarPacienteCloud(uid);
        else if (!outro.isEmpty())
            p->mostrarMensagem(textoIdioma(QStringLiteral("A pasta %1 guarda os arquivos e o trabalho de outro caso (%2).\n"
                                                          "O caso %3 não foi aberto, e nada foi mudado nessa pasta."),
                                           QStringLiteral("The folder %1 holds the files and work of another case (%2).\n"
                                                          "Case %3 was not opened, and nothing in that folder was changed."))
                                   .arg(pastaOutro, descricaoCasoNuvem(outro), descricaoCasoNuvem(uid)));
        else
            p->mostrarMensagem(
                textoIdioma(QStringLiteral("O caso ainda não foi baixado."), QStringLiteral("The case has not been downloaded yet.")),
                QStringLiteral("ltr.casoNaoBaixado"));
        return;
    }
    int escolhido = 0;
    if (estudos.size() > 1) {
        QStringList botoes;
        // With series 1 and 3 on disk the buttons read "Volume 01" and "Volume 03". The answer is
        // the button's position, not the series number: 1 opens the study of series 3.
        for (int n : series)
            botoes << QStringLiteral("Volume 0%0").arg(n);
        escolhido = Perguntador::atual()->escolha(
            QMessageBox::Question, nullptr, QApplication::applicationName(),
            textoIdioma(QStringLiteral("O paciente possui mais de uma série, selecione uma!"),
                        QStringLiteral("The patient has more than one series, select one!")),
            botoes, 0);
        // A negative answer means the question was closed without a choice, and nothing is opened.
        if (escolhido < 0 || escolhido >= estudos.size())
            return;
    }
    abrirNoPrincipal(estudos[escolhido], -1);
}

void CfrmInicio::abrirAtendimentoLocal(const QString& numero)
{
    CParametros* p = CParametros::getInstancia();
    // A text that is no number reads as 0 and a negative number is raised to 0, so both lead to
    // the folder of attendance 0.
    const QString pasta = p->caminhoDicomNumerado(static_cast<quint32>(qMax(0, numero.toInt())));
    if (!QFileInfo(pasta).isDir()) {
        const QMessageBox::StandardButton r = Perguntador::atual()->pergunta(
            this, QApplication::applicationName(),
            textoIdioma(QStringLiteral("A pasta do paciente não foi encontrada!\nDeseja criar a estrutura de pastas?"),
                        QStringLiteral("Patient s folder not found!\nCreate a new folder structure?")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Only Yes creates folders. The new, empty series folder is then shown through the address
        // opener, for there is no study to open yet.
        if (r == QMessageBox::Yes) {
            QDir().mkpath(pasta + QStringLiteral("/00"));
            VUXQuilm::abrirEndereco()(QUrl::fromLocalFile(pasta + QStringLiteral("/00")));
        }
        return;
    }
    // Sorted by name, so the first series with a volume file wins: when 00 has none and both 01
    // and 02 do, 01 is opened.
    const QStringList series = QDir(pasta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& s : series) {
        const QString volume = ResolvedorCaminho::resolver(QStringLiteral("%0/%1/volume.dvux").arg(pasta, s));
        if (QFileInfo(volume).isFile()) {
            abrirNoPrincipal(volume, -1);
            return;
        }
    }
    // No volume: the DICOM folder dialog starts in the first series folder (or the patient's).
    close();
    // Must be set before abrirPasta is called, whose dialog starts from it. With series 00 and 01
    // and no volume in either, it becomes the patient's folder followed by /00.
    p->pastaDicom = series.isEmpty() ? pasta : QStringLiteral("%0/%1").arg(pasta, series.first());
    if (principal)
        principal->abrirPasta(QStringLiteral("actionAbrir_DICOM"));
}

// ---- downloads ----

namespace {

// The progress dialog of a download, with its Cancel button.
std::unique_ptr<QProgressDialog> dialogoDownload(DownloadRemoto& download)
{
    // The caller owns the dialog, but the download keeps a plain pointer to it in progresso. The
    // dialog must therefore live until the download call has returned.
    auto dialogo = std::make_unique<QProgressDialog>(
        QStringLiteral("Baixando imagens..."), textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), 0, 100);
    dialogo->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    dialogo->setFixedSize(250, 110);
    dialogo->setWindowModality(Qt::ApplicationModal);
    // Reaching 100 must neither reset nor hide the box, because the download may still report
    // further steps. The caller closes it.
    dialogo->setAutoReset(false);
    dialogo->setAutoClose(false);
    dialogo->setMinimumDuration(0);
    // The dialog is also the connection's context, so the connection ends with it and the captured
    // reference to the download is not used after that.
    QObject::connect(dialogo.get(), &QProgressDialog::canceled, dialogo.get(), [&download] { download.cancelar(); });
    dialogo->setValue(0);
    dialogo->show();
    QCoreApplication::processEvents();
    QProgressDialog* d = dialogo.get();
    download.progresso = [d](int valor, const QString& texto) {
        // An empty text means that only the value moved; the last label stays.
        if (!texto.isEmpty()) {
            d->setLabelText(texto);
            d->show();
        }
        d->setValue(valor);
        // Lets the box repaint and a click on Cancel arrive while the download runs. A close of
        // the start window can arrive here too, and closeEvent answers it through downloadAtual.
        QCoreApplication::processEvents();
    };
    return dialogo;
}

// The message of a key, followed by what failed when there is something to tell.
void mostrarComMotivo(const QString& texto, const QString& chave, const QString& motivo)
{
    CParametros* p = CParametros::getInstancia();
    if (motivo.isEmpty()) {
        p->mostrarMensagem(texto, chave);
        return;
    }
    // The text is translated here, not by mostrarMensagem, because the reason has to be added
    // after the translation. The key is therefore not passed on.
    p->mostrarMensagem(textoTraducao(p->idioma, p->getTraducoes(), chave, texto, QString()) + QStringLiteral("\n\n")
                       + motivo);
}

// Tells why a download could not even begin (no answer, a refused reply); true when it did.
bool avisarFalhaDownload(const DownloadRemoto::Resultado& r)
{
    // The two cases differ in what is shown: a silent server gets a general text plus the cause, a
    // refusal shows its own cause alone. After true the caller must stop.
    if (r.semResposta) {
        mostrarComMotivo(textoIdioma(QStringLiteral("O servidor não respondeu."), QStringLiteral("The server did not answer.")),
                         QStringLiteral("ltr.semResposta"), r.erro);
        return true;
    }
    if (r.recusado) {
        CParametros::getInstancia()->mostrarMensagem(r.erro);
        return true;
    }
    return false;
}

// Tells what a download that opens something refused on the way: the study's volume first
// (the picture opened in its place), then every other file and name, each with its cause.
void avisarRecusas(const DownloadRemoto::Resultado& r)
{
    if (r.erro.isEmpty())
        return;
    // r.erro holds one cause per line, and the volume's own line is taken out by exact match. With
    // the lines A, B and C and volumeRecusado equal to B, B is told in the first part and A and C
    // in the second.
    QStringList outros = r.erro.split(QLatin1Char('\n'));
    QString texto;
    if (!r.volumeRecusado.isEmpty()) {
        outros.removeAll(r.volumeRecusado);
        texto = textoIdioma(QStringLiteral("O volume do estudo (volume.dvux) foi recusado e não foi guardado: %1\n"
                                           "Em seu lugar é aberto: %2"),
                            QStringLiteral("The study's volume (volume.dvux) was refused and not kept: %1\n"
                                           "It is opened in its place: %2"))
                    .arg(r.volumeRecusado, QFileInfo(r.abrir).fileName());
    }
    if (!outros.isEmpty()) {
        if (!texto.isEmpty())
            texto += QStringLiteral("\n\n");
        texto += textoIdioma(QStringLiteral("Não foram baixados nem guardados:\n"), QStringLiteral("Not downloaded and not kept:\n"))
                 + outros.join(QLatin1Char('\n'));
    }
    CParametros::getInstancia()->mostrarMensagem(texto);
}

} // namespace

// Downloads an attendance from the clinic server and opens it in the main window. A call made
// while another download runs is ignored, since downloadAtual can follow just one.
void CfrmInicio::baixarPaciente(QString* str)
{
    if (!str || downloadAtual)
        return;
    QPointer<CfrmInicio> vivo(this);
    DownloadRemoto download;
    DownloadRemoto::Resultado r;
    {
        Espera espera(this);
        // Points to an object on this stack so that closeEvent can cancel it. It must be null
        // again before this method returns.
        downloadAtual = &download;
        auto dialogo = dialogoDownload(download);
        r = download.baixarClinica(enderecoServidor, *str);
        // Closing a QProgressDialog emits canceled, which calls cancelar once more. That no longer
        // matters, because the result was copied into r on the line before.
        dialogo->close();
        if (vivo)
            downloadAtual = nullptr;
    }
    // A cancelled download or a window about to close gets no message and opens nothing.
    if (!vivo || r.cancelado || fecharAposEspera)
        return;
    if (avisarFalhaDownload(r))
        return;
    if (r.abrir.isEmpty()) {
        mostrarComMotivo(textoIdioma(QStringLiteral("Nao existem arquivos para visualizacao"),
                                     QStringLiteral("(0) Image(s) found!")),
                         QStringLiteral("ltr.naoExitemArqs"), r.erro);
        return;
    }
    // Possible only after the block above has ended the wait: closeEvent refuses the close while
    // esperasRemotas is above zero.
    close();
    // What is opened is what arrived; what was refused on the way is told first, with its
    // cause (opening another study may start the program again).
    avisarRecusas(r);
    if (!principal)
        return;
    // The study is opened first, and the pictures that came with it are then added to the gallery.
    principal->abrirG(r.abrir);
    for (const QString& imagem : r.imagens)
        principal->addGaleria(imagem);
}

// The cloud counterpart of baixarPaciente, with the same guard, order and checks after the wait.
// It also lends the download two callbacks: one lets the user pick among the volume files, the
// other names a case in messages.
void CfrmInicio::baixarPacienteCloud(QString str)
{
    if (downloadAtual)
        return;
    QPointer<CfrmInicio> vivo(this);
    DownloadRemoto download;
    download.escolherVolume = [](const QStringList& escolhas) {
        return Perguntador::atual()->escolha(QMessageBox::Question, nullptr, QApplication::applicationName(),
                                             textoIdioma(QStringLiteral("Selecione o arquivo de acordo com sua conexao"),
                                                         QStringLiteral("Select file according to your connection")),
                                             escolhas, 0);
    };
    // Called from within the download, when the window may already be gone; the guarded pointer
    // then gives an empty description.
    download.descreverCaso = [vivo](const QString& uid) { return vivo ? vivo->descricaoCasoNuvem(uid) : QString(); };
    DownloadRemoto::Resultado r;
    {
        Espera espera(this);
        downloadAtual = &download;
        // Override cursors are stacked, so this one needs exactly one restore. It is restored
        // after the download even if the window has gone, and no return may be placed in between.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto dialogo = dialogoDownload(download);
        r = download.baixarNuvem(str);
        QApplication::restoreOverrideCursor();
        dialogo->close();
        if (vivo)
            downloadAtual = nullptr;
    }
    if (!vivo || r.cancelado || fecharAposEspera)
        return;
    if (avisarFalhaDownload(r))
        return;
    if (r.abrir.isEmpty()) {
        // Nothing to open: said only when something failed on the way.
        if (!r.erro.isEmpty())
            mostrarComMotivo(textoIdioma(QStringLiteral("Nao existem arquivos para visualizacao"),
                                         QStringLiteral("(0) Image(s) found!")),
                             QStringLiteral("ltr.naoExitemArqs"), r.erro);
        return;
    }
    close();
    // Told before abrirG for the same reason as in baixarPaciente: opening another study may
    // restart the program.
    avisarRecusas(r);
    if (principal)
        principal->abrirG(r.abrir);
}
