/*
 * Turns DICOM headers or a stored XML summary into a flat list of tag, name and value texts, and
 * answers questions from that list. Loading clears the list, then fills it from the first summary
 * file found or, failing that, from one file's header. The lookups search the list by tag, and the
 * scanner and field-of-view names are built on those lookups plus the open study. The two folder
 * functions at the end work without a list: they compare the series identifiers of a folder's
 * files through the same shared header reader.
 */
#include "CDicomInfoPST.h"

#include "ArquivoRegular.h"

#include "NomeArquivoSeguro.h"

#include "CElementoDicom.h"
#include "CFormatoXml.h"
#include "EscapeXml.h"
#include "CGravadorRegistro.h"
#include "CProjeto.h"
#include "IExamePST.h"
#include "ListarArquivos.h"

#include "CParametros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

#include "CCabecalhoDicom.h"

#include <gdcmDict.h>
#include <gdcmDicts.h>
#include <gdcmGlobal.h>
#include <gdcmTag.h>

namespace {

// The header of a DICOM file, parsed (and its structure proven) once for the whole opening.
std::shared_ptr<const CCabecalhoDicom> cabecalho(const QString& caminho)
{
    return CCabecalhoDicom::obter(caminho);
}

QString uidSerie(const CCabecalhoDicom& c)
{
    // Trimming removes padding spaces, so that files of one series compare equal and the text can
    // name a folder.
    return QString::fromLatin1(c.texto(0x0020, 0x000e)).trimmed();
}

// The data dictionary's name of a tag (empty for private and unknown tags).
QString nomeDoElemento(quint16 g, quint16 e)
{
    // Odd group numbers are private in DICOM, so the standard dictionary is not asked about them.
    if (g & 1)
        return QString();
    const gdcm::Dicts& dicts = gdcm::Global::GetInstance().GetDicts();
    const char* nome = dicts.GetDictEntry(gdcm::Tag(g, e)).GetName();
    return nome ? QString::fromLatin1(nome) : QString();
}

} // namespace

CDicomInfoPST::CDicomInfoPST()
{
    IExamePST* exame = IExamePST::atual();
    if (!exame)
        return;
    // A study of one file is that file: its folder's other files and the summary stored
    // beside them belong to other studies.
    const QString arquivo = exame->arquivoUnico() ? exame->arquivoEstudo() : QString();
    // Passing the absolute path as the name makes lerCabecalhoDicom open exactly this file. The
    // summary search of carregar is bypassed on this path.
    if (!arquivo.isEmpty()) {
        const QFileInfo fi(arquivo);
        lerCabecalhoDicom(fi.absolutePath(), fi.absoluteFilePath());
        return;
    }
    carregar(exame->pastaEstudo());
}

CDicomInfoPST::CDicomInfoPST(const QString& pasta)
{
    carregar(pasta);
}

// Uses the Vazio constructor because the default one would first load the open study. The returned
// entries outlive the temporary object, since its destructor deletes nothing.
QList<CElementoDicom*> CDicomInfoPST::elementosDoArquivo(const QString& arquivo)
{
    CDicomInfoPST info{Vazio()};
    const QFileInfo fi(arquivo);
    info.lerCabecalhoDicom(fi.absolutePath(), fi.absoluteFilePath());
    return info.lista;
}

QStringList CDicomInfoPST::arquivosDicom(const QString& pasta)
{
    const QString p = pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
    // The patterns are tried from narrow to wide, and a wider one is used only when the one before
    // it matched nothing. One "*.dcm" file is therefore enough to leave files without that
    // extension out of the result.
    QStringList arquivos = listarArquivos(p, QStringLiteral("*.dcm"));
    if (arquivos.isEmpty())
        arquivos = listarArquivos(p, QStringLiteral("*"));
    if (arquivos.isEmpty())
        arquivos = listarArquivos(p, QStringLiteral("*.*"));
    return arquivos;
}

