/*
 * Computes measurements over landmarks by recursion: calcularFator evaluates a factor (distance,
 * angle, sum, ratio), which asks ponto for positions and calcularPlano for planes, and these may
 * need further points and planes. A position comes from the marked list or is derived by
 * calcularPonto. Failures are not thrown: relatar logs them and sets m_falha, which the outermost
 * calcularFator clears at the start and reads at the end. Separate visit sets for points, planes
 * and factors stop circular definitions. Points and planes are returned as new objects for the
 * caller to free, except a drawing from the marked list.
 */
#include "CCalculoCefalometrico.h"

#include "CBuildPST.h"
#include "CDesenho.h"
#include "CFatores.h"
#include "CFatoresPST.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CPlano.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "Geometria.h"

#include <QColor>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Removes an id from a visit set when the computation that added it ends.
class Visita
{
public:
    // m_nova is settled before the insert, so a nested visit to the same id sees itself as
    // repeated.
    Visita(QSet<int>& conjunto, int id) : m_conjunto(conjunto), m_id(id), m_nova(!conjunto.contains(id))
    {
        if (m_nova)
            m_conjunto.insert(id);
    }
    ~Visita()
    {
        // Only the visit that added the id removes it; a repeated one must leave the outer
        // computation's mark in place.
        if (m_nova)
            m_conjunto.remove(m_id);
    }
    bool repetida() const { return !m_nova; }

private:
    QSet<int>& m_conjunto;
    int m_id;
    bool m_nova;
};

CPonto3d menos(const CPonto3d& a, const CPonto3d& b) { return CPonto3d(a.x - b.x, a.y - b.y, a.z - b.z); }
CPonto3d mais(const CPonto3d& a, const CPonto3d& b) { return CPonto3d(a.x + b.x, a.y + b.y, a.z + b.z); }
CPonto3d vezes(const CPonto3d& a, double k) { return CPonto3d(a.x * k, a.y * k, a.z * k); }

CPonto3d projecao(const CPlano& plano, const CPonto3d& p)
{
    // projetarPonto hands over a heap point, which is copied out and freed here.
    std::unique_ptr<CPonto3d> q(plano.projetarPonto(p));
    return *q;
}

// Cuts a text field at its first zero byte, so padding does not reach logs or comparisons; a field
// without one is returned whole.
QByteArray semZeros(const QByteArray& b)
{
    const int fim = b.indexOf('\0');
    return fim < 0 ? b : b.left(fim);
}

} // namespace

CCalculoCefalometrico::CCalculoCefalometrico()
{
    registrarLog = [](const QString& texto) { gravarLog(texto); };
}

CPontos* CCalculoCefalometrico::definicaoPonto(int id) const
{
    // A lookup callback, when set, replaces the search in dados completely: its null result is
    // final.
    if (buscarPonto)
        return buscarPonto(id);
    if (!dados)
        return nullptr;
    for (CPontos* p : dados->getPontos()->registros)
        if (p->id == id)
            return p;
    return nullptr;
}

CFatores* CCalculoCefalometrico::definicaoFator(int id) const
{
    if (buscarFator)
        return buscarFator(id);
    if (!dados)
        return nullptr;
    for (CFatores* f : dados->getFatores()->registros)
        if (f->id == id)
            return f;
    return nullptr;
}

QString CCalculoCefalometrico::unidadeFator(const CFatores& f) const
{
    // The unit may depend on other factors, so the lookup is passed along and they resolve through
    // the same source as in the calculation.
    return f.unidadeExibida([this](int id) -> const CFatores* { return definicaoFator(id); });
}

void CCalculoCefalometrico::relatar(const QString& texto) const
{
    // Set even when no log is installed, because calcularFator decides from this flag whether its
    // value counts as computed.
    m_falha = true;
    if (registrarLog)
        registrarLog(texto);
}

CDesenho* CCalculoCefalometrico::getPonto(int id)
{
    bool daLista = false;
    return getPonto(id, &daLista);
}

