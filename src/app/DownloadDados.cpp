/*
 * Fetches file lists from the data server and the files they name from the web server, and stores
 * them under a local folder. sincronizarPastaServidor obtains and parses a list,
 * baixarArquivosComProgresso downloads the entries that are needed, and the baixarArquivosDados
 * functions join the two and add the weekly marker. temArqs says whether a list was read, apart
 * from whether its files arrived. The preset files take another route: atualizarArquivoDados
 * downloads each beside the current file and then swaps them. Listed names become local paths only
 * through caminhoLocalServidor.
 */
#include "DownloadDados.h"

#include "ArquivoGravacao.h"
#include "ArquivoMantido.h"
#include "CAmbienteAtualizacao.h"
#include "DestinoGravacao.h"
#include "CParametros.h"
#include "CServidores.h"
#include "Http.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QUrl>
#include <QXmlStreamReader>

#include <memory>

namespace
{
// For these ids the list is requested with an age limit of 0, and local files that no longer agree
// with it are removed and fetched again. For other ids a file already present is kept, whatever
// its size or date.
bool listaSempreNova(const QString& id)
{
    return id == QLatin1String("cursos") || id == QLatin1String("exemplos");
}

QString codificar(const QString& valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

// The progress dialog of the file downloads: frameless, 250 x 100; its Cancel button ends
// the transfer now running and the files after it.
std::unique_ptr<QProgressDialog> criarDialogoProgresso(qint64 total, QWidget* pai)
{
    const QString rotulo = textoIdioma(QStringLiteral("Baixando arquivos de dados : "),
                                       QStringLiteral("Downloading data files : "))
                           + QString::number(static_cast<double>(total) / 1024.0, 'g', 6)
                           + QStringLiteral(" Kb...");
    auto dialogo = std::make_unique<QProgressDialog>(rotulo, textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")),
                                                     0, 100, pai, Qt::Window | Qt::FramelessWindowHint);
    // A value reaching the maximum must not reset the dialog's cancelled state.
    dialogo->setAutoReset(false);
    QObject::connect(dialogo.get(), &QProgressDialog::canceled, dialogo.get(), []() { cancelarRequisicoesHttp(); });
    dialogo->setFixedSize(250, 100);
    dialogo->setWindowModality(Qt::WindowModal);
    // Shows the dialog at once instead of after Qt's default wait of several seconds.
    dialogo->setMinimumDuration(0);
    dialogo->setValue(0);
    // Near the parent's upper right corner: 310 is the dialog's width of 250 plus a gap of 60.
    // With the right edge at 1000 it spans about 690 to 940.
    if (pai)
        dialogo->move(pai->geometry().right() - 310, pai->geometry().top() + 10);
    else
        dialogo->move(0, 0);
    dialogo->show();
    // Lets the dialog be painted before the first transfer starts.
    QCoreApplication::processEvents();
    return dialogo;
}

// Puts the downloaded `novo` in the place of `atual` through the one file writer (its data on
// the disk, then one rename: `atual` is whole, old or new, at every moment), keeping the
// previous file as `antigo` (a copy by the same writer, whole or untouched). False, `atual`
// as it was and why in the log, when it could not.
bool substituirArquivo(const QString& novo, const QString& atual, const QString& antigo)
{
    QString erro;
    // The backup comes first: if it fails, the current file is not touched. With no current file
    // there is nothing to keep, and `antigo` is left alone.
    if (QFileInfo::exists(atual) && !ArquivoGravacao::copiar(atual, antigo, &erro)) {
        gravarLog(erro);
        return false;
    }
    if (!ArquivoGravacao::confirmarTemporario(novo, atual, &erro)) {
        gravarLog(erro);
        return false;
    }
    return true;
}
}

void sincronizarPastaServidor(CListaArquivosServidor& lista, int n, const QString& id, const QString& subpasta)
{
    // The list's name joins id and number, as in "atualizar-pludex-2.xml". baixarArquivosDados and
    // baixarArquivosDadosEm build the same name to delete the stored list, so the three must
    // change together.
    CParametros* p = CParametros::getInstancia();
    const QString arquivoLista = p->caminhoDados(QStringLiteral("atualizar-") + id + QLatin1Char('-')
                                                 + QString::number(n) + QStringLiteral(".xml"));
    lista.urlBase = CServidores::urlBaseDados();
    // All six values go into one arg call, which replaces the markers in a single pass. In chained
    // calls, a "%2F" inside an encoded value could be taken for the marker %2.
    const QString url = lista.urlBase
                        + QStringLiteral("getdados.aspx?app=%1&pasta=%2&d=%3&maq=%4&subpasta=%5&so=%6")
                              .arg(codificar(id), QString::number(n),
                                   QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyHHmm")),
                                   codificar(CServidores::identificadorMaquina()), codificar(subpasta),
                                   QStringLiteral("windows"));
    const double limite = listaSempreNova(id) ? 0 : 1;
    // A list is read whole: it may be no larger than a reply kept in memory.
    if (baixarArquivo(url, arquivoLista, limite, nullptr, CUrlDownload::limiteMemoria()) != 0) {
        // One more line break renews the file's age: within a day the old list is read
        // instead of asking the server again.
        // Only an existing regular file: never a FIFO (the start would wait on it for good),
        // a device, or a file made where a dangling link points.
        if (QFileInfo::exists(arquivoLista) && problemaDestinoGravacao(arquivoLista).isEmpty()
            && problemaArquivoMantido(arquivoLista, CUrlDownload::limiteMemoria()).isEmpty()) {
            QFile arquivo(arquivoLista);
            if (abrirAnexoRegular(arquivo))
                arquivo.write("\n");
        }
        // Leaves arquivos and temArqs as the caller passed them: a fresh list stays empty with
        // temArqs false, while a reused one keeps its earlier entries.
        return;
    }

    // Cleared before the stored file is read, so a file that is refused gives an empty list and
    // not the entries of an earlier call.
    lista.arquivos.clear();
    lista.temArqs = false;
    QByteArray conteudo;
    const QString problema = lerArquivoMantido(arquivoLista, &conteudo, CUrlDownload::limiteMemoria());
    if (!problema.isEmpty()) {
        gravarLog(QStringLiteral("Arquivo invalido") + arquivoLista + QStringLiteral(": ") + problema);
        p->mostrarMensagem(textoIdioma(QStringLiteral("Arquivo de configuracoes ou pasta de dados invalida!"),
                                       QStringLiteral("Config file or data folder is invalid!")),
                           QStringLiteral("ltr.configInvalido"), QString());
        return;
    }
    // A syntax error ends the loop without being reported, and the entries read before it stay in
    // the list.
    QXmlStreamReader leitor(conteudo);
    while (!leitor.atEnd() && !leitor.hasError()) {
        leitor.readNext();
        if (!leitor.isStartElement())
            continue;
        // The element alone sets the flag, so a list that names no files still counts as read.
        if (leitor.name() == QLatin1String("arqs"))
            lista.temArqs = true;
        else if (leitor.name() == QLatin1String("file"))
            lista.arquivos.append(lerArquivoServidor(lista, leitor));
    }
}

// The reader must stand on the "file" start tag. It is left on the matching end tag, so the
// caller's loop goes on with the next entry. Fields absent from the entry keep the defaults of
// CArquivoServidor.
CArquivoServidor lerArquivoServidor(CListaArquivosServidor& lista, QXmlStreamReader& leitor)
{
    Q_UNUSED(lista);
    CArquivoServidor arquivo;
    if (!leitor.isStartElement() && leitor.name() == QLatin1String("file"))
        return arquivo;
    while (!leitor.atEnd() && !leitor.hasError()) {
        leitor.readNext();
        if (leitor.isEndElement() && leitor.name() == QLatin1String("file"))
            break;
        if (!leitor.isStartElement())
            continue;
        // readElementText stops at the child's own end tag, so the test for the end of "file"
        // above still works. A size or Id that is not a number becomes 0. Unknown elements are
        // passed over.
        const auto nome = leitor.name();
        if (nome == QLatin1String("Id"))
            arquivo.Id = leitor.readElementText().toInt();
        else if (nome == QLatin1String("size"))
            arquivo.size = leitor.readElementText().toInt();
        else if (nome == QLatin1String("name"))
            arquivo.name = leitor.readElementText();
        else if (nome == QLatin1String("versao"))
            arquivo.versao = leitor.readElementText();
        else if (nome == QLatin1String("date"))
            arquivo.date = leitor.readElementText();
        else if (nome == QLatin1String("mensagem"))
            arquivo.mensagem = leitor.readElementText();
    }
    return arquivo;
}

bool nomeServidorPermitido(const QString& nome)
{
    // Windows reads a backslash as a separator and a colon as part of a drive or stream name, so
    // neither may appear in a listed name.
    if (nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1Char(':')) || nome.contains(QChar(0)))
        return false;
    const QStringList partes = nome.split(QLatin1Char('/'));
    // Only a whole segment counts: "a/../b" is refused, "a..b" is allowed.
    for (const QString& parte : partes)
        if (parte == QLatin1String(".."))
            return false;
    return true;
}

