/*
 * Lets the user choose a point for each perna of one element's curve and saves the choices as a
 * template file. The element index has to be set before setControlador, which makes one empty
 * choice per perna and shows the first. avancar and voltar store the current choice, then move in
 * a circle through irPara, which also moves the exam's evaluation point and redraws the cuts.
 * salvar stores the last choice and hands the list to the exam controller.
 */
#include "CfrmSalvarTemplate.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CItemTemplate.h"
#include "CJanelaCadastro.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CPontosPST.h"
#include "CTemplate.h"
#include "Perguntador.h"
#include "views/CConjuntoCortes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CfrmSalvarTemplate::CfrmSalvarTemplate(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSalvarTemplate"));
    setWindowTitle(textoIdioma(QStringLiteral("Salvar Template"), QStringLiteral("Save Template")));
    auto* coluna = new QVBoxLayout(this);
    lblPerna = new QLabel(this);
    lblPerna->setObjectName(QStringLiteral("lblPerna"));
    coluna->addWidget(lblPerna);
    cmbPonto = new QComboBox(this);
    cmbPonto->setObjectName(QStringLiteral("cmbPonto"));
    coluna->addWidget(cmbPonto);
    auto* linha = new QHBoxLayout;
    btnVoltar = new QPushButton(QStringLiteral("<-"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnAvancar = new QPushButton(QStringLiteral("->"), this);
    btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
    btnSalvar = new QPushButton(textoIdioma(QStringLiteral("Fechar e Salvar"), QStringLiteral("Save and Close")), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    linha->addWidget(btnVoltar);
    linha->addWidget(btnAvancar);
    linha->addStretch(1);
    linha->addWidget(btnSalvar);
    coluna->addLayout(linha);
    connect(btnAvancar, SIGNAL(pressed()), this, SLOT(avancar()));
    connect(btnVoltar, SIGNAL(pressed()), this, SLOT(voltar()));
    connect(btnSalvar, SIGNAL(pressed()), this, SLOT(salvar()));
    // Until setControlador fills m_escolhas the list is empty, and the two arrow buttons do
    // nothing.
    m_perna = 1;
    lblPerna->setText(QStringLiteral("# Perna: %0").arg(m_perna));
    carregaPontos();
    resize(300, 120);
}

CfrmSalvarTemplate::~CfrmSalvarTemplate() = default;

// Counts the items of the element's curve and gives 0 when the controller, the list, the element
// or its curve is absent or the index is out of range. irPara relies on this check before it
// follows the same pointers.
int CfrmSalvarTemplate::pernasElemento(CControleExame* c, int indice)
{
    if (!c || !c->listaAtores || indice < 0 || indice >= c->listaAtores->size())
        return 0;
    const CAtor* e = c->listaAtores->at(indice);
    return e && e->curva && e->curva->itens ? e->curva->itens->size() : 0;
}

void CfrmSalvarTemplate::carregaPontos()
{
    cmbPonto->clear();
    CPontosPST pontos;   // every point, ordinary and calculated
    for (const CPontos* p : pontos.registros)
        cmbPonto->addItem(CJanelaCadastro::textoRegistro(p->nome), p->id);
    qDeleteAll(pontos.registros);   // read here, handed to no one
    pontos.registros.clear();
    // Sorted by name with each id moving along in its row; dadoAtual later reads that id as the
    // choice.
    cmbPonto->model()->sort(0);
    cmbPonto->setCurrentIndex(cmbPonto->count() > 0 ? 0 : -1);
}

// Starts over with 0, meaning no choice yet, for each perna. It goes straight to irPara because
// there is no earlier choice to store.
void CfrmSalvarTemplate::setControlador()
{
    m_escolhas.clear();
    const int pernas = pernasElemento(CParametros::getInstancia()->controleExame, indiceElemento);
    for (int i = 0; i < pernas; ++i)
        m_escolhas.append(0);
    irPara(1);
}

// Pernas count from 1 and the list from 0, so perna 3 is kept at index 2. The point shown is
// stored even if the user did not touch the combo; the range check also covers an empty list.
void CfrmSalvarTemplate::guardarEscolha()
{
    if (m_perna >= 1 && m_perna <= m_escolhas.size())
        m_escolhas[m_perna - 1] = CJanelaCadastro::dadoAtual(cmbPonto);
}

void CfrmSalvarTemplate::irPara(int perna)
{
    m_perna = perna;
    lblPerna->setText(QStringLiteral("# Perna: %0").arg(perna));
    CControleExame* c = CParametros::getInstancia()->controleExame;
    // The label is already updated at this point; without a valid perna the evaluation point stays
    // where it was.
    if (!c || perna < 1 || perna > pernasElemento(c, indiceElemento))
        return;
    const CItemTemplate* p = c->listaAtores->at(indiceElemento)->curva->itens->at(perna - 1);
    // Allocated on first use and then overwritten in place. The redraw comes after the three
    // coordinates are set, so the cuts are drawn with the new position.
    if (!c->pontoAvaliacao)
        c->pontoAvaliacao = new double[3];
    c->pontoAvaliacao[0] = p->x;
    c->pontoAvaliacao[1] = p->y;
    c->pontoAvaliacao[2] = p->z;
    if (c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
}

void CfrmSalvarTemplate::avancar()
{
    if (m_escolhas.isEmpty())
        return;
    guardarEscolha();
    // Wraps around: with 4 pernas, 2 leads to 3 and 4 leads back to 1.
    const int proxima = m_perna >= m_escolhas.size() ? 1 : m_perna + 1;
    // A perna not visited yet holds 0, so the combo keeps the point of the previous one as its
    // starting value.
    if (m_escolhas.at(proxima - 1) != 0)
        CJanelaCadastro::selecionarPorDado(cmbPonto, m_escolhas.at(proxima - 1));
    irPara(proxima);
}

void CfrmSalvarTemplate::voltar()
{
    if (m_escolhas.isEmpty())
        return;
    guardarEscolha();
    // Wraps the other way: with 4 pernas, 1 leads to 4.
    const int anterior = m_perna <= 1 ? m_escolhas.size() : m_perna - 1;
    if (m_escolhas.at(anterior - 1) != 0)
        CJanelaCadastro::selecionarPorDado(cmbPonto, m_escolhas.at(anterior - 1));
    irPara(anterior);
}

void CfrmSalvarTemplate::salvar()
{
    // The current perna's choice is otherwise stored only on moving away from it, so without this
    // call the last one would be lost.
    guardarEscolha();
    CParametros* p = CParametros::getInstancia();
    const QString arquivo = Perguntador::atual()->arquivoSalvar(this, tr("Salvar template"),
                                                              p->caminhoDados(QStringLiteral("templates")),
                                                              tr("Templates (*.tpt)"));
    // An empty name means the file dialog was cancelled, and the window then closes without
    // writing. After a failed write it stays open with the choices kept, so the user can try
    // another file.
    if (!arquivo.isEmpty() && p->controleExame
        && !p->controleExame->salvarTemplate(indiceElemento, arquivo, m_escolhas)) {
        Perguntador::atual()->aviso(this, windowTitle(),
                                    textoIdioma(QStringLiteral("Não foi possível gravar o template \"%1\"."),
                                                QStringLiteral("The template \"%1\" could not be written."))
                                        .arg(arquivo));
        return;
    }
    close();
}
