// The project data store: lazily created catalogues, reloads that keep old records valid,
// and a project folder opened and saved again. The golden files are built here from the
// documented layouts (binary records byte by byte, the plan file as text, the summary from
// its key tables), never from the program's writers.
#include "CBuildPST.h"
#include "CDicomInfoPST.h"
#include "CDescricaoPST.h"
#include "CEscritorPlano.h"
#include "CFases.h"
#include "CFatoresPST.h"
#include "CFiltro3d.h"
#include "CFiltro3dPST.h"
#include "CGravaVideoPST.h"
#include "CItemProcesso.h"
#include "CMedidaPropPST.h"
#include "CPlanejamento.h"
#include "CPontosPST.h"
#include "CPosicao.h"
#include "CRegiaoPST.h"
#include "CRelatoriosPST.h"
#include "CVetorPST.h"
#include "FakeControleExame.h"
#include "FakePerguntador.h"
#include "FixtureBytes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

// ---- "posicao.dat": one saved view position of 1472 bytes ----

void perfilPadrao(QByteArray& b, int o)
{
    // Offsets count from o, which posicaoFixture passes as 448, so the version character lands at
    // byte 470. Bytes not written here keep the zeros the buffer was created with.
    for (int i = 0; i <= 8; ++i)
        u8(b, o + i, 1);          // ruler ... selection marks
    u8(b, o + 13, 1);             // measurements
    u8(b, o + 16, 1);             // angle guides
    u8(b, o + 17, 1);             // oblique curve
    u8(b, o + 22, '5');           // version
    i32(b, o + 24, 20);           // distanciaCentro
    i32(b, o + 28, 2);            // escala
    i32(b, o + 36, -1);           // indicePerfil
    u8(b, o + 41, 1);             // canalMandibular
    f64(b, o + 48, 1.0);          // fonteCortes
    u8(b, o + 58, 1);             // guiasFinas
    u8(b, o + 59, 1);             // pontinho
    u8(b, o + 61, 1);             // canalTransp
}

// One saved position in its two forms. Each method puts the same value in the binary record at
// offset o and under its key in the JSON, so both expectations come from a single call and cannot
// drift apart. Offsets are given by the caller and are not checked for overlap.
struct ValoresPosicao
{
    QJsonObject json;
    // Zero-filled because the saved file is compared byte by byte: the padding between fields and
    // the tail after the last focal point (byte 1304 on) must match as well.
    QByteArray bytes = QByteArray(1472, '\0');

    void texto(const char* chave, int o, const char* v)
    {
        txt(bytes, o, v);
        json.insert(chave, QString::fromLatin1(v));
    }
    void inteiro(const char* chave, int o, int v)
    {
        i32(bytes, o, v);
        json.insert(chave, v);
    }
    void booleano(const char* chave, int o, bool v)
    {
        // A flag takes a single byte. The bytes up to the next field stay zero: stereo sits at 56
        // and the next field starts at 64.
        u8(bytes, o, v ? 1 : 0);
        json.insert(chave, v);
    }
    void real(const char* chave, int o, double v)
    {
        f64(bytes, o, v);
        json.insert(chave, v);
    }
    void ponto(const char* chave, int o, double x, double y, double z)
    {
        // Three consecutive doubles, 24 bytes in all, which is the step the callers use between
        // one point and the next.
        f64(bytes, o, x);
        f64(bytes, o + 8, y);
        f64(bytes, o + 16, z);
        json.insert(chave, QJsonObject{{"x", x}, {"y", y}, {"z", z}});
    }
    void filtroCorte(const char* chave, int o, int sharpen, double raio, double window, double level,
                     double ambiente, double difuso, double opacidade, double thickness)
    {
        // The int takes 4 bytes and 4 of padding follow, so the doubles start at o + 8. The block
        // is 8 + 7 * 8 = 64 bytes long, hence the callers' offsets 560, 624 and 688.
        i32(bytes, o, sharpen);
        // The order of this array is the order in the record; the loop below depends on it, while
        // the JSON goes by key.
        const double v[] = {raio, window, level, ambiente, difuso, opacidade, thickness};
        for (int i = 0; i < 7; ++i)
            f64(bytes, o + 8 + 8 * i, v[i]);
        json.insert(chave, QJsonObject{{"sharpen", sharpen}, {"raio", raio}, {"window", window},
                                       {"level", level}, {"ambiente", ambiente}, {"difuso", difuso},
                                       {"opacidade", opacidade}, {"thickness", thickness}});
    }
    void plano(const char* chave, int o, double base)
    {
        // Nine doubles from base to base + 8, 72 bytes in all. With bases 1, 20 and 300 the three
        // planes share no value, so a swapped coordinate or a swapped plane shows up in the
        // comparison.
        static const char* const nomes[] = {"x1", "y1", "z1", "x2", "y2", "z2", "x3", "y3", "z3"};
        QJsonObject p;
        for (int i = 0; i < 9; ++i) {
            f64(bytes, o + 8 * i, base + i);
            p.insert(nomes[i], base + i);
        }
        json.insert(chave, p);
    }
};

