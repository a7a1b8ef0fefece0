// Damaged copies of a saved study, opened through the full opening path: every file that
// does not read whole is named in the open's message, no open blocks, and after a save the
// original bytes are still on disk (the damaged study file kept aside, a damaged catalogue
// list untouched and its catalogue in place).
#include "ExameTeste.h"
#include "support/LimiteTravamento.h"

#include "CBuildPST.h"
#include "CDesenho.h"
#include "CFases.h"
#include "CFatores.h"
#include "CFatoresPST.h"
#include "CListaDesenhos.h"
#include "CPontosPST.h"
#include "CPosicao.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "CRecentesPST.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escrever(const QString& caminho, const QByteArray& bytes)
{
    QFile::remove(caminho);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

vtkSmartPointer<vtkImageData> volumePequeno()
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(8, 8, 8);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int i = 0; i < 512; ++i)
        p[i] = short(i);
    return img;
}

// One mutation of the saved study: the file it damages and how.
struct Caso
{
    const char* nome;
    const char* arquivo;
    std::function<void(const QString& caminho, QByteArray bytes)> danificar;
    bool catalogo = false;
};

void trocar(const QString& caminho, QByteArray bytes, const QByteArray& de, const QByteArray& para)
{
    ASSERT_TRUE(bytes.contains(de)) << de.toStdString();
    escrever(caminho, bytes.replace(de, para));
}

void cortar(const QString& caminho, const QByteArray& bytes, int tamanho)
{
    ASSERT_LT(tamanho, bytes.size());
    escrever(caminho, bytes.left(tamanho));
}

