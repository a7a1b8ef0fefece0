/*
 * Turns a volume into host buffers and scene settings, then renders it progressively on a thread
 * of its own. Control starts with StartRenderThread, which loads the volume before the thread
 * runs, and ends with StopRenderThread. In between, GUI-thread slots translate the preset objects
 * into gScene and raise dirty flags, while RenderLoop copies gScene at the start of each pass,
 * uploads it, renders one iteration and publishes the picture. gSceneMutex guards the shared
 * scene, and Mutex guards HostFrame. The loop rests once the iteration budget is used up or the
 * picture has become still enough, until a dirty flag wakes it.
 */
#include "QRenderThread.h"

#include "CCudaTimer.h"
#include "CStatus.h"
#include "CTiming.h"
#include "CudaHost.h"
#include "CudaUtilities.h"
#include "QCamera.h"
#include "QFrameBuffer.h"
#include "QHistogram.h"
#include "QLighting.h"
#include "QLogger.h"
#include "QTransferFunction.h"

#include "CScene.h"

#include <QFile>
#include <QFileInfo>

#include <vtkDataArray.h>
#include <vtkErrorCode.h>
#include <vtkImageAccumulate.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkImageGradientMagnitude.h>
#include <vtkMetaImageReader.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

// Guards gScene, which the update slots write on the GUI thread while RenderLoop reads it and
// counts iterations in it.
QMutex gSceneMutex;
QRenderThread* gRenderThread = nullptr;
// Read once at the start of RenderLoop, so a new value takes effect with the next thread.
int gCudaDeviceId = 0;

namespace
{
// Fixed intensity window of the stored voxel values.
const float kIntensityMin = -1500.0f;
const float kIntensityMax = 7500.0f;
// Must stay kIntensityMax - kIntensityMin: 7500 - (-1500) = 9000. With 256 bins, one density bin
// is 9000 / 256 = 35.15625 units wide.
const float kIntensityRange = 9000.0f;
const int kDensityBins = 256;
const int kFilmWidth = 1920;
const int kFilmHeight = 1080;

QString TwoDecimals(double Value)
{
    return QString::number(Value, 'f', 2);
}

QString VectorText(const Vec3f& V)
{
    return "[" + TwoDecimals(V.x) + ", " + TwoDecimals(V.y) + ", " + TwoDecimals(V.z) + "]";
}

QString SizeText(double X, double Y, double Z)
{
    return TwoDecimals(X) + " x " + TwoDecimals(Y) + " x " + TwoDecimals(Z);
}

// Divides by 1024 * 1024: a 1920 x 1080 frame with three bytes per pixel is 6220800 bytes and
// reads as "5.93".
QString Megabytes(double Bytes)
{
    return TwoDecimals(Bytes / 1048576.0);
}

// A call without a value announces an entry whose name later calls use as their Group, as
// "Bounding Box" does for "Min" and "Max".
void Statistic(const QString& Group, const QString& Name, const QString& Value = QString(),
               const QString& Unit = QString(), const QString& Icon = QString())
{
    emit gStatus.StatisticChanged(Group, Name, Value, Unit, Icon);
}

QString BaseFileName(const QString& FileName)
{
    return QFileInfo(FileName).fileName();
}

void LogDeviceMemory()
{
    Log("Device memory: " + Megabytes(double(GetUsedCudaMemory())) + "/" + Megabytes(double(GetTotalCudaMemory())) +
            " MB",
        "memory");
}

// Copies the first component of every voxel of a short image into Target, x fastest,
// then y, then z. Reads exactly the voxels the image holds, whatever its extent.
bool CopyShortVoxels(vtkImageData* pImage, short* Target, qint64 NoVoxels)
{
    vtkDataArray* scalars = pImage->GetPointData()->GetScalars();
    // With fewer tuples than voxels, the copy below would read past the end of the array, so the
    // image is refused.
    if (!scalars || scalars->GetNumberOfTuples() < NoVoxels)
        return false;
    const int components = scalars->GetNumberOfComponents();
    // One-component shorts already lie in memory as Target needs them, so one block copy does.
    // Other layouts go through GetComponent, which returns a double.
    if (scalars->GetDataType() == VTK_SHORT && components == 1) {
        std::memcpy(Target, scalars->GetVoidPointer(0), size_t(NoVoxels) * sizeof(short));
    } else {
        // Clamps before the cast, because converting a double outside the range of short is
        // undefined. Fractions are cut towards zero: 12.9 becomes 12, and 40000 becomes 32767.
        for (qint64 i = 0; i < NoVoxels; ++i)
            Target[i] = short(std::max(-32768.0, std::min(32767.0, scalars->GetComponent(i, 0))));
    }
    return true;
}
}

QRenderThread::QRenderThread(const QString& FileName, QObject* pParent) : QThread(pParent), FileName(FileName)
{
}

// The loop uses these buffers while it runs, so the thread must have finished first;
// StopRenderThread waits before it deletes.
QRenderThread::~QRenderThread()
{
    delete[] DensityBuffer;
    delete[] GradientMagnitudeBuffer;
    delete[] HostFrame;
}

