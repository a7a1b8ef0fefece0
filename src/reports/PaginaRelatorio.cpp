/*
 * Paints a report page through a QPainter and sends it to a PDF, a JPG or the printer. The
 * exporters prepare a device and call pintar, which walks the page's items in list order; a text
 * or path first has its markers replaced, and an item that names another page loads it and paints
 * it by the same route. Marker values come from the open study or, without one, from the data
 * given to definirDadosMarcadores, which must therefore be set before painting. Problems met in
 * nested pages are collected as messages and do not stop the painting.
 */
#include "PaginaRelatorio.h"
#include "ArquivoGravacao.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CImpressao.h"
#include "CImpressaoPST.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "CaminhoPlataforma.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace PaginaRelatorio
{
namespace
{

// A zero-terminated byte field of the project record, decoded as UTF-8.
QString campo(const QByteArray& bytes)
{
    const int fim = bytes.indexOf('\0');
    return QString::fromUtf8(fim < 0 ? bytes : bytes.left(fim));
}

// Layout files are read as Latin-1; a text that was written in UTF-8 comes back whole
// from its Latin-1 bytes. Texts that are not UTF-8 (or not Latin-1) stay as read.
QString textoDoArquivo(const QString& texto)
{
    // toLatin1 cannot represent characters above 0xFF, so a text holding one must not make the
    // round trip below.
    bool latin = true;
    for (const QChar c : texto)
        if (c.unicode() > 0xff) {
            latin = false;
            break;
        }
    if (!latin)
        return texto;
    const QByteArray bytes = texto.toLatin1();
    const QString utf8 = QString::fromUtf8(bytes);
    // An "é" written as UTF-8 was read as the two characters C3 and A9; their bytes decode back to
    // one "é". A true Latin-1 "é" is the single byte E9, which is not valid UTF-8 here, so the
    // text stays as read.
    return utf8.contains(QChar::ReplacementCharacter) ? texto : utf8;
}

QImage carregarImagem(const QString& caminho)
{
    const int ponto = caminho.lastIndexOf(QLatin1Char('.'));
    const QByteArray formato = (ponto < 0 ? caminho : caminho.mid(ponto + 1)).toLatin1();
    QImage imagem;
    if (!imagem.load(caminho, formato.constData()))
        imagem.load(caminho); // a picture saved under another suffix
    // A null image when both attempts failed; pintarImagem then skips the picture but can still
    // draw its outline.
    return imagem;
}

std::unique_ptr<DadosMarcadores>& dadosExternos()
{
    // Empty until definirDadosMarcadores is called; that emptiness tells the functions below that
    // no outside data exists.
    static std::unique_ptr<DadosMarcadores> dados;
    return dados;
}

// The state of one painting run, shared by the top page and the pages nested in it. It borrows the
// painter and the problem list, so both must outlive it.
struct Pintura
{
    QPainter& pintor;
    QStringList* problemas;
    QStringList pilha; // the pages being painted, outermost first

    void avisar(const QString& texto)
    {
        // Keeps each message once, since a page included in several places would repeat it.
        // Without a list the messages are dropped.
        if (problemas && !problemas->contains(texto))
            problemas->append(texto);
    }

    void pintarItens(CImpressao* pagina)
    {
        // Paper is white: the page's items are drawn in their own colours on it.
        pintor.fillRect(0, 0, pagina->largura * 4, pagina->altura * 4, QColor(255, 255, 255, 255));
        // List order is stacking order: later items cover earlier ones. Types other than these
        // three are skipped. A nested page starts with its own white fill, so it also hides what
        // was painted earlier under its area.
        for (CDesenho2d* item : pagina->desenhos) {
            if (item->tipo == 7)
                pintarTexto(pagina, item);
            else if (item->tipo == 10)
                pintarImagem(pagina, item);
            else if (item->tipo == 14)
                pintarAninhada(pagina, item);
        }
    }

    void pintarTexto(CImpressao* pagina, const CDesenho2d* item)
    {
        // The stored text is decoded before the markers are replaced, so the values put in,
        // already proper Unicode, do not go through the Latin-1 test.
        const QString texto = substituirMarcadores(pagina, textoDoArquivo(item->texto));
        // The colour carries its own alpha, which fromRgba keeps.
        pintor.setPen(QColor::fromRgba(static_cast<QRgb>(item->cor)));
        // QFont needs a point size above zero; a stored size of 0.5 truncates to 0 and is raised
        // to 1.
        pintor.setFont(QFont(item->fonte, std::max(1, static_cast<int>(item->tamanhoFonte)), -1, false));
        // The y coordinate is the text's baseline, so the letters stand above it.
        pintor.drawText(static_cast<int>(item->x), static_cast<int>(item->y), texto);
    }

    void pintarImagem(CImpressao* pagina, const CDesenho2d* item)
    {
        // Markers go first, because the path can only be mapped once folder markers such as [vux]
        // have become real folders.
        const QString caminho = CaminhoPlataforma::mapear(substituirMarcadores(pagina, item->texto));
        const QImage imagem = carregarImagem(caminho);
        const double w = item->x2 - item->x;
        const double h = item->y2 - item->y;
        if (!imagem.isNull()) {
            const double pw = imagem.width();
            const double ph = imagem.height();
            const QString& estilo = item->estiloImagem;
            if (estilo == QLatin1String("A") || estilo == QLatin1String("E")) {
                // `d` is the divisor of the picture's size. For "A", a picture of 800 x 600 in a
                // box of 400 x 400 gives max(2, 1.5) = 2, so it is drawn 400 x 300 and moved down
                // by 50 to sit centred. For "E" the divisor is fixed at 2, so the picture is
                // halved whatever the box, and may reach beyond it.
                double d = estilo == QLatin1String("E") ? 2.0 : std::max(pw / w, ph / h);
                // A box without width or height makes the divisions above infinite or undefined;
                // this test keeps such values from the rectangle.
                if (w > 0 && h > 0 && d > 0) {
                    const QRect alvo(static_cast<int>(item->x + (w - pw / d) / 2),
                                     static_cast<int>(item->y + (h - ph / d) / 2), static_cast<int>(pw / d),
                                     static_cast<int>(ph / d));
                    pintor.drawImage(alvo, imagem);
                }
            } else if (estilo == QLatin1String("P")) {
                // Stretched to the box, without keeping the proportions.
                pintor.drawImage(QRectF(item->x, item->y, w, h), imagem);
            } else {
                // Any other style draws the picture from the box's corner at its own size; the box
                // does not limit it.
                pintor.drawImage(QPointF(item->x, item->y), imagem);
            }
        }
        // Comes after the picture so that the frame stays visible, and is drawn even when no
        // picture could be loaded.
        if (pagina->modoContorno == 1) {
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(QRectF(item->x, item->y, w, h));
        }
    }

    void pintarAninhada(CImpressao* pagina, const CDesenho2d* item)
    {
        CControleExame* exame = CControleExame::atual();
        // Nested pages are read through the study's own data when there is some, else through a
        // temporary reader, and then only if outside marker data was set.
        const bool comExame = exame && exame->dadosProjeto;
        if (!comExame && !dadosExternos())
            return;
        const QString caminho =
            CaminhoPlataforma::mapear(substituirMarcadores(pagina, item->texto)) + QStringLiteral(".xml");
        // The absolute path is the page's identity, so different relative spellings of one file
        // compare equal.
        const QString chave = QFileInfo(caminho).absoluteFilePath();
        // Looks only at the pages now being painted. The same page may appear twice side by side,
        // but not inside itself at any depth.
        if (pilha.contains(chave)) {
            avisar(textoIdioma(QStringLiteral("A página %0 inclui a si mesma; a inclusão foi ignorada."),
                               QStringLiteral("The page %0 includes itself; the inclusion was left out."))
                       .replace(QLatin1String("%0"), caminho));
            return;
        }
        // With the top page's file on the stack, its size here equals the level about to be
        // entered: 1 for a page included directly. The limit itself is still allowed; one more is
        // refused.
        if (pilha.size() > PROFUNDIDADE_MAXIMA) {
            avisar(textoIdioma(QStringLiteral("Páginas incluídas em mais de %1 níveis; %0 foi ignorada."),
                               QStringLiteral("Pages nested more than %1 deep; %0 was left out."))
                       .replace(QLatin1String("%0"), caminho)
                       .replace(QLatin1String("%1"), QString::number(PROFUNDIDADE_MAXIMA)));
            return;
        }
        std::unique_ptr<CImpressao> aninhada(comExame ? exame->dadosProjeto->getImpressoes()->lerImpressao(QFile::encodeName(caminho))
                                                      : CImpressaoPST().lerImpressao(QFile::encodeName(caminho)));
        // The nested page takes over its parent's settings, so [avulsas] gives the same folder and
        // outlines show alike at every level.
        aninhada->pastaAvulsas = pagina->pastaAvulsas;
        aninhada->modoContorno = pagina->modoContorno;
        pilha.append(chave);
        // Saving and restoring confines the shift, pen, font and brush of the nested page to
        // itself. Its items are placed relative to the corner of the including item.
        pintor.save();
        pintor.translate(static_cast<int>(item->x), static_cast<int>(item->y));
        pintarItens(aninhada.get());
        pintor.restore();
        // Pairs with the append above; without it a second use of this page elsewhere would be
        // taken for a cycle.
        pilha.removeLast();
    }
};

// Replaces every occurrence of `chave`, in any case.
void trocar(QString& texto, const QString& chave, const QString& valor)
{
    texto.replace(chave, valor, Qt::CaseInsensitive);
}

} // namespace

// Keeps a copy and replaces the earlier one. The data is consulted only while no study is open.
void definirDadosMarcadores(const DadosMarcadores& dados)
{
    dadosExternos() = std::make_unique<DadosMarcadores>(dados);
}

QString substituirMarcadores(const CImpressao* pagina, const QString& texto)
{
    CControleExame* exame = CControleExame::atual();
    const DadosMarcadores* externos = dadosExternos().get();
    // With neither a study nor outside data the text comes back untouched, folder markers
    // included.
    if (!exame && !externos)
        return texto;
    CParametros* p = CParametros::getInstancia();
    QString r = texto;
    // Without a page this marker becomes empty text.
    trocar(r, QStringLiteral("[avulsas]"), pagina ? pagina->pastaAvulsas : QString());
    trocar(r, QStringLiteral("[vux]"), p->pastaDados);
    trocar(r, QStringLiteral("[rels]"), p->caminhoDados(QStringLiteral("impressao")));
    DadosMarcadores d;
    if (exame) {
        // An open study without a project leaves `d` empty, so its markers vanish from the text;
        // the outside data does not step in.
        if (const CProjeto* projeto = exame->projeto) {
            d.nome = projeto->nomePaciente();
            d.indicacao = campo(projeto->indicacao);
            d.dataAtendimento = campo(projeto->dataAtend);
            d.dataNascimento = campo(projeto->dataNasc);
        }
    } else {
        d = *externos;
    }
    trocar(r, QStringLiteral("=Nome"), d.nome);
    trocar(r, QStringLiteral("=Indicacao"), d.indicacao);
    trocar(r, QStringLiteral("=DataAtendimento"), d.dataAtendimento);
    trocar(r, QStringLiteral("=Idade"), d.dataNascimento);
    return r;
}

// Offsets are cut to whole units, so 10.9 shifts by 10. With `finalizar` the painter is ended even
// when there is no page, and the caller must not paint with it afterwards.
void pintar(CImpressao* pagina, QPainter& pintor, double ox, double oy, bool finalizar, QStringList* problemas)
{
    if (pagina) {
        Pintura pintura{pintor, problemas, {}};
        // Puts the page's own file on the stack, so a direct self-inclusion is caught the first
        // time. A page without a file cannot be recognised this way.
        if (!pagina->arquivo.isEmpty())
            pintura.pilha.append(QFileInfo(pagina->arquivo).absoluteFilePath());
        pintor.save();
        pintor.translate(static_cast<int>(ox), static_cast<int>(oy));
        pintura.pintarItens(pagina);
        pintor.restore();
    }
    if (finalizar)
        pintor.end();
}

bool gravarPdf(const QString& destino, const std::function<void(QPainter&, QPagedPaintDevice&)>& pintar,
               QPageLayout::Orientation orientacao, QString* erro, int resolucao)
{
    // Through the one writer: the old document stays whole unless the new one reached the
    // disk; the message names the system's cause (a full disk).
    ArquivoGravacao arquivo(destino);
    // Builds the message and returns false, so each failing path can simply return its result. It
    // asks for the cause at the moment of failure.
    const auto falha = [&] {
        if (erro) {
            *erro = textoIdioma(QStringLiteral("Não foi possível gravar %0."), QStringLiteral("Could not write %0."))
                        .replace(QLatin1String("%0"), destino);
            if (!arquivo.causaFalha().isEmpty())
                *erro += QLatin1Char(' ') + arquivo.causaFalha();
        }
        return false;
    };
    if (!arquivo.open(QIODevice::WriteOnly))
        return falha();
    {
        // The inner block ends the writer's life before the file is checked and committed, so
        // nothing of the PDF is written later.
        QPdfWriter escritor(&arquivo);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        escritor.setPageOrientation(orientacao);
        escritor.setResolution(resolucao);
        escritor.setCreator(QCoreApplication::applicationName());
        QPainter pintor;
        if (!pintor.begin(&escritor)) {
            arquivo.cancelWriting();
            return falha();
        }
        pintar(pintor, escritor);
        // The callback may have ended the painter itself, as exportarPdf does through pintar.
        // Ending it is what completes the PDF.
        if (pintor.isActive())
            pintor.end();
    }
    // Nothing painted is no document (size() is not asked: after a failed write it says 0,
    // and the commit names the failure).
    if (arquivo.pos() <= 0) {
        arquivo.cancelWriting();
        return falha();
    }
    if (!arquivo.commit())
        return falha();
    return true;
}

// A null page gives false without a message in `erro`.
bool exportarPdf(CImpressao* pagina, const QString& caminho, QString* erro, QStringList* problemas)
{
    if (!pagina)
        return false;
    // At the screen's resolution, as the page editor shows it.
    const QScreen* tela = QGuiApplication::primaryScreen();
    // One painter unit becomes one screen dot: at 96 dots per inch, a page 840 units wide measures
    // 8.75 inches. Without a screen, 96 is assumed.
    const int resolucao = tela ? qRound(tela->logicalDotsPerInchY()) : 96;
    return gravarPdf(
        caminho, [&](QPainter& pintor, QPagedPaintDevice&) { pintar(pagina, pintor, 0, 0, true, problemas); },
        QPageLayout::Portrait, erro, resolucao);
}

bool exportarJpg(CImpressao* pagina, const QString& caminho, QString* erro, QStringList* problemas)
{
    if (!pagina)
        return false;
    // Page size times 4 is the unit the items use, here enlarged by the JPG scale. The new image
    // has undefined pixels; the white fill in pintarItens gives them their background.
    QImage imagem(static_cast<int>(pagina->largura * 4 * ESCALA_JPG), static_cast<int>(pagina->altura * 4 * ESCALA_JPG),
                  QImage::Format_ARGB32);
    bool ok = !imagem.isNull();
    if (ok) {
        QPainter pintor(&imagem);
        // Scaling the painter enlarges texts and pictures alike, so the page keeps its layout. It
        // must come before pintar, which adds its shift to it.
        pintor.scale(ESCALA_JPG, ESCALA_JPG);
        pintar(pagina, pintor, 0, 0, true, problemas);
        // Set before saving, so the file can carry the density. The painter has already been ended
        // by pintar, so the image is complete here.
        imagem.setDotsPerMeterX(PONTOS_POR_METRO_JPG);
        imagem.setDotsPerMeterY(PONTOS_POR_METRO_JPG);
        const QString sufixo = QFileInfo(caminho).suffix();
        ok = ArquivoGravacao::gravarImagem(imagem, caminho, sufixo.isEmpty() ? nullptr : sufixo.toLatin1().constData());
    }
    if (!ok && erro)
        *erro = textoIdioma(QStringLiteral("Não foi possível gravar %0."), QStringLiteral("Could not write %0."))
                    .replace(QLatin1String("%0"), caminho);
    return ok;
}

bool imprimir(CImpressao* pagina, QWidget* pai)
{
    if (!pagina)
        return false;
    // Screen resolution keeps the units of a printed page close to those of exportarPdf.
    QPrinter impressora(QPrinter::ScreenResolution);
    QPrintDialog dialogo(&impressora, pai);
    // Cancelling returns false, just as a missing page or a printer that cannot be started does.
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    QPainter pintor;
    if (!pintor.begin(&impressora))
        return false;
    // Ending the painter, asked for by the true, closes the print job. No problem list is passed,
    // so messages about nested pages are not reported here.
    pintar(pagina, pintor, 0, 0, true);
    return true;
}

} // namespace PaginaRelatorio
