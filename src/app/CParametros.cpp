/*
 * Keeps the program's settings in one shared object, together with the jobs that depend on them:
 * paths, translation, log, window positions and messages. The constructor sets defaults that need
 * no file; carregarIni then reads the command line, checks the ini file, reads its keys, clears
 * leftovers and may write the file back. nomeArquivos has to be set before carregar, because the
 * names of the ini, log, marker and window-position files are built from it. Loading itself logs
 * and shows messages, so pastaBase and idioma must already hold usable values by then.
 */
#include "CParametros.h"

#include "CListaTraducoes.h"
#include "TabelaTraducao.h"

#include "ArquivoDanificado.h"
#include "ArquivoIni.h"
#include "ArquivoMantido.h"
#include "CaminhoPlataforma.h"
#include "DestinoGravacao.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include "ArquivoGravacao.h"

#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextCodec>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <vtkObject.h>

#include <functional>

namespace {

const QColor kCorCoronal2(255, 170, 0);
const QColor kCorSagital2(85, 255, 255);
const QColor kCorAxial2(255, 170, 255);
const QColor kCorRegua(255, 255, 255);
const QColor kCorNumeroRegua(255, 255, 255);
const QColor kCorCurva(85, 255, 255);

// The default goes in as its "#rrggbb" name, so a missing key and a stored one take the same
// parse: kCorCoronal2 (255, 170, 0) is read as "#ffaa00". A stored text that Qt does not know as a
// colour gives an invalid QColor, not the default.
QColor lerCor(QSettings& s, const QString& chave, const QColor& padrao)
{
    QColor cor;
    cor.setNamedColor(s.value(chave, padrao.name()).toString());
    return cor;
}

} // namespace

// Registers the program's image resource tree (icons, splash picture, style sheet).
static void registrarRecursos()
{
    // The macro declares a function in the scope where it is used and does not work inside a
    // namespace, so this helper must stay outside the anonymous ones.
    Q_INIT_RESOURCE(tavuko_img);
}

CParametros* CParametros::getInstancia()
{
    // Built on the first call. As it is never deleted, code that runs during static destruction
    // can still log or read a setting. Nothing run by the constructor may call the free gravarLog
    // or getInstancia, since that would enter this initialisation again before it has finished;
    // the constructor only passes on the address of gravarLog.
    static CParametros* instancia = new CParametros();   // never destroyed
    return instancia;
}

CParametros::CParametros()
{
    // Silences VTK's warning and error output for the whole process, from the first use of this
    // object on.
    vtkObject::GlobalWarningDisplayOff();
    registrarRecursos();
    // A link a save replaced is named in the log.
    definirRegistroGravacao(&::gravarLog);

    nomeArquivos.clear();
    pastaBase = CaminhoPlataforma::mapear(QStringLiteral("c:/vux"));
    // Ends in a slash because caminhoDados appends names directly; carregarIni restores the slash
    // when the stored value lacks it.
    pastaDados = pastaBase + QStringLiteral("/3d/");

    // Qt names the system language like "pt_BR", while idioma uses a hyphen, and traduzirControles
    // tests for "pt-". So "pt_BR" becomes "pt-BR" and is kept, while "de_DE" gives "en-US".
    QString sistema = QLocale::system().name();
    sistema.replace('_', '-');
    idioma = sistema.startsWith(QLatin1String("pt")) ? sistema : QStringLiteral("en-US");

    grupoIni = QStringLiteral("Config");
    formatoData = QStringLiteral("dd/MM/yyyy");
    formatoDataHora = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    aplicarPadroesCores();
}

// Run by the constructor and again by each load, so a colour key missing from the group being read
// falls back to the built-in colour and not to one left from an earlier load.
void CParametros::aplicarPadroesCores()
{
    corCoronal2 = kCorCoronal2;
    corSagital2 = kCorSagital2;
    corAxial2 = kCorAxial2;
    corRegua = kCorRegua;
    corNumeroRegua = kCorNumeroRegua;
    corCurva = kCorCurva;
}

// ---------------------------------------------------------------------------------------
// Configuration file

void CParametros::carregar()
{
    carregarIni((nomeArquivos + QStringLiteral(".ini")).toLatin1());
}

// Takes the arguments of the running application, so the QCoreApplication object must exist by
// now. The two-argument form can be given any list.
void CParametros::carregarIni(const QByteArray& nomeIni)
{
    carregarIni(nomeIni, QCoreApplication::arguments());
}

// Only the first argument decides the case. For example, "/cfg Sala2 /x/a.dcm" makes "Sala2" the
// ini group and "/x/a.dcm" the file to open. Must run before the ini file is read, as the group
// decides which keys are seen.
void CParametros::interpretarLinhaComando(const QStringList& argumentos)
{
    if (argumentos.size() < 2)
        return;
    const QString arg1 = argumentos.at(1);
    if (arg1 == QLatin1String("/cfg")) {
        // Without a group name after "/cfg" the group stays as it is.
        if (argumentos.size() > 2)
            grupoIni = argumentos.at(2);
        if (argumentos.size() > 3)
            arquivoAbrir = argumentos.at(3);
    } else if (arg1.compare(QLatin1String("super"), Qt::CaseInsensitive) == 0) {
        avancado = true;
    } else if (arg1 == QLatin1String("1") || arg1 == QLatin1String("2")) {
        // high-DPI switch, handled by main
    } else if (arg1.startsWith(QLatin1String("tavukos:"), Qt::CaseInsensitive)) {
        mostrarMensagem(QStringLiteral("URL command") + arg1);
    } else {
        // Whatever matched no case above is taken as a file path; whether it exists is not checked
        // here.
        arquivoAbrir = arg1;
    }
}

