/*
 * Keeps the editing state and view set-up of a slice view's overlay, acting on the marked items
 * held by the study taken at construction. setTipo must run before the translators exist, and it
 * also sets colours, extents and letter. The item being edited is shared through the slice-view
 * set's indiceDesenhoAtual, while pontaSelecionada here tells which of its ends was picked. A
 * press either picks an end with pegarPontaDesenho or appends an item with novoDesenho; the two
 * point setters then write to that current item. marcarPonto runs the whole append sequence in one
 * call and moves on to the next landmark.
 */
#include "CVUXDesenhos.h"

#include "CCaixaRecorte.h"
#include "CConjuntoCortes.h"
#include "CCorte2d.h"
#include "IControleVistas.h"
#include "ITradutor.h"
#include "TradutorAxial.h"
#include "TradutorCoronal.h"
#include "TradutorSagital.h"
#include "TradutorSec.h"
#include "app/CParametros.h"
#include "persistence/CPontos.h"
#include "persistence/Ferramenta.h"
#include "persistence/TipoVista.h"

#include <QDateTime>
#include <cmath>
#include <vtkCamera.h>
#include <vtkInteractorObserver.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

vtkStandardNewMacro(CVUXDesenhos);

namespace
{
// Scales Qt's 0..255 channels to the 0..1 range that the colour members use, so 51 becomes 0.2.
void corDe(const QColor& c, double r[3])
{
    r[0] = c.red() / 255.0;
    r[1] = c.green() / 255.0;
    r[2] = c.blue() / 255.0;
}

// A non-null result also proves that the study is non-null, which is why callers that test only
// the set go on to use controle directly.
CConjuntoCortes* conjuntoDe(IControleVistas* controle)
{
    return controle ? controle->conjuntoCortes() : nullptr;
}
}

// The three points and the letter are allocated here and stay allocated until the destructor, so
// they can be dereferenced at any time; the translators stay null until setTipo.
CVUXDesenhos::CVUXDesenhos()
{
    controle = IControleVistas::controleAtual();
    setCorJanela(1, 1, 1);
    setCorJanela2(1, 1, 1);
    setCorLinhaHorizontal(1, 1, 1);
    setCorLinhaVertical(1, 1, 1);
    letraOrientacao = new QString();
    pontoReferencia1 = new double[3]{0, 0, 0};
    pontoReferencia2 = new double[3]{0, 0, 0};
    pontoReferencia3 = new double[3]{0, 0, 0};
}

CVUXDesenhos::~CVUXDesenhos()
{
    delete letraOrientacao;
    delete[] pontoReferencia1;
    delete[] pontoReferencia2;
    delete[] pontoReferencia3;
    delete tradutor1;
    delete tradutor2;
    delete inicioDadosPaciente;
}

void CVUXDesenhos::setCorJanela(double r, double g, double b)
{
    corJanela[0] = r; corJanela[1] = g; corJanela[2] = b;
}

void CVUXDesenhos::setCorJanela2(double r, double g, double b)
{
    corJanela2[0] = r; corJanela2[1] = g; corJanela2[2] = b;
}

void CVUXDesenhos::setCorLinhaHorizontal(double r, double g, double b)
{
    corLinhaHorizontal[0] = r; corLinhaHorizontal[1] = g; corLinhaHorizontal[2] = b;
}

void CVUXDesenhos::setCorLinhaVertical(double r, double g, double b)
{
    corLinhaVertical[0] = r; corLinhaVertical[1] = g; corLinhaVertical[2] = b;
}

