// The local study scans without the window: which folders the patient table and the
// galleries list, in which order, and what a row shows.
#include "CParametros.h"
#include "EstudosTeste.h"
#include "VarreduraEstudos.h"
#include "support/DicomMinimo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void dicom(const QString& arquivo, const QList<TagDicomMinimo>& tags) { ASSERT_TRUE(escreverDicomMinimo(arquivo, tags)); }

QStringList pastas(const QVector<EntradaEstudo>& entradas, const QString& raiz)
{
    QStringList r;
    for (const EntradaEstudo& e : entradas)
        r << e.pasta.mid(raiz.size()) + ":" + e.arquivo;
    return r;
}

} // namespace

TEST(VarreduraEstudos, TabelaVisitaTodaArvoreEPulaBackups)
{
    QTemporaryDir t;
    const QString s = t.path() + "/";
    dicom(s + "A/IM1.dcm", {{0x0010, 0x0010, "PN", "SILVA^JOAO"}});
    escreverProjeto(s + "A/B", "MARIA");
    // A project and a DICOM file: the DICOM name comes first.
    escreverProjeto(s + "C", "ANA");
    dicom(s + "C/a1.dcm", {});
    // "bk" is never entered; "BK" is listed but nothing below it is.
    escreverProjeto(s + "bk/D", "X");
    escreverProjeto(s + "BK", "Y");
    escreverProjeto(s + "BK/E", "Z");
    // Upper-case extension and a folder with neither.
    dicom(s + "F/SLICE.DCM", {});
    QDir().mkpath(s + "G/H");

    const QVector<EntradaEstudo> entradas = procurarEstudos(s);
    // Sorted by file name, then path, without letter case.
    EXPECT_EQ(pastas(entradas, s), (QStringList{"C:a1.dcm", "A:IM1.dcm", "A/B:paciente.cef", "BK:paciente.cef",
                                                "BK/E:paciente.cef", "F:SLICE.DCM"}));
    QStringList listadas;
    for (const EntradaEstudo& e : entradas) {
        LinhaPaciente l;
        if (lerLinhaPaciente(e, &l))
            listadas << l.pasta.mid(s.size());
    }
    EXPECT_EQ(listadas, (QStringList{"C", "A", "A/B", "BK", "F"}));
}

TEST(VarreduraEstudos, LinhasDoProjetoEDoDicomEFiltro)
{
    QTemporaryDir t;
    const QString s = t.path() + "/";
    escreverProjeto(s + "p1", "Mariana Souza", "05/03/2024", "Dr. Lima", 57);
    escreverProjeto(s + "p2", "Joao", "31/02/2024");
    escreverProjeto(s + "p3", "");
    dicom(s + "d1/x.dcm", {{0x0008, 0x0020, "DA", "20230115"},
                           {0x0008, 0x0090, "PN", ""},
                           {0x0010, 0x0010, "PN", "SILVA^JOAO"},
                           {0x0010, 0x0020, "LO", "123"},
                           {0x0010, 0x4000, "LT", "Comentario"}});
    dicom(s + "d2/x.dcm", {{0x0010, 0x0020, "LO", "AB12"}});
    // Not DICOM at all: listed under its folder, with the defaults.
    QDir().mkpath(s + "d3");
    QFile lixo(s + "d3/x.dcm");
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("not a dicom file");
    lixo.close();

    QMap<QString, LinhaPaciente> linhas;
    for (const EntradaEstudo& e : procurarEstudos(s)) {
        LinhaPaciente l;
        ASSERT_TRUE(lerLinhaPaciente(e, &l));
        linhas.insert(e.pasta.mid(s.size()), l);
    }
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas["p1"].numero, 57);
    EXPECT_EQ(linhas["p1"].nome, "Mariana Souza");
    EXPECT_EQ(linhas["p1"].indicacao, "Dr. Lima");
    EXPECT_EQ(linhas["p1"].data, QDate(2024, 3, 5));
    EXPECT_FALSE(linhas["p2"].data.isValid());
    EXPECT_EQ(linhas["p3"].nome, s + "p3");   // an empty name shows the folder
    // The table shows the DICOM name as stored; the comment stands in for the physician.
    EXPECT_EQ(linhas["d1"].nome, "SILVA^JOAO");
    EXPECT_EQ(linhas["d1"].numero, 123);
    EXPECT_EQ(linhas["d1"].indicacao, "Comentario");
    EXPECT_EQ(linhas["d1"].data, QDate(2023, 1, 15));
    EXPECT_EQ(linhas["d2"].numero, 0);        // a Patient ID that is no number
    EXPECT_EQ(linhas["d3"].nome, s + "d3");

    QStringList ficam;
    for (const QString& k : linhas.keys())
        if (passaFiltroNome(linhas[k], "ana"))
            ficam << k;
    EXPECT_EQ(ficam, QStringList{"p1"});
    EXPECT_TRUE(passaFiltroNome(linhas["p2"], QString()));
}

