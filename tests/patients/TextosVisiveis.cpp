#include "CaminhosTeste.h"
#include "TextosVisiveis.h"

#include "CListaTraducoes.h"

#include <hunspell/hunspell.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QWidget>
#include <QXmlStreamReader>

namespace {

QString caminho(const QObject* o, const QObject* raiz)
{
    QStringList nomes;
    for (; o && o != raiz; o = o->parent())
        nomes.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return nomes.join(QLatin1Char('/'));
}

// The text a label shows (rich text without its markup).
QString textoSimples(const QString& t)
{
    if (Qt::mightBeRichText(t))
        return QTextDocumentFragment::fromHtml(t).toPlainText();
    return t;
}

void juntar(QVector<TextoVisivel>& r, const QString& onde, const char* tipo, const QString& texto)
{
    const QString t = texto.trimmed();
    if (!t.isEmpty())
        r.append({onde, QString::fromLatin1(tipo), t});
}

// The headers and the cells a list, table or tree shows (rows under a parent, and theirs;
// at most a few hundred, which is all any of these windows lists).
void itensDaVista(QVector<TextoVisivel>& r, const QString& onde, const QAbstractItemModel* m, const QModelIndex& pai,
                  int* contados = nullptr)
{
    int n = 0;
    if (!contados) {
        contados = &n;
        for (int c = 0; c < m->columnCount(); ++c)
            juntar(r, onde + QStringLiteral("/c%1").arg(c), "cabecalho",
                   m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    for (int i = 0; i < m->rowCount(pai) && *contados < 400; ++i) {
        for (int c = 0; c < m->columnCount(pai); ++c) {
            const QModelIndex x = m->index(i, c, pai);
            const QVariant v = x.data(Qt::DisplayRole);
            if (v.type() == QVariant::String)
                juntar(r, onde + QStringLiteral("/r%1c%2").arg(i).arg(c), "item", v.toString());
            juntar(r, onde + QStringLiteral("/r%1c%2").arg(i).arg(c), "dica", x.data(Qt::ToolTipRole).toString());
        }
        ++*contados;
        const QModelIndex filho = m->index(i, 0, pai);
        if (m->hasChildren(filho))
            itensDaVista(r, onde, m, filho, contados);
    }
}

} // namespace

QVector<TextoVisivel> textosVisiveis(QWidget* janela)
{
    QVector<TextoVisivel> r;
    if (!janela)
        return r;
    juntar(r, janela->objectName(), "titulo", janela->windowTitle());
    const QList<QWidget*> filhos = janela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        // A widget hidden for good (not a page of a stack, which hides the pages it does
        // not show) shows none of its own texts.
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            continue;
        const QString onde = caminho(w, janela);
        if (auto* m = qobject_cast<QMenu*>(w)) {
            juntar(r, onde, "menu", m->title());
            continue;   // its actions come below
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            juntar(r, onde, "texto", b->text());
        else if (auto* l = qobject_cast<QLabel*>(w))
            juntar(r, onde, "texto", textoSimples(l->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            juntar(r, onde, "titulo", g->title());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            juntar(r, onde, "texto", e->placeholderText());
        if (auto* tw = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tw->count(); ++i)
                juntar(r, onde + QLatin1Char('/') + (tw->widget(i) ? tw->widget(i)->objectName() : QString()), "aba",
                       tw->tabText(i));
        if (auto* tr = qobject_cast<QTreeWidget*>(w))
            if (QTreeWidgetItem* h = tr->headerItem())
                for (int i = 0; i < h->columnCount(); ++i)
                    juntar(r, onde + QStringLiteral("/c%1").arg(i), "cabecalho", h->text(i));
        if (auto* tb = qobject_cast<QTableWidget*>(w))
            for (int i = 0; i < tb->columnCount(); ++i)
                if (QTableWidgetItem* h = tb->horizontalHeaderItem(i))
                    juntar(r, onde + QStringLiteral("/c%1").arg(i), "cabecalho", h->text());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                juntar(r, onde + QStringLiteral("/i%1").arg(i), "item", c->itemText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w))
            if (!v->inherits("QComboBoxListView") && v->model())
                itensDaVista(r, onde, v->model(), QModelIndex());
        juntar(r, onde, "dica", textoSimples(w->toolTip()));
    }
    for (QAction* a : janela->findChildren<QAction*>()) {
        // Actions shown nowhere (no menu, tool bar or button holds them) are not seen.
        if (a->isSeparator() || a->menu() || !a->isVisible() || a->associatedWidgets().isEmpty())
            continue;
        const QString onde = caminho(a, janela);
        const QString texto = a->text();
        juntar(r, onde, "acao", texto);
        // The tool tip Qt derives from the text (no '&', no trailing "...") is the text's.
        QString derivada = texto;
        derivada.remove(QLatin1Char('&'));
        if (derivada.endsWith(QLatin1String("...")))
            derivada.chop(3);
        if (a->toolTip() != derivada)
            juntar(r, onde, "dica", textoSimples(a->toolTip()));
    }
    return r;
}

// ---------------------------------------------------------------------------------------

namespace {

QString normalizar(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    return t.simplified();
}

// Names every program shows as they are: formats, standards, products and units.
const char* const kNomes[] = {
    "dicom", "dcm", "dicomdir", "pacs", "stl", "obj", "ply", "vrml", "wrl", "vtk", "vti", "jpg", "jpeg", "png", "bmp",
    "tif", "tiff", "pdf", "xml", "json", "zip", "tzip", "dvux", "mp4", "avi", "wav", "html", "http", "https", "www",
    "tavuko", "molarix", "bioart", "invesalius", "qt", "opengl", "cuda", "gpu", "cpu", "mpr", "hu", "px", "mm", "cm",
    "ms", "fps", "dpi", "ae", "aet", "scp", "scu", "uid", "ct", "cbct", "mri", "rgb", "argb", "utf", "id", "ok",
    "powerpoint", "word", "excel", "windows", "mac", "linux", "uhd", "hd", "laplacian", "sobel", "canny", "gaussian",
    "ppt", "pptx", "docx", "rtf", "txt", "csv", "ini", "tcp", "ip", "url", "wado", "dimse", "cfind", "cmove", "cget",
    "cstore", "echo", "sigma", "voxel", "voxels",
    // Products, fonts and abbreviations shown as they are in both languages.
    "tavu", "tavucloud", "vux", "vorlen", "kelvra", "palatino", "vers", "sup", "inf", "endo", "gif", "cef", "horiz", "perp",
    "ang", "spc", "md", "mx", "mand", "atm", "abbr", "arial", "vol", "dir", "esq", "pt", "br", "en", "us", "steiner",
    // Terms of the trade the English dictionary lacks.
    "occlusogram", "intraoral", "interincisal", "multiplanar", "cephalometry", "cephalometric", "cephalometrics", "occlusal", "isosurface", "colormap", "antialiasing",
    // Anatomical terms of the cephalometric landmarks (Latin, as written in English too).
    "sella", "turcica", "pogonion", "porion", "orbitale", "subspinale", "supramentale", "infraorbital", "frontonasal",
};

// DICOM terms and product names of more than one word, shown as they are.
const char* const kFrases[] = {"AE Title", "Call APP", "Dicom Info", "DICOM Info", "Tavu Cloud"};

// Words written alike in both languages (the trade's and geometry's terms): a form's text made
// of these and names is English too.
const char* const kIguais[] = {"axial", "coronal", "superior", "inferior", "mesial", "distal", "labial",
                               "horizontal", "vertical", "linear", "volume", "multi", "pan", "original",
                               "item", "stereo", "logo", "internet", "slides"};

// English words the program's own Portuguese texts use as they are, as Brazilian screens do.
const char* const kEmprestimos[] = {"reset", "viewer", "template", "templates", "flip", "nearest", "scanner",
                                    "dataset", "info", "cloud", "zoom", "mouse", "download", "upload", "login",
                                    "online", "offline", "backup", "software", "link", "email", "site", "web", "scroll"};

// The texts the program's forms (the .ui files under src/) give their controls: Portuguese,
// the texts a control shows until it is translated. Texts marked as not to be translated
// are left out.
QSet<QString> textosDosFormularios()
{
    static const char* const propriedades[] = {"text", "title", "windowTitle", "toolTip", "placeholderText",
                                               "statusTip", "whatsThis"};
    QSet<QString> r;
    QDirIterator it(QStringLiteral(TAVUKO_TEST_SUPPORT_DIR "/../../src"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&f);
        QString propriedade;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("property"))
                propriedade = xml.attributes().value(QLatin1String("name")).toString();
            else if (xml.isEndElement() && xml.name() == QLatin1String("property"))
                propriedade.clear();
            else if (xml.isStartElement() && xml.name() == QLatin1String("string")) {
                const bool traduzivel = xml.attributes().value(QLatin1String("notr")) != QLatin1String("true");
                const QString texto = xml.readElementText();
                bool conta = false;
                for (const char* nome : propriedades)
                    conta = conta || propriedade == QLatin1String(nome);
                if (conta && traduzivel)
                    r.insert(textoSimples(texto));
            }
        }
    }
    return r;
}

} // namespace

struct IdiomaTextos::Dicionarios
{
    Hunhandle* ingles = nullptr;
    Hunhandle* portugues = nullptr;

