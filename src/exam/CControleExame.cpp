#include "CControleExame.h"

#include "ArquivosVolume.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "GravacaoVolume.h"
#include "LeituraDicom.h"
#include "ListarArquivos.h"
#include "Perguntador.h"

#include <vtkBMPReader.h>
#include <vtkCommand.h>
#include <vtkImageAlgorithm.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkStringArray.h>
#include <vtkTIFFReader.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>

#include <iostream>

CControleExame::CControleExame(CBuildPST* dados)
    : dadosProjeto(dados)
{
    mudancaInformacao = vtkSmartPointer<vtkImageChangeInformation>::New();
    projetoProprio = std::make_unique<CProjeto>();
    projeto = projetoProprio.get();
    nomePacienteProprio = std::make_unique<QString>();
    nomePacienteDicom = nomePacienteProprio.get();
    for (auto& nivel : niveisMultiVolume)
        nivel = nullptr;
    nivelMultiVolume = 0;
}

CControleExame::~CControleExame()
{
    CParametros* p = CParametros::getInstancia();
    if (p->controleExame == this)
        p->controleExame = nullptr;
}

void CControleExame::setObservadorProgresso(vtkCommand* observador)
{
    observadorProgresso = observador;
}

void CControleExame::setProgresso(double valor)
{
    if (dialogoProgresso)
        dialogoProgresso->setValue(int(valor));
}

vtkImageData* CControleExame::getImagemAtual()
{
    if (filtroAtual)
        return filtroAtual->GetOutput();
    return vtkImageData::SafeDownCast(mudancaInformacao->GetOutput());
}

vtkImageData* CControleExame::getImagemVolume()
{
    return mapperVolume2 ? vtkImageData::SafeDownCast(mapperVolume2->GetInput()) : nullptr;
}

void CControleExame::guardarVolumeLido(vtkImageData* lido)
{
    if (!imagem)
        imagem = vtkSmartPointer<vtkImageData>::New();
    if (!imagemOriginal)
        imagemOriginal = vtkSmartPointer<vtkImageData>::New();
    imagem->ShallowCopy(lido);
    imagemOriginal->DeepCopy(lido);
    mudancaInformacao->SetInputData(imagem);
}

bool CControleExame::abrirExame(const char* caminhoBruto, int nivelReducao)
{
    erroLeitura.clear();
    const QString caminho = QFile::decodeName(caminhoBruto ? caminhoBruto : "");
    const QFileInfo info(caminho);
    const bool pasta = info.isDir();
    if (pasta) {
        pastaExame = caminho;
        pastaProjeto = QStringLiteral("%0_%1").arg(caminho, QStringLiteral("imagens"));
    } else {
        pastaExame = info.absolutePath();
        pastaProjeto = pastaExame;
    }
    arquivoUnico = !pasta;
    const bool arquivoVolume = caminho.endsWith(QLatin1String(".dvux"))
        || caminho.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive);
    if (arquivoVolume)
        arquivoUnico = false;

    if (modoAbertura == 0) {
        if (arquivoVolume && QFileInfo(caminho + QStringLiteral(".def")).isFile())
            lerArquivoDef(caminho);
        if (!lerVolume(caminho, nivelReducao)) {
            falharAbertura();
            return false;
        }
    }
    return true;
}

bool CControleExame::lerVolume(const QString& caminho, int nivelReducao)
{
    imagem = vtkSmartPointer<vtkImageData>::New();
    imagemOriginal = vtkSmartPointer<vtkImageData>::New();

    if (!QFileInfo::exists(caminho)) {
        erroLeitura = QStringLiteral("%1: no such file or folder").arg(caminho);
        return false;
    }
    if (abrirVolumePorExtensao(caminho)) {
        arquivoUnico = false;
    } else if (!erroLeitura.isEmpty()) {
        return false;   // a volume file of a known kind that is broken
    } else if (tipoExame == 1 || tipoExame == 2) {
        if (!lerSerieImagens())
            return false;
    } else {
        // The orientation test that may turn the image over needs the study's DICOM
        // element list from the project data store; without one the image stays as read.
        const bool inverter = false;
        if (!abrirDicomNoExame(caminho, inverter))
            return false;
    }

    if (nivelReducao > 0) {
        auto reduzida = vtkSmartPointer<vtkImageData>::New();
        reamostrarPorQualidade(imagem, reduzida, nivelReducao);
        if (reduzida->GetNumberOfPoints() > 0) {
            imagem = reduzida;
            mudancaInformacao->SetInputData(imagem);
        }
    }
    return true;
}

