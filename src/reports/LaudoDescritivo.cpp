/*
 * Turns the tree of phases into HTML, wraps it as a plain document or one with a heading, and
 * builds the JSON bodies of an upload. Both documents go through gerarDescritivo, which walks down
 * from the root by asking filhosOrdenados for each phase's children. The phases are only read, and
 * the text grows in one string passed down the recursion. Byte fields end at their first zero byte
 * and are decoded before use.
 */
#include "LaudoDescritivo.h"

#include "CFases.h"
#include "CProjeto.h"
#include "CRegiaoPST.h"

#include <QDate>
#include "ArquivoGravacao.h"

#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace
{
const QString kFimLinha = QStringLiteral("\r\n");

// A fixed field's text up to its first zero byte, as Latin-1.
QString textoCampo(const QByteArray& campo)
{
    // A field filled to its end has no zero byte and is then taken whole.
    const int fim = campo.indexOf('\0');
    return QString::fromLatin1(fim < 0 ? campo : campo.left(fim));
}

QDate lerData(const QByteArray& campo)
{
    // Text that does not fit the pattern gives an invalid QDate, which corpoAtendimento tests for
    // when it computes the age.
    return QDate::fromString(textoCampo(campo).trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// `caminho` holds the phases from the start down to the current one, not every phase seen. If A
// and B are each other's parent, starting at A writes B, then A inside it, and stops when B comes
// up again.
void descritivo(const QList<CFases*>& fases, const CRegiaoPST* regioes, int pai, QString* saida,
                QSet<const CFases*>* caminho)
{
    for (CFases* fase : filhosOrdenados(fases, pai)) {
        if (caminho->contains(fase))
            continue;
        // Without a region table the name is empty, and the line still ends in " - ".
        const CRegiao regiao = regioes ? regioes->buscar(fase->regiao) : CRegiao();
        *saida += QStringLiteral("<p>") + kFimLinha;
        *saida += nomeFase(fase).toHtmlEscaped() + QStringLiteral("<br>") + kFimLinha;
        *saida += fase->getAnotacao().toHtmlEscaped() + QStringLiteral(" - ") + regiao.nome.toHtmlEscaped()
                  + QStringLiteral("<br>") + kFimLinha;
        caminho->insert(fase);
        // Children are looked up by number, so phases that share a number would each show the same
        // children. The call comes before the closing tag, which is what nests them.
        descritivo(fases, regioes, fase->numero, saida, caminho);
        // Taken off again on the way back, so only the ancestors of a phase can block it.
        caminho->remove(fase);
        *saida += QStringLiteral("</p>") + kFimLinha;
    }
}
}

QList<CFases*> filhosOrdenados(const QList<CFases*>& fases, int pai)
{
    QList<CFases*> filhos;
    // Null entries and phases without a parent are passed over. Each call scans the whole list, so
    // a full report costs one scan per phase written.
    for (CFases* f : fases)
        if (f && f->pai && f->pai->numero == pai)
            filhos.append(f);
    // With Ordem 2, 1, 1 the two phases of Ordem 1 come first, in the order the list had them.
    std::stable_sort(filhos.begin(), filhos.end(), [](const CFases* a, const CFases* b) { return a->ordem < b->ordem; });
    return filhos;
}

QString nomeFase(const CFases* fase)
{
    const int fim = fase->descricao.indexOf('\0');
    const QByteArray bytes = fim < 0 ? fase->descricao : fase->descricao.left(fim);
    const QString latin1 = QString::fromLatin1(bytes);
    const QString utf8 = QString::fromUtf8(bytes);
    // "Crânio" stored as UTF-8 has 7 bytes: 7 characters as Latin-1 but 6 as UTF-8, so UTF-8 is
    // taken. Plain ASCII has equal lengths and reads the same either way. Stored as Latin-1, its
    // "â" is no valid UTF-8 and yields a replacement character, so Latin-1 stays.
    if (utf8.size() != latin1.size() && !utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return latin1;
}

void gerarDescritivo(const QList<CFases*>& fases, const CRegiaoPST* regioes, int pai, QString* saida)
{
    if (!saida)
        return;
    // Starts empty for each report, so nothing carries over between calls.
    QSet<const CFases*> caminho;
    descritivo(fases, regioes, pai, saida, &caminho);
}

QString documentoDescritivo(const QList<CFases*>& fases, const CRegiaoPST* regioes)
{
    QString texto = QStringLiteral("<html><body>") + kFimLinha;
    // Starts with the children of the root; the root phase itself gets no paragraph.
    gerarDescritivo(fases, regioes, kRaizLaudo, &texto);
    texto += QStringLiteral("</body></html>") + kFimLinha;
    return texto;
}

QString documentoLaudo(const QList<CFases*>& fases, const CRegiaoPST* regioes, const QString& enderecoLogo,
                       const QString& identificacaoClinica)
{
    QString texto = QStringLiteral("<html><body>") + kFimLinha;
    texto += QStringLiteral("<table width='600px'><tr><td colspan='2' rowspan='2'><img src='")
             + enderecoLogo.toHtmlEscaped()
             + QStringLiteral("' width='30px'/></td><td align='center'>LAUDO RADIOGRAFICO</td></tr>"
                              "<tr><td align='center'>")
             + identificacaoClinica.toHtmlEscaped() + QStringLiteral("</td></tr></table>");
    gerarDescritivo(fases, regioes, kRaizLaudo, &texto);
    texto += QStringLiteral("</body></html>") + kFimLinha;
    return texto;
}

// Only the two ids and the text vary; the other values are constants of the request.
QJsonObject corpoArquivoIA(qint32 seqAtend, qint32 idCliente, const QString& texto)
{
    return QJsonObject{{QStringLiteral("Id"), 0},
                       {QStringLiteral("App"), QStringLiteral("3da")},
                       {QStringLiteral("SeqAtend"), seqAtend},
                       {QStringLiteral("IdCliente"), idCliente},
                       {QStringLiteral("Texto"), texto},
                       {QStringLiteral("Complemento"), QStringLiteral("LDDN.txt")}};
}

QJsonObject corpoAtendimento(const CProjeto& projeto)
{
    const QDate atendimento = lerData(projeto.dataAtend);
    const QDate nascimento = lerData(projeto.dataNasc);
    // The age below looks at years alone: born 20/12/1980 and seen on 10/01/2020 gives 40.
    const QString formato = QStringLiteral("yyyy-MM-dd");
    // Years subtracted, as the service expects; an unreadable date counts as year 0.
    const int idade = (atendimento.isValid() ? atendimento.year() : 0) - (nascimento.isValid() ? nascimento.year() : 0);
    return QJsonObject{
        {QStringLiteral("Id"), 0},
        {QStringLiteral("SeqAtend"), projeto.seqAtend},
        {QStringLiteral("Paciente"), textoCampo(projeto.paciente)},
        {QStringLiteral("Status"), QStringLiteral("Atendido")},
        {QStringLiteral("DataAtend"), atendimento.toString(formato) + QStringLiteral("T09:49:09")},
        {QStringLiteral("DataNasc"), nascimento.toString(formato)},
        {QStringLiteral("Idade"), QString::number(idade)},
        {QStringLiteral("Indicacao"), textoCampo(projeto.indicacao)},
        {QStringLiteral("CodIndicacao"), 0},
        {QStringLiteral("IdPaciente"), 1},
        {QStringLiteral("Sexo"), projeto.sexo == 'M' ? QStringLiteral("Masculino") : QStringLiteral("Feminino")},
        {QStringLiteral("Regs"), 1}};
}

bool gravarTextoLaudo(const QString& caminho, const QString& texto)
{
    ArquivoGravacao arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    // The line feed means even an empty text produces a file of one byte. The outcome is read from
    // commit, not from this call.
    arquivo.write(texto.toUtf8() + '\n');
    return arquivo.commit();
}
