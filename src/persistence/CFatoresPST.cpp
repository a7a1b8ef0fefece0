/*
 * Lists factors by calculation code in a five-column table and exports their normal values as JSON
 * text. carregar() lets the base class fill the list and then sorts it, while aposLeitura()
 * adjusts a factor according to the size of its file. The export refilters the normal-value model
 * it is given for each factor, so that model is left on a different filter afterwards. The text is
 * assembled by hand: limpar() simplifies a value, escaparJson() makes it valid inside quotes and
 * membro() forms the line.
 */
#include "CFatoresPST.h"
#include "CabecalhoCatalogo.h"

#include "CFatoresNormalidadePST.h"

CFatoresPST::CFatoresPST(QObject* pai) : CCatalogoPST<CFatores>("Fatores/", "ftr", pai)
{
    // Inside the constructor this is the class's own carregar(), so the list is sorted from the
    // start.
    carregar(pastaCatalogo());
}

CFatoresPST::CFatoresPST(SemCarga, QObject* pai) : CCatalogoPST<CFatores>("Fatores/", "ftr", pai) {}

CFatoresPST::~CFatoresPST() = default;

void CFatoresPST::aposLeitura(CFatores& fator, qint64 tamanhoArquivo) const
{
    // A file of 700 to 727 bytes is also shorter than a full record but keeps the values read from
    // it.
    if (tamanhoArquivo < CFatores::TAMANHO_SEM_Z) {
        // An older factor file ends before the Z flag: what follows takes its defaults.
        const CFatores padrao;
        fator.consideraDirecaoZ = false;
        fator.traduzir = padrao.traduzir;
        fator.nomeeng = padrao.nomeeng;
        fator.nomeesp = padrao.nomeesp;
        fator.reservado = padrao.reservado;
    }
    // Negative references become 0, the value a default factor has; code such as unidadeExibida()
    // takes only positive ids as set. The four line-point ids are left as read.
    for (qint32* id : {&fator.ponto1, &fator.ponto2, &fator.ponto3, &fator.ponto4,
                       &fator.fator1, &fator.fator2, &fator.fator3, &fator.fator4})
        if (*id < 0)
            *id = 0;
}

void CFatoresPST::carregar(const QString& pasta)
{
    CCatalogoPST<CFatores>::carregar(pasta);
    // The base class must have filled the list first. The stable sort keeps factors with the same
    // code in the order they were loaded.
    std::stable_sort(registros.begin(), registros.end(),
                     [](const CFatores* a, const CFatores* b) { return a->tipoCalculo < b->tipoCalculo; });
}

CFatores* CFatoresPST::buscarPorNome(const QString& nome) const
{
    for (CFatores* f : registros)
        if (QString::fromLatin1(f->nome) == nome)
            return f;
    return new CFatores;
}

int CFatoresPST::columnCount(const QModelIndex&) const { return 5; }

QVariant CFatoresPST::data(const QModelIndex& indice, int papel) const
{
    const CFatores* f = registroDaLinha(indice.row());
    if (!f || papel != Qt::DisplayRole)
        return QVariant();
    switch (indice.column()) {
    case 0: return f->id;
    // The text depends on the interface language, whereas buscarPorNome() compares the stored
    // name.
    case 1: return f->nomeExibido();
    case 2: return f->tipoCalculo;
    case 3: return QString("%1 %2 %3 %4").arg(f->ponto1).arg(f->ponto2).arg(f->ponto3).arg(f->ponto4);
    case 4: return QString("%1 %2 %3 %4").arg(f->fator1).arg(f->fator2).arg(f->fator3).arg(f->fator4);
    default: return QVariant();
    }
}

QVariant CFatoresPST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
        return QVariant();
    switch (secao) {
    case 0: return QString("ID");
    case 1: return tituloColuna(QStringLiteral("Nome"));
    case 2: return tituloColuna(QStringLiteral("Calculo"));
    default: return QVariant();
    }
}

