/*
 * Opens DICOM studies: classifies a folder by its headers, chooses a reading mode, reads one
 * series into an image and lays its axes as the program expects. In abrirDicom the tags from
 * classificarPastaDicom, or the user's answer, choose between lerSerieDicomItk and the fast
 * reading, which may pass a single slice on to lerDicomArquivoUnico. All three read through
 * executarLeitorDicom, which leaves the reason for a refusal in the controller's erroLeitura.
 * Headers come from CCabecalhoDicom, whose cache PreLeituraCabecalhosDicom can fill beforehand.
 * problemaEstudoAntesDeAbrir checks a study without producing a volume.
 */
#include "LeituraDicom.h"

#include "ArquivosVolume.h"
#include "VerificacaoVolume.h"
#include "DestinoGravacao.h"
#include "CCabecalhoDicom.h"
#include "CControleExame.h"
#include "CLeitorDicomRapido.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "ListarArquivos.h"
#include "Perguntador.h"
#include "PonteItkVtk.h"
#include "RelogioEtapas.h"
#include "SeriesDicom.h"
#include "FuncoesJanela.h"

#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <iostream>
#include <set>
#include <QHash>
#include <memory>

namespace {

CControleExame* controle()
{
    return CParametros::getInstancia()->controleExame;
}

// Without a controller the message is dropped, and the caller's false return is all that remains.
void falhar(const QString& mensagem)
{
    if (CControleExame* c = controle())
        c->erroLeitura = mensagem;
}

// The transfer syntaxes JPEG lossless (process 14, with first-order prediction and in general) and
// JPEG 2000 lossless. In abrirDicom a match selects the converting mode; in podeLerDicomDireto it
// means false.
const char* const kSintaxesInvalidas[] = {"1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.4.57",
                                          "1.2.840.10008.1.2.4.90"};

using Cabecalho = std::shared_ptr<const CCabecalhoDicom>;

Cabecalho cabecalho(const QString& arquivo)
{
    return CCabecalhoDicom::obter(arquivo);
}

bool sintaxeInvalida(const CCabecalhoDicom& c)
{
    for (const char* invalida : kSintaxesInvalidas)
        if (c.sintaxe == invalida)
            return true;
    return false;
}

// Gantry/Detector Tilt counts by being present, not by its size, so a stated "0" selects the
// converting mode as well.
bool temInclinacao(const CCabecalhoDicom& c)
{
    return !c.texto(0x0018, 0x1120).isEmpty();
}

// Manufacturer's Model Name, or Manufacturer when the model is missing or blank.
QString aparelhoDoCabecalho(const CCabecalhoDicom& c)
{
    const QString modelo = QString::fromLatin1(c.texto(0x0008, 0x1090)).trimmed();
    return modelo.isEmpty() ? QString::fromLatin1(c.texto(0x0008, 0x0070)).trimmed() : modelo;
}

// The DICOM files of a folder as the classification lists them.
QStringList arquivosDicomDaPasta(const QString& pasta)
{
    // The first pattern that lists anything wins: once a folder has one "*.dcm" name, its files
    // without that extension are not listed. The wider patterns serve only folders without such
    // names.
    for (const char* padrao : {"*.dcm", "*", "*.*"}) {
        const QStringList nomes = listarArquivos(pasta, QLatin1String(padrao));
        if (!nomes.isEmpty())
            return nomes;
    }
    return QStringList();
}

// Counts the distinct Series Instance UIDs of the readable headers. Files with an invalid header
// or without the element add nothing, so the result can be 0 for a folder full of files.
int contarSeries(const QString& pasta, const QStringList& nomes)
{
    QStringList arquivos;
    arquivos.reserve(nomes.size());
    for (const QString& nome : nomes)
        arquivos << pasta + '/' + nome;
    std::set<QByteArray> series;
    for (const Cabecalho& c : CCabecalhoDicom::obterTodos(arquivos)) {
        if (c->valido && c->tem(0x0020, 0x000e))
            series.insert(c->texto(0x0020, 0x000e));
    }
    return int(series.size());
}

QWidget* janelaPrincipal()
{
    return buscarJanelaWidget(QStringLiteral("VUXQuilm"));
}

// Mirrors the voxels in place by swapping blocks from both ends towards the middle; the middle
// block of an odd count stays put. Origin, spacing and direction are not touched. Voxels must be
// packed without gaps, x running fastest. The image's own array is changed, so an array shared
// with another image has to be copied first, as espelharImagem does.
void inverterEixo(vtkImageData* imagem, int eixo)
{
    int dims[3];
    imagem->GetDimensions(dims);
    const int tamanho = imagem->GetScalarSize() * imagem->GetNumberOfScalarComponents();
    char* base = static_cast<char*>(imagem->GetScalarPointer());
    if (!base || eixo < 0 || eixo > 2)
        return;
    const size_t passoX = size_t(tamanho);
    const size_t passoY = passoX * dims[0];
    const size_t passoZ = passoY * dims[1];
    const size_t passo[3] = {passoX, passoY, passoZ};
    // Swap runs of the axis' own stride: for x single voxels, for y rows, for z slices.
    const size_t bloco = passo[eixo];
    // For 4 x 3 x 2 voxels of 2 bytes the strides are 2, 8 and 24 bytes. Along y there are 2 outer
    // runs 24 bytes apart, and in each the 8-byte rows 0 and 2 change places; along x there are 6
    // outer runs 8 bytes apart; along z a single run swaps the two 24-byte slices.
    const size_t externo = eixo == 2 ? 1 : (eixo == 1 ? size_t(dims[2]) : size_t(dims[1]) * dims[2]);
    const size_t passoExterno = eixo == 2 ? 0 : (eixo == 1 ? passoZ : passoY);
    std::vector<char> tmp(bloco);
    for (size_t e = 0; e < externo; ++e) {
        char* inicio = base + e * passoExterno;
        for (int i = 0, j = dims[eixo] - 1; i < j; ++i, --j) {
            char* a = inicio + size_t(i) * bloco;
            char* b = inicio + size_t(j) * bloco;
            std::memcpy(tmp.data(), a, bloco);
            std::memcpy(a, b, bloco);
            std::memcpy(b, tmp.data(), bloco);
        }
    }
}

// The file the user picked, when it lies in the folder being read.
QString arquivoEscolhidoEm(const QString& pasta)
{
    CControleExame* c = controle();
    if (!c || c->arquivoDicomEscolhido.isEmpty())
        return QString();
    const QFileInfo escolhido(c->arquivoDicomEscolhido);
    // The paths are compared as text and only the direct parent counts, so a file in a subfolder
    // is not taken. An empty result makes the callers treat the folder as a whole.
    return escolhido.absolutePath() == QFileInfo(pasta).absoluteFilePath() ? escolhido.absoluteFilePath() : QString();
}

bool volumeVazio(vtkImageData* imagem)
{
    return !imagem || imagem->GetNumberOfPoints() <= 0 || !imagem->GetScalarPointer();
}

// Runs a DICOM reader into `destino`; its notices go to the log, its refusal to the
// controller's `erroLeitura`.
bool executarLeitorDicom(CLeitorDicomRapido* leitor, const QString& caminho, vtkImageData* destino)
{
    // An exception from the reader ends here as a message and a false return, so that callers have
    // one way of failing to handle.
    try {
        leitor->Update();
    } catch (const std::exception& e) {
        falhar(QStringLiteral("%1: the DICOM data cannot be read (%2)").arg(caminho, QString::fromLocal8Bit(e.what())));
        return false;
    } catch (...) {
        falhar(QStringLiteral("%1: the DICOM data cannot be read").arg(caminho));
        return false;
    }
    // An Update that returns normally can still have failed: the reader may hold an error text, or
    // its output may have no points or no buffer. The reader's own text is preferred to the
    // general one.
    if (!leitor->erro().isEmpty() || volumeVazio(leitor->GetOutput())) {
        falhar(leitor->erro().isEmpty() ? QStringLiteral("%1: no DICOM volume could be read").arg(caminho)
                                        : leitor->erro());
        return false;
    }
    for (const QString& aviso : leitor->avisos())
        gravarLog(aviso);
    // The flag is only set here; abrirDicom clears it before each reading.
    if (leitor->semEspacamentoPixel())
        if (CControleExame* c = controle())
            c->espacamentoPresumido = true;
    // A shallow copy: destino shares the voxel array with the reader's output for as long as the
    // reader lives.
    destino->ShallowCopy(leitor->GetOutput());
    return true;
}

} // namespace

