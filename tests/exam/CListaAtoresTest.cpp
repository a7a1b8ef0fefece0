// The element list: adding with notification of the main window, the "mm" rule, selection,
// visibility, lock, deletion, lookup by name, picture moves and the per-element accessors.
#include "CAtor.h"
#include "CControleExame.h"
#include "AdaptadorControleVistas.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CReposicao.h"
#include "support/FakeJanelaPrincipal.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkImageActor.h>
#include <vtkImageProperty.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTubeFilter.h>
#include <vtkVolume.h>

#include <memory>

namespace {

// Each test gets a fresh exam controller, made the open exam through ExameAberto, and a list that
// reports additions to a fake main window. The list stores raw pointers to both, so the order of
// setup, teardown and member declaration matters.
class CListaAtoresTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controle = std::make_unique<CControleExame>();
        // The controller must be the open exam before the list is built: the list's constructor
        // receives just the listener and takes its context from the open exam.
        ExameAberto::definir(controle.get());
        lista = std::make_unique<CListaAtores>(&ouvinte);
    }
    void TearDown() override
    {
        // Reverse of SetUp: the list goes while the controller it points to still exists, and the
        // open exam is cleared before the controller is freed, so no dangling pointer stays
        // registered.
        lista.reset();
        ExameAberto::definir(nullptr);
        controle.reset();
    }

    // Returns a raw pointer whose lifetime the fixture guarantees: the reference kept in atores
    // outlasts the local smart pointer, so a test can still read the actor after its element
    // leaves the list.
    vtkActor* novoAtor()
    {
        auto a = vtkSmartPointer<vtkActor>::New();
        atores.append(a);
        return a;
    }

    // Declared before the list, so it is destroyed after it; the list holds its address.
    FakeJanelaPrincipal ouvinte;
    std::unique_ptr<CControleExame> controle;
    std::unique_ptr<CListaAtores> lista;
    QList<vtkSmartPointer<vtkActor>> atores;
};

} // namespace

TEST_F(CListaAtoresTeste, ListaNovaPegaOControleAtual)
{
    // The cast turns the adapter into the interface type the list stores, so both sides compare as
    // the same kind of pointer.
    EXPECT_EQ(lista->controle, static_cast<IContextoElementos*>(controle->adaptadorVistas()));
    EXPECT_TRUE(lista->isEmpty());
    EXPECT_EQ(lista->ultimo, nullptr);
    EXPECT_TRUE(lista->selecao->isEmpty());
    // -1 means nothing is chosen, because 0 is the index of the first element.
    EXPECT_EQ(lista->elementoEscolhido, -1);
    EXPECT_EQ(lista->pontoEscolhido, -1);
    EXPECT_EQ(lista->pontoInserir, -1);
    EXPECT_EQ(lista->reposicao->valores(), QVector<double>(12, 0.0));
}

TEST_F(CListaAtoresTeste, AdicionarAvisaOuvinteEFazUltimo)
{
    // The three integers are side, phase and type, in that order. A swap would still compile, so
    // phase 3 and type 4 are given different values to expose one.
    CAtor* a = lista->adicionarAtor(novoAtor(), "Canal", 0, 3, 4, false);
    ASSERT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->ultimo, a);
    EXPECT_EQ(*a->nome, QStringLiteral("Canal"));
    EXPECT_EQ(a->fase, 3);
    EXPECT_EQ(a->tipo, 4);
    EXPECT_FALSE(a->respeitaAngular);
    vtkNew<vtkImageActor> figura;
    CAtor* b = lista->adicionarImagemSemFase(figura, "foto.png", 3);
    EXPECT_EQ(b->fase, 0);
    EXPECT_EQ(b->imagem.Get(), figura.Get());
    // The listener receives the same pointers the list returned, once per addition and in order of
    // addition, for actors and pictures alike.
    EXPECT_EQ(ouvinte.atoresAdicionados, (QList<CAtor*>{a, b}));
    EXPECT_EQ(lista->ultimo, b);
}

