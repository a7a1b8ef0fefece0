/*
 * Keeps the report definitions as a list of pointers shown in a two-column table, and moves them
 * between memory and two file forms. In both forms a record is followed by its counted items,
 * joined by bytesComItens on writing. Single files come in through lerArquivo, which accepts the
 * old item size too. List files come in through carregarLista, which replaces the list only when
 * the whole file reads well. Both pass each definition through normalizar before it is listed.
 */
#include "CRelatoriosPST.h"

#include "CParametros.h"
#include "CabecalhoCatalogo.h"

CRelatoriosPST::CRelatoriosPST(QObject* pai) : CCatalogoPST<CRelatorios>("Relatorios/", "rel", pai)
{
    // Loading sorts by id, so the placeholder is appended afterwards to stay last. A later
    // ordenar(0) moves it to the front, since -1 sorts below the positive ids, and buscar empties
    // the list without putting it back.
    carregar(pastaCatalogo());
    auto* nenhum = new CRelatorios;
    nenhum->id = -1;
    nenhum->nome = "Nenhum";
    nenhum->tipo = 1;
    registros.append(nenhum);
}

CRelatoriosPST::~CRelatoriosPST() = default;

QString CRelatoriosPST::nomeExibido(const CRelatorios& registro)
{
    if (registro.id == -1)
        return textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None"));
    // The field is cut at its first zero byte, so "abc", a zero and leftover bytes give "abc". It
    // is taken by value, which leaves the record's own bytes untouched.
    auto texto = [](QByteArray campo) {
        const int fim = campo.indexOf('\0');
        if (fim >= 0)
            campo.truncate(fim);
        return QString::fromLatin1(campo).trimmed();
    };
    // As for factors: the English name wherever the definition has one and may be translated.
    const QString ingles = texto(registro.nomeeng);
    if (registro.traduzir == 'S' && !ingles.isEmpty()
        && !CParametros::getInstancia()->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        return ingles;
    return texto(registro.nome);
}

void CRelatoriosPST::lerItens(CArquivoRegistros& arquivo, CRelatorios& registro, int tamanhoItem)
{
    registro.detalhes = new QList<CRelatoriosDetalhe*>;
    lerRegistrosContados(arquivo, *registro.detalhes, tamanhoItem);
}

CRelatorios* CRelatoriosPST::lerArquivo(const QString& nome, bool relativo, bool formaAntiga) const
{
    CArquivoRegistros arquivo;
    arquivo.abrir(caminhoParaLer(caminho(nome, relativo)));
    CRelatorios* registro = lerNovoRegistro<CRelatorios>(arquivo);
    // The marker that tells the item size is known only once the record has been read. The file is
    // therefore read again from its start with formaAntiga set, which skips this test and so
    // limits the recursion to one step.
    if (!formaAntiga && !registro->formaAtual()) {
        delete registro;   // never handed out
        return lerArquivo(nome, relativo, true);
    }
    lerItens(arquivo, *registro,
             formaAntiga ? CRelatoriosDetalhe::TAMANHO_ANTIGO : CRelatoriosDetalhe::TAMANHO);
    normalizar(*registro);
    return registro;
}

QByteArray CRelatoriosPST::bytesComItens(const CRelatorios& registro)
{
    // The item list is dereferenced, so a definition needs one, even if empty, before it is saved.
    return registro.gravar() + bytesRegistrosContados(*registro.detalhes);
}

bool CRelatoriosPST::salvarArquivo(const QString& nome, CRelatorios& registro, bool relativo) const
{
    // The caller's record is changed too. Marker '1' is what makes normalizar keep the angles and
    // points at the next reading; salvarLista writes the marker as it stands.
    registro.versao = '1';
    registro.reservado = "reservado";
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminho(nome, relativo)),
                                            bytesComItens(registro));
}

void CRelatoriosPST::normalizar(CRelatorios& r)
{
    r.planoV = qMax(0, r.planoV);
    r.quadrosAntes = qMax(0, r.quadrosAntes);
    r.quadrosDepois = qMax(0, r.quadrosDepois);
    // An order outside 1 to 1300 falls back to the id: 1300 stays, while 0 and 1301 are replaced.
    if (r.ordem < 1 || r.ordem > 1300)
        r.ordem = r.id;
    // Any value but 'S' becomes 'N' and drops both translated names, so nomeExibido then shows the
    // stored name.
    if (r.traduzir != 'S') {
        r.traduzir = 'N';
        r.nomeeng.clear();
        r.nomeespa.clear();
    }
    if (r.versao != '1') {
        r.angh = r.angv = r.ange = 0;
        r.pontoEsquerdo = r.pontoDireito = 0;
    }
}

