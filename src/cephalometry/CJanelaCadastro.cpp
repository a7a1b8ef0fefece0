/*
 * Builds the common two-tab window and supplies the helpers its subclasses use to lay out fields,
 * convert texts and numbers, and report on files. The constructor makes the grid, the buttons and
 * the table; a subclass then appends its field rows and hands its catalogue model to
 * mostrarModelo. The table reads that model through a proxy, so a row taken from the table has to
 * pass through linhaModelo before it indexes the model's records. Button and table signals end in
 * virtual slots that the subclass fills in.
 */
#include "CJanelaCadastro.h"
#include "CGravadorRegistro.h"

#include "CRelatoriosPST.h"

#include "CRelatorios.h"

#include "CFatores.h"

#include "CFases.h"
#include "CParametros.h"
#include "IEventListener.h"
#include "Perguntador.h"

#include <QComboBox>
#include <QDir>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QTableView>
#include <QTextCodec>
#include <QVBoxLayout>

QVariant CProxyCatalogo::data(const QModelIndex& indice, int papel) const
{
    // The model turned each stored byte into one Latin-1 character, so toLatin1 gives the bytes
    // back and textoRegistro can read them as UTF-8. A stored "ç" (C3 A7) arrives as the two
    // characters "Ã§" and leaves as "ç". Other roles and values that are not strings pass
    // unchanged.
    const QVariant v = QSortFilterProxyModel::data(indice, papel);
    if (textosUtf8 && papel == Qt::DisplayRole && v.type() == QVariant::String)
        return CJanelaCadastro::textoRegistro(v.toString().toLatin1());
    return v;
}

bool CProxyCatalogo::lessThan(const QModelIndex& a, const QModelIndex& b) const
{
    // Ids and kind numbers sort as numbers, names as text.
    const QVariant va = sourceModel()->data(a), vb = sourceModel()->data(b);
    bool na = false, nb = false;
    const double da = va.toString().toDouble(&na), db = vb.toString().toDouble(&nb);
    // With both cells numeric, 9 comes before 10; compared as text, "10" would come first. One
    // cell that is not a number sends the pair to the text comparison.
    if (na && nb)
        return da < db;
    return QString::localeAwareCompare(va.toString(), vb.toString()) < 0;
}