// daLista tells who owns the result: true means it belongs to pontosMarcados and must not be
// deleted, false means a new object for the caller. Null means the landmark is defined but not
// marked, or marks are not available now.
CDesenho* CCalculoCefalometrico::getPonto(int id, bool* daLista)
{
    *daLista = false;
    CPontos* definicao = definicaoPonto(id);
    if (!definicao)
        return new CDesenho;
    if (definicao->tipo > 0) {
        definicao->cor = QColor(0, 0, 255);
        return calcularPonto(definicao);
    }
    if (pontosMarcados && (!temCortes || temCortes())) {
        for (CDesenho* item : pontosMarcados->desenhos) {
            if (item->id == id) {
                *daLista = true;
                return item;
            }
        }
    }
    const QString linha = QString("Id: %1   Nome: %2\n").arg(id).arg(QString::fromLatin1(semZeros(definicao->nome)));
    // The same landmark can be asked for by many factors; it is listed as missing once.
    if (!pontosFaltantes.contains(linha))
        pontosFaltantes += linha;
    return nullptr;
}

// Returns true only when a position was obtained; on false, posicao keeps its old value. Callers
// start from a default point, so a failed input stays there.
bool CCalculoCefalometrico::ponto(int id, CPonto3d* posicao)
{
    CPontos* definicao = definicaoPonto(id);
    if (!definicao) {
        // An id without a definition has no position: it must not stand at the origin.
        relatar(QString("Ponto nao definido %0").arg(id));
        return false;
    }
    // Calls calcularPonto directly, since getPonto would return a drawing even after a failed
    // calculation and drop the flag that tells the difference.
    if (definicao->tipo > 0) {
        definicao->cor = QColor(0, 0, 255);
        bool calculado = false;
        std::unique_ptr<CDesenho> item(calcularPonto(definicao, &calculado));
        if (!calculado)
            return false;
        *posicao = CPonto3d(item->x1, item->y1, item->z1);
        return true;
    }
    bool daLista = false;
    CDesenho* item = getPonto(id, &daLista);
    if (!item)
        return false;
    *posicao = CPonto3d(item->x1, item->y1, item->z1);
    if (!daLista)
        delete item;
    return true;
}

bool CCalculoCefalometrico::posicaoPonto(int id, CPonto3d* posicao)
{
    // Asked by displays (icons, overlays): an undefined id is simply not there.
    if (!definicaoPonto(id))
        return false;
    return ponto(id, posicao);
}

// Turns the tag inside a point's offset field into the matching occlusogram value, or 0 without a
// tag. Values are not added up: with both "[vsh]" and "[viv]" present, the later entry wins and
// valoresOclusograma[3] is returned.
double CCalculoCefalometrico::reposicao(const QByteArray& campo) const
{
    const QByteArray texto = semZeros(campo);
    static const char* const marcas[4] = {"[vsh]", "[vsv]", "[vih]", "[viv]"};
    double valor = 0.0;
    for (int i = 0; i < 4; ++i)
        if (texto.contains(marcas[i]))
            valor = valoresOclusograma[i];
    return valor;
}

CDesenho* CCalculoCefalometrico::calcularPonto(CPontos* definicao)
{
    bool calculado = false;
    return calcularPonto(definicao, &calculado);
}