QString caminhoLocalServidor(const QString& pastaDestino, const QString& nome)
{
    // Names come from the server: nothing in them may lead out of the target folder.
    if (!nomeServidorPermitido(nome))
        return QString();
    // The folder must already end in '/'. "D:/dados/" with "/Realistic//X.xml.deploy" becomes
    // "D:/dados/Realistic/X.xml" after the next two steps.
    QString local = pastaDestino + nome;
    while (local.contains(QLatin1String("//")))
        local.replace(QLatin1String("//"), QLatin1String("/"));
    // The folder test has to follow this step, because taking the suffix out can form a ".." that
    // the name test did not see: "..deploy./x" becomes "../x".
    local.remove(QStringLiteral(".deploy"));
    // The closing '/' keeps a sibling such as "D:/dados2/x" from passing as part of "D:/dados". A
    // name that comes down to the folder itself, such as an empty one, is refused too.
    const QString raiz = QDir::cleanPath(pastaDestino) + QLatin1Char('/');
    if (!QDir::cleanPath(local).startsWith(raiz) || QDir::cleanPath(local) + QLatin1Char('/') == raiz)
        return QString();
    return local;
}

bool baixarArquivosComProgresso(const CListaArquivosServidor& lista, const QString& id,
                                const QString& pastaDestino, const QString& subpasta, QWidget* pai, QString* motivo)
{
    if (motivo)
        motivo->clear();
    // Local paths of the entries, or empty for refused names.
    QStringList locais;
    for (const CArquivoServidor& a : lista.arquivos) {
        const QString local = caminhoLocalServidor(pastaDestino, a.name);
        if (local.isEmpty())
            gravarLog(QStringLiteral("Nome recusado na lista do servidor: ") + a.name);
        // Refused names are appended as well, so that an index means the same entry in locais and
        // in lista.arquivos.
        locais.append(local);
    }

    // True when entry i has to be downloaded. It also acts: it creates the target's folder and,
    // for the always-new ids, deletes an outdated copy. It runs once for the total and again just
    // before each transfer, where a name listed twice is skipped if the first entry already
    // brought the file.
    auto prepararEntrada = [&](int i) -> bool {
        const CArquivoServidor& a = lista.arquivos[i];
        const QString& local = locais[i];
        if (local.isEmpty())
            return false;
        QDir().mkpath(QFileInfo(local).absolutePath());
        const QFileInfo info(local);
        // A folder of that name is neither the file nor replaced by it.
        if (info.isDir())
            return false;
        if (listaSempreNova(id) && info.exists()) {
            const QDateTime dataServidor = QDateTime::fromString(a.date, QStringLiteral("dd/MM/yyyy HH:mm"));
            // Either a different size or a local time earlier than the listed date makes the copy
            // outdated. A date that cannot be read leaves the decision to the size.
            if (info.size() != a.size || (dataServidor.isValid() && info.lastModified() < dataServidor))
                QFile::remove(local);
        }
        return !QFileInfo::exists(local);
    };

    qint64 total = 0;
    for (int i = 0; i < lista.arquivos.size(); ++i)
        if (prepararEntrada(i))
            total += lista.arquivos[i].size;

    // Stays null when the sizes add up to zero, even if files are to be fetched, so each later use
    // tests it.
    std::unique_ptr<QProgressDialog> dialogo;
    if (total > 0)
        dialogo = criarDialogoProgresso(total, pai);

    const QString servidorWeb = CServidores::servidorWeb();
    bool completo = true;
    for (int i = 0; i < locais.size(); ++i) {
        // A refused name or a folder in the way makes the result false, but the remaining files
        // are still downloaded.
        completo = completo && !locais[i].isEmpty();
        if (!locais[i].isEmpty() && QFileInfo(locais[i]).isDir()) {
            gravarLog(QStringLiteral("Nome da lista do servidor e uma pasta local: ") + locais[i]);
            completo = false;
            if (motivo)
                *motivo = textoIdioma(QStringLiteral("Já existe uma pasta com o nome de um arquivo da lista: %1"),
                                      QStringLiteral("A folder already has the name of a listed file: %1"))
                              .arg(locais[i]);
        }
    }
    qint64 soma = 0;
    for (int i = 0; i < lista.arquivos.size(); ++i) {
        if (dialogo && dialogo->wasCanceled()) {
            completo = false;
            if (motivo)
                *motivo = textoIdioma(QStringLiteral("Transferência cancelada."), QStringLiteral("Transfer cancelled."));
            break;
        }
        if (!prepararEntrada(i))
            continue;
        const CArquivoServidor& a = lista.arquivos[i];
        // Counted before the transfer, so the bar includes the file under way: with sizes 100 and
        // 300 it shows 25 during the first and 100 during the second.
        soma += a.size;
        if (dialogo && total > 0)
            dialogo->setValue(qRound(static_cast<double>(soma) / static_cast<double>(total) * 100.0));

        QString f = QString::fromLatin1(QUrl::toPercentEncoding(a.name));
        if (id == QLatin1String("cursos"))
            f = subpasta + QLatin1Char('/') + f;
        // a.name is already percent-encoded, so these two replacements act on the subpasta part,
        // where '#' is sent as an encoded '/': "aula#1" with "x y.pdf" gives "aula%2F1/x%20y.pdf".
        f.replace(QLatin1Char('#'), QStringLiteral("%2F"));
        f.replace(QLatin1Char(' '), QStringLiteral("%20"));
        const QString url = servidorWeb + QStringLiteral("/install/getfile.aspx?app=%1&f=%2").arg(id, f);
        const QString& local = locais[i];
        CUrlDownload::Relatorio relatorio;
        // At most twice the listed size (a file may have grown since the list was made), in
        // the time that size needs. An entry of no usable size (missing, zero, negative,
        // unreadable) is taken as a small file: the memory limit and the small deadline.
        const qint64 limite = limiteArquivoListado(a.size);
        const qint64 esperado = a.size > 0 ? a.size : 0;
        if (baixarArquivo(url, local, 0, &relatorio, limite, esperado) != 0) {
            // A server that does not answer, trickles or was cancelled gets no second try
            // and no further files: the caller (the start-up among them) goes on.
            if (motivo)
                *motivo = textoFalhaHttp(relatorio);
            if (relatorio.semResposta || (dialogo && dialogo->wasCanceled())) {
                gravarLog(QStringLiteral("Download de dados interrompido: ") + textoFalhaHttp(relatorio));
                completo = false;
                break;
            }
            // One more try, made only when the server did answer. A second failure moves on to the
            // next file instead of ending the loop. After a successful retry motivo still holds
            // the first failure's text, so it has meaning only when the result is false; a refused
            // name gives false with no text of its own.
            if (baixarArquivo(url, local, 0, &relatorio, limite, esperado) != 0) {
                completo = false;
                if (motivo)
                    *motivo = textoFalhaHttp(relatorio);
                continue;
            }
        }
        definirDataArquivo(local, a.date);
    }
    if (dialogo)
        dialogo->setValue(100);
    return completo;
}

