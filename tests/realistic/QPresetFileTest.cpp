// Preset files of the path tracer: byte-exact round trips against fixtures written from
// the file layout, and the reading and writing rules (Default left out, empty lists,
// nested presets, errors).
#include "CParametros.h"
#include "QCamera.h"
#include "QLighting.h"
#include "QLogger.h"
#include "QPresetFile.h"
#include "QTransferFunction.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Element order, attribute order, line breaks and the missing indentation are all part of the
// expected output. The nodes stand in ascending intensity (0, 0.35, 1) because reading sorts them;
// in another order the text would not come back unchanged. The name covers escaping of "&", and
// 1e-05 covers the exponent form.
const char* const kAppearanceFixture =
    "<!DOCTYPE Appearance>\n"
    "<Presets>\n"
    "<Preset Name=\"Bone &amp; Teeth\">\n"
    "<Nodes>\n"
    "<Node>\n"
    "<NormalizedIntensity Value=\"0\"/>\n"
    "<Opacity Value=\"0\"/>\n"
    "<Diffuse R=\"160\" G=\"160\" B=\"164\"/>\n"
    "<Specular R=\"10\" G=\"10\" B=\"10\"/>\n"
    "<Emission R=\"0\" G=\"0\" B=\"0\"/>\n"
    "<Roughness Value=\"1\"/>\n"
    "</Node>\n"
    "<Node>\n"
    "<NormalizedIntensity Value=\"0.35\"/>\n"
    "<Opacity Value=\"0.7\"/>\n"
    "<Diffuse R=\"255\" G=\"228\" B=\"165\"/>\n"
    "<Specular R=\"30\" G=\"40\" B=\"50\"/>\n"
    "<Emission R=\"1\" G=\"2\" B=\"3\"/>\n"
    "<Roughness Value=\"1e-05\"/>\n"
    "</Node>\n"
    "<Node>\n"
    "<NormalizedIntensity Value=\"1\"/>\n"
    "<Opacity Value=\"1\"/>\n"
    "<Diffuse R=\"255\" G=\"255\" B=\"255\"/>\n"
    "<Specular R=\"0\" G=\"0\" B=\"0\"/>\n"
    "<Emission R=\"0\" G=\"0\" B=\"0\"/>\n"
    "<Roughness Value=\"3.25\"/>\n"
    "</Node>\n"
    "</Nodes>\n"
    "<DensityScale Value=\"1000\"/>\n"
    "<ShadingType Value=\"2\"/>\n"
    "<GradientFactor Value=\"0.1\"/>\n"
    "</Preset>\n"
    "</Presets>\n";

// The two lights differ in every value, including a negative Theta and both states of LockSize, so
// a mix-up between lights or a constant written in place of a value changes the output.
const char* const kLightingFixture =
    "<!DOCTYPE Lighting>\n"
    "<Presets>\n"
    "<Preset Name=\"Studio\">\n"
    "<Lights>\n"
    "<Light Name=\"Key\">\n"
    "<Theta Value=\"180\"/>\n"
    "<Phi Value=\"45\"/>\n"
    "<Distance Value=\"3.25\"/>\n"
    "<Width Value=\"0.7\"/>\n"
    "<Height Value=\"0.7\"/>\n"
    "<LockSize Value=\"1\"/>\n"
    "<Color R=\"255\" G=\"228\" B=\"165\"/>\n"
    "<Intensity Value=\"50\"/>\n"
    "</Light>\n"
    "<Light Name=\"Fill\">\n"
    "<Theta Value=\"-30.5\"/>\n"
    "<Phi Value=\"0\"/>\n"
    "<Distance Value=\"5\"/>\n"
    "<Width Value=\"2\"/>\n"
    "<Height Value=\"1\"/>\n"
    "<LockSize Value=\"0\"/>\n"
    "<Color R=\"10\" G=\"20\" B=\"30\"/>\n"
    "<Intensity Value=\"1000\"/>\n"
    "</Light>\n"
    "</Lights>\n"
    "<Background>\n"
    "<Enable Value=\"1\"/>\n"
    "<TopColor R=\"255\" G=\"255\" B=\"255\"/>\n"
    "<MiddleColor R=\"85\" G=\"85\" B=\"85\"/>\n"
    "<BottomColor R=\"255\" G=\"255\" B=\"255\"/>\n"
    "<Intensity Value=\"2\"/>\n"
    "<UseTexture Value=\"1\"/>\n"
    "<File Value=\"sky/dome.png\"/>\n"
    "</Background>\n"
    "</Preset>\n"
    "</Presets>\n";

