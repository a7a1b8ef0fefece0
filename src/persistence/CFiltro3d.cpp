/*
 * Reads, writes and sorts 3-D transfer-function presets. carregarArquivo picks a reader by suffix:
 * the binary one settles which header size applies and then hands the cursor to lerListas, while
 * the text one pulls numbers in a fixed sequence. Both add the configured shift and end by sorting
 * the nodes. gravar joins the header and the lists in the order lerListas takes them, and its
 * length also tells lerArquivo how long a whole file must be. The preset owns its lists and their
 * points.
 */
#include "CFiltro3d.h"
#include "ArquivoIni.h"
#include "ArquivoMantido.h"
#include "ArquivoRegular.h"

#include "ArquivoDanificado.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorNumeros.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListasRegistros.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSettings>
#include <algorithm>

// A free function at global scope, because the macro declares a symbol and cannot stand inside a
// namespace.
static void iniciarRecursos() { Q_INIT_RESOURCE(filtros3d); }

QString CFiltro3d::caminhoEmbutido()
{
    // Registered before the path is handed out, so that whoever opens it finds the resource.
    iniciarRecursos();
    return QStringLiteral(":/img/img/FLT020.flt");
}

// The lists exist from here on, which is why the other methods use them without a null check.
CFiltro3d::CFiltro3d()
    : textoReservado(501, '\0'), color(new QList<CFColorPoint*>), scalarOpacity(new QList<CFPoint*>),
      gradientOpacity(new QList<CFPoint*>)
{
}

CFiltro3d::~CFiltro3d()
{
    qDeleteAll(*color);
    qDeleteAll(*scalarOpacity);
    qDeleteAll(*gradientOpacity);
    delete color;
    delete scalarOpacity;
    delete gradientOpacity;
}

// Offsets are fixed by the file format and must match lerCabecalho, since lerArquivo parses an
// image that starts from this one.
QByteArray CFiltro3d::gravarCabecalho() const
{
    CGravadorRegistro g(TAMANHO);
    g.texto(0, 200, nome);
    g.int32(200, interpolationType);
    g.int32(204, shade);
    g.real(208, ambient);
    g.real(216, diffuse);
    g.real(224, specular);
    g.real(232, specularPower);
    g.real(240, scalarOpacityUnitDistance);
    g.int32(248, disableGradientOpacity);
    g.int32(252, clamping);
    g.int32(256, colorSpace);
    // colorSpace ends at 260; bytes 260 to 263 are a gap that puts the doubles on an 8-byte
    // boundary.
    g.real(264, background0);
    g.real(272, background1);
    g.real(280, background2);
    g.caractere(288, bloqueado);
    // 296 to 319: the list handles, written as zeros.
    g.texto(320, 5, versao);
    g.texto(325, 10, tag);
    g.texto(335, 300, descricao);
    // 635 + 501 = 1136, so this field ends exactly at TAMANHO.
    g.bytes(635, textoReservado, 501);
    return g.dados();
}

// Takes only the scalar fields and texts; the list handles at 296 to 319 are skipped, because the
// points come from lerListas.
void CFiltro3d::lerCabecalho(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    nome = r.texto(0, 200);
    interpolationType = r.int32(200);
    shade = r.int32(204);
    ambient = r.real(208);
    diffuse = r.real(216);
    specular = r.real(224);
    specularPower = r.real(232);
    scalarOpacityUnitDistance = r.real(240);
    disableGradientOpacity = r.int32(248);
    clamping = r.int32(252);
    colorSpace = r.int32(256);
    background0 = r.real(264);
    background1 = r.real(272);
    background2 = r.real(280);
    bloqueado = r.caractere(288);
    versao = r.texto(320, 5);
    tag = r.texto(325, 10);
    descricao = r.texto(335, 300);
    textoReservado = r.bytes(635, 501);
}

int CFiltro3d::lerDeslocamento()
{
    // Read afresh from the file each time, always in the group "Config".
    const QString ini = caminhoParaLer(CParametros::getInstancia()->pastaBase + "/tavuko.ini");
    if (!QFile::exists(ini))
        return 0;
    // Read through the checks of the settings file: the load already told what is wrong.
    const std::unique_ptr<QSettings> s = abrirIniLeitura(ini);
    bool ok = false;
    // Text that is no integer, such as "1.5", counts as no shift.
    const int v = s->value("Config/shift").toString().trimmed().toInt(&ok);
    return ok ? v : 0;
}

bool CFiltro3d::ehXmlAntigo(const QByteArray& cabecalho)
{
    const int fim = cabecalho.indexOf('\0');
    QByteArray texto = fim < 0 ? cabecalho : cabecalho.left(fim);
    // A UTF-8 byte order mark would hide the leading "<" from the test below.
    if (texto.startsWith("\xEF\xBB\xBF"))
        texto.remove(0, 3);
    return texto.trimmed().startsWith('<') && texto.contains("DOCTYPE");
}

