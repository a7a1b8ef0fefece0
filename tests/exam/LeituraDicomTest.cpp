// DICOM folders and files: the fast reader against VTK's DICOM reader, the layout of an
// opened series, compressed transfer syntaxes, the folder classification, the choice box,
// safe mode, single files, and broken folders that must not open.
#include "ExameTeste.h"
#include "SerieDicomTeste.h"

#include "ArquivosVolume.h"
#include "CLeitorDicomRapido.h"
#include "CProjeto.h"
#include "LeituraDicom.h"

#include <vtkDICOMImageReader.h>

#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace {

// Every voxel of two images, with their extent, spacing, origin and type.
void esperarIguais(vtkImageData* a, vtkImageData* b, bool mesmoTipo = true)
{
    int ea[6], eb[6];
    a->GetExtent(ea);
    b->GetExtent(eb);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(ea[i], eb[i]) << "extent " << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a->GetSpacing()[i], b->GetSpacing()[i], 1e-6) << "spacing " << i;
        EXPECT_NEAR(a->GetOrigin()[i], b->GetOrigin()[i], 1e-6) << "origin " << i;
    }
    if (mesmoTipo)
        EXPECT_EQ(a->GetScalarType(), b->GetScalarType());
    for (int z = ea[4]; z <= ea[5]; ++z)
        for (int y = ea[2]; y <= ea[3]; ++y)
            for (int x = ea[0]; x <= ea[1]; ++x)
                ASSERT_EQ(a->GetScalarComponentAsDouble(x, y, z, 0), b->GetScalarComponentAsDouble(x, y, z, 0))
                    << "voxel " << x << ' ' << y << ' ' << z;
}

bool gdcmconv(const QString& opcao, const QString& de, const QString& para)
{
    return QProcess::execute(QStringLiteral("gdcmconv"), {opcao, de, para}) == 0;
}

} // namespace

class LeituraDicom : public ExameTeste
{
};

TEST_F(LeituraDicom, LeitorRapidoDaOMesmoVolumeQueOLeitorDicomDoVtk)
{
    struct Caso
    {
        const char* nome;
        SerieDicomTeste serie;
    };
    std::vector<Caso> casos(7);
    casos[0].nome = "signed";
    casos[1].nome = "unsigned, negative intercept";
    casos[1].serie.comSinal = false;
    casos[1].serie.intercepto = "-1024";
    casos[2].nome = "fractional slope gives float";
    casos[2].serie.inclinacao = "0.5";
    casos[3].nome = "normal pointing down";
    casos[3].serie.orientacao = "1\\0\\0\\0\\-1\\0";
    casos[4].nome = "instances counted backwards";
    casos[4].serie.instanciaCrescente = false;
    casos[5].nome = "positions falling";
    casos[5].serie.dz = -1.25;
    casos[6].nome = "unsigned, slope 2 and intercept 10";
    casos[6].serie.comSinal = false;
    casos[6].serie.inclinacao = "2";
    casos[6].serie.intercepto = "10";

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString dir = caminho(QString::fromLatin1(caso.nome).replace(' ', '_').replace(',', '_'));
        ASSERT_EQ(caso.serie.escrever(dir).size(), caso.serie.fatias);

        auto vtk = vtkSmartPointer<vtkDICOMImageReader>::New();
        vtk->SetDirectoryName(QFile::encodeName(dir).constData());
        vtk->Update();
        auto rapido = vtkSmartPointer<CLeitorDicomRapido>::New();
        rapido->SetDirectoryName(dir);
        rapido->Update();
        ASSERT_TRUE(rapido->erro().isEmpty()) << rapido->erro().toStdString();
        esperarIguais(rapido->GetOutput(), vtk->GetOutput());
        EXPECT_EQ(rapido->GetPatientName().toStdString(), std::string(vtk->GetPatientName()));
    }
}

