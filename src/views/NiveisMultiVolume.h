#pragma once
// NiveisMultiVolume: the noise-reduced copies of a study's volume by level (1 to 10), shared
// by the GUI thread and one background worker.
//
// A level's copy is the source passed through a median filter with an n x n x n kernel (or
// read back from its cache file, when one matching the source exists). Each slot has one
// owner while it is computed: the thread that reserved it computes into an image of its own
// and publishes it complete, under the lock, so no other thread ever sees a slot that is
// being written. A thread that asks for a level another thread is computing waits until it
// is published. The worker's progress (`nivelEmPreparo`) is kept apart from the level the
// views use, which belongs to the exam controller and is never changed here.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <vtkSmartPointer.h>

class vtkImageData;

class NiveisMultiVolume
{
public:
    static constexpr int QTD = 11;

    // Reads a cache file into an image; false when it cannot be read.
    using LeitorCache = std::function<bool(const std::string& arquivo, vtkImageData* destino)>;
    // Writes an image as a cache file (atomically); false when it was not written.
    using GravadorCache = std::function<bool(const std::string& arquivo, vtkImageData* imagem)>;
    // The cache file of a level; empty when levels are not cached.
    using ArquivoCache = std::function<std::string(int nivel)>;

    NiveisMultiVolume();
    ~NiveisMultiVolume();
    NiveisMultiVolume(const NiveisMultiVolume&) = delete;
    NiveisMultiVolume& operator=(const NiveisMultiVolume&) = delete;

    // The published copy of the level; null while it is missing or being computed.
    vtkSmartPointer<vtkImageData> obter(int nivel) const;
    bool existe(int nivel) const { return obter(nivel) != nullptr; }

    // The level's copy, made when missing: read from `arquivoCache` when that file exists and
    // matches `fonte` in size and type, else filtered from `fonte` (and then written to the
    // cache when a file name is given). Waits when another thread is computing the level.
    // Null for a level outside 1..10 or without a source.
    vtkSmartPointer<vtkImageData> preparar(int nivel, vtkImageData* fonte, const std::string& arquivoCache);

    // Starts the background preparation of the levels, in order, from `fonte` (the worker
    // reads only this image, which nobody else may change). Levels already present or being
    // computed elsewhere are skipped. False when a preparation is already running.
    bool iniciarPreparacao(const std::vector<int>& niveis, vtkSmartPointer<vtkImageData> fonte,
                           ArquivoCache arquivo);
    // The background preparation is running.
    bool preparacaoAtiva() const { return ativa.load(); }
    // The level the background preparation is computing; 0 when none.
    int nivelEmPreparo() const { return emPreparo.load(); }
    // Waits for the background preparation to end.
    void aguardarPreparacao();

    // Stops the background preparation after its current level and empties every slot.
    void limpar();

    void setLeitorCache(LeitorCache leitor) { lerCache = std::move(leitor); }
    void setGravadorCache(GravadorCache gravador) { gravarCache = std::move(gravador); }

    // The median filter of a level (kernel n x n x n) into a new image; the cache file is
    // neither read nor written.
    static vtkSmartPointer<vtkImageData> filtrarNivel(vtkImageData* fonte, int nivel);
    // Default cache reader: the MetaImage file read whole into `destino`.
    static bool lerCacheMetaImage(const std::string& arquivo, vtkImageData* destino);

private:
    struct Slot
    {
        vtkSmartPointer<vtkImageData> imagem;
        bool emCalculo = false;
    };
    // Reserves the level for the calling thread; with `esperar` waits while another thread
    // computes it. Returns the published image (nothing to do), or null with `reservado`
    // set when the caller now owns the slot.
    vtkSmartPointer<vtkImageData> reservar(int nivel, bool esperar, bool& reservado);
    void publicar(int nivel, vtkSmartPointer<vtkImageData> imagem);
    vtkSmartPointer<vtkImageData> calcular(int nivel, vtkImageData* fonte, const std::string& arquivoCache);
    void encerrarTrabalhador();

    mutable std::mutex trava;
    std::condition_variable publicado;
    Slot vagas[QTD];
    std::thread trabalhador;
    std::atomic<bool> ativa{false};
    std::atomic<bool> cancelar{false};
    std::atomic<int> emPreparo{0};
    LeitorCache lerCache;
    GravadorCache gravarCache;
};
