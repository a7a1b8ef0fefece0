/*
 * Writes volumes so that a file counts as written only after a check of what reached the disk.
 * salvarArquivoVolume resamples when the level asks for it, picks the XML or MetaImage writer by
 * name and compares a finished MetaImage with the length and dimensions its own header states.
 * substituirArquivoVolume runs that on a temporary file beside the target and renames it over the
 * target on success; on failure it leaves the reason in a per-thread text for ultimaFalhaVolume.
 * The .def side file is written on its own, again through a temporary file and a commit.
 */
#include "GravacaoVolume.h"
#include "ArquivoMantido.h"

#include "VerificacaoVolume.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "SaidaErrosVtk.h"

#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkMetaImageWriter.h>
#include <vtkXMLImageDataWriter.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include "ArquivoGravacao.h"
#include "DestinoGravacao.h"
#include "GravacaoEstudo.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

bool nomeXml(const QString& nome)
{
    return nome.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive)
        || nome.endsWith(QLatin1String(".dfx.mha"), Qt::CaseInsensitive);
}

} // namespace

// Walks the text header line by line; after the ElementDataFile line the read position is where
// the data start, so that position plus the data size is the expected length. This relies on
// ElementDataFile being the last header line, as the MetaImage format requires.
qint64 tamanhoEsperadoMetaImage(const QString& arquivo, int dimensoes[3])
{
    QFile f(arquivo);
    if (!abrirLeituraRegular(f))
        return -1;
    qint64 compactado = -1;
    bool compressao = false;
    int elemento = 0, canais = 1;
    qint64 dims[3] = {1, 1, 1};
    // At most 100 lines of limited length are read, so a large file that is no MetaImage is given
    // up early.
    for (int linhas = 0; linhas < 100 && !f.atEnd(); ++linhas) {
        const QByteArray linha = f.readLine(4096).trimmed();
        const int igual = linha.indexOf('=');
        if (igual < 0)
            return -1;
        const QByteArray chave = linha.left(igual).trimmed();
        const QByteArray valor = linha.mid(igual + 1).trimmed();
        if (chave == "CompressedData") {
            compressao = valor == "True";
        } else if (chave == "CompressedDataSize") {
            compactado = valor.toLongLong();
        } else if (chave == "ElementType") {
            elemento = bytesTipoMet(valor);
        } else if (chave == "ElementNumberOfChannels") {
            canais = valor.toInt();
        } else if (chave == "DimSize") {
            const QList<QByteArray> partes = valor.simplified().split(' ');
            // A header with only two sizes, such as 512 512, leaves the third axis at 1, and the
            // product below still holds.
            for (int i = 0; i < 3; ++i)
                dims[i] = i < partes.size() ? partes[i].toLongLong() : 1;
        } else if (chave == "ElementDataFile") {
            if (valor != "LOCAL")
                return -1;
            for (int i = 0; i < 3; ++i)
                dimensoes[i] = int(dims[i]);
            // Uncompressed, 100 x 100 x 50 voxels of 2 bytes in one channel are 1000000 bytes. A
            // header without ElementType leaves elemento at 0, and one without CompressedDataSize
            // leaves compactado at -1; either way the result is -1.
            const qint64 dados = compressao ? compactado : dims[0] * dims[1] * dims[2] * elemento * canais;
            return dados > 0 ? f.pos() + dados : -1;
        }
    }
    return -1;
}

double ampliacaoPorNivel(int nivel)
{
    if (nivel < 1 || nivel > 8)
        return 1.0;
    // Level 1 gives 70 / 100 = 0.7 and level 7 gives 0.1; level 8 would give 0, so it shares the
    // 0.1.
    return nivel == 8 ? 0.1 : (8 - nivel) * 10 / 100.0;
}

void reamostrarPorQualidade(vtkImageData* origem, vtkImageData* destino, int nivel)
{
    if (!origem || !destino || nivel < 1 || nivel > 8)
        return;
    const double fator = ampliacaoPorNivel(nivel);
    auto reamostragem = vtkSmartPointer<vtkImageResample>::New();
    reamostragem->SetInputData(origem);
    for (int eixo = 0; eixo < 3; ++eixo)
        reamostragem->SetAxisMagnificationFactor(eixo, fator);
    reamostragem->Update();
    // Copied only once the resampling is finished, which is what lets origem and destino be the
    // same image.
    destino->DeepCopy(reamostragem->GetOutput());
}

