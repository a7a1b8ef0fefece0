// The exam controller's phases, panoramic template, snapshot and project saving.
#include "ExameTeste.h"

#include "CBuildPST.h"
#include "CGravadorRegistro.h"
#include "CParametros.h"
#include "CCalculoCefalometrico.h"
#include "CPontos.h"
#include "CDesenho.h"
#include "CFases.h"
#include "CListaDesenhos.h"
#include "CPosicao.h"
#include "CTemplate.h"
#include "CTemplatePST.h"
#include "CAtor.h"
#include "CListaAtores.h"
#include "CPlanejamento.h"
#include "GravacaoEstudo.h"
#include "SalvarEstudo.h"

#include <vtkActor.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// Drives an exam controller through its phases, panoramic template, view snapshots, curve
// templates and project saving, then checks what is left in memory and on disk. The tests work on
// state reached through controle: phases in dadosProjeto, landmarks in pontosMarcados, curves in
// listaAtores. The two helpers append a phase or mark a landmark there, so each test sets up just
// what it needs. Saving tests choose pastaProjeto first, save, and then compare the folder's files
// or load them into a new controller. The failure tests also check that modificado stays set, so
// unsaved work is still known as such.
class ControleProjetoTeste : public ExameTeste
{
protected:
    // The new phase goes straight into the project's list, and the returned pointer lets the
    // caller set pai or other fields afterwards. Nothing checks whether the number is already
    // taken.
    CFases* fase(int numero)
    {
        auto* f = new CFases;
        f->numero = numero;
        controle->dadosProjeto->getFases()->append(f);
        return f;
    }
    // Landmarks are drawings of type 6 found by their id. The position goes in as the drawing's
    // first point, so z comes back as z1 after a reload.
    void marcar(int id, double x, double y, double z)
    {
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = id;
        d->setPontoInicial(x, y, z);
        controle->pontosMarcados->adicionar(d);
    }
};

// The next number is the highest plus one, unless that falls in 8900 to 9100, when it jumps to
// 9101. So 8898 gives 8899, while 8899 would give 8900 and therefore gives 9101.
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

    // Clearing leaves phase 8898 as the highest number and makes the count of three below exact.
    // The positions are not cleared, so their old count is taken first.
    controle->dadosProjeto->getFases()->clear();
    CFases* pai = fase(8898);
    controle->faseAtual = pai;
    const int posicoes = controle->dadosProjeto->getPosicoes()->size();
    controle->novaFase("Primeira");
    // A new position also creates a phase. Coming right after 8899, it is the one that has to jump
    // over the reserved range.
    controle->novaPosicao();
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    ASSERT_EQ(fases->size(), 3);
    EXPECT_EQ(fases->at(1)->numero, 8899);
    EXPECT_EQ(fases->at(1)->ordem, 8899);
    EXPECT_EQ(fases->at(1)->pai, pai);
    EXPECT_EQ(fases->at(1)->getDescricao(), "Primeira");
    EXPECT_EQ(fases->at(2)->numero, 9101);
    // Named in the interface's language.
    EXPECT_EQ(fases->at(2)->getDescricao(), textoIdioma("Nova posicao", "New position"));
    ASSERT_EQ(controle->dadosProjeto->getPosicoes()->size(), posicoes + 2);
    // The phase must point at the position object stored in the project, not at a copy with equal
    // contents.
    EXPECT_EQ(fases->at(2)->posicao, controle->dadosProjeto->getPosicoes()->last());
    EXPECT_TRUE(QString::fromLatin1(fases->at(2)->posicao->filtro3d.constData()).startsWith("fltPac"));
}

