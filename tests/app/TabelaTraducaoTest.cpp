/*
 * Checks the interface translation from the XML table on disk to the texts shown on widgets. A
 * sample table is written to a temporary data folder, read into the list held by the CParametros
 * singleton, and then queried by key, by phrase and by id, or applied to a whole form. Other tests
 * cover where the table comes from: the local file, its backup, the built-in entries or a download
 * from a local HTTP server. The singleton's language, data folder and table are shared by the
 * tests, so each test sets the language it needs before it looks anything up.
 */
#include "CListaTraducoes.h"
#include "CParametros.h"
#include "TabelaTraducao.h"

#include "support/FakePerguntador.h"
#include "support/TestHttpServer.h"
#include "ui_frmTesteTraducao.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The table file as the service writes it: .NET serializer layout, CR LF, children in any
// order, an unknown child, an entry without "Id", a key given twice, a phrase entry.
const char kTabela[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<ArrayOfTraducao xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
    "  <Traducao>\r\n    <Id>1</Id>\r\n    <Controle>frmTeste.btnSalvar</Controle>\r\n"
    "    <Texto>Guardar</Texto>\r\n    <Portugues>Salvar</Portugues>\r\n    <English>Save</English>\r\n"
    "    <Descricao>d</Descricao>\r\n    <Sistema>3</Sistema>\r\n    <Idioma>es-ES</Idioma>\r\n  </Traducao>\r\n"
    "  <Traducao>\r\n    <Texto>Otro</Texto>\r\n    <Controle>frmTeste.btnSalvar</Controle>\r\n    <Id>2</Id>\r\n  </Traducao>\r\n"
    "  <Traducao>\r\n    <Extra><Dentro>x</Dentro></Extra>\r\n    <Controle>frmTeste.TTbtnSalvar</Controle>\r\n"
    "    <Texto>Guardar el estudio</Texto>\r\n  </Traducao>\r\n"
    "  <Traducao><Id>4</Id><Controle>frmTeste.btnAbrir</Controle><Texto>Abrir-es</Texto></Traducao>\r\n"
    "  <Traducao><Id>5</Id><Controle>frmTeste.grpOpcoes</Controle><Texto>Opciones</Texto></Traducao>\r\n"
    "  <Traducao><Id>6</Id><Controle>frmTeste.lblNome</Controle><Texto>Nombre</Texto></Traducao>\r\n"
    "  <Traducao><Id>7</Id><Controle>frmTeste.chkAnonimo</Controle><Texto>Anónimo</Texto></Traducao>\r\n"
    "  <Traducao><Id>8</Id><Controle>tabWidget_tab</Controle><Texto>General-es</Texto></Traducao>\r\n"
    "  <Traducao><Id>9</Id><Controle>frmTeste.treeListac2</Controle><Texto>Tamaño</Texto></Traducao>\r\n"
    "  <Traducao><Id>10</Id><Controle>frmTeste.menuArquivo</Controle><Texto>Archivo</Texto></Traducao>\r\n"
    "  <Traducao><Id>11</Id><Controle>frmTeste.actionSair</Controle><Texto>Salir</Texto></Traducao>\r\n"
    "  <Traducao><Id>12</Id><Controle>btnSalvar</Controle><Texto>Guardar-principal</Texto></Traducao>\r\n"
    "  <Traducao><Id>13</Id><Controle>ltrPalavraFrase</Controle><Portugues>  Bom dia </Portugues><Texto>Buenos días</Texto></Traducao>\r\n"
    "  <Traducao><Id>14</Id><Controle>msg.salvo</Controle><Texto>Archivo %1 guardado</Texto></Traducao>\r\n"
    "</ArrayOfTraducao>\r\n";

// Works on the one CParametros instance of the process, with a temporary folder for each test, so
// table files written by one test are not seen by the next.
class TabelaTraducao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        p = CParametros::getInstancia();
        // The singleton outlives the fixture, so the settings are loaded by the first test that
        // finds no name set and skipped by later ones.
        if (p->nomeArquivos.isEmpty()) {
            p->nomeArquivos = "Tavuko";
            p->carregarIni("Tavuko.ini", {"tavuko"});
        }
        idiomaAntes = p->idioma;
        // The closing slash is needed: file paths are made by appending the name directly to
        // pastaDados.
        p->pastaDados = dir.path() + "/3d/";
        QDir().mkpath(p->pastaDados);
        p->gravarValor("hostWeb", "", false);   // offline unless a test sets a server
    }
    // The language and the table live in the singleton, so without this the next test would start
    // with this one's Spanish entries and language.
    void TearDown() override
    {
        p->idioma = idiomaAntes;
        p->getTraducoes()->limpar();
    }
    // A failed ASSERT here leaves only this helper, and the calling test goes on. The file is
    // closed when f goes out of scope, so the content is on disk before anything reads it back.
    void escrever(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // A missing file and an empty one both give an empty array, so compare the result with the
    // expected content.
    QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Loads kTabela as the running table in the language given.
    CListaTraducoes* tabela(const char* idioma)
    {
        p->idioma = idioma;
        escrever(p->pastaDados + "tabela.xml", kTabela);
        lerTraducaoXml(p->getTraducoes(), QFile::encodeName(p->pastaDados + "tabela.xml"));
        return p->getTraducoes();
    }
    // Copies the text out of the pointer that the lookup returns, so the result stays valid when a
    // test later empties the table.
    QString busca(const QString& chave, const QString& pt, const QString& en)
    {
        return *buscarTraducao(p->getTraducoes(), chave, pt, en);
    }

    CParametros* p = nullptr;
    QString idiomaAntes;
    QTemporaryDir dir;
};

} // namespace

