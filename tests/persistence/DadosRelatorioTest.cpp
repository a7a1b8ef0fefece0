// The report program's data files: "paci.xml", "paci.xml.new" and "dicom.xml" byte for byte
// against files written here from their documented layout, the escaping of markup, control
// characters and an ISO 2022 name included, and each read back whole by Qt's XML reader.
#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "DadosRelatorio.h"
#include "EscapeXml.h"
#include "TextoCampo.h"
#include "support/ArquivoDicomBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Every byte as a character (QString::fromLatin1 of a byte array stops at a NUL).
QString latin1(const QByteArray& b)
{
    return QString::fromLatin1(b.constData(), b.size());
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The text of every element whose name is `nome`, read by Qt's reader, which must reach the
// end of the document without an error.
QStringList textos(const QByteArray& xml, const QString& nome)
{
    QStringList r;
    QXmlStreamReader leitor(xml);
    while (!leitor.atEnd()) {
        if (leitor.readNext() == QXmlStreamReader::StartElement && leitor.name() == nome)
            r << EscapeXml::restaurar(leitor.readElementText());
    }
    EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    return r;
}

// One "paci.xml" entry: eight lines.
QByteArray registro(const QByteArray& chave, const QByteArray& valor)
{
    return "<registro>\r\n<chave>\r\n" + chave + "\r\n</chave>\r\n<valor>\r\n" + valor + "\r\n</valor>\r\n</registro>\r\n";
}

// An ISO 2022 name (escape sequences switch to JIS X 0208 inside the value).
const QByteArray kNomeIso2022 = QByteArray("Yamada^Tarou=\x1b$B;3ED\x1b(B");
const QByteArray kNomeIso2022Escapado = "Yamada^Tarou=&#9243;$B;3ED&#9243;(B";

CProjeto projetoExemplo()
{
    CProjeto p;
    p.seqAtend = 1234;
    p.paciente = kNomeIso2022;
    // Markup, both quotes, a control character, a NUL and a Latin-1 letter.
    p.indicacao = QByteArray("Dr. A&B <Orto> \"x\" 'y' \x01") + QByteArray(1, '\0') + "Jo\xe3o";
    p.dataNasc = "07/03/1980";
    p.sexo = 0;
    p.dataAtend = "31/01/2024";
    p.idRaca = 3;
    p.aparelho = "Unit";
    p.clinica = "Cl\xednica\r\nSorriso";
    p.idclinica = "77";
    p.uuid = "0f8e-41";
    return p;
}

class DadosRelatorio : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    void SetUp() override { CParametros::getInstancia()->nomeArquivos = "Tavuko"; }
};

} // namespace

