#pragma once
// A point of an element template, optionally attached to a landmark (240 bytes in files).
#include <QByteArray>

class CItemTemplate
{
public:
    static constexpr int TAMANHO = 240;

    CItemTemplate();

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    qint32 ponto = 0;   // landmark id; 0 = not attached
    double x = 0.0, y = 0.0, z = 0.0;
    QByteArray reservado;   // 208 bytes at 32, written back as read
};
