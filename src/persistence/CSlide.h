#pragma once
// One slide of a presentation: a 240-byte record (id, title and four list slots) that owns
// its picture entries and three lists of sub-records. In the file the slots are zeros; each
// slide is followed by its four counted lists.
#include <QByteArray>
#include <QList>

class CImagemSlide;
class CSlideRegistroA;
class CSlideRegistroB;
class CSlideRegistroC;

class CSlide
{
public:
    static constexpr int TAMANHO = 240;

    // A new slide has four new, empty lists.
    CSlide();

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    qint32 id = 0;            // at 0
    QByteArray titulo;        // 204 at 4
    QList<CImagemSlide*>* imagens;           // slot at 208
    QList<CSlideRegistroA*>* registrosA;     // slot at 216
    QList<CSlideRegistroB*>* registrosB;     // slot at 224
    QList<CSlideRegistroC*>* registrosC;     // slot at 232
};
