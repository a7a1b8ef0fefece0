#pragma once
// The font of a report item: a face name (24 bytes, Latin-1) and a size, 32 bytes.
#include <QByteArray>
#include <QJsonObject>

class CFonte
{
public:
    static constexpr int TAMANHO = 32;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject toJson() const;

    QByteArray fonte = "Arial";   // 24
    double tamanho = 8.25;
};
