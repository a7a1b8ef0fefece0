/*
 * Opens volume files in several formats and hands the voxels to the current exam controller, and
 * also finds the files of a study folder. The extension picks a reader; the file is then checked,
 * read and, if the result is complete, passed to guardarVolumeLido(). VTK pipelines run through
 * one common function that turns exceptions, reported errors and incomplete images into a message
 * in the controller's erroLeitura. That field is shared state: a false result with no message
 * means the format was not recognised, and the MetaImage to XML fallback depends on this
 * difference.
 */
#include "ArquivosVolume.h"
#include "ArquivoMantido.h"
#include "ArquivoIni.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "GravacaoVolume.h"
#include "ListarArquivos.h"
#include "PonteItkVtk.h"
#include "ResolvedorCaminho.h"
#include "SaidaErrosVtk.h"
#include "VerificacaoVolume.h"

#include <itkMetaDataObject.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkNrrdImageIO.h>

#include <vtkAlgorithm.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageReader.h>
#include <vtkImageReslice.h>
#include <vtkMetaImageReader.h>
#include <vtkPointData.h>
#include <vtkTransform.h>
#include <vtkXMLImageDataReader.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSettings>

#include <fstream>
#include <stdexcept>
#include <iostream>

namespace {

// Looked up at each call instead of cached, because the current controller can change. The result
// can be null.
CControleExame* controle()
{
    return CParametros::getInstancia()->controleExame;
}

int tipoVtkDoItk(int tipo)
{
    using IO = itk::ImageIOBase;
    switch (static_cast<IO::IOComponentEnum>(tipo)) {
    case IO::IOComponentEnum::UCHAR: return VTK_UNSIGNED_CHAR;
    // VTK_SIGNED_CHAR is named explicitly because the signedness of plain char depends on the
    // platform.
    case IO::IOComponentEnum::CHAR: return VTK_SIGNED_CHAR;
    case IO::IOComponentEnum::USHORT: return VTK_UNSIGNED_SHORT;
    case IO::IOComponentEnum::SHORT: return VTK_SHORT;
    case IO::IOComponentEnum::UINT: return VTK_UNSIGNED_INT;
    case IO::IOComponentEnum::INT: return VTK_INT;
    case IO::IOComponentEnum::DOUBLE: return VTK_DOUBLE;
    // Covers FLOAT and every component type not listed above, so LONG, for example, also becomes
    // VTK_FLOAT.
    default: return VTK_FLOAT;
    }
}

bool terminaCom(const QString& caminho, const char* fim)
{
    return caminho.endsWith(QLatin1String(fim), Qt::CaseInsensitive);
}

QByteArray nomeLocal(const QString& caminho)
{
    // The array is returned by value, so a constData() pointer taken from the call is valid only
    // until the end of that full expression. Callers here use it inside a single call and do not
    // store it.
    return QFile::encodeName(caminho);
}

} // namespace

// Runs a reader or a filter and accepts its image only if four things hold: no exception, no
// reported error, at least one point, and scalars for all points. On failure the reason is stored
// with the path in front, and false is returned.
bool executarLeitor(vtkAlgorithm* leitor, const QString& caminho)
{
    // Created before Update(), since VTK normally reports trouble through error events and not
    // exceptions; events sent earlier would be missed.
    SaidaErrosVtk erros(leitor);
    QString problema;
    try {
        // bad_alloc has to be caught ahead of std::exception, its base class, or its own message
        // would never be used. No exception leaves this function.
        leitor->Update();
    } catch (const std::bad_alloc&) {
        problema = QStringLiteral("not enough memory for the volume");
    } catch (const std::exception& e) {
        problema = QString::fromLocal8Bit(e.what()).trimmed();
    } catch (...) {
        problema = QStringLiteral("the reader failed");
    }
    vtkImageData* saida = vtkImageData::SafeDownCast(leitor->GetOutputDataObject(0));
    // The empty branch keeps a message already set by an exception, which outranks the checks
    // below. Those go from reported errors to size to data: an image of 1000 points with 900
    // scalar tuples gets as far as the last one and is called incomplete.
    if (!problema.isEmpty())
        ;
    else if (erros.houveErro())
        problema = erros.texto();
    else if (!saida || saida->GetNumberOfPoints() <= 0)
        problema = QStringLiteral("no voxels were read");
    else if (!saida->GetPointData()->GetScalars()
             || saida->GetPointData()->GetScalars()->GetNumberOfTuples() < saida->GetNumberOfPoints())
        problema = QStringLiteral("the voxel data is incomplete");
    if (problema.isEmpty())
        return true;
    if (CControleExame* c = controle())
        c->erroLeitura = QStringLiteral("%1: %2").arg(caminho, problema);
    return false;
}

