// CfrmDuplicaArco: the small modal dialog of the element command "Duplicar...". The user
// picks the plan phase that receives copies of the selected curves (a double click or OK),
// a name for the copies ("Manter" keeps the source's, "Arco Superior", "Arco Inferior"),
// the axial view they are made in, a mirror flag and an offset that widens the copy. It only
// collects the choices; the caller reads them after exec() and makes the copies. The
// caller presets `faseEscolhida`; "Cancelar" sets it to 0, Escape leaves it.
#pragma once

#include <QDialog>
#include <QString>

class QTreeWidgetItem;
namespace Ui {
class frmDuplicaArco;
}

class CfrmDuplicaArco : public QDialog
{
    Q_OBJECT
public:
    explicit CfrmDuplicaArco(QWidget* pai = nullptr);
    ~CfrmDuplicaArco() override;

    int faseEscolhida = 0; // 0: cancelled
    Ui::frmDuplicaArco* ui = nullptr;

public slots:
    virtual void cancelar();
    virtual void ok();
    virtual void selecionaFase(QTreeWidgetItem* item, int coluna);
    virtual void nomeAlteraIndex(QString send);
    // The plan's phases as a tree (a phase under its parent; id under role 4 of column 0).
    void carregaFases();
    // The copies go to the lower axial view.
    void alteraCorteAtual();
    bool espelhar();
    double getValor();
    // Empty for "Manter".
    QString getNome();
    // 3 for "Axial Superior", 103 for "Axial Inferior".
    int getLado();
};
