// Stack checks: a GPU ray-cast volume in a Qt VTK widget shows something, and a DICOM
// series written with ITK/GDCM reads back voxel for voxel with its geometry.
// The pictures these tests read come from VTK's buffers, drawn by the test itself where it
// renders a pane: they judge the scene only. What reaches the display is judged where the
// panes are shown in the real window, by the screen wait (support/EsperaTela.h).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>

#include <vtkColorTransferFunction.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageRegionIterator.h>
#include <itkImageSeriesReader.h>
#include <itkImageSeriesWriter.h>
#include <itkNumericSeriesFileNames.h>

#include <itkMetaDataObject.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Builds an n-cubed volume holding 1000 inside a centred ball and 0 outside. For n = 48 the centre
// is at 23.5 on each axis and the radius is 16.8 voxels, so the ball stays clear of the borders.
vtkSmartPointer<vtkImageData> makeSphereVolume(int n)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(n, n, n);
    image->SetSpacing(1.0, 1.0, 1.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    const double c = (n - 1) / 2.0;
    // The pointer p just steps forward, so x must be the innermost loop and z the outermost to
    // match VTK's memory layout.
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c));
                *p++ = r < n * 0.35 ? 1000 : 0;
            }
    return image;
}

} // namespace

TEST(Stack, GpuRayCastVolumeShowsInQtWidget)
{
    // Decided before any widget or render window is made, so a run on another Qt platform ends
    // here as skipped.
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";

    QVTKOpenGLNativeWidget widget;
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    // This kind of render window creates no OpenGL context itself; the widget supplies one, so
    // they are joined before anything renders.
    widget.setRenderWindow(window);
    widget.resize(320, 240);

    vtkNew<vtkRenderer> renderer;
    renderer->SetBackground(0, 0, 0);
    window->AddRenderer(renderer);

    auto image = makeSphereVolume(48);
    vtkNew<vtkGPUVolumeRayCastMapper> mapper;
    mapper->SetInputData(image);
    vtkNew<vtkColorTransferFunction> color;
    color->AddRGBPoint(0, 0, 0, 0);
    color->AddRGBPoint(1000, 1, 0.9, 0.8);
    vtkNew<vtkPiecewiseFunction> opacity;
    opacity->AddPoint(0, 0);
    // Opacity stays zero up to 500 and then climbs to 0.8 at 1000; a sample of 750 gets 0.4. The
    // background value 0 is thus fully transparent.
    opacity->AddPoint(500, 0);
    opacity->AddPoint(1000, 0.8);
    vtkNew<vtkVolumeProperty> property;
    property->SetColor(color);
    property->SetScalarOpacity(opacity);
    // Linear interpolation yields values between 0 and 1000 at the ball's edge, which adds to the
    // shades counted below.
    property->SetInterpolationTypeToLinear();
    vtkNew<vtkVolume> volume;
    volume->SetMapper(mapper);
    volume->SetProperty(property);
    renderer->AddVolume(volume);
    // Must follow AddVolume, since the camera is fitted to the bounds of what the renderer already
    // holds.
    renderer->ResetCamera();

    widget.show();
    // The widget gets its context and framebuffer through being shown, so rendering waits for
    // exposure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    window->Render();
    QApplication::processEvents();

    const QImage frame = widget.grabFramebuffer();
    ASSERT_FALSE(frame.isNull());
    std::set<QRgb> colours;
    int lit = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb c = frame.pixel(x, y);
            colours.insert(c);
            if (qGray(c) > 30)
                ++lit;
        }
    // A sphere in the middle of a black background: some pixels lit, most not, many shades.
    EXPECT_GT(lit, frame.width() * frame.height() / 50);
    // The limits scale with the grabbed frame: at 320 by 240, which is 76800 pixels, the lit count
    // must lie between 1536 and 38400.
    EXPECT_LT(lit, frame.width() * frame.height() / 2);
    EXPECT_GT(colours.size(), 10u);
    const QRgb centre = frame.pixel(frame.width() / 2, frame.height() / 2);
    EXPECT_GT(qGray(centre), 30);
    EXPECT_LT(qGray(frame.pixel(2, 2)), 10);
}

