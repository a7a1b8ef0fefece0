// Stand-in for the separate document exporter. Arguments: the mode ("ppt", "pdf", "print",
// "preview"), the study folder, "true"/"false" (open the result) and a template name.
//
// It records the arguments, one per line, in a file named after the path it was started
// by with ".args" appended, then reads the exchange file of the mode ("Apresentacao.xml" for
// "ppt", else "Relatorio.xml") in the study's project folder ("<study folder>_imagens", else
// the study folder itself) and writes "Apresentacao.pdf" or "Relatorio.pdf" there: one page
// per slide with its title, the pictures the slide names and its table lines. When a file named after its path with
// ".esperar" appended exists, it first waits two seconds (tests of a wait that ends before
// the exporter does use that). Exit code 0 on success, 2 when the exchange file did not read.
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextStream>
#include <QThread>
#include <QXmlStreamReader>

namespace {

struct Detalhe
{
    QString titulo, caminho, tabela;
};
struct Slide
{
    QString titulo;
    QList<Detalhe> detalhes;
};

bool ler(const QString& arquivo, QList<Slide>& slides)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader x(&f);
    QStringList pilha;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString nome = x.name().toString().toLower();
            if (nome == QLatin1String("slide"))
                slides.append(Slide());
            else if ((nome == QLatin1String("imagem") || nome == QLatin1String("imagemslide")) && !slides.isEmpty())
                slides.last().detalhes.append(Detalhe());
            pilha.append(nome);
        } else if (x.isEndElement()) {
            pilha.removeLast();
        } else if (x.isCharacters() && !pilha.isEmpty() && !slides.isEmpty()) {
            const QString campo = pilha.last();
            const QString pai = pilha.size() > 1 ? pilha.at(pilha.size() - 2) : QString();
            const QString texto = x.text().toString();
            Slide& s = slides.last();
            if (campo == QLatin1String("titulo") && pai == QLatin1String("slide"))
                s.titulo += texto.trimmed();
            else if (!s.detalhes.isEmpty() && campo == QLatin1String("titulo"))
                s.detalhes.last().titulo += texto.trimmed();
            else if (!s.detalhes.isEmpty() && campo == QLatin1String("caminho"))
                s.detalhes.last().caminho += texto.trimmed();
            else if (!s.detalhes.isEmpty() && campo == QLatin1String("tabela"))
                s.detalhes.last().tabela += texto;
        }
    }
    return !x.hasError();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString proprio = QFile::decodeName(argv[0]);
    {
        // Whole when it appears: written under another name first.
        QSaveFile registro(proprio + QStringLiteral(".args"));
        if (registro.open(QIODevice::WriteOnly)) {
            QTextStream s(&registro);
            s.setCodec("UTF-8");
            for (int i = 1; i < argc; ++i)
                s << QString::fromLocal8Bit(argv[i]) << "\n";
            s.flush();
            registro.commit();
        }
    }
    if (QFileInfo::exists(proprio + QStringLiteral(".esperar")))
        QThread::sleep(2);
    if (argc < 3)
        return 2;
    const bool ppt = qstrcmp(argv[1], "ppt") == 0;
    // A study opened from a single file keeps its project files in its own folder.
    const QString troca = ppt ? QStringLiteral("/Apresentacao.xml") : QStringLiteral("/Relatorio.xml");
    QString pasta = QFile::decodeName(argv[2]) + QStringLiteral("_imagens");
    if (!QFileInfo::exists(pasta + troca))
        pasta = QFile::decodeName(argv[2]);
    QList<Slide> slides;
    if (!ler(pasta + troca, slides))
        return 2;

    // Written under another name and renamed once whole.
    const QString destino = pasta + (ppt ? QStringLiteral("/Apresentacao.pdf") : QStringLiteral("/Relatorio.pdf"));
    const QString parcial = destino + QStringLiteral(".parcial");
    QPdfWriter pdf(parcial);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setResolution(96);
    QPainter p(&pdf);
    const QRect pagina = p.viewport();
    for (int i = 0; i < slides.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        const Slide& s = slides.at(i);
        QFont fonte = p.font();
        fonte.setPointSize(20);
        p.setFont(fonte);
        p.drawText(QRect(20, 10, pagina.width() - 40, 40), Qt::AlignLeft | Qt::AlignVCenter, s.titulo);
        fonte.setPointSize(10);
        p.setFont(fonte);
        const int largura = s.detalhes.isEmpty() ? 0 : (pagina.width() - 40) / s.detalhes.size();
        for (int j = 0; j < s.detalhes.size(); ++j) {
            const Detalhe& d = s.detalhes.at(j);
            const QRect area(20 + j * largura, 60, largura - 10, pagina.height() - 80);
            p.drawText(QRect(area.x(), area.y(), area.width(), 20), Qt::AlignLeft, d.titulo);
            int y = area.y() + 24;
            if (!d.caminho.isEmpty()) {
                QImage imagem(d.caminho);
                if (!imagem.isNull()) {
                    const QImage escala = imagem.scaled(area.width(), area.height() / 2, Qt::KeepAspectRatio);
                    p.drawImage(area.x(), y, escala);
                    y += escala.height() + 6;
                } else {
                    p.drawText(QRect(area.x(), y, area.width(), 20), Qt::AlignLeft, QFileInfo(d.caminho).fileName());
                    y += 24;
                }
            }
            for (const QString& linha : d.tabela.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                p.drawText(QRect(area.x(), y, area.width(), 18), Qt::AlignLeft, linha.trimmed().replace(';', QLatin1String("  ")));
                y += 18;
            }
        }
    }
    p.end();
    QFile::remove(destino);
    return QFile::rename(parcial, destino) ? 0 : 2;
}
