// What a user saved does not change without being asked, through the main window as the user
// works: updating the phases keeps the phases' work, a plan value that is no number makes
// the plan damaged (named, kept aside at the save), a study that cannot be saved offers a
// copy elsewhere or going on without saving, the damaged-file question opens in front of
// the main window, and a typed video name stays inside the study's folder.
#include "EstudoNaJanela.h"

#include "CBuildPST.h"
#include "CDadosAtor.h"
#include "CFases.h"
#include "Ui_VUXQuilm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QProgressDialog>

#include <functional>

namespace {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escrever(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A plan as this system writes it: a root phase, a phase with a curve element of three
// points (the first x given as `x`), and a phase with a finding.
QByteArray plano(const QByteArray& x = "40")
{
    return "<?xml version=\"1.0\"?>\r\n<ArrayOfFase>\r\n"
           "<Fase><Id>1</Id><Descricao>Planejamento</Descricao></Fase>\r\n"
           "<Fase><Id>2</Id><Descricao>Arco</Descricao><Pai>1</Pai><Atores><Ator><Nome>Curva A</Nome>"
           "<Lado>3</Lado><Tipo>3</Tipo><Fechado>0</Fechado><Itens>"
           "<bz><x>"
           + x
           + "</x><y>20</y><z>3</z></bz><bz><x>50</x><y>30</y><z>3</z></bz><bz><x>60</x><y>20</y><z>3</z></bz>"
             "</Itens></Ator></Atores></Fase>\r\n"
             "<Fase><Id>3</Id><Descricao>Achados</Descricao><Pai>1</Pai><Achado>carie 36</Achado></Fase>\r\n"
             "</ArrayOfFase>\r\n";
}

// The curve points of the element named `nome` in the phases (x of each).
QList<double> pontosX(const QList<CFases*>& fases, const QString& nome)
{
    QList<double> xs;
    for (const CFases* f : fases)
        for (const CDadosAtor* a : f->atores)
            if (a->nome == nome)
                for (const CPonto3d& p : a->pontos)
                    xs << p.x;
    return xs;
}

} // namespace

class NadaSePerde : public EstudoNaJanela
{
protected:
    // A series with a saved plan in its project folder ("<series>_imagens").
    QString serieComPlano(const QString& nome, const QByteArray& conteudo)
    {
        const QString pasta = t.path() + "/" + nome;
        serie(pasta);
        escrever(pasta + "_imagens/paciente.plan", conteudo);
        return pasta;
    }
};

// Tools > Update Phases, then Save: the phases the study's work is in stay, with the curve
// element, the finding and their tree, beside the phases the new definitions bring.
TEST_F(NadaSePerde, UpdatePhasesKeepsTheWorkOfThePhases)
{
    // The definitions of the maker (their local backup: offline, nothing is downloaded) know
    // phase 1, the study's phase 2 under a new description and a new phase 4, not the study's
    // phase 3: the curve moves into the new phase 2, the finding stays with its old phase.
    escrever(p->caminhoDados("tavuko.xml.bk"),
             "<?xml version=\"1.0\"?>\r\n<ArrayOfFase>\r\n"
             "<Fase><Id>1</Id><Descricao>Planejamento</Descricao></Fase>\r\n"
             "<Fase><Id>2</Id><Descricao>Arco novo</Descricao><Pai>1</Pai></Fase>\r\n"
             "<Fase><Id>4</Id><Descricao>Nova</Descricao><Pai>1</Pai></Fase>\r\n"
             "</ArrayOfFase>\r\n");
    const QString pasta = serieComPlano("fases", plano());
    janela->abrirG(pasta);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(pontosX(*janela->build->getFases(), "Curva A").size(), 3) << textos().join(" | ").toStdString();

    QAction* atualizar = janela->findChild<QAction*>("actionAtualizar_Fases");
    ASSERT_NE(atualizar, nullptr);
    atualizar->trigger();
    const auto verificar = [&](const char* quando) {
        SCOPED_TRACE(quando);
        const QList<CFases*>& fases = *janela->build->getFases();
        EXPECT_NE(buscarFase(fases, 4), nullptr);   // what the definitions bring
        CFases* arco = buscarFase(fases, 2);
        ASSERT_NE(arco, nullptr);
        ASSERT_NE(arco->pai, nullptr);
        EXPECT_EQ(arco->pai->numero, 1);
        EXPECT_EQ(arco->getDescricao().toStdString(), "Arco novo");   // the definitions' phase
        ASSERT_EQ(arco->atores.size(), 1);
        EXPECT_EQ(arco->atores.first()->nome, "Curva A");
        EXPECT_EQ(pontosX(fases, "Curva A"), (QList<double>{40, 50, 60}));
        CFases* achados = buscarFase(fases, 3);
        ASSERT_NE(achados, nullptr);
        EXPECT_EQ(achados->achado, "carie 36");
    };
    verificar("after the update");

    ASSERT_TRUE(janela->salvar());
    const QByteArray salvo = ler(pasta + "_imagens/paciente.plan");
    EXPECT_TRUE(salvo.contains("<Nome>Curva A</Nome>")) << salvo.constData();
    e->modificado = false;
    liberarEstudo(janela);
    janela->abrirG(pasta);
    ASSERT_NE(janela->controleExame, nullptr);
    verificar("after save and reopen");
    EXPECT_TRUE(perguntador->perguntas.isEmpty()) << textos().join(" | ").toStdString();
    QFile::remove(p->caminhoDados("tavuko.xml.bk"));
}

// A plan value that is no number does not open as 0: the plan is named as damaged, and the
// save after "open, keep damaged files aside" keeps it byte for byte.
TEST_F(NadaSePerde, APlanValueThatIsNoNumberMakesThePlanDamaged)
{
    const struct
    {
        const char* x;
        bool danificado;
    } casos[] = {{"abc10", true}, {"nan10", true}, {"1e40010", true}, {"10abc", true}, {"", true},
                 {"40", false},   {" 40 ", false}, {"4e1", false}};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.x);
        const QString pasta = serieComPlano(QString("numero%1").arg(n++), plano(caso.x));
        const QString arquivo = pasta + "_imagens/paciente.plan";
        const QByteArray bytes = ler(arquivo);
        perguntador->perguntas.clear();
        perguntador->responder(1);   // open, keep the damaged files aside
        janela->abrirG(pasta);
        CControleExame* e = janela->controleExame;
        ASSERT_NE(e, nullptr);
        if (!caso.danificado) {
            EXPECT_TRUE(perguntador->perguntas.isEmpty()) << textos().join(" | ").toStdString();
            EXPECT_EQ(pontosX(*janela->build->getFases(), "Curva A"), (QList<double>{40, 50, 60}));
            perguntador->esquecerRespostas();
            liberarEstudo(janela);
            continue;
        }
        ASSERT_FALSE(perguntador->perguntas.isEmpty());
        const QString pergunta = perguntador->perguntas.first().texto;
        EXPECT_TRUE(pergunta.contains(arquivo)) << pergunta.toStdString();
        EXPECT_TRUE(pergunta.contains(QString("'%1' is not a number").arg(QString(caso.x).trimmed())))
            << pergunta.toStdString();
        // No point was made 0.
        EXPECT_FALSE(pontosX(*janela->build->getFases(), "Curva A").contains(0.0));

