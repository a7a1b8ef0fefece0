/*
 * Loads the template files of a folder when constructed, and reads or writes a single template on
 * request. Reading tells two file layouts apart by a leading marker, then shifts attached points
 * by their landmark's position, so the coordinates obtained depend on the study open at that
 * moment.
 */
#include "CTemplatePST.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CPonto3d.h"
#include "CaminhoArquivo.h"
#include "IExamePST.h"
#include "ListarArquivos.h"
#include "ListasRegistros.h"

// The length 5 takes in the literal's terminating NUL, so all five bytes must match.
static const QByteArray kMarcador("novo", 5);

static QString caminhoTemplate(const QString& nome, bool relativo)
{
    return CParametros::getInstancia()->caminhoCadastro("templates/", nome, relativo);
}

CTemplatePST::CTemplatePST()
{
    carregar(CParametros::getInstancia()->caminhoDados("templates/"));
}

void CTemplatePST::carregar(const QString& pasta)
{
    for (const QString& nome : listarArquivos(pasta, "*.tpt"))
        templates.append(lerTemplate(nome, true));
}

CTemplate* CTemplatePST::lerTemplate(const QString& nome, bool relativo) const
{
    // Returned even when the file cannot be opened: the caller then gets a template without items,
    // not null.
    auto* modelo = new CTemplate;
    CArquivoRegistros arquivo;
    if (arquivo.abrir(caminhoParaLer(caminhoTemplate(nome, relativo)))) {
        if (arquivo.ler(kMarcador.size()) == kMarcador) {
            lerSobre(*modelo, arquivo.ler(CTemplate::TAMANHO));
        } else {
            arquivo.posicionar(0);   // the old form: a 16-byte record at the start
            lerSobre(*modelo, arquivo.ler(CTemplate::TAMANHO_ANTIGO));
        }
        lerRegistrosContados(arquivo, *modelo->itens);
    }
    // Attached points are stored relative to their landmark.
    IExamePST* exame = IExamePST::atual();
    // A ponto of 0 means unattached. With the landmark at x = 10, a stored x of 2 becomes 12;
    // without an open study or a known position the stored offset stays.
    for (CItemTemplate* item : *modelo->itens) {
        CPonto3d marco;
        if (item->ponto != 0 && exame && exame->posicaoPonto(item->ponto, &marco)) {
            item->x += marco.x;
            item->y += marco.y;
            item->z += marco.z;
        }
    }
    return modelo;
}

bool CTemplatePST::salvarTemplate(const QString& nome, const CTemplate& modelo, bool relativo) const
{
    CParametros::getInstancia()->criarPasta(caminhoParaLer(CParametros::getInstancia()->caminhoDados("templates/")));
    const QByteArray conteudo = kMarcador + modelo.gravar() + bytesRegistrosContados(*modelo.itens);
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminhoTemplate(nome, relativo)), conteudo);
}