// Reads the headers on a thread of its own, so that the classification can find them in the cache.
// For an empty path or a path that is not a folder no thread starts, and esperar then returns at
// once. The path is captured by value because the thread can outlive the caller's string.
PreLeituraCabecalhosDicom::PreLeituraCabecalhosDicom(const QString& caminho)
{
    if (caminho.isEmpty() || !QFileInfo(caminho).isDir())
        return;
    leitura = std::thread([caminho] {
        // The paths as the classification and the series scan name them (the cache's keys).
        const QStringList nomes = arquivosDicomDaPasta(caminho);
        QStringList arquivos;
        arquivos.reserve(nomes.size());
        for (const QString& nome : nomes)
            arquivos << caminho + '/' + nome;
        CCabecalhoDicom::obterTodos(arquivos);
    });
}

// After a join the thread is no longer joinable, so a second call returns at once.
void PreLeituraCabecalhosDicom::esperar()
{
    if (leitura.joinable())
        leitura.join();
}

QString textoAparelhoDicom(const QString& arquivo)
{
    const Cabecalho c = cabecalho(arquivo);
    return c->valido ? aparelhoDoCabecalho(*c) : QString();
}

// Takes the scanner from the first listed file and keeps at most five lower-case characters:
// "Emotion 16" is cut to "emoti" before it is made a file name. Without a project, a listed file
// or a valid header, the project's previous value stays.
void identificarAparelho()
{
    CControleExame* c = controle();
    if (!c || !c->projeto)
        return;
    const QString pasta = c->pastaExame;
    const QStringList nomes = arquivosDicomDaPasta(pasta);
    if (nomes.isEmpty())
        return;
    const Cabecalho cab = cabecalho(pasta + '/' + nomes.first());
    if (!cab->valido)
        return;
    // The identifier names "Filtros/<scanner>.ini" and preset folders: one safe component.
    c->projeto->aparelho = nomeArquivoSeguro(aparelhoDoCabecalho(*cab).left(5).toLower()).toLatin1();
}