        e->modificado = true;
        ASSERT_TRUE(janela->salvar()) << e->erroGravacao.toStdString();
        const QStringList guardados = QDir(pasta + "_imagens").entryList({"paciente.plan.damaged-*"}, QDir::Files);
        ASSERT_EQ(guardados.size(), 1);
        EXPECT_EQ(ler(pasta + "_imagens/" + guardados.first()), bytes);
        EXPECT_FALSE(ler(arquivo).contains("<x>0</x>")) << ler(arquivo).constData();
        e->modificado = false;
        liberarEstudo(janela);
    }
}

// A study whose folder cannot be written: Exit asks to save, the save fails and says why,
// and then the user can save a copy elsewhere, leave without saving, or stay — never the
// same question again in a loop.
TEST_F(NadaSePerde, AStudyThatCannotBeSavedOffersACopyElsewhereOrLeavingWithoutSaving)
{
    const struct
    {
        const char* nome;
        std::function<void(CControleExame*, const QString& pasta)> bloquear;
    } casos[] = {
        {"project folder under a file",
         [](CControleExame* e, const QString& pasta) {
             escrever(pasta + "/arquivo", "x");
             e->pastaProjeto = pasta + "/arquivo/sub";
         }},
        {"opened read-only", [](CControleExame* e, const QString&) { e->somenteLeitura = true; }},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = serieComPlano(QString("bloqueado%1").arg(n++), plano());
        janela->abrirG(pasta);
        CControleExame* e = janela->controleExame;
        ASSERT_NE(e, nullptr);
        caso.bloquear(e, t.path());
        e->modificado = true;

        // Yes, the save fails and is told, then Cancel: the program stays, the study modified.
        perguntador->perguntas.clear();
        perguntador->responder(int(QMessageBox::Yes));
        perguntador->responder(int(QMessageBox::Ok));   // the failure's message
        perguntador->responder(2);                      // Cancel
        QAction* sair = janela->findChild<QAction*>("actionSair");
        ASSERT_NE(sair, nullptr);
        {
            QCloseEvent fechar;
            QCoreApplication::sendEvent(janela, &fechar);
            EXPECT_FALSE(fechar.isAccepted());
        }
        ASSERT_EQ(perguntador->perguntas.size(), 3) << textos().join(" | ").toStdString();
        EXPECT_EQ(perguntador->perguntas[0].texto, "Save project?\n");
        EXPECT_EQ(perguntador->perguntas[2].tipo, "escolha");
        EXPECT_TRUE(perguntador->perguntas[2].texto.startsWith("The study could not be saved in"))
            << perguntador->perguntas[2].texto.toStdString();
        EXPECT_TRUE(e->modificado);

        // Save in another folder: a copy of the study there, saved, which opens again whole.
        const QString destino = t.path() + QString("/copia%1").arg(n);
        QDir().mkpath(destino);
        perguntador->perguntas.clear();
        perguntador->responder(int(QMessageBox::Yes));
        perguntador->responder(int(QMessageBox::Ok));
        perguntador->responder(0);         // Save in another folder...
        perguntador->responder(destino);   // the folder chosen
        {
            QCloseEvent fechar;
            QCoreApplication::sendEvent(janela, &fechar);
            EXPECT_TRUE(fechar.isAccepted());
        }
        EXPECT_FALSE(e->modificado);
        const QString copia = destino + "/" + QFileInfo(pasta).fileName();
        EXPECT_TRUE(disse("The study was saved in " + copia)) << textos().join(" | ").toStdString();
        EXPECT_EQ(e->pastaExame, copia);
        EXPECT_TRUE(QFileInfo(copia + "_imagens/paciente.plan").isFile());
        EXPECT_EQ(QDir(copia).entryList(QDir::Files).size(), QDir(pasta).entryList(QDir::Files).size());
        // The old study is as it was.
        EXPECT_EQ(ler(pasta + "_imagens/paciente.plan"), plano());
        liberarEstudo(janela);
        janela->show();
        janela->abrirG(copia);
        ASSERT_NE(janela->controleExame, nullptr);
        EXPECT_EQ(pontosX(*janela->build->getFases(), "Curva A"), (QList<double>{40, 50, 60}));

        // Don't save: the window closes, nothing is written.
        e = janela->controleExame;
        caso.bloquear(e, t.path());
        e->modificado = true;
        perguntador->perguntas.clear();
        perguntador->responder(int(QMessageBox::Yes));
        perguntador->responder(int(QMessageBox::Ok));
        perguntador->responder(1);   // Don't save
        {
            QCloseEvent fechar;
            QCoreApplication::sendEvent(janela, &fechar);
            EXPECT_TRUE(fechar.isAccepted());
        }
        EXPECT_EQ(perguntador->perguntas.size(), 3);
        e->modificado = false;
        liberarEstudo(janela);
        janela->show();
    }
}

