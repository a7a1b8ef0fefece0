#pragma once
// CCalculoCefalometrico: turns the study's marked landmarks into cephalometric numbers.
//
// It finds landmarks by id (marked ones in the landmark list, calculated ones built from
// other landmarks), builds the planes of plane factors and computes factor values
// (distances, angles, ratios, sums). The exam controller owns one and forwards its
// getPonto / calcularPonto / calcularPlano / calcularFator to it; tests drive it alone
// with catalogue stand-ins.
//
// Definitions come from the project data store (looked up by id; an id is undefined when
// its catalogue holds no record with it) or from the two lookups set in their place.
// Problems never stop the caller: each is one log line (`registrarLog`, the main window's
// log) and some also a line on the standard output.
//
// A landmark that a computation needs and that is undefined (no catalogue record), defined
// but not marked, or calculated from such a landmark makes the computation "not computed":
// one log line, and the value is 0 (never a value computed from the origin in its place);
// calcularFator tells the caller through its optional flag.
//
// Definitions that refer to each other in a cycle (landmarks through their inputs, plane
// factors through their factor ids or the selected reference planes, value factors through
// the factors they add or divide) are stopped on the second visit of an id and reported
// as "Referencia circular ...".
#include "CPonto3d.h"

#include <QSet>
#include <QString>
#include <functional>

class CBuildPST;
class CDesenho;
class CFatores;
class CListaDesenhos;
class CPlano;
class CPontos;

class CCalculoCefalometrico
{
public:
    CCalculoCefalometrico();

    // The landmark with that id: the item of `pontosMarcados` for a marked landmark (owned
    // by the list), a new item for a calculated landmark or an undefined id (owned by the
    // caller), or null when the landmark is defined but neither marked nor calculable (its
    // line is then added once to `pontosFaltantes`).
    CDesenho* getPonto(int id);
    // A new item whose first point is the calculated position.
    CDesenho* calcularPonto(CPontos* definicao);
    // A new plane owned by the caller, or null for kinds that make no plane.
    CPlano* calcularPlano(CFatores* fator);
    // The factor's value; 0 with a log line when it cannot be computed (also for a division
    // by a factor whose value is 0, which would otherwise give an infinite value).
    // `calculado` (optional) is false when a problem was reported while computing it.
    double calcularFator(CFatores* fator, bool* calculado = nullptr);

    // Position of a landmark without handing out an item; false when getPonto gives null.
    bool posicaoPonto(int id, CPonto3d* posicao);

    // ---- sources ----
    CBuildPST* dados = nullptr;                          // not owned
    // In place of the data store's catalogues (tests, previews): definition by id or null.
    std::function<CPontos*(int)> buscarPonto;
    std::function<CFatores*(int)> buscarFator;
    CListaDesenhos* pontosMarcados = nullptr;            // not owned
    // Whether the slice-view set exists; without it no landmark counts as marked.
    std::function<bool()> temCortes;
    // Curve length of the first scene element whose name contains the text (any case);
    // false when none matches (factor kind 38).
    std::function<bool(const QString&, double*)> comprimentoElemento;
    // The log line sink; defaults to the configuration's log file.
    std::function<void(const QString&)> registrarLog;

    // The four occlusogram repositioning values: upper horizontal, upper vertical, lower
    // horizontal, lower vertical.
    double valoresOclusograma[4] = {0.0, 0.0, 0.0, 0.0};
    int idPlanoReferencia1 = 24;
    int idPlanoReferencia2 = 36;
    // "Id: %1   Nome: %2\n" per missing landmark, each once.
    QString pontosFaltantes;

    CPontos* definicaoPonto(int id) const;
    CFatores* definicaoFator(int id) const;
    // The unit shown after the value of `f` (its related factor looked up among these
    // definitions).
    QString unidadeFator(const CFatores& f) const;

private:
    CDesenho* getPonto(int id, bool* daLista);
    // Position of a landmark a computation needs; false (with a log line for an undefined
    // id or a calculated landmark that could not be calculated) when it has none.
    bool ponto(int id, CPonto3d* posicao);
    CDesenho* calcularPonto(CPontos* definicao, bool* calculado);
    double reposicao(const QByteArray& texto) const;
    void relatar(const QString& texto) const;
    double calcularValor(CFatores* fator);
    CPlano* calcularPlanoGuardado(CFatores* fator);
    // A plane of the factor, an empty one when it makes none.
    CPlano planoOuVazio(CFatores* fator);

    QSet<int> m_pontosEmCalculo;
    QSet<int> m_planosEmCalculo;
    QSet<int> m_fatoresEmCalculo;
    // Set by every report while a factor is computed; reset by the outermost calcularFator.
    mutable bool m_falha = false;
    int m_profundidadeFator = 0;
};
