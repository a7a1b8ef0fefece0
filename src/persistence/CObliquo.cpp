/*
 * Keeps the section's selected positions sorted and free of duplicates, and reduces legends and
 * name to Latin-1 bytes. Adding, removing, toggling and looking up match positions by exact double
 * equality, so a caller must hand back the very value it stored.
 */
#include "CObliquo.h"

#include "CDadosAtor.h"
#include "CFases.h"

CObliquo::~CObliquo()
{
    qDeleteAll(elementos);
}

void CObliquo::adicionarSelecao(double p)
{
    if (selecao.contains(p))
        return;
    // Inserting before the first larger value keeps the ascending order: 5 added to {2, 4, 7}
    // lands at index 2.
    for (int i = 0; i < selecao.size(); ++i) {
        if (selecao.at(i) > p) {
            selecao.insert(i, p);
            return;
        }
    }
    selecao.append(p);
}

void CObliquo::removerSelecao(double p)
{
    selecao.removeOne(p);
}

void CObliquo::alternarSelecao(double p)
{
    if (selecao.contains(p))
        removerSelecao(p);
    else
        adicionarSelecao(p);
}

void CObliquo::limparSelecao()
{
    selecao.clear();
}

int CObliquo::indiceSelecao(double p) const
{
    return selecao.indexOf(p);
}

void CObliquo::setLegenda(int n, const QString& texto)
{
    const QByteArray b = texto.toLatin1();
    const char c = b.isEmpty() ? '\0' : b.at(0);
    switch (n) {
    case 1: legenda1 = c; break;
    case 2: legenda2 = c; break;
    case 3: legenda3 = c; break;
    case 4: legenda4 = c; break;
    default: break;
    }
}

void CObliquo::setNome(const QString& texto)
{
    nome = CFases::cortar(texto.toLatin1(), CAP_NOME, false);
}