double CJanelaCadastro::lerReal(const QString& texto)
{
    // "1,5" becomes "1.5" and gives 1.5. A thousands point is not understood: "1.234,5" turns into
    // "1.234.5", which is no number, and gives 0.
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

int CJanelaCadastro::lerInteiro(const QString& texto)
{
    // Only the start of the text counts: "12abc" gives 12 and " -7,5" gives -7. Digits that do not
    // fit an int, such as "99999999999", match here but fail in toInt and give 0.
    static const QRegularExpression inicio(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = inicio.match(texto);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const int v = m.captured(1).toInt(&ok);
    return ok ? v : 0;
}

// Six significant digits, not six decimals: 1234567 is shown as "1.23457e+06" and 0.1234567 as
// "0.123457". A value read back from a field therefore carries only those digits.
QString CJanelaCadastro::textoReal(double valor) { return QString::number(valor, 'g', 6); }

QByteArray CJanelaCadastro::textoCampo(const QString& texto, int tamanhoCampo)
{
    // The text is encoded before the cut because the limit is in bytes; a limit in characters
    // would let accented text overrun the field.
    return CFases::cortar(texto.toUtf8(), tamanhoCampo, true);
}

QString CJanelaCadastro::textoRegistro(const QByteArray& bytes)
{
    // The state makes the decoder count invalid sequences. In a Latin-1 "Raça" the byte E7 is
    // followed by a plain "a", which UTF-8 does not allow, so the count is not 0 and the bytes are
    // read as Latin-1 instead.
    QTextCodec::ConverterState estado;
    const QString t = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &estado);
    return estado.invalidChars == 0 ? t : QString::fromLatin1(bytes);
}

QString CJanelaCadastro::nomeFator(const CFatores& fator)
{
    // If the displayed name equals nomeTexto(), it is the stored one and is decoded again from its
    // bytes. Any other displayed name is returned as it is.
    const QString exibido = fator.nomeExibido();
    return exibido == fator.nomeTexto() ? textoRegistro(fator.nome) : exibido;
}

QString CJanelaCadastro::nomeRelatorio(const CRelatorios& relatorio)
{
    const QString exibido = CRelatoriosPST::nomeExibido(relatorio);
    // Id -1 is the placeholder entry, whose displayed name must stay as given. For the others, the
    // comparison tells whether the stored name is on show, and only then are its bytes decoded.
    if (relatorio.id != -1 && exibido == QString::fromLatin1(relatorio.nome).trimmed())
        return textoRegistro(relatorio.nome);
    return exibido;
}

QString CJanelaCadastro::textoNaoGravado(const QString& arquivo)
{
    return textoIdioma(QStringLiteral("Não foi possível gravar o registro em \"%1\"."),
                       QStringLiteral("The record could not be written to \"%1\"."))
        .arg(QDir::toNativeSeparators(arquivo));
}

QString CJanelaCadastro::estiloCor(const QColor& cor)
{
    return QStringLiteral("background-color: rgb(%1, %2, %3)").arg(cor.red()).arg(cor.green()).arg(cor.blue());
}

QPushButton* CJanelaCadastro::botaoNaLinha(QBoxLayout* linha, QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    linha->addWidget(b);
    return b;
}

void CJanelaCadastro::selecionarPorDado(QComboBox* caixa, int id)
{
    // findData gives -1 for an unknown id, which clears the selection; dadoAtual then reports 0,
    // the same value as the empty entry of preencherEscolhas.
    caixa->setCurrentIndex(caixa->findData(id));
}

int CJanelaCadastro::dadoAtual(const QComboBox* caixa)
{
    return caixa->currentIndex() < 0 ? 0 : caixa->currentData().toInt();
}

CJanelaCadastro::CJanelaCadastro(QWidget* pai, const QString& nomeObjeto, const QString& titulo, int opcoes)
    : QMainWindow(pai)
{
    setObjectName(nomeObjeto);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Window);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* principal = new QVBoxLayout(central);
    tabWidget = new QTabWidget(central);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    principal->addWidget(tabWidget);
    setCentralWidget(central);

    // Created without a parent: addTab below hands the page to the tab widget, which then owns it.
    tabCadastro = new QWidget;
    tabCadastro->setObjectName(QStringLiteral("tabCadastro"));
    auto* colunaCadastro = new QVBoxLayout(tabCadastro);
    grade = new QGridLayout;
    colunaCadastro->addLayout(grade);
    colunaCadastro->addStretch(1);
    auto* botoes = linhaBotoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto botao = [&](const char* nome, const QString& texto) {
        return botaoNaLinha(botoes, tabCadastro, nome, texto);
    };
    btnNovo = botao("btnNovo", textoIdioma(QStringLiteral("Novo"), QStringLiteral("New")));
    btnSalvar = botao("btnSalvar", textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
    btnCancelar = botao("btnCancelar", textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    colunaCadastro->addLayout(botoes);
    tabWidget->addTab(tabCadastro, textoIdioma(QStringLiteral("Cadastro"), QStringLiteral("Form")));

    tab_2 = new QWidget;
    tab_2->setObjectName(QStringLiteral("tab_2"));
    auto* colunaLista = new QVBoxLayout(tab_2);
    if (opcoes & ComBusca) {
        auto* linha = new QHBoxLayout;
        auto* r = new QLabel(textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")), tab_2);
        r->setObjectName(QStringLiteral("lblBusca"));
        linha->addWidget(r);
        txtBusca = new QLineEdit(tab_2);
        txtBusca->setObjectName(QStringLiteral("txtBusca"));
        linha->addWidget(txtBusca, 1);
        btnBusca = new QPushButton(textoIdioma(QStringLiteral("Buscar"), QStringLiteral("Search")), tab_2);
        btnBusca->setObjectName(QStringLiteral("btnBusca"));
        linha->addWidget(btnBusca);
        colunaLista->addLayout(linha);
    }
    tableView = new QTableView(tab_2);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this policy the table would not emit customContextMenuRequested, and the delete menu
    // connected below would never open.
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    colunaLista->addWidget(tableView);
    tabWidget->addTab(tab_2, textoIdioma(QStringLiteral("Lista"), QStringLiteral("List")));
    tabWidget->setCurrentIndex(0);

    proxy = new CProxyCatalogo(this);
    tableView->setModel(proxy);

    // Made here, before the subclass constructor adds its own rows, so that the id stands first in
    // the grid. The field is disabled: the user sees the id but cannot type one.
    if (opcoes & ComId) {
        txtId = linhaTexto(QStringLiteral("txtId"), QStringLiteral("ID :"));
        txtId->setEnabled(false);
    }

    // The slots are virtual, so these connections reach the subclass's versions although the
    // subclass is not yet constructed. With string-based connections a misspelt or renamed slot
    // shows up only as a warning at run time. The buttons act on pressed, before the mouse button
    // is released.
    connect(btnSalvar, SIGNAL(pressed()), this, SLOT(salvar()));
    connect(btnCancelar, SIGNAL(pressed()), this, SLOT(cancelar()));
    connect(btnNovo, SIGNAL(pressed()), this, SLOT(novo()));
    // btnBusca and txtBusca exist only with ComBusca; both stay null in the other windows.
    if (btnBusca) {
        connect(btnBusca, SIGNAL(pressed()), this, SLOT(Buscar()));
        connect(txtBusca, SIGNAL(returnPressed()), this, SLOT(Buscar()));
    }
    // The index delivered is one of the proxy, so seleciona must map its row with linhaModelo.
    connect(tableView, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(seleciona(QModelIndex)));
    connect(tableView, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(contextMenuEvent(QPoint)));
    (void)(opcoes & ComCor);   // the windows with a colour place their button with linhaCor()
}

QLabel* CJanelaCadastro::rotulo(const QString& nome, const QString& texto)
{
    auto* r = new QLabel(texto, tabCadastro);
    r->setObjectName(nome);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

QLineEdit* CJanelaCadastro::linhaTexto(const QString& nome, const QString& textoRotulo, QGridLayout* onde)
{
    QGridLayout* g = onde ? onde : grade;
    // Read once, before anything is added: placing the label already raises rowCount, and a second
    // reading would put the field one row lower.
    const int linha = g->rowCount();
    auto* campo = new QLineEdit(tabCadastro);
    campo->setObjectName(nome);
    // The label's object name swaps the three-letter prefix: "txtNome" gives "lblNome". Names
    // passed in need a prefix of exactly that length.
    g->addWidget(rotulo(QStringLiteral("lbl") + nome.mid(3), textoRotulo), linha, 0);
    g->addWidget(campo, linha, 1);
    return campo;
}

QComboBox* CJanelaCadastro::linhaEscolha(const QString& nome, const QString& textoRotulo, QGridLayout* onde)
{
    QGridLayout* g = onde ? onde : grade;
    const int linha = g->rowCount();
    auto* caixa = new QComboBox(tabCadastro);
    caixa->setObjectName(nome);
    g->addWidget(rotulo(QStringLiteral("lbl") + nome.mid(3), textoRotulo), linha, 0);
    g->addWidget(caixa, linha, 1);
    return caixa;
}

QTextEdit* CJanelaCadastro::linhaTextoLongo(const QString& nome, const QString& textoRotulo)
{
    const int linha = grade->rowCount();
    auto* campo = new QTextEdit(tabCadastro);
    campo->setObjectName(nome);
    // Pasted text loses its formatting, so the field holds plain text only.
    campo->setAcceptRichText(false);
    campo->setMaximumHeight(70);
    grade->addWidget(rotulo(QStringLiteral("lbl") + nome.mid(3), textoRotulo), linha, 0);
    grade->addWidget(campo, linha, 1);
    return campo;
}

void CJanelaCadastro::linhaCor()
{
    const int linha = grade->rowCount();
    btnCor = new QPushButton(tabCadastro);
    btnCor->setObjectName(QStringLiteral("btnCor"));
    btnCor->setFixedWidth(60);
    grade->addWidget(rotulo(QStringLiteral("lblCor"), textoIdioma(QStringLiteral("Cor :"), QStringLiteral("Colour :"))), linha, 0);
    grade->addWidget(btnCor, linha, 1, Qt::AlignLeft);
    connect(btnCor, SIGNAL(pressed()), this, SLOT(AlteraCor()));
    // Sets the button and m_cor together, so corAtual() matches what is shown from the start.
    pintarCor(Qt::black);
}

void CJanelaCadastro::mostrarModelo(QAbstractItemModel* modelo)
{
    // The catalogue models refill their lists in place without telling their views: the
    // proxy is reset onto the model so that the table reads it afresh.
    proxy->setSourceModel(nullptr);
    proxy->setSourceModel(modelo);
    // Widths are measured last, when the rows are back; while the proxy has no source there are no
    // columns to measure.
    tableView->resizeColumnsToContents();
}

int CJanelaCadastro::linhaModelo(int linhaTabela) const
{
    if (linhaTabela < 0 || linhaTabela >= proxy->rowCount())
        return -1;
    // With the table sorted so that model row 4 stands on top, table row 0 gives 4. Using the
    // table row directly would open or delete another record.
    return proxy->mapToSource(proxy->index(linhaTabela, 0)).row();
}

int CJanelaCadastro::linhaModeloAtual() const
{
    const QModelIndex atual = tableView->currentIndex();
    return atual.isValid() ? linhaModelo(atual.row()) : -1;
}

int CJanelaCadastro::idDaLinha(int linhaTabela) const
{
    // Reads the id from the cell as shown, so no mapping is needed. A row outside the table has no
    // data and gives 0.
    return lerInteiro(proxy->index(linhaTabela, 0).data().toString());
}

void CJanelaCadastro::pintarCor(const QColor& cor)
{
    // Stored before the button is checked, so corAtual() follows even in a window that has no
    // colour button.
    m_cor = cor;
    if (!btnCor)
        return;
    btnCor->setStyleSheet(estiloCor(cor));
    btnCor->setAutoFillBackground(true);
}

void CJanelaCadastro::AlteraCor()
{
    // A cancelled dialog keeps the colour shown (the dialog returns no colour then).
    const QColor escolhida = Perguntador::atual()->cor(this, Qt::white, QString());
    if (escolhida.isValid())
        pintarCor(escolhida);
}

void CJanelaCadastro::cancelar() { close(); }

void CJanelaCadastro::contextMenuEvent(QPoint)
{
    // The point received is ignored and the menu opens at the mouse pointer. exec() waits for the
    // choice, so the menu can live on the stack, and excluirRegistro runs before it returns.
    QMenu menu(this);
    QAction* excluir = menu.addAction(textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    excluir->setObjectName(QStringLiteral("actionExcluir"));
    connect(excluir, SIGNAL(triggered()), this, SLOT(excluirRegistro()));
    menu.exec(QCursor::pos());
}

bool CJanelaCadastro::avisarGravacao(bool gravou, const QString& titulo, const QString& arquivo, bool caixa)
{
    if (!gravou) {
        // The system's cause (a full disk) after the file's name.
        avisar(textoNaoGravado(arquivo) + CGravadorRegistro::fraseUltimaFalha());
        return false;
    }
    const QString texto = textoIdioma(QStringLiteral("Registro salvo com sucesso!"), QStringLiteral("Record saved!"));
    // Without a main window there is no tray to notify, so the notice falls back to a message box.
    IEventListener* principal = CParametros::getInstancia()->janelaPrincipal;
    if (caixa || !principal)
        Perguntador::atual()->informacao(this, titulo, texto);
    else
        principal->mensagemTrayIcon(titulo, texto, QStringLiteral("ltr.registroSalvo"));
    return true;
}

void CJanelaCadastro::avisar(const QString& texto)
{
    Perguntador::atual()->aviso(this, windowTitle(), texto);
}

QString CJanelaCadastro::arquivoRegistro(const QString& pasta, const QString& chave, const QString& extensao)
{
    static const QRegularExpression proibido(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    // An empty result means the key was refused, and callers must test for it before using the
    // path. The test for ".." looks anywhere in the key, so "a..b" is refused as well as "../a".
    if (chave.trimmed().isEmpty() || chave.contains(QLatin1String("..")) || chave.contains(proibido))
        return QString();
    return CParametros::getInstancia()->caminhoDados(pasta, chave + extensao);
}

bool CJanelaCadastro::apagarArquivo(const QString& caminho)
{
    QFile f(caminho);
    // A missing file counts as success, since the record is gone either way and the caller can go
    // on to reload its list.
    if (!f.exists() || f.remove())
        return true;
    // Both texts go in through a single arg call, so a "%2" inside the path is not mistaken for
    // the place of the error text.
    avisar(textoIdioma(QStringLiteral("Não foi possível excluir \"%1\": %2"),
                       QStringLiteral("\"%1\" could not be deleted: %2"))
               .arg(QDir::toNativeSeparators(caminho), f.errorString()));
    return false;
}
