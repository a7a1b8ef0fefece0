/*
 * Moves the export settings between memory, their fixed record and a profile file. The file
 * functions rely on gravar and ler using identical offsets; the fields end at byte 32 and the rest
 * of the record carries none.
 */
#include "CPerfilCortes.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "ListasRegistros.h"

#include <QFile>

QByteArray CPerfilCortes::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    g.int32(0, qtdAcima);
    g.int32(4, qtdAbaixo);
    g.real(8, espaco);
    g.int32(16, lado);
    g.int32(20, largura);
    g.int32(24, altura);
    g.int32(28, prefixo);
    g.booleano(32, gerarPan);
    return g.dados();
}

void CPerfilCortes::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    qtdAcima = r.int32(0);
    qtdAbaixo = r.int32(4);
    espaco = r.real(8);
    lado = r.int32(16);
    largura = r.int32(20);
    altura = r.int32(24);
    prefixo = r.int32(28);
    gerarPan = r.booleano(32);
}

void lerPerfilCortes(CPerfilCortes& perfil, const QString& caminho)
{
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(caminho))
        return;
    // The record's current values serve as the base: a 20-byte file replaces the fields up to lado
    // and keeps largura onwards.
    lerSobre(perfil, arquivo.ler(CPerfilCortes::TAMANHO));
}

bool gravarPerfilCortes(const CPerfilCortes& perfil, const QString& caminho)
{
    return CGravadorRegistro::gravarArquivo(caminho, perfil.gravar());
}
