/*
 * Loads a saved plan from XML into a plan object and, when a study is current, into that study's
 * state. ler() checks the file and its encoding, then gives each known section to a method of its
 * own, which walks the children with proximoFilho(). All of them share one forward-only reader, so
 * whoever takes an element must leave the reader on its end tag. Errors travel in that reader: a
 * refused number or broken XML ends the nested loops, and ler() turns the error into the text it
 * returns.
 */
#include "CLeitorPlano.h"

#include "CBuildPST.h"
#include "CConfigPlano.h"
#include "CDadosAtor.h"
#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CFases.h"
#include "CFormatoXml.h"
#include "CObliquo.h"
#include "CPlanejamento.h"
#include "CProjeto.h"
#include "CProtocolosPST.h"
#include "ArquivoRegular.h"
#include "IExamePST.h"

#include "CParametros.h"
#include "TipoVista.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {
using F = CFormatoXml;

// Advances to the next start tag inside the element `fim`; false at its end tag, at the end
// of the document or at an error (check `r` to tell them apart).
bool proximoFilho(QXmlStreamReader& r, const QString& fim)
{
    // The caller must consume each child whole before calling again. The children of an unread
    // element would be returned as if they were direct ones, and a nested end tag with the name
    // `fim` would end the loop too early.
    while (!r.atEnd() && !r.hasError()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement)
            return true;
        if (t == QXmlStreamReader::EndElement && r.name() == fim)
            return false;
    }
    return false;
}

bool terminou(const QXmlStreamReader& r)
{
    // Tells the two endings of a proximoFilho() loop apart: false after the section's own end tag
    // inside the document, true when the document ran out or broke before it.
    return r.atEnd() || r.hasError();
}

QString texto(QXmlStreamReader& r)
{
    // Nested elements are passed over instead of raising an error, and the reader ends on the
    // element's own end tag, as proximoFilho() needs.
    return r.readElementText(QXmlStreamReader::SkipChildElements);
}

// A value that does not parse stops the reader: the plan is damaged, not read with a 0.
qint32 inteiro(QXmlStreamReader& r)
{
    // The text is kept so that it can be handed to recusarNumero(). The value is returned even
    // when refused, so a caller may store it before its next loop test sees the reader's error.
    const QString t = texto(r);
    bool valido = true;
    const qint32 v = F::lerInteiro(t, &valido);
    if (!valido)
        F::recusarNumero(r, t);
    return v;
}

double real(QXmlStreamReader& r)
{
    // Works as inteiro() does: a refused value still comes back, and the caller stops at its next
    // call to proximoFilho() or terminou().
    const QString t = texto(r);
    bool valido = true;
    const double v = F::lerReal(t, &valido);
    if (!valido)
        F::recusarNumero(r, t);
    return v;
}

// Skips the element the reader stands on (its start tag was just read).
void pular(QXmlStreamReader& r)
{
    r.skipCurrentElement();
}

// The offset of the first byte sequence that is not UTF-8 (overlong forms, surrogates and
// values past U+10FFFF included), -1 when there is none.
int primeiroByteInvalidoUtf8(const QByteArray& b)
{
    const int n = b.size();
    // Stands on the first byte of a sequence throughout, so the offset returned is where the
    // sequence starts, even when a later byte of it is the wrong one.
    int i = 0;
    while (i < n) {
        const uchar c = uchar(b[i]);
        // k is the number of continuation bytes, minimo the smallest code point allowed at that
        // length, and v gathers the bits. For C3 AD, k is 1 and v starts at 3; the second byte
        // makes it (3 << 6) | 0x2D = 0xED, which is not below 0x80 and passes.
        int k = 0;
        uint minimo = 0, v = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            k = 1, minimo = 0x80, v = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            k = 2, minimo = 0x800, v = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            k = 3, minimo = 0x10000, v = c & 0x07;
        } else {
            return i;
        }
        // The last byte needed is at i + k. A sequence cut by the end of the data counts as
        // invalid from its first byte, and the loop below can index without a further check.
        if (i + k >= n)
            return i;
        for (int j = 1; j <= k; ++j) {
            const uchar d = uchar(b[i + j]);
            if ((d & 0xC0) != 0x80)
                return i;
            v = (v << 6) | (d & 0x3F);
        }
        // C0 80 decodes to 0, below the minimum of 0x80 for two bytes, and is refused here as an
        // overlong form.
        if (v < minimo || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return i;
        i += k + 1;
    }
    return -1;
}

