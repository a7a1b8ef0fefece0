/*
 * Turns a view position into its fixed 1472-byte record and back, and reads and writes files of
 * such records. Two tables pair each point and real member with its byte offset; gravar, ler and
 * toJson all walk them, so those offsets stand in one place. The other fields have their offsets
 * written out in both gravar and ler, and the two must agree. lerListaPosicoes checks the length
 * of the whole file before it touches the caller's list, then adapts each record to its version.
 */
#include "CPosicao.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CaminhoArquivo.h"
#include "ListasRegistros.h"

#include <QFile>
#include <QFileInfo>

// A new position carries version "2", the one lerListaPosicoes takes without changes. The reserved
// block fills the record to its end: 1304 + 168 = 1472.
CPosicao::CPosicao() : Ver1("2"), reservado(168, '\0') {}

namespace {
// An offset with a pointer to member: `this->*c.membro` reaches the field in whichever object is
// being written or read.
struct CampoPonto { int offset; CPonto3d CPosicao::*membro; };
struct CampoReal { int offset; double CPosicao::*membro; };

// Each point takes 24 bytes. The first run ends at 328 + 24 = 352, where `modo` starts, and the
// second at 1280 + 24 = 1304, where the reserved block starts. toJson names the entries by
// position, so an entry added or moved here needs the same change in `nomesPontos`.
const CampoPonto kPontos[] = {
    {64, &CPosicao::vu3d}, {88, &CPosicao::pos3d}, {112, &CPosicao::vuAxi}, {136, &CPosicao::posAxi},
    {160, &CPosicao::vuSagi}, {184, &CPosicao::posSagi}, {208, &CPosicao::vuCoro},
    {232, &CPosicao::posCoro}, {256, &CPosicao::vuPan}, {280, &CPosicao::posPan},
    {304, &CPosicao::vuCortes}, {328, &CPosicao::posCortes}, {1160, &CPosicao::fp3d},
    {1184, &CPosicao::fpAxi}, {1208, &CPosicao::fpSagi}, {1232, &CPosicao::fpCoro},
    {1256, &CPosicao::fpPan}, {1280, &CPosicao::fpCortes}};

// Each real takes 8 bytes. The jump from 1088 to 1104 leaves room for `disposicao` at 1096 and
// `direcao` at 1100, four bytes each. The order must match `nomesReais` in toJson.
const CampoReal kReais[] = {
    {360, &CPosicao::corteCoronal}, {368, &CPosicao::corteSagital}, {376, &CPosicao::corteAxial},
    {384, &CPosicao::cortePan}, {392, &CPosicao::corteCortes}, {400, &CPosicao::zoom3d},
    {408, &CPosicao::zoomAxi}, {416, &CPosicao::zoomSagi}, {424, &CPosicao::zoomCoro},
    {432, &CPosicao::zoomPan}, {440, &CPosicao::zoomCortes}, {1024, &CPosicao::thickAxi},
    {1032, &CPosicao::thickSagi}, {1040, &CPosicao::thickCoro}, {1048, &CPosicao::Cropx1},
    {1056, &CPosicao::Cropy1}, {1064, &CPosicao::Cropz1}, {1072, &CPosicao::Cropx2},
    {1080, &CPosicao::Cropy2}, {1088, &CPosicao::Cropz2}, {1104, &CPosicao::espessura3d},
    {1112, &CPosicao::suavizacao3d}, {1120, &CPosicao::ruido3d}, {1128, &CPosicao::shift3d},
    {1136, &CPosicao::shiftAltura3d}, {1144, &CPosicao::corteATMD}, {1152, &CPosicao::corteATME}};
}

