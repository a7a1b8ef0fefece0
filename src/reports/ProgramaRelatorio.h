// The report program and the document exporter of this platform: the programs that the
// main window ("TavuReport.exe") and the slide presentations window ("VUXExportaDoc.exe")
// start beside the study. They serve the requests those windows write ("tavureport.json"
// and the argument list, "paci.xml", "Relatorio.xml", "Apresentacao.xml") with the report
// page painter and the pictures of the study: PDF files, the printer (through the print
// dialog), a print preview, page pictures, a slide document and the recording of the
// screen through ffmpeg.
//
// Every file written is named on standard output as one line "arquivo<TAB><path>", so that
// the window that started the program can say where it went. Failures are written to
// standard error and end the program with a non-zero code.
#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class CImpressao;

namespace ProgramaRelatorio
{
// The folder of the study's own files: "<study>_imagens" when it exists, else the study
// folder (or the folder of a study file).
QString pastaProjetoDe(const QString& estudo);

// The patient values of a "paci.xml" dictionary (keys "Nome", "Indicacao",
// "DataAtendimento", "DataNasc"); empty texts for a missing file or key.
struct Paciente
{
    QString nome;
    QString indicacao;
    QString dataAtendimento;
    QString dataNascimento;
};
Paciente lerPaciXml(const QString& arquivo);

// One block of a slide: a title and a picture or a table (rows of ";"-separated cells).
struct Bloco
{
    QString titulo;
    QString imagem;
    QStringList tabela;
};
struct Slide
{
    QString titulo;
    QList<Bloco> blocos;
};
// "Relatorio.xml" as the slide window writes it (one element or value per line, values not
// escaped) and "Apresentacao.xml" (XML); an unreadable file gives no slides.
QList<Slide> lerRelatorioXml(const QString& arquivo);
QList<Slide> lerApresentacaoXml(const QString& arquivo);

// Paints the slides one per page of the device (the painter is open on it), the patient's
// name and the date in each page's header.
void pintarSlides(QPainter& pintor, QPagedPaintDevice& dispositivo, const QList<Slide>& slides,
                  const Paciente& paciente);

// Paints report pages one per page of the device, each scaled to fit the page; the
// computed factors of "FatoresCalc.json" in pastaFatores, when it holds values, follow on
// a page of their own.
void pintarPaginas(QPainter& pintor, QPagedPaintDevice& dispositivo, const QList<CImpressao*>& paginas,
                   const QString& pastaFatores = QString());

// The two programs: arguments as the windows pass them (without the program name). They
// return the exit code; `saida` receives the lines for standard output, `erro` the reason
// of a failure.
int executarRelatorio(const QStringList& argumentos, QStringList* saida, QString* erro);
int executarExportador(const QStringList& argumentos, QStringList* saida, QString* erro);
} // namespace ProgramaRelatorio
