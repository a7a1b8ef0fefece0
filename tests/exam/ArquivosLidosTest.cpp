// Files the program reads from a study folder, the data folder or beside the settings, other
// than the settings-type files, as a clinic's share may hold them: a FIFO, a device node, a
// link to either, a link to a missing target. Each reader returns at once with nothing read
// (a FIFO is never waited on, a device never read), and every node and link is still what it
// was. The nodes lie in the test's own folder (a device node is made there, never one under
// /dev).
#include "ArquivosVolume.h"
#include "CAtor.h"
#include "CListaTraducoes.h"
#include "CFases.h"
#include "CFiltro2d.h"
#include "CFiltro3d.h"
#include "CParametros.h"
#include "CPropriedadesElemento.h"
#include "CProtocolosPST.h"
#include "TabelaBusca.h"
#include "TabelaTraducao.h"
#include "VerificacaoVolume.h"
#include "support/NosArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkSmartPointer.h>

#include <functional>

TEST(ArquivosLidos, NoReaderWaitsOnReadsOrReplacesANodeOrLink)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    CParametros* p = CParametros::getInstancia();
    const QString baseAnterior = p->pastaBase, dadosAnterior = p->pastaDados, idiomaAnterior = p->idioma;
    p->idioma = "en-US";
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        p->gravarValor(QString::fromLatin1(chave), QString(), false);   // offline
    p->pastaBase = pasta.path() + "/base";
    p->pastaDados = p->pastaBase + "/3d/";
    const QString estudo = pasta.path() + "/estudo";
    QDir().mkpath(p->pastaDados + "filtros");
    QDir().mkpath(estudo);

    const QString alvos = pasta.path() + "/alvos";
    ASSERT_TRUE(prepararAlvos(alvos));

    // Each reader with what it gives for a file it may not use.
    const QString volume = estudo + "/Volume.dvux";
    const UsoArquivo arquivos[] = {
        {"volume header", volume,
         [&] {
             EXPECT_EQ(podeLerMetaImage(QFile::encodeName(volume).constData()), 0);
             EXPECT_FALSE(verificarMetaImage(volume).isEmpty());
         }},
        {"volume as XML image", estudo + "/Volume.dfx",
         [&] { EXPECT_FALSE(verificarXmlImagem(estudo + "/Volume.dfx").isEmpty()); }},
        {"NRRD volume", estudo + "/volume.nrrd", [&] { EXPECT_FALSE(verificarNrrd(estudo + "/volume.nrrd").isEmpty()); }},
        {"element properties", estudo + "/malha.stl.prop",
         [&] {
             CAtor elemento;
             elemento.ator = vtkSmartPointer<vtkActor>::New();
             EXPECT_FALSE(CPropriedadesElemento::ler(estudo + "/malha.stl", &elemento));
         }},
        {"3-D filter", p->pastaDados + "filtros/osso.f3d",
         [&] {
             CFiltro3d filtro;
             filtro.lerArquivoTexto(p->pastaDados + "filtros/osso.f3d");
         }},
        {"2-D filter", p->pastaDados + "filtros/corte.f2d",
         [&] {
             CFiltro2d filtro;
             filtro.lerArquivoTexto(p->pastaDados + "filtros/corte.f2d");
         }},
        {"phase protocol", p->pastaDados + "protocolos.xml",
         [&] {
             QList<CFases*> fases;
             CProtocolosPST().lerXml(p->pastaDados + "protocolos.xml", fases);
             EXPECT_TRUE(fases.isEmpty());
         }},
        {"data table", p->pastaDados + "tabela.json", [] { EXPECT_TRUE(lerArrayJsonDados("tabela.json").isEmpty()); }},
        // Read at every start, in the language of the settings.
        {"translation table", p->pastaDados + "en-US.xml", [] { delete carregarTraducoes(); }},
        {"log", p->caminhoLog(), [p] { p->gravarLog("uma linha"); }},
    };

    for (const UsoArquivo& a : arquivos) {
        SCOPED_TRACE(a.nome);
        ASSERT_TRUE(usarSobreCadaNo(a.caminho, alvos, a.usar));
    }
    p->pastaBase = baseAnterior;
    p->pastaDados = dadosAnterior;
    p->idioma = idiomaAnterior;
    for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
        p->valores.remove(QString::fromLatin1(chave));
}
