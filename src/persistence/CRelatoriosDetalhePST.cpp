/*
 * Evaluates the items of a report against the open study and offers the result as a Qt table, as
 * semicolon-separated text and as XML and JSON files. Normal ranges that fit the patient's group
 * and sex are indexed by factor; avaliar() computes a factor's value and picks the range that
 * holds it. The table reads through linha(), which keeps evaluated rows until assinatura()
 * changes, while the text and file outputs rebuild the index and evaluate afresh. Changes in the
 * study reach the views through acompanharMudancas(); after a change to the item list, atualizar()
 * must be called.
 */
#include "CRelatoriosDetalhePST.h"
#include "CabecalhoCatalogo.h"

#include "CBuildPST.h"
#include "CFatores.h"
#include "CFatoresNormalidade.h"
#include "CFatoresNormalidadePST.h"
#include "CFatoresPST.h"
#include "CFormatoXml.h"
#include "EscapeXml.h"
#include "CGravadorRegistro.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "IExamePST.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// Decimal red, green and blue, for example "255,0,0" for pure red.
QString corTexto(const QColor& c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Expects day/month/year: "15/03/1980" becomes QDate(1980, 3, 15). A part that is no number
// converts to 0, which QDate refuses as a month or day, so the result is false.
bool dataTexto(const QString& t, QDate* d)
{
    const QStringList partes = t.split(QLatin1Char('/'));
    if (partes.size() < 3) {
        *d = QDate();
        return false;
    }
    *d = QDate(partes.at(2).trimmed().toInt(), partes.at(1).trimmed().toInt(), partes.at(0).trimmed().toInt());
    return d->isValid();
}
} // namespace

int calcularIdade(const QString& referencia, const QString& nascimento)
{
    // A text that is no date (an empty one, a missing part, 31/02) gives no age: taking it as
    // year 0 would make every patient two thousand years old.
    QDate r, b;
    if (!dataTexto(referencia, &r) || !dataTexto(nascimento, &b))
        return IDADE_DESCONHECIDA;
    // Starts as if this year's birthday were still to come. Born 11/05/1980 and seen on 10/05/2020
    // gives 2020 - 1980 - 1 = 39; one day later the test below holds and the age is 40.
    int idade = r.year() - b.year() - 1;
    if (r.month() > b.month() || (r.month() == b.month() && r.day() >= b.day()))
        ++idade;
    return idade;
}

// Both ends count: 0 to 120 holds every age, 0 to 119 does not. avaliar() relies on this to decide
// which ranges can be used without knowing the age.
bool faixaDeTodasIdades(double idadeInicio, double idadeFim)
{
    return idadeInicio <= 0 && idadeFim >= 120;
}

// Cuts toward zero instead of rounding: 12.349 becomes 1234 and then 12.34, and -1.239 becomes
// -1.23. The value times 100 must fit a qint32, so it has to stay within about 21 million either
// way.
double truncarDuasCasas(double valor)
{
    return double(qint32(valor * 100.0)) / 100.0;
}

// Two columns without evaluation: data() then shows the item's own text and the factor's name and
// computes nothing.
CRelatoriosDetalhePST::CRelatoriosDetalhePST()
    : CRelatoriosDetalhePST(2, false)
{
}

CRelatoriosDetalhePST::CRelatoriosDetalhePST(int c, bool calc)
    : normalidades(new CFatoresNormalidadePST), fatores(new CFatoresPST), calcular(calc), colunas(c)
{
}

bool CRelatoriosDetalhePST::tipoValorTabela(int k)
{
    static const int kTipos[] = {4, 5, 7, 9, 10, 12, 20, 31, 38, 39};
    return std::find(std::begin(kTipos), std::end(kTipos), k) != std::end(kTipos);
}

// Kind 38 is the one difference from the table: its value appears in a cell, but the text and file
// outputs give none for it.
bool CRelatoriosDetalhePST::tipoValorTexto(int k)
{
    return k != 38 && tipoValorTabela(k);
}

QString CRelatoriosDetalhePST::textoIdadeDesconhecida()
{
    return textoIdioma(QStringLiteral("Idade desconhecida"), QStringLiteral("Age unknown"));
}

bool CRelatoriosDetalhePST::tipoGrafico(int k)
{
    return k == 19 || k == 26 || k == 27 || k == 28;
}