TEST(EscapeXml, AsciiFormFollowsTheTableAndReadsBack)
{
    struct Caso
    {
        QByteArray entrada, saida;
    } casos[] = {
        {"A&B", "A&amp;B"},
        {"<a>", "&lt;a&gt;"},
        {"\"'", "&quot;&apos;"},
        {"a\nb\rc\td", "a&#10;b&#13;c&#9;d"},
        {"\xe7", "&#231;"},
        {QByteArray("a\0b", 3), "a&#9216;b"},      // XML 1.0 has no NUL: its picture
        {"\x1b$B", "&#9243;$B"},                   // the ESC of ISO 2022
        {" ~\x7f", " ~\x7f"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(escaparXml(c.entrada), c.saida) << c.entrada.toHex().toStdString();
        const QStringList lido = textos("<v>" + c.saida + "</v>", "v");
        ASSERT_EQ(lido.size(), 1);
        EXPECT_EQ(lido.first(), latin1(c.entrada)) << c.entrada.toHex().toStdString();
    }
    // Beyond the BMP: one reference for the pair.
    EXPECT_EQ(EscapeXml::textoAscii(QString::fromUtf8("\xF0\x9F\x98\x80")), "&#128512;");
}

TEST_F(DadosRelatorio, PaciXmlAndItsNewFormMatchTheLayoutByteForByte)
{
    const QString alvo = dir.path() + "/paci.xml";
    ASSERT_TRUE(gravarPaciXml(alvo, projetoExemplo(), QString::fromUtf8("/estudos/João_imagens"), false));

    const QByteArray indicacao = "Dr. A&amp;B &lt;Orto&gt; &quot;x&quot; &apos;y&apos; &#9217;&#9216;Jo&#227;o";
    const QByteArray esperado = "<?xml version='1.0' standalone='yes'?>\r\n<dicionario>\r\n" + registro("Codigo", "1234") +
                                registro("Nome", kNomeIso2022Escapado) + registro("Indicacao", indicacao) +
                                registro("DataNasc", "07/03/1980") + registro("BirthDate", "03/07/1980") +
                                registro("Sexo", "M") + registro("DataAtendimento", "31/01/2024") +
                                registro("DateAtend", "01/31/2024") + "</dicionario>\r\n";
    EXPECT_EQ(ler(alvo).toStdString(), esperado.toStdString());

    const QByteArray novo = "<?xml version='1.0' standalone='yes'?>\r\n"
                            "<ArrayOfDicionario xmlns:xsi='?' xmlns:xsd='?'>\r\n"
                            "   <dicionario>\r\n"
                            "\t<Codigo>1234</Codigo>\r\n"
                            "\t<Nome>" + kNomeIso2022Escapado + "</Nome>\r\n"
                            "\t<Indicacao>" + indicacao + "</Indicacao>\r\n"
                            "\t<DataNasc>07/03/1980</DataNasc>\r\n"
                            "\t<BirthDate>03/07/1980</BirthDate>\r\n"
                            "\t<Sexo>M</Sexo>\r\n"
                            "\t<DataAtendimento>31/01/2024</DataAtendimento>\r\n"
                            "\t<DateAtend>01/31/2024</DateAtend>\r\n"
                            "\t<uuid>0f8e-41</uuid>\r\n"
                            "\t<clinica>Cl&#237;nica&#13;&#10;Sorriso</clinica>\r\n"
                            "\t<idClinica>77</idClinica>\r\n"
                            "\t<sistema>Tavuko</sistema>\r\n"
                            "\t<aparelho>Unit</aparelho>\r\n"
                            "\t<numDicom>00</numDicom>\r\n"
                            "\t<pastaImagem>/estudos/Jo&#227;o_imagens</pastaImagem>\r\n"
                            "\t<idRaca>3</idRaca>\r\n"
                            "   </dicionario>\r\n"
                            "</ArrayOfDicionario>\r\n";
    EXPECT_EQ(ler(alvo + ".new").toStdString(), novo.toStdString());

    // Both read whole, and every value comes back as the record held it.
    const CProjeto p = projetoExemplo();
    const QStringList valores = textos(ler(alvo), "valor");
    ASSERT_EQ(valores.size(), 8);
    EXPECT_EQ(valores.at(1).mid(1).chopped(1), latin1(p.paciente));   // inside its line breaks
    EXPECT_EQ(valores.at(2).mid(1).chopped(1), latin1(p.indicacao));
    EXPECT_EQ(textos(ler(alvo + ".new"), "Nome"), QStringList{latin1(p.paciente)});
    EXPECT_EQ(textos(ler(alvo + ".new"), "Indicacao"), QStringList{latin1(p.indicacao)});
    EXPECT_EQ(textos(ler(alvo + ".new"), "clinica"), QStringList{latin1(p.clinica)});
    EXPECT_EQ(textos(ler(alvo + ".new"), "pastaImagem"), QStringList{QString::fromUtf8("/estudos/João_imagens")});
}

TEST_F(DadosRelatorio, AnonymousRecordWithoutDatesKeepsTheRest)
{
    CProjeto p = projetoExemplo();
    p.dataNasc.clear();
    p.dataAtend.clear();
    p.sexo = 'F';
    const QString alvo = dir.path() + "/paci.xml";
    ASSERT_TRUE(gravarPaciXml(alvo, p, "/e", true));
    EXPECT_EQ(ler(alvo), "<?xml version='1.0' standalone='yes'?>\r\n<dicionario>\r\n" + registro("Codigo", "1234") +
                             registro("Nome", "Anonimo") + registro("Indicacao", "Tavuko") + registro("DataNasc", "") +
                             registro("Sexo", "F") + registro("DataAtendimento", "") + "</dicionario>\r\n");
    const QByteArray novo = ler(alvo + ".new");
    EXPECT_TRUE(novo.contains("\t<Nome>Anonimo</Nome>\r\n\t<Indicacao>Tavuko</Indicacao>\r\n\t<DataNasc></DataNasc>\r\n"
                              "\t<Sexo>F</Sexo>\r\n\t<DataAtendimento></DataAtendimento>\r\n\t<uuid>"));
    EXPECT_TRUE(novo.contains("\t<clinica>Cl&#237;nica&#13;&#10;Sorriso</clinica>\r\n"));
    EXPECT_TRUE(novo.contains("\t<pastaImagem>/e</pastaImagem>\r\n"));
    EXPECT_FALSE(novo.contains("BirthDate"));
    EXPECT_FALSE(novo.contains("DateAtend>"));
}

// A date text shorter than its form gives the pieces it has, never bytes beyond it.
TEST_F(DadosRelatorio, ShortDatesAreReadWithinTheirBytes)
{
    const struct
    {
        QByteArray data, trocada;
    } casos[] = {{"7", "7"}, {"07/03", "03/07"}, {"07/03/19", "03/07/19"}, {"07/03/1980 10:00", "03/07/1980"}};
    for (const auto& c : casos) {
        CProjeto p;
        p.dataNasc = c.data;
        const QString alvo = dir.path() + "/p.xml";
        ASSERT_TRUE(gravarPaciXml(alvo, p, "/e", false));
        EXPECT_TRUE(ler(alvo + ".new").contains("\t<BirthDate>" + c.trocada + "</BirthDate>\r\n")) << c.data.toStdString();
    }
}

TEST_F(DadosRelatorio, WithoutAnOpenStudyNothingIsWritten)
{
    EXPECT_FALSE(gravarPaciXml(dir.path() + "/paci.xml"));
    EXPECT_FALSE(gravarDicomXmlExame(dir.path() + "/dicom.xml"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/paci.xml"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/dicom.xml"));
}

namespace {

QByteArray elementoXml(const char* tag, const char* nome, const QByteArray& valor)
{
    return QByteArray("<Element>\r\n<Tag>") + tag + "</Tag>\r\n<Name>" + nome + "</Name>\r\n<Value>" + valor +
           "</Value>\r\n</Element>\r\n";
}

QByteArray dicomExemplo()
{
    return ArquivoDicomBytes()(0x0008, 0x0005, "CS", "ISO 2022 IR 87")
        (0x0008, 0x0020, "DA", "20240131")
        (0x0008, 0x0021, "DA", "2024")
        (0x0008, 0x0022, "DA", "")
        (0x0008, 0x0090, "PN", "A&B<C>")
        (0x0010, 0x0010, "PN", kNomeIso2022)
        (0x0010, 0x0020, "LO", QByteArray("12\0" "3", 4))
        (0x0010, 0x0030, "DA", "19800307")
        (0x0010, 0x4000, "LT", "linha1\r\nlinha2\x01")
        (0x0018, 0x1150, "IS", "2500")
        (0x0020, 0x000e, "UI", "1.2.3")
        .bytes;
}

} // namespace

TEST_F(DadosRelatorio, DicomXmlMatchesTheLayoutAndReadsBackWhole)
{
    const QString pasta = dir.path() + "/dicom";
    ASSERT_TRUE(QDir().mkpath(pasta));
    // Only a file without extension and a stray text file: read through "*", the text skipped.
    gravar(pasta + "/IMG0001", dicomExemplo());
    gravar(pasta + "/leia-me", "not DICOM");
    const QString alvo = dir.path() + "/dicom.xml";
    ASSERT_TRUE(gravarDicomXml(alvo, pasta));

    const QByteArray esperado =
        "<?xml version='1.0' encoding='utf-8'?>\r\n<DicomInfo>\r\n<Elements>\r\n" +
        elementoXml("(0008,0005)", "Specific Character Set", "ISO 2022 IR 87") +
        elementoXml("(0008,0020)", "Study Date", "31/01/2024") + elementoXml("(0008,0021)", "Series Date", "//2024") +
        elementoXml("(0008,0022)", "Acquisition Date", "//") +
        elementoXml("(0008,0090)", "Referring Physician's Name", "A&amp;B&lt;C&gt;") +
        elementoXml("(0010,0010)", "Patient's Name", kNomeIso2022Escapado + " ") +
        elementoXml("(0010,0020)", "Patient ID", "12&#9216;3") +
        elementoXml("(0010,0030)", "Patient's Birth Date", "07/03/1980") +
        elementoXml("(0010,4000)", "Patient Comments", "linha1&#13;&#10;linha2&#9217; ") +
        elementoXml("(0018,1150)", "Exposure Time", "2") +
        elementoXml("(0020,000e)", "Series Instance UID", "1.2.3") + "</Elements>\r\n</DicomInfo>\r\n";
    EXPECT_EQ(ler(alvo).toStdString(), esperado.toStdString());

    // Read whole by Qt's reader and by the summary reader, values as they were.
    EXPECT_EQ(textos(ler(alvo), "Value").size(), 11);
    CDicomInfoPST lido(QStringLiteral("/nao/existe"));
    lido.lerXml(alvo);
    ASSERT_EQ(lido.lista.size(), 11);
    EXPECT_EQ(lido.getValor("0010,0010"), latin1(kNomeIso2022 + " "));
    EXPECT_EQ(lido.getValor("0010,0020"), latin1(QByteArray("12\0" "3", 4)));
    EXPECT_EQ(lido.getValor("0010,4000"), latin1("linha1\r\nlinha2\x01 "));
}

TEST_F(DadosRelatorio, DicomXmlWithoutReadableFileKeepsTheOldOne)
{
    const QString alvo = dir.path() + "/dicom.xml";
    gravar(alvo, "old");
    // No file at all: nothing written.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/vazia"));
    EXPECT_FALSE(gravarDicomXml(alvo, dir.path() + "/vazia"));
    // Only damaged files (a truncated element, a file meta group that lies): never an empty
    // summary, the old one stays.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/danificada"));
    gravar(dir.path() + "/danificada/a.dcm", dicomExemplo().left(200));
    // An element whose length runs past the end of the file.
    gravar(dir.path() + "/danificada/b.dcm", dicomExemplo() + QByteArray("\x29\x00\x10\x00LO\xc8\x00" "abcd", 12));
    EXPECT_FALSE(gravarDicomXml(alvo, dir.path() + "/danificada"));
    EXPECT_EQ(ler(alvo), "old");
}

TEST(TextoCampo, CutOnACharacterBoundaryWithinTheField)
{
    const struct
    {
        QString texto;
        int largura;
        QByteArray bytes;
    } casos[] = {
        {QString(60, QLatin1Char('a')), 50, QByteArray(49, 'a')},
        {QString::fromUtf8("João"), 50, "Jo\xe3o"},
        {QString::fromUtf8("Łukasz Ăna"), 50, "?ukasz Ana"},
        {QString::fromUtf8("a😀b"), 50, "a?b"},                        // one character, one byte
        {QString::fromUtf8("😀😀😀"), 3, "??"},                         // never half a pair
        {QString::fromUtf8("e\xcc\x81"), 50, "\xe9"},                   // a letter and its combining mark, composed
        {QString("abc"), 1, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(textoParaCampo(c.texto, c.largura), c.bytes) << c.texto.toStdString();
}
