// One language throughout: the main window and the start window, built as the program
// builds them, show only English under "en-US" (with no downloaded table: the built-in
// English one serves) and no English text under "pt-br", each text judged by the allow-lists
// of TextosVisiveis.h. Every finding is reported by the object names that lead to it, so the
// gaps left by new forms can be filled from the test's output; a table missing one English
// text is found so. (The walk over every window, dialog and message with a study open is
// IdiomaJanelasEstudo, in the reports tests.)
//
// With the environment variable TAVUKO_TEXTOS_VISIVEIS set to a file name, every visible
// text of both windows is written there too ("language<TAB>where<TAB>kind<TAB>text"), which
// tools/textos_traducao.py reads.
#include "JanelaInicioTeste.h"
#include "support/EsperaTela.h"

#include "CContexto.h"
#include "CListaTraducoes.h"
#include "TabelaTraducao.h"
#include "TextosVisiveis.h"
#include "ui_CfrmInicio.h"

#include <QHash>
#include <QMenu>

#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

// Where a text is shown and as what: the key of the same control's text in another language.
QString chave(const TextoVisivel& t) { return t.onde + QLatin1Char('\t') + t.tipo; }

// The texts a window shows, by where and as what.
QHash<QString, QString> textosPorControle(QWidget* janela)
{
    QHash<QString, QString> r;
    for (const TextoVisivel& t : textosVisiveis(janela))
        r.insert(chave(t), t.texto);
    return r;
}

// The findings of one window: texts in the language that should not be there. originais:
// what each control shows under Portuguese (its form's own text), for the English walk.
QStringList achados(QWidget* janela, const IdiomaTextos& idiomas, bool procurarPortugues, QTextStream* saida,
                    const QString& rotulo, const QHash<QString, QString>& originais = {})
{
    QStringList r;
    for (const TextoVisivel& t : textosVisiveis(janela)) {
        if (saida)
            *saida << rotulo << '\t' << t.onde << '\t' << t.tipo << '\t'
                   << QString(t.texto).replace('\n', "\\n").replace('\t', ' ') << '\n';
        // The language button names both languages on purpose: it is how a reader of either
        // finds it.
        if (t.onde.endsWith(QLatin1String("btnEnglish")))
            continue;
        // The prefixes offered for element names are codes that name files on disk.
        if (t.onde.contains(QLatin1String("/cmbPrefixo/")))
            continue;
        // The main window's title is the program's name (and then the study's).
        if (t.tipo == QLatin1String("titulo") && t.texto.contains(QCoreApplication::applicationName()))
            continue;
        const QStringList errado =
            procurarPortugues ? idiomas.naoIngles(t.texto, originais.value(chave(t))) : idiomas.naoPortugues(t.texto);
        if (!errado.isEmpty())
            r << QStringLiteral("%1 [%2]: %3 (%4)").arg(t.onde, t.tipo, t.texto, errado.join(QLatin1String(", ")));
    }
    return r;
}

// With TAVUKO_CAPTURAS naming a folder, both windows are shown and shot with xwd there
// ("<language>-principal.xwd", "<language>-inicio.xwd"), for a person to look at.
void capturar(QWidget* principal, QWidget* inicio, const QString& rotulo)
{
    const QString pasta = qEnvironmentVariable("TAVUKO_CAPTURAS");
    if (pasta.isEmpty())
        return;
    principal->resize(1600, 900);
    principal->show();
    inicio->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    for (const auto& par : {std::pair<QWidget*, const char*>{principal, "principal"}, {inicio, "inicio"}}) {
        if (par.first == inicio) {
            inicio->show();
            inicio->move(principal->geometry().center() - QPoint(inicio->width() / 2, inicio->height() / 2));
        }
        if (!aguardarTela(par.first))
            ADD_FAILURE() << "the window was not shown";
        QProcess xwd;
        xwd.setStandardOutputFile(QStringLiteral("%1/%2-%3.xwd").arg(pasta, rotulo, QLatin1String(par.second)));
        xwd.start(QStringLiteral("xwd"), {QStringLiteral("-id"), QString::number(par.first->winId()),
                                          QStringLiteral("-silent")});
        xwd.waitForFinished(20000);
    }
    inicio->hide();
    principal->hide();
}

std::unique_ptr<QFile> arquivoTextos()
{
    const QString nome = qEnvironmentVariable("TAVUKO_TEXTOS_VISIVEIS");
    if (nome.isEmpty())
        return nullptr;
    auto f = std::make_unique<QFile>(nome);
    if (!f->open(QIODevice::Append | QIODevice::Text))
        return nullptr;
    return f;
}

} // namespace