TEST_F(TabelaTraducao, ReadsTheFileFormat)
{
    // This is the shared list itself, not a copy. It holds three entries in long form plus those
    // with ids 4 to 14, which makes 14.
    CListaTraducoes* lista = tabela("es-ES");
    ASSERT_EQ(lista->size(), 14);
    const CTraducao* t = lista->at(0);
    EXPECT_EQ(t->Id, 1);
    EXPECT_EQ(t->Controle, "frmTeste.btnSalvar");
    EXPECT_EQ(t->Texto, "Guardar");
    EXPECT_EQ(t->Portugues, "Salvar");
    EXPECT_EQ(t->English, "Save");
    EXPECT_EQ(t->Descricao, "d");
    EXPECT_EQ(t->Sistema, 3);
    EXPECT_EQ(t->Idioma, "es-ES");
    EXPECT_EQ(lista->at(1)->Idioma, "pt-BR");            // default
    EXPECT_EQ(lista->at(2)->Id, 0);                      // no "Id" child
    EXPECT_EQ(lista->at(2)->Texto, "Guardar el estudio"); // unknown child skipped

    // Reading again empties the list first; a missing file leaves it empty.
    lerTraducaoXml(lista, QFile::encodeName(p->pastaDados + "nao-existe.xml"));
    EXPECT_EQ(lista->size(), 0);
}

TEST_F(TabelaTraducao, BrokenDocumentKeepsTheEntriesReadBeforeTheError)
{
    QByteArray quebrado(kTabela);
    // The opening tag and the Id element take 20 characters and "<Controle>" another 10, so the
    // text stops right after that tag. Entry 5 is dropped whole and the four before it stay.
    quebrado.truncate(quebrado.indexOf("<Traducao><Id>5</Id>") + 30);   // ends inside entry 5
    escrever(p->pastaDados + "q.xml", quebrado);
    CListaTraducoes lista;
    lerTraducaoXml(&lista, QFile::encodeName(p->pastaDados + "q.xml"));
    EXPECT_EQ(lista.size(), 4);

    // The same list still holds four entries here, so a size of 0 shows both that reading empties
    // it first and that an unfinished entry is not added.
    escrever(p->pastaDados + "lixo.xml", "<ArrayOfTraducao><Traducao><Id>1</Id></Trad");
    lerTraducaoXml(&lista, QFile::encodeName(p->pastaDados + "lixo.xml"));
    EXPECT_EQ(lista.size(), 0);
}

