#pragma once
// A sub-record of a slide that the system does not create itself: 216 bytes (a 200-byte
// text, 8 bytes and, at 208, the slot of its point list) followed in the file by its own
// counted list of 24-byte points. Presentation files that hold such records are read and
// written back with them unchanged.
#include <QByteArray>
#include <QList>

class CPonto3d;

class CSlideRegistroC
{
public:
    static constexpr int TAMANHO = 216;
    static constexpr int TAMANHO_PONTO = 24;

    CSlideRegistroC();

    // The 216 bytes of the record (the list slot written as zeros).
    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    // The point count and the points.
    QByteArray gravarPontos() const;

    QByteArray dados = QByteArray(208, '\0');   // bytes 0 to 207 as read
    QList<CPonto3d*>* pontos;                   // never freed (records live for the process)
};