// The result is never null and belongs to the caller; calculado tells whether its position means
// anything. Inputs are resolved through ponto, so derived points can rest on other derived points.
CDesenho* CCalculoCefalometrico::calcularPonto(CPontos* definicao, bool* calculado)
{
    *calculado = false;
    auto* resultado = new CDesenho;
    if (!definicao)
        return resultado;
    const int entradas[4] = {definicao->pontoF1, definicao->pontoF2, definicao->pontoF3, definicao->pontoF4};
    for (int e : entradas) {
        if (e == definicao->id) {
            relatar(QString("Recursivo - ponto chama ele mesmo %0").arg(definicao->id));
            return resultado;
        }
    }
    // Catches longer loops, such as point 5 needing 6 and 6 needing 5. The mark lasts until this
    // function returns, which covers the input lookups and plane calculations below.
    Visita visita(m_pontosEmCalculo, definicao->id);
    if (visita.repetida()) {
        relatar(QString("Referencia circular entre pontos calculados %0").arg(definicao->id));
        return resultado;
    }

    CPonto3d f[4];
    bool tem[4] = {false, false, false, false};
    // Ids below 1 mean an unused slot: they stay false in tem without a report.
    for (int i = 0; i < 4; ++i)
        if (entradas[i] >= 1)
            tem[i] = ponto(entradas[i], &f[i]);

    bool feito = false;
    CPonto3d p;
    switch (definicao->tipoCalculo) {
    // Takes one coordinate from each input: (1,2,3), (4,5,6) and (7,8,9) give (1,5,9).
    case 0:
        if (tem[0] && tem[1] && tem[2]) {
            p = CPonto3d(f[0].x, f[1].y, f[2].z);
            feito = true;
        }
        break;
    // Mean of the inputs found. The first two are required, the others optional, and one that is
    // missing also leaves the divisor: x values 2, 4 and 9 give 15 / 3 = 5. n is therefore at
    // least 2.
    case 1:
        if (tem[0] && tem[1]) {
            int n = 0;
            for (int i = 0; i < 4; ++i) {
                if (entradas[i] != 0 && tem[i]) {
                    p = mais(p, f[i]);
                    ++n;
                }
            }
            p = vezes(p, 1.0 / n);
            feito = true;
        }
        break;
    // The first two inputs give one line, the last two the other.
    case 2:
        if (tem[0] && tem[1] && tem[2] && tem[3]) {
            std::unique_ptr<CPonto3d> q(interseccaoRetas(f[0].x, f[0].y, f[0].z, f[1].x, f[1].y, f[1].z,
                                                         f[2].x, f[2].y, f[2].z, f[3].x, f[3].y, f[3].z));
            p = *q;
            feito = true;
        }
        break;
    case 5:
        if (tem[0] && tem[1] && tem[2]) {
            std::unique_ptr<CPonto3d> q(pontoMaisProximoNoSegmento(f[0].x, f[0].y, f[0].z, f[1].x, f[1].y,
                                                                   f[1].z, f[2].x, f[2].y, f[2].z));
            p = *q;
            feito = true;
        }
        break;
    // Projects the first input onto the plane through the other three.
    case 11:
        if (tem[0] && tem[1] && tem[2] && tem[3]) {
            p = projecao(CPlano(f[1], f[2], f[3]), f[0]);
            feito = true;
        }
        break;
    // Here pontoF3 is the id of a factor that defines a plane, not of a point; the first two
    // inputs are intersected with that plane.
    case 12:
        if (tem[0] && tem[1]) {
            std::unique_ptr<CPlano> plano(calcularPlano(definicaoFator(definicao->pontoF3)));
            if (plano) {
                std::unique_ptr<CPonto3d> q(plano->interseccao(f[1], &f[0]));
                p = *q;
                feito = true;
            }
        }
        break;
    case 13:
        if (tem[0]) {
            // An undefined factor still yields a non-null default plane, so the point is built,
            // and the failure reaches the factor being computed through m_falha.
            std::unique_ptr<CPlano> plano(calcularPlano(definicaoFator(definicao->pontoF3)));
            if (plano) {
                p = projecao(*plano, f[0]);
                feito = true;
            }
        }
        break;
    default:
        break;
    }
    // Reached by an unknown calculation type as well as by a missing input.
    if (!feito) {
        relatar(QString("Calculo invalido %0").arg(definicao->tipoCalculo));
        p = CPonto3d();
    }
    *calculado = feito;
    // The fixed offset and the repositioning are added last, on each axis: aux1 2, p.x 10 and a
    // tagged value of 1.5 give x 13.5.
    resultado->setPontoInicial(definicao->aux1 + p.x + reposicao(definicao->sx),
                               definicao->aux2 + p.y + reposicao(definicao->sy),
                               definicao->aux3 + p.z + reposicao(definicao->sz));
    return resultado;
}