// The new lists are read before the old ones are freed, and the old points go with them: pointers
// taken from this preset earlier are invalid afterwards.
void CFiltro3d::lerListas(CArquivoRegistros& arquivo, double deslocamento)
{
    auto* cores = new QList<CFColorPoint*>;
    auto* opacidades = new QList<CFPoint*>;
    auto* gradientes = new QList<CFPoint*>;
    lerRegistrosContados(arquivo, *cores);
    lerRegistrosContados(arquivo, *opacidades);
    lerRegistrosContados(arquivo, *gradientes);
    // With a shift of 100, a node stored at 250 lands at 350. Gradient nodes keep their x, which
    // is not a density.
    for (CFColorPoint* p : *cores)
        p->x += deslocamento;
    for (CFPoint* p : *opacidades)
        p->x += deslocamento;
    qDeleteAll(*color);
    qDeleteAll(*scalarOpacity);
    qDeleteAll(*gradientOpacity);
    delete color;
    delete scalarOpacity;
    delete gradientOpacity;
    color = cores;
    scalarOpacity = opacidades;
    gradientOpacity = gradientes;
}

void CFiltro3d::carregarArquivo(const QString& caminho)
{
    if (caminho.endsWith(".flt"))
        lerArquivoFlt(caminho);
    else
        lerArquivo(caminho, false);
}

// Tries the current header first and calls itself once with formaAntiga when the version marker is
// absent; that flag then skips the marker test, so the recursion ends.
void CFiltro3d::lerArquivo(const QString& caminho, bool formaAntiga)
{
    const int deslocamento = lerDeslocamento();
    problema.clear();
    CArquivoRegistros arquivo;
    // A file that cannot be opened gives the defaults, and says why.
    if (!arquivo.abrir(caminho))
        problema = arquivo.erro();
    const QByteArray lidos = arquivo.ler(formaAntiga ? TAMANHO_ANTIGO : TAMANHO);
    xmlAntigo = ehXmlAntigo(lidos);
    if (xmlAntigo) {
        // A preset of an old version of the system, kept as XML: nothing here reads it. The
        // file stays where it is; the catalogue leaves it out and names it.
        return;
    }
    const QByteArray cabecalho = CLeitorRegistro::sobrepor(gravarCabecalho(), lidos);
    // The length 5 takes in the literal's closing NUL, so bytes 320 to 324 must be "novo" and a
    // NUL.
    if (!formaAntiga && cabecalho.mid(320, 5) != QByteArray("novo", 5)) {
        // The second pass opens the file again, as this cursor already stands past 1136 bytes. No
        // list has been read yet, so the shift is applied once.
        lerArquivo(caminho, true);
        return;
    }
    lerCabecalho(cabecalho);
    lerListas(arquivo, deslocamento);
    // The header and the counted lists are fixed-size records: the file must hold exactly
    // them, else it was cut short or something follows.
    const qint64 esperado = (formaAntiga ? TAMANHO_ANTIGO : TAMANHO) + qint64(gravar().size()) - TAMANHO;
    // An earlier open error is kept, as it says more than a size mismatch.
    if (problema.isEmpty() && (lidos.size() < (formaAntiga ? TAMANHO_ANTIGO : TAMANHO) || arquivo.tamanho() != esperado))
        problema = QStringLiteral("the preset takes %1 bytes, the file holds %2").arg(esperado).arg(arquivo.tamanho());
    // The path replaces the stored name, cut to 199 bytes to leave room for a NUL in the 200-byte
    // field.
    nome = caminho.toLatin1().left(199);
    // lerCabecalho took these from offsets of the current layout, which an old header does not
    // follow. Resetting them lets gravar write a proper current header, marked "novo".
    if (formaAntiga) {
        versao = "novo";
        tag.clear();
        descricao.clear();
        textoReservado.fill('\0');
    }
    ordenarPontos();
}

namespace {
// Reads `n` values into the targets while numbers remain; a target that cannot be read
// stays unchanged.
void lerReais(CLeitorNumeros& l, std::initializer_list<double*> alvos)
{
    for (double* a : alvos)
        l.lerReal(*a);
}

// Reads a text-form preset into `f`. Counts never make more points than the text holds:
// reading stops at the first number that is missing.
void lerTexto(CFiltro3d& f, const QByteArray& texto, double deslocamento, bool fundoOpcional)
{
    // Points are appended without clearing the lists, so the preset should be a new one. The order
    // of the reads below is the format itself.
    CLeitorNumeros l(texto);
    qint32 n = 0;
    if (l.lerInteiro(n)) {
        // A count of 1000 over text for two points gives two points. If the text ends inside a
        // point, that point is still added, with its remaining fields at their defaults.
        for (qint32 i = 0; i < n && l.restaNumero(); ++i) {
            auto* p = new CFColorPoint;
            lerReais(l, {&p->x, &p->r, &p->g, &p->b, &p->midpoint, &p->sharpness});
            p->x += deslocamento;
            f.color->append(p);
        }
    }
    n = 0;
    if (l.lerInteiro(n)) {
        for (qint32 i = 0; i < n && l.restaNumero(); ++i) {
            auto* p = new CFPoint;
            lerReais(l, {&p->x, &p->y, &p->midpoint, &p->sharpness});
            p->x += deslocamento;
            f.scalarOpacity->append(p);
        }
    }
    n = 0;
    if (l.lerInteiro(n)) {
        for (qint32 i = 0; i < n && l.restaNumero(); ++i) {
            auto* p = new CFPoint;
            lerReais(l, {&p->x, &p->y, &p->midpoint, &p->sharpness});
            f.gradientOpacity->append(p);
        }
    }
    l.lerInteiro(f.interpolationType);
    l.lerInteiro(f.shade);
    lerReais(l, {&f.ambient, &f.diffuse, &f.specular, &f.specularPower, &f.scalarOpacityUnitDistance});
    l.lerInteiro(f.disableGradientOpacity);
    l.lerInteiro(f.clamping);
    l.lerInteiro(f.colorSpace);
    // With fundoOpcional the text may end after colorSpace, and the background then keeps the
    // values held.
    if (!fundoOpcional || !l.fim())
        lerReais(l, {&f.background0, &f.background1, &f.background2});
}
}