// The unit may depend on other factors, so the factor gets a function that finds them by id and
// returns null for an unknown one.
QString CRelatoriosDetalhePST::unidade(const CFatores* f) const
{
    return f->unidadeExibida(
        [this](int id) -> const CFatores* { return fatores ? buscarPorId(fatores, id) : nullptr; });
}

// Filters the ranges once per study state so that avaliar() looks only at those of its factor.
// Without a study or a range catalogue the index stays empty but still counts as built.
void CRelatoriosDetalhePST::indexarNormalidades()
{
    m_indice.clear();
    m_indexado = true;
    IExamePST* exame = IExamePST::atual();
    if (!exame || !normalidades)
        return;
    const CProjeto* p = exame->projeto();
    // The age is taken at dataAtend, not today, so an old study keeps falling in the same ranges
    // however late it is opened.
    m_idade = calcularIdade(QString::fromLatin1(p->dataAtend), QString::fromLatin1(p->dataNasc));
    const char letra = p->sexo;
    for (CFatoresNormalidade* r : normalidades->registros) {
        const char primeira = r->sexo.isEmpty() ? '\0' : r->sexo.at(0);
        if (r->idRaca == p->idRaca && primeira == letra && r->tabela == 0)
            m_indice[r->idFator].append(r);
    }
    // avaliar() takes the first range that fits, so ascending id is what settles overlapping
    // ranges.
    for (auto it = m_indice.begin(); it != m_indice.end(); ++it)
        std::stable_sort(it->begin(), it->end(),
                         [](const CFatoresNormalidade* a, const CFatoresNormalidade* b) { return a->id < b->id; });
}

// Condenses what the cached rows depend on into one number, mixing each value byte by byte with
// xor and multiply. Anything new that the index or the evaluation comes to depend on must be mixed
// in here, or old rows stay on display. A range edited in place leaves the number unchanged and
// needs atualizar(). Since pointers take part, the result has meaning only within the running
// program.
quint64 CRelatoriosDetalhePST::assinatura() const
{
    quint64 h = 1469598103934665603ULL;
    auto mistura = [&h](quint64 v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ULL;
        }
    };
    IExamePST* exame = IExamePST::atual();
    mistura(quint64(quintptr(exame)));
    if (exame) {
        mistura(exame->revisaoCalculo());
        const CProjeto* p = exame->projeto();
        mistura(quint64(p->idRaca));
        mistura(quint64(uchar(p->sexo)));
        mistura(qHash(p->dataNasc));
        mistura(qHash(p->dataAtend));
    }
    // Catalogue records are never deleted: a reloaded or grown catalogue is a new model or
    // a new size.
    mistura(quint64(quintptr(normalidades)));
    if (normalidades)
        mistura(quint64(normalidades->registros.size()));
    mistura(quint64(quintptr(fatores)));
    return h;
}

// Brings index and rows up to date before a read. m_assinatura is the state the cache was built
// for, m_assinaturaAvisada the state the views were last told about. If a landmark moves and a
// repaint reads a cell first, only m_assinatura advances here; the two then differ, and
// acompanharMudancas() still sees a change to announce.
void CRelatoriosDetalhePST::validarCache() const
{
    const quint64 agora = assinatura();
    if (agora == m_assinatura && m_indexado)
        return;
    auto* self = const_cast<CRelatoriosDetalhePST*>(this);
    // The first evaluation is no change to announce; a later one (a cell read by a repaint
    // after a landmark moved) leaves the announcement to the next look.
    if (!m_indexado)
        self->m_assinaturaAvisada = agora;
    self->m_assinatura = agora;
    self->indexarNormalidades();
    m_linhasValidas = false;
    m_linhas.clear();
}

// Compares with the announced state, not the cached one, since a repaint may already have
// refreshed the cache. Returns true when the state was new, even if there are no rows to signal.
bool CRelatoriosDetalhePST::acompanharMudancas()
{
    const quint64 agora = assinatura();
    if (m_indexado && agora == m_assinaturaAvisada)
        return false;
    validarCache();
    m_assinaturaAvisada = agora;
    // An empty table has no valid corner indexes to pass. dataChanged covers existing cells only;
    // added or removed rows need the model reset in atualizar().
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
}

