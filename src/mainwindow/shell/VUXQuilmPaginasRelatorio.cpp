// Report pages in the plan tree: the three report branches below the plan's phases (the
// data folder's templates, the study's own pages, the captured pictures), and the two file
// operations on them (duplicating a page, copying a node's pages into the study).
#include "VUXQuilm.h"
#include "RotuloGrupo.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CImpressao.h"
#include "CParametros.h"
#include "CPlanejamento.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"

#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

// The file name without folder (either separator) and without everything from its first dot.
QString nomeBase(const QString& caminho)
{
    QString nome = caminho.mid(qMax(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\'))) + 1);
    return nome.section(QLatin1Char('.'), 0, 0);
}

// Copies a file found without regard to case; an existing target is not overwritten.
// False, with the pair noted in `falhas`, when the copy failed.
bool copiarArquivo(const QString& origem, const QString& destino, QStringList* falhas)
{
    if (QFile::copy(ResolvedorCaminho::resolver(origem), destino))
        return true;
    *falhas << QStringLiteral("%0 → %1").arg(origem, destino);
    return false;
}

} // namespace

void VUXQuilm::carregarRelatoriosVUX(const QList<CImpressao*>& lista, const char* nomeGrupo)
{
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    CPlanejamento* plano = build ? build->getPlanejamento() : nullptr;
    if (!fases || !plano)
        return;
    // The nodes exist only in the tree: their records live while the branch is built.
    std::vector<std::unique_ptr<CFases>> registros;
    auto no = [&registros](qint32 numero, const QString& descricao, CFases* pai) {
        registros.push_back(std::make_unique<CFases>());
        CFases* f = registros.back().get();
        f->numero = numero;
        f->tipoElemento = 7;
        f->setDescricao(descricao);
        f->pai = pai;
        return f;
    };

    // 1. The branch node.
    CFases* ramo = no(proximoNumeroTemplate++, QString::fromLatin1(nomeGrupo), buscarFase(*fases, plano->idAnalise));
    addItemFase(ramo, QStringLiteral("rel.ico"));

    // 2. - 3.
    qint32 numero = maiorNumeroFase(*fases) + 1;
    QStringList chaves;
    CFases* grupo1 = nullptr;
    CFases* grupo2 = nullptr;
    auto novoGrupo1 = [&](const QString& parte) {
        grupo1 = no(numero++, rotuloGrupo(parte), ramo);
        addItemFase(grupo1);
        chaves << parte;
    };
    for (const CImpressao* layout : lista) {
        if (!layout)
            continue;
        const QStringList partes = layout->nome.split(QLatin1Char('/'));
        if (partes.size() == 2) {
            if (!chaves.contains(partes.at(0)))
                novoGrupo1(partes.at(0));
        } else if (partes.size() == 3) {
            if (!grupo1)
                novoGrupo1(partes.at(0));
            const QString chave = partes.at(0) + partes.at(1);
            if (!chaves.contains(chave)) {
                grupo2 = no(numero++, rotuloGrupo(partes.at(1)), grupo1);
                addItemFase(grupo2);
                chaves << chave;
            }
        }
        CFases* pagina = no(numero++, nomeBase(layout->nome),
                            partes.size() == 3 ? grupo2 : partes.size() == 2 ? grupo1 : ramo);
        // Not cut to the stored field's width: the record is never saved.
        pagina->arquivo = layout->arquivo.toLatin1();
        addItemFase(pagina, QStringLiteral("rel.ico"));
        for (const CDesenho2d* d : layout->desenhos)
            if (d && d->texto.toLower().contains(QLatin1String("[avulsas]")))
                addItemFase(no(numero++, nomeBase(d->texto), pagina));
    }
}

void VUXQuilm::duplicaRelatorio()
{
    CParametros* p = CParametros::getInstancia();
    QString destino = Perguntador::atual()->arquivoSalvar(this, QStringLiteral("Save File"),
                                                          p->caminhoDados(QStringLiteral("Impressao")),
                                                          QStringLiteral("Relatorio (*.rel)"));
    QTreeWidgetItem* atual = ui->tvwTemplates->currentItem();
    if (destino.isEmpty() || !atual)
        return;
    if (!destino.endsWith(QLatin1String(".rel"), Qt::CaseInsensitive))
        destino += QStringLiteral(".rel");
    const QString radical = atual->data(1, Qt::StatusTipRole).toString().toLower().remove(QStringLiteral(".rel.xml"));
    QStringList falhas;
    copiarArquivo(radical + QStringLiteral(".rel"), destino, &falhas);
    copiarArquivo(radical + QStringLiteral(".rel.xml"), destino + QStringLiteral(".xml"), &falhas);
    if (!falhas.isEmpty())
        showMessage(textoIdioma(QStringLiteral("Não foi possível copiar:\n%0"), QStringLiteral("Could not copy:\n%0")),
                    QString(), falhas.join(QLatin1Char('\n')));
    carregarFases();
}

void VUXQuilm::grupoRelPaciente()
{
    QTreeWidgetItem* atual = ui->tvwTemplates->currentItem();
    if (!atual || !controleExame)
        return;
    const QString pasta = controleExame->pastaProjeto;
    CParametros::getInstancia()->criarPasta(pasta);
    QStringList falhas;
    for (int i = 0; i < atual->childCount(); ++i) {
        const QString pagina = atual->child(i)->data(1, Qt::StatusTipRole).toString().toLower();
        if (pagina.isEmpty())
            continue;
        const QString copia = pasta + QLatin1Char('/') + QFileInfo(pagina).fileName();
        copiarArquivo(pagina, copia, &falhas);
        copiarArquivo(QString(pagina).remove(QStringLiteral(".xml")), QString(copia).remove(QStringLiteral(".xml")),
                          &falhas);
    }
    if (!falhas.isEmpty())
        showMessage(textoIdioma(QStringLiteral("Não foi possível copiar:\n%0"), QStringLiteral("Could not copy:\n%0")),
                    QString(), falhas.join(QLatin1Char('\n')));
    carregarFases();
}