// ---------------------------------------------------------------------------------------
// Volume set-up

bool QRenderThread::LoadVolumeFile(const QString& FileName)
{
    // Stored before any check. SetVolumeData takes the file name for the statistics from it, and
    // RenderLoop the name of the preset to load.
    this->FileName = FileName;
    vtkSmartPointer<vtkMetaImageReader> reader = vtkSmartPointer<vtkMetaImageReader>::New();

    if (!QFileInfo::exists(FileName)) {
        // QString::replace changes the string in place, so the message is built from a copy.
        QString path = FileName;
        Log(path.replace("//", "/") + "  does not exist!", 2);
        return false;
    }
    Log("Loading " + BaseFileName(FileName), 0);

    const QByteArray encoded = QFile::encodeName(FileName);
    // ".dvux" files are MetaImage files under the system's own extension.
    if (!FileName.toLower().endsWith(".dvux") && !reader->CanReadFile(encoded.constData())) {
        Log("Meta image reader can't read file " + BaseFileName(FileName), 2);
        return false;
    }
    reader->SetFileName(encoded.constData());
    reader->Update();
    // Update returns nothing, so a failed read shows only in the error code, which has to be asked
    // for after it.
    if (reader->GetErrorCode() != vtkErrorCode::NoError) {
        Log(QString("Error loading file ") + vtkErrorCode::GetStringFromErrorCode(reader->GetErrorCode()), 0);
        return false;
    }
    // The reader owns this image and dies on return. That is fine because SetVolumeData copies the
    // voxels into arrays of its own.
    return SetVolumeData(reader->GetOutput());
}

