// The exam controller's evaluations (what an analysis shows: filter, elements, factor lines
// and planes, camera side, crop region) and its registration and angulation by landmarks.
#include "CControleExame.h"

#include <QFile>

#include "CAtor.h"
#include "CBuildPST.h"
#include "CCalculoCefalometrico.h"
#include "CDesenho.h"
#include "CExportarSTL.h"
#include "CFases.h"
#include "CFatores.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CObliquo.h"
#include "CParametros.h"
#include "CPlano.h"
#include "CPontos.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "Geometria.h"
#include "IEventListener.h"
#include "scene/AtorOutraJanela.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "persistence/TipoVista.h"

#include <vtkActor.h>
#include <vtkBox.h>
#include <vtkCamera.h>
#include <vtkClipPolyData.h>
#include <vtkImageSlice.h>
#include <vtkImageProperty.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkLandmarkTransform.h>
#include <vtkLineSource.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <cmath>
#include <memory>

namespace {

// Degrees per radian as the stored cephalometric angles were computed (pi taken as 3.14).
constexpr double GRAUS_314 = 180.0 / 3.14;

// An empty side becomes '\0', which matches none of the side letters, so the switches that use it
// fall through to their default case.
char ladoDe(const CRelatorios* a)
{
    return a->lado.isEmpty() ? '\0' : a->lado.at(0);
}

// Passing the raw pointer makes the conversion stop at the first zero byte, so a field padded with
// zeros yields just its text.
QString textoLatin1(const QByteArray& campo)
{
    return QString::fromLatin1(campo.constData());
}

CPonto3d ponto(const double p[3])
{
    return CPonto3d(p[0], p[1], p[2]);
}

// projetarPonto hands over a new point; the unique_ptr frees it once its value has been copied
// into the result.
CPonto3d projetar(const CPlano& plano, const CPonto3d& p)
{
    std::unique_ptr<CPonto3d> r(plano.projetarPonto(p));
    return *r;
}

// The three orthogonal slice views (coronal, sagittal, axial) that exist.
QList<CCorte2d*> cortesOrtogonais(CConjuntoCortes* conjunto)
{
    QList<CCorte2d*> lista;
    if (!conjunto)
        return lista;
    for (CCorte2d* c : {conjunto->getCorteCoronal(), conjunto->getCorteSagital(), conjunto->getCorteAxial()})
        if (c)
            lista << c;
    return lista;
}

// The renderers of the slice views whose code is 1, 2 or 3.
QList<vtkRenderer*> renderizadoresMpr(CConjuntoCortes* conjunto)
{
    // Selection goes by view code and not by the three getters, so each listed view with a
    // matching code counts, and a view without a renderer is left out.
    QList<vtkRenderer*> lista;
    if (!conjunto)
        return lista;
    for (CCorte2d* c : conjunto->getCortes())
        if (c->getCodigo() >= TipoVista::Coronal && c->getCodigo() <= TipoVista::Axial && c->getRenderizador())
            lista << c->getRenderizador();
    return lista;
}

// VTK wants colour channels from 0 to 1: a factor colour of (255, 128, 0) becomes about (1.0,
// 0.502, 0.0).
void corDoFator(const CFatores* fator, double cor[3])
{
    cor[0] = fator->cor.red() / 255.0;
    cor[1] = fator->cor.green() / 255.0;
    cor[2] = fator->cor.blue() / 255.0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Landmarks and elements

bool CControleExame::posicaoPonto(int id, double p[3])
{
    // On false p is left untouched, so callers must test the result before they read the array.
    CDesenho* d = getPonto(id);
    if (!d)
        return false;
    // The coordinates are copied out before the item may be deleted below.
    p[0] = d->x1;
    p[1] = d->y1;
    p[2] = d->z1;
    // Calculated and undefined landmarks come as new items that the caller owns.
    if (!pontosMarcados || !pontosMarcados->desenhos.contains(d))
        delete d;
    return true;
}

// Matches when the file name of the element's phase contains the text, ignoring case. An element
// whose phase is not found never matches, while an empty text matches every phase that is found.
bool CControleExame::elementoDaFase(const CAtor* elemento, const QString& texto)
{
    if (!dadosProjeto || !elemento)
        return false;
    const CFases* fase = buscarFase(*dadosProjeto->getFases(), elemento->fase);
    return fase && fase->getArquivo().contains(texto, Qt::CaseInsensitive);
}

// Shows or hides each element whose phase matches an image item (tipo 4); other items are ignored.
// The item's format size serves as the opacity: 0.4 shows the element at 40 percent, 0 hides it.
// porIndice selects whether visibility is changed through the list index or through the element
// pointer.
void CControleExame::aplicarItemImagem(const CRelatoriosDetalhe* item, bool porIndice)
{
    if (!listaAtores || !item || item->tipo != 4)
        return;
    // Plus signs are dropped before the search, so "a+b" is looked up as "ab".
    const QString texto = textoLatin1(item->texto).remove(QLatin1Char('+'));
    const double opacidade = item->formatacao.tamanho;
    for (int i = 0; i < listaAtores->size(); ++i) {
        CAtor* e = listaAtores->at(i);
        if (!elementoDaFase(e, texto))
            continue;
        if (porIndice) {
            // An element is hidden without touching its stored opacity; only the showing branches
            // write a new one.
            if (opacidade != 0.0) {
                listaAtores->mostrar(i);
                setOpacidadeElemento(i, opacidade);
            } else {
                listaAtores->esconder(i);
            }
        } else if (opacidade != 0.0) {
            listaAtores->setVisibilidade(e, true);
            setOpacidadeAtor(e, opacidade);
        } else {
            listaAtores->setVisibilidade(e, false);
        }
    }
}

void CControleExame::setOpacidadeElemento(int indice, double opacidade)
{
    if (!listaAtores || indice < 0 || indice >= listaAtores->size())
        return;
    setOpacidadeAtor(listaAtores->at(indice), opacidade);
}

// Applies the opacity to whatever props the element has and remembers it in the element. It ends
// with a full redraw, so calling it in a loop redraws once per element.
void CControleExame::setOpacidadeAtor(CAtor* elemento, double opacidade)
{
    if (!elemento)
        return;
    // imagem may be an image slice or an ordinary actor, and their property classes differ.
    // SafeDownCast gives null for the wrong type and for a null pointer, so at most one branch
    // runs.
    if (auto* fatia = vtkImageSlice::SafeDownCast(elemento->imagem))
        fatia->GetProperty()->SetOpacity(opacidade);
    else if (auto* ator = vtkActor::SafeDownCast(elemento->imagem))
        ator->GetProperty()->SetOpacity(opacidade);
    if (elemento->ator)
        elemento->ator->GetProperty()->SetOpacity(opacidade);
    elemento->opacidade = opacidade;
    renderizarTudo();
}

// Moves the slices to a marked landmark and returns its index in the landmark list, or -1 if it is
// not there. The list is searched directly instead of through getPonto, so a calculated landmark
// that is not in the list is not reached.
int CControleExame::irParaPonto(int id)
{
    if (!pontosMarcados)
        return -1;
    int i = -1;
    for (int k = 0; k < pontosMarcados->desenhos.size(); ++k) {
        if (pontosMarcados->desenhos[k]->id == id) {
            i = k;
            break;
        }
    }
    // When the landmark is already the current one nothing moves and nothing is redrawn; the index
    // is still returned.
    if (i == -1 || !conjuntoCortes || i == conjuntoCortes->indiceDesenhoAtual)
        return i;
    conjuntoCortes->indiceDesenhoAtual = i;
    const CDesenho* d = pontosMarcados->desenhos[i];
    conjuntoCortes->moverCortes(d->x1, d->y1, d->z1);
    if (CCorte2d* axial2 = conjuntoCortes->getCorte(TipoVista::Axial2))
        axial2->setPosicao(d->z1);
    conjuntoCortes->renderizarTodos();
    return i;
}

// ---------------------------------------------------------------------------------------
// Applying an evaluation

void CControleExame::copiarAvaliacaoAtual(const CRelatorios* avaliacao)
{
    // Copying the current evaluation onto itself must stop here: the next lines delete its items,
    // which would then also be the source of the copy.
    if (!avaliacao || avaliacao == avaliacaoAtual)
        return;
    // The list object is set aside because the assignment below overwrites the detalhes pointer
    // with the source's. Without putting it back, both evaluations would share one list and the
    // next copy would delete the source's items.
    QList<CRelatoriosDetalhe*>* proprios = avaliacaoAtual->detalhes;
    qDeleteAll(*proprios);
    proprios->clear();
    *avaliacaoAtual = *avaliacao;
    // The own list returns and is filled with new copies, so the source may change or be deleted
    // without affecting the current evaluation. A source without a list leaves it empty.
    avaliacaoAtual->detalhes = proprios;
    if (avaliacao->detalhes)
        for (const CRelatoriosDetalhe* item : *avaliacao->detalhes)
            proprios->append(new CRelatoriosDetalhe(*item));
}

// Dispatches on the image type. Types 0, 1, 2, 3 and 103 orient the camera, draw the items and
// reach the redraw at the end; types 4, 7 and 9 and unknown types return earlier, so renderizar
// has no effect on them.
void CControleExame::aplicarAvaliacao(CRelatorios* avaliacao, bool renderizar)
{
    if (!avaliacao)
        return;
    // The listener is told of the selection before the type is examined, so it also hears of types
    // that change nothing here.
    if (ouvinte)
        ouvinte->objetoSelecionado(2, avaliacao->id);

    switch (avaliacao->tipoImagem) {
    case 0:
        for (CCorte2d* c : cortesOrtogonais(conjuntoCortes))
            c->removerRecortes();
        if (avaliacao->detalhes)
            for (const CRelatoriosDetalhe* item : *avaliacao->detalhes)
                aplicarItemImagem(item, false);
        // Old actors go first, because desenharAvaliacao appends its new ones to the same
        // temporary lists and a later removal would take those out too.
        removerAtoresTemporarios();
        orientarPorPlanos(avaliacao);
        desenharAvaliacao(avaliacao);
        break;
    case 1:
    case 2:
    case 3:
    case 103: {
        // The current evaluation is replaced before anything is drawn, so code that reads
        // avaliacaoAtual sees the new values.
        copiarAvaliacaoAtual(avaliacao);
        removerAtoresTemporarios();
        orientarPorPlanos(avaliacao);
        desenharAvaliacao(avaliacao);
        const int idA = avaliacao->superiorEsquerdo;
        const int idB = avaliacao->inferiorDireito;
        // An id of 0 means that no corner was chosen, and the slice views lose their crop. With
        // two ids the landmarks are opposite corners of the crop box; if either cannot be located,
        // the views keep the crop they had.
        if (idA == 0 || idB == 0) {
            for (CCorte2d* c : cortesOrtogonais(conjuntoCortes))
                c->removerRecortes();
        } else {
            double a[3], b[3];
            if (posicaoPonto(idA, a) && posicaoPonto(idB, b))
                for (CCorte2d* c : cortesOrtogonais(conjuntoCortes))
                    c->recortarPorCaixa(a[0], b[0], a[1], b[1], a[2], b[2]);
        }
        // irParaPonto does nothing for the landmark that is already current. Visiting landmark 1
        // first, where it is marked, changes the current index, so the slices are moved again even
        // if profInicial was current before.
        irParaPonto(1);
        irParaPonto(avaliacao->profInicial);
        break;
    }
    case 4:
    case 7: {
        if (!pontosMarcados)
            return;
        // Items of the old curve that the landmark list does not hold were made for it.
        for (CDesenho* d : pontosMarcados->pontosCurva)
            if (!pontosMarcados->desenhos.contains(d))
                delete d;
        // The pointers are dropped right after the deletion above, since some of them no longer
        // point to live items.
        pontosMarcados->pontosCurva.clear();
        irParaPonto(avaliacaoAtual->superiorEsquerdo);
        double p[3], q[3];
        if (posicaoPonto(avaliacaoAtual->superiorEsquerdo, p) && posicaoPonto(avaliacaoAtual->inferiorDireito, q)) {
            // The curve becomes the straight line through Q and P, three times as long.
            auto* d1 = new CDesenho;
            // Each end is one segment length beyond P or Q. With P = (10, 0, 0) and Q = (20, 0,
            // 0), d1 is (30, 0, 0) and d2 is (0, 0, 0): length 30 against 10.
            d1->setPontoInicial(2 * q[0] - p[0], 2 * q[1] - p[1], 2 * q[2] - p[2]);
            auto* d2 = new CDesenho;
            d2->setPontoInicial(2 * p[0] - q[0], 2 * p[1] - q[1], 2 * p[2] - q[2]);
            // The two new items enter only the curve and not the landmark list, which is how the
            // cleanup loop above recognises and deletes them next time.
            pontosMarcados->pontosCurva << d1 << d2;
        }
        if (conjuntoCortes)
            conjuntoCortes->ocultarElementoObliquo();
        return;
    }
    case 9: {
        CCorte2d* vista = conjuntoCortes ? conjuntoCortes->corteLivre : nullptr;
        if (!vista)
            return;
        vista->renderizar();
        double p[3], q[3];
        if (!posicaoPonto(avaliacaoAtual->profInicial, p) || !posicaoPonto(avaliacaoAtual->profFinal, q))
            return;
        // Two landmarks do not fix a plane, so a third point is set 10 units from P along x, y or
        // z according to the side. The plane then holds the line PQ and that axis. For another
        // side the third point equals P, the normal is zero and the view stays as it is.
        double r[3] = {p[0], p[1], p[2]};
        switch (ladoDe(avaliacaoAtual)) {
        case 'A': r[0] += 10; break;
        case 'L': r[1] += 10; break;
        case 'R': r[2] += 10; break;
        default: break;
        }
        double n[3];
        normalPlanoEscalada(p[0], p[1], p[2], q[0], q[1], q[2], r[0], r[1], r[2], n);
        // Three points on one line give no plane: the view keeps the one it has.
        if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0)
            return;
        vtkNew<vtkPlane> plano;
        plano->SetOrigin(p);
        plano->SetNormal(n);
        vista->setPlano(plano);
        if (vtkRenderer* ren = vista->getRenderizador()) {
            vtkCamera* camera = ren->GetActiveCamera();
            // The camera looks at P from the side opposite to the normal, at 300 times the
            // normal's length.
            camera->SetFocalPoint(p);
            camera->SetPosition(p[0] - 300 * n[0], p[1] - 300 * n[1], p[2] - 300 * n[2]);
        }
        if (vista->getJanela() && vista->getJanela()->GetInteractor())
            vista->getJanela()->GetInteractor()->SetInteractorStyle(
                vtkSmartPointer<vtkInteractorStyleMultiTouchCamera>::New());
        vista->renderizar();
        return;
    }
    default:
        return;
    }

    if (renderizar) {
        renderizar3d();
        if (conjuntoCortes)
            conjuntoCortes->renderizarTodos();
    }
}

// Makes the evaluation current, loads its filter and then draws its items: image items set
// visibility, factors become lines or planes, and the remaining items are landmarks for the STL
// export. It does not remove earlier temporary actors, so the caller does that first.
void CControleExame::desenharAvaliacao(CRelatorios* avaliacao)
{
    if (!avaliacao)
        return;
    pontosFaltantes.clear();
    copiarAvaliacaoAtual(avaliacao);

    const QString filtro = textoLatin1(avaliacao->filtro);
    if (!filtro.isEmpty()) {
        // The name gets the .flt ending unless it already ends in .f3d: "osso" gives "osso.flt",
        // while "osso.f3d" first becomes "osso.f3d.flt" and is then cut back to "osso.f3d".
        QString nome = QStringLiteral("%0.flt").arg(filtro);
        nome.replace(QStringLiteral(".f3d.flt"), QStringLiteral(".f3d"));
        const QString caminho = CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"), nome);
        carregarFiltro(QFile::encodeName(caminho).constData());
    }

    // The STL collector is emptied before the check for items, so an evaluation without items does
    // not leave the previous one's planes and points in it. desenharPlano fills it with planes,
    // the end of the loop with landmarks.
    CExportarSTL* coletor = exportarStl();
    coletor->limpar();
    if (!avaliacao->detalhes)
        return;
    CCalculoCefalometrico* calculo = calculoCefalometrico();
    for (CRelatoriosDetalhe* item : *avaliacao->detalhes) {
        if (item->tipo == 4) {
            aplicarItemImagem(item, true);
            continue;
        }
        if (CFatores* f = calculo->definicaoFator(item->fator)) {
            // Factors with these three calculation types are passed over: they get neither line
            // nor plane.
            if (f->tipoCalculo == 32 || f->tipoCalculo == 33 || f->tipoCalculo == 34)
                continue;
            // These factors are drawn as a segment between their two landmarks; the others below
            // are drawn as planes.
            if (f->tipoCalculo == 37 || f->tipo == 2) {
                double s[3], e[3];
                const bool temS = posicaoPonto(f->ponto1, s);
                const bool temE = posicaoPonto(f->ponto2, e);
                // For calculation type 20 the line runs from the first landmark to its foot on the
                // plane of fator1. With a start at (5, 5, 10) and the plane z = 0, the end becomes
                // (5, 5, 0). Without that plane the line goes to the second landmark, which must
                // be located in both cases.
                if (f->tipoCalculo == 20 && temS && temE) {
                    CFatores* fPlano = calculo->definicaoFator(f->fator1);
                    std::unique_ptr<CPlano> plano(fPlano ? calcularPlano(fPlano) : nullptr);
                    if (plano) {
                        const CPonto3d pr = projetar(*plano, ponto(s));
                        e[0] = pr.x, e[1] = pr.y, e[2] = pr.z;
                    }
                }
                if (temS && temE)
                    desenharLinha3d(s, e, f);
                continue;
            }
            // The computed plane belongs to this loop pass and is freed at its end; a factor whose
            // plane cannot be computed is skipped.
            std::unique_ptr<CPlano> plano(calcularPlano(f));
            if (!plano)
                continue;
            const double p1[3] = {plano->x1, plano->y1, plano->z1};
            const double p2[3] = {plano->x2, plano->y2, plano->z2};
            const double p3[3] = {plano->x3, plano->y3, plano->z3};
            // The first call draws the filled patch in the 3D view and the second its outline
            // there. The third, made only when drawings are enabled, puts an outline in the slice
            // views.
            desenharPlano(p1, p2, p3, f, true, false);
            desenharPlano(p1, p2, p3, f, true, true);
            if (mostrarDesenhosAvaliacao)
                desenharPlano(p1, p2, p3, f, false, false);
            continue;
        }
        // An item that names no known factor is taken as a landmark. It needs both a definition,
        // for its label, and a position.
        CPontos* definicao = calculo->definicaoPonto(item->ponto);
        double p[3];
        if (definicao && posicaoPonto(item->ponto, p))
            coletor->adicionarPonto(p[0], p[1], p[2], textoLatin1(definicao->sigla));
    }
}

// Adds a segment in the factor's colour, width and style to the 3D view, and records the actor so
// that removerAtoresTemporarios can take it out.
void CControleExame::desenharLinha3d(const double p1[3], const double p2[3], CFatores* fator)
{
    if (!fator)
        return;
    vtkNew<vtkLineSource> linha;
    linha->SetPoint1(p1[0], p1[1], p1[2]);
    linha->SetPoint2(p2[0], p2[1], p2[2]);
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(linha->GetOutputPort());
    vtkNew<vtkActor> ator;
    ator->SetMapper(mapper);
    vtkProperty* prop = ator->GetProperty();
    // A width of 0 means that none was set and is drawn as 4.
    prop->SetLineWidth(fator->espessura == 0 ? 4 : fator->espessura);
    // The pattern has four bits on and four off. Style 1 stretches each bit to 5 pixels, giving
    // dashes of 20, and style 2 keeps dashes of 4; other styles stay solid.
    if (fator->estilo == 1) {
        prop->SetLineStipplePattern(0xF0F0);
        prop->SetLineStippleRepeatFactor(5);
        prop->SetPointSize(10);
    } else if (fator->estilo == 2) {
        prop->SetLineStipplePattern(0xF0F0);
        prop->SetLineStippleRepeatFactor(1);
        prop->SetPointSize(1);
    }
    double cor[3];
    corDoFator(fator, cor);
    prop->SetColor(cor);
    // The list holds plain pointers: the renderer keeps the actor alive while it is shown.
    if (volume3d && volume3d->renderer && atoresTemporarios3d) {
        // The actor is listed only together with being added to the renderer. Otherwise it would
        // be freed at the end of this method and the list would hold a dead pointer.
        volume3d->renderer->AddActor(ator);
        atoresTemporarios3d->append(ator);
    }
}

// Draws the plane through three points, limited to the visible bounds. em3d with contorno off
// gives a filled patch in the 3D view, and with contorno on an outline there. With both off the
// outline goes to the slice views; em3d off with contorno on adds no actor.
void CControleExame::desenharPlano(const double p1[3], const double p2[3], const double p3[3], CFatores* fator,
                                   bool em3d, bool contorno)
{
    if (!fator)
        return;
    double b[6];
    limitesVisiveis(b);

    double n[3];
    normalPlano(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], p3[0], p3[1], p3[2], n);
    // Points on one line, or coinciding points, give a zero normal and no plane, so nothing is
    // collected or drawn.
    if (vtkMath::Normalize(n) == 0.0)
        return;
    // The sum reduces to the midpoint of p2 and p3, whatever p1 is: with p2 = (10, 0, 0) and p3 =
    // (0, 20, 0) the centre is (5, 10, 0).
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = p1[i] + ((p2[i] - p1[i]) + (p3[i] - p1[i])) / 2.0;

