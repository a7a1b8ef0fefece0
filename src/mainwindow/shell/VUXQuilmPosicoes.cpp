// Positions of the plan and the finding of each: the "+" of a phase row (and the action and
// button "Adicionar posição") records the views' state as a new phase, the description
// dialog gives it its finding, and a click on a position brings the views back. Beside
// them, the region and description tables of the findings panel choose the slice views'
// drawing tool and the text new drawings carry, and the comment box keeps the current
// phase's annotation.
#include "VUXQuilm.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CDescricaoPST.h"
#include "CFases.h"
#include "CMedidaPropPST.h"
#include "CObliquoWidget.h"
#include "CParametros.h"
#include "CPosicao.h"
#include "CRegiaoPST.h"
#include "IPesquisaDescricao.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "persistence/Ferramenta.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <utility>

// ---- positions ----

void VUXQuilm::addPosicaoGUI()
{
    CControleExame* e = controleExame;
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    if (!e || !fases)
        return;
    // The "+" of a row records under that row's phase; the action and the button under the
    // dynamic report.
    QObject* s = sender();
    const int pai = s && s->objectName() == QLatin1String("btnAddPos") ? s->property("Fase").toInt() : 8999;
    if (CFases* f = buscarFase(*fases, pai))
        e->faseAtual = f;
    e->novaPosicao();
}

void VUXQuilm::ativaPosicaoGUI(CFases* fase)
{
    CControleExame* e = controleExame;
    if (!e || !fase || !fase->posicao)
        return;
    CPosicao* p = fase->posicao;
    const QString obliquo = QString::fromLatin1(p->obliquo.constData());
    if (p->modo == 1)
        ui->widObliquo->selecionarPorPosicao(obliquo);
    if (p->modo != 1 && isPanVisible()) {
        exibirCoronal();
        if (obliquo.isEmpty() && e->conjuntoCortes) {
            e->conjuntoCortes->indiceObliquoAtual = 0;
            e->conjuntoCortes->grupoVisivel = 0;
        }
    }
    // An evaluation phase is evaluated, not moved to.
    if (fase->tipoElemento == 1) {
        selecionaAvaliacao(fase->elemento);
        e->renderizar3d();
        return;
    }
    if (CParametros::getInstancia()->lerValor(QStringLiteral("Animacao")) == QLatin1String("S"))
        e->animarParaPosicao(p);
    e->aplicarFase(p);
    if (p->modo == 1)
        mostrarEspessurasPaineis();
    e->renderizar3d();
}

// ---- the finding of a new position ----

namespace {

// The dialog's own pickers, for when no search window is registered: a description of the
// catalogue (filtered by the line above it) and a region; a description picked puts its
// report text into the text field. Gives back what reads the choices.
std::function<std::pair<CDescricao, CRegiao>()> pickersDescricao(CBuildPST* build, QDialog* dialogo,
                                                                 QVBoxLayout* coluna, QTextEdit* texto)
{
    CDescricaoPST* descricoes = build->getDescricoes();
    CRegiaoPST* regioes = build->getRegioes();
    auto* filtro = new QLineEdit(dialogo);
    filtro->setObjectName(QStringLiteral("txtFiltroDescricao"));
    filtro->setPlaceholderText(textoIdioma(QStringLiteral("Pesquisar descrição"), QStringLiteral("Search description")));
    QTableWidget* tabelaDescricoes = descricoes->criarTabela(dialogo);
    tabelaDescricoes->setObjectName(QStringLiteral("grdDialogoDescricao"));
    tabelaDescricoes->setMinimumHeight(180);
    QTableWidget* tabelaRegioes = regioes->criarTabela(dialogo);
    tabelaRegioes->setObjectName(QStringLiteral("grdDialogoRegiao"));
    tabelaRegioes->setMinimumHeight(120);
    coluna->insertWidget(0, filtro);
    coluna->insertWidget(1, tabelaDescricoes);
    coluna->insertWidget(2, tabelaRegioes);
    QObject::connect(filtro, &QLineEdit::textChanged, dialogo,
            [descricoes, tabelaDescricoes](const QString& t) { descricoes->preencherTabela(tabelaDescricoes, t); });
    QObject::connect(tabelaDescricoes, &QTableWidget::pressed, dialogo, [descricoes, tabelaDescricoes, texto](const QModelIndex& i) {
        const QTableWidgetItem* nome = tabelaDescricoes->item(i.row(), 0);
        const CDescricao d = descricoes->buscar(nome ? nome->text() : QString());
        if (!d.texto.isEmpty())
            texto->append(d.texto);
    });
    auto primeiraEscolhida = [](QTableWidget* t) {
        const QList<QTableWidgetItem*> itens = t->selectedItems();
        const QTableWidgetItem* i = itens.isEmpty() ? nullptr : t->item(itens.first()->row(), 0);
        return i ? i->text() : QString();
    };
    return [=] {
        return std::make_pair(descricoes->buscar(primeiraEscolhida(tabelaDescricoes)),
                              regioes->buscar(primeiraEscolhida(tabelaRegioes)));
    };
}

}  // namespace

