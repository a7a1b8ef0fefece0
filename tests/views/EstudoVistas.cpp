/*
 * Prepares the state shared by the view tests. The study must be made current before its slice set
 * is fetched, because tornarAtual() creates that set; criarMpr() then adds view types 1 to 3.
 */
#include "EstudoVistas.h"


vtkSmartPointer<vtkRenderWindow> janelaForaDaTela(int largura, int altura)
{
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetOffScreenRendering(1);
    j->SetSize(largura, altura);
    return j;
}

void EstudoVistas::SetUp()
{
    estudo = std::make_unique<FakeControleVistas>(criarVolumeCT(80, 64, 48));
    estudo->tornarAtual();
    conjunto = estudo->conjuntoCortes();
}

void EstudoVistas::TearDown()
{
    estudo.reset();
}

void EstudoVistas::criarMpr()
{
    for (int i = 0; i < 3; ++i)
    {
        janelas[i] = janelaForaDaTela();
        conjunto->criarCorte(janelas[i], i + 1);
    }
}