// Replaces a null plane by a default one, so callers can project without a null check.
CPlano CCalculoCefalometrico::planoOuVazio(CFatores* fator)
{
    std::unique_ptr<CPlano> plano(calcularPlano(fator));
    return plano ? *plano : CPlano();
}

// The caller owns the result. An undefined factor or a loop gives a default plane plus a report;
// null comes from calcularPlanoGuardado, for a type that is not a plane or, in types 27 and 28, a
// missing landmark.
CPlano* CCalculoCefalometrico::calcularPlano(CFatores* fator)
{
    if (!fator) {
        // The plane at the origin, reported so that a value built on it counts as not computed.
        relatar(QString("Plano nao definido"));
        return new CPlano;
    }
    Visita visita(m_planosEmCalculo, fator->id);
    if (visita.repetida()) {
        relatar(QString("Referencia circular entre planos %0").arg(fator->id));
        return new CPlano;
    }
    // The visit mark must stay alive during this call, because the plane may ask for other planes,
    // directly or through derived points.
    return calcularPlanoGuardado(fator);
}

CPlano* CCalculoCefalometrico::calcularPlanoGuardado(CFatores* fator)
{
    auto naoCalculado = [&]() {
        relatar(QString("Operacao nao calculada %0 fator %1 ponto %2")
                    .arg(fator->tipoCalculo).arg(fator->id).arg(fator->ponto1));
        std::printf("Fator nao calculado %d\n", fator->tipoCalculo);
    };
    switch (fator->tipoCalculo) {
    case 19: {
        // A missing landmark leaves its point at the origin for drawing, but is reported so
        // that a value built on this plane counts as not computed.
        CPonto3d p[3];
        const int ids[3] = {fator->ponto1, fator->ponto2, fator->ponto3};
        for (int i = 0; i < 3; ++i)
            if (!ponto(ids[i], &p[i]))
                relatar(QString("Ponto nao marcado %0").arg(ids[i]));
        return new CPlano(p[0], p[1], p[2]);
    }
    // Plane through two landmarks and perpendicular to the plane of fator1. The third point lies
    // on the normal dropped from p1, beyond its foot q by the offset times the landmark distance
    // m. With reference z = 0, p1 (0,0,2) and p3 (3,4,2): q is (0,0,0), m is 5 and p2 is
    // (0,0,-10).
    case 26: {
        CPonto3d p1, p2, p3;
        const bool temA = ponto(fator->ponto1, &p3);
        if (!temA)
            relatar(QString("Ponto nao marcado %0").arg(fator->ponto1));
        const bool temB = ponto(fator->ponto2, &p1);
        if (!temB)
            relatar(QString("Ponto nao marcado %0").arg(fator->ponto2));
        if (temA && temB) {
            std::unique_ptr<CPlano> r(calcularPlano(definicaoFator(fator->fator1)));
            if (r) {
                const CPonto3d q = projecao(*r, p1);
                const double m = distancia3d(p3.x, p3.y, p3.z, p1.x, p1.y, p1.z);
                p2 = menos(q, vezes(menos(p1, q), m));
            }
        }
        return new CPlano(p1, p2, p3);
    }
    // Plane through a landmark and its projections onto two other planes, so perpendicular to
    // both. For planes x = 0 and y = 0 and p (1,2,3), the projections (0,2,3) and (1,0,3) give the
    // plane z = 3.
    case 27: {
        CPonto3d p;
        if (!ponto(fator->ponto1, &p)) {
            naoCalculado();
            return nullptr;
        }
        const CPonto3d a = projecao(planoOuVazio(definicaoFator(fator->fator1)), p);
        const CPonto3d b = projecao(planoOuVazio(definicaoFator(fator->fator2)), p);
        return new CPlano(p, a, b);
    }
    case 28: {
        CPonto3d p;
        if (!ponto(fator->ponto1, &p)) {
            naoCalculado();
            return nullptr;
        }
        std::unique_ptr<CPlano> g(calcularPlano(definicaoFator(fator->fator1)));
        if (!g) {
            relatar(QString("Plano nao calculado %0").arg(fator->fator1));
            return new CPlano;
        }
        // Parallel plane through p: the three defining points move by the same vector, which
        // brings the first onto p. With that point at (0,0,5) and p (1,1,1), d is (-1,-1,4), and
        // subtracting it gives (1,1,1).
        const CPonto3d d = menos(CPonto3d(g->x1, g->y1, g->z1), p);
        return new CPlano(menos(CPonto3d(g->x1, g->y1, g->z1), d), menos(CPonto3d(g->x2, g->y2, g->z2), d),
                          menos(CPonto3d(g->x3, g->y3, g->z3), d));
    }
    // Types 40 and 41 stand for the two configured reference planes. Going through calcularPlano
    // keeps the loop check, should a reference lead back here.
    case 40:
        return calcularPlano(definicaoFator(idPlanoReferencia1));
    case 41:
        return calcularPlano(definicaoFator(idPlanoReferencia2));
    case 42:
    case 43:
    case 44: {
        CPonto3d p;
        if (!ponto(fator->ponto1, &p)) {
            relatar(QString("Ponto nao marcado %0").arg(fator->ponto1));
            return new CPlano;
        }
        // Axis-aligned planes through the landmark: 42 spans x and y, 43 z and x, 44 z and y. The
        // 10 only spaces the defining points; it does not change the plane.
        const CPonto3d ex(10, 0, 0), ey(0, 10, 0), ez(0, 0, 10);
        if (fator->tipoCalculo == 42)
            return new CPlano(p, mais(p, ex), mais(p, ey));
        if (fator->tipoCalculo == 43)
            return new CPlano(p, mais(p, ez), mais(p, ex));
        return new CPlano(p, mais(p, ez), mais(p, ey));
    }
    default:
        return nullptr;
    }
}

