#pragma once
// CFrmRealistic: the program's main window with the path-traced mode. It is the main window
// (VUXQuilm) plus the hand-over: its two realistic-mode buttons take the volume the study
// shows (or the cropped part of it) to the path-tracer window, which it creates once and
// keeps, and the main 3-D view's camera drags reach that window.
#include "VUXQuilm.h"

class CControleExame;
class CMainWindow;
class vtkImageData;

class CFrmRealistic : public VUXQuilm
{
    Q_OBJECT
public:
    CFrmRealistic();
    ~CFrmRealistic() override;

    // The main 3-D view's style calls this while a drag moves its camera.
    void atualizaCameraRealistic() override;
    // Creates or shows the path-tracer window and renders `volume` in it.
    void abrirRealistic(vtkImageData* volume);

    // Which volume goes over: true when the exam's crop is in force or a 3-D slab is set, in
    // which case the crop-box part of the displayed volume is extracted.
    static bool entregaRecorte(CControleExame* exame);

    CMainWindow* RealisticWindow = nullptr;

public slots:
    virtual void btnRealistic_Click();
};
