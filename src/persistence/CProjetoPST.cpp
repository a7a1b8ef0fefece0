#include "CProjetoPST.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListasRegistros.h"

static QString caminhoProjeto(const QString& nome, bool relativo)
{
    return CParametros::getInstancia()->caminhoCadastro("Projeto/", nome, relativo);
}

static void lerLista(CArquivoRegistros& arquivo, QList<CRegistroDesenho>* destino)
{
    QList<CRegistroDesenho*> lidos;
    lerRegistrosContados(arquivo, lidos);
    for (CRegistroDesenho* item : lidos) {
        if (destino)
            destino->append(*item);
        delete item;
    }
}

void CProjetoPST::lerProjeto(const QString& nome, bool relativo, CProjeto& projeto,
                             QList<CRegistroDesenho>* itens, QList<CRegistroDesenho>* segunda) const
{
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(caminhoParaLer(caminhoProjeto(nome, relativo))))
        return;   // the record stays as it was (its reserved text is never held)
    const QByteArray cabecalho = arquivo.ler(TAMANHO_CABECALHO);
    lerSobre(projeto, arquivo.ler(CProjeto::TAMANHO));

    const QByteArray tag = CLeitorRegistro(cabecalho).bytes(4, 8);
    if (tag == QByteArray("versao2", 8)) {
        projeto.clinica.clear();
        projeto.idclinica.clear();
        projeto.uuid.clear();
    } else if (tag == QByteArray("versao3", 8)) {
        projeto.uuid.clear();
    }
    // The oldest form ends after the record.
    if (CLeitorRegistro(cabecalho).texto(4, 52).toUpper().contains("CTYPE"))
        return;
    lerLista(arquivo, itens);
    if (!arquivo.fim())
        lerLista(arquivo, segunda);
}

bool CProjetoPST::salvarProjeto(const QString& nome, const QList<CRegistroDesenho>& itens,
                                const QList<CRegistroDesenho>& segunda, bool relativo,
                                const CProjeto& projeto) const
{
    CGravadorRegistro cabecalho(TAMANHO_CABECALHO);
    cabecalho.int32(0, 0);
    cabecalho.texto(4, 52, "versao4");
    const QByteArray conteudo = cabecalho.dados() + projeto.gravar() + bytesRegistrosContados(itens)
                                + bytesRegistrosContados(segunda);
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminhoProjeto(nome, relativo)), conteudo);
}
