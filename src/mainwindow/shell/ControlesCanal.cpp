/*
 * Moves values between a canal panel's widgets and the study's elements, in both directions. Rows
 * carry element indices, and indiceDaLinha turns a row into an element after checking its index
 * against the study's present list. The study comes in with each call, so the struct keeps nothing
 * but widget pointers. Study values are shown with the spin box's and slider's signals blocked, so
 * showing a value does not come back as an edit. Rows have to be rebuilt when element positions
 * shift, because a row stores a position and not the element.
 */
#include "ControlesCanal.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CVetor.h"
#include "CVetorPST.h"
#include "IconesTavuko.h"
#include "NomeArquivoSeguro.h"
#include "Perguntador.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <vtkActor.h>
#include <vtkProp.h>

#include <algorithm>

namespace {

CListaAtores* elementos(const CControleExame* exame) { return exame ? exame->listaAtores : nullptr; }

// toInt reports failure for a row without a stored number, so such a row gives -1 instead of
// passing for element 0. In a study of 5 elements, a stored 4 gives 4 and a stored 5 gives -1.
int indiceDaLinha(const QListWidgetItem* item, const CControleExame* exame)
{
    CListaAtores* lista = elementos(exame);
    if (!item || !lista)
        return -1;
    bool ok = false;
    const int k = item->data(Qt::StatusTipRole).toInt(&ok);
    return ok && k >= 0 && k < lista->size() ? k : -1;
}

} // namespace

int ControlesCanal::elementoAtual(const CControleExame* exame) const
{
    return lista ? indiceDaLinha(lista->currentItem(), exame) : -1;
}

QList<int> ControlesCanal::elementosEscolhidos(const CControleExame* exame) const
{
    QList<int> indices;
    if (!lista)
        return indices;
    // Walking the rows by position gives row order whatever order they were selected in, and
    // repeats are dropped: two selected rows that both hold 3 yield a single 3.
    for (int r = 0; r < lista->count(); ++r)
        if (lista->item(r)->isSelected()) {
            const int k = indiceDaLinha(lista->item(r), exame);
            if (k >= 0 && !indices.contains(k))
                indices << k;
        }
    if (indices.isEmpty() && elementoAtual(exame) >= 0)
        indices << elementoAtual(exame);
    return indices;
}

bool ControlesCanal::elementoVisivel(const CAtor* ator)
{
    // The first prop present decides, so a volume's visibility wins even when there is a surface
    // actor too. An element with neither prop counts as hidden only at status 1.
    if (ator->volume)
        return ator->volume->GetVisibility() != 0;
    if (ator->ator)
        return ator->ator->GetVisibility() != 0;
    return ator->status != 1;
}

void ControlesCanal::atualizarIcones(const CControleExame* exame) const
{
    CListaAtores* l = elementos(exame);
    if (!l || !lista)
        return;
    for (int r = 0; r < lista->count(); ++r) {
        const int k = indiceDaLinha(lista->item(r), exame);
        lista->item(r)->setIcon(iconeTavuko(k >= 0 && elementoVisivel(l->at(k)) ? QStringLiteral(":/img/img/ligado.png")
                                                                              : QStringLiteral(":/img/img/desligado.png")));
    }
}

void ControlesCanal::reconstruir(const CControleExame* exame) const
{
    lista->clear();
    CListaAtores* l = elementos(exame);
    if (!l)
        return;
    for (int i = 0; i < l->size(); ++i) {
        const CAtor* a = l->at(i);
        // The element's position i goes into the row, not the row number: elements of tipo 4, 1, 4
        // make rows 0 and 1 with stored indices 0 and 2.
        if (a->tipo == 4)
            adicionarLinha(lista, QStringLiteral("%0 - (%1)").arg(a->nome ? *a->nome : QString()).arg(a->fase), i);
    }
}

QListWidgetItem* ControlesCanal::adicionarLinha(QListWidget* lista, const QString& texto, const QVariant& indice)
{
    auto* item = new QListWidgetItem(texto);
    // The index is stored before the row is added and made current, so a handler of the
    // current-row change can already read it. NoUpdate moves the current row without altering the
    // selection of other rows.
    item->setData(Qt::StatusTipRole, indice);
    lista->addItem(item);
    lista->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    item->setSelected(false);
    return item;
}

void ControlesCanal::mostrarCor(QPushButton* botao, const QColor& cor)
{
    if (!botao)
        return;
    botao->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3)").arg(cor.red()).arg(cor.green()).arg(cor.blue()));
    botao->setAutoFillBackground(true);
}

QString ControlesCanal::nomeArquivoTipo(const QString& nome)
{
    // The replacement runs last, so it also catches a pair of dots that nomeArquivoSeguro lets
    // through: "a..b" then comes out as "a__b".
    return nomeArquivoSeguro(nome.trimmed()).replace(QLatin1String(".."), QLatin1String("__"));
}

void ControlesCanal::escolherTipo(CControleExame* exame, const CVetorPST* vetores) const
{
    if (!exame || !vetores || !tipos || tipos->currentIndex() < 0)
        return;
    const CVetor* tipo = vetores->lista().value(tipos->itemData(tipos->currentIndex()).toInt());
    if (!tipo)
        return;
    if (CAtor* estilo = exame->estiloCanal) {
        *estilo->nome = tipos->currentText();
        // Drops the top byte and keeps 0xRRGGBB: 0xFF3366CC becomes 0x3366CC, which the button
        // below shows as 51, 102, 204.
        estilo->cor = tipo->cor & 0xFFFFFF;
        estilo->espessura = tipo->espessura;
    }
    if (espessura) {
        const QSignalBlocker bloqueio(espessura);
        espessura->setValue(tipo->espessura);
    }
    mostrarCor(cor, QColor((tipo->cor >> 16) & 0xFF, (tipo->cor >> 8) & 0xFF, tipo->cor & 0xFF));
}