    static Hunhandle* abrir(const char* nome)
    {
        const QByteArray base = QByteArray(TAVUKO_HUNSPELL_DIR "/") + nome;
        if (!QFileInfo::exists(QString::fromLatin1(base + ".dic")))
            return nullptr;
        return Hunspell_create((base + ".aff").constData(), (base + ".dic").constData());
    }
    static bool aceita(Hunhandle* h, const QString& palavra)
    {
        if (!h)
            return false;
        // As written, then as a word of a title or a sentence's start may be written.
        for (const QString& forma : {palavra, palavra.toLower()})
            if (Hunspell_spell(h, forma.toUtf8().constData()) != 0)
                return true;
        return false;
    }
};

IdiomaTextos::IdiomaTextos(const CListaTraducoes* tabela, bool comFormularios) : m_dicionarios(new Dicionarios)
{
    m_dicionarios->ingles = Dicionarios::abrir("en_US");
    m_dicionarios->portugues = Dicionarios::abrir("pt_BR");
    for (const char* n : kNomes)
        m_nomes.insert(QString::fromLatin1(n));
    for (const char* e : kEmprestimos)
        m_emprestimos.insert(QString::fromLatin1(e));
    for (const char* i : kIguais)
        m_iguais.insert(QString::fromLatin1(i));
    if (comFormularios)
        aceitarFormularios(textosDosFormularios().values());
    if (!tabela)
        return;
    for (const CTraducao* t : *tabela) {
        const QString pt = normalizar(t->Portugues);
        const QString en = normalizar(t->English.isEmpty() ? t->Texto : t->English);
        // A Portuguese text the same in English ("Reset") is Portuguese all the same.
        if (!pt.isEmpty())
            m_portuguesIgual.insert(pt);
        // ...and English too: the table says so.
        if (!en.isEmpty())
            m_inglesTodos.insert(en);
        if (pt.isEmpty() || en.isEmpty() || pt == en)
            continue;
        m_portugues.insert(pt);
        m_ingles.insert(en);
    }
}

IdiomaTextos::~IdiomaTextos()
{
    if (m_dicionarios->ingles)
        Hunspell_destroy(m_dicionarios->ingles);
    if (m_dicionarios->portugues)
        Hunspell_destroy(m_dicionarios->portugues);
    delete m_dicionarios;
}

QStringList IdiomaTextos::dicionariosAusentes() const
{
    QStringList r;
    if (!m_dicionarios->ingles)
        r << QStringLiteral(TAVUKO_HUNSPELL_DIR "/en_US.dic");
    if (!m_dicionarios->portugues)
        r << QStringLiteral(TAVUKO_HUNSPELL_DIR "/pt_BR.dic");
    return r;
}

void IdiomaTextos::aceitarNomes(const QStringList& nomes)
{
    for (const QString& n : nomes)
        for (const QString& p : palavras(n))
            m_nomes.insert(p.toLower());
}

void IdiomaTextos::aceitarFormularios(const QStringList& textos)
{
    for (const QString& t : textos)
        if (!normalizar(t).isEmpty())
            m_formularios.insert(normalizar(t));
}

void IdiomaTextos::aceitarTextos(const QStringList& textos)
{
    for (const QString& t : textos)
        m_textos.insert(normalizar(t));
}

QStringList IdiomaTextos::palavras(const QString& texto)
{
    QString t = normalizar(texto);
    for (const char* frase : kFrases)
        t.replace(QString::fromLatin1(frase), QStringLiteral(" "), Qt::CaseInsensitive);
    // Addresses, paths and file names: a scheme, a leading slash or drive, or a name with an
    // extension ("Cranium/0001.dcm", "c:/vux", "www.tavuko.com", "report.pdf").
    static const QRegularExpression nomesArquivo(QStringLiteral(
        "(\\b\\w+://\\S+)|(\\b[A-Za-z]:[/\\\\]\\S*)|((?:^|\\s)[/~]\\S+)|(\\S+@\\S+)|(\\bwww\\.\\S+)"
        "|(\\S*\\.[A-Za-z0-9]{2,5}(?=$|[\\s,;:)\\]]))|(\\S+/\\S+/\\S+\\.\\S+)"));
    t.replace(nomesArquivo, QStringLiteral(" "));
    // Date formats ("dd/MM/yyyy").
    static const QRegularExpression formatoData(QStringLiteral("\\b[dMy]{1,4}(?:[/.\\-][dMy]{1,4}){2}\\b"));
    t.replace(formatoData, QStringLiteral(" "));
    // Numbers and measures ("0.00mm", "3D", "512x512", "1.NA", "x2") say nothing of the language.
    static const QRegularExpression numeros(QStringLiteral("\\S*\\d\\S*"));
    t.replace(numeros, QStringLiteral(" "));
    static const QRegularExpression palavra(QStringLiteral("\\p{L}+(?:['\u2019]\\p{L}+)*"));
    QStringList r;
    auto it = palavra.globalMatch(t);
    while (it.hasNext())
        r << it.next().captured(0);
    return r;
}

bool IdiomaTextos::nome(const QString& palavra) const
{
    if (m_nomes.contains(palavra.toLower()))
        return true;
    // Acronyms and abbreviations in capitals ("MPR", "ANB", "HU", "CBCT"), and single letters
    // (axis names, "A", "x").
    if (palavra.size() == 1)
        return true;
    return palavra.size() <= 6 && palavra == palavra.toUpper() && palavra != palavra.toLower();
}

QStringList IdiomaTextos::naoIngles(const QString& texto, const QString& original) const
{
    const QString t = normalizar(texto);
    if (t.isEmpty() || m_ingles.contains(t) || m_textos.contains(t))
        return {};
    if (m_portugues.contains(t))
        return {t};
    // A Portuguese text of the table, or a text a form gives its control (the control's own
    // under Portuguese among them), that the table does not also give as English ("Cor",
    // "Nome :"): still the Portuguese one, whatever the dictionary makes of its words. Only a
    // text of names alone ("MPR", "3D") stays as it is.
    const bool doFormulario = m_formularios.contains(t) || (!original.isEmpty() && normalizar(original) == t);
    if ((m_portuguesIgual.contains(t) || doFormulario) && !m_inglesTodos.contains(t)) {
        // (Nor does one of words written alike in both, or English ones Portuguese screens
        // use as they are: "Superior", "Template".)
        bool soNomes = true;
        for (const QString& p : palavras(t))
            soNomes = soNomes && (m_nomes.contains(p.toLower()) || m_iguais.contains(p.toLower())
                                  || m_emprestimos.contains(p.toLower()) || p.size() == 1
                                  || (nome(p) && !Dicionarios::aceita(m_dicionarios->portugues, p)));
        if (!soNomes)
            return {t};
    }
    QStringList r;
    for (const QString& p : palavras(t))
        if (!nome(p) && !Dicionarios::aceita(m_dicionarios->ingles, p))
            r << p;
    return r;
}

QStringList IdiomaTextos::naoPortugues(const QString& texto, bool porPalavras) const
{
    const QString t = normalizar(texto);
    if (t.isEmpty() || m_portugues.contains(t) || m_portuguesIgual.contains(t) || m_textos.contains(t))
        return {};
    QStringList r;
    for (const QString& p : palavras(t))
        if (!nome(p) && !m_emprestimos.contains(p.toLower()) && Dicionarios::aceita(m_dicionarios->ingles, p) && !Dicionarios::aceita(m_dicionarios->portugues, p))
            r << p;
    // An English text of the table is English when some word of it is not Portuguese too
    // ("Original" is both).
    if (m_ingles.contains(t)) {
        QStringList inglesas;
        for (const QString& p : palavras(t))
            if (!nome(p) && Dicionarios::aceita(m_dicionarios->ingles, p) && !Dicionarios::aceita(m_dicionarios->portugues, p))
                inglesas << p;
        return inglesas.isEmpty() ? QStringList() : QStringList{t};
    }
    return porPalavras ? r : QStringList();
}