// Gathers tags in one text, which abrirDicom searches by substring. "force" comes from a marker
// file in the folder and "series" from all headers; the others rest on one header, that of the
// picked file or else of the first one listed. When that header is invalid, the tags found so far
// are returned.
QString classificarPastaDicom(const QString& pasta, const QString& examinado)
{
    QString resultado;
    if (!listarArquivos(pasta, QStringLiteral("*.force")).isEmpty())
        resultado += QStringLiteral("force;");
    const QStringList nomes = arquivosDicomDaPasta(pasta);
    if (nomes.isEmpty())
        return resultado;
    // A picked file stands for its own series alone: the others are never read.
    if (examinado.isEmpty() && contarSeries(pasta, nomes) > 1)
        resultado += QStringLiteral("series;");
    const Cabecalho c = cabecalho(examinado.isEmpty() ? pasta + '/' + nomes.first() : examinado);
    if (c->valido) {
        if (sintaxeInvalida(*c))
            resultado += QStringLiteral("invalido;");
        // This tag has no separator after it, so it can run into the next as "gantryblack;". A
        // substring search finds both, whereas splitting at the semicolons would not.
        if (temInclinacao(*c))
            resultado += QStringLiteral("gantry");
        const QString aparelho = aparelhoDoCabecalho(*c);
        for (const char* nome : {"Acteon", "CS 8100 3D", "Emotion"})
            if (aparelho.contains(QLatin1String(nome), Qt::CaseInsensitive))
                resultado += QStringLiteral("black;");
    }
    return resultado;
}