// Works in two stages. First it casts, measures and copies into local buffers, and each failure
// there returns false with the thread's buffers and the scene untouched. Then it replaces the
// buffers and fills in the scene, with no way to fail. It has to finish before the thread starts,
// since RenderLoop uploads the buffers just once.
bool QRenderThread::SetVolumeData(vtkDataObject* pImageData)
{
    vtkImageData* image = vtkImageData::SafeDownCast(pImageData);
    if (!image)
        return false;

    Log("Casting volume data type to short", "grid");
    vtkSmartPointer<vtkImageCast> cast = vtkSmartPointer<vtkImageCast>::New();
    cast->SetInputData(image);
    cast->SetOutputScalarTypeToShort();
    cast->ClampOverflowOff();
    cast->Update();
    if (cast->GetErrorCode() != vtkErrorCode::NoError)
        return false;
    vtkImageData* volume = cast->GetOutput();

    // The voxel counts per axis come from the extent's length, so an extent that does not
    // start at 0 (a cropped volume) is measured and copied exactly.
    int extent[6];
    volume->GetExtent(extent);
    // Both ends of an extent are inclusive: 10 to 19 gives 19 - 10 + 1 = 10 voxels. An empty image
    // has the extent 0 to -1, gives 0 and is refused below.
    const int resX = extent[1] - extent[0] + 1;
    const int resY = extent[3] - extent[2] + 1;
    const int resZ = extent[5] - extent[4] + 1;
    if (resX <= 0 || resY <= 0 || resZ <= 0)
        return false;
    // Widening the first factor makes the whole product 64-bit; 2048 voxels per axis give
    // 8589934592, too many for an int.
    const qint64 noVoxels = qint64(resX) * resY * resZ;

    double spacing[3];
    volume->GetSpacing(spacing);
    const Vec3f spacingF{float(spacing[0]), float(spacing[1]), float(spacing[2])};
    const Vec3f physicalSize(float(resX) * spacingF.x, float(resY) * spacingF.y, float(resZ) * spacingF.z);
    // Finds the longest physical side, which the bounding box scales to 1. Example: 512 x 512 x
    // 300 voxels with spacing 0.5, 0.5, 1.0 measure 256 x 256 x 300, so z is the longest and the
    // box reaches to (0.853, 0.853, 1).
    float largest = physicalSize.z;
    if (physicalSize.x >= physicalSize.y && physicalSize.x >= physicalSize.z)
        largest = physicalSize.x;
    else if (physicalSize.y >= physicalSize.x && physicalSize.y >= physicalSize.z)
        largest = physicalSize.y;
    const Vec3f maxCorner = physicalSize * (1.0f / largest);
    const int largestResolution = std::max(resX, std::max(resY, resZ));

    // Host copies of the volume and of its gradient magnitude.
    short* density = new short[size_t(noVoxels)];
    if (!CopyShortVoxels(volume, density, noVoxels)) {
        delete[] density;
        return false;
    }

    vtkSmartPointer<vtkImageGradientMagnitude> gradient = vtkSmartPointer<vtkImageGradientMagnitude>::New();
    gradient->SetDimensionality(3);
    gradient->SetInputData(volume);
    gradient->Update();
    vtkImageData* magnitude = gradient->GetOutput();
    double gradientRange[2] = {0.0, 0.0};
    magnitude->GetScalarRange(gradientRange);

    short* gradientMagnitude = new short[size_t(noVoxels)];
    if (!CopyShortVoxels(magnitude, gradientMagnitude, noVoxels)) {
        delete[] density;
        delete[] gradientMagnitude;
        return false;
    }

    // The span is spread over 256 bins: a range of 0 to 512 gives bins 2 units wide.
    const double gradientSpan = gradientRange[1] - gradientRange[0];
    vtkSmartPointer<vtkImageAccumulate> gradientHistogram = vtkSmartPointer<vtkImageAccumulate>::New();
    gradientHistogram->SetInputData(magnitude);
    gradientHistogram->SetComponentExtent(0, 255, 0, 0, 0, 0);
    gradientHistogram->SetComponentOrigin(0.0, 0.0, 0.0);
    // A constant volume has no gradient range: one unit per bin keeps the binning defined.
    gradientHistogram->SetComponentSpacing(gradientSpan > 0.0 ? gradientSpan / 256.0 : 1.0, 0.0, 0.0);

    // Everything read: now the thread and the scene take the new volume.
    delete[] DensityBuffer;
    delete[] GradientMagnitudeBuffer;
    DensityBuffer = density;
    GradientMagnitudeBuffer = gradientMagnitude;
    NoVoxels = noVoxels;

    {
        // Each lock covers just the assignments of its block and is released before the Log call
        // that follows, so logging never runs under the scene mutex here.
        QMutexLocker lock(&gSceneMutex);
        gScene.Resolution.SetResXYZ(Vec3i(resX, resY, resZ));
    }
    Log("Resolution: " + QString::number(resX) + " x " + QString::number(resY) + " x " + QString::number(resZ), "grid");

    {
        QMutexLocker lock(&gSceneMutex);
        gScene.IntensityRange.SetMin(kIntensityMin);
        gScene.IntensityRange.SetMax(kIntensityMax);
    }
    Log("Intensity range: [" + QString::number(kIntensityMin, 'g', 6) + ", " + QString::number(kIntensityMax, 'g', 6) + "]",
        "grid");

    {
        QMutexLocker lock(&gSceneMutex);
        gScene.Spacing = spacingF;
    }
    Log("Spacing: " + TwoDecimals(spacingF.x) + " x " + TwoDecimals(spacingF.y) + " x " + TwoDecimals(spacingF.z), "grid");

    {
        QMutexLocker lock(&gSceneMutex);
        gScene.BoundingBox.SetMinP(Vec3f(0.0f, 0.0f, 0.0f));
        gScene.BoundingBox.SetMaxP(maxCorner);
        // A step in the units of the scaled box: with 512 voxels along the finest axis it is 1 /
        // 512 = 0.00195.
        gScene.GradientDelta = 1.0f / float(largestResolution);
    }
    Log("Bounding box: " + VectorText(Vec3f(0.0f, 0.0f, 0.0f)) + " - " + VectorText(maxCorner), "grid");

    Log("Creating gradient magnitude volume", "grid");
    {
        QMutexLocker lock(&gSceneMutex);
        gScene.GradientMagnitudeRange.SetMin(float(gradientRange[0]));
        gScene.GradientMagnitudeRange.SetMax(float(gradientRange[1]));
    }
    Log("Gradient magnitude range: [" + TwoDecimals(gradientRange[0]) + " - " + TwoDecimals(gradientRange[1]) + "]",
        "grid");

    Log("Creating gradient magnitude histogram", "grid");
    gradientHistogram->Update();
    // Valid only after the Update above. The mean is all that is taken from this filter; its bins
    // are not read.
    const float meanGradient = float(gradientHistogram->GetMean()[0]);
    {
        QMutexLocker lock(&gSceneMutex);
        // Just a starting value: OnUpdateTransferFunction replaces GradientFactor with the
        // preset's own, while MeanGradientMagnitude keeps the measured mean.
        gScene.GradientFactor = meanGradient;
        gScene.MeanGradientMagnitude = meanGradient;
    }
    Log("Mean gradient magnitude: " + TwoDecimals(meanGradient), "grid");

    Log("Creating density histogram", "grid");
    Log("Creating histogram", "grid");
    vtkSmartPointer<vtkImageAccumulate> densityHistogram = vtkSmartPointer<vtkImageAccumulate>::New();
    densityHistogram->SetInputData(volume);
    // The extent is inclusive, so the filter makes 257 bins, and the loop below reads the first
    // 256. Bin 0 starts at -1500; the value 7500 falls into bin 256 and is not counted.
    densityHistogram->SetComponentExtent(0, kDensityBins, 0, 0, 0, 0);
    densityHistogram->SetComponentOrigin(kIntensityMin, 0.0, 0.0);
    densityHistogram->SetComponentSpacing(kIntensityRange / kDensityBins, 0.0, 0.0);
    densityHistogram->IgnoreZeroOn();
    densityHistogram->Update();
    int bins[kDensityBins] = {};
    vtkDataArray* counts = densityHistogram->GetOutput()->GetPointData()->GetScalars();
    // If the filter delivers no scalars, the loop doesn't run and the bins stay 0.
    for (int i = 0; counts && i < kDensityBins && i < counts->GetNumberOfTuples(); ++i)
        bins[i] = int(counts->GetTuple1(i));
    // The filter's ignore-zero switch leaves zero voxels in their bin (it only keeps them
    // out of its statistics): take them out so that empty space does not dominate.
    const int zeroBin = int(std::floor((0.0 - kIntensityMin) / (kIntensityRange / kDensityBins)));
    qint64 zeros = 0;
    for (qint64 i = 0; i < noVoxels; ++i)
        zeros += DensityBuffer[i] == 0 ? 1 : 0;
    // The zero bin is floor(1500 / 35.15625) = floor(42.67) = 42. It also holds the other values
    // from about -23.4 to 11.7, so only the exact zeros are subtracted instead of clearing it.
    bins[zeroBin] = int(std::max<qint64>(0, qint64(bins[zeroBin]) - zeros));
    gHistogram.SetBins(bins, kDensityBins);

    // "FileName" is the fixed name given to volumes that come from memory; it is shown as it
    // stands.
    const QString file = FileName == "FileName" ? FileName : BaseFileName(FileName);
    Statistic("Volume", "File", file);
    Statistic("Volume", "Bounding Box");
    Statistic("Bounding Box", "Min", VectorText(Vec3f(0.0f, 0.0f, 0.0f)), "m");
    Statistic("Bounding Box", "Max", VectorText(maxCorner), "m");
    Statistic("Volume", "Physical Size", SizeText(physicalSize.x, physicalSize.y, physicalSize.z), "mm");
    Statistic("Volume", "Resolution",
              QString::number(resX) + " x " + QString::number(resY) + " x " + QString::number(resZ), "Voxels");
    Statistic("Volume", "Spacing", SizeText(spacingF.x, spacingF.y, spacingF.z), "mm");
    Statistic("Volume", "No. Voxels", QString::number(noVoxels), "Voxels");
    Statistic("Volume", "Density Range",
              "[" + QString::number(kIntensityMin, 'g', 6) + ", " + QString::number(kIntensityMax, 'g', 6) + "]");

    // A new volume sets the film to 1920 x 1080, whatever size it had before.
    gCamera.GetFilm().SetWidth(kFilmWidth);
    gCamera.GetFilm().SetHeight(kFilmHeight);
    return true;
}

