// The DICOM summary: header elements of a generated DICOM file, "dicom.xml" and series UIDs.
#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CParametros.h"
#include "EscapeXml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <gdcmAttribute.h>
#include <gdcmImageWriter.h>

namespace {
// Pads an odd value with one space, because DICOM element values must have an even length. The 15
// characters of the patient name below become 16, so a test that reads it back has to trim it or
// expect the trailing space. Replace() overwrites an element that has the same tag, so a second
// call for one tag keeps only the last value.
void adicionar(gdcm::DataSet& ds, uint16_t g, uint16_t e, const gdcm::VR& vr, const std::string& v)
{
    gdcm::DataElement de(gdcm::Tag(g, e));
    de.SetVR(vr);
    std::string valor = v;
    if (valor.size() % 2)
        valor += ' ';
    de.SetByteValue(valor.c_str(), uint32_t(valor.size()));
    ds.Replace(de);
}

// A 2 x 2 16-bit image with a few header elements.
void gerarDicom(const QString& caminho, const std::string& serie)
{
    gdcm::ImageWriter w;
    gdcm::Image& img = w.GetImage();
    img.SetNumberOfDimensions(2);
    img.SetDimension(0, 2);
    img.SetDimension(1, 2);
    img.SetPixelFormat(gdcm::PixelFormat::UINT16);
    img.SetPhotometricInterpretation(gdcm::PhotometricInterpretation::MONOCHROME2);
    // Four 16-bit pixels, low byte first, with the values 1 to 4. The 8 bytes have to match 2 x 2
    // pixels of 2 bytes each, so a change of dimensions or pixel format needs a new buffer too.
    const char pixels[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    gdcm::DataElement px(gdcm::Tag(0x7fe0, 0x0010));
    px.SetByteValue(pixels, 8);
    img.SetDataElement(px);
    gdcm::DataSet& ds = w.GetFile().GetDataSet();
    adicionar(ds, 0x0010, 0x0010, gdcm::VR::PN, "Silva & <Filho>");
    adicionar(ds, 0x0010, 0x0030, gdcm::VR::DA, "19800131");
    adicionar(ds, 0x0018, 0x1150, gdcm::VR::IS, "11000");
    adicionar(ds, 0x0008, 0x1090, gdcm::VR::LO, "OrthoScan 9");
    adicionar(ds, 0x0020, 0x000e, gdcm::VR::UI, serie);
    w.SetFileName(caminho.toLatin1().constData());
    // ASSERT_TRUE compiles only in a function that returns void, and on failure it leaves just
    // this helper: the calling test goes on to its own checks.
    ASSERT_TRUE(w.Write());
}
} // namespace

TEST(DicomInfo, SummaryFromGeneratedFileWritesTheExactLines)
{
    QTemporaryDir dir;
    gerarDicom(dir.path() + "/img1.dcm", "1.2.3.4");
    CDicomInfoPST info(dir.path());
    ASSERT_FALSE(info.lista.isEmpty());
    EXPECT_EQ(info.getValor("0010,0010").trimmed(), "Silva & <Filho>");
    EXPECT_EQ(info.getValor("0010,0030"), "31/01/1980");
    // getValor() converts some tags instead of returning the stored text: 11000 comes back divided
    // by 1000, as the date above comes back reordered from 19800131.
    EXPECT_EQ(info.getValor("0018,1150"), "11");
    EXPECT_EQ(info.getAparelho(), "ortho");
    EXPECT_EQ(info.buscarElemento("7fe0,0010"), nullptr);   // header only, no pixel data
    const CElementoDicom* nome = info.buscarElemento("0010,0010");
    ASSERT_NE(nome, nullptr);
    // The generator stores no element names, so this one has to be supplied while the file is
    // read.
    EXPECT_EQ(nome->nomeElemento, "Patient's Name");

    const QString xml = dir.path() + "/dicom.xml";
    ASSERT_TRUE(info.salvarXml(xml));
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version='1.0' encoding='utf-8'?>\r\n<DicomInfo>\r\n<Elements>\r\n<Element>\r\n<Tag>"));
    // The space before the closing Value tag is the padding added by adicionar(): the summary
    // stores the value untrimmed, and the apostrophe in the name stays unescaped.
    EXPECT_TRUE(bytes.contains("<Element>\r\n<Tag>(0010,0010)</Tag>\r\n<Name>Patient's Name</Name>\r\n"
                               "<Value>Silva &amp; &lt;Filho&gt; </Value>\r\n</Element>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</Element>\r\n</Elements>\r\n</DicomInfo>\r\n"));

    // The summary file wins over the DICOM files, and reads back unchanged.
    CDicomInfoPST lido(dir.path());
    ASSERT_EQ(lido.lista.size(), info.lista.size());
    EXPECT_EQ(lido.getValor("0010,0010"), info.getValor("0010,0010"));
}

// A Japanese name in ISO 2022 (escape sequences switch the character sets inside the value,
// as DICOM files of Japan and Korea do): "dicom.xml" reads back whole, every element and
// every value as it was, the escape characters included.
TEST(DicomInfo, Iso2022NameReadsBackWhole)
{
    QTemporaryDir dir;
    gerarDicom(dir.path() + "/img1.dcm", "1.2.392.1");
    CDicomInfoPST info(dir.path());
    // Guards the lookups below, which dereference lista.last() and need it to be another element
    // than the name.
    ASSERT_GE(info.lista.size(), 5);
    CElementoDicom* nome = info.buscarElemento("0010,0010");
    ASSERT_NE(nome, nullptr);
    // Each \x1b is followed by $ or (, which ends the hex escape; a hex digit there would be taken
    // into the same character. fromLatin1() turns every byte into one character, so the escapes
    // arrive as U+001B.
    nome->valor = QString::fromLatin1("Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B=\x1b$B$d$^$@\x1b(B");
    // Every other character XML 1.0 forbids, in another element.
    info.lista.last()->valor = QString("a") + QChar(0x01) + "b" + QChar(0x0b) + QChar(0xd800) + "c" + QChar(0xfffe);

    const QString xml = dir.path() + "/dicom.xml";
    ASSERT_TRUE(info.salvarXml(xml));
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains('\x1b'));
    // A control character c is written as U+2400 + c: 0x2400 + 0x1b = 0x241b, which is 9243 in
    // decimal.
    EXPECT_TRUE(bytes.contains("&#9243;"));   // its picture, as a character reference