// Fills the fields in offset order, with each block of the record starting where the previous one
// ends. When a field is added or moved, the offsets after it, the byte size and the count of 60
// keys checked in the project test have to agree again.
ValoresPosicao posicaoFixture()
{
    ValoresPosicao p;
    // The project test expects this name back in exame.filtrosSalvos, since saving positions also
    // saves the preset they refer to.
    p.texto("filtro3d", 0, "fltPac01022024101500.f3d");
    p.inteiro("qualidade3d", 52, 0);
    p.booleano("stereo", 56, false);
    const char* const pontos[] = {"vu3d", "pos3d", "vuAxi", "posAxi", "vuSagi", "posSagi",
                                  "vuCoro", "posCoro", "vuPan", "posPan", "vuCortes", "posCortes"};
    // Twelve points of 24 bytes fill 64 to 351, just before modo at 352. Point 3, for example, is
    // (3, 1.5, -3) at offset 136, so every point after the first has coordinates of its own.
    for (int i = 0; i < 12; ++i)
        p.ponto(pontos[i], 64 + 24 * i, i, 0.5 * i, -i);
    p.inteiro("modo", 352, 1);
    p.booleano("corte", 356, true);
    const char* const reais[] = {"corteCoronal", "corteSagital", "corteAxial", "cortePan", "corteCortes",
                                 "zoom3d", "zoomAxi", "zoomSagi", "zoomCoro", "zoomPan", "zoomCortes"};
    // Gives 10.25, 20.5 and so on up to 112.75, at 360 to 447. Multiples of a quarter are exact in
    // binary, so they survive the trip through bytes and JSON text without rounding.
    for (int i = 0; i < 11; ++i)
        p.real(reais[i], 360 + 8 * i, 10.25 * (i + 1));
    // The profile block goes into the bytes only: it has no key in the JSON form, so a difference
    // in it shows up only when posicao.dat is compared.
    perfilPadrao(p.bytes, 448);
    p.filtroCorte("mpr2d", 560, 2, 1.5, 4000, 1000, 1, 0, 1, 0.5);
    p.filtroCorte("pan2d", 624, 0, 0, 3000, 800, 0.5, 0.5, 1, 10);
    p.filtroCorte("cortes2d", 688, 1, 0.25, 2500, 700, 1, 1, 0.75, 1);
    p.plano("planoAxi", 752, 1);
    p.plano("planoSagi", 824, 20);
    p.plano("planoCoro", 896, 300);
    p.texto("obliquo", 968, "Maxila");
    p.texto("Ver1", 1018, "2");
    const char* const finais[] = {"thickAxi", "thickSagi", "thickCoro", "Cropx1", "Cropy1", "Cropz1",
                                  "Cropx2", "Cropy2", "Cropz2"};
    // The first six values run 0, 0.5 ... 2.5 and the last three are 106, 107 and 108, so each
    // second crop coordinate is greater than its first: Cropx1 is 1.5 and Cropx2 is 106.
    for (int i = 0; i < 9; ++i)
        p.real(finais[i], 1024 + 8 * i, i < 6 ? 0.5 * i : 100 + i);
    p.inteiro("disposicao", 1096, 3);
    p.inteiro("direcao", 1100, 1);
    const char* const reais3d[] = {"espessura3d", "suavizacao3d", "ruido3d", "shift3d", "shiftAltura3d",
                                   "corteATMD", "corteATME"};
    // The first three stay 0; the rest are 22.5, 30, 37.5 and 45. The seven doubles end at 1160,
    // where the focal points begin.
    for (int i = 0; i < 7; ++i)
        p.real(reais3d[i], 1104 + 8 * i, i < 3 ? 0 : 7.5 * i);
    const char* const focos[] = {"fp3d", "fpAxi", "fpSagi", "fpCoro", "fpPan", "fpCortes"};
    for (int i = 0; i < 6; ++i)
        p.ponto(focos[i], 1160 + 24 * i, 100 + i, 200 + i, 300 + i);
    return p;
}