// "line L, column C" of a byte offset (lines and columns counted from 1, columns in bytes).
QString posicaoTexto(const QByteArray& b, int offset)
{
    // In "ab\ncd", offset 4 has one line break before it, so the line is 2. The line starts at
    // offset 3, which gives column 4 - 3 + 1 = 2.
    const int linha = int(b.left(offset).count('\n')) + 1;
    // At the first byte there is no line before (lastIndexOf from -1 would search from the
    // end of the document).
    const int inicioLinha = offset > 0 ? b.lastIndexOf('\n', offset - 1) + 1 : 0;
    return QStringLiteral("line %1, column %2").arg(linha).arg(offset - inicioLinha + 1);
}

// A document that declares no encoding, or UTF-8, must be UTF-8 throughout.
bool declaraUtf8(const QByteArray& b)
{
    // A byte order mark also makes this test fail, so a document that starts with one is checked
    // as UTF-8.
    if (!b.startsWith("<?xml"))
        return true;
    // Only the text before the first "?>" is searched, in lower case. Without a "?>" the slice is
    // empty and the document counts as UTF-8. With encoding="ISO-8859-1" the result is false: the
    // byte check is skipped and the XML reader decodes by the declaration.
    const QByteArray declaracao = b.left(qMax(0, b.indexOf("?>"))).toLower();
    return !declaracao.contains("encoding") || declaracao.contains("utf-8") || declaracao.contains("utf8");
}

} // namespace

// The position of a name here is the index of its value in the vector that lerReposicao() passes
// on, from 0 for cirurgicoSupX to 11 for giroTerapeuticoInf. The order is therefore part of the
// contract with setReposicao().
const char* const CLeitorPlano::NOMES_REPOSICAO[12] = {
    "cirurgicoSupX",   "cirurgicoSupY",   "cirurgicoInfX",    "cirurgicoInfY",
    "terapeuticoSupX", "terapeuticoSupY", "terapeuticoInfX",  "terapeuticoInfY",
    "giroCirurgicoSup", "giroCirurgicoInf", "giroTerapeuticoSup", "giroTerapeuticoInf"};

// The current study is taken once, at construction. Both it and `lista` may be null; ler() then
// passes over the sections that would write to them.
CLeitorPlano::CLeitorPlano(CPlanejamento* plano, IExamePST* lista)
    : m_plano(plano), m_lista(lista), m_exame(IExamePST::atual())
{
}

// Restores two known names whose accented letters were saved as U+FFFD. That character is itself
// valid UTF-8, so the byte check in ler() does not stop at it. The comparison is exact, and any
// other name is returned unchanged.
QString CLeitorPlano::repararNome(const QString& nome)
{
    const QChar sub(0xFFFD);
    if (nome == QStringLiteral("Mand") + sub + QStringLiteral("bula"))
        return QStringLiteral("Mand\u00EDbula");
    if (nome == QStringLiteral("Posi") + sub + sub + QStringLiteral("o Natural"))
        return QStringLiteral("Posi\u00E7\u00E3o Natural");
    return nome;
}

