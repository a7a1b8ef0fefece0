// The working lists of the main window on a study: the scene-element list and the canal
// list, the plan's phase tree, the evaluation list and the landmark grid, driven through
// the real main window and the calls the views make.
#include "EstudoNaJanela.h"
#include "support/EsperaTela.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CCorte2d.h"
#include "CFases.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CObliquo.h"
#include "CfrmOclusograma.h"
#include "CPerfilExibicao.h"
#include "CPlanejamento.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "CTemplate.h"
#include "IconesTavuko.h"
#include "RegistroJanelas.h"
#include "Ui_VUXQuilm.h"

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkTubeFilter.h>

#include <QAction>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// A scene element as the views and the opening make them, appended through the list (so
// that the main window hears of it as it does in the program).
CAtor* elemento(CListaAtores* lista, const QString& nome, int fase, int lado, bool curva, bool tubo, int tipo = 0)
{
    auto* a = new CAtor();
    *a->nome = nome;
    a->fase = fase;
    a->lado = lado;
    a->tipo = tipo;
    a->ator = vtkSmartPointer<vtkActor>::New();
    if (curva) {
        a->curvaPropria = new CTemplate();
        a->curva = a->curvaPropria;
    }
    if (tubo)
        a->tubo = vtkSmartPointer<vtkTubeFilter>::New();
    lista->adicionar(a);
    return a;
}

// The selected row of a table view; -1 for none.
int linhaEscolhida(QTableView* grade)
{
    const QModelIndexList linhas = grade->selectionModel() ? grade->selectionModel()->selectedRows() : QModelIndexList();
    return linhas.size() == 1 ? linhas.first().row() : -1;
}

QStringList textosDe(QListWidget* lista)
{
    QStringList t;
    for (int i = 0; i < lista->count(); ++i)
        t << lista->item(i)->text();
    return t;
}

QStringList numerosDasLinhas(QTreeWidget* arvore)
{
    QStringList n;
    std::function<void(QTreeWidgetItem*, const QString&)> visitar = [&](QTreeWidgetItem* item, const QString& pai) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* filho = item->child(i);
            const QString numero = filho->data(0, Qt::StatusTipRole).toString();
            n << (pai.isEmpty() ? numero : pai + ">" + numero);
            visitar(filho, numero);
        }
    };
    visitar(arvore->invisibleRootItem(), QString());
    return n;
}

CFases* fase(int numero, const char* descricao, int tipo = 0, CFases* pai = nullptr)
{
    auto* f = new CFases();
    f->numero = numero;
    f->descricao = descricao;
    f->tipoElemento = tipo;
    f->pai = pai;
    return f;
}

} // namespace

class ListasEstudo : public EstudoNaJanela
{
protected:
    CPlanejamento* plano = nullptr;

    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        plano = janela->build->getPlanejamento();
    }
    CControleExame* abrirSerie(const QString& nome) { return EstudoNaJanela::abrirSerie(nome, 16); }
    // The plan holds exactly these phases (the old records stay in memory).
    void planoCom(const QList<CFases*>& fases)
    {
        plano->fases.clear();
        plano->fasesArquivo.clear();
        for (CFases* f : fases)
            plano->adicionarFase(f);
    }
    QTreeWidgetItem* linha(QTreeWidget* arvore, int numero)
    {
        for (QTreeWidgetItem* i : arvore->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive))
            if (i->data(0, Qt::StatusTipRole).isValid() && i->data(0, Qt::StatusTipRole).toInt() == numero)
                return i;
        return nullptr;
    }
};

// ---- the scene-element list ----