// Can be called again to change the view type: colours, translators and extents are replaced each
// time. Without a study or its limits the extents become 0.
void CVUXDesenhos::setTipo(int novoTipo)
{
    tipo = novoTipo;
    CParametros* p = CParametros::getInstancia();
    double coronal[3], sagital[3], axial[3];
    corDe(p->corCoronal2, coronal);
    corDe(p->corSagital2, sagital);
    corDe(p->corAxial2, axial);
    double xmax = 0, ymax = 0, zmax = 0;
    if (controle && controle->limites())
    {
        xmax = controle->limites()[1];
        ymax = controle->limites()[3];
        zmax = controle->limites()[5];
    }

    // Colours (own, horizontal line, vertical line), translator kind, extents and letter.
    const double amarelo[3] = {1, 1, 0}, vermelho[3] = {1, 0, 0}, azul[3] = {0, 0, 1}, verde[3] = {0, 1, 0};
    enum Tradutor { Coronal, Sagital, Axial, Sec };
    struct Arranjo
    {
        // The colour pointers refer to arrays local to setTipo, so an Arranjo must not outlive the
        // call.
        const double* janela;
        const double* horizontal;
        const double* vertical;
        Tradutor tradutor;
        double extensaoH, extensaoV;
        const char* letra; // null: unchanged; "*": E or L by the language
    };
    // Used as it stands for any type the switch does not list; its null letter keeps the previous
    // one.
    Arranjo a{azul, vermelho, verde, Coronal, ymax, zmax, nullptr};
    switch (tipo)
    {
    case TipoVista::Coronal: a = {coronal, axial, sagital, Coronal, ymax, zmax, "*"}; break;
    case TipoVista::Sagital: a = {sagital, axial, coronal, Sagital, ymax, zmax, "A"}; break;
    case TipoVista::Axial: a = {axial, coronal, sagital, Axial, ymax, xmax, "*"}; break;
    case TipoVista::PlanoLivre: a = {amarelo, vermelho, amarelo, Sec, ymax, xmax, nullptr}; break;
    default: break;
    }
    setCorJanela(a.janela[0], a.janela[1], a.janela[2]);
    setCorJanela2(a.janela[0], a.janela[1], a.janela[2]);
    setCorLinhaHorizontal(a.horizontal[0], a.horizontal[1], a.horizontal[2]);
    setCorLinhaVertical(a.vertical[0], a.vertical[1], a.vertical[2]);
    // Pointers to the old translators held elsewhere become invalid here. Each slot gets its own
    // object because the destructor deletes both.
    delete tradutor1;
    delete tradutor2;
    auto criar = [](Tradutor t) -> ITradutor* {
        switch (t)
        {
        case Sagital: return new TradutorSagital();
        case Axial: return new TradutorAxial();
        case Sec: return new TradutorSec();
        default: return new TradutorCoronal();
        }
    };
    tradutor1 = criar(a.tradutor);
    tradutor2 = criar(a.tradutor);
    extensaoHorizontal = a.extensaoH;
    extensaoVertical = a.extensaoV;
    // Copied by value before the old string is deleted below. A language such as "pt_BR" turns "*"
    // into "E", any other into "L".
    QString letra = *letraOrientacao;
    if (a.letra)
        letra = QString::fromLatin1(a.letra) == QLatin1String("*")
                    ? (p->idioma.toLower().startsWith("pt") ? QStringLiteral("E") : QStringLiteral("L"))
                    : QString::fromLatin1(a.letra);
    // References obtained earlier from getLetraOrientacao dangle after this.
    delete letraOrientacao;
    letraOrientacao = new QString(letra);
}

// Sets pontaSelecionada and the set's current item together, since setPontoFinalAtual later relies
// on both. A miss returns 0 and leaves the last item current, or index -1 when there are none.
int CVUXDesenhos::pegarPontaDesenho(double x, double y, double z, int tipoVista)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!controle || !conjunto)
        return 0;
    const int n = controle->qtdPontosMarcados();
    const double tol = 4.0;

    // Both searches compare on the screen of the view that was pressed (the painter's own view
    // when none is active): an end is picked only within 4 pixels of where it is drawn. A
    // world tolerance would reach over landmarks that lie millimetres apart (pogonion,
    // gnathion, menton) and take the click meant for the next landmark.
    CCorte2d* ativo = conjunto->corteAtivo ? conjunto->corteAtivo : corte;
    vtkRenderer* ren = ativo ? ativo->getRenderizador() : nullptr;
    auto naTela = [ren](const double* p, double* d) {
        vtkInteractorObserver::ComputeWorldToDisplay(ren, p[0], p[1], p[2], d);
    };
    const double dado[3] = {x, y, z};
    double alvo[3] = {0, 0, 0};
    // Without a renderer alvo stays unset, and casa then refuses every point.
    if (ren)
        naTela(dado, alvo);
    // The tolerance is a square with its border excluded: for a press at (100, 100), an end at
    // (103, 97) matches and one at (104, 100) does not.
    auto casa = [&](const double* p) {
        if (!p || !ren)
            return false;
        double d[3];
        naTela(p, d);
        return std::fabs(d[0] - alvo[0]) < tol && std::fabs(d[1] - alvo[1]) < tol;
    };
    (void)tipoVista;   // the view's own axis is dropped by its projection

    if (!controle->mostrarTodosPontos() && n > 0 && conjunto->getFerramenta() != Ferramenta::Medir)
    {
        // Quick test: only the current item.
        const int i = conjunto->indiceDesenhoAtual;
        pontaSelecionada = 0;
        if (i >= 0 && i < n)
        {
            if (casa(controle->pontoMarcado1(i)))
                pontaSelecionada = 1;
            // Tested after the first end and overwrites it, so the second end wins when both lie
            // near the press; the full search below prefers the first.
            if (casa(controle->pontoMarcado2(i)))
                pontaSelecionada = 2;
        }
        if (pontaSelecionada == 0)
            conjunto->indiceDesenhoAtual = n - 1;
        return pontaSelecionada;
    }

    // Full search: every item of the tool's kind, the first end drawn near the press wins.
    pontaSelecionada = 0;
    conjunto->indiceDesenhoAtual = n - 1;
    if (!ren)
        return 0;
    const bool soPontos = conjunto->getFerramenta() == Ferramenta::Pontos;
    for (int i = 0; i < n; ++i)
    {
        // Kind 6 items can be picked only with the Pontos tool, and other kinds only with the
        // remaining tools.
        const bool ehPonto = controle->tipoPontoMarcado(i) == 6;
        if (ehPonto != soPontos)
            continue;
        const double* pontos[2] = {controle->pontoMarcado1(i), controle->pontoMarcado2(i)};
        for (int k = 0; k < 2; ++k)
        {
            if (!pontos[k])
                continue;
            if (casa(pontos[k]))
            {
                pontaSelecionada = k + 1;
                conjunto->indiceDesenhoAtual = i;
                return pontaSelecionada;
            }
        }
    }
    return pontaSelecionada;
}