void CRelatoriosPST::carregar(const QString& pasta)
{
    // Only the pointers are dropped. The definitions themselves are not deleted, so a pointer
    // obtained earlier from getRelatorio stays usable.
    registros.clear();
    for (const QString& nome : listarArquivos(pasta, "*.rel"))
        registros.append(lerArquivo(nome, true));
    std::stable_sort(registros.begin(), registros.end(),
                     [](const CRelatorios* a, const CRelatorios* b) { return a->id < b->id; });
}

CRelatorios* CRelatoriosPST::getRelatorio(int id) const
{
    if (CRelatorios* r = buscarPorId(this, id))
        return r;
    // Each miss builds another object, so two misses for the same id give different pointers.
    // Changes made to one do not reach the list.
    return new CRelatorios;
}

void CRelatoriosPST::buscar(const QString& texto)
{
    registros.clear();
    bool inteiro = false;
    // Text that reads as an integer is matched against the id alone: "12" finds definition 12, not
    // a name containing "12". Empty text is no integer and is contained in every name, so it lists
    // the whole catalogue. The files are read again, so unsaved changes are not searched.
    const int id = texto.toInt(&inteiro);
    const QString procurado = texto.toLower();
    for (const QString& nome : arquivosCatalogo()) {
        CRelatorios* r = lerArquivo(nome, true);
        if (inteiro ? r->id == id : QString::fromLatin1(r->nome).toLower().contains(procurado))
            registros.append(r);
    }
}

void CRelatoriosPST::ordenar(int codigo)
{
    if (codigo == 0)
        std::stable_sort(registros.begin(), registros.end(),
                         [](const CRelatorios* a, const CRelatorios* b) { return a->id < b->id; });
    else if (codigo == 1)
        std::stable_sort(registros.begin(), registros.end(),
                         [](const CRelatorios* a, const CRelatorios* b) { return a->ordem < b->ordem; });
}

bool CRelatoriosPST::salvarLista(const QString& nome, bool relativo) const
{
    QByteArray conteudo = bytesContagem(registros.size());
    for (const CRelatorios* r : registros)
        conteudo += bytesComItens(*r);
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminho(nome, relativo)), conteudo);
}

QString CRelatoriosPST::carregarLista(const QString& nome, bool relativo)
{
    const QString arquivoLista = caminhoParaLer(caminho(nome, relativo));
    // A link whose target is gone does not count as existing, so it is tested apart and goes on to
    // give an opening error. A file that is really missing returns the same empty text as success
    // and leaves the list as it was.
    if (!QFileInfo::exists(arquivoLista) && !QFileInfo(arquivoLista).isSymLink())
        return QString();
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(arquivoLista))
        return arquivo.erro();
    QList<CRelatorios*> lidos;
    QString problema;
    // Each definition takes at least its record and its item count.
    qint32 n = 0;
    if (lerContagemInteira(arquivo, CRelatorios::TAMANHO + 4, &n, &problema)) {
        for (qint32 i = 0; i < n && problema.isEmpty(); ++i) {
            CRelatorios* r = lerNovoRegistro<CRelatorios>(arquivo);
            if (r->ordem < 1)
                r->ordem = r->id;
            r->detalhes = new QList<CRelatoriosDetalhe*>;
            // Listed before its items are read, so that the failure path below also deletes the
            // definition whose items are damaged.
            lidos.append(r);
            // Items are read at the current size only; the second try in the old form belongs to
            // lerArquivo.
            if (lerRegistrosContadosInteiros(arquivo, *r->detalhes, &problema, CRelatoriosDetalhe::TAMANHO))
                normalizar(*r);
        }
        if (problema.isEmpty() && !arquivo.fim())
            problema = QStringLiteral("%1 bytes after the last definition").arg(arquivo.restante());
    }
    if (!problema.isEmpty()) {
        qDeleteAll(lidos);   // never handed out
        return problema;
    }
    // Reached only when every definition was read and no bytes remain, so a damaged list file
    // leaves the previous list in place.
    registros = lidos;
    return QString();
}

int CRelatoriosPST::columnCount(const QModelIndex&) const { return 2; }

QVariant CRelatoriosPST::data(const QModelIndex& indice, int papel) const
{
    const CRelatorios* r = registroDaLinha(indice.row());
    // Only the displayed name is translated. The id column and the other roles go through
    // celulaIdNome with the stored name.
    if (r && indice.column() == 1 && papel == Qt::DisplayRole)
        return nomeExibido(*r);
    return r ? celulaIdNome(indice.column(), papel, r->id, r->nome) : QVariant();
}

QVariant CRelatoriosPST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    return cabecalhoIdNome(secao, orientacao, papel,
                           CParametros::getInstancia()->idioma.startsWith("pt") ? QStringLiteral("Nome")
                                                                               : QStringLiteral("Name"));
}
