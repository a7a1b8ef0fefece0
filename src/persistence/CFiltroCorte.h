#pragma once
// A 2-D filter setting of a slice view or pane: window, level, image-property factors,
// sharpening and slab thickness. 64-byte record; a new record is all zero.
#include <QByteArray>
#include <QJsonObject>

class CFiltroCorte
{
public:
    static constexpr int TAMANHO = 64;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject gerarJson() const;

    bool operator==(const CFiltroCorte& o) const;

    qint32 sharpen = 0;
    double raio = 0.0;
    double window = 0.0;
    double level = 0.0;
    double ambiente = 0.0;
    double difuso = 0.0;
    double opacidade = 0.0;
    double thickness = 0.0;
};