QString CLeitorPlano::ler(const QString& caminho)
{
    // Phases dropped here stay allocated: callers may still hold them.
    m_plano->fases.clear();
    // Both lists are emptied before the file is looked at, so a missing or unreadable plan also
    // leaves no phases behind.
    m_plano->fasesArquivo.clear();

    // A missing plan is no error and returns the same empty text as a good read. A link whose
    // target is gone does not count as missing and goes on to lerArquivoRegular().
    if (!QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink())
        return QString();
    QByteArray conteudo;
    const QString problema = lerArquivoRegular(caminho, &conteudo);
    if (!problema.isEmpty())
        return problema;

    // Bytes that are not UTF-8 break the document where they stand: the reader is told that
    // place, and reads what comes before it.
    QString quebra;
    if (declaraUtf8(conteudo)) {
        const int invalido = primeiroByteInvalidoUtf8(conteudo);
        if (invalido >= 0) {
            // The bytes FF and FE do not occur in UTF-8, so a UTF-16 byte order mark is found
            // invalid at offset 0. Nothing is left to parse then, and this message is the whole
            // result.
            const bool utf16 = conteudo.startsWith("\xff\xfe") || conteudo.startsWith("\xfe\xff");
            quebra = posicaoTexto(conteudo, invalido)
                     + (utf16 ? QStringLiteral(": the plan is written in UTF-16, not UTF-8")
                              : QStringLiteral(": bytes that are not UTF-8"));
            // The shortened document usually makes the XML reader fail at the cut as well.
            // `quebra` is therefore returned ahead of the reader's own error, since it names the
            // cause.
            conteudo.truncate(invalido);
        }
    }

    QXmlStreamReader r(conteudo);
    while (!terminou(r)) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef n = r.name();
        bool ok = true;
        // Entered, not skipped, so that the phases inside it come up in this same loop. An unknown
        // element is skipped whole, which for an unknown root means everything in it.
        if (n == QLatin1String("ArrayOfFase"))
            continue;
        if (n == QLatin1String("Fase")) {
            ok = lerFase(r);
        } else if (n == QLatin1String("Reposicao")) {
            // Without a list the comma expression skips the section and yields true, so loading
            // goes on with the next one.
            ok = m_lista ? lerReposicao(r) : (pular(r), true);
        } else if (n == QLatin1String("Angulo")) {
            ok = m_lista ? lerAngulo(r) : (pular(r), true);
        } else if (n == QLatin1String("selecao") && m_exame) {
            // The test of m_exame is part of the condition here and in the sections below: without
            // a study they fall to the last branch and are skipped.
            ok = lerSelecao(r);
        } else if (n == QLatin1String("varios") && m_exame) {
            ok = lerVarios(r);
        } else if (n == QLatin1String("obliquo") && m_exame) {
            ok = lerObliquos(r);
        } else if (n == QLatin1String("config") && m_exame) {
            ok = lerConfig(r);
        } else if (n == QLatin1String("projeto") && m_exame) {
            ok = lerProjeto(r);
        } else if (n == QLatin1String("DicomInfo") && m_exame) {
            ok = lerDicomInfo(r);
        } else {
            pular(r);
        }
        // False means that the section was cut off or broken; the cause stays in `r` and is turned
        // into text after the loop.
        if (!ok)
            break;
    }
    // A document that breaks anywhere is not the plan that was saved: the caller is told
    // where, and decides what becomes of the phases read before.
    if (!quebra.isEmpty())
        return quebra;
    if (r.hasError()) {
        return QStringLiteral("line %1, column %2: %3")
            .arg(r.lineNumber())
            .arg(r.columnNumber())
            .arg(r.errorString());
    }

    // Protocols come last because lerXml() is given the finished phase list. The returns above
    // keep a damaged plan from getting this far.
    if (!m_plano->fases.isEmpty()) {
        const QString protocolos = CParametros::getInstancia()->caminhoDados(QStringLiteral("protocolos.xml"));
        if (QFile::exists(protocolos)) {
            CProtocolosPST leitor;
            leitor.lerXml(protocolos, m_plano->fases);
        }
    }
    return QString();
}