    const double meio = b[5];   // half of the edge 2 x zmax
    auto fonte = vtkSmartPointer<vtkPlaneSource>::New();
    // The square is first laid out flat at z = 0 around the origin, then turned to the normal and
    // moved to the centre. With zmax = 100 it reaches from -100 to 100 on both axes before the
    // turn.
    fonte->SetOrigin(-meio, -meio, 0);
    fonte->SetPoint1(meio, -meio, 0);
    fonte->SetPoint2(-meio, meio, 0);
    fonte->SetResolution(130, 140);
    fonte->SetNormal(n);
    fonte->SetCenter(c);
    fonte->Update();
    // The export receives the whole square, since the clipping below only affects what is shown.
    exportarStl()->adicionarPlano(fonte);

    const bool patch = em3d && !contorno;
    double k[6];
    // Even indices are the minima and odd ones the maxima, so the outline's box grows by 1 on each
    // side: a range of 0 to 100 becomes -1 to 101. The patch uses the bounds unchanged.
    for (int i = 0; i < 6; ++i)
        k[i] = patch ? b[i] : b[i] + (i % 2 == 0 ? -1.0 : 1.0);
    vtkNew<vtkBox> caixaK;
    caixaK->SetBounds(k);
    vtkNew<vtkClipPolyData> dentro;
    // A box function is negative inside the box, and InsideOutOn keeps that part. The second clip
    // of the outline has it off and so keeps what lies outside the smaller box.
    dentro->SetInputConnection(fonte->GetOutputPort());
    dentro->SetClipFunction(caixaK);
    dentro->InsideOutOn();
    vtkNew<vtkPolyDataMapper> mapper;
    vtkNew<vtkClipPolyData> fora;
    if (patch) {
        mapper->SetInputConnection(dentro->GetOutputPort());
    } else {
        // The band between the shown bounds and the bounds grown by 1: the plane's outline.
        vtkNew<vtkBox> caixaB;
        caixaB->SetBounds(b);
        fora->SetInputConnection(dentro->GetOutputPort());
        fora->SetClipFunction(caixaB);
        fora->InsideOutOff();
        mapper->SetInputConnection(fora->GetOutputPort());
    }
    vtkNew<vtkActor> ator;
    ator->SetMapper(mapper);
    vtkProperty* prop = ator->GetProperty();
    double cor[3];
    corDoFator(fator, cor);
    prop->SetColor(cor);
    // With ambient light alone the colour does not change with the angle between plane and lights.
    prop->SetAmbient(0.5);
    prop->SetDiffuse(0);
    prop->SetSpecular(0);
    CParametros* par = CParametros::getInstancia();
    prop->SetLineWidth(par->espessuraPlano);
    if (patch) {
        prop->SetRepresentationToSurface();
        prop->EdgeVisibilityOff();
        prop->SetOpacity(par->transpPlano);
    } else {
        prop->SetRepresentationToWireframe();
        prop->SetOpacity(1);
    }
    // The back side copies the finished front settings and swaps red and blue, so a red plane is
    // blue from behind and the viewer can tell the sides apart. The copy must come after the
    // representation and width are set, or the back would lack them.
    vtkNew<vtkProperty> verso;
    verso->DeepCopy(prop);
    verso->SetColor(cor[2], cor[1], cor[0]);
    verso->SetOpacity(par->transpPlano);
    ator->SetBackfaceProperty(verso);