TEST_F(ListasEstudo, ElementosTemLinhaPorElementoComTipoFaseEDica)
{
    CControleExame* e = abrirSerie("E");
    ASSERT_NE(e, nullptr);
    CListaAtores* lista = e->listaAtores;
    QListWidget* l = janela->ui->lstAtores;
    // The study's own volume came in through the opening.
    ASSERT_EQ(l->count(), lista->size());
    ASSERT_GE(l->count(), 1);
    EXPECT_TRUE(l->item(0)->text().contains(" - Volume (")) << l->item(0)->text().toStdString();

    plano->adicionarFase(fase(77, "Implantes"));
    const int base = lista->size();
    elemento(lista, "C:\\pasta\\dente.stl", 77, 3, false, false);    // mesh: no kind label
    elemento(lista, "x/y\\arco", 0, 103, true, false);               // curve: "/" wins
    elemento(lista, "canal", 77, 1, true, true, 4);                  // tubed curve: a canal

    const struct
    {
        QString texto;
        QString dica;
    } esperado[] = {
        {"dente.stl -  (Implantes)", "Phase : Implantes\nLocal : Axial"},
        {"y\\arco - Curve (No phase)", "Phase : \nLocal : Axial 2"},
        {"canal - Vector (Implantes)", "Phase : Implantes\nLocal : Coronal"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l->item(base + i)->text(), esperado[i].texto);
        EXPECT_EQ(l->item(base + i)->toolTip(), esperado[i].dica);
    }
    // The element added last is the current row and the only selected one.
    EXPECT_EQ(l->currentRow(), base + 2);
    EXPECT_EQ(janela->getAtoresSelecionados(), QList<int>({base + 2}));
    EXPECT_EQ(e->elementoSelecionado, base + 2);
    // The canal also has a row in the canal list, tied to its element index.
    ASSERT_EQ(janela->ui->lstCanal->count(), 1);
    EXPECT_EQ(janela->ui->lstCanal->item(0)->text(), " canal - ()");
    EXPECT_EQ(janela->ui->lstCanal->item(0)->data(Qt::StatusTipRole).toInt(), base + 2);

    // Hiding an element turns its icon and the canal row's icon off.
    l->clearSelection();
    l->item(base + 2)->setSelected(true);
    janela->selecionaAtorDuploClique(l->item(base + 2));
    EXPECT_EQ(lista->at(base + 2)->ator->GetVisibility(), 0);
    janela->atualizaElementos();
    auto imagem = [](const QIcon& i) { return i.pixmap(16, 16).toImage(); };
    const QImage desligado = imagem(iconeTavuko(":/img/img/desligado.png"));
    ASSERT_FALSE(desligado.isNull());
    EXPECT_EQ(imagem(l->item(base + 2)->icon()), desligado);
    EXPECT_EQ(imagem(janela->ui->lstCanal->item(0)->icon()), desligado);
    EXPECT_NE(imagem(l->item(base)->icon()), desligado);
}

TEST_F(ListasEstudo, ExcluirLinhasDoisECincoMantemLinhasEElementosAlinhados)
{
    CControleExame* e = abrirSerie("X");
    ASSERT_NE(e, nullptr);
    CListaAtores* lista = e->listaAtores;
    QListWidget* l = janela->ui->lstAtores;
    // The volume and its slice elements came with the opening; then six curves.
    const int base = lista->size();
    ASSERT_TRUE(lista->at(0)->volume);
    for (int i = 1; i <= 6; ++i)
        elemento(lista, QString("c%1").arg(i), i, 3, true, false, i % 2 == 0 ? 4 : 0);
    ASSERT_EQ(l->count(), base + 6);
    ASSERT_EQ(janela->ui->lstCanal->count(), 3);   // c2, c4, c6

    // The curves' rows 2 and 5 and the volume's row 0 selected: the volume stays, c2 and
    // c5 go, last first.
    l->clearSelection();
    for (int r : {0, base + 1, base + 4})
        l->item(r)->setSelected(true);
    janela->excluirElemento();
    ASSERT_EQ(lista->size(), base + 4);
    ASSERT_EQ(l->count(), base + 4);
    EXPECT_TRUE(lista->at(0)->volume);
    for (int i = 0; i < lista->size(); ++i)
        EXPECT_EQ(l->item(i)->text(), janela->textoLinhaElemento(lista->at(i))) << i;
    QStringList nomes;
    for (CAtor* a : *lista)
        nomes << *a->nome;
    EXPECT_EQ(nomes.mid(base), QStringList({"c1", "c3", "c4", "c6"}));
    // The canal rows carry the new indices and the full name with the phase number.
    QListWidget* canais = janela->ui->lstCanal;
    ASSERT_EQ(textosDe(canais), QStringList({"c4 - (4)", "c6 - (6)"}));
    EXPECT_EQ(canais->item(0)->data(Qt::StatusTipRole).toInt(), base + 2);
    EXPECT_EQ(canais->item(1)->data(Qt::StatusTipRole).toInt(), base + 3);

    // A new study starts with no canal row of the old one.
    e = abrirSerie("X2");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(canais->count(), 0);
    EXPECT_EQ(janela->ui->lstAtores->count(), e->listaAtores->size());
}