bool CLeitorPlano::lerFase(QXmlStreamReader& r)
{
    auto* fase = new CFases;
    const QString fim = QStringLiteral("Fase");
    while (proximoFilho(r, fim)) {
        const QStringRef n = r.name();
        // "Pai" is looked up among the phases already in the plan, so a parent has to stand before
        // its children in the file. The name `n` refers to the reader's own text and is valid only
        // until the next read; each branch is done with it before it takes the value.
        if (n == QLatin1String("Id")) fase->numero = inteiro(r);
        else if (n == QLatin1String("Mostrar")) fase->mostrar = inteiro(r) != 0;
        else if (n == QLatin1String("Descricao")) fase->setDescricao(texto(r));
        else if (n == QLatin1String("Ordem")) fase->ordem = inteiro(r);
        else if (n == QLatin1String("FerramentaPadrao")) fase->ferramentaPadrao = inteiro(r);
        else if (n == QLatin1String("Cor")) fase->cor = inteiro(r);
        else if (n == QLatin1String("Ajuda")) fase->setAjuda(texto(r));
        else if (n == QLatin1String("Anotacao")) fase->setAnotacao(texto(r));
        else if (n == QLatin1String("TipoElemento")) fase->tipoElemento = inteiro(r);
        else if (n == QLatin1String("Elemento")) fase->elemento = inteiro(r);
        else if (n == QLatin1String("Pai")) fase->pai = buscarFase(m_plano->fases, inteiro(r));
        else if (n == QLatin1String("NomeArquivo")) fase->setArquivo(texto(r));
        else if (n == QLatin1String("Icone")) fase->setIcone(texto(r));
        else if (n == QLatin1String("DestacarImagem")) fase->destacar = inteiro(r) != 0;
        else if (n == QLatin1String("TipoImagem")) fase->tipoImagem = inteiro(r);
        else if (n == QLatin1String("Relatorio")) fase->relatorio = inteiro(r);
        else if (n == QLatin1String("Variaveis")) fase->variaveis = texto(r);
        else if (n == QLatin1String("Achado")) fase->achado = texto(r);
        else if (n == QLatin1String("Regiao")) fase->regiao = texto(r);
        else if (n == QLatin1String("IndexPosicao")) {
            fase->indexPosicao = inteiro(r);
            if (m_exame) {
                // The index is kept in the phase even when the study has no position for it; only
                // the pointer then stays unset.
                QList<CPosicao*>* posicoes = m_exame->buildPST()->getPosicoes();
                if (!posicoes->isEmpty() && fase->indexPosicao >= 0 && fase->indexPosicao < posicoes->size())
                    fase->posicao = posicoes->at(fase->indexPosicao);
            }
        } else if (n == QLatin1String("Atores")) {
            // lerAtores() fails only once the reader has ended or broken, so `completa` comes out
            // false after this break.
            if (!lerAtores(r, fase))
                break;
        } else {
            pular(r);
        }
    }
    // A phase cut off by the end of the document is still added.
    const bool completa = !terminou(r);
    m_plano->adicionarFase(fase);
    return completa;
}

bool CLeitorPlano::lerAtores(QXmlStreamReader& r, CFases* fase)
{
    const QString fim = QStringLiteral("Atores");
    while (proximoFilho(r, fim)) {
        if (r.name() != QLatin1String("Ator")) {
            pular(r);
            continue;
        }
        auto* ator = new CDadosAtor;
        const bool ok = lerAtor(r, ator);
        // Copies the number read so far: "Id" has to stand before "Atores" in the file for the
        // actors to carry their phase's number.
        ator->fase = fase->numero;
        // Attached before the result is tested, so an actor cut off by damage is kept with the
        // fields it has, as its phase is.
        fase->atores.append(ator);
        if (!ok)
            return false;
    }
    return !terminou(r);
}