    if (em3d) {
        if (volume3d && volume3d->renderer && atoresTemporarios3d) {
            volume3d->renderer->AddActor(ator);
            atoresTemporarios3d->append(ator);
        }
    } else if (!contorno) {
        // Each slice view draws an actor of its own (one mapper drawn in several windows
        // leaves their panes black): the first the plane's, the others ones that follow it.
        const QList<vtkRenderer*> rens = renderizadoresMpr(conjuntoCortes);
        for (int i = 0; i < rens.size(); ++i) {
            vtkSmartPointer<vtkActor> a =
                i == 0 ? vtkSmartPointer<vtkActor>(ator.GetPointer()) : atorParaOutraJanela(ator.GetPointer());
            rens[i]->AddActor(a);
            if (atoresTemporariosCortes)
                atoresTemporariosCortes->append(a);
        }
    }
}

// Takes the drawings of the last evaluation out of the views. The actors leave the renderers
// before the lists are cleared, because afterwards nothing here could find them.
void CControleExame::removerAtoresTemporarios()
{
    if (atoresTemporarios3d) {
        if (volume3d && volume3d->renderer)
            for (vtkProp* p : *atoresTemporarios3d)
                volume3d->renderer->RemoveViewProp(p);
        atoresTemporarios3d->clear();
    }
    if (mostrarDesenhosAvaliacao && atoresTemporariosCortes) {
        // Removing from the last renderer frees the actor: take it out everywhere first.
        const QList<vtkRenderer*> rens = renderizadoresMpr(conjuntoCortes);
        for (vtkProp* p : *atoresTemporariosCortes) {
            vtkSmartPointer<vtkProp> guarda = p;
            for (vtkRenderer* r : rens)
                r->RemoveViewProp(p);
        }
        atoresTemporariosCortes->clear();
    }
}

