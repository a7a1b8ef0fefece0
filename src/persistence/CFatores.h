#pragma once
// A cephalometric factor: a named measurement between landmarks. Stored as a 728-byte
// record, one per ".ftr" file of the catalogue folder "Fatores/".
#include "CPonto3d.h"

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QString>

#include <functional>

class CFatores
{
public:
    static constexpr int TAMANHO = 728;
    // Files shorter than this predate the Z-direction flag.
    static constexpr int TAMANHO_SEM_Z = 700;

    CFatores();

    QByteArray gravar() const;
    void ler(const QByteArray& dados);   // exactly TAMANHO bytes

    QJsonObject toJson() const;
    QString getUnidade(const CFatores& outro) const;
    // The unit shown after this factor's value wherever a value is shown: with both `fator1`
    // and `fator2` set, the factor that `fator1` names (found by `buscar`) takes part (a
    // difference of two angles is in degrees); otherwise this factor's own kind decides.
    QString unidadeExibida(const std::function<const CFatores*(int)>& buscar) const;
    QString nomeTexto() const { return QString::fromLatin1(nome); }
    // The name a table shows: the English name under an interface that is not Portuguese,
    // when the record has one and allows it ("traduzir" 'S'); else the name.
    QString nomeExibido() const;

    qint32 id = 0;
    QByteArray nome;            // 52
    qint32 sequencia = 0;
    qint32 tipoCalculo = 0;
    qint32 tipo = 0;
    QColor cor;
    bool consideraDirecaoX = false;
    bool consideraDirecaoY = false;
    bool inverterSinal = false;
    CPonto3d desvio;
    qint32 posicaoImpressao = 0;
    qint32 ponto1 = 0, ponto2 = 0, ponto3 = 0, ponto4 = 0;
    qint32 fator1 = 0, fator2 = 0, fator3 = 0, fator4 = 0;
    qint32 ponto1reta1 = 0, ponto1reta2 = 0, ponto2reta1 = 0, ponto2reta2 = 0;
    double parametro1 = 0.0;
    double parametro2 = 0.0;
    qint32 espessura = 0;
    qint32 estilo = 0;
    bool vertical = false;
    QByteArray texto;           // 23
    qint32 argb = 0;
    bool consideraDirecaoZ = false;
    char traduzir = 'S';
    QByteArray nomeeng;         // 50
    QByteArray nomeesp;         // 50
    QByteArray reservado;       // 406 bytes at 322, written back as read
};
