/*
 * Lets the user pick a phase from a tree and set a name, a side, an offset and a mirror option for
 * it. Ok and a double click store the number of the phase in faseEscolhida and close; cancelling
 * stores 0. Closing does not hand over the other choices, which the caller reads from the controls
 * through the getters while the dialog object still exists. The combo boxes are read by index, so
 * their order matters more than their texts.
 */
#include "CfrmDuplicaArco.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CParametros.h"
#include "ui_CfrmDuplicaArco.h"

#include <QIcon>
#include <QTreeWidgetItem>

CfrmDuplicaArco::CfrmDuplicaArco(QWidget* pai) : QDialog(pai), ui(new Ui::frmDuplicaArco)
{
    ui->setupUi(this);
    CParametros::getInstancia()->traduzirControles(this);
    // The combo boxes keep their order (the index decides); their texts follow the language.
    const std::pair<const char*, const char*> nomes[] = {
        {"Manter", "Keep"}, {"Arco Superior", "Upper Arch"}, {"Arco Inferior", "Lower Arch"}};
    for (int i = 0; i < ui->cmbNome->count() && i < 3; ++i)
        ui->cmbNome->setItemText(i, textoIdioma(QString::fromUtf8(nomes[i].first), QString::fromUtf8(nomes[i].second)));
    const std::pair<const char*, const char*> lados[] = {{"Axial Superior", "Upper Axial"}, {"Axial Inferior", "Lower Axial"}};
    for (int i = 0; i < ui->cmbLado->count() && i < 2; ++i)
        ui->cmbLado->setItemText(i, textoIdioma(QString::fromUtf8(lados[i].first), QString::fromUtf8(lados[i].second)));
    connect(ui->btnOk, SIGNAL(pressed()), this, SLOT(ok()));
    connect(ui->btnCancelar, SIGNAL(pressed()), this, SLOT(cancelar()));
    connect(ui->cmbNome, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = ui->cmbNome](int indice) { nomeAlteraIndex(c->itemText(indice)); });
    connect(ui->tvwFases, SIGNAL(itemDoubleClicked(QTreeWidgetItem*, int)), this,
            SLOT(selecionaFase(QTreeWidgetItem*, int)));
    // The offset starts locked and is opened by nomeAlteraIndex when an arch is chosen.
    ui->spinMaisMenos->setEnabled(false);
    faseEscolhida = 0;
    carregaFases();
}

CfrmDuplicaArco::~CfrmDuplicaArco()
{
    delete ui;
}

void CfrmDuplicaArco::cancelar()
{
    faseEscolhida = 0;
    close();
}

void CfrmDuplicaArco::ok()
{
    // With no current item the value set earlier stays, which is 0 on a fresh dialog.
    if (QTreeWidgetItem* atual = ui->tvwFases->currentItem())
        faseEscolhida = atual->data(0, Qt::StatusTipRole).toInt();
    close();
}

void CfrmDuplicaArco::selecionaFase(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    faseEscolhida = item->data(0, Qt::StatusTipRole).toInt();
    close();
}

// The text argument is ignored and the index decides. Index 2 selects the lower side and -2.5,
// after which getLado gives 103; going back to index 0 resets the offset to 0 and locks it, but
// leaves the side as it was.
void CfrmDuplicaArco::nomeAlteraIndex(QString)
{
    ui->spinMaisMenos->setEnabled(true);
    switch (ui->cmbNome->currentIndex()) {
    case 1:
        ui->cmbLado->setCurrentIndex(0);
        ui->spinMaisMenos->setValue(2.5);
        break;
    case 2:
        ui->cmbLado->setCurrentIndex(1);
        ui->spinMaisMenos->setValue(-2.5);
        break;
    default:
        ui->spinMaisMenos->setValue(0);
        ui->spinMaisMenos->setEnabled(false);
        break;
    }
}

void CfrmDuplicaArco::carregaFases()
{
    // clear() also deletes the old items, so the tree can be loaded again without duplicates.
    ui->tvwFases->clear();
    CControleExame* exame = CControleExame::atual();
    CBuildPST* dados = exame ? exame->dadosProjeto : nullptr;
    QList<CFases*>* fases = dados ? dados->getFases() : nullptr;
    if (fases) {
        const QIcon icone(CParametros::getInstancia()->caminhoDados(QStringLiteral("icones/lista.ico")));
        QList<QTreeWidgetItem*> criados;
        QTreeWidgetItem* paiAtual = nullptr;
        for (const CFases* fase : *fases) {
            QTreeWidgetItem* item = nullptr;
            if (!fase->pai) {
                item = new QTreeWidgetItem(ui->tvwFases);
                paiAtual = item;
            } else {
                // Searches the items placed so far for the parent's number, so a parent must come
                // before its children in the list to be found. For a parent numbered 4, the item
                // that stores 4 becomes paiAtual and stays so for later phases until another
                // parent replaces it.
                for (QTreeWidgetItem* c : criados)
                    if (c->data(0, Qt::StatusTipRole).toInt() == fase->pai->numero) {
                        paiAtual = c;
                        break;
                    }
                // A parent that is not in the tree: under the last parent placed, else on top.
                item = paiAtual ? new QTreeWidgetItem(paiAtual) : new QTreeWidgetItem(ui->tvwFases);
            }
            item->setText(0, fase->getDescricao());
            // The number travels with the item under StatusTipRole; ok and selecionaFase read it
            // from the same role, so the three must change together.
            item->setData(0, Qt::StatusTipRole, fase->numero);
            item->setIcon(0, icone);
            criados.append(item);
        }
    }
    ui->tvwFases->setColumnWidth(0, 280);
    ui->tvwFases->expandAll();
}

void CfrmDuplicaArco::alteraCorteAtual()
{
    ui->cmbLado->setCurrentIndex(1);
}

bool CfrmDuplicaArco::espelhar()
{
    return ui->ckbEspelhar->isChecked();
}

double CfrmDuplicaArco::getValor()
{
    return ui->spinMaisMenos->value();
}

// Index 0 keeps the existing name and is reported as an empty string. The other entries return the
// displayed text, which depends on the language: "Arco Superior" or "Upper Arch".
QString CfrmDuplicaArco::getNome()
{
    return ui->cmbNome->currentIndex() == 0 ? QString() : ui->cmbNome->currentText();
}

int CfrmDuplicaArco::getLado()
{
    // Index 1 gives 103; index 0 and an empty selection (-1) both give 3.
    return ui->cmbLado->currentIndex() == 1 ? 103 : 3;
}