TEST_F(LeituraDicom, PastaAbreComLinhasDeBaixoParaCimaEFatiasDaMaiorPosicao)
{
    SerieDicomTeste serie;
    serie.colunas = 6;
    serie.linhas = 5;
    serie.fatias = 4;
    const QString dir = caminho("ct");
    serie.escrever(dir);

    // Opened as the main window does, which clears "UltimoAberto" only afterwards.
    ASSERT_TRUE(controle->abrirExame(QFile::encodeName(dir).constData(), 0)) << controle->erroLeitura.toStdString();
    vtkImageData* v = controle->imagem;
    int ext[6];
    v->GetExtent(ext);
    EXPECT_EQ(ext[1], 5);
    EXPECT_EQ(ext[3], 4);
    EXPECT_EQ(ext[5], 3);
    EXPECT_DOUBLE_EQ(v->GetSpacing()[0], 0.7);
    EXPECT_DOUBLE_EQ(v->GetSpacing()[1], 0.5);
    EXPECT_DOUBLE_EQ(v->GetSpacing()[2], 2.5);
    EXPECT_EQ(v->GetScalarType(), VTK_SHORT);
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(v->GetScalarComponentAsDouble(x, y, z, 0), SerieDicomTeste::valor(x, 4 - y, 3 - z));

    // The unprocessed copy holds the same voxels; it shares the buffer as read (one volume
    // in memory), and a flip of the working volume leaves it unchanged.
    ASSERT_NE(controle->imagemOriginal.Get(), nullptr);
    EXPECT_NE(controle->imagemOriginal.Get(), v);
    esperarIguais(controle->imagemOriginal, v);
    auto antes = vtkSmartPointer<vtkImageData>::New();
    antes->DeepCopy(controle->imagemOriginal);
    espelharImagem(controle.get(), 0, 0, v);
    esperarIguais(controle->imagemOriginal, antes);
    espelharImagem(controle.get(), 0, 0, v);

    EXPECT_EQ(*controle->nomePacienteDicom, QStringLiteral("DOE^JOHN"));
    EXPECT_TRUE(controle->arquivoUnico == false);
    EXPECT_EQ(controle->pastaProjeto, dir + "_imagens");
    EXPECT_EQ(CParametros::getInstancia()->lerValor("UltimoAberto"), dir);
    EXPECT_GE(observador->contar(vtkCommand::StartEvent), 1);
    EXPECT_GE(observador->contar(vtkCommand::EndEvent), 1);
    EXPECT_DOUBLE_EQ(observador->ultimoProgresso, 1.0);
    EXPECT_TRUE(perguntador.perguntas.isEmpty());
}

TEST_F(LeituraDicom, SintaxesComprimidasAbremComOsMesmosVoxels)
{
    SerieDicomTeste serie;
    serie.colunas = 16;
    serie.linhas = 12;
    serie.comSinal = false;   // the JPEG codecs keep unsigned 16-bit data exactly
    const QString bruta = caminho("bruta");
    const QStringList arquivos = serie.escrever(bruta);
    ASSERT_TRUE(abrir(bruta));
    auto referencia = vtkSmartPointer<vtkImageData>::New();
    referencia->DeepCopy(controle->imagem);

    struct Caso
    {
        const char* opcao;
        const char* sintaxe;
        bool invalido;
    };
    const Caso casos[] = {{"--jpeg", "1.2.840.10008.1.2.4.70", true},
                          {"--jpegls", "1.2.840.10008.1.2.4.80", false},
                          {"--j2k", "1.2.840.10008.1.2.4.90", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.opcao);
        const QString dir = caminho(QString::fromLatin1(caso.opcao).mid(2));
        QDir().mkpath(dir);
        for (const QString& a : arquivos)
            ASSERT_TRUE(gdcmconv(caso.opcao, a, dir + '/' + QFileInfo(a).fileName()));
        EXPECT_EQ(classificarPastaDicom(dir).contains("invalido;"), caso.invalido);
        EXPECT_EQ(podeLerDicomDireto(QFile::encodeName(dir + '/' + QFileInfo(arquivos[0]).fileName())),
                  !caso.invalido);

        novoControle();
        ASSERT_TRUE(abrir(dir)) << controle->erroLeitura.toStdString();
        esperarIguais(controle->imagem, referencia);
        // The user's folder is not rewritten to read it.
        EXPECT_FALSE(QFileInfo::exists(dir + "/backup"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), arquivos.size());
    }
}

