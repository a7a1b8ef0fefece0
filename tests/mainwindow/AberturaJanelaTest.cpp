// The study-opening road through the real main window: the open-study dialog's study types
// on fixtures (answered by the scripted asker), the second-study rule, failed reads, the
// scanner's 2-D filter made on the first opening and read on the second, saving and the
// close question.
#include "JanelaPrincipalTeste.h"

#include "FixturesAbertura.h"

#include "AberturaEstudo.h"
#include "CBuildPST.h"
#include "CFiltro2d.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CProjeto.h"
#include "SerieDicomTeste.h"
#include "Ui_VUXQuilm.h"
#include "support/CapturaJanela.h"
#include "support/LimiteTravamento.h"
#include "support/TestHttpServer.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVUXDesenhos.h"

#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkRenderer.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QImage>
#include <QTest>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <functional>

class AberturaJanela : public JanelaPrincipalTeste
{
protected:
    QTemporaryDir t;
    CParametros* p = CParametros::getInstancia();
    QStringList reinicios;

    void SetUp() override
    {
        perguntador->perguntas.clear();
        p->gravarValor("NaoFechar", "S", false);
        p->gravarValor("MostraCompactar", "N", false);
        VUXQuilm::reiniciarPrograma() = [this] { reinicios << p->lerArquivoAbrir(); };
        janela->ultimoTipoAberto = -1;
        janela->ultimoCaminhoAberto.clear();
    }
    void TearDown() override
    {
        Perguntador::instalar(perguntador);
        if (janela->controleExame != controle.get())
            liberarEstudo(janela);
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
    }
    QStringList textos() const { return perguntador->textos(); }
};

TEST_F(AberturaJanela, TiposDoDialogoNosFixtures)
{
    // A new JPEG 2000 folder opens with the study type 3 (its folder).
    SerieDicomTeste s;
    s.colunas = 16;
    s.linhas = 12;
    s.comSinal = false;
    const QStringList arquivos = s.escrever(t.path() + "/jp2");
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString& f : arquivos)
        ASSERT_TRUE(paraJpeg2000(f));
    perguntador->responder(arquivos.first());
    EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM", nullptr));
    EXPECT_EQ(janela->ultimoCaminhoAberto, t.path() + "/jp2");
    EXPECT_EQ(janela->ultimoTipoAberto, 3);
    EXPECT_EQ(p->pastaDicom, t.path() + "/jp2");
    liberarEstudo(janela);

    // ".raw": the lower-cased path (matched to the file on disk without regard to case) with
    // the type 4; a raw file that is too short fails the read, and the window is left
    // without a study.
    const QString raw = t.path() + "/Vol.RAW";
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tiny");
    }
    perguntador->perguntas.clear();
    perguntador->responder(raw);
    EXPECT_TRUE(janela->abrirPastaBln("btnAbrir", nullptr));
    EXPECT_EQ(janela->ultimoTipoAberto, 4);
    EXPECT_EQ(janela->ultimoCaminhoAberto, raw);
    EXPECT_EQ(janela->controleExame, nullptr);
    EXPECT_EQ(p->controleExame, nullptr);
    EXPECT_FALSE(perguntador->perguntas.isEmpty());   // the read's own message

    // A folder part over 197 characters is refused before anything opens.
    p->idioma = "en";
    perguntador->perguntas.clear();
    janela->ultimoTipoAberto = -1;
    const QString longa = t.path() + "/" + QString(198, 'p');
    QDir().mkpath(longa);
    {
        QFile f(longa + "/im.dcm");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    perguntador->responder(longa + "/im.dcm");
    QWidget fechar;
    fechar.show();
    EXPECT_FALSE(janela->abrirPastaBln("actionAbrir_DICOM", &fechar));
    EXPECT_EQ(janela->ultimoTipoAberto, -1);
    EXPECT_TRUE(fechar.isVisible());
    EXPECT_TRUE(textos().contains("Folder name too long!")) << textos().join(" | ").toStdString();

    // An accented path warns, then the study opens (and the widget to close is closed).
    perguntador->perguntas.clear();
    const QStringList acentuada = serie(t.path() + QString::fromUtf8("/João"));
    ASSERT_FALSE(acentuada.isEmpty());
    perguntador->responder(acentuada.first());
    EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM", &fechar));
    EXPECT_FALSE(fechar.isVisible());
    bool avisou = false;
    for (const QString& texto : textos())
        avisou = avisou || texto.startsWith("The path contains characters");
    EXPECT_TRUE(avisou) << textos().join(" | ").toStdString();
    ASSERT_NE(janela->controleExame, nullptr);
    EXPECT_EQ(janela->controleExame->pastaExame, t.path() + QString::fromUtf8("/João"));

    // An empty choice opens nothing.
    EXPECT_FALSE(janela->abrirPastaBln("actionAbrir_DICOM", nullptr));
}

