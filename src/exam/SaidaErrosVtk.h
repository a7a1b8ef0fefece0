// SaidaErrosVtk: catches the errors a VTK algorithm reports while it runs.
//
// The program switches VTK's message output off at start; readers and writers still must
// know when the library failed. For its lifetime this object turns the output back on,
// observes the algorithm's error events (each is also written to the standard error
// stream, where library errors of the readers and writers belong) and restores the
// previous setting afterwards. houveErro() is also true when the algorithm ended with a
// non-zero error code.
#pragma once

#include <vtkSmartPointer.h>

#include <QString>

class vtkAlgorithm;
class vtkCallbackCommand;
class vtkObject;

class SaidaErrosVtk
{
public:
    explicit SaidaErrosVtk(vtkAlgorithm* algoritmo);
    ~SaidaErrosVtk();
    SaidaErrosVtk(const SaidaErrosVtk&) = delete;
    SaidaErrosVtk& operator=(const SaidaErrosVtk&) = delete;

    bool houveErro() const;
    // The first error text (or the error code's name).
    QString texto() const;

private:
    static void aoErro(vtkObject*, unsigned long, void* dados, void* texto);

    vtkAlgorithm* algoritmo;
    vtkSmartPointer<vtkCallbackCommand> observador;
    unsigned long etiqueta = 0;
    int exibicaoAnterior = 0;
    QString primeiroErro;
    bool erro = false;
};
