#include "CRecentesPST.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// One study however its path was written ("/a/b", "/a/b/", "/a//b").
bool mesmoEstudo(const QString& a, const QString& b)
{
    return a == b || (!a.isEmpty() && !b.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b));
}

// The list's fields are UTF-8 text: a path whose name on disk is not UTF-8 (Latin-1 bytes
// from a share, held as lone surrogates) cannot be written so that it reopens.
bool cabeEmUtf8(const QString& caminho)
{
    return QString::fromUtf8(caminho.toUtf8()) == caminho;
}
} // namespace

CRecentesPST::CRecentesPST() { ler(); }

QString CRecentesPST::caminhoArquivo() const
{
    const CParametros* p = CParametros::getInstancia();
    return QString("%0/%1/recentes%1.rec").arg(p->pastaBase, p->nomeArquivos);
}

void CRecentesPST::ler()
{
    const CParametros* p = CParametros::getInstancia();
    const QString pasta = QString("%0/%1").arg(p->pastaBase, p->nomeArquivos);
    const QString nome = QString("recentes%0.rec").arg(p->nomeArquivos);
    const QString arquivoLista = pasta + "/" + nome;
    p->criarPasta(pasta);
    // Older versions kept the file in the working folder: move it once.
    const QString antigo = QDir::current().filePath(nome);
    if (QFile::exists(antigo) && QFileInfo(antigo).absoluteFilePath() != QFileInfo(arquivoLista).absoluteFilePath()) {
        QFile::copy(antigo, arquivoLista);
        QFile::remove(antigo);
    }
    m_lista.clear();
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(arquivoLista))
        return;
    const qint32 n = arquivo.lerContagem(TAMANHO_CAMPO);
    for (qint32 i = 0; i < n; ++i) {
        const QString entrada = QString::fromUtf8(CLeitorRegistro(arquivo.ler(TAMANHO_CAMPO)).texto(0, TAMANHO_CAMPO));
        if (entrada.size() > MAIOR_ENTRADA) {
            std::fputs("Erro\n", stdout);
            continue;
        }
        // A study listed twice (under two forms of its path) is listed once.
        if (std::none_of(m_lista.cbegin(), m_lista.cend(), [&entrada](const QString& e) { return mesmoEstudo(e, entrada); }))
            m_lista.append(entrada);
    }
}

bool CRecentesPST::salvar() const
{
    QList<QByteArray> campos;
    for (const QString& entrada : m_lista) {
        const QByteArray bytes = entrada.toUtf8();
        if (entrada.size() <= MAIOR_ENTRADA && bytes.size() < TAMANHO_CAMPO && cabeEmUtf8(entrada))
            campos.append(bytes);
    }
    CGravadorRegistro conteudo(4 + TAMANHO_CAMPO * campos.size());
    conteudo.int32(0, campos.size());
    for (int i = 0; i < campos.size(); ++i)
        conteudo.texto(4 + TAMANHO_CAMPO * i, TAMANHO_CAMPO, campos.at(i));
    return CGravadorRegistro::gravarArquivo(caminhoArquivo(), conteudo.dados());
}


void CRecentesPST::adicionar(const QString& caminho)
{
    // A path that cannot round-trip is not added (it would point nowhere and each open
    // would add it again).
    if (!cabeEmUtf8(caminho)) {
        gravarLog(QStringLiteral("Not added to the recent studies (its name is not UTF-8): %1").arg(caminho));
        return;
    }
    m_lista.erase(std::remove_if(m_lista.begin(), m_lista.end(),
                                 [&caminho](const QString& e) { return mesmoEstudo(e, caminho); }),
                  m_lista.end());
    m_lista.prepend(caminho);
    while (m_lista.size() > MAXIMO)
        m_lista.removeLast();
    salvar();
}

void CRecentesPST::remover(int indice)
{
    if (indice >= 0 && indice < m_lista.size())
        m_lista.removeAt(indice);
    salvar();
}