void VUXQuilm::getGUI(CFases* fase)
{
    if (!fase || !build)
        return;
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgDescricaoFase"));
    dialogo.setMinimumWidth(500);
    auto* coluna = new QVBoxLayout(&dialogo);

    // The finding: the description search window of the reports (a description of the
    // catalogue or a region, typed, dictated or picked); without it, simple pickers.
    IPesquisaDescricao* pesquisa = criarPesquisaDescricao(this, build);
    QPointer<QWidget> janelaPesquisa = pesquisa ? pesquisa->janelaPesquisa() : nullptr;
    std::function<std::pair<CDescricao, CRegiao>()> escolhas;
    if (pesquisa) {
        janelaPesquisa->setMinimumHeight(300);
        coluna->addWidget(janelaPesquisa);
    }

    coluna->addWidget(new QLabel(textoIdioma(QStringLiteral("Texto:"), QStringLiteral("Text:")), &dialogo));
    auto* texto = new QTextEdit(&dialogo);
    texto->setObjectName(QStringLiteral("txtDialogoFase"));
    texto->installEventFilter(this);
    if (pesquisa) {
        pesquisa->setDestino(texto);
        escolhas = [pesquisa] { return std::make_pair(pesquisa->descricaoEscolhida(), pesquisa->regiaoEscolhida()); };
    } else {
        escolhas = pickersDescricao(build, &dialogo, coluna, texto);
    }
    coluna->addWidget(texto);
    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialogo);
    ok->setDefault(true);
    coluna->addWidget(ok);
    connect(ok, &QPushButton::pressed, &dialogo, &QDialog::accept);

    dialogo.exec();

    // The search window lives inside the dialog, which is still here.
    if (pesquisa && !janelaPesquisa)
        return;
    const auto [descricao, regiao] = escolhas();
    // The field holds 499 bytes of UTF-8: the cut falls on a character boundary.
    fase->setAnotacao(texto->toPlainText());
    // Without a description the position keeps its name, so that its row is not blank.
    if (!descricao.nome.isEmpty())
        fase->setDescricao(descricao.nome);
    fase->achado = descricao.referencia;
    fase->regiao = regiao.abreviado;
    if (controleExame)
        controleExame->modificado = true;
}


// ---- comments ----

void VUXQuilm::salvaComentario()
{
    CControleExame* e = controleExame;
    if (!e || !e->faseAtual)
        return;
    const QString texto = ui->txtComentarios->toPlainText();
    const QByteArray antes = e->faseAtual->anotacao;
    e->faseAtual->setAnotacao(texto);
    if (e->faseAtual->anotacao != antes)
        e->modificado = true;
    // A comment longer than the field is kept to its first 499 bytes; the box shows what
    // is kept.
    if (e->faseAtual->getAnotacao() != texto) {
        ui->txtComentarios->setPlainText(e->faseAtual->getAnotacao());
        addLog(textoIdioma(QStringLiteral("O comentário foi cortado em %1 bytes."),
                           QStringLiteral("The comment was cut to %1 bytes."))
                   .arg(CFases::CAP_ANOTACAO - 1),
               0);
    }
}

// ---- the findings panel ----

void VUXQuilm::grdRegiaoClick(const QModelIndex& indice)
{
    if (controleExame)
        grdDescricaoClick(indice);
}

void VUXQuilm::grdDescricaoClick(const QModelIndex&)
{
    if (!controleExame || !build)
        return;
    auto primeiraEscolhida = [](QTableWidget* t) {
        if (!t)
            return QString();
        const QList<QTableWidgetItem*> itens = t->selectedItems();
        const QTableWidgetItem* i = itens.isEmpty() ? nullptr : t->item(itens.first()->row(), 0);
        return i ? i->text() : QString();
    };
    CRegiao regiao = build->getRegioes()->buscar(primeiraEscolhida(grdRegiao));
    CDescricao descricao = build->getDescricoes()->buscar(primeiraEscolhida(grdDescricao));
    static_cast<IEventListener*>(this)->setFerramentaDescricao(&descricao, &regiao);
}

void VUXQuilm::setFerramentaDescricao(CDescricao* desc, CRegiao* reg)
{
    CControleExame* e = controleExame;
    if (!e || !desc)
        return;
    CConjuntoCortes* cortes = e->conjuntoCortes;
    const QString palavra = desc->ferramentaPadrao;
    if (palavra.startsWith(QLatin1String("seta"))) {
        if (cortes)
            cortes->setFerramenta(Ferramenta::Seta);
    } else if (palavra.startsWith(QLatin1String("referencia"))) {
        if (cortes)
            cortes->setFerramenta(Ferramenta::Texto);
    } else if (palavra == QLatin1String("medida")) {
        CMedidaPropPST* estilos = build ? build->getMedidas() : nullptr;
        if (estilos && !estilos->registros.isEmpty() && estilos->registros.first()) {
            delete e->medidaAtual;
            e->medidaAtual = new CMedidaProp(*estilos->registros.first());
        }
        // The measure tool makes plain measurements (type 0 of its tool code).
        if (cortes)
            cortes->setFerramenta(Ferramenta::Medir);
        return;
    }
    e->setFerramenta(desc->referencia + QLatin1Char(' ') + (reg ? reg->abreviado : QString()), nullptr);
}