// Order of choice in the lookup: a Portuguese tag takes the Portuguese argument, an English tag
// takes the English argument if it is not empty, then comes the table text, and a key without an
// entry falls back to Portuguese.
TEST_F(TabelaTraducao, Lookup)
{
    tabela("es-ES");
    EXPECT_EQ(busca("frmTeste.btnSalvar", "Salvar", ""), "Guardar");          // first of two wins
    EXPECT_EQ(busca("frmTeste.btnSalvar", "Salvar", "Save"), "Guardar");      // en is not Spanish
    EXPECT_EQ(busca("frmteste.btnsalvar", "Salvar", ""), "Salvar");           // keys are case-sensitive
    EXPECT_EQ(busca("msg.naoExiste", "Texto", "Text"), "Texto");              // missing: Portuguese
    // The entry stores "  Bom dia " with spaces around it, so both the stored phrase and the one
    // asked for must be trimmed to match.
    EXPECT_EQ(busca("ltrPalavraFrase", "Bom dia", ""), "Buenos días");       // trimmed match
    EXPECT_EQ(busca("ltrPalavraFrase", " Bom dia  ", ""), "Buenos días");
    // The table does have an entry under the phrase key, but its Portuguese text differs, so the
    // phrase comes back as given.
    EXPECT_EQ(p->traduzirFrase("Boa noite"), "Boa noite");
    EXPECT_EQ(*p->traduzir("Salvar", "frmTeste.btnSalvar", ""), "Guardar");
    EXPECT_EQ(buscarTraducaoPorId(p->getTraducoes(), 7)->Texto, QString::fromUtf8("Anónimo"));
    EXPECT_EQ(buscarTraducaoPorId(p->getTraducoes(), 99), nullptr);

    p->idioma = "en-US";
    EXPECT_EQ(busca("frmTeste.btnSalvar", "Salvar", "Save"), "Save");
    // With no English argument the table text is used as it stands. The entry is marked es-ES
    // while the language is en-US, so the entry's own language does not filter the lookup.
    EXPECT_EQ(busca("frmTeste.btnSalvar", "Salvar", ""), "Guardar");
    // Takes no list: it searches the table held by the singleton.
    EXPECT_EQ(traduzirChave("frmTeste.btnSalvar", "Salvar", ""), "Guardar");
    // The language tag is compared without regard to case, unlike the keys.
    p->idioma = "PT-br";
    EXPECT_EQ(busca("frmTeste.btnSalvar", "Salvar", "Save"), "Salvar");

    p->idioma = "es-ES";
    p->getTraducoes()->limpar();
    EXPECT_EQ(busca("frmTeste.btnSalvar", "Salvar", ""), "Salvar");          // empty table
}

TEST_F(TabelaTraducao, MessageUsesTheTableTextAndItsMarker)
{
    tabela("es-ES");
    // Must exist before the message is shown, since it stands in for the dialog and records the
    // text.
    FakePerguntador perguntador;
    p->mostrarMensagem("Arquivo %1 salvo", "msg.salvo", "a.cef");
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    // The marker is filled after the translation: "Archivo %1 guardado" with a.cef. A table text
    // without %1 would lose the file name.
    EXPECT_EQ(perguntador.perguntas[0].texto, "Archivo a.cef guardado");
}

TEST_F(TabelaTraducao, ArabicOverride)
{
    CListaTraducoes* lista = tabela("ar-SA");
    const QString arquivo = dir.path() + "/arabe.txt";
    // Each line is an id, a bar and the new text. Only the first bar separates, so "1|a|b" gives
    // "a|b". The id 99 has no entry and the last line has no bar, so both are passed over, and the
    // CR at a line end is not kept in the text.
    escrever(arquivo, QString::fromUtf8("6|اسم\r\n99|nada\n1|a|b\nsem barra\n").toUtf8());
    aplicarTraducaoArabe(lista, arquivo);
    EXPECT_EQ(buscarTraducaoPorId(lista, 6)->Texto, QString::fromUtf8("اسم"));
    EXPECT_EQ(buscarTraducaoPorId(lista, 1)->Texto, "a|b");
    EXPECT_EQ(buscarTraducaoPorId(lista, 5)->Texto, "Opciones");
    aplicarTraducaoArabe(lista, dir.path() + "/nao-existe.txt");   // no change, no failure
    EXPECT_EQ(buscarTraducaoPorId(lista, 6)->Texto, QString::fromUtf8("اسم"));
}

