#include "CDicomInfoPST.h"

#include "NomeArquivoSeguro.h"

#include "CElementoDicom.h"
#include "CFormatoXml.h"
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

#include <gdcmDataSet.h>
#include <gdcmReader.h>
#include <gdcmStringFilter.h>
#include <gdcmTag.h>

#include <set>

namespace {
// Reads a DICOM file's header only: GDCM stops before the pixel data.
bool lerCabecalho(const QString& caminho, gdcm::Reader& leitor)
{
    leitor.SetFileName(caminho.toLatin1().constData());
    const gdcm::Tag pixels(0x7fe0, 0x0010);
    const std::set<gdcm::Tag> pular{pixels};
    return leitor.ReadUpToTag(pixels, pular);
}

QString uidSerie(gdcm::Reader& leitor, QString* nomeElemento)
{
    gdcm::StringFilter sf;
    sf.SetFile(leitor.GetFile());
    const gdcm::Tag tag(0x0020, 0x000e);
    if (!leitor.GetFile().GetDataSet().FindDataElement(tag))
        return QString();
    const std::pair<std::string, std::string> par = sf.ToStringPair(tag);
    if (nomeElemento)
        *nomeElemento = QString::fromStdString(par.first);
    return QString::fromLatin1(par.second.c_str()).trimmed();
}

} // namespace

CDicomInfoPST::CDicomInfoPST()
{
    if (IExamePST* exame = IExamePST::atual())
        carregar(exame->pastaEstudo());
}

CDicomInfoPST::CDicomInfoPST(const QString& pasta)
{
    carregar(pasta);
}

QStringList CDicomInfoPST::arquivosDicom(const QString& pasta)
{
    const QString p = pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
    QStringList arquivos = listarArquivos(p, QStringLiteral("*.dcm"));
    if (arquivos.isEmpty())
        arquivos = listarArquivos(p, QStringLiteral("*"));
    if (arquivos.isEmpty())
        arquivos = listarArquivos(p, QStringLiteral("*.*"));
    return arquivos;
}

bool CDicomInfoPST::uidValido(const QString& uid)
{
    static const QRegularExpression kUid(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return !uid.isEmpty() && uid.size() <= 64 && kUid.match(uid).hasMatch();
}

void CDicomInfoPST::carregar(const QString& pasta)
{
    lista.clear();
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

void CDicomInfoPST::lerXml(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader r(&arquivo);
    while (!r.atEnd() && !r.hasError()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Element"))
            lista.append(lerElemento(r));
    }
}

CElementoDicom* CDicomInfoPST::lerElemento(QXmlStreamReader& r)
{
    auto* e = new CElementoDicom;
    while (!r.atEnd() && !r.hasError()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("Element"))
            break;
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("Tag"))
            e->tag = r.readElementText(QXmlStreamReader::SkipChildElements);
        else if (r.name() == QLatin1String("Name"))
            e->nomeElemento = r.readElementText(QXmlStreamReader::SkipChildElements);
        else if (r.name() == QLatin1String("Value"))
            e->valor = r.readElementText(QXmlStreamReader::SkipChildElements);
    }
    return e;
}