// The item is appended even without a slice-view set; a negative result from the study leaves the
// current index alone.
void CVUXDesenhos::novoDesenho()
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!controle)
        return;
    const int i = controle->novoPontoMarcado(tipo);
    if (i >= 0 && conjunto)
        conjunto->indiceDesenhoAtual = controle->qtdPontosMarcados() - 1;
}

// Writes straight into the study's own storage; an index outside the list is ignored.
void CVUXDesenhos::setPontoInicialAtual(double x, double y, double z)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto)
        return;
    const int i = conjunto->indiceDesenhoAtual;
    if (i < 0 || i >= controle->qtdPontosMarcados())
        return;
    if (double* p = controle->pontoMarcado1(i))
    {
        p[0] = x; p[1] = y; p[2] = z;
    }
    // Items other than kind 6 take the current phase's id; -1 means no phase, and the item then
    // keeps its id.
    if (controle->tipoPontoMarcado(i) != 6 && controle->idFaseAtual() != -1)
        controle->setIdPontoMarcado(i, controle->idFaseAtual());
}

void CVUXDesenhos::setPontoFinalAtual(double x, double y, double z, int tipoItem)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto)
        return;
    const int i = conjunto->indiceDesenhoAtual;
    if (i < 0 || i >= controle->qtdPontosMarcados())
        return;
    // With the first end picked, the move goes to that end and tipoItem is not used. With 0 or 2
    // it goes to the second point, which is what a newly appended item needs.
    if (pontaSelecionada == 1)
    {
        if (double* p = controle->pontoMarcado1(i))
        {
            p[0] = x; p[1] = y;
        }
        if (controle->tipoPontoMarcado(i) != 6 && controle->idFaseAtual() != -1)
            controle->setIdPontoMarcado(i, controle->idFaseAtual());
        return;
    }
    controle->setPontoFinalMarcado(i, x, y, z, tipoItem);
}

// Both points of the new item are put at the same place. The steps depend on their order: the
// setters need the item novoDesenho made current, and the copy must run before indicePontoAtual
// moves on.
int CVUXDesenhos::marcarPonto(double x, double y, double z, int tipoItem)
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto)
        return 0;
    controle->setModificado(true);
    novoDesenho();
    setPontoInicialAtual(x, y, z);
    setPontoFinalAtual(x, y, z, tipoItem);
    conjunto->copiarPontoAtualParaDesenho();

    // Saved across the landmark advance so that the item just marked is still the current one
    // afterwards.
    const int salvo = conjunto->indiceDesenhoAtual;
    CPontos* linha = controle->catalogoPonto(conjunto->indicePontoAtual);
    // From id 10000 up the index simply steps by one, so row 7 leads to 8 even if that one is
    // already marked. Lower ids, or no catalogue row, go to the next unmarked landmark.
    if (linha && linha->id >= 10000)
        conjunto->indicePontoAtual += 1;
    else
        conjunto->proximoPontoNaoMarcado();
    conjunto->indiceDesenhoAtual = salvo;

    controle->pontoSelecionado(0, conjunto->indicePontoAtual);
    return conjunto->indicePontoAtual;
}