TEST_F(ControleProjetoTeste, PanoramicTemplateIsCreatedAndUnmarkedLandmarksSkipped)
{
    const QString arquivo = CParametros::getInstancia()->caminhoDados("templates/pan.tpt");
    // A template left by an earlier run would satisfy the existence check below, so it is removed
    // to prove that the call creates it.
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
    // The lambda hands out pointers that the map still owns, and null for an id outside it. The
    // map has to outlive the calls that look landmarks up.
    calculo->buscarPonto = [&](int id) -> CPontos* {
        auto it = definicoes.find(id);
        return it == definicoes.end() ? nullptr : it->second.get();
    };
    controle->reiniciarPanoramica();
    ASSERT_TRUE(QFile::exists(arquivo));
    // The caller owns the template that was read, hence the unique_ptr.
    std::unique_ptr<CTemplate> t(controle->dadosProjeto->getTemplates()->lerTemplate("pan.tpt"));
    ASSERT_TRUE(t);
    QList<int> ids;
    for (const CItemTemplate* i : *t->itens)
        ids << i->ponto;
    EXPECT_EQ(ids, (QList<int>{1, 68, 35, 24, 25, 39, 70, 2}));
    // The template lists eight landmarks, but the curve takes only marked ones: 35 (10 + 20 = 30)
    // and 2 (30 + 40 = 70). Landmark 24 has x + y = 0 and drops out although its z is 7, and the
    // other five were not marked.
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
    // Both fields get values different from the snapshot's, so finding 3 and true again shows that
    // aplicarFase restored them.
    controle->disposicao = 0;
    controle->fatiado = false;
    controle->aplicarFase(&posicao);
    EXPECT_EQ(controle->disposicao, 3);
    EXPECT_TRUE(controle->fatiado);
    CPosicao denovo;
    controle->salvarEstadoVisualizacao(&denovo);
    // The comparison starts at byte 52, so differences in the first 52 bytes of the two records do
    // not count.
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
    // This study's only drawing is a landmark, and that alone does not produce desenhos.dat,
    // although the writers' table names it. The landmark is still saved, as the reload below
    // shows.
    EXPECT_FALSE(QFile::exists(controle->pastaProjeto + "/desenhos.dat"));

    // The path is copied out because the next call replaces the controller that holds it.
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
    // Opening for writing and closing again leaves an empty plain file. No folder can be made
    // beneath a plain file, so the save to arquivo/estudo_imagens has to fail.
    QFile arquivo(caminho("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    controle->pastaProjeto = caminho("arquivo/estudo_imagens");
    controle->modificado = true;
    EXPECT_FALSE(controle->salvarProjeto());
    EXPECT_TRUE(controle->modificado);
    EXPECT_TRUE(controle->erroGravacao.contains("estudo_imagens")) << controle->erroGravacao.toStdString();
    // Any of the recorded messages may carry the folder's name; the test does not depend on how
    // many there are or on their order.
    bool avisado = false;
    for (const auto& p : perguntador.perguntas)
        avisado = avisado || p.texto.contains("estudo_imagens");
    EXPECT_TRUE(avisado);
}

TEST_F(ControleProjetoTeste, ModelAndPictureStudiesKeepTheOldViewState)
{
    for (int modo : {1, 2}) {
        controle->pastaProjeto = caminho(QString("estudo%1_imagens").arg(modo));
        // A study of its own each round: what the last round's folder held on disk is not
        // this folder's.
        controle->impressaoEstudo.clear();
        // QFile does not create missing folders, so the folder must exist before the old
        // reload.dat can be written into it.
        QDir().mkpath(controle->pastaProjeto);
        QFile antigo(controle->pastaProjeto + "/reload.dat");
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        // Closed before the save, so that no open handle gets in its way and the same object can
        // be reopened for reading afterwards.
        antigo.close();
        controle->modoAbertura = modo;
        ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
        ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
        EXPECT_EQ(antigo.readAll(), QByteArray("antigo")) << modo;
        EXPECT_TRUE(QFile::exists(controle->pastaProjeto + "/paciente.plan")) << modo;
    }
}

TEST_F(ControleProjetoTeste, OneFailingFileLeavesTheOldStudyWholeAndTheModifiedFlag)
{
    controle->pastaProjeto = caminho("estudo_imagens");
    marcar(10, 1, 2, 3);
    ASSERT_TRUE(controle->salvarProjeto());
    QFile cef(controle->pastaProjeto + "/paciente.cef");
    ASSERT_TRUE(cef.open(QIODevice::ReadOnly));
    // These bytes are the reference: after the failed save the landmark file must match them
    // exactly.
    const QByteArray antes = cef.readAll();
    cef.close();
    // A folder where the plan file should go: the plan cannot be switched in, so nothing is.
    ASSERT_TRUE(QFile::remove(controle->pastaProjeto + "/paciente.plan"));
    ASSERT_TRUE(QDir().mkpath(controle->pastaProjeto + "/paciente.plan"));
    // The test has just altered the folder itself, so the remembered print is taken again. The
    // save should then stop at the blocked plan and not at a folder that differs from what it
    // remembers.
    controle->impressaoEstudo = GravacaoEstudo::impressao(controle->pastaProjeto);
    // A second landmark gives the save something new to write, so an unchanged paciente.cef means
    // the new version was not switched in.
    marcar(11, 4, 5, 6);
    controle->modificado = true;
    EXPECT_FALSE(controle->salvarProjeto());
    EXPECT_TRUE(controle->modificado);
    EXPECT_TRUE(controle->erroGravacao.contains("paciente.plan")) << controle->erroGravacao.toStdString();
    // The message must name the file that failed and not the ones that were merely held back with
    // it.
    EXPECT_FALSE(controle->erroGravacao.contains("paciente.cef"));
    ASSERT_TRUE(cef.open(QIODevice::ReadOnly));
    EXPECT_EQ(cef.readAll(), antes);
    EXPECT_FALSE(QFileInfo::exists(controle->pastaProjeto + "/.gravando"));
}

// The table of the study's writers is the list of the unit's files, in the order they are
// written; a writer that writes a file its row does not name fails the save (the file is not
// silently left out of it), and the study on disk stays as it was.
TEST_F(ControleProjetoTeste, AFileWrittenWithoutItsRowInTheTableFailsTheSave)
{
    QStringList daTabela;
    for (const EscritorEstudo& escritor : escritoresEstudo())
        daTabela << escritor.arquivos;
    // The written order is checked here, before the list is sorted for the comparison that
    // follows.
    EXPECT_EQ(daTabela, QStringList({"paciente.cef", "paciente.plan", "desenhos.dat", "desenhos_pan.dat", "posicao.dat",
                                     "filtros.dat", "reload.dat", "projeto.json"}));
    // Here only membership matters, so both lists are sorted: a file known to one side and missing
    // from the other breaks the equality.
    QStringList conhecidos = GravacaoEstudo::arquivosEstudo();
    std::sort(conhecidos.begin(), conhecidos.end());
    std::sort(daTabela.begin(), daTabela.end());
    EXPECT_EQ(daTabela, conhecidos);

    // A file that cannot be opened reads as empty. The maps below are keyed by the names found in
    // the folder, so a missing file still differs from an empty one.
    const auto bytes = [](const QString& c) {
        QFile f(c);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A name no save knows, and a file of the study whose row does not run for a study
    // opened as a model (the view state).
    for (const char* extra : {"novo.dat", "reload.dat"}) {
        SCOPED_TRACE(extra);
        controle->pastaProjeto = caminho(QString("estudo_%1_imagens").arg(extra));
        controle->impressaoEstudo.clear();
        // Mode 0 writes the view state too, so reload.dat is on disk before the second save and
        // overwriting it would show.
        controle->modoAbertura = 0;
        marcar(10, 1, 2, 3);
        ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
        std::map<QString, QByteArray> antes;
        for (const QString& nome : QDir(controle->pastaProjeto).entryList(QDir::Files | QDir::Hidden))
            antes[nome] = bytes(controle->pastaProjeto + "/" + nome);
        controle->impressaoEstudo = GravacaoEstudo::impressao(controle->pastaProjeto);

        // The plan's writer, as it would be with a second file added to it but not to its row.
        static QString segundo;
        // Being static, the string can be used by the lambda without a capture. It is assigned
        // separately because a static's initialiser would run in the first round only.
        segundo = extra;
        // Only this copy is altered. The replacement writer can therefore still find the real plan
        // writer in the original table.
        std::vector<EscritorEstudo> escritores = escritoresEstudo();
        for (EscritorEstudo& escritor : escritores)
            if (escritor.arquivos == QStringList{"paciente.plan"})
                escritor.escrever = [](SalvamentoEstudo& s) {
                    // Stays false if no row holds exactly the plan file, so the replacement cannot
                    // report success without having written the plan.
                    bool ok = false;
                    for (const EscritorEstudo& proprio : escritoresEstudo())
                        if (proprio.arquivos == QStringList{"paciente.plan"})
                            ok = proprio.escrever(s);
                    // The replacement returns true when both writes succeed, so the save cannot
                    // fail on the writer's own result; it has to notice the file the row does not
                    // name.
                    return ok && CGravadorRegistro::gravarArquivo(s.caminho(segundo), "a second file");
                };
        controle->modoAbertura = 1;
        marcar(11, 4, 5, 6);
        controle->modificado = true;
        // Messages from earlier saves are dropped so that exactly one can be expected from this
        // one.
        perguntador.perguntas.clear();
        EXPECT_FALSE(SalvamentoEstudo(*controle, escritores).executar());
        EXPECT_TRUE(controle->modificado);
        EXPECT_TRUE(controle->erroGravacao.contains(extra)) << controle->erroGravacao.toStdString();
        ASSERT_EQ(perguntador.perguntas.size(), 1);
        EXPECT_TRUE(perguntador.perguntas.first().texto.contains(extra));
        std::map<QString, QByteArray> depois;
        for (const QString& nome : QDir(controle->pastaProjeto).entryList(QDir::Files | QDir::Hidden))
            depois[nome] = bytes(controle->pastaProjeto + "/" + nome);
        // Names and contents are compared together, so a file added, removed or changed by the
        // failed save would show.
        EXPECT_TRUE(depois == antes);
        EXPECT_FALSE(QFileInfo::exists(controle->pastaProjeto + "/.gravando"));
    }
}

TEST_F(ControleProjetoTeste, CapturePhasesGoUnderTheCapturePhases)
{
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    fases->clear();
    CFases* grupo = fase(8999);
    CFases* captura = fase(50);
    captura->pai = grupo;
    CFases* outra = fase(3);

    controle->faseAtual = outra;
    controle->novaFaseCaptura("sem pai");
    EXPECT_EQ(fases->size(), 3);   // no phase 8998: nothing

    // captura hangs under 8999, so it becomes the parent itself. A current phase outside that
    // group, like outra, falls back to phase 8998, and without one nothing is created.
    controle->faseAtual = captura;
    controle->novaFaseCaptura("sob a atual");
    ASSERT_EQ(fases->size(), 4);
    EXPECT_EQ(fases->last()->pai, captura);

    CFases* capturas = fase(8998);
    controle->faseAtual = outra;
    controle->novaFaseCaptura("sob 8998");
    ASSERT_EQ(fases->size(), 6);
    EXPECT_EQ(fases->last()->pai, capturas);
    // The first capture phase took 9101, since 8999 + 1 is reserved, so this one follows as 9102.
    EXPECT_EQ(fases->last()->numero, 9102);
}

TEST_F(ControleProjetoTeste, ShowingAPhaseCoversItsDescendantsElements)
{
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    fases->clear();
    CFases* pai = fase(1);
    fase(2)->pai = pai;
    // Phase 3 is a grandchild of phase 1, which makes the test cover more than direct children.
    fase(3)->pai = buscarFase(*fases, 2);
    fase(4);
    controle->criarListaAtores(nullptr);
    QList<CAtor*> elementos;
    for (int numero : {2, 3, 4, 77}) {
        auto* e = new CAtor;
        e->fase = numero;
        e->ator = vtkSmartPointer<vtkActor>::New();
        controle->listaAtores->append(e);
        elementos << e;
    }
    controle->mostrarFase(1, false, false);
    EXPECT_EQ(elementos[0]->status, 1);
    EXPECT_EQ(elementos[1]->status, 1);
    EXPECT_FALSE(elementos[1]->ator->GetVisibility());
    EXPECT_EQ(elementos[2]->status, 0);   // another branch
    EXPECT_EQ(elementos[3]->status, 0);   // phase not in the plan keeps its state
    // Showing works downwards only: phase 3 comes back with its parent 2, while phase 1 above them
    // stays hidden.
    controle->mostrarFase(2, true, false);
    EXPECT_EQ(elementos[1]->status, 0);
    EXPECT_FALSE(pai->mostrar);
    qDeleteAll(elementos);
    // The list still holds pointers to the elements just deleted, so it is emptied before the
    // controller can use it again.
    controle->listaAtores->clear();
}

TEST_F(ControleProjetoTeste, SyncingPhasesTakesDefinitionsAndKeepsTheStudysOwn)
{
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    fases->clear();
    CFases* minha = fase(5);
    minha->setDescricao("antiga");
    minha->mostrar = false;
    minha->ordem = 42;
    controle->novoPlanejamento = [] {
        auto* p = new CPlanejamento(false);
        auto* f5 = new CFases;
        f5->numero = 5;
        f5->setDescricao("Maxila");
        f5->cor = 0x123456;
        auto* f6 = new CFases;
        f6->numero = 6;
        f6->pai = f5;
        p->fases << f5 << f6;
        return p;
    };
    controle->sincronizarFases();
    // Phase 5 is matched by number and updated in place, and 6 is added, which makes two.
    // Description and colour come from the plan; mostrar and ordem stay as the study had them.
    ASSERT_EQ(fases->size(), 2);
    EXPECT_EQ(minha->getDescricao(), "Maxila");
    EXPECT_EQ(minha->cor, 0x123456);
    EXPECT_FALSE(minha->mostrar);
    EXPECT_EQ(minha->ordem, 42);
    EXPECT_EQ(fases->at(1)->numero, 6);
    // In the plan the parent is the plan's own phase 5. It must be replaced by the study's phase
    // with that number, or the study would point into another plan.
    EXPECT_EQ(fases->at(1)->pai, minha);
}

TEST_F(ControleProjetoTeste, TemplateFromACurveIsRelativeToItsLandmarks)
{
    marcar(10, 1, 2, 3);
    controle->criarListaAtores(nullptr);
    CAtor curva;
    curva.curva = new CTemplate;
    curva.curva->fechado = true;
    curva.curva->adicionarItem(0, 6, 8, 10);
    curva.curva->adicionarItem(0, 20, 30, 40);
    curva.curva->adicionarItem(0, 7, 7, 7);
    controle->listaAtores->append(&curva);
    // A negative index is the first element; id 0 keeps absolute coordinates; an id that
    // is not marked counts as the origin.
    ASSERT_TRUE(controle->salvarTemplate(-1, "teste.tpt", {10, 0, 555}));
    controle->listaAtores->clear();

    // Reading adds the marked landmark back to its offset: the curve comes back as drawn
    // (an absolute first point would come back moved by the landmark).
    std::unique_ptr<CTemplate> lido(controle->dadosProjeto->getTemplates()->lerTemplate("teste.tpt"));
    ASSERT_EQ(lido->itens->size(), 3);
    EXPECT_TRUE(lido->fechado);
    // Each row holds landmark id, x, y and z. For landmark 10 at (1, 2, 3) the point (6, 8, 10)
    // has the offset (5, 6, 7), and adding the landmark back gives the drawn point again.
    const double esperado[3][4] = {{10, 6, 8, 10}, {0, 20, 30, 40}, {555, 7, 7, 7}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lido->itens->at(i)->ponto, esperado[i][0]);
        EXPECT_DOUBLE_EQ(lido->itens->at(i)->x, esperado[i][1]);
        EXPECT_DOUBLE_EQ(lido->itens->at(i)->y, esperado[i][2]);
        EXPECT_DOUBLE_EQ(lido->itens->at(i)->z, esperado[i][3]);
    }
    delete curva.curva;
}

TEST_F(ControleProjetoTeste, OcclusogramMovesCurvesOfThePhaseAndItsDescendants)
{
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    fases->clear();
    CFases* raiz = fase(1);
    fase(2)->pai = raiz;
    fase(3);
    // A plan whose parents loop must not hang the repositioning.
    CFases* a = fase(8);
    CFases* b = fase(9);
    a->pai = b;
    b->pai = a;
    controle->criarListaAtores(nullptr);
    QList<CAtor*> elementos;
    for (int numero : {1, 2, 3, 8, 9}) {
        auto* e = new CAtor;
        e->fase = numero;
        e->curva = new CTemplate;
        controle->listaAtores->append(e);
        elementos << e;
    }
    controle->atualizarOclusograma(1, 2.5, -1, 10);
    EXPECT_DOUBLE_EQ(elementos[0]->deslocamentoX, 2.5);
    EXPECT_DOUBLE_EQ(elementos[1]->deslocamentoY, -1);
    EXPECT_DOUBLE_EQ(elementos[1]->giro, 10);
    EXPECT_DOUBLE_EQ(elementos[2]->deslocamentoX, 0);
    // Phases 8 and 9 are each other's parent, so starting from 8 reaches both, and the walk must
    // still end.
    controle->atualizarOclusograma(8, 1, 1, 1);
    EXPECT_DOUBLE_EQ(elementos[3]->giro, 1);
    EXPECT_DOUBLE_EQ(elementos[4]->giro, 1);
    // The curves are freed here, while the elements that hold their pointers still exist.
    for (CAtor* e : elementos)
        delete e->curva;
    qDeleteAll(elementos);
    controle->listaAtores->clear();
}

} // namespace
