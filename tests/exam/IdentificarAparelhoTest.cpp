// The scanner identifier of the open study, from the first DICOM file of its folder.
#include "ExameTeste.h"
#include "SerieDicomTeste.h"

#include "CProjeto.h"
#include "LeituraDicom.h"

namespace {

// Runs the scanner identification against small studies written to disk and checks the short name
// it leaves in the open project. The fixture's helper points the controller at a study folder,
// runs the identification and reads the result back from the project, so a value set there
// beforehand shows whether the call changed it.
class IdentificarAparelhoTest : public ExameTeste
{
protected:
    QByteArray identificar(const QString& pastaEstudo)
    {
        controle->pastaExame = pastaEstudo;
        identificarAparelho();
        return controle->projeto->aparelho;
    }
};

} // namespace

TEST_F(IdentificarAparelhoTest, FirstFiveLettersOfModelElseManufacturerAsOneSafeName)
{
    const struct {
        const char* modelo;
        const char* fabricante;
        const char* esperado;
    } casos[] = {
        {"ABCDEFGH XY", "Vendor Corp", "abcde"},
        {"ABC", "Vendor Corp", "abc"},
        {"", "Vendor Corp", "vendo"},
        {"../../x", "Vendor Corp", "___.."},
        {"a/b\\c", "", "a_b_c"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SerieDicomTeste serie;
        serie.fatias = 1;
        serie.modelo = c.modelo;
        serie.fabricante = c.fabricante;
        // A folder per case keeps an earlier case's file from being read as the first one.
        const QString estudo = caminho(QString("estudo%1").arg(n++));
        serie.escrever(estudo);
        // Without this reset, a call that changed nothing could pass on the previous case's
        // identifier.
        controle->projeto->aparelho = "antes";
        const QByteArray id = identificar(estudo);
        EXPECT_EQ(id, QByteArray(c.esperado)) << c.modelo;
        EXPECT_FALSE(id.contains('/') || id.contains('\\') || id.startsWith('.')) << id.constData();
    }
}

TEST_F(IdentificarAparelhoTest, FolderOfFilesWithoutExtensionAndUnreadableStudies)
{
    SerieDicomTeste serie;
    serie.fatias = 1;
    serie.modelo = "PlanmecaX";
    const QString estudo = caminho("semExtensao");
    for (const QString& arquivo : serie.escrever(estudo)) {
        // Cutting at the last dot keeps the folder path, so the rename stays in place.
        const QString sem = arquivo.left(arquivo.lastIndexOf('.'));
        ASSERT_TRUE(QFile::rename(arquivo, sem));
    }
    EXPECT_EQ(identificar(estudo), QByteArray("planm"));

    // No files, or a first file that is not DICOM: the identifier stays as it was.
    QDir().mkpath(caminho("vazio"));
    controle->projeto->aparelho = "antes";
    EXPECT_EQ(identificar(caminho("vazio")), QByteArray("antes"));
    QDir().mkpath(caminho("texto"));
    QFile f(caminho("texto/a.dcm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a DICOM file at all");
    // Closing flushes the text to disk before the identification reads the file.
    f.close();
    EXPECT_EQ(identificar(caminho("texto")), QByteArray("antes"));
}
