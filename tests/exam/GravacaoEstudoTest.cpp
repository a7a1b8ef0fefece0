// A study saved as one unit: a child process saves generation after generation of a study
// and is killed at random moments; every reopen finds one consistent generation (the
// project file, the plan, the position list and the summary all of one save), never a mix
// and never a damaged file.
#include "ExameTeste.h"
#include "support/LimiteTravamento.h"

#include "CBuildPST.h"
#include "CFases.h"
#include "CPlanejamento.h"
#include "CPosicao.h"
#include "CProjeto.h"
#include "GravacaoEstudo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <iostream>

namespace {

const char kVariavelFilho[] = "TAVUKO_FILHO_GRAVACAO";

// Generation `g` of the study: the project record, the one phase and the positions all say g.
void marcarGeracao(CControleExame& c, int g)
{
    c.projeto->seqAtend = g;
    QList<CFases*>* fases = c.dadosProjeto->getFases();
    fases->clear();   // the phases stay allocated, as the controller's own code leaves them
    auto* f = new CFases;
    f->numero = 1;
    f->setDescricao(QString("g%1").arg(g));
    fases->append(f);
    QList<CPosicao*>* posicoes = c.dadosProjeto->getPosicoes();
    posicoes->clear();
    for (int i = 0; i < 1 + g % 4; ++i) {
        auto* p = new CPosicao;
        p->corteAxial = g;
        posicoes->append(p);
    }
    c.modificado = true;
}

// The generation of the study as opened by `c`; -1 (with a failure) when its files disagree.
int geracaoLida(CControleExame& c, const QString& pasta)
{
    const int g = c.projeto->seqAtend;
    const QList<CFases*>* fases = c.dadosProjeto->getFases();
    EXPECT_EQ(fases->size(), 1);
    if (fases->size() != 1 || fases->first()->getDescricao() != QString("g%1").arg(g)) {
        ADD_FAILURE() << "plan of another generation than the project file (" << g << ")";
        return -1;
    }
    const QList<CPosicao*>* posicoes = c.dadosProjeto->getPosicoes();
    if (posicoes->size() != 1 + g % 4 || posicoes->first()->corteAxial != g) {
        ADD_FAILURE() << "positions of another generation than the project file (" << g << ")";
        return -1;
    }
    QFile json(pasta + "/projeto.json");
    EXPECT_TRUE(json.open(QIODevice::ReadOnly));
    const int gJson = QJsonDocument::fromJson(json.readAll()).object().value("projeto").toObject().value("seqAtend").toInt();
    if (gJson != g) {
        ADD_FAILURE() << "summary of generation " << gJson << ", project file of " << g;
        return -1;
    }
    return g;
}

class GravacaoInterrompida : public ExameTeste
{
protected:
    void SetUp() override
    {
        ExameTeste::SetUp();
        // The slice-view set is not needed to save: the child starts faster without it.
        CParametros::getInstancia()->gravarValor("Teste", "S", false);
    }
};

} // namespace

// Started by the kill test: opens the study and saves until it is killed (or a minute has
// passed, should its parent be gone).
TEST(GravacaoInterrompidaFilho, SalvaAteSerMorto)
{
    const QString volume = qEnvironmentVariable(kVariavelFilho);
    if (volume.isEmpty())
        GTEST_SKIP() << "started by the kill test";
    CParametros* p = CParametros::getInstancia();
    const QString base = qEnvironmentVariable("TAVUKO_BASE");
    p->pastaDados = base + "/dados/";
    p->arquivoIni = base + "/Tavuko.ini";
    p->valores.clear();
    p->gravarValor("Teste", "S", false);
    QDir().mkpath(p->pastaDados);
    FakePerguntador perguntador;
    CControleExame controle;
    ExameAberto::definir(&controle);
    ASSERT_TRUE(controle.abrirExame(QFile::encodeName(volume).constData(), 0));
    ASSERT_TRUE(perguntador.perguntas.isEmpty());
    QElapsedTimer relogio;
    relogio.start();
    for (int g = controle.projeto->seqAtend + 1; relogio.elapsed() < 60000; ++g) {
        QElapsedTimer duracao;
        duracao.start();
        marcarGeracao(controle, g);
        ASSERT_TRUE(controle.salvarProjeto()) << controle.erroGravacao.toStdString();
        // One write per line: "salvo <generation> <microseconds the save took>".
        std::cout << ("salvo " + std::to_string(g) + " " + std::to_string(duracao.nsecsElapsed() / 1000) + "\n")
                  << std::flush;
    }
    ExameAberto::definir(nullptr);
}

