// Fixture of the exam tests that need an open study with its views: a small volume opened
// as the program opens it, the 3-D view and the coronal, sagittal and axial views in
// off-screen windows, landmark and factor definitions held by the test, and a recording
// main window as the controller's listener.
#pragma once

#include "ExameTeste.h"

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
#include "CPontos.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "Geometria.h"
#include "GravacaoVolume.h"
#include "support/FakeJanelaPrincipal.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkImageActor.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageProperty.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <cmath>
#include <map>

// Builds a synthetic study and gives tests direct access to its marks, factors, actors, phases and
// clipping state. A generated volume is written to disk and opened by the base fixture, then the
// 3-D window and the listeners are attached to the controller. Point and factor definitions stay
// in maps here, and the cephalometric calculation reaches them by id through two callbacks.
// Helpers that read views or clipping need abrirEstudo first, while definir and fator only fill
// the maps.
inline vtkSmartPointer<vtkImageData> volumeTeste(int n, double espacamento)
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(n, n, n);
    img->SetSpacing(espacamento, espacamento, espacamento);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    // Index order runs along x, then y, then z. With n = 25, voxel (0, 0, 3) has index 1875 and
    // holds 1875, while (0, 5, 3) has index 2000 and wraps to 0, so values stay within 0..1999.
    for (vtkIdType i = 0; i < img->GetNumberOfPoints(); ++i)
        p[i] = short(i % 2000);
    return img;
}

// A null mapper and a mapper without a plane collection both count as 0.
inline int planos(vtkAbstractMapper* m)
{
    return m && m->GetClippingPlanes() ? m->GetClippingPlanes()->GetNumberOfItems() : 0;
}

// Counts the renders of a window.
struct ContadorRender
{
    int n = 0;
    vtkNew<vtkCallbackCommand> cmd;
    void observar(vtkRenderWindow* janela)
    {
        // The callback gets a raw pointer to this counter, and the window keeps the command alive
        // by reference, so the counter must outlive the window's last render.
        cmd->SetClientData(this);
        cmd->SetCallback([](vtkObject*, unsigned long, void* dados, void*) { ++static_cast<ContadorRender*>(dados)->n; });
        janela->AddObserver(vtkCommand::StartEvent, cmd);
    }
};

// The tolerance is absolute and applies to each element, translation included.
inline bool matrizIdentidade(vtkMatrix4x4* m, double tolerancia = 1e-6)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(m->GetElement(i, j) - (i == j ? 1.0 : 0.0)) > tolerancia)
                return false;
    return true;
}

class EstudoExameTeste : public ExameTeste
{
protected:
    void SetUp() override
    {
        ExameTeste::SetUp();
        CCalculoCefalometrico* c = controle->calculoCefalometrico();
        // The callbacks are set on the controller made in SetUp; one made later by novoControle
        // does not have them. An unknown id gives nullptr.
        c->buscarPonto = [this](int id) -> CPontos* {
            auto it = pontos.find(id);
            return it == pontos.end() ? nullptr : it->second.get();
        };
        c->buscarFator = [this](int id) -> CFatores* {
            auto it = fatores.find(id);
            return it == fatores.end() ? nullptr : it->second.get();
        };
    }
    // The controller keeps callbacks and listener pointers into this fixture, so it must end while
    // the members below still exist.
    void TearDown() override
    {
        // The renderers hold the views' actors; the windows go before the controller.
        controle.reset();
        ExameTeste::TearDown();
    }

    // A 25^3 study of spacing 4 (0..96 mm) opened as the program does, with its 3-D window
    // and the coronal, sagittal and axial views in off-screen windows.
    void abrirEstudo()
    {
        abrirComJanelas(caminho("vol.dvux"), volumeTeste(25, 4.0));
        // A failed ASSERT leaves only abrirComJanelas, so without this check the lines below would
        // run on a study that did not open.
        if (HasFatalFailure())
            return;
        janela3d = vtkSmartPointer<vtkRenderWindow>::New();
        janela3d->SetOffScreenRendering(1);
        janela3d->SetSize(120, 100);
        janela3d->AddRenderer(controle->volume3d->renderer);
        controle->volume3d->janela = janela3d;
        controle->ouvinte = &ouvinte;
        controle->listaAtores->ouvinte = &ouvinte;
    }

