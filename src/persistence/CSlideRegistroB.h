#pragma once
// A sub-record of a slide that the system does not create itself (32 bytes). Presentation
// files that hold such records are read and written back with them unchanged, so the
// record keeps its bytes as read (zeros in a new record).
#include <QByteArray>

class CSlideRegistroB
{
public:
    static constexpr int TAMANHO = 32;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    QByteArray dados = QByteArray(TAMANHO, '\0');
};