// Chooses the reader by extension, ignoring case. An extension that is not listed gives false
// without a message.
bool abrirVolumePorExtensao(const QString& caminho)
{
    if (terminaCom(caminho, ".dvux") || terminaCom(caminho, ".dfx")) {
        if (lerVolumeMetaImage(caminho))
            return true;
        // A message here means the file was taken for MetaImage and then failed; no message means
        // its first word did not match. For this to work, erroLeitura must be empty when the
        // function is entered.
        if (CControleExame* c = controle(); c && !c->erroLeitura.isEmpty())
            return false;   // a MetaImage file that is broken is not tried as XML
        return lerVolumeXml(caminho);
    }
    if (terminaCom(caminho, ".raw") || terminaCom(caminho, ".vol"))
        return lerVolumeRaw(caminho);
    if (terminaCom(caminho, ".nrrd")) {
        // The header is checked before any library parses it.
        const QString problema = verificarNrrd(caminho);
        if (!problema.isEmpty()) {
            if (CControleExame* c = controle())
                c->erroLeitura = QStringLiteral("%1: %2").arg(caminho, problema);
            return false;
        }
        // Prints the header entries for information only; its result is ignored and does not
        // affect the read.
        listarMetadados(caminho);
        return lerVolumeNrrd(caminho);
    }
    return false;
}

bool lerVolumeMetaImage(const QString& caminho)
{
    // Tested before the progress dialog is shown and without setting a message, which leaves the
    // caller free to try XML.
    if (podeLerMetaImage(nomeLocal(caminho).constData()) == 0)
        return false;
    mostrarProgressoLeitura();
    auto leitor = vtkSmartPointer<vtkMetaImageReader>::New();
    observarLeitor(leitor);
    CControleExame* c = controle();
    // Decided by the end of the path: "/x/volumecomp.dvux" gives 2 and "/x/volume.dvux" gives 1.
    c->tipoArquivoVolume = terminaCom(caminho, "volumecomp.dvux") ? 2 : 1;
    // The reader trusts the header's sizes and fills what is missing with whatever memory
    // held: the header and the data are checked first, in every storage form.
    const QString problema = verificarMetaImage(caminho);
    if (!problema.isEmpty()) {
        c->erroLeitura = QStringLiteral("%1: %2").arg(caminho, problema);
        return false;
    }
    leitor->SetFileName(nomeLocal(caminho).constData());
    if (!executarLeitor(leitor, caminho))
        return false;
    c->guardarVolumeLido(leitor->GetOutput());
    return true;
}

bool lerVolumeXml(const QString& caminho)
{
    mostrarProgressoLeitura();
    auto leitor = vtkSmartPointer<vtkXMLImageDataReader>::New();
    // Another format is turned down here without a message; from the next check on, each failure
    // leaves one.
    if (!leitor->CanReadFile(nomeLocal(caminho).constData()))
        return false;
    observarLeitor(leitor);
    CControleExame* c = controle();
    const QString problema = verificarXmlImagem(caminho);
    if (!problema.isEmpty()) {
        c->erroLeitura = QStringLiteral("%1: %2").arg(caminho, problema);
        return false;
    }
    c->tipoArquivoVolume = 1;
    leitor->SetFileName(nomeLocal(caminho).constData());
    if (!executarLeitor(leitor, caminho))
        return false;
    c->guardarVolumeLido(leitor->GetOutput());
    return true;
}

