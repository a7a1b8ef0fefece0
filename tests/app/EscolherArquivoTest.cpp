/*
 * Checks the glue around the file-open dialog: the translation of Windows filter strings into Qt's
 * form, the path handed back after a choice or a cancel, and the reduction of any text to a single
 * file name. The dialog is replaced by a fake that records each question and gives back the
 * prepared answer.
 */
#include "EscolherArquivo.h"
#include "NomeArquivoSeguro.h"
#include "support/FakePerguntador.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(EscolherArquivo, FilterConversionTable)
{
    // The Windows form alternates description and patterns between "|", with ";" between patterns;
    // Qt wants "description (patterns)" joined by ";;". A pattern list already in the description
    // is not doubled, "*.*" becomes "*", and repeated patterns stay.
    const struct {
        const char* windows;
        const char* qt;
    } casos[] = {
        {"Dicom|*.dcm|", "Dicom (*.dcm)"},
        {"All Files (*.*)|*.*|Dicom|*.dcm|STL (*.stl)|*.stl|OBJ (*.obj)|*.obj|PLY (*.ply)|*.ply|VMRL (*.wrl)|*.wrl|"
         "Imagem (*.jpg *.png)|*.jpg;*.png|",
         "All Files (*);;Dicom (*.dcm);;STL (*.stl);;OBJ (*.obj);;PLY (*.ply);;VMRL (*.wrl);;Imagem (*.jpg *.png)"},
        {"Element 3d (*.stl *.stl *.obj *.ply *.wrl)|*.stl;*.stl;*.obj;*.ply;*.wrl|All (*)|*.*|",
         "Element 3d (*.stl *.stl *.obj *.ply *.wrl);;All (*)"},
        {"Dicom|*.dcm", "Dicom (*.dcm)"},            // no trailing "|"
        {"Volume|", "Volume (*)"},                   // a description without patterns
        {"|*.raw|", "*.raw (*.raw)"},                // a pattern without description
        {"Dicom| *.dcm ; *.DCM |", "Dicom (*.dcm *.DCM)"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(converterFiltroArquivo(QString::fromUtf8(c.windows)), QString::fromUtf8(c.qt)) << c.windows;
}

TEST(EscolherArquivo, ChosenPathOrEmptyOnCancel)
{
    // Never passed to escolherArquivo, so it has to exist before the first call. With no answer
    // prepared, the question counts as cancelled.
    FakePerguntador perguntador;
    EXPECT_TRUE(escolherArquivo(nullptr, "Abrir", "c:\\vux", "Dicom|*.dcm|").empty());
    // ASSERT, because the next lines index the first question.
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_EQ(perguntador.perguntas[0].tipo, QString("arquivoAbrir"));
    EXPECT_EQ(perguntador.perguntas[0].titulo, QString("Abrir"));

    QTemporaryDir pasta;
    // The non-ASCII letter makes the path's encoding matter: the result is a std::string in the
    // file system's encoding.
    const QString arquivo = pasta.path() + QString::fromUtf8("/exame ç.dcm");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    perguntador.responder(arquivo);
    EXPECT_EQ(escolherArquivo(nullptr, "Abrir", pasta.path(), "Dicom|*.dcm|"), QFile::encodeName(arquivo).toStdString());
    // A path that names no file is no choice.
    perguntador.responder(pasta.path() + "/faltando.dcm");
    EXPECT_TRUE(escolherArquivo(nullptr, "Abrir", pasta.path(), "Dicom|*.dcm|").empty());
}

TEST(NomeArquivoSeguro, OneComponentWhateverTheText)
{
    EXPECT_EQ(nomeArquivoSeguro("abcde"), QString("abcde"));
    // Each replaced character gives one "_": two leading dots and the slash make "___", while the
    // later dots stay.
    EXPECT_EQ(nomeArquivoSeguro("../.."), QString("___.."));
    EXPECT_EQ(nomeArquivoSeguro("cs 81"), QString("cs 81"));
    EXPECT_EQ(nomeArquivoSeguro("a/b\\c:"), QString("a_b_c_"));
    for (const QString& s : {QString("../../x"), QString("/etc"), QString(".."), QString("c:\\w")}) {
        const QString r = nomeArquivoSeguro(s);
        EXPECT_FALSE(r.contains('/') || r.contains('\\') || r.startsWith('.')) << r.toStdString();
    }
}
