// The analysis set of a fresh installation: seeded once into an empty data folder, the same
// files brought by the data download from the maker's service, the Steiner analysis
// evaluated on marked landmarks with its normal values (a factor without a value is not
// judged), and a landmark saved in the registry reaching the open study's landmark grid.
#include "CadastrosTeste.h"

#include "AnalisesPadrao.h"
#include "CBuildPST.h"
#include "CCalculoCefalometrico.h"
#include "CDesenho.h"
#include "CFatoresPST.h"
#include "CFrmRelatorioFatores.h"
#include "CListaDesenhos.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CProjeto.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "CServidores.h"
#include "CfrmPontos.h"
#include "DownloadDados.h"
#include "Http.h"
#include "JanelasCefalometria.h"
#include "RegistroJanelas.h"
#include "Ui_VUXQuilm.h"
#include "support/ServicoAnalises.h"

#include <QApplication>
#include <QTableView>

#include <cmath>

class AnalisesPadraoTeste : public CadastrosTeste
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
        for (const char* pasta : {"FatoresNormalidade", "Relatorios"})
            QDir(p->caminhoDados(QLatin1String(pasta))).removeRecursively();
        QFile::remove(p->caminhoDados("AnalisesPadrao.txt"));
        buildAnterior = janela->build;
        janela->build = new CBuildPST();
    }
    void TearDown() override
    {
        excluirJanelas([](QWidget* w) { return w->inherits("CFrmRelatorioFatores"); });
        CadastrosTeste::TearDown();
        janela->build = buildAnterior;
        for (const char* pasta : {"FatoresNormalidade", "Relatorios", "Pontos", "Fatores", "Raca"})
            QDir(p->caminhoDados(QLatin1String(pasta))).removeRecursively();
        QFile::remove(p->caminhoDados("AnalisesPadrao.txt"));
    }
    CBuildPST* buildAnterior = nullptr;
};

TEST_F(AnalisesPadraoTeste, PastaNovaRecebeOConjuntoUmaVezSo)
{
    ASSERT_TRUE(AnalisesPadrao::semear(p->pastaDados));
    CRelatoriosPST relatorios;
    const CRelatorios* steiner = buscarPorId(&relatorios, AnalisesPadrao::ID_STEINER);
    ASSERT_NE(steiner, nullptr);
    EXPECT_EQ(steiner->nome, "Steiner");
    EXPECT_EQ(steiner->tipo, 0);
    ASSERT_EQ(steiner->detalhes->size(), 7);
    CFatoresPST fatores;
    QStringList nomes;
    for (const CRelatoriosDetalhe* item : *steiner->detalhes) {
        const CFatores* f = buscarPorId(&fatores, item->fator);
        ASSERT_NE(f, nullptr) << item->fator;
        nomes << f->nomeTexto();
    }
    EXPECT_EQ(nomes.mid(0, 3), QStringList({"SNA", "SNB", "ANB"}));
    CPontosPST pontos;
    EXPECT_EQ(pontos.registros.size(), 16);
    // The landmark records carry the byte layout: 928 bytes, id at 0, abbreviation at 54.
    const QByteArray sela = lerArquivo(p->caminhoDados("Pontos/101.pto"));
    ASSERT_EQ(sela.size(), 928);
    EXPECT_EQ(qFromLittleEndian<qint32>(sela.constData()), 101);
    EXPECT_EQ(QByteArray(sela.constData() + 54), "S");
    EXPECT_EQ(lerArquivo(p->caminhoDados("Fatores/101.ftr")).size(), 728);

    // Seeded once: not again over the user's own choices, nor into a folder that has
    // definitions of its own.
    QFile::remove(p->caminhoDados("Relatorios/102.rel"));
    EXPECT_FALSE(AnalisesPadrao::semear(p->pastaDados));
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("Relatorios/102.rel")));
    QFile::remove(p->caminhoDados("AnalisesPadrao.txt"));
    EXPECT_FALSE(AnalisesPadrao::semear(p->pastaDados));
    EXPECT_FALSE(QFileInfo::exists(p->caminhoDados("Relatorios/102.rel")));
}