// ---------------------------------------------------------------------------------------
// Start and stop

bool StartRenderThread(const QString& FileName)
{
    // Overwrites gRenderThread, so an earlier thread has to be stopped first. After a failed load
    // the object stays there without having been started; StopRenderThread can still remove it,
    // because wait returns at once for a thread that never ran.
    gRenderThread = new QRenderThread(FileName);
    if (!gRenderThread->LoadVolumeFile(FileName))
        return false;
    // Starting comes last, because RenderLoop uploads the volume buffers as soon as it runs.
    gRenderThread->start(QThread::InheritPriority);
    return true;
}

bool StartRenderThread(vtkImageData* pImageData)
{
    gRenderThread = new QRenderThread("FileName");
    if (!gRenderThread->SetVolumeData(pImageData))
        return false;
    gRenderThread->start(QThread::InheritPriority);
    return true;
}

void StopRenderThread()
{
    if (!gRenderThread)
        return;
    // The order matters: the loop sees Abort at its next pass, wait blocks until the device memory
    // is released and run has returned, and only then may the object be deleted. Setting the
    // pointer to null makes a second call do nothing.
    gRenderThread->Abort = true;
    gRenderThread->wait();
    delete gRenderThread;
    gRenderThread = nullptr;
}

// ---------------------------------------------------------------------------------------
// Update slots (GUI thread)

void QRenderThread::OnRenderPause(const bool& Pause)
{
    // Takes effect at the next call of Idle; a frame already being rendered is finished first.
    this->Pause = Pause;
}

void QRenderThread::OnUpdateCamera()
{
    QFilm& film = gCamera.GetFilm();
    QMutexLocker lock(&gSceneMutex);
    CCamera& camera = gScene.Camera;
    // The scene stores the complement: a film exposure of 0.75 becomes 0.25.
    camera.Film.Exposure = 1.0f - film.GetExposure();

    if (film.IsResized()) {
        const int w = film.GetWidth(), h = film.GetHeight();
        // Both sizes are divisors below, so a zero must not get through.
        if (w > 0 && h > 0) {
            CResolution2D& resolution = camera.Film.Resolution;
            resolution.ResX = w;
            resolution.ResY = h;
            resolution.InvResX = 1.0f / float(w);
            resolution.InvResY = 1.0f / float(h);
            resolution.NoElements = w * h;
            // Height over width, not the usual way round: 1080 / 1920 = 0.5625.
            resolution.AspectRatio = float(h) / float(w);
            resolution.DiagonalLength = sqrtf(float(w) * float(w) + float(h) * float(h));
            camera.Update();
            gScene.DirtyFlags.SetFlag(FilmResized);
        } else {
            // A film without pixels (a preset without a film size) keeps the current size.
            Log("Film size " + QString::number(w) + " x " + QString::number(h) + " ignored, keeping " +
                    QString::number(camera.Film.Resolution.ResX) + " x " + QString::number(camera.Film.Resolution.ResY),
                2);
        }
        // Cleared for a refused size too, otherwise the warning would come back with every camera
        // change.
        film.ClearResized();
    }
    camera.Update();

    // These values are set after Update, but RenderLoop calls Update again on its own copy of the
    // camera before each upload.
    camera.Aperture.Size = gCamera.GetAperture().GetSize();
    camera.FieldOfView = gCamera.GetProjection().GetFieldOfView();
    camera.Focus.Type = gCamera.GetFocus().GetType();
    camera.Focus.FocalDistance = gCamera.GetFocus().GetFocalDistance();
    gScene.DenoiseParams.Enabled = film.GetNoiseReduction();
    // Any dirty flag ends the rest of Idle, so the next pass picks up the change.
    gScene.DirtyFlags.SetFlag(CameraChanged);
}

