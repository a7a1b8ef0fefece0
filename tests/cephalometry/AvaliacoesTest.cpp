// The windows of the normal values, the report definitions with their item editor and the
// factor values of an evaluation, and the main window's entries that open the registry and
// document windows by name.
#include "CadastrosTeste.h"

#include "CBuildPST.h"
#include "CDesenho.h"
#include "CDesenho2d.h"
#include "CFatoresPST.h"
#include "CFatoresNormalidade.h"
#include "CFatoresNormalidadePST.h"
#include "CFrmRelatorioFatores.h"
#include "CCalculoCefalometrico.h"
#include "CListaDesenhos.h"
#include "CMedidaProp.h"
#include "CMedidaPropPST.h"
#include "CProjeto.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosDetalhePST.h"
#include "CRelatoriosPST.h"
#include "CfrmFatores.h"
#include "CfrmFatoresNormalidade.h"
#include "CfrmMedida.h"
#include "CfrmRelatorios.h"
#include "CfrmRelatoriosDetalhe.h"
#include "JanelasCefalometria.h"
#include "RegistroJanelas.h"
#include "views/CMedidas.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QTextEdit>

#include <tuple>

namespace {
// Population-group record (56 bytes: id 0, nome 4).
QByteArray racaFixture(int id, const QByteArray& nome) { return ImagemRegistro(56).i32(0, id).txt(4, nome).b; }

QStringList arquivosEm(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}
} // namespace

class Avaliacoes : public CadastrosTeste
{
protected:
    static void SetUpTestSuite()
    {
        JanelaPrincipalTeste::SetUpTestSuite();
        registrarJanelasCefalometria();
    }
    void SetUp() override
    {
        CadastrosTeste::SetUp();
        for (const char* pasta : {"FatoresNormalidade", "Relatorios", "Slide"})
            QDir(p->caminhoDados(QLatin1String(pasta))).removeRecursively();
        // The main window's project store reads the catalogues afresh.
        buildAnterior = janela->build;
        janela->build = new CBuildPST();
    }
    void TearDown() override
    {
        excluirJanelas([](QWidget* w) { return w->inherits("CfrmFatoresNormalidade") || w->inherits("CFrmRelatorioFatores"); });
        CadastrosTeste::TearDown();
        janela->build = buildAnterior;   // the fresh store is left to the process
    }
    CBuildPST* buildAnterior = nullptr;

    template <class J>
    J* visivel(const char* nome)
    {
        for (J* j : janela->findChildren<J*>(QLatin1String(nome)))
            if (j->isVisible())
                return j;
        return nullptr;
    }
};

