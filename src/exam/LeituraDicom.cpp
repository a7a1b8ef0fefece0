#include "LeituraDicom.h"

#include "ArquivosVolume.h"
#include "CControleExame.h"
#include "CLeitorDicomRapido.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "ListarArquivos.h"
#include "Perguntador.h"
#include "PonteItkVtk.h"

#include <gdcmReader.h>
#include <gdcmScanner.h>
#include <gdcmTag.h>

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageSeriesReader.h>

#include <vtkImageData.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <set>

namespace {

CControleExame* controle()
{
    return CParametros::getInstancia()->controleExame;
}

void falhar(const QString& mensagem)
{
    if (CControleExame* c = controle())
        c->erroLeitura = mensagem;
}

const char* const kSintaxesInvalidas[] = {"1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.4.57",
                                          "1.2.840.10008.1.2.4.90"};

QString texto(const gdcm::DataSet& ds, uint16_t grupo, uint16_t elemento)
{
    const gdcm::Tag tag(grupo, elemento);
    if (!ds.FindDataElement(tag))
        return QString();
    const gdcm::ByteValue* bv = ds.GetDataElement(tag).GetByteValue();
    if (!bv)
        return QString();
    QByteArray bruto(bv->GetPointer(), int(bv->GetLength()));
    while (bruto.endsWith('\0'))
        bruto.chop(1);
    return QString::fromLatin1(bruto).trimmed();
}

bool lerCabecalho(const QString& arquivo, gdcm::Reader& leitor)
{
    return CLeitorDicomRapido::lerCabecalho(arquivo, leitor);
}

bool sintaxeInvalida(const gdcm::Reader& leitor)
{
    const char* uid = gdcm::TransferSyntax::GetTSString(leitor.GetFile().GetHeader().GetDataSetTransferSyntax());
    if (!uid)
        return false;
    for (const char* invalida : kSintaxesInvalidas)
        if (std::strcmp(uid, invalida) == 0)
            return true;
    return false;
}

bool temInclinacao(const gdcm::Reader& leitor)
{
    return !texto(leitor.GetFile().GetDataSet(), 0x0018, 0x1120).isEmpty();
}

QString aparelhoDoCabecalho(const gdcm::Reader& leitor)
{
    const gdcm::DataSet& ds = leitor.GetFile().GetDataSet();
    const QString modelo = texto(ds, 0x0008, 0x1090);
    return modelo.isEmpty() ? texto(ds, 0x0008, 0x0070) : modelo;
}

// The DICOM files of a folder as the classification lists them.
QStringList arquivosDicomDaPasta(const QString& pasta)
{
    for (const char* padrao : {"*.dcm", "*", "*.*"}) {
        const QStringList nomes = listarArquivos(pasta, QLatin1String(padrao));
        if (!nomes.isEmpty())
            return nomes;
    }
    return QStringList();
}

int contarSeries(const QString& pasta, const QStringList& nomes)
{
    gdcm::Directory::FilenamesType arquivos;
    for (const QString& nome : nomes)
        if (CLeitorDicomRapido::metaInformacaoCompleta(pasta + '/' + nome))
            arquivos.push_back(QFile::encodeName(pasta + '/' + nome).toStdString());
    gdcm::Scanner scanner;
    const gdcm::Tag serie(0x0020, 0x000e);
    scanner.AddTag(serie);
    if (!scanner.Scan(arquivos))
        return 0;
    return int(scanner.GetValues(serie).size());
}

QWidget* janelaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VUXQuilm"))
            return w;
    return nullptr;
}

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

bool volumeVazio(vtkImageData* imagem)
{
    return !imagem || imagem->GetNumberOfPoints() <= 0 || !imagem->GetScalarPointer();
}

} // namespace

QString textoAparelhoDicom(const QString& arquivo)
{
    gdcm::Reader leitor;
    return lerCabecalho(arquivo, leitor) ? aparelhoDoCabecalho(leitor) : QString();
}

void identificarAparelho()
{
    CControleExame* c = controle();
    if (!c || !c->projeto)
        return;
    const QString pasta = c->pastaExame;
    const QStringList nomes = arquivosDicomDaPasta(pasta);
    if (nomes.isEmpty())
        return;
    gdcm::Reader leitor;
    if (!lerCabecalho(pasta + '/' + nomes.first(), leitor))
        return;
    // The identifier names "Filtros/<scanner>.ini" and preset folders: one safe component.
    c->projeto->aparelho = nomeArquivoSeguro(aparelhoDoCabecalho(leitor).left(5).toLower()).toLatin1();
}