TEST_F(TabelaTraducao, LoadsTheLocalFileOrItsBackup)
{
    p->idioma = "es-ES";
    // Local file present: no download, read as it is.
    // The built-in English entries follow the file's own.
    CListaTraducoes embutida;
    // Read only to learn its size and first key, so the counts below still hold when entries are
    // added to the built-in table.
    lerTraducaoXml(&embutida, QFile::encodeName(caminhoTraducaoEmbutida()));
    ASSERT_GT(embutida.size(), 0);
    escrever(p->pastaDados + "es-ES.xml", kTabela);
    // The caller owns the list returned, hence the unique_ptr and the reset calls below.
    std::unique_ptr<CListaTraducoes> lista(carregarTraducoes());
    EXPECT_EQ(lista->size(), 14 + embutida.size());
    EXPECT_EQ(lista->at(0)->Texto, "Guardar");
    // The file's entries take places 0 to 13, so 14 is the first built-in one. The order matters
    // because the first entry with a key wins: the file's text goes before the built-in text.
    EXPECT_EQ(lista->at(14)->Controle, embutida.at(0)->Controle);

    // File missing, download failing (offline), backup present: restored from the backup.
    QFile::remove(p->pastaDados + "es-ES.xml");
    escrever(p->pastaDados + "es-ES.xml.bk", kTabela);
    lista.reset(carregarTraducoes());
    EXPECT_EQ(lista->size(), 14 + embutida.size());
    // The backup is also written back as the table file, not just read into the list.
    EXPECT_EQ(ler(p->pastaDados + "es-ES.xml"), QByteArray(kTabela));

    // A tag stored in another case still finds its file.
    p->idioma = "es-es";
    lista.reset(carregarTraducoes());
    EXPECT_EQ(lista->size(), 14 + embutida.size());

    // English without any file: the built-in table alone.
    p->idioma = "en-US";
    lista.reset(carregarTraducoes());
    EXPECT_EQ(lista->size(), embutida.size());
    // The English argument is empty, so "File" can only come from the built-in table.
    EXPECT_EQ(textoTraducao("en-US", lista.get(), "menuArquivo", "Arquivo", QString()), "File");

    // Portuguese: nothing to download, an empty table.
    p->idioma = "pt-BR";
    lista.reset(carregarTraducoes());
    EXPECT_EQ(lista->size(), 0);
    EXPECT_FALSE(QFile::exists(p->pastaDados + "pt-BR.xml"));
}

