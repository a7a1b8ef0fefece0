#pragma once
// A report variable: a name and a type, a 312-byte record per ".var" file of "Variavel/",
// the file named after the variable.
#include <QByteArray>

class CVariavel
{
public:
    static constexpr int TAMANHO = 312;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    QByteArray nome;        // 100 at 0, Latin-1
    qint32 tipo = 0;        // at 100
    QByteArray reservado;   // 208 bytes at 104, written back as read (zeros in a new record)
};
