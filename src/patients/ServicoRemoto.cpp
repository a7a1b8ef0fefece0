/*
 * Builds the request addresses and JSON bodies for the clinic servers and the cloud server, and
 * turns their replies into entries, flags and local paths. It sends nothing itself: the one lookup
 * it needs goes through the callback given to enderecoBase. For a clinic, that function's result
 * is the base address b of the other clinic addresses, and the prefix found in a study list goes
 * into the component names passed to urlArquivo. For the cloud, lerArmazenamento yields links that
 * destinoNuvem maps to local paths. Names from a server pass componentesSeguros before they become
 * a path, and an empty string means refused.
 */
#include "ServicoRemoto.h"
#include "ArquivoMantido.h"

#include "CParametros.h"
#include "CServidores.h"
#include "DownloadDados.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace ServicoRemoto
{
namespace
{
const char* const kListaAtend = "/api/mobile/AgendamentoAtendimento/";

// Components of a relative name that stays where it is put: none empty, "." or "..", and
// nothing the download rule refuses.
bool componentesSeguros(const QString& nome)
{
    if (nome.isEmpty() || !nomeServidorPermitido(nome))
        return false;
    // split keeps empty parts, so "/a", "a//b" and "a/" are all refused. The loop does not look
    // for "..", which is left to nomeServidorPermitido above.
    for (const QString& parte : nome.split(QLatin1Char('/')))
        if (parte.isEmpty() || parte == QLatin1String("."))
            return false;
    return true;
}
} // namespace

QString enderecoBase(const QString& t, const QString& anterior, bool enderecoLivre,
                     const std::function<QString(const QString&)>& consultar, bool* naoAchado)
{
    if (naoAchado)
        *naoAchado = false;
    if (!t.isEmpty() && t.at(0).isDigit() && t.contains(QLatin1Char('.')))
        return QStringLiteral("http://") + t + QStringLiteral(":8089");
    const bool endereco = enderecoLivre ? t.contains(QLatin1String("http")) : t.startsWith(QLatin1String("http://"));
    if (endereco)
        return t;
    // With no data server set, urlConsultaApp gives an empty address and consultar is still called
    // with it, so the callback must cope with an empty string.
    const QString resposta = consultar ? consultar(urlConsultaApp(t)) : QString();
    if (resposta.contains(QLatin1String("http")))
        return resposta;
    if (naoAchado)
        *naoAchado = true;
    return anterior;
}

QString urlConsultaApp(const QString& nomeApp)
{
    const QString base = CServidores::urlBaseDados();
    if (base.isEmpty())
        return QString();
    // Nothing is put between the base and "so.ashx", so the base must bring its own closing slash.
    return base + QStringLiteral("so.ashx?so=") + QString::fromLatin1(QUrl::toPercentEncoding(nomeApp))
           + QStringLiteral("&geturl=S");
}

// Encodes a text as one path segment: "/" becomes "%2F", so a password or filter holding a slash
// cannot shift the segments after it. The encoded form is pure ASCII, so fromLatin1 loses nothing.
QString segmento(const QString& texto) { return QString::fromLatin1(QUrl::toPercentEncoding(texto)); }

QString segmentoAcesso()
{
    // The setting is used as stored: urlListaEstudo appends it without encoding, so it must
    // already be fit for an address.
    const QString valor = CParametros::getInstancia()->lerValor(QStringLiteral("segmentoImagens"));
    return valor.isEmpty() ? QStringLiteral("lomr@7351") : valor;
}

QString urlListaPorLogin(const QString& b, const QString& usuario, const QString& senha, const QString& filtro)
{
    // The values go into one arg call on purpose. Encoded texts contain "%" followed by digits,
    // and with chained calls the "%2" of a "%2F" in the user name would be taken for the next
    // place marker.
    return b + QLatin1String(kListaAtend) + QStringLiteral("ListaPorLoginIndicacao2/%1/%2/0/%3")
                                               .arg(segmento(usuario), segmento(senha), segmento(filtro));
}

QString urlListaPorProcesso(const QString& b, const QString& usuario, const QString& senha, int processo,
                            int situacao, const QString& filtro)
{
    return b + QLatin1String(kListaAtend)
           + QStringLiteral("ListaPorLoginProcesso/%1/%2/0/%3/%4/1901-01-01%5")
                 .arg(segmento(usuario), segmento(senha), QString::number(processo), QString::number(situacao),
                      segmento(filtro));
}

QString urlProcessos(const QString& b) { return b + QStringLiteral("/api/mobile/Processos/listaprocessos/0"); }

QString urlAtendimento(const QString& b, const QString& numero)
{
    return b + QLatin1String(kListaAtend) + QStringLiteral("ListaPorNome/0/") + segmento(numero);
}

QString urlListaEstudo(const QString& b, const QString& numero)
{
    return b + QStringLiteral("/api/mobile/imagens/") + segmento(numero) + QStringLiteral("/vux/") + segmentoAcesso();
}

QString urlArquivo(const QString& b, const QString& numero, const QString& componente)
{
    // "@" is left unencoded because the prefix from prefixoComponente begins with it. Other
    // reserved characters are encoded, so an "&" in a name cannot start a new parameter.
    return b + QStringLiteral("/p/getfile.aspx?err=S&atd=") + segmento(numero) + QStringLiteral("&cmp=")
           + QString::fromLatin1(QUrl::toPercentEncoding(componente, "@"));
}

QString urlBaixaPorLogin(const QString& b, const QString& usuario, const QString& senha, int idCaso,
                         int processo, int situacao, const QDate& hoje)
{
    // Month, day, year without leading zeros: 5 March 2024 gives "3-5-2024". Chained arg calls do
    // no harm here, since plain numbers bring no "%".
    const QString data = QStringLiteral("%0-%1-%2").arg(hoje.month()).arg(hoje.day()).arg(hoje.year());
    return b + QLatin1String(kListaAtend)
           + QStringLiteral("BaixaPorLogin/%1/%2/%3/%4/%5/%6")
                 .arg(segmento(usuario), segmento(senha), QString::number(idCaso), QString::number(processo),
                      QString::number(situacao), data);
}

QString urlListaProcessosAtendimento(const QString& b, const QString& usuario, const QString& senha, int pagina,
                                     int processo, int situacao, const QString& filtro)
{
    return b + QLatin1String(kListaAtend)
           + QStringLiteral("ListaProcessosAtendimento/%1/%2/%3/%4/%5/%6")
                 .arg(segmento(usuario), segmento(senha), QString::number(pagina), QString::number(processo),
                      QString::number(situacao), segmento(filtro));
}

// Replaces the time stamp of a link: at 14:03:09 "...&cmp=a&dt=101500" becomes
// "...&cmp=a&dt=140309". Everything from the first "&dt=" on is dropped, so a parameter placed
// after it is lost. The link must already have a query, because the stamp is added with "&".
QString renovarCarimbo(const QString& link, const QTime& agora)
{
    QString r = link;
    const int dt = r.indexOf(QLatin1String("&dt="));
    if (dt >= 0)
        r.truncate(dt);
    return r + QStringLiteral("&dt=") + agora.toString(QStringLiteral("hhmmss"));
}

bool listaTemVolume(const QString& lista) { return lista.contains(QLatin1String("Volume.dvux"), Qt::CaseInsensitive); }

QString prefixoComponente(const QString& lista)
{
    const int volume = lista.indexOf(QLatin1String("Volume.dvux"), 0, Qt::CaseInsensitive);
    // At 0 nothing stands before the name, and lastIndexOf with a start of -1 would search from
    // the end of the text and could find an "@" behind the volume.
    if (volume <= 0)
        return QString();
    const int arroba = lista.lastIndexOf(QLatin1Char('@'), volume - 1);
    if (arroba < 0)
        return QString();
    const QString prefixo = lista.mid(arroba, volume - arroba);
    // It is placed into every fetch address: a reply that puts quotes, separators or blanks
    // there is not a component name.
    for (const QChar c : prefixo)
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QString();
    return prefixo;
}

const QStringList& arquivosEstudo()
{
    // Built once, on the first call: 10 fixed names, 21 models and 9 property files. The reference
    // returned stays valid until the program ends.
    static const QStringList nomes = [] {
        QStringList n{QStringLiteral("Volume.dvux"),   QStringLiteral("Paciente.cef"), QStringLiteral("Paciente.plan"),
                      QStringLiteral("Posicao.dat"),   QStringLiteral("filtros.dat"),  QStringLiteral("dicom.xml"),
                      QStringLiteral("fatores.dat"),   QStringLiteral("fatoresNormalidade.dat"),
                      QStringLiteral("pontos.dat"),    QStringLiteral("relatorios.dat")};
        // The models: three jaws in seven forms, then their property files.
        for (const char* ext : {"ply", "obj", "stl", "mtl", "jpg", "gif", "png"})
            for (const char* parte : {"mx", "md", "sfn"})
                n << QStringLiteral("%1.%2").arg(QLatin1String(parte), QLatin1String(ext));
        for (const char* ext : {"ply", "obj", "stl"})
            for (const char* parte : {"mx", "md", "sfn"})
                n << QStringLiteral("%1.%2.prop").arg(QLatin1String(parte), QLatin1String(ext));
        return n;
    }();
    return nomes;
}

// Recognises an error page saved in place of a file by its small size and its mention of
// "getfile.aspx". Both are needed: a genuine file may be just as small. A file that cannot be
// opened is not reported as such a page.
bool paginaArquivoAusente(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (!info.isFile() || info.size() >= 1024)
        return false;
    QFile f(caminho);
    if (!abrirLeituraRegular(f))
        return false;
    return f.readAll().contains("getfile.aspx");
}

// Age limit in days for a fetched file: "pontos.dat" gives 0, "mx.ply" gives 1. The endings are
// compared with case, so ".DAT" would get 1.
double limiteIdade(const QString& alvo)
{
    for (const char* ext : {".dat", ".plan", ".cef"})
        if (alvo.endsWith(QLatin1String(ext)))
            return 0;
    return 1;
}

QString destinoComplemento(const QString& pastaNumerada, const QString& complemento)
{
    const int barra = pastaNumerada.lastIndexOf(QLatin1Char('/'));
    // The name below the bucket folder: the six digits followed by the complement.
    const QString nome = pastaNumerada.mid(barra + 1) + complemento;
    // The check runs on the joined name, since that is what lands on disk: "123456" with ".jpg" is
    // tested as "123456.jpg". An empty complement is refused because the result would be the
    // numbered path itself.
    if (complemento.isEmpty() || !componentesSeguros(nome))
        return QString();
    return pastaNumerada + complemento;
}

QString urlListaClinicas() { return CServidores::servidorNuvem() + QStringLiteral("/api/v1/Clinica/PostListaAcesso"); }

QString urlListaCasos() { return CServidores::servidorNuvem() + QStringLiteral("/api/v1/Atendimento/PostListaProcesso"); }

QString urlArmazenamento(const QString& uid)
{
    return CServidores::servidorNuvem() + QStringLiteral("/api/v1/Storage/Lista/") + segmento(uid);
}

QJsonDocument corpoListaClinicas(const QString& email, const QString& senha)
{
    QJsonObject o;
    o.insert(QStringLiteral("email"), email);
    o.insert(QStringLiteral("senha"), senha);
    return QJsonDocument(o);
}

QJsonDocument corpoListaCasos(const QString& email, const QString& senha, int clinica, const QString& nomePaciente)
{
    // Page 0, with -1 for both processo and tipo; sharing the builder keeps the keys of the two
    // bodies the same.
    return corpoListaProcessos(email, senha, 0, clinica, -1, -1, nomePaciente);
}

QJsonDocument corpoListaProcessos(const QString& email, const QString& senha, int pagina, int clinica, int processo,
                                  int tipo, const QString& nomePaciente)
{
    QJsonObject o;
    o.insert(QStringLiteral("email"), email);
    o.insert(QStringLiteral("senha"), senha);
    o.insert(QStringLiteral("pagina"), pagina);
    o.insert(QStringLiteral("clinica"), clinica);
    o.insert(QStringLiteral("processo"), processo);
    o.insert(QStringLiteral("tipo"), tipo);
    o.insert(QStringLiteral("nomePaciente"), nomePaciente);
    return QJsonDocument(o);
}

QString urlProcessosNuvem(int clinica)
{
    return CServidores::servidorNuvem() + QStringLiteral("/api/v1/Processo/Lista/%1/0").arg(clinica);
}

QString urlAtualizaSituacao()
{
    return CServidores::servidorNuvem() + QStringLiteral("/api/v1/Processo/PostAtualizaSituacao");
}

QJsonDocument corpoAtualizaSituacao(const QString& email, const QString& senha, const QString& uid, int processo,
                                    int situacao)
{
    QJsonObject o;
    o.insert(QStringLiteral("email"), email);
    o.insert(QStringLiteral("senha"), senha);
    o.insert(QStringLiteral("uid"), uid);
    o.insert(QStringLiteral("processo"), processo);
    o.insert(QStringLiteral("situacao"), situacao);
    return QJsonDocument(o);
}

QString urlUpload(const QString& uid, const QString& numDicom, const QString& pasta)
{
    // Each value is one segment, so a pasta of "a/b" is sent as "a%2Fb" and not as two levels.
    return CServidores::servidorNuvem() + QStringLiteral("/api/v1/Storage/Upload/") + segmento(uid)
           + QLatin1Char('/') + segmento(numDicom) + QLatin1Char('/') + segmento(pasta);
}

bool EntradaArmazenamento::volume() const
{
    // The extension may stand anywhere in the name, so "a.dvux.zip" counts as a volume too.
    return nome.contains(QLatin1String(".dfx"), Qt::CaseInsensitive)
           || nome.contains(QLatin1String(".dvux"), Qt::CaseInsensitive);
}

// Reads the files of series "00" and ignores other series. *valido tells only whether the reply
// was a JSON object: an object without "00" gives an empty list with *valido true, a malformed
// reply an empty list with false. Elements are not checked, so one without a name or link still
// yields an entry with empty texts.
QList<EntradaArmazenamento> lerArmazenamento(const QString& resposta, bool* valido)
{
    QList<EntradaArmazenamento> entradas;
    const QJsonDocument doc = QJsonDocument::fromJson(resposta.toUtf8());
    if (valido)
        *valido = doc.isObject();
    for (const QJsonValue& v : doc.object().value(QStringLiteral("00")).toArray()) {
        const QJsonObject o = v.toObject();
        EntradaArmazenamento e;
        e.nome = o.value(QStringLiteral("Name")).toString();
        const QJsonValue tamanho = o.value(QStringLiteral("Size"));
        // A JSON number is a double: exact up to 2^53, far beyond any volume.
        if (tamanho.isDouble() && tamanho.toDouble() >= 0 && tamanho.toDouble() < 9.0e15)
            e.tamanho = static_cast<qint64>(tamanho.toDouble());
        e.link = o.value(QStringLiteral("Link")).toString();
        entradas.append(e);
    }
    return entradas;
}

// Maps a storage link to its local path. With storage S, uid "abc" and caminhoDicom "D:/Dicom",
// the link "S/abc/dcm/Vol%201.dvux?x=1" is cut to "/abc/dcm/Vol%201.dvux", loses "abc/" and
// "/dcm", and gives "D:/Dicom/Vol 1.dvux". Empty when the link lies outside the storage or the
// case, or its name is refused.
QString destinoNuvem(const QString& caminhoDicom, const QString& armazenamento, const QString& uid,
                     const QString& link)
{
    // The slash is part of the comparison so that a link to "S2/..." does not pass for storage
    // "S".
    if (armazenamento.isEmpty() || !link.startsWith(armazenamento + QLatin1Char('/'), Qt::CaseInsensitive))
        return QString();
    // The cut leaves that slash in resto, which the search for "/uid/" and the last check rely on.
    QString resto = link.mid(armazenamento.size());
    const int consulta = resto.indexOf(QLatin1Char('?'));
    if (consulta >= 0)
        resto.truncate(consulta);
    const int fragmento = resto.indexOf(QLatin1Char('#'));
    if (fragmento >= 0)
        resto.truncate(fragmento);
    // The link must name this case's folder: another case's link would write there.
    if (!uid.isEmpty()) {
        if (!resto.contains(QLatin1Char('/') + uid + QLatin1Char('/'), Qt::CaseInsensitive))
            return QString();
        // Only the uid and the slash after it go; the slash before it stays to lead the rest.
        resto.remove(uid + QLatin1Char('/'), Qt::CaseInsensitive);
    }
    resto.replace(QLatin1String("/dcm/"), QLatin1String("/"), Qt::CaseInsensitive);
    resto.replace(QLatin1String("/dfx/"), QLatin1String("/"), Qt::CaseInsensitive);
    // Only the blank is decoded; another escape such as "%2F" stays literal in the file name and
    // creates no folder level. The name is checked after these replacements, so the check sees the
    // final form.
    resto.replace(QLatin1String("%20"), QLatin1String(" "), Qt::CaseInsensitive);
    // What is left is "/" followed by a relative name that must stay below caminhoDicom.
    if (!resto.startsWith(QLatin1Char('/')) || !componentesSeguros(resto.mid(1)))
        return QString();
    return caminhoDicom + resto;
}

// The array is empty both for an empty list and for a reply that is no JSON array; only *valido
// tells them apart.
QJsonArray lerArray(const QString& resposta, bool* valido)
{
    const QJsonDocument doc = QJsonDocument::fromJson(resposta.toUtf8());
    if (valido)
        *valido = doc.isArray();
    return doc.array();
}
// Explains a list that could not be read. A reply of nothing but blanks counts as no answer; any
// other is quoted, cut to 200 characters so that a whole error page does not fill the message.
QString motivoListaAusente(const QString& resposta)
{
    const QString texto = resposta.trimmed();
    if (texto.isEmpty())
        return textoIdioma(QStringLiteral("A lista não pôde ser obtida: o servidor não respondeu (sem conexão, "
                                          "servidor não configurado ou fora do ar)."),
                           QStringLiteral("The list could not be fetched: the server did not answer (offline, no "
                                          "server set, or the server is down)."));
    return textoIdioma(QStringLiteral("A lista não pôde ser obtida; o servidor respondeu: %1"),
                       QStringLiteral("The list could not be fetched; the server answered: %1"))
        .arg(texto.left(200));
}
} // namespace ServicoRemoto