TEST_F(LeituraDicom, ClassificacaoDaPasta)
{
    struct Caso
    {
        const char* nome;
        std::function<void(const QString&)> preparar;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"plain", [](const QString& d) { SerieDicomTeste().escrever(d); }, ""},
        {"force",
         [](const QString& d) {
             SerieDicomTeste().escrever(d);
             QFile f(d + "/a.force");
             f.open(QIODevice::WriteOnly);
         },
         "force;"},
        {"two series",
         [](const QString& d) {
             SerieDicomTeste a, b;
             b.prefixo = "jm";
             a.escrever(d);
             b.escrever(d);
         },
         "series;"},
        {"gantry",
         [](const QString& d) {
             SerieDicomTeste s;
             s.inclinacaoGantry = "0";
             s.escrever(d);
         },
         "gantry"},
        {"model name",
         [](const QString& d) {
             SerieDicomTeste s;
             s.modelo = "cs 8100 3d";
             s.escrever(d);
         },
         "black;"},
        {"maker when the model is empty",
         [](const QString& d) {
             SerieDicomTeste s;
             s.modelo = "";
             s.fabricante = "ACTEON";
             s.escrever(d);
         },
         "black;"},
        {"maker ignored when there is a model",
         [](const QString& d) {
             SerieDicomTeste s;
             s.fabricante = "Acteon";
             s.escrever(d);
         },
         ""},
        {"empty folder", [](const QString& d) { QDir().mkpath(d); }, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString dir = caminho(QString::fromLatin1(caso.nome).replace(' ', '_'));
        caso.preparar(dir);
        EXPECT_EQ(classificarPastaDicom(dir).toStdString(), std::string(caso.esperado));
    }
}

