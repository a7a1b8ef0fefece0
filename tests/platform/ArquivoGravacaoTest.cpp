// Whole-file saves refuse destinations a save must not write, and write the rest.
#include "ArquivoGravacao.h"
#include "ArquivoIni.h"
#include "DestinoGravacao.h"
#include "support/LimiteTamanhoArquivo.h"
#include "support/SyncFalha.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A regular file of another user (as root the test gives it away; otherwise only its mode
// differs from a new file's), at `caminho` with `conteudo`, with the set-user-ID bit.
void arquivoAlheio(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    const QByteArray nome = QFile::encodeName(caminho);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(nome.constData(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(nome.constData(), 04640), 0);
}

// The owner and mode `arquivoAlheio` gave are still those of `caminho`, less the set-user-ID
// bit: no save gives a file that bit.
void mantemDono(const QString& caminho)
{
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (::geteuid() == 0) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
}

mode_t modo(const QString& caminho)
{
    struct stat st;
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode : 0;
}
} // namespace

// No writer writes through a link to a FIFO, a folder, nothing or a device, nor over a FIFO
// or a folder: refused and named. A link to another file: a writer of a study or an export
// folder puts the file written in the link's place, the other file stays as it was; the
// user's settings (Link::Seguir) keep writing through it into that file.
TEST(ArquivoGravacao, ReplacesLinksItselfAndOnlySettingsWriteThroughThem)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString base = d.path() + "/";
    ASSERT_EQ(::mkfifo(QFile::encodeName(base + "fifo").constData(), 0600), 0);
    QDir().mkpath(base + "pasta");
    arquivoAlheio(base + "alvo.txt", "old");
    QFile::link(base + "fifo", base + "para-fifo");
    QFile::link(base + "pasta", base + "para-pasta");
    QFile::link(base + "sumiu/nada.txt", base + "pendente");
    // A device node made in the test's own folder (never one under /dev: a fault must not be
    // able to replace the machine's devices); without the right to make one, a FIFO.
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::mknod(QFile::encodeName(base + "no").constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
    QFile::link(base + (root ? "no" : "fifo"), base + "para-dispositivo");
    QFile::link(base + "alvo.txt", base + "para-regular");

    struct Caso
    {
        const char* nome;
        const char* diz;   // empty: written
    };
    const Caso casos[] = {
        {"para-fifo", "is a link to a FIFO"},
        {"para-pasta", "is a link to a folder"},
        {"pendente", "is a link to a missing target"},
        {"para-dispositivo", root ? "is a link to a device" : "is a link to a FIFO"},
        {"para-regular", ""},
        {"fifo", "is a FIFO"},
        {"pasta", "is a folder"},
        {"novo.txt", ""},
    };
    for (const bool configuracao : {true, false}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (configuracao ? " (settings)" : " (study)"));
            const QString caminho = base + c.nome;
            const bool eraLink = QFileInfo(caminho).isSymLink();
            ArquivoGravacao arquivo(caminho, configuracao ? ArquivoGravacao::Link::Seguir : ArquivoGravacao::Link::Substituir);
            const bool aberto = arquivo.open(QIODevice::WriteOnly);
            const bool feito = aberto && arquivo.write("new") == 3 && arquivo.commit();
            if (*c.diz) {
                EXPECT_FALSE(feito);
                EXPECT_TRUE(arquivo.errorString().startsWith(caminho)) << qPrintable(arquivo.errorString());
                EXPECT_TRUE(arquivo.errorString().contains(QLatin1String(c.diz))) << qPrintable(arquivo.errorString());
                continue;
            }
            EXPECT_TRUE(feito) << qPrintable(arquivo.errorString());
            EXPECT_EQ(ler(caminho), QByteArray("new"));
            if (eraLink && !configuracao) {
                // The link itself was replaced by a new file of this user, no set-id bit.
                EXPECT_TRUE(S_ISREG(modo(caminho)));
                EXPECT_EQ(modo(caminho) & 07000, 0u);
            }
        }
        // Where the links led is as it was: the FIFO and the device still there, nothing made
        // where the dangling link pointed; the other file's bytes and mode kept by the study's
        // writer, written with its owner and mode (less the set-user-ID bit) by the settings'.
        EXPECT_TRUE(S_ISFIFO(modo(base + "fifo")));
        if (root)
            EXPECT_TRUE(S_ISCHR(modo(base + "no")));
        EXPECT_TRUE(QFileInfo(base + "pasta").isDir());
        EXPECT_FALSE(QFileInfo::exists(base + "sumiu"));
        for (const char* link : {"para-fifo", "para-pasta", "pendente", "para-dispositivo"})
            EXPECT_TRUE(QFileInfo(base + link).isSymLink()) << link;
        EXPECT_EQ(ler(base + "alvo.txt"), configuracao ? QByteArray("new") : QByteArray("old"));
        if (!configuracao)
            EXPECT_EQ(modo(base + "alvo.txt") & 07777, 04640u);
        if (configuracao) {
            EXPECT_TRUE(QFileInfo(base + "para-regular").isSymLink());
            mantemDono(base + "alvo.txt");
            QFile antigo(base + "alvo.txt");
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("old");
            antigo.close();
            ASSERT_EQ(::chmod(QFile::encodeName(base + "alvo.txt").constData(), 04640), 0);
        }
    }
    // No file the writer made beside a link is left.
    EXPECT_TRUE(QDir(d.path()).entryList({"*.??????"}, QDir::Files | QDir::Hidden).isEmpty())
        << QDir(d.path()).entryList().join(' ').toStdString();
}

