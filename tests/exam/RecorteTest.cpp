// Crop box of the exam controller and the opening steps around it: switching cropping on
// and off (the "ignorarRecorte" setting, the oblique-cut mode, elements of phases that an
// evaluation item keeps out), the voxel range and origin of a cut volume, the ".def" side
// file of a volume file and the "Teste" setting.
#include "ExameTeste.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CProjeto.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "GravacaoVolume.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"

#include <vtkActor.h>
#include <vtkImageResliceMapper.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkTubeFilter.h>
#include <vtkXMLImageDataReader.h>

namespace
{
// A volume whose voxel (i, j, k) holds i + 100 j + 1000 k (short, or the same as float).
vtkSmartPointer<vtkImageData> volumeNumerado(int nx, int ny, int nz, double espacamento, bool real = false,
                                             const double origem[3] = nullptr)
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(nx, ny, nz);
    img->SetSpacing(espacamento, espacamento, espacamento);
    if (origem)
        img->SetOrigin(origem[0], origem[1], origem[2]);
    img->AllocateScalars(real ? VTK_FLOAT : VTK_SHORT, 1);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                img->SetScalarComponentFromDouble(i, j, k, 0, i + 100 * j + 1000 * k);
    return img;
}

int planos(vtkAbstractMapper* m)
{
    return m && m->GetClippingPlanes() ? m->GetClippingPlanes()->GetNumberOfItems() : 0;
}

CAtor* novoElemento(int fase, bool curva = false)
{
    auto* a = new CAtor();
    vtkNew<vtkSphereSource> esfera;
    esfera->SetCenter(5, 5, 5);
    esfera->SetRadius(2);
    vtkNew<vtkPolyDataMapper> m;
    m->SetInputConnection(esfera->GetOutputPort());
    a->ator = vtkSmartPointer<vtkActor>::New();
    a->ator->SetMapper(m);
    a->fase = fase;
    if (curva) {
        // A tube curve: its second actor is the one the crop acts on.
        a->tubo = vtkSmartPointer<vtkTubeFilter>::New();
        vtkNew<vtkPolyDataMapper> m2;
        m2->SetInputConnection(esfera->GetOutputPort());
        a->ator2 = vtkSmartPointer<vtkActor>::New();
        a->ator2->SetMapper(m2);
    }
    return a;
}

class Recorte : public ExameTeste
{
protected:
    void abrirComCortes(double espacamento = 1.0)
    {
        abrirComJanelas(caminho("vol.dvux"), volumeNumerado(24, 24, 24, espacamento));
    }
    int cortesRecortados()
    {
        int n = 0;
        for (CCorte2d* c : controle->conjuntoCortes->getCortes())
            if (planos(c->getMapper()) > 0)
                ++n;
        return n;
    }
    CCaixaRecorte* caixa() { return controle->conjuntoCortes->caixaRecorte; }
    void definirCaixa(double x1, double x2, double y1, double y2, double z1, double z2)
    {
        CCaixaRecorte* c = caixa();
        c->x1 = x1, c->x2 = x2, c->y1 = y1, c->y2 = y2, c->z1 = z1, c->z2 = z2;
        c->calcularCentroTamanho();
    }
};
}

