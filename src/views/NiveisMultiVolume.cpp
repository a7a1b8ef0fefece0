/*
 * Median-filters a volume into per-level copies and shares them between threads. A request goes
 * through reservar, which returns a ready image or hands the caller the slot; the owner runs
 * calcular with the lock released, then publicar stores the result and wakes the waiters. preparar
 * does this on the calling thread, iniciarPreparacao for a list of levels on a worker. The mutex
 * guards the slots and the thread handle, while the flags and progress are atomics read without
 * it.
 */
#include "NiveisMultiVolume.h"

#include <QFile>
#include <QFileInfo>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageMedian3D.h>
#include <vtkMetaImageReader.h>
#include <vtkNew.h>
#include <vtkPointData.h>

namespace
{
bool nivelValido(int nivel)
{
    // With QTD at 11 this accepts 1 to 10, so slot 0 is never filled and obter(0) gives null.
    return nivel >= 1 && nivel < NiveisMultiVolume::QTD;
}

// The cached copy fits the source: same grid and scalar type.
bool mesmaGrade(vtkImageData* a, vtkImageData* b)
{
    // Origin and spacing are left out of the comparison because calcular overwrites them with the
    // source's.
    int da[3], db[3];
    a->GetDimensions(da);
    b->GetDimensions(db);
    return da[0] == db[0] && da[1] == db[1] && da[2] == db[2] && a->GetScalarType() == b->GetScalarType() &&
           a->GetNumberOfScalarComponents() == b->GetNumberOfScalarComponents();
}
} // namespace

NiveisMultiVolume::NiveisMultiVolume() : lerCache(&NiveisMultiVolume::lerCacheMetaImage) {}

NiveisMultiVolume::~NiveisMultiVolume()
{
    encerrarTrabalhador();
}

vtkSmartPointer<vtkImageData> NiveisMultiVolume::obter(int nivel) const
{
    if (nivel < 0 || nivel >= QTD)
        return nullptr;
    std::lock_guard<std::mutex> l(trava);
    return vagas[nivel].imagem;
}

vtkSmartPointer<vtkImageData> NiveisMultiVolume::reservar(int nivel, bool esperar, bool& reservado)
{
    reservado = false;
    std::unique_lock<std::mutex> l(trava);
    Slot& s = vagas[nivel];
    // If the other thread published null, the waiter wakes to an empty, free slot, reserves it and
    // tries the computation itself.
    if (esperar)
        publicado.wait(l, [&] { return !s.emCalculo; });
    if (s.imagem || s.emCalculo)
        return s.imagem;
    s.emCalculo = true;
    reservado = true;
    return nullptr;
}

void NiveisMultiVolume::publicar(int nivel, vtkSmartPointer<vtkImageData> imagem)
{
    {
        std::lock_guard<std::mutex> l(trava);
        vagas[nivel].imagem = std::move(imagem);
        vagas[nivel].emCalculo = false;
    }
    publicado.notify_all();
}

vtkSmartPointer<vtkImageData> NiveisMultiVolume::preparar(int nivel, vtkImageData* fonte,
                                                          const std::string& arquivoCache)
{
    if (!nivelValido(nivel))
        return nullptr;
    bool reservado = false;
    vtkSmartPointer<vtkImageData> pronta = reservar(nivel, true, reservado);
    if (!reservado)
        return pronta;
    vtkSmartPointer<vtkImageData> nova = fonte ? calcular(nivel, fonte, arquivoCache) : nullptr;
    // Published even when null: this clears emCalculo, without which threads waiting for the level
    // would block forever.
    publicar(nivel, nova);
    return nova;
}

