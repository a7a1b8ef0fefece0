#pragma once
// The slides of one presentation, shown by title. A presentation is one file "<name>.sld"
// in "Slide/" of the data folder: a slide count, then per slide its 240-byte record and its
// four counted lists (picture entries, and the three sub-record lists, the last of which
// carries a counted point list after each record).
#include <QAbstractTableModel>
#include <QList>
#include <QString>

class CSlide;

class CSlidePST : public QAbstractTableModel
{
public:
    // An empty slide list; reads nothing.
    explicit CSlidePST(QObject* pai = nullptr);
    ~CSlidePST() override;

    // lerArquivo with the name taken under "Slide/".
    bool abrir(const QString& nome);
    // Appends the slides of the presentation file "<nome>.sld" (under "Slide/" of the data
    // folder with `relativo`, else `nome` is a path without the extension) after those
    // already listed. A missing file leaves the list as it was (false, `problema` empty).
    // A file that does not read whole (it ends early, a count promises more than follows,
    // bytes follow the last slide) gives false with `problema` saying what is wrong; the
    // whole slides before the damage are listed, and the next save of this list over that
    // file keeps the damaged file aside first (guardarDanificado). With `relativo`, a name
    // holding a folder separator or ".." is refused (false).
    bool lerArquivo(const QString& nome, bool relativo);
    // What is wrong with the file read last; empty when it read whole or was missing.
    QString problema;
    // The damaged file read last, still to be kept aside by the next save over it.
    QString arquivoDanificado;
    // Where the last save kept a damaged file aside (empty when it kept none).
    QString danificadoGuardado;
    void adicionar(CSlide* slide);
    bool salvar(const QString& nome);
    // Writes every slide of the list to "<nome>.sld" (creating "Slide/" when the name is
    // taken under it); false when nothing was written (a refused name, a damaged file read
    // earlier that could not be kept aside, or a file that could not be written: an old
    // file then stays).
    bool salvarArquivo(const QString& nome, bool relativo);

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    // The slides, in presentation order (never freed: records live for the process).
    QList<CSlide*>* slides;

private:
    QString caminhoArquivo(const QString& nome, bool relativo) const;
};