void CControleExame::zoom3d(double fator)
{
    if (volume3d)
        volume3d->zoom(fator);
}

// Points the 3D camera by the evaluation's horizontal plane H and vertical plane V. Two points of
// V projected onto H give the viewing direction; the view is then levelled on screen, turned by
// the evaluation's own angles, and the crop box is set from landmarks. If either plane cannot be
// computed, camera and crop stay as they are.
void CControleExame::orientarPorPlanos(CRelatorios* avaliacao)
{
    if (!avaliacao)
        return;
    CCalculoCefalometrico* calculo = calculoCefalometrico();
    CFatores* fh = calculo->definicaoFator(avaliacao->plano);
    CFatores* fv = calculo->definicaoFator(avaliacao->planoV);
    std::unique_ptr<CPlano> H(fh ? calcularPlano(fh) : nullptr);
    std::unique_ptr<CPlano> V(fv ? calcularPlano(fv) : nullptr);
    if (!H || !V)
        return;

    // Outside side 'A' the direction runs from the first to the second point of V.
    const char lado = ladoDe(avaliacao);
    const CPonto3d v1(V->x1, V->y1, V->z1), v2(V->x2, V->y2, V->z2), v3(V->x3, V->y3, V->z3);
    CPonto3d h = v1, m = v2;
    // Forward is the greatest y. With y values 5, 9 and 7, m is v2 and h is v1. The last branch
    // covers a greatest v3 as well as ties.
    if (lado == 'A') {
        // m is the point of the vertical plane that lies furthest forward.
        if (v1.y > v2.y && v1.y > v3.y) {
            h = v2;
            m = v1;
        } else if (v2.y > v1.y && v2.y > v3.y) {
            h = v1;
            m = v2;
        } else {
            h = v1;
            m = v3;
        }
    }
    const CPonto3d o = projetar(*H, h);
    // The array is allocated once and reused by later evaluations.
    if (!pontoAvaliacao)
        pontoAvaliacao = new double[3];
    pontoAvaliacao[0] = o.x;
    pontoAvaliacao[1] = o.y;
    pontoAvaliacao[2] = o.z;
    // If both points fall on the same spot of H they give no direction, so the third point of V is
    // tried instead.
    CPonto3d t = projetar(*H, m);
    if (t == o) {
        m = v3;
        t = projetar(*H, m);
    }
    idAvaliacaoAplicada = avaliacao->id;

    double v[3] = {t.x - o.x, t.y - o.y, t.z - o.z};
    // The camera is placed at the centre plus v, so the sign of v picks the side it looks from.
    // 'L' must end with x not negative and 'R' with x not positive, while 'I' is always reversed.
    // With side 'L', o.x = 40 and t.x = 10, v.x changes from -30 to 60. The doubled length does
    // not matter, as ResetCamera sets the distance later.
    if ((lado == 'L' && o.x > t.x) || (lado == 'R' && t.x > o.x) || lado == 'I') {
        v[0] = 2 * (o.x - t.x);
        v[1] = 2 * (o.y - t.y);
        v[2] = 2 * (o.z - t.z);
    }
    // A zero vector would put the camera on its own focal point. The crop below is then skipped
    // too.
    if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0)
        return;

    if (volume3d && volume3d->renderer && volume) {
        // GetCenter returns a pointer into the volume's own storage, so the values are copied
        // before further calls.
        const double* centro = volume->GetCenter();
        const double c[3] = {centro[0], centro[1], centro[2]};
        vtkRenderer* ren = volume3d->renderer;
        vtkCamera* camera = ren->GetActiveCamera();
        camera->SetFocalPoint(c);
        camera->SetPosition(c[0] + v[0], c[1] + v[1], c[2] + v[2]);
        if (conjuntoCortes)
            conjuntoCortes->mostrarCursor3d(c[0], c[1], c[2]);
        // Side views have negative z pointing up; views from above or below have negative y up.
        // 'P' also mirrors the y offset of the camera, and 'I' is rolled half a turn. An unknown
        // side keeps the present up direction.
        switch (lado) {
        case 'R':
        case 'L':
        case 'A': camera->SetViewUp(0, 0, -1); break;
        case 'P':
            camera->SetPosition(c[0] + v[0], c[1] - v[1], c[2] + v[2]);
            camera->SetViewUp(0, 0, -1);
            break;
        case 'S': camera->SetViewUp(0, -1, 0); break;
        case 'I':
            camera->SetViewUp(0, -1, 0);
            camera->Roll(180);
            break;
        default: break;
        }
        camera->ComputeViewPlaneNormal();
        camera->OrthogonalizeViewUp();
        camera->ParallelProjectionOn();
        ren->UpdateLightsGeometryToFollowCamera();
        // Framing must come before the measurement below, because the display coordinates of H
        // depend on the final camera.
        ren->ResetCamera();
        zoom3d(1.3);

        // Screen roll that lays the horizontal plane level.
        double d[3][3];
        const CPonto3d hp[3] = {CPonto3d(H->x1, H->y1, H->z1), CPonto3d(H->x2, H->y2, H->z2),
                                CPonto3d(H->x3, H->y3, H->z3)};
        for (int i = 0; i < 3; ++i) {
            ren->SetWorldPoint(hp[i].x, hp[i].y, hp[i].z, 1.0);
            ren->WorldToDisplay();
            ren->GetDisplayPoint(d[i]);
        }
        // The tilt is read from the first two points of H on the screen. If it is 0, the first and
        // third points are tried.
        double M = calcularAnguloRadianos(d[0][0], d[0][1], d[1][0], d[1][1]) * GRAUS_314;
        if (M == 0.0)
            M = calcularAnguloRadianos(d[0][0], d[0][1], d[2][0], d[2][1]) * GRAUS_314;
        // A line close to vertical on screen is measured against the vertical instead: 80 becomes
        // -10 and -70 becomes 20, so the view is not turned by almost a quarter.
        if (M < -50)
            M += 90;
        else if (M > 50)
            M -= 90;

        // A zero-over-zero slope (a plane seen edge-on) counts as no turn.
        auto anguloInclinacao = [](double num, double den) {
            const double a = std::atan(num / den) * GRAUS_314;
            return std::isnan(a) ? 0.0 : a;
        };
        const double ymax = limites[3], zmax = limites[5];
        // Two fixed points projected onto each plane give its slope: V in y and z, H in x and y.
        // The results wait in the 3D view as pending angles, next to the roll M.
        const CPonto3d W = projetar(*V, CPonto3d(0, 0, 0));
        const CPonto3d X = projetar(*V, CPonto3d(0, ymax, zmax));
        const CPonto3d Q = projetar(*H, CPonto3d(0, 0, 0));
        const CPonto3d R = projetar(*H, CPonto3d(0, ymax, 0));
        volume3d->angulosPendentes[0] = M;
        volume3d->angulosPendentes[1] = anguloInclinacao(W.z - X.z, W.y - X.y);
        volume3d->angulosPendentes[2] = 360 - anguloInclinacao(Q.x - R.x, Q.y - R.y);

        // The levelling roll comes first, so the evaluation's own angles are applied to a level
        // view.
        camera->Roll(-M);
        girarCamera3d(avaliacao->angh, avaliacao->angv, -avaliacao->ange);
    }

    // The crop is reset first, so a face whose landmark is not chosen or not marked keeps its
    // reset value and not that of the previous evaluation.
    reiniciarRecorte();
    if (conjuntoCortes && conjuntoCortes->caixaRecorte) {
        CCaixaRecorte* caixa = conjuntoCortes->caixaRecorte;
        // Links a landmark to one or two faces of the crop box, each with the index of the
        // coordinate it takes; w is null when only one face is set.
        struct Canto
        {
            int id;
            double* u;
            int eixoU;
            double* w;
            int eixoW;
        };
        // The corner landmarks set x and z, the depth landmarks set y. If superiorEsquerdo lies at
        // (10, 50, 30), x1 becomes 10 and z1 becomes 30, and its y is not used.
        const Canto cantos[] = {
            {avaliacao->superiorEsquerdo, &caixa->x1, 0, &caixa->z1, 2},
            {avaliacao->inferiorDireito, &caixa->x2, 0, &caixa->z2, 2},
            {avaliacao->profInicial, &caixa->y2, 1, nullptr, 0},
            {avaliacao->profFinal, &caixa->y1, 1, nullptr, 0},
        };
        for (const Canto& k : cantos) {
            if (k.id == 0)
                continue;
            double p[3];
            if (!posicaoPonto(k.id, p)) {
                if (ouvinte)
                    ouvinte->addLog(QStringLiteral("Ponto nao marcado %0").arg(k.id), 0);
                continue;
            }
            *k.u = p[k.eixoU];
            if (k.w)
                *k.w = p[k.eixoW];
        }
        // The faces were written straight into the box's fields through pointers, so this call has
        // to follow the loop.
        caixa->calcularCentroTamanho();
    }
    aplicarRecorte(true);
}

