/*
 * Finds, downloads, reads and searches the table of interface texts. carregarTraducoes drives the
 * load: it fetches the file if it is missing, parses the XML into a list, lays the Arabic override
 * over it and appends the built-in English entries last. That order matters, because
 * lerTraducaoXml empties the list it is given. Lookups then go through textoTraducao, which falls
 * back to the Portuguese text when the table has no match.
 */
#include "TabelaTraducao.h"
#include "ArquivoGravacao.h"
#include "ArquivoMantido.h"

#include "CListaTraducoes.h"
#include "CParametros.h"
#include "CServidores.h"
#include "Http.h"
#include "CTraducao.h"

#include "CaminhoPlataforma.h"
#include "ResolvedorCaminho.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <QXmlStreamReader>

QString caminhoTabelaTraducao()
{
    CParametros* p = CParametros::getInstancia();
    // The file may have been stored with the tag in another case ("es-es.xml").
    return ResolvedorCaminho::resolver(p->caminhoDados(p->idioma + QStringLiteral(".xml")));
}

QString caminhoBackupTraducao()
{
    return caminhoTabelaTraducao() + QStringLiteral(".bk");
}

QString caminhoTraducaoArabe()
{
    return CaminhoPlataforma::mapear(QStringLiteral("c:/temp/arabe.txt"));
}

// The caller owns the returned list. It is never null, but it may be empty, for instance in
// Portuguese with no table file.
CListaTraducoes* carregarTraducoes()
{
    auto* lista = new CListaTraducoes();
    if (!QFileInfo::exists(caminhoTabelaTraducao()))
        baixarTraducao();
    lerTraducaoXml(lista, QFile::encodeName(caminhoTabelaTraducao()));
    // Applied before the built-in entries are appended, so the override changes only entries that
    // came from the table file.
    if (CParametros::getInstancia()->idioma.startsWith(QLatin1String("ar"), Qt::CaseInsensitive))
        aplicarTraducaoArabe(lista, caminhoTraducaoArabe());
    // Without a downloaded table (offline, the default) the built-in English one serves.
    acrescentarTraducaoEmbutida(lista);
    return lista;
}

// Q_INIT_RESOURCE cannot be used inside a namespace, hence a static function at file scope.
static void registrarTraducaoEmbutida()
{
    Q_INIT_RESOURCE(tavuko_traducao);
}

QString caminhoTraducaoEmbutida()
{
    // The comma expression registers the resource on the first call only, before the path is
    // handed out.
    static const bool registrado = (registrarTraducaoEmbutida(), true);
    Q_UNUSED(registrado);
    return QStringLiteral(":/traducao/en-US.xml");
}

void acrescentarTraducaoEmbutida(CListaTraducoes* lista)
{
    if (!lista || CParametros::getInstancia()->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        return;
    // Read into a list of its own, because lerTraducaoXml clears its target and would lose the
    // entries already loaded.
    CListaTraducoes embutida;
    lerTraducaoXml(&embutida, QFile::encodeName(caminhoTraducaoEmbutida()));
    // Taking the entry at index 0 each time keeps the order of the file.
    while (embutida.size() > 0)
        lista->adicionar(embutida.retirar(0));
}

void lerTraducaoXml(CListaTraducoes* lista, const QByteArray& caminho)
{
    if (!lista)
        return;
    // Emptied before the file is opened, so an unreadable file leaves an empty list and not the
    // former entries.
    lista->limpar();
    QFile arquivo(QFile::decodeName(caminho));
    if (!abrirLeituraRegular(arquivo))
        return;
    QXmlStreamReader leitor(&arquivo);
    while (!leitor.atEnd() && !leitor.hasError()) {
        leitor.readNext();
        if (leitor.isStartElement() && leitor.name() == QLatin1String("Traducao")) {
            // For a complete entry lerTraducao stops on its end tag, which is what the test below
            // relies on.
            CTraducao* t = lerTraducao(leitor);
            // An entry cut short by a broken document is left out: its fields may be
            // half read.
            if (leitor.hasError() || !leitor.isEndElement())
                delete t;
            else
                lista->adicionar(t);
        }
    }
    arquivo.close();
}

// Returns a new entry that the caller owns, also when the reader is not on a "Traducao" start
// element (the entry is then as constructed) or when the document breaks off halfway.
CTraducao* lerTraducao(QXmlStreamReader& leitor)
{
    auto* t = new CTraducao();
    if (!leitor.isStartElement() || leitor.name() != QLatin1String("Traducao"))
        return t;
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.hasError())
            break;
        if (leitor.isEndElement() && leitor.name() == QLatin1String("Traducao"))
            break;
        if (!leitor.isStartElement())
            continue;
        // The fields may come in any order, and one that is missing keeps its constructed value.
        // readElementText moves the reader to the end tag of the field, so the next readNext goes
        // on with the following one. Id and Sistema become 0 when their text is no number.
        const auto nome = leitor.name();
        if (nome == QLatin1String("Id"))
            t->Id = leitor.readElementText().trimmed().toInt();
        else if (nome == QLatin1String("Sistema"))
            t->Sistema = leitor.readElementText().trimmed().toInt();
        else if (nome == QLatin1String("Controle"))
            t->Controle = leitor.readElementText();
        else if (nome == QLatin1String("Texto"))
            t->Texto = leitor.readElementText();
        else if (nome == QLatin1String("Portugues"))
            t->Portugues = leitor.readElementText();
        else if (nome == QLatin1String("English"))
            t->English = leitor.readElementText();
        else if (nome == QLatin1String("Descricao"))
            t->Descricao = leitor.readElementText();
        else if (nome == QLatin1String("Idioma"))
            t->Idioma = leitor.readElementText();
    }
    return t;
}