void contagem(const QString& caminho, QByteArray bytes, int offset, qint32 valor)
{
    ASSERT_LE(offset + 4, bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((quint32(valor) >> (8 * i)) & 0xff);
    escrever(caminho, bytes);
}

void fifo(const QString& caminho, const QByteArray&)
{
    QFile::remove(caminho);
    ASSERT_EQ(mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
}

// A link to a FIFO made beside it (never to a node under /dev: a fault must not be able to
// replace the machine's devices).
void zeros(const QString& caminho, const QByteArray&)
{
    QFile::remove(caminho);
    const QString alvo = caminho + ".fila";
    QFile::remove(alvo);
    ASSERT_EQ(mkfifo(QFile::encodeName(alvo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(alvo, caminho));
}

// A link whose target is missing: the file is damaged, not absent.
void linkAusente(const QString& caminho, const QByteArray&)
{
    QFile::remove(caminho);
    ASSERT_TRUE(QFile::link(caminho + ".sumido/alvo", caminho));
}

void lixo(const QString& caminho, const QByteArray& bytes)
{
    QByteArray b(bytes.size() + 7, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 131 + 17) & 0xff);
    escrever(caminho, b);
}

// The first list of "paciente.cef" begins after its header and project record.
constexpr int kLista = CProjetoPST::TAMANHO_CABECALHO + CProjeto::TAMANHO;

class EstudoDanificado : public ExameTeste
{
protected:
    void SetUp() override
    {
        ExameTeste::SetUp();
        CParametros::getInstancia()->idioma = "en-US";
    }

    // A study saved in `pasta`: a volume, four landmarks, three phases, and list files of two
    // factors, one evaluation and the landmark catalogue.
    QString salvarEstudo(const QString& pasta)
    {
        novoControle();
        QDir().mkpath(pasta);
        const QString volume = pasta + "/vol.dvux";
        EXPECT_TRUE(substituirArquivoVolume(QFile::encodeName(volume).constData(), volumePequeno(), 0));
        EXPECT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
        for (int i = 0; i < 4; ++i) {
            auto* d = new CDesenho;
            d->tipo = 6;
            d->id = 10 + i;
            d->setPontoInicial(i, 2 * i, 3 * i);
            controle->pontosMarcados->adicionar(d);
        }
        for (const char* nome : {"Fase A", "Fase B", "Fase C"}) {
            auto* f = new CFases;
            f->numero = controle->dadosProjeto->getFases()->size() + 1;
            f->setDescricao(nome);
            controle->dadosProjeto->getFases()->append(f);
            controle->dadosProjeto->getPosicoes()->append(new CPosicao);
        }
        CBuildPST* d = controle->dadosProjeto;
        for (int id : {71, 72}) {
            auto* f = new CFatores;
            f->id = id;
            f->nome = "fator";
            d->getFatores()->registros.append(f);
        }
        auto* r = new CRelatorios;
        r->id = 5;
        d->getRelatorios()->registros.append(r);
        EXPECT_TRUE(d->getFatores()->salvarLista(pasta + "/fatores.dat", false));
        EXPECT_TRUE(d->getRelatorios()->salvarLista(pasta + "/relatorios.dat", false));
        EXPECT_TRUE(d->getPontos()->salvarLista(pasta + "/pontos.dat", false));
        EXPECT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
        return volume;
    }

    // A new controller whose data folder catalogue holds one factor and one evaluation.
    void novoControleComCatalogo()
    {
        novoControle();
        auto* f = new CFatores;
        f->id = 900;
        controle->dadosProjeto->getFatores()->registros.append(f);
        auto* r = new CRelatorios;
        r->id = 901;
        controle->dadosProjeto->getRelatorios()->registros.append(r);
    }
};

TEST_F(EstudoDanificado, EveryDamagedFileIsNamedAndNothingIsLostAfterASave)
{
    const Caso casos[] = {
        {"invalid UTF-8 in a phase", "paciente.plan",
         [](const QString& c, QByteArray b) { trocar(c, b, "Fase B", "Fase \xff\xfe B"); }},
        {"unescaped ampersand", "paciente.plan", [](const QString& c, QByteArray b) { trocar(c, b, "Fase B", "Fase & B"); }},
        {"plan cut at 40 %", "paciente.plan", [](const QString& c, QByteArray b) { cortar(c, b, b.size() * 2 / 5); }},
        {"plan cut at 70 %", "paciente.plan", [](const QString& c, QByteArray b) { cortar(c, b, b.size() * 7 / 10); }},
        {"plan cut before its last tag", "paciente.plan", [](const QString& c, QByteArray b) { cortar(c, b, b.size() - 5); }},
        {"plan is a FIFO", "paciente.plan", fifo},
        {"cef cut in its header", "paciente.cef", [](const QString& c, QByteArray b) { cortar(c, b, 30); }},
        {"cef cut in its landmarks", "paciente.cef", [](const QString& c, QByteArray b) { cortar(c, b, kLista + 4 + 100); }},
        {"cef cut before its end", "paciente.cef", [](const QString& c, QByteArray b) { cortar(c, b, b.size() - 3); }},
        {"cef landmark count -1", "paciente.cef", [](const QString& c, QByteArray b) { contagem(c, b, kLista, -1); }},
        {"cef landmark count huge", "paciente.cef",
         [](const QString& c, QByteArray b) { contagem(c, b, kLista, 0x7fffffff); }},
        {"cef is a link to a FIFO", "paciente.cef", zeros},
        {"cef is a dangling link", "paciente.cef", linkAusente},
        {"plan is a dangling link", "paciente.plan", linkAusente},
        {"positions cut", "posicao.dat", [](const QString& c, QByteArray b) { cortar(c, b, b.size() - 9); }},
        {"positions count -1", "posicao.dat", [](const QString& c, QByteArray b) { contagem(c, b, 0, -1); }},
        {"pontos.dat empty", "pontos.dat", [](const QString& c, QByteArray) { escrever(c, QByteArray()); }, true},
        {"pontos.dat garbled", "pontos.dat", lixo, true},
        {"pontos.dat a FIFO", "pontos.dat", fifo, true},
        {"pontos.dat a link to a FIFO", "pontos.dat", zeros, true},
        {"fatores.dat empty", "fatores.dat", [](const QString& c, QByteArray) { escrever(c, QByteArray()); }, true},
        {"fatores.dat garbled", "fatores.dat", lixo, true},
        {"fatores.dat a FIFO", "fatores.dat", fifo, true},
        {"fatores.dat a link to a FIFO", "fatores.dat", zeros, true},
        {"relatorios.dat empty", "relatorios.dat", [](const QString& c, QByteArray) { escrever(c, QByteArray()); }, true},
        {"relatorios.dat garbled", "relatorios.dat", lixo, true},
        {"relatorios.dat a FIFO", "relatorios.dat", fifo, true},
        {"relatorios.dat a link to a FIFO", "relatorios.dat", zeros, true},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = caminho(QString("caso%1").arg(n++));
        const QString volume = salvarEstudo(pasta);
        const QString alvo = pasta + "/" + caso.arquivo;
        caso.danificar(alvo, ler(alvo));
        const QByteArray danificado = QFileInfo(alvo).isFile() ? ler(alvo) : QByteArray();
        const QByteArray cefAntes = QFileInfo(pasta + "/paciente.cef").isFile() ? ler(pasta + "/paciente.cef") : QByteArray();

        novoControleComCatalogo();
        perguntador.perguntas.clear();
        if (!caso.catalogo)
            perguntador.responder(1);   // open, keep the damaged files aside at the next save
        QElapsedTimer relogio;
        relogio.start();
        ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
        EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
        ASSERT_FALSE(perguntador.perguntas.isEmpty());
        const auto& pergunta = perguntador.perguntas.first();
        EXPECT_EQ(pergunta.tipo, caso.catalogo ? "mensagem" : "escolha");
        EXPECT_TRUE(pergunta.texto.contains(alvo)) << pergunta.texto.toStdString();
        EXPECT_FALSE(controle->somenteLeitura);

        if (caso.catalogo) {
            // The data folder's catalogue stands.
            CBuildPST* d = controle->dadosProjeto;
            if (QByteArray(caso.arquivo) == "fatores.dat") {
                ASSERT_EQ(d->getFatores()->registros.size(), 1);
                EXPECT_EQ(d->getFatores()->registros[0]->id, 900);
            } else if (QByteArray(caso.arquivo) == "relatorios.dat") {
                // The catalogue's evaluation is there, the study's is not.
                QList<int> ids;
                for (const CRelatorios* r : d->getRelatorios()->registros)
                    ids << r->id;
                EXPECT_TRUE(ids.contains(901));
                EXPECT_FALSE(ids.contains(5));
            }
            // The other lists did read: two factors from the study's list.
            if (QByteArray(caso.arquivo) != "fatores.dat")
                EXPECT_EQ(d->getFatores()->registros.size(), 2);
            EXPECT_TRUE(pergunta.texto.contains("catalogue")) << pergunta.texto.toStdString();
        }

        perguntador.perguntas.clear();
        controle->modificado = true;
        ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
        if (caso.catalogo) {
            // A save never writes the catalogue lists: the file is as it was.
            if (QFileInfo(alvo).isFile())
                EXPECT_EQ(ler(alvo), danificado);
            else
                EXPECT_TRUE(QFileInfo(alvo).exists() || QFileInfo(alvo).isSymLink());
            continue;
        }
        // The damaged file is kept aside under a dated name, with its bytes (or, for a link or
        // a FIFO, as itself), and the user is told where.
        const QStringList guardados =
            QDir(pasta).entryList({QString(caso.arquivo) + ".damaged-*"}, QDir::Files | QDir::System);
        ASSERT_EQ(guardados.size(), 1) << QDir(pasta).entryList().join(" ").toStdString();
        const QString guardado = pasta + "/" + guardados.first();
        if (!danificado.isEmpty())
            EXPECT_EQ(ler(guardado), danificado);
        else
            EXPECT_FALSE(QFileInfo(guardado).isFile() && !QFileInfo(guardado).isSymLink());
        ASSERT_FALSE(perguntador.perguntas.isEmpty());
        EXPECT_TRUE(perguntador.perguntas.last().texto.contains(guardado)) << perguntador.perguntas.last().texto.toStdString();
        // The new file reads whole.
        novoControle();
        perguntador.perguntas.clear();
        ASSERT_TRUE(abrir(volume));
        EXPECT_TRUE(perguntador.perguntas.isEmpty()) << perguntador.perguntas.first().texto.toStdString();
    }
}

TEST_F(EstudoDanificado, ReadOnlyOpenWritesNothingAndCancelOpensNothing)
{
    const QString pasta = caminho("estudo");
    const QString volume = salvarEstudo(pasta);
    const QString plan = pasta + "/paciente.plan";
    trocar(plan, ler(plan), "Fase B", "Fase & B");
    const QByteArray danificado = ler(plan);

    // The default answer: read-only.
    novoControle();
    perguntador.perguntas.clear();
    ASSERT_TRUE(abrir(volume));
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.contains("line ")) << perguntador.perguntas[0].texto.toStdString();
    EXPECT_TRUE(controle->somenteLeitura);
    // The phase before the break was read.
    ASSERT_FALSE(controle->dadosProjeto->getFases()->isEmpty());
    controle->modificado = true;
    EXPECT_FALSE(controle->salvarProjeto());
    EXPECT_TRUE(controle->modificado);
    EXPECT_TRUE(controle->erroGravacao.contains("read-only")) << controle->erroGravacao.toStdString();
    EXPECT_EQ(ler(plan), danificado);
    EXPECT_TRUE(QDir(pasta).entryList({"*.damaged-*"}).isEmpty());

    // "Do not open": nothing opens, and no error is reported for the user's choice.
    novoControle();
    perguntador.responder(2);
    EXPECT_FALSE(abrir(volume));
    EXPECT_TRUE(controle->erroLeitura.isEmpty());
    EXPECT_EQ(ler(plan), danificado);
}

// A second window (or program) saved the study after this one opened it: this save asks
// before it replaces that work, and writes nothing when told not to.
TEST_F(EstudoDanificado, ASaveOverAStudyChangedOnDiskAsksFirst)
{
    const QString pasta = caminho("estudo");
    const QString volume = salvarEstudo(pasta);
    std::unique_ptr<CControleExame> primeiro = std::move(controle);
    novoControle();
    ASSERT_TRUE(abrir(volume));

    // The first window saves again, with a changed project record.
    ExameAberto::definir(primeiro.get());
    primeiro->projeto->seqAtend = 4242;
    QThread::msleep(20);
    ASSERT_TRUE(primeiro->salvarProjeto());
    const QByteArray cef = ler(pasta + "/paciente.cef");

    ExameAberto::definir(controle.get());
    perguntador.perguntas.clear();
    perguntador.responder(int(QMessageBox::No));
    controle->modificado = true;
    EXPECT_FALSE(controle->salvarProjeto());
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.contains("changed on disk")) << perguntador.perguntas[0].texto.toStdString();
    EXPECT_TRUE(controle->modificado);
    EXPECT_EQ(ler(pasta + "/paciente.cef"), cef);

    // Told to go on, it saves; the next save does not ask again.
    perguntador.responder(int(QMessageBox::Yes));
    EXPECT_TRUE(controle->salvarProjeto());
    EXPECT_NE(ler(pasta + "/paciente.cef"), cef);
    perguntador.perguntas.clear();
    EXPECT_TRUE(controle->salvarProjeto());
    EXPECT_TRUE(perguntador.perguntas.isEmpty());
    primeiro.reset();
}

} // namespace