// ---- "filtros.dat": one whole preset ----

struct ValoresFiltro
{
    // The whole content of the file, leading count included, unlike ValoresPosicao::bytes, which
    // holds a bare record that the test prefixes with contagem(1).
    QByteArray bytes;
    QJsonObject json;
};

ValoresFiltro filtroFixture()
{
    ValoresFiltro f;
    // The fixed part of a preset. The colour and opacity points vary in number, so they follow it
    // as separate lists, each with its own count in front.
    QByteArray h(1136, '\0');
    txt(h, 0, "C:/dados/Filtros/osso.f3d");
    i32(h, 200, 1);
    i32(h, 204, 1);
    f64(h, 208, 0.18);
    f64(h, 216, 0.46);
    f64(h, 224, 0.25);
    f64(h, 232, 38);
    f64(h, 240, 0.25);
    i32(h, 248, 0);
    i32(h, 252, 1);
    i32(h, 256, 1);
    f64(h, 264, 0.1);
    f64(h, 272, 0.2);
    f64(h, 280, 0.3);
    // Stored as a character but given in the JSON as its code: 'F' is 70, the value of "bloqueado"
    // below.
    u8(h, 288, 'F');
    // These texts sit in fixed slots: "novo" and its terminating zero fill 320 to 324 exactly, and
    // the next slot starts at 325.
    txt(h, 320, "novo");
    txt(h, 325, "osso");
    txt(h, 335, "Osso e dentes");
    f.bytes = contagem(1) + h;

    // Colour points stored out of order: a list file keeps the stored order.
    const double cores[2][6] = {{500, 1, 1, 1, 0.5, 0}, {-1000, 0, 0, 0, 0.5, 0}};
    QJsonArray color;
    f.bytes += contagem(2);
    for (const auto& c : cores) {
        QByteArray p(48, '\0');
        for (int i = 0; i < 6; ++i)
            f64(p, 8 * i, c[i]);
        f.bytes += p;
        color.append(QJsonObject{{"x", c[0]}, {"r", c[1]}, {"g", c[2]}, {"b", c[3]}, {"midpoint", c[4]},
                                 {"sharpness", c[5]}});
    }
    // Appends a one-point list to f.bytes as a side effect and returns the same point as JSON. The
    // order of the calls is therefore the order in the file: they must come after the colours,
    // scalar opacity first and gradient second.
    auto opacidade = [&f](double x, double y, double m, double s) {
        QByteArray p(32, '\0');
        f64(p, 0, x);
        f64(p, 8, y);
        f64(p, 16, m);
        f64(p, 24, s);
        f.bytes += contagem(1) + p;
        return QJsonArray{QJsonObject{{"x", x}, {"y", y}, {"midpoint", m}, {"sharpness", s}}};
    };
    const QJsonArray escalar = opacidade(200, 0.3, 0.5, 0);
    const QJsonArray gradiente = opacidade(0, 1, 0.5, 0);

    f.json = QJsonObject{{"nome", "C:/dados/Filtros/osso.f3d"}, {"interpolationType", 1}, {"shade", 1},
                         {"ambient", 0.18}, {"diffuse", 0.46}, {"specular", 0.25}, {"specularPower", 38.0},
                         {"scalarOpacityUnitDistance", 0.25}, {"disableGradientOpacity", 0}, {"clamping", 1},
                         {"colorSpace", 1}, {"background0", 0.1}, {"background1", 0.2}, {"background2", 0.3},
                         {"bloqueado", 70}, {"color", color}, {"scalarOpacity", escalar},
                         {"gradientOpacity", gradiente}, {"versao", "novo"}, {"tag", "osso"},
                         {"descricao", "Osso e dentes"}};
    return f;
}

// ---- "paciente.plan" ----

