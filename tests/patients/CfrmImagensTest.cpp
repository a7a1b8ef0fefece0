// The patient photo and scan set: opened modally from the main window's menu over the open
// study's project folder, its slots, the files that drops and the file dialog write (slot
// names, extensions, meshes with their picture and placement), and copies that fail.
#include "JanelaPrincipalTeste.h"

#include "CfrmImagens.h"
#include "JanelasPacientes.h"
#include "ui_CfrmImagens.h"

#include "support/QuandoModal.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <sys/stat.h>

namespace {

void gravarImagem(const QString& caminho, const char* formato, QColor cor = Qt::red)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(cor);
    ASSERT_TRUE(img.save(caminho, formato));
}

void gravarTexto(const QString& caminho, const QByteArray& texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drops the files at a point of the dialog, as Qt delivers a drop.
void soltar(CfrmImagens* d, const QPoint& ponto, const QStringList& arquivos)
{
    QMimeData dados;
    QList<QUrl> urls;
    for (const QString& a : arquivos)
        urls << QUrl::fromLocalFile(a);
    dados.setUrls(urls);
    QDragEnterEvent entrada(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d, &entrada);
    ASSERT_TRUE(entrada.isAccepted());
    QDropEvent soltura(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d, &soltura);
}

QPoint centro(QToolButton* b)
{
    return b->geometry().center();
}

} // namespace

class ImagensPaciente : public JanelaPrincipalTeste
{
protected:
    QTemporaryDir origem;
    QString pasta;
    std::unique_ptr<CfrmImagens> dialogo;

    static void SetUpTestSuite()
    {
        JanelaPrincipalTeste::SetUpTestSuite();
        registrarJanelasPacientes();
    }
    void SetUp() override
    {
        perguntador->perguntas.clear();
        CParametros::getInstancia()->idioma = "pt-BR";
        QDir(CParametros::getInstancia()->pastaDados + "img").removeRecursively();
        pasta = origem.path() + "/estudo_imagens/";
        dialogo = std::make_unique<CfrmImagens>(janela);
        dialogo->pastaImagens = pasta;
        dialogo->carregaFotos();
    }
    void TearDown() override
    {
        dialogo.reset();
        Perguntador::instalar(perguntador);
        JanelaPrincipalTeste::TearDown();
    }
    QString arquivo(const QString& nome) const { return origem.path() + "/" + nome; }
    QStringList arquivosDaPasta() const
    {
        QStringList r = QDir(pasta).entryList(QDir::Files);
        r.sort();
        return r;
    }
};

// The menu entry "Carregar imagens do paciente" opens the dialog modally over the open
// study's project folder; the photographs show "<slot>.jpg", else the placeholder of the
// data folder; the scans are not loaded.
TEST_F(ImagensPaciente, MenuOpensTheSetOfTheOpenStudy)
{
    CControleExame* estudo = abrirEstudo();
    gravarImagem(estudo->pastaProjeto + "/fs.jpg", "JPG");
    gravarImagem(estudo->pastaProjeto + "/md.jpg", "JPG");
    CParametros* p = CParametros::getInstancia();
    QDir().mkpath(p->pastaDados + "img");
    gravarImagem(p->pastaDados + "img/ffr.jpg", "JPG", Qt::blue);

    QString pastaVista;
    QStringList dicas;
    QList<bool> icones;
    QString titulo;
    bool modal = false;
    // Read once the modal run has begun (the pictures are loaded before it).
    quandoModal(
        [&](QWidget* w) {
            auto* d = qobject_cast<CfrmImagens*>(w);
            ASSERT_NE(d, nullptr) << nomeDoDialogo(w);
            modal = d->isModal();
            titulo = d->windowTitle();
            pastaVista = d->pastaImagens;
            for (QToolButton* b : d->botoesSlots()) {
                dicas << b->toolTip();
                icones << !b->icon().isNull();
            }
            QTest::mouseClick(d->form()->btnOk, Qt::LeftButton);
        },
        [&] { janela->findChild<QAction*>(QStringLiteral("actionCarregar_imagens_do_paciente"))->trigger(); });

    EXPECT_TRUE(modal);
    EXPECT_EQ(titulo, "Imagens");
    EXPECT_EQ(pastaVista, estudo->pastaProjeto + "/");
    EXPECT_EQ(dicas, (QStringList{"ffr", "fs", "fpd", "superior", "inferior", "fild", "fifr", "file", "fis", "foi",
                                  "", "", "", ""}));
    // fs from the study, ffr the placeholder, fpd has neither; the scan md is not loaded.
    ASSERT_EQ(icones.size(), 14);
    EXPECT_TRUE(icones.at(1));
    EXPECT_TRUE(icones.at(0));
    EXPECT_FALSE(icones.at(2));
    EXPECT_FALSE(icones.at(13));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ImagensPaciente, DropsWriteTheSlotFiles)
{
    gravarImagem(arquivo("smile.JPG"), "JPG");
    gravarImagem(arquivo("frente.png"), "PNG");
    gravarImagem(arquivo("perfil.jpeg"), "JPG");
    gravarTexto(arquivo("arch.ply"), "ply\nformat ascii 1.0\nend_header\n");
    gravarImagem(arquivo("arch.jpg"), "JPG", Qt::green);
    gravarTexto(arquivo("arch.ply.prop"), "{\"x\": 1}");
    Ui::frmImagens* ui = dialogo->form();

    struct Caso
    {
        QStringList arquivos;
        QToolButton* botao;
        QStringList novos;   // files the drop adds to the folder
    } casos[] = {
        {{arquivo("smile.JPG")}, ui->btnFs, {"fs.jpg"}},
        {{arquivo("frente.png")}, ui->btnFfr, {"ffr.png"}},
        {{arquivo("perfil.jpeg")}, ui->btnFpd, {"fpd.jpg"}},   // the real suffix, not "peg"
        {{arquivo("arch.ply")}, ui->btnSuperior, {"superior.jpg", "superior.ply", "superior.ply.prop"}},
        {{origem.path(), arquivo("frente.png")}, ui->btnMD, {"md.png"}},   // a folder is skipped
    };
    for (const Caso& c : casos) {
        const QStringList antes = arquivosDaPasta();
        soltar(dialogo.get(), centro(c.botao), c.arquivos);
        QStringList novos = arquivosDaPasta();
        for (const QString& a : antes)
            novos.removeOne(a);
        EXPECT_EQ(novos, c.novos) << c.arquivos.join(',').toStdString();
        EXPECT_FALSE(c.botao->icon().isNull());
    }
    EXPECT_EQ(lerBytes(pasta + "fs.jpg"), lerBytes(arquivo("smile.JPG")));
    EXPECT_EQ(lerBytes(pasta + "superior.jpg"), lerBytes(arquivo("arch.jpg")));   // the slot shows the mesh's picture
    EXPECT_EQ(lerBytes(pasta + "superior.ply.prop"), "{\"x\": 1}");

    // Several files at once: each replaces the previous one, the last stays.
    gravarImagem(arquivo("a.jpg"), "JPG", Qt::white);
    gravarImagem(arquivo("b.jpg"), "JPG", Qt::black);
    soltar(dialogo.get(), centro(ui->btnFs), {arquivo("a.jpg"), arquivo("b.jpg")});
    EXPECT_EQ(lerBytes(pasta + "fs.jpg"), lerBytes(arquivo("b.jpg")));

    // Between two buttons (and on a button's right edge, which still counts).
    const QStringList antes = arquivosDaPasta();
    soltar(dialogo.get(), QPoint(ui->btnFfr->geometry().right() + 10, ui->btnFfr->geometry().center().y()),
           {arquivo("a.jpg")});
    EXPECT_EQ(arquivosDaPasta(), antes);
    soltar(dialogo.get(), QPoint(ui->btnFfr->geometry().x() + ui->btnFfr->width(), ui->btnFfr->geometry().center().y()),
           {arquivo("a.jpg")});
    EXPECT_EQ(lerBytes(pasta + "ffr.jpg"), lerBytes(arquivo("a.jpg")));

    // The next opening shows the PNG slot's placeholder: only "<slot>.jpg" is loaded.
    CfrmImagens outro(janela);
    outro.pastaImagens = pasta;
    QFile::remove(pasta + "ffr.jpg");
    outro.carregaFotos();
    EXPECT_TRUE(outro.form()->btnFfr->icon().isNull());
    EXPECT_FALSE(outro.form()->btnFs->icon().isNull());
}