namespace {

// Why the ini file is neither read nor written (a FIFO, a device, a folder, a link to one
// of them or to a missing target); empty when it may be used. Set by each load.
QString gProblemaIni;

// An ini file saved by an editor as "Unicode" (UTF-16, with or without its byte-order
// mark) is rewritten as UTF-8 with the same text, so that its keys are read; the original
// is kept beside it as "<file>.utf16". Returns what was done, for the log.
QString converterIniUtf16(const QString& arquivo)
{
    QByteArray bytes;
    // lerArquivoMantido answers with a problem text, empty on success, so a file it refuses is
    // left alone here. Two bytes are the least that can hold a byte-order mark.
    if (!lerArquivoMantido(arquivo, &bytes, LIMITE_ARQUIVO_CONFIGURACAO).isEmpty() || bytes.size() < 2)
        return QString();
    // The cast to uchar is needed because char may be signed, and a byte 0xff would then compare
    // as -1 and never match.
    const auto u = [&](int i) { return uchar(bytes.at(i)); };
    bool le = u(0) == 0xff && u(1) == 0xfe;
    bool be = u(0) == 0xfe && u(1) == 0xff;
    // For example, "[Config]" starts with 5B 00 43 00 in little-endian order and with 00 5B 00 43
    // in big-endian. Both of the first two characters must fit the pattern, otherwise the file is
    // taken as not being UTF-16 and stays untouched.
    if (!le && !be && bytes.size() >= 4) {
        // No mark: ASCII text in UTF-16 has every other byte zero.
        le = u(0) != 0 && u(1) == 0 && u(2) != 0 && u(3) == 0;
        be = u(0) == 0 && u(1) != 0 && u(2) == 0 && u(3) != 0;
    }
    if (!le && !be)
        return QString();
    QTextCodec* codec = QTextCodec::codecForName(le ? "UTF-16LE" : "UTF-16BE");
    if (!codec)
        return QString();
    QString texto = codec->toUnicode(bytes);
    // A mark left in the text would become part of the first line, and a group header there would
    // no longer start with its bracket.
    if (texto.startsWith(QChar(0xfeff)))
        texto.remove(0, 1);
    const QString copia = arquivo + QStringLiteral(".utf16");
    // QFile::copy refuses to overwrite, so a copy from an earlier conversion has to go first. The
    // rewrite goes ahead only once the new copy exists, so the original text is held in one of the
    // two files at any moment.
    QFile::remove(copia);
    if (!QFile::copy(arquivo, copia))
        return QStringLiteral("%1 is UTF-16 and could not be kept aside; its keys are not read").arg(arquivo);
    ArquivoGravacao saida(arquivo, ArquivoGravacao::Link::Seguir);
    // The chain stops at the first failure, so commit is not reached after a failed open or write.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(texto.toUtf8()) < 0 || !saida.commit())
        return QStringLiteral("%1 is UTF-16 and could not be rewritten as UTF-8").arg(arquivo);
    return QStringLiteral("%1 was UTF-16: rewritten as UTF-8 with the same keys (the original is %2)").arg(arquivo, copia);
}

} // namespace