int CVUXDesenhos::indiceDesenho(int id)
{
    // Cleared even when nothing is found, so a following setPontoFinalAtual moves the second
    // point.
    pontaSelecionada = 0;
    if (!controle)
        return -1;
    const int n = controle->qtdPontosMarcados();
    for (int i = 0; i < n; ++i)
        if (controle->idPontoMarcado(i) == id)
            return i;
    return -1;
}

void CVUXDesenhos::excluirDesenhoAtual()
{
    if (CConjuntoCortes* conjunto = conjuntoDe(controle))
        conjunto->excluirDesenhoAtual();
}

// Point 2 stays on the cursor as the corner, while points 1 and 3 move away along the two axes of
// the view's plane. For other view types all three coincide.
void CVUXDesenhos::reiniciarLinhaReferencia()
{
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    if (!conjunto)
        return;
    double c[3];
    conjunto->getPosicaoCortes(c);
    for (double* p : {pontoReferencia1, pontoReferencia2, pontoReferencia3})
    {
        p[0] = c[0]; p[1] = c[1]; p[2] = c[2];
    }
    const double* lim = controle->limites();
    // 85% of half the volume's extent, cut to whole millimetres: a limit of 165 gives 70.125,
    // hence 70, and a coronal cursor at x = 80 puts point 1 at x = 10.
    const double dx = std::trunc(0.85 * lim[1] / 2.0);
    const double dy = std::trunc(0.85 * lim[3] / 2.0);
    const double dz = std::trunc(0.85 * lim[5] / 2.0);
    switch (tipo)
    {
    case TipoVista::Coronal:
        pontoReferencia1[0] -= dx;
        pontoReferencia3[2] -= dz;
        break;
    case TipoVista::Sagital:
        pontoReferencia1[1] -= dy;
        pontoReferencia3[2] -= dz;
        break;
    case TipoVista::Axial:
        pontoReferencia1[0] -= dx;
        pontoReferencia3[1] += dy;
        break;
    default:
        break;
    }
}

// Hands out the painter's own storage: callers may write through it but must not free it.
double* CVUXDesenhos::getPontoReferencia(int n)
{
    if (n == 1)
        return pontoReferencia1;
    if (n == 3)
        return pontoReferencia3;
    return pontoReferencia2;
}

// The rectangle is all zeros without a slice-view set or renderer. For view types outside the
// three planes it shrinks to the box centre's display position.
void CVUXDesenhos::retanguloCaixa(double minimo[2], double maximo[2])
{
    minimo[0] = minimo[1] = maximo[0] = maximo[1] = 0.0;
    CConjuntoCortes* conjunto = conjuntoDe(controle);
    vtkRenderer* ren = corte ? corte->getRenderizador() : nullptr;
    if (!conjunto || !ren)
        return;
    const CCaixaRecorte* caixa = conjunto->caixaRecorte;
    double c[3];
    vtkInteractorObserver::ComputeWorldToDisplay(ren, caixa->centroX, caixa->centroY, caixa->centroZ, c);
    const int* tamanho = ren->GetRenderWindow() ? ren->GetRenderWindow()->GetSize() : nullptr;
    const double altura = tamanho ? tamanho[1] : 0.0;
    const double escala = ren->GetActiveCamera()->GetParallelScale();
    // VTK's parallel scale is half the view height in world units, so this is pixels per
    // millimetre. With a height of 600 and a scale of 100 it is 3, and a box 40 mm wide reaches 60
    // pixels to each side of its centre.
    const double p = escala > 0 ? altura / (2.0 * escala) : 0.0;
    double w = 0, h = 0;
    switch (tipo)
    {
    case TipoVista::Coronal: w = caixa->tamanhoX / 2 * p; h = caixa->tamanhoZ / 2 * p; break;
    case TipoVista::Sagital: w = caixa->tamanhoY / 2 * p; h = caixa->tamanhoZ / 2 * p; break;
    case TipoVista::Axial: w = caixa->tamanhoX / 2 * p; h = caixa->tamanhoY / 2 * p; break;
    default: break;
    }
    minimo[0] = c[0] - w;
    minimo[1] = c[1] - h;
    maximo[0] = c[0] + w;
    maximo[1] = c[1] + h;
}

void CVUXDesenhos::reexibirDadosPaciente()
{
    delete inicioDadosPaciente;
    // Must be null before rendering, because the paint reads this member and the destructor
    // deletes it again.
    inicioDadosPaciente = nullptr;
    if (corte)
        corte->renderizar();
}
