// The plan's tools of the right panel through the real main window: the occlusogram panel
// (its repositioning values, the planned arches they move and the values in the saved plan),
// positions recorded and brought back, their finding dialog, the findings panel's tool
// choice, the comment box, and element templates saved in one study and inserted into
// another.
#include "EstudoNaJanela.h"
#include "support/EsperaTela.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CDesenho.h"
#include "CDescricaoPST.h"
#include "CFases.h"
#include "CItemTemplate.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CMedidaProp.h"
#include "CPlanejamento.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRegiaoPST.h"
#include "CReposicao.h"
#include "CTemplate.h"
#include "CapturaJanela.h"
#include "CfrmOclusograma.h"
#include "CFormBuilder.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <vtkActor.h>

namespace {

// A phase of the plan, made and appended when the plan lacks it.
CFases* faseDoPlano(VUXQuilm* janela, int numero, const QString& nome, CFases* pai = nullptr)
{
    if (CFases* f = buscarFase(*janela->build->getFases(), numero))
        return f;
    auto* f = new CFases();
    f->numero = numero;
    f->setDescricao(nome);
    f->pai = pai;
    janela->build->getPlanejamento()->adicionarFase(f);
    return f;
}

// A curve element of three points drawn in the phase on the axial view.
CAtor* curvaNaFase(CControleExame* e, CFases* fase)
{
    e->faseAtual = fase;
    e->conjuntoCortes->corteAtivo = e->conjuntoCortes->getCorteAxial();
    auto* t = new CTemplate();
    t->adicionarItem(0, 10, 10, 35);
    t->adicionarItem(0, 16, 14, 35);
    t->adicionarItem(0, 22, 10, 35);
    e->criarAtorTemplate(t, fase->getDescricao(), true);
    CAtor* a = e->listaAtores->last();
    a->curvaPropria = t;
    return a;
}

void selecionarLinha(QTableWidget* t, const QString& texto)
{
    for (int i = 0; i < t->rowCount(); ++i)
        if (t->item(i, 0) && t->item(i, 0)->text() == texto) {
            t->selectRow(i);
            emit t->pressed(t->model()->index(i, 0));
            return;
        }
    ADD_FAILURE() << "no row " << texto.toStdString();
}

} // namespace

class PlanoOclusograma : public EstudoNaJanela
{
};

TEST(OclusogramaConta, ValoresAplicadosEGuardadosPorReposicao)
{
    const QVector<double> registro = {1, 2, 3, 4, 10, 20, 30, 40, 5, 6, 50, 60};
    const double caixas[6] = {0.5, -1, 2, 3, 7, 8};
    const struct
    {
        int reposicao;
        double aplicados[6];
        QVector<double> guardados;
    } casos[] = {
        {0, {0.5, -1, 2, 3, 7, 8}, {0.5, -1, 2, 3, 10, 20, 30, 40, 7, 8, 50, 60}},
        {1, {0.5, -1, 2, 3, 7, 8}, {1, 2, 3, 4, 0.5, -1, 2, 3, 5, 6, 7, 8}},
        // Both: the sums of the two kept repositionings; the boxes are not read.
        {2, {11, 22, 33, 44, 55, 66}, registro},
        {5, {0, 0, 0, 0, 0, 0}, registro},
    };
    for (const auto& c : casos) {
        double aplicados[6];
        QVector<double> guardados;
        VUXQuilm::valoresOclusograma(registro, c.reposicao, caixas, aplicados, &guardados);
        EXPECT_EQ(guardados, c.guardados) << "repositioning " << c.reposicao;
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(aplicados[i], c.aplicados[i]) << "repositioning " << c.reposicao << " value " << i;
    }
}

