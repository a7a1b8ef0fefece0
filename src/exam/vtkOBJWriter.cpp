/*
 * Formats a mesh as text in memory and then sends it to disk in one write. The pipeline calls
 * RequestData, which checks the input and the name, has EscreverTexto build the whole text and
 * hands the bytes to an ArquivoGravacao that is committed last. EscreverTexto is static and
 * touches only the mesh and the stream, so the same text can be had without a file. A failed run
 * leaves its cause in the error code and returns 0.
 */
#include "vtkOBJWriter.h"

#include <QFile>
#include "ArquivoGravacao.h"

#include <QSaveFile>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkErrorCode.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <cstring>
#include <locale>
#include <sstream>

namespace tavuko {

vtkStandardNewMacro(vtkOBJWriter);

vtkOBJWriter::vtkOBJWriter()
{
    SetNumberOfOutputPorts(0);
}

vtkOBJWriter::~vtkOBJWriter()
{
    delete[] FileName;
}

void vtkOBJWriter::SetFileName(const char* nome)
{
    // Setting the same text again must not touch the modified time, or the pipeline would run for
    // nothing. It also covers a caller passing back GetFileName's own pointer, which would
    // otherwise be freed before it is copied.
    if (FileName && nome && std::strcmp(FileName, nome) == 0)
        return;
    if (!FileName && !nome)
        return;
    delete[] FileName;
    // A null name leaves a null FileName, which RequestData refuses.
    FileName = nullptr;
    if (nome) {
        FileName = new char[std::strlen(nome) + 1];
        std::strcpy(FileName, nome);
    }
    Modified();
}

void vtkOBJWriter::PrintSelf(ostream& os, vtkIndent indent)
{
    Superclass::PrintSelf(os, indent);
    os << indent << "FileName: " << (FileName ? FileName : "(null)") << "\n";
}

void vtkOBJWriter::EscreverTexto(vtkPolyData* malha, std::ostream& f)
{
    // The classic locale keeps the decimal point a point and leaves out digit grouping, whatever
    // the program's language. It stays set on the caller's stream. The precision is the stream's
    // own: by default six significant digits, so 123.45678 is written as 123.457.
    f.imbue(std::locale::classic());
    f << "# wavefront obj file written by the visualization toolkit\n\nmtllib NONE\n\n";
    const vtkIdType np = malha->GetNumberOfPoints();
    double p[3];
    for (vtkIdType i = 0; i < np; ++i) {
        malha->GetPoint(i, p);
        f << "v " << p[0] << " " << p[1] << " " << p[2] << "\n";
    }
    vtkDataArray* normais = malha->GetPointData()->GetNormals();
    if (normais) {
        for (vtkIdType i = 0; i < normais->GetNumberOfTuples(); ++i) {
            // GetTuple3 returns a buffer that the next call may overwrite, so the values are
            // written out at once.
            const double* n = normais->GetTuple3(i);
            f << "vn " << n[0] << " " << n[1] << " " << n[2] << "\n";
        }
    }
    vtkDataArray* texturas = malha->GetPointData()->GetTCoords();
    if (texturas) {
        for (vtkIdType i = 0; i < texturas->GetNumberOfTuples(); ++i) {
            const double* t = texturas->GetTuple(i);
            f << "vt " << t[0] << " " << t[1] << "\n";
        }
    }
    f << "\n" << "g grp" << 1 << "\n" << "usemtl mtlNONE\n";

    // OBJ counts from 1 while VTK counts from 0. Normals and texture coordinates are stored per
    // point, so one number serves all three: id 4 becomes "5/5/5" with both, "5//5" with normals,
    // "5/5" with textures and "5" with neither.
    auto vertice = [&](vtkIdType id) {
        const vtkIdType i = id + 1;
        if (normais && texturas)
            f << i << "/" << i << "/" << i;
        else if (normais)
            f << i << "//" << i;
        else if (texturas)
            f << i << "/" << i;
        else
            f << i;
    };
    // GetNextCell refills both for each cell; the ids belong to the cell array and are not freed
    // here. The traversal position is kept in the mesh's own arrays, so a caller must not be in
    // the middle of such a traversal of the same mesh.
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    vtkCellArray* verts = malha->GetVerts();
    for (verts->InitTraversal(); verts->GetNextCell(n, ids);) {
        f << "p ";
        for (vtkIdType k = 0; k < n; ++k)
            f << ids[k] + 1 << " ";
        f << "\n";
    }
    vtkCellArray* linhas = malha->GetLines();
    for (linhas->InitTraversal(); linhas->GetNextCell(n, ids);) {
        f << "l ";
        for (vtkIdType k = 0; k < n; ++k) {
            // A line element in OBJ takes a vertex and a texture index but no normal, so the
            // lambda above cannot be used here.
            if (texturas)
                f << ids[k] + 1 << "/" << ids[k] + 1 << " ";
            else
                f << ids[k] + 1 << " ";
        }
        f << "\n";
    }
    vtkCellArray* polys = malha->GetPolys();
    for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
        f << "f ";
        for (vtkIdType k = 0; k < n; ++k) {
            vertice(ids[k]);
            f << " ";
        }
        f << "\n";
    }
    vtkCellArray* strips = malha->GetStrips();
    for (strips->InitTraversal(); strips->GetNextCell(n, ids);) {
        // A strip of n points gives n - 2 triangles, none below three points. Every second one has
        // its first two points swapped to keep the facing: ids 0 1 2 3 become "f 1 2 3" and "f 3 2
        // 4".
        for (vtkIdType k = 0; k + 2 < n; ++k) {
            const vtkIdType a = (k % 2 == 0) ? ids[k] : ids[k + 1];
            const vtkIdType b = (k % 2 == 0) ? ids[k + 1] : ids[k];
            f << "f ";
            vertice(a);
            f << " ";
            vertice(b);
            f << " ";
            vertice(ids[k + 2]);
            f << "\n";
        }
    }
}

int vtkOBJWriter::RequestData(vtkInformation*, vtkInformationVector** entrada, vtkInformationVector*)
{
    SetErrorCode(vtkErrorCode::NoError);
    vtkPolyData* malha = vtkPolyData::GetData(entrada[0], 0);
    if (!malha || !FileName || !*FileName) {
        vtkErrorMacro(<< "no input or no file name");
        SetErrorCode(vtkErrorCode::NoFileNameError);
        return 0;
    }
    // The text is complete before the file is opened; this needs memory for the whole of it.
    std::ostringstream texto;
    EscreverTexto(malha, texto);
    const std::string bytes = texto.str();
    ArquivoGravacao arquivo(QFile::decodeName(FileName));
    if (!arquivo.open(QIODevice::WriteOnly)) {
        vtkErrorMacro(<< "cannot open " << FileName);
        SetErrorCode(vtkErrorCode::CannotOpenFileError);
        return 0;
    }
    // A short write counts as a failure and, through the ||, keeps commit from being reached.
    if (arquivo.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !arquivo.commit()) {
        vtkErrorMacro(<< "cannot write " << FileName);
        SetErrorCode(vtkErrorCode::OutOfDiskSpaceError);
        return 0;
    }
    return 1;
}

} // namespace tavuko
