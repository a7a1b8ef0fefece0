/*
 * Turns a case-list reply into Caso records and derives from them the cell texts, folder paths,
 * row marks, tool arguments and menu entries. The functions keep no state between calls: results
 * depend on the arguments and, for the status texts, on the interface language. Date texts go
 * through lerData(), step texts through textoEtapa(), and name comparison through palavrasNome(),
 * so a change in one of these reaches the functions built on it.
 */
#include "CasosRemotos.h"

#include "CParametros.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace CasosRemotos
{
namespace
{
QString texto(const QJsonObject& o, const char* chave) { return o.value(QLatin1String(chave)).toString(); }
// toInt() does not convert text: a number sent in quotes, such as "12", reads as 0.
int inteiro(const QJsonObject& o, const char* chave) { return o.value(QLatin1String(chave)).toInt(); }

QString textoEtapa(const Etapa& e)
{
    // section() does not skip empty parts: "Ana Souza" gives "Ana", but a name with a leading
    // blank gives nothing after the dash.
    return e.processo + QStringLiteral(" - ") + e.funcionario.section(QLatin1Char(' '), 0, 0);
}
} // namespace

QList<Caso> lerCasos(const QString& resposta, bool* valido)
{
    const QJsonDocument doc = QJsonDocument::fromJson(resposta.toUtf8());
    // array() of a document that is no array is empty, so a bad reply and "[]" both return an
    // empty list; *valido is what tells them apart.
    if (valido)
        *valido = doc.isArray();
    QList<Caso> casos;
    for (const QJsonValue& v : doc.array()) {
        // An element that is not an object becomes an empty one and still adds a case with default
        // values.
        const QJsonObject o = v.toObject();
        Caso c;
        c.id = inteiro(o, "Id");
        c.seqAtend = inteiro(o, "SeqAtend");
        c.idClinica = inteiro(o, "IdClinica");
        c.paciente = texto(o, "Paciente");
        c.indicacao = texto(o, "Indicacao");
        c.dataAtend = texto(o, "DataAtend");
        c.dataNasc = texto(o, "DataNasc");
        c.sexo = texto(o, "Sexo");
        c.nomeClinica = texto(o, "NomeClinica");
        c.uid = texto(o, "Uid");
        c.todosExames = texto(o, "TodosExames");
        // An absent key leaves this false; an explicit null is needed to mark the volume as not
        // uploaded.
        c.uploadNulo = o.contains(QLatin1String("DataUpload")) && o.value(QLatin1String("DataUpload")).isNull();
        for (const QJsonValue& ve : o.value(QLatin1String("ControleProcessos")).toArray()) {
            const QJsonObject e = ve.toObject();
            c.etapas.append(Etapa{texto(e, "Processo"), texto(e, "Funcionario"), texto(e, "Situacao"),
                                  inteiro(e, "IdProcesso")});
        }
        casos.append(c);
    }
    return casos;
}

QDateTime lerData(const QString& texto)
{
    // The cut drops fractions and zone: "2024-03-05T14:30:00.123Z" becomes "2024-03-05 14:30:00",
    // taken as local time. A date without a time is invalid.
    QString t = texto.left(19);
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    return QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString textoDataHora(const QString& texto, const QString& formatoDataHora)
{
    const QDateTime d = lerData(texto);
    return d.isValid() ? d.toString(formatoDataHora) : QString();
}

QString textoDataNasc(const QString& texto, const QString& formatoDataHora)
{
    QString r = textoDataHora(texto, formatoDataHora);
    // This matches the formatted text, so it depends on the format: "dd/MM/yyyy HH:mm:ss" turns a
    // midnight birth date into "02/05/1980", while a format without seconds keeps its "00:00".
    r.remove(QStringLiteral(" 00:00:00"));
    return r;
}

QString dataRegistro(const QString& texto)
{
    const QDateTime d = lerData(texto);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString etapaAtual(const Caso& c)
{
    for (const Etapa& e : c.etapas)
        if (e.situacao == QLatin1String("Aberto"))
            return textoEtapa(e);
    return QString();
}

QString etapaAnterior(const Caso& c)
{
    // Walking backwards finds the latest closed step: with Fechado, Fechado, Aberto it is the
    // second one.
    for (auto it = c.etapas.crbegin(); it != c.etapas.crend(); ++it)
        if (it->situacao == QLatin1String("Fechado"))
            return textoEtapa(*it);
    return QString();
}

QString dicaEtapas(const Caso& c)
{
    QString r;
    for (const Etapa& e : c.etapas)
        r += textoEtapa(e) + QStringLiteral("\r\n");
    return r;
}

// 42 becomes "00000042" and then "000042"; 1234567 keeps "234567".
QString seisDigitos(int numero) { return (QStringLiteral("000000") + QString::number(numero)).right(6); }

QString pastaCaso(const QString& caminhoDicom, const QString& idClinica, int seqAtend, const QString& serie)
{
    return QStringLiteral("%1/%2/%3/%4").arg(caminhoDicom, idClinica, seisDigitos(seqAtend), serie);
}

Marca marcaCaso(bool pastaExiste, bool uploadNulo)
{
    if (pastaExiste)
        return uploadNulo ? Marca{QStringLiteral("yellow"), QStringLiteral("Volume importado - Pendente de envio!")}
                          : Marca{QStringLiteral("white"), QStringLiteral("Paciente local e no servidor")};
    return uploadNulo ? Marca{QString(), QStringLiteral("Somente cadastrado!")}
                      : Marca{QStringLiteral("orange"), QStringLiteral("Disponivel no servidor, baixe o paciente")};
}

QStringList argumentosSyncNuvem(const QString& pasta, const QString& modo, const QString& idClinica, int seqAtend,
                                const QString& uid, const QString& serie)
{
    // The folder's place is kept even when it is empty, so the arguments after it stay at their
    // positions.
    return {modo.isEmpty() ? QString() : pasta, modo, idClinica, QString::number(seqAtend), uid, serie,
            QStringLiteral("dfx")};
}

QStringList argumentosSyncServidor(int seqAtend, const QString& modo) { return {QString::number(seqAtend), modo}; }

QList<EntradaMenu> entradasMenu(const QString& app, int indiceProcesso, int indiceSituacao)
{
    QList<EntradaMenu> r;
    if (app == QLatin1String("tavucloud"))
        return r;
    // Adding an entry again moves it to the end instead of repeating it. For "TavuCloud" with a
    // step chosen and status index 1, the menu ends as Importar, Concluir, Iniciar, Sincronizar,
    // Receber, Enviar.
    const auto adicionar = [&r](EntradaMenu e) {
        r.removeAll(e);
        r.append(e);
    };
    // The exact lower-case name has already returned with no menu, so this is reached by other
    // spellings such as "TavuCloud".
    if (app.toLower() == QLatin1String("tavucloud"))
        for (EntradaMenu e : {EntradaMenu::Receber, EntradaMenu::Enviar, EntradaMenu::Importar})
            adicionar(e);
    const bool etapaEscolhida = indiceProcesso != 0;
    if (etapaEscolhida) {
        switch (indiceSituacao) {
        case 0:
            adicionar(EntradaMenu::Concluir);
            adicionar(EntradaMenu::Desfazer);
            adicionar(EntradaMenu::Iniciar);
            break;
        case 1:
            adicionar(EntradaMenu::Concluir);
            adicionar(EntradaMenu::Iniciar);
            break;
        case 2:
            adicionar(EntradaMenu::Desfazer);
            break;
        case 3:
            adicionar(EntradaMenu::Concluir);
            adicionar(EntradaMenu::Desfazer);
            break;
        default:
            break;
        }
    }
    adicionar(EntradaMenu::Sincronizar);
    if (etapaEscolhida) {
        adicionar(EntradaMenu::Receber);
        adicionar(EntradaMenu::Enviar);
    }
    return r;
}

QList<QPair<QString, int>> situacoes()
{
    return {{textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1},
            {textoIdioma(QStringLiteral("Em Aberto"), QStringLiteral("Open")), 0},
            {textoIdioma(QStringLiteral("Concluídos"), QStringLiteral("Finished")), 1},
            {textoIdioma(QStringLiteral("Em Andamento"), QStringLiteral("In progress")), 2}};
}

QString perguntaSituacao(int situacao)
{
    // Codes other than 0 and 1 get the start question, not just 2.
    switch (situacao) {
    case 0:
        return QStringLiteral("Desfazer Baixa?");
    case 1:
        return QStringLiteral("Marcar como concluído?");
    default:
        return QStringLiteral("Deseja iniciar o processo para este paciente (se for somente consultar nao)?");
    }
}

QStringList palavrasNome(const QString& nome)
{
    QString t = removerAcentos(nome).toLower();
    // Hyphens, dots and apostrophes split words as well: "Ana-Maria" gives "ana" and "maria".
    for (QChar& c : t)
        if (!c.isLetterOrNumber())
            c = QLatin1Char(' ');
    QStringList r = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Sorting removes the order but keeps repeats, so "Ana Ana" and "Ana" still differ.
    std::sort(r.begin(), r.end());
    return r;
}

bool mesmoPaciente(const QString& nomeCaso, int seqAtend, const QString& nomeDicom, const QString& idDicom)
{
    bool ok = false;
    const int id = idDicom.trimmed().toInt(&ok);
    // The whole ID must be a number: "000042" matches attendance 42, while "42A" falls through to
    // the names. Requiring a positive attendance keeps an ID of 0 from matching a case whose
    // number is missing.
    if (ok && seqAtend > 0 && id == seqAtend)
        return true;
    const QStringList caso = palavrasNome(nomeCaso);
    // Two names without words would compare equal, so an empty case name is refused first.
    return !caso.isEmpty() && caso == palavrasNome(nomeDicom);
}
} // namespace CasosRemotos
