// Dictation core: where a dictated text goes in each kind of field, the answers and
// diagnostics of one recognition, and the worker's hand-over to the GUI thread.
#include "Ditado.h"
#include "support/LimiteTravamento.h"

#include "CParametros.h"
#include "CRegiaoPST.h"
#include "ReconhecedorFala.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryFile>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

CRegiaoPST regioesDeTeste()
{
    CRegiaoPST r;
    r.lista = {CRegiao{"Molar inferior direito", "46"}, CRegiao{"Molar inferior esquerdo", "36"},
               CRegiao{"Seio maxilar", "SM"}};
    return r;
}

// A region combo as both windows fill it.
void preencherCombo(QComboBox& c, const CRegiaoPST& regioes)
{
    c.setObjectName("cmbRegiao");
    c.addItem("<Selecione>", "0");
    for (const CRegiao& r : regioes.lista)
        c.addItem(r.nome, r.abreviado);
}

// What the code writes to the standard output while `f` runs.
template <class F>
QString saidaPadrao(F f)
{
    std::fflush(stdout);
    QTemporaryFile arquivo;
    EXPECT_TRUE(arquivo.open());
    const int antes = dup(1);
    dup2(arquivo.handle(), 1);
    f();
    std::fflush(stdout);
    dup2(antes, 1);
    close(antes);
    arquivo.seek(0);
    return QString::fromUtf8(arquivo.readAll());
}

class Receptor : public QObject
{
public:
    QStringList recebidos;
    bool noGui = true;
    void recognizeAsync(QString s)
    {
        noGui = noGui && QThread::currentThread() == qApp->thread();
        recebidos << s;
    }
};

}  // namespace

TEST(Ditado, TextoVaiParaOCampoPeloNome)
{
    const CRegiaoPST regioes = regioesDeTeste();
    const RegrasDitado regras{"<Selecione>", {}};

    // Free text: the first sentence as it came, later ones lower-cased after a space; every
    // "." goes, also inside a number.
    QTextEdit texto;
    texto.setObjectName("txtDialogoFase");
    escreverDitado(&texto, "Lesão no dente 4.6.", &regioes, regras);
    EXPECT_EQ(texto.toPlainText(), "Lesão no dente 46");
    escreverDitado(&texto, "Sem Fratura.", &regioes, regras);
    EXPECT_EQ(texto.toPlainText(), "Lesão no dente 46 sem fratura");
    EXPECT_EQ(texto.textCursor().position(), 0) << "the whole text is replaced";

    // The name is replaced, not lower-cased.
    QLineEdit nome;
    nome.setObjectName("txtNome");
    nome.setText("antigo");
    escreverDitado(&nome, "Cisto Radicular.", &regioes, regras);
    EXPECT_EQ(nome.text(), "Cisto Radicular");

    // A search field without a search rule is not a target.
    QLineEdit pesquisa;
    pesquisa.setObjectName("txtPesquisa");
    escreverDitado(&pesquisa, "cisto", &regioes, regras);
    EXPECT_EQ(pesquisa.text(), "");
    QString pesquisado;
    escreverDitado(&pesquisa, "Cisto.", &regioes,
                   RegrasDitado{"", [&pesquisado](QLineEdit* l) { pesquisado = l->text(); }});
    EXPECT_EQ(pesquisado, "Cisto");

    // Any other field, and no field, are left alone.
    QLineEdit outro;
    outro.setObjectName("txtOutro");
    escreverDitado(&outro, "x", &regioes, regras);
    EXPECT_EQ(outro.text(), "");
    escreverDitado(nullptr, "x", &regioes, regras);
}

TEST(Ditado, RegiaoDitadaEscolhePrimeiraQueContemOTexto)
{
    const CRegiaoPST regioes = regioesDeTeste();
    struct Caso
    {
        const char* ditado;
        int indiceAntes;
        int indiceDepois;
    } casos[] = {
        {"Molar inferior esquerdo.", 0, 2},  // equal, in any letter case
        {"molar", 0, 1},                     // contained: the first in list order
        {"SEIO", 1, 3},
        {"canino", 2, 2},                    // no region: the choice stays
        {".", 2, 2},                         // nothing left after the full stops
    };
    for (const Caso& c : casos) {
        QComboBox combo;
        preencherCombo(combo, regioes);
        combo.setItemText(0, "mudado");
        combo.setCurrentIndex(c.indiceAntes);
        escreverDitado(&combo, c.ditado, &regioes, RegrasDitado{"<Select>", {}});
        EXPECT_EQ(combo.currentIndex(), c.indiceDepois) << c.ditado;
        EXPECT_EQ(combo.itemText(0), "<Select>") << "entry 0 reset in every case: " << c.ditado;
    }
}