class IdiomaJanelas : public JanelaInicioTeste
{
protected:
    QString idiomaAnterior;
    void SetUp() override
    {
        JanelaInicioTeste::SetUp();
        idiomaAnterior = CParametros::getInstancia()->idioma;
    }
    void TearDown() override
    {
        CParametros* p = CParametros::getInstancia();
        p->idioma = idiomaAnterior;
        trocarTabela();
        JanelaInicioTeste::TearDown();
    }
    // The table is built again on its next use, for the language of then.
    static void trocarTabela()
    {
        CParametros* p = CParametros::getInstancia();
        delete p->traducoes;
        p->traducoes = nullptr;
    }

    // Builds a main window and its start window in the current language, as the program
    // does, and returns the texts of the other language that they show.
    QStringList percorrer(bool procurarPortugues, const std::function<void(VUXQuilm*, CfrmInicio*)>& conferir,
                          const std::function<void(CListaTraducoes*)>& mudarTabela = {})
    {
        CParametros* p = CParametros::getInstancia();
        // Under English, what each control shows under Portuguese: the texts its form gives it.
        QHash<QString, QString> originaisPrincipal, originaisInicio;
        if (procurarPortugues) {
            const QString idioma = p->idioma;
            p->idioma = QStringLiteral("pt-br");
            trocarTabela();
            auto* principal = new VUXQuilm();
            auto* inicio = new CfrmInicio(nullptr);
            originaisPrincipal = textosPorControle(principal);
            originaisInicio = textosPorControle(inicio);
            delete inicio;
            delete principal;
            p->idioma = idioma;
        }
        trocarTabela();
        if (mudarTabela)
            mudarTabela(p->getTraducoes());
        auto* principal = new VUXQuilm();
        auto* inicio = new CfrmInicio(nullptr);
        // The judge reads the same table as the program, changes included.
        CListaTraducoes embutida;
        lerTraducaoXml(&embutida, QFile::encodeName(caminhoTraducaoEmbutida()));
        EXPECT_GT(embutida.size(), 100);
        if (mudarTabela)
            mudarTabela(&embutida);
        const IdiomaTextos idiomas(&embutida);
        EXPECT_TRUE(idiomas.dicionariosAusentes().isEmpty())
            << "the spell checker's dictionaries are missing (scripts/install-deps.sh installs hunspell-en-us and hunspell-pt-br): " << idiomas.dicionariosAusentes().join(' ').toStdString();
        auto arquivo = arquivoTextos();
        QTextStream saida(arquivo.get());
        QTextStream* destino = arquivo ? &saida : nullptr;
        const QString rotulo = procurarPortugues ? "en" : "pt";
        QStringList r = achados(principal, idiomas, procurarPortugues, destino, rotulo, originaisPrincipal);
        r += achados(inicio, idiomas, procurarPortugues, destino, rotulo, originaisInicio);
        if (destino)
            saida.flush();
        conferir(principal, inicio);
        capturar(principal, inicio, rotulo);
        delete inicio;
        delete principal;
        // The suite's window is the program's main window again.
        gContexto.setJanelaPrincipal(janela);
        p->registrarJanela(janela);
        return r;
    }
};

TEST_F(IdiomaJanelas, EnglishWindowsShowNoPortuguese)
{
    CParametros* p = CParametros::getInstancia();
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        p->gravarValor(QString::fromLatin1(chave), QString(), false);
    p->idioma = "en-US";
    QFile::remove(caminhoTabelaTraducao());
    const QStringList r = percorrer(true, [](VUXQuilm* principal, CfrmInicio* inicio) {
        // Spot checks of the three ways a text is translated.
        EXPECT_EQ(principal->findChild<QMenu*>("menuArquivo")->title(), "File");
        EXPECT_EQ(inicio->ui->tabInicio->tabText(0), "Recent");
        EXPECT_EQ(inicio->ui->groupBox->title(), "Import Data : ");
    });
    EXPECT_TRUE(r.isEmpty()) << r.size() << " Portuguese texts under en-US:\n" << r.join('\n').toStdString();
}

TEST_F(IdiomaJanelas, PortugueseWindowsShowNoEnglish)
{
    CParametros::getInstancia()->idioma = "pt-br";
    const QStringList r = percorrer(false, [](VUXQuilm* principal, CfrmInicio* inicio) {
        EXPECT_EQ(principal->findChild<QMenu*>("menuArquivo")->title(), "Arquivo");
        EXPECT_EQ(inicio->ui->tabInicio->tabText(0), "Recentes");
    });
    EXPECT_TRUE(r.isEmpty()) << r.size() << " English texts under pt-br:\n" << r.join('\n').toStdString();
}