void QRenderThread::OnUpdateLighting()
{
    const QBackground& background = gLighting.GetBackground();
    const QList<QLight*>& lights = gLighting.GetLights();
    int ignored = 0;
    {
        QMutexLocker lock(&gSceneMutex);
        CLighting& lighting = gScene.Lighting;
        // The list is rebuilt from nothing on each change, under one lock, so the render thread
        // never copies it half filled.
        lighting.NoLights = 0;

        // The background goes in before the lights of the list, so it gets its place even when
        // that list is too long.
        if (background.GetEnable()) {
            CLight light;
            light.T = 1;
            const float intensity = background.GetIntensity();
            const QColor top = background.GetTopColor(), middle = background.GetMiddleColor(),
                         bottom = background.GetBottomColor();
            // redF and its siblings give 0 to 1; multiplied by the intensity, the result may
            // exceed 1. Full red at intensity 10 becomes 10.
            light.ColorTop = CColorRgbHdr(float(top.redF()), float(top.greenF()), float(top.blueF())) * intensity;
            light.ColorMiddle =
                CColorRgbHdr(float(middle.redF()), float(middle.greenF()), float(middle.blueF())) * intensity;
            light.ColorBottom =
                CColorRgbHdr(float(bottom.redF()), float(bottom.greenF()), float(bottom.blueF())) * intensity;
            light.Update(gScene.BoundingBox);
            lighting.AddLight(light);
        }

        for (const QLight* source : lights) {
            if (lighting.NoLights >= CLighting::MaxNoLights) {
                // Goes on counting instead of leaving the loop, so the message after the lock can
                // name the exact number of lights left out.
                ++ignored;
                continue;
            }
            CLight light;
            light.T = 0;
            // Converts degrees to radians, 57.29578 being 180 / pi: 90 degrees become 1.5708.
            light.Theta = source->GetTheta() / 57.29578f;
            light.Phi = source->GetPhi() / 57.29578f;
            light.Width = source->GetWidth();
            light.Height = source->GetHeight();
            light.Distance = source->GetDistance();
            const QColor color = source->GetColor();
            light.Color = CColorRgbHdr(float(color.redF()), float(color.greenF()), float(color.blueF())) *
                          source->GetIntensity();
            light.Update(gScene.BoundingBox);
            lighting.AddLight(light);
        }
        gScene.DirtyFlags.SetFlag(LightingChanged);
    }
    if (ignored > 0)
        Log("The scene holds at most " + QString::number(CLighting::MaxNoLights) + " lights: " +
                QString::number(ignored) + " ignored",
            2);
}

void QRenderThread::OnUpdateTransferFunction()
{
    // Works on a copy made before the lock. The nodes reference points into this copy, so it must
    // live until the end of the function.
    const QTransferFunction source(gTransferFunction);
    const QList<QNode*>& nodes = source.GetNodes();
    // Limits the count to the size of the fixed arrays in the scene; nodes beyond it are dropped
    // from the end and reported below.
    const int count = std::min(int(nodes.size()), int(CTransferFunction::MaxNoNodes));
    {
        QMutexLocker lock(&gSceneMutex);
        CTransferFunctions& functions = gScene.TransferFunctions;
        functions.Opacity.NoNodes = count;
        functions.Diffuse.NoNodes = count;
        functions.Specular.NoNodes = count;
        functions.Emission.NoNodes = count;
        functions.Roughness.NoNodes = count;

        const auto rgb = [](const QColor& c) {
            return CColorRgbHdr(float(c.redF()), float(c.greenF()), float(c.blueF()));
        };
        for (int i = 0; i < count; ++i) {
            const QNode& node = *nodes[i];
            const float position = node.GetIntensity();
            // All five functions share the node positions and differ only in the value stored at
            // each, so they must be filled with the same index and count.
            functions.Opacity.Position[i] = position;
            functions.Diffuse.Position[i] = position;
            functions.Specular.Position[i] = position;
            functions.Emission.Position[i] = position;
            functions.Roughness.Position[i] = position;

            functions.Opacity.Color[i] = CColorRgbHdr(node.GetOpacity());
            functions.Diffuse.Color[i] = rgb(node.GetDiffuse());
            functions.Specular.Color[i] = rgb(node.GetSpecular());
            functions.Emission.Color[i] = rgb(node.GetEmission()) * 500.0f;
            // Maps glossiness to a value that rises steeply at first and levels off below 250: 0
            // gives 0, 1 gives (1 - 0.368) * 250 = 158.
            functions.Roughness.Color[i] = CColorRgbHdr((1.0f - expf(-node.GetGlossiness())) * 250.0f);
        }

        gScene.DensityScale = source.GetDensityScale();
        gScene.ShadingType = source.GetShadingType();
        gScene.GradientFactor = source.GetGradientFactor();
        gScene.DirtyFlags.SetFlag(TransferFunctionChanged);
    }
    if (nodes.size() > count)
        Log("A transfer function holds at most " + QString::number(CTransferFunction::MaxNoNodes) + " nodes: " +
                QString::number(nodes.size() - count) + " ignored",
            2);
}