TEST_F(PlanoOclusograma, PainelMoveOArcoPlanejadoEOsValoresVaoAoPlano)
{
    janela->resize(1400, 900);
    janela->show();
    CControleExame* e = abrirSerie("A", 24);
    ASSERT_TRUE(e && e->conjuntoCortes);
    CfrmOclusograma* o = janela->oclusograma;
    CFases* superior = faseDoPlano(janela, 128, "Superior KELVRA");
    CFases* inferior = faseDoPlano(janela, 129, "Inferior KELVRA");
    CAtor* arcoSup = curvaNaFase(e, superior);
    CAtor* arcoInf = curvaNaFase(e, inferior);

    // The layout "Axial e Oclusão" shows the panel with its controls as drawn (the window
    // of these tests was built with Portuguese texts).
    janela->ui->actionAxial_e_Oclusao->trigger();
    ASSERT_TRUE(o->isVisible());
    EXPECT_EQ(o->height(), 300);
    EXPECT_EQ(o->cmbReposicao->count(), 3);
    EXPECT_EQ(o->cmbReposicao->itemText(1), "Reposicionamento Terapeutico");
    for (QToolButton* b : {o->btnAtualSup, o->btnAtualInf, o->btnkelvraSup, o->btnkelvraInf})
        EXPECT_TRUE(b->isCheckable() && b->isChecked() && !b->icon().isNull()) << b->objectName().toStdString();
    EXPECT_FALSE(o->btnReplicaSup->isChecked());
    EXPECT_TRUE(o->dsbSupX->isVisible() && o->dsbSupX->isEnabled());
    EXPECT_EQ(o->dsbSupX->minimum(), -100000);

    // Surgical, upper horizontal typed while the upper arch is not replicated: kept, and
    // the planned arch stays where it is.
    e->modificado = false;
    o->cmbReposicao->setCurrentIndex(0);
    o->dsbSupX->setValue(2.5);
    EXPECT_DOUBLE_EQ(e->listaAtores->reposicao->cirurgicoSupX, 2.5);
    EXPECT_TRUE(e->modificado);
    EXPECT_DOUBLE_EQ(arcoSup->deslocamentoX, 0.0);
    // Switching the replication on moves the planned upper arch and the upper offsets.
    o->btnReplicaSup->click();
    EXPECT_DOUBLE_EQ(arcoSup->deslocamentoX, 2.5);
    EXPECT_DOUBLE_EQ(e->valoresOclusograma[0], 2.5);
    o->dsbGiroSup->setValue(-4);
    EXPECT_DOUBLE_EQ(arcoSup->giro, -4.0);
    EXPECT_DOUBLE_EQ(e->listaAtores->reposicao->giroCirurgicoSup, -4.0);
    // A lower value never moves the upper arch; the lower arch is not replicated.
    o->dsbInfY->setValue(1.25);
    EXPECT_DOUBLE_EQ(arcoInf->deslocamentoY, 0.0);
    EXPECT_DOUBLE_EQ(e->valoresOclusograma[3], 0.0);

    // Therapeutic: the boxes load its own (zero) values without writing back.
    o->cmbReposicao->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(o->dsbSupX->value(), 0.0);
    EXPECT_DOUBLE_EQ(e->listaAtores->reposicao->cirurgicoSupX, 2.5);
    EXPECT_DOUBLE_EQ(arcoSup->deslocamentoX, 0.0) << "the therapeutic values apply";
    o->dsbSupX->setValue(1.0);
    EXPECT_DOUBLE_EQ(e->listaAtores->reposicao->terapeuticoSupX, 1.0);
    // Both: the boxes are disabled and the sums apply.
    o->cmbReposicao->setCurrentIndex(2);
    EXPECT_FALSE(o->dsbSupX->isEnabled());
    EXPECT_DOUBLE_EQ(arcoSup->deslocamentoX, 3.5);
    EXPECT_DOUBLE_EQ(e->valoresOclusograma[0], 3.5);
    // Switched off, the planned arch goes back and the offsets are zero.
    o->btnReplicaSup->click();
    EXPECT_DOUBLE_EQ(arcoSup->deslocamentoX, 0.0);
    EXPECT_DOUBLE_EQ(e->valoresOclusograma[0], 0.0);

    // The show buttons hide and show their phase, and the phase tree's box follows.
    o->btnkelvraInf->click();
    EXPECT_FALSE(inferior->mostrar);
    EXPECT_EQ(arcoInf->status, 1);
    o->btnkelvraInf->click();
    EXPECT_TRUE(inferior->mostrar);

    // Saved with the plan and back after a reopen.
    ASSERT_TRUE(janela->salvar());
    QFile plano(e->pastaProjeto + "/paciente.plan");
    ASSERT_TRUE(plano.open(QIODevice::ReadOnly));
    const QByteArray xml = plano.readAll();
    for (const char* valor : {"<cirurgicoSupX>2.5</cirurgicoSupX>", "<giroCirurgicoSup>-4</giroCirurgicoSup>",
                              "<cirurgicoInfY>1.25</cirurgicoInfY>", "<terapeuticoSupX>1</terapeuticoSupX>"})
        EXPECT_GE(xml.indexOf(valor), 0) << valor << "\n" << xml.constData();
    e->modificado = false;
    liberarEstudo(janela);
    e = abrirSerie("A", 24);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->listaAtores->reposicao->cirurgicoSupX, 2.5);
    o->cmbReposicao->setCurrentIndex(0);
    janela->ui->actionAxial_e_Oclusao->trigger();
    EXPECT_DOUBLE_EQ(o->dsbSupX->value(), 2.5);
    EXPECT_DOUBLE_EQ(o->dsbGiroSup->value(), -4.0);
    janela->hide();
}