QByteArray faseXml(int id, const char* descricao, const char* extra, const char* cauda)
{
    // Builds one phase element. extra goes in before Icone and cauda before Atores, for the
    // elements that only some phases have; they must bring their own indentation and line end,
    // because the saved plan is compared byte for byte. descricao is inserted as it is, so the
    // caller escapes it. The id also serves as Ordem.
    return QByteArray("    <Fase>\n        <Id>") + QByteArray::number(id) + "</Id>\n"
           "        <Mostrar>1</Mostrar>\n"
           "        <Descricao>" + descricao + "</Descricao>\n"
           "        <Ordem>" + QByteArray::number(id) + "</Ordem>\n"
           "        <FerramentaPadrao>0</FerramentaPadrao>\n"
           "        <Cor>255</Cor>\n"
           "        <Ajuda></Ajuda>\n"
           "        <Anotacao>a=1</Anotacao>\n"
           "        <Concluido>0</Concluido>\n"
           "        <TipoElemento>0</TipoElemento>\n"
           "        <Elemento>0</Elemento>\n" + extra +
           "        <Icone>fase.png</Icone>\n"
           "        <DestacarImagem>0</DestacarImagem>\n"
           "        <Relatorio>0</Relatorio>\n"
           "        <Variaveis>Nada=0</Variaveis>\n"
           "        <Achado></Achado>\n"
           "        <Regiao></Regiao>\n" + cauda +
           "        <Atores/>\n"
           "    </Fase>\n";
}

QByteArray planoFixture()
{
    QByteArray t = "<?xml version=\"1.0\"?>\n<ArrayOfFase xmlns:xsi=\"?\" xmlns:xsd=\"?\">\n";
    // IndexPosicao 0 ties this phase to the first record of posicao.dat.
    t += faseXml(1, "Planejamento", "", "        <IndexPosicao>0</IndexPosicao>\n");
    // Child of phase 1, with an image and no IndexPosicao: its JSON form has a null posicao and an
    // indexPosicao of -1. The escaped ampersand checks that the text is decoded on reading and
    // escaped again on writing.
    t += faseXml(2, "Foto &amp; raio X", "        <Pai>1</Pai>\n        <NomeArquivo>foto.jpg</NomeArquivo>\n", "");
    t += "    <Reposicao>\n";
    for (const char* n : {"cirurgicoSupX", "cirurgicoSupY", "cirurgicoInfX", "cirurgicoInfY", "terapeuticoSupX",
                          "terapeuticoSupY", "terapeuticoInfX", "terapeuticoInfY", "giroCirurgicoSup",
                          "giroCirurgicoInf", "giroTerapeuticoSup", "giroTerapeuticoInf"})
        t += QByteArray("        <") + n + ">0</" + n + ">\n";
    t += "    </Reposicao>\n"
         "    <Angulo>\n        <superior>1.5</superior>\n        <inferior>-2</inferior>\n    </Angulo>\n"
         "    <selecao>\n        <corteSelecionado>12.25</corteSelecionado>\n    </selecao>\n"
         "    <obliquo/>\n"
         "    <varios>\n        <planohsel>24</planohsel>\n        <planovsel>36</planovsel>\n    </varios>\n"
         "    <projeto>\n"
         "        <nome>Caso 1</nome>\n"
         "        <angx>0</angx>\n        <angy>2.5</angy>\n        <angz>0</angz>\n"
         "        <paciente>Ana Souza</paciente>\n"
         "        <dataNasc>01/02/1990</dataNasc>\n"
         "        <sexo>F</sexo>\n"
         "        <indicacao>Dr. Lima</indicacao>\n"
         "        <dataAtend>05/06/2024</dataAtend>\n"
         "        <idRaca>2</idRaca>\n"
         "        <seqAtend>1</seqAtend>\n"
         "        <aparelho>Scanner X</aparelho>\n"
         "        <centrox>160</centrox>\n        <centroy>160.5</centroy>\n        <centroz>80</centroz>\n"
         "        <clinica>Clinica</clinica>\n"
         "        <idclinica>7</idclinica>\n"
         "        <uuid>abc-123</uuid>\n"
         "        <faixaPaciente>0</faixaPaciente>\n"
         "    </projeto>\n"
         "    <DicomInfo>\n        <Elements>\n            <Element>\n"
         "                <Tag>0010,0010</Tag>\n                <Name>PatientName</Name>\n"
         "                <Value>Ana</Value>\n"
         "            </Element>\n        </Elements>\n    </DicomInfo>\n"
         "    <imagens/>\n"
         "</ArrayOfFase>\n";
    // Done once at the end, so the text above must use plain "\n" throughout; a "\r\n" written
    // there would become "\r\r\n".
    t.replace("\n", "\r\n");
    return t;
}