TEST_F(ListasEstudo, RenomearMudaSoONomeEALinhaNaoCresce)
{
    CControleExame* e = abrirSerie("R");
    ASSERT_NE(e, nullptr);
    janela->show();
    CAtor* a = elemento(e->listaAtores, "arco", 0, 3, true, false);
    QListWidget* l = janela->ui->lstAtores;
    const int r = l->count() - 1;
    auto renomear = [&](const QString* novo) {
        l->setCurrentRow(r);
        janela->editaElemento();
        auto* editor = l->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // The editor shows the bare name, not the row text.
        EXPECT_EQ(editor->text(), *a->nome);
        if (novo)
            editor->setText(*novo);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    const QString novo = "Arco superior";
    renomear(&novo);
    EXPECT_EQ(*a->nome, novo);
    EXPECT_EQ(l->item(r)->text(), "Arco superior - Curve (No phase)");
    EXPECT_FALSE(l->item(r)->flags() & Qt::ItemIsEditable);
    // Unchanged twice: the name stays the name.
    renomear(nullptr);
    renomear(nullptr);
    EXPECT_EQ(*a->nome, novo);
    EXPECT_EQ(l->item(r)->text(), "Arco superior - Curve (No phase)");
}

TEST_F(ListasEstudo, SelecaoNaVistaSelecionaAsLinhasEPainelUnicoMostraSoEle)
{
    CControleExame* e = abrirSerie("S");
    ASSERT_NE(e, nullptr);
    janela->show();
    for (int i = 0; i < 3; ++i)
        elemento(e->listaAtores, QString("k%1").arg(i), 0, 3, true, false);
    e->listaAtores->limparSelecao();
    e->listaAtores->selecionar(1);
    e->listaAtores->selecionar(3);
    janela->objetoSelecionado(3, 3);
    EXPECT_EQ(janela->getAtoresSelecionados(), QList<int>({1, 3}));
    EXPECT_EQ(janela->ui->lstAtores->currentRow(), 3);
    janela->objetoSelecionado(3, -2);
    EXPECT_TRUE(janela->getAtoresSelecionados().isEmpty());

    janela->objetoSelecionado(4, 8);
    EXPECT_FALSE(janela->ui->widCortes->isHidden());
    for (QWidget* w : {janela->ui->wid3d, janela->ui->widAxi, janela->ui->widCoro, janela->ui->widSagi})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    janela->objetoSelecionado(4, 5);
    EXPECT_TRUE(janela->ui->widCortes->isHidden());
    janela->setDisposicao(0);
}

// ---- the phase tree ----

TEST_F(ListasEstudo, PlanoVazioGanhaRaizesUmaVezEAsLinhasTemCaixaEMais)
{
    abrirEstudo();
    planoCom({});
    janela->carregarFases();
    janela->carregarFases();
    int zero = 0, laudo = 0, salvos = 0;
    for (CFases* f : plano->fases) {
        zero += f->numero == 0;
        laudo += f->numero == 8999;
        salvos += f->numero == 8998;
    }
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(laudo, 1);
    EXPECT_EQ(salvos, 1);
    QTreeWidget* arvore = janela->ui->tvwFases;
    // The study had no sections: the oblique panel's default protocols go under the first
    // phase (their group numbered past the numbers that mean "no parent").
    EXPECT_EQ(numerosDasLinhas(arvore),
              QStringList({"0", "0>2", "2>283", "2>284", "2>285", "2>288", "8999", "8998"}));
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), "Tavuko");
    EXPECT_EQ(arvore->topLevelItem(1)->text(0), "Dynamic Report");
    EXPECT_EQ(arvore->topLevelItem(2)->text(0), "Saved");
    EXPECT_EQ(arvore->headerItem()->text(2), "+");
    // The names take the width the panel leaves; the colour and "+" columns stay in sight.
    EXPECT_EQ(arvore->header()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_EQ(arvore->header()->sectionResizeMode(2), QHeaderView::Fixed);
    EXPECT_EQ(arvore->columnWidth(2), 22);
    auto* caixa = qobject_cast<QCheckBox*>(arvore->itemWidget(arvore->topLevelItem(1), 1));
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(caixa->objectName(), "8999");
    EXPECT_EQ(caixa->property("Fase").toInt(), 8999);
    EXPECT_TRUE(caixa->isChecked());
    auto* mais = qobject_cast<QToolButton*>(arvore->itemWidget(arvore->topLevelItem(1), 2));
    ASSERT_NE(mais, nullptr);
    EXPECT_EQ(mais->objectName(), "btnAddPos");
    EXPECT_EQ(mais->text(), "+");
    // The study got its four default sections.
    ASSERT_EQ(controle->obliquos.size(), 4);
    EXPECT_EQ(controle->obliquos.at(3)->idobq, 7);
}

