#pragma once
// Encodes a movie from frames handed over one by one, through Debian's "ffmpeg" program
// (VTK here has no MP4 or AVI writer). The program receives an argument list, never a
// shell string; frames go to its standard input as raw RGB rows, bottom row first (as a
// render window gives them). The movie is written under a temporary name in the target's
// folder and renamed over the target only when ffmpeg succeeded.
#include <QByteArray>
#include "ProcessoFilho.h"

#include <QString>

class CCodificadorVideo
{
public:
    // `programa` is the encoder to run ("ffmpeg" through the PATH by default).
    explicit CCodificadorVideo(const QString& programa = QStringLiteral("ffmpeg"));
    ~CCodificadorVideo();

    // Starts the encoder for a movie of frames of that size at that rate; the container
    // follows the name (".mp4" or ".avi", any case). False, with `erro`, when the
    // encoder is missing or does not start.
    bool iniciar(const QString& arquivo, int largura, int altura, int quadrosPorSegundo);
    // One frame of largura * altura * 3 bytes. False when the encoder has gone.
    bool escreverQuadro(const unsigned char* rgb);
    // Waits for the encoder; true when the movie was written.
    bool terminar();
    // Stops the encoder and removes the partial movie.
    void cancelar();

    QString erro;
    int quadros = 0;

private:
    QString programa;
    QString destino;
    QString temporario;
    int largura = 0, altura = 0;
    ProcessoFilho processo;   // ends with the program
};
