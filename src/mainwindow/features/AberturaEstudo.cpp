/*
 * Works out what a chosen path opens and prepares what goes with the study. The first part judges
 * paths, mostly by extension, and ends in escolherEstudo, which settles the path, the type and the
 * DICOM file to open. Two small functions then build the patient's age and title text. The last
 * part builds filter paths under the data folder, and prepararFiltro2dEstudo uses them to load the
 * study's 2-D filter or to create and save one. No state is kept between calls.
 */
#include "AberturaEstudo.h"

#include "ArquivosVolume.h"
#include "CFiltro2d.h"
#include "CFiltroCorte.h"
#include "CParametros.h"
#include "LeituraDicom.h"
#include "NomeArquivoSeguro.h"
#include "ResolvedorCaminho.h"
#include "views/CConjuntoCortes.h"
#include "views/ModoAbertura.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <memory>

QString resolverCaminhoEstudo(const QString& arq)
{
    // A path written on Windows has backslashes; here a backslash is also a character of a
    // name (a data area may hold one), so a path that names something is taken as it stands.
    QString caminho = arq;
    if (!QFileInfo::exists(caminho))
        caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A folder is replaced by what the project search finds in it, and the test below judges that
    // result by its extension.
    if (QFileInfo(caminho).isDir())
        caminho = procurarArquivoCef(caminho);
    const QString minusculo = caminho.toLower();
    if (minusculo.endsWith(QLatin1String(".cef")) || minusculo.endsWith(QLatin1String(".plan")))
        return procurarArquivoVolume(QFileInfo(caminho).absolutePath(), QString());
    // A path that leads to no project file comes back exactly as given, backslashes included, not
    // as the rewritten copy.
    return arq;
}

// Goes by the extension alone and never opens the file; whatever is not listed, a folder included,
// counts as a volume.
int modoAberturaDoCaminho(const QString& caminho)
{
    const QString c = caminho.toLower();
    for (const char* e : {".stl", ".obj", ".ply", ".wrl"})
        if (c.endsWith(QLatin1String(e)))
            return ModoAbertura::Modelo;
    if (c.endsWith(QLatin1String(".jpg")) || c.endsWith(QLatin1String(".png")))
        return ModoAbertura::Imagem;
    return ModoAbertura::Volume;
}

const QStringList& extensoesArquivoProprio()
{
    // Lower case and without dots, because escolherEstudo compares them with the lower-cased text
    // after the last dot. "raw" never gets that far there: its table of types takes it first.
    static const QStringList lista = {"jpg", "png", "obj", "ply", "stl", "wrl", "dvux", "cef", "plan", "dfx", "raw"};
    return lista;
}