TEST_F(AberturaJanela, SegundoEstudoReiniciaOuAbreNoLugar)
{
    serie(t.path() + "/A");
    serie(t.path() + "/B", 16);
    janela->abrirG(t.path() + "/A");
    CControleExame* a = janela->controleExame;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->conjuntoCortes, nullptr);
    EXPECT_TRUE(a->conjuntoCortes->getCortes().contains(janela->janelaAxial->corte));
    EXPECT_EQ(p->controleExame, a);

    // Without "NaoFechar" the program restarts with the path in the reopen marker.
    p->gravarValor("NaoFechar", "", false);
    janela->abrirG(t.path() + "/B");
    ASSERT_EQ(reinicios.size(), 1);
    EXPECT_EQ(reinicios.first(), t.path() + "/B");
    EXPECT_EQ(janela->controleExame, a);

    // With "NaoFechar" = "S" the study is replaced in place and the old controller freed.
    p->gravarValor("NaoFechar", "S", false);
    vtkWeakPointer<vtkImageData> imagemA = a->imagem.Get();
    janela->abrirG(t.path() + "/B");
    CControleExame* b = janela->controleExame;
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(reinicios.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(p->caminhoArquivoAbrir()));   // the marker is cleared
    EXPECT_EQ(imagemA.Get(), nullptr) << "the previous study was not released";
    EXPECT_TRUE(b->conjuntoCortes->getCortes().contains(janela->janelaAxial->corte));
    EXPECT_EQ(b->getImagemAtual()->GetDimensions()[0], 16);

    // A read that fails in place keeps the study on the screen.
    perguntador->perguntas.clear();
    janela->abrirG(t.path() + "/nada-aqui");
    EXPECT_EQ(janela->controleExame, b);
    EXPECT_EQ(p->controleExame, b);
    EXPECT_TRUE(b->conjuntoCortes->getCortes().contains(janela->janelaAxial->corte));
    EXPECT_FALSE(perguntador->perguntas.isEmpty());
}

TEST_F(AberturaJanela, FiltroDoAparelhoCriadoNaPrimeiraAberturaELidoNaSegunda)
{
    // The scanner "unit" has a default 2-D filter for the pixel spacing 0.7 (and no study
    // filter from earlier tests).
    QDir(p->caminhoDados("filtros/unit")).removeRecursively();
    QDir().mkpath(p->caminhoDados("filtros/unit"));
    CFiltro2d padrao;
    padrao.filtroMpr.window = 1234;
    padrao.filtroMpr.level = 321;
    padrao.filtroMpr.ambiente = 1;
    padrao.filtroMpr.difuso = 1;
    padrao.filtroMpr.opacidade = 1;
    padrao.filtroPan.window = 2222;
    padrao.filtroPan.thickness = 3;
    ASSERT_TRUE(padrao.salvarArquivo(p->caminhoDados("filtros/unit/Padrao_0.7.f2d")));

    serie(t.path() + "/E");
    janela->abrirG(t.path() + "/E");
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    ASSERT_FALSE(e->nomeFiltro2d.isEmpty());
    EXPECT_TRUE(e->nomeFiltro2d.startsWith("unit/")) << e->nomeFiltro2d.toStdString();
    const QString estudo = p->caminhoDados("filtros/", e->nomeFiltro2d);
    ASSERT_TRUE(QFileInfo::exists(estudo));
    CFiltro2d criado;
    criado.lerArquivo(estudo);
    EXPECT_EQ(criado.filtroMpr.window, 1234);
    EXPECT_EQ(criado.filtroPan.window, 2222);
    EXPECT_EQ(criado.filtroPan.thickness, 12.0);
    std::unique_ptr<CFiltroCorte> aplicado(e->conjuntoCortes->getFiltroCorte());
    EXPECT_EQ(aplicado->window, 1234);
    EXPECT_EQ(aplicado->level, 321);
    // The default's first slab is 0: the boxes show the volume's spacing per axis.
    double esp[3];
    e->getImagemAtual()->GetSpacing(esp);
    EXPECT_NEAR(janela->janelaCoronal->spnThickness->value(), esp[0], 0.01);
    EXPECT_NEAR(janela->janelaAxial->spnThickness->value(), esp[2], 0.01);

    // The second opening reads the study's own file.
    criado.filtroMpr.window = 999;
    ASSERT_TRUE(criado.salvarArquivo(estudo));
    janela->abrirG(t.path() + "/E");
    e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    aplicado.reset(e->conjuntoCortes->getFiltroCorte());
    EXPECT_EQ(aplicado->window, 999);
    CFiltro2d relido;
    relido.lerArquivo(estudo);
    EXPECT_EQ(relido.filtroMpr.window, 999);
}

TEST_F(AberturaJanela, SalvarEFecharComAlteracoes)
{
    CControleExame* e = abrirEstudo();
    // salvar answers whether the project was written.
    EXPECT_TRUE(janela->salvar());
    EXPECT_TRUE(QFileInfo::exists(e->pastaProjeto + "/paciente.cef"));

    // A save that fails keeps the study modified; the question comes again after it.
    PerguntadorSalvar respostas;
    QFile bloqueio(pastaProjeto->path() + "/arquivo");
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    e->pastaProjeto = pastaProjeto->path() + "/arquivo/sub";
    e->modificado = true;
    EXPECT_FALSE(janela->salvar());
    EXPECT_TRUE(e->modificado);
    QFile::remove(p->caminhoJanelas());
    // The same save would fail again: the user is offered a copy elsewhere, going on without
    // saving, or staying. Here: a copy, its folder dialog cancelled, then staying.
    respostas.respostasSalvar = {QMessageBox::Yes};
    respostas.responder(0);
    respostas.responder(QString());
    respostas.responder(2);
    {
        QCloseEvent fechar;
        QCoreApplication::sendEvent(janela, &fechar);
        EXPECT_FALSE(fechar.isAccepted());
    }
    EXPECT_EQ(respostas.perguntasSalvar, 1);
    QStringList tipos;
    for (const auto& q : respostas.perguntas)
        tipos << q.tipo;
    EXPECT_EQ(tipos.mid(tipos.size() - 3), QStringList({"escolha", "pasta", "escolha"}));
    EXPECT_TRUE(respostas.perguntas.last().texto.contains(e->pastaProjeto)) << respostas.perguntas.last().texto.toStdString();
    EXPECT_TRUE(e->modificado);

    // Cancel keeps the window and writes no geometry.
    respostas.perguntasSalvar = 0;
    respostas.respostasSalvar = {QMessageBox::Cancel};
    {
        QCloseEvent fechar;
        QCoreApplication::sendEvent(janela, &fechar);
        EXPECT_FALSE(fechar.isAccepted());
    }
    EXPECT_EQ(respostas.perguntasSalvar, 1);
    EXPECT_FALSE(QSettings(p->caminhoJanelas(), QSettings::IniFormat).childGroups().contains("Janela_principal"));

    // No: the window closes and its geometry is written.
    respostas.respostasSalvar = {QMessageBox::No};
    {
        QCloseEvent fechar;
        QCoreApplication::sendEvent(janela, &fechar);
        EXPECT_TRUE(fechar.isAccepted());
    }
    EXPECT_TRUE(QSettings(p->caminhoJanelas(), QSettings::IniFormat).childGroups().contains("Janela_principal"));
    e->modificado = false;
    Perguntador::instalar(perguntador);
}