bool lerVolumeNrrd(const QString& caminho)
{
    // VTK's own NRRD reader takes the first axis of a scalar volume for vector components,
    // so ITK's NRRD reader reads the file; the volume keeps the file's scalar type.
    CControleExame* c = controle();
    auto lido = vtkSmartPointer<vtkImageData>::New();
    try {
        auto io = itk::NrrdImageIO::New();
        auto leitor = itk::ImageFileReader<ImagemItkFloat3d>::New();
        leitor->SetImageIO(io);
        leitor->SetFileName(nomeLocal(caminho).constData());
        // Update() reads the header as well as the voxels, so the component count and type in io
        // are meaningful only after it.
        leitor->Update();
        // The exception is caught a few lines below and its text becomes the error message, so
        // this case needs no separate exit.
        if (io->GetNumberOfComponents() != 1)
            throw std::runtime_error("only single-component volumes can be opened");
        itkParaVtk(lido, tipoVtkDoItk(int(io->GetComponentType())), leitor->GetOutput());
    } catch (const std::exception& e) {
        c->erroLeitura = QStringLiteral("%1: %2").arg(caminho, QString::fromLocal8Bit(e.what()).trimmed());
        return false;
    } catch (...) {
        c->erroLeitura = QStringLiteral("%1: the NRRD file cannot be read").arg(caminho);
        return false;
    }
    // ITK's reader is not a vtkAlgorithm and cannot go through executarLeitor(), so the test for
    // an empty volume is made here.
    if (lido->GetNumberOfPoints() <= 0) {
        c->erroLeitura = QStringLiteral("%1: no voxels were read").arg(caminho);
        return false;
    }
    c->guardarVolumeLido(lido);
    return true;
}

bool lerVolumeRaw(const QString& caminho)
{
    return lerVolumeRawComGeometria(caminho, GeometriaRaw());
}

