/*
 * Edits the population group records, one ".rca" file per id, through the list model m_lista and
 * the form's own copy m_atual. Picking a row or starting a new record fills that copy. Saving
 * writes it, then reloads the catalogue, so the form ends on the list's first record, not on the
 * one just saved.
 */
#include "CFrmRaca.h"

#include "CRacaPST.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {
// Counted in bytes of UTF-8, where "ç" takes two, not in letters.
constexpr int TAM_NOME = 52;
}

CFrmRaca::CFrmRaca(QWidget* pai)
    : CJanelaCadastro(pai, QStringLiteral("frmRaca"), textoIdioma(QString::fromUtf8(u8"Raça"), QStringLiteral("Population Group")), ComId)
{
    txtNome = linhaTexto(QStringLiteral("txtNome"), textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")));
    m_lista = new CRacaPST(this);
    mostrarModelo(m_lista);
    mostrarRegistro(m_lista->registros.isEmpty() ? CRaca() : *m_lista->registros.first());
    resize(400, 260);
}

CFrmRaca::~CFrmRaca() = default;

void CFrmRaca::mostrarRegistro(const CRaca& raca)
{
    m_atual = raca;
    // Id 0 marks a new record: the field proposes the next id while m_atual keeps 0 until salvar()
    // reads the field back.
    txtId->setText(QString::number(raca.id != 0 ? raca.id : m_lista->proximoId()));
    txtNome->setText(textoRegistro(raca.nome));
}

void CFrmRaca::recarregar()
{
    m_lista->carregar(m_lista->pastaCatalogo());
    mostrarModelo(m_lista);
    mostrarRegistro(m_lista->registros.isEmpty() ? CRaca() : *m_lista->registros.first());
}

void CFrmRaca::novo() { mostrarRegistro(CRaca()); }

void CFrmRaca::seleciona(QModelIndex index)
{
    // The index belongs to the sorted table, so its row must be mapped before it can address
    // registros.
    const int linha = linhaModelo(index.row());
    if (linha < 0 || linha >= m_lista->registros.size())
        return;
    mostrarRegistro(*m_lista->registros.at(linha));
    tabWidget->setCurrentWidget(tabCadastro);
}

void CFrmRaca::salvar()
{
    m_atual.id = lerInteiro(txtId->text());
    m_atual.nome = textoCampo(txtNome->text(), TAM_NOME);
    const QString nome = QStringLiteral("%1.rca").arg(m_atual.id);
    if (!m_lista->salvarArquivo(nome, m_atual)) {
        avisarGravacao(false, windowTitle(), m_lista->caminho(nome, true), true);
        return;
    }
    recarregar();
    avisarGravacao(true, textoIdioma(QStringLiteral("Protocolo REZ"), QStringLiteral("REZ Protocol")), QString(), true);
}

void CFrmRaca::excluirRegistro()
{
    const int linha = linhaModeloAtual();
    if (linha < 0 || linha >= m_lista->registros.size())
        return;
    // A file already gone counts as deleted, so the list is still refreshed.
    if (apagarArquivo(m_lista->caminho(QStringLiteral("%1.rca").arg(m_lista->registros.at(linha)->id), true)))
        recarregar();
}
