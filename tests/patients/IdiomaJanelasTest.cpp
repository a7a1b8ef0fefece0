// One language throughout: the main window and the start window, built as the program
// builds them, show no Portuguese text under "en-US" (with no downloaded table: the
// built-in English one serves) and no English text under "pt-br". Every finding is
// reported by the object names that lead to it, so the gaps left by new forms can be
// filled from the test's output.
//
// With the environment variable TAVUKO_TEXTOS_VISIVEIS set to a file name, every visible
// text of both windows is written there too ("language<TAB>where<TAB>kind<TAB>text"), which
// tools/textos_traducao.py reads.
#include "JanelaInicioTeste.h"

#include "CContexto.h"
#include "CListaTraducoes.h"
#include "TabelaTraducao.h"
#include "TextosVisiveis.h"
#include "ui_CfrmInicio.h"

#include <QMenu>

#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

// The findings of one window: texts in the language that should not be there.
QStringList achados(QWidget* janela, const IdiomaTextos& idiomas, bool procurarPortugues, QTextStream* saida,
                    const QString& rotulo)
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
        // The main window's title is the program's name (and then the study's).
        if (t.tipo == QLatin1String("titulo") && t.texto.contains(QCoreApplication::applicationName()))
            continue;
        const bool errado = procurarPortugues ? idiomas.portugues(t.texto) : idiomas.ingles(t.texto);
        if (errado)
            r << QStringLiteral("%1 [%2]: %3").arg(t.onde, t.tipo, t.texto);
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
        QTest::qWait(2000);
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
    QStringList percorrer(bool procurarPortugues, const std::function<void(VUXQuilm*, CfrmInicio*)>& conferir)
    {
        CParametros* p = CParametros::getInstancia();
        trocarTabela();
        auto* principal = new VUXQuilm();
        auto* inicio = new CfrmInicio(nullptr);
        CListaTraducoes embutida;
        lerTraducaoXml(&embutida, QFile::encodeName(caminhoTraducaoEmbutida()));
        EXPECT_GT(embutida.size(), 100);
        const IdiomaTextos idiomas(&embutida);
        auto arquivo = arquivoTextos();
        QTextStream saida(arquivo.get());
        QTextStream* destino = arquivo ? &saida : nullptr;
        const QString rotulo = procurarPortugues ? "en" : "pt";
        QStringList r = achados(principal, idiomas, procurarPortugues, destino, rotulo);
        r += achados(inicio, idiomas, procurarPortugues, destino, rotulo);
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
        EXPECT_EQ(inicio->ui->tabInicio->tabText(0), "Recents");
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

TEST(IdiomaTextosTeste, TableColumnsAndWordsDecide)
{
    CListaTraducoes tabela;
    auto* t = new CTraducao();
    t->Controle = "actionSalvar";
    t->Portugues = "Salvar";
    t->English = t->Texto = "Save";
    tabela.adicionar(t);
    const IdiomaTextos idiomas(&tabela);
    struct Caso
    {
        const char* texto;
        bool portugues, ingles;
    } casos[] = {
        {"Salvar", true, false},        {"&Save", false, true},         {"Salvar / Save", true, true},
        {"Posição MPR", true, false},   {"Open the file", false, true}, {"DICOM 3D", false, false},
        {"Axial", false, false},        {"www.tavuko.com", false, false}, {"Nome do Curso:", true, false},
        {"Course Name:", false, true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(idiomas.portugues(QString::fromUtf8(c.texto)), c.portugues) << c.texto;
        EXPECT_EQ(idiomas.ingles(QString::fromUtf8(c.texto)), c.ingles) << c.texto;
    }
}