// A null name gives an empty pointer, which the first test catches together with an invalid
// header; both are logged. A syntax of kSintaxesInvalidas returns false without a log line.
bool podeLerDicomDireto(const char* arquivo)
{
    const Cabecalho c = arquivo ? cabecalho(QFile::decodeName(arquivo)) : Cabecalho();
    if (!c || !c->valido) {
        std::cerr << "Failed to read: " << (arquivo ? arquivo : "") << std::endl;
        return false;
    }
    return !sintaxeInvalida(*c);
}

// An empty text means that the header was accepted; otherwise the path comes with the header
// reader's own error.
QString motivoNaoDicom(const QString& arquivo)
{
    const Cabecalho c = cabecalho(arquivo);
    if (c->valido)
        return QString();
    return QStringLiteral("%1: %2").arg(arquivo, c->erro);
}

bool lerInclinacaoGantry(const QString& arquivo)
{
    const Cabecalho c = cabecalho(arquivo);
    return c->valido && temInclinacao(*c);
}

// Reads into a new image and hands it to the controller only on success, so a failed or cancelled
// reading does not replace the volume held there.
bool abrirDicomNoExame(const QString& caminho, bool inverter)
{
    auto lido = vtkSmartPointer<vtkImageData>::New();
    if (!abrirDicom(caminho, inverter, lido))
        return false;
    controle()->guardarVolumeLido(lido);
    return true;
}

