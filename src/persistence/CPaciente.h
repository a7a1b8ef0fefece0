#pragma once
// A patient of the local registry: a 136-byte record per ".pac" file of "Paciente/".
// Dates are the toolkit's date value (a signed 64-bit Julian day number; a date never
// entered is the null date).
#include <QByteArray>
#include <QDate>

class CPaciente
{
public:
    static constexpr int TAMANHO = 136;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    qint32 id = 0;            // at 0
    QByteArray nome;          // 52 at 4, Latin-1
    QDate dataNasc;           // at 56
    char sexo = 'M';          // at 64: 'M' or 'F'
    QByteArray indicacao;     // 55 at 65, referring dentist
    QDate dataAtend;          // at 120
    qint32 idRaca = 0;        // at 128, population group
    QByteArray reservado;     // 4 at 132, written back as read
};