QJsonObject projetoJson()
{
    // The project element of planoFixture as JSON. Two things differ from the plan: idclinica is a
    // string here, and faixaPaciente does not appear.
    return QJsonObject{{"nome", "Caso 1"}, {"angx", 0.0}, {"angy", 2.5}, {"angz", 0.0}, {"paciente", "Ana Souza"},
                       {"dataNasc", "01/02/1990"}, {"sexo", "F"}, {"indicacao", "Dr. Lima"},
                       {"dataAtend", "05/06/2024"}, {"idRaca", 2}, {"seqAtend", 1}, {"aparelho", "Scanner X"},
                       {"centrox", 160.0}, {"centroy", 160.5}, {"centroz", 80.0}, {"clinica", "Clinica"},
                       {"idclinica", "7"}, {"uuid", "abc-123"}};
}

QJsonObject faseJson(int numero, const char* descricao, int pai, const char* arquivo, const QJsonValue& posicao,
                     int indexPosicao)
{
    // numero doubles as ordem, as in faseXml. pai is the number of the parent phase, 0 when there
    // is none, and posicao holds the whole position object rather than a reference to it.
    return QJsonObject{{"numero", numero}, {"mostrar", true}, {"descricao", descricao}, {"ordem", numero},
                       {"ferramentaPadrao", 0}, {"cor", 255}, {"ajuda", ""}, {"anotacao", "a=1"},
                       {"concluido", false}, {"tipoElemento", 0}, {"elemento", 0}, {"pai", pai},
                       {"destacar", false}, {"icone", "fase.png"}, {"arquivo", arquivo}, {"tipoImagem", 0},
                       {"relatorio", 0}, {"atores", QJsonArray()}, {"posicao", posicao},
                       {"indexPosicao", indexPosicao}, {"variaveis", "Nada=0"}, {"achado", ""}, {"regiao", ""}};
}

QJsonArray vetoresPadraoJson()
{
    // The project folder of the test holds no vector file, so the summary must show these thirteen
    // defaults. Colours are written as plain integers: red, 0xFF0000, becomes 16711680.
    const int vermelho = 0xFF0000, azul = 0x0000FF;
    const struct { const char* nome; int cor; double espessura; } padroes[] = {
        {"1 Canal Mandibular", vermelho, 1.0}, {"2 Canal Mandibular D", vermelho, 1.0},
        {"3 Canal Mandibular E", vermelho, 1.0}, {"4 Canal Principal", vermelho, 0.2},
        {"5 Canal Colateral", azul, 0.2}, {"6 Canal Recorrente", azul, 0.2},
        {"7 Canal Cavo Inter-radicular", azul, 0.2}, {"8 Canal Acessorio", azul, 0.2},
        {"9 Canal Lateral", azul, 0.2}, {"A Canal Secundario", azul, 0.2}, {"B Canal Reticular", azul, 0.2},
        {"C Canal Interconduto", azul, 0.2}, {"D Delta Apical", azul, 0.2}};
    QJsonArray a;
    for (const auto& p : padroes)
        a.append(QJsonObject{{"nome", p.nome}, {"cor", p.cor}, {"espessura", p.espessura}, {"ordem", 0}});
    return a;
}