TEST_F(PlanoOclusograma, PosicaoNumeradaDepoisDe9000ComSeuAchadoEVoltaAoClicar)
{
    CControleExame* e = abrirSerie("B", 24);
    ASSERT_TRUE(e && e->conjuntoCortes);
    janela->carregarFases();
    faseDoPlano(janela, 9000, "Modelos");
    CFases* f120 = faseDoPlano(janela, 120, "Implantes");
    janela->carregarFases();
    CDescricaoPST* descricoes = janela->build->getDescricoes();
    CRegiaoPST* regioes = janela->build->getRegioes();
    descricoes->lista = {CDescricao{1, "Lesão periapical", "LPA", "seta", "Lesão periapical no dente"}};
    regioes->lista = {CRegiao{"Molar inferior direito", "46"}};

    // A text longer than the annotation's 499 bytes, of two-byte characters.
    const QString longo = QString(300, QChar(0x00E7));
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    const double alturaGravada = axial->getPosicao();
    naProximaJanelaModal([&](QDialog* d) {
        auto* tabela = d->findChild<QTableWidget*>("grdDialogoDescricao");
        auto* tabelaRegioes = d->findChild<QTableWidget*>("grdDialogoRegiao");
        ASSERT_TRUE(tabela && tabelaRegioes);
        descricoes->preencherTabela(tabela, QString());
        regioes->preencherTabela(tabelaRegioes, QString());
        selecionarLinha(tabela, "Lesão periapical");
        selecionarLinha(tabelaRegioes, "Molar inferior direito");
        auto* texto = d->findChild<QTextEdit*>("txtDialogoFase");
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(texto->toPlainText(), "Lesão periapical no dente") << "the description's text goes to the field";
        texto->setPlainText(longo);
        d->findChild<QPushButton*>()->click();
    }, [&] { janela->ui->actionAddPosicao->trigger(); });
    CFases* posicao = buscarFase(*janela->build->getFases(), 9101);
    ASSERT_NE(posicao, nullptr) << "after 9000 the next position is 9101";
    ASSERT_TRUE(posicao->pai);
    EXPECT_EQ(posicao->pai->numero, 8999);
    EXPECT_EQ(posicao->tipoElemento, 12);
    EXPECT_EQ(posicao->getDescricao(), "Lesão periapical");
    EXPECT_EQ(posicao->achado, "LPA");
    EXPECT_EQ(posicao->regiao, "46");
    EXPECT_LE(posicao->anotacao.size(), 499);
    EXPECT_EQ(posicao->getAnotacao(), longo.left(249)) << "cut on a character boundary";
    EXPECT_TRUE(posicao->posicao);
    EXPECT_NE(linhaDaFase(janela->ui->tvwFases, 9101), nullptr);
    EXPECT_EQ(e->faseAtual, posicao);

    // "+" on the row of phase 120 records under it; the dialog closed without a choice
    // keeps the position's name.
    QTreeWidgetItem* linha120 = linhaDaFase(janela->ui->tvwFases, 120);
    ASSERT_NE(linha120, nullptr);
    auto* mais = qobject_cast<QToolButton*>(janela->ui->tvwFases->itemWidget(linha120, 2));
    ASSERT_NE(mais, nullptr);
    naProximaJanelaModal([](QDialog* d) { QMetaObject::invokeMethod(d, "accept"); }, [&] { mais->click(); });
    CFases* segunda = buscarFase(*janela->build->getFases(), 9102);
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(segunda->pai, f120);
    EXPECT_EQ(segunda->getDescricao(), textoIdioma("Nova posicao", "New position"));

    // Clicking the first position brings its slice back.
    axial->setPosicao(alturaGravada + 5);
    ASSERT_NE(axial->getPosicao(), alturaGravada);
    QTreeWidgetItem* linha = linhaDaFase(janela->ui->tvwFases, 9101);
    janela->ui->tvwFases->setCurrentItem(linha);
    emit janela->ui->tvwFases->itemClicked(linha, 0);
    EXPECT_NEAR(axial->getPosicao(), alturaGravada, 1e-6);
    EXPECT_EQ(e->faseAtual, posicao);
}

