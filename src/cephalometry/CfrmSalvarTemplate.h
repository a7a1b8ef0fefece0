// CfrmSalvarTemplate: turns a drawn curve element of the open study into a template. For
// each leg (point of the curve) the user chooses a landmark; the template stores per leg
// that landmark's id and the leg's offset from it, so that the curve can be rebuilt from the
// landmarks of another study. The current leg is marked in the slice views.
#pragma once

#include <QDialog>
#include <QList>

class CControleExame;
class QComboBox;
class QLabel;
class QPushButton;

class CfrmSalvarTemplate : public QDialog
{
    Q_OBJECT
public:
    explicit CfrmSalvarTemplate(QWidget* pai = nullptr);
    ~CfrmSalvarTemplate() override;

    // The element's position in the study's element list; set before setControlador().
    int indiceElemento = -1;
    const QList<int>& escolhas() const { return m_escolhas; }
    int pernaAtual() const { return m_perna; }
    // The number of legs of the element at that index of the open study; 0 when it is not a
    // curve (or there is no study).
    static int pernasElemento(CControleExame* controle, int indice);

public slots:
    virtual void voltar();
    virtual void avancar();
    virtual void salvar();
    void carregaPontos();
    void setControlador();

private:
    void guardarEscolha();
    void irPara(int perna);

    QList<int> m_escolhas;
    int m_perna = 1;
    QLabel* lblPerna = nullptr;
    QComboBox* cmbPonto = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnAvancar = nullptr;
    QPushButton* btnSalvar = nullptr;
};
