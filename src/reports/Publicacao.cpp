/*
 * Works out where a copy of a study goes and which of its files are taken, and carries out the
 * copying and the zipping. pastaDestinoCopia builds one destination from the record's texts, and
 * escolherPastaCopia tries a builder of such destinations with growing suffixes until a folder is
 * free. arquivosCopia and arquivosPublicacao just return pairs of names; the caller copies them,
 * with copiarCaminho for new targets or copiarSubstituindo for replaced ones. compactarPastaZip
 * runs the tool named by programaZip into a temporary file, waits in aguardarArquivador and puts
 * the result in place last.
 */
#include "Publicacao.h"

#include "ArquivoGravacao.h"

#include "CParametros.h"
#include "NomeArquivoSeguro.h"
#include "PacoteEstudo.h"
#include "ProcessoFilho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>

#include <cstdio>

namespace {

// One name of the destination: the characters the copy folder never held dropped, the rest
// one safe component.
QString parteSegura(const QString& texto)
{
    // The second trim is needed because dropping a character can bare a space: "Ana ." leaves "Ana
    // ". An empty result is returned as it is, so that the caller can tell that no name is left.
    QString t = texto.trimmed();
    t.remove(QRegularExpression(QStringLiteral("[:.,']")));
    t = t.trimmed();
    return t.isEmpty() ? QString() : nomeArquivoSeguro(t);
}

// Tells whether a copy may go to this path: nothing is there, or an empty folder. The link test
// comes first because exists() follows a link, so a link with a missing target would look like a
// free name. Hidden and system entries count as content, and a plain file is not free.
bool pastaLivre(const QString& pasta)
{
    const QFileInfo info(pasta);
    if (info.isSymLink())
        return false;
    if (!info.exists())
        return true;
    return info.isDir()
        && QDir(pasta).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
}

// `destino` with `sufixo` at the end of its last name ("a/b/" and "-1" give "a/b-1/").
QString comSufixo(const QString& destino, const QString& sufixo)
{
    QString d = destino;
    const bool barra = d.endsWith(QLatin1Char('/'));
    if (barra)
        d.chop(1);
    return d + sufixo + (barra ? QStringLiteral("/") : QString());
}

} // namespace

QString pastaDestinoCopia(const QString& base, bool separarIndicacao, const QString& indicacao,
                          bool separarPaciente, const QString& paciente, const QString& subpasta)
{
    QString parteIndicacao, partePaciente;
    if (separarIndicacao) {
        const QString i = parteSegura(indicacao);
        if (!i.isEmpty())
            parteIndicacao = i + QLatin1Char('/');
    }
    // The suffix joins the patient's name before the cleaning, so both form one component: "Ana"
    // and "-1" give "Ana-1_Imagens/".
    if (separarPaciente)
        partePaciente = parteSegura(paciente + subpasta) + QStringLiteral("_Imagens/");
    return base + parteIndicacao + partePaciente;
}

QString escolherPastaCopia(const std::function<QString(const QString&)>& destinoCom)
{
    const QString primeiro = destinoCom(QString());
    if (pastaLivre(primeiro))
        return primeiro;
    for (int i = 1; i <= 9; ++i) {
        const QString sufixo = QStringLiteral("-%1").arg(i);
        QString d = destinoCom(sufixo);
        if (d == primeiro)
            d = comSufixo(primeiro, sufixo);
        if (pastaLivre(d))
            return d;
    }
    return QString();
}

QList<ArquivoCopia> arquivosCopia(const QString& pastaProjeto, int nivel)
{
    const QString p = pastaProjeto.endsWith(QLatin1Char('/')) ? pastaProjeto : pastaProjeto + QLatin1Char('/');
    QList<ArquivoCopia> r;
    if (nivel > 0)
        r << ArquivoCopia{p + QStringLiteral("VolumeComp.dvux"), QStringLiteral("VolumeComp.dvux")};
    r << ArquivoCopia{p + QStringLiteral("Volume.dvux"), QStringLiteral("Volume.dvux")}
      << ArquivoCopia{p + QStringLiteral("paciente.cef"), QStringLiteral("paciente.cef")}
      << ArquivoCopia{p + QStringLiteral("paciente.plan"), QStringLiteral("paciente.plan")}
      << ArquivoCopia{p + QStringLiteral("posicao.dat"), QStringLiteral("pos.dat")}
      << ArquivoCopia{p + QStringLiteral("filtros.dat"), QStringLiteral("filtros.dat")}
      << ArquivoCopia{p + QStringLiteral("dicom.xml"), QStringLiteral("dicom.xml")};
    return r;
}

