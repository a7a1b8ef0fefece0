#include "CPlanejamento.h"

#include "CaminhoArquivo.h"

#include "CDadosAtor.h"
#include "CFases.h"
#include "CLeitorPlano.h"

#include "CParametros.h"
#include "CServidores.h"
#include "Http.h"

#include <QDateTime>
#include <QFile>

CPlanejamento::CPlanejamento()
    : CPlanejamento(true)
{
}

CPlanejamento::CPlanejamento(bool carregar)
{
    idAnalise = idAnalisePorIdioma(CParametros::getInstancia()->idioma);
    if (carregar)
        carregarAnalise();
}

CPlanejamento::~CPlanejamento() = default;

qint32 CPlanejamento::idAnalisePorIdioma(const QString& idioma)
{
    return idioma.startsWith(QLatin1String("en-")) ? 1048 : 201;
}

void CPlanejamento::adicionarFase(CFases* fase)
{
    fases.append(fase);
    if (!fase->arquivo.isEmpty())
        fasesArquivo.append(fase);
    if (fase->tipoElemento != 6)
        return;

    static const QString kMandibula = QStringLiteral("Mand\u00EDbula");
    static const QString kPosicao = QStringLiteral("Posi\u00E7\u00E3o Natural");
    QString texto = fase->getDescricao();
    if (texto == QLatin1String("Posi??o Natural"))
        texto = kPosicao;
    else if (texto == QLatin1String("Mand?bula"))
        texto = kMandibula;
    if (CParametros::getInstancia()->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive)) {
        if (fase->elemento == 2 && texto.startsWith(QLatin1String("Mand")) && texto.endsWith(QLatin1String("bula")))
            texto = kMandibula;
        if (fase->elemento == 0 && texto.startsWith(QLatin1String("Posi")) && texto.endsWith(QLatin1String("atural")))
            texto = kPosicao;
    }
    // Only the shown name follows the language: the protocol's elements keep their stored
    // names (the arch is found by its oblique record's name, the same in every language).
    fase->setDescricao(texto);
}

QJsonArray CPlanejamento::toJson() const
{
    QJsonArray lista;
    for (const CFases* f : fases)
        lista.append(f->toJson());
    return lista;
}

QString CPlanejamento::codigoRequisicao(const QDateTime& momento, int id)
{
    // Two numbers from the date and the time of day, then the id as four digits.
    const QDate d = momento.date();
    const QTime t = momento.time();
    const qint64 numeroData = qint64(d.year()) * 372 + d.month() * 31 + d.day();
    const qint64 numeroHora = qint64(t.hour()) * 60 + t.minute();
    const QString idTexto = (QStringLiteral("0000") + QString::number(id)).right(4);
    return QString::number(numeroData) + QString::number(numeroHora) + idTexto;
}

namespace
{
// The local copy of the analysis definitions: one file whatever the case it was written in
// ("Tavuko.xml" and "tavuko.xml").
QString arquivoDefinicoes()
{
    CParametros* p = CParametros::getInstancia();
    const QString stem = p->nomeArquivos.isEmpty() ? QStringLiteral("tavuko") : p->nomeArquivos.toLower();
    return caminhoParaLer(p->caminhoDados(stem + QStringLiteral(".xml")));
}
} // namespace

void CPlanejamento::carregarAnalise()
{
    // The definitions come from the maker's web server (a setting; unset means offline,
    // and the local copy or its backup is read).
    const QString host = CServidores::servidorWeb();
    if (!host.isEmpty()) {
        const QString url = host + QStringLiteral("/app/p/getAnalise.aspx?s=") +
                            codigoRequisicao(QDateTime::currentDateTime(), idAnalise);
        // Definitions are small XML files: a reply beyond the memory limit is none.
        baixarArquivo(url, arquivoDefinicoes(), 1.0, nullptr, CUrlDownload::limiteMemoria());
    }
    lerDefinicoes();
}

void CPlanejamento::lerDefinicoes()
{
    const QString arquivo = arquivoDefinicoes();
    const QString backup = caminhoParaLer(arquivo + QStringLiteral(".bk"));
    if (lerXml(arquivo).isEmpty() && !fases.isEmpty()) {
        if (!QFile::exists(backup))
            QFile::copy(arquivo, backup);
        return;
    }
    lerXml(backup);
}

namespace
{
bool temTrabalho(const CFases* f)
{
    return !f->atores.isEmpty() || f->posicao || f->indexPosicao >= 0 || f->concluido || !f->achado.isEmpty()
           || !f->regiao.isEmpty() || f->variaveis != QLatin1String("Nada=0");
}
}

void CPlanejamento::manterTrabalho(CPlanejamento& anterior, const QSet<qint32>& fasesComElementos)
{
    QList<CFases*> mantidas;
    for (CFases* velha : anterior.fases) {
        if (!temTrabalho(velha) && !fasesComElementos.contains(velha->numero))
            continue;
        CFases* nova = buscarFase(fases, velha->numero);
        if (!nova) {
            // Missing from the new definitions: the phase itself stays, and every phase above
            // it that the new definitions lack.
            for (CFases* f = velha; f && !buscarFase(fases, f->numero); f = f->pai) {
                if (!mantidas.contains(f))
                    mantidas.append(f);
            }
            continue;
        }
        nova->atores.append(velha->atores);
        velha->atores.clear();
        nova->posicao = velha->posicao;
        nova->indexPosicao = velha->indexPosicao;
        nova->concluido = velha->concluido;
        nova->achado = velha->achado;
        nova->regiao = velha->regiao;
        nova->variaveis = velha->variaveis;
    }
    // In the order of the old document, parents before their children.
    for (CFases* velha : anterior.fases) {
        if (!mantidas.contains(velha))
            continue;
        fases.append(velha);
        if (!velha->arquivo.isEmpty())
            fasesArquivo.append(velha);
    }
    // Parents are looked up by number in this document.
    for (CFases* f : qAsConst(mantidas))
        if (f->pai)
            f->pai = buscarFase(fases, f->pai->numero);
}

QString CPlanejamento::lerXml(const QString& caminho)
{
    return lerXml(caminho, nullptr);
}

QString CPlanejamento::lerXml(const QString& caminho, IExamePST* exame)
{
    CLeitorPlano leitor(this, exame);
    return leitor.ler(caminho);
}