    CDicomInfoPST lido(dir.path());
    ASSERT_EQ(lido.lista.size(), info.lista.size());
    // Stops before the last element, whose value cannot come back whole and is compared separately
    // below.
    for (int i = 0; i < info.lista.size() - 1; ++i) {
        EXPECT_EQ(lido.lista[i]->tag, info.lista[i]->tag);
        EXPECT_EQ(lido.lista[i]->valor, info.lista[i]->valor) << info.lista[i]->tag.toStdString();
    }
    EXPECT_EQ(lido.getValor("0010,0010"), nome->valor);
    // Controls come back; what has no place in UTF-16 text stays the replacement character.
    EXPECT_EQ(lido.lista.last()->valor, QString("a") + QChar(0x01) + "b" + QChar(0x0b) + QChar(0xfffd) + "c" + QChar(0xfffd));
}

// A "dicom.xml" that is a FIFO or a link to a device is not read: the open never blocks.
TEST(DicomInfo, SummaryThatIsNoRegularFileIsNotRead)
{
    QTemporaryDir dir;
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a
    // regression would show as a hanging test and not as a failed check.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.path() + "/dicom.xml").constData(), 0600), 0);
    CDicomInfoPST fifo(dir.path());
    EXPECT_TRUE(fifo.lista.isEmpty());
    // QFile::link() does not replace an existing name, so the FIFO has to go first.
    QFile::remove(dir.path() + "/dicom.xml");
    // /dev/zero never reaches an end of file, so reading it to the end would not finish.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.path() + "/dicom.xml"));
    CDicomInfoPST zeros(dir.path());
    EXPECT_TRUE(zeros.lista.isEmpty());
}

