// The 3-D volume property written as a ".flt" text layer file and read back; the factor
// calculation and calculated landmarks as the persistence layer reaches them.
#include "ExameTeste.h"

#include "AdaptadorExamePST.h"
#include "CCalculoCefalometrico.h"
#include "CDesenho.h"
#include "CFatores.h"
#include "CFiltro3d.h"
#include "CListaDesenhos.h"
#include "CPonto3d.h"
#include "CPontos.h"
#include "IExamePST.h"
#include "views/CVolume3d.h"

#include <QFile>

#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <map>

namespace {

// Saves a volume property and the 3-D background as text, compares the file byte for byte and
// loads it again, both into a CFiltro3d and into the view. The save tests call montarVolume first,
// since it creates the volume and view whose values are written. The last test needs neither: it
// marks landmarks, gives the calculation object its lookup functions and then asks for a factor
// and for positions through the adapter.
class PropriedadesVolumeTeste : public ExameTeste
{
protected:
    // A volume whose property has two colour nodes, two opacity nodes and an empty
    // gradient function, and a 3-D view whose background is (0.2, 0.4, 0.6).
    void montarVolume()
    {
        controle->volume = vtkSmartPointer<vtkVolume>::New();
        vtkNew<vtkColorTransferFunction> cor;
        // The last two arguments are the node's midpoint and sharpness, which end its line in the
        // file.
        cor->AddRGBPoint(-1000, 0, 0, 0, 0.5, 0);
        cor->AddRGBPoint(2000, 1, 0.5, 0.25, 0.5, 0.1);
        cor->SetColorSpace(1);
        vtkNew<vtkPiecewiseFunction> opacidade;
        // No midpoint or sharpness is given, so VTK's defaults of 0.5 and 0 appear in the file.
        opacidade->AddPoint(-1000, 0);
        opacidade->AddPoint(2000, 0.8);
        vtkNew<vtkPiecewiseFunction> gradiente;
        vtkNew<vtkVolumeProperty> p;
        p->SetColor(cor);
        p->SetScalarOpacity(opacidade);
        p->SetGradientOpacity(gradiente);
        p->SetInterpolationTypeToLinear();
        p->ShadeOn();
        // Diffuse and specular are left unset; the 0.700 and 0.200 expected in the file are VTK's
        // defaults.
        p->SetAmbient(0.18);
        p->SetSpecularPower(38);
        controle->volume->SetProperty(p);
        controle->volume3d = new CVolume3d();
        controle->volume3d->renderer->SetBackground(0.2, 0.4, 0.6);
    }
    QString caminho() const { return pasta.path() + "/dados/salvo.flt"; }
};

TEST_F(PropriedadesVolumeTeste, SavedFilterReloadsWithTheSameBackground)
{
    montarVolume();
    ASSERT_TRUE(controle->salvarPropriedadesVolume(QFile::encodeName(caminho()).constData()));

    QFile f(caminho());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each function starts with its node count, so the empty gradient function is a lone 0 with no
    // node lines. The background closes the file on a 0 to 255 scale: 0.2 * 255 = 51, 0.4 * 255 =
    // 102, 0.6 * 255 = 153.
    const QByteArray esperado =
        "2\n"
        "-1000.000 0.000 0.000 0.000 0.500 0.000\n"
        "2000.000 1.000 0.500 0.250 0.500 0.100\n"
        "2\n"
        "-1000.000 0.000 0.500 0.000\n"
        "2000.000 0.800 0.500 0.000\n"
        "0\n"
        "1\n1\n0.180\n0.700\n0.200\n38.000\n1.000\n0\n1\n1\n"
        "51.000 102.000 153.000\n";
    EXPECT_EQ(f.readAll(), esperado);
    f.close();

    CFiltro3d lido;
    lido.lerArquivoTexto(caminho());
    // The reader keeps the file's 0 to 255 scale; only the renderer, checked further down, is back
    // at 0 to 1.
    EXPECT_DOUBLE_EQ(lido.background0, 51.0);
    EXPECT_DOUBLE_EQ(lido.background2, 153.0);

    // Loading it into a fresh view gives that view the same background colour.
    controle->volume3d->renderer->SetBackground(0, 0, 0);
    controle->volume3d->camadasTexto = {QFile::encodeName(caminho()).toStdString()};
    controle->volume3d->lerCamadasTexto(controle->volume);
    double fundo[3];
    controle->volume3d->renderer->GetBackground(fundo);
    EXPECT_NEAR(fundo[0], 0.2, 1e-9);
    EXPECT_NEAR(fundo[1], 0.4, 1e-9);
    EXPECT_NEAR(fundo[2], 0.6, 1e-9);
    EXPECT_EQ(controle->volume->GetProperty()->GetRGBTransferFunction()->GetSize(), 2);
}

TEST_F(PropriedadesVolumeTeste, WriteIntoAMissingFolderFails)
{
    montarVolume();
    // Saving must report the failure and must not create the absent folders.
    const QString ausente = pasta.path() + "/nao/existe/x.flt";
    EXPECT_FALSE(controle->salvarPropriedadesVolume(QFile::encodeName(ausente).constData()));
    EXPECT_FALSE(QFile::exists(ausente));
}

TEST_F(PropriedadesVolumeTeste, PersistenceSeesFactorValuesAndCalculatedLandmarks)
{
    // Marks a landmark by adding a drawing that carries its id and position. Only 3 and 4 are
    // marked, so 9 and 10 exist just as definitions.
    auto marcar = [&](int id, double x, double y, double z) {
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = id;
        d->setPontoInicial(x, y, z);
        controle->pontosMarcados->adicionar(d);
    };
    marcar(3, 0, 0, 0);
    marcar(4, 6, 8, 0);
    // The map owns the definitions and buscarPonto hands out bare pointers into it, so it has to
    // outlive the queries below.
    std::map<int, std::unique_ptr<CPontos>> pontos;
    for (int id : {3, 4, 9, 10}) {
        pontos[id] = std::make_unique<CPontos>();
        pontos[id]->id = id;
    }
    pontos[9]->tipo = 1;           // calculated: midpoint of 3 and 4
    pontos[9]->tipoCalculo = 1;
    pontos[9]->pontoF1 = 3;
    pontos[9]->pontoF2 = 4;
    CFatores distancia;
    distancia.id = 50;
    // This calculation type gives the distance between the two points: from (0, 0, 0) to (6, 8, 0)
    // it is sqrt(36 + 64) = 10.
    distancia.tipoCalculo = 5;
    distancia.ponto1 = 3;
    distancia.ponto2 = 4;

    CCalculoCefalometrico* calculo = controle->calculoCefalometrico();
    calculo->temCortes = [] { return true; };
    // An id without a definition yields null, the path that 77 takes below.
    calculo->buscarPonto = [&](int id) -> CPontos* {
        auto it = pontos.find(id);
        return it == pontos.end() ? nullptr : it->second.get();
    };

    IExamePST* exame = controle->adaptadorPST();
    EXPECT_DOUBLE_EQ(exame->calcularFator(&distancia), 10.0);

    struct Caso { int id; bool achado; double x, y; };
    // Landmark 9 has no drawing, so its position comes from the marked ones: (0 + 6) / 2 = 3 and
    // (0 + 8) / 2 = 4.
    const Caso casos[] = {
        {4, true, 6, 8},        // marked
        {9, true, 3, 4},        // calculated
        {10, false, 0, 0},      // defined, not marked, not calculated
        {77, false, 0, 0},      // undefined
    };
    for (const Caso& c : casos) {
        CPonto3d p;
        EXPECT_EQ(exame->posicaoPonto(c.id, &p), c.achado) << c.id;
        // Coordinates are compared only for a found landmark; otherwise just the false result
        // counts.
        if (c.achado) {
            EXPECT_DOUBLE_EQ(p.x, c.x) << c.id;
            EXPECT_DOUBLE_EQ(p.y, c.y) << c.id;
        }
    }
}

} // namespace