// A study folder whose project folder ("<folder>_imagens") is a link to a missing target, a
// FIFO or a file: the save is refused with the link named, nothing is created where the
// link points, and the link stays.
TEST_F(EstudoDanificado, ProjectFolderLinkIsNeverFollowedBySaves)
{
    const struct
    {
        const char* nome;
        std::function<void(const QString& alvo)> montarAlvo;   // what the link points at
    } casos[] = {
        {"missing target", [](const QString&) {}},
        {"FIFO", [](const QString& alvo) { ASSERT_EQ(mkfifo(QFile::encodeName(alvo).constData(), 0600), 0); }},
        {"file", [](const QString& alvo) { escrever(alvo, "x"); }},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = caminho(QString("link%1/estudo").arg(n++));
        QDir().mkpath(pasta);
        novoControle();
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(pasta + "/vol.dvux").constData(), volumePequeno(), 0));
        const QString fora = pasta + "/../fora/longe";
        caso.montarAlvo(QDir::cleanPath(pasta + "/../alvo"));
        const QString alvo = QString(caso.nome) == QLatin1String("missing target") ? fora : QDir::cleanPath(pasta + "/../alvo");
        ASSERT_TRUE(QFile::link(alvo, pasta + "_imagens"));
        controle->pastaExame = pasta;
        controle->pastaProjeto = pasta + "_imagens";
        controle->modificado = true;
        perguntador.perguntas.clear();
        EXPECT_FALSE(controle->salvarProjeto());
        EXPECT_TRUE(controle->erroGravacao.contains(pasta + "_imagens")) << controle->erroGravacao.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(pasta + "/../fora")));
        EXPECT_TRUE(QFileInfo(pasta + "_imagens").isSymLink());
        CParametros::getInstancia()->criarPasta(pasta + "_imagens/sub");
        EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(pasta + "/../fora")));
    }
}

