/*
 * Holds a phase's texts as size-limited bytes, turns a phase into JSON, and searches and toggles
 * phases in a flat list. The setters encode their text and pass it through cortar(); the getters
 * decode with the same encoding, so the two must change together. Tree links are compared by the
 * parent's number, and setMostrarFase() follows them downwards from one phase.
 */
#include "CFases.h"

#include "CDadosAtor.h"
#include "CPosicao.h"

#include <QJsonArray>
#include <QSet>

CFases::~CFases()
{
    // Only the elements are deleted; pai and posicao are left alone. Copying is disabled, so two
    // phases cannot delete the same elements.
    qDeleteAll(atores);
}

QByteArray CFases::cortar(const QByteArray& bytes, int capacidade, bool utf8)
{
    // One byte is kept for the terminator: with capacity 50, 49 bytes pass unchanged and 50 are
    // cut to 49.
    if (bytes.size() < capacidade)
        return bytes;
    int n = capacidade - 1;
    // Byte n is the first one dropped. With capacity 50 and a two-byte character at bytes 48 and
    // 49, n goes from 49 to 48 and the whole character is left out. Latin-1 skips this because
    // each byte is a character there.
    if (utf8) {
        // Step back over continuation bytes so the cut falls between characters.
        while (n > 0 && (uchar(bytes.at(n)) & 0xC0) == 0x80)
            --n;
    }
    return bytes.left(n);
}

void CFases::setDescricao(const QString& texto) { descricao = cortar(texto.toLatin1(), CAP_DESCRICAO, false); }
void CFases::setArquivo(const QString& texto) { arquivo = cortar(texto.toLatin1(), CAP_ARQUIVO, false); }
void CFases::setAnotacao(const QString& texto) { anotacao = cortar(texto.toUtf8(), CAP_ANOTACAO, true); }
void CFases::setAjuda(const QString& texto) { ajuda = cortar(texto.toUtf8(), CAP_AJUDA, true); }
void CFases::setIcone(const QString& texto) { icone = cortar(texto.toUtf8(), CAP_ICONE, true); }

QString CFases::getValorAnotacao(const QString& chave, const QString& padrao) const
{
    const QString prefixo = chave + QLatin1Char('=');
    const QStringList linhas = getAnotacao().split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        // Only the ends of the line are trimmed: " Cor=3 " gives "3" for the key "cor", while "Cor
        // =3" does not match. The first matching line wins.
        const QString t = linha.trimmed();
        if (t.startsWith(prefixo, Qt::CaseInsensitive))
            return t.mid(prefixo.size());
    }
    return padrao;
}

QJsonObject CFases::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("numero"), numero);
    o.insert(QStringLiteral("mostrar"), mostrar);
    o.insert(QStringLiteral("descricao"), getDescricao());
    o.insert(QStringLiteral("ordem"), ordem);
    o.insert(QStringLiteral("ferramentaPadrao"), ferramentaPadrao);
    o.insert(QStringLiteral("cor"), cor);
    o.insert(QStringLiteral("ajuda"), getAjuda());
    o.insert(QStringLiteral("anotacao"), getAnotacao());
    o.insert(QStringLiteral("concluido"), concluido);
    o.insert(QStringLiteral("tipoElemento"), tipoElemento);
    o.insert(QStringLiteral("elemento"), elemento);
    // The parent is written as its number, with 0 standing for none.
    o.insert(QStringLiteral("pai"), pai ? pai->numero : 0);
    o.insert(QStringLiteral("destacar"), destacar);
    o.insert(QStringLiteral("icone"), getIcone());
    o.insert(QStringLiteral("arquivo"), getArquivo());
    o.insert(QStringLiteral("tipoImagem"), tipoImagem);
    o.insert(QStringLiteral("relatorio"), relatorio);
    QJsonArray lista;
    for (const CDadosAtor* ator : atores)
        lista.append(ator->toJson());
    o.insert(QStringLiteral("atores"), lista);
    o.insert(QStringLiteral("posicao"), posicao ? QJsonValue(posicao->toJson()) : QJsonValue());
    o.insert(QStringLiteral("indexPosicao"), indexPosicao);
    o.insert(QStringLiteral("variaveis"), variaveis);
    o.insert(QStringLiteral("achado"), achado);
    o.insert(QStringLiteral("regiao"), regiao);
    return o;
}

CFases* buscarFase(const QList<CFases*>& fases, qint32 numero)
{
    for (CFases* f : fases)
        if (f->numero == numero)
            return f;
    return nullptr;
}

qint32 maiorNumeroFase(const QList<CFases*>& fases)
{
    // Starting at 0 makes an empty list give 0 and ignores negative numbers.
    qint32 maior = 0;
    for (const CFases* f : fases)
        maior = qMax(maior, f->numero);
    return maior;
}

namespace {
void mostrarRecursivo(const QList<CFases*>& fases, CFases* fase, bool mostrar, QSet<CFases*>& visitadas)
{
    // Each phase is handled once, which ends the recursion even if parent links form a loop.
    if (visitadas.contains(fase))
        return;
    visitadas.insert(fase);
    fase->mostrar = mostrar;
    for (CFases* filha : fases) {
        if (filha->pai && filha->pai->numero == fase->numero) {
            CFases* alvo = buscarFase(fases, filha->numero);
            if (alvo)
                mostrarRecursivo(fases, alvo, mostrar, visitadas);
        }
    }
}
} // namespace

void setMostrarFase(const QList<CFases*>& fases, qint32 numero, bool mostrar)
{
    CFases* fase = buscarFase(fases, numero);
    if (!fase)
        return;
    QSet<CFases*> visitadas;
    mostrarRecursivo(fases, fase, mostrar, visitadas);
}
