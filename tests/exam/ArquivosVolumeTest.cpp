// Volume files: writing and reading back ".dvux" and ".dfx", the quality levels, the
// write-then-rename step that keeps the old file on failure, the MetaImage first-key test,
// raw, NRRD, TIFF and BMP inputs, and the folder lookups.
#include "ExameTeste.h"

#include "ArquivosVolume.h"
#include "CProjeto.h"
#include "GravacaoVolume.h"

#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkNrrdImageIO.h>

#include <vtkBMPReader.h>
#include <vtkBMPWriter.h>
#include <vtkTIFFReader.h>
#include <vtkImageData.h>
#include <vtkTIFFWriter.h>

#include <QFileInfo>
#include <QSettings>

#include <csignal>
#include <cstring>
#include <unistd.h>
#include <sys/resource.h>

namespace {

// Builds a small signed 16-bit volume whose three sizes and three spacings all differ by default,
// so swapped axes show up in a comparison. The origin is off zero for the same reason: a reader
// that drops it is caught.
vtkSmartPointer<vtkImageData> volumeTeste(int nx = 7, int ny = 5, int nz = 4)
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetExtent(0, nx - 1, 0, ny - 1, 0, nz - 1);
    v->SetSpacing(0.25, 0.3, 0.5);
    v->SetOrigin(-1, 2, 3.5);
    v->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(v->GetScalarPointer());
    // The step of 37 shares no factor with 3000, so a value comes back only after 3000 voxels and
    // a shifted or reordered buffer cannot match. Index 81 gives 2997 - 1500 = 1497 and index 82
    // wraps to 34 - 1500 = -1466, so both signs are covered.
    for (int i = 0; i < nx * ny * nz; ++i)
        p[i] = short((i * 37) % 3000 - 1500);
    return v;
}

// Compares geometry first, then the raw voxel bytes. The ASSERT lines leave only this helper, not
// the test that called it, so a caller goes on after a mismatch with the failure recorded.
void esperarMesmoVolume(vtkImageData* a, vtkImageData* b)
{
    int ea[6], eb[6];
    a->GetExtent(ea);
    b->GetExtent(eb);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(ea[i], eb[i]);
    for (int i = 0; i < 3; ++i) {
        // MetaImage keeps spacing in single precision.
        EXPECT_NEAR(a->GetSpacing()[i], b->GetSpacing()[i], 1e-6);
        EXPECT_NEAR(a->GetOrigin()[i], b->GetOrigin()[i], 1e-6);
    }
    // The extents and the scalar type must agree before the memcmp below, because its length is
    // taken from a alone; with a smaller b it would read past the end of that buffer. The length
    // counts one component per point: 140 points of 2 bytes are 280 bytes for the default volume.
    ASSERT_EQ(a->GetScalarType(), b->GetScalarType());
    EXPECT_EQ(0, std::memcmp(a->GetScalarPointer(), b->GetScalarPointer(),
                             size_t(a->GetNumberOfPoints()) * a->GetScalarSize()));
}

// A file that cannot be opened comes back as an empty array, so a missing file shows as a failed
// comparison of contents.
QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Adds nothing to ExameTeste; it gives these tests a suite name of their own while they share its
// controller, observer and folder helpers.
class ArquivosVolume : public ExameTeste
{
};