// Returns 0 on failure, so callers need calculado to tell that from a real 0.
double CCalculoCefalometrico::calcularFator(CFatores* fator, bool* calculado)
{
    // Only the outermost call clears the flag. Nested factors keep it, so one failure anywhere
    // below marks the final value as not computed.
    if (m_profundidadeFator == 0)
        m_falha = false;
    if (!fator) {
        if (calculado)
            *calculado = false;
        return 0.0;
    }
    double valor = 0.0;
    {
        Visita visita(m_fatoresEmCalculo, fator->id);
        if (visita.repetida()) {
            relatar(QString("Referencia circular entre fatores %0").arg(fator->id));
        } else {
            // The depth must go back down after each evaluation, or the next top-level call would
            // inherit an old failure.
            ++m_profundidadeFator;
            valor = calcularValor(fator);
            --m_profundidadeFator;
        }
    }
    if (calculado)
        *calculado = !m_falha;
    return valor;
}

double CCalculoCefalometrico::calcularValor(CFatores* fator)
{
    const int tipo = fator->tipoCalculo;
    const QString nome = QString::fromLatin1(semZeros(fator->nome));
    // These helpers report and return 0, so a branch can leave with one return statement and
    // m_falha already set.
    auto fatorInvalido = [&]() {
        relatar(textoIdioma(QStringLiteral("Fator invalido %0 ou %1"), QStringLiteral("Invalid factor %0 or %1"))
                    .arg(fator->fator1)
                    .arg(fator->fator2));
        std::printf("Fator invalido %d ou %d", fator->fator1, fator->fator2);
        return 0.0;
    };
    auto pontoErrado = [&]() {
        relatar(QString("Ponto errado no fator %0 - %1").arg(fator->id).arg(nome));
        std::printf("Ponto errado no fator %d - %s\n", fator->id, semZeros(fator->nome).constData());
        return 0.0;
    };
    auto naoCalculado = [&]() {
        relatar(QString("Operacao nao calculada %0 fator %1").arg(tipo).arg(fator->id));
        std::printf("Fator nao calculado %d\n", tipo);
        return 0.0;
    };

    // Types that measure an angle between two lines. The block below fills p with the first line
    // in p[0], p[1] and the second in p[2], p[3]; type 5 needs only the first pair.
    const bool angulo = tipo == 7 || tipo == 8 || (tipo >= 31 && tipo <= 36) || tipo == 39;
    CPonto3d p[4];
    if (tipo == 5 || angulo) {
        if (fator->ponto1 > 0 && fator->ponto2 > 0) {
            if (!ponto(fator->ponto1, &p[0]) || !ponto(fator->ponto2, &p[1]))
                return fatorInvalido();
            // Three-landmark angle: ponto2 is shared, ending the first line and starting the
            // second. The other angle types use ponto3 and ponto4 as a separate line.
            if (tipo == 7 || tipo == 8 || tipo == 36) {
                if (fator->ponto3 < 0)
                    return pontoErrado();
                if (!ponto(fator->ponto2, &p[2]) || !ponto(fator->ponto3, &p[3]))
                    return fatorInvalido();
            } else if (tipo != 5) {
                if (fator->ponto3 < 0)
                    return pontoErrado();
                if (!ponto(fator->ponto3, &p[2]) || !ponto(fator->ponto4, &p[3]))
                    return fatorInvalido();
            }
        } else {
            if (fator->fator1 < 0 || fator->fator2 < 0)
                return pontoErrado();
            CFatores* f1 = definicaoFator(fator->fator1);
            CFatores* f2 = definicaoFator(fator->fator2);
            if (!f1 || !f2)
                return 0.0;
            // Without landmarks of its own, the factor borrows the lines of two other factors, and
            // the X and Y flags reverse them: if f1 runs from 10 to 11, the X flag makes it 11 to
            // 10. The same flags also act on the sign in the angle cases below.
            const int a1 = fator->consideraDirecaoX ? f1->ponto2 : f1->ponto1;
            const int a2 = fator->consideraDirecaoX ? f1->ponto1 : f1->ponto2;
            const int b1 = fator->consideraDirecaoY ? f2->ponto2 : f2->ponto1;
            const int b2 = fator->consideraDirecaoY ? f2->ponto1 : f2->ponto2;
            if (!ponto(a1, &p[0]) || !ponto(a2, &p[1]) || !ponto(b1, &p[2]) || !ponto(b2, &p[3]))
                return fatorInvalido();
        }
    }

    // When the callback finds no length, or none is installed, type 38 falls through to the
    // default case and is reported as not computed.
    if (tipo == 38 && comprimentoElemento) {
        double comprimento = 0.0;
        if (comprimentoElemento(QString::fromLatin1(semZeros(fator->texto)), &comprimento))
            return comprimento;
    }

    // definido tells only whether the factor exists. A failure inside it is kept in m_falha,
    // because this nested call runs at a depth above 0.
    auto valorDe = [&](int id, bool* definido) {
        CFatores* f = definicaoFator(id);
        *definido = f != nullptr;
        return f ? calcularFator(f) : 0.0;
    };

    switch (tipo) {
    case 4: {
        CPonto3d alvo, a, b;
        CFatores* f = definicaoFator(fator->fator1);
        if (!f || !ponto(fator->ponto1, &alvo) || !ponto(f->ponto1, &a) || !ponto(f->ponto2, &b))
            return naoCalculado();
        // The line is given as a point and a direction, hence b - a rather than b itself.
        const CPonto3d d = menos(b, a);
        return distanciaPontoReta3d(a.x, a.y, a.z, alvo.x, alvo.y, alvo.z, d.x, d.y, d.z);
    }
    case 5:
        return distanciaComSinal(p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, fator->consideraDirecaoX,
                                 fator->consideraDirecaoY, fator->consideraDirecaoZ, fator->inverterSinal);
    case 7:
    case 8:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 39: {
        double v = anguloEntreRetas(p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x, p[2].y, p[2].z,
                                    p[3].x, p[3].y, p[3].z);
        // Each flag compares the end points of the two lines on its axis and flips the sign, so
        // two flips cancel out.
        if (fator->consideraDirecaoX && p[1].x > p[3].x)
            v = -v;
        if (fator->consideraDirecaoY && p[1].y > p[3].y)
            v = -v;
        if (fator->consideraDirecaoZ && p[1].z > p[3].z)
            v = -v;
        if (fator->inverterSinal)
            v = -v;
        // The offsets come after the sign, so the order matters: an angle of 80 in type 8 gives
        // -10, but -170 once flipped. In type 35 it gives 100, or 260 once flipped.
        if (tipo == 33)
            return v + 90.0;
        if (tipo == 8 || tipo == 34)
            return v - 90.0;
        if (tipo == 35 || tipo == 36)
            return 180.0 - v;
        if (tipo == 39)
            return v + fator->parametro1;
        return v;
    }
    case 9: {
        bool d1 = false, d2 = false;
        CFatores* f1 = definicaoFator(fator->fator1);
        CFatores* f2 = definicaoFator(fator->fator2);
        double d = 0.0;
        if (f1 && f2) {
            d = valorDe(fator->fator1, &d1) - valorDe(fator->fator2, &d2);
        }
        // The X flag keeps the sign here: 3 minus 5 gives -2 with it and 2 without.
        return fator->consideraDirecaoX ? d : std::fabs(d);
    }
    case 10: {
        double soma = 0.0;
        bool definido = false;
        // Unused slots have no definition and add 0, so two to four factors can share this type.
        for (int id : {fator->fator1, fator->fator2, fator->fator3, fator->fator4})
            soma += valorDe(id, &definido);
        return soma;
    }
    case 11:
    case 12: {
        if (!definicaoFator(fator->fator1) || !definicaoFator(fator->fator2))
            return 0.0;
        bool definido = false;
        const double a = valorDe(fator->fator1, &definido);
        const double b = valorDe(fator->fator2, &definido);
        if (b == 0.0) {
            // A ratio to a factor whose value is 0 has no value; report it as not computed.
            relatar(QString("Fator nao calculado (divisao por zero) %0 fator %1").arg(tipo).arg(fator->id));
            return 0.0;
        }
        // Both forms give a percentage, 30 against 40 being 75; only the order of operations
        // differs, which can change the last digits.
        return tipo == 11 ? a * 100.0 / b : a / b * 100.0;
    }
    case 20: {
        CPonto3d alvo;
        if (!ponto(fator->ponto1, &alvo)) {
            relatar(QString("Operacao nao calculada %0 fator %1 ponto %2").arg(tipo).arg(fator->id).arg(fator->ponto1));
            std::printf("Fator nao calculado %d\n", tipo);
            return 0.0;
        }
        std::unique_ptr<CPlano> plano(calcularPlano(definicaoFator(fator->fator1)));
        if (!plano) {
            relatar("Faltando Ponto para o plano");
            return 0.0;
        }
        const CPonto3d q = projecao(*plano, alvo);
        // One matching flag is enough to make the distance negative, and a second does not cancel
        // it, unlike in the angle cases. With the X flag set, alvo.x 2 and q.x 5, a distance of 3
        // becomes -3; inverterSinal then turns it back to 3.
        double s = 1.0;
        if ((fator->consideraDirecaoX && q.x > alvo.x) || (fator->consideraDirecaoY && q.z > alvo.z) ||
            (fator->consideraDirecaoZ && q.y > alvo.y))
            s = -1.0;
        double valor = plano->distancia(alvo) * s;
        if (fator->inverterSinal)
            valor = -valor;
        return valor;
    }
    default:
        return naoCalculado();
    }
}