// The reference points into m_indice or to a shared empty list, so it must not be kept across a
// rebuild of the index. Looking up with constFind avoids inserting an empty entry for a factor
// without ranges.
const QList<CFatoresNormalidade*>& CRelatoriosDetalhePST::candidatos(int idFator)
{
    static const QList<CFatoresNormalidade*> kNenhum;
    if (!m_indexado)
        indexarNormalidades();
    const auto it = m_indice.constFind(idFator);
    return it == m_indice.constEnd() ? kNenhum : *it;
}

// Returns the value with the range for the table and the range for the texts. The index is only
// built here if it never was, so callers refresh it first: linha() through validarCache(), the two
// outputs through indexarNormalidades().
CRelatoriosDetalhePST::Avaliacao CRelatoriosDetalhePST::avaliar(CFatores* f)
{
    Avaliacao a;
    IExamePST* exame = IExamePST::atual();
    if (!f || !exame)
        return a;
    a.valor = exame->calcularFatorComEstado(f, &a.calculado);
    // The study may compute a number for kinds that show none; such a number must not be
    // classified.
    if (!tipoValorTabela(f->tipoCalculo))
        a.calculado = false;
    const QList<CFatoresNormalidade*>& lista = candidatos(f->id);
    a.temCandidatos = !lista.isEmpty();
    if (!a.calculado)
        return a;
    const bool semIdade = m_idade == IDADE_DESCONHECIDA;
    bool faixaPorIdade = false;
    for (const CFatoresNormalidade* n : lista) {
        const bool todas = faixaDeTodasIdades(n->idadeInicio, n->idadeFim);
        // Recorded before the value is tested, so it tells whether the factor has age-bound ranges
        // at all, not whether one of them holds the value.
        faixaPorIdade = faixaPorIdade || !todas;
        // Both limits belong to the range: a value of exactly 10 fits 5 to 10 as well as 10 to 15,
        // and the lower id wins.
        if (n->valorInicio > a.valor || a.valor > n->valorFim)
            continue;
        if (semIdade) {
            // An unknown age is held only by the ranges that hold every age.
            if (todas && !a.faixaTabela)
                a.faixaTabela = a.faixaTexto = n;
        } else if (n->idadeInicio <= m_idade) {
            // The table includes the last age of a range and the texts exclude it. At age 12, with
            // ranges 0 to 12 and 12 to 120 that both hold the value, the table takes the first and
            // the texts take the second.
            if (!a.faixaTabela && m_idade <= n->idadeFim)
                a.faixaTabela = n;
            if (!a.faixaTexto && m_idade < n->idadeFim)
                a.faixaTexto = n;
        }
    }
    // Blames the age only where it could matter. With ranges 0 to 18 and 18 to 120 and no age,
    // this is true; with a single range 0 to 120 that does not hold the value, it is false and the
    // value counts as outside.
    a.idadeDesconhecida = semIdade && !a.faixaTabela && faixaPorIdade;
    return a;
}

// Full reset, needed when the items or their number change: row storage is sized on the next read,
// and views drop the indexes they hold. Both signatures are set, so the next acompanharMudancas()
// does not announce the same state again.
void CRelatoriosDetalhePST::atualizar()
{
    beginResetModel();
    indexarNormalidades();
    m_assinatura = assinatura();
    m_assinaturaAvisada = m_assinatura;
    m_linhasValidas = false;
    m_linhas.clear();
    endResetModel();
}

int CRelatoriosDetalhePST::rowCount(const QModelIndex&) const
{
    return itens ? itens->size() : 0;
}

int CRelatoriosDetalhePST::columnCount(const QModelIndex&) const
{
    return colunas;
}

QVariant CRelatoriosDetalhePST::headerData(int secao, Qt::Orientation o, int papel) const
{
    static const char* const kTitulos[] = {"Texto", "Fator", "Status", "Descricao"};
    if (papel != Qt::DisplayRole || o != Qt::Horizontal || secao < 0 || secao > 3)
        return QVariant();
    return tituloColuna(QString::fromLatin1(kTitulos[secao]));
}

