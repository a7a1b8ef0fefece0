#include "CFrmRelatorioFatores.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CJanelaCadastro.h"
#include "CParametros.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosDetalhePST.h"
#include "CRelatoriosPST.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// How often the table looks whether the study changed under it (a landmark moved).
constexpr int INTERVALO_ACOMPANHAMENTO_MS = 200;
}

CFrmRelatorioFatores::CFrmRelatorioFatores(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmRelatorioFatores"));
    setWindowTitle(QStringLiteral("Form"));
    // A table beside the main window: a window manager keeps it above the main window (a
    // plain top-level window dropped behind it at the next click there).
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* coluna = new QVBoxLayout(central);
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(textoIdioma(QString::fromUtf8(u8"Relatório :"), QStringLiteral("Report :")), central);
    rotulo->setObjectName(QStringLiteral("label"));
    linha->addWidget(rotulo);
    cmbRelatorios = new QComboBox(central);
    cmbRelatorios->setObjectName(QStringLiteral("cmbRelatorios"));
    linha->addWidget(cmbRelatorios, 1);
    coluna->addLayout(linha);
    grdLista = new QTableView(central);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The description (last column) takes the width left: the judgements come after the
    // columns were sized, and "Above normal" must not be cut with the window half empty.
    grdLista->horizontalHeader()->setStretchLastSection(true);
    coluna->addWidget(grdLista, 1);
    // The names and descriptions the registry windows store as UTF-8 are shown as such.
    m_proxy = new CProxyCatalogo(this);
    grdLista->setModel(m_proxy);
    setCentralWidget(central);
    resize(774, 535);

    CControleExame* c = CParametros::getInstancia()->controleExame;
    m_modelo = c && c->dadosProjeto ? c->dadosProjeto->getRelatorios() : nullptr;
    if (m_modelo) {
        m_primeiro = m_modelo->registros.isEmpty() ? nullptr : m_modelo->registros.first();
        for (const CRelatorios* r : m_modelo->registros)
            cmbRelatorios->addItem(CJanelaCadastro::nomeRelatorio(*r), r->id);
    }
    cmbRelatorios->setCurrentIndex(cmbRelatorios->count() ? 0 : -1);
    connect(cmbRelatorios, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbRelatorios](int indice) { relatorioAlteraIndex(c->itemText(indice)); });

    m_acompanhamento = new QTimer(this);
    m_acompanhamento->setInterval(INTERVALO_ACOMPANHAMENTO_MS);
    connect(m_acompanhamento, &QTimer::timeout, this, &CFrmRelatorioFatores::acompanharEstudo);
    m_acompanhamento->start();
}

CFrmRelatorioFatores::~CFrmRelatorioFatores()
{
    if (m_modeloItens)
        m_modeloItens->itens = nullptr;
    liberarItens();
}

void CFrmRelatorioFatores::liberarItens()
{
    qDeleteAll(m_itens);
    m_itens.clear();
}

void CFrmRelatorioFatores::mostrarValores() { m_calcular = true; }

void CFrmRelatorioFatores::listarFatores(const CRelatorios* relatorio)
{
    auto* anterior = m_modeloItens;
    QList<CRelatoriosDetalhe*> copias;
    if (relatorio && relatorio->detalhes)
        for (const CRelatoriosDetalhe* item : *relatorio->detalhes) {
            auto* copia = new CRelatoriosDetalhe(*item);
            copia->fatorCache = nullptr;
            copia->modeloFatorCache = nullptr;
            copias.append(copia);
        }
    m_modeloItens = new CRelatoriosDetalhePST(4, m_calcular);
    m_modeloItens->setParent(this);
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (c && c->dadosProjeto) {
        m_modeloItens->normalidades = c->dadosProjeto->getFatoresNormalidade();
        m_modeloItens->fatores = c->dadosProjeto->getFatores();
    }
    m_modeloItens->itens = &m_itens;
    m_proxy->setSourceModel(nullptr);
    delete anterior;
    liberarItens();
    m_itens = copias;
    m_proxy->setSourceModel(m_modeloItens);
    grdLista->resizeColumnsToContents();
}

void CFrmRelatorioFatores::relatorioAlteraIndex(QString)
{
    if (!m_modelo || cmbRelatorios->currentIndex() < 0)
        return;
    // The placeholder "Nenhum" is known by its id, not by its place: a definition saved
    // while the program runs may come after it.
    const int id = cmbRelatorios->currentData().toInt();
    const CRelatorios* r = id == -1 ? nullptr : buscarPorId(m_modelo, id);
    if (!r)
        return;
    listarFatores(r);
    setWindowTitle(CJanelaCadastro::nomeRelatorio(*r));
}

void CFrmRelatorioFatores::acompanharEstudo()
{
    if (m_modeloItens && isVisible())
        m_modeloItens->acompanharMudancas();
}
