#pragma once
// CImpressaoPST: the catalogue of print layouts (".rel.xml" files under the data folder's
// "Impressao/" and in the open study's project folder), the reader of a layout, and the
// reader and writer of drawing-list files ("desenhos.dat", "desenhos_pan.dat").
#include <QByteArray>
#include <QList>

class CDesenho2d;
class CImpressao;
class QXmlStreamReader;

class CImpressaoPST
{
public:
    CImpressaoPST();
    // Entries are kept for the life of the process (callers hold them); nothing is freed.
    ~CImpressaoPST() = default;

    void carregar();
    // A new page read from a layout file; never null. With `naPastaDados` the name is taken
    // under the data folder's "Impressao/".
    CImpressao* lerImpressao(const QByteArray& arquivo, bool naPastaDados = false);

    // Drawing lists: "ArrayOfDesenho" with one "Desenho" per item.
    // False when the file could not be written (an old file stays).
    bool salvarDesenhos(const QByteArray& arquivo, const QList<CDesenho2d*>& lista);
    // Appends the file's items to `lista`. False when the file cannot be opened, is not a
    // regular file or is damaged (malformed or cut short): the items before the damage are
    // appended all the same.
    bool lerDesenhos(const QByteArray& arquivo, QList<CDesenho2d*>& lista);
    // Reads the "Desenho" element the reader stands on into a new item appended to `lista`.
    void lerDesenho(QXmlStreamReader& leitor, QList<CDesenho2d*>& lista);

    QList<CImpressao*> impressoesDados;
    QList<CImpressao*> impressoesExame;
};