bool CDicomInfoPST::uidValido(const QString& uid)
{
    // Runs of digits joined by single dots: "1.2.840" matches, while "1..2", "1.2." and "1/2" do
    // not. separarSeriesDicom relies on this before it builds a folder name from a UID.
    static const QRegularExpression kUid(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return !uid.isEmpty() && uid.size() <= 64 && kUid.match(uid).hasMatch();
}

// Search order: the sibling folder whose name is the study folder's plus "_imagens", the study
// folder, the open project's folder, and last the header of the first DICOM file. The first
// summary that exists ends the search, even if reading it yields no elements. With nothing found
// the list stays empty.
void CDicomInfoPST::carregar(const QString& pasta)
{
    lista.clear();
    // The first candidate has no separator before "_imagens": for "/d/study" it is
    // "/d/study_imagens/dicom.xml". A trailing slash in the argument would change which folder is
    // looked at.
    const QString candidatos[2] = {pasta + QStringLiteral("_imagens/dicom.xml"), pasta + QStringLiteral("/dicom.xml")};
    for (const QString& c : candidatos) {
        if (QFileInfo::exists(c)) {
            lerXml(c);
            return;
        }
    }
    if (IExamePST* exame = IExamePST::atual()) {
        const QString doProjeto = exame->pastaProjeto() + QStringLiteral("/dicom.xml");
        if (QFileInfo::exists(doProjeto)) {
            lerXml(doProjeto);
            return;
        }
    }
    const QStringList arquivos = arquivosDicom(pasta);
    if (!arquivos.isEmpty())
        lerCabecalhoDicom(pasta, arquivos.first());
}

// Appends to the list without clearing it; carregar clears it beforehand. Entries read before an
// XML error are kept.
void CDicomInfoPST::lerXml(const QString& caminho)
{
    // Only a regular file of bounded size: a FIFO or a device named "dicom.xml" is not read.
    QByteArray conteudo;
    const QString problema = lerArquivoRegular(caminho, &conteudo);
    if (!problema.isEmpty()) {
        gravarLog(QStringLiteral("%1: %2").arg(caminho, problema));
        return;
    }
    QXmlStreamReader r(conteudo);
    while (!r.atEnd() && !r.hasError()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Element"))
            lista.append(lerElemento(r));
    }
}

// Expects the reader to stand on the start of an "Element" and consumes up to its end, so that the
// loop in lerXml continues with the next one. Children may come in any order, and those with other
// names are passed over. If the input breaks off, the entry is returned with the fields read so
// far. The caller takes over the new object.
CElementoDicom* CDicomInfoPST::lerElemento(QXmlStreamReader& r)
{
    auto* e = new CElementoDicom;
    while (!r.atEnd() && !r.hasError()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("Element"))
            break;
        if (t != QXmlStreamReader::StartElement)
            continue;
        // Control characters were written as their pictures: they come back as they were.
        if (r.name() == QLatin1String("Tag")) {
            // "(0010,0010)" in the file, "0010,0010" in memory, as a header gives it.
            e->tag = EscapeXml::restaurar(r.readElementText(QXmlStreamReader::SkipChildElements)).trimmed();
            if (e->tag.startsWith(QLatin1Char('(')) && e->tag.endsWith(QLatin1Char(')')))
                e->tag = e->tag.mid(1, e->tag.size() - 2);
        }
        else if (r.name() == QLatin1String("Name"))
            e->nomeElemento = EscapeXml::restaurar(r.readElementText(QXmlStreamReader::SkipChildElements));
        else if (r.name() == QLatin1String("Value"))
            e->valor = EscapeXml::restaurar(r.readElementText(QXmlStreamReader::SkipChildElements));
    }
    return e;
}