bool CLeitorPlano::lerAtor(QXmlStreamReader& r, CDadosAtor* a)
{
    const QString fim = QStringLiteral("Ator");
    while (proximoFilho(r, fim)) {
        // A copy, not a reference into the reader: the indexed branches below use the name in the
        // same statement as real(), which moves the reader on and would invalidate a reference.
        const QString n = r.name().toString();
        if (n == QLatin1String("Nome")) {
            a->nome = texto(r);
            // An actor named "mm", in upper or lower case, shows its measure by default. A
            // "MostraMedida" element that comes after the name still overrides this.
            if (a->nome.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0)
                a->mostraMedida = true;
        } else if (n == QLatin1String("Lado")) a->lado = inteiro(r);
        else if (n == QLatin1String("Status")) a->status = inteiro(r);
        else if (n == QLatin1String("Espessura")) a->espessura = real(r);
        else if (n == QLatin1String("Contorno")) a->contorno = inteiro(r) != 0;
        else if (n == QLatin1String("Cor")) a->cor = inteiro(r);
        else if (n == QLatin1String("Opacidade")) a->opacidade = real(r);
        else if (n == QLatin1String("Comprimento")) a->comprimento = real(r);
        else if (n == QLatin1String("RespeitaAngular")) a->respeitaAngular = inteiro(r) == 1;
        else if (n == QLatin1String("MostraMedida")) a->mostraMedida = inteiro(r) == 1;
        else if (n == QLatin1String("Regiao")) a->regiao = texto(r);
        else if (n == QLatin1String("Tipo")) a->tipo = inteiro(r);
        else if (n == QLatin1String("Fechado")) {
            // Only the value 1 closes the curve, while "Contorno" above takes any nonzero number
            // as true. The presence of the element, even with 0, marks the actor as having a
            // curve.
            a->fechado = inteiro(r) == 1;
            a->temCurva = true;
        } else if (n == QLatin1String("SelCurva")) {
            while (proximoFilho(r, QStringLiteral("SelCurva"))) {
                if (r.name() == QLatin1String("Sel"))
                    a->selCurva.append(real(r));
                else
                    pular(r);
            }
        } else if (n == QLatin1String("Itens")) {
            while (proximoFilho(r, QStringLiteral("Itens"))) {
                if (r.name() != QLatin1String("bz")) {
                    pular(r);
                    continue;
                }
                // A coordinate that the point does not give stays 0.
                double x = 0, y = 0, z = 0;
                while (proximoFilho(r, QStringLiteral("bz"))) {
                    if (r.name() == QLatin1String("x")) x = real(r);
                    else if (r.name() == QLatin1String("y")) y = real(r);
                    else if (r.name() == QLatin1String("z")) z = real(r);
                    else pular(r);
                }
                // Leaves before the point is added, so a point cut off halfway does not enter the
                // curve. The test after the branches then reports the cut.
                if (terminou(r))
                    break;
                a->adicionarPonto(0, x, y, z);
            }
        } else if (a->lado == TipoVista::Panoramica && n.size() == 8 && n.startsWith(QLatin1String("Posicao"))) {
            // The last character of the name is the index: "Posicao1" writes posicao[1]. A digit
            // above 2 is clamped to 2, and a character that is no digit gives -1 and is clamped to
            // 0. These elements are taken only when "Lado" has already been read as Panoramica;
            // before that they are skipped.
            a->posicao[qBound(0, n.at(7).digitValue(), 2)] = real(r);
        } else if (a->lado == TipoVista::Panoramica && n.size() == 11 && n.startsWith(QLatin1String("Orientacao"))) {
            a->orientacao[qBound(0, n.at(10).digitValue(), 2)] = real(r);
        } else if (a->lado == TipoVista::Panoramica && n.size() == 7 && n.startsWith(QLatin1String("Escala"))) {
            a->escala[qBound(0, n.at(6).digitValue(), 2)] = real(r);
        } else {
            pular(r);
        }
        // The inner loops end in the same way at their end tag and at an error; this is where the
        // two are told apart.
        if (terminou(r))
            return false;
    }
    return !terminou(r);
}