// A study: its exam stand-in and its store, over a private data folder.
struct Estudo
{
    // pasta must end in "_imagens": the last eight characters are cut without a check to get the
    // study path, so ".../estudo_imagens" gives ".../estudo".
    explicit Estudo(const QString& pasta)
    {
        exame.projetoPasta = pasta;
        exame.estudo = pasta.left(pasta.size() - int(qstrlen("_imagens")));
        exame.store = &store;
        // Starts from an empty DICOM list, so that after opening it holds the plan's single
        // element and saving writes that one back.
        store.getDicomInfo()->lista.clear();
    }
    // What the exam controller does when it opens a study with a project folder.
    void abrir()
    {
        // The positions must be loaded before the plan, because a phase names its position by
        // index and is linked to the object already in the store's list.
        store.carregarPastaProjeto(exame.projetoPasta);
        store.getPlanejamento()->lerXml(exame.projetoPasta + "/paciente.plan", &exame);
    }
    // The store's part of a project save, in the exam controller's order.
    void salvar()
    {
        // A failed ASSERT leaves this method only: the rest of the save is skipped, but the
        // calling test goes on to its own checks.
        ASSERT_TRUE(salvarPlanoXml(*store.getFases(), exame.projetoPasta + "/paciente.plan", &exame));
        store.salvarFiltrosPosicoes();
        store.salvarPastaProjeto(exame.projetoPasta);
        ASSERT_TRUE(store.salvarProjetoJson(exame.projetoPasta + "/projeto.json"));
    }
    // exame keeps a pointer to this member, so an Estudo must not be copied. Declared first, the
    // store is destroyed after the exam that points to it.
    CBuildPST store;
    FakeControleExame exame;
};

} // namespace

TEST(BuildPST, GettersCreateOnceAndReloadsKeepOldRecords)
{
    PastaDados dados;
    CBuildPST store;
    // These compare pointers: the first call creates the catalogue and the second must return that
    // same object, since callers keep the pointer.
    EXPECT_EQ(store.getFatores(), store.getFatores());
    EXPECT_EQ(store.getVideos(), store.getVideos());
    EXPECT_EQ(store.getMedidas(), store.getMedidas());
    EXPECT_EQ(store.getVetores(), store.getVetores());
    EXPECT_EQ(store.getRegioes(), store.getRegioes());
    EXPECT_EQ(store.getDescricoes(), store.getDescricoes());
    EXPECT_EQ(store.getFiltros3d(), store.getFiltros3d());
    EXPECT_EQ(store.getRecentes(), store.getRecentes());
    EXPECT_EQ(store.getTemplates(), store.getTemplates());

    CGravaVideo video;
    video.id = 3;
    video.nome = "Giro";
    ASSERT_TRUE(store.getVideos()->salvarArquivo("3.gvd", video));
    EXPECT_EQ(store.getVideos()->rowCount(), 0);   // saving does not add to the list
    CGravaVideoPST* antigo = store.getVideos();
    store.recarregarVideos();
    ASSERT_NE(store.getVideos(), antigo);
    ASSERT_EQ(store.getVideos()->rowCount(), 1);
    // This record belongs to the model that the next reload replaces. Reading its name afterwards
    // is valid only because the store keeps replaced models alive.
    CGravaVideo* registro = buscarPorId(store.getVideos(), 3);
    ASSERT_NE(registro, nullptr);
    store.recarregarVideos();
    EXPECT_EQ(registro->nome, "Giro");   // the old record stays valid

    // A factor handed out before a reload still reads its record.
    CFatores fator;
    fator.id = 12;
    fator.nome = "SNA";
    QDir().mkpath(dados("Fatores"));
    ASSERT_TRUE(store.getFatores()->salvarArquivo("12.ftr", fator));
    // The factor catalogue was already created by the getter calls above, before 12.ftr existed,
    // so it takes a reload to bring the file in.
    store.recarregarFatores();
    CFatores* antes = buscarPorId(store.getFatores(), 12);
    ASSERT_NE(antes, nullptr);
    CFatoresPST* modeloAntes = store.getFatores();
    store.recarregarFatores();
    EXPECT_NE(store.getFatores(), modeloAntes);
    EXPECT_EQ(antes->nome, QByteArray("SNA"));

    // Without landmark files the study's landmark list holds the ten registration points.
    ASSERT_EQ(store.getPontos()->rowCount(), 10);
    // The ids run from 10000 to 10009 in list order, from "Reg Left 1" to "Reg Right 5".
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(store.getPontos()->registros.at(i)->id, 10000 + i);
    EXPECT_EQ(store.getPontos()->registros.at(0)->nome, QByteArray("Reg Left 1"));
    EXPECT_EQ(store.getPontos()->registros.at(9)->nome, QByteArray("Reg Right 5"));

    CFiltro3dPST* filtros = store.getFiltros3d();
    store.recarregarFiltros3d();
    // Different addresses prove a new model because the old one is still allocated; a freed one
    // could have passed its address on to its successor.
    EXPECT_NE(store.getFiltros3d(), filtros);

    QList<CItemProcesso*>* processos = store.getProcessos();
    EXPECT_TRUE(processos->isEmpty());
    // The getter returns the store's own list, not a copy, so an item added through this pointer
    // is seen by the next getProcessos call.
    adicionarItemProcesso(processos, 12, "Caso", 2);
    ASSERT_EQ(store.getProcessos()->size(), 1);
    EXPECT_EQ(store.getProcessos()->first()->nome, "Caso");
    EXPECT_EQ(store.getProcessos()->first()->chave, 2);
}

