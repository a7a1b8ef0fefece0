/*
 * Reads and writes a project file in one pass: header, project record, then two counted lists of
 * drawing items. Reading moves forward through a single open file, so each part must be consumed
 * in that order, even one the caller does not want. The header's tag tells which clinic and
 * identifier fields the record really carries. Problems come back as text, and the parts read
 * before them stay in the caller's objects.
 */
#include "CProjetoPST.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListasRegistros.h"

#include <QFileInfo>

static QString caminhoProjeto(const QString& nome, bool relativo)
{
    return CParametros::getInstancia()->caminhoCadastro("Projeto/", nome, relativo);
}

// One list of drawing items, whole or not at all.
static bool lerLista(CArquivoRegistros& arquivo, QList<CRegistroDesenho>* destino, QString* problema)
{
    QList<CRegistroDesenho*> lidos;
    const bool ok = lerRegistrosContadosInteiros(arquivo, lidos, problema);
    // With no destination the items are still read and freed, which moves the file on to the next
    // list. The caller gets copies, so the temporaries can go.
    for (CRegistroDesenho* item : lidos) {
        if (destino)
            destino->append(*item);
        delete item;
    }
    return ok;
}

QString CProjetoPST::lerProjeto(const QString& nome, bool relativo, CProjeto& projeto,
                                QList<CRegistroDesenho>* itens, QList<CRegistroDesenho>* segunda) const
{
    const QString caminho = caminhoParaLer(caminhoProjeto(nome, relativo));
    // A link with a missing target goes on to abrir and is not taken for a missing file.
    if (!QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink())
        return QString();   // the record stays as it was (its reserved text is never held)
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(caminho))
        return arquivo.erro();
    // 56 + 584 = 640 bytes at least; a shorter file is refused before `projeto` is touched.
    const int inicio = TAMANHO_CABECALHO + CProjeto::TAMANHO;
    if (arquivo.tamanho() < inicio)
        return QStringLiteral("%1 bytes; the header and the project record take %2").arg(arquivo.tamanho()).arg(inicio);
    const QByteArray cabecalho = arquivo.ler(TAMANHO_CABECALHO);
    lerSobre(projeto, arquivo.ler(CProjeto::TAMANHO));

    const QByteArray tag = CLeitorRegistro(cabecalho).bytes(4, 8);
    // The eight bytes include the terminator after the seven letters, so a longer tag such as
    // "versao25" does not match. Version 2 drops the clinic, its id and the uuid, version 3 only
    // the uuid; with other tags the fields stay as read.
    if (tag == QByteArray("versao2", 8)) {
        projeto.clinica.clear();
        projeto.idclinica.clear();
        projeto.uuid.clear();
    } else if (tag == QByteArray("versao3", 8)) {
        projeto.uuid.clear();
    }
    // The oldest form ends after the record.
    if (CLeitorRegistro(cabecalho).texto(4, 52).toUpper().contains("CTYPE"))
        return QString();
    QString problema;
    if (!lerLista(arquivo, itens, &problema))
        return QStringLiteral("landmarks: ") + problema;
    // A file that ends after the first list is whole; the second is read only when bytes remain.
    if (!arquivo.fim() && !lerLista(arquivo, segunda, &problema))
        return QStringLiteral("curve landmarks: ") + problema;
    if (!arquivo.fim())
        return QStringLiteral("%1 bytes after the last list").arg(arquivo.restante());
    return QString();
}

bool CProjetoPST::salvarProjeto(const QString& nome, const QList<CRegistroDesenho>& itens,
                                const QList<CRegistroDesenho>& segunda, bool relativo,
                                const CProjeto& projeto) const
{
    // Four zero bytes and a 52-byte text make the 56-byte header. Both lists are written even when
    // empty, each with its count, in the order lerProjeto expects.
    CGravadorRegistro cabecalho(TAMANHO_CABECALHO);
    cabecalho.int32(0, 0);
    cabecalho.texto(4, 52, "versao4");
    const QByteArray conteudo = cabecalho.dados() + projeto.gravar() + bytesRegistrosContados(itens)
                                + bytesRegistrosContados(segunda);
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminhoProjeto(nome, relativo)), conteudo);
}