// A settings save through a link to another user's regular file writes that file, which
// keeps its owner and mode (less a set-user-ID bit); a plain file replaced keeps them too.
TEST(ArquivoGravacao, WritingSettingsThroughALinkKeepsTheTargetsOwnerAndMode)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString alvo = d.path() + "/outro/conta.ini";
    QDir().mkpath(d.path() + "/outro");
    arquivoAlheio(alvo, "old");
    ASSERT_TRUE(QFile::link(alvo, d.path() + "/ligado.ini"));
    for (const QString& caminho : {d.path() + "/ligado.ini", alvo}) {
        SCOPED_TRACE(caminho.toStdString());
        ArquivoGravacao arquivo(caminho, ArquivoGravacao::Link::Seguir);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << qPrintable(arquivo.errorString());
        ASSERT_TRUE(arquivo.write("new") == 3 && arquivo.commit());
        EXPECT_EQ(ler(alvo), QByteArray("new"));
        mantemDono(alvo);
        ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 04640), 0);
    }
    EXPECT_TRUE(QFileInfo(d.path() + "/ligado.ini").isSymLink());
}

// Ini files through the same rule: written through a link to a regular file (owner and mode
// kept, the other keys kept; a file on another file system too, whose new file is made beside
// it, where it is renamed); refused over a FIFO, a dangling link, or a file too large to be
// read whole (QSettings would rewrite it without the keys it could not read), which stays as
// it was.
TEST(ArquivoGravacao, IniFilesFollowTheSameRule)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // The link's target in the same folder, then on another file system (settings kept on a
    // shared disk) where there is one.
    QStringList pastasAlvo{d.path()};
    QTemporaryDir longe(QStringLiteral("/dev/shm/tavuko-XXXXXX"));
    struct stat aqui, ali;
    if (longe.isValid() && ::stat(QFile::encodeName(d.path()).constData(), &aqui) == 0
        && ::stat(QFile::encodeName(longe.path()).constData(), &ali) == 0 && aqui.st_dev != ali.st_dev)
        pastasAlvo << longe.path();
    QString erro;
    for (const QString& pasta : pastasAlvo) {
        SCOPED_TRACE(pasta.toStdString());
        const QString alvo = pasta + "/outro.ini";
        const QString link = d.path() + "/ligado" + QString::number(pastasAlvo.indexOf(pasta)) + ".ini";
        arquivoAlheio(alvo, "[Config]\nchave=1\n");
        ASSERT_TRUE(QFile::link(alvo, link));
        ASSERT_TRUE(gravarIni(link, [](QSettings& s) { s.setValue("Config/nova", 2); }, &erro)) << qPrintable(erro);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(abrirIniLeitura(alvo)->value("Config/chave").toInt(), 1);
        EXPECT_EQ(abrirIniLeitura(alvo)->value("Config/nova").toInt(), 2);
        mantemDono(alvo);
        EXPECT_EQ(QDir(pasta).entryList({"outro.ini*", "ligado*"}, QDir::Files | QDir::Hidden | QDir::System).size(),
                  pasta == d.path() ? 2 : 1);
    }

    ASSERT_EQ(::mkfifo(QFile::encodeName(d.path() + "/fila.ini").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(d.path() + "/sumido/x.ini", d.path() + "/pendente.ini"));
    const QString grande = d.path() + "/grande.ini";
    QFile g(grande);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("[Config]\nchave=1\n");
    ASSERT_TRUE(g.resize(qint64(3) << 30));   // sparse
    g.close();
    for (const char* n : {"fila.ini", "pendente.ini", "grande.ini"}) {
        SCOPED_TRACE(n);
        QString problema;
        EXPECT_EQ(abrirIniLeitura(d.path() + "/" + n, &problema)->value("Config/chave", 7).toInt(), 7);
        EXPECT_TRUE(problema.startsWith(d.path() + "/" + n)) << qPrintable(problema);
        EXPECT_FALSE(gravarIni(d.path() + "/" + n, [](QSettings& s) { s.setValue("Config/nova", 2); }, &erro));
        EXPECT_TRUE(erro.startsWith(d.path() + "/" + n)) << qPrintable(erro);
    }
    EXPECT_EQ(QFileInfo(grande).size(), qint64(3) << 30);
    EXPECT_FALSE(QFileInfo::exists(d.path() + "/sumido"));
}

