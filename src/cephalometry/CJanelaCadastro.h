// CJanelaCadastro: the frame every registry window of the analysis definitions shares.
//
// A top-level window with two tabs: "Cadastro" (the fields of the current record over the
// buttons Novo / Salvar / Fechar) and "Lista" (the catalogue's table, with a search row in
// the searchable windows). It owns what the windows have in common: the table and the row
// lookups through the list as shown (also after a header sort), the one-entry context menu
// "Excluir", the colour button, the reading of numbers typed with a decimal comma, the cut
// of texts to a record's fixed field on a UTF-8 character boundary, and the save notice,
// which is given only once the record file was written.
#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QComboBox>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QSortFilterProxyModel>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QBoxLayout;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class QWidget;

// The table's view of a catalogue model: sorts on demand and shows the names the registry
// windows store as UTF-8 (the models hand them out as Latin-1).
class CProxyCatalogo : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    // Off for models whose texts are already Unicode (the JSON catalogues).
    bool textosUtf8 = true;

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;
};

class CFatores;
class CRelatorios;

class CJanelaCadastro : public QMainWindow
{
    Q_OBJECT
public:
    enum Opcao { SemOpcao = 0, ComBusca = 1, ComCor = 2, ComId = 4 };

    // Numbers as the windows read them: "," is a decimal separator; a text that is no
    // number gives 0. Integers take their leading decimal digits (after a sign).
    static double lerReal(const QString& texto);
    static int lerInteiro(const QString& texto);
    // A real number shown in the shortest of plain or exponent notation, six digits.
    static QString textoReal(double valor);
    // The UTF-8 bytes of a text cut to a fixed field of `tamanhoCampo` bytes (terminating
    // NUL included), never inside a character.
    static QByteArray textoCampo(const QString& texto, int tamanhoCampo);
    // A field's bytes as text: UTF-8 when they are valid UTF-8, Latin-1 otherwise (older files).
    static QString textoRegistro(const QByteArray& bytes);
    // The name a factor or an analysis is listed by: its English name where the interface
    // shows that one, else the stored name as textoRegistro reads it.
    static QString nomeFator(const CFatores& fator);
    static QString nomeRelatorio(const CRelatorios& relatorio);
    // The name a record is offered by in a choice: a factor's as nomeFator, others as stored.
    static QString nomeEscolha(const CFatores& fator) { return nomeFator(fator); }
    template <class R>
    static QString nomeEscolha(const R& registro)
    {
        return textoRegistro(registro.nome);
    }
    // The warning of a record that could not be written, naming its file.
    static QString textoNaoGravado(const QString& arquivo);
    // The style sheet that paints a colour button.
    static QString estiloCor(const QColor& cor);
    // A push button named `nome`, child of `pai`, appended to a row of buttons.
    static QPushButton* botaoNaLinha(QBoxLayout* linha, QWidget* pai, const char* nome, const QString& texto);
    // Selects the entry whose item data equals `id`; none when no entry carries it.
    static void selecionarPorDado(QComboBox* caixa, int id);
    // The item data of the current entry; 0 when there is none.
    static int dadoAtual(const QComboBox* caixa);
    // Refills choice boxes with an empty entry (id 0) and one entry per record (its name,
    // its id as item data), sorted by name with the empty entry first.
    template <class R>
    static void preencherEscolhas(std::initializer_list<QComboBox*> caixas, const QList<R*>& registros)
    {
        for (QComboBox* c : caixas) {
            c->clear();
            c->addItem(QString(), 0);
            for (const R* r : registros)
                c->addItem(nomeEscolha(*r), r->id);
            c->model()->sort(0);
        }
    }

    QColor corAtual() const { return m_cor; }

public slots:
    virtual void salvar() = 0;
    virtual void cancelar();
    virtual void novo() = 0;
    virtual void seleciona(QModelIndex index) = 0;
    virtual void contextMenuEvent(QPoint e);
    virtual void excluirRegistro() = 0;
    virtual void Buscar() {}
    virtual void AlteraCor();

protected:
    CJanelaCadastro(QWidget* pai, const QString& nomeObjeto, const QString& titulo, int opcoes);
    using QMainWindow::contextMenuEvent;

    // Widgets of the frame (named as the generated forms name them).
    QTabWidget* tabWidget = nullptr;
    QWidget* tabCadastro = nullptr;
    QWidget* tab_2 = nullptr;
    QGridLayout* grade = nullptr;   // the fields of the "Cadastro" tab: label, field
    QLineEdit* txtId = nullptr;
    QHBoxLayout* linhaBotoes = nullptr;   // Novo, Salvar, Fechar and a window's own buttons
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnCor = nullptr;
    QTableView* tableView = nullptr;
    QLineEdit* txtBusca = nullptr;
    QPushButton* btnBusca = nullptr;
    CProxyCatalogo* proxy = nullptr;

    // Field rows of the "Cadastro" tab, appended below the id row.
    QLineEdit* linhaTexto(const QString& nome, const QString& rotulo, QGridLayout* onde = nullptr);
    QComboBox* linhaEscolha(const QString& nome, const QString& rotulo, QGridLayout* onde = nullptr);
    QTextEdit* linhaTextoLongo(const QString& nome, const QString& rotulo);
    QLabel* rotulo(const QString& nome, const QString& texto);
    // A row of the grid holding the colour button.
    void linhaCor();

    // Shows the catalogue model in the table (again after it was refilled in place).
    void mostrarModelo(QAbstractItemModel* modelo);
    // The model row of a row of the table as shown; -1 when there is none.
    int linhaModelo(int linhaTabela) const;
    // The model row of the table's current row; -1 without one.
    int linhaModeloAtual() const;
    // The id shown in column 0 of a row of the table.
    int idDaLinha(int linhaTabela) const;

    void pintarCor(const QColor& cor);

    // Tells how the save went: on success the notice of the window (tray notice with the
    // title, or a message box when `caixa` is set); otherwise a warning naming the file.
    // Returns `gravou`.
    bool avisarGravacao(bool gravou, const QString& titulo, const QString& arquivo, bool caixa);
    // A warning box (why an action cannot run).
    void avisar(const QString& texto);
    // The file of a record under the data folder: folder + key + extension. Empty when
    // the key would leave the folder (separators, "..", control characters, empty).
    static QString arquivoRegistro(const QString& pasta, const QString& chave, const QString& extensao);
    // Deletes a record file; false (with a warning) when it exists and could not go.
    bool apagarArquivo(const QString& caminho);

private:
    QColor m_cor = Qt::black;
};
