// The path tracer's render thread. One exists at a time (gRenderThread). It is created for
// one volume (a MetaImage file or an image in memory), which the volume set-up converts on
// the GUI thread into host copies of the density and gradient-magnitude volumes and into
// the volume part of gScene. Started, it uploads both volumes to the device and then
// renders progressively: each pass copies gScene under gSceneMutex, restarts the
// accumulation when the scene changed, runs one frame of kernels and publishes the 8-bit
// RGB display image in gFrameBuffer. Its update slots (run on the GUI thread, where the
// object lives) copy the global preset objects into gScene and mark what changed.
//
// Locks: gSceneMutex guards gScene; Mutex guards HostFrame; gFrameBuffer.Mutex guards the
// published frame. Mutex is taken before gFrameBuffer.Mutex; gSceneMutex is never held
// together with either.
#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>

class vtkDataObject;
class vtkImageData;

class QRenderThread : public QThread
{
    Q_OBJECT

public:
    explicit QRenderThread(const QString& FileName = QString(), QObject* pParent = nullptr);
    ~QRenderThread() override;

    // Volume set-up (GUI thread, before the thread starts): reads a MetaImage file
    // (".mha", ".mhd" or the system's own ".dvux") and sets it up. False, with a log line,
    // when the file is missing or unreadable.
    bool LoadVolumeFile(const QString& FileName);
    // Sets up a vtkImageData: short voxels, resolution, spacing, bounding box, intensity
    // range, gradient magnitude and histograms, written into gScene and gHistogram; the
    // film of gCamera becomes 1920 x 1080. The image's extent need not start at 0.
    bool SetVolumeData(vtkDataObject* pImageData);

    unsigned char* GetHostFrame() { return HostFrame; }
    QMutex& GetMutex() { return Mutex; }

    // The voxel count of the host volume copies (0 before a set-up).
    qint64 GetNoVoxels() const { return NoVoxels; }

    void run() override;

    QString FileName;
    unsigned char* HostFrame = nullptr;
    short* DensityBuffer = nullptr;
    short* GradientMagnitudeBuffer = nullptr;
    std::atomic<bool> Abort{false};
    std::atomic<bool> Pause{false};
    // Set while no one can see the picture (the window hidden or minimised): the loop
    // renders nothing until it is cleared.
    std::atomic<bool> Hidden{false};
    // Iterations of one accumulation after which the picture counts as converged: the loop
    // then renders nothing until the scene changes (any dirty bit), which starts a new
    // accumulation. 0 renders on without end (benchmarks).
    std::atomic<int> IterationBudget{DefaultIterationBudget};
    static constexpr int DefaultIterationBudget = 1024;
    // The picture counts as converged before the budget once its noise is under NoiseTarget:
    // the mean difference, in 8-bit levels, between the picture and the one the accumulation
    // had at half its iterations, on the bytes where the two differ. The running mean after
    // n iterations differs from the one after n / 2 about as much as from the picture the
    // accumulation would end on, so this is how far the picture still is from where it
    // settles, measured as a user comparing it with a long accumulation would. It is looked
    // at after the iterations IsNoiseLook names (four an octave) and may end the
    // accumulation from MinRestIterations on. The loop then rests as after the budget. 0
    // leaves only the budget.
    std::atomic<float> NoiseTarget{DefaultNoiseTarget};
    static constexpr float DefaultNoiseTarget = 2.0f;
    static constexpr int MinRestIterations = 64;
    // The last estimate (negative before the first of an accumulation), and whether the
    // current accumulation has converged.
    std::atomic<float> NoiseEstimate{-1.0f};
    std::atomic<bool> Converged{false};
    // Whether the noise is looked at after `iterations` iterations: 16, 20, 24, 28, 32, 40,
    // 48, 56, 64, 80 ... (4, 5, 6 or 7 times a power of two, at least 16). Each look's half is
    // an earlier look, so the loop keeps only the pictures of the last octave.
    static bool IsNoiseLook(int iterations);
    // The mean difference, in levels, of `current` against `half` (both `bytes` long) on the
    // bytes that differ; 0 when none does, negative without pictures.
    static float EstimateNoise(const unsigned char* half, const unsigned char* current, size_t bytes);
    QMutex Mutex;

public slots:
    void OnUpdateTransferFunction();
    void OnUpdateCamera();
    void OnUpdateLighting();
    void OnRenderPause(const bool& Pause);

private:
    void RenderLoop();
    void ReleaseHostFrame();
    // True while the loop has nothing to render: paused, hidden, or converged with no
    // change waiting in the scene.
    bool Idle();

    qint64 NoVoxels = 0;
};

// The scene's lock: every writer of gScene and the render loop's copy hold it.
extern QMutex gSceneMutex;
// The current render thread, or null.
extern QRenderThread* gRenderThread;
// Device index the next render thread uses.
extern int gCudaDeviceId;

// Create a render thread for a volume file (or an image in memory, whose file name is
// "FileName"), store it in gRenderThread, set its volume up and start it when that
// succeeded. A thread whose volume failed stays unstarted until StopRenderThread. Callers
// stop the previous thread first. Returns whether the thread was started.
bool StartRenderThread(const QString& FileName);
bool StartRenderThread(vtkImageData* pImageData);
// Aborts the current thread, waits for it and deletes it; nothing without a thread.
void StopRenderThread();
