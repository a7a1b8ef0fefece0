// 3-D transfer-function presets: file forms, density shift, catalogue and list files.
#include "FixtureBytes.h"

#include "CFiltro3dPST.h"
#include "support/NosArquivo.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSettings>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace fixture;

namespace {
QByteArray cabecalho3d(bool atual, const char* nome = "")
{
    QByteArray b(atual ? 1136 : 416, '\0');
    txt(b, 0, nome);
    i32(b, 200, 1);
    i32(b, 204, 1);
    f64(b, 208, 0.18);
    f64(b, 216, 0.46);
    f64(b, 224, 0.25);
    f64(b, 232, 38);
    f64(b, 240, 0.25);
    i32(b, 248, 0);
    i32(b, 252, 1);
    i32(b, 256, 1);
    f64(b, 264, 0.1);
    f64(b, 280, 0.3);
    u8(b, 288, 'V');
    if (atual) {
        txt(b, 320, "novo");
        txt(b, 325, "osso");
        txt(b, 335, "descricao do osso");
    } else {
        txt(b, 330, "lixo antigo");
    }
    return b;
}
QByteArray cor(double x, double r)
{
    QByteArray b(48, '\0');
    f64(b, 0, x);
    f64(b, 8, r);
    f64(b, 32, 0.5);
    return b;
}
QByteArray opac(double x, double y)
{
    QByteArray b(32, '\0');
    f64(b, 0, x);
    f64(b, 8, y);
    f64(b, 16, 0.5);
    return b;
}
QByteArray listas(const QList<double>& cores, const QList<double>& opacs, const QList<double>& grads)
{
    QByteArray b = contagem(cores.size());
    for (double x : cores)
        b += cor(x, 1);
    b += contagem(opacs.size());
    for (double x : opacs)
        b += opac(x, 0.5);
    b += contagem(grads.size());
    for (double x : grads)
        b += opac(x, 1);
    return b;
}

// Sets (or removes) the key "shift" of the configuration file for one test.
class Deslocamento
{
public:
    explicit Deslocamento(const QString& valor)
    {
        QSettings s(CParametros::getInstancia()->pastaBase + "/Tavuko.ini", QSettings::IniFormat);
        if (valor.isNull())
            s.remove("Config/shift");
        else
            s.setValue("Config/shift", valor);
    }
    ~Deslocamento()
    {
        QSettings s(CParametros::getInstancia()->pastaBase + "/Tavuko.ini", QSettings::IniFormat);
        s.remove("Config/shift");
    }
};
}

TEST(Filtro3d, FormaAtualIdaEVolta)
{
    PastaDados pasta;
    Deslocamento semDeslocamento{QString()};
    const QString caminho = pasta("Filtros/osso.f3d");
    const QByteArray arquivo = cabecalho3d(true, caminho.toLatin1().constData()) + listas({-1000, 500}, {0}, {255, 0});
    gravar(caminho, arquivo);
    CFiltro3d f;
    f.carregarArquivo(caminho);
    EXPECT_EQ(f.bloqueado, 'V');
    EXPECT_EQ(f.tag, QByteArray("osso"));
    ASSERT_EQ(f.color->size(), 2);
    ASSERT_EQ(f.gradientOpacity->size(), 2);
    EXPECT_EQ(f.gradientOpacity->at(0)->x, 255);   // file order kept
    ASSERT_TRUE(f.salvarArquivo(pasta("Filtros/copia.f3d")));
    const QByteArray salvo = ler(pasta("Filtros/copia.f3d"));
    EXPECT_EQ(salvo, arquivo);
    EXPECT_EQ(salvo.size(), 1136 + 4 + 48 * 2 + 4 + 32 + 4 + 32 * 2);
}

TEST(Filtro3d, FormaAntigaDe416BytesEOrdem)
{
    PastaDados pasta;
    Deslocamento semDeslocamento{QString()};
    gravar(pasta("Filtros/velho.f3d"), cabecalho3d(false) + listas({5, 1, 3}, {9, 2}, {7, 3}));
    CFiltro3d f;
    f.lerArquivo(pasta("Filtros/velho.f3d"));
    EXPECT_EQ(f.versao, QByteArray("novo"));
    EXPECT_TRUE(f.tag.isEmpty());
    EXPECT_TRUE(f.descricao.isEmpty());
    EXPECT_EQ(f.specularPower, 38);
    ASSERT_EQ(f.color->size(), 3);
    EXPECT_EQ(f.color->at(0)->x, 1);
    EXPECT_EQ(f.color->at(2)->x, 5);
    EXPECT_EQ(f.scalarOpacity->at(0)->x, 2);
    EXPECT_EQ(f.gradientOpacity->at(0)->x, 7);
    EXPECT_EQ(f.nome, pasta("Filtros/velho.f3d").toLatin1());
    ASSERT_TRUE(f.salvarArquivo(pasta("Filtros/velho.f3d")));
    const QByteArray salvo = ler(pasta("Filtros/velho.f3d"));
    EXPECT_EQ(salvo.mid(320, 5), QByteArray("novo", 5));
    EXPECT_EQ(salvo.size(), 1136 + 12 + 3 * 48 + 4 * 32);
}

