#pragma once
// CExportarSTL: collects the reference geometry of the evaluation drawn in the views (its
// landmark points and factor planes) and writes it, with the study's shown curve elements,
// as STL meshes: points as small spheres, planes cut to the volume's bounds, curves as
// tubes; in one file or one file per kind, each with a copy turned upside down
// ("-Girado.stl").
//
// The exam controller owns one collector; drawing an evaluation empties it and adds the
// evaluation's points, and each factor plane drawn is added. Writing does not empty it.
// Every mesh file is written to a temporary file and moved over the target only when it
// was written whole.
#include <QString>

#include <array>
#include <vector>

class CControleExame;
class vtkAlgorithmOutput;
class vtkPlaneSource;

class CExportarSTL
{
public:
    // `controle` (not owned) gives the volume bounds and the scene elements.
    explicit CExportarSTL(CControleExame* controle);
    ~CExportarSTL();
    CExportarSTL(const CExportarSTL&) = delete;
    CExportarSTL& operator=(const CExportarSTL&) = delete;

    // Appends a 22 x 22 copy of the plane (its origin, point 1 and point 2).
    void adicionarPlano(vtkPlaneSource* plano);
    // Appends the point; the label is not part of any output.
    void adicionarPonto(double x, double y, double z, const QString& rotulo = QString());
    void limpar();

    // Writes the meshes for the target name `nome` (local 8-bit path ending in ".stl"):
    // `nome` itself in one-file mode; in separate mode its stem + "-Pontos.stl" (always),
    // "-Planos.stl" (with planes) and "-Curvas.stl" (with shown curve elements). Every file
    // comes with its "-Girado.stl" twin. False when a file could not be written.
    bool gravar(const char* nome, bool separados);

    // The target name of an evaluation's export: "<pasta>/<name>.stl", the evaluation's
    // name reduced to one safe file-name part.
    static QString nomeArquivo(const QString& pasta, const QString& avaliacao);
    // One file-name part from free text: separators, control characters, characters that
    // some file systems refuse and ".." become "_", leading and trailing dots and blanks
    // go, the length is capped; an empty result becomes "avaliacao".
    static QString nomeSeguro(const QString& texto);

    int quantidadePlanos() const { return int(planos.size()); }
    int quantidadePontos() const { return int(pontos.size()); }

private:
    CControleExame* controle;
    std::vector<vtkPlaneSource*> planos;            // owned references
    std::vector<std::array<double, 3>> pontos;
};

// Writes the mesh of `porta` to `nome` and the mesh turned 180 degrees about X to `nome`
// less its last four characters + "-Girado.stl". False when either could not be written.
bool gravarSTLComGirado(const QByteArray& nome, vtkAlgorithmOutput* porta);