// The list is cleared before the header is checked, so a file that cannot be parsed leaves an
// empty list rather than the previous study's values.
void CDicomInfoPST::lerCabecalhoDicom(const QString& pasta, const QString& nome)
{
    lista.clear();
    // A name containing a separator is taken as a complete path and the folder is ignored; a bare
    // name is looked up in the folder.
    const QString caminho = (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')))
                                ? nome
                                : pasta + QLatin1Char('/') + nome;
    const std::shared_ptr<const CCabecalhoDicom> c = cabecalho(caminho);
    if (!c->valido)
        return;

    QTextCodec* cp1252 = QTextCodec::codecForName("Windows-1252");
    for (const CCabecalhoDicom::Elemento& el : c->elementos) {
        const quint16 g = el.grupo;
        const quint16 n = el.elemento;
        if (g == 0x7fe0)
            break;   // the pixel data: the header ends here
        if (g == 0x0002)
            continue;   // file meta information, not the data set
        // Four lower-case hexadecimal digits for each half: group 0x0020 and element 0x000e give
        // "0020,000e". The lookups compare this text exactly, so its form must not change.
        QString t = QStringLiteral("%1,%2").arg(g, 4, 16, QLatin1Char('0')).arg(n, 4, 16, QLatin1Char('0'));
        const QString valor = c->valorComoTexto(el);
        // Back to single bytes, so that the value can be decoded as Windows-1252 further down.
        // That matters for bytes 0x80 to 0x9f, which are control characters in Latin-1 but mostly
        // printable in Windows-1252.
        QByteArray bruto = valor.toLatin1();
        // A NUL at the end pads a value (a UID) to its even length: it is not part of it.
        while (bruto.endsWith('\0'))
            bruto.chop(1);
        auto* e = new CElementoDicom;
        e->tag = t;
        e->nomeElemento = nomeDoElemento(g, n);

        // The study, series, acquisition and content dates, the instance creation date and the
        // patient's birth date.
        const bool data = (g == 0x0008 && (n == 0x0012 || n == 0x0020 || n == 0x0021 || n == 0x0022 || n == 0x0023)) ||
                          (g == 0x0010 && n == 0x0030);
        if (data) {
            const QString v = QString::fromLatin1(bruto);
            // Reorders the DICOM form YYYYMMDD to day/month/year: "19800523" becomes "23/05/1980".
            e->valor = v.mid(6, 2) + QLatin1Char('/') + v.mid(4, 2) + QLatin1Char('/') + v.mid(0, 4);
        } else if (g == 0x0018 && n == 0x1150) {
            bool ok = false;
            // Exposure time is in milliseconds in the header and is kept as whole seconds. The
            // integer division drops the rest, so "3600" gives "3"; text that is not an integer
            // gives "0".
            const int ms = QString::fromLatin1(bruto).trimmed().toInt(&ok);
            e->valor = QString::number(ok ? ms / 1000 : 0);
        } else {
            e->valor = cp1252 ? cp1252->toUnicode(bruto) : QString::fromLatin1(bruto);
        }
        lista.append(e);
    }
}

bool CDicomInfoPST::salvarXml(const QString& caminho) const
{
    return salvarXml(caminho, lista);
}

bool CDicomInfoPST::salvarXml(const QString& caminho, const QList<CElementoDicom*>& elementos)
{
    QString t;
    t += QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\r\n<DicomInfo>\r\n<Elements>\r\n");
    for (const CElementoDicom* e : elementos) {
        // Parentheses are added unless the tag already starts with one, so entries made from a
        // header and entries that kept theirs are written alike. lerElemento takes them off again.
        const QString tag = e->tag.startsWith(QLatin1Char('(')) ? e->tag : QLatin1Char('(') + e->tag + QLatin1Char(')');
        t += QStringLiteral("<Element>\r\n");
        t += QStringLiteral("<Tag>") + EscapeXml::textoAscii(tag) + QStringLiteral("</Tag>\r\n");
        t += QStringLiteral("<Name>") + EscapeXml::texto(e->nomeElemento) + QStringLiteral("</Name>\r\n");
        t += QStringLiteral("<Value>") + EscapeXml::textoAscii(e->valor) + QStringLiteral("</Value>\r\n");
        t += QStringLiteral("</Element>\r\n");
    }
    t += QStringLiteral("</Elements>\r\n</DicomInfo>\r\n");
    return CGravadorRegistro::gravarArquivo(caminho, t.toUtf8());
}

// Linear search in which the first match wins, with or without parentheses around the stored tag.
// The comparison is case-sensitive, so hexadecimal letters must be given in lower case to match
// entries made from a header. The entry still belongs to the list; a missing tag gives null.
CElementoDicom* CDicomInfoPST::buscarElemento(const QString& tag) const
{
    const QString entre = QLatin1Char('(') + tag + QLatin1Char(')');
    for (CElementoDicom* e : lista)
        if (e->tag == tag || e->tag == entre)
            return e;
    return nullptr;
}

// A missing element and one with an empty value both give an empty text; use buscarElemento to
// tell them apart.
QString CDicomInfoPST::getValor(const QString& tag) const
{
    const CElementoDicom* e = buscarElemento(tag);
    return e ? e->valor : QString();
}

QString CDicomInfoPST::getEspacamentoPixel() const
{
    const CElementoDicom* e = buscarElemento(QStringLiteral("0028,0030"));
    // Pixel spacing holds two numbers separated by a backslash, the row spacing first: "0.25\0.3"
    // gives "0.25".
    return e ? e->valor.section(QLatin1Char('\\'), 0, 0) : QString();
}

// Uses the model name, or the manufacturer when the model is missing or empty. The project's own
// identifier serves only when neither lookup ends with an entry.
QString CDicomInfoPST::getAparelho() const
{
    const CElementoDicom* e = buscarElemento(QStringLiteral("0008,1090"));
    if (!e || e->valor.isEmpty())
        e = buscarElemento(QStringLiteral("0008,0070"));
    // The identifier names the scanner's preset folder: one safe file-name component.
    if (e)
        return nomeArquivoSeguro(e->valor.left(5).toLower());
    if (IExamePST* exame = IExamePST::atual()) {
        const QByteArray aparelho = exame->projeto()->aparelho;
        if (!aparelho.isEmpty())
            return QString::fromLatin1(aparelho);
    }
    return QString();
}

QString CDicomInfoPST::getNomeFov() const
{
    // Rows, columns and pixel spacing must all be present, although only the spacing enters the
    // name.
    if (!buscarElemento(QStringLiteral("0028,0010")) || !buscarElemento(QStringLiteral("0028,0011")) ||
        !buscarElemento(QStringLiteral("0028,0030")))
        return QString();
    IExamePST* exame = IExamePST::atual();
    if (!exame)
        return QString();
    double b[6];
    exame->limitesVolume(b);
    // The bounds come as minimum and maximum pairs, so these are the extents along the first and
    // the third axis, cut to whole numbers.
    const int largura = int(b[1] - b[0]);
    const int altura = int(b[5] - b[4]);
    // Divides by ten and rounds to the nearest whole number. Extents of 160.3 and 85.0 become 160
    // and 85, then 16 and 9; with a spacing of "0.250" the name is "FOV16x9_Voxel0.25".
    const int cmL = int(largura / 10.0 + 0.5);
    const int cmA = int(altura / 10.0 + 0.5);
    const double voxel = getEspacamentoPixel().trimmed().toDouble();
    return QStringLiteral("FOV%1x%2_Voxel%3").arg(cmL).arg(cmA).arg(QString::number(voxel, 'g', 6));
}

QString CDicomInfoPST::getNomeFiltro2d() const
{
    // A relative path: the scanner's folder, then a file named after the field of view.
    return getAparelho() + QLatin1Char('/') + getNomeFov() + QStringLiteral(".f2d");
}

QList<CElementoDicom*> listarSeriesDicom(const QString& pasta, bool amostrar)
{
    QList<CElementoDicom*> resultado;
    const QStringList arquivos = CDicomInfoPST::arquivosDicom(pasta);
    // 95 files give a step of 9 and 11 files read. Below 20 files the step is 1, so each file is
    // read. A short series lying between two samples does not appear in the result.
    const int passo = amostrar ? qMax(1, arquivos.size() / 10) : 1;
    QString ultimo;
    for (int i = 0; i < arquivos.size(); i += passo) {
        const std::shared_ptr<const CCabecalhoDicom> c = cabecalho(pasta + QLatin1Char('/') + arquivos.at(i));
        if (!c->valido)
            continue;
        const QString nomeElemento = QStringLiteral("Series Instance UID");
        const QString uid = uidSerie(*c);
        // Compares with the previous entry only, so a folder ordered A, B, A yields three entries.
        // Files without a UID at the start equal the empty initial value and are skipped.
        if (uid == ultimo)
            continue;
        auto* e = new CElementoDicom;
        e->tag = nomeElemento;
        e->nomeElemento = arquivos.at(i);
        e->valor = uid;
        resultado.append(e);
        ultimo = uid;
    }
    return resultado;
}

void separarSeriesDicom(const QString& pasta)
{
    // The names are collected before anything is moved, so the moves do not disturb the loop.
    const QStringList arquivos = CDicomInfoPST::arquivosDicom(pasta);
    QString primeira;
    bool temPrimeira = false;
    for (const QString& nome : arquivos) {
        const QString origem = pasta + QLatin1Char('/') + nome;
        QString destino;
        const QString minusculo = nome.toLower();
        // Chosen by name without reading a header, so these files cannot become the reference
        // series. The folder keeps the case of the file name: "SLX01.dcm" goes to "f-SLX".
        if (minusculo.startsWith(QLatin1String("slx")) || minusculo.startsWith(QLatin1String("sly"))) {
            destino = pasta + QStringLiteral("/f-") + nome.left(3);
        } else {
            const std::shared_ptr<const CCabecalhoDicom> c = cabecalho(origem);
            if (!c->valido)
                continue;
            const QString uid = uidSerie(*c);
            // The first file with a readable header sets the series that stays in place. A
            // separate flag is needed because that UID may itself be empty.
            if (!temPrimeira) {
                primeira = uid;
                temPrimeira = true;
                continue;
            }
            if (uid == primeira)
                continue;
            // The UID names a folder: only a well-formed UID may do so.
            if (!CDicomInfoPST::uidValido(uid))
                continue;
            destino = pasta + QStringLiteral("/f-") + uid;
        }
        QDir().mkpath(destino);
        // Renaming does not replace an existing file: if the name is already taken in the
        // sub-folder, the file stays where it was.
        QFile::rename(origem, destino + QLatin1Char('/') + nome);
    }
}