// Every entry asks for its window by its registered name, and the windows of this part
// answer with the folder of their catalogue.
TEST_F(Avaliacoes, EachEntryAsksForItsWindowByName)
{
    struct Pedido
    {
        QString nome;
        QVariant argumento;
    };
    // Static: an opener that was registered before this test cannot be given back, and its
    // stand-in must stay harmless.
    static QList<Pedido> pedidos;
    const QStringList antes = janelasRegistradas();
    const QStringList nomes = {"frmPontos", "frmPontosCalculados", "frmFatores", "frmFatoresNormalidade", "frmRaca",
                               "frmVariavel", "frmRelatorios", "paciente", "frmSlides", "aparelho"};
    for (const QString& n : nomes)
        registrarJanela(n, [n](QWidget* pai, const QVariant& a) {
            EXPECT_EQ(pai, janela) << n.toStdString();
            pedidos.append({n, a});
        });
    struct Caso
    {
        const char* acao;
        const char* janela;
    };
    const Caso casos[] = {
        {"actionNovo_Ponto", "frmPontos"},         {"actionPontos_Calculados", "frmPontosCalculados"},
        {"actionNovo_Fator", "frmFatores"},        {"actionFatores_Normalidade", "frmFatoresNormalidade"},
        {"actionNova_Raca", "frmRaca"},            {"actionNova_Variavel", "frmVariavel"},
        {"actionNovo_Relatorio", "frmRelatorios"}, {"actionNovo_Paciente", "paciente"},
        {"actionSlides", "frmSlides"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        pedidos.clear();
        janela->findChild<QAction*>(QLatin1String(c.acao))->trigger();
        ASSERT_EQ(pedidos.size(), 1);
        EXPECT_EQ(pedidos.first().nome, QLatin1String(c.janela));
    }
    EXPECT_TRUE(QDir(dados("Slide")).exists());

    // Slides of the study: nothing without a study; the patient form while the patient has
    // no name; the presentation window without its second tab once it has one.
    pedidos.clear();
    janela->findChild<QAction*>(QStringLiteral("actionGerarSlides"))->trigger();
    EXPECT_TRUE(pedidos.isEmpty());
    CControleExame* c = abrirEstudo();
    janela->findChild<QAction*>(QStringLiteral("actionGerarSlides"))->trigger();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos.first().nome, "paciente");
    pedidos.clear();
    c->projeto->setPaciente(QStringLiteral("Maria"));
    c->projeto->dataAtend = "01/02/2020";
    janela->findChild<QAction*>(QStringLiteral("actionGerarSlides"))->trigger();
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_EQ(pedidos.last().nome, "frmSlides");
    EXPECT_EQ(pedidos.last().argumento.toString(), "removeAba");

    for (const QString& n : nomes)
        if (!antes.contains(n))
            registrarJanela(n, AbridorJanela());
    registrarJanelasCefalometria();

    // The real windows of this part, each time a new one.
    fecharEstudo();
    auto* n1 = abrirPeloMenu<CfrmFatoresNormalidade>("actionFatores_Normalidade", "frmFatoresNormalidade");
    auto* n2 = abrirPeloMenu<CfrmFatoresNormalidade>("actionFatores_Normalidade", "frmFatoresNormalidade");
    ASSERT_TRUE(n1 && n2);
    EXPECT_EQ(janela->findChildren<CfrmFatoresNormalidade*>().size(), 2);
    EXPECT_EQ(n1->windowTitle(), "Normalidade");
    EXPECT_TRUE(QDir(dados("FatoresNormalidade")).exists());
    auto* r = abrirPeloMenu<CfrmRelatorios>("actionNovo_Relatorio", "frmRelatorios");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), QString::fromUtf8(u8"Avaliações"));
    EXPECT_TRUE(QDir(dados("Relatorios")).exists());
    // Bound to the main window's store: its list ends with the placeholder.
    EXPECT_EQ(colunaTabela(r, 1).last(), "Nenhum");
    EXPECT_NE(r->findChild<CfrmRelatoriosDetalhe*>("frmRelatoriosDetalhe"), nullptr);
}