TEST_F(CListaAtoresTeste, SemExameAtualNinguemEhAvisado)
{
    // The list was built while an exam was open, yet the notice is skipped. The open exam is
    // therefore looked up at the time of adding, not remembered from construction; the element is
    // still stored and becomes the last one.
    ExameAberto::definir(nullptr);
    CAtor* a = lista->adicionarAtor(novoAtor(), "x", 1, 0, 0, true);
    EXPECT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->ultimo, a);
    EXPECT_TRUE(ouvinte.atoresAdicionados.isEmpty());

    // Nor without a listener.
    ExameAberto::definir(controle.get());
    CListaAtores semOuvinte;
    semOuvinte.adicionar(new CAtor);
    EXPECT_EQ(semOuvinte.size(), 1);
    EXPECT_TRUE(ouvinte.atoresAdicionados.isEmpty());
    // The list does not free its elements, so the test does. The list's destructor runs after this
    // with the stale pointer still inside and must not follow it.
    delete semOuvinte.first();
}

TEST_F(CListaAtoresTeste, RegraDoMm)
{
    // The measure flag depends on an exact, case-sensitive match of the whole name; a trailing
    // space is enough to lose it.
    EXPECT_TRUE(lista->adicionarAtor(novoAtor(), "mm", 1, 0, 0, true)->mostraMedida);
    EXPECT_FALSE(lista->adicionarAtor(novoAtor(), "MM", 1, 0, 0, true)->mostraMedida);
    EXPECT_FALSE(lista->adicionarAtor(novoAtor(), "mm ", 1, 0, 0, true)->mostraMedida);
}

TEST_F(CListaAtoresTeste, TemplateCopiaDoModelo)
{
    CAtor modelo;
    *modelo.nome = "mm";
    modelo.tipo = 3;
    modelo.respeitaAngular = false;
    modelo.regiao = "Maxila";
    modelo.selCurva = {1.0, 2.5};
    modelo.cor = 0x00FF00;
    modelo.espessura = 2.5;
    modelo.comprimento = 10.0;
    // Side 203 and phase 7 come from the arguments, while the remaining fields checked below come
    // from the template.
    CAtor* e = lista->adicionarAtorTemplate(novoAtor(), &modelo, 203, 7);
    EXPECT_EQ(*e->nome, QStringLiteral("mm"));
    // Compares addresses, not text: the element has its own string, so later changes to the
    // template's name do not reach it.
    EXPECT_NE(e->nome, modelo.nome);   // a copy
    // The test never set this flag on the template; it follows from the copied name "mm", as in a
    // plain addition.
    EXPECT_TRUE(e->mostraMedida);
    EXPECT_EQ(e->lado, 203);
    EXPECT_EQ(e->fase, 7);
    EXPECT_EQ(e->tipo, 3);
    EXPECT_FALSE(e->respeitaAngular);
    EXPECT_EQ(e->regiao, QStringLiteral("Maxila"));
    EXPECT_EQ(e->selCurva, modelo.selCurva);
    EXPECT_EQ(e->cor, 0x00FF00);
    EXPECT_EQ(e->espessura, 2.5);
    EXPECT_EQ(e->comprimento, 10.0);
    EXPECT_EQ(ouvinte.atoresAdicionados.size(), 1);
}

TEST_F(CListaAtoresTeste, SelecaoSemRepetidos)
{
    lista->selecionar(2);
    lista->selecionar(0);
    lista->selecionar(2);
    // The order of selection is kept and the repeat dropped: 2, 0, 2 gives {2, 0}, not a sorted
    // list.
    EXPECT_EQ(*lista->selecao, (QList<int>{2, 0}));
    EXPECT_TRUE(lista->estaSelecionado(0));
    EXPECT_FALSE(lista->estaSelecionado(1));
    lista->limparSelecao();
    EXPECT_TRUE(lista->selecao->isEmpty());
}

