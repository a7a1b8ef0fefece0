// vtkOBJWriter: writes one poly data as Wavefront OBJ text (points, point normals and
// texture coordinates, then vertex, line, polygon and strip cells; strips as triangles
// that keep the strip's orientation). A pipeline sink: Update writes the file.
//
// The file is written through a temporary file in the same folder and replaces the target
// only when every byte was written; when it cannot be opened or written, Update reports
// failure (the executive's return value and the error code) and the old file stays.
// VTK ships a class of the same name; this one lives in namespace tavuko.
#pragma once

#include <vtkPolyDataAlgorithm.h>

#include <iosfwd>

namespace tavuko {

class vtkOBJWriter : public vtkPolyDataAlgorithm
{
public:
    static vtkOBJWriter* New();
    vtkTypeMacro(vtkOBJWriter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    virtual void SetFileName(const char* nome);
    virtual char* GetFileName() { return FileName; }

    // The OBJ text of a mesh, as the file holds it.
    static void EscreverTexto(vtkPolyData* malha, std::ostream& saida);

protected:
    vtkOBJWriter();
    ~vtkOBJWriter() override;
    int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

private:
    vtkOBJWriter(const vtkOBJWriter&) = delete;
    void operator=(const vtkOBJWriter&) = delete;
    char* FileName = nullptr;
};

} // namespace tavuko