TEST_F(Avaliacoes, NormalValuesSavedForBothSexesAndEveryGroupWriteSixFiles)
{
    gravarArquivo(dados("Fatores/1.ftr"), fatorFixture(1, "SNA", 29));
    gravarArquivo(dados("Fatores/2.ftr"), fatorFixture(2, "ANB", 29));
    for (int g = 1; g <= 3; ++g)
        gravarArquivo(dados(QStringLiteral("Raca/%1.rca").arg(g)), racaFixture(g, "Grupo " + QByteArray::number(g)));

    // From the factor window's "Normalidades": the window opens on that factor.
    auto* f = abrirPeloMenu<CfrmFatores>("actionNovo_Fator", "frmFatores");
    ASSERT_NE(f, nullptr);
    f->mostrarRegistro(*buscarPorId(janela->build->getFatores(), 2));
    apertar(f, "btnNormalidade");
    auto* n = f->findChild<CfrmFatoresNormalidade*>("frmFatoresNormalidade");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(filho<QComboBox>(n, "cmbFatores")->currentText(), "ANB");
    EXPECT_EQ(filho<QComboBox>(n, "cmbRaca")->currentText(), "Grupo 1");
    EXPECT_EQ(filho<QComboBox>(n, "cmbSexo")->currentText(), "Masculino");
    EXPECT_EQ(texto(n, "txtId"), "1");   // empty list: a blank record with the next id

    apertar(n, "btnNovo");
    escolher(n, "cmbRaca", "Grupo 2");
    digitar(n, "txtIdadeIni", "7,5");
    digitar(n, "txtIdadeFim", "12");
    digitar(n, "txtValorIni", "0");
    digitar(n, "txtValorFim", "4.5");
    digitar(n, "txtNormal", "2");
    filho<QTextEdit>(n, "txtDescricao")->setPlainText(QString::fromUtf8(u8"Padrão esquelético"));
    filho<QCheckBox>(n, "ckbSexoOposto")->setChecked(true);
    filho<QCheckBox>(n, "ckbTodasRacas")->setChecked(true);
    apertar(n, "btnSalvar");

    EXPECT_EQ(arquivosEm(dados("FatoresNormalidade")),
              (QStringList{"1.ftn", "2.ftn", "3.ftn", "4.ftn", "5.ftn", "6.ftn"}));
    CFatoresNormalidadePST lidos;
    QStringList quem;
    for (const CFatoresNormalidade* r : lidos.registros) {
        quem << QStringLiteral("%1:%2/%3").arg(r->id).arg(r->idRaca).arg(QString::fromLatin1(r->sexo));
        EXPECT_EQ(r->idFator, 2);
        EXPECT_DOUBLE_EQ(r->idadeInicio, 7.5);
        EXPECT_DOUBLE_EQ(r->valorFim, 4.5);
        EXPECT_EQ(r->descricao, QByteArray(u8"Padrão esquelético"));
    }
    EXPECT_EQ(quem, (QStringList{"1:2/Masculino", "2:2/Feminino", "3:1/Masculino", "4:1/Feminino", "5:3/Masculino",
                                 "6:3/Feminino"}));
    EXPECT_TRUE(perguntador->textos().contains("Registro salvo com sucesso!"));
    // The list shows the chosen group and sex only.
    EXPECT_EQ(n->listados().size(), 1);

    // Clone onto the other factor: every value of the factor, all groups and sexes.
    perguntador->responder(QStringLiteral("SNA"));
    apertar(n, "btnClone");
    EXPECT_EQ(arquivosEm(dados("FatoresNormalidade")).size(), 12);
    escolher(n, "cmbFatores", "SNA");
    EXPECT_EQ(n->listados().size(), 1);
    // "Excluir todas" deletes the chosen factor, group, sex and table only.
    n->excluirTodas();
    EXPECT_EQ(arquivosEm(dados("FatoresNormalidade")).size(), 11);
    // Cloning an empty list says so.
    perguntador->perguntas.clear();
    apertar(n, "btnClone");
    EXPECT_TRUE(perguntador->textos().contains("Este fator nao possui normalidades!"));
}

TEST_F(Avaliacoes, TheFilterNameIsLimitedToTheBytesItsFieldHolds)
{
    const QString a19(19, QLatin1Char('a')), a20(20, QLatin1Char('a'));
    const QString til9(9, QChar(0xe3)), til10(10, QChar(0xe3));   // 18 and 20 bytes of UTF-8
    for (const QString& nome : {a19, a20, til9, til10})
        gravarArquivo(dados(QStringLiteral("filtros/%1.flt").arg(nome)), "x");
    gravarArquivo(dados("filtros/Osso.f3d"), "x");

    auto* r = abrirPeloMenu<CfrmRelatorios>("actionNovo_Relatorio", "frmRelatorios");
    ASSERT_NE(r, nullptr);
    QComboBox* filtros = filho<QComboBox>(r, "cmbFiltro");
    EXPECT_EQ(filtros->itemText(0), "Sem Filtro");
    EXPECT_EQ(filtros->itemText(1), "");
    EXPECT_GE(filtros->findText("Osso.f3d"), 0);   // a ".f3d" keeps its ending, a ".flt" loses it
    EXPECT_GE(filtros->findText(a19), 0);

    apertar(r, "btnNovo");
    digitar(r, "txtId", "4");
    digitar(r, "txtNome", "Ricketts");
    struct Caso
    {
        QString filtro;
        bool grava;
    };
    const Caso casos[] = {{a19, true}, {a20, false}, {til9, true}, {til10, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro.toStdString());
        perguntador->perguntas.clear();
        const QByteArray antes = lerArquivo(dados("Relatorios/4.rel"));
        CRelatorios* atual = r->relatorioAtual();
        const QByteArray nomeAntes = atual->nome;
        digitar(r, "txtNome", "Ricketts " + c.filtro.left(3));
        escolher(r, "cmbFiltro", c.filtro);
        apertar(r, "btnSalvar");
        if (c.grava) {
            EXPECT_EQ(lerArquivo(dados("Relatorios/4.rel")).mid(68, 20), c.filtro.toUtf8().leftJustified(20, '\0'));
            EXPECT_EQ(r->relatorioAtual()->filtro, c.filtro.toUtf8());
        } else {
            EXPECT_TRUE(perguntador->textos().contains("Nome do filtro muito extenso"));
            EXPECT_EQ(lerArquivo(dados("Relatorios/4.rel")), antes);
            // The shared definition is left as it was, its name too.
            EXPECT_EQ(atual->nome, nomeAntes);
        }
    }
    EXPECT_TRUE(CfrmRelatorios::filtroCabe(a19));
    EXPECT_FALSE(CfrmRelatorios::filtroCabe(til10));
}