TEST_F(LeituraDicom, PastasQuebradasNaoAbremEDeixamMensagem)
{
    struct Caso
    {
        const char* nome;
        std::function<void(const QString&)> preparar;
    };
    const std::vector<Caso> casos = {
        {"empty", [](const QString& d) { QDir().mkpath(d); }},
        {"not dicom",
         [](const QString& d) {
             QDir().mkpath(d);
             QFile f(d + "/notes.dcm");
             f.open(QIODevice::WriteOnly);
             f.write("this is not a DICOM file\r\n");
         }},
        {"truncated slice",
         [](const QString& d) {
             const QStringList a = SerieDicomTeste().escrever(d);
             QFile f(a[1]);
             f.open(QIODevice::ReadWrite);
             f.resize(f.size() - 20);
         }},
        {"corrupt slice",
         [](const QString& d) {
             const QStringList a = SerieDicomTeste().escrever(d);
             QFile f(a[2]);
             f.open(QIODevice::ReadWrite);
             f.resize(200);
         }},
        {"slices of two sizes",
         [](const QString& d) {
             SerieDicomTeste a, b;
             b.colunas = 7;
             b.prefixo = "z";
             b.z0 = 50;
             const QStringList primeira = a.escrever(d);
             b.serie = QStringLiteral("1.2.3.4.5");
             a.serie = b.serie;
             QDir(d).removeRecursively();
             a.escrever(d);
             b.escrever(d);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString dir = caminho(QString::fromLatin1(caso.nome).replace(' ', '_'));
        caso.preparar(dir);
        novoControle();
        const int avisosAntes = perguntador.perguntas.size();
        EXPECT_FALSE(abrir(dir));
        EXPECT_FALSE(controle->erroLeitura.isEmpty());
        EXPECT_EQ(controle->imagem.Get(), nullptr);
        EXPECT_EQ(controle->imagemOriginal.Get(), nullptr);
        EXPECT_EQ(CParametros::getInstancia()->controleExame, nullptr);
        ASSERT_EQ(perguntador.perguntas.size(), avisosAntes + 1);
        EXPECT_EQ(perguntador.perguntas.last().tipo, QStringLiteral("mensagem"));
        EXPECT_TRUE(perguntador.perguntas.last().texto.contains(controle->erroLeitura));
    }
}

TEST_F(LeituraDicom, CaixaDeEscolhaAposAberturaInterrompida)
{
    SerieDicomTeste serie;
    const QString dir = caminho("s");
    serie.escrever(dir);
    CParametros* p = CParametros::getInstancia();

    // A finished open of another path: no box.
    p->gravarValor("UltimoAberto", "/elsewhere", true);
    ASSERT_TRUE(abrir(dir));
    EXPECT_EQ(perguntador.perguntas.size(), 0);

    // The last open of this path did not finish: the box shows; Cancel stops quietly.
    p->gravarValor("UltimoAberto", dir, true);
    novoControle();
    perguntador.responder(3);
    EXPECT_FALSE(abrir(dir));
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_EQ(perguntador.perguntas[0].tipo, QStringLiteral("escolha"));
    EXPECT_TRUE(controle->erroLeitura.isEmpty());

    // The start window asked for it: "Safe mode" reads rows as stored and slices from the
    // lowest position up (keeping the stored type), flipped about y and z by the default
    // per-scanner "1/2", which gives the fast reader's layout.
    p->gravarValor("abrirAvancado", "S", false);
    novoControle();
    perguntador.responder(1);
    ASSERT_TRUE(abrir(dir)) << controle->erroLeitura.toStdString();
    EXPECT_EQ(p->lerValor("abrirAvancado"), QString());
    EXPECT_EQ(controle->imagem->GetScalarType(), VTK_SHORT);
    auto seguro = vtkSmartPointer<vtkImageData>::New();
    seguro->DeepCopy(controle->imagem);

    novoControle();
    ASSERT_TRUE(abrir(dir));
    seguro->SetSpacing(controle->imagem->GetSpacing());
    esperarIguais(seguro, controle->imagem, false);
}

TEST_F(LeituraDicom, ModoSeguroPorArquivoForceEFlipDoAparelho)
{
    // The scanner name the opening takes from the series' model name comes from outside
    // and is made safe before it names the file.
    SerieDicomTeste serie;
    serie.modelo = "../un";
    const QString dir = caminho("forced");
    serie.escrever(dir);
    QFile(dir + "/x.force").open(QIODevice::WriteOnly);

    // The scanner's settings file says "0/0": no flip at all.
    QDir().mkpath(CParametros::getInstancia()->caminhoDados("Filtros"));
    QSettings ini(CParametros::getInstancia()->caminhoDados("Filtros/", "___un", ".ini"), QSettings::IniFormat);
    ini.setValue("Config/flip", "0/0");
    ini.sync();
    ASSERT_TRUE(abrir(dir)) << controle->erroLeitura.toStdString();
    EXPECT_EQ(perguntador.perguntas.size(), 0);
    vtkImageData* v = controle->imagem;
    EXPECT_EQ(v->GetScalarType(), VTK_SHORT);
    EXPECT_DOUBLE_EQ(v->GetOrigin()[2], 0.0);
    for (int z = 0; z < 3; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(v->GetScalarComponentAsDouble(x, y, z, 0), SerieDicomTeste::valor(x, y, z));
}

TEST_F(LeituraDicom, ArquivoUnicoPerguntaSeEhDicomSingleFile)
{
    SerieDicomTeste serie;
    const QStringList arquivos = serie.escrever(caminho("um"));

    // No: the one slice is kept.
    perguntador.responder(QMessageBox::No);
    ASSERT_TRUE(abrir(arquivos[1]));
    EXPECT_TRUE(controle->arquivoUnico);
    EXPECT_EQ(controle->pastaExame, caminho("um"));
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_TRUE(perguntador.perguntas[0].texto.endsWith(arquivos[1]));
    int ext[6];
    controle->imagem->GetExtent(ext);
    EXPECT_EQ(ext[5], 0);
    EXPECT_EQ(controle->imagem->GetScalarType(), VTK_SHORT);
    EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(2, 0, 0, 0), SerieDicomTeste::valor(2, 3, 1));

    // Yes: read as a volume of its own, laid out like every volume the program opens (rows
    // as the series reading lays them, as with No) and at the origin, not at the slice's
    // Image Position (z 32.5).
    novoControle();
    perguntador.responder(QMessageBox::Yes);
    ASSERT_TRUE(abrir(arquivos[1])) << controle->erroLeitura.toStdString();
    EXPECT_EQ(controle->imagem->GetScalarType(), VTK_SHORT);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(controle->imagem->GetOrigin()[i], 0.0) << i;
    EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(2, 0, 0, 0), SerieDicomTeste::valor(2, 3, 1));

    // Cancel: nothing opens and the interrupted-open mark is cleared.
    novoControle();
    perguntador.responder(QMessageBox::Cancel);
    EXPECT_FALSE(abrir(arquivos[1]));
    EXPECT_EQ(CParametros::getInstancia()->lerValor("UltimoAberto"), QString());
}

TEST_F(LeituraDicom, UmaFatiaNaPastaLidaSemOsArquivosDeOutraSerie)
{
    // A folder holding one JPEG 2000 slice and, listed before it, a damaged file of another
    // series (as a clinic's export folders hold them). Opened as a single file, the slice is
    // read alone: the damaged file is nobody's choice and never refuses it.
    SerieDicomTeste serie;
    serie.fatias = 1;
    serie.colunas = 16;
    serie.linhas = 12;
    serie.comSinal = false;   // the JPEG 2000 codec keeps unsigned 16-bit data exactly
    serie.prefixo = "z";
    const QStringList brutos = serie.escrever(caminho("bruta"));
    const QString dir = caminho("pasta");
    QDir().mkpath(dir);
    ASSERT_TRUE(gdcmconv("--j2k", brutos[0], dir + "/z.dcm"));
    SerieDicomTeste outra;
    outra.prefixo = "a";
    const QStringList danificado = outra.escrever(caminho("outra"));
    {
        QFile origem(danificado[0]);
        ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
        QFile f(dir + "/a.dcm");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(origem.readAll().chopped(20));
    }
    perguntador.responder(QMessageBox::Yes);
    ASSERT_TRUE(abrir(dir)) << controle->erroLeitura.toStdString();
    int ext[6];
    controle->imagem->GetExtent(ext);
    EXPECT_EQ(ext[1], serie.colunas - 1);
    EXPECT_EQ(ext[5], 0);
    // Rows as a series is laid out: the first stored row is the volume's last.
    EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(3, 0, 0, 0), SerieDicomTeste::valor(3, serie.linhas - 1, 0));
    EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(3, serie.linhas - 1, 0, 0),
              SerieDicomTeste::valor(3, 0, 0));
}

TEST_F(LeituraDicom, InclinacaoGantry)
{
    SerieDicomTeste s;
    s.inclinacaoGantry = "12.5";
    const QStringList com = s.escrever(caminho("g"));
    const QStringList sem = SerieDicomTeste().escrever(caminho("n"));
    EXPECT_TRUE(lerInclinacaoGantry(com[0]));
    EXPECT_FALSE(lerInclinacaoGantry(sem[0]));
    EXPECT_FALSE(lerInclinacaoGantry(caminho("missing.dcm")));
    EXPECT_FALSE(podeLerDicomDireto(QFile::encodeName(caminho("missing.dcm")).constData()));
}