TEST_F(PlanoOclusograma, DescricaoEscolheAFerramentaEOTextoDosDesenhos)
{
    CControleExame* e = abrirSerie("C", 12);
    ASSERT_TRUE(e && e->conjuntoCortes);
    janela->build->getDescricoes()->lista = {
        CDescricao{1, "Seta longa", "SL", "setaDupla", ""}, CDescricao{2, "Nota", "NT", "referencia", ""},
        CDescricao{3, "Medir", "MD", "medida", ""}, CDescricao{4, "Medir 2", "M2", "medida2", ""}};
    janela->build->getRegioes()->lista = {CRegiao{"Incisivo central", "11"}};
    janela->build->getDescricoes()->preencherTabela(janela->grdDescricao, QString());
    janela->build->getRegioes()->preencherTabela(janela->grdRegiao, QString());
    const struct
    {
        const char* descricao;
        bool comRegiao;
        int ferramenta;   // -1: unchanged
        const char* texto; // null: unchanged
    } casos[] = {
        {"Seta longa", true, 5, "SL 11"},
        {"Nota", false, 15, "NT "},
        {"Medir", true, 1, nullptr},
        {"Medir 2", true, -1, "M2 11"},
    };
    for (const auto& c : casos) {
        e->conjuntoCortes->setFerramenta(2);
        e->conjuntoCortes->textoDescricao = "antes";
        janela->grdRegiao->clearSelection();
        if (c.comRegiao)
            janela->grdRegiao->selectRow(1);
        selecionarLinha(janela->grdDescricao, c.descricao);
        EXPECT_EQ(e->conjuntoCortes->getFerramenta(), c.ferramenta < 0 ? 2 : c.ferramenta) << c.descricao;
        EXPECT_EQ(e->conjuntoCortes->textoDescricao, c.texto ? QString::fromUtf8(c.texto) : "antes") << c.descricao;
    }
}

