// CLeitorDicomRapido: the fast DICOM reader of the study opener.
//
// Reads a folder of single-frame DICOM slices (or one file) into one volume, with the
// layout the program has always used for its fast path:
//  - the files of the first series met in the folder listing are taken, ordered by their
//    position along the slice normal (row x column of Image Orientation), highest first;
//  - rows are stored bottom-up (the first row of a DICOM image becomes the last y row);
//  - spacing: the two Pixel Spacing values as x and y, the distance between the first two
//    slices along the normal as z (Slice Thickness for a single slice, or when that
//    distance is 0); origin (0, 0, 0);
//  - voxels keep the stored type, with Rescale Slope/Intercept applied: float when either is
//    not a whole number, a signed type when an unsigned one gets a negative intercept.
// GDCM decodes every transfer syntax it knows (JPEG lossless, JPEG-LS, JPEG 2000, RLE ...),
// so compressed folders need no conversion. Slices are decoded on several threads straight
// into the output's one buffer.
//
// Unlike a plain reader it refuses what would make a broken volume: a folder with no DICOM
// image, slices of differing size or pixel layout, and a slice that cannot be decoded all
// leave the output empty and give a text in erro().
#pragma once

#include <vtkImageAlgorithm.h>

#include <QString>
#include <QStringList>
#include <memory>

namespace gdcm {
class Reader;
}

class CLeitorDicomRapido : public vtkImageAlgorithm
{
public:
    static CLeitorDicomRapido* New();
    vtkTypeMacro(CLeitorDicomRapido, vtkImageAlgorithm);

    // A folder of slices, or a single file.
    void SetDirectoryName(const QString& pasta);
    void SetFileName(const QString& arquivo);

    // Patient's Name (0010,0010) of the first slice read; empty before reading.
    QString GetPatientName() const;
    // Why the last read gave no volume; empty after a good read.
    QString erro() const;
    // Files that make up the volume, in slice order (after reading the information).
    QStringList arquivosOrdenados() const;

    // Worker threads used to decode (0: one per core, at most 16).
    void setNumeroThreads(int n);

    // Reads a file's DICOM header up to the start of its pixel data (the pixels are not
    // read). A file cut inside its file meta information is refused before the parser sees
    // it (the parser aborts the process on such files).
    static bool lerCabecalho(const QString& arquivo, gdcm::Reader& leitor);
    // False for a file with the "DICM" preamble that is cut inside its file meta
    // information; such files must not reach GDCM (or ITK's GDCM reader) at all.
    static bool metaInformacaoCompleta(const QString& arquivo);

protected:
    CLeitorDicomRapido();
    ~CLeitorDicomRapido() override;

    int RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
    int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

private:
    CLeitorDicomRapido(const CLeitorDicomRapido&) = delete;
    void operator=(const CLeitorDicomRapido&) = delete;

    struct Dados;
    std::unique_ptr<Dados> d;
};