bool CLeitorPlano::lerReposicao(QXmlStreamReader& r)
{
    // Starts with twelve zeros, so a name absent from the section is passed on as 0.0.
    QVector<double> valores(12, 0.0);
    while (proximoFilho(r, QStringLiteral("Reposicao"))) {
        bool achou = false;
        for (int i = 0; i < 12; ++i) {
            if (r.name() == QLatin1String(CLeitorPlano::NOMES_REPOSICAO[i])) {
                valores[i] = real(r);
                achou = true;
                break;
            }
        }
        if (!achou)
            pular(r);
    }
    // A section that was cut off is discarded here, before anything reaches the list: the twelve
    // values are set together or not at all.
    if (terminou(r))
        return false;
    m_lista->setReposicao(valores);
    return true;
}

bool CLeitorPlano::lerAngulo(QXmlStreamReader& r)
{
    double sup = 0, inf = 0;
    // Starts from the angles now in the list, so an element absent from the section keeps its
    // present value instead of becoming 0.
    m_lista->angulos(&sup, &inf);
    while (proximoFilho(r, QStringLiteral("Angulo"))) {
        if (r.name() == QLatin1String("superior")) sup = real(r);
        else if (r.name() == QLatin1String("inferior")) inf = real(r);
        else pular(r);
    }
    m_lista->setAngulos(sup, inf);
    return !terminou(r);
}

bool CLeitorPlano::lerSelecao(QXmlStreamReader& r)
{
    QVector<double>& valores = m_exame->valoresSelecao();
    while (proximoFilho(r, QStringLiteral("selecao"))) {
        if (r.name() != QLatin1String("corteSelecionado")) {
            pular(r);
            continue;
        }
        // Read before the limit is tested, so that the reader gets past the element even when its
        // value is dropped. The values go after those the study already holds, and these count
        // towards the limit.
        const double v = real(r);
        // The holder keeps at most 500 values; later ones are dropped.
        if (valores.size() < 500)
            valores.append(v);
    }
    return !terminou(r);
}

bool CLeitorPlano::lerVarios(QXmlStreamReader& r)
{
    // Both accessors return references, so a value reaches the study as soon as it is read and
    // stays there if the section breaks later.
    while (proximoFilho(r, QStringLiteral("varios"))) {
        if (r.name() == QLatin1String("planohsel")) m_exame->planoHSel() = inteiro(r);
        else if (r.name() == QLatin1String("planovsel")) m_exame->planoVSel() = inteiro(r);
        else pular(r);
    }
    return !terminou(r);
}

bool CLeitorPlano::lerObliquos(QXmlStreamReader& r)
{
    // The old records stay allocated: views may still hold them.
    QList<CObliquo*>& lista = m_exame->obliquos();
    lista.clear();
    while (proximoFilho(r, QStringLiteral("obliquo"))) {
        if (r.name() != QLatin1String("curvaObq")) {
            pular(r);
            continue;
        }
        auto* obq = new CObliquo;
        // The default id is the record's place in the list, 2 for the third one. An "idobq"
        // element in the file replaces it.
        obq->idobq = lista.size();
        if (!lerObliquo(r, obq)) {
            // This record has not entered the list, so no view can hold it and it can be deleted,
            // unlike the old ones above.
            delete obq;
            return false;
        }
        lista.append(obq);
    }
    return !terminou(r);
}