// Loads in an order that matters. The command line comes first because "/cfg" picks the group. The
// ini file is then checked and, where needed, converted before QSettings sees it. The data folder
// is made and leftovers are removed only once pastaDados is known. Saving comes last, so that it
// writes the values just worked out.
void CParametros::carregarIni(const QByteArray& nomeIni, const QStringList& argumentos)
{
    interpretarLinhaComando(argumentos);
    criarPasta(pastaBase);
    arquivoIni = ResolvedorCaminho::resolver(pastaBase + QLatin1Char('/') + QString::fromLocal8Bit(nomeIni));

    // A settings file that is no regular file is never opened (a FIFO would hang the start)
    // nor replaced (a link to a device would put the settings in place of the device): the
    // defaults are used and the user is told.
    gProblemaIni = problemaDestinoGravacao(arquivoIni);
    if (gProblemaIni.isEmpty()) {
        // A file that cannot be read whole (larger than any settings file, unreadable) would
        // read as empty and be rewritten without the user's keys: it is kept aside first and
        // the defaults are used.
        QString leitura = problemaArquivoMantido(arquivoIni);
        if (leitura.isEmpty() && QFileInfo::exists(arquivoIni) && !QFileInfo(arquivoIni).isReadable())
            leitura = QStringLiteral("cannot be read");
        if (!leitura.isEmpty()) {
            const QString guardado = guardarDanificado(arquivoIni, true);
            if (guardado.isEmpty()) {
                // Once this is set, QSettings gets an empty file name further down, so the keys
                // take their defaults.
                gProblemaIni = leitura + QStringLiteral(" and could not be kept aside");
            } else {
                // The arg() with three arguments fills the markers in one pass, so a "%2" that
                // happens to be part of the file path is not taken for a marker.
                const QString texto =
                    textoIdioma(QStringLiteral("As configurações não puderam ser lidas (%1 %2); o arquivo foi guardado como %3 e os valores padrão são usados."),
                                QStringLiteral("The settings could not be read (%1 %2); the file was kept as %3 and the defaults are used."))
                        .arg(arquivoIni, leitura, guardado);
                gravarLog(texto);
                mostrarMensagem(texto);
            }
        }
    }
    if (!gProblemaIni.isEmpty()) {
        // "lang2" has not been read yet, so at the first load textoIdioma chooses by the language
        // the constructor took from the system.
        const QString texto = textoIdioma(QStringLiteral("As configurações não foram lidas nem serão gravadas: %1 %2."),
                                          QStringLiteral("The settings were not read and will not be saved: %1 %2."))
                                  .arg(arquivoIni, gProblemaIni);
        gravarLog(texto);
        mostrarMensagem(texto);
    } else {
        const QString convertido = converterIniUtf16(arquivoIni);
        if (!convertido.isEmpty())
            gravarLog(convertido);
        // The file holds adminUser and adminPass, which is why its permissions matter.
        if (QFileInfo::exists(arquivoIni))
            restringirAoDono(arquivoIni);
    }
    const bool existia = !gProblemaIni.isEmpty() || QFileInfo::exists(arquivoIni);
    if (gProblemaIni.isEmpty()) {
        QByteArray conteudo;
        // In an ini value QSettings reads a backslash as an escape: "c:\temp" would come back with
        // a tab in place of "\t". The finding is only logged, and loading goes on.
        if (lerArquivoMantido(arquivoIni, &conteudo, LIMITE_ARQUIVO_CONFIGURACAO).isEmpty() && conteudo.contains('\\'))
            gravarLog(QStringLiteral("Ini file with backslash is not permited!\nUse / instead!"));
    }

    // Declared outside the block because it is needed after it. The block ends the life of the
    // QSettings object before salvar writes the same file.
    QString executavel;
    {
        // An unusable file is read as an empty one (QSettings never opens a missing file).
        QSettings s(gProblemaIni.isEmpty() ? arquivoIni : QString(), QSettings::IniFormat);
        // The round trip through Latin-1 is repeated in salvarIni, lerValor and gravarValor.
        // Changing it in one place alone would make a group name with other characters read from
        // one group and write to another.
        s.beginGroup(QString::fromLatin1(grupoIni.toLatin1()));

        // Paths stored by the Windows program name "c:/vux/..." and "c:/temp/...". A relative
        // path is taken against the base folder, never against the folder the program was
        // started from (which would make the files land anywhere).
        auto caminho = [this, &s](const char* chave, const QString& padrao) {
            QString valor = CaminhoPlataforma::mapear(s.value(QLatin1String(chave), padrao).toString());
            if (!valor.isEmpty() && QDir::isRelativePath(valor)) {
                // cleanPath drops a trailing slash, so it is noted first and put back. With the
                // base folder "/base", "dados/3d/" becomes "/base/dados/3d/" and "x/../dados"
                // becomes "/base/dados". An empty value does not get here and stays empty.
                const bool barra = valor.endsWith(QLatin1Char('/')) || valor.endsWith(QLatin1Char('\\'));
                const QString absoluto = QDir::cleanPath(pastaBase + QLatin1Char('/') + valor)
                                         + (barra ? QStringLiteral("/") : QString());
                gravarLog(QStringLiteral("%1: the relative path \"%2\" is taken as \"%3\"")
                              .arg(QLatin1String(chave), valor, absoluto));
                valor = absoluto;
            }
            return valor;
        };

        pastaDados = caminho("dados", pastaBase + QStringLiteral("/3d/"));
        // Names are appended to the data folder as they are.
        if (!pastaDados.endsWith(QLatin1Char('/')))
            pastaDados += QLatin1Char('/');
        espessuraPlano = s.value(QStringLiteral("ep"), 3).toInt();
        espLinha = s.value(QStringLiteral("espLinha"), 1.0).toDouble();
        transpPlano = s.value(QStringLiteral("transpPlano"), 0.0015).toDouble();
        espCaptura = s.value(QStringLiteral("espCaptura"), 2.0).toDouble();
        hole = s.value(QStringLiteral("hole"), 64.0).toDouble();
        // The language and the date format fall back on their current values, which at the first
        // load are the constructor's, and not on a literal here.
        idioma = s.value(QStringLiteral("lang2"), idioma).toString();
        formatoData = s.value(QStringLiteral("FormatoData"), formatoData).toString();
        // Derived and without an ini key of its own: "yyyy-MM-dd" gives "yyyy-MM-dd HH:mm:ss".
        // Code that changes formatoData has to rebuild it as well.
        formatoDataHora = formatoData + QStringLiteral(" HH:mm:ss");
        caminhoImagens = caminho("caminhoImagens", pastaBase + QStringLiteral("/imagens"));
        caminhoDicom = caminho("caminhoDicom", pastaBase + QStringLiteral("/DICOM"));
        caminhoDicom2 = caminho("caminhoDicom2", pastaBase + QStringLiteral("/DICOM2"));
        caminhoDicom3 = caminho("caminhoDicom3", pastaBase + QStringLiteral("/DICOM3"));
        caminhoDicom4 = caminho("caminhoDicom4", pastaBase + QStringLiteral("/DICOM4"));
        adminUser = s.value(QStringLiteral("adminUser"), QString()).toString();
        adminPass = s.value(QStringLiteral("adminPass"), QString()).toString();
        filmePadrao = s.value(QStringLiteral("filmePadrao"), QString()).toString();
        pastaDicom = caminho("pastaDicom", pastaBase + QStringLiteral("/dicom"));

        aplicarPadroesCores();
        corCoronal2 = lerCor(s, QStringLiteral("corCoronal2"), corCoronal2);
        corSagital2 = lerCor(s, QStringLiteral("corSagital2"), corSagital2);
        corAxial2 = lerCor(s, QStringLiteral("corAxial2"), corAxial2);
        corRegua = lerCor(s, QStringLiteral("corRegua"), corRegua);
        corNumeroRegua = lerCor(s, QStringLiteral("corNumeroRegua"), corNumeroRegua);
        corCurva = lerCor(s, QStringLiteral("corCurva"), corCurva);

        addLarguraSalvar = s.value(QStringLiteral("addLarguraSalvar"), 16).toInt();
        addAlturaSalvar = s.value(QStringLiteral("addAlturaSalvar"), 39).toInt();
        obliquoNoArquivo = s.value(QStringLiteral("obliquoNoArquivo"), 0).toInt();
        casasMedida = s.value(QStringLiteral("casasMedida"), 1).toInt();
        frameVideo = s.value(QStringLiteral("frameVideo"), 30).toInt();
        salvarSR_DV = s.value(QStringLiteral("salvarSR_DV"), true).toBool();
        avancado = s.value(QStringLiteral("Avancado"), false).toBool();
        giroVolume = s.value(QStringLiteral("giroVolume"), false).toBool();
        modoAnonimo = s.value(QStringLiteral("modoAnonimo"), false).toBool();
        fontMedida = s.value(QStringLiteral("fontMedida"), fontMedida).toDouble();

        // Read after the command line, so a path in the marker wins over one given as an argument;
        // an empty marker leaves arquivoAbrir alone.
        const QString marcador = lerArquivoAbrir();
        if (!marcador.isEmpty())
            arquivoAbrir = marcador;

        // A missing key reads as "0", and that value leads to salvar below. A group newly named
        // with "/cfg" is therefore written out with its full set of keys on its first load.
        executavel = s.value(QStringLiteral("caminhoExecutavel"), QStringLiteral("0")).toString();
    }

    criarPasta(caminhoDados(QString()));
    // What saves killed half-way (kill -9, a power cut) left in the data area: the base
    // folder, the data folder and the folders in it (presets, filters), never through a link.
    QStringList pastasDados = {pastaBase, QFileInfo(arquivoIni).absolutePath(), pastaDados};
    // Goes one level down only. The names can be appended directly because pastaDados ends in a
    // slash.
    for (const QString& sub : QDir(pastaDados).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        pastasDados << pastaDados + sub;
    const QStringList restos = limparTemporariosGravacao(pastasDados);
    if (!restos.isEmpty())
        gravarLog(QStringLiteral("Left over by interrupted saves, removed: ") + restos.join(QStringLiteral(", ")));
    if (!existia || executavel == QLatin1String("0"))
        salvar();
    formatoDataHora = formatoData + QStringLiteral(" HH:mm:ss");
}

// Writes the fields, not the values cached by gravarValor: a key set there with gravarNoArquivo
// false does not reach the file through here. Returns false after logging the reason when the
// write fails.
bool CParametros::salvarIni(const QByteArray& caminho)
{
    // Changes the fields themselves, so that the paths in memory and in the file agree. QSettings
    // would write a backslash as two, and the next load would report the file for it.
    for (QString* p : {&pastaDados, &caminhoImagens, &caminhoDicom, &caminhoDicom2, &caminhoDicom3, &caminhoDicom4})
        p->replace('\\', '/');

    const QString destino = QString::fromLocal8Bit(caminho);
    // Done before the write and again after it, so that whichever file is in place at the end is
    // restricted too, including one the write has just created.
    restringirAoDono(destino);
    QString erro;
    const bool ok = gravarIni(destino, [&](QSettings& s) {
    s.beginGroup(QString::fromLatin1(grupoIni.toLatin1()));
    s.setValue(QStringLiteral("dados"), pastaDados);
    s.setValue(QStringLiteral("ep"), espessuraPlano);
    s.setValue(QStringLiteral("transpPlano"), transpPlano);
    s.setValue(QStringLiteral("espLinha"), espLinha);
    s.setValue(QStringLiteral("espCaptura"), espCaptura);
    s.setValue(QStringLiteral("hole"), hole);
    s.setValue(QStringLiteral("lang2"), idioma);
    s.setValue(QStringLiteral("FormatoData"), formatoData);
    s.setValue(QStringLiteral("caminhoImagens"), caminhoImagens);
    s.setValue(QStringLiteral("caminhoDicom"), caminhoDicom);
    s.setValue(QStringLiteral("adminUser"), adminUser);
    s.setValue(QStringLiteral("adminPass"), adminPass);
    s.setValue(QStringLiteral("filmePadrao"), filmePadrao);
    s.setValue(QStringLiteral("pastaDicom"), pastaDicom);
    // Also marks the group as written: carregarIni saves again when this key is missing or "0".
    s.setValue(QStringLiteral("caminhoExecutavel"), QCoreApplication::applicationFilePath());
    // name() gives "#rrggbb", the form lerCor parses back; an alpha value would be dropped.
    s.setValue(QStringLiteral("corCoronal2"), corCoronal2.name());
    s.setValue(QStringLiteral("corSagital2"), corSagital2.name());
    s.setValue(QStringLiteral("corAxial2"), corAxial2.name());
    s.setValue(QStringLiteral("corRegua"), corRegua.name());
    s.setValue(QStringLiteral("corNumeroRegua"), corNumeroRegua.name());
    s.setValue(QStringLiteral("corCurva"), corCurva.name());
    s.setValue(QStringLiteral("addLarguraSalvar"), addLarguraSalvar);
    s.setValue(QStringLiteral("addAlturaSalvar"), addAlturaSalvar);
    s.setValue(QStringLiteral("obliquoNoArquivo"), obliquoNoArquivo);
    s.setValue(QStringLiteral("casasMedida"), casasMedida);
    s.setValue(QStringLiteral("frameVideo"), frameVideo);
    s.setValue(QStringLiteral("salvarSR_DV"), salvarSR_DV);
    s.setValue(QStringLiteral("Avancado"), avancado);
    s.setValue(QStringLiteral("giroVolume"), giroVolume);
    s.setValue(QStringLiteral("modoAnonimo"), modoAnonimo);
    s.setValue(QStringLiteral("fontMedida"), fontMedida);
    s.endGroup();
    }, &erro);
    if (!ok)
        gravarLog(QStringLiteral("Settings not written: ") + erro);
    restringirAoDono(destino);
    return ok;
}

bool CParametros::salvar()
{
    // arquivoIni is set by carregarIni, so a load has to come before the first save.
    return salvarIni(QFile::encodeName(arquivoIni));
}

// ---------------------------------------------------------------------------------------
// Settings cache

QString CParametros::lerValor(const QString& chave)
{
    // A value set by gravarValor in this run wins over the file. What is read from the file is not
    // cached, so a later call sees a file changed in the meantime. A missing key gives an empty
    // text, the same as a key stored empty.
    const auto it = valores.constFind(chave);
    if (it != valores.constEnd())
        return it.value();
    const std::unique_ptr<QSettings> s = abrirIniLeitura(arquivoIni);
    s->beginGroup(QString::fromLatin1(grupoIni.toLatin1()));
    return s->value(chave, QString()).toString();
}

void CParametros::gravarValor(const QString& chave, const QString& valor, bool gravarNoArquivo)
{
    // The cache is set first, so the new value holds for this run even if the write fails or is
    // not asked for. A field fed by the same key is not touched: after gravarValor on "ep",
    // espessuraPlano keeps its old number, and the next salvarIni writes that number over the new
    // one.
    valores.remove(chave);
    valores.insert(chave, valor);
    if (gravarNoArquivo) {
        restringirAoDono(arquivoIni);
        QString erro;
        const bool ok = gravarIni(arquivoIni, [&](QSettings& s) {
            s.beginGroup(QString::fromLatin1(grupoIni.toLatin1()));
            s.setValue(chave, valor);
            s.endGroup();
        }, &erro);
        if (!ok)
            gravarLog(QStringLiteral("Setting %1 not written: %2").arg(chave, erro));
        restringirAoDono(arquivoIni);
    }
}

// ---------------------------------------------------------------------------------------
// File-to-open marker

QString CParametros::caminhoArquivoAbrir() const
{
    return pastaBase + QLatin1Char('/') + nomeArquivos + QStringLiteral("_Abrir.txt");
}

QString CParametros::lerArquivoAbrir()
{
    QByteArray conteudo;
    const QString problema = lerArquivoMantido(caminhoArquivoAbrir(), &conteudo, LIMITE_ARQUIVO_CONFIGURACAO);
    if (!problema.isEmpty()) {
        // A missing marker is the normal case and is not logged. The test for a link is needed
        // because exists() follows links and answers false for one whose target is missing.
        if (QFileInfo::exists(caminhoArquivoAbrir()) || QFileInfo(caminhoArquivoAbrir()).isSymLink())
            gravarLog(QStringLiteral("%1 not read: %2").arg(caminhoArquivoAbrir(), problema));
        return QString();
    }
    // Takes the first line, or the whole content when it has no line feed, then strips the line
    // end: "/x/a.dcm\r\n" gives "/x/a.dcm". The marker stays in place after reading;
    // gravarArquivoAbrir with an empty path removes it.
    QByteArray linha = conteudo.left(conteudo.indexOf('\n') < 0 ? conteudo.size() : conteudo.indexOf('\n') + 1);
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return QString::fromLocal8Bit(linha);
}

void CParametros::gravarArquivoAbrir(const QString& caminho)
{
    const QString marcador = caminhoArquivoAbrir();
    // An empty path clears the marker. A marker left behind would name its file again at each
    // later load.
    if (caminho.isEmpty()) {
        QFile::remove(marcador);
        return;
    }
    // The marker names one file: a new path replaces an old one (appending would join
    // two paths into one that names nothing).
    ArquivoGravacao arquivo(marcador, ArquivoGravacao::Link::Seguir);
    if (!arquivo.open(QIODevice::WriteOnly))
        return;
    // Uses the local 8-bit encoding because lerArquivoAbrir decodes with it. No line end is
    // written, which the reader accepts.
    arquivo.write(caminho.toLocal8Bit());
    arquivo.commit();
}

void CParametros::registrarJanela(IEventListener* janela)
{
    // Nothing here deletes the window. It has to withdraw itself with null before it goes, as the
    // destructor of CJanelaProvisoria does.
    janelaPrincipal = janela;
}

// ---------------------------------------------------------------------------------------
// Translation

CListaTraducoes* CParametros::getTraducoes()
{
    // Loaded at the first request and then shared by the lookups; callers do not own the table.
    if (!traducoes)
        traducoes = carregarTraducoes();
    return traducoes;
}

// The order of the arguments changes on the way: Portuguese, key, English here, but key,
// Portuguese, English in textoTraducao. All are QString, so a mix-up would still compile.
std::unique_ptr<QString> CParametros::traduzir(const QString& pt, const QString& chave, const QString& en)
{
    return std::make_unique<QString>(textoTraducao(idioma, getTraducoes(), chave, pt, en));
}

QString CParametros::traduzirFrase(const QString& frase)
{
    // One fixed key serves all phrases; the phrase itself goes in as the Portuguese text, and
    // there is no English one to offer.
    return textoTraducao(idioma, getTraducoes(), QStringLiteral("ltrPalavraFrase"), frase, QString());
}

namespace {

// Runs as the last step of traduzirControles and uses its prefix and its lookup. In Portuguese the
// split alone is enough, so buscar is not called and the table need not be loaded.
void traduzirOutrosTextos(QWidget* janela, const QString& prefixo, bool portugues,
                          const std::function<QString(const QString&, const QString&)>& buscar)
{
    // Texts the pass above leaves alone but the user reads all the same: radio buttons,
    // the tool tips of every other widget, and the actions that no menu shows (tool bars,
    // buttons' menus) with their tool tips. Same rules: the half of the language, then the
    // table by prefix + object name ("TT" before the name for a tool tip).
    const QList<QWidget*> filhos = janela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        const QString nome = w->objectName();
        if (auto* r = qobject_cast<QRadioButton*>(w)) {
            r->setText(parteIdioma(r->text(), portugues));
            if (!portugues)
                r->setText(buscar(prefixo + nome, r->text()));
        }
        // The first pass has already dealt with the tool tips of push and tool buttons, and an
        // empty tip has nothing to translate.
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w) || w->toolTip().isEmpty())
            continue;
        w->setToolTip(parteIdioma(w->toolTip(), portugues));
        if (!portugues)
            w->setToolTip(buscar(prefixo + QStringLiteral("TT") + nome, w->toolTip()));
    }
    for (QAction* a : janela->findChildren<QAction*>()) {
        // The text of an action that opens a menu is that menu's title, handled with the QMenu,
        // and an action without an object name has no key of its own in the table.
        if (a->isSeparator() || a->menu() || a->objectName().isEmpty())
            continue;
        // The first pass has translated the texts of actions shown in a menu, so only the others
        // get theirs here. It did not touch action tool tips, so those are handled below in both
        // cases.
        bool emMenu = false;
        for (QWidget* w : a->associatedWidgets())
            emMenu = emMenu || qobject_cast<QMenu*>(w);
        // A tool tip of its own, not the one Qt derives from the text.
        QString derivada = a->text();
        // Repeats what Qt does for an action without a tip: "&Abrir..." shows "Abrir". Setting
        // such a derived tip would fix it, and it would no longer follow the text.
        derivada.remove(QLatin1Char('&'));
        if (derivada.endsWith(QLatin1String("...")))
            derivada.chop(3);
        const bool dicaPropria = a->toolTip() != derivada;
        const QString dica = a->toolTip();
        if (!emMenu) {
            a->setText(parteIdioma(a->text(), portugues));
            if (!portugues)
                a->setText(buscar(prefixo + a->objectName(), a->text()));
        }
        if (dicaPropria) {
            a->setToolTip(parteIdioma(dica, portugues));
            if (!portugues)
                a->setToolTip(buscar(prefixo + QStringLiteral("TT") + a->objectName(), a->toolTip()));
        }
    }
}

} // namespace