    void definir(int id)
    {
        auto p = std::make_unique<CPontos>();
        p->id = id;
        p->nome = "P" + QByteArray::number(id);
        p->sigla = "S" + QByteArray::number(id);
        pontos[id] = std::move(p);
    }
    // Marking an id twice replaces its definition but adds a second drawing, and item then finds
    // the first one in the list.
    CDesenho* marcar(int id, double x, double y, double z)
    {
        definir(id);
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = id;
        d->setPontoInicial(x, y, z);
        controle->pontosMarcados->adicionar(d);
        return d;
    }
    CDesenho* item(int id)
    {
        for (CDesenho* d : controle->pontosMarcados->desenhos)
            if (d->id == id)
                return d;
        return nullptr;
    }
    CFatores* fator(int id, int tipoCalculo, int tipo, int p1, int p2, int p3 = 0)
    {
        auto f = std::make_unique<CFatores>();
        f->id = id;
        f->tipoCalculo = tipoCalculo;
        f->tipo = tipo;
        f->ponto1 = p1;
        f->ponto2 = p2;
        f->ponto3 = p3;
        f->cor = QColor(255, 0, 0);
        // Taken before the move, which empties f. The map keeps ownership, so the pointer is valid
        // until the same id is defined again.
        CFatores* r = f.get();
        fatores[id] = std::move(f);
        return r;
    }
    CRelatoriosDetalhe* itemAvaliacao(CRelatorios& a, int tipo, int fatorId = 0, const char* texto = "",
                                      double tamanho = 0)
    {
        auto* i = new CRelatoriosDetalhe;
        i->tipo = tipo;
        i->fator = fatorId;
        i->texto = texto;
        i->formatacao.tamanho = tamanho;
        a.detalhes->append(i);
        // The item is owned here while the report's list holds the same pointer, so the report
        // must not free it.
        itens.emplace_back(i);
        return i;
    }
    CAtor* esfera(int fase)
    {
        vtkNew<vtkSphereSource> s;
        s->SetCenter(40, 40, 40);
        s->SetRadius(5);
        vtkNew<vtkPolyDataMapper> m;
        // The actor keeps the mapper, and the mapper the source, by reference count, so both
        // survive the end of this method.
        m->SetInputConnection(s->GetOutputPort());
        auto ator = vtkSmartPointer<vtkActor>::New();
        ator->SetMapper(m);
        return controle->listaAtores->adicionarAtor(ator, "malha", 0, fase, 0, true);
    }
    CFases* fase(int numero, const char* arquivo)
    {
        auto* f = new CFases;
        f->numero = numero;
        f->setArquivo(arquivo);
        controle->dadosProjeto->getFases()->append(f);
        return f;
    }
    // A slice counts once, however many planes clip it.
    int cortesRecortados()
    {
        int n = 0;
        for (CCorte2d* c : controle->conjuntoCortes->getCortes())
            if (planos(c->getMapper()) > 0)
                ++n;
        return n;
    }
    // Horizontal plane z = 40 (factor 900) and sagittal plane x = 60 (factor 901).
    void planosReferencia()
    {
        // The three points share z = 40 and form a right angle with sides of 70 mm, so they are
        // not collinear and fix one plane.
        marcar(50, 10, 10, 40);
        marcar(51, 80, 10, 40);
        marcar(52, 10, 80, 40);
        marcar(53, 60, 10, 10);
        marcar(54, 60, 80, 10);
        marcar(55, 60, 10, 80);
        fator(900, 19, 0, 50, 51, 52);
        fator(901, 19, 0, 53, 54, 55);
    }
    // Fills d with the unit vector from the camera position towards its focal point.
    void direcaoCamera(double d[3])
    {
        controle->volume3d->renderer->GetActiveCamera()->GetDirectionOfProjection(d);
    }
    CCaixaRecorte* caixa() { return controle->conjuntoCortes->caixaRecorte; }

    std::map<int, std::unique_ptr<CPontos>> pontos;
    std::map<int, std::unique_ptr<CFatores>> fatores;
    std::vector<std::unique_ptr<CRelatoriosDetalhe>> itens;
    FakeJanelaPrincipal ouvinte;
    vtkSmartPointer<vtkRenderWindow> janela3d;
};

