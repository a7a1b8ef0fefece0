/*
 * Finds study folders on disk and reads from them what a patient table or gallery shows. For the
 * table, procurarEstudos picks one file per folder and lerLinhaPaciente turns each such entry into
 * a row, which passaFiltroNome can then test. For the gallery, procurarPastasProjeto gives sorted
 * folders, from which the remaining functions take record, tile text and picture. Both scans walk
 * with an explicit stack and a set of canonical paths, so depth costs no recursion and links
 * cannot loop. The only state that outlives a call is a CacheNomesPasta supplied by the caller.
 */
#include "VarreduraEstudos.h"

#include "CacheNomesPasta.h"
#include "CParametros.h"
#include "CPaciente.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "PacienteDicom.h"
#include "ArquivoMantido.h"
#include "TextoCampo.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Relaxed order is enough: the flag guards no other data, and seeing it one folder later does no
// harm.
bool cancelou(const std::atomic_bool* cancelado) { return cancelado && cancelado->load(std::memory_order_relaxed); }

// NoDotAndDotDot matters: ".." would lead the walk up to the parent, which the visited set would
// not yet hold.
const QDir::Filters kPastas = QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// True the first time a folder is reached (by its canonical path): a link back up the tree
// is walked once, not forever.
bool primeiraVisita(QSet<QString>* vistas, const QString& pasta)
{
    // The canonical path is empty for a missing folder or a dangling link, so both are refused
    // like a repeat.
    const QString canonica = QFileInfo(pasta).canonicalFilePath();
    if (canonica.isEmpty())
        return false;
    if (vistas->contains(canonica))
        return false;
    vistas->insert(canonica);
    return true;
}

bool menorSemCaixa(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

} // namespace

QVector<EntradaEstudo> procurarEstudos(const QString& pasta, const std::atomic_bool* cancelado)
{
    QVector<EntradaEstudo> entradas;
    QSet<QString> vistas;
    // Marking the root first keeps a link inside the tree from listing it again. A root that does
    // not exist ends here with an empty result.
    if (!primeiraVisita(&vistas, pasta))
        return entradas;
    QStringList pendentes{pasta};   // folders to list, each ending with '/'
    const QStringList filtros{QStringLiteral("*.cef"), QStringLiteral("*.dcm")};
    while (!pendentes.isEmpty() && !cancelou(cancelado)) {
        const QString atual = pendentes.takeLast();
        const QStringList subpastas = QDir(atual).entryList(kPastas, QDir::Name | QDir::IgnoreCase);
        QStringList proximas;
        for (const QString& nome : subpastas) {
            if (nome == QLatin1String("bk"))
                continue;
            // No separator is added, hence the rule that each pending folder ends with '/'. The
            // entry keeps the path without it.
            const QString caminho = atual + nome;
            if (!primeiraVisita(&vistas, caminho))
                continue;
            QDir d(caminho);
            d.setNameFilters(filtros);
            d.setFilter(QDir::Files | QDir::Hidden | QDir::System);
            d.setSorting(QDir::Name | QDir::IgnoreCase);
            // QDir matches name filters without letter case unless asked otherwise.
            const QStringList arquivos = d.entryList();
            // One entry per folder, by name order alone: with "a.dcm" and "paciente.cef" the entry
            // is "a.dcm", so the row later comes from the DICOM tags.
            if (!arquivos.isEmpty())
                entradas.append({arquivos.first(), caminho});
            proximas.append(caminho + QLatin1Char('/'));
        }
        // Deeper folders are visited in name order (the result is sorted anyway).
        for (auto it = proximas.crbegin(); it != proximas.crend(); ++it)
            pendentes.append(*it);
    }
    std::stable_sort(entradas.begin(), entradas.end(), [](const EntradaEstudo& a, const EntradaEstudo& b) {
        return menorSemCaixa(a.arquivo + QLatin1Char(';') + a.pasta, b.arquivo + QLatin1Char(';') + b.pasta);
    });
    return entradas;
}