TEST_F(Recorte, SwitchingOnFollowsIgnoreSettingAndObliqueCutAndOffUndoesIt)
{
    struct Caso
    {
        const char* ignorar;
        int angulacao;
        bool volumeRecortado;
        int cortes;
    };
    const Caso casos[] = {
        {"N", 0, true, 3},
        {"S", 0, false, 0},   // volume and slice views stay whole, elements are still clipped
        {"N", 2, true, 0},    // oblique cut: the volume is clipped, the slice views are not
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string("ignorarRecorte=") + caso.ignorar + " tipoAngulacao=" + std::to_string(caso.angulacao));
        novoControle();
        abrirComCortes();
        CParametros::getInstancia()->gravarValor("ignorarRecorte", caso.ignorar, true);
        controle->tipoAngulacao = caso.angulacao;
        CAtor* malha = novoElemento(0);
        CAtor* tubo = novoElemento(0, true);
        controle->listaAtores->append(malha);
        controle->listaAtores->append(tubo);
        definirCaixa(2, 20, 3, 21, 4, 22);

        controle->aplicarRecorte(true);
        EXPECT_EQ(bool(controle->mapperVolume->GetCropping()), caso.volumeRecortado);
        if (caso.volumeRecortado) {
            const double* r = controle->mapperVolume->GetCroppingRegionPlanes();
            EXPECT_DOUBLE_EQ(r[0], 2);
            EXPECT_DOUBLE_EQ(r[1], 20);
            EXPECT_DOUBLE_EQ(r[5], 22);
        }
        EXPECT_EQ(cortesRecortados(), caso.cortes);
        EXPECT_EQ(planos(malha->ator->GetMapper()), 6);
        EXPECT_EQ(planos(tubo->ator2->GetMapper()), 6);

        controle->aplicarRecorte(false);
        EXPECT_FALSE(controle->mapperVolume->GetCropping());
        EXPECT_EQ(cortesRecortados(), 3);   // switching off clips the slice views to the box
        EXPECT_EQ(planos(malha->ator->GetMapper()), 0);
        EXPECT_EQ(planos(tubo->ator2->GetMapper()), 0);
        CParametros::getInstancia()->valores.clear();
    }
}

TEST_F(Recorte, ElementsOfPhasesMarkedWithPlusStayOutOfTheCrop)
{
    struct Caso
    {
        const char* texto;
        bool fora;
    };
    const Caso casos[] = {
        {"+guia", true},     // the word, in any case, within the phase's file name
        {"guia", false},     // without the plus sign nothing stays out
        {"+implante", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        novoControle();
        abrirComCortes();
        auto* fase = new CFases();
        fase->numero = 7;
        fase->setArquivo("modelos/Cirurgia_GUIA_superior.stl");
        controle->dadosProjeto->getFases()->append(fase);
        auto* item = new CRelatoriosDetalhe();
        item->tipo = 4;
        item->texto = caso.texto;
        controle->avaliacaoAtual->detalhes->append(item);

        CAtor* daFase = novoElemento(7, true);
        CAtor* outro = novoElemento(3);
        controle->listaAtores->append(daFase);
        controle->listaAtores->append(outro);
        // Clipped before, so that staying out shows as losing the planes.
        CControleExame::adicionarPlanosCaixa(0, 1, 0, 1, 0, 1, daFase->ator->GetMapper());
        CControleExame::adicionarPlanosCaixa(0, 1, 0, 1, 0, 1, daFase->ator2->GetMapper());

        controle->aplicarRecorte(true);
        EXPECT_EQ(planos(daFase->ator->GetMapper()), caso.fora ? 0 : 6);
        EXPECT_EQ(planos(daFase->ator2->GetMapper()), caso.fora ? 0 : 6);
        EXPECT_EQ(planos(outro->ator->GetMapper()), 6);
        controle->avaliacaoAtual->detalhes->removeAll(item);
        delete item;
    }
}

TEST_F(Recorte, OwnBoxOfAnElementAndResetToVisibleBounds)
{
    abrirComCortes();
    // The box first holds the volume's bounds (24 voxels of 1 mm).
    EXPECT_DOUBLE_EQ(caixa()->x1, 0);
    EXPECT_DOUBLE_EQ(caixa()->x2, 23);
    EXPECT_DOUBLE_EQ(caixa()->centroZ, 11.5);
    EXPECT_DOUBLE_EQ(caixa()->tamanhoY, 23);

    // A hidden volume element and no other shown element: defined, empty bounds.
    controle->listaAtores->first()->status = 1;
    controle->reiniciarRecorte();
    EXPECT_DOUBLE_EQ(caixa()->x1, 0);
    EXPECT_DOUBLE_EQ(caixa()->x2, 0);
    EXPECT_DOUBLE_EQ(caixa()->z2, 0);

    // A shown element alone gives its own bounds.
    CAtor* malha = novoElemento(0);
    controle->listaAtores->append(malha);
    controle->reiniciarRecorte();
    EXPECT_NEAR(caixa()->x1, 3, 0.1);   // a tessellated sphere
    EXPECT_NEAR(caixa()->x2, 7, 0.1);

    // An element with its own box is clipped by that box.
    definirCaixa(0, 23, 0, 23, 0, 23);
    malha->recortado = true;
    malha->crop = new CCaixaRecorte();
    malha->crop->x1 = 4;
    malha->crop->x2 = 6;
    controle->aplicarRecorte(true);
    auto* p = vtkPlane::SafeDownCast(malha->ator->GetMapper()->GetClippingPlanes()->GetItem(5));
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->GetOrigin()[0], 6);   // the -x plane at the element's own xmax
}

