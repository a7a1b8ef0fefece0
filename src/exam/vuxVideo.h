// vuxVideo: records a turning view of a render window. Each of `frameCount` frames turns
// the active camera by angle / frameCount degrees (azimuth for axis 0, elevation for any
// other), renders and grabs the window. A name ending in "mp4" or ".avi" becomes a movie
// (through the platform's video encoder), a name ending in "png" a numbered series of
// pictures "<name without .png>_0000.png", "_0001.png", ...; any other name is refused.
// Before the frames the listed 3-D filters and evaluations are applied to the study.
// The camera is put back as it was when the recording ends.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CRelatorios;
class vtkRenderWindow;

class vuxVideo
{
public:
    vuxVideo();
    ~vuxVideo();
    vuxVideo(const vuxVideo&) = delete;
    vuxVideo& operator=(const vuxVideo&) = delete;

    void SetFileName(const char* nome) { fileName = QFile::decodeName(nome); }
    void SetRenderWindow(vtkRenderWindow* janela) { renderWindow = janela; }
    void SetFrameRate(int valor) { frameRate = valor; }
    void SetFrameCount(int valor) { frameCount = valor; }
    void SetAxis(int valor) { axis = valor; }
    void SetAngle(int valor) { angle = valor; }
    void AddFilter(const char* nome) { filters.append(QFile::decodeName(nome)); }
    void AddEvaluation(CRelatorios* avaliacao) { evaluations.append(avaliacao); }

    // Records; false with a message on the error stream (kept in `erro`) when nothing or
    // only part was written.
    bool Update();
    // Records the cross-section pane of the panoramic window walking its range (the whole
    // path when the range is empty) in steps of 0.25 mm, one frame per step, into the same
    // kinds of file as Update; the pane goes back to its position afterwards.
    bool UpdateCortes();

    QString fileName;
    vtkRenderWindow* renderWindow = nullptr;
    int frameRate = 10;
    int angle = 90;
    int axis = 0;
    int frameCount = 20;
    int mode = 0;          // 1 "mp4", 2 "png", 0 otherwise (set by Update)
    QStringList filters;
    QList<CRelatorios*> evaluations;

    QString erro;          // why the last Update failed
    // The files the last Update wrote.
    QStringList arquivos;
    // The encoder program (a setting of the tests and of machines without it in the PATH).
    QString programaCodificador = QStringLiteral("ffmpeg");
    // Called after each frame with its index; returning false cancels the recording.
    std::function<bool(int)> progresso;
    // The arc positions the last UpdateCortes recorded.
    QList<double> posicoesGravadas;

    // Frame by frame, for a caller that moves the view and paces the frames itself (the
    // main window's video list): iniciarQuadros checks the window and the name;
    // gravarQuadro renders the window, grabs it and writes one frame; terminarQuadros
    // finishes the file (the encoder is waited for, within its limit) and is true only when
    // every frame and the file were written; cancelarQuadros drops a partial movie. Each
    // failure is kept in `erro`.
    bool iniciarQuadros();
    bool gravarQuadro();
    bool terminarQuadros();
    void cancelarQuadros();
    // The frames written since iniciarQuadros.
    int quadrosGravados() const;

private:
    bool falhar(const QString& texto);
    // The render window and the file name are set and name a kind of file it can write.
    bool verificar();
    // Records `quadros` frames: `preparar` sets up frame i, then the window is rendered,
    // grabbed and written.
    bool gravarQuadros(int quadros, const std::function<void(int)>& preparar);
    struct Sessao;
    std::unique_ptr<Sessao> sessao;
};