bool pastaLongaDemais(const QString& caminho)
{
    // The index of the last separator is the length of the folder part, so the file's name does
    // not count: 197 characters pass, 198 are too long. Without a separator both searches give -1
    // and the answer is false.
    return qMax(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\'))) > 197;
}

bool caminhoComAcentos(const QString& caminho)
{
    // The escapes are Latin-1 bytes, so fromLatin1 makes one character of each whatever the
    // encoding of the source. Only characters in this list count; other non-ASCII letters give
    // false.
    static const QString acentos = QString::fromLatin1("\xe7\xe1\xe9\xed\xf3\xfa\xe2\xea\xee\xf4\xfb\xe3\xf5\xf1"
                                                       "\xc7\xc1\xc9\xcd\xd3\xda\xc2\xca\xce\xd4\xdb\xc3\xd5\xd1");
    for (const QChar c : acentos)
        if (caminho.contains(c))
            return true;
    return false;
}

// Has the signature that escolherEstudo takes as its `dicomDireto` test.
bool testeDicomDireto(const QString& arquivo)
{
    return podeLerDicomDireto(QFile::encodeName(arquivo).constData());
}

// The order of the cases matters: a new study's DICOM test comes first, then the table of slice
// and volume types, then the program's own files, and anything left is taken as part of a DICOM
// folder. A null `dicomDireto` skips the test.
EscolhaEstudo escolherEstudo(const QString& escolhido, bool estudoNovo, bool (*dicomDireto)(const QString&))
{
    const QString minusculo = escolhido.toLower();
    // The lower-cased path names the chosen file on a case-insensitive file system; here the
    // resolver finds it again (a path that matches nothing stays as it is).
    const QString minusculoNoDisco = ResolvedorCaminho::resolver(minusculo);
    const QString pasta = QFileInfo(escolhido).absolutePath();
    // Without a dot this is the whole path, so the next line asks for one. A dot in a folder does
    // no harm: "/a.b/file" gives "b/file", which is in no list.
    const QString extensao = minusculo.mid(minusculo.lastIndexOf(QLatin1Char('.')) + 1);
    const bool arquivoProprio = minusculo.contains(QLatin1Char('.')) && extensoesArquivoProprio().contains(extensao);
    EscolhaEstudo r;
    if (estudoNovo) {
        bool serieOuVolume = false;
        for (const char* e : {".bmp", ".tif", ".raw", ".vol", ".nrrd", ".dvux", ".dfx"})
            serieOuVolume = serieOuVolume || minusculo.endsWith(QLatin1String(e));
        // A mesh, picture or project file is what its extension says, not a DICOM file that
        // failed the direct-read test.
        if (!serieOuVolume && !arquivoProprio && dicomDireto && !dicomDireto(escolhido))
            r.dicomComprimido = true;
    }
    if (r.dicomComprimido) {
        // The folder is opened as a series, and the chosen file is kept so that the caller knows
        // which one was picked.
        r.caminho = pasta;
        r.tipo = 3;
        r.arquivoDicom = escolhido;
        return r;
    }
    // Slice series open their folder; raw and NRRD volumes the file itself.
    const struct
    {
        const char* fim;
        int tipo;
        bool pastaDoArquivo;
    } tipos[] = {{".tif", 1, true}, {".bmp", 2, true}, {".raw", 4, false}, {".vol", 5, false}, {".nrrd", 6, false}};
    for (const auto& t : tipos) {
        if (minusculo.endsWith(QLatin1String(t.fim))) {
            r.caminho = t.pastaDoArquivo ? pasta : minusculoNoDisco;
            r.tipo = t.tipo;
            return r;
        }
    }
    // The program's own files open themselves. Any other name opens its folder: "/x/IM0001" gives
    // the path "/x" with "/x/IM0001" as the DICOM file. Only this way out sets `resolver`, and it
    // leaves the type at its default.
    r.caminho = arquivoProprio ? minusculoNoDisco : pasta;
    if (!arquivoProprio)
        r.arquivoDicom = escolhido;
    r.resolver = true;
    return r;
}

QString textoIdade(const QString& dataNasc, const QString& dataAtend, bool portugues)
{
    if (dataNasc.size() != 10 || dataAtend.size() != 10)
        return QString();
    const QDate nasc = QDate::fromString(dataNasc, QStringLiteral("dd/MM/yyyy"));
    const QDate atend = QDate::fromString(dataAtend, QStringLiteral("dd/MM/yyyy"));
    if (!nasc.isValid() || !atend.isValid())
        return QString();
    // Only months and years count, not days: born 15/03/1990 and seen 10/01/2020 is 30 * 12 + 1 -
    // 3 = 358 months, which gives 29 years and 10 months, "29a 10m" in Portuguese. From 31/01 to
    // 01/02 is a whole month.
    const double meses = double((atend.year() - nasc.year()) * 12 + atend.month() - nasc.month());
    const int anos = int(std::trunc(meses / 12.0));
    // An exam dated before the birth has no age (a negative count is no age either).
    if (meses < 0 || anos <= 0 || anos > 100)
        return QString();
    const double resto = meses - 12.0 * anos;
    return QString::number(anos) + (portugues ? QStringLiteral("a ") : QStringLiteral("y "))
           + QString::number(resto, 'g', 6) + QLatin1Char('m');
}

QString textoBarraPaciente(const QString& clinica, const QString& nome, const QString& indicacao,
                           const QString& idade)
{
    if (!clinica.isEmpty())
        return QStringLiteral("%0 \n%1 %2").arg(clinica, nome, idade);
    // The numbers follow the order of the arguments, not their place in the text: the age, third,
    // stands beside the name. Passing all three in one call keeps a "%1" inside a name from being
    // filled in by a later argument.
    return QStringLiteral("%0 %2\n%1").arg(nome, indicacao, idade);
}

QString caminhoFiltroPadraoAparelho(const QString& aparelho, const QString& espacamento)
{
    // The device and the file name are made safe one by one and the slash is put between them
    // afterwards, so each device has its own folder with one file per spacing.
    return CParametros::getInstancia()->caminhoDados(
        QStringLiteral("filtros/"),
        nomeArquivoSeguro(aparelho) + QLatin1Char('/') + nomeArquivoSeguro(QStringLiteral("Padrao_") + espacamento),
        QStringLiteral(".f2d"));
}

QString caminhoFiltroPadraoAntigo(const QString& aparelho)
{
    // One flat name per device, without the spacing; prepararFiltro2dEstudo looks here only when
    // the path by device and spacing has no file.
    return CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"),
                                                     nomeArquivoSeguro(QStringLiteral("Padrao-") + aparelho),
                                                     QStringLiteral(".f2d"));
}

