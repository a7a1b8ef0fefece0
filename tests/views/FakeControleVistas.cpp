/*
 * Generates the synthetic volume and feeds it through an image-information stage into a volume
 * mapper, so the views work on a real VTK pipeline. tornarAtual() registers the object as the
 * current study and then creates the view objects; the destructor deletes them and withdraws the
 * registration. The item and point functions work on plain containers.
 */
#include "FakeControleVistas.h"

#include "persistence/CFiltro3dPST.h"
#include "persistence/CPontos.h"
#include "views/CConjuntoCortes.h"
#include "views/CVolume3d.h"

#include <cmath>
#include <vtkImageAlgorithm.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

vtkSmartPointer<vtkImageData> criarVolumeCT(int nx, int ny, int nz)
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(nx, ny, nz);
    img->SetSpacing(1, 1, 1);
    img->SetOrigin(0, 0, 0);
    img->AllocateScalars(VTK_SHORT, 1);
    const double cx = (nx - 1) / 2.0, cy = (ny - 1) / 2.0, cz = (nz - 1) / 2.0;
    // The half axes are 42% of each size, which keeps the ellipsoid inside the volume: with nx =
    // 80 it spans x from 5.9 to 73.1.
    const double rx = nx * 0.42, ry = ny * 0.42, rz = nz * 0.42;
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
            {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry, dz = (z - cz) / rz;
                const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
                short v = 0;
                if (r < 1.0)
                    v = r > 0.85 ? 2500 : 1000 + static_cast<short>(200 * std::sin(x * 0.3) * std::cos(y * 0.2));
                // Tested after the tissue so that the block overwrites it. In the 80 x 64 x 48
                // volume it covers x 42 to 56, y 28 to 35 and z 14 to 33.
                if (x > cx + 2 && x < cx + rx * 0.5 && y > cy - 4 && y < cy + 4 && std::fabs(z - cz) < nz * 0.2)
                    v = 3500;
                *static_cast<short*>(img->GetScalarPointer(x, y, z)) = v;
            }
    return img;
}

FakeControleVistas::FakeControleVistas(vtkImageData* volumeCT)
{
    imagem_ = volumeCT;
    informacao_ = vtkSmartPointer<vtkImageChangeInformation>::New();
    informacao_->SetInputData(volumeCT);
    informacao_->Update();
    mapper_ = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    mapper_->SetInputConnection(informacao_->GetOutputPort());
    volume_ = vtkSmartPointer<vtkVolume>::New();
    volume_->SetMapper(mapper_);
}

FakeControleVistas::~FakeControleVistas()
{
    delete conjunto_;
    delete volume3d_;
    // A used filter may be the very record held by the catalogue; those are skipped here so that
    // they are not freed twice.
    for (CFiltro3d* f : filtros3d_)
        if (!catalogo_ || !catalogo_->filtros.contains(f))
            delete f;
    // The resolver captured this object, so it must not outlive it.
    IControleVistas::definirResolvedor(nullptr);
}

void FakeControleVistas::tornarAtual(bool com3d)
{
    // Registered before the views are constructed, so they can already reach the study from their
    // constructors. Calling the function again keeps existing view objects.
    IControleVistas::definirResolvedor([this] { return static_cast<IControleVistas*>(this); });
    if (com3d && !volume3d_)
        volume3d_ = new CVolume3d();
    if (!conjunto_)
        conjunto_ = new CConjuntoCortes();
}

vtkImageChangeInformation* FakeControleVistas::mudancaInformacao() { return informacao_; }
vtkVolume* FakeControleVistas::volume() { return volume_; }
vtkVolumeMapper* FakeControleVistas::mapperVolume() { return mapper_; }

vtkImageData* FakeControleVistas::getImagemAtual()
{
    // Returns the filter's present output without running it; the result is null if that output is
    // not image data.
    if (filtroAtual_)
        return vtkImageData::SafeDownCast(filtroAtual_->GetOutputDataObject(0));
    return informacao_->GetOutput();
}

void FakeControleVistas::setPontoFinalMarcado(int i, double x, double y, double z, int tipo)
{
    itens[i].p2[0] = x;
    itens[i].p2[1] = y;
    itens[i].p2[2] = z;
    itens[i].tipo = tipo;
}

int FakeControleVistas::novoPontoMarcado(int tipoVista)
{
    ItemFake item;
    item.vista = tipoVista;
    itens.push_back(item);
    return static_cast<int>(itens.size()) - 1;
}

CPontos* FakeControleVistas::catalogoPonto(int i)
{
    if (i < 0 || i >= static_cast<int>(catalogo.size()))
        return nullptr;
    return catalogo[i].get();
}

bool FakeControleVistas::getPonto(int id, double p[3])
{
    // An unknown id leaves p untouched.
    auto it = marcados.find(id);
    if (it == marcados.end())
        return false;
    for (int k = 0; k < 3; ++k)
        p[k] = it->second[k];
    return true;
}

void FakeControleVistas::copiarPontoParaDesenho(int i, int id, const QString& sigla)
{
    itens[i].id = id;
    itens[i].rotulo = sigla;
}
