// The command dispatcher: its command log, the study guard, the flip dialog, and the
// archive and download commands that report what really happened.
#include "JanelaPrincipalTeste.h"
#include "support/LimiteTamanhoArquivo.h"
#include "support/LimiteTravamento.h"

#include "ArquivosVolume.h"
#include "CProjeto.h"
#include "ComandosDespachante.h"
#include "CVectorWidget.h"
#include "ConexoesForm.h"
#include "IPerguntaComMarcacao.h"
#include "PacoteEstudo.h"
#include "Ui_VUXQuilm.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QAction>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fires the sender as the form does: an action is triggered, a button emits its signal.
void disparar(QObject* remetente, const QString& sinal)
{
    if (auto* a = qobject_cast<QAction*>(remetente)) {
        a->trigger();
        return;
    }
    const QByteArray nome = sinal.left(sinal.indexOf('(')).toLatin1();
    ASSERT_TRUE(QMetaObject::invokeMethod(remetente, nome.constData())) << qPrintable(remetente->objectName());
}

TEST_F(JanelaPrincipalTeste, CadaRemetenteDoDespachanteGravaSeuNomeNoLogDoEstudo)
{
    CControleExame* c = abrirEstudo();
    const QString log = c->pastaProjeto + "/logpaciente.txt";
    int testados = 0;
    for (const ConexaoForm& con : conexoesForm()) {
        if (QString(con.slot) != "menuController()")
            continue;
        QFile::remove(log);
        perguntador->perguntas.clear();
        // The window's own sender: the canal panel repeats some names and connects its own.
        QObject* remetente = nullptr;
        for (QObject* o : janela->findChildren<QObject*>(con.remetente))
            if (!remetente && !(qobject_cast<QWidget*>(o) && janela->ui->widVector->isAncestorOf(qobject_cast<QWidget*>(o))))
                remetente = o;
        ASSERT_TRUE(remetente) << con.remetente;
        disparar(remetente, con.sinal);
        EXPECT_EQ(lerArquivo(log), QByteArray(con.remetente) + "\n") << con.remetente;
        ++testados;
    }
    EXPECT_EQ(testados, 75);

    // Two commands append two lines in order; a parameter is not logged.
    QFile::remove(log);
    janela->menuController("btnMarcarPontos", "modoRegistro");
    janela->menuController("nomeQualquer", "");
    EXPECT_EQ(lerArquivo(log), QByteArray("btnMarcarPontos\nnomeQualquer\n"));
}

TEST_F(JanelaPrincipalTeste, SemEstudoNadaEGravadoEOGrupoBNaoAge)
{
    CControleExame* c = abrirEstudo();
    const QString log = c->pastaProjeto + "/logpaciente.txt";
    fecharEstudo();
    for (const char* nome : {"actionCortar", "btnMpr", "actionSobre", "btnAjusteManualPos"})
        janela->menuController(nome, QString());
    EXPECT_FALSE(QFile::exists(log));
    // The anonymous flag is a group A command: it works without a study.
    const bool antes = janela->anonimo;
    janela->menuController("mnuModoAnonimo", QString());
    EXPECT_NE(janela->anonimo, antes);
    janela->menuController("mnuModoAnonimo", QString());
}

TEST(TabelasDespachante, OrdemENomesUnicos)
{
    QStringList todos;
    for (const auto* grupo : {&comandosGrupoA(), &comandosGrupoB()})
        for (const QStringList& e : *grupo)
            todos << e;
    const int total = todos.size();
    todos.removeDuplicates();
    EXPECT_EQ(todos.size(), total);   // a name is never handled by two branches
    EXPECT_EQ(comandosGrupoA().size(), 18);
    EXPECT_EQ(entradaComando(comandosGrupoB(), "actionCortar"), 0);
    EXPECT_EQ(entradaComando(comandosGrupoB(), "btnCortar"), 0);
    EXPECT_EQ(entradaComando(comandosGrupoB(), "actioncortar"), -1);   // case-sensitive
    EXPECT_EQ(entradaComando(comandosGrupoB(), "actionVideo3"), comandosGrupoB().size() - 1);
    EXPECT_GE(entradaComando(comandosGrupoB(), "ActionDesfazer_recorte_3dUltimo"), 0);
    EXPECT_EQ(entradaComando(comandosGrupoA(), "btnHome"), entradaComando(comandosGrupoA(), "actionJanela_Inicio_Rapido"));
}

// An asker that answers the flip dialog: the button index and the check box.
class PerguntadorFlip : public FakePerguntador, public IPerguntaComMarcacao
{
public:
    int botao = 2;
    bool marcar = true;
    QStringList botoesVistos;
    int escolhaComMarcacao(QMessageBox::Icon, QWidget*, const QString&, const QString&, const QStringList& botoes,
                           const QString&, const QString&, bool* marcada) override
    {
        botoesVistos = botoes;
        *marcada = marcar;
        return botao;
    }
};