// The second preset is named "default" in lower case and has to survive writing: only the exact
// name "Default" is left out. Noise reduction and the focus type have no element here, since they
// are not stored in the file.
const char* const kCameraFixture =
    "<!DOCTYPE Camera>\n"
    "<Presets>\n"
    "<Preset Name=\"Front\">\n"
    "<Film>\n"
    "<Width Value=\"1024\"/>\n"
    "<Height Value=\"768\"/>\n"
    "<Exposure Value=\"0.7\"/>\n"
    "</Film>\n"
    "<Aperture>\n"
    "<Size Value=\"0.01\"/>\n"
    "</Aperture>\n"
    "<Projection>\n"
    "<FieldOfView Value=\"35\"/>\n"
    "</Projection>\n"
    "<Focus>\n"
    "<FocalDistance Value=\"1.25\"/>\n"
    "</Focus>\n"
    "<From X=\"0.5\" Y=\"-1.5\" Z=\"0.5\"/>\n"
    "<Target X=\"0.5\" Y=\"0.5\" Z=\"0.5\"/>\n"
    "<Up X=\"0\" Y=\"0\" Z=\"1\"/>\n"
    "</Preset>\n"
    "<Preset Name=\"default\">\n"
    "<Film>\n"
    "<Width Value=\"800\"/>\n"
    "<Height Value=\"600\"/>\n"
    "<Exposure Value=\"0.75\"/>\n"
    "</Film>\n"
    "<Aperture>\n"
    "<Size Value=\"0\"/>\n"
    "</Aperture>\n"
    "<Projection>\n"
    "<FieldOfView Value=\"10\"/>\n"
    "</Projection>\n"
    "<Focus>\n"
    "<FocalDistance Value=\"0.75\"/>\n"
    "</Focus>\n"
    "<From X=\"1\" Y=\"1\" Z=\"1\"/>\n"
    "<Target X=\"0.5\" Y=\"0.5\" Z=\"0.5\"/>\n"
    "<Up X=\"0\" Y=\"1\" Z=\"0\"/>\n"
    "</Preset>\n"
    "</Presets>\n";