TEST(Filtro3d, DeslocamentoDeDensidade)
{
    PastaDados pasta;
    gravar(pasta("Filtros/a.f3d"), cabecalho3d(true) + listas({200}, {200}, {200}));
    struct Caso { QString valor; double esperado; };
    for (const Caso& c : {Caso{"100", 300}, Caso{QString(), 200}, Caso{"abc", 200}, Caso{"-50", 150}}) {
        Deslocamento d(c.valor);
        CFiltro3d f;
        f.lerArquivo(pasta("Filtros/a.f3d"));
        EXPECT_EQ(f.color->at(0)->x, c.esperado) << c.valor.toStdString();
        EXPECT_EQ(f.scalarOpacity->at(0)->x, c.esperado);
        EXPECT_EQ(f.gradientOpacity->at(0)->x, 200);
    }
    // The built-in preset is never shifted.
    Deslocamento d("100");
    CFiltro3d embutido;
    embutido.lerArquivoTexto(":/img/img/FLT020.flt");
    ASSERT_EQ(embutido.color->size(), 14);
    ASSERT_EQ(embutido.scalarOpacity->size(), 14);
    ASSERT_EQ(embutido.gradientOpacity->size(), 2);
    EXPECT_EQ(embutido.color->at(0)->x, -1000);
    EXPECT_DOUBLE_EQ(embutido.color->at(8)->midpoint, 0.511);
    EXPECT_EQ(embutido.scalarOpacity->at(13)->y, 1);
    EXPECT_EQ(embutido.gradientOpacity->at(1)->x, 255);
    EXPECT_EQ(embutido.interpolationType, 1);
    EXPECT_DOUBLE_EQ(embutido.specularPower, 38);
    EXPECT_EQ(embutido.colorSpace, 1);
    EXPECT_EQ(embutido.background0, 0);
}

TEST(Filtro3d, FormaDeTextoFlt)
{
    PastaDados pasta;
    Deslocamento d("10");
    const QByteArray texto = "2\r\n5 1 1 1 0.5 0\r\n1 0 0 0 0.5 0\r\n1\r\n1 0.5 0.5 0\r\n1\r\n0 1 0.5 0\r\n"
                             "1\r\n0\r\n0.1\r\n0.2\r\n0.3\r\n4\r\n0.5\r\n0\r\n1\r\n1\r\n";
    gravar(pasta("Filtros/t.flt"), texto);
    CFiltro3d f;
    f.carregarArquivo(pasta("Filtros/t.flt"));
    ASSERT_EQ(f.color->size(), 2);
    EXPECT_EQ(f.color->at(0)->x, 11);
    EXPECT_EQ(f.color->at(1)->x, 15);
    EXPECT_EQ(f.scalarOpacity->at(0)->x, 11);
    EXPECT_EQ(f.gradientOpacity->at(0)->x, 0);
    EXPECT_EQ(f.specularPower, 4);
    EXPECT_EQ(f.colorSpace, 1);
    EXPECT_EQ(f.background2, 0);   // the file ends after colorSpace

    // Saving replaces the text file by a binary file of the same stem.
    ASSERT_TRUE(f.salvarArquivo(pasta("Filtros/t.flt")));
    EXPECT_FALSE(QFile::exists(pasta("Filtros/t.flt")));
    EXPECT_TRUE(QFile::exists(pasta("Filtros/t.f3d")));

    // A count far beyond what the text holds makes no more points than there are numbers.
    gravar(pasta("Filtros/g.flt"), "2000000000 1 2 3 4 5 6 x");
    CFiltro3d g;
    g.lerArquivoFlt(pasta("Filtros/g.flt"));
    EXPECT_LE(g.color->size(), 2);

    // A write that fails keeps the text file: here a folder stands where the new file goes.
    gravar(pasta("Filtros/u.flt"), texto);
    QDir().mkpath(pasta("Filtros/u.f3d"));
    CFiltro3d h;
    h.carregarArquivo(pasta("Filtros/u.flt"));
    EXPECT_FALSE(h.salvarArquivo(pasta("Filtros/u.flt")));
    EXPECT_EQ(ler(pasta("Filtros/u.flt")), texto);

    // A binary preset that cannot be opened gives the defaults, the path as name, no points.
    CFiltro3d i;
    i.lerArquivo(pasta("Filtros/falta.f3d"));
    EXPECT_EQ(i.nome, pasta("Filtros/falta.f3d").toLatin1());
    EXPECT_EQ(i.versao, QByteArray("novo"));
    EXPECT_TRUE(i.color->isEmpty());
}