TEST_F(JanelaPrincipalTeste, FlipComCaixaMarcadaGravaOPadraoDoAparelho)
{
    CControleExame* c = abrirEstudo();
    c->projeto->aparelho = "../Scanner X";   // from the DICOM header: never a path
    const QString pasta = CParametros::getInstancia()->pastaDados + "filtros";
    auto inis = [&] { return QDir(pasta).entryList({"*.ini"}, QDir::Files); };
    for (const QString& n : inis())
        QFile::remove(pasta + "/" + n);
    auto* flipado = new PerguntadorFlip();
    std::unique_ptr<PerguntadorFlip> dono(flipado);
    PerguntadorFlip& flip = *flipado;
    flip.botao = 2;   // "Flip vert."
    flip.marcar = true;
    janela->menuController("actionFlip", QString());
    ASSERT_EQ(flip.botoesVistos.size(), 4);
    EXPECT_EQ(flip.botoesVistos[2], "Inverter vert");
    // One file inside the filters folder, read back by the exam's own reader.
    ASSERT_EQ(inis().size(), 1);
    EXPECT_EQ(lerFlipAparelho("../Scanner X"), "2/0");
    EXPECT_FALSE(QFile::exists(CParametros::getInstancia()->pastaDados + "Scanner X.ini"));

    // Unchecked: nothing is written. Cancel: nothing either.
    for (const QString& n : inis())
        QFile::remove(pasta + "/" + n);
    flip.marcar = false;
    janela->menuController("actionFlip", QString());
    EXPECT_TRUE(inis().isEmpty());
    flip.marcar = true;
    flip.botao = 3;
    janela->menuController("actionFlip", QString());
    EXPECT_TRUE(inis().isEmpty());
    dono.reset();
    Perguntador::instalar(perguntador);
}

TEST(PacoteTzip, NomeSeguroEArgumentosSemShell)
{
    EXPECT_EQ(caminhoPacoteTzip("/estudos/caso1", "Maria da Silva"), "/estudos/caso1_Maria_da_Silva.tzip");
    EXPECT_EQ(caminhoPacoteTzip("/estudos/caso1/", "../../etc/x; rm -rf"), "/estudos/caso1____.._etc_x__rm_-rf.tzip");
    // The tool changes into the folder and packs ".": members "./name" at the top.
    const QStringList args = argumentosTzip("/estudos/-caso", "/estudos/-caso_A.tzip");
    EXPECT_EQ(args, (QStringList{"-cf", "/estudos/-caso_A.tzip", "-C", "/estudos/-caso", "."}));
}

// The main window with a study open whose volume is in its folder already (a package without
// one is refused first).
class PacoteNaJanela : public JanelaPrincipalTeste
{
protected:
    // The package's path.
    QString prepararPacote()
    {
        // Packing started by earlier tests has ended and said its word.
        EXPECT_TRUE(QTest::qWaitFor([&] { return janela->findChildren<QProcess*>().isEmpty(); }, 10000));
        abrirEstudo();
        QFile volume(controle->pastaProjeto + "/Volume.dvux");
        EXPECT_TRUE(volume.open(QIODevice::WriteOnly));
        volume.write("VOL");
        const QString paciente =
            controle->projeto ? QString::fromLatin1(controle->projeto->paciente).trimmed() : QString();
        return caminhoPacoteTzip(controle->pastaProjeto, paciente);
    }
};

TEST_F(PacoteNaJanela, TzipSoDizSucessoQuandoOArquivadorTerminaBem)
{
    const QString pacote = prepararPacote();
    const QString original = programaArquivador();
    const struct
    {
        const char* programa;
        bool modificado;
        bool sucesso;
    } casos[] = {
        {"false", false, false},                            // ends with an error: an earlier package stays
        {"programa-que-nao-existe-tavuko", false, false},   // cannot start
        {"true", false, false},                             // "succeeds" without writing anything
        {"tar", false, true},
        {"tar", true, true},                                // unsaved work: said to be left out
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.programa) + (caso.modificado ? " modified" : ""));
        programaArquivador() = caso.programa;
        controle->modificado = caso.modificado;
        perguntador->perguntas.clear();
        const QDateTime antes = QFileInfo(pacote).lastModified();
        janela->menuController("actionSalvar_como_tZip", QString());
        // Nothing is said before the archive tool has ended.
        EXPECT_TRUE(perguntador->perguntas.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(perguntador->perguntas.size(), 1, 10000);
        const QString texto = perguntador->perguntas[0].texto;
        EXPECT_EQ(texto.contains("sucesso"), caso.sucesso) << texto.toStdString();
        // Success or failure, the message names the package; only a success leaves it.
        EXPECT_TRUE(texto.contains(pacote)) << texto.toStdString();
        EXPECT_EQ(texto.contains("não salvas"), caso.modificado && caso.sucesso) << texto.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pacote + ".parcial"));
        if (caso.sucesso) {
            QProcess lista;
            lista.start("tar", {"-tf", pacote});
            ASSERT_TRUE(lista.waitForFinished(LIMITE_TRAVAMENTO_MS));
            EXPECT_TRUE(lista.readAllStandardOutput().contains("./Volume.dvux"));
        } else {
            EXPECT_EQ(QFileInfo(pacote).lastModified(), antes);
        }
    }
    controle->modificado = false;
    programaArquivador() = original;
    QFile::remove(pacote);
}