QByteArray CPosicao::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.texto(0, 52, filtro3d);
    g.int32(52, qualidade3d);
    g.booleano(56, stereo);
    for (const CampoPonto& c : kPontos)
        g.ponto(c.offset, this->*c.membro);
    g.int32(352, modo);
    g.booleano(356, corte);
    for (const CampoReal& c : kReais)
        g.real(c.offset, this->*c.membro);
    // The nested records sit back to back: the profile has 112 bytes up to 560, the three filters
    // 64 each up to 752, the three planes 72 each up to 968. One that grew would run into its
    // neighbour.
    g.bytes(448, perfil.gravar());
    g.bytes(560, mpr2d.gravar());
    g.bytes(624, pan2d.gravar());
    g.bytes(688, cortes2d.gravar());
    g.bytes(752, planoAxi.gravar());
    g.bytes(824, planoSagi.gravar());
    g.bytes(896, planoCoro.gravar());
    g.texto(968, 50, obliquo);
    // The version field holds up to two characters; a one-character version keeps its
    // terminator, a two-character one fills the field.
    g.bytes(1018, Ver1, 2);
    g.int32(1096, disposicao);
    g.int32(1100, direcao);
    g.bytes(1304, reservado, 168);
    return g.dados();
}

void CPosicao::ler(const QByteArray& dados)
{
    // Fields are taken as stored, whatever the version; the corrections for older versions are
    // made in lerListaPosicoes, so a caller that uses ler alone does not get them.
    const CLeitorRegistro r(dados);
    filtro3d = r.texto(0, 52);
    qualidade3d = r.int32(52);
    stereo = r.booleano(56);
    for (const CampoPonto& c : kPontos)
        this->*c.membro = r.ponto(c.offset);
    modo = r.int32(352);
    corte = r.booleano(356);
    for (const CampoReal& c : kReais)
        this->*c.membro = r.real(c.offset);
    perfil.ler(r.bytes(448, CPerfilExibicao::TAMANHO));
    mpr2d.ler(r.bytes(560, 64));
    pan2d.ler(r.bytes(624, 64));
    cortes2d.ler(r.bytes(688, 64));
    planoAxi.ler(r.bytes(752, 72));
    planoSagi.ler(r.bytes(824, 72));
    planoCoro.ler(r.bytes(896, 72));
    obliquo = r.texto(968, 50);
    // Read as text although written as bytes: the version is later compared with one-character
    // strings, and a raw "2" with its terminator would not equal "2".
    Ver1 = r.texto(1018, 2);
    disposicao = r.int32(1096);
    direcao = r.int32(1100);
    reservado = r.bytes(1304, 168);
}

QJsonObject CPosicao::toJson() const
{
    // The display profile and the reserved block are left out of the JSON.
    QJsonObject o;
    o.insert("filtro3d", QString::fromLatin1(filtro3d));
    o.insert("qualidade3d", qualidade3d);
    o.insert("stereo", stereo);
    // Paired with `kPontos` by position alone: the ninth name, "vuPan", goes with the ninth entry,
    // offset 256. A missing name would shift the later ones and read past the end of this array.
    const char* nomesPontos[] = {"vu3d", "pos3d", "vuAxi", "posAxi", "vuSagi", "posSagi",
                                 "vuCoro", "posCoro", "vuPan", "posPan", "vuCortes",
                                 "posCortes", "fp3d", "fpAxi", "fpSagi", "fpCoro", "fpPan",
                                 "fpCortes"};
    int i = 0;
    for (const CampoPonto& c : kPontos)
        o.insert(nomesPontos[i++], (this->*c.membro).toJson());
    o.insert("modo", modo);
    o.insert("corte", corte);
    // Same pairing with `kReais`: the twelfth name, "thickAxi", goes with offset 1024.
    const char* nomesReais[] = {"corteCoronal", "corteSagital", "corteAxial", "cortePan",
                                "corteCortes", "zoom3d", "zoomAxi", "zoomSagi", "zoomCoro",
                                "zoomPan", "zoomCortes", "thickAxi", "thickSagi", "thickCoro",
                                "Cropx1", "Cropy1", "Cropz1", "Cropx2", "Cropy2", "Cropz2",
                                "espessura3d", "suavizacao3d", "ruido3d", "shift3d",
                                "shiftAltura3d", "corteATMD", "corteATME"};
    i = 0;
    for (const CampoReal& c : kReais)
        o.insert(nomesReais[i++], this->*c.membro);
    o.insert("mpr2d", mpr2d.gerarJson());
    o.insert("pan2d", pan2d.gerarJson());
    o.insert("cortes2d", cortes2d.gerarJson());
    o.insert("planoAxi", planoAxi.toJson());
    o.insert("planoSagi", planoSagi.toJson());
    o.insert("planoCoro", planoCoro.toJson());
    o.insert("obliquo", QString::fromLatin1(obliquo));
    o.insert("Ver1", QString::fromLatin1(Ver1));
    o.insert("disposicao", disposicao);
    o.insert("direcao", direcao);
    return o;
}