TEST_F(ArquivosVolume, GravaELeDvuxEDfxComOsMesmosVoxels)
{
    auto v = volumeTeste();
    struct Caso
    {
        const char* nome;
        bool xml;
    };
    // Both extensions appear in lower and upper case, since the form written must depend on the
    // extension whatever its case.
    for (const Caso& caso : {Caso{"volume.dvux", false}, Caso{"volume.dfx", true}, Caso{"CAPS.DFX", true},
                             Caso{"other.DVUX", false}}) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = caminho(caso.nome);
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), v, 0));
        // No temporary file is left beside it.
        EXPECT_TRUE(QDir(QFileInfo(arquivo).path()).entryList({caso.nome + QString(".*")}, QDir::Files | QDir::Hidden).isEmpty());
        // The form follows the name: XML image data starts with "<?xml", MetaImage with its keys.
        const QByteArray inicio = conteudo(arquivo).left(16);
        EXPECT_EQ(inicio.startsWith("<?xml"), caso.xml) << inicio.constData();
        EXPECT_EQ(podeLerMetaImage(QFile::encodeName(arquivo).constData()), caso.xml ? 0 : 3);
        // The key is plain text in the MetaImage header, so it can be searched for in the file's
        // bytes even though the voxels after it are compressed.
        if (!caso.xml)
            EXPECT_TRUE(conteudo(arquivo).contains("CompressedData = True"));

        // A new controller for each case keeps the checks below from seeing the volume that the
        // case before had loaded.
        novoControle();
        ASSERT_TRUE(abrir(arquivo)) << controle->erroLeitura.toStdString();
        esperarMesmoVolume(controle->imagem, v);
        // Opened without a reduction, the working volume and the kept original must hold the same
        // voxels; the quality test below shows where they part.
        esperarMesmoVolume(controle->imagemOriginal, v);
        EXPECT_EQ(controle->tipoArquivoVolume, 1);
        EXPECT_GE(observador->contar(vtkCommand::EndEvent), 1);
    }
}

TEST_F(ArquivosVolume, ArquivoUnicoEPastasDeUmArquivoDeVolume)
{
    auto v = volumeTeste();
    QDir().mkpath(caminho("case1"));
    const QString comp = caminho("case1/volumecomp.dvux");
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(comp).constData(), v, 0));
    ASSERT_TRUE(abrir(comp));
    // The same kind of file gave type 1 under the names in the test above; volumecomp.dvux is told
    // apart as type 2.
    EXPECT_EQ(controle->tipoArquivoVolume, 2);
    EXPECT_FALSE(controle->arquivoUnico);
    EXPECT_EQ(controle->pastaExame, caminho("case1"));
    EXPECT_EQ(controle->pastaProjeto, caminho("case1"));

    // Upper-case DVUX is read as a volume file; it counts as a single file only until read.
    const QString maiusc = caminho("case1/V.DVUX");
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(maiusc).constData(), v, 0));
    novoControle();
    ASSERT_TRUE(abrir(maiusc));
    EXPECT_FALSE(controle->arquivoUnico);
}

TEST_F(ArquivosVolume, NiveisDeQualidadeReduzemCadaEixo)
{
    auto v = volumeTeste(20, 10, 30);
    struct Caso
    {
        int nivel;
        int dims[3];
    };
    // Levels 1 to 7 in this table fit a kept share of 0.8 - 0.1 * level on each axis: level 1
    // keeps 0.7 (20 to 14), level 3 keeps 0.5 (20 to 10), level 7 keeps 0.1 (20 to 2). Level 8
    // stays at the 0.1 of level 7 instead of reaching zero, and 0, 9 and -1 leave the volume
    // whole.
    const Caso casos[] = {{0, {20, 10, 30}}, {9, {20, 10, 30}}, {-1, {20, 10, 30}}, {1, {14, 7, 21}},
                          {3, {10, 5, 15}},  {7, {2, 1, 3}},    {8, {2, 1, 3}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nivel);
        const QString arquivo = caminho(QStringLiteral("n%1.dvux").arg(caso.nivel));
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), v, caso.nivel));
        novoControle();
        ASSERT_TRUE(abrir(arquivo));
        int dims[3];
        controle->imagem->GetDimensions(dims);
        EXPECT_EQ(dims[0], caso.dims[0]);
        EXPECT_EQ(dims[1], caso.dims[1]);
        EXPECT_EQ(dims[2], caso.dims[2]);
    }
    // The opener's reduction shrinks the working volume only.
    const QString arquivo = caminho("n0.dvux");
    novoControle();
    // The loop's first case wrote n0.dvux at level 0, so the file holds 20 voxels along x. A
    // reduction of 3 on opening halves that to 10, as level 3 does on writing.
    ASSERT_TRUE(abrir(arquivo, 0, 3));
    int dims[3];
    controle->imagem->GetDimensions(dims);
    EXPECT_EQ(dims[0], 10);
    controle->imagemOriginal->GetDimensions(dims);
    EXPECT_EQ(dims[0], 20);
}