TEST_F(Avaliacoes, ThePlaceholderAndUnsavedDefinitionsWriteNoFile)
{
    gravarArquivo(dados("Fatores/1.ftr"), fatorFixture(1, "SNA", 29));
    auto* r = abrirPeloMenu<CfrmRelatorios>("actionNovo_Relatorio", "frmRelatorios");
    ASSERT_NE(r, nullptr);
    CfrmRelatoriosDetalhe* d = r->detalhes();
    ASSERT_NE(d, nullptr);
    QTableView* lista = filho<QTableView>(r, "tableView");
    ASSERT_EQ(lista->model()->rowCount(), 1);
    r->seleciona(lista->model()->index(0, 0));   // "Nenhum"
    EXPECT_EQ(texto(r, "txtId"), "-1");
    EXPECT_EQ(filho<QComboBox>(r, "cmbTipo")->currentText(), QString::fromUtf8(u8"Gráfico"));
    apertar(r, "btnSalvar");
    apertar(d, "btnSalvar");
    // A new definition: its items cannot be saved before it is; an id typed as letters is
    // no id.
    apertar(r, "btnNovo");
    EXPECT_EQ(texto(r, "txtId"), "1");
    EXPECT_TRUE(filho<QLineEdit>(r, "txtId")->isEnabled());
    apertar(d, "btnSalvar");
    digitar(r, "txtId", "abc");
    apertar(r, "btnSalvar");
    EXPECT_TRUE(arquivosEm(dados("Relatorios")).isEmpty());
    EXPECT_EQ(perguntador->perguntas.size(), 4);
    EXPECT_FALSE(perguntador->textos().join(' ').contains("sucesso"));
    // Deleting the placeholder is refused: the evaluation choosers need it.
    lista->setCurrentIndex(lista->model()->index(0, 0));
    r->excluirRegistro();
    EXPECT_EQ(colunaTabela(r, 1), QStringList{"Nenhum"});

    // A file that cannot be written is told by its name; the definition stays unsaved.
    QDir().mkpath(dados("Relatorios/2.rel"));
    apertar(r, "btnNovo");
    digitar(r, "txtId", "2");
    digitar(r, "txtNome", "Nova");
    perguntador->perguntas.clear();
    apertar(r, "btnSalvar");
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_TRUE(perguntador->perguntas.first().texto.contains("2.rel"));
    EXPECT_EQ(r->relatorioAtual()->id, 0);
    EXPECT_EQ(colunaTabela(r, 1), QStringList{"Nenhum"});
}

