#pragma once
// A population group: id and name, a 56-byte record per ".rca" file of "Raca/".
#include <QByteArray>
#include <QJsonObject>

class CRaca
{
public:
    static constexpr int TAMANHO = 56;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    qint32 id = 0;
    QByteArray nome;   // 52
};