TEST_F(ArquivosVolume, GravacaoQueFalhaMantemOArquivoAntigo)
{
    auto antigo = volumeTeste(4, 4, 4);
    // The new volume has 64000 voxels against 64 in the old one, so that its file cannot fit
    // within the 400 bytes allowed below, even compressed.
    auto novo = volumeTeste(40, 40, 40);
    const QString arquivo = caminho("keep.dvux");
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), antigo, 0));
    const QByteArray bytesAntigos = conteudo(arquivo);

    // A partial write: the file-size limit stops the writer half-way.
    struct rlimit anterior;
    getrlimit(RLIMIT_FSIZE, &anterior);
    // Going over the file-size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write call fails with an error instead, which is the case the writer has
    // to handle.
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = anterior;
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user may
    // raise the soft one again afterwards.
    limite.rlim_cur = 400;
    setrlimit(RLIMIT_FSIZE, &limite);
    // The result is kept and checked only after the limit and the signal handler are restored,
    // because the limit holds for the whole process and would also stop other files it writes,
    // such as test output sent to a file.
    const bool gravou = substituirArquivoVolume(QFile::encodeName(arquivo).constData(), novo, 0);
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, sinal);
    EXPECT_FALSE(gravou);
    EXPECT_EQ(conteudo(arquivo), bytesAntigos);
    // The half-written temporary file must be gone as well; the pattern also covers hidden files.
    EXPECT_TRUE(QDir(QFileInfo(arquivo).path()).entryList({"keep.dvux.*"}, QDir::Files | QDir::Hidden).isEmpty());

    // No temporary file can be made at all (the folder is read-only).
    const QString pastaFechada = caminho("ro");
    QDir().mkpath(pastaFechada);
    const QString alvo = pastaFechada + "/v.dfx";
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(alvo).constData(), antigo, 0));
    const QByteArray xmlAntigo = conteudo(alvo);
    QFile::setPermissions(pastaFechada, QFile::ReadOwner | QFile::ExeOwner);
    // Root passes permission checks, so a read-only folder would not make the write fail there.
    // The branch gives the folder its write permission back, tests a different failure and returns
    // before the read-only check.
    if (QFileInfo(pastaFechada).isWritable() || ::geteuid() == 0) {
        QFile::setPermissions(pastaFechada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // root writes anyway: a target whose name leaves no room for a temporary name
        // beside it (255 bytes a name) fails the same way.
        const QString sobrePasta = caminho(QString(245, 'n') + ".dvux");
        // The name is 245 letters plus ".dvux", 250 bytes in all. That is short enough for this
        // plain open to create the file, but leaves only five bytes for whatever a temporary name
        // adds.
        QFile f(sobrePasta);
        f.open(QIODevice::WriteOnly);
        f.write("old");
        f.close();
        EXPECT_FALSE(substituirArquivoVolume(QFile::encodeName(sobrePasta).constData(), novo, 0));
        EXPECT_EQ(conteudo(sobrePasta), QByteArray("old"));
        return;
    }
    EXPECT_FALSE(substituirArquivoVolume(QFile::encodeName(alvo).constData(), novo, 0));
    // Write permission comes back before the last check, so the folder's content can be deleted
    // afterwards even if that check fails.
    QFile::setPermissions(pastaFechada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(conteudo(alvo), xmlAntigo);
}

TEST_F(ArquivosVolume, SalvarVolumeDoControle)
{
    auto v = volumeTeste();
    controle->guardarVolumeLido(v);
    const QString arquivo = caminho("saved.dvux");
    // This save and the next differ in the third argument and in the file form. The volume was
    // stored just before with no reduction, so both files must give back the same voxels in the
    // loop below.
    ASSERT_TRUE(controle->salvarVolume(QFile::encodeName(arquivo).constData(), 0, true, false, 1));
    ASSERT_TRUE(controle->salvarVolume(QFile::encodeName(caminho("current.dfx")).constData(), 0, false, false, 1));
    // No second volume: nothing to write.
    EXPECT_FALSE(controle->salvarVolume(QFile::encodeName(caminho("second.dvux")).constData(), 0, false, false, 2));
    // A refused save must not leave an empty file behind either.
    EXPECT_FALSE(QFileInfo::exists(caminho("second.dvux")));
    for (const char* nome : {"saved.dvux", "current.dfx"}) {
        novoControle();
        ASSERT_TRUE(abrir(caminho(nome)));
        esperarMesmoVolume(controle->imagem, v);
    }
}

TEST_F(ArquivosVolume, TesteDaPrimeiraPalavraMetaImage)
{
    struct Caso
    {
        QByteArray conteudo;
        int esperado;
    };
    // The answer is 3 when the first word is one of the known keys and 0 otherwise. Leading blanks
    // and line breaks are skipped, and the word must match in letter case and be followed by a
    // space: "ndims = 3" and "NDims=3" both give 0. Only the first key counts, so ElementSpacing
    // ahead of a valid NDims line gives 0. The 8000 letters test a word that does not end.
    const Caso casos[] = {{"NDims = 3\n", 3},          {"ObjectType = Image\r\n", 3},
                          {"  \n\tTransformType = x", 3}, {"ID = 1", 3},
                          {"ParentID = 1", 3},          {"BinaryData = True", 3},
                          {"Comment = x", 3},           {"AcquisitionDate = 1", 3},
                          {"Modality = CT", 3},         {"ElementSpacing = 1 1 1\nNDims = 3", 0},
                          {"ndims = 3", 0},             {"NDims=3", 0},
                          {"", 0},                      {"   \n ", 0},
                          {QByteArray(8000, 'N'), 0},   {"<?xml version=\"1.0\"?>", 0}};
    int i = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.conteudo.left(30).toStdString());
        const QString arquivo = caminho(QStringLiteral("k%1.dvux").arg(i++));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(caso.conteudo);
        f.close();
        EXPECT_EQ(podeLerMetaImage(QFile::encodeName(arquivo).constData()), caso.esperado);
    }
    EXPECT_EQ(podeLerMetaImage(QFile::encodeName(caminho("missing")).constData()), 0);
    // An empty path and a missing file give the same 0 as a file of another form, so callers need
    // no separate check that the file exists.
    EXPECT_EQ(podeLerMetaImage(""), 0);
}