namespace {
// The text of a JSON string: backslash, double quote and control characters escaped, so
// that whatever a record holds the file stays valid JSON.
QString escaparJson(const QString& texto)
{
    QString r;
    // This is a lower bound, since each escape makes the text longer.
    r.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '\\': r += "\\\\"; break;
        case '"': r += "\\\""; break;
        case '\t': r += "\\t"; break;
        case '\r': r += "\\r"; break;
        case '\n': r += "\\n"; break;
        case '\b': r += "\\b"; break;
        case '\f': r += "\\f"; break;
        default:
            if (c.unicode() < 0x20)
                r += QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
            else
                r += c;
        }
    }
    return r;
}

// The cleaning each field gets before it is written: line breaks and, for some fields,
// tabs and double quotes are replaced.
QString limpar(QString texto, bool tabParaBranco, bool aspasParaApostrofo)
{
    // A carriage return becomes a space and a line feed vanishes, so a CR LF pair leaves a single
    // space, while a lone line feed joins its neighbours: "a\nb" becomes "ab".
    texto.replace('\r', ' ');
    texto.remove('\n');
    if (tabParaBranco)
        texto.replace('\t', ' ');
    if (aspasParaApostrofo)
        texto.replace('"', '\'');
    return texto;
}

// Forms one JSON member with a string value. The key is inserted unescaped, so it must be a plain
// literal.
QString membro(const char* chave, const QString& valor)
{
    // Both arguments are replaced in a single call, so a value containing "%1" or "%2" stays as it
    // is; chained arg() calls could substitute inside it.
    return QString("\t \"%1\":\"%2\"").arg(chave, escaparJson(valor));
}
}

QByteArray CFatoresPST::textoNormalidadesJson(CFatoresNormalidadePST* normalidades) const
{
    QString texto = "[\r\n";
    bool primeiro = true;
    for (const CFatores* f : registros) {
        // Without a model the result is still valid JSON: an empty array.
        if (!normalidades)
            break;
        normalidades->filtrarPorFator(f->id);
        // The list is copied because the next filter clears filtrados. Only pointers are copied;
        // the records stay with the model.
        const QList<CFatoresNormalidade*> valores = normalidades->filtrados;
        if (valores.isEmpty())
            continue;
        // A flag is used instead of the index because factors without values are skipped: if the
        // first has none, the second must open the array without a comma.
        if (!primeiro)
            texto += ",\r\n";
        primeiro = false;
        texto += QString("{ \"nome\":\"%1\", \"normalidade\":\t[")
                     .arg(escaparJson(limpar(QString::fromLatin1(f->nome), true, true)));
        for (int j = 0; j < valores.size(); ++j) {
            const CFatoresNormalidade* n = valores.at(j);
            if (j > 0)
                texto += "\t,\r\n";
            texto += "\t{";
            // Numbers are written as quoted strings with up to six significant digits, so a reader
            // must convert them. Tabs kept in the description and quotes kept in the last two
            // texts are escaped by membro().
            const QStringList linhas = {
                membro("sexo", QString::fromLatin1(n->sexo)),
                membro("descricao", limpar(QString::fromLatin1(n->descricao), false, true)),
                membro("idadeInicio", QString::number(n->idadeInicio, 'g', 6)),
                membro("idadeFim", QString::number(n->idadeFim, 'g', 6)),
                membro("valorInicio", QString::number(n->valorInicio, 'g', 6)),
                membro("valorFim", QString::number(n->valorFim, 'g', 6)),
                membro("variacao", limpar(QString::fromLatin1(n->variacao), true, false)),
                membro("normal", limpar(QString::fromLatin1(n->normal), true, false))};
            texto += linhas.join(",\r\n") + "\r\n";
            texto += "\t}\r\n";
        }
        texto += "]\r\n}\r\n";
    }
    texto += "]\r\n\n";
    return texto.toUtf8();
}

bool CFatoresPST::exportarNormalidadesJson(CFatoresNormalidadePST* normalidades) const
{
    const QString caminho = CParametros::getInstancia()->caminhoDados("normalidades.json");
    // The file is written even when no factor has normal values; it then holds an empty array.
    return CGravadorRegistro::gravarArquivo(caminho, textoNormalidadesJson(normalidades));
}