void ControlesCanal::mostrarCanal(CControleExame* exame, int indice) const
{
    CListaAtores* l = elementos(exame);
    if (!l || indice < 0 || indice >= l->size() || !l->at(indice)->ator)
        return;
    if (espessura) {
        const QSignalBlocker bloqueio(espessura);
        espessura->setValue(exame->getRaioTubo(indice));
    }
    mostrarCor(cor, exame->getCorElemento(indice));
    if (transparencia) {
        const QSignalBlocker bloqueio(transparencia);
        // Opacity 0.5 puts the slider at 50; aplicarTransparencia divides by the same 100 on the
        // way back.
        transparencia->setValue(int(exame->getOpacidadeElemento(indice) * 100));
    }
}

void ControlesCanal::selecionarCanal(CControleExame* exame, int indice) const
{
    CListaAtores* l = elementos(exame);
    if (!l || indice < 0 || indice >= l->size())
        return;
    exame->selecionarElemento(indice);
    CConjuntoCortes* cortes = exame->conjuntoCortes;
    if (l->at(indice)->curva) {
        // The curves of the selected rows together, for the curve-editing tools.
        l->limparSelecao();
        for (int r = 0; r < lista->count(); ++r) {
            // Unselected rows, rows without a valid element and repeats of an element all end at
            // the continue. The index passed in joins the selection only if its own row is
            // selected.
            const int k = lista->item(r)->isSelected() ? indiceDaLinha(lista->item(r), exame) : -1;
            if (k < 0 || l->estaSelecionado(k))
                continue;
            l->selecionar(k);
            if (cortes)
                if (CCorte2d* vista = cortes->getCorte(l->at(k)->lado))
                    cortes->corteAtivo = vista;
        }
    }
    if (cortes)
        cortes->renderizarTodos();
}

void ControlesCanal::alternarVisibilidade(CControleExame* exame,
                                          const std::function<void(int indice, bool oculto)>& tambem) const
{
    if (!elementos(exame) || !lista)
        return;
    for (int r = 0; r < lista->count(); ++r) {
        QListWidgetItem* item = lista->item(r);
        const int k = item->isSelected() ? indiceDaLinha(item, exame) : -1;
        if (k < 0)
            continue;
        // A return of 1 means the element is hidden now; the icon and the callback both use that
        // answer instead of reading the visibility again.
        const bool oculto = exame->alternarVisibilidadeElemento(k) == 1;
        item->setIcon(iconeTavuko(oculto ? QStringLiteral(":/img/img/desligado.png") : QStringLiteral(":/img/img/ligado.png")));
        if (tambem)
            tambem(k, oculto);
    }
    exame->renderizar3d();
    if (exame->conjuntoCortes)
        exame->conjuntoCortes->renderizarTodos();
}

void ControlesCanal::aplicarEspessura(CControleExame* exame) const
{
    // An index of 0 or more also proves that exame and its element list exist, since indiceDaLinha
    // gives -1 without them.
    const int k = elementoAtual(exame);
    if (k >= 0 && espessura)
        exame->setEspessuraElemento(k, espessura->value());
}

void ControlesCanal::aplicarTransparencia(CControleExame* exame, int valor) const
{
    // adicionarLinha leaves its row current but unselected; this test keeps the slider from
    // changing such a row's canal. With a selection, a valor of 40 sets opacity 0.4.
    if (!lista || lista->selectedItems().isEmpty())
        return;
    const int k = elementoAtual(exame);
    if (k >= 0)
        exame->setOpacidadeElemento(k, valor / 100.0);
}

void ControlesCanal::escolherCor(CControleExame* exame, QWidget* pai) const
{
    const int k = elementoAtual(exame);
    if (k < 0)
        return;
    const QColor escolhida = Perguntador::atual()->cor(pai, Qt::white, QString());
    // A cancelled dialog gives no colour: the canal keeps its own.
    if (!escolhida.isValid())
        return;
    mostrarCor(cor, escolhida);
    exame->setCorElemento(k, escolhida);
}

bool ControlesCanal::salvarTipo(CControleExame* exame, CVetorPST* vetores, QWidget* pai) const
{
    if (!exame || !vetores)
        return false;
    bool ok = false;
    const QString nome = Perguntador::atual()->texto(pai, QStringLiteral("Vectors"), QStringLiteral("Nome :"), QString(), &ok);
    bool adicionado = false;
    if (ok && !nome.trimmed().isEmpty()) {
        // This method owns the new kind until adicionar accepts it. On a refusal it is deleted
        // below, and the message uses only the file name.
        auto* tipo = new CVetor;
        tipo->setNome(nome.trimmed());
        if (const CAtor* estilo = exame->estiloCanal) {
            tipo->cor = estilo->cor & 0xFFFFFF;
            tipo->espessura = estilo->espessura;
        }
        // Listed after every kind there is, now and at the next loading.
        for (const CVetor* v : vetores->lista())
            tipo->ordem = std::max(tipo->ordem, v->ordem + 1);
        const QString arquivo = nomeArquivoTipo(tipo->getNome());
        adicionado = vetores->adicionar(tipo, arquivo);
        if (!adicionado) {
            delete tipo;
            CParametros::getInstancia()->mostrarMensagem(
                textoIdioma(QStringLiteral("O tipo de canal não foi gravado: %0").arg(arquivo + QLatin1Char('.') + vetores->extensao),
                            QStringLiteral("The canal kind was not written: %0").arg(arquivo + QLatin1Char('.') + vetores->extensao)));
        }
    }
    vetores->preencherCombo(tipos, true);
    return adicionado;
}
