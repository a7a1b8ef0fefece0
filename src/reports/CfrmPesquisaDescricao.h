// The description search window of the phase description dialog: finds a standard
// finding description (or, when none matches, a region) by typing or dictation, puts the
// clicked entry's text into the dialog's text field and lets the main window pick the
// drawing tool that goes with it; a region can be chosen on its own. The main window reads
// the chosen description and region after its dialog has closed.
#pragma once

#include "Ditado.h"
#include "IPesquisaDescricao.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CBuildPST;
class CDescricaoPST;
class CRegiaoPST;
class QTextEdit;

namespace Ui {
class frmPesquisaDescricao;
}

class CfrmPesquisaDescricao : public QMainWindow, public IPesquisaDescricao
{
    Q_OBJECT
public:
    // `dados`: the data store whose catalogues are searched; null takes the open study's.
    explicit CfrmPesquisaDescricao(QWidget* parent = nullptr, CBuildPST* dados = nullptr);
    ~CfrmPesquisaDescricao() override;

    // Keeps the text field that receives the chosen text; it becomes a dictation target
    // too when it gets the focus.
    void setDestino(QTextEdit* destino) override;

    QWidget* janelaPesquisa() override { return this; }
    CDescricao descricaoEscolhida() const override { return *descricao; }
    CRegiao regiaoEscolhida() const override { return *regiao; }

    std::unique_ptr<CDescricao> descricao;   // the chosen description
    std::unique_ptr<CRegiao> regiao;         // the chosen region
    Ui::frmPesquisaDescricao* ui;
    QPointer<QTextEdit> destino;
    QPointer<QWidget> campoDitado;           // the watched field that last had the focus

public slots:
    void grdDescricaoClique(int row, int col);
    virtual void cmbRegiaoChange(QString texto);
    void executeWork();
    void recognizeAsync(QString s);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // Refills the grid for the search text (descriptions, else regions); the text becomes
    // the description's name.
    void pesquisar();

    CDescricaoPST* descricoes = nullptr;
    CRegiaoPST* regioes = nullptr;
    std::unique_ptr<CDescricaoPST> descricoesProprias;   // without a data store
    std::unique_ptr<CRegiaoPST> regioesProprias;
};
