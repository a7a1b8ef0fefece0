#pragma once
// CDicomInfoPST: the DICOM elements of a study as (tag, name, value) texts, read from the
// study's summary file "dicom.xml" when there is one, else from the header of the study's
// first DICOM file (never its pixel data). Also derives the scanner identifier and the
// field-of-view name, and offers two folder utilities: listing the series of a folder and
// moving the files of further series into sub-folders.
#include <QList>
#include <QString>

class CElementoDicom;
class QXmlStreamReader;

class CDicomInfoPST
{
public:
    // Filled for the study folder of the open study (empty without one).
    CDicomInfoPST();
    explicit CDicomInfoPST(const QString& pasta);
    // Entries are kept for the life of the process (callers hold them).
    ~CDicomInfoPST() = default;

    void carregar(const QString& pasta);
    void lerXml(const QString& caminho);
    static CElementoDicom* lerElemento(QXmlStreamReader& leitor);
    // Replaces the list by the data elements of one DICOM file's header.
    void lerCabecalhoDicom(const QString& pasta, const QString& arquivo);
    // The data elements of one DICOM file's header (empty when it cannot be read); loads
    // nothing else.
    static QList<CElementoDicom*> elementosDoArquivo(const QString& arquivo);
    // Writes the summary file; false when it could not be written (the old file stays).
    // Lines end with CR LF; tags are written in parentheses, "(0010,0010)"; values in the
    // 7-bit form of EscapeXml::textoAscii, so the file reads the same whatever encoding a
    // reader assumes.
    bool salvarXml(const QString& caminho) const;
    static bool salvarXml(const QString& caminho, const QList<CElementoDicom*>& elementos);

    CElementoDicom* buscarElemento(const QString& tag) const;
    QString getValor(const QString& tag) const;
    QString getEspacamentoPixel() const;
    QString getAparelho() const;
    QString getNomeFov() const;
    QString getNomeFiltro2d() const;

    // The files of a DICOM folder: "*.dcm", else every file.
    static QStringList arquivosDicom(const QString& pasta);
    // True for a DICOM UID: digits and single dots, at most 64 characters.
    static bool uidValido(const QString& uid);

    QList<CElementoDicom*> lista;

private:
    struct Vazio
    {
    };
    explicit CDicomInfoPST(Vazio) {}
};

// One entry per run of consecutive files of the same series (tag: element name, name: the
// file, value: the series instance UID). With `amostrar`, about ten files are read.
QList<CElementoDicom*> listarSeriesDicom(const QString& pasta, bool amostrar);
// Moves the files of every series but the folder's first into "f-<series UID>" sub-folders
// (and "slx"/"sly" files into "f-<first three characters>").
void separarSeriesDicom(const QString& pasta);
