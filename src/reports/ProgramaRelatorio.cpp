/*
 * Turns the pages or slides of a study into prints, previews, PDFs and pictures, and also records
 * the screen and crops pictures. The two entry points, executarRelatorio and executarExportador,
 * take an argument list, find the project folder, load their input and hand a paint callback to
 * one output routine. That callback is pintarPaginas or pintarSlides, so a printer, a preview and
 * a PDF all receive the same drawing. Entry points return 0 when done, 1 for a request they cannot
 * read and 2 when the work failed; finished files are added to `saida` and the reason for a
 * failure goes to `erro`.
 */
#include "ProgramaRelatorio.h"
#include "ArquivoGravacao.h"
#include "ArquivoMantido.h"

#include "CCodificadorVideo.h"
#include "CImpressao.h"
#include "CImpressaoPST.h"
#include "CParametros.h"
#include "CaminhoPlataforma.h"
#include "ListarArquivos.h"
#include "PaginaRelatorio.h"
#include "ResolvedorCaminho.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace ProgramaRelatorio
{
namespace
{

// Logical width of a painted document page; heights follow the page's proportions.
constexpr int LARGURA_LOGICA = 1000;

// A result line for `saida`: a tag, a tab, then the absolute path with "." and ".." parts folded.
// The tab keeps the tag apart from a path that holds spaces.
QString linhaArquivo(const QString& caminho)
{
    return QStringLiteral("arquivo\t") + QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

QString falhaGravar(const QString& caminho)
{
    return textoIdioma(QStringLiteral("Não foi possível gravar %0."), QStringLiteral("Could not write %0."))
        .replace(QLatin1String("%0"), caminho);
}

// Maps the painter so that a logical page of LARGURA_LOGICA units across fills the
// device's page; returns the logical height.
int ajustarJanela(QPainter& pintor, QPagedPaintDevice& dispositivo)
{
    // Both sizes are held at 1 or more because the width is a divisor here. A device of 600 by 900
    // pixels gives a logical height of 1000 * 900 / 600 = 1500.
    const int w = std::max(1, dispositivo.width());
    const int h = std::max(1, dispositivo.height());
    const int altura = static_cast<int>(double(LARGURA_LOGICA) * h / w);
    // The window is laid over the full viewport, so drawing code works in logical units and gets
    // the same layout on a 96 dpi preview and a 150 dpi PDF. Both settings stay on the painter
    // until they are set again or restored.
    pintor.setViewport(0, 0, w, h);
    pintor.setWindow(0, 0, LARGURA_LOGICA, altura);
    return altura;
}

// The size is in pixels, which here are logical units: text then grows with the window set by
// ajustarJanela. A size in points would also follow the device's resolution and no longer fit the
// fixed row and title heights.
QFont fonte(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// The stored path is first mapped to this platform and then resolved to a real file. A picture
// that is missing or unreadable comes back as a null image, which pintarSlides tests in order to
// draw a placeholder.
QImage carregarImagem(const QString& caminho)
{
    QImage imagem;
    const QString real = ResolvedorCaminho::resolver(CaminhoPlataforma::mapear(caminho));
    if (!imagem.load(real))
        imagem = QImage();
    return imagem;
}

// The status colour of a factor row's third cell ("200,0,0"); invalid when it holds none.
QColor corDaCelula(const QString& celula)
{
    // Blanks are accepted around the whole cell but not between the numbers, so "200, 0, 0"
    // remains ordinary text. Three digits may still exceed a colour channel: "300,0,0" matches and
    // is turned down by the range test below.
    static const QRegularExpression cor(QStringLiteral("^\\s*(\\d{1,3}),(\\d{1,3}),(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch m = cor.match(celula);
    if (!m.hasMatch())
        return QColor();
    const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
    return r <= 255 && g <= 255 && b <= 255 ? QColor(r, g, b) : QColor();
}

// A table of ";"-separated rows in the box; returns the height used. In a table of factor
// rows ("name;value;R,G,B;...;status") the third cell is the row's status colour: it is
// drawn as a swatch before the row's last cell, never as text.
int pintarTabela(QPainter& pintor, const QStringList& linhas, const QRect& caixa)
{
    // Rows are read in a first pass, stripped of their colour cell in a second and drawn in a
    // third, because whether the table has colours, and how many columns it needs, is known only
    // after every row has been seen.
    int y = caixa.top();
    const int altura = 26;
    pintor.setFont(fonte(18));
    QList<QStringList> tabela;
    bool comCor = false;
    for (const QString& linha : linhas) {
        QStringList celulas = linha.split(QLatin1Char(';'));
        // Empty cells at the end are dropped so that they neither widen the table nor take the
        // place of the last cell, beside which the swatch is drawn.
        while (!celulas.isEmpty() && celulas.last().trimmed().isEmpty())
            celulas.removeLast();
        // One row with a valid colour in its third cell is enough to make the whole table a
        // coloured one.
        comCor = comCor || (celulas.size() > 2 && corDaCelula(celulas.at(2)).isValid());
        tabela << celulas;
    }
    // Runs parallel to `tabela`: one entry per row, an invalid colour where the row has none, so
    // that both can be read with the same index.
    QList<QColor> cores;
    for (QStringList& celulas : tabela) {
        QColor cor;
        // In a coloured table an empty third cell is removed as well, otherwise that row's later
        // cells would stand one column to the right of the others. A third cell with other text is
        // kept. For example "Peso;70;0,200,0;;Normal" becomes "Peso;70;;Normal" with a green
        // swatch before "Normal".
        if (comCor && celulas.size() > 2 && (celulas.at(2).trimmed().isEmpty() || corDaCelula(celulas.at(2)).isValid())) {
            cor = corDaCelula(celulas.takeAt(2));
            while (!celulas.isEmpty() && celulas.last().trimmed().isEmpty())
                celulas.removeLast();
        }
        cores << cor;
    }
    // Every row in the same columns (the widest row's count), so that a row with empty cells
    // at its end keeps its values under their titles; a text wider than its column is elided.
    int colunas = 0;
    for (const QStringList& celulas : tabela)
        colunas = std::max(colunas, int(celulas.size()));
    // Without a single filled cell there is nothing to draw, and the column count is a divisor
    // just below.
    if (colunas == 0)
        return 0;
    const int largura = caixa.width() / colunas;
    const int amostra = 14;
    const QFontMetrics medidas(pintor.font());
    for (int k = 0; k < tabela.size(); ++k) {
        const QStringList& celulas = tabela.at(k);
        // A row is drawn only when it fits whole, and the first that does not ends the table. In a
        // box with top 100 and height 60 the bottom is 159: rows at 100 and 126 fit, one at 152
        // would reach 178, and the result is 52.
        if (y + altura > caixa.bottom())
            break;
        // Blank rows take no height, so the rows after them move up.
        if (celulas.isEmpty())
            continue;
        for (int i = 0; i < celulas.size() && i < colunas; ++i) {
            // Six units are left free at the right of each column so that neighbouring texts do
            // not touch.
            QRect celula(caixa.left() + i * largura, y, largura - 6, altura);
            if (cores.at(k).isValid() && i == celulas.size() - 1) {
                const QRect quadrado(celula.left(), y + (altura - amostra) / 2, amostra, amostra);
                pintor.fillRect(quadrado, cores.at(k));
                pintor.drawRect(quadrado);
                // The text starts after the swatch, and the narrowed cell is also the width used
                // for eliding.
                celula.setLeft(celula.left() + amostra + 6);
            }
            pintor.drawText(celula, Qt::AlignLeft | Qt::AlignVCenter,
                            medidas.elidedText(celulas.at(i).trimmed(), Qt::ElideRight, celula.width()));
        }
        pintor.setPen(QColor(200, 200, 200));
        pintor.drawLine(caixa.left(), y + altura, caixa.right(), y + altura);
        pintor.setPen(Qt::black);
        y += altura;
    }
    return y - caixa.top();
}

// Draws the patient's name and date at the left and the program's name at the right of the same
// strip, with a grey rule at 48. Content has to start below that rule; pintarSlides puts its title
// at 60. The pen is left black for the drawing that follows.
void pintarCabecalho(QPainter& pintor, const Paciente& paciente, int largura)
{
    pintor.setPen(Qt::black);
    pintor.setFont(fonte(16));
    QString texto = paciente.nome;
    if (!paciente.dataAtendimento.isEmpty())
        texto += QStringLiteral("   ") + paciente.dataAtendimento;
    pintor.drawText(QRect(40, 20, largura - 80, 24), Qt::AlignLeft | Qt::AlignVCenter, texto);
    pintor.drawText(QRect(40, 20, largura - 80, 24), Qt::AlignRight | Qt::AlignVCenter,
                    QCoreApplication::applicationName());
    pintor.setPen(QColor(160, 160, 160));
    pintor.drawLine(40, 48, largura - 40, 48);
    pintor.setPen(Qt::black);
}

// The report pages a request names: the page of the stem, or with `grupo` every page of
// the stem's folder.
QStringList arquivosPaginas(const QString& radical, bool grupo)
{
    if (radical.isEmpty())
        return {};
    // The stem comes without its ending. With `grupo` it only serves to find the folder, so the
    // named page itself need not exist as long as the folder holds others.
    const QString pagina = ResolvedorCaminho::resolver(radical + QStringLiteral(".rel.xml"));
    if (!grupo)
        return QFileInfo(pagina).isFile() ? QStringList{pagina} : QStringList();
    const QString pasta = QFileInfo(pagina).absolutePath() + QLatin1Char('/');
    QStringList nomes = listarArquivos(pasta, QStringLiteral("*.rel.xml"));
    // Sorted without regard to case, which makes the page order of a group independent of the
    // order in which the folder is listed.
    nomes.sort(Qt::CaseInsensitive);
    QStringList caminhos;
    for (const QString& nome : nomes)
        caminhos << pasta + nome;
    return caminhos;
}

// The pages printed for the whole study: its own pages, else the data folder's templates.
QStringList paginasDoEstudo(const QString& pastaProjeto)
{
    QStringList caminhos;
    // The bases are tried in order and the first one with pages wins, so pages of the study and
    // templates are never mixed in one print. The names are relative to their base, which is why
    // it is put in front again.
    for (const QString& base : {pastaProjeto + QLatin1Char('/'),
                                CParametros::getInstancia()->caminhoDados(QStringLiteral("Impressao/"))}) {
        QStringList nomes = listarArquivosRecursivo(base, QStringLiteral("*.rel.xml"), true);
        nomes.sort(Qt::CaseInsensitive);
        for (const QString& nome : nomes)
            caminhos << base + nome;
        if (!caminhos.isEmpty())
            break;
    }
    return caminhos;
}

// `donas` owns the pages and `lista` holds plain pointers to the same objects in the same order,
// in the form pintarPaginas takes. The pointers stay valid while this struct lives, since growing
// the vector moves the owners and not the pages.
struct Paginas
{
    std::vector<std::unique_ptr<CImpressao>> donas;
    QList<CImpressao*> lista;
};

Paginas lerPaginas(const QStringList& arquivos, const QString& pastaProjeto)
{
    Paginas p;
    CImpressaoPST leitor;
    for (const QString& arquivo : arquivos) {
        std::unique_ptr<CImpressao> pagina(leitor.lerImpressao(QFile::encodeName(arquivo)));
        // Each page is told the project folder before it is painted.
        pagina->pastaAvulsas = pastaProjeto;
        // A page without a positive width and height is dropped, and freed at once by its owner:
        // pintarPaginas divides by both sizes to find its scale.
        if (pagina->largura <= 0 || pagina->altura <= 0)
            continue;
        p.lista.append(pagina.get());
        p.donas.push_back(std::move(pagina));
    }
    return p;
}

// Cuts at the first dot so that the double ending goes as a whole: "capa.rel.xml" gives "capa",
// where removing only the last suffix would leave "capa.rel". A name with an earlier dot is cut
// there, so "a.b.rel.xml" gives "a".
QString nomeBase(const QString& caminho)
{
    QString nome = QFileInfo(caminho).fileName();
    const int ponto = nome.indexOf(QLatin1Char('.'));
    return ponto < 0 ? nome : nome.left(ponto);
}

using PaginaRelatorio::gravarPdf;

// The print dialog, then the document on the printer chosen; false when cancelled.
bool imprimir(const std::function<void(QPainter&, QPagedPaintDevice&)>& pintar, QPageLayout::Orientation orientacao)
{
    QPrinter impressora(QPrinter::ScreenResolution);
    impressora.setPageOrientation(orientacao);
    QPrintDialog dialogo(&impressora);
    dialogo.setWindowTitle(textoIdioma(QStringLiteral("Imprimir"), QStringLiteral("Print")));
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    QPainter pintor;
    // A printer that cannot be opened gives the same false as a cancelled dialog; the caller
    // cannot tell them apart.
    if (!pintor.begin(&impressora))
        return false;
    pintar(pintor, impressora);
    pintor.end();
    return true;
}

// Shows the document in a preview window and returns when it is closed. Nothing is reported back,
// so callers treat a preview as done.
void visualizar(const std::function<void(QPainter&, QPagedPaintDevice&)>& pintar, QPageLayout::Orientation orientacao)
{
    QPrinter impressora(QPrinter::ScreenResolution);
    impressora.setPageOrientation(orientacao);
    QPrintPreviewDialog dialogo(&impressora);
    dialogo.setWindowTitle(textoIdioma(QStringLiteral("Visualizar"), QStringLiteral("Preview")));
    dialogo.resize(900, 1000);
    // The dialog asks for the pages again whenever it has to rebuild them, for instance after a
    // change of orientation, so `pintar` must be repeatable and must not use anything up. Holding
    // it by reference is enough because exec() blocks until the dialog is closed.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, [&pintar](QPrinter* p) {
        QPainter pintor;
        if (pintor.begin(p)) {
            pintar(pintor, *p);
            pintor.end();
        }
    });
    dialogo.exec();
}

// The movie of the screen or of one window until the stop marker appears.
int gravarTela(const QString& pastaProjeto, quint64 janela, int quadrosPorSegundo, const QString& nome,
               QStringList* saida, QString* erro)
{
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela) {
        *erro = textoIdioma(QStringLiteral("Nenhuma tela para gravar."), QStringLiteral("No screen to record."));
        return 2;
    }
    // The window that starts the recording removes an old stop marker first; one found now
    // is a stop asked before this program was ready.
    const QString marcador = CaminhoPlataforma::mapear(QStringLiteral("c:/temp/video.vux"));
    // Grabs one frame in a three byte format. A window number of 0, which is also what a missing
    // argument becomes, stands for the whole screen in grabWindow.
    const auto quadro = [&]() {
        QImage imagem = tela->grabWindow(static_cast<WId>(janela)).toImage().convertToFormat(QImage::Format_RGB888);
        // The encoder takes even sizes.
        return imagem.copy(0, 0, imagem.width() & ~1, imagem.height() & ~1);
    };
    // The first frame fixes the size of the whole movie. It is taken before the encoder starts and
    // is written as frame 0 instead of being grabbed a second time.
    QImage primeiro = quadro();
    // Tested after the rounding to even sizes, so a picture one pixel wide has become 0 wide and
    // is refused here.
    if (primeiro.width() < 2 || primeiro.height() < 2) {
        *erro = textoIdioma(QStringLiteral("A janela %0 não pode ser gravada."), QStringLiteral("The window %0 cannot be recorded."))
                    .replace(QLatin1String("%0"), QString::number(janela));
        return 2;
    }
    QDir().mkpath(pastaProjeto);
    // Only the file name of `nome` is used, without its folder and last suffix, so the movie lands
    // in the project folder: "x/exame.v2.avi" becomes "exame.v2.mp4". Without a name the current
    // date and time make one.
    QString base = nome.isEmpty() ? QStringLiteral("Gravacao-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                                  : QFileInfo(nome).completeBaseName();
    const QString destino = pastaProjeto + QLatin1Char('/') + base + QStringLiteral(".mp4");
    // An argument that is no number arrives as 0 and is raised to 1, which also keeps the division
    // 1000 / fps valid. With the upper limit of 60 a frame lasts at least 16 ms.
    const int fps = std::clamp(quadrosPorSegundo, 1, 60);
    CCodificadorVideo codificador;
    if (!codificador.iniciar(destino, primeiro.width(), primeiro.height(), fps)) {
        *erro = codificador.erro;
        return 2;
    }
    // The process says it is recording; the window that started it may stop it now.
    saida->append(QStringLiteral("gravando\t") + destino);
    QElapsedTimer relogio;
    relogio.start();
    // Recording stops by itself after four hours, 14,400,000 ms, in case no stop marker ever
    // appears. The movie is then finished in the normal way.
    const qint64 limiteMs = qint64(4) * 3600 * 1000;
    qint64 proximo = 0;
    int n = 0;
    while (!QFileInfo::exists(marcador) && relogio.elapsed() < limiteMs) {
        QImage imagem = n == 0 ? primeiro : quadro();
        // The encoder was opened with the first frame's size, so a window resized during the
        // recording is stretched back to it.
        if (imagem.size() != primeiro.size())
            imagem = imagem.scaled(primeiro.size());
        // The frame is turned upside down and its rows are copied one by one, which hands the
        // encoder the bottom row first and without gaps. QImage pads each row to a multiple of
        // four bytes, so the image's memory cannot be passed on as one block: a row of 1366 pixels
        // holds 4098 bytes but occupies 4100.
        const QImage invertida = imagem.mirrored(false, true);
        QByteArray linhas;
        linhas.reserve(invertida.width() * invertida.height() * 3);
        for (int y = 0; y < invertida.height(); ++y)
            linhas.append(reinterpret_cast<const char*>(invertida.constScanLine(y)), invertida.width() * 3);
        if (!codificador.escreverQuadro(reinterpret_cast<const unsigned char*>(linhas.constData()))) {
            *erro = codificador.erro;
            // The recording is given up as a whole, and no result line for a file is added.
            codificador.cancelar();
            return 2;
        }
        ++n;
        // Each due time is counted from the start and not from the end of the last frame, so the
        // time spent on grabbing and encoding does not add up. At 30 frames a second the steps are
        // 33 ms; a late frame is followed by the next without a pause until the schedule is met
        // again.
        proximo += 1000 / fps;
        const qint64 espera = proximo - relogio.elapsed();
        if (espera > 0)
            QThread::msleep(static_cast<unsigned long>(espera));
    }
    // The marker has done its work; left in place it would end the next recording before its first
    // pass.
    QFile::remove(marcador);
    if (!codificador.terminar()) {
        *erro = codificador.erro;
        return 2;
    }
    saida->append(linhaArquivo(destino));
    return 0;
}

// Crops a picture to the part that differs from its corner colour (the empty ground
// around an evaluation's picture).
int cortarImagem(const QString& caminho, QStringList* saida, QString* erro)
{
    QImage imagem(caminho);
    if (imagem.isNull()) {
        *erro = textoIdioma(QStringLiteral("Imagem ilegível: %0"), QStringLiteral("Unreadable picture: %0"))
                    .replace(QLatin1String("%0"), caminho);
        return 2;
    }
    // The pixel at the top left stands for the ground, and the comparison is exact: a pixel that
    // differs slightly, as in a noisy picture, counts as content.
    const QRgb fundo = imagem.pixel(0, 0);
    // The box starts inside out, so the first differing pixel sets all four sides. If x1 is still
    // -1 after the scan, the picture has one single colour.
    int x0 = imagem.width(), y0 = imagem.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (imagem.pixel(x, y) != fundo) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // Nothing is written for a picture of one colour or one whose content already reaches all four
    // edges.
    if (x1 < 0 || (x0 == 0 && y0 == 0 && x1 == imagem.width() - 1 && y1 == imagem.height() - 1))
        return 0;
    // Both corners belong to the box, hence the + 1: content from x 10 to 59 and y 5 to 44 gives a
    // picture of 50 by 40.
    if (!ArquivoGravacao::gravarImagem(imagem.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1), caminho)) {
        *erro = falhaGravar(caminho);
        return 2;
    }
    saida->append(linhaArquivo(caminho));
    return 0;
}

// A line of the exchange files without its line end, its character references ("&#231;",
// "&amp;") resolved; a line that does not read as XML text stays as written.
QString textoSemFim(QString linha)
{
    while (linha.endsWith(QLatin1Char('\r')) || linha.endsWith(QLatin1Char('\n')))
        linha.chop(1);
    // Lines without "&" skip the parser, which spares most of the work and leaves a bare "<" in
    // them untouched.
    if (!linha.contains(QLatin1Char('&')))
        return linha;
    // The made-up root element turns the line into a small document. "Jo&#227;o" comes back as
    // "João", while "A & B" is an error for the parser and is returned as written.
    QXmlStreamReader leitor(QStringLiteral("<a>") + linha + QStringLiteral("</a>"));
    leitor.readNextStartElement();
    const QString texto = leitor.readElementText();
    return leitor.hasError() ? linha : texto;
}

} // namespace

// The folder that holds a study's files. For a study given as a folder it is the neighbour with
// "_imagens" added when that exists, else the folder itself; for any other path it is the folder
// around it.
QString pastaProjetoDe(const QString& estudo)
{
    const QFileInfo info(estudo);
    if (info.isDir()) {
        // Cleaning the path takes away a slash at its end: "d/ana/" has to give "d/ana_imagens",
        // not "d/ana/_imagens".
        const QString imagens = QDir::cleanPath(estudo) + QStringLiteral("_imagens");
        return QFileInfo(imagens).isDir() ? imagens : QDir::cleanPath(estudo);
    }
    return info.absolutePath();
}

// Reads the patient's fields by remembering the last key seen and giving it the next value. A file
// that cannot be opened gives an empty patient, unknown keys are passed over and a repeated key
// keeps its last value.
Paciente lerPaciXml(const QString& arquivo)
{
    Paciente p;
    QFile f(arquivo);
    if (!abrirLeituraRegular(f))
        return p;
    // One element or value per line: "<chave>", the key, "</chave>", "<valor>", the value.
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QString chave;
    // The loop stops one line early because a tag is always read together with the line after it.
    for (int i = 0; i + 1 < linhas.size(); ++i) {
        const QString linha = textoSemFim(linhas.at(i)).trimmed();
        if (linha == QLatin1String("<chave>"))
            chave = textoSemFim(linhas.at(i + 1));
        else if (linha == QLatin1String("<valor>")) {
            const QString v = textoSemFim(linhas.at(i + 1));
            // An empty value has no line of its own, so the closing tag follows directly and must
            // not be taken for the text.
            const QString valor = v == QLatin1String("</valor>") ? QString() : v;
            if (chave == QLatin1String("Nome"))
                p.nome = valor;
            else if (chave == QLatin1String("Indicacao"))
                p.indicacao = valor;
            else if (chave == QLatin1String("DataAtendimento"))
                p.dataAtendimento = valor;
            else if (chave == QLatin1String("DataNasc"))
                p.dataNascimento = valor;
        }
    }
    return p;
}

// Walks through the lines with a small state: `em` says which value is being collected and
// `emBloco` whether a title belongs to a picture block or to the slide. An unreadable file gives
// an empty list.
QList<Slide> lerRelatorioXml(const QString& arquivo)
{
    QList<Slide> slides;
    QFile f(arquivo);
    if (!abrirLeituraRegular(f))
        return slides;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // Values stand on the lines between a start and an end tag; they are not escaped, so
    // the file is read line by line rather than as XML.
    enum class Em { nada, tituloSlide, tituloBloco, caminho, tabela } em = Em::nada;
    bool emBloco = false;
    for (const QString& bruta : linhas) {
        const QString linha = textoSemFim(bruta);
        const QString t = linha.trimmed();
        if (em != Em::nada) {
            // Only the end tag of the value being read closes it; any other tag inside is taken as
            // part of the text.
            const bool fim = (em == Em::caminho && t == QLatin1String("</caminho>"))
                             || (em == Em::tabela && t == QLatin1String("</tabela>"))
                             || ((em == Em::tituloSlide || em == Em::tituloBloco) && t == QLatin1String("</titulo>"));
            if (fim) {
                em = Em::nada;
                continue;
            }
            // A value that stands before the first slide is read to its end and dropped.
            if (slides.isEmpty())
                continue;
            Slide& s = slides.last();
            // Title lines are joined by a blank, path lines below are joined with nothing between
            // them, and each filled table line becomes a row. A path or table without a block in
            // the slide is dropped.
            if (em == Em::tituloSlide)
                s.titulo += (s.titulo.isEmpty() ? QString() : QStringLiteral(" ")) + linha;
            else if (!s.blocos.isEmpty()) {
                Bloco& b = s.blocos.last();
                if (em == Em::tituloBloco)
                    b.titulo += (b.titulo.isEmpty() ? QString() : QStringLiteral(" ")) + linha;
                else if (em == Em::caminho)
                    b.imagem += linha;
                else if (!linha.trimmed().isEmpty())
                    b.tabela << linha;
            }
            continue;
        }
        if (t == QLatin1String("<slide>")) {
            slides.append(Slide());
            emBloco = false;
        } else if (t == QLatin1String("<imagem>") && !slides.isEmpty()) {
            slides.last().blocos.append(Bloco());
            emBloco = true;
        } else if (t == QLatin1String("</imagem>")) {
            emBloco = false;
        } else if (t == QLatin1String("<titulo>")) {
            em = emBloco ? Em::tituloBloco : Em::tituloSlide;
        } else if (t == QLatin1String("<caminho>")) {
            em = Em::caminho;
        } else if (t == QLatin1String("<tabela>")) {
            em = Em::tabela;
        }
    }
    return slides;
}

// Reads the presentation as true XML, unlike lerRelatorioXml. If the file breaks off or is
// malformed, the slides read up to that point are kept.
QList<Slide> lerApresentacaoXml(const QString& arquivo)
{
    QList<Slide> slides;
    QFile f(arquivo);
    if (!abrirLeituraRegular(f))
        return slides;
    QXmlStreamReader leitor(&f);
    while (!leitor.atEnd() && !leitor.hasError()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef nome = leitor.name();
        if (nome == QLatin1String("Slide")) {
            slides.append(Slide());
        } else if (nome == QLatin1String("ImagemSlide") && !slides.isEmpty()) {
            slides.last().blocos.append(Bloco());
        } else if (!slides.isEmpty()) {
            Slide& s = slides.last();
            if (nome == QLatin1String("titulo")) {
                const QString texto = leitor.readElementText();
                // Position decides whose title it is: before the first ImagemSlide it names the
                // slide, afterwards the latest block. In lerRelatorioXml a title after a closed
                // block still goes to the slide.
                if (s.blocos.isEmpty())
                    s.titulo = texto;
                else
                    s.blocos.last().titulo = texto;
            } else if (nome == QLatin1String("caminho") && !s.blocos.isEmpty()) {
                s.blocos.last().imagem = leitor.readElementText();
            } else if (nome == QLatin1String("tabela") && !s.blocos.isEmpty()) {
                const QString texto = leitor.readElementText();
                for (const QString& linha : texto.split(QLatin1Char('\n')))
                    if (!textoSemFim(linha).trimmed().isEmpty())
                        s.blocos.last().tabela << textoSemFim(linha);
            }
        }
    }
    return slides;
}

// Draws one slide per page, with up to two columns of blocks under the title. The painter must
// already be active on `dispositivo`, since page breaks are asked of the device and the drawing
// goes through the painter.
void pintarSlides(QPainter& pintor, QPagedPaintDevice& dispositivo, const QList<Slide>& slides, const Paciente& paciente)
{
    for (int i = 0; i < slides.size(); ++i) {
        if (i > 0)
            dispositivo.newPage();
        // Repeated for each page, so the logical height is taken from the device as it is after
        // the page break.
        const int altura = ajustarJanela(pintor, dispositivo);
        pintor.fillRect(QRect(0, 0, LARGURA_LOGICA, altura), Qt::white);
        pintarCabecalho(pintor, paciente, LARGURA_LOGICA);
        const Slide& s = slides.at(i);
        pintor.setFont(fonte(30, true));
        pintor.drawText(QRect(40, 60, LARGURA_LOGICA - 80, 44), Qt::AlignLeft | Qt::AlignVCenter, s.titulo);
        const int topo = 120;
        // A slide without blocks counts as one, which keeps the row count from being 0 in the
        // division below.
        const int n = std::max(1, int(s.blocos.size()));
        // Blocks side by side in up to two columns, rows sharing the rest of the page.
        const int colunas = n == 1 ? 1 : 2;
        // Rounded up, so an odd last block gets its own row. With three blocks on a logical height
        // of 1414 there are 2 rows, each block is 450 wide and (1414 - 120 - 40 - 20) / 2 = 617
        // high, and the third starts at 40, 757.
        const int linhas = (n + colunas - 1) / colunas;
        const int larguraBloco = (LARGURA_LOGICA - 80 - (colunas - 1) * 20) / colunas;
        const int alturaBloco = (altura - topo - 40 - (linhas - 1) * 20) / linhas;
        for (int k = 0; k < s.blocos.size(); ++k) {
            const Bloco& b = s.blocos.at(k);
            const QRect caixa(40 + (k % colunas) * (larguraBloco + 20), topo + (k / colunas) * (alturaBloco + 20),
                              larguraBloco, alturaBloco);
            pintor.setFont(fonte(20, true));
            pintor.drawText(QRect(caixa.left(), caixa.top(), caixa.width(), 28), Qt::AlignLeft | Qt::AlignVCenter, b.titulo);
            QRect resto = caixa.adjusted(0, 34, 0, 0);
            if (!b.imagem.trimmed().isEmpty()) {
                const QImage imagem = carregarImagem(b.imagem.trimmed());
                // With a table in the same block the picture gets two thirds of the height,
                // otherwise all of it. A remainder of 583 gives the picture 388.
                const QRect areaImagem = b.tabela.isEmpty() ? resto : QRect(resto.topLeft(), QSize(resto.width(), resto.height() * 2 / 3));
                if (!imagem.isNull()) {
                    // The picture is shrunk or enlarged to fit without distortion, centred across
                    // the area and held at its top.
                    const QSize tamanho = imagem.size().scaled(areaImagem.size(), Qt::KeepAspectRatio);
                    const QRect alvo(QPoint(areaImagem.left() + (areaImagem.width() - tamanho.width()) / 2, areaImagem.top()), tamanho);
                    pintor.drawImage(alvo, imagem);
                } else {
                    pintor.setPen(QColor(150, 150, 150));
                    // The outline of drawRect reaches one unit past the size it is given, so the
                    // rectangle is made smaller to stay in the area.
                    pintor.drawRect(areaImagem.adjusted(0, 0, -1, -1));
                    pintor.drawText(areaImagem, Qt::AlignCenter,
                                    textoIdioma(QStringLiteral("Imagem não encontrada:\n%0"), QStringLiteral("Picture not found:\n%0"))
                                        .replace(QLatin1String("%0"), QFileInfo(b.imagem.trimmed()).fileName()));
                    pintor.setPen(Qt::black);
                }
                // Only the top moves; the bottom of the block still limits how many rows
                // pintarTabela can draw.
                resto.setTop(areaImagem.bottom() + 10);
            }
            if (!b.tabela.isEmpty())
                pintarTabela(pintor, b.tabela, resto);
        }
    }
}

// Draws each page scaled to the device, then one page with the table of computed factors if the
// study has them. The pages must have sizes above 0, which lerPaginas makes sure of.
void pintarPaginas(QPainter& pintor, QPagedPaintDevice& dispositivo, const QList<CImpressao*>& paginas,
                   const QString& pastaFatores)
{
    bool primeira = true;
    for (CImpressao* pagina : paginas) {
        if (!primeira)
            dispositivo.newPage();
        primeira = false;
        // The state is saved for each page because scale() multiplies what is already set; without
        // the restore each page would be smaller or larger than the one before.
        pintor.save();
        const double w = dispositivo.width();
        const double h = dispositivo.height();
        // The smaller ratio lets the page fit in both directions. A page of 200 by 280 covers 800
        // by 1120 units; on 794 by 1123 pixels the ratios are 0.9925 and 1.0027, and 0.9925 is
        // taken.
        const double escala = std::min(w / (pagina->largura * 4.0), h / (pagina->altura * 4.0));
        // Filled before scaling, in device pixels, so the strip that the page's proportions leave
        // free is white too.
        pintor.fillRect(QRectF(0, 0, w, h), Qt::white);
        pintor.scale(escala, escala);
        // The painter must stay active for the pages that follow, so this call does not let it be
        // ended.
        PaginaRelatorio::pintar(pagina, pintor, 0, 0, false);
        pintor.restore();
    }
    // The computed factors, when the main window left them beside the study.
    QFile arquivo(pastaFatores + QStringLiteral("/FatoresCalc.json"));
    if (pastaFatores.isEmpty() || !abrirLeituraRegular(arquivo))
        return;
    QStringList linhas;
    // A broken or differently built JSON file gives an empty array at some step of this chain, and
    // the factors page is then left out. Factors without a value are skipped.
    for (const QJsonValue& v : QJsonDocument::fromJson(arquivo.readAll()).object().value(QStringLiteral("fatores")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString valor = o.value(QStringLiteral("valor")).toString();
        if (valor.isEmpty())
            continue;
        // All fields are put in by one arg() call, so a "%1" inside a name is not replaced by a
        // later value. Value and unit are joined directly: "62" and "%" give "62%".
        linhas << QStringLiteral("%1;%2%3;%4;%5").arg(o.value(QStringLiteral("nome")).toString(), valor,
                                                      o.value(QStringLiteral("unid")).toString(),
                                                      o.value(QStringLiteral("normal")).toString(),
                                                      o.value(QStringLiteral("descricao")).toString());
    }
    if (linhas.isEmpty())
        return;
    if (!primeira)
        dispositivo.newPage();
    // ajustarJanela changes the painter's window and viewport; saving them here hands the painter
    // back as it came.
    pintor.save();
    const int altura = ajustarJanela(pintor, dispositivo);
    pintor.fillRect(QRect(0, 0, LARGURA_LOGICA, altura), Qt::white);
    pintor.setPen(Qt::black);
    pintor.setFont(fonte(30, true));
    pintor.drawText(QRect(40, 40, LARGURA_LOGICA - 80, 44), Qt::AlignLeft | Qt::AlignVCenter,
                    textoIdioma(QStringLiteral("Fatores calculados"), QStringLiteral("Computed factors")));
    linhas.prepend(textoIdioma(QStringLiteral("Fator;Valor;Normal;Situação"), QStringLiteral("Factor;Value;Normal;Status")));
    pintarTabela(pintor, linhas, QRect(40, 100, LARGURA_LOGICA - 80, altura - 140));
    pintor.restore();
}

// Arguments: the action, the study's path (for "cortar" the picture), then the page stem and "1"
// for the stem's whole folder. For "gravar" the last places hold the window number, the frames per
// second and the movie's name.
int executarRelatorio(const QStringList& argumentos, QStringList* saida, QString* erro)
{
    if (argumentos.size() < 2) {
        *erro = textoIdioma(QStringLiteral("Pedido incompleto: %0"), QStringLiteral("Incomplete request: %0"))
                    .replace(QLatin1String("%0"), argumentos.join(QLatin1Char(' ')));
        return 1;
    }
    const QString acao = argumentos.at(0).toLower();
    // Cropping is handled before the project folder is worked out because its argument is a
    // picture, and recording before the pages are read because it needs none.
    if (acao == QLatin1String("cortar"))
        return cortarImagem(argumentos.at(1), saida, erro);
    const QString pastaProjeto = pastaProjetoDe(argumentos.at(1));
    if (acao == QLatin1String("gravar"))
        return gravarTela(pastaProjeto, argumentos.value(2).toULongLong(), argumentos.value(3, QStringLiteral("30")).toInt(),
                          argumentos.value(4), saida, erro);

    const Paciente paciente = lerPaciXml(pastaProjeto + QStringLiteral("/paci.xml"));
    // Has to happen before painting, because the template keys in the pages' texts are replaced
    // while they are drawn.
    PaginaRelatorio::definirDadosMarcadores(
        {paciente.nome, paciente.indicacao, paciente.dataAtendimento, paciente.dataNascimento});

    // The group flag counts only for these four actions; the others work on the single page named,
    // and "exe" gathers its own pages and ignores the stem.
    const bool grupo = argumentos.value(3) == QLatin1String("1")
                       && (acao == QLatin1String("jpg") || acao == QLatin1String("pdf") || acao == QLatin1String("ppt")
                           || acao == QLatin1String("pptnew"));
    const QStringList arquivos = acao == QLatin1String("exe") ? paginasDoEstudo(pastaProjeto)
                                                              : arquivosPaginas(argumentos.value(2), grupo);
    Paginas paginas = lerPaginas(arquivos, pastaProjeto);
    if (paginas.lista.isEmpty()) {
        *erro = acao == QLatin1String("exe")
                    ? textoIdioma(QStringLiteral("Nenhuma página de relatório em %0 nem na pasta de dados."),
                                  QStringLiteral("No report page in %0 nor in the data folder."))
                          .replace(QLatin1String("%0"), pastaProjeto)
                    : textoIdioma(QStringLiteral("Página de relatório não encontrada ou vazia: %0"),
                                  QStringLiteral("Report page not found or empty: %0"))
                          .replace(QLatin1String("%0"), argumentos.value(2) + QStringLiteral(".rel.xml"));
        return 2;
    }
    // The study's computed factors follow the pages.
    const auto pintar = [&](QPainter& pintor, QPagedPaintDevice& d) { pintarPaginas(pintor, d, paginas.lista, pastaProjeto); };

    if (acao == QLatin1String("exe") || acao == QLatin1String("imprimir") || acao == QLatin1String("dry")
        || acao == QLatin1String("impressoras")) {
        // The answer of the dialog is not passed on: a cancelled print also ends with 0.
        imprimir(pintar, QPageLayout::Portrait);
        return 0;
    }
    if (acao == QLatin1String("visualizar") || acao == QLatin1String("editar") || acao == QLatin1String("folvane")) {
        visualizar(pintar, QPageLayout::Portrait);
        return 0;
    }
    if (acao == QLatin1String("jpg") || acao == QLatin1String("bmp") || acao == QLatin1String("gif")) {
        // One file for each page, without the factors page, since this path does not go through
        // `pintar`. The first failure ends the run; files written before it stay and are already
        // listed in `saida`.
        for (CImpressao* pagina : paginas.lista) {
            const QString destino = pastaProjeto + QLatin1Char('/') + nomeBase(pagina->arquivo) + QLatin1Char('.') + acao;
            if (!PaginaRelatorio::exportarJpg(pagina, destino, erro))
                return 2;
            saida->append(linhaArquivo(destino));
        }
        return 0;
    }
    // The presentation actions also end in a PDF here.
    if (acao == QLatin1String("pdf") || acao == QLatin1String("compartilhar") || acao == QLatin1String("vorlen")
        || acao == QLatin1String("ppt") || acao == QLatin1String("pptnew")) {
        // A group is named after its folder and a single page after its own file:
        // "laudos/capa.rel.xml" gives "laudos.pdf" for the group and "capa.pdf" alone.
        const QString nome = grupo ? QFileInfo(QFileInfo(paginas.lista.first()->arquivo).absolutePath()).fileName()
                                   : nomeBase(paginas.lista.first()->arquivo);
        const QString destino = pastaProjeto + QLatin1Char('/') + nome + QStringLiteral(".pdf");
        QDir().mkpath(pastaProjeto);
        // Screen resolution: the page's fonts keep the size they have in the page editor.
        if (!gravarPdf(destino, pintar, QPageLayout::Portrait, erro, 96))
            return 2;
        saida->append(linhaArquivo(destino));
        return 0;
    }
    *erro = textoIdioma(QStringLiteral("Ação desconhecida: %0"), QStringLiteral("Unknown action: %0")).replace(QLatin1String("%0"), acao);
    return 1;
}

// Arguments: the mode, the study's path and "true" to open the finished PDF. Mode "ppt" reads
// Apresentacao.xml and is laid out in landscape; every other mode reads Relatorio.xml in portrait.
int executarExportador(const QStringList& argumentos, QStringList* saida, QString* erro)
{
    if (argumentos.size() < 2) {
        *erro = textoIdioma(QStringLiteral("Pedido incompleto: %0"), QStringLiteral("Incomplete request: %0"))
                    .replace(QLatin1String("%0"), argumentos.join(QLatin1Char(' ')));
        return 1;
    }
    const QString modo = argumentos.at(0).toLower();
    const QString pastaProjeto = pastaProjetoDe(argumentos.at(1));
    const bool abrir = argumentos.value(2) == QLatin1String("true");
    // The patient comes from the data folder here, not from the project folder as in
    // executarRelatorio.
    const Paciente paciente = lerPaciXml(CParametros::getInstancia()->caminhoDados(QStringLiteral("Slide/paci.xml")));
    const bool apresentacao = modo == QLatin1String("ppt");
    const QString entrada = pastaProjeto + (apresentacao ? QStringLiteral("/Apresentacao.xml") : QStringLiteral("/Relatorio.xml"));
    const QList<Slide> slides = apresentacao ? lerApresentacaoXml(entrada) : lerRelatorioXml(entrada);
    // An unreadable input and one without slides are treated alike. This test comes before the
    // mode is checked, so an unknown mode is reported only when there are slides.
    if (slides.isEmpty()) {
        *erro = textoIdioma(QStringLiteral("Nenhum slide em %0."), QStringLiteral("No slide in %0.")).replace(QLatin1String("%0"), entrada);
        return 2;
    }
    const QPageLayout::Orientation orientacao = apresentacao ? QPageLayout::Landscape : QPageLayout::Portrait;
    const auto pintar = [&](QPainter& pintor, QPagedPaintDevice& d) { pintarSlides(pintor, d, slides, paciente); };
    if (modo == QLatin1String("print")) {
        imprimir(pintar, orientacao);
        return 0;
    }
    if (modo == QLatin1String("preview")) {
        visualizar(pintar, orientacao);
        return 0;
    }
    if (modo == QLatin1String("pdf") || apresentacao) {
        const QString destino = pastaProjeto + (apresentacao ? QStringLiteral("/Apresentacao.pdf") : QStringLiteral("/Relatorio.pdf"));
        if (!gravarPdf(destino, pintar, orientacao, erro, 150))
            return 2;
        saida->append(linhaArquivo(destino));
        // Opened only after the PDF was written in full, and only in this branch; print and
        // preview ignore the flag.
        if (abrir)
            QDesktopServices::openUrl(QUrl::fromLocalFile(destino));
        return 0;
    }
    *erro = textoIdioma(QStringLiteral("Modo desconhecido: %0"), QStringLiteral("Unknown mode: %0")).replace(QLatin1String("%0"), modo);
    return 1;
}

} // namespace ProgramaRelatorio
