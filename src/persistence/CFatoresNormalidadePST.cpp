/*
 * Shows normal values as a six-column, display-only table over a filtered part of the catalogue.
 * The constructor loads the records, and filtrar() or filtrarPorFator() then replaces the contents
 * of filtrados with pointers to the matching ones. Both filters share that list, so the later call
 * decides the rows.
 */
#include "CFatoresNormalidadePST.h"
#include "CabecalhoCatalogo.h"

CFatoresNormalidadePST::CFatoresNormalidadePST(QObject* pai)
    : CCatalogoPST<CFatoresNormalidade>("FatoresNormalidade/", "ftn", pai)
{
    carregar(pastaCatalogo());
}

CFatoresNormalidadePST::~CFatoresNormalidadePST() = default;

void CFatoresNormalidadePST::filtrar(int idFator, int idRaca, const QString& sexo, int tabela)
{
    filtrados.clear();
    // Only the first letter counts, and case matters: "F" and "Feminino" select the same records.
    // An empty sex matches records whose sex is empty or starts with a zero byte.
    const char letra = sexo.isEmpty() ? '\0' : sexo.toLatin1().at(0);
    for (CFatoresNormalidade* r : registros) {
        const char primeira = r->sexo.isEmpty() ? '\0' : r->sexo.at(0);
        if (r->idFator == idFator && r->idRaca == idRaca && primeira == letra && r->tabela == tabela)
            filtrados.append(r);
    }
    // Records with equal ids keep their catalogue order.
    std::stable_sort(filtrados.begin(), filtrados.end(),
                     [](const CFatoresNormalidade* a, const CFatoresNormalidade* b) { return a->id < b->id; });
}

void CFatoresNormalidadePST::filtrarPorFator(int idFator)
{
    filtrados.clear();
    for (CFatoresNormalidade* r : registros)
        if (r->idFator == idFator)
            filtrados.append(r);
}

int CFatoresNormalidadePST::columnCount(const QModelIndex&) const { return 6; }

QVariant CFatoresNormalidadePST::data(const QModelIndex& indice, int papel) const
{
    const CFatoresNormalidade* r = registroDaLinha(indice.row());
    if (!r || papel != Qt::DisplayRole)
        return QVariant();
    switch (indice.column()) {
    case 0: return QString::number(r->id);
    case 1: return QString::fromLatin1(r->descricao);
    case 2: return QString::fromLatin1(r->normal);
    case 3: return QString::fromLatin1(r->variacao);
    // Six significant digits are shown: 1234567 appears as 1.23457e+06.
    case 4: return QString("%1").arg(r->valorInicio, 0, 'g', 6);
    case 5: return QString("%1").arg(r->valorFim, 0, 'g', 6);
    default: return QVariant();
    }
}

QVariant CFatoresNormalidadePST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
        return QVariant();
    static const char* titulos[] = {"ID", "Descricao", "Normal", "Variacao", "V. Inicial", "V. Final"};
    // The bound protects the title array and must follow columnCount() when a column is added.
    return secao >= 0 && secao < 6 ? QVariant(tituloColuna(QString::fromLatin1(titulos[secao]))) : QVariant();
}
