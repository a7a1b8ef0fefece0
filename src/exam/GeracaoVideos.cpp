/*
 * Turns a video definition into frames, degrees per frame, tick and duration, or into the message
 * that explains a refusal. calcularPassosVideo fills the figures only after its last check, so a
 * caller must look at valido before using them. The naming and camera helpers do not depend on it
 * and keep no state.
 */
#include "GeracaoVideos.h"

#include "CGravaVideo.h"
#include "CParametros.h"
#include "NomeArquivoSeguro.h"

#include <vtkCamera.h>

#include <cmath>

PassosVideo calcularPassosVideo(const CGravaVideo& d, int quadrosPorSegundo)
{
    PassosVideo r;
    if (!(d.tempo > 0.0) || !std::isfinite(d.tempo)) {
        r.erro = textoIdioma(QStringLiteral("O tempo do vídeo \"%1\" deve ser maior que zero.").arg(d.nome),
                             QStringLiteral("The time of the video \"%1\" must be more than zero.").arg(d.nome));
        return r;
    }
    if (quadrosPorSegundo <= 0) {
        r.erro = textoIdioma(QStringLiteral("A taxa de quadros do vídeo deve ser maior que zero (Configurações)."),
                             QStringLiteral("The video frame rate must be more than zero (Settings)."));
        return r;
    }
    // 30 frames per second for 2.5 s give 75 frames; a turn from 0 to 360 is then 4.8 degrees per
    // frame, with a tick of 33 ms.
    const double quadros = std::round(quadrosPorSegundo * d.tempo);
    // Tested on the double, so that the cast to int below stays in range.
    if (quadros < 1.0 || quadros > 1e6) {
        r.erro = textoIdioma(QStringLiteral("O vídeo \"%1\" não tem quadros para gravar.").arg(d.nome),
                             QStringLiteral("The video \"%1\" has no frames to record.").arg(d.nome));
        return r;
    }
    r.quadros = static_cast<int>(quadros);
    r.passo = static_cast<double>(d.fim - d.inicio) / r.quadros;
    r.intervaloMs = 1000 / quadrosPorSegundo;
    r.duracaoMs = static_cast<qint64>(d.tempo * 1000.0);
    r.valido = true;
    return r;
}

QString complementoSemEspacos(const QString& complemento)
{
    QString s = complemento;
    s.remove(QLatin1Char(' '));
    return s;
}

QString nomeVideo(const CGravaVideo& d)
{
    return nomeArquivoSeguro(QStringLiteral("%0%1").arg(d.avaliacao).arg(complementoSemEspacos(d.complemento)));
}

void girarCameraVideo(vtkCamera* camera, int eixo, double angulo, int inteiroPercorrido)
{
    if (!camera)
        return;
    if (eixo == 0) {
        camera->Azimuth(angulo);
        return;
    }
    camera->Elevation(angulo);
    // Elevation leaves the view-up unchanged, and near 90 degrees it would line up with the view
    // direction.
    if (inteiroPercorrido % 90 == 0)
        camera->OrthogonalizeViewUp();
}