TEST_F(Avaliacoes, ReportItemsSavedThroughTheWindowMatchTheRecordLayout)
{
    gravarArquivo(dados("Pontos/1.pto"), pontoFixture(1, "Sela", 0, 1));
    gravarArquivo(dados("Pontos/2.pto"), pontoFixture(2, "Nasio", 0, 2));
    gravarArquivo(dados("Fatores/1.ftr"), fatorFixture(1, "S-N", 5));
    gravarArquivo(dados("Fatores/2.ftr"), fatorFixture(2, "SNA", 29));
    gravarArquivo(dados("Fatores/3.ftr"), ImagemRegistro(728).i32(0, 3).txt(4, "Curva").i32(56, 3).i32(60, 1).i32(64, 1).semCor(68).byte(221, 'S').b);

    auto* r = abrirPeloMenu<CfrmRelatorios>("actionNovo_Relatorio", "frmRelatorios");
    ASSERT_NE(r, nullptr);
    apertar(r, "btnNovo");
    digitar(r, "txtId", "5");
    digitar(r, "txtNome", QString::fromUtf8(u8"Análise"));
    digitar(r, "txtNomeEng", "Analysis");
    escolher(r, "cmbLado", "R = Direita");
    escolher(r, "cmbTipoImg", "Sagital");
    digitar(r, "txtCortesAntes", "3");
    filho<QCheckBox>(r, "chkEspelhado")->setChecked(true);
    apertar(r, "btnSalvar");
    ASSERT_TRUE(QFile::exists(dados("Relatorios/5.rel")));
    EXPECT_FALSE(filho<QLineEdit>(r, "txtId")->isEnabled());
    EXPECT_EQ(colunaTabela(r, 1), (QStringList{QString::fromUtf8(u8"Análise"), "Nenhum"}));

    CfrmRelatoriosDetalhe* d = r->detalhes();
    ASSERT_NE(d, nullptr);
    // A definition of kind "Fator" offers the factors of type "Fator" only.
    QComboBox* fatores = filho<QComboBox>(d, "cmbFatores");
    EXPECT_EQ(fatores->count(), 2);
    EXPECT_LT(fatores->findText("Curva"), 0);
    escolher(d, "cmbTipo", "Fator");
    escolher(d, "cmbFatores", "S-N");
    filho<QTextEdit>(d, "txtTexto")->setPlainText("S-N");
    digitar(d, "txtTamanho", "10,5");
    apertar(d, "btnSalvar");
    apertar(d, "btnNovo");
    escolher(d, "cmbTipo", "Texto");
    escolher(d, "cmbFatores", "SNA");
    escolher(d, "cmbPontos", "Sela");
    filho<QCheckBox>(d, "ckbExibePonto")->setChecked(true);
    filho<QTextEdit>(d, "txtTexto")->setPlainText(QString::fromUtf8(u8"Fim ç"));
    apertar(d, "btnSalvar");

    ImagemRegistro definicao(600);
    definicao.i32(0, 5)
        .txt(4, QByteArray(u8"Análise"))
        .txt(60, "R")
        .txt(96, "reservado")
        .i32(116, 2)
        .i32(136, 3)
        .txt(144, "S")
        .i32(148, 1)   // the order box showed the proposed id
        .byte(152, 'S')
        .txt(153, "Analysis")
        .byte(253, '1');
    ImagemRegistro contagem(4);
    contagem.i32(0, 2);
    ImagemRegistro item1(752), item2(752);
    item1.i32(0, 1).i32(4, 1).txt(8, "S-N").txt(208, "Arial").f64(232, 10.5);   // a new item has no landmark
    item2.i32(0, 2).i32(4, 3).txt(8, QByteArray(u8"Fim ç")).txt(208, "Arial").f64(232, 8.25).i32(240, 1).byte(244, 1);
    EXPECT_EQ(lerArquivo(dados("Relatorios/5.rel")), definicao.b + contagem.b + item1.b + item2.b);

    // The item list and the registry window follow; "Excluir" rewrites the file at once.
    QTableView* itens = filho<QTableView>(d, "tableView");
    ASSERT_EQ(itens->model()->rowCount(), 2);
    EXPECT_EQ(itens->model()->index(0, 1).data().toString(), "S-N");
    itens->setCurrentIndex(itens->model()->index(0, 0));
    d->excluirRegistro();
    contagem.i32(0, 1);
    EXPECT_EQ(lerArquivo(dados("Relatorios/5.rel")), definicao.b + contagem.b + item2.b);
}