TEST_F(ArquivosVolume, VolumeQuebradoNaoAbre)
{
    auto v = volumeTeste(30, 30, 30);
    const QString arquivo = caminho("broken.dvux");
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), v, 0));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Cutting the file in half leaves its start in place and removes the end of the compressed
    // voxels, so the failure has to be noticed while the data is read and not from the first key.
    f.resize(f.size() / 2);
    f.close();
    EXPECT_FALSE(abrir(arquivo));
    EXPECT_FALSE(controle->erroLeitura.isEmpty());
    EXPECT_EQ(controle->imagem.Get(), nullptr);
    EXPECT_EQ(CParametros::getInstancia()->controleExame, nullptr);

    // A ".dfx" name whose content is neither form.
    novoControle();
    const QString lixo = caminho("junk.dfx");
    QFile j(lixo);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    // This first key is one that podeLerMetaImage answers with 0, and the text does not start as
    // XML, so neither form can claim the file.
    j.write("ElementSpacing = 1 1 1\n");
    j.close();
    EXPECT_FALSE(abrir(lixo));
    EXPECT_EQ(controle->imagem.Get(), nullptr);
}

TEST_F(ArquivosVolume, RawEVolGiramEmYComCabecalhoEBigEndian)
{
    // A small geometry stands in for the fixed one, which is read the same way.
    GeometriaRaw g;
    // Index ranges are inclusive: upper ends of 9, 4 and 9 give 10 x 5 x 10 voxels, the numbers
    // used for the file size and the offset below.
    g.extensao[1] = 9;
    g.extensao[3] = 4;
    g.extensao[5] = 9;
    g.espacamento = 0.5;
    g.cabecalho = 100;
    const QString arquivo = caminho("scan.raw");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Growing the new file by resize fills it with zeros: 100 header bytes and 1000 bytes of
    // voxels. Only the voxel written next differs from zero.
    ASSERT_TRUE(f.resize(g.cabecalho + 10 * 5 * 10 * 2));
    // One big-endian voxel of 1000 at (x, y, z) = (7, 2, 1).
    f.seek(g.cabecalho + ((1 * 5 + 2) * 10 + 7) * 2);
    // Hex 03e8 is 1000 with the high byte first; read in the other byte order it would be -6141.
    // The voxel's index is (1 * 5 + 2) * 10 + 7 = 77, so the bytes go to offset 100 + 154 = 254.
    f.write(QByteArray::fromHex("03e8"));
    f.close();

    ASSERT_TRUE(lerVolumeRawComGeometria(arquivo, g)) << controle->erroLeitura.toStdString();
    EXPECT_EQ(controle->projeto->aparelho, QByteArray("VolMorita"));
    vtkImageData* v = controle->imagem;
    int ext[6];
    v->GetExtent(ext);
    EXPECT_EQ(ext[1], 9);
    EXPECT_EQ(ext[3], 4);
    EXPECT_EQ(ext[5], 9);
    EXPECT_DOUBLE_EQ(v->GetSpacing()[0], 0.5);
    EXPECT_EQ(v->GetScalarType(), VTK_SHORT);
    // Turned by -90 degrees about y around the centre (2.25, 1, 2.25): the output point
    // (x, z) samples the input at (2.25 - (z - 2.25), 2.25 + (x - 2.25)), so input (7, 1)
    // lands at output (1, 2).
    EXPECT_NEAR(v->GetScalarComponentAsDouble(1, 2, 2, 0), 1000, 1e-6);
    // Without the turn the 1000 would still be here. Traced in millimetres, output (1, 2) lies at
    // x 0.5 and z 1, which samples input x 2.25 - (1 - 2.25) = 3.5, index 7, and input z 2.25 +
    // (0.5 - 2.25) = 0.5, index 1. The y index stays 2.
    EXPECT_NEAR(v->GetScalarComponentAsDouble(7, 2, 1, 0), 0, 1e-6);
}