namespace {
// The number goes into the list request as "pasta" and into the names of the stored list and the
// marker.
int numeroListaDados(const QString& id) { return id == QLatin1String("tavuko") ? 7 : 2; }
}

bool baixarArquivosDados(const QString& id, bool forcado)
{
    CParametros* p = CParametros::getInstancia();
    const int n = numeroListaDados(id);
    const QString sufixo = id + QLatin1Char('-') + QString::number(n);
    const QString marcador = p->caminhoDados(QStringLiteral("DataDownload-") + sufixo + QStringLiteral("-b.txt"));

    if (!forcado) {
        const QFileInfo info(marcador);
        // Whole days are compared: a marker written on the 1st still holds on the 8th and lapses
        // on the 9th. While it holds, the call returns true without asking the server.
        if (info.exists() && !(info.lastModified().addDays(7).date() < QDate::currentDate()))
            return true;
    } else {
        // Without the stored list, the age limit has nothing to reuse and a new one must be
        // fetched.
        QFile::remove(p->caminhoDados(QStringLiteral("atualizar-") + sufixo + QStringLiteral(".xml")));
    }

    CListaArquivosServidor lista;
    sincronizarPastaServidor(lista, n, id);
    const bool completo = baixarArquivosComProgresso(lista, id, p->pastaDados);
    // The marker records that the list was read, not that every file arrived. With no list it is
    // not written, so the next call tries again. Its age is taken from the file's modification
    // time; the date inside is not read here.
    if (lista.temArqs) {
        ArquivoGravacao arquivo(marcador, ArquivoGravacao::Link::Seguir);
        if (arquivo.open(QIODevice::WriteOnly)) {
            arquivo.write(QDate::currentDate().toString(Qt::TextDate).toUtf8() + "\n");
            arquivo.commit();
        }
    }
    return lista.temArqs && completo;
}