TEST_F(AberturaJanela, LogoDaClinicaPedidoAoAbrir)
{
    TestHttpServer servidor;
    QImage figura(109, 38, QImage::Format_RGB32);
    figura.fill(Qt::red);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        figura.save(&b, "PNG");
    }
    servidor.responder("/cli/p/getImagem.aspx", png);
    p->gravarValor("hostWeb", servidor.base(), false);
    const QString logo = p->pastaBase + "/logo3d.png";
    QFile::remove(logo);

    serie(t.path() + "/L");
    janela->abrirG(t.path() + "/L");
    ASSERT_NE(janela->controleExame, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(logo); }, LIMITE_TRAVAMENTO_MS));
    p->gravarValor("hostWeb", QString(), false);
    const auto pedidos = servidor.pedidos("/cli/p/getImagem.aspx");
    ASSERT_EQ(pedidos.size(), 1);
    // Without a clinic code in the project the maker's default code is asked for.
    EXPECT_EQ(pedidos.first().consulta.queryItemValue("cmp"), "3889");
    EXPECT_EQ(pedidos.first().consulta.queryItemValue("nologo"), "S");
    EXPECT_TRUE(QFileInfo::exists(logo));
    EXPECT_EQ(QImage(logo).pixelColor(5, 5), QColor(Qt::red));
}