TEST(Filtro3d, CatalogoXmlAntigoEBusca)
{
    PastaDados pasta;
    Deslocamento semDeslocamento{QString()};
    gravar(pasta("Filtros/osso.f3d"), cabecalho3d(true) + listas({1}, {}, {}));
    gravar(pasta("Filtros/grupo/Pele.flt"), "0 0 0 1 0 0.1 0.2 0.3 4 0.5 0 1 1");
    const QByteArray velho = "<?xml version=\"1.0\"?><!DOCTYPE filtro>";
    gravar(pasta("Filtros/velho.f3d"), velho);
    // A preset whose stored name holds the word (its folder is called so) is a preset.
    gravar(pasta("Filtros/DOCTYPE/nome.f3d"), cabecalho3d(true, "c:/vux/3d/filtros/DOCTYPE/nome.f3d") + listas({2}, {}, {}));
    CFiltro3dPST catalogo;
    // The folder's three presets, then the one built into the program.
    ASSERT_EQ(catalogo.filtros.size(), 4);
    EXPECT_TRUE(CFiltro3dPST::ehEmbutido(catalogo.filtros.at(3)));
    EXPECT_EQ(catalogo.filtros.at(3)->nome, QByteArray(":/img/img/FLT020.flt"));
    EXPECT_FALSE(catalogo.filtros.at(3)->scalarOpacity->isEmpty());
    // The old XML preset is left out, named, and kept on disk as it was.
    EXPECT_EQ(ler(pasta("Filtros/velho.f3d")), velho);
    EXPECT_EQ(catalogo.naoLidos, QStringList{pasta("Filtros/velho.f3d")});
    // The top level first, then the sub-folders.
    EXPECT_EQ(catalogo.buscar(pasta("FILTROS/OSSO.F3D")), catalogo.filtros.at(0));
    EXPECT_EQ(catalogo.buscar("nome.f3d"), catalogo.filtros.at(1));
    EXPECT_EQ(catalogo.buscar("ele"), catalogo.filtros.at(2));
    EXPECT_EQ(catalogo.filtros.at(1)->color->size(), 1);
    EXPECT_EQ(catalogo.filtros.at(1)->color->first()->x, 2);
    EXPECT_EQ(catalogo.buscar("nenhum"), nullptr);

    // A file of the data folder of the same name stands in for the built-in preset.
    gravar(pasta("Filtros/FLT020.flt"), "0 0 0 1 0 0.1 0.2 0.3 4 0.5 0 1 1");
    CFiltro3dPST outro;
    EXPECT_EQ(outro.filtros.size(), 4);
    for (const CFiltro3d* f : outro.filtros)
        EXPECT_FALSE(CFiltro3dPST::ehEmbutido(f));

    const QJsonObject o = CFiltro3d().gerarJson();
    EXPECT_EQ(o.value("versao").toString(), "novo");
    EXPECT_EQ(o.value("bloqueado").toInt(-1), 0);
    EXPECT_TRUE(o.value("color").toArray().isEmpty());
    EXPECT_TRUE(o.value("gradientOpacity").toArray().isEmpty());
}

// A preset file read damaged (cut inside a list, cut inside its header, bytes after its
// lists) is never used as whole: the catalogue leaves it out and names it with why; a save
// over it keeps the damaged file aside first.
TEST(Filtro3d, PresetDanificadoFicaForaENomeadoEGuardadoAntesDeGravar)
{
    PastaDados pasta;
    Deslocamento semDeslocamento{QString()};
    const QByteArray inteiro = cabecalho3d(true) + listas({-1000, 500}, {0}, {255, 0});
    const struct
    {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"Filtros/cortado.f3d", inteiro.left(inteiro.size() - 20)},
        {"Filtros/cabecalho.f3d", inteiro.left(600)},
        {"Filtros/sobra.f3d", inteiro + "xx"},
    };
    for (const auto& c : casos)
        gravar(pasta(c.nome), c.bytes);
    gravar(pasta("Filtros/inteiro.f3d"), inteiro);
    CFiltro3dPST catalogo;
    // The whole one and the built-in one.
    ASSERT_EQ(catalogo.filtros.size(), 2);
    EXPECT_EQ(catalogo.buscar("inteiro.f3d"), catalogo.filtros.at(0));
    ASSERT_EQ(catalogo.naoLidos.size(), 3);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bool nomeado = false;
        for (const QString& n : catalogo.naoLidos)
            nomeado = nomeado || (n.startsWith(pasta(c.nome)) && n.contains("bytes"));
        EXPECT_TRUE(nomeado) << catalogo.naoLidos.join(" | ").toStdString();
        CFiltro3d f;
        f.lerArquivo(pasta(c.nome));
        EXPECT_FALSE(f.problema.isEmpty());
        // Saved over: the damaged bytes are kept under a dated name, the new preset is whole.
        CFiltro3d novo;
        novo.carregarArquivo(pasta("Filtros/inteiro.f3d"));
        ASSERT_TRUE(novo.salvarArquivo(pasta(c.nome)));
        const QStringList guardados = QDir(QFileInfo(pasta(c.nome)).path())
                                          .entryList({QFileInfo(pasta(c.nome)).fileName() + ".damaged-*"}, QDir::Files);
        ASSERT_EQ(guardados.size(), 1);
        EXPECT_EQ(ler(QFileInfo(pasta(c.nome)).path() + "/" + guardados[0]), c.bytes);
        CFiltro3d relido;
        relido.lerArquivo(pasta(c.nome));
        EXPECT_TRUE(relido.problema.isEmpty()) << relido.problema.toStdString();
    }
    // A whole preset saved over is not kept aside.
    CFiltro3d f;
    f.carregarArquivo(pasta("Filtros/inteiro.f3d"));
    EXPECT_TRUE(f.problema.isEmpty());
    ASSERT_TRUE(f.salvarArquivo(pasta("Filtros/inteiro.f3d")));
    EXPECT_TRUE(QDir(pasta("Filtros")).entryList({"inteiro.f3d.damaged-*"}, QDir::Files).isEmpty());
}