TEST_F(ListasEstudo, FasesVaoParaAArvoreEOPaiQueATabelaDiz)
{
    abrirEstudo();
    CFases* raizLaudo = fase(8999, "Dynamic Report", 8);
    CFases* grupo = fase(9010, "Relatorio Template", 7);
    CFases* irmao = fase(300, "Cirurgia");
    CFases* homonimo = fase(301, "Cirurgia");
    planoCom({
        fase(8998, "Saved", 9), raizLaudo, grupo, irmao, homonimo,
        fase(9050, "Sob laudo", 0, raizLaudo),   // under 8999: the phase tree
        fase(9051, "Pagina", 0, grupo),          // under a template group: the template tree
        fase(9052, "Posicao", 12, grupo),        // a position phase never leaves the phase tree
        fase(310, "Filho", 0, homonimo),         // the same text twice: the row with the number
        fase(320, "Na raiz", 0, fase(201, "Analise")),   // parent 201 counts as none
        fase(330, "Orfao", 0, fase(999, "Sem linha")),   // parent without a row: at the top
    });
    janela->carregarFases();
    EXPECT_EQ(numerosDasLinhas(janela->ui->tvwFases),
              QStringList({"8998", "8998>9101", "9101>283", "9101>284", "9101>285", "9101>288", "8999", "8999>9050",
                           "300", "301", "301>310", "9052", "320", "330"}));
    // Then the three report branches (templates, the study's pages, captured pictures),
    // numbered from 9000; with no pages anywhere they stay empty.
    EXPECT_EQ(numerosDasLinhas(janela->ui->tvwTemplates), QStringList({"9010", "9010>9051", "9000", "9001", "9002"}));
}

