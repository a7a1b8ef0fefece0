/*
 * Presents the patient records loaded by the base catalogue as a two-column table model. The
 * constructor fills the list, and the view then pulls cells by row and column.
 */
#include "CPacientePST.h"

#include "CabecalhoCatalogo.h"

CPacientePST::CPacientePST(QObject* pai) : CCatalogoPST<CPaciente>("Paciente/", "pac", pai)
{
    // Created first, so carregar finds a folder even on a first run.
    CParametros::getInstancia()->criarPasta(caminhoParaLer(pastaCatalogo()));
    carregar(pastaCatalogo());
}

CPacientePST::~CPacientePST() = default;

int CPacientePST::columnCount(const QModelIndex&) const { return 2; }

QVariant CPacientePST::data(const QModelIndex& indice, int papel) const
{
    const CPaciente* p = registroDaLinha(indice.row());
    // A row without a record gives an empty value.
    if (!p || papel != Qt::DisplayRole)
        return QVariant();
    switch (indice.column()) {
    case 0: return QString::number(p->id);
    case 1: return QString::fromLatin1(p->nome);
    default: return QVariant();
    }
}

QVariant CPacientePST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    return cabecalhoIdNome(secao, orientacao, papel, textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")));
}
