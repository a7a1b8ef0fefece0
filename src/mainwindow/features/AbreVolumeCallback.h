// AbreVolumeCallback: the progress observer of a study opening. The exam controller
// attaches it to every volume reader; the 3-D view controller also calls it with the
// program's own event ids 88 (applying properties) and 99 (opening images). It writes to
// the opening's progress dialog (not owned).
#pragma once

#include <vtkCommand.h>

class QProgressDialog;

class AbreVolumeCallback : public vtkCommand
{
public:
    static AbreVolumeCallback* New();
    vtkTypeMacro(AbreVolumeCallback, vtkCommand);

    void Execute(vtkObject* chamador, unsigned long evento, void* dados) override;

    // Progress events carry a fraction 0..1; the dialog shows fraction x 99, truncated.
    static int valorProgresso(double fracao);

    QProgressDialog* dialogo = nullptr;
};
