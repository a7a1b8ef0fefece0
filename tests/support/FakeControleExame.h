/*
 * Answers the persistence layer's queries from plain public members and records what that layer
 * reports back, so a test can set the inputs first and inspect the effects afterwards. Getters
 * hand out member values, references or pointers; setters overwrite the same members, so a value
 * written through the interface is what the next read returns. The nested guard connects the
 * object to the global resolver for a scope.
 */
#pragma once
// FakeControleExame: a stand-in for the exam controller of an open study, as the
// persistence layer sees it (IExamePST). Tests fill its members and install it as the
// current exam with FakeControleExame::Instalar (removed again when the guard goes).
#include "CBuildPST.h"
#include "CConfigPlano.h"
#include "CDadosAtor.h"
#include "CFatores.h"
#include "CObliquo.h"
#include "CPonto3d.h"
#include "CProjeto.h"
#include "IExamePST.h"

#include <QJsonArray>
#include <QMap>
#include <QStringList>

// A forward declaration is enough, as the filters are held just as pointers; the list does not
// delete them.
class CFiltro3d;

class FakeControleExame : public IExamePST
{
public:
    QString pastaEstudo() const override { return estudo; }
    QString pastaProjeto() const override { return projetoPasta; }
    bool arquivoUnico() const override { return unico; }
    QString arquivoEstudo() const override { return arquivo; }
    void limitesVolume(double b[6]) const override
    {
        for (int i = 0; i < 6; ++i)
            b[i] = limites[i];
    }
    // Points into this object, so it must not be deleted or used after the fake is gone.
    CProjeto* projeto() override { return &proj; }
    CBuildPST* buildPST() override { return store; }
    QList<CFiltro3d*>* filtrosUsados() override { return &filtros; }
    double calcularFator(CFatores* f) override
    {
        // Counts calls, including those for an id without an entry in `valores`, which yield 0.
        ++calculos;
        return valores.value(f->id, 0.0);
    }
    bool posicaoPonto(int id, CPonto3d* p) override
    {
        // An unknown id leaves `*p` untouched.
        if (!pontos.contains(id))
            return false;
        *p = pontos.value(id);
        return true;
    }
    QList<int> idsFases() const override { return fases; }
    void mostrarMensagem(const QString& msg, const QString& chave, const QString& par) override
    {
        // One entry per call, the three parts joined by bars, such as "msg|chave|par", so a test
        // can compare a whole message at once.
        mensagens << msg + QLatin1Char('|') + chave + QLatin1Char('|') + par;
    }
    QList<CDadosAtor> elementosPlano() override { return elementos; }
    QVector<double> reposicao() const override { return rep; }
    void setReposicao(const QVector<double>& v) override { rep = v; }
    void angulos(double* s, double* i) const override
    {
        *s = angSup;
        *i = angInf;
    }
    void setAngulos(double s, double i) override
    {
        angSup = s;
        angInf = i;
    }
    // Handed out by reference: what the caller changes lands in the member the test reads.
    QVector<double>& valoresSelecao() override { return selecao; }
    QList<CObliquo*>& obliquos() override { return obqs; }
    CConfigPlano& configPlano() override { return config; }
    bool lerConfigVistas(CConfigPlano* c, bool* comPaineis) override
    {
        // With `temCortes` false, the default, neither output is written.
        if (!temCortes)
            return false;
        *c = vistas;
        *comPaineis = temPaineis;
        return true;
    }
    int& planoHSel() override { return hsel; }
    int& planoVSel() override { return vsel; }
    int faixaPaciente() const override { return faixa; }
    void setFaixaPaciente(int v) override { faixa = v; }
    void salvarFiltroPosicao(const QString& nome) override { filtrosSalvos << nome; }
    QJsonArray medidasJson() override { return medidas; }

    // Makes this fake the current exam for as long as the guard lives.
    struct Instalar
    {
        explicit Instalar(FakeControleExame* f)
        {
            // Captures the raw pointer, so the fake must outlive the guard.
            IExamePST::definirResolvedor([f]() -> IExamePST* { return f; });
        }
        // Sets an empty resolver instead of putting back an earlier one, so guards should not be
        // nested.
        ~Instalar() { IExamePST::definirResolvedor({}); }
    };

    QString estudo;
    QString projetoPasta;
    bool unico = false;
    QString arquivo;
    double limites[6] = {0, 320, 0, 320, 0, 320};
    CProjeto proj;
    CBuildPST* store = nullptr;
    QList<CFiltro3d*> filtros;
    QMap<int, double> valores;
    int calculos = 0;
    QMap<int, CPonto3d> pontos;
    QList<int> fases;   // landmark ids of the ticked phases
    QStringList mensagens;
    QList<CDadosAtor> elementos;
    // Starts as twelve zeros; `setReposicao` replaces the whole vector, its size included.
    QVector<double> rep = QVector<double>(12, 0.0);
    double angSup = 0, angInf = 0;
    QVector<double> selecao;
    QList<CObliquo*> obqs;
    CConfigPlano config;
    bool temCortes = false;
    bool temPaineis = false;
    CConfigPlano vistas;
    int hsel = 24, vsel = 36;
    int faixa = 0;
    QStringList filtrosSalvos;
    QJsonArray medidas;
};