void CParametros::traduzirControles(QWidget* janela)
{
    if (!janela)
        return;
    // Keys of the main window carry no prefix, those of other windows do. A button "btnOk" in a
    // window "dlgConta" is looked up as "dlgConta.btnOk", its tool tip as "dlgConta.TTbtnOk".
    const QString prefixo = janela->objectName() == QLatin1String("VUXQuilm")
                                ? QString()
                                : janela->objectName() + QLatin1Char('.');
    const bool portugues = idioma.toLower().startsWith(QLatin1String("pt-"));

    // From here on the split drops the other language's half from each text it handles. A second
    // call after a change of idioma finds no "||" any more and has only the table to go by.
    janela->setWindowTitle(parteIdioma(janela->windowTitle(), portugues));

    // Fetched at the first lookup, so translating a window into Portuguese does not load the
    // table. The lambda holds references to locals and must not outlive this call.
    CListaTraducoes* tabela = nullptr;
    std::function<QString(const QString&, const QString&)> buscar = [&](const QString& chave, const QString& atual) {
        if (!tabela)
            tabela = getTraducoes();
        return textoTraducao(idioma, tabela, chave, atual, QString());
    };

    const QList<QWidget*> filhos = janela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        // Split pass: the Portuguese or the English half of each text.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->setText(parteIdioma(b->text(), portugues));
            b->setToolTip(parteIdioma(b->toolTip(), portugues));
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            t->setText(parteIdioma(t->text(), portugues));
            t->setToolTip(parteIdioma(t->toolTip(), portugues));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(parteIdioma(g->title(), portugues));
        } else if (auto* m = qobject_cast<QMenu*>(w)) {
            m->setTitle(parteIdioma(m->title(), portugues));
            for (QAction* a : m->actions())
                a->setText(parteIdioma(a->text(), portugues));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(parteIdioma(l->text(), portugues));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setText(parteIdioma(c->text(), portugues));
        } else if (auto* tw = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tw->count(); ++i)
                tw->setTabText(i, parteIdioma(tw->tabText(i), portugues));
        } else if (auto* tr = qobject_cast<QTreeWidget*>(w)) {
            if (QTreeWidgetItem* h = tr->headerItem())
                for (int i = 0; i < h->columnCount(); ++i)
                    h->setText(i, parteIdioma(h->text(i), portugues));
        }

        // In other languages, English included, the half left by the split goes into the lookup as
        // the current text.
        if (portugues)
            continue;

        // Table pass: keys built from the window's prefix and the object names.
        const QString nome = w->objectName();
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->setText(buscar(prefixo + nome, b->text()));
            b->setToolTip(buscar(prefixo + QStringLiteral("TT") + nome, b->toolTip()));
        }
        if (auto* t = qobject_cast<QToolButton*>(w)) {
            t->setText(buscar(prefixo + nome, t->text()));
            t->setToolTip(buscar(prefixo + QStringLiteral("TT") + nome, t->toolTip()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(buscar(prefixo + nome, g->title()));
        } else if (auto* m = qobject_cast<QMenu*>(w)) {
            m->setTitle(buscar(prefixo + nome, m->title()));
            for (QAction* a : m->actions())
                a->setText(buscar(prefixo + a->objectName(), a->text()));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(buscar(prefixo + nome, l->text()));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setText(buscar(prefixo + nome, c->text()));
        } else if (auto* tw = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tw->count(); ++i) {
                const QWidget* pagina = tw->widget(i);
                // Tab keys differ from the rest: they have no window prefix and join two object
                // names, as in "tabOpcoes_pagVideo". A missing page counts as an empty name.
                const QString chave = nome + QLatin1Char('_') + (pagina ? pagina->objectName() : QString());
                tw->setTabText(i, buscar(chave, tw->tabText(i)));
            }
        } else if (auto* tr = qobject_cast<QTreeWidget*>(w)) {
            // Header keys end in "c" and the column number from 0, so column 1 of "lista" in
            // "dlgConta" is "dlgConta.listac1".
            if (QTreeWidgetItem* h = tr->headerItem())
                for (int i = 0; i < h->columnCount(); ++i)
                    h->setText(i, buscar(prefixo + nome + QLatin1Char('c') + QString::number(i), h->text(i)));
        }
    }
    traduzirOutrosTextos(janela, prefixo, portugues, buscar);
}


