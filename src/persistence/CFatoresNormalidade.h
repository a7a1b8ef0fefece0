#pragma once
// A normal value: for one factor, population group, sex and table, the range of factor
// values that counts as a status for an age range. 1120-byte record, one per ".ftn" file
// of "FatoresNormalidade/".
#include <QByteArray>
#include <QColor>

class CFatoresNormalidade
{
public:
    static constexpr int TAMANHO = 1120;

    CFatoresNormalidade();

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    qint32 id = 0;
    qint32 idFator = 0;
    QByteArray sexo;          // 12
    qint32 tabela = 0;
    qint32 idRaca = 0;
    QColor cor;
    QByteArray descricao;     // 500
    double idadeInicio = 0.0;
    double idadeFim = 0.0;
    double valorInicio = 0.0;
    double valorFim = 0.0;
    QByteArray variacao;      // 20
    QByteArray normal;        // 20
    qint32 codigo = 0;
    QByteArray reservado;     // 500 bytes at 620, written back as read
};
