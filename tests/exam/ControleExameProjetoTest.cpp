// The exam controller's phases, panoramic template, snapshot and project saving.
#include "ExameTeste.h"

#include "CBuildPST.h"
#include "CCalculoCefalometrico.h"
#include "CPontos.h"
#include "CDesenho.h"
#include "CFases.h"
#include "CListaDesenhos.h"
#include "CPosicao.h"
#include "CTemplate.h"
#include "CTemplatePST.h"

#include <QFile>
#include <map>

namespace {

class ControleProjetoTeste : public ExameTeste
{
protected:
    CFases* fase(int numero)
    {
        auto* f = new CFases;
        f->numero = numero;
        controle->dadosProjeto->getFases()->append(f);
        return f;
    }
    void marcar(int id, double x, double y, double z)
    {
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = id;
        d->setPontoInicial(x, y, z);
        controle->pontosMarcados->adicionar(d);
    }
};

TEST_F(ControleProjetoTeste, PhaseNumbersSkipTheReservedRange)
{
    struct Caso { int maior; int esperado; };
    const Caso casos[] = {{12, 13}, {8999, 9101}, {8898, 8899}, {8899, 9101}, {9100, 9101}, {9200, 9201}};
    for (const Caso& c : casos) {
        QList<CFases*> fases;
        CFases f;
        f.numero = c.maior;
        fases.append(&f);
        EXPECT_EQ(CControleExame::proximoNumeroFase(fases), c.esperado) << c.maior;
    }

    controle->dadosProjeto->getFases()->clear();
    CFases* pai = fase(8898);
    controle->faseAtual = pai;
    const int posicoes = controle->dadosProjeto->getPosicoes()->size();
    controle->novaFase("Primeira");
    controle->novaPosicao();
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    ASSERT_EQ(fases->size(), 3);
    EXPECT_EQ(fases->at(1)->numero, 8899);
    EXPECT_EQ(fases->at(1)->ordem, 8899);
    EXPECT_EQ(fases->at(1)->pai, pai);
    EXPECT_EQ(fases->at(1)->getDescricao(), "Primeira");
    EXPECT_EQ(fases->at(2)->numero, 9101);
    EXPECT_EQ(fases->at(2)->getDescricao(), "Nova posicao");
    ASSERT_EQ(controle->dadosProjeto->getPosicoes()->size(), posicoes + 2);
    EXPECT_EQ(fases->at(2)->posicao, controle->dadosProjeto->getPosicoes()->last());
    EXPECT_TRUE(QString::fromLatin1(fases->at(2)->posicao->filtro3d.constData()).startsWith("fltPac"));
}

TEST_F(ControleProjetoTeste, PanoramicTemplateIsCreatedAndUnmarkedLandmarksSkipped)
{
    const QString arquivo = CParametros::getInstancia()->caminhoDados("templates/pan.tpt");
    QFile::remove(arquivo);
    marcar(35, 10, 20, 5);
    marcar(24, 0, 0, 7);   // x + y = 0: not marked
    marcar(2, 30, 40, 5);
    // Every arch landmark defined; the study's slice views stand in as present.
    std::map<int, std::unique_ptr<CPontos>> definicoes;
    for (int id : {1, 68, 35, 24, 25, 39, 70, 2}) {
        definicoes[id] = std::make_unique<CPontos>();
        definicoes[id]->id = id;
    }
    CCalculoCefalometrico* calculo = controle->calculoCefalometrico();
    calculo->temCortes = [] { return true; };
    calculo->buscarPonto = [&](int id) -> CPontos* {
        auto it = definicoes.find(id);
        return it == definicoes.end() ? nullptr : it->second.get();
    };
    controle->reiniciarPanoramica();
    ASSERT_TRUE(QFile::exists(arquivo));
    std::unique_ptr<CTemplate> t(controle->dadosProjeto->getTemplates()->lerTemplate("pan.tpt"));
    ASSERT_TRUE(t);
    QList<int> ids;
    for (const CItemTemplate* i : *t->itens)
        ids << i->ponto;
    EXPECT_EQ(ids, (QList<int>{1, 68, 35, 24, 25, 39, 70, 2}));
    ASSERT_EQ(controle->pontosMarcados->pontosCurva.size(), 2);
    EXPECT_EQ(controle->pontosMarcados->pontosCurva[0]->id, 35);
    EXPECT_EQ(controle->pontosMarcados->pontosCurva[1]->id, 2);
}

TEST_F(ControleProjetoTeste, SnapshotAppliedAgainKeepsTheViewState)
{
    controle->disposicao = 3;
    controle->fatiado = true;
    CPosicao posicao;
    controle->salvarEstadoVisualizacao(&posicao);
    EXPECT_EQ(posicao.disposicao, 3);
    EXPECT_TRUE(posicao.corte);
    controle->disposicao = 0;
    controle->fatiado = false;
    controle->aplicarFase(&posicao);
    EXPECT_EQ(controle->disposicao, 3);
    EXPECT_TRUE(controle->fatiado);
    CPosicao denovo;
    controle->salvarEstadoVisualizacao(&denovo);
    EXPECT_EQ(denovo.gravar().mid(52), posicao.gravar().mid(52));
}

TEST_F(ControleProjetoTeste, SaveWritesTheProjectSetAndReopensLandmarks)
{
    controle->pastaProjeto = caminho("estudo_imagens");
    marcar(10, 1, 2, 3);
    fase(1);
    controle->modificado = true;
    ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
    EXPECT_FALSE(controle->modificado);
    for (const char* nome : {"paciente.cef", "paciente.plan", "posicao.dat", "filtros.dat", "reload.dat", "projeto.json"})
        EXPECT_TRUE(QFile::exists(controle->pastaProjeto + "/" + nome)) << nome;
    EXPECT_FALSE(QFile::exists(controle->pastaProjeto + "/desenhos.dat"));

    const QString pastaProjeto = controle->pastaProjeto;
    novoControle();
    controle->pastaProjeto = pastaProjeto;
    controle->carregarProjeto();
    ASSERT_EQ(controle->pontosMarcados->desenhos.size(), 1);
    EXPECT_EQ(controle->pontosMarcados->desenhos[0]->id, 10);
    EXPECT_EQ(controle->pontosMarcados->desenhos[0]->z1, 3.0);
}

TEST_F(ControleProjetoTeste, FailedSaveKeepsTheStudyModifiedAndSaysWhy)
{
    QFile arquivo(caminho("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    controle->pastaProjeto = caminho("arquivo/estudo_imagens");
    controle->modificado = true;
    EXPECT_FALSE(controle->salvarProjeto());
    EXPECT_TRUE(controle->modificado);
    EXPECT_TRUE(controle->erroGravacao.contains("paciente.cef")) << controle->erroGravacao.toStdString();
    bool avisado = false;
    for (const auto& p : perguntador.perguntas)
        avisado = avisado || p.texto.contains("paciente.cef");
    EXPECT_TRUE(avisado);
}

} // namespace