QString classificarPastaDicom(const QString& pasta)
{
    QString resultado;
    if (!listarArquivos(pasta, QStringLiteral("*.force")).isEmpty())
        resultado += QStringLiteral("force;");
    const QStringList nomes = arquivosDicomDaPasta(pasta);
    if (nomes.isEmpty())
        return resultado;
    if (contarSeries(pasta, nomes) > 1)
        resultado += QStringLiteral("series;");
    gdcm::Reader leitor;
    if (lerCabecalho(pasta + '/' + nomes.first(), leitor)) {
        if (sintaxeInvalida(leitor))
            resultado += QStringLiteral("invalido;");
        if (temInclinacao(leitor))
            resultado += QStringLiteral("gantry");
        const QString aparelho = aparelhoDoCabecalho(leitor);
        for (const char* nome : {"Acteon", "CS 8100 3D", "Emotion"})
            if (aparelho.contains(QLatin1String(nome), Qt::CaseInsensitive))
                resultado += QStringLiteral("black;");
    }
    return resultado;
}

bool podeLerDicomDireto(const char* arquivo)
{
    gdcm::Reader leitor;
    if (!arquivo || !lerCabecalho(QFile::decodeName(arquivo), leitor)) {
        std::cerr << "Failed to read: " << (arquivo ? arquivo : "") << std::endl;
        return false;
    }
    return !sintaxeInvalida(leitor);
}

bool lerInclinacaoGantry(const QString& arquivo)
{
    gdcm::Reader leitor;
    return lerCabecalho(arquivo, leitor) && temInclinacao(leitor);
}

bool abrirDicomNoExame(const QString& caminho, bool inverter)
{
    auto lido = vtkSmartPointer<vtkImageData>::New();
    if (!abrirDicom(caminho, inverter, lido))
        return false;
    controle()->guardarVolumeLido(lido);
    return true;
}

