#pragma once
// The settings of the slice-image series export window, kept as 136-byte ".prf" profiles
// in the data folder.
#include <QByteArray>
#include <QString>

class CPerfilCortes
{
public:
    static constexpr int TAMANHO = 136;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    qint32 qtdAcima = 0;
    qint32 qtdAbaixo = 7;
    double espaco = 1.0;
    qint32 lado = 2;
    qint32 largura = 50;
    qint32 altura = 50;
    qint32 prefixo = 0;
    bool gerarPan = false;
};

// Reads a profile file over the record (a short or missing file leaves the bytes it does
// not hold unchanged).
void lerPerfilCortes(CPerfilCortes& perfil, const QString& caminho);
// Writes the 136 bytes; false when the file could not be written (the old file is kept).
bool gravarPerfilCortes(const CPerfilCortes& perfil, const QString& caminho);