// ---------------------------------------------------------------------------------------
// Paths

QString CParametros::caminhoDados(const QString& p1, const QString& p2, const QString& p3) const
{
    // Plain joining, with no separators added: the parts "filtros/", "a" and ".txt" give
    // "filtros/a.txt" in the data folder. Three empty parts give the data folder itself.
    return pastaDados + p1 + p2 + p3;
}

std::string CParametros::caminhoDadosStd(const char* parte) const
{
    // The part is read as UTF-8 and the result is UTF-8 too, whatever the system encoding.
    return caminhoDados(QString::fromUtf8(parte)).toStdString();
}

QString CParametros::caminhoCadastro(const QString& pasta, const QString& nome, bool relativo) const
{
    // When relativo is false, nome is returned as it is and pasta is ignored. Otherwise pasta must
    // bring its own closing slash.
    return relativo ? pastaDados + pasta + nome : nome;
}

namespace {
QString pastaNumerada(const QString& raiz, quint32 n)
{
    // Pads to six digits and groups by the first three: 1234 gives "001234" and the folder
    // "/001/001234" under raiz. Only the last six digits are kept, so 1234567 lands in the folder
    // of 234567.
    const QString d6 = (QStringLiteral("000000") + QString::number(n)).right(6);
    return raiz + QLatin1Char('/') + d6.left(3) + QLatin1Char('/') + d6;
}
} // namespace

