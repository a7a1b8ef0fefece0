// Curve and picture elements of the exam controller: duplicating and closing curves, and
// laying pictures (photographs, radiographs) into the slice views as scene elements.
#include "CControleExame.h"

#include <QFile>

#include "CAtor.h"
#include "CCalculoCefalometrico.h"
#include "CFases.h"
#include "CItemTemplate.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CPonto3d.h"
#include "CPropriedadesElemento.h"
#include "CTemplate.h"
#include "Geometria.h"
#include "IPainelPanoramico.h"
#include "LeituraImagem2d.h"
#include "scene/AtorOutraJanela.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"
#include "persistence/Ferramenta.h"

#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReader2.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace
{
// Default scale of the axial photographs (millimetres per pixel of the usual camera).
constexpr double ESCALA_FOTOGRAFIA = 0.17402;

// The element view code of each picture kind (1 to 7).
int ladoDoTipo(int tipo)
{
    static const int lados[8] = {-1, 3, 103, 1, 101, 2, 4, 500};
    return tipo >= 1 && tipo <= 7 ? lados[tipo] : -1;
}
} // namespace

// ---- curves ----

CAtor* CControleExame::duplicarCurva(const QString& nome, double deslocamento)
{
    if (!listaAtores || elementoSelecionado < 0 || elementoSelecionado >= listaAtores->size())
        return nullptr;
    const CAtor* fonte = listaAtores->at(elementoSelecionado);
    if (!fonte->curva || fonte->curva->itens->isEmpty())
        return nullptr;
    const QList<CItemTemplate*>& itens = *fonte->curva->itens;

    // The middle between the first point and the rightmost one, in whole millimetres.
    double maiorX = itens.first()->x;
    for (const CItemTemplate* p : itens)
        maiorX = std::max(maiorX, p->x);
    const int m = (static_cast<int>(itens.first()->x) + static_cast<int>(maiorX)) / 2;

    // Copy the points first: the source's list may be the new element's list's neighbour.
    QList<CItemTemplate> pontos;
    for (const CItemTemplate* p : itens)
        pontos << *p;
    const bool fechado = fonte->curva->fechado;

    CAtor* novo = listaAtores->novaCurva(nome.isEmpty() ? *fonte->nome : nome);
    for (const CItemTemplate& p : pontos) {
        double x = espelharCurva ? 2.0 * m - p.x : p.x;
        double y = p.y;
        if (deslocamento != 0.0) {
            if (p.x < m - 10)
                x -= deslocamento;
            else if (p.x > m + 10)
                x += deslocamento;
            else
                y += deslocamento;
        }
        novo->adicionarPonto(0, x, y, p.z);
    }
    novo->fase = faseAtual ? faseAtual->numero : 0;
    novo->curva->fechado = fechado;
    listaAtores->atualizarCurva(listaAtores->indexOf(novo));
    return novo;
}

CAtor* CControleExame::duplicarElemento()
{
    return duplicarCurva(QString(), 0.0);
}

void CControleExame::fecharCurva(int indice)
{
    if (!listaAtores || indice < 0 || indice >= listaAtores->size() || !listaAtores->at(indice)->curva)
        return;
    listaAtores->at(indice)->curva->fechado = true;
    modificado = true;
    listaAtores->atualizarCurva(indice);
    if (conjuntoCortes)
        conjuntoCortes->renderizarTodos();
}

// ---- pictures ----

CCorte2d* CControleExame::vistaImagem(int tipo)
{
    if (!conjuntoCortes)
        return nullptr;
    // The coronal, sagittal and axial views by their role: the set's list also holds the
    // extra views (the smile view is made between the coronal and the sagittal one).
    switch (tipo) {
    case 1: return conjuntoCortes->getCorteAxial();
    case 2: return conjuntoCortes->getCorte(TipoVista::Axial2);
    case 3: return conjuntoCortes->getCorteCoronal();
    case 4: return conjuntoCortes->getCorte(TipoVista::Sorriso);
    case 5: return conjuntoCortes->getCorteSagital();
    case 7: return conjuntoCortes->getCorte(TipoVista::Imagem);
    default: return nullptr;
    }
}

