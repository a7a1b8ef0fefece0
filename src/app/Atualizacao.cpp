/*
 * Finds out whether a newer release exists, asks the user, and carries out the update. At start-up
 * perguntarAtualizacaoInicio calls verificarAtualizacao and, on a yes, baixarAtualizacao. The
 * other way in is consultarMensagens, which passes a usable reply and its address to
 * processarComandoServidor, and that may update or refresh the updater. baixarAtualizacao prefers
 * the separate updater and falls back to swapping the executable itself. The origin is checked
 * before the updater or the new program is fetched. File names and addresses are built from
 * CParametros::nomeArquivos, which must be set beforehand.
 */
#include "Atualizacao.h"
#include "DestinoGravacao.h"
#include "ArquivoMantido.h"

#include "CAmbienteAtualizacao.h"
#include "CParametros.h"
#include "CProcessLauncher.h"
#include "CServidores.h"
#include "DownloadDados.h"
#include "FuncoesJanela.h"
#include "Http.h"
#include "IPerguntaComMarcacao.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "TabelaTraducao.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSplashScreen>
#include <QTime>
#include <QVBoxLayout>

#include <memory>
#include <typeinfo>

namespace
{
// Each name serves both as the remote file name and as the local one, and caminhoBiblioteca turns
// the first into the second.
const QString kAtualizador = QStringLiteral("VUXCoreUpdate.exe");
const QString kBibliotecaAtualizador = QStringLiteral("VUXFxUpdate.dll");

QString codificar(const QString& valor)
{
    // The encoded text is plain ASCII, so fromLatin1 loses nothing. Separators are encoded too: "a
    // b&c" becomes "a%20b%26c" and cannot split a query or a path.
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

void esconderSplash()
{
    // The cast gives null when there is no such window or it is not a splash screen, so calling
    // this late or twice does nothing.
    if (auto* splash = qobject_cast<QSplashScreen*>(buscarJanela(QStringLiteral("splash"))))
        splash->hide();
}

// A small frameless "please wait" box over the main window, closed by its owner.
std::unique_ptr<QDialog> mostrarEspera(const QString& texto)
{
    // The pointer owns the box, so an early return in baixarAtualizacao also takes it off the
    // screen.
    return std::unique_ptr<QDialog>(mostrarAguarde(nullptr, texto));
}

void avisar(const QString& texto)
{
    Perguntador::atual()->aviso(nullptr, QGuiApplication::applicationDisplayName(), texto);
}

void tornarExecutavel(const QString& caminho)
{
    // The execute rights are added to the rights the file already has, so its read and write
    // rights stay as they were.
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                       | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

// The updater's library beside it (the updater's name replaced without regard to case).
QString caminhoBiblioteca(const QString& atualizador)
{
    QString caminho = atualizador;
    // A path that lacks the updater's name comes back unchanged and would then name the program
    // itself, so callers must pass a path ending in that name.
    return caminho.replace(kAtualizador, kBibliotecaAtualizador, Qt::CaseInsensitive);
}

QString urlDiversos(const QString& arquivo)
{
    return CServidores::servidorWeb() + QStringLiteral("/install/diversos/") + arquivo
           + QStringLiteral(".deploy?x=3&dt=222-") + QDateTime::currentDateTime().toString(QStringLiteral("hhMMss"));
}

// A downloaded program that can replace the running one: present, of a plausible size, an
// executable (ELF, PE or script) and not a page of text sent in its place.
bool programaPlausivel(const QString& caminho)
{
    QFile arquivo(caminho);
    // The size test comes before any read; with the default minimum, a file under 65536 bytes is
    // refused here.
    if (!abrirLeituraRegular(arquivo) || arquivo.size() < CAmbienteAtualizacao::tamanhoMinimoPrograma())
        return false;
    const QByteArray inicio = arquivo.read(1024);
    // Leading blanks are skipped only for the markup test. "<html" anywhere in the first 1024
    // bytes also refuses the file, even when it starts like a script.
    if (inicio.trimmed().startsWith('<') || inicio.toLower().contains("<html"))
        return false;
    // The signature must start at byte 0. The literal is split after \x7f because E is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    return inicio.startsWith("\x7f" "ELF") || inicio.startsWith("MZ") || inicio.startsWith("#!");
}

// The replacement of the running executable, keeping it in the backup folder and as
// ".bak"; a failed copy puts the ".bak" back.
bool substituirExecutavel(const QString& novo)
{
    CParametros* p = CParametros::getInstancia();
    const QString executavel = CAmbienteAtualizacao::executavel();
    // The time in the name, down to the second, gives each update its own folder, for example
    // "BK_05-03-2024_14-07-09".
    const QString pastaBackup = CAmbienteAtualizacao::pastaAplicacao() + QStringLiteral("/BK_")
                                + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss"));
    p->criarPasta(pastaBackup);
    QFile::copy(executavel, pastaBackup + QLatin1Char('/') + p->nomeArquivos + QStringLiteral(".exe"));

    const QString bak = executavel + QStringLiteral(".bak");
    // Read before the rename, because afterwards nothing exists at this path until the copy is
    // made.
    const QFileDevice::Permissions permissoes = QFile::permissions(executavel);
    // QFile::rename does not overwrite, so the ".bak" of an earlier update has to go first.
    QFile::remove(bak);
    if (!QFile::rename(executavel, bak)) {
        gravarLog(QStringLiteral("Atualizacao: nao foi possivel renomear ") + executavel);
        return false;
    }
    // QFile::copy also refuses an existing target; the rename above has just freed the place.
    if (!QFile::copy(novo, executavel)) {
        // A partly written copy would block the rename that brings the previous program back, so
        // it is removed first.
        QFile::remove(executavel);
        QFile::rename(bak, executavel);
        gravarLog(QStringLiteral("Atualizacao: copia falhou, programa anterior restaurado: ") + executavel);
        return false;
    }
    // The copy carries the rights of the downloaded file, so those of the previous program are put
    // back, with execution by the owner added in case they lacked it.
    QFile::setPermissions(executavel, permissoes | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

}

void consultarMensagens(const QString& evento)
{
    const QString maquina = CServidores::identificadorMaquina();
    const QString base = CServidores::urlBaseDados();
    // Without a machine identifier or a data server there is nobody to report to, and the event is
    // dropped.
    if (maquina.isEmpty() || base.isEmpty())
        return;
    // All five values go into one arg call. Chained calls would take a "%20" inside an encoded
    // value for another place marker.
    const QString url = base
                        + QStringLiteral("Mensagens.aspx?maquinaSerial=%1&s=%2&pk=%3&vs=%4&r=%5")
                              .arg(codificar(maquina), QString::number(CServidores::codigoProduto()),
                                   codificar(QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zz"))),
                                   codificar(QCoreApplication::applicationVersion()), codificar(evento));
    const QString resposta = requisicaoHttp(url, QString(), nullptr, true);
    // A failure (the text of a refused certificate among them) carries no command.
    if (!respostaHttpUtil(resposta))
        return;
    if (resposta.contains(QLatin1String("<html"))) {
        // An error page: keep it for support, fetched at most once a month.
        baixarParaArquivo(url + QStringLiteral("-erro"), CParametros::getInstancia()->caminhoDados(QStringLiteral("erro.log")), 30);
        return;
    }
    // The address travels with the reply because the command is obeyed or ignored according to
    // where it came from.
    processarComandoServidor(resposta, QUrl(url));
}

void processarComandoServidor(const QString& resposta, const QUrl& origem)
{
    // This text is the common beginning of all three commands, so one test lets any of them
    // through and drops other replies.
    if (!resposta.contains(QLatin1String("atualizar_versao"), Qt::CaseInsensitive))
        return;
    // A reply that did not come over HTTPS from a configured server may have been written
    // by anyone on the way: none of its update commands is obeyed.
    if (!CServidores::origemConfiavel(origem)) {
        // The query is cut from the logged address because it holds the machine identifier.
        gravarLog(QStringLiteral("Comando de atualizacao ignorado: resposta sem HTTPS de ")
                  + (origem.isEmpty() ? QStringLiteral("origem desconhecida") : origem.toString(QUrl::RemoveQuery)));
        return;
    }
    // The longer commands are tested first. Each contains "atualizar_versao", so the plain case,
    // which asks the user, must stay last.
    if (resposta.contains(QLatin1String("atualizar_versao_obrigatorio"), Qt::CaseInsensitive)) {
        baixarAtualizacao(true);
    } else if (resposta.contains(QLatin1String("atualizar_versao_vuxcore"), Qt::CaseInsensitive)) {
        prepararAtualizador(true, true);
    } else {
        esconderSplash();
        const QMessageBox::StandardButton r = Perguntador::atual()->pergunta(
            nullptr, QGuiApplication::applicationName(),
            textoIdioma(QStringLiteral("Existe uma nova versão, deseja instalar?\n"),
                        QStringLiteral("A new version is available, install now?\n")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (r == QMessageBox::Yes)
            baixarAtualizacao(true);
    }
}

int baixarAtualizador(const QString& caminho)
{
    // Both addresses start with the same servidorWeb(), so one check decides for the library and
    // the program before either is fetched.
    if (!CServidores::exigirOrigemConfiavel(urlDiversos(kAtualizador)))
        return 1;
    baixarParaArquivo(urlDiversos(kBibliotecaAtualizador), caminhoBiblioteca(caminho), 0);
    const int r = baixarParaArquivo(urlDiversos(kAtualizador), caminho, 0);
    // Execution is granted only after a complete download; the returned code is that of the
    // program, not of the library.
    if (r == 0)
        tornarExecutavel(caminho);
    return r;
}

int baixarAtualizadorDireto(const QString& caminho)
{
    // The refusal code is 3 here, where baixarAtualizador gives 1; in both, 0 means the program
    // was fetched.
    if (!CServidores::exigirOrigemConfiavel(urlDiversos(kAtualizador)))
        return 3;
    baixarArquivo(urlDiversos(kBibliotecaAtualizador), caminhoBiblioteca(caminho));
    const int r = baixarArquivo(urlDiversos(kAtualizador), caminho);
    if (r == 0)
        tornarExecutavel(caminho);
    return r;
}

QString prepararAtualizador(bool iniciarAgora, bool atualizar)
{
    const QString fixo = CAmbienteAtualizacao::atualizadorFixo();
    // The fixed location is only refreshed, never created: a workstation without an updater there
    // skips this step. An exception is swallowed so that the copy in the application folder is
    // still prepared.
    if (atualizar && QFileInfo::exists(fixo)) {
        try {
            // Only the updaters this program started are ended, never others by name.
            CProcessLauncher::encerrarIniciados(fixo);
            baixarAtualizadorDireto(fixo);
        } catch (...) {
        }
    }

    const QString pasta = CAmbienteAtualizacao::pastaAplicacao();
    QString caminho = pasta + QLatin1Char('/') + kAtualizador;
    // The test covers the whole path, so a beta folder uses the updater one level up: "/opt/beta"
    // gives "/opt/beta/../VUXCoreUpdate.exe".
    if (caminho.toLower().contains(QLatin1String("beta")))
        caminho = pasta + QStringLiteral("/../") + kAtualizador;

    if (!QFileInfo::exists(caminho) || atualizar)
        baixarAtualizador(caminho);

    // The file is looked for again because the download may have failed. The path is returned
    // either way, so a caller cannot take it as proof that the updater exists.
    if (iniciarAgora && QFileInfo::exists(caminho))
        CProcessLauncher::iniciarDestacado(caminho, QStringList());
    return caminho;
}

bool baixarAtualizacao(bool direto)
{
    CParametros* p = CParametros::getInstancia();
    const QString stem = p->nomeArquivos;
    std::unique_ptr<QDialog> espera = mostrarEspera(textoIdioma(QStringLiteral("Aguarde...\nBaixando atualizador"),
                                                                QStringLiteral("Please wait...\nDownloading updater")));

    // Fetched again after the update. The names go through the path resolver: the
    // definitions file is written as "tavuko.xml" while the stem is "Tavuko".
    QFile::remove(ResolvedorCaminho::resolver(p->caminhoDados(stem + QStringLiteral(".xml"))));
    QFile::remove(ResolvedorCaminho::resolver(
        p->caminhoDados(QStringLiteral("DataDownload-") + stem + QStringLiteral("-2-b.txt"))));

    // Fetches the updater only when it is missing and does not start it; the start below needs its
    // own arguments.
    const QString atualizador = prepararAtualizador(false, false);

    if (!direto) {
        consultarMensagens(QStringLiteral("realizaAtz"));
        espera.reset();
        // When the start fails, control falls through to the direct replacement, with the waiting
        // box shown again.
        if (CProcessLauncher::iniciarDestacado(atualizador, {stem, QStringLiteral("beta")})) {
            CAmbienteAtualizacao::encerrarAplicacao(0);
            return true;
        }
        espera = mostrarEspera(textoIdioma(QStringLiteral("Aguarde...\nBaixando atualizador"),
                                           QStringLiteral("Please wait...\nDownloading updater")));
    }

    consultarMensagens(QStringLiteral("realizaAtzD"));
    baixarArquivosRuntime();
    const QString pastaUpdates = CAmbienteAtualizacao::pastaAplicacao() + QStringLiteral("/updates");
    p->criarPasta(pastaUpdates);
    // The new program is stored under "updates" first, so the running executable stays untouched
    // until the file has been examined.
    const QString novo = pastaUpdates + QLatin1Char('/') + stem + QStringLiteral(".exe");
    const QString url = CServidores::servidorDados() + QStringLiteral("/install/getupdate.aspx?app=") + codificar(stem)
                        + QStringLiteral("&so=windows");
    if (!CServidores::exigirOrigemConfiavel(url) || baixarParaArquivo(url, novo, 0) != 0)
        return false;

    if (!programaPlausivel(novo)) {
        // The waiting box is closed before the message, so the two are not on screen together.
        espera.reset();
        gravarLog(QStringLiteral("Atualizacao recusada: o arquivo baixado nao e um programa: ") + novo);
        avisar(textoIdioma(QStringLiteral("A atualização baixada não é válida; o programa não foi alterado."),
                           QStringLiteral("The downloaded update is not valid; the program was not changed.")));
        return false;
    }
    if (!substituirExecutavel(novo)) {
        espera.reset();
        avisar(textoIdioma(QStringLiteral("Não foi possível instalar a atualização; o programa não foi alterado."),
                           QStringLiteral("The update could not be installed; the program was not changed.")));
        return false;
    }
    CAmbienteAtualizacao::encerrarAplicacao(0);
    return true;
}

bool verificarAtualizacao(const QString& versaoAtual, QString* mensagem)
{
    CParametros* p = CParametros::getInstancia();
    QString url;
    const QString api = CServidores::servidorApi();
    if (!api.isEmpty())
        url = api + QStringLiteral("/cli/api/mobile/clientes/VerificaAtualizacao/")
              + codificar(CServidores::identificadorMaquina()) + QLatin1Char('/')
              + QString::number(CServidores::codigoProduto()) + QStringLiteral("/1");
    // With the time-out: a silent server must not hold up the start.
    const QString texto = requisicaoHttp(url, QString(), nullptr, true);
    // An unusable reply becomes an empty object. Both versions are then empty texts, and these are
    // stored over the earlier values.
    const QJsonObject resposta =
        respostaHttpUtil(texto) ? QJsonDocument::fromJson(texto.toUtf8()).object() : QJsonObject();
    const QString release = resposta.value(QStringLiteral("versaoRelease")).toString();
    const QString beta = resposta.value(QStringLiteral("versaoBeta")).toString();
    p->gravarValor(QStringLiteral("VersaoRelease"), release, false);
    p->gravarValor(QStringLiteral("VersaoBeta"), beta, false);
    const bool novaRelease = versaoMaisNova(versaoAtual, release);
    const bool novaBeta = versaoMaisNova(versaoAtual, beta);
    p->gravarValor(QStringLiteral("ExisteAtualizacao"), novaRelease ? QStringLiteral("S") : QStringLiteral("N"), false);
    p->gravarValor(QStringLiteral("ExisteAtualizacaoBeta"), novaBeta ? QStringLiteral("S") : QStringLiteral("N"), false);

    const QStringList partes = release.split(QLatin1Char('.'));
    if (mensagem && partes.size() == 4) {
        QStringList numeros;
        for (const QString& parte : partes)
            numeros << QString::number(parte.toInt());
        *mensagem += numeros.join(QLatin1Char('.'));
        *mensagem += textoIdioma(QStringLiteral("\nPublicada em "), QStringLiteral("Published "))
                     + resposta.value(QStringLiteral("data")).toString();
        *mensagem += textoIdioma(QStringLiteral("\nConsulte o menu Ajuda->Novidades para saber o que mudou!"), QString());
    }
    // A newer beta is only recorded in the settings; it does not lead to the start-up question.
    return novaRelease;
}

bool perguntarAtualizacaoInicio()
{
    CParametros* p = CParametros::getInstancia();
    QString mensagem;
    if (!verificarAtualizacao(QCoreApplication::applicationVersion(), &mensagem))
        return true;
    // The question and the download the user asks for are not bounded by the start's time.
    CUrlDownload::ForaDoPrazoConjunto foraDoPrazo;

    const QString marcador = p->caminhoDados(QStringLiteral("atz_%0.txt").replace(QLatin1String("%0"), p->nomeArquivos));
    const QFileInfo info(marcador);
    // The marker's modification time counts, not its content: touched on Monday at 10:00, it
    // silences the question until Tuesday at 10:00.
    if (info.exists() && info.lastModified() >= QDateTime::currentDateTime().addDays(-1))
        return true;

    esconderSplash();
    const QString texto = textoIdioma(QStringLiteral("Existe uma nova versão, deseja instalar?\n"),
                                      QStringLiteral("A new version is available, would you like to install?\n"))
                          + textoIdioma(QStringLiteral("Nova versao : "), QStringLiteral("New Version")) + mensagem;
    const QStringList botoes = {textoIdioma(QStringLiteral("Sim"), QStringLiteral("Yes")),
                                textoIdioma(QStringLiteral("Não"), QStringLiteral("No")),
                                textoIdioma(QStringLiteral("Lembrar amanhã"), QStringLiteral("Remember tomorrow"))};
    bool atualizadorPadrao = true;
    const int escolha = perguntarComMarcacao(texto, botoes,
                                           textoIdioma(QStringLiteral("Usar atualizador padrão"), QStringLiteral("Use default updater")),
                                           textoIdioma(QStringLiteral("Desmarque se o atualizador principal falhar"),
                                                       QStringLiteral("Uncheck if default updater fails")),
                                           &atualizadorPadrao);
    if (escolha == 0) {
        // The mark is the opposite of direto: left checked, the updater program is tried first;
        // unchecked, the executable is replaced directly.
        if (baixarAtualizacao(!atualizadorPadrao))
            return false;
        // Nothing was installed: the start goes on and the user learns why.
        avisar(textoIdioma(QStringLiteral("Não foi possível iniciar a atualização. O programa continuará com a versão atual."),
                           QStringLiteral("The update could not be started. The program will go on with the current version.")));
        return true;
    }
    // Only "tomorrow" touches the marker. A plain "No" leaves no trace, so the question returns at
    // the next start.
    if (escolha == 2) {
        // Never through a FIFO, a device or a dangling link in the data folder.
        QFile arquivo(marcador);
        if (problemaDestinoGravacao(marcador).isEmpty() && problemaArquivoLeitura(marcador).isEmpty()
            && arquivo.open(QIODevice::ReadWrite)) {
            // ReadWrite keeps the old content, so the same seven bytes are written over it; the
            // file does not grow, but its date is renewed.
            arquivo.seek(0);
            arquivo.write("criado\n");
        }
    }
    return true;
}