bool abrirDicom(const QString& caminho, bool inverter, vtkImageData* destino)
{
    CControleExame* c = controle();
    CParametros* p = CParametros::getInstancia();
    c->erroLeitura.clear();

    const QString classificacao = classificarPastaDicom(caminho);
    bool converter = classificacao.contains(QLatin1String("invalido")) || classificacao.contains(QLatin1String("gantry"));
    bool seguro = classificacao.contains(QLatin1String("black")) || classificacao.contains(QLatin1String("force"));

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
    p->gravarValor(QStringLiteral("UltimoAberto"), caminho, true);

    if (seguro) {
        if (!lerSerieDicomItk(destino, QFile::encodeName(caminho).constData()))
            return false;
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

    // Fast mode. Conversion and series separation need no file changes here: the fast
    // reader decodes compressed pixel data itself and reads the first series only.
    (void)converter;
    auto leitor = vtkSmartPointer<CLeitorDicomRapido>::New();
    mostrarProgressoLeitura();
    observarLeitor(leitor);
    if (QFileInfo(caminho).isDir())
        leitor->SetDirectoryName(caminho);
    else
        leitor->SetFileName(caminho);
    leitor->Update();
    c->setProgresso(100);
    if (!leitor->erro().isEmpty() || volumeVazio(leitor->GetOutput())) {
        falhar(leitor->erro().isEmpty() ? QStringLiteral("%1: no DICOM volume could be read").arg(caminho)
                                        : leitor->erro());
        return false;
    }
    if (c->nomePacienteDicom)
        *c->nomePacienteDicom = leitor->GetPatientName();
    destino->ShallowCopy(leitor->GetOutput());
    leitor = nullptr;   // the volume's buffer now belongs to destino alone
    if (inverter) {
        inverterEixo(destino, 1);
        inverterEixo(destino, 2);
    }

    int ext[6];
    destino->GetExtent(ext);
    if (ext[5] < 1) {
        const auto resposta = Perguntador::atual()->pergunta(
            QApplication::activeWindow(), QApplication::applicationDisplayName(),
            textoIdioma(QStringLiteral("Isto é um arquivo Dicom Single File?"),
                        QStringLiteral("Is this a DICOM Single File?"))
                + QStringLiteral("\r\n") + caminho,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (resposta == QMessageBox::Cancel) {
            p->gravarValor(QStringLiteral("UltimoAberto"), QString(), true);
            return false;
        }
        if (resposta == QMessageBox::Yes)
            return lerDicomArquivoUnico(destino, QFile::encodeName(caminho).constData());
    }
    return true;
}

bool lerSerieDicomItk(vtkImageData* destino, const char* pasta)
{
    using Leitor = itk::ImageSeriesReader<ImagemItkFloat3d>;
    const QString nomePasta = QFile::decodeName(pasta);
    for (const QString& nome : listarArquivos(nomePasta, QStringLiteral("*"))) {
        if (!CLeitorDicomRapido::metaInformacaoCompleta(nomePasta + '/' + nome)) {
            falhar(QStringLiteral("%1/%2: the file is truncated").arg(nomePasta, nome));
            return false;
        }
    }
    try {
        auto io = itk::GDCMImageIO::New();
        auto nomes = itk::GDCMSeriesFileNames::New();
        nomes->SetUseSeriesDetails(true);
        nomes->AddSeriesRestriction("0008|0021");
        nomes->SetDirectory(pasta);
        const std::vector<std::string>& uids = nomes->GetSeriesUIDs();
        if (uids.empty()) {
            falhar(QStringLiteral("%1: no DICOM series found").arg(QFile::decodeName(pasta)));
            return false;
        }
        std::string escolhida = uids.front();
        if (uids.size() >= 2) {
            CControleExame* c = controle();
            if (c && c->dialogoProgresso)
                c->dialogoProgresso->close();
            QStringList itens;
            for (const std::string& uid : uids)
                itens << QString::fromStdString(uid);
            bool ok = false;
            const QString item = Perguntador::atual()->item(janelaPrincipal(), QStringLiteral("Dicom Series"),
                                                            QString(), itens, 0, false, &ok);
            if (ok && itens.contains(item))
                escolhida = item.toStdString();
        }
        auto leitor = Leitor::New();
        leitor->SetImageIO(io);
        leitor->SetFileNames(nomes->GetFileNames(escolhida));
        leitor->Update();
        itkParaVtk(destino, VTK_FLOAT, leitor->GetOutput());
    } catch (const std::exception& e) {
        falhar(QStringLiteral("%1: the DICOM series cannot be read (%2)")
                   .arg(QFile::decodeName(pasta), QString::fromLocal8Bit(e.what()).trimmed()));
        return false;
    }
    if (volumeVazio(destino)) {
        falhar(QStringLiteral("%1: no DICOM volume could be read").arg(QFile::decodeName(pasta)));
        return false;
    }
    return true;
}

bool lerDicomArquivoUnico(vtkImageData* destino, const char* caminho)
{
    const QString nome = QFile::decodeName(caminho);
    try {
        auto io = itk::GDCMImageIO::New();
        if (QFileInfo(nome).isFile()) {
            auto leitor = itk::ImageFileReader<ImagemItkFloat3d>::New();
            leitor->SetImageIO(io);
            leitor->SetFileName(caminho);
            leitor->Update();
            itkParaVtk(destino, VTK_FLOAT, leitor->GetOutput());
        } else {
            auto nomes = itk::GDCMSeriesFileNames::New();
            nomes->SetInputDirectory(caminho);
            auto leitor = itk::ImageSeriesReader<ImagemItkFloat3d>::New();
            leitor->SetImageIO(io);
            leitor->SetFileNames(nomes->GetInputFileNames());
            leitor->Update();
            itkParaVtk(destino, VTK_FLOAT, leitor->GetOutput());
        }
    } catch (const std::exception& e) {
        std::cerr << "Exception thrown while reading the image" << std::endl << e.what() << std::endl;
        falhar(QStringLiteral("%1: the DICOM file cannot be read (%2)").arg(nome, QString::fromLocal8Bit(e.what()).trimmed()));
        return false;
    }
    if (volumeVazio(destino)) {
        falhar(QStringLiteral("%1: no DICOM volume could be read").arg(nome));
        return false;
    }
    return true;
}

void espelharImagem(CControleExame*, int eixo1, int eixo2, vtkImageData* imagem)
{
    if (!imagem || !imagem->GetScalarPointer())
        return;
    inverterEixo(imagem, eixo1);
    if (eixo2 != 0)
        inverterEixo(imagem, eixo2);
}
