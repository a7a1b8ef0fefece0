#pragma once
// AdaptadorExamePST: the exam controller as the persistence layer sees it (IExamePST).
// Each controller owns one; IExamePST::atual() answers with the current controller's.
#include "IExamePST.h"

#include <QVector>

class CControleExame;

class AdaptadorExamePST : public IExamePST
{
public:
    explicit AdaptadorExamePST(CControleExame* controle);

    QString pastaEstudo() const override;
    QString pastaProjeto() const override;
    bool arquivoUnico() const override;
    QString arquivoEstudo() const override;
    void limitesVolume(double limites[6]) const override;
    CProjeto* projeto() override;
    CBuildPST* buildPST() override;
    QList<CFiltro3d*>* filtrosUsados() override;
    // The controller's factor calculation.
    double calcularFator(CFatores* fator) override;
    double calcularFatorComEstado(CFatores* fator, bool* calculado) override;
    // A marked landmark (drawing item of type 6) with that id, else a calculated landmark
    // built by the controller.
    bool posicaoPonto(int id, CPonto3d* posicao) override;
    // Marked landmarks, occlusogram values, reference planes, the landmark and factor
    // catalogues and the element curves, mixed into one number.
    quint64 revisaoCalculo() override;
    QList<int> idsFases() const override;
    void mostrarMensagem(const QString& msg, const QString& chave, const QString& parametro) override;
    QList<CDadosAtor> elementosPlano() override;
    QVector<double> reposicao() const override;
    void setReposicao(const QVector<double>& valores) override;
    void angulos(double* superior, double* inferior) const override;
    void setAngulos(double superior, double inferior) override;
    QVector<double>& valoresSelecao() override;
    QList<CObliquo*>& obliquos() override;
    CConfigPlano& configPlano() override;
    bool lerConfigVistas(CConfigPlano* config, bool* comPaineis) override;
    int& planoHSel() override;
    int& planoVSel() override;
    int faixaPaciente() const override;
    void setFaixaPaciente(int valor) override;
    void salvarFiltroPosicao(const QString& nome) override;
    QJsonArray medidasJson() override;

private:
    CControleExame* c;
    double anguloSuperior = 0.0;
    double anguloInferior = 0.0;
    QVector<double> selecao;
};
