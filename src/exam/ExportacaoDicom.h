// Writing DICOM: a volume as a numbered series of single-slice files, an anonymised copy
// of a study's files, and the rewrite of a DICOM folder file by file into uncompressed
// little-endian form (optionally read back and stored as the program's volume files).
//
// Every writer's result is looked at: the functions count the files written and the files
// that failed, and a file that failed is never reported as done. A source file that could
// not be converted stays where it was (an in-place conversion puts it back from "backup").
// Source files are parsed with DCMTK, which reports malformed data as an error instead of
// stopping the process.
#pragma once

#include <QString>
#include <QStringList>

class QProgressDialog;
class vtkImageData;

struct ResultadoExportacao
{
    int escritos = 0;        // files written
    int falhas = 0;          // files that should have been written but were not
    QStringList arquivos;    // the files written, in order
    QString erro;            // the first failure, for the message
    bool ok() const { return falhas == 0 && escritos > 0; }
    // Counts one file: written (`arquivo` listed) or failed (`motivo` kept when first).
    void contar(bool escrito, const QString& arquivo, const QString& motivo)
    {
        if (escrito) {
            ++escritos;
            arquivos << arquivo;
        } else {
            ++falhas;
            if (erro.isEmpty())
                erro = motivo;
        }
    }
};

// The volume as "<prefixo>tavuko000.dcm", "...001.dcm", ... (the prefix normally ends with
// "/"): signed 16-bit slices along the third axis (values rounded and clamped), numbered
// from the first slice index, with Modality "MR", Image Type "DERIVED\SECONDARY" and
// Conversion Type "DV" (a Secondary Capture image), then (when asked) the study's DICOM
// elements except those that would contradict the written slices (positions and
// orientation, pixel module and rescale, per-instance UIDs, the series UID, file meta),
// each in its VR's form (the summary's DD/MM/YYYY dates become YYYYMMDD, an unknown date
// is empty) and left out when DCMTK finds its value malformed. A study modality "CT" makes
// the slices CT images ("DERIVED\SECONDARY\AXIAL", rescale in HU, KVP and Acquisition
// Number present). Every type 1 and 2 attribute of the modules written is present:
// Instance Number, the geometry (Image Position, Orientation, Pixel Spacing, Slice
// Thickness), one study, series and frame of reference for the whole series, a new SOP
// Instance UID per slice. `inverter` mirrors the second and third axes about the origin.
// The slices are converted one at a time (no copy of the volume) and written by DCMTK,
// which reports write errors instead of ending the process. Each goes to a temporary name
// and counts only when its size on disk is what was written; the old files of the same
// names are replaced only once the whole series is written, and a failure (full disk,
// read-only folder, file-size limit) removes the new files, keeps the old ones and names
// the file in `erro`. A series that cannot fit in the free space is refused before the
// first file.
ResultadoExportacao exportarSerieDicom(vtkImageData* imagem, const char* prefixo, bool copiarElementos, bool inverter);

// One file copied with the patient's identity removed: (0010,0010) becomes "Paciente VUX",
// (0008,1313) and (0008,1317) are emptied, the source-image and derivation sequences are
// removed, and the direct identifiers of DICOM's basic de-identification profile are
// emptied (type 2 elements) or removed. The target is written whole or not at all.
bool anonimizarArquivoDicom(const char* origem, const char* destino);

// The anonymised copy of every file of `pasta` whose name (".dcm" removed, any case) ends
// with a digit into "<pasta>/anonimo/Paciente VUX <i>.dcm", i the file's index in the
// listing (into `alvo` instead when given).
ResultadoExportacao anonimizarPastaDicom(const QString& pasta, const QString& alvo = QString());
// The same, the user told when no file qualified or any file failed; true when every
// qualifying file was written.
bool anonimizarPastaDicomAvisando(const QString& pasta, const QString& alvo = QString());

// One file rewritten uncompressed, explicit VR little endian when the source is explicit
// VR, implicit VR little endian when it is implicit; the private meta elements
// (0002,0100) and (0002,0102) removed; an empty (0018,1120) becomes "0". 0 when the target
// was written, 1 otherwise (it then does not exist).
int transcodificarArquivoDicom(const char* origem, const char* destino);

// The folder conversion (see transcodificarArquivoDicom); an empty target means in place,
// the sources then kept in "<pasta>/backup". With `lerDeVolta` the result is read back and
// stored as "<destino>_Imagens/Volume.dvux" (level 0 or `salvarCompleto`) and
// "VolumeComp.dvux" (level above 0) with "Dicom.xml".
ResultadoExportacao converterPastaDicom(const QString& origem, const QString& destino, int nivel, bool lerDeVolta,
                                        bool salvarCompleto, QProgressDialog* progresso);

// The message that tells the user how many files failed ("" when none did).
QString mensagemFalhasExportacao(const ResultadoExportacao& r);
