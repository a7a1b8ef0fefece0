/*
 * Turns a resolved list of slides into the bytes of two XML forms and puts such bytes on disk. The
 * two builders only return a QByteArray, so a caller builds first and then hands the result to
 * gravarArquivoTroca, which alone touches the disk. The helpers after it derive paths, the video
 * title, column counts and stored table texts from their arguments. No state is kept between
 * calls.
 */
#include "ArquivosApresentacao.h"

#include "ArquivoGravacao.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

QByteArray escapado(const QString& texto) { return texto.toHtmlEscaped().toUtf8(); }

// A text as lines ending with CR LF; an empty text is one empty line.
QByteArray linhasCrLf(const QString& texto)
{
    QByteArray bytes = escapado(texto);
    // One final line feed is dropped because the return adds an ending again: "a\nb" and "a\nb\n"
    // both come out as two lines.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    // CR LF is folded to LF first; otherwise the next replace would turn an existing CR LF into CR
    // CR LF.
    bytes.replace("\r\n", "\n");
    bytes.replace('\n', "\r\n");
    return bytes + "\r\n";
}

} // namespace

QByteArray textoRelatorioXml(const QList<SlideApresentacao>& slides)
{
    QByteArray s = "<?xml version='1.0' standalone='yes'?>\r\n<paciente>\r\n";
    for (const SlideApresentacao& slide : slides) {
        s += "<slide>\r\n<titulo>\r\n" + linhasCrLf(slide.titulo) + "</titulo>\r\n";
        for (const DetalheApresentacao& d : slide.detalhes) {
            s += "<imagem>\r\n<titulo>\r\n" + linhasCrLf(d.titulo) + "</titulo>\r\n<caminho>\r\n";
            // A table leaves caminho empty and the other kinds, the user's pictures included,
            // leave tabela empty. Both elements are written either way, so a reader going line by
            // line meets the same order of tags in each detail.
            if (d.tipo == DetalheApresentacao::Tabela)
                s += "</caminho>\r\n<tabela>\r\n" + linhasCrLf(d.tabela) + "</tabela>\r\n";
            else
                s += linhasCrLf(d.caminho) + "</caminho>\r\n<tabela>\r\n</tabela>\r\n";
            s += "</imagem>\r\n";
        }
        s += "</slide>\r\n";
    }
    return s + "</paciente>\r\n";
}

QByteArray textoApresentacaoXml(const QList<SlideApresentacao>& slides)
{
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("Apresentacao"));
    for (const SlideApresentacao& slide : slides) {
        x.writeStartElement(QStringLiteral("Slide"));
        x.writeTextElement(QStringLiteral("titulo"), slide.titulo);
        x.writeStartElement(QStringLiteral("ImagemSlides"));
        for (const DetalheApresentacao& d : slide.detalhes) {
            x.writeStartElement(QStringLiteral("ImagemSlide"));
            x.writeTextElement(QStringLiteral("titulo"), d.titulo);
            x.writeTextElement(QStringLiteral("caminho"), d.caminho);
            if (d.tipo != DetalheApresentacao::ImagemUsuario)
                x.writeTextElement(QStringLiteral("tabela"), d.tabela);
            // Six significant digits are kept: 12.3456789 is written as 12.3457. The decimal sign
            // is a point whatever the locale.
            x.writeTextElement(QStringLiteral("x"), QString::number(d.x, 'g', 6));
            x.writeTextElement(QStringLiteral("y"), QString::number(d.y, 'g', 6));
            x.writeTextElement(QStringLiteral("w"), QString::number(d.w));
            x.writeTextElement(QStringLiteral("h"), QString::number(d.h));
            x.writeTextElement(QStringLiteral("posicaoTabela"), QString::number(d.posicaoTabela));
            x.writeTextElement(QStringLiteral("idRel"), QString::number(d.idRel));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return bytes;
}

bool gravarArquivoTroca(const QString& caminho, const QByteArray& bytes)
{
    ArquivoGravacao arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    // A write that fails or takes fewer bytes than given is cancelled, so commit is not reached
    // with a cut file.
    if (arquivo.write(bytes) != bytes.size()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

QString tituloSlideVideo() { return QStringLiteral("V\u00eddeo"); }

QString caminhoVideoApresentacao(const QString& pastaProjeto) { return pastaProjeto + QStringLiteral("/video.avi"); }

// The numbers before the middle step count up towards it: with antes = 2, k = -2 gives "an0" and k
// = -1 gives "an1". k must not be below -antes, or the number turns negative.
QString caminhoImagemSerie(const QString& pastaProjeto, int id, int k, int antes)
{
    QString sufixo;
    if (k < 0)
        sufixo = QStringLiteral("an%1").arg(antes + k);
    else if (k > 0)
        sufixo = QStringLiteral("dp%1").arg(k);
    return QStringLiteral("%1/%2%3.jpg").arg(pastaProjeto).arg(id).arg(sufixo);
}

// An empty title still counts as one column, since splitting it yields one empty part.
int colunasDoTitulo(const QString& titulo) { return titulo.split(QLatin1Char(';')).size(); }

QString tabelaParaRegistro(const QString& tabela) { return tabela.size() >= 504 ? tabela.left(403) : tabela; }