QString CParametros::caminhoDicomNumerado(quint32 n) const
{
    return pastaNumerada(caminhoDicom, n);
}

QString CParametros::caminhoImagensNumerado(quint32 n) const
{
    return pastaNumerada(caminhoImagens, n);
}

void CParametros::criarPasta(const QString& caminho) const
{
    // An empty path is passed over in silence. Other failures are only logged, so a caller that
    // needs the folder has to find out for itself.
    if (caminho.isEmpty())
        return;
    // Never through a link to a missing target (or to a file): that would make folders
    // wherever the link points.
    QString erro;
    if (!criarPastaSemLinks(caminho, &erro))
        gravarLog(QStringLiteral("Folder not created: ") + erro);
}

// ---------------------------------------------------------------------------------------
// Log

QString CParametros::caminhoLog() const
{
    // Until nomeArquivos is set, the name is just ".log" in the base folder.
    return pastaBase + QLatin1Char('/') + nomeArquivos + QStringLiteral(".log");
}

void CParametros::gravarLog(const QString& texto) const
{
    // Appended only to a regular file: a FIFO would hang every log line, a dangling link
    // would make a file where it points.
    QFile arquivo(caminhoLog());
    if (!abrirAnexoRegular(arquivo))
        return;
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                          + QStringLiteral("  ") + texto + QStringLiteral("\r\n");
    // The file is opened and closed for each line, so no line waits in a buffer of the program if
    // it ends abruptly.
    arquivo.write(linha.toLocal8Bit());
    arquivo.close();
}