// ---------------------------------------------------------------------------------------
// Registration and angulation by landmarks

void CControleExame::transformarPontoDesenho(vtkLinearTransform* transformacao, CDesenho* origem, CDesenho* destino)
{
    // Source and destination may be the same item, as in registrarPorPontos, because the result
    // goes through an array of its own.
    if (!transformacao || !origem || !destino)
        return;
    const double entrada[3] = {origem->x1, origem->y1, origem->z1};
    double saida[3];
    transformacao->TransformPoint(entrada, saida);
    destino->setPontoInicial(saida[0], saida[1], saida[2]);
}

// Moves an element so that its landmarks 10001, 10003 and 10005 fit onto 10000, 10002 and 10004.
// The fit is accumulated on top of an earlier registration, and the registration landmarks are
// moved along.
void CControleExame::registrarPorPontos(CAtor* elemento)
{
    if (!elemento)
        return;
    vtkNew<vtkPoints> origem;
    vtkNew<vtkPoints> destino;
    for (int k = 0; k < 3; ++k) {
        // Pairs are matched by insertion order, so a gap in one set would shift its partners; the
        // count check below rejects any incomplete set.
        double p[3];
        if (posicaoPonto(10001 + 2 * k, p))
            origem->InsertNextPoint(p);
        if (posicaoPonto(10000 + 2 * k, p))
            destino->InsertNextPoint(p);
    }
    // A rigid fit needs three pairs; fewer (or unpaired) landmarks would place the element
    // by chance.
    if (origem->GetNumberOfPoints() != 3 || destino->GetNumberOfPoints() != 3) {
        if (ouvinte)
            ouvinte->addLog(textoIdioma(QStringLiteral("Registro: marque os pontos Reg Left e Reg Right 1 a 3"),
                                        QStringLiteral("Registration: mark the Reg Left and Reg Right landmarks 1 to 3")),
                            0);
        return;
    }
    vtkNew<vtkLandmarkTransform> L;
    L->SetSourceLandmarks(origem);
    L->SetTargetLandmarks(destino);
    // Rigid mode allows rotation and shift but no scaling, so the element keeps its size and the
    // three pairs are matched as closely as that permits.
    L->SetModeToRigidBody();
    L->Update();

    // Landmarks held by the list are changed in place. getPonto may also return a new item for a
    // calculated one, which is freed here after use.
    auto moverPontos = [this](vtkLinearTransform* t) {
        for (int id = 10000; id <= 10009; ++id) {
            CDesenho* d = getPonto(id);
            if (!d)
                continue;
            const bool daLista = pontosMarcados && pontosMarcados->desenhos.contains(d);
            transformarPontoDesenho(t, d, d);
            if (!daLista)
                delete d;
        }
    };

    auto M = vtkSmartPointer<vtkTransform>::New();
    // With PostMultiply the new fit is applied after the transform already in place. In the
    // default order it would act on the element's untransformed coordinates and a second
    // registration would go astray.
    M->PostMultiply();
    if (!elemento->volume) {
        if (elemento->ator && elemento->ator->GetUserTransform())
            M->SetMatrix(elemento->ator->GetUserTransform()->GetMatrix());
        M->Concatenate(L->GetMatrix());
        if (elemento->ator)
            elemento->ator->SetUserTransform(M);
        moverPontos(L);
    } else {
        if (volume && volume->GetUserTransform())
            M->SetMatrix(volume->GetUserTransform()->GetMatrix());
        M->Concatenate(L->GetMatrix());
        moverPontos(M);
        // The volume and the slice images share one transform object, so the 3D view and the
        // slices stay aligned.
        if (volume)
            volume->SetUserTransform(M);
        for (CCorte2d* c : cortesOrtogonais(conjuntoCortes))
            if (c->getImagemSlice())
                c->getImagemSlice()->SetUserTransform(M);
    }
    modificado = true;
    // The redraw goes to the current controller, or to this one if there is none.
    CControleExame* atual = CControleExame::atual() ? CControleExame::atual() : this;
    atual->renderizar3d();
    if (atual->conjuntoCortes)
        atual->conjuntoCortes->renderizarTodos();
}

