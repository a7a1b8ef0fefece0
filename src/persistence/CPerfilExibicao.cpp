/*
 * Stores the display switches in a fixed record and brings profiles of older versions up to date
 * when they are read from a file. Plain ler only decodes bytes; the version upgrade happens in
 * lerArquivo alone. salvarArquivo changes the version mark in memory before it encodes the record.
 */
#include "CPerfilExibicao.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "ListasRegistros.h"

// The 49 bytes fill the record from 63 to its end at 112.
CPerfilExibicao::CPerfilExibicao() : reservado(49, '\0') {}

QByteArray CPerfilExibicao::gravar() const
{
    CGravadorRegistro g(TAMANHO);
    // The position in this array is the byte offset in the file: regua is byte 0 and reguaMM byte
    // 21. The order must stay identical to the pointer array in ler, and a new switch cannot be
    // inserted in the middle without shifting the others.
    const bool chaves[] = {regua, linhaH, linhaV, borda, numero, guias, referencia, legenda,
                           selecao, todosPontos, caixa3d, listaFatores3d, siglas, medidas,
                           grades, degrade, guiasAngulo, curvaObq, capturando, folhaCortes,
                           ocultarBordaSalvar, reguaMM};
    for (int i = 0; i < 22; ++i)
        g.booleano(i, chaves[i]);
    g.caractere(22, versao);
    // Byte 23 is skipped so that the 32-bit value starts on a multiple of four; likewise bytes 44
    // to 47 are skipped before the double at 48.
    g.int32(24, distanciaCentro);
    g.int32(28, escala);
    g.booleano(32, ocultarMPRSalvar);
    g.int32(36, indicePerfil);
    g.booleano(40, ocultarDesenho3d);
    g.booleano(41, canalMandibular);
    g.int16(42, modoInformacao);
    g.real(48, fonteCortes);
    g.booleano(56, mprPequena);
    g.booleano(57, posicaoCirculo);
    g.booleano(58, guiasFinas);
    g.booleano(59, pontinho);
    g.booleano(60, salvarAnotacaoSep);
    g.booleano(61, canalTransp);
    g.booleano(62, posicaoCabeca);
    g.bytes(63, reservado, 49);
    return g.dados();
}

void CPerfilExibicao::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    bool* chaves[] = {&regua, &linhaH, &linhaV, &borda, &numero, &guias, &referencia, &legenda,
                      &selecao, &todosPontos, &caixa3d, &listaFatores3d, &siglas, &medidas,
                      &grades, &degrade, &guiasAngulo, &curvaObq, &capturando, &folhaCortes,
                      &ocultarBordaSalvar, &reguaMM};
    for (int i = 0; i < 22; ++i)
        *chaves[i] = r.booleano(i);
    versao = r.caractere(22);
    distanciaCentro = r.int32(24);
    escala = r.int32(28);
    ocultarMPRSalvar = r.booleano(32);
    indicePerfil = r.int32(36);
    ocultarDesenho3d = r.booleano(40);
    canalMandibular = r.booleano(41);
    modoInformacao = r.int16(42);
    fonteCortes = r.real(48);
    mprPequena = r.booleano(56);
    posicaoCirculo = r.booleano(57);
    guiasFinas = r.booleano(58);
    pontinho = r.booleano(59);
    salvarAnotacaoSep = r.booleano(60);
    canalTransp = r.booleano(61);
    posicaoCabeca = r.booleano(62);
    reservado = r.bytes(63, 49);
}

void CPerfilExibicao::lerArquivo(const QString& caminho)
{
    // Kept aside because lerSobre overwrites the whole record, this index included; it is put back
    // after the upgrade.
    const qint32 indice = indicePerfil;
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(caminho))
        return;
    lerSobre(*this, arquivo.ler(TAMANHO));
    // Each older version also resets what the versions after it introduced: '4' resets
    // posicaoCabeca, '3' adds canalTransp to that and '2' adds canalMandibular. The bytes of such
    // a file at those offsets are therefore not used. A file too short to hold byte 22 leaves the
    // version already in the record to choose the case.
    switch (versao) {
    case '5': case '6': case '7':
        break;
    case '4':
        posicaoCabeca = false;
        break;
    case '3':
        canalTransp = true;
        posicaoCabeca = false;
        break;
    case '2':
        canalMandibular = true;
        canalTransp = true;
        posicaoCabeca = false;
        break;
    // Also reached by '1', the version a new record starts with.
    default:
        // A record that was never upgraded: everything added since takes its default.
        canalMandibular = true;
        canalTransp = true;
        posicaoCabeca = false;
        escala = 2;
        ocultarMPRSalvar = false;
        ocultarDesenho3d = false;
        modoInformacao = 0;
        fonteCortes = 1.0;
        mprPequena = false;
        posicaoCirculo = false;
        guiasFinas = true;
        pontinho = true;
        distanciaCentro = 20;
        versao = '2';
        break;
    }
    indicePerfil = indice;
}

bool CPerfilExibicao::salvarArquivo(const QString& caminho)
{
    versao = '5';
    return CGravadorRegistro::gravarArquivo(caminho, gravar());
}
