#include "DownloadRemoto.h"

#include "ArquivoGravacao.h"
#include "CParametros.h"
#include "CServidores.h"
#include "Http.h"
#include "ResolvedorCaminho.h"
#include "ServicoRemoto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>

using namespace ServicoRemoto;

namespace {
QString origemArquivo(const QString& arquivo);
QJsonObject lerOrigens(const QString& pasta);
const char* const ARQUIVO_ORIGENS = ".casos.json";
} // namespace

QString DownloadRemoto::casoDoArquivo(const QString& arquivo)
{
    return origemArquivo(arquivo);
}

QString DownloadRemoto::outroCasoNaPasta(const QString& pasta, const QString& uid)
{
    const QJsonObject origens = lerOrigens(pasta);
    QString outro;
    for (auto it = origens.begin(); it != origens.end(); ++it) {
        const QString caso = it.value().toString();
        if (caso.isEmpty() || caso == uid)
            continue;
        // The case of a file still here is named first.
        const bool presente = QFileInfo::exists(pasta + QLatin1Char('/') + it.key());
        if (outro.isEmpty() || presente)
            outro = caso;
        if (presente)
            break;
    }
    if (outro.isEmpty())
        return QString();
    // A record left alone in an emptied folder holds nothing: whatever else is there (the
    // case's files, the project and outputs made from them) is that case's work.
    const QStringList conteudo =
        QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (conteudo.isEmpty() || conteudo == QStringList{QLatin1String(ARQUIVO_ORIGENS)})
        return QString();
    return outro;
}

QString DownloadRemoto::descrever(const QString& uid) const
{
    const QString d = descreverCaso ? descreverCaso(uid) : QString();
    return d.isEmpty() ? uid : d;
}

void DownloadRemoto::cancelar()
{
    m_cancelado = true;
    cancelarRequisicoesHttp();
}

void DownloadRemoto::informar(int valor, const QString& texto)
{
    if (progresso)
        progresso(valor, texto);
}