namespace
{
QStringList gRegistrado;
void registrar(const QString& texto) { gRegistrado << texto; }

// Every way the program writes a whole file, each writing 4 KB over a file of other bytes.
struct Gravador
{
    const char* nome;
    const char* link;    // a link at the name leads here (in the test's folder)
    bool registra;       // the writer's own log tells it
    bool discoCheio;     // a full disk stops it (a writer by name stops at its own write first)
    std::function<bool(const QString&, QString*)> gravar;
};

const QByteArray kNovo(4096, 'n');

std::vector<Gravador> gravadores(const QString& base)
{
    const auto escrever = [](ArquivoGravacao::Link link) {
        return [link](const QString& caminho, QString* erro) {
            ArquivoGravacao a(caminho, link);
            const bool ok = a.open(QIODevice::WriteOnly) && (a.write(kNovo), a.commit());
            *erro = a.errorString();
            return ok;
        };
    };
    return {
        {"estudo.dat", nullptr, true, true, escrever(ArquivoGravacao::Link::Substituir)},
        {"ligado.dat", "alvo.dat", true, true, escrever(ArquivoGravacao::Link::Substituir)},
        {"ajustes.txt", nullptr, true, true, escrever(ArquivoGravacao::Link::Seguir)},
        {"copia.bin", nullptr, true, true,
         [base](const QString& c, QString* e) { return ArquivoGravacao::copiar(base + "origem.bin", c, e); }},
        {"figura.png", nullptr, true, true,
         [](const QString& c, QString* e) {
             QImage figura(64, 64, QImage::Format_RGB32);
             figura.fill(Qt::red);
             return ArquivoGravacao::gravarImagem(figura, c, nullptr, -1, e);
         }},
        {"conta.ini", nullptr, false, true,
         [](const QString& c, QString* e) {
             return gravarIni(c, [](QSettings& s) { s.setValue("Config/novo", QString(kNovo)); }, e);
         }},
        // Bytes whole in memory (an element's properties) written beside the file, then the
        // commit step, which puts their data on the disk (with the files of a save, together)
        // before the rename: a file made there that is not on the disk is not taken.
        {"baixado.zip", nullptr, true, true,
         [](const QString& c, QString* e) {
             const QString temporario = ArquivoGravacao::gravarTemporario(c, kNovo, e);
             return !temporario.isEmpty() && ArquivoGravacao::confirmarTemporario(temporario, c, e);
         }},
        // A writer by name (an archiver) fills the file made for it, then the commit step.
        {"pacote.tar", nullptr, true, false,
         [](const QString& c, QString* e) {
             const QString temporario = ArquivoGravacao::criarTemporario(c, e);
             QFile f(temporario);
             if (temporario.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(kNovo) != kNovo.size() || !f.flush())
                 return false;
             f.close();
             return ArquivoGravacao::confirmarTemporario(temporario, c, e);
         }},
    };
}

// Runs every writer under `falha` (alive while it writes) over a file of other bytes: each
// fails, says the system's cause `causa` and the file's name, leaves the file at the name byte
// for byte (through a link: the link and what it leads to), and nothing beside it.
void cadaGravadorFalha(const QString& base, std::function<std::shared_ptr<void>()> falha, int causa, bool discoCheio)
{
    const QByteArray antigo = "[Config]\nold=1\n";
    {
        QFile origem(base + "origem.bin");
        ASSERT_TRUE(origem.open(QIODevice::WriteOnly));
        origem.write(kNovo);
    }
    definirRegistroGravacao(&registrar);
    for (const Gravador& caso : gravadores(base)) {
        if (discoCheio && !caso.discoCheio)
            continue;
        SCOPED_TRACE(caso.nome);
        gRegistrado.clear();
        const QString caminho = base + caso.nome;
        const QString real = caso.link ? base + caso.link : caminho;
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antigo);
        f.close();
        if (caso.link)
            ASSERT_TRUE(QFile::link(real, caminho));
        const QStringList antes = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QString erro;
        bool ok;
        {
            const std::shared_ptr<void> emFalha = falha();
            ok = caso.gravar(caminho, &erro);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(ler(real), antigo);
        EXPECT_EQ(QFileInfo(caminho).isSymLink(), caso.link != nullptr);
        EXPECT_TRUE(erro.contains(caminho)) << qPrintable(erro);
        EXPECT_TRUE(erro.contains(QString::fromLocal8Bit(std::strerror(causa)))) << qPrintable(erro);
        if (caso.registra)
            EXPECT_TRUE(gRegistrado.join('\n').contains("Not written: " + caminho)) << qPrintable(gRegistrado.join('\n'));
        EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes);
    }
    definirRegistroGravacao(nullptr);
}
} // namespace