TEST_F(ListasEstudo, FaseMostradaComPontoLevaSeusMarcosUmaVez)
{
    abrirEstudo();
    CFases* a = fase(40, "Cefalometria");
    a->setAnotacao("Cor=2\nPonto=3;;7;3");
    CFases* b = fase(41, "Oculta");
    b->setAnotacao("Ponto=9");
    b->mostrar = false;
    CFases* c = fase(110, "Atual inferior");
    planoCom({a, b, c});
    janela->carregarFases();
    janela->atualizarFases();
    ASSERT_NE(controle->idsFases, nullptr);
    EXPECT_EQ(*controle->idsFases, QList<int>({3, 7}));
    // The occlusogram's button of phase 110 mirrors the box.
    c->mostrar = false;
    janela->atualizarFases();
    auto* caixa = janela->ui->tvwFases->findChild<QCheckBox*>("110");
    ASSERT_NE(caixa, nullptr);
    EXPECT_FALSE(caixa->isChecked());
    if (janela->oclusograma)
        if (auto* b110 = janela->oclusograma->findChild<QAbstractButton*>("btnAtualInf"); b110 && b110->isCheckable())
            EXPECT_FALSE(b110->isChecked());
}

TEST_F(ListasEstudo, LimparComFilhoSemFaseTermina)
{
    abrirEstudo();
    CFases* pai = fase(500, "Grupo");
    CFases* filho = fase(501, "Filho", 0, pai);
    CFases* neto = fase(502, "Neto", 0, filho);
    planoCom({pai, filho, neto});
    janela->carregarFases();
    QTreeWidgetItem* linhaPai = linha(janela->ui->tvwFases, 500);
    ASSERT_NE(linhaPai, nullptr);
    // Rows the plan does not hold: a number it lacks, and a row without a number.
    auto* orfa = new QTreeWidgetItem(QStringList{"orfa"});
    orfa->setData(0, Qt::StatusTipRole, 123456);
    linhaPai->addChild(orfa);
    linhaPai->addChild(new QTreeWidgetItem(QStringList{"foto_1"}));
    janela->ui->tvwFases->setCurrentItem(linhaPai);
    janela->removerTodosSubs();
    EXPECT_EQ(linhaPai->childCount(), 0);
    EXPECT_TRUE(plano->fases.contains(pai));
    EXPECT_FALSE(plano->fases.contains(filho));
    EXPECT_FALSE(plano->fases.contains(neto));

    // Removing the row itself takes the phase out of the plan.
    janela->ui->tvwFases->setCurrentItem(linhaPai);
    janela->removerNode();
    EXPECT_FALSE(plano->fases.contains(pai));
    EXPECT_EQ(numerosDasLinhas(janela->ui->tvwFases), QStringList({"8999", "8998"}));
}

TEST_F(ListasEstudo, PaginaDoModeloAchaAFiguraSemDiferencaDeCaixa)
{
    abrirEstudo();
    QDir().mkpath(t.path() + "/Paginas");
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::red);
    ASSERT_TRUE(figura.save(t.path() + "/Paginas/Frente.jpg"));
    CFases* pagina = fase(9001, "Frente", 7);
    pagina->setArquivo(t.path() + "/paginas/FRENTE.REL.XML");
    planoCom({pagina});
    janela->carregarFases();
    QTreeWidgetItem* item = linha(janela->ui->tvwTemplates, 9001);
    ASSERT_NE(item, nullptr);
    janela->ui->tvwTemplates->setCurrentItem(item);
    janela->selecionaFase(item, 0);
    EXPECT_EQ(janela->ultimaImagemFase, t.path() + "/Paginas/Frente.jpg");
    EXPECT_FALSE(janela->ui->btnPDF->isHidden());
    EXPECT_TRUE(janela->ui->btnGerar->isHidden());
    // A phase of the plan: its help and annotation, and it becomes the current phase.
    CFases* passo = fase(7001, "Passo");
    passo->setAjuda("Marque o ponto");
    passo->setAnotacao("Nota");
    planoCom({passo});
    janela->carregarFases();
    janela->selecionaFase(linha(janela->ui->tvwFases, 7001), 0);
    EXPECT_EQ(controle->faseAtual, passo);
    EXPECT_TRUE(janela->ui->lblAjuda->toPlainText().contains("Marque o ponto"));
    EXPECT_EQ(janela->ui->txtComentarios->toPlainText(), "Nota");
    EXPECT_FALSE(janela->ui->btnGerar->isHidden());
    EXPECT_TRUE(janela->ui->btnPDF->isHidden());
}