void CDicomInfoPST::lerCabecalhoDicom(const QString& pasta, const QString& nome)
{
    lista.clear();
    const QString caminho = (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')))
                                ? nome
                                : pasta + QLatin1Char('/') + nome;
    gdcm::Reader leitor;
    if (!lerCabecalho(caminho, leitor))
        return;

    QTextCodec* cp1252 = QTextCodec::codecForName("Windows-1252");
    gdcm::StringFilter sf;
    sf.SetFile(leitor.GetFile());
    const gdcm::DataSet& ds = leitor.GetFile().GetDataSet();
    for (gdcm::DataSet::ConstIterator it = ds.Begin(); it != ds.End(); ++it) {
        const gdcm::Tag& tag = it->GetTag();
        if (tag.GetGroup() == 0x7fe0)
            break;   // the pixel data was not read: the header ends here
        QString t = QString::fromStdString(tag.PrintAsContinuousString()).toLower();
        t.insert(4, QLatin1Char(','));

        const std::pair<std::string, std::string> par = sf.ToStringPair(*it);
        const QByteArray bruto(par.second.c_str(), int(par.second.size()));
        auto* e = new CElementoDicom;
        e->tag = t;
        e->nomeElemento = QString::fromStdString(par.first);

        const quint16 g = tag.GetGroup();
        const quint16 el = tag.GetElement();
        const bool data = (g == 0x0008 && (el == 0x0012 || el == 0x0020 || el == 0x0021 || el == 0x0022 || el == 0x0023)) ||
                          (g == 0x0010 && el == 0x0030);
        if (data) {
            const QString v = QString::fromLatin1(bruto);
            e->valor = v.mid(6, 2) + QLatin1Char('/') + v.mid(4, 2) + QLatin1Char('/') + v.mid(0, 4);
        } else if (g == 0x0018 && el == 0x1150) {
            bool ok = false;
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
    QString t;
    t += QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\r\n<DicomInfo>\r\n<Elements>\r\n");
    for (const CElementoDicom* e : lista) {
        t += QStringLiteral("<Element>\r\n");
        t += QStringLiteral("<Tag>") + CFormatoXml::escapar(e->tag) + QStringLiteral("</Tag>\r\n");
        t += QStringLiteral("<Name>") + CFormatoXml::escapar(e->nomeElemento) + QStringLiteral("</Name>\r\n");
        t += QStringLiteral("<Value>") + CFormatoXml::escapar(e->valor) + QStringLiteral("</Value>\r\n");
        t += QStringLiteral("</Element>\r\n");
    }
    t += QStringLiteral("</Elements>\r\n</DicomInfo>\r\n");
    return CGravadorRegistro::gravarArquivo(caminho, t.toUtf8());
}

CElementoDicom* CDicomInfoPST::buscarElemento(const QString& tag) const
{
    const QString entre = QLatin1Char('(') + tag + QLatin1Char(')');
    for (CElementoDicom* e : lista)
        if (e->tag == tag || e->tag == entre)
            return e;
    return nullptr;
}

QString CDicomInfoPST::getValor(const QString& tag) const
{
    const CElementoDicom* e = buscarElemento(tag);
    return e ? e->valor : QString();
}

QString CDicomInfoPST::getEspacamentoPixel() const
{
    const CElementoDicom* e = buscarElemento(QStringLiteral("0028,0030"));
    return e ? e->valor.section(QLatin1Char('\\'), 0, 0) : QString();
}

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
    if (!buscarElemento(QStringLiteral("0028,0010")) || !buscarElemento(QStringLiteral("0028,0011")) ||
        !buscarElemento(QStringLiteral("0028,0030")))
        return QString();
    IExamePST* exame = IExamePST::atual();
    if (!exame)
        return QString();
    double b[6];
    exame->limitesVolume(b);
    const int largura = int(b[1] - b[0]);
    const int altura = int(b[5] - b[4]);
    const int cmL = int(largura / 10.0 + 0.5);
    const int cmA = int(altura / 10.0 + 0.5);
    const double voxel = getEspacamentoPixel().trimmed().toDouble();
    return QStringLiteral("FOV%1x%2_Voxel%3").arg(cmL).arg(cmA).arg(QString::number(voxel, 'g', 6));
}

QString CDicomInfoPST::getNomeFiltro2d() const
{
    return getAparelho() + QLatin1Char('/') + getNomeFov() + QStringLiteral(".f2d");
}

QList<CElementoDicom*> listarSeriesDicom(const QString& pasta, bool amostrar)
{
    QList<CElementoDicom*> resultado;
    const QStringList arquivos = CDicomInfoPST::arquivosDicom(pasta);
    const int passo = amostrar ? qMax(1, arquivos.size() / 10) : 1;
    QString ultimo;
    for (int i = 0; i < arquivos.size(); i += passo) {
        gdcm::Reader leitor;
        if (!lerCabecalho(pasta + QLatin1Char('/') + arquivos.at(i), leitor))
            continue;
        QString nomeElemento;
        const QString uid = uidSerie(leitor, &nomeElemento);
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
    const QStringList arquivos = CDicomInfoPST::arquivosDicom(pasta);
    QString primeira;
    bool temPrimeira = false;
    for (const QString& nome : arquivos) {
        const QString origem = pasta + QLatin1Char('/') + nome;
        QString destino;
        const QString minusculo = nome.toLower();
        if (minusculo.startsWith(QLatin1String("slx")) || minusculo.startsWith(QLatin1String("sly"))) {
            destino = pasta + QStringLiteral("/f-") + nome.left(3);
        } else {
            gdcm::Reader leitor;
            if (!lerCabecalho(origem, leitor))
                continue;
            const QString uid = uidSerie(leitor, nullptr);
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
        QFile::rename(origem, destino + QLatin1Char('/') + nome);
    }
}