// ---------------------------------------------------------------------------------------
// Window geometry

QString CParametros::caminhoJanelas() const
{
    return pastaBase + QLatin1Char('/') + nomeArquivos + QStringLiteral("_janelas.ini");
}

namespace {
// The window positions file read through the checks of every file the program keeps.
std::unique_ptr<QSettings> lerJanelas(const QString& caminho)
{
    // Told once in the log (each window reads the file again): the positions are the defaults.
    static QString contado;
    QString problema;
    std::unique_ptr<QSettings> s = abrirIniLeitura(caminho, &problema);
    // Compares with the last problem, so a different one is logged as well. A read without trouble
    // empties contado, and the same problem is then reported again if it returns.
    if (!problema.isEmpty() && problema != contado)
        gravarLog(QStringLiteral("Window positions not read: ") + problema);
    contado = problema;
    return s;
}

void lerRetangulo(QSettings& s, QRect* r)
{
    // Each side falls back on what the rectangle already holds, so a missing or partial entry
    // keeps the caller's values. moveLeft and moveTop shift the rectangle without changing its
    // size, which setLeft and setTop would do; the size is set afterwards from the new corner.
    r->moveLeft(s.value(QStringLiteral("x"), r->left()).toInt());
    r->moveTop(s.value(QStringLiteral("y"), r->top()).toInt());
    r->setWidth(s.value(QStringLiteral("larg"), r->width()).toInt());
    r->setHeight(s.value(QStringLiteral("alt"), r->height()).toInt());
}
} // namespace