TEST_F(ArquivosVolume, RawEVolCurtosParaAGeometriaFixaSaoRecusados)
{
    // 1870 header bytes and 504 x 501 x 500 signed 16-bit voxels.
    const qint64 esperado = 1870 + qint64(504) * 501 * 500 * 2;
    for (const char* nome : {"short.raw", "short.VOL"}) {
        SCOPED_TRACE(nome);
        const QString arquivo = caminho(nome);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 5000 bytes reach past the 1870-byte header, so the file is refused for missing voxels
        // and not for a missing header.
        f.write(QByteArray(5000, '\0'));
        f.close();
        novoControle();
        EXPECT_FALSE(abrir(arquivo, 4));
        // The message has to name the size the fixed geometry needs, 252505870 bytes, so the user
        // can compare it with the file.
        EXPECT_TRUE(controle->erroLeitura.contains(QString::number(esperado))) << controle->erroLeitura.toStdString();
        // The device name is set even though the file is refused.
        EXPECT_EQ(controle->projeto->aparelho, QByteArray("VolMorita"));
    }
}

TEST_F(ArquivosVolume, Nrrd)
{
    // The fixture is written by ITK's NRRD writer, as other programs write them.
    using Imagem = itk::Image<short, 3>;
    auto img = Imagem::New();
    Imagem::SizeType tamanho = {{6, 5, 4}};
    img->SetRegions(tamanho);
    const double espacamento[3] = {0.5, 0.25, 2};
    img->SetSpacing(espacamento);
    img->Allocate();
    // Each voxel holds its own position in the buffer, 0 to 119, since a row has 6 voxels and a
    // slice 30. A swapped axis or a wrong stride therefore changes the value read.
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                img->SetPixel({{x, y, z}}, short(x + 6 * y + 30 * z));
    const QString arquivo = caminho("v.nrrd");
    auto escritor = itk::ImageFileWriter<Imagem>::New();
    // The NRRD writer is set by hand, so the choice of format does not rest on ITK finding a match
    // for the file name.
    escritor->SetImageIO(itk::NrrdImageIO::New());
    escritor->SetFileName(QFile::encodeName(arquivo).constData());
    escritor->SetInput(img);
    escritor->Update();

    ASSERT_TRUE(abrir(arquivo, 6)) << controle->erroLeitura.toStdString();
    int ext[6];
    controle->imagem->GetExtent(ext);
    EXPECT_EQ(ext[1], 5);
    EXPECT_EQ(ext[3], 4);
    EXPECT_EQ(ext[5], 3);
    EXPECT_DOUBLE_EQ(controle->imagem->GetSpacing()[1], 0.25);
    // The expected value is 1 + 12 + 90 = 103.
    EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(1, 2, 3, 0), 1 + 2 * 6 + 3 * 30);
}