TEST_F(ListasEstudo, DuploCliqueAjustaOsCortesPeloNomeDaFase)
{
    CControleExame* e = abrirSerie("D");
    ASSERT_NE(e, nullptr);
    janela->show();
    janela->exibeJanelasPanCortes();
    QCoreApplication::processEvents();
    ASSERT_TRUE(janela->ui->widCortes->isVisible());
    CFormBuilder* cortes = janela->janelaCortes;
    ASSERT_NE(cortes, nullptr);
    ASSERT_NE(cortes->cmbTamanhos, nullptr);
    ASSERT_NE(cortes->cmbPasso, nullptr);
    planoCom({fase(600, "ctsb_1:1_40_2"), fase(601, "axi_20")});
    janela->carregarFases();
    const int antes = cortes->reconstrucoesCortes;
    janela->faseDuploClique(linha(janela->ui->tvwFases, 600), 0);
    EXPECT_EQ(cortes->reconstrucoesCortes, antes + 1);
    EXPECT_EQ(cortes->cmbTamanhos->currentText(), "40");
    EXPECT_DOUBLE_EQ(cortes->cmbPasso->value(), 2.0);
    if (cortes->cmbCortesRelacao && cortes->cmbCortesRelacao->findText("1:1") >= 0)
        EXPECT_EQ(cortes->cmbCortesRelacao->currentText(), "1:1");
    if (cortes->cmbPrefixo && cortes->cmbPrefixo->count() > 0) {
        const int ctsb = cortes->cmbPrefixo->findText("ctsb", Qt::MatchFixedString);
        EXPECT_EQ(cortes->cmbPrefixo->currentIndex(), ctsb >= 0 ? ctsb : 0);
    }
    // Two parts only: nothing changes.
    QComboBox* axial = janela->janelaAxial ? janela->janelaAxial->cmbTamanhos : nullptr;
    const QString axialAntes = axial ? axial->currentText() : QString();
    janela->faseDuploClique(linha(janela->ui->tvwFases, 601), 0);
    EXPECT_EQ(cortes->reconstrucoesCortes, antes + 1);
    if (axial)
        EXPECT_EQ(axial->currentText(), axialAntes);
    janela->setDisposicao(0);
}

// ---- evaluations ----

TEST_F(ListasEstudo, AvaliacoesCombinamItensNumaCopiaEAbremAJanelaPeloNome)
{
    abrirEstudo();
    CRelatoriosPST* catalogo = janela->build->getRelatorios();
    auto relatorio = [&](int id, int tipo, int itens) {
        auto* r = new CRelatorios();
        r->id = id;
        r->tipo = tipo;
        r->nome = QByteArray("R") + QByteArray::number(id);
        for (int i = 0; i < itens; ++i)
            r->detalhes->append(new CRelatoriosDetalhe());
        catalogo->registros.append(r);
        return r;
    };
    CRelatorios* fatores = relatorio(4500, 0, 2);
    relatorio(1067, 0, 1);
    relatorio(1068, 0, 3);
    QList<QVariant> pedidos;
    registrarJanela("frmRelatorioFatores", [&](QWidget*, const QVariant& a) { pedidos << a; });

    janela->ui->actionT_Paciente->setChecked(true);
    janela->selecionaAvaliacao(4500);
    janela->selecionaAvaliacao(4500);
    janela->ui->actionT_Paciente->setChecked(false);
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos.at(0).toMap().value("id").toInt(), 4500);
    EXPECT_EQ(fatores->detalhes->size(), 2);              // the catalogue's record is untouched
    EXPECT_EQ(controle->avaliacaoAtual->detalhes->size(), 3);
    EXPECT_EQ(controle->avaliacaoAtual->id, 4500);

    // With the profile's factor-list switch set, no window.
    controle->perfilExibicao->listaFatores3d = true;
    janela->selecionaAvaliacao(4500);
    controle->perfilExibicao->listaFatores3d = false;
    EXPECT_EQ(pedidos.size(), 2);

    // Removing the evaluation applies an empty one and opens nothing.
    janela->removerAvaliacao();
    EXPECT_EQ(pedidos.size(), 2);
    EXPECT_EQ(controle->avaliacaoAtual->id, -1);
    EXPECT_FALSE(controle->perfilExibicao->ocultarDesenho3d);

    // Without the window registered the user is told.
    registrarJanela("frmRelatorioFatores", {});
    perguntador->perguntas.clear();
    janela->selecionaAvaliacao(4500);
    EXPECT_TRUE(perguntador->textos().join("|").contains("\"frmRelatorioFatores\" is not available"))
        << perguntador->textos().join("|").toStdString();
}