// Compares pairs of landmark segments in three coordinate planes. The length ratio of each pair
// scales the matching pictures and the angle between them turns the volume. All three groups are
// computed first, so incomplete landmarks end the method before anything has changed.
void CControleExame::angularPelaFotografia()
{
    CControleExame* alvo = CControleExame::atual() ? CControleExame::atual() : this;
    struct Grupo
    {
        int a1, a2, b1, b2;   // segment b of group 3 ends at a point built from a1 and a2
        int u, v;             // the two coordinates used
    };
    // The coordinate pairs are x and z, y and z, then x and y. The zeros of the third group are
    // placeholders, as its second segment is not read from landmarks.
    const Grupo grupos[3] = {{2904, 2905, 2906, 2907, 0, 2}, {2900, 2901, 2902, 2903, 1, 2}, {2908, 2909, 0, 0, 0, 1}};
    double angulos[3] = {0, 0, 0};
    double razoes[3] = {1, 1, 1};
    for (int g = 0; g < 3; ++g) {
        const Grupo& gr = grupos[g];
        double a1[3], a2[3], b1[3], b2[3];
        bool ok = alvo->posicaoPonto(gr.a1, a1) && alvo->posicaoPonto(gr.a2, a2);
        if (ok && g == 2) {
            for (int i = 0; i < 3; ++i)
                b1[i] = a1[i];
            // The built end point keeps the y of a1, so in x and y segment b is level and the
            // angle is the tilt of segment a. With a1 = (0, 0) and a2 = (30, 40), the lengths are
            // 50 and 30. If both points share the same x, segment b is empty and the group is
            // refused.
            b2[0] = a2[0];
            b2[1] = a1[1];
            b2[2] = a2[2];
        } else if (ok) {
            ok = alvo->posicaoPonto(gr.b1, b1) && alvo->posicaoPonto(gr.b2, b2);
        }
        const double ga = ok ? distancia2d(a1[gr.u], a1[gr.v], a2[gr.u], a2[gr.v]) : 0.0;
        const double gb = ok ? distancia2d(b1[gr.u], b1[gr.v], b2[gr.u], b2[gr.v]) : 0.0;
        // Every photograph landmark is needed, and an empty segment has no scale.
        if (!ok || ga == 0.0 || gb == 0.0) {
            if (ouvinte)
                ouvinte->addLog(textoIdioma(QStringLiteral("Angulacao pela fotografia: pontos da fotografia incompletos"),
                                            QStringLiteral("Photograph angulation: photograph landmarks incomplete")),
                                0);
            return;
        }
        // The longer length is divided by the shorter, so the ratio is at least 1: lengths 50 and
        // 100 give 2 in either order.
        razoes[g] = ga > gb ? ga / gb : gb / ga;
        const double ea = calcularAnguloGraus(a1[gr.u], a1[gr.v], a2[gr.u], a2[gr.v]);
        const double eb = calcularAnguloGraus(b1[gr.u], b1[gr.v], b2[gr.u], b2[gr.v]);
        angulos[g] = eb - ea;
    }
    // Group g belongs to the pictures whose lado is g + 1. The ratio multiplies the present x
    // scale and the result is set on all three axes, so running this again scales further.
    if (alvo->listaAtores) {
        for (int g = 0; g < 3; ++g)
            for (CAtor* e : *alvo->listaAtores)
                if (e->imagem && e->lado == g + 1)
                    e->imagem->SetScale(razoes[g] * e->imagem->GetScale()[0]);
    }
    // Slice orientation and angulation state are reset before the new angles are applied to the
    // volume.
    if (alvo->conjuntoCortes)
        alvo->conjuntoCortes->reiniciarOrientacao(false, false);
    alvo->tipoAngulacao = 0;
    alvo->angulacaoAtiva = false;
    if (alvo->volume3d)
        alvo->volume3d->aplicarAngulacao(angulos[0], -angulos[1], angulos[2], true, true);
    // The first oblique receives the same three angles as the volume, with the same negated second
    // one, so the two agree.
    if (!alvo->obliquos.isEmpty()) {
        CObliquo* o = alvo->obliquos.first();
        o->angx = angulos[0];
        o->angy = -angulos[1];
        o->angz = angulos[2];
    }
    alvo->setProgresso(100);
    if (alvo->conjuntoCortes)
        alvo->conjuntoCortes->renderizarTodos();
    alvo->renderizar3d();
}