// A damaged file beside a picked DICOM file: left out with a log line when the picked file's
// series is whole without it; the open is refused, naming it, when it would be one of the
// series' slices; a damaged picked file is refused by its own name; a folder opened without
// a pick refuses a damaged file of its series as before.
TEST_F(AberturaJanela, ArquivoDanificadoAoLadoDoEscolhido)
{
    const QString uid = "1.2.826.0.1.3680043.2.1125.30.1";
    // Six slices at z 30, 32.5, ... 42.5; `sem` is left out of the folder; the damaged file
    // "badVR0000.dcm" has Number of Frames "1A" and lies at z `zRuim` (a truncated copy of
    // the slice at z `zTruncada` instead when that is not negative).
    const auto montar = [&](const QString& nome, int sem, double zRuim, double zTruncada) {
        const QString dir = t.path() + "/" + nome;
        SerieDicomTeste s;
        s.serie = uid;
        s.fatias = 6;
        s.colunas = s.linhas = 12;
        const QStringList arquivos = s.escrever(dir);
        if (sem >= 0)
            QFile::remove(arquivos[sem]);
        if (zTruncada >= 0) {
            SerieDicomTeste c = s;
            c.fatias = 1;
            c.prefixo = "trunc";
            c.z0 = zTruncada;
            const QString f = c.escrever(dir).value(0);
            QFile arquivo(f);
            EXPECT_TRUE(arquivo.open(QIODevice::ReadWrite) && arquivo.resize(arquivo.size() - 10));
        } else {
            SerieDicomTeste ruim = s;
            ruim.fatias = 1;
            ruim.prefixo = "badVR";
            ruim.numeroQuadros = "1A";
            ruim.z0 = zRuim;
            ruim.escrever(dir);
        }
        return dir;
    };
    const struct
    {
        const char* nome;
        int sem;
        double zRuim, zTruncada;
        const char* escolhido;   // the file picked in the open dialog
        int fatias;              // slices opened, 0: refused
        const char* mensagem;    // in the refusal, after the folder
    } casos[] = {
        // A damaged copy of a slice the series holds, and a file far from the stack.
        {"copia", -1, 32.5, -1, "im0002.dcm", 6, nullptr},
        {"longe", -1, 200.0, -1, "im0000.dcm", 6, nullptr},
        {"truncada", -1, -1, 35.0, "im0004.dcm", 6, nullptr},
        // The damaged file is the slice in the middle, or at an end, of the series.
        {"meio", 3, 37.5, -1, "im0001.dcm", 0, "/badVR0000.dcm (invalid Number of Frames '1A') was left out and may be the missing slice"},
        {"fim", 5, 42.5, -1, "im0001.dcm", 0, "/badVR0000.dcm: invalid Number of Frames '1A'; it holds a slice of the series"},
        {"fimTruncada", 5, -1, 42.5, "im0001.dcm", 0, "/trunc0000.dcm: damaged DICOM file"},
        // The picked file itself is damaged.
        {"escolhidoRuim", -1, 32.5, -1, "badVR0000.dcm", 0, "/badVR0000.dcm: invalid Number of Frames '1A'"},
        {"escolhidoTruncado", -1, -1, 35.0, "trunc0000.dcm", 0, "/trunc0000.dcm: damaged DICOM file"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString dir = montar(caso.nome, caso.sem, caso.zRuim, caso.zTruncada);
        QFile::remove(p->caminhoLog());
        perguntador->perguntas.clear();
        perguntador->responder(dir + "/" + caso.escolhido);
        EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM", nullptr));
        if (caso.fatias > 0) {
            ASSERT_NE(janela->controleExame, nullptr) << textos().join(" | ").toStdString();
            EXPECT_EQ(janela->controleExame->imagem->GetDimensions()[2], caso.fatias);
            QFile log(p->caminhoLog());
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(log.readAll());
            const QString danificado = dir + (caso.zTruncada >= 0 ? "/trunc0000.dcm: damaged DICOM file"
                                                                  : "/badVR0000.dcm: invalid Number of Frames '1A'");
            EXPECT_TRUE(texto.contains("DICOM file skipped: " + danificado)) << texto.toStdString();
            liberarEstudo(janela);
        } else {
            EXPECT_EQ(janela->controleExame, nullptr);
            bool dito = false;
            for (const QString& texto : textos())
                dito = dito || texto.contains(dir + caso.mensagem);
            EXPECT_TRUE(dito) << textos().join(" | ").toStdString();
        }
    }

    // With a study open the program restarts with the folder: the picked file goes along
    // and the restarted open leaves the damaged file out as well.
    serie(t.path() + "/aberto");
    janela->abrirG(t.path() + "/aberto");
    ASSERT_NE(janela->controleExame, nullptr);
    p->gravarValor("NaoFechar", "", false);
    perguntador->responder(t.path() + "/copia/im0003.dcm");
    EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM", nullptr));
    ASSERT_EQ(reinicios.size(), 1);
    EXPECT_EQ(reinicios.first(), t.path() + "/copia");
    p->gravarValor("NaoFechar", "S", false);
    liberarEstudo(janela);
    p->gravarValor("UltimoAberto", "", true);
    janela->abrirG(reinicios.first());
    ASSERT_NE(janela->controleExame, nullptr) << textos().join(" | ").toStdString();
    EXPECT_EQ(janela->controleExame->imagem->GetDimensions()[2], 6);
    liberarEstudo(janela);

    // The folder opened as such (a recent study, a dropped folder): its damaged slice fails
    // the open as before.
    perguntador->perguntas.clear();
    p->gravarValor("UltimoAberto", "", true);
    janela->abrirG(t.path() + "/copia");
    EXPECT_EQ(janela->controleExame, nullptr);
    EXPECT_TRUE(textos().join(" | ").contains(t.path() + "/copia/badVR0000.dcm: invalid Number of Frames '1A'"))
        << textos().join(" | ").toStdString();
}

namespace {

// Runs a DICOM tool on every file in place; false when one fails.
bool converterArquivos(const QStringList& arquivos, const QString& programa, const QStringList& opcoes)
{
    for (const QString& f : arquivos) {
        const QString temporario = f + ".novo";
        if (QProcess::execute(programa, opcoes + QStringList{f, temporario}) != 0)
            return false;
        QFile::remove(f);
        if (!QFile::rename(temporario, f))
            return false;
    }
    return true;
}

// Rewrites a file with `mudar` applied to its bytes; false when it cannot be read or written
// or `mudar` refuses.
bool reescrever(const QString& arquivo, const std::function<bool(QByteArray&)>& mudar)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray b = f.readAll();
    f.close();
    return mudar(b) && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// The offset of the pixel data element's length in an explicit VR little-endian file.
int posicaoTamanhoPixels(const QByteArray& b)
{
    const int i = b.lastIndexOf(QByteArray("\xe0\x7f\x10\x00OW\0\0", 8));
    return i < 0 ? -1 : i + 8;
}

// Pixel data longer (delta > 0, padding at the end) or shorter than its header describes.
bool mudarPixels(const QString& arquivo, int delta)
{
    return reescrever(arquivo, [delta](QByteArray& b) {
        const int i = posicaoTamanhoPixels(b);
        if (i < 0)
            return false;
        quint32 n = quint32(uchar(b[i])) | (quint32(uchar(b[i + 1])) << 8) | (quint32(uchar(b[i + 2])) << 16)
                    | (quint32(uchar(b[i + 3])) << 24);
        n = quint32(qint64(n) + delta);
        for (int k = 0; k < 4; ++k)
            b[i + k] = char((n >> (8 * k)) & 0xff);
        if (delta > 0)
            b.append(QByteArray(delta, '\0'));
        else
            b.chop(-delta);
        return true;
    });
}

// Adds a private sequence of value representation UN and undefined length (items in
// implicit VR), as third-party writers leave them, before the pixel data.
bool comSequenciaUN(const QString& arquivo)
{
    return reescrever(arquivo, [](QByteArray& b) {
        const int i = posicaoTamanhoPixels(b);
        if (i < 0)
            return false;
        QByteArray un;
        un += QByteArray("\xd1\x7f\x10\x00LO\x06\x00TAVUKO", 14);            // private creator
        un += QByteArray("\xd1\x7f\x01\x10UN\0\0\xff\xff\xff\xff", 12);     // UN, undefined length
        un += QByteArray("\xfe\xff\x00\xe0\xff\xff\xff\xff", 8);             // item, undefined length
        un += QByteArray("\x08\x00\x60\x00\x02\x00\x00\x00", 8) + "CT";      // implicit (0008,0060)
        un += QByteArray("\xfe\xff\x0d\xe0\x00\x00\x00\x00", 8);             // item delimiter
        un += QByteArray("\xfe\xff\xdd\xe0\x00\x00\x00\x00", 8);             // sequence delimiter
        b.insert(i - 8, un);
        return true;
    });
}

} // namespace

// A folder of assorted DICOM files, as a clinic receives them: the picked file opens its own
// series whatever lies beside it (other series in other transfer syntaxes, damaged files of
// other series or of no readable series); a damaged or short file of the picked series is
// refused by its name, and the message says why that series needs it.
TEST_F(AberturaJanela, ArquivoEscolhidoEntreArquivosVariados)
{
    const QString dir = t.path() + "/variados";
    int numeroSerie = 0;
    const auto escrever = [&](const char* prefixo, int fatias) {
        SerieDicomTeste s;
        s.serie = QStringLiteral("1.2.826.0.1.3680043.2.1125.59.%1").arg(++numeroSerie);
        s.prefixo = prefixo;
        s.fatias = fatias;
        s.colunas = 16;
        s.linhas = 12;
        s.comSinal = false;
        return s.escrever(dir);
    };
    ASSERT_EQ(escrever("ct", 4).size(), 4);
    ASSERT_TRUE(converterArquivos(escrever("jpl", 3), "gdcmconv", {"--jpeg"}));       // JPEG lossless
    ASSERT_TRUE(converterArquivos(escrever("j2k", 3), "gdcmconv", {"--j2k"}));        // JPEG 2000
    ASSERT_TRUE(converterArquivos(escrever("jls", 3), "gdcmconv", {"--jpegls"}));     // JPEG-LS
    ASSERT_TRUE(converterArquivos(escrever("rle", 3), "gdcmconv", {"--rle"}));        // RLE
    ASSERT_TRUE(converterArquivos(escrever("imp", 3), "dcmconv", {"+ti"}));           // implicit VR
    ASSERT_TRUE(converterArquivos(escrever("be", 3), "dcmconv", {"+tb"}));            // big endian
    ASSERT_TRUE(converterArquivos(escrever("def", 3), "dcmconv", {"+td"}));           // deflated
    for (const QString& f : escrever("pad", 3))
        ASSERT_TRUE(mudarPixels(f, 2));
    for (const QString& f : escrever("un", 3))
        ASSERT_TRUE(comSequenciaUN(f));
    // Colour pictures, as a camera or a secondary capture gives them: an RGB JPEG (YBR_FULL_422
    // in its stream) and the same picture decompressed to RGB.
    QImage colorida(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < colorida.height(); ++y)
        for (int x = 0; x < colorida.width(); ++x)
            colorida.setPixel(x, y, qRgb(x * 6, y * 8, 255 - x * 3));
    ASSERT_TRUE(colorida.save(t.path() + "/foto.jpg", "JPEG", 95));
    ASSERT_EQ(QProcess::execute("img2dcm", {t.path() + "/foto.jpg", dir + "/rgbjpeg.dcm"}), 0);
    ASSERT_EQ(QProcess::execute("dcmdjpeg", {dir + "/rgbjpeg.dcm", dir + "/rgbcru.dcm"}), 0);
    ASSERT_EQ(QProcess::execute("dcmodify", {"-nb", "-gse", "-gin", dir + "/rgbcru.dcm"}), 0);   // a series of its own
    // A slice of its series with too little pixel data.
    ASSERT_TRUE(mudarPixels(escrever("curto", 3).value(1), -128));
    // A series whose middle slice is a damaged file.
    {
        SerieDicomTeste s;
        s.serie = "1.2.826.0.1.3680043.2.1125.59.100";
        s.prefixo = "dan";
        s.fatias = 5;
        s.colunas = 16;
        s.linhas = 12;
        s.comSinal = false;
        ASSERT_TRUE(QFile::remove(s.escrever(dir).value(2)));
        s.fatias = 1;
        s.z0 = 35.0;
        s.prefixo = "danRuim";
        s.numeroQuadros = "1A";
        ASSERT_EQ(s.escrever(dir).size(), 1);
    }
    // Damaged files of another series, and of no series that can be read.
    {
        SerieDicomTeste s;
        s.serie = "1.2.826.0.1.3680043.2.1125.59.200";
        s.prefixo = "badVR";
        s.fatias = 1;
        s.numeroQuadros = "1A";
        ASSERT_EQ(s.escrever(dir).size(), 1);
        QFile lixo(dir + "/lixo.dcm");
        ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
        lixo.write(QByteArray(128, '\0') + "DICM" + QByteArray("\x02\x00\x10\x00UI\xff\x7f", 8));
    }

    const struct
    {
        const char* escolhido;
        int fatias;              // slices opened, 0: refused
        const char* mensagem;    // refused: in the message, after the folder
        const char* log;         // opened: a line of the log
    } casos[] = {
        {"ct0001.dcm", 4, nullptr, nullptr},
        {"jpl0000.dcm", 3, nullptr, nullptr},
        {"j2k0002.dcm", 3, nullptr, nullptr},
        {"jls0001.dcm", 3, nullptr, nullptr},
        {"rle0000.dcm", 3, nullptr, nullptr},
        {"imp0000.dcm", 3, nullptr, nullptr},
        {"be0001.dcm", 3, nullptr, nullptr},
        {"def0000.dcm", 3, nullptr, nullptr},
        {"pad0002.dcm", 3, nullptr, "/pad0000.dcm: the pixel data holds 386 bytes, the header describes 384; the first 384 are read"},
        {"un0000.dcm", 3, nullptr, nullptr},
        {"rgbjpeg.dcm", 1, nullptr, nullptr},
        {"rgbcru.dcm", 1, nullptr, nullptr},
        {"badVR0000.dcm", 0, "/badVR0000.dcm: invalid Number of Frames '1A'", nullptr},
        {"lixo.dcm", 0, "/lixo.dcm: the file meta information is damaged", nullptr},
        {"curto0001.dcm", 0, "/curto0001.dcm: the pixel data holds 256 bytes, the header describes 384", nullptr},
        {"curto0000.dcm", 0, "/curto0001.dcm: the pixel data holds 256 bytes, the header describes 384 (16 x 12 x 16 bits x 1 frames); it holds a slice of the series of", nullptr},
        {"dan0000.dcm", 0, "/danRuim0000.dcm (invalid Number of Frames '1A') was left out and may be the missing slice of the series of", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.escolhido);
        QFile::remove(p->caminhoLog());
        p->gravarValor("UltimoAberto", "", true);
        perguntador->perguntas.clear();
        perguntador->responder(dir + "/" + caso.escolhido);
        EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM", nullptr));
        if (caso.fatias > 0) {
            ASSERT_NE(janela->controleExame, nullptr) << textos().join(" | ").toStdString();
            EXPECT_EQ(janela->controleExame->imagem->GetDimensions()[2], caso.fatias);
            if (QByteArray(caso.escolhido).startsWith("rgb")) {
                // The colour picture is read as its luminance (BT.601), its rows laid out as
                // a series' are (the first stored row is the volume's last, shown at the top
                // of the axial pane); the JPEG's own loss allows a few levels.
                const QImage foto(t.path() + "/foto.jpg");
                vtkImageData* v = janela->controleExame->imagem;
                ASSERT_EQ(v->GetDimensions()[0], foto.width());
                ASSERT_EQ(v->GetDimensions()[1], foto.height());
                double pior = 0;
                for (int y = 0; y < foto.height(); ++y)
                    for (int x = 0; x < foto.width(); ++x) {
                        const QRgb c = foto.pixel(x, y);
                        const double esperado = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
                        pior = std::max(pior, std::abs(v->GetScalarComponentAsDouble(x, foto.height() - 1 - y, 0, 0)
                                                       - esperado));
                    }
                EXPECT_LT(pior, 4.0) << caso.escolhido;
            }
            QStringList ditos;   // what was said besides the file dialog
            for (const auto& q : perguntador->perguntas)
                if (q.tipo != QLatin1String("arquivoAbrir"))
                    ditos << q.texto;
            // The colour pictures give no pixel size: the user is told once that 1 mm per pixel
            // is assumed.
            if (QByteArray(caso.escolhido).startsWith("rgb")) {
                const int antes = ditos.size();
                ditos.erase(std::remove_if(ditos.begin(), ditos.end(),
                                           [](const QString& d) { return d.contains("(Pixel Spacing)"); }),
                            ditos.end());
                EXPECT_EQ(antes - ditos.size(), 1);
            }
            // A one-slice series asks whether it is a single file (answered yes: the picked file).
            if (caso.fatias == 1 && ditos.size() == 1
                && ditos[0].startsWith(textoIdioma(QStringLiteral("Isto é um arquivo Dicom Single File?"),
                                                   QStringLiteral("Is this a DICOM Single File?"))))
                ditos.clear();
            EXPECT_TRUE(ditos.isEmpty()) << ditos.join(" | ").toStdString();
            QFile log(p->caminhoLog());
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(log.readAll());
            // The damaged files of other series are passed over with a line each (a single
            // file is read alone).
            if (caso.fatias > 1)
                EXPECT_TRUE(texto.contains("DICOM file skipped: " + dir + "/lixo.dcm")) << texto.toStdString();
            if (caso.log)
                EXPECT_EQ(texto.count(dir + caso.log), 1) << texto.toStdString();
            liberarEstudo(janela);
        } else {
            EXPECT_EQ(janela->controleExame, nullptr);
            bool dito = false;
            for (const QString& texto : textos())
                dito = dito || texto.contains(dir + caso.mensagem);
            EXPECT_TRUE(dito) << textos().join(" | ").toStdString();
        }
    }
}

// With a study open, a second study restarts the program; one that cannot be read is
// refused first, by its file, and the open study stays open and unchanged. No open, failed
// or refused, leaves an empty "_imagens" folder beside its input.
TEST_F(AberturaJanela, SegundoEstudoIlegivelNaoFechaOAberto)
{
    serie(t.path() + "/aberto");
    janela->abrirG(t.path() + "/aberto");
    ASSERT_NE(janela->controleExame, nullptr);
    CControleExame* aberto = janela->controleExame;
    p->gravarValor("NaoFechar", "", false);
    const QStringList bons = serie(t.path() + "/bom");
    const QStringList ruins = serie(t.path() + "/ruim");
    {
        SerieDicomTeste s;
        s.fatias = 1;
        s.prefixo = "badVR";
        s.numeroQuadros = "1A";
        s.escrever(t.path() + "/ruim");
    }
    QDir().mkpath(t.path() + "/volume");
    {
        QFile f(t.path() + "/volume/Volume.dvux");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NDims = 3\nDimSize = 400 400 400\nElementType = MET_SHORT\nElementDataFile = LOCAL\nxx");
    }
    const struct
    {
        const char* nome;
        QString escolhido;   // picked in the open dialog
        bool reinicia;
        const char* mensagem;
    } casos[] = {
        {"danificado", t.path() + "/ruim/badVR0000.dcm", false, "/ruim/badVR0000.dcm: invalid Number of Frames '1A'"},
        {"volumeCurto", t.path() + "/volume/Volume.dvux", false, "/volume/Volume.dvux"},
        {"bom", bons.value(2), true, nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        reinicios.clear();
        perguntador->perguntas.clear();
        perguntador->responder(caso.escolhido);
        EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM", nullptr));
        EXPECT_EQ(reinicios.size(), caso.reinicia ? 1 : 0);
        EXPECT_EQ(janela->controleExame, aberto);
        if (!caso.reinicia) {
            bool dito = false;
            for (const QString& texto : textos())
                dito = dito || (texto.contains(t.path() + caso.mensagem) && texto.contains("continua aberto"));
            EXPECT_TRUE(dito) << textos().join(" | ").toStdString();
            const QString pasta = QFileInfo(caso.escolhido).absolutePath();
            EXPECT_FALSE(QFileInfo::exists(pasta + "_imagens"));
        }
    }
    p->gravarArquivoAbrir(QString());
    p->gravarValor("NaoFechar", "S", false);

    // In place, a failed read leaves no "_imagens" folder either.
    perguntador->perguntas.clear();
    p->gravarValor("UltimoAberto", "", true);
    perguntador->responder(t.path() + "/ruim/badVR0000.dcm");
    EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM", nullptr));
    EXPECT_EQ(janela->controleExame, aberto);
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/ruim_imagens"));
    liberarEstudo(janela);
}

// File > Open > "Open single slice file" with a study open: a damaged pick is told before
// the open study closes; a good one restarts the program, and the new process opens that
// file alone, not the folder it lies in (whose other file is another, damaged series).
TEST_F(AberturaJanela, ArquivoUnicoComEstudoAbertoAbreEsseArquivo)
{
    serie(t.path() + "/aberto");
    janela->abrirG(t.path() + "/aberto");
    CControleExame* aberto = janela->controleExame;
    ASSERT_NE(aberto, nullptr);
    p->gravarValor("NaoFechar", "", false);
    SerieDicomTeste um;
    um.fatias = 1;
    um.colunas = 24;
    um.linhas = 20;
    um.prefixo = "um";
    const QStringList unico = um.escrever(t.path() + "/mista");
    ASSERT_EQ(unico.size(), 1);
    SerieDicomTeste ruim;
    ruim.fatias = 1;
    ruim.prefixo = "badVR";
    ruim.numeroQuadros = "1A";
    ruim.escrever(t.path() + "/mista");

    // The damaged file picked: told, the open study stays, no restart.
    perguntador->responder(t.path() + "/mista/badVR0000.dcm");
    perguntador->responder(1);   // Open single slice file
    EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM_single_file", nullptr));
    EXPECT_TRUE(reinicios.isEmpty());
    EXPECT_EQ(janela->controleExame, aberto);
    const QStringList ditos = textos();
    EXPECT_TRUE(std::any_of(ditos.begin(), ditos.end(), [](const QString& s) { return s.contains("badVR0000.dcm"); }))
        << ditos.join(" | ").toStdString();

    // The good file: the program restarts with it.
    perguntador->perguntas.clear();
    perguntador->responder(unico.first());
    perguntador->responder(1);
    EXPECT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM_single_file", nullptr));
    ASSERT_EQ(reinicios.size(), 1);
    EXPECT_EQ(janela->controleExame, aberto);

    // The new process starts with the path of the marker: that file opens, alone.
    liberarEstudo(janela);
    p->gravarValor("NaoFechar", "S", false);
    perguntador->perguntas.clear();
    janela->podeExecutar(reinicios.first());
    ASSERT_NE(janela->controleExame, nullptr) << textos().join(" | ").toStdString();
    int d[3];
    janela->controleExame->getImagemAtual()->GetDimensions(d);
    EXPECT_EQ(d[0], 24);
    EXPECT_EQ(d[1], 20);
    for (const QString& s : textos())
        EXPECT_FALSE(s.contains("badVR")) << s.toStdString();
    // The choice is used once.
    EXPECT_TRUE(p->lerValor("ArquivoUnicoReabrir").isEmpty());
    liberarEstudo(janela);
}

// A single 16-bit slice whose values lie far below the scanner's window (an MR of 0 to
// 900) opened with File > Open > "Open single slice file": its pane is not black.
TEST_F(AberturaJanela, CorteUnicoDe16BitsNaoAbrePreto)
{
    // The scanner's 2-D filter: a bone window of a CT, where 0 to 900 is black.
    QDir(p->caminhoDados("filtros/unit")).removeRecursively();
    QDir().mkpath(p->caminhoDados("filtros/unit"));
    CFiltro2d osso;
    osso.filtroMpr.window = 2000;
    osso.filtroMpr.level = 1500;
    osso.filtroMpr.ambiente = osso.filtroMpr.difuso = osso.filtroMpr.opacidade = 1;
    ASSERT_TRUE(osso.salvarArquivo(p->caminhoDados("filtros/unit/Padrao_0.7.f2d")));
    SerieDicomTeste mr;
    mr.modelo = "Unit";
    mr.fatias = 1;
    mr.colunas = mr.linhas = 64;
    mr.prefixo = "mr";
    mr.gerador = [](int x, int y, int) { return (x * 7 + y * 7) % 900; };
    const QStringList arquivos = mr.escrever(t.path() + "/mr");
    ASSERT_EQ(arquivos.size(), 1);
    janela->resize(1200, 900);
    janela->show();
    perguntador->responder(arquivos.first());
    perguntador->responder(1);   // Open single slice file
    ASSERT_TRUE(janela->abrirPastaBln("actionAbrir_DICOM_single_file", nullptr));
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getImagemAtual()->GetDimensions()[2], 1);
    vtkImageProperty* prop = e->conjuntoCortes->getCorteAxial()->getPropriedade();
    // The grey of the image's mean value: the window maps it well inside black and white.
    const double meio = 450, baixo = prop->GetColorLevel() - prop->GetColorWindow() / 2;
    const double cinza = (meio - baixo) / prop->GetColorWindow();
    EXPECT_GT(cinza, 0.2) << "window " << prop->GetColorWindow() << " level " << prop->GetColorLevel();
    EXPECT_LT(cinza, 0.8);
    // The slice lies where the file puts it (Image Position 10, 20, 30, as a scanner's slices
    // lie far from 0): the axial pane cuts through it and shows its grey ramp.
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    double b[6];
    e->getImagemAtual()->GetBounds(b);
    EXPECT_NEAR(axial->getPosicao(), b[4], 0.01) << "the axial pane cuts at " << axial->getPosicao() << ", the slice lies at " << b[4];
    // Drawn here by the test and read from VTK's buffer: this judges the scene only.
    axial->renderizar();
    const Figura figura = analisar(axial->getRenderizador()->GetRenderWindow());
    EXPECT_GT(figura.fracaoDiferente, 0.1) << "the axial pane is black";
    EXPECT_GT(figura.amplitude, 100);
    liberarEstudo(janela);
    janela->hide();
    QDir(p->caminhoDados("filtros/unit")).removeRecursively();
}

// Two single slices of one folder opened one after the other with File > Open > "Open
// single slice file": the overlay of each carries its own header (rows and columns, model),
// not the folder's first file's nor the one opened before.
TEST_F(AberturaJanela, CorteUnicoMostraSeuProprioCabecalho)
{
    const QString pasta = t.path() + "/varios";
    auto escrever = [&](const char* prefixo, int colunas, int linhas, const char* modelo) {
        SerieDicomTeste s;
        s.fatias = 1;
        s.colunas = colunas;
        s.linhas = linhas;
        s.modelo = modelo;
        s.prefixo = prefixo;
        s.gerador = [](int x, int y, int) { return (x * 7 + y * 7) % 900; };
        return s.escrever(pasta).value(0);
    };
    // "a..." is the folder's first file; the second picked is the other.
    const QString primeiro = escrever("a", 64, 64, "Alfa");
    const QString segundo = escrever("b", 48, 40, "Beta");
    janela->resize(1200, 900);
    janela->show();
    auto abrir = [&](const QString& arquivo) -> CVUXDesenhos* {
        perguntador->responder(arquivo);
        perguntador->responder(1);   // Open single slice file
        if (!janela->abrirPastaBln("actionAbrir_DICOM_single_file", nullptr) || !janela->controleExame)
            return nullptr;
        CCorte2d* axial = janela->controleExame->conjuntoCortes->getCorteAxial();
        axial->renderizar();
        return axial->getDesenhos();
    };
    CVUXDesenhos* d = abrir(segundo);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textoLinhasColunas, "R/C : 40x48");
    EXPECT_EQ(d->textoModelo, "Beta");
    liberarEstudo(janela);
    d = abrir(primeiro);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textoLinhasColunas, "R/C : 64x64");
    EXPECT_EQ(d->textoModelo, "Alfa");
    liberarEstudo(janela);
    d = abrir(segundo);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textoLinhasColunas, "R/C : 40x48");
    EXPECT_EQ(d->textoModelo, "Beta");
    liberarEstudo(janela);
    janela->hide();
}

