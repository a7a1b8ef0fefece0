#pragma once
// One item of a report definition (a factor, a landmark, a text or a picture) with its
// font. 752 bytes in files; an older form stored only the first 240.
#include "CFonte.h"

#include <QByteArray>
#include <QJsonObject>

class CFatores;

class CRelatoriosDetalhe
{
public:
    static constexpr int TAMANHO = 752;
    static constexpr int TAMANHO_ANTIGO = 240;

    CRelatoriosDetalhe();

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject toJson() const;

    // The factor record of `fator`: from the open study's factor catalogue when a study is
    // open (may be null), otherwise from the factor's file. Kept once found.
    CFatores* getFator();

    qint32 fator = 0;
    qint32 tipo = 0;
    QByteArray texto;         // 200
    CFonte formatacao;
    qint32 ponto = 0;
    bool mostraNomePonto = false;
    QByteArray reservado;     // 507 bytes at 245, written back as read
    CFatores* fatorCache = nullptr;   // not part of the file
    // The factor model the cached factor came from: a reloaded catalogue is looked up again.
    const void* modeloFatorCache = nullptr;
};