bool salvarArquivoVolume(const char* nome, vtkImageData* imagem, int nivel)
{
    if (!nome || !imagem)
        return false;
    // The caller's image is written directly unless a level applies; the resampled volume is a
    // separate image, so imagem keeps its resolution.
    vtkSmartPointer<vtkImageData> dados = imagem;
    if (nivel >= 1 && nivel <= 8) {
        dados = vtkSmartPointer<vtkImageData>::New();
        reamostrarPorQualidade(imagem, dados, nivel);
    }
    const QString arquivo = QFile::decodeName(nome);
    // VTK's writers follow a link to its end: a link to a device, FIFO, folder or missing
    // target is not written through.
    if (!problemaDestinoGravacao(arquivo).isEmpty())
        return false;
    if (nomeXml(arquivo)) {
        auto escritor = vtkSmartPointer<vtkXMLImageDataWriter>::New();
        escritor->SetFileName(nome);
        CControleExame* c = CParametros::getInstancia()->controleExame;
        if (c && c->observadorProgresso) {
            escritor->AddObserver(vtkCommand::ProgressEvent, c->observadorProgresso);
            escritor->AddObserver(vtkCommand::StartEvent, c->observadorProgresso);
            escritor->AddObserver(vtkCommand::EndEvent, c->observadorProgresso);
        }
        escritor->SetInputData(dados);
        SaidaErrosVtk erros(escritor);
        const int ok = escritor->Write();
        // No expected length is worked out for the XML form; the result rests on Write's return
        // value, the captured errors and a file that is not empty.
        return ok == 1 && !erros.houveErro() && QFileInfo(arquivo).size() > 0;
    }
    auto escritor = vtkSmartPointer<vtkMetaImageWriter>::New();
    escritor->SetFileName(nome);
    escritor->SetInputData(dados);
    escritor->SetCompression(true);
    SaidaErrosVtk erros(escritor);
    escritor->Write();
    int dims[3], esperadas[3];
    dados->GetDimensions(esperadas);
    // The header is read back from the disk. dims is filled only when the header was understood,
    // so tamanho > 0 has to be tested before dims is compared.
    const qint64 tamanho = tamanhoEsperadoMetaImage(arquivo, dims);
    return !erros.houveErro() && tamanho > 0 && QFileInfo(arquivo).size() == tamanho && dims[0] == esperadas[0]
        && dims[1] == esperadas[1] && dims[2] == esperadas[2];
}

namespace {
// Why this thread's last substituirArquivoVolume failed.
thread_local QString gFalhaVolume;

// Returns false, so that a caller records the reason and fails in one statement.
bool falhaVolume(const QString& texto)
{
    gFalhaVolume = texto;
    std::cerr << "Volume not written: " << qPrintable(texto) << std::endl;
    return false;
}
} // namespace

QString ultimaFalhaVolume() { return gFalhaVolume; }

bool substituirArquivoVolume(const char* nome, vtkImageData* imagem, int nivel)
{
    // Cleared first, so that the reason of an earlier call on this thread does not linger. A null
    // name returns false with the text still empty.
    gFalhaVolume.clear();
    if (!nome)
        return false;
    const QByteArray alvo(nome);
    const QString destino = QFile::decodeName(alvo);
    // A new file of its own beside the target: VTK's writers open whatever a name leads to,
    // so a link left at a fixed name would be written through. Its last extensions pick the
    // target's format (".dfx.mha" the XML form, ".mha" the MetaImage).
    QString erro;
    const QByteArray temporario = QFile::encodeName(ArquivoGravacao::criarTemporario(
        destino, &erro, nomeXml(destino) ? QStringLiteral(".dfx.mha") : QStringLiteral(".mha")));
    if (temporario.isEmpty())
        return falhaVolume(erro);
    if (!salvarArquivoVolume(temporario.constData(), imagem, nivel)) {
        ArquivoGravacao::descartarTemporario(QFile::decodeName(temporario));
        // VTK's writers do not say why: a trial write beside the file names what the system
        // says (a full disk, a file-size limit, a read-only medium).
        const QString causa = GravacaoEstudo::causaFalha(QFileInfo(destino).path());
        return falhaVolume(causa.isEmpty() ? QStringLiteral("%1: the volume writer failed").arg(destino)
                                           : QStringLiteral("%1: %2").arg(destino, causa));
    }
    // The data on the disk, then one rename: there is never a moment without a file. A link
    // standing there is replaced itself, never what it leads to.
    if (!ArquivoGravacao::confirmarTemporario(QFile::decodeName(temporario), destino, &erro))
        return falhaVolume(erro);
    return true;
}

QByteArray textoArquivoDef(double ax, double ay, double az, int compactacao, bool original, bool cortar)
{
    QJsonObject def;
    def.insert(QStringLiteral("ax"), ax);
    def.insert(QStringLiteral("ay"), ay);
    def.insert(QStringLiteral("az"), az);
    def.insert(QStringLiteral("Compactacao"), compactacao);
    def.insert(QStringLiteral("original"), original);
    def.insert(QStringLiteral("cortar"), cortar);
    return QJsonDocument(def).toJson(QJsonDocument::Indented);
}

// The suffix is appended to the full name: "a.dvux" gets "a.dvux.def". A short write returns
// before the commit, so true means that all bytes were written and the commit succeeded.
bool gravarArquivoDef(const QString& volume, double ax, double ay, double az, int compactacao, bool original,
                      bool cortar)
{
    ArquivoGravacao arquivo(volume + QStringLiteral(".def"));
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    const QByteArray texto = textoArquivoDef(ax, ay, az, compactacao, original, cortar);
    return arquivo.write(texto) == texto.size() && arquivo.commit();
}