void CControleExame::adicionarImagem(const char* caminho, int tipo, int reservado, bool oculto)
{
    Q_UNUSED(reservado);
    const int lado = ladoDoTipo(tipo);
    if (!caminho || lado < 0 || !listaAtores)
        return;
    // Every kind but the panoramic one needs its slice view; the panoramic kind goes into the
    // panoramic pane when there is one.
    CCorte2d* vista = vistaImagem(tipo);
    vtkRenderer* renderizador = nullptr;
    if (tipo == 6)
        renderizador = painelPanoramico ? painelPanoramico->getRenderer() : nullptr;
    else if (vista)
        renderizador = vista->getRenderizador();
    else
        return;

    const QString nome = QFile::decodeName(caminho);
    vtkSmartPointer<vtkImageReader2> leitor = lerImagem2d(caminho);
    if (!leitor) {
        gravarLog(QStringLiteral("Picture not readable: ") + nome);
        return;
    }
    auto imagem = vtkSmartPointer<vtkImageActor>::New();
    imagem->GetMapper()->SetInputConnection(leitor->GetOutputPort());
    imagem->GetProperty()->SetOpacity(1.0);

    // Picture views lay their pictures side by side at the pictures' own scale.
    double xVizinha = 0.0;
    if (tipo == 7) {
        for (const CAtor* e : *listaAtores) {
            if (e->lado != TipoVista::Imagem)
                continue;
            vtkProp3D* prop = e->imagem ? e->imagem.GetPointer() : static_cast<vtkProp3D*>(e->ator.GetPointer());
            xVizinha = prop ? prop->GetBounds()[1] : 0.0;
        }
        imagem->SetScale(escalaPelaResolucao(nome));
    }
    if (renderizador)
        renderizador->AddActor(imagem);
    if (oculto)
        imagem->SetVisibility(0);
    if (tipo == 1)
        atorImagemAxial = imagem;
    else if (tipo == 2)
        atorImagemAxial2 = imagem;

    CAtor* elemento = listaAtores->adicionarImagem(imagem, nome, lado, faseAtual ? faseAtual->numero : 0);
    if (oculto)
        listaAtores->setVisibilidade(elemento, false);

    if (modoAbertura == ModoAbertura::Imagem) {
        // Picture study: the picture is the study; it faces the camera of its view.
        if (CCorte2d* axial = vistaImagem(1))
            axial->setFerramenta(Ferramenta::JanelaNivel);
        CCorte2d* camera = nullptr;
        switch (tipo) {
        case 1: camera = vista; break;
        case 3: camera = vista; imagem->RotateX(-90.0); break;
        case 4: camera = vista; imagem->RotateX(-90.0); break;
        case 5: camera = vista; imagem->RotateY(-90.0); imagem->RotateZ(90.0); break;
        default: break;
        }
        if (camera)
            camera->reiniciarCamera();
        // The 3-D view shows the picture through an image actor of its own (one mapper drawn
        // in two windows leaves their panes black).
        if (volume3d && volume3d->renderer)
            volume3d->renderer->AddActor(atorParaOutraJanela(imagem));
        return;
    }

    listaAtores->propriedadesLidas = CPropriedadesElemento::ler(nome, elemento);
    if (!listaAtores->propriedadesLidas) {
        const double xmax = limites[1], ymax = limites[3], zmax = limites[5];
        const double* pos = imagem->GetPosition();
        const double x = pos[0], y = pos[1], z = pos[2];
        // The picture's own width against the volume's: a picture wider than the volume is
        // shrunk to it, a narrower one keeps its size.
        const double larguraPropria = leitor->GetOutput()->GetBounds()[1];
        double r = larguraPropria != 0.0 ? xmax / larguraPropria : 1.0;
        if (r > 1.0)
            r = 1.0;
        switch (tipo) {
        case 1:
            imagem->SetPosition(x, y, zmax + 1.0);
            imagem->SetScale(ESCALA_FOTOGRAFIA);
            alinharImagemPorPontos(imagem, 35, 39, 676, 677);
            break;
        case 2:
            imagem->SetPosition(x, y + zmax / 2.0, 0.0);
            imagem->RotateX(180.0);
            imagem->SetScale(ESCALA_FOTOGRAFIA);
            alinharImagemPorPontos(imagem, 36, 42, 679, 678);
            break;
        case 3:
        case 4:
            imagem->SetPosition(x, ymax + 1.0, zmax + 1.0);
            imagem->RotateX(-90.0);
            imagem->SetScale(r);
            break;
        case 5:
            imagem->SetPosition(0.0, y, zmax - 1.0);
            imagem->RotateY(-90.0);
            imagem->RotateZ(90.0);
            imagem->SetScale(r);
            break;
        case 6:
            imagem->SetPosition(0.0, y, zmax - 1.0);
            imagem->RotateY(-90.0);
            imagem->SetScale(0.3);
            break;
        case 7:
            imagem->SetPosition(xVizinha, y, z);
            break;
        default:
            break;
        }
    }

    if (tipo == 6) {
        if (painelPanoramico)
            painelPanoramico->renderizar();
    } else if (tipo != 7) {
        // Both axial kinds are seen in the axial view.
        CCorte2d* alvo = vistaImagem(tipo <= 2 ? 1 : tipo);
        if (alvo)
            alvo->renderizar();
    }
}

void CControleExame::alinharImagemPorPontos(vtkProp3D* imagem, int a, int b, int c, int d)
{
    CCalculoCefalometrico* calculo = calculoCefalometrico();
    CPonto3d pa, pb, pc, pd;
    if (!calculo->posicaoPonto(a, &pa) || !calculo->posicaoPonto(b, &pb) || !calculo->posicaoPonto(c, &pc)
        || !calculo->posicaoPonto(d, &pd))
        return;
    const double angulo1 = calcularAnguloGraus(pa.x, pa.y, pb.x, pb.y);
    const double angulo2 = calcularAnguloGraus(pc.x, pc.y, pd.x, pd.y);
    const double l1 = distancia2d(pa.x, pa.y, pb.x, pb.y);
    const double l2 = distancia2d(pc.x, pc.y, pd.x, pd.y);
    if (l2 > 0.0) {
        const double s = l1 / l2;
        const double* pos = imagem->GetPosition();
        imagem->SetPosition(pos[0] - (s * pc.x - pa.x), pos[1] - (s * pc.y - pa.y), limites[5] + 1.0);
        imagem->RotateZ(angulo2 - angulo1);
        imagem->SetScale(s);
    }
    irParaPonto(35);
}