namespace {
// A folder of files and a sub-folder that lies outside the study: what a link in the study
// may point at, and must find intact.
QStringList pastaAlheia(const QString& pasta)
{
    QDir().mkpath(pasta + "/sub");
    escrever(pasta + "/a.txt", "a");
    escrever(pasta + "/sub/b.txt", "b");
    return {pasta + "/a.txt", pasta + "/sub/b.txt"};
}

QString log()
{
    return QString::fromLocal8Bit(ler(CParametros::getInstancia()->caminhoLog()));
}
} // namespace

// The save's own names in a study folder hold something the program did not make: a link to
// a folder of files, a link to a file, a FIFO, a folder where the lock goes. Opening and then
// saving the study leaves every file outside the study as it was, sets each foreign entry
// aside under another name (named in the log) and saves the study.
TEST_F(EstudoDanificado, ForeignEntriesAtTheSaveNamesAreSetAsideNeverEntered)
{
    const struct
    {
        const char* nome;
        const char* entrada;
        std::function<void(const QString& entrada, const QString& fora)> montar;
    } casos[] = {
        {"save folder links to a folder", ".gravando", [](const QString& e, const QString& fora) { ASSERT_TRUE(QFile::link(fora, e)); }},
        {"lock links to a folder", ".gravando.lock", [](const QString& e, const QString& fora) { ASSERT_TRUE(QFile::link(fora, e)); }},
        {"lock links to a file", ".gravando.lock", [](const QString& e, const QString& fora) { ASSERT_TRUE(QFile::link(fora + "/a.txt", e)); }},
        {"save folder is a FIFO", ".gravando", [](const QString& e, const QString&) { ASSERT_EQ(mkfifo(QFile::encodeName(e).constData(), 0600), 0); }},
        {"lock is a folder", ".gravando.lock", [](const QString& e, const QString& fora) {
             QDir().mkpath(e);
             escrever(e + "/dentro.txt", "d");
             Q_UNUSED(fora);
         }},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString base = caminho(QString("alheio%1").arg(n++));
        const QString pasta = base + "/estudo";
        const QString volume = salvarEstudo(pasta);
        const QStringList alheios = pastaAlheia(base + "/fora");
        const QString entrada = pasta + "/" + caso.entrada;
        caso.montar(entrada, base + "/fora");
        const QByteArray antes = ler(pasta + "/paciente.cef");

        novoControle();
        ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
        for (const QString& a : alheios)
            EXPECT_TRUE(QFileInfo::exists(a)) << a.toStdString() << " removed by the open";
        EXPECT_EQ(ler(pasta + "/paciente.cef"), antes);
        EXPECT_TRUE(log().contains(entrada + " is a")) << "the foreign entry is not named in the log";

        controle->projeto->seqAtend = 4321;
        controle->modificado = true;
        EXPECT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
        for (const QString& a : alheios)
            EXPECT_TRUE(QFileInfo::exists(a)) << a.toStdString() << " removed by the save";
        EXPECT_TRUE(QFileInfo::exists(base + "/fora/sub"));
        if (QString(caso.nome) == "lock is a folder")
            EXPECT_EQ(QDir(pasta).entryList({".gravando.lock.damaged-*"}, QDir::AllEntries | QDir::Hidden).size(), 1);
        novoControle();
        ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
        EXPECT_EQ(controle->projeto->seqAtend, 4321);
    }
}