// On a full disk every way the program writes a whole file fails, says the system's cause and
// leaves the file at the name byte for byte (through a link: the link and what it leads to);
// the writer's log names the file; nothing is left beside it.
TEST(ArquivoGravacao, AFullDiskLeavesTheOldFileByteForByteAndNamesTheCause)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    cadaGravadorFalha(d.path() + "/", [] { return std::make_shared<LimiteTamanhoArquivo>(0); }, EFBIG, true);
}

// The same when every write and the flush succeed and only putting the data on the disk fails
// (an I/O error at the sync): the check of each writer's sync is the one thing that stops it.
// Run in a child process in which the syncs of files in the test's folder fail.
TEST(ArquivoGravacao, ASyncThatFailsLeavesTheOldFileByteForByteAndNamesTheCause)
{
    if (noFilhoSemSync()) {
        ASSERT_TRUE(syncFalhaNaPasta());
        cadaGravadorFalha(pastaSemSync() + "/", [] { return std::shared_ptr<void>(); }, EIO, false);
        return;
    }
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    EXPECT_TRUE(rodarNoFilhoSemSync(d.path()));
}

// A settings file its user made read-only is left as it is, bytes and mode, by every writer of
// settings (the owner's write bit decides, for root too); one the program does write is its
// owner's alone (it may hold a password).
TEST(ArquivoGravacao, ASettingsFileTheUserMadeReadOnlyIsLeftAsItIs)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString ini = d.path() + "/Tavuko.ini";
    const QByteArray antigo = "[Config]\nadminPass=x\n";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antigo);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0444), 0);
    ASSERT_TRUE(QFile::link(ini, d.path() + "/ligado.ini"));
    restringirAoDono(ini);
    for (const QString& caminho : {ini, d.path() + "/ligado.ini"}) {
        SCOPED_TRACE(caminho.toStdString());
        QString erro;
        EXPECT_FALSE(gravarIni(caminho, [](QSettings& s) { s.setValue("Config/adminPass", "y"); }, &erro));
        EXPECT_TRUE(erro.contains("read-only")) << qPrintable(erro);
        ArquivoGravacao arquivo(caminho, ArquivoGravacao::Link::Seguir);
        EXPECT_FALSE(arquivo.open(QIODevice::WriteOnly));
        EXPECT_TRUE(arquivo.errorString().contains("read-only")) << qPrintable(arquivo.errorString());
    }
    EXPECT_EQ(ler(ini), antigo);
    EXPECT_EQ(modo(ini) & 07777, 0444u);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ligado.ini", "Tavuko.ini"}));

    const QString novo = d.path() + "/novo.ini";
    ASSERT_TRUE(gravarIni(novo, [](QSettings& s) { s.setValue("Config/adminPass", "y"); }));
    EXPECT_EQ(modo(novo) & 0077, 0u);
}