// ---------------------------------------------------------------------------------------
// The render thread

void QRenderThread::ReleaseHostFrame()
{
    // Taken because the frame is replaced under the same mutex elsewhere. The null pointer lets
    // the destructor delete again without harm.
    QMutexLocker lock(&Mutex);
    delete[] HostFrame;
    HostFrame = nullptr;
}

void QRenderThread::run()
{
    // An exception leaving run would terminate the whole program. Here a CUDA error ends only this
    // thread, and RenderEnd is emitted just as after a normal end.
    try {
        RenderLoop();
    } catch (const CCudaError&) {
        // Logged by HandleCudaError. The device arrays stay allocated; the next thread's
        // device reset clears them and the cached table arrays are forgotten then.
        ReleaseHostFrame();
        emit gStatus.RenderEnd();
    }
}

// Decides whether the loop sleeps instead of rendering. Pause and Hidden come first, so changes
// made meanwhile stay flagged in gScene and are rendered afterwards. A budget of 0 or less means
// rendering without rest, even when Converged is set. Otherwise it rests only if no dirty flag is
// pending and the picture has converged or used up its budget.
bool QRenderThread::Idle()
{
    if (Pause || Hidden)
        return true;
    const int budget = IterationBudget;
    if (budget <= 0)
        return false;
    QMutexLocker lock(&gSceneMutex);
    return gScene.DirtyFlags.Get() == 0 && (Converged || gScene.NoIterations >= budget);
}

// Picks four looks per doubling: 16, 20, 24, 28, 32, 40, 48, 56, 64, 80 and so on. From 32 on,
// half of each look is a look as well, so its picture can be compared. Trace for 40: 40 >> 3 = 5,
// so shift is 3, and 40 & 7 = 0 makes it a look; 36 & 7 = 4 does not.
bool QRenderThread::IsNoiseLook(const int iterations)
{
    if (iterations < 16)
        return false;
    // m * 2^shift with m of 4 to 7: zero below the three highest bits.
    int shift = 0;
    while ((iterations >> shift) > 7)
        ++shift;
    return (iterations & ((1 << shift) - 1)) == 0;
}

// Averages the absolute change over only those bytes that changed, so a large still background
// doesn't hide noise elsewhere. Changes of 0, 0, 2 and 4 give 6 / 2 = 3, not 1.5. Equal pictures
// give 0, and -1 means that no estimate was possible.
float QRenderThread::EstimateNoise(const unsigned char* half, const unsigned char* current, const size_t bytes)
{
    if (!half || !current || bytes == 0)
        return -1.0f;
    quint64 sum = 0, count = 0;
    for (size_t i = 0; i < bytes; ++i) {
        const int change = std::abs(int(current[i]) - int(half[i]));
        sum += quint64(change);
        count += change != 0;
    }
    return count ? float(double(sum) / double(count)) : 0.0f;
}