TEST(Stack, DicomSeriesRoundTripIsVoxelExact)
{
    using ImageType = itk::Image<short, 3>;
    using SliceType = itk::Image<short, 2>;

    auto image = ImageType::New();
    // Three different sizes, like the three different spacings and origins below, make swapped
    // axes show up.
    ImageType::SizeType size = {{17, 13, 9}};
    image->SetRegions(ImageType::RegionType(size));
    const double spacing[3] = {0.4, 0.25, 0.8};
    const double origin[3] = {-10.5, 3.25, 100.0};
    image->SetSpacing(spacing);
    image->SetOrigin(origin);
    image->Allocate();
    itk::ImageRegionIterator<ImageType> it(image, image->GetLargestPossibleRegion());
    // The ramp runs from -1024 to 2972 in steps of 37 and restarts, a cycle of 109 values. A row
    // of 17 or a slice of 221 voxels is no multiple of that, so a shifted row or slice changes the
    // values.
    short v = -1024;
    for (it.GoToBegin(); !it.IsAtEnd(); ++it) {
        it.Set(v);
        v = static_cast<short>(v + 37);
        if (v > 3000)
            v = -1024;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString();

    auto io = itk::GDCMImageIO::New();
    auto names = itk::NumericSeriesFileNames::New();
    names->SetSeriesFormat(folder + "/slice%03d.dcm");
    names->SetStartIndex(1);
    // Both ends are included: indices 1 to 9 name nine files for the nine slices.
    names->SetEndIndex(size[2]);
    // Each slice carries its own position; one study and series for all.
    io->KeepOriginalUIDOn();
    itk::ImageSeriesWriter<ImageType, SliceType>::DictionaryArrayType dictionaries;
    // The dictionary array holds raw pointers, so this vector keeps the dictionaries alive until
    // the writer has run. Its growth moves only the unique_ptrs, and the addresses stay valid.
    std::vector<std::unique_ptr<itk::MetaDataDictionary>> owned;
    const std::string study = "1.2.826.0.1.3680043.2.1125.1.1";
    const std::string seriesUid = "1.2.826.0.1.3680043.2.1125.1.2";
    for (unsigned z = 0; z < size[2]; ++z) {
        owned.push_back(std::make_unique<itk::MetaDataDictionary>());
        auto& d = *owned.back();
        char text[128];
        // Only z advances from slice to slice: z = 2 gives 100 + 2 * 0.8 = 101.6. DICOM separates
        // multiple values with a backslash.
        std::snprintf(text, sizeof text, "%.6f\\%.6f\\%.6f", origin[0], origin[1], origin[2] + z * spacing[2]);
        itk::EncapsulateMetaData<std::string>(d, "0020|0032", text);
        itk::EncapsulateMetaData<std::string>(d, "0020|0037", "1\\0\\0\\0\\1\\0");
        // DICOM pixel spacing lists the distance between rows first, so y (0.25) goes before x
        // (0.4).
        std::snprintf(text, sizeof text, "%.6f\\%.6f", spacing[1], spacing[0]);
        itk::EncapsulateMetaData<std::string>(d, "0028|0030", text);
        std::snprintf(text, sizeof text, "%.6f", spacing[2]);
        itk::EncapsulateMetaData<std::string>(d, "0018|0050", text);
        itk::EncapsulateMetaData<std::string>(d, "0020|0013", std::to_string(z + 1));
        itk::EncapsulateMetaData<std::string>(d, "0020|000d", study);
        itk::EncapsulateMetaData<std::string>(d, "0020|000e", seriesUid);
        // The suffix gives each slice its own instance UID, .1 to .9, while study and series stay
        // shared so the files are found as one series.
        itk::EncapsulateMetaData<std::string>(d, "0008|0018", seriesUid + "." + std::to_string(z + 1));
        itk::EncapsulateMetaData<std::string>(d, "0008|0060", "CT");
        dictionaries.push_back(&d);
    }
    auto writer = itk::ImageSeriesWriter<ImageType, SliceType>::New();
    writer->SetMetaDataDictionaryArray(&dictionaries);
    writer->SetInput(image);
    writer->SetImageIO(io);
    writer->SetFileNames(names->GetFileNames());
    ASSERT_NO_THROW(writer->Update());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 9);

    auto series = itk::GDCMSeriesFileNames::New();
    series->SetDirectory(folder);
    const auto uids = series->GetSeriesUIDs();
    // A hard stop, because front() below needs a UID and a split series would bring back only part
    // of the slices.
    ASSERT_EQ(uids.size(), 1u);
    auto reader = itk::ImageSeriesReader<ImageType>::New();
    reader->SetImageIO(itk::GDCMImageIO::New());
    reader->SetFileNames(series->GetFileNames(uids.front()));
    ASSERT_NO_THROW(reader->Update());
    ImageType::Pointer back = reader->GetOutput();

    // Sizes must agree before the voxel loop, which tests only the first iterator for its end.
    ASSERT_EQ(back->GetLargestPossibleRegion().GetSize(), size);
    for (int i = 0; i < 3; ++i) {
        // The tolerance allows for geometry that passed through text with six decimals; the voxels
        // below get none.
        EXPECT_NEAR(back->GetSpacing()[i], spacing[i], 1e-4) << "axis " << i;
        EXPECT_NEAR(back->GetOrigin()[i], origin[i], 1e-4) << "axis " << i;
    }
    itk::ImageRegionConstIterator<ImageType> a(image, image->GetLargestPossibleRegion());
    itk::ImageRegionConstIterator<ImageType> b(back, back->GetLargestPossibleRegion());
    size_t differences = 0;
    for (a.GoToBegin(), b.GoToBegin(); !a.IsAtEnd(); ++a, ++b)
        if (a.Get() != b.Get())
            ++differences;
    // Counting first gives one failure with a total out of 1989 voxels instead of a message per
    // voxel.
    EXPECT_EQ(differences, 0u);
}
