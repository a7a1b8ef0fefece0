/*
 * Edits the measurement styles and lets the user pick one for the open study. In CfrmMedida,
 * mostrarRegistro copies a style into m_atual and the form; salvar reads the form back, writes the
 * file, reloads the catalogue and shows the result. Records belong to the model in m_lista, which
 * recarregar replaces, so the form works on a copy and no record pointer may be kept across a
 * reload. CfrmSelMedida loads a catalogue of its own and gives the study a separate copy of the
 * chosen style.
 */
#include "CfrmMedida.h"

#include "CControleExame.h"
#include "CMedidaPropPST.h"
#include "CParametros.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "views/CConjuntoCortes.h"
#include "views/CMedidas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Written by its code point, so the source file's encoding does not matter. mostrarRegistro looks
// for this sign in the suffix and chkAnguloClick writes it; if they used different ones, the angle
// box would not come back ticked after a save.
const QString GRAU = QString(QChar(0x00B0));
}

CfrmMedida::CfrmMedida(QWidget* pai)
    : CJanelaCadastro(pai, QStringLiteral("frmMedida"), QStringLiteral("Medidas||Measurements"), ComBusca | ComId)
{
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    txtId->setEnabled(true);
    txtNome = linhaTexto(QStringLiteral("txtNome"), QStringLiteral("Nome:||Name:"));
    txtCasas = linhaTexto(QStringLiteral("txtCasas"), QStringLiteral("Casas Decimais:||Decimal places:"));
    txtHaste = linhaTexto(QStringLiteral("txtHaste"), QStringLiteral("Haste da Linha:||Line rod:"));
    txtEspessura = linhaTexto(QStringLiteral("txtEspessura"), QStringLiteral("Espessura da Linha:||Line thickness:"));
    txtTamFonte = linhaTexto(QStringLiteral("txtTamFonte"), QStringLiteral("Tamanho da Fonte:||Font Size:"));
    txtSufixo = linhaTexto(QStringLiteral("txtSufixo"), QString::fromUtf8(u8"Sufixo do Número:||Number suffix"));
    ckbLinque = new QCheckBox(QString::fromUtf8(u8"Lincar Número:||Link Number"), tabCadastro);
    ckbLinque->setObjectName(QStringLiteral("ckbLinque"));
    ckbLinque->setLayoutDirection(Qt::RightToLeft);
    chkAngulo = new QCheckBox(QStringLiteral("Angulo||Angle"), tabCadastro);
    chkAngulo->setObjectName(QStringLiteral("chkAngulo"));
    chkAngulo->setLayoutDirection(Qt::RightToLeft);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(ckbLinque);
    marcas->addWidget(chkAngulo);
    marcas->addStretch(1);
    grade->addLayout(marcas, grade->rowCount(), 1);
    {
        // The row is read once: adding the label would raise rowCount() and put the colours one
        // row below it.
        const int linha = grade->rowCount();
        lstCores = new QListWidget(tabCadastro);
        lstCores->setObjectName(QStringLiteral("lstCores"));
        lstCores->setFlow(QListView::LeftToRight);
        lstCores->setMaximumHeight(40);
        btnCorAdd = new QPushButton(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")), tabCadastro);
        btnCorAdd->setObjectName(QStringLiteral("btnCorAdd"));
        btnCorDel = new QPushButton(QStringLiteral("Del"), tabCadastro);
        btnCorDel->setObjectName(QStringLiteral("btnCorDel"));
        auto* cores = new QHBoxLayout;
        cores->addWidget(lstCores, 1);
        cores->addWidget(btnCorAdd);
        cores->addWidget(btnCorDel);
        grade->addWidget(rotulo(QStringLiteral("lblCores"), QStringLiteral("Cores:||Colors:")), linha, 0);
        grade->addLayout(cores, linha, 1);
    }
    btnNovo->setText(QStringLiteral("Novo||New"));
    btnSalvar->setText(QStringLiteral("Salvar||Save"));
    btnCancelar->setText(QStringLiteral("Fechar||Close"));
    btnBusca->setText(QStringLiteral("Buscar||Search"));
    if (auto* r = findChild<QLabel*>(QStringLiteral("lblBusca")))
        r->setText(QStringLiteral("Nome :||Name :"));

    // The list comes first here, the form second (and current).
    tabWidget->removeTab(tabWidget->indexOf(tab_2));
    // removeTab takes the page out without deleting it, so the same tab_2 can go back in at the
    // front. Its title stays empty until setTabText below.
    tabWidget->insertTab(0, tab_2, QString());
    CParametros::getInstancia()->traduzirControles(this);
    tabWidget->setTabText(0, textoIdioma(QStringLiteral("Lista"), QStringLiteral("List")));
    tabWidget->setTabText(1, textoIdioma(QStringLiteral("Cadastro"), QStringLiteral("Form")));
    tabWidget->setCurrentIndex(1);

    connect(btnCorAdd, SIGNAL(pressed()), this, SLOT(AddCor()));
    connect(btnCorDel, SIGNAL(pressed()), this, SLOT(DelCor()));
    // clicked() is not emitted by setChecked, so mostrarRegistro can set the box without
    // chkAnguloClick overwriting the suffix just shown.
    connect(chkAngulo, SIGNAL(clicked()), this, SLOT(chkAnguloClick()));

    proxy->textosUtf8 = false;
    // The catalogue has to exist before novo(), which asks it for the next id.
    m_lista = new CMedidaPropPST(this);
    novo();
    mostrarModelo(m_lista);
    resize(417, 338);
}

CfrmMedida::~CfrmMedida() = default;

void CfrmMedida::novo()
{
    CMedidaProp estilo;
    estilo.id = m_lista->proximoId();
    mostrarRegistro(estilo);
}

void CfrmMedida::mostrarRegistro(const CMedidaProp& estilo)
{
    m_atual = estilo;
    txtId->setText(QStringLiteral("%1").arg(estilo.id));
    txtNome->setText(estilo.nome);
    txtHaste->setText(textoReal(estilo.haste));
    txtEspessura->setText(textoReal(estilo.espLinha));
    txtTamFonte->setText(textoReal(estilo.tamFonte));
    txtCasas->setText(QString::number(estilo.casas));
    txtSufixo->setText(estilo.sufixo);
    ckbLinque->setChecked(estilo.lincar);
    // The angle box is not stored in the style but derived from it: a suffix with the degree sign
    // plus a linked number ticks it, while "mm" leaves it clear whatever lincar says.
    chkAngulo->setChecked(estilo.sufixo.contains(GRAU) && estilo.lincar);
    lstCores->clear();
    // Colours are stored as signed 32-bit ARGB; the cast restores the bit pattern QColor expects.
    // Opaque red, 0xFFFF0000, is held as -65536.
    for (qint32 argb : estilo.cores)
        adicionarCor(QColor::fromRgba(quint32(argb)));
}

void CfrmMedida::adicionarCor(const QColor& cor)
{
    // Passing the list as parent appends the item, so the order of the calls is the order of the
    // colours. The item has no text, hence the fixed size below.
    auto* item = new QListWidgetItem(lstCores);
    item->setBackground(cor);
    item->setSizeHint(QSize(24, 24));
}

void CfrmMedida::salvar()
{
    CMedidaProp& m = m_atual;
    m.id = lerInteiro(txtId->text());
    m.nome = txtNome->text();
    m.haste = lerReal(txtHaste->text());
    m.espLinha = lerReal(txtEspessura->text());
    m.tamFonte = lerReal(txtTamFonte->text());
    m.casas = lerInteiro(txtCasas->text());
    m.sufixo = txtSufixo->text();
    m.lincar = ckbLinque->isChecked();
    // AddCor and DelCor change nothing but the swatches, so the colours are rebuilt from their
    // backgrounds, in list order and with the alpha channel.
    m.cores.clear();
    for (int i = 0; i < lstCores->count(); ++i)
        m.cores.append(qint32(lstCores->item(i)->background().color().rgba()));
    const QString nome = QStringLiteral("%1.mdp").arg(m.id);
    if (!m_lista->salvarArquivo(nome, m)) {
        avisarGravacao(false, windowTitle(), m_lista->caminho(nome, true), false);
        return;
    }
    // The form is filled again from the reloaded catalogue; this copy stands in when the id is not
    // found there.
    const CMedidaProp salvo = m;
    recarregar();
    const CMedidaProp* lido = buscarPorId(m_lista, salvo.id);
    mostrarRegistro(lido ? *lido : salvo);
}

void CfrmMedida::recarregar()
{
    CMedidaPropPST* anterior = m_lista;
    // The view moves to the new model before the old one is deleted, so it is not left on a freed
    // model.
    m_lista = new CMedidaPropPST(this);
    mostrarModelo(m_lista);
    delete anterior;   // the style shown is a copy
}

void CfrmMedida::Buscar()
{
    m_lista->buscar(txtBusca->text());
    mostrarModelo(m_lista);
}

void CfrmMedida::AddCor()
{
    // A cancelled dialog adds nothing.
    const QColor cor = Perguntador::atual()->cor(this, Qt::white, QString());
    if (cor.isValid())
        adicionarCor(cor);
}

void CfrmMedida::DelCor()
{
    // Deleting a QListWidgetItem also takes it out of its list. With no current item the pointer
    // is null and nothing happens.
    delete lstCores->currentItem();
}

void CfrmMedida::seleciona(QModelIndex index)
{
    if (!index.isValid())
        return;
    if (const CMedidaProp* m = buscarPorId(m_lista, idDaLinha(index.row()))) {
        mostrarRegistro(*m);
        tabWidget->setCurrentWidget(tabCadastro);
    }
}

void CfrmMedida::excluirRegistro()
{
    const int linha = linhaModeloAtual();
    if (linha < 0 || linha >= m_lista->registros.size())
        return;
    if (!apagarArquivo(m_lista->caminho(QStringLiteral("%1.mdp").arg(m_lista->registros.at(linha)->id), true)))
        return;
    // The deleted style's record goes away with the old model. The form then moves to the last
    // remaining style, or to a new one if the catalogue is empty.
    recarregar();
    if (m_lista->registros.isEmpty())
        novo();
    else
        mostrarRegistro(*m_lista->registros.last());
}

void CfrmMedida::chkAnguloClick()
{
    if (chkAngulo->isChecked()) {
        txtSufixo->setText(GRAU);
        ckbLinque->setChecked(true);
    } else {
        // Unticking replaces the suffix, even one typed by hand, but leaves ckbLinque as it is.
        txtSufixo->setText(QStringLiteral("mm"));
    }
}

CfrmSelMedida::CfrmSelMedida(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmSelMedida"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(10, 10, 10, 10);
    lwMedida = new QListWidget(central);
    lwMedida->setObjectName(QStringLiteral("lwMedida"));
    coluna->addWidget(lwMedida);
    setCentralWidget(central);
    resize(170, 200);
    connect(lwMedida, SIGNAL(itemClicked(QListWidgetItem*)), this, SLOT(seleciona(QListWidgetItem*)));
    carregaMedidas();
    setWindowTitle(textoIdioma(QStringLiteral("Selecionar"), QStringLiteral("Select")));
}

CfrmSelMedida::~CfrmSelMedida() = default;

void CfrmSelMedida::carregaMedidas()
{
    // Null on the first call, where the delete does nothing. The items keep ids rather than
    // pointers, so none of them refers to the old model.
    delete m_modelo;   // the current style of a study is a copy
    m_modelo = new CMedidaPropPST(this);
    lwMedida->clear();
    for (const CMedidaProp* m : m_modelo->registros) {
        auto* item = new QListWidgetItem(m->nome, lwMedida);
        item->setData(Qt::UserRole, m->id);
    }
    auto* adicionar = new QListWidgetItem(textoIdioma(QStringLiteral("+Adicionar"), QStringLiteral("+Add")), lwMedida);
    // -1 marks the entry that opens the registry, which works as long as no style has that id.
    adicionar->setData(Qt::UserRole, -1);
}

void CfrmSelMedida::seleciona(QListWidgetItem* item)
{
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    if (id == -1) {
        // The registry gets the chooser's parent, not the chooser itself, which closes right
        // after.
        abrirJanelaRegistrada(QStringLiteral("frmMedida"), parentWidget());
        close();
        return;
    }
    CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c) {
        Perguntador::atual()->aviso(this, windowTitle(),
                                    textoIdioma(QStringLiteral("Abra um exame para escolher o estilo das medidas."),
                                                QStringLiteral("Open a study to choose the measurement style.")));
        return;
    }
    // An id that is not in the model leaves the study's style alone; the chooser still closes.
    if (const CMedidaProp* m = buscarPorId(m_modelo, id)) {
        // The study keeps its own copy: the chooser's model is refilled on every opening.
        delete c->medidaAtual;
        c->medidaAtual = new CMedidaProp(*m);
        // The next measurement takes the style's first colour.
        if (c->conjuntoCortes && c->conjuntoCortes->medidas)
            c->conjuntoCortes->medidas->indiceEstilo = 0;
    }
    close();
}