// A series whose files give no pixel size opens as before (1 mm per pixel) and the user is
// told once, in the interface's language, that its measurements assume that; a series with
// Pixel Spacing opens without the notice.
TEST_F(AberturaJanela, SerieSemPixelSpacingAvisaUmaVez)
{
    struct Caso
    {
        const char* nome;
        bool semEspacamento;
        const char* idioma;
        const char* inicio;   // the notice's first words; empty: no notice
        double espacamento;
    } casos[] = {
        {"sem", true, "en", "The DICOM files of this study give no pixel size (Pixel Spacing)", 1.0},
        {"semPt", true, "pt-BR", "Os arquivos DICOM deste estudo não informam o tamanho do pixel", 1.0},
        {"com", false, "en", "", 0.7},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        p->idioma = caso.idioma;
        SerieDicomTeste s;
        s.colunas = 16;
        s.linhas = 12;
        s.fatias = 4;
        s.semEspacamento = caso.semEspacamento;
        const QStringList arquivos = s.escrever(t.path() + "/" + caso.nome);
        ASSERT_FALSE(arquivos.isEmpty());
        perguntador->perguntas.clear();
        perguntador->responder(arquivos.first());
        janela->ui->actionAbrir_DICOM->trigger();
        ASSERT_NE(janela->controleExame, nullptr) << textos().join(" | ").toStdString();
        EXPECT_NEAR(janela->controleExame->imagem->GetSpacing()[0], caso.espacamento, 1e-9);
        int avisos = 0;
        for (const QString& texto : textos())
            avisos += *caso.inicio && texto.startsWith(QString::fromUtf8(caso.inicio));
        EXPECT_EQ(avisos, *caso.inicio ? 1 : 0) << textos().join(" | ").toStdString();
        for (const QString& texto : textos())
            EXPECT_FALSE(texto.contains("Pixel Spacing") && !*caso.inicio) << texto.toStdString();
        janela->controleExame->modificado = false;
        liberarEstudo(janela);
    }
    p->idioma = "pt-BR";
}
