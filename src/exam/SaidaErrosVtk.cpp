/*
 * Gathers a VTK algorithm's failures from two sources, its error events and its error code, and
 * the queries prefer the event text. The algorithm is held as a bare pointer, so it must outlive
 * this object.
 */
#include "SaidaErrosVtk.h"

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkErrorCode.h>
#include <vtkObject.h>

#include <iostream>

SaidaErrosVtk::SaidaErrosVtk(vtkAlgorithm* alg)
    : algoritmo(alg)
{
    exibicaoAnterior = vtkObject::GetGlobalWarningDisplay();
    // VTK's error macros raise ErrorEvent only while this global flag is on.
    vtkObject::GlobalWarningDisplayOn();
    observador = vtkSmartPointer<vtkCallbackCommand>::New();
    observador->SetCallback(&SaidaErrosVtk::aoErro);
    observador->SetClientData(this);
    if (algoritmo)
        etiqueta = algoritmo->AddObserver(vtkCommand::ErrorEvent, observador);
}

SaidaErrosVtk::~SaidaErrosVtk()
{
    // The callback holds a raw `this`, so a later error would reach a destroyed object if the
    // observer stayed.
    if (algoritmo)
        algoritmo->RemoveObserver(etiqueta);
    vtkObject::SetGlobalWarningDisplay(exibicaoAnterior);
}

void SaidaErrosVtk::aoErro(vtkObject*, unsigned long, void* dados, void* texto)
{
    auto* self = static_cast<SaidaErrosVtk*>(dados);
    const QString mensagem = texto ? QString::fromLocal8Bit(static_cast<const char*>(texto)).trimmed()
                                   : QStringLiteral("error");
    std::cerr << mensagem.toLocal8Bit().constData() << std::endl;
    // Tested before the flag is set below, so later errors are printed but don't replace the
    // first.
    if (!self->erro)
        self->primeiroErro = mensagem;
    self->erro = true;
}

bool SaidaErrosVtk::houveErro() const
{
    return erro || (algoritmo && algoritmo->GetErrorCode() != vtkErrorCode::NoError);
}

QString SaidaErrosVtk::texto() const
{
    if (!primeiroErro.isEmpty()) {
        // VTK's texts start with the class and object address; the reason follows ": ".
        const int i = primeiroErro.lastIndexOf(QLatin1String(": "));
        // "vtkX (0x1f): Cannot open a.png" gives "Cannot open a.png".
        return i >= 0 ? primeiroErro.mid(i + 2).trimmed() : primeiroErro;
    }
    if (algoritmo && algoritmo->GetErrorCode() != vtkErrorCode::NoError)
        return QString::fromLatin1(vtkErrorCode::GetStringFromErrorCode(algoritmo->GetErrorCode()));
    return QString();
}