TEST_F(GravacaoInterrompida, EveryReopenAfterAKillIsOneConsistentGeneration)
{
    const QString pasta = caminho("estudo");
    QDir().mkpath(pasta);
    const QString volume = pasta + "/vol.dvux";
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(4, 4, 4);
    img->AllocateScalars(VTK_SHORT, 1);
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(volume).constData(), img, 0));
    ASSERT_TRUE(abrir(volume));
    marcarGeracao(*controle, 1);
    ASSERT_TRUE(controle->salvarProjeto());

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(kVariavelFilho, volume);
    ambiente.insert("TAVUKO_BASE", caminho("base-filho"));
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    QRandomGenerator aleatorio(20261214);
    int anterior = 1, interrompidas = 0;
    for (int rodada = 0; rodada < 50; ++rodada) {
        SCOPED_TRACE(rodada);
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        filho.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=GravacaoInterrompidaFilho.SalvaAteSerMorto"});
        ASSERT_TRUE(filho.waitForStarted(LIMITE_TRAVAMENTO_MS));
        // Once the child saves, it is killed at a random moment of its next saves.
        QByteArray saida;
        QElapsedTimer espera;
        espera.start();
        while (!saida.contains("salvo") && espera.elapsed() < 30000 && filho.state() == QProcess::Running) {
            filho.waitForReadyRead(50);
            saida += filho.readAllStandardOutput();
        }
        ASSERT_TRUE(saida.contains("salvo")) << saida.toStdString();
        // Anywhere in the next two saves (as long as the first one took).
        const auto salvos = [&saida] {
            QList<QList<QByteArray>> r;
            for (const QByteArray& linha : saida.split('\n'))
                if (linha.startsWith("salvo ") && linha.count(' ') == 2)
                    r.append(linha.split(' '));
            return r;
        };
        const quint32 duracaoUs = salvos().first().at(2).toUInt();
        QThread::usleep(aleatorio.bounded(2 * duracaoUs + 1));
        filho.kill();
        ASSERT_TRUE(filho.waitForFinished(LIMITE_TRAVAMENTO_MS));
        saida += filho.readAllStandardOutput();
        // A line is written whole or not at all, once its save is complete.
        const int ultimaConcluida = salvos().last().at(1).toInt();

        // The reopen: an interrupted save is completed or undone, never half taken.
        const bool pendente = QFileInfo::exists(pasta + "/.gravando");
        interrompidas += pendente;
        novoControle();
        perguntador.perguntas.clear();
        ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
        ASSERT_TRUE(perguntador.perguntas.isEmpty()) << perguntador.perguntas.first().texto.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pasta + "/.gravando"));
        const int g = geracaoLida(*controle, pasta);
        ASSERT_GE(g, anterior);
        // The last save the child reported is on disk, or the one it was writing.
        EXPECT_TRUE(g == ultimaConcluida || g == ultimaConcluida + 1) << g << " after " << ultimaConcluida;
        anterior = g;
    }
    // The kills fell inside saves (the folder of a save in progress was left), not only between.
    EXPECT_GT(interrompidas, 0);
    std::cout << interrompidas << " of 50 kills interrupted a save" << std::endl;
}