TEST(Ditado, RespostasEDiagnosticosDaEscuta)
{
    ReconhecedorRoteiro::instalar();
    ReconhecedorRoteiro::limpar();
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Dente 46."));
    ReconhecedorRoteiro::roteirizar(ResultadoFala::semCorrespondencia());
    ReconhecedorRoteiro::roteirizar(ResultadoFala::cancelado(MotivoCancelamento::Erro, 3, "no microphone"));
    ReconhecedorRoteiro::roteirizar(ResultadoFala::cancelado(MotivoCancelamento::FimDoAudio));

    CParametros* p = CParametros::getInstancia();
    p->idioma = "pt-BR";
    QStringList respostas;
    const QString saida = saidaPadrao([&] {
        for (int i = 0; i < 4; ++i)
            respostas << reconhecerFala();
    });
    EXPECT_EQ(respostas, QStringList({"Dente 46.", "Não entendi =(", "Cancelado!", "Cancelado!"}));
    // The answers the window shows are in the interface's language.
    p->idioma = "en-US";
    ReconhecedorRoteiro::roteirizar(ResultadoFala::semCorrespondencia());
    ReconhecedorRoteiro::roteirizar(ResultadoFala::cancelado(MotivoCancelamento::FimDoAudio));
    QStringList ingles;
    saidaPadrao([&] {
        for (int i = 0; i < 2; ++i)
            ingles << reconhecerFala();
    });
    EXPECT_EQ(ingles, QStringList({"Not understood =(", "Cancelled!"}));
    p->idioma = "pt-BR";
    EXPECT_EQ(saida, "Dente 46.\n"
                     "NOMATCH: Speech could not be recognized.\n"
                     "CANCELED: Reason=1\n"
                     "CANCELED: ErrorCode= 3\n"
                     "CANCELED: ErrorDetails=no microphone\n"
                     "CANCELED: Did you update the subscription info?\n"
                     "CANCELED: Reason=2\n");

    // The key and region come from the settings, and the key reaches neither the output
    // nor the log.
    ConfiguracaoFala vista;
    definirFabricaReconhecedorFala([&vista](const ConfiguracaoFala& c) -> std::unique_ptr<IReconhecedorFala> {
        vista = c;
        return std::make_unique<ReconhecedorRoteiro>();
    });
    ReconhecedorRoteiro::roteirizar(ResultadoFala::cancelado(MotivoCancelamento::Erro, 1, "denied"));
    QString saida2 = saidaPadrao([] { reconhecerFala(); });
    EXPECT_EQ(vista.chave, "5e19b0d73a6c4f28e01d9b7c3f6a2e48");
    EXPECT_EQ(vista.regiao, "brazilsouth");
    EXPECT_EQ(vista.idioma, "pt-BR");
    p->gravarValor("chaveFala", "0123456789abcdef0123456789abcdef", false);
    p->gravarValor("regiaoFala", "eastus", false);
    ReconhecedorRoteiro::roteirizar(ResultadoFala::cancelado(MotivoCancelamento::Erro, 1, "denied"));
    saida2 += saidaPadrao([] { reconhecerFala(); });
    EXPECT_EQ(vista.chave, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(vista.regiao, "eastus");
    p->gravarValor("chaveFala", "", false);
    p->gravarValor("regiaoFala", "", false);
    QFile log(p->caminhoLog());
    const QByteArray registrado = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    for (const char* segredo : {"5e19b0d73a6c4f28e01d9b7c3f6a2e48", "0123456789abcdef0123456789abcdef"}) {
        EXPECT_FALSE(saida2.contains(segredo));
        EXPECT_FALSE(registrado.contains(segredo));
    }
    definirFabricaReconhecedorFala({});
}

// The result is delivered on the GUI thread through the queued signal; the worker deletes
// itself afterwards; stopping every worker cuts a long listen short.
TEST(Ditado, TrabalhadorEntregaNoGuiESeApaga)
{
    ReconhecedorRoteiro::instalar();
    ReconhecedorRoteiro::limpar();
    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("Seio maxilar"), std::chrono::milliseconds(50));
    CParametros::getInstancia()->idioma = "pt-BR";
    Receptor receptor;
    QPointer<WorkerThread> t = iniciarDitado(&receptor, &Receptor::recognizeAsync);
    EXPECT_TRUE(receptor.recebidos.isEmpty()) << "the button does not wait";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !receptor.recebidos.isEmpty() && t.isNull(); }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(receptor.recebidos, QStringList({"Seio maxilar"}));
    EXPECT_TRUE(receptor.noGui);

    ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido("tarde"), std::chrono::seconds(14));
    QPointer<WorkerThread> longo = iniciarDitado(&receptor, &Receptor::recognizeAsync);
    ASSERT_TRUE(QTest::qWaitFor([] { return ReconhecedorRoteiro::escutas() == 2; }, LIMITE_TRAVAMENTO_MS));
    WorkerThread::pararTodos();
    ASSERT_FALSE(longo.isNull());
    EXPECT_TRUE(longo->isFinished());
    ASSERT_TRUE(QTest::qWaitFor([&] { return receptor.recebidos.size() == 2 && longo.isNull(); }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(receptor.recebidos.last(), "Cancelado!");
    definirFabricaReconhecedorFala({});
}