TEST_F(Recorte, CutVolumeTakesTheBoxVoxelsAndFillsOutsideWithEmpty)
{
    abrirComCortes(0.5);
    for (bool real : {false, true}) {
        SCOPED_TRACE(real ? "float" : "short");
        // 30 voxels of 0.5 mm along x (0 .. 14.5): the box's x range 10 .. 20 is voxels 20 .. 40.
        auto fonte = volumeNumerado(30, 12, 12, 0.5, real);
        definirCaixa(10, 20, 1, 3, 2, 4);
        CControleExame::extrairVolumeRecortado(controle.get(), 3, fonte);
        int e[6];
        fonte->GetExtent(e);
        EXPECT_EQ(e[1] - e[0] + 1, 21);   // i0 = 20, i1 = 40
        EXPECT_EQ(e[3] - e[2] + 1, 5);    // j 2 .. 6
        EXPECT_EQ(e[5] - e[4] + 1, 5);    // k 4 .. 8
        EXPECT_EQ(e[0], 0);
        EXPECT_DOUBLE_EQ(fonte->GetOrigin()[0], 10);
        EXPECT_DOUBLE_EQ(fonte->GetOrigin()[1], 1);
        EXPECT_DOUBLE_EQ(fonte->GetOrigin()[2], 2);
        EXPECT_DOUBLE_EQ(fonte->GetSpacing()[0], 0.5);
        EXPECT_EQ(fonte->GetScalarType(), real ? VTK_FLOAT : VTK_SHORT);
        // Voxel (0, 0, 0) is the source's (20, 2, 4); from source x 30 on the box is outside.
        EXPECT_DOUBLE_EQ(fonte->GetScalarComponentAsDouble(0, 0, 0, 0), 20 + 200 + 4000);
        EXPECT_DOUBLE_EQ(fonte->GetScalarComponentAsDouble(9, 4, 4, 0), 29 + 600 + 8000);
        EXPECT_DOUBLE_EQ(fonte->GetScalarComponentAsDouble(10, 0, 0, 0), -1500);
        EXPECT_DOUBLE_EQ(fonte->GetScalarComponentAsDouble(20, 4, 4, 0), -1500);
        // The cut volume becomes the working volume.
        EXPECT_EQ(controle->imagem->GetNumberOfPoints(), fonte->GetNumberOfPoints());
    }
}

TEST_F(Recorte, CutVolumeOfAVolumeAwayFromTheOriginKeepsItsVoxels)
{
    abrirComCortes();
    const double origem[3] = {100, -50, 20};
    auto fonte = volumeNumerado(20, 20, 20, 1.0, false, origem);
    // A box over the source's voxels 5 .. 9 along each axis, in world millimetres.
    definirCaixa(105, 109, -45, -41, 25, 29);
    CControleExame::extrairVolumeRecortado(controle.get(), 3, fonte);
    int e[6];
    fonte->GetExtent(e);
    EXPECT_EQ(e[1] - e[0] + 1, 5);
    EXPECT_DOUBLE_EQ(fonte->GetOrigin()[0], 105);
    EXPECT_DOUBLE_EQ(fonte->GetScalarComponentAsDouble(0, 0, 0, 0), 5 + 500 + 5000);
    EXPECT_DOUBLE_EQ(fonte->GetScalarComponentAsDouble(4, 4, 4, 0), 9 + 900 + 9000);
}

