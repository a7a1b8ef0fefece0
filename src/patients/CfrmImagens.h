// CfrmImagens: the study's standard clinical pictures ("frmImagens"): ten photographs and
// four scans, each in a fixed slot. Pressing a slot and choosing a file, or dropping files
// on it, copies the file into the study's picture folder under the slot's name (slot name:
// the button's object name lower-cased without "btn"; extension: the file's own suffix
// lower-cased, ".jpeg" stored as ".jpg"), and the slot shows it. A mesh (".obj", ".ply")
// brings the picture beside it ("<mesh name>.jpg" becomes "<slot>.jpg") and its property
// file ("<mesh>.prop" becomes "<slot>.<ext>.prop"). The start window's gallery shows a
// study's smiling photo "fs.jpg" as its thumbnail.
//
// Each file is copied beside its target and renamed over it only when the copy is whole,
// so a copy that fails keeps the old picture and says so. When the dialog opens, the ten
// photograph slots show "<slot>.jpg" of the folder, or the placeholder "img/<slot>.jpg" of
// the data folder; the four scan slots are not loaded.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QToolButton;

namespace Ui {
class frmImagens;
}

class CfrmImagens : public QDialog
{
    Q_OBJECT
public:
    explicit CfrmImagens(QWidget* pai = nullptr);
    ~CfrmImagens() override;

    Ui::frmImagens* form() const { return ui.get(); }
    // The fourteen slot buttons in the order of the form (the ten photographs first).
    QList<QToolButton*> botoesSlots() const;
    // "ffr" for btnFfr.
    static QString nomeSlot(const QWidget* botao);
    // The extension a stored file gets: the suffix lower-cased, "jpeg" as "jpg".
    static QString extensaoSlot(const QString& arquivo);
    // Stores `arquivo` into the slot of `botao`; false (the slot's old file kept) when the
    // copy failed.
    bool guardarArquivo(QToolButton* botao, const QString& arquivo);
    // The slot button whose rectangle (right and bottom edges included) holds `ponto`, in
    // the dialog's coordinates; null over a gap.
    QToolButton* botaoEm(const QPoint& ponto) const;

    // The picture folder, ending in "/".
    QString pastaImagens;

public slots:
    virtual void salvaFotos();
    virtual void carregaFotos();
    virtual void fechar();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void mostrarImagem(QToolButton* botao, const QString& arquivo);

    std::unique_ptr<Ui::frmImagens> ui;
};

// Creates the dialog over `principal` for the picture folder `pasta` (ending in "/"), loads
// the pictures and runs it modally.
void abrirImagensPaciente(QWidget* principal, const QString& pasta);