QList<ArquivoCopia> arquivosPublicacao(const QString& pastaProjeto)
{
    const QString p = pastaProjeto.endsWith(QLatin1Char('/')) ? pastaProjeto : pastaProjeto + QLatin1Char('/');
    return {{p + QStringLiteral("paciente.cef"), QStringLiteral(".cef")},
            {p + QStringLiteral("paciente.plan"), QStringLiteral(".plan")},
            {p + QStringLiteral("posicao.dat"), QStringLiteral("pos.dat")},
            {p + QStringLiteral("filtros.dat"), QStringLiteral("filtros.dat")},
            {p + QStringLiteral("dicom.xml"), QStringLiteral("dicom.xml")}};
}

bool copiarCaminho(const QString& origem, const QString& destino)
{
    const QFileInfo info(origem);
    if (info.isSymLink())
        return true;   // a link is not followed out of the study
    if (!info.isDir())
        return !QFileInfo::exists(destino) && QFile::copy(origem, destino);
    const QFileInfo alvo(destino);
    // mkdir makes just this one level, so a missing parent fails here. The link test catches a
    // link with a missing target, which exists() reports as absent.
    if (alvo.exists() || alvo.isSymLink() || !QDir(alvo.absolutePath()).mkdir(alvo.fileName()))
        return false;
    const QFileInfoList entradas =
        QDir(origem).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    // The recursion stops at the first failure and leaves the entries copied before it in place.
    for (const QFileInfo& e : entradas)
        if (!copiarCaminho(e.filePath(), destino + QLatin1Char('/') + e.fileName()))
            return false;
    return true;
}

bool copiarSubstituindo(const QString& origem, const QString& destino)
{
    return ArquivoGravacao::copiar(origem, destino);
}

QString pastaReversao(const QString& destino)
{
    QString r = destino;
    r.remove(QStringLiteral("_imagens"), Qt::CaseInsensitive);
    return r;
}

bool aguardarArquivador(QProcess* processo, QWidget* pai, const QString& texto, QString* erro)
{
    // A range of 0 to 0 shows a busy bar without a percentage. The minimum duration keeps the box
    // from flashing up for work that ends within half a second.
    QProgressDialog caixa(texto, textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), 0, 0, pai);
    caixa.setWindowModality(Qt::WindowModal);
    caixa.setMinimumDuration(500);
    bool cancelado = false;
    const bool ok = esperarProcesso(*processo, &caixa, {}, erro, &cancelado);
    if (cancelado)
        *erro = textoIdioma(QStringLiteral("cancelado"), QStringLiteral("cancelled"));
    return ok;
}

QString& programaZip()
{
    // One static object for the program's whole run: a caller that assigns to the returned
    // reference changes the tool for later calls.
    static QString programa = QStringLiteral("bsdtar");
    return programa;
}

bool compactarPastaZip(const QString& pasta, const QString& zip, QWidget* pai, QString* erro)
{
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) {
        *erro = QStringLiteral("%1 is not a folder").arg(pasta);
        return false;
    }
    // A new file of this process beside the package (the tool writes whatever a name leads
    // to). Its name keeps ".zip" out of its end, so the format is said outright.
    const QString temporario = ArquivoGravacao::criarTemporario(zip, erro);
    if (temporario.isEmpty())
        return false;
    ProcessoFilho processo;   // ends with the program
    // The tool packs "." from inside the folder, so the members carry names relative to it and not
    // its full path.
    processo.setWorkingDirectory(pasta);
    processo.setProgram(programaZip());
    processo.setArguments({QStringLiteral("--format"), QStringLiteral("zip"), QStringLiteral("-c"), QStringLiteral("-f"),
                           temporario, QStringLiteral(".")});
    processo.start(QIODevice::ReadOnly);
    processo.waitForStarted(30000);
    if (!aguardarArquivador(&processo, pai, textoIdioma(QStringLiteral("Compactando..."), QStringLiteral("Packing...")),
                            erro)) {
        // From here on a failure must drop the temporary file before returning, or it would stay
        // beside the package. The old zip is untouched until the last line.
        ArquivoGravacao::descartarTemporario(temporario);
        return false;
    }
    // A tool that ended well but wrote nothing made no archive.
    if (QFileInfo(temporario).size() <= 0) {
        ArquivoGravacao::descartarTemporario(temporario);
        *erro = QStringLiteral("%1: the archive tool wrote nothing").arg(zip);
        return false;
    }
    return ArquivoGravacao::confirmarTemporario(temporario, zip, erro);
}
