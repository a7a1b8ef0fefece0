#pragma once
// The 88-byte file form of a drawing item of the slice views, as the project file keeps
// the study's marked landmarks: two points, type, phase, label and view. The in-memory
// label pointer of the live item has no meaning in the file: its slot is written as zeros.
#include "CPonto3d.h"

#include <QByteArray>

class CRegistroDesenho
{
public:
    static constexpr int TAMANHO = 88;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    CPonto3d ponto1;
    CPonto3d ponto2;
    qint32 tipo = 0;
    qint32 fase = 0;
    QByteArray rotulo;   // 20, Latin-1
    qint32 lado = 0;     // code of the view that made the item
};