TEST_F(CListaAtoresTeste, VisibilidadeDeTodasAsProps)
{
    vtkActor* a = novoAtor();
    vtkActor* a2 = novoAtor();
    CAtor* e = lista->adicionarAtor(a, "curva", 1, 0, 0, true);
    e->ator2 = a2;
    // The return value is the new status, where 1 is hidden and 0 is shown, so it reads opposite
    // to VTK's visibility flag. Both actors of the element must switch together.
    EXPECT_EQ(lista->alternarVisibilidade(0), 1);
    EXPECT_FALSE(a->GetVisibility());
    EXPECT_FALSE(a2->GetVisibility());
    EXPECT_FALSE(lista->estaVisivel(0));
    EXPECT_EQ(lista->alternarVisibilidade(0), 0);
    EXPECT_TRUE(a->GetVisibility());
    EXPECT_TRUE(a2->GetVisibility());

    // Without props the status alone tells.
    lista->adicionar(new CAtor);
    EXPECT_TRUE(lista->estaVisivel(1));
    lista->esconder(1);
    EXPECT_FALSE(lista->estaVisivel(1));
    delete lista->at(1);
}

TEST_F(CListaAtoresTeste, CurvasComTuboELadoOcultamEMostram)
{
    CAtor* tubo = lista->adicionarAtor(novoAtor(), "tubo", 0, 0, 4, true);
    tubo->tubo = vtkSmartPointer<vtkTubeFilter>::New();
    CAtor* malha = lista->adicionarAtor(novoAtor(), "malha", 3, 0, 1, true);
    CAtor* outra = lista->adicionarAtor(novoAtor(), "outra", 3, 0, 1, true);

    lista->ocultarCurvas();
    EXPECT_EQ(tubo->status, 1);
    EXPECT_EQ(malha->status, 0);
    lista->mostrarTodos();
    EXPECT_EQ(tubo->status, 0);

    // One mesh of side 3 is hidden beforehand to prove that hiding by side sets the status. A
    // toggle would bring this one back to 0.
    lista->esconder(2);
    lista->ocultarElementosDoLado(3);
    EXPECT_EQ(malha->status, 1);
    EXPECT_EQ(outra->status, 1);   // already hidden: stays hidden
    EXPECT_EQ(tubo->status, 0);
}

TEST_F(CListaAtoresTeste, BloqueioAlterna)
{
    lista->adicionarAtor(novoAtor(), "a", 0, 0, 0, true);
    // Returns the state after the change, so the first call on an unlocked element gives true.
    EXPECT_TRUE(lista->alternarBloqueio(0));
    EXPECT_TRUE(lista->at(0)->bloqueado);
    EXPECT_FALSE(lista->alternarBloqueio(0));
}

TEST_F(CListaAtoresTeste, ExcluirElemento)
{
    vtkNew<vtkVolume> volume;
    CAtor* vol = lista->adicionarVolume(volume, new QString("Volume"));
    CAtor* a = lista->adicionarAtor(novoAtor(), "a", 1, 0, 0, true);
    CAtor* b = lista->adicionarAtor(novoAtor(), "b", 2, 0, 0, true);
    EXPECT_EQ(*vol->nome, QStringLiteral("Volume"));
    lista->selecionar(2);

    // A refused deletion must have no side effects: the size, the volume's side and the selection
    // all stay as they were.
    lista->excluirElemento(0);   // a volume is never removed
    EXPECT_EQ(lista->size(), 3);
    EXPECT_EQ(vol->lado, 0);
    EXPECT_EQ(*lista->selecao, QList<int>{2});

    // Removing index 1 moves b from 2 to 1, so the selected index 2 would now point past the end.
    // The selection is emptied for that reason.
    lista->excluirElemento(1);
    ASSERT_EQ(lista->size(), 2);
    EXPECT_EQ(lista->indexOf(b), 1);   // the following element moves down
    // Code that still holds the pointer can tell from this side value that the element has left
    // the list.
    EXPECT_EQ(a->lado, CAtor::LADO_EXCLUIDO);
    EXPECT_EQ(a->status, 1);
    EXPECT_FALSE(a->ator->GetVisibility());
    EXPECT_TRUE(lista->selecao->isEmpty());
    delete a;   // removed from the list, still owned by whoever made it
}

