// The files the program keeps beside the settings (window positions, the account, the
// file-to-open marker, the data server's file list, a picture's annotation file) as a
// clinic's disk or share may hold them: a FIFO, a device node, a link to either, a link to a
// missing target. Every read and write of each returns at once (a FIFO is never waited on),
// nothing is replaced and nothing is created where a link points. The nodes lie in the
// test's own folder (a device node is made there, never one under /dev).
#include "AnotacoesSaida.h"
#include "ArquivoAnotacao.h"
#include "CContaNuvem.h"
#include "CParametros.h"
#include "CofreSenhas.h"
#include "DownloadDados.h"
#include "support/FakePerguntador.h"
#include "support/NosArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

class ArquivosMantidos : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    FakePerguntador perguntador;
    CParametros* p = CParametros::getInstancia();
    QString baseAnterior, iniAnterior, dadosAnterior;
    bool cofreAnterior = true;

    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        baseAnterior = p->pastaBase;
        iniAnterior = p->arquivoIni;
        dadosAnterior = p->pastaDados;
        p->pastaBase = pasta.path() + "/base";
        p->arquivoIni = p->pastaBase + "/Tavuko.ini";
        p->pastaDados = p->pastaBase + "/3d/";
        QDir().mkpath(p->pastaDados);
        for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
            p->gravarValor(QString::fromLatin1(chave), QString(), false);   // offline
        cofreAnterior = CofreSenhas::usandoServicoSecreto();
        CofreSenhas::usarServicoSecreto(false);
    }
    void TearDown() override
    {
        CofreSenhas::usarServicoSecreto(cofreAnterior);
        for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
            p->valores.remove(QString::fromLatin1(chave));
        p->pastaBase = baseAnterior;
        p->arquivoIni = iniAnterior;
        p->pastaDados = dadosAnterior;
    }
};

} // namespace

TEST_F(ArquivosMantidos, NoFileTheProgramKeepsHangsReplacesOrCreatesThroughALink)
{
    const QString alvos = pasta.path() + "/alvos";
    ASSERT_TRUE(prepararAlvos(alvos));

    const QString foto = p->pastaBase + "/foto.jpg";
    const UsoArquivo arquivos[] = {
        {"window positions", p->caminhoJanelas(),
         [&] {
             QRect r(10, 20, 30, 40);
             p->restaurarJanela("principal", &r, nullptr);
             p->salvarJanela("principal", 1, 2, 300, 200);
         }},
        {"account", CContaNuvem::caminhoArquivo(),
         [] {
             CContaNuvem conta("tavucloud");
             conta.usuario = "ana";
             conta.senha = "segredo";
             conta.salvar();
             CContaNuvem::listar();
         }},
        {"file-to-open marker", p->caminhoArquivoAbrir(),
         [&] {
             p->lerArquivoAbrir();
             p->gravarArquivoAbrir("/estudos/x");
         }},
        {"data server list", p->caminhoDados("atualizar-pludex-2.xml"),
         [] {
             CListaArquivosServidor lista;
             sincronizarPastaServidor(lista, 2, "pludex");
         }},
        {"picture annotation", foto + ".dx",
         [&] {
             AnotacoesSaida::gravar("DX= 1 2\n");
             AnotacoesSaida::moverPara(foto + ".dx");
             anexarAnotacao("DX= 3 4\n");
             moverAnotacaoParaImagem(foto);
         }},
    };

    for (const UsoArquivo& a : arquivos) {
        SCOPED_TRACE(a.nome);
        ASSERT_TRUE(usarSobreCadaNo(a.caminho, alvos, a.usar));
    }
}
