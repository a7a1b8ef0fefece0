// CfrmPontos: the registry window of the landmark points (ordinary points, tipo 0) of the
// catalogue "Pontos/": name, abbreviation, description, sequence, three 3-D presets, colour,
// group, and on the "Ferramentas" tab the drawing tool with six reference points and their
// offsets. Each save writes the ".pto" record and its ".xml" copy and gives the open study
// the saved point; "Corrigir Sequencias" renumbers the listed points 1, 11, 21, ... by id.
#pragma once

#include "CJanelaCadastro.h"
#include "CPontos.h"

#include <functional>

class CPontosPST;
class QLabel;
class QTextEdit;

class CfrmPontos : public CJanelaCadastro
{
    Q_OBJECT
public:
    explicit CfrmPontos(QWidget* pai = nullptr);
    ~CfrmPontos() override;

    // Shows a record (id 0: a new one, with the next free id and sequence).
    void mostrarRegistro(const CPontos& ponto);
    const CPontos& registroAtual() const { return m_atual; }

    // The open study's point model takes the point (replaced by id, or appended).
    static void levarAoEstudo(const CPontos& ponto);
    // Entries of the tool box.
    static QStringList ferramentas();
    // The points of a type (0 ordinary, 1 calculated) read afresh, by sequence.
    static QList<CPontos> pontosDoTipo(int tipo);
    // Shows the point of that id among them; false when there is none.
    static bool mostrarDoTipo(int id, int tipo, const std::function<void(const CPontos&)>& mostrar);

public slots:
    virtual void CarregarPontos();
    virtual void abrirCalculados();
    void salvar() override;
    void novo() override;
    void Buscar() override;
    void seleciona(QModelIndex index) override;
    virtual void ListaPontos();
    void excluirRegistro() override;
    virtual void corrigirSeq();

private:
    void lerControles();

    CPontos m_atual;
    CPontosPST* m_lista = nullptr;   // the table's model, refilled in place
    CPontosPST* m_todos = nullptr;   // every point, for the choice boxes
    bool m_novo = false;

    QLineEdit* txtNome = nullptr;
    QLineEdit* txtSigla = nullptr;
    QTextEdit* txtDescricao = nullptr;
    QLineEdit* txtSequencia = nullptr;
    QComboBox* cmbFiltro[3] = {};
    QComboBox* cmbGrupo = nullptr;
    QPushButton* btnCalculado = nullptr;
    QComboBox* cmbFerramentas = nullptr;
    QComboBox* cmbPonto[6] = {};
    QLineEdit* txtDesvio[6][3] = {};
    QPushButton* btnCorrigirSeq = nullptr;
    QLabel* lblMsg = nullptr;
};