TEST_F(CListaAtoresTeste, ProcurarElementoPeloInicioDoNome)
{
    lista->adicionarAtor(novoAtor(), "Mandibula esquerda", 0, 0, 0, true);
    lista->adicionarAtor(novoAtor(), "Caminho Canal 1", 0, 0, 0, true);
    lista->adicionarAtor(novoAtor(), "Canal 2", 0, 0, 0, true);
    EXPECT_EQ(lista->procurarElemento("Canal"), 1);    // "Caminho " + text comes first
    // "Caminho Canal 1" does not begin with "Caminho Canal 2", so the prefixed form fails here and
    // the element's own name matches.
    EXPECT_EQ(lista->procurarElemento("Canal 2"), 2);
    EXPECT_EQ(lista->procurarElemento("Mandibula"), 0);
    EXPECT_EQ(lista->procurarElemento("esquerda"), -1);  // only inside the name
    EXPECT_EQ(lista->procurarElemento("canal"), -1);     // case-sensitive
    EXPECT_EQ(lista->procurarElemento(""), 0);
}

TEST_F(CListaAtoresTeste, DeslocarImagemPeloEixoDaVista)
{
    // Each row is a picture's side and the expected step: side 2 moves along x, side 1 along y,
    // side 3 along z. Sides 103 and 0 have no axis here and stay put.
    const struct { int lado; double x, y, z; } casos[] = {
        {2, 1, 0, 0}, {1, 0, 1, 0}, {3, 0, 0, 1}, {103, 0, 0, 0}, {0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        // A new picture for each case starts at the origin, so its position afterwards equals the
        // step itself.
        auto figura = vtkSmartPointer<vtkImageActor>::New();
        lista->adicionarImagem(figura, "f", c.lado, 0);
        lista->deslocarImagem(lista->size() - 1);
        EXPECT_EQ(figura->GetPosition()[0], c.x) << c.lado;
        EXPECT_EQ(figura->GetPosition()[1], c.y) << c.lado;
        EXPECT_EQ(figura->GetPosition()[2], c.z) << c.lado;
    }
}

TEST_F(CListaAtoresTeste, CorDeCurvaEDeElemento)
{
    vtkActor* a = novoAtor();
    CAtor* e = lista->adicionarAtor(a, "curva", 1, 0, 0, true);
    lista->setCorAtor(0, 0x336699);   // no curve: nothing
    EXPECT_DOUBLE_EQ(a->GetProperty()->GetColor()[0], 1.0);
    // The pointer does not lead to a real CTemplate, so setCorAtor must test it without reading
    // through it.
    e->curva = reinterpret_cast<CTemplate*>(e);   // any curve record: only its presence counts
    // The top byte is alpha and is ignored: 0xFF336699 gives red 0x33 and blue 0x99. The cast is
    // needed because the value exceeds the positive range of int.
    lista->setCorAtor(0, static_cast<int>(0xFF336699u));
    EXPECT_DOUBLE_EQ(a->GetProperty()->GetColor()[0], 0x33 / 255.0);
    EXPECT_DOUBLE_EQ(a->GetProperty()->GetColor()[2], 0x99 / 255.0);
    // Cleared at once so that no later call takes the element itself for a curve record.
    e->curva = nullptr;

    a->GetProperty()->SetColor(0.5, 1.0, 0.2);
    // Fractions are multiplied by 255 and truncated: 0.5 gives 127.5, hence 127, and 0.2 gives 51.
    EXPECT_EQ(lista->getCorElemento(0), QColor(127, 255, 51, 255));
    a->GetProperty()->SetColor(200, 1.0, 30);   // not fractions: taken as they are
    // The choice is made for the colour as a whole: since 200 is no fraction, green 1.0 is read as
    // 1 and not as 255.
    EXPECT_EQ(lista->getCorElemento(0), QColor(200, 1, 30, 255));
    // Opaque red is the fallback for an invalid index, and below for an element without an actor.
    EXPECT_EQ(lista->getCorElemento(-1), QColor(255, 0, 0, 255));
    lista->adicionar(new CAtor);
    EXPECT_EQ(lista->getCorElemento(1), QColor(255, 0, 0, 255));
    delete lista->at(1);

    vtkActor* a2 = novoAtor();
    e->ator2 = a2;
    lista->setCorElemento(0, QColor(0, 128, 255));
    // With alpha 0xFF the stored int is negative, so it is compared as unsigned.
    EXPECT_EQ(static_cast<unsigned>(e->cor), 0xFF0080FFu);   // ARGB
    EXPECT_DOUBLE_EQ(a2->GetProperty()->GetColor()[2], 1.0);
    EXPECT_NEAR(a->GetProperty()->GetColor()[1], 128 / 255.0, 1e-9);
    lista->setCorElemento(-1, QColor(1, 2, 3));   // nothing, no crash
}

TEST_F(CListaAtoresTeste, OpacidadeEscalaETubo)
{
    vtkNew<vtkImageActor> figura;
    figura->GetProperty()->SetOpacity(0.4);
    lista->adicionarImagem(figura, "f", 3, 0);
    vtkActor* a = novoAtor();
    a->GetProperty()->SetOpacity(0.7);
    CAtor* curva = lista->adicionarAtor(a, "c", 0, 0, 4, true);
    curva->tubo = vtkSmartPointer<vtkTubeFilter>::New();
    curva->tubo->SetRadius(0.5);

    // An invalid index yields the neutral value 1.0 rather than an error; scale does the same
    // below.
    EXPECT_DOUBLE_EQ(lista->getOpacidadeElemento(-1), 1.0);
    EXPECT_DOUBLE_EQ(lista->getOpacidadeElemento(0), 0.4);
    EXPECT_DOUBLE_EQ(lista->getOpacidadeElemento(1), 0.7);

    lista->setEscalaElemento(0, 2.0);
    lista->setEscalaElemento(1, 5.0);   // no picture: nothing
    EXPECT_DOUBLE_EQ(lista->getEscalaElemento(0), 2.0);
    EXPECT_DOUBLE_EQ(lista->getEscalaElemento(1), 1.0);
    // Unlike setEscalaElemento, which left this actor at 1.0, setAmpliacao does scale an element
    // without a picture.
    lista->setAmpliacao(1, 3.0);
    EXPECT_DOUBLE_EQ(lista->getEscalaElemento(1), 3.0);
    EXPECT_DOUBLE_EQ(lista->getEscalaElemento(-1), 1.0);

    // The picture has no tube filter, so the radius falls back to 1.0.
    EXPECT_DOUBLE_EQ(lista->getRaioTubo(0), 1.0);
    EXPECT_DOUBLE_EQ(lista->getRaioTubo(1), 0.5);
    // The thickness becomes the tube radius as given, without halving, and is also stored in the
    // element, so the two stay equal.
    lista->setEspessuraElemento(1, 1.75);
    EXPECT_DOUBLE_EQ(lista->getRaioTubo(1), 1.75);
    EXPECT_DOUBLE_EQ(curva->espessura, 1.75);
}

TEST_F(CListaAtoresTeste, GirarEmTornoDoCursor)
{
    vtkNew<vtkImageActor> figura;
    lista->adicionarImagem(figura, "f", 3, 0);
    const double cursor[3] = {10, 20, 30};
    // The arguments are index, degrees, axis (0 for x, 2 for z) and centre. The cursor becomes the
    // prop's origin, which is the point VTK rotates about; without that the picture would turn
    // about its old origin.
    lista->girarElemento(0, 90.0, 2, cursor);
    EXPECT_EQ(figura->GetOrigin()[1], 20.0);
    EXPECT_NEAR(figura->GetOrientation()[2], 90.0, 1e-9);

    vtkActor* a = novoAtor();
    lista->adicionarAtor(a, "malha", 0, 0, 1, true);
    lista->girarElemento(1, 45.0, 0, cursor);
    EXPECT_EQ(a->GetOrigin()[2], 30.0);
    EXPECT_NEAR(a->GetOrientation()[0], 45.0, 1e-9);
}

TEST_F(CListaAtoresTeste, ProcurarImagemNoPontoIgnoraOEixoDaVista)
{
    vtkNew<vtkImageActor> axial, sagital;
    axial->SetPosition(10, 10, 50);
    sagital->SetPosition(70, 10, 10);
    lista->adicionarImagem(axial, "a", 3, 0);
    lista->adicionarImagem(sagital, "s", 2, 0);
    // The point is 2 and 3 away in x and y, inside the limit of 4, while the 50 between the z
    // values is ignored for side 3.
    EXPECT_EQ(lista->procurarImagemNoPonto(12, 13, 0, 3), axial.Get());   // z not compared
    EXPECT_EQ(lista->procurarImagemNoPonto(14, 10, 0, 3), nullptr);       // 4 is not less than 4
    // Side 2 ignores x instead: the 70 between the x values does not count, and y and z are each 2
    // away.
    EXPECT_EQ(lista->procurarImagemNoPonto(0, 12, 8, 2), sagital.Get());
    EXPECT_EQ(lista->procurarImagemNoPonto(10, 10, 50, 1), nullptr);      // no picture of view 1
}

TEST_F(CListaAtoresTeste, ContornosSeguemOAtor)
{
    vtkNew<vtkSphereSource> esfera;
    esfera->Update();
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputData(esfera->GetOutput());
    vtkActor* a = novoAtor();
    a->SetMapper(mapper);
    a->SetPosition(1, 2, 3);
    a->SetOrientation(0, 0, 30);
    CAtor* e = lista->adicionarAtor(a, "malha", 0, 0, 1, true);
    auto contorno = vtkSmartPointer<vtkActor>::New();
    // The outline's mapper starts without input, so the match checked below can come just from the
    // update.
    vtkNew<vtkPolyDataMapper> mapperContorno;
    contorno->SetMapper(mapperContorno);
    e->contornos.append(contorno);

    lista->atualizarContornosCortes();
    // Same pointer, not equal data: the outline shares the actor's mesh instead of copying it, and
    // takes over its position and orientation.
    EXPECT_EQ(mapperContorno->GetInput(), esfera->GetOutput());
    EXPECT_EQ(contorno->GetPosition()[2], 3.0);
    EXPECT_NEAR(contorno->GetOrientation()[2], 30.0, 1e-9);
}

TEST(CReposicao, DozeValoresNaOrdemDoPlano)
{
    CReposicao r;
    QVector<double> v;
    // Values 0.5 to 11.5 are all different, so a field read from or written to the wrong slot
    // shows up: index 4 must give 4.5 and the last index 11.5.
    for (int i = 0; i < 12; ++i)
        v << i + 0.5;
    r.setValores(v);
    EXPECT_EQ(r.cirurgicoSupX, 0.5);
    EXPECT_EQ(r.terapeuticoSupX, 4.5);
    EXPECT_EQ(r.giroTerapeuticoInf, 11.5);
    EXPECT_EQ(r.valores(), v);
    // A list that is too short is accepted, and missing entries become 0 instead of keeping
    // earlier values: cirurgicoSupY drops from 1.5 to 0.
    r.setValores({1.0});
    EXPECT_EQ(r.cirurgicoSupX, 1.0);
    EXPECT_EQ(r.cirurgicoSupY, 0.0);
}
