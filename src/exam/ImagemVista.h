#pragma once
// The picture of a view written as one step of a series (slice series, "Gif" frames, 3-D
// turns, presentation captures): whether it reached the disk, so that a series stops at its
// first picture that was not written instead of going on silently.
#include <QString>

class CControleExame;

// CControleExame::salvarImagem, then true only when the file is there and no failure was
// told meanwhile; a picture that was not written is told once, naming the file.
bool gravarImagemVista(CControleExame& exame, const QString& arquivo, int vista, int escala);
