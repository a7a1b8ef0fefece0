#include "CProjetoPST.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"

static QString caminhoProjeto(const QString& nome, bool relativo)
{
    return CParametros::getInstancia()->caminhoCadastro("Projeto/", nome, relativo);
}

static void lerLista(CArquivoRegistros& arquivo, QList<CRegistroDesenho>* destino)
{
    const qint32 n = arquivo.lerContagem(CRegistroDesenho::TAMANHO);
    for (qint32 i = 0; i < n; ++i) {
        CRegistroDesenho item;
        item.ler(CLeitorRegistro::sobrepor(item.gravar(), arquivo.ler(CRegistroDesenho::TAMANHO)));
        if (destino)
            destino->append(item);
    }
}

void CProjetoPST::lerProjeto(const QString& nome, bool relativo, CProjeto& projeto,
                             QList<CRegistroDesenho>* itens, QList<CRegistroDesenho>* segunda) const
{
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(caminhoParaLer(caminhoProjeto(nome, relativo))))
        return;   // the record stays as it was (its reserved text is never held)
    const QByteArray cabecalho = arquivo.ler(TAMANHO_CABECALHO);
    projeto.ler(CLeitorRegistro::sobrepor(projeto.gravar(), arquivo.ler(CProjeto::TAMANHO)));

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
    QByteArray conteudo = cabecalho.dados() + projeto.gravar();
    for (const QList<CRegistroDesenho>* lista : {&itens, &segunda}) {
        CGravadorRegistro n(4);
        n.int32(0, lista->size());
        conteudo += n.dados();
        for (const CRegistroDesenho& item : *lista)
            conteudo += item.gravar();
    }
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminhoProjeto(nome, relativo)), conteudo);
}