TEST_F(PlanoOclusograma, ComentarioLongoCortadoNumLimiteDeCaractere)
{
    CControleExame* e = abrirSerie("D", 12);
    ASSERT_NE(e, nullptr);
    janela->carregarFases();
    ASSERT_NE(e->faseAtual, nullptr);
    // 170 three-byte characters: 510 bytes; 166 of them fill 498 of the 499 bytes.
    const QString longo = QString(170, QChar(0x20AC));
    janela->ui->txtComentarios->setPlainText(longo);
    QFocusEvent saida(QEvent::FocusOut);
    QCoreApplication::sendEvent(janela->ui->txtComentarios, &saida);
    EXPECT_EQ(e->faseAtual->anotacao.size(), 498);
    EXPECT_EQ(e->faseAtual->getAnotacao(), longo.left(166));
    EXPECT_EQ(janela->ui->txtComentarios->toPlainText(), longo.left(166)) << "the box shows what is kept";
    EXPECT_TRUE(e->modificado);
}

TEST_F(PlanoOclusograma, TemplateSalvoNumEstudoEInseridoNoutro)
{
    // A plain landmark of the study's catalogue, marked where each study puts it.
    const int idMarco = 7001;
    auto marcar = [this, idMarco](CControleExame* e, double x, double y, double z) {
        QList<CPontos*>& definicoes = janela->build->getPontos()->registros;
        bool definido = false;
        for (const CPontos* d : definicoes)
            definido = definido || d->id == idMarco;
        if (!definido) {
            auto* d = new CPontos();
            d->id = idMarco;
            definicoes.append(d);
        }
        auto* d = new CDesenho();
        d->id = idMarco;
        d->tipo = 6;
        d->x1 = x;
        d->y1 = y;
        d->z1 = z;
        e->pontosMarcados->desenhos.append(d);
    };

    // Study A: the landmark at (10, 10, 30) and a curve whose first point is 2 mm from it.
    CControleExame* a = abrirSerie("A", 24);
    ASSERT_TRUE(a && a->conjuntoCortes);
    marcar(a, 10, 10, 30);
    CFases* faseA = a->faseAtual ? a->faseAtual : faseDoPlano(janela, 1, "Raiz");
    CAtor* curva = curvaNaFase(a, faseA);
    const int indice = a->listaAtores->indexOf(curva);
    const QString arquivo = p->caminhoDados("templates/") + "arco teste.tpt";
    ASSERT_TRUE(a->salvarTemplate(indice, arquivo, {idMarco, 0, 0}));
    a->modificado = false;
    liberarEstudo(janela);

    // Study B: the landmark elsewhere; the template follows it.
    CControleExame* b = abrirSerie("B", 24);
    ASSERT_TRUE(b && b->conjuntoCortes);
    marcar(b, 4, 6, 32);
    const int antes = b->listaAtores->size();
    perguntador->responder(QStringList{arquivo});
    janela->ui->actionInserir_Template->trigger();
    ASSERT_EQ(b->listaAtores->size(), antes + 1);
    const CAtor* novo = b->listaAtores->last();
    EXPECT_EQ(*novo->nome, "arco teste");
    ASSERT_TRUE(novo->curva);
    ASSERT_EQ(novo->curva->itens->size(), 3);
    const CItemTemplate* p0 = novo->curva->itens->at(0);
    EXPECT_DOUBLE_EQ(p0->x, 4 + 0.0);
    EXPECT_DOUBLE_EQ(p0->y, 6 + 0.0);
    EXPECT_DOUBLE_EQ(p0->z, 32 + 5.0);
    EXPECT_DOUBLE_EQ(novo->curva->itens->at(1)->x, 16.0) << "a point tied to no landmark stays put";
    EXPECT_EQ(novo->fase, b->faseAtual->numero);
    EXPECT_TRUE(novo->ator->GetVisibility());
    EXPECT_FALSE(janela->ui->lstAtores->findItems("arco teste", Qt::MatchStartsWith).isEmpty());

    // A file that gives no point adds nothing and says so.
    const QString vazio = p->caminhoDados("templates/") + "vazio.tpt";
    QFile(vazio).open(QIODevice::WriteOnly);
    perguntador->perguntas.clear();
    perguntador->responder(QStringList{vazio});
    janela->ui->actionInserir_Template->trigger();
    EXPECT_EQ(b->listaAtores->size(), antes + 1);
    EXPECT_TRUE(disse("No point read from the template: vazio.tpt")) << textos().join("\n").toStdString();
}