// What a writer that writes by name (a VTK writer, an archiver) made is put in place by the
// commit step: a link at the name is replaced itself, never written through, and no set-id
// bit survives; a failure leaves the old file and removes what was made.
TEST(ArquivoGravacao, TheCommitStepOfWritersByNameReplacesALinkAndDropsSetIdBits)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString alvo = d.path() + "/alvo";
    arquivoAlheio(alvo, "target");
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 04755), 0);
    const QString destino = d.path() + "/pacote.tar";
    ASSERT_TRUE(QFile::link(alvo, destino));
    QString erro;
    const QString temporario = ArquivoGravacao::criarTemporario(destino, &erro);
    ASSERT_FALSE(temporario.isEmpty()) << qPrintable(erro);
    {
        QFile f(temporario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("package");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(temporario).constData(), 06755), 0);
    ASSERT_TRUE(ArquivoGravacao::confirmarTemporario(temporario, destino, &erro)) << qPrintable(erro);
    EXPECT_FALSE(QFileInfo(destino).isSymLink());
    EXPECT_EQ(ler(destino), QByteArray("package"));
    EXPECT_EQ(modo(destino) & 07000, 0u);
    EXPECT_EQ(ler(alvo), QByteArray("target"));
    EXPECT_EQ(modo(alvo) & 07777, 04755u);

    // Over a FIFO: refused, the file made removed, the FIFO left.
    const QString fila = d.path() + "/fila";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    const QString outro = ArquivoGravacao::criarTemporario(fila, &erro);
    ASSERT_FALSE(outro.isEmpty());
    EXPECT_FALSE(ArquivoGravacao::confirmarTemporario(outro, fila, &erro));
    EXPECT_TRUE(erro.contains("is a FIFO")) << qPrintable(erro);
    EXPECT_FALSE(QFileInfo::exists(outro));
    EXPECT_TRUE(S_ISFIFO(modo(fila)));
}