TEST_F(TabelaTraducao, DownloadKeepsABackupAndRestoresItOnFailure)
{
    TestHttpServer servidor;
    servidor.responder("/app/p/getAnalise.aspx", QByteArray(kTabela));
    // Replaces the empty host from SetUp, which kept the test offline.
    p->gravarValor("hostWeb", servidor.base(), false);
    p->idioma = "es-ES";

    baixarTraducao();
    ASSERT_EQ(servidor.pedidos("/app/p/getAnalise.aspx").size(), 1);
    const auto pedido = servidor.pedidos("/app/p/getAnalise.aspx").first();
    EXPECT_EQ(pedido.consulta.queryItemValue("pst"), "traducao");
    // The request carries the tag in lower case, while the file name below keeps the case of the
    // stored tag.
    EXPECT_EQ(pedido.consulta.queryItemValue("lang"), "es-es");
    EXPECT_FALSE(pedido.consulta.queryItemValue("s").isEmpty());
    EXPECT_EQ(ler(p->pastaDados + "es-ES.xml"), QByteArray(kTabela));
    EXPECT_EQ(ler(p->pastaDados + "es-ES.xml.bk"), QByteArray(kTabela));

    // A later failure puts the backup back over whatever the table file holds.
    escrever(p->pastaDados + "es-ES.xml", "estragado");
    // The error answer has a body, which must not end up in the table file.
    servidor.responder("/app/p/getAnalise.aspx", QByteArray("erro"), 500);
    baixarTraducao();
    EXPECT_EQ(ler(p->pastaDados + "es-ES.xml"), QByteArray(kTabela));

    // Portuguese: no request at all.
    servidor.limparPedidos();
    p->idioma = "pt-BR";
    baixarTraducao();
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(TabelaTraducao, VersionComparison)
{
    struct Caso { const char* outra; bool maisNova; };
    const Caso casos[] = {
        {"6.0.3.64", true}, {"6.0.9.9", true}, {"6.1.0.0", true}, {"7", true},
        {"6.0.3.63", false}, {"6.0.3.9", false}, {"5.9.9.99", false}, {"6.0.3", false},
        {"6.0.3.63.1", false}, {"x.y", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(versaoMaisNova("6.0.3.63", c.outra), c.maisNova) << c.outra;
    EXPECT_TRUE(versaoMaisNova("6.0", "6.0.0.1"));
}

namespace {
// A form whose texts hold both languages as "Portuguese||English". The menu is built by hand and
// is a child of the window, which deletes it.
struct Formulario
{
    Formulario()
    {
        ui.setupUi(&janela);
        menu = new QMenu("Arquivo||File", &janela);
        // The object name is what ties a widget to the table: with the form's name in front it
        // gives the key frmTeste.menuArquivo.
        menu->setObjectName("menuArquivo");
        QAction* sair = menu->addAction("Sair||Quit");
        sair->setObjectName("actionSair");
        // Has no entry in the table, so it shows what happens to an action that must fall back on
        // its English half.
        QAction* ajuda = menu->addAction("Ajuda||Help");
        ajuda->setObjectName("actionAjuda");
    }
    QWidget janela;
    Ui::frmTeste ui;
    QMenu* menu;
};
} // namespace

// The Spanish table is loaded here as well, so these results also show that under pt-BR the form
// pass does not take its texts.
TEST_F(TabelaTraducao, FormPassInPortugueseTakesThePortugueseHalves)
{
    tabela("pt-BR");
    Formulario f;
    p->traduzirControles(&f.janela);
    EXPECT_EQ(f.janela.windowTitle(), "Teste");
    EXPECT_EQ(f.ui.btnSalvar->text(), "Salvar");
    EXPECT_EQ(f.ui.btnSalvar->toolTip(), "Salvar o estudo");
    EXPECT_EQ(f.ui.btnAbrir->text(), "Abrir");
    EXPECT_EQ(f.ui.grpOpcoes->title(), QString::fromUtf8("Opções"));
    EXPECT_EQ(f.ui.lblNome->text(), "Nome");
    EXPECT_EQ(f.ui.chkAnonimo->text(), QString::fromUtf8("Anônimo"));
    EXPECT_EQ(f.ui.rdbUm->text(), "Um");   // radio buttons take their half too
    EXPECT_EQ(f.ui.tabWidget->tabText(1), QString::fromUtf8("Avançado"));
    EXPECT_EQ(f.ui.treeLista->headerItem()->text(2), "Tamanho");
    EXPECT_EQ(f.menu->title(), "Arquivo");
    EXPECT_EQ(f.menu->actions()[0]->text(), "Sair");
}

// The table text comes first and the English half is the fallback, even in Spanish. Tool tips have
// their own key, with TT before the widget's name, as in frmTeste.TTbtnSalvar.
TEST_F(TabelaTraducao, FormPassInAnotherLanguageUsesTheTable)
{
    tabela("es-ES");
    Formulario f;
    p->traduzirControles(&f.janela);
    EXPECT_EQ(f.janela.windowTitle(), "Test");                     // titles are not looked up
    EXPECT_EQ(f.ui.btnSalvar->text(), "Guardar");
    EXPECT_EQ(f.ui.btnSalvar->toolTip(), "Guardar el estudio");
    EXPECT_EQ(f.ui.btnAbrir->text(), "Abrir-es");
    EXPECT_EQ(f.ui.grpOpcoes->title(), "Opciones");
    EXPECT_EQ(f.ui.lblNome->text(), "Nombre");
    EXPECT_EQ(f.ui.chkAnonimo->text(), QString::fromUtf8("Anónimo"));
    EXPECT_EQ(f.ui.rdbUm->text(), "One");
    EXPECT_EQ(f.ui.tabWidget->tabText(0), "General-es");           // tabWidget_tab, no prefix
    EXPECT_EQ(f.ui.tabWidget->tabText(1), "Advanced");             // no entry: English half
    EXPECT_EQ(f.ui.treeLista->headerItem()->text(0), "Name");
    // A column's key is the tree's name, "c" and the column index, so column 2 is treeListac2.
    // Column 0 has no entry and keeps its English half.
    EXPECT_EQ(f.ui.treeLista->headerItem()->text(2), QString::fromUtf8("Tamaño"));
    EXPECT_EQ(f.menu->title(), "Archivo");
    EXPECT_EQ(f.menu->actions()[0]->text(), "Salir");
    EXPECT_EQ(f.menu->actions()[1]->text(), "Help");

    // The main window's keys carry no prefix.
    QWidget principal;
    // This name is what marks the main window. The button has the same name as the one in
    // frmTeste, but its key is plain btnSalvar, so it gets entry 12 instead of entry 1.
    principal.setObjectName("VUXQuilm");
    auto* botao = new QPushButton("Salvar||Save", &principal);
    botao->setObjectName("btnSalvar");
    p->traduzirControles(&principal);
    EXPECT_EQ(botao->text(), "Guardar-principal");
}

TEST_F(TabelaTraducao, FormPassCoversToolTipsAndActionsNoMenuShows)
{
    CListaTraducoes* t = tabela("en-US");
    // The sample table has nothing for frmX. The entries cover a tool tip, an action's text and
    // that action's tool tip.
    for (const auto& e : {std::pair<const char*, const char*>{"frmX.TTlblA", "Patient name"},
                          {"frmX.actGirar", "Rotate"}, {"frmX.TTactGirar", "Rotate the volume"}}) {
        auto* entrada = new CTraducao();
        entrada->Controle = e.first;
        entrada->Texto = e.second;
        t->adicionar(entrada);
    }
    // The widgets are built anew for each language because the pass replaces their texts, and the
    // "||" halves would be gone by the second round.
    for (const char* idioma : {"en-US", "pt-BR"}) {
        p->idioma = idioma;
        const bool pt = p->idioma.startsWith("pt");
        QWidget janela;
        janela.setObjectName("frmX");
        // Plain Portuguese without a "||" half, so English can only come from the table.
        auto* l = new QLabel("Nome", &janela);
        l->setObjectName("lblA");
        l->setToolTip("Nome do paciente");
        auto* c = new QComboBox(&janela);
        c->setObjectName("cmbB");
        // No entry for this one: its halves supply both languages.
        c->setToolTip("Escolha||Choose");
        auto* barra = new QToolBar(&janela);
        QAction* a = barra->addAction("Girar");
        a->setObjectName("actGirar");
        a->setToolTip("Girar o volume");
        // No tool tip is set. Qt then derives it from the text and keeps it in step, but only as
        // long as the pass does not set one itself.
        QAction* b = barra->addAction("Parar||Stop");
        b->setObjectName("actParar");
        p->traduzirControles(&janela);
        EXPECT_EQ(l->toolTip(), pt ? "Nome do paciente" : "Patient name");
        EXPECT_EQ(c->toolTip(), pt ? "Escolha" : "Choose");
        EXPECT_EQ(a->text(), pt ? "Girar" : "Rotate");
        EXPECT_EQ(a->toolTip(), pt ? "Girar o volume" : "Rotate the volume");
        EXPECT_EQ(b->text(), pt ? "Parar" : "Stop");
        EXPECT_EQ(b->toolTip(), b->text());   // still the one Qt derives from the text
    }
}

// A bare "pt" is not treated as Portuguese by the form pass, and the table is not used either: the
// button has the entry "Guardar" and the first tab "General-es", yet both show their English
// halves.
TEST_F(TabelaTraducao, FormPassWithTagWithoutCountryKeepsEnglishHalves)
{
    tabela("pt");
    Formulario f;
    p->traduzirControles(&f.janela);
    EXPECT_EQ(f.ui.btnSalvar->text(), "Save");
    EXPECT_EQ(f.ui.tabWidget->tabText(0), "General");
}