void CParametros::restaurarJanela(const QString& nome, QRect* retangulo, QWidget* janela) const
{
    QRect proprio;
    QRect* r = retangulo;
    // Without a rectangle from the caller, the window's present geometry is the fallback. With
    // one, the caller gets the stored values back even when no window is given or the window is
    // not moved.
    if (!r) {
        proprio = janela ? janela->geometry() : QRect();
        r = &proprio;
    }
    {
        const std::unique_ptr<QSettings> s = lerJanelas(caminhoJanelas());
        s->beginGroup(QStringLiteral("Janela_") + nome);
        lerRetangulo(*s, r);
    }
    // Only the top left corner is tested. A window saved at x 2000 on a second screen that began
    // at 1920 stays where it is once that screen is gone, instead of being placed out of sight.
    const QPoint ponto(r->left(), r->top());
    for (QScreen* tela : QGuiApplication::screens()) {
        if (tela->geometry().contains(ponto)) {
            if (janela)
                janela->setGeometry(r->left(), r->top(), r->width(), r->height());
            return;
        }
    }
}

void CParametros::salvarJanela(const QString& nome, int x, int y, int largura, int altura) const
{
    // A window position not written is not worth a message: the log says why.
    QString erro;
    if (!gravarIni(caminhoJanelas(), [&](QSettings& s) {
            // The group and the four keys must match what restaurarJanela and lerRetangulo read;
            // centralizarNaPrincipal also reads the entry named "principal".
            s.beginGroup(QStringLiteral("Janela_") + nome);
            s.setValue(QStringLiteral("x"), x);
            s.setValue(QStringLiteral("y"), y);
            s.setValue(QStringLiteral("larg"), largura);
            s.setValue(QStringLiteral("alt"), altura);
            s.endGroup();
        }, &erro))
        gravarLog(QStringLiteral("Window position not written: ") + erro);
}

void CParametros::centralizarNaPrincipal(QWidget* widget) const
{
    // With a single screen, or without a widget, nothing is moved.
    const QList<QScreen*> telas = QGuiApplication::screens();
    if (!widget || telas.size() <= 1)
        return;
    // The area of all screens together is the fallback when no main window position is stored.
    // What counts is the position last saved in the file, not where the main window stands at this
    // moment.
    QRect r = telas.first()->virtualGeometry();
    {
        const std::unique_ptr<QSettings> s = lerJanelas(caminhoJanelas());
        s->beginGroup(QStringLiteral("Janela_principal"));
        lerRetangulo(*s, &r);
    }
    const int w = widget->width();
    const int h = widget->height();
    // Puts the widget's centre on that of the rectangle. For one at (1920, 0) of 1600 by 900 and a
    // widget of 400 by 300, x is 800 + 1920 - 200 = 2520 and y is 450 + 0 - 150 = 300.
    widget->move(r.width() / 2 + r.left() - w / 2, r.height() / 2 + r.top() - h / 2);
}

QString CParametros::getEstilo() const
{
    return QStringLiteral(":img/img/tavuko.qss");
}

// ---------------------------------------------------------------------------------------
// Messages

void CParametros::mostrarMensagem(const QString& msg, const QString& controle, const QString& parametro1)
{
    QString texto = msg;
    // Without a key the text is shown as given and the translation table is not needed, which lets
    // carregarIni report problems while it is still loading.
    if (!controle.isEmpty()) {
        texto = textoTraducao(idioma, getTraducoes(), controle, msg, QString());
        // Tested first because arg() on a text without a marker prints a Qt warning.
        if (texto.contains(QLatin1String("%1")))
            texto = texto.arg(parametro1);
    }
    // Texts that name their parameter %0 (the folder of "msg.pastaAnonimo", ...).
    if (!parametro1.isEmpty())
        texto.replace(QLatin1String("%0"), parametro1);
    Perguntador::atual()->aviso(nullptr, QGuiApplication::applicationDisplayName(), texto);
}

// ---------------------------------------------------------------------------------------
// Free functions

void gravarLog(const QString& texto)
{
    CParametros::getInstancia()->gravarLog(texto);
}

QString textoIdioma(const QString& pt, const QString& en)
{
    // Needs no table, so it can be used while the settings are still loading. Any language but
    // Portuguese gets the English text.
    return CParametros::getInstancia()->idioma.startsWith(QLatin1String("pt")) ? pt : en;
}

QString traduzirChave(const QString& chave, const QString& pt, const QString& en)
{
    CParametros* p = CParametros::getInstancia();
    // The two languages of the program need no table.
    if (p->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        return pt;
    // An English session whose caller gave no English text goes on to the table, as other
    // languages do.
    if (p->idioma.startsWith(QLatin1String("en"), Qt::CaseInsensitive) && !en.isEmpty())
        return en;
    return textoTraducao(p->idioma, p->getTraducoes(), chave, pt, en);
}

QString parteIdioma(const QString& texto, bool portugues)
{
    // For "Abrir||Open" the mark is at 5, so Portuguese gets left(5), "Abrir", and the rest get
    // mid(7), "Open". A text without the mark serves both languages and comes back whole.
    const int i = texto.indexOf(QLatin1String("||"));
    if (i < 0)
        return texto;
    return portugues ? texto.left(i) : texto.mid(i + 2);
}

QString removerAcentos(const QString& texto)
{
    // The two strings are matched by position, so they must stay equally long and in the same
    // order: "ã" is at 22 in de, and para has "a" at 22, so "São" becomes "Sao". A character not
    // listed, such as "à", or an accent stored as a separate combining character, stays as it is.
    static const QString de = QString::fromUtf8("áéíóúçâêîôûÁÉÍÓÚÇÂÊÎÔÛãõÃÕ");
    static const QString para = QStringLiteral("aeioucaeiouAEIOUCAEIOUaoAO");
    QString r = texto;
    for (QChar& c : r) {
        const int i = de.indexOf(c);
        if (i >= 0)
            c = para.at(i);
    }
    return r;
}