vtkSmartPointer<vtkImageData> NiveisMultiVolume::calcular(int nivel, vtkImageData* fonte,
                                                          const std::string& arquivoCache)
{
    const QString arquivo = QFile::decodeName(arquivoCache.c_str());
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo) && lerCache) {
        vtkSmartPointer<vtkImageData> lida = vtkSmartPointer<vtkImageData>::New();
        if (lerCache(arquivoCache, lida) && mesmaGrade(lida, fonte)) {
            // The cache holds the voxels; the grid placement is the source's.
            lida->SetOrigin(fonte->GetOrigin());
            lida->SetSpacing(fonte->GetSpacing());
            return lida;
        }
    }
    // Reached also when the cache file is unreadable or has another grid; the new result is then
    // handed to gravarCache for the same name. A failed write does not matter to the caller, who
    // still gets the image.
    vtkSmartPointer<vtkImageData> nova = filtrarNivel(fonte, nivel);
    if (nova && !arquivo.isEmpty() && gravarCache)
        gravarCache(arquivoCache, nova);
    return nova;
}

vtkSmartPointer<vtkImageData> NiveisMultiVolume::filtrarNivel(vtkImageData* fonte, int nivel)
{
    if (!fonte || nivel < 1)
        return nullptr;
    vtkNew<vtkImageMedian3D> mediana;
    mediana->SetInputData(fonte);
    // Level 3 takes the median of 3 x 3 x 3 = 27 voxels; level 1 has a single-voxel kernel and
    // leaves the values unchanged.
    mediana->SetKernelSize(nivel, nivel, nivel);
    mediana->Update();
    vtkSmartPointer<vtkImageData> nova = vtkSmartPointer<vtkImageData>::New();
    nova->DeepCopy(mediana->GetOutput());
    return nova;
}

bool NiveisMultiVolume::lerCacheMetaImage(const std::string& arquivo, vtkImageData* destino)
{
    vtkNew<vtkMetaImageReader> leitor;
    leitor->SetFileName(arquivo.c_str());
    leitor->Update();
    vtkImageData* saida = leitor->GetOutput();
    // Update reports no status here, so a failed read is recognised by an output without points or
    // scalars.
    if (!saida || saida->GetNumberOfPoints() == 0 || !saida->GetPointData()->GetScalars())
        return false;
    destino->DeepCopy(saida);
    return true;
}

bool NiveisMultiVolume::iniciarPreparacao(const std::vector<int>& niveis, vtkSmartPointer<vtkImageData> fonte,
                                          ArquivoCache arquivo)
{
    if (!fonte)
        return false;
    std::lock_guard<std::mutex> l(trava);
    if (ativa.load())
        return false;
    // Joining with the lock held cannot deadlock: the worker clears ativa only after its last use
    // of the mutex. The join is needed because assigning to a joinable std::thread terminates the
    // program.
    if (trabalhador.joinable())
        trabalhador.join();   // the previous preparation has ended
    // An earlier encerrarTrabalhador leaves this true, which would make the new worker skip its
    // whole list.
    cancelar = false;
    ativa = true;
    // The captured smart pointer keeps the source alive while the worker runs; the destructor
    // joins the thread, so `this` stays valid too.
    trabalhador = std::thread([this, niveis, fonte, arquivo] {
        for (int nivel : niveis) {
            if (cancelar.load() || !nivelValido(nivel))
                continue;
            bool reservado = false;
            reservar(nivel, false, reservado);
            if (!reservado)
                continue;   // ready, or the GUI thread is computing it
            emPreparo = nivel;
            publicar(nivel, calcular(nivel, fonte, arquivo ? arquivo(nivel) : std::string()));
        }
        emPreparo = 0;
        ativa = false;
        publicado.notify_all();
    });
    return true;
}

void NiveisMultiVolume::aguardarPreparacao()
{
    // The handle is moved out under the lock but joined outside it, since the worker needs the
    // same mutex in reservar and publicar to finish.
    std::thread t;
    {
        std::lock_guard<std::mutex> l(trava);
        t.swap(trabalhador);
    }
    if (t.joinable())
        t.join();
}

void NiveisMultiVolume::encerrarTrabalhador()
{
    cancelar = true;
    aguardarPreparacao();
}

void NiveisMultiVolume::limpar()
{
    // The worker must end first, or it could publish a level of the old source into a slot just
    // emptied.
    encerrarTrabalhador();
    std::lock_guard<std::mutex> l(trava);
    for (Slot& s : vagas)
        s = Slot();
}