// A fresh data folder set up under English gets its landmarks named and described in English,
// and the Eval. list of the main window shows the analyses' English names (the placeholder
// included); under Portuguese the same set is Portuguese.
TEST_F(AnalisesPadraoTeste, PastaNovaNoIdiomaDaInterface)
{
    const QString idiomaAntes = p->idioma;
    const struct
    {
        const char* idioma;
        const char* nasio;
        const char* dica;
        const char* ena;
        QStringList lista;
    } casos[] = {
        {"en-US", "Nasion", "Most anterior point of the frontonasal suture", "ANS", {"None", "Steiner", "Facial measures"}},
        {"pt-BR", "Nasio", "Ponto mais anterior da sutura frontonasal", "ENA", {"Nenhum", "Steiner", "Medidas faciais"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.idioma);
        for (const char* pasta : {"FatoresNormalidade", "Relatorios", "Pontos", "Fatores", "Raca"})
            QDir(p->caminhoDados(QLatin1String(pasta))).removeRecursively();
        QFile::remove(p->caminhoDados("AnalisesPadrao.txt"));
        p->idioma = caso.idioma;
        ASSERT_TRUE(AnalisesPadrao::semear(p->pastaDados));
        CPontosPST pontos;
        const CPontos* nasio = buscarPorId(&pontos, 102);
        ASSERT_NE(nasio, nullptr);
        EXPECT_EQ(QString::fromLatin1(nasio->nome), caso.nasio);
        EXPECT_EQ(QString::fromLatin1(nasio->descricao), caso.dica);
        EXPECT_EQ(QString::fromLatin1(buscarPorId(&pontos, 111)->sigla), caso.ena);
        // The Eval. list, as the main window fills it.
        janela->carregaRelatoriosREZ();
        QAbstractItemModel* lista = janela->ui->grdAvaliacao->model();
        ASSERT_NE(lista, nullptr);
        QStringList nomes;
        for (int i = 0; i < lista->rowCount(); ++i)
            nomes << lista->index(i, 1).data().toString();
        EXPECT_EQ(nomes, caso.lista);
    }
    p->idioma = idiomaAntes;
}

TEST_F(AnalisesPadraoTeste, DownloadDoServicoTrazOsMesmosArquivos)
{
    TestHttpServer servidor;
    QTemporaryDir origem, destino;
    ServicoAnalises servico;
    ASSERT_TRUE(servico.servir(servidor, origem.path()));
    ASSERT_GT(servico.nomes.size(), 50);
    const QString dadosAntes = p->pastaDados;
    p->pastaDados = destino.path() + "/";
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        p->gravarValor(QString::fromLatin1(chave), servidor.base(), false);
    baixarArquivosDados("tavuko", true);
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        p->valores.remove(QString::fromLatin1(chave));
    for (const QString& nome : servico.nomes)
        EXPECT_EQ(lerArquivo(destino.path() + "/" + nome), lerArquivo(origem.path() + "/" + nome)) << nome.toStdString();
    CRelatoriosPST baixados;
    p->pastaDados = dadosAntes;
    ASSERT_NE(buscarPorId(&baixados, AnalisesPadrao::ID_STEINER), nullptr);
}

// Steiner's normal values hold every age: a record without a birth date (unknown age) is
// judged by them as one with a birth date is.
TEST_F(AnalisesPadraoTeste, SteinerAvaliaOsPontosMarcadosESemValorNaoEJulgado)
{
    ASSERT_TRUE(AnalisesPadrao::semear(p->pastaDados));
    for (const char* nascimento : {"01/01/2000", ""}) {
        SCOPED_TRACE(*nascimento ? "with a birth date" : "without a birth date");
        excluirJanelas([](QWidget* w) { return w->inherits("CFrmRelatorioFatores"); });
        fecharEstudo();
        delete janela->build;
        janela->build = new CBuildPST();
        CControleExame* c = abrirEstudo();
        c->projeto->sexo = 'M';
        c->projeto->dataNasc = nascimento;
        c->projeto->dataAtend = "01/01/2020";
        c->calculoCefalometrico()->temCortes = [] { return true; };
        auto marcar = [&](int id, double x, double y, double z) {
            auto* d = new CDesenho;
            d->tipo = 6;
            d->id = id;
            d->setPontoInicial(x, y, z);
            c->pontosMarcados->adicionar(d);
        };
        // S behind N; A at 82 degrees from N-S at N, B at 76: SNA normal, SNB below, ANB 6 above.
        const double rad = M_PI / 180.0;
        marcar(101, 0, 0, 0);
        marcar(102, 70, 0, 0);
        marcar(103, 70 - 50 * std::cos(82 * rad), 50 * std::sin(82 * rad), 0);
        marcar(104, 70 - 60 * std::cos(76 * rad), 60 * std::sin(76 * rad), 0);

        CRelatoriosPST* doEstudo = c->dadosProjeto->getRelatorios();
        ASSERT_NE(buscarPorId(doEstudo, AnalisesPadrao::ID_STEINER), nullptr);
        c->copiarAvaliacaoAtual(buscarPorId(doEstudo, AnalisesPadrao::ID_STEINER));
        ASSERT_TRUE(abrirJanelaRegistrada(QStringLiteral("frmRelatorioFatores"), janela,
                                          QVariantMap{{"id", AnalisesPadrao::ID_STEINER}, {"mostrarValores", true}}));
        CFrmRelatorioFatores* w = nullptr;
        for (auto* j : janela->findChildren<CFrmRelatorioFatores*>("frmRelatorioFatores"))
            if (j->isVisible())
                w = j;
        ASSERT_NE(w, nullptr);
        QAbstractItemModel* m = filho<QTableView>(w, "grdLista")->model();
        ASSERT_EQ(m->rowCount(), 7);
        auto celula = [&](int l, int col) { return m->index(l, col).data().toString(); };
        EXPECT_EQ(celula(0, 0), "SNA");
        EXPECT_TRUE(celula(0, 1).startsWith("82")) << celula(0, 1).toStdString();
        EXPECT_EQ(celula(0, 3), "Normal");
        EXPECT_TRUE(celula(1, 1).startsWith("76")) << celula(1, 1).toStdString();
        EXPECT_EQ(celula(1, 3), "Abaixo do normal");
        EXPECT_TRUE(celula(2, 1).startsWith("6")) << celula(2, 1).toStdString();
        EXPECT_EQ(celula(2, 3), "Acima do normal");
        // SN.GoMe needs Go and Me, which are not marked: no value, and so no judgement.
        EXPECT_EQ(celula(3, 0), "SN.GoMe");
        EXPECT_EQ(celula(3, 1), QString::fromUtf8("Não calculado"));
        EXPECT_EQ(celula(3, 3), "Sem valor");
        EXPECT_FALSE(m->index(3, 2).data(Qt::DecorationRole).isValid());
        // The judgements are read whole: the description column is as wide as its longest.
        auto* grade = filho<QTableView>(w, "grdLista");
        QApplication::processEvents();
        for (int l = 0; l < m->rowCount(); ++l)
            EXPECT_GE(grade->columnWidth(3), grade->fontMetrics().horizontalAdvance(celula(l, 3)) + 8)
                << celula(l, 3).toStdString() << " in " << grade->columnWidth(3) << " px";
    }
}

TEST_F(AnalisesPadraoTeste, PontoSalvoNoCadastroEntraNaGradeDoEstudoAberto)
{
    ASSERT_TRUE(AnalisesPadrao::semear(p->pastaDados));
    delete janela->build;
    janela->build = new CBuildPST();
    CControleExame* c = abrirEstudo();
    ExameAberto::definir(c);   // as the study's opening makes it the current one
    ASSERT_TRUE(c->dadosProjeto);
    // The grid as the study's opening sets it.
    CPontosPST* grade = c->dadosProjeto->getGradePontos();
    janela->ui->grdPontos->setModel(grade);
    const int antes = janela->ui->grdPontos->model()->rowCount();
    auto* pontos = abrirPeloMenu<CfrmPontos>("actionNovo_Ponto", "frmPontos");
    ASSERT_NE(pontos, nullptr);
    apertar(pontos, "btnNovo");
    digitar(pontos, "txtNome", "Condilio");
    digitar(pontos, "txtSigla", "Co");
    apertar(pontos, "btnSalvar");
    ASSERT_EQ(janela->ui->grdPontos->model()->rowCount(), antes + 1)
        << perguntador->textos().join("|").toStdString() << " controle " << (p->controleExame == c) << " lista "
        << c->dadosProjeto->getPontos()->registros.size();
    QStringList siglas;
    for (int i = 0; i < grade->rowCount(); ++i)
        siglas << grade->index(i, 2).data().toString();
    EXPECT_TRUE(siglas.contains("Co"));
    // Renamed, it shows the new name at once; the registration points stay last.
    digitar(pontos, "txtSigla", "Cd");
    apertar(pontos, "btnSalvar");
    siglas.clear();
    for (int i = 0; i < grade->rowCount(); ++i)
        siglas << grade->index(i, 2).data().toString();
    EXPECT_TRUE(siglas.contains("Cd"));
    EXPECT_FALSE(siglas.contains("Co"));
    EXPECT_EQ(grade->registros.last()->id, 10009);
    janela->ui->grdPontos->setModel(nullptr);
    ExameAberto::definir(nullptr);
}
