#include "CFiltro3dPST.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListarArquivos.h"
#include "ListasRegistros.h"

#include <QFile>
#include <QFileInfo>

namespace {
// The file name without folder and extension, in lower case.
QString baseDoNome(const QString& caminho)
{
    return QFileInfo(caminho).completeBaseName().toLower();
}
} // namespace

CFiltro3dPST::CFiltro3dPST()
{
    carregarPasta(caminhoParaLer(CParametros::getInstancia()->caminhoDados("filtros/")));
    const QString embutido = CFiltro3d::caminhoEmbutido();
    for (const CFiltro3d* f : filtros)
        if (baseDoNome(QString::fromLatin1(f->nome)) == baseDoNome(embutido))
            return;
    auto* filtro = new CFiltro3d;
    filtro->carregarArquivo(embutido);
    if (filtro->color->isEmpty() && filtro->scalarOpacity->isEmpty()) {
        delete filtro;
        return;
    }
    filtros.append(filtro);
}

bool CFiltro3dPST::ehEmbutido(const CFiltro3d* filtro)
{
    return filtro && QString::fromLatin1(filtro->nome) == CFiltro3d::caminhoEmbutido();
}

void CFiltro3dPST::carregarPasta(const QString& pasta)
{
    const QString base = pasta.endsWith('/') ? pasta : pasta + '/';
    for (const QString& relativo : listarArquivosRecursivo(base, "*.flt;*.f3d", true)) {
        const QString caminho = base + relativo;
        auto* filtro = new CFiltro3d;
        filtro->carregarArquivo(caminho);
        if (filtro->xmlAntigo) {
            delete filtro;
            naoLidos.append(caminho);
            continue;
        }
        // A damaged preset is never used as if it were whole: left out and named with why.
        if (!filtro->problema.isEmpty()) {
            naoLidos.append(QStringLiteral("%1 (%2)").arg(caminho, filtro->problema));
            delete filtro;
            continue;
        }
        filtros.append(filtro);
    }
}

static QString nomeDoArquivo(const QString& caminho)
{
    const QString minusculo = caminho.toLower();
    return minusculo.mid(minusculo.lastIndexOf('/') + 1);
}

CFiltro3d* CFiltro3dPST::buscar(const QString& nome) const
{
    const QString procurado = nomeDoArquivo(nome);
    for (CFiltro3d* f : filtros)
        if (nomeDoArquivo(QString::fromLatin1(f->nome)).contains(procurado))
            return f;
    return nullptr;
}

QString CFiltro3dPST::lerLista(QList<CFiltro3d*>& destino, const QString& caminho)
{
    if (!QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink())
        return QString();
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(caminho))
        return arquivo.erro();
    QList<CFiltro3d*> lidos;
    QString problema;
    // A preset takes at least its header and three counts.
    qint32 n = 0;
    if (lerContagemInteira(arquivo, CFiltro3d::TAMANHO + 12, &n, &problema)) {
        for (qint32 i = 0; i < n; ++i) {
            const QByteArray cabecalho = arquivo.ler(CFiltro3d::TAMANHO);
            // An XML list of an old version: nothing more to read.
            if (CFiltro3d::ehXmlAntigo(cabecalho))
                break;
            auto* f = new CFiltro3d;
            f->lerCabecalho(CLeitorRegistro::sobrepor(f->gravarCabecalho(), cabecalho));
            lidos.append(f);
            f->lerListas(arquivo, 0);
        }
        // The presets are fixed-size records: written again they must give the file's bytes,
        // else a list inside was cut short or bytes follow.
        if (lidos.size() == n && bytesRegistrosContados(lidos).size() != arquivo.tamanho())
            problema = QStringLiteral("the presets take %1 bytes, the file holds %2")
                           .arg(bytesRegistrosContados(lidos).size())
                           .arg(arquivo.tamanho());
    }
    if (!problema.isEmpty()) {
        qDeleteAll(lidos);   // never handed out
        return problema;
    }
    destino = lidos;
    return QString();
}

bool CFiltro3dPST::gravarLista(const QList<CFiltro3d*>& lista, const QString& caminho)
{
    return CGravadorRegistro::gravarArquivo(caminho, bytesRegistrosContados(lista));
}
