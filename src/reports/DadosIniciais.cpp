/*
 * Gives a new data folder its starting content: a default report page, laid out here element by
 * element, and the standard analyses, which are left to AnalisesPadrao. semear is the entry point;
 * it writes the page only when neither its marker file nor any page layout is found, and writes
 * the marker only after the page was written. A failed attempt is logged and can be made again on
 * the next call, while a page the user deletes later does not come back once the marker exists.
 * gravarPaginasPadrao builds the XML in memory through the small helpers and then writes it in one
 * step.
 */
#include "DadosIniciais.h"

#include "AnalisesPadrao.h"
#include "CGravadorRegistro.h"
#include "CParametros.h"
#include "ListarArquivos.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace DadosIniciais
{
namespace
{

// Page units: the page covers largura·4 by altura·4 painter units (792 × 1120, an A4 sheet
// at screen resolution).
constexpr int LARGURA = 198;
// Only the page size is in these smaller units; the elements are placed in painter units, four
// times finer. An element must therefore stay within 792 across and 1120 down, not 198 and 280.
constexpr int ALTURA = 280;
// Colours are opaque ARGB values stored as signed decimal numbers, hence the cast: this black is
// written as -16777216, and the white of the page background as -1.
constexpr qint32 PRETO = static_cast<qint32>(0xff000000u);
constexpr qint32 CINZA = static_cast<qint32>(0xff505050u);

// Adds one text element with its corner at x, y in painter units. The text is written as given,
// and the XML writer escapes the characters that need it.
void texto(QXmlStreamWriter& w, int x, int y, const QString& t, double tamanho, qint32 cor = PRETO)
{
    w.writeStartElement(QStringLiteral("Desenho"));
    w.writeTextElement(QStringLiteral("Tipo"), QStringLiteral("7"));
    w.writeTextElement(QStringLiteral("X"), QString::number(x));
    w.writeTextElement(QStringLiteral("Y"), QString::number(y));
    w.writeTextElement(QStringLiteral("Texto"), t);
    w.writeTextElement(QStringLiteral("Cor"), QString::number(cor));
    w.writeTextElement(QStringLiteral("Fonte"), QStringLiteral("DejaVu Sans"));
    w.writeTextElement(QStringLiteral("TamanhoFonte"), QString::number(tamanho));
    w.writeEndElement();
}

// Takes two opposite corners, not a corner and a size: 48, 260 to 744, 660 is a picture 696 wide
// and 400 high. `caminho` is only stored, so the picture need not exist when the page is made.
void imagem(QXmlStreamWriter& w, int x, int y, int x2, int y2, const QString& caminho)
{
    w.writeStartElement(QStringLiteral("Desenho"));
    w.writeTextElement(QStringLiteral("Tipo"), QStringLiteral("10"));
    w.writeTextElement(QStringLiteral("X"), QString::number(x));
    w.writeTextElement(QStringLiteral("Y"), QString::number(y));
    w.writeTextElement(QStringLiteral("X2"), QString::number(x2));
    w.writeTextElement(QStringLiteral("Y2"), QString::number(y2));
    w.writeTextElement(QStringLiteral("Texto"), caminho);
    w.writeTextElement(QStringLiteral("EstiloImagem"), QStringLiteral("A"));
    w.writeEndElement();
}

} // namespace

// Accepts the folder with or without a final slash. An existing page of the same name is written
// again without asking, so the caller decides whether a page is wanted. Returns false when the
// layout is not written, with the reason in `erro` if one was passed.
bool gravarPaginasPadrao(const QString& pastaDados, QString* erro)
{
    // The group (a folder) and the page are named in the interface's language of the first
    // set-up: their names on disk are the names the report-page tree shows.
    const QString pasta = pastaDados + (pastaDados.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"))
                          + QStringLiteral("Impressao/") + textoIdioma(QStringLiteral("Padrao"), QStringLiteral("Default"))
                          + QLatin1Char('/');
    const QString pagina = textoIdioma(QStringLiteral("Relatorio"), QStringLiteral("Report"));
    QDir().mkpath(pasta);
    QByteArray bytes;
    {
        // The inner block ends the writer's life before `bytes` is used. The codec must be set
        // before the document starts, because the XML declaration names the encoding.
        QXmlStreamWriter w(&bytes);
        // Layout files are read as Latin-1.
        w.setCodec("ISO-8859-1");
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("Impressao"));
        w.writeTextElement(QStringLiteral("Nome"), pagina);
        w.writeTextElement(QStringLiteral("Largura"), QString::number(LARGURA));
        w.writeTextElement(QStringLiteral("Altura"), QString::number(ALTURA));
        w.writeTextElement(QStringLiteral("CorFundo"), QString::number(static_cast<qint32>(0xffffffffu)));
        w.writeTextElement(QStringLiteral("Papel"), QStringLiteral("A4"));
        w.writeTextElement(QStringLiteral("Orientacao"), QStringLiteral("0"));
        texto(w, 48, 80, textoIdioma(QStringLiteral("Relatório de tomografia"), QStringLiteral("Tomography report")), 20);
        // The words that begin with "=" go into the layout as they stand and are the same in both
        // languages; only the label before them is translated. No patient data is written here.
        texto(w, 48, 130, textoIdioma(QStringLiteral("Paciente: =Nome"), QStringLiteral("Patient: =Nome")), 11);
        texto(w, 48, 156, textoIdioma(QStringLiteral("Data do exame: =DataAtendimento"), QStringLiteral("Exam date: =DataAtendimento")), 11);
        texto(w, 48, 182, textoIdioma(QStringLiteral("Nascimento: =Idade"), QStringLiteral("Birth date: =Idade")), 11);
        texto(w, 48, 208, textoIdioma(QStringLiteral("Indicação: =Indicacao"), QStringLiteral("Indication: =Indicacao")), 11);
        texto(w, 48, 250, textoIdioma(QStringLiteral("Vista 3D"), QStringLiteral("3-D view")), 10, CINZA);
        imagem(w, 48, 260, 744, 660, QStringLiteral("[avulsas]/Relatorio3d.jpg"));
        texto(w, 48, 690, textoIdioma(QStringLiteral("Coronal"), QStringLiteral("Coronal")), 10, CINZA);
        texto(w, 284, 690, textoIdioma(QStringLiteral("Sagital"), QStringLiteral("Sagittal")), 10, CINZA);
        texto(w, 520, 690, textoIdioma(QStringLiteral("Axial"), QStringLiteral("Axial")), 10, CINZA);
        // The three slices share the width of the 3-D picture above: each is 224 wide with a gap
        // of 12, so they start at 48, 284 and 520 and the last one ends at 744. The captions above
        // use the same three starts, so both rows must be moved together.
        imagem(w, 48, 700, 272, 940, QStringLiteral("[avulsas]/RelatorioCoronal.jpg"));
        imagem(w, 284, 700, 508, 940, QStringLiteral("[avulsas]/RelatorioSagital.jpg"));
        imagem(w, 520, 700, 744, 940, QStringLiteral("[avulsas]/RelatorioAxial.jpg"));
        texto(w, 48, 1060, QStringLiteral("Tavuko"), 8, CINZA);
        w.writeEndElement();
        w.writeEndDocument();
    }
    // The ending ".rel.xml" is what semear searches for when it decides whether the folder already
    // has pages.
    const QString arquivo = pasta + pagina + QStringLiteral(".rel.xml");
    if (!CGravadorRegistro::gravarArquivo(arquivo, bytes)) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("Não foi possível gravar %0."), QStringLiteral("Could not write %0."))
                        .replace(QLatin1String("%0"), arquivo);
        return false;
    }
    // The companion file that page operations copy and delete with the layout.
    CGravadorRegistro::gravarArquivo(pasta + pagina + QStringLiteral(".rel"), QByteArray());
    return true;
}

void semear()
{
    CParametros* p = CParametros::getInstancia();
    const QString pasta = p->pastaDados;
    // Without a data folder there is nowhere to write, and the relative names below would land in
    // the current folder.
    if (pasta.isEmpty())
        return;
    p->criarPasta(pasta);
    // The name is joined without a separator, so `pastaDados` has to end with one.
    const QString marca = pasta + QStringLiteral("PaginasPadrao.txt");
    // Two tests, for two cases: the marker respects a user who deleted the default page, and the
    // search spares a folder that already has pages but no marker. In the second case no marker is
    // written.
    if (!QFileInfo::exists(marca)
        && listarArquivosRecursivo(p->caminhoDados(QStringLiteral("Impressao/")), QStringLiteral("*.rel.xml"), true).isEmpty()) {
        QString erro;
        if (gravarPaginasPadrao(pasta, &erro))
            CGravadorRegistro::gravarArquivo(marca, QByteArrayLiteral("1\n"));
        else
            gravarLog(QStringLiteral("Página de relatório inicial não gravada: ") + erro);
    }
    // Runs on each call that has a data folder, whether or not the page was needed or could be
    // written.
    AnalisesPadrao::semear(pasta);
}

} // namespace DadosIniciais