TEST_F(ListasEstudo, ListaDeAvaliacoesAtualizadaDuasVezesNaoRepeteNomes)
{
    janela->carregaRelatoriosREZ();
    janela->carregaRelatoriosREZ();
    QAbstractItemModel* modelo = janela->ui->grdAvaliacao->model();
    ASSERT_NE(modelo, nullptr);
    EXPECT_EQ(janela->ui->cmbVideoAvaliacao->count(), modelo->rowCount());
    // The catalogue's placeholder in the interface's language (English here).
    EXPECT_GE(janela->ui->cmbVideoAvaliacao->findText("None"), 0);
    EXPECT_EQ(janela->ui->cmbVideoAvaliacao->findText("Nenhum"), -1);
}

TEST_F(ListasEstudo, FiltroDoMarcoPrefereFltEAchaAPastaSemDiferencaDeCaixa)
{
    const QString pasta = p->caminhoDados("filtros");   // on disk in lower case
    QDir().mkpath(pasta);
    QFile f3d(pasta + "/Osso.f3d");
    ASSERT_TRUE(f3d.open(QIODevice::WriteOnly));
    f3d.close();
    EXPECT_EQ(VUXQuilm::arquivoFiltroPonto("Osso"), pasta + "/Osso.f3d");
    QFile flt(pasta + "/Osso.flt");
    ASSERT_TRUE(flt.open(QIODevice::WriteOnly));
    flt.close();
    EXPECT_EQ(VUXQuilm::arquivoFiltroPonto("Osso"), pasta + "/Osso.flt");
    EXPECT_EQ(VUXQuilm::arquivoFiltroPonto("Pele"), QString());
    QFile::remove(pasta + "/Osso.flt");
    QFile::remove(pasta + "/Osso.f3d");
}

// ---- the landmark grid ----

