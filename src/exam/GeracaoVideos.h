// The arithmetic of the study's video list (the definitions of "GravaVideo/", played and
// recorded by the main window): how far the camera turns per frame, how many frames a
// definition takes and how long each lasts, the name of its video file, and the camera's
// turns. Kept apart from the window so that the figures can be checked by calling them.
#pragma once

#include <QString>
#include <QtGlobal>

class CGravaVideo;
class vtkCamera;

struct PassosVideo
{
    bool valido = false;
    QString erro;          // why not valid, in the interface's language
    int quadros = 0;       // frames of the video: frame rate x seconds, rounded
    double passo = 0.0;    // degrees turned before each frame
    int intervaloMs = 0;   // the player's tick: 1000 / frame rate, truncated
    qint64 duracaoMs = 0;  // seconds x 1000, truncated
};

// The steps of a definition at `quadrosPorSegundo`. A time or frame rate that is not a
// positive number (an empty time field reads 0), or one that gives no frame, is refused.
// The video turns fim - inicio in exactly `quadros` steps, whatever time each frame takes.
PassosVideo calcularPassosVideo(const CGravaVideo& definicao, int quadrosPorSegundo);

// The video's name: the evaluation id in decimal followed by the complement without its
// spaces ("12" and "lado esq" give "12ladoesq"), made one safe file-name component (a
// complement with "/" or ".." cannot leave the project folder).
QString nomeVideo(const CGravaVideo& definicao);

// The complement of a definition with its spaces removed (the definition keeps the change).
QString complementoSemEspacos(const QString& complemento);

// Turns the camera by `angulo` degrees: azimuth for eixo 0, otherwise elevation, then, for
// elevation, the view-up is made orthogonal again when `inteiroPercorrido` (the whole
// degrees turned so far) is a multiple of 90.
void girarCameraVideo(vtkCamera* camera, int eixo, double angulo, int inteiroPercorrido);
