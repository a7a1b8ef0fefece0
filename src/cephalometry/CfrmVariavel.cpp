/*
 * Fills, saves and deletes report variables through a form with a name and a type field beside a
 * list of records. The list object reads the folder and holds the records, and m_atual keeps a
 * copy of the one on the form. Saving and deleting both turn the name into a file path first and
 * stop with a message when that path comes back empty. After a success the list is read again and
 * the form goes to its first record, or to an empty one when none is left.
 */
#include "CfrmVariavel.h"

#include "CParametros.h"
#include "CVariavelPST.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace {
constexpr int TAM_NOME = 100;
}

CfrmVariavel::CfrmVariavel(QWidget* pai)
    : CJanelaCadastro(pai, QStringLiteral("frmVariavel"), QStringLiteral("Form"), SemOpcao)
{
    txtNome = linhaTexto(QStringLiteral("txtNome"), textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")));
    txtTipo = linhaTexto(QStringLiteral("txtTipo"), textoIdioma(QStringLiteral("Tipo :"), QStringLiteral("Type :")));
    m_lista = new CVariavelPST(this);
    mostrarModelo(m_lista);
    mostrarRegistro(m_lista->registros.isEmpty() ? CVariavel() : *m_lista->registros.first());
    resize(400, 260);
}

CfrmVariavel::~CfrmVariavel() = default;

void CfrmVariavel::mostrarRegistro(const CVariavel& variavel)
{
    // The whole record is copied, not just the two fields shown, so salvar() changes name and type
    // and writes back any other data it holds.
    m_atual = variavel;
    txtNome->setText(textoRegistro(variavel.nome));
    txtTipo->setText(QString::number(variavel.tipo));
}

void CfrmVariavel::recarregar()
{
    m_lista->carregar(m_lista->pastaCatalogo());
    mostrarModelo(m_lista);
    mostrarRegistro(m_lista->registros.isEmpty() ? CVariavel() : *m_lista->registros.first());
}

void CfrmVariavel::novo() { mostrarRegistro(CVariavel()); }

void CfrmVariavel::seleciona(QModelIndex index)
{
    const int linha = linhaModelo(index.row());
    // A row that maps to no record leaves the form and the current tab as they are.
    if (linha < 0 || linha >= m_lista->registros.size())
        return;
    mostrarRegistro(*m_lista->registros.at(linha));
    tabWidget->setCurrentWidget(tabCadastro);
}

void CfrmVariavel::salvar()
{
    m_atual.nome = textoCampo(txtNome->text(), TAM_NOME);
    m_atual.tipo = lerInteiro(txtTipo->text());
    // The key is taken from the name as stored, after textoCampo() has applied the limit, so file
    // name and record agree even if the typed text was altered there.
    const QString chave = textoRegistro(m_atual.nome);
    const QString arquivo = arquivoRegistro(QStringLiteral("Variavel/"), chave, QStringLiteral(".var"));
    if (arquivo.isEmpty()) {
        avisar(textoIdioma(QStringLiteral("O nome \"%1\" não pode ser nome de arquivo: a variável não foi gravada."),
                           QStringLiteral("The name \"%1\" cannot be a file name: the variable was not saved."))
                   .arg(chave));
        return;
    }
    if (!m_lista->salvarArquivo(QStringLiteral("%1.var").arg(chave), m_atual)) {
        avisarGravacao(false, windowTitle(), arquivo, true);
        return;
    }
    recarregar();
    avisarGravacao(true, CParametros::getInstancia()->nomeArquivos, QString(), true);
}

void CfrmVariavel::excluirRegistro()
{
    const int linha = linhaModeloAtual();
    if (linha < 0 || linha >= m_lista->registros.size())
        return;
    const QString chave = textoRegistro(m_lista->registros.at(linha)->nome);
    const QString arquivo = arquivoRegistro(QStringLiteral("Variavel/"), chave, QStringLiteral(".var"));
    if (arquivo.isEmpty()) {
        avisar(textoIdioma(QStringLiteral("O nome \"%1\" sairia da pasta das variáveis: nada foi excluído."),
                           QStringLiteral("The name \"%1\" would leave the variables' folder: nothing was deleted."))
                   .arg(chave));
        return;
    }
    // When the deletion does not report success, list and form stay as they were.
    if (apagarArquivo(arquivo))
        recarregar();
}