// A file that cannot be opened gives the same empty result as an empty file; the comparison with
// the expected text then fails.
QByteArray ReadAll(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing truncates, so a second call replaces the content. The file is not opened in
// text mode, so line ends reach the disk exactly as given, which the CR LF case needs. A failed
// ASSERT here only leaves this helper; the calling test goes on.
void WriteAll(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

// InternalName selects the document type and the preset class, so it must fit the Fixture beside
// it.
struct FileCase
{
    const char* InternalName;
    const char* Fixture;
};

class PresetFileRoundTrip : public ::testing::TestWithParam<FileCase>
{
};

// Reads the presets of one file, writes them to another and returns the bytes written. T must be
// the class that belongs to Internal. Read hands over objects the caller has to delete, which
// happens only after Write has used them. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
template <class T>
QByteArray RoundTrip(const QString& Internal, const QString& In, const QString& Out)
{
    QList<T*> presets = QPresetFile::Read<T>(Internal, In);
    EXPECT_FALSE(presets.isEmpty());
    EXPECT_TRUE(QPresetFile::Write(Internal, Out, Internal, presets));
    qDeleteAll(presets);
    return ReadAll(Out);
}
}

TEST_P(PresetFileRoundTrip, WritesBackTheFixtureByteForByte)
{
    QTemporaryDir dir;
    const QString in = dir.path() + "/in.xml", out = dir.path() + "/out.xml";
    const QString internal = GetParam().InternalName;
    WriteAll(in, GetParam().Fixture);
    // CR LF files read the same.
    WriteAll(dir.path() + "/crlf.xml", QByteArray(GetParam().Fixture).replace("\n", "\r\n"));

    // Both sources are compared with the same LF text, so a file read with CR LF is written back
    // with LF.
    for (const QString& source : {in, dir.path() + "/crlf.xml"}) {
        QByteArray written;
        // The template argument is fixed at compile time while the kind is a run-time parameter,
        // hence the branches. A further kind needs a branch here as well as an entry in the
        // instantiation below; otherwise it would be read as a camera.
        if (internal == "Appearance")
            written = RoundTrip<QTransferFunction>(internal, source, out);
        else if (internal == "Lighting")
            written = RoundTrip<QLighting>(internal, source, out);
        else
            written = RoundTrip<QCamera>(internal, source, out);
        EXPECT_EQ(written.toStdString(), std::string(GetParam().Fixture)) << source.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresetFileRoundTrip,
                         ::testing::Values(FileCase{"Appearance", kAppearanceFixture},
                                           FileCase{"Lighting", kLightingFixture},
                                           FileCase{"Camera", kCameraFixture}));

// A round trip would not notice two values swapped on reading and swapped back on writing. This
// test checks that each value arrives in the right property.
TEST(QPresetFile, ReadsTheValuesOfEachKind)
{
    QTemporaryDir dir;
    WriteAll(dir.path() + "/a.xml", kAppearanceFixture);
    WriteAll(dir.path() + "/l.xml", kLightingFixture);
    WriteAll(dir.path() + "/c.xml", kCameraFixture);

    QList<QTransferFunction*> appearance = QPresetFile::Read<QTransferFunction>("Appearance", dir.path() + "/a.xml");
    ASSERT_EQ(appearance.size(), 1);
    QTransferFunction& tf = *appearance[0];
    EXPECT_EQ(tf.GetName(), "Bone & Teeth");
    EXPECT_TRUE(tf.GetDirty());
    ASSERT_EQ(tf.GetNodes().size(), 3);
    EXPECT_FLOAT_EQ(tf.GetNode(1).GetIntensity(), 0.35f);
    EXPECT_FLOAT_EQ(tf.GetNode(1).GetOpacity(), 0.7f);
    EXPECT_EQ(tf.GetNode(1).GetDiffuse(), QColor(255, 228, 165));
    EXPECT_EQ(tf.GetNode(1).GetEmission(), QColor(1, 2, 3));
    // The Roughness element of the file is what the node returns as its glossiness.
    EXPECT_FLOAT_EQ(tf.GetNode(1).GetGlossiness(), 1e-05f);
    EXPECT_FLOAT_EQ(tf.GetNode(1).GetMinX(), 0.0f);
    EXPECT_FLOAT_EQ(tf.GetNode(1).GetMaxX(), 1.0f);
    // IDs follow the position in the list, counted from 0.
    EXPECT_EQ(tf.GetNode(2).GetID(), 2);
    EXPECT_FLOAT_EQ(tf.GetDensityScale(), 1000.0f);
    EXPECT_EQ(tf.GetShadingType(), 2);
    EXPECT_FLOAT_EQ(tf.GetGradientFactor(), 0.1f);
    qDeleteAll(appearance);

    QList<QLighting*> lighting = QPresetFile::Read<QLighting>("Lighting", dir.path() + "/l.xml");
    ASSERT_EQ(lighting.size(), 1);
    ASSERT_EQ(lighting[0]->GetLights().size(), 2);
    const QLight& fill = *lighting[0]->GetLights()[1];
    EXPECT_EQ(fill.GetName(), "Fill");
    EXPECT_FLOAT_EQ(fill.GetTheta(), -30.5f);
    EXPECT_FALSE(fill.GetLockSize());
    EXPECT_EQ(fill.GetColor(), QColor(10, 20, 30));
    // After reading, the first light is selected, although adding lights one by one leaves the
    // last one selected.
    EXPECT_EQ(lighting[0]->GetSelectedLight(), lighting[0]->GetLights()[0]);
    const QBackground& background = lighting[0]->GetBackground();
    EXPECT_TRUE(background.GetUseTexture());
    EXPECT_EQ(background.GetFile(), "sky/dome.png");
    EXPECT_EQ(background.GetName(), "");
    EXPECT_EQ(background.GetMiddleColor(), QColor(85, 85, 85));
    qDeleteAll(lighting);

    QList<QCamera*> cameras = QPresetFile::Read<QCamera>("Camera", dir.path() + "/c.xml");
    ASSERT_EQ(cameras.size(), 2);
    const QCamera& front = *cameras[0];
    EXPECT_EQ(front.GetFilm().GetWidth(), 1024);
    EXPECT_EQ(front.GetFilm().GetHeight(), 768);
    // Reading the film size counts as a resize, so a loaded preset carries the mark.
    EXPECT_TRUE(front.GetFilm().IsResized());
    EXPECT_FALSE(front.GetFilm().GetNoiseReduction());
    EXPECT_FLOAT_EQ(front.GetFilm().GetExposure(), 0.7f);
    EXPECT_FLOAT_EQ(front.GetAperture().GetSize(), 0.01f);
    EXPECT_FLOAT_EQ(front.GetProjection().GetFieldOfView(), 35.0f);
    EXPECT_FLOAT_EQ(front.GetFocus().GetFocalDistance(), 1.25f);
    EXPECT_EQ(front.GetFocus().GetType(), 0);
    EXPECT_EQ(front.GetFrom(), Vec3f(0.5f, -1.5f, 0.5f));
    EXPECT_EQ(front.GetUp(), Vec3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(cameras[1]->GetName(), "default");
    qDeleteAll(cameras);
}

// Two cases that look alike are kept apart: a list holding only the built-in preset is written as
// an empty root and succeeds, while an empty list is refused.
TEST(QPresetFile, LeavesDefaultOutAndNeverEmptiesAFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/AppearancePresets.xml";

    QTransferFunction builtIn = QTransferFunction::Default();
    // The list points to a local object, so it must not be passed to qDeleteAll as the lists from
    // Read are.
    QList<QTransferFunction*> onlyDefault{&builtIn};
    ASSERT_TRUE(QPresetFile::Write("Appearance", path, "Filters -", onlyDefault));
    EXPECT_EQ(ReadAll(path), QByteArray("<!DOCTYPE Appearance>\n<Presets/>\n"));

    // The file is filled first, so that a refused write can be seen to leave its content alone.
    WriteAll(path, kAppearanceFixture);
    EXPECT_FALSE(QPresetFile::Write("Appearance", path, "Filters -", QList<QTransferFunction*>()));
    EXPECT_EQ(ReadAll(path), QByteArray(kAppearanceFixture));
}

// Presets are found at any depth and in document order, whatever the root or the elements around
// them are called. Nodes come from the first child of the preset, whose own name ("Lista") and
// whose entries' name ("N") do not matter.
TEST(QPresetFile, ReadsNestedPresetsAndNodesFromTheFirstChild)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.xml";
    WriteAll(path,
             "<Anything>\n"
             " <Group><Preset Name=\"Inner\"><Lista><N><NormalizedIntensity Value=\"0.5\"/></N>"
             "<N><NormalizedIntensity Value=\"0.25\"/></N></Lista><DensityScale Value=\"7\"/></Preset></Group>\n"
             " <Preset Name=\"Outer\"/>\n"
             "</Anything>\n");
    QList<QTransferFunction*> presets = QPresetFile::Read<QTransferFunction>("Appearance", path);
    ASSERT_EQ(presets.size(), 2);
    EXPECT_EQ(presets[0]->GetName(), "Inner");
    ASSERT_EQ(presets[0]->GetNodes().size(), 2);
    // The file lists 0.5 before 0.25; reading puts 0.25 at index 0.
    EXPECT_FLOAT_EQ(presets[0]->GetNode(0).GetIntensity(), 0.25f);   // sorted by intensity
    EXPECT_FLOAT_EQ(presets[0]->GetDensityScale(), 7.0f);
    EXPECT_EQ(presets[0]->GetShadingType(), 0);                       // missing reads as 0
    EXPECT_EQ(presets[1]->GetName(), "Outer");
    // Without any child element the preset is still read, with no nodes.
    EXPECT_TRUE(presets[1]->GetNodes().isEmpty());
    qDeleteAll(presets);
}

TEST(QPresetFile, ReportsFilesThatCannotBeOpenedOrParsed)
{
    QTemporaryDir dir;
    // Log is overloaded, so the spy has to name the version that takes a text and a number.
    QSignalSpy spy(&gLogger, QOverload<const QString&, const int&>::of(&QLogger::Log));

    EXPECT_TRUE(QPresetFile::Read<QCamera>("Camera", dir.path() + "/missing.xml").isEmpty());
    ASSERT_EQ(spy.size(), 1);
    // The message names the file after the internal name, not after the path that was passed:
    // "missing.xml" is reported as CameraPresets.xml.
    EXPECT_TRUE(spy[0][0].toString().startsWith("Failed to open CameraPresets.xml for reading: "));
    EXPECT_EQ(spy[0][1].toInt(), 2);

    // Neither element is closed, so the file opens but is not well-formed XML, and not even the
    // preset already begun is returned.
    WriteAll(dir.path() + "/broken.xml", "<Presets><Preset Name=\"x\">");
    EXPECT_TRUE(QPresetFile::Read<QCamera>("Camera", dir.path() + "/broken.xml").isEmpty());
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[1][0].toString(), "Failed to parse CameraPresets.xml.xml into a DOM tree.");
}

TEST(QPresetFile, NumbersInTheFileIgnoreTheUserLocale)
{
    const QLocale previous;
    // This locale writes a decimal comma and groups thousands with a dot. Text made with it would
    // read "0,1", and "0.1" might not be read back as a tenth.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(QPresetXML::FloatText(0.1f), "0.1");
    EXPECT_EQ(QPresetXML::FloatText(1e-05f), "1e-05");
    EXPECT_EQ(QPresetXML::FloatText(1000.0f), "1000");
    EXPECT_FLOAT_EQ(QPresetXML::FloatFromText("0.1"), 0.1f);
    EXPECT_FLOAT_EQ(QPresetXML::FloatFromText("1e-05"), 1e-05f);
    // Text that is not a number gives 0 rather than an error, the same result as a missing
    // element.
    EXPECT_EQ(QPresetXML::FloatFromText("abc"), 0.0f);
    // The default locale belongs to the whole process; left changed, it would affect the tests
    // that run afterwards.
    QLocale::setDefault(previous);
}

TEST(QPresetFile, TheDownloadFolderAndThePresetFolderAreOne)
{
    // The preset download stores its files in "Realistic"; the presets are read from
    // "realistic". On a case-sensitive file system both must name the same folder.
    const QString data = QDir::cleanPath(CParametros::getInstancia()->caminhoDados(""));
    // Both folders are deleted with their contents during this test, so the data path must not
    // hold presets worth keeping. The lower-case one goes first, so that only "Realistic" exists
    // when the path is asked for.
    QDir(data + "/realistic").removeRecursively();
    ASSERT_TRUE(QDir().mkpath(data + "/Realistic"));
    const QString path = QPresetFile::DefaultPath("Camera");
    // With only "Realistic" present, the path follows the folder that exists.
    EXPECT_EQ(path, data + "/Realistic/CameraPresets.xml");
    QDir(data + "/Realistic").removeRecursively();
    // With neither folder present, the lower-case name is the fallback. The path is worked out
    // again on each call, since the answer changes as soon as the folder is gone.
    EXPECT_EQ(QPresetFile::DefaultPath("Camera"), data + "/realistic/CameraPresets.xml");
}
