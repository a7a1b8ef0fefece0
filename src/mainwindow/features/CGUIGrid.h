// CGUIGrid: the small toolkit of the tool dialogs that are assembled in code (the series
// chooser, the mean-density dialog, the positioning and manual-move panels, the filter
// gallery, the guided routines).
//
// A caller creates the object with a title, creates its controls without a parent, gives
// each an object name (the action name), adds them row by row, connects their signals to
// this object's slots and shows the dialog modally (mostrarModal) or not (mostrar).
// Grid columns: 0 only for the left widget of adicionarLinha3; 1 the row label, a control
// added in mode 2, the extra widget, the middle widget of adicionarLinha3; 2 a control
// added in mode 1, the right widget of adicionarLinha3.
//
// The object itself is a hidden QMainWindow that carries the slots; the visible window is
// `dialogo`, owned by its Qt parent (the main window), never by this object. Subclasses
// declare no meta-object of their own and override the virtual slots. GUI thread only.
#pragma once

#include <QMainWindow>
#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QGridLayout;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;
class QWidget;

class CGUIGrid : public QMainWindow
{
    Q_OBJECT
public:
    // Without a parent the dialog is a tool window over the main window ("VUXQuilm" among
    // the top-level widgets); with one, a plain child dialog of it.
    explicit CGUIGrid(const QString& titulo, QWidget* pai = nullptr);
    ~CGUIGrid() override;

    // One row: the label (column 1, right-aligned) when not empty; the control in column 2
    // (mode 2: column 1); the extra widget in column 1, right-aligned. The control joins
    // the control list even when absent.
    void adicionarLinha(const QString& rotulo, QWidget* controle, int modo = 1, QWidget* extra = nullptr);
    // One row of up to three widgets in columns 0, 1 and 2; none joins the control list.
    void adicionarLinha3(QWidget* esquerda, QWidget* meio, QWidget* direita);
    // An empty row, then "Ok" (default button; pressed() accepts the dialog) under the grid.
    void adicionarBotaoOk();
    // An empty row, then "Fechar" / "Close" (pressed() closes the dialog) under the grid.
    void adicionarBotaoFechar();
    // The first control of the control list with this object name (exact), or null.
    QWidget* buscarControle(const QString& nome) const;
    // The widget in a grid cell, or null.
    QWidget* celula(int linha, int coluna) const;
    template <class T>
    T* celulaComo(int linha, int coluna) const
    {
        return qobject_cast<T*>(celula(linha, coluna));
    }
    // Runs the dialog modally: 1 accepted, 0 rejected or closed.
    int mostrarModal();
    // Shows the dialog without blocking.
    void mostrar();
    // Sizes the dialog to what it holds and places it wholly on the screen (centred on the
    // main window unless placed already); both ways of showing it do this first.
    void colocarNaTela();

    QDialog* getDialogo() const { return dialogo; }
    QGridLayout* getGrade() const { return grade; }
    int getLinhas() const { return linhas; }
    const QList<QWidget*>& getControles() const { return controles; }

    // The filter-gallery loader (list widget, this dialog, group folder or empty); set by
    // the filter features, which own the gallery.
    static std::function<void(QListWidget*, CGUIGrid*, const QString&)>& carregadorGaleria();

    // Asks a name for the element of row `linha` (default "cranio"): the element's file
    // becomes "<project folder>/<name>.<extensao>" and its list row shows the file name.
    // Cancel or an empty name changes nothing.
    void nomearAtor(int linha, const QString& extensao);
    // The selected rows of the main window's element list, in list order.
    static QList<int> linhasSelecionadasElementos();

public slots:
    virtual void galeriaItemClique(QListWidgetItem* item);
    virtual void cmbGrupoFiltroClique(QString texto);
    virtual void processarAcoes();
    virtual void onMapped(QWidget* wid);
    virtual void girarE();
    virtual void sldChange(int v);
    virtual void lwItemClique(int row);

protected:
    // The actions of the mean-density dialog, the positioning panel and the windows it
    // opens; false for a name that is not one of them.
    bool processarAcaoPosicionamento(const QString& nome);
    // The actions of the guided routines; false for a name that is not one of them.
    bool processarAcaoRotina(const QString& nome);
    // Enables or disables the control of this dialog with that object name, when present.
    void habilitarControle(const QString& nome, bool habilitado);

    QDialog* dialogo = nullptr;
    QGridLayout* grade = nullptr;
    QVBoxLayout* layoutVertical = nullptr;
    int linhas = 0;
    QList<QWidget*> controles;

private:
    void adicionarBotao(const QString& texto, const char* slotDialogo, bool padrao);
};