// A project folder opens through the store and the plan file; saving writes the list files,
// the plan and the summary byte for byte as their layouts give them; opening the saved folder
// gives the same objects again.
TEST(BuildPST, ProjectFolderOpensAndSavesToGoldenFiles)
{
    PastaDados dados;
    CParametros::getInstancia()->idioma = "en-US";
    const QString pasta = dados("estudo_imagens");
    QDir().mkpath(pasta);
    const ValoresPosicao posicao = posicaoFixture();
    const ValoresFiltro filtro = filtroFixture();
    const QByteArray plano = planoFixture();
    gravar(pasta + "/posicao.dat", contagem(1) + posicao.bytes);
    gravar(pasta + "/filtros.dat", filtro.bytes);
    gravar(pasta + "/paciente.plan", plano);
    gravar(pasta + "/fatores.dat", contagem(0));   // read, never written by the store

    Estudo estudo(pasta);
    FakeControleExame::Instalar instalado(&estudo.exame);
    FakePerguntador perguntador;
    estudo.abrir();

    ASSERT_EQ(estudo.store.getPosicoes()->size(), 1);
    EXPECT_EQ(QByteArray(estudo.store.getPosicoes()->at(0)->filtro3d), QByteArray("fltPac01022024101500.f3d"));
    ASSERT_EQ(estudo.exame.filtros.size(), 1);
    EXPECT_EQ(estudo.exame.filtros.at(0)->tag, QByteArray("osso"));
    ASSERT_EQ(estudo.store.getFases()->size(), 2);
    // Pointer equality, not equal contents: the phase shares the position object held in the list,
    // and the child below shares its parent phase in the same way.
    EXPECT_EQ(estudo.store.getFases()->at(0)->posicao, estudo.store.getPosicoes()->at(0));
    EXPECT_EQ(estudo.store.getFases()->at(1)->pai, estudo.store.getFases()->at(0));
    EXPECT_EQ(estudo.exame.proj.paciente, QByteArray("Ana Souza"));
    // The viewer copy of the preset catalogue is written once.
    EXPECT_TRUE(QFile::exists(dados("filtrosviewer.dat")));

    // Measurements come from the exam, not from a file in the folder. They are set just before
    // saving and must reach the summary unchanged as "desenhos".
    estudo.exame.medidas = QJsonArray{QJsonObject{{"tipo", 1}, {"texto", "12,5 mm"}}};
    estudo.salvar();

    EXPECT_EQ(estudo.exame.filtrosSalvos, QStringList({"fltPac01022024101500.f3d"}));
    EXPECT_TRUE(estudo.exame.mensagens.isEmpty());
    EXPECT_TRUE(perguntador.perguntas.isEmpty());
    EXPECT_EQ(ler(pasta + "/posicao.dat"), contagem(1) + posicao.bytes);
    EXPECT_EQ(ler(pasta + "/filtros.dat"), filtro.bytes);
    EXPECT_EQ(ler(pasta + "/paciente.plan"), plano);
    EXPECT_EQ(ler(pasta + "/fatores.dat"), contagem(0));
    EXPECT_FALSE(QFile::exists(pasta + "/pontos.dat"));

    QJsonObject resumo;
    resumo.insert("projeto", projetoJson());
    resumo.insert("filtrosUsados", QJsonArray{filtro.json});
    // Phase 1 embeds the full position read through its index 0. Phase 2 shows the decoded "&" and
    // no position.
    resumo.insert("fases", QJsonArray{faseJson(1, "Planejamento", 0, "", posicao.json, 0),
                                      faseJson(2, "Foto & raio X", 1, "foto.jpg", QJsonValue::Null, -1)});
    resumo.insert("fatores", QJsonArray());
    // The catalogue records' own forms (the built-in report "Nenhum", the registration
    // landmarks) are fixed by their catalogues' tests.
    resumo.insert("relatorios", estudo.store.getRelatorios()->toJson());
    resumo.insert("pontos", estudo.store.getPontos()->toJson());
    resumo.insert("vetores", vetoresPadraoJson());
    resumo.insert("desenhos", estudo.exame.medidas);
    // Checks the fixture itself: 3 + 12 + 2 + 11 + 3 + 3 + 2 + 9 + 2 + 7 + 6 keys make 60. A key
    // used twice would replace the earlier one and lower the count.
    EXPECT_EQ(posicao.json.size(), 60);
    // Compared first as objects, which points to wrong content whatever the layout, then as text,
    // which also fixes indentation and number format. QJsonObject keeps its keys sorted, so the
    // insertion order above does not matter.
    EXPECT_EQ(QJsonDocument::fromJson(ler(pasta + "/projeto.json")).object(), resumo);
    EXPECT_EQ(ler(pasta + "/projeto.json"), QJsonDocument(resumo).toJson(QJsonDocument::Indented));

    // Opening the saved folder again gives the same objects.
    Estudo reaberto(pasta);
    FakeControleExame::Instalar outro(&reaberto.exame);
    reaberto.abrir();
    ASSERT_EQ(reaberto.store.getPosicoes()->size(), 1);
    EXPECT_EQ(reaberto.store.getPosicoes()->at(0)->toJson(), posicao.json);
    ASSERT_EQ(reaberto.exame.filtros.size(), 1);
    EXPECT_EQ(reaberto.exame.filtros.at(0)->gerarJson(), filtro.json);
    EXPECT_EQ(reaberto.store.getPlanejamento()->toJson(), estudo.store.getPlanejamento()->toJson());
    EXPECT_EQ(reaberto.exame.proj.toJson(), projetoJson());
    // The value of corteSelecionado in the plan, back after one save and a second read.
    EXPECT_EQ(reaberto.exame.selecao, QVector<double>({12.25}));
    EXPECT_EQ(reaberto.store.getDicomInfo()->getValor("0010,0010"), "Ana");
}

