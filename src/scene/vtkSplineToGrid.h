#pragma once
// vtkSplineToGrid: a curved sampling grid laid along a curve.
//
// The filter fits a parametric spline (cardinal, parameterised by length, open) through the
// points of its input polyline, walks it at the z spacing and at every step places a
// rectangular patch of points in the plane across the spline: rows along the normal (scaled
// by the y spacing), columns along tangent x normal (scaled by the x spacing). The output is
// a point cloud with one poly-vertex cell, in image order (x fastest, then y, then z), so the
// values probed at its points can be attached to a vtkImageData of extent OutputExtent and
// spacing OutputSpacing without reordering: the straightened volume of the panoramic view.
//
// An OutputExtent z maximum of -1 is replaced, in the filter's own extent, by the integer
// part of length / z spacing at the next run, and stays so for later runs. An input shorter
// than two distinct points gives an empty output.
#include <vtkPolyDataAlgorithm.h>

class vtkParametricSpline;

class vtkSplineToGrid : public vtkPolyDataAlgorithm
{
public:
    static vtkSplineToGrid* New();
    vtkTypeMacro(vtkSplineToGrid, vtkPolyDataAlgorithm);

    vtkSetVector6Macro(OutputExtent, int);
    vtkGetVector6Macro(OutputExtent, int);
    vtkSetVector3Macro(OutputSpacing, double);
    vtkGetVector3Macro(OutputSpacing, double);
    vtkSetVector3Macro(Normal, double);
    vtkGetVector3Macro(Normal, double);
    vtkSetMacro(ZOffset, double);
    vtkGetMacro(ZOffset, double);

    // Chord length of the input computed by the last run.
    double GetLength() const { return Length; }

protected:
    vtkSplineToGrid();
    ~vtkSplineToGrid() override;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    vtkParametricSpline* Spline;
    int OutputExtent[6];
    double OutputSpacing[3];
    double Length;
    double ZOffset;
    double Normal[3];

private:
    vtkSplineToGrid(const vtkSplineToGrid&) = delete;
    void operator=(const vtkSplineToGrid&) = delete;
};
