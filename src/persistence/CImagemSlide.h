#pragma once
// One picture entry of a slide: a 944-byte record with the picture's title and path, its
// place and size on the slide and the report definition whose values are shown beside it.
#include <QByteArray>

class CImagemSlide
{
public:
    static constexpr int TAMANHO = 944;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    QByteArray titulo;        // 200 at 0
    QByteArray caminho;       // 200 at 200
    QByteArray texto;         // 504 at 400, not used; written back as read
    qint32 posicaoTabela = 0; // at 904: 0 "Acima", 1 "Abaixo", 2 "Direita", 3 "Esquerda"
    qint32 w = 0;             // at 908
    qint32 h = 0;             // at 912
    qint32 idRel = 0;         // at 916, report definition (0 none)
    double x = 0.0;           // at 920
    double y = 0.0;           // at 928
    QByteArray naoUsado;      // 8 at 936, written back as read
};