// A file that is refused leaves the record as it was, its name included.
void CFiltro3d::lerArquivoFlt(const QString& caminho)
{
    const int deslocamento = lerDeslocamento();
    QByteArray conteudo;
    // Only a regular file of a preset's size: a FIFO is never waited on.
    if (!lerArquivoRegular(caminho, &conteudo, LIMITE_ARQUIVO_CONFIGURACAO).isEmpty())
        return;
    lerTexto(*this, conteudo, deslocamento, true);
    nome = caminho.toLatin1().left(199);
    ordenarPontos();
}

// Sets no name, so the caller has to give the preset one if it needs it.
void CFiltro3d::lerArquivoTexto(const QString& nomeArquivo)
{
    iniciarRecursos();
    QFile arquivo(nomeArquivo);
    if (!abrirLeituraRegular(arquivo))
        return;
    lerTexto(*this, arquivo.readAll(), 0, false);
}

// The list order must stay that of lerListas, as nothing in the file marks which list is which.
QByteArray CFiltro3d::gravar() const
{
    return gravarCabecalho() + bytesRegistrosContados(*color) + bytesRegistrosContados(*scalarOpacity)
           + bytesRegistrosContados(*gradientOpacity);
}

bool CFiltro3d::salvarArquivo(const QString& caminho) const
{
    const QString destino = QString(caminho).replace(".flt", ".f3d");
    // A damaged preset there is kept aside before it is replaced.
    if (QFileInfo(destino).isFile()) {
        // A second preset does the check, so the one being saved is not touched.
        CFiltro3d existente;
        existente.lerArquivo(destino);
        if (!existente.problema.isEmpty() && !existente.xmlAntigo)
            guardarDanificado(destino);
    }
    if (!CGravadorRegistro::gravarArquivo(caminhoParaGravar(destino), gravar()))
        return false;
    // The text-form file is replaced by the new one only once that one is written.
    if (destino != caminho)
        QFile::remove(caminho);
    // Reports only the write: a ".flt" file that could not be removed still gives true.
    return true;
}

// Ascending x; only the pointers move. Nodes with equal x end in no defined order, and the
// gradient list keeps its own.
void CFiltro3d::ordenarPontos()
{
    std::sort(color->begin(), color->end(), [](const CFColorPoint* a, const CFColorPoint* b) { return a->x < b->x; });
    std::sort(scalarOpacity->begin(), scalarOpacity->end(), [](const CFPoint* a, const CFPoint* b) { return a->x < b->x; });
}

QJsonObject CFiltro3d::gerarJson() const
{
    QJsonObject o;
    o.insert("nome", QString::fromLatin1(nome));
    o.insert("interpolationType", interpolationType);
    o.insert("shade", shade);
    o.insert("ambient", ambient);
    o.insert("diffuse", diffuse);
    o.insert("specular", specular);
    o.insert("specularPower", specularPower);
    o.insert("scalarOpacityUnitDistance", scalarOpacityUnitDistance);
    o.insert("disableGradientOpacity", disableGradientOpacity);
    o.insert("clamping", clamping);
    o.insert("colorSpace", colorSpace);
    o.insert("background0", background0);
    o.insert("background1", background1);
    o.insert("background2", background2);
    // Through uchar, a byte of 0xFF gives 255 and not -1 where char is signed.
    o.insert("bloqueado", int(uchar(bloqueado)));
    QJsonArray cores, opacidades, gradientes;
    for (const CFColorPoint* p : *color)
        cores.append(p->gerarJson());
    for (const CFPoint* p : *scalarOpacity)
        opacidades.append(p->gerarJson());
    for (const CFPoint* p : *gradientOpacity)
        gradientes.append(p->gerarJson());
    o.insert("color", cores);
    o.insert("scalarOpacity", opacidades);
    o.insert("gradientOpacity", gradientes);
    o.insert("versao", QString::fromLatin1(versao));
    o.insert("tag", QString::fromLatin1(tag));
    o.insert("descricao", QString::fromLatin1(descricao));
    return o;
}