// Opening a study whose plan is damaged: the question belongs to the main window and the
// opening's progress box is out of its way.
namespace {
// Records, at the damaged-file choice, the box's parent and whether a progress box shows.
class PerguntadorPai : public FakePerguntador
{
public:
    QWidget* pai = nullptr;
    bool progressoVisivel = true;
    QWidget* janela = nullptr;
    int escolha(QMessageBox::Icon icone, QWidget* p, const QString& titulo, const QString& texto,
                const QStringList& botoes, int padrao) override
    {
        pai = p;
        progressoVisivel = false;
        for (QProgressDialog* d : janela->findChildren<QProgressDialog*>())
            progressoVisivel = progressoVisivel || d->isVisible();
        return FakePerguntador::escolha(icone, p, titulo, texto, botoes, padrao);
    }
};
} // namespace

TEST_F(NadaSePerde, TheDamagedFileQuestionComesInFrontOfTheProgressBox)
{
    janela->show();
    const QString pasta = serieComPlano("progresso", plano("abc10"));
    PerguntadorPai perguntas;
    perguntas.janela = janela;
    perguntas.responder(1);
    janela->abrirG(pasta);
    Perguntador::instalar(perguntador);
    ASSERT_FALSE(perguntas.perguntas.isEmpty());
    EXPECT_EQ(perguntas.pai, janela);
    EXPECT_FALSE(perguntas.progressoVisivel);
    ASSERT_NE(janela->controleExame, nullptr);
    janela->controleExame->modificado = false;
}