void baixarArquivosDadosInicio()
{
    CParametros* p = CParametros::getInstancia();
    // A named local, so it lasts until the function returns and spans both download rounds below.
    CUrlDownload::PrazoConjunto prazo(CUrlDownload::prazoPequeno());
    if (p->lerValor(QStringLiteral("tryDownload")).isEmpty()) {
        // Set before the download and emptied after it. If the program ends in between, the
        // setting stays "S" and the next start skips this round, going straight to the one below.
        p->gravarValor(QStringLiteral("tryDownload"), QStringLiteral("S"), true);
        baixarArquivosDados(p->nomeArquivos.toLower(), false);
        p->gravarValor(QStringLiteral("tryDownload"), QString(), true);
    }
    baixarArquivosDados(QStringLiteral("pludex"), false);
}

bool baixarArquivosDados(const std::string& id, bool forcado)
{
    return baixarArquivosDados(QString::fromStdString(id), forcado);
}

// Needed for string literals: a const char* converts equally well to QString and to std::string,
// so without this overload such a call would be ambiguous.
bool baixarArquivosDados(const char* id, bool forcado)
{
    return baixarArquivosDados(QString::fromUtf8(id), forcado);
}

// Works like a forced baixarArquivosDados into another folder. It neither reads nor writes the
// weekly marker, so the check for the data folder is unaffected.
bool baixarArquivosDadosEm(const QString& id, const QString& pastaDestino)
{
    CParametros* p = CParametros::getInstancia();
    const int n = numeroListaDados(id);
    QFile::remove(p->caminhoDados(QStringLiteral("atualizar-") + id + QLatin1Char('-') + QString::number(n)
                                  + QStringLiteral(".xml")));
    CListaArquivosServidor lista;
    sincronizarPastaServidor(lista, n, id);
    QString destino = pastaDestino;
    // caminhoLocalServidor appends names directly to the folder, so the separator has to be there.
    if (!destino.endsWith(QLatin1Char('/')))
        destino += QLatin1Char('/');
    const bool completo = baixarArquivosComProgresso(lista, id, destino);
    return lista.temArqs && completo;
}

