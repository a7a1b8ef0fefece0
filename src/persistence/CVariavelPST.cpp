/*
 * Fills a one-column item model from variable files and keeps it in name order, leaving the
 * reading and writing of each file to the CCatalogoPST base. The constructor loads the catalogue
 * folder, so the rows are there once the object exists.
 */
#include "CVariavelPST.h"

#include "NomeArquivoUsuario.h"

CVariavelPST::CVariavelPST(QObject* pai) : CCatalogoPST<CVariavel>("Variavel/", "var", pai)
{
    carregar(pastaCatalogo());
}

CVariavelPST::~CVariavelPST() = default;

void CVariavelPST::carregar(const QString& pasta)
{
    registros.clear();
    for (const QString& nome : listarArquivos(pasta, "*.var"))
        registros.append(lerArquivo(nome, true));
    // Comparing as uchar puts Latin-1 letters above 127 after the ASCII ones; where char is
    // signed, plain char would put them first.
    std::stable_sort(registros.begin(), registros.end(), [](const CVariavel* a, const CVariavel* b) {
        return std::lexicographical_compare(
            reinterpret_cast<const uchar*>(a->nome.constData()),
            reinterpret_cast<const uchar*>(a->nome.constData()) + a->nome.size(),
            reinterpret_cast<const uchar*>(b->nome.constData()),
            reinterpret_cast<const uchar*>(b->nome.constData()) + b->nome.size());
    });
}

bool CVariavelPST::salvarArquivo(const QString& nome, const CVariavel& registro, bool relativo) const
{
    // Only relative names are checked; a path given with relativo false goes straight to the base.
    if (relativo && !nomeArquivoValido(nome))
        return false;
    return CCatalogoPST<CVariavel>::salvarArquivo(nome, registro, relativo);
}

int CVariavelPST::columnCount(const QModelIndex&) const { return 1; }

QVariant CVariavelPST::data(const QModelIndex& indice, int papel) const
{
    const CVariavel* v = registroDaLinha(indice.row());
    // The null test comes first because a row may have no record.
    if (!v || papel != Qt::DisplayRole || indice.column() != 0)
        return QVariant();
    return QString::fromLatin1(v->nome);
}

QVariant CVariavelPST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel == Qt::DisplayRole && orientacao == Qt::Horizontal && secao == 0)
        return QStringLiteral("Nome");
    return QVariant();
}