// A typed video name that leaves the study's folder is refused with a message; nothing is
// written outside.
TEST_F(NadaSePerde, ATypedVideoNameStaysInsideTheStudyFolder)
{
    const QString pasta = serieComPlano("video", plano());
    janela->abrirG(pasta);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    const auto dialogoAntes = VUXQuilm::dialogoVideo();
    for (const char* nome : {"../fora", "../../fora", "a/b", "..", "/tmp/fora", ""}) {
        SCOPED_TRACE(nome);
        VUXQuilm::dialogoVideo() = [nome](VUXQuilm::ValoresVideo* v) {
            v->nome = QString::fromUtf8(nome);
            v->quadros = 2;
            return true;
        };
        perguntador->perguntas.clear();
        janela->findChild<QAction*>("actionSequencia_PNG")->trigger();
        EXPECT_TRUE(disse("Invalid name for the video")) << textos().join(" | ").toStdString();
        EXPECT_TRUE(QDir(t.path()).entryList({"fora*"}).isEmpty());
        EXPECT_TRUE(QDir(pasta).entryList({"fora*"}).isEmpty());
        EXPECT_FALSE(QFileInfo::exists("/tmp/fora.png"));
    }
    VUXQuilm::dialogoVideo() = dialogoAntes;
    e->modificado = false;
}

TEST_F(NadaSePerde, SavingAFilterThroughALinkIsRefusedAndSaid)
{
    const QString pasta = serieComPlano("filtro", plano());
    janela->abrirG(pasta);
    ASSERT_NE(janela->controleExame, nullptr);
    const QString pendente = t.path() + "/pendente.f";
    ASSERT_TRUE(QFile::link(t.path() + "/sumiu/alvo.f", pendente));
    for (const char* acao : {"actionSalvar_Filtro_como", "actionSalvar_filtro_2d_como"}) {
        SCOPED_TRACE(acao);
        // Through a dangling link: refused, said, nothing made where it points.
        perguntador->perguntas.clear();
        perguntador->responder(pendente);
        janela->findChild<QAction*>(acao)->trigger();
        // The file dialog speaks the interface's language.
        ASSERT_FALSE(perguntador->perguntas.isEmpty());
        EXPECT_EQ(perguntador->perguntas.first().titulo, "Save Filter");
        EXPECT_TRUE(perguntador->perguntas.first().texto.startsWith(QString(acao).contains("2d") ? "2D filters" : "Filters"))
            << perguntador->perguntas.first().texto.toStdString();
        EXPECT_TRUE(disse("Could not save the filter to " + pendente)) << textos().join(" | ").toStdString();
        EXPECT_TRUE(textos().join(" | ").contains(pendente + " is a link to a missing target"))
            << textos().join(" | ").toStdString();
        EXPECT_TRUE(QFileInfo(pendente).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(t.path() + "/sumiu"));
        // To a plain name: written, nothing said.
        const QString bom = t.path() + "/" + acao + ".f";
        perguntador->perguntas.clear();
        perguntador->responder(bom);
        janela->findChild<QAction*>(acao)->trigger();
        EXPECT_FALSE(disse("Could not save the filter")) << textos().join(" | ").toStdString();
        EXPECT_GT(QFileInfo(bom).size(), 0);
    }
    janela->controleExame->modificado = false;
}
