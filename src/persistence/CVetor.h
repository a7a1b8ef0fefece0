#pragma once
// A vector definition: the drawing style of a kind of canal line (name, sort order, colour,
// thickness), a 216-byte record per file of the data folder's "Vetores/".
#include <QByteArray>
#include <QJsonObject>
#include <QString>

class CVetor
{
public:
    static constexpr int TAMANHO = 216;
    static constexpr int LARGURA_NOME = 196;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    // Stores the text as Latin-1; a name longer than 195 bytes is cut there.
    void setNome(const QString& texto);
    QString getNome() const { return QString::fromLatin1(nome); }
    // {"nome", "cor", "espessura", "ordem"}.
    QJsonObject gerarJson() const;

    QByteArray nome;          // 196 at 0
    qint32 ordem = 0;         // at 196; 0 = not yet numbered
    qint32 cor = 0;           // at 200: red * 65536 + green * 256 + blue
    double espessura = 2.0;   // at 208 (bytes 204 to 207 reserved, written as zeros)
};
