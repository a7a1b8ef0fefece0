// The program's own temporary files carry their writer in their name, and the cleaner removes
// them once that writer is gone, and nothing else: a live writer's file (another running
// instance), a file written from another machine that may still be written, links, folders,
// other users' files and every file of the user's stay.
#include "ArquivoGravacao.h"
#include "DestinoGravacao.h"
#include "support/TemporarioAlheio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    ASSERT_EQ(f.write(conteudo), conteudo.size());
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Every writer of the program names its temporary files one way, with the extension a format
// needs kept last, and a whole-file save leaves none once committed.
TEST(TemporariosGravacao, EveryWriterNamesItsTemporaryFilesTheSameWay)
{
    QTemporaryDir d;
    QString erro;
    const QString pacote = ArquivoGravacao::criarTemporario(d.path() + "/P_imagens_Ana.tzip", &erro);
    const QString volume = ArquivoGravacao::criarTemporario(d.path() + "/Volume.dvux", &erro, ".mha");
    const QString ini = ArquivoGravacao::criarTemporario(d.path() + "/Tavuko.ini", &erro);
    for (const QString& nome : {pacote, volume, ini}) {
        ASSERT_FALSE(nome.isEmpty()) << erro.toStdString();
        EXPECT_TRUE(nomeTemporarioGravacao(QFileInfo(nome).fileName())) << nome.toStdString();
        EXPECT_TRUE(nome.contains(QStringLiteral(".tavuko-"))) << nome.toStdString();
        EXPECT_TRUE(nome.contains(QStringLiteral("-%1-").arg(::getpid()))) << nome.toStdString();
    }
    EXPECT_TRUE(volume.endsWith(".mha")) << volume.toStdString();
    // What QSettings makes of a name it is given (".XXXXXX" appended) is one too.
    EXPECT_TRUE(nomeTemporarioGravacao(QFileInfo(ini).fileName() + ".Qw3rty"));

    // The one writer's stream: its file while open is of that kind, none after the commit.
    ArquivoGravacao arquivo(d.path() + "/projeto.json");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("{}");
    const QStringList abertos = QDir(d.path()).entryList({"projeto.json*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(abertos.size(), 1) << abertos.join(", ").toStdString();
    EXPECT_TRUE(nomeTemporarioGravacao(abertos.first())) << abertos.first().toStdString();
    EXPECT_EQ(arquivo.fileName(), d.path() + "/projeto.json");
    ASSERT_TRUE(arquivo.commit()) << arquivo.errorString().toStdString();
    EXPECT_EQ(QDir(d.path()).entryList({"projeto.json*"}, QDir::Files | QDir::Hidden), QStringList{"projeto.json"});
    EXPECT_EQ(ler(d.path() + "/projeto.json"), QByteArray("{}"));

    // Names of the user's and the program's lasting files are none of them.
    for (const char* nome : {"cabeca.mha", "Volume.dvux.mha", "Volume.dvux", "AppearancePresets.xml.old",
                             "filtros 20261217150000", "Tavuko.ini.Ab3dE9", "Volume.dvux.Ab3dE9.mha",
                             "filme.mp4.tmp-tavuko.Ab3dE9", "exame.tavuko-1a2b3c4d-12-Ab3.mha",
                             "exame.tavuko-1a2b3c4-12-Ab3dE9", ".tavuko-1a2b3c4d-12-Ab3dE9",
                             "exame.tavuko-1a2b3c4d-012-Ab3dE9", "relatorio.tavuko.pdf"})
        EXPECT_FALSE(nomeTemporarioGravacao(QString::fromLatin1(nome))) << nome;
}

// The cleaner removes a temporary file whose writer is gone, keeps it while its writer runs
// (in this process or another), keeps a fresh one written from another machine, and never
// touches links, folders, other users' files or the user's files.
TEST(TemporariosGravacao, TheCleanerRemovesOnlyFilesWhoseWriterIsGone)
{
    QTemporaryDir d;
    const QString pasta = d.path();
    QString erro;
    const auto novo = [&](const QString& destino, const QString& sufixo = QString()) {
        const QString nome = ArquivoGravacao::criarTemporario(pasta + "/" + destino, &erro, sufixo);
        EXPECT_FALSE(nome.isEmpty()) << erro.toStdString();
        escrever(nome, "meio arquivo");
        return nome;
    };

    QProcess vivo;   // another instance, still writing
    vivo.start(QStringLiteral("sleep"), {QStringLiteral("300")});
    ASSERT_TRUE(vivo.waitForStarted(30000));

    const QString proprio = novo("Tavuko.ini");                                        // this process writes it
    const QString deVivo = temporarioDe(novo("P_imagens_Ana.tzip"), vivo.processId());       // the other instance
    const QString deMorto = temporarioDe(novo("Volume.dvux", ".mha"), pidMorto());           // a killed save
    const QString iniMorto = temporarioDe(novo("Tavuko.ini"), pidMorto()) + ".Qw3rty";       // QSettings' own, under one
    ASSERT_TRUE(QFile::rename(iniMorto.left(iniMorto.size() - 7), iniMorto));
    const QString alheio = temporarioDe(novo("filme.mp4"), pidMorto(), true);                // another machine's

    // Named as ours but not ours to remove.
    const QString alvoLink = pasta + "/alvo.mha";
    escrever(alvoLink, "alvo");
    const QString link = temporarioDe(ArquivoGravacao::criarTemporario(pasta + "/link", &erro), pidMorto());
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(alvoLink, link));
    const QString pastaComNome = temporarioDe(ArquivoGravacao::criarTemporario(pasta + "/pasta", &erro), pidMorto());
    ASSERT_TRUE(QFile::remove(pastaComNome));
    ASSERT_TRUE(QDir().mkdir(pastaComNome));
    escrever(pastaComNome + "/dentro", "dentro");
    QString deOutroUsuario;
    if (::geteuid() == 0) {
        deOutroUsuario = temporarioDe(novo("outro.tzip"), pidMorto());
        ASSERT_EQ(::chown(QFile::encodeName(deOutroUsuario).constData(), 4321, 4321), 0);
    }
    // The user's files beside them.
    const QStringList doUsuario = {"cabeca.mha", "Volume.dvux.mha", "Volume.dvux.Ab3dE9.mha", "AppearancePresets.xml.old",
                                   "Tavuko.ini.Ab3dE9"};
    for (const QString& nome : doUsuario)
        escrever(pasta + "/" + nome, nome.toUtf8());
    QDir().mkdir(pasta + "/filtros 20261217150000");

    const QStringList removidos = limparTemporariosGravacao({pasta});
    EXPECT_EQ(QSet<QString>(removidos.begin(), removidos.end()), (QSet<QString>{deMorto, iniMorto}));
    for (const QString& fica : {proprio, deVivo, alheio, deOutroUsuario})
        if (!fica.isEmpty())
            EXPECT_TRUE(QFileInfo::exists(fica)) << fica.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ler(alvoLink), QByteArray("alvo"));
    EXPECT_EQ(ler(pastaComNome + "/dentro"), QByteArray("dentro"));
    for (const QString& nome : doUsuario)
        EXPECT_EQ(ler(pasta + "/" + nome), nome.toUtf8()) << nome.toStdString();
    EXPECT_TRUE(QFileInfo(pasta + "/filtros 20261217150000").isDir());

    // Its writer gone, the other instance's file goes too; another machine's once it has
    // not changed for the time given.
    ::kill(pid_t(vivo.processId()), SIGKILL);
    ASSERT_TRUE(vivo.waitForFinished(30000));
    EXPECT_EQ(limparTemporariosGravacao({pasta}), QStringList{deVivo});
    EXPECT_EQ(limparTemporariosGravacao({pasta}, 0), QStringList{alheio});
    EXPECT_TRUE(QFileInfo::exists(proprio));
}
