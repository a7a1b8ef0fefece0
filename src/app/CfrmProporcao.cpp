/*
 * Builds the proportion window in the user's language and wires its buttons and list to the slots.
 * Apart from cancelar, which closes the window, the slots have empty bodies, so a press or a
 * selection changes nothing.
 */
#include "CfrmProporcao.h"
#include "ui_CfrmProporcao.h"

#include "CParametros.h"

CfrmProporcao::CfrmProporcao(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmProporcao>())
{
    ui->setupUi(this);
    CParametros::getInstancia()->traduzirControles(this);
    setWindowTitle(textoIdioma(QStringLiteral("Proporção"), QStringLiteral("Proportion")));
    // Set after traduzirControles, so this text prevails for the first row.
    ui->cmbJanela->setItemText(0, textoIdioma(QStringLiteral("Todas"), QStringLiteral("All")));
    connect(ui->btnSalvar, &QPushButton::pressed, this, &CfrmProporcao::salvar);
    connect(ui->btnCancelar, &QPushButton::pressed, this, &CfrmProporcao::cancelar);
    connect(ui->btnNovo, &QPushButton::pressed, this, &CfrmProporcao::novo);
    // The row's text, as the text overload Qt deprecates gave it.
    connect(ui->cmbLista, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int indice) { seleciona(ui->cmbLista->itemText(indice)); });
}

CfrmProporcao::~CfrmProporcao() = default;

void CfrmProporcao::salvar() {}

void CfrmProporcao::cancelar()
{
    close();
}

void CfrmProporcao::novo() {}

void CfrmProporcao::excluirRegistro() {}

// Receives the text of the newly selected row, which is empty when the list loses its selection
// (index -1).
void CfrmProporcao::seleciona(const QString& send)
{
    (void)send;
}

CfrmProporcao* abrirProporcao(QWidget* pai)
{
    auto* janela = new CfrmProporcao(pai);
    janela->show();
    return janela;
}