bool atualizarArquivoDados(const QString& nome)
{
    CParametros* p = CParametros::getInstancia();
    // The suffix stays in the request and in the temporary name, and leaves the final ones:
    // "X.xml.deploy" is downloaded to "X.xml.deploy.new", takes the place of "X.xml", and the
    // previous file is kept as "X.xml.old".
    const QString novo = p->caminhoDados(nome + QStringLiteral(".new"));
    const QString url = CServidores::servidorWeb()
                        + QStringLiteral("/install/tavuko/Dados5/%1?dt=%2")
                              .arg(nome, QDateTime::currentDateTime().toString(QStringLiteral("mmss")));
    if (baixarArquivo(url, novo, 0, nullptr, CUrlDownload::limiteMemoria()) != 0)
        return false;
    QString antigo = p->caminhoDados(nome + QStringLiteral(".old"));
    QString atual = p->caminhoDados(nome);
    antigo.remove(QStringLiteral(".deploy"));
    atual.remove(QStringLiteral(".deploy"));
    if (!substituirArquivo(novo, atual, antigo))
        return false;
    QFile::remove(novo);
    return true;
}

bool baixarPresetsRealistic()
{
    bool ok = atualizarArquivoDados(QStringLiteral("Realistic/AppearancePresets.xml.deploy"));
    // The call stands before "&& ok", so an earlier failure does not stop the remaining files from
    // being tried.
    ok = atualizarArquivoDados(QStringLiteral("Realistic/CameraPresets.xml.deploy")) && ok;
    ok = atualizarArquivoDados(QStringLiteral("Realistic/LightingPresets.xml.deploy")) && ok;
    return ok;
}