bool CControleExame::lerSerieImagens()
{
    const bool tiff = tipoExame == 1;
    const QStringList nomes = listarArquivos(pastaExame, tiff ? QStringLiteral("*.tif") : QStringLiteral("*.bmp"));
    if (nomes.isEmpty()) {
        erroLeitura = QStringLiteral("%1: no %2 images found").arg(pastaExame, tiff ? QStringLiteral("TIFF")
                                                                                  : QStringLiteral("BMP"));
        return false;
    }
    vtkSmartPointer<vtkImageReader2> leitor;
    if (tiff)
        leitor = vtkSmartPointer<vtkTIFFReader>::New();
    else
        leitor = vtkSmartPointer<vtkBMPReader>::New();
    observarLeitor(leitor);
    const QString primeiro = pastaExame + '/' + nomes.first();
    leitor->SetFileName(QFile::encodeName(primeiro).constData());
    if (!executarLeitor(leitor, primeiro))
        return false;
    if (!tiff || nomes.size() >= 3) {
        int ext[6];
        leitor->GetOutput()->GetExtent(ext);
        auto lista = vtkSmartPointer<vtkStringArray>::New();
        for (const QString& nome : nomes)
            lista->InsertNextValue(QFile::encodeName(pastaExame + '/' + nome).constData());
        leitor->SetFileNames(lista);
        leitor->SetDataExtent(ext[0], ext[1], ext[2], ext[3], 0, nomes.size() - 1);
        if (!executarLeitor(leitor, pastaExame))
            return false;
    }
    guardarVolumeLido(leitor->GetOutput());
    return true;
}

void CControleExame::lerArquivoDef(const QString& caminho)
{
    QFile arquivo(caminho + QStringLiteral(".def"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    const QJsonObject def = QJsonDocument::fromJson(arquivo.readAll()).object();
    const double soma = def.value(QStringLiteral("ax")).toDouble() + def.value(QStringLiteral("ay")).toDouble()
        + def.value(QStringLiteral("az")).toDouble();
    const bool original = def.value(QStringLiteral("original")).toBool();
    const double angulos = projeto ? projeto->angx + projeto->angy + projeto->angz : 0.0;
    if (angulos != 0.0 && soma != 0.0 && !original)
        volumeJaAngulado = true;
}

void CControleExame::falharAbertura()
{
    imagem = nullptr;
    imagemOriginal = nullptr;
    mudancaInformacao->SetInputData(nullptr);
    limites[5] = 0;
    CParametros* p = CParametros::getInstancia();
    if (p->controleExame == this)
        p->controleExame = nullptr;
    if (!erroLeitura.isEmpty()) {
        std::cerr << erroLeitura.toLocal8Bit().constData() << std::endl;
        Perguntador::atual()->aviso(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                    textoIdioma(QStringLiteral("Não foi possível abrir o exame:\n"),
                                                QStringLiteral("The study could not be opened:\n"))
                                        + erroLeitura);
    }
}

bool CControleExame::salvarVolume(const char* nome, int nivel, bool original, bool cortar, int escolhaVolume)
{
    if (escolhaVolume == 2)
        return substituirArquivoVolume(nome, getImagemVolume(), nivel);
    if (!original && !filtroAtual && mudancaInformacao->GetInput())
        mudancaInformacao->Update();
    vtkImageData* fonte = original ? imagemOriginal.Get() : getImagemAtual();
    if (!fonte || fonte->GetNumberOfPoints() <= 0)
        return false;
    auto copia = vtkSmartPointer<vtkImageData>::New();
    copia->DeepCopy(fonte);
    // Cutting to the crop box needs the slice-view set, which owns the box; until a study
    // has one, the whole volume is written.
    (void)cortar;
    return substituirArquivoVolume(nome, copia, nivel);
}
