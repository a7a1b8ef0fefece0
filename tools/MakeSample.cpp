// tavuko-make-sample MATRIX.dat OUTPUT_FOLDER
//
// Turns the raw head CT of the example project shipped by Debian's invesalius-examples
// (108 axial slices of 256 x 256 signed 16-bit voxels, 0.957 x 0.957 x 1.5 mm, slice
// after slice, rows top to bottom) into a DICOM series folder: one CT image file per
// slice with consistent study, series and geometry tags. The project stores its rows from
// the back of the head to the face; DICOM's patient axes run from the face backwards, so
// the rows are flipped on the way out.
#include <gdcmAttribute.h>
#include <gdcmDataElement.h>
#include <gdcmImage.h>
#include <gdcmImageWriter.h>
#include <gdcmUIDGenerator.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr unsigned kColumns = 256;
constexpr unsigned kRows = 256;
constexpr unsigned kSlices = 108;
constexpr double kPixel = 0.9570312;
constexpr double kThickness = 1.5;

// Texts are padded to even length with a blank, UIDs with a NUL.
void setString(gdcm::DataSet& ds, uint16_t group, uint16_t element, const std::string& value, bool uid = false)
{
    gdcm::DataElement de(gdcm::Tag(group, element));
    std::string v = value;
    if (v.size() % 2)
        v += uid ? '\0' : ' ';
    de.SetByteValue(v.data(), static_cast<uint32_t>(v.size()));
    ds.Replace(de);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MATRIX.dat OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const size_t sliceVoxels = size_t(kColumns) * kRows;
    std::vector<int16_t> voxels(sliceVoxels * kSlices);
    if (!in.read(reinterpret_cast<char*>(voxels.data()), std::streamsize(voxels.size() * 2))) {
        std::fprintf(stderr, "%s: cannot read %zu bytes of voxels\n", argv[1], voxels.size() * 2);
        return 1;
    }
    ::mkdir(argv[2], 0755);

    gdcm::UIDGenerator uid;
    const std::string study = uid.Generate();
    const std::string series = uid.Generate();
    const std::string frame = uid.Generate();

    for (unsigned z = 0; z < kSlices; ++z) {
        gdcm::ImageWriter writer;
        gdcm::Image& image = writer.GetImage();
        image.SetNumberOfDimensions(2);
        image.SetDimension(0, kColumns);
        image.SetDimension(1, kRows);
        image.SetPixelFormat(gdcm::PixelFormat::INT16);
        image.SetPhotometricInterpretation(gdcm::PhotometricInterpretation::MONOCHROME2);
        image.SetSpacing(0, kPixel);
        image.SetSpacing(1, kPixel);
        image.SetSpacing(2, kThickness);
        const double origin[3] = {-0.5 * kPixel * (kColumns - 1), -0.5 * kPixel * (kRows - 1), z * kThickness};
        image.SetOrigin(origin);
        image.SetOrigin(2, origin[2]);   // a 2-D image keeps only x and y from the array form
        const double cosines[6] = {1, 0, 0, 0, 1, 0};
        image.SetDirectionCosines(cosines);
        image.SetIntercept(0);
        image.SetSlope(1);

        std::vector<int16_t> slice(sliceVoxels);
        for (unsigned r = 0; r < kRows; ++r)
            std::copy_n(voxels.data() + z * sliceVoxels + size_t(kRows - 1 - r) * kColumns, kColumns,
                        slice.data() + size_t(r) * kColumns);
        gdcm::DataElement pixels(gdcm::Tag(0x7fe0, 0x0010));
        pixels.SetByteValue(reinterpret_cast<const char*>(slice.data()), static_cast<uint32_t>(sliceVoxels * 2));
        image.SetDataElement(pixels);

        gdcm::DataSet& ds = writer.GetFile().GetDataSet();
        setString(ds, 0x0008, 0x0016, "1.2.840.10008.5.1.4.1.1.2", true);
        setString(ds, 0x0008, 0x0018, uid.Generate(), true);
        setString(ds, 0x0008, 0x0060, "CT");
        setString(ds, 0x0028, 0x0004, "MONOCHROME2");
        setString(ds, 0x0008, 0x0070, "Tavuko sample");
        setString(ds, 0x0008, 0x1090, "Sample CT");
        setString(ds, 0x0010, 0x0010, "SAMPLE^HEAD");
        setString(ds, 0x0010, 0x0020, "SAMPLE0001");
        setString(ds, 0x0020, 0x000d, study, true);
        setString(ds, 0x0020, 0x000e, series, true);
        setString(ds, 0x0020, 0x0052, frame, true);
        setString(ds, 0x0020, 0x0011, "1");
        setString(ds, 0x0020, 0x0013, std::to_string(z + 1));
        setString(ds, 0x0018, 0x0050, "1.5");
        char location[32];
        std::snprintf(location, sizeof location, "%.2f", z * kThickness);
        setString(ds, 0x0020, 0x1041, location);
        // The rest of what a CT image must carry (type 1 and 2 attributes), so that a user's
        // first study is a valid one.
        setString(ds, 0x0008, 0x0008, "ORIGINAL\\PRIMARY\\AXIAL");
        setString(ds, 0x0008, 0x0020, "20090101");
        setString(ds, 0x0008, 0x0030, "120000");
        setString(ds, 0x0008, 0x0050, "");
        setString(ds, 0x0008, 0x0090, "");
        setString(ds, 0x0010, 0x0030, "");
        setString(ds, 0x0010, 0x0040, "");
        setString(ds, 0x0018, 0x0060, "");
        setString(ds, 0x0020, 0x0010, "1");
        setString(ds, 0x0020, 0x0012, "1");
        setString(ds, 0x0020, 0x1040, "");
        setString(ds, 0x0020, 0x0060, "");
        setString(ds, 0x0018, 0x5100, "");
        setString(ds, 0x0028, 0x1054, "HU");

        // The folder may lie anywhere (a build folder deep in a clone): the name is as long
        // as it needs.
        char arquivo[16];
        std::snprintf(arquivo, sizeof arquivo, "/IM%04u.dcm", z + 1);
        const std::string name = std::string(argv[2]) + arquivo;
        writer.SetFileName(name.c_str());
        if (!writer.Write()) {
            std::fprintf(stderr, "%s: cannot write\n", name.c_str());
            return 1;
        }
    }
    std::printf("%u slices written to %s\n", kSlices, argv[2]);
    return 0;
}