static QString caminhoPosicoes(const QString& nome, bool naPastaDados)
{
    return naPastaDados ? CParametros::getInstancia()->caminhoDados("Posicao/", nome) : nome;
}

bool salvarPosicaoArquivo(const CPosicao& posicao, const QString& caminho)
{
    // The record is written bare, with no count in front, so this is not a file for
    // lerListaPosicoes.
    return CGravadorRegistro::gravarArquivo(caminho, posicao.gravar());
}

bool salvarListaPosicoes(const QList<CPosicao*>& lista, const QString& nome, bool naPastaDados)
{
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminhoPosicoes(nome, naPastaDados)),
                                            bytesRegistrosContados(lista));
}

QString lerListaPosicoes(QList<CPosicao*>& lista, const QString& nome, bool naPastaDados)
{
    const QString caminho = caminhoPosicoes(nome, naPastaDados);
    // A link whose target is gone does not "exist" but is still a link, so it goes on to abrir
    // instead of passing as a missing file.
    if (!QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink())
        return QString();
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(caminho))
        return arquivo.erro();
    // An XML file of an old version: there is nothing to read in it.
    if (arquivo.conteudo().left(CPosicao::TAMANHO + 4).contains("DOCTYPE")) {
        // Unlike a missing file, this one empties the list and reports no problem.
        lista.clear();
        return QString();
    }
    qint32 n = 0;
    QString problema;
    if (!lerContagemInteira(arquivo, CPosicao::TAMANHO, &n, &problema))
        return problema;
    // The length must match exactly: a count of 2 needs 2944 bytes, and 2950 reports 6 too many.
    // The product is taken in 64 bits because a count of 1,500,000 would already overflow 32.
    if (arquivo.restante() != qint64(n) * CPosicao::TAMANHO)
        return QStringLiteral("%1 bytes after the last record").arg(arquivo.restante() - qint64(n) * CPosicao::TAMANHO);
    // The list is emptied only after the checks on the whole file have passed, which is what
    // leaves it untouched on a problem.
    lista.clear();
    for (qint32 i = 0; i < n; ++i) {
        auto* p = new CPosicao;
        lerSobre(*p, arquivo.ler(CPosicao::TAMANHO));
        // Each version gets neutral values for the fields it is not relied on to hold. "S" loses
        // the arrangement and direction, "1" the six `fp` points, and "2" is kept as read. Any
        // other value loses both sets and the crop box too, and takes its three thicknesses from
        // `mpr2d`, which ler has already filled. `Ver1` itself is not changed, so saving writes
        // the same version back.
        if (p->Ver1 == "S") {
            p->disposicao = 0;
            p->direcao = 0;
        } else if (p->Ver1 == "2") {
        } else if (p->Ver1 == "1") {
            p->fp3d = p->fpAxi = p->fpSagi = p->fpCoro = p->fpPan = p->fpCortes = CPonto3d();
        } else {
            p->thickAxi = p->thickSagi = p->thickCoro = p->mpr2d.thickness;
            p->Cropx1 = p->Cropy1 = p->Cropz1 = p->Cropx2 = p->Cropy2 = p->Cropz2 = 0;
            p->corte = false;
            p->disposicao = 0;
            p->direcao = 0;
            p->fp3d = p->fpAxi = p->fpSagi = p->fpCoro = p->fpPan = p->fpCortes = CPonto3d();
        }
        lista.append(p);
    }
    return QString();
}
