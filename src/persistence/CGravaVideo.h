#pragma once
// A video definition: a turn of the 3-D view's camera from a start to an end angle about
// the vertical axis (azimuth) or the horizontal one (elevation), over a time, with an
// evaluation selected first. Stored as one JSON object per ".gvd" file of "GravaVideo/".
#include <QJsonObject>
#include <QString>

class CGravaVideo
{
public:
    CGravaVideo() = default;

    QJsonObject toJson() const;
    // Every field from its member; a missing or mistyped member gives 0, 0.0 or "".
    void fromJson(const QJsonObject& o);

    qint32 id = 0;
    QString nome;
    qint32 inicio = 0;
    qint32 fim = 0;
    qint32 eixo = 0;        // 0 azimuth, otherwise elevation
    qint32 avaliacao = 0;
    double tempo = 0.0;     // seconds
    QString complemento;
    qint32 janela = 0;      // the filmed pane (JanelaVideo.h)
};