// The list comes from the data server and the files from the web server, so both addresses must
// pass before anything is requested. When offline both are empty, and the function returns without
// a message.
void baixarArquivosRuntime()
{
    // Runtime files are run by the program: only from the configured servers over https.
    if (!CServidores::exigirOrigemConfiavel(CServidores::urlBaseDados())
        || !CServidores::exigirOrigemConfiavel(CServidores::servidorWeb() + QLatin1Char('/')))
        return;
    CListaArquivosServidor lista;
    sincronizarPastaServidor(lista, 3, QStringLiteral("tavu-runtime"));
    // Files already in the program's folder are kept for this id, so only absent ones are fetched.
    // The result is not passed on to the caller.
    baixarArquivosComProgresso(lista, QStringLiteral("tavu-runtime"),
                               CAmbienteAtualizacao::pastaAplicacao() + QLatin1Char('/'));
}

QList<CVideoTutorial> carregarListaVideos()
{
    CParametros* p = CParametros::getInstancia();
    const QString nome = p->nomeArquivos
                         + (p->idioma.startsWith(QLatin1String("pt")) ? QStringLiteral("Videos.json")
                                                                     : QStringLiteral("Videosen.json"));
    const QString caminho = p->caminhoDados(nome);
    // A list already on disk is used as it is. The download's result is ignored because the read
    // below covers it: with no readable file the function returns an empty list.
    if (!QFileInfo::exists(caminho)) {
        QString f = QStringLiteral("%2F") + nome + QStringLiteral(".deploy");
        f.replace(QLatin1Char('#'), QStringLiteral("%2F"));
        baixarArquivo(CServidores::servidorWeb()
                          + QStringLiteral("/install/getfile.aspx?app=%1&f=%2").arg(p->nomeArquivos.toLower(), f),
                      caminho, 0, nullptr, CUrlDownload::limiteMemoria());
    }
    QList<CVideoTutorial> videos;
    QByteArray conteudo;
    if (!lerArquivoMantido(caminho, &conteudo, CUrlDownload::limiteMemoria()).isEmpty())
        return videos;
    // The round trip through QString replaces invalid UTF-8 bytes, which the JSON parser would
    // otherwise reject along with the whole file.
    const QJsonDocument doc = QJsonDocument::fromJson(QString::fromUtf8(conteudo).toUtf8());
    // Malformed JSON, or a document that is not an array, gives no iterations. An element that is
    // not an object gives an entry with empty texts.
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        videos.append(CVideoTutorial{o.value(QStringLiteral("nome")).toString(),
                                     o.value(QStringLiteral("link")).toString()});
    }
    return videos;
}