// Pressing a slot asks for a file; a cancelled dialog changes nothing, a chosen one is stored.
TEST_F(ImagensPaciente, PressingASlotAsksForTheFile)
{
    gravarImagem(arquivo("inf.jpg"), "JPG");
    QTest::mousePress(dialogo->form()->btnInferior, Qt::LeftButton);
    EXPECT_TRUE(arquivosDaPasta().isEmpty());
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_EQ(perguntador->perguntas.first().titulo, "Abrir imagem...");
    perguntador->responder(arquivo("inf.jpg"));
    QTest::mousePress(dialogo->form()->btnInferior, Qt::LeftButton);
    EXPECT_EQ(arquivosDaPasta(), QStringList{"inferior.jpg"});
    EXPECT_FALSE(dialogo->form()->btnInferior->isDown());
}

// A file that cannot be copied (a FIFO) keeps the slot's old picture and is told.
TEST_F(ImagensPaciente, FailedCopyKeepsTheOldPicture)
{
    gravarImagem(arquivo("velha.jpg"), "JPG");
    soltar(dialogo.get(), centro(dialogo->form()->btnFs), {arquivo("velha.jpg")});
    const QByteArray velha = lerBytes(pasta + "fs.jpg");
    ASSERT_FALSE(velha.isEmpty());
    ASSERT_EQ(mkfifo(QFile::encodeName(arquivo("cano.jpg")).constData(), 0600), 0);
    soltar(dialogo.get(), centro(dialogo->form()->btnFs), {arquivo("cano.jpg")});
    EXPECT_EQ(lerBytes(pasta + "fs.jpg"), velha);
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_TRUE(perguntador->perguntas.first().texto.contains("cano.jpg"));
    EXPECT_EQ(arquivosDaPasta(), QStringList{"fs.jpg"});
}

// The window goes away while its file dialog is up: the answer is not stored into it.
TEST_F(ImagensPaciente, DialogClosedWhileAskingIsNotTouched)
{
    class Fechador : public FakePerguntador
    {
    public:
        std::function<void()> aoPerguntar;
        QString arquivoAbrir(QWidget* pai, const QString& t, const QString& p, const QString& f) override
        {
            aoPerguntar();
            FakePerguntador::arquivoAbrir(pai, t, p, f);
            return QStringLiteral("/etc/hostname");
        }
    };
    Fechador fechador;
    fechador.aoPerguntar = [this] { dialogo.reset(); };
    QTest::mousePress(dialogo->form()->btnFfr, Qt::LeftButton);
    EXPECT_EQ(dialogo, nullptr);
    EXPECT_TRUE(arquivosDaPasta().isEmpty());
}
