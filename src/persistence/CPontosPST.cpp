/*
 * Fills the catalogue's shared `registros` list from the files of "Pontos/" and presents it as a
 * three-column table. The loaders empty the list, read the files one by one, drop what does not
 * pass their filter, and all but the search then sort by id or by sequence. Single changes go
 * through atualizarPonto and removerPonto, which edit the list inside a model reset. `m_modoIcone`
 * ties the parts together: it limits which updated points may join, keeps the list in sequence
 * order after an update and turns on the icons of the first column.
 */
#include "CPontosPST.h"
#include "CabecalhoCatalogo.h"

#include "CFormatoXml.h"
#include "EscapeXml.h"
#include "IExamePST.h"

#include <QXmlStreamWriter>

CPontosPST::CPontosPST(QObject* pai) : CCatalogoPST<CPontos>("Pontos/", "pto", pai)
{
    carregarTodos();
}

CPontosPST::CPontosPST(bool modoIcone, QObject* pai) : CCatalogoPST<CPontos>("Pontos/", "pto", pai)
{
    // Leaving here keeps `m_modoIcone` false whatever was asked, so modoIcone() tells what the
    // model really became.
    if (!IExamePST::atual())
        return;   // no study open: an empty plain model
    m_modoIcone = modoIcone;
    m_iconeMarcado = QIcon(":/img/img/Sim.png");
    m_iconeNaoMarcado = QIcon(":/img/img/Nao.png");
    m_iconeForaDasFases = QIcon(":/img/img/Gray.png");
    carregarPorTipo(0);
}

CPontosPST::~CPontosPST() = default;

// Asking for type 0 also takes negative types: a point of type -1 passes for 0, one of type 2 does
// not.
bool CPontosPST::passaTipo(const CPontos& p, int tipo)
{
    return p.tipo == tipo || (tipo == 0 && p.tipo < 0);
}

void CPontosPST::carregarPorTipo(int tipo)
{
    registros.clear();
    for (const QString& nome : arquivosCatalogo()) {
        CPontos* p = lerArquivo(nome, true);
        // Group 2 stays and group 3 goes. atualizarPonto repeats this test for type 0, so the two
        // must change together or a saved point would appear or vanish on the next load.
        if (passaTipo(*p, tipo) && p->grupo <= 2)
            registros.append(p);
        else
            delete p;   // never handed out
    }
    ordenar();
}

// A text that parses whole as an integer is compared with the id only: "12" finds point 12 but not
// one named "P12", while "12a" searches the names, ignoring case. An empty text is no number and
// is contained in every name, so only the type filters. The group limit is not applied, and the
// results keep the order of the files.
void CPontosPST::buscar(const QString& texto, int tipo)
{
    registros.clear();
    bool inteiro = false;
    const int id = texto.toInt(&inteiro);
    const QString procurado = texto.toLower();
    for (const QString& nome : arquivosCatalogo()) {
        CPontos* p = lerArquivo(nome, true);
        const bool fica = passaTipo(*p, tipo)
            && (inteiro ? p->id == id : p->nomeTexto().toLower().contains(procurado));
        if (fica)
            registros.append(p);
        else
            delete p;
    }
}

void CPontosPST::carregarTodos()
{
    registros.clear();
    for (const QString& nome : arquivosCatalogo())
        registros.append(lerArquivo(nome, true));
    // The sort is stable, so records with equal ids keep their file order and linhaPorId finds the
    // first one read.
    std::stable_sort(registros.begin(), registros.end(),
                     [](const CPontos* a, const CPontos* b) { return a->id < b->id; });
}

void CPontosPST::ordenar()
{
    std::stable_sort(registros.begin(), registros.end(),
                     [](const CPontos* a, const CPontos* b) { return a->sequencia < b->sequencia; });
}

void CPontosPST::adicionarPontosRegistro(int quantidade)
{
    // Id 10000 marks the whole set as present: a second call adds nothing, even with a larger
    // quantity.
    if (buscarPorId(this, 10000))
        return;
    for (int k = 1; k <= quantidade; ++k) {
        auto* esquerdo = new CPontos;
        // Left points take even ids and right points the odd id after: k = 1 gives 10000 and
        // 10001, k = 3 gives 10004 and 10005. The sequence equals the id, so ordenar keeps each
        // pair together.
        esquerdo->id = esquerdo->sequencia = 10000 + 2 * (k - 1);
        esquerdo->nome = QString("Reg Left %0").arg(k).toLatin1();
        registros.append(esquerdo);
        auto* direito = new CPontos;
        direito->id = direito->sequencia = 10001 + 2 * (k - 1);
        direito->nome = QString("Reg Right %0").arg(k).toLatin1();
        registros.append(direito);
    }
}

// Row 0 is also the answer for a point really in the first row, so a caller that must know whether
// the id exists has to check it separately.
int CPontosPST::linhaPorId(int id) const
{
    for (int i = 0; i < registros.size(); ++i)
        if (registros.at(i)->id == id)
            return i;
    return 0;
}