// Reads headerless-style voxels by a layout given from outside, then turns the volume a quarter
// turn about its Y axis. The file describes nothing itself: size, spacing and header length come
// from g, while signed 16-bit big-endian voxels with one component are fixed here.
bool lerVolumeRawComGeometria(const QString& caminho, const GeometriaRaw& g)
{
    CControleExame* c = controle();
    auto leitor = vtkSmartPointer<vtkImageReader>::New();
    observarLeitor(leitor);
    if (c->projeto)
        c->projeto->aparelho = QByteArrayLiteral("VolMorita");

    leitor->SetFileName(nomeLocal(caminho).constData());
    leitor->SetFileDimensionality(3);
    leitor->SetDataExtent(g.extensao[0], g.extensao[1], g.extensao[2], g.extensao[3], g.extensao[4],
                          g.extensao[5]);
    leitor->SetDataSpacing(g.espacamento, g.espacamento, g.espacamento);
    leitor->SetDataOrigin(0, 0, 0);
    leitor->SetDataScalarTypeToShort();
    leitor->SetNumberOfScalarComponents(1);
    leitor->SetHeaderSize(g.cabecalho);
    leitor->SetDataByteOrderToBigEndian();

    // A file shorter than header plus voxels would give a partly filled volume.
    const qint64 voxels = qint64(g.extensao[1] + 1) * (g.extensao[3] + 1) * (g.extensao[5] + 1);
    const qint64 esperado = g.cabecalho + voxels * 2;
    const qint64 tamanho = QFileInfo(caminho).size();
    // Only a shorter file is refused; extra bytes at the end are accepted.
    if (tamanho < esperado) {
        c->erroLeitura = QStringLiteral("%1: the file holds %2 bytes, a volume of this kind needs %3")
                             .arg(caminho)
                             .arg(tamanho)
                             .arg(esperado);
        return false;
    }
    if (!executarLeitor(leitor, caminho))
        return false;

    vtkImageData* lido = leitor->GetOutput();
    // The bounds are known only once the reader has run, so the centre cannot be worked out
    // earlier.
    double b[6];
    lido->GetBounds(b);
    const double centro[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    auto giro = vtkSmartPointer<vtkTransform>::New();
    // VTK's default is to premultiply, so a point meets these steps from last to first: the centre
    // moves to the origin, the turn is made, and the centre moves back. Without the two
    // translations the volume would swing around the coordinate origin.
    giro->Translate(centro[0], centro[1], centro[2]);
    giro->RotateWXYZ(-90, 0, 1, 0);
    giro->Translate(-centro[0], -centro[1], -centro[2]);

    auto reslice = vtkSmartPointer<vtkImageReslice>::New();
    reslice->SetInputConnection(leitor->GetOutputPort());
    // The reslice transform maps output points to input points, not the reverse. Measured from the
    // centre, output (10, 0, 0) samples input (0, 0, 10), and output (0, 0, 10) samples input
    // (-10, 0, 0).
    reslice->SetResliceTransform(giro);
    reslice->SetInterpolationModeToCubic();
    // Spacing, origin and extent are fixed to those of the source; otherwise the filter would
    // derive an output grid of its own.
    reslice->SetOutputSpacing(lido->GetSpacing());
    reslice->SetOutputOrigin(lido->GetOrigin());
    reslice->SetOutputExtent(lido->GetExtent());
    if (!executarLeitor(reslice, caminho))
        return false;
    c->guardarVolumeLido(reslice->GetOutput());
    return true;
}

// Recognises a MetaImage header by its first word alone and returns 3 for a match, otherwise 0.
// Nothing after that word is examined, so a match does not mean the file is intact.
int podeLerMetaImage(const char* caminho)
{
    if (!caminho || !*caminho)
        return 0;
    // Only a regular file: a FIFO in a study folder is never waited on.
    QFile arquivo(QFile::decodeName(caminho));
    if (!abrirLeituraRegular(arquivo))
        return 0;
    // The first whitespace-delimited word, at most 7999 characters.
    std::string palavra;
    char ch = 0;
    bool lido = false;
    // Skips leading whitespace and leaves the first other character in ch, which starts the word.
    // The cast is needed because isspace() is undefined for negative char values.
    while ((lido = arquivo.getChar(&ch)) && std::isspace(static_cast<unsigned char>(ch))) {
    }
    if (!lido)
        return 0;
    palavra.push_back(ch);
    while (arquivo.getChar(&ch) && !std::isspace(static_cast<unsigned char>(ch))) {
        palavra.push_back(ch);
        if (palavra.size() >= 8000)
            return 0;
    }
    static const char* const chaves[] = {"NDims",   "ObjectType", "TransformType",   "ID",      "ParentID",
                                         "BinaryData", "Comment", "AcquisitionDate", "Modality"};
    // The match is exact, including case and anything attached to the word: "NDims = 3" is
    // accepted, while "NDims=3" is read as one word and refused.
    for (const char* chave : chaves)
        if (palavra == chave)
            return 3;
    return 0;
}

// Writes the string entries of an NRRD header to standard output; entries of other types are
// passed over. A failure goes to standard error and the result is still true, so it says nothing
// about the file.
bool listarMetadados(const QString& caminho)
{
    try {
        auto io = itk::NrrdImageIO::New();
        io->SetFileName(nomeLocal(caminho).constData());
        // Reads the header without loading the voxels.
        io->ReadImageInformation();
        const itk::MetaDataDictionary& dicionario = io->GetMetaDataDictionary();
        for (const std::string& chave : dicionario.GetKeys()) {
            std::string valor;
            if (itk::ExposeMetaData<std::string>(dicionario, chave, valor))
                std::cout << chave << ": " << valor << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << "Erro ao ler o arquivo: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "Erro ao ler o arquivo: " << caminho.toLocal8Bit().constData() << std::endl;
    }
    return true;
}

void mostrarProgressoLeitura()
{
    CControleExame* c = controle();
    if (!c)
        return;
    c->setProgresso(0);
    if (c->dialogoProgresso)
        c->dialogoProgresso->show();
    // Lets the dialog paint before a read that blocks this thread. Other pending events are
    // handled here too, so their handlers may run before the read starts.
    QCoreApplication::processEvents();
}

// Has to be called before the reader's Update(), or the start and progress events would go unseen.
// Without a controller or an observer the read simply goes on unreported.
void observarLeitor(vtkAlgorithm* leitor)
{
    CControleExame* c = controle();
    if (!c || !c->observadorProgresso || !leitor)
        return;
    leitor->AddObserver(vtkCommand::ProgressEvent, c->observadorProgresso);
    leitor->AddObserver(vtkCommand::StartEvent, c->observadorProgresso);
    leitor->AddObserver(vtkCommand::EndEvent, c->observadorProgresso);
}

// Looks in the folder and then in its "_imagens" companion, returning the first match. If
// "/e/caso" has no .cef file but "/e/caso_imagens" holds a.cef, the answer is
// "/e/caso_imagens/a.cef"; with none in either, the folder itself comes back.
QString procurarArquivoCef(const QString& pasta)
{
    for (const QString& candidata : {pasta, pasta + QStringLiteral("_imagens")}) {
        const QStringList cef = listarArquivos(candidata, QStringLiteral("*.cef"));
        if (!cef.isEmpty())
            return candidata + '/' + cef.first();
    }
    return pasta;
}

// Returns either a file path or a folder path, so the caller must check which it got. The
// extension is given without its dot: "raw" adds the pattern "*.raw".
QString procurarArquivoVolume(const QString& pasta, const QString& extensao)
{
    QString padroes = QStringLiteral("volume*.dvux;volume*.dfx;*.dct;*.dfx");
    if (!extensao.isEmpty())
        padroes += QStringLiteral(";*.") + extensao;
    const QStringList nomes = listarArquivos(pasta, padroes);
    if (nomes.isEmpty()) {
        // A picture folder "X_imagens" stands for its study folder X; only the last name of
        // the path is cut ("/dr_silva/caso" is not "/dr"), and only to a folder that exists.
        const int i = pasta.lastIndexOf('_');
        // For "/e/caso_imagens" the underscore is at 7 and the last slash at 2, so "/e/caso" is
        // tried. For "/dr_silva/caso" they are at 3 and 9 and nothing is cut. With no underscore
        // the index is -1, which cannot exceed the slash's.
        if (i > pasta.lastIndexOf('/') && QFileInfo(pasta.left(i)).isDir())
            return pasta.left(i);
        return pasta;
    }
    // A name ending in volume.dvux is preferred wherever it stands in the list; otherwise the
    // first name listed is used.
    for (const QString& nome : nomes)
        if (nome.endsWith(QLatin1String("volume.dvux"), Qt::CaseInsensitive))
            return pasta + '/' + nome;
    return pasta + '/' + nomes.first();
}

QString lerFlipAparelho(const QString& aparelho)
{
    // The device name goes through nomeArquivoSeguro() before it becomes part of a path.
    const QString arquivo = ResolvedorCaminho::resolver(
        CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"), nomeArquivoSeguro(aparelho),
                                                  QStringLiteral(".ini")));
    if (!QFileInfo(arquivo).isFile())
        return QStringLiteral("1/2");
    QString problema;
    const std::unique_ptr<QSettings> ini = abrirIniLeitura(arquivo, &problema);
    // A read problem is logged and not returned; the caller receives a flip text in either case.
    if (!problema.isEmpty())
        gravarLog(QStringLiteral("Scanner settings not read: ") + problema);
    ini->beginGroup(QStringLiteral("Config"));
    // "1/2" is also the answer when the file exists but has no flip entry, the same as for a
    // missing file.
    return ini->value(QStringLiteral("flip"), QStringLiteral("1/2")).toString();
}