void QRenderThread::RenderLoop()
{
    SetCudaDevice(gCudaDeviceId);
    ResetCudaDevice();
    // Handles of an earlier thread (one that ended on an error) died with the reset.
    ForgetDeviceArrays();

    CResolution3D resolution;
    {
        QMutexLocker lock(&gSceneMutex);
        gScene.Camera.BoundingBox = gScene.BoundingBox;
        gScene.Camera.Update();
        // Makes the first pass allocate HostFrame, which happens only on FilmResized.
        gScene.DirtyFlags.SetFlag(CameraChanged | FilmResized);
        resolution = gScene.Resolution;
    }

    Statistic("Memory", "CUDA Memory", "", "", "memory");
    Statistic("Memory", "Host Memory", "", "", "memory");

    // Two bytes per voxel: 512 x 512 x 300 voxels take 157286400 bytes, shown as 150.00 MB.
    const double volumeBytes = double(NoVoxels) * 2.0;
    Log("Copying density volume to device", "grid");
    Statistic("CUDA Memory", "Density Buffer", Megabytes(volumeBytes), "MB");
    UploadDensityVolume(DensityBuffer, resolution);

    Log("Copying gradient magnitude to device", "grid");
    Statistic("CUDA Memory", "Gradient Magnitude Buffer", Megabytes(volumeBytes), "MB");
    UploadGradientMagnitudes(GradientMagnitudeBuffer, resolution);

    Statistic("Performance", "Timings");
    Statistic("Camera", "");
    Statistic("CUDA Memory", "Scene", Megabytes(double(sizeof(CScene))), "MB");
    Statistic("CUDA Memory", "Frame Buffers");

    emit gStatus.RenderBegin();
    LogDeviceMemory();

    // Although these calls run on the render thread, the receiver is the QRenderThread object,
    // which belongs to the thread that created it. The slots therefore run there and not inside
    // the render loop.
    connect(&gTransferFunction, &QTransferFunction::Changed, this, &QRenderThread::OnUpdateTransferFunction,
            Qt::UniqueConnection);
    connect(&gCamera, &QCamera::Changed, this, &QRenderThread::OnUpdateCamera, Qt::UniqueConnection);
    connect(&gLighting, &QLighting::Changed, this, &QRenderThread::OnUpdateLighting, Qt::UniqueConnection);
    connect(&gLighting.GetBackground(), &QBackground::Changed, this, &QRenderThread::OnUpdateLighting,
            Qt::UniqueConnection);
    connect(&gStatus, &CStatus::RenderPause, this, &QRenderThread::OnRenderPause, Qt::UniqueConnection);

    // Keeps the part before the first point: "head.ct.mhd" asks for the preset "head".
    const QString baseName = FileName == "FileName" ? FileName : QFileInfo(FileName).fileName().section('.', 0, 0);
    // Emitted after the connections, so changes made by loading a preset reach the update slots.
    emit gStatus.LoadPreset(baseName);

    ResetFrameEstimates();

    CTiming singleScattering, blur, estimate, denoise, framesPerSecond;
    CScene scene;
    // The pictures of this accumulation's looks at its noise whose doubles are still to come,
    // by iteration.
    std::map<int, std::vector<unsigned char>> looks;

    while (!Abort) {
        if (Idle()) {
            // Bounds the wait: an Abort or a new change is noticed after about 5 ms.
            QThread::msleep(5);
            continue;
        }
        emit gStatus.PreRenderFrame();
        CCudaTimer frameTimer;

        int iterations = 0;
        {
            QMutexLocker lock(&gSceneMutex);
            // Copying the scene and clearing its flags must happen under one lock. A change
            // arriving between two separate locks would lose its flag and never be rendered; this
            // way it stays flagged for the next pass.
            scene = gScene;
            if (scene.DirtyFlags.Get() & RestartFlags)
                gScene.NoIterations = 0;
            iterations = gScene.NoIterations;
            gScene.DirtyFlags.ClearAllFlags();
        }
        // Asks the copy, since the flags in gScene are already cleared.
        const bool restart = (scene.DirtyFlags.Get() & RestartFlags) != 0;

        Statistic("Camera", "Position", VectorText(scene.Camera.From));
        Statistic("Camera", "Target", VectorText(scene.Camera.Target));
        Statistic("Camera", "Up Vector", VectorText(scene.Camera.Up));

        const int width = scene.Camera.Film.GetWidth();
        const int height = scene.Camera.Film.GetHeight();
        // Three bytes per pixel: 1920 x 1080 gives 6220800. The widening to size_t comes before
        // the multiplication, so large films don't overflow an int.
        const size_t frameBytes = (width > 0 && height > 0) ? size_t(width) * size_t(height) * 3 : 0;
        if (scene.DirtyFlags.HasFlag(FilmResized)) {
            {
                QMutexLocker lock(&Mutex);
                delete[] HostFrame;
                // The empty parentheses set the bytes to zero, so the frame is black until the
                // first picture is copied in.
                HostFrame = frameBytes > 0 ? new unsigned char[frameBytes]() : nullptr;
            }
            Statistic("Host Memory", "LDR Frame Buffer", Megabytes(double(frameBytes)), "MB");
            scene.NoIterations = 0;
            Log("Render canvas resized to: " + QString::number(width) + " x " + QString::number(height) + " pixels",
                "application-resize");
        }
        if (restart) {
            ResetFrameEstimates();
            // The copy was made before the counter in gScene was reset, so it still holds the old
            // count.
            scene.NoIterations = 0;
        }
        // A new accumulation must not be compared with pictures of the previous one, so the
        // estimate and the stored looks go together.
        if (restart || scene.DirtyFlags.HasFlag(FilmResized) || iterations == 0) {
            Converged = false;
            NoiseEstimate = -1.0f;
            looks.clear();
        }

        scene.DenoiseParams.WindowRadius = 3.0f;
        // 49 is the number of pixels in a window of radius 3: (2 * 3 + 1) squared.
        scene.DenoiseParams.WindowArea = 49.0f;
        scene.DenoiseParams.InvWindowArea = 1.0f / 49.0f;
        // Grows with the iterations in steps of 0.01155; the lower limit of 1 keeps the first pass
        // from getting 0.
        scene.DenoiseParams.LerpC = float(std::max(1, iterations)) * 0.035f * 0.33f;

        // Everything the device needs, from the updated camera to the five tables, is uploaded
        // from the same copy before Render, so one frame never mixes two states of the scene.
        scene.Camera.Update();
        UploadConstants(&scene);
        UploadOpacityTable(scene.TransferFunctions.Opacity);
        UploadDiffuseTable(scene.TransferFunctions.Diffuse);
        UploadSpecularTable(scene.TransferFunctions.Specular);
        UploadRoughnessTable(scene.TransferFunctions.Roughness);
        UploadEmissionTable(scene.TransferFunctions.Emission);
        BindRunningEstimateTexture(scene.Camera.Film.Resolution);

        Render(scene, singleScattering, blur, estimate, denoise);

        int done = 0;
        {
            QMutexLocker lock(&gSceneMutex);
            // Counts in gScene, because the local copy is overwritten at the next pass. done is
            // the number of iterations finished, 1 after the first.
            gScene.NoIterations += 1;
            done = gScene.NoIterations;
        }
        // Tests for equality so that the message appears once, and not at all if the noise test
        // has already reported.
        if (done == IterationBudget && !Converged)
            Log("Converged after " + QString::number(done) + " iterations: rendering waits for a change",
                "control-pause");

        Statistic("Timings", "Render Image", TwoDecimals(singleScattering.FilteredDuration), "ms.");
        Statistic("Timings", "Blur Estimate", TwoDecimals(blur.FilteredDuration), "ms.");
        Statistic("Timings", "Post Process Estimate", TwoDecimals(estimate.FilteredDuration), "ms.");
        Statistic("Timings", "De-noise Image", TwoDecimals(denoise.FilteredDuration), "ms.");

        const float elapsed = frameTimer.ElapsedTime();
        // Turns milliseconds per frame into frames per second, 40 ms giving 25, and skips a zero
        // time that would divide by zero.
        if (elapsed > 0.0f)
            framesPerSecond.AddDuration(1000.0f / elapsed);
        Statistic("Performance", "FPS", TwoDecimals(framesPerSecond.FilteredDuration), "Frames/Sec.");
        Statistic("Performance", "No. Iterations", QString::number(scene.NoIterations), "Iterations");

        {
            // Mutex is taken first and the frame buffer's mutex second; code that needs both has
            // to keep this order to avoid a deadlock.
            QMutexLocker lock(&Mutex);
            {
                QMutexLocker frameLock(&gFrameBuffer.Mutex);
                if (HostFrame && frameBytes > 0 && DisplayEstimateBytes() == frameBytes) {
                    // Into the host frame and the published frame in one pass on all cores.
                    gFrameBuffer.Set(width, height, nullptr);
                    // The published frame is written directly only if its size matches byte for
                    // byte; otherwise the copy gets a null pointer for it.
                    const bool sized = gFrameBuffer.Pixels && size_t(gFrameBuffer.NoPixels) * 3 == frameBytes;
                    CopyDisplayEstimate(HostFrame, sized ? gFrameBuffer.Pixels : nullptr);
                } else {
                    if (HostFrame && frameBytes > 0)
                        HandleCudaError(
                            cudaMemcpy(HostFrame, GetDisplayEstimate(), frameBytes, cudaMemcpyDeviceToHost));
                    gFrameBuffer.Set(width, height, HostFrame);
                }
            }
            const float target = NoiseTarget;
            if (HostFrame && frameBytes > 0 && target > 0.0f && IsNoiseLook(done)) {
                // Looks for the picture at half the iterations: at 40 it is the one stored at 20.
                // At 16 to 28 there is none yet, so the first comparison comes at 32.
                const auto half = looks.find(done / 2);
                if (half != looks.end() && half->second.size() == frameBytes) {
                    const float noise = EstimateNoise(half->second.data(), HostFrame, frameBytes);
                    NoiseEstimate = noise;
                    // Never in the first iterations: a small picture can be still by chance.
                    if (noise >= 0.0f && noise < target && done >= MinRestIterations && !Converged) {
                        Converged = true;
                        Log("Converged after " + QString::number(done) + " iterations (noise "
                                + QString::number(double(noise), 'f', 2) + "): rendering waits for a change",
                            "control-pause");
                    }
                }
                // Drops pictures whose double has been reached. At 40, everything up to 20 goes
                // and 24, 28 and 32 stay, so with the new one at most four pictures are held.
                looks.erase(looks.begin(), looks.upper_bound(done / 2));
                if (!Converged)
                    looks[done].assign(HostFrame, HostFrame + frameBytes);
            }
        }

        emit gStatus.PostRenderFrame();
    }

    // The normal end, after Abort: the host frame, volume, tables and view are released one by one
    // before RenderEnd is emitted. An error skips these steps and leaves through run instead.
    ReleaseHostFrame();
    ReleaseDensityVolume();
    ReleaseOpacityTable();
    ReleaseDiffuseTable();
    ReleaseSpecularTable();
    ReleaseRoughnessTable();
    ReleaseEmissionTable();
    FreeCudaView();
    emit gStatus.RenderEnd();
    LogDeviceMemory();
    // gHistogram lives on the GUI thread: reset it there.
    QMetaObject::invokeMethod(&gHistogram, [] { gHistogram.Reset(); }, Qt::QueuedConnection);
    ResetCudaDevice();
    // The reset destroys whatever the device still holds, so the remembered handles must be
    // dropped after it.
    ForgetDeviceArrays();
}