// False means either a failure, explained in erroLeitura, or a cancelled question. The controller
// must exist, as it is used without a test. Its error text and its spacing flag are reset first
// because the helpers below only ever set them.
bool abrirDicom(const QString& caminho, bool inverter, vtkImageData* destino)
{
    CControleExame* c = controle();
    CParametros* p = CParametros::getInstancia();
    c->erroLeitura.clear();
    c->espacamentoPresumido = false;

    marcarEtapa("dicom-classificar");
    const QString classificacao = classificarPastaDicom(caminho, arquivoEscolhidoEm(caminho));
    marcarEtapa("dicom-classificada");
    // The tags can ask for both modes at once. seguro is tested first further down and returns, so
    // converter then has no effect.
    bool converter = classificacao.contains(QLatin1String("invalido")) || classificacao.contains(QLatin1String("gantry"));
    bool seguro = classificacao.contains(QLatin1String("black")) || classificacao.contains(QLatin1String("force"));

    // The user is asked when the path is the one recorded by the last opening, or when
    // abrirAvancado holds "S". That setting is emptied at once, so it counts for a single opening.
    if (p->lerValor(QStringLiteral("UltimoAberto")) == caminho || p->lerValor(QStringLiteral("abrirAvancado")) == QLatin1String("S")) {
        p->gravarValor(QStringLiteral("abrirAvancado"), QString(), false);
        c->setProgresso(100);
        if (c->dialogoProgresso)
            c->dialogoProgresso->hide();
        const QStringList botoes = {textoIdioma(QStringLiteral("Modo rapido"), QStringLiteral("Fast mode")),
                                    textoIdioma(QStringLiteral("Modo seguro"), QStringLiteral("Safe mode")),
                                    textoIdioma(QStringLiteral("Converter"), QStringLiteral("Convert")),
                                    textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel"))};
        const int escolha = Perguntador::atual()->escolha(
            QMessageBox::Question, janelaPrincipal(), QApplication::applicationDisplayName(),
            textoIdioma(QStringLiteral("Escolha como deseja abrir este DICOM"),
                        QStringLiteral("Choose how you would like to open this DICOM")),
            botoes, 0);
        if (c->dialogoProgresso)
            c->dialogoProgresso->show();
        switch (escolha) {
        case 0: seguro = false; converter = false; break;
        case 1: seguro = true; converter = false; break;
        case 2: seguro = false; converter = true; break;
        case 3: return false;
        default: break;   // closed: the classification decides
        }
    }
    // Recorded before the reading, so an attempt that fails counts too, and opening the same path
    // again brings up the question about the mode.
    p->gravarValor(QStringLiteral("UltimoAberto"), caminho, true);

    if (seguro) {
        if (!lerSerieDicomItk(destino, QFile::encodeName(caminho).constData()))
            return false;
        // The scanner's flip is two axis numbers: "1/2" mirrors y and then z, "1/0" mirrors y
        // alone, and "0/0" leaves the volume as read. A part that is missing or not a number reads
        // as 0.
        const QString flip = lerFlipAparelho(c->projeto ? QString::fromLatin1(c->projeto->aparelho) : QString());
        if (flip != QLatin1String("0/0")) {
            const QStringList partes = flip.split('/');
            const int a = partes.value(0).trimmed().toInt();
            const int b = partes.value(1).trimmed().toInt();
            espelharImagem(c, a, b, destino);
        }
        destino->SetOrigin(0, 0, 0);
        return true;
    }

    // Fast mode. Conversion happens in memory (the user's folder is never rewritten): the
    // reader decodes every compressed transfer syntax itself and, when converting,
    // resamples a sheared (gantry-tilted) stack onto a regular grid. Of several series the
    // reader takes the first, so no file needs moving either.
    auto leitor = vtkSmartPointer<CLeitorDicomRapido>::New();
    leitor->setConverter(converter);
    QString arquivoEscolhido;
    QStringList arquivos;
    if (QFileInfo(caminho).isDir()) {
        // The series to read (the user picks one when there are several); the folder's
        // other files are passed over with a log line.
        QString erro;
        const QString escolhido = arquivoEscolhidoEm(caminho);
        switch (arquivosDaSerieEscolhida(caminho, &arquivos, &erro, escolhido)) {
        case ResultadoSerie::Lida: break;
        case ResultadoSerie::Cancelada: return false;
        case ResultadoSerie::Falhou: falhar(erro); return false;
        }
        leitor->setArquivos(arquivos);
        leitor->setArquivoEscolhido(escolhido);
        arquivoEscolhido = escolhido;
    } else {
        leitor->SetFileName(caminho);
    }
    mostrarProgressoLeitura();
    // Attached before the Update inside executarLeitorDicom, since an observer added later would
    // miss the events of the reading.
    observarLeitor(leitor);
    marcarEtapa("dicom-serie-escolhida");
    if (!executarLeitorDicom(leitor, caminho, destino))
        return false;
    marcarEtapa("dicom-lido");
    c->setProgresso(100);
    // Taken now, because the reader is released just below.
    if (c->nomePacienteDicom)
        *c->nomePacienteDicom = leitor->GetPatientName();
    leitor = nullptr;   // the volume's buffer now belongs to destino alone
    // Mirroring both y and z amounts to half a turn about the x axis, so the anatomy is not turned
    // into its mirror image.
    if (inverter) {
        inverterEixo(destino, 1);
        inverterEixo(destino, 2);
    }

    int ext[6];
    destino->GetExtent(ext);
    // With an extent that starts at 0 this is a volume of one slice; two slices give ext[5] = 1
    // and skip the question. Answering No keeps the slice as read.
    if (ext[5] < 1) {
        const auto resposta = Perguntador::atual()->pergunta(
            QApplication::activeWindow(), QApplication::applicationDisplayName(),
            textoIdioma(QStringLiteral("Isto é um arquivo Dicom Single File?"),
                        QStringLiteral("Is this a DICOM Single File?"))
                + QStringLiteral("\r\n") + caminho,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // The record is emptied, so that opening this path again does not count as a repeat.
        if (resposta == QMessageBox::Cancel) {
            p->gravarValor(QStringLiteral("UltimoAberto"), QString(), true);
            return false;
        }
        // The file the user picked, or the one file of the series read, not the folder it
        // lies in (whose other files are other series, damaged ones too).
        if (resposta == QMessageBox::Yes) {
            QString arquivo = arquivoEscolhido;
            if (arquivo.isEmpty())
                arquivo = arquivos.size() == 1 ? arquivos.first() : caminho;
            // The file is read afresh and replaces the volume in destino, along with any mirroring
            // done for inverter above.
            return lerDicomArquivoUnico(destino, QFile::encodeName(arquivo).constData());
        }
    }
    return true;
}

// The reading behind the safe mode. It uses the same reader class as the fast mode, but does not
// turn conversion on and always mirrors y and z. A path to a file is read alone, without a choice
// of series, and its header is checked first so that the header's own error is the one reported.
bool lerSerieDicomItk(vtkImageData* destino, const char* pasta)
{
    // One series of the folder (the user picks one when there are several), or the file.
    const QString nomePasta = QFile::decodeName(pasta);
    QStringList arquivos;
    QString escolhido;
    if (QFileInfo(nomePasta).isFile()) {
        const Cabecalho c = cabecalho(nomePasta);
        if (!c->valido) {
            falhar(QStringLiteral("%1: %2").arg(nomePasta, c->erro));
            return false;
        }
        arquivos << nomePasta;
    } else {
        QString erro;
        escolhido = arquivoEscolhidoEm(nomePasta);
        switch (arquivosDaSerieEscolhida(nomePasta, &arquivos, &erro, escolhido)) {
        case ResultadoSerie::Lida: break;
        case ResultadoSerie::Cancelada: return false;
        case ResultadoSerie::Falhou: falhar(erro); return false;
        }
    }
    auto leitor = vtkSmartPointer<CLeitorDicomRapido>::New();
    leitor->setArquivos(arquivos);
    leitor->setArquivoEscolhido(escolhido);
    if (!executarLeitorDicom(leitor, nomePasta, destino))
        return false;
    // Rows as stored and slices from the lowest position up.
    inverterEixo(destino, 1);
    inverterEixo(destino, 2);
    return true;
}

// Whatever is not an existing file is handed to the reader as a folder, so a path that does not
// exist takes that way too and depends on the reader's refusal.
bool lerDicomArquivoUnico(vtkImageData* destino, const char* caminho)
{
    const QString nome = QFile::decodeName(caminho);
    auto leitor = vtkSmartPointer<CLeitorDicomRapido>::New();
    const bool arquivo = QFileInfo(nome).isFile();
    if (arquivo)
        leitor->SetFileName(nome);
    else
        leitor->SetDirectoryName(nome);
    if (!executarLeitorDicom(leitor, nome, destino))
        return false;
    // Placed like every volume the program opens, so that its panes show it as they show a
    // series: rows as the series reading lays them (the first stored row at the top of the
    // axial pane), a folder's slices from the lowest position up, a file's frames in their
    // order, at the origin along the axes. The panes, the measurements and the saved
    // positions all count from there: a slice left at its Image Position (often far from 0)
    // lay outside every pane, which then showed black, and rows as stored showed it upside
    // down.
    if (!arquivo)
        inverterEixo(destino, 2);
    destino->SetOrigin(0, 0, 0);
    // The identity matrix: the stored orientation is dropped, and the image's axes become the
    // world's.
    const double eixos[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    destino->SetDirectionMatrix(eixos);
    return true;
}

namespace {

// Narrows the range to the first component of each voxel, skipping values that are not finite or
// that lie in an interval of fora, ends included. n counts values, not voxels: with 3 components,
// indices 0, 3, 6 and so on are read. The caller passes lo as the largest double and hi as the
// lowest; when no voxel qualifies they stay crossed, with lo above hi.
template <typename T>
void faixaSem(const T* v, size_t n, int componentes, const std::vector<std::pair<double, double>>& fora, double& lo,
              double& hi)
{
    for (size_t i = 0; i < n; i += size_t(componentes)) {
        const double x = double(v[i]);
        bool excluido = !std::isfinite(x);
        for (const auto& f : fora)
            excluido = excluido || (x >= f.first && x <= f.second);
        if (excluido)
            continue;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
}

} // namespace

// Starts from VTK's own range of the first component and replaces it only when the image carries a
// field array of value pairs to leave out. False means that there are no scalars, and faixa is
// then not written.
bool faixaValoresImagem(vtkImageData* imagem, double faixa[2])
{
    vtkDataArray* escalares = imagem ? imagem->GetPointData()->GetScalars() : nullptr;
    if (!escalares || escalares->GetNumberOfTuples() <= 0)
        return false;
    escalares->GetRange(faixa, 0);
    vtkDataArray* anotadas = imagem->GetFieldData()
                                 ? imagem->GetFieldData()->GetArray(CLeitorDicomRapido::kValoresForaDaImagem)
                                 : nullptr;
    if (!anotadas || anotadas->GetNumberOfComponents() != 2)
        return true;
    std::vector<std::pair<double, double>> fora;
    for (vtkIdType i = 0; i < anotadas->GetNumberOfTuples(); ++i) {
        const double* f = anotadas->GetTuple2(i);
        // Widened by half a unit at both ends, so that a whole value equal to a limit is caught in
        // spite of rounding: the pair -2000, -2000 leaves out -2000.5 to -1999.5 and keeps -1999.
        fora.emplace_back(f[0] - 0.5, f[1] + 0.5);
    }
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    const size_t n = size_t(escalares->GetNumberOfTuples()) * size_t(escalares->GetNumberOfComponents());
    switch (escalares->GetDataType()) {
        vtkTemplateMacro(faixaSem(static_cast<const VTK_TT*>(escalares->GetVoidPointer(0)), n,
                                  escalares->GetNumberOfComponents(), fora, lo, hi));
    }
    // When every voxel was left out, lo is still above hi and the full range from GetRange stays.
    if (lo <= hi) {
        faixa[0] = lo;
        faixa[1] = hi;
    }
    return true;
}

// eixo1 is mirrored even when it is 0, the x axis, while an eixo2 of 0 means no second axis; x can
// therefore only be given first. inverterEixo ignores numbers outside 0 to 2.
void espelharImagem(CControleExame*, int eixo1, int eixo2, vtkImageData* imagem)
{
    if (!imagem || !imagem->GetScalarPointer())
        return;
    // Voxels shared with another image (the unprocessed copy) are copied before they change.
    vtkDataArray* escalares = imagem->GetPointData()->GetScalars();
    if (escalares && escalares->GetReferenceCount() > 1) {
        // NewInstance gives an array of the same type that the caller owns; Take adopts that
        // reference, so the array is freed with its last user.
        auto proprio = vtkSmartPointer<vtkDataArray>::Take(escalares->NewInstance());
        proprio->DeepCopy(escalares);
        imagem->GetPointData()->SetScalars(proprio);
    }
    inverterEixo(imagem, eixo1);
    if (eixo2 != 0)
        inverterEixo(imagem, eixo2);
}

// Returns the reason why a study cannot be opened. An empty text means only that none was found
// here: several kinds of file, and folders with several series, return early without a check of
// their content. The extension is tested before tipo, so a ".nrrd" path is checked as NRRD even
// when tipo is 1 or 2.
QString problemaEstudoAntesDeAbrir(const QString& caminho, int tipo, const QString& escolhido)
{
    const QFileInfo info(caminho);
    if (!info.exists())
        return QStringLiteral("%1: not found").arg(caminho);
    if (!info.isDir()) {
        const QString problema = problemaArquivoLeitura(caminho);
        if (!problema.isEmpty())
            return QStringLiteral("%1 %2").arg(caminho, problema);
    }
    const QString minusculo = caminho.toLower();
    const auto termina = [&](const char* e) { return minusculo.endsWith(QLatin1String(e)); };
    // Models, pictures and project files are what their extension says; the readers judge them.
    for (const char* e : {".stl", ".obj", ".ply", ".wrl", ".jpg", ".png", ".cef", ".plan", ".raw", ".vol", ".tzip", ".zip"})
        if (termina(e))
            return QString();
    QString problema;
    if (termina(".dvux") || termina(".dfx")) {
        // The content decides between the two checks, not the extension, so a ".dvux" or ".dfx"
        // file can hold either form.
        problema = podeLerMetaImage(QFile::encodeName(caminho).constData()) ? verificarMetaImage(caminho)
                                                                             : verificarXmlImagem(caminho);
        return problema.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(caminho, problema);
    }
    if (termina(".nrrd")) {
        problema = verificarNrrd(caminho);
        return problema.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(caminho, problema);
    }
    if (tipo == 1 || tipo == 2) {
        const bool tiff = tipo == 1;
        // For a single picture the whole folder around it is checked, because the pictures of a
        // folder form the volume together.
        const QString pasta = info.isDir() ? caminho : info.absolutePath();
        const QStringList nomes = listarArquivos(pasta, tiff ? QStringLiteral("*.tif") : QStringLiteral("*.bmp"));
        if (nomes.isEmpty())
            return QStringLiteral("%1: no %2 file").arg(pasta, tiff ? QStringLiteral("TIFF") : QStringLiteral("BMP"));
        problema = verificarSerieImagens(pasta, nomes, tiff);
        return problema.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(pasta, problema);
    }
    // DICOM: the series that would be read, through the reader's own header checks.
    QStringList arquivos;
    QString alvoEscolhido;
    if (info.isDir()) {
        // The same test as in arquivoEscolhidoEm, but on the parameter, so it does not depend on
        // what the controller holds at the moment.
        const QString escolhidoAqui = !escolhido.isEmpty()
                                              && QFileInfo(escolhido).absolutePath() == info.absoluteFilePath()
                                          ? QFileInfo(escolhido).absoluteFilePath()
                                          : QString();
        if (escolhidoAqui.isEmpty()) {
            std::vector<CSerieDicom> series;
            seriesDaPasta(caminho, series, nullptr, nullptr);
            // With several series and no picked file the user would have to choose one; the check
            // ends here without a verdict and leaves that question to the opening.
            if (series.size() > 1)
                return QString();
        }
        switch (arquivosDaSerieEscolhida(caminho, &arquivos, &problema, escolhidoAqui)) {
        case ResultadoSerie::Lida: break;
        case ResultadoSerie::Cancelada: return QString();
        case ResultadoSerie::Falhou: return problema;
        }
        alvoEscolhido = escolhidoAqui;
    } else {
        arquivos << caminho;
    }
    auto leitor = vtkSmartPointer<CLeitorDicomRapido>::New();
    leitor->setArquivos(arquivos);
    leitor->setArquivoEscolhido(alvoEscolhido);
    // The headers are judged in the converting mode, whichever mode the opening will choose later.
    leitor->setConverter(true);
    try {
        // Only the information pass of the VTK pipeline is requested, so no volume is produced;
        // what the reader finds wrong comes back through erro().
        leitor->UpdateInformation();
    } catch (...) {
        return QStringLiteral("%1: the DICOM data cannot be read").arg(caminho);
    }
    return leitor->erro();
}
