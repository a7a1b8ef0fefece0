#pragma once
// vtkPath2: an ordered polyline (a drawn curve such as the dental arch of the panoramic
// reconstruction, or the path of a scene element) made walkable by arc length.
//
// Build copies the first line cell of the input into the path points and keeps the
// cumulative length at every point. Then a position (an arc length) gives the point, the
// tangent (the chord of the segment it falls in, not normalised) and a local frame; the path
// can be resampled at a fixed step, optionally projected onto the plane through the current
// point across a frame direction; FitPlane fits z = a x + b y + c through the points.
//
// Lengths are in the units of the input points. Positions are meant to stay within
// 0 .. GetLength(): before the start the first point is given, beyond the end the last.
// Returned buffers belong to the object and stay valid until the same call is made again.
// Nothing here reports errors: GetPoint, ComputeTangent and GetTangentAt give nothing until
// Build has run.
#include <vtkObject.h>

class vtkPerspectiveTransform;
class vtkPoints;
class vtkPolyData;

class vtkPath2 : public vtkObject
{
public:
    static vtkPath2* New();
    vtkTypeMacro(vtkPath2, vtkObject);

    // Registers the new input and releases the old one.
    virtual void SetInput(vtkPolyData* entrada);
    virtual vtkPolyData* GetInput();
    // Copies the first line cell into the path; with `closed` set the last id (a repeat of
    // the first) is left out. An input without points or line cells leaves the path as it is.
    virtual void Build(int closed);
    virtual double GetLength();
    // Cumulative arc length at each path point; null before the first Build.
    virtual double* GetDistances();
    // Least-squares plane z = a x + b y + c; the normal becomes (a, b, -1) normalised and
    // the length of (a, b, -1) is returned. A degenerate point set (determinant not above
    // 0.001) leaves the normal as it is and returns the determinant.
    virtual double FitPlane();
    virtual void SetNormal(double n[3]);
    virtual void SetNormal(double x, double y, double z);
    virtual void GetNormal(double n[3]);
    virtual void GetNormal(double& x, double& y, double& z);
    virtual double* GetNormal();
    // The chord of the segment at arc length s into t; nothing written before Build.
    virtual void GetTangentAt(double s, double t[3]);
    // The chord at the current position, kept as the stored tangent; null before Build.
    virtual double* ComputeTangent();
    // Makes the normal perpendicular to the tangent at the current position.
    virtual void OrthogonalizeNormal();
    virtual vtkPoints* GetPoints();
    // Turns the normal by `angle` degrees about the stored tangent.
    virtual void RotateNormal(double angle);
    // `count` points at arc lengths 0, step, 2 step, ...
    virtual void Resample(int count, double step);
    // Resample, then project the points onto the plane through the current point whose
    // normal is GetFrameVector(mode).
    virtual void ResampleOnPlane(int mode, int count, double step);
    virtual vtkPoints* GetResampledPoints();
    virtual vtkPoints* GetProjectedPoints();
    virtual void SetPosition(double s);
    virtual double GetPosition();
    // The point at the current position; null before Build.
    virtual double* GetPoint();
    // Mode 0 Resample, mode 5 nothing, other modes ResampleOnPlane.
    virtual void Sample(int mode, int count, double step);
    // Mode 0 the resampled points, mode 5 none, other modes the projected points.
    virtual vtkPoints* GetSampledPoints(int mode);

    // Frame direction: 0 the normal; 1, 2, 3 stored tangent x unit X, Y or Z (normalised);
    // 4 normal x tangent at the current position (normalised); 5 the tangent at the current
    // position; other modes stored tangent x the axis buffer (normalised).
    double* GetFrameVector(int mode);
    // Axis: 1, 2, 3 unit X, Y, Z; 0 and 5 the normal; 4 normal x tangent at the current
    // position (normalised); other modes leave the buffer as it was.
    double* GetAxis(int mode);
    // SetPosition(s), then the point there into out.
    void GetPointAt(double s, double out[3]);

protected:
    vtkPath2();
    ~vtkPath2() override;

    double Length = 0.0;
    double* Distances = nullptr;
    vtkPoints* Points;
    double Normal[3] = {0.0, 0.0, 1.0};
    double Tangent[3] = {0.0, 0.0, 0.0};
    vtkPolyData* Input = nullptr;
    vtkPerspectiveTransform* Transform;
    vtkPoints* ResampledPoints;
    vtkPoints* ProjectedPoints;
    double Position = 0.0;
    double CurrentPoint[3] = {0.0, 0.0, 0.0};
    double AxisBuffer[3] = {0.0, 0.0, 0.0};
    double FrameBuffer[3] = {0.0, 0.0, 0.0};

private:
    vtkPath2(const vtkPath2&) = delete;
    void operator=(const vtkPath2&) = delete;

    // First index i with Distances[i] >= s; the last index when s lies beyond the end.
    int SearchSegment(double s) const;
    // The chord P(i) - P(i - 1) of the segment at s (zero for a one-point path).
    void Chord(double s, double t[3]);
    // The point at arc length s inside segment i (D(i - 1) < s <= D(i), a segment of
    // non-zero length): linear interpolation between P(i - 1) and P(i).
    void InterpolateInSegment(int i, double s, double p[3]);
    bool Built() const { return Distances != nullptr && NumberOfPathPoints > 0; }

    int NumberOfPathPoints = 0;
};