bool CLeitorPlano::lerObliquo(QXmlStreamReader& r, CObliquo* o)
{
    while (proximoFilho(r, QStringLiteral("curvaObq"))) {
        const QStringRef n = r.name();
        if (n == QLatin1String("idobq")) o->idobq = inteiro(r);
        else if (n == QLatin1String("angx")) o->angx = real(r);
        else if (n == QLatin1String("angy")) o->angy = real(r);
        else if (n == QLatin1String("angz")) o->angz = real(r);
        else if (n == QLatin1String("alturaCorte")) o->alturaCorte = real(r);
        else if (n == QLatin1String("meioArco")) {
            const double v = real(r);
            // NaN would spread through any arithmetic done with it, so it is stored as 0.
            o->meioArco = qIsNaN(v) ? 0.0 : v;
        } else if (n == QLatin1String("nome")) o->setNome(repararNome(texto(r)));
        else if (n == QLatin1String("legenda1")) o->setLegenda(1, texto(r));
        else if (n == QLatin1String("legenda2")) o->setLegenda(2, texto(r));
        else if (n == QLatin1String("legenda3")) o->setLegenda(3, texto(r));
        else if (n == QLatin1String("legenda4")) o->setLegenda(4, texto(r));
        else if (n == QLatin1String("espelharAntes")) o->espelharAntes = inteiro(r) != 0;
        else if (n == QLatin1String("espelharDepois")) o->espelharDepois = inteiro(r) != 0;
        else if (n == QLatin1String("selecao")) {
            // This is the record's own selection, apart from the study's section of the same name
            // read by lerSelecao(), and it has no limit of 500. The inner loop runs to its end
            // tag, so the outer one continues with the next field.
            while (proximoFilho(r, QStringLiteral("selecao"))) {
                if (r.name() == QLatin1String("corteSelecionado"))
                    o->selecao.append(real(r));
                else
                    pular(r);
            }
        } else if (n == QLatin1String("elementos")) {
            o->elementos.clear();
            while (proximoFilho(r, QStringLiteral("elementos"))) {
                if (r.name() != QLatin1String("elemento")) {
                    pular(r);
                    continue;
                }
                auto* e = new CDadosAtor;
                // Appended before its fields are read, so an element cut off by damage is already
                // in the record's list when the method returns early.
                o->elementos.append(e);
                while (proximoFilho(r, QStringLiteral("elemento"))) {
                    const QStringRef c = r.name();
                    // The elements reuse the actor type: "arq" goes into the name, and the
                    // suffixes x, y and z stand for indexes 0, 1 and 2, where lerAtor() takes a
                    // digit.
                    if (c == QLatin1String("arq")) e->nome = texto(r);
                    else if (c == QLatin1String("escalax")) e->escala[0] = real(r);
                    else if (c == QLatin1String("escalay")) e->escala[1] = real(r);
                    else if (c == QLatin1String("escalaz")) e->escala[2] = real(r);
                    else if (c == QLatin1String("posicaox")) e->posicao[0] = real(r);
                    else if (c == QLatin1String("posicaoy")) e->posicao[1] = real(r);
                    else if (c == QLatin1String("posicaoz")) e->posicao[2] = real(r);
                    else if (c == QLatin1String("orientacaox")) e->orientacao[0] = real(r);
                    else if (c == QLatin1String("orientacaoy")) e->orientacao[1] = real(r);
                    else if (c == QLatin1String("orientacaoz")) e->orientacao[2] = real(r);
                    else if (c == QLatin1String("opacidade")) e->opacidade = real(r);
                    else if (c == QLatin1String("Comprimento")) e->comprimento = real(r);
                    else pular(r);
                }
                if (terminou(r))
                    return false;
            }
        } else {
            pular(r);
        }
        if (terminou(r))
            return false;
    }
    return !terminou(r);
}

bool CLeitorPlano::lerConfig(QXmlStreamReader& r)
{
    // A reference into the study: settings absent from the section keep their present values, and
    // those read before a break stay changed.
    CConfigPlano& c = m_exame->configPlano();
    while (proximoFilho(r, QStringLiteral("config"))) {
        const QStringRef n = r.name();
        if (n == QLatin1String("colorWindow")) c.colorWindow = real(r);
        else if (n == QLatin1String("colorLevel")) c.colorLevel = real(r);
        else if (n == QLatin1String("ambiente")) c.ambiente = real(r);
        else if (n == QLatin1String("difuso")) c.difuso = real(r);
        else if (n == QLatin1String("opacidade")) c.opacidade = real(r);
        else if (n == QLatin1String("filtrompr")) c.filtrompr = inteiro(r);
        else if (n == QLatin1String("qtdfiltrompr")) c.qtdfiltrompr = inteiro(r);
        else if (n == QLatin1String("raiofiltrompr")) c.raiofiltrompr = real(r);
        else if (n == QLatin1String("filtropan")) c.filtropan = inteiro(r);
        else if (n == QLatin1String("qtdfiltropan")) c.qtdfiltropan = inteiro(r);
        else if (n == QLatin1String("raiofiltropan")) c.raiofiltropan = real(r);
        else if (n == QLatin1String("filtrocts")) c.filtrocts = inteiro(r);
        else if (n == QLatin1String("qtdfiltrocts")) c.qtdfiltrocts = inteiro(r);
        else if (n == QLatin1String("raiofiltrocts")) c.raiofiltrocts = real(r);
        else pular(r);
    }
    return !terminou(r);
}