bool lerLinhaPaciente(const EntradaEstudo& entrada, LinhaPaciente* linha)
{
    // The scan skips only the exact name "bk"; this test also drops entries below "BK" or "Bk".
    if (entrada.pasta.toLower().contains(QLatin1String("/bk/")))
        return false;
    *linha = LinhaPaciente();
    linha->pasta = entrada.pasta;
    const QString arquivo = entrada.arquivo.toLower();
    if (arquivo.endsWith(QLatin1String(".cef"))) {
        CProjeto projeto;
        // The record read is always "paciente.cef", even if the entry names another ".cef" file.
        // Both arguments go into one arg() call, so a "%1" inside the folder path is not taken for
        // a placeholder.
        CProjetoPST().lerProjeto(QStringLiteral("%0/paciente%1").arg(entrada.pasta, QStringLiteral(".cef")), false,
                                 projeto);
        linha->numero = projeto.seqAtend;
        linha->nome = QString::fromLatin1(projeto.paciente);
        linha->indicacao = QString::fromLatin1(projeto.indicacao);
        linha->data = QDate::fromString(QString::fromLatin1(projeto.dataAtend), QStringLiteral("dd/MM/yyyy"));
    } else if (arquivo.endsWith(QLatin1String(".dcm"))) {
        CPaciente paciente;
        // Cleared first so that a date the reader does not fill in stays invalid and is not shown
        // as a real one.
        paciente.dataAtend = QDate();
        lerPacienteDicom(QStringLiteral("%0/%1").arg(entrada.pasta, entrada.arquivo), &paciente);
        linha->numero = paciente.id;
        linha->nome = QString::fromLatin1(paciente.nome);
        linha->indicacao = QString::fromLatin1(paciente.indicacao);
        linha->data = paciente.dataAtend;
    }
    // Because the path stands in for the name, the name filter then matches against the path.
    if (linha->nome.isEmpty())
        linha->nome = entrada.pasta;
    return true;
}

bool passaFiltroNome(const LinhaPaciente& linha, const QString& filtro)
{
    return filtro.isEmpty() || linha.nome.contains(filtro, Qt::CaseInsensitive);
}

QString chaveOrdenacao(const QString& caminho)
{
    QString chave;
    for (const QString& palavra : caminho.split(QLatin1Char(' '))) {
        // Only a word that is a lone digit is padded: "Aula 2" gives "Aula 02 ", which sorts
        // before "Aula 10 ". In "Aula 2/x" the word is "2/x" and stays as it is.
        const bool digito = palavra.size() == 1 && palavra.at(0) >= QLatin1Char('0') && palavra.at(0) <= QLatin1Char('9');
        if (digito || palavra == QLatin1String("3a"))
            chave += QLatin1Char('0');
        chave += palavra + QLatin1Char(' ');
    }
    return chave;
}

QStringList procurarPastasProjeto(const QString& pasta, const std::atomic_bool* cancelado)
{
    QStringList achadas;
    QSet<QString> vistas;
    if (pasta.isEmpty() || !primeiraVisita(&vistas, pasta))
        return achadas;
    CacheNomesPasta nomes;
    QStringList pendentes{pasta};
    while (!pendentes.isEmpty() && !cancelou(cancelado)) {
        const QString atual = pendentes.takeLast();
        const QString base = atual.endsWith(QLatin1Char('/')) ? atual : atual + QLatin1Char('/');
        const QStringList subpastas = QDir(atual).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Pushed in reverse because takeLast() pops from the end, so folders are visited in name
        // order.
        for (auto it = subpastas.crbegin(); it != subpastas.crend(); ++it) {
            const QString caminho = base + *it;
            if (!primeiraVisita(&vistas, caminho))
                continue;
            if (!nomes.achar(caminho, QStringLiteral("paciente.cef")).isEmpty())
                achadas.append(caminho);
            pendentes.append(caminho);
        }
    }
    // Keys are built once per folder rather than in each comparison. The path after ';' settles
    // equal keys.
    QVector<QPair<QString, QString>> ordem;   // (key;path, path)
    ordem.reserve(achadas.size());
    for (const QString& a : achadas)
        ordem.append({chaveOrdenacao(a) + QLatin1Char(';') + a, a});
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const QPair<QString, QString>& a, const QPair<QString, QString>& b) {
                         return menorSemCaixa(a.first, b.first);
                     });
    QStringList resultado;
    resultado.reserve(ordem.size());
    for (const auto& par : ordem)
        resultado.append(par.second);
    return resultado;
}