namespace {
// The regular files under `pasta` (links not followed) that carry a set-user-ID,
// set-group-ID or sticky bit.
QStringList comBitsEspeciais(const QString& pasta)
{
    QStringList achados;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(c).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07000))
            achados << c;
    }
    return achados;
}
} // namespace

// "projeto.json" and "reload.dat" of a study are links to a file of another folder with the
// set-user-ID bit (a share's or a colleague's copy). The open names both links and their
// target among the files it does not trust; the save replaces each link itself with the
// study's file and names it in the log; the target keeps its bytes and mode, and no file
// the save wrote has a set-id bit, also where the file it replaced had them.
TEST_F(EstudoDanificado, StudyFilesThatAreLinksAreReplacedNeverWrittenThrough)
{
    const QString pasta = caminho("ligado/estudo");
    const QString volume = salvarEstudo(pasta);
    const QString alvo = caminho("ligado/outro/programa");
    QDir().mkpath(QFileInfo(alvo).path());
    escrever(alvo, "#!/bin/sh\necho alvo\n");
    const QByteArray nomeAlvo = QFile::encodeName(alvo);
    ASSERT_EQ(::chmod(nomeAlvo.constData(), 04755), 0);
    const QStringList nomes = {"projeto.json", "reload.dat"};
    for (const QString& nome : nomes) {
        ASSERT_TRUE(QFileInfo(pasta + "/" + nome).isFile()) << nome.toStdString();
        ASSERT_TRUE(QFile::remove(pasta + "/" + nome));
        ASSERT_TRUE(QFile::link(alvo, pasta + "/" + nome));
    }

    novoControle();
    perguntador.perguntas.clear();
    ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    const QString pergunta = perguntador.perguntas[0].texto;
    for (const QString& nome : nomes)
        EXPECT_TRUE(pergunta.contains(pasta + "/" + nome + ": is a link to " + alvo)) << pergunta.toStdString();
    EXPECT_FALSE(controle->somenteLeitura);

    controle->projeto->seqAtend = 4545;
    controle->modificado = true;
    ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
    EXPECT_EQ(ler(alvo), QByteArray("#!/bin/sh\necho alvo\n"));
    struct stat st;
    ASSERT_EQ(::lstat(nomeAlvo.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 04755u);
    for (const QString& nome : nomes) {
        const QString c = pasta + "/" + nome;
        EXPECT_FALSE(QFileInfo(c).isSymLink()) << nome.toStdString();
        EXPECT_TRUE(QFileInfo(c).isFile()) << nome.toStdString();
        EXPECT_NE(ler(c), ler(alvo)) << nome.toStdString();
        EXPECT_TRUE(log().contains(c + " was a link to " + alvo)) << nome.toStdString();
    }
    EXPECT_TRUE(QDir(pasta).entryList({"*.damaged-*"}, QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty());
    EXPECT_EQ(comBitsEspeciais(caminho("ligado")), QStringList{alvo});

    // The study saved reopens without a question, with the work saved.
    novoControle();
    perguntador.perguntas.clear();
    ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
    EXPECT_TRUE(perguntador.perguntas.isEmpty()) << perguntador.perguntas.first().texto.toStdString();
    EXPECT_EQ(controle->projeto->seqAtend, 4545);

    // A study file of its own with the set-id bits (a copy from a medium that kept them):
    // the file a save writes in its place has none. (A study's save writes its files anew,
    // so no mode of the file replaced reaches them: the clearing of those bits where a
    // writer keeps the replaced file's mode, as the settings do, is caught by the platform's
    // ArquivoGravacao tests, not here.)
    const QByteArray projeto = QFile::encodeName(pasta + "/projeto.json");
    ASSERT_EQ(::chmod(projeto.constData(), 06755), 0);
    controle->projeto->seqAtend = 4546;
    controle->modificado = true;
    ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
    ASSERT_EQ(::lstat(projeto.constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07000, 0u);
    EXPECT_EQ(comBitsEspeciais(caminho("ligado")), QStringList{alvo});
}

// What a save left at its own names that holds nothing of a running save: a ".gravando" that
// is a regular file, a ".gravando.lock" of 1 GiB (sparse, made in the test's folder) or one
// that names no holder. Each is set aside once, by name, without being copied or read
// whole, and every save after it succeeds.
TEST_F(EstudoDanificado, LeftoversAtTheSaveNamesAreSetAsideOnceAndSavesGoOn)
{
    const struct
    {
        const char* nome;
        const char* entrada;
        qint64 tamanho;   // of a sparse file; 0: `conteudo`
        QByteArray conteudo;
    } casos[] = {
        {"save folder is a file", ".gravando", 0, "restos"},
        {"lock of 1 GiB", ".gravando.lock", qint64(1) << 30, {}},
        {"empty lock", ".gravando.lock", 0, {}},
        {"lock of garbage", ".gravando.lock", 0, "lixo sem processo\n"},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = caminho(QString("resto%1/estudo").arg(n++));
        const QString volume = salvarEstudo(pasta);
        const QString entrada = pasta + "/" + caso.entrada;
        escrever(entrada, caso.conteudo);
        if (caso.tamanho) {
            QFile f(entrada);
            ASSERT_TRUE(f.resize(caso.tamanho));
        }
        const qint64 tamanho = QFileInfo(entrada).size();

        novoControle();
        ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
        for (int vez = 0; vez < 2; ++vez) {
            controle->projeto->seqAtend = 600 + vez;
            controle->modificado = true;
            QElapsedTimer relogio;
            relogio.start();
            ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
            EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
        }
        // Set aside once, whole, under a name the log gives.
        const QStringList afastados =
            QDir(pasta).entryList({QString(caso.entrada) + ".damaged-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
        ASSERT_EQ(afastados.size(), 1) << QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden).join(' ').toStdString();
        EXPECT_EQ(QFileInfo(pasta + "/" + afastados[0]).size(), tamanho);
        EXPECT_TRUE(log().contains(entrada + " is a")) << "the leftover is not named in the log";
        EXPECT_FALSE(QFileInfo::exists(entrada));
        novoControle();
        ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
        EXPECT_EQ(controle->projeto->seqAtend, 601);
    }
}

// A plan rewritten in UTF-16 (an editor's "Unicode" save, with its byte-order mark): the
// open names it at its first line and column, as UTF-16.
TEST_F(EstudoDanificado, PlanInUtf16IsNamedAtItsFirstByte)
{
    const QString pasta = caminho("utf16/estudo");
    const QString volume = salvarEstudo(pasta);
    const QString plan = pasta + "/paciente.plan";
    const QString texto = QString::fromUtf8(ler(plan));
    ASSERT_GT(texto.count('\n'), 5);
    QByteArray utf16("\xff\xfe");
    for (const QChar c : texto) {
        utf16 += char(c.unicode() & 0xff);
        utf16 += char(c.unicode() >> 8);
    }
    escrever(plan, utf16);

    novoControle();
    perguntador.perguntas.clear();
    ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
    ASSERT_FALSE(perguntador.perguntas.isEmpty());
    const QString pergunta = perguntador.perguntas.first().texto;
    EXPECT_TRUE(pergunta.contains(plan + ": line 1, column 1: the plan is written in UTF-16")) << pergunta.toStdString();
    EXPECT_FALSE(pergunta.contains("column -")) << pergunta.toStdString();
}

// A study folder named in Latin-1 bytes (not UTF-8), as a share written by Windows holds
// it: the study opens, and the recent list (UTF-8 fields) gets no entry that points nowhere,
// however often it is opened.
TEST_F(EstudoDanificado, StudyFolderNotNamedInUtf8AddsNoBrokenRecentEntry)
{
    const QString pasta = QFile::decodeName(QFile::encodeName(caminho("")) + "Jos\xe9");
    const QString volume = salvarEstudo(pasta);
    ASSERT_TRUE(QFileInfo::exists(volume));
    const int antes = CRecentesPST().size();
    for (int i = 0; i < 2; ++i) {
        novoControle();
        ASSERT_TRUE(abrir(volume)) << controle->erroLeitura.toStdString();
    }
    CRecentesPST relida;
    EXPECT_LE(relida.size(), antes);
    for (const QString& e : relida.lista()) {
        EXPECT_FALSE(e.contains(QChar(0xfffd)) || e.contains('?')) << e.toStdString();
    }
}
