#pragma once
// A report definition: the items to evaluate on a study and how the study is shown for it.
// 600-byte record followed in its file by the counted items.
#include "CRelatoriosDetalhe.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

class CRelatorios
{
public:
    static constexpr int TAMANHO = 600;

    CRelatorios();

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject toJson() const;
    // True when the record carries the marker of the current form.
    bool formaAtual() const { return reservado == "reservado"; }

    qint32 id = 0;
    QByteArray nome;            // 52
    qint32 tipo = 0;
    QByteArray lado;            // 4
    qint32 plano = 0;
    QByteArray filtro;          // 20
    QList<CRelatoriosDetalhe*>* detalhes;   // owned items; never freed with the record
    QByteArray reservado;       // 16: the form marker
    qint32 planoV = 0;
    qint32 tipoImagem = 0;
    qint32 superiorEsquerdo = 0;
    qint32 inferiorDireito = 0;
    qint32 profInicial = 0;
    qint32 profFinal = 0;
    qint32 quadrosAntes = 0;
    qint32 quadrosDepois = 0;
    QByteArray espelhar = "N";  // 4
    qint32 ordem = 0;
    char traduzir = 'S';
    QByteArray nomeeng;         // 50
    QByteArray nomeespa;        // 50
    char versao = '1';
    qint32 angh = 0, angv = 0, ange = 0;
    qint32 pontoEsquerdo = 0;
    qint32 pontoDireito = 0;
    QByteArray reservadoFinal;  // 323 bytes at 277, written back as read
};