// Writes the factors of the open study's catalogue, not just the report's items, to the project
// folder and returns the XML text. Without a study nothing is written and the text is empty.
QString CRelatoriosDetalhePST::gravarFatoresCalc()
{
    IExamePST* exame = IExamePST::atual();
    if (!exame)
        return QString();
    // avaliar() does not check the signature, so the index is rebuilt for the current patient
    // before the loop.
    indexarNormalidades();
    const QString pasta = exame->pastaProjeto();

    QString texto = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf - 8\"?>\r\n"
                                   "<Fatores xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n");
    QJsonArray lista;
    CFatoresPST* modelo = exame->buildPST()->getFatores();
    for (CFatores* f : modelo->registros) {
        QString valor, unid, cor, descricao, normal, variacao;
        // Factors of other kinds are still listed, with their value, unit and range texts left
        // empty.
        if (tipoValorTexto(f->tipoCalculo)) {
            unid = unidade(f);
            const Avaliacao a = avaliar(f);
            // A factor without a value (its landmarks not marked) is written without one.
            if (a.calculado)
                valor = QString::number(truncarDuasCasas(a.valor), 'g', 6);
            // The range was chosen with the full value, not the truncated text: 12.349 is written
            // as 12.34 yet does not fit a range that ends at 12.34.
            if (const CFatoresNormalidade* n = a.faixaTexto) {
                cor = corTexto(n->cor);
                descricao = QString::fromLatin1(n->descricao);
                normal = QString::fromLatin1(n->normal) + unid;
                variacao = QString::fromLatin1(n->variacao) + unid;
            } else if (a.idadeDesconhecida) {
                descricao = textoIdadeDesconhecida();
            }
        }
        const QString nome = f->nomeExibido();
        // Texts are escaped: a name holding "&" or "<" must not break the file.
        texto += QStringLiteral("    <Fator>\r\n");
        texto += QStringLiteral("            <Id>%0</Id>\r\n").arg(f->id);
        texto += QStringLiteral("            <Nome>%0</Nome>\r\n").arg(EscapeXml::texto(nome));
        texto += QStringLiteral("            <valor>%0</valor>\r\n").arg(EscapeXml::texto(valor));
        texto += QStringLiteral("            <unidade>%0</unidade>\r\n").arg(EscapeXml::texto(unid));
        texto += QStringLiteral("            <cor>%0</cor>\r\n").arg(EscapeXml::texto(cor));
        texto += QStringLiteral("            <descricao>%0</descricao>\r\n").arg(EscapeXml::texto(descricao));
        texto += QStringLiteral("            <normal>%0</normal>\r\n").arg(EscapeXml::texto(normal));
        texto += QStringLiteral("            <variacao>%0</variacao>\r\n").arg(EscapeXml::texto(variacao));
        texto += QStringLiteral("    </Fator>\r\n");

        // The JSON takes the unescaped texts because QJsonDocument does its own escaping; passing
        // the XML form would leave "&amp;" in the names.
        QJsonObject o;
        o.insert(QStringLiteral("id"), f->id);
        o.insert(QStringLiteral("nome"), nome);
        o.insert(QStringLiteral("valor"), valor);
        o.insert(QStringLiteral("unid"), unid);
        o.insert(QStringLiteral("cor"), cor);
        o.insert(QStringLiteral("descricao"), descricao);
        o.insert(QStringLiteral("normal"), normal);
        o.insert(QStringLiteral("variacao"), variacao);
        lista.append(o);
    }
    texto += QStringLiteral("</Fatores>\r\n");

    CGravadorRegistro::gravarArquivo(pasta + QStringLiteral("/FatoresCalc.xml"), texto.toLatin1());
    QJsonObject raiz;
    raiz.insert(QStringLiteral("fatores"), lista);
    CGravadorRegistro::gravarArquivo(pasta + QStringLiteral("/FatoresCalc.json"),
                                     QJsonDocument(raiz).toJson(QJsonDocument::Indented));
    return texto;
}

#if __has_include("CRelatoriosDetalhe.h")
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRelatoriosDetalhe.h"
// Turns on the code that works on items; without it data() gives empty values and
// gerarTextoValores() an empty text.
#define TAVUKO_COM_ITENS 1
#endif