TEST(Filtro3d, ArquivoDeLista)
{
    PastaDados pasta;
    const QByteArray um = cabecalho3d(true, "a.f3d") + listas({5, 1}, {2}, {});
    const QByteArray dois = cabecalho3d(true, "b.f3d") + listas({}, {}, {9, 3});
    gravar(pasta("p/filtros.dat"), contagem(2) + um + dois);
    QList<CFiltro3d*> lista;
    CFiltro3dPST::lerLista(lista, pasta("p/filtros.dat"));
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0)->color->at(0)->x, 5);   // stored order, no shift
    EXPECT_EQ(lista.at(1)->nome, QByteArray("b.f3d"));
    ASSERT_TRUE(CFiltro3dPST::gravarLista(lista, pasta("p/copia.dat")));
    EXPECT_EQ(ler(pasta("p/copia.dat")), contagem(2) + um + dois);

    CFiltro3dPST::lerLista(lista, pasta("p/nada.dat"));
    EXPECT_EQ(lista.size(), 2);
    gravar(pasta("p/zero.dat"), contagem(0));
    CFiltro3dPST::lerLista(lista, pasta("p/zero.dat"));
    EXPECT_TRUE(lista.isEmpty());
    QByteArray xml = cabecalho3d(true);
    txt(xml, 0, "<!DOCTYPE x>");
    gravar(pasta("p/xml.dat"), contagem(2) + um + xml + listas({}, {}, {}));
    CFiltro3dPST::lerLista(lista, pasta("p/xml.dat"));
    EXPECT_EQ(lista.size(), 1);
    gravar(pasta("p/grande.dat"), contagem(999999) + um);
    CFiltro3dPST::lerLista(lista, pasta("p/grande.dat"));
    EXPECT_LE(lista.size(), 2);   // only what the bytes can begin, never the count
}

// A settings file or a preset that is a FIFO (a share's leftovers): opening a preset reads
// the density shift afresh from the settings file, and must return, unshifted, rather than
// wait on the FIFO for good; a preset that is a FIFO reads nothing.
TEST(Filtro3d, FifoSettingsOrPresetNeverHangsTheRead)
{
    PastaDados pasta;
    CParametros* p = CParametros::getInstancia();
    const QString baseAnterior = p->pastaBase;
    p->pastaBase = pasta("base");
    QDir().mkpath(p->pastaBase);
    ASSERT_EQ(::mkfifo(QFile::encodeName(p->pastaBase + "/Tavuko.ini").constData(), 0600), 0);
    gravar(pasta("Filtros/a.f3d"), cabecalho3d(true) + listas({200}, {200}, {200}));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta("Filtros/fila.flt")).constData(), 0600), 0);
    CFiltro3d f, g;
    EXPECT_TRUE(terminaSemEsperar([&] { f.carregarArquivo(pasta("Filtros/a.f3d")); },
                                  {p->pastaBase + "/Tavuko.ini"}));
    ASSERT_EQ(f.color->size(), 1);
    EXPECT_EQ(f.color->at(0)->x, 200);
    EXPECT_TRUE(terminaSemEsperar([&] { g.carregarArquivo(pasta("Filtros/fila.flt")); },
                                  {p->pastaBase + "/Tavuko.ini", pasta("Filtros/fila.flt")}));
    p->pastaBase = baseAnterior;
}