namespace {
// A name as the user can read it: control characters (a NUL among them) written as \xNN.
QString nomeVisivel(const QString& nome)
{
    QString r;
    for (const QChar c : nome)
        r += c.isPrint() ? QString(c) : QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    return r;
}

// Every failure of one download is told: a later one does not hide an earlier one.
void juntarErro(DownloadRemoto::Resultado& r, const QString& erro)
{
    if (erro.isEmpty() || r.erro.split(QLatin1Char('\n')).contains(erro))
        return;
    r.erro = r.erro.isEmpty() ? erro : r.erro + QLatin1Char('\n') + erro;
}

// Which case each downloaded file of a cloud series folder came from: cases whose links
// name the same clinic and number would share the folder. The record is the folder's
// ".casos.json", {"<file name>": "<case id>", ...}, written whole or not at all.
QJsonObject lerOrigens(const QString& pasta)
{
    QFile f(pasta + QLatin1Char('/') + QLatin1String(ARQUIVO_ORIGENS));
    const QFileInfo info(f.fileName());
    // A record of the program's own: a regular file of a size such a record can be.
    if (info.isSymLink() || !info.isFile() || info.size() > (4 << 20) || !f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The case the file came from; empty when no download of a case put it there.
QString origemArquivo(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    return lerOrigens(info.absolutePath()).value(info.fileName()).toString();
}

bool registrarOrigem(const QString& arquivo, const QString& uid)
{
    const QFileInfo info(arquivo);
    QJsonObject origens = lerOrigens(info.absolutePath());
    // Files no longer here are forgotten: a folder emptied of another case's files is free.
    for (const QString& nome : origens.keys())
        if (!QFileInfo::exists(info.absolutePath() + QLatin1Char('/') + nome))
            origens.remove(nome);
    origens.insert(info.fileName(), uid);
    ArquivoGravacao f(info.absolutePath() + QLatin1Char('/') + QLatin1String(ARQUIVO_ORIGENS));
    const QByteArray bytes = QJsonDocument(origens).toJson();
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}
} // namespace

bool DownloadRemoto::buscar(const QString& url, const QString& alvo, double limiteDias, Resultado& r,
                            qint64 tamanhoListado, bool* obtido, QString* erroArquivo)
{
    if (obtido)
        *obtido = false;
    if (erroArquivo)
        erroArquivo->clear();
    if (m_cancelado) {
        r.cancelado = true;
        return false;
    }
    bool semResposta = false;
    QString erro;
    // A listed file is held to what the list says it is (a body cut short of it is no
    // file); any other body the server does not size, to the transfer's own rule for
    // unsized files: an endless body never fills the disk. A body must show where it ends
    // (a length, chunks, or the list's size): one that only stops cannot be told whole.
    const bool listado = tamanhoListado > 0;
    if (baixarParaArquivo(url, alvo, limiteDias, nullptr, &semResposta, &erro,
                          listado ? limiteArquivoListado(tamanhoListado) : 0, listado ? tamanhoListado : 0, true)
        != 0) {
        gravarLog(QStringLiteral("Download falhou: %1 -> %2: %3").arg(url, alvo, erro));
        juntarErro(r, erro);
        if (erroArquivo)
            *erroArquivo = erro;
    } else if (obtido) {
        *obtido = true;
    }
    if (m_cancelado) {
        r.cancelado = true;
        return false;
    }
    if (semResposta) {
        r.semResposta = true;
        return false;
    }
    // An error status or a file not written: the file stays missing (or its earlier copy stays).
    return true;
}

DownloadRemoto::Resultado DownloadRemoto::baixarClinica(const QString& enderecoBase, const QString& numero)
{
    Resultado r;
    CParametros* p = CParametros::getInstancia();
    informar(0);

    // 2. The attendance and its pictures. The number names a folder of six digits: one that
    // does not fit is refused, never folded into another attendance's folder.
    static const QRegularExpression seisDigitos(QStringLiteral("^[0-9]{1,6}$"));
    if (!seisDigitos.match(numero).hasMatch()) {
        r.recusado = true;
        r.erro = textoIdioma(QStringLiteral("Número de atendimento inválido: %1"),
                             QStringLiteral("Invalid attendance number: %1"))
                     .arg(numero);
        return r;
    }
    const quint32 pedido = numero.toUInt();
    QString erro;
    const QString resposta = requisicaoHttp(urlAtendimento(enderecoBase, numero), QString(), nullptr, true, &erro);
    if (m_cancelado) {
        r.cancelado = true;
        return r;
    }
    if (!erro.isEmpty()) {
        r.semResposta = true;
        r.erro = erro;
        return r;
    }
    bool valido = false;
    const QJsonArray registros = lerArray(resposta, &valido);
    if (!valido) {
        r.recusado = true;
        r.erro = textoIdioma(QStringLiteral("A resposta do servidor não pôde ser lida."),
                             QStringLiteral("The server's reply could not be read."));
        return r;
    }
    if (registros.isEmpty()) {
        // No such attendance: nothing is fetched under another number.
        r.semRegistro = true;
        return r;
    }
    for (const QJsonValue& v : registros) {
        const QJsonValue seq = v.toObject().value(QStringLiteral("SeqAtend"));
        const bool mesmo = (seq.isDouble() && seq.toDouble() == static_cast<double>(pedido))
                           || (seq.isString() && seisDigitos.match(seq.toString()).hasMatch()
                               && seq.toString().toUInt() == pedido);
        if (seq.isUndefined() || seq.isNull() || (seq.isString() && seq.toString().trimmed().isEmpty())) {
            r.recusado = true;
            r.erro = textoIdioma(QStringLiteral("O servidor respondeu com um registro sem número de atendimento (SeqAtend) "
                                                "em vez de %1; nada foi baixado."),
                                 QStringLiteral("The server answered with a record without an attendance number (SeqAtend) "
                                                "instead of %1; nothing was downloaded."))
                         .arg(pedido);
            return r;
        }
        if (!mesmo) {
            r.recusado = true;
            r.erro = textoIdioma(QStringLiteral("O servidor respondeu com outro atendimento (%1) em vez de %2; nada foi baixado."),
                                 QStringLiteral("The server answered with another attendance (%1) instead of %2; nothing was downloaded."))
                         .arg(seq.isDouble() ? QString::number(seq.toDouble(), 'g', 17) : seq.toVariant().toString())
                         .arg(pedido);
            return r;
        }
    }
    const bool seguro = enderecoBase.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const quint32 n = pedido;
    int tratadas = 0;
    for (const QJsonValue& v : registros) {
        const QJsonObject registro = v.toObject();
        const QString pasta = p->caminhoImagensNumerado(n);
        QDir().mkpath(QFileInfo(pasta).absolutePath());
        const QJsonArray imagens = registro.value(QStringLiteral("ImagensPaciente")).toArray();
        for (int k = 0; k < imagens.size(); ++k) {
            // Past the bound every record's list is left; it is told once.
            if (tratadas++ >= LIMITE_IMAGENS_ATENDIMENTO) {
                if (tratadas == LIMITE_IMAGENS_ATENDIMENTO + 1) {
                    gravarLog(QStringLiteral("%1: the server listed more than %2 pictures and files for this attendance; "
                                             "only the first %2 were downloaded")
                                  .arg(n)
                                  .arg(LIMITE_IMAGENS_ATENDIMENTO));
                    juntarErro(r, textoIdioma(QStringLiteral("O servidor listou mais de %1 imagens e arquivos para este "
                                                             "atendimento; só os %1 primeiros foram baixados."),
                                              QStringLiteral("The server listed more than %1 pictures and files for this "
                                                             "attendance; only the first %1 were downloaded."))
                                      .arg(LIMITE_IMAGENS_ATENDIMENTO));
                }
                break;
            }
            const QJsonObject imagem = imagens[k].toObject();
            const QString complemento = imagem.value(QStringLiteral("Complemento")).toString();
            const QString alvo = destinoComplemento(pasta, complemento);
            if (alvo.isEmpty()) {
                gravarLog(QStringLiteral("Arquivo recusado do servidor (atendimento %1): %2").arg(n).arg(complemento));
                juntarErro(r, textoIdioma(QStringLiteral("O servidor enviou um nome de arquivo que sairia da pasta do "
                                                         "atendimento; ele foi recusado e não foi baixado: \"%1\""),
                                          QStringLiteral("The server sent a file name that would leave the attendance's "
                                                         "folder; it was refused and not downloaded: \"%1\""))
                                  .arg(nomeVisivel(complemento)));
                continue;
            }
            const QString link = renovarCarimbo(imagem.value(QStringLiteral("Link")).toString(), QTime::currentTime());
            // A server reached over HTTPS does not send its pictures in the clear.
            if (seguro && !link.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
                gravarLog(QStringLiteral("Link sem https recusado (atendimento %1): %2").arg(n).arg(link));
                juntarErro(r, textoIdioma(QStringLiteral("O servidor enviou um link sem conexão segura; ele foi recusado: %1"),
                                          QStringLiteral("The server sent a link without a secure connection; it was refused: %1"))
                                  .arg(link));
                continue;
            }
            QDir().mkpath(QFileInfo(alvo).absolutePath());
            if (!buscar(link, alvo, limiteIdade(alvo), r))
                return r;
            if (QFileInfo(alvo).isFile()) {
                r.imagens << alvo;
                if ((r.abrir.isEmpty() && alvo.endsWith(QLatin1String(".jpg"))) || alvo.endsWith(QLatin1String("tl.jpg")))
                    r.abrir = alvo;
            }
            informar(static_cast<int>(k * 100.0 / imagens.size()));
        }
    }

    // 3. The attendance's folders.
    const QString pastaImagens = p->caminhoImagensNumerado(n);
    QDir().mkpath(pastaImagens + QStringLiteral("_Dicom"));
    QDir().mkpath(pastaImagens + QStringLiteral("_Dicom_Imagens"));

    // 4. - 5. The study files, under the server's component prefix when it lists a volume.
    QString erroLista;
    const QString lista = requisicaoHttp(urlListaEstudo(enderecoBase, numero), QString(), nullptr, true, &erroLista);
    if (m_cancelado) {
        r.cancelado = true;
        return r;
    }
    // The text of a refused certificate is no list: the study files would meet the same
    // refusal, so the download ends here and says why. (Another failure reads as an empty
    // list: the study is then looked for in the pictures' folder.)
    if (lista == QLatin1String(kRespostaErroSsl)) {
        r.semResposta = true;
        r.erro = erroLista;
        return r;
    }
    const QString numeroN = QString::number(n);
    QString d;
    QString prefixo;
    QString stem;
    if (listaTemVolume(lista)) {
        const QString pastaDicom = p->caminhoDicomNumerado(n);
        QDir().mkpath(pastaDicom + QStringLiteral("_Dicom"));
        QDir().mkpath(pastaDicom + QStringLiteral("_Dicom_Imagens"));
        d = pastaDicom + QStringLiteral("_Dicom_Imagens");
        prefixo = prefixoComponente(lista);
        stem = QStringLiteral("Volume");
        const QStringList& nomes = arquivosEstudo();
        for (int i = 0; i < nomes.size(); ++i) {
            const QString alvo = d + QLatin1Char('/') + nomes[i];
            if (!buscar(urlArquivo(enderecoBase, numeroN, prefixo + nomes[i]), alvo, limiteIdade(alvo), r))
                return r;
            if (paginaArquivoAusente(alvo))
                QFile::remove(alvo);
        }
    } else {
        d = pastaImagens + QStringLiteral("_Dicom_Imagens");
    }

    // 6. - 7. The volume, and with a real one its companions (asked for without the prefix).
    // The names are matched without regard to case, as on the file system the server's
    // layout was made for: the listed "Volume.dvux" is the volume asked for here.
    const QString volume = ResolvedorCaminho::resolver(d + QStringLiteral("/volume.dvux"));
    if (!buscar(urlArquivo(enderecoBase, numeroN, prefixo + stem + QStringLiteral(".dvux")), volume, 1, r, 0, nullptr,
                &r.volumeRecusado))
        return r;
    if (paginaArquivoAusente(volume))
        QFile::remove(volume);
    if (QFileInfo(volume).size() > 2000) {
        const std::pair<const char*, const char*> companheiros[] = {{".cef", "Paciente.cef"},
                                                                     {".plan", "Paciente.plan"},
                                                                     {"pos.dat", "Posicao.dat"},
                                                                     {"filtros.dat", "filtros.dat"},
                                                                     {"dicom.xml", "dicom.xml"}};
        for (const auto& c : companheiros) {
            const QString alvo = ResolvedorCaminho::resolver(d + QLatin1Char('/') + QLatin1String(c.second));
            if (!buscar(urlArquivo(enderecoBase, numeroN, QLatin1String(c.first)), alvo, 1, r))
                return r;
            if (paginaArquivoAusente(alvo))
                QFile::remove(alvo);
        }
        if (QFileInfo::exists(volume))
            r.abrir = d;
    }
    informar(100);
    return r;
}

DownloadRemoto::Resultado DownloadRemoto::baixarNuvem(const QString& uid)
{
    Resultado r;
    informar(0);
    QString erro;
    const QString resposta = requisicaoHttp(urlArmazenamento(uid), QString(), nullptr, true, &erro);
    if (m_cancelado) {
        r.cancelado = true;
        return r;
    }
    if (!erro.isEmpty()) {
        r.semResposta = true;
        r.erro = erro;
        return r;
    }
    bool valido = false;
    const QList<EntradaArmazenamento> entradas = lerArmazenamento(resposta, &valido);
    if (!valido) {
        r.recusado = true;
        r.erro = textoIdioma(QStringLiteral("A lista de arquivos do servidor não pôde ser lida."),
                             QStringLiteral("The server's file list could not be read."));
        return r;
    }

    const QString caminhoDicom = CParametros::getInstancia()->caminhoDicom;
    const QString armazenamento = CServidores::servidorArmazenamento();
    // A folder that holds another case's files holds that case's work too: nothing of this
    // case goes there, and nothing there is changed (asked before the volume choice).
    QStringList pastasVistas;
    for (const EntradaArmazenamento& e : entradas) {
        const QString alvo = destinoNuvem(caminhoDicom, armazenamento, uid, e.link);
        if (alvo.isEmpty())
            continue;
        const QString pasta = QFileInfo(alvo).absolutePath();
        if (pastasVistas.contains(pasta))
            continue;
        pastasVistas << pasta;
        const QString outro = outroCasoNaPasta(pasta, uid);
        if (outro.isEmpty())
            continue;
        gravarLog(QStringLiteral("%1: not downloaded, the folder %2 holds the files of case %3").arg(uid, pasta, outro));
        r.recusado = true;
        r.casoDaPasta = outro;
        r.erro = textoIdioma(QStringLiteral("A pasta %1 guarda os arquivos e o trabalho de outro caso (%2).\n"
                                            "O caso %3 não foi baixado nem aberto, e nada foi mudado nessa pasta."),
                             QStringLiteral("The folder %1 holds the files and work of another case (%2).\n"
                                            "Case %3 was neither downloaded nor opened, and nothing in that folder was changed."))
                     .arg(pasta, descrever(outro), descrever(uid));
        return r;
    }

    // The volume to fetch: the only one offered, or the one the user picks.
    // The choice is the entry itself, not its text: "AA.dvux" is not "A.dvux".
    QStringList escolhas;
    QList<int> indicesVolumes;
    for (int k = 0; k < entradas.size(); ++k)
        if (entradas[k].volume()) {
            escolhas << QStringLiteral("%0 %1 MB").arg(entradas[k].nome).arg(entradas[k].megabytes());
            indicesVolumes << k;
        }
    int escolhido = -1;
    if (escolhas.size() == 1) {
        escolhido = indicesVolumes.first();
    } else if (escolhas.size() > 1) {
        const int i = escolherVolume ? escolherVolume(escolhas) : -1;
        if (i >= 0 && i < escolhas.size())
            escolhido = indicesVolumes[i];
    }

    QStringList semRegistro;  // files fetched whose case the folder could not record (removed)
    for (int k = 0; k < entradas.size(); ++k) {
        const EntradaArmazenamento& e = entradas[k];
        const QString alvo = destinoNuvem(caminhoDicom, armazenamento, uid, e.link);
        if (alvo.isEmpty()) {
            gravarLog(QStringLiteral("Arquivo recusado do armazenamento (caso %1): %2").arg(uid, e.link));
            juntarErro(r, textoIdioma(QStringLiteral("Um link fora da pasta deste caso foi recusado: %1"),
                                      QStringLiteral("A link outside this case's folder was refused: %1"))
                              .arg(e.link));
            continue;
        }
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        const bool volume = alvo.endsWith(QLatin1String(".dvux")) || alvo.endsWith(QLatin1String(".dfx"));
        bool pulado = false;
        // A file already here is kept while it came from this case, is young and is of the
        // listed size; a file no record gives to this case (a copy put there by hand or by the
        // sync tool), a copy cut short or older than a day is fetched again.
        const QFileInfo existente(alvo);
        const bool desteCaso = existente.isFile() && origemArquivo(alvo) == uid;
        const bool presente = desteCaso && arquivoRecente(alvo, 1) && (e.tamanho <= 0 || existente.size() == e.tamanho);
        bool deste = desteCaso;
        if (!presente) {
            // A volume not chosen is not fetched (an older copy of this case already here
            // stays as it is); a volume without a name is no choice of the user's.
            if (volume && (e.nome.isEmpty() || k != escolhido)) {
                pulado = !desteCaso;
            } else {
                informar(static_cast<int>(k * 100.0 / entradas.size()),
                         QStringLiteral("Downloading\n%0\n%1 MB").arg(e.nome).arg(e.megabytes()));
                bool obtido = false;
                if (!buscar(e.link, alvo, 0, r, e.tamanho, &obtido))
                    return r;
                // A file whose case is not recorded would open as any case's of this folder.
                if (obtido && !registrarOrigem(alvo, uid)) {
                    gravarLog(QStringLiteral("%1: the case of %2 could not be recorded").arg(uid, alvo));
                    QFile::remove(alvo);
                    semRegistro << alvo;
                }
                deste = QFileInfo(alvo).isFile() && origemArquivo(alvo) == uid;
            }
        }
        if (r.abrir.isEmpty() && !pulado && deste && volume && QFileInfo::exists(alvo))
            r.abrir = alvo;
        informar(static_cast<int>(k * 100.0 / entradas.size()));
    }
    // A file whose case is not recorded would open as any case's: the case is not opened, and
    // the message names the files.
    if (!semRegistro.isEmpty()) {
        r.abrir.clear();
        juntarErro(r, textoIdioma(QStringLiteral("A pasta não pôde registrar de que caso vieram estes arquivos; eles "
                                                 "foram apagados e o caso não foi aberto: %1"),
                                  QStringLiteral("The folder could not record which case these files came from; they "
                                                 "were removed and the case was not opened: %1"))
                          .arg(semRegistro.join(QStringLiteral(", "))));
    }
    return r;
}