TEST(VarreduraEstudos, PastaInexistenteELacosDeLinks)
{
    EXPECT_TRUE(procurarEstudos("/nao/existe/").isEmpty());
    EXPECT_TRUE(procurarPastasProjeto("/nao/existe").isEmpty());
    EXPECT_TRUE(procurarPastasProjeto(QString()).isEmpty());

    QTemporaryDir t;
    const QString s = t.path() + "/";
    escreverProjeto(s + "A", "X");
    ASSERT_TRUE(QFile::link(s + "A", s + "A/volta"));   // a link back up the tree
    EXPECT_EQ(procurarEstudos(s).size(), 1);
    EXPECT_EQ(procurarPastasProjeto(t.path()).size(), 1);

    // A cancelled scan returns at once.
    std::atomic_bool cancelado{true};
    EXPECT_TRUE(procurarEstudos(s, &cancelado).isEmpty());
}

TEST(VarreduraEstudos, GaleriaOrdenaNumerosComoNumeros)
{
    struct Caso
    {
        QString caminho, chave;
    };
    const Caso casos[] = {{"Caso 1", "Caso 01 "}, {"Caso 10", "Caso 10 "}, {"Aula 3a x", "Aula 03a x "},
                          {"/a b/c 7", "/a b/c 07 "}};
    for (const Caso& c : casos)
        EXPECT_EQ(chaveOrdenacao(c.caminho), c.chave) << c.caminho.toStdString();

    QTemporaryDir t;
    for (const char* nome : {"Caso 10", "Caso 2", "caso 1", "Aula 4", "Aula 3a", "Aula 3", ".oculta"})
        escreverProjeto(t.path() + "/" + nome, "P");
    escreverProjeto(t.path() + "/Curso/Sub", "P");   // at any depth
    QDir().mkpath(t.path() + "/Vazia");      // no project file: not a study
    QStringList achadas;
    for (const QString& p : procurarPastasProjeto(t.path()))
        achadas << p.mid(t.path().size() + 1);
    EXPECT_EQ(achadas, (QStringList{"Aula 3", "Aula 3a", "Aula 4", "caso 1", "Caso 2", "Caso 10", "Curso/Sub"}));
}

TEST(VarreduraEstudos, MiniaturaPreferePastaDeImagensSemCaixa)
{
    QTemporaryDir t;
    const QString f = t.path() + "/Estudo";
    QDir().mkpath(f);
    EXPECT_EQ(miniaturaEstudo(f), CParametros::getInstancia()->caminhoDados("img/ffr.jpg"));
    QFile(f + "/inicio.png").open(QIODevice::WriteOnly);
    EXPECT_EQ(miniaturaEstudo(f), f + "/inicio.png");
    QFile(f + "/fs.jpg").open(QIODevice::WriteOnly);
    EXPECT_EQ(miniaturaEstudo(f), f + "/fs.jpg");
    // A picture folder written as "_Imagens" by a case-insensitive disk still counts.
    QDir().mkpath(t.path() + "/Estudo_Imagens");
    QFile(t.path() + "/Estudo_Imagens/INICIO.png").open(QIODevice::WriteOnly);
    EXPECT_EQ(miniaturaEstudo(f), t.path() + "/Estudo_Imagens/INICIO.png");
    QFile(t.path() + "/Estudo_Imagens/fs.jpg").open(QIODevice::WriteOnly);
    EXPECT_EQ(miniaturaEstudo(f), t.path() + "/Estudo_Imagens/fs.jpg");
}
