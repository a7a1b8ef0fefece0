// CLeitorDicomRapido: the DICOM reader of the study opener.
//
// Reads a folder of single-frame DICOM slices, or one file (a multi-frame file gives all its
// frames), into one volume, with the layout the program has always used for its fast path:
//  - the files of the first series met in the folder listing are taken (or the files
//    given with setArquivos), ordered by their position along the slice normal (row x
//    column of Image Orientation), highest first;
//  - rows are stored bottom-up (the first row of a DICOM image becomes the last y row);
//  - spacing: the two Pixel Spacing values as x and y, the slice step along the normal as
//    z (from all slice positions); origin (0, 0, 0).
//
// Every header is parsed once by CCabecalhoDicom, which proves the file's structure; GDCM
// only decodes compressed pixel fragments located there. Uncompressed pixel data is read
// straight from the file into the output's one buffer, on several threads.
//
// Values keep the stored integer type wherever the rescaled range (Rescale Slope and
// Intercept applied to the values actually present) fits it; a wider integer type when it
// does not; float only when a slope or an intercept is not a whole number.
//
// Refused, with a text in erro() naming the file and the problem, and an empty output:
// a folder with no DICOM image, damaged files (see setArquivoEscolhido for those beside a
// picked file), slices of differing size, pixel layout or
// orientation, pixel data whose length is not the one the header describes, sizes beyond
// the memory of the machine, invalid Pixel Spacing, orientation, positions or rescale
// values, slices without a position, duplicate positions, irregular steps (a missing
// slice), and slices that are sheared (gantry tilt) unless setConverter(true) was given:
// then the stack is resampled in memory onto a regular grid aligned with the slice normal,
// and avisos() says so. A missing Pixel Spacing or slice step falls back to 1 mm (or Slice
// Thickness) with a notice.
#pragma once

#include <vtkImageAlgorithm.h>

#include <QString>
#include <QStringList>
#include <memory>

class CLeitorDicomRapido : public vtkImageAlgorithm
{
public:
    // The output's field data array (two values a tuple, in the volume's values) of the value
    // ranges that are no picture: the Pixel Padding Value (to its Padding Range Limit) that
    // scanners write outside their field of view, and, for a CT in Hounsfield units, all
    // below air. Windows taken from the values leave them out.
    static constexpr const char* kValoresForaDaImagem = "ValoresForaDaImagem";

    static CLeitorDicomRapido* New();
    vtkTypeMacro(CLeitorDicomRapido, vtkImageAlgorithm);

    // A folder of slices, or a single file.
    void SetDirectoryName(const QString& pasta);
    void SetFileName(const QString& arquivo);
    // These files (one series) instead of a folder's first series.
    void setArquivos(const QStringList& arquivos);
    // The file the user picked among the files (empty: none). Its series is read instead of
    // the first one met. A damaged picked file fails the read by its own name; the other
    // damaged files are left out with a notice when the series is whole without them: no
    // gap in the remaining slices, and no known position of theirs on a slice place (between
    // the slices or one step beyond an end) that no other file holds. A damaged file that
    // names the series but whose position cannot be read, or beside a single readable slice,
    // fails the read.
    void setArquivoEscolhido(const QString& arquivo);
    // Resample a sheared (gantry-tilted) stack instead of refusing it.
    void setConverter(bool converter);

    // Patient's Name (0010,0010) of the first slice read; empty before reading.
    QString GetPatientName() const;
    // Why the last read gave no volume; empty after a good read.
    QString erro() const;
    // What the reader did that the user should know (fallbacks, resampling).
    QStringList avisos() const;
    // The files give no Pixel Spacing (nor Imager Pixel Spacing): the volume's rows and
    // columns were read at 1 mm per pixel.
    bool semEspacamentoPixel() const;
    // Files that make up the volume, in slice order (after reading the information).
    QStringList arquivosOrdenados() const;

    // Worker threads used to decode (0: one per core, at most 16).
    void setNumeroThreads(int n);

protected:
    CLeitorDicomRapido();
    ~CLeitorDicomRapido() override;

    int RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
    int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

private:
    CLeitorDicomRapido(const CLeitorDicomRapido&) = delete;
    void operator=(const CLeitorDicomRapido&) = delete;

    bool lerInformacao();

    struct Dados;
    std::unique_ptr<Dados> d;
};