// The study's filter path under "filtros/": a component that could leave the folder ("..",
// a backslash, a drive) is made safe; the others stay as named.
QString caminhoFiltroEstudo(const QString& nomeFiltro2d)
{
    // Skipping empty parts also drops a leading slash, so "/x//y.f2d" becomes "x/y.f2d" and stays
    // relative to the filter folder.
    QStringList partes;
    for (const QString& parte : nomeFiltro2d.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const bool perigosa = parte == QLatin1String(".") || parte == QLatin1String("..")
                              || parte.contains(QLatin1Char('\\')) || parte.contains(QLatin1Char(':'));
        partes << (perigosa ? nomeArquivoSeguro(parte) : parte);
    }
    return CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"), partes.join(QLatin1Char('/')));
}

// Returns a new filter that the caller owns, never null. A file already saved for the study wins;
// otherwise the filter is built from the views' current one, then from the device's default, and
// saved. `criado` turns true only when that new file was written.
CFiltro2d* prepararFiltro2dEstudo(CConjuntoCortes* cortes, const QString& nomeFiltro2d, const QString& aparelho,
                                  const QString& espacamento, const QString& aparelhoProjeto, bool* criado)
{
    if (criado)
        *criado = false;
    const QString p = ResolvedorCaminho::resolver(caminhoFiltroEstudo(nomeFiltro2d));
    auto* filtro = new CFiltro2d();
    // isFile, not exists: a folder of that name must not be read as a filter.
    if (QFileInfo(p).isFile()) {
        filtro->lerArquivo(p);
        if (cortes)
            cortes->aplicarFiltroCorte(&filtro->filtroMpr, true);
        return filtro;
    }
    CParametros::getInstancia()->criarPasta(QFileInfo(p).absolutePath());
    if (cortes) {
        for (CFiltroCorte* r : {&filtro->filtroMpr, &filtro->filtroPan, &filtro->filtroCortes}) {
            // getFiltroCorte hands over an object that is deleted here, so each of the three
            // filters asks for its own and copies it. A null leaves that filter at its initial
            // values.
            const std::unique_ptr<CFiltroCorte> atual(cortes->getFiltroCorte());
            if (atual)
                *r = *atual;
        }
    }
    // Set before the default is looked for, so a default file's own thickness replaces it. The
    // panoramic thickness further down is set after that copy and holds in both cases.
    filtro->filtroMpr.thickness = 1.0;
    QString padrao = ResolvedorCaminho::resolver(caminhoFiltroPadraoAparelho(aparelho, espacamento));
    // This second lookup goes by the project's device name, not by the one used above.
    if (!QFileInfo(padrao).isFile())
        padrao = ResolvedorCaminho::resolver(caminhoFiltroPadraoAntigo(aparelhoProjeto));
    if (QFileInfo(padrao).isFile()) {
        // Only the three cut filters are taken over; whatever else the default file sets stays out
        // of the study's filter.
        CFiltro2d d;
        d.lerArquivo(padrao);
        filtro->filtroMpr = d.filtroMpr;
        filtro->filtroPan = d.filtroPan;
        filtro->filtroCortes = d.filtroCortes;
    }
    filtro->filtroPan.thickness = 12.0;
    // A failed save is not fatal: the filter is still applied and returned, and `criado` stays
    // false.
    if (filtro->salvarArquivo(p) && criado)
        *criado = true;
    if (cortes) {
        cortes->aplicarFiltroCorte(&filtro->filtroMpr, true);
        cortes->renderizarTodos();
    }
    return filtro;
}