TEST_F(ArquivosVolume, SeriesTiffEBmp)
{
    // Makes one 6 x 4 slice of bytes. Values within a slice span 0 to 23 and slices start 40
    // apart, so no two slices share a value, and the highest one used, 80 + 18 + 5 = 103, fits in
    // a byte.
    auto fatia = [](int z) {
        auto v = vtkSmartPointer<vtkImageData>::New();
        v->SetExtent(0, 5, 0, 3, 0, 0);
        v->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                *static_cast<unsigned char*>(v->GetScalarPointer(x, y, 0)) = (unsigned char)(z * 40 + y * 6 + x);
        return v;
    };
    auto escrever = [&](const QString& pasta, int n, bool tiff) {
        QDir().mkpath(pasta);
        for (int z = 0; z < n; ++z) {
            const QByteArray nome = QFile::encodeName(QStringLiteral("%1/s%2.%3").arg(pasta).arg(z).arg(tiff ? "tif" : "bmp"));
            if (tiff) {
                auto w = vtkSmartPointer<vtkTIFFWriter>::New();
                w->SetInputData(fatia(z));
                w->SetFileName(nome.constData());
                w->Write();
            } else {
                auto w = vtkSmartPointer<vtkBMPWriter>::New();
                w->SetInputData(fatia(z));
                w->SetFileName(nome.constData());
                w->Write();
            }
        }
    };
    struct Caso
    {
        const char* pasta;
        int arquivos;
        bool tiff;
        int fatias;
    };
    // Two TIFF files open the first one only; two BMP files make two slices.
    const Caso casos[] = {{"tif3", 3, true, 3}, {"tif2", 2, true, 1}, {"bmp2", 2, false, 2}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.pasta);
        escrever(caminho(caso.pasta), caso.arquivos, caso.tiff);
        novoControle();
        // The first file stands for the whole series: the other slices have to be found beside it.
        // The second argument is 1 for TIFF and 2 for BMP.
        ASSERT_TRUE(abrir(caminho(caso.pasta) + (caso.tiff ? "/s0.tif" : "/s0.bmp"), caso.tiff ? 1 : 2))
            << controle->erroLeitura.toStdString();
        int ext[6];
        controle->imagem->GetExtent(ext);
        EXPECT_EQ(ext[1], 5);
        EXPECT_EQ(ext[3], 3);
        EXPECT_EQ(ext[5], caso.fatias - 1);
        // Each slice as VTK's reader gives the file on its own.
        for (int z = 0; z < caso.fatias; ++z) {
            // Both readers derive from vtkImageReader2, so one pointer serves either format.
            // Comparing with VTK's own output leaves the row order of each format to VTK instead
            // of repeating it here.
            vtkSmartPointer<vtkImageReader2> um;
            if (caso.tiff)
                um = vtkSmartPointer<vtkTIFFReader>::New();
            else
                um = vtkSmartPointer<vtkBMPReader>::New();
            um->SetFileName(QFile::encodeName(QStringLiteral("%1/s%2.%3").arg(caminho(caso.pasta)).arg(z).arg(caso.tiff ? "tif" : "bmp")).constData());
            um->Update();
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x)
                    ASSERT_EQ(controle->imagem->GetScalarComponentAsDouble(x, y, z, 0),
                              um->GetOutput()->GetScalarComponentAsDouble(x, y, 0, 0)) << x << y << z;
            // Neighbours along x were written one apart. This keeps the comparison above from
            // passing on two blank images.
            EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(3, 0, z, 0) - controle->imagem->GetScalarComponentAsDouble(2, 0, z, 0), 1);
        }
    }
    // A series folder without images fails cleanly.
    QDir().mkpath(caminho("none"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(caminho("none/x.txt")).open(QIODevice::WriteOnly);
    novoControle();
    EXPECT_FALSE(abrir(caminho("none/x.txt"), 1));
    EXPECT_FALSE(controle->erroLeitura.isEmpty());
}

TEST_F(ArquivosVolume, ProcurarArquivosDoEstudoEFlipDoAparelho)
{
    QDir().mkpath(caminho("case1_imagens"));
    QDir().mkpath(caminho("case1"));
    // With no volume file inside, the part from the underscore on is cut and the existing folder
    // case1 is returned.
    EXPECT_EQ(procurarArquivoVolume(caminho("case1_imagens"), ""), caminho("case1"));
    // Only the last name is cut, and only to a folder that exists.
    QDir().mkpath(caminho("dr_silva/caso"));
    EXPECT_EQ(procurarArquivoVolume(caminho("dr_silva/caso"), ""), caminho("dr_silva/caso"));
    QDir().mkpath(caminho("so_imagens"));
    // Cutting would give a folder "so", which does not exist, so the path comes back unchanged.
    EXPECT_EQ(procurarArquivoVolume(caminho("so_imagens"), ""), caminho("so_imagens"));
    for (const char* nome : {"a.dfx", "volume.dvux"})
        QFile(caminho(QStringLiteral("case1_imagens/") + nome)).open(QIODevice::WriteOnly);
    // Now that the folder holds volume files it is used itself, and volume.dvux is taken ahead of
    // a.dfx although a.dfx sorts first.
    EXPECT_EQ(procurarArquivoVolume(caminho("case1_imagens"), ""), caminho("case1_imagens/volume.dvux"));

    EXPECT_EQ(procurarArquivoCef(caminho("case1")), caminho("case1"));
    QFile(caminho("case1_imagens/paciente.cef")).open(QIODevice::WriteOnly);
    // The search goes the other way here: starting from case1 it finds the file in case1_imagens.
    // Before the file existed, the same call returned the folder it was given.
    EXPECT_EQ(procurarArquivoCef(caminho("case1")), caminho("case1_imagens/paciente.cef"));

    // With no settings file for the device the answer is the default "1/2".
    EXPECT_EQ(lerFlipAparelho("nosuch"), QStringLiteral("1/2"));
    CParametros* p = CParametros::getInstancia();
    QDir().mkpath(p->caminhoDados("filtros"));   // another letter case than the program asks for
    QSettings ini(p->caminhoDados("filtros/", "plan_", ".ini"), QSettings::IniFormat);
    ini.setValue("Config/flip", "2/0");
    // QSettings may hold values in memory; sync() writes them to disk before lerFlipAparelho looks
    // for the file.
    ini.sync();
    EXPECT_EQ(lerFlipAparelho("plan_"), QStringLiteral("2/0"));
    // An identifier from outside cannot leave the folder.
    EXPECT_EQ(nomeArquivoSeguro("../../etc/x"), QStringLiteral("___.._etc_x"));
    // The colon and the backslash are replaced one for one, giving two underscores. In the case
    // above the slashes and the leading dots are replaced, while dots further in stay, since
    // without a separator they cannot climb to a parent folder.
    EXPECT_EQ(nomeArquivoSeguro("C:\\win"), QStringLiteral("C__win"));
    EXPECT_EQ(nomeArquivoSeguro("planm"), QStringLiteral("planm"));
}