void aplicarTraducaoArabe(CListaTraducoes* lista, const QString& caminho)
{
    if (!lista)
        return;
    QFile arquivo(caminho);
    if (!abrirLeituraRegular(arquivo))
        return;
    QTextStream entrada(&arquivo);
    entrada.setCodec("UTF-8");
    while (!entrada.atEnd()) {
        QString linha = entrada.readLine();
        if (linha.endsWith('\r'))
            linha.chop(1);
        // Split at the first bar only: "12|a|b" gives the id 12 and the text "a|b". Without a bar
        // the whole line serves as both number and text.
        const int barra = linha.indexOf('|');
        const QString numero = barra < 0 ? linha : linha.left(barra);
        const QString texto = barra < 0 ? linha : linha.mid(barra + 1);
        // An id that the list does not hold is passed over; the override adds no entries.
        if (CTraducao* t = buscarTraducaoPorId(lista, numero.trimmed().toInt()))
            t->Texto = texto;
    }
}

CTraducao* buscarTraducaoPorId(CListaTraducoes* lista, int id)
{
    return lista ? lista->porId(id) : nullptr;
}

QString textoTraducao(const QString& idioma, CListaTraducoes* lista, const QString& chave,
                      const QString& pt, const QString& en)
{
    if (idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        return pt;
    // An English interface without an English text at hand goes on to the table.
    if (idioma.startsWith(QLatin1String("en"), Qt::CaseInsensitive) && !en.isEmpty())
        return en;
    if (!lista || lista->isEmpty())
        return pt;
    // The key "ltrPalavraFrase" is shared by loose phrases, so these are found by their Portuguese
    // text; any other key is looked up as a control name.
    const CTraducao* t = chave == QLatin1String("ltrPalavraFrase") ? lista->porFrase(pt)
                                                                     : lista->porControle(chave);
    return t ? t->Texto : pt;
}

std::unique_ptr<QString> buscarTraducao(CListaTraducoes* lista, const QString& chave,
                                        const QString& pt, const QString& en)
{
    return std::make_unique<QString>(
        textoTraducao(CParametros::getInstancia()->idioma, lista, chave, pt, en));
}

bool versaoMaisNova(const QString& atual, const QString& outra)
{
    const QStringList a = atual.split('.');
    const QStringList b = outra.split('.');
    for (int i = 0; i < 4; ++i) {
        // Missing or non-numeric parts count as 0.
        const int va = i < a.size() ? a[i].trimmed().toInt() : 0;
        const int vb = i < b.size() ? b[i].trimmed().toInt() : 0;
        if (va < vb)
            return true;
        if (va > vb)
            return false;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Download

namespace {

// The request token "s": the local date and time as digits (yyyyMMddHHmm).
QString tokenRequisicao()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
}

// Copies `origem` over `destino` through a temporary file in the target's folder, so a
// failed copy leaves the old target.
bool copiarSobre(const QString& origem, const QString& destino)
{
    return ArquivoGravacao::copiar(origem, destino);
}

} // namespace

QString urlTabelaTraducao()
{
    const QString base = CServidores::servidorWeb();
    if (base.isEmpty())
        return QString();
    return base + QStringLiteral("/app/p/getAnalise.aspx?s=") + tokenRequisicao()
           + QStringLiteral("&pst=traducao&lang=") + CParametros::getInstancia()->idioma.toLower();
}

void baixarTraducao()
{
    CParametros* p = CParametros::getInstancia();
    if (p->idioma.toLower().startsWith(QLatin1String("pt-")))
        return;
    const QString tabela = caminhoTabelaTraducao();
    const QString backup = tabela + QStringLiteral(".bk");
    // No web-service host configured: offline, the download fails at once.
    const QString url = urlTabelaTraducao();
    // A table is a few hundred kilobytes: a reply beyond the memory limit is no table.
    const int r = url.isEmpty() ? 3 : baixarArquivo(url, tabela, 0, nullptr, CUrlDownload::limiteMemoria());
    // 0 is success. The 3 set above for a missing host takes the failure path like any other code.
    if (r == 0) {
        QFile::remove(backup);
        copiarSobre(tabela, backup);
    } else if (QFileInfo::exists(backup)) {
        // Puts the last good download back in place. Without a backup the table path stays as the
        // download left it.
        copiarSobre(backup, tabela);
    }
}