TEST_F(Recorte, SavedCutVolumeStartsAtTheWorldOrigin)
{
    abrirComCortes();
    definirCaixa(10, 15, 20, 22, 3, 5);
    const QString nome = caminho("cortado.dfx");
    ASSERT_TRUE(controle->salvarVolume(QFile::encodeName(nome).constData(), 0, true, true, 0));
    vtkNew<vtkXMLImageDataReader> leitor;
    leitor->SetFileName(QFile::encodeName(nome).constData());
    leitor->Update();
    vtkImageData* lido = leitor->GetOutput();
    int e[6];
    lido->GetExtent(e);
    EXPECT_EQ(e[1] - e[0] + 1, 6);
    EXPECT_EQ(e[3] - e[2] + 1, 3);
    EXPECT_EQ(e[5] - e[4] + 1, 3);
    // Origin (-10, -20, -3): the first grid point lies at the world origin.
    EXPECT_DOUBLE_EQ(lido->GetOrigin()[0], -10);
    EXPECT_DOUBLE_EQ(lido->GetOrigin()[1], -20);
    EXPECT_DOUBLE_EQ(lido->GetOrigin()[2], -3);
    double p[3];
    lido->GetPoint(0, p);
    EXPECT_NEAR(p[0], 0, 1e-9);
    EXPECT_NEAR(p[1], 0, 1e-9);
    EXPECT_NEAR(p[2], 0, 1e-9);
    EXPECT_DOUBLE_EQ(lido->GetScalarComponentAsDouble(e[0], e[2], e[4], 0), 10 + 2000 + 3000);
}

// ---- opening: the ".def" side file and the "Teste" setting ----

TEST_F(Recorte, SideFileMarksTheVolumeAsAlreadyTurnedOnlyWhenAllAgree)
{
    struct Caso
    {
        const char* nome;
        QByteArray def;   // empty: no side file
        double angulosProjeto;
        bool angulado;
    };
    const Caso casos[] = {
        {"a.dvux", R"({"ax": 10, "ay": 0, "az": 5, "original": false})", 3, true},
        {"b.dfx", R"({"ax": 10})", 3, true},
        {"c.DFX", R"({"ax": 10})", 3, true},            // ".dfx" in any case
        {"d.DVUX", R"({"ax": 10})", 3, false},          // ".dvux" only in lower case
        {"e.dvux", R"({"ax": 0, "ay": 0, "az": 0})", 3, false},
        {"f.dvux", R"({"ax": 10, "original": true})", 3, false},
        {"g.dvux", R"({"ax": 10})", 0, false},          // the project holds no head angles
        {"h.dvux", "{ax: 10, not json", 3, false},
        {"i.dvux", "", 3, false},
    };
    auto volume = volumeNumerado(8, 8, 8, 1.0);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        novoControle();
        const QString arquivo = caminho(caso.nome);
        // Written under a lower-case name, so that the form is the same for every case.
        const QString escrito = caminho(QString(caso.nome).toLower() + ".tmp.dvux");
        ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(escrito).constData(), volume, 0));
        QFile::remove(arquivo);
        ASSERT_TRUE(QFile::rename(escrito, arquivo));
        if (!caso.def.isEmpty()) {
            QFile def(arquivo + ".def");
            ASSERT_TRUE(def.open(QIODevice::WriteOnly));
            def.write(caso.def);
        }
        controle->projeto->angx = caso.angulosProjeto;
        ASSERT_TRUE(abrir(arquivo)) << controle->erroLeitura.toStdString();
        EXPECT_EQ(controle->volumeJaAngulado, caso.angulado);
        EXPECT_FALSE(controle->arquivoUnico);
    }
}

TEST_F(Recorte, TestSettingOpensWithoutSliceViews)
{
    CParametros::getInstancia()->gravarValor("Teste", "S", true);
    const QString arquivo = caminho("t.dvux");
    ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), volumeNumerado(8, 8, 8, 1.0), 0));
    ASSERT_TRUE(abrir(arquivo)) << controle->erroLeitura.toStdString();
    EXPECT_EQ(controle->conjuntoCortes, nullptr);
    ASSERT_NE(controle->volume3d, nullptr);
    EXPECT_EQ(controle->listaAtores->size(), 1);
    // Cropping without a slice-view set changes nothing and does not fail.
    controle->aplicarRecorte(true);
    EXPECT_FALSE(controle->mapperVolume->GetCropping());
}