int CPontosPST::columnCount(const QModelIndex&) const { return 3; }

QVariant CPontosPST::data(const QModelIndex& indice, int papel) const
{
    const CPontos* p = registroDaLinha(indice.row());
    if (!p)
        return QVariant();
    if (papel == Qt::DisplayRole) {
        switch (indice.column()) {
        case 0: return QString("%1").arg(p->id);
        case 1: return p->nomeTexto();
        case 2: return QString::fromLatin1(p->sigla);
        default: return QVariant();
        }
    }
    if (papel == Qt::DecorationRole && indice.column() == 0 && m_modoIcone) {
        // The order of the tests matters: a point with a position in the study shows as marked
        // even when the phases do not list it. Without a study, or with no phases, nothing counts
        // as outside them.
        IExamePST* exame = IExamePST::atual();
        CPonto3d posicao;
        if (exame && exame->posicaoPonto(p->id, &posicao))
            return m_iconeMarcado;
        const QList<int> fases = exame ? exame->idsFases() : QList<int>();
        if (!fases.isEmpty() && !fases.contains(p->id))
            return m_iconeForaDasFases;
        return m_iconeNaoMarcado;
    }
    return QVariant();
}

QVariant CPontosPST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
        return QVariant();
    switch (secao) {
    case 0: return QString("ID");
    case 1: return tituloColuna(QStringLiteral("Nome"));
    case 2: return tituloColuna(QStringLiteral("Sigla"));
    default: return QVariant();
    }
}

// The XML holds part of the record: the tool offsets, the colour and `sx`, `sy`, `sz` are not
// written, so a point cannot be rebuilt from it.
QByteArray CPontosPST::textoXml(const CPontos& p)
{
    QString texto;
    QXmlStreamWriter w(&texto);
    CFormatoXml::iniciar(w);
    w.writeStartElement("CPontos");
    w.writeAttribute("xmlns:xsi", "?");
    w.writeAttribute("xmlns:xsd", "?");
    auto inteiro = [&](const char* chave, qint64 v) { w.writeTextElement(chave, CFormatoXml::inteiro(v)); };
    auto real = [&](const char* chave, double v) { w.writeTextElement(chave, CFormatoXml::real(v)); };
    auto txt = [&](const char* chave, const QByteArray& v) { w.writeTextElement(chave, EscapeXml::caracteresValidos(QString::fromLatin1(v))); };
    inteiro("id", p.id);
    txt("nome", p.nome);
    txt("sigla", p.sigla);
    txt("descricao", p.descricao);
    inteiro("sequencia", p.sequencia);
    real("x", p.x);
    real("y", p.y);
    real("z", p.z);
    txt("filtro1", p.filtro1);
    txt("filtro2", p.filtro2);
    txt("filtro3", p.filtro3);
    inteiro("tipo", p.tipo);
    txt("ferramenta", p.ferramenta);
    inteiro("pontoF1", p.pontoF1);
    inteiro("pontoF2", p.pontoF2);
    inteiro("pontoF3", p.pontoF3);
    inteiro("pontoF4", p.pontoF4);
    inteiro("pontoF5", p.pontoF5);
    inteiro("pontoF6", p.pontoF6);
    real("aux1", p.aux1);
    real("aux2", p.aux2);
    inteiro("tipoCalculo", p.tipoCalculo);
    inteiro("grupo", p.grupo);
    real("aux3", p.aux3);
    w.writeEndElement();
    w.writeEndDocument();
    return CFormatoXml::finalizar(texto);
}

bool CPontosPST::salvarXml(const QString& nome, const CPontos& ponto, bool relativo) const
{
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminho(nome, relativo)), textoXml(ponto));
}

void CPontosPST::atualizarPonto(const CPontos& ponto)
{
    beginResetModel();
    const bool pertence = !m_modoIcone || (passaTipo(ponto, 0) && ponto.grupo <= 2);
    auto* copia = new CPontos(ponto);   // records live for the process's life
    bool trocado = false;
    // Going backwards keeps the indexes still to visit valid after a removal. The last holder of
    // the id gets the copy and earlier duplicates go: ids 5, 7, 5 with point 5 saved become 7, 5.
    for (int i = registros.size() - 1; i >= 0; --i) {
        if (registros.at(i)->id != ponto.id)
            continue;
        if (pertence && !trocado) {
            registros[i] = copia;
            trocado = true;
        } else {
            registros.removeAt(i);
        }
    }
    if (pertence && !trocado)
        registros.append(copia);
    // No branch above stored the copy in this case, so nothing else points to it.
    if (!pertence)
        delete copia;
    // The saved point may carry a new sequence. In list mode a replaced point keeps its row and a
    // new one goes last.
    if (m_modoIcone)
        ordenar();
    endResetModel();
}

void CPontosPST::removerPonto(int id)
{
    beginResetModel();
    // Records are only taken off the list, not deleted, so pointers handed out earlier stay valid.
    for (int i = registros.size() - 1; i >= 0; --i)
        if (registros.at(i)->id == id)
            registros.removeAt(i);
    endResetModel();
}
