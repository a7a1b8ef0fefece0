// The multi-volume levels of the exam controller: the background preparation of levels 5 to 7
// and the levels' cache files.
#include "CControleExame.h"

#include "CaminhoNumerado.h"
#include "CProjeto.h"
#include "GravacaoVolume.h"
#include "VerificacaoVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <vtkImageAlgorithm.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>

namespace
{
// A cache file is checked like any volume file before the MetaImage reader sees it.
bool lerCacheVerificado(const std::string& arquivo, vtkImageData* destino)
{
    if (!verificarMetaImage(QFile::decodeName(arquivo.c_str())).isEmpty())
        return false;
    return NiveisMultiVolume::lerCacheMetaImage(arquivo, destino);
}

bool gravarCache(const std::string& arquivo, vtkImageData* imagem)
{
    const QString nome = QFile::decodeName(arquivo.c_str());
    QDir().mkpath(QFileInfo(nome).absolutePath());
    return substituirArquivoVolume(arquivo.c_str(), imagem, 0);
}
} // namespace

QString CControleExame::arquivoNivelMultiVolume(int nivel) const
{
    if (!projeto || projeto->seqAtend <= 0)
        return QString();
    const QString seq = QString::number(projeto->seqAtend);
    const QString numerada = caminhoNumerado(static_cast<unsigned int>(projeto->seqAtend));
    return QStringLiteral("%0/%1-mvux%2.dvux").arg(numerada, seq, QString::number(nivel));
}

void CControleExame::configurarCacheNiveis()
{
    niveisMultiVolume.setLeitorCache(&lerCacheVerificado);
    niveisMultiVolume.setGravadorCache(&gravarCache);
}

void CControleExame::calcularNivelMultiVolume(int tipo, bool segundoPlano)
{
    if (tipo != 2)
        return;
    // The worker gets a copy of its own of the volume the levels are made from and the
    // cache names worked out here, so it touches nothing the GUI thread uses.
    vtkImageData* origem = nullptr;
    if (volumeAngulado && filtroAtual) {
        filtroAtual->Update();
        origem = vtkImageData::SafeDownCast(filtroAtual->GetOutputDataObject(0));
    }
    if (!origem)
        origem = imagem;
    if (!origem)
        return;
    const std::vector<int> niveis{5, 6, 7};
    std::map<int, std::string> arquivos;
    for (int n : niveis)
        arquivos[n] = QFile::encodeName(arquivoNivelMultiVolume(n)).toStdString();
    if (!segundoPlano) {
        for (int n : niveis)
            niveisMultiVolume.preparar(n, origem, arquivos[n]);
        return;
    }
    vtkSmartPointer<vtkImageData> copia = vtkSmartPointer<vtkImageData>::New();
    copia->DeepCopy(origem);
    niveisMultiVolume.iniciarPreparacao(niveis, copia, [arquivos](int n) {
        auto it = arquivos.find(n);
        return it == arquivos.end() ? std::string() : it->second;
    });
}