TEST(BuildPST, ProjectFolderWithoutListFilesKeepsWhatTheStoreHeld)
{
    PastaDados dados;
    const QString pasta = dados("vazio_imagens");
    QDir().mkpath(pasta);
    Estudo estudo(pasta);
    auto* usado = new CFiltro3d;
    estudo.exame.filtros.append(usado);
    auto* pos = new CPosicao;
    estudo.store.getPosicoes()->append(pos);
    // The viewer copy exists beforehand with other content, so opening must leave it alone; in the
    // previous test it was absent and had to be created.
    gravar(dados("filtrosviewer.dat"), QByteArray("antigo"));
    FakeControleExame::Instalar instalado(&estudo.exame);

    // Called directly instead of through abrir, as this folder has no plan to read. The absent
    // list files must neither empty the two lists nor add to them.
    estudo.store.carregarPastaProjeto(pasta);
    EXPECT_EQ(estudo.store.getPosicoes()->size(), 1);
    EXPECT_EQ(estudo.exame.filtros.size(), 1);
    EXPECT_EQ(ler(dados("filtrosviewer.dat")), QByteArray("antigo"));   // not rewritten
}

TEST(BuildPST, SaveIntoUnwritableFolderWarns)
{
    PastaDados dados;
    // The warning is compared as text below, so the language has to be fixed first.
    CParametros::getInstancia()->idioma = "en-US";
    // Neither "nao" nor the folder below it is created: Estudo only stores the paths, so the save
    // finds no folder to write into.
    Estudo estudo(dados("nao/existe_imagens"));
    FakeControleExame::Instalar instalado(&estudo.exame);
    FakePerguntador perguntador;
    estudo.store.salvarPastaProjeto(dados("nao/existe_imagens"));
    ASSERT_EQ(perguntador.perguntas.size(), 1);
    EXPECT_EQ(perguntador.perguntas.first().texto, "Error while saving! Invalid Path!");
    EXPECT_FALSE(QFile::exists(dados("nao/existe_imagens/posicao.dat")));
    // The summary reports the same failure through its return value, which the caller has to
    // check.
    EXPECT_FALSE(estudo.store.salvarProjetoJson(dados("nao/existe_imagens/projeto.json")));
}