QString miniaturaEstudo(const QString& pasta, CacheNomesPasta* cache)
{
    CacheNomesPasta local;
    CacheNomesPasta* nomes = cache ? cache : &local;
    // The folder must come without a trailing '/': "/d/Ana" splits into "/d" and "Ana_imagens",
    // while "/d/Ana/" would leave an empty file name.
    const QFileInfo info(pasta);
    const QString pai = info.absolutePath();
    const QString imagens = info.fileName() + QStringLiteral("_imagens");
    for (const char* arquivo : {"fs.jpg", "inicio.png"}) {
        const QString achado = nomes->achar(pai, imagens, QString::fromLatin1(arquivo));
        if (!achado.isEmpty())
            return achado;
    }
    for (const char* arquivo : {"fs.jpg", "inicio.png"}) {
        const QString achado = nomes->achar(pasta, QString::fromLatin1(arquivo));
        if (!achado.isEmpty())
            return achado;
    }
    return CParametros::getInstancia()->caminhoDados(QStringLiteral("img/ffr.jpg"));
}

QString textoItemEstudo(const CProjeto& projeto, const QString& nomePadrao, const QString& formatoData)
{
    QString nome = projeto.nomePaciente();
    if (nome.isEmpty())
        nome = nomePadrao;
    return QStringLiteral("%0\r\n%1\r\n%2")
        .arg(nome, projeto.getDataAtendFormatada(formatoData), QString::fromLatin1(projeto.indicacao));
}

void lerProjetoEstudo(const QString& pasta, CProjeto* projeto, CacheNomesPasta* cache, bool nomeDoPlano)
{
    CacheNomesPasta local;
    CacheNomesPasta* nomes = cache ? cache : &local;
    const QFileInfo info(pasta);
    const QString projetoAoLado = info.fileName() + QStringLiteral("_imagens");
    QString arquivo = nomes->achar(info.absolutePath(), projetoAoLado, QStringLiteral("paciente.cef"));
    QString plano;
    // Plan and record are always taken from the same folder, so a plan in F is ignored once
    // F_imagens holds the record.
    if (!arquivo.isEmpty()) {
        plano = nomes->achar(info.absolutePath(), projetoAoLado, QStringLiteral("paciente.plan"));
    } else {
        arquivo = nomes->achar(pasta, QStringLiteral("paciente.cef"));
        plano = nomes->achar(pasta, QStringLiteral("paciente.plan"));
    }
    if (arquivo.isEmpty())
        return;
    CProjetoPST().lerProjeto(arquivo, false, *projeto);
    // The record holds the name as Latin-1 ("?" for what it cannot): the plan, the whole.
    if (nomeDoPlano && !plano.isEmpty() && !projeto->paciente.isEmpty()) {
        // The plan's name is cut to the record's field form before comparing, so a plan with a
        // different patient's name cannot replace the record's. Only the object in memory changes.
        const QString inteiro = nomePacientePlano(plano);
        if (!inteiro.isEmpty() && textoParaCampo(inteiro, 50).trimmed() == projeto->paciente.trimmed())
            projeto->setPaciente(inteiro);
    }
}

QString nomePacientePlano(const QString& arquivoPlano)
{
    QFile f(arquivoPlano);
    if (!abrirLeituraRegular(f))
        return QString();
    QXmlStreamReader r(&f);
    bool emProjeto = false;
    // Stops at the first "paciente" inside "projeto" or at the end of that element, so the rest of
    // the plan is not parsed. Broken XML ends the loop and gives an empty name.
    while (!r.atEnd() && !r.hasError()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("projeto"))
                emProjeto = true;
            else if (emProjeto && r.name() == QLatin1String("paciente"))
                return r.readElementText().trimmed();
        } else if (r.isEndElement() && r.name() == QLatin1String("projeto")) {
            return QString();
        }
    }
    return QString();
}

QImage lerMiniatura(const QString& arquivo, const QSize& tamanho)
{
    QImageReader leitor(arquivo);
    leitor.setAutoTransform(true);
    const QSize original = leitor.size();
    // Only larger pictures are scaled, keeping their proportions: 4000x3000 into 200x200 becomes
    // 200x150. Smaller ones are not enlarged, and one whose size cannot be told beforehand is
    // decoded whole, so the result may exceed tamanho.
    if (original.isValid() && (original.width() > tamanho.width() || original.height() > tamanho.height()))
        leitor.setScaledSize(original.scaled(tamanho, Qt::KeepAspectRatio));
    return leitor.read();
}
