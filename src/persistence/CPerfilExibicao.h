#pragma once
// A display profile: the overlay switches of the views and a few sizes. 112-byte record,
// kept in ".shw" files of the data folder and inside every saved view position.
#include <QByteArray>
#include <QString>

class CPerfilExibicao
{
public:
    static constexpr int TAMANHO = 112;

    CPerfilExibicao();

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    // Reads a profile file over this record and upgrades older versions; `indicePerfil`
    // is never taken from the file. A file that cannot be opened changes nothing.
    void lerArquivo(const QString& caminho);
    // Marks the record as version '5' and writes it; false when the file could not be
    // written (an old file stays as it was).
    bool salvarArquivo(const QString& caminho);

    bool regua = true;
    bool linhaH = true;
    bool linhaV = true;
    bool borda = true;
    bool numero = true;
    bool guias = true;
    bool referencia = true;
    bool legenda = true;
    bool selecao = true;
    bool todosPontos = false;
    bool caixa3d = false;
    bool listaFatores3d = false;
    bool siglas = false;
    bool medidas = true;
    bool grades = false;
    bool degrade = false;
    bool guiasAngulo = true;
    bool curvaObq = true;
    bool capturando = false;
    bool folhaCortes = false;
    bool ocultarBordaSalvar = false;
    bool reguaMM = false;
    char versao = '1';
    qint32 distanciaCentro = 20;
    qint32 escala = 2;
    bool ocultarMPRSalvar = false;
    qint32 indicePerfil = -1;
    bool ocultarDesenho3d = false;
    bool canalMandibular = true;
    qint16 modoInformacao = 0;
    double fonteCortes = 1.0;
    bool mprPequena = false;
    bool posicaoCirculo = false;
    bool guiasFinas = true;
    bool pontinho = true;
    bool salvarAnotacaoSep = false;
    bool canalTransp = true;
    bool posicaoCabeca = false;
    QByteArray reservado;   // bytes 63 to 111, written back as held
};