// A study whose landmarks are marked: the table of an evaluation computes the values, the
// normal-value standing and follows a moved landmark on its own.
TEST_F(Avaliacoes, FactorValuesWindowShowsTheStandingAndFollowsAMovedLandmark)
{
    gravarArquivo(dados("Pontos/1.pto"), pontoFixture(1, "Sela", 0, 1));
    gravarArquivo(dados("Pontos/2.pto"), pontoFixture(2, "Nasio", 0, 2));
    gravarArquivo(dados("Pontos/3.pto"), pontoFixture(3, "Pogonio", 0, 3));
    gravarArquivo(dados("Fatores/1.ftr"), fatorFixture(1, "S-N", 5));
    gravarArquivo(dados("Fatores/2.ftr"), fatorFixture(2, "N-Pog", 5));
    gravarArquivo(dados("Fatores/3.ftr"), fatorFixture(3, "S-Pog", 5));
    for (auto [id, p1, p2] : {std::tuple{1, 1, 2}, std::tuple{2, 2, 3}, std::tuple{3, 1, 3}}) {
        QByteArray b = lerArquivo(dados(QStringLiteral("Fatores/%1.ftr").arg(id)));
        ASSERT_GE(b.size(), 124);
        // The factor's two landmark ids, at 116 and 120.
        char pontos[8];
        qToLittleEndian<qint32>(p1, pontos);
        qToLittleEndian<qint32>(p2, pontos + 4);
        b.replace(116, 8, pontos, 8);
        gravarArquivo(dados(QStringLiteral("Fatores/%1.ftr").arg(id)), b);
    }
    QDir().mkpath(dados("FatoresNormalidade"));
    CFatoresNormalidadePST catalogo;
    auto normal = [&](int id, int fator, double de, double ate, const QByteArray& descricao, QColor cor) {
        CFatoresNormalidade n;
        n.id = id;
        n.idFator = fator;
        n.idRaca = 1;
        n.sexo = "Masculino";
        n.idadeInicio = 0;
        n.idadeFim = 99;
        n.valorInicio = de;
        n.valorFim = ate;
        n.descricao = descricao;
        n.cor = cor;
        ASSERT_TRUE(catalogo.salvarArquivo(QStringLiteral("%1.ftn").arg(id), n));
    };
    normal(1, 1, 60, 80, "Normal", Qt::green);
    normal(2, 1, 80, 200, "Aumentado", Qt::red);
    normal(3, 3, 500, 600, "Longe", Qt::blue);   // factor 2 has none
    ImagemRegistro def(600);
    def.i32(0, 7).txt(4, "Ricketts").txt(96, "reservado").byte(152, 'S').byte(253, '1');
    ImagemRegistro contagem(4);
    contagem.i32(0, 3);
    QByteArray arquivo = def.b + contagem.b;
    for (int f = 1; f <= 3; ++f)
        arquivo += ImagemRegistro(752).i32(0, f).i32(4, 1).txt(208, "Arial").f64(232, 8.25).b;
    gravarArquivo(dados("Relatorios/7.rel"), arquivo);
    gravarArquivo(dados("Relatorios/8.rel"), ImagemRegistro(600).i32(0, 8).txt(4, "Vazia").txt(96, "reservado").byte(152, 'S').byte(253, '1').b + QByteArray(4, '\0'));

    CControleExame* c = abrirEstudo();
    c->projeto->idRaca = 1;
    c->projeto->sexo = 'M';
    c->projeto->dataNasc = "01/01/2000";
    c->projeto->dataAtend = "01/01/2020";
    auto marcar = [&](int id, double x, double y, double z) {
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = id;
        d->setPontoInicial(x, y, z);
        c->pontosMarcados->adicionar(d);
        return d;
    };
    // Marked landmarks count once the study has its slice views, which this stand-in study
    // has not: the calculation is told that it has.
    c->calculoCefalometrico()->temCortes = [] { return true; };
    marcar(1, 0, 0, 0);
    CDesenho* nasio = marcar(2, 70, 0, 0);
    marcar(3, 70, 40, 0);

    // Chosen in the main window's evaluation list, as the user does.
    CRelatoriosPST* doEstudo = c->dadosProjeto->getRelatorios();
    ASSERT_NE(buscarPorId(doEstudo, 7), nullptr);
    QVariantMap argumento{{"id", 7}, {"mostrarValores", true}};
    c->copiarAvaliacaoAtual(buscarPorId(doEstudo, 7));
    ASSERT_TRUE(abrirJanelaRegistrada(QStringLiteral("frmRelatorioFatores"), janela, argumento));
    auto* w = visivel<CFrmRelatorioFatores>("frmRelatorioFatores");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Form");
    QComboBox* escolha = filho<QComboBox>(w, "cmbRelatorios");
    EXPECT_EQ(escolha->currentText(), "Ricketts");
    EXPECT_EQ(escolha->itemText(escolha->count() - 1), "Nenhum");
    QAbstractItemModel* m = filho<QTableView>(w, "grdLista")->model();
    ASSERT_EQ(m->rowCount(), 3);
    auto celula = [&](int l, int col) { return m->index(l, col).data().toString(); };
    EXPECT_EQ(celula(0, 0), "S-N");
    EXPECT_TRUE(celula(0, 1).startsWith("70")) << celula(0, 1).toStdString();
    EXPECT_EQ(celula(0, 3), "Normal");
    EXPECT_EQ(m->index(0, 2).data(Qt::DecorationRole).value<QColor>(), QColor(Qt::green));
    EXPECT_EQ(celula(1, 3), "Sem normalidade");
    EXPECT_EQ(celula(2, 3), "Fora das normalidades");

    // The main window choosing again frees the study's current evaluation: the table keeps
    // its own items.
    c->copiarAvaliacaoAtual(buscarPorId(doEstudo, 8));
    EXPECT_EQ(celula(0, 0), "S-N");

    // A moved landmark: the window tells its table that the cells changed (nothing is said
    // while nothing moves), and the cells show the new value.
    QSignalSpy avisos(w->modeloItens(), &QAbstractItemModel::dataChanged);
    // The window looks at the study on a timer of its own: two of its looks with nothing
    // moved, then two after the move.
    QTimer* olhar = nullptr;
    for (QTimer* t : w->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (t->isActive() && !t->isSingleShot())
            olhar = t;
    ASSERT_NE(olhar, nullptr);
    ASSERT_TRUE(olhar->isActive());
    QSignalSpy olhares(olhar, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return olhares.count() >= 2; }, 30000));
    EXPECT_EQ(avisos.count(), 0);
    nasio->setPontoInicial(90, 0, 0);
    // The table repainted between the move and the window's look reads its cells first: the
    // change is still told to the views.
    EXPECT_TRUE(celula(0, 1).startsWith("90")) << celula(0, 1).toStdString();
    olhares.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return olhares.count() >= 2; }, 30000));
    EXPECT_EQ(avisos.count(), 1);
    EXPECT_TRUE(celula(0, 1).startsWith("90")) << celula(0, 1).toStdString();
    EXPECT_EQ(celula(0, 3), "Aumentado");

    // The placeholder lists nothing; a definition saved after it is listed.
    escolha->setCurrentIndex(escolha->count() - 1);
    EXPECT_EQ(w->windowTitle(), "Form");
    EXPECT_EQ(m->rowCount(), 3);
    auto* nova = new CRelatorios;
    nova->id = 9;
    nova->nome = "Nova";
    doEstudo->registros.append(nova);   // after the placeholder
    escolha->addItem("Nova", 9);
    escolha->setCurrentIndex(escolha->count() - 1);
    EXPECT_EQ(w->windowTitle(), "Nova");
    escolha->setCurrentIndex(escolha->findText("Vazia"));
    EXPECT_EQ(w->windowTitle(), "Vazia");
    EXPECT_EQ(filho<QTableView>(w, "grdLista")->model()->rowCount(), 0);
}

