#pragma once
// The vector definitions of one family of the data folder's "Vetores/" (sub-folders
// included): "vec" for the canal vectors of the main window, "ven" for the root-canal
// vectors of the canal panel. A family without any file gets its built-in definitions,
// which are written at once. The list is sorted by `ordem`; definitions read without an
// order are numbered in listing order.
#include <QJsonArray>
#include <QList>
#include <QString>

class CVetor;
class QComboBox;

class CVetorPST
{
public:
    // The "vec" family.
    CVetorPST();
    explicit CVetorPST(const QString& extensao);
    ~CVetorPST();
    CVetorPST(const CVetorPST&) = delete;
    CVetorPST& operator=(const CVetorPST&) = delete;

    // Adds the family's definitions found under `pasta`, or the built-in ones.
    void carregarPasta(const QString& pasta, const QString& extensao);
    // A new record read from one file (the caller owns it); with `naPastaDados` the path
    // is taken under the data folder's "Vetores/". A short file fills only what it has.
    CVetor* lerRegistro(const QString& caminho, bool naPastaDados) const;
    // Writes one record, creating "Vetores/" first; false when it could not be written.
    bool gravarRegistro(const QString& caminho, const CVetor& registro, bool naPastaDados) const;
    // Writes the record as "<nome>.<extensao>" in "Vetores/" and appends it (the list then
    // owns it). A name that is empty or holds a folder separator or ".." is refused: false,
    // nothing written, and the caller keeps the record. A write that fails appends nothing
    // either (false, the caller keeps the record, no file is left behind).
    bool adicionar(CVetor* registro);
    // The same under a file name of the caller's ("<nomeArquivo>.<extensao>"), checked as
    // above; the record keeps its own name.
    bool adicionar(CVetor* registro, const QString& nomeArquivo);
    // Fills the combo box with the translated names; item i carries the data i.
    void preencherCombo(QComboBox* combo, bool bloquearSinais) const;
    QJsonArray gerarJson() const;

    const QList<CVetor*>& lista() const { return m_lista; }
    QString extensao;

private:
    QList<CVetor*> m_lista;
};
