#pragma once
// CImpressao: one report page (print layout): page size, margins and the drawing items
// placed on it. Read from ".rel.xml" files by CImpressaoPST::lerImpressao; catalogue
// entries carry only the name and the file.
#include "CDesenho2d.h"

#include <QList>
#include <QString>

class CImpressao
{
public:
    CImpressao() = default;
    ~CImpressao();
    CImpressao(const CImpressao&) = delete;
    CImpressao& operator=(const CImpressao&) = delete;

    QString nome;
    QList<CDesenho2d*> desenhos; // owned
    qint32 largura = 0;
    qint32 altura = 0;
    qint32 corFundo = 0;
    qint32 resolucao = 0;
    qint32 idGrupo = 0;
    QString tag;
    QString arquivo;
    QString papel;
    qint32 orientacao = 0;
    qint32 margemEsq = 0;
    qint32 margemSup = 0;
    qint32 margemDir = 0;
    qint32 margemInf = 0;
    bool desativado = false;
    QString pastaAvulsas;
    qint32 modoContorno = 0;
    // What is wrong with the page's file when it did not read whole (empty when it did or
    // when there is no file): the page then holds only what came before the damage.
    QString problema;
};