// A style chosen in the chooser colours the measurements of the slice views in turn, and the
// study keeps its own copy when the chooser is refilled.
TEST_F(Avaliacoes, AChosenStyleColoursSuccessiveMeasurementsInTurn)
{
    const qint32 vermelho = qint32(0xffff0000), verde = qint32(0xff00ff00), azul = qint32(0xff0000ff);
    CMedidaProp estilo;
    estilo.id = 4;
    estilo.nome = QStringLiteral("Tres cores");
    estilo.espLinha = 2;
    estilo.cores = {vermelho, verde, azul};
    QDir().mkpath(dados("MedidaProp"));
    ASSERT_TRUE(CMedidaPropPST().salvarArquivo(QStringLiteral("4.mdp"), estilo));

    CControleExame* c = abrirEstudo();
    abrirJanelaRegistrada(QStringLiteral("frmSelMedida"), janela, false);
    auto* seletor = janela->findChild<CfrmSelMedida*>(QStringLiteral("frmSelMedida"));
    ASSERT_NE(seletor, nullptr);
    auto* lista = filho<QListWidget>(seletor, "lwMedida");
    const QList<QListWidgetItem*> achados = lista->findItems(QStringLiteral("Tres cores"), Qt::MatchExactly);
    ASSERT_EQ(achados.size(), 1);
    seletor->seleciona(achados.first());
    ASSERT_NE(c->medidaAtual, nullptr);

    CMedidas medidas;   // the measurement overlay of a slice view
    QList<qint32> cores;
    for (int i = 0; i < 4; ++i)
        cores << medidas.novaMedida(3)->cor;
    EXPECT_EQ(cores, (QList<qint32>{vermelho, verde, azul, vermelho}));

    abrirJanelaRegistrada(QStringLiteral("frmSelMedida"), janela, false);   // refilled
    EXPECT_EQ(c->medidaAtual->nome, "Tres cores");
    EXPECT_EQ(c->medidaAtual->cores.size(), 3);
    delete seletor;
}