// The walk fails on a missing translation: with an entry taken out of the table (the test's
// copy, not the product's file: from what the program reads and from what the walk judges
// by), the English walk names the control that shows the Portuguese text; so too for a
// Portuguese text whose words the English dictionary takes ("Cor", "Nome App").
TEST_F(IdiomaJanelas, EnglishWalkNamesATextTheTableLacks)
{
    CParametros* p = CParametros::getInstancia();
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        p->gravarValor(QString::fromLatin1(chave), QString(), false);
    p->idioma = "en-US";
    for (const char* portugues : {"Imprimir...", "Cor", "Nome App"}) {
        SCOPED_TRACE(portugues);
        QFile::remove(caminhoTabelaTraducao());
        const QString texto = QString::fromUtf8(portugues);
        QStringList tirados;
        const QStringList r = percorrer(
            true, [](VUXQuilm*, CfrmInicio*) {},
            [&tirados, texto](CListaTraducoes* tabela) {
                for (int i = tabela->size() - 1; i >= 0; --i)
                    if (tabela->at(i)->Portugues == texto) {
                        tirados << tabela->at(i)->Controle;
                        delete tabela->retirar(i);
                    }
            });
        ASSERT_FALSE(tirados.isEmpty());
        bool nomeado = false;
        for (const QString& achado : r)
            for (const QString& controle : tirados)
                nomeado = nomeado || (achado.contains(controle.section('.', -1)) && achado.contains(texto));
        EXPECT_TRUE(nomeado) << tirados.join(' ').toStdString() << "\n" << r.join('\n').toStdString();
    }
}

TEST(IdiomaTextosTeste, AllowListsDecide)
{
    CListaTraducoes tabela;
    auto* t = new CTraducao();
    t->Controle = "actionSalvar";
    t->Portugues = "Salvar";
    t->English = t->Texto = "Save";
    tabela.adicionar(t);
    auto* g = new CTraducao();
    g->Controle = "btnGaleria";
    g->Portugues = "Galeria";
    g->English = g->Texto = "Gallery";
    tabela.adicionar(g);
    IdiomaTextos idiomas(&tabela, false);
    // Texts of a form, Portuguese that the English dictionary takes word by word.
    idiomas.aceitarFormularios({"Cor", "Nome :"});
    ASSERT_TRUE(idiomas.dicionariosAusentes().isEmpty())
        << "the spell checker's dictionaries are missing (scripts/install-deps.sh installs hunspell-en-us and hunspell-pt-br): " << idiomas.dicionariosAusentes().join(' ').toStdString();
    idiomas.aceitarNomes({"Zavier Rozav"});
    struct Caso
    {
        const char* texto;
        bool ingles;      // accepted under English
        bool portugues;   // accepted under Portuguese
    } casos[] = {
        {"Salvar", false, true},
        {"&Save", true, false},
        {"Salvar / Save", false, false},
        {"Posição MPR", false, true},
        {"Open the file", true, false},
        {"DICOM 3D", true, true},
        {"Axial", true, true},
        {"www.tavuko.com", true, true},
        {"Nome do Curso:", false, true},
        {"Course Name:", true, false},
        // Words no list of known-bad words holds: an allow-list refuses them all the same.
        {"Galeria", false, true},
        {"Imprimir...", false, true},
        {"Vídeos", false, true},
        {"Número", false, true},
        {"Articulator: Nenhum", false, false},
        {"Group: Padrao", false, false},
        {"Galery", false, true},
        {"Mark withou ajusting", false, false},
        // A form's own text stays Portuguese whatever the dictionary says of its words.
        {"Cor", false, true},
        {"&Cor", false, true},
        {"Nome :", false, true},
        // Names: numbers and units, files and folders, acronyms, the patient's data.
        {"0.00mm", true, true},
        {"Cranium/0001.dcm", true, true},
        {"ANB 2.0", true, true},
        {"Zavier Rozav", true, true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(idiomas.ingles(QString::fromUtf8(c.texto)), c.ingles) << c.texto;
        EXPECT_EQ(idiomas.portugues(QString::fromUtf8(c.texto)), c.portugues) << c.texto;
    }
    EXPECT_EQ(idiomas.naoIngles("Articulator: Nenhum"), QStringList{"Nenhum"});
}