TEST_F(ListasEstudo, GradeSegueOMarcoMarcadoNaVistaAxial)
{
    CControleExame* e = abrirSerie("P");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->conjuntoCortes, nullptr);
    QTableView* grade = janela->ui->grdPontos;
    CPontosPST* modelo = janela->build->getGradePontos();
    ASSERT_EQ(grade->model(), modelo);
    ASSERT_GE(modelo->rowCount(), 2);

    // Choosing the landmark tool asks for the current row.
    CConjuntoCortes* cortes = e->conjuntoCortes;
    cortes->indicePontoAtual = 0;
    janela->PontoSelecionado(0, 0);
    const QString primeiro = modelo->index(0, 1).data().toString();
    const QString segundo = modelo->index(1, 1).data().toString();
    EXPECT_EQ(linhaEscolhida(grade), 0);
    EXPECT_TRUE(janela->ui->lblPontos->text().contains("<b>" + primeiro + "</b>"));
    ASSERT_NE(cortes->pontoAtual, nullptr);
    EXPECT_EQ(cortes->pontoAtual->id, modelo->index(0, 0).data().toInt());

    // A landmark marked as the landmark tool marks it: the grid moves to the next one.
    const int marcados = e->pontosMarcados->desenhos.size();
    cortes->getCorteAxial()->marcarPonto(3, 4, 2, 6);
    EXPECT_EQ(e->pontosMarcados->desenhos.size(), marcados + 1);
    EXPECT_EQ(linhaEscolhida(grade), 1);
    EXPECT_TRUE(janela->ui->lblPontos->text().contains("<b>" + segundo + "</b>"));
    // The marked landmark's row shows the marked icon, the next one does not.
    if (modelo->modoIcone())
        EXPECT_NE(modelo->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
                  modelo->index(1, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey());

    // Beyond the last row nothing changes.
    const QString rotulo = janela->ui->lblPontos->text();
    janela->PontoSelecionado(0, modelo->rowCount());
    EXPECT_EQ(janela->ui->lblPontos->text(), rotulo);
    EXPECT_EQ(linhaEscolhida(grade), 1);

    // Clearing asks first; No keeps them.
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::No));
    janela->limparPontos();
    EXPECT_EQ(e->pontosMarcados->desenhos.size(), marcados + 1);
    ASSERT_FALSE(perguntador->textos().isEmpty());
    EXPECT_EQ(perguntador->textos().last(), "Clean all the points?\n");
}

// Screenshots (xwd files of the window) of the three lists on a study, for a person to look
// at: runs only when TAVUKO_CAPTURAS names a folder (and TAVUKO_AMOSTRA a study; else a
// small series).
TEST_F(ListasEstudo, CapturasDasListas)
{
    const QString pasta = qEnvironmentVariable("TAVUKO_CAPTURAS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "TAVUKO_CAPTURAS not set";
    const QString amostra = qEnvironmentVariable("TAVUKO_AMOSTRA");
    CControleExame* e = nullptr;
    if (amostra.isEmpty()) {
        e = abrirSerie("Capturas");
    } else {
        janela->abrirG(amostra);
        e = janela->controleExame;
    }
    ASSERT_NE(e, nullptr);
    janela->showMaximized();
    ASSERT_TRUE(aguardarTela(janela));
    // A phase, two curves in it, a canal, and two landmarks marked in the axial pane.
    auto* cirurgia = fase(4100, "Cirurgia guiada");
    cirurgia->setAnotacao("Ponto=10000;10001");
    plano->adicionarFase(cirurgia);
    plano->adicionarFase(fase(4101, "Arco superior", 0, cirurgia));
    janela->carregarFases();
    elemento(e->listaAtores, "/dados/modelos/arcada_superior.stl", 4100, 0, false, false);
    elemento(e->listaAtores, "Arco panoramico", 4101, 3, true, false);
    elemento(e->listaAtores, "Canal direito", 4100, 1, true, true, 4);
    CConjuntoCortes* cortes = e->conjuntoCortes;
    ASSERT_NE(cortes, nullptr);
    cortes->indicePontoAtual = 0;
    janela->PontoSelecionado(0, 0);
    cortes->getCorteAxial()->marcarPonto(10, 12, 5, 6);
    cortes->getCorteAxial()->marcarPonto(40, 12, 5, 6);
    QDir().mkpath(pasta);
    auto capturar = [&](QWidget* aba, const QString& nome) {
        janela->ui->tabWidget->setCurrentWidget(aba);
        ASSERT_TRUE(aguardarTela(janela));
        const QString xwd = pasta + "/" + nome + ".xwd";
        QProcess::execute("sh", {"-c", QString("xwd -id %1 -silent > '%2'").arg(janela->winId()).arg(xwd)});
    };
    capturar(janela->ui->tabAtores, "lista-elementos");
    capturar(janela->ui->tabPlanejamento, "arvore-fases");
    if (janela->ui->fmACPontos->isHidden())
        QTest::mouseClick(janela->ui->btnACCPontos, Qt::LeftButton);
    capturar(janela->ui->tabFiltros3d, "grade-pontos");
    janela->setDisposicao(0);
}