// The package from the menu entry never writes through a link at its name: a link to a
// set-user-ID file of the test's folder is replaced by the package, the file it led to keeps
// its bytes and mode. Then a packing that fails (a full disk), is killed, or ends in error
// leaves the package that was there byte for byte, says no success and leaves nothing beside it;
// so does an archive tool that cannot even be started.
TEST_F(PacoteNaJanela, TzipSubstituiUmLinkENuncaPerdeOPacoteAnterior)
{
    const QString pacote = prepararPacote();
    const QString original = programaArquivador();
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    auto modo = [](const QString& caminho) {
        struct stat st;
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? unsigned(st.st_mode) : 0u;
    };
    auto gerar = [&](bool discoCheio) {
        perguntador->perguntas.clear();
        {
            std::unique_ptr<LimiteTamanhoArquivo> limite(discoCheio ? new LimiteTamanhoArquivo(0) : nullptr);
            janela->menuController("actionSalvar_como_tZip", QString());
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return perguntador->perguntas.size() == 1; }, LIMITE_TRAVAMENTO_MS));
        return perguntador->perguntas.value(0).texto;
    };
    auto vizinhos = [&] {
        return QDir(QFileInfo(pacote).path()).entryList({QFileInfo(pacote).fileName() + "*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    };

    const QString alvo = d.path() + "/alvo";
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a package");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 04755), 0);
    QFile::remove(pacote);
    ASSERT_TRUE(QFile::link(alvo, pacote));
    programaArquivador() = "tar";
    const QString feito = gerar(false);
    EXPECT_TRUE(feito.contains("sucesso")) << feito.toStdString();
    EXPECT_TRUE(S_ISREG(modo(pacote)));
    EXPECT_EQ(modo(pacote) & 07000, 0u);
    EXPECT_EQ(lerArquivo(alvo), QByteArray("not a package"));
    EXPECT_EQ(modo(alvo) & 07777, 04755u);
    const QByteArray bom = lerArquivo(pacote);
    ASSERT_TRUE(bom.contains("./Volume.dvux"));

    // A stand-in that writes part of an archive and is killed.
    const QString morto = d.path() + "/tar-morto";
    {
        QFile f(morto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf partial > \"$2\"\nkill -9 $$\n");
    }
    ASSERT_TRUE(QFile::setPermissions(morto, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const struct
    {
        const char* nome;
        QString programa;
        bool discoCheio;
        QString diz;   // besides the package's name
    } casos[] = {
        {"disk full", "tar", true, QString::fromLocal8Bit(std::strerror(EFBIG))},
        {"killed", morto, false, "interrompido"},
        {"error", "false", false, "código 1"},
        {"cannot start", "", false, "não pôde ser iniciado"},   // refused within start() itself
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        programaArquivador() = caso.programa;
        const QString texto = gerar(caso.discoCheio);
        EXPECT_FALSE(texto.contains("sucesso")) << texto.toStdString();
        EXPECT_TRUE(texto.contains(pacote)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(caso.diz)) << texto.toStdString();
        EXPECT_EQ(lerArquivo(pacote), bom);
        EXPECT_EQ(vizinhos(), QStringList({QFileInfo(pacote).fileName()}));
    }
    programaArquivador() = original;
    QFile::remove(pacote);
}

TEST_F(JanelaPrincipalTeste, DownloadsQueFalhamNaoDizemSucessoENemTrocamOsFiltros)
{
    // No data server is configured: every download fails at once.
    CParametros* p = CParametros::getInstancia();
    perguntador->perguntas.clear();
    janela->menuController("actionDownload_Filtros", QString());
    ASSERT_FALSE(perguntador->perguntas.isEmpty());
    EXPECT_FALSE(perguntador->perguntas.last().texto.contains("sucesso"));

    QFile marcador(p->pastaDados + "filtros/meu.f3d");
    ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
    marcador.write("x");
    marcador.close();
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::Yes));
    janela->menuController("actionRedefinir_Originais", QString());
    ASSERT_GE(perguntador->perguntas.size(), 2);
    EXPECT_FALSE(perguntador->perguntas.last().texto.contains("sucesso"));
    EXPECT_TRUE(QFile::exists(p->pastaDados + "filtros/meu.f3d"));
    // No temporary download folder is left behind.
    const QStringList irmas = QDir(p->pastaBase).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& n : irmas)
        EXPECT_FALSE(n.contains(".originais-")) << qPrintable(n);

    // Answered with No: nothing at all.
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::No));
    janela->menuController("actionRedefinir_Originais", QString());
    EXPECT_EQ(perguntador->perguntas.size(), 1);
}

} // namespace