// Evaluates a row at its first read and keeps the result, so painting several columns computes the
// factor once. The index must lie within the items, as data() checks beforehand. The reference
// holds until the cache is next dropped.
const CRelatoriosDetalhePST::Linha& CRelatoriosDetalhePST::linha(int i) const
{
    auto* self = const_cast<CRelatoriosDetalhePST*>(this);
    validarCache();
    if (!m_linhasValidas) {
        // Sized only when the cache is rebuilt, hence the need for atualizar() after the list
        // grows.
        m_linhas.assign(std::size_t(std::max(0, rowCount())), Linha());
        m_linhasValidas = true;
    }
    Linha& l = m_linhas[std::size_t(i)];
#ifdef TAVUKO_COM_ITENS
    if (!l.valida) {
        CRelatoriosDetalhe* item = itens->at(i);
        if (item)
            l.avaliacao = self->avaliar(item->getFator());
        // Set for a null item too, whose row keeps the default, uncomputed evaluation.
        l.valida = true;
    }
#else
    Q_UNUSED(self);
#endif
    return l;
}

QVariant CRelatoriosDetalhePST::data(const QModelIndex& indice, int papel) const
{
#ifdef TAVUKO_COM_ITENS
    const int row = indice.row();
    const int col = indice.column();
    if (!itens || row < 0 || row >= itens->size() || col < 0 || col >= colunas)
        return QVariant();
    CRelatoriosDetalhe* item = itens->at(row);
    // Column 2 carries the status as a colour only: it answers this role when a range holds the
    // value and has no display text.
    if (papel == Qt::DecorationRole) {
        if (!calcular || col != 2)
            return QVariant();
        if (!item)
            return QStringLiteral("Erro");
        const Avaliacao& a = linha(row).avaliacao;
        return a.faixaTabela ? QVariant(a.faixaTabela->cor) : QVariant();
    }
    if (papel != Qt::DisplayRole)
        return QVariant();
    if (!item)
        return QStringLiteral("Erro");
    CFatores* f = item->getFator();
    if (!calcular) {
        if (col == 0)
            return QString::fromLatin1(item->texto);
        if (col == 1) {
            if (f)
                return f->nomeExibido();
            // Only items of type 1 report a factor that was not found; for others an empty cell is
            // normal.
            return item->tipo == 1 ? QStringLiteral("Erro") : QString();
        }
        return QVariant();
    }
    IExamePST* exame = IExamePST::atual();
    // A landmark row: no factor (id 0) and the landmark-name flag: the landmark's name and
    // its position.
    if ((!f || f->id == 0) && item->fator == 0 && item->mostraNomePonto) {
        if (col == 0) {
            const CPontos* p = exame ? buscarPorId(exame->buildPST()->getPontos(), item->ponto) : nullptr;
            return p ? QString::fromLatin1(p->nome) : QString();
        }
        if (col == 1) {
            CPonto3d p;
            if (!exame || !exame->posicaoPonto(item->ponto, &p))
                return QString();
            return QStringLiteral("x=%1 y=%2 z=%3").arg(p.x, 0, 'f', 1).arg(p.y, 0, 'f', 1).arg(p.z, 0, 'f', 1);
        }
        return QVariant();
    }
    // An item whose factor is not in the catalogue shows "Erro" in the evaluated table too.
    if (!f)
        return col <= 1 || col == 3 ? QVariant(QStringLiteral("Erro")) : QVariant();
    const int k = f->tipoCalculo;
    switch (col) {
    case 0:
        if (f->id == 0 && item->mostraNomePonto && exame) {
            const CPontos* p = buscarPorId(exame->buildPST()->getPontos(), item->ponto);
            return p ? QString::fromLatin1(p->nome) : QString();
        }
        return f->nomeExibido();
    case 1: {
        // Value kinds are tested first, so a factor with tipo 1 still shows its number when its
        // kind has one.
        if (tipoValorTabela(k)) {
            if (!linha(row).avaliacao.calculado)
                return textoIdioma(QStringLiteral("Não calculado"), QStringLiteral("Not computed"));
            // Six significant digits without truncation: 12.349 appears as such here, but as 12.34
            // in the text and file outputs.
            return QStringLiteral("%1%2").arg(linha(row).avaliacao.valor, 0, 'g', 6).arg(unidade(f));
        }
        if (tipoGrafico(k) || f->tipo == 1)
            return textoIdioma(QStringLiteral("Somente grafico %1"), QStringLiteral("Graphic only %1")).arg(k);
        if (f->id == 0 && item->mostraNomePonto) {
            CPonto3d p;
            if (!exame || !exame->posicaoPonto(item->ponto, &p))
                return QString();
            return QStringLiteral("x=%1 y=%2 z=%3").arg(p.x, 0, 'f', 1).arg(p.y, 0, 'f', 1).arg(p.z, 0, 'f', 1);
        }
        return textoIdioma(QStringLiteral("Calculo %1"), QStringLiteral("Calculation %1")).arg(k);
    }
    case 3: {
        // The tests run from the most basic reason to the most specific: no value, no ranges for
        // this patient, a range that holds the value, an age that is missing, and last a value
        // outside the ranges. Kinds without a value stop at the first.
        const Avaliacao& a = linha(row).avaliacao;
        if (!a.calculado)
            return textoIdioma(QStringLiteral("Sem valor"), QStringLiteral("No value"));
        if (!a.temCandidatos)
            return textoIdioma(QStringLiteral("Sem normalidade"), QStringLiteral("No normal values"));
        if (a.faixaTabela)
            return QString::fromLatin1(a.faixaTabela->descricao);
        return a.idadeDesconhecida ? textoIdadeDesconhecida()
                                   : textoIdioma(QStringLiteral("Fora das normalidades"), QStringLiteral("Outside the normal values"));
    }
    default:
        return QVariant();
    }
#else
    Q_UNUSED(indice);
    Q_UNUSED(papel);
    return QVariant();
#endif
}