TEST(EscapeXml, EntitiesAndForbiddenCharacters)
{
    EXPECT_EQ(EscapeXml::texto("a & <b> \"c\" 'd'"), "a &amp; &lt;b&gt; \"c\" 'd'");
    EXPECT_EQ(EscapeXml::atributo("\"c\" 'd'"), "&quot;c&quot; &apos;d&apos;");
    EXPECT_EQ(EscapeXml::texto("tab\tlf\ncr\r"), "tab\tlf\ncr\r");
    // Built from QChar values because a string literal would end at the zero character. The three
    // cover both ends of the control range and the escape character.
    const QString controles = QString(QChar(0)) + QChar(0x1b) + QChar(0x1f);
    EXPECT_EQ(EscapeXml::caracteresValidos(controles), QString(QChar(0x2400)) + QChar(0x241b) + QChar(0x241f));
    EXPECT_EQ(EscapeXml::restaurar(EscapeXml::caracteresValidos(controles)), controles);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // a surrogate pair stays
    EXPECT_EQ(EscapeXml::texto(emoji), emoji);
    // Half a surrogate pair is not a character, so it is replaced, and restaurar() has nothing to
    // rebuild it from.
    EXPECT_EQ(EscapeXml::texto(QString(QChar(0xdc00))), QString(QChar(0xfffd)));
}

TEST(DicomInfo, TagsInParenthesesAndScannerFallback)
{
    // The folder does not exist, so the list starts empty and holds only the two elements appended
    // here.
    CDicomInfoPST info(QStringLiteral("/nao/existe"));
    auto* e = new CElementoDicom;
    e->tag = "(0008,1090)";
    // The empty value makes getAparelho() fall through to 0008,0070, whose "GE" it returns in
    // lower case. The lookup by plain tag must still find this element despite its parentheses.
    e->valor = "";
    info.lista.append(e);
    auto* fab = new CElementoDicom;
    fab->tag = "0008,0070";
    fab->valor = "GE";
    info.lista.append(fab);
    EXPECT_EQ(info.buscarElemento("0008,1090"), e);
    EXPECT_EQ(info.getAparelho(), "ge");
}

TEST(DicomInfo, SeriesAreListedAndOnlyValidUidsBecomeFolders)
{
    QTemporaryDir dir;
    gerarDicom(dir.path() + "/a1.dcm", "1.2.3");
    gerarDicom(dir.path() + "/a2.dcm", "1.2.4");
    gerarDicom(dir.path() + "/a3.dcm", "1.2.3");
    gerarDicom(dir.path() + "/a4.dcm", "../../fora");
    const QList<CElementoDicom*> series = listarSeriesDicom(dir.path(), false);
    // One entry per file, not per distinct series: 1.2.3 occurs twice and counts twice.
    EXPECT_EQ(series.size(), 4);
    EXPECT_EQ(series.at(1)->valor, "1.2.4");

    EXPECT_TRUE(CDicomInfoPST::uidValido("1.2.840.10008"));
    EXPECT_FALSE(CDicomInfoPST::uidValido("../x"));
    EXPECT_FALSE(CDicomInfoPST::uidValido("1..2"));

    // The files of the first series, a1 and a3, stay where they are. Only a2 moves, into a folder
    // named "f-" plus its UID, which is why a value with path separators must be refused before a
    // folder name is made from it.
    separarSeriesDicom(dir.path());
    EXPECT_TRUE(QFile::exists(dir.path() + "/a1.dcm"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/a3.dcm"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/f-1.2.4/a2.dcm"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/a4.dcm"));   // not a UID: stays
    EXPECT_FALSE(QDir(dir.path() + "/../fora").exists());
}
