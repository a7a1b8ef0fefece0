#pragma once
// A landmark: an anatomical point the user marks or the exam computes. 928-byte record,
// one per ".pto" file of "Pontos/", with an XML copy beside it.
#include "CPonto3d.h"

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QStringList>

class CPontos
{
public:
    static constexpr int TAMANHO = 928;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    QJsonObject toJson() const;
    QString nomeTexto() const { return QString::fromLatin1(nome); }
    static QStringList listarGrupos();

    qint32 id = 0;
    QByteArray nome;        // 50
    QByteArray sigla;       // 10
    QByteArray descricao;   // 500
    qint32 sequencia = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    QByteArray filtro1, filtro2, filtro3;   // 20 each
    qint32 tipo = 0;
    QByteArray ferramenta;  // 20
    qint32 pontoF1 = 0, pontoF2 = 0, pontoF3 = 0, pontoF4 = 0, pontoF5 = 0, pontoF6 = 0;
    CPonto3d desvioFerramenta1, desvioFerramenta2, desvioFerramenta3;
    CPonto3d desvioFerramenta4, desvioFerramenta5, desvioFerramenta6;
    QColor cor;
    double aux1 = 0.0, aux2 = 0.0;
    qint32 tipoCalculo = 0;
    qint32 grupo = 0;
    double aux3 = 0.0;
    QByteArray sx, sy, sz;  // 10 each
};