// With TAVUKO_AMOSTRA set to a study folder and TAVUKO_FOTOS to a folder: the layout "Axial e
// Oclusão" on that study, a planned upper arch moved by the panel, as an X window dump of the
// main window (<TAVUKO_FOTOS>/oclusograma.xwd) for a look by eye.
TEST_F(PlanoOclusograma, FotoDoPainelNaAmostra)
{
    const QString amostra = qEnvironmentVariable("TAVUKO_AMOSTRA");
    const QString pasta = qEnvironmentVariable("TAVUKO_FOTOS");
    if (amostra.isEmpty() || pasta.isEmpty())
        GTEST_SKIP() << "TAVUKO_AMOSTRA and TAVUKO_FOTOS name the study and the pictures' folder";
    janela->resize(1600, 1000);
    janela->show();
    janela->abrirG(amostra);
    CControleExame* e = janela->controleExame;
    ASSERT_TRUE(e && e->conjuntoCortes);
    CFases* superior = faseDoPlano(janela, 128, "Superior KELVRA");
    curvaNaFase(e, superior);
    janela->ui->actionAxial_e_Oclusao->trigger();
    CfrmOclusograma* o = janela->oclusograma;
    o->cmbReposicao->setCurrentIndex(0);
    o->dsbSupX->setValue(3);
    o->dsbGiroSup->setValue(-5);
    o->btnReplicaSup->click();
    ASSERT_TRUE(aguardarTela(janela));
    QProcess::execute("xwd", {"-silent", "-id", QString::number(janela->winId()), "-out", pasta + "/oclusograma.xwd"});
    e->modificado = false;
    janela->hide();
}

// The occlusion layout shows its slice pane with the slice in it: the "Axial 3" element,
// visible when the study opens, stays visible at the first visit and at the next ones.
TEST_F(PlanoOclusograma, DisposicaoOclusaoMostraAFatiaAxial3)
{
    janela->resize(1400, 900);
    janela->show();
    CControleExame* e = abrirSerie("A", 24);
    ASSERT_TRUE(e && e->listaAtores);
    int axial3 = -1;
    for (int i = 0; i < janela->ui->lstAtores->count(); ++i)
        if (janela->ui->lstAtores->item(i)->text().startsWith("Axial 3"))
            axial3 = i;
    ASSERT_GE(axial3, 0);
    ASSERT_TRUE(e->listaAtores->estaVisivel(axial3));
    // What the pane shows, as a share of pixels that are not black.
    const auto claros = [&] {
        QApplication::processEvents();
        janela->janelaAxial3->renderizar();
        const QImage q = capturarJanelaImagem(janela->janelaAxial3->janelaRender, 1);
        int n = 0;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x)
                n += qGray(q.pixel(x, y)) > 20;
        return q.isNull() ? 0.0 : double(n) / (q.width() * q.height());
    };
    for (int visita = 0; visita < 2; ++visita) {
        janela->ui->actionAxial_e_Oclusao->trigger();
        EXPECT_TRUE(janela->ui->widOclusao->isVisible());
        EXPECT_TRUE(e->listaAtores->estaVisivel(axial3)) << "visit " << visita;
        EXPECT_GT(claros(), 0.05) << "visit " << visita;
        if (visita == 0) {
            const QString arquivo = qEnvironmentVariable("TAVUKO_SHOT_OCLUSAO");
            if (!arquivo.isEmpty())
                janela->grab().save(arquivo);
        }
        janela->exibirCoronal();
    }
}