bool CLeitorPlano::lerProjeto(QXmlStreamReader& r)
{
    // Fields go straight into the study's project as they are read, with one exception:
    // "faixaPaciente" is set on the study itself.
    CProjeto* p = m_exame->projeto();
    while (proximoFilho(r, QStringLiteral("projeto"))) {
        const QStringRef n = r.name();
        // The byte-array fields are stored as Latin-1, which cannot represent characters above
        // U+00FF. The patient's name is handed to setPaciente() as a QString instead.
        if (n == QLatin1String("nome")) p->nome = texto(r).toLatin1();
        else if (n == QLatin1String("angx")) p->angx = real(r);
        else if (n == QLatin1String("angy")) p->angy = real(r);
        else if (n == QLatin1String("angz")) p->angz = real(r);
        else if (n == QLatin1String("paciente")) p->setPaciente(texto(r));
        else if (n == QLatin1String("dataNasc")) p->dataNasc = texto(r).toLatin1();
        else if (n == QLatin1String("sexo")) {
            const QByteArray s = texto(r).toLatin1();
            // Only the first character is kept. An empty element needs its own case because at(0)
            // requires at least one byte.
            p->sexo = s.isEmpty() ? '\0' : s.at(0);
        } else if (n == QLatin1String("indicacao")) p->indicacao = texto(r).toLatin1();
        else if (n == QLatin1String("dataAtend")) p->dataAtend = texto(r).toLatin1();
        else if (n == QLatin1String("idRaca")) p->idRaca = inteiro(r);
        else if (n == QLatin1String("seqAtend")) p->seqAtend = inteiro(r);
        else if (n == QLatin1String("aparelho")) p->aparelho = texto(r).toLatin1();
        else if (n == QLatin1String("centrox")) p->centrox = real(r);
        else if (n == QLatin1String("centroy")) p->centroy = real(r);
        else if (n == QLatin1String("centroz")) p->centroz = real(r);
        else if (n == QLatin1String("clinica")) p->clinica = texto(r).toLatin1();
        else if (n == QLatin1String("idclinica")) p->idclinica = texto(r).toLatin1();
        else if (n == QLatin1String("uuid")) p->uuid = texto(r).toLatin1();
        else if (n == QLatin1String("faixaPaciente")) m_exame->setFaixaPaciente(inteiro(r));
        else pular(r);
    }
    return !terminou(r);
}

bool CLeitorPlano::lerDicomInfo(QXmlStreamReader& r)
{
    CDicomInfoPST* info = m_exame->buildPST()->getDicomInfo();
    // Emptied first, so the section replaces the study's present elements instead of adding to
    // them.
    info->lista.clear();
    while (proximoFilho(r, QStringLiteral("DicomInfo"))) {
        // lerElemento() is relied on to consume the whole "Element". The wrapper "Elements" is
        // neither read nor skipped, so its children come up in this same loop, and its end tag
        // does not match the name the loop waits for.
        if (r.name() == QLatin1String("Element"))
            info->lista.append(CDicomInfoPST::lerElemento(r));
        else if (r.name() != QLatin1String("Elements"))
            pular(r);
    }
    // A document that stops before its end is an error for QXmlStreamReader too, so this test also
    // catches a section that was cut off.
    return !r.hasError();
}
