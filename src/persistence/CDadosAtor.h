#pragma once
// CDadosAtor: the stored form of a scene element as the plan file carries it (the elements
// of a phase, the pictures of an oblique section): name, view code, look, pose and curve.
// The exam side builds its scene elements from these records and hands them back, with
// their pose refreshed from their props, when the plan is written.
#include "CPonto3d.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class CDadosAtor
{
public:
    CDadosAtor() = default;

    // Appends a curve point unless the element has a length and its curve already holds
    // exactly two points.
    void adicionarPonto(int id, double x, double y, double z);
    QJsonObject toJson() const;

    qint32 status = 0;
    QString nome;
    qint32 lado = 0;
    qint32 fase = 0;
    bool bloqueado = false;
    double opacidade = 1.0;
    qint32 cor = 0;
    double espessura = 1.0;
    double comprimento = 0.0;
    bool contorno = false;
    // Kind: 4 tube, 3 curve, 2 image prop, 1 surface actor, 0 nothing.
    qint32 tipo = 0;
    bool respeitaAngular = true;
    bool recortado = false;
    bool corteParasag = false;
    bool mostraMedida = false;
    QString regiao;
    QList<double> selCurva;
    double posicao[3] = {0, 0, 0};
    double orientacao[3] = {0, 0, 0};
    double escala[3] = {1, 1, 1};

    // The curve (closed flag and points); `temCurva` false means the element has none.
    bool temCurva = false;
    bool fechado = false;
    QList<CPonto3d> pontos;
    QList<int> idsPontos;
};
