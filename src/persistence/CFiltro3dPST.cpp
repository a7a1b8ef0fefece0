#include "CFiltro3dPST.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListarArquivos.h"
#include "ListasRegistros.h"

#include <QFile>

CFiltro3dPST::CFiltro3dPST()
{
    carregarPasta(caminhoParaLer(CParametros::getInstancia()->caminhoDados("Filtros/")));
}

void CFiltro3dPST::carregarPasta(const QString& pasta)
{
    const QString base = pasta.endsWith('/') ? pasta : pasta + '/';
    for (const QString& relativo : listarArquivosRecursivo(base, "*.flt;*.f3d", true)) {
        const QString caminho = base + relativo;
        auto* filtro = new CFiltro3d;
        filtro->carregarArquivo(caminho);
        if (!QFile::exists(caminho)) {
            delete filtro;   // an old XML preset, removed by the reader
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

void CFiltro3dPST::lerLista(QList<CFiltro3d*>& destino, const QString& caminho)
{
    if (!QFile::exists(caminho))
        return;
    destino.clear();
    CArquivoRegistros arquivo;
    arquivo.abrir(caminho);
    // A preset takes at least its header and three counts.
    const qint32 n = arquivo.lerContagem(CFiltro3d::TAMANHO + 12);
    for (qint32 i = 0; i < n; ++i) {
        auto* f = new CFiltro3d;
        const QByteArray cabecalho = arquivo.ler(CFiltro3d::TAMANHO);
        if (CFiltro3d::ehXmlAntigo(cabecalho)) {
            delete f;
            return;
        }
        f->lerCabecalho(CLeitorRegistro::sobrepor(f->gravarCabecalho(), cabecalho));
        destino.append(f);
        f->lerListas(arquivo, 0);
    }
}

bool CFiltro3dPST::gravarLista(const QList<CFiltro3d*>& lista, const QString& caminho)
{
    return CGravadorRegistro::gravarArquivo(caminho, bytesRegistrosContados(lista));
}