// Builds one line per item: name, value with unit, colour, then normal and variation texts when
// colunasTabela is 5 or more, and the description. With five columns a line may read
// "Name;12.34mm;0,128,0;10mm;2mm;Description".
QString CRelatoriosDetalhePST::gerarTextoValores(int colunasTabela, bool classificar)
{
    QString texto;
#ifdef TAVUKO_COM_ITENS
    if (!itens)
        return texto;
    indexarNormalidades();
    for (CRelatoriosDetalhe* item : *itens) {
        CFatores* f = item ? item->getFator() : nullptr;
        if (!f) {
            // A missing item or factor still takes a line, so lines and items stay in step.
            texto += QStringLiteral("Erro;\n");
            continue;
        }
        const int k = f->tipoCalculo;
        texto += f->nomeExibido() + QLatin1Char(';');
        if (tipoValorTexto(k)) {
            const QString u = unidade(f);
            const Avaliacao a = avaliar(f);
            if (!a.calculado) {
                texto += textoIdioma(QStringLiteral("Não calculado"), QStringLiteral("Not computed"))
                         + QStringLiteral("; ; \n");
                continue;
            }
            texto += QString::number(truncarDuasCasas(a.valor), 'g', 6) + u + QLatin1Char(';');
            // Stays in place when classification is off, when the factor has no ranges, or when
            // the value lies outside them; the "outside" wording appears only in the table.
            QString s = QStringLiteral(" ; ");
            if (a.temCandidatos && classificar && a.faixaTexto) {
                const CFatoresNormalidade* n = a.faixaTexto;
                s = corTexto(n->cor) + QLatin1Char(';');
                if (colunasTabela >= 5) {
                    s += QString::fromLatin1(n->normal) + u + QLatin1Char(';');
                    s += QString::fromLatin1(n->variacao) + u + QLatin1Char(';');
                }
                s += QString::fromLatin1(n->descricao);
            } else if (a.temCandidatos && classificar && a.idadeDesconhecida) {
                // No colour (nor normal and variation texts): only the status.
                s = QStringLiteral(" ;") + (colunasTabela >= 5 ? QStringLiteral(" ; ;") : QString()) + textoIdadeDesconhecida();
            }
            // Kind 38 does not come this way: it falls to the branches below and gives "Calculo
            // 38", or the graphic text when tipo is 1.
            texto += s;
        } else if (tipoGrafico(k) || f->tipo == 1) {
            texto += textoIdioma(QStringLiteral("Somente grafico %1"), QStringLiteral("Graphic only %1")).arg(k);
        } else {
            texto += textoIdioma(QStringLiteral("Calculo %1"), QStringLiteral("Calculation %1")).arg(k);
        }
        texto += QLatin1Char('\n');
    }
#else
    Q_UNUSED(colunasTabela);
    Q_UNUSED(classificar);
#endif
    return texto;
}
